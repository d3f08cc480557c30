// The main window's Find In Files command: the one find-in-files window,
// created or raised, pointed at the active source view's branch and
// repository.
#include <memory>

#include "gui/admin/findinfiles/CMOXFindInFilesWindow.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

void CMOXDocWindow::slotactionViewFindInFiles() {
    // The source view's selection first: the window becomes the active view.
    // Without an active source view the window keeps the location it has.
    CMOXSourceView* view = GetActiveSourceViewWindow();
    std::unique_ptr<CMOXBranch> branch;
    std::unique_ptr<CMOXFileListObj> repository;
    if (view) {
        branch.reset(view->GetSelectedBranch());
        repository.reset(view->GetSelectedRepo());
    }
    auto* window = qobject_cast<CMOXFindInFilesWindow*>(
        OpenWindowOfKind(kMOXDialogType_FindInFilesWindow, false, false, false, true));
    if (window && view) window->SetSearchLocation(branch.get(), repository.get());
}
