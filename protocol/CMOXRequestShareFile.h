// Shares: links in one repository to files of another repository of the same
// branch, and breaking them. Neither has reply fields of its own.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

// Type 1598: source repository, destination repository, branch, file names
// (empty: the whole source repository), comment, u8 recursive.
class CMOXRequestShareFile : public CZQRequest {
public:
    static constexpr uint16_t kType = 1598;

    CMOXRequestShareFile();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint8_t m_recursive = 0;  // last on the wire
    CZQString m_sourceRepository;
    CZQString m_destinationRepository;
    CZQString m_branch;
    CZQStringList m_files;
    CZQString m_comment;
};

// Type 1603: repository, branch, file names (empty: the whole repository),
// comment, u8 recursive.
class CMOXRequestBreakShareFile : public CZQRequest {
public:
    static constexpr uint16_t kType = 1603;

    CMOXRequestBreakShareFile();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_repository;
    CZQString m_branch;
    CZQStringList m_files;
    CZQString m_comment;
    uint8_t m_recursive = 0;
};

// Type 1680: repository, branch the operation starts from, file names,
// comment. Breaks the shares in every branch.
class CMOXRequestBreakShareAcrossAllBranches : public CZQRequest {
public:
    static constexpr uint16_t kType = 1680;

    CMOXRequestBreakShareAcrossAllBranches();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    bool IsComplete() const { return m_complete; }

    CZQString m_repository;
    CZQString m_branch;
    CZQStringList m_files;
    CZQString m_comment;

private:
    bool m_complete = true;
};
