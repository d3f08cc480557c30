/*
 * Asks for log pages, log ranges and the mail queue, and turns the replies into values. Calls on
 * CMOXComms hand back a raw reply that is owned here, while calls on a transfer channel read the
 * reply inside a callback. Both page functions share FillPage and TakePage, so they ask and answer
 * alike on either road. Log entries are moved out of the reply, not copied, and outlive it.
 */
#include "comms/MOXServerLogQueries.h"

#include "comms/CMOXComms.h"
#include "comms/MOXChannelExchange.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "protocol/CMOXRequestServerLog.h"
#include "protocol/CZQRequestChangeActivation.h"
#include "records/CZQLogMessage.h"
#include "records/CZQMailMessage.h"

namespace {

// Ownership of each entry passes from the list to the vector, and null entries are skipped. The
// index keeps rising while entries are taken, so the loop relies on a taken entry leaving the
// others at their positions.
void TakeEntries(CZQLogMessageList& from, MOXServerLogEntries& to) {
    to.replied = true;
    for (uint32_t i = 1; i <= from.GetCount(); ++i)
        if (CZQLogMessage* entry = from.TakeLogMessageAt(i)) to.entries.emplace_back(entry);
}

void FillPage(const MOXServerLogFilter& filter, int32_t pageIndex, int32_t entriesPerPage,
              CMOXGetFilteredServerLog& request) {
    request.m_level = filter.level;
    request.m_filterKind = filter.filterKind;
    request.m_pageIndex = pageIndex;
    request.m_entriesPerPage = entriesPerPage;
    request.m_sortKind = filter.sortKind;
    request.m_ascending = filter.ascending ? 1 : 0;
}

void TakePage(CMOXGetFilteredServerLogResp& reply, MOXServerLogPage& page) {
    for (uint32_t n = 1; n <= reply.m_pageDates.GetCount(); ++n) {
        const CVRDateTime* start = reply.m_pageDates.GetDateTimePtr(n);
        // A missing date still gets an element, so pageStarts[n - 1] belongs to page n. If only
        // the second of three dates is null, the result is date, nullopt, date.
        page.pageStarts.push_back(start ? std::optional<CVRDateTime>(*start) : std::nullopt);
    }
    page.totalRecords = reply.m_totalRecords;
    page.pageCount = reply.GetPageCount();
    // The index and page size are those the reply names, which need not equal the ones asked for.
    page.pageIndex = reply.m_pageIndex;
    page.entriesPerPage = reply.m_entriesPerPage;
    TakeEntries(reply.m_entries, page);
}

}  // namespace

CMOXResult MOXGetServerLogPage(CMOXComms& comms, const MOXServerLogFilter& filter, int32_t pageIndex,
                               int32_t entriesPerPage, MOXServerLogPage& page) {
    page = MOXServerLogPage();
    CMOXGetFilteredServerLog request;
    FillPage(filter, pageIndex, entriesPerPage, request);
    CMOXGetFilteredServerLogResp* raw = nullptr;
    const uint8_t status = comms.GetServerLog(request, raw);
    std::unique_ptr<CMOXGetFilteredServerLogResp> reply(raw);
    const CMOXResult result = comms.ResultOf(status);
    if (!reply) return result;
    TakePage(*reply, page);
    return result;
}

CMOXResult MOXGetServerLogPage(CMOXTransferChannel& channel, const MOXServerLogFilter& filter,
                               int32_t pageIndex, int32_t entriesPerPage, MOXServerLogPage& page) {
    page = MOXServerLogPage();
    CMOXGetFilteredServerLog request;
    FillPage(filter, pageIndex, entriesPerPage, request);
    // page.replied is set through TakePage, so it stays false when the callback is not run.
    return MOXExchangeOn<CMOXGetFilteredServerLogResp>(
        channel, request, [&](CMOXGetFilteredServerLogResp& reply) { TakePage(reply, page); });
}

CMOXResult MOXClearServerLog(CMOXTransferChannel& channel, bool all, const CVRDateTime& cutOff) {
    CMOXClearServerLog request;
    // The cut-off is sent in either case; this flag carries the choice between all entries and the
    // older ones.
    request.m_deleteAll = all ? 1 : 0;
    request.m_cutOff = cutOff;
    return MOXStatusOn(channel, request);
}

CMOXResult MOXGetMailQueue(CMOXTransferChannel& channel, std::unique_ptr<CZQMailMessageList>& messages) {
    messages.reset();
    CZQRequestMailList request;
    return MOXExchangeWholeOn<CZQRequestMailListResp>(channel, request, [&](CZQRequestMailListResp& reply) {
        // A read reply holds the list it read.
        if (reply.m_messages.IsOwned()) messages.reset(reply.m_messages.Take());
    });
}

CMOXResult MOXProcessMail(CMOXTransferChannel& channel, const CAdvDynamicArray& messageIds, bool remove) {
    // The request is given the address of this copy, not of the caller's const array. Declared
    // before the request, the copy is destroyed after it, so a pointer held there stays valid.
    CAdvDynamicArray ids(messageIds);
    CZQRequestMailProcess request;
    request.m_messageIds.Set(&ids);
    request.m_delete = remove;
    return MOXStatusOn(channel, request);
}

CMOXResult MOXGetServerLogRange(CMOXComms& comms, const MOXServerLogFilter& filter, const CVRDateTime& from,
                                const CVRDateTime& to, MOXServerLogRange& range) {
    // This also frees the entries of an earlier call. A caller that continues from resumeFrom with
    // the same object must move its entries out first.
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
