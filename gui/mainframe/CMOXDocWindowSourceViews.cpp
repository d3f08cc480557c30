// The main window's source views: opening one, the active one and the
// selection queries every command asks of it, links handed to it, and the
// local files dropped on it.
#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <memory>
#include <optional>

#include "comms/CMOXComms.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/commands/CMOXActionManager.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/commands/CMOXQToolbarManager.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "gui/review/CMOXCodeReviewListWindow.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXHyperlink.h"
#include "records/CMOXMainlineOptions.h"

namespace {

// Creates source views from the saved defaults, routes links to the window that can show them, and
// answers what is selected in the active view. A new view is built, given its default branch and
// repository, and only then shown and announced to the action manager. A link is parsed into a
// typed record whose class decides the route: shelves, code reviews or a source view, the last
// optionally followed by a version's history. The selection queries start from
// GetActiveSourceViewWindow and give a neutral answer when there is no source view. Several of
// them return objects the caller must delete.
constexpr uint32_t kNoID = 0xFFFFFFFF;
constexpr int16_t kBaselineBranchType = 1;
// The built-in code review list filter "All reviews".
constexpr uint32_t kAllReviewsFilterID = 6;

}  // namespace

// Splits at the last slash that has something other than slashes after it, so "a/b/c" gives
// mainline "a/b" and branch "c". Trailing slashes only limit the search and stay in the result:
// for "Main/Dev/" end is 8, the slash found is at 4, and the branch is "Dev/". Without such a
// slash the whole value becomes the branch and the mainline is empty.
void CMOXDocWindow::SplitDefaultBranch(const CZQString& value, CZQString& mainline, CZQString& branch) {
    const QString text = ToQString(value);
    int end = text.size();
    while (end > 0 && (text[end - 1] == QLatin1Char('/') || text[end - 1] == QLatin1Char('\\'))) --end;
    const int slash = text.lastIndexOf(QLatin1Char('/'), end - 1);
    // The test of end is needed for text made only of slashes: the search would then start at -1,
    // which Qt takes as the last character, and find a slash after all.
    if (end == 0 || slash < 0) {
        mainline = CZQString();
        branch = value;
        return;
    }
    mainline = CZQStringFromQString(text.left(slash));
    branch = CZQStringFromQString(text.mid(slash + 1));
}

// Returns null when there is no MDI area or the connection fails. Pass alreadyConnected when the
// caller holds a connection; this method then neither opens nor releases one.
CMOXSourceView* CMOXDocWindow::ViewMOXSource(bool savedPlacement, bool alreadyConnected) {
    if (!m_mdiArea) return nullptr;
    CMOXSourceView* view = nullptr;
    std::optional<CMOXConnectionScope> connection;
    // Left empty when the caller is connected, so an empty scope means go ahead, and the release
    // further down touches only a connection opened here.
    if (!alreadyConnected) connection.emplace(*Comms(), [this] { return Connect(true, false); });
    if (!connection || connection->IsConnected()) {
        const SourceViewDefaults& d = m_sourceViewDefaults;
        // Docked views live inside the MDI area's viewport; otherwise the view has no parent and
        // is a window of its own.
        QWidget* parent = m_dockedUIMode ? m_mdiArea->viewport() : nullptr;
        view = new CMOXSourceView(parent, this, d.branchTreeWidth, d.branchTreeSortAscending, d.repoTreeWidth,
                                  d.repoTreeSortAscending, d.fileListPaneHeight);
        // Docked, the main window carries the toolbar.
        if (m_dockedUIMode && m_toolbarManager) m_toolbarManager->HideToolbarsInQMainWindow(view);
        if (!d.displayBranchTree) view->HideBranchTree();
        if (d.displayFileDetailsPane)
            view->ShowFileDetailPane();
        else
            view->HideFileDetailPane();
        view->HideSnapshotBranches(GetUserOptions().GetHideSnapshotBranches());
        view->ShowHiddenBranches(GetUserOptions().GetShowHiddenBranches());
        if (view->m_pFileListView) view->m_pFileListView->RestoreColumnState(d.columnSettings);
        // A height of zero or less means none was saved, and the view keeps its own layout.
        if (d.fileListPaneHeight > 0) view->ResizeFileListViewHeight(d.fileListPaneHeight);
        m_actionManager->RegisterSourceView(view);
        // Items dropped on the view move or share through this window.
        connect(view, &CMOXSourceView::signalMoveDroppedItems, this, &CMOXDocWindow::ViewMOXMoveFileOrRepo);
        connect(view, &CMOXSourceView::signalShareDroppedItems, this, &CMOXDocWindow::ViewMOXCreateShare);
        // Its repository tree takes the focus as it shows.
        view->SetFirstFocus(view->m_pRepoTreeView);
        // The branch is selected before the repository, which is looked up within it. An empty
        // default for either one uses the overload without a name, leaving the choice to the view.
        if (!d.defaultBranch.IsEmpty()) {
            CZQString mainline, branch;
            SplitDefaultBranch(d.defaultBranch, mainline, branch);
            view->SetDefaultBranchSelection(mainline, branch);
            if (!d.defaultRepo.IsEmpty())
                view->SetDefaultRepositorySelection(d.defaultRepo, true);
            else
                view->SetDefaultRepositorySelection();
        } else {
            view->SetDefaultBranchSelection();
        }
        if (d.showThumbnails) {
            std::shared_ptr<CMOXMainlineOptions> options =
                ClientCache()->GetMainlineOptions(view->GetMainlineBranchName(), true, this, nullptr);
            // Options that could not be read do not block thumbnails; only options that were read
            // and have them disabled do.
            if (!options || options->GetEnableThumbnails()) view->SetThumbnailsView(true);
        }
        ShowNewWindow(view, savedPlacement);
        view->ResizeTopBarControls();
        view->ResizeAllHeaders();
        view->update();
        // Told explicitly, after the view is shown and its default selection is made, so the
        // action manager works with a finished view.
        m_actionManager->SourceViewGainedFocus(view);
        SetStatusLoginText(Comms()->GetUserName());
        if (connection) connection->Release();
        RebuildBookmarksMenu();
    }
    if (m_dockedUIMode) {
        QMdiSubWindow* active = m_mdiArea->activeSubWindow();
        // Qt ignores a request to activate the subwindow that is already active, so activation is
        // cleared first to make the second call take effect. This also runs when connecting failed
        // and no view was made.
        m_mdiArea->setActiveSubWindow(nullptr);
        if (active) m_mdiArea->setActiveSubWindow(active);
    }
    return view;
}

void CMOXDocWindow::slotactionViewBranchTree() {
    if (CMOXSourceView* view = GetActiveSourceViewWindow()) {
        if (view->IsBranchTreeShown())
            view->HideBranchTree();
        else
            view->ShowBranchTree();
        // The check mark is read back from the view after the switch, so it shows the actual state
        // rather than the one asked for.
        if (GetActions().actionViewBranchTree) GetActions().actionViewBranchTree->setChecked(view->IsBranchTreeShown());
    }
}

void CMOXDocWindow::slotactionViewDetailsPane() {
    if (CMOXSourceView* view = GetActiveSourceViewWindow()) {
        if (view->IsFileDetailPaneShown())
            view->HideFileDetailPane();
        else
            view->ShowFileDetailPane();
        if (GetActions().actionViewDetailsPane)
            GetActions().actionViewDetailsPane->setChecked(view->IsFileDetailPaneShown());
    }
    activateWindow();
}

void CMOXDocWindow::slotactionViewSourceDetails() {
    if (CMOXSourceView* view = GetActiveSourceViewWindow()) view->SetThumbnailsView(false);
}

void CMOXDocWindow::slotactionViewSourceThumbs() {
    if (CMOXSourceView* view = GetActiveSourceViewWindow()) view->SetThumbnailsView(true);
}

// Keeps the two actions opposite to each other, so exactly one is checked when both exist; either
// may be absent.
void CMOXDocWindow::SetThumbnailActions(bool thumbnails) {
    CMOXActions& actions = GetActions();
    if (actions.actionViewSourceThumbs) actions.actionViewSourceThumbs->setChecked(thumbnails);
    if (actions.actionViewSourceDetails) actions.actionViewSourceDetails->setChecked(!thumbnails);
}

// Gives null both when nothing is active and when the active window is of another class, so
// callers need only one test.
CMOXSourceView* CMOXDocWindow::GetActiveSourceViewWindow() {
    return qobject_cast<CMOXSourceView*>(GetActiveSourceView());
}

void CMOXDocWindow::slotactionViewSourceTree(bool) { ViewMOXSource(false, false); }

namespace {

// A link's version: the history of the one file the link selected, with that
// version's event chosen; the source view's repository read again when the
// history changed anything.
void ShowLinkedVersionHistory(CMOXDocWindow& window, CMOXSourceView& view, const CZQString& version) {
    window.SetRefreshIsAllowed(false);
    CMOXFileList selection;
    // Anything but exactly one selected file ends here quietly, since the history is shown for a
    // single item.
    if (view.GetActiveFileSelections(selection, false, nullptr, false, nullptr) && selection.GetCount() == 1) {
        std::unique_ptr<CMOXFileListObj> repository(view.GetCurrentRepositoryFromFileView());
        if (!repository) {
            VRMessageBox(CZQString("Unable to find the repository for the selected files."), &window,
                         QMessageBox::NoIcon);
        } else {
            bool changed = false;
            {
                // The wait cursor covers building and loading the dialog and is restored before
                // exec, so the user does not work in the dialog under a wait cursor.
                QApplication::setOverrideCursor(Qt::WaitCursor);
                std::unique_ptr<CMOXBranch> branch(view.GetSelectedBranch());
                // Without a branch the baseline type 1 stands in, which makes snapshot false.
                const bool snapshot = (branch ? branch->m_type : kBaselineBranchType) == 2;
                CMOXHistoryDlg dialog(&window, &window, true, false, false, false);
                dialog.SetItemToHistory(window.GetCurrentChosenBranch(), snapshot, repository.get(),
                                        selection.FetchMOXFileListObjAt(1));
                dialog.PreSelectForChangelistEvent(CZQString(), version);
                QApplication::restoreOverrideCursor();
                dialog.exec();
                changed = dialog.WereChangesMade();
            }
            if (changed) {
                // The dialog's block has closed by now, so the dialog is gone before this
                // connection is opened, and it is opened only when there is something to read
                // again.
                CMOXConnectionScope connection(window, true);
                if (connection.IsConnected()) view.RefreshSelectedRepository();
            }
        }
    }
    // Must stay after the dialog's block: the dialog was given a pointer to an item of this list.
    selection.EmptyListAndDeleteContents();
    window.SetRefreshIsAllowed(true);
}

}  // namespace

void CMOXDocWindow::slotOpenHyperlinkTarget(const QString& link, bool newSourceView, bool reopenGoToLocation,
                                            bool branchOnly) {
    const CZQString text = CZQStringFromQString(link);
    CMOXHyperlinkData_Base* parsed = nullptr;
    if (!CMOXHyperlink::Parse(text, parsed)) return;
    // Parse hands back a raw pointer; owning it here frees the record on every return below. The
    // typed pointers from the casts only borrow it and must not outlive it.
    std::unique_ptr<CMOXHyperlinkData_Base> record(parsed);
    if (auto* shelf = dynamic_cast<CMOXHyperlinkData_Shelf*>(record.get())) {
        if (record->m_kind == CMOXHyperlinkData_Base::kShelf) OpenShelfLink(shelf->m_branch, shelf->m_recordID);
        return;
    }
    if (auto* review = dynamic_cast<CMOXHyperlinkData_CodeReview*>(record.get())) {
        if (review->m_detail) {
            // A detail link without a file id opens the review as a whole; with one, it opens the
            // review at that file.
            if (review->m_branchFileID == kNoID)
                OpenCodeReview(review->m_branch, review->m_recordID, true);
            else
                OpenCodeReviewFile(review->m_branch, review->m_recordID, review->m_branchFileID, true);
            return;
        }
        // The list opens on every review, so that the one linked is there.
        m_windowDefaults.codeReviewFilterID = kAllReviewsFilterID;
        auto* list = qobject_cast<CMOXCodeReviewListWindow*>(
            ViewMOXCodeReviews(true, false, review->m_branch, CZQString(), nullptr));
        // Null means the list could not be opened, and there is nothing to select in. Otherwise
        // the window is brought forward before the selection is made.
        if (!list) return;
        BringWindowForward(list);
        list->SelectFromHyperlink(review->m_branch, review->m_recordID, review->m_branchFileID);
        return;
    }
    auto* target = dynamic_cast<CMOXHyperlinkData_SourceView*>(record.get());
    if (!target || record->m_kind != CMOXHyperlinkData_Base::kSourceView) return;
    CMOXSourceView* view = nullptr;
    if (!newSourceView) {
        // Reuses a view where it can: the active one first, then any open one, and a new one only
        // when neither exists or the link asked for it.
        view = GetActiveSourceViewWindow();
        if (!view) view = qobject_cast<CMOXSourceView*>(GetAnySourceView());
    }
    if (!view) view = ViewMOXSource(false, false);
    // A link to the server alone shows it in a source view, as it starts.
    if (!view || target->m_branch.IsEmpty()) return;
    BringWindowForward(view);
    // A version needs the selection made before the history opens, so its
    // branch's tree is fetched at once rather than when it arrives.
    const bool hasVersion = !target->m_version.IsEmpty();
    const unsigned found = view->GotoHyperlinkAddress(text, reopenGoToLocation, branchOnly, hasVersion);
    // True when the link names no item below a repository: either only the branch is wanted or the
    // path holds no slash.
    const bool noItem = branchOnly || target->m_path.Find("/") < 0;
    // History opens for a result of 2 or more except 4, and for 1 only when noItem is set. With
    // the path "src/a.c" a result of 1 opens nothing and 3 opens the history; with the path "src"
    // a result of 1 is enough to go on, and the single-file check in ShowLinkedVersionHistory then
    // decides.
    if (hasVersion && ((found >= 2 && found != 4) || (found == 1 && noItem)))
        ShowLinkedVersionHistory(*this, *view, target->m_version);
}

// The files dropped on a source view: the add-files flow offers them once.
void CMOXDocWindow::slotDoDragAndDropAddFiles() {
    if (!m_filesToBeAdded.isEmpty()) ViewMOXAddFiles();
    m_filesToBeAdded.clear();
    activateWindow();
}

// ---- selection queries of the active source view ----

CMOXBranch* CMOXDocWindow::ActiveSourceViewBranch() {
    // The branch is the caller's to delete; the queries below that use it hold it in a unique_ptr.
    CMOXSourceView* view = GetActiveSourceViewWindow();
    return view ? view->GetSelectedBranch() : nullptr;
}

// Tells whether the keyboard is in either tree rather than the file list. The file queries answer
// none while it is, so a command aimed at a tree does not act on files still selected in the list.
bool CMOXDocWindow::ActiveTreeHasFocus() {
    CMOXSourceView* view = GetActiveSourceViewWindow();
    return view && (view->BranchPaneHasFocus() || view->RepoTreeHasFocus());
}

// Counts only while the repository tree has the focus; the branch pane does not count.
// GetNumberSelectedFiles is zero in that case, so the two never both report a selection for the
// same focus.
int CMOXDocWindow::GetNumberSelectedRepos() {
    CMOXSourceView* view = GetActiveSourceViewWindow();
    if (!view || !view->GetController() || !view->RepoTreeHasFocus()) return 0;
    return view->GetController()->GetSelectedRepoItemCount();
}

int CMOXDocWindow::GetNumberSelectedFiles() {
    CMOXSourceView* view = GetActiveSourceViewWindow();
    if (!view || ActiveTreeHasFocus()) return 0;
    return view->GetNumberSelectedFiles();
}

// Null means no source view, whereas an empty list means a view with nothing selected. The list is
// new on each call and the caller must delete it.
CMOXFileList* CMOXDocWindow::GetAllSelected() {
    CMOXSourceView* view = GetActiveSourceViewWindow();
    if (!view) return nullptr;
    auto* list = new CMOXFileList;
    view->GetActiveSelections(*list, true, nullptr, false);
    return list;
}

CZQString CMOXDocWindow::GetCurrentChosenBranch() {
    CMOXSourceView* view = GetActiveSourceViewWindow();
    return view ? view->GetCurrentBranchName() : CZQString();
}

// The returned object belongs to the caller, as with the branch from ActiveSourceViewBranch.
CMOXFileListObj* CMOXDocWindow::GetCurrentChosenRepo() {
    CMOXSourceView* view = GetActiveSourceViewWindow();
    return view ? view->GetSelectedRepo() : nullptr;
}

// Gives kNoID when no branch is selected, so callers must test for it before using the id.
uint32_t CMOXDocWindow::GetCurrentChosenBranchID() {
    std::unique_ptr<CMOXBranch> branch(ActiveSourceViewBranch());
    return branch ? branch->GetRecordID() : kNoID;
}

// Without a branch this reports the baseline type, so the result alone does not prove that a
// branch is selected.
int16_t CMOXDocWindow::GetCurrentChosenBranchType() {
    std::unique_ptr<CMOXBranch> branch(ActiveSourceViewBranch());
    return branch ? branch->m_type : kBaselineBranchType;
}

// Unlike GetCurrentChosenRepo, this only lends the controller's object: do not delete it.
const CMOXFileListObj* CMOXDocWindow::GetTopmostRepository() {
    CMOXSourceView* view = GetActiveSourceViewWindow();
    return view && view->GetController() ? view->GetController()->GetTopmostRepository() : nullptr;
}

// With three files selected, onlyIfSingle gives null, while without it the first of the three is
// returned. The caller owns the result.
CMOXFileListObj* CMOXDocWindow::Get1SelectedFile(bool onlyIfSingle) {
    CMOXSourceView* view = GetActiveSourceViewWindow();
    if (!view || ActiveTreeHasFocus()) return nullptr;
    const int count = view->GetNumberSelectedFiles();
    if (count == 0 || (count > 1 && onlyIfSingle)) return nullptr;
    CMOXFileList list;
    view->GetActiveSelections(list, false, nullptr, false);
    CMOXFileListObj* first = list.GetCount() ? list.FetchMOXFileListObjAt(1) : nullptr;
    // A selection can start with a repository entry, which is not a file and so gives null.
    if (!first || first->IsRepository()) return nullptr;
    // Positions in the list start at 1. The entry is taken out before the local list goes away, so
    // the returned object is no longer tied to it.
    list.RemoveItemsAt(1, 1);
    return first;
}

// The document's own settings win; when they are empty, the saved defaults that also set up new
// source views are used.
CZQString CMOXDocWindow::GetFileBrowserColumnSettings() const {
    const CZQString own = CMOXClientDoc::GetFileBrowserColumnSettings();
    return own.IsEmpty() ? m_sourceViewDefaults.columnSettings : own;
}
