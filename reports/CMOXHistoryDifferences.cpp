/*
 * Builds the blocks that show what changed in a file between an event's version and the version
 * before it. TextBlock and HTMLRow both ask IsDue first, then let Produce announce, count and
 * fetch the block, and wrap the result in their own layout. The count that Produce raises is the
 * one IsDue holds against the limit, so one object should serve one whole report. The fetch is a
 * replaceable function, with ready-made ones for a communications object and for a transfer
 * channel.
 */
#include "reports/CMOXHistoryDifferences.h"

#include <cstdlib>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "records/CHistoryReportLineList.h"
#include "records/MOX_Constants.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventKinds.h"
#include "reports/CMOXHistoryEventFields.h"
#include "reports/CMOXHistoryReportProgress.h"

const char* const CMOXHistoryDifferences::kFailureText = "Cannot generate the differences from previous version.";

namespace {

bool IsTextFileType(int16_t type) {
    switch (type) {
        case 2: case 5: case 8: case 9: case 10: case 11: return true;
        default: return false;
    }
}

bool IsChangeType(int32_t type) {
    switch (type) {
        case kMOXEventCheckedIn:
        case kMOXEventRebased:
        case kMOXEventRebasedWithMerge:
        case kMOXEventPromotedToBranch:
        case kMOXEventPromotedFromBranchWithMerge:
        case kMOXEventPromotedFromBranchWithoutMerge:
        case kMOXEventRollbackRebase:
        case kMOXEventRollbackPromote:
        case kMOXEventRollbackFile:
        case kMOXEventDuplicateChanges:
            return true;
        default:
            return false;
    }
}

// A rollback of changes is judged by the event it undid. This goes one level deep: if the undone
// event is itself such a rollback, IsChangeType doesn't list it and no block is made.
bool HasDifferences(const CMOXEvent& event) {
    if (event.GetEventType() != kMOXEventRollbackChanges) return IsChangeType(event.GetEventType());
    const auto* rollback = dynamic_cast<const CMOXEventRollbackChanges*>(&event);
    const CMOXEvent* undone = rollback ? rollback->GetResolutionEvent() : nullptr;
    return undone && IsChangeType(undone->GetEventType());
}

CZQString Separator(const char* eol) {
    CZQString out(std::string(80, '-').c_str());
    out.Append(eol);
    return out;
}

}  // namespace

// Copies the options, so the caller's structure need not outlive this object.
CMOXHistoryDifferences::CMOXHistoryDifferences(const structDiffReportOptions* options, Fetch fetch)
    : CMOXHistoryDifferences(options ? std::optional<structDiffReportOptions>(*options) : std::nullopt,
                             std::move(fetch)) {}

CMOXHistoryDifferences::CMOXHistoryDifferences(std::optional<structDiffReportOptions> options, Fetch fetch)
    : m_options(options), m_fetch(std::move(fetch)) {}

// Changes nothing, so it can be asked repeatedly. The answer can turn false later in the report as
// the count grows.
bool CMOXHistoryDifferences::IsDue(const CHistoryReportLine& line, const CMOXEvent& event) const {
    if (!m_options || line.m_itemType != CHistoryReportLine::kFile) return false;
    // Version "1" has no version before it to compare with.
    if (event.GetVersion().Compare("1", false) == 0) return false;
    // With a maximum of 3, blocks pass at counts 0, 1 and 2, and the fourth is refused. A maximum
    // of 0 allows none.
    if (m_options->limitDifferences && m_count >= m_options->maxDifferences) return false;
    return IsTextFileType(line.m_fileType) && HasDifferences(event);
}

// Call this only after IsDue returned true, since it reads m_options without checking that it is
// set.
CZQString CMOXHistoryDifferences::Produce(const CHistoryReportLine& line, const CMOXEvent& event, uint32_t position,
                                          const CZQString& branch, const char* failureEol) {
    // Comes before the count and the fetch, so a cancel thrown here leaves the count as it was and
    // starts no request.
    if (m_progress) m_progress->Differences(line.m_path, m_shortenPath, position, line.m_events.GetCount());
    // Counted before the outcome is known, so a block with the failure text uses up the limit as
    // well.
    ++m_count;
    CZQString oldVersion;
    // The version text is read as a decimal number and lowered by one: "7" gives "6".
    oldVersion.SafeFormat("%ld", std::strtol(event.GetVersion().GetSafeStringPtr(), nullptr, 10) - 1);
    CZQString text;
    if (m_fetch && m_fetch(line.m_path, branch, oldVersion, event.GetVersion(), *m_options, text)) return text;
    // Assigning, not appending, drops whatever a failed fetch may have left in text.
    text = kFailureText;
    if (failureEol) text.Append(failureEol);
    return text;
}

CZQString CMOXHistoryDifferences::TextBlock(const CHistoryReportLine& line, const CMOXEvent& event, uint32_t position,
                                            const CZQString& branch, const char* eol) {
    if (!IsDue(line, event)) return CZQString();
    CZQString out = Separator(eol);
    // Only the failure text gets eol added. Fetched text goes in as it came, so it must bring its
    // own last line end to keep the closing separator on a separate line.
    out.Append(Produce(line, event, position, branch, eol));
    out.Append(Separator(eol));
    return out;
}

CZQString CMOXHistoryDifferences::HTMLRow(const CHistoryReportLine& line, const CMOXEvent& event, uint32_t position,
                                          const CZQString& branch, int32_t span, const char* eol) {
    if (!IsDue(line, event)) return CZQString();
    CZQString out;
    out.SafeFormat("<tr><td>&nbsp;</td><td COLSPAN=\"%d\"><PRE>", span < 0 ? 0 : span);
    // File contents can hold "<" or "&", so the text is escaped before it goes inside the PRE
    // element, which keeps its spaces and line breaks. The null argument leaves the failure text
    // without a line end.
    out.Append(MOXHistoryEventFields::Escaped(Produce(line, event, position, branch, nullptr)));
    out.Append("</PRE></td></tr>");
    out.Append(eol);
    return out;
}

CMOXHistoryDifferences::Fetch CMOXHistoryDifferences::FetchThrough(CMOXComms& comms, uint8_t eolFormat) {
    // The communications object is captured by reference and must outlive the returned function.
    return [&comms, eolFormat](const CZQString& path, const CZQString& branch, const CZQString& oldVersion,
                               const CZQString& newVersion, const structDiffReportOptions& options, CZQString& text) {
        // Required by the call but then dropped, as the block shows the fixed failure text
        // instead.
        CZQString errorText;
        return GenerateDiffInfo(oldVersion, branch, newVersion, branch, path, options, text, errorText, comms,
                                eolFormat);
    };
}

CMOXHistoryDifferences::Fetch CMOXHistoryDifferences::FetchOn(CMOXTransferChannel& channel, uint8_t eolFormat) {
    return [&channel, eolFormat](const CZQString& path, const CZQString& branch, const CZQString& oldVersion,
                                 const CZQString& newVersion, const structDiffReportOptions& options,
                                 CZQString& text) {
        CMOXVersionDiffQuery query;
        query.file = path;
        query.firstBranch = branch;
        query.firstVersion = oldVersion;
        // Both sides use the same branch, because the block compares neighbouring versions of one
        // file there.
        query.secondBranch = branch;
        query.secondVersion = newVersion;
        query.eolFormat = eolFormat;
        query.options = options;
        uint8_t replyStatus = 0;
        return MOXGetVersionDifference(channel, query, text, replyStatus).Ok();
    };
}

bool GenerateDiffInfo(const CZQString& oldVersion, const CZQString& oldBranch, const CZQString& newVersion,
                      const CZQString& newBranch, const CZQString& path, const structDiffReportOptions& options,
                      CZQString& difference, CZQString& errorText, CMOXComms& comms, uint8_t eolFormat) {
    // Cleared first, so that old text from the caller can't pass for the server's message and keep
    // the default text below from being filled in.
    errorText = CZQString();
    const uint8_t status = comms.GetFileVersionDiff(path, oldBranch, oldVersion, newBranch, newVersion, eolFormat,
                                                    options, difference, errorText);
    if (status == 0) return true;
    if (errorText.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(status, errorText);
    return false;
}
