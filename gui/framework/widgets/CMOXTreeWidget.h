// CMOXTreeWidget: the item-based counterpart of CMOXTreeView. Its header is a
// two-level sort header (found each time as the view's header; operations
// that need it do nothing with another header): a click sets the primary
// key, a Shift-click (secondary sorting allowed) the secondary key. It draws
// one focus frame across the current row, lists the selected items in tree
// order, and filters its top-level items by a search text.
//
// CMOXTreeWidgetItem compares by the primary key and, on equal values, by the
// secondary key, each in its own order: typed sort values first (user role
// + 1: numbers, dates), then the display values, then the texts (case folded,
// then exact). Greyed items sort last in both orders when the tree asks. A
// cell whose text is cut gets that text as its tooltip.
#pragma once

#include <QItemDelegate>
#include <QList>
#include <QTreeWidget>

#include "gui/framework/widgets/CVRQTreeWidgetItem.h"
#include "gui/framework/widgets/models/MOXSortKeys.h"

class CVRQCustSortHeaderView;

class CMOXTreeWidgetItemDelegate : public QItemDelegate {
    Q_OBJECT

public:
    explicit CMOXTreeWidgetItemDelegate(QObject* parent) : QItemDelegate(parent) {}

protected:
    void drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const override {}
};

class CMOXTreeWidget : public QTreeWidget {
    Q_OBJECT

public:
    CMOXTreeWidget(QWidget* parent, bool allowSecondarySort);

    // The keys in range (orders only 0 or 1; the secondary key only with a
    // valid primary column), then a sort; (-1, asc, -1, asc) re-sorts.
    void Sort(int primaryCol, Qt::SortOrder primaryOrder, int secondaryCol, Qt::SortOrder secondaryOrder);
    void setSortingEnabled(bool enable);
    CVRQCustSortHeaderView* GetSortHeader() const;

    void ScrollToSelectedAfterSort();
    // Hidden items are skipped by the first and counted by the others; all
    // walk the whole tree in order.
    QTreeWidgetItem* GetFirstSelectedItem() const;
    int GetSelectedItemsCount() const;
    QList<QTreeWidgetItem*> selectedItems() const;
    QModelIndex FindFirstSelectedIndexRecursively(QModelIndex& index) const;
    QModelIndex FindIndexForItem(QTreeWidgetItem* item, int column) const { return indexFromItem(item, column); }

    // Trimmed; with fewer than two double quotes, without any; with a quote
    // at both ends, the text between them; otherwise unchanged.
    static QString FormatSearchText(const QString& text);
    void FilterTopLevelItemsByTextWithColumns(const QString& text, const QList<int>& columns);
    void HideMatchedTopLevelItems(const QString& text, const QList<int>& columns);

    QRect GetAreaForRowByIndex(const QModelIndex& index) const;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    bool m_allowSecondarySort;
    bool m_sortGreyedItemsLast = false;
    bool m_swallowReturn = false;

signals:
    void signalLostFocus();

protected slots:
    void OnColumnHeaderClicked(int inLogicalIdx);
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void SortByHeader();
};

class CMOXTreeWidgetItem : public CVRQTreeWidgetItem {
public:
    using CVRQTreeWidgetItem::CVRQTreeWidgetItem;

    bool operator<(const QTreeWidgetItem& other) const override;
    // True when this row stands before other under the header's keys,
    // compared from column on (greyed rows last when the tree asks).
    bool lessThanByColumn(int column, const QTreeWidgetItem& other, const CMOXTreeWidget* tree) const;
    QVariant data(int column, int role) const override;

    // The keys of a two-level sort header.
    static MOXSortKeys KeysOf(const CVRQCustSortHeaderView& header);
};
