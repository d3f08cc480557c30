#include "gui/framework/widgets/CVRQComboBoxItemModel.h"

#include <algorithm>

#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"

// ---- the item ----

CVRQComboBoxItem::CVRQComboBoxItem(const CVRQComboBoxItemModel* model, const CVRQComboBoxItem* parent, int depth)
    : m_model(model), m_parent(parent), m_depth(depth) {}

CVRQComboBoxItem::~CVRQComboBoxItem() { clear(); }

void CVRQComboBoxItem::clear() {
    qDeleteAll(m_children);
    m_children.clear();
}

void CVRQComboBoxItem::removeChild(int row) { delete takeChild(row); }

CVRQComboBoxItem* CVRQComboBoxItem::takeChild(int row) {
    if (row < 0 || row >= m_children.size()) return nullptr;
    return m_children.takeAt(row);
}

int CVRQComboBoxItem::indexOfChild(unsigned dataId) const {
    for (int i = 0; i < m_children.size(); ++i) {
        if (m_children[i]->m_dataId == dataId) return i;
    }
    return -1;
}

void CVRQComboBoxItem::sortChildren() { std::sort(m_children.begin(), m_children.end(), itemLessThan); }

CVRQComboBoxItem* CVRQComboBoxItem::findByData(unsigned dataId) const {
    for (CVRQComboBoxItem* child : m_children) {
        if (child->m_dataId == dataId) return child;
        if (CVRQComboBoxItem* found = child->findByData(dataId)) return found;
    }
    return nullptr;
}

CVRQComboBoxItem* CVRQComboBoxItem::findByText(const QString& text, Qt::CaseSensitivity cs) const {
    for (CVRQComboBoxItem* child : m_children) {
        if (QString::compare(child->m_text, text, cs) == 0) return child;
        if (CVRQComboBoxItem* found = child->findByText(text, cs)) return found;
    }
    return nullptr;
}

QVariant CVRQComboBoxItem::data(int role) {
    switch (role) {
    case Qt::DisplayRole: return m_text;
    case Qt::DecorationRole: return m_icon.isNull() ? QVariant() : QVariant(m_icon);
    case Qt::FontRole: return m_font;
    case Qt::BackgroundRole: return m_background;
    case Qt::ForegroundRole: return m_foreground;
    case Qt::CheckStateRole:
        if (!m_children.isEmpty()) determineCheckStateFromChildren();
        if (m_model && m_model->itemsHaveCheckBox()) return m_checkState;
        return QVariant();
    case Qt::UserRole: return m_dataId;
    case kVRQComboVisibleRole: return m_visible;
    default: return QVariant();
    }
}

bool CVRQComboBoxItem::setData(const QVariant& value, int role) {
    switch (role) {
    case Qt::DisplayRole: m_text = value.toString(); return true;
    case Qt::DecorationRole: m_icon = qvariant_cast<QIcon>(value); return true;
    case Qt::FontRole: m_font = value; return true;
    case Qt::BackgroundRole: m_background = value; return true;
    case Qt::ForegroundRole: m_foreground = value; return true;
    case Qt::CheckStateRole: m_checkState = value.toInt(); return true;
    case Qt::UserRole: m_dataId = value.toUInt(); return true;
    case kVRQComboVisibleRole: m_visible = value.toBool(); return true;
    default: return false;
    }
}

void CVRQComboBoxItem::determineCheckStateFromChildren() {
    m_checkState = Qt::Unchecked;
    bool anyChecked = false, allChecked = true;
    for (CVRQComboBoxItem* child : m_children) {
        if (!child->m_children.isEmpty()) child->determineCheckStateFromChildren();
        if (child->m_checkState == Qt::PartiallyChecked) {
            m_checkState = Qt::PartiallyChecked;
            return;
        }
        if (child->m_checkState == Qt::Checked) {
            anyChecked = true;
        } else {
            allChecked = false;
            if (anyChecked) break;
        }
    }
    if (!anyChecked) return;
    m_checkState = allChecked ? Qt::Checked : Qt::PartiallyChecked;
}

int CVRQComboBoxItem::rowInParent() const { return m_parent ? m_parent->m_children.indexOf(const_cast<CVRQComboBoxItem*>(this)) : 0; }

bool itemLessThan(const CVRQComboBoxItem* a, const CVRQComboBoxItem* b) {
    return a->m_text.toLower() < b->m_text.toLower();
}

// ---- the model ----

CVRQComboBoxItemModel::CVRQComboBoxItemModel(CVRQMultiFunctionComboBox& owner)
    : QAbstractItemModel(&owner), m_root(this, nullptr, 0), m_owner(&owner) {}

CVRQComboBoxItemModel::~CVRQComboBoxItemModel() = default;

bool CVRQComboBoxItemModel::grouped() const {
    return m_owner->controlMode() == CVRQMultiFunctionComboBox::mode_Grouped;
}

CVRQComboBoxItem* CVRQComboBoxItemModel::itemFromIndex(const QModelIndex& index) const {
    return index.isValid() && index.model() == this ? static_cast<CVRQComboBoxItem*>(index.internalPointer()) : nullptr;
}

CVRQComboBoxItem* CVRQComboBoxItemModel::parentItem(const QModelIndex& parent) const {
    CVRQComboBoxItem* item = itemFromIndex(parent);
    return item ? item : &m_root;
}

QModelIndex CVRQComboBoxItemModel::indexOfItem(const CVRQComboBoxItem* item) const {
    if (!item) return {};
    if (item == &m_root) return grouped() ? createIndex(0, 0, &m_root) : QModelIndex();
    return createIndex(item->rowInParent(), 0, const_cast<CVRQComboBoxItem*>(item));
}

QModelIndex CVRQComboBoxItemModel::index(int row, int column, const QModelIndex& parent) const {
    if (!parent.isValid() && grouped()) return row == 0 ? createIndex(0, column, &m_root) : QModelIndex();
    CVRQComboBoxItem* p = parentItem(parent);
    if (row < 0 || row >= p->m_children.size()) return {};
    return createIndex(row, column, p->m_children[row]);
}

QModelIndex CVRQComboBoxItemModel::parent(const QModelIndex& index) const {
    CVRQComboBoxItem* item = itemFromIndex(index);
    if (!item || !item->m_parent) return {};
    const CVRQComboBoxItem* p = item->m_parent;
    if (p == &m_root && !grouped()) return {};
    return createIndex(p->rowInParent(), 0, const_cast<CVRQComboBoxItem*>(p));
}

int CVRQComboBoxItemModel::rowCount(const QModelIndex& parent) const { return parentItem(parent)->m_children.size(); }

int CVRQComboBoxItemModel::columnCount(const QModelIndex&) const { return 1; }

QVariant CVRQComboBoxItemModel::data(const QModelIndex& index, int role) const {
    CVRQComboBoxItem* item = itemFromIndex(index);
    if (!item) return {};
    try {
        return item->data(role);
    } catch (...) {
        return {};
    }
}

bool CVRQComboBoxItemModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    CVRQComboBoxItem* item = itemFromIndex(index);
    if (!item || !item->setData(value, role)) return false;
    emit dataChanged(index, index, {});
    return true;
}

bool CVRQComboBoxItemModel::setText(const QModelIndex& index, const QString& text) {
    CVRQComboBoxItem* item = itemFromIndex(index);
    if (!item) return false;
    item->m_text = text;
    return true;
}

Qt::ItemFlags CVRQComboBoxItemModel::flags(const QModelIndex& index) const {
    CVRQComboBoxItem* item = itemFromIndex(index);
    if (!item) return Qt::NoItemFlags;
    Qt::ItemFlags f = item->m_disabled ? Qt::NoItemFlags : Qt::ItemIsEnabled;
    const auto mode = m_owner->controlMode();
    if (mode == CVRQMultiFunctionComboBox::mode_Checkbox) {
        f |= Qt::ItemIsUserCheckable;
    } else if (mode == CVRQMultiFunctionComboBox::mode_Grouped && m_owner->multiSelect()) {
        f |= Qt::ItemIsUserCheckable;
        if (item->m_dataId == kVRQComboGroupDataId) f |= Qt::ItemIsTristate;
    } else if (item->m_dataId != kVRQComboGroupDataId) {
        f |= Qt::ItemIsSelectable;
    }
    return f;
}

int CVRQComboBoxItemModel::depth(const QModelIndex& index) const {
    CVRQComboBoxItem* item = itemFromIndex(index);
    return item ? item->m_depth : -1;
}

void CVRQComboBoxItemModel::sort(int, Qt::SortOrder) {
    if (grouped()) {
        for (CVRQComboBoxItem* child : m_root.m_children) child->sortChildren();
    } else {
        m_root.sortChildren();
    }
}

bool CVRQComboBoxItemModel::insertRows(int row, int count, const QModelIndex& parent) {
    CVRQComboBoxItem* p = parentItem(parent);
    beginInsertRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i) {
        auto* item = new CVRQComboBoxItem(this, p, p->m_depth + 1);
        if (row == p->m_children.size() - i) {
            p->m_children.append(item);
        } else {
            p->m_children.insert(row + i, item);
        }
    }
    endInsertRows();
    return true;
}

bool CVRQComboBoxItemModel::removeRows(int row, int count, const QModelIndex& parent) {
    CVRQComboBoxItem* p = parentItem(parent);
    beginRemoveRows(parent, row, row + count - 1);
    for (int r = row + count - 1; r >= row; --r) p->removeChild(r);
    endRemoveRows();
    return true;
}

QModelIndex CVRQComboBoxItemModel::insertTopLevel(int row, unsigned dataId, const QString& text) {
    beginInsertRows(QModelIndex(), row, row);
    auto* item = new CVRQComboBoxItem(this, &m_root, 0);
    item->m_dataId = dataId;
    item->m_text = text;
    m_root.m_children.insert(row, item);
    endInsertRows();
    return createIndex(row, 0, item);
}

void CVRQComboBoxItemModel::removeTopLevel(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    CVRQComboBoxItem* item = m_root.takeChild(row);
    endRemoveRows();
    delete item;
}

QSize CVRQComboBoxItemModel::determineMaxItemSize(const QFontMetrics& fm) const {
    int width = 0;
    const auto widen = [&](const CVRQComboBoxItem* item) { width = std::max(width, fm.horizontalAdvance(item->m_text)); };
    for (const CVRQComboBoxItem* child : m_root.m_children) {
        if (grouped()) {
            for (const CVRQComboBoxItem* entry : child->m_children) widen(entry);
        } else {
            widen(child);
        }
    }
    return QSize(width, fm.lineSpacing());
}

void CVRQComboBoxItemModel::clear() {
    beginResetModel();
    m_root.clear();
    endResetModel();
}

void CVRQComboBoxItemModel::setCheckStateForChildren(const QModelIndex& index, Qt::CheckState state) {
    CVRQComboBoxItem* item = itemFromIndex(index);
    if (!item) return;
    for (int row = 0; row < item->m_children.size(); ++row) {
        const QModelIndex child = createIndex(row, 0, item->m_children[row]);
        setCheckStateForChildren(child, state);
        setData(child, state, Qt::CheckStateRole);
    }
}

QModelIndex CVRQComboBoxItemModel::findByText(const QString& text, Qt::CaseSensitivity cs) const {
    return indexOfItem(m_root.findByText(text, cs));
}

QModelIndex CVRQComboBoxItemModel::findByData(unsigned dataId) const { return indexOfItem(m_root.findByData(dataId)); }

int CVRQComboBoxItemModel::findInsertRow(const QString& text) const {
    const QString key = text.toLower();
    const auto& rows = m_root.m_children;
    const auto it = std::upper_bound(rows.begin(), rows.end(), key,
                                     [](const QString& k, const CVRQComboBoxItem* item) { return k < item->m_text.toLower(); });
    return static_cast<int>(it - rows.begin());
}

QModelIndex CVRQComboBoxItemModel::itemAbove(const QModelIndex& index) const {
    CVRQComboBoxItem* item = itemFromIndex(index);
    if (!item || !item->m_parent) return {};
    const int row = item->rowInParent();
    if (row > 0) {
        CVRQComboBoxItem* previous = item->m_parent->m_children[row - 1];
        return indexOfItem(previous->m_children.isEmpty() ? previous : previous->m_children.last());
    }
    return grouped() ? indexOfItem(item->m_parent) : QModelIndex();
}

QModelIndex CVRQComboBoxItemModel::itemBelow(const QModelIndex& index) const {
    const CVRQComboBoxItem* item = itemFromIndex(index);
    if (!item) return {};
    if (!item->m_children.isEmpty()) return indexOfItem(item->m_children.first());
    for (; item && item->m_parent; item = item->m_parent) {
        const int row = item->rowInParent();
        if (row + 1 < item->m_parent->m_children.size()) return indexOfItem(item->m_parent->m_children[row + 1]);
    }
    return {};
}

bool CVRQComboBoxItemModel::itemsHaveCheckBox() const {
    const auto mode = m_owner->controlMode();
    return mode == CVRQMultiFunctionComboBox::mode_Checkbox ||
           (mode == CVRQMultiFunctionComboBox::mode_Grouped && m_owner->multiSelect());
}
