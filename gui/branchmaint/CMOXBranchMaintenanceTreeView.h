// CMOXBranchMaintenanceTreeView: the branch maintenance dialog's tree of
// branches, one row per branch of the dialog's list (removed ones included)
// with ten columns of state. In the tree view each mainline is a top-level
// row and its branches hang below the branch they were created from; in the
// list view every row stands at the top, a branch's name after its mainline's
// and ":". The dialog chooses the columns of its two views and the filters;
// the rows point into the dialog's list (column 0, user role), which must
// outlive them.
#pragma once

#include <QPixmap>
#include <QString>
#include <functional>
#include <vector>

#include "foundation/containers/USortedList.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"

class CMOXBranch;
class CMOXBranchList;
class CMOXClientDoc;
class LArray;

extern const char* const g_zqstringBranchMaintTemplated;
extern const char* const g_zqstringBranchMaintUnTemplated;
extern const char* const g_zqstringBranchMaintFrozen;
extern const char* const g_zqstringBranchMaintUnfrozen;
extern const char* const g_zqstringBranchMaintActive;
extern const char* const g_zqstringBranchMaintInactive;
extern const char* const g_zqstringBranchMaintAlways;
extern const char* const g_zqstringBranchMaintOnDemand;
extern const char* const g_zqstringBranchMaintHidden;
extern const char* const g_zqstringBranchMaintVisible;
extern const char* const g_zqstringBranchMaintNA;
extern const char* const g_zqstringBranchMaintIndexingOn;
extern const char* const g_zqstringBranchMaintIndexingOff;

class CMOXBranchMaintenanceTreeViewItem : public CMOXTreeWidgetItem {
public:
    using CMOXTreeWidgetItem::CMOXTreeWidgetItem;

    virtual void setBranchNameText(const QString& text) { setText(0, text); }
    virtual void setBranchTypeText(const QString& text) { setText(1, text); }
    virtual void setBranchTemplateText(bool templated);
    virtual void setBranchOwnerText(const QString& text) { setText(3, text); }
    virtual void setBranchFrozenText(bool frozen);
    virtual void setBranchFrozenText(const QString& text) { setText(4, text); }
    virtual void setBranchActiveText(bool active);
    virtual void setBranchActiveText(const QString& text) { setText(5, text); }
    virtual void setBranchCachingText(bool onDemand);
    virtual void setBranchCachingText(const QString& text) { setText(6, text); }
    virtual void setBranchHiddenText(bool hidden);
    virtual void setBranchHiddenText(const QString& text) { setText(7, text); }
    virtual void setBranchIndexingText(bool on);
    virtual void setBranchIndexingStatusPixmap(const QPixmap& pixmap) { setData(9, Qt::DecorationRole, pixmap); }
    virtual void setBranchIndexingStatusText(const QString& text) { setText(9, text); }
    virtual QString text() const { return QTreeWidgetItem::text(0); }

    // The branch the row shows; null when none is stored.
    CMOXBranch* GetBranch() const;
};

// Record id ascending (unsigned); the context is not used.
CompareResult CompareByDBRecordID(void* a, void* b, void* context);

class CMOXBranchMaintenanceTreeView : public CMOXTreeWidget {
    Q_OBJECT

public:
    CMOXBranchMaintenanceTreeView(QWidget* parent = nullptr, const char* name = nullptr,
                                  Qt::WindowFlags flags = Qt::WindowFlags());

    // Rebuilds every row from m_pBranchList; selected and expanded hold
    // CMOXBranch pointers (records of any list) to select and expand again,
    // up to the first null one.
    void BuildView(const LArray& selected, const LArray& expanded, bool showHidden, bool showInactive,
                   bool showRemoved, bool showAllPrivate, bool ignoreBranchSecurity, bool listView, bool indexView);
    // Every row's visibility decided again for one of the two views.
    void FilterForGeneralView(bool showHidden, bool showInactive, bool showRemoved, bool showAllPrivate,
                              bool ignoreBranchSecurity);
    void FilterForIndexView(bool showIndexingOff, bool showIndexingOn, bool ignoreBranchSecurity);

    // Show (true) or hide the rows with one attribute; a row set so takes
    // its children with it.
    void ShowRestrictedBranches(bool show);
    void ShowHiddenBranches(bool show);
    void ShowInactiveBranches(bool show);
    void ShowDeletedBranches(bool show);
    void ShowOtherUsersWorkspaceBranches(bool show);
    void ShowBranchWithIndexingOff(bool show);
    void ShowBranchWithIndexingOn(bool show);
    // The same below one row: a child with the attribute is set (its own
    // children go with it), any other child is looked into.
    void ShowRestrictedBranchesRecursively(QTreeWidgetItem* item, bool show);
    void ShowHiddenBranchesRecursively(QTreeWidgetItem* item, bool show);
    void ShowInactiveBranchesRecursively(QTreeWidgetItem* item, bool show);
    void ShowDeletedBranchesRecursively(QTreeWidgetItem* item, bool show);
    void ShowOtherUsersWorkspaceBranchesRecursively(QTreeWidgetItem* item, bool show);
    // The row and every row below it.
    void ShowBranchWithIndexingOffRecursively(QTreeWidgetItem* item, bool show);
    void ShowBranchWithIndexingOnRecursively(QTreeWidgetItem* item, bool show);

    virtual void SetSelection(const CMOXBranch* branch);
    // Each empties the array, appends in tree order and returns the count:
    // every selected row (CMOXBranchMaintenanceTreeViewItem pointers),
    // hidden ones included; the branches (CMOXBranch pointers) of the
    // selected rows that are not hidden; those of the expanded rows.
    uint32_t GetSelectedItems(LArray& items) const;
    uint32_t GetSelectedBranches(LArray& branches) const;
    uint32_t GetExpandedBranches(LArray& branches) const;
    // Every maintenance row in tree order.
    std::vector<CMOXBranchMaintenanceTreeViewItem*> AllItems() const;

    virtual CMOXBranchMaintenanceTreeViewItem* AddBranchToView(CMOXBranchMaintenanceTreeViewItem* parent,
                                                               CMOXBranch* branch);
    // Every column of the row from its branch.
    void UpdateTreeItemFromItemData(CMOXBranchMaintenanceTreeViewItem* item);
    CMOXBranchMaintenanceTreeViewItem* FindViewItemForParentOfBranch(const CMOXBranch* branch);
    CMOXBranchMaintenanceTreeViewItem* FindViewItemForParentOfBranchRecursively(
        const CMOXBranchMaintenanceTreeViewItem* item, const unsigned int& parentId);
    void SetPixmapForTreeItem(CMOXBranchMaintenanceTreeViewItem* item, const CMOXBranch* branch);
    void SetTextColorForTreeItem(CMOXBranchMaintenanceTreeViewItem* item, const CMOXBranch* branch);

    CMOXClientDoc* m_pDoc = nullptr;
    CMOXBranchList* m_pBranchList = nullptr;
    int32_t m_nCurrentUserID = -1;
    bool m_bListView = false;

public slots:
    bool isBranchOwnerColumnHidden() const;
    void hideBranchOwnerColumn();
    void showBranchOwnerColumn();
    void slotWidenBranchNameColumnIfNeeded();
    void slotShowHiddenToggled(bool checked);
    void slotShowInactiveToggled(bool checked);
    void slotShowRemovedToggled(bool checked);
    void slotShowAllPrivateToggled(bool checked);
    void slotIgnoreBranchSecurityToggled(bool checked);
    void slotShowBranchWithIndexingOffToggled(bool checked);
    void slotShowBranchWithIndexingOnToggled(bool checked);

private:
    using Attribute = std::function<bool(const CMOXBranch&)>;
    void ShowWithAttribute(bool show, bool clearSelectionFirst, const Attribute& has);
    void ShowWithAttributeBelow(QTreeWidgetItem* item, bool show, const Attribute& has);
    void ShowWithIndexingFrom(QTreeWidgetItem* item, bool show, const Attribute& has);
    bool IsOtherUsers(const CMOXBranch& branch) const;
    void Resort();
};
