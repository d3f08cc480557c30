// The branch of a working-directory mapping in a branch list.
#pragma once

class CMOXBranch;
class CMOXBranchList;
class CMOXWorkingDirListObj;

// The first branch of the list whose record id is the mapping's branch id and
// whose mainline (its mainline name, or its own name when that is empty, cut
// before the first "/") equals the first element of the mapping's repository
// path, ignoring case. The list keeps the branch; null when none matches or an
// argument is null.
CMOXBranch* GetBranchForWorkingDirListObj(const CMOXBranchList* branches, const CMOXWorkingDirListObj* mapping);
