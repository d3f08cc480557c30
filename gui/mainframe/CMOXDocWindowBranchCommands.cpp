// The main window's repository and branch attribute commands: Cloak (or
// Uncloak) Repository, Freeze (or Unfreeze) Branch, the checkable branch
// attributes Frozen, Active, Cache On Demand and Hidden, and the indexing
// pair Off and On.
//
// Every command works on the active source view: the branch that changes is
// its current branch, the mainline comes from its topmost repository (Active
// and Hidden fall back on the selected branch). A checkable command has
// already toggled when its slot runs; a declined question or a refusal by
// the server puts its check mark back, and the refresh of the mainline that
// follows a sent change sets the marks from the branch as the server now
// describes it.
#include <QAction>
#include <QMessageBox>

#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/files/CZQRegistry.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/commands/CMOXActionManager.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCloakedRepoList.h"
#include "records/MOXCmdStatus.h"

namespace {

// Attribute bits of the set-attributes request.
constexpr uint32_t kAttributeInactive = 4;
constexpr uint32_t kAttributeHidden = 8;
constexpr uint32_t kAttributeCacheOnDemand = 16;
constexpr uint32_t kAttributeIndexing = 128;

const char kFreezeText[] = "Free&ze Branch";

const char kInactivateMainlineQuestion[] =
    "Inactivating the mainline branch will also inactivate all of its child branches, repositories, and files.\n"
    "Are you sure you want to continue?";
const char kInactivateBranchQuestion[] =
    "Users cannot access repositories or files in an inactive branch.\nAre you sure you want to inactivate the "
    "branch?";
const char kCacheModeQuestion[] =
    "Changing the caching mode may impact server performance.\nAre you sure you want to change the caching mode?";
const char kHideQuestion[] =
    "Hidden branches are not visible unless users choose to display them.\nAre you sure you want to hide the "
    "branch?";
const char kIndexOffQuestion[] =
    "Turning off indexing will affect performance and results when finding text in files. Turning on indexing "
    "later will require recalculating the index, which may be slow.\nAre you sure you want to turn off indexing?";
const char kFreezeQuestion[] = "Users cannot make changes to a frozen branch.\nAre you sure you want to freeze the branch?";

// A warning question with "Yes" and "No" (Alt+Y, Alt+N), "No" the default
// and the escape answer; true for "Yes".
bool AskYesNo(const char* text, const char* title, QWidget* parent) {
    return VRAskBox(CZQString(text), parent, QMessageBox::Warning, "&Yes", "&No", nullptr, CZQString(title), 1, 1) == 0;
}

// The first component of a repository path ("Demo/src" gives "Demo").
CZQString MainlineOfPath(const CZQString& path) {
    const int slash = path.Find(CZQString("/"));
    return slash < 0 ? path : path.Left(slash);
}

// The mainline of the view's selection: its topmost repository's, else
// (when allowed) the selected branch's. fromBranch tells which.
CZQString SelectionMainline(CMOXSourceView& view, bool branchAllowed, bool* fromBranch = nullptr) {
    if (fromBranch) *fromBranch = false;
    CMOXCommonBranchRepoFileViewController* controller = view.GetController();
    if (const CMOXFileListObj* topmost = controller ? controller->GetTopmostRepository() : nullptr) {
        const CZQString mainline = MainlineOfPath(topmost->m_repositoryPath);
        if (!mainline.IsEmpty()) return mainline;
    }
    if (!branchAllowed) return CZQString();
    std::unique_ptr<CMOXBranch> branch(view.GetSelectedBranch());
    if (!branch) return CZQString();
    if (fromBranch) *fromBranch = true;
    return branch->GetRecordID() == 0 ? branch->m_name : MainlineOfPath(branch->m_rootRepositoryPath);
}

}  // namespace

// ---- cloaking ----

void CMOXDocWindow::slotactionCloak() {
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
        settings.Init();
        // Another window or process may have changed the list meanwhile.
        const bool changedOnDisk = GetCloakedRepoList().RefreshCache(settings);
        bool changed = false;
        CMOXSourceView* view = GetActiveSourceViewWindow();
        CMOXRepoTreeModelItem* item = view ? view->GetSelectedRepoModelItem() : nullptr;
        const CMOXBranch* branch = item ? item->GetMyMOXBranch() : nullptr;
        const CMOXFileListObj* repository = item ? item->GetRepository() : nullptr;
        if (branch && repository) {
            // Cloaks are kept per mainline, the first component of the path,
            // as the repository trees look them up.
            const CZQString& path = repository->m_repositoryPath;
            const CZQString mainline = MainlineOfPath(path);
            bool exact = false;
            const bool cloakedNow = IsRepoCloaked(mainline, path, &exact);
            const CMOXRepoTreeModelItem* parent = item->GetParent();
            if (!item->IsCloaked()) {
                if (!cloakedNow) changed = AddCloakedRepo(mainline, path);
            } else if (!(parent && parent->IsCloaked())) {
                // Only the item's own cloaking is taken off; one it inherits
                // from a cloaked parent stays.
                if (cloakedNow && exact) changed = RemoveCloakedRepo(mainline, path);
            }
        }
        SetRefreshIsAllowed(true);
        CMOXBranchRepoFileModelManager& models = ClientCache()->Part<CMOXBranchRepoFileModelManager>();
        if (changedOnDisk) {
            models.RefreshAllBranches();
            if (CMOXBranchTreeModel* tree = models.GetBranchTreeModel()) tree->RefreshCloakingForAllBranches();
        } else if (changed) {
            if (view && view->GetController()) view->GetController()->RefreshCloakingForSelectedRepo();
            RefreshActivityLog();
        }
        if (view) m_actionManager->SourceViewGainedFocus(view);
        if (changed) GetCloakedRepoList().WriteToRegistry(settings);
    }
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}

// ---- freezing ----

bool CMOXDocWindow::FreezeOrUnfreezeBranch(bool freeze) {
    CMOXSourceView* view = GetActiveSourceViewWindow();
    if (!view) return false;
    const CZQString mainline = SelectionMainline(*view, false);
    if (mainline.IsEmpty()) return false;
    SetRefreshIsAllowed(false);
    if (freeze && !AskYesNo(kFreezeQuestion, "Freeze Branch", view)) {
        SetRefreshIsAllowed(true);
        return false;
    }
    const CZQString branch = view->GetCurrentBranchName();
    CMOXComms* comms = Comms();
    const uint8_t status = freeze ? comms->FreezeBranch(mainline, branch) : comms->UnfreezeBranch(mainline, branch);
    if (status == kCmdStatusFrozenBranchAction && freeze)
        VRMessageBox("Error freezing branch: Branch is already frozen", this, QMessageBox::Warning);
    else
        MOXShowStatusFailure(
            this, freeze ? "Error freezing branch: " : "Error unfreezing branch: ", comms->ResultOf(status));
    SetRefreshIsAllowed(true);
    std::unique_ptr<CMOXFileListObj> selected(view->GetSelectedRepo());
    if (selected) slotactionRefreshMainline(MainlineOfPath(selected->m_repositoryPath), false);
    return status == kCmdStatusOK;
}

bool CMOXDocWindow::ViewMOXFreezeBranch() { return FreezeOrUnfreezeBranch(true); }

bool CMOXDocWindow::ViewMOXUnfreezeBranch() { return FreezeOrUnfreezeBranch(false); }

void CMOXDocWindow::slotactionFreezeBranch() {
    if (IsLoggedIn()) {
        if (GetActions().actionFreezeBranch->text() == QString::fromUtf8(kFreezeText))
            ViewMOXFreezeBranch();
        else
            ViewMOXUnfreezeBranch();
    }
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}

void CMOXDocWindow::slotactionBranchAttribFrozen() {
    QAction* command = GetActions().actionBranchAttribFrozen;
    if (IsLoggedIn()) {
        const bool freeze = command->isChecked();
        if (!(freeze ? ViewMOXFreezeBranch() : ViewMOXUnfreezeBranch())) command->setChecked(!freeze);
    } else {
        command->setChecked(!command->isChecked());
    }
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}

// ---- attributes ----

uint8_t CMOXDocWindow::SendBranchAttribute(const CZQString& mainline, const CZQString& branch, uint32_t mask,
                                           uint32_t value, const char* errorPrefix, CMOXProgressTarget* progress,
                                           QPixmap* icon) {
    CMOXComms* comms = Comms();
    const uint8_t status = comms->SetBranchAttributes(mainline, branch, mask, value, false, CZQString(), progress);
    MOXShowStatusFailure(this, errorPrefix, comms->ResultOf(status), icon);
    return status;
}

void CMOXDocWindow::slotactionBranchAttribActive() {
    QAction* command = GetActions().actionBranchAttribActive;
    const bool activate = command->isChecked();
    CMOXSourceView* view = IsLoggedIn() ? GetActiveSourceViewWindow() : nullptr;
    bool fromBranch = false;
    const CZQString mainline = view ? SelectionMainline(*view, true, &fromBranch) : CZQString();
    if (mainline.IsEmpty()) {
        command->setChecked(!activate);
    } else {
        SetRefreshIsAllowed(false);
        const CZQString branch = view->GetCurrentBranchName();
        bool send = true;
        if (!activate && !fromBranch) {
            const bool mainlineItself = mainline.Compare(branch) == 0;
            send = AskYesNo(mainlineItself ? kInactivateMainlineQuestion : kInactivateBranchQuestion,
                            "Inactivate Branch", this);
        }
        uint8_t status = kCmdStatusOK;
        if (send) {
            std::unique_ptr<CMOXBranch> selected(view->GetSelectedBranch());
            // Activating a whole mainline reloads its cache on the server.
            std::unique_ptr<CVRProgressDlg> progress;
            if (activate && fromBranch && selected && selected->GetRecordID() == 0) {
                progress.reset(new CVRProgressDlg(this, CZQString("Activate Branch"), CZQString("Working..."), false,
                                                  nullptr, nullptr, true));
                progress->setRange(0, 10);
                progress->setValue(0);
                progress->setMinimumDuration(2000);
            }
            status = SendBranchAttribute(mainline, branch, kAttributeInactive, activate ? 0 : kAttributeInactive,
                                         "Error setting active attribute: ", progress.get(), nullptr);
            if (progress) {
                progress->setValue(10);
                progress->hide();
            }
        }
        if (!send || status != kCmdStatusOK) command->setChecked(!activate);
        SetRefreshIsAllowed(true);
        if (send) slotactionRefreshMainline(mainline, false);
    }
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}

void CMOXDocWindow::slotactionBranchAttribCOD() {
    QAction* command = GetActions().actionBranchAttribCOD;
    const bool onDemand = command->isChecked();
    CMOXSourceView* view = IsLoggedIn() ? GetActiveSourceViewWindow() : nullptr;
    const CZQString mainline = view ? SelectionMainline(*view, false) : CZQString();
    if (mainline.IsEmpty()) {
        command->setChecked(!onDemand);
    } else {
        SetRefreshIsAllowed(false);
        const bool send = AskYesNo(kCacheModeQuestion, "Change Cache Mode", this);
        uint8_t status = kCmdStatusOK;
        if (send)
            status = SendBranchAttribute(mainline, view->GetCurrentBranchName(), kAttributeCacheOnDemand,
                                         onDemand ? kAttributeCacheOnDemand : 0,
                                         "Error setting cache on demand attribute: ", nullptr, nullptr);
        if (!send || status != kCmdStatusOK) command->setChecked(!onDemand);
        SetRefreshIsAllowed(true);
        if (send) slotactionRefreshMainline(mainline, false);
    }
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}

void CMOXDocWindow::slotactionBranchAttribHidden() {
    QAction* command = GetActions().actionBranchAttribHidden;
    const bool hide = command->isChecked();
    CMOXSourceView* view = IsLoggedIn() ? GetActiveSourceViewWindow() : nullptr;
    const CZQString mainline = view ? SelectionMainline(*view, true) : CZQString();
    if (mainline.IsEmpty()) {
        command->setChecked(!hide);
    } else {
        SetRefreshIsAllowed(false);
        const bool send = !hide || AskYesNo(kHideQuestion, "Hide Branch", this);
        uint8_t status = kCmdStatusOK;
        if (send)
            status = SendBranchAttribute(mainline, view->GetCurrentBranchName(), kAttributeHidden,
                                         hide ? kAttributeHidden : 0, "Error setting hidden attribute: ", nullptr,
                                         nullptr);
        if (!send || status != kCmdStatusOK) command->setChecked(!hide);
        SetRefreshIsAllowed(true);
        if (send) slotactionRefreshMainline(mainline, false);
    }
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}

// ---- indexing ----

void CMOXDocWindow::SetBranchIndexing(bool on) {
    CMOXActions& actions = GetActions();
    QAction* chosen = on ? actions.actionBranchIndexOn : actions.actionBranchIndexOff;
    QAction* other = on ? actions.actionBranchIndexOff : actions.actionBranchIndexOn;
    // The pair shows one state: the one before this command, or the chosen one.
    const auto show = [&](bool chosenState) {
        chosen->setChecked(chosenState);
        other->setChecked(!chosenState);
    };
    // Choosing the state that was already on changes nothing.
    if (!chosen->isChecked()) {
        show(true);
        return;
    }
    CMOXSourceView* view = IsLoggedIn() ? GetActiveSourceViewWindow() : nullptr;
    const CZQString mainline = view ? SelectionMainline(*view, false) : CZQString();
    if (mainline.IsEmpty()) {
        show(false);
        return;
    }
    SetRefreshIsAllowed(false);
    if (!on && !AskYesNo(kIndexOffQuestion, "Turn branch indexing off.", this)) {
        show(false);
        SetRefreshIsAllowed(true);
        return;
    }
    const uint8_t status = SendBranchAttribute(
        mainline, view->GetCurrentBranchName(), kAttributeIndexing, on ? kAttributeIndexing : 0,
        on ? "Error turning branch indexing on." : "Error turning branch indexing off.", nullptr,
        g_ppixmapBranchIndexing);
    show(status == kCmdStatusOK);
    SetRefreshIsAllowed(true);
    // Off reads the mainline again whatever the answer. So does an On the
    // server took: the marks are set from the branch's record at the next
    // selection, and a record left saying "off" would put them back.
    if (!on || status == kCmdStatusOK) slotactionRefreshMainline(mainline, false);
}

void CMOXDocWindow::slotactionBranchIndexOff() {
    SetBranchIndexing(false);
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}

void CMOXDocWindow::slotactionBranchIndexOn() {
    SetBranchIndexing(true);
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}
