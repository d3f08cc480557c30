/*
 * Applies the shared column widths and turns header clicks into a two-key sort. A click reaches
 * slotSortIndicatorChanged, which has the new keys put in the CVRQCustSortHeaderView and then
 * sorts without naming columns; the two getters read the same header fields back as column keys.
 * The header is thus the one place here where the sort state lives, and without it clicks are
 * ignored and the getters return 0.
 */
#include "gui/operations/CMOXLabelTreeView.h"

#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/MOXHostedLibrary.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/VRQTreeViewUtils.h"

namespace {

constexpr int kColumnWidths[] = {100, 200, 200, 50};
constexpr int kColumns = sizeof kColumnWidths / sizeof kColumnWidths[0];

}  // namespace

CMOXLabelTreeView::CMOXLabelTreeView(QWidget* parent) : CMOXTreeView(parent, true) { SetColumnWidths(); }

// The header has sections only once a model is set: the widths are given
// again with each model (a saved layout is restored later, at the show).
void CMOXLabelTreeView::setModel(QAbstractItemModel* model) {
    CMOXTreeView::setModel(model);
    SetColumnWidths();
}

void CMOXLabelTreeView::SetColumnWidths() {
    for (int column = 0; column < kColumns; ++column) setColumnWidth(column, kColumnWidths[column]);
}

int CMOXLabelTreeView::MapSortColumnToEnum(int column) { return column >= 0 && column < kColumns ? column + 1 : 0; }

int CMOXLabelTreeView::GetPrimarySortColumn(bool* ascending) const {
    const CVRQCustSortHeaderView* head = GetSortHeader();
    if (!head) return 0;
    // Written only when a header exists, so a caller that gets 0 may find its flag unchanged.
    if (ascending) *ascending = head->m_primarySortOrder == Qt::AscendingOrder;
    return MapSortColumnToEnum(head->m_primarySortCol);
}

int CMOXLabelTreeView::GetSecondarySortColumn(bool* ascending) const {
    const CVRQCustSortHeaderView* head = GetSortHeader();
    if (!head) return 0;
    if (ascending) *ascending = head->m_secondarySortOrder == Qt::AscendingOrder;
    return MapSortColumnToEnum(head->m_secondarySortCol);
}

void CMOXLabelTreeView::slotSortIndicatorChanged(int logicalIndex, Qt::SortOrder) {
    CVRQCustSortHeaderView* head = GetSortHeader();
    if (!head) return;
    // Hosted in another program, a Shift-click is a plain click.
    const bool secondary = m_allowSecondarySort && !MOXIsHostedLibrary() && moxApp && moxApp->IsShiftKeyHeld();
    VRQTreeViewUtils::ApplyHeaderClick(head, logicalIndex, secondary);
    VRQTreeViewUtils::SyncStandardSortIndicator(head);
    CVRChangeCursor wait;
    if (model() && model()->rowCount() > kWaitCursorRows) wait.SetOverrideCursor(Qt::WaitCursor);
    // Both columns are passed as -1 because the keys were put in the header above, so
    // ApplyHeaderClick has to run before this.
    Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}
