// Duplicating changes from one branch to another: the list of changes of a
// set of files, and the duplication itself with its per-file results.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

class CAdvDynamicArray;
class CMOXChangeObjectList;
class CMOXFileList;

// Type 1774: source branch, mainline (or repository path), issue-tracker
// connection, set kind (i16: 0 changelist, 1 issue, 2 label), set id.
class CMOXRequestGetDuplicateChangesList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1774;

    CMOXRequestGetDuplicateChangesList();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_sourceBranch;
    CZQString m_mainline;
    CZQString m_connection;
    int16_t m_setKind = 0;
    uint32_t m_setId = 0xFFFFFFFFu;
};

// Type 1774: u8 presence + the change list.
class CMOXRequestGetDuplicateChangesListResp : public CZQRequestResponse {
public:
    CMOXRequestGetDuplicateChangesListResp();
    ~CMOXRequestGetDuplicateChangesListResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    std::unique_ptr<CMOXChangeObjectList> m_changes;
};

// Type 1775: u8 presence + changes, mainline, source branch, destination
// branch, comment, label to apply, its id, preview, server auto-merge. The
// changes are borrowed from the sender (SetChanges) or owned when read.
class CMOXRequestDoDuplicateChanges : public CZQRequest {
public:
    static constexpr uint16_t kType = 1775;

    CMOXRequestDoDuplicateChanges();
    ~CMOXRequestDoDuplicateChanges() override;
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // The list stays the caller's.
    void SetChanges(const CMOXChangeObjectList* changes);
    const CMOXChangeObjectList* GetChanges() const { return m_changes; }

    CZQString m_mainline;
    CZQString m_sourceBranch;
    CZQString m_destinationBranch;
    CZQString m_comment;
    CZQString m_labelToApply;
    uint32_t m_labelToApplyId = 0xFFFFFFFFu;
    bool m_preview = true;
    bool m_serverAutoMerge = true;

private:
    const CMOXChangeObjectList* m_changes = nullptr;
    std::unique_ptr<CMOXChangeObjectList> m_ownedChanges;
};

// Type 1775: u8 presence + changes (one per row), u8 presence + resulting
// files, u8 presence + actions, u8 presence + reasons.
class CMOXRequestDoDuplicateChangesResp : public CZQRequestResponse {
public:
    CMOXRequestDoDuplicateChangesResp();
    ~CMOXRequestDoDuplicateChangesResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    std::unique_ptr<CMOXChangeObjectList> m_changes;
    std::unique_ptr<CMOXFileList> m_resultingFiles;
    std::unique_ptr<CAdvDynamicArray> m_actions;
    std::unique_ptr<CAdvDynamicArray> m_reasons;
};
