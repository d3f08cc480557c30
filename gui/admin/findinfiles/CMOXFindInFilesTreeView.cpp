#include "gui/admin/findinfiles/CMOXFindInFilesTreeView.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>

#include "gui/admin/findinfiles/CMOXFindInFilesWindow.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/VRQTreeViewUtils.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXFindInFilesFileMatch.h"

namespace {

const char* const kHeaderTexts[3] = {"Filename", "Repository", "Relevance"};
constexpr int kRelevanceSortRole = Qt::UserRole + 1;

QVariant Pixmap(const QPixmap* picture) { return picture ? QVariant(*picture) : QVariant(); }

}  // namespace

// ---------------------------------------------------------------- item

CMOXFindInFilesTreeModelItem::CMOXFindInFilesTreeModelItem() = default;

CMOXFindInFilesTreeModelItem::CMOXFindInFilesTreeModelItem(CMOXFindInFilesFileMatch* file,
                                                           CMOXFindInFilesTreeModelItem* parent)
    : m_fileMatch(file), m_parent(parent) {}

CMOXFindInFilesTreeModelItem::CMOXFindInFilesTreeModelItem(CMOXFindInFilesLineMatch* line,
                                                           CMOXFindInFilesTreeModelItem* parent)
    : m_lineMatch(line), m_parent(parent) {
    if (line) m_displayValue = GenerateDisplayText(*line);
}

CMOXFindInFilesTreeModelItem::~CMOXFindInFilesTreeModelItem() {
    while (!m_children.isEmpty()) delete m_children.takeLast();
    m_fileMatch = nullptr;
    m_lineMatch = nullptr;
    if (!m_previewCopyPath.IsEmpty()) {
        const QString path = ToQString(m_previewCopyPath);
        // The copy was made read-only; it must still go.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(path);
    }
}

void CMOXFindInFilesTreeModelItem::appendChild(CMOXFindInFilesTreeModelItem* child) {
    if (child) m_children.append(child);
}

CMOXFindInFilesTreeModelItem* CMOXFindInFilesTreeModelItem::child(int row) const {
    return row >= 0 && row < m_children.size() ? m_children.at(row) : nullptr;
}

int CMOXFindInFilesTreeModelItem::row() const {
    if (!m_parent) return 0;
    return m_parent->m_children.indexOf(const_cast<CMOXFindInFilesTreeModelItem*>(this));
}

QVariant CMOXFindInFilesTreeModelItem::data(int column, int role) const {
    if (!m_fileMatch && !m_lineMatch) {
        if (role == Qt::DisplayRole && column >= 0 && column < 3) return QString(kHeaderTexts[column]);
        return QVariant();
    }
    if (IsLineMatch()) return column == 0 && role == Qt::DisplayRole ? m_displayValue : QVariant();
    if (!IsFileMatch()) return QVariant();
    const CMOXFileListObj* file = m_fileMatch->GetFileListObj();
    switch (column) {
    case 0:
        if (role == Qt::DisplayRole) return file ? QVariant(ToShownQString(file->m_name)) : QVariant();
        if (role == Qt::DecorationRole) return Pixmap(g_ppixmapFile_Normal);
        break;
    case 1:
        if (role == Qt::DisplayRole) return file ? QVariant(ToShownQString(file->m_repositoryPath)) : QVariant();
        break;
    case 2:
        if (role == Qt::DecorationRole) return GetRelevanceImageForScore(m_fileMatch->m_relevance);
        if (role == kRelevanceSortRole) return static_cast<int>(m_fileMatch->m_relevance);
        break;
    default:
        break;
    }
    return QVariant();
}

QVariant CMOXFindInFilesTreeModelItem::GetRelevanceImageForScore(int score) {
    if (score < 0) return QVariant();
    if (score >= 91) return Pixmap(g_ppixmapFindInFilesResult5YellowStars);
    if (score >= 81) return Pixmap(g_ppixmapFindInFileResult4Yellow1SplitStars);
    if (score >= 71) return Pixmap(g_ppixmapFindInFilesResult4Yellow1GrayStars);
    if (score >= 61) return Pixmap(g_ppixmapFindInFilesResult3Yellow1Split1GrayStars);
    if (score >= 51) return Pixmap(g_ppixmapFindInFilesResult3Yellow2GrayStars);
    if (score >= 41) return Pixmap(g_ppixmapFindInFilesResult2Yellow1Split2GrayStars);
    if (score >= 31) return Pixmap(g_ppixmapFindInFilesResult2Yellow3GrayStars);
    if (score >= 21) return Pixmap(g_ppixmapFindInFilesResult1Yellow1Split3GrayStars);
    if (score >= 11) return Pixmap(g_ppixmapFindInFilesResult1Yellow4GrayStars);
    if (score >= 6) return Pixmap(g_ppixmapFindInFilesResult1Split4GrayStars);
    return Pixmap(g_ppixmapFindInFilesResult5GrayStars);
}

QString CMOXFindInFilesTreeModelItem::GenerateDisplayText(const CMOXFindInFilesLineMatch& line) {
    const QString text = ToQString(line.m_text);
    const int length = text.size();
    QString marked;
    int position = 0;
    const uint32_t ranges = std::min(line.m_starts.GetCount(), line.m_ends.GetCount());
    for (uint32_t i = 1; i <= ranges; ++i) {
        // Ranges outside the line or behind the previous one are cut to what
        // the line holds: a bad range from the server shows less bold, never
        // a broken row.
        const int start = static_cast<int>(std::min<uint32_t>(line.m_starts.GetUInt32At(i), length));
        const int end = static_cast<int>(std::min<uint32_t>(line.m_ends.GetUInt32At(i), length));
        if (start < position || end < start) continue;
        if (start != 0) marked += text.mid(position, start - position).toHtmlEscaped();
        marked += QStringLiteral("<b>") + text.mid(start, end - start).toHtmlEscaped() + QStringLiteral("</b>");
        position = end;
    }
    marked += text.mid(position).toHtmlEscaped();
    return QStringLiteral("Line (") + QString::number(line.m_lineNumber) + QStringLiteral("): ") + marked;
}

// ---------------------------------------------------------------- model

CMOXFindInFilesTreeModel::CMOXFindInFilesTreeModel(const CZQString& branch, CMOXFindInFilesFileMatchList* matches,
                                                   QObject* parent)
    : QAbstractItemModel(parent), m_branch(branch), m_matches(matches), m_root(new CMOXFindInFilesTreeModelItem()) {
    SetupModel(m_root);
}

CMOXFindInFilesTreeModel::~CMOXFindInFilesTreeModel() { delete m_root; }

void CMOXFindInFilesTreeModel::AddFileRow(CMOXFindInFilesFileMatch* match) {
    auto* file = new CMOXFindInFilesTreeModelItem(match, m_root);
    m_root->appendChild(file);
    for (uint32_t j = 1; j <= match->GetMatchedLinesCount(); ++j)
        if (CMOXFindInFilesLineMatch* line = match->GetFindInFilesLineMatchAt(j))
            file->appendChild(new CMOXFindInFilesTreeModelItem(line, file));
}

void CMOXFindInFilesTreeModel::SetupModel(CMOXFindInFilesTreeModelItem* root) {
    if (!m_matches || root != m_root) return;
    for (uint32_t i = 1; i <= m_matches->GetCount(); ++i)
        if (CMOXFindInFilesFileMatch* match = m_matches->FetchMOXFindInFilesFileMatchAt(i)) AddFileRow(match);
}

void CMOXFindInFilesTreeModel::AppendItemsToModel(CMOXFindInFilesFileMatchList* page) {
    if (!page || !m_matches) return;
    beginResetModel();
    for (uint32_t i = 1; i <= page->GetCount(); ++i) {
        CMOXFindInFilesFileMatch* match = page->FetchMOXFindInFilesFileMatchAt(i);
        if (!match) continue;
        CMOXFindInFilesFileMatch* empty = nullptr;
        page->AssignItemsAt(1, i, &empty);
        m_matches->AddMOXFindInFilesFileMatch(match);
        AddFileRow(match);
    }
    endResetModel();
}

QModelIndex CMOXFindInFilesTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent)) return QModelIndex();
    const auto* owner = parent.isValid() ? static_cast<CMOXFindInFilesTreeModelItem*>(parent.internalPointer()) : m_root;
    CMOXFindInFilesTreeModelItem* item = owner->child(row);
    return item ? createIndex(row, column, item) : QModelIndex();
}

QModelIndex CMOXFindInFilesTreeModel::parent(const QModelIndex& index) const {
    if (!index.isValid()) return QModelIndex();
    const auto* item = static_cast<CMOXFindInFilesTreeModelItem*>(index.internalPointer());
    CMOXFindInFilesTreeModelItem* owner = item ? item->parent() : nullptr;
    if (!owner || owner == m_root) return QModelIndex();
    return createIndex(owner->row(), 0, owner);
}

int CMOXFindInFilesTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    const auto* owner = parent.isValid() ? static_cast<CMOXFindInFilesTreeModelItem*>(parent.internalPointer()) : m_root;
    return owner ? owner->childCount() : 0;
}

int CMOXFindInFilesTreeModel::columnCount(const QModelIndex&) const { return 3; }

QVariant CMOXFindInFilesTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QVariant();
    const auto* item = static_cast<CMOXFindInFilesTreeModelItem*>(index.internalPointer());
    return item ? item->data(index.column(), role) : QVariant();
}

QVariant CMOXFindInFilesTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return orientation == Qt::Horizontal ? m_root->data(section, role) : QVariant();
}

Qt::ItemFlags CMOXFindInFilesTreeModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// ---------------------------------------------------------------- proxy

CMOXFindInFilesTreeProxyModel::CMOXFindInFilesTreeProxyModel(QObject* parent)
    : CMOXSortFilterProxyModel(parent, nullptr) {
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setFilterKeyColumn(0);
}

float CMOXFindInFilesTreeProxyModel::MapRelevanceToStarValue(int score) {
    if (score >= 91) return 5.0f;
    if (score >= 81) return 4.5f;
    if (score >= 71) return 4.0f;
    if (score >= 61) return 3.5f;
    if (score >= 51) return 3.0f;
    if (score >= 41) return 2.5f;
    if (score >= 31) return 2.0f;
    if (score >= 21) return 1.5f;
    if (score >= 11) return 1.0f;
    if (score >= 6) return 0.5f;
    return 0.0f;
}

std::optional<int> CMOXFindInFilesTreeProxyModel::CompareRows(int column, const QModelIndex& left,
                                                              const QModelIndex& right) const {
    if (column == 2) {
        return CompareByDouble(MapRelevanceToStarValue(left.data(kRelevanceSortRole).toInt()),
                               MapRelevanceToStarValue(right.data(kRelevanceSortRole).toInt()));
    }
    // A file's matching lines keep their order in either sort order: Qt
    // turns the result round for a descending sort.
    if (column == 0 && left.parent().isValid()) {
        const int byRow = CompareByInteger(left.row(), right.row());
        return sortOrder() == Qt::AscendingOrder ? byRow : -byRow;
    }
    return std::nullopt;
}

bool CMOXFindInFilesTreeProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (sourceParent.isValid()) return true;
    const QModelIndex name = sourceModel()->index(sourceRow, 0, sourceParent);
    const QModelIndex repository = sourceModel()->index(sourceRow, 1, sourceParent);
    if (!name.isValid() || !repository.isValid()) return true;
    const QRegExp expression = filterRegExp();
    return name.data().toString().contains(expression) || repository.data().toString().contains(expression);
}

// ---------------------------------------------------------------- delegate

void CMOXFindInFilesTreeItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
    const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(index.model());
    const QModelIndex source = proxy ? proxy->mapToSource(index) : index;
    const auto* item = index.isValid() && index.parent().isValid() && index.column() == 0 && source.isValid()
                           ? static_cast<CMOXFindInFilesTreeModelItem*>(source.internalPointer())
                           : nullptr;
    if (!item || !item->IsLineMatch()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem copy = option;
    initStyleOption(&copy, index);
    QStyle* style = copy.widget ? copy.widget->style() : QApplication::style();
    QTextDocument document;
    document.setHtml(copy.text);
    copy.text = QString();
    style->drawControl(QStyle::CE_ItemViewItem, &copy, painter, copy.widget);
    QAbstractTextDocumentLayout::PaintContext context;
    context.cursorPosition = -1;
    if (copy.state & QStyle::State_Selected)
        context.palette.setColor(QPalette::Text, copy.palette.color(QPalette::Active, QPalette::HighlightedText));
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &copy, copy.widget);
    painter->save();
    painter->translate(area.left(), area.top() - 3);
    painter->setClipRect(QRect(0, 0, area.width(), area.height() + 3));
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

// ---------------------------------------------------------------- view

CMOXFindInFilesTreeView::CMOXFindInFilesTreeView(QWidget* parent) : CMOXTreeView(parent, true) {
    setItemDelegate(new CMOXFindInFilesTreeItemDelegate(this));
    setColumnWidth(0, 300);
    setColumnWidth(1, 100);
    setColumnWidth(2, 100);
    if (header()) header()->setSectionsMovable(false);
    m_contextMenu = new QMenu(this);
    m_actionOpen = m_contextMenu->addAction(tr("Open"));
    m_actionGoToFile = m_contextMenu->addAction(tr("Go To File"));
    m_actionOpen->setEnabled(false);
    m_actionGoToFile->setEnabled(false);
    connect(m_actionOpen, &QAction::triggered, this, &CMOXFindInFilesTreeView::slotOpenFile);
    connect(m_actionGoToFile, &QAction::triggered, this, &CMOXFindInFilesTreeView::slotGoToFile);
}

void CMOXFindInFilesTreeView::UpdateActionEnables(bool open, bool goToFile) {
    m_actionOpen->setEnabled(open);
    m_actionGoToFile->setEnabled(goToFile);
}

int CMOXFindInFilesTreeView::MapSortColumnToEnum(int column) {
    return column >= 0 && column <= 2 ? column + 1 : kFindInFilesSortNone;
}

int CMOXFindInFilesTreeView::GetPrimarySortColumn(bool* ascending) const {
    const CVRQCustSortHeaderView* sort = GetSortHeader();
    if (!sort) return kFindInFilesSortNone;
    if (ascending) *ascending = sort->m_primarySortOrder == Qt::AscendingOrder;
    return MapSortColumnToEnum(sort->m_primarySortCol);
}

int CMOXFindInFilesTreeView::GetSecondarySortColumn(bool* ascending) const {
    const CVRQCustSortHeaderView* sort = GetSortHeader();
    if (!sort) return kFindInFilesSortNone;
    if (ascending) *ascending = sort->m_secondarySortOrder == Qt::AscendingOrder;
    return MapSortColumnToEnum(sort->m_secondarySortCol);
}

CMOXFindInFilesTreeModelItem* CMOXFindInFilesTreeView::ItemAt(const QModelIndex& index) const {
    if (!index.isValid()) return nullptr;
    const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(index.model());
    const QModelIndex source = proxy ? proxy->mapToSource(index) : index;
    return source.isValid() ? static_cast<CMOXFindInFilesTreeModelItem*>(source.internalPointer()) : nullptr;
}

void CMOXFindInFilesTreeView::contextMenuEvent(QContextMenuEvent* event) {
    if (!event || !m_contextMenu) return;
    m_contextMenu->exec(event->globalPos());
}

void CMOXFindInFilesTreeView::slotOpenFile() {
    if (m_window) m_window->slotOpenFile();
}

void CMOXFindInFilesTreeView::slotGoToFile() {
    if (m_window) m_window->slotGoToFile();
}

void CMOXFindInFilesTreeView::slotSortIndicatorChanged(int column, Qt::SortOrder) {
    CVRQCustSortHeaderView* sort = GetSortHeader();
    if (!sort) return;
    const bool busy = m_window && m_window->IsSearchInProgress();
    if (!busy) {
        const bool secondary = m_allowSecondarySort && moxApp && moxApp->IsShiftKeyHeld();
        VRQTreeViewUtils::ApplyHeaderClick(sort, column, secondary);
        VRQTreeViewUtils::SyncStandardSortIndicator(sort);
        if (m_window && m_window->IsMoreResultsAvailable()) m_window->ResortOnServer();
    }
    Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}
