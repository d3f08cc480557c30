// The client's answer when the server asks for authentication data in the
// middle of a transaction. It has no response.
#pragma once

#include <cstdint>

#include "protocol/CZQRequest.h"

class CClientAuthData;

// Type 0xEEEF: u8 presence, then the single sign-on credentials when present.
class CZQRequestAuthData : public CZQRequest {
public:
    static constexpr uint16_t kType = 0xEEEF;

    CZQRequestAuthData();
    ~CZQRequestAuthData() override;

    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // Credentials attached by the sender stay the sender's.
    void SetAuthData(CClientAuthData* credentials);
    CClientAuthData* GetAuthData() const { return m_authData; }

private:
    void ReleaseAuthData();

    CClientAuthData* m_authData = nullptr;
    bool m_ownsAuthData = false;
};
