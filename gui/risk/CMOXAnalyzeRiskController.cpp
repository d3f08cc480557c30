/*
 * Feeds the risk views from the server and keeps the parameters that the requests send. One model
 * serves the registered trees, and each tree sees it through its own proxy, whose filter goes into
 * the request made for that tree. The restriction setters only store values; UpdateDataForView
 * picks the request and refills the model from the reply. SetBranchRepository belongs before a
 * refresh, because the model needs the mainline id and the branch to work out local file status.
 */
#include "gui/risk/CMOXAnalyzeRiskController.h"

#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/risk/CMOXAnalyzeRiskSortFilterProxyModel.h"
#include "records/CMOXAnalyzeRiskFileList.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

CMOXAnalyzeRiskController::CMOXAnalyzeRiskController(MOXMainWindowHost* mainWindow) : m_mainWindow(mainWindow) {
    CMOXClientCacheManager* cache = m_mainWindow ? m_mainWindow->ClientCache() : nullptr;
    if (!cache) return;
    // This list is held only until the constructor ends. SetCustomFieldList clones the
    // definitions, so the bare pointer need not outlive the call.
    const std::shared_ptr<CMOXCustomFieldList> fields = cache->GetCustomFieldDefinitions(nullptr);
    m_model.SetCustomFieldList(fields.get());
}

CMOXAnalyzeRiskController::~CMOXAnalyzeRiskController() = default;

void CMOXAnalyzeRiskController::RegisterView(QAbstractItemView* view) {
    auto* tree = qobject_cast<CMOXTreeView*>(view);
    // A second registration would replace the tree's proxy, and the filter set on it would go too.
    if (!tree || IsViewRegistered(tree)) return;
    tree->setModel(new CMOXAnalyzeRiskSortFilterProxyModel(tree, &m_model, tree));
    CVRQAbstractController::RegisterView(tree);
    // With this as the context object, Qt drops the connection if the controller is destroyed
    // before the tree.
    connect(tree, &QObject::destroyed, this, [this, tree]() { CVRQAbstractController::UnregisterView(tree); });
}

void CMOXAnalyzeRiskController::SetBranchRepository(const CZQString& branch, const CMOXFileListObj& repository) {
    m_branch = branch;
    m_repository = repository.m_repositoryPath;
    CMOXClientCacheManager* cache = m_mainWindow ? m_mainWindow->ClientCache() : nullptr;
    CMOXBranchTreeModel* branches =
        cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    if (!branches) return;
    CZQString mainline;
    // The root of the repository path names the mainline, and the branch is then looked up by name
    // within that mainline.
    GetRootFromRepoPath(m_repository, mainline);
    m_model.SetMainlineUniqueID(branches->FindMainlineUUIDByName(mainline));
    std::unique_ptr<CMOXBranch> found(branches->FindMOXBranchByName(m_branch, mainline));
    if (found) m_model.SetBranch(*found);
}

void CMOXAnalyzeRiskController::SetZQRestriction(const CMOXZQDatabaseConfiguration& connection, uint32_t filterId) {
    m_restriction = eRestrictTracker;
    m_tracker = connection;
    m_issueFilterId = filterId;
}

void CMOXAnalyzeRiskController::SetExternalIssueRestriction(const CZQString& connection, const CZQString& filter) {
    m_restriction = eRestrictExternal;
    m_externalConnection = connection;
    m_externalFilter = filter;
}

void CMOXAnalyzeRiskController::ClearIntegrationRestrictions() {
    // The kind goes back to none and the filter values to their initial state, while the tracker
    // connection stays stored.
    m_restriction = eRestrictNone;
    m_issueFilterId = 0xFFFFFFFFu;
    m_externalConnection = CZQString();
    m_externalFilter = CZQString();
}

void CMOXAnalyzeRiskController::Analyze(QAbstractItemView* view) {
    // UpdateDataForView reads this flag to choose the full analysis, so it has to be set for as
    // long as the refresh runs and cleared before a plain refresh.
    m_analyze = true;
    RefreshDataForView(view, true);
    m_analyze = false;
}

CMOXAnalyzeRiskFileListObj* CMOXAnalyzeRiskController::GetFileListObjForIndex(const QModelIndex& index) {
    if (!index.model()) return nullptr;
    const QVariant value = index.model()->data(index, CMOXAnalyzeRiskModel::kRoleRecord);
    return static_cast<CMOXAnalyzeRiskFileListObj*>(value.value<void*>());
}

QModelIndex CMOXAnalyzeRiskController::UpdateDataForView(QAbstractItemView* view) {
    if (!view || !m_mainWindow) return QModelIndex();
    auto* proxy = qobject_cast<CMOXAnalyzeRiskSortFilterProxyModel*>(view->model());
    CMOXClientCacheManager* cache = m_mainWindow->ClientCache();
    if (!proxy || !cache) return QModelIndex();
    const CMOXNamedFilter& filter = proxy->GetMOXFilter();
    CMOXAnalyzeRiskFileList* received = nullptr;
    uint8_t status = kCmdStatusOK;
    if (m_analyze) {
        CMOXProgressDlg progress(view, CZQString("Analyze Risk"), true, g_ppixmapAnalyzeRisk, true);
        progress.UpdateProgressDisplay(0, CZQString("Building file list..."));
        progress.show();
        m_model.EmptyModelAndCache();
        status = cache->AnalyzeRisk(received, m_branch, m_repository, &filter, m_since, m_expandedHistory,
                                    m_restriction, m_tracker, m_issueFilterId, m_externalConnection, m_externalFilter,
                                    &progress);
        progress.close();
    } else {
        // The model is emptied before the request, so after a failure the views stay empty instead
        // of showing rows of an earlier branch.
        m_model.EmptyModel();
        status = cache->GetUnscorredAnalyzeRiskFileList(received, m_branch, m_repository, filter);
    }
    // The model clones the records it takes, so the received list can be freed here on each path.
    std::unique_ptr<CMOXAnalyzeRiskFileList> list(received);
    // A stopped analysis still shows the files it delivered; without a list even an OK status ends
    // in the failure box.
    if (list && (status == kCmdStatusOK || status == kCmdStatusCancelled))
        m_model.AddAnalyzeRiskObjectsToModel(*list, m_mainWindow);
    else {
        // The server's reason leads the box and the status's own text follows.
        const CMOXResult result =
            m_mainWindow->Comms() ? m_mainWindow->Comms()->ResultOf(status) : CMOXResult::Of(status);
        MOXShowStatusFailure(view, result.text, CMOXResult::Of(result.status));
    }
    return QModelIndex();
}
