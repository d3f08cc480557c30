#include "comms/CMOXSecurityValues.h"
#include "comms/MOXChannelExchange.h"
#include "foundation/records/CZQSecurityInfo.h"
#include "protocol/CMOXRequestRepositorySecurity.h"
#include "protocol/CMOXRequestSecurityGroup.h"
#include "records/CMOXSecurityGroup.h"

CMOXResult MOXGetSecurityGroups(CMOXTransferChannel& channel,
                                std::unique_ptr<CMOXSecurityGroupList>& groups) {
    groups.reset();
    CMOXRequestGetSecGroupList request;
    const CMOXResult result = MOXExchangeWholeOn<CMOXRequestGetSecGroupListResp>(
        channel, request, [&](CMOXRequestGetSecGroupListResp& reply) { groups = std::move(reply.m_groups); });
    return result.Ok() && !groups ? CMOXResult::WrongReply() : result;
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
    return result.Ok() && !info ? CMOXResult::WrongReply() : result;
}

CMOXResult MOXSetRepositorySecurity(CMOXTransferChannel& channel, const CRepositorySecurityEditInfo& info) {
    CMOXRequestSetRepositorySecurityProperties request;
    request.m_info = &info;
    return MOXStatusOn(channel, request);
}
