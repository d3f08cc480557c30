#include "comms/CMOXDatabaseAnalysis.h"

#include <memory>

#include "comms/CMOXComms.h"
#include "protocol/CMOXRequestDatabaseAdmin.h"

namespace {

void CopyStrings(const CZQStringList& from, CZQStringList& to) {
    to.EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= from.GetCount(); ++i) to.AddStringToList(*from.GetStringAt(i));
}

// Connect, one exchange, disconnect; take runs on a reply of class Reply.
template <class Reply, class Take>
uint8_t Exchange(CMOXComms& comms, CZQRequest& request, Take take) {
    uint8_t status = comms.ServerConnect(false);
    if (status != CMOXCommsStatus::kOK) return status;
    CZQRequestResponse* raw = nullptr;
    status = comms.ProcessRequestWithResponse(&request, raw);
    std::unique_ptr<CZQRequestResponse> reply(raw);
    if (status == CMOXCommsStatus::kOK) {
        if (auto* typed = dynamic_cast<Reply*>(reply.get()))
            take(*typed);
        else
            status = CMOXCommsStatus::kNoPayload;
    }
    comms.ServerDisconnect(false);
    return status;
}

}  // namespace

uint8_t MOXAnalyzeDatabase(CMOXComms& comms, bool repair, const CZQString& connectionName,
                           const CZQStringList& options) {
    CMOXRequestAnalyzeDb request;
    request.m_repair = repair ? 1 : 0;
    request.m_connectionName = connectionName;
    CopyStrings(options, request.m_options);
    return Exchange<CMOXRequestAnalyzeDbResp>(comms, request, [](CMOXRequestAnalyzeDbResp&) {});
}

uint8_t MOXGetAnalyzeDatabaseStatus(CMOXComms& comms, uint32_t jobId, bool cancel, bool openingCheck,
                                    CMOXAnalyzeDbJobStatus& job) {
    CMOXRequestAnalyzeDbStatus request;
    request.m_position = jobId;
    request.m_cancel = cancel ? 1 : 0;
    request.m_queryOnly = openingCheck ? 1 : 0;
    return Exchange<CMOXRequestAnalyzeDbStatusResp>(comms, request, [&](CMOXRequestAnalyzeDbStatusResp& reply) {
        job.output = reply.m_output;
        job.jobId = reply.m_position;
        job.state = reply.m_state;
        job.connectionName = reply.m_connectionName;
        CopyStrings(reply.m_options, job.options);
    });
}
