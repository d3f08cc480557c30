// Server options messages: reading the global options and, when asked, the
// options of every mainline (1552), and storing new global options (1553,
// answered with a plain response).
#pragma once

#include <cstdint>

#include "records/CMOXMainlineOptions.h"
#include "records/CMOXOptions.h"
#include "foundation/datetime/CVRDateTime.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestGen.h"

// Type 1552: u8 include mainline options.
class CMOXRequestGetMOXOptions : public CZQRequest {
public:
    static constexpr uint16_t kType = 1552;

    CMOXRequestGetMOXOptions();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint8_t m_includeMainlineOptions = 0;
};

// Type 1552: u8 presence and the server options, i32 server operating system
// type, u8 presence and the server's cache timestamps, u8 presence and the
// mainline options. The response owns what it read; Take() hands a record
// over. A payload that does not read completely is dropped, and nothing after
// it is read.
class CMOXRequestGetMOXOptionsResp : public CZQRequestResponse {
public:
    // Server operating system types.
    enum : int32_t { kServerOSNTEventLog = 1, kServerOSUnixA = 2, kServerOSUnixB = 3 };

    CMOXRequestGetMOXOptionsResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQOptionalRecord<CMOXOptions> m_options;
    int32_t m_serverOSType = 0;
    CZQOptionalRecord<CVRDateTimeList> m_timestamps;
    CZQOptionalRecord<CMOXMainlineOptionsList> m_mainlineOptions;
};

// Type 1553: u8 presence and the complete options record to store. A record
// set with Set stays the sender's; one read from a buffer is owned.
class CMOXRequestSetMOXOptions : public CZQRequest {
public:
    static constexpr uint16_t kType = 1553;

    CMOXRequestSetMOXOptions();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQOptionalRecord<CMOXOptions> m_options;
};
