// The main window's risk analysis: Analyze Risk (the one risk window,
// brought forward or made), the risk window's maker (registered at start:
// the saved settings strings applied, the active source view's branch and
// repository handed over, the strings kept again when it closes), and Save
// and Print File List while it is the active window.
#include <memory>

#include "gui/browse/CMOXSourceView.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/risk/CMOXAnalyzeRiskWindow.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

void CMOXDocWindow::slotactionAnalyzeRisk() {
    if (!IsLoggedIn()) return;
    SetRefreshIsAllowed(false);
    ViewAnalyzeRisk();
    SetRefreshIsAllowed(true);
    if (m_dockedUIMode) activateWindow();
}

void CMOXDocWindow::KeepAnalyzeRiskSettings(const CMOXAnalyzeRiskWindow& window) {
    m_windowDefaults.analyzeRiskFileListColumns = window.GetColumnSettingsInSaveFormat();
    m_windowDefaults.analyzeRiskAnalysis = window.GetAnalysisInSaveFormat();
    m_windowDefaults.analyzeRiskFilter = window.GetMOXFilterSettingsInSaveFormat();
}

CVRMDIWindow* CMOXDocWindow::MakeAnalyzeRiskWindow(QWidget* parent, CMOXDocWindow* mainWindow) {
    if (!mainWindow) return nullptr;
    auto* window = new CMOXAnalyzeRiskWindow(parent, mainWindow);
    const WindowDefaults& defaults = mainWindow->m_windowDefaults;
    window->SetColumnSettingsFromSaveFormat(defaults.analyzeRiskFileListColumns);
    window->SetAnalysisSettingsFromSaveFormat(defaults.analyzeRiskAnalysis);
    window->SetMOXFilterSettingsFromSaveFormat(defaults.analyzeRiskFilter);
    connect(window, &CVRMDIWindow::signalWasClosed, mainWindow,
            [mainWindow, window]() { mainWindow->KeepAnalyzeRiskSettings(*window); });
    if (CMOXSourceView* view = mainWindow->GetActiveSourceViewWindow()) {
        std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
        std::unique_ptr<CMOXFileListObj> repository(view->GetSelectedRepo());
        if (branch && !branch->m_name.IsEmpty() && repository)
            window->SetBranchRepository(branch->m_name, repository.get());
    }
    return window;
}

bool CMOXDocWindow::SaveOrPrintAnalyzeRiskList(bool save) {
    auto* window = qobject_cast<CMOXAnalyzeRiskWindow*>(GetActiveView());
    if (!window) return false;
    if (save)
        window->SaveFileList();
    else
        window->PrintFileList();
    return true;
}
