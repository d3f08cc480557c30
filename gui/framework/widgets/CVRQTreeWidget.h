// CVRQTreeWidget: the widget library's tree widget. It installs the
// library's header view and item delegate and adds signals for Enter/Return,
// Delete and Space; link cells (drawn blue and underlined, a pointing hand
// over their text; a click on a custom link signals its value, an external
// link signals nothing); whole-row selection by dragging from the empty
// area; helpers for header labels, selection, moving top-level items and
// filling from dropdown data; column sizing deferred to the first show; a
// horizontal position that stays when the current row changes; and, when
// allowed, reordering of top-level items by drag and drop inside the widget.
#pragma once

#include <QPersistentModelIndex>
#include <QRect>
#include <QTreeWidget>
#include <QVariant>

class CAdvDynamicArray;
class CZQDropdownData;
class LList;

enum : int {
    kVRQLinkValueRole = Qt::UserRole + 6,
};

class CVRQTreeWidget : public QTreeWidget {
    Q_OBJECT

public:
    CVRQTreeWidget(QWidget* parent, const char* name = nullptr);
    ~CVRQTreeWidget() override;

    void SetHeaderLabel(int column, const QString& text);
    void AppendHeaderLabel(const QString& text);
    void SetupTooltips();
    // Sizes the columns to their contents now, or at the first show.
    void PolishListView();
    void MySizeToContents();

    void SelectItem(QTreeWidgetItem* item, bool scroll);
    void SelectFirstSelectableRow();
    void SetSelectionFromData(unsigned id);
    QTreeWidgetItem* GetFirstSelectedItem() const;
    int GetFirstSelectedIndex();

    void MoveItemTo(int from, int to, QTreeWidgetItem* item);
    virtual void MoveItemUp(QTreeWidgetItem* item);
    virtual void MoveItemDown(QTreeWidgetItem* item);
    virtual void MoveItemToTop(QTreeWidgetItem* item);
    virtual void MoveItemToBottom(QTreeWidgetItem* item);
    void MoveItemForDragAndDrop(int from, int to, QTreeWidgetItem* item);

    void SetItemExternalLinkAtColumn(QTreeWidgetItem* item, int column, const QString& url);
    void SetItemCustomHyperlinkAtColumn(QTreeWidgetItem* item, int column, const QVariant& value);
    void SetItemDisabled(QTreeWidgetItem* item);
    void SetItemEnabled(QTreeWidgetItem* item);
    bool IsTextHyperlinkIndex(QModelIndex& index) const;
    bool IsPointOnHyperlinkTextForIndex(const QPoint& viewportPos, QModelIndex& index) const;
    void HandleHyperlinkDataInCell(QTreeWidgetItem* item, int column);
    void HandleHyperlinkDataInCellForHyperlinkRole(QTreeWidgetItem* item, int column, int role,
                                                   const QPoint& globalPos);
    void HandleMouseMovementForDynamicHover(const QPoint& viewportPos);
    bool IsHoverRowIndex(QModelIndex& index) const;

    void SetDoDefaultRowHeightAdj(bool on);
    void SetDrawHoverRow(bool on);
    void AddSectionElideModeOverride(int column, Qt::TextElideMode mode);
    void ClearElideModeOverrides();
    void SetIconAlignment(Qt::Alignment alignment) { m_iconAlignment = alignment; }

    // Clears the tree and adds one row per entry (the id under the user
    // role), skipping ids listed (excludeListed) or not listed in `ids`;
    // entries whose ids are in selectedIds end up selected.
    void AddDataToControl(CZQDropdownData* data, CAdvDynamicArray* ids, bool excludeListed,
                          const LList* selectedIds);

    // Reordering of top-level items by drag and drop.
    void SetAllowDragAndDropReordering(bool on);
    // Virtual so that a test can stand in for a drag in progress.
    virtual bool IsDragFromThisCtrl(QDropEvent* event) const;
    QRect GetAcceptableDropRect() const;
    QRect GetItemRect(QTreeWidgetItem* item) const;
    int DetermineDropLocation(QPoint pos) const;
    bool MyShouldAutoScroll(const QPoint& pos) const;
    QRect GetDropIndicator() const { return m_dropIndicator; }
    QTreeWidgetItem* GetDragItem() const { return m_dragItem; }

    bool m_customBranches = false;
    bool m_linksOnTextOnly = true;

signals:
    void VREnterOrReturnKeyPressed();
    void VRDeleteKeyPressed();
    void VRSpaceKeyPressed(QTreeWidgetItem* item, int column);
    void ItemMovedByDragAndDrop(int from, int to, QTreeWidgetItem* item);
    void signalHyperlinkActivated(QVariant& value);
    void signalHyperlinkActivatedWithMousePoint(const QVariant& value, const QPoint& globalPos);

protected slots:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void startDrag(Qt::DropActions actions) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QStyleOptionViewItem viewOptions() const override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

    void DnDReorderStartDrag(Qt::DropActions actions);
    void DnDReorderDragEnterEvent(QDragEnterEvent* e);
    void DnDReorderDragMoveEvent(QDragMoveEvent* e);
    void DnDReorderDragLeaveEvent(QDragLeaveEvent* e);
    void DnDReorderDropEvent(QDropEvent* e);

    // The item being reordered and the drop line.
    QTreeWidgetItem* m_dragItem = nullptr;
    QRect m_dropIndicator;

private:
    class CVRQTreeWidgetItemDelegate* Delegate() const;
    QList<QTreeWidgetItem*> AllItems() const;
    void RestoreHandCursor();

    bool m_polishPending = false;
    bool m_shown = false;
    Qt::Alignment m_iconAlignment = Qt::AlignCenter;
    bool m_reorderingAllowed = false;
    bool m_selectingFromEmptyArea = false;
    QPersistentModelIndex m_selectionAnchor;
    bool m_handCursorSet = false;
};
