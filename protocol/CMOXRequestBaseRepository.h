// Mainlines (the server's base repositories): creating or re-adding one
// (1547), removing one (1548), the server's RDBMS connections (1738), the
// mainline databases that one connection holds (1743), and exporting a
// repository into a new mainline or an existing branch (1819).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestConnect.h"

class CMOXCustomFieldList;
class CMOXStateList;
class CMOXWorkflowList;

// Type 1547: mainline name, non-RDBMS directory, comment, u8 case-sensitive,
// u32 RDBMS connection id, RDBMS connection name, u8 existing mainline of an
// RDBMS connection.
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

// Type 1547: u8 presence and the custom field definitions, u8 presence and
// the workflow states, u8 presence and the workflow templates, then the name
// under which the server holds the mainline.
class CMOXRequestAddBaseRepositoryResp : public CZQRequestResponse {
public:
    CMOXRequestAddBaseRepositoryResp();
    ~CMOXRequestAddBaseRepositoryResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    // False when the reply was cut or a count could not fit in it.
    bool IsComplete() const { return m_complete; }

    // The caller takes the list (null when the reply had none).
    CMOXCustomFieldList* TakeCustomFields() { return m_customFields.release(); }
    CMOXStateList* TakeStates() { return m_states.release(); }
    CMOXWorkflowList* TakeWorkflows() { return m_workflows.release(); }

    std::unique_ptr<CMOXCustomFieldList> m_customFields;
    std::unique_ptr<CMOXStateList> m_states;
    std::unique_ptr<CMOXWorkflowList> m_workflows;
    CZQString m_mainline;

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

// Type 1755: u32 RDBMS connection id, name of the removed mainline.
class CMOXRequestDestroyMainline : public CZQRequest {
public:
    static constexpr uint16_t kType = 1755;
    static constexpr uint32_t kNoConnection = 0xFFFFFFFFu;

    CMOXRequestDestroyMainline();
    // Resets the connection id; the name stays.
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    bool IsComplete() const { return m_complete; }

    uint32_t m_connectionId = kNoConnection;
    CZQString m_mainline;

private:
    bool m_complete = true;
};

// Type 1747: mainline, u32 destination RDBMS connection id, u8 check only
// (1: only check the destination; 0: start the conversion).
class CMOXRequestConvertMainline : public CZQRequest {
public:
    static constexpr uint16_t kType = 1747;
    static constexpr uint32_t kNoConnection = 0xFFFFFFFFu;

    CMOXRequestConvertMainline();
    // Resets the id and the check-only byte; the name stays.
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    bool IsComplete() const { return m_complete; }

    CZQString m_mainline;
    uint32_t m_connectionId = kNoConnection;
    uint8_t m_checkOnly = 1;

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

// Type 1738: no fields.
class CMOXRequestGetRDBMSConnectionList : public CZQRequestNoFields {
public:
    static constexpr uint16_t kType = 1738;

    CMOXRequestGetRDBMSConnectionList();
};

// Type 1738: the connection list, then the data source names (string list).
class CMOXRequestGetRDBMSConnectionListResp : public CZQRequestResponse {
public:
    CMOXRequestGetRDBMSConnectionListResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    // False when the reply ended early or announced more than it held.
    bool IsComplete() const { return m_complete; }

    CZQDbRDBMSConnectionList m_connections;
    CZQStringList m_dataSourceNames;

private:
    bool m_complete = true;
};

// Type 1819: destination name, destination repository, source branch,
// source repository, comment, u32 RDBMS connection id (0xFFFFFFFF: export
// into the existing branch named by the destination name).
class CMOXRequestExportRepositoryToMainline : public CZQRequest {
public:
    static constexpr uint16_t kType = 1819;
    static constexpr uint32_t kExistingBranch = 0xFFFFFFFFu;

    CMOXRequestExportRepositoryToMainline();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    bool IsComplete() const { return m_complete; }

    CZQString m_destination;
    CZQString m_destinationRepository;
    CZQString m_sourceBranch;
    CZQString m_sourceRepository;
    CZQString m_comment;
    uint32_t m_connectionId = kExistingBranch;

private:
    bool m_complete = true;
};
