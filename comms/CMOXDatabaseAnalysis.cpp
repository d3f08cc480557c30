#include "comms/CMOXDatabaseAnalysis.h"

#include "comms/CMOXComms.h"
#include "comms/MOXCommsExchange.h"
#include "protocol/CMOXRequestDatabaseAdmin.h"

namespace {

void CopyStrings(const CZQStringList& from, CZQStringList& to) {
    to.EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= from.GetCount(); ++i) to.AddStringToList(*from.GetStringAt(i));
}

}  // namespace

uint8_t MOXAnalyzeDatabase(CMOXComms& comms, bool repair, const CZQString& connectionName,
                           const CZQStringList& options) {
    CMOXRequestAnalyzeDb request;
    request.m_repair = repair ? 1 : 0;
    request.m_connectionName = connectionName;
    CopyStrings(options, request.m_options);
    return MOXExchange<CMOXRequestAnalyzeDbResp>(comms, request,
                                                 [](CMOXRequestAnalyzeDbResp&) { return CMOXCommsStatus::kOK; });
}

uint8_t MOXGetAnalyzeDatabaseStatus(CMOXComms& comms, uint32_t jobId, bool cancel, bool openingCheck,
                                    CMOXAnalyzeDbJobStatus& job) {
    CMOXRequestAnalyzeDbStatus request;
    request.m_position = jobId;
    request.m_cancel = cancel ? 1 : 0;
    request.m_queryOnly = openingCheck ? 1 : 0;
    return MOXExchange<CMOXRequestAnalyzeDbStatusResp>(comms, request, [&](CMOXRequestAnalyzeDbStatusResp& reply) {
        job.output = reply.m_output;
        job.jobId = reply.m_position;
        job.state = reply.m_state;
        job.connectionName = reply.m_connectionName;
        CopyStrings(reply.m_options, job.options);
        return CMOXCommsStatus::kOK;
    });
}
