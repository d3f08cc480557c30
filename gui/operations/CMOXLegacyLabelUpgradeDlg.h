// CMOXLegacyLabelUpgradeDlg: upgrades legacy labels of one mainline into
// current labels applied in the branches chosen in a tree of the mainline's
// branches. For one label the tree holds the branches where it has files
// (with their counts) and their ancestors, and a description may be given;
// for several, every branch. Snapshot branches show on request. OK sends
// one upgrade request and always closes as accepted; the opener reads the
// request's status (UpgradeStatus). Every branch is placed under its
// parent's row whatever order the server lists them in.
// Layout "LegacyLabelUpgradeDlg": "0|W,H|" and the tree's columns.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/containers/USortedList.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXBranch;
class CMOXBranchList;
class CMOXLabelList;
class CMOXTreeWidget;
class QTreeWidgetItem;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

class CItemToTrack;

// Orders tracked items by record id, as unsigned numbers; the context is not
// used. For USortedList::SortBy.
CompareResult CompareLabelByDBRecordID(void* a, void* b, void* context);

class CMOXLegacyLabelUpgradeDlg : public CMOXDialog {
    Q_OBJECT

public:
    // The rows' branch, borrowed from the dialog's list.
    static constexpr int kBranchRole = Qt::UserRole;

    // labels: borrowed; the caller keeps it alive while the dialog exists.
    CMOXLegacyLabelUpgradeDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline,
                              const CMOXLabelList* labels);
    ~CMOXLegacyLabelUpgradeDlg() override;
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    uint8_t UpgradeStatus() const { return m_upgradeStatus; }
    // The file count held for the branch; -1 without one.
    int32_t GetFileCountForBranchID(uint32_t branchId) const;
    // Shows the branches (the dialog keeps them) with the label's counts per
    // branch id for one label; what slotRefresh does with what it fetched.
    void ShowBranches(std::unique_ptr<CMOXBranchList> branches, const std::vector<int32_t>* branchIds,
                      const std::vector<int32_t>* fileCounts);

    QLabel* m_labelName = nullptr;
    QLineEdit* m_editName = nullptr;
    QLabel* m_labelDescription = nullptr;
    QLineEdit* m_editDescription = nullptr;
    QLabel* m_labelFileCount = nullptr;
    QLineEdit* m_editFileCount = nullptr;
    QCheckBox* m_checkShowSnapshot = nullptr;
    CMOXTreeWidget* m_treeWidgetBranches = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;
    // The "Retrieving branch list..." row while it is shown, else null.
    QTreeWidgetItem* m_placeholderRow = nullptr;

public slots:
    int exec() override;

protected slots:
    void slotUpdateButtonEnables();
    void slotUpgrade();
    void slotRefresh(bool showWaitingMsg);
    void slotRefresh() { slotRefresh(false); }
    void slotSnapshotToggled();

protected:
    virtual void InitializeCtrls();

private:
    void BuildForm();
    void AddParentBranchToFileCountList(const CMOXBranch& branch);
    // The first row, depth first, holding the branch's parent of the same
    // mainline; none when the parent has no row yet.
    QTreeWidgetItem* FindViewItemForParentOfBranch(const CMOXBranch& branch) const;
    // The branch's row, under parent when parent holds the branch's parent;
    // for one label only a branch with a count.
    void AddBranchToView(QTreeWidgetItem* parent, const CMOXBranch* branch);
    void HideShowSnapshotBranches();
    // The branches in the list's order (record id ascending once shown).
    std::vector<const CMOXBranch*> BranchesById() const;

    const CMOXLabelList* m_labels;
    CZQString m_mainline;
    bool m_severalLabels = false;
    bool m_showSnapshots = false;
    std::unique_ptr<CMOXBranchList> m_branches;
    // Parallel: a branch id and the label's files in it.
    std::unique_ptr<std::vector<int32_t>> m_countBranchIds;
    std::unique_ptr<std::vector<int32_t>> m_fileCounts;
    uint8_t m_upgradeStatus = 0;
};
