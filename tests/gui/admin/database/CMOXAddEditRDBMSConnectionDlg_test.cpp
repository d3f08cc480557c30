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
#include "protocol/CMOXRequestServerAdmin.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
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
    // The kind is set after the options are cached, so the row's platform is the last value
    // written to the cache before a dialog reads it.
    tmoxqtest::CacheServerOptions(doc);
    doc.ClientCache()->GetClientCache().SetServerKind(platform);
}

// Collects the item texts in index order, so comparing the result with a list checks the order and
// the number of entries as well as their wording.
QStringList Types(const Dlg& d) {
    QStringList out;
    for (int i = 0; i < d.m_pcomboType->count(); ++i) out << d.m_pcomboType->itemText(i);
    return out;
}

// "PostgreSQL" (5) unless the type is given as a common database type code.
std::unique_ptr<CZQDbRDBMSConnection> Connection(uint32_t id, short type = 5, const char* name = "db") {
    // The values below are what later checks expect to read back: modes() compares them field by
    // field, and serverDatabaseValidation() looks for "db" after a refusal. Change one here and
    // those expectations must change too.
    auto c = std::make_unique<CZQDbRDBMSConnection>();
    c->SetDBRecordID(id);
    c->SetConnectionByVRDBType(type);
    c->m_dataSource = name;
    c->m_hostName = "dbhost";
    c->m_port = "5432";
    c->m_userName = "mox";
    c->m_password = "secret";
    // Limits of 2 and 20 differ from the 1 and 999 an empty add form starts with, so a form that
    // failed to load the connection can't pass for one that did.
    c->m_minConnections = 2;
    c->m_maxConnections = 20;
    return c;
}

// Most dialogs here are built but not shown on screen, and isVisible() is false for every child of
// such a dialog. isHidden() reports only whether the widget itself was hidden, which is what the
// row checks need.
bool Shown(const QWidget* w) { return !w->isHidden(); }

}  // namespace

// Runs the dialog through Qt Test, which calls each private slot as a test and feeds it the rows
// of the slot with the same name plus "_data". Simple tests build the dialog on a bare document
// and inspect its widgets; the others start a dev server, log the document in and then read back
// what the server stored or recorded. Modal boxes are handled by a Driver, which runs the action,
// plays the given steps and returns the messages that appeared. Each test makes its own document,
// dialog and server, so no state passes between tests.
class CMOXAddEditRDBMSConnectionDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Each shorter list is the start of the longer one, so an entry keeps its index on every
    // platform that offers it. The kEntry constants used as combo box indexes below depend on
    // that.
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
        // The three flags are, in order, server database, convert and in use, the same order
        // modes() passes them in.
        Dlg d(nullptr, &doc, nullptr, false, false, false);
        QCOMPARE(Types(d), types);
        // Without a document the server counts as Windows.
        Dlg alone(nullptr, nullptr, nullptr, false, false, false);
        QCOMPARE(Types(alone).size(), 3);
    }

    // The intro column has two uses: it is the expected visibility of the intro label and the
    // expected IsServerDatabaseMode(). It is kept apart from the serverDatabase flag because the
    // two differ in the row with id 7, where the flag is true and the mode is not.
    void modes_data() {
        // A value of -1 becomes a null pointer in modes(), while 0 becomes a real connection whose
        // record id is 0. Only the null case counts as adding when the server database flag is
        // off.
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
        // Differs from the row above only in the convert flag, and only the help alias is expected
        // to change with it.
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
        // Declared before the dialog so that it is destroyed after it; the dialog is given only
        // the raw pointer.
        std::unique_ptr<CZQDbRDBMSConnection> c = recordId >= 0 ? Connection(recordId) : nullptr;
        // The inherited constructor takes the same arguments as the dialog's own, and the second
        // using-declaration makes GetF1HelpAlias() callable from the test through this struct's
        // public section.
        struct Probe : Dlg {
            using Dlg::Dlg;
            using Dlg::GetF1HelpAlias;
        } d(nullptr, &doc, c.get(), serverDatabase, convert, inUse);
        QCOMPARE(d.windowTitle(), title);
        QCOMPARE(Shown(d.m_plabelIntro), intro);
        QCOMPARE(d.IsServerDatabaseMode(), intro);
        QCOMPARE(ToQString(d.GetF1HelpAlias()), help);
        QCOMPARE(d.GetDialogType(), kMOXDialogType_AddEditRDBMSConnectionDlg);
        // Rows without a connection have nothing to load, so the field texts are compared only
        // when one was passed. What an empty add form starts with is checked in the next test.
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
        // No comparison with inUse here: the two limits must stay editable in every row, in use or
        // not.
        QVERIFY(!d.m_peditMinimum->isReadOnly());
        QVERIFY(!d.m_peditMaximum->isReadOnly());
        // A combo box has no read-only state, so the lists are checked for being enabled instead.
        // That state doesn't depend on visibility, which lets the data source list be checked
        // although these PostgreSQL connections don't show it.
        QCOMPARE(d.m_pcomboType->isEnabled(), !inUse);
        QCOMPARE(d.m_pcomboDSN->isEnabled(), !inUse);
        QCOMPARE(d.m_pbuttonTest->isEnabled(), !inUse);
    }

    // No platform is set on the document, and the loop below still selects the ODBC entry, so this
    // test also relies on the full list of three types being offered in that case.
    void addStartsWithPostgreSQLAndOdbcShowsDataSources() {
        CMOXClientDoc doc;
        Dlg d(nullptr, &doc, nullptr, false, false, false);
        QCOMPARE(d.m_pcomboType->currentText(), QStringLiteral("PostgreSQL"));
        for (QLineEdit* e : {d.m_peditName, d.m_peditHost, d.m_peditPort}) QVERIFY(e->text().isEmpty());
        QCOMPARE(d.m_peditMinimum->text(), QStringLiteral("1"));
        QCOMPARE(d.m_peditMaximum->text(), QStringLiteral("999"));
        QVERIFY(!Shown(d.m_pcomboDSN) && !Shown(d.m_plabelDSN));
        QCOMPARE(d.m_plabelName->text(), QStringLiteral("&Database Name:"));
        // Taken while PostgreSQL is selected, as the reference for the loop. Equal minimum and
        // maximum heights mean the user can't resize the dialog vertically.
        const int postgresHeight = d.maximumHeight();
        QCOMPARE(d.minimumHeight(), postgresHeight);

        // When named is true the name, host and port rows are expected and the data source row is
        // not; when false it is the other way round. The label is null for ODBC, where the name
        // row is hidden and its text isn't compared.
        struct Row {
            int entry;
            bool named;
            const char* nameLabel;
        } rows[] = {{Dlg::kEntryOracle, true, "&Service Name:"}, {Dlg::kEntryODBC, false, nullptr},
                    {Dlg::kEntryPostgreSQL, true, "&Database Name:"}};
        // The order matters: ODBC comes between the two named types, and the last pass returns to
        // the type the dialog opened with. That proves the hidden rows, the label and the height
        // all come back after ODBC.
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
            // ODBC trades three rows (name, host, port) for the single data source row, so its
            // height must be strictly smaller; the named types must match the starting height
            // exactly.
            if (row.named) QCOMPARE(d.maximumHeight(), postgresHeight);
            else QVERIFY(d.maximumHeight() < postgresHeight);
        }
    }

    // The list offered is always One, Two. A name that isn't in it is expected in front and
    // selected: "Three" gives Three, One, Two with index 0, while "Two" leaves the list as it was
    // and selects index 1. The connection's own data source is therefore kept even when the list
    // lacks it.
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
        // Type code 2 is the one expected to select the ODBC entry, as checked below. The
        // temporary byte array lives until the end of this statement, so the pointer stays valid
        // for the whole call.
        std::unique_ptr<CZQDbRDBMSConnection> c = Connection(4, 2, name.toUtf8().constData());
        Dlg d(nullptr, &doc, c.get(), false, false, false);
        CZQStringList names;
        names.AddStringToList(CZQString("One"));
        names.AddStringToList(CZQString("Two"));
        // Handing the names in replaces whatever the dialog listed before, so the expected items
        // don't depend on the data sources set up on the machine running the test.
        d.SetDSNList(names);
        QCOMPARE(d.m_pcomboType->currentIndex(), int(Dlg::kEntryODBC));
        QStringList items;
        for (int i = 0; i < d.m_pcomboDSN->count(); ++i) items << d.m_pcomboDSN->itemText(i);
        QCOMPARE(items, shown);
        QCOMPARE(d.m_pcomboDSN->currentIndex(), selected);
        QVERIFY(Shown(d.m_pcomboDSN) && !Shown(d.m_peditName));
    }

    // The typed column goes in as key presses and kept is the text left afterwards. Characters
    // past a length limit are dropped, as are a colon in the password and letters in the port.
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
        // The result is clamped rather than cut: refusing the last key would leave "6553", but the
        // field must hold 65535. The maximum works the same way, where "1000" becomes 999 and not
        // "100".
        QTest::newRow("port past") << "port" << "65536" << "65535" << true;
        QTest::newRow("port letters") << "port" << "5a4" << "54" << true;
        QTest::newRow("minimum at 1") << "minimum" << "1" << "1" << true;
        // A value below the range stays in the field as typed and is only reported as not
        // acceptable, unlike a value above the range, which is replaced.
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
        // The last branch takes every field name not matched above, so a new row needs its own
        // branch here or it will test the maximum field.
        QLineEdit* edit = field == "name"       ? d.m_peditName
                          : field == "host"     ? d.m_peditHost
                          : field == "user"     ? d.m_peditUser
                          : field == "password" ? d.m_peditPassword
                          : field == "port"     ? d.m_peditPort
                          : field == "minimum"  ? d.m_peditMinimum
                                                : d.m_peditMaximum;
        // The limits start out filled with "1" and "999", so without clearing, the typed digits
        // would be added to those.
        edit->clear();
        // Key presses go through the validator one character at a time, as a user's typing does.
        // setText() would skip the validator and prove nothing about the range limits.
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), kept);
        QCOMPARE(edit->hasAcceptableInput(), acceptable);
    }

    void maximumBelowMinimumIsRefused() {
        CMOXClientDoc doc;
        Dlg d(nullptr, &doc, nullptr, false, false, false);
        // Both values are allowed on their own, and 4 is just one below 5, so the refusal can only
        // come from comparing the two fields.
        d.m_peditMinimum->setText(QStringLiteral("5"));
        d.m_peditMaximum->setText(QStringLiteral("4"));
        Driver driver({});
        const QStringList messages = driver.Run([&]() { d.accept(); });
        QCOMPARE(messages, QStringList{"The maximum number of connections allowed must not be less than the minimum "
                                       "number of connections allowed."});
        // The dialog isn't run with exec(), so its result starts as Rejected and stays so unless
        // accept() goes through to the base dialog.
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    // Only the host differs between the rows; the port is filled in for both. The report for the
    // empty host still speaks of host and port together.
    void testShowsTheServersReport_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("report");
        QTest::newRow("works") << "dbhost" << "Connected to moxdb.";
        QTest::newRow("no host") << "" << "Unable to reach moxdb: no host and port were given.";
    }
    void testShowsTheServersReport() {
        QFETCH(QString, host);
        QFETCH(QString, report);
        // Server, document and dialog are declared in this order so that they are destroyed in
        // reverse: the dialog goes first, then the logged-in document, and the server last.
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        Dlg d(nullptr, &doc, nullptr, false, false, false);
        d.m_peditName->setText(QStringLiteral("moxdb"));
        d.m_peditHost->setText(host);
        d.m_peditPort->setText(QStringLiteral("5432"));
        // The step copies the texts into these locals while the results dialog is open and then
        // closes it. The comparisons after Run() use the copies, so nothing touches the dialog
        // once it has been closed.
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

    // The answers are the buttons to press, the messages are the prompts expected in order, and
    // requests is how many change requests must reach the server. The source is typed as the
    // database name and steers the reply: for "code7 Another server uses it." the words after the
    // code are expected back as the message. The same code can mean different things by mode:
    // code6 offers an import normally, but is a refusal when converting.
    void serverDatabaseValidation_data() {
        QTest::addColumn<bool>("convert");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("requests");
        const QString inUse = QStringLiteral(
            "The server database is configured for use by another Tavrin MOX Server. Reconfiguring a server database "
            "that is in use may have unintended consequences.\nAre you sure you want to reconfigure the server "
            "database?");
        const QString noTables = QStringLiteral(
            "There are no tables found in the specified location. \nDo you want to create a server database "
            "initialized with default data?");
        const QString oldFound = QStringLiteral(
            "There are no tables found in the specified location. An old non-RDBMS database was found. Do you want "
            "to import this database or create a server database initialized with default data? The Tavrin MOX "
            "Server must be restarted for the changes to take effect.");
        const QString convertNoTables = QStringLiteral(
            "There are no tables found in the specified location. \nDo you want to create the server database "
            "tables?");
        const QString failed = QStringLiteral("The server database location failed validation.");
        using L = QStringList;
        // A plain success takes one request and shows no message. The later rows with two requests
        // are those where the user agrees to have tables created, which needs a second round trip.
        QTest::newRow("valid") << false << "moxdb" << L{} << L{} << true << 1;
        QTest::newRow("in use, Yes") << false << "code3" << L{"&Yes"} << L{inUse} << true << 1;
        QTest::newRow("in use, No") << false << "code3" << L{"&No"} << L{inUse} << false << 1;
        QTest::newRow("no tables, Create") << false << "code2" << L{"Create"} << L{noTables} << true << 2;
        QTest::newRow("no tables, Cancel") << false << "code2" << L{"Cancel"} << L{noTables} << false << 1;
        // Import is accepted after the first request alone, whereas Create Default in the next row
        // sends a second one to create the tables.
        QTest::newRow("old database, Import") << false << "code6" << L{"Import"} << L{oldFound} << true << 1;
        QTest::newRow("old database, Create Default") << false << "code6" << L{"Create Default"} << L{oldFound}
                                                      << true << 2;
        QTest::newRow("old database, Cancel") << false << "code6" << L{"Cancel"} << L{oldFound} << false << 1;
        // With text, code7 is a question and Yes accepts it. Without text, in the next row, there
        // is nothing to ask, so the dialog is refused without any message.
        QTest::newRow("old server in use, Yes") << false << "code7 Another server uses it." << L{"&Yes"}
                                                << L{"Another server uses it."} << true << 1;
        QTest::newRow("old server in use, no text") << false << "code7" << L{} << L{} << false << 1;
        QTest::newRow("other code") << false << "code8 Tables could not be made." << L{}
                                    << L{"Tables could not be made."} << false << 1;
        QTest::newRow("other code, no text") << false << "code1" << L{} << L{failed} << false << 1;
        // Uses the same source as the valid row; the difference is made in the test body, which
        // recognises this row by its tag and clears the host. Renaming the tag means changing that
        // comparison as well.
        QTest::newRow("unreachable") << false << "moxdb" << L{} << L{"Unable to reach moxdb: no host and port were given."}
                                     << false << 1;
        QTest::newRow("convert, valid") << true << "moxdb" << L{} << L{} << true << 1;
        QTest::newRow("convert, populated") << true << "code6 It holds 3 tables." << L{}
                                            << L{"Tavrin MOX cannot convert data into a populated database.\nIt holds "
                                                 "3 tables."}
                                            << false << 1;
        // The same code2 as above, but converting asks with Yes and No instead of Create and
        // Cancel, and with its own text.
        QTest::newRow("convert, no tables, Yes") << true << "code2" << L{"&Yes"} << L{convertNoTables} << true << 2;
        QTest::newRow("convert, no tables, No") << true << "code2" << L{"&No"} << L{convertNoTables} << false << 1;
        QTest::newRow("convert, other code") << true << "code3" << L{} << L{failed} << false << 1;
    }
    void serverDatabaseValidation() {
        // OK validates the location only; the passed connection takes the
        // entered one on success and keeps its own otherwise.
        QFETCH(bool, convert);
        QFETCH(QString, source);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, messages);
        QFETCH(bool, accepted);
        QFETCH(int, requests);
        tmoxtest::RequestRecord record;
        tmoxtest::DevServer server;
        // The record's own arguments must be part of the server's start, since the request counts
        // and ReadLast() below depend on them. The user is appended to them.
        std::vector<std::string> args = record.ServerArgs();
        args.insert(args.end(), {"--user", "ann:pw"});
        QVERIFY2(server.Start(args), server.error().c_str());
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        // Read after logging in, as the baseline for the last check: whichever way accept() ends,
        // the use count must be back at this value.
        const int uses = doc.Comms()->GetUseCount();
        std::unique_ptr<CZQDbRDBMSConnection> c = Connection(0);
        Dlg d(nullptr, &doc, c.get(), true, convert, false);
        d.m_peditName->setText(source);
        // Going through QByteArray compares the characters of the tag; comparing it directly with
        // a literal would compare two pointers.
        if (QTest::currentDataTag() == QByteArray("unreachable")) d.m_peditHost->clear();
        // Only questions need a step. A plain message is reported by the driver without one, as in
        // the "other code" row, which expects one message and has no answers.
        std::deque<tmoxqtest::Step> steps;
        for (const QString& answer : answers) steps.push_back(tmoxqtest::Answer(answer));
        Driver driver(steps);
        const QStringList shown = driver.Run([&]() { d.accept(); });
        QVERIFY(driver.Done());
        QCOMPARE(shown, messages);
        QCOMPARE(d.result() == QDialog::Accepted, accepted);
        QCOMPARE(int(record.Count(CMOXRequestChangeConvertServerDB::kType)), requests);
        // Holds the latest request, so in rows with two requests it is the second, the one that
        // must carry the create-tables flag. Validate-only must be set on it even then.
        CMOXRequestChangeConvertServerDB last;
        QVERIFY(record.ReadLast(CMOXRequestChangeConvertServerDB::kType, last));
        QCOMPARE(int(last.m_convert), int(convert));
        QCOMPARE(int(last.m_validateOnly), 1);
        QCOMPARE(int(last.m_createTables), requests == 2 ? 1 : 0);
        QCOMPARE(last.m_connection.GetDBRecordID(), 0u);
        // On success the caller's connection takes the typed source, for example "moxdb"; after a
        // refusal it still holds the "db" that Connection() gave it. The record id stays 0 either
        // way.
        QCOMPARE(ToQString(c->m_dataSource), accepted ? source : QStringLiteral("db"));
        QCOMPARE(c->GetDBRecordID(), 0u);
        QCOMPARE(doc.Comms()->GetUseCount(), uses);
    }

    void addAndEditThroughTheServer() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        // Asks the server for a fresh list each time, so the checks see what was stored and not
        // what the dialog holds. Positions run from 1 to the count. The match is returned as a
        // copy because the list ends with the call; null means that the request failed or the name
        // wasn't found.
        auto listed = [&](const char* name) -> std::unique_ptr<CZQDbRDBMSConnection> {
            CZQDbRDBMSConnectionList list;
            if (doc.Comms()->GetRDBMSConnectionList(list, nullptr) != 0) return nullptr;
            for (uint32_t i = 1; i <= list.GetCount(); ++i)
                if (list.FetchDbRDBMSConnectionAt(i)->m_dataSource.Compare(name) == 0)
                    return std::make_unique<CZQDbRDBMSConnection>(*list.FetchDbRDBMSConnectionAt(i));
            return nullptr;
        };
        {
            // The block ends the dialog before the server's list is read again. The minimum isn't
            // touched, so the connection is added with the starting value of 1.
            Dlg add(nullptr, &doc, nullptr, false, false, false);
            add.m_peditName->setText(QStringLiteral("sales"));
            add.m_peditHost->setText(QStringLiteral("dbhost"));
            add.m_peditPort->setText(QStringLiteral("5432"));
            add.m_peditMaximum->setText(QStringLiteral("30"));
            Driver driver({});
            QCOMPARE(driver.Run([&]() { add.accept(); }), QStringList());
            QCOMPARE(add.result(), int(QDialog::Accepted));
        }
        std::unique_ptr<CZQDbRDBMSConnection> added = listed("sales");
        QVERIFY(added);
        QCOMPARE(added->m_maxConnections, 30);
        {
            // In use: only the limits change.
            Dlg edit(nullptr, &doc, added.get(), false, false, true);
            edit.m_peditMinimum->setText(QStringLiteral("3"));
            Driver driver({});
            QCOMPARE(driver.Run([&]() { edit.accept(); }), QStringList());
            QCOMPARE(edit.result(), int(QDialog::Accepted));
        }
        std::unique_ptr<CZQDbRDBMSConnection> edited = listed("sales");
        QVERIFY(edited);
        // The same record id shows that the edit changed the existing connection rather than
        // adding a second one named "sales".
        QCOMPARE(edited->GetDBRecordID(), added->GetDBRecordID());
        QCOMPARE(edited->m_minConnections, 3);
        {
            // A connection the server no longer has: its error, the dialog open.
            std::unique_ptr<CZQDbRDBMSConnection> gone = Connection(99);
            Dlg edit(nullptr, &doc, gone.get(), false, false, false);
            Driver driver({});
            // Connection() fills every field and its limits are in order, 2 and 20, so the form
            // has nothing of its own to complain about and the single message is the server's
            // error behind its prefix.
            QCOMPARE(driver.Run([&]() { edit.accept(); }),
                     QStringList{"Error editing connection: RDBMS connection not found."});
            QCOMPARE(edit.result(), int(QDialog::Rejected));
        }
    }

    // A connection whose data source, host and user hold a right-to-left
    // override and a line feed: the edit form shows them escaped and, left
    // as they showed, the edit sends their own bytes (only the limit
    // changes); the ODBC form's data source list shows them escaped too.
    void namesFromTheServerShowAsTheyAre() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        // The three hex bytes are the UTF-8 form of U+202E. The line feed also ends the last hex
        // escape: with "exe" directly after it, the e would be read as another hex digit.
        const char raw[] = "Lab\xE2\x80\xAE\nexe";
        const QString shown = QStringLiteral("Lab\\u{202E}\\x0Aexe");
        std::unique_ptr<CZQDbRDBMSConnection> made = Connection(0, 5, raw);
        made->m_hostName = raw;
        made->m_userName = raw;
        // Added directly through the document's connection to the server and not through the
        // dialog, so the form can't alter the bytes before they are stored.
        QCOMPARE(int(doc.Comms()->AddRDBMSConnection(*made)), 0);
        // Matches on the raw bytes, so finding the entry already proves that the data source came
        // back unchanged. That is why the check after the edit compares only the host and the
        // user.
        auto listed = [&]() -> std::unique_ptr<CZQDbRDBMSConnection> {
            CZQDbRDBMSConnectionList list;
            if (doc.Comms()->GetRDBMSConnectionList(list, nullptr) != 0) return nullptr;
            for (uint32_t i = 1; i <= list.GetCount(); ++i)
                if (list.FetchDbRDBMSConnectionAt(i)->m_dataSource == CZQString(raw))
                    return std::make_unique<CZQDbRDBMSConnection>(*list.FetchDbRDBMSConnectionAt(i));
            return nullptr;
        };
        std::unique_ptr<CZQDbRDBMSConnection> stored = listed();
        QVERIFY(stored);
        {
            Dlg edit(nullptr, &doc, stored.get(), false, false, false);
            const struct {
                const char* field;
                QString text;
            } rows[] = {{"name", edit.m_peditName->text()},
                        {"host", edit.m_peditHost->text()},
                        {"user", edit.m_peditUser->text()}};
            for (const auto& row : rows) QVERIFY2(row.text == shown, qPrintable(QString("%1: %2").arg(row.field, row.text)));
            // Only this field is touched. The other three still hold the escaped text, which must
            // not be sent in place of the original bytes. The value 4 differs from the 2 stored
            // before and stays below the maximum of 20.
            edit.m_peditMinimum->setText(QStringLiteral("4"));
            Driver driver({});
            QCOMPARE(driver.Run([&]() { edit.accept(); }), QStringList());
            QCOMPARE(edit.result(), int(QDialog::Accepted));
        }
        std::unique_ptr<CZQDbRDBMSConnection> edited = listed();
        QVERIFY(edited);
        QCOMPARE(edited->m_minConnections, 4);
        QVERIFY(edited->m_hostName == CZQString(raw) && edited->m_userName == CZQString(raw));

        // Used only to fill a form and not sent to the server, so its record id needs no match
        // there.
        std::unique_ptr<CZQDbRDBMSConnection> odbc = Connection(4, 2, raw);
        Dlg form(nullptr, &doc, odbc.get(), false, false, false);
        CZQStringList names;
        names.AddStringToList(CZQString("One"));
        names.AddStringToList(CZQString(raw));
        form.SetDSNList(names);
        QCOMPARE(form.m_pcomboDSN->itemText(1), shown);
        // The connection's raw name must match the raw list entry although the list displays it
        // escaped. If the escaped text were compared instead, the name would count as missing and
        // be put in front, giving index 0.
        QCOMPARE(form.m_pcomboDSN->currentIndex(), 1);
    }

    void resultsDialogShowsPlainText() {
        Results empty(nullptr, nullptr);
        QVERIFY(empty.m_peditResults->toPlainText().isEmpty());
        // The tags must come back as typed characters. Had the text been taken as HTML,
        // toPlainText() would return it without them.
        Results text(nullptr, nullptr, CZQString("<b>line one</b>\nline two"));
        QCOMPARE(text.m_peditResults->toPlainText(), QStringLiteral("<b>line one</b>\nline two"));
        QCOMPARE(text.GetDialogType(), kMOXDialogType_TestRDBMSConnectionResultsDlg);
        QVERIFY(text.isSizeGripEnabled());
    }
};

// The test class is declared in this source file, so the generated moc code has to be included
// here, after the full class definition, for its slots to be found and linked.
TMOX_QTEST_CLASS(CMOXAddEditRDBMSConnectionDlgTest)
#include "CMOXAddEditRDBMSConnectionDlg_test.moc"
