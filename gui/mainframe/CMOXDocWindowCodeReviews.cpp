// The main window's code review list windows.
#include <QMdiArea>
#include <memory>

#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/review/CMOXCodeReviewListPane.h"
#include "gui/review/CMOXCodeReviewListWindow.h"
#include "records/CMOXFileListObj.h"

CMOXCodeReviewListWindow* CMOXDocWindow::GetCodeReviewListWindow(const CZQString& mainline, const CZQString& branch,
                                                                  const CMOXFileListObj* file) {
    for (QWidget* open : GetWindowList()) {
        auto* window = qobject_cast<CMOXCodeReviewListWindow*>(open);
        if (window && !window->WasClosed() && window->IsViewCodeReviewsForFile(mainline, branch, file)) return window;
    }
    return nullptr;
}

CVRMDIWindow* CMOXDocWindow::ViewMOXCodeReviews(bool refresh, bool savedPlacement, const CZQString& mainline,
                                                const CZQString& branch, const CMOXFileListObj* file) {
    if (CMOXCodeReviewListWindow* window = GetCodeReviewListWindow(mainline, branch, file)) {
        BringWindowForward(window);
        if (refresh) window->RefreshView();
        return window;
    }
    // One file's list needs its mainline, branch and file; a list of all
    // code reviews opens on the mainline a new window takes.
    const bool forFile = file && !mainline.IsEmpty() && !branch.IsEmpty();
    QWidget* parent = m_dockedUIMode && m_mdiArea ? m_mdiArea->viewport() : nullptr;
    CMOXCodeReviewListWindow* window = forFile ? new CMOXCodeReviewListWindow(parent, this, mainline, branch, *file)
                                               : NewCodeReviewListWindow(NewWindowMainline(savedPlacement));
    // One file's list takes the columns the last list of all reviews was
    // left with, as a new list of all reviews does; the layout its own kind
    // saved still wins when it is first shown.
    if (forFile && !m_windowDefaults.codeReviewListColumns.IsEmpty())
        window->SetColumnSettingsFromSaveFormat(m_windowDefaults.codeReviewListColumns);
    if (forFile && window->IsCodeReviewListEmpty()) {
        VRMessageBox(CZQString("The selected file does not exist in any code reviews."), parent,
                     QMessageBox::Warning, g_ppixmapCodeReview);
        // Gone at once, sub-window and all, rather than at the next turn of
        // the event loop.
        QWidget* frame = window->GetGeometryWidget();
        window->close();
        delete frame;
        RebuildBookmarksMenu();
        return nullptr;
    }
    ShowNewWindow(window, savedPlacement);
    // Reopened where the saved layout had it, the list is read afresh.
    if (savedPlacement) window->RefreshView();
    RebuildBookmarksMenu();
    return window;
}

CMOXCodeReviewListWindow* CMOXDocWindow::NewCodeReviewListWindow(const CZQString& mainline) {
    QWidget* parent = m_dockedUIMode && m_mdiArea ? m_mdiArea->viewport() : nullptr;
    auto* window = new CMOXCodeReviewListWindow(parent, this, mainline, m_windowDefaults.codeReviewFilterID);
    if (!m_windowDefaults.codeReviewListColumns.IsEmpty())
        window->SetColumnSettingsFromSaveFormat(m_windowDefaults.codeReviewListColumns);
    return window;
}

// An open window is only brought forward: it keeps its list as the user
// left it.
void CMOXDocWindow::slotactionViewCodeReviews() {
    if (!IsLoggedIn()) return;
    SetRefreshIsAllowed(false);
    ViewMOXCodeReviews(false, false, CZQString(), CZQString(), nullptr);
    SetRefreshIsAllowed(true);
    if (m_dockedUIMode) activateWindow();
}

