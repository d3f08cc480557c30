// CVRRadioListDelegate: turns a list view's items into a one-of-many
// choice. The view opens a persistent editor on every item: a radio button
// showing the item's text. All editors share the view's viewport as parent,
// so Qt's automatic exclusivity keeps one checked at a time. The checked
// state lives in the model under CheckedRole; every toggle, on and off,
// reaches the model at once (toggled -> commitData -> setModelData).
//
// A double click on the checked button emits signalMouseButtonDblClick (the
// dialog takes it as "choose and close"); Tab, Up and Down go on to the view.
#pragma once

#include <QItemDelegate>

class CVRRadioListDelegate : public QItemDelegate {
    Q_OBJECT

public:
    static constexpr int CheckedRole = Qt::UserRole + 16;

    explicit CVRRadioListDelegate(QObject* parent);

    bool eventFilter(QObject* object, QEvent* event) override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    int MinimumRowHeight() const { return m_minimumRowHeight; }

signals:
    void signalMouseButtonDblClick();

public slots:
    void emitCommitData();

protected:
    // The radio button shows the text; the delegate paints none.
    void drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                     const QString& text) const override;

private:
    int m_minimumRowHeight;
};
