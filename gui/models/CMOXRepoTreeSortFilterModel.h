// CMOXRepoTreeSortFilterModel: a view's sort and filter proxy over its
// repository tree model. Repositories sort by name ignoring case, then byte
// for byte (rows without a repository as Qt compares their texts); drops go
// to the model as Qt's proxy hands them on; a hidden path and, on request, cloaked repositories are left out
// with their sub-trees; one repository can be shown but not selectable (and
// while one is set no row is user-checkable).
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/models/CVRQAbstractSortFilterProxyModel.h"

class CMOXRepoTreeSortFilterModel : public CVRQTreeViewSortFilterProxyModel {
    Q_OBJECT

public:
    explicit CMOXRepoTreeSortFilterModel(QObject* parent = nullptr);

    // Re-runs the filter when the value changes.
    void SetHideCloakedRepos(bool hide);
    bool GetHideCloakedRepos() const { return m_hideCloaked; }
    // Takes effect at the next flags query.
    void SetUnselectableRepoPath(const CZQString& path) { m_unselectablePath = path; }
    // Re-runs the filter when the path changes, so a tree already shown
    // drops the hidden repository at once.
    void SetHiddenRepoPath(const CZQString& path);
    int GetSortOrder() const { return m_sortOrder; }

    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    std::optional<int> CompareRows(int column, const QModelIndex& left, const QModelIndex& right) const override;

private:
    int m_sortOrder = 0;
    bool m_hideCloaked = false;
    CZQString m_unselectablePath;
    CZQString m_hiddenPath;
};
