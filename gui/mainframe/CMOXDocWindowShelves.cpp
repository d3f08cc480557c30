// The main window's shelf commands: Shelve Files over the active source
// view's selection, the shelves window (opened, remembered, reached from
// shelf links).
#include <memory>

#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXShelveFilesDlg.h"
#include "gui/panes/shelves/CMOXShelvesWindow.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

// Shelves the active view's selection and brings up the shelves window, either after shelving, by
// command or from a link. The routes that show the window go through ViewMOXShelves and check that
// what comes back really is a shelves window before steering it to a mainline and shelf. The
// mainline last linked to is kept in m_shelvesMainline, which MakeShelvesWindow consults when it
// builds a new window.
void CMOXDocWindow::slotactionShelveFile() {
    if (!IsLoggedIn()) return;
    SetRefreshIsAllowed(false);
    bool viewShelf = false;
    CZQString mainline, shelfName;
    if (CMOXSourceView* view = GetActiveSourceViewWindow()) {
        mainline = view->GetMainlineBranchName();
        std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
        std::unique_ptr<CMOXFileListObj> repository(view->RepoTreeHasFocus() ? view->GetSelectedRepo() : nullptr);
        CMOXFileList files;
        // A repository selected in the focused tree takes precedence: the file list is then left
        // empty and the first dialog form is used. With neither a repository nor files, no dialog
        // is made.
        if (!repository) view->GetActiveSelections(files, true, nullptr, true);
        std::unique_ptr<CMOXShelveFilesDlg> dialog;
        if (repository)
            dialog = std::make_unique<CMOXShelveFilesDlg>(this, this, mainline, branch.get(), repository.get(), true,
                                                          nullptr);
        else if (files.GetCount() > 0)
            dialog = std::make_unique<CMOXShelveFilesDlg>(this, this, mainline, branch.get(), false, &files, true,
                                                          nullptr);
        // A shelf can have changed although the dialog was not accepted, so m_bShelfChanged leads
        // to the same refresh.
        if (dialog && (dialog->exec() == QDialog::Accepted || dialog->m_bShelfChanged)) {
            viewShelf = dialog->ViewShelfOptionChecked(shelfName);
            RefreshRepositoryInView(view);
            if (auto* shelves = qobject_cast<CMOXShelvesWindow*>(GetShelvesWindow())) shelves->RefreshView();
        }
        files.EmptyListAndDeleteContents();
    }
    SetRefreshIsAllowed(true);
    if (moxApp) moxApp->ResetKeyState();
    // Returns early once the shelves window is up, because activating the main window would take
    // the front from it. If it could not be opened, the main window is activated as usual.
    if (viewShelf && OpenShelvesWindowAt(mainline, shelfName)) return;
    activateWindow();
}

void CMOXDocWindow::slotactionViewShelves() {
    if (!IsLoggedIn()) return;
    SetRefreshIsAllowed(false);
    ViewMOXShelves(false, false);
    SetRefreshIsAllowed(true);
    if (m_dockedUIMode) activateWindow();
}

CVRMDIWindow* CMOXDocWindow::MakeShelvesWindow(QWidget* parent, CMOXDocWindow* mainWindow) {
    if (!mainWindow) return nullptr;
    const WindowDefaults& defaults = mainWindow->m_windowDefaults;
    const CZQString mainline =
        mainWindow->NewWindowMainline(mainWindow->m_shelvesAtSavedPlacement, mainWindow->m_shelvesMainline);
    auto* window =
        new CMOXShelvesWindow(parent, mainWindow, mainline, static_cast<int>(defaults.shelfFilterOption));
    connect(window, &CMOXShelvesWindow::signalRefreshNeeded, mainWindow, &CMOXDocWindow::slotactionSoftRefresh);
    // With no saved columns the window keeps the columns it was built with.
    if (!defaults.shelfColumns.IsEmpty()) window->SetColumnSettingsFromSaveFormat(defaults.shelfColumns);
    return window;
}

bool CMOXDocWindow::OpenShelvesWindowAt(const CZQString& mainline, const CZQString& shelf) {
    auto* window = qobject_cast<CMOXShelvesWindow*>(ViewMOXShelves(false, false));
    if (!window) return false;
    window->RefreshView(mainline, shelf);
    return true;
}

void CMOXDocWindow::OpenShelfLink(const CZQString& mainline, uint32_t shelfId) {
    // An id of 0xFFFFFFFF is turned away before the remembered mainline is touched, so such a link
    // changes nothing.
    if (!IsLoggedIn() || shelfId == 0xFFFFFFFFu) return;
    // Set before the window is asked for, since MakeShelvesWindow reads it when choosing the
    // mainline of a new window.
    m_shelvesMainline = mainline;
    // An open window reads its list again: the shelf may be newer than it.
    auto* window = qobject_cast<CMOXShelvesWindow*>(ViewMOXShelves(true, false));
    if (window) window->SelectFromHyperlink(mainline, shelfId);
}
