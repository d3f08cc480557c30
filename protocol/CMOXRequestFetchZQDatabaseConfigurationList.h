// The issue-tracker connections defined on the server (1563).
#pragma once

#include <cstdint>
#include <memory>

#include "records/CMOXZQDatabaseConfiguration.h"
#include "protocol/CZQRequest.h"

// Type 1563: no details.
class CMOXRequestFetchZQDatabaseConfigurationList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1563;

    CMOXRequestFetchZQDatabaseConfigurationList() : CZQRequest(kType) {}
    bool ClearRequestDetails() override { return true; }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer&) const override { return 0; }
    int GetRequestDetailsFromBuffer(CZQReqBuffer&) override { return 0; }
};

// Type 1563: the connection list, always present: i32 count, then each
// connection's members. A list that does not read completely (or whose
// count cannot fit in the bytes that remain) is dropped.
class CMOXRequestFetchZQDatabaseConfigurationListResp : public CZQRequestResponse {
public:
    CMOXRequestFetchZQDatabaseConfigurationListResp();
    ~CMOXRequestFetchZQDatabaseConfigurationListResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // False when a list was announced but did not read.
    bool IsListComplete() const { return m_complete; }
    // Replaces the held list by a new empty one, which it returns.
    CMOXZQDatabaseConfigurationList* NewConfigurationList();

    // Always a list (empty when there are no connections), until a caller
    // takes it out; writing a response without one writes an empty list.
    std::unique_ptr<CMOXZQDatabaseConfigurationList> m_connections;

private:
    bool m_complete = true;
};
