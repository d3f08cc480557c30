// CMOXBranchComboBox: a combo box whose drop-down is the branch tree.
// Selection goes through the view controller that adopts it (given once);
// without one the commands do nothing and the queries answer null or false.
// While the drop-down is closed only F4 and Space reach the box (both open
// it); other keys go on to the parent. SaveState and RestoreState bracket an
// update of the branch model: in between, rows changing in the drop-down
// select nothing.
#pragma once

#include <QModelIndex>

#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/CMOXHierarchicalComboBox.h"

class CMOXBranch;
class CMOXCommonBranchRepoFileViewController;
class QItemSelectionModel;

class CMOXBranchComboBox : public CMOXHierarchicalComboBox {
    Q_OBJECT

public:
    explicit CMOXBranchComboBox(QWidget* parent = nullptr);
    ~CMOXBranchComboBox() override;

    void SetViewController(CMOXCommonBranchRepoFileViewController* controller);
    CMOXCommonBranchRepoFileViewController* GetViewController() const { return m_controller; }
    void SetModel(QSortFilterProxyModel* proxy) override;

    bool SetSelectedModelIndex(const QModelIndex& index, bool expand);
    bool SetSelectedBranch(const CZQString& name, const CZQString& mainline, bool force, bool expand);
    bool SetSelectedBranchToParentOfBranch(const CZQString& name, const CZQString& mainline, bool force, bool expand);
    bool SetSelectedMainlineByUUID(const CZQString& uuid);
    // A copy the caller frees.
    CMOXBranch* GetSelectedBranch() const;

    void SaveState();
    void RestoreState();
    // Lets the drop-down share a selection with a branch tree view.
    void SetItemSelectionModel(QItemSelectionModel* selection);
    void SetShowMainlinesOnly();
    void ScrollToCurrentBranch();
    void EnsureSelectionIsCurrent();

    void ExpandBranch(const QModelIndex& index);
    void CollapseBranch(const QModelIndex& index);
    bool isExpanded(const QModelIndex& index) const;
    QModelIndex indexBelow(const QModelIndex& index) const;

    void showPopup() override;

signals:
    void signalBranchExpanded(const QModelIndex& index);
    void signalBranchCollapsed(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ConnectTreeSelection(bool on);

    CMOXCommonBranchRepoFileViewController* m_controller = nullptr;
};
