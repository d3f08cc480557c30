/*
 * Shows one side of a branch comparison and turns its rows into selections and item lists. The
 * tree holds no rows itself: setModel keeps the side's controller, and the selection and
 * collecting methods read through it and return at once while it is missing. ItemAt turns a proxy
 * index into the comparison item behind it, which is how repositories are told from files. Saved
 * column settings need an attached controller too, since the header has no sections before that.
 */
#include "gui/branchdiff/CMOXBranchDiffTreeView.h"

#include <QHeaderView>
#include <QQueue>

#include "foundation/containers/LArray.h"
#include "gui/branchdiff/CMOXBranchDiffTreeModel.h"
#include "gui/branchdiff/CMOXBranchDiffTreeSortFilterModel.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"

namespace {

// Default widths by logical column. Raising kColumnCount without adding a width here still
// compiles and gives the new column a width of 0.
constexpr int kWidths[CMOXBranchDiffTreeModel::kColumnCount] = {175, 100, 50, 105, 105, 40, 40};

bool IsRepositoryItem(const CMOXBranchDiffTreeModelItem* item) {
    return item && item->GetRow() && item->GetRow()->IsRepositoryRow();
}

}  // namespace

CMOXBranchDiffTreeView::CMOXBranchDiffTreeView(QWidget* parent) : CMOXTreeView(parent, false) {
    // Both trees show one list: the results window sorts it for either.
    SetSortsOnHeaderClick(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setSectionsMovable(true);
}

void CMOXBranchDiffTreeView::setModel(QAbstractItemModel* model) {
    // Only a side's controller is shown; another model is ignored, and
    // none forgets the kept controller. The shown model stays as it is.
    if (!model) {
        m_controller = nullptr;
        return;
    }
    auto* controller = qobject_cast<CMOXBranchDiffControllerModel*>(model);
    if (!controller) return;
    m_controller = controller;
    CMOXTreeView::setModel(controller);
    // Runs after the base call, because the header gets its sections from the model. Each attach
    // puts the default widths back, so saved widths must be read in afterwards.
    for (int column = 0; column < CMOXBranchDiffTreeModel::kColumnCount; ++column) {
        header()->setSectionResizeMode(column, QHeaderView::Interactive);
        header()->resizeSection(column, kWidths[column]);
    }
}

void CMOXBranchDiffTreeView::SetSortBranch(int branch) {
    m_sortBranch = branch == 2 ? 2 : 1;
    bool shown = true;
    // With branch 2 the side-2 tree shows the arrow and the side-1 tree hides it. Without a
    // controller the side is unknown and the arrow stays on.
    if (m_controller) shown = m_sortBranch == 1 ? !m_controller->IsSide2() : m_controller->IsSide2();
    header()->setSortIndicatorShown(shown);
}

void CMOXBranchDiffTreeView::focusInEvent(QFocusEvent* event) {
    // Emitted before the base handling and on each focus gain, even if this tree was also the last
    // one focused.
    emit signalBranchFocusChanged();
    CMOXTreeView::focusInEvent(event);
}

CMOXBranchDiffTreeModelItem* CMOXBranchDiffTreeView::ItemAt(const QModelIndex& proxyIndex) const {
    if (!m_controller || !proxyIndex.isValid()) return nullptr;
    // The item's address travels as an integer inside a QVariant; an invalid value gives null.
    const QVariant value = m_controller->data(proxyIndex, CMOXBranchDiffTreeModel::kItemRole);
    return value.isValid() ? reinterpret_cast<CMOXBranchDiffTreeModelItem*>(value.value<quintptr>()) : nullptr;
}

void CMOXBranchDiffTreeView::SetAllFilesSelected() {
    if (!m_controller || !selectionModel()) return;
    QItemSelection selection;
    // Top rows serve as parents only, so they are not selected themselves. The Rows flag below
    // widens the column-0 ranges to whole rows.
    for (int top = 0; top < m_controller->rowCount(); ++top)
        BuildQItemSelectionForFilesOnly(m_controller->index(top, 0), selection);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CMOXBranchDiffTreeView::BuildQItemSelectionForFilesOnly(const QModelIndex& parent,
                                                             QItemSelection& selection) const {
    if (!m_controller || !parent.isValid()) return;
    const int count = m_controller->rowCount(parent);
    int runStart = -1;
    // Ends the open run at the given row and adds it as one range. For the children file, file,
    // repository, file the ranges are 0 to 1 and 3 to 3.
    const auto close = [&](int last) {
        if (runStart >= 0 && last >= runStart)
            selection.select(m_controller->index(runStart, 0, parent), m_controller->index(last, 0, parent));
        runStart = -1;
    };
    for (int i = 0; i < count; ++i) {
        const QModelIndex child = m_controller->index(i, 0, parent);
        CMOXBranchDiffTreeModelItem* item = ItemAt(child);
        if (isIndexHidden(child) || IsRepositoryItem(item)) {
            close(i - 1);
        } else if (item && runStart < 0) {
            runStart = i;
        }
    }
    // A run that reaches the last child has no later row to end it.
    close(count - 1);
    for (int i = 0; i < count; ++i) {
        const QModelIndex child = m_controller->index(i, 0, parent);
        // A hidden child keeps everything below it out as well.
        if (child.isValid() && !isIndexHidden(child)) BuildQItemSelectionForFilesOnly(child, selection);
    }
}

void CMOXBranchDiffTreeView::BuildQItemSelectionForAllItems(const QModelIndex& parent,
                                                            QItemSelection& selection) const {
    if (!m_controller || !parent.isValid() || isIndexHidden(parent)) return;
    const int count = m_controller->rowCount(parent);
    if (count == 0) return;
    // The range names column 0 only, so whoever applies the selection needs the Rows flag to get
    // whole rows.
    selection.select(m_controller->index(0, 0, parent), m_controller->index(count - 1, 0, parent));
    for (int i = 0; i < count; ++i) BuildQItemSelectionForAllItems(m_controller->index(i, 0, parent), selection);
}

uint32_t CMOXBranchDiffTreeView::GetSelectedModelItems(LArray& items, bool expandRepositories) const {
    // Empties the caller's array first; its positions count from 1.
    if (items.GetCount() > 0) items.RemoveItemsAt(items.GetCount(), 1);
    if (!m_controller || !selectionModel()) return 0;
    const auto append = [&items](CMOXBranchDiffTreeModelItem* item) {
        void* p = item;
        items.InsertItemsAt(1, LArray::index_Last, &p, sizeof p);
    };
    const auto contains = [&items](CMOXBranchDiffTreeModelItem* item) {
        for (uint32_t i = 1; i <= items.GetCount(); ++i) {
            void* p = nullptr;
            if (items.FetchItemAt(i, &p) && p == item) return true;
        }
        return false;
    };
    for (QModelIndex at = m_controller->index(0, 0); at.isValid(); at = indexBelow(at)) {
        if (!selectionModel()->isSelected(at)) continue;
        CMOXBranchDiffTreeModelItem* item = ItemAt(at);
        if (!item) continue;
        if (!expandRepositories || !IsRepositoryItem(item)) {
            append(item);
            continue;
        }
        // The walk runs from top to bottom, so a selected repository inside another selected one
        // was already brought in by the outer one. Without this check its whole subtree would be
        // added twice.
        if (contains(item)) continue;
        QQueue<QModelIndex> queue;
        queue.enqueue(at);
        while (!queue.isEmpty()) {
            const QModelIndex next = queue.dequeue();
            CMOXBranchDiffTreeModelItem* repository = ItemAt(next);
            if (!IsRepositoryItem(repository)) continue;
            append(repository);
            // Files are added along with their parent, nested repositories only when their turn in
            // the queue comes. For R holding S and file a, with file b in S, the order is R, a, S,
            // b.
            for (int i = 0; i < m_controller->rowCount(next); ++i) {
                const QModelIndex child = m_controller->index(i, 0, next);
                queue.enqueue(child);
                CMOXBranchDiffTreeModelItem* childItem = ItemAt(child);
                if (childItem && !IsRepositoryItem(childItem)) append(childItem);
            }
        }
    }
    return items.GetCount();
}

void CMOXBranchDiffTreeView::UpdateColumnSettingsFromSaveFormat(const QString& text) {
    int position = 0;
    for (int i = 0; i < CMOXBranchDiffTreeModel::kColumnCount; ++i) {
        const int end = text.indexOf(QLatin1Char(';'), position);
        // A segment counts only if a semicolon ends it, so text after the last one is ignored.
        if (end < 0) continue;
        const QString segment = text.mid(position, end - position);
        position = end + 1;
        const int dash = segment.indexOf(QLatin1Char('-'));
        if (dash < 0) continue;
        const QString number = segment.left(dash);
        // A dashed segment that doesn't start with 0 to 9 ends the reading. isDigit also accepts
        // digits of other scripts, hence the second test.
        if (number.isEmpty() || !number.at(0).isDigit() || number.at(0) > QLatin1Char('9')) return;
        bool columnOk = false, widthOk = false;
        const int column = number.toInt(&columnOk);
        const int width = segment.mid(dash + 1).toInt(&widthOk);
        if (!columnOk || !widthOk || column < 0 || column >= CMOXBranchDiffTreeModel::kColumnCount || width < 0)
            continue;
        // The segment's place is the column's new visual position: "2-50;0-175;" puts column 2
        // first at 50 pixels and column 0 second at 175. Going from left to right leaves the
        // places already filled alone, as long as no column is named twice. A skipped segment
        // still uses up its position.
        header()->moveSection(header()->visualIndex(column), i);
        header()->resizeSection(column, width);
    }
}
