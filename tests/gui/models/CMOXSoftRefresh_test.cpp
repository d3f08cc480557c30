// The model manager's soft refresh and thumbnail fetch end to end through
// the devserver: one timestamp exchange for the branches the views show;
// a check-in by another client into one branch fetches only that branch's
// list again (a recursive view of it the branch's tree), the other views
// only recompute their local status; thumbnails stored in the items, a bad
// image keeping the missing flag, a failed fetch keeping the wanted flags.
#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QtTest>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/models/CMOXFileListContainerModelItem.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "protocol/CMOXRequestGetBranchDiff.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestGetRepositoryTree.h"
#include "protocol/CMOXRequestGetThumbnails.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

constexpr uint32_t kNoID = 0xFFFFFFFFu;

// The other client: ann on a connection of her own.
struct OtherClient {
    // The waiting time is limited so that a server that stops answering ends in a failed status
    // and does not hold up the test run. The port is known only once the server runs, so this
    // client must be made after a successful start.
    explicit OtherClient(const tmoxtest::DevServer& server) {
        comms.SetReplyWaitSeconds(10);
        comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "pw", "tests", false, false,
                                      false);
    }
    // Returns the status of the exchange, with 0 for success; Session::Start gives up on any other
    // value.
    uint8_t CreateBranch(const char* name) {
        CMOXRequestAddBranch add(name);
        add.m_repository = "Main";
        add.m_branchType = 1;
        return comms.CreateBranch(add, nullptr);
    }
    // New content for Main/src/a.txt in the branch, nothing sent back.
    uint8_t CheckIn(const char* branch, const std::string& text) {
        // The content is written to a real file, because the request names a local path to read
        // from. The folder is a member, so the file is still there while the request is sent, and
        // a second check-in overwrites it.
        const std::string path = folder.write("a.txt", text);
        CMOXRequestCheckinFile request;
        request.SetLocalFilename(path.c_str());
        request.SetFileName("a.txt");
        CMOXChangelistCheckInEvent& event = request.m_event;
        // The event tells the server what the file belongs to: branch, repository and name
        // together. No checkout comes first; the check-in is taken because the server was started
        // with checkin-without-checkout allowed.
        event.m_branch = branch;
        event.m_repository = "Main/src";
        event.m_name = "a.txt";
        event.m_localFilePath = path.c_str();
        event.SetComment("elsewhere");
        event.m_doNotGet = true;
        // The pointer starts as null and is deleted whatever the status, so a failed exchange that
        // set no reply is covered too.
        CMOXRequestCheckinFileResp* reply = nullptr;
        const uint8_t status = comms.CheckinFile(request, reply);
        delete reply;
        return status;
    }
    tmoxtest::TempDir folder;
    CMOXComms comms;
};

// One window's panes with a file view.
struct Window {
    explicit Window(CMOXBranchRepoFileModelManager& manager)
        : controller(&manager, &branches, &repositories, &files) {}
    bool Show(const char* branch, const char* repository) {
        // The steps depend on each other: the repository is looked for in the tree of the branch
        // just selected, and the list exists only after that. The chain stops at the first
        // failure, and a true result guarantees a current file list.
        return controller.SetSelectedBranch(branch, "Main", true, false) &&
               controller.SetSelectedRepo(repository, false, kNoID) && controller.GetCurrentFileList() != nullptr;
    }
    CMOXTreeView branches{nullptr, false};
    CMOXTreeView repositories{nullptr, false};
    CMOXSourceFileListView files{nullptr, nullptr};
    // The controller is given the addresses of the three views, so it is declared after them: it
    // is built when they exist and destroyed while they still do.
    CMOXCommonBranchRepoFileViewController controller;
};

// A server whose files were checked in long ago, with branches Work and
// Idle made by the other client before the document logs on.
struct Session {
    // Returns false at the first step that fails. The extra arguments follow the file lines, so
    // that a thumbnail line can name a file already set up by them.
    bool Start(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = record.ServerArgs();
        for (const char* line : {"mainline Main MID-1", "file Main/src/a.txt text 1 1000 one\\n",
                                 "file Main/src/b.png binary 1 1000 png", "file Main/doc/d.txt text 1 1000 d\\n",
                                 "allow checkin-without-checkout"})
            args.insert(args.end(), {"--line", line});
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {"--user", "ann:pw"});
        if (!server.Start(args)) return false;
        other.reset(new OtherClient(server));
        if (other->CreateBranch("Work") != 0 || other->CreateBranch("Idle") != 0 ||
            !tmoxqtest::LogInToDevServer(doc, server))
            return false;
        // With synchronous fetching the replies are in when a call returns. The tests count
        // requests and compare lists straight after each call, without turning the event loop, and
        // would be unreliable otherwise.
        Manager().SetForceSynchronousFetch(true);
        return true;
    }
    CMOXBranchRepoFileModelManager& Manager() { return doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>(); }
    // Requests of a type since the last call, per type.
    size_t Sent(uint16_t type) {
        // Gives the difference to the last call and moves the mark: with 3 recorded and 1 seen it
        // returns 2, and an immediate second call returns 0. A type not asked for before starts at
        // 0, so its first call counts from the start of the session. Calling this twice in one
        // check would lose the count.
        const size_t now = record.Count(type);
        const size_t before = seen[type];
        seen[type] = now;
        return now - before;
    }
    // Forgets what was sent so far for the three types the refresh tests count. Thumbnail requests
    // are not among them, so a test that counts those has to set its own mark.
    void Settle() {
        for (uint16_t type : {CMOXRequestCheckBranchTimestamps::kType, CMOXRequestGetFileList::kType,
                              CMOXRequestGetRepositoryTree::kType})
            Sent(type);
    }

    // The members are destroyed in reverse, so the document and the other client go while the
    // server still exists, and the record that the server was started with goes after the server.
    tmoxtest::RequestRecord record;
    tmoxtest::DevServer server;
    std::unique_ptr<OtherClient> other;
    CMOXClientDoc doc;
    std::map<uint16_t, size_t> seen;
};

// Reads back the newest recorded file list request. If there is none, the answer is "none", which
// matches no branch of these tests and lets the comparison fail plainly.
CZQString LastFileListBranch(const tmoxtest::RequestRecord& record) {
    CMOXRequestGetFileList sent;
    return record.ReadLast(CMOXRequestGetFileList::kType, sent) ? sent.m_branch : CZQString("none");
}

}  // namespace

class CMOXSoftRefreshTest : public QObject {
    Q_OBJECT

private slots:
    void aCheckInElsewhereReloadsOnlyItsBranch() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        CMOXBranchRepoFileModelManager& manager = session.Manager();
        Window main(manager);
        Window work(manager);
        Window idle(manager);  // no repository selected: takes no part
        QVERIFY(main.Show("Main", "Main/src"));
        QVERIFY(work.Show("Work", "Main/src"));
        QVERIFY(idle.controller.SetSelectedBranch("Idle", "Main", true, false));
        // The view taking no part has a branch but no selected repository. The selection is
        // cleared explicitly and then checked, so the test does not depend on what choosing a
        // branch selects by itself.
        idle.controller.GetRepoTreeView()->selectionModel()->clearSelection();
        QVERIFY(!idle.controller.GetSelectedRepoModelItem());
        // Opening the windows has sent requests of the counted types. They are set aside here,
        // after the last window is ready, so that the counts below belong to the refresh alone.
        session.Settle();

        // Nothing moved: one timestamp exchange, nothing fetched.
        manager.SoftRefreshSelectedRepositories();
        QCOMPARE(session.Sent(CMOXRequestCheckBranchTimestamps::kType), size_t(1));
        CMOXRequestCheckBranchTimestamps asked;
        QVERIFY(session.record.ReadLast(CMOXRequestCheckBranchTimestamps::kType, asked));
        // Two branches in one request, where a request per view would have raised the count above
        // to 2.
        QCOMPARE(asked.GetBranchIds()->GetCount(), 2u);  // Main and Work, once each; not Idle
        QCOMPARE(session.Sent(CMOXRequestGetFileList::kType), size_t(0));
        QCOMPARE(session.Sent(CMOXRequestGetRepositoryTree::kType), size_t(0));

        // Another client checks in on Work: only Work's list comes again.
        const CMOXFileListContainerModelItem* mainList = main.controller.GetCurrentFileList();
        QCOMPARE(session.other->CheckIn("Work", "two\n"), uint8_t(0));
        manager.SoftRefreshSelectedRepositories();
        QCOMPARE(session.Sent(CMOXRequestCheckBranchTimestamps::kType), size_t(1));
        QCOMPARE(session.Sent(CMOXRequestGetFileList::kType), size_t(1));
        QVERIFY(LastFileListBranch(session.record) == "Work");
        QCOMPARE(session.Sent(CMOXRequestGetRepositoryTree::kType), size_t(0));
        // The pointers are compared and not the contents: Main's list must be the same object,
        // neither fetched nor built again. For Work only a present list is asked for, because a
        // reload may replace the object.
        QCOMPARE(main.controller.GetCurrentFileList(), mainList);
        QVERIFY(work.controller.GetCurrentFileList() != nullptr);
        // The new list is current: the next pass fetches nothing.
        manager.SoftRefreshSelectedRepositories();
        // This fails if the reload does not record the new time for Work: the branch would then
        // look moved on each pass and its list would be fetched over and over.
        QCOMPARE(session.Sent(CMOXRequestGetFileList::kType), size_t(0));
    }

    void aRecursiveViewOfAMovedBranchFetchesItsTree() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        CMOXBranchRepoFileModelManager& manager = session.Manager();
        Window main(manager);
        Window work(manager);
        QVERIFY(main.Show("Main", "Main/src"));
        QVERIFY(work.Show("Work", "Main"));
        // The view stands on the topmost repository, so in recursive mode it covers Main/src,
        // where the check-in is going to happen.
        work.controller.RecursiveViewToggled(true);
        QVERIFY(work.controller.IsRecursive());
        // One pass before counting lets the view settle after the switch to recursive mode, so the
        // tree request counted later can only come from the check-in.
        manager.SoftRefreshSelectedRepositories();
        session.Settle();

        QCOMPARE(session.other->CheckIn("Work", "three\n"), uint8_t(0));
        manager.SoftRefreshSelectedRepositories();
        QCOMPARE(session.Sent(CMOXRequestCheckBranchTimestamps::kType), size_t(1));
        // In the recursive view the moved branch costs one request for the whole tree. Reading the
        // request back confirms that it names Work, the branch that moved.
        QCOMPARE(session.Sent(CMOXRequestGetRepositoryTree::kType), size_t(1));
        CMOXRequestGetRepositoryTree tree;
        QVERIFY(session.record.ReadLast(CMOXRequestGetRepositoryTree::kType, tree));
        QVERIFY(tree.m_branch == "Work");
        // Main did not move; its view keeps its list.
        QVERIFY(main.controller.GetCurrentFileList() != nullptr);
    }

    void aFailedCheckChangesNothing() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        CMOXBranchRepoFileModelManager& manager = session.Manager();
        Window work(manager);
        QVERIFY(work.Show("Work", "Main/src"));
        const CMOXFileListContainerModelItem* list = work.controller.GetCurrentFileList();
        QSignalSpy lost(&manager, &CMOXBranchRepoFileModelManager::signalServerDisconnect);
        // The server is stopped only after the list was loaded, so there is something to lose. The
        // refresh must treat the failed exchange as no news: the same list object stays on show
        // and no disconnect is signalled.
        session.server.Stop();
        manager.SoftRefreshSelectedRepositories();
        QCOMPARE(work.controller.GetCurrentFileList(), list);
        QCOMPARE(lost.count(), 0);
    }
};

// Thumbnails of the files a view shows.
class CMOXThumbnailFetchTest : public QObject {
    Q_OBJECT

private slots:
    // Two files go through one fetch, one with a proper picture and one with bytes that cannot be
    // decoded. The sizes given to the server differ, 8 by 6 and 30 by 20, so a mix-up between the
    // items would be noticed.
    void thumbnailsGoIntoTheItems() {
        tmoxtest::TempDir images;
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const std::string png = images.file("b.png");
        // The picture has to be on disk before the session starts, since its path is part of the
        // server's arguments.
        QVERIFY(picture.save(QString::fromStdString(png), "PNG"));
        const std::string junk = images.write("junk.bin", "not an image");
        Session session;
        QVERIFY2(session.Start({"--line", "thumbnail Main/src/b.png 1 8 6 " + png, "--line",
                                "thumbnail Main/src/a.txt 1 30 20 " + junk}),
                 session.server.error().c_str());
        CMOXBranchRepoFileModelManager& manager = session.Manager();
        Window main(manager);
        QVERIFY(main.Show("Main", "Main/src"));
        QList<CMOXFileListModelItem*> items = main.controller.GetCurrentFileList()->GetItems();
        QCOMPARE(items.size(), 2);
        // The order of the items is not relied on: the name picks out the text file, and with
        // exactly two items the other one is the picture.
        CMOXFileListModelItem* text = ToQString(items.at(0)->GetFileName()) == "a.txt" ? items.at(0) : items.at(1);
        CMOXFileListModelItem* image = text == items.at(0) ? items.at(1) : items.at(0);
        // Sets the mark for this type, in case showing the view has already asked for thumbnails;
        // Start and Show do not do so.
        session.Sent(CMOXRequestGetThumbnails::kType);

        manager.FetchMoreThumbnails(items);
        QCOMPARE(session.Sent(CMOXRequestGetThumbnails::kType), size_t(1));
        CMOXRequestGetThumbnails asked;
        QVERIFY(session.record.ReadLast(CMOXRequestGetThumbnails::kType, asked));
        QVERIFY(asked.m_branch == "Main");
        // Both files are asked for in one request, as they belong to the same branch.
        QCOMPARE(asked.GetCount(), 2u);
        const struct {
            const char* what;
            const CMOXFileListModelItem* item;
            int width, height;
            bool missing;
        } rows[] = {{"an image", image, 8, 6, false}, {"bytes that are no image", text, 30, 20, true}};
        for (const auto& row : rows) {
            // The wanted flag is cleared for both items, also where the bytes could not be
            // decoded, so a bad image does not stay among those still to be fetched. Its size is
            // stored all the same: 30 by 20 comes from the reply and not from the image.
            QVERIFY2(!row.item->m_thumbnailWanted, row.what);
            QVERIFY2(row.item->m_imageWidth == row.width && row.item->m_imageHeight == row.height, row.what);
            QVERIFY2(row.item->m_thumbnailMissing == row.missing, row.what);
            // The missing column serves for two checks: an item without a usable image has both
            // the flag set and a null thumbnail.
            QVERIFY2(row.item->m_thumbnail.isNull() == row.missing, row.what);
        }
        QCOMPARE(image->m_thumbnail.size(), QSize(8, 6));
    }

    void aFailedFetchKeepsTheWantedFlags() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        CMOXBranchRepoFileModelManager& manager = session.Manager();
        Window main(manager);
        QVERIFY(main.Show("Main", "Main/src"));
        QList<CMOXFileListModelItem*> items = main.controller.GetCurrentFileList()->GetItems();
        // Still wanted, as before the view first asks.
        for (CMOXFileListModelItem* item : items) {
            // The state is set by hand, since opening the view may already have changed it. A
            // width of -1 cannot come from a real image, so a failed fetch that wrote to the item
            // would be seen.
            item->m_thumbnailWanted = true;
            item->m_imageWidth = -1;
        }
        QSignalSpy lost(&manager, &CMOXBranchRepoFileModelManager::signalServerDisconnect);
        QSignalSpy back(&manager, &CMOXBranchRepoFileModelManager::signalServerReconnect);
        session.server.Stop();
        // While the server counts as reachable the failure is not told.
        manager.FetchMoreThumbnails(items);
        QCOMPARE(lost.count(), 0);
        // Once a disconnect is held, the next failure is.
        manager.ReportServerFailure(kCmdStatusServerNotFound);
        QCOMPARE(lost.count(), 1);
        manager.FetchMoreThumbnails(items);
        QCOMPARE(lost.count(), 2);
        // Entry 1 is the signal from the fetch, entry 0 the one reported by hand. Either status is
        // accepted, because a stopped server can show itself while connecting or on a connection
        // that was already open.
        const CmdStatus status = lost.at(1).at(0).value<CmdStatus>();
        QVERIFY(status == kCmdStatusServerNotFound || status == kCmdStatusCommunicationError);
        for (const CMOXFileListModelItem* item : items) {
            // With the flag still set, a later fetch can ask for the same files again; clearing it
            // on failure would leave them without a thumbnail.
            QVERIFY(item->m_thumbnailWanted);
            QCOMPARE(item->m_imageWidth, -1);
        }
        // No exchange got through after the stop, so nothing may announce the server as back.
        QCOMPARE(back.count(), 0);
    }
};

// Each test class needs a registration of its own. The moc file is included at the end because
// classes with Q_OBJECT defined in a source file need their generated code in the same translation
// unit, after the definitions.
TMOX_QTEST_CLASS(CMOXSoftRefreshTest)
TMOX_QTEST_CLASS(CMOXThumbnailFetchTest)
#include "CMOXSoftRefresh_test.moc"
