#include "comms/CMOXLookupValues.h"
#include "comms/MOXChannelExchange.h"
#include "protocol/CMOXRequestGetCustomFieldDefinitions.h"
#include "protocol/CMOXRequestServerOptions.h"
#include "protocol/CMOXRequestSetWorkDirectory.h"
#include "protocol/CZQRequestGen.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXOptions.h"

CMOXResult MOXGetPathFromId(CMOXTransferChannel& channel, const CZQString& mainlineId, uint32_t branchRepoId,
                            CZQString& branch, CZQString& repository) {
    branch.Empty(0);
    repository.Empty(0);
    CMOXRequestGetPathFromID request;
    request.m_mainlineId = mainlineId;
    request.m_branchRepoId = branchRepoId;
    return MOXExchangeOn<CMOXRequestGetPathFromIDResp>(channel, request,
                                                       [&](CMOXRequestGetPathFromIDResp& reply) {
                                                           branch = reply.m_branch;
                                                           repository = reply.m_repository;
                                                       });
}

CMOXResult MOXGetServerOptions(CMOXTransferChannel& channel, std::unique_ptr<CMOXOptions>& options) {
    options.reset();
    bool carried = false;
    CMOXRequestGetMOXOptions request;
    const CMOXResult result = MOXExchangeOn<CMOXRequestGetMOXOptionsResp>(
        channel, request, [&](CMOXRequestGetMOXOptionsResp& reply) {
            carried = reply.m_options.Get() != nullptr;
            if (carried)
                options.reset(reply.m_options.IsOwned() ? reply.m_options.Take()
                                                        : new CMOXOptions(*reply.m_options.Get()));
        });
    return result.Ok() && !carried ? CMOXResult::WrongReply() : result;
}

CMOXResult MOXGetCustomFieldDefinitions(CMOXTransferChannel& channel,
                                        std::unique_ptr<CMOXCustomFieldList>& definitions) {
    definitions.reset();
    CMOXRequestGetCustomFieldDefinitions request;
    const CMOXResult result = MOXExchangeWholeOn<CMOXRequestGetCustomFieldDefinitionsResp>(
        channel, request,
        [&](CMOXRequestGetCustomFieldDefinitionsResp& reply) { definitions.reset(reply.TakeDefinitions()); });
    return result.Ok() && !definitions ? CMOXResult::WrongReply() : result;
}

CMOXResult MOXSetServerOptions(CMOXTransferChannel& channel, const CMOXOptions& options) {
    CMOXRequestSetMOXOptions request;
    request.m_options.Set(const_cast<CMOXOptions*>(&options));
    const CMOXResult result = MOXStatusOn(channel, request);
    request.m_options.Set(nullptr);
    return result;
}

CMOXResult MOXCheckForProductUpdate(CMOXTransferChannel& channel) {
    CVRRequestGetProductUpdateInformation request;
    return MOXStatusOn(channel, request);
}
