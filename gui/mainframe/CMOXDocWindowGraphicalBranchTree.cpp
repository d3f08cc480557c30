// The main window's Graphical Branch Tree command.
#include <QMdiArea>
#include <memory>

#include "gui/branchtree/CMOXGraphicalBranchTreeWindow.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXBranch.h"

void CMOXDocWindow::slotactionGraphicalBranchTree() {
    if (!IsLoggedIn()) return;
    const std::unique_ptr<CMOXBranch> branch(ActiveSourceViewBranch());
    if (!branch) return;
    const CZQString mainline = branch->GetMainlineName();
    if (mainline.IsEmpty()) return;
    QWidget* parent = m_dockedUIMode && m_mdiArea ? m_mdiArea->viewport() : nullptr;
    auto* window = new CMOXGraphicalBranchTreeWindow(parent, this, branch->GetDBRecordID(), mainline);
    ShowNewWindow(window, false);
}
