/*
 * Shows an annotated file line by line in a window, with search, go to line, printing and export.
 * The controller owns the line and event lists, and PopulateModel turns them into one item per
 * line, grouped into blocks of neighbouring lines with the same version. Items only point into
 * those lists, so the lists must outlive them. The model serves the items to the view through a
 * sorting proxy, and both exports read their cells from the same data method. Line numbers count
 * from 1 and rows from 0, with conversions where they meet.
 */
#include "gui/panes/history/CMOXAnnotateResults.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <unistd.h>

#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQFile.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXBrowsePathMgr.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/MOXHostedLibrary.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/framework/views/CVRQHyperlinkLabel.h"
#include "gui/framework/widgets/models/MOXExportCells.h"
#include "gui/panes/history/CMOXAnnotateDlg.h"
#include "gui/panes/history/CMOXAnnotateTreeView.h"
#include "records/CMOXAnnotationLine.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventKinds.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"
#include "gui/framework/coreqt/ShownNameQt.h"

namespace {

// In the order of the column enum, which indexes it directly. The first four columns describe the
// event and are filled only on the first line of a block.
const char* const kHeaders[CMOXAnnotateListModel::kColumnCount] = {"User",        "Timestamp", "Version", "Event Type",
                                                                   "Change Type", "Line #",    "Content"};
// Also compared with the filter chosen in slotSaveAs, where it decides between HTML and text, so
// the dialog and the comparison must use the same string.
const char kHtmlFilter[] = "HTML Formatted (*.html *.htm)";
const char kTextFilter[] = "Space Delimited (*.txt)";

// Gives null both for missing data and for data without an event, so callers need one check.
const CMOXEvent* EventOf(const CMOXAnnotationEventData* data) { return data ? data->GetMOXEvent() : nullptr; }

// Any other kind, including the 0 passed for an item without a line, gives an empty text.
QString ChangeText(int32_t kind) {
    if (kind == CMOXAnnotationLine::kChangeAdd) return QStringLiteral("Add");
    if (kind == CMOXAnnotationLine::kChangeModify) return QStringLiteral("Modify");
    return QString();
}

QString LocalDateTime(const CMOXEvent& event, bool seconds) {
    CZQString text;
    event.GetTimestamp().GetShortDateTimeLocal(text, seconds, false);
    return ToQString(text);
}

// Fills up to the width with spaces and never cuts: "Add" at width 6 gets three, a text longer
// than the width gets none.
QString Pad(const QString& text, int width) { return text + QString(std::max(0, width - text.size()), ' '); }

}  // namespace

// ---- item ----

CMOXAnnotateListModelItem::CMOXAnnotateListModelItem(uint32_t lineNumber, const CMOXAnnotationLine* line,
                                                     bool firstOfBlock, const CMOXAnnotationEventData* event,
                                                     bool parity)
    : m_lineNumber(lineNumber), m_line(line), m_firstOfBlock(firstOfBlock), m_event(event), m_parity(parity) {}

// Makes the invisible root, which has no line or event and only holds the children.
CMOXAnnotateListModelItem::CMOXAnnotateListModelItem() = default;

// An item owns its children, so deleting the root frees the whole list. The line and event it
// points to are not its own and are left alone.
CMOXAnnotateListModelItem::~CMOXAnnotateListModelItem() { clearChildList(); }

CMOXAnnotateListModelItem* CMOXAnnotateListModelItem::child(int row) const {
    return row >= 0 && row < childCount() ? m_children[static_cast<size_t>(row)] : nullptr;
}

// Searches the parent's list, so the cost grows with the number of lines. An item without a parent
// answers 0.
int CMOXAnnotateListModelItem::row() const {
    if (!m_parent) return 0;
    const auto& siblings = m_parent->m_children;
    const auto at = std::find(siblings.begin(), siblings.end(), this);
    return at == siblings.end() ? 0 : static_cast<int>(at - siblings.begin());
}

// Takes ownership of the child; null is ignored.
void CMOXAnnotateListModelItem::appendChild(CMOXAnnotateListModelItem* child) {
    if (!child) return;
    child->m_parent = this;
    m_children.push_back(child);
}

// Takes the new child in every case: with a row out of range there is no place for it and it is
// deleted. Passing the child already in that row must change nothing, as deleting the slot first
// would destroy the very item to be stored.
void CMOXAnnotateListModelItem::replaceChild(int row, CMOXAnnotateListModelItem* child) {
    if (row < 0 || row >= childCount()) {
        delete child;
        return;
    }
    CMOXAnnotateListModelItem*& slot = m_children[static_cast<size_t>(row)];
    if (slot == child) return;
    delete slot;
    slot = child;
    if (child) child->m_parent = this;
}

void CMOXAnnotateListModelItem::removeChildAtRow(int row) {
    if (row < 0 || row >= childCount()) return;
    delete m_children[static_cast<size_t>(row)];
    m_children.erase(m_children.begin() + row);
}

void CMOXAnnotateListModelItem::clearChildList() {
    for (CMOXAnnotateListModelItem* child : m_children) delete child;
    m_children.clear();
}

// Starts at the parent, so an item is not its own ancestor. A null item gives false.
bool CMOXAnnotateListModelItem::IsItemMyAncestor(const CMOXAnnotateListModelItem* item) const {
    for (const CMOXAnnotateListModelItem* up = m_parent; item && up; up = up->m_parent)
        if (up == item) return true;
    return false;
}

bool CMOXAnnotateListModelItem::HasEvent() const { return EventOf(m_event) != nullptr; }

// PopulateModel moves the text of each line into m_displayText and empties m_content, so the
// UTF-16 form is looked at first and m_content serves lines not yet converted.
QString CMOXAnnotateListModelItem::Content() const {
    if (!m_line) return QString();
    if (!m_line->m_displayText.empty())
        return QString::fromUtf16(m_line->m_displayText.data(), static_cast<int>(m_line->m_displayText.size()));
    return ToQString(m_line->m_content);
}

bool CMOXAnnotateListModelItem::annotationLineContains(const QString& text) const {
    return m_line && Content().contains(text, Qt::CaseInsensitive);
}

bool CMOXAnnotateListModelItem::annotationLineContains(const CZQString& text) const {
    return annotationLineContains(ToQString(text));
}

// Built at the first request and kept, as most lines of a long file may never be hovered over.
const QString& CMOXAnnotateListModelItem::ToolTip() const {
    if (!m_tooltipBuilt) CacheTooltipString();
    return m_tooltip;
}

void CMOXAnnotateListModelItem::CacheTooltipString() const {
    // Set before the event is checked, so a line without an event is also remembered as done and
    // keeps an empty tooltip.
    m_tooltipBuilt = true;
    const CMOXEvent* event = EventOf(m_event);
    if (!event) return;
    // Every text from the server is escaped, not only the comment.
    m_tooltip = QStringLiteral("<b>User: ") + MOXEscapeHtml(ToShownQString(event->GetUserName())) +
                QStringLiteral("</b><br>Timestamp: ") + MOXEscapeHtml(LocalDateTime(*event, false)) +
                QStringLiteral("<br>Version: ") + MOXEscapeHtml(ToShownQString(event->GetVersion())) +
                QStringLiteral("<br>Event Type: ") +
                MOXEscapeHtml(QString::fromUtf8(CMOXEvent::GetBasicDescription(event->GetEventType(), false))) +
                QStringLiteral("<br>Change Type: ") + ChangeText(m_line ? m_line->m_changeType : 0) +
                QStringLiteral("<br>Line #: ") + QString::number(m_lineNumber) + QStringLiteral("<br>Comments: ") +
                MOXEscapeHtml(ToShownQText(event->GetComment(), true));
}

// ---- model ----

CMOXAnnotateListModel::CMOXAnnotateListModel(QObject* parent) : QAbstractItemModel(parent) {}
CMOXAnnotateListModel::~CMOXAnnotateListModel() = default;

// Replaces all lines at once. The old root and its items are destroyed inside the reset, when
// views no longer use their indexes. blockStarts holds the row of the first line of each block and
// must be in ascending order, since AppendSelectionBlockForRow searches it by halving.
void CMOXAnnotateListModel::SetModelStructure(std::vector<std::unique_ptr<CMOXAnnotateListModelItem>> items,
                                              const std::vector<int>& blockStarts) {
    beginResetModel();
    m_root = std::make_unique<CMOXAnnotateListModelItem>();
    // release hands each item to the root, which frees it from then on.
    for (auto& item : items) m_root->appendChild(item.release());
    m_blockStarts = blockStarts;
    // The first line starts out marked; -1 means there is none to mark.
    m_marked = Lines().empty() ? -1 : 0;
    endResetModel();
}

void CMOXAnnotateListModel::EmptyModel() {
    beginResetModel();
    if (m_root) m_root->clearChildList();
    m_blockStarts.clear();
    m_marked = -1;
    endResetModel();
}

// Before the first SetModelStructure there is no root; a shared empty list lets callers loop
// without checking.
const std::vector<CMOXAnnotateListModelItem*>& CMOXAnnotateListModel::Lines() const {
    static const std::vector<CMOXAnnotateListModelItem*> none;
    return m_root ? m_root->Children() : none;
}

const CMOXAnnotateListModelItem* CMOXAnnotateListModel::ItemAt(int row) const {
    return m_root ? m_root->child(row) : nullptr;
}

// Takes a line number counted from 1 and ignores 0 or one past the end. Only the marker moves;
// selecting and scrolling are up to the caller.
void CMOXAnnotateListModel::SetMarkedLine(uint32_t line) {
    if (line == 0 || line > static_cast<uint32_t>(LineCount())) return;
    const int row = static_cast<int>(line) - 1;
    if (row == m_marked) return;
    const int old = m_marked;
    m_marked = row;
    // The marker is drawn in the Content column alone, so just the old and the new cell are
    // reported as changed.
    if (old >= 0) emit dataChanged(index(old, kContent), index(old, kContent), {Qt::DecorationRole});
    emit dataChanged(index(row, kContent), index(row, kContent), {Qt::DecorationRole});
}

// Adds the source rows first to last as one rectangle over all columns. Only the corners are
// mapped, so the rows must also be neighbours in the proxy, which its order by line number
// provides. If a corner has no place in the proxy, nothing is added.
void CMOXAnnotateListModel::AppendSelectionBlockForRows(const QAbstractProxyModel* proxy, int first, int last,
                                                        QItemSelection& out) const {
    if (!proxy) return;
    const QModelIndex top = proxy->mapFromSource(index(first, 0));
    const QModelIndex bottom = proxy->mapFromSource(index(last, kColumnCount - 1));
    if (top.isValid() && bottom.isValid()) out.select(top, bottom);
}

void CMOXAnnotateListModel::AppendSelectionBlockForRow(const QAbstractProxyModel* proxy, int row,
                                                       QItemSelection& out) const {
    if (m_blockStarts.empty() || row < 0 || row >= LineCount()) return;
    // Finds the first block that begins after the row; the block before it holds the row. With
    // starts 0, 3, 7 and 10 lines, row 4 finds 7 and gives rows 3 to 6, while row 8 finds no later
    // start and gives rows 7 to 9.
    auto next = std::upper_bound(m_blockStarts.begin(), m_blockStarts.end(), row);
    const int first = next == m_blockStarts.begin() ? 0 : *(next - 1);
    const int last = next == m_blockStarts.end() ? LineCount() - 1 : *next - 1;
    AppendSelectionBlockForRows(proxy, first, last, out);
}

void CMOXAnnotateListModel::AppendSelectionBlockForIndex(const QAbstractProxyModel* proxy,
                                                         const QModelIndex& sourceIndex, QItemSelection& out) const {
    // Accepts only indexes of this model: a proxy's row number could mean another line here.
    if (sourceIndex.isValid() && sourceIndex.model() == this) AppendSelectionBlockForRow(proxy, sourceIndex.row(), out);
}

template <class Test>
void CMOXAnnotateListModel::AppendBlocksWhere(const QAbstractProxyModel* proxy, Test test, QItemSelection& out) const {
    // Tests only the first line of each block, which speaks for the rest because all its lines
    // share one version and so one event. Matching blocks are added to what the selection already
    // holds.
    for (int start : m_blockStarts) {
        const CMOXAnnotateListModelItem* first = ItemAt(start);
        if (first && test(*first)) AppendSelectionBlockForRow(proxy, start, out);
    }
}

void CMOXAnnotateListModel::BuildSelectionForUser(const QAbstractProxyModel* proxy, const CZQString& user,
                                                  QItemSelection& out) const {
    // Byte for byte: a name that differs in letter case is another user.
    const std::string wanted(user.GetSafeStringPtr(), user.GetLength());
    // Blocks without an event have no user and are passed over, so an empty name does not match
    // them.
    AppendBlocksWhere(
        proxy,
        [&wanted](const CMOXAnnotateListModelItem& first) {
            const CMOXEvent* event = EventOf(first.GetEventData());
            return event && std::string(event->GetUserName().GetSafeStringPtr(), event->GetUserName().GetLength()) ==
                                wanted;
        },
        out);
}

void CMOXAnnotateListModel::BuildSelectionForVersion(const QAbstractProxyModel* proxy, uint32_t version,
                                                     QItemSelection& out) const {
    // Compares the version of the line itself, so this also works for lines whose event is not in
    // the list. A version that appears in several places of the file gets all its blocks selected.
    AppendBlocksWhere(
        proxy,
        [version](const CMOXAnnotateListModelItem& first) {
            return first.GetLine() && first.GetLine()->m_version == version;
        },
        out);
}

void CMOXAnnotateListModel::BuildSelectionForEventType(const QAbstractProxyModel* proxy, int16_t type,
                                                       QItemSelection& out) const {
    AppendBlocksWhere(
        proxy,
        [type](const CMOXAnnotateListModelItem& first) {
            const CMOXEvent* event = EventOf(first.GetEventData());
            return event && event->GetEventType() == type;
        },
        out);
}

// Widens a click to everything that shares the clicked cell's value: user, version or event type
// over the whole file. The other columns give only the block clicked. The result replaces the
// earlier content of out, and stays empty if the index does not come from a proxy.
void CMOXAnnotateListModel::GetSelectionRangeForIndex(const QModelIndex& proxyIndex, QItemSelection& out) const {
    out.clear();
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(proxyIndex.model());
    if (!proxyIndex.isValid() || !proxy) return;
    const QModelIndex source = proxy->mapToSource(proxyIndex);
    const CMOXAnnotateListModelItem* item = source.isValid() ? ItemAt(source.row()) : nullptr;
    if (!item) return;
    const CMOXEvent* event = EventOf(item->GetEventData());
    // Without an event the click is treated as one on Content, which keeps the cases that read the
    // event from running on null.
    switch (event ? proxyIndex.column() : kContent) {
        case kUser: BuildSelectionForUser(proxy, event->GetUserName(), out); break;
        // A timestamp belongs to one version, so both columns select by version.
        case kTimestamp:
        case kVersion:
            BuildSelectionForVersion(
                proxy,
                item->GetLine() ? item->GetLine()->m_version
                                : static_cast<uint32_t>(std::strtoul(event->GetVersion().GetSafeStringPtr(), nullptr, 10)),
                out);
            break;
        case kEventType: BuildSelectionForEventType(proxy, event->GetEventType(), out); break;
        default: AppendSelectionBlockForIndex(proxy, source, out); break;
    }
}

// Searches line by line without wrapping and returns the line number, or 0 if nothing matches. A
// startLine of 0 means the marked line.
uint32_t CMOXAnnotateListModel::FindTextInContent(const QString& text, bool forward, uint32_t startLine,
                                                  bool inclusive) const {
    long current = startLine == 0 ? static_cast<long>(GetMarkedLine()) : static_cast<long>(startLine);
    const long step = forward ? 1 : -1;
    if (!inclusive) current += step;
    for (; current >= 1 && current <= static_cast<long>(LineCount()); current += step)
        if (Lines()[static_cast<size_t>(current - 1)]->annotationLineContains(text)) return static_cast<uint32_t>(current);
    return 0;
}

QString CMOXAnnotateListModel::OutputText(const CMOXAnnotateListModelItem& item, int column) const {
    return data(index(static_cast<int>(item.GetLineNumber()) - 1, column), kOutputRole).toString();
}

// Lists the columns as the user has arranged them, from left to right and without the hidden ones,
// so an export matches the screen. Without a view, or with a header that has no sections yet, all
// columns come in their own order.
std::vector<int> CMOXAnnotateListModel::OutputColumns(const CMOXTreeView* view) const {
    std::vector<int> columns;
    const QHeaderView* header = view ? view->header() : nullptr;
    if (header && header->count() > 0) {
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical) && logical < kColumnCount) columns.push_back(logical);
        }
        return columns;
    }
    for (int column = 0; column < kColumnCount; ++column) columns.push_back(column);
    return columns;
}

// Writes branch and file, then a table with columns padded to a common width. Without lines only
// the first part is written.
void CMOXAnnotateListModel::FormatAnnotationAsText(const CZQString& branch, const CZQString& path, QString& out,
                                                   const CMOXTreeView* view) const {
    out.clear();
    out.reserve(10240);
    out += QStringLiteral("Branch: ") + ToShownQString(branch) + QLatin1Char('\n');
    out += QStringLiteral("File: ") + ToShownQString(path) + QLatin1Char('\n');
    out += QLatin1Char('\n');
    if (Lines().empty()) return;
    const std::vector<int> columns = OutputColumns(view);
    std::vector<int> widths;
    GetColumnWidthsForTextOutput(columns, widths);
    for (size_t c = 0; c < columns.size(); ++c) {
        const QString head = QString::fromUtf8(kHeaders[columns[c]]);
        // The widths include a gap of two characters. Line numbers are set to the right with the
        // gap behind them: at width 8, "12" gets four spaces before it and two after.
        if (columns[c] == kLineNumber)
            out += QString(std::max(0, widths[c] - 2 - head.size()), ' ') + head + QStringLiteral("  ");
        else
            out += Pad(head, widths[c]);
    }
    out += QLatin1Char('\n');
    // One unbroken rule over all columns. Content counts only with the width of its heading, so
    // longer lines reach past the rule.
    for (int width : widths) out += QString(width, '-');
    out += QLatin1Char('\n');
    for (const auto& item : Lines()) {
        for (size_t c = 0; c < columns.size(); ++c) {
            const QString text = OutputText(*item, columns[c]);
            // Same alignment as the heading above. Content is written as it is, without padding,
            // because its width was not measured.
            if (columns[c] == kLineNumber)
                out += QString(std::max(0, widths[c] - 2 - text.size()), ' ') + text + QStringLiteral("  ");
            else if (columns[c] == kContent)
                out += text;
            else
                out += Pad(text, widths[c]);
        }
        out += QLatin1Char('\n');
    }
    out += QLatin1Char('\n');
}

// Gives one width for each entry of columns, in the same order: the longest of heading and cells,
// plus two. Each measured column reads the cells of all lines, which is then done again when they
// are written.
void CMOXAnnotateListModel::GetColumnWidthsForTextOutput(const std::vector<int>& columns,
                                                         std::vector<int>& widths) const {
    widths.clear();
    for (int column : columns) {
        // Characters of the text, not its UTF-8 bytes.
        int width = static_cast<int>(QString::fromUtf8(kHeaders[column]).size()) + 2;
        // Content is left at the width of its heading, or a single long line would stretch the
        // whole table.
        if (column != kContent)
            for (const auto& item : Lines())
                width = std::max(width, static_cast<int>(OutputText(*item, column).size()) + 2);
        widths.push_back(width);
    }
}

// Produces a complete page, used both for saving and for printing. It declares UTF-8, which agrees
// with the encoding SaveAnnotationAs writes.
void CMOXAnnotateListModel::FormatAnnotationAsHTML(const CZQString& branch, const CZQString& path, QString& out,
                                                   const CMOXTreeView* view) const {
    out.clear();
    out.reserve(10240);
    out += QStringLiteral("<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=UTF-8\"><title>Tavrin MOX Annotation Report</title></head><body>");
    out += QStringLiteral("<h1 align=\"center\">Tavrin MOX Annotation Report</h1>\n\n<br>");
    // The branch and the path come from the server: escaped like the cells.
    out += QStringLiteral("<p align=\"left\"><b>Branch:</b> ") + MOXEscapeHtml(ToShownQString(branch)) +
           QStringLiteral("<br>\n<b>File:</b> ") + MOXEscapeHtml(ToShownQString(path)) +
           QStringLiteral("<br><br></p>\n\n");
    if (!Lines().empty()) {
        const std::vector<int> columns = OutputColumns(view);
        out += QStringLiteral("<table border><tr>");
        for (int column : columns)
            out += QStringLiteral("<td><b>") + MOXEscapeHtml(QString::fromUtf8(kHeaders[column])) +
                   QStringLiteral("</b></td>");
        out += QStringLiteral("</tr>");
        for (const auto& item : Lines()) {
            out += QStringLiteral("<tr>");
            for (int column : columns) {
                const QString text = OutputText(*item, column);
                out += column == kLineNumber ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>");
                // An empty cell gets a non-breaking space in place of nothing; this is mostly the
                // event columns below the first line of a block.
                out += text.isEmpty() ? QStringLiteral("&nbsp;") : MOXEscapeHtml(text);
                out += QStringLiteral("</td>");
            }
            out += QStringLiteral("</tr>");
        }
        out += QStringLiteral("</table>\n<br><br>\n\n");
    }
    out += QStringLiteral("</body></html>\n");
}

// The list is flat, so anything asked below a valid parent is invalid. The item pointer is stored
// in the index and is good only until the next reset.
QModelIndex CMOXAnnotateListModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= LineCount() || column < 0 ||
        column >= kColumnCount)
        return QModelIndex();
    return createIndex(row, column, m_root->child(row));
}

QModelIndex CMOXAnnotateListModel::parent(const QModelIndex&) const { return QModelIndex(); }

// No line has children; the answer for a line must be 0 or a tree view would look for more levels.
int CMOXAnnotateListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : LineCount();
}

int CMOXAnnotateListModel::columnCount(const QModelIndex&) const { return kColumnCount; }

bool CMOXAnnotateListModel::hasChildren(const QModelIndex& parent) const { return !parent.isValid(); }

// Answers the view, the exports and the proxy. Three roles share the text branch, and kOutputRole
// gives plain strings where the view gets typed values.
QVariant CMOXAnnotateListModel::data(const QModelIndex& index, int role) const {
    const CMOXAnnotateListModelItem* item = index.isValid() && index.model() == this ? ItemAt(index.row()) : nullptr;
    if (!item) return QVariant();
    const int column = index.column();
    const CMOXEvent* event = EventOf(item->GetEventData());
    const bool eventColumn = column <= kEventType;
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
        case kOutputRole: {
            // The event is shown once per block, on its first line. A first line whose version has
            // no event shows a dash, so past these two checks the event columns can use the event
            // without testing it again.
            if (eventColumn && !item->IsFirstOfBlock()) return QVariant();
            if (eventColumn && !event) return QStringLiteral("-");
            switch (column) {
                case kUser: return ToShownQString(event->GetUserName());
                case kTimestamp: {
                    // The view shows the value in the locale's short form;
                    // the exports write their own text.
                    if (role == kOutputRole) return LocalDateTime(*event, true);
                    QDateTime when;
                    if (!GetQDateTimeLocal(event->GetTimestamp(), when)) return QVariant();
                    return when;
                }
                case kVersion: return ToShownQString(event->GetVersion());
                case kEventType: {
                    // A promote or rebase shows its name as a link over the
                    // cell: the cell itself stays empty on screen.
                    const MOXEventType type = event->GetEventType();
                    // PopulateModel tests the same five numbers when it creates the links. The two
                    // lists must agree: a type added only here would leave its cell blank, one
                    // added only there would show the text beneath the link.
                    if (role != kOutputRole && (type == 5 || type == 6 || type == 12 || type == 13 || type == 14))
                        return QString();
                    return QString::fromUtf8(CMOXEvent::GetBasicDescription(type, false));
                }
                case kChangeType: return ChangeText(item->GetLine() ? item->GetLine()->m_changeType : 0);
                case kLineNumber:
                    // The view gets a number, the exports a string.
                    return role == kOutputRole ? QVariant(QString::number(item->GetLineNumber()))
                                               : QVariant(item->GetLineNumber());
                case kContent: return item->Content();
                default: return QVariant();
            }
        }
        case Qt::ToolTipRole:
            return item->ToolTip();
        case Qt::TextAlignmentRole:
            return column == kLineNumber ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::DecorationRole:
            if (column != kContent) return QVariant();
            // Only the marked row gets the marker; the other rows use the second pixmap if it is
            // loaded.
            if (index.row() == m_marked && g_ppixmapAnnotatePositionMarker) return *g_ppixmapAnnotatePositionMarker;
            if (g_ppixmapAnnotatePositionMarkerClear) return *g_ppixmapAnnotatePositionMarkerClear;
            return QVariant();
        // The colour changes with the block and not with the row, so lines of one version stand
        // out as a band.
        case Qt::BackgroundRole: return item->GetParity() ? m_palette.alternateBase() : m_palette.base();
        // The proxy's CompareRows reads this pointer back through the same cast. Like the pointers
        // of the next two roles it is borrowed and must not be kept beyond the next reset.
        case Qt::UserRole: return QVariant::fromValue(static_cast<void*>(const_cast<CMOXAnnotateListModelItem*>(item)));
        case kLineRole:
            if (!item->GetLine()) return QVariant();
            return QVariant::fromValue(static_cast<void*>(const_cast<CMOXAnnotationLine*>(item->GetLine())));
        case kEventDataRole:
            if (!item->GetEventData()) return QVariant();
            return QVariant::fromValue(static_cast<void*>(const_cast<CMOXAnnotationEventData*>(item->GetEventData())));
        default: return QVariant();
    }
}

QVariant CMOXAnnotateListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount)
        return QVariant();
    return QString::fromUtf8(kHeaders[section]);
}

Qt::ItemFlags CMOXAnnotateListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::ItemIsEnabled;
}

// Ignores the column and compares line numbers only, so the file stays in reading order whatever
// column the proxy sorts by. An index without an item gives no answer.
std::optional<int> CMOXAnnotateListSortFilterModel::CompareRows(int, const QModelIndex& left,
                                                                 const QModelIndex& right) const {
    const auto* a = static_cast<const CMOXAnnotateListModelItem*>(left.data(Qt::UserRole).value<void*>());
    const auto* b = static_cast<const CMOXAnnotateListModelItem*>(right.data(Qt::UserRole).value<void*>());
    if (!a || !b) return std::nullopt;
    return CompareByUnsignedInteger(a->GetLineNumber(), b->GetLineNumber());
}

// ---- controller ----

CMOXAnnotateController::CMOXAnnotateController() = default;
// Empties the model while the line and event lists still exist, so no view is left with rows that
// point to freed lines.
CMOXAnnotateController::~CMOXAnnotateController() { m_model.EmptyModel(); }

// Connects the controller to one view; a second call is ignored. A plain tree view also works, but
// then m_annotateView is null and the links are left out.
void CMOXAnnotateController::RegisterAnnotateView(CMOXTreeView* view) {
    if (!view || m_view) return;
    m_view = view;
    m_annotateView = qobject_cast<CMOXAnnotateTreeView*>(view);
    m_proxy = new CMOXAnnotateListSortFilterModel(view, view);
    m_proxy->setSourceModel(&m_model);
    view->header()->setSortIndicator(CMOXAnnotateListModel::kLineNumber, Qt::AscendingOrder);
    view->header()->setSortIndicatorShown(false);
    // Clicking a header must not reorder the lines, since blocks are selected as runs of
    // neighbouring rows.
    view->setSortingEnabled(false);
    view->setModel(m_proxy);
    // Comes after the view has its proxy, so that the view already shows the models it is told
    // about.
    if (m_annotateView) m_annotateView->SetModels(&m_model, m_proxy);
    m_model.SetPalette(view->palette());
}

// Takes ownership of both lists. Null lines leave the present annotation untouched and only free
// the events; null events are allowed and give lines without event details.
void CMOXAnnotateController::PopulateModel(const CZQString& branch, const CZQString& path,
                                           CMOXAnnotationLineList* lines, CMOXAnnotationEventDataList* events) {
    if (!lines) {
        delete events;
        return;
    }
    m_branch = branch;
    m_path = path;
    // Painting stops until the new rows, links and mark are all in place; it is switched on again
    // at the end.
    if (m_view) m_view->setUpdatesEnabled(false);
    // Finds the event of a line by version number without searching the list for each line. If two
    // events have the same version, the later one in the list is used.
    std::map<uint32_t, const CMOXAnnotationEventData*> byVersion;
    for (uint32_t i = 1; events && i <= events->GetCount(); ++i) {
        const CMOXAnnotationEventData* data = events->FetchAnnotationEventDataAt(i);
        if (data && data->GetMOXEvent())
            byVersion[static_cast<uint32_t>(data->GetMOXEvent()->GetVersion().AtoI64())] = data;
    }
    std::vector<std::unique_ptr<CMOXAnnotateListModelItem>> items;
    std::vector<int> starts;
    std::vector<std::pair<uint32_t, CVRQHyperlinkTreeViewCell*>> links;
    bool parity = false;
    uint32_t previous = 0;
    for (uint32_t i = 1; i <= lines->GetCount(); ++i) {
        CMOXAnnotationLine* line = lines->FetchAnnotationLineAt(i);
        if (!line) continue;
        // A block begins wherever the version changes from the line before. Versions 3, 3, 5, 3
        // give blocks at rows 0, 2 and 3; the last is a block of its own although version 3 came
        // up before. The parity flips at each new block.
        const bool first = i == 1 || line->m_version != previous;
        if (first && i != 1) parity = !parity;
        previous = line->m_version;
        // Converts the text once and then drops the original, so a large file is not held twice.
        // Lines already converted are skipped.
        if (line->m_displayText.empty() && !line->m_content.IsEmpty()) {
            const QString text = ToQString(line->m_content);
            line->m_displayText.assign(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
            line->m_content = CZQString();
        }
        const CMOXAnnotationEventData* event = nullptr;
        // Version 0 is not looked up, so such a line has no event.
        if (line->m_version != 0) {
            const auto found = byVersion.find(line->m_version);
            if (found != byVersion.end()) event = found->second;
        }
        // Only events that came from another branch can carry a link, and only on the first line
        // of a block, where the event columns are shown.
        const auto* moved = first && event ? dynamic_cast<const CMOXEventAddedFromBranch*>(event->GetMOXEvent()) : nullptr;
        if (m_annotateView && moved) {
            const uint16_t type = moved->GetEventType();
            if (type == 5 || type == 6 || type == 12 || type == 13 || type == 14)
                links.emplace_back(i, new CVRQHyperlinkTreeViewCell(
                                          m_annotateView, CZQString(CMOXEvent::GetBasicDescription(moved->GetEventType(), false)),
                                          CMOXAnnotateTreeView::BuildPromoteRebaseHyperlinkString(
                                              moved->GetBranchName(), moved->GetBranchVersion(), moved->GetVersion())));
        }
        // The number of items so far is the row the next one will get.
        if (first) starts.push_back(static_cast<int>(items.size()));
        items.emplace_back(new CMOXAnnotateListModelItem(i, line, first, event, parity));
    }
    // The items still in the model point into the old lists. Holding those lists until this method
    // returns keeps them valid while SetModelStructure destroys the old items.
    std::unique_ptr<CMOXAnnotationLineList> oldLines(m_lines.release());
    std::unique_ptr<CMOXAnnotationEventDataList> oldEvents(m_events.release());
    m_lines.reset(lines);
    m_events.reset(events);
    m_model.SetModelStructure(std::move(items), starts);
    if (m_proxy) m_proxy->invalidate();
    if (m_annotateView) {
        // Placed only now, because the reset above makes the view drop the widgets it had on its
        // rows and because the new rows must exist first. The key is the line number counted from
        // 1.
        for (const auto& link : links) m_annotateView->SetPromoteRebaseHyperlinkAtLineNumber(link.first, link.second);
        m_annotateView->MarkFirstAnnotatedBlock();
    }
    if (m_view) m_view->setUpdatesEnabled(true);
}

uint32_t CMOXAnnotateController::GetLastLineNumber() const { return m_lines ? m_lines->GetCount() : 0; }

// The annotate view has its own way of going to a line. With any other view the line is marked,
// scrolled to the middle and selected here; a line out of range gives false.
bool CMOXAnnotateController::GoToLine(uint32_t line) {
    if (m_annotateView) return m_annotateView->GoToLine(line);
    if (!m_view || !m_proxy || line == 0 || line > GetLastLineNumber()) return false;
    m_model.SetMarkedLine(line);
    const QModelIndex index = m_proxy->mapFromSource(m_model.index(static_cast<int>(line) - 1, 0));
    m_view->scrollTo(index, QAbstractItemView::PositionAtCenter);
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

// The highest version among the events, 0 if there are none. Versions that appear only on lines
// are not counted.
uint32_t CMOXAnnotateController::HighestVersion() const {
    uint32_t highest = 0;
    for (uint32_t i = 1; m_events && i <= m_events->GetCount(); ++i) {
        const CMOXAnnotationEventData* data = m_events->FetchAnnotationEventDataAt(i);
        if (data && data->GetMOXEvent())
            highest = std::max(highest, static_cast<uint32_t>(data->GetMOXEvent()->GetVersion().AtoI64()));
    }
    return highest;
}

// Writes the annotation with the columns as they stand in the view. Returns false if the file
// could not be written.
bool CMOXAnnotateController::SaveAnnotationAs(const CZQString& path, bool html, const CMOXTreeView* view) const {
    QString text;
    if (html)
        m_model.FormatAnnotationAsHTML(m_branch, m_path, text, view);
    else
        m_model.FormatAnnotationAsText(m_branch, m_path, text, view);
    const QByteArray bytes = text.toUtf8();
    // The user's file gets the export as its whole contents: a failed write
    // leaves it as it was, and it keeps its owner, group, other names and
    // attributes.
    return CZQFile::RewriteWhole(path, bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Prints the same HTML that saving would write. Without a document there is nothing to print
// through and the result is false.
bool CMOXAnnotateController::PrintAnnotation(CMOXClientDoc* doc, QWidget* parent, const CMOXTreeView* view) const {
    if (!doc) return false;
    QString html;
    m_model.FormatAnnotationAsHTML(m_branch, m_path, html, view);
    return doc->PrintStringAsHTML(parent, CZQStringFromQString(html));
}

// ---- window ----

CMOXAnnotateResultsWindow::CMOXAnnotateResultsWindow(QWidget* parent, CMOXClientDoc* doc)
    : CVRMDIWindow(parent, doc, kMOXDialogType_AnnotateResults) {
    // The order matters further down: the list must exist before the controller takes it, and its
    // columns exist only once the model is set, so hiding one has to follow that.
    setWindowTitle(QStringLiteral("Annotate"));
    setAccessibleName(QStringLiteral("Annotate Results dialog"));
    setAccessibleDescription(QStringLiteral("Use this dialog to view annotate results"));
    if (g_ppixmapAnnotate) {
        QIcon icon(*g_ppixmapAnnotate);
        if (g_ppixmapAnnotate32) icon.addPixmap(*g_ppixmapAnnotate32);
        setWindowIcon(icon);
    }
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    m_list = new CMOXAnnotateTreeView(central);
    m_list->setObjectName(QStringLiteral("m_treeviewAnnotate"));
    m_list->setRootIsDecorated(false);
    m_list->setAccessibleName(QStringLiteral("Annotate results text"));
    m_list->setAccessibleDescription(QStringLiteral("Display annotate results"));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setFocusPolicy(Qt::StrongFocus);
    grid->addWidget(m_list, 0, 0, 1, 6);
    const auto button = [&](const char* text, const char* key, const char* accessible, const char* description) {
        auto* b = new QPushButton(QString::fromUtf8(text), central);
        b->setShortcut(QKeySequence(QString::fromLatin1(key)));
        b->setAccessibleName(QString::fromUtf8(accessible));
        b->setAccessibleDescription(QString::fromUtf8(description));
        return b;
    };
    m_buttonSaveAs = button("&Save As...", "Alt+S", "save as push button", "save as");
    m_buttonPrint = button("&Print...", "Alt+P", "print push button", "print");
    m_buttonGoTo = button("&Go To...", "Alt+G", "go to line push button", "go to line");
    m_editFind = new CVRQSearchLineEdit(central, QString());
    m_editFind->setMaxLength(255);
    m_editFind->setAccessibleName(QStringLiteral("find editable text"));
    m_editFind->setAccessibleDescription(QStringLiteral("Enter what to find"));
    m_buttonFind = button("&Find", "Alt+F", "find push button", "find");
    if (g_ppixmapSave) m_buttonSaveAs->setIcon(QIcon(*g_ppixmapSave));
    if (g_ppixmapPrint) m_buttonPrint->setIcon(QIcon(*g_ppixmapPrint));
    grid->addWidget(m_buttonSaveAs, 1, 0);
    grid->addWidget(m_buttonPrint, 1, 1);
    grid->addWidget(m_buttonGoTo, 1, 2);
    grid->setColumnStretch(3, 1);
    grid->addWidget(m_editFind, 1, 4);
    grid->addWidget(m_buttonFind, 1, 5);
    setCentralWidget(central);
    m_controller.RegisterAnnotateView(m_list);
    // The saved layout, restored at the first show, may show it again.
    m_list->setColumnHidden(CMOXAnnotateListModel::kTimestamp, true);
    // The search starts from the document's searches; "?" and "*" are plain text here.
    if (doc) {
        m_editFind->SetRecentSearches(doc->GetFindHistory());
        if (!doc->GetLastFindText().isEmpty()) {
            m_editFind->SetTextColor(Qt::black);
            m_editFind->setText(doc->GetLastFindText());
            // Setting the text from code does not send textEdited, so the field is told directly
            // that it holds typed text.
            m_editFind->slotTextEdited(m_editFind->text());
        }
    }
    m_editFind->SetCharsToRestrict(CZQString());
    connect(m_list, &CMOXAnnotateTreeView::annotateFileInRelatedBranch, this,
            &CMOXAnnotateResultsWindow::slotAnnotateFileInRelatedBranch);
    connect(m_buttonSaveAs, &QPushButton::clicked, this, &CMOXAnnotateResultsWindow::slotSaveAs);
    connect(m_buttonPrint, &QPushButton::clicked, this, &CMOXAnnotateResultsWindow::slotPrint);
    connect(m_buttonGoTo, &QPushButton::clicked, this, &CMOXAnnotateResultsWindow::slotGoTo);
    connect(m_buttonFind, &QPushButton::clicked, this, &CMOXAnnotateResultsWindow::slotFind);
    connect(m_editFind, &QLineEdit::textEdited, this, &CMOXAnnotateResultsWindow::slotFindTextEdited);
    // Find follows the field once the user has stopped typing (or cleared
    // it); Return in the field finds at once.
    connect(m_editFind, &CVRQSearchLineEdit::signalSearchTextEntered, this,
            &CMOXAnnotateResultsWindow::slotFindTextChanged);
    // Sets the first state of the Find button, which is off while the field is empty.
    slotFindTextChanged();
}

CMOXAnnotateResultsWindow::~CMOXAnnotateResultsWindow() {
    // The search field resets its text when it loses the focus, which the
    // base class's teardown can still cause: nothing may reach this window then.
    if (m_editFind) m_editFind->disconnect(this);
    if (m_list) m_list->disconnect(this);
}

// Passes both lists on to the controller, which owns them from then on, and names the window after
// the file.
void CMOXAnnotateResultsWindow::SetAnnotationData(const CZQString& branch, const CZQString& path,
                                                  CMOXAnnotationLineList* lines, CMOXAnnotationEventDataList* events) {
    // Noted before the lists are given away, as events may no longer be touched after that.
    const bool withEvents = events != nullptr;
    m_controller.PopulateModel(branch, path, lines, events);
    QString title = QStringLiteral("Annotate");
    const std::string text(path.GetSafeStringPtr(), path.GetLength());
    // Cuts the path at the last separator of either kind. For src/a.cpp with a highest version of
    // 7 the title becomes "Annotate - a.cpp (version 7)".
    const size_t slash = text.find_last_of("/\\");
    const std::string tail = slash == std::string::npos ? text : text.substr(slash + 1);
    const QString name = ToShownQString(tail.data(), tail.size());
    if (withEvents && !name.isEmpty()) title += QStringLiteral(" - ") + name;
    if (const uint32_t highest = m_controller.HighestVersion())
        title += QStringLiteral(" (version %1)").arg(highest);
    setWindowTitle(title);
    // Needs the new rows, since the widths follow the cells.
    m_list->header()->resizeSections(QHeaderView::ResizeToContents);
}

// Searches from the marked line and moves to the hit. Returns true only if a line was found and
// gone to.
bool CMOXAnnotateResultsWindow::Find(bool forward) {
    const QString text = m_editFind->text();
    if (CMOXClientDoc* doc = GetClientDoc()) {
        // Kept in the document even if nothing is found, so that the next results window starts
        // from the same text and history.
        doc->SetLastFindText(text);
        doc->SetFindHistory(m_editFind->GetRecentSearches());
    }
    if (text.isEmpty()) return false;
    // Each round first looks onward from the marked line, then offers to start over from the other
    // end. If that finds nothing either, the question comes again until the user declines.
    for (;;) {
        uint32_t line = m_controller.Find(text, forward, 0, false);
        if (line != 0) return m_controller.GoToLine(line);
        const char* question = forward ? "The selected text was not found. Would you like to search again from the "
                                         "beginning?"
                                       : "The selected text was not found. Would you like to search again from the "
                                         "end?";
        if (!VRMessageBoxYesNo(CZQString(question), this, true, CZQString(kMOXProductName), QMessageBox::Warning))
            return false;
        // Starts on the first or last line and includes it. A text that occurs only on the marked
        // line is skipped by the first search and found by this one.
        line = m_controller.Find(text, forward, forward ? 1 : m_controller.GetLastLineNumber(), true);
        if (line != 0) return m_controller.GoToLine(line);
    }
}

// Keeps the search to one line: pasted text is cut at its first line break, so two lines become
// just the first.
void CMOXAnnotateResultsWindow::slotFindTextEdited() {
    QString text = m_editFind->text();
    const int cr = text.indexOf(QLatin1Char('\r'));
    if (cr >= 0) text.truncate(cr);
    const int lf = text.indexOf(QLatin1Char('\n'));
    if (lf >= 0) text.truncate(lf);
    // Written back only if something was cut, as setting the text would move the cursor on every
    // key. It does not send textEdited, so this slot is not called again.
    if (text != m_editFind->text()) m_editFind->setText(text);
}

void CMOXAnnotateResultsWindow::slotFindTextChanged() { m_buttonFind->setEnabled(!m_editFind->text().isEmpty()); }

void CMOXAnnotateResultsWindow::slotGoTo() { GoToLine(); }

// The dialog gets the marked line as its start and writes the answer to the same variable, which
// is used only if the dialog was accepted.
void CMOXAnnotateResultsWindow::GoToLine() {
    uint32_t line = m_controller.GetMarkedLine();
    CMOXAnnotateGoToLineDlg dialog(m_controller.GetLastLineNumber(), &line, this, GetClientDoc());
    if (dialog.exec() == QDialog::Accepted) m_controller.GoToLine(line);
}

void CMOXAnnotateResultsWindow::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is dropped so that keys from the keypad, such as its Enter, compare equal to
    // the ordinary ones.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (key == Qt::Key_F && modifiers == Qt::ControlModifier) {
        m_editFind->setFocus();
        m_editFind->selectAll();
        event->accept();
    } else if (key == Qt::Key_F3 && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        // F3 alone searches forward, with Shift backward.
        event->accept();
        Find(modifiers == Qt::NoModifier);
    } else if (key == Qt::Key_G && modifiers == Qt::ControlModifier) {
        event->accept();
        GoToLine();
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
               (m_editFind->hasFocus() || m_buttonFind->hasFocus())) {
        event->accept();
        Find(true);
    }
    // Reached for handled keys too, so the base class sees every key press.
    CVRMDIWindow::keyPressEvent(event);
}

// Follows a promote or rebase link: looks up the file in the other branch and opens the annotate
// dialog for it, fixed at the version named in the link. An accepted dialog opens another results
// window.
void CMOXAnnotateResultsWindow::slotAnnotateFileInRelatedBranch(const CZQString& branch, const CZQString& branchVersion,
                                                               const CZQString& version) {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    CZQString related = branch;
    CMOXFileListObj* found = nullptr;
    const uint8_t status =
        doc->GetFileVersionInRelatedBranch(this, m_controller.GetBranch(), m_controller.GetPath(), version, related,
                                           found, nullptr);
    // Takes the file before the status is checked, so it is freed on the early return as well. The
    // dialog makes its own clone of it.
    std::unique_ptr<CMOXFileListObj> file(found);
    if (status != kCmdStatusOK || !file) return;
    // Text without a leading number gives 0, which the dialog takes as no fixed version.
    const uint32_t fixed = static_cast<uint32_t>(std::strtoul(branchVersion.GetSafeStringPtr(), nullptr, 10));
    // Hosted in another program there is no main window: the results window
    // itself is the dialog's parent.
    QWidget* parent = MOXIsHostedLibrary() ? static_cast<QWidget*>(this) : dynamic_cast<QWidget*>(doc);
    CMOXAnnotateDlg dialog(doc, file.get(), related, parent, fixed, true);
    dialog.exec();
}

// Asks for a name and a format, completes the name and writes the export. The format follows the
// chosen filter and not the ending typed: "list.txt" under the HTML filter gets HTML.
void CMOXAnnotateResultsWindow::slotSaveAs() {
    const QString filters = QString::fromLatin1(kHtmlFilter) + QStringLiteral(";;") + QString::fromLatin1(kTextFilter);
    QString chosen = QString::fromLatin1(kHtmlFilter);
    CMOXClientDoc* doc = GetClientDoc();
    QString path;
    if (doc)
        path = doc->GetBrowsePathMgr().getSaveFileName(CMOXBrowsePathMgr::kAnnotateResultsSaveAs, this,
                                                       QStringLiteral("Save List As"), QStringLiteral("Untitled"),
                                                       filters, &chosen, QFileDialog::DontConfirmOverwrite);
    else
        path = QFileDialog::getSaveFileName(this, QStringLiteral("Save List As"), QStringLiteral("Untitled"), filters,
                                            &chosen, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return;
    const int slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // Looks for a dot only after the last separator, so one in a folder name does not count.
    // "report" becomes "report.txt" or "report.html", while "report.v2" stays as typed.
    if (!path.mid(slash + 1).contains(QLatin1Char('.')))
        path += chosen == QLatin1String(kTextFilter) ? QStringLiteral(".txt") : QStringLiteral(".html");
    if (QFileInfo::exists(path)) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Save List As"),
                        path + QStringLiteral(" already exists.\nDo you want to replace it?"), QMessageBox::NoButton,
                        this);
        QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
        // No is the default, and closing the box any other way than with Yes also keeps the
        // existing file.
        box.setDefaultButton(no);
        box.exec();
        if (box.clickedButton() != yes) return;
    }
    if (!m_controller.SaveAnnotationAs(CZQStringFromQString(path), chosen == QLatin1String(kHtmlFilter), m_list))
        VRMessageBox(CZQString("Unable to save the file. Make sure that the file is writable, and that you have "
                               "permission to access it."),
                     this, QMessageBox::NoIcon);
}

void CMOXAnnotateResultsWindow::slotPrint() { m_controller.PrintAnnotation(GetClientDoc(), this, m_list); }

// ---- saved layout ----

void CMOXAnnotateResultsWindow::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts.clear();
    // Without the list there are no columns to save, and the empty set of parts is returned.
    if (!m_list) return;
    // Layout version 1 holds the size, the position and the list's columns. The Earlier entry
    // describes version 0, which has no position.
    parts = {CMOXLayoutPart::Version(1), CMOXLayoutPart::Size(), CMOXLayoutPart::Position(),
             CMOXLayoutPart::Columns(m_list),
             CMOXLayoutPart::Earlier(0, {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_list)})};
}
