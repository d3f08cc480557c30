// The main window's Graphical History command: one new window per request
// for the one file selected in the active source view.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/graphhistory/CMOXGraphicalHistoryWindow.h"
#include "gui/mainframe/CMOXCommandEnd.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXFileListObj.h"

void CMOXDocWindow::slotactionGraphicalHistory() {
    // Scoped, so its destructor runs on each way out of the slot, the two early returns with a
    // message included.
    const CMOXCommandEnd end(*this);
    if (!IsLoggedIn()) return;
    CMOXSourceView* view = GetActiveSourceViewWindow();
    if (!view) {
        VRMessageBox(CZQString("Could not access active source view."), this, QMessageBox::Warning);
        return;
    }
    CMOXFileList selection;
    view->GetActiveFileSelections(selection, false, nullptr, false, nullptr);
    const CMOXFileListObj* first = selection.FetchMOXFileListObjAt(1);
    // Positions count from 1, so the sole entry is at 1. None selected, two selected or one
    // repository all end in the message.
    if (selection.GetCount() != 1 || !first || first->IsRepository()) {
        selection.EmptyListAndDeleteContents();
        VRMessageBox(CZQString("You must select one file before continuing."), this, QMessageBox::NoIcon);
        return;
    }
    // The copy must come before the list is emptied, because first points at an object that the
    // next line deletes. The copy itself is freed when this slot returns, so the pointer given to
    // the window is good only until then.
    std::unique_ptr<CMOXFileListObj> file(first->Clone());
    selection.EmptyListAndDeleteContents();
    QWidget* parent = m_dockedUIMode && m_mdiArea ? m_mdiArea->viewport() : nullptr;
    auto* window =
        new CMOXGraphicalHistoryWindow(parent, this, file.get(), view->GetCurrentBranchID(), view->GetMainlineBranchName());
    ShowNewWindow(window, false);
}
