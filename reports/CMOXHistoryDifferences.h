// The difference blocks of the summary history reports: under an event of a
// file line, the differences between the event's version and the one before
// it. A block is due only for a text file (types 2, 5, 8, 9, 10, 11), a
// version other than "1", a change event (4, 5, 6, 12, 13, 14, 27, 28, 29,
// 35, or 39 whose rolled-back event is one of them) and, with a limit, while
// fewer blocks than the maximum were written in the report. A block whose
// differences cannot be had (or without a fetch) holds the fixed failure text.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "foundation/text/CZQString.h"
#include "records/structDiffReportOptions.h"

class CHistoryReportLine;
class CMOXComms;
class CMOXTransferChannel;
class CMOXEvent;
class CMOXHistoryReportProgress;

class CMOXHistoryDifferences {
public:
    // The differences of the file between two versions of the branch, in
    // the options' form; false when they cannot be had.
    using Fetch = std::function<bool(const CZQString& path, const CZQString& branch, const CZQString& oldVersion,
                                     const CZQString& newVersion, const structDiffReportOptions& options,
                                     CZQString& text)>;

    static const char* const kFailureText;  // "Cannot generate the differences from previous version."

    // The server's differences through the communications object, in the
    // line-end format given (GenerateDiffInfo).
    static Fetch FetchThrough(CMOXComms& comms, uint8_t eolFormat);
    // The same through a transfer channel (the command line's), which must
    // outlive the fetch.
    static Fetch FetchOn(CMOXTransferChannel& channel, uint8_t eolFormat);

    // No options: no blocks at all.
    explicit CMOXHistoryDifferences(const structDiffReportOptions* options, Fetch fetch = Fetch());
    explicit CMOXHistoryDifferences(std::optional<structDiffReportOptions> options, Fetch fetch = Fetch());

    // Shows each block on the progress display before it is fetched (the
    // path shortened when asked); may throw CMOXReportCancelled then.
    void SetProgress(CMOXHistoryReportProgress* progress, bool shortenPath) {
        m_progress = progress;
        m_shortenPath = shortenPath;
    }

    // Whether the event of the line gets a block now.
    bool IsDue(const CHistoryReportLine& line, const CMOXEvent& event) const;
    // The space-aligned block (a separator of 80 hyphens, the differences or
    // the failure line, the separator again), counted; empty when not due.
    // position is the event's among the line's events (1-based).
    CZQString TextBlock(const CHistoryReportLine& line, const CMOXEvent& event, uint32_t position,
                        const CZQString& branch, const char* eol);
    // The HTML row of the block, its text escaped, spanning span columns
    // after an empty cell, counted; empty when not due.
    CZQString HTMLRow(const CHistoryReportLine& line, const CMOXEvent& event, uint32_t position,
                      const CZQString& branch, int32_t span, const char* eol);

    uint64_t GetCount() const { return m_count; }

private:
    // The differences, or the failure text (with eol when given) when they
    // cannot be fetched; counts one.
    CZQString Produce(const CHistoryReportLine& line, const CMOXEvent& event, uint32_t position,
                      const CZQString& branch, const char* failureEol);

    std::optional<structDiffReportOptions> m_options;
    Fetch m_fetch;
    uint64_t m_count = 0;
    CMOXHistoryReportProgress* m_progress = nullptr;
    bool m_shortenPath = false;
};

// The differences of the file between the old version of the old branch and
// the new version of the new branch, as the server reports them; false with
// the server's text (or the default text of its status) when they cannot be
// had.
bool GenerateDiffInfo(const CZQString& oldVersion, const CZQString& oldBranch, const CZQString& newVersion,
                      const CZQString& newBranch, const CZQString& path, const structDiffReportOptions& options,
                      CZQString& difference, CZQString& errorText, CMOXComms& comms, uint8_t eolFormat);
