#include "gui/framework/widgets/models/CVRQAbstractModel.h"

#include <cmath>

// ---- nodes ----

CVRQAbstractModelItem::CVRQAbstractModelItem(CVRQAbstractModelItem* parent) {
    if (parent) parent->AppendChild(this);
}

CVRQAbstractModelItem::~CVRQAbstractModelItem() {
    ClearChildList();
    // A node deleted while still listed leaves no dangling entry behind.
    if (m_parent) m_parent->m_children.removeOne(this);
}

bool CVRQAbstractModelItem::HasChildren() const { return !m_children.isEmpty(); }

CVRQAbstractModel* CVRQAbstractModelItem::GetModel() const { return m_parent ? m_parent->GetModel() : nullptr; }

CVRQAbstractModelItem* CVRQAbstractModelItem::ChildItem(int row) const {
    return row >= 0 && row < m_children.size() ? m_children.at(row) : nullptr;
}

int CVRQAbstractModelItem::Row() const {
    if (!m_parent) return 0;
    return m_parent->m_children.indexOf(const_cast<CVRQAbstractModelItem*>(this));
}

void CVRQAbstractModelItem::Adopt(int position, CVRQAbstractModelItem* child) {
    if (!child || m_children.contains(child)) return;
    if (child->m_parent) child->m_parent->m_children.removeOne(child);
    child->m_parent = this;
    m_children.insert(std::max(0, std::min(position, m_children.size())), child);
}

void CVRQAbstractModelItem::AppendChild(CVRQAbstractModelItem* child) { Adopt(m_children.size(), child); }

void CVRQAbstractModelItem::InsertChild(int position, CVRQAbstractModelItem* child) { Adopt(position, child); }

CVRQAbstractModelItem* CVRQAbstractModelItem::TakeChild(int row) {
    if (row < 0 || row >= m_children.size()) return nullptr;
    return m_children.takeAt(row);
}

void CVRQAbstractModelItem::ClearChildList() {
    while (!m_children.isEmpty()) delete m_children.takeLast();
}

bool CVRQAbstractModelItem::IsItemMyAncestor(const CVRQAbstractModelItem* item) const {
    if (!item) return false;
    for (const CVRQAbstractModelItem* p = m_parent; p; p = p->m_parent) {
        if (p == item) return true;
    }
    return false;
}

namespace {

template <typename T>
int Sign(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

int SignOf(int r) { return r < 0 ? -1 : (r > 0 ? 1 : 0); }

}  // namespace

int CVRQAbstractModelItem::CompareByString(const CZQString& a, const CZQString& b, bool ignoreCase) {
    return SignOf(a.Compare(b, ignoreCase));
}

int CVRQAbstractModelItem::CompareByQString(const QString& a, const QString& b, Qt::CaseSensitivity sensitivity) {
    return SignOf(QString::compare(a, b, sensitivity));
}

int CVRQAbstractModelItem::CompareByUTF8Buffers(const unsigned char* a, const unsigned char* b, int limit,
                                                bool ignoreCase, unsigned sizeA, unsigned sizeB) {
    return SignOf(CZQString::CompareUTF8Buffers(a, b, limit, ignoreCase, sizeA, sizeB));
}

int CVRQAbstractModelItem::CompareByInteger(int a, int b) { return Sign(a, b); }
int CVRQAbstractModelItem::CompareByUnsignedInteger(unsigned a, unsigned b) { return Sign(a, b); }
int CVRQAbstractModelItem::CompareByInteger64(qint64 a, qint64 b) { return Sign(a, b); }
int CVRQAbstractModelItem::CompareByUnsignedInteger64(quint64 a, quint64 b) { return Sign(a, b); }

int CVRQAbstractModelItem::CompareByDouble(double a, double b) {
    const bool nanA = std::isnan(a), nanB = std::isnan(b);
    if (nanA || nanB) return nanA == nanB ? 0 : (nanA ? 1 : -1);
    return Sign(a, b);
}

int CVRQAbstractModelItem::CompareByCVRDateTime(const CVRDateTime& a, const CVRDateTime& b, bool toTheSecond) {
    return SignOf(static_cast<int>(a.CompareValues(b, toTheSecond)));
}

int CVRQAbstractModelItem::CompareByQDate(const QDate& a, const QDate& b) { return Sign(a.toJulianDay(), b.toJulianDay()); }

int CVRQAbstractModelItem::CompareByQDateTime(const QDateTime& a, const QDateTime& b) {
    if (a == b) return 0;
    return a < b ? -1 : 1;
}

// ---- the model ----

CVRQAbstractModel::CVRQAbstractModel(QObject* parent) : QAbstractItemModel(parent), m_root(new CVRQRootModelItem(this)) {}

CVRQAbstractModel::~CVRQAbstractModel() { delete m_root; }

CVRQAbstractModelItem* CVRQAbstractModel::NodeOf(const QModelIndex& parent) const {
    if (!parent.isValid()) return m_root;
    if (parent.model() != this) return nullptr;
    return static_cast<CVRQAbstractModelItem*>(parent.internalPointer());
}

CVRQAbstractModelItem* CVRQAbstractModel::ChildParentOf(const QModelIndex& parent) const {
    return parent.column() > 0 ? nullptr : NodeOf(parent);
}

QModelIndex CVRQAbstractModel::index(int row, int column, const QModelIndex& parent) const {
    CVRQAbstractModelItem* node = ChildParentOf(parent);
    if (!node) return QModelIndex();
    CVRQAbstractModelItem* child = node->ChildItem(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex CVRQAbstractModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.model() != this) return QModelIndex();
    auto* node = static_cast<CVRQAbstractModelItem*>(child.internalPointer());
    CVRQAbstractModelItem* up = node ? node->GetParent() : nullptr;
    if (!up || up == m_root) return QModelIndex();
    const int row = up->Row();
    return row >= 0 ? createIndex(row, 0, up) : QModelIndex();
}

int CVRQAbstractModel::rowCount(const QModelIndex& parent) const {
    CVRQAbstractModelItem* node = ChildParentOf(parent);
    return node ? node->ChildCount() : 0;
}

bool CVRQAbstractModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid()) return true;
    CVRQAbstractModelItem* node = ChildParentOf(parent);
    return node && node->HasChildren();
}

QVariant CVRQAbstractModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.model() != this) return QVariant();
    auto* node = static_cast<CVRQAbstractModelItem*>(index.internalPointer());
    return node ? node->Data(index.column(), role) : QVariant();
}

Qt::ItemFlags CVRQAbstractModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::ItemFlags();
}

CVRQAbstractModelItem* CVRQAbstractModel::GetItemForIndex(const QModelIndex& index) const { return NodeOf(index); }

QModelIndex CVRQAbstractModel::GetIndexForModelItem(const CVRQAbstractModelItem* item) const {
    // A node outside this model's tree (made without a parent, or under
    // another model's root) has no index here: its Row() would otherwise
    // name one of this model's own rows.
    if (!item || item == m_root || item->GetModel() != this) return QModelIndex();
    return index(item->Row(), 0, GetIndexForModelItem(item->GetParent()));
}

bool CVRQAbstractModel::InsertItemAtIndex(CVRQAbstractModelItem* item, QModelIndex& parent) {
    if (!item || !parent.isValid() || parent.model() != this) return false;
    CVRQAbstractModelItem* node = NodeOf(parent);
    if (!node) return false;
    const int n = node->ChildCount();
    beginInsertRows(parent, n, n);
    node->AppendChild(item);
    endInsertRows();
    return true;
}

void CVRQAbstractModel::DeleteNodeAtIndex(QModelIndex index) {
    if (!index.isValid()) {
        if (!m_root || m_root->ChildCount() == 0) return;
        beginResetModel();
        while (m_root->ChildCount() > 0) delete m_root->TakeChild(m_root->ChildCount() - 1);
        endResetModel();
        return;
    }
    const QModelIndex parentIndex = index.model()->parent(index);
    CVRQAbstractModelItem* parentNode = nullptr;
    if (!parentIndex.isValid()) {
        parentNode = m_root;
    } else if (parentIndex.model() == this) {
        parentNode = static_cast<CVRQAbstractModelItem*>(parentIndex.internalPointer());
    } else {
        return;
    }
    if (index.model() != this || !index.internalPointer() || !parentNode) return;
    auto* node = static_cast<CVRQAbstractModelItem*>(index.internalPointer());
    // A stale index (its row no longer holds its node) changes nothing.
    if (parentNode->ChildItem(index.row()) != node) return;
    beginRemoveRows(parentIndex, index.row(), index.row());
    parentNode->TakeChild(index.row());
    endRemoveRows();
    delete node;
}

void CVRQAbstractModel::DeleteNodeForModelItem(CVRQAbstractModelItem* item) {
    if (!item) return;
    const QModelIndex index = GetIndexForModelItem(item);
    if (index.isValid()) DeleteNodeAtIndex(index);
}

void CVRQAbstractModel::InitializeModel() {
    if (!m_root) m_root = new CVRQRootModelItem(this);
    DeleteNodeAtIndex(QModelIndex());
}
