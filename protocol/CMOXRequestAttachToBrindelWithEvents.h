// Attaching files or changelists to issue-tracker items, with fix events
// (1766).
#pragma once

#include <cstdint>

#include "records/CMOXAttachAction.h"
#include "records/CMOXFixDefectActionList.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

// Type 1766: the attach actions (i32 count and the actions), the fix actions,
// u8 flag (0).
class CMOXRequestAttachToBrindelWithEvents : public CZQRequest {
public:
    static constexpr uint16_t kType = 1766;

    CMOXRequestAttachToBrindelWithEvents();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CMOXAttachActionList m_attachActions;
    CMOXFixDefectActionList m_fixActions;
    uint8_t m_flag = 0;
};

// Type 1766: u8 fix failed, fix error text.
class CMOXRequestAttachToBrindelWithEventsResp : public CZQRequestResponse {
public:
    CMOXRequestAttachToBrindelWithEventsResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint8_t m_fixFailed = 0;
    CZQString m_fixError;
};
