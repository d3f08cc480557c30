/*
 * Builds one node per difference record under an invisible root, and serves those nodes to Qt
 * views as a flat table that a proxy then sorts and filters. Each source index carries its node
 * pointer, so a request for data goes from index to node to record, and display text is made on
 * demand rather than stored. The proxy reads the records directly through the same pointer when it
 * compares rows or hides them by kind, and goes through the model only for displayed text. Nodes
 * and model hold plain pointers to the records, so a record must outlive each row that shows it.
 */
#include "gui/operations/CMOXLabelDiffTree.h"

#include <QColor>
#include <QCoreApplication>

#include "foundation/containers/USortedList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "records/CMOXLabelDiffItem.h"

namespace {

// Looks the text up at each call, so the header table can hold plain untranslated literals.
QString Tr(const char* text) { return QCoreApplication::translate("LabelDiff", text); }

// Indexed by the Column enum, so the order here must match it. The last two serve as headers only
// while the matching label name is empty.
const char* const kHeaders[CMOXLabelDiffTreeModelItem::kColumnCount] = {"Difference", "Branch", "File",
                                                                        "Version_A", "Version_B"};

}  // namespace

// ------------------------------------------------------------------ nodes

CMOXLabelDiffTreeModelItem::CMOXLabelDiffTreeModelItem(CMOXLabelDiffItem* record,
                                                       CMOXLabelDiffTreeModelItem* parent)
    : m_record(record), m_parent(parent) {}

// Deletes the child nodes only; the records they point at are left alone. Each child leaves the
// list before it is deleted.
CMOXLabelDiffTreeModelItem::~CMOXLabelDiffTreeModelItem() {
    while (!m_children.isEmpty()) delete m_children.takeLast();
}

void CMOXLabelDiffTreeModelItem::appendChild(CMOXLabelDiffTreeModelItem* child) { m_children.append(child); }

// A row outside the range gives null instead of reaching QList::at, which requires a valid
// position.
CMOXLabelDiffTreeModelItem* CMOXLabelDiffTreeModelItem::child(int row) const {
    return row >= 0 && row < m_children.size() ? m_children.at(row) : nullptr;
}

int CMOXLabelDiffTreeModelItem::childCount() const { return m_children.size(); }

// Searches the parent's list each time, so the cost grows with the number of rows. No position is
// stored that could go stale when children are added.
int CMOXLabelDiffTreeModelItem::row() const {
    if (!m_parent) return 0;
    return m_parent->m_children.indexOf(const_cast<CMOXLabelDiffTreeModelItem*>(this));
}

QVariant CMOXLabelDiffTreeModelItem::data(int column, int role) const {
    if (column < 0 || column >= kColumnCount) return QVariant();
    // Without a record this is the root, whose display texts are the column headers; headerData
    // relies on this.
    if (!m_record) return role == Qt::DisplayRole ? QVariant(Tr(kHeaders[column])) : QVariant();
    // The tint ignores the column, so the whole row is coloured. Identical files return no colour
    // and keep the view's own background.
    if (role == Qt::BackgroundRole) {
        if (m_record->m_kind == CMOXLabelDiffItem::kVersion) return QColor(249, 246, 205);
        if (m_record->m_kind == CMOXLabelDiffItem::kMissing) return QColor(254, 232, 229);
        return QVariant();
    }
    if (role != Qt::DisplayRole) return QVariant();
    switch (column) {
        case kColumnDifference:
            return ToShownQText(m_record->GetDiffText(), false);
        case kColumnBranch:
            return ToShownQString(m_record->m_branch);
        case kColumnFile:
            return ToShownQString(m_record->m_filePath);
        case kColumnFirstVersion:
            return ToShownQString(m_record->m_firstVersion);
        default:
            return ToShownQString(m_record->m_secondVersion);
    }
}

// ------------------------------------------------------------------ model

CMOXLabelDiffTreeModel::CMOXLabelDiffTreeModel(const CZQString& firstLabel, const CZQString& secondLabel,
                                               CMOXLabelDiffItemList* records, QObject* parent)
    : QAbstractItemModel(parent),
      m_firstLabel(firstLabel),
      m_secondLabel(secondLabel),
      m_root(new CMOXLabelDiffTreeModelItem()),
      m_records(records) {
    // Runs after m_root and m_records are initialised, both of which it reads. It only appends, so
    // a second call on the same root would list each record twice.
    SetupModel(m_root);
}

CMOXLabelDiffTreeModel::~CMOXLabelDiffTreeModel() { delete m_root; }

void CMOXLabelDiffTreeModel::SetupModel(CMOXLabelDiffTreeModelItem* item) {
    if (!item || !m_records) return;
    // List positions run from 1 to GetCount(), while child rows start at 0. Null entries get no
    // row: with records at positions 1 and 3 and null at 2, position 3 becomes row 1.
    for (uint32_t i = 1; i <= m_records->GetCount(); ++i)
        if (CMOXLabelDiffItem* record = m_records->FetchMOXLabelDiffItemAt(i))
            item->appendChild(new CMOXLabelDiffTreeModelItem(record, item));
}

void CMOXLabelDiffTreeModel::AppendItemsToModel(CMOXLabelDiffItemList* more) {
    // The reset makes views and proxies drop the indexes they hold, so nodes can be added without
    // separate row insertion signals. It must be closed by endResetModel on every path, which is
    // why a null list skips the work instead of returning early.
    beginResetModel();
    if (more && m_records) {
        m_records->EnsureSpaceForAdditionalItems(more->GetCount());
        for (uint32_t i = 1; i <= more->GetCount(); ++i) {
            CMOXLabelDiffItem* record = more->FetchMOXLabelDiffItemAt(i);
            if (!record) continue;
            // Clears the old position before the record joins the other list, so the two lists
            // never hold the same record at once.
            more->AtPut(i, nullptr);
            m_records->AddCMLabelDiffItemToList(record, false);
            m_root->appendChild(new CMOXLabelDiffTreeModelItem(record, m_root));
        }
    }
    endResetModel();
}

// An invalid index stands for the root, as Qt's model convention has it; this lets index and
// rowCount treat the top level like any other parent.
CMOXLabelDiffTreeModelItem* CMOXLabelDiffTreeModel::NodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<CMOXLabelDiffTreeModelItem*>(index.internalPointer()) : m_root;
}

// Accepts indexes of this model only. A proxy index has a different internal pointer and must go
// through mapToSource first, or the cast would read unrelated memory.
CMOXLabelDiffItem* CMOXLabelDiffTreeModel::RecordAt(const QModelIndex& index) {
    const auto* node =
        index.isValid() ? static_cast<const CMOXLabelDiffTreeModelItem*>(index.internalPointer()) : nullptr;
    return node ? node->record() : nullptr;
}

QVariant CMOXLabelDiffTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QVariant();
    return NodeOf(index)->data(index.column(), role);
}

QVariant CMOXLabelDiffTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return QVariant();
    // The label's own name replaces the generic version header. Other sections and roles, and an
    // empty name, fall through to the root's texts.
    if (role == Qt::DisplayRole && section == CMOXLabelDiffTreeModelItem::kColumnFirstVersion &&
        !m_firstLabel.IsEmpty())
        return ToShownQString(m_firstLabel);
    if (role == Qt::DisplayRole && section == CMOXLabelDiffTreeModelItem::kColumnSecondVersion &&
        !m_secondLabel.IsEmpty())
        return ToShownQString(m_secondLabel);
    return m_root->data(section, role);
}

Qt::ItemFlags CMOXLabelDiffTreeModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QModelIndex CMOXLabelDiffTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // hasIndex checks row and column against rowCount and columnCount, so those two decide which
    // indexes can exist.
    if (!hasIndex(row, column, parent)) return QModelIndex();
    CMOXLabelDiffTreeModelItem* child = NodeOf(parent)->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex CMOXLabelDiffTreeModel::parent(const QModelIndex& index) const {
    if (!index.isValid()) return QModelIndex();
    CMOXLabelDiffTreeModelItem* up = NodeOf(index)->parent();
    // Top-level rows must report an invalid parent, since the root has no index of its own.
    if (!up || up == m_root) return QModelIndex();
    return createIndex(up->row(), 0, up);
}

int CMOXLabelDiffTreeModel::rowCount(const QModelIndex& parent) const {
    // By Qt convention only column 0 has children.
    if (parent.column() > 0) return 0;
    return NodeOf(parent)->childCount();
}

int CMOXLabelDiffTreeModel::columnCount(const QModelIndex&) const {
    return CMOXLabelDiffTreeModelItem::kColumnCount;
}

// ------------------------------------------------------------------ proxy

CMOXLabelDiffTreeProxyModel::CMOXLabelDiffTreeProxyModel(QObject* parent, QTreeView* view)
    : CVRQTreeViewSortFilterProxyModel(parent, nullptr, view) {
    setSortCaseSensitivity(Qt::CaseInsensitive);
    // Stored with the filter pattern, which filterAcceptsRow reads back through filterRegExp();
    // this is what makes the path search ignore case.
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setFilterKeyColumn(0);
}

void CMOXLabelDiffTreeProxyModel::SetFilterOptions(bool showMissing, bool showDifferent, bool showIdentical) {
    m_showMissing = showMissing;
    m_showDifferent = showDifferent;
    m_showIdentical = showIdentical;
    // Qt cannot see these flags change, so the filter has to be run again explicitly for rows to
    // appear or vanish.
    invalidateFilter();
}

// Negative, zero or positive as left sorts before, equal to or after right. No value means that
// this comparison cannot decide, because a record is absent or the column is unknown.
std::optional<int> CMOXLabelDiffTreeProxyModel::CompareRows(int column, const QModelIndex& left,
                                                            const QModelIndex& right) const {
    const CMOXLabelDiffItem* a = CMOXLabelDiffTreeModel::RecordAt(left);
    const CMOXLabelDiffItem* b = CMOXLabelDiffTreeModel::RecordAt(right);
    if (!a || !b) return std::nullopt;
    switch (column) {
        case CMOXLabelDiffTreeModelItem::kColumnDifference: {
            // The difference's text, as Qt's proxy compares it.
            const QModelIndex first = left.sibling(left.row(), column);
            const QModelIndex second = right.sibling(right.row(), column);
            // Two less-than tests make a three-way result: if neither text is less than the other,
            // the result is 0. Naming the base class calls Qt's own comparison directly, bypassing
            // any override, and it follows the case-insensitive setting from the constructor.
            if (QSortFilterProxyModel::lessThan(first, second)) return -1;
            return QSortFilterProxyModel::lessThan(second, first) ? 1 : 0;
        }
        case CMOXLabelDiffTreeModelItem::kColumnBranch:
            return static_cast<int>(CompareStrings(a->m_branch, b->m_branch));
        case CMOXLabelDiffTreeModelItem::kColumnFile:
            return static_cast<int>(CompareStrings(a->m_filePath, b->m_filePath));
        case CMOXLabelDiffTreeModelItem::kColumnFirstVersion:
            // Compared as numbers, so version 9 sorts before version 10, which plain text order
            // would reverse.
            return static_cast<int>(CompareStringBasedNumbers(a->m_firstVersion.GetSafeStringPtr(),
                                                              b->m_firstVersion.GetSafeStringPtr()));
        case CMOXLabelDiffTreeModelItem::kColumnSecondVersion:
            return static_cast<int>(CompareStringBasedNumbers(a->m_secondVersion.GetSafeStringPtr(),
                                                              b->m_secondVersion.GetSafeStringPtr()));
        default:
            return std::nullopt;
    }
}

// A row must pass both the kind options and the path search. An identical file with
// m_showIdentical off is rejected before its path is looked at, even if the path matches.
bool CMOXLabelDiffTreeProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QAbstractItemModel* source = sourceModel();
    if (!source) return true;
    if (const CMOXLabelDiffItem* record = CMOXLabelDiffTreeModel::RecordAt(source->index(sourceRow, 0))) {
        if (record->m_kind == CMOXLabelDiffItem::kMissing && !m_showMissing) return false;
        if (record->m_kind == CMOXLabelDiffItem::kVersion && !m_showDifferent) return false;
        if (record->m_kind == CMOXLabelDiffItem::kIdentical && !m_showIdentical) return false;
    }
    // The search reads the File column whatever the filter key column is. The pattern may match
    // anywhere in the path, and an empty pattern keeps every row that passed the kind options.
    const QModelIndex file = source->index(sourceRow, CMOXLabelDiffTreeModelItem::kColumnFile, sourceParent);
    if (!file.isValid()) return true;
    return source->data(file, Qt::DisplayRole).toString().contains(filterRegExp());
}

