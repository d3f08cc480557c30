// The repository template of a branch, or the list of templates offered for
// a new branch (1821), and replacing a branch's template (1822).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

class CMOXBranchTemplate;
class CMOXBranchTemplateList;

// Type 1821: mainline, branch (may be empty when the id is given), u32
// branch id (0xFFFFFFFF: named), u8 want list (0 the branch's own template,
// 1 the list of templates).
class CMOXRequestGetBranchTemplate : public CZQRequest {
public:
    static constexpr uint16_t kType = 1821;

    CMOXRequestGetBranchTemplate();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_mainline;
    CZQString m_branch;
    uint32_t m_branchId = 0xFFFFFFFFu;
    uint8_t m_wantList = 0;
};

// Type 1821: u8 presence + template (the branch's own), u8 presence + the
// template list. An object that does not read completely is dropped.
class CMOXRequestGetBranchTemplateResp : public CZQRequestResponse {
public:
    CMOXRequestGetBranchTemplateResp();
    ~CMOXRequestGetBranchTemplateResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    std::unique_ptr<CMOXBranchTemplate> m_template;
    std::unique_ptr<CMOXBranchTemplateList> m_templates;
};

// Type 1822: mainline, branch, u32 branch id, comment, u8 presence + the new
// template (the request owns its template).
class CMOXRequestEditBranchTemplate : public CZQRequest {
public:
    static constexpr uint16_t kType = 1822;

    CMOXRequestEditBranchTemplate();
    ~CMOXRequestEditBranchTemplate() override;
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_mainline;
    CZQString m_branch;
    uint32_t m_branchId = 0xFFFFFFFFu;
    CZQString m_comment;
    std::unique_ptr<CMOXBranchTemplate> m_template;
};
