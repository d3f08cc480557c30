/*
 * Runs the security group and repository security operations as free functions over a channel the
 * caller passes in. Each fills a request from its arguments and makes one exchange. The changing
 * operations return the result of MOXStatusOn, while the reading ones use MOXExchangeWholeOn with
 * a handler that moves records from the reply into the caller's unique_ptrs. The readers reset
 * those pointers first, so a failed exchange leaves no older records behind.
 */
#include "comms/CMOXSecurityValues.h"
#include "comms/MOXChannelExchange.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CZQSecurityInfo.h"
#include "protocol/CMOXRequestRepositorySecurity.h"
#include "protocol/CMOXRequestSecurityGroup.h"
#include "records/CMOXSecurityGroup.h"

CMOXResult MOXGetSecurityGroups(CMOXTransferChannel& channel, std::unique_ptr<CMOXSecurityGroupList>& groups,
                                const CZQString& name, const CAdvDynamicArray* ids) {
    groups.reset();
    CMOXRequestGetSecGroupList request;
    request.m_groupName = name;
    // The array counts from 1, so three ids are read at 1, 2 and 3. The null test comes first in
    // the condition, which lets a caller leave out the ids and send the name alone.
    for (uint32_t i = 1; ids && i <= ids->GetCount(); ++i) request.m_groupIds.AddUInt32(ids->GetUInt32At(i));
    return MOXExchangeWholeOn<CMOXRequestGetSecGroupListResp>(
        channel, request, [&](CMOXRequestGetSecGroupListResp& reply) { groups = std::move(reply.m_groups); });
}

// Detail and branches arrive in one reply but are moved separately and untested, so check each
// pointer as well as the result.
CMOXResult MOXGetSecurityGroupDetail(CMOXTransferChannel& channel, const CZQString& name,
                                     std::unique_ptr<CMOXSecurityGroupDetail>& detail,
                                     std::unique_ptr<CMOXBranchesWithSpecificSecurity>& branches) {
    detail.reset();
    branches.reset();
    CMOXRequestGetSecurityGroupDetail request;
    request.m_purpose = CMOXRequestGetSecurityGroupDetail::kPurposeView;
    request.m_groupName = name;
    return MOXExchangeWholeOn<CMOXRequestGetSecurityGroupDetailResp>(
        channel, request, [&](CMOXRequestGetSecurityGroupDetailResp& reply) {
            detail = std::move(reply.m_detail);
            branches = std::move(reply.m_branches);
        });
}

CMOXResult MOXSaveSecurityGroup(CMOXTransferChannel& channel, const CMOXSecurityGroupChange& change) {
    CMOXRequestSetSecGroupInfo request;
    request.m_groupName = change.name;
    request.m_newGroup = change.isNew ? 1 : 0;
    // An empty text counts as not set: "" sends the flag as 0, "QA" as 1. The note follows the
    // same rule.
    request.m_descriptionSet = change.description.IsEmpty() ? 0 : 1;
    request.m_description = change.description;
    request.m_noteSet = change.note.IsEmpty() ? 0 : 1;
    request.m_note = change.note;
    request.m_usersToAdd.AddStringListToList(change.usersToAdd);
    request.m_usersToRemove.AddStringListToList(change.usersToRemove);
    // Both command sets are optional. A null pointer leaves the request's own default, and a set
    // that is present is copied, so the caller's stays unchanged.
    if (change.commandsToGrant) request.m_commandsToGrant = *change.commandsToGrant;
    if (change.commandsToRevoke) request.m_commandsToRevoke = *change.commandsToRevoke;
    return MOXStatusOn(channel, request);
}

CMOXResult MOXRenameSecurityGroup(CMOXTransferChannel& channel, const CZQString& currentName,
                                  const CZQString& newName) {
    CMOXRequestRenameSecGroup request;
    request.m_currentName = currentName;
    request.m_newName = newName;
    return MOXStatusOn(channel, request);
}

CMOXResult MOXRemoveSecurityGroup(CMOXTransferChannel& channel, const CZQString& name) {
    CMOXRequestRemoveSecGroup request;
    request.m_groupName = name;
    return MOXStatusOn(channel, request);
}

CMOXResult MOXGetRepositorySecurity(CMOXTransferChannel& channel, const CZQString& mainline,
                                    const CZQString& branch, const CZQString& repository,
                                    std::unique_ptr<CRepositorySecurityEditInfo>& info) {
    info.reset();
    CMOXRequestGetRepositorySecurityProperties request;
    request.m_mainline = mainline;
    request.m_branch = branch;
    request.m_repository = repository;
    const CMOXResult result = MOXExchangeWholeOn<CMOXRequestGetRepositorySecurityPropertiesResp>(
        channel, request,
        [&](CMOXRequestGetRepositorySecurityPropertiesResp& reply) { info = std::move(reply.m_info); });
    // An exchange that went well but brought no record becomes WrongReply, so an Ok result means
    // info is filled. A failure is passed on as it is.
    return result.Ok() && !info ? CMOXResult::WrongReply() : result;
}

CMOXResult MOXSetRepositorySecurity(CMOXTransferChannel& channel, const CRepositorySecurityEditInfo& info) {
    CMOXRequestSetRepositorySecurityProperties request;
    // The request points at the caller's record and does not copy it, so info must stay alive and
    // unchanged until the exchange below returns.
    request.m_info = &info;
    return MOXStatusOn(channel, request);
}
