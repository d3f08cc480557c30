// The check-out form: its option states from the user's dialog defaults and
// the mainline's options (changelists required or refused, one user per
// file), the changelist remembered when it hides, and its saved layout.
// MOXDesktopCheckOutItems end to end through the devserver: bundles of 31, a refused
// file asked about, a file already checked out, and a changelist.
#include "gui/operations/CVRCheckoutFilesDlg.h"
#include "gui/run/CMOXDesktopCheckout.h"
#include "gui/run/CMOXDesktopTransfer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMap>
#include <QPair>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXEventOptions.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/PromptScript.h"
#include "support/qt/QtTestMain.h"

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

// Puts one mainline named "Main" into the document's client cache, so that a form built on a plain
// document finds its options without a session. In the rows of optionStates, changelistUse is 0
// for plain, 1 for required and 2 for refused.
void CacheMainline(CMOXClientDoc& doc, int16_t changelistUse, bool multiUser) {
    auto* list = new CMOXMainlineOptionsList();
    auto* main = new CMOXMainlineOptions();
    main->SetMainlineName(CZQString("Main"));
    main->m_changelistUseOption = changelistUse;
    main->m_allowMultiUserCheckout = multiUser;
    list->AddOptionsToList(main);
    doc.ClientCache()->GetClientCache().SetMainlineOptions(list, CVRDateTime());
}

using Session = tmoxqtest::OperationSession;

// Gives the permission bits, or -1 when lstat fails, which the tests read as "no such file". A
// symbolic link is reported itself, not its target.
int Mode(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// Main's repository entry (ann's working directory) followed by the files.
CMOXFileList* Items(Session& s, const std::vector<CMOXFileListObj*>& files) {
    // The repository entry takes position 1 and the files follow from position 2, which the bar
    // values and item counts in the tests build on. The callers take the returned raw pointer into
    // a unique_ptr.
    auto* list = new CMOXFileList();
    list->AddMOXFileListObjToList(tmoxqtest::RepositoryItem("Main", s.work.path()).release(), false, false);
    for (CMOXFileListObj* file : files) list->AddMOXFileListObjToList(file, false, false);
    return list;
}

// Runs one check-out with the settings most tests share and returns its result code, 0 for
// success. The file-by-file codes go to statuses, which may be null. A changelist of 0xFFFFFFFF
// means the run uses none.
uint8_t Process(Session& s, CMOXFileList* items, uint32_t changelist, std::vector<uint8_t>* statuses,
                bool exclusive = false) {
    CMOXProgressDlg progress(nullptr, "Check Out", true);
    // The range counts the repository entry as well: 62 files give 0 to 63.
    progress.SetRange(0, static_cast<int>(items->GetCount()));
    // A single branch name serves the whole list here. The test with the two shares passes one
    // name per item instead.
    CZQStringList branches;
    branches.AddStringToList(CZQString("Main"));
    CMOXCheckOutEventOptions options;
    options.SetComment(CZQString("mine  "));
    options.m_exclusive = exclusive;
    return MOXDesktopCheckOutItems(&progress, &s.doc, progress, branches, items, options,
                                   CZQString("MID-1"), s.errorText, changelist, CZQString(), nullptr, nullptr,
                                   nullptr, nullptr, statuses);
}

}  // namespace

// Tests of the check-out run against a scripted server. Each slot builds its own Session from
// setup lines, so no state passes from one to the next, and compares up to three sides of a run:
// the result and statuses it returns, the requests the server recorded, and the files left in the
// working folder. The codes met here are 0 for success, 54 for a file someone else holds, 76 for a
// cancelled run and 255 for a run refused at the start.
class CVRProcessCheckoutTest : public QObject {
    Q_OBJECT

private slots:
    // No document or no branch: 255 and nothing sent.
    void refusedWithoutDocumentOrBranch() {
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        std::unique_ptr<CMOXFileList> items(Items(s, {tmoxqtest::FileItem("a.txt", 0)}));
        CMOXProgressDlg progress(nullptr, "Check Out", true);
        CZQStringList none, branches;
        branches.AddStringToList(CZQString("Main"));
        CMOXCheckOutEventOptions options;
        QCOMPARE(int(MOXDesktopCheckOutItems(nullptr, nullptr, progress, branches, items.get(), options,
                                             "MID-1", s.errorText, 0xFFFFFFFFu, CZQString())),
                 255);
        // The document is valid this time and only the branch list is empty, so each of the two
        // conditions is shown to refuse the run by itself.
        QCOMPARE(int(MOXDesktopCheckOutItems(nullptr, &s.doc, progress, none, items.get(), options,
                                             "MID-1", s.errorText, 0xFFFFFFFFu, CZQString())),
                 255);
        QCOMPARE(int(s.record.Count(CMOXRequestCheckoutFile::kType)), 0);
    }

    // A working folder whose metadata file names another branch of the
    // repository: asked about while the caller wants it asked, its record
    // switched to this branch unasked when it does not; the file is
    // checked out either way.
    void aFolderOfAnotherBranchAskedAsTheCallerSays() {
        // The run rewrites the metadata file, so each pass needs a fresh session and a fresh
        // working folder; otherwise the second pass would already find Main there.
        for (const bool ask : {true, false}) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "branch Dev Main"});
            QVERIFY(s.ok);
            // The folder claims to belong to Dev while the run below checks out on Main; this
            // mismatch is what raises the question.
            s.work.write(".MyMOXServerInfo", "MOXBranch=Dev\nMOXRepository=Main\n");
            std::unique_ptr<CMOXFileList> items(Items(s, {tmoxqtest::FileItem("a.txt", 0)}));
            CMOXProgressDlg progress(nullptr, "Check Out", true);
            progress.SetRange(0, static_cast<int>(items->GetCount()));
            CZQStringList branches;
            branches.AddStringToList(CZQString("Main"));
            CMOXCheckOutEventOptions options;
            // Starts at a failure code, so that a run that never gets as far as the assignment in
            // the lambda cannot pass as 0.
            uint8_t status = 255;
            std::deque<tmoxqtest::Step> steps;
            // Without asking, the driver gets no steps and the list of shown boxes has to come
            // back empty.
            if (ask) steps.push_back(tmoxqtest::Answer(QStringLiteral("&Yes")));
            tmoxqtest::Driver driver(std::move(steps));
            const QStringList shown = driver.Run([&] {
                // The last argument is the one under test; all the others are the same in both
                // passes.
                status = MOXDesktopCheckOutItems(&progress, &s.doc, progress, branches, items.get(), options,
                                                 CZQString("MID-1"), s.errorText, 0xFFFFFFFFu, CZQString(),
                                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true, ask);
            });
            QCOMPARE(int(status), 0);
            QCOMPARE(shown.size(), ask ? 1 : 0);
            if (ask)
                QVERIFY2(shown[0].startsWith("A different branch or repository is already associated"),
                         qPrintable(shown[0]));
            QCOMPARE(int(s.record.Count(CMOXRequestCheckoutFile::kType)), 1);
            // The owner's write bit tells a checked-out copy from a read-only one.
            QVERIFY(Mode(s.work.file("a.txt")) & 0200);
            // rfind with position 0 is a "starts with" test: the branch line has to be the first
            // one and has to name Main now.
            QVERIFY(tmoxtest::TempDir::read(s.work.file(".MyMOXServerInfo")).rfind("MOXBranch=Main", 0) == 0);
        }
    }

    // Two shares of one file, each in its own repository, and a third file
    // after them on a branch of its own: the first share is checked out and
    // the later one leaves the caller's list (deleted) before it is asked
    // for, so that the list and the statuses line up file by file; the file
    // after it keeps its own branch.
    void aLaterShareLeavesTheListAndTheNextFileKeepsItsBranch() {
        // Both repositories hold an s.txt with the same content, while c.txt exists only in
        // Main/y. The working folder is also registered for Dev, the branch c.txt is requested on.
        Session s({"repo Main/x", "file Main/x/s.txt text 1 1000 ess\\n", "repo Main/y",
                   "file Main/y/s.txt text 1 1000 ess\\n", "file Main/y/c.txt text 1 1000 sea\\n",
                   "branch Dev Main", "workdir ann Dev Main {work}"});
        QVERIFY(s.ok);
        const std::string x = s.work.path() + "/x", y = s.work.path() + "/y";
        // Both folders have to exist beforehand, because a missing one would raise a question of
        // its own and this test expects no box at all.
        QVERIFY(::mkdir(x.c_str(), 0755) == 0 && ::mkdir(y.c_str(), 0755) == 0);
        // The two items differ only in their repository path. The shared flag and the common base
        // name are what mark them as the same file.
        const auto share = [](const char* repository) {
            CMOXFileListObj* item = tmoxqtest::FileItem("s.txt", 0);
            item->m_repositoryPath = repository;
            item->m_flags |= CMOXFileListObj::kFlagShared;
            item->SetSharedBaseName(CZQString("Main/x/s.txt"));
            return item;
        };
        std::unique_ptr<CMOXFileList> items(new CMOXFileList());
        items->AddMOXFileListObjToList(tmoxqtest::RepositoryItem("Main/x", x).release(), false, false);
        items->AddMOXFileListObjToList(share("Main/x"), false, false);
        items->AddMOXFileListObjToList(tmoxqtest::RepositoryItem("Main/y", y).release(), false, false);
        items->AddMOXFileListObjToList(share("Main/y"), false, false);
        CMOXFileListObj* third = tmoxqtest::FileItem("c.txt", 0);
        third->m_repositoryPath = "Main/y";
        items->AddMOXFileListObjToList(third, false, false);
        CMOXProgressDlg progress(nullptr, "Check Out", true);
        progress.SetRange(0, static_cast<int>(items->GetCount()));
        CZQStringList branches;
        // One name per list item, repositories and the later share included: x, x/s.txt, y and
        // y/s.txt are on Main, c.txt is on Dev. Once y/s.txt is removed, c.txt moves from position
        // 5 to 4, and a lookup by the new position would wrongly give Main.
        for (const char* branch : {"Main", "Main", "Main", "Main", "Dev"})
            branches.AddStringToList(CZQString(branch));
        CMOXCheckOutEventOptions options;
        std::vector<uint8_t> statuses;
        std::vector<CMOXResult> results;
        // No steps are scripted, so a box that appears ends up in shown and fails the check after
        // the run.
        tmoxqtest::Driver driver({});
        uint8_t status = 255;
        const QStringList shown = driver.Run([&] {
            status = MOXDesktopCheckOutItems(&progress, &s.doc, progress, branches, items.get(), options,
                                             CZQString("MID-1"), s.errorText, 0xFFFFFFFFu, CZQString(),
                                             nullptr, nullptr, nullptr, nullptr, &statuses, &results);
        });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(int(status), 0);
        // The caller's files, as the statuses pair with them.
        std::vector<std::string> files;
        // Positions in the list start at 1. Four items are left after the run, and leaving out the
        // two repositories gives the two files that the statuses have to match.
        for (uint32_t i = 1; i <= items->GetCount(); ++i)
            if (const CMOXFileListObj* item = items->FetchMOXFileListObjAt(i))
                if (!item->IsRepository())
                    files.push_back(tmoxtest::Text(item->m_repositoryPath) + "/" +
                                    tmoxtest::Text(item->m_name));
        QVERIFY(files == (std::vector<std::string>{"Main/x/s.txt", "Main/y/c.txt"}));
        // Two entries and not three: the share that was removed leaves no status behind, so entry
        // 2 belongs to c.txt.
        QVERIFY(statuses == (std::vector<uint8_t>{0, 0}));
        QCOMPARE(int(results.size()), 2);
        // Each request on its own file's branch.
        std::vector<std::string> sent;
        // The recorded requests are decoded again to see the branch and path that really reached
        // the server, in the order they arrived.
        for (const std::string& hex : s.record.All(CMOXRequestCheckoutFile::kType)) {
            CMOXRequestCheckoutFile request;
            QVERIFY(tmoxtest::RequestRecord::ReadHex(hex, request));
            sent.push_back(tmoxtest::Text(request.m_branch) + " " + tmoxtest::Text(request.m_filePath));
        }
        QVERIFY2(sent == (std::vector<std::string>{"Main Main/x/s.txt", "Dev Main/y/c.txt"}),
                 qPrintable(QString::fromStdString(sent.empty() ? std::string() : sent.back())));
        QCOMPARE(QByteArray(tmoxtest::TempDir::read(x + "/s.txt").c_str()), QByteArray("ess\n"));
        QCOMPARE(QByteArray(tmoxtest::TempDir::read(y + "/c.txt").c_str()), QByteArray("sea\n"));
        // The later share was not written locally either, so leaving the list means it was not
        // handled at all.
        QVERIFY(!tmoxtest::Exists(y + "/s.txt"));
    }

    // The walk shows each item's path (a repository's own, a file's
    // repository and name) and moves the bar one step per item,
    // repositories included.
    void theBarMovesOncePerItem() {
        // Each label as it is shown, with the bar's value then.
        class Watched : public CMOXProgressDlg {
        public:
            Watched() : CMOXProgressDlg(nullptr, "Check Out", true) {}
            // The run calls this while it works, which makes it the place to sample the label and
            // the bar. The base version is still called afterwards, so the dialog goes on behaving
            // as usual.
            void ProcessEvents() override {
                const QString label = labelText();
                // A label that repeats is noted once, with the value it first had. The added space
                // makes the comparison exact: without it, "Main" would count as already seen when
                // the last entry is "Main/a.txt 1".
                if (seen.isEmpty() || !seen.last().startsWith(label + " "))
                    seen << label + " " + QString::number(value());
                CMOXProgressDlg::ProcessEvents();
            }
            QStringList seen;
        };
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 two\\n"});
        QVERIFY(s.ok);
        std::unique_ptr<CMOXFileList> items(
            Items(s, {tmoxqtest::FileItem("a.txt", 0), tmoxqtest::FileItem("b.txt", 0)}));
        Watched progress;
        // Three steps: the repository and its two files.
        progress.SetRange(0, 3);
        progress.SetValue(0);
        progress.show();
        CZQStringList branches;
        branches.AddStringToList(CZQString("Main"));
        CMOXCheckOutEventOptions options;
        tmoxqtest::PromptScript script;
        const uint8_t status = MOXDesktopCheckOutItems(&progress, &s.doc, progress, branches, items.get(), options,
                                                       CZQString("MID-1"), s.errorText, 0xFFFFFFFFu, CZQString());
        QCOMPARE(int(status), 0);
        // Keeps just the labels of the three items and drops any other text the run may show. Each
        // value is the bar before that item's own step, hence 0, 1 and 2, and the bar ends at 3.
        const QStringList walked = progress.seen.filter(QRegularExpression("^Main(/[ab]\\.txt)? [0-9]+$"));
        QCOMPARE(walked, (QStringList{"Main 0", "Main/a.txt 1", "Main/b.txt 2"}));
        QCOMPARE(progress.value(), 3);
    }

    // 62 files go in two bundles of 31, each file checked out and recorded.
    void twoBundlesOf31() {
        Session s({"gen Main f 62 10"});
        QVERIFY(s.ok);
        std::vector<CMOXFileListObj*> files;
        // The names have to match the files generated on the server, f0.txt to f61.txt.
        for (int i = 0; i < 62; ++i) files.push_back(tmoxqtest::FileItem("f" + std::to_string(i) + ".txt", 0));
        std::unique_ptr<CMOXFileList> items(Items(s, files));
        std::vector<uint8_t> statuses;
        QCOMPARE(int(Process(s, items.get(), 0xFFFFFFFFu, &statuses)), 0);
        // 62 is exactly twice 31, so this also shows that no empty third bundle follows when the
        // last one is full.
        QCOMPARE(int(s.record.Count(CMOXRequestBundledRequests::kType)), 2);
        // The record counts the requests inside a bundle under their own type too, which is why 62
        // check-outs appear next to 2 bundles.
        QCOMPARE(int(s.record.Count(CMOXRequestCheckoutFile::kType)), 62);
        QCOMPARE(statuses, std::vector<uint8_t>(62, 0));
        // One file from each bundle: f0.txt travels in the first, f61.txt in the second.
        QVERIFY(Mode(s.work.file("f0.txt")) & 0200);
        QVERIFY(Mode(s.work.file("f61.txt")) & 0200);
        QCOMPARE(int(items->GetCount()), 63);  // the caller's list stays whole
    }

    // Each bundle goes to the server during the walk as soon as it is
    // full: the first 31 requests are sent before the bar passes the 32nd
    // file, the rest at the end, and the bar then shows what was sent.
    void eachBundleGoesAsItFills() {
        // Per label, as first shown: the bar's value and the check-out
        // requests the server had read then.
        class Watched : public CMOXProgressDlg {
        public:
            // Keeps a reference to the session to read its record during the run, so the session
            // has to be declared before the dialog and outlive it.
            explicit Watched(Session& session) : CMOXProgressDlg(nullptr, "Check Out", true), s(session) {}
            void ProcessEvents() override {
                const QString label = labelText();
                // Only the first sighting of a label counts. Later calls with the same label may
                // come after a bundle has gone out and would overwrite the earlier count.
                if (!seen.contains(label))
                    seen[label] = {value(), int(s.record.Count(CMOXRequestCheckoutFile::kType))};
                CMOXProgressDlg::ProcessEvents();
            }
            Session& s;
            QMap<QString, QPair<int, int>> seen;
        };
        Session s({"gen Main f 62 10"});
        QVERIFY(s.ok);
        std::vector<CMOXFileListObj*> files;
        for (int i = 0; i < 62; ++i) files.push_back(tmoxqtest::FileItem("f" + std::to_string(i) + ".txt", 0));
        std::unique_ptr<CMOXFileList> items(Items(s, files));
        Watched progress(s);
        progress.SetRange(0, static_cast<int>(items->GetCount()));
        progress.SetValue(0);
        progress.show();
        CZQStringList branches;
        branches.AddStringToList(CZQString("Main"));
        CMOXCheckOutEventOptions options;
        tmoxqtest::PromptScript script;
        QCOMPARE(int(MOXDesktopCheckOutItems(&progress, &s.doc, progress, branches, items.get(), options,
                                             CZQString("MID-1"), s.errorText, 0xFFFFFFFFu, CZQString())),
                 0);
        // Item 1 is the repository; file fN is item N + 2.
        QCOMPARE(progress.seen.value("Main/f0.txt"), qMakePair(1, 0));
        // f30.txt is item 32, so 31 items are behind it. It is the 31st file, but its label is
        // shown before its own request fills the bundle, so nothing has been sent yet.
        QCOMPARE(progress.seen.value("Main/f30.txt"), qMakePair(31, 0));
        // By the time the 32nd file is shown, the first 31 requests have reached the server.
        QCOMPARE(progress.seen.value("Main/f31.txt"), qMakePair(32, 31));
        // The last file still sees 31: the second bundle fills with this very file and goes out
        // after its label is shown.
        QCOMPARE(progress.seen.value("Main/f61.txt"), qMakePair(62, 31));
        QCOMPARE(int(s.record.Count(CMOXRequestCheckoutFile::kType)), 62);
        QCOMPARE(int(s.record.Count(CMOXRequestBundledRequests::kType)), 2);
        QCOMPARE(progress.value(), 63);
    }

    // Stop pressed while the walk shows a file of 40: the run ends with 76
    // (cancelled), not with the success of the last file handled. The
    // files whose bundle went out before are checked out and have their
    // statuses, in a changelist too; the file on show and the rest are
    // neither requested nor written, and have no status.
    void stopInTheWalkEndsCancelled() {
        // Presses Stop while the label shows stopAt.
        class Stopped : public CMOXProgressDlg {
        public:
            explicit Stopped(QString at) : CMOXProgressDlg(nullptr, "Check Out", true), stopAt(std::move(at)) {}
            // The click comes before the base class handles its events, so the stop is already in
            // place when this call returns to the walk. Only a visible button is pressed, which is
            // why the test shows the dialog before the run.
            void ProcessEvents() override {
                if (labelText() == stopAt)
                    for (QPushButton* button : findChildren<QPushButton*>())
                        if (button->text() == QStringLiteral("Stop") && button->isVisible()) button->click();
                CMOXProgressDlg::ProcessEvents();
            }
            QString stopAt;
        };
        struct Row {
            const char* stopAt;
            bool changelist;
            int done;  // files checked out before Stop
        };
        // At f0.txt no bundle is full yet, so nothing was sent. At f31.txt, the 32nd file, the
        // first bundle has just gone, so 31 files are done. The third row repeats that stop with a
        // changelist.
        const Row rows[] = {{"Main/f0.txt", false, 0}, {"Main/f31.txt", false, 31}, {"Main/f31.txt", true, 31}};
        for (const Row& row : rows) {
            const QByteArray name = QByteArray(row.stopAt) + (row.changelist ? " into a changelist" : "");
            Session s({"gen Main f 40 10"});
            QVERIFY(s.ok);
            uint32_t id = 0xFFFFFFFFu;
            // The call fills in the id of the new changelist. Without a changelist, id keeps
            // 0xFFFFFFFF and the run adds no events.
            if (row.changelist) QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "work", id, "Main")), 0);
            std::vector<CMOXFileListObj*> files;
            for (int i = 0; i < 40; ++i) files.push_back(tmoxqtest::FileItem("f" + std::to_string(i) + ".txt", 0));
            std::unique_ptr<CMOXFileList> items(Items(s, files));
            Stopped progress(QString::fromUtf8(row.stopAt));
            progress.SetRange(0, static_cast<int>(items->GetCount()));
            progress.show();
            CZQStringList branches;
            branches.AddStringToList(CZQString("Main"));
            CMOXCheckOutEventOptions options;
            std::vector<uint8_t> statuses;
            tmoxqtest::PromptScript script;
            const int status = MOXDesktopCheckOutItems(&progress, &s.doc, progress, branches, items.get(), options,
                                                       CZQString("MID-1"), s.errorText, id, CZQString(), nullptr,
                                                       nullptr, nullptr, nullptr, &statuses);
            QVERIFY2(status == 76, name + " " + QByteArray::number(status));
            // Stopping is not treated as a refused file: the user gets no further question.
            QVERIFY2(script.asked.empty(), name);
            QVERIFY2(int(s.record.Count(CMOXRequestCheckoutFile::kType)) == row.done, name);
            // The length matters as much as the values. With nothing done the vector has to be
            // empty, and the files that were not reached get no cancelled code as a placeholder.
            QVERIFY2(statuses == std::vector<uint8_t>(size_t(row.done), 0), name);
            for (int i = 0; i < 40; ++i) {
                const int mode = Mode(s.work.file("f" + std::to_string(i) + ".txt"));
                // The test for -1 has to come first: -1 has all its bits set, so the write mask
                // alone would also accept a file that does not exist.
                QVERIFY2(i < row.done ? mode != -1 && (mode & 0200) : mode == -1, name + " f" + QByteArray::number(i));
            }
            if (!row.changelist) continue;
            CMOXChangelistList* list = nullptr;
            // The server's own view of the changelist: the 31 files that went out before the stop
            // are recorded in it although the run ended as cancelled. The list returned belongs to
            // the test, which deletes it.
            QCOMPARE(int(s.doc.Comms()->GetSingleChangelist(list, "Main", true, id, 1)), 0);
            QVERIFY(list && list->FetchChangelistAt(1));
            QVERIFY2(int(list->FetchChangelistAt(1)->GetEventCount()) == row.done, name);
            delete list;
        }
    }

    // A missing folder the user skips is asked about once, though its 40
    // files go in two bundles; none of them is checked out or made.
    void aSkippedFolderIsAskedAboutOnce() {
        Session s({"gen Main f 40 10"});
        QVERIFY(s.ok);
        // The folder is named in the list but not created. With 40 files the run spans bundles of
        // 31 and 9, so the answer given for the first bundle has to hold for the second.
        const std::string missing = s.work.path() + "/missing";
        auto* list = new CMOXFileList();
        list->AddMOXFileListObjToList(tmoxqtest::RepositoryItem("Main", missing).release(), false, false);
        for (int i = 0; i < 40; ++i)
            list->AddMOXFileListObjToList(tmoxqtest::FileItem("f" + std::to_string(i) + ".txt", 0), false, false);
        std::unique_ptr<CMOXFileList> items(list);
        QStringList asked;
        // The hook answers in place of the question about the folder and notes each folder it is
        // asked for.
        CMOXDesktopTransfer::SetCreateDirHook([&](const CZQString& folder) {
            asked << ToQString(folder);
            return CMOXCreateDirAnswer::kSkip;
        });
        tmoxqtest::PromptScript script;
        Process(s, items.get(), 0xFFFFFFFFu, nullptr);
        // The hook is static and holds a reference to the local asked. It has to be cleared before
        // the first check, because a failing QCOMPARE returns from the function at once and would
        // leave the hook pointing at a dead variable.
        CMOXDesktopTransfer::SetCreateDirHook({});
        QCOMPARE(asked, QStringList{QString::fromStdString(missing)});
        QCOMPARE(int(s.record.Count(CMOXRequestCheckoutFile::kType)), 0);
        // Skipping must not create the folder as a side effect.
        QVERIFY(!tmoxtest::Exists(missing));
    }

    // A file bob holds exclusively is asked about (Skip, Skip All, Cancel):
    // Skip goes on (b.txt checked out, the run succeeds, the refused file
    // keeps its 54), Cancel ends the run with 76. The local copy of the
    // refused file, edited or not, is left as it was.
    void refusalAsked() {
        // One case: the button the user presses, the result expected from the whole run, and
        // whether the local copy was edited beforehand.
        struct Row {
            const char* name;
            int answer;
            int result;
            bool edited;
        };
        const Row rows[] = {
            {"skip, edited copy", int(CVRMessageBox::MBSkip), 0, true},
            {"skip, untouched copy", int(CVRMessageBox::MBSkip), 0, false},
            {"cancel, edited copy", int(CVRMessageBox::MBCancel), 76, true},
        };
        for (const Row& row : rows) {
            // Bob's working folder, named in the session's setup lines. Declared first, it
            // outlives the session that uses it.
            tmoxtest::TempDir bobs;
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 two\\n",
                       "checkout bob Main Main/a.txt exclusive " + bobs.path()});
            QVERIFY(s.ok);
            const std::string mine = row.edited ? "my work\n" : "one\n";
            // An edited copy has other content and is writable; an untouched one has the server's
            // content and is read-only. The checks at the end compare both content and mode, so a
            // run that overwrites the file or changes its mode is noticed in either case.
            s.work.write("a.txt", mine);
            ::chmod(s.work.file("a.txt").c_str(), row.edited ? 0644 : 0444);
            // One answer for the one question expected; the count is checked below.
            tmoxqtest::PromptScript script({row.answer});
            std::unique_ptr<CMOXFileList> items(
                Items(s, {tmoxqtest::FileItem("a.txt", 0), tmoxqtest::FileItem("b.txt", 0)}));
            std::vector<uint8_t> statuses;
            const int result = int(Process(s, items.get(), 0xFFFFFFFFu, &statuses));
            QVERIFY2(result == row.result, (std::string(row.name) + " " + std::to_string(result) + " " +
                                            (script.asked.empty() ? "" : script.asked[0]))
                                               .c_str());
            QVERIFY2(script.asked.size() == 1, row.name);
            // The message has to begin with this text and name the local path, not the path in the
            // repository.
            QVERIFY2(script.asked[0].find("Unable to check out the following file: \n" + s.work.file("a.txt")) == 0,
                     script.asked[0].c_str());
            if (row.result != 76) {
                QVERIFY2(Mode(s.work.file("b.txt")) & 0200, row.name);
                // The run as a whole returned 0 although a.txt was refused. A caller that wants to
                // know which files were skipped has to read the statuses, here 54 for a.txt and 0
                // for b.txt.
                QVERIFY2((statuses == std::vector<uint8_t>{54, 0}), row.name);
            }
            QVERIFY2((script.buttons[0] == std::vector<CVRMessageBox::ButtonId>{CVRMessageBox::MBSkip,
                                                                                 CVRMessageBox::MBSkipAll,
                                                                                 CVRMessageBox::MBCancel}),
                     row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == mine, row.name);
            QVERIFY2(Mode(s.work.file("a.txt")) == (row.edited ? 0644 : 0444), row.name);
        }
    }

    // Into a changelist: a file ann already has checked out (her name in
    // other letters) sends nothing but joins too; one event per file, all in
    // one call.
    void intoAChangelist() {
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 two\\n",
                   "file Main/c.txt text 1 1000 three\\n", "file Main/d.txt text 1 1000 four\\n"});
        QVERIFY(s.ok);
        uint32_t id = 0xFFFFFFFFu;
        QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "work", id, "Main")), 0);
        // The user names this computer "build-7": the events carry that name.
        s.doc.GetUserOptions().SetOverrideHostname("build-7");
        s.doc.ApplyUserOptions();
        CMOXFileListObj* mineAlready = tmoxqtest::FileItem("a.txt", 0);
        // Marks a.txt as checked out already. The name is in capitals while the session's user is
        // ann, so the run has to recognise her regardless of case; otherwise a.txt would be
        // requested or refused.
        mineAlready->m_flags |= CMOXFileListObj::kFlagCheckedOut;
        mineAlready->m_checkedOutBy = "ANN";
        std::unique_ptr<CMOXFileList> items(
            Items(s, {mineAlready, tmoxqtest::FileItem("b.txt", 0), tmoxqtest::FileItem("c.txt", 0)}));
        std::vector<uint8_t> statuses;
        QCOMPARE(int(Process(s, items.get(), id, &statuses)), 0);
        // Three files but two requests, for b.txt and c.txt. a.txt still gets a status of 0, so
        // the statuses stay in step with the list.
        QCOMPARE(int(s.record.Count(CMOXRequestCheckoutFile::kType)), 2);
        QCOMPARE(statuses, (std::vector<uint8_t>{0, 0, 0}));
        // The three events travel in a single request.
        QCOMPARE(int(s.record.Count(CMOXRequestAddEditEventInChangelist::kType)), 1);
        CMOXChangelistList* list = nullptr;
        QCOMPARE(int(s.doc.Comms()->GetSingleChangelist(list, "Main", true, id, 1)), 0);
        QVERIFY(list && list->FetchChangelistAt(1));
        QCOMPARE(int(list->FetchChangelistAt(1)->GetEventCount()), 3);
        // Events are counted from 1. The name is checked on all three, so the event of a.txt,
        // which sent no check-out request, has to carry it too.
        for (uint32_t i = 1; i <= 3; ++i) {
            const CMOXChangelistEvent* event = list->FetchChangelistAt(1)->GetEventAt(i);
            QVERIFY(event);
            QCOMPARE(std::string(event->m_computer.GetSafeStringPtr()), std::string("build-7"));
        }
        delete list;
        // A changelist the server lacks: the files stay checked out, the
        // failure named.
        tmoxqtest::PromptScript script;
        // A file not used so far, because a.txt, b.txt and c.txt are already checked out by now.
        std::unique_ptr<CMOXFileList> more(Items(s, {tmoxqtest::FileItem("d.txt", 0)}));
        // The id is far from the one just created, so the server has no such changelist and the
        // failure comes from the step that adds the events.
        QVERIFY(Process(s, more.get(), id + 100, nullptr) != 0);
        QVERIFY(tmoxtest::Text(s.errorText).find("Error adding to changelist: ") == 0);
    }
};

// Tests of the form alone, with no server behind it. What it shows comes from the cached mainline
// options and the user's dialog defaults, and savedLayout even builds it without a document.
class CVRCheckoutFilesDlgTest : public QObject {
    Q_OBJECT

private slots:
    void optionStates() {
        // The inputs come first, the user's defaults and the mainline's options; the states and
        // texts expected on the form follow from changelistChecked on.
        struct Row {
            const char* name;
            bool useDefault;  // ChangelistDefault_Use
            int16_t mainlineUse;
            bool multiUser;
            bool exclusiveDefault;
            // Stored numbers that choose an entry in the two combo boxes. For replace, 0 is
            // Prompt, 1 Replace and 2 Skip; for timestamp, 0 is Current, 1 Modified and 2 Check
            // In. The value 5 in the fourth row is outside both ranges and falls back to the first
            // meaning, Prompt and Current.
            int32_t replace, timestamp;
            bool changelistChecked, changelistEnabled, exclusive, exclusiveEnabled;
            const char* overwrite;
            const char* time;
        };
        // The rows set the user's default against the mainline. Required ticks the changelist box
        // although the default is off; refused disables the group unless the default is on. With
        // one user per file, the exclusive box is ticked and locked even though its default is
        // off.
        const Row rows[] = {
            {"plain", false, 0, true, false, 1, 2, false, true, false, true, "Replace", "Check In"},
            {"changelists required", false, 1, true, true, 0, 1, true, true, true, true, "Prompt",
             "Modified"},
            {"changelists refused", false, 2, true, false, 2, 0, false, false, false, true, "Skip",
             "Current"},
            {"the user's default wins over a refusal", true, 2, true, false, 5, 5, true, true, false, true,
             "Prompt", "Current"},
            {"one user per file", false, 0, false, false, 0, 0, false, true, true, false, "Prompt",
             "Current"},
        };
        for (const Row& row : rows) {
            CMOXClientDoc doc;
            CacheMainline(doc, row.mainlineUse, row.multiUser);
            // This is a copy: the changes below reach the document only through SetDialogDefaults,
            // which has to happen before the form reads them.
            CMOXDialogDefaults defaults = doc.GetUserOptions().GetDialogDefaults();
            defaults.SetValue(CMOXDialogDefaults::kChangelistUse, row.useDefault);
            defaults.SetValue(CMOXDialogDefaults::kChangelistViewPending, 1);
            defaults.SetValue(CMOXDialogDefaults::kChangelistRememberLast, 1);
            defaults.SetValue(CMOXDialogDefaults::kCheckOutExclusive, row.exclusiveDefault);
            defaults.SetValue(CMOXDialogDefaults::kCheckOutRecursive, 1);
            defaults.SetValue(CMOXDialogDefaults::kCheckOutReplaceWritable, row.replace);
            defaults.SetValue(CMOXDialogDefaults::kCheckOutFileTimestamp, row.timestamp);
            doc.GetUserOptions().SetDialogDefaults(defaults);
            CVRCheckoutFilesDlg form(nullptr, &doc);
            form.InitializeCtrls("Main");
            QCOMPARE(form.windowTitle(), QString("Check Out Files"));
            QVERIFY2(form.m_checkCheckInChangelist->isChecked() == row.changelistChecked, row.name);
            // The default for showing pending changelists is on in all rows, yet the box is ticked
            // only where the changelist box is, so it depends on that one.
            QVERIFY2(form.m_checkShowPendingChangelistsAfter->isChecked() == row.changelistChecked, row.name);
            QVERIFY2(form.m_frameChangelist->GetContentsBox()->isEnabled() == row.changelistEnabled,
                     row.name);
            QVERIFY2(form.m_checkExclusiveCheckout->isChecked() == row.exclusive, row.name);
            QVERIFY2(form.m_checkExclusiveCheckout->isEnabled() == row.exclusiveEnabled, row.name);
            QVERIFY2(form.WasDoneRecursively(), row.name);
            QVERIFY2(form.RemembersLastChangelist(), row.name);
            QCOMPARE(form.m_comboWritableFiles->currentText(), QString(row.overwrite));
            QCOMPARE(form.m_comboFileTimestamp->currentText(), QString(row.time));
            // With no server to list pending changelists, only the entry for a new one is there.
            // Its data is 0xFFFFFFFF, the same value the check-out runs pass when they have no
            // changelist id.
            QCOMPARE(form.m_comboChangelistName->count(), 1);
            QCOMPARE(form.m_comboChangelistName->itemText(0), QString("<New changelist>"));
            QCOMPARE(form.m_comboChangelistName->itemData(0).toUInt(), 0xFFFFFFFFu);
        }
    }

    // Hidden after its first show, the form leaves the chosen changelist,
    // or the current row's, as the document's remembered one.
    void remembersTheChangelistOnHide() {
        CMOXClientDoc doc;
        CacheMainline(doc, 0, true);
        // With 0xFFFFFFFF nothing was chosen explicitly and the current row's 31 is remembered;
        // with 42 the explicit choice wins over the row.
        for (uint32_t chosen : {0xFFFFFFFFu, 42u}) {
            // Starts from a value that neither case expects, so a form that writes nothing on
            // hiding fails the test.
            doc.GetSettings().rememberLastChangelistID = 7;
            CVRCheckoutFilesDlg form(nullptr, &doc);
            form.InitializeCtrls("Main");
            form.m_comboChangelistName->addItem("Pending", QVariant(uint(31)));
            // Row 0 is the entry for a new changelist, so the row just added is row 1.
            form.m_comboChangelistName->setCurrentIndex(1);
            form.m_changelist->m_chosenId = chosen;
            form.show();
            form.hide();
            QCOMPARE(doc.GetSettings().rememberLastChangelistID, chosen == 42u ? 42u : 31u);
        }
    }

    void savedLayout() {
        CVRCheckoutFilesDlg form(nullptr, nullptr);
        form.InitializeCtrls("Main");
        // Both groups start closed, so finding one open later proves that the restored layout
        // opened it.
        form.m_frameChangelist->SetExpanded(false);
        form.m_frameAdvanced->SetExpanded(false);
        CMOXDialogConfiguration_Parts layout(&form);
        // The third field belongs to the changelist group and the fourth to the advanced one. With
        // a leading 1 the restore succeeds but the group stays closed in spite of its 1; with a
        // leading 0 the fields apply, so the changelist group opens and the advanced one stays
        // closed.
        QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQString("1|600,420|1|1|")));
        // isHidden is used because the form is never shown: isVisible would be false for an open
        // group as well.
        QVERIFY(form.m_frameChangelist->GetContentsBox()->isHidden());
        QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQString("0|600,420|1|0|")));
        QVERIFY(!form.m_frameChangelist->GetContentsBox()->isHidden());
        QVERIFY(form.m_frameAdvanced->GetContentsBox()->isHidden());
        QCOMPARE(form.width(), 600);
        // Saving writes the two group states in the order in which they are read, so a saved
        // layout can be restored.
        QVERIFY(QString(layout.BuildCurrentConfiguration().GetSafeStringPtr()).endsWith("|1|0|"));
    }
};

// Both classes carry Q_OBJECT and are defined in a source file, so the .moc include below has to
// stay after them: it supplies the meta-objects through which Qt Test finds the slots.
TMOX_QTEST_CLASS(CVRCheckoutFilesDlgTest)
TMOX_QTEST_CLASS(CVRProcessCheckoutTest)
#include "CVRCheckoutFilesDlg_test.moc"
