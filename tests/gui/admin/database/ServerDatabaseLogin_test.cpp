// A first logon that finds no server database, end to end through the
// devserver: Yes opens the connection dialog on the server's connection 0,
// OK has the server validate the location (creating its tables when asked),
// and the change goes out with all three flags clear; a location that does
// not work keeps the dialog open; No sends nothing. The window stays logged
// out, and the connection is kept for the database requests.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

#include "comms/CMOXComms.h"
#include "gui/admin/database/CMOXAddEditRDBMSConnectionDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "support/qt/MainWindowTest.h"
#include "protocol/CMOXRequestBaseRepository.h"
#include "protocol/CMOXRequestServerAdmin.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using Dlg = CMOXAddEditRDBMSConnectionDlg;
using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;

const QString kQuestion = QStringLiteral(
    "The server database cannot be found or it cannot be read.\nDo you want to configure the database location now?");
const QString kChanged = QStringLiteral(
    "The server database location was successfully changed and will take effect when the server is restarted.");
const QString kNoTables = QStringLiteral(
    "There are no tables found in the specified location. \nDo you want to create a server database initialized "
    "with default data?");

}  // namespace

class ServerDatabaseLoginTest : public QObject {
    Q_OBJECT

private slots:
    void databaseNotFound_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("changeRequests");  // 1744 requests sent
        QTest::newRow("No") << false << "" << "" << QStringList{kQuestion} << 0;
        QTest::newRow("validated and changed") << true << "moxdb" << "db.example" << QStringList{kQuestion, kChanged}
                                               << 2;
        QTest::newRow("tables created") << true << "newdb" << "db.example"
                                        << QStringList{kQuestion, kNoTables, kChanged} << 3;
        // Code 5: the server's text; the dialog stays open and is cancelled.
        QTest::newRow("location does not work")
            << true << "moxdb" << "" << QStringList{kQuestion, "Unable to reach moxdb: no host and port were given."}
            << 1;
    }
    void databaseNotFound() {
        QFETCH(bool, yes);
        QFETCH(QString, database);
        QFETCH(QString, host);
        QFETCH(QStringList, messages);
        QFETCH(int, changeRequests);
        tmoxtest::RequestRecord record;
        tmoxtest::DevServer server;
        std::vector<std::string> faults = record.ServerArgs();
        faults.insert(faults.end(), {"--fault", "database-missing"});
        QVERIFY2(mainwintest::StartServer(server, faults), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QString shownHost, shownName, title;
        bool stayedOpen = false;
        std::deque<tmoxqtest::Step> steps{Answer(yes ? "&Yes" : "&No")};
        if (yes) {
            steps.push_back(On<Dlg>([&](Dlg& d) {
                // The server's connection 0 fills the dialog.
                title = d.windowTitle();
                shownName = d.m_peditName->text();
                shownHost = d.m_peditHost->text();
                d.m_peditName->setText(database);
                d.m_peditHost->setText(host);
                d.m_peditPort->setText(QStringLiteral("5433"));
                d.m_peditUser->setText(QStringLiteral("admin"));
                d.m_peditPassword->setText(QStringLiteral("s3cret"));
                // TMOX_SCREENSHOT_DIR set: the dialog's picture is kept there.
                if (!qEnvironmentVariableIsEmpty("TMOX_SCREENSHOT_DIR"))
                    d.grab().save(qEnvironmentVariable("TMOX_SCREENSHOT_DIR") + "/server-database-connection.png");
                d.m_pbuttonOK->click();
                stayedOpen = d.isVisible();
                if (stayedOpen) d.reject();
            }));
            if (database == "newdb") steps.push_back(Answer("Create"));
        }
        Driver driver(steps);
        uint8_t status = 0;
        const QStringList shown = driver.Run([&]() { status = window.InitialConnect(false, true); });
        QVERIFY(driver.Done());
        QCOMPARE(int(status), 199);
        QCOMPARE(shown, messages);
        QVERIFY(!window.IsLoggedIn());
        QCOMPARE(window.GetLoginLabel()->text(), QStringLiteral(" Not logged in."));
        // The connection is kept for the database requests; disconnecting does nothing.
        QVERIFY(window.Comms()->GetDatabaseSetupHold());
        QCOMPARE(window.Comms()->ServerDisconnect(false), uint8_t(0));
        QVERIFY(window.Comms()->IsConnected());
        QCOMPARE(int(record.Count(CMOXRequestGetRDBMSConnectionList::kType)), yes ? 1 : 0);
        QCOMPARE(int(record.Count(CMOXRequestChangeConvertServerDB::kType)), changeRequests);
        if (!yes) return;
        QCOMPARE(title, QStringLiteral("Tavrin MOX Server Database Connection"));
        QCOMPARE(shownName, QStringLiteral("ServerDatabase"));
        QCOMPARE(shownHost, QStringLiteral("localhost"));
        QCOMPARE(stayedOpen, changeRequests == 1);
        CMOXRequestChangeConvertServerDB last;
        QVERIFY(record.ReadLast(CMOXRequestChangeConvertServerDB::kType, last));
        const bool changed = changeRequests > 1;
        // Validation: validate only; the change: every flag clear.
        QCOMPARE(int(last.m_convert), 0);
        QCOMPARE(int(last.m_validateOnly), changed ? 0 : 1);
        QCOMPARE(int(last.m_createTables), 0);
        QCOMPARE(last.m_connection.GetDBRecordID(), 0u);
        QCOMPARE(int(last.m_connection.GetConnectionVRDBType()), 5);
        QCOMPARE(ToQString(last.m_connection.m_dataSource), database);
        QCOMPARE(ToQString(last.m_connection.m_hostName), host);
        QCOMPARE(ToQString(last.m_connection.m_port), QStringLiteral("5433"));
        QCOMPARE(ToQString(last.m_connection.m_userName), QStringLiteral("admin"));
        // The password goes to the server that asked, and nowhere on screen.
        QCOMPARE(ToQString(last.m_connection.m_password), QStringLiteral("s3cret"));
        for (const QString& text : shown) QVERIFY(!text.contains(QStringLiteral("s3cret")));
    }
};

TMOX_QTEST_CLASS(ServerDatabaseLoginTest)
#include "ServerDatabaseLogin_test.moc"
