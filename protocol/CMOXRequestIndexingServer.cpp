/*
 * Writes and reads the state reply and the start/stop request of the indexing server. Reader and
 * writer must keep the same field order, and the reply handles its base class part before its own
 * fields.
 */
#include "protocol/CMOXRequestIndexingServer.h"

#include "foundation/wire/CZQReqBuffer.h"

CMOXRequestGetIndexingServerInfoResp::CMOXRequestGetIndexingServerInfoResp()
    : CZQRequestResponse(CMOXRequestGetIndexingServerInfo::kType) {}

bool CMOXRequestGetIndexingServerInfoResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_running = 0;
    m_memoryUsageMB = 0;
    m_indexSizeMB = 0;
    m_version.Empty(0);
    return true;
}

int CMOXRequestGetIndexingServerInfoResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_running);
    buffer += static_cast<unsigned int>(m_memoryUsageMB);
    buffer += static_cast<unsigned int>(m_indexSizeMB);
    buffer += m_version;
    return 0;
}

int CMOXRequestGetIndexingServerInfoResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // The values go into zeroed locals of the types GetDetail takes and are copied to the members
    // at the end, so a number that never arrives reads as 0 and not as the value of an earlier
    // reply.
    unsigned char running = 0;
    unsigned int memory = 0, size = 0;
    buffer.GetDetail(&running);
    buffer.GetDetail(&memory);
    buffer.GetDetail(&size);
    buffer.GetDetail(m_version);
    m_running = running;
    m_memoryUsageMB = memory;
    m_indexSizeMB = size;
    return 0;
}

bool CMOXRequestIndexingServerControl::ClearRequestDetails() {
    m_start = 0;
    return true;
}

int CMOXRequestIndexingServerControl::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_start);
    return 0;
}

int CMOXRequestIndexingServerControl::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Starts at 0, so a request without its byte means stop, never start.
    unsigned char start = 0;
    buffer.GetDetail(&start);
    m_start = start;
    return 0;
}
