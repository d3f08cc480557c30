// Branch lists for the branch filter and diagram tests.
#pragma once

#include <cstdint>
#include <initializer_list>

#include <QString>

#include "foundation/text/CZQString.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "records/CMOXBranch.h"

namespace branchtreetest {

struct Row {
    const char* name;
    uint32_t id;
    uint32_t parent;
    int16_t type;
    uint32_t flags;
};

inline CMOXBranch* Branch(const Row& row) {
    auto* branch = new CMOXBranch;
    branch->m_name = CZQStringFromQString(QString::fromUtf8(row.name));
    branch->SetDBRecordID(row.id);
    branch->m_parentBranchID = row.parent;
    branch->m_type = row.type;
    branch->m_flags = row.flags;
    branch->m_rootRepositoryPath = "Main";
    return branch;
}

// A new list of the rows, in order; the first is the mainline.
inline CMOXBranchList* List(std::initializer_list<Row> rows) {
    auto* list = new CMOXBranchList;
    for (const Row& row : rows) list->AddMOXBranchToList(Branch(row));
    return list;
}

constexpr uint32_t kNone = CMOXBranch::kNoBranchID;

// Main(0) with Dev(1) and Rel(2) below it, Feat(3) below Dev, and Snap(4),
// a snapshot below Rel.
inline CMOXBranchList* Family() {
    return List({{"Main", 0, kNone, 1, 0},
                 {"Dev", 1, 0, 0, 0},
                 {"Rel", 2, 0, 1, 0},
                 {"Feat", 3, 1, 0, 0},
                 {"Snap", 4, 2, 2, 0}});
}

}  // namespace branchtreetest
