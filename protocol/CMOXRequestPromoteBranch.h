// Promote and rebase of branches and of single files or repositories, and
// their shared per-file results.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

class CMOXFileList;
class CMOXFileListObj;
class CAdvDynamicArray;

// Type 1568: child branch, destination branch (empty: the parent),
// repository, comment, label to apply, label to apply id, preview, server
// auto-merge, ignore broken share, snapshot branch, timestamp, state id,
// label to search.
class CMOXRequestPromoteBranch : public CZQRequest {
public:
    static constexpr uint16_t kType = 1568;

    CMOXRequestPromoteBranch();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_childBranch;
    CZQString m_destinationBranch;
    CZQString m_repository;
    CZQString m_comment;
    CZQString m_labelToApply;
    uint32_t m_labelToApplyId = 0xFFFFFFFFu;
    bool m_preview = false;
    bool m_serverAutoMerge = true;
    bool m_ignoreBrokenShare = false;
    CZQString m_snapshotBranch;
    CVRDateTime m_timestamp;
    uint32_t m_stateId = 0;
    CZQString m_labelSearch;
};

// Type 1589: items (full repository paths), branch, destination branch,
// comment, label to apply, its id, preview, server auto-merge, recursive,
// retry from results, ignore broken share, snapshot branch, timestamp, state
// id, label to search.
class CMOXRequestPromoteFile : public CZQRequest {
public:
    static constexpr uint16_t kType = 1589;

    CMOXRequestPromoteFile();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQStringList m_items;
    CZQString m_branch;
    CZQString m_destinationBranch;
    CZQString m_comment;
    CZQString m_labelToApply;
    uint32_t m_labelToApplyId = 0xFFFFFFFFu;
    bool m_preview = false;
    bool m_serverAutoMerge = true;
    bool m_recursive = false;
    bool m_retryFromResults = false;
    bool m_ignoreBrokenShare = false;
    CZQString m_snapshotBranch;
    CVRDateTime m_timestamp;
    uint32_t m_stateId = 0;
    CZQString m_labelSearch;
};

// Type 1569: child branch, timestamp, label to search, repository, comment,
// snapshot branch, preview, server auto-merge, ignore broken share, state id,
// label to apply id, label to apply.
class CMOXRequestRebaseBranch : public CZQRequest {
public:
    static constexpr uint16_t kType = 1569;

    CMOXRequestRebaseBranch();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_childBranch;
    CVRDateTime m_timestamp;
    CZQString m_labelSearch;
    CZQString m_repository;
    CZQString m_comment;
    CZQString m_snapshotBranch;
    bool m_preview = false;
    bool m_serverAutoMerge = true;
    bool m_ignoreBrokenShare = false;
    uint32_t m_stateId = 0;
    uint32_t m_labelToApplyId = 0xFFFFFFFFu;
    CZQString m_labelToApply;
};

// Type 1588: items, branch, comment, timestamp, label to search, state id,
// snapshot branch, preview, server auto-merge, recursive, retry from
// results, ignore broken share, label to apply id, label to apply.
class CMOXRequestRebaseFile : public CZQRequest {
public:
    static constexpr uint16_t kType = 1588;

    CMOXRequestRebaseFile();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQStringList m_items;
    CZQString m_branch;
    CZQString m_comment;
    CVRDateTime m_timestamp;
    CZQString m_labelSearch;
    uint32_t m_stateId = 0;
    CZQString m_snapshotBranch;
    bool m_preview = false;
    bool m_serverAutoMerge = true;
    bool m_recursive = false;
    bool m_retryFromResults = false;
    bool m_ignoreBrokenShare = false;
    uint32_t m_labelToApplyId = 0xFFFFFFFFu;
    CZQString m_labelToApply;
};

// The results of a promote or rebase: u8 presence + result rows, u8 presence
// + resulting files, u8 presence + actions, u8 presence + reasons (4-byte
// items, one per row), and for a promote the destination branch name. An
// absent object stays null.
class CMOXPromoteRebaseResp : public CZQRequestResponse {
public:
    CMOXPromoteRebaseResp(uint16_t type, bool withBranchName);
    ~CMOXPromoteRebaseResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // Appends one row to the four lists (creating them); takes the rows.
    void AddResult(CMOXFileListObj* row, CMOXFileListObj* resulting, int32_t action, int32_t reason);
    // Reads a file list; false (and null) when it cannot be read.
    static bool ReadFiles(CZQReqBuffer& buffer, std::unique_ptr<CMOXFileList>& out);
    // Reads an action or reason array; only 4-byte items are taken (readers
    // fetch each item into a 32-bit value). False (and null) otherwise.
    static bool ReadCodes(CZQReqBuffer& buffer, std::unique_ptr<CAdvDynamicArray>& out);

    std::unique_ptr<CMOXFileList> m_files;
    std::unique_ptr<CMOXFileList> m_resultingFiles;
    std::unique_ptr<CAdvDynamicArray> m_actions;
    std::unique_ptr<CAdvDynamicArray> m_reasons;
    CZQString m_destinationBranch;  // promote replies only

private:
    bool m_withBranchName;
};

class CMOXRequestPromoteBranchResp : public CMOXPromoteRebaseResp {
public:
    CMOXRequestPromoteBranchResp() : CMOXPromoteRebaseResp(CMOXRequestPromoteBranch::kType, true) {}
};

class CMOXRequestPromoteFileResp : public CMOXPromoteRebaseResp {
public:
    CMOXRequestPromoteFileResp() : CMOXPromoteRebaseResp(CMOXRequestPromoteFile::kType, true) {}
};

class CMOXRequestRebaseBranchResp : public CMOXPromoteRebaseResp {
public:
    CMOXRequestRebaseBranchResp() : CMOXPromoteRebaseResp(CMOXRequestRebaseBranch::kType, false) {}
};

class CMOXRequestRebaseFileResp : public CMOXPromoteRebaseResp {
public:
    CMOXRequestRebaseFileResp() : CMOXPromoteRebaseResp(CMOXRequestRebaseFile::kType, false) {}
};
