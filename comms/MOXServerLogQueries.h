// The server log as the log window reads it: one page of the filtered log,
// or the entries of a date range, as values. CMOXComms's members build the
// requests; the replies are read here.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/datetime/CVRDateTime.h"

class CMOXComms;
class CZQLogMessage;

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
// where the server named none).
struct MOXServerLogPage : MOXServerLogEntries {
    std::vector<std::optional<CVRDateTime>> pageStarts;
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
