// The reports dialog from the main window's Reports command through the
// devserver: the list with its columns, the buttons by the report rights
// (every selected report judged), a stored report run to a file (the
// browser or a "Preview Report" window), the six quick report commands,
// delete, duplicate and their refusals, Add through the report type chooser,
// and an external report whose result is opened, or only saved when it
// would run as a program.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTextEdit>
#include <QtTest>
#include <deque>

#include <sys/stat.h>

#include "support/qt/ReportsTest.h"
#include "support/qt/DocumentWindowTest.h"
#include "foundation/files/CZQFile.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/admin/reporteditor/CMOXEditReportDlg.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/panes/reports/CMOXPreview.h"
#include "gui/reports/CMOXReportsDlg.h"
#include "gui/reports/CMOXSelectExternalReportsDlg.h"
#include "gui/reports/CMOXSelectReportTypeDlg.h"
#include "gui/workdirs/CGenerateLabeledFilesReportDlg.h"
#include "records/CMOXBranchRepoRule.h"
#include "support/TestSupport.h"
#include "support/qt/DesktopHandlerStandIn.h"
#include "support/qt/CommandTables.h"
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
    // The report editor as the client's start-up registers it.
    void initTestCase() {
        MOXLoadAllResources();
        CMOXReportsDlg::ReportEditor() = &CMOXEditReportDlg::RunEditor;
    }
    void cleanup() { CMOXReportsDlg::ReportEditor() = &CMOXEditReportDlg::RunEditor; }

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
        QCOMPARE(summary, QString("Report on files in branch [<current selected>] and repository [<current selected>]"));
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
                // The opened page is the browser's: the test's to remove.
                QFile::remove(address.mid(7));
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

    // A summary history report with difference blocks: each block holds the
    // server's differences of that version; Cancel on the progress dialog
    // while the report is written stops it (no report, the reason said).
    void historyReportDifferencesAndCancel() {
        for (bool cancel : {false, true}) {
            Session session(Seed({"--line", "file Demo/src/main.c text 2 100 int main(void) { return 1; }\\n",
                                  "--line", "report history demo public Diffs format=0 diffs=0 0 Demo/src"}));
            QVERIFY2(session.ok(), session.error().c_str());
            // Cancels the report's progress once it formats the lines.
            QTimer canceller;
            bool cancelled = false;
            if (cancel) {
                QObject::connect(&canceller, &QTimer::timeout, [&cancelled] {
                    for (QWidget* widget : QApplication::topLevelWidgets())
                        if (auto* progress = dynamic_cast<CVRProgressDlg*>(widget))
                            if (progress->labelText().startsWith("Formatting") && !cancelled) {
                                cancelled = true;
                                progress->cancel();
                            }
                });
                canceller.start(0);
            }
            bool done = false;
            const QStringList shown = session.Run(session.ReportsCommand(),
                                                  {On<CMOXReportsDlg>([&](CMOXReportsDlg& d) {
                                                      Select(d.m_listReports, {"Diffs"});
                                                      d.m_buttonRun->click();
                                                      if (d.isVisible()) d.reject();
                                                  })},
                                                  &done);
            QVERIFY(done);
            if (cancel) {
                QVERIFY(cancelled);
                QVERIFY2(shown.size() == 1 && shown.front() == "The reporting process was cancelled.",
                         qPrintable(shown.join("|")));
                QVERIFY(session.window().GetWindowList().isEmpty());
                continue;
            }
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            CMOXPreviewView* preview = OnlyPreview(session.window());
            QVERIFY(preview);
            const QByteArray bytes = Contents(ToQString(preview->GetReport().GetFile()->GetFileName()));
            QVERIFY2(bytes.contains("--- Demo/src/main.c\tversion 1\n+++ Demo/src/main.c\tversion 2\n"),
                     bytes.constData());
            QVERIFY2(bytes.contains("+int main(void) { return 1; }"), bytes.constData());
            QVERIFY2(!bytes.contains("Cannot generate the differences"), bytes.constData());
        }
    }

    // A history report names the issue tracker's terms as the server's
    // options call them: an attach event of a server that calls issues bugs.
    void historyActionsUseTheServersTermNames() {
        for (bool renamed : {false, true}) {
            tmoxtest::TempDir files;
            const std::string history =
                files.write("history.txt", "event Demo Demo/src/main.c 9 1 demo 1500 - - -\n");
            ::setenv("TMOX_DEVSERVER_HISTORY", history.c_str(), 1);
            std::vector<std::string> extra = {"--line", "report history demo public Acts columns=1,5 0 Demo/src"};
            if (renamed) extra.insert(extra.end(), {"--line", "serveroption displayname 26002 bug"});
            Session session(Seed(extra));
            ::unsetenv("TMOX_DEVSERVER_HISTORY");
            QVERIFY2(session.ok(), session.error().c_str());
            bool done = false;
            const QStringList shown = session.Run(session.ReportsCommand(),
                                                  {On<CMOXReportsDlg>([&](CMOXReportsDlg& d) {
                                                      Select(d.m_listReports, {"Acts"});
                                                      d.m_buttonRun->click();
                                                  })},
                                                  &done);
            QVERIFY(done);
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            CMOXPreviewView* preview = OnlyPreview(session.window());
            QVERIFY(preview);
            const QByteArray bytes = Contents(ToQString(preview->GetReport().GetFile()->GetFileName()));
            QVERIFY2(bytes.contains(renamed ? "Attach to bug" : "Attach to issue"), bytes.constData());
            QVERIFY2(!bytes.contains(renamed ? "Attach to issue" : "Attach to bug"), bytes.constData());
        }
    }

    // Labeled Files Report: the labelled files report dialog over the source
    // view's branch and repository, its report in its own preview window
    // (the reports dialog closes itself); Cancel there leaves the reports
    // dialog open, and closed it leaves nothing open. Each step waits for
    // its own dialog: OK has no step for the reports dialog, which a step
    // would take only if the driver happened to look while it showed again
    // for an instant.
    void labeledFilesReportFromTheDialog() {
        for (const bool cancel : {false, true}) {
            Session session(Seed({"--line", "label Release-1 Demo/src/main.c 1"}), "demo", "Demo/src");
            QVERIFY2(session.ok(), session.error().c_str());
            QString label;
            bool done = false, closed = false;
            std::deque<tmoxqtest::Step> steps{
                On<CMOXReportsDlg>([](CMOXReportsDlg& d) { d.m_buttonLabeledFiles->click(); }),
                On<CGenerateLabeledFilesReportDlg>([&](CGenerateLabeledFilesReportDlg& d) {
                    label = d.mcboLabel->currentText();
                    (cancel ? d.m_buttonCancel : d.m_buttonOk)->click();
                })};
            if (cancel)
                steps.push_back(On<CMOXReportsDlg>([&](CMOXReportsDlg& d) {
                    closed = true;
                    d.m_buttonClose->click();
                }));
            const QStringList shown = session.Run(session.ReportsCommand(), steps, &done);
            QVERIFY(done);
            QCOMPARE(closed, cancel);
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QCOMPARE(label, QStringLiteral("Release-1"));
            CMOXPreviewView* preview = nullptr;
            for (QWidget* window : session.window().GetWindowList())
                if (auto* found = qobject_cast<CMOXPreviewView*>(window)) preview = found;
            if (cancel) {
                QVERIFY(!preview);
                continue;
            }
            QVERIFY(preview);
            QCOMPARE(preview->windowTitle(), QStringLiteral("Preview Labeled Files Report"));
            const QByteArray bytes = Contents(ToQString(preview->GetReport().GetFile()->GetFileName()));
            QVERIFY2(bytes.contains("Release-1") && bytes.contains("main.c"), bytes.constData());
        }
    }

    // Each quick report command runs at once, without the dialog showing,
    // over the source view's branch and repository.
    void quickReportCommands() {
        Session session(Seed(), "demo", "Demo/src");
        QVERIFY2(session.ok(), session.error().c_str());
        const CMOXActions& a = session.window().GetActions();
        // A text report shows as text, wrapped for a trend report only.
        const struct {
            const char* name;
            CMOXAction* command;
            int32_t type;
            bool text;  // chosen in the editor; else the quick report's own format
        } rows[] = {
            {"history", a.actionQuickReportHistory, kReportTypeHistory, false},
            {"history, text", a.actionQuickReportHistory, kReportTypeHistory, true},
            {"trend", a.actionQuickReportTrend, kReportTypeTrend, false},
            {"trend, text", a.actionQuickReportTrend, kReportTypeTrend, true},
            {"list", a.actionQuickReportList, kReportTypeList, false},
            {"workflow progress", a.actionQuickReportWorkflowProgress, kReportTypeWorkflow, false},
            {"code review coverage", a.actionQuickReportCodeReviewCoverage, kReportTypeCodeReviewCoverage, false},
            {"audit trail", a.actionQuickReportAuditLog, kReportTypeAuditTrail, false},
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
            const QStringList shown = session.Run(
                row.command->m_pMenuAction,
                {On<CMOXEditReportDlg>([&](CMOXEditReportDlg& e) {
                     if (row.text) e.m_comboOutputFormat->setCurrentIndex(kReportFormatSpaces);
                     e.m_buttonOk->click();
                 }),
                 Answer("&Yes")},
                &done);
            // The editor's own question about an unrestricted report, if any.
            for (const QString& message : shown)
                QVERIFY2(message.endsWith("Are you sure you want to continue?"),
                         qPrintable(QString(row.name) + ": " + shown.join("|")));
            CMOXPreviewView* preview = nullptr;
            for (QWidget* w : session.window().GetWindowList())
                if (auto* p = qobject_cast<CMOXPreviewView*>(w)) preview = p;
            QVERIFY2(preview, row.name);
            QCOMPARE(preview->windowTitle(), QString("Preview Report"));
            if (row.text) {
                QVERIFY2(!preview->GetReport().IsHTML(), row.name);
                QVERIFY2(preview->GetReport().IsWordWrap() == (row.type == kReportTypeTrend), row.name);
            }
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

    // Delete asks first (from its button or the list's context menu); a
    // refusal keeps the report listed and the others selected are still
    // deleted. No command of the list is left without a handler.
    void deleteReports() {
        const struct {
            const char* name;
            std::vector<std::string> faults;
            QStringList selected;
            const char* answer;
            QStringList left;
            int messages;
            bool byCommand = false;
        } rows[] = {
            {"by the context menu", {}, {"Hist"}, "&Yes", {"Activity", "Changes", "Files", "Lost"}, 1, true},
            {"two deleted", {}, {"Activity", "Hist"}, "&Yes", {"Changes", "Files", "Lost"}, 1},
            {"answered no", {}, {"Hist"}, "&No", {"Activity", "Changes", "Files", "Hist", "Lost"}, 1},
            {"refused", {"--fault", "error-type=1710"}, {"Hist", "Lost"}, "&Yes",
             {"Activity", "Changes", "Files", "Hist", "Lost"}, 3},
        };
        for (const auto& row : rows) {
            Session session(Seed(row.faults));
            QVERIFY2(session.ok(), session.error().c_str());
            QStringList listed, withoutHandler{"not read"};
            bool done = false;
            const QStringList shown = session.Run(session.ReportsCommand(),
                                                  {On<CMOXReportsDlg>([&](CMOXReportsDlg& d) {
                                                      withoutHandler = tmoxqtest::CommandsWithoutHandler(*d.GetActions());
                                                      Select(d.m_listReports, row.selected);
                                                      if (row.byCommand)
                                                          d.GetActions()->actionReportsDelete->trigger();
                                                      else
                                                          d.m_buttonDelete->click();
                                                      for (int i = 0; i < d.m_listReports->topLevelItemCount(); ++i)
                                                          listed << d.m_listReports->topLevelItem(i)->text(0);
                                                      d.reject();
                                                  }),
                                                   Answer(row.answer)},
                                                  &done);
            QVERIFY2(done, row.name);
            QCOMPARE(withoutHandler, QStringList());
            QCOMPARE(shown.size(), row.messages);
            QCOMPARE(shown.front(), QString("Are you sure you want to delete the selected reports?"));
            for (int i = 1; i < shown.size(); ++i) QVERIFY2(shown[i].startsWith("Error deleting report: "), row.name);
            QCOMPARE(listed, row.left);
            QCOMPARE(session.Reports().size(), row.left.size());
        }
    }

    // A refused list or duplicate is told once, with the status's own text
    // after the dialog's prefix; the stored reports stay as they were.
    void refusalsAreTold() {
        const struct {
            const char* name;
            const char* fault;
            bool duplicate;
            QString message;
        } rows[] = {
            {"list refused", "error-type=1708", false, "Error getting reports list: General error."},
            {"duplicate refused", "error-type=1709", true, "Error duplicating report: General error."},
        };
        for (const auto& row : rows) {
            Session session(Seed({"--fault", row.fault}));
            QVERIFY2(session.ok(), session.error().c_str());
            const int before = row.duplicate ? session.Reports().size() : 0;
            bool done = false;
            const QStringList shown =
                session.Run(session.ReportsCommand(), {On<CMOXReportsDlg>([&](CMOXReportsDlg& d) {
                                if (row.duplicate) {
                                    Select(d.m_listReports, {"Hist"});
                                    d.m_buttonDuplicate->click();
                                }
                                d.reject();
                            })},
                            &done);
            QVERIFY2(done, row.name);
            QCOMPARE(shown, QStringList{row.message});
            if (row.duplicate) QCOMPARE(session.Reports().size(), before);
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

    // The buttons by eve's report rights (73 own private, 74 public, 75
    // other users' private): every public report selected needs 74, and the
    // first private one decides between 73 and 75; a double click on one
    // report opens the editor even without the right.
    void buttonsByRights() {
        const struct {
            const char* name;
            const char* commands;
            QStringList selected;
            bool add, remove;
        } rows[] = {
            {"own private with 73", "73", {"Own"}, true, true},
            {"public without 74", "73", {"Pub"}, true, false},
            {"own then another's private: the first decides, 73", "73", {"Own", "Zed"}, true, true},
            {"own then another's private without 73", "75", {"Own", "Zed"}, false, false},
            {"another's then own private: the first decides, 75", "75", {"Other", "Own"}, false, true},
            {"another's then own private without 75", "73", {"Other", "Own"}, true, false},
            {"own and another's private with 73 and 75", "73,75", {"Own", "Other"}, true, true},
            {"public with 74", "74", {"Pub"}, true, true},
            {"own private without 73", "74", {"Own"}, true, false},
            {"public and another's private with 74 and 75", "74,75", {"Pub", "Other"}, true, true},
            {"public and another's private with 74 alone", "74", {"Pub", "Other"}, true, false},
            {"no report rights", "22", {"Pub"}, false, false},
        };
        for (const auto& row : rows) {
            Session session({"--user", "eve:eve", "--line", std::string("group G eve ") + row.commands, "--line",
                             "report list eve private Own 0 Demo", "--line", "report list carl public Pub 0 Demo",
                             "--line", "report list eve private Other 0 Demo", "--line",
                             "report list eve private Zed 0 Demo"},
                            "eve");
            QVERIFY2(session.ok(), session.error().c_str());
            static bool opened;
            opened = false;
            CMOXReportsDlg::ReportEditor() = [](MOXMainWindowHost*, QWidget*, const CZQString&, const CZQString&, bool,
                                                CMOXReport* report, int32_t) {
                // Cancelled: the right is the server's to judge on OK.
                opened = true;
                delete report;
                return static_cast<CMOXReport*>(nullptr);
            };
            bool add = false, remove = false, edit = false, duplicate = false, run = false, menuRemove = false;
            bool done = false;
            QStringList listed;
            session.Run(session.ReportsCommand(), {On<CMOXReportsDlg>([&](CMOXReportsDlg& d) {
                            // The server lists only eve's own private reports:
                            // two of them are made another user's here.
                            for (uint32_t i = 1; i <= d.GetReportList()->GetCount(); ++i) {
                                CMOXReport* r = d.GetReportList()->FetchNonConstReportAt(i);
                                if (ToQString(r->m_strName) == "Other" || ToQString(r->m_strName) == "Zed")
                                    r->m_strOwner = "carl";
                            }
                            for (int i = 0; i < d.m_listReports->topLevelItemCount(); ++i)
                                listed << d.m_listReports->topLevelItem(i)->text(0);
                            Select(d.m_listReports, row.selected);
                            add = d.m_buttonAdd->isEnabled();
                            remove = d.m_buttonDelete->isEnabled();
                            edit = d.m_buttonEdit->isEnabled();
                            duplicate = d.m_buttonDuplicate->isEnabled();
                            run = d.m_buttonRun->isEnabled();
                            menuRemove = d.GetActions()->actionReportsDelete->isEnabled();
                            // A double click opens the editor whatever the rights.
                            if (row.selected.size() == 1)
                                emit d.m_listReports->itemDoubleClicked(d.m_listReports->selectedItems().value(0), 0);
                            d.reject();
                        })},
                        &done);
            QVERIFY2(done, row.name);
            // The list's order, which decides which private report is first.
            QCOMPARE(listed, (QStringList{"Other", "Own", "Pub", "Zed"}));
            QVERIFY2(add == row.add, row.name);
            QVERIFY2(remove == row.remove, row.name);
            QVERIFY2(menuRemove == row.remove, row.name);
            const bool single = row.selected.size() == 1;
            QVERIFY2(edit == (single && row.remove), row.name);
            QVERIFY2(duplicate == (single && row.remove), row.name);
            QVERIFY2(run == single, row.name);
            QVERIFY2(opened == single, row.name);
        }
    }

    // Without a report editor Edit stays off whatever the rights.
    void editWaitsForTheEditor() {
        Session session(Seed());
        QVERIFY2(session.ok(), session.error().c_str());
        CMOXReportsDlg::ReportEditor() = nullptr;
        bool edit = true, remove = false;
        session.Run(session.ReportsCommand(), {On<CMOXReportsDlg>([&](CMOXReportsDlg& d) {
                        Select(d.m_listReports, {"Hist"});
                        edit = d.m_buttonEdit->isEnabled();
                        remove = d.m_buttonDelete->isEnabled();
                        d.reject();
                    })});
        QVERIFY(!edit);
        QVERIFY(remove);
    }

    // Add: a built-in type through the report editor, stored and selected;
    // a report plug-in's reports through the external reports dialog, each
    // a new private report of the user.
    void addReports() {
        Session session(Seed());
        QVERIFY2(session.ok(), session.error().c_str());
        int32_t editedType = -1;
        CMOXReportsDlg::ReportEditor() = [&](MOXMainWindowHost*, QWidget*, const CZQString&, const CZQString&, bool quick,
                                             CMOXReport* report, int32_t type) -> CMOXReport* {
            delete report;
            if (quick) return nullptr;
            editedType = type;
            CMOXReport* made = CMOXReportList::CreateNewReportItem(type);
            made->m_strName = "Made";
            made->m_strOwner = "demo";
            return made;
        };
        QString selected, added;
        QStringList pickerRows;
        bool done = false;
        const QStringList shown = session.Run(
            session.ReportsCommand(),
            {On<CMOXReportsDlg>([&](CMOXReportsDlg& d) {
                 d.m_buttonAdd->click();
                 const QList<QTreeWidgetItem*> rows = d.m_listReports->selectedItems();
                 if (rows.size() == 1) selected = rows.front()->text(0);
                 d.m_listReports->clearSelection();
                 d.m_buttonAdd->click();
                 QTreeWidgetItem* row = RowOf(d.m_listReports, 0, "Check-ins per day");
                 if (row) added = row->text(1) + "|" + row->text(4);
                 d.reject();
             }),
             On<CMOXSelectReportTypeDlg>([](CMOXSelectReportTypeDlg& c) {
                 c.m_ReportTypeList->setCurrentItem(c.m_ReportTypeList->findItems("Trend", Qt::MatchExactly).value(0));
                 c.m_buttonOk->click();
             }),
             On<CMOXSelectReportTypeDlg>([](CMOXSelectReportTypeDlg& c) {
                 c.m_ReportTypeList->setCurrentItem(
                     c.m_ReportTypeList->findItems("Dev Charts", Qt::MatchExactly).value(0));
                 c.m_buttonOk->click();
             }),
             On<CMOXSelectExternalReportsDlg>([&](CMOXSelectExternalReportsDlg& e) {
                 pickerRows << e.m_lblInstructions->text();
                 for (int i = 0; i < e.m_lstReportList->topLevelItemCount(); ++i)
                     pickerRows << e.m_lstReportList->topLevelItem(i)->text(0) + "|" +
                                       e.m_lstReportList->topLevelItem(i)->text(1);
                 e.m_lstReportList->topLevelItem(0)->setSelected(true);
                 e.m_btnAdd->click();
             })},
            &done);
        QVERIFY(done);
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(editedType, int32_t(kReportTypeTrend));
        QCOMPARE(selected, QString("Made"));
        QCOMPARE(pickerRows, (QStringList{"Select Dev Charts reports to add to Tavrin MOX:",
                                          "Check-ins per day|Check-ins"}));
        QCOMPARE(added, QString("Dev Charts|Private"));
        const QStringList stored = session.Reports();
        QVERIFY2(stored.contains("6:Made:public:demo"), qPrintable(stored.join(" ")));
        QVERIFY2(stored.contains("7:Check-ins per day:private:demo"), qPrintable(stored.join(" ")));
    }

    // An external report: its result opened with its application, or, for
    // a type that would run as a program, only offered for Save As (the
    // downloaded result kept where it is when that is cancelled, or when it
    // cannot be moved to the name chosen, which is told with the place it
    // remains at); a file type that names a path is refused.
    void externalReportResults() {
        QTemporaryDir saved;
        const struct {
            const char* name;
            const char* params;
            const char* saveAs;  // null: opened; "": cancelled
            const char* message;
            bool kept;  // the downloaded result stays in the temporary folder
            int existing = -1;  // the mode of a file already at the name chosen, -1: none
            int placed = -1;    // the mode the saved result then has
        } rows[] = {
            {"text opened", "plain", nullptr, nullptr, false},
            {"script saved", "script", "result.sh", nullptr, false},
            {"script, save cancelled", "script", "", nullptr, true},
            {"script, saved into a folder that is not there", "script", "missing/result.sh",
             "The report result could not be saved as ", true},
            {"path as type refused", "escape", nullptr, "Error generating report: The report result's file type",
             false},
            // Saved over a file already there: its mode stays, and its owner
            // can read the result even where it could not read the old file.
            {"script saved over a file of mode 0644", "script", "over-0644.sh", nullptr, false, 0644, 0644},
            {"script saved over a read-only file", "script", "over-0444.sh", nullptr, false, 0444, 0444},
            {"script saved over a write-only file", "script", "over-0200.sh", nullptr, false, 0200, 0600},
            {"script saved over a file of mode 0000", "script", "over-0000.sh", nullptr, false, 0000, 0400},
        };
        for (const auto& row : rows) {
            Session session(Seed({"--line", "reportresult script sh echo hello", "--line",
                                  "reportresult escape ../x escaped", "--line",
                                  std::string("report external demo private Ext params=") + row.params + " output=1"}));
            QVERIFY2(session.ok(), session.error().c_str());
            tmoxqtest::DesktopHandlerStandIn handler;
            std::deque<tmoxqtest::Step> steps{On<CMOXReportsDlg>([&](CMOXReportsDlg& d) {
                Select(d.m_listReports, {"Ext"});
                d.m_buttonRun->click();
                d.reject();
            })};
            const QString target = row.saveAs && *row.saveAs ? saved.filePath(row.saveAs) : QString();
            if (row.existing >= 0) {
                QFile old(target);
                QVERIFY(old.open(QIODevice::WriteOnly) && old.write("the user's old result") > 0);
                old.close();
                QVERIFY(::chmod(QFile::encodeName(target).constData(), static_cast<mode_t>(row.existing)) == 0);
            }
            if (row.saveAs) steps.push_back(tmoxqtest::ChooseFile(target));
            // The file dialog asks before a file already there is replaced.
            if (row.existing >= 0) steps.push_back(tmoxqtest::Answer(QStringLiteral("&Yes")));
            // Downloads land in the temporary folder as ZQf* with the result's type.
            const QDir downloads(QStringLiteral("/tmp"));
            const QStringList before = downloads.entryList({QStringLiteral("ZQf*.sh")}, QDir::Files);
            bool done = false;
            const QStringList shown = session.Run(session.ReportsCommand(), steps, &done);
            QVERIFY2(done, row.name);
            // The results this run left in the temporary folder.
            QStringList left;
            for (const QString& name : downloads.entryList({QStringLiteral("ZQf*.sh")}, QDir::Files))
                if (!before.contains(name) && Contents(downloads.filePath(name)) == QByteArray("echo hello"))
                    left << downloads.filePath(name);
            for (const QString& name : left) QFile::remove(name);
            QVERIFY2(left.size() == (row.kept ? 1 : 0), row.name);
            if (row.message) {
                QVERIFY2(shown.size() == 1 && shown.front().startsWith(row.message), qPrintable(shown.join("|")));
                QVERIFY(handler.Starts().isEmpty());
                if (row.kept) {
                    QVERIFY2(shown.front().endsWith(". It remains at " + left.front() + "."), qPrintable(shown.front()));
                    QVERIFY(!QFileInfo::exists(target));
                }
                continue;
            }
            const QStringList asked = row.existing >= 0 ? QStringList{QFileInfo(target).fileName() +
                                                                      " already exists.\nDo you want to replace it?"}
                                                        : QStringList();
            QVERIFY2(shown == asked, qPrintable(shown.join("|")));
            if (!row.saveAs) {
                const QList<QStringList> starts = handler.Starts(1);
                QVERIFY2(starts.size() == 1, row.name);
                const QString opened = starts.front().last();
                QVERIFY2(opened.endsWith(".txt"), qPrintable(opened));
                QCOMPARE(Contents(opened), QByteArray("Dev Charts report plain\n"));
                // The opened file is the viewer's: the test's to remove.
                QFile::remove(opened);
                continue;
            }
            // Never opened: saved, or kept after a cancelled Save As.
            QVERIFY2(handler.Starts().isEmpty(), row.name);
            if (!target.isEmpty()) {
                struct stat st;
                QVERIFY(::stat(QFile::encodeName(target).constData(), &st) == 0);
                if (row.existing >= 0) {
                    QCOMPARE(int(st.st_mode & 07777), row.placed);
                    ::chmod(QFile::encodeName(target).constData(), st.st_mode | S_IRUSR);
                } else {
                    // A new file saved as: the user's to edit (0666 less the umask).
                    QVERIFY2(st.st_mode & S_IWUSR, row.name);
                }
                QVERIFY2(st.st_mode & S_IRUSR, row.name);
                QCOMPARE(Contents(target), QByteArray("echo hello"));
                // The folder is remembered for reports' results, and the
                // next Save As starts in it.
                const QString canonical = QDir(saved.path()).canonicalPath();
                QCOMPARE(QDir(session.window().GetBrowsePathMgr().GetPathForBrowse(CMOXBrowsePathMgr::kReportSaveAs))
                             .canonicalPath(),
                         canonical);
                QString startedIn;
                std::deque<tmoxqtest::Step> again{On<CMOXReportsDlg>([&](CMOXReportsDlg& d) {
                                                      Select(d.m_listReports, {"Ext"});
                                                      d.m_buttonRun->click();
                                                      d.reject();
                                                  }),
                                                  [&](QWidget* modal) {
                                                      auto* dialog = qobject_cast<QFileDialog*>(modal);
                                                      if (!dialog) return false;
                                                      startedIn = dialog->directory().canonicalPath();
                                                      dialog->reject();
                                                      return true;
                                                  }};
                bool doneAgain = false;
                session.Run(session.ReportsCommand(), again, &doneAgain);
                QVERIFY(doneAgain);
                QCOMPARE(startedIn, canonical);
            }
        }
    }

    // With the report editor: Add a list report, save it, run it; its file
    // shows in a "Preview Report" window.
    void addSaveAndRunWithTheEditor() {
        Session session(Seed(), "demo", "Demo/src");
        QVERIFY2(session.ok(), session.error().c_str());
        session.window().GetUserOptions().SetViewHTMLReportsInExternalBrowser(false);
        QString added;
        bool done = false;
        const QStringList shown = session.Run(
            session.ReportsCommand(),
            {On<CMOXReportsDlg>([&](CMOXReportsDlg& d) {
                 d.m_buttonAdd->click();
                 const QList<QTreeWidgetItem*> rows = d.m_listReports->selectedItems();
                 if (rows.size() == 1) added = rows.front()->text(0);
                 if (added == "Edited") d.m_buttonRun->click();
                 if (d.isVisible()) d.reject();
             }),
             On<CMOXSelectReportTypeDlg>([](CMOXSelectReportTypeDlg& c) {
                 c.m_ReportTypeList->setCurrentItem(c.m_ReportTypeList->findItems("List", Qt::MatchExactly).value(0));
                 c.m_buttonOk->click();
             }),
             On<CMOXEditReportDlg>([](CMOXEditReportDlg& e) {
                 e.m_editReportName->setText("Edited");
                 e.m_buttonOk->click();
             })},
            &done);
        QVERIFY(done);
        for (const QString& message : shown)
            QVERIFY2(message.endsWith("Are you sure you want to continue?"), qPrintable(shown.join("|")));
        QCOMPARE(added, QString("Edited"));
        QVERIFY2(session.Reports().last().endsWith(":Edited:public:demo"), qPrintable(session.Reports().join(" ")));
        CMOXPreviewView* preview = nullptr;
        for (QWidget* w : session.window().GetWindowList())
            if (auto* p = qobject_cast<CMOXPreviewView*>(w)) preview = p;
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(), QString("Preview Report"));
        QVERIFY(Contents(ToQString(preview->GetReport().GetFile()->GetFileName())).contains("main.c"));
    }
};

TMOX_QTEST_CLASS(CMOXReportsDlgTest)
#include "CMOXReportsDlg_test.moc"
