#include "records/GetBranchForWorkingDirListObj.h"

#include "records/CMOXBranch.h"
#include "records/CMOXWorkingDirList.h"

namespace {

// The text before the first "/" (the whole text when there is none).
CZQString FirstElement(const CZQString& path) {
    const int slash = path.Find(CZQString("/"));
    return slash < 0 ? path : path.Left(slash);
}

}  // namespace

CMOXBranch* GetBranchForWorkingDirListObj(const CMOXBranchList* branches, const CMOXWorkingDirListObj* mapping) {
    if (!branches || !mapping) return nullptr;
    const CZQString mainline = FirstElement(mapping->m_repositoryPath);
    for (uint32_t i = 1; i <= branches->GetCount(); ++i) {
        CMOXBranch* branch = branches->FetchMOXBranchAt(i);
        if (!branch || branch->GetDBRecordID() != mapping->m_branchId) continue;
        CZQString own = branch->GetMainlineName();
        if (own.IsEmpty()) own = branch->m_name;
        if (FirstElement(own).Compare(mainline, true) == 0) return branch;
    }
    return nullptr;
}
