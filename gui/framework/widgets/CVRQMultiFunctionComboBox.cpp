#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>

#include <algorithm>

#include "foundation/containers/CZQStringList.h"
#include "foundation/containers/CZQStringSortedList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CZQDropdownData.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/widgets/CVRQClickableLabel.h"
#include "gui/framework/widgets/CVRQComboBoxDropdown.h"
#include "gui/framework/widgets/CVRQComboBoxItemModel.h"

namespace {

// A data id of a list of ids; 4- and 8-byte items are read.
uint32_t IdAt(const LList& list, uint32_t index) {
    if (list.GetItemSize(index) == 4) {
        uint32_t id = 0;
        return list.FetchItemAt(index, &id) ? id : 0;
    }
    uint64_t id = 0;
    return list.FetchItemAt(index, &id) ? static_cast<uint32_t>(id) : 0;
}

}  // namespace

// ---- construction and configuration ----

CVRQMultiFunctionComboBox::CVRQMultiFunctionComboBox(QWidget* parent, const char* name, int maxPreferredWidth)
    : QWidget(parent), m_maxPreferredWidth(maxPreferredWidth) {
    setObjectName(QString::fromLatin1(name ? name : ""));
    setFocusPolicy(Qt::WheelFocus);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_dropdown = new CVRQComboBoxDropdown(this);
    m_delegate = new CVRQComboBoxDropdownDelegate(this);
    m_model = new CVRQComboBoxItemModel(*this);
    m_proxy = new CVRQComboBoxFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_dropdown->setItemDelegate(m_delegate);
    m_dropdown->setModel(m_proxy);
    m_dropdown->setRootIsDecorated(false);
    m_dropdown->setSelectionMode(QAbstractItemView::SingleSelection);
    m_dropdown->hide();
    connect(m_dropdown, &QTreeView::expanded, this, &CVRQMultiFunctionComboBox::itemExpanded);
    connect(m_dropdown, &QTreeView::collapsed, this, &CVRQMultiFunctionComboBox::itemCollapsed);
    installEventFilter(this);
}

CVRQMultiFunctionComboBox::~CVRQMultiFunctionComboBox() {
    if (m_completer && m_completer->popup()) m_completer->popup()->setItemDelegate(nullptr);
    m_dropdown->setItemDelegate(nullptr);
}

QObject* CVRQMultiFunctionComboBox::treeViewObject() const { return m_dropdown; }
QObject* CVRQMultiFunctionComboBox::lineEditObject() const { return m_lineEdit; }

void CVRQMultiFunctionComboBox::applySelectionMode() {
    if (m_controlMode == mode_Normal) {
        m_dropdown->setSelectionMode(m_multiSelect ? QAbstractItemView::MultiSelection
                                                   : QAbstractItemView::SingleSelection);
    } else {
        m_dropdown->setSelectionMode(m_multiSelect ? QAbstractItemView::NoSelection
                                                   : QAbstractItemView::SingleSelection);
    }
}

void CVRQMultiFunctionComboBox::setControlMode(ControlMode mode) {
    m_controlMode = mode;
    if (mode != mode_Normal) {
        removeLineEdit();
        m_readOnly = true;
        m_typeAhead = true;
        if (mode == mode_Checkbox) m_multiSelect = true;
        applySelectionMode();
    }
    m_filteredTypeAhead = mode != mode_Grouped;
}

void CVRQMultiFunctionComboBox::setMultiSelect(bool on) {
    m_multiSelect = on;
    applySelectionMode();
}

void CVRQMultiFunctionComboBox::removeLineEdit() {
    if (!m_lineEdit) return;
    disconnect(m_lineEdit, nullptr, this, nullptr);
    if (m_completer) disconnect(m_completer, nullptr, this, nullptr);
    delete m_completer;
    m_completer = nullptr;
    delete m_lineEdit;
    m_lineEdit = nullptr;
}

void CVRQMultiFunctionComboBox::createLineEdit() {
    removeLineEdit();
    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setFocusProxy(this);
    m_completer = new CVRQCompleter(m_proxy, m_lineEdit);
    m_completer->setWidget(this);
    m_completer->popup()->setItemDelegate(m_delegate);
    m_completer->setCompletionRole(Qt::DisplayRole);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    connect(m_completer, QOverload<const QString&>::of(&QCompleter::activated), this,
            &CVRQMultiFunctionComboBox::InsertCompletion);
    m_lineEdit->setFrame(false);
    QStyleOptionComboBox opt = getStyleOption();
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    m_lineEdit->setGeometry(field.adjusted(-1, -3, -1, 0));
    if (isVisible()) m_lineEdit->show();
    connect(m_lineEdit, &QLineEdit::textChanged, this, &CVRQMultiFunctionComboBox::OnEditTextChanged);
    connect(m_lineEdit, &QLineEdit::selectionChanged, this, &CVRQMultiFunctionComboBox::OnEditSelectionChanged);
}

void CVRQMultiFunctionComboBox::setReadOnly(bool on) {
    m_readOnly = on || m_multiSelect;
    if (m_readOnly) {
        removeLineEdit();
    } else {
        createLineEdit();
        m_typeAhead = false;
    }
}

void CVRQMultiFunctionComboBox::setTypeAhead(bool on) {
    if (on && !m_readOnly) setReadOnly(true);
    m_typeAhead = on;
}

void CVRQMultiFunctionComboBox::setSorted(bool on) {
    m_sorted = on;
    m_dropdown->setSortingEnabled(on);
    if (on) {
        m_dropdown->sortByColumn(0, Qt::AscendingOrder);
        m_proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
        m_proxy->sort(0, Qt::AscendingOrder);
    }
}

void CVRQMultiFunctionComboBox::init(ControlMode mode, bool multiSelect, bool readOnly) {
    setControlMode(mode);
    m_multiSelect = multiSelect;
    applySelectionMode();
    if (mode == mode_Normal) setReadOnly(readOnly);
}

void CVRQMultiFunctionComboBox::setValidator(const QValidator* validator) {
    if (m_lineEdit) m_lineEdit->setValidator(validator);
}

void CVRQMultiFunctionComboBox::setMaxLength(int length) {
    if (m_lineEdit) m_lineEdit->setMaxLength(length);
}

void CVRQMultiFunctionComboBox::SetLineEditText(const QString& text) {
    if (m_lineEdit) m_lineEdit->setText(text);
}

void CVRQMultiFunctionComboBox::setBaseAccessibleName(const QString& name) {
    m_baseAccessibleName = name;
    m_baseAccessibleNameSet = true;
}

void CVRQMultiFunctionComboBox::updateAccessibleName() {
    if (!m_baseAccessibleNameSet) m_baseAccessibleName = accessibleName();
    setAccessibleName(m_baseAccessibleName);
}

// ---- adding entries ----

void CVRQMultiFunctionComboBox::entriesChanged() {
    m_cachedHintWidth = m_cachedHintHeight = -1;
    m_dropdown->doItemsLayout();
}

QModelIndex CVRQMultiFunctionComboBox::rootRow() const { return m_model->index(0, 0); }

QModelIndex CVRQMultiFunctionComboBox::sourceOf(const QModelIndex& index) const {
    if (index.model() == m_proxy) return m_proxy->mapToSource(index);
    return index.model() == m_model ? index : QModelIndex();
}

QModelIndex CVRQMultiFunctionComboBox::proxyOf(const QModelIndex& index) const {
    if (index.model() == m_model) return m_proxy->mapFromSource(index);
    return index.model() == m_proxy ? index : QModelIndex();
}

QModelIndex CVRQMultiFunctionComboBox::topLevelSource(int position) const { return m_model->index(position - 1, 0); }

int CVRQMultiFunctionComboBox::AddEntry(unsigned dataId, const CZQString& text, int position, const QIcon& icon) {
    const QString label = ToQString(text);
    int place = position;
    if (position == -1) {
        place = m_sorted ? m_model->findInsertRow(label) + 1 : m_entryCount + 1;
    } else if (position <= 0) {
        return 0;
    }
    place = std::min({place, m_entryCount + 1, m_model->rowCount() + 1});
    const QModelIndex entry = m_model->insertTopLevel(place - 1, dataId, label);
    ++m_entryCount;
    if (!icon.isNull()) m_model->setData(entry, icon, Qt::DecorationRole);
    if (isVisible()) entriesChanged();
    return place;
}

int CVRQMultiFunctionComboBox::AddString(const CZQString& text, const QIcon& icon) {
    return AddEntry(m_entryCount + 1, text, -1, icon);
}

void CVRQMultiFunctionComboBox::AddStringList(CZQStringList& list) {
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        if (const CZQString* s = list.GetStringAt(i)) AddEntry(m_entryCount + 1, *s, -1, QIcon());
    }
}

void CVRQMultiFunctionComboBox::AddStringSortedList(CZQStringSortedList& list) {
    const int n = static_cast<int>(list.GetCount());
    if (n == 0) return;
    const int first = m_model->rowCount();
    m_model->insertRows(first, n);
    for (int i = 0; i < n; ++i) {
        const CZQString* s = list.GetAt(static_cast<uint32_t>(i + 1));
        m_model->setData(m_model->index(first + i, 0), s ? ToQString(*s) : QString(), Qt::DisplayRole);
    }
    m_entryCount += n;
    if (m_completer) m_completer->setModel(m_proxy);
    entriesChanged();
}

void CVRQMultiFunctionComboBox::AddDropdownData(const CZQDropdownData& data, bool silent) {
    Clear();
    addDataToControl(data, QModelIndex(), QIcon(), silent);
}

void CVRQMultiFunctionComboBox::addDataToControl(const CZQDropdownData& data, const QModelIndex& parent,
                                                 const QIcon& icon, bool silent) {
    const uint32_t count = data.GetCount();
    bool selected = false;
    uint32_t selectedId = 0;
    if (m_controlMode != mode_Grouped) {
        for (uint32_t i = 1; i <= count; ++i) {
            uint32_t id = 0;
            CZQString text;
            data.GetEntryAt(i, &id, text);
            const int row = std::min(m_entryCount, m_model->rowCount());
            const QModelIndex entry = m_model->insertTopLevel(row, id, ToQString(text));
            ++m_entryCount;
            if (!icon.isNull()) m_model->setData(entry, icon, Qt::DecorationRole);
            if (i == data.GetSelectedIndex()) {
                setItemSelected(entry, QItemSelectionModel::Select, false, true);
                selected = true;
                selectedId = id;
            }
        }
    } else if (count > 0) {
        const int first = m_model->rowCount(parent);
        m_model->insertRows(first, static_cast<int>(count), parent);
        for (uint32_t i = 1; i <= count; ++i) {
            uint32_t id = 0;
            CZQString text;
            data.GetEntryAt(i, &id, text);
            const QModelIndex entry = m_model->index(first + static_cast<int>(i) - 1, 0, parent);
            m_model->setData(entry, id, Qt::UserRole);
            m_model->setData(entry, ToQString(text), Qt::DisplayRole);
            if (!icon.isNull()) m_model->setData(entry, icon, Qt::DecorationRole);
        }
        m_entryCount += static_cast<int>(count);
    }
    if (m_sorted) {
        m_model->sort(0);
        m_proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
        m_proxy->sort(0, Qt::AscendingOrder);
    }
    if (selected && !silent) emitChanged(selectedId);
    updateCtrlText();
    entriesChanged();
}

void CVRQMultiFunctionComboBox::AddDropdownDataGroup(const CZQDropdownData& data, const QString& groupText,
                                                     const QIcon& icon) {
    const QModelIndex root = rootRow();
    if (data.GetCount() == 0 || !root.isValid()) return;
    const int g = m_model->rowCount(root);
    if (g == 0) {
        m_model->insertRows(0, 1, root);
        m_dropdown->expand(proxyOf(root));
    }
    QModelIndex group = m_model->index(g, 0, root);
    if (!group.isValid()) {
        m_model->insertRows(g, 1, root);
        group = m_model->index(g, 0, root);
    }
    m_model->setData(group, kVRQComboGroupDataId, Qt::UserRole);
    m_model->setData(group, groupText, Qt::DisplayRole);
    addDataToControl(data, group, icon, false);
    if (g == 0 || (g == 1 && !m_multiSelect)) {
        m_dropdown->expand(proxyOf(group));
    } else {
        itemCollapsed(proxyOf(group));
    }
}

void CVRQMultiFunctionComboBox::AddDropdownDataToRoot(unsigned dataId, const QString& text, const QIcon& icon) {
    const QModelIndex root = rootRow();
    if (!root.isValid()) return;
    const int g = m_model->rowCount(root);
    m_model->insertRows(g, 1, root);
    if (g == 0) m_dropdown->expand(proxyOf(root));
    const QModelIndex entry = m_model->index(g, 0, root);
    m_model->setData(entry, dataId, Qt::UserRole);
    m_model->setData(entry, text, Qt::DisplayRole);
    if (!icon.isNull()) m_model->setData(entry, icon, Qt::DecorationRole);
    ++m_entryCount;
}

void CVRQMultiFunctionComboBox::AddRootItem(const QString& text, const QIcon& expandedIcon,
                                            const QIcon& collapsedIcon) {
    m_expandedIcon = expandedIcon;
    m_collapsedIcon = collapsedIcon;
    const QModelIndex root = rootRow();
    if (!root.isValid()) return;
    m_model->setData(root, kVRQComboGroupDataId, Qt::UserRole);
    m_model->setData(root, text, Qt::DisplayRole);
    m_dropdown->expand(proxyOf(root));
}

void CVRQMultiFunctionComboBox::AddNotSetItem(const QIcon& icon) {
    if (!rootRow().isValid()) return;
    m_model->insertRows(0, 1);
    // Grouped, the rows of the invalid parent are the root's children: the
    // new first row is the root's, and index(0, 0) the root itself.
    const QModelIndex entry =
        m_controlMode == mode_Grouped ? m_model->index(0, 0, rootRow()) : m_model->index(0, 0);
    m_model->setData(entry, 0u, Qt::UserRole);
    m_model->setData(entry, tr("<not set>"), Qt::DisplayRole);
    if (!icon.isNull()) m_model->setData(entry, icon, Qt::DecorationRole);
}

void CVRQMultiFunctionComboBox::AddItemAndSel(const CZQString& text, unsigned dataId, bool silent) {
    const QString label = ToQString(text);
    QModelIndex entry = m_model->findByData(dataId);
    if (!entry.isValid() || entry.data(Qt::DisplayRole).toString() != label) {
        const int row = m_sorted ? m_model->findInsertRow(label) : m_model->rowCount();
        entry = m_model->insertTopLevel(row, dataId, label);
        ++m_entryCount;
        entriesChanged();
    }
    setItemSelected(entry, QItemSelectionModel::Select, true, silent);
}

void CVRQMultiFunctionComboBox::setText(const QString& text, bool atEnd, bool silent) {
    QModelIndex entry = m_model->findByText(text, Qt::CaseSensitive);
    if (!entry.isValid()) {
        entry = m_model->insertTopLevel(atEnd ? m_model->rowCount() : 0, m_entryCount + 1, text);
        ++m_entryCount;
        entriesChanged();
    }
    setItemSelected(entry, QItemSelectionModel::Select, true, silent);
}

void CVRQMultiFunctionComboBox::InsertSeparator(int position) {
    const int row = std::max(0, std::min(position - 1, m_model->rowCount()));
    const QModelIndex entry = m_model->insertTopLevel(row, kVRQComboGroupDataId, QString());
    if (position > 0) m_model->itemFromIndex(entry)->m_separator = true;
    ++m_entryCount;
    entriesChanged();
}

// ---- changing and removing ----

void CVRQMultiFunctionComboBox::ChangeEntryText(int position, const CZQString& text) {
    if (position < 1 || position > m_entryCount) return;
    m_model->setData(topLevelSource(position), ToQString(text), Qt::DisplayRole);
    updateCtrlText();
}

void CVRQMultiFunctionComboBox::setItemText(int position, const QString& text) {
    m_model->setText(topLevelSource(position), text);
}

void CVRQMultiFunctionComboBox::setIcon(int position, const QIcon& icon) {
    m_model->setData(topLevelSource(position), icon, Qt::DecorationRole);
}

void CVRQMultiFunctionComboBox::SetItemDisabled(unsigned dataId, bool disabled) {
    if (CVRQComboBoxItem* item = m_model->root().findByData(dataId)) item->m_disabled = disabled;
}

void CVRQMultiFunctionComboBox::SetItemsDisabled(const LList& dataIds) {
    for (uint32_t i = 1; i <= dataIds.GetCount(); ++i) SetItemDisabled(IdAt(dataIds, i), true);
}

void CVRQMultiFunctionComboBox::SetItemVisible(unsigned dataId, bool visible) {
    if (CVRQComboBoxItem* item = m_model->root().findByData(dataId)) item->m_visible = visible;
}

int CVRQMultiFunctionComboBox::RemoveEntry(unsigned dataId) {
    const QModelIndex entry = m_model->findByData(dataId);
    if (!entry.isValid()) return 0;
    const int row = entry.row();
    QItemSelectionModel* selection = m_dropdown->selectionModel();
    const QItemSelection kept = selection->selection();
    selection->clear();
    m_model->removeTopLevel(row);
    --m_entryCount;
    m_dropdown->doItemsLayout();
    selection->select(kept, QItemSelectionModel::Select);
    updateCtrlText();
    return row + 1;
}

void CVRQMultiFunctionComboBox::Clear() {
    m_displayText.clear();
    m_typeAheadText.clear();
    QItemSelectionModel* oldSelection = m_dropdown->selectionModel();
    if (oldSelection) oldSelection->clear();
    m_dropdown->setModel(nullptr);
    m_model->clear();
    delete m_proxy;
    m_proxy = new CVRQComboBoxFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    QItemSelectionModel* emptySelection = m_dropdown->selectionModel();
    m_dropdown->setModel(m_proxy);
    for (QItemSelectionModel* old : {oldSelection, emptySelection}) {
        if (old && old != m_dropdown->selectionModel()) old->deleteLater();
    }
    // An editable box completes from the entries it is given after clearing.
    if (m_completer) m_completer->setModel(m_proxy);
    m_entryCount = 0;
    updateCtrlText();
    if (m_lineEdit) m_lineEdit->clear();
}

// ---- selecting ----

void CVRQMultiFunctionComboBox::emitChanged(unsigned dataId) {
    emit selectionChanged();
    emit selectionChanged(dataId);
}

bool CVRQMultiFunctionComboBox::noSelectionMode() const {
    return m_dropdown->selectionMode() == QAbstractItemView::NoSelection;
}

bool CVRQMultiFunctionComboBox::selectionModelHasSelection() const {
    return m_dropdown->selectionModel() && m_dropdown->selectionModel()->hasSelection();
}

bool CVRQMultiFunctionComboBox::setItemSelected(const QModelIndex& index, QItemSelectionModel::SelectionFlag flag,
                                                bool updateText, bool silent) {
    const QModelIndex source = sourceOf(index);
    const QModelIndex proxy = proxyOf(index);
    if (m_model->itemsHaveCheckBox()) {
        if (source.isValid()) {
            const int now = source.data(Qt::CheckStateRole).toInt();
            Qt::CheckState state = Qt::Unchecked;
            if (flag == QItemSelectionModel::Select) state = Qt::Checked;
            if (flag == QItemSelectionModel::Toggle) state = now == Qt::Checked ? Qt::Unchecked : Qt::Checked;
            const bool grouped = m_controlMode == mode_Grouped;
            if (!grouped || m_model->rowCount(source) == 0) m_model->setData(source, state, Qt::CheckStateRole);
            if (grouped) m_model->setCheckStateForChildren(source, state);
            if (m_dropdown->isVisible()) m_dropdown->viewport()->update();
            const QModelIndex parent = proxyOf(source.parent());
            if (source.data(Qt::CheckStateRole).toInt() == Qt::Checked && parent.isValid() &&
                !m_dropdown->isExpanded(parent)) {
                m_dropdown->expand(parent);
            }
            if (updateText) updateCtrlText();
            if (!silent) emitChanged(source.data(Qt::UserRole).toUInt());
        }
        updateAccessibleName();
        return true;
    }
    QItemSelectionModel* selection = m_dropdown->selectionModel();
    if (!source.isValid() || !selection || !m_model->flags(source).testFlag(Qt::ItemIsSelectable)) {
        updateAccessibleName();
        return false;
    }
    QItemSelectionModel::SelectionFlags flags = flag;
    if (m_dropdown->selectionMode() == QAbstractItemView::SingleSelection) flags |= QItemSelectionModel::Clear;
    const bool isSelected = selection->isSelected(proxy);
    if (flag == QItemSelectionModel::Select || flag == QItemSelectionModel::Toggle) {
        if (!isSelected) {
            if (m_dropdown->currentIndex() != proxy) m_dropdown->setCurrent(proxy);
        }
        if (!isSelected || flag == QItemSelectionModel::Toggle) selection->select(proxy, flags);
    } else if (flag == QItemSelectionModel::Deselect && isSelected) {
        selection->select(proxy, flags);
    }
    if (updateText) updateCtrlText();
    if (!silent) emitChanged(source.data(Qt::UserRole).toUInt());
    m_rememberedSelection = kNothingRemembered;
    updateAccessibleName();
    return true;
}

bool CVRQMultiFunctionComboBox::SetSelByData(unsigned dataId, bool silent) {
    const QModelIndex entry = m_model->findByData(dataId);
    if (!entry.isValid()) return false;
    setItemSelected(entry, QItemSelectionModel::Select, true, silent);
    return true;
}

bool CVRQMultiFunctionComboBox::SetSelByIndex(int position, bool silent) {
    if (position < 1 || position > m_entryCount) return false;
    setItemSelected(topLevelSource(position), QItemSelectionModel::Select, true, silent);
    return true;
}

bool CVRQMultiFunctionComboBox::SetSelByText(const CZQString& text, bool silent, Qt::CaseSensitivity cs) {
    const QModelIndex entry = m_model->findByText(ToQString(text), cs);
    if (!entry.isValid()) return false;
    setItemSelected(entry, QItemSelectionModel::Select, true, silent);
    return true;
}

bool CVRQMultiFunctionComboBox::DeselectByIndex(int position, bool updateText, bool silent) {
    if (position < 1 || position > m_entryCount) return false;
    setItemSelected(topLevelSource(position), QItemSelectionModel::Deselect, updateText, silent);
    return true;
}

bool CVRQMultiFunctionComboBox::DeselectByData(unsigned dataId, bool updateText, bool silent) {
    const QModelIndex entry = m_model->findByData(dataId);
    if (!entry.isValid()) return false;
    setItemSelected(entry, QItemSelectionModel::Deselect, updateText, silent);
    return true;
}

void CVRQMultiFunctionComboBox::SetSelItemsFromList(const LList& dataIds, bool silent) {
    AddSelItemsFromList(dataIds, true, silent);
}

void CVRQMultiFunctionComboBox::AddSelItemsFromList(const LList& dataIds, bool select, bool silent) {
    const auto flag = select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
    for (uint32_t i = 1; i <= dataIds.GetCount(); ++i) {
        const QModelIndex entry = m_model->findByData(IdAt(dataIds, i));
        if (entry.isValid()) setItemSelected(entry, flag, false, silent);
    }
    updateCtrlText();
}

void CVRQMultiFunctionComboBox::SetNoSelection(bool silent) {
    if (!noSelectionMode()) {
        m_dropdown->selectionModel()->clear();
    } else if (m_controlMode == mode_Grouped) {
        const QModelIndex root = rootRow();
        m_model->setData(root, Qt::Unchecked, Qt::CheckStateRole);
        for (int g = 0; g < m_model->rowCount(root); ++g) {
            const QModelIndex child = m_model->index(g, 0, root);
            m_model->setData(child, Qt::Unchecked, Qt::CheckStateRole);
            for (int e = 0; e < m_model->rowCount(child); ++e) {
                m_model->setData(m_model->index(e, 0, child), Qt::Unchecked, Qt::CheckStateRole);
            }
        }
    } else {
        for (int row = 0; row < m_model->rowCount(); ++row) {
            m_model->setData(m_model->index(row, 0), Qt::Unchecked, Qt::CheckStateRole);
        }
    }
    updateCtrlText();
    if (!silent) emitChanged(0);
}

// ---- queries ----

QModelIndex CVRQMultiFunctionComboBox::selectedIndex() const {
    if (!selectionModelHasSelection()) return {};
    QItemSelectionModel* selection = m_dropdown->selectionModel();
    for (QModelIndex row = m_proxy->index(0, 0); row.isValid(); row = m_dropdown->indexBelow(row)) {
        if (selection->isSelected(row)) return row;
    }
    return {};
}

bool CVRQMultiFunctionComboBox::isItemSelected(const QModelIndex& index) const {
    if (!noSelectionMode()) {
        const QModelIndex proxy = proxyOf(index);
        return proxy.isValid() && m_dropdown->selectionModel()->isSelected(proxy);
    }
    return sourceOf(index).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

bool CVRQMultiFunctionComboBox::AllItemsAreSelected() const {
    if (!m_multiSelect) return false;
    QList<QModelIndex> rows;
    if (m_controlMode == mode_Grouped) {
        const QModelIndex root = rootRow();
        for (int g = 0; g < m_model->rowCount(root); ++g) {
            const QModelIndex child = m_model->index(g, 0, root);
            if (m_model->rowCount(child) > 0) {
                for (int e = 0; e < m_model->rowCount(child); ++e) rows << m_model->index(e, 0, child);
            } else if (child.data(Qt::UserRole).toUInt() != 0) {
                rows << child;
            }
        }
    } else {
        for (int row = 0; row < m_model->rowCount(); ++row) rows << m_model->index(row, 0);
    }
    if (rows.isEmpty()) return false;
    return std::all_of(rows.begin(), rows.end(), [this](const QModelIndex& row) { return isItemSelected(row); });
}

QList<QModelIndex> CVRQMultiFunctionComboBox::selectedRows(bool groupsById) const {
    QList<QModelIndex> rows;
    if (!noSelectionMode() && !selectionModelHasSelection()) return rows;
    const auto take = [&](const QModelIndex& row) {
        rows << row;
        return !m_multiSelect;
    };
    if (m_controlMode == mode_Grouped) {
        const QModelIndex root = rootRow();
        for (int g = 0; g < m_model->rowCount(root); ++g) {
            const QModelIndex child = m_model->index(g, 0, root);
            const uint32_t id = child.data(Qt::UserRole).toUInt();
            const bool group = groupsById ? id == kVRQComboGroupDataId : m_model->rowCount(child) > 0;
            if (group) {
                for (int e = 0; e < m_model->rowCount(child); ++e) {
                    const QModelIndex entry = m_model->index(e, 0, child);
                    if (isItemSelected(entry) && take(entry)) return rows;
                }
            } else if (id != kVRQComboGroupDataId && isItemSelected(child) && take(child)) {
                return rows;
            }
        }
    } else {
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const QModelIndex entry = m_model->index(row, 0);
            if (isItemSelected(entry) && take(entry)) return rows;
        }
    }
    return rows;
}

void CVRQMultiFunctionComboBox::GetArrayOfSelectedItems(CAdvDynamicArray& array, bool includeNotSet) {
    array.Clear();
    const QString kept = m_typeAheadText;
    if (m_filteredTypeAhead) setFilterFromText(QString());
    for (const QModelIndex& row : selectedRows(false)) {
        const uint32_t id = row.data(Qt::UserRole).toUInt();
        if (id != 0 || includeNotSet) array.InsertItemsAt(1, LArray::index_Last, &id);
    }
    if (m_filteredTypeAhead) setFilterFromText(kept);
}

CAdvDynamicArray* CVRQMultiFunctionComboBox::GetArrayOfSelectedItems(bool includeNotSet) {
    auto* array = new CAdvDynamicArray(4);
    GetArrayOfSelectedItems(*array, includeNotSet);
    return array;
}

unsigned CVRQMultiFunctionComboBox::GetSelItemData(unsigned defaultData) const {
    const QModelIndex selected = selectedIndex();
    return selected.isValid() ? sourceOf(selected).data(Qt::UserRole).toUInt() : defaultData;
}

int CVRQMultiFunctionComboBox::GetSelItemIndex() const {
    const QModelIndex selected = selectedIndex();
    return selected.isValid() ? selected.row() + 1 : 0;
}

QString CVRQMultiFunctionComboBox::GetSelItemText() const {
    return sourceOf(selectedIndex()).data(Qt::DisplayRole).toString();
}

QString CVRQMultiFunctionComboBox::text() const { return m_lineEdit ? m_lineEdit->text() : GetSelItemText(); }

unsigned CVRQMultiFunctionComboBox::GetItemData(int position) const {
    const QModelIndex entry = topLevelSource(position);
    return entry.isValid() ? entry.data(Qt::UserRole).toUInt() : 0;
}

QString CVRQMultiFunctionComboBox::GetItemText(int position) const {
    return topLevelSource(position).data(Qt::DisplayRole).toString();
}

int CVRQMultiFunctionComboBox::GetIndexByData(unsigned dataId) const {
    const QModelIndex entry = m_model->findByData(dataId);
    return entry.isValid() ? entry.row() + 1 : -1;
}

// ---- display ----

QString CVRQMultiFunctionComboBox::selectedItemText() const {
    if (!noSelectionMode() && !selectionModelHasSelection()) {
        return m_readOnly || !m_lineEdit ? QString() : m_lineEdit->text();
    }
    QString text;
    for (const QModelIndex& row : selectedRows(true)) text += row.data(Qt::DisplayRole).toString() + QStringLiteral("; ");
    text.chop(2);
    if (!text.contains(QLatin1Char(','))) text.replace(QStringLiteral("; "), QStringLiteral(", "));
    if (noSelectionMode() && text.isEmpty()) text = tr("<not set>");
    return text;
}

void CVRQMultiFunctionComboBox::updateCtrlText() { setDisplayText(selectedItemText()); }

void CVRQMultiFunctionComboBox::setTooltipFor(const QRect& field) {
    if (fontMetrics().horizontalAdvance(m_displayText) > field.width()) {
        setToolTip(EscapeTooltip(m_displayText));
    } else {
        setToolTip(QString());
    }
}

void CVRQMultiFunctionComboBox::setDisplayText(const QString& text) {
    m_displayText = text;
    if (m_lineEdit) m_lineEdit->setText(text);
    QStyleOptionComboBox opt = getStyleOption();
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    updateGeometry();
    update(field);
    setTooltipFor(field);
    updateAccessibleName();
}

QStyleOptionComboBox CVRQMultiFunctionComboBox::getStyleOption() const {
    QStyleOptionComboBox opt;
    opt.initFrom(this);
    opt.editable = !m_readOnly;
    opt.frame = true;
    opt.subControls = QStyle::SC_All;
    opt.currentText = m_displayText;
    if (m_readOnly && hasFocus()) opt.state |= QStyle::State_Selected;
    if (m_dropdown && m_dropdown->isVisible()) opt.state |= QStyle::State_On;
    if (m_arrowPressed) {
        opt.activeSubControls = QStyle::SC_ComboBoxArrow;
        opt.state |= QStyle::State_Sunken;
    }
    if (m_readOnly) {
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        if (fontMetrics().horizontalAdvance(opt.currentText) > field.width()) {
            opt.currentText = fontMetrics().elidedText(opt.currentText, Qt::ElideRight, field.width());
        }
    }
    return opt;
}

QRect CVRQMultiFunctionComboBox::qawEditBoxRect() const {
    QStyleOptionComboBox opt = getStyleOption();
    opt.state &= ~QStyle::State_Selected;
    return style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
}

QRect CVRQMultiFunctionComboBox::qawButtonRect() const {
    QStyleOptionComboBox opt = getStyleOption();
    opt.state &= ~QStyle::State_Selected;
    return style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, this);
}

void CVRQMultiFunctionComboBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    const QStyleOptionComboBox opt = getStyleOption();
    style()->drawComplexControl(QStyle::CC_ComboBox, &opt, &painter, this);
    style()->drawControl(QStyle::CE_ComboBoxLabel, &opt, &painter, this);
}

void CVRQMultiFunctionComboBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    QStyleOptionComboBox opt = getStyleOption();
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    if (m_lineEdit) m_lineEdit->setGeometry(field.adjusted(-1, -3, -1, 0));
    setTooltipFor(field);
}

void CVRQMultiFunctionComboBox::setVisible(bool visible) {
    QWidget::setVisible(visible);
    if (visible && m_lineEdit) {
        m_lineEdit->show();
        update(m_lineEdit->geometry());
    }
}

void CVRQMultiFunctionComboBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && m_lineEdit) m_lineEdit->setReadOnly(!isEnabled());
    QWidget::changeEvent(event);
}

QSize CVRQMultiFunctionComboBox::sizeHint() const {
    if (m_cachedHintWidth < 0 || m_cachedHintHeight < 0) {
        const QFontMetrics fm(font());
        int width = std::max(m_model->determineMaxItemSize(fm).width(), fm.horizontalAdvance(tr("<not set>")));
        if (m_widthForEveryEntrySelected && m_multiSelect)
            width = std::max(width, fm.horizontalAdvance(everyEntrySelectedText()));
        const int height = std::max(fm.lineSpacing(), 14) + 2;
        const QStyleOptionComboBox opt = getStyleOption();
        const QSize size = style()
                               ->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(width, height), this)
                               .expandedTo(QApplication::globalStrut());
        m_cachedHintWidth = size.width();
        m_cachedHintHeight = size.height();
    }
    if (m_maxPreferredWidth >= 0 && m_maxPreferredWidth < m_cachedHintWidth) m_cachedHintWidth = m_maxPreferredWidth;
    return QSize(m_cachedHintWidth, m_cachedHintHeight);
}

void CVRQMultiFunctionComboBox::setWidthForEveryEntrySelected(bool on) {
    m_widthForEveryEntrySelected = on;
    m_cachedHintWidth = m_cachedHintHeight = -1;
    updateGeometry();
}

QString CVRQMultiFunctionComboBox::everyEntrySelectedText() const {
    QStringList texts;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex entry = m_model->index(row, 0);
        if (entry.data(Qt::UserRole).toUInt() != kVRQComboGroupDataId) texts << entry.data(Qt::DisplayRole).toString();
    }
    const bool comma = std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.contains(QLatin1Char(',')); });
    return texts.join(comma ? QStringLiteral("; ") : QStringLiteral(", "));
}

QSize CVRQMultiFunctionComboBox::minimumSizeHint() const {
    // Sized for every entry, it is never squeezed below that.
    if (m_widthForEveryEntrySelected && m_multiSelect)
        return QSize(sizeHint().width(), QWidget::minimumSizeHint().height());
    return QWidget::minimumSizeHint();
}
