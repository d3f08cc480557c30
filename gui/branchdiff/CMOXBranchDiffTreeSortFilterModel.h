// The two proxies between a branch comparison's tree model and its two
// trees: one sorting and filtering model shared by both trees, so both
// always hold the same rows in the same order, and one thin proxy per tree
// that carries the tree's side into every data request.
//
// Sorting keeps repositories above files in both orders; rows with equal
// values fall back to their names (paths for repositories), ignoring case
// first. The filter shows rows by their difference state; a repository
// whose rows below are all hidden is hidden too, but a top-level row never.
#pragma once

#include <QSortFilterProxyModel>

#include "gui/framework/widgets/models/CMOXSortFilterProxyModel.h"

class CMOXBranchDiffResultsObj;
class CMOXBranchDiffTreeModel;
class CMOXFileListObj;

class CMOXBranchDiffTreeSortFilterModel : public CMOXSortFilterProxyModel {
    Q_OBJECT

public:
    // The side-1 tree's header gives the sort column and order.
    CMOXBranchDiffTreeSortFilterModel(QObject* parent, CMOXBranchDiffTreeModel* source, CMOXTreeView* side1Tree);

    void SetFilterOptions(bool showIdentical, bool showChanged, bool showMissing, bool showRenamed, bool showMoved,
                          bool showExcluded, bool hideMissingOrRemovedInBoth);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    virtual QVariant data(const QModelIndex& index, int role, int side) const;
    // One key, the side-1 tree's primary column (column 0 while it has none).
    int GetPrimarySortCol() const override;
    int GetSecondarySortCol() const override { return -1; }
    static int DoRepoFileColumnComparison(const CMOXFileListObj* left, const CMOXFileListObj* right,
                                          const CMOXBranchDiffResultsObj* leftRow,
                                          const CMOXBranchDiffResultsObj* rightRow, bool side2);

    // False: side 1; true: side 2. Set before a re-sort.
    bool m_sortSide2 = false;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    // Ties of a column by the name (the repository path for repository rows).
    std::optional<int> CompareRows(int column, const QModelIndex& left, const QModelIndex& right) const override;

private:
    CMOXBranchDiffTreeModel* m_model;
    bool m_showIdentical = true;
    bool m_showChanged = true;
    bool m_showMissing = true;
    bool m_showRenamed = true;
    bool m_showMoved = true;
    bool m_showExcluded = false;
    bool m_hideMissingOrRemovedInBoth = false;
};

class CMOXBranchDiffControllerModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit CMOXBranchDiffControllerModel(QObject* parent = nullptr) : QSortFilterProxyModel(parent) {}

    // False: side 1 (the first branch); true: side 2.
    void SetSide(bool side2) { m_side2 = side2; }
    bool IsSide2() const { return m_side2; }
    void SetSortFilterModel(CMOXBranchDiffTreeSortFilterModel* model);
    CMOXBranchDiffTreeSortFilterModel* GetSortFilterModel() const { return m_sortFilter; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    bool m_side2 = false;
    CMOXBranchDiffTreeSortFilterModel* m_sortFilter = nullptr;
};
