/*
 * Turns a list of repository and file records into rows that show how the server's files differ
 * from those on disk. Each row works out its status when it takes its record, using the reader for
 * its folder's metadata; a scan of the disk then adds rows for entries that matched none, so the
 * server rows must be in place first. The same rows serve a tree and a flat list, and in the flat
 * list they borrow readers from the repositories they came from. The push variant adds check boxes
 * and action texts. The proxy filters and sorts, and tells the rows whether they are expanded or
 * flat.
 */
#include "gui/workdirs/CMOXWorkingDirDiffModel.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTreeView>
#include <string>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/models/MOXExportCells.h"
#include "gui/models/CMOXFileListModel.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/MOXCloakedRepoList.h"

// Column one sorts by these texts as well as showing them, so a changed wording also moves rows:
// "different" stands before "identical" now because of its letters, not because of its status
// number.
const char* const WORKINGDIRDIFFSTATUS_UNKNOWN = "<unknown>";
const char* const WORKINGDIRDIFFSTATUS_IDENTICAL = "identical";
const char* const WORKINGDIRDIFFSTATUS_DIFFERENT = "different";
const char* const WORKINGDIRDIFFSTATUS_DIFFTIMESTAMP = "different timestamps";
const char* const WORKINGDIRDIFFSTATUS_DIFFCONTENTS = "different contents";
const char* const WORKINGDIRDIFFSTATUS_DIFFVERSIONS = "different versions";
const char* const WORKINGDIRDIFFSTATUS_MISSINGLOCAL = "missing locally";
const char* const WORKINGDIRDIFFSTATUS_MISSINGSERVER = "missing on server";
const char* const WORKINGDIRDIFFSTATUS_MISSINGREPO = "missing repository";
// Stands for a closed repository in the tree whose own status is unknown but which has a
// difference somewhere below it.
const char* const WORKINGDIRDIFFSTATUS_COLLAPSEDDIFF = "<differences>";
// The push rows' counterpart to the status texts. Several can be joined for one closed repository,
// in the order that BuildActionStringForCollapedRepo lists them.
const char* const SYNCREPOSITORYSTATUS_CREATEREPO = "Create repository";
const char* const SYNCREPOSITORYSTATUS_ADDFILE = "Add file";
const char* const SYNCREPOSITORYSTATUS_CHECKIN = "Check In";
const char* const SYNCREPOSITORYSTATUS_CHECKINOLD = "Check In (old version)";
const char* const SYNCREPOSITORYSTATUS_REMOVEREPO = "Remove repository";
const char* const SYNCREPOSITORYSTATUS_REMOVEFILE = "Remove file";
const char* const WORKINGDIRDIFFCOLUMN_REPOFILE = "Repository/File";
const char* const WORKINGDIRDIFFCOLUMN_DIFFERENCES = "Differences";
const char* const WORKINGDIRDIFFCOLUMN_ACTION = "Action";
const char* const WORKINGDIRDIFFCOLUMN_FILENAME = "Filename";
const char* const WORKINGDIRDIFFCOLUMN_REPOSITORY = "Repository";
const char* const WORKINGDIRDIFFCOLUMN_DIRECTORY = "Directory";
const char* const HIDDENFILENAME = ".MyMOXServerInfo";
// Data() picks one of these row colours from the status. An identical row gets none.
const QColor DIFFBGCOLOR_MISSINGLOCAL(254, 232, 229);
const QColor DIFFBGCOLOR_MISSINGSERVER(229, 247, 227);
const QColor DIFFBGCOLOR_DIFFERENT(249, 246, 205);
const QColor DIFFBGCOLOR_COLLAPSEDDIFF(245, 245, 235);

namespace {

// A record with this ID has no counterpart on the server; SetMOXFileListObject gives it the status
// "missing on server" without asking for a comparison.
constexpr uint32_t kNoId = 0xFFFFFFFFu;

// True for a folder as well as for a file, since only read permission is asked for. An empty path
// is refused before the system call.
bool CanRead(const CZQString& path) {
    return !path.IsEmpty() && ::access(path.GetSafeStringPtr(), R_OK) == 0;
}

// Puts in the "/" without looking at either part: "/w" and "a.c" give "/w/a.c", but an empty
// folder gives "/a.c", a path at the root of the disk. Callers therefore check for an empty folder
// before they trust the result.
CZQString Joined(const CZQString& folder, const CZQString& name) {
    CZQString path(folder);
    path += "/";
    path += name;
    return path;
}

// The byte array is held in a local because constData() points into it and must stay valid until
// the append is done.
void AppendUtf8(CZQString& out, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    out += reinterpret_cast<const unsigned char*>(bytes.constData());
}

// A difference in timestamp alone is left out: the filter has a separate switch for it, and the
// row colour tests it separately.
bool IsChangedStatus(int32_t status) {
    return status == kWorkingDirDiffDifferent || status == kWorkingDirDiffContents ||
           status == kWorkingDirDiffVersions || status == kWorkingDirDiffVersionsChanged;
}

// A repository with one of these statuses is a result in itself. Other repositories mostly hold
// rows together, so reports leave them out and the flat list keeps them in place as containers.
bool IsMissingStatus(int32_t status) {
    return status == kWorkingDirDiffMissingLocal || status == kWorkingDirDiffMissingServer;
}

// Null for a null item and for an item of another class, so callers can pass on whatever
// ChildItem() or GetParent() gave them.
CMOXWorkingDirDiffModelItem* DiffItem(CVRQAbstractModelItem* item) {
    return dynamic_cast<CMOXWorkingDirDiffModelItem*>(item);
}

// Also null for a plain comparison row. The walks up through the parents end on that null.
CMOXSyncRepositoryModelItem* PushItem(CVRQAbstractModelItem* item) {
    return dynamic_cast<CMOXSyncRepositoryModelItem*>(item);
}

}  // namespace

// Returns a copy, and an empty string when the record has no checkout folder, so callers test for
// empty and not for null.
CZQString MOXLocalFolderOf(const CMOXFileListObj& record) {
    const CZQString* folder = record.GetCheckoutWorkDir();
    return folder ? *folder : CZQString();
}

// ---------------------------------------------------------------- items

CMOXWorkingDirDiffModelItem::CMOXWorkingDirDiffModelItem(CVRQAbstractModelItem* parent,
                                                         CMOXFileListObj* record,
                                                         CMOXCachedClientHiddenFile* borrowedReader)
    : CVRQAbstractModelItem(parent), m_borrowedReader(borrowedReader) {
    // The status is worked out during construction, so the parent must already hold its record: a
    // file row without a borrowed reader asks its parent for one. The borrowed reader is set
    // before this call for the same reason.
    SetMOXFileListObject(record);
}

CMOXWorkingDirDiffModelItem::~CMOXWorkingDirDiffModelItem() {
    // The children may borrow this row's reader: they go first.
    ClearChildList();
}

CMOXWorkingDirDiffModel* CMOXWorkingDirDiffModelItem::DiffModel() const {
    return qobject_cast<CMOXWorkingDirDiffModel*>(GetModel());
}

bool CMOXWorkingDirDiffModelItem::IsRepository() const { return m_record && m_record->IsRepository(); }

// The first row directly below the root, if it is a repository. The row number matters because the
// flat list puts other rows, some of them repositories, below the root too.
bool CMOXWorkingDirDiffModelItem::IsTopItem() const {
    const CVRQAbstractModelItem* parent = GetParent();
    return parent && !parent->GetParent() && parent->ChildItem(0) == this && IsRepository();
}

// Finds the metadata reader in a fixed order: the borrowed one, then this repository's own, then
// the parent's. A file in the tree thus shares its repository's reader, while a file directly
// below the root would find none, which is why flat rows are given a borrowed one.
CMOXCachedClientHiddenFile* CMOXWorkingDirDiffModelItem::GetHiddenFile() const {
    if (m_borrowedReader) return m_borrowedReader;
    if (IsRepository()) {
        // Made on first request and kept, so the files of a repository share one reader.
        // SetMOXFileListObject drops it, because it is tied to the folder of the record it was
        // made for.
        if (!m_ownReader)
            m_ownReader.reset(new CMOXCachedClientHiddenFile(MOXLocalFolderOf(*m_record), false, 0));
        return m_ownReader.get();
    }
    const CMOXWorkingDirDiffModelItem* parent = dynamic_cast<const CMOXWorkingDirDiffModelItem*>(GetParent());
    return parent ? parent->GetHiddenFile() : nullptr;
}

// Takes ownership of the record and rebuilds all that is derived from it: status, plain texts for
// reports, and shown texts for the view. With a null record the row is left blank, with status
// unknown. The row must already be attached to its parent, since both the top row's name and the
// reader depend on that.
void CMOXWorkingDirDiffModelItem::SetMOXFileListObject(CMOXFileListObj* record) {
    m_record.reset(record);
    m_ownReader.reset();
    m_status = kWorkingDirDiffUnknown;
    m_displayName.clear();
    m_repositoryText.clear();
    m_directoryText.clear();
    m_shownName.clear();
    m_shownRepository.clear();
    m_shownDirectory.clear();
    if (!record) return;

    const CZQString localFolder = MOXLocalFolderOf(*record);
    m_displayName = ToQString(record->m_name);
    m_shownName = ToShownQString(record->m_name);
    // The top row also names its local folder: a repository "proj" in "/w/proj" reads "proj
    // (/w/proj)".
    if (IsTopItem()) {
        m_displayName += QStringLiteral(" (") + ToQString(localFolder) + QStringLiteral(")");
        m_shownName += QStringLiteral(" (") + ToShownQText(localFolder, false) + QStringLiteral(")");
    }
    m_repositoryText = ToQString(record->m_repositoryPath);
    m_shownRepository = ToShownQString(record->m_repositoryPath);
    const auto setDirectory = [this](const CZQString& folder) {
        m_directoryText = ToQString(folder);
        m_shownDirectory = ToShownQText(folder, false);
    };

    // For a repository without a borrowed reader this creates its own. It has to come after
    // m_record is set, since the folder is taken from there.
    CMOXCachedClientHiddenFile* reader = GetHiddenFile();
    // Nothing on the server to compare with, so only the directory text is still needed: the
    // record's own folder, or the reader's when the record has none.
    if (record->m_recordID == kNoId) {
        m_status = kWorkingDirDiffMissingServer;
        if (!localFolder.IsEmpty())
            setDirectory(localFolder);
        else if (reader)
            setDirectory(reader->GetWorkingDir());
    } else if (record->IsRepository()) {
        // A repository counts as missing locally only when it has neither metadata nor a readable
        // folder. Otherwise it stays unknown, which for a repository means that its children tell
        // the differences.
        const bool metadata = reader && reader->DoesHiddenFileExist();
        m_status = !metadata && !CanRead(localFolder) ? kWorkingDirDiffMissingLocal : kWorkingDirDiffUnknown;
    } else if (reader) {
        const CZQString& folder = reader->GetWorkingDir();
        setDirectory(folder);
        const CZQString localPath = Joined(folder, record->m_name);
        if (reader->DoesHiddenFileExist()) {
            bool changed = false;
            // The first comparison goes by timestamp, and just the files it reports as differing
            // in timestamp are compared again by CRC below.
            m_status = CMOXClientDoc::GetFileDifferences(reader, localPath, record->m_version,
                                                         kCompareByTimestamp, false, &changed);
            if (m_status == kWorkingDirDiffTimestamp) {
                // The second result replaces the first unless it is "identical". A file touched
                // but not edited therefore stays "different timestamps", while one whose contents
                // also differ becomes "different contents".
                const int32_t byContents = CMOXClientDoc::GetFileDifferences(
                    reader, localPath, record->m_version, kCompareByTimestampAndCRC, false, &changed);
                if (byContents != kWorkingDirDiffIdentical) m_status = byContents;
            }
        } else {
            // Without metadata there is no local version to compare. A readable file is then
            // unknown and an unreadable or absent one missing locally. The folder is tested first
            // because an empty one would make the path point at the root of the disk.
            m_status = !folder.IsEmpty() && CanRead(localPath) ? kWorkingDirDiffUnknown
                                                               : kWorkingDirDiffMissingLocal;
        }
    }
    // Decides whose folder wins. A server file not checked out by this user gets the folder it was
    // just compared in; a checked-out file, a repository or a record that is only here keeps its
    // own unless that is empty.
    const bool mineOrRepository =
        (record->m_flags & (CMOXFileListObj::kFlagCheckedOutByMe | CMOXFileListObj::kFlagRepository)) != 0;
    if (localFolder.IsEmpty() || (record->m_recordID != kNoId && !mineOrRepository))
        record->SetCheckoutWorkDir(CZQStringFromQString(m_directoryText));
}

// Text for the differences column. The caller passes in whether the row is expanded and whether
// the list is flat, since the item knows neither.
QString CMOXWorkingDirDiffModelItem::ColumnOneText(bool expanded, bool flatList) const {
    if (!m_record) return QString();
    switch (m_status) {
        case kWorkingDirDiffUnknown:
            // Unknown is a real result for a file, but for a repository in the tree it just means
            // "see below": it shows nothing when open, and "<differences>" when closed over at
            // least one difference.
            if (!IsRepository() || flatList) return QString::fromUtf8(WORKINGDIRDIFFSTATUS_UNKNOWN);
            return !expanded && HasChildrenWithDifferences()
                       ? QString::fromUtf8(WORKINGDIRDIFFSTATUS_COLLAPSEDDIFF)
                       : QString();
        case kWorkingDirDiffIdentical:
            return QString::fromUtf8(WORKINGDIRDIFFSTATUS_IDENTICAL);
        case kWorkingDirDiffDifferent:
            return QString::fromUtf8(WORKINGDIRDIFFSTATUS_DIFFERENT);
        case kWorkingDirDiffTimestamp:
            return QString::fromUtf8(WORKINGDIRDIFFSTATUS_DIFFTIMESTAMP);
        case kWorkingDirDiffContents:
            return QString::fromUtf8(WORKINGDIRDIFFSTATUS_DIFFCONTENTS);
        case kWorkingDirDiffVersions:
        case kWorkingDirDiffVersionsChanged:
            return QString::fromUtf8(WORKINGDIRDIFFSTATUS_DIFFVERSIONS);
        case kWorkingDirDiffMissingLocal:
            return QString::fromUtf8(WORKINGDIRDIFFSTATUS_MISSINGLOCAL);
        case kWorkingDirDiffMissingServer:
            return QString::fromUtf8(IsRepository() ? WORKINGDIRDIFFSTATUS_MISSINGREPO
                                                    : WORKINGDIRDIFFSTATUS_MISSINGSERVER);
        default:
            return QString();
    }
}

// Answers for one cell. Columns 2 and 3 have content in the flat list alone, where the tree no
// longer shows which repository a file belongs to. Display uses the shown texts; sorting and
// reports use the plain ones.
QVariant CMOXWorkingDirDiffModelItem::Data(int column, int role, bool expanded, bool flatList) const {
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            switch (column) {
                case 0:
                    return m_shownName;
                case 1:
                    return ColumnOneText(expanded, flatList);
                case 2:
                    return flatList ? QVariant(m_shownRepository) : QVariant();
                case 3:
                    return flatList ? QVariant(m_shownDirectory) : QVariant();
                default:
                    return QVariant();
            }
        case Qt::DecorationRole: {
            const QPixmap* icon = column == 0 ? BuildDisplayIcon(expanded) : nullptr;
            return icon ? QVariant(*icon) : QVariant();
        }
        case Qt::BackgroundRole:
            // The row's own status decides the colour first, so a missing repository keeps its
            // missing colour and does not get the one for closed repositories.
            if (IsChangedStatus(m_status) || m_status == kWorkingDirDiffTimestamp)
                return DIFFBGCOLOR_DIFFERENT;
            if (m_status == kWorkingDirDiffMissingLocal) return DIFFBGCOLOR_MISSINGLOCAL;
            if (m_status == kWorkingDirDiffMissingServer) return DIFFBGCOLOR_MISSINGSERVER;
            // Same condition as the "<differences>" text, so that colour and text come and go
            // together when a repository is opened or closed.
            if (!flatList && !expanded && IsRepository() && HasChildrenWithDifferences())
                return DIFFBGCOLOR_COLLAPSEDDIFF;
            return QVariant();
        case CMOXWorkingDirDiffModel::kRoleRecord:
            // The pointer stays owned by the row. It travels as void*, so the reader of this role
            // must cast it back to CMOXFileListObj*, the exact type it had here.
            return m_record ? QVariant::fromValue(static_cast<void*>(m_record.get())) : QVariant();
        default:
            return QVariant();
    }
}

bool CMOXWorkingDirDiffModelItem::SetData(int, const QVariant&, int) { return false; }

Qt::ItemFlags CMOXWorkingDirDiffModelItem::ModifyFlags(Qt::ItemFlags flags) { return flags; }

// Stops at the first difference, but may walk the whole subtree when there is none, and it runs
// when a closed repository is painted. A file with any status but identical counts, unknown
// included. The filter is not consulted, so a hidden row counts too.
bool CMOXWorkingDirDiffModelItem::HasChildrenWithDifferences() const {
    for (int row = 0; row < ChildCount(); ++row) {
        const CMOXWorkingDirDiffModelItem* child = DiffItem(ChildItem(row));
        if (!child || !child->m_record) continue;
        if (!child->IsRepository()) {
            if (child->m_status != kWorkingDirDiffIdentical) return true;
        } else if (IsMissingStatus(child->m_status) ||
                   (child->m_status == kWorkingDirDiffUnknown && child->HasChildrenWithDifferences())) {
            return true;
        }
    }
    return false;
}

// Returns a pointer to a shared pixmap that the caller must not delete, or null for a row without
// a record. A repository that is only here gets the plain folder icon, whether or not it is
// cloaked.
const QPixmap* CMOXWorkingDirDiffModelItem::BuildDisplayIcon(bool expanded) const {
    if (!m_record) return nullptr;
    if (IsRepository()) {
        if (m_status == kWorkingDirDiffMissingServer) return g_ppixmapFolderMac;
        if (m_cloaked) return expanded ? g_ppixmapCloakedRepoOpened : g_ppixmapCloakedRepoClosed;
        return expanded ? g_ppixmapRepoOpened : g_ppixmapRepoClosed;
    }
    return g_ppixmapFile[CMOXFileListModel::FileIconIndex(m_record->m_flags)];
}

// Tells the proxy whether the row passes its switches. Depth and cloaking are checked before the
// status, so a changed file inside a cloaked repository can still be hidden. A proxy of another
// class, or a row without a record, lets the row through.
bool CMOXWorkingDirDiffModelItem::NeedToShowItem(const CVRQAbstractSortFilterProxyModel* proxy) {
    const auto* filter = dynamic_cast<const CMOXWorkingDirDiffSortFilterProxyModel*>(proxy);
    if (!filter || !m_record) return true;
    const CMOXWorkingDirDiffModel* model = DiffModel();
    const CMOXWorkingDirDiffModelItem* top = model ? model->GetTopItem() : nullptr;
    // Without recursion a row must belong directly to the top repository. The record's parent ID
    // is compared and not the parent row, because in the flat list the parent row is the root.
    if (!filter->m_recursive && this != top &&
        (!top || !top->m_record || m_record->m_parentID != top->m_record->m_recordID))
        return false;
    if (!filter->m_showCloaked && m_cloaked && this != top) return false;
    switch (m_status) {
        case kWorkingDirDiffIdentical:
            return filter->m_showIdentical;
        case kWorkingDirDiffTimestamp:
            return filter->m_showChangedTimestamps;
        case kWorkingDirDiffMissingLocal:
            return filter->m_showMissingLocal;
        case kWorkingDirDiffMissingServer:
            // Excluded files have their own switch, but it counts only after rows missing on the
            // server are shown at all.
            if (!filter->m_showMissingServer) return false;
            return filter->m_showExcluded || !m_excluded;
        case kWorkingDirDiffUnknown:
            // A repository without a result of its own is shown for its children's sake: in the
            // tree if at least one passes the filter, in the flat list not at all. This holds for
            // the top row too, so a comparison in which nothing passes leaves the view empty.
            if (!IsRepository()) return true;
            if (filter->m_flatList) return false;
            for (int row = 0; row < ChildCount(); ++row) {
                CVRQAbstractModelItem* child = ChildItem(row);
                if (child && child->NeedToShowItem(proxy)) return true;
            }
            return false;
        default:
            return IsChangedStatus(m_status) ? filter->m_showChanged : true;
    }
}

// Three-way comparison: negative, zero or positive. Zero, meaning no order, also comes back for
// rows with different parents, rows without records and columns the current mode does not have.
int CMOXWorkingDirDiffModelItem::LessThanByColumn(int column, const CVRQAbstractModelItem* other,
                                                  bool flatList, Qt::SortOrder order) const {
    const CMOXWorkingDirDiffModelItem* right = dynamic_cast<const CMOXWorkingDirDiffModelItem*>(other);
    if (column < 0 || !right || right->GetParent() != GetParent() || !m_record || !right->m_record) return 0;
    if (column > (flatList ? 3 : 1)) return 0;
    // Repositories are grouped ahead of files in every tree column, but in the flat list only when
    // sorting by name; its other columns mix the two.
    if ((!flatList || column == 0) && IsRepository() != right->IsRepository()) {
        // Qt turns the whole comparison round for a descending sort: this
        // keeps repositories above files either way.
        const int r = IsRepository() ? -1 : 1;
        return order == Qt::DescendingOrder ? -r : r;
    }
    switch (column) {
        case 0:
            return CompareByString(m_record->m_name, right->m_record->m_name, true);
        case 1:
            // Compares the text of a closed row on both sides, so that opening a repository does
            // not change its place.
            return CompareByQString(ColumnOneText(false, flatList), right->ColumnOneText(false, flatList),
                                    Qt::CaseInsensitive);
        case 2:
            return CompareByString(m_record->m_repositoryPath, right->m_record->m_repositoryPath, true);
        default:
            return CompareByQString(m_directoryText, right->m_directoryText, Qt::CaseInsensitive);
    }
}

namespace {

enum class ReportKind { kCSV, kText, kHTML };

// Writes one row as status, name, repository and directory, ended by a line feed. Repositories
// appear only if missing on one side, since the others carry no result. The flat wording is used
// because the report has no tree to show the nesting.
void AppendReportLine(const CMOXWorkingDirDiffModelItem& item, ReportKind kind, CZQString& out) {
    if (!item.GetRecord() || (item.IsRepository() && !IsMissingStatus(item.GetStatus()))) return;
    const QString cells[4] = {item.ColumnOneText(false, true), item.GetDisplayName(),
                              item.GetRepositoryText(), item.GetDirectoryText()};
    QString line;
    for (int i = 0; i < 4; ++i) {
        switch (kind) {
            case ReportKind::kCSV:
                // The separator goes before each cell but the first, so a line has three
                // separators and none at its end.
                if (i) line += QLatin1Char(',');
                line += MOXQuoteCsvCell(cells[i]);
                break;
            case ReportKind::kText:
                if (i) line += QLatin1Char('\t');
                line += cells[i];
                break;
            case ReportKind::kHTML:
                // Cells are escaped one by one before the tags are added; escaping the finished
                // line would turn the tags into text.
                line += QStringLiteral("<td>") + MOXEscapeHtml(cells[i]) + QStringLiteral("</td>");
                break;
        }
    }
    if (kind == ReportKind::kHTML) line = QStringLiteral("<tr>") + line + QStringLiteral("</tr>");
    AppendUtf8(out, line);
    out += "\n";
}

}  // namespace

void CMOXWorkingDirDiffModelItem::AppendOutputAsCSV(CZQString& out) const {
    AppendReportLine(*this, ReportKind::kCSV, out);
}

void CMOXWorkingDirDiffModelItem::AppendOutputAsText(CZQString& out) const {
    AppendReportLine(*this, ReportKind::kText, out);
}

void CMOXWorkingDirDiffModelItem::AppendOutputAsHTML(CZQString& out) const {
    AppendReportLine(*this, ReportKind::kHTML, out);
}

// ---------------------------------------------------------------- push items

CMOXSyncRepositoryModelItem::CMOXSyncRepositoryModelItem(CVRQAbstractModelItem* parent,
                                                         CMOXFileListObj* record,
                                                         CMOXCachedClientHiddenFile* borrowedReader)
    : CMOXWorkingDirDiffModelItem(parent, record, borrowedReader) {}

// Translates the status into what a push would do to the server. The direction follows the local
// side: a file missing locally is removed there, and one only here is added. A file that could not
// be compared counts as a check-in, and an identical one has no action.
QString CMOXSyncRepositoryModelItem::ActionText() const {
    switch (m_status) {
        case kWorkingDirDiffUnknown:
            return IsRepository() ? QString() : QString::fromUtf8(SYNCREPOSITORYSTATUS_CHECKIN);
        case kWorkingDirDiffDifferent:
        case kWorkingDirDiffTimestamp:
        case kWorkingDirDiffContents:
        case kWorkingDirDiffVersionsChanged:
            return QString::fromUtf8(SYNCREPOSITORYSTATUS_CHECKIN);
        case kWorkingDirDiffVersions:
            return QString::fromUtf8(SYNCREPOSITORYSTATUS_CHECKINOLD);
        case kWorkingDirDiffMissingLocal:
            return QString::fromUtf8(IsRepository() ? SYNCREPOSITORYSTATUS_REMOVEREPO
                                                    : SYNCREPOSITORYSTATUS_REMOVEFILE);
        case kWorkingDirDiffMissingServer:
            return QString::fromUtf8(IsRepository() ? SYNCREPOSITORYSTATUS_CREATEREPO
                                                    : SYNCREPOSITORYSTATUS_ADDFILE);
        default:
            return QString();
    }
}

// Rows directly below a repository that is missing locally have no choice of their own, since that
// repository's row already stands for its removal.
bool CMOXSyncRepositoryModelItem::HasNoCheckBox() const {
    const CMOXSyncRepositoryModelItem* parent = PushItem(GetParent());
    return parent && parent->GetStatus() == kWorkingDirDiffMissingLocal;
}

// A repository without a result of its own sums up the actions below it while closed, and shows
// nothing when open, because its children then show their own.
QString CMOXSyncRepositoryModelItem::ColumnOneText(bool expanded, bool flatList) const {
    if (!m_record) return QString();
    if (IsRepository() && m_status == kWorkingDirDiffUnknown)
        return !flatList && !expanded ? BuildActionStringForCollapedRepo() : QString();
    return ActionText();
}

// Adds the check box and one colour, and leaves the rest to the base class.
QVariant CMOXSyncRepositoryModelItem::Data(int column, int role, bool expanded, bool flatList) const {
    if (role == Qt::CheckStateRole) {
        if (column != 0 || HasNoCheckBox()) return QVariant();
        // Qt expects the check state as an int in the variant, hence the cast.
        return static_cast<int>(m_checkState);
    }
    // The base class leaves a file of unknown status uncoloured, but here it would be checked in,
    // so it is coloured like a changed one.
    if (role == Qt::BackgroundRole && m_record && !IsRepository() && m_status == kWorkingDirDiffUnknown)
        return DIFFBGCOLOR_DIFFERENT;
    return CMOXWorkingDirDiffModelItem::Data(column, role, expanded, flatList);
}

// Despite its task of answering a query, this can change the row: without a check box its state is
// set to unchecked, so that a state inherited from the parent does not stay behind unseen.
Qt::ItemFlags CMOXSyncRepositoryModelItem::ModifyFlags(Qt::ItemFlags flags) {
    if (HasNoCheckBox()) {
        m_checkState = Qt::Unchecked;
        return flags;
    }
    flags |= Qt::ItemIsUserCheckable;
    if (ChildCount() > 0) flags |= Qt::ItemFlag(0x40);
    return flags;
}

// Changes the check state of this row and all push rows below it, then lets the ancestors adjust.
// Returns false if nothing changed. No signal is sent from here: the model's setData() does that,
// and while the rows are being built the model reset covers it.
bool CMOXSyncRepositoryModelItem::SetData(int column, const QVariant& value, int role) {
    if (column != 0 || role != Qt::CheckStateRole) return false;
    const auto state = static_cast<Qt::CheckState>(value.toInt());
    if (state == m_checkState) return false;
    SetCheckStateRecursively(state);
    if (CMOXSyncRepositoryModelItem* parent = PushItem(GetParent())) parent->ChildCheckStateChanged();
    return true;
}

// Goes through the items and not through the view, so rows hidden by the filter are changed as
// well.
void CMOXSyncRepositoryModelItem::SetCheckStateRecursively(Qt::CheckState state) {
    m_checkState = state;
    for (int row = 0; row < ChildCount(); ++row)
        if (CMOXSyncRepositoryModelItem* child = PushItem(ChildItem(row)))
            child->SetCheckStateRecursively(state);
}

// Walks up from the parent of a changed row. An ancestor that is not partial becomes partial; one
// that already is takes the state its children share, if they agree. With two checked files below
// a checked repository, unchecking the first makes the repository partial, and unchecking the
// second makes it unchecked.
void CMOXSyncRepositoryModelItem::ChildCheckStateChanged() {
    for (CMOXSyncRepositoryModelItem* item = this; item; item = PushItem(item->GetParent())) {
        if (item->m_checkState != Qt::PartiallyChecked) {
            item->m_checkState = Qt::PartiallyChecked;
            continue;
        }
        bool seen = false;
        bool mixed = false;
        Qt::CheckState common = Qt::Unchecked;
        for (int row = 0; row < item->ChildCount() && !mixed; ++row) {
            const CMOXSyncRepositoryModelItem* child = PushItem(item->ChildItem(row));
            if (!child || !child->m_record) continue;
            // A repository that only holds other rows has no action of its own, so its state has
            // no say here.
            if (child->IsRepository() && !IsMissingStatus(child->m_status)) continue;
            if (seen && child->m_checkState != common) mixed = true;
            common = child->m_checkState;
            seen = true;
        }
        // The children disagree, so this ancestor stays partial and the walk ends, leaving those
        // further up as they are.
        if (mixed) return;
        if (seen) item->m_checkState = common;
    }
}

// Gathers the actions found anywhere below this repository. The flags are shared by the whole
// recursion and are only ever set, so the caller must start with all six false.
void CMOXSyncRepositoryModelItem::BuildActionStringForCollapsedRepoRecursively(bool& createRepository,
                                                                               bool& addFile, bool& checkIn,
                                                                               bool& checkInOld,
                                                                               bool& removeRepository,
                                                                               bool& removeFile) const {
    for (int row = 0; row < ChildCount(); ++row) {
        // Once all six are set, further rows cannot add anything, so the rest of the subtree is
        // skipped.
        if (createRepository && addFile && checkIn && checkInOld && removeRepository && removeFile) return;
        const CMOXSyncRepositoryModelItem* child = PushItem(ChildItem(row));
        if (!child || !child->m_record) continue;
        const int32_t status = child->m_status;
        if (child->IsRepository()) {
            if (status == kWorkingDirDiffMissingLocal) removeRepository = true;
            if (status == kWorkingDirDiffMissingServer) createRepository = true;
            // The recursion also enters missing repositories, so their files' actions are named
            // along with the removal or creation of the repository.
            child->BuildActionStringForCollapsedRepoRecursively(createRepository, addFile, checkIn,
                                                                checkInOld, removeRepository, removeFile);
            continue;
        }
        switch (status) {
            case kWorkingDirDiffIdentical:
                break;
            case kWorkingDirDiffVersions:
                checkInOld = true;
                break;
            case kWorkingDirDiffMissingLocal:
                removeFile = true;
                break;
            case kWorkingDirDiffMissingServer:
                addFile = true;
                break;
            // Covers changed files, differing timestamps and unknown ones alike, in line with
            // ActionText().
            default:
                checkIn = true;
                break;
        }
    }
}

// Joins the actions found below into one text, such as "<Add file, Check In>", or returns an empty
// one if there are none. The wording follows the array's order and not the order of the rows.
QString CMOXSyncRepositoryModelItem::BuildActionStringForCollapedRepo() const {
    bool seen[6] = {};
    BuildActionStringForCollapsedRepoRecursively(seen[0], seen[1], seen[2], seen[3], seen[4], seen[5]);
    // Position for position the same order as the arguments of the call above; moving an entry in
    // one place alone would put a wrong name to an action.
    const char* const texts[6] = {SYNCREPOSITORYSTATUS_CREATEREPO, SYNCREPOSITORYSTATUS_ADDFILE,
                                  SYNCREPOSITORYSTATUS_CHECKIN,    SYNCREPOSITORYSTATUS_CHECKINOLD,
                                  SYNCREPOSITORYSTATUS_REMOVEREPO, SYNCREPOSITORYSTATUS_REMOVEFILE};
    QStringList parts;
    for (int i = 0; i < 6; ++i)
        if (seen[i]) parts << QString::fromUtf8(texts[i]);
    return parts.isEmpty() ? QString()
                           : QLatin1Char('<') + parts.join(QStringLiteral(", ")) + QLatin1Char('>');
}

// ---------------------------------------------------------------- the model

CMOXWorkingDirDiffModel::CMOXWorkingDirDiffModel(QObject* parent) : CVRQAbstractModel(parent) {}

CMOXWorkingDirDiffModel::~CMOXWorkingDirDiffModel() = default;

// The single place where a row's class is chosen. Push mode has to be set before the rows are
// built, as existing ones are not converted. The parent passed in takes the new row, so callers do
// not attach or delete it.
CMOXWorkingDirDiffModelItem* CMOXWorkingDirDiffModel::MakeItem(CVRQAbstractModelItem* parent,
                                                               CMOXFileListObj* record,
                                                               CMOXCachedClientHiddenFile* borrowed) const {
    if (m_pushMode) return new CMOXSyncRepositoryModelItem(parent, record, borrowed);
    return new CMOXWorkingDirDiffModelItem(parent, record, borrowed);
}

// Null while the model is empty, and also when the first row is not a repository.
CMOXWorkingDirDiffModelItem* CMOXWorkingDirDiffModel::GetTopItem() const {
    CVRQAbstractModelItem* root = GetRootItem();
    CMOXWorkingDirDiffModelItem* top = root ? DiffItem(root->ChildItem(0)) : nullptr;
    return top && top->IsRepository() ? top : nullptr;
}

// Rebuilds all rows from the list, whose first record must be the top repository, followed by the
// others depth first. The rows take over their records and the list is left empty. The whole
// change lies within one model reset, so earlier indexes and record pointers are no longer valid
// afterwards. The returned index is invalid in every case.
QModelIndex CMOXWorkingDirDiffModel::UpdateWorkingDirDiffResults(const CMOXMainlineOptions* options,
                                                                 const CMOXCloakedRepoList& cloaked,
                                                                 CMOXFileList& list, bool recursive,
                                                                 bool flatList, CMOXProgressDlg* progress) {
    beginResetModel();
    InitializeModel();
    CVRQAbstractModelItem* root = GetRootItem();
    CMOXFileListObj* topRecord = root ? list.FetchMOXFileListObjAt(1) : nullptr;
    if (topRecord) {
        if (progress) progress->UpdateProgressDisplay(1, topRecord->m_repositoryPath);
        // From here the row owns the record. Emptying the slot keeps the list from deleting it as
        // well when its contents are deleted below.
        list.AtPut(1, nullptr);
        CMOXWorkingDirDiffModelItem* top = MakeItem(root, topRecord, nullptr);
        top->m_cloaked = cloaked.IsRepoCloaked(CZQString(), topRecord->m_repositoryPath, CZQString());
        // The list counts from 1 and the top repository has used that position.
        unsigned position = 2;
        UpdateModelRecursively(options, cloaked, flatList, top, list, recursive, position, progress);
        // Has to follow the server rows, because it compares the names on disk with the rows that
        // exist. It runs for the top repository even without recursion.
        UpdateMissingWorkingDirectoryItems(options, cloaked, flatList, recursive, top);
    }
    // Taken records are slots set empty; the rest (a list out of depth-first
    // order) belong to no item and go with the list.
    list.EmptyListAndDeleteContents();
    endResetModel();
    return QModelIndex();
}

// Takes records from the list for as long as they belong to the given parent, and goes down a
// level at each repository. The position is shared by all levels, so each one carries on where the
// level below stopped.
void CMOXWorkingDirDiffModel::UpdateModelRecursively(const CMOXMainlineOptions* options,
                                                     const CMOXCloakedRepoList& cloaked, bool flatList,
                                                     CMOXWorkingDirDiffModelItem* parent, CMOXFileList& list,
                                                     bool recursive, unsigned& position,
                                                     CMOXProgressDlg* progress) {
    if (!parent || !parent->GetRecord()) return;
    CVRQAbstractModelItem* root = GetRootItem();
    while (position <= list.GetCount()) {
        CMOXFileListObj* record = list.FetchMOXFileListObjAt(position++);
        if (!record) continue;
        // A record of another parent ends this level and is handed back. Say the top has ID 10 and
        // position 3 holds repository 11, 4 a file of 11, and 5 a file of 10: the level for 11
        // takes 4, reads 5, steps back to 5 and returns, and the level for 10 then takes 5.
        if (record->m_parentID != parent->GetRecord()->m_recordID) {
            --position;
            return;
        }
        // The position has already moved on, so the record just read is one before it. Emptying
        // its slot passes ownership to the row made below.
        list.AtPut(position - 1, nullptr);
        if (record->IsRepository() && progress)
            progress->UpdateProgressDisplay(position, record->m_repositoryPath);
        CVRQAbstractModelItem* under = parent;
        CMOXCachedClientHiddenFile* borrowed = nullptr;
        // In the flat list a row goes below the root, with two exceptions: what belongs to a
        // repository missing locally stays inside it, and a repository with a readable folder
        // stays in the tree as a container. A file moved this way has no repository above it, so
        // it borrows the reader.
        if (flatList && parent->GetStatus() != kWorkingDirDiffMissingLocal &&
            !(record->IsRepository() && CanRead(MOXLocalFolderOf(*record)))) {
            under = root;
            if (!record->IsRepository()) borrowed = parent->GetHiddenFile();
        }
        CMOXWorkingDirDiffModelItem* item = MakeItem(under, record, borrowed);
        item->m_cloaked = cloaked.IsRepoCloaked(CZQString(), record->m_repositoryPath, CZQString());
        if (record->IsRepository()) {
            UpdateModelRecursively(options, cloaked, flatList, item, list, recursive, position, progress);
            // After the recursion, so that the server's rows are there to be matched against the
            // disk. The top repository does not pass here; its scan is started by
            // UpdateWorkingDirDiffResults.
            if (recursive) UpdateMissingWorkingDirectoryItems(options, cloaked, flatList, recursive, item);
        } else if (m_pushMode && item->GetStatus() == kWorkingDirDiffVersions) {
            // A file compared as an old version is not preselected for the push. SetData is used
            // instead of setting the field, so that its ancestors are adjusted too.
            item->SetData(0, Qt::Unchecked, Qt::CheckStateRole);
        }
    }
}

// Lists the repository's local folder and adds a row for each entry without one, going down into
// new folders if recursive. Does nothing if the record has no local folder or the folder cannot be
// opened.
void CMOXWorkingDirDiffModel::UpdateMissingWorkingDirectoryItems(
    const CMOXMainlineOptions* options, const CMOXCloakedRepoList& cloaked, bool flatList, bool recursive,
    CMOXWorkingDirDiffModelItem* repositoryItem) {
    CMOXWorkingDirDiffModelItem* repo = repositoryItem;
    const CMOXFileListObj* repoRecord = repo ? repo->GetRecord() : nullptr;
    if (!repoRecord || !repoRecord->IsRepository()) return;
    const CZQString folder = MOXLocalFolderOf(*repoRecord);
    if (folder.IsEmpty()) return;
    CVRQAbstractModelItem* root = GetRootItem();
    // Counted before rows are added, so the searches below cover the rows that were there before
    // the scan and not the ones it appends.
    const int rootCount = root->ChildCount();
    const int repoCount = repo->ChildCount();

    DIR* dir = ::opendir(folder.GetSafeStringPtr());
    if (!dir) return;
    // The names are collected and the folder closed before any is handled, so a deep recursion
    // does not hold a folder open for each level.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        // Hidden entries ("." and ".." among them) are not compared.
        if (entry->d_name[0] == '.') continue;
        if (::strcasecmp(entry->d_name, HIDDENFILENAME) == 0) continue;
        names.emplace_back(entry->d_name);
    }
    ::closedir(dir);

    for (const std::string& entryName : names) {
        const CZQString name = CZQString::fromUTF8(entryName.c_str());
        const CZQString path = Joined(folder, name);
        struct stat st {};
        // An entry that vanished since it was listed, or cannot be examined, is passed over
        // without a row.
        if (::lstat(path.GetSafeStringPtr(), &st) != 0) continue;
        const bool isFolder = S_ISDIR(st.st_mode);  // lstat: a link to a folder is not one
        const bool isPlainFile = S_ISREG(st.st_mode);

        // Below a folder that is itself missing on the server nothing can have a counterpart, so
        // the search is skipped and every entry gets a row.
        if (repo->GetStatus() != kWorkingDirDiffMissingServer) {
            auto matches = [&](const CMOXWorkingDirDiffModelItem* item, bool wantRepository) {
                return item && item->GetRecord() && item->IsRepository() == wantRepository &&
                       item->GetRecord()->m_name.Compare(name, true) == 0;
            };
            bool found = false;
            // Flat file rows of all repositories lie side by side below the root, so a name can
            // occur many times. The parent ID and the shared reader restrict the match to this
            // repository. Folders are still looked for among its own children.
            if (flatList && !isFolder) {
                for (int row = 0; row < rootCount && !found; ++row) {
                    const CMOXWorkingDirDiffModelItem* item = DiffItem(root->ChildItem(row));
                    found = matches(item, false) && item->GetHiddenFile() == repo->GetHiddenFile() &&
                            item->GetRecord()->m_parentID == repoRecord->m_recordID;
                }
            } else {
                // A link stands for a file: it is never taken for a folder.
                const bool wantRepository = flatList ? true : !isPlainFile && isFolder;
                for (int row = 0; row < repoCount && !found; ++row) {
                    const CMOXWorkingDirDiffModelItem* item = DiffItem(repo->ChildItem(row));
                    found = matches(item, wantRepository) &&
                            (!flatList || item->GetRecord()->m_parentID == repoRecord->m_recordID);
                }
            }
            if (found) continue;
        }

        auto* record = new CMOXFileListObj();
        record->m_flags = isFolder ? CMOXFileListObj::kFlagRepository : 0;
        record->m_parentID = repoRecord->m_recordID;
        record->m_name = name;
        // A folder's record carries its own paths, a file's those of the folder it lies in. In
        // "/w", belonging to repository "p", folder "a" gets "p/a" and "/w/a", while file "b.c"
        // gets "p" and "/w".
        if (isFolder) {
            record->m_repositoryPath = Joined(repoRecord->m_repositoryPath, name);
            record->SetCheckoutWorkDir(path);
        } else {
            record->m_repositoryPath = repoRecord->m_repositoryPath;
            record->SetCheckoutWorkDir(folder);
        }
        CVRQAbstractModelItem* under = repo;
        CMOXCachedClientHiddenFile* borrowed = nullptr;
        // New flat rows go below the root, except inside a folder missing on the server, whose
        // contents stay with it. The reader is borrowed in both cases.
        if (flatList) {
            borrowed = repo->GetHiddenFile();
            if (repo->GetStatus() != kWorkingDirDiffMissingServer) under = root;
        }
        CMOXWorkingDirDiffModelItem* item = MakeItem(under, record, borrowed);
        // Without options no row counts as excluded. The mark does not drop the row: the filter
        // can hide it, and push mode unchecks it.
        if (options)
            item->m_excluded = isFolder ? options->ShouldDirectoryBeExcludedOnAdd(name)
                                        : options->ShouldFileBeExcludedOnAdd(name);
        if (isFolder && recursive)
            UpdateMissingWorkingDirectoryItems(options, cloaked, flatList, recursive, item);
        // After the recursion on purpose: unchecking an excluded folder then also reaches the rows
        // just added below it.
        if (m_pushMode && item->m_excluded) item->SetData(0, Qt::Unchecked, Qt::CheckStateRole);
    }
}

// Moves files and missing repositories to the root, the latter together with their contents. Other
// repositories stay where they are and are gone through in turn. Without a start the top row is
// used. The caller must have begun a model reset.
void CMOXWorkingDirDiffModel::RestructureModelToFlatMode(CMOXWorkingDirDiffModelItem* start) {
    CVRQAbstractModelItem* root = GetRootItem();
    if (!start) start = root ? DiffItem(root->ChildItem(0)) : nullptr;
    if (!start) return;
    // From the last row to the first, since taking a row out shifts those behind it, and these
    // have been dealt with.
    for (int row = start->ChildCount() - 1; row >= 0; --row) {
        CMOXWorkingDirDiffModelItem* child = DiffItem(start->ChildItem(row));
        if (!child) continue;
        if (child->IsRepository() && !IsMissingStatus(child->GetStatus())) {
            RestructureModelToFlatMode(child);
            continue;
        }
        CMOXCachedClientHiddenFile* reader = start->GetHiddenFile();
        start->TakeChild(row);
        root->AppendChild(child);
        // Below the root the search through the parents would no longer reach the old repository,
        // so the row is given that repository's reader.
        child->SetBorrowedHiddenFile(reader);
    }
}

// Puts rows below the root back under the repositories their records name as parents. The top row
// at position 0 stays, and so does a row whose repository is not found. Like its counterpart, it
// needs a model reset around it.
void CMOXWorkingDirDiffModel::RestructureModelToTreeMode() {
    CVRQAbstractModelItem* root = GetRootItem();
    const CMOXWorkingDirDiffModelItem* top = root ? DiffItem(root->ChildItem(0)) : nullptr;
    if (!top || !top->GetRecord()) return;
    for (int row = root->ChildCount() - 1; row >= 1; --row) {
        CMOXWorkingDirDiffModelItem* child = DiffItem(root->ChildItem(row));
        if (!child || !child->GetRecord()) continue;
        CMOXWorkingDirDiffModelItem* repository = FindRepoItemForMOXFileObject(child->GetRecord(), nullptr);
        // A row must not be placed below itself or below one of its own descendants, which would
        // cut the branch off from the root in a loop.
        if (!repository || repository == child || repository->IsItemMyAncestor(child)) continue;
        root->TakeChild(row);
        repository->AppendChild(child);
        // Back in the tree the row finds its reader through its parent again, or makes its own if
        // it is a repository.
        child->SetBorrowedHiddenFile(nullptr);
    }
}

// Rows change parents without a signal for each move, so the reset is what tells the views to drop
// their old indexes. The number of columns can change with it as well.
void CMOXWorkingDirDiffModel::SwitchStructure(bool flat) {
    beginResetModel();
    if (flat)
        RestructureModelToFlatMode(nullptr);
    else
        RestructureModelToTreeMode();
    endResetModel();
}

// Depth-first search for the repository whose record ID is the record's parent ID. It looks at
// what lies below the start, not at the start itself, and a null start means the root. Null comes
// back if no repository fits.
CMOXWorkingDirDiffModelItem* CMOXWorkingDirDiffModel::FindRepoItemForMOXFileObject(
    const CMOXFileListObj* record, CVRQAbstractModelItem* start) const {
    if (!record) return nullptr;
    if (!start) start = GetRootItem();
    if (!start) return nullptr;
    for (int row = start->ChildCount() - 1; row >= 0; --row) {
        CMOXWorkingDirDiffModelItem* child = DiffItem(start->ChildItem(row));
        if (!child || !child->IsRepository()) continue;
        if (child->GetRecord()->m_recordID == record->m_parentID) return child;
        if (CMOXWorkingDirDiffModelItem* below = FindRepoItemForMOXFileObject(record, child)) return below;
    }
    return nullptr;
}

// The record returned belongs to its row and lives no longer than that row keeps it.
const CMOXFileListObj* CMOXWorkingDirDiffModel::FindRepoObjectForMOXFileObject(
    const CMOXFileListObj* record, CVRQAbstractModelItem* start) const {
    const CMOXWorkingDirDiffModelItem* item = FindRepoItemForMOXFileObject(record, start);
    return item ? item->GetRecord() : nullptr;
}

// The proxy and data() both need a row's content but differ in what they know of the view, hence
// the two extra arguments, which are passed on to the item.
QVariant CMOXWorkingDirDiffModel::Data(const QModelIndex& index, int role, bool expanded,
                                       bool flatList) const {
    if (!index.isValid()) return QVariant();
    const CMOXWorkingDirDiffModelItem* item = DiffItem(GetItemForIndex(index));
    return item ? item->Data(index.column(), role, expanded, flatList) : QVariant();
}

// Column one is headed "Action" in push mode and "Differences" otherwise. Columns 2 and 3 have a
// heading in the flat list alone, matching the cells.
QVariant CMOXWorkingDirDiffModel::HeaderData(int section, Qt::Orientation orientation, int role,
                                             bool flatList) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    const char* differences = m_pushMode ? WORKINGDIRDIFFCOLUMN_ACTION : WORKINGDIRDIFFCOLUMN_DIFFERENCES;
    switch (section) {
        case 0:
            return QString::fromUtf8(flatList ? WORKINGDIRDIFFCOLUMN_FILENAME
                                              : WORKINGDIRDIFFCOLUMN_REPOFILE);
        case 1:
            return QString::fromUtf8(differences);
        case 2:
            return flatList ? QVariant(QString::fromUtf8(WORKINGDIRDIFFCOLUMN_REPOSITORY)) : QVariant();
        case 3:
            return flatList ? QVariant(QString::fromUtf8(WORKINGDIRDIFFCOLUMN_DIRECTORY)) : QVariant();
        default:
            return QVariant();
    }
}

// A reader without the proxy gets each row as a closed one in the tree, since the model knows no
// view to ask.
QVariant CMOXWorkingDirDiffModel::data(const QModelIndex& index, int role) const {
    return Data(index, role, false, false);
}

QVariant CMOXWorkingDirDiffModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return HeaderData(section, orientation, role, false);
}

// Told from the shape of the rows: the tree has a single row below the root and 2 columns, while
// other counts give 4, an empty model included. The proxy does not rely on this and goes by its
// own mode.
int CMOXWorkingDirDiffModel::columnCount(const QModelIndex&) const {
    const CVRQAbstractModelItem* root = GetRootItem();
    return root && root->ChildCount() == 1 ? 2 : 4;
}

// The first column alone is passed to the item, so a row has at most one check box.
Qt::ItemFlags CMOXWorkingDirDiffModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags base = CVRQAbstractModel::flags(index);
    if (index.isValid() && index.column() == 0)
        if (CMOXWorkingDirDiffModelItem* item = DiffItem(GetItemForIndex(index)))
            base = item->ModifyFlags(base);
    return base;
}

// A refusal by the item, for instance because the state is already the wanted one, ends here
// without a signal.
bool CMOXWorkingDirDiffModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole) return CVRQAbstractModel::setData(index, value, role);
    if (!index.isValid()) return false;
    CMOXWorkingDirDiffModelItem* item = DiffItem(GetItemForIndex(index));
    if (!item || !item->SetData(index.column(), value, role)) return false;
    NotifyCheckChange(item);
    return true;
}

// One click can change rows in both directions, so views are told about the row and its ancestors
// first, and then about everything below it.
void CMOXWorkingDirDiffModel::NotifyCheckChange(CVRQAbstractModelItem* item) {
    const int last = columnCount() - 1;
    for (CVRQAbstractModelItem* up = item; up && up != GetRootItem(); up = up->GetParent()) {
        const QModelIndex index = GetIndexForModelItem(up);
        emit dataChanged(index, index.sibling(index.row(), last));
    }
    // A list of rows still to visit takes the place of recursion. Each parent sends one signal for
    // the whole range of its children, so a repository with three files sends one for rows 0 to 2
    // and not three.
    std::vector<CVRQAbstractModelItem*> pending{item};
    while (!pending.empty()) {
        CVRQAbstractModelItem* node = pending.back();
        pending.pop_back();
        if (node->ChildCount() == 0) continue;
        const QModelIndex parent = GetIndexForModelItem(node);
        emit dataChanged(index(0, 0, parent), index(node->ChildCount() - 1, last, parent));
        for (int row = 0; row < node->ChildCount(); ++row) pending.push_back(node->ChildItem(row));
    }
}

// ---------------------------------------------------------------- the proxy

CMOXWorkingDirDiffSortFilterProxyModel::CMOXWorkingDirDiffSortFilterProxyModel(QObject* parent,
                                                                               CMOXWorkingDirDiffModel* model,
                                                                               QTreeView* view, bool flatList)
    : CVRQTreeViewSortFilterProxyModel(parent, model, view), m_flatList(flatList) {
    // The flat list uses the differences column here, the tree the name column.
    m_fallbackSortCol = flatList ? 1 : 0;
}

CMOXWorkingDirDiffModel* CMOXWorkingDirDiffSortFilterProxyModel::DiffModel() const {
    return qobject_cast<CMOXWorkingDirDiffModel*>(sourceModel());
}

// Stores all switches before filtering, so the rows are tested once against the complete set.
// NeedToShowItem reads them from here.
void CMOXWorkingDirDiffSortFilterProxyModel::SetFilterOptions(bool identical, bool changed,
                                                              bool changedTimestamps, bool excluded,
                                                              bool missingLocal, bool missingServer,
                                                              bool cloaked) {
    m_showIdentical = identical;
    m_showChanged = changed;
    m_showChangedTimestamps = changedTimestamps;
    m_showExcluded = excluded;
    m_showMissingLocal = missingLocal;
    m_showMissingServer = missingServer;
    m_showCloaked = cloaked;
    InvalidateFilter();
}

CMOXWorkingDirDiffModelItem* CMOXWorkingDirDiffSortFilterProxyModel::GetItemForIndex(
    const QModelIndex& index) const {
    return DiffItem(CVRQTreeViewSortFilterProxyModel::GetItemForIndex(index));
}

// Accepts an index of this proxy or of the source model, in whichever column, and gives null if
// the index is invalid or the row has no record. The row keeps ownership, so the pointer must not
// be held across a new comparison.
CMOXFileListObj* CMOXWorkingDirDiffSortFilterProxyModel::GetMOXFileListObjForIndex(
    const QModelIndex& index) const {
    if (!index.isValid()) return nullptr;
    const QModelIndex source = index.model() == this ? mapToSource(index.sibling(index.row(), 0)) : index;
    return static_cast<CMOXFileListObj*>(source.data(CMOXWorkingDirDiffModel::kRoleRecord).value<void*>());
}

// Goes to the item directly and not through the source model's data(), which could not say whether
// the row is expanded. Tooltips are left to the base class.
QVariant CMOXWorkingDirDiffSortFilterProxyModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::ToolTipRole) return CVRQTreeViewSortFilterProxyModel::data(index, role);
    if (!index.isValid()) return QVariant();
    const CMOXWorkingDirDiffModelItem* item = GetItemForIndex(index.sibling(index.row(), 0));
    if (!item) return QVariant();
    const QTreeView* view = GetTreeView();
    // The tree view keeps the expanded state with the first column, so the index is moved there.
    // The view is asked only while it shows this proxy, because an index of another model would
    // mean nothing to it.
    const bool expanded = view && view->model() == this && view->isExpanded(index.sibling(index.row(), 0));
    return item->Data(index.column(), role, expanded, m_flatList);
}

// Passes this proxy's own mode, so that headings and cells agree; the source model's headerData()
// would answer for the tree.
QVariant CMOXWorkingDirDiffSortFilterProxyModel::headerData(int section, Qt::Orientation orientation,
                                                            int role) const {
    const CMOXWorkingDirDiffModel* model = DiffModel();
    return model ? model->HeaderData(section, orientation, role, m_flatList) : QVariant();
}

// Depends on the mode alone, so a flat list keeps its 4 columns even with a single row below the
// root.
int CMOXWorkingDirDiffSortFilterProxyModel::columnCount(const QModelIndex&) const {
    return m_flatList ? 4 : 2;
}

void CMOXWorkingDirDiffSortFilterProxyModel::InvalidateFilter() {
    CVRQTreeViewSortFilterProxyModel::InvalidateFilter();
}

// Hands the decision to the items, which know about repositories and files. If either index has no
// comparison row, the base class compares instead.
std::optional<int> CMOXWorkingDirDiffSortFilterProxyModel::CompareRows(int column, const QModelIndex& left,
                                                                       const QModelIndex& right) const {
    const CMOXWorkingDirDiffModelItem* a = GetItemForIndex(left);
    const CMOXWorkingDirDiffModelItem* b = GetItemForIndex(right);
    if (!a || !b) return CVRQTreeViewSortFilterProxyModel::CompareRows(column, left, right);
    // The order Qt sorts in is the one it turns the result round for.
    return a->LessThanByColumn(column, b, m_flatList, sortOrder());
}
