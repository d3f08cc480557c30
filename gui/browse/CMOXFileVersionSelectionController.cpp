/*
 * Gathers file versions from a changelist, a label or change records into a flat table of
 * checkable rows keyed by file id. The controller's Update methods walk a list of records, skip
 * those without a usable file id and pass the rest to the model, which finds or makes the row and
 * merges the versions in. Views see the rows through a proxy, which writes the check marks and
 * disables rows whose versions a code review already covers. Branch, label, change and review
 * lookups all depend on the controller's mainline name.
 */
#include "gui/browse/CMOXFileVersionSelectionController.h"

#include <algorithm>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "records/CMOXChangeObject.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXEnhancedLabel.h"

const char* const FVSELECTIONCOL_FILE = "File";
const char* const FVSELECTIONCOL_REPOSITORY = "Repository";
const char* const FVSELECTIONCOL_BRANCH = "Branch";
const char* const FVSELECTIONCOL_VERSIONS = "Versions";

namespace {

// Marks a missing id. IsFileID rejects it together with 0, and BranchIDOf returns it when there is
// no branch tree to ask.
constexpr uint32_t kNoID = 0xFFFFFFFFu;
constexpr int32_t kEventAdd = 1;
constexpr int32_t kEventCheckIn = 5;
// Column 0 is the check box. Columns 1 to 4 are spelled out again in Data, headerData and
// LessThanByColumn, so a new column has to be added in all three.
constexpr int kColumnCount = 5;

bool IsFileID(uint32_t id) { return id != 0 && id != kNoID; }

}  // namespace

// ---------------------------------------------------------------- rows

CMOXFileVersionSelectionModelItem::CMOXFileVersionSelectionModelItem(CVRQAbstractModelItem* parent)
    : CVRQAbstractModelItem(parent) {}

CMOXFileVersionSelectionModelItem::CMOXFileVersionSelectionModelItem(CVRQAbstractModelItem* parent,
                                                                     const QString& branch, const QString& repository,
                                                                     const QString& fileName, uint32_t fileID,
                                                                     bool checked)
    : CVRQAbstractModelItem(parent),
      m_checked(checked),
      m_fileName(CZQStringFromQString(fileName)),
      m_repository(CZQStringFromQString(repository)),
      m_branch(CZQStringFromQString(branch)),
      m_fileID(fileID) {}

QVariant CMOXFileVersionSelectionModelItem::Data(int column, int role) const {
    if (role == Qt::DisplayRole) {
        switch (column) {
            case 1: return ToShownQString(m_fileName);
            case 2: return ToShownQString(m_repository);
            case 3: return ToShownQString(m_branch);
            case 4: return m_versionsText;
            default: return QVariant();
        }
    }
    if (role == Qt::CheckStateRole && column == 0) return m_checked ? Qt::Checked : Qt::Unchecked;
    // This role and the next ignore the column. FindRow matches rows by the file id; the pointer
    // is the item itself and holds only as long as the row exists.
    if (role == Qt::UserRole + 1) return QVariant::fromValue<uint>(m_fileID);
    if (role == Qt::UserRole)
        return QVariant::fromValue<void*>(const_cast<CMOXFileVersionSelectionModelItem*>(this));
    return QVariant();
}

// The SetDataFrom methods fill in the names and the file id only. Versions come through
// AddFileVersion, and the check mark is set in NewRow.
void CMOXFileVersionSelectionModelItem::SetDataFromChangelistEvent(const CMOXChangelistEvent& event) {
    m_branch = event.m_branch;
    m_repository = event.m_repository;
    m_fileName = event.m_name;
    m_fileID = event.m_fileID;
}

void CMOXFileVersionSelectionModelItem::SetDataFromLabelFile(const CMOXEnhancedLabelFile& file) {
    m_fileName = file.m_fileName;
    m_repository = file.m_repository;
    m_branch = file.m_branch;
    m_fileID = file.m_branchFileID;
}

void CMOXFileVersionSelectionModelItem::SetDataFromChangeObject(const CMOXChangeObject& change) {
    const CZQString& path = change.m_filePath;
    // Splits at the last slash. For "src/gui/a.cpp" the slash is at 7 and the length is 13, so the
    // name is the 5 characters from 8, "a.cpp", and the repository is "src/gui". Without a slash
    // the position is -1: the name is then the whole path and the repository is empty.
    const int slash = path.ReverseFind('/');
    m_fileName = path.Mid(slash + 1, static_cast<int>(path.GetLength()) - slash - 1);
    m_repository = slash < 0 ? CZQString() : path.Left(slash);
    m_branch = change.m_branch;
    m_fileID = change.m_branchFileID;
}

void CMOXFileVersionSelectionModelItem::AddFileVersion(int32_t version) {
    // The list stays sorted and free of duplicates, which the column comparison and the size test
    // in the proxy's flags rely on. Adding 7, 3 and 7 again gives the text "3, 7", rebuilt only
    // when a version is really new.
    if (m_versions.contains(version)) return;
    m_versions.append(version);
    std::sort(m_versions.begin(), m_versions.end());
    BuildCachedVersionString();
}

void CMOXFileVersionSelectionModelItem::BuildCachedVersionString() {
    QStringList parts;
    for (int32_t version : m_versions) parts << QString::number(version);
    m_versionsText = parts.join(QStringLiteral(", "));
}

bool CMOXFileVersionSelectionModelItem::ContainsVersionsNotInList(const QList<int32_t>& list) const {
    // A row without versions gives false, so flags tests for that case separately.
    for (int32_t version : m_versions)
        if (!list.contains(version)) return true;
    return false;
}

int CMOXFileVersionSelectionModelItem::LessThanByColumn(int column, const CVRQAbstractModelItem* otherItem) const {
    const auto* other = dynamic_cast<const CMOXFileVersionSelectionModelItem*>(otherItem);
    // The result is an order, not a truth value. An item of another type, or a column without a
    // case below, gives 1.
    if (!other) return 1;
    switch (column) {
        case 0: return CompareByInteger(m_checked ? 1 : 0, other->m_checked ? 1 : 0);
        case 1: return CompareByQString(GetFileName(), other->GetFileName(), Qt::CaseInsensitive);
        case 2: return CompareByQString(GetRepository(), other->GetRepository(), Qt::CaseInsensitive);
        case 3: return CompareByQString(GetBranch(), other->GetBranch(), Qt::CaseInsensitive);
        case 4: {
            // Versions are compared as numbers, not as the text shown, so 9 sorts before 10. If
            // one list is the beginning of the other, the length decides: 2, 5 comes before 2, 5,
            // 8.
            const int common = std::min(m_versions.size(), other->m_versions.size());
            for (int i = 0; i < common; ++i)
                if (const int order = CompareByInteger(m_versions.at(i), other->m_versions.at(i))) return order;
            return CompareByInteger(m_versions.size(), other->m_versions.size());
        }
        default: return 1;
    }
}

// ---------------------------------------------------------------- model

CMOXFileVersionSelectionModel::CMOXFileVersionSelectionModel(QObject* parent) : CVRQAbstractModel(parent) {}

int CMOXFileVersionSelectionModel::columnCount(const QModelIndex&) const { return kColumnCount; }

QVariant CMOXFileVersionSelectionModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    static const char* const kHeaders[] = {nullptr, FVSELECTIONCOL_FILE, FVSELECTIONCOL_REPOSITORY,
                                           FVSELECTIONCOL_BRANCH, FVSELECTIONCOL_VERSIONS};
    // The check box column has no title. Section 0 is turned away along with sections out of
    // range, so the null entry is never converted.
    if (section < 1 || section >= kColumnCount) return QVariant();
    return QString::fromUtf8(kHeaders[section]);
}

CMOXFileVersionSelectionModelItem* CMOXFileVersionSelectionModel::RowAt(int row) const {
    return dynamic_cast<CMOXFileVersionSelectionModelItem*>(GetRootItem()->ChildItem(row));
}

CMOXFileVersionSelectionModelItem* CMOXFileVersionSelectionModel::FindRow(uint32_t fileID) const {
    // This is a linear search, run once for each record added, so a long list costs records times
    // rows. UpdateForLabel can avoid it through skipSearch.
    for (int row = 0; row < GetRootItem()->ChildCount(); ++row) {
        const CVRQAbstractModelItem* item = GetRootItem()->ChildItem(row);
        if (item && item->Data(0, Qt::UserRole + 1).toUInt() == fileID) return RowAt(row);
    }
    return nullptr;
}

CMOXFileVersionSelectionModelItem* CMOXFileVersionSelectionModel::NewRow(uint32_t fileID) {
    // The root is passed as parent and no separate add call follows, so attaching the row is left
    // to the base constructor.
    auto* row = new CMOXFileVersionSelectionModelItem(GetRootItem());
    row->SetFileID(fileID);
    // The default applies to new rows only; a row that merely gains a version keeps the mark it
    // has.
    row->SetChecked(m_defaultCheckState);
    return row;
}

void CMOXFileVersionSelectionModel::AddChangelistEventDataToModel(const CMOXChangelistEvent& event) {
    CMOXFileVersionSelectionModelItem* row = FindRow(event.m_fileID);
    if (!row) {
        row = NewRow(event.m_fileID);
        row->SetDataFromChangelistEvent(event);
    }
    // The event holds its version as text. "12" becomes 12, and text that does not start with a
    // number becomes 0.
    row->AddFileVersion(static_cast<int32_t>(std::strtol(event.m_version.GetSafeStringPtr(), nullptr, 10)));
}

void CMOXFileVersionSelectionModel::AddLabelFileDataToModel(const CMOXEnhancedLabelFile& file, bool skipSearch) {
    // With skipSearch a record always gets a new row, so a file listed twice would appear twice.
    // That suits a table just emptied and a list that names a file once, which is why
    // UpdateForLabel passes its emptyFirst here.
    CMOXFileVersionSelectionModelItem* row = skipSearch ? nullptr : FindRow(file.m_branchFileID);
    if (!row) {
        row = NewRow(file.m_branchFileID);
        row->SetDataFromLabelFile(file);
    }
    row->AddFileVersion(file.m_version);
}

void CMOXFileVersionSelectionModel::AddChangeObjectDataToModel(const CMOXChangeObject& change) {
    // The row is made before the versions are looked at, so a change whose versions are all
    // ignored still leaves a row, with no versions in it.
    CMOXFileVersionSelectionModelItem* row = FindRow(change.m_branchFileID);
    if (!row) {
        row = NewRow(change.m_branchFileID);
        row->SetDataFromChangeObject(change);
    }
    const uint32_t first = change.m_startVersion;
    const uint32_t last = change.m_endVersion;
    // Equal ends name a single version, so 4 to 4 adds 4. A real range leaves its start out: 3 to
    // 6 adds 4, 5 and 6. The loop below also stops at 0, because after a last version of
    // 0xFFFFFFFF the counter wraps round and would never exceed the end.
    if (first == last) {
        if (!change.IsVersionToIgnoreWhenTrackingChanges(first)) row->AddFileVersion(static_cast<int32_t>(first));
        return;
    }
    // The versions after the first up to the last; a reversed range holds
    // none.
    for (uint32_t version = first + 1; first < last && version <= last && version != 0; ++version)
        if (!change.IsVersionToIgnoreWhenTrackingChanges(version)) row->AddFileVersion(static_cast<int32_t>(version));
}

void CMOXFileVersionSelectionModel::EmptyModel() {
    const int rows = GetRootItem()->ChildCount();
    // An empty table must return here, since the removal would otherwise be announced as rows 0 to
    // -1. For other sizes the clearing has to sit between begin and end, so that proxies and views
    // drop their indexes.
    if (rows == 0) return;
    beginRemoveRows(QModelIndex(), 0, rows - 1);
    GetRootItem()->ClearChildList();
    endRemoveRows();
}

// ---------------------------------------------------------------- proxy

CMOXFileVersionSelectionSortFilterProxyModel::CMOXFileVersionSelectionSortFilterProxyModel(QObject* parent,
                                                                                           QAbstractItemModel* model,
                                                                                           QTreeView* view)
    : CVRQTreeViewSortFilterProxyModel(parent, model, view) {}

Qt::ItemFlags CMOXFileVersionSelectionSortFilterProxyModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags result = CVRQTreeViewSortFilterProxyModel::flags(index);
    if (!index.isValid()) return result;
    if (index.column() == 0) result |= Qt::ItemIsUserCheckable;
    const auto* row = dynamic_cast<const CMOXFileVersionSelectionModelItem*>(GetItemForIndex(index));
    if (!m_versionsDisabled || !row) return result;
    const QList<int32_t> disabled = m_disabledVersions.values(row->GetFileID());
    // The row's versions are distinct, so a shorter disabled list cannot cover them and the search
    // is skipped. Versions 2 and 5 are covered by 2, 5, 7 but not by 2, 7, which leaves 5 open and
    // the row enabled.
    const bool allReviewed = disabled.size() >= row->GetVersions().size() && !row->ContainsVersionsNotInList(disabled);
    // A row without versions offers nothing to choose and is disabled too. Only the enabled flag
    // goes: the check mark stays, and IsIndexSelected still reports it.
    if (row->GetVersions().isEmpty() || allReviewed) result &= ~Qt::ItemIsEnabled;
    return result;
}

bool CMOXFileVersionSelectionSortFilterProxyModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || index.column() != 0)
        return CVRQTreeViewSortFilterProxyModel::setData(index, value, role);
    auto* row = dynamic_cast<CMOXFileVersionSelectionModelItem*>(GetItemForIndex(index));
    if (!row) return false;
    // Qt::Unchecked is 0 and becomes false; the other check states become true.
    const bool checked = value.toBool();
    // Writing the state a row already has counts as success but emits nothing, so listeners hear
    // of real changes only.
    if (row->IsChecked() == checked) return true;
    row->SetChecked(checked);
    // The mark was written straight into the row item, not through the source model, so the proxy
    // has to announce the change itself.
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit signalCheckStateChanged();
    return true;
}

void CMOXFileVersionSelectionSortFilterProxyModel::SetDisabledVersionsForFile(uint32_t fileID,
                                                                             const QList<int32_t>& versions) {
    // A file id can hold several values here, so the old ones are removed first and the new list
    // replaces them. An empty list frees the file again. Nothing is emitted, so the caller has to
    // refresh the proxy when it is done.
    m_disabledVersions.remove(fileID);
    for (int32_t version : versions) m_disabledVersions.insert(fileID, version);
}

// ---------------------------------------------------------------- controller

CMOXFileVersionSelectionController::CMOXFileVersionSelectionController(CMOXClientDoc* doc) : m_doc(doc) {}

CMOXFileVersionSelectionController::~CMOXFileVersionSelectionController() = default;

void CMOXFileVersionSelectionController::RegisterView(QAbstractItemView* view) {
    auto* tree = qobject_cast<CMOXTreeView*>(view);
    if (!tree) return;
    // Each registered tree gets its own proxy over the one shared model. Sorting and disabled
    // versions therefore belong to a view, while rows and their check marks are common to all of
    // them. The proxy is a child of the tree and is destroyed with it.
    tree->setModel(new CMOXFileVersionSelectionSortFilterProxyModel(tree, &m_model, tree));
    CVRQAbstractController::RegisterView(view);
}

void CMOXFileVersionSelectionController::UpdateForChangelist(const CMOXChangelist* changelist, bool emptyFirst) {
    // Emptying comes before the checks, so a null or pending changelist leaves a cleared table and
    // not the rows of the previous one.
    if (emptyFirst) m_model.EmptyModel();
    // A pending changelist's versions do not exist yet.
    if (!changelist || changelist->m_pending) return;
    // The early returns in the Update methods all come before BeginFill, so it is always matched
    // by EndFill. Keep it that way when adding a check.
    m_model.BeginFill();
    // Positions run from 1 up to and including the count, as in the other record lists here, and a
    // position can give null.
    for (uint32_t i = 1; i <= changelist->GetEventCount(); ++i) {
        const CMOXChangelistEvent* event = changelist->GetEventAt(i);
        if (!event || (event->GetType() != kEventAdd && event->GetType() != kEventCheckIn)) continue;
        if (IsFileID(event->m_fileID)) m_model.AddChangelistEventDataToModel(*event);
    }
    m_model.EndFill();
}

uint32_t CMOXFileVersionSelectionController::BranchIDOf(const CZQString& branch) const {
    CMOXClientCacheManager* cache = m_doc ? m_doc->ClientCache() : nullptr;
    // The lookup needs the document, its cache and a branch tree model; if one of them is missing
    // the branch counts as unknown.
    CMOXBranchTreeModel* tree = cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    return tree ? tree->FindBranchIDByName(branch, m_mainlineName) : kNoID;
}

void CMOXFileVersionSelectionController::UpdateForLabel(uint32_t labelID, bool emptyFirst) {
    CMOXComms* comms = m_doc ? m_doc->Comms() : nullptr;
    if (!comms) return;
    // Without a connection the old rows stay. From here on a failed request leaves the table empty
    // if emptyFirst was set.
    if (emptyFirst) m_model.EmptyModel();
    CMOXEnhancedLabelFileList* raw = nullptr;
    uint32_t position = 0;
    uint32_t total = 0;
    uint8_t status = 0;
    // The list arrives in pages: kTooManyItems means that more follow, and the call is repeated
    // with the same list pointer and the position it moved to. Positions 0, 500, 1000 carry on; a
    // reply that leaves 500 at 500 is turned into an error and ends the loop.
    do {
        const uint32_t before = position;
        status = comms->GetLabelFileList(raw, labelID, m_mainlineName, position, total);
        // A page that moves on no further would be asked for forever.
        if (status == CMOXCommsStatus::kTooManyItems && position == before) status = kCmdStatusGeneralError;
    } while (status == CMOXCommsStatus::kTooManyItems);
    // Ownership is taken only after the last page, since the loop hands the same raw pointer to
    // each call. From here a partly filled list is freed on failure too.
    std::unique_ptr<CMOXEnhancedLabelFileList> files(raw);
    if (status != CMOXCommsStatus::kOK || !files) return;
    m_model.BeginFill();
    CZQString lastBranch;
    bool usable = false;
    for (uint32_t i = 1; i <= files->GetCount(); ++i) {
        const CMOXEnhancedLabelFile* file = files->FetchMOXLabelFileAt(i);
        if (!file) continue;
        const CZQString& branch = file->m_branch;
        // The branch is looked up only when its name changes, so a run of files on one branch
        // costs one lookup. The first file is forced through, as an empty branch name would equal
        // the initial lastBranch. Files on a branch that is not found are left out.
        if (i == 1 || branch != lastBranch) {
            lastBranch = branch;
            usable = BranchIDOf(branch) != kNoID;
        }
        if (IsFileID(file->m_branchFileID) && usable) m_model.AddLabelFileDataToModel(*file, emptyFirst);
    }
    m_model.EndFill();
}

void CMOXFileVersionSelectionController::UpdateForBrindel(uint32_t firstID, const CZQString& trackerText,
                                                          uint32_t secondID, bool emptyFirst) {
    CMOXComms* comms = m_doc ? m_doc->Comms() : nullptr;
    if (!comms) return;
    if (emptyFirst) m_model.EmptyModel();
    CMOXChangeObjectList* raw = nullptr;
    const uint8_t status = comms->GetChangeObjectListForZQCoreItem(m_mainlineName, trackerText, firstID, secondID, raw);
    // Owned before the status test, so that the early return frees the list as well.
    std::unique_ptr<CMOXChangeObjectList> changes(raw);
    if (status != CMOXCommsStatus::kOK || !changes) return;
    m_model.BeginFill();
    for (uint32_t i = 1; i <= changes->GetCount(); ++i) {
        const CMOXChangeObject* change = changes->FetchChangeObjectAt(i);
        if (change && IsFileID(change->m_branchFileID)) m_model.AddChangeObjectDataToModel(*change);
    }
    m_model.EndFill();
}

void CMOXFileVersionSelectionController::SetDisabledVersionsByCodeReview(QAbstractItemView* view,
                                                                         uint32_t codeReviewID) {
    if (!view || !m_doc) return;
    auto* proxy = qobject_cast<CMOXFileVersionSelectionSortFilterProxyModel*>(view->model());
    if (!proxy) return;
    // This is switched on before the request and stays on if the request fails. Rows without
    // versions are then disabled, as are rows covered by lists from an earlier call.
    proxy->SetVersionsDisabled(true);
    CMOXComms* comms = m_doc->Comms();
    CMOXCodeReview* rawReview = nullptr;
    CMOXCodeReviewFileList* rawFiles = nullptr;
    const uint8_t status = comms ? comms->GetCodeReview(m_mainlineName, codeReviewID, rawReview, rawFiles)
                                 : static_cast<uint8_t>(kCmdStatusGeneralError);
    std::unique_ptr<CMOXCodeReview> review(rawReview);
    std::unique_ptr<CMOXCodeReviewFileList> files(rawFiles);
    if (status != CMOXCommsStatus::kOK || !files) return;
    for (uint32_t i = 1; i <= files->GetCount(); ++i) {
        const CMOXCodeReviewFile* file = files->FetchCodeReviewFileAtNonConst(i);
        if (!file) continue;
        QList<int32_t> versions;
        for (uint32_t v = 1; v <= file->m_versions.GetCount(); ++v)
            versions << static_cast<int32_t>(file->m_versions.GetUInt32At(v));
        // The review's m_branchFile becomes the key that flags looks up by the row's file id, so
        // both must be the same kind of id. Files the review does not name keep the list they had.
        proxy->SetDisabledVersionsForFile(file->m_branchFile, versions);
    }
    // Setting the lists emits nothing, so without this the views would go on showing the old
    // enabled state.
    proxy->invalidate();
}

CMOXFileVersionSelectionModelItem* CMOXFileVersionSelectionController::RowOf(const QModelIndex& index) {
    if (!index.isValid()) return nullptr;
    // The index may belong to a view's proxy or to the model itself, and the item has to be asked
    // of whichever one made it. An index of another kind of model gives null.
    if (const auto* proxy = qobject_cast<const CVRQAbstractSortFilterProxyModel*>(index.model()))
        return dynamic_cast<CMOXFileVersionSelectionModelItem*>(proxy->GetItemForIndex(index));
    if (const auto* model = qobject_cast<const CVRQAbstractModel*>(index.model()))
        return dynamic_cast<CMOXFileVersionSelectionModelItem*>(model->GetItemForIndex(index));
    return nullptr;
}

bool CMOXFileVersionSelectionController::IsIndexSelected(const QModelIndex& index) const {
    const CMOXFileVersionSelectionModelItem* row = RowOf(index);
    // Selected means checked here; the row highlighted in the view plays no part.
    return row && row->IsChecked();
}

bool CMOXFileVersionSelectionController::GetFileVersionInfoForIndex(const QModelIndex& index, uint32_t& branchID,
                                                                    uint32_t& fileID, CZQString& repository,
                                                                    CZQString& fileName,
                                                                    QList<int32_t>& versions) const {
    // The outputs are reset first, so a false return never leaves values from an earlier call in
    // them.
    branchID = kNoID;
    fileID = kNoID;
    repository = CZQString();
    fileName = CZQString();
    versions.clear();
    const CMOXFileVersionSelectionModelItem* row = m_doc ? RowOf(index) : nullptr;
    if (!row) return false;
    // The id is looked up by name at each call and can be kNoID although the method returns true,
    // so callers that need the branch must test it.
    branchID = BranchIDOf(row->GetRawBranch());
    fileID = row->GetFileID();
    repository = row->GetRawRepository();
    fileName = row->GetRawFileName();
    versions = row->GetVersions();
    return true;
}

bool CMOXFileVersionSelectionController::GetFileVersionInfoForIndex(const QModelIndex& index, uint32_t& branchID,
                                                                    uint32_t& fileID, QString& repository,
                                                                    QString& fileName,
                                                                    QList<int32_t>& versions) const {
    CZQString rawRepository, rawFileName;
    // Goes through the other overload so that both give the same answer. The names are converted
    // with ToQString, not with the ToShownQString that Data uses for display.
    const bool found = GetFileVersionInfoForIndex(index, branchID, fileID, rawRepository, rawFileName, versions);
    repository = found ? ToQString(rawRepository) : QString();
    fileName = found ? ToQString(rawFileName) : QString();
    return found;
}
