// The server log as the log window reads it: one page of the filtered log,
// or the entries of a date range, as values. CMOXComms's members build the
// requests; the replies are read here. The command line's road, through a
// transfer channel: a page, the log cleared, and the mail queue.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/datetime/CVRDateTime.h"

class CAdvDynamicArray;
class CMOXComms;
class CMOXTransferChannel;
class CZQLogMessage;
class CZQMailMessageList;

// Which entries, in which order.
struct MOXServerLogFilter {
    uint32_t level = 0;
    uint32_t filterKind = 0;
    int16_t sortKind = 0;
    bool ascending = false;
};

struct MOXServerLogEntries {
    bool replied = false;  // a reply of the question's own kind came
    std::vector<std::unique_ptr<CZQLogMessage>> entries;
};

// One page of the filtered log, with the start date of every page (none
// where the server named none), and the log's size.
struct MOXServerLogPage : MOXServerLogEntries {
    std::vector<std::optional<CVRDateTime>> pageStarts;
    uint32_t totalRecords = 0;
    uint32_t pageCount = 0;  // none without a page size
    int32_t pageIndex = 0;
    int32_t entriesPerPage = 0;
};

CMOXResult MOXGetServerLogPage(CMOXComms& comms, const MOXServerLogFilter& filter, int32_t pageIndex,
                               int32_t entriesPerPage, MOXServerLogPage& page);

// The entries from from through to; resumeFrom is where the server asks the
// next question to start (unset when the range is complete).
struct MOXServerLogRange : MOXServerLogEntries {
    CVRDateTime resumeFrom;
};

CMOXResult MOXGetServerLogRange(CMOXComms& comms, const MOXServerLogFilter& filter, const CVRDateTime& from,
                                const CVRDateTime& to, MOXServerLogRange& range);

CMOXResult MOXGetServerLogPage(CMOXTransferChannel& channel, const MOXServerLogFilter& filter,
                               int32_t pageIndex, int32_t entriesPerPage, MOXServerLogPage& page);
// The log's entries removed: all of them, or those before cutOff.
CMOXResult MOXClearServerLog(CMOXTransferChannel& channel, bool all, const CVRDateTime& cutOff);
// The server's mail queue; messages stays null when the reply named none. A
// reply cut short is not the one asked for.
CMOXResult MOXGetMailQueue(CMOXTransferChannel& channel, std::unique_ptr<CZQMailMessageList>& messages);
// The queued messages of those ids sent again, or removed.
CMOXResult MOXProcessMail(CMOXTransferChannel& channel, const CAdvDynamicArray& messageIds, bool remove);
