/*
 * Turns the server's preview records for a changelist into table rows, works out which rollbacks
 * suit a row, and words them for the view and the exports. AddPreviewListToModel clones the
 * records, adjusts resolutions that need an impossible merge, and then creates the rows and checks
 * the user's right. That order matters, because the right depends on the final resolution. The row
 * predicates read the record's status, resolution and reason flags together with that stored
 * right. The view reads through Data, sorting through LessThanByColumn and the exports through
 * GetExportText, so they share the same cell texts. The proxy adds the disabled state of finished
 * rows.
 */
#include "gui/operations/CMOXRollbackChangesPreviewModel.h"

#include <QPixmap>

#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRSaveAs.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXRollbackChangePreview.h"

const char* const RCEVENTCOL_STATUS = "Status";
const char* const RCEVENTCOL_FILE = "File";
const char* const RCEVENTCOL_REPO = "Repository";
const char* const RCEVENTCOL_VERSION = "Version";
const char* const RCEVENTCOL_CLACTION = "Changelist Action";
const char* const RCEVENTCOL_RBRESOLUTION = "Rollback Resolution";
const char* const RCEVENTCOL_REASON = "Reason";
const char* const RCSTATUS_PREVIEWOK = "Preview OK";
const char* const RCSTATUS_WARNING = "Warning";
const char* const RCSTATUS_ERROR = "Error";
const char* const RCSTATUS_SUCCESS = "Success";
const char* const RCRESOLUTION_NOTNEEDED = "No resolution required";
const char* const RCRESOLUTION_UNAVAILABLE = "No resolution available";
const char* const RCRESOLUTION_MOVEFILE = "Move file";
const char* const RCRESOLUTION_MOVEREPO = "Move repository";
const char* const RCRESOLUTION_REMOVEFILE = "Remove file";
const char* const RCRESOLUTION_REMOVEREPO = "Remove repository";
const char* const RCRESOLUTION_RENAMEFILE = "Rename file";
const char* const RCRESOLUTION_RENAMEREPO = "Rename repository";
const char* const RCRESOLUTION_RESTOREFILE = "Restore file";
const char* const RCRESOLUTION_RESTOREREPO = "Restore repository";
const char* const RCRESOLUTION_MERGEFILE = "Merge locally";
const char* const RCRESOLUTION_ROLLBACKCHANGE = "Rollback change";
const char* const RCRESOLUTION_ROLLBACKFILE = "Rollback file";

namespace {

using Item = CMOXRollbackChangesPreviewModelItem;
using Preview = CMOXRollbackChangePreview;

// An event with this id is not asked about merging. It counts as not mergeable, yet does not get
// the binary flag for it.
constexpr uint32_t kNoFileID = 0xFFFFFFFFu;
// Security commands of the resolutions.
constexpr uint32_t kCommandMove = 87, kCommandRemoveFile = 26, kCommandRenameFile = 47, kCommandAddFile = 25,
                   kCommandCheckInOut = 28, kCommandNone = 99;

// Shared first test of CanRollbackChange, CanRollbackFile and CanMergeLocally. A row in error or
// already rolled back fails it, whatever its resolution says.
bool IsPreviewOrWarning(const Preview& p) {
    return p.m_status == Preview::kStatusPreviewOk || p.m_status == Preview::kStatusWarning;
}

// The pixmaps are shared globals, so the caller must not delete them. An unknown status gives
// null, which GetStatusIcon turns into an empty icon.
QPixmap* StatusPixmap(int16_t status) {
    switch (status) {
        case Preview::kStatusPreviewOk:
            return g_ppixmapListOkPreview;
        case Preview::kStatusWarning:
            return g_ppixmapListWarning;
        case Preview::kStatusError:
            return g_ppixmapListError;
        case Preview::kStatusSuccess:
            return g_ppixmapListOk;
        default:
            return nullptr;
    }
}

// Whether an event of a type that may concern a repository does.
template <typename Event>
bool AppliesToRepository(const CMOXChangelistEvent& event) {
    // The cast also guards against an event whose type number and class disagree: it yields null,
    // the answer is false, and IsFileEvent then treats the event as a file event.
    const auto* kind = dynamic_cast<const Event*>(&event);
    return kind && kind->m_isRepository;
}

// The reasons in their fixed order: the bit, the forms for a file event and
// for a repository event (first, then continuation).
struct Reason {
    uint16_t bit;
    const char* fileFirst;
    const char* fileNext;
    const char* repoFirst;
    const char* repoNext;
};
// The table order is the order of the words in the Reason column, independent of the bit values.
// The continuation forms carry their own comma and lower-case start, so a new entry needs both
// forms for files and for repositories.
const Reason kReasons[] = {
    {Preview::kReasonNewFile, "New file added", ", new file added", "New file added", ", new file added"},
    {Preview::kReasonAlreadyRolledBack, "Already rolled back", ", already rolled back", "Already rolled back",
     ", already rolled back"},
    {Preview::kReasonDestroyed, "File destroyed", ", file destroyed", "Repository destroyed",
     ", repository destroyed"},
    {Preview::kReasonNameDiffers, "Name different than renamed to", ", name different than renamed to",
     "Name different than renamed to", ", name different than renamed to"},
    {Preview::kReasonRepositoryDiffers, "Repository different than moved to repository",
     ", repository different than moved to repository", "Repository different than moved to repository",
     ", repository different than moved to repository"},
    // 0x10 is worded by bit 0x400 (below).
    {Preview::kReasonNeedsMerge, nullptr, nullptr, nullptr, nullptr},
    {Preview::kReasonRepositoryNotEmpty, "Repository not empty", ", repository not empty",
     "Repository not empty", ", repository not empty"},
    {Preview::kReasonNotFound, "File not found", ", file not found", "Repository not found",
     ", repository not found"},
    {Preview::kReasonNotLatestVersion, "Not latest version", ", not latest version", "Not latest version",
     ", not latest version"},
    {Preview::kReasonRemoved, "File removed", ", file removed", "Repository removed", ", repository removed"},
    {Preview::kReasonNoLongerRemoved, "File no longer removed", ", file no longer removed",
     "Repository no longer removed", ", repository no longer removed"},
    {Preview::kReasonLocked, "File locked", ", file locked", "Contains locked files",
     ", contains locked files"},
};

}  // namespace

// ---------------------------------------------------------------- rows

Item::CMOXRollbackChangesPreviewModelItem(CVRQAbstractModelItem* parent, CMOXRollbackChangePreview*& preview)
    : CVRQAbstractModelItem(parent), m_preview(preview) {
    // The record now belongs to the row's unique_ptr. Clearing the caller's pointer keeps it from
    // being deleted a second time.
    preview = nullptr;
}

// Defined here and not in the header, because the unique_ptr needs the complete record type to
// delete it and the header only forward-declares that type.
Item::~CMOXRollbackChangesPreviewModelItem() = default;

// Stores the answer for the three rollback predicates, which do not ask the cache again. If the
// record's resolution or the user's rights change later, this must be called again to take effect.
void Item::CheckSecurity(CMOXClientDoc* doc) {
    // Reset first, so that the early return for a missing document, record or cache leaves the
    // right denied and not at an older answer.
    m_securityGranted = false;
    CMOXClientCacheManager* cache = doc && m_preview ? doc->ClientCache() : nullptr;
    if (!cache) return;
    CZQString path;
    GetFullFilePathnameFromDirectoryAndFilename(m_preview->m_repository, m_preview->m_itemName, path);
    m_securityGranted = cache->CanUserDo(path, m_preview->m_branch, GetCommandIDForResolution());
}

// The file and repository forms of a resolution share one command: 3 and 4, for example, both ask
// for the remove right. Restoring (7 and 8) is checked as adding. A missing record becomes -1 and
// ends in the default, as does resolution 0.
uint32_t Item::GetCommandIDForResolution() const {
    switch (m_preview ? m_preview->m_resolution : -1) {
        case 1:
        case 2:
            return kCommandMove;
        case 3:
        case 4:
            return kCommandRemoveFile;
        case 5:
        case 6:
            return kCommandRenameFile;
        case 7:
        case 8:
            return kCommandAddFile;
        case 9:
        case 10:
            return kCommandCheckInOut;
        default:
            return kCommandNone;
    }
}

// Remove, rename and move events can concern either kind, so their own flag decides, while
// creating a repository is by nature a repository event. Without a record or event the answer is
// true, so callers that care must test for the event themselves, as DisplayText and GetReasonText
// do.
bool Item::IsFileEvent() const {
    const CMOXChangelistEvent* event = m_preview ? m_preview->GetChangelistEvent() : nullptr;
    if (!event) return true;
    switch (event->GetType()) {
        case kEventOptionsRemove:
            return !AppliesToRepository<CMOXChangelistRemoveEvent>(*event);
        case kEventOptionsRename:
            return !AppliesToRepository<CMOXChangelistRenameEvent>(*event);
        case kEventOptionsMove:
            return !AppliesToRepository<CMOXChangelistMoveEvent>(*event);
        case kEventOptionsCreateRepository:
            return false;
        default:
            return true;
    }
}

bool Item::IsCheckInEvent() const { return GetEventType() == kEventOptionsCheckIn; }

bool Item::IsDestroyEvent() const {
    const CMOXChangelistEvent* event = m_preview ? m_preview->GetChangelistEvent() : nullptr;
    // Casting a null event gives null again, so a row without record or event simply answers
    // false.
    const auto* remove = dynamic_cast<const CMOXChangelistRemoveEvent*>(event);
    return remove && remove->GetType() == kEventOptionsRemove && remove->m_destroy;
}

bool Item::IsNotFoundError() const {
    return m_preview && (m_preview->m_reasonFlags & Preview::kReasonNotFound);
}

int32_t Item::GetEventType() const {
    const CMOXChangelistEvent* event = m_preview ? m_preview->GetChangelistEvent() : nullptr;
    return event ? event->GetType() : kNoEventType;
}

// Covers the direct undo of the event, such as moving back, renaming back or restoring.
// Resolutions that stand for no action or for going back to a version are refused, and so is a
// change that needs a merge. Such a merge row can still pass CanRollbackFile or CanMergeLocally,
// so the three answers must be asked separately.
bool Item::CanRollbackChange() const {
    if (!m_preview || !IsPreviewOrWarning(*m_preview)) return false;
    const int16_t resolution = m_preview->m_resolution;
    if (resolution == 0 || resolution == Preview::kResolutionRollbackToVersion ||
        resolution == Preview::kResolutionNone)
        return false;
    return !(m_preview->m_reasonFlags & Preview::kReasonNeedsMerge) && m_securityGranted;
}

// Accepts a change that could be undone as well as one that can only go back to a version. The
// needs-merge flag is not looked at, since replacing the file with an earlier version requires no
// merge.
bool Item::CanRollbackFile() const {
    if (!m_preview || !IsPreviewOrWarning(*m_preview)) return false;
    const int16_t resolution = m_preview->m_resolution;
    return (resolution == Preview::kResolutionRollbackChange ||
            resolution == Preview::kResolutionRollbackToVersion) &&
           m_securityGranted;
}

// The needs-merge flag is not required: a file change that could be rolled back directly may be
// merged locally too. The binary flag set in AddPreviewListToModel is what rules out files the
// client cannot merge.
bool Item::CanMergeLocally() const {
    return m_preview && IsPreviewOrWarning(*m_preview) && IsFileEvent() &&
           !(m_preview->m_reasonFlags & Preview::kReasonBinary) &&
           m_preview->m_resolution == Preview::kResolutionRollbackChange && m_securityGranted;
}

// Weaker than CanMergeLocally: it looks at the kind of item alone and ignores status, resolution
// and the user's right. It must not be used to decide whether a rollback may run.
bool Item::CanMerge() const {
    return m_preview && IsFileEvent() && !(m_preview->m_reasonFlags & Preview::kReasonBinary);
}

QString Item::GetStatusText() const {
    switch (m_preview ? m_preview->m_status : -1) {
        case Preview::kStatusPreviewOk:
            return RCSTATUS_PREVIEWOK;
        case Preview::kStatusWarning:
            return RCSTATUS_WARNING;
        case Preview::kStatusError:
            return RCSTATUS_ERROR;
        case Preview::kStatusSuccess:
            return RCSTATUS_SUCCESS;
        default:
            return QString();
    }
}

QIcon Item::GetStatusIcon() const {
    QPixmap* pixmap = m_preview ? StatusPixmap(m_preview->m_status) : nullptr;
    if (!pixmap || pixmap->isNull()) return QIcon();
    // A disabled row (rolled back) keeps its coloured icon.
    QIcon icon(*pixmap);
    // Without a pixmap for the disabled mode, Qt would derive a greyed one for the rows that the
    // proxy's flags() disables.
    icon.addPixmap(*pixmap, QIcon::Disabled);
    return icon;
}

QString Item::GetResolutionText() const {
    if (!m_preview || !m_preview->GetChangelistEvent()) return QString();
    switch (m_preview->m_resolution) {
        // Resolution 0 has two meanings, told apart by the status: a row that succeeded needs
        // nothing more, while in another status there is no way to undo the event.
        case 0:
            return m_preview->m_status == Preview::kStatusSuccess ? RCRESOLUTION_NOTNEEDED
                                                                  : RCRESOLUTION_UNAVAILABLE;
        case 1:
            return RCRESOLUTION_MOVEFILE;
        case 2:
            return RCRESOLUTION_MOVEREPO;
        case 3:
            return RCRESOLUTION_REMOVEFILE;
        case 4:
            return RCRESOLUTION_REMOVEREPO;
        case 5:
            return RCRESOLUTION_RENAMEFILE;
        case 6:
            return RCRESOLUTION_RENAMEREPO;
        case 7:
            return RCRESOLUTION_RESTOREFILE;
        case 8:
            return RCRESOLUTION_RESTOREREPO;
        // One resolution has two wordings, matching the predicates: with the needs-merge flag
        // CanRollbackChange refuses, so the text names the local merge instead. Rows the client
        // cannot merge do not get here with that flag, as AddPreviewListToModel has changed their
        // resolution.
        case Preview::kResolutionRollbackChange:
            return (m_preview->m_reasonFlags & Preview::kReasonNeedsMerge) ? RCRESOLUTION_MERGEFILE
                                                                           : RCRESOLUTION_ROLLBACKCHANGE;
        case Preview::kResolutionRollbackToVersion:
            return RCRESOLUTION_ROLLBACKFILE;
        default:
            return RCRESOLUTION_UNAVAILABLE;
    }
}

// Joins the wording of the set bits in table order. A mergeable file with needs-merge and locked
// set reads "Auto-merge conflict, file locked". One that cannot be merged and was switched to a
// file rollback reads "Binary file changed, not latest version".
QString Item::GetReasonText() const {
    if (!m_preview || !m_preview->GetChangelistEvent()) return QString();
    const uint16_t flags = m_preview->m_reasonFlags;
    const bool file = IsFileEvent();
    QString text;
    for (const Reason& reason : kReasons) {
        // The binary bit has no table entry, so a file that is merely binary shows no reason for
        // it. It only changes the wording of needs-merge below.
        if (!(flags & reason.bit)) continue;
        const char* first = file ? reason.fileFirst : reason.repoFirst;
        const char* next = file ? reason.fileNext : reason.repoNext;
        // This entry holds null pointers in the table, so its words must be filled in before the
        // text is appended.
        if (reason.bit == Preview::kReasonNeedsMerge) {
            const bool binary = flags & Preview::kReasonBinary;
            first = binary ? "Binary file changed" : "Auto-merge conflict";
            next = binary ? ", binary file changed" : ", auto-merge conflict";
        }
        text += QString::fromUtf8(text.isEmpty() ? first : next);
    }
    return text;
}

// The status column falls to the default and stays empty, because the view shows an icon there.
// GetExportText supplies the words for it.
QString Item::DisplayText(int column) const {
    const CMOXChangelistEvent* event = m_preview ? m_preview->GetChangelistEvent() : nullptr;
    if (!event) return QString();
    switch (column) {
        case kColumnFile:
            // A repository event leaves the File column blank. Its name appears in the Repository
            // column instead, joined to the parent path.
            return IsFileEvent() ? ToShownQString(m_preview->m_itemName) : QString();
        case kColumnRepository: {
            if (IsFileEvent()) return ToShownQString(m_preview->m_repository);
            CZQString path;
            GetFullFilePathnameFromDirectoryAndFilename(m_preview->m_repository, m_preview->m_itemName, path);
            return ToShownQString(path);
        }
        case kColumnVersion:
            return ToShownQString(m_preview->GetChangelistEventVersion());
        case kColumnAction:
            return QString::fromUtf8(event->GetNameForEventType());
        case kColumnResolution:
            return GetResolutionText();
        case kColumnReason:
            return GetReasonText();
        default:
            return QString();
    }
}

QString Item::GetExportText(int column) const {
    return column == kColumnStatus ? GetStatusText() : DisplayText(column);
}

QVariant Item::Data(int column, int role) const {
    if (role == Qt::DisplayRole) {
        // Without an event the cell gives an invalid variant, not an empty string. The status icon
        // below needs just the record, so such a row can still show one.
        if (!m_preview || !m_preview->GetChangelistEvent()) return QVariant();
        return DisplayText(column);
    }
    if (role == Qt::DecorationRole) {
        if (column != kColumnStatus) return QVariant();
        const QIcon icon = GetStatusIcon();
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    // The pointer is wrapped as void*, so a reader must take it out as void* and cast it back to
    // the record type. It stays owned by the row and must not be deleted or kept beyond the row's
    // life.
    if (role == kRecordRole)
        return QVariant::fromValue<void*>(const_cast<CMOXRollbackChangePreview*>(m_preview.get()));
    return QVariant();
}

// Despite the name this is a three-way result, not a yes or no. A row with a record ranks above
// one without, and two rows without records are equal.
int Item::LessThatByStatus(const CMOXRollbackChangesPreviewModelItem* other) const {
    if (!other) return 1;
    const Preview* mine = m_preview.get();
    const Preview* theirs = other->m_preview.get();
    if (!mine || !theirs) return mine ? 1 : theirs ? -1 : 0;
    return CompareByInteger(mine->m_status, theirs->m_status);
}

// Three-way like LessThatByStatus, which handles the status column because its display text is
// empty. An item of another class ranks below this row, and an unknown column compares as equal.
int Item::LessThanByColumn(int column, const CVRQAbstractModelItem* other) const {
    const auto* row = dynamic_cast<const Item*>(other);
    if (!row) return 1;
    if (column < 0 || column >= kColumnCount) return 0;
    if (column == kColumnStatus) return LessThatByStatus(row);
    // Versions are compared as numbers, so 9 sorts before 10, where text order would put "10"
    // first. Text that is not a number counts as 0.
    if (column == kColumnVersion)
        return CompareByInteger(DisplayText(column).toInt(), row->DisplayText(column).toInt());
    return CompareByQString(DisplayText(column), row->DisplayText(column), Qt::CaseInsensitive);
}

// Appends to what is already in the buffer, so a caller can add row after row. The numbers in the
// list are model columns, and their order in the list is the order of the cells. An empty list
// still writes a line break.
void Item::AppendOutputAsCSV(CZQString& out, const QList<int>& columns) const {
    for (int i = 0; i < columns.size(); ++i) {
        if (i > 0) out += ", ";
        out += VRCsvField(GetExportText(columns[i]));
    }
    out += "\n";
}

void Item::AppendOutputAsText(CZQString& out, const QList<int>& columns) const {
    for (int i = 0; i < columns.size(); ++i) {
        if (i > 0) out += "\t";
        out += VRTabField(GetExportText(columns[i]));
    }
    out += "\n";
}

void Item::AppendOutputAsHTML(CZQString& out, const QList<int>& columns) const {
    out += "<tr>";
    for (int column : columns) {
        // Fetched before the cell is written, because an empty text is replaced by a non-breaking
        // space so that the cell keeps some content.
        const QString text = GetExportText(column);
        out += "<td>";
        if (text.isEmpty())
            out += "&nbsp;";
        else
            out += VRHtmlText(text);
        out += "</td>";
    }
    out += "</tr>\n";
}

// ---------------------------------------------------------------- model

CMOXRollbackChangesPreviewModel::CMOXRollbackChangesPreviewModel(QObject* parent)
    : CVRQAbstractModel(parent) {}

int CMOXRollbackChangesPreviewModel::columnCount(const QModelIndex&) const { return Item::kColumnCount; }

QVariant CMOXRollbackChangesPreviewModel::headerData(int section, Qt::Orientation orientation,
                                                     int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    // Indexed directly by section, so the order must match the Column enum. The range check below
    // keeps a bad section from reading past the array.
    static const char* const headers[] = {RCEVENTCOL_STATUS,  RCEVENTCOL_FILE,     RCEVENTCOL_REPO,
                                          RCEVENTCOL_VERSION, RCEVENTCOL_CLACTION, RCEVENTCOL_RBRESOLUTION,
                                          RCEVENTCOL_REASON};
    if (section < 0 || section >= Item::kColumnCount) return QVariant();
    return QString::fromUtf8(headers[section]);
}

void CMOXRollbackChangesPreviewModel::EmptyModel() { DeleteNodeAtIndex(QModelIndex()); }

// Works in two passes: it first collects the copies, then inserts them. beginInsertRows must be
// told the exact range beforehand, and the number of usable records is known only after the first
// pass. Rows are added behind those already present; a null list or document changes nothing.
void CMOXRollbackChangesPreviewModel::AddPreviewListToModel(const CMOXRollbackChangePreviewList* list,
                                                            CMOXClientDoc* doc) {
    if (!list || !doc) return;
    const int first = GetRootItem()->ChildCount();
    QList<CMOXRollbackChangePreview*> copies;
    // The list counts from 1, so the last valid position equals GetCount().
    for (uint32_t i = 1; i <= list->GetCount(); ++i) {
        const CMOXRollbackChangePreview* record = list->FetchPreviewAt(i);
        CMOXRollbackChangePreview* copy = record ? record->Clone() : nullptr;
        // A missing record or failed clone is skipped, so row numbers need not match positions in
        // the list.
        if (!copy) continue;
        const CMOXChangelistEvent* event = copy->GetChangelistEvent();
        // Stays false for a record without an event or file id, so the switch to a file rollback
        // below can apply to those as well.
        bool mergeable = false;
        if (event && event->m_fileID != kNoFileID) {
            mergeable = doc->CanFileBeMerged(copy->m_itemName, copy->m_fileType);
            // Kept on the copy so that CanMerge, CanMergeLocally and GetReasonText can use the
            // answer without asking the document again.
            if (!mergeable) copy->m_reasonFlags |= Preview::kReasonBinary;
        }
        // A change that needs a merge the client cannot make: the file goes
        // back to the version before it instead.
        if (!mergeable && copy->m_resolution == Preview::kResolutionRollbackChange &&
            (copy->m_reasonFlags & Preview::kReasonNeedsMerge)) {
            // With this resolution CanRollbackChange and CanMergeLocally refuse the row, and
            // CanRollbackFile can still accept it. The needs-merge flag is left set, so the reason
            // text keeps explaining why.
            copy->m_resolution = Preview::kResolutionRollbackToVersion;
            copy->m_reasonFlags |= Preview::kReasonNotLatestVersion;
        }
        copies << copy;
    }
    // With no copies the last row would be one below the first, which is not a valid range for
    // beginInsertRows.
    if (copies.isEmpty()) return;
    // The last row is inclusive: with 4 rows present and 3 copies, the range is 4 to 6.
    beginInsertRows(QModelIndex(), first, first + copies.size() - 1);
    for (CMOXRollbackChangePreview* copy : copies) {
        // The constructor attaches the row to the root and takes the record. It clears just the
        // loop's own variable, so the pointers left in the list still name records that now belong
        // to rows and must not be deleted through it.
        auto* row = new Item(GetRootItem(), copy);
        // Done after the resolution is final and before endInsertRows, so the right is already
        // known when views are told about the new rows.
        row->CheckSecurity(doc);
    }
    endInsertRows();
}

// Emptying comes first and does not depend on the arguments, so a null list or document leads to
// no new rows rather than to the old ones being kept.
void CMOXRollbackChangesPreviewModel::UpdatePreviewModelItems(const CMOXRollbackChangePreviewList* list,
                                                              CMOXClientDoc* doc) {
    EmptyModel();
    AddPreviewListToModel(list, doc);
}

// Takes a row of this model. A row number from a sorted view must be mapped through the proxy
// first.
CMOXRollbackChangesPreviewModelItem* CMOXRollbackChangesPreviewModel::RowAt(int row) const {
    return dynamic_cast<Item*>(GetRootItem()->ChildItem(row));
}

// Rows with a warning are left out, even where CanRollbackChange would accept them. The indexes
// are appended to the list without clearing it and belong to this model, column 0, so a view on
// the proxy needs them mapped.
void CMOXRollbackChangesPreviewModel::GetPreviewOKItems(QList<QModelIndex>& out,
                                                        bool onlyRollbackable) const {
    for (int i = 0; i < GetRootItem()->ChildCount(); ++i) {
        const Item* row = RowAt(i);
        const Preview* record = row ? row->GetPreview() : nullptr;
        if (!record || record->m_status != Preview::kStatusPreviewOk) continue;
        if (onlyRollbackable && !row->CanRollbackChange()) continue;
        out << index(i, 0);
    }
}

bool CMOXRollbackChangesPreviewModel::ModelContainsPreviewOKItems(bool onlyRollbackable) const {
    QList<QModelIndex> rows;
    GetPreviewOKItems(rows, onlyRollbackable);
    return !rows.isEmpty();
}

// ---------------------------------------------------------------- proxy

CMOXRollbackChangesPreviewSortFilterProxyModel::CMOXRollbackChangesPreviewSortFilterProxyModel(
    QObject* parent, CMOXRollbackChangesPreviewModel* source, QTreeView* view)
    : CVRQTreeViewSortFilterProxyModel(parent, source, view) {}

// Clears the enabled bit alone and leaves the rest as the base class gave it. The status is read
// at each call, so a record that turns to success is disabled at the next query without the row
// being rebuilt.
Qt::ItemFlags CMOXRollbackChangesPreviewSortFilterProxyModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags result = CVRQTreeViewSortFilterProxyModel::flags(index);
    if (!index.isValid()) return result;
    const auto* row = dynamic_cast<const Item*>(GetItemForIndex(index));
    if (row && row->GetPreview() && row->GetPreview()->m_status == Preview::kStatusSuccess)
        result &= ~Qt::ItemIsEnabled;
    return result;
}
