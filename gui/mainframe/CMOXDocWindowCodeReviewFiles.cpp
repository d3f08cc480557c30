// The main window's review file windows: Review File and View Unaddressed
// Comments on each file selected in the active source view.
#include <QMdiArea>
#include <memory>

#include "foundation/files/ZQPathHelpers.h"
#include "gui/browse/CMOXSourceView.h"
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

namespace {

// One review file window for each selected file of the active source view,
// passing over repositories and items marked as deleted.
void OpenForSelectedFiles(CMOXDocWindow& window, bool unaddressed) {
    CMOXSourceView* view = window.GetActiveSourceViewWindow();
    if (!view || !view->GetController()) return;
    const uint32_t branchID = window.GetCurrentChosenBranchID();
    CMOXFileList files;
    view->GetActiveSelections(files, false, nullptr, false);
    for (uint32_t i = 1; i <= files.GetCount(); ++i) {
        const CMOXFileListObj* file = files.FetchMOXFileListObjAt(i);
        if (!file || file->IsRepository() || (file->m_flags & CMOXFileListObj::kFlagRemoved)) continue;
        window.OpenReviewFileWindow(branchID, *file, unaddressed);
    }
    files.EmptyListAndDeleteContents();
}

}  // namespace

void CMOXDocWindow::slotactionReviewFile() { OpenForSelectedFiles(*this, false); }

void CMOXDocWindow::slotactionViewUnaddressedComments() { OpenForSelectedFiles(*this, true); }
