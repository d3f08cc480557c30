/*
 * Keeps a branch tree, a repository tree and a file list in step for one window. A branch
 * selection is cached as a record and handed to the manager, whose item then becomes the root of
 * the repository tree; a repository selection in turn feeds the file view. The controller owns the
 * proxies between models and views, and the repository tree model, but not the manager or the
 * views. Before a tree is rebuilt its scroll position, selection and expanded rows are saved as
 * names, paths and cloned records, and afterwards they are looked up again, because row pointers
 * and indexes do not outlive the rebuild. Saving disconnects the branch selection signal and
 * restoring connects it again, so the two calls belong together.
 */
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXBranchTreeSortFilterModel.h"
#include "gui/models/CMOXFileListModel.h"
#include "gui/models/CMOXFileListSortFilterModel.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "gui/models/CMOXRepoTreeSortFilterModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchTemplate.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNamedFilter.h"

namespace {

// Tells SetSelectedRepo to go by the path alone and not compare archive IDs.
constexpr uint32_t kNoArchiveID = 0xFFFFFFFFu;

// Reads a pointer that a model publishes as void* in a data role. Nothing checks the type, so T
// must be exactly what the model stores there: in the repository tree Qt::UserRole gives the tree
// item and Qt::UserRole + 1 the repository record. An invalid index, or a role holding no pointer,
// gives null. The result still belongs to the model.
template <typename T>
T* PointerAt(const QModelIndex& index, int role) {
    if (!index.isValid() || index.row() < 0 || !index.model()) return nullptr;
    return static_cast<T*>(index.data(role).value<void*>());
}

// The mainline name of a full repository path: the text before its first "/".
QString MainlineOfPath(const CZQString& path) {
    // "Main/src/ui" has its first slash at 4 and gives "Main"; "Main" has none (-1) and is
    // returned whole. The result serves as the key for the saved expanded paths, so saving and
    // restoring must both derive it here.
    const QString text = ToQString(path);
    const int slash = text.indexOf(QLatin1Char('/'));
    return slash < 0 ? text : text.left(slash);
}

}  // namespace

CMOXCommonBranchRepoFileViewController::CMOXCommonBranchRepoFileViewController(
    CMOXBranchRepoFileModelManager* manager, CMOXTreeView* branchTreeView, CMOXTreeView* repoTreeView,
    QObject* parent)
    : CMOXCommonBranchRepoFileViewController(manager, branchTreeView, repoTreeView, nullptr, parent) {}

// The views are stored and told about this controller before it registers with the manager, so the
// manager meets a controller whose views are already in place.
CMOXCommonBranchRepoFileViewController::CMOXCommonBranchRepoFileViewController(
    CMOXBranchRepoFileModelManager* manager, CMOXTreeView* branchTreeView, CMOXTreeView* repoTreeView,
    CMOXSourceFileListView* fileListView, QObject* parent)
    : QObject(parent),
      m_manager(manager),
      m_branchTreeView(branchTreeView),
      m_repoTreeView(repoTreeView),
      m_fileListView(fileListView) {
    if (auto* repoView = qobject_cast<CMOXRepoTreeView*>(repoTreeView)) repoView->SetViewController(this);
    if (m_fileListView) m_fileListView->SetViewController(this);
    if (m_manager) m_manager->RegisterViewController(this);
}

CMOXCommonBranchRepoFileViewController::CMOXCommonBranchRepoFileViewController(
    CMOXBranchRepoFileModelManager* manager, CMOXTreeView* branchTreeView, CMOXTreeView* repoTreeView,
    CMOXSourceFileListView* fileListView, CMOXBranchComboBox* branchCombo, QObject* parent)
    : CMOXCommonBranchRepoFileViewController(manager, branchTreeView, repoTreeView, fileListView, parent) {
    if (!branchCombo) return;
    m_branchCombo = branchCombo;
    branchCombo->SetViewController(this);
    // With a real branch view the combo shows the same proxy. If no proxy has been set yet this
    // call does nothing, and SetBranchData connects the combo once one arrives.
    if (m_branchTreeView) {
        ShowBranchesInCombo();
        return;
    }
    if (!m_manager) return;
    // The manager gives a proxy only to a controller with a branch view, and
    // the combo's tree exists only once it has its model.
    auto* proxy = new CMOXBranchTreeSortFilterModel;
    // The proxy gets its source first, so the combo receives a filled model. It has no QObject
    // parent: SetBranchData takes it over and the destructor deletes it.
    proxy->setSourceModel(m_manager->GetBranchTreeModel());
    SetBranchData(proxy, QModelIndex());
}

// Takes things down from the outside in: views let go of the proxies, proxies let go of their
// source models, and only then are the proxies and the owned models deleted. The shared branch
// tree model is the manager's and is only detached from.
CMOXCommonBranchRepoFileViewController::~CMOXCommonBranchRepoFileViewController() {
    m_savedExpandedBranches.clear();
    for (CZQStringList* list : m_expandedRepoPaths) delete list;
    m_expandedRepoPaths.clear();
    m_savedSelectedRepo.reset();
    m_savedTemplatedRepos.reset();
    // A view is cleared only while it still shows this controller's proxy; a model that someone
    // else has set on it since stays.
    if (m_branchTreeView && m_branchTreeView->model() == m_branchProxy) m_branchTreeView->setModel(nullptr);
    if (m_repoTreeView && m_repoTreeView->model() == m_repoProxy) m_repoTreeView->setModel(nullptr);
    if (m_branchProxy) m_branchProxy->setSourceModel(nullptr);
    delete m_branchProxy;
    if (m_repoProxy) m_repoProxy->setSourceModel(nullptr);
    delete m_repoProxy;
    if (m_fileListModel) m_fileListModel->DisplayFileListChanged(nullptr);
    if (m_fileListView) {
        for (QAbstractItemView* page : {static_cast<QAbstractItemView*>(m_fileListView->GetDetailsView()),
                                        static_cast<QAbstractItemView*>(m_fileListView->GetThumbnailsView())})
            if (page && page->model() == m_fileListProxy) page->setModel(nullptr);
    }
    if (m_fileListProxy) m_fileListProxy->setSourceModel(nullptr);
    delete m_fileListProxy;
    delete m_fileListModel;
    m_currentNamedFilter.reset();
    // The repository model goes after its proxy, which was reading from it.
    delete m_repoTreeModel;
    if (m_manager) m_manager->UnregisterViewController(this);
    m_cachedSelectedBranch.reset();
    m_savedSelectedBranch.reset();
}

// While m_updating is set, a branch selection changes only the cached branch and does not swap the
// repository tree, opening a row fetches nothing, and RestoreRepoViewState works with the
// repository signals disconnected and reports once at its end.
void CMOXCommonBranchRepoFileViewController::BeginUpdate() {
    m_updating = true;
    m_updateFailedStatus = kCmdStatusOK;
}

// ---------------------------------------------------------------- models

void CMOXCommonBranchRepoFileViewController::ConnectBranchSelection(bool on) {
    // The signal comes from the view's selection model, which Qt replaces whenever the view is
    // given another model. The connection therefore has to be dropped before setModel and made
    // again after it. Qt::UniqueConnection lets this be called repeatedly without the slot running
    // twice for one change.
    if (!m_branchTreeView || !m_branchTreeView->selectionModel()) return;
    if (on)
        connect(m_branchTreeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &CMOXCommonBranchRepoFileViewController::BranchSelectionChanged, Qt::UniqueConnection);
    else
        disconnect(m_branchTreeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                   &CMOXCommonBranchRepoFileViewController::BranchSelectionChanged);
}

// Takes ownership of the proxy, which must not be the one already held, because the held one is
// deleted at the end. A null proxy clears the view. The result tells whether a view or a combo box
// now shows the branches.
bool CMOXCommonBranchRepoFileViewController::SetBranchData(CMOXBranchTreeSortFilterModel* proxy,
                                                           const QModelIndex& root) {
    ConnectBranchSelection(false);
    CMOXBranchTreeSortFilterModel* old = m_branchProxy;
    m_branchProxy = proxy;
    if (proxy) proxy->SetViewController(this);
    bool shown = false;
    // When the branch view is the combo's own drop-down tree, the model is set through the combo
    // further down and not on the tree directly.
    if (m_branchTreeView && !m_branchViewIsComboTree) {
        m_branchTreeView->setModel(proxy);
        // The root is given in source coordinates and has to be translated for the view. An
        // invalid root maps to an invalid index, which shows the whole tree.
        if (proxy) m_branchTreeView->setRootIndex(proxy->mapFromSource(root));
        ConnectBranchSelection(true);
        if (proxy) m_branchTreeView->header()->setSortIndicator(0, proxy->sortOrder());
        shown = true;
    }
    // The combo shows the new proxy before the old one goes: it keeps the
    // model it was given, and would read the deleted one at its next sort.
    if (m_branchCombo) shown = ShowBranchesInCombo() || shown;
    delete old;
    return shown;
}

bool CMOXCommonBranchRepoFileViewController::ShowBranchesInCombo() {
    if (!m_branchCombo || !m_branchProxy) return false;
    m_branchCombo->SetModel(m_branchProxy);
    if (m_branchTreeView && !m_branchViewIsComboTree) {
        // Tree and combo share one selection model, so a pick in either shows in both, and the
        // single connection made for the tree covers the combo as well.
        m_branchCombo->SetItemSelectionModel(m_branchTreeView->selectionModel());
        return true;
    }
    // Without a branch tree view the drop-down tree is the branch view.
    m_branchTreeView = m_branchCombo->GetTree();
    // From here on m_branchTreeView is borrowed from the combo. The flag keeps later code from
    // treating it as a separate view: SetBranchData sends models through the combo,
    // BranchSelectionChanged prepares no repository tree, and SetSelectedBranchToDefault leaves
    // the choice to the drop-down.
    m_branchViewIsComboTree = m_branchTreeView != nullptr;
    ConnectBranchSelection(true);
    return m_branchViewIsComboTree;
}

// Connects or disconnects the repository tree as a whole. As with the branch view, the selection
// model changes with the view's model, so SetRepoData calls this with false before the change and
// with true after it. The selection slot is connected directly, so m_selectedRepoItem is up to
// date as soon as the selection signal has been delivered.
void CMOXCommonBranchRepoFileViewController::ConnectRepoView(bool on) {
    if (!m_repoTreeView) return;
    QItemSelectionModel* selection = m_repoTreeView->selectionModel();
    if (on) {
        if (selection)
            connect(selection, &QItemSelectionModel::selectionChanged, this,
                    &CMOXCommonBranchRepoFileViewController::RepoSelectionChanged,
                    Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
        // A row's sub-tree is fetched as it is about to open (the tree's own
        // expand, its keys), and again once Qt has opened it where it was not.
        connect(m_repoTreeView, &CMOXTreeView::signalAboutToExpand, this,
                &CMOXCommonBranchRepoFileViewController::slotRepositoryExpanded, Qt::UniqueConnection);
        // Both signals end in the same slot. Once the first call has loaded the children, the
        // second finds childCount() above 0 and only resizes the header.
        connect(m_repoTreeView, &QTreeView::expanded, this, &CMOXCommonBranchRepoFileViewController::slotRepositoryExpanded,
                Qt::UniqueConnection);
        connect(m_repoTreeView, &QTreeView::collapsed, this,
                &CMOXCommonBranchRepoFileViewController::slotRepositoryCollapsed, Qt::UniqueConnection);
    } else {
        if (selection) disconnect(selection, nullptr, this, nullptr);
        disconnect(m_repoTreeView, &CMOXTreeView::signalAboutToExpand, this, nullptr);
        disconnect(m_repoTreeView, &QTreeView::expanded, this, nullptr);
        disconnect(m_repoTreeView, &QTreeView::collapsed, this, nullptr);
    }
}

// Takes ownership of both model and proxy, whatever the result. Without a repository view both are
// deleted at once and false is returned, so a caller must not touch them after that.
bool CMOXCommonBranchRepoFileViewController::SetRepoData(CMOXRepoTreeModel* model, CMOXRepoTreeSortFilterModel* proxy,
                                                         const QModelIndex& root) {
    ConnectRepoView(false);
    if (!m_repoTreeView) {
        delete proxy;
        delete model;
        return false;
    }
    CMOXRepoTreeSortFilterModel* oldProxy = m_repoProxy;
    CMOXRepoTreeModel* oldModel = m_repoTreeModel;
    m_repoTreeModel = model;
    m_repoProxy = proxy;
    m_repoTreeView->setModel(proxy);
    if (proxy) m_repoTreeView->setRootIndex(proxy->mapFromSource(root));
    if (model) {
        connect(model, &CMOXRepoTreeModel::signalDroppedData, this,
                &CMOXCommonBranchRepoFileViewController::slotDroppedDataOnRepo);
        connect(model, &CMOXRepoTreeModel::signalCheckChanged, this,
                &CMOXCommonBranchRepoFileViewController::slotRepoCheckChanged);
    }
    ConnectRepoView(true);
    // The old pair goes only after the view shows the new proxy, and the old proxy goes before the
    // model it reads from. A model that was passed in again under a new proxy is kept.
    delete oldProxy;
    if (oldModel != model) delete oldModel;
    return true;
}

void CMOXCommonBranchRepoFileViewController::UpdateRootBranchForBranchTreeModel(CMOXBranchTreeModel* model) {
    if (m_branchProxy) m_branchProxy->setSourceModel(model);
}

// ---------------------------------------------------------------- branch queries

QModelIndex CMOXCommonBranchRepoFileViewController::GetSelectedBranchProxyIndex() const {
    if (!m_branchTreeView) return QModelIndex();
    const QModelIndexList selected = m_branchTreeView->selectedIndexes();
    return selected.isEmpty() ? QModelIndex() : selected.first();
}

QModelIndex CMOXCommonBranchRepoFileViewController::GetSelectedBranchSourceIndex() const {
    const QModelIndex proxyIndex = GetSelectedBranchProxyIndex();
    return m_branchProxy && proxyIndex.isValid() ? m_branchProxy->mapToSource(proxyIndex) : QModelIndex();
}

// The caller owns the returned record and must delete it. When the view has no selection the
// cached branch answers instead, so a result does not prove that a row is selected. A cached
// record without a name counts as none.
CMOXBranch* CMOXCommonBranchRepoFileViewController::GetSelectedBranch() const {
    if (m_manager && m_branchProxy)
        if (CMOXBranch* branch = m_manager->FindMOXBranchFromIndex(GetSelectedBranchSourceIndex())) return branch;
    if (m_cachedSelectedBranch && !m_cachedSelectedBranch->m_name.IsEmpty()) return m_cachedSelectedBranch->Clone();
    return nullptr;
}

// With nothing cached the caller gets a new empty record in place of null, and owns it either way.
// An empty name is what marks the "no branch" case.
CMOXBranch* CMOXCommonBranchRepoFileViewController::GetCachedSelectedBranch() const {
    return m_cachedSelectedBranch ? m_cachedSelectedBranch->Clone() : new CMOXBranch;
}

CMOXBranchTreeModelItem* CMOXCommonBranchRepoFileViewController::GetSelectedBranchModelItem() const {
    return PointerAt<CMOXBranchTreeModelItem>(GetSelectedBranchSourceIndex(), Qt::UserRole);
}

// With a branch view and its proxy present, GetSelectedBranch decides alone, even when it gives
// null. Only a controller without them asks the selected repository's branch and then the first
// selected file. The caller owns the result.
CMOXBranch* CMOXCommonBranchRepoFileViewController::GetActiveBranch() const {
    if (m_branchProxy && m_branchTreeView) return GetSelectedBranch();
    if (m_repoTreeView && m_selectedRepoItem && m_selectedRepoItem->GetMyMOXBranch())
        return m_selectedRepoItem->GetMyMOXBranch()->Clone();
    return GetBranchOfFirstSelectedFile();
}

CMOXBranchTreeModelItem* CMOXCommonBranchRepoFileViewController::GetBranchModelItemAssociatedWithController() const {
    // Goes from the most direct evidence to the weakest: the selected branch row, the selected
    // repository, the repository the file list shows, and last the root of the repository tree.
    if (CMOXBranchTreeModelItem* item = GetSelectedBranchModelItem()) return item;
    if (m_selectedRepoItem) return m_selectedRepoItem->GetMyBranchModelItem();
    const CMOXRepoTreeModelItem* shown = m_fileListModel ? m_fileListModel->GetCurrentRepoModelItem() : nullptr;
    if (shown) return shown->GetMyBranchModelItem();
    // A repository tree with nothing selected (a dialog's destination tree)
    // still shows its branch's tree: it must follow when that tree is
    // replaced, or it keeps the replaced tree's rows.
    const CMOXRepoTreeModelItem* root = m_repoTreeModel ? m_repoTreeModel->GetRoot() : nullptr;
    return root ? root->GetMyBranchModelItem() : nullptr;
}

// Walks up from the associated branch to its mainline, counting the branch itself. With "Dev"
// below "Main" associated, both items give true and a sibling of "Dev" gives false. A null item
// gives false, whereas the repository counterpart answers true for null.
bool CMOXCommonBranchRepoFileViewController::IsBranchModelItemInCurrentHierarchy(
    const CMOXBranchTreeModelItem* item) const {
    if (!item) return false;
    for (const CMOXBranchTreeModelItem* up = GetBranchModelItemAssociatedWithController(); up; up = up->GetParent())
        if (up == item) return true;
    return false;
}

// ---------------------------------------------------------------- branch commands

QModelIndex CMOXCommonBranchRepoFileViewController::GetProxyIndexForMOXBranch(const CZQString& name,
                                                                              const CZQString& mainline,
                                                                              bool force) {
    // Works out the mainline to search under. An empty mainline means that name is itself a
    // mainline. A value with a slash after its first character, such as "Main/src", is a
    // repository path and is cut to its root; one without a slash is used unchanged. Callers may
    // therefore pass a record's root path directly.
    CZQString key = mainline;
    if (key.IsEmpty()) {
        key = name;
    } else {
        const int slash = ToQString(mainline).indexOf(QLatin1Char('/'));
        if (slash > 0) GetRootFromRepoPath(mainline, key);
    }
    if (!m_branchTreeView || !m_branchProxy || !m_manager || !m_manager->GetBranchTreeModel()) return QModelIndex();
    CVRChangeCursor wait(Qt::WaitCursor);
    const QModelIndex source = m_manager->GetBranchTreeModel()->FindIndexForBranch(name, key);
    QModelIndex proxyIndex = m_branchProxy->mapFromSource(source);
    // Valid in the source but not in the proxy means the filter hides the branch. Making it the
    // cached selected branch lets it through, as the filter keeps that branch visible, but only
    // after invalidate() has filtered again; then the index can be mapped a second time.
    // Restricted branches are not forced. Note that this replaces the cached branch before the
    // view has selected anything.
    if (!proxyIndex.isValid() && source.isValid() && force) {
        std::unique_ptr<CMOXBranch> branch(m_manager->FindMOXBranchFromIndex(source));
        if (branch && !(branch->m_flags & CMOXBranch::kFlagRestricted)) {
            m_cachedSelectedBranch = std::move(branch);
            m_branchProxy->invalidate();
            proxyIndex = m_branchProxy->mapFromSource(source);
        }
    }
    return proxyIndex;
}

bool CMOXCommonBranchRepoFileViewController::SelectBranchProxyIndex(const QModelIndex& index, bool expand) {
    if (!index.isValid() || !m_branchTreeView) return false;
    m_branchTreeView->SelectItemAndEnsureVisible(index);
    if (expand) m_branchTreeView->expand(index);
    return true;
}

bool CMOXCommonBranchRepoFileViewController::SetSelectedBranch(const CZQString& name, const CZQString& mainline,
                                                               bool force, bool expand) {
    return SelectBranchProxyIndex(GetProxyIndexForMOXBranch(name, mainline, force), expand);
}

// Forces the branch into view if the options hide it. The root path stands in for the mainline and
// may be empty, in which case the name is used.
bool CMOXCommonBranchRepoFileViewController::SetSelectedBranch(const CMOXBranch* branch) {
    if (!branch) return false;
    return SetSelectedBranch(branch->m_name, branch->m_rootRepositoryPath, true, false);
}

bool CMOXCommonBranchRepoFileViewController::SetSelectedBranchToMainlineOfBranch(const CMOXBranch* branch) {
    if (!branch) return false;
    CZQString mainline = branch->m_name;
    // A mainline record is recognised by its record ID and already carries the wanted name. For
    // other branches the mainline is the root of their repository path.
    if (branch->GetDBRecordID() != CMOXBranch::kMainlineRecordID) GetRootFromRepoPath(branch->m_rootRepositoryPath, mainline);
    return SetSelectedBranch(mainline, mainline, true, false);
}

// With only a combo box its drop-down picks its first selectable row (a
// first mainline made unselectable is passed over); that counts as no
// selection through a branch view.
bool CMOXCommonBranchRepoFileViewController::SetSelectedBranchToDefault() {
    if (m_branchViewIsComboTree) {
        if (m_branchCombo && m_branchCombo->GetTree()) m_branchCombo->GetTree()->SetDefaultSelection();
        return false;
    }
    if (!m_branchTreeView || !m_branchProxy) return false;
    const QModelIndex first = m_branchProxy->index(0, 0);
    // An empty tree yields an invalid first index, which maps to nothing and means there is no
    // default to select.
    if (!m_branchProxy->mapToSource(first).isValid()) return false;
    return SelectBranchProxyIndex(first, false);
}

// Takes ownership of the record; null clears the cache. The filter sees the new branch at its next
// run, as nothing is re-filtered here.
void CMOXCommonBranchRepoFileViewController::SetCachedBranchSelection(CMOXBranch* branch) {
    m_cachedSelectedBranch.reset(branch);
}

void CMOXCommonBranchRepoFileViewController::UpdateCachedSelectedBranch() {
    // Reads the row's item and not GetSelectedBranch, since that falls back on the very cache
    // being updated. With no row selected the cache thus becomes empty.
    const CMOXBranchTreeModelItem* item = GetSelectedBranchModelItem();
    m_cachedSelectedBranch.reset(item && item->GetBranch() ? item->GetBranch()->Clone() : nullptr);
}

void CMOXCommonBranchRepoFileViewController::RefreshSelectedBranch() {
    std::unique_ptr<CMOXBranch> branch(GetSelectedBranch());
    if (!branch || !m_manager) return;
    m_manager->RefreshBranchesRepositories(CMOXBranchTreeModelItem::GetMainlineOfRecord(*branch), branch->m_name);
}

// Replays the selection slot for the row already selected, so the repository tree is rebuilt as if
// it had just been picked. With no selection only the recursive setting is undone and the signal
// sent.
void CMOXCommonBranchRepoFileViewController::SoftRefreshSelectedBranch() {
    const QModelIndex selected = GetSelectedBranchProxyIndex();
    BranchSelectionChanged(selected.isValid() ? QItemSelection(selected, selected) : QItemSelection(),
                           QItemSelection());
}

void CMOXCommonBranchRepoFileViewController::UpdateBranchTreeViewports() {
    if (m_branchTreeView) m_branchTreeView->viewport()->update();
    if (m_branchCombo && m_branchCombo->GetTree() && m_branchCombo->GetTree() != m_branchTreeView)
        m_branchCombo->GetTree()->viewport()->update();
}

void CMOXCommonBranchRepoFileViewController::BranchSelectionChanged(const QItemSelection& selected,
                                                                    const QItemSelection&) {
    UndoRecursiveSettingIfNeeded(true);
    QModelIndex proxyIndex;
    if (!selected.isEmpty() && m_manager) {
        // Only the first selected row counts. An empty selection skips this block and so leaves
        // the cached branch as it was.
        proxyIndex = selected.first().topLeft();
        QModelIndex source = m_branchProxy ? m_branchProxy->mapToSource(proxyIndex) : proxyIndex;
        // The cache is filled before the manager processes the change, so that code asking for the
        // cached branch meanwhile gets the new one.
        if (CMOXBranch* branch = m_manager->FindMOXBranchFromIndex(source)) m_cachedSelectedBranch.reset(branch);
        if (!m_updating && m_branchProxy && m_branchTreeView) {
            // A combo's drop-down tree feeds no repository tree: nothing is
            // prepared (fetched) for the branch picked there.
            CMOXBranchTreeModelItem* item =
                m_branchViewIsComboTree ? nullptr : m_manager->ProcessBranchSelectionChangeForModelIndex(source, false);
            // A null item, as for a combo's tree, leaves the repository tree without a root.
            ChangeRepoForBranchModelItem(item);
        }
        // The manager may have replaced the record.
        source = m_branchProxy ? m_branchProxy->mapToSource(proxyIndex) : proxyIndex;
        if (CMOXBranch* branch = m_manager->FindMOXBranchFromIndex(source)) m_cachedSelectedBranch.reset(branch);
    }
    emit signalBranchSelectionChanged();
}

// ---------------------------------------------------------------- repository queries

CMOXRepoTreeModelItem* CMOXCommonBranchRepoFileViewController::RepoItemAt(const QModelIndex& proxyIndex) const {
    return PointerAt<CMOXRepoTreeModelItem>(proxyIndex, Qt::UserRole);
}

// Answers from the view's selection and not from m_selectedRepoItem, so it still works after that
// pointer has been dropped, as when ChangeRepoForBranchModelItem saves the view state. The caller
// owns the clone.
CMOXFileListObj* CMOXCommonBranchRepoFileViewController::GetSelectedRepo() const {
    if (!m_repoTreeView || !m_repoTreeView->selectionModel() || !m_repoProxy) return nullptr;
    const QModelIndexList selected = m_repoTreeView->selectedIndexes();
    if (selected.isEmpty()) return nullptr;
    const CMOXFileListObj* repository = PointerAt<CMOXFileListObj>(selected.first(), Qt::UserRole + 1);
    return repository ? repository->Clone() : nullptr;
}

// A null item counts as part of every hierarchy. Otherwise the item must be the selected
// repository or lie above it.
bool CMOXCommonBranchRepoFileViewController::IsRepoModelItemInCurrentHierarchy(const CMOXRepoTreeModelItem* item) const {
    if (!item) return true;
    return item == m_selectedRepoItem || (m_selectedRepoItem && m_selectedRepoItem->IsItemMyAncestorRepo(item));
}

// Creates the list if the caller passes null, and the caller owns it. Without a repository view or
// proxy the pointer is left untouched and may still be null afterwards.
void CMOXCommonBranchRepoFileViewController::GetExpandedRepoPaths(CZQStringList*& list, bool includeSelected) const {
    if (!m_repoTreeView || !m_repoProxy) return;
    if (!list) list = new CZQStringList;
    // The selected repository is listed first, whether expanded or not; the check in the loop
    // keeps its path from being added a second time.
    if (includeSelected && m_selectedRepoItem && m_selectedRepoItem->GetRepository())
        list->AddStringToList(m_selectedRepoItem->GetRepository()->m_repositoryPath);
    // indexBelow visits the rows as shown, so an expanded row under a collapsed parent is not
    // recorded, and parents come before their children. Restoring relies on that order: a parent
    // must be open before a child below it can be found and opened.
    for (QModelIndex row = m_repoProxy->index(0, 0); row.isValid(); row = m_repoTreeView->indexBelow(row)) {
        if (!m_repoTreeView->isExpanded(row)) continue;
        const CMOXFileListObj* repository = PointerAt<CMOXFileListObj>(row, Qt::UserRole + 1);
        if (repository && !list->IsStringInList(repository->m_repositoryPath, false))
            list->AddStringToList(repository->m_repositoryPath);
    }
}

// ---------------------------------------------------------------- repository commands

bool CMOXCommonBranchRepoFileViewController::SetSelectedRepo(const CZQString& requested, bool expand,
                                                             uint32_t archiveID) {
    // A copy: the caller's text may be the saved repository replaced below.
    const CZQString path = requested;
    if (!m_repoTreeModel || !m_repoProxy || !m_repoTreeView || path.IsEmpty()) return false;
    std::unique_ptr<CMOXBranch> active(GetActiveBranch());
    // The tree may not hold the path yet while the branch is loading. Keeping it as the saved
    // selection lets the next RestoreRepoViewState pick it, even though the search below may fail
    // now.
    if (active && (active->m_flags & CMOXBranch::kFlagLoading)) {
        m_savedSelectedRepo = std::make_unique<CMOXFileListObj>();
        m_savedSelectedRepo->m_repositoryPath = path;
    }
    QModelIndex found = m_repoTreeModel->FindModelIndexForProjectPath(path);
    // The archive ID outranks the path. If the path leads to a repository with ID 12 but 15 was
    // asked for, or leads nowhere, the search is repeated by ID 15, and failing that the call
    // fails. A match by path with the same ID is kept.
    if (archiveID != kNoArchiveID) {
        const CMOXRepoTreeModelItem* item = PointerAt<CMOXRepoTreeModelItem>(found, Qt::UserRole);
        const bool otherID = item && item->GetRepository() && item->GetRepository()->m_archiveID != archiveID;
        if (!found.isValid() || otherID) found = m_repoTreeModel->FindModelIndexForRepoArchiveID(archiveID);
    }
    if (!found.isValid()) return false;
    CMOXRepoTreeModelItem* item = PointerAt<CMOXRepoTreeModelItem>(found, Qt::UserRole);
    // Set here as well as in the selection slot, because a quiet restore runs with that slot
    // disconnected and would otherwise leave the old item in place.
    m_selectedRepoItem = item;
    const QModelIndex proxyIndex = m_repoProxy->mapFromSource(found);
    m_repoTreeView->SelectItemAndEnsureVisible(proxyIndex);
    if (expand) {
        // A repository with no child rows is expanded only if hasChildren() says there are some to
        // fetch. A row whose children are loaded is expanded straight away.
        const bool unloaded = item && item->childCount() == 0 && item->GetRepository();
        if (!unloaded || item->hasChildren()) m_repoTreeView->expand(proxyIndex);
    }
    m_repoTreeView->viewport()->update();
    return true;
}

bool CMOXCommonBranchRepoFileViewController::SetDefaultRepoSelection() {
    if (!m_repoTreeModel || !m_repoProxy || !m_repoTreeView) return false;
    const QModelIndex first = m_repoProxy->index(0, 0);
    if (!first.isValid()) {
        // An empty tree causes no selection change, so the listeners are told here that there is
        // no repository.
        emit signalRepoSelectionChanged();
        return false;
    }
    m_repoTreeView->SelectItemAndEnsureVisible(first);
    return true;
}

bool CMOXCommonBranchRepoFileViewController::ChangeRepoForBranchModelItem(CMOXBranchTreeModelItem* item) {
    if (!m_repoTreeView || !m_repoTreeModel) return false;
    // The item belongs to the tree about to be replaced, so the pointer is dropped first; saving
    // does not need it, as it reads the view. The state must be saved before the root changes,
    // since the old rows are gone afterwards, and it can be restored only once the new rows exist.
    m_selectedRepoItem = nullptr;
    SaveRepoViewState();
    m_repoTreeModel->RootRepositoryChanged(item ? item->GetTopmostRepoTreeModelItem() : nullptr);
    RestoreRepoViewState();
    m_repoTreeView->viewport()->update();
    return item != nullptr;
}

// Changes the root without saving or restoring the selection and expanded rows, unlike
// ChangeRepoForBranchModelItem. A null item stands for the selected branch; if there is none, the
// tree loses its root.
void CMOXCommonBranchRepoFileViewController::UpdateRootRepoForRepoTreeModel(CMOXBranchTreeModelItem* item) {
    if (!m_repoTreeModel) return;
    if (!item) item = GetSelectedBranchModelItem();
    m_repoTreeModel->RootRepositoryChanged(item ? item->GetTopmostRepoTreeModelItem() : nullptr);
    if (m_repoTreeView) m_repoTreeView->viewport()->update();
}

void CMOXCommonBranchRepoFileViewController::SoftRefreshSelectedRepository() {
    if (!m_repoTreeView) return;
    const QModelIndexList selected = m_repoTreeView->selectedIndexes();
    if (selected.isEmpty()) return;
    RepoSelectionChanged(QItemSelection(selected.first(), selected.first()), QItemSelection());
}

void CMOXCommonBranchRepoFileViewController::FetchRepoSubTree(CMOXRepoTreeModelItem* item, const QModelIndex& index,
                                                              CMOXRepoTreeModel* model) {
    if (!m_updating && m_manager) m_manager->FetchRepoSubTree(item, index, model, nullptr);
}

void CMOXCommonBranchRepoFileViewController::RepoSelectionChanged(const QItemSelection& selected,
                                                                  const QItemSelection&) {
    CVRChangeCursor wait(Qt::WaitCursor);
    // A one-time flag: code that reselects the same repository after a rebuild sets it, and the
    // first selection change uses it up. Without it a mere rebuild would undo the recursive
    // setting as if the user had moved on.
    if (m_restoringSelection)
        m_restoringSelection = false;
    else
        UndoRecursiveSettingIfNeeded(false);
    m_selectedRepoItem = selected.isEmpty() ? nullptr : RepoItemAt(selected.first().topLeft());
    // An empty selection leaves the file view as it is; the signal below is sent in both cases.
    if (m_selectedRepoItem) UpdateFileViewWithNewRepoItem(m_selectedRepoItem, m_currentNamedFilter.get(), m_recursive);
    emit signalRepoSelectionChanged();
}

void CMOXCommonBranchRepoFileViewController::slotRepositoryExpanded(const QModelIndex& index) {
    CMOXRepoTreeModelItem* item = RepoItemAt(index);
    // hasChildren() true with childCount() 0 means the sub-tree is known to exist but has not been
    // loaded. Fetching takes the source index, while the view hands over a proxy index.
    if (item && item->hasChildren() && item->childCount() == 0 && !m_updating && m_manager && m_repoProxy)
        m_manager->FetchRepoSubTree(item, m_repoProxy->mapToSource(index), m_repoTreeModel, nullptr);
    if (m_repoTreeView) m_repoTreeView->ResizeHeader();
}

void CMOXCommonBranchRepoFileViewController::slotRepositoryCollapsed(const QModelIndex& index) {
    const CMOXRepoTreeModelItem* item = RepoItemAt(index);
    // Closing a row above the selected repository would leave the selection on a row nobody sees,
    // so it moves up to the closed row. Collapsing again makes sure the row ends closed, whatever
    // making it visible has opened.
    if (item && m_selectedRepoItem && m_selectedRepoItem->IsItemMyAncestorRepo(item) && m_repoTreeView) {
        m_repoTreeView->SelectItemAndEnsureVisible(index);
        m_repoTreeView->collapse(index);
    }
    if (m_repoTreeView) m_repoTreeView->ResizeHeader();
}

void CMOXCommonBranchRepoFileViewController::slotDroppedDataOnRepo(const QMimeData* data) {
    // The row the data was dropped on becomes the selected repository.
    if (auto* view = qobject_cast<CMOXRepoTreeView*>(m_repoTreeView.data())) {
        const QModelIndex target = view->GetHoverIndex();
        // The target index is copied before the hover is cleared, and the row is selected before
        // the signal goes out, so that the signal carries the repository under the drop. Without a
        // selected item it carries null.
        view->ClearHoverIndex();
        if (target.isValid()) view->SelectItemAndEnsureVisible(target);
    }
    emit signalDroppedDataOnRepo(data, m_selectedRepoItem ? m_selectedRepoItem->GetRepository() : nullptr);
}

void CMOXCommonBranchRepoFileViewController::slotUpdateRootRepoTree() {
    if (!m_repoTreeModel) return;
    if (!m_selectedRepoItem || !m_selectedRepoItem->GetRepository()) {
        m_repoTreeModel->ResetModel();
        return;
    }
    // The path is copied because the item and its record are not to be used after the reset. The
    // new item for the same path is then found by SetSelectedRepo.
    const CZQString path = m_selectedRepoItem->GetRepository()->m_repositoryPath;
    m_selectedRepoItem = nullptr;
    m_repoTreeModel->ResetModel();
    m_restoringSelection = true;
    SetSelectedRepo(path, false, kNoArchiveID);
}

// ---------------------------------------------------------------- view state

void CMOXCommonBranchRepoFileViewController::SaveBranchViewState() {
    // Call before the branch tree is rebuilt and follow it with RestoreBranchViewState. In
    // between, selection changes in the branch view do not reach this controller.
    if (!m_branchProxy || !m_branchTreeView) return;
    m_branchTreeView->saveScrollPosition();
    m_savedSelectedBranch.reset(GetSelectedBranch());
    m_savedExpandedBranches.clear();
    try {
        SaveExpandedBranches();
    } catch (...) {
        // A row that cannot be read ends the walk: the rows collected before
        // it are kept, and the rebuild still finds the picker quiet below.
    }
    // Rows changing in the combo's drop-down during the rebuild pick nothing.
    if (m_branchCombo) m_branchCombo->SaveState();
    ConnectBranchSelection(false);
}

void CMOXCommonBranchRepoFileViewController::SaveExpandedBranches() {
    // Saves owned records and not indexes or items, which the rebuild makes useless. Only rows
    // reachable through open parents are visited, parents first.
    for (QModelIndex row = m_branchProxy->index(0, 0); row.isValid(); row = m_branchTreeView->indexBelow(row)) {
        if (!m_branchTreeView->isExpanded(row)) continue;
        CMOXBranch* branch = m_manager ? m_manager->FindMOXBranchFromIndex(m_branchProxy->mapToSource(row)) : nullptr;
        if (branch) m_savedExpandedBranches.emplace_back(branch);
    }
}

void CMOXCommonBranchRepoFileViewController::RestoreBranchViewState() {
    if (!m_branchProxy || !m_manager) return;
    // The new rows are filtered and sorted before anything is looked up in the proxy.
    m_branchProxy->invalidate();
    if (m_branchCombo) {
        m_branchCombo->RestoreState();
        m_branchCombo->Sort();
    }
    // Reconnected before the selection is restored, so that selecting the branch runs the normal
    // slot and the repository tree follows.
    ConnectBranchSelection(true);
    if (m_savedSelectedBranch) {
        const CMOXBranch* saved = m_savedSelectedBranch.get();
        // Tries the saved branch, then its mainline if the branch is gone, then the default row.
        // If none can be selected the saved branch is forgotten.
        if (!SetSelectedBranch(saved) && !SetSelectedBranchToMainlineOfBranch(saved) && !SetSelectedBranchToDefault())
            m_savedSelectedBranch.reset();
    }
    if (!m_branchTreeView) return;
    // Expanding happens during the walk on purpose: a row opened here brings its children into the
    // path of indexBelow, so saved rows further down are reached in the same pass. The walk stops
    // early once every saved branch has been matched.
    for (QModelIndex row = m_branchProxy->index(0, 0); row.isValid() && !m_savedExpandedBranches.empty();
         row = m_branchTreeView->indexBelow(row)) {
        const CMOXBranch* branch = static_cast<const CMOXBranch*>(row.data(Qt::UserRole + 1).value<void*>());
        if (!branch) continue;
        for (auto saved = m_savedExpandedBranches.begin(); saved != m_savedExpandedBranches.end(); ++saved) {
            const CMOXBranch& s = **saved;
            if (s.GetDBRecordID() != branch->GetDBRecordID() || s.m_type != branch->m_type) continue;
            // The record ID is not enough, as mainlines share one ID. Records without a root path
            // are therefore told apart by name, and the others by their root path.
            const bool samePlace = s.m_rootRepositoryPath.IsEmpty() ? s.m_name == branch->m_name
                                                                    : s.m_rootRepositoryPath == branch->m_rootRepositoryPath;
            if (!samePlace) continue;
            m_branchTreeView->expand(row);
            // Erasing makes the iterator invalid, so the inner loop must end here.
            m_savedExpandedBranches.erase(saved);
            break;
        }
    }
    m_branchTreeView->restoreScrollPosition();
    m_branchTreeView->ResizeHeader();
}

void CMOXCommonBranchRepoFileViewController::SaveRepoViewState() {
    if (!m_repoTreeView) return;
    m_repoTreeView->saveScrollPosition();
    // With nothing selected the earlier saved repository stays, which includes a path
    // SetSelectedRepo has kept for a branch that is still loading.
    if (CMOXFileListObj* selected = GetSelectedRepo()) m_savedSelectedRepo.reset(selected);
    CZQStringList* expanded = nullptr;
    GetExpandedRepoPaths(expanded, false);
    std::unique_ptr<CZQStringList> owned(expanded);
    // Expanded paths are kept per mainline, so going from "Main" to another mainline and back
    // opens the rows of "Main" again. If no row is expanded, the list saved earlier for that
    // mainline remains.
    if (owned && owned->GetCount() != 0) {
        // CZQStringList counts from 1, so this is the first entry. Its mainline stands for the
        // whole list, as one tree shows one mainline at a time.
        const QString mainline = MainlineOfPath(*owned->GetStringAt(1));
        // The map holds plain pointers and frees nothing itself: the previous list has to be
        // deleted before the new one takes its key.
        delete m_expandedRepoPaths.take(mainline);
        m_expandedRepoPaths.insert(mainline, owned.release());
    }
    if (m_repoTreeModel && m_repoTreeModel->IsCheckboxEnabled()) {
        m_savedTemplatedRepos = std::make_unique<CMOXBranchTemplate>();
        m_repoTreeModel->GetTemplatedRepositories(m_savedTemplatedRepos.get());
    } else {
        m_savedTemplatedRepos.reset();
    }
}

void CMOXCommonBranchRepoFileViewController::RestoreRepoViewState() {
    if (!m_repoTreeModel || !m_repoProxy || !m_repoTreeView) return;
    // During an update the slots are disconnected, so that expanding and selecting rows here
    // triggers no fetch and no file view change.
    const bool quiet = m_updating;
    if (quiet) ConnectRepoView(false);
    // The marks the new tree starts with are read and cached before the saved ones are applied. In
    // the other order the cached copy would already contain the restored marks.
    if (m_savedTemplatedRepos) {
        CMOXBranchTemplate current;
        m_repoTreeModel->GetTemplatedRepositories(&current);
        m_repoTreeModel->SetCachedTemplate(current.Clone());
        m_repoTreeModel->SetTemplatedRepositories(m_savedTemplatedRepos.get(), false);
        m_savedTemplatedRepos.reset();
    }
    if (const CMOXFileListObj* topmost = m_repoTreeModel->GetTopmostRepository()) {
        if (const CZQStringList* paths = m_expandedRepoPaths.value(MainlineOfPath(topmost->m_repositoryPath))) {
            for (uint32_t at = 1; at <= paths->GetCount(); ++at) {
                const QModelIndex proxyIndex =
                    m_repoProxy->mapFromSource(m_repoTreeModel->FindModelIndexForProjectPath(*paths->GetStringAt(at)));
                if (proxyIndex.isValid()) m_repoTreeView->expand(proxyIndex);
            }
        }
        bool selected = false;
        if (m_savedSelectedRepo && !m_savedSelectedRepo->m_repositoryPath.IsEmpty()) {
            m_restoringSelection = true;
            selected = SetSelectedRepo(m_savedSelectedRepo->m_repositoryPath, false, kNoArchiveID);
            // No selection change came to use up the flag, so it is cleared by hand; otherwise the
            // default selection that follows would pass for a restored one.
            if (!selected) m_restoringSelection = false;
        }
        if (!selected) SetDefaultRepoSelection();
        m_repoTreeView->restoreScrollPosition();
        m_repoTreeView->ResizeHeader();
    }
    if (quiet) {
        ConnectRepoView(true);
        // The slot that normally sends this was disconnected, so listeners are told once at the
        // end.
        emit signalRepoSelectionChanged();
    }
}

// Lets go of the branch tree before its items are thrown away: selection, cached branch and the
// proxy's source all go. The proxy itself stays, and UpdateRootBranchForBranchTreeModel gives it a
// source again.
void CMOXCommonBranchRepoFileViewController::slotClearBranchSavedModelItems() {
    if (!m_branchProxy) return;
    if (m_branchTreeView) m_branchTreeView->setCurrentIndex(QModelIndex());
    if (m_branchCombo) m_branchCombo->setCurrentIndex(-1);
    m_cachedSelectedBranch.reset();
    m_branchProxy->setSourceModel(nullptr);
}

void CMOXCommonBranchRepoFileViewController::slotClearRepoSavedModelItems() {
    if (!m_repoTreeView || !m_repoTreeModel) return;
    m_repoTreeModel->RootRepositoryChanged(nullptr);
    m_selectedRepoItem = nullptr;
    if (auto* view = qobject_cast<CMOXRepoTreeView*>(m_repoTreeView.data())) view->ClearHoverIndex();
}

// ---------------------------------------------------------------- more branch queries and commands

CMOXBranch* CMOXCommonBranchRepoFileViewController::GetSelectedBranchParent() const {
    const QModelIndex source = GetSelectedBranchSourceIndex();
    return m_manager && source.isValid() ? m_manager->FindMOXBranchFromIndex(source.parent()) : nullptr;
}

bool CMOXCommonBranchRepoFileViewController::IsImmediateParentBranchRestricted() const {
    if (!m_branchTreeView || !m_manager) return true;
    std::unique_ptr<CMOXBranch> selected(GetSelectedBranch());
    std::unique_ptr<CMOXBranch> parent(selected ? m_manager->FindMOXBranchParent(selected.get()) : nullptr);
    // Every doubtful case counts as restricted: no view, no selected branch, or a branch without a
    // parent such as a mainline.
    return !parent || (parent->m_flags & CMOXBranch::kFlagRestricted);
}

bool CMOXCommonBranchRepoFileViewController::IsSelectedBranchTheOnlyVisibleBranchForTheMainline() const {
    const QModelIndex selected = GetSelectedBranchProxyIndex();
    // Counts rows in the proxy, so the answer depends on the filter: a mainline whose branches are
    // all hidden by the options gives true.
    return selected.isValid() && !selected.parent().isValid() && m_branchProxy && m_branchProxy->rowCount(selected) == 0;
}

CMOXBranchTreeModelItem* CMOXCommonBranchRepoFileViewController::FindBranchModelItemForBranch(
    const CMOXBranch* branch) const {
    return m_manager ? m_manager->FindBranchModelItemForBranch(branch) : nullptr;
}

// Gives an invalid index for a branch the filter hides; unlike GetProxyIndexForMOXBranch it does
// not force it into view.
QModelIndex CMOXCommonBranchRepoFileViewController::GetBranchProxyIndexForBranch(const CMOXBranch* branch) const {
    if (!branch || !m_branchProxy || !m_manager || !m_manager->GetBranchTreeModel()) return QModelIndex();
    return m_branchProxy->mapFromSource(m_manager->GetBranchTreeModel()->FindIndexForBranch(
        branch->m_name, CMOXBranchTreeModelItem::GetMainlineOfRecord(*branch)));
}

bool CMOXCommonBranchRepoFileViewController::SetSelectedBranchToMainlineByUUID(const CZQString& uuid) {
    if (!m_branchProxy || !m_manager || !m_manager->GetBranchTreeModel()) return false;
    return SelectBranchProxyIndex(
        m_branchProxy->mapFromSource(m_manager->GetBranchTreeModel()->FindIndexForMainlineByUUID(uuid)), false);
}

bool CMOXCommonBranchRepoFileViewController::SetSelectedBranchToParentOfBranch(const CZQString& name,
                                                                               const CZQString& mainline, bool force,
                                                                               bool expand) {
    if (!m_manager || !m_manager->GetBranchTreeModel()) return false;
    std::unique_ptr<CMOXBranch> branch(m_manager->GetBranchTreeModel()->FindMOXBranchByName(name, mainline));
    std::unique_ptr<CMOXBranch> parent(branch ? m_manager->FindMOXBranchParent(branch.get()) : nullptr);
    // A branch without a parent, or a name that is not found, leaves the selection unchanged.
    if (!parent) return false;
    const QModelIndex own = GetProxyIndexForMOXBranch(name, mainline, force);
    const QModelIndex up = GetProxyIndexForMOXBranch(parent->m_name, mainline, force);
    if (!up.isValid() || !m_branchTreeView) return false;
    if (own.isValid() && expand) m_branchTreeView->expand(own);
    return SelectBranchProxyIndex(up, expand);
}

void CMOXCommonBranchRepoFileViewController::CollapseAllBranches() {
    if (m_branchTreeView) m_branchTreeView->collapseAll();
}

// The source is copied across before SetBranchData deletes the old proxy. Filter options are not
// copied: the new proxy comes with its own. Takes ownership of the proxy once a proxy is already
// in place, and otherwise does nothing with it.
void CMOXCommonBranchRepoFileViewController::ReplaceBranchTreeViewSortFilter(CMOXBranchTreeSortFilterModel* proxy) {
    if (!proxy || !m_branchProxy) return;
    proxy->setSourceModel(m_branchProxy->sourceModel());
    SetBranchData(proxy, QModelIndex());
}

void CMOXCommonBranchRepoFileViewController::SetBranchTreeViewFilterMainline(const CZQString& mainline) {
    if (m_branchProxy) m_branchProxy->m_mainline = mainline;
}

void CMOXCommonBranchRepoFileViewController::SetBranchTreeViewFilterOptions(bool showHidden, bool hideSnapshots,
                                                                            bool thisMainlineOnly, bool hideInactive,
                                                                            bool hideFrozen, bool excludeMainline) {
    if (m_branchProxy)
        m_branchProxy->SetFilterOptions(showHidden, hideSnapshots, thisMainlineOnly, hideInactive, hideFrozen,
                                        excludeMainline);
}

void CMOXCommonBranchRepoFileViewController::SetBranchTreeViewFilterOnlyIfContainsRepoPath(const CZQString& path) {
    if (m_branchProxy) m_branchProxy->m_containsPath = path;
}

void CMOXCommonBranchRepoFileViewController::SetBranchTreeViewFilterShowHiddenBranches(bool show) {
    if (m_branchProxy) m_branchProxy->SetShowHiddenBranches(show);
}

bool CMOXCommonBranchRepoFileViewController::IsBranchTreeViewFilterShowingHiddenBranches() const {
    return m_branchProxy && m_branchProxy->IsShowingHiddenBranches();
}

void CMOXCommonBranchRepoFileViewController::SetBranchTreeViewFilterHideSnapshotBranches(bool hide) {
    if (m_branchProxy) m_branchProxy->SetHideSnapshotBranches(hide);
}

bool CMOXCommonBranchRepoFileViewController::IsBranchTreeViewFilterHidingSnapshotBranches() const {
    return m_branchProxy && m_branchProxy->IsHidingSnapshotBranches();
}

void CMOXCommonBranchRepoFileViewController::SetBranchTreeViewFilterUnselectableBranchName(const CZQString& name) {
    if (m_branchProxy) m_branchProxy->m_unselectableBranchName = name;
}

void CMOXCommonBranchRepoFileViewController::SetHideCloakedRepos(bool hide) {
    if (m_repoProxy) m_repoProxy->SetHideCloakedRepos(hide);
}

void CMOXCommonBranchRepoFileViewController::SetUnselectableRepoPath(const CZQString& path) {
    if (m_repoProxy) m_repoProxy->SetUnselectableRepoPath(path);
}

void CMOXCommonBranchRepoFileViewController::SetHiddenRepoPath(const CZQString& path) {
    if (m_repoProxy) m_repoProxy->SetHiddenRepoPath(path);
}

void CMOXCommonBranchRepoFileViewController::SetBranchTreeViewFilterSortOrder(Qt::SortOrder order) {
    if (m_branchProxy) m_branchProxy->sort(0, order);
}

Qt::SortOrder CMOXCommonBranchRepoFileViewController::GetBranchTreeViewFilterSortOrder() const {
    return m_branchProxy ? m_branchProxy->sortOrder() : Qt::AscendingOrder;
}

// ---------------------------------------------------------------- more repository queries and commands

CZQString CMOXCommonBranchRepoFileViewController::GetSelectedRepoProjectPath() const {
    std::unique_ptr<CMOXFileListObj> repository(GetSelectedRepo());
    return repository ? repository->m_repositoryPath : CZQString();
}

// The record belongs to the repository tree and must not be deleted or kept across a rebuild,
// unlike the clone from GetSelectedRepo.
const CMOXFileListObj* CMOXCommonBranchRepoFileViewController::GetCachedSelectedRepo() const {
    return m_selectedRepoItem ? m_selectedRepoItem->GetRepository() : nullptr;
}

// Asks the view directly. This can differ from m_selectedRepoItem while the selection slot is
// disconnected.
CMOXRepoTreeModelItem* CMOXCommonBranchRepoFileViewController::GetNonCachedSelectedRepoTreeModelItem() const {
    if (!m_repoTreeView) return nullptr;
    const QModelIndexList selected = m_repoTreeView->selectedIndexes();
    return selected.isEmpty() ? nullptr : RepoItemAt(selected.first());
}

CMOXRepoTreeModelItem* CMOXCommonBranchRepoFileViewController::GetParentOfSelectedRepoModelItem() const {
    return m_selectedRepoItem ? m_selectedRepoItem->GetParent() : nullptr;
}

const CMOXFileListObj* CMOXCommonBranchRepoFileViewController::GetParentOfSelectedRepo() const {
    const CMOXRepoTreeModelItem* parent = GetParentOfSelectedRepoModelItem();
    return parent ? parent->GetRepository() : nullptr;
}

// Searches the model and not the proxy, so repositories hidden by the filter are found too. The
// record stays the tree's.
const CMOXFileListObj* CMOXCommonBranchRepoFileViewController::GetRepoFromProjectPath(const CZQString& path) {
    if (!m_repoTreeModel) return nullptr;
    const CMOXRepoTreeModelItem* item = PointerAt<CMOXRepoTreeModelItem>(
        m_repoTreeModel->FindModelIndexForProjectPath(path), Qt::UserRole);
    return item ? item->GetRepository() : nullptr;
}

const CMOXFileListObj* CMOXCommonBranchRepoFileViewController::GetRepoFromRepoID(uint32_t archiveID) {
    if (!m_repoTreeModel) return nullptr;
    const CMOXRepoTreeModelItem* item = PointerAt<CMOXRepoTreeModelItem>(
        m_repoTreeModel->FindModelIndexForRepoArchiveID(archiveID), Qt::UserRole);
    return item ? item->GetRepository() : nullptr;
}

const CMOXFileListObj* CMOXCommonBranchRepoFileViewController::GetTopmostRepository() const {
    return m_repoTreeModel ? m_repoTreeModel->GetTopmostRepository() : nullptr;
}

int CMOXCommonBranchRepoFileViewController::GetTopmostRepositoryChildCount() const {
    return m_repoTreeModel ? m_repoTreeModel->GetTopmostRepositoryChildCount() : 0;
}

// True when the selected repository lies above the item: with "Main/src" selected, the item for
// "Main/src/ui" gives true. IsCurrentRepoChildOfRepoModelItem asks the reverse.
bool CMOXCommonBranchRepoFileViewController::IsRepoParentOfRepoModelItem(const CMOXRepoTreeModelItem* item) const {
    return item && m_selectedRepoItem && item->IsItemMyAncestorRepo(m_selectedRepoItem);
}

bool CMOXCommonBranchRepoFileViewController::IsCurrentRepoChildOfRepoModelItem(const CMOXRepoTreeModelItem* item) const {
    return item && m_selectedRepoItem && m_selectedRepoItem->IsItemMyAncestorRepo(item);
}

// An index is not its own child. Both indexes must come from the same model, because Qt compares
// the model as well, and mixing proxy and source indexes gives false.
bool CMOXCommonBranchRepoFileViewController::IsIndexChildOfIndex(const QModelIndex& child, const QModelIndex& ancestor) {
    if (!child.isValid() || !ancestor.isValid()) return false;
    for (QModelIndex up = child.parent(); up.isValid(); up = up.parent())
        if (up == ancestor) return true;
    return false;
}

void CMOXCommonBranchRepoFileViewController::InvalidateCurrentRepoTree() {
    if (m_repoTreeModel) m_repoTreeModel->InvalidateRepoTree();
}

void CMOXCommonBranchRepoFileViewController::RefreshSelectedRepository(bool recursive) {
    if (!m_selectedRepoItem) return;
    // The update time is put back to a default date before the selection is replayed, so the
    // replay already sees the reset time.
    m_selectedRepoItem->SetLastUpdate(CVRDateTime(), recursive);
    SoftRefreshSelectedRepository();
}

void CMOXCommonBranchRepoFileViewController::RefreshCloakingForSelectedRepo() {
    if (!m_selectedRepoItem) return;
    m_selectedRepoItem->SetCloakingRecursively();
    if (m_repoTreeView) m_repoTreeView->viewport()->update();
}

void CMOXCommonBranchRepoFileViewController::SetCheckboxesEnabled(bool enabled) {
    if (m_repoTreeModel) m_repoTreeModel->SetCheckboxesEnabled(enabled);
}

bool CMOXCommonBranchRepoFileViewController::IsCheckboxEnabled() const {
    return m_repoTreeModel && m_repoTreeModel->IsCheckboxEnabled();
}

bool CMOXCommonBranchRepoFileViewController::IsCheckboxVisible(const CMOXRepoTreeModelItem* item) const {
    return m_repoTreeModel && m_repoTreeModel->IsCheckboxVisible(item);
}

void CMOXCommonBranchRepoFileViewController::ClearAllChecksAndMarks() {
    if (m_repoTreeModel) m_repoTreeModel->ClearAllChecksAndMarks();
}

void CMOXCommonBranchRepoFileViewController::ToggleSelectedRepositoryMarked() {
    if (!m_selectedRepoItem || !m_repoTreeModel) return;
    // An unmarked repository becomes marked. A marked one stays marked if it has a checkbox and is
    // unmarked if it has none.
    m_selectedRepoItem->setMarked(m_selectedRepoItem->IsMarked() ? m_selectedRepoItem->hasCheckbox() : true);
    m_repoTreeModel->childrenChanged(m_repoTreeModel->IndexForItem(m_selectedRepoItem));
    SoftRefreshSelectedRepository();
}

void CMOXCommonBranchRepoFileViewController::GetTemplatedRepositories(CMOXBranchTemplate* branchTemplate) const {
    if (m_repoTreeModel) m_repoTreeModel->GetTemplatedRepositories(branchTemplate);
}

void CMOXCommonBranchRepoFileViewController::SetTemplatedRepositories(const CMOXBranchTemplate* branchTemplate,
                                                                      bool keepCopy, bool select) {
    if (!m_repoTreeModel || !m_repoTreeView) return;
    m_repoTreeModel->SetTemplatedRepositories(branchTemplate, keepCopy);
    if (!select || !branchTemplate) return;
    // Entries count from 1 and are taken from last to first: with three, the order is 3, 2, 1.
    // Selecting each with expand opens the tree down to the included repositories. With no entries
    // the unsigned counter starts at 0 and the loop does not run.
    for (uint32_t at = branchTemplate->m_included.GetCount(); at >= 1; --at) {
        uint32_t id = kNoArchiveID;
        CZQString path;
        if (branchTemplate->m_included.GetEntryAt(at, &id, path) && !path.IsEmpty()) SetSelectedRepo(path, true, id);
    }
    // The selections above served only to open the rows; the first row is what stays selected.
    if (m_repoProxy) m_repoTreeView->SelectItemAndEnsureVisible(m_repoProxy->index(0, 0));
}

void CMOXCommonBranchRepoFileViewController::SetSelectedTemplatedRepositoryUnchecked() {
    if (!m_selectedRepoItem || !m_repoTreeModel) return;
    m_selectedRepoItem->SetChecked(false);
    // The repository must leave the included list as well as lose its check, as the template keeps
    // its own record of it.
    if (m_selectedRepoItem->GetRepository())
        m_repoTreeModel->RemoveIncludedTemplateRepository(*m_selectedRepoItem->GetRepository());
    m_repoTreeModel->childrenChanged(m_repoTreeModel->IndexForItem(m_selectedRepoItem));
    SoftRefreshSelectedRepository();
}

// Takes ownership. The next RestoreRepoViewState applies the template and drops it, but a
// SaveRepoViewState before that replaces or clears it.
void CMOXCommonBranchRepoFileViewController::SetCachedTemplatedRepositories(CMOXBranchTemplate* branchTemplate) {
    m_savedTemplatedRepos.reset(branchTemplate);
}

// Selects as much of branch, repository and file as can be found. Returns 0 if the branch cannot
// be selected, 1 for the branch alone, 2 for a repository, 3 for a file, and 4 if something was
// not found while the branch is still loading, so a later try may succeed.
int CMOXCommonBranchRepoFileViewController::SetSelectionTo(const CZQString& mainline, const CZQString& branch,
                                                           const CZQString& path) {
    if (!m_branchTreeView) return 0;
    std::unique_ptr<CMOXBranch> selected(GetSelectedBranch());
    // A branch that is already selected is left alone, which spares a rebuild of the repository
    // tree.
    const bool already = selected && selected->m_name == branch &&
                         CMOXBranchTreeModelItem::GetMainlineOfRecord(*selected) == mainline;
    if (!already && !SetSelectedBranch(branch, mainline, true, false)) return 0;
    if (!m_repoTreeView || path.IsEmpty()) return 1;
    // Fetches the branch anew at each call, since selecting may have replaced the record and its
    // loading flag.
    const auto loading = [this] {
        std::unique_ptr<CMOXBranch> now(GetSelectedBranch());
        return now && (now->m_flags & CMOXBranch::kFlagLoading);
    };
    QString text = ToQString(path);
    const bool endsWithSlash = text.endsWith(QLatin1Char('/'));
    if (endsWithSlash) text.chop(1);
    // The whole path is tried as a repository first. "Main/src/a.txt" fails that, so "Main/src" is
    // selected and "a.txt" is looked for in the file list. A trailing slash, as in "Main/src/",
    // rules out a file, and the split is not tried.
    if (SetSelectedRepo(CZQStringFromQString(text), false, kNoArchiveID)) return 2;
    if (endsWithSlash) return loading() ? 4 : 1;
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0 || !SetSelectedRepo(CZQStringFromQString(text.left(slash)), false, kNoArchiveID))
        return loading() ? 4 : 1;
    const QString file = text.mid(slash + 1);
    if (!m_fileListView || file.isEmpty()) return 2;
    if (SetSelectedFile(CZQStringFromQString(file))) return 3;
    // The repository was found but the file was not. The repository stays selected even though the
    // result is 0 or 4.
    return loading() ? 4 : 0;
}
