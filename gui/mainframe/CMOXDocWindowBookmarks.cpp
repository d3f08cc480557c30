// The main window's bookmarks: the list that mirrors the server's bookmarks
// (refilled after each login, emptied at logout), the Bookmarks menu built
// from it, the old local bookmarks of the connected server moved to the
// server once, and the Add Bookmark, Manage Bookmarks and bookmark entry
// commands.
#include <QAction>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/admin/login/CMOXAddBookmarkDlg.h"
#include "gui/admin/login/CMOXBookmarkInformation.h"
#include "gui/admin/login/CMOXManageBookmarksDlg.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/mainframe/CMOXGUIPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/panes/shelves/CMOXShelvesWindow.h"
#include "gui/review/CMOXCodeReviewListWindow.h"
#include "gui/review/CMOXCodeReviewWindow.h"
#include "records/CMOXAuditLogEvent.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXHyperlink.h"
#include "records/MOXCmdStatus.h"

namespace {

constexpr uint32_t kNoID = 0xFFFFFFFFu;
using Type = CMOXBookmarkInformation::eBookmarkType;

}  // namespace

void CMOXDocWindow::InitializeBookmarks() {
    m_bookmarks = std::make_unique<CMOXBookmarkInformationList>();
    RebuildBookmarksMenu();
}

void CMOXDocWindow::RebuildBookmarksMenu() {
    if (!m_bookmarks || !m_mainMenu || !m_mainMenu->m_pBookmarksMenu) return;
    m_bookmarks->RebuildBookmarkActions(this);
    m_bookmarks->BuildBookmarksMenu(m_mainMenu->m_pBookmarksMenu);
}

void CMOXDocWindow::EmptyBookmarks() {
    if (!m_bookmarks) return;
    m_bookmarks->Empty();
    RebuildBookmarksMenu();
}

void CMOXDocWindow::ReInitializeBookmarksAfterServerConnection() {
    if (!m_bookmarks || !Comms() || !IsLoggedIn()) return;
    const CZQString address = Comms()->GetServerAddress();
    CZQString port;
    port += static_cast<unsigned int>(Comms()->GetServerPort());
    CMOXBookmarkInformationList local;
    local.RetrieveFromRegistry();
    if (!local.IsEmpty()) {
        CMOXBookmarkList records;
        if (local.HasOldBookmarksForThisConnectionToBeUpgraded(address, port, records)) {
            // One request adds them all; the file keeps them until the
            // server took them.
            const uint8_t status = Comms()->SaveBookmarks(&records, 1);
            if (status != kCmdStatusOK) {
                MOXShowFailure(this, "Error saving bookmarks to server: ", Comms()->ResultOf(status));
            } else {
                local.MarkOldBookmarksAsUpgraded(address, port);
                local.WriteToRegistry();
            }
        }
    }
    CMOXBookmarkList* records = nullptr;
    if (Comms()->GetBookmarks(records) == kCmdStatusOK && records)
        m_bookmarks->InitFromBookmarkList(*records);
    delete records;
    RebuildBookmarksMenu();
}

void CMOXDocWindow::slotactionAddBookmark() {
    QMainWindow* active = GetActiveQMainWindow();
    CZQString branchName, path, fileName, name;
    uint32_t recordID = kNoID, fileID = kNoID;
    Type type = CMOXBookmarkInformation::kTypeNone;
    bool run = false;
    if (auto* view = qobject_cast<CMOXSourceView*>(active)) {
        SetRefreshIsAllowed(false);
        std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
        if (branch) {
            branchName = branch->m_name;
            path = branch->m_rootRepositoryPath.IsEmpty() ? branch->m_name : branch->m_rootRepositoryPath;
            CMOXFileListObj* first = nullptr;
            if (view->BranchPaneHasFocus()) {
                type = CMOXBookmarkInformation::kTypeBranch;
            } else if (view->RepoTreeHasFocus()) {
                type = CMOXBookmarkInformation::kTypeRepository;
                path = view->GetCurrentRepositoryProjectPath();
            } else if (view->GetNumberSelectedFiles(first) > 0 && first) {
                type = CMOXBookmarkInformation::kTypeFile;
                path = first->m_repositoryPath;
                fileName = first->m_name;
            } else {
                // Nothing chosen in the view: the branch's own root. Kept
                // as a branch bookmark, the only kind the server keeps of it
                // (a bookmark of no kind comes back from it without a link).
                type = CMOXBookmarkInformation::kTypeBranch;
            }
            run = !branchName.IsEmpty();
        }
        if (!run) SetRefreshIsAllowed(true);
    } else if (auto* reviews = qobject_cast<CMOXCodeReviewListWindow*>(active)) {
        reviews->PopulateSelectedData(branchName, recordID, fileID);
        name = reviews->GetSelectionName();
        type = fileID != kNoID ? CMOXBookmarkInformation::kTypeCodeReviewFile : CMOXBookmarkInformation::kTypeCodeReview;
        run = !branchName.IsEmpty() && recordID != kNoID;
    } else if (auto* review = qobject_cast<CMOXCodeReviewWindow*>(active)) {
        review->PopulateSelectedData(branchName, recordID, fileID);
        name = review->GetSelectionName();
        type = fileID != kNoID ? CMOXBookmarkInformation::kTypeCodeReviewFileDetail
                               : CMOXBookmarkInformation::kTypeCodeReviewDetail;
        run = !branchName.IsEmpty() && recordID != kNoID;
    } else if (auto* shelves = qobject_cast<CMOXShelvesWindow*>(active)) {
        shelves->PopulateSelectedData(branchName, recordID);
        name = shelves->GetSelectionName();
        type = CMOXBookmarkInformation::kTypeShelf;
        run = !branchName.IsEmpty() && recordID != kNoID;
    }
    if (!run) return;
    CMOXAddBookmarkDlg dialog(this, branchName, path, fileName, name, recordID, fileID, type, this);
    if (dialog.exec() == QDialog::Accepted && Comms())
        AddBookmarkToServer(dialog.GetBookmarkName(), dialog.GetBookmarkDescription(), dialog.GetBookmarkAddress(),
                            type);
    if (qobject_cast<CMOXSourceView*>(active)) SetRefreshIsAllowed(true);
}

bool CMOXDocWindow::AddBookmarkToServer(const CZQString& name, const CZQString& description, const CZQString& address,
                                        int type) {
    // A bookmark that would open nothing is no bookmark.
    if (!m_bookmarks || address.IsEmpty() || type == CMOXBookmarkInformation::kTypeNone) return false;
    auto bookmark = std::make_unique<CMOXBookmarkInformation>(name, description, address, static_cast<Type>(type));
    // Its place in the list is its display order on the server, so that the
    // next login lists it where it is now.
    bookmark->m_number = m_bookmarks->GetCount() + 1;
    std::unique_ptr<CMOXBookmark> record(bookmark->CreateMOXBookmark());
    if (!record) return false;
    const uint8_t status = Comms()->AddEditBookmark(*record);
    if (status != kCmdStatusOK) {
        MOXShowFailure(this, "Error saving bookmark to server: ", Comms()->ResultOf(status));
        return false;
    }
    m_bookmarks->Add(bookmark.release());
    RebuildBookmarksMenu();
    return true;
}

void CMOXDocWindow::slotactionManageBookmarks() {
    if (!m_bookmarks) return;
    CMOXBookmarkList before;
    m_bookmarks->BuildBookmarkList(before);
    bool modified = false;
    {
        CMOXManageBookmarksDlg dialog(this, m_bookmarks.get(), this);
        dialog.exec();
        modified = dialog.WasModified();
    }
    if (!modified) return;
    CMOXBookmarkList edited;
    m_bookmarks->BuildBookmarkList(edited);
    const uint8_t status = Comms()->SaveBookmarks(&edited, 0);
    if (status != kCmdStatusOK) {
        MOXShowFailure(this, "Error saving changes to bookmarks: ", Comms()->ResultOf(status));
        m_bookmarks->InitFromBookmarkList(before);
    }
    RebuildBookmarksMenu();
}

void CMOXDocWindow::slotactionHandleBookmarks() {
    auto* action = qobject_cast<CMOXAction*>(sender());
    CMOXBookmarkInformation* bookmark = m_bookmarks ? m_bookmarks->GetBookmarkInformation(action) : nullptr;
    if (!bookmark) return;
    const CZQString address = CZQStringFromQString(action->m_pMenuAction->statusTip());
    if (address.IsEmpty() || !CMOXHyperlink::IsHyperlink(address)) return;
    const bool branchBookmark =
        bookmark->m_type >= CMOXBookmarkInformation::kTypeMainline && bookmark->m_type <= CMOXBookmarkInformation::kTypeSnapshot;
    GotoHyperlinkAddress(address, false, false, false, branchBookmark);
}
