// Rolling back a branch's last promote or rebase: the branches a branch was
// promoted to (1644), the files a promote or the last rebase changed (1645,
// 1642), rolling one file of either back (1646, 1643), and the versions for
// a merge by hand during such a rollback (1647).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

class CMOXBranchList;
class CRollbackFileResultList;

// Type 1644: branch name, repository.
class CMOXRequestGetBranchesPromotedTo : public CZQRequest {
public:
    static constexpr uint16_t kType = 1644;

    CMOXRequestGetBranchesPromotedTo();
    CMOXRequestGetBranchesPromotedTo(const CZQString& branch, const CZQString& repository);
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_branch;
    CZQString m_repository;
};

// Type 1644: u8 presence + the branches promoted to.
class CMOXRequestGetBranchesPromotedToResp : public CZQRequestResponse {
public:
    CMOXRequestGetBranchesPromotedToResp();
    ~CMOXRequestGetBranchesPromotedToResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    std::unique_ptr<CMOXBranchList> m_branches;
};

// Type 1645: destination branch, u32 destination owner id, source branch,
// source repository.
class CMOXRequestGetFilesChangedDuringPromote : public CZQRequest {
public:
    static constexpr uint16_t kType = 1645;

    CMOXRequestGetFilesChangedDuringPromote();
    CMOXRequestGetFilesChangedDuringPromote(const CZQString& destination, const CZQString& source,
                                            const CZQString& sourceRepository, uint32_t destinationOwnerId);
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_destination;
    uint32_t m_destinationOwnerId = 0;
    CZQString m_source;
    CZQString m_sourceRepository;
};

// Type 1645: u8 presence + one result per file the promote changed.
class CMOXRequestGetFilesChangedDuringPromoteResp : public CZQRequestResponse {
public:
    CMOXRequestGetFilesChangedDuringPromoteResp();
    ~CMOXRequestGetFilesChangedDuringPromoteResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    std::unique_ptr<CRollbackFileResultList> m_results;
};

// Type 1646: destination branch, u32 destination owner id, source branch,
// repository, file name, result time, comment, u8 force (read as 0 or 1).
class CMOXRequestRollbackPromoteOfFile : public CZQRequest {
public:
    static constexpr uint16_t kType = 1646;

    CMOXRequestRollbackPromoteOfFile();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_destination;
    uint32_t m_destinationOwnerId = 0;
    CZQString m_source;
    CZQString m_repository;
    CZQString m_fileName;
    CVRDateTime m_resultTime;
    CZQString m_comment;
    uint8_t m_force = 0;
};

// Types 1646 and 1643: u32 the file's new rollback status.
class CMOXRollbackOfFileResp : public CZQRequestResponse {
public:
    explicit CMOXRollbackOfFileResp(uint16_t type);
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_fileStatus = 0;
};

class CMOXRequestRollbackPromoteOfFileResp : public CMOXRollbackOfFileResp {
public:
    CMOXRequestRollbackPromoteOfFileResp() : CMOXRollbackOfFileResp(CMOXRequestRollbackPromoteOfFile::kType) {}
};

// Type 1642: branch name, repository.
class CMOXRequestGetFilesChangedDuringLastRebase : public CZQRequest {
public:
    static constexpr uint16_t kType = 1642;

    CMOXRequestGetFilesChangedDuringLastRebase();
    CMOXRequestGetFilesChangedDuringLastRebase(const CZQString& branch, const CZQString& repository);
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_branch;
    CZQString m_repository;
};

// Type 1642: the branch the last rebase came from, u8 presence + one result
// per file the rebase changed.
class CMOXRequestGetFilesChangedDuringLastRebaseResp : public CZQRequestResponse {
public:
    CMOXRequestGetFilesChangedDuringLastRebaseResp();
    ~CMOXRequestGetFilesChangedDuringLastRebaseResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_otherBranch;
    std::unique_ptr<CRollbackFileResultList> m_results;
};

// Type 1643: branch, repository, file name, result time, comment, u8 force
// (read as 0 or 1).
class CMOXRequestRollbackLastRebaseOfFile : public CZQRequest {
public:
    static constexpr uint16_t kType = 1643;

    CMOXRequestRollbackLastRebaseOfFile();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_branch;
    CZQString m_repository;
    CZQString m_fileName;
    CVRDateTime m_resultTime;
    CZQString m_comment;
    uint8_t m_force = 0;
};

class CMOXRequestRollbackLastRebaseOfFileResp : public CMOXRollbackOfFileResp {
public:
    CMOXRequestRollbackLastRebaseOfFileResp() : CMOXRollbackOfFileResp(CMOXRequestRollbackLastRebaseOfFile::kType) {}
};

// Type 1647: u8 rebase (1, read as 0 or 1), branch, file (full path), result
// text; for a promote (rebase 0) also destination branch and u32 its owner
// id.
class CMOXRequestGetVersionInfoForManualPromoteRebaseRollback : public CZQRequest {
public:
    static constexpr uint16_t kType = 1647;

    CMOXRequestGetVersionInfoForManualPromoteRebaseRollback();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint8_t m_rebase = 1;
    CZQString m_branch;
    CZQString m_file;
    CZQString m_resultText;
    CZQString m_destination;
    uint32_t m_destinationOwnerId = 0;
};

// Type 1647: merge version, check-out version.
class CMOXRequestGetVersionInfoForManualPromoteRebaseRollbackResponse : public CZQRequestResponse {
public:
    CMOXRequestGetVersionInfoForManualPromoteRebaseRollbackResponse();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_mergeVersion;
    CZQString m_checkoutVersion;
};
