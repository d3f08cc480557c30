/*
 * Fills combo boxes from lists counted from 1, and fits tree columns and windows to the texts they
 * show. Two private objects do the lasting work: one, a child of the view, refits columns when
 * rows or widths change; the other, a child of the window, widens it while a watched widget's text
 * is cut off. Both are found again by object name, so a repeated call reuses the object already
 * there. Both wait on a zero-interval timer, so a burst of changes leads to one pass. The column
 * object hands its view to the window object once the view is visible, if asked to.
 */
#include "gui/framework/widgets/VRQtListUtils.h"

#include <vector>

#include <QAbstractItemModel>
#include <QAction>
#include <QBitmap>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPoint>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>

#include "foundation/containers/CZQStringList.h"
#include "foundation/containers/LArray.h"
#include "foundation/records/CZQDropdownData.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/VRQtImageUtils.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"

// Entries are numbered from 1 to GetCount; one that cannot be fetched is left out of the result.
QStringList GetQtStringListFromCZQDropdownData(const CZQDropdownData& dropdown) {
    QStringList texts;
    for (uint32_t i = 1; i <= dropdown.GetCount(); ++i) {
        CZQString text;
        if (dropdown.GetEntryAt(i, nullptr, text)) texts.append(ToQString(text));
    }
    return texts;
}

// Adds after whatever the combo already holds, yet counts the selection from its first row, so the
// combo should be empty beforehand. A selected index of 3 picks row 2; 0, meaning none, picks row
// 0.
void PopulateQtComboBoxFromCZQDropdownData(QComboBox* combo, const CZQDropdownData& dropdown) {
    if (!combo) return;
    for (const QString& text : GetQtStringListFromCZQDropdownData(dropdown)) combo->insertItem(combo->count(), text);
    const uint32_t selected = dropdown.GetSelectedIndex();
    combo->setCurrentIndex(selected == 0 ? 0 : static_cast<int>(selected) - 1);
}

void PopulateQtComboBoxFromCZQStringList(QComboBox* combo, const CZQStringList& list) {
    if (!combo) return;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        if (const CZQString* text = list.GetStringAt(i)) combo->insertItem(combo->count(), ToQString(*text));
    }
}

// The array must end with a null pointer, which is what stops the loop. The combo is cleared
// first, unlike in the two functions above.
void PopulateQtComboBoxFromCharStringList(QComboBox* combo, const char* const* strings) {
    if (!combo || !strings) return;
    combo->clear();
    for (; *strings; ++strings) combo->insertItem(combo->count(), QString::fromUtf8(*strings));
}

uint32_t GetSelectedItemData(const QComboBox* combo, const CZQDropdownData& dropdown, uint32_t defaultValue) {
    if (!combo) return defaultValue;
    uint32_t value = defaultValue;
    // Combo rows count from 0 and dropdown entries from 1: row 2 asks for entry 3. With nothing
    // selected the row is -1, which makes entry 0 and returns the default.
    const int entry = combo->currentIndex() + 1;
    if (entry <= 0 || !dropdown.GetEntryDataAt(static_cast<uint32_t>(entry), &value)) return defaultValue;
    return value;
}

// The list must hold QObject pointers. Blocking is not counted in Qt, so one call with false
// undoes any number of earlier calls with true.
void BlockAllActionListSignals(const LList& list, bool block) {
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        QObject* object = nullptr;
        if (list.FetchItemAt(i, &object) && object) object->blockSignals(block);
    }
}

// Takes the action out and puts it back in the same place, which makes the widget set it up anew.
// An action the widget does not have is not added.
void RefreshActionInWidget(QWidget* widget, QAction* action) {
    if (!widget || !action) return;
    const bool updates = widget->updatesEnabled();
    widget->setUpdatesEnabled(false);
    // This copy is taken before the removal, so the follower can still be looked up in it: for A,
    // B, C, refreshing B puts it back before C. The last action has no follower and is appended.
    const QList<QAction*> actions = widget->actions();
    const int at = actions.indexOf(action);
    if (at >= 0) {
        widget->removeAction(action);
        if (at == actions.size() - 1)
            widget->addAction(action);
        else
            widget->insertAction(actions.at(at + 1), action);
    }
    widget->setUpdatesEnabled(updates);
}

// A top-level item has depth 0, and so does null.
int VRQt_QTreeWidgetItemDepth(const QTreeWidgetItem* item) {
    int depth = 0;
    for (const QTreeWidgetItem* up = item ? item->parent() : nullptr; up; up = up->parent()) ++depth;
    return depth;
}

// Makes each column the sort column while it is measured, so that its width leaves room for the
// sort indicator, and puts the sort keys back at the end. Without a shown indicator the columns
// are simply measured. A maxWidth of -1 means no cap.
void VRQt_ResizeQTreeViewColumnsToContents(QTreeView* view, int maxWidth) {
    QHeaderView* header = view ? view->header() : nullptr;
    if (!view || !view->model() || !header) return;
    auto* sortHeader = qobject_cast<CVRQCustSortHeaderView*>(header);
    const bool shown = header->isSortIndicatorShown();
    const int section = header->sortIndicatorSection();
    const Qt::SortOrder order = header->sortIndicatorOrder();
    const int primary = sortHeader ? sortHeader->m_primarySortCol : -1;
    const Qt::SortOrder primaryOrder = sortHeader ? sortHeader->m_primarySortOrder : Qt::AscendingOrder;
    const int secondary = sortHeader ? sortHeader->m_secondarySortCol : -1;
    const Qt::SortOrder secondaryOrder = sortHeader ? sortHeader->m_secondarySortOrder : Qt::AscendingOrder;
    for (int column = 0; column < view->model()->columnCount(QModelIndex()); ++column) {
        if (shown) {
            if (sortHeader)
                sortHeader->SetPrimarySortCol(column);
            else
                header->setSortIndicator(column, order);
        }
        view->resizeColumnToContents(column);
        if (maxWidth != -1 && view->columnWidth(column) > maxWidth) view->setColumnWidth(column, maxWidth);
    }
    if (shown) {
        if (sortHeader) {
            // The loop has left the last column as the primary key, so both keys are restored from
            // the values saved before it.
            sortHeader->SetPrimarySortCol(primary);
            sortHeader->m_primarySortOrder = primaryOrder;
            sortHeader->SetSecondarySortCol(secondary);
            sortHeader->m_secondarySortOrder = secondaryOrder;
        } else {
            header->setSortIndicator(section, order);
        }
    }
}

namespace {

// What a column needs to show its header text (sort indicator included) and
// the values of its rows shown, to maxWidth (-1: no cap).
int TextWidthOf(const QTreeView& view, int column, int maxWidth) {
    // The view's own measure of a column's values (protected in QTreeView).
    const QAbstractItemView& values = view;
    // The base class declares this virtual function public, so the tree's own measure still runs.
    // Without rows it gives -1 and the header's hint wins. A hint of 60, values of 140 and a cap
    // of 100 give 100.
    const int wanted = std::max(view.header()->sectionSizeHint(column), values.sizeHintForColumn(column));
    return maxWidth != -1 ? std::min(wanted, maxWidth) : wanted;
}

}  // namespace

// Columns only grow here; one already wider than its text or than maxWidth keeps its width.
void VRQt_WidenQTreeViewColumnsToTheirTexts(QTreeView* view, int maxWidth, int firstColumn) {
    QHeaderView* header = view ? view->header() : nullptr;
    if (!view || !view->model() || !header) return;
    for (int column = std::max(0, firstColumn); column < header->count(); ++column) {
        if (header->isSectionHidden(column)) continue;
        const int wanted = TextWidthOf(*view, column, maxWidth);
        if (header->sectionSize(column) < wanted) header->resizeSection(column, wanted);
    }
}

void VRQt_ShareSpareWidthAmongColumns(QTreeView* view) {
    QHeaderView* header = view ? view->header() : nullptr;
    if (!header || !view->viewport()) return;
    std::vector<int> shown;
    int used = 0;
    for (int visual = 0; visual < header->count(); ++visual) {
        // Walks in the order shown on screen, so the column that takes the remainder is the
        // rightmost one, even after columns were moved.
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column)) continue;
        shown.push_back(column);
        used += header->sectionSize(column);
    }
    const int spare = view->viewport()->width() - used;
    // Widths are never reduced when the columns already overflow, and the test for no shown
    // columns keeps the division below from dividing by zero.
    if (shown.empty() || spare <= 0) return;
    // With 400 pixels for columns of 100, 100 and 97, the spare 103 gives 34, 34 and 35, so the
    // columns fill the viewport exactly.
    const int share = spare / static_cast<int>(shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        // The last column takes what the equal shares leave over.
        const int extra = i + 1 == shown.size() ? spare - share * static_cast<int>(shown.size() - 1) : share;
        header->resizeSection(shown[i], header->sectionSize(shown[i]) + extra);
    }
}

namespace {

const char* const kWaitingForRows = "tmoxWidenWhenFilled";

// Keeps a list's default layout fitted to what it shows: whenever its rows
// come, change or open, or the list changes width, each shown column from
// the first one it fits is set to its header text and values (to a bound),
// never narrower than the layout made it, and the spare width is shared
// out. The user's first drag (or double-click) of a divider, another model,
// or a saved layout ends it.
class ColumnFitKeeper : public QObject {
public:
    // The view must already have a model. The view owns this object, which therefore goes when the
    // view does.
    ColumnFitKeeper(QTreeView* view, int maxWidth, int firstColumn, bool widenWindow)
        : QObject(view),
          m_view(view),
          m_model(view->model()),
          m_maxWidth(maxWidth),
          m_firstColumn(std::max(0, firstColumn)),
          m_widenWindow(widenWindow) {
        setObjectName(QLatin1String(kWaitingForRows));
        // The layout's own widths stay the least each column gets (a hidden
        // column's, 0 here, is the width it is first shown with).
        for (int column = 0; column < view->header()->count(); ++column)
            m_base.push_back(view->header()->sectionSize(column));
        m_timer.setSingleShot(true);
        // Fires once the events already waiting are handled. Starting it again while it waits only
        // restarts it, so a thousand inserted rows cost one fit.
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { Fit(); });
        const auto later = [this] { m_timer.start(); };
        QAbstractItemModel* model = view->model();
        connect(model, &QAbstractItemModel::rowsInserted, this, later);
        connect(model, &QAbstractItemModel::rowsRemoved, this, later);
        connect(model, &QAbstractItemModel::modelReset, this, later);
        connect(model, &QAbstractItemModel::layoutChanged, this, later);
        connect(model, &QAbstractItemModel::dataChanged, this, later);
        connect(view, &QTreeView::expanded, this, later);
        connect(view, &QTreeView::collapsed, this, later);
        m_viewport = view->viewport();
        m_viewport->installEventFilter(this);
        // Mouse events on the dividers go to the header's viewport, not to the header itself.
        view->header()->viewport()->installEventFilter(this);
        // A resize counts as the user's when a button is down on the header and the resize does
        // not come from Fit. Without the second test, a fit during a press would end the keeper.
        connect(view->header(), &QHeaderView::sectionResized, this, [this] {
            if (m_pressed && !m_fitting) End();
        });
    }

    // Sets the columns to their own needs first and shares out the spare width after. The first
    // step takes back what an earlier pass handed out, so a list made narrower can shrink its
    // columns again.
    void Fit() {
        QTreeView* view = m_view;
        // After End the object lives on until the event loop deletes it, and a caller may still
        // find it by name meanwhile.
        if (m_ended) return;
        if (!view || !m_model || view->model() != m_model) {
            End();
            return;
        }
        QHeaderView* header = view->header();
        m_fitting = true;
        for (int column = 0; column < header->count(); ++column) {
            // Columns added to the model later have no layout width yet; 0 marks that.
            if (column >= static_cast<int>(m_base.size())) m_base.push_back(0);
            if (header->isSectionHidden(column)) continue;
            int& least = m_base[size_t(column)];
            // Done before the test for the first column, so that LeastWidth also has an answer for
            // the columns that are not fitted.
            if (least == 0) least = header->sectionSize(column);
            if (column < m_firstColumn) continue;
            // With a layout width of 80 and a cap of 100, a text of 120 gives 100 and a text of 50
            // gives 80. The cap limits the text only: a layout width of 130 stays 130.
            const int wanted = std::max(TextWidthOf(*view, column, m_maxWidth), least);
            if (header->sectionSize(column) != wanted) header->resizeSection(column, wanted);
        }
        // While the list is empty the columns keep their own widths, and nothing is stretched.
        if (m_model->rowCount() > 0) VRQt_ShareSpareWidthAmongColumns(view);
        m_fitting = false;
        // The window, once shown, is the one the list lies in for good.
        if (m_widenWindow && !m_windowWatched && view->isVisible()) {
            m_windowWatched = true;
            VRQt_WidenWindowToShowTexts(view->window(), {view});
        }
    }

    bool Ended() const { return m_ended; }
    void WidenTheWindowToo() { m_widenWindow = true; }
    // The layout's width of the column: the least the fitting gives it.
    int LeastWidth(int column) const {
        return column >= 0 && column < static_cast<int>(m_base.size()) ? m_base[size_t(column)] : 0;
    }

    // No more fitting from now on, even for what is already waiting.
    void End() {
        m_ended = true;
        m_timer.stop();
        deleteLater();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_viewport) {
            if (event->type() == QEvent::Resize) m_timer.start();
        } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            m_pressed = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_pressed = false;
        }
        // Nothing is swallowed; the view and its header handle the events as usual.
        return false;
    }

private:
    QPointer<QTreeView> m_view;
    QObject* m_viewport = nullptr;  // compared only: events may come while the view is destroyed
    QPointer<QAbstractItemModel> m_model;
    const int m_maxWidth;
    const int m_firstColumn;
    bool m_widenWindow;
    bool m_windowWatched = false;
    bool m_fitting = false;
    bool m_pressed = false;
    bool m_ended = false;
    // Indexed by logical column; 0 means that no layout width is known yet.
    std::vector<int> m_base;
    QTimer m_timer;
};

}  // namespace

// When a keeper exists already, the new maxWidth and firstColumn are ignored, and widenWindow can
// only be switched on, not off. The fit runs at once instead of waiting for the timer, so rows
// already present are fitted on return.
void VRQt_WidenQTreeViewColumnsWhenFilled(QTreeView* view, int maxWidth, int firstColumn, bool widenWindow) {
    QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model) return;
    // The only child of that name is the keeper.
    QObject* found = view->findChild<QObject*>(QLatin1String(kWaitingForRows), Qt::FindDirectChildrenOnly);
    auto* keeper = found ? static_cast<ColumnFitKeeper*>(found)
                         : new ColumnFitKeeper(view, maxWidth, firstColumn, widenWindow);
    if (widenWindow) keeper->WidenTheWindowToo();
    keeper->Fit();
}

// Deletes at once, which also drops the waiting timer and the connections, so no fit can follow.
// Without a keeper nothing happens.
void VRQt_StopWideningWhenFilled(QTreeView* view) {
    if (!view) return;
    delete view->findChild<QObject*>(QLatin1String(kWaitingForRows), Qt::FindDirectChildrenOnly);
}

bool VRQt_KeepsColumnsFitted(const QTreeView* view) {
    QObject* found =
        view ? view->findChild<QObject*>(QLatin1String(kWaitingForRows), Qt::FindDirectChildrenOnly) : nullptr;
    // An ended keeper may still be a child of the view until its delayed deletion, so finding it
    // is not enough.
    return found && !static_cast<ColumnFitKeeper*>(found)->Ended();
}

// While the fitting is active this gives the layout's width, not the one on screen: a column laid
// out at 80 and grown to 140 reports 80. Otherwise the current width is returned.
int VRQt_LayoutColumnWidth(const QTreeView* view, int column) {
    const QHeaderView* header = view ? view->header() : nullptr;
    if (!header) return 0;
    QObject* found = view->findChild<QObject*>(QLatin1String(kWaitingForRows), Qt::FindDirectChildrenOnly);
    const auto* keeper = static_cast<const ColumnFitKeeper*>(found);
    const int least = keeper && !keeper->Ended() ? keeper->LeastWidth(column) : 0;
    return least > 0 ? least : header->sectionSize(column);
}

void VRQt_KeepTheWindowWidth(QTreeView* view) {
    if (view) VRQt_WindowSizeIsSaved(view->window());
}

const char* const kVRQtFittedWidthsEntry = "9999,0;";

// The entry counts only at the very start of the string.
bool VRQt_MarksFittedWidths(const QString& columns) {
    return columns.startsWith(QLatin1String(kVRQtFittedWidthsEntry));
}

int VRQt_QTreeViewMissingWidth(const QTreeView* view) {
    const QHeaderView* header = view ? view->header() : nullptr;
    if (!header) return 0;
    int columns = 0;
    for (int column = 0; column < header->count(); ++column)
        if (!header->isSectionHidden(column)) columns += header->sectionSize(column);
    // The vertical bar only when it shows, or will once the view is shown.
    const QScrollBar* bar = view->verticalScrollBar();
    const bool barShown = bar && view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                          (bar->isVisible() || bar->maximum() > 0 ||
                           view->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn);
    // The bar's size hint is used because a bar not yet shown has no settled width. Columns of
    // 500, a frame of 1 and a bar of 17 in a view 450 wide miss 500 + 2 + 17 - 450 = 69.
    const int needed = columns + 2 * view->frameWidth() + (barShown ? bar->sizeHint().width() : 0);
    return std::max(0, needed - view->width());
}

void VRQt_WidenWindowToShowColumns(QWidget* window, const QTreeView* view) {
    if (window) VRQt_WidenWindowBy(window, VRQt_QTreeViewMissingWidth(view));
}

namespace {

// Inside a line edit's contents the text has this margin on either side,
// and the cursor after it one more pixel (as QLineEdit lays it out).
constexpr int kLineEditTextMargin = 2;

// Measures the text as displayed, so a password field counts its mask characters. An empty field
// misses nothing, and a placeholder does not count.
int LineEditMissingWidth(const QLineEdit& edit) {
    const QString text = edit.displayText();
    if (text.isEmpty()) return 0;
    // The option QLineEdit paints with: its contents rectangle, less the frame.
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.contentsRect();
    option.lineWidth =
        edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (edit.isReadOnly()) option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    const QMargins margins = edit.textMargins();
    // Contents 100 wide without extra margins leave 96. A text of 120 needs 121 with the cursor,
    // so 25 are missing.
    const int room = contents.width() - margins.left() - margins.right() - 2 * kLineEditTextMargin;
    const int needed = edit.fontMetrics().horizontalAdvance(text) + 1;
    return std::max(0, needed - room);
}

// A CMOXComboBox gives its wanted width itself. For others the current text and icon are measured,
// and the style adds frame and arrow; longer entries further down the list do not count.
int ComboBoxMissingWidth(const QComboBox& combo) {
    int wanted = 0;
    if (auto* own = qobject_cast<CMOXComboBox*>(const_cast<QComboBox*>(&combo))) {
        wanted = own->GetWidthHint();
    } else {
        const int row = combo.currentIndex();
        int contents = combo.fontMetrics().horizontalAdvance(combo.currentText());
        if (row >= 0 && !combo.itemIcon(row).isNull()) contents += combo.iconSize().width() + 4;
        QStyleOptionComboBox option;
        option.initFrom(&combo);
        option.editable = combo.isEditable();
        option.frame = combo.hasFrame();
        option.iconSize = combo.iconSize();
        wanted =
            combo.style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(contents, 0), &combo).width();
    }
    return std::max(0, wanted - combo.width());
}

}  // namespace

// Other kinds of widget, and null, report 0, so watching them never widens a window.
int VRQt_MissingTextWidth(const QWidget* widget) {
    if (const auto* view = qobject_cast<const QTreeView*>(widget)) return VRQt_QTreeViewMissingWidth(view);
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return LineEditMissingWidth(*edit);
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return ComboBoxMissingWidth(*combo);
    return 0;
}

void VRQt_WidenWindowBy(QWidget* window, int missing) {
    if (!window || missing <= 0) return;
    const QScreen* screen = window->screen();
    // resize() takes the size without the window frame, but the screen must hold both. A window of
    // 800 missing 300, with 16 of frame on a screen of 1000, becomes 984 and not 1100.
    const int frame = window->frameGeometry().width() - window->width();
    int width = window->width() + missing;
    if (screen) width = std::min(width, screen->availableGeometry().width() - frame);
    // The cap can fall below the present width when the window is wider than the screen; it is
    // then left alone, never narrowed.
    if (width <= window->width()) return;
    window->resize(width, window->height());
    if (!screen || !window->isVisible()) return;
    // Its right side (the buttons, often) back onto the screen.
    const QRect area = screen->availableGeometry();
    const int past = window->frameGeometry().right() - area.right();
    // The left edge stops at the screen's left edge, so the title bar's start stays reachable.
    if (past > 0) window->move(std::max(area.left(), window->x() - past), window->y());
}

namespace {

const char* const kWindowWidener = "tmoxWidenToShowTexts";
const char* const kSavedWindowSize = "tmoxSavedWindowSize";

// Keeps a window wide enough to show its widgets' texts (see
// VRQt_WidenWindowToShowTexts): each change it hears of is looked at once
// the queued work is done, when layouts have placed the widgets.
class WindowWidener : public QObject {
public:
    explicit WindowWidener(QWidget* window) : QObject(window), m_window(window) {
        setObjectName(QLatin1String(kWindowWidener));
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { Widen(); });
        window->installEventFilter(this);
    }

    void Watch(QWidget* widget) {
        // Watching a widget twice would connect its signals twice.
        if (!widget || m_widgets.contains(widget)) return;
        m_widgets.append(widget);
        widget->installEventFilter(this);
        const auto changed = [this] { Changed(); };
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            connect(edit, &QLineEdit::textChanged, this, changed);
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            connect(combo, &QComboBox::currentTextChanged, this, changed);
            // The index is heard as well as the text, because the entry's icon counts toward the
            // width too.
            connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, changed);
        } else if (auto* view = qobject_cast<QTreeView*>(widget)) {
            connect(view->header(), &QHeaderView::sectionResized, this, changed);
            connect(view->header(), &QHeaderView::sectionCountChanged, this, changed);
            // Rows enough to show the vertical scroll bar take width too.
            connect(view->verticalScrollBar(), &QScrollBar::rangeChanged, this, changed);
        }
        Changed();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show)
            Changed();
        else if (type == QEvent::Resize && watched != m_windowObject)
            m_timer.start();  // a widget placed anew: what it still misses
        return false;
    }

private:
    // Something to show changed: widening may help again.
    void Changed() {
        m_stuck = false;
        m_lastMissing = -1;
        m_timer.start();
    }

    // Works in rounds: widening makes the layouts resize the watched widgets, their resize events
    // restart the timer, and the next round sees what is still missing. It ends when nothing is
    // missing, when a round brought no gain, or when the user narrows the window.
    void Widen() {
        QWidget* window = m_window;
        if (m_ended || m_stuck || !window || !window->isWindow() || !window->isVisible() ||
            window->isMaximized() || window->isFullScreen() || window->property(kSavedWindowSize).toBool())
            return;
        // The user made it narrower: that width is the user's.
        if (window->width() < m_madeWidth) {
            m_ended = true;
            return;
        }
        const int missing = MissingWidth(*window);
        // Widened last time, a widget that misses as much as before does
        // not grow with the window: no more widening until a text changes.
        if (missing == 0 || (m_lastMissing >= 0 && missing >= m_lastMissing)) {
            m_stuck = missing > 0;
            return;
        }
        const int before = window->width();
        VRQt_WidenWindowBy(window, missing);
        m_madeWidth = std::max(m_madeWidth, window->width());
        m_lastMissing = missing;
        // At the screen's width already.
        if (window->width() <= before) m_stuck = true;
    }

    // What the window misses: widgets side by side (the two halves of a
    // comparison) each need their own width more, so along a row of widgets
    // that do not overlap across their needs add up; of widgets above one
    // another, the one that needs the most counts.
    int MissingWidth(QWidget& window) const {
        // The horizontal span of one widget whose text is cut off; right is the first pixel past
        // it, so widgets that touch count as side by side.
        struct Cut {
            int left, right, missing;
        };
        std::vector<Cut> cuts;
        for (const QPointer<QWidget>& widget : m_widgets) {
            // Widgets deleted since they were added read as null here, and hidden ones need no
            // room.
            if (!widget || !widget->isVisible()) continue;
            const int missing = VRQt_MissingTextWidth(widget);
            // The watched widgets must lie inside the window, since mapTo requires it to be one of
            // their parents.
            const int left = widget->mapTo(&window, QPoint(0, 0)).x();
            if (missing > 0) cuts.push_back({left, left + widget->width(), missing});
        }
        // Sorted by left edge, every widget that can stand to the left of another comes before it,
        // so one forward pass finds each best chain.
        std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.left < b.left; });
        std::vector<int> along(cuts.size(), 0);
        int most = 0;
        for (size_t i = 0; i < cuts.size(); ++i) {
            along[i] = cuts[i].missing;
            for (size_t j = 0; j < i; ++j)
                if (cuts[j].right <= cuts[i].left) along[i] = std::max(along[i], along[j] + cuts[i].missing);
            most = std::max(most, along[i]);
        }
        return most;
    }

    QPointer<QWidget> m_window;
    // Initialised from m_window, so it must stay declared after it.
    QObject* const m_windowObject = m_window.data();  // compared only
    QList<QPointer<QWidget>> m_widgets;
    QTimer m_timer;
    // The widest the window has been after a widening; a smaller width later is taken as the
    // user's choice.
    int m_madeWidth = 0;
    int m_lastMissing = -1;
    // Cleared by the next change to a watched widget, whereas m_ended is never cleared.
    bool m_stuck = false;
    bool m_ended = false;
};

}  // namespace

// Each window has one widener, and later calls add their widgets to it. The first look comes from
// the timer, not before this returns.
void VRQt_WidenWindowToShowTexts(QWidget* window, const QList<QWidget*>& widgets) {
    if (!window) return;
    QObject* found = window->findChild<QObject*>(QLatin1String(kWindowWidener), Qt::FindDirectChildrenOnly);
    auto* widener = found ? static_cast<WindowWidener*>(found) : new WindowWidener(window);
    for (QWidget* widget : widgets) widener->Watch(widget);
}

// The widener reads the property on each round, so setting it also stops one that is already
// running.
void VRQt_WindowSizeIsSaved(QWidget* window) {
    if (window) window->setProperty(kSavedWindowSize, true);
}

void VRQt_ResizeQTreeWidgetColumnsToContents(QTreeWidget* tree, int maxWidth) {
    VRQt_ResizeQTreeViewColumnsToContents(tree, maxWidth);
}

// Sorts through the model by what the header's indicator shows, so the indicator stays as it is
// and emits no signal.
void VRQt_ResortQTreeWidgetContents(QTreeWidget* tree) {
    if (!tree || !tree->model() || !tree->header()) return;
    tree->model()->sort(tree->header()->sortIndicatorSection(), tree->header()->sortIndicatorOrder());
}

// Without a usable first picture, out is left unchanged, even when there is a second one.
void MakeColumnPixmap(QPixmap& out, const QPixmap* first, const QPixmap* second) {
    if (!first || first->isNull()) return;
    const int secondWidth = second && !second->isNull() ? second->width() : 0;
    // One pixel is left before the first picture and one after it. Two pictures of 16 give a width
    // of 34, the first at x 1 to 16 and the second at x 18 to 33.
    out = QPixmap(first->width() + secondWidth + 2, 14);
    out.fill(Qt::white);
    QPainter painter(&out);
    // Centres a low picture in the 14 rows: a height of 10 starts at row 2. One of 14 or more
    // starts at row 0, and what reaches past the bottom is cut off.
    const auto top = [](const QPixmap& picture) { return picture.height() <= 13 ? (14 - picture.height()) / 2 : 0; };
    painter.drawPixmap(1, top(*first), *first);
    if (secondWidth > 0) painter.drawPixmap(first->width() + 2, top(*second), *second);
    painter.end();
    // The mask takes its background colour from a corner, which the white fill and the free left
    // column provide, and makes the surrounding white transparent. The painter must have ended
    // before the mask is set.
    out.setMask(out.createHeuristicMask(true));
}

void VRQtMakeColumnPixmapForTreeView(QPixmap& out, const QString& firstFile, const QString& secondFile) {
    const QPixmap first(firstFile), second(secondFile);
    MakeColumnPixmap(out, first.isNull() ? nullptr : &first, second.isNull() ? nullptr : &second);
}

void getImageType(const CZQString& fileName, CZQString& out) {
    CZQString format;
    const QSize size = QtGetImageDimensionsAndType(fileName, format);
    // The result is empty only when the size is empty and the format is "none" as well; otherwise
    // it is the format in capitals, so "png" becomes "PNG".
    out = size.isEmpty() && format == "none" ? CZQString() : CZQStringFromQString(ToQString(format).toUpper());
}

void VRQt_SetPixmapOnLabel(QLabel* label, const QPixmap& normal, const QPixmap& highResolution) {
    if (!label) return;
    const qreal ratio = label->devicePixelRatioF();
    if (ratio == 1.0) {
        label->setPixmap(normal);
        return;
    }
    QPixmap picture = highResolution;
    // Tagged with the label's ratio, the picture is drawn pixel for pixel: 32 pixels at a ratio of
    // 2 take up 16 units of the layout. The ratio is set on a copy, as the argument is const.
    picture.setDevicePixelRatio(ratio);
    label->setPixmap(picture);
}
