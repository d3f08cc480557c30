// The create repository dialog: its refusals before anything is sent (no
// parent, an empty name, a working directory that is not a full path), the
// name and folder limits, the inherit and changelist rules, the edit mode
// that replaces the pending event it edits, the silent operation and the
// saved layout.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/models/FileListSession.h"
#include "gui/operations/CMOXCreateRepositoryDlg.h"
#include "gui/run/MOXDesktopCreateRepository.h"
#include "protocol/CMOXRequestAddRepository.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXOptions.h"
#include "records/MOXCmdStatus.h"
#include "support/TestSupport.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

// The create-repository events of pending changelist id, as "parent/name".
QStringList RepositoryEvents(CMOXComms& comms, uint32_t id) {
    // The call hands back a heap-allocated list through raw, and the unique_ptr takes it over at
    // once, so it is freed on return. The names have been copied into QStrings by then. A null
    // list or changelist gives an empty result, which makes a caller's comparison fail instead of
    // crashing.
    CMOXChangelistList* raw = nullptr;
    comms.GetSingleChangelist(raw, "Main", true, id, 0);
    std::unique_ptr<CMOXChangelistList> list(raw);
    QStringList found;
    // Changelists and events are both numbered from 1, so the loop starts at 1 and includes
    // GetEventCount() itself.
    const CMOXChangelist* changelist = list ? list->FetchChangelistAt(1) : nullptr;
    for (uint32_t i = 1; changelist && i <= changelist->GetEventCount(); ++i) {
        const CMOXChangelistEvent* event = changelist->GetEventAt(i);
        if (event && event->GetType() == kEventOptionsCreateRepository)
            found << ToQString(event->m_repository) + "/" + ToQString(event->m_name);
    }
    return found;
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot with a matching _data slot once per row.
// The dialogs are never run with exec(): the tests set the widgets and click OK directly, then
// read the result, the message boxes and the recorded requests. Each test builds its own dialog,
// so no widget state carries over.
class CMOXCreateRepositoryDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Refused at OK with the dialog left open and nothing sent.
    void refusals_data() {
        // Each row breaks one rule and keeps the other fields acceptable, so the message shown can
        // only come from that rule. The folder column also decides whether the second half of
        // refusals() runs.
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");
        QTest::newRow("no parent") << "" << "new" << "" << kMOXCreateRepoNoParentText;
        QTest::newRow("empty name") << "Main/src" << "" << "" << kMOXCreateRepoNoNameText;
        // Blanks count as no name because the name is trimmed before use; inheritRule() shows the
        // same trimming through GetRepoName().
        QTest::newRow("blanks only") << "Main/src" << "   " << "" << kMOXCreateRepoNoNameText;
        QTest::newRow("relative folder") << "Main/src" << "new" << "work/new" << kMOXCreateRepoRelativeFolderText;
        QTest::newRow("dot folder") << "Main/src" << "new" << "." << kMOXCreateRepoRelativeFolderText;
        // The tilde is not expanded to the home directory, so this counts as a relative path like
        // the two rows above.
        QTest::newRow("home shorthand") << "Main/src" << "new" << "~/new" << kMOXCreateRepoRelativeFolderText;
    }
    void refusals() {
        QFETCH(QString, parent);
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        tmoxtest::FileListSession<> s;
        QVERIFY(s.Start());
        CMOXCreateRepositoryDlg dialog(&s.doc, "Main", CZQStringFromQString(parent), CZQString(), nullptr);
        dialog.m_editRepoName->setText(name);
        // The parent has no working directory here (the empty fourth argument), so the inherit box
        // starts unchecked. The folder set next is therefore the user's own and not one derived
        // from the parent.
        QVERIFY(!dialog.m_checkInheritParent->isChecked());
        dialog.m_editWorkingDir->setText(folder);
        // click() runs the OK handler before it returns, so every box it raises falls inside the
        // lambda. Comparing with a one-element list checks the wording and also that no second box
        // followed.
        const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.m_buttonOK->click(); });
        QCOMPARE(shown, QStringList{message});
        // A QDialog's result starts at 0, the value of QDialog::Rejected, so this shows that OK
        // did not accept the dialog.
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(s.record.Count(CMOXRequestAddRepository::kType), size_t(0));
        // The operation refuses it too, before sending.
        if (!folder.isEmpty()) {
            // Starts as true so that the check for false below proves the operation wrote to it,
            // even on a refusal.
            bool created = true;
            // The name and parent are fixed to valid values, the same ones the three folder rows
            // use, which leaves the folder as the only thing to refuse. The last true before
            // &created is the silent flag, so only the status reports the refusal.
            const uint8_t status = MOXDesktopCreateRepository(
                nullptr, &s.doc, "Main", "new", "Main/src/new", "Main/src", CZQString(), CZQStringFromQString(folder),
                false, true, false, true, nullptr, true, &created);
            // Both sides are cast to int because QCOMPARE needs matching types, and a failure then
            // prints numbers instead of a uint8_t shown as a character.
            QCOMPARE(int(status), int(kCmdStatusInvalidParameter));
            QVERIFY(!created);
            QCOMPARE(s.record.Count(CMOXRequestAddRepository::kType), size_t(0));
        }
    }

    // The name refuses the restricted characters and more than 255
    // characters; the folder more than 2048.
    void fieldLimits_data() {
        QTest::addColumn<int>("field");  // 0 name, 1 folder
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain name") << 0 << "lib" << true;
        // One row per restricted character, placed in the middle of an otherwise good name: ":"
        // gives "a:b".
        for (const char* c : {":", "/", "\\", "?", "*"})
            QTest::newRow(qPrintable(QString("name with ") + c)) << 0 << QString("a%1b").arg(c) << false;
        QTest::newRow("name of 255") << 0 << QString(255, 'n') << true;
        QTest::newRow("name of 256") << 0 << QString(256, 'n') << false;
        // The leading slash counts towards the limit: 1 + 2047 is exactly 2048 and passes, while 1
        // + 2048 in the next row is one too many.
        QTest::newRow("folder of 2048") << 1 << "/" + QString(2047, 'f') << true;
        QTest::newRow("folder of 2049") << 1 << "/" + QString(2048, 'f') << false;
    }
    void fieldLimits() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        // Neither the limits nor the inherit and changelist rules need a session, so these tests
        // build the dialog with a null document.
        CMOXCreateRepositoryDlg dialog(nullptr, "Main", "Main/src", CZQString(), nullptr);
        const QValidator* validator = (field == 0 ? dialog.m_editRepoName : dialog.m_editWorkingDir)->validator();
        QVERIFY(validator);
        // validate() takes the text and cursor position by non-const reference and may change
        // them, hence the copy. Only Acceptable counts as accepted; Intermediate is treated as a
        // refusal just like Invalid.
        int at = 0;
        QString copy = text;
        QCOMPARE(validator->validate(copy, at) == QValidator::Acceptable, accepted);
    }

    // Inheriting shows the parent's folder with the name as typed, and
    // locks the folder; clearing it keeps the text and allows children.
    void inheritRule_data() {
        QTest::addColumn<QString>("parentFolder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "/Users/me/src" << "lib" << "/Users/me/src/lib";
        // Joining must not double the separator: "/Users/me/src/" and "lib" still give one slash
        // between them.
        QTest::newRow("trailing slash") << "/Users/me/src/" << "lib" << "/Users/me/src/lib";
        // Folder and name treat blanks differently: the folder shows " lib " untouched, while
        // GetRepoName() returns "lib".
        QTest::newRow("name as typed") << "/Users/me/src" << " lib " << "/Users/me/src/ lib ";
    }
    void inheritRule() {
        QFETCH(QString, parentFolder);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        CMOXCreateRepositoryDlg dialog(nullptr, "Main", "Main/src", CZQStringFromQString(parentFolder), nullptr);
        // A parent with a working directory makes the dialog start with inheriting on; no click is
        // needed first.
        QVERIFY(dialog.m_checkInheritParent->isChecked());
        dialog.m_editRepoName->setText(name);
        QCOMPARE(dialog.m_editWorkingDir->text(), shown);
        QVERIFY(!dialog.m_editWorkingDir->isEnabled());
        QVERIFY(!dialog.m_buttonBrowse->isEnabled());
        // While the folder is inherited the recursive box is both cleared and locked. Unchecking
        // inherit below enables it and checks it again.
        QVERIFY(!dialog.m_checkRecursive->isEnabled() && !dialog.m_checkRecursive->isChecked());
        QCOMPARE(ToQString(dialog.GetRepoName()), name.trimmed());
        dialog.m_checkInheritParent->click();
        QCOMPARE(dialog.m_editWorkingDir->text(), shown);
        QVERIFY(dialog.m_editWorkingDir->isEnabled() && dialog.m_buttonBrowse->isEnabled());
        QVERIFY(dialog.m_checkRecursive->isEnabled() && dialog.m_checkRecursive->isChecked());
    }

    // A repository made through a changelist gets no folder: the box checks
    // the inherit box and locks the group; clearing it frees the group.
    void changelistRule() {
        CMOXCreateRepositoryDlg dialog(nullptr, "Main", "Main/src", CZQString(), nullptr);
        QVERIFY(dialog.m_groupSetWorkingDir->isEnabled());
        QVERIFY(!dialog.m_comboChangelistName->isEnabled());
        // The entry for a new changelist is at index 0 even without a document, which
        // aLinkedChangelistTakesTheEvent() relies on when it looks for an existing one.
        QCOMPARE(dialog.m_comboChangelistName->itemText(0), QString("<New changelist>"));
        // setChecked() emits toggled but not clicked, so the rule has to follow the box's state
        // and not only a mouse click.
        dialog.m_checkCheckInChangelist->setChecked(true);
        QVERIFY(dialog.m_checkInheritParent->isChecked());
        QVERIFY(!dialog.m_groupSetWorkingDir->isEnabled());
        QVERIFY(dialog.m_comboChangelistName->isEnabled() && dialog.m_checkShowPendingChangelistsAfter->isEnabled());
        // Checked on purpose before the changelist box is cleared; otherwise the last check, that
        // clearing also resets this box, would pass without testing anything.
        dialog.m_checkShowPendingChangelistsAfter->setChecked(true);
        dialog.m_checkCheckInChangelist->setChecked(false);
        QVERIFY(dialog.m_groupSetWorkingDir->isEnabled());
        // Clearing the changelist box frees the group but does not undo the inherit check it made.
        QVERIFY(dialog.m_checkInheritParent->isChecked());
        QVERIFY(!dialog.m_checkShowPendingChangelistsAfter->isChecked());
    }

    // A pending changelist linked to tracker items through another
    // connection than the parent repository's fixed one takes the new
    // repository's event all the same: creating a repository attaches
    // nothing, so nothing is asked and nothing refused.
    void aLinkedChangelistTakesTheEvent() {
        tmoxqtest::OperationSession s({"repo Main/src", "integration Main/src fixed 1 1 1 Other Tracker"});
        // The && stops at a session that failed to start, so no login is tried on it.
        QVERIFY(s.ok && s.LogInWithBranches());
        CMOXComms& comms = *s.doc.Comms();
        uint32_t id = 0xFFFFFFFFu;
        QCOMPARE(int(comms.NewChangelist("Main", "linked", id, "Main")), 0);
        CMOXAttachActionList attach;
        auto* action = new CMOXAttachAction(id, 101, CZQString("Main"));
        // The connection named here differs from "Other Tracker", the one fixed for Main/src in
        // the session setup. That mismatch is the situation under test.
        action->m_trackerDatabase.SetConnectionName("Main Tracker");
        attach.AddAttachActionToList(action);
        uint8_t attachStatus = 0;
        CZQString attachError;
        QCOMPARE(int(comms.AttachToBrindel(attach, CMOXFixDefectActionList(), attachStatus, attachError, 0)), 0);
        s.doc.ClientCache()->GetMainlineOptions("Main", true, nullptr);
        // The flag is set on the cached options object itself and before the dialog is built, so
        // the integration is on when OK is handled. With it off, the absence of a question would
        // prove nothing about linked changelists.
        s.doc.ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = true;
        CMOXCreateRepositoryDlg dialog(&s.doc, "Main", "Main/src", CZQString(), nullptr);
        dialog.m_editRepoName->setText("lib");
        dialog.m_checkCheckInChangelist->setChecked(true);
        // findText() returns -1 when nothing matches, and index 0 is the new changelist entry, so
        // only a value above 0 means the existing changelist was found.
        const int linked = dialog.m_comboChangelistName->findText("linked");
        QVERIFY(linked > 0);
        dialog.m_comboChangelistName->setCurrentIndex(linked);
        const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.m_buttonOK->click(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("; ")));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(RepositoryEvents(comms, id), QStringList{"Main/src/lib"});
        // The event waits in the pending changelist, so no request to add a repository may have
        // gone out.
        QCOMPARE(s.record.Count(CMOXRequestAddRepository::kType), size_t(0));
    }

    // Editing a pending create-repository event replaces it: a new name
    // leaves one event, under the new name; the same name with new comments
    // also leaves one.
    void editModeReplacesTheEvent_data() {
        QTest::addColumn<QString>("newName");
        QTest::newRow("renamed") << "fresh";
        QTest::newRow("same name") << "old";
    }
    void editModeReplacesTheEvent() {
        QFETCH(QString, newName);
        tmoxtest::FileListSession<> s;
        QVERIFY(s.Start());
        CMOXComms& comms = *s.doc.Comms();
        uint32_t id = 0xFFFFFFFFu;
        QCOMPARE(int(comms.NewChangelist("Main", "work", id, "Main")), 0);
        // Puts the event to be edited into the changelist without going through a dialog. The
        // check after it fixes the starting point at exactly one event, "Main/src/old".
        QCOMPARE(int(CMOXCreateRepositoryDlg::HandleCreateRepositoryAsPartOfChangelist(
                     nullptr, &s.doc, "Main", "old", "Main/src/old", "Main/src", "first", CZQString(), false, false, id,
                     nullptr, nullptr)),
                 0);
        QCOMPARE(RepositoryEvents(comms, id), QStringList{"Main/src/old"});
        // A local copy of the pending event's branch, parent, name and comment. The dialog is
        // given its address, so it must outlive the dialog; being declared first, it is destroyed
        // last.
        CMOXChangelistCreateRepositoryEvent edited;
        edited.m_branch = "Main";
        edited.m_repository = "Main/src";
        edited.m_name = "old";
        edited.SetComment("first");

        CMOXCreateRepositoryDlg dialog(&s.doc, "Main", "Main/src", CZQString(), nullptr);
        dialog.m_editRepoName->setText("old");
        dialog.SetEditChangelistEvent(id);
        dialog.SetEditedEvent(&edited);
        // In edit mode the event has to stay in its changelist. Both the box and the combo are
        // therefore locked, unlike in changelistRule(), where checking the box enables the combo.
        QVERIFY(dialog.m_checkCheckInChangelist->isChecked() && !dialog.m_checkCheckInChangelist->isEnabled());
        QVERIFY(!dialog.m_comboChangelistName->isEnabled());
        QCOMPARE(dialog.m_comboChangelistName->currentText(), QString("work"));
        dialog.m_editRepoName->setText(newName);
        dialog.m_texteditComments->setPlainText("second");
        const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.m_buttonOK->click(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("; ")));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Comparing the whole list catches an event left behind: after a rename to "fresh", a
        // surviving "Main/src/old" would make two entries. For the same name, a duplicate would do
        // so too.
        QCOMPARE(RepositoryEvents(comms, id), QStringList{"Main/src/" + newName});
        // Nothing was created yet.
        QCOMPARE(s.record.Count(CMOXRequestAddRepository::kType), size_t(0));
    }

    // The operation with the silent flag shows nothing: a taken name is only
    // a status; Ignore All's memory skips the question.
    void silentAndIgnoreAll() {
        tmoxtest::FileListSession<> s;
        QVERIFY(s.Start());
        bool created = false;
        QStringList shown = tmoxqtest::MessagesDuring([&] {
            // A failing QCOMPARE returns only from the lambda. The test is still marked as failed,
            // but the checks after the lambda run as well.
            QCOMPARE(int(MOXDesktopCreateRepository(nullptr, &s.doc, "Main", "lib",
                                                    "Main/src/lib", "Main/src", CZQString(),
                                                    CZQString(), true, true, true, true, nullptr,
                                                    true, &created)),
                     int(kCmdStatusRepositoryAlreadyExists));
        });
        QCOMPARE(shown, QStringList());
        QVERIFY(!created);
        // The silent flag is false in this call, so only the remembered answer can keep the
        // question away. The status is the same as in the silent call.
        bool ignoreAll = true;
        shown = tmoxqtest::MessagesDuring([&] {
            QCOMPARE(int(MOXDesktopCreateRepository(nullptr, &s.doc, "Main", "lib",
                                                    "Main/src/lib", "Main/src", CZQString(),
                                                    CZQString(), true, true, true, true,
                                                    &ignoreAll, false, &created)),
                     int(kCmdStatusRepositoryAlreadyExists));
        });
        QCOMPARE(shown, QStringList());
        // A null document is reported as a client failure. The final argument is left out here, so
        // callers who do not need the created flag can omit it.
        QCOMPARE(int(MOXDesktopCreateRepository(nullptr, nullptr, "Main", "x", "Main/src/x",
                                                "Main/src", CZQString(), CZQString(), true, true,
                                                true, true, nullptr, true)),
                 int(kCmdStatusClientFailure));
    }

    // "0|W,H|1|": only version 0 with two segments is applied.
    void savedLayout_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expanded");
        QTest::newRow("expanded") << "0|600,400|1|" << true;
        QTest::newRow("collapsed") << "0|600,400|0|" << false;
        // The expected value in this row and the next is the state set before restoring. The
        // version 1 text asks for collapsed, so staying expanded shows that it was ignored.
        QTest::newRow("one segment") << "0|600,400|" << true;
        QTest::newRow("version 1") << "1|600,400|0|" << true;
    }
    void savedLayout() {
        QFETCH(QString, text);
        QFETCH(bool, expanded);
        CMOXCreateRepositoryDlg dialog(nullptr, "Main", "Main/src", CZQString(), nullptr);
        // The dialog is never shown, and showing is what normally polishes a widget, so it is
        // requested here.
        dialog.ensurePolished();
        // Gives every row a known start, so that a collapsed frame can only come from the restored
        // text.
        dialog.m_frameChangelist->SetExpanded(true);
        CMOXDialogConfiguration_Parts layout(&dialog);
        // Restoring returns true even for the rows whose text is not applied, so the return value
        // alone does not tell whether the layout changed.
        QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQStringFromQString(text)));
        QCOMPARE(dialog.m_frameChangelist->IsExpanded(), expanded);
        QVERIFY(ToQString(layout.BuildCurrentConfiguration()).endsWith(expanded ? "|1|" : "|0|"));
    }
};

TMOX_QTEST_CLASS(CMOXCreateRepositoryDlgTest)
#include "CMOXCreateRepositoryDlg_test.moc"
