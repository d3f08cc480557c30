// Branch records, branch lists and a branch tree model built from them, for
// the model tests.
#pragma once

#include <initializer_list>

#include <QString>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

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

// A repository row with its name taken from the path's last part.
inline CMOXFileListObj* MakeRepo(const char* path, uint32_t id, bool subRepos) {
    auto* row = new CMOXFileListObj;
    row->m_flags = CMOXFileListObj::kFlagRepository | (subRepos ? CMOXFileListObj::kFlagHasSubRepositories : 0);
    row->m_repositoryPath = path;
    const QString text = QString::fromUtf8(path);
    row->m_name = CZQStringFromQString(text.mid(text.lastIndexOf(QLatin1Char('/')) + 1));
    row->m_archiveID = id;
    return row;
}

// A server tree node and its children (the node says it has
// sub-repositories when it has children).
inline CMOXRepositoryTreeObj* MakeRepoNode(const char* path, uint32_t id,
                                           std::initializer_list<CMOXRepositoryTreeObj*> children) {
    auto* node = new CMOXRepositoryTreeObj(MakeRepo(path, id, children.size() != 0));
    for (CMOXRepositoryTreeObj* child : children) node->AddChild(child);
    return node;
}

}  // namespace tmoxtest
