// CMOXEditSecurityGroupDlg: views, adds or edits one security group, stepping
// through the copies of groups it was given (it owns them). The group's
// detail is fetched from the server (for viewing, editing or as a new group)
// and every page edits it in place: Users (members moved between two trees
// of the cached users), Server Security (the granted commands by category),
// Repository Security and Branch Security (the group's repository entries,
// the latter only while some branch has security of its own) and Notes.
//
// OK, and Next or Previous in edit mode, write the form back into the detail
// and send it only when its serialised bytes differ from those taken after
// the fetch. Members the cached user list lacks, or marks deleted, show in
// neither tree and keep their place in the group. Status 112 (the group is
// saved, its members are not) closes the dialog after its warning.
//
// Rows of the repository and branch lists point into the detail: both lists
// are emptied before a detail is replaced.
//
// Layout, version 1: "1|W,H|" the repository list's columns, the branch
// list's columns, then "1|" or "0|" for "Display inactive users"; version 0
// has no check box segment.
#pragma once

#include <QListWidget>
#include <QListWidgetItem>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXBranchesWithSpecificSecurity;
class CMOXSecurityGroup;
class CMOXSecurityGroupDetail;
class CMOXSecurityGroupList;
class CMOXTreeWidget;
class CVRLineEditValidator;
class CVRTextEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidgetItem;

// A row of the command and permission lists: a checked flag and a value (a
// command id, or one permission bit); the icon shows the flag.
class CMOXSecurityListWidgetItem : public QListWidgetItem {
public:
    CMOXSecurityListWidgetItem(const QString& text, bool checked, uint32_t value);
    bool IsChecked() const { return m_checked; }
    void SetChecked(bool checked);
    uint32_t GetValue() const { return m_value; }

private:
    bool m_checked;
    uint32_t m_value;
};

// Space on the current item acts as a click on it.
class CMOXSecurityRuleListWidget : public QListWidget {
    Q_OBJECT

public:
    explicit CMOXSecurityRuleListWidget(QWidget* parent = nullptr) : QListWidget(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class CMOXEditSecurityGroupDlg : public CMOXDialog {
    Q_OBJECT

public:
    enum eViewMode : int32_t { kViewModeView = 0, kViewModeAdd = 1, kViewModeEdit = 2 };

    // The list (owned from here on; null to add) and the record id of the
    // group shown first (the list's first when no group has it).
    CMOXEditSecurityGroupDlg(QWidget* parent, CMOXClientDoc* doc, eViewMode mode, CMOXSecurityGroupList* groups,
                             uint32_t recordId);
    ~CMOXEditSecurityGroupDlg() override;
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // False: the dialog stays on the group (blank name, refused save other
    // than 112, no detail, or a save already running). changed tells
    // whether the group differed from its fetched image.
    bool SaveRecord(bool& changed);
    CZQString GetGroupNameUpdated() const;
    bool CanGroupDo(uint32_t commandId) const;

    const CMOXSecurityGroupDetail* GetDetail() const { return m_pDetail.get(); }
    const CMOXSecurityGroup* GetCurrentGroup() const { return m_pGroup; }
    bool HasBranchSecurityPage() const { return m_bBranchSecurityPresent; }

    QLabel* m_labelName = nullptr;
    QLineEdit* m_peditName = nullptr;
    QLabel* m_labelDescription = nullptr;
    QLineEdit* m_peditDescription = nullptr;
    QTabWidget* m_ptabctrl = nullptr;
    CMOXTreeWidget* m_ptreeUsers = nullptr;
    QPushButton* m_pbuttonAddUser = nullptr;
    QPushButton* m_pbuttonRemoveUser = nullptr;
    CMOXTreeWidget* m_ptreeMemberUsers = nullptr;
    QListWidget* m_plistboxCategory = nullptr;
    CMOXSecurityRuleListWidget* m_plistboxCommand = nullptr;
    QPushButton* m_pbuttonEnableAllCommands = nullptr;
    QPushButton* m_pbuttonDisableAllCommands = nullptr;
    CMOXTreeWidget* m_listRepoList = nullptr;
    CMOXSecurityRuleListWidget* m_listRepoSecurity = nullptr;
    QPushButton* m_buttonRepoAdd = nullptr;
    QPushButton* m_buttonRepoRemove = nullptr;
    QPushButton* m_buttonRepoEnableAllCommands = nullptr;
    QPushButton* m_buttonRepoDisableAllCommands = nullptr;
    QWidget* m_tabpageBranchRepoLevel = nullptr;
    CMOXTreeWidget* m_listBranchRepoList = nullptr;
    QListWidget* m_listBranchRepoSecurity = nullptr;
    QPushButton* m_buttonBranchRepoAdd = nullptr;
    QPushButton* m_buttonBranchRepoRemove = nullptr;
    QPushButton* m_buttonBranchRepoEnableAllCommands = nullptr;
    QPushButton* m_buttonBranchRepoDisableAllCommands = nullptr;
    CVRTextEdit* m_editNotes = nullptr;
    QPushButton* buttonPrevious = nullptr;
    QPushButton* buttonNext = nullptr;
    QCheckBox* m_comboDisplayInactiveUsers = nullptr;
    QPushButton* buttonOk = nullptr;
    QPushButton* buttonCancel = nullptr;

public slots:
    int exec() override;
    void accept() override;
    void slotNextClicked();
    void slotPreviousClicked();
    void slotAddUser();
    void slotRemoveUser();
    void slotUpdateEnablesUsersTab();
    void slotDoubleClickedUsers(QTreeWidgetItem* pItem, int column);
    void slotDoubleClickedMemberUsers(QTreeWidgetItem* pItem, int column);
    void slotEnableAll();
    void slotDisableAll();
    void slotCategoryListSelectionChanged();
    void slotCommandListItemClicked(QListWidgetItem* p_pitem);
    void slotRepoAdd();
    void slotRepoRemove();
    void slotRepoEnableAll();
    void slotRepoDisableAll();
    void slotRepoListSelectionChanged();
    void slotRepoCommandListItemClicked(QListWidgetItem* item);
    void slotBranchRepoAdd();
    void slotBranchRepoRemove();
    void slotBranchRepoEnableAll();
    void slotBranchRepoDisableAll();
    void slotBranchRepoListSelectionChanged();
    void slotBranchRepoCommandListItemClicked(QListWidgetItem* item);
    void slotToggleDisplayInactiveUsers(int state);

private:
    struct Page;  // the widgets of the repository or the branch page

    void BuildForm();
    void Initialize();
    bool InitGetSecurityGroupDetail();
    void InitializeUsersPage();
    void InitializeSecurityPage();
    void InitializeRepoSecurityPage();
    void InitializeBranchRepoSecurityPage();
    void InitializeNotesPage();
    void SetSecurity();
    void PopulateUsersPage();
    void PopulateSecurityPage();
    void PopulateRepoSecurityPage();
    void PopulateBranchRepoSecurityPage();
    void PopulateFields();
    void UpdatePreviousNextButtons();
    void ClearSecurityList();
    void Step(bool next);

    // The form into the detail; true when its bytes now differ from the
    // fetched image.
    bool WriteFormToDetail();
    void ReportSaveFailure(uint8_t status);
    void MoveItems(CMOXTreeWidget* from, CMOXTreeWidget* to, bool hideInactive);
    bool InactiveHidden() const;
    // One permission page's shared steps.
    Page PageOf(bool branch);
    void ShowPermissions(const Page& page);
    void ClickPermission(const Page& page, QListWidgetItem* item);
    void SetAllPermissions(const Page& page, bool all);
    void RemoveOverride(const Page& page);
    bool SeesRestrictedBranches() const;

    CMOXSecurityGroup* m_pGroup = nullptr;
    CZQReqBuffer m_bufSnapshot;
    std::unique_ptr<CMOXSecurityGroupDetail> m_pDetail;
    std::unique_ptr<CMOXSecurityGroupList> m_pGroupList;
    std::unique_ptr<CMOXBranchesWithSpecificSecurity> m_pBranchesWithSecurity;
    eViewMode m_eViewMode;
    bool m_bBranchSecurityPresent = true;
    bool m_bDetailFetched = false;
    CVRLineEditValidator* m_pNameValidator = nullptr;
    CVRLineEditValidator* m_pDescriptionValidator = nullptr;
    CAdvDynamicArray m_shownCommands{4};
    // Counts the fills of the command list: a fill that finds another one
    // ran while it let events through stops, the other listed everything.
    unsigned m_commandFills = 0;
    bool m_bSaving = false;
    CZQString m_repoPageBranch, m_repoPageRepository, m_branchPageBranch, m_branchPageRepository;
    // Members the user trees cannot show (no cached user, or one marked
    // deleted): kept as they are at every save.
    std::vector<uint32_t> m_unlistedMemberIds;
};
