// The labeled files report (1640): the files and versions that carry a label,
// repository by repository, as a tree the server builds.
#pragma once

#include <cstdint>

#include "records/CLabelReportItem.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestGen.h"

// Type 1640: strings repository, branch, label, u8 recursive (default 1).
class CMOXRequestLabeledFilesReport : public CZQRequest {
public:
    static constexpr uint16_t kType = 1640;

    CMOXRequestLabeledFilesReport();
    CMOXRequestLabeledFilesReport(const CZQString& repository, const CZQString& branch,
                                  const CZQString& label, bool recursive);
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_repository;
    CZQString m_branch;
    CZQString m_label;
    uint8_t m_recursive = 1;
};

// Type 1640: u8 presence + the report tree (owned; Take() hands it over).
class CMOXRequestLabeledFilesReportResp : public CZQRequestResponse {
public:
    CMOXRequestLabeledFilesReportResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQOptionalRecord<CLabelReportRepoItem> m_tree;
};
