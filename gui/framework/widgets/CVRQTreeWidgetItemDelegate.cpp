#include "gui/framework/widgets/CVRQTreeWidgetItemDelegate.h"

#include <QPainter>
#include <QPixmap>

#include "foundation/richtext/CZQColor.h"
#include "gui/framework/coreqt/CZQColorQt.h"
#include "gui/framework/widgets/CVRQTreeWidget.h"
#include "gui/framework/widgets/CVRQTreeWidgetItem.h"

// ---- pieces ----

void CTypeAheadHelperList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= GetCount(); ++i) delete PieceAt(i);
    Clear();
}

CTypeAheadHelper* CTypeAheadHelperList::PieceAt(uint32_t index) const {
    CTypeAheadHelper* piece = nullptr;
    return FetchItemAt(index, &piece) ? piece : nullptr;
}

namespace {

void AppendPiece(CTypeAheadHelperList* pieces, const QString& text, bool highlighted) {
    auto* piece = new CTypeAheadHelper{text, highlighted};
    pieces->InsertItemsAt(1, LArray::index_Last, &piece);
}

// U+2026 then U+200F: the foundation's elision marker.
const QString& ElisionMarker() {
    static const QString marker = QString::fromUtf8("\xE2\x80\xA6\xE2\x80\x8F");
    return marker;
}

const QString& PlainEllipsis() {
    static const QString ellipsis = QString::fromUtf8("\xE2\x80\xA6");
    return ellipsis;
}

}  // namespace

void SplitTextAroundHighlight(const QString& text, const QString& highlight, CTypeAheadHelperList* pieces) {
    if (!pieces) return;
    int p = 0;
    if (!highlight.isEmpty()) {
        for (;;) {
            const int f = text.indexOf(highlight, p, Qt::CaseInsensitive);
            if (f < 0) break;
            if (f > p) AppendPiece(pieces, text.mid(p, f - p), false);
            AppendPiece(pieces, text.mid(f, highlight.length()), true);
            p = f + highlight.length();
        }
    }
    if (p < text.length()) AppendPiece(pieces, text.mid(p), false);
}

QString FitTypeAheadPiece(const QString& piece, bool first, const QFontMetrics& fm, Qt::TextElideMode mode,
                          int available, bool* shortened) {
    QString shown = piece;
    const bool multiLine = shown.contains(QLatin1Char('\n')) || shown.contains(QChar(0x2028));
    *shortened = false;
    if (multiLine || fm.horizontalAdvance(shown) <= available) {
        if (shown.endsWith(ElisionMarker())) shown = shown.left(shown.length() - 2) + PlainEllipsis();
        return shown;
    }
    *shortened = true;
    if (!first && shown.length() == 1) return PlainEllipsis();
    if (shown.endsWith(ElisionMarker())) shown.chop(2);
    return fm.elidedText(shown, mode, available);
}

// ---- the delegate ----

CVRQTreeWidgetItemDelegate::CVRQTreeWidgetItemDelegate(QObject* parent) : QItemDelegate(parent) {}

void CVRQTreeWidgetItemDelegate::AddSectionElideModeOverride(int column, Qt::TextElideMode mode) {
    m_elideOverrides.insert(column, mode);
}

void CVRQTreeWidgetItemDelegate::ClearElideModeOverrides() { m_elideOverrides.clear(); }

void CVRQTreeWidgetItemDelegate::AdjustStyleOptionForIndex(const QStyleOptionViewItem& in, QStyleOptionViewItem& out,
                                                          const QModelIndex& index) const {
    out = in;
    const auto mode = m_elideOverrides.constFind(index.column());
    if (mode != m_elideOverrides.constEnd()) out.textElideMode = *mode;
    const QVariant disabled = index.data(kVRQPsuedoDisabledRole);
    if (disabled.isValid() && disabled.toBool()) out.state &= ~QStyle::State_Enabled;
    if (out.state.testFlag(QStyle::State_MouseOver) && m_hoverRow) out.state |= QStyle::State_Selected;
}

bool CVRQTreeWidgetItemDelegate::IsHoverRowItem(const QStyleOptionViewItem& option) const {
    return option.state.testFlag(QStyle::State_MouseOver) && m_hoverRow;
}

bool CVRQTreeWidgetItemDelegate::IsItemInHighlightState(const QStyleOptionViewItem& option) const {
    return option.state.testFlag(QStyle::State_Selected);
}

void CVRQTreeWidgetItemDelegate::SplitDisplayTextWithHighlightString(const QString& text,
                                                                    CTypeAheadHelperList* pieces) const {
    SplitTextAroundHighlight(text, m_highlightText, pieces);
}

void CVRQTreeWidgetItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    QStyleOptionViewItem adjusted;
    AdjustStyleOptionForIndex(option, adjusted, index);
    QItemDelegate::paint(painter, adjusted, index);
}

QSize CVRQTreeWidgetItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem adjusted;
    AdjustStyleOptionForIndex(option, adjusted, index);
    if (!m_rowHeightAdjustment) return QItemDelegate::sizeHint(adjusted, index);
    const QVariant decoration = index.data(Qt::DecorationRole);
    QPixmap picture;
    if (decoration.canConvert<QPixmap>() && decoration.userType() == QMetaType::QPixmap) {
        picture = qvariant_cast<QPixmap>(decoration);
    } else if (decoration.canConvert<QIcon>()) {
        picture = qvariant_cast<QIcon>(decoration).pixmap(QSize(32, 32), QIcon::Normal, QIcon::Off);
    }
    adjusted.decorationSize.setHeight(picture.isNull() ? 0 : picture.height());
    QSize size = QItemDelegate::sizeHint(adjusted, index);
    size.rheight() += picture.isNull() ? 2 : 1;
    return size;
}

bool CVRQTreeWidgetItemDelegate::IsHyperlinkTextUnderMouse(const QRect& rect) const {
    auto* tree = qobject_cast<CVRQTreeWidget*>(parent());
    if (!tree) return false;
    QModelIndex index = tree->indexAt(rect.center());
    const QPoint pos = tree->viewport()->mapFromGlobal(QCursor::pos());
    return index.isValid() && rect.contains(pos) && index.data(kVRQLinkKindRole).toInt() != 0 &&
           index.data(kVRQLinkHoverUnderlineRole).toInt() == 1 && tree->IsPointOnHyperlinkTextForIndex(pos, index);
}

void CVRQTreeWidgetItemDelegate::drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                                             const QString& text) const {
    painter->save();
    QPalette::ColorGroup group = QPalette::Disabled;
    if (option.state.testFlag(QStyle::State_Enabled)) {
        group = option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    }
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    if (selected) {
        painter->fillRect(rect, option.palette.brush(group, QPalette::Highlight));
        painter->setPen(option.palette.color(group, QPalette::HighlightedText));
    } else {
        painter->setPen(option.palette.color(group, QPalette::Text));
    }
    const bool linkUnderMouse = IsHyperlinkTextUnderMouse(rect);
    if (option.state.testFlag(QStyle::State_Editing)) {
        painter->save();
        painter->setPen(option.palette.color(group, QPalette::Text));
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
    painter->setFont(option.font);
    QRect textRect = rect.adjusted(5, 0, -5, 0);

    CTypeAheadHelperList pieces;
    SplitDisplayTextWithHighlightString(text, &pieces);
    CZQColor highlight;
    highlight.SetRawColorValue(m_highlightColor.rgb() & 0xFFFFFF);
    const QColor complementary = CalculateComplementaryColor(highlight);

    for (uint32_t i = 1; i <= pieces.GetCount(); ++i) {
        CTypeAheadHelper* piece = pieces.PieceAt(i);
        if (!piece) continue;
        painter->save();
        QFont font = painter->font();
        if (piece->highlighted) {
            font.setUnderline(m_highlightUnderline);
            font.setWeight(m_highlightBold ? 75 : 50);
            font.setStyle(static_cast<QFont::Style>(m_highlightFontStyle));
            painter->setPen(selected ? complementary : m_highlightColor);
        } else {
            painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        }
        if (linkUnderMouse) font.setUnderline(true);
        painter->setFont(font);
        bool last = false;
        const QString shown = FitTypeAheadPiece(piece->text, i == 1, painter->fontMetrics(), option.textElideMode,
                                                textRect.width(), &last);
        painter->drawText(textRect, static_cast<int>(option.displayAlignment), shown);
        textRect.setLeft(textRect.left() + painter->fontMetrics().horizontalAdvance(shown));
        painter->restore();
        if (last) break;
    }
    pieces.EmptyListAndDeleteContents();
    painter->restore();
}
