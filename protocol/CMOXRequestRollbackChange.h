// Rolling back the changes of a committed changelist: the preview of which
// events can be rolled back (1815), and the rollback of one event (1814),
// optionally with a locally merged file sent through the file transfer. The
// preview lists travel behind a two-byte presence value.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestFileTransfer.h"

class CMOXRollbackChangePreviewList;

// Type 1815: mainline, u32 changelist id.
class CMOXRequestRollbackChangePreview : public CZQRequest {
public:
    static constexpr uint16_t kType = 1815;

    CMOXRequestRollbackChangePreview();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_mainline;
    uint32_t m_changelistId = 0xFFFFFFFFu;
};

// Type 1815: i16 presence + the preview list. A list that does not read
// completely is dropped.
class CMOXRequestRollbackChangePreviewResp : public CZQRequestResponse {
public:
    CMOXRequestRollbackChangePreviewResp();
    ~CMOXRequestRollbackChangePreviewResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    std::unique_ptr<CMOXRollbackChangePreviewList> m_preview;
};

// Type 1814, after the file-transfer fields: mainline, u32 changelist id,
// u32 changelist event id, i16 rollback kind (9 the change, 10 the file to
// that version), comment, u8 confirmed, u8 last of series.
class CMOXRequestRollbackChange : public CZQRequestFileTransfer {
public:
    static constexpr uint16_t kType = 1814;
    static constexpr int16_t kRollbackChange = 9, kRollbackToVersion = 10;

    CMOXRequestRollbackChange();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_mainline;
    uint32_t m_changelistId = 0xFFFFFFFFu;
    uint32_t m_eventId = 0xFFFFFFFFu;
    int16_t m_kind = 0;
    CZQString m_comment;
    uint8_t m_confirmed = 0;
    uint8_t m_lastOfSeries = 0;
};

// Type 1814: message, i16 presence + the preview after the rollback.
class CMOXRequestRollbackChangeResp : public CZQRequestResponse {
public:
    CMOXRequestRollbackChangeResp();
    ~CMOXRequestRollbackChangeResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_message;
    std::unique_ptr<CMOXRollbackChangePreviewList> m_preview;
};
