/*
 * Holds the rows of the risk list, one per file record, and answers what views, sorting, filtering
 * and text export ask of them. AddAnalyzeRiskObjectsToModel clones the server's records, fills in
 * remembered scores and compares each file with its working copy; the row then keeps the status,
 * type and state texts ready. Scores are also cached by record id, so they outlive the rows. The
 * rows borrow the model's custom field definitions, which therefore may change only once the rows
 * are gone. Export takes its cell texts from the same Data method as the display.
 */
#include "gui/risk/CMOXAnalyzeRiskModel.h"

#include <QMultiHash>
#include <QPixmap>

#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/dialogs/VRSaveAs.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXFileListModel.h"
#include "gui/risk/CMOXAnalyzeRiskSortFilterProxyModel.h"
#include "gui/workdirs/CMOXFileListShared.h"
#include "records/CMOXAnalyzeRiskFileList.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXRule.h"
#include "records/CMOXState.h"
#include "records/MOX_Constants.h"

namespace {

// The order has to follow the ANALYZERISKCOL_ values, because FixedHeaderText uses the column
// number as the index. The first title is empty because headerData gives the icon column a picture
// instead.
const char* const kHeaders[ANALYZERISKCOL_FIXEDCOUNT] = {
    "",       "Risk Score", "Filename",      "Version",   "Status", "Size",  "Type", "Last Check In", "Checked Out By",
    "Check Out Location", "Last Modified", "Repository", "State", "Check Out Computer"};

QString LocalDateTime(const CVRDateTime& when) {
    if (!when.IsDateTimeSet()) return QString();
    CZQString out;
    when.GetShortDateTimeLocal(out, false, false);
    return ToQString(out);
}

// Ranks the checkout state for sorting the icon column: 0 for not checked out, 1 for a plain
// checkout, 2 for an exclusive one and 3 for multiple ones, with 3 added when it is the user's
// own. An exclusive checkout by the user thus gives 2 + 3 = 5, above every checkout held only by
// others. When both the exclusive and the multiple flag are set, exclusive wins.
int CheckoutLevel(uint32_t flags) {
    if (!(flags & CMOXFileListObj::kFlagCheckedOut)) return 0;
    int level = 1;
    if (flags & CMOXFileListObj::kFlagExclusiveCheckout)
        level = 2;
    else if (flags & CMOXFileListObj::kFlagMultipleCheckouts)
        level = 3;
    if (flags & CMOXFileListObj::kFlagCheckedOutByMe) level += 3;
    return level;
}

// Rounds up to whole kilobytes: 0 stays 0, 1 and 1024 both give 1, and 1025 gives 2. The size
// column sorts by this value, so files of 1 and 1024 bytes compare as equal.
uint64_t SizeInKilobytes(int64_t size) { return static_cast<uint64_t>((size + 1023) / 1024); }

}  // namespace

// ---------------------------------------------------------------- model

CMOXAnalyzeRiskModel::CMOXAnalyzeRiskModel(QObject* parent) : CVRQAbstractModel(parent) {}

CMOXAnalyzeRiskModel::~CMOXAnalyzeRiskModel() {
    // The rows borrow the definitions: they go first.
    InitializeModel();
}

// The model keeps its own clones, so the caller's list may go away after the call. The list counts
// from 1. A null argument leaves an empty list, and with it no custom columns.
void CMOXAnalyzeRiskModel::SetCustomFieldList(const CMOXCustomFieldList* fields) {
    beginResetModel();
    auto copy = std::make_unique<CMOXCustomFieldList>();
    for (uint32_t i = 1; fields && i <= fields->GetCount(); ++i)
        if (const CMOXCustomField* field = fields->FetchCustomFieldAt(i)) copy->AddCustomField(field->Clone());
    // The rows keep pointing at the held list: they are dropped with it.
    InitializeModel();
    m_customFields = std::move(copy);
    endResetModel();
}

void CMOXAnalyzeRiskModel::EmptyModel() {
    beginResetModel();
    InitializeModel();
    endResetModel();
}

// Used ahead of a full analysis: with the cache gone, a file that comes back without a score
// cannot pick up an old one. EmptyModel alone drops the rows but keeps the scores for the next
// plain refresh.
void CMOXAnalyzeRiskModel::EmptyModelAndCache() {
    m_scoreCache.clear();
    EmptyModel();
}

// Clears the scores in the cache as well as in the rows, since a cached score would return with
// the next refresh. The rows themselves stay, so a change signal for the score column is enough
// and no model reset is needed. An empty model emits nothing, as there would be no last row to
// name.
void CMOXAnalyzeRiskModel::ClearScores() {
    m_scoreCache.clear();
    CVRQRootModelItem* root = GetRootItem();
    for (int row = 0; root && row < root->ChildCount(); ++row)
        if (auto* item = dynamic_cast<CMOXAnalyzeRiskModelItem*>(root->ChildItem(row))) item->ClearScore();
    if (root && root->ChildCount() > 0)
        emit dataChanged(index(0, ANALYZERISKCOL_SCORE), index(root->ChildCount() - 1, ANALYZERISKCOL_SCORE));
}

// Folds the difference codes of GetFileDifferences into the fewer statuses shown here. Codes 2, 3
// and 4 all count as modified, 6 and 7 as missing, and a code outside 1 to 8 becomes unknown.
int CMOXAnalyzeRiskModel::StatusForDifference(int32_t code) {
    switch (code) {
        case 1: return eStatusCurrent;
        case 2:
        case 3:
        case 4: return eStatusModified;
        case 5: return eStatusOld;
        case 6:
        case 7: return eStatusMissing;
        case 8: return eStatusOldModified;
        default: return eStatusUnknown;
    }
}

// Without a document there is nothing to compare with and the status is unknown. Without a client
// cache the comparison falls back to timestamps.
int CMOXAnalyzeRiskModel::GetFileStatus(const CZQString& fullPath, const CZQString& version,
                                        CMOXCachedClientHiddenFile* metadata, CMOXClientDoc* doc) {
    if (!doc) return eStatusUnknown;
    CMOXClientCacheManager* cache = doc->ClientCache();
    const MOXComparisonMethod method =
        cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetComparisonMethod() : kCompareByTimestamp;
    return StatusForDifference(CMOXClientDoc::GetFileDifferences(metadata, fullPath, version, method, false));
}

// Appends to the rows already there, so a caller that wants a fresh list empties the model first.
// The mainline id and the branch must already be set, as they decide which working directory is
// looked up and whether its metadata matches. The returned index is always invalid, and a null
// document adds nothing.
QModelIndex CMOXAnalyzeRiskModel::AddAnalyzeRiskObjectsToModel(CMOXAnalyzeRiskFileList& list, CMOXClientDoc* doc) {
    if (!doc) return QModelIndex();
    CMOXClientCacheManager* cache = doc->ClientCache();
    const uint32_t count = list.GetCount();
    // Rows are built repository by repository: the folder's lookups once.
    QMultiHash<QString, uint32_t> groups;
    groups.reserve(static_cast<int>(std::max<uint32_t>(count, 1)));
    // The hash has no order of its own, so this list remembers the repositories as they first
    // appear. Records 1, 2 and 3 in folders a, b and a give the order a, b, and the rows are built
    // as 1, 3, 2.
    QList<QString> order;
    for (uint32_t i = 1; i <= count; ++i) {
        const CMOXAnalyzeRiskFileListObj* item = list.FetchMOXAnalyzeRiskFileListObjAt(i);
        if (!item) continue;
        const QString key = ToQString(item->m_repositoryPath);
        if (!groups.contains(key)) order.append(key);
        groups.insert(key, i);
    }
    const std::shared_ptr<CMOXStateList> states = cache ? cache->GetStateList(nullptr) : nullptr;
    beginResetModel();
    for (const QString& key : order) {
        CZQString folder;
        const CZQString repository = CZQStringFromQString(key);
        // A working directory counts as set only if the lookup succeeds with a non-empty folder.
        // Whether that folder is on disk is asked separately, because the two cases lead to
        // different statuses.
        const bool set = cache && cache->GetLocalWorkingDirectory(repository, false, m_branch.GetDBRecordID(), folder) &&
                         !folder.IsEmpty();
        const bool exists = set && CZQFile::DoesFileExist(folder, false);
        QList<uint32_t> indexes = groups.values(key);
        // QMultiHash returns the values of a key with the latest insertion first; sorting brings
        // back the order of the server's list.
        std::sort(indexes.begin(), indexes.end());
        std::unique_ptr<CMOXCachedClientHiddenFile> metadata;
        if (set) metadata = std::make_unique<CMOXCachedClientHiddenFile>(folder, false, uint32_t(indexes.size()));
        // Applies when no comparison can be made: with a working directory set but absent on disk
        // the files are missing, and with none set their status is unknown.
        const int fallback = set ? eStatusMissing : eStatusUnknown;
        for (uint32_t at : indexes) {
            const CMOXAnalyzeRiskFileListObj* source = list.FetchMOXAnalyzeRiskFileListObjAt(at);
            if (!source) continue;
            CMOXAnalyzeRiskFileListObj* copy = source->Clone();
            // Scores travel both ways here. A scored record updates the cache, and an unscored one
            // takes its score from it. If an analysis gave record 7 a score of 2.5, a later plain
            // refresh that brings record 7 without a score shows 2.5 again.
            if (copy->m_scored) {
                m_scoreCache.insert(copy->m_recordID, copy->m_riskScore);
            } else {
                const auto cached = m_scoreCache.constFind(copy->m_recordID);
                if (cached != m_scoreCache.constEnd()) {
                    copy->m_scored = true;
                    copy->m_riskScore = *cached;
                }
            }
            int status = fallback;
            if (exists && metadata) {
                // The folder's metadata may belong to another mainline or repository. Comparing
                // versions against it would mean nothing, so the row reports the conflict instead.
                if (!metadata->IsForBranchAndRepo(m_mainlineUniqueID, copy->m_parentID)) {
                    status = eStatusWorkingDirConflict;
                } else {
                    CZQString path;
                    GetFullFilePathnameFromDirectoryAndFilename(folder, copy->m_name, path, '/');
                    status = GetFileStatus(path, copy->m_version, metadata.get(), doc);
                }
            }
            QString stateText;
            if (states)
                if (const CMOXState* state = states->FindStateWithStateID(copy->m_stateID))
                    stateText = ToShownQString(state->GetName());
            // The row takes over the clone and sets this pointer to null, so copy must not be used
            // below this line. Handing over the root as parent is the only link the row gets here.
            auto* row = new CMOXAnalyzeRiskModelItem(GetRootItem(), copy, m_customFields.get());
            row->SetTypeText();
            row->SetFileStatus(status);
            row->SetStateText(stateText);
        }
    }
    endResetModel();
    return QModelIndex();
}

QString CMOXAnalyzeRiskModel::StatusText(int status) {
    switch (status) {
        case eStatusCurrent: return QStringLiteral("current");
        case eStatusMissing: return QStringLiteral("missing");
        case eStatusModified: return QStringLiteral("modified");
        case eStatusOld: return QStringLiteral("old");
        case eStatusOldModified: return QStringLiteral("old, modified");
        case eStatusWorkingDirConflict: return QStringLiteral("working directory conflict");
        default: return QStringLiteral("unknown");
    }
}

// File types count from 1 while the table counts from 0, so type 5 reads entry 4, \"UTF-8 Text\".
// Type 0, which SetTypeText passes for a row without a record, gives \"Unknown\".
QString CMOXAnalyzeRiskModel::TypeText(int fileType) {
    static const char* const kTypes[] = {"Auto Detect", "Text",       "Binary",           "Mac Binary",
                                         "UTF-8 Text",  "UTF-16 Text", "Symlink",         "Text (CR/LF)",
                                         "Text (LF)",   "UTF-8 Text (CR/LF)", "UTF-8 Text (LF)"};
    if (fileType < 1 || fileType > 11) return QStringLiteral("Unknown");
    return QString::fromLatin1(kTypes[fileType - 1]);
}

QString CMOXAnalyzeRiskModel::FixedHeaderText(int column) {
    return column >= 0 && column < ANALYZERISKCOL_FIXEDCOUNT ? QString::fromLatin1(kHeaders[column]) : QString();
}

int CMOXAnalyzeRiskModel::columnCount(const QModelIndex&) const {
    return ANALYZERISKCOL_FIXEDCOUNT + (m_customFields ? static_cast<int>(m_customFields->GetCount()) : 0);
}

QVariant CMOXAnalyzeRiskModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0) return QVariant();
    if (section < ANALYZERISKCOL_FIXEDCOUNT) {
        switch (role) {
            case Qt::DisplayRole:
            case Qt::ToolTipRole: return FixedHeaderText(section);
            case Qt::DecorationRole:
                if (section == ANALYZERISKCOL_ICON && g_ppixmapFileColumn) return *g_ppixmapFileColumn;
                return QVariant();
            default: return QVariant();
        }
    }
    // Custom columns follow the fixed ones, and the field list counts from 1: section
    // ANALYZERISKCOL_FIXEDCOUNT is field 1, the next one field 2. CustomValue uses the same
    // mapping, and the two must stay in step or values would appear under the wrong title.
    const CMOXCustomField* field =
        m_customFields ? m_customFields->FetchCustomFieldAt(uint32_t(section - ANALYZERISKCOL_FIXEDCOUNT + 1)) : nullptr;
    if (!field) return QVariant();
    switch (role) {
        case Qt::DisplayRole: return ToShownQString(field->GetName());
        case Qt::ToolTipRole: return EscapeTooltip(field->GetName());
        // The field's record id is published under UserRole so that the two lookups below can
        // match a column to its field through the proxy.
        case Qt::UserRole: return QVariant::fromValue<uint>(field->GetDBRecordID());
        default: return QVariant();
    }
}

// Starts after the fixed columns, since those have no UserRole value and would read as id 0. The
// result is -1 when the model is not a risk proxy or no column carries the id.
int CMOXAnalyzeRiskModel::GetHeaderColumnForCustomField(const QAbstractItemModel* model, uint32_t recordID) {
    if (!qobject_cast<const CMOXAnalyzeRiskSortFilterProxyModel*>(model)) return -1;
    for (int column = ANALYZERISKCOL_FIXEDCOUNT; column < model->columnCount(); ++column)
        if (model->headerData(column, Qt::Horizontal, Qt::UserRole).toUInt() == recordID) return column;
    return -1;
}

// A fixed column yields 0, because its missing header value converts to 0; a model other than a
// risk proxy yields the largest 32-bit value.
uint32_t CMOXAnalyzeRiskModel::GetCustomFieldRecordIDForColumn(const QAbstractItemModel* model, int column) {
    if (!qobject_cast<const CMOXAnalyzeRiskSortFilterProxyModel*>(model)) return uint32_t(-1);
    return model->headerData(column, Qt::Horizontal, Qt::UserRole).toUInt();
}

// ---------------------------------------------------------------- rows

CMOXAnalyzeRiskModelItem::CMOXAnalyzeRiskModelItem(CVRQAbstractModelItem* parent, CMOXAnalyzeRiskFileListObj*& record,
                                                   const CMOXCustomFieldList* customFields)
    : CVRQAbstractModelItem(parent), m_record(record), m_customFields(customFields) {
    // Ownership of the record passes to the row, whose destructor deletes it. Clearing the
    // caller's pointer keeps it from being freed twice.
    record = nullptr;
    SetTypeText();
    m_statusText = CMOXAnalyzeRiskModel::StatusText(m_fileStatus);
}

CMOXAnalyzeRiskModelItem::~CMOXAnalyzeRiskModelItem() { delete m_record; }

void CMOXAnalyzeRiskModelItem::SetFileStatus(int status) {
    m_fileStatus = status;
    m_statusText = CMOXAnalyzeRiskModel::StatusText(status);
}

void CMOXAnalyzeRiskModelItem::SetTypeText() {
    m_typeText = CMOXAnalyzeRiskModel::TypeText(m_record ? m_record->m_fileType : 0);
}

// Resets the flag together with the number: the flag is what makes the cell blank and sorts the
// row with the unscored ones.
void CMOXAnalyzeRiskModelItem::ClearScore() {
    if (!m_record) return;
    m_record->m_scored = false;
    m_record->m_riskScore = 0.0;
}

const QPixmap* CMOXAnalyzeRiskModelItem::GetFileIcon() const {
    return m_record ? g_ppixmapFile[CMOXFileListModel::FileIconIndex(m_record->m_flags)] : nullptr;
}

// Finds the row's value for a custom column by field id, not by position, so a record may hold
// fewer values than there are fields. The definition is written on every call, even when null
// comes back. A value whose type differs from the definition or is not a known one counts as
// absent, so callers may choose the accessor by type without checking again.
const CMOXCustomFieldValue* CMOXAnalyzeRiskModelItem::CustomValue(int column, const CMOXCustomField** definition) const {
    *definition = m_customFields && column >= ANALYZERISKCOL_FIXEDCOUNT
                      ? m_customFields->FetchCustomFieldAt(uint32_t(column - ANALYZERISKCOL_FIXEDCOUNT + 1))
                      : nullptr;
    const CMOXCustomFieldValueList* values = m_record ? m_record->GetCustomFieldValues() : nullptr;
    if (!*definition || !values) return nullptr;
    for (uint32_t i = 1; i <= values->GetCount(); ++i) {
        const CMOXCustomFieldValue* value = values->FetchCustomFieldValueAt(i);
        if (value && value->GetFieldID() == (*definition)->GetDBRecordID()) {
            if (value->GetType() != (*definition)->GetType() || !CMOXCustomFieldValue::IsKnownType(value->GetType()))
                return nullptr;
            return value;
        }
    }
    return nullptr;
}

QString CMOXAnalyzeRiskModelItem::DisplayText(int column) const {
    const QVariant value = Data(column, Qt::DisplayRole);
    return value.isValid() ? value.toString() : QString();
}

QVariant CMOXAnalyzeRiskModelItem::Data(int column, int role) const {
    // Answered before the record check, so the item can be reached even from a row that has no
    // record.
    if (role == CMOXAnalyzeRiskModel::kRoleItem)
        return QVariant::fromValue(static_cast<void*>(const_cast<CMOXAnalyzeRiskModelItem*>(this)));
    if (!m_record) return QVariant();
    // The pointer is borrowed: the row still owns the record, and it dies when the model is
    // emptied. A reader must cast it back to exactly this record type, as GetFileListObjForIndex
    // does.
    if (role == CMOXAnalyzeRiskModel::kRoleRecord) return QVariant::fromValue(static_cast<void*>(m_record));
    if (role == Qt::DecorationRole) {
        if (column != ANALYZERISKCOL_ICON) return QVariant();
        const QPixmap* icon = GetFileIcon();
        return icon ? QVariant(*icon) : QVariant();
    }
    if (role != Qt::DisplayRole) return QVariant();
    const CMOXAnalyzeRiskFileListObj& r = *m_record;
    switch (column) {
        case ANALYZERISKCOL_ICON: return QVariant();
        // Shows six significant digits, so 0.12345678 reads 0.123457. Sorting compares the full
        // number, so rows with the same text may still have a fixed order between them.
        case ANALYZERISKCOL_SCORE: return r.m_scored ? QString::number(r.m_riskScore, 'g', 6) : QString();
        case ANALYZERISKCOL_FILENAME: return ToShownQString(r.m_name);
        case ANALYZERISKCOL_VERSION: return ToShownQString(r.m_version);
        case ANALYZERISKCOL_STATUS: return m_statusText;
        case ANALYZERISKCOL_SIZE: return CMOXFileListModel::SizeInKB(r.m_size);
        case ANALYZERISKCOL_TYPE: return m_typeText;
        case ANALYZERISKCOL_LASTCHECKIN: return LocalDateTime(r.m_lastCheckin);
        case ANALYZERISKCOL_LOCKEDBY: return ToShownQString(r.m_checkedOutBy);
        case ANALYZERISKCOL_CHECKOUTLOCATION: return ToShownQText(r.m_checkoutLocation, false);
        case ANALYZERISKCOL_LASTMODIFIED: return LocalDateTime(r.m_lastModified);
        case ANALYZERISKCOL_REPOSITORY: return ToShownQString(r.m_repositoryPath);
        case ANALYZERISKCOL_STATE: return m_stateText;
        case ANALYZERISKCOL_CHECKOUTMACHINE: return ToShownQString(r.m_checkoutComputer);
        default: {
            const CMOXCustomField* definition = nullptr;
            const CMOXCustomFieldValue* value = CustomValue(column, &definition);
            if (!value) return QVariant();
            // A decimal field shows every digit the value holds, with the
            // locale's decimal point and no grouping or exponent.
            if (value->GetType() == kMOXCustomFieldTypeFloat) {
                CZQString text;
                text.AppendDoubleWithSystemLocale(value->GetDouble());
                return ToQString(text);
            }
            return CMOXFileListModel::CustomFieldText(r, *definition, QLocale::system());
        }
    }
}

// Applies the local file status rules, since that status is worked out on the client after the
// reply arrives. Other rule types are passed over, and every status rule has to agree for the row
// to show.
bool CMOXAnalyzeRiskModelItem::NeedToShowItem(const CVRQAbstractSortFilterProxyModel* proxy) {
    const auto* risk = dynamic_cast<const CMOXAnalyzeRiskSortFilterProxyModel*>(proxy);
    if (!risk) return true;
    const CMOXNamedFilter& filter = risk->GetMOXFilter();
    if (!filter.IsFilterUsingClientSideFiltering()) return true;
    const CMOXRuleList& rules = filter.Rules();
    for (uint32_t i = 1; i <= rules.GetCount(); ++i) {
        const auto* rule = dynamic_cast<const CMOXLocalFileStatusRule*>(rules.FetchRuleAt(i));
        if (!rule || rule->GetRuleType() != CMOXRule::kRuleLocalFileStatus) continue;
        // The status is tested as a bit mask over the low five bits. With status 1 and set 3 the
        // result is 1, so the row is in the set: it passes an \"in list\" rule and fails a \"not
        // in list\" one. A status without a bit in that range is outside every set.
        const bool inSet = (m_fileStatus & rule->m_statusSet & 0x1f) != 0;
        if (inSet != rule->m_isInList) return false;
    }
    return true;
}

// Gives a negative, zero or positive result in ascending order. A foreign item or a missing record
// compares as equal. Most text columns and the dates sort by the record's values, not by the shown
// text.
int CMOXAnalyzeRiskModelItem::LessThanByColumn(int column, const CVRQAbstractModelItem* otherItem) const {
    const auto* other = dynamic_cast<const CMOXAnalyzeRiskModelItem*>(otherItem);
    if (!other || !m_record || !other->m_record) return 0;
    const CMOXAnalyzeRiskFileListObj& a = *m_record;
    const CMOXAnalyzeRiskFileListObj& b = *other->m_record;
    switch (column) {
        case ANALYZERISKCOL_ICON: {
            // The checkout rank decides first; on a tie a shared file comes before an unshared
            // one, and then a file with a pending change before one without.
            const int result = CompareByInteger(CheckoutLevel(a.m_flags), CheckoutLevel(b.m_flags));
            if (result != 0) return result;
            const bool sharedA = (a.m_flags & CMOXFileListObj::kFlagShared) != 0;
            const bool sharedB = (b.m_flags & CMOXFileListObj::kFlagShared) != 0;
            if (sharedA != sharedB) return sharedA ? -1 : 1;
            const bool pendingA = (a.m_flags & CMOXFileListObj::kFlagChangePending) != 0;
            const bool pendingB = (b.m_flags & CMOXFileListObj::kFlagChangePending) != 0;
            if (pendingA != pendingB) return pendingA ? -1 : 1;
            return 0;
        }
        case ANALYZERISKCOL_SCORE:
            // Unscored rows sort below all scored ones, even below a score of 0, and are equal
            // among themselves.
            if (a.m_scored != b.m_scored) return a.m_scored ? 1 : -1;
            return a.m_scored ? CompareByDouble(a.m_riskScore, b.m_riskScore) : 0;
        case ANALYZERISKCOL_FILENAME: return CompareByString(a.m_name, b.m_name, true);
        // Compared as numbers, so version 10 follows version 9, which a text comparison would
        // reverse.
        case ANALYZERISKCOL_VERSION: return CompareByInteger(a.m_version.AtoI(), b.m_version.AtoI());
        case ANALYZERISKCOL_STATUS: return CompareByInteger(m_fileStatus, other->m_fileStatus);
        case ANALYZERISKCOL_SIZE:
            return CompareByUnsignedInteger64(SizeInKilobytes(a.m_size), SizeInKilobytes(b.m_size));
        case ANALYZERISKCOL_TYPE: {
            // By text, \"UTF-16\" would come before \"UTF-8\" because 1 sorts before 8; these two
            // lines put type 5 first.
            if (a.m_fileType == 5 && b.m_fileType == 6) return -1;
            if (a.m_fileType == 6 && b.m_fileType == 5) return 1;
            return CompareByString(GetDescriptionForFileType(static_cast<enumMOXFileType>(a.m_fileType), false),
                                   GetDescriptionForFileType(static_cast<enumMOXFileType>(b.m_fileType), false), true);
        }
        case ANALYZERISKCOL_LASTCHECKIN: return CompareByCVRDateTime(a.m_lastCheckin, b.m_lastCheckin, true);
        case ANALYZERISKCOL_LOCKEDBY: return CompareByString(a.m_checkedOutBy, b.m_checkedOutBy, true);
        case ANALYZERISKCOL_CHECKOUTLOCATION: return CompareByString(a.m_checkoutLocation, b.m_checkoutLocation, true);
        case ANALYZERISKCOL_LASTMODIFIED: return CompareByCVRDateTime(a.m_lastModified, b.m_lastModified, true);
        case ANALYZERISKCOL_REPOSITORY: return CompareByString(a.m_repositoryPath, b.m_repositoryPath, true);
        case ANALYZERISKCOL_STATE: {
            // Ignores case first and then lets case decide, so state names that differ only in
            // case still get a steady order.
            const int lower = CompareByQString(m_stateText.toLower(), other->m_stateText.toLower(), Qt::CaseSensitive);
            return lower != 0 ? lower : CompareByQString(m_stateText, other->m_stateText, Qt::CaseSensitive);
        }
        case ANALYZERISKCOL_CHECKOUTMACHINE: return CompareByString(a.m_checkoutComputer, b.m_checkoutComputer, true);
        default: {
            const CMOXCustomField* definition = nullptr;
            const CMOXCustomFieldValue* va = CustomValue(column, &definition);
            const CMOXCustomFieldValue* vb = other->CustomValue(column, &definition);
            // A row without a value sorts below one that has it, and two rows without one are
            // equal. Past this line CustomValue has checked both values against their field's
            // type, so the type of the first chooses the comparison for both.
            if (!va || !vb) return va == vb ? 0 : (va ? 1 : -1);
            switch (va->GetType()) {
                case kMOXCustomFieldTypeInteger:
                case kMOXCustomFieldTypeCheckBox: return CompareByInteger(va->GetInteger(), vb->GetInteger());
                case kMOXCustomFieldTypeFloat: return CompareByDouble(va->GetDouble(), vb->GetDouble());
                case kMOXCustomFieldTypeDateTime: {
                    const auto* field = dynamic_cast<const CMOXCustomDateTimeField*>(definition);
                    // A field that leaves out the time compares by date alone, so two values on
                    // the same day are equal.
                    const bool withTime = field && field->IncludesTime();
                    return CompareByCVRDateTime(va->GetDateTime(), vb->GetDateTime(), withTime);
                }
                default: return CompareByString(va->GetText(), vb->GetText(), true);
            }
        }
    }
}

void CMOXAnalyzeRiskModelItem::AddObjToSharedList(CMOXFileListShared& list) const {
    if (m_record) list.AddMOXFileListObjToList(m_record, true, true);
}

void CMOXAnalyzeRiskModelItem::AppendOutputAsCSV(QString& text, const QList<int>& columns) const {
    // A cell holding a comma, a quote or a line end is quoted, so that a row
    // always reads back as its cells.
    QStringList cells;
    // The column list sets both the choice and the order of the cells, which here and in the two
    // methods below hold the displayed text.
    for (int column : columns) cells << ToQString(VRCsvField(DisplayText(column)));
    text += cells.join(QStringLiteral(", "));
    text += QLatin1Char('\n');
}

void CMOXAnalyzeRiskModelItem::AppendOutputAsText(QString& text, const QList<int>& columns) const {
    QStringList cells;
    for (int column : columns) cells << ToQString(VRTabField(DisplayText(column)));
    text += cells.join(QLatin1Char('\t'));
    text += QLatin1Char('\n');
}

void CMOXAnalyzeRiskModelItem::AppendOutputAsHTML(QString& text, const QList<int>& columns) const {
    text += QStringLiteral("<tr>");
    for (int column : columns) {
        const QString cell = DisplayText(column);
        text += QStringLiteral("<td>");
        // An empty cell gets a non-breaking space, written directly because it is markup already;
        // other text passes through VRHtmlText first.
        text += cell.isEmpty() ? QStringLiteral("&nbsp;") : ToQString(VRHtmlText(cell));
        text += QStringLiteral("</td>");
    }
    text += QStringLiteral("</tr>\n");
}
