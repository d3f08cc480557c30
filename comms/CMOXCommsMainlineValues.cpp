#include "comms/CMOXComms.h"
#include "comms/CMOXMainlineValues.h"
#include "comms/MOXChannelExchange.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "protocol/CMOXRequestBaseRepository.h"
#include "protocol/CMOXRequestRDBMSConnection.h"

CMOXResult MOXAddMainline(CMOXTransferChannel& channel, const CMOXMainlineAddition& addition) {
    CMOXRequestAddBaseRepository request;
    request.m_mainline = addition.mainline;
    request.m_directory = addition.directory;
    request.m_comment = addition.comment;
    request.m_caseSensitive = addition.caseSensitive ? 1 : 0;
    request.m_connectionId = addition.connectionId;
    request.m_connectionName = addition.connectionName;
    request.m_existingInRDBMS = addition.existing ? 1 : 0;
    return MOXStatusOn(channel, request);
}

CMOXResult MOXRemoveMainline(CMOXTransferChannel& channel, const CZQString& mainline,
                             const CZQString& comment) {
    CMOXRequestRemoveBaseRepository request;
    request.m_mainline = mainline;
    request.m_comment = comment;
    return MOXStatusOn(channel, request);
}

CMOXResult MOXExportRepository(CMOXTransferChannel& channel, const CMOXRepositoryExport& exported) {
    CMOXRequestExportRepositoryToMainline request;
    request.m_destination = exported.destination;
    request.m_destinationRepository = exported.destinationRepository;
    request.m_sourceBranch = exported.sourceBranch;
    request.m_sourceRepository = exported.sourceRepository;
    request.m_comment = exported.comment;
    request.m_connectionId = exported.connectionId;
    return MOXStatusOn(channel, request);
}

CMOXResult MOXGetRDBMSConnections(CMOXTransferChannel& channel, CZQDbRDBMSConnectionList& connections) {
    CMOXRequestGetRDBMSConnectionList request;
    return MOXExchangeWholeOn<CMOXRequestGetRDBMSConnectionListResp>(
        channel, request,
        [&](CMOXRequestGetRDBMSConnectionListResp& reply) { connections = reply.m_connections; });
}

CMOXResult MOXSaveRDBMSConnection(CMOXTransferChannel& channel, const CZQDbRDBMSConnection& connection) {
    CMOXRequestAddEditRDBMSConnection request;
    CMOXComms::PrepareAddEditRDBMSConnection(request, connection, connection.IsNewDBRecordID());
    return MOXStatusOn(channel, request);
}

CMOXResult MOXDeleteRDBMSConnection(CMOXTransferChannel& channel, uint32_t recordId) {
    CMOXRequestDeleteRDBMSConnection request;
    request.m_recordId = recordId;
    return MOXStatusOn(channel, request);
}

CMOXResult MOXGetAvailableMainlines(CMOXTransferChannel& channel, const CZQString& connection,
                                    CZQStringList& available) {
    CMOXRequestGetAvailTavrinDbsForRDBMS request;
    request.m_connection = connection;
    return MOXExchangeWholeOn<CMOXRequestGetAvailTavrinDbsForRDBMSResp>(
        channel, request, [&](CMOXRequestGetAvailTavrinDbsForRDBMSResp& reply) {
            available.AddStringListToList(reply.m_available);
        });
}
