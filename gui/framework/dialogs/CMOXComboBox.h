// The combo box of the client's dialogs and panes. Its drop-down is its own
// list, sized to the entries and kept inside the window and the screen;
// moving through the open list changes nothing, a value is committed only by
// a click, Return or Enter; Return, Enter and Down open the closed combo box;
// every entry carries its text as tooltip, and a commit fits the combo box to
// the chosen entry.
#pragma once

#include <QComboBox>
#include <QItemDelegate>
#include <QItemSelection>
#include <QListWidget>
#include <QModelIndex>

class CMOXListWidgetForComboBox;

class CMOXComboBox : public QComboBox {
    Q_OBJECT

public:
    // Without an own list a subclass supplies its own view (SetPopupView).
    explicit CMOXComboBox(QWidget* parent = nullptr, bool ownList = true);

    virtual void ResizeDropdownToItemCount();
    virtual int GetWidthHint();
    virtual void SetSelectionDisabled(bool disabled);
    virtual void addItem(const QString& text, const QVariant& data = QVariant());
    virtual void addItem(const QIcon& icon, const QString& text, const QVariant& data = QVariant());
    virtual void insertItem(int row, const QString& text, const QVariant& data = QVariant());
    virtual void insertItem(int row, const QIcon& icon, const QString& text, const QVariant& data = QVariant());

    // A negative row means the last row.
    void SetToolTipTextAtRow(const QString& text, int row);
    void SetSortingEnabled(bool enabled);
    void Sort(Qt::SortOrder order);
    virtual void HandleSelectionChange(QModelIndex index);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showPopup() override;
    void hidePopup() override;

    CMOXListWidgetForComboBox* GetListWidget() const { return m_listWidget; }
    QAbstractItemView* GetPopupView() const { return m_popupView; }
    // The view's parent widget when it has one, otherwise the view.
    QWidget* GetPopupFrame() const;
    // A drop-down width between the combo box's width and three times it.
    int BoundedPopupWidth(int width) const { return qMin(qMax(width, this->width()), 3 * this->width()); }
    int GetCurrentRow() const { return m_currentRow; }
    bool IsSelectionDisabled() const { return m_selectionDisabled; }
    bool IsPopupShown() const { return m_popupShown; }

    // While set, a commit resizes the combo box to the chosen entry.
    bool m_resizeOnCommit = true;

signals:
    void signalComboBoxSelectionChanged(QModelIndex& selectedIndex);

public slots:
    virtual void slotSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    virtual void slotCurrentIndexChangedOnBase(int newCurrentRow);

protected:
    virtual void AdjustHeightAndPosition(int& height);
    virtual void AdjustHorizontalPosition();
    void SetPopupView(QAbstractItemView* view) { m_popupView = view; }
    // The popup view handles the frame's keys and mouse instead of the frame
    // (and the combo box sees the frame's keys); its horizontal bar as needed.
    void RewirePopupFrame(QAbstractItemView* view);
    // Commit step of the subclasses: the committed row, and the width fitted
    // to the chosen entry while m_resizeOnCommit holds (not for an expanding
    // width policy).
    void SetCurrentRow(int row) { m_currentRow = row; }
    void SetPopupShown(bool shown) { m_popupShown = shown; }
    void ResizeToChosenEntry();
    // The combo box's width for an entry of that width (frame, arrow, margins).
    int WidthForContents(int contentsWidth);

    // The available area of the combo box's screen (the primary screen
    // when it has none).
    QRect AvailableScreenGeometry() const;

private:
    int m_currentRow = -1;
    QAbstractItemView* m_popupView = nullptr;
    CMOXListWidgetForComboBox* m_listWidget = nullptr;
    bool m_selectionDisabled = false;
    bool m_popupShown = false;
};

class CMOXListWidgetForComboBox : public QListWidget {
    Q_OBJECT

public:
    CMOXListWidgetForComboBox(CMOXComboBox* combo, QWidget* parent);

    // Selects the first selectable row.
    void SetDefaultSelection();
    // Fits the popup frame's width to the entries.
    void AdjustToFitContents();
    void HideHorizontalScrollBarIfNecessary();

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool ClosePopup();

    CMOXComboBox* m_combo;
};

// Paints the list's current row as the highlighted one: the selection does
// not move while the list is open.
class CMOXComboBoxListWidgetDelegate : public QItemDelegate {
    Q_OBJECT

public:
    CMOXComboBoxListWidgetDelegate(QAbstractItemView* view, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;

private:
    QAbstractItemView* m_view;
};
