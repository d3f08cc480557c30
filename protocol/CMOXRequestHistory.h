// History messages: the events of one file or repository in a branch (1581),
// one page of the history of a repository with its files and
// sub-repositories (1796), and the events of a branch itself (1624).
#pragma once

#include <cstdint>

#include "records/CMOXEvent.h"
#include "records/CMOXEventContainer.h"
#include "records/CVRThumbnailList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestGen.h"

// Type 1581: mainline, branch, u32 item record id, u8 item is a repository,
// expanded event's version text, parent history branch, repository path,
// item name, u8 history option.
class CMOXRequestHistory : public CZQRequest {
public:
    static constexpr uint16_t kType = 1581;
    static constexpr uint32_t kNoRecordID = 0xFFFFFFFFu;

    CMOXRequestHistory();
    // Resets the record id, the repository flag and the history option; the
    // texts stay.
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_mainline;
    CZQString m_branch;
    uint32_t m_itemRecordID = kNoRecordID;
    uint8_t m_isRepository = 0;
    CZQString m_expandVersion;
    CZQString m_parentBranch;
    CZQString m_repositoryPath;
    CZQString m_fileName;
    uint8_t m_historyOption = 1;
};

// Type 1581: u8 presence and the events, full path, branch, working
// directory, u8 flag, u8 presence and the thumbnails, repository path. The
// lists read are owned; a caller takes one with Take().
class CMOXRequestHistoryResp : public CZQRequestResponse {
public:
    CMOXRequestHistoryResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CMOXEventList* GetEventList() const { return m_events.Get(); }

    CZQOptionalRecord<CMOXEventList> m_events;
    CZQString m_fullPath;
    CZQString m_branch;
    CZQString m_workingDirectory;
    uint8_t m_flag = 0;
    CZQOptionalRecord<CVRThumbnailList> m_thumbnails;
    CZQString m_repositoryPath;
};

// Type 1796: mainline, branch, repository path, u32 repository record id,
// earliest date-time, u8 include file events, u8 recursive, i32 page size,
// u32 record id cursor, u32 second cursor.
class CMOXRequestRepositoryHistory : public CZQRequest {
public:
    static constexpr uint16_t kType = 1796;
    static constexpr uint32_t kNoRecordID = 0xFFFFFFFFu;
    static constexpr uint32_t kFirstPageCursor = 0x7FFFFFFFu;
    static constexpr int32_t kUnlimitedPage = 0x7FFFFFFF;

    CMOXRequestRepositoryHistory();
    // Every default: empty texts, no record id, an infinitely old start,
    // both flags 0, unlimited page, first-page cursors.
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_mainline;
    CZQString m_branch;
    CZQString m_repositoryPath;
    uint32_t m_repositoryRecordID = kNoRecordID;
    CVRDateTime m_earliest;
    uint8_t m_includeFileEvents = 0;
    uint8_t m_recursive = 0;
    int32_t m_pageSize = kUnlimitedPage;
    uint32_t m_recordCursor = kFirstPageCursor;
    uint32_t m_secondCursor = kFirstPageCursor;
};

// Type 1796: u8 presence and the event containers, bool more pages, the
// range-start date-time (now when cleared). The list read is owned.
class CMOXRequestRepositoryHistoryResp : public CZQRequestResponse {
public:
    CMOXRequestRepositoryHistoryResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CMOXEventContainerList* GetContainerList() const { return m_containers.Get(); }

    CZQOptionalRecord<CMOXEventContainerList> m_containers;
    bool m_more = false;
    CVRDateTime m_rangeStart;
};

// Type 1624: branch, mainline (base repository).
class CMOXRequestBranchHistory : public CZQRequest {
public:
    static constexpr uint16_t kType = 1624;

    CMOXRequestBranchHistory();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_branch;
    CZQString m_mainline;
};

// Type 1624: u8 presence and the branch's events; a caller takes the list
// with Take().
class CMOXRequestBranchHistoryResp : public CZQRequestResponse {
public:
    CMOXRequestBranchHistoryResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CMOXEventList* GetEventList() const { return m_events.Get(); }

    CZQOptionalRecord<CMOXEventList> m_events;
};
