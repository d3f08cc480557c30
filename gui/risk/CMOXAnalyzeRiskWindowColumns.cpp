// The risk window's column layout and header menu, its three settings
// strings and saved layout, and the export and printing of its list.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QStringList>

#include "foundation/text/CZQGrowString.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/VRSaveAs.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/risk/CMOXAnalyzeRiskController.h"
#include "gui/risk/CMOXAnalyzeRiskModel.h"
#include "gui/risk/CMOXAnalyzeRiskSortFilterProxyModel.h"
#include "gui/risk/CMOXAnalyzeRiskWindow.h"
#include "records/CMOXCustomFieldDefinition.h"

namespace {

// The tag that opens the three settings strings. sizeof counts the closing zero byte as well, so
// the readers cut sizeof - 1 = 4 characters.
const char kPrefix[] = "v_0;";
// Width for a column turned on from the header menu, and for every column when no usable settings
// were saved.
constexpr int kShownColumnWidth = 100;
// Written as the filter id when the chosen entry of the filter combo carries no data.
constexpr uint32_t kNone = 0xFFFFFFFFu;

// The ";"-ended fields after the prefix; the text after the last ";" is
// not a field.
QStringList Fields(const QString& text) {
    // Cuts the prefix by length without looking at it, so callers test HasPrefix first.
    // "v_0;A;B;2;1;" leaves "A;B;2;1;", which splits into five parts; the empty fifth is dropped
    // and four fields remain. Empty fields in the middle are kept, so a field's number does not
    // shift.
    QStringList fields = text.mid(int(sizeof(kPrefix)) - 1).split(QLatin1Char(';'));
    if (!fields.isEmpty()) fields.removeLast();
    return fields;
}

bool HasPrefix(const CZQString& text) { return ToQString(text).startsWith(QLatin1String(kPrefix)); }

}  // namespace

// ---------------------------------------------------------------- header menu

bool CMOXAnalyzeRiskWindow::IsDetailsColumnVisible(int column) const {
    // Takes a logical column number, not a position on screen. A missing tree or a number out of
    // range counts as not visible, so callers may pass columns the model does not have at the
    // moment.
    const QHeaderView* header = m_treeFiles ? m_treeFiles->header() : nullptr;
    return header && column >= 0 && column < header->count() && !header->isSectionHidden(column);
}

// Rebuilds the header menu from the current custom field definitions and column state.
// SetColumnSettingsFromSaveFormat ends with this call, so the menu follows a restored layout.
void CMOXAnalyzeRiskWindow::BuildCustomContextMenuForHeader() {
    // The command group is set up on the first call and reused afterwards; the icon column's
    // action serves as the sign that this has happened.
    if (!m_headerActions->actionRiskColIcon)
        m_headerActions->InitializeActionGroup(CMOXActions::AnalyzeRiskHeader, this);
    m_headerMenu->clear();
    m_headerMenu->CreateMenu(CMOXPopupMenu::MenuAnalyzeRiskHeader, m_headerActions.get());
    CMOXClientCacheManager* cache = m_mainWindow ? m_mainWindow->ClientCache() : nullptr;
    const std::shared_ptr<CMOXCustomFieldList> fields = cache ? cache->GetCustomFieldDefinitions(nullptr) : nullptr;
    if (fields && fields->GetCount() > 0) {
        m_customFieldMenu->clear();
        for (uint32_t i = 1; i <= fields->GetCount(); ++i) {
            const CMOXCustomField* field = fields->FetchCustomFieldAtNonConst(i);
            if (!field) continue;
            // The list counts from 1 and custom columns follow the fixed ones directly: field 1
            // gets column ANALYZERISKCOL_FIXEDCOUNT, field 2 the one after it.
            const int column = ANALYZERISKCOL_FIXEDCOUNT - 1 + int(i);
            const bool shown = IsDetailsColumnVisible(column);
            // A field marked for deletion stays in the menu as long as its column is shown, so
            // that the user can still hide it.
            if (field->IsMarkedForDeletion() && !shown) continue;
            QAction* action = m_customFieldMenu->addAction(ToShownQString(field->GetName()));
            action->setCheckable(true);
            // Here "cf" is followed by the field's place in the list, which
            // slotCustomColumnActionClicked turns back into a column. The saved column settings
            // also use "cf", but with the field's record ID; the two must not be mixed.
            action->setData(QStringLiteral("cf%1").arg(i));
            action->setChecked(shown);
        }
    }
    // An empty submenu is not offered.
    if (!m_customFieldMenu->actions().isEmpty()) {
        m_headerMenu->addSeparator();
        m_headerMenu->addMenu(m_customFieldMenu);
    }
    UpdateCustomContextMenuForHeader();
}

// Stores each fixed column's logical number as an int in its action.
// UpdateCustomContextMenuForHeader recognizes these actions by that type, and the click slot reads
// the number back.
void CMOXAnalyzeRiskWindow::MapLogicalIndexesToActions() {
    const std::pair<QAction*, int> rows[] = {
        {m_headerActions->actionRiskColIcon, ANALYZERISKCOL_ICON},
        {m_headerActions->actionRiskColRiskScore, ANALYZERISKCOL_SCORE},
        {m_headerActions->actionRiskColFilename, ANALYZERISKCOL_FILENAME},
        {m_headerActions->actionRiskColVersion, ANALYZERISKCOL_VERSION},
        {m_headerActions->actionRiskColStatus, ANALYZERISKCOL_STATUS},
        {m_headerActions->actionRiskColSize, ANALYZERISKCOL_SIZE},
        {m_headerActions->actionRiskColType, ANALYZERISKCOL_TYPE},
        {m_headerActions->actionRiskColLastCheckIn, ANALYZERISKCOL_LASTCHECKIN},
        {m_headerActions->actionRiskColCheckedOutBy, ANALYZERISKCOL_LOCKEDBY},
        {m_headerActions->actionRiskColCheckOutLocation, ANALYZERISKCOL_CHECKOUTLOCATION},
        {m_headerActions->actionRiskColCheckOutComputer, ANALYZERISKCOL_CHECKOUTMACHINE},
        {m_headerActions->actionRiskColLastModified, ANALYZERISKCOL_LASTMODIFIED},
        {m_headerActions->actionRiskColRepository, ANALYZERISKCOL_REPOSITORY},
        {m_headerActions->actionRiskColState, ANALYZERISKCOL_STATE}};
    for (const auto& row : rows)
        if (row.first) row.first->setData(row.second);
}

// Sets the check marks of the fixed columns from the header's present state. The custom field
// actions sit in the submenu and carry strings, so this loop does not reach them; their marks are
// set when the menu is built.
void CMOXAnalyzeRiskWindow::UpdateCustomContextMenuForHeader() {
    MapLogicalIndexesToActions();
    for (QAction* action : m_headerMenu->actions())
        if (action->isCheckable() && action->data().type() == QVariant::Int)
            action->setChecked(IsDetailsColumnVisible(action->data().toInt()));
}

void CMOXAnalyzeRiskWindow::slotContextMenuHeader(const QPoint& point) {
    // Columns may have been shown or hidden since the menu was last open, so the marks are
    // refreshed before it appears.
    UpdateCustomContextMenuForHeader();
    CVRChangeCursor arrow(Qt::ArrowCursor);
    // The point is relative to the header's viewport, not to the tree or the window, and is mapped
    // from there. exec blocks until the menu closes, which keeps the cursor object above alive for
    // that time.
    m_headerMenu->exec(m_treeFiles->header()->viewport()->mapToGlobal(point));
}

void CMOXAnalyzeRiskWindow::slotCustomColumnActionClicked(QAction* action) {
    // Entries without data, such as the one that opens the submenu, stand for no column.
    if (!action || !action->data().isValid()) return;
    const QString text = action->data().toString();
    // With "cf2" the text after "cf" gives 2, and 2 + ANALYZERISKCOL_FIXEDCOUNT - 1 is the second
    // custom column. A fixed column's int data holds no "cf" and is used as it is.
    const int column = text.contains(QLatin1String("cf")) ? text.mid(2).toInt() + ANALYZERISKCOL_FIXEDCOUNT - 1
                                                          : action->data().toInt();
    if (column < 0) return;
    // Qt toggles a checkable action before it reports the click, so isChecked already gives the
    // wanted state, not the former one.
    m_treeFiles->ShowColumnFromMenu(column, action->isChecked(), kShownColumnWidth, false);
}

// ---------------------------------------------------------------- column settings

CZQString CMOXAnalyzeRiskWindow::GetColumnSettingsInSaveFormat() const {
    // Builds a string such as "v_0;2,200;1,80;cf7,100;Sort1,1;": the shown columns from left to
    // right, each with its width, then the sort keys. Hidden columns are left out, and reading the
    // string hides whatever it does not name.
    QString text = QLatin1String(kPrefix);
    const QHeaderView* header = m_treeFiles->header();
    const QAbstractItemModel* model = m_treeFiles->model();
    const int count = model ? model->columnCount() : 0;
    // Walks visual positions rather than column numbers, because the order of the entries is what
    // preserves columns the user has moved.
    for (int position = 0; position < count; ++position) {
        const int column = header->logicalIndex(position);
        if (column < 0 || header->isSectionHidden(column) || header->sectionSize(column) <= 0) continue;
        // Fixed columns are saved by number. A custom column's number depends on its place in the
        // field list, so the field's record ID is saved instead and looked up again on reading.
        if (column < ANALYZERISKCOL_FIXEDCOUNT)
            text += QString::number(column);
        else
            text += QStringLiteral("cf%1").arg(CMOXAnalyzeRiskModel::GetCustomFieldRecordIDForColumn(model, column));
        text += QStringLiteral(",%1;").arg(header->sectionSize(column));
    }
    const CVRQCustSortHeaderView* sort = m_treeFiles->GetSortHeader();
    // Without a primary sort column the string still gets a sort entry, column 1 ascending, and a
    // secondary column is not saved.
    if (!sort || sort->m_primarySortCol < 0) {
        text += QStringLiteral("Sort1,0;");
    } else {
        // Sort entries hold plain column numbers, for custom columns too. The order is Qt's value:
        // 0 ascending, 1 descending.
        text += QStringLiteral("Sort%1,%2;").arg(sort->m_primarySortCol).arg(int(sort->m_primarySortOrder));
        if (sort->m_secondarySortCol >= 0)
            text += QStringLiteral("Sort%1,%2;").arg(sort->m_secondarySortCol).arg(int(sort->m_secondarySortOrder));
    }
    return CZQStringFromQString(text);
}

// Applies a saved column string, or the default layout when the prefix is missing or nothing
// follows it. Entries that cannot be read or that name an unknown column are skipped one by one,
// and the rest still apply.
void CMOXAnalyzeRiskWindow::SetColumnSettingsFromSaveFormat(const CZQString& saved) {
    // Painting is held back while sections are moved, hidden and resized one after another; it
    // must be turned on again at the end of both branches.
    m_treeFiles->setUpdatesEnabled(false);
    QHeaderView* header = m_treeFiles->header();
    const QAbstractItemModel* model = m_treeFiles->model();
    const int count = model ? model->columnCount() : 0;
    const QString text = ToQString(saved);
    const QString rest = text.mid(int(sizeof(kPrefix)) - 1);
    if (HasPrefix(saved) && !rest.isEmpty()) {
        // The column part ends where the first "Sort" begins. A string without one yields -1,
        // which becomes 0 and stands for no sort part.
        const int sortAt = std::max(0, int(rest.indexOf(QLatin1String("Sort"))));
        int position = 0;
        int start = 0;
        QList<QPair<int, int>> widths;
        while (start < rest.size() && (sortAt == 0 || start < sortAt)) {
            const int end = rest.indexOf(QLatin1Char(';'), start);
            if (end < 0) break;
            const QString token = rest.mid(start, end - start);
            start = end + 1;
            const int comma = token.indexOf(QLatin1Char(','));
            // Both sides of the comma must be present: ",80" and "3," are skipped.
            if (comma <= 0 || comma == token.size() - 1) continue;
            const QString key = token.left(comma);
            bool widthOk = false;
            const int width = token.mid(comma + 1).toInt(&widthOk);
            if (!widthOk) continue;
            int column = -1;
            if (key.startsWith(QLatin1String("cf"))) {
                bool ok = false;
                const uint id = key.mid(2).toUInt(&ok);
                if (!ok) continue;
                // Finds where the field's column is now. A field the model no longer has must come
                // back as a number outside the range, which the check below rejects.
                column = CMOXAnalyzeRiskModel::GetHeaderColumnForCustomField(model, id);
            } else {
                bool ok = false;
                column = key.toInt(&ok);
                if (!ok) continue;
            }
            if (column < 0 || column >= count) continue;
            if (header->isSectionHidden(column)) header->setSectionHidden(column, false);
            // Each accepted column is moved to the next visual slot. From order 0,1,2,3 the
            // entries "2,200;1,80;" first give 2,0,1,3, then column 1 moves from slot 2 to slot 1:
            // 2,1,0,3. The slot must be asked for anew each time because earlier moves shift the
            // others.
            const int from = header->visualIndex(column);
            if (from >= 0 && from != position) header->moveSection(from, position);
            header->resizeSection(column, width);
            widths.append({column, width});
            // Advances for accepted entries alone, so skipped ones leave no gap and the shown
            // columns fill slots 0 to position - 1.
            ++position;
        }
        // Everything from the first unfilled slot on was not named in the string and is hidden. In
        // the example above these are columns 0 and 3.
        for (int at = position; at < count; ++at) {
            const int column = header->logicalIndex(at);
            if (column >= 0) header->setSectionHidden(column, true);
        }
        // Hiding the rest stretched the last shown column: the widths again.
        for (const auto& width : widths) header->resizeSection(width.first, width.second);
        if (sortAt != 0) {
            CVRQCustSortHeaderView* sort = m_treeFiles->GetSortHeader();
            bool first = true;
            int from = sortAt;
            while (sort && from < rest.size()) {
                const int end = rest.indexOf(QLatin1Char(';'), from);
                if (end < 0) break;
                const QString token = rest.mid(from, end - from);
                from = end + 1;
                // The first entry is the primary key and later ones the secondary. The flag is
                // used up even when the entry turns out unreadable, so the second entry never
                // takes over as primary.
                const bool primary = first;
                first = false;
                const int comma = token.indexOf(QLatin1Char(','));
                if (comma < 0) continue;
                // Takes the digits between "Sort" and the comma: in "Sort12,1" the comma is at 8,
                // so 4 characters from position 4 on would be too many and 8 - 4 = 2...
                const QString columnText = token.mid(4, comma - 4);
                const QString orderText = token.mid(comma + 1);
                if (columnText.isEmpty() || orderText.isEmpty()) continue;
                const int column = columnText.toInt();
                // Only 1 means descending; any other number sorts ascending.
                const Qt::SortOrder order = orderText.toInt() == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
                if (column != -1) {
                    if (primary) {
                        sort->SetPrimarySortCol(column);
                        sort->m_primarySortOrder = order;
                    } else {
                        sort->SetSecondarySortCol(column);
                        sort->m_secondarySortOrder = order;
                    }
                } else if (primary) {
                    // A primary column of -1 falls back to column 0, descending; as a secondary
                    // key it is ignored.
                    sort->SetPrimarySortCol(0);
                    sort->m_primarySortOrder = Qt::DescendingOrder;
                }
            }
            // Columns and orders were set on the sort header above, so -1 is passed here in place
            // of explicit columns.
            m_treeFiles->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
        }
    } else {
        // The default layout. Every section gets its width first: Qt remembers the size of a
        // hidden section and restores it on showing, so the four columns shown next appear at that
        // width.
        for (int column = 0; column < count; ++column) {
            header->resizeSection(column, kShownColumnWidth);
            header->setSectionHidden(column, true);
        }
        for (int column : {ANALYZERISKCOL_ICON, ANALYZERISKCOL_SCORE, ANALYZERISKCOL_FILENAME, ANALYZERISKCOL_STATE})
            if (column < count) header->setSectionHidden(column, false);
        // Highest score first; files with equal scores are ordered by file name, also descending.
        m_treeFiles->Sort(ANALYZERISKCOL_SCORE, Qt::DescendingOrder, ANALYZERISKCOL_FILENAME, Qt::DescendingOrder);
    }
    m_treeFiles->setUpdatesEnabled(true);
    // Comes last because the check marks and the list of custom fields depend on which columns are
    // now visible.
    BuildCustomContextMenuForHeader();
}

// ---------------------------------------------------------------- analysis and filter settings

CZQString CMOXAnalyzeRiskWindow::GetAnalysisInSaveFormat() const {
    // The connection and the issue filter are saved by their shown text, the time span by its
    // index in the combo, for example "v_0;name;filter;2;1;". Reordering the time spans would
    // therefore change what an older string means, while the first two survive a reordering.
    const QString text = QLatin1String(kPrefix) + m_comboConnection->currentText() + QLatin1Char(';') +
                         m_comboIssueFilter->currentText() + QLatin1Char(';') +
                         QString::number(m_comboTimeRestriction->currentIndex()) + QLatin1Char(';') +
                         (m_checkExpandedHistory->isChecked() ? QStringLiteral("1;") : QStringLiteral("0;"));
    return CZQStringFromQString(text);
}

// Text without the prefix changes nothing. Each field is applied on its own, so a short string or
// an empty field leaves the matching control as it is.
void CMOXAnalyzeRiskWindow::SetAnalysisSettingsFromSaveFormat(const CZQString& saved) {
    if (!HasPrefix(saved)) return;
    const QStringList fields = Fields(ToQString(saved));
    if (fields.size() > 0 && !fields[0].isEmpty()) {
        const int at = m_comboConnection->findText(fields[0], Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A connection that is no longer in the list leaves the current choice alone.
        if (at >= 0) m_comboConnection->setCurrentIndex(at);
    }
    if (fields.size() > 1 && !fields[1].isEmpty()) {
        const int at = m_comboIssueFilter->findText(fields[1], Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (at >= 0) m_comboIssueFilter->setCurrentIndex(at);
    }
    if (fields.size() > 2 && !fields[2].isEmpty()) {
        bool ok = false;
        const int position = fields[2].toInt(&ok);
        // An index past the end clears the choice: 9 with five entries selects -1, no entry.
        // Negative numbers and text that is no number are ignored.
        if (ok && position >= 0)
            m_comboTimeRestriction->setCurrentIndex(position < m_comboTimeRestriction->count() ? position : -1);
    }
    if (fields.size() > 3 && !fields[3].isEmpty()) m_checkExpandedHistory->setChecked(fields[3] == QLatin1String("1"));
}

CZQString CMOXAnalyzeRiskWindow::GetMOXFilterSettingsInSaveFormat() const {
    // Saves the id kept as the entry's data, not its name, so a renamed filter is still found.
    const QVariant data = m_comboFilter->currentData();
    const uint id = data.isValid() ? data.toUInt() : kNone;
    return CZQStringFromQString(QLatin1String(kPrefix) + QString::number(id) + QLatin1Char(';') +
                                (m_checkRecursive->isChecked() ? QStringLiteral("1;") : QStringLiteral("0;")));
}

void CMOXAnalyzeRiskWindow::SetMOXFilterSettingsFromSaveFormat(const CZQString& saved) {
    if (!HasPrefix(saved)) return;
    const QStringList fields = Fields(ToQString(saved));
    if (fields.size() > 0 && !fields[0].isEmpty()) {
        bool ok = false;
        const uint id = fields[0].toUInt(&ok);
        if (ok) {
            // An id that matches no entry, for instance of a filter since removed, leaves the
            // current filter selected.
            const int at = m_comboFilter->findData(QVariant::fromValue<uint>(id));
            if (at >= 0) m_comboFilter->setCurrentIndex(at);
        }
    }
    if (fields.size() > 1 && !fields[1].isEmpty()) m_checkRecursive->setChecked(fields[1] == QLatin1String("1"));
}

// ---------------------------------------------------------------- saved layout

void CMOXAnalyzeRiskWindow::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // The layout holds size, position and one segment with the column settings. That string is
    // made of numbers, "cf", "Sort", commas and semicolons and so cannot contain the "|" that ends
    // the segment.
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Position(),
             CMOXLayoutPart::Segments(
                 1,
                 [this](CZQString& text) {
                     text += GetColumnSettingsInSaveFormat();
                     text += "|";
                 },
                 [this](const std::vector<const CZQString*>& segments) {
                     // One segment was declared, so index 0 is the whole column string without its
                     // closing "|".
                     SetColumnSettingsFromSaveFormat(*segments[0]);
                 })};
}

// ---------------------------------------------------------------- export and print

void CMOXAnalyzeRiskWindow::SetVisibleColumns() {
    // Takes a snapshot of the shown columns in screen order for the reports. The GetListAs methods
    // read this list and do not refresh it, so it must be called before them, as SaveFileList and
    // PrintFileList do.
    m_visibleColumns.clear();
    const QHeaderView* header = m_treeFiles->header();
    const int count = m_treeFiles->model() ? m_treeFiles->model()->columnCount() : 0;
    for (int position = 0; position < count; ++position) {
        const int column = header->logicalIndex(position);
        // Logical column 0 is left out of the reports even when it is shown.
        if (column > 0 && !header->isSectionHidden(column)) m_visibleColumns.append(column);
    }
}

namespace {

// The rows of the proxy in view order.
template <class Append>
void ForEachRow(CMOXAnalyzeRiskSortFilterProxyModel* proxy, Append append) {
    // Going through the proxy gives the reports the rows and order the user sees. Without a proxy
    // there are no rows, and rows without an item are passed over.
    if (!proxy) return;
    for (int row = 0; row < proxy->rowCount(); ++row)
        if (const CMOXAnalyzeRiskModelItem* item = proxy->GetItemForIndex(proxy->index(row, 0))) append(*item);
}

}  // namespace

// Builds a complete page with one table. Headings and cells both follow m_visibleColumns, which
// keeps them in line with each other.
void CMOXAnalyzeRiskWindow::GetListAsHTML(CZQString& out) {
    QString text;
    text.reserve(10240);
    const QString title = QStringLiteral("Tavrin MOX Risk Analysis Report");
    text += QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><html><head>"
                           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"><title>") +
            title + QStringLiteral("</title></head><body>\n");
    text += QStringLiteral("<h1><center>") + title + QStringLiteral("</center></h1>\n");
    text += QStringLiteral("<table border>\n<tr>");
    const QAbstractItemModel* model = m_treeFiles->model();
    // Header texts are escaped too: custom field names come from the server.
    for (int column : m_visibleColumns)
        text += QStringLiteral("<th>") +
                ToQString(VRHtmlText(model ? model->headerData(column, Qt::Horizontal).toString() : QString())) +
                QStringLiteral("</th>");
    text += QStringLiteral("</tr>\n");
    ForEachRow(GetProxy(), [&](const CMOXAnalyzeRiskModelItem& item) { item.AppendOutputAsHTML(text, m_visibleColumns); });
    text += QStringLiteral("</table>\n</body></html>\n");
    out = CZQStringFromQString(text);
}

// Writes the rows alone; unlike the HTML report, no line of column headings is added here.
void CMOXAnalyzeRiskWindow::GetListAsCSV(CZQString& out) {
    QString text;
    text.reserve(10240);
    ForEachRow(GetProxy(), [&](const CMOXAnalyzeRiskModelItem& item) { item.AppendOutputAsCSV(text, m_visibleColumns); });
    out = CZQStringFromQString(text);
}

void CMOXAnalyzeRiskWindow::GetListAsText(CZQString& out) {
    QString text;
    text.reserve(10240);
    ForEachRow(GetProxy(), [&](const CMOXAnalyzeRiskModelItem& item) { item.AppendOutputAsText(text, m_visibleColumns); });
    out = CZQStringFromQString(text);
}

// Asks for path and format, starting from HTML, and does nothing more if the dialog is not
// confirmed.
void CMOXAnalyzeRiskWindow::SaveFileList() {
    CZQString path;
    int format = kOutputHTML;
    if (!OnSaveAs(path, kOutputHTML | kOutputTabDelimited | kOutputCommaSeparated, &format)) return;
    // Taken after the dialog, so the report matches the columns as they are at the moment of
    // saving.
    SetVisibleColumns();
    // A file that cannot be written says so (the old file stays as it was).
    VRSaveReportFile(this, path, format,
                     VRListReports{[this](CZQString& report) { GetListAsHTML(report); },
                                   [this](CZQString& report) { GetListAsCSV(report); },
                                   [this](CZQString& report) { GetListAsText(report); }});
}

void CMOXAnalyzeRiskWindow::PrintFileList() {
    // Printing goes through the document, so without one nothing is built.
    if (!Doc()) return;
    SetVisibleColumns();
    CZQString html;
    // The printout is the same HTML page that saving produces, with the columns collected just
    // before.
    GetListAsHTML(html);
    Doc()->PrintStringAsHTML(this, html);
}
