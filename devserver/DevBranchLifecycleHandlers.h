// The branches that clients created, for the handlers that list branches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devserver/DevRepository.h"

class CMOXBranch;
class CMOXBranchList;
class CMOXBranchTemplate;
class DevConnection;

// Appends records of the branches created in a mainline (by the branch
// lifecycle requests), parents first: removed ones only with includeRemoved,
// workspace branches of other users only with includeWorkspaces. Workspace
// branches of askingUser carry the id the user list gives that user (2 when
// no connection is given).
void DevAppendCreatedBranches(const std::string& mainline, const std::string& askingUser, bool includeRemoved,
                              bool includeWorkspaces, CMOXBranchList& list, DevConnection* c = nullptr);

// The one record id of a branch of the mainline, wherever the server names
// it (branch lists, properties, working-directory mappings, labels): 0 for
// the mainline itself; the id the branch lists give a seeded branch the seed
// lists, or a created one (live, else removed); any other branch gets an id
// of its own when first asked about, from the created branches' counter, so
// that no two branches share one.
uint32_t DevBranchRecordId(const std::string& mainline, const std::string& branch);
// The branch (as its name was given) of a record id of the mainline: the
// mainline for 0; empty when no branch has that id.
std::string DevBranchOfRecordId(const std::string& mainline, uint32_t id);

// Whether the mainline's storage has been upgraded (by a mainline upgrade,
// or by the upgrade of the server database's location for an "OldFormat"
// mainline): its name no longer marks it as needing one.
bool DevMainlineStorageUpgraded(const std::string& mainline);

// The branch maintenance list of a mainline: the mainline's own record
// (record id 0), then every listed seeded and created branch, removed ones
// and other users' workspace branches included, each with its owner's user
// id (0 for branches other than workspace branches), the attribute bits the
// change requests and the seed set, and its current seeded index state.
void DevAppendMaintenanceBranches(const std::string& mainline, DevConnection& c, CMOXBranchList& list);
// The name of the live branch with the record id (0: the mainline) in the
// mainline; empty when none.
std::string DevBranchNameById(const std::string& mainline, uint32_t id, DevConnection& c);
// The branch's seeded index state into its record (advance: the next
// properties read gets the next state); nothing without one.
void DevFillIndexInfo(const std::string& branch, bool advance, CMOXBranch& record);

// One event of a branch itself (renamed, removed, restored, destroyed, type
// or owner changed), for the branch history.
struct DevBranchEvent {
    int16_t type = 0;  // MOXEventType
    std::string user, comment;
    int64_t when = 0;  // seconds since 1970, UTC
    std::string oldName, newName;           // a rename; the destroyed name
    std::string oldOwner, newOwner;         // an owner change; the previous owner of a type change
    int16_t oldType = 0, newType = 0;       // a type change
    uint32_t branchId = 0xFFFFFFFFu;        // the branch made (newName), for its making
};

// Records an event of a branch of a mainline (names ignore case).
void DevRecordBranchEvent(const std::string& mainline, const std::string& branch, const DevBranchEvent& event);
// The events of the branch, oldest first.
std::vector<DevBranchEvent> DevBranchEvents(const std::string& mainline, const std::string& branch);
// The branch's events now belong to its new name.
void DevRenameBranchEvents(const std::string& mainline, const std::string& oldName, const std::string& newName);

// The conflict bits (CMOXBranch::kFlagCustomFieldConflicts and
// kFlagWorkflowConflicts) a mainline's record carries: by its name's prefix
// ("FieldConflict"; "StateConflict" or "WorkflowConflict") until a
// resolution (1694) names it.
uint32_t DevMainlineConflictFlags(const std::string& mainline);
// The mainline's conflicts are settled: its queries and listings show none
// from now on.
void DevResolveMainlineConflicts(const std::string& mainline);

// A template's paths as the model keeps them, and back (a new template the
// caller owns).
DevRepository::BranchTemplateData DevTemplateData(const CMOXBranchTemplate& source);
CMOXBranchTemplate* DevTemplateOf(const DevRepository::BranchTemplateData& data);
