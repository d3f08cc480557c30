// What other handlers need of the committed changelists the development
// server keeps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One checked-in or added file version of a committed changelist.
struct DevChangelistChange {
    std::string fullPath;
    uint32_t fromVersion = 0;  // the version before the change; 0 for an added file
    uint32_t toVersion = 0;
    int32_t fileType = 0;
};

// The check-ins and adds of the committed changelist of the mainline, in
// its order, with the changelist's branch (empty for the mainline). False
// when the mainline has no committed changelist of that id.
bool DevCommittedChangelistChanges(const std::string& mainline, uint32_t id, std::string& branch,
                                   std::vector<DevChangelistChange>& changes);
