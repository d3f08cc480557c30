// The menu plug-in file of a report: its fifteen lines for a name with
// "&", "<" and ">" (id 42), well-formed and giving the name back; names at
// the edges (quotes, control characters, long names); and Create Plug-in
// from the reports dialog: written into the client's plug-in folder, the
// overwrite question the second time, Cancel keeping the file, a missing
// folder told; and a write that fails when the disk fills (its own run,
// with the local fault switch armed for one folder).
#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QPushButton>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include "support/qt/ReportsTest.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/reports/CMOXReportsDlg.h"
#include "gui/plugins/CMOXGuiPlugin.h"
#include "support/qt/QtTestMain.h"

namespace {

using reportstest::Select;
using reportstest::Session;
using tmoxqtest::Answer;
using tmoxqtest::On;

// The menu item's name as an XML reader gets it back.
QString NameReadBack(const QByteArray& text, QString* error) {
    QDomDocument document;
    int line = 0;
    if (!document.setContent(text, error, &line)) return QString();
    const QDomElement root = document.documentElement();
    if (root.tagName() != "Tavrin-Plugin" || root.attribute("version") != "1.1") return QString();
    const QDomElement item = root.firstChildElement("menu-item");
    if (item.elementsByTagName("action").size() != 1) return QString();
    return item.attribute("name");
}

QString PluginFolder() { return QDir(QCoreApplication::applicationDirPath()).filePath("plugins"); }

}  // namespace

class CMOXReportsDlgPluginTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MOXLoadAllResources(); }
    void cleanup() { QDir(PluginFolder()).removeRecursively(); }

    void goldenFile() {
        const QByteArray text = CMOXReportsDlg::MakePluginFileText(CZQString("Q&A <all> reports"), 42,
                                                                   CZQString("mox.example.com"), 12120,
                                                                   "support@vorlane.com");
        QCOMPARE(text, QByteArray("<Tavrin-Plugin version=\"1.1\" author=\"support@vorlane.com\"> \n"
                                  "  <menu-item name=\"Q&amp;&amp;A &lt;all&gt; reports\" >\n"
                                  "    <location type=\"contextrepository\" /> \n"
                                  "    <visibility>\n"
                                  "       <server-name value=\"mox.example.com:12120\" />\n"
                                  "    </visibility>\n"
                                  "    <enabling>\n"
                                  "      <branch-selection required=\"true\" /> \n"
                                  "      <repository-selection required=\"true\" /> \n"
                                  "      <file-selection required=\"false\" /> \n"
                                  "    </enabling> \n"
                                  "    <action path=\"runreport\" id=\"42\" > \n"
                                  "    </action> \n"
                                  "  </menu-item >\n"
                                  "</Tavrin-Plugin>\n"));
        QString error;
        QCOMPARE(NameReadBack(text, &error), QString("Q&&A <all> reports"));
    }

    // Names at the edges stay one attribute: quotes and apostrophes escaped,
    // control characters dropped, a long name whole.
    void namesAtTheEdges() {
        const QString long128(128, QLatin1Char('n'));
        const struct {
            const char* name;
            QString reportName;
            QString readBack;
        } rows[] = {
            {"quotes", "say \"hi\" & 'bye'", "say \"hi\" && 'bye'"},
            {"control characters", QString("a") + QChar(0x01) + "b" + QChar(0x1F) + "c", "abc"},
            {"128 characters", long128, long128},
            {"non-ASCII", QString::fromUtf8("Berichte \xC3\xBC" "ber \xE2\x82\xAC"),
             QString::fromUtf8("Berichte \xC3\xBC" "ber \xE2\x82\xAC")},
        };
        for (const auto& row : rows) {
            const QByteArray text = CMOXReportsDlg::MakePluginFileText(CZQStringFromQString(row.reportName),
                                                                       4294967294u, CZQString("h"), 1, "a@b");
            QString error;
            QCOMPARE(NameReadBack(text, &error), row.readBack);
            QVERIFY2(text.count('\n') == 15, row.name);
            QVERIFY2(text.contains("id=\"4294967294\""), row.name);
        }
    }

    // From the dialog: written once; the second time asked, Cancel keeps
    // the file, Overwrite replaces it and says a restart is needed.
    void createFromTheDialog() {
        Session session({"--line", "report history demo public Q&A current"});
        QVERIFY2(session.ok(), session.error().c_str());
        const QString path = PluginFolder() + "/RunReport_1.xml";
        const auto make = [&](std::deque<tmoxqtest::Step> after) {
            std::deque<tmoxqtest::Step> steps{On<CMOXReportsDlg>([](CMOXReportsDlg& d) {
                Select(d.m_listReports, {"Q&A"});
                d.m_buttonMakePlugin->click();
                d.reject();
            })};
            steps.insert(steps.end(), after.begin(), after.end());
            return session.Run(session.ReportsCommand(), steps);
        };
        // No folder yet.
        QStringList shown = make({});
        QCOMPARE(shown, QStringList{"Default plug-in directory does not exist: " + PluginFolder()});
        QVERIFY(QDir().mkpath(PluginFolder()));
        shown = make({});
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.front().startsWith("The plug-in definition file was added to the default client plug-in "
                                          "directory. \nThe new custom menu item named \"Q&A\" can be added"),
                 qPrintable(shown.front()));
        QVERIFY2(shown.front().endsWith(path), qPrintable(shown.front()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        file.close();
        QVERIFY(written.contains("name=\"Q&amp;&amp;A\""));
        QVERIFY(written.contains("<action path=\"runreport\" id=\"1\" >"));
        QVERIFY(written.contains("<server-name value=\"127.0.0.1:"));
        // The main window loaded it: its command is offered to the repository menu's layout.
        QCOMPARE(session.window().GetGuiPlugins().size(), 1);
        CMOXGuiPlugin* plugin = session.window().GetGuiPlugins().first();
        QCOMPARE(ToQString(plugin->GetPath()), path);
        QCOMPARE(plugin->GetStatusText(), QStringLiteral("Loaded successfully"));
        QVERIFY(session.window().FindRepositoryContextMenuPluginAction(CZQString("Q&&A")));
        // Cancel keeps what is there.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("the user's own edits");
        file.close();
        shown = make({Answer("Cancel")});
        QCOMPARE(shown, QStringList{"A plug-in file already exists for this report. Do you want to overwite it?"});
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("the user's own edits"));
        file.close();
        shown = make({Answer("Overwrite")});
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[1].startsWith("The plug-in definition file was replaced. \nRestart Tavrin MOX"),
                 qPrintable(shown[1]));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), written);
        // A replaced file is not loaded twice.
        QCOMPARE(session.window().GetGuiPlugins().size(), 1);
    }
};

// Create Plug-in when the disk fills while the file is written: the failure
// is told with its reason and the path, nothing is left behind (neither the
// new file nor a temporary), and a file the user had edited stays as it was.
// Runs only under its own test entry, which arms TMOX_TEST_LOCAL_FAULT
// (write:ENOSPC:100:FOLDER) before the program starts.
class CMOXReportsDlgPluginWriteFaultTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MOXLoadAllResources(); }
    void cleanupTestCase() { CMOXDocWindow::SetDefaultPluginPathForTests(CZQString()); }

    void aFailedWriteLeavesNothingAndKeepsTheUsersFile() {
        const QString fault = qEnvironmentVariable("TMOX_TEST_LOCAL_FAULT");
        if (!fault.startsWith(QLatin1String("write:ENOSPC:"))) QSKIP("runs with the write fault armed only");
        const QString folder = fault.section(QLatin1Char(':'), 3);
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        CMOXDocWindow::SetDefaultPluginPathForTests(CZQStringFromQString(folder));
        Session session({"--line", "report history demo public Q&A current"});
        QVERIFY2(session.ok(), session.error().c_str());
        const QString path = folder + "/RunReport_1.xml";
        const QString told = "Error creating plug-in file: " + QString::fromLocal8Bit(std::strerror(ENOSPC)) +
                             "\n[" + path + "]";
        const struct {
            const char* name;
            const char* before;  // the file already there, or none
        } rows[] = {
            {"no file yet", nullptr},
            {"the user's edited file", "the user's own edits"},
        };
        for (const auto& row : rows) {
            QFile::remove(path);
            if (row.before) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(row.before);
            }
            std::deque<tmoxqtest::Step> steps{On<CMOXReportsDlg>([](CMOXReportsDlg& d) {
                Select(d.m_listReports, {"Q&A"});
                d.m_buttonMakePlugin->click();
                d.reject();
            })};
            if (row.before) steps.push_back(Answer("Overwrite"));
            const QStringList shown = session.Run(session.ReportsCommand(), steps);
            QVERIFY2(!shown.isEmpty() && shown.back() == told, row.name);
            const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
            QCOMPARE(left, row.before ? QStringList{"RunReport_1.xml"} : QStringList());
            if (row.before) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                QCOMPARE(file.readAll(), QByteArray(row.before));
            }
        }
        QVERIFY(session.window().GetGuiPlugins().isEmpty());
    }
};

TMOX_QTEST_CLASS(CMOXReportsDlgPluginTest)
TMOX_QTEST_CLASS(CMOXReportsDlgPluginWriteFaultTest)
#include "CMOXReportsDlgPlugin_test.moc"
