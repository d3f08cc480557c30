// The multi-function combo box's popup and what sits between it and the
// entries:
//
// CVRQComboBoxFilterProxyModel hides rows whose visible flag is off and rows
// whose text does not contain the filter (the combo box sets a literal,
// case-insensitive filter from the typed text). It re-sorts and re-filters
// only when told.
//
// CVRQComboBoxDropdown is the popup list: a frameless-header tree view in a
// popup window, sized to its rows (at most the combo's size limit) and kept
// on the screen: it opens above the combo box when it does not fit below and
// there is more room above, and moves left at the screen's right edge.
//
// CVRQComboBoxDropdownDelegate paints the rows and marks every occurrence of
// the typed text in red.
#pragma once

#include <QItemDelegate>
#include <QSortFilterProxyModel>
#include <QTreeView>

class CVRQMultiFunctionComboBox;

class CVRQComboBoxFilterProxyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit CVRQComboBoxFilterProxyModel(QObject* parent);

    // The flat neighbours among the proxy's top-level rows.
    QModelIndex itemAbove(const QModelIndex& index) const;
    QModelIndex itemBelow(const QModelIndex& index) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};

class CVRQComboBoxDropdown : public QTreeView {
    Q_OBJECT

public:
    explicit CVRQComboBoxDropdown(CVRQMultiFunctionComboBox* parent);

    CVRQMultiFunctionComboBox* parentComboBox() const;
    // A proxy or item-model index becomes current without changing the
    // selection, and is scrolled into view.
    void setCurrent(const QModelIndex& index);
    QSize sizeHint() const override;
    // The popup size; fitsBelow (when given) tells whether it opens below.
    QSize SizeHint_Protected(bool* fitsBelow) const;
    // The popup's top-left point in global coordinates when it opens below.
    QPoint Position_Protected(const QSize& size) const;
    // The popup's global geometry: size, position and above-or-below.
    QRect PopupGeometry() const;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
};

class CVRQComboBoxDropdownDelegate : public QItemDelegate {
    Q_OBJECT

public:
    explicit CVRQComboBoxDropdownDelegate(CVRQMultiFunctionComboBox* owner);

protected:
    void drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                     const QString& text) const override;

private:
    CVRQMultiFunctionComboBox* m_owner;
};
