// The file version picker of the add-to-code-review dialog: one row per file
// (file, repository, branch, its versions ascending) gathered from one
// source (a changelist, a label or an issue-tracker item), each row with a
// check box in column 0. Rows of one file are found by its record id, so a
// second fill merges versions into the rows already there.
//
// CMOXFileVersionSelectionController owns the model and gives every
// registered tree view its own proxy; the proxy makes column 0 checkable and,
// once the versions of a code review are marked, disables the rows whose
// versions are all already reviewed. Fills run on the GUI thread and ask the
// server synchronously; each fill resets the model, so views and proxies
// never hold rows the model does not know of.
#pragma once

#include <QList>
#include <QMultiMap>
#include <QString>
#include <cstdint>

#include "foundation/text/CZQString.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/models/CVRQAbstractController.h"
#include "gui/framework/widgets/models/CVRQAbstractModel.h"
#include "gui/framework/widgets/models/CVRQAbstractSortFilterProxyModel.h"

class CMOXChangeObject;
class CMOXChangelist;
class CMOXChangelistEvent;
class CMOXClientDoc;
class CMOXEnhancedLabelFile;
class CMOXTreeView;

extern const char* const FVSELECTIONCOL_FILE;        // "File"
extern const char* const FVSELECTIONCOL_REPOSITORY;  // "Repository"
extern const char* const FVSELECTIONCOL_BRANCH;      // "Branch"
extern const char* const FVSELECTIONCOL_VERSIONS;    // "Versions"

class CMOXFileVersionSelectionModelItem : public CVRQAbstractModelItem {
public:
    static constexpr uint32_t kNoFileID = 0xFFFFFFFFu;

    // Both append the row to the parent.
    explicit CMOXFileVersionSelectionModelItem(CVRQAbstractModelItem* parent);
    CMOXFileVersionSelectionModelItem(CVRQAbstractModelItem* parent, const QString& branch,
                                      const QString& repository, const QString& fileName, uint32_t fileID,
                                      bool checked);

    // Display: columns 1-4 (the names in their shown form); check state on
    // column 0; 257 the file id; 256 the row itself.
    QVariant Data(int column, int role) const override;
    bool NeedToShowItem(const CVRQAbstractSortFilterProxyModel*) override { return true; }
    int LessThanByColumn(int column, const CVRQAbstractModelItem* other) const override;

    void SetDataFromChangelistEvent(const CMOXChangelistEvent& event);
    void SetDataFromLabelFile(const CMOXEnhancedLabelFile& file);
    // The file is the last component of the change's path, the repository
    // what comes before it (without the "/").
    void SetDataFromChangeObject(const CMOXChangeObject& change);
    // A version not yet held is added in its ascending place.
    void AddFileVersion(int32_t version);
    void BuildCachedVersionString();
    bool ContainsVersionsNotInList(const QList<int32_t>& list) const;

    bool IsChecked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }
    void SetFileID(uint32_t fileID) { m_fileID = fileID; }
    // The names as the server has them.
    const CZQString& GetRawFileName() const { return m_fileName; }
    const CZQString& GetRawRepository() const { return m_repository; }
    const CZQString& GetRawBranch() const { return m_branch; }
    QString GetFileName() const { return ToQString(m_fileName); }
    QString GetRepository() const { return ToQString(m_repository); }
    QString GetBranch() const { return ToQString(m_branch); }
    uint32_t GetFileID() const { return m_fileID; }
    const QList<int32_t>& GetVersions() const { return m_versions; }
    const QString& GetVersionsText() const { return m_versionsText; }

private:
    bool m_checked = false;
    CZQString m_fileName;
    CZQString m_repository;
    CZQString m_branch;
    uint32_t m_fileID = kNoFileID;
    QString m_versionsText;
    QList<int32_t> m_versions;
};

class CMOXFileVersionSelectionModel : public CVRQAbstractModel {
    Q_OBJECT

public:
    explicit CMOXFileVersionSelectionModel(QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    bool GetDefaultCheckState() const { return m_defaultCheckState; }
    void SetDefaultCheckState(bool checked) { m_defaultCheckState = checked; }

    // The row of the source's file (made when missing) gets its version.
    void AddChangelistEventDataToModel(const CMOXChangelistEvent& event);
    // skipSearch: a new row without looking (the model was just emptied).
    void AddLabelFileDataToModel(const CMOXEnhancedLabelFile& file, bool skipSearch);
    void AddChangeObjectDataToModel(const CMOXChangeObject& change);
    void EmptyModel();

    // A fill of the model between these two (a model reset).
    void BeginFill() { beginResetModel(); }
    void EndFill() { endResetModel(); }

    // The first row of the file id, or null.
    CMOXFileVersionSelectionModelItem* FindRow(uint32_t fileID) const;
    CMOXFileVersionSelectionModelItem* RowAt(int row) const;

private:
    CMOXFileVersionSelectionModelItem* NewRow(uint32_t fileID);

    bool m_defaultCheckState = false;
};

class CMOXFileVersionSelectionSortFilterProxyModel : public CVRQTreeViewSortFilterProxyModel {
    Q_OBJECT

public:
    CMOXFileVersionSelectionSortFilterProxyModel(QObject* parent, QAbstractItemModel* model, QTreeView* view);

    // Column 0 is checkable; while versions are disabled a row without
    // versions, or whose versions are all disabled for its file, is not
    // enabled.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The check state of column 0 sets the row's flag (signalled when it
    // changed); other roles and columns as the standard proxy.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QModelIndex GetSourceRootIndex() override { return QModelIndex(); }

    void SetVersionsDisabled(bool disabled) { m_versionsDisabled = disabled; }
    bool AreVersionsDisabled() const { return m_versionsDisabled; }
    // Replaces the file's disabled versions.
    void SetDisabledVersionsForFile(uint32_t fileID, const QList<int32_t>& versions);

signals:
    void signalCheckStateChanged();

private:
    bool m_versionsDisabled = false;
    QMultiMap<uint32_t, int32_t> m_disabledVersions;
};

class CMOXFileVersionSelectionController : public CVRQAbstractController {
public:
    // The document is not owned and may be null.
    explicit CMOXFileVersionSelectionController(CMOXClientDoc* doc);
    ~CMOXFileVersionSelectionController() override;

    // Only a CMOXTreeView: it gets a proxy of its own over the model.
    void RegisterView(QAbstractItemView* view) override;
    QModelIndex UpdateDataForView(QAbstractItemView*) override { return QModelIndex(); }

    const CZQString& GetMainlineName() const { return m_mainlineName; }
    void SetMainlineName(const CZQString& mainline) { m_mainlineName = mainline; }
    CMOXFileVersionSelectionModel& GetModel() { return m_model; }

    // A committed changelist's adds and check-ins.
    void UpdateForChangelist(const CMOXChangelist* changelist, bool emptyFirst);
    // The label's files in every page the server sends, those of branches
    // the branch tree knows.
    void UpdateForLabel(uint32_t labelID, bool emptyFirst);
    // The file versions attached to the tracker item.
    void UpdateForBrindel(uint32_t firstID, const CZQString& trackerText, uint32_t secondID, bool emptyFirst);
    // Marks the versions the code review holds as disabled in the view's
    // proxy (the mode stays on even when the review cannot be fetched).
    void SetDisabledVersionsByCodeReview(QAbstractItemView* view, uint32_t codeReviewID);

    bool IsIndexSelected(const QModelIndex& index) const;
    // The outputs are reset first; false without a document or a row. The
    // repository and file name are the server's own bytes.
    bool GetFileVersionInfoForIndex(const QModelIndex& index, uint32_t& branchID, uint32_t& fileID,
                                    CZQString& repository, CZQString& fileName, QList<int32_t>& versions) const;
    bool GetFileVersionInfoForIndex(const QModelIndex& index, uint32_t& branchID, uint32_t& fileID,
                                    QString& repository, QString& fileName, QList<int32_t>& versions) const;

private:
    // The branch's id in the mainline from the client cache's branch tree;
    // 0xFFFFFFFF when unknown or without that tree.
    uint32_t BranchIDOf(const CZQString& branch) const;
    static CMOXFileVersionSelectionModelItem* RowOf(const QModelIndex& index);

    CMOXClientDoc* m_doc;
    CZQString m_mainlineName;
    CMOXFileVersionSelectionModel m_model;
};
