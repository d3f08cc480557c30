// The working directory comparison: one tree model that merges a
// repository's rows from the server with what lies in its local folder, a
// difference status per row, and two proxies (tree and flat list) over it.
//
// Statuses: 0 not determined (a repository on both sides), 1 identical,
// 2 different, 3 different timestamps, 4 different contents, 5 newer on the
// server (local unchanged), 6 missing locally, 7 missing on the server,
// 8 newer on the server and changed locally.
//
// In the tree structure every row sits under its repository's row. In the
// flat structure files and repositories missing on one side hang under the
// root (with the metadata reader of the folder they came from borrowed),
// while repositories present on both sides stay in the tree, hidden by the
// flat proxy. In push mode every row has a check box and column 1 shows
// the action pushing will take.
//
// The local scan skips hidden entries and the metadata file in any letter
// case; a symbolic link is one entry of its own and is never followed.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/models/CVRQAbstractModel.h"
#include "gui/framework/widgets/models/CVRQAbstractSortFilterProxyModel.h"

class CMOXCachedClientHiddenFile;
class CMOXCloakedRepoList;
class CMOXFileList;
class CMOXFileListObj;
class CMOXMainlineOptions;
class CMOXProgressDlg;
class CMOXWorkingDirDiffModel;
class CMOXWorkingDirDiffSortFilterProxyModel;
class QTreeView;

enum : int32_t {
    kWorkingDirDiffUnknown = 0,
    kWorkingDirDiffIdentical = 1,
    kWorkingDirDiffDifferent = 2,
    kWorkingDirDiffTimestamp = 3,
    kWorkingDirDiffContents = 4,
    kWorkingDirDiffVersions = 5,
    kWorkingDirDiffMissingLocal = 6,
    kWorkingDirDiffMissingServer = 7,
    kWorkingDirDiffVersionsChanged = 8,
};

extern const char* const WORKINGDIRDIFFSTATUS_UNKNOWN;        // "<unknown>"
extern const char* const WORKINGDIRDIFFSTATUS_IDENTICAL;      // "identical"
extern const char* const WORKINGDIRDIFFSTATUS_DIFFERENT;      // "different"
extern const char* const WORKINGDIRDIFFSTATUS_DIFFTIMESTAMP;  // "different timestamps"
extern const char* const WORKINGDIRDIFFSTATUS_DIFFCONTENTS;   // "different contents"
extern const char* const WORKINGDIRDIFFSTATUS_DIFFVERSIONS;   // "different versions"
extern const char* const WORKINGDIRDIFFSTATUS_MISSINGLOCAL;   // "missing locally"
extern const char* const WORKINGDIRDIFFSTATUS_MISSINGSERVER;  // "missing on server"
extern const char* const WORKINGDIRDIFFSTATUS_MISSINGREPO;    // "missing repository"
extern const char* const WORKINGDIRDIFFSTATUS_COLLAPSEDDIFF;  // "<differences>"
extern const char* const SYNCREPOSITORYSTATUS_CREATEREPO;     // "Create repository"
extern const char* const SYNCREPOSITORYSTATUS_ADDFILE;        // "Add file"
extern const char* const SYNCREPOSITORYSTATUS_CHECKIN;        // "Check In"
extern const char* const SYNCREPOSITORYSTATUS_CHECKINOLD;     // "Check In (old version)"
extern const char* const SYNCREPOSITORYSTATUS_REMOVEREPO;     // "Remove repository"
extern const char* const SYNCREPOSITORYSTATUS_REMOVEFILE;     // "Remove file"
extern const char* const WORKINGDIRDIFFCOLUMN_REPOFILE;       // "Repository/File"
extern const char* const WORKINGDIRDIFFCOLUMN_DIFFERENCES;    // "Differences"
extern const char* const WORKINGDIRDIFFCOLUMN_ACTION;         // "Action"
extern const char* const WORKINGDIRDIFFCOLUMN_FILENAME;       // "Filename"
extern const char* const WORKINGDIRDIFFCOLUMN_REPOSITORY;     // "Repository"
extern const char* const WORKINGDIRDIFFCOLUMN_DIRECTORY;      // "Directory"
extern const char* const HIDDENFILENAME;                      // ".MyMOXServerInfo"
extern const QColor DIFFBGCOLOR_MISSINGLOCAL;
extern const QColor DIFFBGCOLOR_MISSINGSERVER;
extern const QColor DIFFBGCOLOR_DIFFERENT;
extern const QColor DIFFBGCOLOR_COLLAPSEDDIFF;

// The local folder a row carries (a repository: the folder of its files).
CZQString MOXLocalFolderOf(const CMOXFileListObj& record);

class CMOXWorkingDirDiffModelItem : public CVRQAbstractModelItem {
public:
    // Appends itself to parent and classifies the record (owned from now).
    CMOXWorkingDirDiffModelItem(CVRQAbstractModelItem* parent, CMOXFileListObj* record,
                                CMOXCachedClientHiddenFile* borrowedReader);
    ~CMOXWorkingDirDiffModelItem() override;

    QVariant Data(int column, int role) const override { return Data(column, role, false, false); }
    bool NeedToShowItem(const CVRQAbstractSortFilterProxyModel* proxy) override;
    int LessThanByColumn(int column, const CVRQAbstractModelItem* other) const override {
        return LessThanByColumn(column, other, false, Qt::AscendingOrder);
    }
    virtual QVariant Data(int column, int role, bool expanded, bool flatList) const;
    virtual bool SetData(int column, const QVariant& value, int role);
    virtual Qt::ItemFlags ModifyFlags(Qt::ItemFlags flags);
    // The reader of the folder the row lives in; made on first use for a
    // repository row; null at the root.
    virtual CMOXCachedClientHiddenFile* GetHiddenFile() const;
    virtual void SetMOXFileListObject(CMOXFileListObj* record);

    int LessThanByColumn(int column, const CVRQAbstractModelItem* other, bool flatList,
                         Qt::SortOrder order) const;
    bool HasChildrenWithDifferences() const;
    const QPixmap* BuildDisplayIcon(bool expanded) const;
    // One report line each, nothing for a row without a record or a
    // repository present on both sides.
    void AppendOutputAsCSV(CZQString& out) const;
    void AppendOutputAsText(CZQString& out) const;
    void AppendOutputAsHTML(CZQString& out) const;

    CMOXFileListObj* GetRecord() const { return m_record.get(); }
    int32_t GetStatus() const { return m_status; }
    bool IsRepository() const;
    bool IsTopItem() const;
    // The status or action text as the flat list or tree (collapsed) shows it.
    virtual QString ColumnOneText(bool expanded, bool flatList) const;
    const QString& GetDisplayName() const { return m_displayName; }
    const QString& GetRepositoryText() const { return m_repositoryText; }
    const QString& GetDirectoryText() const { return m_directoryText; }
    void SetBorrowedHiddenFile(CMOXCachedClientHiddenFile* reader) { m_borrowedReader = reader; }

    bool m_excluded = false;
    bool m_cloaked = false;

protected:
    CMOXWorkingDirDiffModel* DiffModel() const;

    std::unique_ptr<CMOXFileListObj> m_record;
    QString m_displayName;
    QString m_repositoryText;
    QString m_directoryText;
    // The three as the cells show them (the names and folders escaped).
    QString m_shownName;
    QString m_shownRepository;
    QString m_shownDirectory;
    int32_t m_status = 0;
    mutable std::unique_ptr<CMOXCachedClientHiddenFile> m_ownReader;
    CMOXCachedClientHiddenFile* m_borrowedReader = nullptr;
};

class CMOXSyncRepositoryModelItem : public CMOXWorkingDirDiffModelItem {
public:
    CMOXSyncRepositoryModelItem(CVRQAbstractModelItem* parent, CMOXFileListObj* record,
                                CMOXCachedClientHiddenFile* borrowedReader);

    QVariant Data(int column, int role, bool expanded, bool flatList) const override;
    QString ColumnOneText(bool expanded, bool flatList) const override;
    bool SetData(int column, const QVariant& value, int role) override;
    Qt::ItemFlags ModifyFlags(Qt::ItemFlags flags) override;

    void SetCheckStateRecursively(Qt::CheckState state);
    void ChildCheckStateChanged();
    QString BuildActionStringForCollapedRepo() const;
    void BuildActionStringForCollapsedRepoRecursively(bool& createRepository, bool& addFile, bool& checkIn,
                                                      bool& checkInOld, bool& removeRepository,
                                                      bool& removeFile) const;
    Qt::CheckState GetCheckState() const { return m_checkState; }
    // The action text of a row of push mode (empty: none).
    QString ActionText() const;
    // The parent is a push row missing locally: no check box.
    bool HasNoCheckBox() const;

private:
    Qt::CheckState m_checkState = Qt::Checked;
};

class CMOXWorkingDirDiffModel : public CVRQAbstractModel {
    Q_OBJECT

public:
    static constexpr int kRoleRecord = Qt::UserRole;

    explicit CMOXWorkingDirDiffModel(QObject* parent = nullptr);
    ~CMOXWorkingDirDiffModel() override;

    bool IsPushMode() const { return m_pushMode; }
    void SetPushMode(bool on) { m_pushMode = on; }

    // Rebuilds the whole model from the list and the disk; the list is left
    // empty, its records now belong to the items.
    QModelIndex UpdateWorkingDirDiffResults(const CMOXMainlineOptions* options,
                                            const CMOXCloakedRepoList& cloaked, CMOXFileList& list,
                                            bool recursive, bool flatList, CMOXProgressDlg* progress);
    void UpdateModelRecursively(const CMOXMainlineOptions* options, const CMOXCloakedRepoList& cloaked,
                                bool flatList, CMOXWorkingDirDiffModelItem* parent, CMOXFileList& list,
                                bool recursive, unsigned& position, CMOXProgressDlg* progress);
    void UpdateMissingWorkingDirectoryItems(const CMOXMainlineOptions* options,
                                            const CMOXCloakedRepoList& cloaked, bool flatList, bool recursive,
                                            CMOXWorkingDirDiffModelItem* repositoryItem);
    // Move the items between the structures; no model signals (the caller
    // invalidates its proxies).
    void RestructureModelToTreeMode();
    void RestructureModelToFlatMode(CMOXWorkingDirDiffModelItem* start);

    // Either move wrapped in a model reset, so that no view keeps an index
    // of a row that changed parents.
    void SwitchStructure(bool flat);

    CMOXWorkingDirDiffModelItem* FindRepoItemForMOXFileObject(const CMOXFileListObj* record,
                                                              CVRQAbstractModelItem* start) const;
    const CMOXFileListObj* FindRepoObjectForMOXFileObject(const CMOXFileListObj* record,
                                                          CVRQAbstractModelItem* start) const;
    // The first child of the root when it is a repository row.
    CMOXWorkingDirDiffModelItem* GetTopItem() const;

    QVariant Data(const QModelIndex& index, int role, bool expanded, bool flatList) const;
    QVariant HeaderData(int section, Qt::Orientation orientation, int role, bool flatList) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    CMOXWorkingDirDiffModelItem* MakeItem(CVRQAbstractModelItem* parent, CMOXFileListObj* record,
                                          CMOXCachedClientHiddenFile* borrowed) const;
    void NotifyCheckChange(CVRQAbstractModelItem* item);

    bool m_pushMode = false;
};

class CMOXWorkingDirDiffSortFilterProxyModel : public CVRQTreeViewSortFilterProxyModel {
    Q_OBJECT

public:
    CMOXWorkingDirDiffSortFilterProxyModel(QObject* parent, CMOXWorkingDirDiffModel* model, QTreeView* view,
                                           bool flatList);

    void SetFilterOptions(bool identical, bool changed, bool changedTimestamps, bool excluded,
                          bool missingLocal, bool missingServer, bool cloaked);
    CMOXWorkingDirDiffModelItem* GetItemForIndex(const QModelIndex& index) const;
    CMOXFileListObj* GetMOXFileListObjForIndex(const QModelIndex& index) const;
    CMOXWorkingDirDiffModel* DiffModel() const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex GetSourceRootIndex() override { return QModelIndex(); }
    void InvalidateFilter() override;
    // One key: the lists sort by the primary column alone, ties by the
    // name (the fallback column).
    int GetSecondarySortCol() const override { return -1; }

    bool m_recursive = false;
    bool m_showCloaked = false;
    bool m_showIdentical = false;
    bool m_showChanged = true;
    // The dialog sets every filter before its first fetch; until then the
    // timestamps follow the other changes.
    bool m_showChangedTimestamps = true;
    bool m_showExcluded = false;
    bool m_showMissingLocal = true;
    bool m_showMissingServer = true;
    const bool m_flatList;

protected:
    std::optional<int> CompareRows(int column, const QModelIndex& left, const QModelIndex& right) const override;
};
