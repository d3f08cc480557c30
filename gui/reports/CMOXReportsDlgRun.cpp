// CMOXReportsDlg's runs: a stored report, a quick report, an external report
// and the labelled files report, and the formatting of the lines received.
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include "comms/CMOXComms.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/CZQRegistry.h"
#include "foundation/records/CZQDropdownData.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtLaunchUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/reports/CMOXReportsDlg.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/reports/CMOXSelectExternalReportsDlg.h"
#include "gui/reports/CMOXSelectReportTypeDlg.h"
#include "gui/workdirs/CGenerateLabeledFilesReportDlg.h"
#include "records/CMOXBranchRepoRule.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXOptions.h"
#include "records/CMOXReport.h"
#include "records/CMOXState.h"
#include "records/CReportLineList.h"
#include "reports/MOXReportOutput.h"

namespace {

// Used only to look up a report's branch and repository rule. The lookup result goes through
// dynamic_cast to CMOXBranchRepoRule, so an absent rule or one of another class reads as null.
constexpr int kRuleTypeBranchRepo = 8;

// Maps the names that m_reportToRun may carry to report types. A name that starts with
// "QuickReport_" but is not listed here still reaches slotQuickReport, which then asks the user
// for the type.
const struct {
    const char* name;
    int32_t type;
} kQuickReports[] = {
    {"QuickReport_History", kReportTypeHistory},
    {"QuickReport_Trend", kReportTypeTrend},
    {"QuickReport_List", kReportTypeList},
    {"QuickReport_WorkflowProgress", kReportTypeWorkflow},
    {"QuickReport_CodeReviewCoverage", kReportTypeCodeReviewCoverage},
    {"QuickReport_AuditTrail", kReportTypeAuditTrail},
};

// File types that run code when opened with their associated application:
// such a result is only ever saved.
bool IsProgramType(const QString& suffix) {
    static const char* const kTypes[] = {
        "sh",  "bash", "csh",  "ksh", "zsh", "fish", "command", "tool", "exe", "com", "bat", "cmd", "msi", "scr",
        "pif", "cpl",  "ps1",  "psm1", "vbs", "vbe", "js",  "jse",  "wsf", "wsh", "hta", "jar", "py",  "pyw",
        "pl",  "rb",   "php",  "lua", "tcl", "app", "run", "bin",  "desktop", "appimage", "deb", "rpm", "pkg",
        "dmg", "reg",  "lnk",  "url", "scpt", "applescript", "workflow", "elf", "so", "dylib", "dll",
    };
    // The whole suffix is compared, without regard to case. The caller passes QFileInfo::suffix(),
    // the part after the last dot, so "result.pdf.EXE" is tested as "EXE" and matches "exe".
    for (const char* type : kTypes)
        if (suffix.compare(QLatin1String(type), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Qt keeps override cursors on a stack. This pops at most one and does nothing when the stack is
// empty, so an error path can restore the pointer before its message box and the common exit can
// call it again.
void RestoreCursorOnce() {
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

}  // namespace

// With a report named in advance the dialog itself is never shown: "QuickReport_Trend" goes to
// slotQuickReport, any other non-empty name to slotRun. The result is then Accepted even if the
// run failed or was cancelled, so callers cannot read success from it.
int CMOXReportsDlg::exec() {
    if (m_reportToRun.IsEmpty()) return CMOXDialog::exec();
    if (ToQString(m_reportToRun).startsWith(QLatin1String("QuickReport_")))
        slotQuickReport();
    else
        slotRun();
    return QDialog::Accepted;
}

// Both outputs are cleared first and stay empty for a null report, a report without the rule, or a
// rule that names its own location. Only a rule with m_currentSelected set takes the dialog's
// current branch and repository.
void CMOXReportsDlg::LocationFor(const CMOXReport* report, CZQString& branch, CZQString& repository) const {
    branch = CZQString();
    repository = CZQString();
    const auto* rule =
        report ? dynamic_cast<const CMOXBranchRepoRule*>(report->m_listRules.FindRuleForType(0, kRuleTypeBranchRepo))
               : nullptr;
    if (rule && rule->m_currentSelected) {
        branch = m_currentBranch;
        repository = m_currentRepository;
    }
}

void CMOXReportsDlg::slotRun() {
    CMOXComms* comms = m_main ? m_main->Comms() : nullptr;
    CMOXReport* report = comms ? GetCurrentSelectedReport() : nullptr;
    if (!report) return;
    // External reports leave here, before the rules are looked at: they are run by GUID,
    // parameters and output type and send no branch or repository.
    if (report->GetReportType() == kReportTypeExternal) {
        RunExternalReport(report);
        return;
    }
    const auto* rule = dynamic_cast<const CMOXBranchRepoRule*>(report->m_listRules.FindRuleForType(0, kRuleTypeBranchRepo));
    // A report is unbounded without a rule, or when its rule has no repository, no branch
    // (0xFFFFFFFF) and no link to the current selection. All three must hold: an empty repository
    // with branch 5 is bounded, so no question is asked.
    const bool unbounded =
        !rule || (rule->m_repository.IsEmpty() && rule->m_branchID == 0xFFFFFFFFu && !rule->m_currentSelected);
    // Security group reports skip the question. For the others, answering No ends the run before
    // anything is sent to the server.
    if (unbounded && report->GetReportType() != kReportTypeSecurityGroup &&
        !VRMessageBoxYesNo(CZQString("All repositories on all active branches will be searched. Are you sure you "
                                     "want to continue?"),
                           Owner(), true, CZQString(kMOXProductName), QMessageBox::Warning))
        return;
    GenerateAndSave(report, false);
}

// Shared by stored and quick runs. A quick report is sent whole because it has no database record,
// while a stored one is sent as its record ID. The dialog closes with accept() only when the
// output was written; after a failure it stays as it was.
void CMOXReportsDlg::GenerateAndSave(CMOXReport* report, bool quick) {
    CMOXComms* comms = m_main ? m_main->Comms() : nullptr;
    if (!comms || !report) return;
    CVRProgressDlg progress(this, CZQStringFromQString(windowTitle()), CZQString(g_cpszWorking), true, nullptr,
                            g_ppixmapReports, false);
    progress.m_elideLabel = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CZQString branch, repository, style;
    LocationFor(report, branch, repository);
    // Filled in by the call below through a reference and owned here from then on. It must reach
    // the delete near the end on every path, so do not add an early return in between.
    CReportLineList* lines = nullptr;
    const uint8_t status =
        quick ? comms->GenerateQuickReport(*report, branch, repository, lines, style, &progress)
              : comms->GenerateReport(report->GetDBRecordID(), branch, repository, lines, style, &progress);
    // The dialog may have been hidden during the request, so it is only updated while visible. The
    // bar goes to 76 percent, 76 of a maximum of 100, and processEvents lets it repaint before the
    // formatting starts.
    if (progress.isVisible()) {
        progress.setLabelText(QStringLiteral("Formatting report data..."));
        progress.setValue(static_cast<int>(progress.maximum() * 0.76));
        QApplication::processEvents();
    }
    CMOXResult generated = comms->ResultOf(status);
    if (!generated.Ok() || !lines) {
        // Without this an OK status with no list would be passed on as a success, and the user
        // would not learn why nothing was saved.
        if (generated.Ok()) generated.status = kCmdStatusGeneralError;  // no report lines came
        // The wait cursor comes off before the message box opens, so the user does not answer it
        // with a busy pointer.
        RestoreCursorOnce();
        MOXShowFailure(Owner(), CZQString("Error generating report: "), generated);
    } else if (SaveReportOutput(report, lines, style, &progress)) {
        accept();
    }
    delete lines;
    // A cancelled or hidden progress dialog is reset; only one still showing is run up to its
    // maximum.
    if (progress.wasCanceled() || !progress.isVisible())
        progress.reset();
    else
        progress.setValue(progress.maximum());
    RestoreCursorOnce();
}

// Gathers what the formatter needs from the client cache and the connection, then writes the
// report to m_outputFile. Returns true only if the output was written; a formatting error is shown
// here, so GenerateAndSave adds no message of its own.
bool CMOXReportsDlg::SaveReportOutput(CMOXReport* report, CReportLineList* lines, const CZQString& styleSheet,
                                      CVRProgressDlg* progress) {
    if (!report || !lines) return false;
    // Type and format are remembered before writing, so they describe the last report attempted,
    // also when the write fails.
    m_lastReportType = report->GetReportType();
    m_lastReportFormat = report->m_eReportFormat;
    CMOXClientCacheManager* cache = m_main ? m_main->ClientCache() : nullptr;
    // These shared pointers must live until the formatter returns, because the sources struct
    // below holds only raw pointers to what they own. Without a cache they are null, and so are
    // the sources taken from them.
    const std::shared_ptr<CMOXCustomFieldList> fields = cache ? cache->GetCustomFieldDefinitions(nullptr) : nullptr;
    const std::shared_ptr<CMOXStateList> states = cache ? cache->GetStateList(nullptr) : nullptr;
    // The server's names for the renamable terms, held while the report is written.
    const std::shared_ptr<CMOXOptions> options = cache ? cache->GetServerOptions(nullptr) : nullptr;
    MOXReportOutputSources sources;
    sources.displayNames = options ? &options->GetDisplayNameList() : nullptr;
    sources.customFields = fields.get();
    sources.states = states.get();
    // The history report's differences through the document's connection,
    // in its line-end format; its progress and Cancel on the dialog.
    if (CMOXComms* comms = m_main ? m_main->Comms() : nullptr)
        sources.differences = CMOXHistoryDifferences::FetchThrough(
            *comms, static_cast<uint8_t>(m_main->GetEOLFormatWithoutAppendOption()));
    sources.progress = progress;
    CZQString error;
    const bool written =
        MOXGenerateFormattedReportOutput(sources, report, lines, styleSheet, error, m_outputFile, CZQString());
    if (!written) {
        RestoreCursorOnce();
        VRMessageBox(error, Owner(), QMessageBox::Critical);
    }
    return written;
}

// Finds the report type, from the preset name or by asking, then obtains a report of that type and
// runs it. Cancelling the choice, or getting no report back, ends the run quietly.
void CMOXReportsDlg::slotQuickReport() {
    CMOXComms* comms = m_main ? m_main->Comms() : nullptr;
    if (!comms) return;
    int32_t type = -1;
    // A type left at -1 means that no table entry matched, which is what opens the chooser below.
    for (const auto& quick : kQuickReports)
        if (m_reportToRun == quick.name) type = quick.type;
    if (type < 0) {
        CMOXSelectReportTypeDlg chooser(m_main, Owner(), true);
        if (chooser.exec() != QDialog::Accepted) return;
        const uint32_t code = chooser.GetSelectedItemData();
        if (code == 0xFFFFFFFFu) return;
        type = static_cast<int32_t>(code);
    }
    std::unique_ptr<CMOXReport> last(m_main->GetCopyOfLastReportRun());
    std::unique_ptr<CMOXReport> report;
    if (ReportEditor()) {
        // When an editor is available it gets the last run's report through release(), so this
        // method gives up ownership and must not use last afterwards. Whatever the editor returns
        // is owned by report.
        report.reset(ReportEditor()(m_main, Owner(), m_currentBranch, m_currentRepository, true, last.release(), type));
    } else if (last && last->GetReportType() == type) {
        // Without an editor the last run is reused only if it has the wanted type. If the last run
        // was a trend report and a list is asked for, a new report is created instead.
        report = std::move(last);
    } else {
        // A new quick report is about the selection it is run from.
        report.reset(CMOXReportList::CreateNewReportItem(type));
        if (report) {
            auto* rule = new CMOXBranchRepoRule();
            rule->m_currentSelected = 1;
            // The rule is handed to the report's list and not deleted here. Its m_currentSelected
            // flag is what makes LocationFor pass on the dialog's branch and repository.
            report->m_listRules.AddRule(rule);
        }
    }
    if (!report) return;
    // Recorded before the report is generated, so a run that fails or is cancelled is still passed
    // on as the last one.
    m_main->SaveCopyOfLastReportRun(report.get());
    // 0xFFFFFFFF stands for no database record; CMOXSelectExternalReportsDlg::OnAdd sets the same
    // value on reports not yet stored.
    report->SetDBRecordID(0xFFFFFFFFu);
    GenerateAndSave(report.get(), true);
}

// Works in stages: settle the output type, ask the server to run the report, wait for the name of
// its result, then either run it locally or download the file and open or save it. Each failing
// stage restores the cursor, shows the server's result and stops.
void CMOXReportsDlg::RunExternalReport(CMOXReport* base) {
    CMOXComms* comms = m_main ? m_main->Comms() : nullptr;
    auto* report = dynamic_cast<CMOXExternalReport*>(base);
    if (!comms || !report) return;
    // The GUID of the report's plug-in sits in m_text3, where OnAdd in the external reports dialog
    // puts it.
    const CZQString guid = report->m_info.m_text3;
    const CZQString parameters = report->m_info.m_text2;
    CZQDropdownData types;
    m_main->GetOutputTypesForGUID(guid, types, false);
    uint32_t outputType = report->m_nOutputType;
    // Entries count from 1, so index 0 means not found. The user is asked when the report has no
    // fixed type or when its type is no longer offered: a report set to type 3 asks if the plug-in
    // lists only 1 and 2.
    if (outputType == 0 || types.FindIndexOfData(outputType) == 0) {
        CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
        settings.Init();
        // The last choice is kept per plug-in, so reports that share a GUID share the proposed
        // type.
        const QByteArray key = QByteArray("OutputType_") + ToQString(guid).toUtf8();
        CZQString stored;
        uint32_t preselected = 0;
        if (settings.GetProperty(key.constData(), stored, 0)) {
            preselected = ToQString(stored).toUInt();
            // The report's own type got here by being 0 or not on offer, so it is no use as a
            // proposal and is dropped to 0.
            if (preselected == report->m_nOutputType) preselected = 0;
        }
        CMOXSelectExternalReportOutputTypeDlg chooser(m_main, Owner(), types, preselected);
        if (chooser.exec() != QDialog::Accepted) return;
        outputType = chooser.GetSelectedOutputType();
        settings.SetProperty(key.constData(), QByteArray::number(outputType).constData(), 0);
    }
    // The chooser gives 0 when OK is pressed with no row selected.
    if (outputType == 0) {
        MOXShowStatusFailure(Owner(), CZQString("Error generating report: "),
                             CMOXResult::Of(kCmdStatusInvalidParameter));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    uint8_t status = comms->RunExternalReport(guid, parameters, outputType);
    if (status != kCmdStatusOK) {
        const CMOXResult result = comms->ResultOf(status);
        RestoreCursorOnce();
        MOXShowFailure(Owner(), CZQString("Error generating report: "), result);
        return;
    }
    CVRProgressDlg progress(this, CZQStringFromQString(windowTitle()), CZQString(g_cpszWorking), true, nullptr,
                            g_ppixmapReports, false);
    progress.m_elideLabel = false;
    CZQString resultName;
    bool runLocally = false;
    // The server may answer that the report has to run on this machine; runLocally then ends this
    // method early and nothing is downloaded.
    status = comms->FetchExternalReportFileName(resultName, runLocally, &progress);
    if (progress.isVisible()) {
        progress.setLabelText(QStringLiteral("Retrieving report results..."));
        progress.setValue(static_cast<int>(progress.maximum() * 0.76));
        QApplication::processEvents();
    }
    if (status != kCmdStatusOK) {
        const CMOXResult result = comms->ResultOf(status);
        RestoreCursorOnce();
        MOXShowFailure(Owner(), CZQString("Error generating report: "), result);
        return;
    }
    if (runLocally) {
        progress.setValue(static_cast<int>(progress.maximum() * 0.99));
        RestoreCursorOnce();
        m_main->RunExternalReportWithParams(guid, parameters);
        return;
    }
    CZQString localFile, fileType;
    status = comms->RequestRetrieveExternalReportResult(resultName, localFile, fileType);
    if (status != kCmdStatusOK) {
        const CMOXResult result = comms->ResultOf(status);
        RestoreCursorOnce();
        MOXShowFailure(Owner(), CZQString("Error generating report: "), result);
        return;
    }
    RestoreCursorOnce();
    // An OK status with no local file leaves nothing to open or save.
    if (localFile.IsEmpty()) return;
    progress.setValue(static_cast<int>(progress.maximum() * 0.99));
    const QString path = ToQString(localFile);
    // A result that would run as a program is saved, never opened.
    if (!IsProgramType(QFileInfo(path).suffix()) && VRLaunchAssociatedApplication(localFile, nullptr)) return;
    // The folder chosen last for a report's result is proposed and kept.
    CMOXClientDoc* doc = GetClientDoc();
    const QString target =
        doc ? doc->GetBrowsePathMgr().getSaveFileName(CMOXBrowsePathMgr::kReportSaveAs, &progress,
                                                      QStringLiteral("Save As"), QString(),
                                                      QStringLiteral("All Files (*.*)"))
            : QFileDialog::getSaveFileName(&progress, QStringLiteral("Save As"), QString(),
                                           QStringLiteral("All Files (*.*)"));
    // Without a name the result stays where it was downloaded.
    if (target.isEmpty()) return;
    CZQFile file(localFile);
    if (!file.MoveMOXTempFileToLocalFile(CZQStringFromQString(target), false)) {
        // The result is kept, and the user told where.
        VRMessageBox(CZQStringFromQString(QStringLiteral("The report result could not be saved as ") + target +
                                          QStringLiteral(". It remains at ") + path + QStringLiteral(".")),
                     Owner(), QMessageBox::Critical);
    }
}

// A null file means that no report was made, and the dialog then stays open. Otherwise the dialog
// closes first and the file is handed to the main window; it is not deleted here.
void CMOXReportsDlg::slotLabeledFilesReport() {
    if (!m_main) return;
    CZQFile* file = MOXGenerateLabeledFilesReport(this, m_main, m_currentBranch, m_currentRepository);
    if (!file) return;
    reject();
    m_main->DisplayLabeledFilesReport(file);
}
