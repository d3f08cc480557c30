// CMOXHierarchicalComboBox: a combo box whose drop-down is a tree.
//
// QComboBox knows flat rows only, so its model is a flattening proxy over the
// caller's tree model: the tree's items are numbered in pre-order, counting
// collapsed items too (item 0 is the first top-level item, item 1 its first
// child), and the combo box's current row is the chosen item's number.
// While the drop-down is closed the proxy answers row n with the n-th item
// and every data request with the chosen item's data, so the closed box
// shows that item; while it is open the proxy is a plain sort-filter proxy.
// As in CMOXComboBox, moving through the open tree commits nothing: a click
// on a selectable item, Return or Enter commits; Escape, F4, a click on the
// chosen item or outside put the earlier selection back and emit nothing;
// a click on an item that cannot be selected keeps the drop-down open.
#pragma once

#include <QModelIndex>
#include <QSortFilterProxyModel>

#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/widgets/CMOXTreeView.h"

class CMOXHierarchicalComboBox;

class CMOXTreeViewForComboBox : public CMOXTreeView {
    Q_OBJECT

public:
    CMOXTreeViewForComboBox(QWidget* parent, CMOXHierarchicalComboBox* combo);

    // Selects (and so commits, selection enabled) the first selectable item.
    void SetDefaultSelection();
    // The shown rows from start (the first row when invalid); 0 without a model.
    int GetRecursiveItemCount(const QModelIndex& start) const;
    // Fits the drop-down's width to the shown rows, then its height.
    void AdjustToFitContents();
    void HideHorizontalScrollBarIfNecessary();
    // False as soon as maxVisibleItems shown rows are counted, not counting
    // the children just shown under excluded.
    bool HasLessItemsThanMaxVisibleExcludingIndex(const QModelIndex& excluded) const;
    // Clear, select and make current.
    void SelectOnly(const QModelIndex& index);
    // Every item expanded, the drop-down then fitted once.
    void ExpandEveryItem();

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void slotExpanded(const QModelIndex& expanded);
    void slotCollapsed(const QModelIndex& collapsed);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

private:
    bool HandleMousePress(QMouseEvent* event);
    bool HandleKeyPress(QKeyEvent* event);
    int Depth(const QModelIndex& index) const;

    CMOXHierarchicalComboBox* m_combo;
    // Set while every item expands: Qt tells each expansion while it is
    // still laying the rows out, when the rows must not be measured.
    bool m_expandingEveryItem = false;
};

class CMOXHierarchicalComboBoxProxyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    CMOXHierarchicalComboBoxProxyModel(QObject* parent, CMOXHierarchicalComboBox* combo,
                                       CMOXTreeViewForComboBox* tree);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The n-th item in pre-order below parent (all items, shown or not).
    QModelIndex FindIndexOfNthItem_Private(int& n, const QModelIndex& parent) const;
    // Leaves the target's pre-order number in n; false when it is not found.
    bool GetRowCountIgnoringDepthForIndex_Private(const QModelIndex& target, int& n,
                                                  const QModelIndex& parent) const;

    bool m_popupOpen = false;

private:
    CMOXHierarchicalComboBox* m_combo;
    CMOXTreeViewForComboBox* m_tree;
};

// Paints the tree's current item as the selected one (the selection does not
// move while the drop-down is open) with the row's focus frame; the tree's own
// row frame is off while the combo box uses it.
class CMOXDisplayCurrentAsSelectedDelegate : public CMOXTreeViewItemDelegate {
    Q_OBJECT

public:
    explicit CMOXDisplayCurrentAsSelectedDelegate(CMOXTreeView* tree);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    CMOXTreeView* m_tree;
};

class CMOXHierarchicalComboBox : public CMOXComboBox {
    Q_OBJECT

public:
    explicit CMOXHierarchicalComboBox(QWidget* parent = nullptr);

    // Builds the drop-down for the tree model (not owned); called again, the
    // drop-down shows the new model in place of the first.
    virtual void SetModel(QSortFilterProxyModel* model);
    void SetDisplayCurrentAsSelected(bool on);
    void ExpandAllItems();
    // For owners closing before the tree model goes away.
    void ViewIsClosed();
    virtual void hidePopupAndClearCache();
    virtual void Sort();
    bool IsCurrentIndex(const QModelIndex& index) const;
    void SetComboBoxByIndex(int n);
    QModelIndex mapIndexToTreeView(const QModelIndex& index) const;
    QModelIndex mapIndexFromTreeView(const QModelIndex& index) const;

    // Entries come only from the tree model.
    void addItem(const QString&, const QVariant& = QVariant()) override {}
    void addItem(const QIcon&, const QString&, const QVariant& = QVariant()) override {}
    void insertItem(int, const QString&, const QVariant& = QVariant()) override {}
    void insertItem(int, const QIcon&, const QString&, const QVariant& = QVariant()) override {}

    void showPopup() override;
    void hidePopup() override;
    int GetWidthHint() override;
    void SetSelectionDisabled(bool disabled) override;
    void HandleSelectionChange(QModelIndex index) override;

    CMOXTreeViewForComboBox* GetTree() const { return m_tree; }
    CMOXHierarchicalComboBoxProxyModel* GetFlatModel() const { return m_flatModel; }
    QSortFilterProxyModel* GetTreeModel() const { return m_treeModel; }
    bool IsClosing() const { return m_closing; }
    void SetClosing(bool closing) { m_closing = closing; }

public slots:
    void slotSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

protected:
    void AdjustHeightAndPosition(int& height) override;

private:
    void ReplaceModel(QSortFilterProxyModel* model);

    QSortFilterProxyModel* m_treeModel = nullptr;
    CMOXTreeViewForComboBox* m_tree = nullptr;
    CMOXHierarchicalComboBoxProxyModel* m_flatModel = nullptr;
    CMOXDisplayCurrentAsSelectedDelegate* m_displayDelegate = nullptr;
    QPersistentModelIndex m_savedIndex;
    bool m_closing = false;
};
