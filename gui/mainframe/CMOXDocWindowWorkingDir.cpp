// The main window's Set Working Directory command: the dialog for the
// repository selected in the active source view, handed this computer's
// mapping of it in the view's branch and whether its parent lets children
// inherit (the parent's own mapping's recursive flag; allowed without one).
// An accepted dialog refreshes the activity log and the mainline.
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXSetWorkingDirectoryDlg.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOXCmdStatus.h"

namespace {

// The flag of a repository entry whose working directory is inherited.
constexpr uint32_t kFlagInheritedWorkingDir = 0x8;

CZQString WorkDirOf(const CMOXFileListObj* repository) { return MOXRepositoryWorkingDir(repository); }

// The first mapping of this computer in the branch for exactly that path.
const CMOXWorkingDirListObj* FindMapping(CMOXWorkingDirList& mappings, const CZQString& computer, uint32_t branchId,
                                         const CZQString& path) {
    for (uint32_t i = 1; i <= mappings.GetCount(); ++i) {
        const CMOXWorkingDirListObj* mapping = mappings.FetchMOXWorkingDirListObjAt(i);
        if (mapping && mapping->m_machineName.Compare(computer, true) == 0 && mapping->m_branchId == branchId &&
            mapping->m_repositoryPath.Compare(path) == 0)
            return mapping;
    }
    return nullptr;
}

}  // namespace

void CMOXDocWindow::slotactionSetWorkingDir() {
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        CMOXSourceView* view = GetActiveSourceViewWindow();
        CZQString mainline;
        const bool accepted = view && OpenSetWorkingDirectory(*view, mainline);
        SetRefreshIsAllowed(true);
        if (accepted) {
            RefreshActivityLog();
            slotactionRefreshMainline(mainline, false);
        }
    }
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}

bool CMOXDocWindow::OpenSetWorkingDirectory(CMOXSourceView& view, CZQString& mainline) {
    std::unique_ptr<CMOXFileListObj> repository(view.GetSelectedRepo());
    if (!repository) return false;
    const CMOXFileListObj* parent = view.GetParentOfCurrentRepository();
    CMOXWorkingDirList* rawMappings = nullptr;
    CMOXBranchList* rawBranches = nullptr;
    const uint8_t status = ClientCache()->GetWorkingDirectories(rawMappings, rawBranches);
    std::unique_ptr<CMOXWorkingDirList> mappings(rawMappings);
    std::unique_ptr<CMOXBranchList> branches(rawBranches);
    if (status != kCmdStatusOK || !branches) return false;
    // No list: the user has no mapping yet.
    if (!mappings) mappings = std::make_unique<CMOXWorkingDirList>();
    const CZQString computer = Comms()->GetClientDescription();
    const uint32_t branchId = GetCurrentChosenBranchID();
    bool inheritAllowed = true;
    if (parent && !(parent->m_flags & kFlagInheritedWorkingDir))
        if (const CMOXWorkingDirListObj* own = FindMapping(*mappings, computer, branchId, parent->m_repositoryPath))
            inheritAllowed = own->m_recursive != 0;
    const CMOXWorkingDirListObj* found = FindMapping(*mappings, computer, branchId, repository->m_repositoryPath);
    std::unique_ptr<CMOXWorkingDirListObj> mapping(found ? found->Clone() : nullptr);
    CMOXSetWorkingDirectoryDlg dialog(this, GetCurrentChosenBranch(), repository->m_repositoryPath,
                                      WorkDirOf(repository.get()),
                                      (repository->m_flags & kFlagInheritedWorkingDir) != 0, inheritAllowed,
                                      WorkDirOf(parent), mapping.get(), this, true);
    if (dialog.exec() != QDialog::Accepted) return false;
    GetMainlineBranchFromFullRepoPath(repository->m_repositoryPath, mainline);
    return true;
}
