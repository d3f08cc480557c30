/*
 * Walks the rows directly under the list's root index and asks the selection model about each, so
 * selected rows come back in row order, whatever order they were picked in. Selecting a single row
 * drops the old selection first, then selects, makes current and scrolls to the new one.
 */
#include "gui/framework/widgets/CMOXListView.h"

#include <QFocusEvent>

QModelIndexList CMOXListView::selectedIndexes() const {
    QModelIndexList found;
    if (!model() || !selectionModel()) return found;
    for (QModelIndex at = model()->index(0, 0, rootIndex()); at.isValid(); at = at.sibling(at.row() + 1, at.column())) {
        if (selectionModel()->isSelected(at)) found.append(at);
    }
    return found;
}

QModelIndex CMOXListView::GetFirstSelectedModelIndex() const {
    if (!model() || !selectionModel()) return QModelIndex();
    for (QModelIndex at = model()->index(0, 0, rootIndex()); at.isValid(); at = at.sibling(at.row() + 1, at.column())) {
        if (selectionModel()->isSelected(at)) return at;
    }
    return QModelIndex();
}

void CMOXListView::SelectItemAndEnsureVisible(QModelIndex& index) {
    QItemSelectionModel* selection = selectionModel();
    if (!selection || !index.isValid()) return;
    // While signals are blocked, listeners hear nothing of the dropped rows; they get one
    // selectionChanged, from the select below.
    const bool blocked = selection->blockSignals(true);
    selection->clearSelection();
    selection->blockSignals(blocked);
    selection->select(index, QItemSelectionModel::Select);
    selection->setCurrentIndex(index, QItemSelectionModel::Current);
    scrollTo(index, EnsureVisible);
}

void CMOXListView::SelectFirstRow() {
    if (!model()) return;
    QModelIndex first = model()->index(0, 0, rootIndex());
    SelectItemAndEnsureVisible(first);
}

void MOXTextEdit::focusOutEvent(QFocusEvent* event) {
    // focusLost goes out before QTextEdit has handled the event.
    if (event->type() == QEvent::FocusOut) emit focusLost();
    QTextEdit::focusOutEvent(event);
}
