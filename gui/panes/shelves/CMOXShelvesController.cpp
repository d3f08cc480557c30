/*
 * Feeds every registered shelves tree from one shared model. Registration puts a new proxy between
 * that model and the tree; a refresh then reads the mainline name and owner filter from the proxy,
 * fetches the shelf list through the cache manager's communications object and merges it into the
 * model. The result is the mainline's row, or an invalid index when there is no proxy, no mainline
 * name or no such branch. A proxy therefore needs its mainline name before a refresh can bring
 * anything in.
 */
#include "gui/panes/shelves/CMOXShelvesController.h"

#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/panes/shelves/CMOXShelvesSortFilterProxyModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXShelf.h"
#include "records/CMOXUserDetail.h"
#include "records/MOXCmdStatus.h"

CMOXShelvesController::CMOXShelvesController(CMOXClientCacheManager* cacheManager)
    : m_cacheManager(cacheManager), m_model(cacheManager) {}

CMOXShelvesController::~CMOXShelvesController() = default;

void CMOXShelvesController::RegisterView(QAbstractItemView* view) {
    auto* tree = qobject_cast<CMOXTreeView*>(view);
    if (!tree || IsViewRegistered(tree)) return;
    // The tree is the proxy's parent, so the two go together, while the shared model stays with
    // the controller.
    auto* proxy = new CMOXShelvesSortFilterProxyModel(tree, &m_model, tree);
    if (m_cacheManager)
        if (const std::shared_ptr<CMOXUserDetail> user = m_cacheManager->GetCurrentUserSummary(nullptr))
            proxy->currentUserID = user->GetDBRecordID();
    tree->setModel(proxy);
    CVRQAbstractController::RegisterView(tree);
    // A view destroyed without unregistering must not stay in the registry.
    connect(tree, &QObject::destroyed, this, [this, tree]() { CVRQAbstractController::UnregisterView(tree); });
}

QModelIndex CMOXShelvesController::UpdateDataForView(QAbstractItemView* view) {
    auto* proxy = view ? qobject_cast<CMOXShelvesSortFilterProxyModel*>(view->model()) : nullptr;
    if (!proxy || !m_cacheManager) return QModelIndex();
    CMOXBranchTreeModel* branches = m_cacheManager->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
    if (!branches || proxy->mainlineName.IsEmpty()) return QModelIndex();
    std::unique_ptr<CMOXBranch> mainline(branches->FindMOXBranchByName(proxy->mainlineName, proxy->mainlineName));
    if (!mainline) return QModelIndex();
    CMOXShelfList* fetched = nullptr;
    // The filter becomes two flags: eMyShelves sets neither, eMyAndSharedShelves the first,
    // eAllShelves the second.
    const uint8_t status = m_cacheManager->GetComms().GetShelfList(
        mainline->m_name, CZQString(), proxy->filterOption == CMOXShelvesModel::eMyAndSharedShelves,
        proxy->filterOption == CMOXShelvesModel::eAllShelves, fetched);
    // Holds the fetched list until return; the merge takes out the shelves it keeps, so only the
    // leftovers go with the list.
    std::unique_ptr<CMOXShelfList> list(fetched);
    // A failed fetch empties the mainline's rows; the reason stays with the
    // communications object.
    if (status != kCmdStatusOK || !list) list = std::make_unique<CMOXShelfList>();
    return m_model.UpdateShelvesForMainline(*mainline, *list, proxy->filterOption);
}

void CMOXShelvesController::ForceUpdateForMainline(const CZQString& mainline) {
    // Filter 0 finds the row whatever filter it was fetched with; a mainline without a row has
    // nothing to mark.
    const QModelIndex root = m_model.GetRootIndexForMainline(mainline, 0);
    if (root.isValid()) ForceUpdateForIndex(root);
}

void CMOXShelvesController::ClearShelvesForMainline(const CZQString& mainline) {
    // The removal invalidates every stored root into it.
    m_model.ClearShelvesForMainline(mainline);
}

void CMOXShelvesController::ClearModel() { m_model.InitializeModel(); }
