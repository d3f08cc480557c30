// Whether a window shows its texts whole, measured as the user sees them:
// a list's shown columns that lie past its right edge, a line edit that
// scrolls its text, a combo box whose chosen entry is cut, each described
// ("title: ends at 812 of 640"); and whether a window is as wide as its
// screen lets it be (then a text may stay cut: there is no more room).
#pragma once

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTreeView>
#include <QVariant>

namespace tmoxqtest {

// The shown columns that end past the list's visible width (scrolled to
// its left side).
inline QStringList ColumnsPastTheEdge(const QTreeView* view) {
    QStringList past;
    const QHeaderView* header = view->header();
    const int visible = view->viewport()->width();
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) continue;
        const int end = header->sectionPosition(column) + header->sectionSize(column);
        if (end > visible)
            past << QStringLiteral("%1: ends at %2 of %3")
                        .arg(view->model()->headerData(column, Qt::Horizontal).toString())
                        .arg(end)
                        .arg(visible);
    }
    return past;
}

// Empty when the line edit shows its whole text: the cursor moves from the
// text's start to its end by the text's whole width, which a field that
// scrolls its text cannot. The cursor is put back.
inline QString LineEditCut(QLineEdit* edit) {
    const QString text = edit->displayText();
    if (text.isEmpty()) return QString();
    const int cursor = edit->cursorPosition();
    const auto cursorX = [edit](int position) {
        edit->setCursorPosition(position);
        edit->repaint();  // the line edit places its text as it paints
        return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    };
    const int start = cursorX(0);
    const int end = cursorX(text.size());
    edit->setCursorPosition(cursor);
    const int whole = edit->fontMetrics().horizontalAdvance(text);
    if (end - start >= whole - 1) return QString();
    return QStringLiteral("%1: %2 of %3 pixels shown").arg(text).arg(end - start).arg(whole);
}

// Empty when the combo box's chosen entry fits its text field (beside its
// icon).
inline QString ComboCut(const QComboBox* combo) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    int room = field.width() - 2;  // the label's one pixel on either side
    const int row = combo->currentIndex();
    if (row >= 0 && !combo->itemIcon(row).isNull()) room -= combo->iconSize().width() + 4;
    const int whole = combo->fontMetrics().horizontalAdvance(combo->currentText());
    if (whole <= room) return QString();
    return QStringLiteral("%1: %2 of %3 pixels").arg(combo->currentText()).arg(room).arg(whole);
}

// The window's frame spans its screen's width: it cannot widen any more.
inline bool AtTheScreensWidth(const QWidget* window) {
    const QScreen* screen = window->screen();
    return screen && window->frameGeometry().width() >= screen->availableGeometry().width();
}

}  // namespace tmoxqtest
