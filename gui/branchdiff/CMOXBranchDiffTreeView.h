// One tree of a branch comparison (the results window places two, side 1
// on the left): the comparison's fixed columns, the sort indicator shown on
// the tree of the side both trees are sorted by, selection of every file,
// the selected comparison items collected for the window's commands, and
// the reading of saved column positions and widths. The view shows only a
// per-side proxy (CMOXBranchDiffControllerModel); it never sorts by itself.
#pragma once

#include <QItemSelection>

#include "gui/framework/widgets/CMOXTreeView.h"

class CMOXBranchDiffControllerModel;
class CMOXBranchDiffTreeModelItem;
class LArray;

class CMOXBranchDiffTreeView : public CMOXTreeView {
    Q_OBJECT

public:
    explicit CMOXBranchDiffTreeView(QWidget* parent = nullptr);

    // Keeps and shows only a per-side proxy; null forgets it.
    void setModel(QAbstractItemModel* model) override;
    CMOXBranchDiffControllerModel* GetControllerModel() const { return m_controller; }
    // 2 for the second branch, anything else the first.
    void SetSortBranch(int branch);
    int GetSortBranch() const { return m_sortBranch; }

    void SetAllFilesSelected();
    void BuildQItemSelectionForFilesOnly(const QModelIndex& parent, QItemSelection& selection) const;
    void BuildQItemSelectionForAllItems(const QModelIndex& parent, QItemSelection& selection) const;
    // The array holds CMOXBranchDiffTreeModelItem pointers; with
    // expandRepositories a selected repository brings every filtered-in row
    // below it, breadth first. Returns the count.
    uint32_t GetSelectedModelItems(LArray& items, bool expandRepositories) const;
    // "0-175;1-100;..." segments, up to seven, before the window's own.
    void UpdateColumnSettingsFromSaveFormat(const QString& text);

signals:
    void signalBranchFocusChanged();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    CMOXBranchDiffTreeModelItem* ItemAt(const QModelIndex& proxyIndex) const;

    int m_sortBranch = -1;
    CMOXBranchDiffControllerModel* m_controller = nullptr;
};
