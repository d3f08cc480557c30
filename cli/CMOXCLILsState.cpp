/*
 * Fetches the workflow states or the named filters from the server and prints them as a
 * fixed-width table. Both commands take the same path: Parse reads the options, then
 * ProcessCommand sets up a transfer channel, makes one request, empties the buffers and turns the
 * reply into an error message or into table text in m_helpOut. The state command first copies the
 * records into plain rows, so FormatStateTable works without the record list, while the filter
 * command formats straight from its list. CLIAppendPadded lays out the columns of both tables.
 */
#include "cli/CMOXCLILsState.h"

#include <memory>

#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXListingValues.h"
#include "foundation/containers/CZQStringList.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXState.h"

const char* const CMOXCLILsState::kUsage =
    "tmox lsstate [-r] [-h] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: lst\n";
const char* const CMOXCLILsState::kDescription =
    "\nDescription:\n"
    "View a list of all workflow states.\n"
    "\n"
    "-r:   Show removed states.\n"
    "-h:   Display online help for this command.\n"
    TMOX_CLI_USER_OPTION_HELP "\n" TMOX_CLI_HELP_SERVER_OPTION "\n" TMOX_CLI_HELP_UNICODE_OPTION "\n";

const char* const CMOXCLILsFilter::kUsage =
    "tmox lsfilter [-h] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: lf\n";
const char* const CMOXCLILsFilter::kDescription =
    "\nDescription:\n"
    "Display a list of filters\n"
    "\n"
    "-h:   Display online help for this command\n"
    TMOX_CLI_USER_OPTION_HELP "\n" TMOX_CLI_HELP_SERVER_OPTION
    "\n"
    "+u:   Display output in Unicode(Windows only).  The output cannot be sent to\n"
    "      a file.  If output is enabled for all commands, enter +u- to\n"
    "      disable for this command.\n";

// The length is compared before it is subtracted because both numbers are unsigned: a text longer
// than width would otherwise wrap round to a huge pad. "State ID" has 8 characters, so width 10
// with rightAlign gives two blanks and then the text. A 12-character value in the same field gets
// no blanks and shifts the rest of its line by two.
void CLIAppendPadded(CZQString& out, const CZQString& text, uint32_t width, bool rightAlign) {
    const uint32_t pad = text.GetLength() < width ? width - text.GetLength() : 0;
    const CZQString blanks(std::string(pad, ' ').c_str());
    if (rightAlign) out.Append(blanks);
    out.Append(text);
    if (!rightAlign) out.Append(blanks);
}

namespace {

// A record id as "%d" shows it.
CZQString Number(uint32_t n) { return CZQString(std::to_string(static_cast<int32_t>(n)).c_str()); }

}  // namespace

// ---------------------------------------------------------------------------

// A lone "-" is an option without a letter here, not a word.
CMOXCLILsState::CMOXCLILsState() {
    m_loneDashIsOption = true;
    RetrieveClientOptions();
}

bool CMOXCLILsState::Parse(const CZQStringList& list) {
    BeginParse("lsstate");
    // Options are read from entry 3 on, so a shorter list has none and the defaults stay.
    if (list.GetCount() < 3) return true;
    return ParseOptionTable(list, 3, {OptYesNo('r', "show deleted", m_showDeleted)}, WordHandler(),
                            UsageHelp(kUsage, kDescription), kUsage);
}

bool CMOXCLILsState::ProcessCommand() {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXStateList> states;
    const CMOXResult result = MOXGetWorkflowStates(channel, states);
    // Has to run before either outcome is written, or it would wipe the error text or the table of
    // this command.
    EmptyBuffers();
    // A reply of another kind, or one that was cut, is an invalid reply.
    if (!result.Ok()) {
        AddCommunicationMessage(result.status, result.text, CZQString(), CZQString(), CZQString());
        return false;
    }
    // release() gives the list up because ProcessResult wraps the raw pointer in a unique_ptr of
    // its own; keeping it here as well would delete it twice. A good reply without a list prints
    // nothing and still counts as success.
    if (states) ProcessResult(states.release());
    return true;
}

void CMOXCLILsState::ProcessResult(CMOXStateList* states) {
    std::unique_ptr<CMOXStateList> owned(states);
    if (!owned) return;
    std::vector<StateRow> rows;
    // List positions run from 1 to GetCount(); an empty slot is passed over.
    for (uint32_t i = 1; i <= owned->GetCount(); ++i) {
        const CMOXState* state = owned->FetchStateAt(i);
        if (!state) continue;
        StateRow row;
        row.id = state->GetStateID();
        row.name = state->GetName();
        row.description = state->GetDescription();
        row.deleted = state->IsMarkedForDeletion();
        rows.push_back(row);
    }
    CZQString table;
    // Removed states are still among the rows here; FormatStateTable drops them, so -r takes
    // effect there.
    FormatStateTable(rows, m_showDeleted, table);
    m_helpOut.Append(table);
}

void CMOXCLILsState::FormatStateTable(const std::vector<StateRow>& rows, bool showDeleted, CZQString& out) {
    CLIAppendPadded(out, CZQString("State ID"), 10, true);
    out.Append(" ");
    CLIAppendPadded(out, CZQString("State Name"), 25, false);
    out.Append(" ");
    CLIAppendPadded(out, CZQString("State Description"), 40, false);
    out.Append("\n");
    // The dashes repeat the widths 10, 25 and 40 of the heading and the rows, so a new width has
    // to go into all three places.
    out.Append("---------- ------------------------- ----------------------------------------\n");
    for (const StateRow& row : rows) {
        if (row.deleted && !showDeleted) continue;
        // A removed state shows no number: "<deleted>" has 9 characters and fills the ID column
        // after one blank.
        CLIAppendPadded(out, row.deleted ? CZQString("<deleted>") : Number(row.id), 10, true);
        out.Append(" ");
        CLIAppendPadded(out, row.name, 25, false);
        out.Append(" ");
        CLIAppendPadded(out, row.description, 40, false);
        out.Append("\n");
    }
}

// ---------------------------------------------------------------------------

// A lone "-" is an option without a letter here, not a word.
CMOXCLILsFilter::CMOXCLILsFilter() {
    m_loneDashIsOption = true;
    RetrieveClientOptions();
}

bool CMOXCLILsFilter::Parse(const CZQStringList& list) {
    BeginParse("lsfilter");
    if (list.GetCount() < 3) return true;
    return ParseOptionTable(list, 3, {}, WordHandler(), UsageHelp(kUsage, kDescription), kUsage);
}

bool CMOXCLILsFilter::ProcessCommand() {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXNamedFilterList> filters;
    const CMOXResult result = MOXGetNamedFilters(channel, filters);
    EmptyBuffers();
    // A reply of another kind, or one that was cut, is an invalid reply.
    if (!result.Ok()) {
        AddCommunicationMessage(result.status, result.text, CZQString(), CZQString(), CZQString());
        return false;
    }
    if (filters) {
        CZQString table;
        ShowFilterList(*filters, table);
        m_helpOut.Append(table);
    }
    return true;
}

// An empty list still gives the heading and the rule. The widths 10, 50 and 15 appear in the
// heading, the dashes and the rows and must agree.
void CMOXCLILsFilter::ShowFilterList(const CMOXNamedFilterList& filters, CZQString& out) {
    CLIAppendPadded(out, CZQString("Filter ID"), 10, true);
    out.Append(" ");
    CLIAppendPadded(out, CZQString("Filter Name"), 50, false);
    out.Append(" ");
    CLIAppendPadded(out, CZQString("Public/Private"), 15, false);
    out.Append("\n");
    out.Append("---------- -------------------------------------------------- ---------------\n");
    for (uint32_t i = 1; i <= filters.GetCount(); ++i) {
        const CMOXNamedFilter* filter = filters.FetchMOXNamedFilterAt(i);
        if (!filter) continue;
        CLIAppendPadded(out, Number(filter->GetDBRecordID()), 10, true);
        out.Append(" ");
        CLIAppendPadded(out, filter->m_name, 50, false);
        out.Append(" ");
        CLIAppendPadded(out, CZQString(filter->m_public ? "Public" : "Private"), 15, false);
        out.Append("\n");
    }
}
