/*
 * Shows a branch's repository tree and lets the user select, drag and drop repositories in it. The
 * view holds no selection logic of its own: lookups and selection by path or id go to its
 * controller, and give null or false without one. During a drag, the move, leave and drop handlers
 * share a hover index and a single-shot timer, which expand a row the pointer rests on. The
 * controller at the end finds the branch item for a branch and path and switches the view to its
 * tree.
 */
#include "gui/models/CMOXRepoTreeView.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTimer>

#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "records/CMOXFileListObj.h"

namespace {

// The unknown archive id, passed when a repository is looked up by its path alone.
constexpr uint32_t kNoArchiveID = 0xFFFFFFFFu;

}  // namespace

// Whole rows are selected one at a time, so a drag started here carries a single repository. With
// the custom context menu policy the view only emits a signal, and a connected slot has to show
// the menu.
CMOXRepoTreeView::CMOXRepoTreeView(QWidget* parent, CMOXCommonBranchRepoFileViewController* controller,
                                   bool ascending)
    : CMOXTreeView(parent, false), m_controller(controller) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemsExpandable(true);
    setRootIsDecorated(true);
    SetDragAndDropEnabled(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    Sort(0, ascending ? Qt::AscendingOrder : Qt::DescendingOrder, -1, Qt::AscendingOrder);
    header()->setSectionsMovable(false);
}

void CMOXRepoTreeView::SetDragAndDropEnabled(bool enabled) {
    setDragEnabled(enabled);
    setAcceptDrops(enabled);
    setDropIndicatorShown(enabled);
}

CMOXFileListObj* CMOXRepoTreeView::GetSelectedRepo() const {
    return m_controller ? m_controller->GetSelectedRepo() : nullptr;
}

const CMOXFileListObj* CMOXRepoTreeView::GetRepoFromProjectPath(const CZQString& path) const {
    return m_controller ? m_controller->GetRepoFromProjectPath(path) : nullptr;
}

const CMOXFileListObj* CMOXRepoTreeView::GetRepoFromRepoID(uint32_t archiveID) const {
    return m_controller ? m_controller->GetRepoFromRepoID(archiveID) : nullptr;
}

bool CMOXRepoTreeView::SetDefaultRepoSelection() { return m_controller && m_controller->SetDefaultRepoSelection(); }

bool CMOXRepoTreeView::SetSelectedRepo(const CZQString& path) { return SetSelectedRepo(path, true, kNoArchiveID); }

bool CMOXRepoTreeView::SetSelectedRepo(const CZQString& path, bool expand, uint32_t archiveID) {
    if (!m_controller) return false;
    // The search may have to fetch sub-trees that are not loaded yet, so the wait cursor object
    // lives until the controller returns.
    CVRChangeCursor wait(Qt::WaitCursor);
    return m_controller->SetSelectedRepo(path, expand, archiveID);
}

// The node is selected through its path, not through an index, so one without a record cannot be
// selected and gives false.
bool CMOXRepoTreeView::SetSelectedRepo(const CMOXRepoTreeModelItem* item) {
    if (!item || !item->GetRepository()) return false;
    return SetSelectedRepo(item->GetRepository()->m_repositoryPath, true, kNoArchiveID);
}

void CMOXRepoTreeView::SelectItemAndEnsureVisible(const QModelIndex& index) {
    CMOXTreeView::SelectItemAndEnsureVisible(index);
    // An index without a parent is a top row; it is opened so that its sub-repositories show.
    // Scrolling comes last because expanding can move rows.
    if (index.isValid() && !index.parent().isValid()) expand(index);
    scrollTo(index, QAbstractItemView::EnsureVisible);
}

void CMOXRepoTreeView::UpdateViewport() {
    viewport()->update();
    updateGeometries();
}

bool CMOXRepoTreeView::IsDragOpenTimerActive() const { return m_hoverTimer && m_hoverTimer->isActive(); }

// Distances are measured from all four edges, and a position exactly kAutoScrollMargin away from
// the top or left is outside. In a viewport 200 high, y = 190 leaves 10 to the bottom, so it is
// inside when the margin is more than 10.
bool CMOXRepoTreeView::IsInAutoScrollMargin(const QPoint& pos) const {
    const QRect area = viewport()->rect();
    return pos.y() < kAutoScrollMargin || pos.x() < kAutoScrollMargin ||
           area.height() - pos.y() < kAutoScrollMargin || area.width() - pos.x() < kAutoScrollMargin;
}

void CMOXRepoTreeView::slotDragAndDropOpenRepo() {
    if (m_hoverIndex.isValid()) expand(m_hoverIndex);
}

// The timer is created at the first drag move and belongs to the view. It restarts only when the
// pointer enters another row, so moving about within one row does not delay its opening. Away from
// all rows the index is cleared and the timer stopped.
void CMOXRepoTreeView::dragMoveEvent(QDragMoveEvent* event) {
    if (!m_hoverTimer) {
        m_hoverTimer = new QTimer(this);
        m_hoverTimer->setSingleShot(true);
        connect(m_hoverTimer, &QTimer::timeout, this, &CMOXRepoTreeView::slotDragAndDropOpenRepo);
    }
    const QPoint pos = event->pos();
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) {
        m_hoverIndex = QModelIndex();
        m_hoverTimer->stop();
    } else if (index != QModelIndex(m_hoverIndex)) {
        m_hoverTimer->stop();
        m_hoverIndex = index;
        m_hoverTimer->start(kDragOpenMilliseconds);
    }
    CMOXTreeView::dragMoveEvent(event);
    if (IsInAutoScrollMargin(pos)) startAutoScroll();
}

// Without stopping the timer, a row could still open after the drag has left the view.
void CMOXRepoTreeView::dragLeaveEvent(QDragLeaveEvent* event) {
    m_hoverIndex = QModelIndex();
    if (m_hoverTimer) m_hoverTimer->stop();
    CMOXTreeView::dragLeaveEvent(event);
}

void CMOXRepoTreeView::dropEvent(QDropEvent* event) {
    // Stopped before the drop is handled, so that a late timeout cannot expand a row while the
    // drop is being processed.
    if (m_hoverTimer) m_hoverTimer->stop();
    if (!event) return;
    const QModelIndex index = indexAt(event->pos());
    // The hover index names the row dropped on before the base class handles the drop. A drop
    // outside the rows leaves the earlier value in place.
    if (index.isValid()) m_hoverIndex = index;
    CMOXTreeView::dropEvent(event);
}

// Replaces Qt's own handling: the model builds the payload from the selection, and no drag starts
// when it returns null. Qt's version removes the selected rows after a move; here the result of
// exec is ignored, so the rows stay.
void CMOXRepoTreeView::startDrag(Qt::DropActions supportedActions) {
    const QModelIndexList indexes = selectedIndexes();
    if (indexes.isEmpty() || !model()) return;
    QMimeData* data = model()->mimeData(indexes);
    if (!data) return;
    auto* drag = new QDrag(this);
    // The drag object takes ownership of the data, so it must not be deleted here.
    drag->setMimeData(data);
    if (g_ppixmapShare) drag->setPixmap(*g_ppixmapShare);
    drag->exec(supportedActions);
}

// ---------------------------------------------------------------- controller

CMOXRepoTreeViewController::CMOXRepoTreeViewController(CMOXBranchRepoFileModelManager* manager,
                                                       CMOXRepoTreeView* view, QObject* parent)
    : CMOXCommonBranchRepoFileViewController(manager, nullptr, view, parent) {}

CMOXRepoTreeViewController::~CMOXRepoTreeViewController() = default;

// An empty path gives the branch itself. A path that starts with a slash, or has none at all, is
// returned unchanged: \"/a/b\" and \"a\" come back as they are. Only a path such as \"a/b\" is
// passed to GetRootFromRepoPath.
CZQString CMOXRepoTreeViewController::MainlineForRepoPath(const CZQString& branch, const CZQString& path) {
    if (path.IsEmpty()) return branch;
    const char* text = path.GetSafeStringPtr();
    if (text[0] == '/' || path.ReverseFind('/') < 0) return path;
    CZQString root;
    GetRootFromRepoPath(path, root);
    return root;
}

// The path serves only to find the mainline that, with the branch, identifies the branch item;
// this method does not select a repository by it. If there is no branch tree model, an invalid
// index is processed and the outcome depends on what the manager returns for it.
bool CMOXRepoTreeViewController::SetRepoTreeOnView(const CZQString& branch, const CZQString& path) {
    CMOXBranchRepoFileModelManager* manager = GetModelManager();
    if (!manager || !GetRepoTreeModel() || !GetRepoTreeView() || branch.IsEmpty()) return false;
    const CMOXBranchTreeModel* branches = manager->GetBranchTreeModel();
    const QModelIndex index =
        branches ? branches->FindIndexForBranch(branch, MainlineForRepoPath(branch, path)) : QModelIndex();
    return ChangeRepoForBranchModelItem(manager->ProcessBranchSelectionChangeForModelIndex(index, true));
}

bool CMOXRepoTreeViewController::HasRepoSelected() const {
    // A view that has no model set has no selection model either, so this case counts as nothing
    // selected.
    const QItemSelectionModel* selection = GetRepoTreeView() ? GetRepoTreeView()->selectionModel() : nullptr;
    return selection && selection->hasSelection();
}
