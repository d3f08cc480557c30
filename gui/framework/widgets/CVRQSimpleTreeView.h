// CVRQSimpleTreeView: a ready-to-fill list and tree control that owns its
// model stack (controller, simple model, simple proxy). It adds the
// two-level sort header (with secondary sorting on, a Shift-click sets the
// secondary key), selection, expansion and current-row helpers that speak in
// rows, moving the selected row in an unsorted flat list, and whole-row
// selection drawing: an inactive-looking selection while the view has no
// focus and one focus frame across the row.
#pragma once

#include <QItemDelegate>
#include <QList>
#include <QPointer>
#include <QTreeView>

#include "gui/framework/widgets/CVRQSimpleModel.h"
#include "gui/framework/widgets/models/CVRQAbstractSortFilterProxyModel.h"

class CVRQCustSortHeaderView;

// Draws cells like Qt's item delegate, without a focus frame per cell.
class CVRQSimpleTreeViewItemDelegate : public QItemDelegate {
    Q_OBJECT

public:
    explicit CVRQSimpleTreeViewItemDelegate(QObject* parent) : QItemDelegate(parent) {}

protected:
    void drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const override {}
};

class CVRQSimpleTreeView : public QTreeView {
    Q_OBJECT

public:
    explicit CVRQSimpleTreeView(QWidget* parent = nullptr);
    ~CVRQSimpleTreeView() override;

    void setHeader(QHeaderView* header);
    void setSortingEnabled(bool enable);
    // Column and order of each key when in range (orders: 0 or 1 only), then
    // re-sorts with the header's primary key.
    void Sort(int primaryCol, Qt::SortOrder primaryOrder, int secondaryCol, Qt::SortOrder secondaryOrder);
    void Invalidate();

    CVRQCustSortHeaderView* GetSortHeader() const { return m_sortHeader; }
    CVRQSimpleController& GetController() { return m_controller; }
    CVRQSimpleModel& GetModel() { return m_controller.GetModel(); }

    QModelIndex GetProxyIndexFromItem(const CVRQSimpleModelItem* item) const;
    CVRQSimpleModelItem* GetItemAtModelIndex(const QModelIndex& index) const;
    CVRQSimpleModelItem* currentItem() const;
    void setCurrentItem(CVRQSimpleModelItem* item);
    bool IsItemSelected(const CVRQSimpleModelItem* item) const;
    void SetItemSelected(const CVRQSimpleModelItem* item, bool select);
    bool IsItemExpanded(const CVRQSimpleModelItem* item) const;
    void SetItemExpanded(const CVRQSimpleModelItem* item, bool expand);

    bool SelectFirstSelectableRow();
    bool SelectNextItemAbove(QModelIndex index);
    bool SelectNextItemBelow(QModelIndex index);
    bool SelectItemForPrimaryRecordID(unsigned int id);
    int GetRowForPrimaryRecordID(unsigned int id);
    CVRQSimpleModelItem* GetItemForRoleAndData(int role, int column, const QVariant& value);
    QList<CVRQSimpleModelItem*> selectedItems() const;
    CVRQSimpleModelItem* GetFirstSelectedItem() const;

    void CanSelectedItemBeMoved(bool& canMoveUp, bool& canMoveDown) const;
    void MoveSelectedItemToIndex(int position);
    void MoveSelectedItemTop();
    void MoveSelectedItemUp();
    void MoveSelectedItemDown();
    void MoveSelectedItemBottom();
    void scrollSelectedItemIntoView(QAbstractItemView::ScrollHint hint);

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    int GetIndentationForIndex(const QModelIndex& index) const;
    virtual void DrawFocusRect(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                               bool forceHighlight) const;

    bool m_secondarySorting = false;

public slots:
    void slotSortIndicatorChanged(int section, Qt::SortOrder order);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    class CVRQSimpleTreeViewSortFilterProxyModel* SimpleProxy() const;
    // The visible rows in display order (rows inside collapsed rows skipped).
    QList<QModelIndex> VisibleRows() const;
    bool SelectFirstSelectableFrom(QModelIndex index, bool upwards);
    void RewireSortSignal(QHeaderView* header);

    CVRQCustSortHeaderView* m_sortHeader = nullptr;
    CVRQSimpleController m_controller;
};

// The tree-view proxy of a simple tree view: its sort keys come from the
// view's own sort header.
class CVRQSimpleTreeViewSortFilterProxyModel : public CVRQTreeViewSortFilterProxyModel {
    Q_OBJECT

public:
    CVRQSimpleTreeViewSortFilterProxyModel(CVRQAbstractModel* source, CVRQSimpleTreeView* view);

    int GetPrimarySortCol() const override;
    Qt::SortOrder GetPrimarySortOrder() const override;
    int GetSecondarySortCol() const override;
    Qt::SortOrder GetSecondarySortOrder() const override;

private:
    QPointer<CVRQSimpleTreeView> m_simpleView;
};
