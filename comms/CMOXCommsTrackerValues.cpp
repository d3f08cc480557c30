#include "comms/CMOXTrackerValues.h"
#include "comms/MOXChannelExchange.h"
#include "protocol/CMOXRequestAttachMOXFileToDefect.h"
#include "protocol/CMOXRequestAttachToBrindelWithEvents.h"
#include "protocol/CMOXRequestExternalIssues.h"
#include "protocol/CMOXRequestFetchZQCoreItemDataForAttach.h"
#include "protocol/CMOXRequestFetchZQDatabaseConfigurationList.h"
#include "protocol/CMOXRequestZQDatabaseConfigurations.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXExpandedZQCoreItemRecord.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXExternalIssueItem.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/CMOXZQDefectColumns.h"

void MOXCopyActionsForNewFile(const CMOXAttachActionList& actions, const CZQString& qualifiedName,
                              CMOXAttachActionList& into) {
    for (uint32_t i = 1; i <= actions.GetCount(); ++i) {
        const CMOXAttachAction* action = actions.GetAttachAction(i);
        if (!action || action->m_version != 0) continue;
        CMOXAttachAction* copy = action->Clone();
        copy->m_qualifiedFileName = qualifiedName;
        into.AddAttachActionToList(copy);
    }
}

CMOXResult MOXGetTrackerConnections(CMOXTransferChannel& channel,
                                    std::vector<std::unique_ptr<CMOXZQDatabaseConfiguration>>& connections,
                                    bool* complete) {
    connections.clear();
    if (complete) *complete = true;
    CMOXRequestFetchZQDatabaseConfigurationList request;
    return MOXExchangeOn<CMOXRequestFetchZQDatabaseConfigurationListResp>(
        channel, request, [&](CMOXRequestFetchZQDatabaseConfigurationListResp& reply) {
            for (uint32_t i = 1; reply.m_connections && i <= reply.m_connections->GetCount(); ++i)
                connections.push_back(std::make_unique<CMOXZQDatabaseConfiguration>(
                    *reply.m_connections->GetZQDatabaseConfiguration(i)));
            if (complete) *complete = reply.IsListComplete();
        });
}

CMOXResult MOXGetExternalIssueConnections(CMOXTransferChannel& channel,
                                          std::unique_ptr<CMOXExternalIssueConnectionList>& connections) {
    connections.reset();
    CMOXRequestGetExternalIssueConnectionList request;
    return MOXExchangeOn<CMOXRequestGetExternalIssueConnectionListResp>(
        channel, request, [&](CMOXRequestGetExternalIssueConnectionListResp& reply) {
            connections = std::move(reply.m_connections);
        });
}

CMOXResult MOXGetTrackerProjects(CMOXTransferChannel& channel, const CZQString& address, int32_t port,
                                 std::unique_ptr<CZQDropdownData>& projects,
                                 std::unique_ptr<CZQDropdownData>& keys) {
    projects.reset();
    keys.reset();
    CMOXRequestFetchZQDatabasesFromZQServer request;
    request.m_address = address;
    request.m_port = port;
    return MOXExchangeOn<CMOXRequestFetchZQDatabasesFromZQServerResp>(
        channel, request, [&](CMOXRequestFetchZQDatabasesFromZQServerResp& reply) {
            projects = std::move(reply.m_databases);
            keys = std::move(reply.m_keys);
        });
}

namespace {
// The one connection a list request of the kind carries; a list that refuses
// it fails with refused, and nothing is sent.
template <class Request>
CMOXResult SendOneConnection(CMOXTransferChannel& channel, std::unique_ptr<CMOXZQDatabaseConfiguration> connection,
                             const CZQString& refused) {
    Request request;
    if (!request.m_connections.AddZQDatabaseConfigurationToList(connection.get()))
        return CMOXResult::Of(kCmdStatusClientFailure, refused);
    connection.release();
    return MOXStatusOn(channel, request);
}
}  // namespace

CMOXResult MOXSaveTrackerConnection(CMOXTransferChannel& channel, const CMOXZQDatabaseConfiguration& connection,
                                    bool isNew, const CZQString& refused) {
    auto copy = std::make_unique<CMOXZQDatabaseConfiguration>(connection);
    return isNew ? SendOneConnection<CMOXRequestAddZQDatabaseConfigurations>(channel, std::move(copy), refused)
                 : SendOneConnection<CMOXRequestSaveZQDatabaseConfigurations>(channel, std::move(copy), refused);
}

CMOXResult MOXRemoveTrackerConnection(CMOXTransferChannel& channel, const CZQString& name,
                                      const CZQString& refused) {
    auto connection = std::make_unique<CMOXZQDatabaseConfiguration>();
    connection->SetConnectionName(name);
    return SendOneConnection<CMOXRequestRemoveZQDatabaseConfigurations>(channel, std::move(connection), refused);
}

CMOXTrackerIssues::CMOXTrackerIssues() = default;
CMOXTrackerIssues::~CMOXTrackerIssues() = default;

CMOXResult MOXGetTrackerIssues(CMOXTransferChannel& channel, const CMOXZQDatabaseConfiguration& connection,
                               const CZQString& user, const CZQString& password, uint32_t filter,
                               CMOXTrackerIssues& issues) {
    issues.items.reset();
    issues.fieldNames.reset();
    issues.terms.reset();
    CMOXRequestFetchZQCoreItemDataForAttach request;
    request.m_user = user;
    request.m_password = password;
    request.m_connection = connection;
    request.m_filter = filter;
    return MOXExchangeOn<CMOXRequestFetchZQCoreItemDataForAttachResp>(
        channel, request, [&](CMOXRequestFetchZQCoreItemDataForAttachResp& reply) {
            issues.items = std::move(reply.m_items);
            issues.fieldNames = std::move(reply.m_fieldNames);
            issues.terms = std::move(reply.m_terms);
        });
}

CMOXResult MOXGetTrackerFilters(CMOXTransferChannel& channel, const CMOXZQDatabaseConfiguration& connection,
                                const CZQString& user, const CZQString& password,
                                std::unique_ptr<CMOXZQDefectFilterList>& filters) {
    filters.reset();
    CMOXRequestFetchDefectFilterList request;
    request.m_user = user;
    request.m_password = password;
    request.m_connection = connection;
    return MOXExchangeOn<CMOXRequestFetchDefectFilterListResp>(
        channel, request,
        [&](CMOXRequestFetchDefectFilterListResp& reply) { filters = std::move(reply.m_filters); });
}

CMOXResult MOXProcessExternalAttachments(CMOXTransferChannel& channel, const CZQString& user,
                                         const CZQString& password, uint32_t changelist,
                                         const CZQString& mainline,
                                         const CMOXExternalIssueAttachmentList& attachments,
                                         std::unique_ptr<CMOXExternalIssueFailedAttachmentList>& failed) {
    failed.reset();
    CMOXRequestExternalIssueProcessAttachments request;
    request.m_login.m_user = user;
    request.m_login.m_password = password;
    request.m_changelist = changelist;
    request.m_branch = mainline;
    // Lent, not handed over.
    request.m_attachments.Set(const_cast<CMOXExternalIssueAttachmentList*>(&attachments));
    const CMOXResult result = MOXExchangeOn<CMOXRequestExternalIssueProcessAttachmentsResp>(
        channel, request, [&](CMOXRequestExternalIssueProcessAttachmentsResp& reply) {
            if (reply.m_failed.IsOwned()) failed.reset(reply.m_failed.Take());
        });
    request.m_attachments.Set(nullptr);
    return result;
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

CMOXResult MOXCommitTrackerAttachments(CMOXTransferChannel& channel) {
    CMOXRequestAttachMOXFileToDefect request;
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
