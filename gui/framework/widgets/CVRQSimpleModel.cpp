/*
 * Keeps a tree of rows holding values by role and column, publishes it as a Qt item model, and
 * connects it to a tree view and a search field. A row inside a model sends a change to the model,
 * which stores it back through storeData and emits dataChanged; a row without a model stores it
 * directly. The controller holds the model and puts a sort and filter proxy between it and the
 * view, so indexes from the view need mapping. A search first marks the rows in ApplySearchFilter
 * and then makes the proxy filter again, and NeedToShowItem answers from those marks.
 */
#include "gui/framework/widgets/CVRQSimpleModel.h"

#include <QColor>

#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/framework/widgets/CVRQSimpleTreeView.h"

// ---- rows ----

CVRQSimpleModelItem::CVRQSimpleModelItem(CVRQSimpleTreeView* view) {
    // The new row goes after the present top-level rows. With a null view it belongs to no model
    // and can be added later.
    if (view) view->GetModel().addTopLevelItem(this);
}

CVRQSimpleModelItem::CVRQSimpleModelItem(CVRQSimpleModelItem* parent) {
    if (!parent) return;
    // A parent that is in no model does not get the child; the new row then stays unattached.
    if (CVRQSimpleModel* model = parent->GetSimpleModel()) model->addChildItem(this, parent);
}

QVariant CVRQSimpleModelItem::Data(int column, int role) const {
    // Looks the role up without creating an entry. A role or column that was not set gives an
    // invalid QVariant.
    const auto byRole = m_values.constFind(role);
    if (byRole == m_values.constEnd()) return QVariant();
    return byRole->value(column);
}

// Returns the mark left by the last ApplySearchFilter, so that has to run before the proxy
// filters.
bool CVRQSimpleModelItem::NeedToShowItem(const CVRQAbstractSortFilterProxyModel*) { return m_filterMatch; }

// Despite the bool-like name the result has three outcomes: negative, 0 or positive. An empty cell
// comes before a filled one and two empty cells are equal. Values of the same listed type compare
// as that type, so 9 comes before 10; values of different types compare as text, so the number 10
// and the text "9" compare as "10" and "9".
int CVRQSimpleModelItem::LessThanByColumn(int column, const CVRQAbstractModelItem* other) const {
    if (!other) return 0;
    const QVariant a = Data(column, Qt::DisplayRole);
    const QVariant b = other->Data(column, Qt::DisplayRole);
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (a.userType() != b.userType()) return CompareByQString(a.toString(), b.toString(), Qt::CaseInsensitive);
    switch (a.userType()) {
    case QMetaType::Int:
        return CompareByInteger(a.toInt(), b.toInt());
    case QMetaType::UInt:
        return CompareByUnsignedInteger(a.toUInt(), b.toUInt());
    case QMetaType::LongLong:
        return CompareByInteger64(a.toLongLong(), b.toLongLong());
    case QMetaType::ULongLong:
        return CompareByUnsignedInteger64(a.toULongLong(), b.toULongLong());
    case QMetaType::Double:
        return CompareByDouble(a.toDouble(), b.toDouble());
    case QMetaType::QDate:
        return CompareByQDate(a.toDate(), b.toDate());
    case QMetaType::QDateTime:
        return CompareByQDateTime(a.toDateTime(), b.toDateTime());
    default:
        return CompareByQString(a.toString(), b.toString(), Qt::CaseInsensitive);
    }
}

void CVRQSimpleModelItem::storeData(int role, int column, const QVariant& value) { m_values[role][column] = value; }

// Goes through the model when there is one, so that views hear of the change. The order here is
// role, column, while the model takes column, value, role; role and column are both int, so
// swapping them still compiles.
void CVRQSimpleModelItem::setData(int role, int column, const QVariant& value) {
    if (CVRQSimpleModel* model = GetSimpleModel()) {
        model->setData(this, column, value, role);
    } else {
        storeData(role, column, value);
    }
}

void CVRQSimpleModelItem::setText(int column, const CZQString& text) { setData(Qt::DisplayRole, column, ToQString(text)); }

// Stored as a QDate and not as text, which lets LessThanByColumn order the column by date.
// setDateTime does the same with QDateTime.
void CVRQSimpleModelItem::setDate(int column, const CVRDate& date) {
    QDate value;
    GetQDate(date, value);
    setData(Qt::DisplayRole, column, value);
}

void CVRQSimpleModelItem::setDateTime(int column, const CVRDateTime& value) {
    QDateTime local;
    GetQDateTimeLocal(value, local);
    setData(Qt::DisplayRole, column, local);
}

void CVRQSimpleModelItem::setCheckState(int column, Qt::CheckState state) {
    // Set before the value, because SetItemFlag tells no view; the dataChanged from setData then
    // makes views read both.
    SetItemFlag(Qt::ItemIsUserCheckable, true);
    setData(Qt::CheckStateRole, column, static_cast<int>(state));
}

void CVRQSimpleModelItem::setGray(bool gray) {
    CVRQSimpleModel* model = GetSimpleModel();
    if (!model) return;
    // An invalid QVariant takes the colour back, and views return to their default. The loop needs
    // the model's column count, so a row outside a model is left alone, and columns added later
    // are not coloured.
    const QVariant colour = gray ? QVariant(QColor(Qt::gray)) : QVariant();
    for (int column = 0; column < model->columnCount(); ++column) {
        model->setData(this, column, colour, Qt::ForegroundRole);
    }
}

void CVRQSimpleModelItem::SetPointer(int role, void* p) {
    // A null pointer is ignored and the previous one stays. To empty the primary slot use
    // SetPrimaryItemData_VoidPtr_SetToNull.
    if (p) setData(role, 0, QVariant::fromValue(p));
}

void* CVRQSimpleModelItem::GetPointer(int role) const {
    const QVariant v = Data(0, role);
    if (v.isNull()) return nullptr;
    if (v.userType() == QMetaType::VoidStar) return v.value<void*>();
    // convert changes the variant in place, so it works on a copy. A value that cannot become a
    // pointer gives null.
    QVariant converted = v;
    return converted.convert(QMetaType::VoidStar) ? converted.value<void*>() : nullptr;
}

void CVRQSimpleModelItem::SetPrimaryItemData_VoidPtr(void* p) { SetPointer(Qt::UserRole, p); }

void CVRQSimpleModelItem::SetPrimaryItemData_VoidPtr_SetToNull() {
    setData(Qt::UserRole, 0, QVariant::fromValue(static_cast<void*>(nullptr)));
}

void CVRQSimpleModelItem::SetSecondaryItemData_VoidPtr(void* p) { SetPointer(Qt::UserRole + 1, p); }
void CVRQSimpleModelItem::SetTertiaryItemData_VoidPtr(void* p) { SetPointer(Qt::UserRole + 2, p); }
void* CVRQSimpleModelItem::GetPrimaryItemData_VoidPtr() const { return GetPointer(Qt::UserRole); }
void* CVRQSimpleModelItem::GetSecondaryItemData_VoidPtr() const { return GetPointer(Qt::UserRole + 1); }
void* CVRQSimpleModelItem::GetTertiaryItemData_VoidPtr() const { return GetPointer(Qt::UserRole + 2); }

// Changes the row only; no signal goes out, so views notice at their next look at the flags.
Qt::ItemFlags CVRQSimpleModelItem::SetItemFlag(Qt::ItemFlag flag, bool on) {
    m_flags.setFlag(flag, on);
    return m_flags;
}

// Null while the row is in no model or in a model of another class. The methods that use the model
// or controller check for this.
CVRQSimpleModel* CVRQSimpleModelItem::GetSimpleModel() const { return qobject_cast<CVRQSimpleModel*>(GetModel()); }

CVRQSimpleController* CVRQSimpleModelItem::GetController() const {
    CVRQSimpleModel* model = GetSimpleModel();
    return model ? model->GetController() : nullptr;
}

void CVRQSimpleModelItem::setExpanded(bool expanded) {
    // Expansion and selection live in the view and not in the row, so the call does nothing until
    // the row has a model with a controller.
    if (CVRQSimpleController* controller = GetController()) controller->SetItemExpanded(this, expanded);
}

void CVRQSimpleModelItem::setSelected(bool selected) {
    if (CVRQSimpleController* controller = GetController()) controller->SetItemSelected(this, selected);
}

CVRQSimpleModelItem* CVRQSimpleModelItem::ChildItem(int row) const {
    return dynamic_cast<CVRQSimpleModelItem*>(CVRQAbstractModelItem::ChildItem(row));
}

bool CVRQSimpleModelItem::TextMatches(const QVariant& value, const QString& text) const {
    // An empty search text is contained in every valid value, so it matches each cell that has
    // one. A cell without a value does not match even then.
    return value.isValid() && value.toString().contains(text, Qt::CaseInsensitive);
}

bool CVRQSimpleModelItem::ApplySearchFilter(const QString& text, int column, bool matchAnyRow, bool filterSelected) {
    bool matched = false;
    // Unless matchAnyRow is set, a row that cannot be selected, such as a group heading, is not
    // matched by its own text.
    if (matchAnyRow || m_flags.testFlag(Qt::ItemIsSelectable)) {
        // Column -1 searches all columns and stops at the first match.
        if (column != -1) {
            matched = TextMatches(Data(column, Qt::DisplayRole), text);
        } else if (CVRQSimpleModel* model = GetSimpleModel()) {
            for (int c = 0; c < model->columnCount() && !matched; ++c) {
                matched = TextMatches(Data(c, Qt::DisplayRole), text);
            }
        }
    }
    // The loop does not stop at a match, because each child has to receive its own mark. Searching
    // "app" in a group with Apple and Pear marks Apple true and Pear false, and the group true
    // through Apple.
    for (int row = 0; row < ChildCount(); ++row) {
        if (CVRQSimpleModelItem* child = ChildItem(row)) {
            if (child->ApplySearchFilter(text, column, matchAnyRow, filterSelected)) matched = true;
        }
    }
    // With filterSelected off, a selected row stays although it does not match, and the result it
    // returns keeps its ancestors too.
    if (!matched && !filterSelected) {
        if (CVRQSimpleController* controller = GetController()) matched = controller->IsItemSelected(this);
    }
    m_filterMatch = matched;
    return matched;
}

// ---- the model ----

CVRQSimpleModel::CVRQSimpleModel(CVRQSimpleController* controller) : CVRQAbstractModel(nullptr), m_controller(controller) {}

// GetController() returns null from here on, so a row cannot reach the controller, which is itself
// being destroyed when its member model goes.
CVRQSimpleModel::~CVRQSimpleModel() { m_controller = nullptr; }

int CVRQSimpleModel::columnCount(const QModelIndex&) const { return m_columnTitles.size(); }

QVariant CVRQSimpleModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columnTitles.size()) {
        return QVariant();
    }
    return m_columnTitles.at(section);
}

Qt::ItemFlags CVRQSimpleModel::flags(const QModelIndex& index) const {
    CVRQSimpleModelItem* item = index.isValid() ? GetItemForIndex(index) : nullptr;
    if (!index.isValid()) return Qt::ItemFlags();  // the root: no flags, as Qt's model rules require
    return item ? item->GetItemFlags() : Qt::ItemIsEnabled;
}

CVRQSimpleModelItem* CVRQSimpleModel::GetItemForIndex(const QModelIndex& index) const {
    return dynamic_cast<CVRQSimpleModelItem*>(CVRQAbstractModel::GetItemForIndex(index));
}

bool CVRQSimpleModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Falls through to the base class for an invalid or foreign index and for one without a simple
    // row.
    if (index.isValid() && index.model() == this && setData(GetItemForIndex(index), index.column(), value, role)) {
        return true;
    }
    return CVRQAbstractModel::setData(index, value, role);
}

bool CVRQSimpleModel::setData(CVRQSimpleModelItem* item, int column, const QVariant& value, int role) {
    // The root stands for the tree itself and has no cell to change.
    if (!item || static_cast<CVRQAbstractModelItem*>(item) == GetRootItem()) return false;
    item->storeData(role, column, value);
    const QModelIndex changed = index(item->Row(), column, GetIndexForModelItem(item->GetParent()));
    // An empty role list tells views that any role may have changed.
    emit dataChanged(changed, changed, QVector<int>());
    return true;
}

int CVRQSimpleModel::AddColumn(const QString& title) {
    // The old count is the index of the new column, which is returned: a third column gets 2.
    const int n = m_columnTitles.size();
    beginInsertColumns(QModelIndex(), n, n);
    m_columnTitles.append(title);
    endInsertColumns();
    return n;
}

int CVRQSimpleModel::AddColumn(const char* title) { return AddColumn(QString::fromUtf8(title ? title : "")); }

int CVRQSimpleModel::AddColumn(const CZQString& title) { return AddColumn(ToQString(title)); }

void CVRQSimpleModel::SetColumnText(const QStringList& titles) { m_columnTitles = titles; }

void CVRQSimpleModel::SetColumnText(const CZQStringList& titles) {
    m_columnTitles.clear();
    // This list counts from 1. A null entry is skipped, so the titles after it move one column to
    // the left.
    for (uint32_t i = 1; i <= titles.GetCount(); ++i) {
        if (const CZQString* title = titles.GetStringAt(i)) m_columnTitles.append(ToQString(*title));
    }
}

CVRQSimpleModelItem* CVRQSimpleModel::topLevelItem(int row) const {
    return dynamic_cast<CVRQSimpleModelItem*>(GetRootItem()->ChildItem(row));
}

void CVRQSimpleModel::addTopLevelItem(CVRQSimpleModelItem* item) {
    if (!item) return;
    const int n = GetRootItem()->ChildCount();
    // Qt requires the announcement before the rows change and the end call after it; views and the
    // proxy keep their indexes right by it.
    beginInsertRows(QModelIndex(), n, n);
    GetRootItem()->AppendChild(item);
    endInsertRows();
}

void CVRQSimpleModel::insertTopLevelItem(int position, CVRQSimpleModelItem* item) {
    // A position equal to the row count appends. For any other position outside the range nothing
    // happens and the row is not added.
    if (!item || position < 0 || position > GetRootItem()->ChildCount()) return;
    beginInsertRows(QModelIndex(), position, position);
    GetRootItem()->InsertChild(position, item);
    endInsertRows();
}

void CVRQSimpleModel::addChildItem(CVRQSimpleModelItem* item, CVRQSimpleModelItem* parent) {
    if (!item) return;
    if (!parent || parent == static_cast<CVRQAbstractModelItem*>(GetRootItem())) {
        addTopLevelItem(item);
        return;
    }
    // A parent outside this model has no rows here to announce under.
    const QModelIndex parentIndex = GetIndexForModelItem(parent);
    if (!parentIndex.isValid()) return;
    const int n = parent->ChildCount();
    beginInsertRows(parentIndex, n, n);
    parent->AppendChild(item);
    endInsertRows();
}

CVRQSimpleModelItem* CVRQSimpleModel::takeTopLevelItem(int row) {
    // Looked up first, since after the removal this row number refers to another item or to none.
    CVRQSimpleModelItem* item = topLevelItem(row);
    if (!item) return nullptr;
    beginRemoveRows(QModelIndex(), row, row);
    GetRootItem()->TakeChild(row);
    endRemoveRows();
    return item;
}

bool CVRQSimpleModel::takeItem(CVRQSimpleModelItem* item) {
    // Refuses a row of another model, and the root, which has no parent. The removed row is not
    // deleted here.
    if (!item || item->GetModel() != this || !item->GetParent()) return false;
    const int row = item->Row();
    if (row < 0) return false;
    beginRemoveRows(GetIndexForModelItem(item->GetParent()), row, row);
    item->GetParent()->TakeChild(row);
    endRemoveRows();
    return true;
}

void CVRQSimpleModel::ApplySearchFilter(const QString& text, int column, bool matchAnyRow, bool filterSelected) {
    // Each top-level row marks its whole subtree. No signal is sent, so the view changes only once
    // the proxy filters again.
    for (int row = 0; row < GetRootItem()->ChildCount(); ++row) {
        if (CVRQSimpleModelItem* item = topLevelItem(row)) item->ApplySearchFilter(text, column, matchAnyRow, filterSelected);
    }
}

// ---- the controller ----

CVRQSimpleController::CVRQSimpleController(CVRQSimpleTreeView* view) : m_view(view), m_model(this) {
    if (view) view->setModel(new CVRQSimpleTreeViewSortFilterProxyModel(&m_model, view));
}

CVRQSimpleController::~CVRQSimpleController() = default;

QModelIndex CVRQSimpleController::UpdateDataForView(QAbstractItemView* view) {
    auto* proxy = view ? qobject_cast<CVRQTreeViewSortFilterProxyModel*>(view->model()) : nullptr;
    // The first row as the view's proxy knows it; the index is invalid when the model is empty or
    // the view uses another kind of model.
    return proxy ? proxy->mapFromSource(m_model.index(0, 0, QModelIndex())) : QModelIndex();
}

void CVRQSimpleController::SetItemExpanded(CVRQSimpleModelItem* item, bool expanded) {
    if (item && m_view) m_view->SetItemExpanded(item, expanded);
}

void CVRQSimpleController::SetItemSelected(CVRQSimpleModelItem* item, bool selected) {
    if (item && m_view) m_view->SetItemSelected(item, selected);
}

bool CVRQSimpleController::IsItemSelected(CVRQSimpleModelItem* item) { return item && m_view && m_view->IsItemSelected(item); }

CVRQSimpleModelItem* CVRQSimpleController::GetItemForIndex(const QModelIndex& index) const {
    if (!m_view) return nullptr;
    QModelIndex source;
    // Accepts an index of the model itself or of the view's proxy, which is mapped back. One from
    // any other model leaves source invalid.
    if (index.model() == &m_model) {
        source = index;
    } else if (auto* proxy = qobject_cast<CVRQTreeViewSortFilterProxyModel*>(m_view->model());
               proxy && index.model() == proxy) {
        source = proxy->mapToSource(index);
    }
    // GetItemForIndex of the invalid index would be the root.
    return source.isValid() ? m_model.GetItemForIndex(source) : nullptr;
}

void CVRQSimpleController::RegisterSearchControl(CVRQSearchLineEdit* field, int column) {
    auto* proxy = m_view ? qobject_cast<CVRQSimpleTreeViewSortFilterProxyModel*>(m_view->model()) : nullptr;
    if (!field || !proxy) return;
    // One field at a time drives the filter. Disconnecting first also keeps a field that is
    // registered again from being connected twice.
    if (m_searchField) {
        disconnect(m_searchField, &CVRQSearchLineEdit::signalSearchTextEntered, this,
                   &CVRQSimpleController::slotSearchTextChanged);
    }
    m_searchField = field;
    // The proxy stores the column for slotSearchTextChanged to read back; -1 means all columns.
    proxy->setFilterKeyColumn(column);
    connect(m_searchField, &CVRQSearchLineEdit::signalSearchTextEntered, this,
            &CVRQSimpleController::slotSearchTextChanged);
}

void CVRQSimpleController::RefreshSearch() {
    if (!m_searchField) return;
    // Without user text the field may hold its placeholder, which must not be used as the search
    // text.
    slotSearchTextChanged(m_searchField->HasUserText() ? m_searchField->text() : QString());
}

void CVRQSimpleController::slotSearchTextChanged(const QString& text) {
    auto* proxy = m_view ? qobject_cast<CVRQTreeViewSortFilterProxyModel*>(m_view->model()) : nullptr;
    if (!proxy) return;
    // Marks come first: setFilterRegExp makes the proxy filter again, and the rows must have the
    // new answers by then.
    m_model.ApplySearchFilter(text, proxy->filterKeyColumn(), false, m_filterSelectedRows);
    proxy->setFilterRegExp(text);
    // Matches below a collapsed row would otherwise stay out of sight.
    m_view->expandAll();
    m_view->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    // Selects a row only when none is selected any more, so a selection that survived the filter
    // is kept.
    if (m_view->selectionModel() && !m_view->selectionModel()->hasSelection()) m_view->SelectFirstSelectableRow();
}
