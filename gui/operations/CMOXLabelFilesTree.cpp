/*
 * Presents a label's file records to Qt as a flat, read-only list on top of a node tree. A hidden
 * root holds one child node per record, and each valid index carries its node as the internal
 * pointer, which the model and the proxy both cast back. The root has no record, so its data
 * supplies the header texts instead. The proxy does the hiding and searching, and notices a
 * changed removed mark when the model resets.
 */
#include "gui/operations/CMOXLabelFilesTree.h"

#include <QCoreApplication>

#include "foundation/containers/USortedList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/widgets/models/CVRQAbstractModel.h"
#include "records/CMOXEnhancedLabel.h"

namespace {

using Item = CMOXLabelFilesTreeModelItem;

QString Tr(const char* text) { return QCoreApplication::translate("LabelFilesTree", text); }

// Serves both data and CompareRows, so a text column sorts by the text it is drawn from. Callers
// handle the version and out-of-range columns first, which leaves the file name for the default
// case.
CZQString TextOf(const CMOXEnhancedLabelFile& file, int column) {
    switch (column) {
        case Item::kColumnBranch:
            return file.m_branch;
        case Item::kColumnRepository:
            return file.m_repository;
        default:
            return file.m_fileName;
    }
}

}  // namespace

// ---------------------------------------------------------------- node

CMOXLabelFilesTreeModelItem::CMOXLabelFilesTreeModelItem(CMOXEnhancedLabelFile* file,
                                                         CMOXLabelFilesTreeModelItem* parent)
    : m_file(file), m_parent(parent) {}

CMOXLabelFilesTreeModelItem::~CMOXLabelFilesTreeModelItem() {
    while (!m_children.isEmpty()) delete m_children.takeLast();
    m_file = nullptr;
}

void CMOXLabelFilesTreeModelItem::appendChild(CMOXLabelFilesTreeModelItem* child) {
    m_children.append(child);
}

CMOXLabelFilesTreeModelItem* CMOXLabelFilesTreeModelItem::child(int row) const {
    return row >= 0 && row < m_children.size() ? m_children.at(row) : nullptr;
}

QVariant CMOXLabelFilesTreeModelItem::data(int column, int role) const {
    if (role != Qt::DisplayRole || column < 0 || column >= kColumnCount) return QVariant();
    // Only the root lacks a record. The header order must follow the Column enum, since column
    // indexes the array.
    if (!m_file) {
        static const char* const kHeaders[kColumnCount] = {"Branch", "Repository", "Filename", "Version"};
        return Tr(kHeaders[column]);
    }
    if (column == kColumnVersion) return m_file->m_version;
    return ToShownQString(TextOf(*m_file, column));
}

int CMOXLabelFilesTreeModelItem::row() const {
    if (!m_parent) return 0;
    return m_parent->m_children.indexOf(const_cast<CMOXLabelFilesTreeModelItem*>(this));
}

// ---------------------------------------------------------------- model

CMOXLabelFilesTreeModel::CMOXLabelFilesTreeModel(const CZQString& text, CMOXEnhancedLabelFileList* files,
                                                 QObject* parent)
    : QAbstractItemModel(parent), m_text(text), m_root(new CMOXLabelFilesTreeModelItem()), m_files(files) {
    SetupModel(m_root);
}

CMOXLabelFilesTreeModel::~CMOXLabelFilesTreeModel() { delete m_root; }

void CMOXLabelFilesTreeModel::SetupModel(CMOXLabelFilesTreeModelItem* item) {
    if (!item || !m_files) return;
    // List positions count from 1 and rows from 0, and empty positions get no node. With records
    // at positions 1 and 3 only, the rows are 0 and 1, so adding one to a row does not reliably
    // give its position.
    for (uint32_t i = 1; i <= m_files->GetCount(); ++i)
        if (CMOXEnhancedLabelFile* file = m_files->FetchMOXLabelFileAt(i))
            item->appendChild(new CMOXLabelFilesTreeModelItem(file, item));
}

void CMOXLabelFilesTreeModel::AppendItemsToModel(CMOXEnhancedLabelFileList* chunk) {
    // The reset runs even with nothing to append, because it makes the proxy filter again and drop
    // rows newly marked as removed. Indexes held from before it become invalid.
    beginResetModel();
    // The model's own list is refused as a chunk: the loop would empty the positions it reads
    // while adding the same records to the end.
    if (chunk && m_files && chunk != m_files) {
        m_files->EnsureSpaceForAdditionalItems(chunk->GetCount());
        for (uint32_t i = 1; i <= chunk->GetCount(); ++i) {
            CMOXEnhancedLabelFile* file = chunk->FetchMOXLabelFileAt(i);
            if (!file) continue;
            // The chunk lets go of the record before the model's list takes it, so the two never
            // own it together.
            chunk->AtPut(i, nullptr);
            m_files->AddMOXLabelFileToList(file, false);
            m_root->appendChild(new CMOXLabelFilesTreeModelItem(file, m_root));
        }
    }
    endResetModel();
}

CMOXLabelFilesTreeModelItem* CMOXLabelFilesTreeModel::ItemAt(const QModelIndex& index) const {
    // The cast holds only for indexes made by this model; a proxy index must be mapped to its
    // source first.
    return index.isValid() ? static_cast<CMOXLabelFilesTreeModelItem*>(index.internalPointer()) : m_root;
}

QVariant CMOXLabelFilesTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QVariant();
    return ItemAt(index)->data(index.column(), role);
}

QVariant CMOXLabelFilesTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return QVariant();
    return m_root->data(section, role);
}

Qt::ItemFlags CMOXLabelFilesTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

QModelIndex CMOXLabelFilesTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent)) return QModelIndex();
    CMOXLabelFilesTreeModelItem* child = ItemAt(parent)->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex CMOXLabelFilesTreeModel::parent(const QModelIndex& index) const {
    if (!index.isValid()) return QModelIndex();
    CMOXLabelFilesTreeModelItem* up = ItemAt(index)->parent();
    // Rows directly under the root report an invalid parent, which is how Qt recognises the top
    // level. The root itself never gets an index.
    if (!up || up == m_root) return QModelIndex();
    return createIndex(up->row(), 0, up);
}

int CMOXLabelFilesTreeModel::rowCount(const QModelIndex& parent) const {
    // By Qt's convention only column 0 of a row can have children.
    if (parent.column() > 0) return 0;
    return ItemAt(parent)->childCount();
}

int CMOXLabelFilesTreeModel::columnCount(const QModelIndex&) const { return Item::kColumnCount; }

// ---------------------------------------------------------------- proxy

CMOXLabelFilesTreeProxyModel::CMOXLabelFilesTreeProxyModel(QObject* parent, QTreeView* view)
    : CVRQTreeViewSortFilterProxyModel(parent, nullptr, view) {
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setFilterKeyColumn(0);
}

std::optional<int> CMOXLabelFilesTreeProxyModel::CompareRows(int column, const QModelIndex& left,
                                                             const QModelIndex& right) const {
    const CMOXEnhancedLabelFile* a =
        left.isValid() ? static_cast<Item*>(left.internalPointer())->GetFile() : nullptr;
    const CMOXEnhancedLabelFile* b =
        right.isValid() ? static_cast<Item*>(right.internalPointer())->GetFile() : nullptr;
    // With nothing to compare, no value is returned rather than 0, which would claim the rows are
    // equal.
    if (!a || !b || column < 0 || column >= Item::kColumnCount) return std::nullopt;
    // As numbers, version 9 sorts before 10; as text, 10 would come first.
    if (column == Item::kColumnVersion) return CVRQAbstractModelItem::CompareByInteger(a->m_version, b->m_version);
    return static_cast<int>(CompareStrings(TextOf(*a, column), TextOf(*b, column)));
}

bool CMOXLabelFilesTreeProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QAbstractItemModel* source = sourceModel();
    if (!source) return true;
    const QModelIndex first = source->index(sourceRow, 0, QModelIndex());
    // The removed mark is tested before the search text, so no pattern can bring such a row back.
    if (first.isValid() && static_cast<Item*>(first.internalPointer())->IsRemoved()) return false;
    const QModelIndex name = source->index(sourceRow, Item::kColumnFilename, sourceParent);
    const QModelIndex repository = source->index(sourceRow, Item::kColumnRepository, sourceParent);
    if (!name.isValid() || !repository.isValid()) return true;
    const QRegExp pattern = filterRegExp();
    // A match anywhere in either column is enough: the pattern src accepts a file in repository
    // Src/main whatever its name. An empty pattern matches at position 0 and keeps the row.
    return pattern.indexIn(name.data().toString()) >= 0 || pattern.indexIn(repository.data().toString()) >= 0;
}
