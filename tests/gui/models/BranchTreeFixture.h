// Branch records, branch lists and a branch tree model built from them, for
// the model tests.
#pragma once

#include <initializer_list>

#include "gui/models/CMOXBranchTreeModel.h"
#include "records/CMOXBranch.h"

namespace tmoxtest {

constexpr uint32_t kNoParent = CMOXBranch::kNoBranchID;

struct BranchRow {
    uint32_t id;
    uint32_t parent;
    const char* name;
    const char* path;
    int16_t type;
    uint32_t flags;
};

inline CMOXBranch* MakeBranch(const BranchRow& row) {
    auto* branch = new CMOXBranch;
    branch->SetDBRecordID(row.id);
    branch->m_parentBranchID = row.parent;
    branch->m_name = row.name;
    branch->m_rootRepositoryPath = row.path;
    branch->m_type = row.type;
    branch->m_flags = row.flags;
    return branch;
}

inline CMOXBranchList* MakeBranchList(const char* uuid, std::initializer_list<BranchRow> rows) {
    auto* list = new CMOXBranchList;
    list->SetMainlineUUID(uuid);
    for (const BranchRow& row : rows) list->AddMOXBranchToList(MakeBranch(row));
    return list;
}

// The first build from the lists (null entries allowed), each with time.
inline void FillBranchTree(CMOXBranchTreeModel& model, std::initializer_list<CMOXBranchList*> lists,
                           const CVRDateTime& time) {
    auto* all = new CMOXBranchListList;
    auto* times = new CVRDateTimeList;
    for (CMOXBranchList* list : lists) {
        all->AddMOXBranchListToList(list);
        times->AddDateTime(new CVRDateTime(time));
    }
    model.CacheInitializationTempObjects(all, times);
    model.InitializeStructure();
}

}  // namespace tmoxtest
