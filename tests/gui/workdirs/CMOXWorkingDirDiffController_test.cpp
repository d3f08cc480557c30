// The comparison controller through the devserver: a seeded repository
// compared with a local folder in both views, the connection user's
// check-outs marked, cloaked repositories of this user and branch only, and
// refreshes that cannot fetch leaving the model as it was and keeping the
// failure.
#include "gui/workdirs/CMOXWorkingDirDiffController.h"

#include <QtTest>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/workdirs/CMOXWorkingDirDiffModel.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

// Given to the two recorded files on disk and to their metadata entries, so that both sides hold
// the same number of seconds and same.txt has nothing that differs.
constexpr long kRecorded = 1500000000;

// Main/src on the server: same.txt, edited.txt and gone.txt at version 1,
// mine.txt checked out by ann to another folder, sub/s.txt. The working
// folder has same.txt and edited.txt recorded (edited.txt changed since),
// and local.txt that the server lacks.
struct Session {
    tmoxtest::TempDir dir;
    std::string work = dir.path() + "/work";
    std::string elsewhere = dir.path() + "/elsewhere";
    tmoxtest::DevServer server;
    CMOXClientDoc doc;

    // The order matters: the files get their first contents and time, the metadata records the
    // checksum and time of that state, and after that edited.txt is written again. The server
    // comes last because its seed lines name the two folders; the login runs only when the server
    // has started, and a failure of either makes the result false.
    bool Start() {
        dir.write("work/same.txt", "same\n");
        dir.write("work/edited.txt", "before\n");
        CMOXClientHiddenFile metadata{CZQString(work.c_str())};
        metadata.CreateHiddenFile("Main", "Main/src", "MID-1", 1);
        const CZQString version("1");
        for (const char* name : {"same.txt", "edited.txt"}) {
            const std::string path = work + "/" + name;
            tmoxtest::SetFileTime(path, kRecorded);
            CVRDateTime when;
            when.SetDateTimeFromSeconds(kRecorded);
            metadata.UpdateServerFileInfo(name, tmoxtest::FileCRC32(path), when, &version);
        }
        // Contents, length and time all move away from the record: 7 bytes become 18 and the time
        // is 90 seconds later. The metadata is left alone, so it still describes the first text.
        dir.write("work/edited.txt", "after, and longer\n");
        tmoxtest::SetFileTime(work + "/edited.txt", kRecorded + 90);
        dir.write("work/local.txt", "new\n");
        dir.write("work/sub/s.txt", "s\n");
        const std::vector<std::string> seed{
            "mainline Main MID-1",
            "repo Main/src",
            "file Main/src/same.txt text 1 0 same\\n",
            "file Main/src/edited.txt text 1 0 before\\n",
            "file Main/src/gone.txt text 1 0 gone\\n",
            "file Main/src/mine.txt text 1 0 mine\\n",
            "file Main/src/sub/s.txt text 1 0 s\\n",
            "workdir ann Main Main/src " + work,
            "workdir ann Main Main/src/sub " + work + "/sub",
            "checkout ann Main Main/src/mine.txt exclusive " + elsewhere,
        };
        std::vector<std::string> args{"--user", "ann:pw"};
        // Each seed line turns into two arguments, so the ten lines and the user's pair make 22 in
        // all.
        for (const std::string& line : seed) args.insert(args.end(), {"--line", line});
        return server.Start(args) && tmoxqtest::LogInToDevServer(doc, server);
    }
};

// A controller with a tree view and a list view, ready to be refreshed. The controller is declared
// after the views and so is destroyed first, while the views it was handed still exist.
struct Views {
    CMOXTreeView tree{nullptr, true};
    CMOXTreeView flat{nullptr, true};
    CMOXWorkingDirDiffController controller;

    explicit Views(CMOXClientDoc* doc) : controller(doc, "Main", "Main/src") {
        controller.RegisterViews(&tree, &flat);
        for (CMOXTreeView* view : {&tree, &flat}) {
            // With the recursive flag and all seven filter options on, the rows read through the
            // proxy can be compared with the whole seed; an option left off could hide a row the
            // tests count on.
            Proxy(view)->m_recursive = true;
            Proxy(view)->SetFilterOptions(true, true, true, true, true, true, true);
        }
    }

    // The cast gives null when the view's model is of another type. The constructor uses the
    // result unchecked, which holds because RegisterViews has run by then and given both views
    // their proxies.
    static CMOXWorkingDirDiffSortFilterProxyModel* Proxy(CMOXTreeView* view) {
        return qobject_cast<CMOXWorkingDirDiffSortFilterProxyModel*>(view->model());
    }

    // "name:status text" of every row under parent, depth first.
    static QStringList Rows(CMOXTreeView* view, const QModelIndex& parent = QModelIndex()) {
        QStringList rows;
        QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            rows << index.data().toString() + ":" + model->index(row, 1, parent).data().toString();
            // Appending a list to a QStringList adds its elements, so the rows below this one land
            // right after it in one flat list, for instance s.txt behind sub.
            rows << Rows(view, index);
        }
        return rows;
    }

    // Searches the model's own items and not the proxy's rows, so filters and collapsed folders
    // play no part. Items without a record are passed through to their children. The name is
    // compared without its folder, so it should occur once in the seed; the result is null when
    // nothing matches, and most callers use it unchecked.
    const CMOXWorkingDirDiffModelItem* Find(const char* name) const {
        std::vector<CVRQAbstractModelItem*> pending{controller.GetModel()->GetRootItem()};
        while (!pending.empty()) {
            CVRQAbstractModelItem* node = pending.back();
            pending.pop_back();
            auto* item = dynamic_cast<CMOXWorkingDirDiffModelItem*>(node);
            if (item && item->GetRecord() && item->GetRecord()->m_name == name) return item;
            for (int row = 0; row < node->ChildCount(); ++row) pending.push_back(node->ChildItem(row));
        }
        return nullptr;
    }
};

}  // namespace

// Drives the controller without the dialog. Every test starts its own Session, which seeds a
// server and a working folder, puts one or more controllers on its document and reads the outcome
// from the views' rows, the model's items and the last fetch result. The Session is declared
// before the controllers because they work on its document and must be gone before it.
class CMOXWorkingDirDiffControllerTest : public QObject {
    Q_OBJECT

private slots:
    void comparesASeededRepositoryWithALocalFolder() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        Views views(&session.doc);
        QCOMPARE(tmoxtest::Text(views.controller.GetMainlineName()), std::string("Main"));
        QVERIFY(views.controller.RefreshDataForView(&views.tree, true));
        const QString top = "src (" + QString::fromStdString(session.work) + ")";
        views.tree.expand(views.tree.model()->index(0, 0));
        // The metadata was written for the working folder alone, so s.txt reads <unknown> although
        // both sides hold the same text, while same.txt, which has an entry, reads identical.
        // Folders come before files, and both groups are in name order.
        QCOMPARE(
            Views::Rows(&views.tree),
            (QStringList{top + ":", "sub:<differences>", "s.txt:<unknown>", "edited.txt:different contents",
                         "gone.txt:missing locally", "local.txt:missing on server",
                         "mine.txt:missing locally", "same.txt:identical"}));
        // ann's check-out is marked and keeps its own folder; the others take
        // the working folder.
        const CMOXFileListObj* mine = views.Find("mine.txt")->GetRecord();
        QVERIFY(mine->m_flags & CMOXFileListObj::kFlagCheckedOutByMe);
        QCOMPARE(tmoxtest::Text(MOXLocalFolderOf(*mine)), session.elsewhere);
        QCOMPARE(tmoxtest::Text(MOXLocalFolderOf(*views.Find("gone.txt")->GetRecord())), session.work);

        // The list view's refresh rebuilds the one model flat.
        QVERIFY(views.controller.RefreshDataForView(&views.flat, true));
        // Sorted here, so the check is about which rows there are and not about the view's order.
        // The tree's eight rows become six: src and sub have none of their own in the flat model.
        QStringList flat = Views::Rows(&views.flat);
        flat.sort();
        QCOMPARE(flat, (QStringList{"edited.txt:different contents", "gone.txt:missing locally",
                                    "local.txt:missing on server", "mine.txt:missing locally",
                                    "s.txt:<unknown>", "same.txt:identical"}));
    }

    void cloakedRepositoriesOfThisUserAndBranchOnly() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        // The rows after the first each change one thing: the user, the branch, and the case of
        // the branch's first letter. The last one shows that branch names are compared exactly.
        const struct {
            const char* branch;
            const char* user;
            bool cloaked;
        } rows[] = {
            {"Main", "ann", true}, {"Main", "bob", false}, {"Dev", "ann", false}, {"main", "ann", false}};
        for (const auto& row : rows) {
            CMOXCloakedRepoList& list = session.doc.GetCloakedRepoList();
            // The list belongs to the document and outlives a pass of the loop, so the entry of
            // the row before has to go first.
            list.EmptyListAndDeleteContents();
            list.ForceAddRepo(row.branch, "Main/src/sub", row.user);
            Views views(&session.doc);
            QVERIFY(views.controller.RefreshDataForView(&views.tree, true));
            QCOMPARE(views.Find("sub")->m_cloaked, row.cloaked);
            // The entry names the folder sub, and the file inside it is marked as well; same.txt
            // beside the folder is not.
            QCOMPARE(views.Find("s.txt")->m_cloaked, row.cloaked);
            QVERIFY(!views.Find("same.txt")->m_cloaked);
        }
    }

    void refreshesThatCannotFetchChangeNothing() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        Views views(&session.doc);
        QVERIFY(views.controller.RefreshDataForView(&views.tree, true));
        const int rows = views.controller.GetModel()->GetTopItem()->ChildCount();

        // A repository the server does not have: the model keeps its rows.
        CMOXWorkingDirDiffController missing(&session.doc, "Main", "Main/nowhere");
        CMOXTreeView tree(nullptr, true), flat(nullptr, true);
        missing.RegisterViews(&tree, &flat);
        // The returned value is left unchecked here. What counts is that no top item came into
        // being and that the failure can be read from this controller, while the other one keeps
        // its own good result.
        missing.RefreshDataForView(&tree, true);
        QVERIFY(!missing.GetModel()->GetTopItem());
        QVERIFY(!missing.GetLastFetchResult().Ok());
        QVERIFY(views.controller.GetLastFetchResult().Ok());

        // A view without a proxy, a document without a connection, one view.
        CMOXTreeView plain(nullptr, true);
        QCOMPARE(views.controller.UpdateDataForView(&plain), QModelIndex());
        QVERIFY(!views.controller.RefreshDataForView(&plain, true));
        CMOXWorkingDirDiffController lone(&session.doc, "Main", "Main/src");
        lone.RegisterViews(&plain, nullptr);
        // With one of the two views null, RegisterViews takes neither, so the view that was given
        // is not registered either.
        QVERIFY(!lone.IsViewRegistered(&plain));
        session.server.Stop();
        // The refresh reports true although the server has stopped, so true does not mean that
        // data was fetched; that has to be asked of GetLastFetchResult. The top item's row count,
        // taken while the server was up, must be unchanged.
        QVERIFY(views.controller.RefreshDataForView(&views.tree, true));
        QCOMPARE(views.controller.GetModel()->GetTopItem()->ChildCount(), rows);
        // The failure is kept for the dialog to tell.
        QVERIFY(!views.controller.GetLastFetchResult().Ok());
    }
};

TMOX_QTEST_CLASS(CMOXWorkingDirDiffControllerTest)
#include "CMOXWorkingDirDiffController_test.moc"
