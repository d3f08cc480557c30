/*
 * Turns mouse and key events on the annotation list into selections of whole blocks, keeps the
 * marked line up to date, and runs the column menu and the dialog that asks for a line number.
 * Input enters through eventFilter, which hands clicks to HandleMouse and Control+arrow keys to a
 * row walk ending in SelectBlockAtRow; in both cases the model computes the rows to select. Two
 * row numberings are in play: proxy rows as displayed, and source rows in file order, where the
 * marked line is the source row plus 1. SetModels has to run before any of the navigation has an
 * effect.
 */
#include "gui/panes/history/CMOXAnnotateTreeView.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>

#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/views/CVRQHyperlinkLabel.h"
#include "gui/panes/history/CMOXAnnotateResults.h"

using Model = CMOXAnnotateListModel;

CMOXAnnotateTreeView::CMOXAnnotateTreeView(QWidget* parent) : CMOXTreeView(parent, false) {
    m_drawFocusRow = false;
    installEventFilter(this);
    // Clicks on the rows arrive at the viewport, not at the tree view itself, so both are watched.
    viewport()->installEventFilter(this);
    header()->setContextMenuPolicy(Qt::CustomContextMenu);
    BuildCustomContextMenuForHeader();
    connect(header(), &QHeaderView::customContextMenuRequested, this, &CMOXAnnotateTreeView::slotContextMenuHeader);
}

// Defined here because the header only forward-declares CMOXActions, and the unique_ptr needs the
// complete type to delete it.
CMOXAnnotateTreeView::~CMOXAnnotateTreeView() = default;

// Only stores the pointers. The view must be showing this same proxy, because its selection model
// is asked about indexes made by m_proxy.
void CMOXAnnotateTreeView::SetModels(CMOXAnnotateListModel* model, QSortFilterProxyModel* proxy) {
    m_model = model;
    m_proxy = proxy;
}

// ---- lines and blocks ----

bool CMOXAnnotateTreeView::GoToLine(uint32_t line) {
    if (!m_model || !m_proxy || line == 0) return false;
    const QModelIndex index = m_proxy->mapFromSource(m_model->index(static_cast<int>(line) - 1, Model::kLineNumber));
    if (!index.isValid()) return false;
    scrollTo(index, PositionAtCenter);
    m_model->SetMarkedLine(line);
    return true;
}

// Takes a proxy row. The items are kept in file order, so the row is mapped to the source before
// the item is looked up.
bool CMOXAnnotateTreeView::IsAnnotatedRow(int row) const {
    if (!m_model || !m_proxy) return false;
    const QModelIndex source = m_proxy->mapToSource(m_proxy->index(row, 0));
    const CMOXAnnotateListModelItem* item = source.isValid() ? m_model->ItemAt(source.row()) : nullptr;
    return item && item->HasEvent();
}

// Testing column 0 is enough because blocks are selected across all columns.
bool CMOXAnnotateTreeView::IsRowSelected(int row) const {
    return m_proxy && selectionModel() && selectionModel()->isSelected(m_proxy->index(row, 0));
}

// Moves one row at a time in the direction of step, which must not be 0, and the callers make sure
// that m_proxy is set. With rows 4 to 7 selected and a start at 4 going down, rows 4 to 7 are
// skipped and row 8 is the first one tested. When the start row is not selected it is tested
// itself and can be the result.
int CMOXAnnotateTreeView::WalkToAnnotatedRow(int startRow, int step) const {
    const int rows = m_proxy->rowCount();
    bool left = false;
    for (int row = startRow; row >= 0 && row < rows; row += step) {
        // Only rows past the current selection count.
        if (!left && IsRowSelected(row)) continue;
        // Once the walk has left the selection, a later selected row no longer gets skipped.
        left = true;
        if (IsAnnotatedRow(row)) return row;
    }
    return -1;
}

QModelIndex CMOXAnnotateTreeView::LocateNextAnnotatedBlockFromIndex(const QModelIndex& start) const {
    if (!m_model || !m_proxy) return QModelIndex();
    const QModelIndex from = start.isValid() ? start : currentIndex();
    if (!from.isValid()) return QModelIndex();
    const int row = WalkToAnnotatedRow(from.row(), 1);
    return row < 0 ? QModelIndex() : m_proxy->index(row, Model::kLineNumber);
}

void CMOXAnnotateTreeView::MarkFirstAnnotatedBlock() {
    if (!m_model || !m_proxy) return;
    const QModelIndex first = LocateNextAnnotatedBlockFromIndex(m_proxy->index(0, 0));
    if (!first.isValid()) return;
    // The mark counts lines in file order, so the displayed row is mapped back first.
    m_model->SetMarkedLine(static_cast<uint32_t>(m_proxy->mapToSource(first).row()) + 1);
    scrollTo(first, PositionAtTop);
}

// Expects a proxy row and both models set. The target is in the "Line Number" column because the
// model answers that column with the line's own block, not with all blocks of a user or version.
void CMOXAnnotateTreeView::SelectBlockAtRow(int row) {
    const QModelIndex target = m_proxy->index(row, Model::kLineNumber);
    QItemSelection selection;
    m_model->GetSelectionRangeForIndex(target, selection);
    // Moves the current index without touching the selection, so that the next Control+arrow walk
    // starts from here. The select call below then replaces the old selection in one step.
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // Climbs from the target to the start of the selected run. The loop stops on the first
    // unselected row, or on row 0: for a block in rows 10 to 14 it ends at 9, so one row above the
    // block stays visible as context.
    int top = row;
    while (top > 0 && IsRowSelected(top)) --top;
    scrollTo(m_proxy->index(top, 0), PositionAtTop);
}

void CMOXAnnotateTreeView::SelectNextAnnotatedBlockFromIndex(const QModelIndex& start) {
    if (!m_model || !m_proxy) return;
    const QModelIndex from = start.isValid() ? start : currentIndex();
    if (!from.isValid()) return;
    const int row = WalkToAnnotatedRow(from.row(), 1);
    if (row >= 0) SelectBlockAtRow(row);
}

void CMOXAnnotateTreeView::SelectPreviousAnnotatedBlockFromIndex(const QModelIndex& start) {
    if (!m_model || !m_proxy) return;
    const QModelIndex from = start.isValid() ? start : currentIndex();
    if (!from.isValid()) return;
    // Going up, the walk meets the previous block at its last row; SelectBlockAtRow then finds the
    // block's top.
    const int row = WalkToAnnotatedRow(from.row(), -1);
    if (row >= 0) SelectBlockAtRow(row);
}

void CMOXAnnotateTreeView::SelectFirstAnnotatedBlock() {
    // With no rows this index is invalid, and the call falls back to the current index.
    if (m_proxy) SelectNextAnnotatedBlockFromIndex(m_proxy->index(0, 0));
}

// ---- links ----

CZQString CMOXAnnotateTreeView::BuildPromoteRebaseHyperlinkString(const CZQString& branch,
                                                                  const CZQString& branchVersion,
                                                                  const CZQString& version) {
    // For branch "main", branch version 12 and version 7 the result is "main:12:7:".
    // slotHyperlinkClicked takes this form apart again, so the two must change together.
    CZQString link = branch;
    link += ":";
    link += branchVersion;
    link += ":";
    link += version;
    link += ":";
    return link;
}

void CMOXAnnotateTreeView::SetPromoteRebaseHyperlinkAtLineNumber(uint32_t line, CVRQHyperlinkTreeViewCell* cell) {
    if (line == 0 || !cell || !m_model || !m_proxy) return;
    const QModelIndex index = m_proxy->index(static_cast<int>(line) - 1, Model::kEventType);
    if (!index.isValid()) return;
    SetHyperlinkTreeViewCellAtIndex(index, cell);
}

void CMOXAnnotateTreeView::slotHyperlinkClicked(const QString& link) {
    const QStringList pieces =
        CVRQHyperlinkLabel::DecodeActivatedLink(link).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // The trailing colon leaves an empty piece that the split drops, so "main:12:7:" gives exactly
    // three. A link with any other number of non-empty pieces is ignored.
    if (pieces.size() != 3) return;
    emit annotateFileInRelatedBranch(CZQStringFromQString(pieces[0]), CZQStringFromQString(pieces[1]),
                                     CZQStringFromQString(pieces[2]));
}

// ---- input ----

bool CMOXAnnotateTreeView::HandleMouse(QEvent* event, const QPoint& pos) {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return true;
    if (!m_model || !m_proxy || !selectionModel()) return true;
    const QModelIndex at = indexAt(pos);
    // The mark is set before the early return below, so a click inside the existing selection
    // still moves it.
    if (viewport()->rect().contains(pos) && at.isValid())
        m_model->SetMarkedLine(static_cast<uint32_t>(m_proxy->mapToSource(at).row()) + 1);
    // Repeating a click in the same column on a selected row keeps the selection. The column
    // matters: after a click on "User" has selected that user's blocks, a click on "Version" in
    // the same row must build a different selection.
    if (at.isValid() && at.column() == m_lastClickColumn && selectionModel()->isSelected(at)) return true;
    if (!at.isValid()) {
        selectionModel()->clearSelection();
        // -1 equals no column, so the next click on a row builds its selection anew.
        m_lastClickColumn = -1;
        return true;
    }
    QItemSelection selection;
    m_model->GetSelectionRangeForIndex(at, selection);
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_lastClickColumn = at.column();
    return true;
}

bool CMOXAnnotateTreeView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != this && watched != viewport()) return CMOXTreeView::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // HandleMouse works in viewport coordinates; a position relative to the whole view is
            // shifted by the header and frame and has to be converted.
            const QPoint pos = watched == viewport() ? mouse->pos() : viewport()->mapFrom(this, mouse->pos());
            return HandleMouse(event, pos);
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool control = key->modifiers() & Qt::ControlModifier;
            // The Control cases come first because the plain arrow test below does not look at the
            // modifiers and would catch them as well.
            if (key->key() == Qt::Key_Down && control) {
                SelectNextAnnotatedBlockFromIndex();
                return true;
            }
            if (key->key() == Qt::Key_Up && control) {
                SelectPreviousAnnotatedBlockFromIndex();
                return true;
            }
            if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
                verticalScrollBar()->triggerAction(key->key() == Qt::Key_Down ? QAbstractSlider::SliderSingleStepAdd
                                                                              : QAbstractSlider::SliderSingleStepSub);
                return true;
            }
            // Other keys are not consumed and go on to their usual handling.
            return false;
        }
        default: return CMOXTreeView::eventFilter(watched, event);
    }
}

// ---- header menu ----

void CMOXAnnotateTreeView::BuildCustomContextMenuForHeader() {
    if (!m_headerActions) {
        m_headerActions.reset(new CMOXActions(this));
        m_headerActions->InitializeActionGroup(CMOXActions::AnnotateHeader, this);
        MapLogicalIndexesToActions();
    }
    if (!m_headerMenu) {
        m_headerMenu = new CMOXPopupMenu(this, nullptr);
        m_headerMenu->CreateMenu(CMOXPopupMenu::MenuAnnotateHeader, m_headerActions.get());
        connect(m_headerMenu, &QMenu::triggered, this, &CMOXAnnotateTreeView::slotCustomColumnActionClicked);
    }
}

void CMOXAnnotateTreeView::MapLogicalIndexesToActions() {
    const CMOXActions& a = *m_headerActions;
    // The order must match the Column enum, since the position in this array becomes the column
    // number stored in the action: index 2 is "Version". The two methods below read that number
    // back.
    QAction* actions[Model::kColumnCount] = {a.actionAnnotateColUser,       a.actionAnnotateColTimestamp,
                                             a.actionAnnotateColVersion,    a.actionAnnotateColEventType,
                                             a.actionAnnotateColChangeType, a.actionAnnotateColLineNumber,
                                             a.actionAnnotateColContent};
    for (int column = 0; column < Model::kColumnCount; ++column)
        if (actions[column]) {
            actions[column]->setCheckable(true);
            actions[column]->setData(column);
        }
}

void CMOXAnnotateTreeView::UpdateCustomContextMenuForHeader() {
    // The header has its full set of sections only once a model with all the columns is attached;
    // until then the check marks are left alone.
    if (!m_headerMenu || header()->count() != Model::kColumnCount) return;
    for (QAction* action : m_headerMenu->actions()) {
        bool ok = false;
        const int column = action->data().toInt(&ok);
        // A menu entry without a column number fails the conversion and is skipped.
        if (ok && column >= 0 && column < Model::kColumnCount) action->setChecked(!header()->isSectionHidden(column));
    }
}

void CMOXAnnotateTreeView::slotContextMenuHeader(const QPoint& pos) {
    // Columns may have been hidden or shown since the menu was last open, so the check marks are
    // taken from the header each time.
    UpdateCustomContextMenuForHeader();
    if (m_headerMenu) m_headerMenu->exec(header()->mapToGlobal(pos));
}

void CMOXAnnotateTreeView::slotCustomColumnActionClicked(QAction* action) {
    if (!action) return;
    bool ok = false;
    const int column = action->data().toInt(&ok);
    // "Content" always stays.
    if (!ok || column < 0 || column >= Model::kColumnCount || column == Model::kContent) return;
    // Qt flips a checkable action before it emits triggered, so isChecked already holds the state
    // the user wants.
    ShowColumnFromMenu(column, action->isChecked(), 100, false);
}

// ---- go to line ----

CMOXAnnotateGoToLineDlg::CMOXAnnotateGoToLineDlg(uint32_t lastLine, uint32_t* line, QWidget* parent,
                                                 CMOXClientDoc* doc)
    : CMOXDialog(doc, kMOXDialogType_AnnotateGoToLineDlg, parent), m_line(line) {
    setWindowTitle(QStringLiteral("Go To Line"));
    setAccessibleName(QStringLiteral("go to line dialog"));
    setAccessibleDescription(QStringLiteral("Use this dialog to go to line in annotate"));
    if (g_ppixmapAnnotate) setWindowIcon(QIcon(*g_ppixmapAnnotate));
    auto* grid = new QGridLayout(this);
    m_labelLineNumber =
        new QLabel(QStringLiteral("Line number (1 - %s):").replace(QStringLiteral("%s"), QString::number(lastLine)), this);
    m_labelLineNumber->setAccessibleName(QStringLiteral("line number"));
    m_labelLineNumber->setAccessibleDescription(QStringLiteral("line number"));
    m_editLineNumber = new QLineEdit(this);
    m_editLineNumber->setObjectName(QStringLiteral("m_editLineNumber"));
    m_editLineNumber->setAccessibleName(QStringLiteral("line number editable text"));
    m_editLineNumber->setAccessibleDescription(QStringLiteral("Enter the line number"));
    m_labelLineNumber->setBuddy(m_editLineNumber);
    // Keeps the upper limit between 1 and the largest int, the type the value is converted to. An
    // empty annotation (lastLine 0) gives the range 1 to 1 instead of an inverted one.
    const int ceiling = static_cast<int>(std::min<uint32_t>(std::max<uint32_t>(lastLine, 1), 2147483647u));
    m_validator = new CVRLineEditNumericRangeValidator(this, 1, ceiling);
    m_editLineNumber->setValidator(m_validator);
    m_buttonOK = MOXRowButton(this, QStringLiteral("OK"), nullptr, QStringLiteral("OK push button"),
                              QStringLiteral("save changes to go to line "));
    m_buttonOK->setDefault(true);
    m_buttonCancel = MOXRowButton(this, QStringLiteral("Cancel"), nullptr, QStringLiteral("cancel push button"),
                                  QStringLiteral("cancel changes to go to line "));
    grid->addWidget(m_labelLineNumber, 0, 0);
    grid->addWidget(m_editLineNumber, 1, 0);
    grid->addLayout(MOXButtonRow({m_buttonOK, m_buttonCancel}, MOXRowSpace::kStretch), 2, 0);
    MOXSettleOkCancel(this, m_buttonOK, m_buttonCancel);
    m_editLineNumber->setText(QString::number(line ? *line : 0));
    // With the whole text selected, the first digit typed replaces the old number.
    m_editLineNumber->selectAll();
}

CMOXAnnotateGoToLineDlg::~CMOXAnnotateGoToLineDlg() = default;

void CMOXAnnotateGoToLineDlg::accept() {
    bool ok = false;
    const uint value = m_editLineNumber->text().trimmed().toUInt(&ok, 10);
    // Empty text, text that is not a number, and 0 close the dialog as if cancelled, leaving the
    // caller's line unchanged.
    if (!ok || value == 0) {
        reject();
        return;
    }
    if (m_line) *m_line = value;
    CMOXDialog::accept();
}
