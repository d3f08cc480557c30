/*
 * Fills one flat list of rows for a mainline and shows it through filtering proxies, so several
 * views and combo boxes share the same rows. When a view asks for data, the controller reads the
 * accepted kind from that view's proxy, fetches that kind from the server and hands copies of the
 * records to the model, which wraps them in row items. Searching, clearing and the attachment
 * lookup read the rows through their data roles, so a row class has to answer the kind and record
 * ID roles to take part. The mainline name has to be set before the first fetch, because a kind
 * already fetched is not asked for again.
 */
#include "gui/review/CMOXContainerList.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListView>
#include <algorithm>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/MOXCmdStatus.h"

namespace {

// Record ID reported by text rows, which have no record behind them. A tracker row holds the same
// value until SetItemData fills it.
constexpr uint32_t kNone = 0xFFFFFFFFu;

// QVariant carries a plain void*, hence the const_cast. The pointer is converted from
// CVRQAbstractModelItem*, so a reader has to cast it back to that type first and only then down to
// a row class.
QVariant Pointer(const CVRQAbstractModelItem* item) { return QVariant::fromValue<void*>(const_cast<CVRQAbstractModelItem*>(item)); }

}  // namespace

// ---------------------------------------------------------------- items

bool CMOXContainerListModelItem::NeedToShowItem(const CVRQAbstractSortFilterProxyModel* proxy) {
    // The row leaves the decision to the proxy, passing only its kind. Under a proxy of another
    // class the cast gives null and the row stays hidden.
    auto* own = dynamic_cast<const CMOXContainerListSortFilterProxyModel*>(proxy);
    return own && own->AcceptsItemType(m_kind);
}

// Orders by kind first, so rows of different kinds stay in separate blocks whatever their text.
// Within a kind, tracker rows compare by connection and then number, the others by shown text
// without regard to case.
int CMOXContainerListModelItem::LessThanByColumn(int column, const CVRQAbstractModelItem* other) const {
    auto* that = dynamic_cast<const CMOXContainerListModelItem*>(other);
    // A row that is not a container row cannot be compared by kind; the fixed result 1 is given
    // instead.
    if (!that) return 1;
    const int byKind = CompareByInteger(m_kind, that->m_kind);
    if (byKind != 0) return byKind;
    if (IsBrindelType() && that->IsBrindelType()) {
        const int byConnection = CompareByQString(Data(0, kContainerRoleConnection).toString(),
                                                  that->Data(0, kContainerRoleConnection).toString(),
                                                  Qt::CaseInsensitive);
        if (byConnection != 0) return byConnection;
        // The number is compared as a number, not as text: within one connection 9 comes before
        // 10, where a text comparison would put "10" first.
        return CompareByUnsignedInteger(Data(0, kContainerRoleNumber).toUInt(),
                                        that->Data(0, kContainerRoleNumber).toUInt());
    }
    return CompareByQString(Data(column, Qt::DisplayRole).toString(), that->Data(column, Qt::DisplayRole).toString(),
                            Qt::CaseInsensitive);
}

QVariant CMOXContainerListModelItem_Text::Data(int column, int role) const {
    switch (role) {
    case Qt::DisplayRole: return column == 0 ? QVariant(m_text) : QVariant();
    case kContainerRoleItem: return Pointer(this);
    case kContainerRoleKind: return m_kind;
    // A valid value rather than an empty one, so FindModelItem can match a text row, though only
    // when asked for this ID.
    case kContainerRoleRecordID: return kNone;
    default: return QVariant();
    }
}

CMOXContainerListModelItem_Changelist::CMOXContainerListModelItem_Changelist()
    : CMOXContainerListModelItem(CMOXContainerListModel::kChangelist) {}
CMOXContainerListModelItem_Changelist::~CMOXContainerListModelItem_Changelist() = default;

// The row owns the record from here on, so callers pass a heap object that they neither keep nor
// delete. Replacing the record in place keeps the row object and its position, which the
// single-item updates rely on.
void CMOXContainerListModelItem_Changelist::SetItemData(CMOXChangelist* changelist) { m_changelist.reset(changelist); }

QVariant CMOXContainerListModelItem_Changelist::Data(int column, int role) const {
    switch (role) {
    case Qt::DisplayRole:
        return column == 0 && m_changelist ? QVariant(ToShownQString(m_changelist->m_name)) : QVariant();
    case kContainerRoleItem: return Pointer(this);
    case kContainerRoleKind: return m_kind;
    // Without a record the value is invalid, not 0, so FindModelItem passes over the row instead
    // of matching it to record 0.
    case kContainerRoleRecordID: return m_changelist ? QVariant(m_changelist->GetDBRecordID()) : QVariant();
    default: return QVariant();
    }
}

CMOXContainerListModelItem_Label::CMOXContainerListModelItem_Label()
    : CMOXContainerListModelItem(CMOXContainerListModel::kLabel) {}
CMOXContainerListModelItem_Label::~CMOXContainerListModelItem_Label() = default;

// Takes ownership of the label and deletes the one held before, as the changelist row does.
void CMOXContainerListModelItem_Label::SetItemData(CMOXEnhancedLabel* label) { m_label.reset(label); }

QVariant CMOXContainerListModelItem_Label::Data(int column, int role) const {
    switch (role) {
    case Qt::DisplayRole: return column == 0 && m_label ? QVariant(ToShownQString(m_label->m_name)) : QVariant();
    case kContainerRoleItem: return Pointer(this);
    case kContainerRoleKind: return m_kind;
    case kContainerRoleRecordID: return m_label ? QVariant(m_label->GetDBRecordID()) : QVariant();
    default: return QVariant();
    }
}

// Derives connection, number and kind from the arguments, so the fields that sorting and searching
// use follow the text. Used both for a new row and to refresh an existing one.
void CMOXContainerListModelItem_Brindel::SetItemData(uint32_t itemType, const CZQString& text, uint32_t recordID,
                                                     bool attached) {
    m_itemType = itemType;
    m_text = ToQString(text);
    m_recordID = recordID;
    m_attached = attached;
    // The last colon is the separator, so a connection name may hold colons itself: "a:b:42" gives
    // connection "a:b" and number 42. Spaces around the number are trimmed, and toUInt yields 0
    // for a part that is not a number.
    const int colon = m_text.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        m_connection = m_text.left(colon);
        m_number = m_text.mid(colon + 1).trimmed().toUInt();
    }
    // The constructor leaves the kind at -1; the row gets its real kind only here, so SetItemData
    // has to run before the row is appended and filtered.
    m_kind = CMOXContainerListModel::KindOfItemType(itemType);
}

QVariant CMOXContainerListModelItem_Brindel::Data(int column, int role) const {
    switch (role) {
    case Qt::DisplayRole: {
        if (column != 0) return QVariant();
        // The tracker's text as a row of one line shows it.
        const QByteArray bytes = m_text.toUtf8();
        return ToShownQText(bytes.constData(), static_cast<size_t>(bytes.size()), false);
    }
    case kContainerRoleItem: return Pointer(this);
    case kContainerRoleKind: return m_kind;
    case kContainerRoleRecordID: return m_recordID;
    case kContainerRoleItemType: return m_itemType;
    case kContainerRoleConnection: return m_connection;
    case kContainerRoleNumber: return m_number;
    case kContainerRoleAttached: return m_attached;
    default: return QVariant();
    }
}

// ---------------------------------------------------------------- model

int CMOXContainerListModel::KindOfItemType(uint32_t itemType) {
    switch (itemType) {
    case kDefectCode: return kDefect;
    case kRequirementCode: return kRequirement;
    case kTestCaseCode: return kTestCase;
    default: return -1;
    }
}

uint32_t CMOXContainerListModel::ItemTypeOfKind(int kind) {
    switch (kind) {
    case kDefect: return kDefectCode;
    case kRequirement: return kRequirementCode;
    case kTestCase: return kTestCaseCode;
    default: return 0;
    }
}

CMOXContainerListModel::CMOXContainerListModel(QObject* parent) : CVRQAbstractModel(parent) {}

int CMOXContainerListModel::columnCount(const QModelIndex&) const { return 1; }

QVariant CMOXContainerListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QCoreApplication::translate("ContainerList", "Name");
    return QVariant();
}

// Every row enters the model here. The row number is taken before the insert and announced to the
// views first, as Qt requires beginInsertRows to precede the change and endInsertRows to follow
// it.
void CMOXContainerListModel::Append(CMOXContainerListModelItem* item) {
    const int row = GetRootItem()->ChildCount();
    beginInsertRows(QModelIndex(), row, row);
    GetRootItem()->AppendChild(item);
    endInsertRows();
}

void CMOXContainerListModel::AddTextItemToModel(const QString& text) { Append(new CMOXContainerListModelItem_Text(text)); }

void CMOXContainerListModel::AddChangelistToModel(CMOXChangelist* changelist) {
    if (!changelist) return;
    auto* item = new CMOXContainerListModelItem_Changelist();
    item->SetItemData(changelist);
    Append(item);
}

void CMOXContainerListModel::AddLabelToModel(CMOXEnhancedLabel* label) {
    if (!label) return;
    auto* item = new CMOXContainerListModelItem_Label();
    item->SetItemData(label);
    Append(item);
}

void CMOXContainerListModel::AddBrindelItemToModel(uint32_t itemType, const CZQString& text, uint32_t recordID,
                                                   bool attached) {
    auto* item = new CMOXContainerListModelItem_Brindel();
    // The item is filled before Append, so views and proxies told of the new row already read its
    // final kind and text.
    item->SetItemData(itemType, text, recordID, attached);
    Append(item);
}

// Scans the rows in order and returns the first match, or null. The text is the connection name
// and counts only for tracker kinds, because two connections can use the same record ID; for other
// kinds callers pass an empty string.
CMOXContainerListModelItem* CMOXContainerListModel::FindModelItem(int kind, uint32_t recordID,
                                                                  const QString& text) const {
    // Relies on defect, requirement and test case being the consecutive values 3 to 5.
    const bool tracker = kind >= kDefect && kind <= kTestCase;
    for (int row = 0; row < GetRootItem()->ChildCount(); ++row) {
        auto* item = static_cast<CMOXContainerListModelItem*>(GetRootItem()->ChildItem(row));
        if (item->Data(0, kContainerRoleKind).toInt() != kind) continue;
        const QVariant id = item->Data(0, kContainerRoleRecordID);
        if (!id.isValid() || id.toUInt() != recordID) continue;
        if (tracker && item->Data(0, kContainerRoleConnection).toString() != text) continue;
        return item;
    }
    return nullptr;
}

// Adds connection and record ID pairs to the caller's map without clearing it, so results of
// several calls can be gathered. As a multimap it keeps several records under one connection.
void CMOXContainerListModel::FindZQRecordIDsFromAttachments(int kind, std::multimap<QString, unsigned>& found) const {
    for (int row = 0; row < GetRootItem()->ChildCount(); ++row) {
        const CVRQAbstractModelItem* item = GetRootItem()->ChildItem(row);
        if (item->Data(0, kContainerRoleKind).toInt() != kind || !item->Data(0, kContainerRoleAttached).toBool())
            continue;
        found.emplace(item->Data(0, kContainerRoleConnection).toString(), item->Data(0, kContainerRoleRecordID).toUInt());
    }
}

void CMOXContainerListModel::ClearType(int kind) {
    // Every row goes at once as a single removal, instead of one notice per row.
    if (kind == -1) return EmptyModel();
    // Goes from the last row to the first, so a removal does not shift rows still to be visited.
    // With kinds 1, 2, 2 and kind 2 to clear, rows 2 and 1 go and row 0 is then tested at its own
    // index.
    for (int row = GetRootItem()->ChildCount() - 1; row >= 0; --row) {
        if (GetRootItem()->ChildItem(row)->Data(0, kContainerRoleKind).toInt() != kind) continue;
        beginRemoveRows(QModelIndex(), row, row);
        // TakeChild detaches the row and hands it over, so it has to be deleted here, between the
        // begin and end notices.
        delete GetRootItem()->TakeChild(row);
        endRemoveRows();
    }
}

void CMOXContainerListModel::EmptyModel() {
    const int rows = GetRootItem()->ChildCount();
    // An empty model has no valid range to announce: the last row would be -1.
    if (rows == 0) return;
    beginRemoveRows(QModelIndex(), 0, rows - 1);
    GetRootItem()->ClearChildList();
    endRemoveRows();
}

// ---------------------------------------------------------------- proxy

CMOXContainerListSortFilterProxyModel::CMOXContainerListSortFilterProxyModel(QObject* parent,
                                                                             QAbstractItemModel* source)
    : CVRQAbstractSortFilterProxyModel(parent, source) {}

bool CMOXContainerListSortFilterProxyModel::AcceptsItemType(int kind) const {
    // An accepted type of -1 shows every kind. Otherwise one kind passes, with text rows beside it
    // if they are switched on: accepting 2 with text rows shown lets kinds 2 and 0 through.
    return kind == m_acceptedType || m_acceptedType == -1 || (m_showTextItems && kind == CMOXContainerListModel::kText);
}

void CMOXContainerListSortFilterProxyModel::SetAcceptedType(int kind) {
    m_acceptedType = kind;
    // The filter result depends on the member just set, so rows already filtered have to be tested
    // again.
    InvalidateFilter();
}

void CMOXContainerListSortFilterProxyModel::SetShowTextItems(bool show) {
    m_showTextItems = show;
    InvalidateFilter();
}

// ---------------------------------------------------------------- controller

CMOXContainerListController::CMOXContainerListController(CMOXClientDoc* doc) : m_doc(doc) {}

CMOXContainerListController::~CMOXContainerListController() = default;

// Gives the view its own proxy over the shared model, so each view can accept a different kind
// while the rows are held once. UpdateDataForView later finds the kind through this proxy.
void CMOXContainerListController::RegisterView(QAbstractItemView* view) {
    if (!view) return;
    view->setModel(new CMOXContainerListSortFilterProxyModel(view, &m_model));
    CVRQAbstractController::RegisterView(view);
}

void CMOXContainerListController::RegisterComboBox(QComboBox* combo) {
    if (!combo) return;
    // The popup list is made here so that it can be registered as a view. It is set before the
    // model, and setModel then gives the combo and its list the same proxy, which is where
    // UpdateDataForView looks for the accepted kind.
    auto* list = new QListView(combo);
    combo->setView(list);
    combo->setModel(new CMOXContainerListSortFilterProxyModel(list, &m_model));
    combo->setModelColumn(0);
    CVRQAbstractController::RegisterView(list);
}

// Fetches the kind that the view's proxy accepts. A null view, or one whose model is not a
// container proxy, fetches nothing. The returned index is invalid in every case.
QModelIndex CMOXContainerListController::UpdateDataForView(QAbstractItemView* view) {
    if (auto* proxy = view ? qobject_cast<CMOXContainerListSortFilterProxyModel*>(view->model()) : nullptr)
        UpdateDataForType(proxy->GetAcceptedType());
    return QModelIndex();
}

bool CMOXContainerListController::WasFetched(int kind) const {
    return std::find(m_fetched.begin(), m_fetched.end(), kind) != m_fetched.end();
}

void CMOXContainerListController::UpdateDataForType(int kind) {
    // Text rows (0) and the show-everything value (-1) lie outside the range and lead to no fetch,
    // so a view that accepts every kind shows only what has been added so far.
    if (WasFetched(kind) || kind < CMOXContainerListModel::kChangelist || kind > CMOXContainerListModel::kTestCase)
        return;
    if (m_doc && m_doc->Comms()) {
        if (kind == CMOXContainerListModel::kChangelist)
            FetchChangelists();
        else if (kind == CMOXContainerListModel::kLabel)
            FetchLabels();
        else
            FetchBrindelItems(kind);
    }
    // Asked once per list, whatever came of it: a failed fetch shows
    // nothing and is not asked again by the next refresh.
    m_fetched.push_back(kind);
}

bool CMOXContainerListController::FetchChangelists() {
    CMOXChangelistList* raw = nullptr;
    const uint8_t status = m_doc->Comms()->GetChangelists(raw, m_mainlineName, false, CZQString(), 0, nullptr,
                                                          CZQString(), -1, false, -1, false);
    // Takes ownership before the status is tested, so a list that came with a failed status is
    // freed too.
    std::unique_ptr<CMOXChangelistList> list(raw);
    if (status != kCmdStatusOK || !list) return false;
    // The list counts from 1 and is walked backwards, so its last changelist becomes the first
    // row. The unsigned counter stops at 0, and an empty list gives no pass.
    for (uint32_t i = list->GetCount(); i >= 1; --i) {
        const CMOXChangelist* changelist = list->FetchChangelistAtNonConst(i);
        if (!changelist || changelist->m_pending) continue;
        // The list and its records are destroyed on return, while the model keeps what it is
        // given; each row therefore needs a copy of its own.
        auto* copy = new CMOXChangelist();
        copy->CopyFrom(*changelist);
        m_model.AddChangelistToModel(copy);
    }
    return true;
}

bool CMOXContainerListController::FetchLabels() {
    CMOXEnhancedLabelList* raw = nullptr;
    bool pending = false;
    const uint8_t status = m_doc->Comms()->GetEnhancedLabelList(raw, pending, m_mainlineName, CZQString(), CZQString());
    std::unique_ptr<CMOXEnhancedLabelList> list(raw);
    if (status != kCmdStatusOK || !list) return false;
    // Walked from last to first like the changelists, with hidden labels left out.
    for (uint32_t i = list->GetCount(); i >= 1; --i) {
        const CMOXEnhancedLabel* label = list->FetchMOXLabelAt(i);
        if (!label || label->m_hidden) continue;
        auto* copy = new CMOXEnhancedLabel();
        copy->CopyFrom(*label);
        m_model.AddLabelToModel(copy);
    }
    return true;
}

// Receives two parallel lists, texts and record IDs, in which the same position describes one
// item.
bool CMOXContainerListController::FetchBrindelItems(int kind) {
    const uint32_t code = CMOXContainerListModel::ItemTypeOfKind(kind);
    CZQStringList* texts = nullptr;
    CAdvDynamicArray* ids = nullptr;
    const uint8_t status = m_doc->Comms()->GetZQCoreItemListForBranch(m_mainlineName, CZQString(), code, texts, ids, 1);
    // Both lists are owned from here, so every return below frees them, also when only one was
    // filled.
    std::unique_ptr<CZQStringList> ownedTexts(texts);
    std::unique_ptr<CAdvDynamicArray> ownedIDs(ids);
    if (status != kCmdStatusOK || !texts || !ids) return false;
    // Lists of different lengths cannot be paired: nothing is listed.
    if (texts->GetCount() != ids->GetCount()) return true;
    for (uint32_t i = 1; i <= texts->GetCount(); ++i) {
        const CZQString* text = texts->GetStringAt(i);
        if (!text) continue;
        // The rows are marked as attached, which is what lets FindZQRecordIDsFromAttachments
        // report them.
        m_model.AddBrindelItemToModel(code, *text, ids->GetUInt32At(i), true);
    }
    return true;
}

// Looks the changelist up by record ID and replaces the record in its row, or appends a new row if
// none is found. The copy ends up owned by the row in both cases.
void CMOXContainerListController::UpdateForSingleChangelist(const CMOXChangelist* changelist) {
    if (!changelist) return;
    auto* copy = new CMOXChangelist();
    copy->CopyFrom(*changelist);
    if (auto* row = dynamic_cast<CMOXContainerListModelItem_Changelist*>(
            m_model.FindModelItem(CMOXContainerListModel::kChangelist, copy->GetDBRecordID(), QString()))) {
        row->SetItemData(copy);
        const QModelIndex index = m_model.GetIndexForModelItem(row);
        // Replacing the record does not tell the views by itself; the signal makes them read the
        // row again.
        emit m_model.dataChanged(index, index);
        return;
    }
    m_model.AddChangelistToModel(copy);
}

void CMOXContainerListController::UpdateForSingleLabel(const CMOXEnhancedLabel* label) {
    if (!label) return;
    auto* copy = new CMOXEnhancedLabel();
    copy->CopyFrom(*label);
    if (auto* row = dynamic_cast<CMOXContainerListModelItem_Label*>(
            m_model.FindModelItem(CMOXContainerListModel::kLabel, copy->GetDBRecordID(), QString()))) {
        row->SetItemData(copy);
        const QModelIndex index = m_model.GetIndexForModelItem(row);
        emit m_model.dataChanged(index, index);
        return;
    }
    m_model.AddLabelToModel(copy);
}

// Finds the row by kind, record ID and connection, and refreshes it or appends a new one. Rows
// written here have the attached mark off, so the attachment lookup does not report them.
void CMOXContainerListController::UpdateForSingleBrindelItem(uint32_t itemType, const CZQString& text,
                                                             uint32_t recordID) {
    const QString shown = ToQString(text);
    const int colon = shown.lastIndexOf(QLatin1Char(':'));
    // Text without a colon, or with nothing before it, names no connection and is ignored: ":42"
    // has its colon at 0 and adds no row.
    if (colon <= 0) return;
    const int kind = CMOXContainerListModel::KindOfItemType(itemType);
    if (kind != -1) {
        if (auto* row = dynamic_cast<CMOXContainerListModelItem_Brindel*>(
                m_model.FindModelItem(kind, recordID, shown.left(colon)))) {
            row->SetItemData(itemType, text, recordID, false);
            const QModelIndex index = m_model.GetIndexForModelItem(row);
            emit m_model.dataChanged(index, index);
            return;
        }
    }
    m_model.AddBrindelItemToModel(itemType, text, recordID, false);
}

void CMOXContainerListController::FindZQRecordIDsFromAttachments(uint32_t itemType,
                                                                 std::multimap<QString, unsigned>& found) const {
    const int kind = CMOXContainerListModel::KindOfItemType(itemType);
    // Translates the server's code into a row kind; for an unknown code the caller's map stays as
    // it was.
    if (kind != -1) m_model.FindZQRecordIDsFromAttachments(kind, found);
}
