// CMOXBranchMaintenanceDlg, "Branch Maintenance": every branch of every
// mainline on the server, removed ones included, in the branch maintenance
// tree, changed one branch at a time: remove, destroy and restore, a
// workspace branch's type or owner, the frozen, active, caching, hidden and
// indexing attributes, the repository template, and the index details. Each
// change is one request per selected branch in tree order; the first failure
// is told once and stops the rest, and the branches already changed keep
// their new state. The rows are patched locally after each success. The
// list saves as tab-delimited text or HTML and prints. The caller reads
// m_bBranchesChanged after exec.
//
// MOXBranchMaintenanceEnabling is the button rule: which buttons the
// selected branches and the user's rights allow.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXBranch;
class CMOXBranchList;
class CMOXBranchMaintenanceTreeView;
class CMOXBranchMaintenanceTreeViewItem;
class CMOXProgressTarget;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class QTreeWidgetItem;

extern const char* const g_cpszFreezeBranchWarning;
extern const char* const g_cpszInactivateMainlineWarning;
extern const char* const g_cpszInactivateBranchWarning;
extern const char* const g_cpszCacheOnDemandWarning;
extern const char* const g_cpszHiddenBranchWarning;
extern const char* const g_cpszTurnIndexingOffWarning;

struct MOXBranchMaintenanceButtons {
    bool toggleFrozen = false, toggleActive = false, toggleCaching = false, toggleHidden = false;
    bool changeType = false, editTemplate = false, remove = false, destroy = false, restore = false;
    bool details = false, toggleIndexing = false, refresh = true;
};

// selected: the selected, visible branches; mayDo: whether the user has a
// security right; haveDocument false disables all but Details, Edit
// Template and Refresh.
MOXBranchMaintenanceButtons MOXBranchMaintenanceEnabling(const std::vector<const CMOXBranch*>& selected,
                                                         const std::function<bool(uint32_t)>& mayDo,
                                                         uint32_t currentUserId, bool haveDocument);

class CMOXBranchMaintenanceDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXBranchMaintenanceDlg(CMOXClientDoc* doc, QWidget* parent, const CMOXBranch* branch);
    ~CMOXBranchMaintenanceDlg() override;

    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    bool DoesBranchHaveNonDestroyedDescendant(const CMOXBranch* branch) const;
    bool DoesBranchHaveDeletedParent(const CMOXBranch* branch) const;
    void GetListAsText(CZQString& text) const;
    void GetListAsHTML(CZQString& text) const;
    CMOXBranchList* GetBranchList() const { return m_branchList.get(); }

    bool m_bBranchesChanged = false;

    QTabBar* m_tabBar = nullptr;
    CMOXBranchMaintenanceTreeView* m_treewidgetBranches = nullptr;
    QStackedWidget* m_stackActionButtons = nullptr;
    QStackedWidget* m_stackActionCheckBoxes = nullptr;
    QPushButton* m_buttonToggleFrozen = nullptr;
    QPushButton* m_buttonToggleActive = nullptr;
    QPushButton* m_buttonToggleCaching = nullptr;
    QPushButton* m_buttonToggleHidden = nullptr;
    QPushButton* m_buttonChangeType = nullptr;
    QPushButton* m_buttonTemplate = nullptr;
    QPushButton* m_buttonRemove = nullptr;
    QPushButton* m_buttonDestroy = nullptr;
    QPushButton* m_buttonRestore = nullptr;
    QPushButton* m_buttonIndexDetails = nullptr;
    QPushButton* m_buttonToggleIndexing = nullptr;
    QPushButton* m_buttonRefresh = nullptr;
    QCheckBox* m_checkShowHidden = nullptr;
    QCheckBox* m_checkShowAllPrivate = nullptr;
    QCheckBox* m_checkShowInactive = nullptr;
    QCheckBox* m_checkIgnoreBranchSecurity = nullptr;
    QCheckBox* m_checkShowRemoved = nullptr;
    QCheckBox* m_checkBranchesWithIndexingOn = nullptr;
    QCheckBox* m_checkBranchesWithIndexingOff = nullptr;
    QGroupBox* m_groupDisplayMode = nullptr;
    QRadioButton* m_radioTreeView = nullptr;
    QRadioButton* m_radioListView = nullptr;
    QPushButton* m_buttonClose = nullptr;
    QPushButton* m_buttonSaveAs = nullptr;
    QPushButton* m_buttonPrint = nullptr;

public slots:
    int exec() override;
    void accept() override;
    void slotTreeSelectionChanged();
    void slotRestore();
    void slotRemove();
    void slotDestroy();
    void slotChangeType();
    void slotToggleFrozen();
    void slotToggleActive();
    void slotToggleCaching();
    void slotToggleHidden();
    void slotToggleIndexing();
    void slotIndexDetails();
    void slotRefresh();
    void slotButtonSaveAs();
    void slotButtonPrint();
    void slotViewModeChanged();
    void slotEditTemplate();
    void slotTabChanged(int index);
    void slotIndexBranchItemDoubleClicked(QTreeWidgetItem* item, int column);

protected:
    CZQString GetF1HelpAlias() override;
    bool HandleF5Refresh() override;

private:
    void BuildForm();
    bool Initialize();
    bool RetrieveDataFromServer();
    bool MayDo(uint32_t right) const;
    uint32_t CurrentUserId() const;
    // Enabling, then the re-sort.
    void Finish();
    // The comments dialog of remove, destroy and restore; false when
    // cancelled.
    bool AskComment(const QString& title, const CMOXBranch& first, const QString& names, CZQString& comment);
    QString JoinedNames(const std::vector<CMOXBranchMaintenanceTreeViewItem*>& items) const;
    // Remove, Destroy or Restore on the selected branches, one request a
    // branch in selection order: a branch without a record or one the
    // command does not apply to is passed over; a refused one shows the
    // refusal and stops the run or is passed over; before the first request
    // the confirmation (if any), then the comment, asked once; a failed
    // request stops the run.
    struct SelectionRun {
        const char* title = "";    // the comment box's
        const char* failure = "";  // the failure message's first words
        std::function<bool(const CMOXBranch&)> applies;  // null: every branch
        std::function<bool(const CMOXBranch&)> refused;  // null: none
        const char* refusal = "";
        bool stopOnRefusal = false;
        std::function<bool()> confirm;  // null: none
        std::function<CMOXResult(const CMOXBranch&, const CZQString&)> send;
        std::function<void(CMOXBranchMaintenanceTreeViewItem*, CMOXBranch&)> done;
    };
    void RunOnSelection(const SelectionRun& run);
    // The remove (destroy false) or destroy request of one branch.
    CMOXResult SendRemove(const CMOXBranch& branch, const CZQString& comment, bool destroy);
    // One attribute request: the bit of mask set or cleared.
    CMOXResult SendAttribute(const CMOXBranch& branch, uint32_t mask, bool set, CMOXProgressTarget* progress);
    void ReportFailure(const CMOXResult& result, const char* prefix);
    // The attribute toggles but Active: ask(branch, set) is asked before each
    // branch and stops the run when false; the value last sent is returned
    // in lastSet.
    bool ToggleAttribute(uint32_t mask, const std::function<bool(const CMOXBranch&, bool)>& ask, bool& lastSet,
                         bool& sentAny);

    std::unique_ptr<CMOXBranchList> m_branchList;
    int32_t m_currentUserId = -1;
};
