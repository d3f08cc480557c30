/*
 * Keeps a set of granted command ids, and a constant catalogue that turns category and command
 * names into ids and back. The merge and remove methods edit the set, the merges ending in a
 * numeric sort, while CanUserDo and the conversion to CPermissions look ids up in it. The
 * catalogue functions work on arrays and strings passed in by the caller and leave the granted set
 * alone. Catalogue order is also display order, counted across all categories, so moving a row
 * changes how commands are listed. Reading from a buffer replaces the whole set, and a failed read
 * leaves it empty.
 */
#include "records/CMOXSecurity.h"

#include <algorithm>
#include <vector>

#include "records/MOXRecordCopy.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// One command of the catalogue. Both key and text are accepted as its name. They need to be unique
// only within a category: "View" is 14 under Users and 22 under Security Groups. The id has to be
// unique across the catalogue, since lookups by id stop at the first match.
struct CmdRow {
    uint32_t id;
    const char* key;
    const char* text;
};

// Rows stand in display order, not by id: 62 comes first and 3 seventh. A new row also needs an
// entry in kMOXSecurity_GeneralCmds, or MakeCategory doesn't compile, and the literal count in
// AddGeneralCmdsToArray has to grow with it. The same goes for the other row tables and their Add
// methods.
const CmdRow kGeneralRows[] = {
    {62, "LoginViaGUI", "Login Via GUI Client"},
    {63, "LoginViaCLI", "Login Via CLI Client"},
    {64, "LoginViaZAZO", "Login Via SCC DLL Integration"},
    {66, "LoginViaMSOfficeIntegration", "Login Via Microsoft Office Integration"},
    {84, "LoginViaAPI", "Login Via API"},
    {98, "LoginViaWeb", "Login Via Web Client"},
    {3, "EditVUDurIntegration", "Edit Pelcor ALM Integration"},
    {9, "Add/Remove Files from Labels", "Add/Remove Files from Labels"},
    {40, "GenerateReports", "Generate Reports"},
    {51, "EditOwnEmailNotifications", "Edit Own Email Notifications"},
    {57, "ViewOwnCommittedChangelists", "View Own Committed Changelists"},
    {76, "AddEditPrivateFilters", "Add/Edit Private Filters"},
    {73, "AddEditPrivateReports", "Add/Edit Private Reports"},
    {83, "AddExternalReports", "Add External Reports"},
    {88, "EditOwnComments", "Edit Own Comments"},
    {90, "ModifyShelves", "Modify Shelves"},
};

const CmdRow kAdminRows[] = {
    {1, "EditServerOptions", "Edit Server Options"},
    {5, "CreateMainlineBranch", "Create Mainline Branch"},
    {7, "RemoveMainlineBranch", "Remove Mainline Branch"},
    {85, "RenameMainlineBranch", "Rename Mainline Branch"},
    {11, "AnalyzeDatabase", "Analyze Database"},
    {12, "RepairDatabase", "Repair Database"},
    {30, "VoidCheckOut", "Void Check Out"},
    {69, "LockDatabase", "Lock Database"},
    {44, "ManageShadowFolders", "Manage Shadow Folders"},
    {50, "ManageTriggers", "Manage Triggers"},
    {52, "ManageMailQueue", "Manage Mail Queue"},
    {56, "EditOthersPendingChangelists", "Edit Other Users' Pending Changelists"},
    {58, "ViewAllCommittedChangelists", "View All Committed Changelists"},
    {67, "EditCustomFields", "Edit Custom Fields"},
    {70, "ModifyWorkflowStates", "Modify Workflow/States"},
    {71, "OverrideWorkflow", "Override Workflow"},
    {77, "ManagePublicFilters", "Manage Public Filters"},
    {78, "EditOtherUsersPrivateFilters", "Edit Other Users' Private Filters"},
    {74, "ManagePublicReports", "Manage Public Reports"},
    {75, "EditOtherUsersPrivateReports", "Edit Other Users' Private Reports"},
    {79, "EditProxyServerSettings", "Edit Proxy Server Settings"},
    {81, "ManageLabels", "Manage Labels"},
    {82, "DeleteLabels", "Delete Labels"},
    {89, "EditOtherUsersComments", "Edit Other Users' Comments"},
    {91, "EditOtherUsersShelves", "Edit Other Users' Shelves"},
    {93, "EditOtherAuthorsCodeReviews", "Edit Other Authors' Code Reviews"},
    {94, "DeleteCodeReviews", "Delete Code Reviews"},
    {95, "ExportRepositoryToMainline", "Export Repository to Mainline"},
};

const CmdRow kUsersRows[] = {
    {13, "Retrieve", "Retrieve User"},
    {14, "View", "View User"},
    {15, "Edit", "Edit User"},
    {16, "Delete", "Delete User"},
    {20, "EditOwnIntegrationSettings", "Edit Own Integration Settings"},
};

const CmdRow kGroupsRows[] = {
    {21, "Add", "Add Security Group"},
    {22, "View", "View Security Group"},
    {23, "Edit", "Edit Security Group"},
    {24, "Delete", "Delete Security Group"},
};

const CmdRow kFilesRows[] = {
    {43, "RepoListVisible", "View Repository List"},
    {25, "Add", "Add File"},
    {26, "Remove", "Remove File"},
    {49, "Destroy", "Destroy File"},
    {27, "Get", "Get File"},
    {28, "CheckIn/Out", "Check In/Out File"},
    {47, "Rename", "Rename File"},
    {31, "ChangeType", "Change File Type"},
    {32, "ChangeProperties", "Change File Properties"},
    {33, "History", "View File History"},
    {41, "ShareFiles", "Share Files"},
    {42, "BreakShares", "Break Shares"},
    {68, "SetCustomFieldValues", "Set Custom Field Values"},
    {72, "ChangeState", "Change State"},
    {87, "Move", "Move"},
};

const CmdRow kBranchRows[] = {
    {34, "CreateBaseline", "Create Baseline Branch"},
    {35, "CreateWorkspace", "Create Workspace Branch"},
    {36, "CreateSnapshot", "Create Snapshot Branch"},
    {53, "History", "View Branch History"},
    {37, "Delete", "Delete Branch"},
    {48, "Destroy", "Destroy Branch"},
    {60, "ChangeBranchAttributes", "Change Branch Attributes"},
    {61, "IgnoreSecurityInBranchMaintenance", "Ignore Security In Branch Maintenance"},
    {54, "DestroyOthersWS", "Destroy Other Users' Workspace Branches"},
    {55, "ChangeBranchType", "Change Branch Type"},
    {38, "Promote", "Promote Branch"},
    {39, "Rebase", "Rebase Branch"},
    {86, "DuplicateChanges", "Duplicate Changes"},
    {80, "RollbackPromoteRebase", "Rollback Promote/Rebase"},
    {46, "Rename", "Rename Branch"},
    {45, "Freeze", "Freeze/Unfreeze Branch"},
    {97, "ManageBranchIndexes", "Manage Branch Indexes"},
};

// The Branch row that "Admin" also accepts.
const CmdRow kAdminBranchIndexes = {97, "ManageBranchIndexes", "Manage Branch Indexes"};

// Points at constant tables and owns nothing. The rows serve lookups by name or id and the display
// order, while ids is the list that "All" adds; count is the length of both.
struct Category {
    const char* name;
    const CmdRow* rows;
    const uint32_t* ids;
    uint32_t count;
};

// Takes both lengths from the array types, so a row added without its id, or the reverse, stops
// the build. Only the lengths are compared; that both tables hold the same ids has to be kept up
// by hand.
template <size_t N, size_t M>
constexpr Category MakeCategory(const char* name, const CmdRow (&rows)[N], const uint32_t (&ids)[M]) {
    static_assert(N == M, "rows and ids of a category differ in number");
    return Category{name, rows, ids, static_cast<uint32_t>(N)};
}

// Display order of the categories and of the whole catalogue.
const Category kCategories[] = {
    MakeCategory("General", kGeneralRows, kMOXSecurity_GeneralCmds),
    MakeCategory("Admin", kAdminRows, kMOXSecurity_AdminCmds),
    MakeCategory("Users", kUsersRows, kMOXSecurity_UsersCmds),
    MakeCategory("Security Groups", kGroupsRows, kMOXSecurity_GroupsCmds),
    MakeCategory("Files (Default)", kFilesRows, kMOXSecurity_FilesCmds),
    MakeCategory("Branch", kBranchRows, kMOXSecurity_BranchCmds),
};
// Index of "Files (Default)" in kCategories, used for the short name "Files". It has to follow any
// reordering, as does the index 1 used for "Admin" in AddCmdsToCAdvArrayFromCategoryCmdStr.
constexpr uint32_t kFilesCategory = 4;
// Has to stay above the last catalogue position. The six tables hold 16 + 28 + 5 + 4 + 15 + 17 =
// 85 rows, so the positions run from 0 to 84.
constexpr int kOutsideCatalogue = 1000;

bool EqI(const CZQString& s, const char* text) { return s.Compare(text, true) == 0; }

// The category a name stands for ("Files" for "Files (Default)"), or null.
const Category* FindCategory(const CZQString& name) {
    for (const Category& c : kCategories)
        if (EqI(name, c.name)) return &c;
    if (EqI(name, "Files")) return &kCategories[kFilesCategory];
    return nullptr;
}

bool Holds(const LArray& ids, uint32_t id) { return ids.FetchIndexOf(&id) != LArray::index_Bad; }

// The first argument is the number of items and the second the position, as with RemoveItemsAt.
// Doesn't look for duplicates; callers that need a set check with Holds first.
void Append(LArray& ids, uint32_t id) { ids.InsertItemsAt(1, LArray::index_Last, &id); }

// Index is 1-based. Since v starts at 0, a fetch that stores nothing gives 0.
uint32_t IdAt(const LArray& ids, uint32_t index) {
    uint32_t v = 0;
    uint32_t size = sizeof v;
    ids.FetchItemAt(index, &v, size);
    return v;
}

// Display position of a catalogue id; ids outside it share one later position.
int GetSortOrderForCmdId(uint32_t id) {
    // Keeps counting from one category into the next. Id 62 is at 0, the first Admin row, id 1, at
    // 16, and the last Branch row, id 97, at 84.
    int position = 0;
    for (const Category& c : kCategories)
        for (uint32_t i = 0; i < c.count; ++i, ++position)
            if (c.rows[i].id == id) return position;
    return kOutsideCatalogue;
}

}  // namespace

// Orders by display position, not by value, and ignores the third argument. A result of 0 doesn't
// prove the ids equal, because two different ids outside the catalogue share one position.
int CompareSecurityCommands(uint32_t a, uint32_t b, void*) {
    const int pa = GetSortOrderForCmdId(a), pb = GetSortOrderForCmdId(b);
    return pa > pb ? 1 : (pa < pb ? -1 : 0);
}

// ---------------------------------------------------------------- granted set

CMOXSecurity::CMOXSecurity() : m_enabledCmds(4) {}

CMOXSecurity::~CMOXSecurity() = default;

bool CMOXSecurity::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // Reads into a local array first, so that nothing of an unsuitable item size reaches
    // m_enabledCmds.
    CAdvDynamicArray read(4);
    // An empty set may come with any item size; ids are 4 bytes.
    const bool ok = read.ReadFromReqBuffer(buffer) && (read.GetCount() == 0 || read.GetItemSize(1) == 4);
    // An empty result is replaced by a fresh array of 4-byte items, so an odd item size that came
    // with an empty set isn't carried over to later inserts.
    m_enabledCmds = ok && read.GetCount() ? read : CAdvDynamicArray(4);
    return ok;
}

bool CMOXSecurity::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    return m_enabledCmds.WriteToReqBuffer(buffer);
}

void CMOXSecurity::ClearAllEnabledCmds() { m_enabledCmds.Clear(); }

bool CMOXSecurity::CanUserDo(uint32_t commandId) const { return Holds(m_enabledCmds, commandId); }

// ids has to be a different array from the set itself, because the loop goes by its count and
// positions while items are being removed.
void CMOXSecurity::RemoveFromEnabledCmds(const CAdvDynamicArray& ids) {
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        const uint32_t id = IdAt(ids, i);
        m_enabledCmds.Remove(&id);
    }
}

// Union of both sets: 1, 2 merged with 2, 3 gives 1, 2, 3.
void CMOXSecurity::MergeEnabledCmdsWithOR(const CAdvDynamicArray& ids) {
    // Taken before the loop starts adding. A set that was empty takes over ids without a lookup
    // per item, which relies on ids holding no duplicates.
    const bool wasEmpty = m_enabledCmds.GetCount() == 0;
    m_enabledCmds.EnsureSpaceForAdditionalItems(ids.GetCount());
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        const uint32_t id = IdAt(ids, i);
        if (wasEmpty || !Holds(m_enabledCmds, id)) Append(m_enabledCmds, id);
    }
    SortCmdsForFastCanUserDo();
}

// Toggles each id: 1, 2 merged with 2, 3 gives 1, 3. An id that occurs twice in ids is toggled
// twice and so ends up as it began.
void CMOXSecurity::MergeEnabledCmdsWithXOR(const CAdvDynamicArray& ids) {
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        const uint32_t id = IdAt(ids, i);
        const uint32_t at = m_enabledCmds.FetchIndexOf(&id);
        if (at != LArray::index_Bad)
            m_enabledCmds.RemoveItemsAt(1, at);
        else
            Append(m_enabledCmds, id);
    }
    SortCmdsForFastCanUserDo();
}

void CMOXSecurity::MergeEnabledCmdsWithAND(const CAdvDynamicArray& ids) {
    // Runs from the end so that a removal shifts only items already visited; going upwards would
    // skip the item after each removed one. The index is unsigned, and the test i >= 1 ends the
    // loop at 0, which also covers an empty set.
    for (uint32_t i = m_enabledCmds.GetCount(); i >= 1; --i)
        if (!Holds(ids, IdAt(m_enabledCmds, i))) m_enabledCmds.RemoveItemsAt(1, i);
    SortCmdsForFastCanUserDo();
}

// Numeric order, which also undoes an earlier SortCmdsForDisplayOrder.
void CMOXSecurity::SortCmdsForFastCanUserDo() { m_enabledCmds.Sort(); }

// Lasts only until the next merge, since each merge sorts numerically again.
void CMOXSecurity::SortCmdsForDisplayOrder() { SortCmdsInArray(m_enabledCmds); }

CMOXSecurity::operator CPermissions() const {
    CPermissions permissions;
    // Collects the bits of all granted commands found in the map. Granted ids without an entry
    // there add nothing.
    for (const CSecurityCmdToPermission& pair : gMOXSecurityToPermissionsMap)
        if (CanUserDo(pair.commandId)) permissions |= CPermissions(pair.bit);
    return permissions;
}

// The caller owns the returned object and has to delete it.
CMOXSecurity* CMOXSecurity::Clone() const {
    auto* copy = new CMOXSecurity();
    MOXRecordCopy::CopyMembers(*this, *copy);
    return copy;
}

void CMOXSecurity::CopyFrom(const CMOXSecurity& other) {
    // Copying an object onto itself is a no-op and never reaches CopyMembers.
    if (&other == this) return;
    MOXRecordCopy::CopyMembers(other, *this);
}

// ---------------------------------------------------------------- catalogue

bool CMOXSecurity::AddCmdsToCAdvArrayFromCategoryCmdStr(CAdvDynamicArray& ids, const CZQString& category,
                                                        const CZQString& command) {
    // An unknown category returns false and leaves ids unchanged, as does an unknown command
    // below.
    const Category* c = FindCategory(category);
    if (!c) return false;
    // Tested before the rows, so a command with the key "All" could never be reached by name.
    if (EqI(command, "All")) {
        AddCmdsToCAdvArrayFromSimpleArray(ids, c->ids, c->count);
        return true;
    }
    const CmdRow* found = nullptr;
    for (uint32_t i = 0; i < c->count && !found; ++i)
        if (EqI(command, c->rows[i].key) || EqI(command, c->rows[i].text)) found = &c->rows[i];
    // FindCategory returns pointers into kCategories, so comparing addresses is enough to
    // recognise "Admin". This lets "Admin" with "ManageBranchIndexes" add id 97, although that row
    // is listed under Branch.
    if (!found && c == &kCategories[1] &&
        (EqI(command, kAdminBranchIndexes.key) || EqI(command, kAdminBranchIndexes.text)))
        found = &kAdminBranchIndexes;
    if (!found) return false;
    // An id already present isn't added again, and the result is still true: it says the name was
    // recognised, not that ids grew.
    if (!Holds(ids, found->id)) Append(ids, found->id);
    return true;
}

void CMOXSecurity::AddGeneralCmdsToArray(CAdvDynamicArray& ids) {
    // The count has to equal the length of the id array, because the callee gets a bare pointer
    // and can't check it.
    AddCmdsToCAdvArrayFromSimpleArray(ids, kMOXSecurity_GeneralCmds, 16);
}
void CMOXSecurity::AddAdminCmdsToArray(CAdvDynamicArray& ids) {
    AddCmdsToCAdvArrayFromSimpleArray(ids, kMOXSecurity_AdminCmds, 28);
}
void CMOXSecurity::AddUsersCmdsToArray(CAdvDynamicArray& ids) {
    AddCmdsToCAdvArrayFromSimpleArray(ids, kMOXSecurity_UsersCmds, 5);
}
void CMOXSecurity::AddGroupsCmdsToArray(CAdvDynamicArray& ids) {
    AddCmdsToCAdvArrayFromSimpleArray(ids, kMOXSecurity_GroupsCmds, 4);
}
void CMOXSecurity::AddFilesCmdsToArray(CAdvDynamicArray& ids) {
    AddCmdsToCAdvArrayFromSimpleArray(ids, kMOXSecurity_FilesCmds, 15);
}
void CMOXSecurity::AddBranchCmdsToArray(CAdvDynamicArray& ids) {
    AddCmdsToCAdvArrayFromSimpleArray(ids, kMOXSecurity_BranchCmds, 17);
}

void CMOXSecurity::AddCmdsToCAdvArrayFromSimpleArray(CAdvDynamicArray& ids, const uint32_t* values,
                                                     uint32_t count) {
    // A null table adds nothing, whatever count says.
    if (!values) return;
    for (uint32_t i = 0; i < count; ++i)
        if (!Holds(ids, values[i])) Append(ids, values[i]);
}

bool CMOXSecurity::MapCmdIdToCategoryCmdStr(uint32_t commandId, CZQString& category, CZQString& key,
                                            CZQString& text) {
    // Cleared first, so an unknown id returns with key and text reset. category is written only on
    // a match and otherwise keeps the caller's value.
    key = CZQString();
    text = CZQString();
    for (const Category& c : kCategories)
        for (uint32_t i = 0; i < c.count; ++i)
            if (c.rows[i].id == commandId) {
                // Id 97 is reported as "Branch", because the extra row that "Admin" accepts isn't
                // part of kCategories.
                category = c.name;
                key = c.rows[i].key;
                text = c.rows[i].text;
                return true;
            }
    return false;
}

bool CMOXSecurity::IsCategoryNameValid(const CZQString& name, CZQString* canonical) {
    const Category* c = FindCategory(name);
    if (!c) return false;
    // Gives the catalogue's own name, so "Files" comes back as "Files (Default)". canonical may be
    // null when only the check is wanted, and it isn't touched for an unknown name.
    if (canonical) *canonical = c->name;
    return true;
}

void CMOXSecurity::FetchListOfCategories(CZQStringList& list) {
    // Emptied first, so calling this again with the same list doesn't repeat the names.
    list.EmptyListAndDeleteContents();
    for (const Category& c : kCategories) list.AddStringToList(c.name);
}

// Sorts a copy and writes it back. The ids 45, 1, 500, 62 have positions 83, 16, 1000 and 0, so
// they become 62, 1, 45, 500. Arrays with fewer than two items or with items that aren't 4 bytes
// are left alone.
void CMOXSecurity::SortCmdsInArray(CAdvDynamicArray& ids) {
    const uint32_t count = ids.GetCount();
    // A keep-sorted array cannot hold display order and stays numeric.
    if (count < 2 || ids.GetItemSize(1) != 4 || ids.IsKeepSorted()) return;
    std::vector<uint32_t> sorted;
    sorted.reserve(count);
    for (uint32_t i = 1; i <= count; ++i) sorted.push_back(IdAt(ids, i));
    // The stable sort keeps ids outside the catalogue in the order they came in, after all known
    // ones, since they compare as equal.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](uint32_t a, uint32_t b) { return CompareSecurityCommands(a, b, nullptr) < 0; });
    // Overwrites the items in place, so the count doesn't change; the vector is 0-based and the
    // array 1-based.
    for (uint32_t i = 1; i <= count; ++i) ids.PokeItem(i, &sorted[i - 1], 4);
    // Display order is not numeric order: searches must be linear again.
    ids.SetIsSorted(false);
}
