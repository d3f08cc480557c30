/*
 * Carries one optional options record, in the reply to the reading message and in the storing
 * request. Both classes hand the work to Write and Read in MOXDefaultUserOptionsWire, so the two
 * messages share one layout and a change there affects both.
 */
#include "protocol/CMOXRequestDefaultUserOptions.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/MOXOptionalPayload.h"

namespace MOXDefaultUserOptionsWire {

void Write(const CMOXDefaultUserOptions* options, CZQReqBuffer& buffer) {
    SerializeUtils::WritePresence(options != nullptr, buffer);
    if (options != nullptr) options->WriteMembersToReqBuffer(buffer, false);
}

bool Read(CZQReqBuffer& buffer, CZQOptionalRecord<CMOXDefaultUserOptions>& out) {
    // The shared helper deals with the presence byte; the two lambdas supply what depends on the
    // record type, namely how to create an empty record and how to fill it.
    return MOXOptionalPayload::Read(
        buffer, out, [] { return new CMOXDefaultUserOptions(false); },
        [](CMOXDefaultUserOptions& options, CZQReqBuffer& b) { return options.ReadMembersFromReqBuffer(b); });
}

}  // namespace MOXDefaultUserOptionsWire

// ---------------------------------------------------------------------------

CMOXRequestGetDefaultUserOptionsResp::CMOXRequestGetDefaultUserOptionsResp()
    : CZQRequestResponse(CMOXRequestGetDefaultUserOptions::kType) {
    // The qualified name makes plain that this class's own version runs, as virtual calls in a
    // constructor do not reach a derived class.
    CMOXRequestGetDefaultUserOptionsResp::ClearRequestDetails();
}

bool CMOXRequestGetDefaultUserOptionsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_options.Reset();
    return true;
}

int CMOXRequestGetDefaultUserOptionsResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    MOXDefaultUserOptionsWire::Write(m_options.Get(), buffer);
    return 0;
}

int CMOXRequestGetDefaultUserOptionsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // The result is dropped, so options that were absent and options that could not be read both
    // show up as an empty m_options.
    MOXDefaultUserOptionsWire::Read(buffer, m_options);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestSetDefaultUserOptions::CMOXRequestSetDefaultUserOptions() : CZQRequest(kType) {
    CMOXRequestSetDefaultUserOptions::ClearRequestDetails();
}

bool CMOXRequestSetDefaultUserOptions::ClearRequestDetails() {
    m_options.Reset();
    return true;
}

bool CMOXRequestSetDefaultUserOptions::ValidateRequestDetails() { return true; }

int CMOXRequestSetDefaultUserOptions::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    MOXDefaultUserOptionsWire::Write(m_options.Get(), buffer);
    return 0;
}

int CMOXRequestSetDefaultUserOptions::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // A storing request without readable options still returns 0; whoever handles it has to check
    // m_options for being empty.
    MOXDefaultUserOptionsWire::Read(buffer, m_options);
    return 0;
}
