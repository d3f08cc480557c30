// The main window's review file windows: Review File and View Unaddressed
// Comments on each file selected in the active source view, and View Code
// Reviews for one selected file.
#include <QMdiArea>
#include <memory>
#include <vector>

#include "foundation/files/ZQPathHelpers.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/review/CMOXCodeReviewFileWindow.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

CMOXCodeReviewFileWindow* CMOXDocWindow::GetReviewFileWindow(const CZQString& mainline, uint32_t branchID,
                                                              const CMOXFileListObj& file, bool unaddressed) {
    for (QWidget* open : GetWindowList()) {
        auto* window = qobject_cast<CMOXCodeReviewFileWindow*>(open);
        if (window && !window->WasClosed() && window->IsForBranchFile(mainline, branchID, file, unaddressed))
            return window;
    }
    return nullptr;
}

bool CMOXDocWindow::OpenReviewFileWindow(uint32_t branchID, const CMOXFileListObj& file) {
    return OpenReviewFileWindow(branchID, file, false) != nullptr;
}

bool CMOXDocWindow::OpenViewUnaddressedCommentsWindow(uint32_t branchID, const CMOXFileListObj& file) {
    return OpenReviewFileWindow(branchID, file, true) != nullptr;
}

CVRMDIWindow* CMOXDocWindow::OpenReviewFileWindow(uint32_t branchID, const CMOXFileListObj& file, bool unaddressed) {
    CZQString mainline;
    GetRootFromRepoPath(file.m_repositoryPath, mainline);
    if (CMOXCodeReviewFileWindow* window = GetReviewFileWindow(mainline, branchID, file, unaddressed)) {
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

// The selected files of the active source view that a review can hold (no
// repositories, nothing marked as deleted), with the view's selected branch;
// nothing unless the view's file pane has the focus and a branch is selected.
struct ReviewableSelection {
    explicit ReviewableSelection(CMOXDocWindow& window) {
        CMOXSourceView* view = window.GetActiveSourceViewWindow();
        if (!view || !view->FileContainerHasFocus() || !view->GetController()) return;
        branch.reset(view->GetSelectedBranch());
        if (!branch) return;
        view->GetActiveSelections(files, false, nullptr, false);
        for (uint32_t i = 1; i <= files.GetCount(); ++i) {
            const CMOXFileListObj* file = files.FetchMOXFileListObjAt(i);
            if (file && !file->IsRepository() && !(file->m_flags & CMOXFileListObj::kFlagRemoved)) entries.push_back(file);
        }
    }
    ~ReviewableSelection() { files.EmptyListAndDeleteContents(); }

    std::unique_ptr<CMOXBranch> branch;
    CMOXFileList files;
    std::vector<const CMOXFileListObj*> entries;
};

// One review file window for each such file.
void OpenForSelectedFiles(CMOXDocWindow& window, bool unaddressed) {
    const ReviewableSelection selection(window);
    for (const CMOXFileListObj* file : selection.entries)
        window.OpenReviewFileWindow(selection.branch->GetDBRecordID(), *file, unaddressed);
}

// A review command: while logged in, it runs with the automatic refresh
// held; the key state is reset either way. The main window is not activated
// afterwards, so that the review windows it opened keep the focus.
template <class Body>
void RunReviewCommand(CMOXDocWindow& window, Body body) {
    if (window.IsLoggedIn()) {
        window.SetRefreshIsAllowed(false);
        body();
        window.SetRefreshIsAllowed(true);
    }
    if (moxApp) moxApp->ResetKeyState();
}

}  // namespace

void CMOXDocWindow::slotactionReviewFile() {
    RunReviewCommand(*this, [this] { OpenForSelectedFiles(*this, false); });
}

void CMOXDocWindow::slotactionViewUnaddressedComments() {
    RunReviewCommand(*this, [this] { OpenForSelectedFiles(*this, true); });
}

void CMOXDocWindow::slotactionViewCodeReviewsForFile() {
    RunReviewCommand(*this, [this] {
        const ReviewableSelection selection(*this);
        if (selection.entries.size() != 1) return;
        const CMOXFileListObj* file = selection.entries.front();
        CZQString mainline;
        GetRootFromRepoPath(file->m_repositoryPath, mainline);
        ViewMOXCodeReviews(true, false, mainline, selection.branch->m_name, file);
    });
}
