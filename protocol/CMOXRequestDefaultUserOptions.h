// Default user options messages: reading (1792) and storing (1793) the
// options that new users receive. Storing is answered with a plain response.
#pragma once

#include <cstdint>

#include "records/CMOXDefaultUserOptions.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestConnect.h"
#include "protocol/CZQRequestGen.h"

// Type 1792: no fields of its own.
class CMOXRequestGetDefaultUserOptions : public CZQRequestNoFields {
public:
    static constexpr uint16_t kType = 1792;
    CMOXRequestGetDefaultUserOptions() : CZQRequestNoFields(kType) {}
};

// Type 1792: u8 presence, then the options (written with the flag false).
// The response owns options it read; Take() hands them over.
class CMOXRequestGetDefaultUserOptionsResp : public CZQRequestResponse {
public:
    CMOXRequestGetDefaultUserOptionsResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQOptionalRecord<CMOXDefaultUserOptions> m_options;
};

// Type 1793: u8 presence, then the options. Options set with Set stay the
// sender's; options read from a buffer are owned.
class CMOXRequestSetDefaultUserOptions : public CZQRequest {
public:
    static constexpr uint16_t kType = 1793;

    CMOXRequestSetDefaultUserOptions();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQOptionalRecord<CMOXDefaultUserOptions> m_options;
};

namespace MOXDefaultUserOptionsWire {
// Presence byte and the options' members (flag false), or 0 alone.
void Write(const CMOXDefaultUserOptions* options, CZQReqBuffer& buffer);
// Reads the presence byte and, when set, the options into out (owned); out
// stays empty when they are absent or do not read completely.
bool Read(CZQReqBuffer& buffer, CZQOptionalRecord<CMOXDefaultUserOptions>& out);
}  // namespace MOXDefaultUserOptionsWire
