// The e-mail template dialog: the field codes each box offers, the defaults
// shown and stored, the recipient options, the HTML line break switch and
// Shift+Return, where Insert puts a code, and the body's length limit.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>
#include <memory>

#include "gui/admin/triggers/CMOXTriggerEditEmailTemplateDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXListView.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXTriggerAction.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Driver;

// The codes of a combo box's entries ("%TMOX_USER%" of "%TMOX_USER% - ...").
QStringList Codes(const QComboBox* box) {
    // Only the part before the first " - " is kept, and an entry without that separator comes back
    // whole. Entries keep their order, so a position in the returned list is also the index in the
    // box; customFieldCodes relies on that to select an entry by its code.
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i).section(QLatin1String(" - "), 0, 0);
    return out;
}

// Builds expected codes from bare names, so "USER" becomes "%TMOX_USER%". Custom fields use the
// "%CF_" prefix instead and are written out in full where they are tested.
QStringList Tmox(const QStringList& names) {
    QStringList out;
    for (const QString& name : names) out << "%TMOX_" + name + "%";
    return out;
}

// The rule of 71 hyphens above and below the closing message of both default bodies. The texts are
// compared exactly, so the count matters.
const QString kHyphens(71, QLatin1Char('-'));

// Clicks inside a Driver that is given no steps and returns the texts it reports: an empty list
// when OK closes quietly, the message when the body is refused. Comparing the result with an empty
// list therefore also proves that no message came up.
QStringList Click(QPushButton* button) {
    Driver driver({});
    return driver.Run([button] { button->click(); });
}

}  // namespace

// Qt Test runs the private slots one by one. The class has no fields, so the slots share no state:
// each builds its own action and dialog and works on the dialog's widgets directly through their
// members. A failed QCOMPARE or QVERIFY returns from the slot it stands in, so the rows left in a
// loop are then not run.
class CMOXTriggerEditEmailTemplateDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Per kind of trigger: the codes of both boxes in order, the file list
    // tab's texts, and the defaults shown and then stored as the action's
    // own templates by an OK without changes.
    void codesAndDefaultsPerKind() {
        // One kind of trigger with the texts expected for it; codeReview is also the dialog's last
        // constructor argument.
        struct Row {
            bool codeReview;
            QStringList body;
            QStringList fileList;
            QString tab;
            QString subject;
            QString bodyText;
            QString fileListText;
        };
        // These nine codes open both boxes for both kinds of trigger. Their order counts, since
        // whole lists are compared and USER at index 5 is addressed by position here and in
        // insertTargets.
        const QStringList common = {"TRIGGERDESC", "EVENT", "BEFOREAFTER", "DATE", "TIME",
                                    "USER", "CLIENTIP", "CLIENTMACHINE", "MAINLINE"};
        // The default bodies contain %TMOX_FILELIST%, which neither box offers in either row. The
        // code review row has no NUMFILES among its codes, and its default subject and body do
        // without it too.
        const Row rows[] = {
            {false,
             Tmox(common + QStringList{"BRANCH", "BRANCHTYPE", "SOURCEBRANCH", "SHAREREPOSITORY", "SOURCEREPOSITORY",
                                       "DESTINATIONREPOSITORY", "NUMFILES", "CHANGELISTNAME", "CHANGELISTID",
                                       "EXTERNALATTACHMENTID", "EXTERNALATTACHMENTCONNECTION",
                                       "EXTERNALATTACHMENTPROVIDER"}),
             Tmox(common + QStringList{"BRANCH", "BRANCHTYPE", "REPOSITORY", "FILE", "FILEVERSION", "COMMENT",
                                       "SOURCEBRANCH", "ISSUENUMBER", "TESTCASENUMBER", "REQUIREMENTNUMBER",
                                       "SHAREREPOSITORY", "SOURCEREPOSITORY", "DESTINATIONREPOSITORY",
                                       "OLDFILENAME", "PERMREMOVE", "NUMFILES", "LABEL", "CHANGELISTNAME",
                                       "CHANGELISTID", "FILELINK", "EXTERNALATTACHMENTID",
                                       "EXTERNALATTACHMENTCONNECTION", "EXTERNALATTACHMENTPROVIDER"}),
             "File List",
             "%TMOX_USER% performed a %TMOX_EVENT% on %TMOX_NUMFILES% files",
             "%TMOX_USER% (%TMOX_CLIENTIP% - %TMOX_CLIENTMACHINE%)\nperformed a %TMOX_EVENT% on %TMOX_NUMFILES% "
             "files.\nThis event took place on %TMOX_DATE% at %TMOX_TIME% in the branch %TMOX_BRANCH%.\n\nThe "
             "following files were affected:\n%TMOX_FILELIST%\n\n" +
                 kHyphens + "\nThis message was sent to you from Tavrin MOX\n" + kHyphens + "\n",
             "%TMOX_REPOSITORY%/%TMOX_FILE%\n   %TMOX_EVENT% %TMOX_ISSUENUMBER%%TMOX_SOURCEBRANCH% - "
             "%TMOX_SHAREREPOSITORY%%TMOX_OLDFILENAME%%TMOX_LABEL%\n   Comment: %TMOX_COMMENT%\n"},
            {true,
             Tmox(common + QStringList{"REVIEWNAME", "AUTHORLIST", "REVIEWERLIST", "DUEDATE", "REVIEWSTATUS",
                                       "NOTES", "CODEREVIEWLINK"}),
             Tmox(common + QStringList{"BRANCH", "REPOSITORY", "FILE", "FILELINK", "REVIEWNAME", "AUTHORLIST",
                                       "REVIEWERLIST", "DUEDATE", "REVIEWSTATUS", "NOTES", "REVIEWFILESTATUS",
                                       "VERSIONS", "AWAITINGREVIEWBY", "CODEREVIEWLINK"}),
             "Code Review File List",
             "%TMOX_USER% performed a %TMOX_EVENT%",
             "%TMOX_USER% (%TMOX_CLIENTIP% - %TMOX_CLIENTMACHINE%)\nperformed a %TMOX_EVENT%.\nThis event took "
             "place on %TMOX_DATE% at %TMOX_TIME% in the mainline %TMOX_MAINLINE%.\n\nCode review for event: "
             "%TMOX_REVIEWNAME%\nNotes: %TMOX_NOTES%\n\nThe following code review files were affected:\n"
             "%TMOX_FILELIST%\n\n" +
                 kHyphens + "\nThis message was sent to you from Tavrin MOX\n" + kHyphens + "\n",
             "%TMOX_BRANCH%::%TMOX_REPOSITORY%/%TMOX_FILE%\n  Versions: %TMOX_VERSIONS%\n"},
        };
        for (const Row& row : rows) {
            // A fresh action for each row, so that templates stored by the previous OK can't pass
            // for defaults.
            CMOXTriggerEmailAction action;
            CMOXTriggerEditEmailTemplateDlg dialog(nullptr, nullptr, &action, false, row.codeReview);
            QCOMPARE(dialog.windowTitle(), QString("Edit Email Template"));
            QCOMPARE(Codes(dialog.m_comboBodyFieldCodes), row.body);
            QCOMPARE(Codes(dialog.m_comboFileListFieldCodes), row.fileList);
            QCOMPARE(dialog.m_comboBodyFieldCodes->itemText(5),
                     QString("%TMOX_USER% - The user that caused event to occur"));
            QCOMPARE(dialog.m_tab->tabText(1), row.tab);
            // Only the end of the label is compared, so the wording before it may change without
            // failing here.
            QVERIFY(dialog.m_labelFileList->text().endsWith(row.codeReview ? "each code review file in the list."
                                                                            : "each file in the file list."));
            QCOMPARE(dialog.m_editSubject->text(), row.subject);
            QCOMPARE(dialog.m_editBody->toPlainText(), row.bodyText);
            QCOMPARE(dialog.m_editFileList->toPlainText(), row.fileListText);
            QVERIFY(dialog.m_radioSingleRecipient->isChecked());
            QCOMPARE(Click(dialog.m_buttonOk), QStringList());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            // OK turns the defaults into the action's own templates even though no text was
            // edited. A refused OK leaves kDefaultTemplates in place, as bodyLimit checks.
            QCOMPARE(action.m_templateState, CMOXTriggerEmailAction::kOwnTemplates);
            QCOMPARE(ToQString(action.m_subject), row.subject);
            QCOMPARE(ToQString(action.m_body), row.bodyText);
            QCOMPARE(ToQString(action.m_fileList), row.fileListText);
        }
    }

    // The action's own values are shown and written back only on OK; the
    // recipient options are hidden for a personal notification, whose flag
    // OK keeps.
    void onlyOkWritesAndPersonalHidesRecipients() {
        for (bool personal : {false, true}) {
            CMOXTriggerEmailAction action;
            action.SetEmailSubjectTemplate(CZQString("Subject"), false);
            // Both flags start at 1, the opposite of what a fresh action shows for the recipients,
            // so the checks below prove that the dialog reads them from the action.
            action.m_oneForAll = 1;
            action.m_html = 1;
            {
                CMOXTriggerEditEmailTemplateDlg dialog(nullptr, nullptr, &action, personal, false);
                // The dialog is not shown here, so isVisible() would be false in both passes. For
                // a child widget isHidden() is true only when it was hidden explicitly, which
                // tells the two cases apart.
                QCOMPARE(dialog.m_groupRecipientList->isHidden(), personal);
                QVERIFY(dialog.m_radioMultipleRecipients->isChecked());
                QVERIFY(dialog.m_checkSendAsHTML->isChecked());
                dialog.m_editSubject->setText("Changed");
                dialog.m_checkSendAsHTML->setChecked(false);
                dialog.m_buttonCancel->click();
            }
            // The same two edits are made in both dialogs, first cancelled and then confirmed, so
            // the button alone accounts for the difference in the action.
            QCOMPARE(ToQString(action.m_subject), QString("Subject"));
            QCOMPARE(int(action.m_html), 1);
            CMOXTriggerEditEmailTemplateDlg dialog(nullptr, nullptr, &action, personal, false);
            dialog.m_editSubject->setText("Changed");
            dialog.m_checkSendAsHTML->setChecked(false);
            QCOMPARE(Click(dialog.m_buttonOk), QStringList());
            QCOMPARE(ToQString(action.m_subject), QString("Changed"));
            QCOMPARE(int(action.m_html), 0);
            // The radio buttons were not touched, so the flag has to come through OK as 1. In the
            // personal pass this holds although the group with the buttons is hidden.
            QCOMPARE(int(action.m_oneForAll), 1);
        }
        // Without an action OK stores nothing and closes.
        CMOXTriggerEditEmailTemplateDlg none(nullptr, nullptr, nullptr, false, false);
        // Without an action the subject stays empty instead of showing the default subject.
        QVERIFY(none.m_editSubject->text().isEmpty());
        QCOMPARE(Click(none.m_buttonOk), QStringList());
        QCOMPARE(none.result(), int(QDialog::Accepted));
    }

    // The HTML check box switches line breaks to "<br />" and back; a
    // "<br />" without a line break after it stays.
    void htmlSwitch() {
        CMOXTriggerEmailAction action;
        CMOXTriggerEditEmailTemplateDlg dialog(nullptr, nullptr, &action, false, false);
        // Holds one line break and one bare "<br />". Switching on puts "<br />" before the line
        // break only; switching off takes away only the "<br />" that a line break follows, so the
        // one between b and c survives both ways.
        dialog.m_editBody->setPlainText("a\nb<br />c");
        dialog.m_checkSendAsHTML->click();
        QCOMPARE(dialog.m_editBody->toPlainText(), QString("a<br />\nb<br />c"));
        dialog.m_checkSendAsHTML->click();
        QCOMPARE(dialog.m_editBody->toPlainText(), QString("a\nb<br />c"));
    }

    // Shift+Return in the body adds "<br />" on release with HTML on; other
    // keys, other modifiers or HTML off add nothing of the filter's own.
    void shiftReturnInHtml() {
        // The text in what is printed when a row fails, since the loop alone would not tell which
        // key it was.
        struct Row {
            const char* what;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            bool html;
            bool breakAdded;
        };
        // Each row after the first changes one thing from it: the modifier dropped, the key
        // swapped, a modifier added, HTML off. Key_Enter is the keypad's key, which Qt keeps apart
        // from Key_Return, and the Ctrl row shows that Shift has to be the only modifier.
        const Row rows[] = {
            {"Shift+Return, HTML", Qt::Key_Return, Qt::ShiftModifier, true, true},
            {"Return alone", Qt::Key_Return, Qt::NoModifier, true, false},
            {"Shift+Enter", Qt::Key_Enter, Qt::ShiftModifier, true, false},
            {"Ctrl+Shift+Return", Qt::Key_Return, Qt::ShiftModifier | Qt::ControlModifier, true, false},
            {"Shift+Return, plain", Qt::Key_Return, Qt::ShiftModifier, false, false},
        };
        for (const Row& row : rows) {
            CMOXTriggerEmailAction action;
            CMOXTriggerEditEmailTemplateDlg dialog(nullptr, nullptr, &action, false, false);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            // Set before the text, so that the switch's own conversion of line breaks has nothing
            // to do with the "x" that is tested.
            dialog.m_checkSendAsHTML->setChecked(row.html);
            dialog.m_editBody->setPlainText("x");
            dialog.m_editBody->setFocus();
            dialog.activateWindow();
            // Window activation is asynchronous, so the focus is waited for rather than checked
            // once.
            QTRY_VERIFY(dialog.m_editBody->hasFocus());
            dialog.m_editBody->moveCursor(QTextCursor::End);
            // Only a release is sent, without a press, so the text edit inserts no line break by
            // itself and a "<br />" can come only from the dialog's handling of the release.
            // sendEvent delivers the event before it returns and does not take ownership, so it
            // can live on the stack.
            QKeyEvent release(QEvent::KeyRelease, row.key, row.modifiers);
            QApplication::sendEvent(dialog.m_editBody, &release);
            QVERIFY2(dialog.m_editBody->toPlainText().contains("<br />") == row.breakAdded, row.what);
        }
    }

    // The body's Insert goes into the text edited last (nothing before
    // either was edited), the code cut after its last "%".
    void insertTargets() {
        CMOXTriggerEmailAction action;
        // One letter per text makes it plain which of the three received a code and on which side
        // of the letter.
        action.SetEmailSubjectTemplate(CZQString("S"), false);
        action.SetEmailBodyTemplate(CZQString("B"), false);
        action.SetEmailBodyFileListTemplate(CZQString("F"), false);
        CMOXTriggerEditEmailTemplateDlg dialog(nullptr, nullptr, &action, false, false);
        dialog.m_comboBodyFieldCodes->setCurrentIndex(5);
        // Nothing has been edited yet, so this Insert has no target and both texts must stay as
        // they were.
        dialog.slotButtonInsertBody();
        QCOMPARE(dialog.m_editSubject->text(), QString("S"));
        QCOMPARE(dialog.m_editBody->toPlainText(), QString("B"));

        dialog.m_editSubject->setCursorPosition(1);
        // The dialog is not shown, so no real focus change occurs; the signal is emitted by hand
        // to mark the subject as the text edited last. Position 1 is just after the "S", which is
        // where the code lands.
        emit dialog.m_editSubject->editingFinished();
        dialog.slotButtonInsertBody();
        QCOMPARE(dialog.m_editSubject->text(), QString("S%TMOX_USER%"));
        QCOMPARE(dialog.m_editBody->toPlainText(), QString("B"));

        dialog.m_editBody->moveCursor(QTextCursor::End);
        // The same for the body: its focusLost signal moves the target away from the subject,
        // which then keeps the single code it got before.
        emit dialog.m_editBody->focusLost();
        dialog.slotButtonInsertBody();
        QCOMPARE(dialog.m_editSubject->text(), QString("S%TMOX_USER%"));
        QCOMPARE(dialog.m_editBody->toPlainText(), QString("B%TMOX_USER%"));

        // The file list's Insert always goes into the file list.
        dialog.m_comboFileListFieldCodes->setCurrentIndex(12);
        // Index 12 is FILE: the nine common codes take 0 to 8, followed by BRANCH, BRANCHTYPE and
        // REPOSITORY at 9 to 11. The body is still the text edited last at this point, yet the
        // code goes to the file list.
        dialog.m_editFileList->moveCursor(QTextCursor::End);
        dialog.slotButtonInsertFileList();
        QCOMPARE(dialog.m_editFileList->toPlainText(), QString("F%TMOX_FILE%"));
    }

    // A body of 10240 UTF-16 units is taken, 10241 refused with the dialog
    // left open and the action unchanged (a character outside the basic
    // plane counts two).
    void bodyLimit() {
        struct Row {
            QString body;
            bool taken;
        };
        // One code point, but two units in a QString, because it is stored as a surrogate pair.
        const QString astral = QString::fromUcs4(U"\U0001F600");
        // The last two rows fix the way of counting: 10239 + 2 = 10241 is refused and 10238 + 2 =
        // 10240 is taken. Counted in code points, the third row would be 10240 and would pass.
        const Row rows[] = {
            {QString(10240, QLatin1Char('b')), true},
            {QString(10241, QLatin1Char('b')), false},
            {QString(10239, QLatin1Char('b')) + astral, false},
            {QString(10238, QLatin1Char('b')) + astral, true},
        };
        for (const Row& row : rows) {
            CMOXTriggerEmailAction action;
            CMOXTriggerEditEmailTemplateDlg dialog(nullptr, nullptr, &action, false, false);
            dialog.m_editBody->setPlainText(row.body);
            const QStringList shown = Click(dialog.m_buttonOk);
            if (row.taken) {
                QCOMPARE(shown, QStringList());
                QCOMPARE(action.m_body.GetLength() > 0, true);
            } else {
                QCOMPARE(shown, QStringList{"The email body must be less than 10240 characters."});
                QCOMPARE(action.m_templateState, CMOXTriggerEmailAction::kDefaultTemplates);
                // A new QDialog's result is not Accepted, so this shows that the refused OK did
                // not accept the dialog.
                QVERIFY(dialog.result() != QDialog::Accepted);
            }
        }
    }

    // With a document: each live custom field is offered in the file list
    // box only, a deleted one not at all, and its Insert puts in the code
    // alone.
    void customFieldCodes() {
        // Declared first and so destroyed last: the dialog and the window are gone before the
        // server is.
        tmoxtest::DevServer server;
        QVERIFY(mainwintest::StartServer(server, {"--line", "repo Demo/src", "--line",
                                                  "customfield 1000 1 1 PRIO Priority", "--line",
                                                  "customfield 1001 1 2 OLD Old deleted"}));
        // The connection has to be saved before InitAfterShow runs, because the window is expected
        // to be logged in once that returns. The answerer is likewise created before the call.
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        mainwintest::ModalAnswerer login;
        QVERIFY(window.InitAfterShow() && window.IsLoggedIn());
        CMOXTriggerEmailAction action;
        // The window is passed here where the other tests pass null; it gives the dialog the
        // document with the custom fields.
        CMOXTriggerEditEmailTemplateDlg dialog(&window, nullptr, &action, false, false);
        const QStringList fileCodes = Codes(dialog.m_comboFileListFieldCodes);
        QVERIFY2(fileCodes.contains("%CF_PRIO%"), qPrintable(fileCodes.join(",")));
        QVERIFY(!fileCodes.contains("%CF_OLD%"));
        QVERIFY(!Codes(dialog.m_comboBodyFieldCodes).contains("%CF_PRIO%"));
        // Looked up by code, so the test does not depend on where custom fields stand among the
        // others. The check above has already returned if the code is missing, so the index is not
        // -1.
        const int index = fileCodes.indexOf("%CF_PRIO%");
        QCOMPARE(dialog.m_comboFileListFieldCodes->itemText(index),
                 QString("%CF_PRIO% - The value of the Priority field"));
        dialog.m_comboFileListFieldCodes->setCurrentIndex(index);
        // The default file list text is removed first, so that the comparison shows exactly what
        // Insert added: the code without its description.
        dialog.m_editFileList->clear();
        dialog.slotButtonInsertFileList();
        QCOMPARE(dialog.m_editFileList->toPlainText(), QString("%CF_PRIO%"));
    }

    // The dialog on a code review action's defaults, both tabs, when
    // TMOX_SCREENSHOT_DIR is set.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        // An unset and an empty variable are treated alike, and QSKIP leaves the slot here.
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        CMOXTriggerEmailAction action;
        CMOXTriggerEditEmailTemplateDlg dialog(nullptr, nullptr, &action, false, true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // save() does not create the folder and returns false if it can't write, so a path that
        // doesn't exist fails the test.
        QVERIFY(dialog.grab().save(QDir(QString::fromUtf8(folder)).filePath("email-template.png")));
        dialog.m_tab->setCurrentIndex(1);
        QVERIFY(dialog.grab().save(QDir(QString::fromUtf8(folder)).filePath("email-template-file-list.png")));
    }
};

// A Q_OBJECT class defined in a source file needs its moc output included after the class; without
// the include below, its meta-object code would be missing at link time.
TMOX_QTEST_CLASS(CMOXTriggerEditEmailTemplateDlgTest)
#include "CMOXTriggerEditEmailTemplateDlg_test.moc"
