// Changes to the repository structure of one item: remove (or destroy),
// restore, rename, move, and roll a file back to an earlier version. None of
// them has reply fields of its own.
#pragma once

#include <cstdint>

#include "records/CMOXChangelist.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

// Type 1571: a remove event, written whole by its own writer (branch,
// repository, item name; options: comment, destroy/recursive/repository bits).
class CMOXRequestDeleteFileOrDirectory : public CZQRequest {
public:
    static constexpr uint16_t kType = 1571;

    CMOXRequestDeleteFileOrDirectory();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CMOXChangelistRemoveEvent m_event;
};

// Type 1572: item name, branch, repository, comment, u8 recursive.
class CMOXRequestUndeleteFileOrDirectory : public CZQRequest {
public:
    static constexpr uint16_t kType = 1572;

    CMOXRequestUndeleteFileOrDirectory();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_name;
    CZQString m_branch;
    CZQString m_repository;
    CZQString m_comment;
    uint8_t m_recursive = 0;
};

// Type 1623: a rename event (branch, repository, current name; options:
// comment, new name, refuse-when-shared flag).
class CMOXRequestRenameFileOrRepo : public CZQRequest {
public:
    static constexpr uint16_t kType = 1623;

    CMOXRequestRenameFileOrRepo();
    CMOXRequestRenameFileOrRepo(const CZQString& branch, const CZQString& repository, const CZQString& currentName,
                                const CZQString& newName, const CZQString& comment, bool confirmShares);
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CMOXChangelistRenameEvent m_event;
};

// Type 1771: a move event (branch, source repository, item name; options:
// comment, moving-a-repository flag, destination repository).
class CMOXRequestMoveFileOrRepo : public CZQRequest {
public:
    static constexpr uint16_t kType = 1771;

    CMOXRequestMoveFileOrRepo();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CMOXChangelistMoveEvent m_event;
};

// Type 1615: five texts: file name, repository, branch, comment, version.
class CMOXRequestRollbackFile : public CZQRequest {
public:
    static constexpr uint16_t kType = 1615;

    CMOXRequestRollbackFile();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_fileName;
    CZQString m_repository;
    CZQString m_branch;
    CZQString m_comment;
    CZQString m_version;
};
