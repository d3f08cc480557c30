// The main window's Reports command and its six quick reports: the reports
// dialog, shown or only run, and the report file of a run shown in the
// browser or a "Preview Report" window.
#include <QCoreApplication>
#include <QDir>

#include "comms/CMOXComms.h"
#include "foundation/files/CZQFile.h"
#include "foundation/records/CZQDropdownData.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/reports/CMOXReportsDlg.h"
#include "records/CMOXReport.h"
#include "records/CVRReportPluginInfo.h"

namespace {

// Without an active source view both strings stay as the caller passed them, which in
// RunReportsDialog means empty.
void CurrentLocation(CMOXDocWindow& window, CZQString& branch, CZQString& repository) {
    CMOXSourceView* view = window.GetActiveSourceViewWindow();
    if (!view) return;
    branch = view->GetCurrentBranchName();
    repository = view->GetCurrentRepositoryProjectPath();
}

}  // namespace

// Both end with the key state reset; the window is not activated.
void CMOXDocWindow::slotactionReports() {
    // The empty name makes RunReportsDialog open the dialog without a preset report.
    if (IsLoggedIn()) RunReportsDialog(CZQString());
    if (moxApp) moxApp->ResetKeyState();
}

void CMOXDocWindow::RunReport(const CZQString& report) {
    // An empty name is stopped here because RunReportsDialog would take it as the plain Reports
    // command and open the dialog for choosing.
    if (IsLoggedIn() && !report.IsEmpty()) RunReportsDialog(report);
    if (moxApp) moxApp->ResetKeyState();
}

// The dialog lives in its own block, and its results are copied out before it ends. The report is
// displayed only after the dialog is gone and the refresh is allowed again.
void CMOXDocWindow::RunReportsDialog(const CZQString& report) {
    CZQString branch, repository;
    CurrentLocation(*this, branch, repository);
    SetRefreshIsAllowed(false);
    CZQFile* output = nullptr;
    int32_t type = 0, format = 0;
    {
        CMOXReportsDlg dialog(this, this, branch, repository);
        // Has to be set before exec, which is where the dialog runs the report.
        if (!report.IsEmpty()) dialog.m_reportToRun = report;
        if (dialog.exec() == QDialog::Accepted && dialog.m_outputFile) {
            output = dialog.m_outputFile;
            // The file changes hands: clearing the dialog's pointer leaves output as the only
            // owner, so the file object can outlive the dialog. It then goes through
            // DisplayReportOutput to ShowReportFile.
            dialog.m_outputFile = nullptr;
            type = dialog.m_lastReportType;
            format = dialog.m_lastReportFormat;
        }
    }
    SetRefreshIsAllowed(true);
    if (output) DisplayReportOutput(output, type, format);
}

// The six quick reports differ only in the key given to RunReport, which passes it to the dialog
// as the report to run. The key is matched elsewhere, so it is not a text to reword or translate.
void CMOXDocWindow::slotactionQuickReportAuditLog() { RunReport(CZQString("QuickReport_AuditTrail")); }
void CMOXDocWindow::slotactionQuickReportCodeReviewCoverage() {
    RunReport(CZQString("QuickReport_CodeReviewCoverage"));
}
void CMOXDocWindow::slotactionQuickReportHistory() { RunReport(CZQString("QuickReport_History")); }
void CMOXDocWindow::slotactionQuickReportList() { RunReport(CZQString("QuickReport_List")); }
void CMOXDocWindow::slotactionQuickReportTrend() { RunReport(CZQString("QuickReport_Trend")); }
void CMOXDocWindow::slotactionQuickReportWorkflowProgress() { RunReport(CZQString("QuickReport_WorkflowProgress")); }

void CMOXDocWindow::DisplayReportOutput(CZQFile* report, int32_t type, int32_t format) {
    // A trend report's text wraps in the preview.
    if (report) ShowReportFile(report, format == kReportFormatHTML, "Preview Report", type == kReportTypeTrend);
}

// Takes over the report: it is deleted here after the browser branch, or else handed on to
// ShowReportWindow. The browser is used only for HTML and only if the user's option asks for it.
// The report must not be null; DisplayReportOutput checks that.
void CMOXDocWindow::ShowReportFile(CZQFile* report, bool html, const char* title, bool wordWrap) {
    if (html && GetUserOptions().GetViewHTMLReportsInExternalBrowser()) {
        QString path = ToQString(report->GetFileName());
        bool named = true;
        // The browser is given a name ending in ".html": "run7.tmp" becomes "run7.tmp.html", while
        // "run7.HTML" is kept because case is ignored.
        if (!path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)) {
            // Another file of that name is never replaced: the report then
            // shows in its own window.
            named = report->Rename(CZQStringFromQString(path + QStringLiteral(".html")), false);
            // The name is read back from the file object, so the address follows what the rename
            // actually produced.
            if (named) path = ToQString(report->GetFileName());
        }
        if (named) {
            QString address = path;
            if (!address.startsWith(QLatin1String("file://"), Qt::CaseInsensitive))
                address.prepend(QStringLiteral("file://"));
            // If the browser did not open, nothing will read the file, so it is removed; otherwise
            // it is not removed here, as the browser still has to load it. The object is deleted
            // in both cases.
            if (!OpenBrowserToAddress(CZQStringFromQString(address), this)) report->Remove();
            delete report;
            return;
        }
    }
    ShowReportWindow(title, report, html, wordWrap);
}

// Adds the plug-in's output types to what types already holds. On false, from a missing connection
// or a failed request, types is unchanged.
bool CMOXDocWindow::GetOutputTypesForGUID(const CZQString& guid, CZQDropdownData& types, bool chooseAtRuntime) {
    CMOXComms* comms = Comms();
    CVRReportPluginInfo info;
    if (!comms || comms->GetReportPluginInfoForGUID(guid, info) != 0) return false;
    // Choosing at run time is offered only when there is a choice: two types give three entries
    // with this one first, a single type gives just itself.
    if (chooseAtRuntime && info.m_outputTypes.GetCount() > 1)
        types.AddEntry(CMOXExternalReport::kOutputType_ChooseAtRuntime,
                       CZQString(CMOXExternalReport::sOutputType_ChooseAtRuntime));
    // The dropdown data counts from 1, so the last index equals the count.
    for (uint32_t i = 1; i <= info.m_outputTypes.GetCount(); ++i)
        types.AddEntry(info.m_outputTypes.GetKeyByIndex(i), info.m_outputTypes.GetStrByIndex(i));
    return true;
}

