// The server's RDBMS connections: one connection fetched (1737), added or
// changed (1736), deleted (1739) and tried out (1740), and the end of a
// server database conversion (1746). The list of all connections is 1738
// (CMOXRequestBaseRepository.h). Where a connection travels with its password
// protected, the record goes with an empty password field, the scrambled
// password follows and the details are padded past 250 bytes; a reader skips
// the padding.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

// Type 1737: u32 connection record id, a text.
class CMOXRequestGetRDBMSConnection : public CZQRequest {
public:
    static constexpr uint16_t kType = 1737;

    CMOXRequestGetRDBMSConnection();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_recordId = CItemWithDBRecordId::kNewRecordID;
    CZQString m_text;
};

// Type 1737: the connection record, then a string list.
class CMOXRequestGetRDBMSConnectionResp : public CZQRequestResponse {
public:
    CMOXRequestGetRDBMSConnectionResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    // False when the reply was cut.
    bool IsComplete() const { return m_complete; }

    CZQDbRDBMSConnection m_connection;
    CZQStringList m_names;

private:
    bool m_complete = true;
};

// Type 1736: the connection with its password protected, padded. A new
// connection carries record id 0xFFFFFFFF.
class CMOXRequestAddEditRDBMSConnection : public CZQRequest {
public:
    static constexpr uint16_t kType = 1736;
    static constexpr uint32_t kMinDetailLength = 250;

    CMOXRequestAddEditRDBMSConnection();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    bool IsComplete() const { return m_complete; }

    CZQDbRDBMSConnection m_connection;

private:
    bool m_complete = true;
};

// Type 1739: u32 record id of the connection to delete.
class CMOXRequestDeleteRDBMSConnection : public CZQRequest {
public:
    static constexpr uint16_t kType = 1739;

    CMOXRequestDeleteRDBMSConnection();
    // Changes nothing: every sender sets the record id.
    bool ClearRequestDetails() override { return true; }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    bool IsComplete() const { return m_complete; }

    uint32_t m_recordId = CItemWithDBRecordId::kNewRecordID;

private:
    bool m_complete = true;
};

// Type 1740: the connection as entered, by its own members (the password in
// the record's field).
class CMOXRequestTestRDBMSConnection : public CZQRequest {
public:
    static constexpr uint16_t kType = 1740;

    CMOXRequestTestRDBMSConnection();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    bool IsComplete() const { return m_complete; }

    CZQDbRDBMSConnection m_connection;

private:
    bool m_complete = true;
};

// Type 1740: u32 test result (0: the connection works), the results text.
// A reply not yet read reports failure.
class CMOXRequestTestRDBMSConnectionResp : public CZQRequestResponse {
public:
    static constexpr uint32_t kWorks = 0;
    static constexpr uint32_t kFailed = 1;

    CMOXRequestTestRDBMSConnectionResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_result = kFailed;
    CZQString m_resultsText;
};

// Type 1746: u8 switch to the new location, then the destination by its own
// members (an empty record unless switching).
class CMOXRequestEndConvertServerDBProcess : public CZQRequest {
public:
    static constexpr uint16_t kType = 1746;

    CMOXRequestEndConvertServerDBProcess();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    bool IsComplete() const { return m_complete; }

    uint8_t m_switchToNewLocation = 0;
    CZQDbRDBMSConnection m_destination;

private:
    bool m_complete = true;
};
