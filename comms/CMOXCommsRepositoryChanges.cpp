// Removal and repository changes of the communications object: files and
// repositories removed, restored, created, renamed, moved and copied,
// check-outs voided and history comments changed. Each is one request.
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "comms/CMOXFileOperationValues.h"
#include "comms/CMOXTrackerValues.h"
#include "comms/MOXChannelExchange.h"
#include "comms/MOXPathUtils.h"
#include "protocol/CMOXReqUpdateComments.h"
#include "protocol/CMOXRequestAddRepository.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "protocol/CMOXRequestCopyFile.h"
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXFileListObj.h"

using MOXPathUtils::Std;
using MOXPathUtils::Z;

namespace {

// The first component of a repository path: its mainline.
CZQString MainlineOf(const CZQString& repositoryPath) {
    // Leading slashes are dropped first, as otherwise the first component would be empty.
    // "/Main/src/lib" becomes "Main/src/lib", the slash is found at 4, and "Main" is returned.
    // Without a slash find gives npos and the path is returned whole; an empty path or one made of
    // slashes gives an empty string.
    std::string path = Std(repositoryPath);
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    return Z(path.substr(0, path.find('/')));
}

}  // namespace

// Fills the event inside a delete request, copying the names in. Fields not listed here keep what
// the event was created with, so it is meant for a fresh request.
void CMOXComms::PrepareRemoveEvent(CMOXChangelistRemoveEvent& event, const CZQString& branch,
                                   const CZQString& repositoryPath, const CZQString& fileName,
                                   const CZQString& comment, bool recursive, bool destroy) {
    event.m_branch = branch;
    event.m_repository = repositoryPath;
    event.m_name = fileName;
    event.SetComment(comment);
    event.m_forceRecursive = recursive;
    event.m_destroy = destroy;
}

// Fills the event inside a move request. The destination path goes into m_text, while m_repository
// holds the source; movingRepository tells the server which kind of item is being moved.
void CMOXComms::PrepareMoveEvent(CMOXChangelistMoveEvent& event, bool movingRepository, const CZQString& branch,
                                 const CZQString& repositoryPath, const CZQString& destinationRepositoryPath,
                                 const CZQString& fileName, const CZQString& comment) {
    event.m_isRepository = movingRepository;
    event.m_branch = branch;
    event.m_repository = repositoryPath;
    event.m_text = destinationRepositoryPath;
    event.m_name = fileName;
    event.SetComment(comment);
}

// Runs a request whose reply matters only for its text. text is emptied first and stays empty if
// no reply arrives. With onSuccessToo false, text is non-empty only after a failure; with true, a
// text can accompany kOK, so callers must go by the status.
uint8_t CMOXComms::ExchangeForText(CZQRequest& request, bool onSuccessToo, CZQString& text) {
    text = CZQString();
    CZQRequestResponse* raw = nullptr;
    const uint8_t status = ExchangeWithProgress(request, nullptr, false, raw);
    // The reply is owned here and freed on return, so its text has to be copied out before that.
    std::unique_ptr<CZQRequestResponse> reply(raw);
    if (raw && (onSuccessToo || status != CMOXCommsStatus::kOK)) raw->GetErrorText(text);
    return status;
}

uint8_t CMOXComms::RemoveFile(CMOXRequestDeleteFileOrDirectory& request, CMOXProgressTarget* progress) {
    // Byte counts are switched on only if nobody has decided yet. The test has to come before the
    // next statement marks the choice as made; the mark then keeps a later call with the same
    // target from overriding a setting changed in between.
    if (progress && !progress->m_byteCountChoiceMade) progress->m_showByteCounts = true;
    if (progress) progress->m_byteCountChoiceMade = true;
    CMOXProgressUse use;
    // A pointer to a member, not to an object: it names the place in the progress state that the
    // target is to occupy while the request runs.
    use.slot = &CMOXProgressState::fileAddOrGet;
    use.target = progress;
    use.noBusyCursor = true;
    // TakeNothing stands in for a callback, as the reply carries nothing the caller needs; the
    // status and m_lastError are the whole outcome.
    return RunOperation<CZQRequestResponse>(request, use, TakeNothing);
}

// errorText is filled on failure only, and is empty after a restore that worked.
uint8_t CMOXComms::RestoreFileOrDir(CMOXRequestUndeleteFileOrDirectory& request, CZQString& errorText) {
    return ExchangeForText(request, false, errorText);
}

uint8_t CMOXComms::RemoveRepository(CMOXRequestDeleteFileOrDirectory& request) {
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}

// Passes on the reply's text after success as well, so a non-empty text does not mean that the
// creation failed.
uint8_t CMOXComms::CreateRepository(CMOXRequestAddRepository& request, CZQString& text) {
    return ExchangeForText(request, true, text);
}

// Builds the event itself and then uses the overload above. result.text can hold a text even when
// the status is good, so it must not be read as an error by itself.
CMOXResult CMOXComms::CreateRepository(const CZQString& branch, const CZQString& parentPath, const CZQString& name,
                                       const CZQString& comment) {
    CMOXRequestAddRepository request;
    CMOXChangelistCreateRepositoryEvent& event = request.m_event;
    event.m_branch = branch;
    event.m_repository = parentPath;
    event.m_name = name;
    event.SetComment(comment);
    CMOXResult result;
    result.status = CreateRepository(request, result.text);
    // The path in the result is that of the parent, not of the new repository.
    result.path = parentPath;
    return result;
}

// Builds the delete request from plain values for callers that show no progress. recursive and
// destroy are passed into the event unchanged; nothing here checks whether they fit the named
// item.
uint8_t CMOXComms::RemoveFile(const CZQString& branch, const CZQString& repositoryPath, const CZQString& fileName,
                              const CZQString& comment, bool recursive, bool destroy) {
    CMOXRequestDeleteFileOrDirectory request;
    PrepareRemoveEvent(request.m_event, branch, repositoryPath, fileName, comment, recursive, destroy);
    return RunOperation<CZQRequestResponse>(request, TakeNothing, true);
}

uint8_t CMOXComms::VoidCheckoutFile(const CZQString& branch, const CZQString& fileName,
                                    const CZQString& repositoryPath) {
    CMOXRequestVoidcheckoutFile request;
    request.m_user = repositoryPath;
    request.m_file = fileName;
    request.m_branch = branch;
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}

// Voids several check-outs in one bundle and reports the first problem with the file it concerns.
// Members are handled one by one on the reply side, so a failure does not mean that the other
// check-outs were left as they were.
CMOXResult CMOXComms::VoidCheckouts(const CZQString& branch,
                                    const std::vector<std::pair<CZQString, CZQString>>& userAndFile) {
    CMOXRequestBundledRequests bundle;
    for (const auto& [user, file] : userAndFile) {
        // The smart pointer holds the request while its fields are set; release then passes it to
        // the bundle, which owns it from there.
        auto request = std::make_unique<CMOXRequestVoidcheckoutFile>();
        request->m_user = user;
        request->m_file = file;
        request->m_branch = branch;
        bundle.AddRequest(request.release());
    }
    CMOXRequestBundledRequestsResp* raw = nullptr;
    CMOXResult result = ResultOf(ProcessBundledRequestWithResponse(&bundle, raw));
    std::unique_ptr<CMOXRequestBundledRequestsResp> reply(raw);
    // The result is part of the loop condition, so the walk stops at the first failed member and
    // its status is not overwritten by a later one.
    for (uint32_t i = 1; result.Ok() && reply && i <= reply->GetResponseCount(); ++i) {
        const CZQRequestResponse* member = reply->GetResponseAt(i);
        // Member i answers entry i - 1: a failure in reply 2 names the file of userAndFile[1]. The
        // size check gives an empty path for a reply beyond the entries sent.
        if (member && member->GetCommandStatus() != kCmdStatusOK)
            result = CMOXResult::Of(member->GetCommandStatus(), member->GetErrorTextRef(),
                                    i <= userAndFile.size() ? userAndFile[i - 1].second : CZQString());
    }
    // A reply that leaves check-outs unanswered: the first of them is named.
    if (result.Ok() && reply) {
        const CMOXResult unanswered =
            ShortBundleReply(*reply, static_cast<uint32_t>(userAndFile.size()), "check-outs to void.");
        // The number of replies is also the index of the first unanswered entry. With five
        // check-outs and three replies it is 3, so userAndFile[3], the fourth one, is named.
        const size_t first = reply->GetResponseCount();
        if (!unanswered.Ok())
            result = CMOXResult::Of(unanswered.status, unanswered.text,
                                    first < userAndFile.size() ? userAndFile[first].second : CZQString());
    }
    // Keeps m_lastError in step with the returned result. The text derived from the status goes
    // into m_lastError alone; result.text may still be empty.
    if (!result.Ok()) {
        m_lastError = result.text;
        if (m_lastError.IsEmpty()) MOXGetShownErrorTextForCmdStatus(result.status, m_lastError);
    }
    return result;
}

uint8_t CMOXComms::RenameFileOrRepo(const char* branch, const char* repositoryPath, const char* oldName,
                                    const char* newName, const char* comment, bool refuseShared) {
    // Null arguments are allowed and become empty strings, since a string must not be built from a
    // null pointer.
    auto text = [](const char* s) { return Z(s ? s : ""); };
    CMOXRequestRenameFileOrRepo request(text(branch), text(repositoryPath), text(oldName), text(newName),
                                        text(comment), refuseShared);
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}

// Moves a file or a whole repository, depending on movingRepository, by way of one event. progress
// may be left null by callers that show none, as it is just passed along.
uint8_t CMOXComms::MoveFileOrRepository(bool movingRepository, const CZQString& branch,
                                        const CZQString& repositoryPath,
                                        const CZQString& destinationRepositoryPath, const CZQString& fileName,
                                        const CZQString& comment, CMOXProgressTarget* progress) {
    CMOXRequestMoveFileOrRepo request;
    PrepareMoveEvent(request.m_event, movingRepository, branch, repositoryPath, destinationRepositoryPath, fileName,
                     comment);
    return RunOperation<CZQRequestResponse>(request, CMOXProgressUse::Generic(progress, true), TakeNothing);
}

// Copies one version of a file to a new place. On success the caller owns newFile, which may still
// be null if the reply carried no file, so it has to be tested apart from the status.
uint8_t CMOXComms::CopyRepositoryFile(const CZQString& sourceBranch, const CZQString& sourceRepositoryPath,
                                      const CZQString& sourceFileName, const CZQString& sourceVersion,
                                      const CZQString& destinationBranch,
                                      const CZQString& destinationRepositoryPath,
                                      const CZQString& destinationFileName, const CZQString& comment,
                                      bool firstFlag, bool secondFlag, CMOXFileListObj*& newFile,
                                      CMOXProgressTarget* progress, const CMOXAttachActionList* attachActions) {
    newFile = nullptr;
    // The request takes the destination first and the source second, the reverse of this method's
    // parameters. They are all strings, so the compiler would not notice a swap, and the copy
    // would run in the wrong direction.
    CMOXRequestCopyFile request(destinationBranch, destinationRepositoryPath, destinationFileName, sourceBranch,
                                sourceRepositoryPath, sourceFileName, sourceVersion, comment, firstFlag);
    // firstFlag goes in through the constructor, but secondFlag has no parameter there and is set
    // in the event directly.
    request.m_event.m_flags[1] = secondFlag;
    if (attachActions && attachActions->GetCount() > 0) {
        // The link is the qualified name of the new file. Branch "Main", path "Main/src" and name
        // "a.cpp" give "Main::Main/src/a.cpp". It is built from the destination, so the
        // attachments will refer to the copy and not to the source.
        CZQString link = destinationBranch;
        link += "::";
        link += destinationRepositoryPath;
        link += "/";
        link += destinationFileName;
        MOXCopyActionsForNewFile(*attachActions, link, request.m_event.m_attachActions);
    }
    return RunOperation<CMOXRequestCopyFileResp>(request, CMOXProgressUse::Generic(progress, false),
                                                 [&](CMOXRequestCopyFileResp& reply) {
                                                     newFile = reply.m_file.release();
                                                     return CMOXCommsStatus::kOK;
                                                 });
}

// The channel form of the copy. It sets the event's second flag itself, where CopyRepositoryFile
// leaves that to its caller, and hands the new file over in a smart pointer.
CMOXResult MOXCopyFile(CMOXTransferChannel& channel, const CMOXFileCopy& copy,
                       std::unique_ptr<CMOXFileListObj>& newFile) {
    newFile.reset();
    CMOXRequestCopyFile request(copy.branch, copy.repository, copy.name, copy.sourceBranch,
                                copy.sourceRepository, copy.sourceFile, copy.sourceVersion, copy.comment,
                                copy.overwrite);
    request.m_event.m_flags[1] = true;
    if (copy.attachActions) {
        std::string link = Std(copy.branch) + "::" + Std(copy.repository);
        // The separator is added only if the path does not already end in one: "Main::Main/src"
        // gets a slash, "Main::Main/src/" does not.
        if (link.empty() || link.back() != '/') link += "/";
        link += Std(copy.name);
        for (uint32_t i = 1; i <= copy.attachActions->GetCount(); ++i) {
            // A clone is changed and added, so the caller's actions keep their own file name and
            // can be used for another copy. The list is counted from 1, hence the loop bounds.
            CMOXAttachAction* action = copy.attachActions->GetAttachAction(i)->Clone();
            action->m_qualifiedFileName = Z(link);
            request.m_event.m_attachActions.AddAttachActionToList(action);
        }
    }
    return MOXExchangeOn<CZQRequestResponse>(channel, request, [&](CZQRequestResponse& reply) {
        // The exchange accepts a general reply, so one of another type is no error here: newFile
        // stays null and the result can still be good.
        if (auto* copied = dynamic_cast<CMOXRequestCopyFileResp*>(&reply))
            newFile = std::move(copied->m_file);
    });
}

// Changes the comment of one history event, picked out by its record id and event type; the
// branch, mainline and file path go along with them.
uint8_t CMOXComms::UpdateComments(const CZQString& branch, const CZQString& repositoryPath,
                                  const CZQString& fileName, const CZQString& comment, int16_t eventType,
                                  uint32_t eventRecordId) {
    CMOXReqUpdateComments request;
    request.m_eventRecordID = eventRecordId;
    request.m_eventType = eventType;
    request.m_comment = comment;
    request.m_mainline = MainlineOf(repositoryPath);
    request.m_branch = branch;
    // The path is joined in a copy because repositoryPath is const. "Main/src" and "a.cpp" give
    // "Main/src/a.cpp"; the slash is added without a test, so repositoryPath should come without a
    // trailing one.
    CZQString path = repositoryPath;
    path += "/";
    path += fileName;
    request.m_filePath = path;
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}
