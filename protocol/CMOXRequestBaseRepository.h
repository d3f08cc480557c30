// Mainlines (the server's base repositories): creating or re-adding one
// (1547), removing one (1548), and the mainline databases that an RDBMS
// connection holds (1743).
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

// Type 1547: mainline name, non-RDBMS directory, comment, u8 case-sensitive,
// u32 RDBMS connection id, RDBMS connection name, u8 existing mainline of an
// RDBMS connection. The reply is read for its status only.
class CMOXRequestAddBaseRepository : public CZQRequest {
public:
    static constexpr uint16_t kType = 1547;
    static constexpr uint32_t kNoConnection = 0xFFFFFFFFu;

    CMOXRequestAddBaseRepository();
    // Changes nothing (the fields keep what the sender set).
    bool ClearRequestDetails() override { return true; }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    bool IsComplete() const { return m_complete; }

    CZQString m_mainline;
    CZQString m_directory;
    CZQString m_comment;
    uint8_t m_caseSensitive = 0;
    uint32_t m_connectionId = kNoConnection;
    CZQString m_connectionName;
    uint8_t m_existingInRDBMS = 1;

private:
    bool m_complete = true;
};

// Type 1548: mainline, comment.
class CMOXRequestRemoveBaseRepository : public CZQRequest {
public:
    static constexpr uint16_t kType = 1548;

    CMOXRequestRemoveBaseRepository();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    bool IsComplete() const { return m_complete; }

    CZQString m_mainline;
    CZQString m_comment;

private:
    bool m_complete = true;
};

// Type 1743: the connection's data source text.
class CMOXRequestGetAvailTavrinDbsForRDBMS : public CZQRequest {
public:
    static constexpr uint16_t kType = 1743;

    CMOXRequestGetAvailTavrinDbsForRDBMS();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_connection;
};

// Type 1743: available mainline databases (string list), mainlines in use
// (string list), server database text, a further text.
class CMOXRequestGetAvailTavrinDbsForRDBMSResp : public CZQRequestResponse {
public:
    CMOXRequestGetAvailTavrinDbsForRDBMSResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    // False when the reply ended before its last field.
    bool IsComplete() const { return m_complete; }

    CZQStringList m_available;
    CZQStringList m_inUse;
    CZQString m_serverDatabase;
    CZQString m_text;

private:
    bool m_complete = true;
};
