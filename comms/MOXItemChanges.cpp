// The requests of the item changes (MOXItemChanges.h).
#include "comms/MOXItemChanges.h"
#include "comms/MOXChannelExchange.h"

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestAddRepository.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestChangeCustomFieldDefinition.h"
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXFileListObj.h"

// The request is filled by the same CMOXComms helper as in the channel form below, so a field
// added there reaches both; only the sending and the progress target differ.
CMOXResult MOXSetCustomFieldValuesBulk(CMOXComms& comms, const CZQString& branch, const CZQStringList& items,
                                       bool repository, bool recursive, const CMOXBulkCustomFieldValueList& values,
                                       CMOXProgressTarget* progress) {
    CMOXRequestSetCustomFieldValues request;
    CMOXComms::PrepareSetCustomFieldValuesBulk(request, branch, items, repository, recursive, &values);
    return comms.ResultOf(comms.SetCustomFieldValuesBulk(request, progress));
}

CMOXResult MOXSetCustomFieldValuesBulk(CMOXTransferChannel& channel, const CZQString& branch,
                                       const CZQStringList& items, bool repository, bool recursive,
                                       const CMOXBulkCustomFieldValueList& values) {
    CMOXRequestSetCustomFieldValues request;
    CMOXComms::PrepareSetCustomFieldValuesBulk(request, branch, items, repository, recursive, &values);
    return MOXStatusOn(channel, request);
}

// The event is copied whole into the request, so what the caller set in it is what is sent, and
// the caller's own event stays unchanged.
CMOXResult MOXRemoveItem(CMOXComms& comms, const CMOXChangelistRemoveEvent& event, CMOXProgressTarget* progress) {
    CMOXRequestDeleteFileOrDirectory request;
    request.m_event.CopyFrom(event);
    return comms.ResultOf(comms.RemoveFile(request, progress));
}

CMOXResult MOXRemoveItem(CMOXTransferChannel& channel, const CMOXChangelistRemoveEvent& event) {
    CMOXRequestDeleteFileOrDirectory request;
    request.m_event.CopyFrom(event);
    return MOXStatusOn(channel, request);
}

// A temporary request is built only so that its constructor lays out the event from the parts; the
// event is then copied out. MOXRenameItem later copies it into a request of its own, so the caller
// can keep or adjust the event between the two calls.
void MOXPrepareRenameEvent(CMOXChangelistRenameEvent& event, const CZQString& branch, const CZQString& repository,
                           const CZQString& currentName, const CZQString& newName, const CZQString& comment,
                           bool confirmShares) {
    const CMOXRequestRenameFileOrRepo request(branch, repository, currentName, newName, comment, confirmShares);
    event.CopyFrom(request.m_event);
}

// The request starts blank and gets its whole content from the event, so the names must already be
// in it, as MOXPrepareRenameEvent puts them.
CMOXResult MOXRenameItem(CMOXTransferChannel& channel, const CMOXChangelistRenameEvent& event) {
    CMOXRequestRenameFileOrRepo request;
    request.m_event.CopyFrom(event);
    return MOXStatusOn(channel, request);
}

CMOXResult MOXMoveItem(CMOXTransferChannel& channel, const CMOXChangelistMoveEvent& event) {
    CMOXRequestMoveFileOrRepo request;
    request.m_event.CopyFrom(event);
    return MOXStatusOn(channel, request);
}

CMOXResult MOXAddRepository(CMOXTransferChannel& channel, const CMOXChangelistCreateRepositoryEvent& event) {
    CMOXRequestAddRepository request;
    request.m_event.CopyFrom(event);
    return MOXStatusOn(channel, request);
}

// Sends one request per event and matches the answers to the events purely by place; the steps
// below keep that pairing intact.
CMOXResult MOXAddRepositories(CMOXComms& comms, const std::vector<const CMOXChangelistCreateRepositoryEvent*>& events,
                              std::vector<CMOXResult>& answers) {
    answers.clear();
    CMOXRequestBundledRequests bundle;
    for (const CMOXChangelistCreateRepositoryEvent* event : events) {
        auto* request = new CMOXRequestAddRepository();
        // A null event still sends a blank request. Skipping it would move the later answers up
        // one place and make the counts differ: three events with one null would bring two
        // answers.
        if (event) request->m_event.CopyFrom(*event);
        request->ValidateRequest();
        // The bundle has the request from here on; nothing in this function deletes it.
        bundle.AddRequest(request);
    }
    CMOXRequestBundledRequestsResp* raw = nullptr;
    const uint8_t status = comms.ProcessBundledRequestWithResponse(&bundle, raw);
    std::unique_ptr<CMOXRequestBundledRequestsResp> reply(raw);
    // The exchange's own status goes first; the client failure stands in only for a status of 0,
    // which would otherwise read as success with no answers.
    if (!reply || reply->GetResponseCount() == 0)
        return CMOXResult::Of(status ? status : uint8_t(kCmdStatusClientFailure), comms.GetLastErrorMessage());
    // Each answer belongs to the request at its place: a reply with more or
    // fewer answers than requests sent can not be matched, so none of it is
    // taken (an extra "already exists" would name a repository never sent).
    const uint32_t answerCount = reply->GetResponseCount();
    if (answerCount != events.size()) {
        CMOXResult mismatch = CMOXResult::Of(kCmdStatusGeneralError, CZQString());
        // For three events and two answers the text says that the server sent 2 answers to 3
        // requests. The casts give %u the unsigned int it expects.
        mismatch.text.SafeFormat("The server sent %u answers to %u requests to create a repository.",
                                 static_cast<unsigned>(answerCount), static_cast<unsigned>(events.size()));
        return mismatch;
    }
    // Responses count from 1 and the vector from 0, so response k lands in answers[k - 1] and
    // belongs to events[k - 1].
    for (uint32_t k = 1; k <= answerCount; ++k) {
        const CZQRequestResponse* member = reply->GetResponseAt(k);
        // A missing member is recorded as a client failure instead of being skipped, which keeps
        // the later answers at their places.
        const uint8_t memberStatus = member ? member->GetCommandStatus() : uint8_t(kCmdStatusClientFailure);
        answers.push_back(CMOXResult::Of(memberStatus, member && memberStatus != kCmdStatusOK
                                                           ? member->GetErrorTextRef()
                                                           : CZQString()));
    }
    // Success here means only that the answers could be matched; a refused repository shows in its
    // own entry of answers.
    return CMOXResult();
}

// These are defaulted here and not in the header because the header only declares CMOXFileListObj,
// and the unique_ptr needs the complete class to delete a record.
CMOXAddedRepository::CMOXAddedRepository() = default;
CMOXAddedRepository::~CMOXAddedRepository() = default;
CMOXAddedRepository::CMOXAddedRepository(CMOXAddedRepository&&) noexcept = default;
CMOXAddedRepository& CMOXAddedRepository::operator=(CMOXAddedRepository&&) noexcept = default;

// Asks for one listing per repository and keeps only the first row of each, since that row is the
// repository's own record.
CMOXResult MOXGetAddedRepositories(CMOXComms& comms, const CZQString& branch, const CZQStringList& repositories,
                                   std::vector<CMOXAddedRepository>& answers) {
    answers.clear();
    CMOXRequestBundledRequests bundle;
    bundle.SetBundleFlag(false);
    for (uint32_t i = 1; i <= repositories.GetCount(); ++i) {
        auto* request = new CMOXRequestGetFileList();
        // Strings count from 1; the loop's bounds keep the dereference to entries that exist.
        request->m_repository = *repositories.GetStringAt(i);
        request->m_branch = branch;
        request->m_secondFlag = 1;
        request->m_fifthFlag = 1;
        request->ValidateRequest();
        bundle.AddRequest(request);
    }
    CMOXRequestBundledRequestsResp* raw = nullptr;
    const CMOXResult result = comms.ResultOf(comms.ProcessBundledRequestWithResponse(&bundle, raw));
    std::unique_ptr<CMOXRequestBundledRequestsResp> reply(raw);
    // The vector was cleared at the start, so this return leaves it empty; a caller goes by its
    // size as well as by the result.
    if (!result.Ok() || !reply) return result;
    for (uint32_t k = 1; k <= reply->GetResponseCount(); ++k) {
        CMOXAddedRepository added;
        // The cast gives null for a missing member or an answer of another class. The entry is
        // still added, with listed false, so that entry k - 1 stays that of response k.
        auto* answer = dynamic_cast<CMOXRequestGetFileListResp*>(reply->GetResponseAt(k));
        const CMOXFileList* list = answer ? answer->GetFileList() : nullptr;
        if (list) {
            added.listed = true;
            added.resultText = answer->m_resultText;
            // An empty listing has no row to fetch: listed is then true, the result text is set
            // and record stays null.
            const CMOXFileListObj* first = list->GetCount() ? list->FetchMOXFileListObjAt(1) : nullptr;
            // The row is cloned because the reply is deleted when the function returns, while the
            // record lives on with the caller.
            if (first) added.record.reset(first->Clone());
        }
        answers.push_back(std::move(added));
    }
    return result;
}
