// The browser's item actions (view, add and edit in the tracker's own
// windows, go to items by number), the go-to key and the enabling that
// follows the selection of each item list.
#include <algorithm>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QPushButton>
#include <QTabWidget>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/issues/CMOXBrindelBrowser.h"
#include "gui/framework/document/CMOXBrindelIntegrationManager.h"
#include "gui/issues/CMOXBrindelItemDetailsPane.h"
#include "gui/issues/CMOXGoToZQItemDlg.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "protocol/CAttachItemIdentifierList.h"
#include "records/CMOXZQDatabaseConfiguration.h"

namespace {

constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kViewRight = 1;
constexpr int kEditRight = 2;
const char kFailure[] = "Error: Unable to display View %DFUS_L% dialog.";

}  // namespace

void CMOXBrindelBrowser::ShowFailure() { ShowMessage(Replaced(kFailure)); }

// ------------------------------------------------------------ selection

void CMOXBrindelBrowser::ItemSelectionChanged(int index) {
    ItemTypeData& data = m_types[index];
    const int count = data.tree->GetSelectedItemsCount();
    QString title = ToQString(Replaced(data.pluralCode));
    if (count > 0) title += QStringLiteral(" (%1 selected)").arg(count);
    m_tabBrindelItems->setTabText(index, title);
    const bool defects = data.type == kItemTypeDefect;
    const CMOXZQDatabaseConfiguration* connection = GetCurrentConnection();
    const uint32_t connectionID = connection ? connection->GetDBRecordID() : 0;
    if (count == 0) {
        data.view->setEnabled(false);
        if (defects) m_buttonEditDefect->setEnabled(false);
        bool others = false;
        for (int i = 0; i < 3; ++i)
            if (i != index) others |= m_types[i].tree->GetSelectedItemsCount() > 0;
        m_buttonOK->setEnabled(others);
    } else if (count == 1) {
        const bool viewable = connection && m_securityCache.IsActionAllowed(connectionID, data.type, kViewRight);
        data.view->setEnabled(viewable && (defects || IsLibraryLoaded()));
        if (defects)
            m_buttonEditDefect->setEnabled(IsLibraryLoaded() && connection &&
                                           m_securityCache.IsActionAllowed(connectionID, data.type, kEditRight));
        m_buttonOK->setEnabled(true);
    } else {
        data.view->setEnabled(false);
        if (defects) m_buttonEditDefect->setEnabled(false);
        m_buttonOK->setEnabled(m_mode != eModeSelect);
    }
    if (index == CurrentTab()) {
        const QList<QTreeWidgetItem*> selected = data.tree->selectedItems();
        m_groupItemDetailsPane->DisplayFieldsForRecord(count == 1 && !selected.isEmpty() ? RecordOf(selected.first())
                                                                                        : nullptr);
    }
}

// ------------------------------------------------------------ view, add, edit

void CMOXBrindelBrowser::ViewBrindelItem(const uint32_t& itemType) {
    ItemTypeData* data = DataOf(itemType);
    if (!GetClientDoc() || !data) return ShowFailure();
    if (!IsPageEnabled(*data) || !data->view->isEnabled()) return;
    const QTreeWidgetItem* item = data->tree->GetFirstSelectedItem();
    const CMOXExpandedZQCoreItemRecord* record = item ? RecordOf(item) : nullptr;
    CMOXZQDatabaseConfiguration* connection = GetCurrentConnection();
    if (!record || !connection || record->m_itemType != itemType || record->m_recordId == kNoRecordID)
        return ShowFailure();
    GetClientDoc()->GetBrindelIntegrationManager().ViewBrindelItem(this, itemType, record->m_recordId, *connection);
}

void CMOXBrindelBrowser::AddBrindelItem(const uint32_t& itemType) {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms || itemType != kItemTypeDefect) return ShowFailure();
    ItemTypeData& data = m_types[0];
    if (!IsPageEnabled(data) || !m_buttonAddDefect->isEnabled()) return;
    CMOXZQDatabaseConfiguration* connection = GetCurrentConnection();
    if (!connection) return ShowFailure();
    CAdvDynamicArray created;
    doc->GetBrindelIntegrationManager().AddBrindelItem(this, itemType, *connection, &created);
    if (created.GetCount() == 0) return;
    CAttachItemIdentifierList items;
    for (uint32_t i = 1; i <= created.GetCount(); ++i) {
        const uint32_t id = created.GetUInt32At(i);
        if (id != kNoRecordID && !items.IsIdentifierInList(itemType, id)) items.AppendIdentifier(itemType, id);
    }
    CZQString user, password;
    TrackerCredentials(user, password);
    comms->ConvertItemIDListToExpandedZQCoreItemRecordList(user, password, items, *connection, m_addedItems);
    if (m_addedItems.GetCount() == 0) return;
    int added = -1, after = -1;
    for (int i = 0; i < data.filter->count(); ++i) {
        const int kind = data.filter->itemData(i, kKindRole).toInt();
        if (kind == kFilterAdded) added = i;
        if (kind == kFilterSelectMode || (kind == kFilterNotFiltered && after < 0)) after = i;
    }
    if (added < 0) {
        ++m_filterChangeMuted;
        added = after + 1;
        data.filter->insertItem(added, ToQString(Replaced("<Added %DFUP_L%>")));
        data.filter->setItemData(added, static_cast<int>(kFilterAdded), kKindRole);
        data.filter->setCurrentIndex(added);
        --m_filterChangeMuted;
    }
    RefreshBrindelItemList(itemType);
    std::vector<uint32_t> ids;
    for (uint32_t i = 1; i <= items.GetCount(); ++i) ids.push_back(items.GetIdentifierAt(i)->m_recordId);
    RestoreSelectedItems(ids);
    activateWindow();
}

void CMOXBrindelBrowser::EditBrindelItem(const uint32_t& itemType) {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || itemType != kItemTypeDefect) return ShowFailure();
    ItemTypeData& data = m_types[0];
    if (!IsPageEnabled(data) || !m_buttonEditDefect->isEnabled()) return;
    QTreeWidgetItem* item = data.tree->GetFirstSelectedItem();
    CMOXExpandedZQCoreItemRecord* record = item ? RecordOf(item) : nullptr;
    CMOXZQDatabaseConfiguration* connection = GetCurrentConnection();
    if (!record || !connection || record->m_itemType != itemType || record->m_recordId == kNoRecordID)
        return ShowFailure();
    if (!doc->GetBrindelIntegrationManager().EditBrindelItem(this, itemType, record->m_recordId, *connection)) return;
    CMOXComms* comms = doc->Comms();
    if (!comms) return;
    CAttachItemIdentifierList items;
    items.AppendIdentifier(itemType, record->m_recordId);
    CMOXExpandedZQCoreItemRecordList fresh;
    CZQString user, password;
    TrackerCredentials(user, password);
    comms->ConvertItemIDListToExpandedZQCoreItemRecordList(user, password, items, *connection, fresh);
    const CMOXExpandedZQCoreItemRecord* edited = fresh.GetZQItemRecordByRecordID(itemType, record->m_recordId);
    if (!edited) return;
    *record = *edited;
    m_groupItemDetailsPane->DisplayFieldsForRecord(record);
    const uint32_t named = data.serverColumns ? data.serverColumns->GetIndexOfDefectNumberColumn() : 0;
    const int numberColumn = named != 0 ? static_cast<int>(named) - 1 : -1;
    auto* row = static_cast<CMOXTreeWidgetItem*>(item);
    for (uint32_t f = 1; f <= record->m_fields.GetCount(); ++f) {
        const int column = static_cast<int>(f) - 1;
        if (column == numberColumn) continue;
        const QString text = ToShownQText(record->GetFieldValueAtIndex(f), false);
        const QVariant old = row->data(column, kVRQSortValueRole);
        row->setText(column, text);
        if (old.isValid()) SetSortValue(row, column, old, record->GetFieldValueAtIndex(f));
    }
    if (record->m_grey) row->SetGray(true);
    data.tree->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

// ------------------------------------------------------------ go to

void CMOXBrindelBrowser::GetGoToFilterIDsForItemType(uint32_t itemType, CAdvDynamicArray& numbers) const {
    numbers.Clear();
    const int index = IndexOfType(itemType);
    if (index < 0) return;
    std::vector<uint32_t> sorted = m_types[index].goToNumbers;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (uint32_t number : sorted) numbers.AddUInt32(number);
}

void CMOXBrindelBrowser::SetGoToFilterList(uint32_t itemType, const CAdvDynamicArray* numbers) {
    ItemTypeData* data = DataOf(itemType);
    if (!data) return;
    m_goToType = itemType;
    data->goToNumbers.clear();
    for (uint32_t i = 1; numbers && i <= numbers->GetCount(); ++i) data->goToNumbers.push_back(numbers->GetUInt32At(i));
}

void CMOXBrindelBrowser::EnableGoToFilterControls(bool enable) {
    for (ItemTypeData& data : m_types) {
        data.goToNumbers.clear();
        data.goTo->setEnabled(enable);
    }
}

void CMOXBrindelBrowser::HideGoToFilterControls(bool hide) {
    for (ItemTypeData& data : m_types) data.goTo->setVisible(!hide);
}

void CMOXBrindelBrowser::GotoBrindelItem(uint32_t itemType) {
    ItemTypeData* data = DataOf(itemType);
    if (!GetClientDoc() || !data) return ShowFailure();
    CMOXGoToZQItemDlg dialog(this, GetClientDoc(), itemType);
    if (!data->goToNumbers.empty()) {
        CAdvDynamicArray numbers;
        for (uint32_t number : data->goToNumbers) numbers.AddUInt32(number);
        dialog.SetInitialItemNumberList(numbers);
    }
    if (dialog.exec() != QDialog::Accepted) return;
    CAdvDynamicArray numbers;
    dialog.GetItemNumberList(numbers);
    if (numbers.GetCount() == 0) return;
    SetGoToFilterList(itemType, &numbers);
    PopulateControlsForItemType(itemType);
}

bool CMOXBrindelBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        ItemTypeData& data = m_types[CurrentTab()];
        if (key->key() == Qt::Key_Comma && (key->modifiers() & Qt::ControlModifier) &&
            m_stackAttachProviders->currentWidget() == m_pageBrindel && IsPageEnabled(data)) {
            if (data.goTo->isEnabled()) GotoBrindelItem(data.type);
            return true;
        }
    }
    return CMOXDialog::eventFilter(watched, event);
}
