#include "comms/CMOXTrackerValues.h"
#include "comms/MOXChannelExchange.h"
#include "protocol/CMOXRequestAttachToBrindelWithEvents.h"
#include "protocol/CMOXRequestExternalIssues.h"
#include "protocol/CMOXRequestFetchZQCoreItemDataForAttach.h"
#include "protocol/CMOXRequestFetchZQDatabaseConfigurationList.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXExpandedZQCoreItemRecord.h"
#include "records/CMOXExternalIssueItem.h"
#include "records/CMOXZQDatabaseConfiguration.h"

CMOXResult MOXGetTrackerConnections(CMOXTransferChannel& channel,
                                    std::vector<std::unique_ptr<CMOXZQDatabaseConfiguration>>& connections) {
    connections.clear();
    CMOXRequestFetchZQDatabaseConfigurationList request;
    return MOXExchangeOn<CMOXRequestFetchZQDatabaseConfigurationListResp>(
        channel, request, [&](CMOXRequestFetchZQDatabaseConfigurationListResp& reply) {
            connections = std::move(reply.m_connections);
        });
}

CMOXResult MOXGetTrackerItems(CMOXTransferChannel& channel, const CMOXTrackerItemQuery& query,
                              CMOXExpandedZQCoreItemRecordList& items, bool& complete) {
    complete = true;
    CMOXRequestFetchZQCoreItemDataForAttach request;
    request.m_user = query.user;
    request.m_password = query.password;
    if (query.connection) request.m_connection = *query.connection;
    request.m_tableCode = query.itemKind;
    request.m_filter = query.filter;
    for (uint32_t number : query.numbers) request.m_items.AppendIdentifier(0, number);
    std::unique_ptr<CMOXExpandedZQCoreItemRecordList> found;
    const auto ask = [&] {
        found.reset();
        return MOXExchangeOn<CMOXRequestFetchZQCoreItemDataForAttachResp>(
            channel, request, [&](CMOXRequestFetchZQCoreItemDataForAttachResp& reply) {
                complete = reply.IsComplete();
                found = std::move(reply.m_items);
            });
    };
    CMOXResult result = ask();
    if (!result.Ok() || !complete) return result;
    if ((!found || found->GetCount() == 0) && request.m_items.GetCount() > 0) {
        // None of the numbers was found: ask for every item of the kind.
        request.m_items.Empty();
        result = ask();
        if (!result.Ok() || !complete) return result;
    }
    if (found) items.AppendItemsFromList(*found);
    return result;
}

CMOXResult MOXAttachToTracker(CMOXTransferChannel& channel, const CMOXAttachActionList& actions) {
    CMOXRequestAttachToBrindelWithEvents request;
    actions.Clone(request.m_attachActions);
    return MOXStatusOn(channel, request);
}

CMOXResult MOXGetExternalIssue(CMOXTransferChannel& channel, const CZQString& connection,
                               const CZQString& issueId, const CZQString& user, const CZQString& password,
                               std::unique_ptr<CMOXExternalIssueItem>& item) {
    item.reset();
    CMOXRequestGetExternalIssueCustomFields request;
    request.m_login.m_user = user;
    request.m_login.m_password = password;
    request.m_connection = connection;
    request.m_issueIDs.Adopt(new CZQStringList())->AddStringToList(issueId);
    return MOXExchangeOn<CMOXRequestGetExternalIssueCustomFieldsResp>(
        channel, request, [&](CMOXRequestGetExternalIssueCustomFieldsResp& reply) {
            // The issue the reply read is handed over.
            if (reply.m_issue.IsOwned()) item.reset(reply.m_issue.Take());
        });
}
