// The server's risk analysis of a branch's files below a repository (1809):
// the filtered file list request with the analysis's own fields after it.
#pragma once

#include <cstdint>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "protocol/CMOXRequestGetFilteredFileList.h"
#include "protocol/CZQRequestGen.h"
#include "records/CMOXAnalyzeRiskFileList.h"
#include "records/CMOXZQDatabaseConfiguration.h"

// Type 1809: the filtered file list fields, then date-time timeframe start,
// bool search expanded history, i32 issue restriction (0 none, 1 Brindel, 2
// external tracker), tracker user name, tracker password, the Brindel
// connection's members, u32 issue filter id, external connection, external
// filter.
class CMOXRequestAnalyzeRisk : public CMOXRequestGetFilteredFileList {
public:
    static constexpr uint16_t kAnalyzeType = 1809;
    static constexpr uint32_t kNoFilter = 0xFFFFFFFFu;

    CMOXRequestAnalyzeRisk();
    // Changes nothing: the constructor sets the defaults.
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CVRDateTime m_since;
    bool m_searchExpandedHistory = false;
    int32_t m_issueRestriction = 0;
    CZQString m_trackerUserName;
    CZQString m_trackerPassword;
    CMOXZQDatabaseConfiguration m_connection;
    uint32_t m_issueFilterID = kNoFilter;
    CZQString m_externalConnection;
    CZQString m_externalFilter;
};

// Type 1809: u8 presence and the scored files; the list read is owned until
// taken.
class CMOXRequestAnalyzeRiskResp : public CZQRequestResponse {
public:
    CMOXRequestAnalyzeRiskResp();
    TMOX_GEN_MESSAGE_OPS;

    CZQOptionalRecord<CMOXAnalyzeRiskFileList> m_files;
};
