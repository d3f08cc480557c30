// The tracker connections from the Connections command, against the
// devserver: the list in its stored order; an add refused for a held name
// (ignoring case) and then stored; an edit; a reorder stored only by Close;
// a delete; a required default deleted once its replacement is chosen; the
// projects of a reachable and an unreachable tracker server; a user without
// the right sees View only. Also the item browser's Configure button, after
// which the browser's box lists the added connection. And the tables of the
// record's validity, next order number and lookups, and of the settings
// files the add dialog imports.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/issues/CMOXBrindelBrowser.h"
#include "gui/issues/CZQDatabaseConfigureAddEditDlg.h"
#include "gui/issues/CZQDatabaseConfigureView.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXOptions.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/MOXCmdStatus.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Driver;
using tmoxqtest::On;
using View = CZQDatabaseConfigureView;
using Edit = CZQDatabaseConfigureAddEditDlg;

// Joins one dev server to one main window logged in to it. A test has to check ok() before it
// calls anything else here: when the server does not start, the constructor returns early,
// m_window stays null, and window(), Stored() and Run() would dereference it. The server is
// declared before the window, so the window is destroyed first, while its server object still
// exists.
class Session {
public:
    // The extra strings go to the server as they are. The user name is also passed as the second
    // credential, so a test with another user has to create it to match, as readOnlyUser does with
    // eve:eve.
    explicit Session(std::vector<std::string> extra = {}, const char* user = "demo") {
        m_started = mainwintest::StartServer(m_server, extra);
        if (!m_started) return;
        // The port is known only once the server runs, and the saved entry has to be there before
        // the window looks for a server to log in to, so these steps cannot change places.
        mainwintest::SaveServer(m_server.port(), user, user, true, mainwintest::NoWindowsReopened());
        m_window = std::make_unique<CMOXDocWindow>();
        // Has to be in scope before InitAfterShow runs, because a modal window opened during the
        // login would otherwise block the test with nobody to answer it.
        mainwintest::ModalAnswerer login;
        m_loggedIn = m_window->InitAfterShow() && m_window->IsLoggedIn();
        if (m_loggedIn) m_window->show();
    }
    bool ok() const { return m_started && m_loggedIn; }
    void StopServer() { m_server.Stop(); }
    CMOXDocWindow& window() { return *m_window; }
    // The server's connections in their order: "name:order".
    QStringList Stored() {
        // Fetches the list anew through Comms instead of reading a dialog's rows, so a test can
        // tell a stored change from one that is only on screen. A failed fetch gives the single
        // entry "failed", which matches no expected list and so cannot pass for an empty one.
        CMOXZQDatabaseConfigurationList* list = nullptr;
        if (m_window->Comms()->FetchZQDatabaseConfigurationsData(list) != 0) return {"failed"};
        std::unique_ptr<CMOXZQDatabaseConfigurationList> owned(list);
        QStringList names;
        // The list counts from 1, so the loop includes GetCount() itself; starting at 0 would ask
        // for an entry that is not there and miss the last one.
        for (uint32_t i = 1; i <= owned->GetCount(); ++i)
            names << ToQString(owned->GetZQDatabaseConfiguration(i)->GetConnectionName()) + ":" +
                         QString::number(owned->GetZQDatabaseConfiguration(i)->GetOrderNumber());
        return names;
    }
    // Runs the command with these steps; the boxes shown.
    QStringList Run(std::deque<tmoxqtest::Step> steps) {
        // The steps are used up in order, one for each turn of a window. A dialog that opens
        // another one therefore needs a second step for when control comes back to it: Add takes a
        // View step, an Edit step and a further View step. Message boxes are reported in the
        // result even when no step names them.
        Driver driver(std::move(steps));
        QAction* command = m_window->GetActions().actionZQDBSettings;
        return driver.Run([command] { command->trigger(); });
    }

private:
    tmoxtest::DevServer m_server;
    std::unique_ptr<CMOXDocWindow> m_window;
    bool m_started = false;
    bool m_loggedIn = false;
};

QStringList Rows(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

void SelectRow(View& v, const QString& name) {
    // The old selection is dropped first, so an unknown name leaves nothing selected instead of
    // the previous row. Current row and selected state are separate things in a Qt list, so both
    // are set for the row that matches.
    v.m_plistwidget->clearSelection();
    for (int i = 0; i < v.m_plistwidget->count(); ++i)
        if (v.m_plistwidget->item(i)->text() == name) {
            v.m_plistwidget->setCurrentRow(i);
            v.m_plistwidget->item(i)->setSelected(true);
        }
}

// Fills the add dialog and presses OK (the project fetched first).
void FillAndOk(Edit& e, const QString& name, const QString& project) {
    e.m_peditZQDatabaseName->setText(name);
    e.m_peditServerAddress->setText("127.0.0.1");
    e.m_peditServerPort->setText("8080");
    e.m_pbuttonFetch->click();
    // The fetch above has to come first, as it fills this box. With a project that is not in it,
    // findText gives -1 and no project is chosen; click() on a disabled OK then does nothing.
    e.m_pcomboboxDatabase->setCurrentIndex(e.m_pcomboboxDatabase->findText(project));
    e.m_pbuttonOK->click();
}

QString WriteFile(QTemporaryDir& dir, const char* name, const QByteArray& text) {
    const QString path = dir.filePath(name);
    // Opening with WriteOnly empties an existing file, so importFiles can use the same name for
    // each row. The file is closed when the function returns, so the text is on disk before anyone
    // reads the path.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text);
    return path;
}

}  // namespace

// Each private slot is run by Qt Test as a test of its own, apart from the _data slot, which
// supplies rows to the slot of the same name. Those that need a server build their own Session, so
// stored connections do not carry over from one test to the next. The outage state is one instance
// for the whole process, so the tests that depend on it end it themselves.
class CMOXDocWindowTrackerConnectionsTest : public QObject {
    Q_OBJECT

private slots:
    // Validity, the next order number and the lookups of the list.
    void recordTables() {
        // A project counts as named by either its id or its UUID: id 4 with no UUID is valid, and
        // so is id 0 with "u-1", but 0xFFFFFFFF with no UUID is not. The port is signed here so
        // that -1 can be tried. The last row lacks both id and UUID, so it does not tell by itself
        // how port 0 is judged.
        const struct Row {
            const char* name;
            const char* address;
            int port;
            const char* project;
            uint32_t id;
            const char* uuid;
            bool valid;
        } rows[] = {{"A", "h", 1, "P", 4, "", true},          {"A", "h", 1, "P", 0, "u-1", true},
                    {"A", "h", 1, "P", 0xFFFFFFFFu, "", false}, {"A", "h", -1, "P", 4, "u", false},
                    {"", "h", 1, "P", 4, "u", false},          {"A", "", 1, "P", 4, "u", false},
                    {"A", "h", 1, "", 4, "u", false},          {"A", "h", 0, "P", 0, "", false}};
        for (const Row& row : rows) {
            CMOXZQDatabaseConfiguration c;
            c.SetConnectionName(CZQString(row.name));
            c.SetZQServerIP(CZQString(row.address));
            c.SetZQServerPort(row.port);
            c.SetZQDatabaseName(CZQString(row.project));
            c.SetZQDatabaseID(row.id);
            c.SetZQProjectUUID(CZQString(row.uuid));
            QCOMPARE(c.IsValid(), row.valid);
        }
        CMOXZQDatabaseConfigurationList list;
        // An empty list hands out order number 1, and a name that is not found gives 0xFFFFFFFF,
        // not 0, so callers have to compare with that value.
        QCOMPARE(list.GetNextAvailableOrderNum(), 1u);
        QCOMPARE(list.GetConfigIDByName(CZQString("A")), 0xFFFFFFFFu);
        for (const auto& [name, order, uuid, id] :
             {std::make_tuple("Alpha", 3, "u-3", 30u), std::make_tuple("Beta", 7, "u-7", 70u)}) {
            auto* c = new CMOXZQDatabaseConfiguration();
            c->SetConnectionName(CZQString(name));
            c->SetOrderNumber(order);
            c->SetZQProjectUUID(CZQString(uuid));
            c->SetDBRecordID(id);
            list.AddZQDatabaseConfigurationToList(c);
        }
        // The next number is one above the highest in use, 7 + 1 = 8. It is not the count plus
        // one, which would be 3, and the gap between 3 and 7 is not filled.
        QCOMPARE(list.GetNextAvailableOrderNum(), 8u);
        QCOMPARE(list.GetConfigIDByName(CZQString("Beta")), 70u);
        // This lookup minds case, so "beta" misses "Beta". The add dialog's check for a held name
        // does not: addEditReorderDelete has "main TRACKER" refused beside "Main Tracker".
        QCOMPARE(list.GetConfigIDByName(CZQString("beta")), 0xFFFFFFFFu);
        uint32_t index = 0;
        // The index handed back counts from 1 like the getter's, so the second entry gives 2 and
        // can be passed straight to GetZQDatabaseConfiguration.
        QCOMPARE(list.FetchObjectByProjectUUID(CZQString("u-7"), &index), list.GetZQDatabaseConfiguration(2));
        QCOMPARE(index, 2u);
        QVERIFY(!list.FetchObjectByProjectUUID(CZQString("u-9")));
        // Removal is by identity: an equal copy removes nothing.
        CMOXZQDatabaseConfiguration copy(*list.GetZQDatabaseConfiguration(1));
        QVERIFY(!list.RemoveZQDatabaseConfiguration(&copy, false));
        QVERIFY(!list.RemoveZQDatabaseConfiguration(nullptr, false));
        CMOXZQDatabaseConfiguration* first = list.GetZQDatabaseConfiguration(1);
        QVERIFY(list.RemoveZQDatabaseConfiguration(first, false));
        QCOMPARE(list.GetCount(), 1u);
        // Removal with false takes the entry out of the list but leaves the object alive, so from
        // then on the caller has to free it.
        delete first;
    }

    // Settings files: a tracker server's, a Tavrin MOX server's, another
    // root, one that does not parse, one without a port.
    void importFiles() {
        QTemporaryDir dir;
        // A null in shown means that no box may appear. A missing port is not an error: that row
        // is still read and gives an empty port. Address and port are compared only for rows that
        // are read.
        const struct Row {
            const char* text;
            bool read;
            const char* port;
            const char* shown;
        } rows[] = {
            {"<zqserver><address>alm.example</address><port>8090</port><publicKey>K</publicKey></zqserver>", true,
             "8090", nullptr},
            {"<zqserver><address>alm.example</address></zqserver>", true, "", nullptr},
            {"<tmoxserver><address>a</address><port>1</port></tmoxserver>", false, "",
             "The specified file contains settings for a Tavrin MOX server."},
            {"<other><address>a</address></other>", false, "", "The settings file could not be parsed."},
            {"<zqserver><address>", false, "", "The settings file could not be parsed."},
        };
        for (const Row& row : rows) {
            const QString path = WriteFile(dir, "settings.xml", row.text);
            // The outputs start with a text that no file contains, so an untouched value can be
            // told from an emptied one. In the row without a port the value has to change from
            // "kept" to "".
            QString address = "kept", port = "kept", key = "kept";
            bool read = false;
            // No steps are given because no dialog is expected; the driver is here to collect the
            // text of a message box, if one comes.
            Driver driver({});
            const QStringList shown = driver.Run([&] { read = Edit::ReadSettingsFile(nullptr, path, address, port, key); });
            QCOMPARE(read, row.read);
            if (row.read) {
                QCOMPARE(address, QString("alm.example"));
                QCOMPARE(port, QString(row.port));
            }
            QCOMPARE(shown, row.shown ? QStringList{row.shown} : QStringList{});
        }
    }

    // Add (a held name refused, the dialog reopened on the input), edit,
    // reorder stored by Close, delete.
    void addEditReorderDelete() {
        Session s;
        QVERIFY(s.ok());
        QVERIFY(s.window().GetActions().actionZQDBSettings->isEnabled());
        QCOMPARE(s.Stored(), QStringList{"Main Tracker:1"});
        // A failed check inside a step returns from that lambda only, not from the test, and a
        // step that never runs checks nothing. The flag proves that the first step did run.
        bool seen = false;
        QStringList shown = s.Run({On<View>([&](View& v) {
                                       seen = true;
                                       QCOMPARE(v.windowTitle(), QString("Pelcor ALM Connections"));
                                       QCOMPARE(v.m_pbuttonEdit->text(), QString("Ed&it..."));
                                       QCOMPARE(Rows(v.m_plistwidget), QStringList{"Main Tracker"});
                                       QVERIFY(v.m_pbuttonAdd->isEnabled() && v.m_pbuttonEdit->isEnabled());
                                       // With a single row there is nowhere to move it.
                                       QVERIFY(!v.m_pbuttonTop->isEnabled() && !v.m_pbuttonBottom->isEnabled());
                                       v.m_pbuttonAdd->click();
                                   }),
                                   On<Edit>([](Edit& e) {
                                       QCOMPARE(e.windowTitle(), QString("Add Connection"));
                                       QCOMPARE(e.m_peditServerPort->text(), QString("99"));
                                       QVERIFY(!e.m_pbuttonOK->isEnabled());
                                       // The name differs from the held one only in case. The
                                       // refusal comes after this dialog has closed, and the
                                       // dialog is then opened again with the input, so the next
                                       // step is a second Edit step.
                                       FillAndOk(e, "main TRACKER", "Web Portal");
                                   }),
                                   On<Edit>([](Edit& e) {
                                       QCOMPARE(e.m_peditZQDatabaseName->text(), QString("main TRACKER"));
                                       // A second connection to the held one's project is refused.
                                       e.m_peditZQDatabaseName->setText("Web  ");
                                       e.m_pcomboboxDatabase->setCurrentIndex(
                                           e.m_pcomboboxDatabase->findText("Tracker Sample"));
                                       e.m_pbuttonOK->click();
                                       // A held project is refused while the dialog stays open,
                                       // unlike a held name, so the correction goes on in the same
                                       // step. Nothing is fetched here: the reopened dialog still
                                       // has its list of projects.
                                       QVERIFY(e.isVisible());
                                       e.m_pcomboboxDatabase->setCurrentIndex(
                                           e.m_pcomboboxDatabase->findText("Web Portal"));
                                       e.m_pbuttonOK->click();
                                   }),
                                   On<View>([](View& v) { v.reject(); })});
        QVERIFY(seen);
        QCOMPARE(shown, (QStringList{
                            "Unable to save Pelcor ALM Connection because the Connection name is not unique.",
                            "The Pelcor ALM Connection cannot be saved because the project already has a connection "
                            "defined for it. [Main Tracker]"}));
        // The new connection takes order 1 + 1 = 2, and the trailing blanks typed after "Web" are
        // gone. It is stored although the list dialog was left by reject(), so an add does not
        // wait for Close.
        QCOMPARE(s.Stored(), (QStringList{"Main Tracker:1", "Web:2"}));

        // Move Up and Escape stores nothing; Move Up and Close stores the order.
        for (bool close : {false, true}) {
            // The pass that stores nothing has to run first. After a stored move "Web" would be
            // the top row, and the check that Move Up is enabled would fail in the second pass.
            s.Run({On<View>([close](View& v) {
                SelectRow(v, "Web");
                QVERIFY(v.m_pbuttonUp->isEnabled() && !v.m_pbuttonDown->isEnabled());
                v.m_pbuttonUp->click();
                QCOMPARE(Rows(v.m_plistwidget), (QStringList{"Web", "Main Tracker"}));
                QVERIFY(v.m_bReordered);
                if (close) v.m_pbuttonClose->click();
                else v.reject();
            })});
            // Close numbers the rows by their place: Web goes from 2 to 1 and Main Tracker from 1
            // to 2. Without Close both keep their numbers.
            QCOMPARE(s.Stored(), close ? (QStringList{"Web:1", "Main Tracker:2"})
                                       : (QStringList{"Main Tracker:1", "Web:2"}));
        }

        // Edit: the port changed, stored at once.
        shown = s.Run({On<View>([](View& v) {
                           SelectRow(v, "Web");
                           v.m_pbuttonEdit->click();
                       }),
                       On<Edit>([](Edit& e) {
                           QCOMPARE(e.windowTitle(), QString("Edit Connection"));
                           QVERIFY(e.m_peditZQDatabaseName->isReadOnly());
                           // OK is enabled at once, without a fetch, because the stored connection
                           // already has its project.
                           QVERIFY(e.m_pbuttonOK->isEnabled());
                           QCOMPARE(e.m_pcomboboxDatabase->currentText(), QString("Web Portal"));
                           e.m_peditServerPort->setText("8081");
                           e.m_pbuttonOK->click();
                       }),
                       On<View>([](View& v) {
                           // The edit was stored when its own dialog closed, so leaving the list
                           // by reject() does not undo it; the fresh fetch below finds port 8081.
                           QVERIFY(v.m_bSaved);
                           v.reject();
                       })});
        QCOMPARE(shown, QStringList{});
        CMOXZQDatabaseConfigurationList* list = nullptr;
        QCOMPARE(s.window().Comms()->FetchZQDatabaseConfigurationsData(list), uint8_t(0));
        std::unique_ptr<CMOXZQDatabaseConfigurationList> owned(list);
        QCOMPARE(owned->FindByName(CZQString("Web"))->GetZQServerPort(), 8081);

        // Delete, after the question.
        shown = s.Run({On<View>([](View& v) {
                           SelectRow(v, "Web");
                           v.m_pbuttonDelete->click();
                       }),
                       tmoxqtest::Answer("Yes"), On<View>([](View& v) {
                           QCOMPARE(Rows(v.m_plistwidget), QStringList{"Main Tracker"});
                           v.m_pbuttonClose->click();
                       })});
        // A delete does not renumber what is left: Main Tracker keeps the 2 it got from the
        // reorder, even though the dialog was left by Close.
        QCOMPARE(s.Stored(), QStringList{"Main Tracker:2"});
    }

    // With the server out of reach, a failed delete is boxed once an
    // outage: the first failure of the outage shows its box, a failure of
    // an outage already told shows none.
    void oneOutageOneBox_data() {
        QTest::addColumn<bool>("told");
        QTest::newRow("first failure of the outage") << false;
        QTest::newRow("outage already told") << true;
    }
    void oneOutageOneBox() {
        QFETCH(bool, told);
        // An outage left over from an earlier test would count as already told and keep back the
        // box that the first row expects.
        CMOXServerOutage::Instance().End();
        Session s;
        QVERIFY(s.ok());
        const QStringList shown = s.Run({On<View>([&](View& v) {
                                             // The server is stopped only once the dialog is open,
                                             // so the list has its rows and the delete is the
                                             // request that fails.
                                             s.StopServer();
                                             if (told) CMOXServerOutage::Instance().Told(kCmdStatusServerNotFound);
                                             SelectRow(v, "Main Tracker");
                                             v.m_pbuttonDelete->click();
                                         }),
                                         tmoxqtest::Answer("Yes"), On<View>([](View& v) { v.reject(); })});
        // The delete question is among the boxes shown as well, so it is filtered out before the
        // failures are counted.
        QStringList failures;
        for (const QString& box : shown)
            if (!box.startsWith("Are you sure")) failures << box;
        QCOMPARE(failures.size(), told ? 0 : 1);
        // Leaves no outage for the next test. A failed check returns before this line, so the call
        // at the start is needed too.
        CMOXServerOutage::Instance().End();
    }

    // The server goes while the item browser is open: its next two item
    // loads and Get Projects in the connection dialog it reaches meet one
    // outage, which is boxed once, in the outage's words (the server's, not
    // the tracker connection's).
    void anOutageMetByTheTrackerWindowsIsBoxedOnce() {
        CMOXServerOutage::Instance().End();
        Session s;
        QVERIFY(s.ok());
        // Changes the options held by the client, not those stored on the server, and does so
        // before the browser is built.
        s.window().ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = true;
        CMOXBrindelBrowser browser(&s.window(), &s.window(), CMOXBrindelBrowser::eModeBrowse);
        int tabs = 0;
        Driver driver({On<CMOXBrindelBrowser>([&](CMOXBrindelBrowser& b) {
                           s.StopServer();
                           tabs = b.m_tabBrindelItems->count();
                           // With the 3 tabs checked below, this selects tabs 1 and 2, which makes
                           // two failing loads before the Configure button is pressed.
                           for (int i = 1; i < tabs; ++i) b.m_tabBrindelItems->setCurrentIndex(i);
                           b.m_buttonConfigureConnection->click();
                       }),
                       On<View>([](View& v) { v.m_pbuttonAdd->click(); }),
                       On<Edit>([](Edit& e) {
                           e.m_peditServerAddress->setText("127.0.0.1");
                           e.m_peditServerPort->setText("8080");
                           e.m_pbuttonFetch->click();
                           e.reject();
                       }),
                       On<View>([&browser](View& v) {
                           v.reject();
                           // The browser's own step was used up by the Configure click, so no
                           // later step would close it. The close is queued to run from the event
                           // loop and not inside this step, and it ends the exec() below.
                           tmoxqtest::ActFromTheEventLoop(&browser, [&browser] { browser.reject(); });
                       })});
        const QStringList shown = driver.Run([&] { browser.exec(); });
        QVERIFY(driver.Done());
        QCOMPARE(tabs, 3);
        // Two item loads and one Get Projects fail, yet one box is allowed. This check also
        // protects the next line, which reads the first entry.
        QVERIFY2(shown.size() == 1, qPrintable(shown.join("|").replace("\n", " ")));
        QVERIFY2(!shown[0].contains("Pelcor ALM"), qPrintable(shown[0]));
        QVERIFY(CMOXServerOutage::Instance().IsHeld());
        CMOXServerOutage::Instance().End();
    }

    // A repository requires Main Tracker: it is kept until the forced
    // delete names its replacement.
    void requiredDefaultReplaced() {
        for (bool yes : {false, true}) {
            // The first line adds a second connection to serve as the replacement; the second
            // makes Main Tracker the one an integration requires. Each answer gets a new session,
            // so both start from the same stored list.
            Session s({"--line", "trackerconnection 20 full Audit Tracker", "--line",
                       "integration Demo fixed 1 1 1 Main Tracker"});
            QVERIFY(s.ok());
            QString message;
            QStringList names;
            s.Run({On<View>([](View& v) {
                       SelectRow(v, "Main Tracker");
                       v.m_pbuttonDelete->click();
                   }),
                   tmoxqtest::Answer("Yes"), On<CZQDatabaseDeleteConfirmation>([&](CZQDatabaseDeleteConfirmation& d) {
                       QCOMPARE(d.windowTitle(), QString("Confirm Configuration Delete"));
                       message = d.m_label->text();
                       for (int i = 0; i < d.m_combo->count(); ++i) names << d.m_combo->itemText(i);
                       (yes ? d.m_buttonYes : d.m_buttonNo)->click();
                   }),
                   On<View>([](View& v) { v.m_pbuttonClose->click(); })});
            QCOMPARE(message, QString("The following configurations were not deleted because they are setup as "
                                      "required configurations for one or more repositories:\n\nMain Tracker\n\n"
                                      "Do you want to force their deletion and replace the default with the "
                                      "selected configuration below?"));
            // The connection being deleted is not offered as its own replacement, which leaves one
            // choice.
            QCOMPARE(names, QStringList{"Audit Tracker"});
            // Yes removes Main Tracker, and Audit Tracker keeps its number 2. No leaves both as
            // they were, although the first question was answered with Yes.
            QCOMPARE(s.Stored(), yes ? QStringList{"Audit Tracker:2"}
                                     : (QStringList{"Main Tracker:1", "Audit Tracker:2"}));
        }
    }

    // Projects from a reachable server, then from one that does not answer.
    void projectsReachableAndNot() {
        Session s;
        QVERIFY(s.ok());
        QStringList projects;
        // These start at the opposite of what is expected at the end, so the test fails if the
        // steps that set them never run.
        bool okAfterFailure = true;
        bool heightFixed = false;
        QMessageBox::Icon boxIcon = QMessageBox::Critical;
        const QStringList shown = s.Run({On<View>([](View& v) { v.m_pbuttonAdd->click(); }),
                                         On<Edit>([&](Edit& e) {
                                             // Shown at its first size: only the width can change.
                                             heightFixed = e.IsFixedHeight() && e.minimumHeight() == e.maximumHeight();
                                             e.m_peditServerAddress->setText("127.0.0.1");
                                             e.m_peditServerPort->setText("8080");
                                             e.m_pbuttonFetch->click();
                                             for (int i = 0; i < e.m_pcomboboxDatabase->count(); ++i)
                                                 projects << e.m_pcomboboxDatabase->itemText(i);
                                             QVERIFY(e.m_pbuttonOK->isEnabled());
                                             // Backspace makes the address "127.0.0." and OK goes
                                             // off; typing 1 restores it and OK comes back without
                                             // another fetch. Real key presses matter here, since
                                             // QLineEdit emits textEdited for typing but not for
                                             // setText.
                                             QTest::keyClick(e.m_peditServerAddress, Qt::Key_Backspace);
                                             QVERIFY(!e.m_pbuttonOK->isEnabled());
                                             QTest::keyClick(e.m_peditServerAddress, Qt::Key_1);
                                             QVERIFY(e.m_pbuttonOK->isEnabled());
                                             e.m_peditServerPort->setText("0");
                                             e.m_pbuttonFetch->click();
                                             // Read after the click has returned, that is, once
                                             // the box of the next step is closed. The projects of
                                             // the earlier fetch no longer suffice for OK after a
                                             // failed one.
                                             okAfterFailure = e.m_pbuttonOK->isEnabled();
                                             e.reject();
                                         }),
                                         // The server's text is shown as it is, without an icon.
                                         [&](QWidget* modal) {
                                             auto* box = qobject_cast<QMessageBox*>(modal);
                                             // A window that is not a message box is left alone,
                                             // and false reports that this step did not handle it.
                                             if (!box) return false;
                                             boxIcon = box->icon();
                                             tmoxqtest::ActFromTheEventLoop(box, [box] { box->accept(); });
                                             return true;
                                         },
                                         On<View>([](View& v) { v.reject(); })});
        QCOMPARE(projects, (QStringList{"Tracker Sample", "Web Portal", "Archive"}));
        QVERIFY(!okAfterFailure);
        QVERIFY(heightFixed);
        QCOMPARE(shown, QStringList{"Cannot reach the Pelcor ALM server."});
        QCOMPARE(int(boxIcon), int(QMessageBox::NoIcon));
    }

    // Without the right: View only, the fields read-only, nothing to change.
    void readOnlyUser() {
        // The server is given the user and its group before the login, and the session then logs
        // in as that user.
        Session s({"--user", "eve:eve", "--line", "group Viewers eve -"}, "eve");
        QVERIFY(s.ok());
        // The command is offered by that right alone; the dialog is also
        // reached from the item browser, so it is run here for the document.
        QVERIFY(!s.window().GetActions().actionZQDBSettings->isEnabled());
        bool viewed = false;
        View view(&s.window(), &s.window());
        Driver driver({On<View>([](View& v) {
                   // The same button serves both cases: it reads "Ed&it..." for a user with the
                   // right, as addEditReorderDelete checks.
                   QCOMPARE(v.m_pbuttonEdit->text(), QString("&View..."));
                   QVERIFY(!v.m_pbuttonAdd->isEnabled() && !v.m_pbuttonDelete->isEnabled());
                   QVERIFY(v.m_pbuttonEdit->isEnabled());
                   v.m_pbuttonEdit->click();
               }),
                       On<Edit>([&](Edit& e) {
                   viewed = true;
                   QVERIFY(e.m_peditServerAddress->isReadOnly());
                   QVERIFY(!e.m_pbuttonOK->isEnabled() && !e.m_pbuttonFetch->isEnabled());
                   QVERIFY(!e.m_buttonImport->isEnabled() && !e.m_buttonRemove->isEnabled());
                   // With OK disabled, Enter has to lead to Cancel.
                   QVERIFY(e.m_pbuttonCancel->isDefault());
                   e.reject();
               }),
               On<View>([](View& v) { v.m_pbuttonClose->click(); })});
        driver.Run([&] { view.exec(); });
        QVERIFY(viewed);
        QCOMPARE(s.Stored(), QStringList{"Main Tracker:1"});
    }

    // The item browser's Configure button: a connection added there is
    // listed in the browser's box when the dialog closes.
    void browserConfigure() {
        Session s;
        QVERIFY(s.ok());
        s.window().ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = true;
        CMOXBrindelBrowser browser(&s.window(), &s.window(), CMOXBrindelBrowser::eModeBrowse);
        QStringList before, after;
        bool shownButton = false;
        Driver driver({On<CMOXBrindelBrowser>([&](CMOXBrindelBrowser& b) {
                           for (int i = 0; i < b.m_comboConnection->count(); ++i)
                               before << b.m_comboConnection->itemText(i);
                           shownButton = b.m_buttonConfigureConnection->isVisible() &&
                                         b.m_buttonConfigureConnection->isEnabled();
                           b.m_buttonConfigureConnection->click();
                       }),
                       On<View>([](View& v) { v.m_pbuttonAdd->click(); }),
                       On<Edit>([](Edit& e) { FillAndOk(e, "Portal", "Web Portal"); }),
                       On<View>([&browser, &after](View& v) {
                           v.m_pbuttonClose->click();
                           // The browser's box is read from the event loop and not inside this
                           // step, where the connections dialog is still on its way out and the
                           // browser may not yet have taken in the new connection.
                           tmoxqtest::ActFromTheEventLoop(&browser, [&browser, &after] {
                               for (int i = 0; i < browser.m_comboConnection->count(); ++i)
                                   after << browser.m_comboConnection->itemText(i);
                               browser.reject();
                           });
                       })});
        driver.Run([&] { browser.exec(); });
        QVERIFY(shownButton);
        QCOMPARE(before, QStringList{"Main Tracker"});
        QCOMPARE(after, (QStringList{"Main Tracker", "Portal"}));
    }
};

// Q_OBJECT is used in a class defined in a .cpp file, so the generated .moc has to be included
// here, after the full class definition that it needs.
TMOX_QTEST_CLASS(CMOXDocWindowTrackerConnectionsTest)
#include "CMOXDocWindowTrackerConnections_test.moc"
