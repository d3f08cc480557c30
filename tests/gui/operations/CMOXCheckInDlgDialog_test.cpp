// The check-in dialog: refused without files, its controls from the user's
// dialog defaults, the local-file choices and the make-writable box, the
// comment rules and their codes, the skip-auto-merge confirmation and flag,
// the presets, Differences for a single file through the user's tool, and end
// to end through the devserver the check-in of changed,
// unchanged and missing files, the label, state and code review groups, the
// files given (another user's, another folder's), the statuses of a refused
// check-in (a failed auto-merge answered Skip or Cancel, another refusal
// keeping the dialog open), policies the server will not give, and a
// picture.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTextEdit>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/document/MOXOpeners.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestExternalIssues.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestProperty.h"
#include "protocol/CMOXRequestSession.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXCodeReviewRepoSettings.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXState.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCloakedRepoList.h"
#include "records/CMOXMainlineOptions.h"
#include "support/qt/DesktopRuns.h"
#include "support/MetadataLines.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/ProgressWatch.h"
#include "support/qt/PromptScript.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"
#include "support/qt/SignatureSteps.h"

namespace {

using Session = tmoxqtest::OperationSession;

// The files of Main named, checked out by holder, as a selection's list.
std::unique_ptr<CMOXFileList> Files(const std::vector<std::string>& names, const char* holder = "ann") {
    std::unique_ptr<CMOXFileList> list(new CMOXFileList());
    for (const std::string& name : names) {
        CMOXFileListObj* item = tmoxqtest::FileItem(name, kMOXFileTypeText);
        item->m_checkedOutBy = holder;
        list->AddMOXFileListObjToList(item, false, false);
    }
    return list;
}

// A document that speaks as ann without a server to reach.
void AsAnn(CMOXClientDoc& doc) {
    doc.Comms()->SetConnectionParameters("127.0.0.1", 1, CZQString(), "ann", "pw", "tests", false, false, false);
}

void DeleteList(std::unique_ptr<CMOXFileList>& list) {
    if (list) list->EmptyListAndDeleteContents();
    list.reset();
}

// Runs the dialog: act sets its controls, then OK is pressed once; the texts
// of the boxes it shows. A dialog still open afterwards is rejected.
QStringList RunWithOK(CMOXCheckInDlg& dialog, int& result, const std::function<void(CMOXCheckInDlg&)>& act = {}) {
    tmoxqtest::Driver driver({tmoxqtest::On<CMOXCheckInDlg>([act](CMOXCheckInDlg& d) {
        if (act) act(d);
        d.m_buttonOK->click();
        if (d.isVisible()) d.reject();
    })});
    return driver.Run([&]() { result = dialog.exec(); });
}

// Main's own options as edit leaves them, over the server's options read
// first.
void CacheMainlineOptions(CMOXClientDoc& doc, const std::function<void(CMOXMainlineOptions&)>& edit) {
    doc.ClientCache()->GetServerOptions(nullptr);
    tmoxqtest::CacheMainMainlineOptions(doc, edit);
}

// Main's own options with the minimum for check-in comments.
void CacheCheckinMinimum(CMOXClientDoc& doc, int16_t minimum) {
    CacheMainlineOptions(doc, [minimum](CMOXMainlineOptions& main) { main.m_minCommentLengthForCheckin = minimum; });
}

std::string Text(const CZQString& text) { return text.GetSafeStringPtr(); }

// The versions the label holds, as "repository/name@version".
std::vector<std::string> LabelFiles(CMOXClientDoc& doc, const char* name) {
    CMOXEnhancedLabelList* labels = nullptr;
    bool pending = false;
    doc.Comms()->GetEnhancedLabelList(labels, pending, "Main", "Main", CZQString());
    std::unique_ptr<CMOXEnhancedLabelList> ownedLabels(labels);
    const CMOXEnhancedLabel* label = labels ? labels->FindMOXLabelByName(CZQString(name), false) : nullptr;
    std::vector<std::string> out;
    if (!label) return out;
    CMOXEnhancedLabelFileList* files = nullptr;
    uint32_t position = 0, total = 0;
    doc.Comms()->GetLabelFileList(files, label->GetDBRecordID(), "Main", position, total);
    std::unique_ptr<CMOXEnhancedLabelFileList> owned(files);
    for (uint32_t i = 1; files && i <= files->GetCount(); ++i) {
        const CMOXEnhancedLabelFile* f = files->FetchMOXLabelFileAt(i);
        out.push_back(Text(f->m_repository) + "/" + Text(f->m_fileName) + "@" + std::to_string(f->m_version));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The record id of the workflow state named; 0 when there is none.
uint32_t StateId(CMOXClientDoc& doc, const char* name) {
    const std::shared_ptr<CMOXStateList> states = doc.ClientCache()->GetStateList(nullptr);
    for (uint32_t i = 1; states && i <= states->GetCount(); ++i)
        if (Text(states->FetchStateAt(i)->GetName()) == name) return states->FetchStateAt(i)->GetDBRecordID();
    return 0;
}

// The state of Main's file as its properties give it; 0 without them.
uint32_t FileState(CMOXClientDoc& doc, const char* name) {
    CMOXRequestProperty request;
    request.m_location = "Main";
    request.m_branch = "Main";
    request.m_itemName = name;
    CZQRequestResponse* raw = nullptr;
    doc.Comms()->GetOrSetProperties(request, raw);
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* properties = dynamic_cast<CMOXRequestPropertyResp*>(reply.get());
    return properties && properties->GetFile() ? properties->GetFile()->m_stateID : 0;
}

// The files a code review holds.
uint32_t ReviewFiles(CMOXClientDoc& doc, uint32_t id) {
    CMOXCodeReview* review = nullptr;
    CMOXCodeReviewFileList* files = nullptr;
    doc.Comms()->GetCodeReview("Main", id, review, files);
    std::unique_ptr<CMOXCodeReview> ownedReview(review);
    std::unique_ptr<CMOXCodeReviewFileList> owned(files);
    return files ? files->GetCount() : 0;
}

// Selects the entry of the combo with that text; false when it has none.
bool Choose(QComboBox* combo, const char* text) {
    const int row = combo->findText(text);
    combo->setCurrentIndex(row);
    return row >= 0;
}

}  // namespace

class CMOXCheckInDlgDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Neither files nor a repository: nothing to check in, not shown.
    void refusedWithoutFiles() {
        CMOXClientDoc doc;
        CMOXCheckInDlg dialog(nullptr, &doc, "Main", nullptr, false, "Main");
        int result = -1;
        const QStringList shown = tmoxqtest::MessagesDuring([&]() { result = dialog.exec(); });
        QCOMPARE(result, 0);
        QCOMPARE(shown, QStringList{kMOXCheckInNoFilesText});
    }

    // A repository given without files: the files field names the user's
    // checked-out files there (the repository when there are none),
    // Recursive is offered, and OK checks them in, or, with none checked
    // out, says "There are no files to check in." and closes the dialog
    // unaccepted.
    void repositoryWithoutFiles() {
        struct Row {
            const char* name;
            bool checkedOut;
            const char* files;
            int result;
            QStringList shown;
        };
        const Row rows[] = {
            {"a file checked out", true, "Main/a.txt", 1, {}},
            {"nothing checked out", false, "Main Repository", 0, {kMOXCheckInNoFilesText}},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n"});
            QVERIFY(s.ok);
            if (row.checkedOut) QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            if (row.checkedOut) tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
            const std::unique_ptr<CMOXFileListObj> main = tmoxqtest::RepositoryItem("Main", s.work.path());
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", main.get(), false, "Main");
            tmoxqtest::PromptScript script;
            int result = -1;
            bool recursiveOffered = false;
            const QStringList shown = RunWithOK(dialog, result, [&](CMOXCheckInDlg& d) {
                recursiveOffered = d.m_checkRecursive->isEnabled();
                QCOMPARE(d.m_editFiles->text(), QString(row.files));
                d.m_editComments->setPlainText("work");
            });
            QVERIFY2(recursiveOffered, row.name);
            QVERIFY2(shown == row.shown, qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == row.result, row.name);
            QVERIFY2(script.asked.empty(), row.name);
            if (row.checkedOut) QCOMPARE(tmoxtest::TempDir::read(s.work.file("a.txt")), std::string("edited\n"));
            if (row.checkedOut) QVERIFY(tmoxtest::IsReadOnly(s.work.file("a.txt")));
        }
    }

    // A repository whose file list the server refuses leaves the dialog
    // with nothing to check in, Recursive on or off: OK says so and closes
    // the dialog unaccepted, and no check-in goes to the server (the user's
    // edited check-out stays as it is).
    void aRepositoryWhoseListIsRefusedHasNothingToCheckIn() {
        for (const bool recursive : {false, true}) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "checkout ann Main Main/a.txt shared {work}"}, true,
                      {"--fault", "error-type=" + std::to_string(CMOXRequestGetFileList::kType)});
            QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
            tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
            CMOXDialogDefaults defaults = s.doc.GetUserOptions().GetDialogDefaults();
            defaults.SetValue(CMOXDialogDefaults::kCheckInRecursive, recursive);
            s.doc.GetUserOptions().SetDialogDefaults(defaults);
            const std::unique_ptr<CMOXFileListObj> main = tmoxqtest::RepositoryItem("Main", s.work.path());
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", main.get(), false, "Main");
            tmoxqtest::PromptScript script;
            int result = -1;
            bool listed = true, recursiveOn = !recursive;
            const QStringList shown = RunWithOK(dialog, result, [&](CMOXCheckInDlg& d) {
                listed = d.GetFileList() != nullptr;
                recursiveOn = d.m_checkRecursive->isChecked();
                d.m_editComments->setPlainText("work");
            });
            QVERIFY(!listed);
            QCOMPARE(recursiveOn, recursive);
            QCOMPARE(shown, QStringList{kMOXCheckInNoFilesText});
            QCOMPARE(result, 0);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QCOMPARE(s.record.Count(CMOXRequestAddFile::kType), size_t(0));
            QCOMPARE(tmoxtest::TempDir::read(s.work.file("a.txt")), std::string("edited\n"));
        }
    }

    // A recursive check-in of Main checks in the files its own list holds:
    // the user's cloaked sub-repository is left out, its changed file still
    // checked out and as the user left it.
    void aRecursiveCheckInLeavesCloakedRepositoriesOut() {
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/sub/c.txt text 1 1000 cee\\n",
                   "checkout ann Main Main/a.txt shared {work}",
                   "checkout ann Main Main/sub/c.txt shared {work}/sub"},
                  true);
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        ::mkdir(s.work.file("sub").c_str(), 0755);
        tmoxqtest::EditFile(s.work, "a.txt", "edited a\n");
        tmoxqtest::EditFile(s.work, "sub/c.txt", "edited c\n");
        s.doc.GetCloakedRepoList().ForceAddRepo(CZQString("Main"), CZQString("Main/sub"), CZQString("ann"));
        const std::unique_ptr<CMOXFileListObj> main = tmoxqtest::RepositoryItem("Main", s.work.path());
        CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", main.get(), false, "Main");
        tmoxqtest::PromptScript script;
        int result = -1;
        const QStringList shown = RunWithOK(dialog, result, [](CMOXCheckInDlg& d) {
            d.m_checkRecursive->setChecked(true);
            d.m_editComments->setPlainText("work");
        });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(result, 1);
        std::string by, version;
        s.ServerState("a.txt", by, version);
        QCOMPARE(by + "@" + version, std::string("@2"));
        s.ServerState("c.txt", by, version, "Main/sub");
        QCOMPARE(by + "@" + version, std::string("ann@1"));
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("sub/c.txt")), std::string("edited c\n"));
    }

    // Files of several repositories, each checked in its own: Main/sub's
    // c.txt goes in there, and Main's own c.txt, not selected, stays
    // checked out as the user left it.
    void filesOfSeveralRepositoriesGoToTheirOwn() {
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/c.txt text 1 1000 main c\\n",
                   "file Main/sub/c.txt text 1 1000 cee\\n", "checkout ann Main Main/a.txt shared {work}",
                   "checkout ann Main Main/c.txt shared {work}",
                   "checkout ann Main Main/sub/c.txt shared {work}/sub"},
                  true);
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        ::mkdir(s.work.file("sub").c_str(), 0755);
        tmoxqtest::EditFile(s.work, "a.txt", "edited a\n");
        tmoxqtest::EditFile(s.work, "c.txt", "edited main c\n");
        tmoxqtest::EditFile(s.work, "sub/c.txt", "edited c\n");
        std::unique_ptr<CMOXFileList> list = Files({"a.txt", "c.txt"});
        CMOXFileListObj* sub = list->FetchMOXFileListObjAt(2);
        sub->m_repositoryPath = "Main/sub";
        list->FetchMOXFileListObjAt(1)->m_checkoutLocation = CZQString::fromUTF8(s.work.path().c_str());
        sub->m_checkoutLocation = CZQString::fromUTF8(s.work.file("sub").c_str());
        CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, true, "Main");
        dialog.SetFilesToCheckin(list.get());
        DeleteList(list);
        tmoxqtest::PromptScript script;
        int result = -1;
        const QStringList shown =
            RunWithOK(dialog, result, [](CMOXCheckInDlg& d) { d.m_editComments->setPlainText("work"); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(result, 1);
        std::string by, version;
        s.ServerState("a.txt", by, version);
        QCOMPARE(by + "@" + version, std::string("@2"));
        s.ServerState("c.txt", by, version, "Main/sub");
        QCOMPARE(by + "@" + version, std::string("@2"));
        s.ServerState("c.txt", by, version);
        QCOMPARE(by + "@" + version, std::string("ann@1"));
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("c.txt")), std::string("edited main c\n"));
    }

    // The controls from the user's dialog defaults; the local-files choice
    // by its text, the first item for a text it does not hold; Apply
    // comments to all disabled for a single file.
    void controlsFromDefaults() {
        struct Row {
            const char* name;
            bool applyToAll, makeWritable, allowNull;
            const char* handleLocal;
            int files;
            int localItem;
            bool applyEnabled;
        };
        const Row rows[] = {
            {"all off", false, false, false, "", 2, 0, true},
            {"all on, leave as is", true, true, true, "Leave local copy as is", 2, 2, true},
            {"remove local copy, one file", true, false, false, "Remove local copy", 1, 3, false},
            {"unknown text", false, false, false, "Shred it", 2, 0, true},
        };
        for (const Row& row : rows) {
            CMOXClientDoc doc;
            CMOXDialogDefaults defaults = doc.GetUserOptions().GetDialogDefaults();
            defaults.SetValue(CMOXDialogDefaults::kCheckInApplyToAll, row.applyToAll);
            defaults.SetValue(CMOXDialogDefaults::kCheckInMakeWritable, row.makeWritable);
            defaults.SetValue(CMOXDialogDefaults::kCheckInAllowNull, row.allowNull);
            defaults.SetCheckInHandleLocal(CZQString(row.handleLocal));
            doc.GetUserOptions().SetDialogDefaults(defaults);
            AsAnn(doc);
            CMOXCheckInDlg dialog(nullptr, &doc, "Main", nullptr, false, "Main");
            std::unique_ptr<CMOXFileList> list = Files(row.files == 1 ? std::vector<std::string>{"a.txt"}
                                                                      : std::vector<std::string>{"a.txt", "b.txt"});
            dialog.SetFilesToCheckin(list.get());
            DeleteList(list);
            QVERIFY2(dialog.m_checkApplyCommentsToAll->isChecked() == row.applyToAll, row.name);
            QVERIFY2(dialog.m_checkApplyCommentsToAll->isEnabled() == row.applyEnabled, row.name);
            QVERIFY2(dialog.m_checkAllowNULLCheckIn->isChecked() == row.allowNull, row.name);
            QVERIFY2(dialog.m_comboHandleLocalFiles->currentIndex() == row.localItem, row.name);
            // Remove local copy hides and clears the make-writable box.
            QVERIFY2(dialog.m_checkMakeWritable->isChecked() == (row.makeWritable && row.localItem != 3), row.name);
            QVERIFY2(dialog.m_stackMakeWritable->currentIndex() == (row.localItem == 3 ? 0 : 1), row.name);
            QVERIFY2(!dialog.m_checkRecursive->isEnabled(), row.name);
            QCOMPARE(dialog.windowTitle(), QString("Check In Files"));
            QCOMPARE(dialog.m_editBranch->text(), QString("Main"));
            QCOMPARE(dialog.m_comboHandleLocalFiles->count(), 4);
        }
    }

    // Keep checked out forces the box on and disables it; leaving that
    // choice clears the box again only when it was forced.
    void makeWritableFollowsTheLocalFileChoice() {
        struct Row {
            const char* name;
            bool before;
            std::vector<int> choices;
            bool checked, enabled;
            int page;
        };
        const Row rows[] = {
            {"keep checked out", false, {1}, true, false, 1},
            {"forced, then leave as is", false, {1, 2}, false, true, 1},
            {"already on, keep, then get", true, {1, 0}, true, true, 1},
            {"keep, then remove", false, {1, 3}, false, true, 0},
            {"remove, then get", true, {3, 0}, false, true, 1},
        };
        for (const Row& row : rows) {
            CMOXClientDoc doc;
            CMOXCheckInDlg dialog(nullptr, &doc, "Main", nullptr, false, "Main");
            dialog.m_checkMakeWritable->setChecked(row.before);
            for (int choice : row.choices) dialog.m_comboHandleLocalFiles->setCurrentIndex(choice);
            QVERIFY2(dialog.m_checkMakeWritable->isChecked() == row.checked, row.name);
            QVERIFY2(dialog.m_checkMakeWritable->isEnabled() == row.enabled, row.name);
            QVERIFY2(dialog.m_stackMakeWritable->currentIndex() == row.page, row.name);
        }
    }

    // The mainline asks for 10 characters: checked when the comment applies
    // to all files or only one is listed; refused with the dialog open and
    // nothing sent; otherwise each file's comments are asked as it goes. The
    // skip-auto-merge confirmation answered No keeps it open too.
    void commentRulesAndConfirmation() {
        struct Row {
            const char* name;
            std::vector<std::string> files;
            bool applyToAll;
            const char* comment;
            bool skipAutoMerge;
            int answer;  // to the confirmation
            QStringList shown;
            bool checkedIn;
        };
        const QStringList tooShort{"Comments must be at least 10 characters long."};
        const Row rows[] = {
            {"all files, too short", {"a.txt", "b.txt"}, true, "short", false, 0, tooShort, false},
            {"all files, at the minimum", {"a.txt", "b.txt"}, true, "1234567890", false, 0, {}, true},
            {"per file, not checked", {"a.txt", "b.txt"}, false, "short", false, 0, {}, true},
            {"one file, too short", {"a.txt"}, false, "  short  ", false, 0, tooShort, false},
            {"skip auto-merge, no", {"a.txt"}, true, "1234567890", true, int(CVRMessageBox::MBNo), {}, false},
            {"skip auto-merge, yes", {"a.txt"}, true, "1234567890", true, int(CVRMessageBox::MBYes), {}, true},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 two\\n"});
            QVERIFY(s.ok);
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
            CacheCheckinMinimum(s.doc, 10);
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
            std::unique_ptr<CMOXFileList> list = Files(row.files);
            dialog.SetFilesToCheckin(list.get());
            DeleteList(list);
            tmoxqtest::PromptScript script(row.skipAutoMerge ? std::deque<int>{row.answer} : std::deque<int>{});
            int result = -1;
            // Comments per file: the first file's are asked (the rule is that
            // question's), and applied to the other.
            int perFile = 0;
            tmoxqtest::Driver driver(
                {tmoxqtest::On<CMOXCheckInDlg>([&row](CMOXCheckInDlg& d) {
                     d.m_checkApplyCommentsToAll->setChecked(row.applyToAll);
                     d.m_editComments->setPlainText(row.comment);
                     d.m_checkSkipServerAutoMerge->setChecked(row.skipAutoMerge);
                     d.m_buttonOK->click();
                     if (d.isVisible()) d.reject();
                 }),
                 tmoxqtest::On<CGenericFilesCommentsDlg>([&perFile](CGenericFilesCommentsDlg& d) {
                     ++perFile;
                     d.m_peditComments->setPlainText("1234567890");
                     d.m_pcheckboxOption->setChecked(true);
                     d.accept();
                 })});
            const QStringList shown = driver.Run([&]() { result = dialog.exec(); });
            QVERIFY2(shown == row.shown, qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(perFile == (row.checkedIn && !row.applyToAll && row.files.size() > 1 ? 1 : 0), row.name);
            QVERIFY2(script.asked.size() == (row.skipAutoMerge ? 1u : 0u), row.name);
            if (row.skipAutoMerge) QVERIFY2(script.asked[0] == kMOXCheckInSkipAutoMergeQuestion, row.name);
            QVERIFY2((s.record.Count(CMOXRequestCheckinFile::kType) > 0) == row.checkedIn, row.name);
            // The confirmed choice goes with the check-in.
            CMOXRequestCheckinFile sent;
            if (row.checkedIn)
                QVERIFY2(s.record.ReadLast(CMOXRequestCheckinFile::kType, sent) &&
                             sent.m_event.m_skipServerAutoMerge == row.skipAutoMerge,
                         row.name);
            QVERIFY2(result == (row.checkedIn ? 1 : 0), row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == "edited\n", row.name);
        }
    }

    // Changed, unchanged and missing checked-out files: the changed one is
    // checked in (the user's contents kept, read-only), the unchanged one's
    // check-out undone, the missing one left checked out; the dialog closes.
    // With Keep checked out the changed file stays checked out and writable
    // and the unchanged one is left checked out.
    void changedUnchangedAndMissingFiles() {
        struct Row {
            const char* name;
            int localItem;
            bool writable;
            size_t stillCheckedOut;
        };
        const Row rows[] = {
            {"get after check in", 0, false, 1},
            {"keep checked out", 1, true, 3},
        };
        for (const Row& row : rows) {
            Session s({"file Main/changed.txt text 1 1000 one\\n", "file Main/same.txt text 1 1000 one\\n",
                       "file Main/gone.txt text 1 1000 one\\n"});
            QVERIFY(s.ok);
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            tmoxqtest::EditFile(s.work, "changed.txt", "edited\n");
            ::unlink(s.work.file("gone.txt").c_str());
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
            std::unique_ptr<CMOXFileList> list = Files({"changed.txt", "same.txt", "gone.txt"});
            dialog.SetFilesToCheckin(list.get());
            DeleteList(list);
            // The missing file is asked about and skipped.
            tmoxqtest::PromptScript script({int(CVRMessageBox::MBSkip)});
            int result = -1;
            const QStringList shown = RunWithOK(dialog, result, [&row](CMOXCheckInDlg& d) {
                d.m_editComments->setPlainText("work");
                d.m_comboHandleLocalFiles->setCurrentIndex(row.localItem);
            });
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QCOMPARE(script.asked, std::vector<std::string>{"The following file cannot be checked in: \nMain/gone.txt "
                                                            "\nIt cannot be found in the working directory."});
            QVERIFY2(script.buttons[0] == (std::vector<CVRMessageBox::ButtonId>{CVRMessageBox::MBSkip,
                                                                                 CVRMessageBox::MBSkipAll,
                                                                                 CVRMessageBox::MBCancel}),
                     row.name);
            QVERIFY2(result == 1, row.name);
            QVERIFY2(dialog.GetKeptCheckedOut() == (row.localItem == 1), row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("changed.txt")) == "edited\n", row.name);
            QVERIFY2(tmoxtest::IsReadOnly(s.work.file("changed.txt")) == !row.writable, row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("same.txt")) == "one\n", row.name);
            CMOXFileList* listed = nullptr;
            QCOMPARE(int(s.doc.Comms()->GetCheckedOutFileList("Main", "Main", "ann", false, listed)), 0);
            std::unique_ptr<CMOXFileList> out(listed);
            QVERIFY2(out && out->GetFileCount() == row.stillCheckedOut, row.name);
            if (out) out->EmptyListAndDeleteContents();
        }
    }

    // A file merged locally against the server's latest version whose
    // merge came out as that version, checked in with its conflicts said
    // to be resolved: the server makes no new version, and the file's line
    // records the local bytes and time (its version and ids kept, no
    // merged-against text), so it reads as unchanged: kept checked out, a
    // second check-in sends nothing and asks nothing. The local copy is
    // left as it was, read-only or writable as the choice says.
    void aCheckInWithoutANewVersionRecordsTheLocalFile() {
        struct Row {
            const char* name;
            int localItem;
            bool writable;
        };
        const Row rows[] = {
            {"get after check in", CMOXCheckinForm::kGetAfterCheckIn, false},
            {"keep checked out", CMOXCheckinForm::kKeepCheckedOut, true},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/a.txt text 2 2000 two\\n"});
            QVERIFY(s.ok);
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            // The merged file holds the latest version's bytes; its line
            // still names the version it was checked out at.
            tmoxqtest::EditFile(s.work, "a.txt", "two\n");
            CMOXClientHiddenFile metadata(CZQString::fromUTF8(s.work.path().c_str()));
            uint64_t crc = 0;
            CVRDateTime time;
            CZQString version, against;
            uint32_t first = 0, second = 0;
            QVERIFY(metadata.GetMOXFileInfo("a.txt", crc, &time, &version, &against, &first, &second));
            const CZQString one("1"), two("2");
            CVRDateTime old;
            old.SetDateTimeFromSeconds(1000);
            QVERIFY(metadata.UpdateServerFileInfo("a.txt", tmoxtest::CrcOf("one\n"), old, &one, &two, &first, &second));
            auto checkIn = [&](std::vector<std::string>& asked) {
                CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
                std::unique_ptr<CMOXFileList> list = Files({"a.txt"});
                dialog.SetFilesToCheckin(list.get());
                DeleteList(list);
                tmoxqtest::PromptScript script({int(CVRMessageBox::MBYes)});
                int result = -1;
                const QStringList shown = RunWithOK(dialog, result, [&row](CMOXCheckInDlg& d) {
                    d.m_editComments->setPlainText("merged");
                    d.m_comboHandleLocalFiles->setCurrentIndex(row.localItem);
                });
                asked = script.asked;
                return shown.isEmpty() && result == 1;
            };
            std::vector<std::string> asked;
            QVERIFY2(checkIn(asked), row.name);
            QVERIFY2(asked == std::vector<std::string>{"Have all merge conflicts with \"Main/a.txt\" been resolved?"},
                     row.name);
            QVERIFY2(s.record.Count(CMOXRequestCheckinFile::kType) == 1, row.name);
            std::string by, latest;
            s.ServerState("a.txt", by, latest);
            QVERIFY2(latest == "2", row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == "two\n", row.name);
            QVERIFY2(tmoxtest::IsReadOnly(s.work.file("a.txt")) == !row.writable, row.name);
            const std::string log = tmoxtest::Text(s.doc.GetActivityLog());
            QVERIFY2(log.find("Checked in file " + s.work.file("a.txt") + " (version not updated)\n") != std::string::npos,
                     row.name);
            struct stat st;
            QVERIFY(::stat(s.work.file("a.txt").c_str(), &st) == 0);
            uint32_t firstAfter = 0, secondAfter = 0;
            QVERIFY2(metadata.GetMOXFileInfo("a.txt", crc, &time, &version, &against, &firstAfter, &secondAfter),
                     row.name);
            QVERIFY2(crc == tmoxtest::CrcOf("two\n"), row.name);
            QVERIFY2(time.GetSecondsSince1970GMT() == st.st_mtime, row.name);
            QVERIFY2(Text(version) == "1" && against.IsEmpty(), qPrintable(QString(row.name) + ": " + QString::fromStdString(Text(against))));
            QVERIFY2(firstAfter == first && secondAfter == second, row.name);
            if (row.localItem != CMOXCheckinForm::kKeepCheckedOut) continue;
            // Still checked out, and unchanged: nothing to send, nothing to ask.
            QVERIFY2(s.CheckedOutBy("a.txt") == "ann", row.name);
            QVERIFY2(checkIn(asked), row.name);
            QVERIFY2(asked.empty(), qPrintable(QString(row.name) + ": " + QString::fromStdString(asked[0])));
            QVERIFY2(s.record.Count(CMOXRequestCheckinFile::kType) == 1, row.name);
        }
    }

    // A working folder without a metadata file: a version checked in from
    // it gives it one, with the header of its repository (as a check-out
    // writes it) and, where the local copy is refreshed, the file's line at
    // the new version. The user's edit is what the line records.
    void aCheckInMakesTheMissingMetadataFile() {
        struct Row {
            const char* name;
            int localItem;
            bool line;
        };
        const Row rows[] = {
            {"get after check in", CMOXCheckinForm::kGetAfterCheckIn, true},
            {"keep checked out", CMOXCheckinForm::kKeepCheckedOut, true},
            {"leave the local copy as it is", CMOXCheckinForm::kLeaveAsIs, false},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n"});
            QVERIFY(s.ok);
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            CMOXClientHiddenFile metadata(CZQString::fromUTF8(s.work.path().c_str()));
            CZQString branch, repository, mainlineId;
            uint32_t branchRepoId = 0;
            QVERIFY(metadata.GetMOXBranchAndRepositoryAndIDs(branch, repository, mainlineId, branchRepoId));
            QCOMPARE(::unlink(s.work.file(".MyMOXServerInfo").c_str()), 0);
            tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
            std::unique_ptr<CMOXFileList> list = Files({"a.txt"});
            dialog.SetFilesToCheckin(list.get());
            DeleteList(list);
            tmoxqtest::PromptScript script;
            int result = -1;
            const QStringList shown = RunWithOK(dialog, result, [&row](CMOXCheckInDlg& d) {
                d.m_editComments->setPlainText("work");
                d.m_comboHandleLocalFiles->setCurrentIndex(row.localItem);
            });
            QVERIFY2(shown.isEmpty() && result == 1, qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(script.asked.empty(), row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == "edited\n", row.name);
            QVERIFY2(metadata.DoesHiddenFileExist(), row.name);
            CZQString madeBranch, madeRepository, madeId;
            uint32_t madeBranchRepoId = 0;
            QVERIFY2(metadata.GetMOXBranchAndRepositoryAndIDs(madeBranch, madeRepository, madeId, madeBranchRepoId),
                     row.name);
            QVERIFY2(Text(madeBranch) == Text(branch) && Text(madeRepository) == Text(repository) &&
                         Text(madeId) == Text(mainlineId) && madeBranchRepoId == branchRepoId,
                     qPrintable(QString::fromStdString(std::string(row.name) + ": " + Text(madeBranch) + " " +
                                                   Text(madeRepository) + " " + Text(madeId) + " " +
                                                   std::to_string(madeBranchRepoId))));
            uint64_t crc = 0;
            CZQString version;
            const bool line = metadata.GetMOXFileInfo("a.txt", crc, nullptr, &version);
            QVERIFY2(line == row.line, row.name);
            if (line) QVERIFY2(Text(version) == "2" && crc == tmoxtest::CrcOf("edited\n"), row.name);
        }
    }

    // A check-in into a state that asks for a signature, the signature not
    // given (cancelled, or refused until the server ends the session):
    // nothing is checked in, the run of transactions still ends (one end
    // request) and a blank line closes the run in the activity log. The
    // user's edit survives.
    void aSignatureNotGivenStillEndsTheRun() {
        struct Row {
            const char* name;
            std::vector<const char*> passwords;  // null: Cancel
        };
        const Row rows[] = {
            {"cancelled", {nullptr}},
            {"refused until the session ends", {"bad", "bad", "bad"}},
        };
        for (const Row& row : rows) {
            tmoxqtest::SignatureStates states;
            Session s({"file Main/a.txt text 1 1000 one\\n"});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
            s.doc.AddActivityLogLine("before");
            const size_t ends = s.record.Count(CMOXRequestDoneWithMultipleTransactions::kType);
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
            std::unique_ptr<CMOXFileList> list = Files({"a.txt"});
            dialog.SetFilesToCheckin(list.get());
            DeleteList(list);
            bool chosen = false;
            std::deque<tmoxqtest::Step> steps = {tmoxqtest::On<CMOXCheckInDlg>([&](CMOXCheckInDlg& d) {
                d.m_editComments->setPlainText("work");
                d.m_checkChangeState->setChecked(true);
                chosen = Choose(d.m_comboState, "Approved");
                d.m_buttonOK->click();
                if (d.isVisible()) d.reject();
            })};
            for (const char* password : row.passwords) steps.push_back(tmoxqtest::Sign(password));
            tmoxqtest::Driver driver(steps);
            driver.Run([&]() { dialog.exec(); });
            QVERIFY2(driver.Done() && chosen, row.name);
            QVERIFY2(s.record.Count(CMOXRequestCheckinFile::kType) == 0, row.name);
            QVERIFY2(s.record.Count(CMOXRequestDoneWithMultipleTransactions::kType) == ends + 1, row.name);
            const std::string log = tmoxtest::Text(s.doc.GetActivityLog());
            QVERIFY2(log.size() >= 8 && log.compare(log.size() - 8, 8, "before\n\n") == 0,
                     qPrintable(QString(row.name) + ": " + QString::fromStdString(log)));
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == "edited\n", row.name);
        }
    }

    // Three files kept checked out, the second unchanged: before each file
    // is handled the progress label shows its server path, while its
    // check-in is still to be sent; the bar moves on for every file, the
    // unchanged one left alone included, up to 3.
    void progressBeforeEachFile() {
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n",
                   "file Main/c.txt text 1 1000 sea\\n"});
        QVERIFY(s.ok);
        QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
        tmoxqtest::EditFile(s.work, "a.txt", "edited a\n");
        tmoxqtest::EditFile(s.work, "c.txt", "edited c\n");
        CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
        std::unique_ptr<CMOXFileList> list = Files({"a.txt", "b.txt", "c.txt"});
        dialog.SetFilesToCheckin(list.get());
        DeleteList(list);
        tmoxqtest::PromptScript script;
        tmoxqtest::ProgressWatch seen(
            [&s] { return static_cast<int>(s.record.Count(CMOXRequestCheckinFile::kType)); });
        int result = -1;
        const QStringList shown = RunWithOK(dialog, result, [](CMOXCheckInDlg& d) {
            d.m_editComments->setPlainText("work");
            d.m_checkApplyCommentsToAll->setChecked(true);
            d.m_comboHandleLocalFiles->setCurrentIndex(CMOXCheckinForm::kKeepCheckedOut);
        });
        QVERIFY2(shown.isEmpty() && result == 1, qPrintable(shown.join("|")));
        QVERIFY(script.asked.empty());
        // (path, the check-ins received before it: the files share one
        // bundle, sent after the last)
        const std::pair<const char*, int> before[] = {{"Main/a.txt", 0}, {"Main/b.txt", 0}, {"Main/c.txt", 0}};
        for (const auto& file : before)
            QVERIFY2(seen.CountedAt(file.first) == file.second,
                     qPrintable(QString(file.first) + ": " + QString::number(seen.CountedAt(file.first)) + " " +
                                seen.labels.join("|")));
        QVERIFY2(seen.LargestValue() == 3, qPrintable(QString::number(seen.LargestValue())));
        QCOMPARE(s.record.Count(CMOXRequestCheckinFile::kType), size_t(2));
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("a.txt")), std::string("edited a\n"));
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("b.txt")), std::string("bee\n"));
    }

    // The progress bar's range: every entry of the list, repository entries
    // included, and one more for a repository's recursive check-in (Main
    // and Main/sub, one changed file each: 5); a selection of two files: 2.
    void progressRangeOfTheList() {
        for (const bool recursive : {true, false}) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/sub/c.txt text 1 1000 cee\\n",
                       "checkout ann Main Main/a.txt shared {work}",
                       "checkout ann Main Main/sub/c.txt shared {work}/sub"},
                      true);
            QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
            ::mkdir(s.work.file("sub").c_str(), 0755);
            tmoxqtest::EditFile(s.work, "a.txt", "edited a\n");
            tmoxqtest::EditFile(s.work, "sub/c.txt", "edited c\n");
            const std::unique_ptr<CMOXFileListObj> main = tmoxqtest::RepositoryItem("Main", s.work.path());
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", recursive ? main.get() : nullptr, !recursive, "Main");
            if (!recursive) {
                std::unique_ptr<CMOXFileList> list = Files({"a.txt", "c.txt"});
                list->FetchMOXFileListObjAt(1)->m_checkoutLocation = CZQString::fromUTF8(s.work.path().c_str());
                list->FetchMOXFileListObjAt(2)->m_repositoryPath = "Main/sub";
                list->FetchMOXFileListObjAt(2)->m_checkoutLocation = CZQString::fromUTF8(s.work.file("sub").c_str());
                dialog.SetFilesToCheckin(list.get());
                DeleteList(list);
            }
            tmoxqtest::PromptScript script;
            tmoxqtest::ProgressWatch seen;
            int result = -1;
            uint32_t entries = 0;
            const QStringList shown = RunWithOK(dialog, result, [&](CMOXCheckInDlg& d) {
                if (recursive) d.m_checkRecursive->setChecked(true);
                entries = d.GetFileList() ? d.GetFileList()->GetCount() : 0;
                d.m_editComments->setPlainText("work");
            });
            QVERIFY2(shown.isEmpty() && result == 1, qPrintable(shown.join("|")));
            QCOMPARE(entries, recursive ? 4u : 2u);
            QCOMPARE(seen.maximum, recursive ? 5 : 2);
            QVERIFY(s.CheckedOutBy("a.txt").empty() && s.CheckedOutBy("c.txt", "Main/sub").empty());
        }
    }

    // A refused check-in by status and answer: a failed auto-merge (24)
    // answered Skip or Cancel closes the dialog; another refusal (the engine
    // reports it, the run 18) keeps it open with the file still listed. The
    // user's edit survives every row.
    void refusedCheckIn() {
        struct Row {
            const char* name;
            int refusal;
            int answer;
            int result;
            bool stillOpen;
        };
        const Row rows[] = {
            {"merge failed, skip", 24, int(CVRMessageBox::MBSkip), 1, false},
            {"merge failed, cancel", 24, int(CVRMessageBox::MBCancel), 1, false},
            {"another refusal", 16, int(CVRMessageBox::MBOK), 0, true},
            {"not checked out", 53, int(CVRMessageBox::MBOK), 0, true},
        };
        for (const Row& row : rows) {
            tmoxtest::TempDir work;
            tmoxtest::DevServer refusing;
            QVERIFY(refusing.Start({"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                                    "workdir ann Main Main " + work.path(), "--line",
                                    "file Main/a.txt text 1 1000 one\\n", "--line",
                                    "checkout ann Main Main/a.txt shared " + work.path(), "--fault",
                                    "member-error-type=1577", "--fault",
                                    "error-status=" + std::to_string(row.refusal)}));
            CMOXClientDoc doc;
            QCOMPARE(int(tmoxqtest::PointAtDevServer(doc, refusing)), 0);
            tmoxqtest::EditFile(work, "a.txt", "edited\n");
            ::chmod(work.file("a.txt").c_str(), 0644);
            CMOXCheckInDlg dialog(nullptr, &doc, "Main", nullptr, false, "Main");
            std::unique_ptr<CMOXFileList> list = Files({"a.txt"});
            dialog.SetFilesToCheckin(list.get());
            DeleteList(list);
            tmoxqtest::PromptScript script({row.answer});
            int result = -1;
            bool openAfterOK = false;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXCheckInDlg>([&](CMOXCheckInDlg& d) {
                d.m_editComments->setPlainText("work");
                d.m_buttonOK->click();
                openAfterOK = d.isVisible();
                if (openAfterOK) d.reject();
            })});
            const QStringList shown = driver.Run([&]() { result = dialog.exec(); });
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(script.asked.size() == 1, row.name);
            QVERIFY2(result == row.result, row.name);
            QVERIFY2(openAfterOK == row.stillOpen, row.name);
            QVERIFY2(!dialog.GetFilesRemoved(), row.name);
            QVERIFY2(dialog.GetFileList() && dialog.GetFileList()->GetCount() == 1, row.name);
            QVERIFY2(tmoxtest::TempDir::read(work.file("a.txt")) == "edited\n", row.name);
            QVERIFY2(!tmoxtest::IsReadOnly(work.file("a.txt")), row.name);
        }
    }

    // OK on a file the server takes with a message (90): the message, as
    // the server gave it, in an information box titled "Tavrin MOX", and
    // nothing else; the file is checked in and the dialog closes accepted.
    void aMessageWithTheCheckInIsShownForInformation() {
        ::setenv("TMOX_DEVSERVER_CHECKIN_MESSAGE", "Remember the release notes.", 1);
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        ::unsetenv("TMOX_DEVSERVER_CHECKIN_MESSAGE");
        QVERIFY(s.ok);
        QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
        tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
        CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
        std::unique_ptr<CMOXFileList> list = Files({"a.txt"});
        dialog.SetFilesToCheckin(list.get());
        DeleteList(list);
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        int result = -1;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXCheckInDlg>([](CMOXCheckInDlg& d) {
                                      d.m_editComments->setPlainText("work");
                                      d.m_buttonOK->click();
                                      if (d.isVisible()) d.reject();
                                  }),
                                  tmoxqtest::NoteInformation(icon, title)});
        const QStringList shown = driver.Run([&]() { result = dialog.exec(); });
        QCOMPARE(shown, QStringList{QStringLiteral("Remember the release notes.")});
        QCOMPARE(int(icon), int(QMessageBox::Information));
        QCOMPARE(title, QStringLiteral(" Tavrin MOX"));
        QCOMPARE(result, int(QDialog::Accepted));
        std::string by, version;
        s.ServerState("a.txt", by, version);
        QCOMPARE(by + "@" + version, std::string("@2"));
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("a.txt")), std::string("edited\n"));
    }

    // Two files, the second refused: the dialog stays open and lists only
    // the file still checked out, whether the files were selected or came
    // from a repository given alone; the caller is told files were
    // removed. The refused file's edit survives.
    void aPartialFailureListsOnlyTheFilesStillCheckedOut() {
        for (const bool selection : {true, false}) {
            const char* name = selection ? "selection" : "repository";
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n"}, false,
                      {"--fault", "member-error-type=1577:1"});
            QVERIFY(s.ok);
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            tmoxqtest::EditFile(s.work, "a.txt", "edited a\n");
            tmoxqtest::EditFile(s.work, "b.txt", "edited b\n");
            const std::unique_ptr<CMOXFileListObj> main = tmoxqtest::RepositoryItem("Main", s.work.path());
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", selection ? nullptr : main.get(), false, "Main");
            std::unique_ptr<CMOXFileList> list = Files({"a.txt", "b.txt"});
            if (selection) dialog.SetFilesToCheckin(list.get());
            DeleteList(list);
            tmoxqtest::PromptScript script({int(CVRMessageBox::MBOK)});
            int result = -1;
            bool openAfterOK = false;
            QString filesAfterOK;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXCheckInDlg>([&](CMOXCheckInDlg& d) {
                d.m_editComments->setPlainText("work");
                d.m_buttonOK->click();
                openAfterOK = d.isVisible();
                filesAfterOK = d.m_editFiles->text();
                if (openAfterOK) d.reject();
            })});
            const QStringList shown = driver.Run([&]() { result = dialog.exec(); });
            QVERIFY2(shown.isEmpty(), qPrintable(QString(name) + ": " + shown.join("|")));
            QVERIFY2(script.asked.size() == 1, name);
            QVERIFY2(openAfterOK, name);
            QVERIFY2(result == 0, name);
            QVERIFY2(filesAfterOK == QStringLiteral("Main/b.txt"), qPrintable(QString(name) + ": " + filesAfterOK));
            QVERIFY2(dialog.GetFilesRemoved(), name);
            std::string by, version;
            s.ServerState("a.txt", by, version);
            QVERIFY2(by + "@" + version == "@2", name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("b.txt")) == "edited b\n", name);
        }
    }

    // A partial failure with a file left alone: a.txt goes in, gone.txt is
    // missing locally and skipped at its question, c.txt is refused. The
    // dialog stays open listing gone.txt and c.txt, both still checked out,
    // so the user can try them again.
    void aFileSkippedInAPartialFailureStaysListed() {
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/gone.txt text 1 1000 gee\\n",
                   "file Main/c.txt text 1 1000 cee\\n"},
                  false, {"--fault", "member-error-type=1577:1"});
        QVERIFY(s.ok);
        QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
        tmoxqtest::EditFile(s.work, "a.txt", "edited a\n");
        tmoxqtest::EditFile(s.work, "c.txt", "edited c\n");
        ::unlink(s.work.file("gone.txt").c_str());
        CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
        std::unique_ptr<CMOXFileList> list = Files({"a.txt", "gone.txt", "c.txt"});
        dialog.SetFilesToCheckin(list.get());
        DeleteList(list);
        tmoxqtest::PromptScript script({int(CVRMessageBox::MBSkip), int(CVRMessageBox::MBOK)});
        bool openAfterOK = false;
        std::vector<std::string> listed;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXCheckInDlg>([&](CMOXCheckInDlg& d) {
            d.m_editComments->setPlainText("work");
            d.m_buttonOK->click();
            openAfterOK = d.isVisible();
            for (uint32_t i = 1; d.GetFileList() && i <= d.GetFileList()->GetCount(); ++i)
                if (const CMOXFileListObj* item = d.GetFileList()->FetchMOXFileListObjAt(i))
                    if (item->IsFile()) listed.push_back(item->m_name.GetSafeStringPtr());
            if (openAfterOK) d.reject();
        })});
        int result = -1;
        const QStringList shown = driver.Run([&]() { result = dialog.exec(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(script.asked.size(), size_t(2));
        QCOMPARE(script.asked[0], std::string("The following file cannot be checked in: \nMain/gone.txt "
                                              "\nIt cannot be found in the working directory."));
        QVERIFY(openAfterOK);
        QCOMPARE(result, 0);
        QCOMPARE(listed, (std::vector<std::string>{"gone.txt", "c.txt"}));
        QVERIFY(dialog.GetFilesRemoved());
        std::string by, version;
        s.ServerState("a.txt", by, version);
        QCOMPARE(by + "@" + version, std::string("@2"));
        s.ServerState("gone.txt", by, version);
        QCOMPARE(by + "@" + version, std::string("ann@1"));
        s.ServerState("c.txt", by, version);
        QCOMPARE(by + "@" + version, std::string("ann@1"));
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("c.txt")), std::string("edited c\n"));
    }

    // The file went in, then only the working folder's metadata file could
    // not be written: the check-in stands (83), which the dialog says and then
    // closes; the user's edit survives and the check-out is over. (With the
    // returned copy unplaceable too, see CMOXCheckInDlgPlaceFaultTest.)
    void aCheckInWhoseMetadataFileCannotBeWrittenStands() {
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
        tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
        const rlim_t limit =
            static_cast<rlim_t>(tmoxtest::TempDir::read(s.work.file(".MyMOXServerInfo")).size() - 10);
        CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
        std::unique_ptr<CMOXFileList> list = Files({"a.txt"});
        dialog.SetFilesToCheckin(list.get());
        DeleteList(list);
        int result = -1;
        bool openAfterOK = true;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXCheckInDlg>([&](CMOXCheckInDlg& d) {
            d.m_editComments->setPlainText("work");
            {
                // Room for the returned copy, not for the rewritten metadata file.
                tmoxtest::FileSizeLimit small(limit);
                d.m_buttonOK->click();
            }
            openAfterOK = d.isVisible();
            if (openAfterOK) d.reject();
        })});
        const QStringList shown = driver.Run([&]() { result = dialog.exec(); });
        QVERIFY2(shown.size() == 1 && shown[0].contains("metadata file"), qPrintable(shown.join("|")));
        QVERIFY(!openAfterOK);
        QCOMPARE(result, 1);
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("a.txt")), std::string("edited\n"));
        QVERIFY(s.CheckedOutBy("a.txt").empty());
    }

    // The label, workflow state and code review groups on a check-in of an
    // edited file, logged in with every right: an existing label moves to
    // the new version with the replace flag and is added beside the old one
    // without it; a state chosen is the file's afterwards; a code review
    // chosen holds the new version.
    void optionGroupsOnCheckIn() {
        struct Row {
            const char* name;
            std::function<bool(CMOXCheckInDlg&, uint32_t review)> choose;
            std::vector<std::string> labelled;
            const char* state;  // the file's state afterwards, "" as before
            uint32_t reviewed;
        };
        const Row rows[] = {
            {"label moved",
             [](CMOXCheckInDlg& d, uint32_t) {
                 d.m_checkLabel->setChecked(true);
                 d.m_checkReplaceLabel->setChecked(true);
                 return Choose(d.m_comboLabel, "REL");
             },
             {"Main/a.txt@2"}, "", 0},
            {"label added beside",
             [](CMOXCheckInDlg& d, uint32_t) {
                 d.m_checkLabel->setChecked(true);
                 d.m_checkReplaceLabel->setChecked(false);
                 return Choose(d.m_comboLabel, "REL");
             },
             {"Main/a.txt@1", "Main/a.txt@2"}, "", 0},
            {"state set",
             [](CMOXCheckInDlg& d, uint32_t) {
                 d.m_checkChangeState->setChecked(true);
                 return d.m_comboState->isEnabled() && Choose(d.m_comboState, "Done");
             },
             {"Main/a.txt@1"}, "Done", 0},
            {"code review joined",
             [](CMOXCheckInDlg& d, uint32_t review) {
                 d.m_checkAddToCodeReview->setChecked(true);
                 d.m_comboCodeReview->setCurrentIndex(d.m_comboCodeReview->findData(QVariant(uint(review))));
                 return d.m_comboCodeReview->currentIndex() > 0 && d.m_comboCodeReview->isEnabled();
             },
             {"Main/a.txt@1"}, "", 1},
            {"nothing chosen", [](CMOXCheckInDlg&, uint32_t) { return true; }, {"Main/a.txt@1"}, "", 0},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "label REL Main/a.txt 1"});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
            CMOXCodeReview made;
            made.m_name = "Parser";
        made.m_authors.AddUInt32(2);  // ann: the review is one of hers
            uint32_t review = 0;
            QCOMPARE(int(s.doc.Comms()->CreateCodeReview("Main", made, review)), 0);
            const uint32_t before = FileState(s.doc, "a.txt");
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
            std::unique_ptr<CMOXFileList> list = Files({"a.txt"});
            dialog.SetFilesToCheckin(list.get());
            DeleteList(list);
            bool chosen = false;
            int result = -1;
            const QStringList shown = RunWithOK(dialog, result, [&](CMOXCheckInDlg& d) {
                d.m_editComments->setPlainText("work");
                chosen = row.choose(d, review);
            });
            QVERIFY2(chosen, row.name);
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == 1, row.name);
            QVERIFY2(LabelFiles(s.doc, "REL") == row.labelled, row.name);
            const uint32_t state = *row.state ? StateId(s.doc, row.state) : before;
            QVERIFY2(state != 0, row.name);
            QVERIFY2(FileState(s.doc, "a.txt") == state, row.name);
            QVERIFY2(ReviewFiles(s.doc, review) == row.reviewed, row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == "edited\n", row.name);
        }
    }

    // The presets of the changelists pane before exec: the label box and
    // entry by exact name with the replace flag; the state box and entry,
    // cleared by 0 and 0xFFFFFFFF; the code review box and entry likewise;
    // the changelist locked on its id with the attach button hidden.
    void presets() {
        Session s({"file Main/a.txt text 1 1000 one\\n", "label REL Main/a.txt 1"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        CMOXCodeReview made;
        made.m_name = "Parser";
        made.m_authors.AddUInt32(2);  // ann: the review is one of hers
        uint32_t review = 0, changelist = 0;
        QCOMPARE(int(s.doc.Comms()->CreateCodeReview("Main", made, review)), 0);
        QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "pending", changelist, "Main")), 0);
        const uint32_t done = StateId(s.doc, "Done");
        QVERIFY(done != 0);
        struct Row {
            const char* name;
            std::function<void(CMOXCheckInDlg&)> preset;
            std::function<bool(CMOXCheckInDlg&)> holds;
        };
        const Row rows[] = {
            {"label, keep others", [](CMOXCheckInDlg& d) { d.SetLabelControls("REL", 0); },
             [](CMOXCheckInDlg& d) {
                 return d.m_checkLabel->isChecked() && d.m_comboLabel->currentText() == "REL" &&
                        d.m_comboLabel->isEnabled() && !d.m_checkReplaceLabel->isChecked();
             }},
            {"label, replace", [](CMOXCheckInDlg& d) { d.SetLabelControls("REL", 1); },
             [](CMOXCheckInDlg& d) { return d.m_comboLabel->currentText() == "REL" && d.m_checkReplaceLabel->isChecked(); }},
            {"label of another case", [](CMOXCheckInDlg& d) { d.SetLabelControls("rel", 1); },
             [](CMOXCheckInDlg& d) { return d.m_checkLabel->isChecked() && d.m_comboLabel->currentIndex() == -1; }},
            {"state", [done](CMOXCheckInDlg& d) { d.SetStateControls(done); },
             [](CMOXCheckInDlg& d) {
                 return d.m_checkChangeState->isChecked() && d.m_comboState->isEnabled() &&
                        d.m_comboState->currentText() == "Done";
             }},
            {"state none", [done](CMOXCheckInDlg& d) { d.SetStateControls(done); d.SetStateControls(0xFFFFFFFFu); },
             [](CMOXCheckInDlg& d) { return !d.m_checkChangeState->isChecked() && !d.m_comboState->isEnabled(); }},
            {"state zero", [](CMOXCheckInDlg& d) { d.SetStateControls(0); },
             [](CMOXCheckInDlg& d) { return !d.m_checkChangeState->isChecked(); }},
            {"code review", [review](CMOXCheckInDlg& d) { d.SetCodeReviewControls(review); },
             [review](CMOXCheckInDlg& d) {
                 return d.m_checkAddToCodeReview->isChecked() && d.m_comboCodeReview->isEnabled() &&
                        d.m_comboCodeReview->currentData().toUInt() == review;
             }},
            {"code review none", [](CMOXCheckInDlg& d) { d.SetCodeReviewControls(0xFFFFFFFFu); },
             [](CMOXCheckInDlg& d) { return !d.m_checkAddToCodeReview->isChecked() && !d.m_comboCodeReview->isEnabled(); }},
            {"changelist event",
             [changelist](CMOXCheckInDlg& d) {
                 CMOXAttachActionList actions;
                 actions.AddAttachActionToList(new CMOXAttachAction());
                 d.SetEditChangelistEvent(changelist, actions);
             },
             [changelist](CMOXCheckInDlg& d) {
                 return d.m_checkCheckInChangelist->isChecked() && !d.m_checkCheckInChangelist->isEnabled() &&
                        !d.m_comboChangelistName->isEnabled() && !d.m_checkShowPendingChangelistsAfter->isChecked() &&
                        d.m_comboChangelistName->currentData().toUInt() == changelist &&
                        d.m_buttonIntegrateWithZQ->isHidden() && d.m_attach->AttachActions().GetCount() == 1;
             }},
        };
        // The states offered are those the listed file may move to.
        for (const Row& row : rows) {
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
            std::unique_ptr<CMOXFileList> list = Files({"a.txt"});
            dialog.SetFilesToCheckin(list.get());
            DeleteList(list);
            row.preset(dialog);
            QVERIFY2(row.holds(dialog), row.name);
        }
        // Without a mainline the groups take the first file's.
        for (const Row& row : {rows[1], rows[6]}) {
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, CZQString());
            std::unique_ptr<CMOXFileList> list = Files({"a.txt"});
            dialog.SetFilesToCheckin(list.get());
            DeleteList(list);
            row.preset(dialog);
            QVERIFY2(row.holds(dialog), row.name);
        }
    }

    // The comment rules that apply: a single file's check-out of the first
    // marked kind (0x20000) takes those of code 8, of the second (0x40000)
    // code 9, else code 1; the state box adds code 11, the label box code
    // 10. Each rule has its own minimum, so the message names the rule.
    void commentRuleCodes() {
        struct Row {
            const char* name;
            uint32_t flags;
            bool state, label;
            const char* comment;
            const char* shown;  // "" for none: checked in
        };
        const Row rows[] = {
            {"check in", 0, false, false, "12", "Comments must be at least 3 characters long."},
            {"first mark", CMOXFileListObj::kFlagUserCheckoutModified, false, false, "1234",
             "Comments must be at least 5 characters long."},
            {"second mark", CMOXFileListObj::kFlagUserCheckoutFlag40, false, false, "1234",
             "Comments must be at least 7 characters long."},
            {"second mark, long enough", CMOXFileListObj::kFlagUserCheckoutFlag40, false, false, "1234567", ""},
            {"state", 0, true, false, "1234", "Comments must be at least 11 characters long."},
            {"label", 0, false, true, "1234", "Comments must be at least 9 characters long."},
            {"state, long enough", 0, true, false, "12345678901", ""},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n"});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
            CacheMainlineOptions(s.doc, [](CMOXMainlineOptions& main) {
                main.m_minCommentLengthForCheckin = 3;
                main.m_minCommentLengthForPromoteRebase = 5;
                main.m_minCommentLengthForDuplicateChanges = 7;
                main.m_minCommentLengthForLabel = 9;
                main.m_minCommentLengthForStateChange = 11;
            });
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
            std::unique_ptr<CMOXFileList> list = Files({"a.txt"});
            list->FetchMOXFileListObjAt(1)->m_flags |= row.flags;
            dialog.SetFilesToCheckin(list.get());
            DeleteList(list);
            int result = -1;
            const QStringList shown = RunWithOK(dialog, result, [&row](CMOXCheckInDlg& d) {
                d.m_editComments->setPlainText(row.comment);
                d.m_checkChangeState->setChecked(row.state);
                d.m_checkLabel->setChecked(row.label);
            });
            const QStringList expected = *row.shown ? QStringList{row.shown} : QStringList{};
            QVERIFY2(shown == expected, qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2((s.record.Count(CMOXRequestCheckinFile::kType) > 0) == !*row.shown, row.name);
        }
    }

    // The files given: one that another user holds stays only where the
    // mainline takes check-ins without check-outs, checked out to its
    // repository's working directory; a file checked out to another folder
    // than the one it is checked in from asks first, and only Yes checks it
    // in from there. The user's edit is kept in every row.
    void filesToCheckin() {
        struct Row {
            const char* name;
            const char* holder;
            bool withoutCheckout;
            bool elsewhere;  // checked out to another folder
            std::deque<int> answers;
            int result;
            bool checkedIn;
        };
        const Row rows[] = {
            {"own file", "ann", false, false, {}, 1, true},
            {"another user's, not taken", "bob", false, false, {}, 0, false},
            {"another user's, taken without a check-out", "bob", true, false, {}, 1, true},
            {"another folder, yes", "ann", false, true, {int(CVRMessageBox::MBYes)}, 1, true},
            {"another folder, no", "ann", false, true, {int(CVRMessageBox::MBNo)}, 1, false},
            {"another folder, cancel", "ann", false, true, {int(CVRMessageBox::MBCancel)}, 1, false},
        };
        for (const Row& row : rows) {
            tmoxtest::TempDir elsewhere;
            std::vector<std::string> seed = {"file Main/a.txt text 1 1000 one\\n"};
            if (row.withoutCheckout) seed.push_back("allow checkin-without-checkout");
            if (row.elsewhere || *row.holder == 'b')
                seed.push_back(std::string("checkout ") + row.holder + " Main Main/a.txt shared " + elsewhere.path());
            // The working directory is this computer's.
            Session s(seed, true);
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            if (!row.elsewhere && *row.holder == 'a') QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            const std::string folder = row.elsewhere || *row.holder == 'b' ? elsewhere.path() : s.work.path();
            tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
            CacheMainlineOptions(s.doc, [&row](CMOXMainlineOptions& main) {
                main.m_allowCheckinWithoutCheckout = row.withoutCheckout;
            });
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
            std::unique_ptr<CMOXFileList> list = Files({"a.txt"}, row.holder);
            CMOXFileListObj* item = list->FetchMOXFileListObjAt(1);
            item->m_checkoutLocation = CZQString::fromUTF8(folder.c_str());
            if (row.elsewhere) item->SetCheckoutWorkDir(CZQString::fromUTF8(s.work.path().c_str()));
            dialog.SetFilesToCheckin(list.get());
            DeleteList(list);
            const CMOXFileListObj* kept = dialog.GetFileList()->FetchMOXFileListObjAt(1);
            if (row.withoutCheckout)
                QVERIFY2(kept && Text(kept->m_checkoutLocation) == s.work.path() &&
                             (kept->m_flags & CMOXFileListObj::kFlagCheckedOut),
                         row.name);
            tmoxqtest::PromptScript script(row.answers);
            int result = -1;
            const QStringList shown = RunWithOK(dialog, result, [](CMOXCheckInDlg& d) { d.m_editComments->setPlainText("work"); });
            const QStringList expected = row.result == 0 ? QStringList{kMOXCheckInNoFilesText} : QStringList{};
            QVERIFY2(shown == expected, qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == row.result, row.name);
            QVERIFY2(script.asked.size() == row.answers.size(), row.name);
            if (row.elsewhere) {
                std::string question = kMOXCheckInOtherLocationQuestion;
                for (const std::string& value : {std::string("Main/a.txt"), elsewhere.path(), s.work.path()})
                    question.replace(question.find("%s"), 2, value);
                QVERIFY2(script.asked[0] == question, qPrintable(QString::fromStdString(script.asked[0])));
                QVERIFY2(script.buttons[0].size() == 5, row.name);
            }
            QVERIFY2((s.record.Count(CMOXRequestCheckinFile::kType) > 0) == row.checkedIn, row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == "edited\n", row.name);
        }
    }

    // A file ann checked out to her folder, whose working directory is gone
    // since: the check-in asks whether to go on, and a yes checks the file in
    // from that folder; a no or a cancel sends nothing. The edit stays.
    void aFileCheckedOutWithoutAWorkingDirectory() {
        const int yes = CVRMessageBox::MBYes, no = CVRMessageBox::MBNo, cancel = CVRMessageBox::MBCancel;
        const struct Row {
            const char* name;
            int answer;
            bool checkedIn;
        } rows[] = {{"yes", yes, true}, {"no", no, false}, {"cancel", cancel, false}};
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n"}, true);
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            QCOMPARE(int(s.CheckOut({CZQString("a.txt")})), 0);
            QCOMPARE(int(s.doc.Comms()->RemoveWorkingDirectory("Main", 0xFFFFFFFFu, nullptr)), 0);
            s.doc.Comms()->ServerDisconnect(false);
            tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
            std::unique_ptr<CMOXFileList> list = Files({"a.txt"});
            list->FetchMOXFileListObjAt(1)->m_checkoutLocation = CZQString::fromUTF8(s.work.path().c_str());
            dialog.SetFilesToCheckin(list.get());
            DeleteList(list);
            tmoxqtest::PromptScript script({row.answer});
            int result = -1;
            RunWithOK(dialog, result, [](CMOXCheckInDlg& d) { d.m_editComments->setPlainText("work"); });
            QVERIFY2(script.asked.size() == 1, qPrintable(QString(row.name) + ": " + QString::number(script.asked.size())));
            const std::string question = "The file Main/a.txt is checked out to " + s.work.path() +
                                         ", but the working directory is not set.\n\nContinue with Check In?";
            QVERIFY2(script.asked[0] == question, qPrintable(QString::fromStdString(script.asked[0])));
            QVERIFY2(script.buttons[0].size() == 5, row.name);
            QVERIFY2((s.record.Count(CMOXRequestCheckinFile::kType) > 0) == row.checkedIn, row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == "edited\n", row.name);
        }
    }

    // Two files ann checked out on another computer (and to another folder
    // or not): the computer question by the user's default, each answer
    // deciding for its file or, with All, for the rest of the run (the files
    // are items of their own); this computer's name in other letters asks
    // nothing. Every check-in names this computer; the edits are kept.
    void filesCheckedOutOnAnotherComputer() {
        enum Kind { kNone, kComputer, kBoth, kFolder };
        struct Row {
            const char* name;
            const char* computer;  // the check-outs' computer, "" for none
            bool elsewhere;        // checked out to another folder
            bool warn;             // CheckInFileDefault_WarnForDiffCheckout
            std::deque<int> answers;
            Kind kind;
            size_t checkedIn;
        };
        const int yes = CVRMessageBox::MBYes, yesAll = CVRMessageBox::MBYesAll, no = CVRMessageBox::MBNo,
                  noAll = CVRMessageBox::MBNoAll, cancel = CVRMessageBox::MBCancel;
        const Row rows[] = {
            {"computer: Yes, then No", "desk", false, true, {yes, no}, kComputer, 1},
            {"computer: No, then Yes", "desk", false, true, {no, yes}, kComputer, 1},
            {"computer: Yes All", "desk", false, true, {yesAll}, kComputer, 2},
            {"computer: No All", "desk", false, true, {noAll}, kComputer, 0},
            {"computer: Cancel", "desk", false, true, {cancel}, kComputer, 0},
            {"computer: warning off", "desk", false, false, {}, kNone, 2},
            {"this computer in capitals", "TESTS", false, true, {}, kNone, 2},
            {"no computer recorded", "", false, true, {}, kNone, 2},
            {"folder and computer: Yes All", "desk", true, true, {yesAll}, kBoth, 2},
            {"folder and computer: No All", "desk", true, true, {noAll}, kBoth, 0},
            {"folder, computer warning off: Yes All", "desk", true, false, {yesAll}, kFolder, 2},
            {"folder, this computer: Yes, then Yes", "tests", true, true, {yes, yes}, kFolder, 2},
        };
        for (const Row& row : rows) {
            tmoxtest::TempDir elsewhere;
            std::vector<std::string> seed = {"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 two\\n"};
            const std::string on = *row.computer ? std::string("computer=") + row.computer + " " : std::string();
            for (const char* name : {"a.txt", "b.txt"})
                seed.push_back(std::string("checkout ann Main Main/") + name + " shared " + on +
                               (row.elsewhere ? elsewhere.path() : std::string("{work}")));
            Session s(seed, true);
            QVERIFY(s.ok);
            const std::string out = row.elsewhere ? elsewhere.path() : s.work.path();
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            tmoxqtest::EditFile(s.work, "a.txt", "edited a\n");
            tmoxqtest::EditFile(s.work, "b.txt", "edited b\n");
            CMOXDialogDefaults defaults = s.doc.GetUserOptions().GetDialogDefaults();
            defaults.SetValue(CMOXDialogDefaults::kCheckInWarnForDiffCheckout, row.warn);
            s.doc.GetUserOptions().SetDialogDefaults(defaults);
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
            std::unique_ptr<CMOXFileList> list = Files({"a.txt", "b.txt"});
            for (uint32_t i = 1; i <= list->GetCount(); ++i) {
                CMOXFileListObj* item = list->FetchMOXFileListObjAt(i);
                item->m_checkoutLocation = CZQString::fromUTF8(out.c_str());
                item->m_checkoutComputer = row.computer;
                if (row.elsewhere) item->SetCheckoutWorkDir(CZQString::fromUTF8(s.work.path().c_str()));
            }
            dialog.SetFilesToCheckin(list.get());
            DeleteList(list);
            tmoxqtest::PromptScript script(row.answers);
            int result = -1;
            RunWithOK(dialog, result, [](CMOXCheckInDlg& d) { d.m_editComments->setPlainText("work"); });
            QVERIFY2(script.asked.size() == row.answers.size(),
                     qPrintable(QString(row.name) + ": " + QString::number(script.asked.size())));
            if (row.kind != kNone) {
                std::string question = row.kind == kFolder  ? kMOXCheckInOtherLocationQuestion
                                       : row.kind == kBoth ? kMOXCheckInOtherLocationAndComputerQuestion
                                                           : kMOXCheckInOtherComputerQuestion;
                std::vector<std::string> values = {"Main/a.txt", out};
                if (row.kind == kFolder) values.push_back(s.work.path());
                else values.insert(values.end(), {row.computer, row.kind == kBoth ? s.work.path() : out, "tests"});
                for (const std::string& value : values) question.replace(question.find("%s"), 2, value);
                QVERIFY2(script.asked[0] == question, qPrintable(QString::fromStdString(script.asked[0])));
                QVERIFY2(script.buttons[0].size() == 5, row.name);
            }
            const std::vector<std::string> sent = s.record.All(CMOXRequestCheckinFile::kType);
            QVERIFY2(sent.size() == row.checkedIn, qPrintable(QString(row.name) + ": " + QString::number(sent.size())));
            for (const std::string& hex : sent) {
                CMOXRequestCheckinFile request;
                QVERIFY(tmoxtest::RequestRecord::ReadHex(hex, request));
                QVERIFY2(Text(request.m_event.m_computer) == "tests", row.name);
            }
            if (row.answers == std::deque<int>{yes, no} || row.answers == std::deque<int>{no, yes}) {
                CMOXRequestCheckinFile request;
                QVERIFY(tmoxtest::RequestRecord::ReadHex(sent[0], request));
                QVERIFY2(Text(request.m_event.m_name) == (row.answers[0] == yes ? "a.txt" : "b.txt"), row.name);
            }
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == "edited a\n", row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("b.txt")) == "edited b\n", row.name);
        }
    }

    // External issue attachments go to the plug-in once the check-in
    // stands, their entry of the file (as the attach dialog puts it: the
    // file's record id and listed version) at the version checked in; the
    // one the plug-in refuses is reported and the check-in stays done.
    void externalAttachmentsAfterTheCheckIn() {
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        s.doc.ClientCache()->GetServerOptions(nullptr)->m_activeExternalIssuePluginUUID = tmoxqtest::kDevPluginUUID;
        QCOMPARE(int(s.CheckOut({CZQString("a.txt")})), 0);
        tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
        uint32_t recordId = CMOXExternalIssueFileAttachment::kNoID;
        {
            CMOXFileList* raw = nullptr;
            s.doc.Comms()->GetFileList(CMOXFileListQuery(CZQString("Main"), CZQString("Main")), raw);
            std::unique_ptr<CMOXFileList> listed(raw);
            for (uint32_t i = 1; listed && i <= listed->GetCount(); ++i)
                if (const CMOXFileListObj* file = listed->FetchMOXFileListObjAt(i))
                    if (file->IsFile() && Text(file->m_name) == "a.txt") recordId = file->m_recordID;
            if (listed) listed->EmptyListAndDeleteContents();
        }
        CMOXExternalIssueAttachmentList attachments;
        auto* attachment = new CMOXExternalIssueAttachment();
        attachment->m_connectionName = "Nowhere";
        attachment->m_issueID = "N-1";
        auto* entry = new CMOXExternalIssueFileAttachment();
        entry->m_fileRecordID = recordId;
        entry->m_version = 1;
        attachment->m_files.AddFileAttachmentToList(entry);
        attachments.AddIssueAttachmentToList(attachment);
        CMOXCheckinOptions options;
        options.branch = "Main";
        options.repository = "Main";
        options.userName = "ann";
        options.comment = "fixed";
        options.externalAttachments = &attachments;
        std::vector<uint8_t> statuses;
        std::vector<CZQString> versions;
        CZQString errorText;
        uint8_t status = 0xFF;
        tmoxqtest::CheckinExtras extras;
        extras.recordIds = {recordId};
        tmoxqtest::Driver driver({});
        const QStringList shown = driver.Run([&] {
            status = tmoxqtest::CheckinFiles(nullptr, &s.doc, nullptr, {CZQString("a.txt")}, options,
                                                  0xFFFFFFFFu, statuses, versions, errorText, &extras);
        });
        QCOMPARE(int(status), 0);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0], QString("Jira reported the following error when trying to attach to N-1 on Nowhere:\n\n"
                                   "Not allowed to attach to external issue ID."));
        QCOMPARE(attachment->m_files.GetCount(), 1u);
        QCOMPARE(attachment->m_files.FetchIssueFileAttachmentAt(1)->m_version, 2u);
    }

    // The attach dialog's external issue entries (one per listed file, with
    // its record id and listed version) after a check-in of a repository's
    // two edited files, the second refused and skipped: the plug-in is sent
    // one entry, the checked-in file's, at its new version; the skipped
    // file's entry is gone, and no file is named twice. The skipped file's
    // edit survives.
    void externalAttachmentsOfTheAttachDialogAfterTheCheckIn() {
        struct Row {
            const char* name;
            int refusal;
        };
        const Row rows[] = {
            {"refused by the trigger script, skipped", 147},
            {"automatic merge failed, skipped", 24},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n"}, false,
                      {"--fault", "member-error-type=1577:1", "--fault", "error-status=" + std::to_string(row.refusal)});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            s.doc.ClientCache()->GetMainlineOptions("Main", true, nullptr);
            s.doc.ClientCache()->GetServerOptions(nullptr)->m_activeExternalIssuePluginUUID = tmoxqtest::kDevPluginUUID;
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            tmoxqtest::EditFile(s.work, "a.txt", "edited a\n");
            tmoxqtest::EditFile(s.work, "b.txt", "edited b\n");
            // The record ids of the files, as the server lists them.
            std::map<std::string, uint32_t> ids;
            {
                CMOXFileList* raw = nullptr;
                s.doc.Comms()->GetFileList(CMOXFileListQuery(CZQString("Main"), CZQString("Main")), raw);
                std::unique_ptr<CMOXFileList> listed(raw);
                for (uint32_t i = 1; listed && i <= listed->GetCount(); ++i)
                    if (const CMOXFileListObj* file = listed->FetchMOXFileListObjAt(i))
                        if (file->IsFile()) ids[Text(file->m_name)] = file->m_recordID;
                if (listed) listed->EmptyListAndDeleteContents();
            }
            QVERIFY2(ids.size() == 2 && ids["a.txt"] != ids["b.txt"], row.name);
            // As the attach dialog puts them: one entry per listed file.
            std::map<std::string, uint32_t> offered;
            MOXOpeners::Install<CMOXAttachOpener>([&](const CMOXAttachRequest& request) {
                auto* attachment = new CMOXExternalIssueAttachment();
                attachment->m_connectionName = "Jira Cloud";
                attachment->m_issueID = "J-1";
                for (uint32_t i = 1; request.files && i <= request.files->GetCount(); ++i) {
                    const CMOXFileListObj* file = request.files->FetchMOXFileListObjAt(i);
                    if (!file || !file->IsFile()) continue;
                    auto* entry = new CMOXExternalIssueFileAttachment();
                    entry->m_fileRecordID = file->m_recordID;
                    entry->m_version = static_cast<uint32_t>(std::atoi(file->m_version.GetSafeStringPtr()));
                    attachment->m_files.AddFileAttachmentToList(entry);
                    offered[Text(file->m_name)] = file->m_recordID;
                }
                request.externalAttachments->AddIssueAttachmentToList(attachment);
                return CMOXAttachOutcome::kAccepted;
            });
            const std::unique_ptr<CMOXFileListObj> main = tmoxqtest::RepositoryItem("Main", s.work.path());
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", main.get(), false, "Main");
            tmoxqtest::PromptScript script({int(CVRMessageBox::MBSkip)});
            int result = -1;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXCheckInDlg>([&](CMOXCheckInDlg& d) {
                d.m_editComments->setPlainText("work");
                d.m_buttonIntegrateWithZQ->click();
                d.m_buttonOK->click();
                if (d.isVisible()) d.reject();
            })});
            const QStringList shown = driver.Run([&]() { result = dialog.exec(); });
            MOXOpeners::Install<CMOXAttachOpener>({});
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            auto named = [](const std::map<std::string, uint32_t>& m) {
                std::string out;
                for (const auto& entry : m) out += entry.first + "=" + std::to_string(entry.second) + " ";
                return out;
            };
            QVERIFY2(offered == ids, (std::string(row.name) + ": " + named(offered) + "/ " + named(ids)).c_str());
            QVERIFY2(script.asked.size() == 1, row.name);
            QVERIFY2(result == 1, row.name);
            CMOXRequestExternalIssueProcessAttachments sent;
            QVERIFY2(s.record.Count(CMOXRequestExternalIssueProcessAttachments::kType) == 1, row.name);
            QVERIFY2(s.record.ReadLast(CMOXRequestExternalIssueProcessAttachments::kType, sent), row.name);
            const CMOXExternalIssueAttachmentList* attachments = sent.m_attachments.Get();
            QVERIFY2(attachments && attachments->GetCount() == 1, row.name);
            const CMOXExternalIssueFileAttachmentList& files = attachments->FetchIssueAttachmentAt(1)->m_files;
            QVERIFY2(files.GetCount() == 1, qPrintable(QString(row.name) + ": " + QString::number(files.GetCount())));
            QVERIFY2(files.FetchIssueFileAttachmentAt(1)->m_fileRecordID == ids["a.txt"], row.name);
            QVERIFY2(files.FetchIssueFileAttachmentAt(1)->m_version == 2u, row.name);
            std::string by, version;
            s.ServerState("a.txt", by, version);
            QVERIFY2(by.empty() && version == "2", row.name);
            QVERIFY2(s.CheckedOutBy("b.txt") == "ann", row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("b.txt")) == "edited b\n", row.name);
        }
    }

    // The code review rule of every listed repository, asked at exec: a
    // requirement checks and locks the box, a refusal or a conflict between
    // the repositories clears and disables it.
    void codeReviewRuleOfTheListedRepositories() {
        struct Row {
            const char* name;
            int32_t first, second;
            bool boxChecked, boxEnabled;
        };
        const Row rows[] = {
            {"1 and 3", 1, 3, true, false},
            {"3 and 2", 3, 2, false, false},
            {"1 and 2", 1, 2, false, false},
            {"1 and 1", 1, 1, false, true},
        };
        for (const Row& row : rows) {
            Session s({"file Main/A/a.txt text 1 1000 one\\n", "file Main/B/b.txt text 1 1000 two\\n"});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            QVERIFY(tmoxqtest::SetCodeReviewOptions(s.doc, "Main/A", row.first, 0));
            QVERIFY(tmoxqtest::SetCodeReviewOptions(s.doc, "Main/B", row.second, 0));
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
            std::unique_ptr<CMOXFileList> list = Files({"a.txt", "b.txt"});
            list->FetchMOXFileListObjAt(1)->m_repositoryPath = "Main/A";
            list->FetchMOXFileListObjAt(2)->m_repositoryPath = "Main/B";
            dialog.SetFilesToCheckin(list.get());
            DeleteList(list);
            bool holds = false;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXCheckInDlg>([&](CMOXCheckInDlg& d) {
                holds = d.m_checkAddToCodeReview->isChecked() == row.boxChecked &&
                        d.m_checkAddToCodeReview->isEnabled() == row.boxEnabled;
                d.reject();
            })});
            const QStringList shown = driver.Run([&]() { dialog.exec(); });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QVERIFY2(holds, row.name);
        }
    }

    // The repository's policies read at exec, with the issue-tracker
    // integration on: a code review required checks and locks the box (its
    // combo open), one unavailable clears and disables the group; attaching
    // disabled for every kind disables the attach button, which stays
    // offered.
    void repositoryPolicies() {
        struct Row {
            const char* name;
            int32_t review;      // the repository's check-in option, 0: as inherited
            const char* attach;  // an integration directive, or ""
            bool boxChecked, boxEnabled, comboEnabled, attachEnabled;
            // Main given without files, with "CheckInFileDefault_Recursive"
            // (-1: a file given); Attach after Recursive is turned off, then
            // on again.
            int recursive = -1;
            bool attachOff = false, attachOnAgain = false;
        };
        const Row rows[] = {
            {"as inherited", 0, "", false, true, false, true},
            {"review required", CMOXCodeReviewRepoSettings::kRequire, "", true, false, true, true},
            {"review unavailable", CMOXCodeReviewRepoSettings::kDisable, "", false, false, false, true},
            {"attaching disabled", 0, "integration Main fixed 2 2 2", false, true, false, false},
            {"attaching disabled, Recursive on at open", 0, "integration Main fixed 2 2 2", false, true, false, false,
             1, false, true},
            {"attaching disabled, Recursive off at open", 0, "integration Main fixed 2 2 2", false, true, false, false,
             0, false, true},
            {"attaching enabled, Recursive on at open", 0, "", false, true, false, true, 1, true, true},
        };
        for (const Row& row : rows) {
            std::vector<std::string> seed = {"file Main/a.txt text 1 1000 one\\n"};
            if (*row.attach) seed.push_back(row.attach);
            Session s(seed);
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            if (row.review) QVERIFY(tmoxqtest::SetCodeReviewOptions(s.doc, "Main", row.review, 0));
            // The server's options, read with the mainlines', say the integration is on.
            s.doc.ClientCache()->GetMainlineOptions("Main", true, nullptr);
            s.doc.ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = true;
            if (row.recursive >= 0) {
                QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
                tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
                CMOXDialogDefaults defaults = s.doc.GetUserOptions().GetDialogDefaults();
                defaults.SetValue(CMOXDialogDefaults::kCheckInRecursive, row.recursive == 1);
                s.doc.GetUserOptions().SetDialogDefaults(defaults);
            }
            const std::unique_ptr<CMOXFileListObj> main = tmoxqtest::RepositoryItem("Main", s.work.path());
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", row.recursive >= 0 ? main.get() : nullptr, false, "Main");
            if (row.recursive < 0) {
                std::unique_ptr<CMOXFileList> list = Files({"a.txt"});
                dialog.SetFilesToCheckin(list.get());
                DeleteList(list);
            }
            bool holds = false, recursiveOn = false, attachOff = !row.attachOff, attachOnAgain = !row.attachOnAgain;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXCheckInDlg>([&](CMOXCheckInDlg& d) {
                holds = d.m_checkAddToCodeReview->isChecked() == row.boxChecked &&
                        d.m_checkAddToCodeReview->isEnabled() == row.boxEnabled &&
                        d.m_comboCodeReview->isEnabled() == row.comboEnabled &&
                        d.m_buttonIntegrateWithZQ->isVisible() &&
                        d.m_buttonIntegrateWithZQ->isEnabled() == row.attachEnabled;
                recursiveOn = d.m_checkRecursive->isChecked();
                if (row.recursive >= 0) {
                    d.m_checkRecursive->setChecked(false);
                    attachOff = d.m_buttonIntegrateWithZQ->isEnabled();
                    d.m_checkRecursive->setChecked(true);
                    attachOnAgain = d.m_buttonIntegrateWithZQ->isEnabled();
                }
                d.reject();
            })});
            const QStringList shown = driver.Run([&]() { dialog.exec(); });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QVERIFY2(holds, row.name);
            QVERIFY2(recursiveOn == (row.recursive == 1), row.name);
            if (row.recursive < 0) continue;
            QVERIFY2(attachOff == row.attachOff, row.name);
            QVERIFY2(attachOnAgain == row.attachOnAgain, row.name);
        }
    }

    // The repository's policies cannot be read: the status's own text is
    // told (not the server's reason) and the dialog does not open.
    void repositoryPoliciesRefused() {
        Session s({"file Main/a.txt text 1 1000 one\\n"}, false, {"--fault", "error-type=1580"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
        std::unique_ptr<CMOXFileList> list = Files({"a.txt"});
        dialog.SetFilesToCheckin(list.get());
        DeleteList(list);
        bool opened = false;
        int result = -1;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXCheckInDlg>([&](CMOXCheckInDlg& d) {
            opened = true;
            d.reject();
        })});
        const QStringList shown = driver.Run([&]() { result = dialog.exec(); });
        QCOMPARE(shown, QStringList{"Error checking in files: General error."});
        QCOMPARE(result, 0);
        QVERIFY(!opened);
    }

    // Differences is offered for a single file only, and compares the
    // server's version of it with the local copy in its check-out folder
    // through the user's tool; the local copy stays as it is.
    void differencesOfTheSingleFile() {
        for (bool single : {true, false}) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 two\\n"});
            QVERIFY(s.ok);
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
            const tmoxqtest::ScriptTool tool;
            tmoxqtest::UseTool(s.doc, "*.txt", true, CMOXDiffMergeSettings::kSelectedApplication,
                               tool.Template(" %1 %2"));
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
            std::unique_ptr<CMOXFileList> list = Files(single ? std::vector<std::string>{"a.txt"}
                                                              : std::vector<std::string>{"a.txt", "b.txt"});
            for (uint32_t i = 1; i <= list->GetCount(); ++i) {
                list->FetchMOXFileListObjAt(i)->m_checkoutLocation = CZQString::fromUTF8(s.work.path().c_str());
                list->FetchMOXFileListObjAt(i)->m_version = "1";
            }
            dialog.SetFilesToCheckin(list.get());
            DeleteList(list);
            bool offered = false;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXCheckInDlg>([&](CMOXCheckInDlg& d) {
                offered = d.m_buttonDiff->isVisible() && d.m_buttonDiff->isEnabled();
                if (offered) d.m_buttonDiff->click();
                d.reject();
            })});
            const QStringList shown = driver.Run([&]() { dialog.exec(); });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QCOMPARE(offered, single);
            if (single) {
                QVERIFY(tool.Ran());
                const std::vector<std::string> got = tool.Arguments();
                QCOMPARE(got.size(), size_t(2));
                QCOMPARE(got[1], s.work.file("a.txt"));
                QCOMPARE(tool.FileAt(1), std::string("one\n"));
                // The ended tool's copy of the version is released.
                QVERIFY(tmoxqtest::ToolsEnded(s.doc));
            }
            QCOMPARE(tmoxtest::TempDir::read(s.work.file("a.txt")), std::string("edited\n"));
        }
    }

    // The saved layout: versions 1 and 0 with five segments (in version 0
    // the third opens the advanced section); four or six segments or another
    // version restore nothing, not even the size. Written as version 1.
    void savedLayout() {
        struct Row {
            const char* value;
            bool applied;
            bool changelist, review, local, advanced;
        };
        const Row rows[] = {
            {"1|700,600|1|0|0|1|", true, true, false, false, true},
            {"1|700,600|0|1|1|0|", true, false, true, true, false},
            {"0|700,600|0|1|0|0|", true, false, false, false, true},
            {"0|700,600|1|0|1|1|", true, true, false, true, true},
            {"1|700,600|1|0|1|", false, false, false, true, false},
            {"1|700,600|1|0|0|1|1|", false, false, false, true, false},
            {"2|700,600|1|0|0|1|", false, false, false, true, false},
        };
        for (const Row& row : rows) {
            CMOXClientDoc doc;
            CMOXCheckInDlg dialog(nullptr, &doc, "Main", nullptr, false, "Main");
            // As when shown: the sections are polished before a layout is restored.
            dialog.ensurePolished();
            dialog.m_frameChangelist->SetExpanded(false);
            dialog.m_frameCodeReview->SetExpanded(false);
            dialog.m_frameHandleLocal->SetExpanded(true);
            dialog.m_frameAdvanced->SetExpanded(false);
            CMOXDialogConfiguration_Parts layout(&dialog);
            QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQString(row.value)));
            QVERIFY2(MOXSectionExpanded(dialog.m_frameChangelist) == row.changelist, row.value);
            QVERIFY2(MOXSectionExpanded(dialog.m_frameCodeReview) == row.review, row.value);
            QVERIFY2(MOXSectionExpanded(dialog.m_frameHandleLocal) == row.local, row.value);
            QVERIFY2(MOXSectionExpanded(dialog.m_frameAdvanced) == row.advanced, row.value);
            QVERIFY2((dialog.width() == 700) == row.applied, row.value);
            const QString built = QString::fromUtf8(layout.BuildCurrentConfiguration().GetSafeStringPtr());
            const QString sections = QString("|%1|%2|%3|%4|").arg(int(row.changelist)).arg(int(row.review))
                                         .arg(int(row.local)).arg(int(row.advanced));
            QVERIFY2(built.startsWith("1|") && built.endsWith(sections), qPrintable(built));
        }
    }

    // With TMOX_SCREENSHOT_DIR set, the dialog's picture is kept there.
    void screenshot() {
        if (qEnvironmentVariableIsEmpty("TMOX_SCREENSHOT_DIR")) QSKIP("no screenshot folder");
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 two\\n",
                   "label REL Main/a.txt 1"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        CMOXCodeReview made;
        made.m_name = "Parser review";
        made.m_authors.AddUInt32(2);
        uint32_t review = 0;
        QCOMPARE(int(s.doc.Comms()->CreateCodeReview("Main", made, review)), 0);
        CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
        std::unique_ptr<CMOXFileList> list = Files({"a.txt", "b.txt"});
        dialog.SetFilesToCheckin(list.get());
        DeleteList(list);
        dialog.SetLabelControls("REL", 1);
        dialog.SetCodeReviewControls(review);
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXCheckInDlg>([](CMOXCheckInDlg& d) {
            d.m_editComments->setPlainText("Fixing the parser");
            for (CMOXProgressiveDisclosureControl* section :
                 {d.m_frameChangelist, d.m_frameCodeReview, d.m_frameHandleLocal, d.m_frameAdvanced})
                section->SetExpanded(true);
            d.m_checkChangeState->setChecked(true);
            QVERIFY(d.m_comboHandleLocalFiles->isVisible() && d.m_comboHandleLocalFiles->height() > 0);
            QVERIFY(d.m_checkAllowNULLCheckIn->isVisible() && d.m_checkAllowNULLCheckIn->height() > 0);
            QVERIFY(d.m_comboCodeReview->isVisible() && d.m_comboLabel->isVisible() && d.m_comboState->isVisible());
            d.grab().save(qEnvironmentVariable("TMOX_SCREENSHOT_DIR") + "/check-in-files.png");
            d.reject();
        })});
        driver.Run([&]() { dialog.exec(); });
    }
};

TMOX_QTEST_CLASS(CMOXCheckInDlgDialogTest)
#include "CMOXCheckInDlgDialog_test.moc"
