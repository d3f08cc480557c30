// Issue-tracker attachments of checked-in files: queueing one check-in
// event's files for attachment, and carrying out the attach actions queued
// for the session.
#pragma once

#include <cstdint>

#include "protocol/CZQRequestConnect.h"
#include "records/CMOXChangelist.h"

// Type 1670.
class CMOXRequestAttachMOXFileToDefect : public CZQRequestNoFields {
public:
    static constexpr uint16_t kType = 1670;
    CMOXRequestAttachMOXFileToDefect() : CZQRequestNoFields(kType) {}
};

// Type 1685: the check-in event in its own wire form. The reply has no
// fields of its own.
class CMOXRequestQueueMOXFileListToDefect : public CZQRequest {
public:
    static constexpr uint16_t kType = 1685;

    CMOXRequestQueueMOXFileListToDefect() : CZQRequest(kType) {}
    // An empty event: no file and the default check-in options.
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CMOXChangelistCheckInEvent m_event;
};

class CMOXRequestQueueMOXFileListToDefectResp : public CZQRequestResponse {
public:
    CMOXRequestQueueMOXFileListToDefectResp() : CZQRequestResponse(CMOXRequestQueueMOXFileListToDefect::kType) {}
};
