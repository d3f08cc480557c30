// The branch filter of the branch diagrams: a check-box tree of one
// mainline's branches beside a diagram, which draws exactly the checked ones.
//
// CMOXBranchFilterModelItem: one branch of the tree (the root has none) with
//   its check mark and filter state (0 shown, 1 shown greyed as the ancestor
//   of shown branches, 2 hidden).
// CMOXBranchFilterModel: the tree, the mainline its single top-level row.
//   With enforcement on, checking a branch checks all its ancestors and
//   clearing one clears everything below it.
// CMOXBranchFilterProxyModel: hides hidden branches (flag 0x8), snapshot
//   branches and branches in state 2 as the host asks; sorts by name with
//   case taken into account.
// CMOXBranchFilterTreeView: the check-box tree with "Select Recursively" and
//   "Clear Recursively" on its context menu.
// CMOXBranchFilterController: owns the model, attaches one view through one
//   proxy (owned by the view) and offers the operations the diagrams call.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QAbstractItemModel>

#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/models/CMOXSortFilterProxyModel.h"

class CMOXBranch;
class CMOXBranchList;
class QAction;
class QMenu;

class CMOXBranchFilterModelItem {
public:
    CMOXBranchFilterModelItem(CMOXBranchFilterModelItem* parent, CMOXBranch* branch);
    virtual ~CMOXBranchFilterModelItem();
    CMOXBranchFilterModelItem(const CMOXBranchFilterModelItem&) = delete;
    CMOXBranchFilterModelItem& operator=(const CMOXBranchFilterModelItem&) = delete;

    CMOXBranchFilterModelItem* child(int row) const;
    int childCount() const { return static_cast<int>(m_children.size()); }
    // The item's row under its parent; 0 for the root.
    int row() const;
    bool hasChildren() const { return !m_children.empty(); }
    void appendChild(CMOXBranchFilterModelItem* item) { m_children.push_back(item); }
    // Deletes the child at the row.
    void removeChildAtRow(int row);
    void clearChildList();
    CMOXBranchFilterModelItem* parentItem() const { return m_parent; }

    CMOXBranch* GetMyMOXBranch() const { return m_branch; }
    // Deletes the old branch and takes the new one.
    void SetMyMOXBranch(CMOXBranch* branch);
    bool IsChecked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }
    int GetFilterState() const { return m_filterState; }
    // A state other than 0 also clears the check mark.
    void SetFilterState(int state);
    // True when every child is in state 2, and without children.
    bool AllChildrenAreHidden() const;
    // The check-state role: the mark becomes (value == Qt::Checked) while in
    // state 0; false for another role or state 1.
    bool setData(const QVariant& value, int role);
    // This item and every item below it in state 0.
    void SetItemsCheckedRecursively(bool checked);

private:
    CMOXBranchFilterModelItem* m_parent;
    std::vector<CMOXBranchFilterModelItem*> m_children;
    CMOXBranch* m_branch;
    bool m_checked = false;
    int m_filterState = 0;
};

class CMOXBranchFilterModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit CMOXBranchFilterModel(QObject* parent = nullptr);
    ~CMOXBranchFilterModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Takes the list over (its branches become the items' or are deleted) and
    // sets the pointer to null. The first list's first branch is the mainline;
    // later lists update the surviving items, keeping marks and states.
    void PopulateOrUpdateModel(CMOXBranchList*& list);
    // Record ids listed get state 0 (mark kept); every other branch state 1
    // when withAncestors and a child is not hidden, else state 2, mark cleared.
    void ApplyFilter(const std::vector<uint32_t>& ids, bool withAncestors);

    void SetBranchChecked(uint32_t id, bool checked, bool emitSignal);
    void SetBranchAndAncestorsChecked(uint32_t id, bool checked);
    void SetBranchAndChildrenChecked(uint32_t id, bool checked);
    void SetBranchListChecked(const std::vector<uint32_t>& ids, bool checked);

    // Copies of the checked branches in pre-order; the caller owns the list.
    CMOXBranchList* GetCheckedBranchList() const;
    QModelIndex GetModelIndexForBranchID(uint32_t id) const;
    // The branch behind any valid index of this model, or null.
    static CMOXBranch* GetBranchForIndex(const QModelIndex& index);
    static CMOXBranchFilterModelItem* ItemForIndex(const QModelIndex& index);

    bool GetEnforceParentChildCheckmark() const { return m_enforce; }
    void SetEnforceParentChildCheckmark(bool enforce) { m_enforce = enforce; }

signals:
    void signalBranchSelectionChanged();

private:
    using Pending = std::vector<std::unique_ptr<CMOXBranch>>;
    QModelIndex IndexForItem(CMOXBranchFilterModelItem* item) const;
    CMOXBranchFilterModelItem* ItemOf(const QModelIndex& index) const;
    void BuildBranchTreeRecursively(const QModelIndex& parent, Pending& list);
    bool UpdateItemsRecursively(const QModelIndex& index, Pending& list);
    void ApplyFilterRecursively(CMOXBranchFilterModelItem* item, const std::vector<uint32_t>& ids,
                                bool withAncestors);
    QModelIndex FindBranchModelIndexRecursively(const QModelIndex& index, uint32_t id) const;
    void ClearBranchesRecursively(const QModelIndex& index, CMOXBranchFilterModelItem* item);
    void CollectChecked(CMOXBranchFilterModelItem* item, CMOXBranchList& out) const;

    CMOXBranchFilterModelItem* m_root;
    bool m_enforce = false;
};

class CMOXBranchFilterTreeView;

class CMOXBranchFilterProxyModel : public CMOXSortFilterProxyModel {
    Q_OBJECT

public:
    CMOXBranchFilterProxyModel(QObject* parent, CMOXTreeView* view, CMOXBranchFilterModel* model);

    bool GetShowHiddenBranches() const { return m_showHidden; }
    void SetShowHiddenBranches(bool show) { m_showHidden = show; }
    bool GetHideSnapshotBranches() const { return m_hideSnapshots; }
    void SetHideSnapshotBranches(bool hide) { m_hideSnapshots = hide; }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
    // The names as shown, case-sensitively.
    std::optional<int> CompareRows(int column, const QModelIndex& left, const QModelIndex& right) const override;

private:
    bool m_showHidden = false;
    bool m_hideSnapshots = true;
};

class CMOXBranchFilterTreeView : public CMOXTreeView {
    Q_OBJECT

public:
    explicit CMOXBranchFilterTreeView(QWidget* parent = nullptr);
    ~CMOXBranchFilterTreeView() override;

    void InitializeCtrls();
    void SetModels(CMOXBranchFilterModel* model, CMOXBranchFilterProxyModel* proxy) {
        m_model = model;
        m_proxy = proxy;
    }
    QMenu* GetContextMenu() const { return m_menu; }
    QAction* GetSelectRecursivelyAction() const { return m_selectRecursively; }
    QAction* GetClearRecursivelyAction() const { return m_clearRecursively; }
    // The menu's actions enabled for the first selected row; false when no
    // menu would open (no models or no selection).
    bool PrepareContextMenu();

signals:
    void signalViewResorted();

public slots:
    void slotResizeHeader();
    void slotContextMenu(const QPoint& position);
    void slotSelectRecursively();
    void slotClearRecursively();

protected slots:
    void slotSortIndicatorChanged(int column, Qt::SortOrder order) override;

private:
    void CheckRecursively(bool checked);

    CMOXBranchFilterModel* m_model = nullptr;
    CMOXBranchFilterProxyModel* m_proxy = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_selectRecursively = nullptr;
    QAction* m_clearRecursively = nullptr;
};

class CMOXBranchFilterController {
public:
    CMOXBranchFilterController();
    virtual ~CMOXBranchFilterController();
    CMOXBranchFilterController(const CMOXBranchFilterController&) = delete;
    CMOXBranchFilterController& operator=(const CMOXBranchFilterController&) = delete;

    // One view per controller; a second call is ignored.
    void RegisterBranchFilterView(CMOXBranchFilterTreeView* view);
    void PopulateOrUpdateModel(CMOXBranchList*& list);
    void ApplyBranchFilter(const std::vector<uint32_t>& ids, bool withAncestors);
    void SetBranchChecked(uint32_t id, bool checked);
    void SetBranchAndAncestorsChecked(uint32_t id, bool checked);
    void SetBranchListChecked(const std::vector<uint32_t>& ids, bool checked);
    void SelectBranch(uint32_t id);
    void ExpandMainline();
    CMOXBranchList* GetCheckedBranchList() const;
    CMOXBranchList* GetCheckedBranchListFromProxy() const;
    void ShowHiddenBranches(bool show);
    void HideSnapshotBranches(bool hide);
    void SetEnforceParentChildCheckmark(bool enforce) { m_model.SetEnforceParentChildCheckmark(enforce); }

    CMOXBranchFilterModel& GetModel() { return m_model; }
    CMOXBranchFilterTreeView* GetView() const { return m_view; }
    CMOXBranchFilterProxyModel* GetProxy() const { return m_proxy; }

private:
    // Runs the change with the view's repainting suspended, then re-sorts
    // and re-filters the proxy (when asked) and resizes the header.
    template <typename F>
    void Framed(F change, bool refilter);

    CMOXBranchFilterModel m_model;
    CMOXBranchFilterTreeView* m_view = nullptr;
    CMOXBranchFilterProxyModel* m_proxy = nullptr;
};
