// The server database administration messages: start an analysis of a
// database (1812), follow or cancel it (1813), and read, take or release the
// lock that keeps the databases unchanged during a backup (1692).
#pragma once

#include <cstdint>
#include <memory>

#include "records/CDbRepository.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

// Type 1812: u8 repair, string connection name, the analyzer options
// (string list).
class CMOXRequestAnalyzeDb : public CZQRequest {
public:
    static constexpr uint16_t kType = 1812;

    CMOXRequestAnalyzeDb();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint8_t m_repair = 0;
    CZQString m_connectionName;
    CZQStringList m_options;
};

// Type 1812: string output, u32 output position, i32 value.
class CMOXRequestAnalyzeDbResp : public CZQRequestResponse {
public:
    CMOXRequestAnalyzeDbResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_output;
    uint32_t m_position = 0;
    int32_t m_value = 0;
};

// Type 1813: u32 output position, u8 cancel, u8 query only.
class CMOXRequestAnalyzeDbStatus : public CZQRequest {
public:
    static constexpr uint16_t kType = 1813;

    CMOXRequestAnalyzeDbStatus();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_position = 0;
    uint8_t m_cancel = 0;
    uint8_t m_queryOnly = 0;
};

// Type 1813: string output, u32 next position, i32 analysis state (1
// running), string connection name, the analyzer options (string list).
class CMOXRequestAnalyzeDbStatusResp : public CZQRequestResponse {
public:
    static constexpr int32_t kRunning = 1;

    CMOXRequestAnalyzeDbStatusResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_output;
    uint32_t m_position = 0;
    int32_t m_state = 0;
    CZQString m_connectionName;
    CZQStringList m_options;
};

// Type 1692: string database name (a mainline branch, or "MOXServDb"),
// string text (left empty), u8 all databases, i16 action (0 read, 1 lock,
// 2 unlock).
class CMOXRequestLockDatabase : public CZQRequest {
public:
    static constexpr uint16_t kType = 1692;
    enum : int16_t { kActionShow = 0, kActionLock = 1, kActionUnlock = 2 };

    CMOXRequestLockDatabase();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_databaseName;
    CZQString m_text;
    uint8_t m_allDatabases = 0;
    int16_t m_action = kActionShow;
};

// Type 1692: string server database lock (not empty: locked), string server
// database note, string text, the mainline databases, their lock texts
// (string list, same order).
class CMOXRequestLockDatabaseResp : public CZQRequestResponse {
public:
    CMOXRequestLockDatabaseResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    // False when the reply was cut.
    bool IsComplete() const { return m_complete; }

    CZQString m_serverLock;
    CZQString m_serverNote;
    CZQString m_text;
    CDbRepositoryList m_databases;
    CZQStringList m_locks;

private:
    bool m_complete = true;
};
