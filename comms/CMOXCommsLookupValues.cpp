#include "comms/CMOXLookupValues.h"
#include "comms/MOXChannelExchange.h"
#include "protocol/CMOXRequestChangeCustomFieldDefinition.h"
#include "protocol/CMOXRequestGetCustomFieldDefinitions.h"
#include "protocol/CMOXRequestServerOptions.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CMOXRequestSetWorkDirectory.h"
#include "protocol/CZQRequestConnect.h"
#include "protocol/CZQRequestGen.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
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

CMOXResult MOXGetIdFromPath(CMOXTransferChannel& channel, const CZQString& mainline, const CZQString& path,
                            CZQString& mainlineId, uint32_t& id) {
    mainlineId.Empty(0);
    id = 0xFFFFFFFFu;
    CMOXRequestGetIDFromPath request;
    request.m_text = path;
    request.m_mainline = mainline;
    return MOXExchangeOn<CMOXRequestGetIDFromPathResp>(channel, request,
                                                       [&](CMOXRequestGetIDFromPathResp& reply) {
                                                           mainlineId = reply.m_mainlineId;
                                                           id = reply.m_id;
                                                       });
}

CMOXResult MOXGetSingleSignOnTarget(CMOXTransferChannel& channel, CZQString& target) {
    target.Empty(0);
    CZQRequestGetTargetForSSO request;
    return MOXExchangeOn<CZQRequestResponse>(channel, request, [&](CZQRequestResponse& reply) {
        if (auto* answer = dynamic_cast<CZQRequestGetTargetForSSOResp*>(&reply))
            target = answer->GetServiceTarget();
    });
}

CMOXResult MOXLogoff(CMOXTransferChannel& channel) {
    CMOXRequestLogoff request;
    return MOXStatusOn(channel, request);
}

CMOXResult MOXGetServerAboutText(CMOXTransferChannel& channel, CZQString& text) {
    text.Empty(0);
    CZQRequestGetAboutText request;
    return MOXExchangeOn<CZQRequestGetAboutTextResp>(
        channel, request, [&](CZQRequestGetAboutTextResp& reply) { text = reply.m_aboutText; });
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
    return MOXExchangeWholeOn<CMOXRequestGetCustomFieldDefinitionsResp>(
        channel, request,
        [&](CMOXRequestGetCustomFieldDefinitionsResp& reply) { definitions.reset(reply.TakeDefinitions()); });
}

CMOXResult MOXSaveCustomField(CMOXTransferChannel& channel, const CMOXCustomField& field, bool isNew) {
    CMOXRequestChangeCustomFieldDefinition request(&field, isNew);
    return MOXStatusOn(channel, request);
}

CMOXResult MOXSetCustomFieldRemoved(CMOXTransferChannel& channel, uint32_t fieldId, bool removed) {
    CMOXRequestSetCustomFieldDeleted request;
    request.AddFieldID(fieldId);
    request.m_deleted = removed;
    return MOXStatusOn(channel, request);
}

CMOXResult MOXSetCustomFieldValues(CMOXTransferChannel& channel, const CZQString& branch,
                                   const CZQString& filePath, const CMOXCustomFieldValueList& values) {
    CMOXRequestSetCustomFieldValues request;
    request.m_branch = branch;
    request.m_items.AddStringToList(filePath);
    request.SetValues(&values);
    return MOXStatusOn(channel, request);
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

CMOXResult MOXEndMultipleTransactions(CMOXTransferChannel& channel) {
    CMOXRequestDoneWithMultipleTransactions request;
    return MOXStatusOn(channel, request);
}
