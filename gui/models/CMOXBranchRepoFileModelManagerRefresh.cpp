// The model manager's soft refresh of the selected repositories and its
// thumbnail fetch.
#include <QImage>
#include "gui/framework/document/MOXHostedLibrary.h"
#include <QMap>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CVRThumbnailQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/models/CMOXFileListContainerModelItem.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CVRThumbnailList.h"

namespace {

// The views of one branch item: recursive ones first.
struct BranchGroup {
    CMOXBranchTreeModelItem* branch = nullptr;
    std::string mainline;
    uint32_t position = 0;  // 1-based in the mainline's id array
    QList<CMOXCommonBranchRepoFileViewController*> controllers;
};

// Built from pointer and length into a std::string, which gives the std::map objects below an
// ordered key.
std::string Key(const CZQString& text) { return std::string(text.GetSafeStringPtr(), text.GetLength()); }

// The position of id in the array, appending it when missing.
uint32_t PositionOf(CAdvDynamicArray& ids, uint32_t id) {
    // Positions count from 1, and an id already present is reused. With ids {7, 9}, asking for 9
    // gives 2, while 12 is appended and gives 3.
    for (uint32_t i = 1; i <= ids.GetCount(); ++i)
        if (ids.GetUInt32At(i) == id) return i;
    // The comma runs the append first, so the count returned is already the position of the new
    // id.
    return ids.AddUInt32(id), ids.GetCount();
}

// The list the controller shows on the item: the container for its filter
// and recursion, else the item's plain one.
CMOXFileListContainerModelItem* ShownContainer(const CMOXCommonBranchRepoFileViewController& controller,
                                               CMOXRepoTreeModelItem& item) {
    // Either result may be null, so the caller tests it before use.
    const CMOXNamedFilter* filter = controller.GetCurrentNamedFilter();
    if (filter || controller.IsRecursive())
        return item.GetExistingFileListContainerModelItemForFilter(filter, controller.IsRecursive());
    return item.GetCurrentFileList();
}

}  // namespace

void CMOXBranchRepoFileModelManager::SoftRefreshSelectedRepositories() {
    // A hosted build refreshes only when its host asks.
    if (MOXIsHostedLibrary()) return;
    //   group the views by the branch of their selected repository -> one
    //   timestamp exchange for those branches -> per group: a moved branch's
    //   tree for a recursive view, a moved repository's list for another,
    //   else the local status of the shown list.
    if (!m_branchTreeModel) return;
    QList<BranchGroup> groups;
    // One id array per mainline. The unique_ptr keeps each array alive until the timestamp
    // exchange below has read it.
    std::map<std::string, std::unique_ptr<CAdvDynamicArray>> ids;
    for (CMOXCommonBranchRepoFileViewController* controller : m_controllers) {
        CMOXRepoTreeModelItem* repo = controller->GetSelectedRepoModelItem();
        CMOXBranchTreeModelItem* branch = repo ? repo->GetMyBranchModelItem() : nullptr;
        // A view with no selected repository, or whose branch has no record, takes no part in the
        // refresh.
        if (!branch || !branch->GetBranch()) continue;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [branch](const BranchGroup& g) { return g.branch == branch; });
        if (group == groups.end()) {
            BranchGroup made;
            made.branch = branch;
            made.mainline = Key(branch->GetMainlineUUID());
            std::unique_ptr<CAdvDynamicArray>& array = ids[made.mainline];
            if (!array) array.reset(new CAdvDynamicArray(4));
            // The position ties this group to its answer, since times come back in id order.
            // Branches 5 and 8 of one mainline get positions 1 and 2, and branch 8 later reads the
            // second time.
            made.position = PositionOf(*array, branch->GetBranch()->GetDBRecordID());
            groups.append(made);
            // Appending may move the list's storage, so the iterator is taken afresh instead of
            // reusing the one from the search.
            group = groups.end() - 1;
        }
        // Recursive views go to the front because a fetch for one of them reloads the whole branch
        // and ends the group's loop before the others repeat work.
        if (controller->IsRecursive())
            group->controllers.prepend(controller);
        else
            group->controllers.append(controller);
    }
    CMOXComms* comms = m_document ? m_document->Comms() : nullptr;
    if (groups.isEmpty() || !comms) return;
    // These are borrowed pointers into ids, which must outlive the call.
    std::map<std::string, const CAdvDynamicArray*> asked;
    for (const auto& entry : ids) asked[entry.first] = entry.second.get();
    std::map<std::string, std::unique_ptr<CVRDateTimeList>> times;
    // Without the server's times nothing is refreshed, not even the local file status.
    if (comms->CheckLatestBranchTimestamps(asked, times) != kCmdStatusOK) return;
    for (const BranchGroup& group : groups) {
        const auto list = times.find(group.mainline);
        // A missing mainline, a null list or a list that is too short leaves this null, and the
        // group's views then fall through to the local status refresh.
        const CVRDateTime* moved = list != times.end() && list->second && group.position <= list->second->GetCount()
                                       ? list->second->GetDateTimePtr(group.position)
                                       : nullptr;
        for (CMOXCommonBranchRepoFileViewController* controller : group.controllers) {
            // The controllers were collected before the exchange and before earlier refreshes in
            // this loop, so each is checked for registration before it is dereferenced.
            CMOXRepoTreeModelItem* repo = IsViewControllerRegistered(controller)
                                              ? controller->GetSelectedRepoModelItem()
                                              : nullptr;
            if (!repo) continue;
            // Any difference from the stored time counts, not just a later one.
            if (moved && controller->IsRecursive() && moved->CompareValues(group.branch->GetLastUpdate(), true) != 0) {
                FetchRepositoryForBranch(group.branch, false);
                // The fetch covers the branch that all views of this group share.
                break;
            }
            // A recursive view also gets here when its branch time is unchanged but the time of
            // its selected repository differs.
            if (moved && moved->CompareValues(repo->GetLastUpdate(), true) != 0) {
                controller->RefreshSelectedRepository(true);
            } else if (CMOXFileListContainerModelItem* shown = ShownContainer(*controller, *repo)) {
                shown->RefreshLocalFileStatus(nullptr);
            }
        }
    }
}

void CMOXBranchRepoFileModelManager::FetchMoreThumbnails(QList<CMOXFileListModelItem*>& items) {
    CMOXComms* comms = m_document ? m_document->Comms() : nullptr;
    // The first item's container decides the branch for the whole batch, so callers must pass
    // items of one branch.
    if (!comms || items.isEmpty() || !items.first() || !items.first()->m_container) return;
    CMOXRepoTreeModelItem* repo = items.first()->m_container->GetRepoModelItem();
    const CMOXBranch* branch = repo ? repo->GetMyMOXBranch() : nullptr;
    if (!branch) return;
    // The key of each item with a file object, by item.
    QMap<CMOXFileListModelItem*, CZQString> keys;
    CZQStringList paths, versions;
    for (CMOXFileListModelItem* item : items) {
        const CMOXFileListObj* file = item ? item->GetFileObj() : nullptr;
        if (!file) continue;
        // The key is the repository path, a slash and the file name: "Main/src" and "a.png" give
        // "Main/src/a.png". The reply is searched by the same text.
        CZQString key = file->m_repositoryPath;
        key += "/";
        key += file->m_name;
        // Paths and versions grow together, so entry n of one belongs to entry n of the other.
        paths.AddStringToList(key);
        versions.AddStringToList(file->m_version);
        keys.insert(item, key);
    }
    if (paths.GetCount() == 0) return;
    CMOXThumbnails reply;
    const CmdStatus status = static_cast<CmdStatus>(MOXGetThumbnails(*comms, branch->m_name, paths, versions, reply).status);
    if (status != kCmdStatusOK || !reply.Any()) {
        // A failure while connected stays quiet; one after a failure is told.
        const bool serverGone = status == kCmdStatusServerNotFound || status == kCmdStatusCommunicationError;
        if (serverGone && m_disconnectStatus != kCmdStatusOK) {
            m_disconnectStatus = status;
            emit signalServerDisconnect(status);
        }
        // The items keep their wanted flag on this path, as nothing was delivered for them.
        return;
    }
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        uint32_t position = 0;
        // Answers are matched by path, not by order, so a reply may leave files out. Those items
        // stay wanted.
        if (!reply.m_paths.IsStringInList(it.value(), false, &position)) continue;
        const CVRThumbnail* thumbnail = reply.m_thumbnails->GetThumbnailAt(position);
        CMOXFileListModelItem* item = it.key();
        // Cleared before the null test, so a file that the reply names without a picture stops
        // being wanted too.
        item->m_thumbnailWanted = false;
        if (!thumbnail) continue;
        // The size comes from the thumbnail record and is kept even if the image below cannot be
        // decoded.
        item->m_imageWidth = static_cast<int32_t>(thumbnail->m_width);
        item->m_imageHeight = static_cast<int32_t>(thumbnail->m_height);
        QImage image;
        // The missing flag is dropped only once there is a decoded image to show.
        if (GetQImage(*thumbnail, image)) {
            item->m_thumbnail = image;
            item->m_thumbnailMissing = false;
        }
    }
    ReportServerReachable();
}
