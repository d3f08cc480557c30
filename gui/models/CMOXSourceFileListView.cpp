/*
 * Builds the file pane, a stack of a details table, an optional thumbnails page and an error
 * label, and keeps the column layout, selection and scroll position across changes. Column layouts
 * travel as text: SaveColumnState writes visible columns in visual order followed by sort entries,
 * and RestoreColumnState upgrades older forms before applying them, with the save signals
 * disconnected meanwhile. The details page is the reference for selection, current row and
 * sorting, even while thumbnails are in front. A refresh is meant to be framed by
 * slotSaveSelections and slotRestoreSelections, which identify files by archive id because row
 * numbers may change between the two calls.
 */
#include "gui/models/CMOXSourceFileListView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/CVRThumbnailItemDelegate.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/models/CMOXFileListContainerModelItem.h"
#include "gui/models/CMOXFileListModel.h"
#include "gui/models/CMOXFileListSortFilterModel.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXFileListObj.h"

namespace {

// Custom fields are numbered from 1, so field 1 is column 14, directly after the last fixed
// column, 13. The same base converts in both directions: column 15 minus 13 gives field 2.
constexpr int kCustomFieldBase = CMOXFileListModel::kColumnCount - 1;  // column of field n: 13 + n
// Serves both as the starting width in the default layout and as the width of a column newly shown
// from the header menu.
constexpr int kDefaultWidth = 100;
// Below the default layout's icon column.
constexpr int kMinimumColumnWidth = 16;

// The header commands of the fixed columns and their columns.
const struct {
    // A pointer to member, so one static table serves whichever CMOXActions object the pane
    // creates later. The number beside it is the logical column, which stays the same when the
    // user drags the header sections around.
    QAction* CMOXActions::*action;
    int column;
} kColumnActions[] = {
    {&CMOXActions::actionListColIcon, 0},
    {&CMOXActions::actionListColFilename, 1},
    {&CMOXActions::actionListColVersion, 2},
    {&CMOXActions::actionListColStatus, 3},
    {&CMOXActions::actionListColSize, 4},
    {&CMOXActions::actionListColType, 5},
    {&CMOXActions::actionListColLastCheckIn, 6},
    {&CMOXActions::actionListColCheckedOutBy, 7},
    {&CMOXActions::actionListColCheckOutLocation, 8},
    {&CMOXActions::actionListColLastModified, 9},
    {&CMOXActions::actionListColRepository, 10},
    {&CMOXActions::actionListColState, 11},
    {&CMOXActions::actionListColCheckOutComputer, 12},
    {&CMOXActions::actionListColCheckOutDate, 13},
};

// The format markers are plain char strings; this makes them usable in QString searches and
// concatenation.
QString Marker(const char* marker) { return QString::fromLatin1(marker); }

// The ";"-terminated entries of a layout text (text after the last ";" is
// not an entry).
QStringList Entries(const QString& text) {
    // "0,35;1,265;" splits into "0,35", "1,265" and an empty tail, and removeLast drops that tail.
    // Splitting an empty text still yields one empty piece, so removeLast has something to remove
    // and the result is an empty list.
    QStringList entries = text.split(Marker(g_pszSaveFormatSeperator));
    entries.removeLast();
    return entries;
}

// The record travels through the model as a void pointer under kRoleRecord. An invalid index gives
// null, as does a row that supplies no value for that role, so callers test the result and not the
// index.
const CMOXFileListObj* RecordAt(const QModelIndex& index) {
    return index.isValid() ? static_cast<const CMOXFileListObj*>(
                                 index.data(CMOXFileListModel::kRoleRecord).value<void*>())
                           : nullptr;
}

// Runs a keyboard search with the file list model matching from "Filename"
// and the page in single selection.
template <class Search>
void KeyboardSearchOnFileList(QAbstractItemView* page, Search search) {
    // The page normally shows a sort proxy over the file list model. If either cast fails the
    // search still runs, just without the switch in the model.
    auto* proxy = qobject_cast<CMOXFileListSortFilterModel*>(page->model());
    auto* model = proxy ? qobject_cast<CMOXFileListModel*>(proxy->sourceModel()) : nullptr;
    if (model) model->SetKeyboardSearchActive(true);
    // The page's own mode is remembered and put back after the search. Under single selection a
    // match replaces whatever was selected before and does not add to it.
    const QAbstractItemView::SelectionMode mode = page->selectionMode();
    page->setSelectionMode(QAbstractItemView::SingleSelection);
    search();
    page->setSelectionMode(mode);
    if (model) model->SetKeyboardSearchActive(false);
}

// Common drag start of both pages. Nothing happens for an empty selection or when the model
// supplies no mime data. The result of exec is not used, so a drag that ends as a move removes no
// rows here, unlike the drag code built into Qt's item views.
void StartFileDrag(QAbstractItemView* page, const QModelIndexList& indexes, Qt::DropActions actions) {
    if (indexes.isEmpty() || !page->model()) return;
    QMimeData* data = page->model()->mimeData(indexes);
    if (!data) return;
    // The drag takes over the mime data in setMimeData, and Qt disposes of the drag object itself
    // once the operation has ended, so neither is deleted here.
    auto* drag = new QDrag(page);
    drag->setMimeData(data);
    if (g_ppixmapShare) drag->setPixmap(*g_ppixmapShare);
    drag->exec(actions);
}

}  // namespace

// ---------------------------------------------------------------- pages

QSize CMOXSourceFileListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Gives a cell of the details page the height of the tallest cell in its row. With hints of
    // 18, 22 and 20 pixels in a row, each cell reports 22. Hidden columns count too, so showing or
    // hiding one does not change the row height. A delegate whose parent is not the details tree
    // keeps the plain hint.
    QSize size = CMOXTreeViewItemDelegate::sizeHint(option, index);
    if (!qobject_cast<CMOXSourceFileListTreeView*>(parent()) || !index.isValid() || !index.model()) return size;
    const int columns = index.model()->columnCount(index.parent());
    for (int c = 0; c < columns; ++c) {
        const QModelIndex cell = index.model()->index(index.row(), c, index.parent());
        size.setHeight(qMax(size.height(), CMOXTreeViewItemDelegate::sizeHint(option, cell).height()));
    }
    return size;
}

// Ignoring Delete lets Qt offer the key to the parent widget, so a command there can take it.
// Other keys get the tree's normal handling.
void CMOXSourceFileListTreeView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        event->ignore();
        return;
    }
    CMOXTreeView::keyPressEvent(event);
}

void CMOXSourceFileListTreeView::keyboardSearch(const QString& search) {
    KeyboardSearchOnFileList(this, [&] {
        // Keys typed within this interval extend the search text instead of starting a new one.
        // The setting belongs to the whole application, so it is set to 400 ms again as soon as
        // the search returns.
        QApplication::setKeyboardInputInterval(800);
        CMOXTreeView::keyboardSearch(search);
        QApplication::setKeyboardInputInterval(400);
    });
    // Runs after the page's normal selection mode is back. Setting the current index to itself
    // makes the view select the found row by the rules of that mode.
    if (currentIndex().isValid()) setCurrentIndex(currentIndex());
}

void CMOXSourceFileListTreeView::startDrag(Qt::DropActions supportedActions) {
    StartFileDrag(this, selectedIndexes(), supportedActions);
}

void CMOXSourceFileListThumbnailsView::keyboardSearch(const QString& search) {
    // The match can be found in another column than 0, such as the file name.
    KeyboardSearchOnFileList(this, [&] { QListView::keyboardSearch(search); });
    // Moves the current index to column 0 of the same row after such a match. NoUpdate leaves the
    // selection made by the search untouched.
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.column() != 0 && selectionModel())
        selectionModel()->setCurrentIndex(current.sibling(current.row(), 0), QItemSelectionModel::NoUpdate);
}

// QListView has no focus signals of its own. This one and its counterpart below supply them, so
// that the pane can forward focus changes from both pages alike.
void CMOXSourceFileListThumbnailsView::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    emit signalGainedFocus();
}

void CMOXSourceFileListThumbnailsView::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    emit signalLostFocus();
}

void CMOXSourceFileListThumbnailsView::startDrag(Qt::DropActions supportedActions) {
    // Collects the selected cells by walking the rows and columns under the root index.
    // QListView's own selectedIndexes reports just the column it displays, while the selection
    // here spans whole rows. The indexes come out row by row, left to right.
    const QItemSelectionModel* selection = selectionModel();
    if (!selection || !model() || selection->selection().isEmpty()) return;
    // The cells are looked up in the model the selection ranges belong to, as isSelected can match
    // nothing but indexes of that model.
    const QAbstractItemModel* rangeModel = selection->selection().first().model();
    if (!rangeModel) return;
    QModelIndexList indexes;
    for (int row = 0; row < rangeModel->rowCount(rootIndex()); ++row)
        for (int column = 0; column < rangeModel->columnCount(rootIndex()); ++column) {
            const QModelIndex index = rangeModel->index(row, column, rootIndex());
            if (selection->isSelected(index)) indexes << index;
        }
    StartFileDrag(this, indexes, supportedActions);
}

// Turns the menu key into a signal and swallows the event, so the view does not also send its own
// context menu request. Menus opened with the mouse pass through and reach the pane by
// customContextMenuRequested.
bool CMOXSourceFileListViewEventFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu) {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        if (menu->reason() == QContextMenuEvent::Keyboard) {
            emit signalMenuKeyPressed(menu->pos());
            return true;
        }
    } else if (event->type() == QEvent::InputMethodQuery) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Brings the window of a watched widget without focus to the front. The query itself is
        // not consumed and still gets its normal answer from the widget.
        if (widget && !widget->hasFocus()) QApplication::setActiveWindow(widget->window());
    }
    return false;
}

// ---------------------------------------------------------------- the pane

CMOXSourceFileListView::CMOXSourceFileListView(QWidget* parent, CMOXCommonBranchRepoFileViewController* controller,
                                               bool detailsOnly)
    : QStackedWidget(parent), m_controller(controller) {
    // The controller must be stored before this call, since the thumbnail delegate and the header
    // menu are set up from it.
    InitializeCtrls(detailsOnly);
}

CMOXSourceFileListView::~CMOXSourceFileListView() {
    // The pages go before this object's connections do: nothing they emit
    // while they are destroyed may reach it.
    m_detailsView->header()->disconnect(this);
    // Both the view and its header are senders connected to this pane, so each needs its own
    // disconnect.
    m_detailsView->disconnect(this);
    if (m_thumbnailsView) m_thumbnailsView->disconnect(this);
    // The custom field menu is created without a parent, and addMenu does not take ownership, so
    // it has to be deleted by hand. It stays null, which delete accepts, as long as no custom
    // field has ever been listed.
    delete m_customFieldMenu;
    delete m_headerMenu;
}

// Builds the pages in dependency order: the details view first, because the header menu and the
// visibility checks read its header, then the thumbnails, the delegate and the error label.
// Signals are connected last, so the setup calls above do not reach the pane's slots.
void CMOXSourceFileListView::InitializeCtrls(bool detailsOnly) {
    m_detailsView = new CMOXSourceFileListTreeView(this);
    m_detailsView->setSortingEnabled(true);
    m_detailsView->setUniformRowHeights(true);
    m_detailsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_detailsView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_detailsView->setItemsExpandable(false);
    m_detailsView->setRootIsDecorated(false);
    m_detailsView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_detailsView->m_passReturnToParent = false;
    QHeaderView* header = m_detailsView->header();
    // Sorting starts at the file name, ascending. These are just the header's fields; rows are
    // sorted once a model and a layout arrive.
    if (CVRQCustSortHeaderView* sort = m_detailsView->GetSortHeader()) {
        sort->SetPrimarySortCol(CMOXFileListModel::kColumnFilename);
        sort->m_primarySortOrder = Qt::AscendingOrder;
    }
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(kMinimumColumnWidth);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    header->reset();
    BuildCustomContextMenuForHeader();
    addWidget(m_detailsView);

    // Without this page m_thumbnailsView stays null for the life of the pane, which is why the
    // code below tests it before each use.
    if (!detailsOnly) {
        m_thumbnailsView = new CMOXSourceFileListThumbnailsView(this);
        m_thumbnailsView->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_thumbnailsView->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_thumbnailsView->setContextMenuPolicy(Qt::CustomContextMenu);
        m_thumbnailDelegate = new CVRThumbnailItemDelegate(m_thumbnailsView, 128, 128, 1);
        m_thumbnailsView->setItemDelegate(m_thumbnailDelegate);
        m_thumbnailsView->setMovement(QListView::Free);
        if (m_controller)
            m_controller->SetupThumbnailDelegate(m_thumbnailDelegate);
        else
            m_thumbnailDelegate->SetMaxItemSize(128, 128, 11);
        addWidget(m_thumbnailsView);
    }

    // setItemDelegate does not delete the delegate it replaces, so the old one is fetched first
    // and freed after the switch. The new one gets the details view as its parent, which is also
    // how its sizeHint recognises that page.
    QAbstractItemDelegate* old = m_detailsView->itemDelegate();
    m_detailsView->setItemDelegate(new CMOXSourceFileListItemDelegate(m_detailsView));
    delete old;
    // Has to follow the creation of both pages, as it configures those that exist at the time of
    // the call.
    SetDragAndDropEnabled(true);

    m_errorLabel = new QLabel(this);
    m_errorLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_errorLabel->setWordWrap(true);
    // Error texts carry server texts: never read as markup.
    m_errorLabel->setTextFormat(Qt::PlainText);
    addWidget(m_errorLabel);
    // The label was just added to the stack; this states which page is in front at the start, so
    // that it does not depend on the order of the addWidget calls.
    setDefaultCurrentWidget();

    // The casts give the list one element type. The second entry is null in a pane with details
    // only, and the loop skips it.
    for (QAbstractItemView* page : {static_cast<QAbstractItemView*>(m_detailsView),
                                    static_cast<QAbstractItemView*>(m_thumbnailsView)}) {
        if (!page) continue;
        connect(page, &QAbstractItemView::activated, this, &CMOXSourceFileListView::emitSignalViewDoubleClicked);
        connect(page, &QWidget::customContextMenuRequested, this,
                &CMOXSourceFileListView::slotContextMenuFileListView);
    }
    connect(m_detailsView, &CMOXTreeView::signalGainedFocus, this, &CMOXSourceFileListView::signalGainedFocus);
    connect(m_detailsView, &CMOXTreeView::signalLostFocus, this, &CMOXSourceFileListView::signalLostFocus);
    if (m_thumbnailsView) {
        connect(m_thumbnailsView, &CMOXSourceFileListThumbnailsView::signalGainedFocus, this,
                &CMOXSourceFileListView::signalGainedFocus);
        connect(m_thumbnailsView, &CMOXSourceFileListThumbnailsView::signalLostFocus, this,
                &CMOXSourceFileListView::signalLostFocus);
    }
    // Connected after the header has been set up, so that the initial sizes do not count as a
    // change of layout by the user.
    ConnectSaveColumnState(true);
    // A header has no sections before a model is set, and their number grows when custom fields
    // are added. A layout can be applied only to columns that exist, so each change in the count
    // asks for a restore.
    connect(header, &QHeaderView::sectionCountChanged, this, &CMOXSourceFileListView::slotRestoreColumnState);
    connect(header, &QWidget::customContextMenuRequested, this, &CMOXSourceFileListView::slotContextMenuHeader);
}

// Switches the saving of user changes on and off as a group. RestoreColumnState turns it off while
// it moves and resizes sections, since each of those steps would otherwise save a half-applied
// layout. UniqueConnection keeps a repeated switch-on from calling the slot twice per change.
void CMOXSourceFileListView::ConnectSaveColumnState(bool on) {
    QHeaderView* header = m_detailsView->header();
    if (on) {
        connect(header, &QHeaderView::sectionResized, this, &CMOXSourceFileListView::slotSaveColumnState,
                Qt::UniqueConnection);
        connect(header, &QHeaderView::sectionMoved, this, &CMOXSourceFileListView::slotSaveColumnState,
                Qt::UniqueConnection);
        connect(header, &QHeaderView::sectionClicked, this, &CMOXSourceFileListView::slotSaveColumnState,
                Qt::UniqueConnection);
    } else {
        disconnect(header, &QHeaderView::sectionResized, this, &CMOXSourceFileListView::slotSaveColumnState);
        disconnect(header, &QHeaderView::sectionMoved, this, &CMOXSourceFileListView::slotSaveColumnState);
        disconnect(header, &QHeaderView::sectionClicked, this, &CMOXSourceFileListView::slotSaveColumnState);
    }
}

// Null without a controller; callers treat that the same as an empty list.
const CMOXCustomFieldList* CMOXSourceFileListView::CustomFields() const {
    return m_controller ? m_controller->GetFullCustomFieldListFromFileListModel() : nullptr;
}

// Falls back to the details page while the error label is in front, so the caller gets a real item
// view in each case.
QAbstractItemView* CMOXSourceFileListView::CurrentPage() const {
    if (m_thumbnailsView && currentWidget() == m_thumbnailsView) return m_thumbnailsView;
    return m_detailsView;
}

// ---------------------------------------------------------------- column layout

int CMOXSourceFileListView::ColumnOfEntry(const QString& part) const {
    // Resolves the column part of a saved entry. "7" gives 7. "cf57" gives 15 if the field with
    // record id 57 is second in the list, since 13 + 2 = 15. Record ids are used because a field's
    // position may shift when the field list changes. Text that is no number gives -1.
    bool ok = false;
    if (part.startsWith(QLatin1String("cf"))) {
        const uint32_t id = part.mid(2).toUInt(&ok);
        if (!ok) return -1;
        const CMOXCustomFieldList* fields = CustomFields();
        const uint32_t count = fields ? fields->GetCount() : 0;
        for (uint32_t n = 1; n <= count; ++n) {
            const CMOXCustomField* field = fields->FetchCustomFieldAt(n);
            if (field && field->GetDBRecordID() == id) return kCustomFieldBase + int(n);
        }
        // A well-formed id whose field is not in the list yields the section count, one past the
        // last column. Callers refuse it with the same range check that catches a column number
        // that is too high.
        return m_detailsView->header()->count();
    }
    const int column = part.toInt(&ok);
    return ok ? column : -1;
}

// Writes the layout as text. With the icon at 35 pixels, the file name at 265 and sorting by file
// name ascending, the result is "0,35;1,265;Sort1,0;". Hidden columns are left out, and that is
// how a restore knows to hide them. The text is empty without a controller or sort header, or when
// no column can be written.
CZQString CMOXSourceFileListView::SaveColumnState() const {
    if (!m_controller) return CZQString();
    const CVRQCustSortHeaderView* header = m_detailsView->GetSortHeader();
    if (!header) return CZQString();
    const CMOXCustomFieldList* fields = CustomFields();
    // A column's part of an entry: its number, or "cf" and the record id of
    // its custom field (empty when the field is missing).
    const auto part = [&](int column) -> QString {
        if (column < CMOXFileListModel::kColumnCount) return QString::number(column);
        const CMOXCustomField* field = fields ? fields->FetchCustomFieldAt(uint32_t(column - kCustomFieldBase)) : nullptr;
        return field ? QStringLiteral("cf") + QString::number(field->GetDBRecordID()) : QString();
    };
    const QString width = Marker(g_pszSaveFormatWidthMarkerNew), end = Marker(g_pszSaveFormatSeperator);
    QString out;
    // Walks visual positions, not column numbers, so the order of the entries records the order on
    // screen.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (column < 0 || header->isSectionHidden(column)) continue;
        const QString name = part(column);
        if (!name.isEmpty()) out += name + width + QString::number(header->sectionSize(column)) + end;
    }
    if (out.isEmpty()) return CZQString();
    // Widths of the list's own fitting, not the user's: a restore keeps
    // fitting them (every reader skips the entry).
    if (VRQt_KeepsColumnsFitted(m_detailsView)) out.prepend(QLatin1String(kVRQtFittedWidthsEntry));
    // The direction is written as the number of the Qt enum, 0 for ascending and 1 for descending.
    // Column -1 is written as it is, and a restore reads that in first place as the file name. A
    // sort column whose custom field is missing gives no entry.
    const auto sortEntry = [&](int column, Qt::SortOrder order) {
        const QString name = column < 0 ? QString::number(column) : part(column);
        return name.isEmpty() ? QString() : Marker(g_pszSortFormatMarker) + name + width + QString::number(int(order)) + end;
    };
    QString sort = sortEntry(header->m_primarySortCol, header->m_primarySortOrder);
    if (header->m_secondarySortCol >= 0) sort += sortEntry(header->m_secondarySortCol, header->m_secondarySortOrder);
    // With no usable sort entry the file name, ascending, is written, so a saved layout names a
    // sort in every case.
    out += sort.isEmpty() ? QStringLiteral("Sort1,0;") : sort;
    return CZQStringFromQString(out);
}

// Rewrites entries such as "3-120;" to "7,120;": old column 3 maps to column 7 and the width is
// kept. Numbers outside 1 to 11, and text that is no number, become column 0.
CZQString CMOXSourceFileListView::ConvertColumnSaveFormatFromOldFormat(const CZQString& state) {
    // Old column number -> column.
    static const int kNewColumn[] = {0, 1, 9, 7, 3, 5, 2, 8, 0, 10, 6, 4};
    QString text = ToQString(state);
    const int sort = text.indexOf(Marker(g_pszSortFormatMarker));
    // The sort part is cut off and not translated, so restoring a layout of this form leaves the
    // current sorting alone.
    if (sort >= 0) text.truncate(sort);
    const QString dash = Marker(g_pszSaveFormatWidthMarker);
    QString out;
    for (const QString& entry : Entries(text)) {
        const int at = entry.indexOf(dash);
        if (at < 0) continue;
        const int old = entry.left(at).toInt();
        const int column = old >= 1 && old <= 11 ? kNewColumn[old] : 0;
        out += QString::number(column) + Marker(g_pszSaveFormatWidthMarkerNew) + entry.mid(at + 1) +
               Marker(g_pszSaveFormatSeperator);
    }
    return CZQStringFromQString(out);
}

// Replaces a custom field's position by its record id. With fields of ids 40 (marked for
// deletion), 41 and 42, "c2,90;" becomes "cf42,90;", because 41 counts as first and 42 as second.
// Text before the "c" is kept, so sort entries are converted too, and entries without a "c" pass
// unchanged. The result is empty without a controller, which makes the restore use the default
// layout.
CZQString CMOXSourceFileListView::ConvertSavedColumnSettingsFrom5to2008(const CZQString& state) const {
    if (!m_controller) return CZQString();
    const CMOXCustomFieldList* fields = CustomFields();
    QString out;
    for (const QString& entry : Entries(ToQString(state))) {
        const int at = entry.indexOf(QLatin1Char('c'));
        if (at < 0) {
            out += entry + Marker(g_pszSaveFormatSeperator);
            continue;
        }
        // Finds the end of the position number, so the rest of the entry, from the width marker
        // on, can be copied over as it stands.
        int digits = at + 1;
        while (digits < entry.size() && entry[digits].isDigit()) ++digits;
        const uint32_t position = entry.mid(at + 1, digits - at - 1).toUInt();
        // The position counts the fields not marked for deletion.
        const CMOXCustomField* found = nullptr;
        uint32_t seen = 0;
        for (uint32_t n = 1; fields && !found && n <= fields->GetCount(); ++n) {
            const CMOXCustomField* field = fields->FetchCustomFieldAt(n);
            if (field && !field->IsMarkedForDeletion() && ++seen == position) found = field;
        }
        // A position beyond the last live field drops the whole entry, and with it the column from
        // the layout.
        if (!found || position == 0) continue;
        out += entry.left(at) + QStringLiteral("cf") + QString::number(found->GetDBRecordID()) + entry.mid(digits) +
               Marker(g_pszSaveFormatSeperator);
    }
    return CZQStringFromQString(out);
}

void CMOXSourceFileListView::ApplySort(int primary, Qt::SortOrder primaryOrder, int secondary,
                                       Qt::SortOrder secondaryOrder) {
    // Stores both sort columns in the header first and then starts the sort, passing -1 for the
    // columns. The order matters, since the call itself names no column. A secondary column of -1
    // means there is none.
    CVRQCustSortHeaderView* header = m_detailsView->GetSortHeader();
    if (!header) return;
    header->SetPrimarySortCol(primary);
    header->m_primarySortOrder = primaryOrder;
    header->SetSecondarySortCol(secondary);
    header->m_secondarySortOrder = secondaryOrder;
    m_detailsView->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

// Shows seven fixed columns and hides the others, custom fields included. Sections are resized
// before they are hidden, so that a column shown later comes back with a usable width. The
// secondary sort column is carried over, while the primary one returns to the file name.
void CMOXSourceFileListView::ApplyDefaultColumnLayout() {
    QHeaderView* header = m_detailsView->header();
    for (int column = 0; column < header->count(); ++column) {
        header->resizeSection(column, kDefaultWidth);
        header->hideSection(column);
    }
    for (int column : {0, 1, 2, 3, 7, 6, 11})
        if (column < header->count()) header->showSection(column);
    // moveSection takes visual positions. With the columns in their natural order this puts column
    // 12, the check-out computer, right after column 8, the check-out location.
    if (header->count() > 12) header->moveSection(12, 9);
    ApplyDefaultColumnWidths();
    const CVRQCustSortHeaderView* sort = m_detailsView->GetSortHeader();
    ApplySort(CMOXFileListModel::kColumnFilename, Qt::AscendingOrder, sort ? sort->m_secondarySortCol : -1,
              sort ? sort->m_secondarySortOrder : Qt::AscendingOrder);
    // The default widths are the least: a column whose header or values
    // need more takes it where the list has room, until the user sizes one.
    VRQt_WidenQTreeViewColumnsWhenFilled(m_detailsView, kVRQtWidestDefaultColumn);
}

// The icon column gets 35 pixels and the file name 265, the others 100. RestoreColumnState also
// calls this for a layout with fitted widths, where it replaces the saved sizes as the starting
// point for a new fitting.
void CMOXSourceFileListView::ApplyDefaultColumnWidths() {
    QHeaderView* header = m_detailsView->header();
    for (int column = 0; column < header->count(); ++column) header->resizeSection(column, kDefaultWidth);
    if (header->count() > 1) {
        header->resizeSection(0, 35);
        header->resizeSection(1, 265);
    }
}

// Applies a saved layout of one of three forms. The two conversions run in this order and the text
// is read again after each, because the second test must see the output of the first. Repainting
// is off meanwhile, so the user does not see columns jump, and both switches are turned back on at
// the end.
void CMOXSourceFileListView::RestoreColumnState(const CZQString& state) {
    m_detailsView->setUpdatesEnabled(false);
    ConnectSaveColumnState(false);
    CZQString converted = state;
    // The oldest form has "-" and no ","; the current form writes "-" only
    // in a sort entry of column -1, beside its ",".
    QString text = ToQString(converted);
    if (text.contains(Marker(g_pszSaveFormatWidthMarker)) && !text.contains(Marker(g_pszSaveFormatWidthMarkerNew)))
        converted = ConvertColumnSaveFormatFromOldFormat(converted);
    text = ToQString(converted);
    if (text.contains(QLatin1Char('c')) && !text.contains(QLatin1String("cf")))
        converted = ConvertSavedColumnSettingsFrom5to2008(converted);
    text = ToQString(converted);
    const QString width = Marker(g_pszSaveFormatWidthMarkerNew);
    // An empty text, one without a width marker, and a pane without a controller all get the
    // default layout. A conversion that produced nothing ends here too.
    if (text.isEmpty() || !text.contains(width) || !m_controller) {
        ApplyDefaultColumnLayout();
    } else {
        // Keeps the upgraded text, so the older form does not have to be converted again from this
        // member.
        m_columnState = converted;
        // A layout of the list's own fitting is fitted again; the user's
        // widths stay as they were saved.
        const bool fitted = VRQt_MarksFittedWidths(text);
        if (!fitted) VRQt_StopWideningWhenFilled(m_detailsView);
        QHeaderView* header = m_detailsView->header();
        const int count = header->count();
        const int sortAt = text.indexOf(Marker(g_pszSortFormatMarker));
        // Counts the columns placed so far and is also the visual position of the next one. For
        // "1,200;0,35;" the file name goes to position 0 and the icon to position 1. A skipped
        // entry does not advance it, so no gap appears.
        int applied = 0;
        for (const QString& entry : Entries(sortAt < 0 ? text : text.left(sortAt))) {
            const int at = entry.indexOf(width);
            // Skips entries with no marker, nothing before it or nothing after it.
            if (at <= 0 || at == entry.size() - 1) continue;
            const int column = ColumnOfEntry(entry.left(at));
            bool ok = false;
            const int size = entry.mid(at + 1).toInt(&ok);
            // Rejects columns that do not exist in this header, including custom fields that are
            // gone, and widths that are no number.
            if (column < 0 || column >= count || !ok) continue;
            header->showSection(column);
            if (header->visualIndex(column) != applied) header->moveSection(header->visualIndex(column), applied);
            header->resizeSection(column, size);
            ++applied;
        }
        // The columns not named in the text now lie behind the placed ones and are hidden. The
        // file name column stays visible even if the layout does not name it. If no entry could be
        // applied nothing is hidden, so the user is not left with an empty table.
        for (int visual = applied; applied > 0 && visual < count; ++visual) {
            const int column = header->logicalIndex(visual);
            if (column != CMOXFileListModel::kColumnFilename) header->hideSection(column);
        }
        if (fitted) {
            ApplyDefaultColumnWidths();
            VRQt_WidenQTreeViewColumnsWhenFilled(m_detailsView, kVRQtWidestDefaultColumn);
        }
        UpdateCustomContextMenuForHeader();
        if (sortAt >= 0) {
            const CVRQCustSortHeaderView* sort = m_detailsView->GetSortHeader();
            // Starts from the header's present primary sort, so an unreadable first entry leaves
            // it as it is. The secondary sort starts empty, because a layout that names none is
            // meant to have none.
            int primary = sort ? sort->m_primarySortCol : CMOXFileListModel::kColumnFilename;
            Qt::SortOrder primaryOrder = sort ? sort->m_primarySortOrder : Qt::AscendingOrder;
            int secondary = -1;
            Qt::SortOrder secondaryOrder = Qt::AscendingOrder;
            const QStringList sorts = Entries(text.mid(sortAt));
            // The first entry sets the primary sort and a later one the secondary. "Sort7,1;" in
            // first place sorts by column 7, descending. A first entry for column -1 means the
            // file name, ascending, whatever direction it carries.
            for (int i = 0; i < sorts.size(); ++i) {
                const QString body = sorts[i].mid(int(strlen(g_pszSortFormatMarker)));
                const int at = body.indexOf(width);
                if (at < 0) continue;
                const QString part = body.left(at);
                const int column = ColumnOfEntry(part);
                const Qt::SortOrder order = body.mid(at + 1) == QLatin1String("1") ? Qt::DescendingOrder
                                                                                  : Qt::AscendingOrder;
                if (i == 0 && part == QLatin1String("-1")) {
                    primary = CMOXFileListModel::kColumnFilename;
                    primaryOrder = Qt::AscendingOrder;
                } else if (column >= 0 && column < count) {
                    (i == 0 ? primary : secondary) = column;
                    (i == 0 ? primaryOrder : secondaryOrder) = order;
                }
            }
            ApplySort(primary, primaryOrder, secondary, secondaryOrder);
        }
    }
    ConnectSaveColumnState(true);
    m_detailsView->setUpdatesEnabled(true);
}

bool CMOXSourceFileListView::IsDetailsColumnVisible(int column) const {
    int visual = 0;
    return IsDetailsColumnVisible(column, visual);
}

// visualIndex is written only when the result is true; otherwise the caller's value stays. A
// column number outside the header counts as not visible, so callers may ask about custom fields
// that have no section yet.
bool CMOXSourceFileListView::IsDetailsColumnVisible(int column, int& visualIndex) const {
    const QHeaderView* header = m_detailsView ? m_detailsView->header() : nullptr;
    if (!header || column < 0 || column >= header->count() || header->isSectionHidden(column)) return false;
    visualIndex = header->visualIndex(column);
    return true;
}

// ---------------------------------------------------------------- header menu

void CMOXSourceFileListView::BuildCustomContextMenuForHeader() {
    // The actions and the menu object are created once and reused. The contents below are rebuilt
    // on each call, since the custom fields can change between two openings of the menu.
    if (!m_headerActions) {
        m_headerActions = std::make_unique<CMOXActions>(this);
        m_headerActions->InitializeActionGroup(CMOXActions::ListViewHeader, this);
        CMOXBranchRepoFileModelManager* manager = m_controller ? m_controller->GetModelManager() : nullptr;
        m_headerMenu = new CMOXPopupMenu(this, manager ? manager->GetDocument() : nullptr);
    }
    if (m_controller) {
        // clear deletes just the actions the menu itself owns. Those in m_headerActions belong to
        // that object and survive to be added again.
        m_headerMenu->clear();
        m_headerMenu->CreateMenu(CMOXPopupMenu::MenuFileListHeader, m_headerActions.get());
        const CMOXCustomFieldList* fields = CustomFields();
        if (fields && fields->GetCount() > 0) {
            if (!m_customFieldMenu) m_customFieldMenu = new QMenu(QStringLiteral("Custom Fields"));
            // These actions are children of the field menu, and deleting one also takes it out of
            // the menu. Without this step each rebuild would list the fields once more.
            for (QAction* action : m_customFieldMenu->actions()) delete action;
            for (uint32_t n = 1; n <= fields->GetCount(); ++n) {
                const CMOXCustomField* field = fields->FetchCustomFieldAt(n);
                const bool shown = IsDetailsColumnVisible(kCustomFieldBase + int(n));
                // A field marked for deletion can be hidden, not shown again.
                if (!field || (field->IsMarkedForDeletion() && !shown)) continue;
                // A field's name is shown as it is: "&" marks no shortcut.
                QString name = ToShownQString(field->GetName());
                auto* action = new QAction(name.replace(QLatin1Char('&'), QStringLiteral("&&")), m_customFieldMenu);
                action->setCheckable(true);
                // Here "cf" is followed by the field's position in the list, not by its record id
                // as in a saved layout. slotCustomColumnActionClicked adds this number to
                // kCustomFieldBase, so the two forms must not be mixed.
                action->setData(QStringLiteral("cf") + QString::number(n));
                action->setChecked(shown);
                m_customFieldMenu->addAction(action);
            }
            if (!m_customFieldMenu->actions().isEmpty()) {
                m_headerMenu->addSeparator();
                m_headerMenu->addMenu(m_customFieldMenu);
            }
        }
        // Runs on each rebuild, so UniqueConnection is needed to keep one click from toggling a
        // column twice.
        connect(m_headerMenu, &QMenu::triggered, this, &CMOXSourceFileListView::slotCustomColumnActionClicked,
                Qt::UniqueConnection);
    }
    UpdateCustomContextMenuForHeader();
}

// Brings the check marks in line with the header. setChecked does not emit triggered, so this
// cannot set off the column slot.
void CMOXSourceFileListView::UpdateCustomContextMenuForHeader() {
    for (const auto& entry : kColumnActions)
        if (QAction* action = m_headerActions ? (*m_headerActions).*entry.action : nullptr)
            action->setChecked(IsDetailsColumnVisible(entry.column));
    MapLogicalIndexesToActions();
}

// Stores the column number in the action, where the click slot reads it. A plain number marks a
// fixed column, as opposed to the "cf" text of a custom field.
void CMOXSourceFileListView::MapLogicalIndexesToActions() {
    for (const auto& entry : kColumnActions)
        if (QAction* action = m_headerActions ? (*m_headerActions).*entry.action : nullptr) action->setData(entry.column);
}

QMenu* CMOXSourceFileListView::GetHeaderMenu() const { return m_headerMenu; }

void CMOXSourceFileListView::slotContextMenuHeader(const QPoint& pos) {
    // The field definitions are brought up to date before the menu is rebuilt; in the opposite
    // order the menu would list the old fields.
    if (m_controller && m_controller->GetCustomFieldDefinitions(this)) m_controller->CustomFieldDefinitionsChanged();
    BuildCustomContextMenuForHeader();
    // Shows the normal arrow while the menu is open, even if a wait cursor is set; the object's
    // scope ends after exec has returned.
    CVRChangeCursor arrow(Qt::ArrowCursor);
    m_headerMenu->exec(m_detailsView->header()->viewport()->mapToGlobal(pos));
}

void CMOXSourceFileListView::slotCustomColumnActionClicked(QAction* action) {
    if (!action) return;
    // Read before anything is shown or moved, as those steps change the section positions it
    // refers to.
    const int insertAt = m_detailsView->GetClosestInsertionIndex();
    const QString data = action->data().toString();
    // "cf2" gives 13 + 2 = 15; a fixed column's data is its number already.
    const int column = data.startsWith(QLatin1String("cf")) ? kCustomFieldBase + data.mid(2).toInt()
                                                              : action->data().toInt();
    CVRQCustSortHeaderView* header = m_detailsView->GetSortHeader();
    if (column < 0 || !header || column >= header->count()) return;
    int shown = 0;
    // Counts the visible columns, the clicked one included. A count of 1 means no other column
    // could take over the sorting, so the sort is left alone.
    for (int c = 0; c < header->count(); ++c) shown += header->isSectionHidden(c) ? 0 : 1;
    // Hiding the primary sort column moves sorting to the first other shown
    // column.
    if (!action->isChecked() && column == header->m_primarySortCol && shown > 1) {
        for (int visual = 0; visual < header->count(); ++visual) {
            const int other = header->logicalIndex(visual);
            if (other == column || header->isSectionHidden(other)) continue;
            // The new column inherits the direction, and the secondary sort is dropped. This
            // happens before the column is hidden. A checkable action has already toggled when its
            // signal arrives, so isChecked is the state the user asks for.
            ApplySort(other, header->m_primarySortOrder, -1, Qt::AscendingOrder);
            break;
        }
    }
    const int from = header->visualIndex(column);
    if (action->isChecked()) {
        if (header->isSectionHidden(column)) {
            header->showSection(column);
            header->resizeSection(column, kDefaultWidth);
            // Puts the new column at the insertion position found at the start, provided there is
            // one and the column is not there already.
            if (insertAt >= 0 && insertAt != from) header->moveSection(from, insertAt);
        }
    } else {
        header->hideSection(column);
    }
    header->setStretchLastSection(true);
    // Stored after the last change to the header, so the text describes the layout as the user now
    // sees it.
    m_columnState = SaveColumnState();
}

// ---------------------------------------------------------------- pages and errors

void CMOXSourceFileListView::ShowThumbnailsView(bool show) {
    // Asking for thumbnails in a pane without that page shows the details instead.
    if (show && m_thumbnailsView) {
        setCurrentWidget(m_thumbnailsView);
        m_thumbnailsShown = true;
        const QModelIndex current = m_detailsView->currentIndex();
        // Scrolls to the same row number on the other page, which is the same file only while both
        // pages show the same rows in the same order.
        if (current.isValid() && m_thumbnailsView->model())
            m_thumbnailsView->scrollTo(m_thumbnailsView->model()->index(current.row(), 0, m_thumbnailsView->rootIndex()));
        return;
    }
    setCurrentWidget(m_detailsView);
    m_thumbnailsShown = false;
}

// Follows the last choice made through ShowThumbnailsView. m_thumbnailsShown keeps that choice
// while the error label is in front, when the current widget no longer tells.
void CMOXSourceFileListView::setDefaultCurrentWidget() {
    if (m_thumbnailsShown && m_thumbnailsView)
        setCurrentWidget(m_thumbnailsView);
    else
        setCurrentWidget(m_detailsView);
}

void CMOXSourceFileListView::ShowErrorView(const CZQString& text) {
    m_errorLabel->setText(ToQString(text));
    // A second error while the first is still shown changes the text but not the remembered page.
    // Otherwise the label would be stored as the page to return to.
    if (currentWidget() != m_errorLabel) m_pageBeforeError = currentWidget();
    setCurrentWidget(m_errorLabel);
}

bool CMOXSourceFileListView::IsShowingError() const { return currentWidget() == m_errorLabel; }

// Goes back to the page that was in front before the error, or to the last chosen one if none was
// remembered. The memory is cleared afterwards, so a later call does not jump to an outdated page.
void CMOXSourceFileListView::ShowLastViewAndHideError() {
    if (m_pageBeforeError && m_pageBeforeError != m_errorLabel)
        setCurrentWidget(m_pageBeforeError);
    else
        setDefaultCurrentWidget();
    m_pageBeforeError = nullptr;
    m_errorLabel->clear();
}

// ---------------------------------------------------------------- selection

void CMOXSourceFileListView::SetDragAndDropEnabled(bool enabled) {
    for (QAbstractItemView* page : {static_cast<QAbstractItemView*>(m_detailsView),
                                    static_cast<QAbstractItemView*>(m_thumbnailsView)}) {
        if (!page) continue;
        page->setDragEnabled(enabled);
        page->setAcceptDrops(enabled);
        page->setDropIndicatorShown(enabled);
    }
}

void CMOXSourceFileListView::SelectAll(bool select) {
    CVRChangeCursor wait(Qt::WaitCursor);
    if (select)
        m_detailsView->selectAll();
    else if (QItemSelectionModel* selection = m_detailsView->selectionModel())
        selection->clear();
}

void CMOXSourceFileListView::SelectItemAndEnsureVisible(const QModelIndex& index) {
    QItemSelectionModel* selection = m_detailsView->selectionModel();
    if (!selection || !index.isValid()) return;
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Scrolling to the row below keeps one more row in view, so the selected one does not sit at
    // the very bottom edge. The last row has nothing below it and is scrolled to directly.
    const QModelIndex below = m_detailsView->indexBelow(index);
    if (below.isValid())
        m_detailsView->scrollTo(below, QAbstractItemView::EnsureVisible);
    else
        m_detailsView->scrollTo(index, QAbstractItemView::PositionAtTop);
}

// Uses the first index in the selection's own order, which need not be the topmost row. Without a
// selection the view stays where it is.
void CMOXSourceFileListView::EnsureSelectionIsVisible() {
    const QModelIndexList selected = m_detailsView->selectedIndexes();
    if (!selected.isEmpty()) m_detailsView->scrollTo(selected.first(), QAbstractItemView::PositionAtTop);
}

CMOXFileListObj* CMOXSourceFileListView::GetCurrentFile() const {
    // No copy is made: this is the pointer the model hands out, or null without a current row. The
    // current row can differ from the selected rows.
    return const_cast<CMOXFileListObj*>(RecordAt(m_detailsView->currentIndex()));
}

CZQString CMOXSourceFileListView::GetCurrentSelectedFileStatusText() const {
    return m_controller ? m_controller->GetCurrentSelectedFileStatusText() : CZQString();
}

void CMOXSourceFileListView::SetFileViewSelectionMode(QAbstractItemView::SelectionMode mode) {
    m_detailsView->setSelectionMode(mode);
}

void CMOXSourceFileListView::SetViewController(CMOXCommonBranchRepoFileViewController* controller) {
    // The first controller wins. Once one is set, later calls have no effect, and neither does
    // passing null.
    if (!m_controller && controller) m_controller = controller;
}

void CMOXSourceFileListView::slotSaveSelections(CMOXFileListModel* model, CMOXFileListSortFilterModel* proxy) {
    // A second save before the restore is ignored. The list may already be empty or half filled by
    // then, and the first, good state would be overwritten.
    if (m_selectionPending) return;
    m_selectionPending = true;
    m_hasSavedCurrent = false;
    QItemSelectionModel* selection = m_detailsView->selectionModel();
    if (proxy && selection) {
        const QModelIndex root = m_detailsView->rootIndex();
        const QModelIndex current = m_detailsView->currentIndex();
        // Notes the current file and the fully selected rows by archive id. Current and selected
        // are tested separately, since the current row may be unselected.
        for (int row = 0; row < proxy->rowCount(root); ++row) {
            const QModelIndex index = proxy->index(row, 0, root);
            const bool isCurrent = current.isValid() && current.row() == row && current.parent() == root;
            const bool selected = selection->isRowSelected(row, root);
            if (!isCurrent && !selected) continue;
            const CMOXFileListObj* record = RecordAt(index);
            if (!record) continue;
            if (isCurrent) {
                m_hasSavedCurrent = true;
                m_savedCurrentArchiveID = record->m_archiveID;
            }
            if (selected) m_savedSelectedArchiveIDs.insert(record->m_archiveID);
        }
    }
    if (model) {
        const CMOXFileListObj* first = RecordAt(model->index(0, 0));
        m_savedRoot = CZQString();
        // The root of the first file's repository path identifies where the saved ids belong. It
        // stays empty for an empty list.
        if (first) GetRootFromRepoPath(first->m_repositoryPath, m_savedRoot);
    }
    // The scroll position is that of the page in front, unlike the selection, which is read from
    // the details page.
    QAbstractItemView* page = CurrentPage();
    m_savedVerticalScroll = page->verticalScrollBar()->value();
    m_savedHorizontalScroll = page->horizontalScrollBar()->value();
}

void CMOXSourceFileListView::slotRestoreSelections(CMOXFileListModel* model, CMOXFileListSortFilterModel* proxy) {
    QItemSelectionModel* selection = m_detailsView->selectionModel();
    if (!selection || !proxy) return;
    // Blocks the selection model's signals, so listeners do not react to each intermediate step.
    // They learn of the result from signalFinishedRestoringSelections at the end.
    const QSignalBlocker block(selection);
    selection->clearSelection();
    const QModelIndex root = m_detailsView->rootIndex();
    bool selectedSomething = false;
    int found = 0;
    CZQString root0;
    if (const CMOXFileListObj* first = model ? RecordAt(model->index(0, 0)) : nullptr)
        GetRootFromRepoPath(first->m_repositoryPath, root0);
    // The ids are applied only if the new list has the same root as the saved one, so a selection
    // is not carried over to a different tree.
    if (model && !m_savedSelectedArchiveIDs.isEmpty() && root0 == m_savedRoot) {
        QModelIndex runStart, runEnd;
        // Adjacent selected rows are joined into one range: rows 2, 3, 4 and 7 need two select
        // calls instead of four. An empty run is ignored, so this can be called after each row
        // that does not match.
        const auto closeRun = [&] {
            if (!runStart.isValid()) return;
            selection->select(QItemSelection(runStart, runEnd), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            runStart = runEnd = QModelIndex();
            selectedSomething = true;
        };
        // Stops as soon as every saved id has been found. The last run is then still open, which
        // is why closeRun is called once more after the loop.
        for (int row = 0; row < proxy->rowCount(root) && found < m_savedSelectedArchiveIDs.size(); ++row) {
            const QModelIndex index = proxy->index(row, 0, root);
            const CMOXFileListObj* record = RecordAt(index);
            if (!record) continue;
            if (m_savedSelectedArchiveIDs.contains(record->m_archiveID)) {
                ++found;
                if (!runStart.isValid()) runStart = index;
                runEnd = index;
            } else {
                closeRun();
            }
            if (m_hasSavedCurrent && record->m_archiveID == m_savedCurrentArchiveID)
                selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        }
        closeRun();
    }
    // During a refresh, if none of the saved files is in the new list, the first row is taken
    // instead, so the user does not end up with nothing selected.
    if (!selectedSomething && !m_savedSelectedArchiveIDs.isEmpty() && found == 0 && m_refreshing) {
        const QModelIndex first = proxy->index(0, 0, root);
        if (first.isValid()) {
            selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
            // A click on the row, so that the page selects it as the user
            // would; the rows of the list just shown are laid out first.
            m_detailsView->doItemsLayout();
            const QPoint at = m_detailsView->visualRect(first).topLeft();
            // The events are posted, not sent, so they arrive after this method has returned and
            // the signal blocker is gone. The selection they cause is therefore reported normally.
            // The event queue takes ownership of both events.
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(m_detailsView->viewport(),
                                            new QMouseEvent(type, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            const QModelIndex below = m_detailsView->indexBelow(first);
            if (below.isValid()) m_detailsView->scrollTo(below, QAbstractItemView::EnsureVisible);
        }
    }
    QAbstractItemView* page = CurrentPage();
    // A scroll bar limits the value to its range, so a list that became shorter ends at its last
    // rows.
    page->verticalScrollBar()->setValue(m_savedVerticalScroll);
    page->horizontalScrollBar()->setValue(m_savedHorizontalScroll);
    // The saved state is dropped only once the model has a container. Until then it is kept, and
    // m_selectionPending stays set, so a later restore can still apply it and no new save replaces
    // it.
    if (model && model->GetCurrentContainer()) {
        m_selectionPending = false;
        m_hasSavedCurrent = false;
        m_savedSelectedArchiveIDs.clear();
        m_savedVerticalScroll = m_savedHorizontalScroll = 0;
    }
    m_refreshing = false;
    emit signalFinishedRestoringSelections();
}

// After a new sort the current file can be far from where it was; this keeps it in view without
// changing the selection.
void CMOXSourceFileListView::slotFileListResorted() {
    const QModelIndex current = m_detailsView->currentIndex();
    if (current.isValid()) m_detailsView->scrollTo(current, QAbstractItemView::EnsureVisible);
}

// ---------------------------------------------------------------- thumbnails and menus

void CMOXSourceFileListView::slotNeedToDownloadThumbnails(const CMOXFileListModelItem* asked) {
    // Picks the files whose thumbnails are fetched next: those visible on the thumbnails page, and
    // those from the asked one onward, up to kMaxThumbnailRequest. With rows 0 to 9 on screen and
    // row 20 asked for, rows 0 to 9 come first, then 20 and the following ones.
    if (!m_controller || !m_thumbnailsView || !m_thumbnailsView->model()) return;
    const bool onScreen = currentWidget() == m_thumbnailsView;
    const QRect visible = onScreen ? m_thumbnailsView->viewport()->rect() : QRect();
    const QAbstractItemModel* model = m_thumbnailsView->model();
    const QModelIndex root = m_thumbnailsView->rootIndex();
    QList<CMOXFileListModelItem*> wanted;
    bool met = false;
    for (int row = 0; row < model->rowCount(root) && wanted.size() < kMaxThumbnailRequest; ++row) {
        const QModelIndex index = model->index(row, 0, root);
        auto* item = static_cast<CMOXFileListModelItem*>(index.data(CMOXFileListModel::kRoleItem).value<void*>());
        // Items that want no thumbnail or already have theirs are passed over and do not count
        // towards the limit.
        if (!item || !item->m_thumbnailWanted || !item->m_thumbnailMissing) continue;
        // Set before the test below, so the asked item itself is included. From here on rows are
        // taken whether visible or not.
        if (item == asked) met = true;
        if (met || (onScreen && m_thumbnailsView->visualRect(index).intersects(visible))) wanted << item;
    }
    m_controller->FetchMoreThumbnails(wanted);
}

void CMOXSourceFileListView::slotContextMenuFileListView(const QPoint& pos) {
    QAbstractItemView* page = CurrentPage();
    const QModelIndex index = page->indexAt(pos);
    // A click on an unselected row selects that row alone, so the menu acts on what is under the
    // cursor. A click inside an existing selection keeps all of it, and one on empty space changes
    // nothing.
    if (index.isValid() && page->selectionModel() && !page->selectionModel()->isSelected(index))
        SelectItemAndEnsureVisible(index);
    if (!page->hasFocus()) QApplication::setActiveWindow(page->window());
    emit customFileViewContextMenuRequested(page->viewport()->mapToGlobal(pos));
}

void CMOXSourceFileListView::slotContextMenuFileListViewFromKeyboard(const QPoint& pos) {
    // Unlike the mouse variant this leaves the selection as it is, because a menu opened by key
    // refers to what is already selected and not to the position.
    emit customFileViewContextMenuRequested(CurrentPage()->viewport()->mapToGlobal(pos));
}

// ---------------------------------------------------------------- focus

bool CMOXSourceFileListView::hasFocus() const {
    // hasFocus is not virtual in QWidget, so this version is used only through this class; a call
    // through a QWidget pointer asks about the stack itself. Focus on the error label does not
    // count.
    return m_detailsView->hasFocus() || (m_thumbnailsView && m_thumbnailsView->hasFocus());
}

void CMOXSourceFileListView::setFocus() {
    // Hands the focus to the page in front, since the stack itself has nothing to operate with the
    // keyboard.
    if (QWidget* page = currentWidget()) page->setFocus(Qt::OtherFocusReason);
}

QWidget* CMOXSourceFileListView::GetCurrentFocusPtr() const {
    const QWidget* page = currentWidget();
    // focusWidget names the child that last received focus within the page, which may not hold it
    // at the moment. Null when there is no page or no such child.
    return page ? page->focusWidget() : nullptr;
}

void CMOXSourceFileListView::installEventFilter(QObject* filter) {
    // Puts the filter on the pages instead of the stack, because key and menu events go to the
    // page with the focus. Like hasFocus it hides a method that is not virtual, so it must be
    // called through this class.
    m_detailsView->installEventFilter(filter);
    if (m_thumbnailsView) m_thumbnailsView->installEventFilter(filter);
}
