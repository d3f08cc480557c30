// Records of issue-tracker items, listed by identifier or selected by a
// filter (1554).
#pragma once

#include <cstdint>
#include <memory>

#include "records/CMOXExpandedZQCoreItemRecord.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "foundation/text/CZQString.h"
#include "protocol/CAttachItemIdentifierList.h"
#include "protocol/CZQRequest.h"

// Type 1554: bool security wanted, tracker user name, tracker password
// (scrambled on the wire), the connection record, u32 table code, u32 filter
// (0xFFFFFFFF: exactly the listed items), the item identifiers.
class CMOXRequestFetchZQCoreItemDataForAttach : public CZQRequest {
public:
    static constexpr uint16_t kType = 1554;

    CMOXRequestFetchZQCoreItemDataForAttach();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    bool m_securityWanted = false;
    CZQString m_user;
    CZQString m_password;
    CMOXZQDatabaseConfiguration m_connection;
    uint32_t m_tableCode = 0x64666374;
    uint32_t m_filter = 0;
    CAttachItemIdentifierList m_items;
};

// Type 1554, after the response fields and the server cookie: behind i16
// presence words the security lists of defects, test cases and
// requirements, the item records, the field names and the renamable terms.
// (A request that asks for security gets a signature byte before the first
// word; the command line never asks, so it is neither written nor read.)
// The command line keeps the item records; the renamable terms are not read.
class CMOXRequestFetchZQCoreItemDataForAttachResp : public CZQServerRequestResponse {
public:
    CMOXRequestFetchZQCoreItemDataForAttachResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // False when the reply was cut before its item records were read.
    bool IsComplete() const { return m_complete; }

    std::unique_ptr<CMOXExpandedZQCoreItemRecordList> m_items;

private:
    bool m_complete = true;
};
