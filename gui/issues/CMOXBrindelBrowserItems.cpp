// The browser's item lists: loading a tab's data, its filter entries, its
// columns with their typed sort values, reloading per filter, the
// remembered filters and columns, and F5.
#include <algorithm>
#include <set>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

#include "comms/CMOXComms.h"
#include "gui/framework/document/MOXTellFailure.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/issues/CMOXBrindelBrowser.h"
#include "gui/issues/CMOXBrindelItemDetailsPane.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "protocol/CAttachItemIdentifierList.h"
#include "records/CMOXExternalIssueItem.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/MOXCmdStatus.h"
#include "records/MOXRecordCopy.h"

namespace {

// A null pixmap gives an empty icon, so callers may pass the pointer unchecked.
QIcon IconOf(const QPixmap* pixmap) { return pixmap ? QIcon(*pixmap) : QIcon(); }

QString Tr(const char* text) { return QCoreApplication::translate("BrindelBrowser", text); }

// Each filter entry carries two values: its kind under this role and its record pointer under the
// next one. The record role equals Qt::UserRole because that is where QComboBox::addItem stores
// its user data.
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kRecordRole = Qt::UserRole;
// Sent as the filter ID when neither the user's own items (0) nor a tracker filter is asked for.
constexpr uint32_t kAnyFilter = 0xFFFFFFFFu;
constexpr int kAddRight = 0;

// Replaces the target's columns entirely: the old column objects are deleted before the copy, so
// pointers taken from the target's list earlier are dead afterwards. The self check matters
// because emptying the target would otherwise empty the source as well.
void CopyColumns(const CMOXZQDefectColumnUserSettings& from, CMOXZQDefectColumnUserSettings& to) {
    if (&from == &to) return;
    to.m_columns.EmptyListAndDeleteContents();
    MOXRecordCopy::CopyMembers(from, to);
}

// Whether the columns have the same names in the same order.
bool SameColumns(const CMOXZQDefectColumnUserSettings& a, const CMOXZQDefectColumnUserSettings& b) {
    // Equal counts make every index of the loop valid in both lists, which count from 1.
    if (a.m_columns.GetCount() != b.m_columns.GetCount()) return false;
    for (uint32_t i = 1; i <= a.m_columns.GetCount(); ++i)
        if (!(a.m_columns.GetZQDefectColumn(i)->m_name == b.m_columns.GetZQDefectColumn(i)->m_name)) return false;
    return true;
}

// What a column's values can be read as.
struct ColumnKinds {
    // Both number flags start true and are only ever cleared, one value at a time, so a column
    // without any values stays whole. The date flag comes from the column's name instead.
    bool whole = true;
    bool real = true;
    bool date = false;
};

// Narrows the flags by one value. "12" changes nothing, while "1.5" and "-3" rule out whole but
// leave real. "1e-5" rules out both because a sign counts only at the start, and so does
// "05.01.2024" because of its second point.
void ExamineValue(const QString& value, ColumnKinds& kinds) {
    bool point = false, exponent = false;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c.isDigit()) continue;
        if (c == '.' && !point) {
            point = true;
            kinds.whole = false;
        } else if ((c == 'e' || c == 'E') && !exponent) {
            exponent = true;
            kinds.whole = false;
        } else if ((c == '+' || c == '-') && i == 0) {
            kinds.whole = false;
        } else {
            // No later value can set the flags again, so one unreadable value settles the column
            // as not numeric and the rest of the text needs no look.
            kinds.whole = kinds.real = false;
            return;
        }
    }
}

// Reading dates and building the date and time format both go through here, so they agree on the
// date part. It follows the default locale at the time of the call.
QString DateFormat() {
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    EnsureFullYearForQtDateFormat(format);
    return format;
}

// The single blank between the parts is what DateValue looks for before it tries this format.
QString DateTimeFormat() {
    QString time = QLocale().timeFormat(QLocale::ShortFormat);
    RemoveSecondsFromQtTimeFormat(time);
    return DateFormat() + QStringLiteral(" ") + time;
}

// An invalid variant means the text did not match the format; callers test isValid() instead of
// getting an error.
QVariant DateOf(const QString& text) {
    const QDate date = QDate::fromString(text, DateFormat());
    return date.isValid() ? QVariant(date) : QVariant();
}

QVariant DateTimeOf(const QString& text) {
    const QDateTime value = QDateTime::fromString(text, DateTimeFormat());
    return value.isValid() ? QVariant(value) : QVariant();
}

// The typed sort value of a date column's text: a date, else (a text with
// a blank) a date and time; invalid when neither reads. The date comes
// first because some locales' short dates hold blanks themselves.
QVariant DateValue(const QString& text) {
    const QVariant date = DateOf(text);
    if (date.isValid() || !text.contains(' ')) return date;
    return DateTimeOf(text);
}

// ShowFetchError puts a field code in the middle part and has it replaced by the shown name once
// the message is complete.
CZQString Joined(const char* a, const char* b, const char* c) {
    CZQString text(a);
    text += b;
    text += c;
    return text;
}

}  // namespace

// The result serves both as the slot in m_types and as the tab index, so the two orders must stay
// the same. An unknown type gives -1, which must not be used as an index.
int CMOXBrindelBrowser::IndexOfType(uint32_t itemType) {
    switch (itemType) {
        case kItemTypeDefect: return 0;
        case kItemTypeTestCase: return 1;
        case kItemTypeRequirement: return 2;
        default: return -1;
    }
}

// Null for an unknown type. The pointer leads into m_types itself, so changes made through it are
// changes to the browser's state.
CMOXBrindelBrowser::ItemTypeData* CMOXBrindelBrowser::DataOf(uint32_t itemType) {
    const int index = IndexOfType(itemType);
    return index < 0 ? nullptr : &m_types[index];
}

// The tab widget reports -1 when it has no current tab; clamping to 0 to 2 keeps the result a
// valid index into m_types.
int CMOXBrindelBrowser::CurrentTab() const { return std::max(0, std::min(2, m_tabBrindelItems->currentIndex())); }

bool CMOXBrindelBrowser::IsPageEnabled(const ItemTypeData& data) const {
    // Up to the dialog only: the tracker's library disables the window chain
    // while its windows are open.
    return data.page->isEnabledTo(this) && m_tabBrindelItems->isTabEnabled(IndexOfType(data.type));
}

// The item holds only a bare pointer to a record owned by the type's record list. It is valid just
// as long as that list keeps the record.
CMOXExpandedZQCoreItemRecord* CMOXBrindelBrowser::RecordOf(const QTreeWidgetItem* item) {
    return static_cast<CMOXExpandedZQCoreItemRecord*>(ZQQt_GetTreeItemDataVoidPtr(item));
}

// ------------------------------------------------------------ remembered state

void CMOXBrindelBrowser::SetDefaultFilters(const CZQString& defect, const CZQString& testCase,
                                           const CZQString& requirement) {
    // These names wait until PopulateControlsForItemType next fills the tab's filter box. It looks
    // the name up once and then empties it, so a name set after the tab was loaded has no effect
    // until the next full load.
    m_types[0].rememberedFilter = defect;
    m_types[1].rememberedFilter = testCase;
    m_types[2].rememberedFilter = requirement;
}

void CMOXBrindelBrowser::GetCurrentFilters(CZQString& defect, CZQString& testCase, CZQString& requirement) const {
    // While the defect list shows the added items, the flag is false and the caller's defect name
    // stays as it was, so that temporary list does not replace the remembered filter.
    if (m_defectFilterReportable) defect = CZQStringFromQString(m_types[0].filter->currentText());
    testCase = CZQStringFromQString(m_types[1].filter->currentText());
    requirement = CZQStringFromQString(m_types[2].filter->currentText());
}

void CMOXBrindelBrowser::SetDefaultColumns(const CMOXZQDefectColumnUserSettings& defect,
                                           const CMOXZQDefectColumnUserSettings& testCase,
                                           const CMOXZQDefectColumnUserSettings& requirement) {
    CopyColumns(defect, m_types[0].rememberedColumns);
    CopyColumns(testCase, m_types[1].rememberedColumns);
    CopyColumns(requirement, m_types[2].rememberedColumns);
}

// Writes the live header sort into the copies handed out; the browser's own remembered columns
// keep the sort they had.
void CMOXBrindelBrowser::GetDefaultColumnsWithCurrentSort(CMOXZQDefectColumnUserSettings& defect,
                                                          CMOXZQDefectColumnUserSettings& testCase,
                                                          CMOXZQDefectColumnUserSettings& requirement) const {
    CMOXZQDefectColumnUserSettings* outs[3] = {&defect, &testCase, &requirement};
    for (int i = 0; i < 3; ++i) {
        const ItemTypeData& data = m_types[i];
        // A type with no remembered columns leaves the caller's settings untouched instead of
        // wiping them.
        if (data.rememberedColumns.m_columns.GetCount() == 0) continue;
        CopyColumns(data.rememberedColumns, *outs[i]);
        const CVRQCustSortHeaderView* header = data.tree->GetSortHeader();
        if (!header) continue;
        // The header counts sections from 0 and the column list from 1: section 2 is column 3. The
        // sort is kept by column name.
        if (const CMOXZQDefectColumn* column =
                data.rememberedColumns.m_columns.GetZQDefectColumn(static_cast<uint32_t>(header->m_primarySortCol + 1)))
            outs[i]->m_primarySortColumn = column->m_name;
        // Stored orders are 1 for ascending and 2 for descending, the coding BuildColumns reads
        // back.
        outs[i]->m_sortOrder = header->m_primarySortOrder == Qt::DescendingOrder ? 2 : 1;
    }
}

// ------------------------------------------------------------ loading

void CMOXBrindelBrowser::slotBrindelItemTypeChanged() {
    // A tab is loaded when it is first shown. A successful load adds at least two filter entries,
    // so an empty filter box means not loaded yet; a failed load leaves it empty, and the next
    // visit to the tab tries again.
    ItemTypeData& data = m_types[CurrentTab()];
    if (data.filter->count() == 0) PopulateControlsForItemType(data.type);
    const QList<QTreeWidgetItem*> selected = data.tree->selectedItems();
    m_groupItemDetailsPane->SetRenamableFields(data.names.get());
    // The pane gets a record only when exactly one item is selected; none or several clear it with
    // null.
    m_groupItemDetailsPane->DisplayFieldsForRecord(selected.size() == 1 ? RecordOf(selected.first()) : nullptr);
    data.tree->resizeColumnToContents(0);
}

// Drops all that is held for the type and fetches it anew: records, filters, columns and field
// names. False means no connection or a failed fetch, after which the controls must not be filled.
// An unknown type returns true with nothing done.
bool CMOXBrindelBrowser::RefreshMemberDataForItemType(uint32_t itemType) {
    CMOXZQDatabaseConfiguration* connection = GetCurrentConnection();
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    if (!connection || !comms) return false;
    ItemTypeData* data = DataOf(itemType);
    if (!data) return true;
    // The tree goes first because its items point at the records deleted on the next line.
    data->tree->clear();
    data->records.EmptyListAndDeleteContents();
    // Clearing the box changes its current index, which would otherwise start a refresh in the
    // middle of this reset. A counter rather than a flag lets muted sections nest.
    ++m_filterChangeMuted;
    data->filter->clear();
    --m_filterChangeMuted;
    // The tracker entries of the box point into this list, so it is freed only after the box has
    // been cleared.
    data->filters.reset();
    data->serverColumns.reset();
    data->names.reset();
    CZQString user, password, error;
    TrackerCredentials(user, password);
    const uint32_t connectionID = connection->GetDBRecordID();
    // Rights are asked for once per connection and type; later loads use the cached ones.
    const bool wantRights = !m_securityCache.IsSecuritySetForType(connectionID, itemType);
    CMOXZQDefectFilterList* filters = nullptr;
    CMOXZQDefectColumnUserSettings* columns = nullptr;
    CMOXZQDefectRenamableFields* names = nullptr;
    CZQSecurityInfoList* rights = nullptr;
    bool signature = false;
    const uint8_t status = comms->FetchFullZQItemDataForVUDurIntegration(
        itemType, user, password, *connection, data->records, filters, columns, names, m_offeredItemTypes,
        wantRights, rights, signature, error);
    // The fetched objects get their owners before the status is looked at, so the early return on
    // failure frees them too.
    data->filters.reset(filters);
    data->serverColumns.reset(columns);
    data->names.reset(names);
    std::unique_ptr<CZQSecurityInfoList> ownedRights(rights);
    if (status != kCmdStatusOK) {
        ShowFetchError(status, error, itemType, false);
        return false;
    }
    // When the cache accepts the list it becomes the owner, so the local pointer must let go or
    // the list would be deleted twice. If the cache declines, the local pointer deletes it.
    if (ownedRights && wantRights && m_securityCache.SetSecurityForType(connectionID, itemType, ownedRights.get())) {
        ownedRights.release();
        m_securityCache.SetElectronicSignatureRequired(connectionID, signature);
        if (itemType == kItemTypeDefect)
            m_buttonAddDefect->setEnabled(m_securityCache.IsActionAllowed(connectionID, itemType, kAddRight));
    }
    return true;
}

void CMOXBrindelBrowser::ShowFetchError(uint8_t status, const CZQString& errorText, uint32_t itemType,
                                        bool filterFetch) {
    // A server outage has its own handling and ends here. After that, a text from the server wins
    // over the status: it is shown as it is for a communication error and inside a sentence
    // otherwise. Only without a text does the status choose the message.
    if (MOXTellServerOutage(GetClientDoc(), this, CMOXResult::Of(status, errorText))) return;
    CZQString message;
    const ItemTypeData* data = DataOf(itemType);
    if (!errorText.IsEmpty() && status == kCmdStatusCommunicationError) {
        message = errorText;
    } else if (!errorText.IsEmpty()) {
        message.Format(512,
                       "An error was encountered while trying to retrieve items from the corresponding Pelcor ALM "
                       "Server. \nThe server reported: \"%s\"",
                       errorText.GetSafeStringPtr());
    } else if (status == kCmdStatusInvalidRepository) {
        message = "The Pelcor ALM Connection you have configured for the selected project is invalid.";
    } else if (status == kCmdStatusUnknownUser || status == kCmdStatusInvalidPassword) {
        message = "The username and password are not valid for the selected Pelcor ALM Connection.";
    } else if (status == kCmdStatusRecordNotFound) {
        message = data ? Joined("There are no ", data->lowerPluralCode, " assigned to your username.")
                       : CZQString("There are no items assigned to your username.");
    } else if (status == kCmdStatusItemNotFound && filterFetch) {
        // Only a fetch for a chosen filter gets this wording; the same status during a full load
        // falls through to the general message below.
        message = data ? Joined("No ", data->lowerPluralCode, " pass the selected filter.")
                       : CZQString("No items  pass the selected filter.");
        if (data) data->tree->clear();
    } else {
        message = "Unable to communicate with the server in the currently selected Pelcor ALM Connection.\nMake "
                  "sure the corresponding Pelcor ALM Server is running and that it is compatible with Tavrin MOX.";
    }
    // Runs last because the plural names joined in above are still codes at that point.
    QtReplaceRenamableFieldCodesInCZQString(message, GetClientDoc());
    ShowMessage(message);
}

// Outside a muted section a changed index reaches slotCurrentFilterChanged, which fetches the
// list. Setting the index that is already current emits nothing, so nothing is loaded.
void CMOXBrindelBrowser::SetFilterCombo(ItemTypeData& data, int index) { data.filter->setCurrentIndex(index); }

// Runs a full load in fixed order: data, filter entries, columns, then the choice of entry. The
// last step either moves the box, which fetches that filter's items, or shows the records just
// fetched.
void CMOXBrindelBrowser::PopulateControlsForItemType(uint32_t itemType) {
    ItemTypeData* data = DataOf(itemType);
    if (!data) return;
    CVRChangeCursor wait(Qt::WaitCursor);
    if (!RefreshMemberDataForItemType(itemType)) return;
    data->tree->setUpdatesEnabled(false);
    // Adding the first entry and setting the index would each start a refresh while the box is
    // half filled.
    ++m_filterChangeMuted;
    data->filter->clear();
    std::vector<CMOXZQDefectFilter*> tracker;
    for (uint32_t i = 1; data->filters && i <= data->filters->GetCount(); ++i)
        if (CMOXZQDefectFilter* filter = data->filters->GetFilter(i)) tracker.push_back(filter);
    // Case-sensitive order by stored name; filters with equal names keep the order in which the
    // tracker sent them.
    std::stable_sort(tracker.begin(), tracker.end(), [](const CMOXZQDefectFilter* a, const CMOXZQDefectFilter* b) {
        return ToQString(a->m_name).compare(ToQString(b->m_name), Qt::CaseSensitive) < 0;
    });
    auto add = [&](const QString& text, int kind, void* record) {
        // The second argument lands in the record role; the kind has to be set separately once the
        // entry exists.
        data->filter->addItem(text, QVariant::fromValue(record));
        data->filter->setItemData(data->filter->count() - 1, kind, kKindRole);
    };
    // Positions matter here: the user's own items are 0, unfiltered is 1, and the select mode
    // entry, when present, is 2. The code below selects it by that number, so a new entry must not
    // go before it.
    add(Tr("<Currently Assigned to me>"), kFilterAssignedToMe, nullptr);
    add(Tr("<Not Filtered>"), kFilterNotFiltered, nullptr);
    if (m_mode == eModeSelect && itemType == m_selectModeType)
        add(ToQString(m_selectModeEntryText), kFilterSelectMode, nullptr);
    for (CMOXZQDefectFilter* filter : tracker) add(ToShownQString(filter->m_name), kFilterTracker, filter);
    const bool goTo = itemType == m_goToType && m_mode != eModeBrowse && !data->goToNumbers.empty();
    // Added last so that it can be selected below as count - 1.
    if (goTo) add(Tr("<Go To results>"), kFilterGoTo, nullptr);
    data->filter->setCurrentIndex(0);
    --m_filterChangeMuted;
    // Must come before any entry is chosen, since choosing one fills rows into these columns.
    BuildColumns(*data);
    // Index 0 is already current and -1 means the name is gone. Neither would emit a change, so
    // both count as not remembered and the fetched records are shown directly.
    const int remembered = data->filter->findText(ToQString(data->rememberedFilter), Qt::MatchExactly);
    data->rememberedFilter = CZQString();
    if (remembered > 0) SetFilterCombo(*data, remembered);
    if (goTo) {
        SetFilterCombo(*data, data->filter->count() - 1);
    } else if (m_mode == eModeSelect && itemType == m_selectModeType) {
        SetFilterCombo(*data, 2);
    } else if (remembered <= 0) {
        PopulateRecordsForItemType(itemType);
    }
    data->tree->setUpdatesEnabled(true);
}

void CMOXBrindelBrowser::BuildColumns(ItemTypeData& data) {
    // Stands in when the server sent no columns, so the code below needs no null checks.
    static const CMOXZQDefectColumnUserSettings kNone;
    const CMOXZQDefectColumnUserSettings& server = data.serverColumns ? *data.serverColumns : kNone;
    const uint32_t named = server.GetIndexOfDefectNumberColumn();
    // With no number column the first one gets the extra icon width, matching
    // PopulateRecordsForItemType, which then puts the icon in column 0.
    const uint32_t numberColumn = named != 0 ? named : 1;
    QStringList titles;
    for (uint32_t i = 1; i <= server.m_columns.GetCount(); ++i)
        titles << ToShownQString(server.m_columns.GetZQDefectColumn(i)->m_name);
    data.tree->clear();
    data.tree->setColumnCount(0);
    data.tree->setColumnCount(titles.size());
    data.tree->setHeaderLabels(titles);
    for (uint32_t i = 1; i <= server.m_columns.GetCount(); ++i) {
        int width = server.m_columns.GetZQDefectColumn(i)->m_width;
        if (i == numberColumn && data.icon) width += data.icon->width();
        data.tree->setColumnWidth(static_cast<int>(i) - 1, width);
    }
    data.tree->setIndentation(0);
    data.tree->header()->show();
    // The user's sort survives only if the server still sends the same column names in the same
    // order. If "ID, Name" becomes "Name, ID", the server's sort applies and its columns become
    // the remembered ones. Widths come from the server either way.
    const bool unchanged = SameColumns(server, data.rememberedColumns);
    const CMOXZQDefectColumnUserSettings& sort = unchanged ? data.rememberedColumns : server;
    if (CVRQCustSortHeaderView* header = data.tree->GetSortHeader()) {
        header->SetPrimarySortCol(static_cast<int>(sort.GetIndexOfPrimarySortColumn()) - 1);
        header->m_primarySortOrder = sort.m_sortOrder == 1 ? Qt::AscendingOrder : Qt::DescendingOrder;
    }
    if (!unchanged) CopyColumns(server, data.rememberedColumns);
}

// Builds the rows from the records already held, without a fetch. It makes two passes, because a
// column's sort type can be settled only after all its values have been seen; deciding per cell
// would mix numbers and texts in one column.
void CMOXBrindelBrowser::PopulateRecordsForItemType(uint32_t itemType) {
    ItemTypeData* data = DataOf(itemType);
    if (!data) return;
    const uint32_t named = data->serverColumns ? data->serverColumns->GetIndexOfDefectNumberColumn() : 0;
    // With -1 no cell matches the number column, so each column is typed by its values.
    const int numberColumn = named != 0 ? static_cast<int>(named) - 1 : -1;
    data->tree->clear();
    const CMOXExpandedZQCoreItemRecord* first = data->records.GetZQItemRecord(1);
    // The first record's field count sets how many columns are typed. Further fields of a longer
    // record still show their text but get no sort value here.
    const uint32_t typed = first ? first->m_fields.GetCount() : 0;
    std::vector<ColumnKinds> kinds(typed);
    for (uint32_t c = 1; c <= typed; ++c) {
        const CMOXZQDefectColumn* column =
            data->serverColumns ? data->serverColumns->m_columns.GetZQDefectColumn(c) : nullptr;
        const QString name = column ? ToQString(column->m_name) : QString();
        // The name only makes a column a candidate; its values are read as dates when they do not
        // all look like numbers.
        kinds[c - 1].date = name.startsWith(QStringLiteral("Date")) || name.endsWith(QStringLiteral("Date"));
    }
    for (uint32_t r = 1; r <= data->records.GetCount(); ++r)
        for (uint32_t c = 1; c <= typed; ++c) {
            const QString value = ToQString(data->records.GetZQItemRecord(r)->GetFieldValueAtIndex(c));
            // Blank values are skipped, so a few empty cells do not turn a numeric column into
            // text.
            if (!value.isEmpty()) ExamineValue(value, kinds[c - 1]);
        }
    for (uint32_t r = 1; r <= data->records.GetCount(); ++r) {
        CMOXExpandedZQCoreItemRecord* record = data->records.GetZQItemRecord(r);
        auto* item = new CMOXTreeWidgetItem(data->tree);
        ZQQt_SetTreeItemDataVoidPtr(item, record);
        if (data->icon) item->setIcon(numberColumn >= 0 ? numberColumn : 0, IconOf(data->icon));
        for (uint32_t f = 1; f <= record->m_fields.GetCount(); ++f) {
            const int column = static_cast<int>(f) - 1;
            const QString text = ToShownQText(record->GetFieldValueAtIndex(f), false);
            item->setText(column, text);
            if (column == numberColumn) {
                // Sorted as a number, so 9 comes before 10.
                item->setData(column, kVRQSortValueRole, text.toUInt());
            } else if (f <= typed) {
                const ColumnKinds& k = kinds[f - 1];
                QVariant value;
                // The narrowest reading that fits the whole column wins. An empty cell in a
                // numeric column gets 0 and so sorts among the numbers.
                if (k.whole) value = text.toInt();
                else if (k.real) value = text.toDouble();
                else if (k.date) value = DateValue(text);
                if (value.isValid()) item->setData(column, kVRQSortValueRole, value);
            }
        }
        if (record->m_grey) item->SetGray(true);
    }
    // Sorting once after all rows are in applies the order BuildColumns or the user set on the
    // header.
    const CVRQCustSortHeaderView* header = data->tree->GetSortHeader();
    if (header)
        data->tree->Sort(header->m_primarySortCol, header->m_primarySortOrder, header->m_secondarySortCol,
                         header->m_secondarySortOrder);
}

void CMOXBrindelBrowser::slotCurrentFilterChanged() {
    if (m_filterChangeMuted > 0) return;
    // One slot serves all four filter boxes, so the sender decides which list is reloaded. It has
    // to be reached through a signal: a direct call would not name a box.
    QObject* source = sender();
    if (source == m_comboExternalIssueFilters) return RefreshExternalIssueList();
    for (ItemTypeData& data : m_types)
        if (source == data.filter) return RefreshBrindelItemList(data.type);
}

// Turns the chosen entry into either a filter ID or a list of item numbers, fetches the matching
// records and rebuilds the rows. The added items are the exception, as they are shown from memory.
void CMOXBrindelBrowser::RefreshBrindelItemList(uint32_t itemType) {
    ItemTypeData* data = DataOf(itemType);
    CMOXZQDatabaseConfiguration* connection = GetCurrentConnection();
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    if (!data || !connection || !comms || !IsPageEnabled(*data)) return;
    CVRChangeCursor wait(Qt::WaitCursor);
    // Set again on every refresh; only the branch for the added items turns it off.
    m_defectFilterReportable = true;
    const int index = data->filter->currentIndex();
    const int kind = index >= 0 ? data->filter->itemData(index, kKindRole).toInt() : -1;
    uint32_t filterID = kAnyFilter;
    CAdvDynamicArray ids;
    bool needsIDs = false;
    switch (kind) {
        case kFilterAssignedToMe: filterID = 0; break;
        case kFilterTracker:
            if (auto* filter = static_cast<CMOXZQDefectFilter*>(data->filter->itemData(index, kRecordRole).value<void*>()))
                filterID = filter->m_recordID;
            break;
        case kFilterSelectMode:
            needsIDs = true;
            if (m_mode == eModeSelect && m_selectModeRecords) {
                // The same number can be listed more than once for a database; 5, 5, 7 is
                // requested as 5, 7.
                std::set<unsigned> seen;
                const auto range = m_selectModeRecords->equal_range(ToQString(connection->GetZQDatabaseName()));
                for (auto it = range.first; it != range.second; ++it)
                    if (seen.insert(it->second).second) ids.AddUInt32(it->second);
            }
            break;
        case kFilterAdded:
            if (itemType == kItemTypeDefect && m_addedItems.GetCount() > 0) {
                // The old rows still point at the records deleted here, so the rows must be
                // rebuilt before anything reads them. The list gets copies because it and
                // m_addedItems each delete their own contents.
                data->records.EmptyListAndDeleteContents();
                for (uint32_t i = 1; i <= m_addedItems.GetCount(); ++i)
                    data->records.AddZQItemRecordToList(new CMOXExpandedZQCoreItemRecord(*m_addedItems.GetZQItemRecord(i)));
                PopulateRecordsForItemType(itemType);
                m_defectFilterReportable = false;
                return;
            }
            break;
        case kFilterGoTo:
            needsIDs = true;
            for (uint32_t number : data->goToNumbers) ids.AddUInt32(number);
            break;
        default: break;
    }
    // An empty number list can match nothing, so the user gets the same message as for an empty
    // result without a request being sent.
    if (needsIDs && ids.GetCount() == 0) return ShowFetchError(kCmdStatusItemNotFound, CZQString(), itemType, true);
    const bool goTo = kind == kFilterGoTo;
    CZQString user, password, error;
    TrackerCredentials(user, password);
    const uint8_t status = comms->FetchZQItemDataForAttach(itemType, user, password, *connection, filterID,
                                                           needsIDs ? &ids : nullptr, goTo, data->records, error);
    if (status != kCmdStatusOK) {
        ShowFetchError(status, error, itemType, true);
        // The server cannot do this kind of lookup. The go-to state is reset and the tab loaded
        // again, since the go-to entry is offered only while there are numbers for it.
        if (status == kCmdStatusUnsupportedCommand && !error.IsEmpty() && goTo) {
            ResetGoToLists(false);
            PopulateControlsForItemType(itemType);
        }
        return;
    }
    // Fewer records than numbers means some were not found. For 8, 3, 5 with only 5 returned, the
    // message lists 3, 8 and the go-to list shrinks to 5.
    if (goTo && data->records.GetCount() < ids.GetCount()) {
        std::vector<uint32_t> found, missing;
        for (uint32_t number : data->goToNumbers) {
            const bool present = data->records.GetZQItemRecordByNumber(itemType, static_cast<int32_t>(number)) != nullptr;
            (present ? found : missing).push_back(number);
        }
        std::sort(missing.begin(), missing.end());
        QStringList texts;
        for (uint32_t number : missing) texts << QString::number(number);
        ShowMessage(CZQStringFromQString(Tr("The specified items were not found: ") + texts.join(QStringLiteral(", "))),
                    QMessageBox::Warning);
        PopulateRecordsForItemType(itemType);
        // Keeping only the numbers found stops the next refresh from reporting the same missing
        // items again.
        data->goToNumbers = found;
        m_goToType = itemType;
        return;
    }
    PopulateRecordsForItemType(itemType);
}

// Empties each tree before its records, as the rows point at them. Remembered columns and go-to
// numbers are kept.
void CMOXBrindelBrowser::FreeCachedZQItemData() {
    m_offeredItemTypes.Clear();
    for (ItemTypeData& data : m_types) {
        data.tree->clear();
        data.records.EmptyListAndDeleteContents();
        data.filters.reset();
        data.serverColumns.reset();
        data.names.reset();
    }
    m_addedItems.EmptyListAndDeleteContents();
}

void CMOXBrindelBrowser::slotResizeTopBarControls() {
    CMOXComboBox* combo = m_stackAttachProviders->currentWidget() == m_pageBrindel ? m_types[CurrentTab()].filter
                                                                                    : m_comboExternalIssueFilters;
    // As wide as the box asks for, but not under 150 pixels.
    combo->setFixedWidth(std::max(combo->GetWidthHint(), 150));
}

// A new sort value of the old value's kind, set only when the text reads
// as one; otherwise the old value stays.
void CMOXBrindelBrowser::SetSortValue(QTreeWidgetItem* item, int column, const QVariant& oldValue,
                                      const CZQString& text) const {
    const QString value = ToQString(text);
    bool ok = false;
    QVariant fresh;
    // The kind follows the old value so that the column stays comparable throughout. The number
    // column holds an unsigned value, which has no case here, so its sort value never changes.
    switch (oldValue.userType()) {
        case QMetaType::Int: fresh = value.toInt(&ok); break;
        case QMetaType::Double: fresh = value.toDouble(&ok); break;
        case QMetaType::QDate:
            fresh = DateOf(value);
            ok = fresh.isValid();
            break;
        case QMetaType::QDateTime:
            fresh = DateTimeOf(value);
            ok = fresh.isValid();
            break;
        default: break;
    }
    if (ok) item->setData(column, kVRQSortValueRole, fresh);
}

// ------------------------------------------------------------ F5

std::vector<uint32_t> CMOXBrindelBrowser::SaveSelectedItems() const {
    // Record IDs are kept rather than items or records, because a refresh replaces both.
    std::vector<uint32_t> ids;
    for (const ItemTypeData& data : m_types)
        for (const QTreeWidgetItem* item : data.tree->selectedItems())
            if (const CMOXExpandedZQCoreItemRecord* record = RecordOf(item)) ids.push_back(record->m_recordId);
    return ids;
}

void CMOXBrindelBrowser::RestoreSelectedItems(const std::vector<uint32_t>& recordIDs) {
    // Adds to the current selection without clearing it. Items the refresh no longer returned are
    // passed over.
    for (ItemTypeData& data : m_types)
        for (int i = 0; i < data.tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = data.tree->topLevelItem(i);
            const CMOXExpandedZQCoreItemRecord* record = RecordOf(item);
            if (record && std::find(recordIDs.begin(), recordIDs.end(), record->m_recordId) != recordIDs.end())
                item->setSelected(true);
        }
}

// External issues come back as new records: they are matched by connection
// name and issue id.
std::vector<std::pair<CZQString, CZQString>> CMOXBrindelBrowser::SaveSelectedExtIssues() const {
    std::vector<std::pair<CZQString, CZQString>> saved;
    for (const QTreeWidgetItem* item : m_treewidgetExternalIssues->selectedItems())
        if (const CMOXExternalIssueItem* issue = IssueOf(item)) saved.emplace_back(issue->m_connectionName, issue->m_issueID);
    return saved;
}

void CMOXBrindelBrowser::RestoreSelectedExtIssues(const std::vector<std::pair<CZQString, CZQString>>& saved) {
    // The topmost restored issue in the list, so that the view scrolls to the start of the
    // selection.
    QTreeWidgetItem* first = nullptr;
    for (int i = 0; i < m_treewidgetExternalIssues->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_treewidgetExternalIssues->topLevelItem(i);
        const CMOXExternalIssueItem* issue = IssueOf(item);
        if (!issue) continue;
        for (const auto& key : saved)
            if (issue->m_connectionName == key.first && issue->m_issueID == key.second) {
                item->setSelected(true);
                if (!first) first = item;
            }
    }
    if (first) m_treewidgetExternalIssues->scrollToItem(first);
}

bool CMOXBrindelBrowser::HandleF5Refresh() {
    if (m_stackAttachProviders->currentWidget() == m_pageBrindel) {
        // The selection has to be saved before the refresh destroys the rows. All three tabs are
        // saved, though only the current one is fetched again.
        const std::vector<uint32_t> saved = SaveSelectedItems();
        RefreshBrindelItemList(m_types[CurrentTab()].type);
        RestoreSelectedItems(saved);
        return true;
    }
    const std::vector<std::pair<CZQString, CZQString>> saved = SaveSelectedExtIssues();
    RefreshExternalIssueList();
    RestoreSelectedExtIssues(saved);
    return true;
}
