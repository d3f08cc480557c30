// Services of the command base: working directories, cloaks and local file
// state, and the server lookups that are fetched once per run and cached.
#include <cstring>
#include <memory>
#include <string>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLICommand.h"
#include "cli/CMOXCLIIssueTracker.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXBranchValues.h"
#include "comms/CMOXChangelistValues.h"
#include "comms/CMOXItemValues.h"
#include "comms/CMOXListingValues.h"
#include "comms/CMOXLookupValues.h"
#include "comms/CMOXTrackerValues.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/containers/LArray.h"
#include "foundation/files/CZQRegistry.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/StringUtils.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXBranch.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXExpandedZQCoreItemRecord.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXExternalIssueItem.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXOptions.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkingDirList.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/CRepositoryObj.h"
#include "records/MOXCloakedRepoList.h"

// Carries out the server and file services that commands share. A server method makes a channel of
// its own, runs its exchange and reduces the CMOXResult to a bool, with the reason left in
// m_message, m_lastCommandStatus or output arguments. Server options, the options of one mainline,
// custom fields and states stay in members for later calls, so GetStateName depends on an earlier
// RetrieveStates. Cloak and local file calls are handed on to m_cloakedRepos and CMOXLocalFiles.
// The longest path, PerformAttachesForPromoteRebaseResults, chains the log-in, settings,
// connection and item lookups before it sends anything.
const char* const kCLINoStateName = "<No State>";

namespace {

// What a property look-up of a repository names: its parent path and its
// last component, or the path itself and "/" for a mainline root. With
// withSlash (a check-in's settings look-up) the path loses its leading and
// trailing "/" and the parent keeps its last "/" (a root: its path and "/").
void SplitPropertyTarget(const CZQString& repository, CZQString& location, CZQString& itemName,
                         bool withSlash = false) {
    std::string path(repository.GetSafeStringPtr(), repository.GetLength());
    for (char& c : path)
        if (c == '\\') c = '/';
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // With this form "/Main/src/ui/" gives location "Main/src/" and item "ui", and "Main" gives
    // "Main/" and "/". The loop above keeps at least one character, so a lone "/" is emptied only
    // here.
    if (withSlash) {
        while (!path.empty() && path.back() == '/') path.pop_back();
        while (!path.empty() && path.front() == '/') path.erase(0, 1);
        const size_t last = path.rfind('/');
        const bool root = last == std::string::npos;
        // The temporary string lives until the end of the full expression, so the pointer from
        // c_str() stays valid while fromUTF8 reads it. Keeping that pointer in a variable for a
        // later statement would leave it dangling.
        location = CZQString::fromUTF8((root ? path + "/" : path.substr(0, last + 1)).c_str());
        itemName = CZQString::fromUTF8(root ? "/" : path.substr(last + 1).c_str());
        return;
    }
    const size_t slash = path.rfind('/');
    // No slash at all, or only the one in front, means a mainline root. "/Main" has its slash at
    // position 0, so the location starts one character further on and becomes "Main".
    if (slash == std::string::npos || slash == 0) {
        location = CZQString::fromUTF8(slash == 0 ? path.c_str() + 1 : path.c_str());
        itemName = "/";
    } else {
        location = CZQString::fromUTF8(path.substr(0, slash).c_str());
        itemName = CZQString::fromUTF8(path.substr(slash + 1).c_str());
    }
}

// The properties of a repository, without its files.
CMOXResult RepositoryProperties(const CZQString& branch, const CZQString& repository, CMOXItemProperties& out,
                                bool parentWithSlash = false) {
    CZQString location, itemName;
    SplitPropertyTarget(repository, location, itemName, parentWithSlash);
    CMOXCLITransferChannel channel;
    return MOXGetItemProperties(channel, location, branch, itemName, out, false, false);
}

}  // namespace

// The constant false lets a caller write "return FailResult(result)". The text is appended behind
// whatever m_message already holds and gets no line break here, so a caller that goes on writing
// has to add one itself.
bool CMOXCLICommand::FailResult(const CMOXResult& result, const char* prefix) {
    m_lastCommandStatus = result.status;
    if (prefix) m_message.Append(prefix);
    m_message.Append(result.text);
    return false;
}

// Lists the pending changelists, takes the first whose name matches, and otherwise creates one
// after asking. changelistId is written only on the two paths that return true; on failure the
// caller's value is untouched.
bool CMOXCLICommand::FindOrCreatePendingChangelist(const CZQString& name, const CZQString& mainline,
                                                   const CZQString& branch, bool skipPrompt,
                                                   uint32_t& changelistId,
                                                   std::string (*show)(const CZQString&)) {
    // Unlike FailResult this puts a default text in place of an empty one, so the prefix is not
    // left without a reason, and it ends the line. The show callback converts the reason only,
    // never the prefix.
    auto failed = [&](const char* prefix, uint8_t status, const CZQString& text) {
        m_lastCommandStatus = status;
        CZQString shown = text;
        if (shown.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(status, shown);
        m_message.Append(prefix);
        if (show)
            m_message.Append(show(shown).c_str());
        else
            m_message.Append(shown.GetSafeStringPtr());
        m_message.Append("\n");
        return false;
    };
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXChangelistList> list;
    const CMOXResult listed =
        MOXGetPendingChangelists(channel, mainline, branch, LoggedOnUserName(), GetMachineName(), list);
    if (!listed.Ok()) return failed("Error getting changelist list: ", listed.status, listed.text);
    // The lists of this program count from 1 and include GetCount() itself; a loop from 0 to
    // GetCount() - 1 would miss the last changelist.
    for (uint32_t i = 1; i <= list->GetCount(); ++i) {
        const CMOXChangelist* changelist = list->FetchChangelistAt(i);
        if (changelist && changelist->m_name.Compare(name, true) == 0) {
            changelistId = changelist->GetDBRecordID();
            return true;
        }
    }
    // With skipPrompt the question is not asked and creation goes ahead. A refused prompt returns
    // false without adding to m_message or changing m_lastCommandStatus, so the caller can't
    // expect an error text in that case.
    if (!skipPrompt && !CMOXCLIParseUtils::PromptForConfirmation(
                           "The specified changelist was not found, would you like to create it? (y/n): "))
        return false;
    // 0xFFFFFFFF stands for "no id". If the server reports success but the value is still there,
    // the result is turned into WrongReply, so that the missing id takes the same failure path as
    // a refused request and never reaches the caller.
    uint32_t created = 0xFFFFFFFFu;
    CMOXResult made = MOXNewChangelist(channel, mainline, name, branch, created);
    if (made.Ok() && created == 0xFFFFFFFFu) made = CMOXResult::WrongReply();
    if (!made.Ok()) return failed("Error adding new changelist: ", made.status, made.text);
    changelistId = created;
    return true;
}

// ------------------------------------------------------------ working directories

bool CMOXCLICommand::GetWorkDirFromServer(const CZQString& branch, const CZQString& repository,
                                          CZQString& workDir, CZQString& errorText, uint8_t& status) {
    // Failure is reported through errorText and status alone; m_message and m_lastCommandStatus
    // are left untouched. IsCurrentDirWorkingDirFor needs that, because it may ask a second time
    // with other paths and must not show the first failure if the second try succeeds.
    workDir.Empty(0);
    errorText.Empty(0);
    status = kCmdStatusOK;
    CMOXItemProperties properties;
    const CMOXResult result = RepositoryProperties(branch, repository, properties);
    if (!result.Ok()) {
        status = result.status;
        errorText = result.text;
        return false;
    }
    workDir = properties.workingDirectory;
    return true;
}

bool CMOXCLICommand::GetBranchRepoPathFromIDFromServer(const CZQString& mainlineId, uint32_t branchRepoId,
                                                       CZQString& branch, CZQString& repository) {
    // This test comes before the outputs are cleared, so without usable ids branch and repository
    // keep their values, and false is returned with no message and no exchange.
    if (branchRepoId == 0xFFFFFFFFu || mainlineId.IsEmpty()) return false;
    branch.Empty(0);
    repository.Empty(0);
    CMOXCLITransferChannel channel;
    const CMOXResult result = MOXGetPathFromId(channel, mainlineId, branchRepoId, branch, repository);
    if (!result.Ok()) return FailResult(result);
    // A successful reply that leaves either part empty counts as not found. No message is added
    // for it, unlike the failed exchange above.
    return !branch.IsEmpty() && !repository.IsEmpty();
}

void CMOXCLICommand::AddNoRepositoryMessage() { m_message.Append("Cannot find repository information."); }

// Asks the server for the working directory of the repository and compares it with the current
// directory. Empty arguments are filled from the folder's metadata, and if the server doesn't know
// the stored path, the stored ids are used to find the present one and the question is put once
// more.
bool CMOXCLICommand::IsCurrentDirWorkingDirFor(const CZQString& branchIn, const CZQString& repositoryIn) {
    CZQString current;
    if (!zq_getcwd(current)) {
        AddNoCurrentDirectoryMessage();
        return false;
    }
    CMOXClientHiddenFile metadata(current);
    CZQString branch = branchIn, repository = repositoryIn, mainlineId;
    uint32_t branchRepoId = 0xFFFFFFFFu;
    // Stored values fill only the arguments that are empty, so an explicit branch or repository
    // wins. The ids are read only here: when the caller names both, mainlineId stays empty and the
    // second try further down does not take place.
    if (branch.IsEmpty() || repository.IsEmpty()) {
        CZQString storedBranch, storedRepository;
        metadata.GetMOXBranchAndRepositoryAndIDs(storedBranch, storedRepository, mainlineId, branchRepoId);
        if (branch.IsEmpty()) branch = storedBranch;
        if (repository.IsEmpty()) repository = storedRepository;
    }
    CZQString workDir, errorText;
    uint8_t status = 0;
    bool answered = GetWorkDirFromServer(branch, repository, workDir, errorText, status);
    // Only the statuses that say the path is unknown lead to a second try; for other failures a
    // look-up by id would not help. The ids still lead to the repository when its branch or path
    // has got another name since the metadata was written.
    if ((status == kCmdStatusInvalidRepository || status == kCmdStatusRecordNotFound ||
         status == kCmdStatusInvalidBranch) &&
        !mainlineId.IsEmpty() && branchRepoId != 0xFFFFFFFFu) {
        // The lookup of the current paths only helps; when it fails, the
        // first exchange's failure is what the user reads.
        const CZQString before(m_message);
        CZQString newBranch, newRepository;
        const bool found =
            GetBranchRepoPathFromIDFromServer(mainlineId, branchRepoId, newBranch, newRepository);
        // The failed look-up may also have changed m_lastCommandStatus. That needs no restoring,
        // because answered is still false here and the block below sets the status of the first
        // exchange again.
        if (!found) m_message = before;
        // If the ids lead to the same names, asking again would only repeat the failed request.
        // With new names the metadata is updated before the second request, so it keeps the new
        // paths even when that request fails.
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
    // The message names branch and repository as they stand after the metadata and the look-up by
    // id, which can differ from the arguments or fill in for empty ones.
    if (workDir.Compare(current, true) != 0) {
        m_message.Append("Current directory is not defined as the working directory for ");
        m_message.Append(branch);
        m_message.Append("::");
        m_message.Append(repository);
        m_message.Append(" for user ");
        m_message.Append(LoggedOnUserName());
        m_message.Append(".\n");
        return false;
    }
    return true;
}

// ------------------------------------------------------------------------ cloaks

void CMOXCLICommand::BuildCloakedRepoListForRepo(const CZQString& branch, const CZQString& repository,
                                                 CZQStringList& list) const {
    // m_userName goes along with each look-up, change and filter of cloaks here, so it has to hold
    // the right user before the first of these calls; otherwise the answers concern another user's
    // records.
    m_cloakedRepos.BuildCloakedRepoListForRepo(branch, repository, m_userName, list);
}

bool CMOXCLICommand::IsRepoCloaked(const CZQString& branch, const CZQString& repository, bool* itself,
                                   const CMOXCloakedRepo** record) const {
    return m_cloakedRepos.IsRepoCloaked(branch, repository, m_userName, itself, record);
}

bool CMOXCLICommand::IsAnyRepoCloaked(const CZQString& branch) const {
    return m_cloakedRepos.DoesUserHaveCloakedItems(m_userName, branch);
}

// The change is made in the list held by m_cloakedRepos. SaveCloakedReposToRegistry is the step
// that writes that list to the client settings, so a command that adds or removes a cloak calls it
// afterwards.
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
    // The order of the tests matters: SetProperty runs only if no timestamp is stored and the list
    // carries none. A list that does have a timestamp goes on to WriteToRegistry without a stored
    // one being made up for it. If the property can't be set, no cloaks are written.
    if (!settings.GetProperty("CloakedTimestamp", stored, 0) && m_cloakedRepos.GetTimestamp().IsEmpty() &&
        !settings.SetProperty("CloakedTimestamp", "", 0))
        return false;
    return m_cloakedRepos.WriteToRegistry(settings);
}

// The list pointer is passed by reference, so the callee is able to replace it. Callers should
// read their pointer again after the call instead of using a copy taken before it.
bool CMOXCLICommand::FilterCloakedItemsOutOfList(const CZQString& branch, const CZQString& repository,
                                                 CMOXFileList*& list, bool deleteRemoved) {
    return CMOXLocalFiles::FilterCloakedItemsOutOfList(m_cloakedRepos, m_userName, branch, repository, list,
                                                       deleteRemoved);
}

// ------------------------------------------------------------- local file state

void CMOXCLICommand::FilterFilesWithWildCards(CZQStringList& paths, const CZQString& pattern) {
    CMOXLocalFiles::FilterFilesWithWildCards(paths, pattern);
}

bool CMOXCLICommand::GetFileAndDirectoryListFromPathCLI(const CZQString& path, CZQStringList& list,
                                                        const CMOXOptions& options, bool recursive,
                                                        bool listDirectories) {
    return CMOXLocalFiles::GetFileAndDirectoryListFromPathCLI(path, list, options, recursive,
                                                              listDirectories);
}

// Called on the m_localFiles object and not as a static function like its neighbours, since that
// object carries state between calls, among it the cached folder metadata.
int32_t CMOXCLICommand::GetFileDifferences(int32_t method, const CZQString& localPath,
                                           const CZQString& serverVersion, CZQString& localVersion,
                                           const uint32_t* id1, const uint32_t* id2) {
    return m_localFiles.GetFileDifferences(method, localPath, serverVersion, localVersion, id1, id2);
}

bool CMOXCLICommand::DoesEOLFormatMatch(const CZQString& path, eEOLFormat format) {
    return CMOXLocalFiles::DoesEOLFormatMatch(path, format);
}

void CMOXCLICommand::GetLocalFileStatusStr(int32_t method, const CZQString& directory,
                                           const CZQString& fileName, const CZQString& serverVersion,
                                           CZQString& status, bool showLocalVersion, const struct stat* known) {
    m_localFiles.GetLocalFileStatusStr(method, directory, fileName, serverVersion, status, showLocalVersion,
                                       known);
}

void CMOXCLICommand::HandleUpdateHiddenFileInvalidFileEntries(const CZQString& localPath,
                                                              const CZQString& version, uint32_t id1,
                                                              uint32_t id2) {
    // The metadata of the file's folder, read when no folder is cached yet.
    if (!m_localFiles.Cache()) {
        // For "/work/src/a.c" the last slash is at position 9, which gives the folder "/work/src".
        // A path without a slash, or with only the one in front, has no folder part to read, and
        // the call ends with nothing updated.
        const int slash = localPath.ReverseFind('/');
        if (slash <= 0) return;
        m_localFiles.SwitchCache(localPath.Left(slash));
    }
    // A folder that is cached already is used as it stands and is not compared with localPath
    // here, so a caller that moves between folders has to switch the cache first.
    m_localFiles.HandleUpdateHiddenFileInvalidFileEntries(localPath, version, id1, id2);
}

void CMOXCLICommand::HandleRenameDeleteLocalFile(const CZQString& newPath, bool& deleteMode,
                                                 bool& wasWritable, uint32_t archiveId, int32_t method,
                                                 bool quiet, CZQGrowString& line) {
    // The local file code appends to a std::string while the callers keep a CZQGrowString, so the
    // line is copied over, handed on and copied back. The explicit lengths keep the copy
    // independent of a terminating zero.
    std::string out(line.GetSafeStringPtr(), line.GetLength());
    const size_t before = out.size();
    m_localFiles.HandleRenameDeleteLocalFile(newPath, deleteMode, wasWritable, archiveId, method, quiet, out);
    // The line is rewritten only when its length or its bytes differ from before. It has to be
    // emptied first, because AppendRawBytes adds to what is there and the old text would otherwise
    // appear twice.
    if (out.size() != before || out.compare(0, out.size(), line.GetSafeStringPtr(), line.GetLength()) != 0) {
        line = CZQString();
        line.AppendRawBytes(out.data(), static_cast<int>(out.size()));
    }
}

// ----------------------------------------------------------------- server lookups

bool CMOXCLICommand::LookupFailed(const CMOXResult& result) {
    // Unlike FailResult this normally records just the status and adds no text, which leaves the
    // wording to the command. A text is added only when the connection is gone.
    m_lastCommandStatus = result.status;
    // The exchange that lost the connection has the only words for it: the
    // later ones fail without any.
    if (!result.text.IsEmpty() && theCLIapp.ConnectionLost())
        AddCommunicationMessage(result.status, result.text, CZQString(), CZQString(), CZQString());
    return false;
}

bool CMOXCLICommand::RetrieveServerOptions() {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXOptions> options;
    const CMOXResult result = MOXGetServerOptions(channel, options);
    if (!result.Ok()) return LookupFailed(result);
    // The member is replaced only after a successful exchange, so a failed refresh keeps the
    // options fetched earlier. Replacing it destroys the old record, and pointers handed out by
    // GetServerOptions before that are no longer valid.
    m_serverOptions = std::move(options);
    return true;
}

CMOXOptions* CMOXCLICommand::GetServerOptions() {
    // A failed fetch leaves the member null, so the next call asks the server again, and this call
    // returns null. Callers have to test the pointer, which remains owned by the command.
    if (!m_serverOptions) RetrieveServerOptions();
    return m_serverOptions.get();
}

bool CMOXCLICommand::RetrieveMainlineOptions(const CZQString& mainline) {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXMainlineOptions> options;
    const CMOXResult result = MOXGetMainlineOptions(channel, mainline, options, true);
    if (!result.Ok()) return LookupFailed(result);
    m_mainlineOptions = std::move(options);
    // The record names the mainline it was asked for, so that the next
    // lookup of the same mainline uses it.
    if (m_mainlineOptions->GetMainlineName().IsEmpty()) m_mainlineOptions->SetMainlineName(mainline);
    return true;
}

CMOXMainlineOptions* CMOXCLICommand::GetMainlineOptions(const CZQString& mainline) {
    // Only one mainline is held at a time. Asking for "A", then "B", then "A" takes three
    // exchanges, and each successful one destroys the record before it, so a pointer for "A" must
    // not be used after the call for "B". On failure the old record stays, but null is returned.
    if (!m_mainlineOptions || !(m_mainlineOptions->GetMainlineName() == mainline)) {
        if (!RetrieveMainlineOptions(mainline)) return nullptr;
    }
    return m_mainlineOptions.get();
}

bool CMOXCLICommand::RetrieveCustomFieldDefinitions() {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXCustomFieldList> definitions;
    CMOXResult result = MOXGetCustomFieldDefinitions(channel, definitions);
    // A reply that succeeds without a list is treated as a wrong reply. After true, m_customFields
    // is therefore never null, and the sort below can use it without a test.
    if (result.Ok() && !definitions) result = CMOXResult::WrongReply();
    if (!result.Ok()) return LookupFailed(result);
    m_customFields = std::move(definitions);
    // Sorted once when it is stored, so that readers of m_customFields meet the fields by order
    // number and don't have to sort for themselves.
    m_customFields->SortByOrderNumber(true);
    return true;
}

bool CMOXCLICommand::RetrieveStates() {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXStateList> states;
    CMOXResult result = MOXGetWorkflowStates(channel, states);
    // Same rule as for the custom fields: true means that m_states holds a list, though it may be
    // an empty one.
    if (result.Ok() && !states) result = CMOXResult::WrongReply();
    if (!result.Ok()) return LookupFailed(result);
    m_states = std::move(states);
    return true;
}

void CMOXCLICommand::GetStateName(uint32_t stateId, CZQString& name) const {
    // This comes before the test for loaded states, so the "no state" id gets its name even when
    // nothing has been fetched.
    if (stateId == kCLINoStateID) {
        name = kCLINoStateName;
        return;
    }
    // The method is const and can't fetch the states itself. Without them name keeps its old
    // value, which differs from an unknown id, where the "no state" name is filled in. Call
    // RetrieveStates first.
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
    status = kCmdStatusOK;
    CMOXCLITransferChannel channel;
    CMOXBranchProperties properties;
    const CMOXResult result = MOXGetBranchProperties(channel, mainline, branch, false, properties);
    if (!result.Ok()) {
        errorText = result.text;
        status = result.status;
        // The failure goes out twice, in errorText and status and also in m_message and
        // m_lastCommandStatus. A caller that appends errorText to the message as well would print
        // it twice.
        return FailResult(result);
    }
    // A successful reply without a branch record still returns true and leaves id at 0xFFFFFFFF,
    // so callers have to check the id as well as the return value.
    if (properties.branch) id = properties.branch->GetDBRecordID();
    return true;
}

bool CMOXCLICommand::GetListAllBranches(CMOXBranchList& list) {
    // The earlier contents are deleted before the first exchange. If a later mainline fails, the
    // list is returned with the branches collected up to then, so on false it must not be taken as
    // the full set.
    list.EmptyListAndDeleteContents();
    CMOXCLITransferChannel channel;
    std::unique_ptr<CZQStringList> names;
    const CMOXResult named = MOXGetMainlineNames(channel, false, names);
    if (!named.Ok()) return FailResult(named);
    if (!names) return true;
    for (uint32_t i = 1; i <= names->GetCount(); ++i) {
        const CZQString* mainline = names->GetStringAt(i);
        if (!mainline) continue;
        CMOXBranchListQuery query;
        query.repository = *mainline;
        CMOXBranchListing listing;
        const CMOXResult listed = MOXGetBranchListing(channel, query, listing);
        if (!listed.Ok()) return FailResult(listed);
        // A listing cut short would leave that mainline's branches out.
        if (!listing.complete) {
            m_message.Append("The server's list of branches of ");
            m_message.Append(*mainline);
            m_message.Append(" was cut short.\n");
            return false;
        }
        if (!listing.branches) continue;
        // Every branch moves into the list; the listing keeps none.
        CMOXBranchList* branches = listing.branches.get();
        // Each round takes the first entry out, so the count falls and the loop ends. The entry
        // has to leave the listing before it joins the other list, or both would own the same
        // branch. One that the target list refuses is deleted here, as nobody else holds it.
        while (branches->GetCount() > 0) {
            CMOXBranch* branch = branches->FetchMOXBranchAt(1);
            branches->RemoveItemsAt(1, 1);
            if (branch && !list.AddMOXBranchToList(branch)) delete branch;
        }
    }
    return true;
}

bool CMOXCLICommand::AreUsersExisting(const CZQStringList& names) {
    CMOXCLITransferChannel channel;
    CMOXUserSummaries summaries;
    const CMOXResult result = MOXGetUserSummaries(channel, CZQString(), summaries);
    if (!result.Ok()) return FailResult(result);
    // A summary list that isn't complete is not searched, because a name missing from it would
    // prove nothing. The result is then false for any name that is present in names.
    const bool usable = summaries.complete;
    bool all = true;
    for (uint32_t i = 1; i <= names.GetCount(); ++i) {
        const CZQString* name = names.GetStringAt(i);
        if (!name) continue;
        bool found = false;
        if (usable)
            for (const CMOXUserSummaryEntry& user : summaries.users)
                found = found || user.m_userName.Compare(*name, true) == 0;
        // The loop goes on after a miss, so that one run names each unknown user on a line of its
        // own. An empty names list gives true, provided the exchange itself worked.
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
    CMOXCLITransferChannel channel;
    std::vector<std::unique_ptr<CMOXZQDatabaseConfiguration>> connections;
    const CMOXResult result = MOXGetTrackerConnections(channel, connections);
    if (!result.Ok()) return FailResult(result);
    for (const auto& connection : connections) {
        // All connections arrive in one reply and the first with a matching name is used. The
        // record is copied because the vector and its objects end with this method; a null record
        // turns the call into a plain test of existence.
        if (connection->GetConnectionName().Compare(connectionName, true) != 0) continue;
        if (record) *record = *connection;
        return true;
    }
    m_message.Append("cannot find the Pelcor ALM connection record.\n");
    return false;
}

bool CMOXCLICommand::FetchRepositoryIntegration(const CZQString& repository, const CZQString& branch,
                                                CMOXZQProRepositoryIntegration& settings,
                                                bool parentWithSlash) {
    CMOXItemProperties properties;
    const CMOXResult result = RepositoryProperties(branch, repository, properties, parentWithSlash);
    if (!result.Ok()) {
        // Told with the location asked in, as every failed look-up of a
        // repository is ("Unable to find repository ... in the branch ...").
        CZQString location, itemName;
        // Split again with the same flag, so that the message shows the parent location that was
        // actually sent: for "Main/src/ui" the user reads about "Main/src".
        SplitPropertyTarget(repository, location, itemName, parentWithSlash);
        AddCommunicationMessage(result.status, result.text, location, branch, CZQString());
        return false;
    }
    // Missing or incomplete properties return false without a message, and settings stays
    // unchanged. The caller has to supply the words, as the attach code does with its "Failure
    // getting integration settings".
    if (!properties.repository || !properties.complete) return false;
    settings = properties.repository->GetVUDurIntegrationSettings();
    return true;
}

bool CMOXCLICommand::RetrieveZQDatabaseConfigurationName(const CZQString& repository, const CZQString& branch,
                                                         CZQString& connectionName) {
    CMOXZQProRepositoryIntegration settings;
    if (!FetchRepositoryIntegration(repository, branch, settings)) return false;
    // True only means that the settings were read. The name may still be empty when the repository
    // has no default connection.
    connectionName = settings.m_defaultConnectionName;
    return true;
}

bool CMOXCLICommand::RetrieveVUDurRepositoryIntegrationSettings(const CZQString& repository,
                                                                const CZQString& branch,
                                                                CMOXZQProRepositoryIntegration& settings,
                                                                bool parentWithSlash) {
    return FetchRepositoryIntegration(repository, branch, settings, parentWithSlash);
}

const char* const CMOXCLICommand::kItemFetchFailurePrefix = "Error retrieving Pelcor ALM item information: ";

bool CMOXCLICommand::RetrieveZQCoreItemList(const CMOXZQDatabaseConfiguration& connection,
                                            const CZQString& user, const CZQString& password,
                                            uint32_t itemKind, const LArray& numbers,
                                            CMOXExpandedZQCoreItemRecordList& out,
                                            const char* failurePrefix) {
    CMOXTrackerItemQuery query;
    // The query borrows the address of the connection and doesn't own it; the caller's record
    // outlives the exchange, which ends inside this method.
    query.connection = &connection;
    query.user = user;
    query.password = password;
    query.itemKind = itemKind;
    for (uint32_t i = 1; i <= numbers.GetCount(); ++i) {
        uint32_t number = 0;
        if (numbers.FetchItemAt(i, &number)) query.numbers.push_back(number);
    }
    CMOXCLITransferChannel channel;
    bool complete = true;
    const CMOXResult result = MOXGetTrackerItems(channel, query, out, complete);
    if (!result.Ok()) return FailResult(result, failurePrefix);
    // A list cut short returns false, yet the items that did arrive may remain in out.
    // m_lastCommandStatus is not set on this path, as the exchange itself succeeded.
    if (!complete) {
        if (failurePrefix) m_message.Append(failurePrefix);
        m_message.Append("The server's list of tracker items was cut short.\n");
    }
    return complete;
}

namespace {

// A connection record that names a reachable tracker project.
bool IsConnectionValid(const CMOXZQDatabaseConfiguration& c) {
    // Looks only at the fields of the record; nothing is contacted. 0 and 0xFFFFFFFF both count as
    // "no database id", in which case a project UUID can take its place: id 0 with a UUID passes,
    // id 0 without one does not. Port 0 passes, a negative port fails.
    return !c.GetConnectionName().IsEmpty() && !c.GetZQServerIP().IsEmpty() &&
           !c.GetZQDatabaseName().IsEmpty() &&
           ((c.GetZQDatabaseID() != 0 && c.GetZQDatabaseID() != 0xFFFFFFFFu) ||
            !c.GetZQProjectUUID().IsEmpty()) &&
           c.GetZQServerPort() >= 0;
}

// The texts of one tracker item kind.
struct ItemKindTexts {
    // Goes into the item query and is used again to find the item in the reply, so both sides have
    // to use the same value.
    uint32_t kind;
    const char* code;  // the renamable term
    // Complete lines with their line break. The %...% codes in them are replaced by say() before
    // the user sees them, so these texts must not be appended to m_message directly.
    const char* notFound;
    const char* locked;
};

// The order is part of the code below: index 0, 1 and 2 here must match numbers, modes and
// disabled in PerformAttachesForPromoteRebaseResults. Moving a row without changing those arrays
// would attach test case numbers as another kind.
const ItemKindTexts kItemKinds[] = {
    {kZQItemKindDefect, "%DFUS_L%", "%DFUS_L% number not found.\n", "%DFUS_L% is currently locked.\n"},
    {kZQItemKindTestCase, "%TCUS_L%", "Test Case number not found.\n", "Test Case is currently locked.\n"},
    {kZQItemKindRequirement, "%RQUS_L%", "Requirement number not found.\n",
     "Requirement is currently locked.\n"},
};

}  // namespace

// Called once as a preview and once for real. The preview makes the lookups, sends no attachments
// and returns false at a problem with settings, connection, items or issues. The real run puts
// problems into m_message, leaves out what can't be attached and returns true in every case, so
// its caller must read the message. results, files, actions and reasons are parallel lists: index
// i means the same file in all four.
bool CMOXCLICommand::PerformAttachesForPromoteRebaseResults(
    CMOXFileList& results, const CMOXFileList& files, const CAdvDynamicArray& actions,
    const CAdvDynamicArray& reasons, bool /*promote*/, bool preview, const CZQString& branch,
    const LArray& defects, const LArray& testCases, const LArray& requirements,
    const CZQStringList& externalIds, const CZQString& connectionName, const CZQString& user,
    const CZQString& password) {
    // 1. The files whose content changed or that are new.
    std::vector<const CMOXFileListObj*> selected;
    for (uint32_t i = 1; i <= results.GetCount(); ++i) {
        const CMOXFileListObj* result = results.FetchMOXFileListObjAt(i);
        const CMOXFileListObj* file = files.FetchMOXFileListObjAt(i);
        int32_t action = -1, reason = -1;
        // The version comes from the entry in files, not from the one in results; without a
        // version there is nothing the attachment could point to. Folders and rows that lack an
        // action or a reason drop out here too.
        if (!result || !file || !result->IsFile() || !file->IsFile() || file->m_version.IsEmpty() ||
            !actions.FetchItemAt(i, &action) || !reasons.FetchItemAt(i, &reason))
            continue;
        // Action 1 with reason 12 is selected; action 1 with reason 9 or action 2 with reason 3 is
        // not. The starting value -1 fails both ranges.
        if ((action == 0 || action == 1) && ((reason >= 0 && reason <= 7) || reason == 12 || reason == 13))
            selected.push_back(file);
    }
    // Leaves before the first exchange, so a run that changed no file content needs neither a
    // log-in nor valid item numbers.
    if (selected.empty()) return true;

    // 2. The tracker log-in, and the external issues' one.
    CZQString loginUser = user, loginPassword = password;
    CZQString externalUser = user, externalPassword = password;
    // A user given by the caller serves for the tracker and for the external issues alike. Only
    // without one are the two separate log-ins read from the user's record, and a password passed
    // without a user is then overwritten.
    if (user.IsEmpty()) RetrieveZQLoginInfo(loginUser, loginPassword, &externalUser, &externalPassword);

    const LArray* numbers[] = {&defects, &testCases, &requirements};
    const bool anyNumbers = defects.GetCount() > 0 || testCases.GetCount() > 0 || requirements.GetCount() > 0;
    // Set in the real run when the settings or the connection can't be obtained. It switches off
    // the item steps below and also the external issues in step 4.
    bool skip = false;
    CZQString connection = connectionName;
    auto say = [this](const char* text) {
        CZQString t(text);
        ReplaceRenamableFieldCodesInCZQString(t);
        m_message.Append(t);
    };
    if (anyNumbers) {
        // 3.1 The link settings of the first selected file's repository.
        CMOXZQProRepositoryIntegration settings;
        // One repository decides for the whole run: the link settings of the first selected file
        // apply to all the others, even if they lie in different repositories.
        if (!RetrieveVUDurRepositoryIntegrationSettings(selected.front()->m_repositoryPath, branch,
                                                        settings)) {
            m_message.Append(" Failure getting integration settings for repository.");
            if (preview) return false;
            skip = true;
        }
        bool disabled[3] = {false, false, false};
        if (!skip) {
            // 3.2 The connection.
            if (connection.IsEmpty()) connection = settings.m_defaultConnectionName;
            // An empty name was filled with the default just above and so passes this test. With
            // another name and no right to override, the preview refuses, while the real run goes
            // back to the default and adds no message.
            if (!settings.m_canOverrideDefaultConnection &&
                connection.Compare(settings.m_defaultConnectionName, true) != 0) {
                if (preview) {
                    m_lastCommandStatus = kCmdStatusNoSecurityAccess;
                    m_message.Append("Not allowed to override default Pelcor ALM Connection.");
                    return false;
                }
                connection = settings.m_defaultConnectionName;
            }
            // 3.3 Disabled kinds (one is reported).
            const uint32_t modes[] = {settings.m_defectMode, settings.m_testCaseMode,
                                      settings.m_requirementMode};
            bool reported = false;
            for (int k = 0; k < 3; ++k) {
                // Set before the continue below, so every disabled kind that has numbers is marked
                // even though only the first is reported. A kind without numbers is not marked and
                // causes no message.
                disabled[k] =
                    numbers[k]->GetCount() > 0 && modes[k] == CMOXZQProRepositoryIntegration::kDisabled;
                if (!disabled[k] || reported) continue;
                reported = true;
                std::string text = std::string("Attach to ") + kItemKinds[k].code;
                if (preview) {
                    m_lastCommandStatus = kCmdStatusNoSecurityAccess;
                    say((text + " is disabled.\n").c_str());
                    return false;
                }
                say((text + " is disabled and will be skipped.\n").c_str());
            }
        }
        // 3.4 The connection record.
        CMOXZQDatabaseConfiguration record;
        if (!skip) {
            if (connection.IsEmpty()) {
                m_message.Append("No Pelcor ALM connection was specified, and there is no default.\n");
                if (preview) return false;
                skip = true;
            } else if (!RetrieveZQDatabaseConfiguration(connection, &record)) {
                if (preview) return false;
                skip = true;
            }
        }
        // 3.5 The items and one attach action per item.
        CMOXAttachActionList attaches;
        if (!skip && IsConnectionValid(record)) {
            // One list serves all three kinds: each fetch is expected to add to it, and the
            // look-up below tells items apart by kind and number, as a defect and a test case can
            // both have number 12.
            CMOXExpandedZQCoreItemRecordList items;
            bool fetched = true;
            for (int k = 0; k < 3 && fetched; ++k)
                if (numbers[k]->GetCount() > 0)
                    fetched = RetrieveZQCoreItemList(record, loginUser, loginPassword, kItemKinds[k].kind,
                                                     *numbers[k], items);
            if (!fetched && preview) return false;
            // A failed fetch ends the first loop and keeps this one from running, so in the real
            // run no item of any kind is attached, not even one of a kind fetched before the
            // failure.
            for (int k = 0; k < 3 && fetched; ++k) {
                if (disabled[k]) continue;
                for (uint32_t i = 1; i <= numbers[k]->GetCount(); ++i) {
                    uint32_t number = 0;
                    if (!numbers[k]->FetchItemAt(i, &number)) continue;
                    const CMOXExpandedZQCoreItemRecord* item =
                        items.GetZQItemRecordByNumber(kItemKinds[k].kind, static_cast<int32_t>(number));
                    // A null item was not in the reply and gets the "not found" text; an item that
                    // exists but is locked gets the other. The real run goes on with the next
                    // number, so one bad number doesn't stop the rest.
                    if (!item || item->m_locked) {
                        say(item ? kItemKinds[k].locked : kItemKinds[k].notFound);
                        if (preview) return false;
                        continue;
                    }
                    // A template for one item that still has no file, version or time. Step 3.6
                    // clones it for each file and fills these in.
                    auto* attach = new CMOXAttachAction();
                    attach->m_trackerDatabase = record;
                    attach->m_trackerUserName = loginUser;
                    attach->m_trackerPassword = loginPassword;
                    attach->m_itemKind = kItemKinds[k].kind;
                    attach->m_itemRecordID = item->m_recordId;
                    attach->m_itemNumber = item->m_itemNumber;
                    // The finished text has the form "<kind> Summary: <summary>;" and, on a second
                    // line, "<kind> Description: <description>", where <kind> is the code until
                    // the replacement below puts in the display name.
                    CZQString comment(kItemKinds[k].code);
                    comment.Append(" Summary: ");
                    comment.Append(item->GetSummary());
                    comment.Append(";\n");
                    comment.Append(kItemKinds[k].code);
                    comment.Append(" Description: ");
                    comment.Append(item->m_description);
                    ReplaceRenamableFieldCodesInCZQString(comment);
                    attach->m_comment = comment;
                    attaches.AddAttachActionToList(attach);
                }
            }
        }
        // 3.6 One request with an action per file and item.
        if (!preview && attaches.GetCount() > 0) {
            CMOXAttachActionList actions;
            // Taken once before the loops, so all the actions of one run carry the same timestamp.
            CVRDateTime now;
            now.SetWithCurrentDateTime();
            for (const CMOXFileListObj* file : selected) {
                CZQString qualified;
                ConstructTavrinToVIZor5QualifiedFilename(branch, file->m_repositoryPath, file->m_name,
                                                         qualified);
                for (uint32_t a = 1; a <= attaches.GetCount(); ++a) {
                    // Each pair of file and item needs its own object, because name and version
                    // differ from file to file while the template is used again. Three files and
                    // two items give six actions, all sent in one request.
                    CMOXAttachAction* copy = attaches.GetAttachAction(a)->Clone();
                    copy->m_qualifiedFileName = qualified;
                    copy->m_version = file->m_version.AtoI();
                    copy->m_timestamp = now;
                    actions.AddAttachActionToList(copy);
                }
            }
            CMOXCLITransferChannel channel;
            const CMOXResult attached = MOXAttachToTracker(channel, actions);
            // The failure is recorded but does not end the method: the external issues are still
            // handled and the result stays true.
            if (!attached.Ok()) FailResult(attached);
        }
    }
    // 4. External issues: each id is looked up on the named connection; an
    // unknown one or one that takes no attachments stops the preview and is
    // skipped in the real run, which hands every other issue each selected
    // file in its new version.
    if (externalIds.GetCount() > 0 && !skip) {
        CMOXExternalIssueAttachmentList attachments;
        for (uint32_t i = 1; i <= externalIds.GetCount(); ++i) {
            const CZQString& id = *externalIds.GetStringAt(i);
            CMOXExternalIssueItem* found = nullptr;
            // Uses the connectionName argument as passed. The default connection worked out in
            // step 3 applies only to the items there.
            const bool fetched =
                RetrieveExternalIssueItem(connectionName, id, externalUser, externalPassword, found);
            // Takes over the raw pointer at once, so each continue and return below frees the
            // issue.
            std::unique_ptr<CMOXExternalIssueItem> item(found);
            // An issue the tracker does not hold may come back with an empty id.
            if (item && item->m_issueID.IsEmpty()) item.reset();
            // RetrieveExternalIssueItem reports through FailResult, which doesn't end its line;
            // without this break the next message would run on behind it.
            if (!fetched) m_message.Append("\n");
            if (fetched && !item) m_message.Append("External issue ID not found.\n");
            if (item && !item->m_canAttach) m_message.Append("Not allowed to attach to external issue ID.\n");
            if (!item || !item->m_canAttach) {
                if (preview) return false;
                continue;
            }
            // The preview has found out all it needs, that the issue exists and accepts
            // attachments, so no attachment is built and the send below is not reached.
            if (preview) continue;
            auto* attachment = new CMOXExternalIssueAttachment();
            attachment->m_connectionName = connectionName;
            attachment->PopulateAttachmentFromIssue(*item);
            for (const CMOXFileListObj* file : selected) {
                auto* attached = new CMOXExternalIssueFileAttachment();
                attached->m_branch = branch;
                attached->m_repository = file->m_repositoryPath;
                attached->m_fileName = file->m_name;
                attached->m_version = static_cast<uint32_t>(file->m_version.AtoI());
                attachment->m_files.AddFileAttachmentToList(attached);
            }
            attachments.AddIssueAttachmentToList(attachment);
        }
        if (!preview && attachments.GetCount() > 0) {
            CZQString mainline;
            // The mainline is taken from the path of the first selected file and is used for all
            // issues in the single call that follows.
            GetMainlineBranchFromFullRepoPath(selected.front()->m_repositoryPath, mainline);
            CMOXCLIProcessExternalAttachments(*this, externalUser, externalPassword, 0xFFFFFFFFu, mainline,
                                              attachments, true);
        }
    }
    return true;
}

bool CMOXCLICommand::RetrieveExternalIssueItem(const CZQString& connection, const CZQString& issueID,
                                               const CZQString& user, const CZQString& password,
                                               CMOXExternalIssueItem*& item) {
    // Cleared first so that the caller never sees an old pointer after a failure. On success
    // ownership passes to the caller through release(), and the pointer may still be null if the
    // reply held no issue; true alone doesn't mean found.
    item = nullptr;
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXExternalIssueItem> found;
    const CMOXResult result = MOXGetExternalIssue(channel, connection, issueID, user, password, found);
    if (!result.Ok()) return FailResult(result);
    item = found.release();
    return true;
}

bool CMOXCLICommand::RetrieveZQLoginInfo(CZQString& user, CZQString& password, CZQString* externalUser,
                                         CZQString* externalPassword) {
    CMOXCLITransferChannel channel;
    CMOXUserSummaries summaries;
    const CMOXResult result = MOXGetUserSummaries(channel, LoggedOnUserName(), summaries);
    if (!result.Ok()) return FailResult(result);
    // Exactly one record must come back. With none there is no log-in, and with two or more it
    // would be unclear whose log-in to use. The outputs are written only after this test, so on
    // failure the caller keeps its own values.
    if (!summaries.complete || summaries.users.size() != 1) {
        m_message.Append("cannot find the user's Pelcor ALM login information.\n");
        return false;
    }
    const CMOXUserSummaryEntry& record = summaries.users.front();
    user = record.m_trackerUser;
    password = record.m_trackerPassword;
    if (externalUser) *externalUser = record.m_externalUser;
    if (externalPassword) *externalPassword = record.m_externalPassword;
    return true;
}

void CMOXCLICommand::ReplaceRenamableFieldCodesInCZQString(CZQString& text) {
    // Before the run has logged on (a text of Parse) there are no server
    // options to ask for: the default names.
    const bool loggedOn = theCLIapp.GetSessionCookie() != 0xFFFFFFFFu;
    // Options fetched before are used first. Otherwise this may cost an exchange, whose failure
    // sets m_lastCommandStatus as a side effect and yields null, and the text then gets the
    // default names.
    const CMOXOptions* options = m_serverOptions ? m_serverOptions.get()
                                 : loggedOn      ? GetServerOptions()
                                                 : nullptr;
    CMOXFieldDisplayNameList::ReplaceRenamableFieldCodesInCZQString(
        text, options ? &options->GetDisplayNameList() : nullptr);
}
