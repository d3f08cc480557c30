// The user dialog opened from the users window through the devserver: its
// modes and field limits, the e-mail warning line, the save checks with
// their texts, and the requests each kind of save sends.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <string>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CVRTextEdit.h"
#include "support/DevServer.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/UsersWindowTest.h"

namespace {

using tmoxqtest::Driver;
using tmoxqtest::On;
using namespace userswindowtest;

// A logged-in window of demo with the users window, the devserver recording
// the requests it reads.
struct Session {
    // Logs in as demo against a devserver of its own. When the start or the login fails, view
    // stays null instead of a test failing in here, so each test opens with a check of view and
    // prints the server's error text.
    explicit Session(const std::vector<std::string>& extra = {}) {
        // The record file lies in the session's own temporary folder, so counts start at zero for
        // each Session. The caller's arguments are appended after this pair, which lets a test add
        // a second --fault next to the recording one.
        std::vector<std::string> args{"--fault", "record=" + folder.filePath("requests").toStdString()};
        args.insert(args.end(), extra.begin(), extra.end());
        started = mainwintest::StartServer(server, args);
        if (!started) return;
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        window = std::make_unique<CMOXDocWindow>();
        if (LogIn(*window)) view = OpenUsers(*window);
    }
    // The count covers the whole session, not the last save. A test with several saves therefore
    // compares running totals: a type that was sent once stays at 1 in later checks.
    int Requests(int type) const { return mainwintest::RecordedRequests(folder.filePath("requests"), type); }

    // Members are destroyed in reverse order, so the window goes first, then the server it is
    // connected to, and last the folder that holds the server's record file. Keep this order when
    // adding members.
    QTemporaryDir folder;
    tmoxtest::DevServer server;
    bool started = false;
    std::unique_ptr<CMOXDocWindow> window;
    // A plain pointer that Session does not delete. It is null unless both the server start and
    // the login succeeded.
    CMOXUserView* view = nullptr;
};

}  // namespace

// Qt Test runs the private slots one after another. Apart from initTestCase, each builds its own
// Session, and refusedSavesAreTold builds one per row, so users changed in one test are not seen
// by the next.
class CMOXEditUserDetailDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot once, before the first test function, so the resources and the maker
    // for the users window are in place before a Session opens one.
    void initTestCase() {
        MOXLoadAllResources();
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_UserListWindow, &CMOXUserView::Make);
    }

    // The checks in their order, each with its text; the dialog stays and
    // nothing is sent.
    void saveChecks() {
        Session s;
        QVERIFY2(s.view, s.server.error().c_str());
        // Each row breaks one rule and satisfies the others. A first or a last name alone is
        // enough, two spaces count as a blank username, the reserved name is matched whatever its
        // case, and the last row repeats the same password so that the mismatch check passes and
        // the leading space is what gets refused.
        struct Row {
            const char *first, *last, *user, *password, *confirm, *text;
        } rows[] = {
            {"", "", "x", "", "", "You must enter a first name or last name."},
            {"Ann", "", "  ", "", "", "Username cannot be blank."},
            {"", "Cole", "sYsTeM", "", "", "Error: System is reserved for trigger actions."},
            {"Ann", "Cole", "ann", "a1", "a2",
             "Cannot save this user because the passwords do not match. Make sure you have typed in the correct "
             "password to confirm your password."},
            {"Ann", "Cole", "ann", " a1", " a1",
             "Cannot save this user because the password contains invalid whitespace characters."},
        };
        QStringList stayed;
        // All rows go through one dialog. This works because a refused accept() leaves it open, so
        // the next row just overwrites the five fields.
        Driver driver({On<CMOXEditUserDetailDlg>([&](CMOXEditUserDetailDlg& d) {
            for (const Row& row : rows) {
                d.m_peditFirstName->setText(row.first);
                d.m_peditLastName->setText(row.last);
                d.m_peditUsername->setText(row.user);
                d.m_peditPassword->setText(row.password);
                d.m_peditConfirmPassword->setText(row.confirm);
                d.accept();
                // accept() has already run its checks and told its message when it returns, so
                // visibility at this point tells whether the row was refused.
                if (d.isVisible()) stayed << row.user;
            }
            // No row closes the dialog, so it has to be rejected here for the click that opened it
            // to return.
            d.reject();
        })});
        // Run hands back the message texts told while the click was being handled, in order, which
        // is why the list can be compared with the rows directly.
        const QStringList told = driver.Run([&] { s.view->m_buttonAdd->click(); });
        QVERIFY(driver.Done());
        QStringList expected;
        for (const Row& row : rows) expected << row.text;
        QCOMPARE(told, expected);
        // One entry per row. Had one row been accepted, the dialog would have closed and the list
        // would come out shorter than 5.
        QCOMPARE(stayed.size(), 5);
        QCOMPARE(s.Requests(1539), 0);
    }

    // Add mode, limits and the refused ":"; view mode read-only.
    void modesAndLimits() {
        Session s;
        QVERIFY2(s.view, s.server.error().c_str());
        // A failed QCOMPARE or QVERIFY returns from the lambda only, not from the test function.
        // The flag is set after the last check, so finding it true afterwards proves that the
        // whole list was run through.
        bool checked = false;
        Driver add({On<CMOXEditUserDetailDlg>([&](CMOXEditUserDetailDlg& d) {
            QCOMPARE(d.windowTitle(), QString("Add User"));
            QVERIFY(d.buttonPrevious->isHidden() && d.buttonNext->isHidden());
            QCOMPARE(d.m_peditFirstName->maxLength(), 32);
            QCOMPARE(d.m_peditInitials->maxLength(), 8);
            QCOMPARE(d.m_peditUsername->maxLength(), 128);
            QCOMPARE(d.m_plineeditEmailAddress->maxLength(), 63);
            QCOMPARE(d.m_plineeditCompany->maxLength(), 63);
            QCOMPARE(d.m_peditPassword->echoMode(), QLineEdit::Password);
            QCOMPARE(d.m_plistboxGroups->count(), 1);  // Reviewers
            QCOMPARE(d.m_plistboxMemberGroups->count(), 0);
            QVERIFY(d.m_plabelEmailWarning->text().isEmpty());
            QVERIFY(d.m_plabelActive->text().isEmpty());
            // Real key events are sent rather than setText, so the refusal is met the way a user
            // meets it: of the three keys a, : and b the middle one is dropped and "ab" remains.
            QTest::keyClicks(d.m_peditUsername, "a:b");
            QCOMPARE(d.m_peditUsername->text(), QString("ab"));
            QTest::keyClicks(d.m_peditPassword, "p:w");
            QCOMPARE(d.m_peditPassword->text(), QString("pw"));
            QStringList types;
            for (int i = 0; i < d.m_pcomboEmailType->count(); ++i) types << d.m_pcomboEmailType->itemText(i);
            // The order counts too: emailWarningLine selects "Internet" by index 0.
            QCOMPARE(types, (QStringList{"Internet", "Other"}));
            checked = true;
            d.reject();
        })});
        add.Run([&] { s.view->m_buttonAdd->click(); });
        QVERIFY(checked);

        QVERIFY(Select(*s.view, {"Carl"}));
        // Cleared again, or the true left by the add dialog would hide a view dialog that never
        // ran its checks.
        checked = false;
        Driver look({On<CMOXEditUserDetailDlg>([&](CMOXEditUserDetailDlg& d) {
            QCOMPARE(d.windowTitle(), QString("View User"));
            QVERIFY(d.m_peditFirstName->isReadOnly());
            QVERIFY(d.m_peditPassword->isReadOnly());
            QVERIFY(!d.m_pbuttonAddGroup->isEnabled());
            QCOMPARE(d.m_plistboxMemberGroups->count(), 1);
            QCOMPARE(d.m_peditPassword->text(), QString("********"));
            QVERIFY(d.m_peditConfirmPassword->text().isEmpty());
            // One selected row: every row from the top, starting at Carl.
            QVERIFY(!d.buttonNext->isHidden() && d.buttonNext->isEnabled());
            // Carl is the first row, so there is nothing before him. After one step forward the
            // same dialog shows Dana and Previous becomes available.
            QVERIFY(!d.buttonPrevious->isEnabled());
            d.buttonNext->click();
            QCOMPARE(d.m_peditUsername->text(), QString("Dana"));
            QVERIFY(d.buttonPrevious->isEnabled());
            checked = true;
            d.reject();
        })});
        look.Run([&] { s.view->m_buttonView->click(); });
        QVERIFY(checked);
        QCOMPARE(s.Requests(1539), 0);
    }

    // The warning line follows the stored record and the typed address.
    void emailWarningLine() {
        Session s;
        QVERIFY2(s.view, s.server.error().c_str());
        QVERIFY(Select(*s.view, {"Dana"}));
        QStringList lines;
        Driver driver({On<CMOXEditUserDetailDlg>([&](CMOXEditUserDetailDlg& d) {
            // The first line is read before anything is touched, so it shows what the dialog works
            // out from the stored record on opening. Dana has no address there.
            lines << d.m_plabelEmailWarning->text();
            d.m_plineeditEmailAddress->setText("dana@example.com");
            d.m_pcomboEmailType->setCurrentIndex(d.m_pcomboEmailType->findText("Other"));
            // The slot is called by hand after each change, so the result does not hang on which
            // signals a change made from code happens to emit.
            d.slotUpdateEmailWarningText();
            lines << d.m_plabelEmailWarning->text();
            // The server has no SMTP set up during the whole test, so the four lines also show
            // which reason wins: a missing address comes before the type 'Other', and that comes
            // before SMTP. Only with an address present and "Internet" selected is the SMTP reason
            // given.
            d.m_pcomboEmailType->setCurrentIndex(0);
            d.slotUpdateEmailWarningText();
            lines << d.m_plabelEmailWarning->text();
            d.m_plineeditEmailAddress->clear();
            d.slotUpdateEmailWarningText();
            lines << d.m_plabelEmailWarning->text();
            QCOMPARE(d.GetUser()->m_emails.GetCount(), 0u);  // the stored list is unchanged
            d.reject();
        })});
        driver.Run([&] { s.view->m_buttonEdit->click(); });
        QVERIFY(driver.Done());
        const QString prefix = "User is unable to receive email because ";
        QCOMPARE(lines, (QStringList{prefix + "no email address is specified.",
                                     prefix + "the selected email address type is 'Other'.",
                                     prefix + "sending mail via SMTP is not configured on the server.",
                                     prefix + "no email address is specified."}));
    }

    // What each save sends: nothing for no change, one group request for a
    // membership alone, the change-password request for one's own password
    // alone, the user request otherwise.
    void requestsEachSaveSends() {
        Session s;
        QVERIFY2(s.view, s.server.error().c_str());
        QVERIFY(Select(*s.view, {"Dana"}));
        Driver nothing({On<CMOXEditUserDetailDlg>([&](CMOXEditUserDetailDlg& d) { d.accept(); })});
        nothing.Run([&] { s.view->m_buttonEdit->click(); });
        QVERIFY(nothing.Done());
        QCOMPARE(s.Requests(1539), 0);
        QCOMPARE(s.Requests(1542), 0);

        QVERIFY(Select(*s.view, {"Dana"}));
        Driver groups({On<CMOXEditUserDetailDlg>([&](CMOXEditUserDetailDlg& d) {
            MoveGroup(d, "Reviewers");
            d.accept();
        })});
        groups.Run([&] { s.view->m_buttonEdit->click(); });
        QVERIFY(groups.Done());
        // The membership travelled in its own request: the user request is still at 0 while the
        // group request has gone from 0 to 1.
        QCOMPARE(s.Requests(1539), 0);
        QCOMPARE(s.Requests(1542), 1);
        QCOMPARE(RowOf(*s.view, "Dana")->text(2), QString("Reviewers"));

        // demo is the account the Session logged in with, so this edit changes one's own password
        // and takes the change-password route.
        QVERIFY(Select(*s.view, {"demo"}));
        Driver own({On<CMOXEditUserDetailDlg>([&](CMOXEditUserDetailDlg& d) {
            d.m_peditPassword->setText("fresh1");
            d.m_peditConfirmPassword->setText("fresh1");
            d.accept();
        })});
        own.Run([&] { s.view->m_buttonEdit->click(); });
        QVERIFY(own.Done());
        QCOMPARE(s.Requests(1575), 1);
        QCOMPARE(s.Requests(1539), 0);
        // The connection goes on with the new password.
        CZQString address, key, user, password, description;
        int64_t port = 0;
        bool sso = false, external = false, compress = false;
        // The call fills all its arguments by reference. Only the password is looked at; the
        // others are there because the signature needs them.
        s.window->Comms()->GetConnectionParameters(address, port, key, user, password, description, sso, external,
                                                   compress);
        QCOMPARE(ToQString(password), QString("fresh1"));

        QVERIFY(Select(*s.view, {"Carl"}));
        Driver field({On<CMOXEditUserDetailDlg>([&](CMOXEditUserDetailDlg& d) {
            d.m_peditInitials->setText("Q");
            d.accept();
        })});
        field.Run([&] { s.view->m_buttonEdit->click(); });
        QVERIFY(field.Done());
        // This is the first user request of the session, as the three saves before it went out as
        // nothing, a group request and a password request.
        QCOMPARE(s.Requests(1539), 1);
        // The user is fetched from the server rather than read from the window. The last name is
        // checked along with the new initial because a user request must not wipe the fields that
        // were left alone.
        std::unique_ptr<CMOXUserDetail> carl = ServerUser(*s.window, "Carl");
        QVERIFY(carl);
        QCOMPARE(ToQString(carl->m_middleInitial), QString("Q"));
        QCOMPARE(ToQString(carl->m_lastName), QString("Berg"));
    }

    // A refused save is told with the server's reason after the dialog's
    // prefix, and what was refused is not taken for saved.
    void refusedSavesAreTold() {
        // type is the request the server is told to refuse, and group picks the edit that leads to
        // that request: a moved group for 1542, changed initials for 1539.
        const struct {
            const char* name;
            int type;
            bool group;
            QString message;
        } rows[] = {
            {"user refused", 1539, false,
             "Error updating users: Fault switch: error reply for request type 1539."},
            {"group refused", 1542, true,
             "Unable to save security groups: Fault switch: error reply for request type 1542."},
        };
        for (const auto& row : rows) {
            Session s({"--fault", "error-type=" + std::to_string(row.type)});
            QVERIFY2(s.view, s.server.error().c_str());
            QVERIFY(Select(*s.view, {"Dana"}));
            Driver driver({On<CMOXEditUserDetailDlg>([&](CMOXEditUserDetailDlg& d) {
                if (row.group)
                    MoveGroup(d, "Reviewers");
                else
                    d.m_peditInitials->setText("Q");
                d.accept();
                // Closes the dialog if the refused save left it open, so that Run can return in
                // either case.
                if (d.isVisible()) d.reject();
            })});
            const QStringList shown = driver.Run([&] { s.view->m_buttonEdit->click(); });
            QVERIFY2(driver.Done(), row.name);
            // Exactly one message is expected, so a second box for the same failure would fail the
            // test as well.
            QCOMPARE(shown, QStringList{row.message});
            // Both places are checked for both rows: the server must not have stored the initial,
            // and the row in the window must not show the refused membership.
            std::unique_ptr<CMOXUserDetail> dana = ServerUser(*s.window, "Dana");
            QVERIFY(dana);
            QVERIFY2(ToQString(dana->m_middleInitial) != "Q", row.name);
            QVERIFY2(RowOf(*s.view, "Dana")->text(2) != "Reviewers", row.name);
        }
    }

    // A user whose name, fields and group hold a right-to-left override and
    // a line feed: the users window's row and every field of the dialog show
    // them escaped (the notes and the address keep their lines); OK with
    // nothing touched sends nothing, a change of one field sends the others
    // as the server has them, the group's move names the group's own bytes,
    // and a text typed over one is taken as typed.
    void serverTextsShowAsTheyAre() {
        // The backslashes are doubled, so the server receives the escapes as text on its command
        // line. The same name in real bytes is raw below, and as the window displays it, shown.
        const std::string user = "ev\\xE2\\x80\\xAEil\\x0Ax";
        Session s({"--line", "userdetail " + user + " first An\\xE2\\x80\\xAEn\\x0A",
                   "--line", "userdetail " + user + " last Co\\x0Dle",
                   "--line", "userdetail " + user + " company Ac\\xE2\\x80\\xAEme",
                   "--line", "userdetail " + user + " address 1 Road\\n\\xE2\\x80\\xAETown",
                   "--line", "userdetail " + user + " notes line one\\nline \\xE2\\x80\\xAEtwo\\x1B",
                   "--line", "userdetail " + user + " email a\\xE2\\x80\\xAEb@example.org",
                   "--line", "userdetail " + user + " oldname o\\x0Ald",
                   "--line", "group Re\\xE2\\x80\\xAEad - -"});
        QVERIFY2(s.view, s.server.error().c_str());
        // A hex escape in a C++ literal runs on for as long as hex digits follow. It ends properly
        // here because i and x are not hex digits; a letter from a to f in that place would be
        // swallowed into the byte.
        const char raw[] = "ev\xE2\x80\xAEil\x0Ax";
        const QString shown = QStringLiteral("ev\\u{202E}il\\x0Ax");
        QTreeWidgetItem* row = RowOf(*s.view, shown);
        QVERIFY(row);
        QCOMPARE(row->text(0), QStringLiteral("Co\\x0Dle, An\\u{202E}n\\x0A"));
        // text reads one widget of the open dialog, shown is what it must hold, and what names the
        // field in the failure message.
        const struct Field {
            const char* what;
            std::function<QString(CMOXEditUserDetailDlg&)> text;
            QString shown;
        } fields[] = {
            {"user name", [](CMOXEditUserDetailDlg& d) { return d.m_peditUsername->text(); }, shown},
            {"first name", [](CMOXEditUserDetailDlg& d) { return d.m_peditFirstName->text(); },
             QStringLiteral("An\\u{202E}n\\x0A")},
            {"last name", [](CMOXEditUserDetailDlg& d) { return d.m_peditLastName->text(); },
             QStringLiteral("Co\\x0Dle")},
            {"company", [](CMOXEditUserDetailDlg& d) { return d.m_plineeditCompany->text(); },
             QStringLiteral("Ac\\u{202E}me")},
            {"address, its lines kept", [](CMOXEditUserDetailDlg& d) { return d.m_pricheditCompanyAddr->toPlainText(); },
             QStringLiteral("1 Road\n\\u{202E}Town")},
            {"notes, their lines kept", [](CMOXEditUserDetailDlg& d) { return d.m_pricheditNotes->toPlainText(); },
             QStringLiteral("line one\nline \\u{202E}two\\x1B")},
            {"e-mail", [](CMOXEditUserDetailDlg& d) { return d.m_plineeditEmailAddress->text(); },
             QStringLiteral("a\\u{202E}b@example.org")},
            {"former names", [](CMOXEditUserDetailDlg& d) { return d.m_ptextOldNames->toPlainText(); },
             QStringLiteral("o\\x0Ald")},
            {"a group", [](CMOXEditUserDetailDlg& d) { return d.m_plistboxGroups->item(0)->text(); },
             QStringLiteral("Re\\u{202E}ad")},
        };
        QVERIFY(Select(*s.view, {shown}));
        Driver look({On<CMOXEditUserDetailDlg>([&](CMOXEditUserDetailDlg& d) {
            for (const Field& field : fields) QVERIFY2(field.text(d) == field.shown, field.what);
            // The widgets now hold escaped text that differs from the stored bytes. Saving must
            // not mistake that difference for an edit, which the count of 0 user requests below
            // confirms.
            d.accept();
        })});
        look.Run([&] { s.view->m_buttonEdit->click(); });
        QVERIFY(look.Done());
        QCOMPARE(s.Requests(1539), 0);

        QVERIFY(Select(*s.view, {shown}));
        Driver change({On<CMOXEditUserDetailDlg>([&](CMOXEditUserDetailDlg& d) {
            d.m_peditInitials->setText("Q");
            // The group is picked by its displayed name, but the request has to carry the stored
            // one. One save with both kinds of change sends one request of each type.
            MoveGroup(d, QStringLiteral("Re\\u{202E}ad"));
            d.accept();
        })});
        change.Run([&] { s.view->m_buttonEdit->click(); });
        QVERIFY(change.Done());
        QCOMPARE(s.Requests(1539), 1);
        QCOMPARE(s.Requests(1542), 1);
        std::unique_ptr<CMOXUserDetail> stored = ServerUser(*s.window, raw);
        QVERIFY(stored);
        // Compares raw bytes by length, so that no conversion for display can make an escaped text
        // and the original look equal.
        auto bytes = [](const CZQString& text) { return QByteArray(text.GetSafeStringPtr(), text.GetLength()); };
        QCOMPARE(bytes(stored->m_userName), QByteArray(raw));
        QCOMPARE(bytes(stored->m_middleInitial), QByteArray("Q"));
        QCOMPARE(bytes(stored->m_firstName), QByteArray("An\xE2\x80\xAEn\x0A"));
        QCOMPARE(bytes(stored->m_companyAddress), QByteArray("1 Road\n\xE2\x80\xAETown"));
        QCOMPARE(bytes(stored->m_notes), QByteArray("line one\nline \xE2\x80\xAEtwo\x1B"));
        QCOMPARE(RowOf(*s.view, shown)->text(2), QStringLiteral("Re\\u{202E}ad"));

        QVERIFY(Select(*s.view, {shown}));
        Driver typed({On<CMOXEditUserDetailDlg>([&](CMOXEditUserDetailDlg& d) {
            d.m_pricheditNotes->setPlainText(QStringLiteral("new \\u{202E}"));
            d.accept();
        })});
        typed.Run([&] { s.view->m_buttonEdit->click(); });
        QVERIFY(typed.Done());
        stored = ServerUser(*s.window, raw);
        QVERIFY(stored);
        // An edited field is stored literally: the typed escape is not turned back into the
        // override. The untouched first name still keeps its original bytes after this second user
        // request.
        QCOMPARE(bytes(stored->m_notes), QByteArray("new \\u{202E}"));
        QCOMPARE(bytes(stored->m_firstName), QByteArray("An\xE2\x80\xAEn\x0A"));
    }
};

// The class has Q_OBJECT and is defined in a .cpp, so the moc output has to be included here,
// below the class definition it refers to.
TMOX_QTEST_CLASS(CMOXEditUserDetailDlgTest)
#include "CMOXEditUserDetailDlg_test.moc"
