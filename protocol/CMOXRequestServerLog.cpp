#include "protocol/CMOXRequestServerLog.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {

int16_t ReadI16(CZQReqBuffer& buffer) {
    short v = 0;
    buffer.GetDetail(&v);
    return v;
}

int32_t ReadI32(CZQReqBuffer& buffer) {
    int v = 0;
    buffer.GetDetail(&v);
    return v;
}

// A date-time detail; unset when the buffer holds no more.
void ReadDateTime(CZQReqBuffer& buffer, CVRDateTime& value) {
    if (!buffer.GetDetail(value)) value.UnsetDateTime();
}

}  // namespace

// ---------------------------------------------------------------------------

CMOXGetFilteredServerLog::CMOXGetFilteredServerLog() : CZQRequest(kType) {
    CMOXGetFilteredServerLog::ClearRequestDetails();
}

bool CMOXGetFilteredServerLog::ClearRequestDetails() {
    m_level = 0;
    m_filterKind = 0;
    m_pageIndex = 0;
    m_entriesPerPage = 0;
    m_sortKind = 0;
    m_ascending = 0;
    return true;
}

bool CMOXGetFilteredServerLog::ValidateRequestDetails() { return true; }

int CMOXGetFilteredServerLog::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_level);
    buffer += static_cast<unsigned int>(m_filterKind);
    buffer += static_cast<int>(m_pageIndex);
    buffer += static_cast<int>(m_entriesPerPage);
    buffer += static_cast<short>(m_sortKind);
    buffer += static_cast<unsigned char>(m_ascending);
    return 0;
}

int CMOXGetFilteredServerLog::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_level = ZQReadU32(buffer, 0);
    m_filterKind = ZQReadU32(buffer, 0);
    m_pageIndex = ReadI32(buffer);
    m_entriesPerPage = ReadI32(buffer);
    m_sortKind = ReadI16(buffer);
    m_ascending = ZQReadU8(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXGetFilteredServerLogResp::CMOXGetFilteredServerLogResp()
    : CZQRequestResponse(CMOXGetFilteredServerLog::kType) {
    CMOXGetFilteredServerLogResp::ClearRequestDetails();
}

bool CMOXGetFilteredServerLogResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_firstDropdown.ClearEntries();
    m_secondDropdown.ClearEntries();
    m_totalRecords = 0;
    m_pageIndex = 0;
    m_entriesPerPage = 0;
    m_pageDates.EmptyListAndDeleteContents();
    m_value16 = 0;
    m_value8 = 0;
    m_entries.EmptyListAndDeleteContents();
    return true;
}

uint32_t CMOXGetFilteredServerLogResp::GetPageCount() const {
    if (m_entriesPerPage <= 0) return 0;
    const uint64_t size = static_cast<uint64_t>(m_entriesPerPage);
    return static_cast<uint32_t>((m_totalRecords + size - 1) / size);
}

int CMOXGetFilteredServerLogResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_firstDropdown;
    buffer += m_secondDropdown;
    buffer += static_cast<unsigned int>(m_totalRecords);
    buffer += static_cast<int>(m_pageIndex);
    buffer += static_cast<int>(m_entriesPerPage);
    m_pageDates.WriteToReqBuffer(buffer);
    buffer += static_cast<short>(m_value16);
    buffer += static_cast<unsigned char>(m_value8);
    m_entries.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXGetFilteredServerLogResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_pageDates.EmptyListAndDeleteContents();
    m_entries.EmptyListAndDeleteContents();
    m_entries.SetOwnsEntries(true);
    buffer.GetDetail(m_firstDropdown);
    buffer.GetDetail(m_secondDropdown);
    m_totalRecords = ZQReadU32(buffer, 0);
    m_pageIndex = ReadI32(buffer);
    m_entriesPerPage = ReadI32(buffer);
    m_pageDates.ReadFromReqBuffer(buffer);
    m_value16 = ReadI16(buffer);
    m_value8 = ZQReadU8(buffer);
    m_entries.ReadFromReqBuffer(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetFilteredLogByDateTimeRange::CMOXRequestGetFilteredLogByDateTimeRange() : CZQRequest(kType) {
    CMOXRequestGetFilteredLogByDateTimeRange::ClearRequestDetails();
}

bool CMOXRequestGetFilteredLogByDateTimeRange::ClearRequestDetails() {
    m_from.UnsetDateTime();
    m_to.UnsetDateTime();
    m_level = 0;
    m_filterKind = 0;
    m_sortKind = CZQLogMessageFilteredList::kSortDate;
    m_ascending = 0;
    return true;
}

bool CMOXRequestGetFilteredLogByDateTimeRange::ValidateRequestDetails() { return true; }

int CMOXRequestGetFilteredLogByDateTimeRange::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_from;
    buffer += m_to;
    buffer += static_cast<int>(m_level);
    buffer += static_cast<int>(m_filterKind);
    buffer += static_cast<short>(m_sortKind);
    buffer += static_cast<unsigned char>(m_ascending);
    return 0;
}

int CMOXRequestGetFilteredLogByDateTimeRange::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ReadDateTime(buffer, m_from);
    ReadDateTime(buffer, m_to);
    m_level = ReadI32(buffer);
    m_filterKind = ReadI32(buffer);
    short sort = CZQLogMessageFilteredList::kSortDate;
    buffer.GetDetail(&sort);
    m_sortKind = sort;
    m_ascending = ZQReadU8(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetFilteredLogByDateTimeRangeResp::CMOXRequestGetFilteredLogByDateTimeRangeResp()
    : CZQRequestResponse(CMOXRequestGetFilteredLogByDateTimeRange::kType) {
    CMOXRequestGetFilteredLogByDateTimeRangeResp::ClearRequestDetails();
}

bool CMOXRequestGetFilteredLogByDateTimeRangeResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_entries.EmptyListAndDeleteContents();
    m_resumeFrom.UnsetDateTime();
    return true;
}

int CMOXRequestGetFilteredLogByDateTimeRangeResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    m_entries.WriteToReqBuffer(buffer);
    buffer += m_resumeFrom;
    return 0;
}

int CMOXRequestGetFilteredLogByDateTimeRangeResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_entries.EmptyListAndDeleteContents();
    m_entries.SetOwnsEntries(true);
    m_entries.ReadFromReqBuffer(buffer);
    ReadDateTime(buffer, m_resumeFrom);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXClearServerLog::CMOXClearServerLog() : CZQRequest(kType) { CMOXClearServerLog::ClearRequestDetails(); }

bool CMOXClearServerLog::ClearRequestDetails() {
    m_deleteAll = 0;
    m_cutOff.UnsetDateTime();
    return true;
}

bool CMOXClearServerLog::ValidateRequestDetails() { return true; }

int CMOXClearServerLog::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_deleteAll);
    buffer += m_cutOff;
    return 0;
}

int CMOXClearServerLog::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_deleteAll = ZQReadU8(buffer);
    ReadDateTime(buffer, m_cutOff);
    return 0;
}
