// External reports with a client-side report plug-in, from the Reports
// command: a report whose parameters are asked on the client goes through
// the plug-in and the server (or tells why it cannot run), the report
// editor's Edit... and the external reports dialog's Create... run the
// plug-in's editor with the server's answer.
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "support/qt/ReportsTest.h"
#include "gui/admin/reporteditor/CMOXEditReportDlg.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/reports/CMOXReportsDlg.h"
#include "gui/reports/CMOXSelectExternalReportsDlg.h"
#include "gui/reports/CMOXSelectReportTypeDlg.h"
#include "support/qt/QtTestMain.h"

namespace {

using reportstest::Select;
using reportstest::Session;
using tmoxqtest::On;

// The devserver's one reporting service.
const char kServiceGuid[] = "{5E1A7C2B-7D10-4C4E-9F00-0000DE5E0001}";

// A report plug-in folder holding the good test plug-in under the
// service's GUID, and the plug-in's call log.
class PluginFolder {
public:
    explicit PluginFolder(bool withPlugin) {
        m_log = m_logDir.filePath("calls.log");
        qputenv("TMOX_TEST_PLUGIN_LOG", m_log.toUtf8());
        if (withPlugin)
            QFile::copy(QString(TMOX_TEST_REPORT_PLUGIN_DIR) + "/service.so", m_folder.filePath("service.so"));
        CMOXDocWindow::SetReportPluginFolder(CZQStringFromQString(m_folder.path()));
    }
    ~PluginFolder() {
        CMOXDocWindow::SetReportPluginFolder(CZQString());
        qunsetenv("TMOX_TEST_PLUGIN_LOG");
    }
    // The calls after the scan's.
    QStringList Calls() const {
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList calls = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        calls.removeAll("GetPluginVersion()");
        calls.removeAll("GetCapabilities()");
        calls.removeAll("GetGUID()");
        return calls;
    }

private:
    QTemporaryDir m_folder;
    QTemporaryDir m_logDir;
    QString m_log;
};

std::vector<std::string> Seed(const char* params, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--line",
                                  std::string("report external demo private Ext params=") + params + " output=1"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

}  // namespace

class CMOXReportsDlgClientPluginsTest : public QObject {
    Q_OBJECT

private slots:
    void runWithParametersOnTheClient() {
        const struct {
            const char* name;
            bool plugin;
            std::vector<std::string> fault;
            QStringList calls;
            const char* message;
        } rows[] = {
            {"through the plug-in",
             true,
             {},
             {"PrepareToRunParameters(client:x_y)", "RunParameters(done: params:client:x_y)"},
             nullptr},
            {"no plug-in installed",
             false,
             {},
             {},
             "This report contains parameters and cannot run.  The necessary client-side plug-in could not be found."},
            {"server refuses the command",
             true,
             {"--fault", "error-type=494"},
             {"PrepareToRunParameters(client:x_y)"},
             "The external report could not be run.  An error occured processing the client command."},
        };
        for (const auto& row : rows) {
            PluginFolder folder(row.plugin);
            Session session(Seed("client:x_y", row.fault));
            QVERIFY2(session.ok(), session.error().c_str());
            bool done = false;
            const QStringList shown = session.Run(session.ReportsCommand(),
                                                  {On<CMOXReportsDlg>([&](CMOXReportsDlg& d) {
                                                      Select(d.m_listReports, {"Ext"});
                                                      d.m_buttonRun->click();
                                                      d.reject();
                                                  })},
                                                  &done);
            QVERIFY2(done, row.name);
            if (row.message)
                QVERIFY2(shown == QStringList{row.message}, qPrintable(shown.join("|")));
            else
                QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QVERIFY2(folder.Calls() == row.calls, qPrintable(QString(row.name) + ": " + folder.Calls().join("|")));
        }
    }

    // Edit... of an external report's editor and Create... of the external
    // reports dialog are there only with the plug-in; they run its editor on
    // the report's stored text (none for a new report).
    void editorOfThePlugin() {
        // The report editor as the client starts it.
        CMOXReportsDlg::ReportEditor() = &CMOXEditReportDlg::RunEditor;
        for (bool withPlugin : {true, false}) {
            PluginFolder folder(withPlugin);
            Session session(Seed("stored"));
            QVERIFY2(session.ok(), session.error().c_str());
            bool editEnabled = !withPlugin, createEnabled = !withPlugin, done = false;
            std::deque<tmoxqtest::Step> steps{
                On<CMOXReportsDlg>([&](CMOXReportsDlg& d) {
                    Select(d.m_listReports, {"Ext"});
                    d.m_buttonEdit->click();
                    d.m_listReports->clearSelection();
                    d.m_buttonAdd->click();
                    d.reject();
                }),
                On<CMOXEditReportDlg>([&](CMOXEditReportDlg& e) {
                    editEnabled = e.m_buttonEdit->isEnabled();
                    if (editEnabled) e.m_buttonEdit->click();
                    e.reject();
                }),
                On<CMOXSelectReportTypeDlg>([](CMOXSelectReportTypeDlg& c) {
                    c.m_ReportTypeList->setCurrentItem(
                        c.m_ReportTypeList->findItems("Dev Charts", Qt::MatchExactly).value(0));
                    c.m_buttonOk->click();
                }),
                On<CMOXSelectExternalReportsDlg>([&](CMOXSelectExternalReportsDlg& x) {
                    createEnabled = x.m_btnCreate->isEnabled();
                    if (createEnabled)
                        x.m_btnCreate->click();
                    else
                        x.reject();
                })};
            const QStringList shown = session.Run(session.ReportsCommand(), steps, &done);
            QVERIFY(done);
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QCOMPARE(editEnabled, withPlugin);
            QCOMPARE(createEnabled, withPlugin);
            if (withPlugin)
                QCOMPARE(folder.Calls(), (QStringList{"PrepareToRunEditor(stored)", "RunEditor(done: edit:stored)",
                                                      "PrepareToRunEditor()", "RunEditor(done: edit:)"}));
            else
                QCOMPARE(folder.Calls(), QStringList());
            QVERIFY(session.window().GetClientPluginInfoByGUID(CZQString(kServiceGuid)) != nullptr || !withPlugin);
        }
    }
};

TMOX_QTEST_CLASS(CMOXReportsDlgClientPluginsTest)
#include "CMOXReportsDlgClientPlugins_test.moc"
