// The server database connection dialog: the type list by server platform,
// the modes (add, edit, server database, convert, in use), the rows each
// type shows, the data source of an ODBC connection, the fields' limits, the
// maximum-below-minimum refusal, and the test results shown through the
// devserver.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "gui/admin/database/CMOXAddEditRDBMSConnectionDlg.h"
#include "gui/admin/database/CMOXTestRDBMSConnectionResultsDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "support/DevServer.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using Dlg = CMOXAddEditRDBMSConnectionDlg;
using Results = CMOXTestRDBMSConnectionResultsDlg;
using tmoxqtest::Driver;
using tmoxqtest::On;

// A document whose cached server options came from a server of that platform.
void SetPlatform(CMOXClientDoc& doc, int32_t platform) {
    tmoxqtest::CacheServerOptions(doc);
    doc.ClientCache()->GetClientCache().SetServerKind(platform);
}

QStringList Types(const Dlg& d) {
    QStringList out;
    for (int i = 0; i < d.m_pcomboType->count(); ++i) out << d.m_pcomboType->itemText(i);
    return out;
}

// "PostgreSQL" (5) unless the type is given as a common database type code.
std::unique_ptr<CZQDbRDBMSConnection> Connection(uint32_t id, short type = 5, const char* name = "db") {
    auto c = std::make_unique<CZQDbRDBMSConnection>();
    c->SetDBRecordID(id);
    c->SetConnectionByVRDBType(type);
    c->m_dataSource = name;
    c->m_hostName = "dbhost";
    c->m_port = "5432";
    c->m_userName = "mox";
    c->m_password = "secret";
    c->m_minConnections = 2;
    c->m_maxConnections = 20;
    return c;
}

bool Shown(const QWidget* w) { return !w->isHidden(); }

}  // namespace

class CMOXAddEditRDBMSConnectionDlgTest : public QObject {
    Q_OBJECT

private slots:
    void typeListByServerPlatform_data() {
        QTest::addColumn<int>("platform");
        QTest::addColumn<QStringList>("types");
        QTest::newRow("Windows") << 1 << QStringList{"PostgreSQL", "Oracle", "ODBC - SQL Server"};
        QTest::newRow("code 2") << 2 << QStringList{"PostgreSQL", "Oracle"};
        QTest::newRow("code 3") << 3 << QStringList{"PostgreSQL"};
    }
    void typeListByServerPlatform() {
        QFETCH(int, platform);
        QFETCH(QStringList, types);
        CMOXClientDoc doc;
        SetPlatform(doc, platform);
        Dlg d(nullptr, &doc, nullptr, false, false, false);
        QCOMPARE(Types(d), types);
        // Without a document the server counts as Windows.
        Dlg alone(nullptr, nullptr, nullptr, false, false, false);
        QCOMPARE(Types(alone).size(), 3);
    }

    void modes_data() {
        QTest::addColumn<int>("recordId");  // -1: no connection
        QTest::addColumn<bool>("serverDatabase");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("intro");
        QTest::addColumn<QString>("help");
        QTest::newRow("add") << -1 << false << false << false << "Add Connection" << false
                             << "Server Options RDBMS Connections";
        QTest::newRow("edit") << 7 << false << false << false << "Edit Connection" << false << "EditConnectionRDBMS";
        QTest::newRow("server database, new") << -1 << true << false << false
                                              << "Tavrin MOX Server Database Connection" << true
                                              << "TavrinMOXServerDatabaseConnectionChange";
        QTest::newRow("server database, id 0") << 0 << true << false << false
                                               << "Tavrin MOX Server Database Connection" << true
                                               << "TavrinMOXServerDatabaseConnectionChange";
        QTest::newRow("convert") << 0 << true << true << false << "Tavrin MOX Server Database Connection" << true
                                 << "TavrinMOXServerDatabaseConnectionConvert";
        // Another record id ends server-database mode.
        QTest::newRow("server database, id 7") << 7 << true << false << false << "Edit Connection" << false
                                               << "EditConnectionRDBMS";
        QTest::newRow("in use") << 7 << false << false << true << "Edit Connection" << false
                                << "EditConnectionRDBMS";
    }
    void modes() {
        QFETCH(int, recordId);
        QFETCH(bool, serverDatabase);
        QFETCH(bool, convert);
        QFETCH(bool, inUse);
        QFETCH(QString, title);
        QFETCH(bool, intro);
        QFETCH(QString, help);
        CMOXClientDoc doc;
        std::unique_ptr<CZQDbRDBMSConnection> c = recordId >= 0 ? Connection(recordId) : nullptr;
        struct Probe : Dlg {
            using Dlg::Dlg;
            using Dlg::GetF1HelpAlias;
        } d(nullptr, &doc, c.get(), serverDatabase, convert, inUse);
        QCOMPARE(d.windowTitle(), title);
        QCOMPARE(Shown(d.m_plabelIntro), intro);
        QCOMPARE(d.IsServerDatabaseMode(), intro);
        QCOMPARE(ToQString(d.GetF1HelpAlias()), help);
        QCOMPARE(d.GetDialogType(), kMOXDialogType_AddEditRDBMSConnectionDlg);
        if (c) {
            QCOMPARE(d.m_peditName->text(), QStringLiteral("db"));
            QCOMPARE(d.m_peditHost->text(), QStringLiteral("dbhost"));
            QCOMPARE(d.m_peditPort->text(), QStringLiteral("5432"));
            QCOMPARE(d.m_peditUser->text(), QStringLiteral("mox"));
            QCOMPARE(d.m_peditMinimum->text(), QStringLiteral("2"));
            QCOMPARE(d.m_peditMaximum->text(), QStringLiteral("20"));
        }
        // The password never shows in the clear.
        QCOMPARE(d.m_peditPassword->echoMode(), QLineEdit::Password);
        // In use: only the connection limits can change.
        for (QLineEdit* e : {d.m_peditName, d.m_peditHost, d.m_peditPort, d.m_peditUser, d.m_peditPassword})
            QCOMPARE(e->isReadOnly(), inUse);
        QVERIFY(!d.m_peditMinimum->isReadOnly());
        QVERIFY(!d.m_peditMaximum->isReadOnly());
        QCOMPARE(d.m_pcomboType->isEnabled(), !inUse);
        QCOMPARE(d.m_pcomboDSN->isEnabled(), !inUse);
        QCOMPARE(d.m_pbuttonTest->isEnabled(), !inUse);
    }

    void addStartsWithPostgreSQLAndOdbcShowsDataSources() {
        CMOXClientDoc doc;
        Dlg d(nullptr, &doc, nullptr, false, false, false);
        QCOMPARE(d.m_pcomboType->currentText(), QStringLiteral("PostgreSQL"));
        for (QLineEdit* e : {d.m_peditName, d.m_peditHost, d.m_peditPort}) QVERIFY(e->text().isEmpty());
        QCOMPARE(d.m_peditMinimum->text(), QStringLiteral("1"));
        QCOMPARE(d.m_peditMaximum->text(), QStringLiteral("999"));
        QVERIFY(!Shown(d.m_pcomboDSN) && !Shown(d.m_plabelDSN));
        QCOMPARE(d.m_plabelName->text(), QStringLiteral("&Database Name:"));
        const int postgresHeight = d.maximumHeight();
        QCOMPARE(d.minimumHeight(), postgresHeight);

        struct Row {
            int entry;
            bool named;
            const char* nameLabel;
        } rows[] = {{Dlg::kEntryOracle, true, "&Service Name:"}, {Dlg::kEntryODBC, false, nullptr},
                    {Dlg::kEntryPostgreSQL, true, "&Database Name:"}};
        for (const Row& row : rows) {
            d.m_pcomboType->setCurrentIndex(row.entry);
            for (QWidget* w : std::initializer_list<QWidget*>{d.m_peditName, d.m_plabelName, d.m_peditHost,
                                                              d.m_plabelHost, d.m_peditPort, d.m_plabelPort})
                QCOMPARE(Shown(w), row.named);
            QCOMPARE(Shown(d.m_pcomboDSN), !row.named);
            QCOMPARE(Shown(d.m_plabelDSN), !row.named);
            if (row.nameLabel) QCOMPARE(d.m_plabelName->text(), QString::fromUtf8(row.nameLabel));
            // The height follows the rows shown.
            QCOMPARE(d.minimumHeight(), d.maximumHeight());
            if (row.named) QCOMPARE(d.maximumHeight(), postgresHeight);
            else QVERIFY(d.maximumHeight() < postgresHeight);
        }
    }

    void odbcDataSourceOfTheConnection_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("selected");
        QTest::newRow("in the list") << "Two" << QStringList{"One", "Two"} << 1;
        QTest::newRow("missing: first") << "Three" << QStringList{"Three", "One", "Two"} << 0;
        // Exact, case-sensitive text.
        QTest::newRow("other case") << "two" << QStringList{"two", "One", "Two"} << 0;
    }
    void odbcDataSourceOfTheConnection() {
        QFETCH(QString, name);
        QFETCH(QStringList, shown);
        QFETCH(int, selected);
        CMOXClientDoc doc;
        SetPlatform(doc, 1);
        std::unique_ptr<CZQDbRDBMSConnection> c = Connection(4, 2, name.toUtf8().constData());
        Dlg d(nullptr, &doc, c.get(), false, false, false);
        CZQStringList names;
        names.AddStringToList(CZQString("One"));
        names.AddStringToList(CZQString("Two"));
        d.SetDSNList(names);
        QCOMPARE(d.m_pcomboType->currentIndex(), int(Dlg::kEntryODBC));
        QStringList items;
        for (int i = 0; i < d.m_pcomboDSN->count(); ++i) items << d.m_pcomboDSN->itemText(i);
        QCOMPARE(items, shown);
        QCOMPARE(d.m_pcomboDSN->currentIndex(), selected);
        QVERIFY(Shown(d.m_pcomboDSN) && !Shown(d.m_peditName));
    }

    void fieldLimits_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("acceptable");
        const QString n255(255, QLatin1Char('n')), p128(128, QLatin1Char('p'));
        QTest::newRow("name at 255") << "name" << n255 << n255 << true;
        QTest::newRow("name past") << "name" << n255 + "x" << n255 << true;
        QTest::newRow("host past") << "host" << n255 + "x" << n255 << true;
        QTest::newRow("user past") << "user" << n255 + "x" << n255 << true;
        QTest::newRow("password at 128") << "password" << p128 << p128 << true;
        QTest::newRow("password past") << "password" << p128 + "x" << p128 << true;
        QTest::newRow("password colon") << "password" << "a:b" << "ab" << true;
        QTest::newRow("port at 65535") << "port" << "65535" << "65535" << true;
        QTest::newRow("port past") << "port" << "65536" << "65535" << true;
        QTest::newRow("port letters") << "port" << "5a4" << "54" << true;
        QTest::newRow("minimum at 1") << "minimum" << "1" << "1" << true;
        QTest::newRow("minimum below") << "minimum" << "0" << "0" << false;
        QTest::newRow("maximum at 999") << "maximum" << "999" << "999" << true;
        QTest::newRow("maximum past") << "maximum" << "1000" << "999" << true;
    }
    void fieldLimits() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, acceptable);
        CMOXClientDoc doc;
        Dlg d(nullptr, &doc, nullptr, true, false, false);
        QLineEdit* edit = field == "name"       ? d.m_peditName
                          : field == "host"     ? d.m_peditHost
                          : field == "user"     ? d.m_peditUser
                          : field == "password" ? d.m_peditPassword
                          : field == "port"     ? d.m_peditPort
                          : field == "minimum"  ? d.m_peditMinimum
                                                : d.m_peditMaximum;
        edit->clear();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), kept);
        QCOMPARE(edit->hasAcceptableInput(), acceptable);
    }

    void maximumBelowMinimumIsRefused() {
        CMOXClientDoc doc;
        Dlg d(nullptr, &doc, nullptr, false, false, false);
        d.m_peditMinimum->setText(QStringLiteral("5"));
        d.m_peditMaximum->setText(QStringLiteral("4"));
        Driver driver({});
        const QStringList messages = driver.Run([&]() { d.accept(); });
        QCOMPARE(messages, QStringList{"The maximum number of connections allowed must not be less than the minimum "
                                       "number of connections allowed."});
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    void testShowsTheServersReport_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("report");
        QTest::newRow("works") << "dbhost" << "Connected to moxdb.";
        QTest::newRow("no host") << "" << "Unable to reach moxdb: no host and port were given.";
    }
    void testShowsTheServersReport() {
        QFETCH(QString, host);
        QFETCH(QString, report);
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        Dlg d(nullptr, &doc, nullptr, false, false, false);
        d.m_peditName->setText(QStringLiteral("moxdb"));
        d.m_peditHost->setText(host);
        d.m_peditPort->setText(QStringLiteral("5432"));
        QString shown, title, button;
        Driver driver({On<Results>([&](Results& r) {
            shown = r.m_peditResults->toPlainText();
            title = r.windowTitle();
            button = r.m_pbuttonClose->text();
            QVERIFY(r.m_peditResults->isReadOnly());
            r.m_pbuttonClose->click();
        })});
        driver.Run([&]() { d.m_pbuttonTest->click(); });
        QVERIFY(driver.Done());
        QCOMPARE(shown, report);
        QCOMPARE(title, QStringLiteral("Test Connection"));
        QCOMPARE(button, QStringLiteral("&Close"));
    }

    void resultsDialogShowsPlainText() {
        Results empty(nullptr, nullptr);
        QVERIFY(empty.m_peditResults->toPlainText().isEmpty());
        Results text(nullptr, nullptr, CZQString("<b>line one</b>\nline two"));
        QCOMPARE(text.m_peditResults->toPlainText(), QStringLiteral("<b>line one</b>\nline two"));
        QCOMPARE(text.GetDialogType(), kMOXDialogType_TestRDBMSConnectionResultsDlg);
        QVERIFY(text.isSizeGripEnabled());
    }
};

TMOX_QTEST_CLASS(CMOXAddEditRDBMSConnectionDlgTest)
#include "CMOXAddEditRDBMSConnectionDlg_test.moc"
