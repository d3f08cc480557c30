// What the branch change handlers keep, for the handlers that describe
// branches (properties, lists) to fold into their records.
#pragma once

#include <cstdint>
#include <string>

struct DevBranchChanges {
    uint32_t flags = 0;     // attribute bits set through the change requests
    uint32_t security = 0;  // branch security mode (0 all branches, 1 own, 2 parent)
    bool baseline = false;  // made a baseline
    bool notesSet = false;  // the notes were changed
    std::string notes;
};

// The changes made to a branch of a mainline (names compare ignoring case);
// false when none were made.
bool DevGetBranchChanges(const std::string& mainline, const std::string& branch, DevBranchChanges& out);
