// The folder browser's selection as file-list entries.
#include <QDir>

#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDirectoryBrowser.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "comms/CMOXComms.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXWorkingDirList.h"

namespace {

bool IsChangedCode(int32_t code) { return code == 2 || code == 3 || code == 4 || code == 7 || code == 8; }

CZQString NativePath(const QString& path) { return CZQStringFromQString(QDir::toNativeSeparators(path)); }

void Append(CMOXFileList& list, CMOXFileListObj* entry) {
    if (entry) list.AddMOXFileListObjToList(entry, false, false);
}

}  // namespace

QList<QFileInfo> CMOXDirectoryBrowser::SelectedEntries() const {
    QList<QFileInfo> entries;
    for (const QModelIndex& row : m_treeviewDirContents->selectedIndexes()) {
        const QModelIndex source = m_proxy.mapToSource(row);
        if (source.isValid()) entries << m_directoryModel.fileInfo(source);
    }
    return entries;
}

bool CMOXDirectoryBrowser::HasWorkingDirs() const {
    return m_pDoc && m_pDoc->ClientCache() && m_pDoc->ClientCache()->GetWorkingDirectoriesForLocalMachine(nullptr);
}

bool CMOXDirectoryBrowser::IsValidWorkingDirectory(const CZQString& folder) const {
    if (!m_pDoc || !m_pDoc->ClientCache() || !m_pDoc->Comms()) return false;
    const std::shared_ptr<CMOXWorkingDirList> dirs = m_pDoc->ClientCache()->GetWorkingDirectoriesForLocalMachine(nullptr);
    return dirs && dirs->IsValidWorkingDirectory(folder, m_pDoc->Comms()->GetClientDescription());
}

CMOXFileListObj* CMOXDirectoryBrowser::BuildMOXFileListObjFromQFileInfo(const QFileInfo& entry,
                                                                        const CZQString& repository,
                                                                        const CZQString& baseFolder,
                                                                        CMOXCachedClientHiddenFile* metadata,
                                                                        bool onlyChanged) {
    const QString fileName = entry.fileName();
    const bool folderEntry = entry.isDir() && !entry.isSymLink();
    if (!folderEntry && (fileName == QLatin1String(".MyMOXServerInfo") || fileName == QLatin1String("vssver")))
        return nullptr;
    const CZQString folder = NativePath(entry.path());
    CZQString name = CZQStringFromQString(fileName);
    if (baseFolder.GetLength() < folder.GetLength()) {
        QString below = QString::fromUtf8(folder.GetSafeStringPtr() + baseFolder.GetLength());
        below.replace(QLatin1Char('\\'), QLatin1Char('/'));
        while (below.startsWith(QLatin1Char('/'))) below.remove(0, 1);
        while (below.endsWith(QLatin1Char('/'))) below.chop(1);
        CZQString joined;
        GetFullFilePathnameFromDirectoryAndFilename(CZQStringFromQString(below), name, joined);
        name = joined;
    }
    auto* item = new CMOXFileListObj();
    item->m_repositoryPath = repository;
    item->m_name = name;
    item->SetCheckoutWorkDir(baseFolder);
    if (folderEntry) {
        item->m_flags = CMOXFileListObj::kFlagRepository;
        return item;
    }
    uint64_t checksum = 0;
    CZQString version;
    if (metadata && entry.isFile() && !entry.isSymLink() && metadata->DoesHiddenFileExist() &&
        metadata->GetMOXFileInfo(name, checksum, nullptr, &version)) {
        if (onlyChanged) {
            const CZQString path = CZQStringFromQString(QDir::toNativeSeparators(entry.path()) + QDir::separator() + fileName);
            if (!IsChangedCode(CMOXClientDoc::GetLocalFileDifferences(metadata, path, kCompareByTimestampAndCRC, false))) {
                delete item;
                return nullptr;
            }
        }
        item->m_version = version;
    }
    return item;
}

void CMOXDirectoryBrowser::GetFilesWithinDirectory(const QFileInfo& folder, const CZQString& repository,
                                                   const CZQString& baseFolder, bool recursive,
                                                   bool descendWithoutMetadata, bool ignoreWorkingDirectories,
                                                   bool onlyChanged, bool topLevel, bool addFolderEntries,
                                                   const CMOXMainlineOptions* options, CMOXFileList& list) {
    // A link to a folder is never walked into: the walk would leave the
    // folder, and a link to an ancestor would never end.
    if (!folder.isDir() || folder.isSymLink()) return;
    const CZQString native = NativePath(folder.absoluteFilePath());
    if (ignoreWorkingDirectories ? !m_pDoc : !IsValidWorkingDirectory(native)) return;
    const QDir dir(folder.absoluteFilePath());
    if (!dir.exists()) return;
    CMOXCachedClientHiddenFile metadata(ignoreWorkingDirectories ? CZQString() : native, false, 0);
    const bool hasMetadata = metadata.DoesHiddenFileExist();
    if (!ignoreWorkingDirectories && !topLevel && !hasMetadata) return;
    if (!topLevel && (ignoreWorkingDirectories || !hasMetadata)) {
        const CZQString dirName = CZQStringFromQString(dir.dirName());
        if (options) {
            if (options->ShouldDirectoryBeExcludedOnAdd(dirName)) return;
        } else if (!repository.IsEmpty() && m_pDoc->ClientCache()) {
            CZQString mainline;
            GetRootFromRepoPath(repository, mainline);
            const std::shared_ptr<CMOXMainlineOptions> found =
                m_pDoc->ClientCache()->GetMainlineOptions(mainline, false, this);
            if (found && found->ShouldDirectoryBeExcludedOnAdd(dirName)) return;
        }
    }
    if (addFolderEntries) Append(list, BuildMOXFileListObjFromQFileInfo(folder, repository, baseFolder, nullptr, onlyChanged));
    const bool useMetadata = !ignoreWorkingDirectories && hasMetadata;
    CZQString metaBranch, metaRepository;
    if (useMetadata) metadata.GetMOXBranchAndRepository(metaBranch, metaRepository);
    const QFileInfoList entries = dir.entryInfoList(m_directoryModel.nameFilters(), FilterFlags(), QDir::DirsLast);
    for (const QFileInfo& entry : entries) {
        if (!entry.isDir() || entry.isSymLink()) {
            if (useMetadata)
                Append(list, BuildMOXFileListObjFromQFileInfo(entry, metaRepository, metadata.GetWorkingDir(),
                                                              &metadata, onlyChanged));
            else
                Append(list, BuildMOXFileListObjFromQFileInfo(entry, repository, baseFolder, nullptr, onlyChanged));
        } else if (recursive && (descendWithoutMetadata || hasMetadata)) {
            GetFilesWithinDirectory(entry, repository, baseFolder, true, descendWithoutMetadata,
                                    ignoreWorkingDirectories, onlyChanged, false, addFolderEntries, options, list);
        }
    }
}

void CMOXDirectoryBrowser::GetSelectedFiles(bool recursive, bool descendWithoutMetadata, bool addFolderEntries,
                                            const CMOXMainlineOptions* options, CMOXFileList& list) {
    const CZQString base = CurrentDirectory();
    for (const QFileInfo& entry : SelectedEntries()) {
        if (!entry.isDir() || entry.isSymLink())
            Append(list, BuildMOXFileListObjFromQFileInfo(entry, CZQString(), base, nullptr, false));
        else
            GetFilesWithinDirectory(entry, CZQString(), base, recursive, descendWithoutMetadata, true, false, true,
                                    addFolderEntries, options, list);
    }
}

void CMOXDirectoryBrowser::GetSelectedShelvableFiles(bool recursive, bool descendWithoutMetadata,
                                                     const CMOXMainlineOptions* options, CZQString& branch,
                                                     CMOXFileList& list) {
    CZQString foundBranch, repository, workingFolder;
    std::unique_ptr<CMOXCachedClientHiddenFile> metadata;
    if (m_proxy.GetWorkingDirectory(foundBranch, repository, workingFolder)) {
        branch = foundBranch;
        QString trimmed = ToQString(workingFolder);
        while (trimmed.length() > 1 && trimmed.endsWith(QDir::separator())) trimmed.chop(1);
        workingFolder = CZQStringFromQString(trimmed);
        if (workingFolder == CurrentDirectory())
            metadata = std::make_unique<CMOXCachedClientHiddenFile>(workingFolder, false, 0);
    }
    const QList<QFileInfo> entries = SelectedEntries();
    if (workingFolder.IsEmpty() && entries.size() != 1) return;
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink()) {
            const CZQString folder = NativePath(entry.absoluteFilePath());
            if (!IsValidWorkingDirectory(folder)) continue;
            CZQString folderBranch, folderRepository;
            CMOXClientHiddenFile own(folder);
            own.GetMOXBranchAndRepository(folderBranch, folderRepository);
            CZQString base = folder, useRepository = folderRepository;
            bool extraDescent = false;
            if (folderBranch.Compare(branch, true) != 0) {
                base = workingFolder;
                useRepository = repository;
                extraDescent = recursive;
            }
            if (base.IsEmpty()) continue;
            GetFilesWithinDirectory(entry, useRepository, base, recursive, extraDescent || descendWithoutMetadata,
                                    false, true, true, false, options, list);
        } else if (!workingFolder.IsEmpty()) {
            Append(list, BuildMOXFileListObjFromQFileInfo(entry, repository, workingFolder, metadata.get(), true));
        }
    }
}
