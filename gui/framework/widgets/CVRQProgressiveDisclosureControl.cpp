/*
 * Draws its own header and keeps the section's contents in a group box below it.
 * UpdateControlLayout derives the header rectangles from the pictures, the label and the layout
 * spacing; painting, mouse handling and size hints read them, so the setters for pictures and
 * label recompute them. The first Polish event moves what the form laid out into the box and
 * applies the default state, so the form has to fill the layout before then. Mouse, keyboard and
 * SetExpanded end in ToggleShown, which changes the box's visibility and emits a signal before and
 * after it.
 */
#include "gui/framework/widgets/CVRQProgressiveDisclosureControl.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOptionFocusRect>

CVRQProgressiveDisclosureControl::CVRQProgressiveDisclosureControl(QWidget* parent, const char* name,
                                                                   QString labelText, QPixmap expandedPixmap,
                                                                   QPixmap collapsedPixmap, bool expandedByDefault)
    : QWidget(parent), m_expandedByDefault(expandedByDefault), m_box(new QGroupBox(this)) {
    if (name) setObjectName(QString::fromUtf8(name));
    if (!labelText.isEmpty()) SetLabelText(labelText);
    InitializeStateIcons(expandedPixmap, collapsedPixmap);
    UpdateControlLayout();
}

CVRQProgressiveDisclosureControl::~CVRQProgressiveDisclosureControl() {
    if (m_shortcutId != 0) releaseShortcut(m_shortcutId);
    // A box never placed in the layout may have no parent.
    if (!m_boxPlaced && m_box && m_box->parent() != this) delete m_box;
}

void CVRQProgressiveDisclosureControl::SetLabelText(QString text) {
    m_labelText = std::move(text);
    UpdateControlLayout();
    // The old shortcut is released first, or it would stay active for a label that no longer has
    // it. "&Options" grabs Alt+O; a label without a mnemonic leaves the id at 0, which stands for
    // no shortcut.
    if (m_shortcutId != 0) {
        releaseShortcut(m_shortcutId);
        m_shortcutId = 0;
    }
    const QKeySequence mnemonic = QKeySequence::mnemonic(m_labelText);
    if (!mnemonic.isEmpty()) m_shortcutId = grabShortcut(mnemonic, Qt::WindowShortcut);
}

// A null picture leaves the present one in place, unlike in the two setters below, which store a
// null picture too.
void CVRQProgressiveDisclosureControl::InitializeStateIcons(const QPixmap& expanded, const QPixmap& collapsed) {
    if (!expanded.isNull()) m_expandedPixmap = expanded;
    if (!collapsed.isNull()) m_collapsedPixmap = collapsed;
    UpdateControlLayout();
}

void CVRQProgressiveDisclosureControl::SetExpandedPixmap(QPixmap pixmap) {
    m_expandedPixmap = std::move(pixmap);
    UpdateControlLayout();
}

void CVRQProgressiveDisclosureControl::SetCollapsedPixmap(QPixmap pixmap) {
    m_collapsedPixmap = std::move(pixmap);
    UpdateControlLayout();
}

// Uses isHidden and not isVisible: a box in a dialog that is not on screen yet is not visible, but
// it counts as expanded unless it was hidden itself.
bool CVRQProgressiveDisclosureControl::IsExpanded() const { return m_box && !m_box->isHidden(); }

void CVRQProgressiveDisclosureControl::SetExpanded(bool expand) {
    if (expand != IsExpanded()) ToggleShown();
}

QDialog* CVRQProgressiveDisclosureControl::FindParentDialog() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(w)) return dialog;
    }
    return nullptr;
}

// A box that starts out expanded also reports its minimum until ToggleShown has expanded it once.
int CVRQProgressiveDisclosureControl::ExpandedCollapsedHeightDifferential() const {
    if (!m_box) return 0;
    return m_everExpanded ? m_box->height() : m_box->minimumSizeHint().height();
}

int CVRQProgressiveDisclosureControl::TextFlags() const {
    int flags = Qt::AlignLeft | Qt::AlignVCenter;
    flags |= style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this) ? Qt::TextShowMnemonic
                                                                            : Qt::TextHideMnemonic;
    return flags;
}

QFont CVRQProgressiveDisclosureControl::LabelFont() const {
    QFont f = font();
    f.setPointSize(11);
    return f;
}

// A QRect built from two points includes both. With 16 by 16 pictures, a 60 by 14 label and a
// spacing of 6, r is 18: the arrow area is 18 by 18 and the label runs from x 23 to 82, which is
// 60 wide. The top margin of 20 keeps the layout, and with it the box, below the header. An empty
// label gives a rectangle of width 0.
void CVRQProgressiveDisclosureControl::UpdateControlLayout() {
    const int w = std::max(m_expandedPixmap.width(), m_collapsedPixmap.width());
    const int ph = std::max(m_expandedPixmap.height(), m_collapsedPixmap.height()) + 2;
    const int s = layout() && layout()->spacing() > 6 ? layout()->spacing() : 6;
    int tw = 0, th = 0;
    if (!m_labelText.isEmpty()) {
        const QSize text = QFontMetrics(LabelFont()).size(TextFlags(), m_labelText);
        tw = text.width();
        th = text.height();
    }
    const int r = std::max(ph, th);
    m_arrowRect = QRect(QPoint(0, 0), QPoint(w + 1, r - 1));
    m_labelRect = QRect(QPoint(w + 1 + s, 0), QPoint(w + s + tw, r - 1));
    setContentsMargins(0, r + 2, 0, 0);
}

QSize CVRQProgressiveDisclosureControl::sizeHint() const {
    const QSize own = QWidget::sizeHint();
    // Collapsed, the hint covers the header alone, so that a parent layout can take back the room
    // of the box.
    const int height = (!m_box || m_box->isHidden()) ? std::max(m_arrowRect.height(), m_labelRect.height())
                                                     : own.height();
    const int width = std::max(own.width(), m_arrowRect.width() + m_labelRect.width() + 100);
    return QSize(width, height);
}

bool CVRQProgressiveDisclosureControl::event(QEvent* e) {
    // Runs once: a second pass would find the box itself in the outer layout and treat it as
    // contents.
    if (e->type() == QEvent::Polish && !m_polished) {
        m_polished = true;
        PolishControl();
    } else if (e->type() == QEvent::Shortcut && m_shortcutId != 0 &&
               static_cast<QShortcutEvent*>(e)->shortcutId() == m_shortcutId) {
        // The mnemonic gives the header the focus without toggling it. The window attribute marks
        // the change as made by keyboard, for styles that draw focus frames only then.
        if (focusPolicy() != Qt::NoFocus) {
            setFocus(Qt::ShortcutFocusReason);
            window()->setAttribute(Qt::WA_KeyboardFocusChange);
        }
        return true;
    }
    return QWidget::event(e);
}

void CVRQProgressiveDisclosureControl::PolishControl() {
    if (!m_box) m_box = new QGroupBox;
    // Without a layout there is nothing to move, and the default state and the minimum sizes are
    // not applied either.
    if (!layout()) return;
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
        PolishBoxLayout(box);
    } else if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        PolishGridLayout(grid);
    }
    if (!m_expandedByDefault) m_box->hide();
    // Measured after the move, because the box's minimum comes from the layout it has just
    // received. The control takes its minimum width from the box, so it stays as wide when
    // collapsed.
    m_box->setMinimumSize(m_box->minimumSizeHint());
    setMinimumWidth(m_box->sizeHint().width());
}

void CVRQProgressiveDisclosureControl::PolishBoxLayout(QBoxLayout* old) {
    const QBoxLayout::Direction direction = old->direction();
    // For the two reversed directions the layout stays as the form made it and the box is not
    // placed.
    if (direction != QBoxLayout::TopToBottom && direction != QBoxLayout::LeftToRight) return;
    auto* inner = new QBoxLayout(direction);
    inner->setContentsMargins(old->contentsMargins());
    inner->setSpacing(old->spacing());
    while (QLayoutItem* item = old->takeAt(0)) {
        // A nested layout is adopted by the new one, so that it lays out in
        // the box (its spacing then comes from the box's style).
        if (QLayout* nested = item->layout()) {
            nested->setParent(nullptr);
            inner->addLayout(nested);
        } else {
            inner->addItem(item);
        }
    }
    // Added after the loop, which would otherwise take the box out as well. Margins and spacing
    // can be zeroed now that the inner layout has copies. setLayout makes the box the parent of
    // the moved widgets, so hiding the box hides them.
    old->addWidget(m_box);
    m_boxPlaced = true;
    old->setContentsMargins(0, 0, 0, 0);
    old->setSpacing(0);
    m_box->setLayout(inner);
}

void CVRQProgressiveDisclosureControl::PolishGridLayout(QGridLayout* old) {
    auto* inner = new QGridLayout;
    inner->setContentsMargins(old->contentsMargins());
    inner->setHorizontalSpacing(old->horizontalSpacing());
    inner->setVerticalSpacing(old->verticalSpacing());
    // Goes backwards so that taking item i does not shift those still to come. The position is
    // read before takeAt, since afterwards i no longer refers to this item.
    for (int i = old->count() - 1; i >= 0; --i) {
        int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
        old->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        QLayoutItem* item = old->takeAt(i);
        if (QLayout* nested = item->layout()) {
            nested->setParent(nullptr);
            inner->addLayout(nested, row, column, rowSpan, columnSpan, nested->alignment());
        } else {
            inner->addItem(item, row, column, rowSpan, columnSpan);
        }
    }
    old->addWidget(m_box, 0, 0);
    m_boxPlaced = true;
    old->setContentsMargins(0, 0, 0, 0);
    old->setHorizontalSpacing(0);
    old->setVerticalSpacing(0);
    m_box->setLayout(inner);
}

void CVRQProgressiveDisclosureControl::ToggleShown() {
    if (!m_box) return;
    QDialog* dialog = FindParentDialog();
    if (m_box->isHidden()) {
        // The dialog's layout is off while listeners and the box change sizes, and is activated
        // once at the end. Listeners of aboutToExpand still find IsExpanded() false, those of
        // expanded find it true.
        if (dialog && dialog->layout()) dialog->layout()->setEnabled(false);
        emit aboutToExpand();
        m_box->show();
        m_everExpanded = true;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        emit expanded();
        if (dialog && dialog->layout()) {
            dialog->layout()->setEnabled(true);
            dialog->layout()->activate();
        }
    } else {
        // Holds back painting in the dialog until the listeners of collapsed() have run, so the
        // steps in between do not show.
        if (dialog) dialog->setUpdatesEnabled(false);
        emit aboutToCollapse();
        m_box->hide();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        emit collapsed();
        if (dialog) dialog->setUpdatesEnabled(true);
    }
    // Draws the arrow for the new state at once, without waiting for the next paint event.
    repaint();
}

// sender() is non-null while a signal connection is calling this object; a direct call finds it
// null and affects the whole control, header included. QWidget::setEnabled is not virtual, so a
// call through a QWidget pointer does not arrive here.
void CVRQProgressiveDisclosureControl::setEnabled(bool b) {
    if (sender() && m_box) {
        m_box->setEnabled(b);
    } else {
        QWidget::setEnabled(b);
    }
}

void CVRQProgressiveDisclosureControl::setDisabled(bool b) {
    if (sender() && m_box) {
        m_box->setDisabled(b);
    } else {
        QWidget::setDisabled(b);
    }
}

void CVRQProgressiveDisclosureControl::mousePressEvent(QMouseEvent* e) {
    // A press on the label does not toggle. The base handler is not called, so a press elsewhere
    // is not passed on to the parent widget.
    if (m_arrowRect.contains(e->pos())) ToggleShown();
}

void CVRQProgressiveDisclosureControl::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Space:
        ToggleShown();
        return;
    case Qt::Key_Plus:
    case Qt::Key_Right:
        // The key is used up even when the state already fits, so it does not travel on to the
        // dialog.
        if (!IsExpanded()) ToggleShown();
        return;
    case Qt::Key_Minus:
    case Qt::Key_Left:
        if (IsExpanded()) ToggleShown();
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

void CVRQProgressiveDisclosureControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap& picture = IsExpanded() ? m_expandedPixmap : m_collapsedPixmap;
    // Centres the picture: 16 pixels in an area of 18 give an offset of 1. A picture larger than
    // the area starts at its edge.
    const int dx = std::max(0, (m_arrowRect.width() - picture.width()) / 2);
    const int dy = std::max(0, (m_arrowRect.height() - picture.height()) / 2);
    painter.drawPixmap(m_arrowRect.left() + dx, m_arrowRect.top() + dy, picture);
    if (!m_labelText.isEmpty()) {
        painter.setFont(LabelFont());
        const QSize text = painter.fontMetrics().size(TextFlags(), m_labelText);
        const int top = m_labelRect.top() + std::max(0, (m_labelRect.height() - text.height()) / 2);
        style()->drawItemText(&painter, QRect(QPoint(m_labelRect.left(), top), text), TextFlags(), palette(), true,
                              m_labelText, foregroundRole());
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = QRect(QPoint(-2, -2), QPoint(m_arrowRect.width() + 2, m_arrowRect.height() + 2));
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
