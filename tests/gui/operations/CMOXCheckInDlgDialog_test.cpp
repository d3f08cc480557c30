// The check-in dialog: refused without files, its controls from the user's
// dialog defaults, the local-file choices and the make-writable box, the
// comment rules, the skip-auto-merge confirmation, and end to end through the
// devserver the check-in of changed, unchanged and missing files and the
// statuses of a refused check-in (a failed auto-merge answered Skip or
// Cancel, another refusal keeping the dialog open), and a picture.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTextEdit>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "protocol/CMOXRequestAddFile.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/PromptScript.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;

// The files of Main named, as a selection's list.
std::unique_ptr<CMOXFileList> Files(const std::vector<std::string>& names) {
    std::unique_ptr<CMOXFileList> list(new CMOXFileList());
    for (const std::string& name : names)
        list->AddMOXFileListObjToList(tmoxqtest::FileItem(name, kMOXFileTypeText), false, false);
    return list;
}

void DeleteList(std::unique_ptr<CMOXFileList>& list) {
    if (list) list->EmptyListAndDeleteContents();
    list.reset();
}

// Gives the file name of folder contents and a time the metadata file does not record, so the
// copy counts as changed.
void Edit(const tmoxtest::TempDir& folder, const std::string& name, const char* contents) {
    const std::string path = folder.write(name, contents);
    const struct timespec edited[2] = {{1500000000, 0}, {1500000000, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), edited, 0);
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

// Main's own options with the minimum for check-in comments, over the
// server's options read first.
void CacheCheckinMinimum(CMOXClientDoc& doc, int16_t minimum) {
    doc.ClientCache()->GetServerOptions(nullptr);
    auto* list = new CMOXMainlineOptionsList();
    auto* main = new CMOXMainlineOptions();
    main->SetMainlineName(CZQString("Main"));
    main->m_minCommentLengthForCheckin = minimum;
    list->AddOptionsToList(main);
    doc.ClientCache()->GetClientCache().SetMainlineOptions(list, CVRDateTime());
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
    // nothing sent. The skip-auto-merge confirmation answered No keeps it
    // open too.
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
            Edit(s.work, "a.txt", "edited\n");
            CacheCheckinMinimum(s.doc, 10);
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
            std::unique_ptr<CMOXFileList> list = Files(row.files);
            dialog.SetFilesToCheckin(list.get());
            DeleteList(list);
            tmoxqtest::PromptScript script(row.skipAutoMerge ? std::deque<int>{row.answer} : std::deque<int>{});
            int result = -1;
            const QStringList shown = RunWithOK(dialog, result, [&row](CMOXCheckInDlg& d) {
                d.m_checkApplyCommentsToAll->setChecked(row.applyToAll);
                d.m_editComments->setPlainText(row.comment);
                d.m_checkSkipServerAutoMerge->setChecked(row.skipAutoMerge);
            });
            QVERIFY2(shown == row.shown, qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(script.asked.size() == (row.skipAutoMerge ? 1u : 0u), row.name);
            if (row.skipAutoMerge) QVERIFY2(script.asked[0] == kMOXCheckInSkipAutoMergeQuestion, row.name);
            QVERIFY2((s.record.Count(CMOXRequestCheckinFile::kType) > 0) == row.checkedIn, row.name);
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
            Edit(s.work, "changed.txt", "edited\n");
            ::unlink(s.work.file("gone.txt").c_str());
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
            std::unique_ptr<CMOXFileList> list = Files({"changed.txt", "same.txt", "gone.txt"});
            dialog.SetFilesToCheckin(list.get());
            DeleteList(list);
            tmoxqtest::PromptScript script;
            int result = -1;
            const QStringList shown = RunWithOK(dialog, result, [&row](CMOXCheckInDlg& d) {
                d.m_editComments->setPlainText("work");
                d.m_comboHandleLocalFiles->setCurrentIndex(row.localItem);
            });
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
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
            Edit(work, "a.txt", "edited\n");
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

    // The saved layout: versions 1 and 0 with five segments (in version 0
    // the third opens the advanced section); four or six segments or another
    // version restore nothing, not even the size. Written as version 1.
    void savedLayout() {
        struct Row {
            const char* value;
            bool applied;
            bool changelist, local, advanced;
        };
        const Row rows[] = {
            {"1|700,600|1|0|0|1|", true, true, false, true},
            {"1|700,600|0|1|1|0|", true, false, true, false},
            {"0|700,600|0|1|0|0|", true, false, false, true},
            {"0|700,600|1|0|1|1|", true, true, true, true},
            {"1|700,600|1|0|1|", false, false, true, false},
            {"1|700,600|1|0|0|1|1|", false, false, true, false},
            {"2|700,600|1|0|0|1|", false, false, true, false},
        };
        for (const Row& row : rows) {
            CMOXClientDoc doc;
            CMOXCheckInDlg dialog(nullptr, &doc, "Main", nullptr, false, "Main");
            // As when shown: the sections are polished before a layout is restored.
            dialog.ensurePolished();
            dialog.m_frameChangelist->SetExpanded(false);
            dialog.m_frameHandleLocal->SetExpanded(true);
            dialog.m_frameAdvanced->SetExpanded(false);
            CMOXDialogConfiguration_CheckIn layout(&dialog);
            QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQString(row.value)));
            QVERIFY2(MOXSectionExpanded(dialog.m_frameChangelist) == row.changelist, row.value);
            QVERIFY2(MOXSectionExpanded(dialog.m_frameHandleLocal) == row.local, row.value);
            QVERIFY2(MOXSectionExpanded(dialog.m_frameAdvanced) == row.advanced, row.value);
            QVERIFY2((dialog.width() == 700) == row.applied, row.value);
            const QString built = QString::fromUtf8(layout.BuildCurrentConfiguration().GetSafeStringPtr());
            const QString sections = QString("|%1|0|%2|%3|").arg(int(row.changelist)).arg(int(row.local))
                                         .arg(int(row.advanced));
            QVERIFY2(built.startsWith("1|") && built.endsWith(sections), qPrintable(built));
        }
    }

    // With TMOX_SCREENSHOT_DIR set, the dialog's picture is kept there.
    void screenshot() {
        if (qEnvironmentVariableIsEmpty("TMOX_SCREENSHOT_DIR")) QSKIP("no screenshot folder");
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 two\\n"});
        QVERIFY(s.ok);
        CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
        std::unique_ptr<CMOXFileList> list = Files({"a.txt", "b.txt"});
        dialog.SetFilesToCheckin(list.get());
        DeleteList(list);
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXCheckInDlg>([](CMOXCheckInDlg& d) {
            d.m_editComments->setPlainText("Fixing the parser");
            d.m_frameChangelist->SetExpanded(true);
            d.m_frameHandleLocal->SetExpanded(true);
            d.m_frameAdvanced->SetExpanded(true);
            QVERIFY(d.m_comboHandleLocalFiles->isVisible() && d.m_comboHandleLocalFiles->height() > 0);
            QVERIFY(d.m_checkAllowNULLCheckIn->isVisible() && d.m_checkAllowNULLCheckIn->height() > 0);
            d.grab().save(qEnvironmentVariable("TMOX_SCREENSHOT_DIR") + "/check-in-files.png");
            d.reject();
        })});
        driver.Run([&]() { dialog.exec(); });
    }
};

TMOX_QTEST_CLASS(CMOXCheckInDlgDialogTest)
#include "CMOXCheckInDlgDialog_test.moc"
