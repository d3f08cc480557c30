// The main window's code review windows: one per review, found again before
// a new one opens; a review file opened in its review's window.
#include <QMdiArea>

#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/review/CMOXCodeReviewListPane.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "gui/review/CMOXCodeReviewFileWindow.h"
#include "gui/review/CMOXCodeReviewListModel.h"
#include "gui/review/CMOXCodeReviewWindow.h"
#include "records/CMOXCodeReview.h"

namespace {

// Marks a missing file ID as well as a missing review ID.
constexpr uint32_t kNoReviewID = 0xFFFFFFFFu;

// What the review windows ask of the main window.
void SetReviewWindowHooks() {
    CMOXCodeReviewWindow::Hooks& hooks = CMOXCodeReviewWindow::GetHooks();
    // The hooks are shared by the review windows, so the first call installs them and later calls
    // leave them alone. The lambda captures nothing and takes its main window from doc, so it can
    // serve more than one.
    if (hooks.goToLink) return;
    hooks.goToLink = [](CMOXClientDoc* doc, const CZQString& link) {
        if (auto* window = dynamic_cast<CMOXDocWindow*>(doc)) window->GotoHyperlinkAddress(link, false, true, true, false);
    };
}

}  // namespace

CVRMDIWindow* CMOXDocWindow::FindOpenReviewFileWindow(const CZQString& mainline, uint32_t reviewID,
                                                      uint32_t reviewFileID) {
    for (QWidget* open : GetWindowList()) {
        auto* window = qobject_cast<CMOXCodeReviewFileWindow*>(open);
        // A closed window can still be in the list, so it is passed over and not brought back.
        if (window && !window->WasClosed() && window->IsForReviewFile(mainline, reviewID, reviewFileID))
            return window;
    }
    return nullptr;
}

CMOXCodeReviewWindow* CMOXDocWindow::GetCodeReviewWindow(const CZQString& mainline, uint32_t reviewID) {
    for (QWidget* open : GetWindowList()) {
        auto* window = qobject_cast<CMOXCodeReviewWindow*>(open);
        // The ID alone is not enough: review 7 of one mainline and review 7 of another get
        // separate windows.
        if (window && !window->WasClosed() && window->GetCodeReviewID() == reviewID &&
            window->GetMainlineName() == mainline)
            return window;
    }
    return nullptr;
}

CMOXCodeReviewWindow* CMOXDocWindow::OpenCodeReviewWindow(const CZQString& mainline, uint32_t reviewID, bool verify) {
    // Done before the window is made, so that its links have a handler from the start.
    SetReviewWindowHooks();
    if (CMOXCodeReviewWindow* window = GetCodeReviewWindow(mainline, reviewID)) {
        BringWindowForward(window);
        if (verify) window->VerifyCodeReview();
        return window;
    }
    // In docked mode the window becomes a child of the MDI area's viewport; otherwise it has no
    // parent.
    QWidget* parent = m_dockedUIMode && m_mdiArea ? m_mdiArea->viewport() : nullptr;
    auto* window = new CMOXCodeReviewWindow(parent, this, mainline, reviewID);
    ShowNewWindow(window, false);
    // Only a new window gets this signal and the bookmarks rebuild; one found open is just brought
    // forward and, if asked, verified.
    emit window->signalGainedFocus();
    if (verify) window->VerifyCodeReview();
    RebuildBookmarksMenu();
    return window;
}

bool CMOXDocWindow::OpenCodeReview(const CZQString& mainline, uint32_t reviewID, bool verify) {
    return OpenCodeReviewWindow(mainline, reviewID, verify) != nullptr;
}

bool CMOXDocWindow::OpenCodeReviewFile(const CZQString& mainline, uint32_t reviewID, uint32_t fileID,
                                       bool byBranchFileID) {
    if (reviewID == kNoReviewID || fileID == kNoReviewID || mainline.IsEmpty()) return false;
    // Verification is requested before the model is searched for the file below.
    CMOXCodeReviewWindow* window = OpenCodeReviewWindow(mainline, reviewID, true);
    CMOXClientCacheManager* cache = ClientCache();
    if (!window) return false;
    // byBranchFileID tells the model how to read fileID. A missing cache ends like a file that was
    // not found, in the warning.
    const CMOXCodeReviewFile* file =
        cache ? cache->Part<CMOXCodeReviewListController>().GetModel().FindCodeReviewFileInModel(
                    mainline, reviewID, fileID, byBranchFileID)
              : nullptr;
    if (file) {
        window->OpenCodeReviewFileInTab(file, true);
    } else {
        VRMessageBox(MOXCodeReviewNotFoundText(mainline, reviewID, fileID, byBranchFileID), window,
                     QMessageBox::Warning);
    }
    // True means the review's window is open, even if the file was not found and the warning was
    // shown.
    return true;
}
