// The branch tree model's file lists: fetched lists become file list
// containers on the repository nodes of their branch.
#include <memory>

#include "comms/MOXBrowseBundles.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXFileListContainerModelItem.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNamedFilter.h"

// Asks and answers are paired by position, and the shorter vector ends the loop. An answer whose
// repository item is not found keeps its list; release() runs only once there is an item to
// receive it.
void CMOXBranchTreeModel::UpdateFileListModel(const std::vector<MOXFileViewListAsk>& asks,
                                              std::vector<MOXFileViewListAnswer>& answers) {
    for (size_t i = 0; i < asks.size() && i < answers.size(); ++i) {
        MOXFileViewListAnswer& answer = answers[i];
        if (answer.status != kCmdStatusOK || !answer.list) continue;
        CMOXRepoTreeModelItem* item = FindModelItemForRepo(asks[i].branch, asks[i].repository);
        if (item)
            BuildFileListModelForRepoTreeModelItem(item, answer.filter.get(), answer.list.release(), answer.time,
                                                   answer.recursive);
    }
}

void CMOXBranchTreeModel::BuildFileListModelForRepoTreeModelItem(CMOXRepoTreeModelItem* repoItem,
                                                                 const CMOXNamedFilter* filter, CMOXFileList* list,
                                                                 const CVRDateTime& time, bool recursive) {
    // Ownership is taken before the null checks, so the list is freed even when repoItem is null.
    std::unique_ptr<CMOXFileList> owned(list);
    if (!repoItem || !owned) return;
    CMOXBranchRepoFileModelManager* manager = m_manager;
    // Positions are one-based. The mark for the user's own check-outs is set before the list is
    // handed over or split, so the flat and the recursive path both work on marked entries.
    for (uint32_t i = 1; manager && i <= owned->GetCount(); ++i) {
        CMOXFileListObj* entry = owned->FetchMOXFileListObjAt(i);
        if (entry && !entry->IsRepository() && (entry->m_flags & CMOXFileListObj::kFlagCheckedOut) &&
            manager->IsFileCheckedOutByMe(entry))
            entry->m_flags |= CMOXFileListObj::kFlagCheckedOutByMe;
    }
    if (!recursive) {
        repoItem->SetFileList(
            new CMOXFileListContainerModelItem(repoItem, owned.release(), filter, manager, time, false), false);
        repoItem->SetLastUpdate(time, false);
    } else {
        const CMOXBranchTreeModelItem* branchItem = repoItem->GetMyBranchModelItem();
        const CMOXBranch* branch = repoItem->GetMyMOXBranch();
        const QString mainline = branchItem ? ToQString(branchItem->GetMainlineUUID()) : QString();
        const uint32_t branchID = branch ? branch->GetDBRecordID() : 0;
        const bool caseSensitive = owned->IsCaseSensitive();
        QList<CMOXFileListModelItem*> files;
        CMOXRepoTreeModelItem* current = nullptr;
        CMOXRepoTreeModelItem* first = nullptr;
        // Closes the repository collected so far: its files go into a new container, which is
        // empty when the next repository follows at once. Without a current repository the files
        // have no place in the tree and are deleted. For entries R1, f1, f2, R2, f3 the flush at
        // R2 gives f1 and f2 to R1, and the one after the loop gives f3 to R2.
        auto flush = [&] {
            if (current)
                current->SetFileList(
                    new CMOXFileListContainerModelItem(current, files, caseSensitive, filter, manager, time), false);
            else
                qDeleteAll(files);
            files.clear();
        };
        for (uint32_t i = 1; i <= owned->GetCount(); ++i) {
            const CMOXFileListObj* entry = owned->FetchMOXFileListObjAt(i);
            if (!entry) continue;
            if (!entry->IsRepository()) {
                if (!manager) continue;
                manager->StoreFileListObjInDataStore(mainline, branchID, entry);
                auto* item = new CMOXFileListModelItem(nullptr, entry, manager);
                item->m_branchID = branchID;
                item->m_mainlineUUID = mainline;
                files.append(item);
                continue;
            }
            // Must run before current moves on, or the collected files would land in the wrong
            // repository.
            flush();
            if (!manager) continue;
            // The parent of the previous repository is tried first, then repoItem. If both give
            // null, current becomes null and the next flush deletes the files that follow this
            // entry.
            CMOXRepoTreeModelItem* next = nullptr;
            if (current && current->GetParent())
                next = manager->AddReplaceRepo(current->GetParent(), entry, filter, true, time, caseSensitive);
            if (!next) next = manager->AddReplaceRepo(repoItem, entry, filter, true, time, caseSensitive);
            current = next;
            if (!first) first = current;
        }
        flush();
        if (first) first->SetLastRefreshLocalFileStatus(CVRDateTime::Now(), true);
        // Unlike in the flat case, no container took the list itself, so its entries are deleted
        // here.
        owned->EmptyListAndDeleteContents();
    }
    if (CMOXBranchTreeModelItem* branchItem = repoItem->GetMyBranchModelItem()) branchItem->SetLastUpdate(time);
}
