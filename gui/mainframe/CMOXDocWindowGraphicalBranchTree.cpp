// The main window's Graphical Branch Tree command.
#include <QMdiArea>
#include <memory>

#include "gui/branchtree/CMOXGraphicalBranchTreeWindow.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXBranch.h"

void CMOXDocWindow::slotactionGraphicalBranchTree() {
    if (!IsLoggedIn()) return;
    CMOXSourceView* view = GetActiveSourceViewWindow();
    if (!view) return;
    // Without a selected branch the view's mainline is drawn, no branch
    // selected in it.
    const std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
    const CZQString mainline = branch ? branch->GetMainlineName() : view->GetMainlineBranchName();
    if (mainline.IsEmpty()) return;
    QWidget* parent = m_dockedUIMode && m_mdiArea ? m_mdiArea->viewport() : nullptr;
    auto* window =
        new CMOXGraphicalBranchTreeWindow(parent, this, branch ? branch->GetDBRecordID() : 0xFFFFFFFFu, mainline);
    ShowNewWindow(window, false);
}
