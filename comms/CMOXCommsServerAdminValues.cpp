#include "comms/CMOXComms.h"
#include "comms/CMOXServerAdminValues.h"
#include "comms/MOXChannelExchange.h"
#include "protocol/CMOXRequestProxyServer.h"
#include "protocol/CMOXRequestShadowFolder.h"
#include "records/CMOXProxyServerItem.h"
#include "records/CShadowFolderStub.h"

CMOXResult MOXGetProxies(CMOXTransferChannel& channel, const CZQString& name,
                         std::unique_ptr<CMOXProxyServerItemList>& list) {
    list.reset();
    CMOXRequestGetProxyServerItemList request;
    request.m_proxyName = name;
    return MOXExchangeOn<CMOXRequestGetProxyServerItemListResp>(
        channel, request, [&](CMOXRequestGetProxyServerItemListResp& reply) {
            // A read reply holds the list it read.
            if (reply.m_list.IsOwned()) list.reset(reply.m_list.Take());
        });
}

CMOXResult MOXSaveProxy(CMOXTransferChannel& channel, const CMOXProxyServerItem& item, bool isNew) {
    CMOXRequestChangeProxyServerItem request;
    request.m_isNew = isNew ? 1 : 0;
    request.m_item.Set(const_cast<CMOXProxyServerItem*>(&item));
    const CMOXResult result = MOXStatusOn(channel, request);
    request.m_item.Set(nullptr);
    return result;
}

CMOXResult MOXRemoveProxy(CMOXTransferChannel& channel, uint32_t recordId) {
    CMOXRequestSetProxyServerItemDeleted request;
    request.m_recordIds.AddUInt32(recordId);
    return MOXStatusOn(channel, request);
}

CMOXResult MOXGetShadowFolders(CMOXTransferChannel& channel, const CZQString& repository,
                               const CZQString& branch, std::unique_ptr<CShadowFolderStubList>& list) {
    list.reset();
    CMOXRequestGetShadowFolderStubList request;
    request.m_repository = repository;
    request.m_branch = branch;
    return MOXExchangeOn<CMOXRequestGetShadowFolderStubListResp>(
        channel, request, [&](CMOXRequestGetShadowFolderStubListResp& reply) {
            if (reply.m_list.IsOwned()) list.reset(reply.m_list.Take());
        });
}

CMOXResult MOXAddShadowFolder(CMOXTransferChannel& channel, const CShadowFolderStub& values, bool eolGiven) {
    CMOXRequestAddShadowFolder request;
    CMOXComms::PrepareAddShadowFolder(request, values);
    request.m_noEOLFormatGiven = eolGiven ? 0 : 1;
    return MOXStatusOn(channel, request);
}

CMOXResult MOXRemoveShadowFolder(CMOXTransferChannel& channel, const CMOXShadowFolderRemoval& removal) {
    CMOXRequestRemoveShadowFolder request;
    if (removal.byPath) {
        request.m_shadowPath = removal.shadowPath;
    } else {
        request.m_removeAllOfRepositoryAndBranch = removal.all ? 1 : 0;
        request.m_repository = removal.repository;
        request.m_branch = removal.branch;
    }
    return MOXStatusOn(channel, request);
}

CMOXResult MOXChangeShadowFolder(CMOXTransferChannel& channel, const CMOXShadowFolderChange& change) {
    CMOXRequestUpdateShadowFolder request;
    if (change.values)
        CMOXComms::PrepareShadowFolderChanges(request, *change.values, change.fileDateChanged,
                                              change.eolFormatChanged, change.recursiveChanged);
    request.m_repository = change.repository;
    request.m_branch = change.branch;
    request.m_refreshNow = change.refreshNow ? 1 : 0;
    return MOXStatusOn(channel, request);
}
