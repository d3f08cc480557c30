#include "gui/framework/widgets/CVRRadioListDelegate.h"

#include <QCommonStyle>
#include <QKeyEvent>
#include <QRadioButton>
#include <QStyleOptionButton>

namespace {

int IndicatorHeight() {
    QCommonStyle style;
    QStyleOptionButton option;
    return style.subElementRect(QStyle::SE_RadioButtonIndicator, &option, nullptr).height();
}

bool FilterKey(QRadioButton* radio, QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Up:
    case Qt::Key_Down:
        key->ignore();  // on to the view
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        radio->click();
        key->ignore();
        return true;
    default:
        return false;
    }
}

}  // namespace

CVRRadioListDelegate::CVRRadioListDelegate(QObject* parent)
    : QItemDelegate(parent), m_minimumRowHeight(IndicatorHeight() + 7) {}

QWidget* CVRRadioListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex& index) const {
    auto* radio = new QRadioButton(index.data(Qt::DisplayRole).toString(), parent);
    connect(radio, &QRadioButton::toggled, this, &CVRRadioListDelegate::emitCommitData);
    return radio;
}

void CVRRadioListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* radio = qobject_cast<QRadioButton*>(editor)) radio->setChecked(index.data(CheckedRole).toBool());
}

void CVRRadioListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* radio = qobject_cast<QRadioButton*>(editor);
    if (model && radio) model->setData(index, radio->isChecked(), CheckedRole);
}

QSize CVRRadioListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QItemDelegate::sizeHint(option, index);
    size.setHeight(qMax(size.height(), m_minimumRowHeight));
    return size;
}

void CVRRadioListDelegate::drawDisplay(QPainter*, const QStyleOptionViewItem&, const QRect&, const QString&) const {}

void CVRRadioListDelegate::emitCommitData() {
    emit commitData(qobject_cast<QWidget*>(sender()));
}

bool CVRRadioListDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* radio = qobject_cast<QRadioButton*>(object);
    if (!radio) return false;
    if (event->type() == QEvent::KeyPress) return FilterKey(radio, static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::MouseButtonDblClick && radio->isChecked()) {
        emit signalMouseButtonDblClick();
        return true;
    }
    return false;
}
