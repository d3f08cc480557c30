// Records of issue-tracker items, listed by identifier or selected by a
// filter (1554).
#pragma once

#include <cstdint>
#include <memory>

#include "records/CMOXExpandedZQCoreItemRecord.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/CMOXZQDefectColumns.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CZQSecurityInfo.h"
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

// Type 1554, after the response fields and the server cookie: u8 signature
// required, then behind i16 presence words the security lists of defects,
// test cases and requirements, the item records, the field names (one per
// field value of each record) and the tracker's renamable terms. A payload
// is kept only when it and everything before it read whole.
class CMOXRequestFetchZQCoreItemDataForAttachResp : public CZQServerRequestResponse {
public:
    // Positions of the security lists.
    enum { kDefects = 0, kTestCases, kRequirements, kSecurityLists };

    CMOXRequestFetchZQCoreItemDataForAttachResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // False when the reply was cut short before its last presence word.
    bool IsComplete() const { return m_complete; }

    uint8_t m_signatureRequired = 0;
    std::unique_ptr<CZQSecurityInfoList> m_security[kSecurityLists];
    std::unique_ptr<CMOXExpandedZQCoreItemRecordList> m_items;
    std::unique_ptr<CZQStringList> m_fieldNames;
    std::unique_ptr<CMOXZQDefectRenamableFields> m_terms;

private:
    void ClearPayloads();
    bool m_complete = true;
};
