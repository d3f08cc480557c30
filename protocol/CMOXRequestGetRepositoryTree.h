// The mainline names and a branch's repository tree.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

class CZQStringList;
class CVRDateTimeList;
class CMOXRepositoryTreeObj;

// Type 1546: u8 caller flag.
class CMOXRequestGetBaseRepositoryList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1546;

    CMOXRequestGetBaseRepositoryList() : CZQRequest(kType) {}
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint8_t m_callerFlag = 0;
};

// Type 1546: each optional, behind a u8 presence: mainline names, mainline
// timestamps, cache timestamps.
class CMOXRequestGetBaseRepositoryListResp : public CZQRequestResponse {
public:
    CMOXRequestGetBaseRepositoryListResp();
    ~CMOXRequestGetBaseRepositoryListResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // Create the name list and the mainline timestamp list (owned).
    CZQStringList* NewStringList();
    CVRDateTimeList* NewDateTimeList();

    std::unique_ptr<CZQStringList> m_names;
    std::unique_ptr<CVRDateTimeList> m_mainlineTimes;
    std::unique_ptr<CVRDateTimeList> m_cacheTimes;
};

// Type 1686: u8 first flag, u8 second flag, i32 number (500), u8 third flag
// (1), branch, repository, u8 presence, expanded repositories (attached by
// the sender, not owned).
class CMOXRequestGetRepositoryTree : public CZQRequest {
public:
    static constexpr uint16_t kType = 1686;

    CMOXRequestGetRepositoryTree();
    ~CMOXRequestGetRepositoryTree() override;
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    void AttachExpanded(const CZQStringList* list) { m_expanded = list; }
    const CZQStringList* GetExpanded() const { return m_expanded ? m_expanded : m_readExpanded.get(); }

    uint8_t m_firstFlag = 0;
    uint8_t m_secondFlag = 0;
    int32_t m_number = 0;
    uint8_t m_thirdFlag = 1;
    CZQString m_branch;
    CZQString m_repository;

private:
    const CZQStringList* m_expanded = nullptr;
    std::unique_ptr<CZQStringList> m_readExpanded;
};

// Type 1686: u8 presence, tree, date-time tree timestamp.
class CMOXRequestGetRepositoryTreeResp : public CZQRequestResponse {
public:
    CMOXRequestGetRepositoryTreeResp();
    ~CMOXRequestGetRepositoryTreeResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    std::unique_ptr<CMOXRepositoryTreeObj> m_tree;
    CVRDateTime m_treeTimestamp;
};
