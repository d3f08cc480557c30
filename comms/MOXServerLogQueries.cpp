#include "comms/MOXServerLogQueries.h"

#include "comms/CMOXComms.h"
#include "protocol/CMOXRequestServerLog.h"
#include "records/CZQLogMessage.h"

namespace {

void TakeEntries(CZQLogMessageList& from, MOXServerLogEntries& to) {
    to.replied = true;
    for (uint32_t i = 1; i <= from.GetCount(); ++i)
        if (CZQLogMessage* entry = from.TakeLogMessageAt(i)) to.entries.emplace_back(entry);
}

}  // namespace

CMOXResult MOXGetServerLogPage(CMOXComms& comms, const MOXServerLogFilter& filter, int32_t pageIndex,
                               int32_t entriesPerPage, MOXServerLogPage& page) {
    page = MOXServerLogPage();
    CMOXGetFilteredServerLog request;
    request.m_level = filter.level;
    request.m_filterKind = filter.filterKind;
    request.m_pageIndex = pageIndex;
    request.m_entriesPerPage = entriesPerPage;
    request.m_sortKind = filter.sortKind;
    request.m_ascending = filter.ascending ? 1 : 0;
    CMOXGetFilteredServerLogResp* raw = nullptr;
    const uint8_t status = comms.GetServerLog(request, raw);
    std::unique_ptr<CMOXGetFilteredServerLogResp> reply(raw);
    const CMOXResult result = comms.ResultOf(status);
    if (!reply) return result;
    for (uint32_t n = 1; n <= reply->m_pageDates.GetCount(); ++n) {
        const CVRDateTime* start = reply->m_pageDates.GetDateTimePtr(n);
        page.pageStarts.push_back(start ? std::optional<CVRDateTime>(*start) : std::nullopt);
    }
    TakeEntries(reply->m_entries, page);
    return result;
}

CMOXResult MOXGetServerLogRange(CMOXComms& comms, const MOXServerLogFilter& filter, const CVRDateTime& from,
                                const CVRDateTime& to, MOXServerLogRange& range) {
    range = MOXServerLogRange();
    CMOXRequestGetFilteredLogByDateTimeRange request;
    request.m_from = from;
    request.m_to = to;
    request.m_level = static_cast<int32_t>(filter.level);
    request.m_filterKind = static_cast<int32_t>(filter.filterKind);
    request.m_sortKind = filter.sortKind;
    request.m_ascending = filter.ascending ? 1 : 0;
    CMOXRequestGetFilteredLogByDateTimeRangeResp* raw = nullptr;
    const uint8_t status = comms.GetServerLogByDateTimeRange(request, raw);
    std::unique_ptr<CMOXRequestGetFilteredLogByDateTimeRangeResp> reply(raw);
    const CMOXResult result = comms.ResultOf(status);
    if (!reply) return result;
    TakeEntries(reply->m_entries, range);
    range.resumeFrom = reply->m_resumeFrom;
    return result;
}
