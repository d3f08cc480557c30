// Removing files and repositories through the devserver: the per-item
// refusals (a checked-out file, 70; a repository with contents, 69) with
// Skip, Skip All, Cancel and the one-item OK, the status recorded for every
// item (a skipped one keeps its refusal, also after Skip All silenced the
// reports), and the working files, edited or not, writable or not, left
// as they were.
#include "gui/operations/CVRRemoveFilesReposDlg.h"
#include "gui/operations/CMOXRemoveFilesReposDlg.h"
#include "gui/run/MOXDesktopRemove.h"

#include <sys/stat.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <string>
#include <vector>

#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/operations/MOXConfirmDestroyRepositoryDlg.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "comms/CMOXComms.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"
#include "protocol/CMOXRequestShareFile.h"
#include "protocol/CMOXRequestZQCoreItems.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/MOXOpeners.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXOptions.h"
#include <QComboBox>
#include "support/qt/QtTestMain.h"

namespace {

// Returns a new object that the caller has to own: itemTexts wraps it in a unique_ptr, the other
// tests add it to a list. For a repository the first argument is its full path and the flag marks
// it; for a file it is the repository that holds the file.
CMOXFileListObj* Item(const char* repository, const char* name, bool isRepository) {
    auto* item = new CMOXFileListObj();
    item->m_repositoryPath = CZQString(repository);
    item->m_name = CZQString(name);
    if (isRepository) item->m_flags |= CMOXFileListObj::kFlagRepository;
    return item;
}

// The remove dialog over items of the caller's.
struct RemoveDialog : CVRRemoveFilesReposDlg {
    // The items are set before InitializeCtrls, so they are already there when the controls are
    // built. Only the pointer is stored, and the tests pass lists from their own stack, so the
    // list has to be declared before the dialog to outlive it.
    RemoveDialog(CMOXClientDoc* doc, CMOXFileList* items)
        : CVRRemoveFilesReposDlg(doc, nullptr, "Main", "Main", kRemoveFiles, true, false, false) {
        m_items = items;
        InitializeCtrls();
    }
};

// A pending changelist of ann's in Main linked to defect 1 through the
// connection "Main Tracker"; its id, or 0xFFFFFFFF.
uint32_t AttachedChangelist(CMOXClientDoc& doc) {
    uint32_t id = 0xFFFFFFFFu;
    // Every failure ends in the same value that stands for "no changelist", so a caller needs just
    // one comparison to know that the setup did not work.
    if (doc.Comms()->NewChangelist("Main", "linked", id, "Main") != 0) return 0xFFFFFFFFu;
    CMOXAttachActionList attach;
    auto* action = new CMOXAttachAction(id, 101, CZQString("Main"));
    action->m_trackerDatabase.SetConnectionName("Main Tracker");
    attach.AddAttachActionToList(action);
    uint8_t attachStatus = 0;
    CZQString attachError;
    if (doc.Comms()->AttachToBrindel(attach, CMOXFixDefectActionList(), attachStatus, attachError, 0) != 0)
        return 0xFFFFFFFFu;
    return id;
}

// The issue-tracker integration on or off, as the server's options say it.
void SetIntegration(CMOXClientDoc& doc, bool on) {
    doc.ClientCache()->GetMainlineOptions("Main", true, nullptr);
    doc.ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = on;
}

// Keeps only the permission bits, so a regular file of mode 0100644 gives 0644. A file that cannot
// be read by stat gives 0, which equals none of the expected modes, so a deleted working file
// fails the comparison.
mode_t Mode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// A document whose communications object is missing.
class NoCommsDoc : public CMOXClientDoc {
public:
    CMOXComms* Comms() override { return nullptr; }
};

}  // namespace

// Each test makes its own document, and its own server where it needs one, because removals change
// what the server holds. Statuses are compared as plain numbers, with 0 for success.
class CVRRemoveFilesReposDlgTest : public QObject {
    Q_OBJECT

private slots:
    // The texts of a repository come from its path alone, split at the last slash: "Main/a/b"
    // gives "Main/a" and "b". A path without a slash is the mainline, shown as "Main" and "/". A
    // file keeps its repository and its name.
    void itemTexts() {
        const struct {
            const char* path;
            bool isRepository;
            const char* repository;
            const char* name;
        } rows[] = {
            {"Main", true, "Main", "/"},
            {"Main/sub", true, "Main", "sub"},
            {"Main/a/b", true, "Main/a", "b"},
            {"Main/a", false, "Main/a", "f.txt"},
        };
        for (const auto& row : rows) {
            // All rows pass "f.txt" as the name, so a repository row would show it if the text
            // were taken from the name and not from the path.
            std::unique_ptr<CMOXFileListObj> item(Item(row.path, "f.txt", row.isRepository));
            CZQString repository, name;
            MOXRemoveItemTexts(*item, repository, name);
            QCOMPARE(QString(repository.GetSafeStringPtr()), QString(row.repository));
            QCOMPARE(QString(name.GetSafeStringPtr()), QString(row.name));
        }
    }

    // A document whose connection is gone: nothing is sent, the run and
    // the single remove end with 255, with and without a changelist.
    void aDocumentWithoutAConnectionSendsNothing() {
        NoCommsDoc doc;
        CMOXFileList items;
        items.AddMOXFileListObjToList(Item("Main", "a.txt", false), false, false);
        CMOXRemoveEventOptions options;
        // 0xFFFFFFFF stands for no changelist, and 7 is merely some id. Both ways of removing have
        // to stop at the missing connection.
        for (const uint32_t changelist : {0xFFFFFFFFu, 7u}) {
            CMOXResult outcome;
            QCOMPARE(int(MOXDesktopRemove(nullptr, &doc, "Main", &items, options, changelist, nullptr, nullptr, false,
                                          nullptr, &outcome)),
                     255);
            // The status is reported twice, as the return value and in the optional outcome
            // object, and the two have to agree.
            QCOMPARE(int(outcome.status), 255);
        }
        CMOXChangelistRemoveEvent event;
        // Lists count from 1, so this is the first and only item.
        QCOMPARE(int(MOXDesktopRemoveOne(&doc, items.FetchMOXFileListObjAt(1), event, nullptr).status), 255);
    }

    // The form by remove type, and the destroy caption following the
    // recursive box.
    void formByType() {
        using D = CVRRemoveFilesReposDlg;
        // For files both destroy captions are the same, because recursion means nothing there. The
        // other two types have a longer caption that mentions the contents.
        const struct {
            D::eRemoveType type;
            bool recursive;
            const char* title;
            const char* label;
            const char* destroy;
            const char* destroyRecursive;
            MOXDialogType dialogType;
        } rows[] = {
            {D::kRemoveFiles, true, "Remove Files", "Files:", "Permanently destroy files",
             "Permanently destroy files", kMOXDialogType_RemoveFiles},
            {D::kRemoveRepository, false, "Remove Repository",
             "Repository:", "Permanently destroy repository", "Permanently destroy repository and contents",
             kMOXDialogType_RemoveRepos},
            {D::kRemoveFilesAndRepos, true, "Remove Files and Repositories",
             "Items:", "Permanently destroy files and repositories",
             "Permanently destroy files, repositories, and contents", kMOXDialogType_RemoveFilesAndRepos},
        };
        for (const auto& row : rows) {
            // The dialog is built without a document, so the form has to cope with null. The
            // mainline and branch differ on purpose: the branch field must show "Dev", not "Main".
            D dialog(nullptr, nullptr, "Main", "Dev", row.type, false, row.recursive, true);
            dialog.InitializeCtrls();
            QCOMPARE(dialog.windowTitle(), QString(row.title));
            QCOMPARE(dialog.m_labelFiles->text(), QString(row.label));
            QCOMPARE(dialog.m_editBranch->text(), QString("Dev"));
            QCOMPARE(int(dialog.GetDialogType()), int(row.dialogType));
            // The dialog is never shown, so isVisible would be false for every control.
            // isVisibleTo tells whether the box would appear once the dialog does.
            QCOMPARE(dialog.m_checkRecursive->isVisibleTo(&dialog), row.type != D::kRemoveFiles);
            QVERIFY(!dialog.m_checkDestroy->isEnabled());
            // The destroy box is disabled here, yet its caption has to be right. The third row
            // starts recursive, so it reads "Permanently destroy files, repositories, and
            // contents".
            QCOMPARE(
                dialog.m_checkDestroy->text(),
                QString(row.recursive && row.type != D::kRemoveFiles ? row.destroyRecursive : row.destroy));
            // Flipping the box makes Qt send its change signal, which is what updates the caption.
            dialog.m_checkRecursive->setChecked(!dialog.m_checkRecursive->isChecked());
            // The box now has the opposite state, so the choice of caption is reversed too: the
            // third row goes back to "Permanently destroy files and repositories", and the second
            // gains "and contents".
            QCOMPARE(
                dialog.m_checkDestroy->text(),
                QString(row.recursive || row.type == D::kRemoveFiles ? row.destroy : row.destroyRecursive));
        }
    }

    // Destroying a repository of a branch the branch tree cannot find: only
    // a branch found with a template gets the template question, so the
    // plain destroy question asks, as the plain removal question does.
    void destroyQuestionOfABranchNotFound() {
        tmoxqtest::OperationSession s({"file Main/sub/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        // Both rows expect the same answer; what differs is the wording of the question, with
        // "destroy" in one and "remove" in the other.
        const struct {
            bool destroy;
            const char* seen;
            int answer;
        } rows[] = {
            {true, "Are you sure you want to destroy the selected repository?", 0x400000},
            {false, "Are you sure you want to remove the selected repository?", 0x400000},
        };
        for (const auto& row : rows) {
            // The branch "Gone" is not among the session's data, so the lookup in the branch tree
            // finds nothing.
            CVRRemoveFilesReposDlg dialog(&s.doc, nullptr, "Main", "Gone", CVRRemoveFilesReposDlg::kRemoveRepository,
                                          true, false, true);
            dialog.InitializeCtrls();
            QStringList seen;
            // This step is not expected to run. If the template question did open, the step would
            // close it, so the test could not hang, and would leave an entry that makes the
            // comparison below fail.
            tmoxqtest::Driver driver({tmoxqtest::On<MOXConfirmDestroyRepositoryDlg>(
                [&](MOXConfirmDestroyRepositoryDlg& question) {
                    seen << "template question";
                    question.m_pradioDestroy->setChecked(true);
                    question.m_pbuttonOK->click();
                })});
            int answer = 0;
            // Run returns the texts of the message boxes it saw, so the list has to hold exactly
            // the one plain question.
            seen << driver.Run([&] { answer = dialog.Confirm(row.destroy); });
            QCOMPARE(seen, QStringList{row.seen});
            QCOMPARE(answer, row.answer);
        }
    }

    // Removing repositories with "Force recursive remove": every
    // repository's items are fetched before the shared-file question, up
    // to the first fetch that fails; a failed fetch is told after the
    // question and nothing is removed. Main/one holds a share of
    // Main/base/x.txt, Main/gone does not exist.
    void sharedFilesAreLookedForAfterEveryFetch() {
        // In the first row Main/one is fetched and found to hold a shared file, then Main/gone
        // fails: the question comes first, the failure second, and Main/one stays. With Main/gone
        // in front, fetching stops before Main/one is looked at, so there is no shared-file
        // question at all. Only the last row removes anything.
        const struct Row {
            const char* name;
            std::vector<const char*> repositories;
            const char* answer;  // to the shared-file question
            QStringList boxes;   // after the remove question
            int result;
            bool oneRemains;
        } rows[] = {
            {"shared, then a failed fetch", {"Main/one", "Main/gone"}, "&Yes",
             {"shared", "failed"}, QDialog::Accepted, true},
            {"shared, then a failed fetch, No", {"Main/one", "Main/gone"}, "&No", {"shared"}, QDialog::Rejected,
             true},
            {"a failed fetch first", {"Main/gone", "Main/one"}, "", {"failed"}, QDialog::Accepted, true},
            {"shared alone, Yes", {"Main/one"}, "&Yes", {"shared"}, QDialog::Accepted, false},
        };
        for (const Row& row : rows) {
            // A new session for each row, because a successful removal would leave the next row
            // without Main/one.
            tmoxqtest::OperationSession s({"file Main/base/x.txt text 1 1000 x\\n", "repo Main/one"});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            {
                // Main/one is seeded empty, so this share is its only content and the only reason
                // for the shared-file question. If the request failed, the rows that expect the
                // question would fail for the wrong reason, hence the check on its status.
                CMOXRequestShareFile share;
                share.m_sourceRepository = "Main/base";
                share.m_destinationRepository = "Main/one";
                share.m_branch = "Main";
                share.m_files.AddStringToList("x.txt");
                CZQString text;
                QCOMPARE(int(s.doc.Comms()->ExchangeForText(share, false, text)), 0);
            }
            auto* items = new CMOXFileList();
            for (const char* path : row.repositories)
                items->AddMOXFileListObjToList(Item(path, "", true), false, false);
            CMOXRemoveFilesReposDlg dialog(&s.doc, "Main", "Main", nullptr, CVRRemoveFilesReposDlg::kRemoveRepository,
                                           false, true, true);
            dialog.SetFilesToRemove(items, true);
            // The steps are used in order: OK in the dialog, then the remove question, then the
            // shared-file question where the row expects one. The box about a failed fetch has no
            // step and is noticed only through the texts that Run returns.
            std::deque<tmoxqtest::Step> steps{
                tmoxqtest::On<CMOXRemoveFilesReposDlg>([](CMOXRemoveFilesReposDlg& d) { d.m_buttonOK->click(); }),
                tmoxqtest::Answer("&Remove")};
            // An empty answer means the question must not come. A step for it would stay unused,
            // and Done would then be false.
            if (*row.answer) steps.push_back(tmoxqtest::Answer(row.answer));
            tmoxqtest::Driver driver(steps);
            int result = -1;
            const QStringList shown = driver.Run([&] { result = dialog.exec(); });
            QVERIFY2(driver.Done(), row.name);
            QStringList boxes;
            // The first text is the remove question, common to all rows, so counting starts at 1.
            // Any box other than the shared-file question is taken as the failure.
            for (int i = 1; i < shown.size(); ++i)
                boxes << (shown[i] == QString(CMOXRemoveFilesReposDlg::kSharedFilesQuestion) ? "shared"
                                                                                             : "failed");
            QVERIFY2(boxes == row.boxes, qPrintable(QString(row.name) + ": " + shown.join(" / ")));
            QVERIFY2(result == row.result, row.name);
            CMOXFileList* raw = nullptr;
            // Listing the repository tells whether it is still there: status 0 means it was found.
            // The list comes back through a raw pointer that the caller has to delete, which the
            // unique_ptr does.
            const uint8_t listed = s.doc.Comms()->GetFileList(CMOXFileListQuery("Main/one", "Main", false), raw);
            std::unique_ptr<CMOXFileList> remains(raw);
            QVERIFY2((listed == 0) == row.oneRemains, row.name);
        }
    }

    // One file among the items (repositories not counted) retitles the
    // dialog for a file; two files do not.
    void oneFileRetitlesTheDialog() {
        // All rows use the remove type for files, so the wording can depend only on the items. The
        // second row has two items but just one file, and still has to use the singular.
        const struct Row {
            const char* name;
            std::vector<const char*> items;  // "f:NAME" a file of Main, "r:PATH" a repository
            bool oneFile;
        } rows[] = {
            {"one file", {"f:a.txt"}, true},
            {"one file and a repository", {"f:a.txt", "r:Main/r"}, true},
            {"two files", {"f:a.txt", "f:b.txt"}, false},
        };
        for (const Row& row : rows) {
            auto* items = new CMOXFileList();
            // The first letter gives the kind, and entry + 2 skips it together with the colon:
            // "f:a.txt" becomes the file a.txt in Main, "r:Main/r" the repository Main/r.
            for (const char* entry : row.items)
                items->AddMOXFileListObjToList(
                    entry[0] == 'f' ? Item("Main", entry + 2, false) : Item(entry + 2, "", true), false, false);
            CMOXRemoveFilesReposDlg dialog(nullptr, "Main", "Main", nullptr,
                                           CVRRemoveFilesReposDlg::kRemoveFiles, false, true, true);
            dialog.SetFilesToRemove(items, true);
            QStringList seen;
            // The texts are read once the dialog is open, after it has counted its items, and the
            // dialog is then rejected so that no removal starts.
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXRemoveFilesReposDlg>([&](CMOXRemoveFilesReposDlg& d) {
                seen << d.windowTitle() << d.m_labelFiles->text() << d.m_checkDestroy->text();
                d.reject();
            })});
            driver.Run([&] { dialog.exec(); });
            QVERIFY2(driver.Done(), row.name);
            // Title, label and destroy caption have to change together. For two files none of them
            // may show the singular, so each comparison has to be false there.
            QVERIFY2((seen.value(0) == QStringLiteral("Remove File")) == row.oneFile,
                     qPrintable(QString(row.name) + ": " + seen.join(" / ")));
            QVERIFY2((seen.value(1) == QStringLiteral("File:")) == row.oneFile, row.name);
            QVERIFY2((seen.value(2) == QStringLiteral("Permanently destroy file")) == row.oneFile, row.name);
        }
    }

    // A file refused in its own box (checked out by another user): OK on
    // that box, then the run's failure is told once more as the dialog
    // ends, and the dialog closes.
    void aRefusedFileIsToldAsTheDialogEnds() {
        // The exclusive checkout belongs to bob, while the session logs in as someone else, so the
        // server refuses to remove the file.
        tmoxqtest::OperationSession s(
            {"file Main/b.txt text 1 0 b\\n", "checkout bob Main Main/b.txt exclusive /elsewhere"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        auto* items = new CMOXFileList();
        items->AddMOXFileListObjToList(Item("Main", "b.txt", false), false, false);
        CMOXRemoveFilesReposDlg dialog(&s.doc, "Main", "Main", nullptr, CVRRemoveFilesReposDlg::kRemoveFiles,
                                       false, true, true);
        dialog.SetFilesToRemove(items, true);
        // Three steps: OK in the dialog, "&Remove" in the question, "&OK" in the refusal. The
        // closing message has no step of its own.
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXRemoveFilesReposDlg>(
                                      [](CMOXRemoveFilesReposDlg& d) { d.m_buttonOK->click(); }),
                                  tmoxqtest::Answer("&Remove"), tmoxqtest::Answer("&OK")});
        int result = -1;
        const QStringList shown = driver.Run([&] { result = dialog.exec(); });
        QVERIFY2(driver.Done(), qPrintable(shown.join(" / ")));
        // The remove question, the refusal and the closing message. The remove dialog itself is
        // not among the texts, since it is handled by its own step.
        QVERIFY2(shown.size() == 3, qPrintable(shown.join(" / ")));
        QVERIFY2(shown[1].startsWith("The file \"b.txt\" is currently checked out and cannot be removed."),
                 qPrintable(shown[1]));
        QVERIFY2(!shown[2].isEmpty(), qPrintable(shown.join(" / ")));
        // The dialog ends as accepted although its only file was refused, so a caller cannot take
        // Accepted as proof that something was removed.
        QCOMPARE(result, int(QDialog::Accepted));
    }

    // Runs the removal directly, without the dialog, and checks for each row the result, the
    // status kept for each item, the number of boxes, the stop flag afterwards and the working
    // files.
    void refusalsAndTheirAnswers() {
        // Files a to d of Main, b and d checked out by bob; repositories
        // Main/full (one file) and Main/empty.
        struct Row {
            const char* name;
            // A row holds either files or repositories, never both, because a single option tells
            // the run which kind it has.
            std::vector<const char*> items;  // "f:NAME" a file of Main, "r:PATH" a repository
            bool stopOnErrors;
            bool cancelAllowed;
            QStringList answers;
            uint8_t result;
            std::vector<uint32_t> recorded;
            int boxes;
            bool stopAfter;
        };
        // In the first row a goes through, b is refused with 70 and shown, "Skip All" turns
        // reports off, c goes through, and d is refused silently: {0, 70, 0, 70} with one box.
        // "Cancel" changes b's status to 76 and ends the run, so c has no entry. A single item
        // gets only OK, and its refusal becomes the result of the run; where items are skipped the
        // result is 0.
        const Row rows[] = {
            {"Skip All at the first refusal",
             {"f:a.txt", "f:b.txt", "f:c.txt", "f:d.txt"},
             true,
             true,
             {"S&kip All"},
             0,
             {0, 70, 0, 70},
             1,
             false},
            {"Skip each",
             {"f:a.txt", "f:b.txt", "f:c.txt", "f:d.txt"},
             true,
             true,
             {"&Skip", "&Skip"},
             0,
             {0, 70, 0, 70},
             2,
             true},
            {"Cancel", {"f:a.txt", "f:b.txt", "f:c.txt"}, true, true, {"&Cancel"}, 76, {0, 76}, 1, true},
            {"one item", {"f:b.txt"}, true, true, {"&OK"}, 70, {70}, 1, true},
            {"reports off from the start",
             {"f:b.txt", "f:c.txt", "f:d.txt"},
             false,
             true,
             {},
             0,
             {70, 0, 70},
             0,
             false},
            {"a repository with contents",
             {"r:Main/full", "r:Main/empty"},
             true,
             false,
             {"S&kip All"},
             0,
             {69, 0},
             1,
             false},
        };
        for (const Row& row : rows) {
            // The server and the working folder are new for each row, since the files removed in
            // one row have to exist again in the next.
            tmoxtest::TempDir work;
            tmoxtest::DevServer server;
            // The workdir line ties ann's Main to the temporary folder, so the run has real
            // working files that it could touch. Both checkouts are bob's, which makes b and d the
            // refused files; Main/full is refused because of x.txt, and Main/empty is not.
            QVERIFY2(server.Start({"--user", "ann:pw",
                                   "--line", "mainline Main MID-1",
                                   "--line", "file Main/a.txt text 1 0 a\\n",
                                   "--line", "file Main/b.txt text 1 0 b\\n",
                                   "--line", "file Main/c.txt text 1 0 c\\n",
                                   "--line", "file Main/d.txt text 1 0 d\\n",
                                   "--line", "file Main/full/x.txt text 1 0 x\\n",
                                   "--line", "repo Main/empty",
                                   "--line", "checkout bob Main Main/b.txt exclusive /elsewhere",
                                   "--line", "checkout bob Main Main/d.txt exclusive /elsewhere",
                                   "--line", "workdir ann Main Main " + work.path()}),
                     server.error().c_str());
            CMOXClientDoc doc;
            QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
            // The working files: a and c edited and writable, b and d as got and read-only.
            struct Local {
                const char* name;
                const char* text;
                mode_t mode;
            } locals[] = {{"a.txt", "a edited\n", 0644},
                          {"b.txt", "b\n", 0444},
                          {"c.txt", "c edited\n", 0644},
                          {"d.txt", "d\n", 0444},
                          {"full/x.txt", "x\n", 0444}};
            // The path returned by write is a temporary that lives until chmod returns, so its
            // c_str is valid for the call. The mode is set after writing, because a file of mode
            // 0444 could not normally be written.
            for (const Local& local : locals) ::chmod(work.write(local.name, local.text).c_str(), local.mode);
            CMOXFileList items;
            // The same notation as in oneFileRetitlesTheDialog: a letter for the kind, a colon,
            // then the name or path.
            for (const char* spec : row.items) {
                const std::string text(spec + 2);
                items.AddMOXFileListObjToList(
                    spec[0] == 'f' ? Item("Main", text.c_str(), false) : Item(text.c_str(), "", true), false,
                    false);
            }
            CMOXRemoveEventOptions options;
            options.SetComment(CZQString("gone  "));
            // The first item decides for the whole run, which works because rows do not mix kinds.
            options.m_isRepository = row.items[0][0] == 'r';
            std::deque<tmoxqtest::Step> steps;
            for (const QString& answer : row.answers) steps.push_back(tmoxqtest::Answer(answer));
            tmoxqtest::Driver driver(steps);
            // The run writes to this flag through the pointer, so each row needs a variable of its
            // own, not the constant table entry.
            bool stop = row.stopOnErrors;
            CAdvDynamicArray recorded(4);
            // A value that no row expects, so a result that was never assigned cannot pass.
            uint8_t result = 0xEE;
            const QStringList boxes = driver.Run([&]() {
                // 0xFFFFFFFF means no changelist, so the items are removed at once and not added
                // to a pending one.
                result = MOXDesktopRemove(nullptr, &doc, "Main", &items, options, 0xFFFFFFFFu, nullptr, &stop,
                                          row.cancelAllowed, &recorded);
            });
            QVERIFY2(driver.Done(), row.name);
            QVERIFY2(result == row.result, qPrintable(QString(row.name) + ": " + QString::number(result)));
            std::vector<uint32_t> statuses;
            // The array counts from 1 up to and including its count, unlike the vector it is
            // copied into.
            for (uint32_t i = 1; i <= recorded.GetCount(); ++i) statuses.push_back(recorded.GetUInt32At(i));
            // Comparing whole vectors checks the length as well, which is how the cancelled row
            // shows that nothing was recorded after the item where it stopped.
            QVERIFY2(statuses == row.recorded, row.name);
            QVERIFY2(boxes.size() == row.boxes, qPrintable(QString(row.name) + ": " + boxes.join(" / ")));
            // Only "Skip All" turns the flag from true to false. "Skip", "Cancel" and OK leave it
            // as it was, so the next refusal would be shown again.
            QVERIFY2(stop == row.stopAfter, row.name);
            // The box wraps its text; its opening is the report's.
            if (!boxes.isEmpty())
                QVERIFY2(boxes[0].startsWith(
                             row.items[0][0] == 'r'
                                 ? "A repository that contains files and/or child repositories"
                                 : "The file \"b.txt\" is currently checked out and cannot be removed."),
                         qPrintable(boxes[0]));
            // All working files are compared in every row, including those the server did remove:
            // a.txt keeps its edit and its write permission after its removal.
            for (const Local& local : locals) {
                QVERIFY2(tmoxtest::TempDir::read(work.file(local.name)) == local.text, local.name);
                QVERIFY2(Mode(work.file(local.name)) == local.mode, local.name);
            }
        }
    }

    // "<New changelist>" offers attaching tracker items only with the
    // integration on and no repository of the items closed to every kind
    // of item; then it names the shortest of the items' repositories. The
    // items' settings are asked once, each repository once.
    void aNewChangelistOffersAttachingByTheRepositoriesSettings() {
        // The last two settings differ only in the middle number, and that is enough to make
        // attaching possible again. With two repositories, a single closed one is enough to
        // prevent the offer, even though the other takes items.
        const struct {
            const char* name;
            bool integration;
            const char* setting;  // an integration seed line, or null
            bool twoRepositories;  // items of Main/A and Main, else of Main/A
            bool offered;
        } rows[] = {
            {"integration off", false, nullptr, true, false},
            {"attaching allowed", true, nullptr, true, true},
            {"the repository takes no item", true, "integration Main/A fixed 2 2 2", false, false},
            {"one of two takes no item", true, "integration Main/A fixed 2 2 2", true, false},
            {"one kind taken", true, "integration Main/A fixed 2 1 2", true, true},
        };
        for (const auto& row : rows) {
            std::vector<std::string> seed = {"file Main/A/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n"};
            if (row.setting) seed.push_back(row.setting);
            tmoxqtest::OperationSession s(seed);
            QVERIFY2(s.ok && s.LogInWithBranches(), row.name);
            // Set before the dialog is built and asked, so that it finds the integration in the
            // state the row needs.
            SetIntegration(s.doc, row.integration);
            CMOXFileList items;
            items.AddMOXFileListObjToList(Item("Main/A", "a.txt", false), false, false);
            // The third item lies in Main/A again, so three items cover only two repositories.
            // This is what shows that a repository is not asked about twice.
            if (row.twoRepositories) {
                items.AddMOXFileListObjToList(Item("Main", "b.txt", false), false, false);
                items.AddMOXFileListObjToList(Item("Main/A", "a2.txt", false), false, false);
            }
            RemoveDialog dialog(&s.doc, &items);
            // The combo is enabled only while this box is checked, so the box comes first; index 0
            // is the "<New changelist>" entry.
            dialog.m_checkCheckInChangelist->setChecked(true);
            dialog.m_comboChangelistName->setCurrentIndex(0);
            CMOXNewChangelistRequest asked;
            bool opened = false;
            MOXOpeners::Install<CMOXNewChangelistOpener>([&](const CMOXNewChangelistRequest& request) {
                asked = request;
                opened = true;
                return CMOXNewChangelistResult();
            });
            const bool settled = dialog.ProcessChangeListSelection();
            MOXOpeners::Install<CMOXNewChangelistOpener>({});
            // The opener was reached, but its empty result does not count as a choice, so the
            // selection reports that it is not settled.
            QVERIFY2(!settled && opened, row.name);
            QVERIFY2(asked.offerAttach == row.offered, row.name);
            // Of "Main/A" and "Main" the shorter is "Main", so two repositories give "Main" and
            // one gives "Main/A". When attaching is not offered the name has to be empty.
            const char* repository = row.offered ? (row.twoRepositories ? "Main" : "Main/A") : "";
            QVERIFY2(ToQString(asked.attachRepository) == repository, row.name);
            // With the integration off the settings do not matter, so no request may be sent. With
            // it on there is exactly one, however many items there are.
            QVERIFY2(int(s.record.Count(CMOXRequestGetRepoVUDurIntegrationSettings::kType)) == (row.integration ? 1 : 0),
                     row.name);
            CMOXRequestGetRepoVUDurIntegrationSettings sent;
            // With the integration off there is no request to read, so the test on the row comes
            // first. The repositories are counted in the request itself: 2 for the three items, 1
            // for the single one.
            if (row.integration && s.record.ReadLast(CMOXRequestGetRepoVUDurIntegrationSettings::kType, sent))
                QVERIFY2(sent.m_repositories.GetCount() == (row.twoRepositories ? 2u : 1u), row.name);
        }
    }

    // An existing changelist with tracker items attached is checked against
    // the settings of every repository of the items: a conflict in the
    // second one shows the conflict and keeps the dialog open with no
    // changelist chosen; the settings are asked once.
    void anAttachedChangelistIsCheckedAgainstEveryRepository() {
        // The changelist's issue is attached through "Main Tracker", while both repositories name
        // "Other Tracker". Main/A has an override setting and Main/B a fixed one, so looking only
        // at the first repository would miss the conflict.
        tmoxqtest::OperationSession s({"file Main/A/a.txt text 1 1000 one\\n", "file Main/B/b.txt text 1 1000 bee\\n",
                                       "integration Main/A override 1 1 1 Other Tracker",
                                       "integration Main/B fixed 1 1 1 Other Tracker"});
        QVERIFY(s.ok && s.LogInWithBranches());
        // Made before the dialog, because the dialog's combo has to list it when the test searches
        // for it.
        const uint32_t changelist = AttachedChangelist(s.doc);
        QVERIFY(changelist != 0xFFFFFFFFu);
        SetIntegration(s.doc, true);
        CMOXFileList items;
        items.AddMOXFileListObjToList(Item("Main/A", "a.txt", false), false, false);
        items.AddMOXFileListObjToList(Item("Main/B", "b.txt", false), false, false);
        RemoveDialog dialog(&s.doc, &items);
        dialog.m_checkCheckInChangelist->setChecked(true);
        // findText gives -1 when the text is missing, and 0 would be the entry for a new
        // changelist, so only a value above 0 is the pending one.
        const int linked = dialog.m_comboChangelistName->findText("linked");
        QVERIFY(linked > 0);
        dialog.m_comboChangelistName->setCurrentIndex(linked);
        // Starts as true, so the check for false passes only if the call really returned it.
        bool settled = true;
        const QStringList shown = tmoxqtest::MessagesDuring([&] { settled = dialog.ProcessChangeListSelection(); });
        QVERIFY(!settled);
        QCOMPARE(shown, QStringList{"You cannot attach the selected files because the Pelcor ALM integration "
                                    "settings conflict with issues that are currently attached to the changelist."});
        // No id may be left behind after the conflict. If the changelist's id stayed here, a later
        // removal would join the very changelist that was just refused.
        QCOMPARE(dialog.m_changelist->m_chosenId, 0xFFFFFFFFu);
        // Both repositories travel in one request, so checking more of them does not cost more
        // calls to the server.
        QCOMPARE(s.record.Count(CMOXRequestGetRepoVUDurIntegrationSettings::kType), size_t(1));
    }

    // The changelist section: unchecked joins none; a pending changelist of
    // the branch chosen in the combo is joined by one remove event, nothing
    // deleted, the local copy (edited or not) left as it was.
    void joiningAChangelist() {
        const struct {
            const char* name;
            bool edited;
        } rows[] = {{"edited copy", true}, {"untouched copy", false}};
        for (const auto& row : rows) {
            tmoxqtest::OperationSession s({"file Main/a.txt text 1 1000 one\\n"});
            QVERIFY(s.ok);
            // "one\n" is exactly the content seeded on the server, so the second row has an
            // unchanged copy, while "my work\n" differs from it.
            const std::string mine = row.edited ? "my work\n" : "one\n";
            s.work.write("a.txt", mine);
            uint32_t id = 0xFFFFFFFFu;
            // The changelist is made on the server before the dialog exists, because the combo
            // shows the branch's pending changelists.
            QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "work", id, "Main")), 0);
            CVRRemoveFilesReposDlg dialog(&s.doc, nullptr, "Main", "Main", CVRRemoveFilesReposDlg::kRemoveFiles,
                                          true, false, false);
            dialog.InitializeCtrls();
            // With the box unchecked the selection is settled at once and no id is chosen, which
            // the removal takes to mean that it should happen directly.
            QVERIFY2(dialog.ProcessChangeListSelection(), row.name);
            QVERIFY2(dialog.m_changelist->m_chosenId == 0xFFFFFFFFu, row.name);
            QVERIFY2(!dialog.m_comboChangelistName->isEnabled(), row.name);
            dialog.m_checkCheckInChangelist->setChecked(true);
            QVERIFY2(dialog.m_comboChangelistName->isEnabled(), row.name);
            // The fixed entry for a new changelist comes first and the pending one follows, so
            // "work" is at index 1.
            QVERIFY2(dialog.m_comboChangelistName->count() == 2, row.name);
            QVERIFY2(dialog.m_comboChangelistName->itemText(0) == "<New changelist>", row.name);
            QVERIFY2(dialog.m_comboChangelistName->itemText(1) == "work", row.name);
            dialog.m_comboChangelistName->setCurrentIndex(1);
            // Choosing an existing changelist opens no further dialog, and the id has to be the
            // one the server gave when the changelist was made.
            QVERIFY2(dialog.ProcessChangeListSelection(), row.name);
            QVERIFY2(dialog.m_changelist->m_chosenId == id, row.name);
            CMOXFileList items;
            items.AddMOXFileListObjToList(tmoxqtest::FileItem("a.txt", 0), false, false);
            CMOXRemoveEventOptions options;
            // The chosen id is passed on where the other tests pass 0xFFFFFFFF. With a real id the
            // run adds an event to the changelist instead of deleting the file.
            QVERIFY2(MOXDesktopRemove(nullptr, &s.doc, "Main", &items, options, dialog.m_changelist->m_chosenId,
                                      nullptr, nullptr, true, nullptr) == 0,
                     row.name);
            // One add request and no delete request: the file stays on the server for now, and the
            // removal is only pending in the changelist.
            QVERIFY2(s.record.Count(CMOXRequestAddEditEventInChangelist::kType) == 1, row.name);
            QVERIFY2(s.record.Count(CMOXRequestDeleteFileOrDirectory::kType) == 0, row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == mine, row.name);
        }
    }
};

// The generated moc code included next refers to the class, so it has to come after the full
// definition. It is included here because the class is declared in a source file and not in a
// header.
TMOX_QTEST_CLASS(CVRRemoveFilesReposDlgTest)
#include "CVRRemoveFilesReposDlg_test.moc"
