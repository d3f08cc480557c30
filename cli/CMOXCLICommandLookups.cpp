// Services of the command base: working directories, cloaks and local file
// state, and the server lookups that are fetched once per run and cached.
#include <cstring>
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
#include "protocol/CMOXRequestGetRepositoryTree.h"
#include "protocol/CMOXRequestServerOptions.h"
#include "protocol/CMOXRequestSetWorkDirectory.h"
#include "protocol/CZQRequest.h"

const char* const kCLINoStateName = "<No State>";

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
    (void)branch;
    (void)repository;
    return false;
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
        CZQString newBranch, newRepository;
        if (GetBranchRepoPathFromIDFromServer(mainlineId, branchRepoId, newBranch, newRepository) &&
            (newBranch.Compare(branch, true) != 0 || newRepository.Compare(repository, true) != 0)) {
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
        m_message.Append(theCLIapp.GetLogonUserName());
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
    (void)mainline;
    return false;
}

CMOXMainlineOptions* CMOXCLICommand::GetMainlineOptions(const CZQString& mainline) {
    if (!m_mainlineOptions || !(m_mainlineOptions->GetMainlineName() == mainline)) {
        if (!RetrieveMainlineOptions(mainline)) return nullptr;
    }
    return m_mainlineOptions.get();
}

bool CMOXCLICommand::RetrieveCustomFieldDefinitions() { return false; }

bool CMOXCLICommand::RetrieveStates() { return false; }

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
    (void)branch;
    (void)mainline;
    (void)errorText;
    return false;
}

bool CMOXCLICommand::GetListAllBranches(CMOXBranchList& list) {
    list.EmptyListAndDeleteContents();
    return false;
}

bool CMOXCLICommand::AreUsersExisting(const CZQStringList& names) {
    (void)names;
    return false;
}

bool CMOXCLICommand::RetrieveZQDatabaseConfiguration(const CZQString& connectionName,
                                                     CMOXZQDatabaseConfiguration* record) {
    (void)connectionName;
    (void)record;
    return false;
}

bool CMOXCLICommand::FetchRepositoryIntegration(const CZQString& repository, const CZQString& branch,
                                                CMOXZQProRepositoryIntegration& settings) {
    (void)repository;
    (void)branch;
    (void)settings;
    return false;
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

bool CMOXCLICommand::RetrieveZQLoginInfo(CZQString& user, CZQString& password, CZQString* externalUser,
                                         CZQString* externalPassword) {
    (void)user;
    (void)password;
    (void)externalUser;
    (void)externalPassword;
    return false;
}

void CMOXCLICommand::ReplaceRenamableFieldCodesInCZQString(CZQString& text) {
    const CMOXOptions* options = GetServerOptions();
    CMOXFieldDisplayNameList::ReplaceRenamableFieldCodesInCZQString(text,
                                                                    options ? &options->GetDisplayNameList() : nullptr);
}
