#include "protocol/CMOXRequestServerOptions.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/MOXOptionalPayload.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {

void WriteOptions(const CMOXOptions* options, CZQReqBuffer& buffer) {
    SerializeUtils::WritePresence(options != nullptr, buffer);
    if (options != nullptr) options->WriteMembersToReqBuffer(buffer);
}

// Reads a presence byte and, when set, the options. False when they were
// present but did not read completely (nothing is kept then).
bool ReadOptions(CZQReqBuffer& buffer, CZQOptionalRecord<CMOXOptions>& out) {
    return MOXOptionalPayload::Read(
        buffer, out, [] { return new CMOXOptions(); },
        [](CMOXOptions& options, CZQReqBuffer& b) { return options.ReadMembersFromReqBuffer(b); });
}

}  // namespace

// ---------------------------------------------------------------------------

CMOXRequestGetMOXOptions::CMOXRequestGetMOXOptions() : CZQRequest(kType) {
    CMOXRequestGetMOXOptions::ClearRequestDetails();
}

bool CMOXRequestGetMOXOptions::ClearRequestDetails() {
    m_includeMainlineOptions = 0;
    return true;
}

bool CMOXRequestGetMOXOptions::ValidateRequestDetails() { return true; }

int CMOXRequestGetMOXOptions::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_includeMainlineOptions);
    return 0;
}

int CMOXRequestGetMOXOptions::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_includeMainlineOptions = ZQReadU8(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetMOXOptionsResp::CMOXRequestGetMOXOptionsResp()
    : CZQRequestResponse(CMOXRequestGetMOXOptions::kType) {
    CMOXRequestGetMOXOptionsResp::ClearRequestDetails();
}

bool CMOXRequestGetMOXOptionsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_options.Reset();
    m_serverOSType = 0;
    m_timestamps.Reset();
    m_mainlineOptions.Reset();
    return true;
}

int CMOXRequestGetMOXOptionsResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    WriteOptions(m_options.Get(), buffer);
    buffer += static_cast<int>(m_serverOSType);
    SerializeUtils::WriteIfExists(m_timestamps.Get(), buffer);
    SerializeUtils::WriteIfExists(m_mainlineOptions.Get(), buffer);
    return 0;
}

int CMOXRequestGetMOXOptionsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_serverOSType = 0;
    m_timestamps.Reset();
    m_mainlineOptions.Reset();
    if (!ReadOptions(buffer, m_options)) return 0;
    int os = 0;
    buffer.GetDetail(&os);
    m_serverOSType = os;
    if (MOXOptionalPayload::ReadList(buffer, m_timestamps))
        MOXOptionalPayload::ReadList(buffer, m_mainlineOptions);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestSetMOXOptions::CMOXRequestSetMOXOptions() : CZQRequest(kType) {
    CMOXRequestSetMOXOptions::ClearRequestDetails();
}

bool CMOXRequestSetMOXOptions::ClearRequestDetails() {
    m_options.Reset();
    return true;
}

bool CMOXRequestSetMOXOptions::ValidateRequestDetails() { return true; }

int CMOXRequestSetMOXOptions::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    WriteOptions(m_options.Get(), buffer);
    return 0;
}

int CMOXRequestSetMOXOptions::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ReadOptions(buffer, m_options);
    return 0;
}
