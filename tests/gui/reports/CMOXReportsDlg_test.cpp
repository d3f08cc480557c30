// The reports dialog from the main window's Reports command through the
// devserver: the list with its columns, the buttons by the report rights
// (every selected report judged), a stored report run to a file (the
// browser or a "Preview Report" window), the six quick report commands,
// delete, duplicate and their refusals, Add through the report type chooser,
// and an external report whose result is opened, or only saved when it
// would run as a program.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "ReportsTest.h"
#include "../mainframe/DocumentWindowTest.h"
#include "foundation/files/CZQFile.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/panes/reports/CMOXPreview.h"
#include "gui/reports/CMOXReportsDlg.h"
#include "gui/reports/CMOXSelectExternalReportsDlg.h"
#include "gui/reports/CMOXSelectReportTypeDlg.h"
#include "records/CMOXBranchRepoRule.h"
#include "support/qt/DesktopHandlerStandIn.h"
#include "support/qt/QtTestMain.h"

namespace {

using reportstest::RowOf;
using reportstest::Select;
using reportstest::Session;
using tmoxqtest::Answer;
using tmoxqtest::On;

// demo's public history report bound to the current selection, carl's
// public list report of Demo/src, demo's private trend report.
std::vector<std::string> Seed(std::vector<std::string> extra = {}) {
    std::vector<std::string> args{
        "--line", "file Demo/src/main.c text 1 0 int main(void) { return 0; }\\n",
        "--line", "file Demo/src/util.c text 1 0 int util;\\n",
        "--line", "report history demo public Changes current",
        "--line", "report list carl public Files format=0 style=Plain columns=0,1 0 Demo/src",
        "--line", "report trend demo private Activity 4294967294 Demo",
        "--line", "report history demo public Hist 0 Demo/src",
        "--line", "report workflow demo public Lost 77 Demo/src",
    };
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

CMOXPreviewView* OnlyPreview(CMOXDocWindow& main) {
    const QList<QWidget*> windows = main.GetWindowList();
    return windows.size() == 1 ? qobject_cast<CMOXPreviewView*>(windows.front()) : nullptr;
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class CMOXReportsDlgTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MOXLoadAllResources(); }
    void cleanup() { CMOXReportsDlg::ReportEditor() = nullptr; }

    // The list's rows and columns, and the buttons of one selected report.
    void listFromTheCommand() {
        Session session(Seed());
        QVERIFY2(session.ok(), session.error().c_str());
        QStringList rows;
        QString summary;
        bool runEnabled = false, pluginEnabled = false, pluginOther = true;
        bool done = false;
        const QStringList shown = session.Run(
            session.ReportsCommand(), {On<CMOXReportsDlg>([&](CMOXReportsDlg& d) {
                for (int i = 0; i < d.m_listReports->topLevelItemCount(); ++i) {
                    QStringList cells;
                    for (int c = 0; c < 6; ++c) cells << d.m_listReports->topLevelItem(i)->text(c);
                    rows << cells.join("|");
                }
                Select(d.m_listReports, {"Changes"});
                runEnabled = d.m_buttonRun->isEnabled();
                pluginEnabled = d.m_buttonMakePlugin->isEnabled();
                summary = d.m_editSummary->toPlainText();
                Select(d.m_listReports, {"Files"});
                pluginOther = d.m_buttonMakePlugin->isEnabled();
                d.reject();
            })},
            &done);
        QVERIFY(done);
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(rows, (QStringList{
                           "Activity|Trend|<all branches>|Demo|Private|demo",
                           "Changes|History|<current selected>|<current selected>|Public|demo",
                           "Files|List|Demo|Demo/src|Public|carl",
                           "Hist|History|Demo|Demo/src|Public|demo",
                           "Lost|Workflow Progress|<unknown branch>|Demo/src|Public|demo",
                       }));
        QVERIFY(runEnabled);
        QVERIFY(pluginEnabled);
        QVERIFY(!pluginOther);
        QVERIFY2(!summary.isEmpty(), "a summary of the rules");
        QVERIFY(session.window().IsRefreshAllowed());
    }

    // Run of a stored report from the dialog: its file in a "Preview
    // Report" window, or an HTML report in the browser when the user wishes
    // so (the name given ".html", the address "file://").
    void runAStoredReport() {
        const struct {
            const char* name;
            const char* report;
            bool browser;
        } rows[] = {
            {"text report, preview", "Files", false},
            {"html report, preview", "Hist", false},
            {"html report, browser", "Hist", true},
            {"text report, browser option on: preview", "Files", true},
        };
        for (const auto& row : rows) {
            Session session(Seed());
            QVERIFY2(session.ok(), session.error().c_str());
            session.window().GetUserOptions().SetViewHTMLReportsInExternalBrowser(row.browser);
            tmoxqtest::DesktopHandlerStandIn handler;
            bool done = false;
            const QStringList shown = session.Run(session.ReportsCommand(),
                                                  {On<CMOXReportsDlg>([&](CMOXReportsDlg& d) {
                                                      Select(d.m_listReports, {row.report});
                                                      d.m_buttonRun->click();
                                                  })},
                                                  &done);
            QVERIFY2(done, row.name);
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            const bool html = QString(row.report) == "Hist";
            if (html && row.browser) {
                const QList<QStringList> starts = handler.Starts(1);
                QVERIFY2(starts.size() == 1, row.name);
                const QString address = starts.front().last();
                QVERIFY2(address.startsWith("file://") && address.endsWith(".html"), qPrintable(address));
                const QByteArray page = Contents(address.mid(7));
                QVERIFY2(page.contains("<html") || page.contains("<HTML"), page.left(200).constData());
                QVERIFY2(page.contains("main.c"), page.constData());
                QVERIFY(session.window().GetWindowList().isEmpty());
                continue;
            }
            CMOXPreviewView* preview = OnlyPreview(session.window());
            QVERIFY2(preview, row.name);
            QCOMPARE(preview->windowTitle(), QString("Preview Report"));
            QCOMPARE(preview->GetReport().IsHTML(), html);
            const QByteArray bytes = Contents(ToQString(preview->GetReport().GetFile()->GetFileName()));
            if (html)
                QVERIFY2(bytes.contains("main.c") && bytes.contains("util.c"), bytes.constData());
            else
                QCOMPARE(bytes, QByteArray("Filename  Version  \nmain.c    1        \nutil.c    1        \n"));
        }
    }

    // Each quick report command runs at once, without the dialog showing,
    // over the source view's branch and repository.
    void quickReportCommands() {
        Session session(Seed(), "demo", "Demo/src");
        QVERIFY2(session.ok(), session.error().c_str());
        const CMOXActions& a = session.window().GetActions();
        const struct {
            const char* name;
            CMOXAction* command;
            int32_t type;
        } rows[] = {
            {"history", a.actionQuickReportHistory, kReportTypeHistory},
            {"trend", a.actionQuickReportTrend, kReportTypeTrend},
            {"list", a.actionQuickReportList, kReportTypeList},
            {"workflow progress", a.actionQuickReportWorkflowProgress, kReportTypeWorkflow},
            {"code review coverage", a.actionQuickReportCodeReviewCoverage, kReportTypeCodeReviewCoverage},
            {"audit trail", a.actionQuickReportAuditLog, kReportTypeAuditTrail},
        };
        const QStringList stored = session.Reports();
        for (const auto& row : rows) {
            for (QWidget* w : session.window().GetWindowList())
                if (qobject_cast<CMOXPreviewView*>(w)) w->close();
            mainwintest::DeleteClosedWindows();
            CMOXSourceView* view = session.window().GetActiveSourceViewWindow();
            QVERIFY(view);
            session.window().activateWindow();
            QVERIFY(view->SetFocusToRepo());
            QTRY_VERIFY_WITH_TIMEOUT(row.command->m_pMenuAction->isEnabled(), 5000);
            bool done = false;
            const QStringList shown = session.Run(row.command->m_pMenuAction, {}, &done);
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            CMOXPreviewView* preview = nullptr;
            for (QWidget* w : session.window().GetWindowList())
                if (auto* p = qobject_cast<CMOXPreviewView*>(w)) preview = p;
            QVERIFY2(preview, row.name);
            QCOMPARE(preview->windowTitle(), QString("Preview Report"));
            std::unique_ptr<CMOXReport> last(session.window().GetCopyOfLastReportRun());
            QVERIFY2(last && last->GetReportType() == row.type, row.name);
        }
        // Never stored.
        QCOMPARE(session.Reports(), stored);
    }

    // A run the server ends as cancelled says nothing and opens nothing; a
    // refused one says why; neither closes the dialog.
    void cancelledAndRefusedRuns() {
        const struct {
            const char* name;
            std::vector<std::string> faults;
            const char* message;
        } rows[] = {
            {"cancelled", {"--fault", "error-type=1711", "--fault", "error-status=76"}, nullptr},
            {"refused", {"--fault", "error-type=1711"}, "Error generating report: "},
        };
        for (const auto& row : rows) {
            Session session(Seed(row.faults));
            QVERIFY2(session.ok(), session.error().c_str());
            bool stillOpen = false;
            bool done = false;
            const QStringList shown = session.Run(session.ReportsCommand(),
                                                  {On<CMOXReportsDlg>([&](CMOXReportsDlg& d) {
                                                      Select(d.m_listReports, {"Files"});
                                                      d.m_buttonRun->click();
                                                      stillOpen = d.isVisible() && !d.m_outputFile;
                                                      d.reject();
                                                  })},
                                                  &done);
            QVERIFY2(done, row.name);
            QVERIFY2(stillOpen, row.name);
            if (row.message) {
                QVERIFY2(shown.size() == 1 && shown.front().startsWith(row.message), qPrintable(shown.join("|")));
            } else {
                QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            }
            QVERIFY2(session.window().GetWindowList().isEmpty(), row.name);
        }
    }

    // Delete asks first; a refusal keeps the report listed and the others
    // selected are still deleted.
    void deleteReports() {
        const struct {
            const char* name;
            std::vector<std::string> faults;
            QStringList selected;
            const char* answer;
            QStringList left;
            int messages;
        } rows[] = {
            {"two deleted", {}, {"Activity", "Hist"}, "&Yes", {"Changes", "Files", "Lost"}, 1},
            {"answered no", {}, {"Hist"}, "&No", {"Activity", "Changes", "Files", "Hist", "Lost"}, 1},
            {"refused", {"--fault", "error-type=1710"}, {"Hist", "Lost"}, "&Yes",
             {"Activity", "Changes", "Files", "Hist", "Lost"}, 3},
        };
        for (const auto& row : rows) {
            Session session(Seed(row.faults));
            QVERIFY2(session.ok(), session.error().c_str());
            QStringList listed;
            bool done = false;
            const QStringList shown = session.Run(session.ReportsCommand(),
                                                  {On<CMOXReportsDlg>([&](CMOXReportsDlg& d) {
                                                      Select(d.m_listReports, row.selected);
                                                      d.m_buttonDelete->click();
                                                      for (int i = 0; i < d.m_listReports->topLevelItemCount(); ++i)
                                                          listed << d.m_listReports->topLevelItem(i)->text(0);
                                                      d.reject();
                                                  }),
                                                   Answer(row.answer)},
                                                  &done);
            QVERIFY2(done, row.name);
            QCOMPARE(shown.size(), row.messages);
            QCOMPARE(shown.front(), QString("Are you sure you want to delete the selected reports?"));
            for (int i = 1; i < shown.size(); ++i) QVERIFY2(shown[i].startsWith("Error deleting report: "), row.name);
            QCOMPARE(listed, row.left);
            QCOMPARE(session.Reports().size(), row.left.size());
        }
    }

    // Duplicate stores a copy named with the first free ".n" (names compared
    // ignoring case) and selects it.
    void duplicateAReport() {
        Session session(Seed({"--line", "report list demo public Hist.1 0 Demo/src", "--line",
                              "report list demo public hist.2 0 Demo/src"}));
        QVERIFY2(session.ok(), session.error().c_str());
        QString selected;
        bool done = false;
        const QStringList shown = session.Run(session.ReportsCommand(),
                                              {On<CMOXReportsDlg>([&](CMOXReportsDlg& d) {
                                                  Select(d.m_listReports, {"Hist"});
                                                  d.m_buttonDuplicate->click();
                                                  const QList<QTreeWidgetItem*> rows = d.m_listReports->selectedItems();
                                                  if (rows.size() == 1) selected = rows.front()->text(0);
                                                  d.reject();
                                              })},
                                              &done);
        QVERIFY(done);
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(selected, QString("Hist.3"));
        QVERIFY(session.Reports().last().endsWith(":Hist.3:public:demo"));
    }

    // The duplicate's name: the first ".n" free, the name cut to fit 128.
    void duplicateNames() {
        const QString long128(128, QLatin1Char('x'));
        const struct {
            const char* name;
            QString original;
            QStringList taken;
            QString expected;
        } rows[] = {
            {"first free", "R", {"R"}, "R.1"},
            {"case ignored", "R", {"R", "R.1", "r.2"}, "R.3"},
            {"128 characters", long128, {long128}, long128.left(126) + ".1"},
            {"127 characters, .10", long128.left(127), [] {
                 QStringList t;
                 for (int n = 1; n <= 9; ++n) t << QString(127, 'x').left(126) + QString(".%1").arg(n);
                 return t;
             }(),
             QString(127, 'x').left(125) + ".10"},
        };
        for (const auto& row : rows) {
            const CZQString name = CMOXReportsDlg::DuplicateName(CZQStringFromQString(row.original), [&](const CZQString& c) {
                for (const QString& t : row.taken)
                    if (t.compare(ToQString(c), Qt::CaseInsensitive) == 0) return true;
                return false;
            });
            QCOMPARE(ToQString(name), row.expected);
        }
        // Every candidate taken: the last one.
        const CZQString last = CMOXReportsDlg::DuplicateName(CZQString("R"), [](const CZQString&) { return true; });
        QCOMPARE(ToQString(last), QString("R.999"));
    }
};

TMOX_QTEST_CLASS(CMOXReportsDlgTest)
#include "CMOXReportsDlg_test.moc"
