#include "gui/framework/dialogs/CMOXDirectoryModel.h"

#include <algorithm>

#include <QDateTime>
#include <QDir>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXWorkingDirList.h"

namespace {

const QString kMetadataName = QStringLiteral(".MyMOXServerInfo");
const QString kVssverName = QStringLiteral("vssver");

bool IsMetadataOrVssver(const QString& name) { return name == kMetadataName || name == kVssverName; }

CZQString MetadataPathOf(const CZQString& folder) {
    QString path = ToQString(folder);
    if (!path.endsWith(QDir::separator())) path += QDir::separator();
    return CZQStringFromQString(path + kMetadataName);
}

bool IsReadableRegularFile(const CZQString& path) {
    const QFileInfo info(ToQString(path));
    return info.isFile() && !info.isSymLink() && info.isReadable();
}

const CMOXBranchStructure* BranchTreeOf(CMOXClientDoc* doc) {
    return doc && doc->ClientCache() ? doc->ClientCache()->BranchStructure() : nullptr;
}

}  // namespace

bool MOXRepositoryWithin(const CZQString& repository, const CZQString& filter) {
    if (!repository.BeginsWith(filter)) return false;
    const uint32_t length = filter.GetLength();
    return repository.GetLength() == length || repository.GetSafeStringPtr()[length] == '/';
}

CZQString MOXRepositoryForSubfolder(const CZQString& folder, const CZQString& mappedFolder,
                                    const CZQString& mappedRepository) {
    QString below = ToQString(folder).mid(ToQString(mappedFolder).length());
    if (below.startsWith(QDir::separator())) below.remove(0, 1);
    below.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (below.isEmpty()) return mappedRepository;
    return CZQStringFromQString(ToQString(mappedRepository) + QLatin1Char('/') + below);
}

// ---------------------------------------------------------------------------
// CMOXDirectoryModel

CMOXDirectoryModel::CMOXDirectoryModel(QObject* parent) : QFileSystemModel(parent) { setNameFilterDisables(false); }

int CMOXDirectoryModel::columnCount(const QModelIndex&) const { return 3; }

QString CMOXDirectoryModel::SizeText(qint64 bytes) {
    CZQString text;
    text.Commatize((static_cast<quint64>(std::max<qint64>(0, bytes)) + 1023) / 1024);
    return ToQString(text) + QLatin1Char('K');
}

QVariant CMOXDirectoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QFileSystemModel::data(index, role);
    switch (index.column()) {
    case 0: return QFileSystemModel::data(index, role);
    case 1: return isDir(index) ? QVariant() : QVariant(SizeText(size(index)));
    case 2: return lastModified(index);
    default: return QVariant();
    }
}

QVariant CMOXDirectoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    switch (section) {
    case 0: return tr("File Name");
    case 1: return tr("Size");
    case 2: return tr("Last Modified");
    default: return QVariant();
    }
}

// ---------------------------------------------------------------------------
// CMOXDirectorySortFilterModel

CMOXDirectorySortFilterModel::CMOXDirectorySortFilterModel(QObject* parent, CMOXDirectoryModel* source)
    : CMOXSortFilterProxyModel(parent, nullptr), m_source(source) {
    setSourceModel(source);
}

CMOXDirectorySortFilterModel::~CMOXDirectorySortFilterModel() = default;

void CMOXDirectorySortFilterModel::SetSourceControlledExcludedFilter(const CMOXMainlineOptions* options) {
    m_exclusionOptions.reset();
    if (!options) return;
    m_exclusionOptions = std::make_unique<CMOXMainlineOptions>();
    options->Clone(*m_exclusionOptions);
}

std::shared_ptr<CMOXWorkingDirList> CMOXDirectorySortFilterModel::WorkingDirs() const {
    if (!m_pDoc || !m_pDoc->ClientCache()) return nullptr;
    return m_pDoc->ClientCache()->GetWorkingDirectoriesForLocalMachine(nullptr);
}

CZQString CMOXDirectorySortFilterModel::ClientIdentity() const {
    return m_pDoc && m_pDoc->Comms() ? m_pDoc->Comms()->GetClientDescription() : CZQString();
}

void CMOXDirectorySortFilterModel::MappedBranchAndRepository(const CZQString& folder, CMOXWorkingDirList& dirs,
                                                             CZQString& branch, CZQString& repository) {
    CMOXWorkingDirListObj* mapping = dirs.FindMOXWorkingDirListObjByLocalPath(folder, ClientIdentity());
    const CMOXBranchStructure* tree = BranchTreeOf(m_pDoc);
    if (!mapping || !tree) return;
    CZQString mainline;
    GetMainlineBranchFromFullRepoPath(mapping->m_repositoryPath, mainline);
    std::unique_ptr<CMOXBranch> record(tree->FindBranchByID(mapping->m_branchId, mainline));
    if (!record) return;
    branch = record->m_name;
    repository = mapping->m_repositoryPath;
    if (folder == mapping->m_localDirectory) return;
    const CZQString below = MOXRepositoryForSubfolder(folder, mapping->m_localDirectory, repository);
    if (!tree->HasRepositoryRow(branch, below)) return;
    const bool caseSensitive = (record->m_flags & CMOXBranch::kFlagCaseSensitive) != 0;
    CMOXWorkingDirListObj* own = dirs.FindMOXWorkingDirListObj(below, caseSensitive, mapping->m_branchId,
                                                               ClientIdentity());
    if (own && !(own->m_localDirectory == folder)) {
        branch = CZQString();
        repository = CZQString();
    }
}

void CMOXDirectorySortFilterModel::UpdateHiddenFileCache(const CZQString& folder) {
    if (m_folderMetadata) {
        if (m_folderMetadata->GetWorkingDir() == folder) return;
        m_folderMetadata.reset();
    }
    if (!m_lastNonWorkingFolder.IsEmpty() && m_lastNonWorkingFolder == folder) return;
    CZQString branch, repository;
    const std::shared_ptr<CMOXWorkingDirList> dirs = WorkingDirs();
    const bool valid = dirs && dirs->IsValidWorkingDirectory(folder, ClientIdentity());
    if (IsReadableRegularFile(MetadataPathOf(folder))) {
        if (valid) {
            m_folderMetadata = std::make_unique<CMOXCachedClientHiddenFile>(folder, false, 0);
            if (m_folderMetadata->DoesHiddenFileExist()) m_folderMetadata->GetMOXBranchAndRepository(branch, repository);
        }
    } else if (valid) {
        MappedBranchAndRepository(folder, *dirs, branch, repository);
    }
    emit signalViewingWorkingDir(ToQString(branch), ToQString(repository));
    if (branch.IsEmpty() && repository.IsEmpty()) m_lastNonWorkingFolder = folder;
}

bool CMOXDirectorySortFilterModel::GetWorkingDirectory(CZQString& branch, CZQString& repository,
                                                       CZQString& workingFolder) {
    if (m_folderMetadata) {
        if (!m_folderMetadata->GetMOXBranchAndRepository(branch, repository)) return false;
        workingFolder = m_folderMetadata->GetWorkingDir();
        return true;
    }
    const std::shared_ptr<CMOXWorkingDirList> dirs = WorkingDirs();
    if (!dirs) return false;
    QString candidate = QDir::toNativeSeparators(m_source->rootPath());
    while (candidate.contains(QLatin1Char('/'))) {
        const CZQString folder = CZQStringFromQString(candidate);
        if (IsReadableRegularFile(MetadataPathOf(folder)) && dirs->IsValidWorkingDirectory(folder, ClientIdentity())) {
            CMOXClientHiddenFile metadata(folder);
            metadata.GetMOXBranchAndRepository(branch, repository);
            workingFolder = folder;
            return true;
        }
        candidate.truncate(candidate.lastIndexOf(QLatin1Char('/')));
    }
    return false;
}

bool CMOXDirectorySortFilterModel::GetBranchForWorkingDirectory(CZQString& branch) {
    CZQString repository, folder;
    return GetWorkingDirectory(branch, repository, folder);
}

QFileInfo CMOXDirectorySortFilterModel::SourceInfo(const QModelIndex& proxyIndex) const {
    const QModelIndex source = proxyIndex.model() == this ? mapToSource(proxyIndex) : proxyIndex;
    return source.isValid() ? m_source->fileInfo(source) : QFileInfo();
}

CMOXDirectorySortFilterModel::FileState CMOXDirectorySortFilterModel::Judge(const QFileInfo& info) const {
    FileState state;
    if (!info.exists()) return state;
    if (info.isDir() || info.path() != m_source->rootPath()) return state;
    state.judged = true;
    state.folder = CZQStringFromQString(QDir::toNativeSeparators(info.path()));
    state.name = CZQStringFromQString(info.fileName());
    // The cache is the proxy's own state; judging a row may refill it.
    auto* self = const_cast<CMOXDirectorySortFilterModel*>(this);
    self->UpdateHiddenFileCache(state.folder);
    state.hasMetadata = m_folderMetadata && m_folderMetadata->DoesHiddenFileExist();
    return state;
}

bool CMOXDirectorySortFilterModel::FiltersPass() const {
    CZQString branch, repository;
    m_folderMetadata->GetMOXBranchAndRepository(branch, repository);
    if (!m_branchFilter.IsEmpty() && !(m_branchFilter == branch)) return false;
    return m_repositoryFilter.IsEmpty() || MOXRepositoryWithin(repository, m_repositoryFilter);
}

bool CMOXDirectorySortFilterModel::IsControlled(const FileState& state) const {
    return m_folderMetadata->DoesFileExist(state.name);
}

bool CMOXDirectorySortFilterModel::UsesCodes() const { return m_pDoc && m_acceptedCodes.GetCount() > 0; }

bool CMOXDirectorySortFilterModel::IsCodeAccepted(const FileState& state) const {
    const CZQString path = CZQStringFromQString(ToQString(state.folder) + QDir::separator() + ToQString(state.name));
    const int32_t code =
        CMOXClientDoc::GetLocalFileDifferences(m_folderMetadata.get(), path, kCompareByTimestampAndCRC, false);
    return m_acceptedCodes.FetchIndexOf(&code) != LArray::index_Bad;
}

QVariant CMOXDirectorySortFilterModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::ForegroundRole || !m_source ||
        (m_controlledMode != DirectoryBrowserShowGrayed && m_outsideMode != DirectoryBrowserShowGrayed))
        return QSortFilterProxyModel::data(index, role);
    const FileState state = Judge(SourceInfo(index));
    const QVariant gray = QColor(Qt::gray);
    if (!state.judged) return QSortFilterProxyModel::data(index, role);
    if (state.hasMetadata) {
        if (m_controlledMode != DirectoryBrowserShowGrayed) return QSortFilterProxyModel::data(index, role);
        if (UsesCodes()) return IsCodeAccepted(state) ? QSortFilterProxyModel::data(index, role) : gray;
        if ((FiltersSet() && !FiltersPass()) || IsControlled(state)) return gray;
        return QSortFilterProxyModel::data(index, role);
    }
    return m_outsideMode == DirectoryBrowserShowGrayed ? gray : QSortFilterProxyModel::data(index, role);
}

bool CMOXDirectorySortFilterModel::OutsideFileDisabled(const FileState& state) const {
    const std::shared_ptr<CMOXWorkingDirList> dirs = WorkingDirs();
    if (!dirs) return true;
    CZQString folder = state.folder;
    CMOXWorkingDirList::NormalizeWorkingDir(folder);
    CMOXWorkingDirListObj* mapping = dirs->FindMOXWorkingDirListObjByLocalPath(folder, ClientIdentity());
    if (!mapping) return true;
    // Without a branch structure the lookups find nothing: no branch name and
    // no repository row.
    const CMOXBranchStructure* tree = BranchTreeOf(m_pDoc);
    CZQString mainline;
    GetMainlineBranchFromFullRepoPath(mapping->m_repositoryPath, mainline);
    const CZQString branch = tree ? tree->FindBranchNameByID(mapping->m_branchId, mainline) : CZQString();
    if (!m_branchFilter.IsEmpty() && !(m_branchFilter == branch)) return true;
    if (!m_repositoryFilter.IsEmpty() && !MOXRepositoryWithin(mapping->m_repositoryPath, m_repositoryFilter))
        return true;
    if (folder == mapping->m_localDirectory) return true;
    const CZQString below = MOXRepositoryForSubfolder(folder, mapping->m_localDirectory, mapping->m_repositoryPath);
    return tree && tree->HasRepositoryRow(branch, below);
}

Qt::ItemFlags CMOXDirectorySortFilterModel::flags(const QModelIndex& index) const {
    if (!m_source || (m_controlledMode != DirectoryBrowserShowDisabled && m_outsideMode != DirectoryBrowserShowDisabled))
        return QSortFilterProxyModel::flags(index);
    const Qt::ItemFlags base = QSortFilterProxyModel::flags(index);
    const Qt::ItemFlags disabled = base & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    const FileState state = Judge(SourceInfo(index));
    if (!state.judged) return base;
    if (state.hasMetadata) {
        if (m_controlledMode != DirectoryBrowserShowDisabled) return base;
        if (FiltersSet() && !FiltersPass()) return disabled;
        if (UsesCodes()) return IsCodeAccepted(state) ? base : disabled;
        return IsControlled(state) ? disabled : base;
    }
    if (m_outsideMode != DirectoryBrowserShowDisabled) return base;
    return OutsideFileDisabled(state) ? disabled : base;
}

bool CMOXDirectorySortFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (!m_source) return true;
    const QModelIndex source = m_source->index(sourceRow, 0, sourceParent);
    if (!source.isValid()) return true;
    const QFileInfo info = m_source->fileInfo(source);
    if (!info.exists()) return true;
    if (info.path() != m_source->rootPath()) return true;
    if (!info.isDir() && IsMetadataOrVssver(info.fileName())) return false;
    const bool hiding = m_controlledMode == DirectoryBrowserHide || m_outsideMode == DirectoryBrowserHide;
    const CZQString name = CZQStringFromQString(info.fileName());
    if (info.isDir()) return !(hiding && m_exclusionOptions && m_exclusionOptions->ShouldDirectoryBeExcludedOnAdd(name));
    if (!hiding) return true;
    const FileState state = Judge(info);
    if (state.hasMetadata) {
        if (m_controlledMode != DirectoryBrowserHide) return true;
        if (UsesCodes()) return IsCodeAccepted(state);
        if (FiltersSet() && !FiltersPass()) return false;
        if (IsControlled(state)) return false;
        return !(m_exclusionOptions && m_exclusionOptions->ShouldFileBeExcludedOnAdd(name));
    }
    if (m_outsideMode == DirectoryBrowserHide) return false;
    return !(m_controlledMode == DirectoryBrowserHide && m_exclusionOptions &&
             m_exclusionOptions->ShouldFileBeExcludedOnAdd(name));
}

namespace {

int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

}  // namespace

// Folders before files on every column; names case-insensitively.
std::optional<int> CMOXDirectorySortFilterModel::CompareRows(int column, const QModelIndex& left,
                                                             const QModelIndex& right) const {
    if (!m_source) return std::nullopt;
    const QFileInfo a = m_source->fileInfo(left), b = m_source->fileInfo(right);
    if (a.isDir() != b.isDir()) return a.isDir() ? -1 : 1;
    switch (column) {
        case 2: {
            const QDateTime ta = a.lastModified(), tb = b.lastModified();
            return ta < tb ? -1 : (tb < ta ? 1 : 0);
        }
        case 1: return CompareByUnsignedInteger64(static_cast<quint64>(a.size()), static_cast<quint64>(b.size()));
        case 0: return CompareNames(left, right);
        default: return 1;
    }
}

int CMOXDirectorySortFilterModel::CompareNames(const QModelIndex& left, const QModelIndex& right) const {
    return Sign(QString::compare(m_source->index(left.row(), 0, left.parent()).data().toString(),
                                 m_source->index(right.row(), 0, right.parent()).data().toString(),
                                 Qt::CaseInsensitive));
}

int CMOXDirectorySortFilterModel::BreakTie(int, bool primary, const QModelIndex& left,
                                           const QModelIndex& right) const {
    return primary ? CompareNames(left, right) : 0;
}
