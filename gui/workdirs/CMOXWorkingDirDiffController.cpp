/*
 * Joins both views of the comparison to one shared model through a proxy apiece, and refills that
 * model from the server on each refresh. The outcome of a refresh travels through the stored fetch
 * result and not through the returned index, so a caller reads that result right after refreshing.
 * RegisterViews has to come first: a view without its proxy is passed over and nothing is fetched.
 */
#include "gui/workdirs/CMOXWorkingDirDiffController.h"

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/workdirs/CMOXWorkingDirDiffModel.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/MOXCloakedRepoList.h"

CMOXWorkingDirDiffController::CMOXWorkingDirDiffController(CMOXClientDoc* doc, const CZQString& branchName,
                                                           const CZQString& repositoryPath)
    : m_doc(doc),
      m_model(new CMOXWorkingDirDiffModel()),
      m_branchName(branchName),
      m_repositoryPath(repositoryPath) {
    GetRootFromRepoPath(m_repositoryPath, m_mainlineName);
}

// Defaulted here because the unique_ptr needs the complete model type to delete it, and the header
// only forward-declares that type.
CMOXWorkingDirDiffController::~CMOXWorkingDirDiffController() = default;

bool CMOXWorkingDirDiffController::IsPushMode() const { return m_model->IsPushMode(); }

void CMOXWorkingDirDiffController::RegisterViews(CMOXTreeView* treeView, CMOXTreeView* flatView) {
    if (!treeView || !flatView) return;
    CMOXTreeView* views[2] = {treeView, flatView};
    for (int i = 0; i < 2; ++i) {
        auto* proxy = new CMOXWorkingDirDiffSortFilterProxyModel(views[i], m_model.get(), views[i], i == 1);
        views[i]->setModel(proxy);
        // The qualified call bypasses this class's own empty RegisterView; an unqualified one
        // would register nothing.
        CVRQAbstractController::RegisterView(views[i]);
    }
}

void CMOXWorkingDirDiffController::RegisterView(QAbstractItemView*) {}

QModelIndex CMOXWorkingDirDiffController::UpdateDataForView(QAbstractItemView* view) {
    // Reset first, so a return before the fetch does not leave an earlier failure standing.
    m_lastFetch = CMOXResult();
    CMOXComms* comms = m_doc ? m_doc->Comms() : nullptr;
    auto* proxy = view ? qobject_cast<CMOXWorkingDirDiffSortFilterProxyModel*>(view->model()) : nullptr;
    if (!comms || !proxy) return QModelIndex();

    CMOXFileList* raw = nullptr;
    const uint8_t status =
        comms->GetFileList(CMOXFileListQuery(m_repositoryPath, m_branchName, proxy->m_recursive).FifthFlag(), raw);
    // Ownership is taken before the status is looked at, so a list delivered along with a failure
    // is freed too.
    std::unique_ptr<CMOXFileList> list(raw);
    m_lastFetch = comms->ResultOf(status);
    // A good status without a list is turned into a failure, because the code below dereferences
    // the list.
    if (m_lastFetch.Ok() && !list) m_lastFetch = CMOXResult::WrongReply();
    if (!m_lastFetch.Ok()) return QModelIndex();

    const CZQString& user = comms->GetUserName();
    if (!user.IsEmpty()) {
        for (uint32_t i = 1; i <= list->GetCount(); ++i) {
            CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
            if (row && row->IsFile() && (row->m_flags & CMOXFileListObj::kFlagCheckedOut) &&
                row->m_checkedOutBy.Compare(user, true) == 0)
                row->m_flags |= CMOXFileListObj::kFlagCheckedOutByMe;
        }
    }

    std::shared_ptr<CMOXMainlineOptions> options;
    if (CMOXClientCacheManager* cache = m_doc->ClientCache())
        options = cache->GetMainlineOptions(m_mainlineName, true, nullptr);

    CMOXCloakedRepoList cloaked;
    const CMOXCloakedRepoList& all = m_doc->GetCloakedRepoList();
    for (uint32_t i = 1; const CMOXCloakedRepo* entry = all.FetchCloakedRepoAt(i); ++i) {
        if (entry->m_branch == m_branchName && entry->m_user == user)
            cloaked.ForceAddRepo(CZQString(), entry->m_repository, CZQString());
    }

    // Lives until the method returns, so the progress dialog goes away once the rebuild is done.
    std::unique_ptr<CMOXProgressDlg> progress;
    if (m_progressParent) {
        progress.reset(new CMOXProgressDlg(m_progressParent, "Analyzing Differences", false,
                                           IsPushMode() ? g_ppixmapPushToRepository : g_ppixmapDifferences,
                                           false));
        progress->setRange(0, static_cast<int>(list->GetCount()));
        progress->show();
    }
    m_model->UpdateWorkingDirDiffResults(options.get(), cloaked, *list, proxy->m_recursive, proxy->m_flatList,
                                         progress.get());
    return QModelIndex();
}
