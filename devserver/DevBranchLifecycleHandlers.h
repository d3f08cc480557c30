// The branches that clients created, for the handlers that list branches.
#pragma once

#include <string>

class CMOXBranchList;

// Appends records of the branches created in a mainline (by the branch
// lifecycle requests), parents first: removed ones only with includeRemoved,
// workspace branches of other users only with includeWorkspaces. Workspace
// branches of askingUser carry owner id 2 (the id the user summary list gives
// the logged-on user).
void DevAppendCreatedBranches(const std::string& mainline, const std::string& askingUser, bool includeRemoved,
                              bool includeWorkspaces, CMOXBranchList& list);
