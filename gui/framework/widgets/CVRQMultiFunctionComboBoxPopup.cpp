// The multi-function combo box's popup: opening and closing, the keys and
// the mouse on the box and in its popup, type-ahead and completion.
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegExp>
#include <QTimer>

#include "gui/framework/widgets/CVRQClickableLabel.h"
#include "gui/framework/widgets/CVRQComboBoxDropdown.h"
#include "gui/framework/widgets/CVRQComboBoxItemModel.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"

// The typed text is an expression: "v1.2" also shows "v102", and an
// expression left open ("(") shows no row until it is closed or removed.
void CVRQMultiFunctionComboBox::setFilterFromText(const QString& text) {
    // An empty text gives an empty expression, which matches every row, so callers pass a cleared
    // m_typeAheadText to bring the whole list back.
    m_proxy->setFilterRegExp(QRegExp(text, Qt::CaseInsensitive, QRegExp::RegExp));
}

// Open: remember the selection, filter, pick a first row, sync the current
// row (read-only) or commit the typed text (editable), then show.
// Close: hide, drop the typed text and the filter, show the selection.
void CVRQMultiFunctionComboBox::toggleDropdown(bool show, bool syncCurrent) {
    // The id is taken only while nothing is remembered. A key typed on the closed box has already
    // stored it in keyPressEventFilter, and that earlier value must win, because type-ahead may
    // have moved the current row since.
    if (show && !m_multiSelect && m_rememberedSelection == kNothingRemembered) {
        m_rememberedSelection = GetSelItemData(0);
    }
    if (m_filteredTypeAhead) {
        bool needFirst = false;
        if (show) {
            // Both tests run before the new filter is set, so they look at the rows the old filter
            // left.
            needFirst = m_proxy->rowCount() == 0 || !selectedIndex().isValid();
        } else {
            m_typeAheadText.clear();
        }
        setFilterFromText(m_typeAheadText);
        if (needFirst && m_controlMode == mode_Normal) {
            const QModelIndex first = proxyOf(m_model->index(0, 0));
            if (syncCurrent) m_dropdown->setCurrent(first);
            // The first row is selected with signals on. The remembered id is saved around that
            // call so that Escape still leads back to the selection from before the opening, not
            // to this automatic pick.
            const uint32_t remembered = m_rememberedSelection;
            setItemSelected(first, QItemSelectionModel::Select, false, false);
            m_rememberedSelection = remembered;
        }
        m_dropdown->viewport()->update();
    }
    // Cleared ahead of both branches: a box without entries leaves further down with the flag
    // still false, so keys go on treating it as closed.
    m_popupShown = false;
    if (!show) {
        // The mouse release may go to the popup instead of the box, so closing also ends the
        // pressed state of the arrow.
        m_arrowPressed = false;
        // The filters must go before hide(). Hiding a focused widget sends it FocusOut, which
        // dropdownEventFilter would take for a dismissal, calling this method again and restoring
        // the old selection over a fresh choice.
        m_dropdown->removeEventFilter(this);
        m_dropdown->viewport()->removeEventFilter(this);
        m_dropdown->hide();
        // Repeated for boxes without filtered type-ahead, which skipped the block at the top.
        m_typeAheadText.clear();
        setFilterFromText(m_typeAheadText);
        m_proxy->invalidate();
        if (!m_lineEdit) updateCtrlText();
        return;
    }
    if (m_entryCount <= 0) return;
    // An editable box opens with all its rows: text already in the line edit doesn't narrow the
    // list until the next key.
    if (m_lineEdit) {
        m_typeAheadText.clear();
        setFilterFromText(m_typeAheadText);
    }
    m_popupShown = true;
    // syncCurrent is false when a typed key opens the popup. Syncing would then blank the display
    // text that typeAhead has just set.
    if (syncCurrent) {
        if (m_readOnly) {
            QModelIndex current = selectedIndex();
            if (!current.isValid()) current = proxyOf(m_model->index(0, 0));
            m_dropdown->setCurrent(current);
            // While the popup is shown, typeAhead appends each key to m_displayText, so it has to
            // start out empty or the first letter would be added to the selected entry's text.
            if (m_multiSelect || m_typeAhead) setDisplayText(QString());
        } else {
            commitLineEditText();
        }
    }
    // Keys and focus changes arrive at the list, mouse events at its viewport, so both are
    // watched. Qt keeps one registration per filter object, so installing again doesn't double the
    // events.
    m_dropdown->installEventFilter(this);
    m_dropdown->viewport()->installEventFilter(this);
    m_dropdown->show();
    m_dropdown->setFocus();
}

// Turns the line edit's text into a selection. Only an exact match counts: with an entry "Any",
// typing "any" finds nothing. Without a match an existing selection is cleared and id 0 is
// announced; if nothing was selected either, nothing is emitted, so leaving the field repeatedly
// with unknown text stays quiet.
void CVRQMultiFunctionComboBox::commitLineEditText() {
    if (!m_lineEdit) return;
    const QModelIndex match = m_model->findByText(m_lineEdit->text(), Qt::CaseSensitive);
    if (match.isValid()) {
        setItemSelected(match, QItemSelectionModel::Select, false, false);
    } else if (selectionModelHasSelection()) {
        m_dropdown->selectionModel()->clear();
        m_dropdown->setCurrent(m_model->index(0, 0));
        emitChanged(0);
    }
}

// Closes the popup without a choice: rows the typed text filtered away may
// have moved the list's selection, so the selection from before it opened
// comes back.
void CVRQMultiFunctionComboBox::dismissDropdown() {
    // Closing comes first because it drops the filter: the remembered row is then back in the list
    // when the selection returns to it.
    toggleDropdown(false, true);
    if (m_rememberedSelection != kNothingRemembered) slotRestorePreviousSelection();
}

// Returning true keeps the event from the watched widget. Keys are tried first; a key not handled
// there also passes dropdownEventFilter untouched and reaches the list.
bool CVRQMultiFunctionComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && keyPressEventFilter(static_cast<QKeyEvent*>(event))) return true;
    if (event->type() == QEvent::PolishRequest) entriesChanged();
    if (watched == m_dropdown || watched == m_dropdown->viewport()) return dropdownEventFilter(event);
    return false;
}

// Moves one row up or down. With filtering it walks the proxy, so filtered rows are skipped;
// otherwise it walks the item model and maps the result. An open popup only changes its current
// row, while a closed single-selection box selects at once and emits. The key counts as handled
// even at either end of the list.
bool CVRQMultiFunctionComboBox::moveCurrent(bool up) {
    const QModelIndex current = m_dropdown->currentIndex();
    QModelIndex target;
    if (!current.isValid()) {
        target = m_proxy->index(0, 0);
    } else if (m_filteredTypeAhead) {
        target = up ? m_proxy->itemAbove(current) : m_proxy->itemBelow(current);
    } else {
        const QModelIndex source = sourceOf(current);
        target = proxyOf(up ? m_model->itemAbove(source) : m_model->itemBelow(source));
    }
    if (!target.isValid()) return true;
    if (m_popupShown) {
        m_dropdown->setCurrent(target);
    } else if (!m_multiSelect) {
        setItemSelected(target, QItemSelectionModel::Select, true, false);
    }
    return true;
}

bool CVRQMultiFunctionComboBox::keyPressEventFilter(QKeyEvent* event) {
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    const bool visible = m_popupShown;
    switch (event->key()) {
    case Qt::Key_Escape:
        if (visible && !alt) {
            dismissDropdown();
            return true;
        }
        break;
    case Qt::Key_F4:
        // With Alt held, an open popup swallows F4, while a closed one lets it through to the
        // window.
        if (visible) {
            if (!alt) toggleDropdown(false, true);
            return true;
        }
        if (!alt) {
            toggleDropdown(true, true);
            return true;
        }
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (visible && !alt) {
            const QModelIndex current = m_dropdown->currentIndex();
            // The id is read now because closing changes the filter and with it the proxy rows.
            // The selection is made silently and announced only after the popup is closed and the
            // focus has moved on, so receivers of the signal don't run in the middle of that.
            const uint32_t id = sourceOf(current).data(Qt::UserRole).toUInt();
            const bool selected =
                !m_multiSelect && current.isValid() && setItemSelected(current, QItemSelectionModel::Select, true, true);
            if (m_dropdown->hasFocus()) setFocus();
            toggleDropdown(false, true);
            const bool consumed = QWidget::event(event);
            if (selected) emitChanged(id);
            if (consumed) return true;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (visible) {
            // Mapped to the item model before closing, since dropping the filter renumbers the
            // proxy rows. If an unsorted list is filtered down to source rows 3 and 7, proxy row 1
            // is source row 7; once the filter is gone, proxy row 1 is source row 1.
            const QModelIndex row = sourceOf(m_dropdown->currentIndex());
            toggleDropdown(false, true);
            setItemSelected(row, QItemSelectionModel::Select, true, false);
            return true;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Alt+Down opens, and either arrow with Alt closes. Alt+Up on a closed box is consumed
        // without effect.
        if (alt) {
            if (visible) {
                toggleDropdown(false, true);
            } else if (event->key() == Qt::Key_Down) {
                toggleDropdown(true, true);
            }
            return true;
        }
        return moveCurrent(event->key() == Qt::Key_Up);
    default:
        break;
    }
    // Shift is absent from this mask because it is part of ordinary typing.
    if (!m_typeAhead || (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))) return false;
    // Must happen before the key is handled: searching without a filter changes the current row,
    // and by the time toggleDropdown runs the original selection could be gone.
    if (!m_popupShown && !m_multiSelect && m_rememberedSelection == kNothingRemembered) {
        m_rememberedSelection = GetSelItemData(0);
    }
    const bool handled = handleTypeAhead(event->key(), event->text());
    if (handled && !m_popupShown) toggleDropdown(true, false);
    return handled;
}

// The shown popup then takes the height of the rows left, whether the key
// was handled or not (Delete empties the filter and brings every row back).
bool CVRQMultiFunctionComboBox::handleTypeAhead(int key, const QString& text) {
    const bool handled = typeAhead(key, text);
    if (m_popupShown) m_dropdown->resize(m_dropdown->sizeHint());
    return handled;
}

// Filtering: the typed text (leading blanks dropped) filters the rows as an
// expression. Otherwise the first entry starting with it becomes current,
// searching from the current row along its siblings and then from the top.
bool CVRQMultiFunctionComboBox::typeAhead(int key, const QString& text) {
    // With multiple selection, Space is a command and never part of the typed text: it opens a
    // closed popup and toggles the current row of an open one. On a disabled row it is consumed
    // without effect.
    if (key == Qt::Key_Space && m_multiSelect) {
        if (m_popupShown) {
            const QModelIndex current = m_dropdown->currentIndex();
            if (current.isValid() && current.flags().testFlag(Qt::ItemIsEnabled) &&
                setItemSelected(current, QItemSelectionModel::Toggle, false, false)) {
                setDisplayText(QString());
            }
        } else {
            setDisplayText(QString());
            toggleDropdown(true, false);
        }
        return true;
    }
    if (m_entryCount <= 0) return false;
    // In a closed box m_displayText holds the selected text, so typing starts afresh. Typing "a"
    // gives "a" and opens the popup; "b" then gives "ab".
    QString typed = m_popupShown ? m_displayText : QString();
    QModelIndex start;
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // These keys reset the filter but report false, leaving their real action to the caller or the
    // list.
    case Qt::Key_Delete:
        if (m_filteredTypeAhead) {
            m_typeAheadText.clear();
            setFilterFromText(m_typeAheadText);
            m_dropdown->viewport()->update();
        }
        return false;
    case Qt::Key_Backspace:
        // Shorter text can match an earlier entry, so the search restarts at the top. On empty
        // text chop() does nothing.
        typed.chop(1);
        setDisplayText(typed);
        start = proxyOf(m_model->index(0, 0));
        break;
    default:
        // Keys that produce no text, such as Shift alone, end here.
        if (text.isEmpty()) return false;
        typed += text;
        setDisplayText(typed);
        // The search includes the current row, so it stays put while it still matches: on "alpha",
        // going from "a" to "al" doesn't move.
        start = m_dropdown->currentIndex().isValid() ? m_dropdown->currentIndex() : proxyOf(m_model->index(0, 0));
        break;
    }
    if (m_filteredTypeAhead) {
        QString filter = typed;
        filter.remove(QRegExp(QStringLiteral("^\\s+")));
        m_typeAheadText = filter;
        setFilterFromText(filter);
        m_dropdown->viewport()->update();
    } else if (!typed.isEmpty()) {
        // Wraps around in two passes. With five flat rows and row 3 current, the first looks at
        // rows 3 and 4, the second at 0, 1 and 2, stopping before row 3.
        const QModelIndex from = sourceOf(start);
        const QModelIndex top = m_model->index(0, 0);
        QModelIndex found = findNextItemMatchingStr(typed, from, QModelIndex());
        if (!found.isValid() && from != top) found = findNextItemMatchingStr(typed, top, from);
        if (found.isValid()) m_dropdown->setCurrent(found);
    } else {
        m_dropdown->setCurrent(start);
    }
    return true;
}

// From `start` along its siblings, up to `stop`: an entry (a row without
// children) whose text begins with the typed text, or the first such entry
// inside a row with children (never compared itself). The rows after the
// start's last sibling are left to the search from the top.
QModelIndex CVRQMultiFunctionComboBox::findNextItemMatchingStr(const QString& text, QModelIndex start,
                                                               const QModelIndex& stop) const {
    // Accepts proxy or item-model indexes, but returns an item-model index.
    const QModelIndex first = sourceOf(start);
    if (!first.isValid()) return {};
    const QModelIndex end = sourceOf(stop);
    const QModelIndex parent = first.parent();
    for (int r = first.row(); r < m_model->rowCount(parent); ++r) {
        const QModelIndex row = m_model->index(r, 0, parent);
        if (end.isValid() && row == end) return {};
        if (m_model->rowCount(row) == 0) {
            // A literal prefix, unlike the filter: "v1." matches "v1.2" here but not "v102".
            if (row.data(Qt::DisplayRole).toString().startsWith(text, Qt::CaseInsensitive)) return row;
            continue;
        }
        const QModelIndex found = findChildItemMatchingStr(text, row, stop);
        if (found.isValid()) return found;
    }
    return {};
}

// The same walk from the row's first child.
QModelIndex CVRQMultiFunctionComboBox::findChildItemMatchingStr(const QString& text, const QModelIndex& parent,
                                                                const QModelIndex& stop) const {
    const QModelIndex source = sourceOf(parent);
    if (!source.isValid() || m_model->rowCount(source) == 0) return {};
    return findNextItemMatchingStr(text, m_model->index(0, 0, source), stop);
}

// True means the event is eaten and the list's own handling never runs. Choosing happens on
// release; the press only detects clicks outside and decides whether the tree may see it.
bool CVRQMultiFunctionComboBox::dropdownEventFilter(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return true;
        // Global coordinates give the same test whether the list or its viewport got the event.
        const bool outside = !m_dropdown->rect().contains(m_dropdown->mapFromGlobal(mouse->globalPos()));
        if (outside) {
            toggleDropdown(false, true);
            if (m_rememberedSelection != kNothingRemembered) {
                // The restore waits for the event loop, so it runs after this press has been fully
                // handled.
                QTimer::singleShot(0, this, &CVRQMultiFunctionComboBox::slotRestorePreviousSelection);
            }
        }
        if (m_controlMode == mode_Normal) return true;
        if (m_controlMode == mode_Grouped && !m_multiSelect) {
            // A press within the indentation goes to the tree, so groups can still be expanded.
            // With an indentation of 20, x = 12 passes and x = 40 is eaten.
            return m_dropdown->viewport()->mapFromGlobal(mouse->globalPos()).x() > m_dropdown->indentation();
        }
        return outside;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool inside = m_dropdown->rect().contains(m_dropdown->mapFromGlobal(mouse->globalPos()));
        if (mouse->button() != Qt::LeftButton || !inside) return true;
        const QModelIndex current = m_dropdown->currentIndex();
        if (!noSelectionMode()) {
            const auto flag = m_multiSelect ? QItemSelectionModel::Toggle : QItemSelectionModel::Select;
            // A single-selection popup closes only when the row was accepted; otherwise it stays
            // open for another try.
            if (setItemSelected(current, flag, true, false) && !m_multiSelect) {
                if (m_dropdown->hasFocus()) setFocus();
                toggleDropdown(false, true);
            }
            return true;
        }
        const int x = m_dropdown->viewport()->mapFromGlobal(mouse->globalPos()).x();
        // The strip left of the row's content belongs to the tree. At depth 2 with an indentation
        // of 20, x up to 40 is passed on and 41 toggles the row.
        if (x <= m_model->depth(sourceOf(current)) * m_dropdown->indentation()) return false;
        if (current.isValid() && current.flags().testFlag(Qt::ItemIsEnabled)) {
            // The popup stays open so that several boxes can be checked; the shown text catches up
            // when toggleDropdown closes it.
            setItemSelected(current, QItemSelectionModel::Toggle, false, false);
        }
        return true;
    }
    // Qt sends this in place of the second press. Both releases still arrive, so a double-click
    // toggles a row twice where releases toggle.
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::FocusOut:
    case QEvent::Close:
        // Left without a choice (another window taken, the popup closed):
        // as Escape.
        dismissDropdown();
        return true;
    default:
        return false;
    }
}

void CVRQMultiFunctionComboBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QStyleOptionComboBox opt = getStyleOption();
    const QStyle::SubControl part = style()->hitTestComplexControl(QStyle::CC_ComboBox, &opt, event->pos(), this);
    const bool arrow = part == QStyle::SC_ComboBoxArrow;
    // The arrow opens the popup in either mode, the rest of the box only when read-only, because
    // in an editable box that area is for the text.
    if ((arrow || m_readOnly) && !m_dropdown->isVisible()) {
        if (arrow) {
            m_arrowPressed = true;
            update(qawButtonRect());
        }
        toggleDropdown(true, true);
    }
}

void CVRQMultiFunctionComboBox::mouseReleaseEvent(QMouseEvent*) {
    if (!m_arrowPressed) return;
    m_arrowPressed = false;
    update(qawButtonRect());
}

void CVRQMultiFunctionComboBox::focusInEvent(QFocusEvent* event) {
    update();
    // The box itself holds the focus and passes the event on, so the line edit behaves as focused
    // while the keys arrive in keyPressEvent.
    if (m_lineEdit) QCoreApplication::sendEvent(m_lineEdit, event);
}

void CVRQMultiFunctionComboBox::focusOutEvent(QFocusEvent* event) {
    update();
    if (!m_lineEdit) return;
    QCoreApplication::sendEvent(m_lineEdit, event);
    commitLineEditText();
}

// The editable mode: keys go to the line edit; the completer's popup
// follows the text unless a modifier other than Shift is held or the text
// is empty or ends a word.
void CVRQMultiFunctionComboBox::keyPressEvent(QKeyEvent* event) {
    if (!m_lineEdit) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    const bool special = key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
                         key == Qt::Key_Return || key == Qt::Key_Enter;
    QAbstractItemView* popup = m_completer ? m_completer->popup() : nullptr;
    // Ignored so that the completer's open popup can act on them, for instance to accept or close,
    // instead of the line edit.
    if (popup && popup->isVisible() && special) {
        event->ignore();
        return;
    }
    QCoreApplication::sendEvent(m_lineEdit, event);
    QWidget::keyPressEvent(event);
    // Runs after the line edit has taken the key, so the filter includes the new character.
    if (!special && m_filteredTypeAhead) {
        m_typeAheadText = m_lineEdit->text();
        setFilterFromText(m_typeAheadText);
    }
    if (!popup) return;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods != Qt::NoModifier && !mods.testFlag(Qt::ShiftModifier)) {
        popup->hide();
    } else if (event->text().isEmpty() || event->text().endsWith(QLatin1Char(' ')) || m_lineEdit->text().isEmpty()) {
        popup->hide();
    } else {
        if (m_lineEdit->text() != m_completer->completionPrefix()) {
            // With filtering on, the prefix is left alone, as the proxy already follows the typed
            // text.
            if (!m_filteredTypeAhead) m_completer->setCompletionPrefix(m_lineEdit->text());
            popup->setCurrentIndex(m_completer->completionModel()->index(0, 0));
        }
        m_completer->complete();
    }
    if (popup->isVisible()) popup->viewport()->update();
}

// Selects no entry. That is left to commitLineEditText, which reads the line edit when focus
// leaves or the popup opens.
void CVRQMultiFunctionComboBox::InsertCompletion(const QString& inCompletion) {
    if (m_lineEdit) setDisplayText(inCompletion);
}

void CVRQMultiFunctionComboBox::itemExpanded(const QModelIndex& index) {
    const QModelIndex source = sourceOf(index);
    if (source.data(Qt::UserRole).toUInt() != kVRQComboGroupDataId) return;
    if (!m_expandedIcon.isNull()) m_model->setData(source, m_expandedIcon, Qt::DecorationRole);
    // The number of visible rows has changed, so the height is adjusted even when no icon is set.
    m_dropdown->resize(m_dropdown->sizeHint());
}

void CVRQMultiFunctionComboBox::itemCollapsed(const QModelIndex& index) {
    const QModelIndex source = sourceOf(index);
    if (source.data(Qt::UserRole).toUInt() != kVRQComboGroupDataId) return;
    if (!m_collapsedIcon.isNull()) m_model->setData(source, m_collapsedIcon, Qt::DecorationRole);
    m_dropdown->resize(m_dropdown->sizeHint());
}

// Requires a remembered id, which the callers check beforehand. The selection is restored
// silently, and the id is reset last so that the next opening records a new one.
void CVRQMultiFunctionComboBox::slotRestorePreviousSelection() {
    SetSelByData(m_rememberedSelection, true);
    updateCtrlText();
    m_rememberedSelection = kNothingRemembered;
}
