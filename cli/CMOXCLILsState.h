// tmox lsstate (alias lst) lists the workflow states of the server, with -r
// also those marked for deletion; tmox lsfilter (alias lf) lists the named
// filters with their visibility. Both print fixed-width tables whose columns
// pad but never cut a value.
#pragma once

#include <cstdint>
#include <vector>

#include "cli/CMOXCLICommand.h"
#include "foundation/text/CZQString.h"

class CZQStringList;
class CMOXStateList;
class CMOXNamedFilterList;

class CMOXCLILsState : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    // One row of the state table.
    struct StateRow {
        uint32_t id = 0;
        CZQString name;
        CZQString description;
        bool deleted = false;
    };

    CMOXCLILsState();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    // Takes ownership of states (may be null); the command line writes the
    // table into the help-out buffer and deletes the list.
    virtual void ProcessResult(CMOXStateList* states);

    // Appends the heading, the rule and one row per state in order; a state
    // marked for deletion only with showDeleted, as a "<deleted>" row.
    static void FormatStateTable(const std::vector<StateRow>& rows, bool showDeleted, CZQString& out);

    bool GetShowDeleted() const { return m_showDeleted; }

protected:
    bool m_showDeleted = false;
};

class CMOXCLILsFilter : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLILsFilter();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    // Appends the heading, the rule and one row per filter in list order.
    static void ShowFilterList(const CMOXNamedFilterList& filters, CZQString& out);
};

// Left- (or right-) aligns text in a field of width blanks; a longer text is
// kept whole.
void CLIAppendPadded(CZQString& out, const CZQString& text, uint32_t width, bool rightAlign);
