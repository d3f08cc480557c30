/*
 * Builds the requests that start, follow or cancel a database analysis and copies the replies out.
 * The fill helpers are shared by two forms of each operation: one goes through a CMOXComms and
 * returns a status byte, the other goes through a transfer channel and returns a CMOXResult. A job
 * is tied to its later status requests by the id the caller passes in.
 */
#include "comms/CMOXDatabaseAnalysis.h"

#include "comms/CMOXComms.h"
#include "comms/MOXChannelExchange.h"
#include "comms/MOXCommsExchange.h"
#include "protocol/CMOXRequestDatabaseAdmin.h"

namespace {

// The list counts from 1, so the last index is the count itself. The target is emptied first, so a
// job struct used for repeated polls holds only the latest options; from and to must be different
// lists.
void CopyStrings(const CZQStringList& from, CZQStringList& to) {
    to.EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= from.GetCount(); ++i) to.AddStringToList(*from.GetStringAt(i));
}

}  // namespace

void FillAnalysis(bool repair, const CZQString& connectionName, const CZQStringList& options,
                  CMOXRequestAnalyzeDb& request) {
    request.m_repair = repair ? 1 : 0;
    request.m_connectionName = connectionName;
    CopyStrings(options, request.m_options);
}

// The job id travels in m_position, the same field the replies return it in.
void FillStatus(uint32_t jobId, bool cancel, bool openingCheck, CMOXRequestAnalyzeDbStatus& request) {
    request.m_position = jobId;
    request.m_cancel = cancel ? 1 : 0;
    request.m_queryOnly = openingCheck ? 1 : 0;
}

// Overwrites the whole job, including its id and the previous output, so a caller collecting
// output must append it elsewhere between polls.
void TakeStatus(const CMOXRequestAnalyzeDbStatusResp& reply, CMOXAnalyzeDbJobStatus& job) {
    job.output = reply.m_output;
    job.jobId = reply.m_position;
    job.state = reply.m_state;
    job.connectionName = reply.m_connectionName;
    CopyStrings(reply.m_options, job.options);
}

uint8_t MOXAnalyzeDatabase(CMOXComms& comms, bool repair, const CZQString& connectionName,
                           const CZQStringList& options) {
    CMOXRequestAnalyzeDb request;
    FillAnalysis(repair, connectionName, options, request);
    // The reply's first output and job id are dropped here; the channel form below hands them
    // back.
    return MOXExchange<CMOXRequestAnalyzeDbResp>(comms, request,
                                                 [](CMOXRequestAnalyzeDbResp&) { return CMOXCommsStatus::kOK; });
}

uint8_t MOXGetAnalyzeDatabaseStatus(CMOXComms& comms, uint32_t jobId, bool cancel, bool openingCheck,
                                    CMOXAnalyzeDbJobStatus& job) {
    CMOXRequestAnalyzeDbStatus request;
    FillStatus(jobId, cancel, openingCheck, request);
    return MOXExchange<CMOXRequestAnalyzeDbStatusResp>(comms, request,
                                                       [&](CMOXRequestAnalyzeDbStatusResp& reply) {
                                                           TakeStatus(reply, job);
                                                           return CMOXCommsStatus::kOK;
                                                       });
}

CMOXResult MOXAnalyzeDatabase(CMOXTransferChannel& channel, bool repair, const CZQString& connectionName,
                              const CZQStringList& options, CMOXAnalyzeDbJobStatus& started) {
    // Cleared before the exchange, so a failed start leaves no output and id 0 from an earlier
    // job. The other members of started are not touched, even on success.
    started.output.Empty(0);
    started.jobId = 0;
    CMOXRequestAnalyzeDb request;
    FillAnalysis(repair, connectionName, options, request);
    return MOXExchangeOn<CMOXRequestAnalyzeDbResp>(channel, request, [&](CMOXRequestAnalyzeDbResp& reply) {
        started.output = reply.m_output;
        started.jobId = reply.m_position;
    });
}

CMOXResult MOXGetAnalyzeDatabaseStatus(CMOXTransferChannel& channel, uint32_t jobId, bool cancel,
                                       CMOXAnalyzeDbJobStatus& job) {
    CMOXRequestAnalyzeDbStatus request;
    FillStatus(jobId, cancel, false, request);
    return MOXExchangeOn<CMOXRequestAnalyzeDbStatusResp>(
        channel, request, [&](CMOXRequestAnalyzeDbStatusResp& reply) { TakeStatus(reply, job); });
}
