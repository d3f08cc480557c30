// The proxy server maintenance dialog from the main window's Proxy
// Maintenance command through the devserver (one proxy, LocalProxy, with
// default user ann): the list and its summary, a proxy added with a default
// user, one edited with its stored password kept, a rename with the restart
// notice, deletion, the add dialog's checks and the server's refusals; and
// the list's texts.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/admin/proxy/CMOXAddEditProxyServerDlg.h"
#include "gui/admin/proxy/CMOXProxyServerMaintenanceDlg.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "protocol/CMOXRequestProxyServer.h"
#include "records/CMOXProxyServerItem.h"
#include "support/DevServer.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;

// Brings up a devserver, stores a login for its port and opens the main window against it. Check
// ok() before window(), Proxies() or Run(): when the server did not start there is no window, and
// these dereference it unguarded. Each test builds its own Session, so a proxy added by one test
// is not in another test's list.
class Session {
public:
    // extra is passed on to StartServer as further server arguments, for example a line of seed
    // data or a fault. On a failed start the constructor returns early, with m_window null and
    // m_loggedIn false.
    explicit Session(std::vector<std::string> extra = {}) {
        m_started = mainwintest::StartServer(m_server, extra);
        if (!m_started) return;
        // The port is known only once the server has started, so the login is saved after
        // StartServer. It is saved before the window is built and initialised.
        mainwintest::SaveServer(m_server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        m_window = std::make_unique<CMOXDocWindow>();
        // Has to exist before InitAfterShow is called, and stays in force until the constructor
        // ends.
        mainwintest::ModalAnswerer login;
        // IsLoggedIn is asked only after InitAfterShow succeeded, and the window is shown only
        // when both are true.
        m_loggedIn = m_window->InitAfterShow() && m_window->IsLoggedIn();
        if (m_loggedIn) m_window->show();
    }
    bool ok() const { return m_started && m_loggedIn; }
    // The text comes from the server object alone, also when ok() is false because of the login.
    std::string error() const { return m_server.error(); }
    CMOXDocWindow& window() { return *m_window; }

    // The server's proxies.
    std::unique_ptr<CMOXProxyServerItemList> Proxies() {
        // Starts as null, so a request that sets nothing yields an empty pointer. Proxy() takes
        // that as a list without a match, and the tests can check it with QVERIFY.
        CMOXProxyServerItemList* raw = nullptr;
        m_window->Comms()->GetProxyServerItemList(raw);
        return std::unique_ptr<CMOXProxyServerItemList>(raw);
    }
    // Returns a pointer to an item fetched from the list, or null for a null list or an unknown
    // name. Keep the owner returned by Proxies() alive as long as the item is used.
    const CMOXProxyServerItem* Proxy(const CMOXProxyServerItemList* list, const char* name) {
        // The list counts from 1, so the last valid index is GetCount() itself. The null test
        // comes first in the condition and ends the loop before anything is fetched.
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
            if (list->FetchProxyServerItemAt(i)->m_proxyName == CZQString(name)) return list->FetchProxyServerItemAt(i);
        return nullptr;
    }

    // Opens the maintenance dialog through the menu action while the driver works through the
    // steps, and returns the texts of the message boxes in the order they came. The last step of a
    // script must close the maintenance dialog, with its Close button or reject().
    QStringList Run(std::deque<tmoxqtest::Step> steps) {
        Driver driver(std::move(steps));
        return driver.Run([this] { m_window->GetActions().actionProxyMaintenance->m_pMenuAction->trigger(); });
    }

private:
    // Declared before m_window: members are destroyed in reverse order, so the window goes while
    // its server still runs.
    tmoxtest::DevServer m_server;
    // Stays null when the server did not start.
    std::unique_ptr<CMOXDocWindow> m_window;
    bool m_started = false;
    bool m_loggedIn = false;
};

// Compares column 0 with the whole text and returns the first match, or null when no top-level row
// has it.
QTreeWidgetItem* RowOf(QTreeWidget* tree, const QString& text) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == text) return tree->topLevelItem(i);
    return nullptr;
}

// Keeps the order of the tree, so comparing the result with a list also checks how the rows are
// sorted.
QStringList Names(QTreeWidget* tree) {
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) out << tree->topLevelItem(i)->text(0);
    return out;
}

// Leaves exactly the named rows selected, because the former selection is cleared first. A name
// without a row is passed over silently, so a misspelt one shows up only in what the test reads
// afterwards.
void Select(CMOXProxyServerMaintenanceDlg& d, const QStringList& names) {
    d.m_treeProxy->clearSelection();
    for (const QString& name : names)
        if (QTreeWidgetItem* row = RowOf(d.m_treeProxy, name)) row->setSelected(true);
}

// The user list counts from 1. A null proxy gives an empty list, so a proxy that was not found
// fails the comparison instead of crashing the test.
QStringList Users(const CMOXProxyServerItem* proxy) {
    QStringList out;
    for (uint32_t n = 1; proxy && n <= proxy->m_defaultUsers.GetCount(); ++n)
        out << ToQString(*proxy->m_defaultUsers.GetStringAt(n));
    return out;
}

// Sets just the four entries and does not press OK. Port, cache, refresh and user settings stay as
// the dialog opened them, which is what addedRecord relies on to see the form's defaults.
void Fill(CMOXAddEditProxyServerDlg& d, const char* name, const char* password, const char* confirm,
          const char* address) {
    d.m_editProxyName->setText(name);
    d.m_editPassword->setText(password);
    d.m_editConfirm->setText(confirm);
    d.m_editProxyAddress->setText(address);
}

// Compared in full with the box's text, so a change of wording or line breaks in the dialog has to
// be made here too. Only the rename in addEditRenameDelete is expected to bring it up.
const char* const kRestart =
    "You must stop and restart the Tavrin MOX Proxy Server for the changes to take effect.\n\nThe proxy server name "
    "or password must be changed using the Tavrin MOX Registry Utility before restarting the proxy server.";

}  // namespace

class CMOXProxyServerMaintenanceDlgTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MOXLoadAllResources(); }

    // The unit changes above 1024, not at it: 1024 KB stays "1024.0K", while 1025 KB is 1025 /
    // 1024 = 1.001 and shows as "1.0M".
    void diskSpaceTexts_data() {
        QTest::addColumn<double>("kilobytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("512 KB") << 512.0 << "512.0K";
        QTest::newRow("1024 KB") << 1024.0 << "1024.0K";
        QTest::newRow("1025 KB") << 1025.0 << "1.0M";
        QTest::newRow("1536 KB") << 1536.0 << "1.5M";
        // The same limit one unit higher: 1048576 KB is exactly 1024 MB and stays in M, and one KB
        // more turns to G. 3145728 / 1048576 gives 3.0G.
        QTest::newRow("1048576 KB") << 1048576.0 << "1024.0M";
        QTest::newRow("1048577 KB") << 1048577.0 << "1.0G";
        QTest::newRow("3145728 KB") << 3145728.0 << "3.0G";
    }
    void diskSpaceTexts() {
        QFETCH(double, kilobytes);
        QFETCH(QString, text);
        QCOMPARE(CMOXProxyServerMaintenanceDlg::DiskSpaceText(kilobytes), text);
    }

    // State 0 has two texts, told apart by whether a last connection date is set. The suffix
    // column holds the whole text for a proxy that never connected, and otherwise what follows the
    // date.
    void stateTexts_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("connectedBefore");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("never connected") << 0 << false << "Not Connected";
        QTest::newRow("stopped") << 0 << true << " (proxy stopped)";
        QTest::newRow("connected") << 1 << true << "";
        QTest::newRow("lost") << 2 << true << " (lost connection)";
    }
    void stateTexts() {
        QFETCH(int, state);
        QFETCH(bool, connectedBefore);
        QFETCH(QString, suffix);
        CMOXProxyServerItem proxy;
        // The test column is an int, as QFETCH needs the type the column was declared with; the
        // record's field is 16 bits wide.
        proxy.m_connectionState = static_cast<uint16_t>(state);
        CZQString date;
        // A record left without a date is the never connected case, so the date is set only for
        // the others.
        if (connectedBefore) {
            proxy.m_lastConnected.SetDateTime(2021, 3, 2, 9, 30, 0);
            // The expected date text comes from the record's own formatting, which keeps the test
            // independent of the machine's time zone and date format.
            proxy.m_lastConnected.GetShortDateTimeLocal(date, true);
        }
        const QString text = CMOXProxyServerMaintenanceDlg::LastConnectedText(proxy);
        if (!connectedBefore) {
            QCOMPARE(text, suffix);
        } else {
            // With an empty date a text made of the suffix alone would pass the comparison below.
            QVERIFY(!date.IsEmpty());
            QCOMPARE(text, ToQString(date) + suffix);
        }
    }

    // The list and the summary; a proxy added with a default user; an edit of the port keeping
    // the stored password without a notice; a rename with the notice; a
    // deletion of the added one.
    void addEditRenameDelete() {
        Session session;
        QVERIFY2(session.ok(), session.error().c_str());
        // The steps only collect values here and the checks follow after Run. A failing QCOMPARE
        // returns from the function it stands in, which inside a step would be the lambda and not
        // the test.
        QStringList names, cells, afterAdd, afterDelete, availableUsers, selectedAfterAdd;
        QString address, port, minSize, refresh, maxCache, age, users, passwordShown, addTitle, editTitle;
        // Each flag starts as the opposite of what is expected at the end, so a step that did not
        // run cannot pass unnoticed.
        bool maxTicked = false, encryptTicked = false, editEnabled = false, twoSelectedEdit = true,
             twoSelectedDelete = false;
        QString summaryAfterTwo;
        // The steps are used up in this order, one for each time a dialog or box is to be
        // answered; the maintenance dialog gets a new step whenever it is back in front. In each
        // step the click that opens the next dialog comes last.
        const QStringList messages = session.Run({
            On<CMOXProxyServerMaintenanceDlg>([&](CMOXProxyServerMaintenanceDlg& d) {
                names = Names(d.m_treeProxy);
                // The second cell is the text of a proxy without a connection date, and the fourth
                // has the form that diskSpaceTexts checks.
                for (int c = 0; c < 4; ++c) cells << RowOf(d.m_treeProxy, "LocalProxy")->text(c);
                Select(d, {"LocalProxy"});
                editEnabled = d.m_buttonEditProxy->isEnabled();
                address = d.m_editProxyAddress->text();
                port = d.m_editProxyPort->text();
                minSize = d.m_editMinFileSize->text();
                refresh = d.m_editRefresh->text();
                maxCache = d.m_editMaxCacheSpace->text();
                maxTicked = d.m_checkMaxCacheSpace->isChecked();
                age = d.m_editAgeLimit->text();
                users = d.m_texteditDefaultUsers->toPlainText();
                encryptTicked = d.m_checkEncryptMaster->isChecked();
                d.m_buttonAddProxy->click();
            }),
            On<CMOXAddEditProxyServerDlg>([&](CMOXAddEditProxyServerDlg& d) {
                addTitle = d.windowTitle();
                for (int i = 0; i < d.m_treeAvailableUsers->topLevelItemCount(); ++i)
                    availableUsers << d.m_treeAvailableUsers->topLevelItem(i)->text(0);
                // The new name sorts before "LocalProxy", so the list read afterwards shows that
                // the row went to its sorted place and not to the end.
                Fill(d, "Branch Office", "pw1", "pw1", "branch.example.com");
                if (QTreeWidgetItem* carl = RowOf(d.m_treeAvailableUsers, "Carl")) carl->setSelected(true);
                d.m_buttonAddUsers->click();
                d.m_buttonOK->click();
            }),
            On<CMOXProxyServerMaintenanceDlg>([&](CMOXProxyServerMaintenanceDlg& d) {
                afterAdd = Names(d.m_treeProxy);
                // The row selected before Add is expected to be selected still, and not the added
                // proxy.
                for (QTreeWidgetItem* row : d.m_treeProxy->selectedItems()) selectedAfterAdd << row->text(0);
                Select(d, {"LocalProxy", "Branch Office"});
                twoSelectedEdit = d.m_buttonEditProxy->isEnabled();
                twoSelectedDelete = d.m_buttonDeleteProxy->isEnabled();
                // Joined into one string, so a single comparison with an empty text covers both
                // the address and the users.
                summaryAfterTwo = d.m_editProxyAddress->text() + d.m_texteditDefaultUsers->toPlainText();
                // Edit is disabled while two rows are selected, so the selection goes back to one
                // before the click.
                Select(d, {"LocalProxy"});
                d.m_buttonEditProxy->click();
            }),
            On<CMOXAddEditProxyServerDlg>([&](CMOXAddEditProxyServerDlg& d) {
                editTitle = d.windowTitle();
                passwordShown = d.m_editPassword->text();
                // Only the port is touched. The password entries keep the asterisks they opened
                // with, and the record read at the end must still hold "proxy-secret" and not
                // those asterisks.
                d.m_editProxyPort->setText("4902");
                d.m_buttonOK->click();
            }),
            On<CMOXProxyServerMaintenanceDlg>([&](CMOXProxyServerMaintenanceDlg& d) {
                Select(d, {"LocalProxy"});
                d.m_buttonEditProxy->click();
            }),
            On<CMOXAddEditProxyServerDlg>([&](CMOXAddEditProxyServerDlg& d) {
                // The rename alone leads to the restart notice, which the next step answers.
                d.m_editProxyName->setText("Main Proxy");
                d.m_buttonOK->click();
            }),
            Answer("OK"),
            On<CMOXProxyServerMaintenanceDlg>([&](CMOXProxyServerMaintenanceDlg& d) {
                // The list now holds "Branch Office" and "Main Proxy", so the renamed proxy is
                // what remains after the deletion.
                Select(d, {"Branch Office"});
                d.m_buttonDeleteProxy->click();
            }),
            Answer("&Yes"),
            On<CMOXProxyServerMaintenanceDlg>([&](CMOXProxyServerMaintenanceDlg& d) {
                afterDelete = Names(d.m_treeProxy);
                d.m_buttonClose->click();
            }),
        });
        QCOMPARE(names, QStringList{"LocalProxy"});
        QCOMPARE(cells, (QStringList{"LocalProxy", "Not Connected", "12", "2.0M"}));
        QVERIFY(editEnabled);
        QCOMPARE(address, QStringLiteral("proxy.example.com"));
        QCOMPARE(port, QStringLiteral("4901"));
        QCOMPARE(minSize, QStringLiteral("10 Kb"));
        QCOMPARE(refresh, QStringLiteral("0.5 Hours"));
        QVERIFY(maxTicked);
        QCOMPARE(maxCache, QStringLiteral("500 Mb"));
        QCOMPARE(age, QStringLiteral("30 days"));
        QCOMPARE(users, QStringLiteral("ann"));
        QVERIFY(encryptTicked);
        QCOMPARE(addTitle, QStringLiteral("Add Proxy Server"));
        // Checked with contains, so further users on the server do not matter.
        QVERIFY(availableUsers.contains("Carl") && availableUsers.contains("demo"));
        QCOMPARE(afterAdd, (QStringList{"Branch Office", "LocalProxy"}));
        QCOMPARE(selectedAfterAdd, QStringList{"LocalProxy"});
        QVERIFY(!twoSelectedEdit);
        QVERIFY(twoSelectedDelete);
        QCOMPARE(summaryAfterTwo, QString());
        QCOMPARE(editTitle, QStringLiteral("Edit Proxy Server"));
        QCOMPARE(passwordShown, QStringLiteral("********"));
        // The whole list is compared: the add and the port edit must not have brought up a box of
        // their own.
        QCOMPARE(messages, (QStringList{kRestart, "Are you sure you want to delete the selected items?\nThere is no "
                                                  "undo available."}));
        QCOMPARE(afterDelete, QStringList{"Main Proxy"});
        const auto proxies = session.Proxies();
        QVERIFY(proxies);
        QCOMPARE(proxies->GetCount(), 1u);
        // Read from the server and not from the dialog, so these checks show what the two edits
        // stored. The default user must have survived both of them.
        const CMOXProxyServerItem* main = session.Proxy(proxies.get(), "Main Proxy");
        QVERIFY(main);
        QCOMPARE(main->m_port, uint16_t(4902));
        QCOMPARE(ToQString(main->m_password), QStringLiteral("proxy-secret"));
        QCOMPARE(Users(main), QStringList{"ann"});
    }

    // Edit ended with Cancel sends nothing and still reads the list again:
    // a proxy another administrator added meanwhile shows.
    void cancelledEditReadsTheListAgain() {
        Session session;
        QVERIFY2(session.ok(), session.error().c_str());
        QStringList before, after;
        const QStringList messages = session.Run({
            On<CMOXProxyServerMaintenanceDlg>([&](CMOXProxyServerMaintenanceDlg& d) {
                before = Names(d.m_treeProxy);
                // The proxy goes to the server past the open dialog, which can learn of it only by
                // reading the list again.
                CMOXProxyServerItem other;
                other.m_proxyName = "Elsewhere";
                other.m_address = "elsewhere.example.com";
                QCOMPARE(int(session.window().Comms()->AddProxyServerItem(&other)), 0);
                Select(d, {"LocalProxy"});
                d.m_buttonEditProxy->click();
            }),
            On<CMOXAddEditProxyServerDlg>([](CMOXAddEditProxyServerDlg& d) {
                // A changed entry makes the Cancel meaningful: had it been sent, the port checked
                // at the end would be 4999 and not 4901.
                d.m_editProxyPort->setText("4999");
                d.m_buttonCancel->click();
            }),
            On<CMOXProxyServerMaintenanceDlg>([&](CMOXProxyServerMaintenanceDlg& d) {
                after = Names(d.m_treeProxy);
                d.m_buttonClose->click();
            }),
        });
        QCOMPARE(messages, QStringList());
        QCOMPARE(before, QStringList{"LocalProxy"});
        // "Elsewhere" was added last but stands first, in sorted order.
        QCOMPARE(after, (QStringList{"Elsewhere", "LocalProxy"}));
        const auto proxies = session.Proxies();
        QCOMPARE(session.Proxy(proxies.get(), "LocalProxy")->m_port, uint16_t(4901));
    }

    // A user whose name holds a right-to-left override and a line feed shows
    // escaped in both user lists, moves between them, and the proxy added
    // with it as a default user sends the name's own bytes.
    void userNamesShowAsTheyAre() {
        // The doubled backslashes keep the escapes as plain text in the server's argument. The
        // name comes back from the server with the real bytes: E2 80 AE, which is U+202E in UTF-8,
        // and a line feed.
        Session session({"--line", "userdetail Lab\\xE2\\x80\\xAE\\nexe first Lab"});
        QVERIFY2(session.ok(), session.error().c_str());
        const QString shown = QStringLiteral("Lab\\u{202E}\\x0Aexe");
        QStringList available, selected, back;
        const QStringList messages = session.Run({
            On<CMOXProxyServerMaintenanceDlg>([&](CMOXProxyServerMaintenanceDlg& d) { d.m_buttonAddProxy->click(); }),
            On<CMOXAddEditProxyServerDlg>([&](CMOXAddEditProxyServerDlg& d) {
                Fill(d, "Lab Proxy", "pw1", "pw1", "lab.example.com");
                for (int i = 0; i < d.m_treeAvailableUsers->topLevelItemCount(); ++i)
                    available << d.m_treeAvailableUsers->topLevelItem(i)->text(0);
                // Out and back again, then out for good.
                for (int pass = 0; pass < 2; ++pass) {
                    // The row is looked up by its shown text in each pass, since it left this tree
                    // when it was added and came back when it was removed.
                    if (QTreeWidgetItem* lab = RowOf(d.m_treeAvailableUsers, shown)) lab->setSelected(true);
                    d.m_buttonAddUsers->click();
                    // The second pass stops after adding, so the user is among the selected ones
                    // when OK is pressed.
                    if (pass == 1) break;
                    for (int i = 0; i < d.m_listSelectedUsers->count(); ++i)
                        d.m_listSelectedUsers->item(i)->setSelected(d.m_listSelectedUsers->item(i)->text() == shown);
                    d.m_buttonRemoveUsers->click();
                    // Only the first pass gets here, so one entry is expected. A row that did not
                    // come back leaves an empty string, which fails the comparison.
                    back << (RowOf(d.m_treeAvailableUsers, shown) ? shown : QString());
                }
                for (int i = 0; i < d.m_listSelectedUsers->count(); ++i) selected << d.m_listSelectedUsers->item(i)->text();
                d.m_buttonOK->click();
            }),
            On<CMOXProxyServerMaintenanceDlg>([&](CMOXProxyServerMaintenanceDlg& d) { d.m_buttonClose->click(); }),
        });
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('|')));
        QVERIFY2(available.contains(shown), qPrintable(available.join('|')));
        QCOMPARE(back, QStringList{shown});
        QCOMPARE(selected, QStringList{shown});
        const std::unique_ptr<CMOXProxyServerItemList> proxies = session.Proxies();
        const CMOXProxyServerItem* lab = session.Proxy(proxies.get(), "Lab Proxy");
        QVERIFY(lab && lab->m_defaultUsers.GetCount() == 1);
        const CZQString& user = *lab->m_defaultUsers.GetStringAt(1);
        // Built from pointer and length, so the bytes are compared as they are. In the literal the
        // escape \xAE ends at the backslash of \n and does not run on into "exe".
        QCOMPARE(QByteArray(user.GetSafeStringPtr(), int(user.GetLength())), QByteArray("Lab\xE2\x80\xAE\nexe"));
    }

    // What the server holds of an added proxy: the entries, the default
    // user, and the three transaction boxes as the form starts them
    // (unticked, so encryption towards the master server is off).
    void addedRecord() {
        Session session;
        QVERIFY2(session.ok(), session.error().c_str());
        QString boxes;
        session.Run({
            On<CMOXProxyServerMaintenanceDlg>([](CMOXProxyServerMaintenanceDlg& d) { d.m_buttonAddProxy->click(); }),
            On<CMOXAddEditProxyServerDlg>([&](CMOXAddEditProxyServerDlg& d) {
                // Read before anything is filled in, one digit for each box in the order listed
                // here, so "000" means that all three start unticked.
                for (QCheckBox* box : {d.m_checkEncryptMaster, d.m_checkEncryptClients, d.m_checkCompressMaster})
                    boxes += box->isChecked() ? '1' : '0';
                Fill(d, "Branch", "pw1", "pw1", "branch.example.com");
                d.m_checkMaxCache->setChecked(true);
                d.m_spinMaxCache->setValue(2000);
                if (QTreeWidgetItem* carl = RowOf(d.m_treeAvailableUsers, "Carl")) carl->setSelected(true);
                d.m_buttonAddUsers->click();
                d.m_buttonOK->click();
            }),
            On<CMOXProxyServerMaintenanceDlg>([](CMOXProxyServerMaintenanceDlg& d) { d.reject(); }),
        });
        const auto proxies = session.Proxies();
        const CMOXProxyServerItem* added = session.Proxy(proxies.get(), "Branch");
        QVERIFY(added);
        QCOMPARE(ToQString(added->m_password), QStringLiteral("pw1"));
        QCOMPARE(ToQString(added->m_address), QStringLiteral("branch.example.com"));
        // The test does not set the port, the smallest cached file size or the refresh interval,
        // so 4901, 10 and 0.5 are the form's own starting values. The age limit, left alone as
        // well, is stored as 0.
        QCOMPARE(added->m_port, uint16_t(4901));
        QCOMPARE(added->m_maxCacheDiskSpace, 2000.0);
        QCOMPARE(added->m_ageLimit, 0.0f);
        QCOMPARE(added->m_minFileSizeForCache, 10.0);
        QCOMPARE(added->m_refreshInterval, 0.5f);
        QCOMPARE(boxes, QStringLiteral("000"));
        QCOMPARE(int(added->m_encryptMaster), 0);
        QCOMPARE(int(added->m_encryptClients), 0);
        QCOMPARE(int(added->m_compressMaster), 0);
        QCOMPARE(Users(added), QStringList{"Carl"});
    }

    // The add dialog's checks keep it open, each with its message, in
    // order; a name differing only in case passes the dialog and the
    // server refuses it with its text.
    void addChecks() {
        Session session;
        QVERIFY2(session.ok(), session.error().c_str());
        std::deque<tmoxqtest::Step> steps{
            On<CMOXProxyServerMaintenanceDlg>([](CMOXProxyServerMaintenanceDlg& d) { d.m_buttonAddProxy->click(); })};
        struct Case {
            const char *name, *password, *confirm, *address;
        };
        // Each row breaks one check and is valid for those before it, so the order of the messages
        // is the order of the rows. An empty confirmation has a message of its own, different from
        // that of a wrong one.
        const Case cases[] = {{"", "a", "a", "x"},
                              {"LocalProxy", "a", "a", "x"},
                              {"P", "a", "a", ""},
                              {"P", "", "", "x"},
                              {"P", "a", "b", "x"},
                              {"P", "a", "", "x"}};
        QStringList confirmAfter;
        for (const Case& c : cases) {
            // The case is captured by value because the step runs long after this loop. No Add
            // click stands between the cases: every refusal leaves the same dialog open, and Fill
            // overwrites all four entries.
            steps.push_back(On<CMOXAddEditProxyServerDlg>([c](CMOXAddEditProxyServerDlg& d) {
                Fill(d, c.name, c.password, c.confirm, c.address);
                d.m_buttonOK->click();
            }));
            steps.push_back(Answer("OK"));
        }
        steps.push_back(On<CMOXAddEditProxyServerDlg>([&](CMOXAddEditProxyServerDlg& d) {
            confirmAfter << d.m_editConfirm->text();
            // Unlike the six cases above, this refusal comes from the server, and the maintenance
            // dialog is the next to be answered.
            Fill(d, "localproxy", "a", "a", "x");
            d.m_buttonOK->click();
        }));
        steps.push_back(Answer("OK"));
        steps.push_back(On<CMOXProxyServerMaintenanceDlg>([](CMOXProxyServerMaintenanceDlg& d) { d.reject(); }));
        const QStringList messages = session.Run(steps);
        QCOMPARE(messages, (QStringList{
                               "Proxy server name cannot be empty.",
                               "Duplicate proxy server name found, proxy server names must be unique.",
                               "Proxy server address cannot be empty.",
                               "The proxy server password cannot be blank. Please enter a proxy server password.",
                               "Password confirmation has failed. Please enter a proxy server password.",
                               "Password confirmation has failed. Please confirm the proxy server password.",
                               "Error adding proxy server: A proxy server named localproxy already exists.",
                           }));
        QCOMPARE(session.Proxies()->GetCount(), 1u);
    }

    // A refused list shows the server's text over an empty list.
    void refusedList() {
        // The fault names the request by the class's own type number, so the test follows if that
        // number changes.
        Session session({"--fault", "error-type=" + std::to_string(CMOXRequestGetProxyServerItemList::kType)});
        QVERIFY2(session.ok(), session.error().c_str());
        // Not 0, so a step that did not run cannot be taken for an empty list.
        int rows = -1;
        // The box is expected first and the dialog after it, because the list is read while the
        // dialog is opening.
        const QStringList messages = session.Run({
            Answer("OK"),
            On<CMOXProxyServerMaintenanceDlg>([&](CMOXProxyServerMaintenanceDlg& d) {
                rows = d.m_treeProxy->topLevelItemCount();
                d.reject();
            }),
        });
        QCOMPARE(rows, 0);
        QCOMPARE(messages.size(), 1);
        // Only the client's prefix is fixed; the rest is the server's text, which is printed when
        // the check fails.
        QVERIFY2(messages.first().startsWith("Error getting proxy server list: "), qPrintable(messages.first()));
    }
};

// Q_OBJECT in a .cpp file needs the .moc include that follows, or the class's meta-object code is
// missing at link time.
TMOX_QTEST_CLASS(CMOXProxyServerMaintenanceDlgTest)
#include "CMOXProxyServerMaintenanceDlg_test.moc"
