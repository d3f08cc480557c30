// The content-indexing server: its state (1824), its log (1825, the log
// arrives as the reply's transferred file) and starting or stopping it (1826).
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestConnect.h"
#include "protocol/CZQRequestFileTransfer.h"

// Type 1824: no fields.
class CMOXRequestGetIndexingServerInfo : public CZQRequestNoFields {
public:
    static constexpr uint16_t kType = 1824;

    CMOXRequestGetIndexingServerInfo() : CZQRequestNoFields(kType) {}
};

// Type 1824: u8 running, u32 memory usage and u32 index storage size (in
// MB), the indexing server's version.
class CMOXRequestGetIndexingServerInfoResp : public CZQRequestResponse {
public:
    CMOXRequestGetIndexingServerInfoResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint8_t m_running = 0;
    uint32_t m_memoryUsageMB = 0;
    uint32_t m_indexSizeMB = 0;
    CZQString m_version;
};

// Type 1825: no fields.
class CMOXRequestGetIndexingServerLog : public CZQRequestNoFields {
public:
    static constexpr uint16_t kType = 1825;

    CMOXRequestGetIndexingServerLog() : CZQRequestNoFields(kType) {}
};

// Type 1825: the file-transfer reply fields only.
class CMOXRequestGetIndexingServerLogResp : public CZQRequestFileTransferResponse {
public:
    CMOXRequestGetIndexingServerLogResp() : CZQRequestFileTransferResponse(CMOXRequestGetIndexingServerLog::kType) {}
};

// Type 1826: u8 start (1 starts, 0 stops).
class CMOXRequestIndexingServerControl : public CZQRequest {
public:
    static constexpr uint16_t kType = 1826;

    CMOXRequestIndexingServerControl() : CZQRequest(kType) {}
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint8_t m_start = 0;
};

// Type 1826: no fields of its own.
class CMOXRequestIndexingServerControlResp : public CZQRequestResponse {
public:
    CMOXRequestIndexingServerControlResp() : CZQRequestResponse(CMOXRequestIndexingServerControl::kType) {}
};
