// Services of the command base: working directories, cloaks and local file
// state, and the server lookups that are fetched once per run and cached.
#include <cstring>
#include <string>
#include <memory>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLICommand.h"
#include "client/CMOXBranch.h"
#include "client/CMOXClientHiddenFile.h"
#include "client/CMOXCustomFieldDefinition.h"
#include "client/CMOXFieldDisplayNameList.h"
#include "client/CMOXMainlineOptions.h"
#include "client/CMOXOptions.h"
#include "client/CMOXState.h"
#include "client/CMOXZQDatabaseConfiguration.h"
#include "client/CRepositoryObj.h"
#include "client/MOXCloakedRepoList.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQRegistry.h"
#include "foundation/files/ZQFileSystem.h"
#include "client/CMOXExpandedZQCoreItemRecord.h"
#include "foundation/containers/LArray.h"
#include "protocol/CMOXRequestFetchZQCoreItemDataForAttach.h"
#include "protocol/CMOXRequestFetchZQDatabaseConfigurationList.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "protocol/CMOXRequestGetCustomFieldDefinitions.h"
#include "protocol/CMOXRequestGetRepositoryTree.h"
#include "protocol/CMOXRequestGetUserSummaryList.h"
#include "protocol/CMOXRequestProperty.h"
#include "protocol/CMOXRequestServerOptions.h"
#include "protocol/CMOXRequestSetWorkDirectory.h"
#include "protocol/CZQRequest.h"

const char* const kCLINoStateName = "<No State>";

namespace {

// A property request for a repository: its parent path and its last
// component, or the path itself and "/" for a mainline root. No file list.
void SetPropertyTarget(CMOXRequestProperty& ask, const CZQString& branch, const CZQString& repository) {
    std::string path(repository.GetSafeStringPtr(), repository.GetLength());
    for (char& c : path)
        if (c == '\\') c = '/';
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) {
        ask.m_location = CZQString::fromUTF8(slash == 0 ? path.c_str() + 1 : path.c_str());
        ask.m_itemName = "/";
    } else {
        ask.m_location = CZQString::fromUTF8(path.substr(0, slash).c_str());
        ask.m_itemName = CZQString::fromUTF8(path.substr(slash + 1).c_str());
    }
    ask.m_branch = branch;
    ask.m_includeFiles = 0;
}

}  // namespace

bool CMOXCLICommand::Exchange(CZQRequest& request, CZQRequestResponse** reply, bool report, CZQString* errorText,
                              uint8_t* status) {
    CZQString error;
    uint8_t st = 0;
    *reply = nullptr;
    const bool ok = theCLIapp.SendRequestAndReceiveResponse(&request, reply, error, &st);
    if (errorText) *errorText = error;
    if (status) *status = st;
    if (!ok) {
        m_lastCommandStatus = st;
        if (report) m_message.Append(error);
        delete *reply;
        *reply = nullptr;
    }
    return ok;
}

// ------------------------------------------------------------ working directories

bool CMOXCLICommand::GetWorkDirFromServer(const CZQString& branch, const CZQString& repository, CZQString& workDir,
                                          CZQString& errorText, uint8_t& status) {
    workDir.Empty(0);
    errorText.Empty(0);
    status = 0;
    CMOXRequestProperty ask;
    SetPropertyTarget(ask, branch, repository);
    CZQRequestResponse* raw = nullptr;
    if (!theCLIapp.SendRequestAndReceiveResponse(&ask, &raw, errorText, &status)) {
        delete raw;
        return false;
    }
    std::unique_ptr<CZQRequestResponse> reply(raw);
    if (auto* resp = dynamic_cast<CMOXRequestPropertyResp*>(raw)) workDir = resp->m_workingDirectory;
    return true;
}

bool CMOXCLICommand::GetBranchRepoPathFromIDFromServer(const CZQString& mainlineId, uint32_t branchRepoId,
                                                       CZQString& branch, CZQString& repository) {
    if (branchRepoId == 0xFFFFFFFFu || mainlineId.IsEmpty()) return false;
    branch.Empty(0);
    repository.Empty(0);
    CMOXRequestGetPathFromID ask;
    ask.m_mainlineId = mainlineId;
    ask.m_branchRepoId = branchRepoId;
    CZQRequestResponse* raw = nullptr;
    if (!Exchange(ask, &raw, true)) return false;
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* resp = dynamic_cast<CMOXRequestGetPathFromIDResp*>(raw);
    if (!resp) return false;
    branch = resp->m_branch;
    repository = resp->m_repository;
    return !branch.IsEmpty() && !repository.IsEmpty();
}

bool CMOXCLICommand::IsCurrentDirWorkingDirFor(const CZQString& branchIn, const CZQString& repositoryIn) {
    CZQString current;
    if (!zq_getcwd(current)) return false;
    CMOXClientHiddenFile metadata(current);
    CZQString branch = branchIn, repository = repositoryIn, mainlineId;
    uint32_t branchRepoId = 0xFFFFFFFFu;
    if (branch.IsEmpty() || repository.IsEmpty()) {
        CZQString storedBranch, storedRepository;
        metadata.GetMOXBranchAndRepositoryAndIDs(storedBranch, storedRepository, mainlineId, branchRepoId);
        if (branch.IsEmpty()) branch = storedBranch;
        if (repository.IsEmpty()) repository = storedRepository;
    }
    CZQString workDir, errorText;
    uint8_t status = 0;
    bool answered = GetWorkDirFromServer(branch, repository, workDir, errorText, status);
    if ((status == 1 || status == 6 || status == 45) && !mainlineId.IsEmpty() && branchRepoId != 0xFFFFFFFFu) {
        // The lookup of the current paths only helps; when it fails, the
        // first exchange's failure is what the user reads.
        const CZQString before(m_message);
        CZQString newBranch, newRepository;
        const bool found = GetBranchRepoPathFromIDFromServer(mainlineId, branchRepoId, newBranch, newRepository);
        if (!found) m_message = before;
        if (found && (newBranch.Compare(branch, true) != 0 || newRepository.Compare(repository, true) != 0)) {
            branch = newBranch;
            repository = newRepository;
            metadata.UpdateHiddenFilePathsIDsIfNeeded(branch, repository, mainlineId, branchRepoId);
            answered = GetWorkDirFromServer(branch, repository, workDir, errorText, status);
        }
    }
    if (!answered) {
        m_lastCommandStatus = status;
        m_message.Append(errorText);
        return false;
    }
    if (workDir.Compare(current, true) != 0) {
        m_message.Append("Current directory is not defined as the working directory for ");
        m_message.Append(branch);
        m_message.Append("::");
        m_message.Append(repository);
        m_message.Append(" for user ");
        m_message.Append(theCLIapp.GetLogonUserName().IsEmpty() ? m_userName : theCLIapp.GetLogonUserName());
        m_message.Append(".\n");
        return false;
    }
    return true;
}

// ------------------------------------------------------------------------ cloaks

void CMOXCLICommand::BuildCloakedRepoListForRepo(const CZQString& branch, const CZQString& repository,
                                                 CZQStringList& list) const {
    m_cloakedRepos.BuildCloakedRepoListForRepo(branch, repository, m_userName, list);
}

bool CMOXCLICommand::IsRepoCloaked(const CZQString& branch, const CZQString& repository, bool* itself,
                                   const CMOXCloakedRepo** record) const {
    return m_cloakedRepos.IsRepoCloaked(branch, repository, m_userName, itself, record);
}

bool CMOXCLICommand::IsAnyRepoCloaked(const CZQString& branch) const {
    return m_cloakedRepos.DoesUserHaveCloakedItems(m_userName, branch);
}

bool CMOXCLICommand::AddCloakedRepo(const CZQString& branch, const CZQString& repository) {
    return m_cloakedRepos.AddRepo(branch, repository, m_userName);
}

bool CMOXCLICommand::RemoveCloakedRepo(const CZQString& branch, const CZQString& repository) {
    return m_cloakedRepos.RemoveRepo(branch, repository, m_userName);
}

bool CMOXCLICommand::SaveCloakedReposToRegistry() {
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    // A settings file that never held cloaks has no cloak timestamp; a list
    // read from it (no timestamp either) is not out of date.
    CZQString stored;
    if (!settings.GetProperty("CloakedTimestamp", stored, 0) && m_cloakedRepos.GetTimestamp().IsEmpty() &&
        !settings.SetProperty("CloakedTimestamp", "", 0))
        return false;
    return m_cloakedRepos.WriteToRegistry(settings);
}

bool CMOXCLICommand::FilterCloakedItemsOutOfList(const CZQString& branch, const CZQString& repository,
                                                 CMOXFileList*& list, bool deleteRemoved) {
    return CMOXCLILocalFiles::FilterCloakedItemsOutOfList(m_cloakedRepos, m_userName, branch, repository, list,
                                                          deleteRemoved);
}

// ------------------------------------------------------------- local file state

void CMOXCLICommand::FilterFilesWithWildCards(CZQStringList& paths, const CZQString& pattern) {
    CMOXCLILocalFiles::FilterFilesWithWildCards(paths, pattern);
}

bool CMOXCLICommand::GetFileAndDirectoryListFromPathCLI(const CZQString& path, CZQStringList& list,
                                                        const CMOXOptions& options, bool recursive,
                                                        bool listDirectories) {
    return CMOXCLILocalFiles::GetFileAndDirectoryListFromPathCLI(path, list, options, recursive, listDirectories);
}

int32_t CMOXCLICommand::GetFileDifferences(int32_t method, const CZQString& localPath, const CZQString& serverVersion,
                                           CZQString& localVersion, const uint32_t* id1, const uint32_t* id2) {
    return m_localFiles.GetFileDifferences(method, localPath, serverVersion, localVersion, id1, id2);
}

bool CMOXCLICommand::DoesEOLFormatMatch(const CZQString& path, eEOLFormat format) {
    return CMOXCLILocalFiles::DoesEOLFormatMatch(path, format);
}

void CMOXCLICommand::GetLocalFileStatusStr(int32_t method, const CZQString& directory, const CZQString& fileName,
                                           const CZQString& serverVersion, CZQString& status, bool showLocalVersion) {
    m_localFiles.GetLocalFileStatusStr(method, directory, fileName, serverVersion, status, showLocalVersion);
}

void CMOXCLICommand::HandleUpdateHiddenFileInvalidFileEntries(const CZQString& localPath, const CZQString& version,
                                                              uint32_t id1, uint32_t id2) {
    // The metadata of the file's folder, read when no folder is cached yet.
    if (!m_localFiles.Cache()) {
        const int slash = localPath.ReverseFind('/');
        if (slash <= 0) return;
        m_localFiles.SwitchCache(localPath.Left(slash));
    }
    m_localFiles.HandleUpdateHiddenFileInvalidFileEntries(localPath, version, id1, id2);
}

void CMOXCLICommand::HandleRenameDeleteLocalFile(const CZQString& newPath, bool& deleteMode, bool& wasWritable,
                                                 uint32_t archiveId, int32_t method, bool quiet, CZQGrowString& line) {
    std::string out(line.GetSafeStringPtr(), line.GetLength());
    const size_t before = out.size();
    m_localFiles.HandleRenameDeleteLocalFile(newPath, deleteMode, wasWritable, archiveId, method, quiet, out);
    if (out.size() != before || out.compare(0, out.size(), line.GetSafeStringPtr(), line.GetLength()) != 0) {
        line = CZQString();
        line.AppendRawBytes(out.data(), static_cast<int>(out.size()));
    }
}

// ----------------------------------------------------------------- server lookups

bool CMOXCLICommand::RetrieveServerOptions() {
    CMOXRequestGetMOXOptions ask;
    CZQRequestResponse* raw = nullptr;
    if (!Exchange(ask, &raw, false)) return false;
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* resp = dynamic_cast<CMOXRequestGetMOXOptionsResp*>(raw);
    if (!resp || !resp->m_options.Get()) return false;
    const bool owned = resp->m_options.IsOwned();
    CMOXOptions* options = resp->m_options.Take();
    if (!owned) return false;
    m_serverOptions.reset(options);
    return true;
}

CMOXOptions* CMOXCLICommand::GetServerOptions() {
    if (!m_serverOptions) RetrieveServerOptions();
    return m_serverOptions.get();
}

bool CMOXCLICommand::RetrieveMainlineOptions(const CZQString& mainline) {
    CMOXRequestGetBranchProperties ask;
    ask.m_mainline = mainline;
    ask.m_branch = mainline;
    ask.m_wantMainlineOptions = 1;
    CZQRequestResponse* raw = nullptr;
    if (!Exchange(ask, &raw, false)) return false;
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* resp = dynamic_cast<CMOXRequestGetBranchPropertiesResp*>(raw);
    if (!resp || !resp->m_options || !resp->IsComplete()) return false;
    m_mainlineOptions.reset(resp->TakeMainlineOptions());
    // The record names the mainline it was asked for, so that the next
    // lookup of the same mainline uses it.
    if (m_mainlineOptions->GetMainlineName().IsEmpty()) m_mainlineOptions->SetMainlineName(mainline);
    return true;
}

CMOXMainlineOptions* CMOXCLICommand::GetMainlineOptions(const CZQString& mainline) {
    if (!m_mainlineOptions || !(m_mainlineOptions->GetMainlineName() == mainline)) {
        if (!RetrieveMainlineOptions(mainline)) return nullptr;
    }
    return m_mainlineOptions.get();
}

bool CMOXCLICommand::RetrieveCustomFieldDefinitions() {
    CMOXRequestGetCustomFieldDefinitions ask;
    CZQRequestResponse* raw = nullptr;
    if (!Exchange(ask, &raw, false)) return false;
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* resp = dynamic_cast<CMOXRequestGetCustomFieldDefinitionsResp*>(raw);
    if (!resp || !resp->m_definitions || !resp->IsComplete()) return false;
    m_customFields.reset(resp->TakeDefinitions());
    m_customFields->SortByOrderNumber(true);
    return true;
}

bool CMOXCLICommand::RetrieveStates() {
    CMOXRequestGetWorkflow ask;
    CZQRequestResponse* raw = nullptr;
    if (!Exchange(ask, &raw, false)) return false;
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* resp = dynamic_cast<CMOXRequestGetWorkflowResp*>(raw);
    if (!resp || !resp->m_states || !resp->IsComplete()) return false;
    m_states.reset(resp->TakeStates());
    return true;
}

void CMOXCLICommand::GetStateName(uint32_t stateId, CZQString& name) const {
    if (stateId == kCLINoStateID) {
        name = kCLINoStateName;
        return;
    }
    if (!m_states) return;
    const CMOXState* state = m_states->FindStateWithStateID(stateId);
    if (state)
        name = state->GetName();
    else
        name = kCLINoStateName;
}

bool CMOXCLICommand::GetBranchIDFromServer(const CZQString& branch, const CZQString& mainline, uint32_t& id,
                                           CZQString& errorText, uint8_t& status) {
    id = 0xFFFFFFFFu;
    status = 0;
    CMOXRequestGetBranchProperties ask;
    ask.m_mainline = mainline;
    ask.m_branch = branch;
    CZQRequestResponse* raw = nullptr;
    if (!Exchange(ask, &raw, true, &errorText, &status)) return false;
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* resp = dynamic_cast<CMOXRequestGetBranchPropertiesResp*>(raw);
    if (resp && resp->m_branch) id = resp->m_branch->GetDBRecordID();
    return true;
}

bool CMOXCLICommand::GetListAllBranches(CMOXBranchList& list) {
    list.EmptyListAndDeleteContents();
    CMOXRequestGetBaseRepositoryList mainlines;
    CZQRequestResponse* raw = nullptr;
    if (!Exchange(mainlines, &raw, true)) return false;
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* names = dynamic_cast<CMOXRequestGetBaseRepositoryListResp*>(raw);
    if (!names || !names->m_names) return true;
    for (uint32_t i = 1; i <= names->m_names->GetCount(); ++i) {
        const CZQString* mainline = names->m_names->GetStringAt(i);
        if (!mainline) continue;
        CMOXRequestGetBranchList ask;
        ask.m_repository = *mainline;
        CZQRequestResponse* rawBranches = nullptr;
        if (!Exchange(ask, &rawBranches, true)) return false;
        std::unique_ptr<CZQRequestResponse> branchReply(rawBranches);
        auto* resp = dynamic_cast<CMOXRequestGetBranchListResp*>(rawBranches);
        if (!resp || !resp->m_branches || !resp->IsComplete()) continue;
        // Every branch moves into the list; the reply keeps none.
        CMOXBranchList* branches = resp->m_branches.get();
        while (branches->GetCount() > 0) {
            CMOXBranch* branch = branches->FetchMOXBranchAt(1);
            branches->RemoveItemsAt(1, 1);
            if (branch && !list.AddMOXBranchToList(branch)) delete branch;
        }
    }
    return true;
}

bool CMOXCLICommand::AreUsersExisting(const CZQStringList& names) {
    CMOXRequestGetUserSummaryList ask;
    CZQRequestResponse* raw = nullptr;
    if (!Exchange(ask, &raw, true)) return false;
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* resp = dynamic_cast<CMOXRequestGetUserSummaryListResp*>(raw);
    const bool usable = resp && resp->IsComplete();
    bool all = true;
    for (uint32_t i = 1; i <= names.GetCount(); ++i) {
        const CZQString* name = names.GetStringAt(i);
        if (!name) continue;
        bool found = false;
        if (usable)
            for (const CMOXUserSummaryEntry& user : resp->m_users)
                found = found || user.m_userName.Compare(*name, true) == 0;
        if (!found) {
            m_message.Append("User ");
            m_message.Append(*name);
            m_message.Append(" does not exist.\n");
            all = false;
        }
    }
    return all;
}

bool CMOXCLICommand::RetrieveZQDatabaseConfiguration(const CZQString& connectionName,
                                                     CMOXZQDatabaseConfiguration* record) {
    CMOXRequestFetchZQDatabaseConfigurationList ask;
    CZQRequestResponse* raw = nullptr;
    if (!Exchange(ask, &raw, true)) return false;
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* resp = dynamic_cast<CMOXRequestFetchZQDatabaseConfigurationListResp*>(raw);
    if (resp) {
        for (const auto& connection : resp->m_connections) {
            if (connection->GetConnectionName().Compare(connectionName, true) != 0) continue;
            if (record) *record = *connection;
            return true;
        }
    }
    m_message.Append("cannot find the Pelcor ALM connection record.\n");
    return false;
}

bool CMOXCLICommand::FetchRepositoryIntegration(const CZQString& repository, const CZQString& branch,
                                                CMOXZQProRepositoryIntegration& settings) {
    CMOXRequestProperty ask;
    SetPropertyTarget(ask, branch, repository);
    CZQRequestResponse* raw = nullptr;
    if (!Exchange(ask, &raw, true)) return false;
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* resp = dynamic_cast<CMOXRequestPropertyResp*>(raw);
    if (!resp || !resp->GetRepository() || !resp->IsComplete()) return false;
    settings = resp->GetRepository()->GetVUDurIntegrationSettings();
    return true;
}

bool CMOXCLICommand::RetrieveZQDatabaseConfigurationName(const CZQString& repository, const CZQString& branch,
                                                         CZQString& connectionName) {
    CMOXZQProRepositoryIntegration settings;
    if (!FetchRepositoryIntegration(repository, branch, settings)) return false;
    connectionName = settings.m_defaultConnectionName;
    return true;
}

bool CMOXCLICommand::RetrieveVUDurRepositoryIntegrationSettings(const CZQString& repository, const CZQString& branch,
                                                                CMOXZQProRepositoryIntegration& settings) {
    return FetchRepositoryIntegration(repository, branch, settings);
}

bool CMOXCLICommand::RetrieveZQCoreItemList(const CMOXZQDatabaseConfiguration& connection, const CZQString& user,
                                            const CZQString& password, uint32_t itemKind, const LArray& numbers,
                                            CMOXExpandedZQCoreItemRecordList& out) {
    CMOXRequestFetchZQCoreItemDataForAttach ask;
    ask.m_user = user;
    ask.m_password = password;
    ask.m_connection = connection;
    ask.m_tableCode = itemKind;
    ask.m_filter = 0xFFFFFFFFu;
    for (uint32_t i = 1; i <= numbers.GetCount(); ++i) {
        uint32_t number = 0;
        if (numbers.FetchItemAt(i, &number)) ask.m_items.AppendIdentifier(0, number);
    }
    CZQRequestResponse* raw = nullptr;
    if (!Exchange(ask, &raw, true)) return false;
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* resp = dynamic_cast<CMOXRequestFetchZQCoreItemDataForAttachResp*>(raw);
    if (!resp || !resp->IsComplete()) return false;
    if ((!resp->m_items || resp->m_items->GetCount() == 0) && ask.m_items.GetCount() > 0) {
        // None of the numbers was found: ask for every item of the kind.
        ask.m_items.Empty();
        raw = nullptr;
        if (!Exchange(ask, &raw, true)) return false;
        reply.reset(raw);
        resp = dynamic_cast<CMOXRequestFetchZQCoreItemDataForAttachResp*>(raw);
        if (!resp || !resp->IsComplete()) return false;
    }
    if (resp->m_items) out.AppendItemsFromList(*resp->m_items);
    return true;
}

bool CMOXCLICommand::RetrieveZQLoginInfo(CZQString& user, CZQString& password, CZQString* externalUser,
                                         CZQString* externalPassword) {
    CMOXRequestGetUserSummaryList ask;
    ask.m_userName = theCLIapp.GetLogonUserName().IsEmpty() ? m_userName : theCLIapp.GetLogonUserName();
    CZQRequestResponse* raw = nullptr;
    if (!Exchange(ask, &raw, true)) return false;
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* resp = dynamic_cast<CMOXRequestGetUserSummaryListResp*>(raw);
    if (!resp || !resp->IsComplete() || resp->m_users.size() != 1) {
        m_message.Append("cannot find the user's Pelcor ALM login information.\n");
        return false;
    }
    const CMOXUserSummaryEntry& record = resp->m_users.front();
    user = record.m_trackerUser;
    password = record.m_trackerPassword;
    if (externalUser) *externalUser = record.m_externalUser;
    if (externalPassword) *externalPassword = record.m_externalPassword;
    return true;
}

void CMOXCLICommand::ReplaceRenamableFieldCodesInCZQString(CZQString& text) {
    const CMOXOptions* options = GetServerOptions();
    CMOXFieldDisplayNameList::ReplaceRenamableFieldCodesInCZQString(text,
                                                                    options ? &options->GetDisplayNameList() : nullptr);
}
