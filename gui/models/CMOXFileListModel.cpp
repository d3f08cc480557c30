/*
 * Presents one file list container to Qt's views as a flat table, with the fixed columns first and
 * one more for each custom field definition. An index carries a pointer to its row; data() passes
 * that row to ItemData, which looks up the current record in the data store on each call. The
 * model does not own the container it shows, so DisplayFileListChanged must switch it away before
 * that container is deleted. Drags are packed into a private format, while dropped URLs are handed
 * on by signal together with the current repository.
 */
#include "gui/models/CMOXFileListModel.h"

#include <QLocale>
#include <QMimeData>
#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/models/CMOXFileListContainerModelItem.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXFileListObj.h"
#include "records/MOX_Constants.h"

const char* const kMOXFileListMimeType = "application/tavrinmoxfilelistCZQREQUEST_PROTOCOL_VERSION_clientMOXGUI";

namespace {

// Indexed by column number, so the order must follow the column constants. The icon column comes
// first and has no text.
const char* const kHeaders[CMOXFileListModel::kColumnCount] = {
    "",         "Filename",     "Version",    "Status",     "Size",  "Type",               "Last Check In",
    "Checked Out By", "Check Out Location", "Last Modified", "Repository", "State", "Check Out Computer",
    "Check Out Date"};

// The server's names and texts, shown so that none passes for another.
QString Text(const CZQString& text) { return ToShownQString(text); }

// An unset time gives an empty string, which leaves the cell blank.
QString LocalDateTime(const CVRDateTime& when) {
    if (!when.IsDateTimeSet()) return QString();
    CZQString out;
    when.GetShortDateTimeLocalForCurrentLocale(out);
    return ToQString(out);
}

bool IsCheckedOut(const CMOXFileListObj& record) { return (record.m_flags & CMOXFileListObj::kFlagCheckedOut) != 0; }

// The manager of an item in a list, or null.
const CMOXBranchRepoFileModelManager* ManagerOf(const CMOXFileListModelItem& item) {
    // A row outside any container counts as having no manager, so it gets neither a tooltip nor
    // thumbnail text.
    return item.m_container ? item.m_manager : nullptr;
}

// Builds the tooltip from the lines the user's options select. An empty result means no tooltip,
// and ItemData turns it into an invalid QVariant.
QString Tooltip(const CMOXFileListModelItem& item, const CMOXFileListObj& record) {
    const CMOXBranchRepoFileModelManager* manager = ManagerOf(item);
    if (!manager || !manager->CanGetToolTipShowOptions()) return QString();
    const CMOXToolTipShowOptions& show = manager->GetToolTipShowOptions();
    if (!show.Get(CMOXToolTipShowOptions::kShow)) return QString();
    // Every line but the file name's starts with a line feed.
    QString text;
    // The line is put together by the caller before the option is tested, so a switched-off line
    // costs its formatting but adds nothing.
    auto add = [&](int flag, const QString& line) {
        if (show.Get(flag)) text += '\n' + line;
    };
    if (show.Get(CMOXToolTipShowOptions::kFilename)) text = "Filename: " + Text(record.m_name);
    add(CMOXToolTipShowOptions::kRepository, "Repository: " + Text(record.m_repositoryPath));
    add(CMOXToolTipShowOptions::kVersion, "Version: " + Text(record.m_version));
    add(CMOXToolTipShowOptions::kStatus, "Status: " + item.GetLocalFileStatusText());
    // The exact byte count with digit grouping, unlike the size column, which rounds up to whole
    // K.
    add(CMOXToolTipShowOptions::kSize, "Size: " + QLocale().toString(qlonglong(record.m_size)) + " bytes");
    add(CMOXToolTipShowOptions::kType, "Type: " + CMOXFileListModel::GetFileTypeText(item));
    add(CMOXToolTipShowOptions::kLastCheckIn, "Last Check In: " + LocalDateTime(record.m_lastCheckin));
    if (IsCheckedOut(record)) {
        add(CMOXToolTipShowOptions::kLockedBy, "Checked Out By: " + Text(record.m_checkedOutBy));
        add(CMOXToolTipShowOptions::kCheckOutLocation, "Check Out Location: " + Text(record.m_checkoutLocation));
    }
    add(CMOXToolTipShowOptions::kLastModified, "Last Modified: " + LocalDateTime(record.m_lastModified));
    // Escaped once over the finished text, because Qt tooltips may read text as rich text and the
    // names in it come from the server.
    return EscapeTooltip(text);
}

}  // namespace

CMOXFileListModel::CMOXFileListModel(CMOXCommonBranchRepoFileViewController* controller, QObject* parent)
    : QAbstractItemModel(parent), m_controller(controller) {}

CMOXFileListModel::~CMOXFileListModel() = default;

void CMOXFileListModel::DisplayFileListChanged(CMOXFileListContainerModelItem* container, bool recursive) {
    // Showing the same list again does nothing, which spares the views a reset and the loss of
    // selection that comes with it. It also means that rows changed inside the same container are
    // not announced here.
    if (container == m_container && recursive == m_recursive) return;
    // Indexes hold raw row pointers, so the container may be swapped only between these two calls,
    // which make views and persistent indexes drop the old ones.
    beginResetModel();
    m_container = container;
    m_recursive = recursive;
    endResetModel();
}

void CMOXFileListModel::DisplayFileListChanged(CMOXFileListContainerModelItem* container) {
    DisplayFileListChanged(container, m_recursive);
}

// Marks the shown list as due for fetching again by clearing its time. A recursive view, or a
// filter that is not applied on the server, also has the node invalidate its lists, since clearing
// this one container is not enough there. An unfiltered, non-recursive list stops after the first
// step.
void CMOXFileListModel::InvalidateCurrentFileList() {
    if (!m_container) return;
    m_container->InvalidateListTime();
    CMOXRepoTreeModelItem* node = m_container->GetRepoModelItem();
    const CMOXNamedFilter* filter = m_container->GetNamedFilter();
    if (node && (m_recursive || (filter && !filter->IsFilterUsingServerSideFiltering())))
        node->InvalidateFileLists(m_container->IsRecursive(), filter);
}

CMOXFileListObj* CMOXFileListModel::GetCurrentRepoFromViewController() const {
    return m_controller ? m_controller->GetSelectedRepo() : nullptr;
}

// Takes a clone of the new definitions, so the caller keeps its own list; null removes the custom
// columns. Nothing happens when both lists agree in order, id, type and name.
void CMOXFileListModel::slotCustomFieldDefinitionsChanged(const CMOXCustomFieldList* pNewList) {
    const CMOXCustomFieldList* old = m_customFields.get();
    if (old && pNewList && old->GetCount() == pNewList->GetCount()) {
        bool same = true;
        for (uint32_t i = 1; same && i <= old->GetCount(); ++i) {
            const CMOXCustomField* a = old->FetchCustomFieldAt(i);
            const CMOXCustomField* b = pNewList->FetchCustomFieldAt(i);
            same = a && b && a->GetDBRecordID() == b->GetDBRecordID() && a->GetType() == b->GetType() &&
                   a->GetName() == b->GetName();
        }
        if (same) return;
    }
    const int before = old ? int(old->GetCount()) : 0;
    const int after = pNewList ? int(pNewList->GetCount()) : 0;
    // Qt needs the range before the column count changes and the matching end call after it. With
    // 14 fixed columns, going from 2 fields to 3 inserts column 16, and going from 3 to 1 removes
    // columns 15 to 16.
    if (before < after) beginInsertColumns(QModelIndex(), kColumnCount + before, kColumnCount + after - 1);
    if (after < before) beginRemoveColumns(QModelIndex(), kColumnCount + after, kColumnCount + before - 1);
    // Keeps the old definitions alive until the function returns, so they outlast the end call
    // that tells the views of the change.
    std::unique_ptr<CMOXCustomFieldList> previous(m_customFields.release());
    m_customFields.reset(pNewList ? pNewList->Clone() : nullptr);
    if (before < after) endInsertColumns();
    if (after < before) endRemoveColumns();
}

// Finds the record's value for one field definition and formats it by type. No value gives an
// invalid QVariant, while an unset date or a cleared check box gives an empty string.
QVariant CMOXFileListModel::CustomFieldText(const CMOXFileListObj& record, const CMOXCustomField& definition,
                                            const QLocale& locale) {
    const CMOXCustomFieldValueList* values = record.GetCustomFieldValues();
    const CMOXCustomFieldValue* value = nullptr;
    // The list counts from 1, and the search stops at the first value with the field's id.
    for (uint32_t i = 1; values && !value && i <= values->GetCount(); ++i) {
        const CMOXCustomFieldValue* v = values->FetchCustomFieldValueAt(i);
        if (v && v->GetFieldID() == definition.GetDBRecordID()) value = v;
    }
    // A value whose type differs from the definition's is not shown, so the cases below can read
    // the member that belongs to the type.
    if (!value || value->GetType() != definition.GetType()) return QVariant();
    switch (value->GetType()) {
        case kMOXCustomFieldTypeText:
        case kMOXCustomFieldTypeList:
        case kMOXCustomFieldTypeMOXUser: return Text(value->GetText());
        case kMOXCustomFieldTypeInteger: return QString::number(value->GetInteger());
        // Six significant digits: 3.14159265 shows as 3.14159, and 1234567 switches to exponent
        // form. Integers above are printed without grouping or locale.
        case kMOXCustomFieldTypeFloat: return locale.toString(value->GetDouble(), 'g', 6);
        case kMOXCustomFieldTypeDateTime: {
            const CVRDateTime& when = value->GetDateTime();
            if (!when.IsDateTimeSet()) return QString();
            // Only a date field that includes the time shows one; if the cast fails, the date
            // alone is shown.
            const auto* field = dynamic_cast<const CMOXCustomDateTimeField*>(&definition);
            if (field && field->IncludesTime()) return LocalDateTime(when);
            CZQString out;
            when.GetShortDateLocalForCurrentLocale(out);
            return ToQString(out);
        }
        case kMOXCustomFieldTypeCheckBox: return value->IsChecked() ? QStringLiteral("Yes") : QString();
        default: return QVariant();
    }
}

CMOXRepoTreeModelItem* CMOXFileListModel::GetCurrentRepoModelItem() const {
    return m_container ? m_container->GetRepoModelItem() : nullptr;
}

// In a recursive list each row's container is the one that owns it, so this gives the file's own
// repository rather than the one selected. An invalid index, or a row with no node, falls back to
// the shown list's node.
CMOXRepoTreeModelItem* CMOXFileListModel::GetRepoModelItemForRecursiveIndex(const QModelIndex& index) const {
    if (!m_container) return nullptr;
    if (!index.isValid()) return m_container->GetRepoModelItem();
    const auto* item = static_cast<const CMOXFileListModelItem*>(index.internalPointer());
    if (item && item->m_container && item->m_container->GetRepoModelItem())
        return item->m_container->GetRepoModelItem();
    return m_container->GetRepoModelItem();
}

QModelIndex CMOXFileListModel::FindModelIndexForFileName(const CZQString& name) const {
    if (name.IsEmpty() || !m_container) return QModelIndex();
    // Case counts only when the container is case-sensitive; otherwise README.TXT finds
    // readme.txt.
    const bool ignoreCase = !m_container->IsCaseSensitive();
    const QList<CMOXFileListModelItem*>& items = m_container->GetItems();
    // Searching from the end means that, of several rows with one name, as a recursive list may
    // have, the last is returned.
    for (int row = items.size() - 1; row >= 0; --row) {
        const CMOXFileListObj* record = items[row] ? items[row]->GetFileObj() : nullptr;
        if (record && record->m_name.Compare(name, ignoreCase) == 0) return createIndex(row, 0, items[row]);
    }
    return QModelIndex();
}

// Searches the nodes below the given one depth first; the start node itself is not compared.
CMOXFileListContainerModelItem* CMOXFileListModel::FindFileListContainerRecursively(
    const CMOXRepoTreeModelItem* node, const CZQString& path) {
    if (!node || path.IsEmpty()) return nullptr;
    for (int row = 0; row < node->childCount(); ++row) {
        const CMOXRepoTreeModelItem* child = node->child(row);
        if (!child) continue;
        const CMOXFileListObj* repository = child->GetRepository();
        // Gives that repository's unfiltered list, or null if it has none yet, so null does not
        // prove that the path is unknown.
        if (repository && repository->m_repositoryPath == path)
            return child->GetExistingFileListContainerModelItemForFilter(nullptr, false);
        if (CMOXFileListContainerModelItem* found = FindFileListContainerRecursively(child, path)) return found;
    }
    return nullptr;
}

// Tells whether replacing oldList by newList affects what is on screen. Two nulls count as a
// general change. Otherwise a reset is needed if the shown list is the old one, or if the new one
// has the same node, recursion and filter as the shown one.
bool CMOXFileListModel::IsResetNeededForNewContainer(const CMOXFileListContainerModelItem* oldList,
                                                     const CMOXFileListContainerModelItem* newList) const {
    if (!oldList && !newList) return true;
    if (!m_container) return false;
    if (oldList == m_container) return true;
    if (!newList || newList->IsRecursive() != m_container->IsRecursive() ||
        newList->GetRepoModelItem() != m_container->GetRepoModelItem())
        return false;
    return CMOXFileListContainerModelItem::DoFiltersMatch(newList->GetNamedFilter(), m_container->GetNamedFilter());
}

void CMOXFileListModel::EmitSignalNeedToDownloadThumbnails(const CMOXFileListModelItem* item) {
    emit signalNeedToDownloadThumbnails(item);
}

// Packs the record flags into the slot number of an icon. Checked out by me and exclusive gives 16
// + 1 = 17; checked out several times, but not by me, gives 4 + 8 = 12. The highest result is 32 +
// 2 + 1 + 16 + 4 = 55, so the icon table needs at least 56 slots.
int CMOXFileListModel::FileIconIndex(uint32_t flags) {
    int index = 0;
    if (flags & CMOXFileListObj::kFlagChangePending) index |= 32;
    if (flags & CMOXFileListObj::kFlagShared) index |= 2;
    // The exclusive, multiple and by-me flags count only while the file is checked out; without
    // that flag they do not alter the icon.
    if (flags & CMOXFileListObj::kFlagCheckedOut) {
        if (flags & CMOXFileListObj::kFlagExclusiveCheckout) index |= 1;
        const bool several = (flags & CMOXFileListObj::kFlagMultipleCheckouts) != 0;
        if (flags & CMOXFileListObj::kFlagCheckedOutByMe)
            index |= several ? 16 | 4 : 16;
        else
            index |= several ? 4 | 8 : 4;
    }
    return index;
}

QString CMOXFileListModel::SizeInKB(int64_t bytes) {
    // Rounds up, so a file with content never shows as 0K: 1 and 1024 bytes both give 1K, 1025
    // gives 2K, and 0 gives 0K.
    return QLocale().toString(qlonglong((bytes + 1023) / 1024)) + "K";
}

QString CMOXFileListModel::GetFileTypeText(const CMOXFileListModelItem& item) {
    const CMOXFileListObj* record = item.GetFileObj();
    if (!record) return QStringLiteral("Unknown");
    return ToQString(GetDescriptionForFileType(static_cast<enumMOXFileType>(record->m_fileType), false));
}

QPixmap CMOXFileListModel::GetFileIcon(const CMOXFileListModelItem& item) {
    const CMOXFileListObj* record = item.GetFileObj();
    if (!record) return QPixmap();
    // A slot without an image is allowed and yields an empty pixmap.
    const QPixmap* icon = g_ppixmapFile[FileIconIndex(record->m_flags)];
    return icon ? *icon : QPixmap();
}

QString CMOXFileListModel::GetFileThumbnailText(const CMOXFileListModelItem& item) {
    const CMOXFileListObj* record = item.GetFileObj();
    const CMOXBranchRepoFileModelManager* manager = ManagerOf(item);
    if (!record || !manager) return QString();
    const CMOXThumbnailTextShowOptions& show = manager->GetThumbnailTextShowOptions();
    // Collected in a list and joined at the end, so options that are off leave no blank lines.
    QStringList lines;
    auto add = [&](int flag, const QString& line) {
        if (show.Get(flag)) lines << line;
    };
    add(CMOXThumbnailTextShowOptions::kFilename, Text(record->m_name));
    add(CMOXThumbnailTextShowOptions::kRepository, Text(record->m_repositoryPath));
    // Both sizes start at -1, so the line appears only once the image's dimensions are known.
    if (item.m_imageWidth > 0 && item.m_imageHeight > 0)
        add(CMOXThumbnailTextShowOptions::kDimensions,
            QStringLiteral("Dimensions: %1x%2").arg(item.m_imageWidth).arg(item.m_imageHeight));
    add(CMOXThumbnailTextShowOptions::kVersion, "Version: " + Text(record->m_version));
    add(CMOXThumbnailTextShowOptions::kStatus, "Status: " + item.GetLocalFileStatusText());
    add(CMOXThumbnailTextShowOptions::kSize, "Size: " + SizeInKB(record->m_size));
    add(CMOXThumbnailTextShowOptions::kType, "Type: " + GetFileTypeText(item));
    add(CMOXThumbnailTextShowOptions::kLastCheckIn, "Check In: " + LocalDateTime(record->m_lastCheckin));
    if (IsCheckedOut(*record)) {
        add(CMOXThumbnailTextShowOptions::kLockedBy, "Checked Out By: " + Text(record->m_checkedOutBy));
        add(CMOXThumbnailTextShowOptions::kCheckOutLocation, "Check Out: " + Text(record->m_checkoutLocation));
    }
    add(CMOXThumbnailTextShowOptions::kLastModified, "Last Modified: " + LocalDateTime(record->m_lastModified));
    return lines.join('\n');
}

// Answers each role for one row. It is static and model may be null; then no thumbnail is
// requested and the custom columns stay empty. The record may be null as well, if the data store
// no longer has it.
QVariant CMOXFileListModel::ItemData(const CMOXFileListModelItem& item, const CMOXFileListModel* model, int column,
                                     int role) {
    const CMOXFileListObj* record = item.GetFileObj();
    switch (role) {
        case kRoleItem: return QVariant::fromValue(static_cast<void*>(const_cast<CMOXFileListModelItem*>(&item)));
        // Passed as a void pointer, so readers must take it out as void* first, as mimeData does.
        // It points at the data store's record and must not be deleted.
        case kRoleRecord: return QVariant::fromValue(static_cast<void*>(const_cast<CMOXFileListObj*>(record)));
        case kRoleThumbnail:
        case kRoleThumbnailMissing:
            // Asking for a thumbnail is what starts its download, so only rows a view really asks
            // about are fetched. The signal is sent on each such read while m_thumbnailWanted is
            // set, so receivers must expect repeats for one row.
            if (item.m_thumbnailWanted && model)
                const_cast<CMOXFileListModel*>(model)->EmitSignalNeedToDownloadThumbnails(&item);
            if (role == kRoleThumbnail) return item.m_thumbnail;
            return item.m_thumbnailMissing;
        case kRoleThumbnailText: return GetFileThumbnailText(item);
        case kRoleThumbnailIcon: {
            const CMOXBranchRepoFileModelManager* manager = ManagerOf(item);
            if (manager && manager->GetThumbnailTextShowOptions().Get(CMOXThumbnailTextShowOptions::kIcon))
                return GetFileIcon(item);
            return QVariant();
        }
        case Qt::DecorationRole: return column == kColumnIcon && record ? QVariant(GetFileIcon(item)) : QVariant();
        case Qt::ToolTipRole: {
            if (!record) return QVariant();
            const QString tip = Tooltip(item, *record);
            return tip.isEmpty() ? QVariant() : QVariant(tip);
        }
        case Qt::DisplayRole: break;
        default: return QVariant();
    }
    // The roles above cope with a missing record themselves; from here on the record is read
    // directly.
    if (!record) return QVariant();
    switch (column) {
        case kColumnFilename: return Text(record->m_name);
        case kColumnVersion: return Text(record->m_version);
        case kColumnStatus: return item.GetLocalFileStatusText();
        case kColumnSize: return SizeInKB(record->m_size);
        case kColumnType: return GetFileTypeText(item);
        case kColumnLastCheckIn: return LocalDateTime(record->m_lastCheckin);
        case kColumnCheckedOutBy: return Text(record->m_checkedOutBy);
        case kColumnCheckOutLocation: return Text(record->m_checkoutLocation);
        case kColumnLastModified: return LocalDateTime(record->m_lastModified);
        case kColumnRepository: return Text(record->m_repositoryPath);
        case kColumnState: return item.m_workflowStateText;
        case kColumnCheckOutComputer: return Text(record->m_checkoutComputer);
        case kColumnCheckOutDate: return LocalDateTime(record->m_checkoutDate);
        default: break;
    }
    // Fixed columns have returned by now, apart from the icon column, which has no text. The
    // definitions count from 1, so the first column after the fixed ones, kColumnCount, maps to
    // field 1.
    const CMOXCustomFieldList* fields = model ? model->GetCustomFieldDefinitions() : nullptr;
    const CMOXCustomField* field = fields && column > kColumnCount - 1
                                       ? fields->FetchCustomFieldAt(uint32_t(column - kColumnCount + 1))
                                       : nullptr;
    if (!field) return QVariant();
    return CustomFieldText(*record, *field, item.m_manager ? item.m_manager->GetNumberLocale() : QLocale());
}

QModelIndex CMOXFileListModel::index(int row, int column, const QModelIndex&) const {
    if (!m_container || row < 0 || column < 0 || row >= m_container->GetItems().size()) return QModelIndex();
    // The row pointer stored in the index is what data() and GetRepoModelItemForRecursiveIndex
    // read back. A null row gets an invalid index, although rowCount still counts it.
    CMOXFileListModelItem* item = m_container->GetItems()[row];
    return item ? createIndex(row, column, item) : QModelIndex();
}

QModelIndex CMOXFileListModel::parent(const QModelIndex&) const { return QModelIndex(); }

int CMOXFileListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent has no rows, which keeps the table flat.
    return parent.isValid() || !m_container ? 0 : m_container->GetItems().size();
}

int CMOXFileListModel::columnCount(const QModelIndex&) const {
    // Must agree with the column ranges announced in slotCustomFieldDefinitionsChanged, so it
    // reads the same list.
    return kColumnCount + (m_customFields ? int(m_customFields->GetCount()) : 0);
}

bool CMOXFileListModel::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && m_container && rowCount(parent) > 0;
}

QVariant CMOXFileListModel::data(const QModelIndex& index, int role) const {
    // The internal pointer is a row only in indexes this model made; one from a proxy or another
    // model would be cast to the wrong type.
    if (!index.isValid() || index.model() != this || !index.internalPointer()) return QVariant();
    try {
        return ItemData(*static_cast<const CMOXFileListModelItem*>(index.internalPointer()), this, index.column(),
                        role);
    } catch (const std::exception&) {
        // Qt does not support exceptions passing through its event handling, so a failure while
        // formatting leaves one blank cell instead.
        return QVariant();
    }
}

QVariant CMOXFileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0) return QVariant();
    // Custom columns are dealt with first, so section is within kHeaders when the table is read
    // below.
    if (section >= kColumnCount) {
        const CMOXCustomField* field =
            m_customFields ? m_customFields->FetchCustomFieldAt(uint32_t(section - kColumnCount + 1)) : nullptr;
        if (!field) return QVariant();
        if (role == Qt::DisplayRole) return ToShownQString(field->GetName());
        // The tooltip needs escaping, whereas the header text itself is drawn as plain text.
        if (role == Qt::ToolTipRole) return EscapeTooltip(field->GetName());
        return QVariant();
    }
    if (section == kColumnIcon && role == Qt::DecorationRole)
        return g_ppixmapFileColumn ? QVariant(*g_ppixmapFileColumn) : QVariant();
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return QString::fromLatin1(kHeaders[section]);
    return QVariant();
}

Qt::ItemFlags CMOXFileListModel::flags(const QModelIndex& index) const {
    // The invalid index stands for the empty area of the view, so files can be dropped there, even
    // on an empty list.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemIsEnabled;
}

Qt::DropActions CMOXFileListModel::supportedDropActions() const {
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

// Qt's default drop check uses this list, so only URL lists are accepted; the private drag format
// is not named here.
QStringList CMOXFileListModel::mimeTypes() const { return {QStringLiteral("text/uri-list")}; }

// Packs the dragged files together with the repository they come from. Without a current
// repository or branch it returns null, and Qt starts no drag. Otherwise the caller owns the
// result.
QMimeData* CMOXFileListModel::mimeData(const QModelIndexList& indexes) const {
    CMOXRepoTreeModelItem* node = GetCurrentRepoModelItem();
    const CMOXFileListObj* repository = node ? node->GetRepository() : nullptr;
    const CMOXBranch* branch = node ? node->GetMyMOXBranch() : nullptr;
    if (!repository || !branch) return nullptr;
    std::vector<const CMOXFileListObj*> files;
    bool mixed = false;
    CZQString commonPath;
    for (const QModelIndex& index : indexes) {
        // A selected row supplies one index per column; taking column 0 alone adds each file once.
        if (!index.isValid() || index.column() != 0) continue;
        const auto* record = static_cast<const CMOXFileListObj*>(index.data(kRoleRecord).value<void*>());
        if (!record) continue;
        files.push_back(record);
        if (!m_recursive) continue;
        // The first file sets the path and any later one with another path marks the selection as
        // mixed. A mixed selection is sent with the shown repository as its source.
        if (files.size() == 1)
            commonPath = record->m_repositoryPath;
        else if (!(record->m_repositoryPath == commonPath))
            mixed = true;
    }
    // Files of one sub-repository of a recursive list are dragged from it.
    std::unique_ptr<CMOXFileListObj> source;
    if (m_recursive && !mixed && !files.empty() && !(commonPath == repository->m_repositoryPath)) {
        // Changes are made to a clone, because the original record is shared. It is held outside
        // this block, since repository points to it until the buffer is written.
        source.reset(repository->Clone());
        source->m_repositoryPath = commonPath;
        // The name is the part after the last slash of either kind: for Main/Src/Lib the slash is
        // at 8 and the length is 12, so Mid(9, 3) gives Lib. A path without a slash is its own
        // name.
        const int slash = std::max(commonPath.ReverseFind('/'), commonPath.ReverseFind('\\'));
        source->m_name = slash < 0 ? commonPath
                                   : commonPath.Mid(slash + 1, static_cast<int>(commonPath.GetLength()) - slash - 1);
        // The clone still has the archive id, working directory and checkout location of the
        // repository shown, which do not describe the sub-repository, so they are replaced.
        source->m_archiveID = 0xFFFFFFFFu;
        source->SetCheckoutWorkDir(CZQString());
        source->m_checkoutLocation = CZQString();
        repository = source.get();
    }
    CZQReqBuffer buffer(CZQReqBuffer::kDefaultSize, 4096);
    // The reader must follow this order: count, case flag, repository, files, branch name. The
    // count includes the repository, so three files give 4.
    buffer += static_cast<int>(files.size() + 1);
    buffer += static_cast<unsigned char>((branch->m_flags & CMOXBranch::kFlagCaseSensitive) ? 1 : 0);
    repository->WriteMembersToReqBuffer(buffer);
    for (const CMOXFileListObj* file : files) file->WriteMembersToReqBuffer(buffer);
    buffer.AddDetail(branch->m_name);
    auto* data = new QMimeData;
    // The request header at the front of the buffer is left out. QByteArray copies the bytes, so
    // the buffer may go away when the function returns.
    data->setData(QString::fromLatin1(kMOXFileListMimeType),
                  QByteArray(reinterpret_cast<const char*>(buffer.GetData()) + CZQReqBuffer::kHeaderSize,
                             int(buffer.GetLength() - CZQReqBuffer::kHeaderSize)));
    return data;
}

// Row, column and parent are ignored: wherever the drop lands, the files go to the current
// repository, in a recursive list too. Link drops and data without URLs are refused.
bool CMOXFileListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int, int, const QModelIndex&) {
    if (!data || !data->hasUrls() || action == Qt::LinkAction) return false;
    if (action == Qt::IgnoreAction) return true;
    CMOXRepoTreeModelItem* node = GetCurrentRepoModelItem();
    const CMOXFileListObj* repository = node ? node->GetRepository() : nullptr;
    if (!repository) return false;
    // The work is left to whoever receives the signal. True says only that the drop was accepted,
    // not that the files were added.
    emit signalDroppedData(data, repository);
    return true;
}

QModelIndexList CMOXFileListModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                         Qt::MatchFlags flags) const {
    // Qt's match searches the column of the start index, and the icon column has no text to find.
    // Keyboard search is therefore moved to the file name in the same row; other searches keep
    // their column.
    const QModelIndex from = m_keyboardSearch && start.isValid() ? index(start.row(), kColumnFilename) : start;
    return QAbstractItemModel::match(from, role, value, hits, flags);
}
