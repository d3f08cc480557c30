// The main window's review file windows: Review File and View Unaddressed
// Comments on the one selected file.
#include <QMdiArea>
#include <memory>

#include "foundation/files/ZQPathHelpers.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/review/CMOXCodeReviewFileWindow.h"
#include "records/CMOXFileListObj.h"

CVRMDIWindow* CMOXDocWindow::OpenReviewFileWindow(uint32_t branchID, const CMOXFileListObj& file, bool unaddressed) {
    CZQString mainline;
    GetRootFromRepoPath(file.m_repositoryPath, mainline);
    for (QWidget* open : GetWindowList()) {
        auto* window = qobject_cast<CMOXCodeReviewFileWindow*>(open);
        if (!window || window->WasClosed() || !window->IsForBranchFile(mainline, branchID, file, unaddressed)) continue;
        BringWindowForward(window);
        return window;
    }
    QWidget* parent = m_dockedUIMode && m_mdiArea ? m_mdiArea->viewport() : nullptr;
    auto* window = new CMOXCodeReviewFileWindow(parent, this);
    if (!window->SetBranchFileToWindow(this, branchID, file, unaddressed)) {
        // Gone at once, sub-window and all.
        QWidget* frame = window->GetGeometryWidget();
        window->close();
        delete frame;
        return nullptr;
    }
    ShowNewWindow(window, false);
    return window;
}

void CMOXDocWindow::slotactionReviewFile() {
    std::unique_ptr<CMOXFileListObj> file(Get1SelectedFile(true));
    if (file) OpenReviewFileWindow(GetCurrentChosenBranchID(), *file, false);
}

void CMOXDocWindow::slotactionViewUnaddressedComments() {
    std::unique_ptr<CMOXFileListObj> file(Get1SelectedFile(true));
    if (file) OpenReviewFileWindow(GetCurrentChosenBranchID(), *file, true);
}
