// The working-directory and shadow folder operations of the communications
// object. Setting a working directory for this computer also prepares the
// local side:
//
//   missing folder? -> ask (or not) and make it with its parents; 76 unless
//   it exists now -> set request -> server's success -> folder still there
//   (made again when it went missing) -> its metadata file records branch,
//   repository and the reply's ids.
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXWorkingFolderValues.h"
#include "comms/MOXChannelExchange.h"
#include "foundation/files/ZQFileSystem.h"
#include "protocol/CMOXRequestSetWorkDirectory.h"
#include "protocol/CMOXRequestShadowFolder.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXWorkingDirList.h"
#include "records/CShadowFolderStub.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

// This text and the next are formats that WithFolder fills with one string, the folder. A changed
// wording must keep exactly one %s.
const char* const CMOXComms::kCreateFolderQuestion =
    "The following local directory does not exist: \n%s \nDo you want to create it?";
const char* const CMOXComms::kCreateFolderError =
    "Error creating directory:\n%s\nMake sure that the drive exists and is writable.";

namespace {

// Returned for a missing argument before any contact with the server.
constexpr uint8_t kBadArgument = 11;

// format must hold exactly one %s and no other conversion, because the folder is the only value
// passed.
CZQString WithFolder(const char* format, const CZQString& folder) {
    CZQString text;
    text.SafeFormat(format, folder.GetSafeStringPtr());
    return text;
}

// The two failures are kept apart because SetWorkingDirectory treats them differently. Before the
// request both cancel the operation, kNotMade with its own text; after the server's success
// kDeclined counts as done, while kNotMade is an error.
enum class FolderState { kReady, kDeclined, kNotMade };

// A missing folder made with its parents, after a Yes unless withoutAsking;
// error gets (and the user is told) the text of one that cannot be made.
FolderState EnsureFolder(const CMOXFolderQuestions& questions, const CZQString& folder, bool withoutAsking,
                         CZQString& error) {
    if (zq_access(folder, 'r')) return FolderState::kReady;
    // Without an ask function the answer counts as No: a missing folder with withoutAsking false
    // gives kDeclined, and nothing is created.
    if (!withoutAsking && !(questions.ask && questions.ask(WithFolder(CMOXComms::kCreateFolderQuestion, folder))))
        return FolderState::kDeclined;
    // The second look accepts a folder that is there although zq_mkdir reported failure, for
    // instance because another process made it in between.
    if (zq_mkdir(folder, true) || zq_access(folder, 'r')) return FolderState::kReady;
    error = WithFolder(CMOXComms::kCreateFolderError, folder);
    // The tell function is optional. The text is in error either way, so a caller without one can
    // still report it.
    if (questions.tell) questions.tell(error);
    return FolderState::kNotMade;
}

}  // namespace

// Limits the request to this computer by giving it m_clientDescription. The caller owns the list;
// a reply without mappings still gives kOK with list null, so test the pointer as well as the
// status.
uint8_t CMOXComms::GetWorkingDirectoriesForLocalMachine(CMOXWorkingDirList*& list) {
    list = nullptr;
    CMOXRequestGetWorkingDirectories request(m_clientDescription, false);
    return RunOperation<CMOXRequestGetWorkingDirectoriesResp>(request, [&](CMOXRequestGetWorkingDirectoriesResp& reply) {
        list = reply.m_mappings.release();
        return CMOXCommsStatus::kOK;
    });
}

// Asks without naming a computer and also takes the branches that come along. Each of the two
// outputs can be null on success, and both belong to the caller.
uint8_t CMOXComms::GetWorkingDirectories(CMOXWorkingDirList*& list, CMOXBranchList*& branches) {
    list = nullptr;
    branches = nullptr;
    CMOXRequestGetWorkingDirectories request;
    return RunOperation<CMOXRequestGetWorkingDirectoriesResp>(request, [&](CMOXRequestGetWorkingDirectoriesResp& reply) {
        list = reply.m_mappings.release();
        branches = reply.m_branches.release();
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::RemoveWorkingDirectory(const CZQString& repository, uint32_t branchId, const CZQString* computer) {
    // A null computer stands for this one, so m_clientDescription is sent; a non-null pointer is
    // used as it is, even when the string is empty.
    CMOXRequestRemoveWorkingDirectory request(repository, branchId, computer ? *computer : m_clientDescription);
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}

namespace {
// The ids the server gave the folder it mapped.
CMOXWorkingFolderIds IdsOf(const CMOXRequestSetWorkDirectoryResp& reply) {
    CMOXWorkingFolderIds ids;
    ids.mainlineId = reply.m_mainlineId;
    ids.branchRepoId = reply.m_branchRepoId;
    return ids;
}
}  // namespace

// Writes the local half of a mapping and returns whether that worked. The folder must exist
// already. MOXSetWorkingFolder does not call this, so whoever uses that function records the
// folder separately with the ids it returns.
bool MOXRecordWorkingFolder(const CZQString& folder, const CZQString& branch, const CZQString& repository,
                            const CMOXWorkingFolderIds& ids) {
    CMOXCachedClientHiddenFile metadata(folder, false, 0);
    return metadata.SetWorkingDirectorySwitch(branch, repository, ids.mainlineId, ids.branchRepoId);
}

// Sets the mapping on the server only: no folder is made, nobody is asked and no metadata file is
// written. Those steps belong to SetWorkingDirectory.
CMOXResult MOXSetWorkingFolder(CMOXTransferChannel& channel, const CZQString& branch,
                               const CZQString& repository, const CZQString& folder, bool recursive,
                               uint32_t conflictResolution, CMOXWorkingFolderIds& ids) {
    // Reset first, so that after a failure ids does not hold the numbers of an earlier mapping.
    ids = CMOXWorkingFolderIds();
    CMOXRequestSetWorkDirectory request;
    // Called through the class, without an object, so both ways of setting a folder fill the
    // request alike.
    CMOXComms::PrepareSetWorkDirectory(request, branch, repository, folder, recursive, conflictResolution);
    return MOXExchangeOn<CMOXRequestSetWorkDirectoryResp>(
        channel, request, [&](CMOXRequestSetWorkDirectoryResp& reply) { ids = IdsOf(reply); });
}

CMOXResult MOXGetWorkingFolders(CMOXTransferChannel& channel, const CZQString& computer,
                                std::unique_ptr<CMOXWorkingDirList>& mappings,
                                std::unique_ptr<CMOXBranchList>& branches) {
    mappings.reset();
    branches.reset();
    CMOXRequestGetWorkingDirectories request;
    // The computer is sent as given. There is no fallback to this computer's own description,
    // unlike in RemoveWorkingDirectory.
    request.m_machine = computer;
    return MOXExchangeOn<CMOXRequestGetWorkingDirectoriesResp>(
        channel, request, [&](CMOXRequestGetWorkingDirectoriesResp& reply) {
            // Moved out of the reply, which is freed after the exchange. Either pointer stays null
            // if the reply did not carry that list.
            mappings = std::move(reply.m_mappings);
            branches = std::move(reply.m_branches);
        });
}

CMOXResult MOXRemoveWorkingFolder(CMOXTransferChannel& channel, const CZQString& computer,
                                  const CZQString& repository, const CZQString& branch, uint32_t mappingId) {
    CMOXRequestRemoveWorkingDirectory request;
    request.m_machine = computer;
    request.m_repository = repository;
    // The branch name travels in the field called m_third. This way of removing sends the name
    // together with the mapping's id, where RemoveWorkingDirectory gives a branch id.
    request.m_third = branch;
    request.m_mappingId = mappingId;
    return MOXStatusOn(channel, request);
}

void CMOXComms::PrepareSetWorkDirectory(CMOXRequestSetWorkDirectory& request, const CZQString& branch,
                                        const CZQString& repository, const CZQString& folder, bool recursive,
                                        uint32_t conflictResolution) {
    request.m_localDirectory = folder;
    request.m_branch = branch;
    request.m_repository = repository;
    request.m_recursive = recursive ? 1 : 0;
    request.m_conflictResolution = conflictResolution;
}

// Prepares the local folder, sets the mapping on the server and then records it in the folder. The
// steps keep this order so that a declined or impossible folder stops everything before the server
// has changed anything.
uint8_t CMOXComms::SetWorkingDirectory(const CMOXFolderQuestions& questions, const CZQString& branch,
                                       const CZQString& repository, const CZQString& localFolder,
                                       bool sendEmptyFolder, bool recursive, bool forThisComputer,
                                       uint32_t conflictResolution, bool createWithoutAsking) {
    // Everything done on the local disk depends on this. A mapping for another computer, or one
    // with an empty folder, goes straight to the request.
    const bool local = forThisComputer && !localFolder.IsEmpty();
    CZQString error;
    if (local) {
        const FolderState state = EnsureFolder(questions, localFolder, createWithoutAsking, error);
        if (state != FolderState::kReady) {
            // A declined question leaves the text empty, and the next line fills in the usual text
            // for the cancelled status. A folder that could not be made keeps its own message,
            // which names the folder.
            m_lastError = state == FolderState::kNotMade ? error : CZQString();
            if (m_lastError.IsEmpty()) MOXGetShownErrorTextForCmdStatus(CMOXCommsStatus::kCancelled, m_lastError);
            return CMOXCommsStatus::kCancelled;
        }
    }
    CMOXRequestSetWorkDirectory request;
    // sendEmptyFolder changes only what the server is told. With localFolder "/home/work" the
    // server gets an empty string, while the folder check and the metadata file still use
    // "/home/work".
    PrepareSetWorkDirectory(request, branch, repository, sendEmptyFolder ? CZQString() : localFolder, recursive,
                            conflictResolution);
    return RunOperation<CMOXRequestSetWorkDirectoryResp>(request, [&](CMOXRequestSetWorkDirectoryResp& reply) {
        if (!local) return CMOXCommsStatus::kOK;
        // The server has the setting; a folder or metadata file that cannot
        // be written is told as the metadata files not made (83): the
        // mapping stands, the local folder is not ready.
        const FolderState state = EnsureFolder(questions, localFolder, createWithoutAsking, error);
        // The folder went missing during the exchange and the user does not want it back. The
        // mapping was set as requested, so this is success, though no metadata file is written.
        if (state == FolderState::kDeclined) return CMOXCommsStatus::kOK;
        // The metadata is tried only in a folder that is ready; && skips the write otherwise.
        if (state == FolderState::kReady &&
            MOXRecordWorkingFolder(localFolder, branch, repository, IdsOf(reply)))
            return CMOXCommsStatus::kOK;
        // error is still empty when the folder was ready but its metadata file could not be
        // written. After a failed folder creation it already holds that message, which is kept.
        if (error.IsEmpty()) {
            error = "Cannot create hidden file in directory ";
            error += localFolder;
            error += ".";
        }
        m_lastError = error;
        // The cast keeps the lambda's return type the same as in its other returns; with differing
        // types the compiler could not deduce one.
        return static_cast<uint8_t>(kCmdStatusCannotEditHiddenFile);
    });
}

uint8_t CMOXComms::DoesWorkingDirMapToChildOfRepository(const CZQString& branch, const CZQString& repository,
                                                        const CZQString& localFolder, bool& maps, CZQString* text,
                                                        const CZQString& user) {
    maps = false;
    CMOXRequestDoesWorkingDirMapToChildOfRepository request;
    // An empty user means the one this object works for, m_userName.
    request.m_user = user.IsEmpty() ? m_userName : user;
    // The three numbered fields take branch, repository and local folder in this order. Their
    // names do not show a swap, so keep the order when changing this.
    request.m_first = branch;
    request.m_second = repository;
    request.m_third = localFolder;
    return RunOperation<CMOXRequestDoesWorkingDirMapToChildOfRepositoryResp>(
        request, [&](CMOXRequestDoesWorkingDirMapToChildOfRepositoryResp& reply) {
            maps = reply.m_mapsToChild != 0;
            // text may be null when the caller wants only the yes or no.
            if (text) *text = reply.m_resultText;
            return CMOXCommsStatus::kOK;
        });
}

uint8_t CMOXComms::GetShadowFolderStubList(const CZQString* branch, const CZQString* repository,
                                           CShadowFolderStubList*& list) {
    list = nullptr;
    CMOXRequestGetShadowFolderStubList request;
    // A null branch or repository leaves its field as the request was built, which is not quite
    // the same as passing an empty string: that one is assigned.
    if (branch) request.m_branch = *branch;
    if (repository) request.m_repository = *repository;
    return RunOperation<CMOXRequestGetShadowFolderStubListResp>(
        request, [&](CMOXRequestGetShadowFolderStubListResp& reply) {
            list = reply.m_list.Take();
            return CMOXCommsStatus::kOK;
        });
}

void CMOXComms::PrepareAddShadowFolder(CMOXRequestAddShadowFolder& request, const CShadowFolderStub& values) {
    request.m_shadowPath = values.m_shadowPath;
    request.m_repository = values.m_repository;
    request.m_branch = values.m_branch;
    request.m_fileDate = static_cast<uint32_t>(values.m_fileDate);
    request.m_eolFormat = static_cast<uint32_t>(values.m_eolFormat);
    request.m_recursive = values.m_recursive ? 1 : 0;
    // The flag is worded the negative way round: 0 says that an end-of-line format is given, which
    // holds here because m_eolFormat is filled just above.
    request.m_noEOLFormatGiven = 0;
}

// Null strings are accepted and sent as empty ones, since building a string from a null pointer
// would not be valid.
uint8_t CMOXComms::AddShadowFolder(const char* shadowPath, const char* repository, const char* branch,
                                   FileDate fileDate, eEOLFormat eolFormat, bool recursive) {
    // The stub is built with kNoNumber, as no number is known here; the branch is given by name in
    // the next statement.
    CShadowFolderStub values(shadowPath ? shadowPath : "", repository ? repository : "", CShadowFolderStub::kNoNumber,
                             fileDate, eolFormat, recursive);
    values.m_branch = branch ? branch : "";
    CMOXRequestAddShadowFolder request;
    PrepareAddShadowFolder(request, values);
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}

uint8_t CMOXComms::DeleteShadowFolder(const CZQString& shadowPath) {
    CMOXRequestRemoveShadowFolder request;
    request.m_shadowPath = shadowPath;
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}

uint8_t CMOXComms::UpdateShadowFolder(const CZQString& shadowPath) {
    CMOXRequestUpdateShadowFolder request;
    request.m_shadowPath = shadowPath;
    // This overload changes no setting. It names the folder and asks for a refresh, while the
    // overload that takes a stub sends changes and leaves this flag alone.
    request.m_refreshNow = 1;
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}

// Sends each of three settings with a flag that tells whether it changed. The values are filled in
// regardless: with only eolFormatChanged true the flags are 0, 1, 0, yet date and recursion carry
// the stub's values too. The flags therefore have to be right, as the values alone do not show
// what was meant.
void CMOXComms::PrepareShadowFolderChanges(CMOXRequestUpdateShadowFolder& request, const CShadowFolderStub& values,
                                           bool fileDateChanged, bool eolFormatChanged, bool recursiveChanged) {
    request.m_shadowPath = values.m_shadowPath;
    request.m_fileDateChanged = fileDateChanged ? 1 : 0;
    request.m_fileDate = static_cast<uint32_t>(values.m_fileDate);
    request.m_eolFormatChanged = eolFormatChanged ? 1 : 0;
    request.m_eolFormat = static_cast<uint32_t>(values.m_eolFormat);
    request.m_recursiveChanged = recursiveChanged ? 1 : 0;
    request.m_recursive = values.m_recursive ? 1 : 0;
}

uint8_t CMOXComms::UpdateShadowFolder(const CShadowFolderStub* shadow, bool fileDateChanged, bool eolFormatChanged,
                                      bool recursiveChanged) {
    // Tested before the stub is dereferenced below; no connection is made in this case.
    if (!shadow) return kBadArgument;
    CMOXRequestUpdateShadowFolder request;
    PrepareShadowFolderChanges(request, *shadow, fileDateChanged, eolFormatChanged, recursiveChanged);
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}
