/*
 * Turns a report definition and its line list into a report file by choosing one formatter and
 * running it. The public function at the end refuses null input, bundles the remaining arguments
 * as references and hands them to a switch on the list's type. A matching case casts both objects
 * to their concrete classes, builds its formatter on the stack and runs it; history lists first
 * choose between two styles. The error text and the file slot are the caller's own variables,
 * reached by reference all the way down. A separate flag tells "no formatter matched" from "a
 * formatter failed", because the two failures get their texts from different places.
 */
#include "reports/MOXReportOutput.h"

#include "records/CCodeReviewCoverageReportLineList.h"
#include "records/CHistoryReportLineList.h"
#include "records/CListReportLineList.h"
#include "records/CMOXAuditLogReportLineList.h"
#include "records/CMOXReport.h"
#include "records/CSecurityReportCommandAccessLineList.h"
#include "records/CTrendReportLineList.h"
#include "records/CWorkflowReportLineList.h"
#include "reports/CEventPathRelationList.h"
#include "reports/CMOXAuditLogReportFormatter.h"
#include "reports/CMOXCodeReviewCoverageReportFormatter.h"
#include "reports/CMOXListReportFormatter.h"
#include "reports/CMOXSecurityGroupReportFormatter.h"
#include "reports/CMOXSummaryStyleHistoryReportFormatter.h"
#include "reports/CMOXTableStyleHistoryReportFormatter.h"
#include "reports/CMOXTrendReportFormatter.h"
#include "reports/CMOXWorkflowReportFormatter.h"

namespace {

const char* const kNoReport = "Error displaying report: No report provided.";
const char* const kUnknownType = "Error displaying report: Unknown report type.";
// Reported when the sorted event relations cannot be set up, a point at which no table formatter
// exists yet to supply a text of its own.
const char* const kNoMemory = "Error displaying report: Insufficient memory to format report.";

// Everything one formatter call needs besides its formatter's own arguments.
struct Call {
    // The members are references, so building the bundle copies nothing, and it must not outlive
    // the public function whose parameters it points to.
    const MOXReportOutputSources& sources;
    const CZQString& styleSheet;
    CZQString& errorText;
    // A reference to the caller's pointer: the formatters receive the slot itself and can set it,
    // while the code here just passes it on.
    CZQFile*& fileSlot;
    const CZQString& outputPath;
};

// Works with any type that has FormatReport and GetErrorText. The caller's error text is replaced
// on failure alone; after a success it still holds whatever it held before.
template <class Formatter>
bool Run(Formatter& formatter, CZQString& errorText) {
    if (formatter.FormatReport()) return true;
    // The formatter is a local of the calling branch and is gone once that branch returns, so its
    // text has to be taken here.
    errorText = formatter.GetErrorText();
    return false;
}

// The summary style walks the lines; the table style writes the events in
// the order of the report's sort columns.
bool FormatHistory(const CHistoryReportLineList& lines, const CMOXHistoryReport& report, const Call& call) {
    // This style gets the current GMT time, the source of the differences and the progress target,
    // none of which is passed to the table style.
    if (report.m_bSummaryStyle) {
        CMOXSummaryStyleHistoryReportFormatter formatter(&lines, call.styleSheet, call.fileSlot, kEOLTypeLF,
                                                         CVRDateTime(kDateTimeNowGMT), &report,
                                                         call.sources.displayNames, call.outputPath,
                                                         call.sources.customFields, call.sources.differences,
                                                         call.sources.progress);
        return Run(formatter, call.errorText);
    }
    // Serves both sort keys, so their directions are independent: a primary key can ascend while
    // the secondary one descends.
    const auto order = [](bool ascending) {
        return ascending ? CEventPathRelationList::kAscending : CEventPathRelationList::kDescending;
    };
    // Declared before the formatter that receives its address, so it is destroyed after that
    // formatter and stays valid for the whole run.
    CEventPathRelationList relations(&lines, false, report.m_nPrimarySortField, order(report.m_bPrimaryAscending),
                                     report.m_nSecondarySortField, order(report.m_bSecondaryAscending),
                                     call.sources.customFields);
    // Setting up the relations can fail on its own. Returning false here leaves the dispatcher's
    // ran flag true, which keeps this text from being replaced by the one for an unknown type.
    if (!relations.Initialize()) {
        call.errorText = kNoMemory;
        return false;
    }
    CMOXTableStyleHistoryReportFormatter formatter(&relations, call.styleSheet, call.fileSlot, kEOLTypeLF, &report,
                                                   call.sources.displayNames, call.outputPath,
                                                   call.sources.customFields);
    return Run(formatter, call.errorText);
}

// The list and the definition as the classes of the type; false (nothing
// run) when either is of another class.
template <class Lines, class Definition>
bool As(const CReportLineList* lines, const CMOXReport* report, const Lines*& typedLines,
        const Definition*& typedReport) {
    // Both outputs are assigned whatever the result, which is why the callers can declare their
    // pointers without a value. A cast to the wrong class yields null.
    typedLines = dynamic_cast<const Lines*>(lines);
    typedReport = dynamic_cast<const Definition*>(report);
    // One match is not enough: a trend list with a workflow definition gives a valid list pointer
    // and a null definition, hence false.
    return typedLines && typedReport;
}

// Formats by the list's type; false with *ran false for a type without a formatter.
bool Dispatch(const CMOXReport* report, const CReportLineList* lines, const Call& call, bool& ran) {
    // Assumed true from the start and taken back at the bottom of the function. A formatter that
    // runs and fails therefore returns false with the flag still true.
    ran = true;
    // The type value selects the case, but the casts decide whether it may go on. A list whose
    // type value and class disagree ends at the bottom instead of being read as the wrong class.
    switch (lines->GetReportLineListType()) {
        // The braces give the case its own scope; without them, jumps to later labels would cross
        // the initialization of the formatters declared in other cases.
        case CReportLineList::kHistory: {
            const CHistoryReportLineList* history;
            const CMOXHistoryReport* definition;
            // Leaves the switch, not the function, and so arrives at the line that clears the
            // flag.
            if (!As(lines, report, history, definition)) break;
            return FormatHistory(*history, *definition, call);
        }
        case CReportLineList::kTrend: {
            const CTrendReportLineList* trend;
            const CMOXTrendReport* definition;
            if (!As(lines, report, trend, definition)) break;
            CMOXTrendReportFormatter formatter(trend, call.styleSheet, definition, call.fileSlot, kEOLTypeLF,
                                               call.sources.displayNames, call.outputPath);
            return Run(formatter, call.errorText);
        }
        case CReportLineList::kWorkflow: {
            const CWorkflowReportLineList* workflow;
            const CMOXWorkflowReport* definition;
            if (!As(lines, report, workflow, definition)) break;
            CMOXWorkflowReportFormatter formatter(workflow, call.styleSheet, definition, call.fileSlot, kEOLTypeLF,
                                                  call.outputPath);
            return Run(formatter, call.errorText);
        }
        case CReportLineList::kList: {
            const CListReportLineList* list;
            const CMOXListReport* definition;
            if (!As(lines, report, list, definition)) break;
            // The state and custom field lists are passed on without a check, so a null one
            // reaches the formatter as null.
            CMOXListReportFormatter formatter(list, call.styleSheet, definition, call.fileSlot, kEOLTypeLF,
                                              call.outputPath, call.sources.states, call.sources.customFields);
            return Run(formatter, call.errorText);
        }
        case CReportLineList::kSecurityGroup: {
            const CSecurityReportCommandAccessLineList* security;
            const CMOXSecurityGroupReport* definition;
            if (!As(lines, report, security, definition)) break;
            CMOXSecurityGroupReportFormatter formatter(security, call.styleSheet, definition, call.fileSlot,
                                                       kEOLTypeLF, call.outputPath);
            return Run(formatter, call.errorText);
        }
        case CReportLineList::kCodeReviewCoverage: {
            const CCodeReviewCoverageReportLineList* coverage;
            const CMOXCodeReviewCoverageReport* definition;
            if (!As(lines, report, coverage, definition)) break;
            CMOXCodeReviewCoverageReportFormatter formatter(coverage, call.styleSheet, definition, call.fileSlot,
                                                            kEOLTypeLF, call.outputPath, call.sources.states,
                                                            call.sources.customFields);
            return Run(formatter, call.errorText);
        }
        case CReportLineList::kAuditLog: {
            const CMOXAuditLogReportLineList* audit;
            const CMOXAuditLogReport* definition;
            if (!As(lines, report, audit, definition)) break;
            CMOXAuditLogReportFormatter formatter(audit, call.styleSheet, definition, call.fileSlot, kEOLTypeLF,
                                                  call.outputPath, call.sources.states, call.sources.customFields);
            return Run(formatter, call.errorText);
        }
        default:
            break;
    }
    // Reached by a type without a case and by a failed cast. No formatter has been built on either
    // path, so the error text and the slot are as the caller left them.
    ran = false;
    return false;
}

}  // namespace

bool MOXGenerateFormattedReportOutput(const MOXReportOutputSources& sources, const CMOXReport* report,
                                      const CReportLineList* lines, const CZQString& styleSheet,
                                      CZQString& errorText, CZQFile*& fileSlot, const CZQString& outputPath) {
    // Must come before the dispatch, which calls a method on the list at once. A null definition
    // would otherwise just fail its cast and be reported as an unknown type.
    if (!report || !lines) {
        errorText = kNoReport;
        return false;
    }
    bool ran = false;
    // The temporary bundle lives until the end of this full expression, which covers the whole
    // dispatch.
    if (Dispatch(report, lines, Call{sources, styleSheet, errorText, fileSlot, outputPath}, ran)) return true;
    // A list definition paired with a trend list leaves the flag false and gets this text; a trend
    // formatter that fails leaves it true and keeps its own.
    if (!ran) errorText = kUnknownType;
    return false;
}
