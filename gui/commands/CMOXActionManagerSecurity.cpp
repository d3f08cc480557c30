// The action manager's commands that follow only the user's rights and login.
#include <QAction>

#include "comms/CMOXComms.h"
#include "gui/commands/CMOXActionManager.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "records/CMOXOptions.h"

namespace {

// Security command ids.
enum : uint32_t {
    kServerOptions = 1,
    kIntegrationSettings = 3,
    kCreateMainline = 5,
    kRemoveMainline = 7,
    kAnalyzeDatabase = 11,
    kRepairDatabase = 12,
    kRetrieveUser = 13,
    kViewUser = 14,
    kEditUser = 15,
    kDeleteUser = 16,
    kOwnIntegrationSettings = 20,
    kAddSecurityGroup = 21,
    kViewSecurityGroup = 22,
    kEditSecurityGroup = 23,
    kDeleteSecurityGroup = 24,
    kCreateBaseline = 34,
    kCreateWorkspace = 35,
    kCreateSnapshot = 36,
    kShadowFolders = 44,
    kFreeze = 45,
    kDestroyBranch = 48,
    kTriggers = 50,
    kOwnEmailNotifications = 51,
    kMailQueue = 52,
    kDestroyOthersWorkspaces = 54,
    kChangeBranchType = 55,
    kBranchAttributes = 60,
    kCustomFields = 67,
    kLockDatabase = 69,
    kWorkflow = 70,
    kPrivateFilters = 76,
    kPublicFilters = 77,
    kOthersPrivateFilters = 78,
    kProxySettings = 79,
    kExportRepository = 95,
};

}  // namespace

// Switches between two states of the same commands: with a main window and security the user's
// rights decide, otherwise nearly all of them go off. The login text in the status bar follows,
// and is empty without a login or without a connection object.
void CMOXActionManager::InitializeForSecurity() {
    if (m_pMainWindow && HasSecurity()) {
        SetSecurityCommands();
        CMOXComms* comms = m_pMainWindow->Comms();
        m_pMainWindow->SetStatusLoginText(comms ? comms->GetUserName() : CZQString());
        return;
    }
    // Reached when either test fails, so the main window may still be null and is checked again
    // before the status text is set.
    DisableSecurityCommands();
    if (m_pMainWindow) m_pMainWindow->SetStatusLoginText(CZQString());
    slotSourceViewLostFocus();
}

// Needs m_pMainWindow, which is used below without a check; InitializeForSecurity tests it first.
// Each command is set on every call, to false as well as to true, so a second login with fewer
// rights leaves nothing enabled from the first.
void CMOXActionManager::SetSecurityCommands() {
    CMOXActions& a = *m_pActions;
    // These ask for no right: the login itself is enough.
    Enable({&CMOXActions::actionDisconnect, &CMOXActions::actionManageBookmarks, &CMOXActions::actionViewSourceTree,
            &CMOXActions::actionViewExistingSourceTree},
           true);
    // One of the four user rights is enough: a user who may only edit still gets the command.
    Enable(a.actionUsers, CanUserDo(kViewUser) || CanUserDo(kRetrieveUser) || CanUserDo(kEditUser) ||
                              CanUserDo(kDeleteUser));
    Enable(a.actionSecurityGroups, CanUserDo(kViewSecurityGroup) || CanUserDo(kAddSecurityGroup) ||
                                       CanUserDo(kEditSecurityGroup) || CanUserDo(kDeleteSecurityGroup));
    Enable({&CMOXActions::actionViewShelves, &CMOXActions::actionViewCodeReviews}, true);
    Enable(a.actionExportRepoToMainline, CanUserDo(kExportRepository));
    // Neither a password sent for the server to check nor single sign-on.
    CMOXComms* comms = m_pMainWindow->Comms();
    // Without a connection object the command is off. With one, both conditions have to hold.
    Enable(a.actionChangePassword, comms && !comms->GetLoggedOnWithoutSRP() && comms->GetMayChangePassword());
    Enable(a.actionMyEmailNotif, CanUserDo(kOwnEmailNotifications));
    Enable(a.actionFilters, CanUserDo(kPrivateFilters) || CanUserDo(kPublicFilters) ||
                                CanUserDo(kOthersPrivateFilters));
    Enable(a.actionLockDatabase, CanUserDo(kLockDatabase));
    Enable(a.actionShadowFolders, CanUserDo(kShadowFolders));
    Enable(a.actionTriggers, CanUserDo(kTriggers));
    // Creating a mainline and adding an existing one hang on the same right, so they are switched
    // together.
    Enable(a.actionCreateBaseRepo, CanUserDo(kCreateMainline));
    Enable(a.actionAddExistingBaseRepo, CanUserDo(kCreateMainline));
    Enable(a.actionDestroyMainline, CanUserDo(kRemoveMainline));
    Enable(a.actionEditCustomFields, CanUserDo(kCustomFields));
    Enable(a.actionWorkflow, CanUserDo(kWorkflow));
    // The server options right also governs the server log, the default user options and the
    // support file.
    Enable(a.actionViewServerLog, CanUserDo(kServerOptions));
    Enable(a.actionMailQueue, CanUserDo(kMailQueue));
    Enable(a.actionServerOptions, CanUserDo(kServerOptions));
    Enable(a.actionProxyMaintenance, CanUserDo(kProxySettings));
    Enable(a.actionRDBMSMaintenance, CanUserDo(kAnalyzeDatabase) || CanUserDo(kRepairDatabase));
    Enable(a.actionZQUserSettings, CanUserDo(kOwnIntegrationSettings));
    Enable(a.actionExternalIssueUserSettings, CanUserDo(kOwnIntegrationSettings));
    Enable(a.actionZQDBSettings, CanUserDo(kIntegrationSettings));
    Enable(a.actionDefaultUserOptions, CanUserDo(kServerOptions));
    Enable(a.actionViewPendingChangelists, true);
    Enable(a.actionGenerateSupportFile, CanUserDo(kServerOptions));
    Enable({&CMOXActions::actionUserOptions, &CMOXActions::actionEditWorkingDirectories,
            &CMOXActions::actionCloakedRepositories},
           true);
    // Any one of eight rights enables the command; the right to freeze alone is enough, for
    // example.
    Enable(a.actionBranchMaintenance, CanUserDo(kDestroyBranch) || CanUserDo(kDestroyOthersWorkspaces) ||
                                          CanUserDo(kChangeBranchType) || CanUserDo(kCreateBaseline) ||
                                          CanUserDo(kCreateSnapshot) || CanUserDo(kCreateWorkspace) ||
                                          CanUserDo(kFreeze) || CanUserDo(kBranchAttributes));
    // Both the cache and the options it returns may be null. Either way the server's integration
    // setting counts as off, and the external plugin alone decides.
    CMOXClientCacheManager* cache = m_pMainWindow->ClientCache();
    const auto options = cache ? cache->GetServerOptions(nullptr) : nullptr;
    // No user right is asked here: the command depends on whether an issue integration is present.
    Enable(a.actionAnalyzeRisk, (options && options->GetEnableVUDurIntegration()) ||
                                    m_pMainWindow->IsExternalIssuePluginActive());
}

// Covers each command that SetSecurityCommands sets. One added there and not here could keep the
// state of the last login after a logout.
void CMOXActionManager::DisableSecurityCommands() {
    Enable({&CMOXActions::actionDisconnect, &CMOXActions::actionManageBookmarks, &CMOXActions::actionViewSourceTree,
            &CMOXActions::actionViewExistingSourceTree, &CMOXActions::actionUsers, &CMOXActions::actionSecurityGroups,
            &CMOXActions::actionViewShelves, &CMOXActions::actionViewCodeReviews, &CMOXActions::actionAnalyzeRisk,
            &CMOXActions::actionExportRepoToMainline, &CMOXActions::actionChangePassword,
            &CMOXActions::actionMyEmailNotif, &CMOXActions::actionFilters, &CMOXActions::actionLockDatabase,
            &CMOXActions::actionShadowFolders, &CMOXActions::actionTriggers, &CMOXActions::actionCreateBaseRepo,
            &CMOXActions::actionAddExistingBaseRepo, &CMOXActions::actionDestroyMainline,
            &CMOXActions::actionEditCustomFields, &CMOXActions::actionWorkflow, &CMOXActions::actionViewServerLog,
            &CMOXActions::actionMailQueue, &CMOXActions::actionServerOptions, &CMOXActions::actionProxyMaintenance,
            &CMOXActions::actionRDBMSMaintenance, &CMOXActions::actionZQUserSettings,
            &CMOXActions::actionZQDBSettings, &CMOXActions::actionExternalIssueUserSettings},
           false);
    // User options stay available without a login, the one command here that is switched on. The
    // default user options, which need a right on the server, go off with the rest.
    Enable(m_pActions->actionUserOptions, true);
    Enable({&CMOXActions::actionDefaultUserOptions, &CMOXActions::actionEditWorkingDirectories,
            &CMOXActions::actionCloakedRepositories, &CMOXActions::actionBranchMaintenance,
            &CMOXActions::actionViewPendingChangelists, &CMOXActions::actionGenerateSupportFile},
           false);
}
