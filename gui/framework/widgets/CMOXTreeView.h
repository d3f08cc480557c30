// CMOXTreeView: the base tree view of the client's model-based lists.
//
// Its header is a two-level sort header: a click makes a section the primary
// key (again: toggles its order), a Shift-click (when secondary sorting is
// allowed) the secondary key. Sorting works over the widget library's
// tree-view proxy (which reads both keys itself), over another
// CMOXSortFilterProxyModel that reads its keys from a view (it sorts by the
// primary key), or over any other model (sorted by the secondary key, then
// stably by the primary one).
// It draws one focus frame across the current row and the selection in the
// inactive colours while it lacks focus; Return and Enter are left to the
// dialog (its default button) unless m_passReturnToParent is cleared; the
// scroll position is saved and restored relative to the first selected row.
#pragma once

#include <QBasicTimer>
#include <QItemDelegate>
#include <QList>
#include <QTreeView>

#include "gui/framework/dialogs/CVRChangeCursor.h"

class CVRQCustSortHeaderView;
class CVRQHyperlinkTreeViewCell;

// Qt's item delegate with an optional minimum row height and no focus frame
// per cell (the view draws one per row).
class CMOXTreeViewItemDelegate : public QItemDelegate {
    Q_OBJECT

public:
    explicit CMOXTreeViewItemDelegate(QObject* parent) : QItemDelegate(parent) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // 0: none.
    int m_minimumRowHeight = 0;

protected:
    void drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const override {}
};

class CMOXTreeView : public QTreeView {
    Q_OBJECT

public:
    CMOXTreeView(QWidget* parent, bool allowSecondarySort);
    ~CMOXTreeView() override;

    // Sets the keys in range (orders only 0 or 1; the secondary key only with
    // a valid primary column) and sorts; (-1, asc, -1, asc) re-sorts.
    void Sort(int primaryCol, Qt::SortOrder primaryOrder, int secondaryCol, Qt::SortOrder secondaryOrder);
    void setSortingEnabled(bool enable);
    // The header must be a CVRQCustSortHeaderView.
    void setHeader(QHeaderView* header);
    CVRQCustSortHeaderView* GetSortHeader() const { return m_sortHeader; }
    // Off: a header click only moves the header's sort keys and indicator;
    // the owner sorts (a view whose list another view shares).
    void SetSortsOnHeaderClick(bool on) { m_sortsOnHeaderClick = on; }

    void ResizeHeader();
    int GetClosestInsertionIndex() const;
    // A column menu's show or hide of a column: toggling the primary sort
    // column, shown or hidden (while more than one is shown), first sorts by
    // the column at the first other visual position, in the same order (the
    // secondary key kept only when asked); a column shown again gets the width and moves to the
    // visual position nearest to where the menu was opened. The last section
    // stretches.
    void ShowColumnFromMenu(int column, bool show, int width, bool keepSecondarySort);

    // Column-0 indexes of the shown rows that are selected, in display order.
    QModelIndexList selectedIndexes() const override;
    virtual QModelIndex GetFirstSelectedModelIndex() const;
    virtual void SelectItemAndEnsureVisible(const QModelIndex& index);
    void SelectFirstRow();

    void saveScrollPosition();
    void restoreScrollPosition();
    // The row's number among the shown rows (0: the first top-level row);
    // -1 for an invalid index.
    int getViewIndex(const QModelIndex& index) const;

    // Places the cell on the index; it follows the row's selection.
    void SetHyperlinkTreeViewCellAtIndex(const QModelIndex& index, CVRQHyperlinkTreeViewCell* cell);
    QRect GetAreaForRowByIndex(const QModelIndex& index) const;
    int GetIndentationForIndex(const QModelIndex& index) const;
    virtual void DrawFocusRect(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                               bool asSelected) const;

    void setModel(QAbstractItemModel* model) override;
    void setSelectionModel(QItemSelectionModel* selectionModel) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void setRootIndex(const QModelIndex& index) override;

    bool m_drawFocusRow = true;
    bool m_passReturnToParent = true;
    bool m_swallowExpandAllKey = false;
    bool m_allowSecondarySort;
    bool m_sortsOnHeaderClick = true;
    // Logical column the Space key acts on; -1: none.
    int m_spaceColumn = -1;

signals:
    void signalGainedFocus();
    void signalLostFocus();
    void signalAboutToCollapse(const QModelIndex& index);
    void signalAboutToExpand(const QModelIndex& index);
    void signalAboutToExpandRecursively(const QModelIndex& index);
    void signalFinishedExpandRecursively(const QModelIndex& index);

public slots:
    virtual void expand(const QModelIndex& index);

protected slots:
    virtual void slotSortIndicatorChanged(int inLogicalIdx, Qt::SortOrder order);
    virtual void slotContextMenuRequested(const QPoint& pos);
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    virtual void slotSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    // Does nothing here: subclasses open the link.
    virtual void slotHyperlinkClicked(const QString& link);
    virtual void slotHeaderSectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void slotStartLayoutTimer();

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

private:
    void WireHeader(QHeaderView* header);
    void DetachInternalSort();
    // Emits the collapse or expand signal for a press on an index with children.
    void SignalExpandOrCollapse(const QModelIndex& index);
    bool AcceptsBranchPresses() const;

    int m_savedVerticalValue = 0;
    int m_savedHorizontalValue = 0;
    int m_savedViewRow = 0;
    bool m_headerResizeGuard = false;
    bool m_hasHyperlinkCells = false;
    QList<int> m_hyperlinkColumns;
    int m_lastContextMenuX = -1;
    CVRQCustSortHeaderView* m_sortHeader = nullptr;
    QBasicTimer m_layoutTimer;
    CVRChangeCursor m_busyCursor;
};
