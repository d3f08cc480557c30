// Server log messages: one filtered, sorted page of the log (1582), the
// entries between two date-times in batches (1679), and deleting entries
// (1583, answered with a plain response).
#pragma once

#include <cstdint>

#include "records/CZQLogMessage.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CZQDropdownData.h"
#include "protocol/CZQRequest.h"

// Type 1582: u32 level, u32 filter kind, i32 page index, i32 entries per
// page, i16 sort kind, u8 ascending.
class CMOXGetFilteredServerLog : public CZQRequest {
public:
    static constexpr uint16_t kType = 1582;

    CMOXGetFilteredServerLog();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_level = 0;
    uint32_t m_filterKind = 0;
    int32_t m_pageIndex = 0;
    int32_t m_entriesPerPage = 0;
    int16_t m_sortKind = 0;
    uint8_t m_ascending = 0;
};

// Type 1582: two dropdowns, u32 total records, i32 page index, i32 entries
// per page, the date-time where each page begins, i16 and u8 values, then the
// entries of the page. The response owns the entries; a caller keeps one by
// taking it out of the list (CZQLogMessageList::TakeLogMessageAt).
class CMOXGetFilteredServerLogResp : public CZQRequestResponse {
public:
    CMOXGetFilteredServerLogResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // Pages of the filtered log: total records divided by the page size,
    // rounded up; 0 without a page size.
    uint32_t GetPageCount() const;

    CZQDropdownData m_firstDropdown;
    CZQDropdownData m_secondDropdown;
    uint32_t m_totalRecords = 0;
    int32_t m_pageIndex = 0;
    int32_t m_entriesPerPage = 0;
    CVRDateTimeList m_pageDates;
    int16_t m_value16 = 0;
    uint8_t m_value8 = 0;
    CZQLogMessageList m_entries;
};

// Type 1679: date-time from, date-time to, i32 level, i32 filter kind, i16
// sort kind (1 by date), u8 ascending.
class CMOXRequestGetFilteredLogByDateTimeRange : public CZQRequest {
public:
    static constexpr uint16_t kType = 1679;

    CMOXRequestGetFilteredLogByDateTimeRange();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CVRDateTime m_from;
    CVRDateTime m_to;
    int32_t m_level = 0;
    int32_t m_filterKind = 0;
    int16_t m_sortKind = CZQLogMessageFilteredList::kSortDate;
    uint8_t m_ascending = 0;
};

// Type 1679: one batch of entries (a plain log list on the wire), then the
// date-time where the next batch starts, unset when the range is exhausted.
class CMOXRequestGetFilteredLogByDateTimeRangeResp : public CZQRequestResponse {
public:
    CMOXRequestGetFilteredLogByDateTimeRangeResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQLogMessageFilteredList m_entries;
    CVRDateTime m_resumeFrom;
};

// Type 1583: u8 delete all, date-time cut-off (entries older than it go;
// unset when every entry goes).
class CMOXClearServerLog : public CZQRequest {
public:
    static constexpr uint16_t kType = 1583;

    CMOXClearServerLog();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint8_t m_deleteAll = 0;
    CVRDateTime m_cutOff;
};
