// The trigger action dialog and the editor over a devserver's cached lists
// (users alice and bob, custom fields, states of which one needs a
// signature): the action kinds offered per timing and event, the deny hint,
// the script, e-mail and custom field checks in order (limits at and one
// past: an integer maximum, UTF-8 bytes of a text, relative hours at the
// 32-bit minute limit), the float rounding question, the e-mail recipients
// built, editing in place, the editor's signature refusal, a new personal
// notification addressed to the logged-in user, and a picture of the editor
// on its Actions tab.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <deque>
#include <memory>

#include "foundation/records/CEmailTemplate.h"
#include "gui/admin/triggers/CMOXAddEditTriggerActionDlg.h"
#include "gui/admin/customfields/CMOXCustomFieldMatchDlg.h"
#include "gui/admin/triggers/CMOXTriggerEditDlg.h"
#include "gui/admin/triggers/CMOXTriggerEditEmailTemplateDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "gui/framework/widgets/CVRRadioListDelegate.h"
#include "gui/framework/widgets/CVRTextEdit.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXSecurityGroup.h"
#include "records/CMOXTrigger.h"
#include "support/DevServer.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/NamedControls.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;

// The entries of the action box as shown. They are compared literally and also used by Choose() to
// find an entry, so a changed wording has to be changed here too.
const QString kDeny = "Prevent the event with [message]";
const QString kComment = "[Set | Append] event's comment with [text]";
const QString kRun = "Run [executable]";
const QString kMail =
    "Send an email to [addresses, users] [consolidating | sending individual mail for each file] using [template]";
const QString kField = "Set custom field to [value]";
const QString kState = "Set state to [state] with comment [comment]";

// A devserver with extra users, custom fields and a group, and a main window logged in to it. It
// takes the path of a file that lists the states.
class Session {
public:
    explicit Session(const QString& states) {
        // Set before the server starts, since the server reads the states file named by this
        // variable.
        qputenv("TMOX_DEVSERVER_STATES", states.toUtf8());
        // The tests refer to the fields by these ids: 1001 Note is a text of at most 10 bytes,
        // 1002 Count an integer from 1 to 10, 1003 Ratio a float, 1004 Due a date and time, 1006
        // Retired is deleted, and 1007 Reviewed is a check box. The group Builders is looked up by
        // its name later.
        m_started = mainwintest::StartServer(
            m_server, {"--user", "alice:alice", "--user", "bob:bob", "--line", "customfield 1001 1 1 TXT Note max=10",
                       "--line", "customfield 1002 2 2 NUM Count min=1 max=10", "--line",
                       "customfield 1003 3 3 FLT Ratio", "--line", "customfield 1004 6 4 WHEN Due time", "--line",
                       "customfield 1005 5 5 OWN Owner", "--line", "customfield 1006 2 6 OLD Retired deleted", "--line",
                       "customfield 1007 7 7 CHK Reviewed", "--line", "group Builders alice -"});
        // Leaves the window pointer null. ok() is then false, and window() must not be called.
        if (!m_started) return;
        mainwintest::SaveServer(m_server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        m_window = std::make_unique<CMOXDocWindow>();
        // Has to exist while InitAfterShow() runs, so that a dialog coming up during login does
        // not wait for a person.
        mainwintest::ModalAnswerer login;
        m_loggedIn = m_window->InitAfterShow() && m_window->IsLoggedIn();
    }
    bool ok() const { return m_started && m_loggedIn; }
    std::string error() const { return m_server.error(); }
    CMOXDocWindow& window() { return *m_window; }

private:
    tmoxtest::DevServer m_server;
    bool m_started = false;
    bool m_loggedIn = false;
    // Declared after the server and so destroyed before it: the window closes while the server
    // object is still there.
    std::unique_ptr<CMOXDocWindow> m_window;
};

QStringList Entries(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

// Takes out every white space character, line breaks included, so that messages can be compared
// without regard to where their text is wrapped. It works on its own copy of the list.
QStringList Squashed(QStringList texts) {
    for (QString& text : texts) text.remove(QRegularExpression(QStringLiteral("\\s")));
    return texts;
}

// OK pressed with the steps answering; the texts shown.
QStringList PressOk(QDialog& dialog, std::deque<tmoxqtest::Step> steps = {}) {
    // result() keeps its value from an earlier press. Resetting it means that Accepted afterwards
    // can only come from this one.
    dialog.setResult(QDialog::Rejected);
    Driver driver(std::move(steps));
    // accept() is called directly, so the dialog need not be visible. Boxes that it opens are
    // closed by the driver and their texts returned, even when no steps are given.
    return driver.Run([&] { dialog.accept(); });
}

// Picks an entry as a user would. setCurrentIndex() alone does not emit activated, which Qt keeps
// for user choices, so the signal is sent by hand for the dialog to switch its page.
void Choose(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    // A missing entry marks the test as failed but returns only from this helper; the calling test
    // goes on.
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Finds a row by the code in its user data: small numbers such as 0, 2, 3 and 5 for the fixed
// rows, and the field's id, such as 1006, for a custom field. Returns null when there is no such
// row.
QListWidgetItem* WhenRow(CMOXTriggerEditDlg& dialog, int code) {
    for (int i = 0; i < dialog.m_listTriggerWhen->count(); ++i)
        if (dialog.m_listTriggerWhen->item(i)->data(Qt::UserRole).toInt() == code) return dialog.m_listTriggerWhen->item(i);
    return nullptr;
}

// The code of the Trigger When row whose radio button is on; -1 for none.
int ChosenWhen(CMOXTriggerEditDlg& dialog) {
    for (int i = 0; i < dialog.m_listTriggerWhen->count(); ++i)
        if (dialog.m_listTriggerWhen->item(i)->data(CVRRadioListDelegate::CheckedRole).toBool())
            return dialog.m_listTriggerWhen->item(i)->data(Qt::UserRole).toInt();
    return -1;
}

// Chooses a Trigger When row as its radio button does, the steps answering
// what it opens; the texts shown.
QStringList ChooseWhen(CMOXTriggerEditDlg& dialog, int code, std::deque<tmoxqtest::Step> steps = {}) {
    QListWidgetItem* row = WhenRow(dialog, code);
    // Returns a text that no caller expects, so a missing row fails the caller's comparison
    // instead of being dereferenced.
    if (!row) return {"no row"};
    Driver driver(std::move(steps));
    // Setting the checked role is what a click on the radio button comes down to. The event
    // chooser and the questions open inside this call and are handled by the steps.
    return driver.Run([&] { row->setData(CVRRadioListDelegate::CheckedRole, true); });
}

// Picks the event of that number in the event chooser and presses OK.
tmoxqtest::Step PickEvent(int event) {
    return On<CMOXCustomFieldComboMatchDlg>([event](CMOXCustomFieldComboMatchDlg& d) {
        // The entry is found by its event number, not by its text, so the wording of the chooser
        // does not matter.
        d.m_comboValue->setCurrentIndex(d.m_comboValue->findData(event));
        d.accept();
    });
}

// The type numbers of the actions in their order, as texts. The trigger from
// StateAndEmailTrigger() gives "6", "4": 6 for the state action, 4 for the e-mail action.
QStringList Kinds(const CMOXTrigger& trigger) {
    QStringList out;
    for (uint32_t i = 1; i <= trigger.GetActions().GetCount(); ++i)
        out << QString::number(trigger.GetActions().FetchTriggerActionAt(i)->GetType());
    return out;
}

// A trigger with a state action first and an e-mail action second. After a commit or a repository
// move only the second kind is offered, so the tests of conflicting actions start from here. The
// order matters to callers that take an action by its position.
std::unique_ptr<CMOXTrigger> StateAndEmailTrigger() {
    auto trigger = std::make_unique<CMOXTrigger>();
    trigger->m_name = CZQString("T");
    trigger->m_branchID = CMOXTrigger::kAllBranches;
    trigger->AddAction(new CMOXTriggerStateAction());
    auto* email = new CMOXTriggerEmailAction();
    email->AddEmailRecipient(new CMOXMailRecipient(CZQString("alice"), CZQString(), 1, 1));
    trigger->AddAction(email);
    return trigger;
}

}  // namespace

// The tests share one logged-in session, since they read the cached lists but do not change them
// on the server. Each test builds its own dialog and its own trigger or action.
class CMOXAddEditTriggerActionDlgTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    // Declared after the folder, so that even without cleanupTestCase() the server goes before the
    // folder holding its states file.
    std::unique_ptr<Session> m_session;

    // The main window is itself the client document that the dialogs ask for.
    CMOXClientDoc* Doc() { return &m_session->window(); }

    // An after-event dialog on a check-in, adding.
    std::unique_ptr<CMOXAddEditTriggerActionDlg> After(CMOXTriggerAction** slot) {
        return std::make_unique<CMOXAddEditTriggerActionDlg>(Doc(), nullptr, false, false, slot, false, false, false,
                                                             false, false, false, false, false);
    }

private slots:
    void initTestCase() {
        MOXLoadAllResources();
        const QString states = m_folder.filePath("states");
        QFile file(states);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // State 2 needs a signature and state 3 is deleted, which leaves New and Done as the
        // states an action may set. The tests use these numbers as state ids.
        file.write("state 1 - New\nstate 2 signature Approved\nstate 3 deleted Old\nstate 4 - Done\n");
        // Closed before the session is built, so that the whole text is on disk when the server
        // reads it.
        file.close();
        m_session = std::make_unique<Session>(states);
        // When initTestCase() fails, Qt Test runs no test function, so the tests can use the
        // session without checking it again.
        QVERIFY2(m_session->ok(), m_session->error().c_str());
    }
    // Takes down the window and then the server while the test run is still active, instead of
    // leaving it to the destruction of the test object.
    void cleanupTestCase() { m_session.reset(); }

    void actionKinds_data() {
        QTest::addColumn<bool>("before");
        QTest::addColumn<int>("event");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("hint");
        // Before an event the choices are denying, commenting and, for a check-in, running a
        // script. The row has no hint, as the blank deny message is explained only for the four
        // events below it.
        QTest::newRow("before a check-in") << true << 1 << QStringList{kDeny, kComment, kRun} << QString();
        QTest::newRow("before a rebase: no script")
            << true << 8 << QStringList{kDeny, kComment}
            << "<b>Leave the message blank when preventing the [Rebase] event to silently skip the file.</b>";
        QTest::newRow("before a promote") << true << 7 << QStringList{kDeny, kComment}
                                          << "<b>Leave the message blank when preventing the [Promote from] event to "
                                             "silently skip the file.</b>";
        QTest::newRow("before a rollback rebase")
            << true << 29 << QStringList{kDeny, kComment}
            << "<b>Leave the message blank when preventing the [Rollback rebase] event to silently skip the file.</b>";
        QTest::newRow("before a rollback promote")
            << true << 28 << QStringList{kDeny, kComment}
            << "<b>Leave the message blank when preventing the [Rollback promote] event to silently skip the file.</b>";
        // After a check-in there is a file version to act on with a field or a state. The commit
        // (15) and repository move (25) rows expect only the script and the e-mail.
        QTest::newRow("after a check-in") << false << 1 << QStringList{kRun, kMail, kField, kState} << QString();
        QTest::newRow("after a changelist commit") << false << 15 << QStringList{kRun, kMail} << QString();
        QTest::newRow("after a repository move") << false << 25 << QStringList{kRun, kMail} << QString();
    }

    void actionKinds() {
        QFETCH(bool, before);
        QFETCH(int, event);
        QFETCH(QStringList, entries);
        QFETCH(QString, hint);
        CMOXTriggerAction* action = nullptr;
        // The event is passed as one flag per special case, in the order 15, 25, 8, 7, 29, 28. The
        // last four are combined with "before", because they matter only when the event can still
        // be prevented.
        CMOXAddEditTriggerActionDlg dialog(Doc(), nullptr, before, false, &action, event == 15, event == 25,
                                           before && event == 8, before && event == 7, before && event == 29,
                                           before && event == 28, false, false);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Trigger Action"));
        QCOMPARE(Entries(dialog.m_pcomboAction), entries);
        // The page belongs to the first entry of the box: 0 is the deny page, first before an
        // event, and 2 is the script page, first after one.
        QCOMPARE(dialog.m_pstackParameters->currentIndex(), before ? 0 : 2);
        // isHidden() tells whether the label itself was hidden. isVisible() would be false for
        // every row here, because the dialog is never shown.
        QCOMPARE(dialog.m_plabelDenyInfo->isHidden(), hint.isEmpty());
        if (!hint.isEmpty()) QCOMPARE(dialog.m_plabelDenyInfo->text(), hint);
        // The states: the default, then the live ones without a signature.
        QCOMPARE(Entries(dialog.m_pcomboState), (QStringList{"<Default State>", "New", "Done"}));
    }

    void scriptPath() {
        CMOXTriggerAction* action = nullptr;
        auto dialog = After(&action);
        // Blanks alone count as no path. The refusal must leave both the result and the caller's
        // slot untouched.
        dialog->m_peditExecutable->setText("   ");
        QCOMPARE(PressOk(*dialog), QStringList{"Executable location cannot be blank."});
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(!action);
        // The same dialog is used again after its refusal. The blanks around the path are taken
        // off before it is stored.
        dialog->m_peditExecutable->setText("  /usr/local/bin/hook  ");
        QVERIFY(PressOk(*dialog).isEmpty());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        auto* script = dynamic_cast<CMOXTriggerScriptAction*>(action);
        QVERIFY(script);
        QCOMPARE(ToQString(script->m_path), QStringLiteral("/usr/local/bin/hook"));
        // The dialog's own pointer and the caller's slot name the same object, so it must be
        // deleted only once, which the test does.
        QCOMPARE(dialog->m_pNewTriggerAction, action);
        delete action;
    }

    // An edited script action whose stored path is all blanks, left as it
    // showed: the path is blank, and OK keeps the dialog open.
    void storedBlankScriptPathRefused() {
        auto* script = new CMOXTriggerScriptAction();
        script->m_path = CZQString("   ");
        CMOXTriggerAction* action = script;
        CMOXAddEditTriggerActionDlg dialog(Doc(), nullptr, true, false, &action, false, false, false, false, false,
                                           false, false, false);
        // Nothing is typed, so this covers the case where a field that was not changed could hand
        // back the stored text without the check for blanks.
        QCOMPARE(PressOk(dialog), QStringList{"Executable location cannot be blank."});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // After the refusal the slot still holds the original action, which the test therefore
        // deletes itself.
        QCOMPARE(action, static_cast<CMOXTriggerAction*>(script));
        delete action;
    }

    // Editing replaces the action: the old one is the dialog's to delete,
    // the new one set or appended as chosen.
    void editCommentInPlace() {
        auto* comment = new CMOXTriggerCommentAction();
        // 0 stands for appending and 1 for setting. The box lists Set first, so choosing index 0
        // below must end up as a stored 1.
        comment->m_set = 0;
        comment->m_text = CZQString("old");
        CMOXTriggerAction* action = comment;
        CMOXAddEditTriggerActionDlg dialog(Doc(), nullptr, true, false, &action, false, false, false, false, false,
                                           false, false, false);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Trigger Action"));
        QCOMPARE(dialog.m_pcomboAction->currentText(), kComment);
        QCOMPARE(dialog.m_pcomboSetAppend->currentText(), QStringLiteral("Append"));
        QCOMPARE(dialog.m_peditActionComment->toPlainText(), QStringLiteral("old"));
        dialog.m_pcomboSetAppend->setCurrentIndex(0);
        dialog.m_peditActionComment->setPlainText("new");
        QVERIFY(PressOk(dialog).isEmpty());
        auto* result = dynamic_cast<CMOXTriggerCommentAction*>(action);
        // The old pointer is only compared and not followed, as the dialog has already deleted
        // what it pointed to.
        QVERIFY(result && result != comment);
        QCOMPARE(result->m_set, uint8_t(1));
        QCOMPARE(ToQString(result->m_text), QStringLiteral("new"));
        // Deletes the new action only; deleting the old one as well would free it twice.
        delete action;
    }

    // An action's texts from the server (a deny message, a comment, a
    // script path) holding a right-to-left override and a line feed show
    // escaped (the boxes keep their lines) and, left as they showed, the
    // edited action keeps their own bytes.
    void actionTextsShowAsTheyAre() {
        // The three bytes E2 80 AE are U+202E in UTF-8, the right-to-left override.
        const CZQString raw("no\xE2\x80\xAE\nyes");
        // The two forms differ only in the line feed: a text box shows it as a real line break, a
        // one-line field has to write it as \x0A.
        const QString inBox = QStringLiteral("no\\u{202E}\nyes"), inLine = QStringLiteral("no\\u{202E}\\x0Ayes");
        // Compares by pointer and length, so that no conversion to QString can hide a changed
        // byte.
        const auto bytes = [](const CZQString& t) { return QByteArray(t.GetSafeStringPtr(), int(t.GetLength())); };
        // One row per kind: how to build the action, how to read its field in the dialog, what
        // that field must show, and how to read the text back from the action that OK produced.
        const struct {
            const char* kind;
            std::function<CMOXTriggerAction*()> make;
            std::function<QString(CMOXAddEditTriggerActionDlg&)> field;
            QString shown;
            std::function<CZQString(CMOXTriggerAction*)> text;
        } rows[] = {
            {"deny",
             [&] {
                 auto* a = new CMOXTriggerDenyAction();
                 a->m_message = raw;
                 return a;
             },
             [](CMOXAddEditTriggerActionDlg& d) { return d.m_peditDenyMessage->toPlainText(); }, inBox,
             [](CMOXTriggerAction* a) { return dynamic_cast<CMOXTriggerDenyAction*>(a)->m_message; }},
            {"comment",
             [&] {
                 auto* a = new CMOXTriggerCommentAction();
                 a->m_text = raw;
                 return a;
             },
             [](CMOXAddEditTriggerActionDlg& d) { return d.m_peditActionComment->toPlainText(); }, inBox,
             [](CMOXTriggerAction* a) { return dynamic_cast<CMOXTriggerCommentAction*>(a)->m_text; }},
            {"script",
             [&] {
                 auto* a = new CMOXTriggerScriptAction();
                 a->m_path = raw;
                 return a;
             },
             [](CMOXAddEditTriggerActionDlg& d) { return d.m_peditExecutable->text(); }, inLine,
             [](CMOXTriggerAction* a) { return dynamic_cast<CMOXTriggerScriptAction*>(a)->m_path; }},
        };
        for (const auto& row : rows) {
            // The slot is overwritten by OK, so the first pointer is kept aside to prove that a
            // new action took its place.
            CMOXTriggerAction* action = row.make();
            CMOXTriggerAction* original = action;
            CMOXAddEditTriggerActionDlg dialog(Doc(), nullptr, true, false, &action, false, false, false, false, false,
                                               false, false, false);
            // QVERIFY2 is used in this loop so that a failure names the kind; the line number
            // would be the same for the three rows.
            QVERIFY2(row.field(dialog) == row.shown, qPrintable(QString("%1: %2").arg(row.kind, row.field(dialog))));
            QVERIFY2(PressOk(dialog).isEmpty(), row.kind);
            QVERIFY2(action && action != original, row.kind);
            // If the shown text were written back, the action would now hold the escape sequence
            // as plain characters in place of the original bytes.
            QVERIFY2(bytes(row.text(action)) == bytes(raw), row.kind);
            delete action;
        }
    }

    // A kind this trigger no longer offers (a state action after a commit):
    // no entry, and OK keeps the action as it was.
    void kindNotOfferedKeepsAction() {
        auto* state = new CMOXTriggerStateAction();
        CMOXTriggerAction* action = state;
        // The first flag after the slot marks a changelist commit, after which only the script and
        // the e-mail are offered, so the state action has no entry to select.
        CMOXAddEditTriggerActionDlg dialog(Doc(), nullptr, false, false, &action, true, false, false, false, false,
                                           false, false, false);
        QCOMPARE(dialog.m_pcomboAction->currentIndex(), -1);
        PressOk(dialog);
        // The slot must still hold the same object. No new action was made, so the test deletes
        // the one it created.
        QCOMPARE(action, static_cast<CMOXTriggerAction*>(state));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        delete action;
    }

    void emailChecks() {
        CMOXTriggerAction* action = nullptr;
        auto dialog = After(&action);
        Choose(dialog->m_pcomboAction, kMail);
        QCOMPARE(dialog->m_pstackParameters->currentIndex(), 3);
        // No recipient box is checked at this point, which is reported differently from the next
        // case, where a box is checked but its list is empty.
        QCOMPARE(PressOk(*dialog), QStringList{"You must check at least one email recipient option."});
        // Checking the box enables the user list but selects nobody in it, so the option brings no
        // recipient.
        dialog->m_pcheckboxMOXUser->setChecked(true);
        QVERIFY(dialog->m_pmultifunctioncomboboxMOXUser->isEnabled());
        QCOMPARE(Squashed(PressOk(*dialog)),
                 Squashed({"No email recipient options are checked or there are no recipients selected for the given "
                           "option"}));
        // The current user lets empty lists pass.
        dialog->m_pcheckboxCurrentUser->setChecked(true);
        dialog->m_pcheckboxEmailAddress->setChecked(true);
        // The text is split at semicolons, the blanks are trimmed and empty pieces dropped: the
        // five pieces here leave two addresses.
        dialog->m_plineeditEmail->setText(" a@example.com ; ;b@example.com;");
        QVERIFY(PressOk(*dialog).isEmpty());
        auto* email = dynamic_cast<CMOXTriggerEmailAction*>(action);
        QVERIFY(email);
        QStringList recipients;
        for (uint32_t i = 1; i <= email->GetEmailRecipientCount(); ++i) {
            const CMOXMailRecipient* r = email->GetEmailRecipientAt(i);
            // One text per recipient, made of name, address and "me" for the current user, so that
            // order and contents can be compared together.
            recipients << ToQString(r->m_name) + "|" + ToQString(r->m_address) + "|" + (r->m_extraFlag ? "me" : "");
        }
        // Typed addresses come first, with the address in angle brackets as their name; the
        // current user comes last, with neither name nor address. The user option is still checked
        // but adds nobody.
        QCOMPARE(recipients,
                 (QStringList{"<a@example.com>|a@example.com|", "<b@example.com>|b@example.com|", "||me"}));
        // Consolidating was not touched, so this is the dialog's default for a new e-mail action.
        QCOMPARE(email->m_consolidate, uint8_t(1));
        delete action;
    }

    void customFieldChecks_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("accepted");
        const QString longer = "The text value you have entered for the Note field is longer than the specified maximum "
                               "length.";
        // The limit of 10 counts bytes of UTF-8. Ten plain letters take 10 bytes and fit, while
        // ten times U+00E9 take two bytes each, 20 in all, and do not.
        QTest::newRow("text at its 10 bytes") << "Note" << "abcdefghij" << QString() << true;
        QTest::newRow("text of 10 characters, 20 bytes") << "Note" << QString(10, QChar(0xE9)) << longer << false;
        QTest::newRow("integer at its maximum") << "Count" << "10" << QString() << true;
        QTest::newRow("integer one past its maximum")
            << "Count" << "11"
            << "The value you have entered for the Count field is greater than the specified maximum value." << false;
        QTest::newRow("integer below its minimum")
            << "Count" << "0"
            << "The value you have entered for the Count field is less than the specified minimum value." << false;
        // Leaving the field empty is accepted although the minimum is 1: it stands for no value,
        // not for 0.
        QTest::newRow("empty integer: no value") << "Count" << "" << QString() << true;
    }

    void customFieldChecks() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, accepted);
        CMOXTriggerAction* action = nullptr;
        auto dialog = After(&action);
        Choose(dialog->m_pcomboAction, kField);
        Choose(dialog->m_pcomboCustomField, field);
        QCOMPARE(dialog->m_pstackCFValue->currentIndex(), 0);
        // With the validator gone, it is the check made by OK alone that accepts or refuses the
        // text.
        dialog->m_peditCFLineEditValue->setValidator(nullptr);
        dialog->m_peditCFLineEditValue->setText(typed);
        const QStringList texts = PressOk(*dialog);
        // An empty expected text means that no box may appear, so it is turned into an empty list
        // and not into a list with one empty text.
        QCOMPARE(Squashed(texts), Squashed(shown.isEmpty() ? QStringList{} : QStringList{shown}));
        QCOMPARE(dialog->result() == QDialog::Accepted, accepted);
        QCOMPARE(action != nullptr, accepted);
        // The cast of a null action gives null, so the refused rows skip this block.
        if (auto* set = dynamic_cast<CMOXTriggerCustomFieldAction*>(action)) {
            QVERIFY(set->PeekCustomFieldValue());
            // An accepted empty text yields an action whose value holds no datum, which is how
            // clearing a field differs from setting it.
            QCOMPARE(set->PeekCustomFieldValue()->HasDatum(), !typed.isEmpty());
        }
        QVERIFY(!accepted || dialog->m_pNewTriggerAction == action);
        delete action;
    }

    void floatRounding() {
        CMOXTriggerAction* action = nullptr;
        auto dialog = After(&action);
        Choose(dialog->m_pcomboAction, kField);
        Choose(dialog->m_pcomboCustomField, "Ratio");
        dialog->m_peditCFLineEditValue->setText("1.50");
        // The typed text 1.50 differs from 1.5, the way the number is written back, and that is
        // enough to ask even though the value is the same.
        const QString question = "The float value needs to be rounded and will be modified from 1.50 to 1.5.";
        QCOMPARE(Squashed(PressOk(*dialog, {Answer("Cancel")})), Squashed({question}));
        // Cancel gives up this press of OK only: no action is made and the typed text stays, so
        // the same dialog can be tried again.
        QVERIFY(!action);
        QCOMPARE(dialog->m_peditCFLineEditValue->text(), QStringLiteral("1.50"));
        QCOMPARE(Squashed(PressOk(*dialog, {Answer("OK")})), Squashed({question}));
        // Once confirmed, the rounded text also replaces what was typed in the field.
        QCOMPARE(dialog->m_peditCFLineEditValue->text(), QStringLiteral("1.5"));
        auto* set = dynamic_cast<CMOXTriggerCustomFieldAction*>(action);
        QVERIFY(set && set->PeekCustomFieldValue());
        QCOMPARE(set->PeekCustomFieldValue()->GetDouble(), 1.5);
        delete action;
    }

    // Hours are kept as 32-bit minutes: the largest whole number of hours
    // that fits is taken, one more is refused rather than wrapped.
    void relativeHours_data() {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("minutes");
        QTest::newRow("2 hours") << "2" << true << 120;
        // 35791394 hours are 2147483640 minutes, just under the 32-bit limit of 2147483647. One
        // more hour would be 2147483700.
        QTest::newRow("at the limit") << QString::number(CMOXAddEditTriggerActionDlg::kMaxRelativeHours) << true
                                      << CMOXAddEditTriggerActionDlg::kMaxRelativeHours * 60;
        QTest::newRow("one past the limit") << QString::number(CMOXAddEditTriggerActionDlg::kMaxRelativeHours + 1)
                                            << false << 0;
        // The lower limit is the upper one with its sign changed, so the range is the same on both
        // sides of zero.
        QTest::newRow("negative, one past") << QString::number(-CMOXAddEditTriggerActionDlg::kMaxRelativeHours - 1)
                                            << false << 0;
        QTest::newRow("past 64 bits") << "99999999999999999999999" << false << 0;
        QTest::newRow("no number reads as 0") << "soon" << true << 0;
        // The leading star is only a mark for the test: the hours are typed but then "Current
        // time" is chosen, so the number must be neither checked nor stored.
        QTest::newRow("too large but unused: 0") << "*99999999999" << true << 0;
    }

    void relativeHours() {
        QFETCH(QString, hours);
        QFETCH(bool, accepted);
        QFETCH(int, minutes);
        CMOXTriggerAction* action = nullptr;
        auto dialog = After(&action);
        Choose(dialog->m_pcomboAction, kField);
        Choose(dialog->m_pcomboCustomField, "Due");
        // Page 2 holds the date and time controls; Due has a time part, so the time group has to
        // be there as well.
        QCOMPARE(dialog->m_pstackCFValue->currentIndex(), 2);
        QVERIFY(!dialog->m_groupTime->isHidden());
        // Gives the date part a valid choice, so that only the time part can make OK refuse.
        dialog->m_radioDateCurrent->setChecked(true);
        const bool unused = hours.startsWith('*');
        if (unused) hours.remove(0, 1);
        dialog->m_radioTimeRelative->setChecked(true);
        QVERIFY(dialog->m_editTimeRelative->isEnabled());
        dialog->m_editTimeRelative->setText(hours);
        // Switching after the text was entered leaves the too large number in the field, which is
        // the case being tested.
        if (unused) dialog->m_radioTimeCurrent->setChecked(true);
        const QStringList texts = PressOk(*dialog);
        QCOMPARE(dialog->result() == QDialog::Accepted, accepted);
        if (!accepted) {
            // The text names both limits, so it has to follow if kMaxRelativeHours changes.
            QCOMPARE(texts, QStringList{"The relative time must be between -35791394 and 35791394 hours."});
            QVERIFY(!action);
            return;
        }
        auto* set = dynamic_cast<CMOXTriggerCustomFieldAction*>(action);
        QVERIFY(set);
        QCOMPARE(set->m_dateSetting.GetMinuteOffset(), minutes);
        // In the stored setting time type 1 is a relative time and 2 the current time; date type 2
        // is the current date.
        QCOMPARE(set->m_dateSetting.GetTimeType(), unused ? 2 : 1);
        QCOMPARE(set->m_dateSetting.GetDateType(), 2);
        // These rows were stored as 0 although something else was typed, such as "soon", so
        // showing them again could not give back the typed text.
        if (unused || minutes == 0) {
            delete action;
            return;
        }
        // Shown again in whole hours.
        CMOXAddEditTriggerActionDlg again(Doc(), nullptr, false, false, &action, false, false, false, false, false,
                                          false, false, false);
        // 120 minutes come back as "2", and 2147483640 minutes as 35791394, the number that was
        // typed.
        QCOMPARE(again.m_editTimeRelative->text(), hours);
        delete action;
    }

    // The e-mail and custom field pages' controls by object name, with
    // their texts (null: not compared).
    void pageControlsByName() {
        CMOXTriggerAction* action = nullptr;
        CMOXAddEditTriggerActionDlg dialog(Doc(), nullptr, false, false, &action, false, false, false, false, false,
                                           false, false, false);
        const tmoxqtest::NamedControl rows[] = {
            {"m_pcheckboxCurrentUser", "Send to current user"},
            {"m_pcheckboxMOXUser", "Send to the following users:"},
            {"m_pcheckboxLastUser", "Send to last user to perform event:"},
            {"m_pcheckboxAuthors", "Send to code review authors"},
            {"m_pcheckboxReviewers", "Send to code review reviewers"},
            {"m_pcomboReviewers", ""},
            {"m_pcheckboxCustomfFieldUser", "Send to user defined by custom fields:"},
            {"m_pcheckboxEmailAddress", "Send to these email addresses:"},
            {"m_pcheckConsolidateEmail", "&Consolidate multiple file events into one email"},
            {"m_pbuttonEditEmailTemplate", "&Edit email template..."},
            {"m_pstackCustomFields", ""},
            {"m_pstackCFValue", ""},
            {"m_labelInputRestrictions", nullptr},
            {"m_labelNoCFDefinitions", "There are no custom field definitions to display."},
            {"m_groupDate", "Date Value"},
            {"m_radioDateSpecific", ""},
            {"m_editDateSpecific", ""},
            {"m_radioDateRelative", ""},
            {"m_comboDateRelative", ""},
            {"m_labelDateRelative", "from date of event"},
            {"m_radioDateCurrent", "Current date"},
            {"m_radioDateNotSet", "Not set"},
            {"m_groupTime", "Time Value"},
            {"m_radioTimeSpecific", ""},
            {"m_editTimeSpecific", ""},
            {"m_radioTimeRelative", ""},
            {"m_labelTimeRelative", "hours from time of event"},
            {"m_radioTimeCurrent", "Current time"},
        };
        // The faults are joined into one text, so a failure lists them together instead of
        // stopping at the first.
        QCOMPARE(tmoxqtest::NamedControlFaults(dialog, rows).join("; "), QString());
        delete action;
    }

    void relativeMinutesShownInWholeHours() {
        auto* set = new CMOXTriggerCustomFieldAction();
        set->SetCustomFieldValue(new CMOXCustomFieldValue(kMOXCustomFieldTypeDateTime, 1004));
        set->m_dateSetting.SetDateType(2);
        set->m_dateSetting.SetTimeType(1);
        // 90 minutes are one and a half hours. The field takes whole hours only, so it shows 1.
        set->m_dateSetting.SetMinuteOffset(90);
        CMOXTriggerAction* action = set;
        CMOXAddEditTriggerActionDlg dialog(Doc(), nullptr, false, false, &action, false, false, false, false, false,
                                           false, false, false);
        QCOMPARE(dialog.m_pcomboCustomField->currentText(), QStringLiteral("Due"));
        QVERIFY(dialog.m_radioTimeRelative->isChecked());
        QCOMPARE(dialog.m_editTimeRelative->text(), QStringLiteral("1"));
        // OK was not pressed, so the slot still holds the action built above.
        delete action;
    }

    // The editor refuses a state that needs a signature, after its other
    // questions, and leaves the trigger whole.
    void signatureStateRefused() {
        auto trigger = std::make_unique<CMOXTrigger>();
        trigger->m_name = CZQString("sign");
        trigger->m_branchID = CMOXTrigger::kAllBranches;
        auto* state = new CMOXTriggerStateAction();
        // State 2 is Approved, the one listed as needing a signature.
        state->m_stateID = 2;
        trigger->AddAction(state);
        // The editor takes this pointer by reference and changes it when the trigger is accepted.
        // A separate variable leaves the unique_ptr as the owner.
        CMOXTrigger* slot = trigger.get();
        CMOXTriggerEditDlg dialog(Doc(), false, slot, nullptr);
        // The row already carries the warning when the editor opens, before OK is tried.
        QVERIFY(dialog.m_listActions->item(0)->text().endsWith(
            " **Warning - invalid action. State requires electronic signature** "));
        // The first text is the question answered with Yes, so the refusal is expected as the
        // second one.
        const QStringList texts = PressOk(dialog, {Answer("&Yes")});
        QCOMPARE(texts.value(1), QStringLiteral("Cannot save trigger: Triggers may not set a state that requires an "
                                                "electronic signature."));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // An unchanged slot shows that the refused trigger was not handed back.
        QCOMPARE(slot, trigger.get());
    }

    void personalNotificationForMe() {
        // A null slot asks for a new trigger, and the true passed to the editor makes it a
        // personal notification.
        CMOXTrigger* slot = nullptr;
        CMOXTriggerEditDlg dialog(Doc(), true, slot, nullptr);
        const CMOXTriggerActionList& actions = dialog.GetWorkingTrigger()->GetActions();
        // The e-mail action is there before anything is entered, so the editor itself adds it for
        // the user who is logged in.
        QCOMPARE(actions.GetCount(), 1u);
        const auto* email = dynamic_cast<const CMOXTriggerEmailAction*>(actions.FetchTriggerActionAt(1));
        QVERIFY(email && email->GetEmailRecipientCount() == 1);
        QCOMPARE(ToQString(email->GetEmailRecipientAt(1)->m_name), QStringLiteral("demo"));
        dialog.m_editDescription->setText("Mine");
        PressOk(dialog, {Answer("&Yes")});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // On acceptance the slot, null until now, receives the editor's working trigger.
        QCOMPARE(slot, dialog.GetWorkingTrigger());
        QCOMPARE(slot->m_afterEvent, uint8_t(1));
    }

    // Choosing "when a changelist is committed" or "Move repository" over a
    // state action asks first: No keeps the event and every action, Yes
    // drops the state action and keeps the e-mail action.
    void triggerWhenConflictingActions_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("event");
        QTest::addColumn<QStringList>("kinds");
        // "code" is the row to choose and "event" the number the trigger must have afterwards.
        // After No it is still 1, the event the trigger started with.
        QTest::newRow("commit, No") << 5 << "&No" << 1 << QStringList{"6", "4"};
        QTest::newRow("commit, Yes") << 5 << "&Yes" << 15 << QStringList{"4"};
        QTest::newRow("move repository, No") << 2 << "&No" << 1 << QStringList{"6", "4"};
        QTest::newRow("move repository, Yes") << 2 << "&Yes" << 25 << QStringList{"4"};
    }

    void triggerWhenConflictingActions() {
        QFETCH(int, code);
        QFETCH(QString, answer);
        QFETCH(int, event);
        QFETCH(QStringList, kinds);
        auto trigger = StateAndEmailTrigger();
        CMOXTrigger* slot = trigger.get();
        CMOXTriggerEditDlg dialog(Doc(), false, slot, nullptr);
        std::deque<tmoxqtest::Step> steps;
        // The "on a ..." row first opens the event chooser. The conflict question follows once an
        // event has been picked, so the order of the steps matters.
        if (code == 2) steps.push_back(PickEvent(25));
        steps.push_back(Answer(answer));
        const QStringList texts = ChooseWhen(dialog, code, std::move(steps));
        // Only the question gives a text; the chooser is not a message box.
        QCOMPARE(texts.size(), 1);
        QVERIFY(texts.first().startsWith("There are conflicting actions in this trigger."));
        QCOMPARE(int(dialog.GetWorkingTrigger()->m_eventID), event);
        QCOMPARE(Kinds(*dialog.GetWorkingTrigger()), kinds);
        // The radio button must agree with the event: 15 belongs to row 5, 25 to row 2, and the
        // old event 1 to row 3. After No the button therefore has to jump back from the row that
        // was chosen.
        QCOMPARE(ChosenWhen(dialog), event == 15 ? 5 : event == 25 ? 2 : 3);
        if (event == 25)
            QCOMPARE(WhenRow(dialog, 2)->text(), QStringLiteral("on a [Move repository]"));
        // The caller's trigger keeps both.
        QCOMPARE(Kinds(*trigger), (QStringList{"6", "4"}));
    }

    void commitWithScriptAndEmailAsksNothing() {
        auto trigger = StateAndEmailTrigger();
        // Positions count from 1, so this is the state action, which StateAndEmailTrigger() puts
        // first.
        CMOXTriggerAction* state = trigger->GetActions().FetchTriggerActionAtNonConst(1);
        trigger->GetActions().RemoveAndDeleteAction(state);
        trigger->AddAction(new CMOXTriggerScriptAction());
        CMOXTrigger* slot = trigger.get();
        CMOXTriggerEditDlg dialog(Doc(), false, slot, nullptr);
        // The script and the e-mail are both offered after a commit, so there is no conflict to
        // ask about.
        QVERIFY(ChooseWhen(dialog, 5).isEmpty());
        QCOMPARE(int(dialog.GetWorkingTrigger()->m_eventID), 15);
        // A commit runs after the event only.
        QVERIFY(!dialog.m_radioPreTrigger->isEnabled() && dialog.m_radioPostTrigger->isChecked());
    }

    // Check out runs before the event only: offered while the before-event
    // button is checked, and once chosen the after-event button is off.
    void checkOutBeforeOnly() {
        auto trigger = std::make_unique<CMOXTrigger>();
        trigger->m_branchID = CMOXTrigger::kAllBranches;
        // 0 makes this a trigger that runs before the event, which the check out event requires.
        trigger->m_afterEvent = 0;
        CMOXTrigger* slot = trigger.get();
        CMOXTriggerEditDlg dialog(Doc(), false, slot, nullptr);
        QVERIFY(dialog.m_radioPreTrigger->isChecked());
        // The rest of the test works with event 16, Check out, found in the chooser by its number.
        ChooseWhen(dialog, 2, {PickEvent(16)});
        QCOMPARE(int(dialog.GetWorkingTrigger()->m_eventID), 16);
        QVERIFY(!dialog.m_radioPostTrigger->isEnabled());
        QVERIFY(dialog.m_radioPreTrigger->isChecked());
        QCOMPARE(WhenRow(dialog, 2)->text(), QStringLiteral("on a [Check out]"));
        // After the event the chooser does not offer it.
        dialog.m_radioPreTrigger->setEnabled(true);
        // Choosing Check out has locked the after-event button, so both are released by hand to
        // reach a state in which the chooser must leave the event out.
        dialog.m_radioPostTrigger->setEnabled(true);
        // Starts as true, so the test fails if the chooser never opens.
        bool offered = true;
        // Moves to another row first, so that choosing row 2 again is a change and opens the
        // chooser.
        ChooseWhen(dialog, 3);
        dialog.m_radioPostTrigger->setChecked(true);
        ChooseWhen(dialog, 2, {On<CMOXCustomFieldComboMatchDlg>([&offered](CMOXCustomFieldComboMatchDlg& d) {
                       offered = d.m_comboValue->findData(16) >= 0;
                       d.reject();
                   })});
        QVERIFY(!offered);
    }

    // A trigger-when rule on a deleted custom field: its row is red, the
    // warning shows, and leaving it keeps the rule aside; choosing the row
    // again puts that same rule back with event 18.
    void deletedCustomFieldSetAside() {
        auto trigger = std::make_unique<CMOXTrigger>();
        trigger->m_name = CZQString("old");
        trigger->m_branchID = CMOXTrigger::kAllBranches;
        // Event 18 goes together with a rule on a custom field, and the field here is 1006, the
        // deleted one.
        trigger->m_eventID = 18;
        auto* rule = new CMOXIntegerRule(1006);
        rule->m_category = 3;
        // The value serves as a mark: finding 7 again at the end shows that the old rule came back
        // and not a newly made one.
        rule->m_value = 7;
        trigger->AddTriggerWhenRule(rule);
        CMOXTrigger* slot = trigger.get();
        CMOXTriggerEditDlg dialog(Doc(), false, slot, nullptr);
        QCOMPARE(ChosenWhen(dialog), 1006);
        QCOMPARE(WhenRow(dialog, 1006)->foreground().color(), QColor(Qt::red));
        // The row is drawn by a radio button laid over the list item, so the red colour has to be
        // set on both and is checked on both.
        auto* radio = qobject_cast<QRadioButton*>(dialog.m_listTriggerWhen->itemWidget(WhenRow(dialog, 1006)));
        QVERIFY(radio && radio->isChecked());
        QCOMPARE(radio->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(!dialog.m_labelErrorMessage->isHidden());
        // Kept to compare later: the row must read the same while its rule is set aside.
        const QString ruleText = WhenRow(dialog, 1006)->text();
        QVERIFY2(ruleText.startsWith("Retired"), qPrintable(ruleText));
        // Leaving the row asks a question first. Yes empties the rule list and sets the event to
        // 0, the code of the row that was chosen.
        ChooseWhen(dialog, 0, {Answer("&Yes")});
        QCOMPARE(int(dialog.GetWorkingTrigger()->m_eventID), 0);
        QCOMPARE(dialog.GetWorkingTrigger()->GetTriggerWhenRules().GetCount(), 0u);
        QCOMPARE(ChosenWhen(dialog), 0);
        // The row stays in the list although the working trigger no longer refers to the field;
        // otherwise there would be no way back to the rule.
        QVERIFY(WhenRow(dialog, 1006));
        QCOMPARE(WhenRow(dialog, 1006)->text(), ruleText);
        // Going back asks nothing, since no rule is lost by it.
        QVERIFY(ChooseWhen(dialog, 1006).isEmpty());
        QCOMPARE(int(dialog.GetWorkingTrigger()->m_eventID), 18);
        const CMOXRuleList& rules = dialog.GetWorkingTrigger()->GetTriggerWhenRules();
        QCOMPARE(rules.GetCount(), 1u);
        QCOMPARE(rules.FetchRuleAt(1)->m_fieldID, 1006u);
        // The cast relies on the rule being the integer rule built above, which the check of its
        // field id supports.
        QCOMPARE(static_cast<const CMOXIntegerRule*>(rules.FetchRuleAt(1))->m_value, 7);
        QCOMPARE(ChosenWhen(dialog), 1006);
    }

    // Add and Edit of the editor's Actions tab run the action dialog: an
    // added deny appended, an edit replacing it in its place, a cancelled
    // edit leaving it.
    void editorAddsAndEditsActions() {
        auto trigger = std::make_unique<CMOXTrigger>();
        trigger->m_name = CZQString("guard");
        trigger->m_branchID = CMOXTrigger::kAllBranches;
        // Deny is offered only before an event, so the trigger has to run before it.
        trigger->m_afterEvent = 0;
        trigger->AddAction(new CMOXTriggerScriptAction());
        CMOXTrigger* slot = trigger.get();
        CMOXTriggerEditDlg dialog(Doc(), false, slot, nullptr);
        dialog.show();
        // Makes the step that fills in the action dialog: entry 0 is the deny action, and
        // activated is sent by hand because setCurrentIndex() does not emit it.
        auto message = [](const char* text) {
            return On<CMOXAddEditTriggerActionDlg>([text](CMOXAddEditTriggerActionDlg& d) {
                d.m_pcomboAction->setCurrentIndex(0);
                emit d.m_pcomboAction->activated(0);
                d.m_peditDenyMessage->setPlainText(QString::fromUtf8(text));
                d.accept();
            });
        };
        auto rows = [&dialog] {
            QStringList out;
            for (int i = 0; i < dialog.m_listActions->count(); ++i) out << dialog.m_listActions->item(i)->text();
            return out;
        };
        Driver({message("stop")}).Run([&] { dialog.m_buttonAdd->click(); });
        // The script action was given no path, hence the empty quotes. The blank at the end
        // belongs to the sentence.
        QCOMPARE(rows(), (QStringList{"Run script located at \"\" ", "Prevent the event with message \"stop\" "}));
        dialog.m_listActions->clearSelection();
        // Edit works on the selected row, so the selection is set again before each edit instead
        // of relying on what the last one left.
        dialog.m_listActions->item(1)->setSelected(true);
        QVERIFY(dialog.m_buttonEdit->isEnabled());
        Driver({message("halt")}).Run([&] { dialog.m_buttonEdit->click(); });
        // Still two rows: the edited action takes the place of the old one and is not added after
        // it.
        QCOMPARE(rows(), (QStringList{"Run script located at \"\" ", "Prevent the event with message \"halt\" "}));
        dialog.m_listActions->clearSelection();
        dialog.m_listActions->item(1)->setSelected(true);
        Driver({On<CMOXAddEditTriggerActionDlg>([](CMOXAddEditTriggerActionDlg& d) {
            d.m_peditDenyMessage->setPlainText("lost");
            d.reject();
        })}).Run([&] { dialog.m_buttonEdit->click(); });
        QCOMPARE(rows(), (QStringList{"Run script located at \"\" ", "Prevent the event with message \"halt\" "}));
        // The editor works on its own copy. That copy has both actions, while the caller's trigger
        // still has only its script, because OK of the editor was not pressed.
        QCOMPARE(dialog.GetWorkingTrigger()->GetActions().GetCount(), 2u);
        QCOMPARE(trigger->GetActions().GetCount(), 1u);
    }

    // Templates confirmed in the template dialog go into the new e-mail
    // action as its own (template id -1); a cancelled template dialog
    // leaves the built-in ones.
    void emailTemplates_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }

    void emailTemplates() {
        QFETCH(bool, confirm);
        CMOXTriggerAction* action = nullptr;
        auto dialog = After(&action);
        Choose(dialog->m_pcomboAction, kMail);
        // The current user is enough to pass the recipient check, so OK depends only on the
        // templates here.
        dialog->m_pcheckboxCurrentUser->setChecked(true);
        QVERIFY(dialog->m_pbuttonEditEmailTemplate->isEnabled());
        Driver({On<CMOXTriggerEditEmailTemplateDlg>([confirm](CMOXTriggerEditEmailTemplateDlg& d) {
            // The subject is changed in both rows, so only the way the template dialog is closed
            // can make the difference.
            d.m_editSubject->setText("Checked in: %FILE%");
            if (confirm)
                d.m_buttonOk->click();
            else
                d.reject();
        })}).Run([&] { dialog->m_pbuttonEditEmailTemplate->click(); });
        QVERIFY(PressOk(*dialog).isEmpty());
        auto* email = dynamic_cast<CMOXTriggerEmailAction*>(action);
        QVERIFY(email);
        QCOMPARE(email->m_templateState,
                 confirm ? CMOXTriggerEmailAction::kOwnTemplates : CMOXTriggerEmailAction::kDefaultTemplates);
        if (confirm) QCOMPARE(ToQString(email->m_subject), QStringLiteral("Checked in: %FILE%"));
        delete action;
    }

    // OK on an edited e-mail action, its templates untouched: the new action
    // takes the edited one's template id and then its three texts through
    // the setters, so built-in templates (-2) become its own (-1) holding
    // the built-in texts; its own and any other id stay as they are.
    void editedEmailActionTemplates_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("sent");
        QTest::newRow("built-in") << int(CMOXTriggerEmailAction::kDefaultTemplates)
                                  << int(CMOXTriggerEmailAction::kOwnTemplates);
        QTest::newRow("own") << int(CMOXTriggerEmailAction::kOwnTemplates)
                             << int(CMOXTriggerEmailAction::kOwnTemplates);
        // 7 is simply an id that is neither -1 nor -2, and it must come through unchanged.
        QTest::newRow("another id") << 7 << 7;
    }
    void editedEmailActionTemplates() {
        QFETCH(int, state);
        QFETCH(int, sent);
        auto* edited = new CMOXTriggerEmailAction();
        // Stands for the current user. The dialog shows it as a checked box, and OK needs at least
        // one recipient.
        edited->AddEmailRecipient(new CMOXMailRecipient(CZQString(), CZQString(), 0, 0, true, 1, 1, 0));
        edited->m_templateState = state;
        // With the built-in templates the action's own three texts stay empty; the getters below
        // then supply the built-in ones.
        if (state != CMOXTriggerEmailAction::kDefaultTemplates) {
            edited->m_subject = CZQString("S");
            edited->m_body = CZQString("B");
            edited->m_fileList = CZQString("F");
        }
        // Read before the dialog is used, because OK deletes the edited action.
        const QStringList texts{ToQString(edited->GetEmailSubjectTemplate(false, false)),
                                ToQString(edited->GetEmailBodyTemplate(false, false)),
                                ToQString(edited->GetEmailBodyFileListTemplate(false))};
        // If the built-in texts were empty, the comparison at the end would hold even when nothing
        // had been copied.
        QVERIFY(!texts[0].isEmpty() && !texts[1].isEmpty() && !texts[2].isEmpty());
        CMOXTriggerAction* action = edited;
        CMOXAddEditTriggerActionDlg dialog(Doc(), nullptr, false, false, &action, false, false, false, false, false,
                                           false, false, false);
        QCOMPARE(dialog.m_pcomboAction->currentText(), kMail);
        QVERIFY(dialog.m_pcheckboxCurrentUser->isChecked());
        QVERIFY(PressOk(dialog).isEmpty());
        auto* email = dynamic_cast<CMOXTriggerEmailAction*>(action);
        QVERIFY(email && email != edited);
        QCOMPARE(email->m_templateState, sent);
        // Looks at the stored members and not at the getters, which could supply built-in texts
        // for an action that holds none.
        QCOMPARE((QStringList{ToQString(email->m_subject), ToQString(email->m_body), ToQString(email->m_fileList)}),
                 texts);
        delete action;
    }

    // The sentences that need the cache: custom field names and values by
    // type, state names, security group names, a branch the tree lacks.
    void sentencesFromTheCache_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        // The blank at the end of these sentences is part of the text and has to match.
        QTest::newRow("text value") << "text" << "Set custom field \"Note\" to \"abc\" ";
        QTest::newRow("integer value") << "integer" << "Set custom field \"Count\" to \"5\" ";
        QTest::newRow("check box not set") << "check" << "Set custom field \"Reviewed\" to \"Not Checked\" ";
        QTest::newRow("empty text value") << "emptytext" << "Set custom field \"Note\" to \"\" ";
        // Without a value, or with a field the cache does not know, the sentence stops right after
        // the opening quote.
        QTest::newRow("no value") << "novalue" << "Set custom field \"";
        QTest::newRow("unknown field") << "unknown" << "Set custom field \"";
        QTest::newRow("state by name") << "state" << "Set state to \"Done\" with comment \"ok\" ";
        // Id 99 is not in the states file, so a placeholder stands where the name would be.
        QTest::newRow("state not listed") << "nostate" << "Set state to \"<Invalid State>\" with comment \"\" ";
        QTest::newRow("group, is not") << "group" << "user performing event [is not] in security group [Builders]";
        QTest::newRow("group unknown") << "nogroup" << "user performing event [is] in security group []";
        QTest::newRow("branch the tree lacks")
            << "branch"
            << "Trigger applies to files in branch [<Invalid Branch>] and in repository [Demo/src]  -- after an event "
               "when the file version is updated -- ";
    }

    void sentencesFromTheCache() {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        // Both actions are made for each row, but only the one that the kind needs is filled in
        // and used. For "novalue" the field action stays as it was built, without a value.
        auto field = std::make_unique<CMOXTriggerCustomFieldAction>();
        auto state = std::make_unique<CMOXTriggerStateAction>();
        QString text;
        if (kind == "text" || kind == "emptytext") {
            auto* value = new CMOXCustomFieldValue(kMOXCustomFieldTypeText, 1001);
            // For "emptytext" the value exists but its text is never set, which reads as empty
            // quotes, unlike the row without a value.
            if (kind == "text") value->SetText(CZQString("abc"));
            field->SetCustomFieldValue(value);
        } else if (kind == "integer") {
            auto* value = new CMOXCustomFieldValue(kMOXCustomFieldTypeInteger, 1002);
            value->SetInteger(5);
            field->SetCustomFieldValue(value);
        } else if (kind == "check") {
            // The check box value is left unset and must read "Not Checked".
            field->SetCustomFieldValue(new CMOXCustomFieldValue(kMOXCustomFieldTypeCheckBox, 1007));
        } else if (kind == "unknown") {
            field->SetCustomFieldValue(new CMOXCustomFieldValue(kMOXCustomFieldTypeText, 9999));
        } else if (kind == "state") {
            state->m_stateID = 4;
            state->m_comment = CZQString("ok");
        } else if (kind == "nostate") {
            state->m_stateID = 99;
        }
        if (kind == "state" || kind == "nostate") {
            text = CMOXTriggerEditDlg::GetSummaryTextForAction(Doc(), state.get(), false);
        } else if (kind == "group" || kind == "nogroup") {
            std::shared_ptr<CMOXSecurityGroupList> groups =
                Doc()->ClientCache()->GetSecurityGroupSummaryList(nullptr);
            uint32_t id = 0;
            // The server chooses the group's id, so it is looked up by name instead of being
            // written into the test.
            QVERIFY(groups && groups->GetGroupIDBasedonName(CZQString("Builders"), id));
            CMOXIntegerRule rule(0);
            rule.m_category = CMOXRule::kCategoryEventUserGroup;
            // 4242 stands for a group that does not exist; its name is then shown as empty
            // brackets.
            rule.m_value = kind == "group" ? static_cast<int32_t>(id) : 4242;
            // Modifier 1 turns the sentence into "is not", 0 leaves it at "is".
            rule.m_modifier = kind == "group" ? 1 : 0;
            text = CMOXTriggerEditDlg::GetStringForUserInGroupRule(Doc(), &rule);
        } else if (kind == "branch") {
            CMOXTrigger trigger;
            // No branch of the server has this id, so the sentence shows the placeholder for an
            // invalid branch, while the repository path is still printed as given.
            trigger.m_branchID = 12345;
            trigger.m_repositoryPath = CZQString("Demo/src");
            text = CMOXTriggerEditDlg::GetSummaryTextForTrigger(Doc(), &trigger, false);
        } else {
            text = CMOXTriggerEditDlg::GetSummaryTextForAction(Doc(), field.get(), false);
        }
        QCOMPARE(text, expected);
    }

    // The editor on its Actions tab, with three actions, when
    // TMOX_SCREENSHOT_DIR is set.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        // In an ordinary run the variable is not set and the test is reported as skipped, not as
        // passed.
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        auto trigger = std::make_unique<CMOXTrigger>();
        trigger->m_name = CZQString("Notify on check-in");
        trigger->m_branchID = CMOXTrigger::kAllBranches;
        trigger->m_repositoryPath = CZQString("Demo/src");
        trigger->m_recursive = 1;
        auto* script = new CMOXTriggerScriptAction();
        script->m_path = CZQString("/usr/local/bin/notify-build");
        auto* email = new CMOXTriggerEmailAction();
        email->AddEmailRecipient(new CMOXMailRecipient(CZQString("alice"), CZQString(), 1, 1));
        email->AddEmailRecipient(new CMOXMailRecipient(CZQString(), CZQString(), 0, 0, true, 1, 1, 0));
        auto* state = new CMOXTriggerStateAction();
        state->m_stateID = 4;
        state->m_comment = CZQString("Checked in");
        // The order decides the rows: the e-mail action comes second and is the row 1 that is
        // selected for the picture.
        trigger->AddAction(script);
        trigger->AddAction(email);
        trigger->AddAction(state);
        CMOXTrigger* slot = trigger.get();
        CMOXTriggerEditDlg dialog(Doc(), false, slot, nullptr);
        dialog.m_tabwidgetTriggers->setCurrentWidget(dialog.m_tabActions);
        dialog.m_listActions->item(1)->setSelected(true);
        dialog.show();
        // Waits until the window is really on the screen, so that the picture shows the finished
        // layout.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(QDir(QString::fromUtf8(folder)).filePath("trigger-edit-actions.png")));
        dialog.m_tabwidgetTriggers->setCurrentWidget(dialog.m_tabTriggerWhen);
        QVERIFY(dialog.grab().save(QDir(QString::fromUtf8(folder)).filePath("trigger-edit-when.png")));
        // A separate pointer to the e-mail action that the trigger already holds. The dialog is
        // only shown and never accepted, so the action is not replaced and stays with the trigger.
        CMOXTriggerAction* edited = email;
        CMOXAddEditTriggerActionDlg action(Doc(), &dialog, false, false, &edited, false, false, false, false, false,
                                           false, false, false);
        action.show();
        QVERIFY(QTest::qWaitForWindowExposed(&action));
        QVERIFY(action.grab().save(QDir(QString::fromUtf8(folder)).filePath("trigger-action-email.png")));
    }
};

// As the class is defined in this source file, its moc code is included below it.
TMOX_QTEST_CLASS(CMOXAddEditTriggerActionDlgTest)
#include "CMOXAddEditTriggerActionDlg_test.moc"
