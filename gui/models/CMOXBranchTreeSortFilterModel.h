// CMOXBranchTreeSortFilterModel: a view's sort and filter proxy over the
// branch tree model. Orders branches by name ignoring case, then by record
// id (rows without a branch as Qt compares their texts), hides branches by kind and
// state, limits the tree to one mainline (and to branches containing a
// repository path) or excludes one, and can make one named branch
// unselectable. A branch the options hide stays while a branch below it
// shows.
//
// CMOXBranchTreeSortFilterModel_UnshelveBranch picks a branch to unshelve a
// shelf into: a branch without a working directory for every shelved file's
// repository is hidden, or shown disabled while a branch below it can take
// the shelf.
#pragma once

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/models/CVRQAbstractSortFilterProxyModel.h"

class CMOXBranch;
class CMOXBranchTreeModelItem;
class CMOXClientDoc;
class CMOXShelfFileList;
class CMOXCommonBranchRepoFileViewController;

class CMOXBranchTreeSortFilterModel : public CVRQTreeViewSortFilterProxyModel {
    Q_OBJECT

public:
    explicit CMOXBranchTreeSortFilterModel(QObject* parent = nullptr);

    // The controller whose cached selected branch stays visible (not owned).
    void SetViewController(CMOXCommonBranchRepoFileViewController* controller) { m_controller = controller; }

    void SetFilterOptions(bool showHidden, bool hideSnapshots, bool thisMainlineOnly, bool hideInactive,
                          bool hideFrozen, bool excludeMainline);
    // Each re-filters when its value changes.
    void SetShowHiddenBranches(bool show);
    void SetHideSnapshotBranches(bool hide);
    bool IsShowingHiddenBranches() const { return m_showHidden; }
    bool IsHidingSnapshotBranches() const { return m_hideSnapshots; }

    // Written directly; they take effect at the next filtering.
    CZQString m_mainline;
    CZQString m_containsPath;
    CZQString m_unselectableBranchName;

    QStringList mimeTypes() const override { return QStringList(); }
    Qt::DropActions supportedDropActions() const override { return Qt::IgnoreAction; }
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    std::optional<int> CompareRows(int column, const QModelIndex& left, const QModelIndex& right) const override;
    // The branch that stays visible whatever the options; null for none.
    virtual const CMOXBranch* GetSelectedBranch() const;

private:
    bool m_showHidden = false;
    bool m_hideSnapshots = false;
    bool m_excludeMainline = false;
    bool m_thisMainlineOnly = false;
    bool m_hideInactive = false;
    bool m_hideFrozen = false;
    CMOXCommonBranchRepoFileViewController* m_controller = nullptr;
};

class CMOXBranchTreeSortFilterModel_UnshelveBranch : public CMOXBranchTreeSortFilterModel {
    Q_OBJECT

public:
    // Neither document nor files are owned; the branches are classified when
    // the source model is set.
    CMOXBranchTreeSortFilterModel_UnshelveBranch(QObject* parent, CMOXClientDoc* document,
                                                 const CMOXShelfFileList* files, const CZQString& mainline);
    ~CMOXBranchTreeSortFilterModel_UnshelveBranch() override;

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void setSourceModel(QAbstractItemModel* model) override;

    // Whether the item's branch, or a branch below it, can take the files.
    bool FilterBranchesRecursively(const CMOXBranchTreeModelItem* item, CMOXClientDoc* document,
                                   const CMOXShelfFileList* files);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    CAdvDynamicArray m_hiddenBranchIDs;
    CAdvDynamicArray m_unselectableBranchIDs;
    CMOXClientDoc* m_document;
    const CMOXShelfFileList* m_files;
};
