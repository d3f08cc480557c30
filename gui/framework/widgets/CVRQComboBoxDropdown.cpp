#include "gui/framework/widgets/CVRQComboBoxDropdown.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

#include "gui/framework/coreqt/CZQColorQt.h"
#include "gui/framework/widgets/CVRQComboBoxItemModel.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "gui/framework/widgets/CVRQTreeWidgetItemDelegate.h"

// ---- filter proxy ----

CVRQComboBoxFilterProxyModel::CVRQComboBoxFilterProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {
    setDynamicSortFilter(false);
}

QModelIndex CVRQComboBoxFilterProxyModel::itemAbove(const QModelIndex& index) const {
    if (!index.isValid() || index.row() - 1 < 0) return {};
    return this->index(index.row() - 1, 0);
}

QModelIndex CVRQComboBoxFilterProxyModel::itemBelow(const QModelIndex& index) const {
    if (!index.isValid() || index.row() + 1 >= rowCount()) return {};
    return this->index(index.row() + 1, 0);
}

bool CVRQComboBoxFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QModelIndex source = sourceModel()->index(sourceRow, 0, sourceParent);
    if (!source.isValid()) return false;
    if (!source.data(kVRQComboVisibleRole).toBool()) return false;
    return filterRegExp().indexIn(source.data(Qt::DisplayRole).toString()) != -1;
}

// ---- dropdown ----

CVRQComboBoxDropdown::CVRQComboBoxDropdown(CVRQMultiFunctionComboBox* parent) : QTreeView(parent) {
    setWindowFlags(Qt::Popup);
    setMouseTracking(true);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    header()->hide();
    header()->resize(0, 0);
    header()->setStretchLastSection(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

CVRQMultiFunctionComboBox* CVRQComboBoxDropdown::parentComboBox() const {
    return qobject_cast<CVRQMultiFunctionComboBox*>(parent());
}

void CVRQComboBoxDropdown::setCurrent(const QModelIndex& index) {
    QModelIndex proxyIndex = index;
    CVRQMultiFunctionComboBox* combo = parentComboBox();
    if (combo && index.model() == combo->itemModel()) proxyIndex = combo->proxyModel()->mapFromSource(index);
    if (!proxyIndex.isValid() || !selectionModel()) return;
    selectionModel()->setCurrentIndex(proxyIndex, QItemSelectionModel::NoUpdate);
    scrollTo(proxyIndex, EnsureVisible);
}

QSize CVRQComboBoxDropdown::sizeHint() const { return SizeHint_Protected(nullptr); }

QSize CVRQComboBoxDropdown::SizeHint_Protected(bool* fitsBelow) const {
    CVRQMultiFunctionComboBox* combo = parentComboBox();
    if (!combo) return QTreeView::sizeHint();
    auto* proxy = combo->proxyModel();
    const int limit = combo->sizeLimit();
    int width = 0, height = 0;
    bool scrollBar = false;
    if (combo->controlMode() == CVRQMultiFunctionComboBox::mode_Grouped) {
        const QModelIndex root = proxy->index(0, 0);
        if (root.isValid()) {
            const QSize rootSize = sizeHintForIndex(root);
            width = rootSize.width();
            height = rootSize.height();
            int counted = 0;
            for (int g = 0; g < proxy->rowCount(root); ++g) {
                const QModelIndex group = proxy->index(g, 0, root);
                const QSize groupSize = sizeHintForIndex(group);
                width = std::max(width, groupSize.width() + indentation() + 1);
                height += groupSize.height();
                const int entries = proxy->rowCount(group);
                if (isExpanded(group)) {
                    for (int j = 0; j < entries; ++j) {
                        const QSize entrySize = sizeHintForIndex(proxy->index(j, 0, group));
                        width = std::max(width, entrySize.width() + 2 * indentation() + 2);
                        if (counted + j < limit) height += entrySize.height();
                    }
                }
                counted += entries;
            }
            if (counted < limit) {
                if (combo->multiSelect()) height += 1;
            } else {
                scrollBar = true;
            }
        }
    } else {
        const int n = combo->filteredTypeAhead() ? proxy->rowCount() : combo->GetItemCount();
        for (int row = 0; row < n; ++row) {
            const QSize rowSize = sizeHintForIndex(proxy->index(row, 0));
            width = std::max(width, rowSize.width());
            if (row < limit) height += rowSize.height();
        }
        if (n > limit) {
            scrollBar = true;
        } else if (combo->controlMode() == CVRQMultiFunctionComboBox::mode_Checkbox) {
            height += 1;
        }
    }
    if (scrollBar || verticalScrollBar()->isVisible()) {
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        if (width + bar > combo->width()) width += bar;
    }
    width = std::max(width, combo->width());
    height += 2;

    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const int below = std::max(0, area.bottom() - combo->mapToGlobal(QPoint(0, combo->height())).y() - 2);
    const int above = std::max(0, combo->mapToGlobal(QPoint(0, 1)).y() - area.top() - 2);
    bool opensBelow = true;
    if (height > below) {
        if (above <= below) {
            height = below;
        } else {
            height = std::min(height, above);
            opensBelow = false;
        }
    }
    if (fitsBelow) *fitsBelow = opensBelow;
    return QSize(width, height);
}

QPoint CVRQComboBoxDropdown::Position_Protected(const QSize& size) const {
    CVRQMultiFunctionComboBox* combo = parentComboBox();
    if (!combo) return pos();
    const QPoint anchor = combo->mapToGlobal(QPoint(0, combo->height() - 1));
    QScreen* screen = QGuiApplication::screenAt(anchor);
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(anchor, size);
    if (anchor.x() + size.width() - 1 <= area.right()) return QPoint(anchor.x(), anchor.y() + 1);
    QPoint place(area.right() - size.width() - 1, anchor.y());
    const QPoint bottomRight = combo->mapToGlobal(QPoint(combo->width() - 1, combo->height() - 1));
    QScreen* other = QGuiApplication::screenAt(bottomRight);
    if (other && other != screen && other->geometry().contains(bottomRight) &&
        area.right() - anchor.x() < bottomRight.x() - other->geometry().left()) {
        place = QPoint(other->geometry().left(), bottomRight.y());
    }
    return place;
}

QRect CVRQComboBoxDropdown::PopupGeometry() const {
    bool below = true;
    const QSize size = SizeHint_Protected(&below);
    QPoint place = Position_Protected(size);
    CVRQMultiFunctionComboBox* combo = parentComboBox();
    if (!below && combo) place.setY(place.y() - combo->height() - size.height());
    return QRect(place, size);
}

void CVRQComboBoxDropdown::showEvent(QShowEvent* event) {
    const QRect geometry = PopupGeometry();
    setGeometry(geometry);
    resize(geometry.size());
    QTreeView::showEvent(event);
}

void CVRQComboBoxDropdown::resizeEvent(QResizeEvent* event) {
    const QRect geometry = PopupGeometry();
    if (geometry != this->geometry()) setGeometry(geometry);
    QTreeView::resizeEvent(event);
}

void CVRQComboBoxDropdown::mouseMoveEvent(QMouseEvent* event) { setCurrent(indexAt(event->pos())); }

void CVRQComboBoxDropdown::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    CVRQMultiFunctionComboBox* combo = parentComboBox();
    const QModelIndex source = combo ? combo->proxyModel()->mapToSource(index) : QModelIndex();
    const CVRQComboBoxItem* item = combo ? combo->itemModel()->itemFromIndex(source) : nullptr;
    if (item && item->m_separator) {
        const int y = option.rect.center().y();
        painter->save();
        painter->setPen(Qt::black);
        painter->drawLine(option.rect.left() + 1, y, option.rect.left() + width() - 4, y);
        painter->restore();
        return;
    }
    QStyleOptionViewItem opt = option;
    if (index == currentIndex()) {
        opt.state |= QStyle::State_Selected;
    } else if (combo && combo->multiSelect()) {
        // the base drawing
    } else if (selectionModel() && selectionModel()->isSelected(index)) {
        opt.palette.setColor(QPalette::Highlight, opt.palette.color(QPalette::Active, QPalette::Base));
        opt.palette.setColor(QPalette::HighlightedText, opt.palette.color(QPalette::Active, QPalette::Text));
    }
    QTreeView::drawRow(painter, opt, index);
}

void CVRQComboBoxDropdown::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    const bool enabled = index.flags().testFlag(Qt::ItemIsEnabled);
    painter->fillRect(rect, palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Base));
    QTreeView::drawBranches(painter, rect, index);
}

// ---- delegate ----

CVRQComboBoxDropdownDelegate::CVRQComboBoxDropdownDelegate(CVRQMultiFunctionComboBox* owner)
    : QItemDelegate(owner), m_owner(owner) {}

void CVRQComboBoxDropdownDelegate::drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                                               const QString& text) const {
    const bool highlighting =
        m_owner && ((m_owner->filteredTypeAhead() && !m_owner->typeAheadText().isEmpty()) ||
                    (!m_owner->readOnly() && m_owner->lineEdit() && m_owner->completer()));
    if (!highlighting) {
        QItemDelegate::drawDisplay(painter, option, rect, text);
        return;
    }
    painter->save();
    QPalette::ColorGroup group = QPalette::Disabled;
    if (option.state.testFlag(QStyle::State_Enabled)) {
        group = option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    }
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    QColor textColour = option.palette.color(group, QPalette::Text);
    if (selected) {
        painter->fillRect(rect, option.palette.brush(group, QPalette::Highlight));
        textColour = option.palette.color(group, QPalette::HighlightedText);
    }
    if (option.state.testFlag(QStyle::State_Editing)) {
        painter->setPen(option.palette.color(group, QPalette::Text));
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter->setFont(option.font);
    QRect textRect = rect.adjusted(5, 0, -5, 0);
    CTypeAheadHelperList pieces;
    SplitTextAroundHighlight(text, m_owner->typeAheadText(), &pieces);
    CZQColor red;
    red.SetRawColorValue(0xFF0000);
    const QColor highlightColour = selected ? CalculateComplementaryColor(red) : QColor(Qt::red);
    for (uint32_t i = 1; i <= pieces.GetCount(); ++i) {
        const CTypeAheadHelper* piece = pieces.PieceAt(i);
        if (!piece) continue;
        if (piece->highlighted) {
            QFont plain = painter->font();
            plain.setUnderline(false);
            plain.setWeight(QFont::Normal);
            plain.setStyle(QFont::StyleNormal);
            painter->setFont(plain);
        }
        painter->setPen(piece->highlighted ? highlightColour : textColour);
        bool last = false;
        const QString shown = FitTypeAheadPiece(piece->text, i == 1, painter->fontMetrics(), option.textElideMode,
                                                textRect.width(), &last);
        painter->drawText(textRect, static_cast<int>(option.displayAlignment), shown);
        textRect.setLeft(textRect.left() + painter->fontMetrics().horizontalAdvance(shown));
        if (last) break;
    }
    pieces.EmptyListAndDeleteContents();
    painter->restore();
}
