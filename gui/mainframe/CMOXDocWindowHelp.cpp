// The main window's Help menu (help at the active window's topic, the
// maker's support mail and web pages, About, News and Information), the
// Generate Support File command, the report windows of labelled files and
// code reviews, and the clean-up at logout.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

#include "comms/CMOXComms.h"
#include "foundation/files/CZQFile.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/mainframe/CMOXDockWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/panes/reports/CMOXPreview.h"
#include "gui/review/CMOXCodeReviewListPane.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

// The maker's addresses the Help menu opens.
const char* const CMOXDocWindow::kHomePageAddress = "https://www.vorlane.com";
const char* const CMOXDocWindow::kDownloadPageAddress = "https://www.vorlane.com/tavrinmox/download";
const char* const CMOXDocWindow::kIntegrationsPageAddress = "https://www.vorlane.com/tavrinmox/integrations";
const char* const CMOXDocWindow::kKnowledgeBaseAddress = "https://kb.vorlane.com";

namespace {

// The match is anchored at the first character: "<HTML>" passes for "<html>", but a blank or line
// break in front of it makes the test fail.
bool StartsWithNoCase(const QString& text, const char* prefix) {
    return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

}  // namespace

// ---- support file ----

bool CMOXDocWindow::GetSupportInfoFile(QWidget* parent, CZQString& path) {
    // Shows the failure message itself, so a caller only has to act on the result. The path goes
    // to the comms layer by reference, and success is kCmdStatusOK alone.
    const uint8_t status = Comms()->GetSupportInfoFile(path);
    if (status == kCmdStatusOK) return true;
    MOXShowFailure(parent, CZQString("Error retrieving support information file: "), Comms()->ResultOf(status));
    return false;
}

void CMOXDocWindow::slotactionGenerateSupportFile() {
    if (IsLoggedIn()) {
        // Asked again after a failed transfer, until it succeeds or the user
        // cancels.
        for (;;) {
            // An empty name means the user cancelled, which ends the loop without a message. After
            // a failed transfer the dialog comes up again, so another folder or name can be tried.
            const QString chosen =
                GetBrowsePathMgr().getSaveFileName(CMOXBrowsePathMgr::kSaveSupportFile, this,
                                                   QStringLiteral("Save Support Information File As"), QString(),
                                                   QStringLiteral("Zip files (*.zip)"), nullptr,
                                                   QFileDialog::Options(), QStringLiteral("supportinfo.zip"));
            if (chosen.isEmpty()) break;
            CZQString path = CZQStringFromQString(chosen);
            if (GetSupportInfoFile(this, path)) break;
        }
    }
    // Reached on every path: not logged in, cancelled or saved.
    EndCommand();
}

// ---- help ----

void CMOXDocWindow::slotactionTavrinMOXHelp() {
    // An active view takes precedence, even if it leaves the alias empty. The information window
    // is looked at only when there is no active view, and then counts only if it has the focus
    // with the changelists page in front. An alias still empty at the end opens the help contents.
    CZQString alias;
    if (CVRMDIWindow* view = GetActiveView()) {
        view->GetF1HelpAlias(alias);
    } else if (m_informationWindow && m_informationWindow->isActiveWindow() && m_informationTabs &&
               m_changelistsPane && m_changelistsPage && m_informationTabs->currentWidget() == m_changelistsPage) {
        // The pane's window title doubles as its help alias, so changing that title also changes
        // the topic that is looked up.
        alias = CZQStringFromQString(m_changelistsPane->windowTitle());
    }
    if (!alias.IsEmpty())
        OnF1HelpByAlias(alias, this);
    else
        OnF1HelpShowContents(this);
}

// Ends the command for the five menu slots below, which therefore must not call EndCommand
// themselves.
void CMOXDocWindow::OpenMakerAddress(const char* address, bool mail) {
    if (mail)
        OpenEmailClientToAddress(CZQString(address), this);
    else
        OpenBrowserToAddress(CZQString(address), this);
    EndCommand();
}

void CMOXDocWindow::slotactionEmailTechSupport() { OpenMakerAddress(kSupportMailAddress, true); }
void CMOXDocWindow::slotactionWWWCorvaneSoftware() { OpenMakerAddress(kHomePageAddress, false); }
void CMOXDocWindow::slotactionWWWUpdates() { OpenMakerAddress(kDownloadPageAddress, false); }
void CMOXDocWindow::slotactionWWWResourceCenter() { OpenMakerAddress(kIntegrationsPageAddress, false); }
void CMOXDocWindow::slotactionWWWKnowledgebase() { OpenMakerAddress(kKnowledgeBaseAddress, false); }

void CMOXDocWindow::slotactionHelpAbout() {
    // Refreshing stays off until the About box call has returned; the two calls must remain
    // paired, or refreshing would stay off.
    SetRefreshIsAllowed(false);
    ShowMOXAboutBox(this);
    SetRefreshIsAllowed(true);
    EndCommand();
}

// Logged in or not: a fetch that fails says so.
void CMOXDocWindow::slotactionDisplayNewsAndInfo() {
    ShowNewsAndInfoDlg(false);
    EndCommand();
}

void CMOXDocWindow::slotactionDisplayWhatsNew() {
    CZQString folder;
    // Without an application object the folder stays empty and is handed on that way.
    if (QCoreApplication::instance()) CMOXApplication::GetApplicationDirectory(folder);
    ShowMOXWhatsNewDlg(folder);
    EndCommand();
}

// ---- report windows ----

void CMOXDocWindow::ShowReportWindow(const char* title, CZQFile* report, bool html, bool wordWrap) {
    const bool docked = m_dockedUIMode && m_mdiArea;
    bool maximized = false;
    if (docked) {
        // Decided before the window joins the area.
        QMdiSubWindow* active = m_mdiArea->activeSubWindow();
        // The new window follows the active one: maximized beside a maximized window, normal
        // beside a normal one. In an empty area it starts maximized. Outside docked mode this is
        // skipped and the flag stays false.
        maximized = (active && active->isMaximized()) || GetWindowList(QMdiArea::StackingOrder).isEmpty();
    }
    auto* window = new CMOXPreviewView(docked ? m_mdiArea->viewport() : nullptr, this, title, report, html,
                                       wordWrap, true, true, kMOXFileTypeUTF8Text);
    // Set before show(), so that the window first appears in its final state.
    if (maximized) window->SetShowState(CVRMDIWindow::kShowMaximized, QRect());
    window->show();
}

// This report is always displayed as plain text with word wrap; unlike the code review report, its
// content is not examined for HTML. A null report opens nothing.
void CMOXDocWindow::DisplayLabeledFilesReport(CZQFile* report) {
    if (!report) return;
    ShowReportWindow("Preview Labeled Files Report", report, false, true);
}

void CMOXDocWindow::DisplayCodeReviewReport(CZQFile* report) {
    if (!report) return;
    QString content;
    {
        // The inner block closes the file before the report is passed on for display. If it can't
        // be opened, the content stays empty, so the report is still passed on, as plain text.
        QFile file(ToQString(report->GetFileName()));
        if (file.open(QIODevice::ReadOnly)) content = QString::fromUtf8(file.readAll());
    }
    const bool html = StartsWithNoCase(content, "<html>") || StartsWithNoCase(content, "<!DOCTYPE html>");
    ShowReportFile(report, html, "Preview Code Review Report");
}

void CMOXDocWindow::RegisterAsCodeReviewReportDisplay() {
    // The handler captures nothing and finds its window through the document it is given, so it is
    // not tied to the life of one window. False means the document is not a main window. True
    // means the call was passed on, even for a null report, which displays nothing.
    MOXOpeners::Install<CMOXCodeReviewReportDisplay>([](CMOXClientDoc* doc, CZQFile* report) {
        auto* window = dynamic_cast<CMOXDocWindow*>(doc);
        if (!window) return false;
        window->DisplayCodeReviewReport(report);
        return true;
    });
}

// ---- logout ----

void CMOXDocWindow::ClearMemberVariablesOnLogout() {
    CMOXClientDoc::ClearMemberVariablesOnLogout();
    // Dropped with the session, so that a later login doesn't start with the report run of the
    // previous one.
    m_lastReportRun.reset();
}

void CMOXDocWindow::slotExternalProcessComplete() { KillExternalProcess(); }
