// The two models behind the folder browser's views.
//
// CMOXDirectoryModel: the file-system model with three columns (name, size
// in whole kilobytes, last modified); files that miss the name filters are
// left out rather than shown disabled.
//
// CMOXDirectorySortFilterModel: its sort-filter proxy. Folders sort before
// files (two-level sort of the details view). Each file lying directly in
// the shown folder is judged from that folder's working-directory state: a
// folder holding a valid metadata file applies the controlled-files mode to
// the files that do not qualify (controlled, of another branch or
// repository, or a difference code not accepted), any other folder the
// outside-files mode; the mode shows them normally, grayed, disabled or
// not at all. The metadata file and "vssver" never show. The folder last
// inspected is cached (its metadata, or the fact it has none), and each
// refill reports the folder's branch and repository (signalViewingWorkingDir).
#pragma once

#include <QFileSystemModel>
#include <memory>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/models/CMOXSortFilterProxyModel.h"

class CMOXCachedClientHiddenFile;
class CMOXClientDoc;
class CMOXMainlineOptions;
class CMOXWorkingDirList;
class CMOXWorkingDirListObj;

enum DirectoryBrowserViewMode {
    DirectoryBrowserShowNormal = 0,
    DirectoryBrowserShowGrayed = 1,
    DirectoryBrowserShowDisabled = 2,
    DirectoryBrowserHide = 3,
};

class CMOXDirectoryModel : public QFileSystemModel {
    Q_OBJECT

public:
    explicit CMOXDirectoryModel(QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The size column's text: whole kilobytes rounded up, digit-grouped, "K".
    static QString SizeText(qint64 bytes);
};

class CMOXDirectorySortFilterModel : public CMOXSortFilterProxyModel {
    Q_OBJECT

public:
    CMOXDirectorySortFilterModel(QObject* parent, CMOXDirectoryModel* source);
    ~CMOXDirectorySortFilterModel() override;

    // Replaces the exclusion options by a copy of the given ones (none for null).
    void SetSourceControlledExcludedFilter(const CMOXMainlineOptions* options);
    const CMOXMainlineOptions* GetExclusionOptions() const { return m_exclusionOptions.get(); }
    // Brings the folder cache up to date for the folder; reports the
    // folder's branch and repository when it had to look.
    void UpdateHiddenFileCache(const CZQString& folder);
    // The working directory that contains the shown folder (the cached
    // metadata, else the nearest enclosing folder with a valid metadata file).
    bool GetWorkingDirectory(CZQString& branch, CZQString& repository, CZQString& workingFolder);
    bool GetBranchForWorkingDirectory(CZQString& branch);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    CMOXClientDoc* m_pDoc = nullptr;
    CZQString m_repositoryFilter;
    CZQString m_branchFilter;
    DirectoryBrowserViewMode m_controlledMode = DirectoryBrowserShowNormal;
    DirectoryBrowserViewMode m_outsideMode = DirectoryBrowserShowNormal;
    CAdvDynamicArray m_acceptedCodes{4};

signals:
    void signalViewingWorkingDir(const QString& branch, const QString& repository);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    std::optional<int> CompareRows(int column, const QModelIndex& left, const QModelIndex& right) const override;
    int BreakTie(int column, bool primary, const QModelIndex& left, const QModelIndex& right) const override;

private:
    int CompareNames(const QModelIndex& left, const QModelIndex& right) const;

    // How one file of the shown folder stands.
    struct FileState {
        bool judged = false;       // a file directly in the shown folder
        bool hasMetadata = false;  // its folder is a working directory with metadata
        CZQString folder;          // its folder, native separators
        CZQString name;
    };
    FileState Judge(const QFileInfo& info) const;
    bool FiltersSet() const { return !m_branchFilter.IsEmpty() || !m_repositoryFilter.IsEmpty(); }
    bool FiltersPass() const;
    bool IsControlled(const FileState& state) const;
    bool UsesCodes() const;
    bool IsCodeAccepted(const FileState& state) const;
    bool OutsideFileDisabled(const FileState& state) const;
    QFileInfo SourceInfo(const QModelIndex& proxyIndex) const;
    std::shared_ptr<CMOXWorkingDirList> WorkingDirs() const;
    CZQString ClientIdentity() const;
    // The folder's branch and repository from the user's mappings (no
    // metadata file there); empty when the folder is mapped elsewhere.
    void MappedBranchAndRepository(const CZQString& folder, CMOXWorkingDirList& dirs, CZQString& branch,
                                   CZQString& repository);

    CMOXDirectoryModel* m_source;
    std::unique_ptr<CMOXMainlineOptions> m_exclusionOptions;
    std::unique_ptr<CMOXCachedClientHiddenFile> m_folderMetadata;
    CZQString m_lastNonWorkingFolder;
};

// Whether the repository is the filter's repository or lies beneath it.
bool MOXRepositoryWithin(const CZQString& repository, const CZQString& filter);
// The repository path of a subfolder of a mapping: the folder's part below
// the mapped folder joined to the mapped repository.
CZQString MOXRepositoryForSubfolder(const CZQString& folder, const CZQString& mappedFolder,
                                    const CZQString& mappedRepository);
