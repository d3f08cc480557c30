// CMOXPropertiesRepoDlg: the Info dialog of one repository of a branch.
// General shows its path, working directory, comments and counts; Removed
// Items its removed files and sub-repositories; Code Review, the issue
// tracker's tab and Workflow what the repository inherits or sets itself;
// Security its per-group permissions; Shadow Folders its shadow folders.
// One connection loads it (the property, security and shadow-folder
// requests); OK sends one property request carrying only the settings that
// changed. The integration library shows it too, so it needs nothing of the
// main window.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXActions;
class CMOXFileList;
class CMOXPopupMenu;
class QPoint;
class CMOXFileListObj;
class CMOXSecurityGroupList;
class CMOXTreeWidget;
class CMOXWorkflow;
class CMOXZQDatabaseConfigurationList;
class CRepositoryObj;
class CRepositorySecurityEditItemList;
class CShadowFolderStubList;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;
class QVBoxLayout;
struct CRepositorySecurityEditInfo;
struct CRepositorySecurityEditItem;

class Ui_PropertiesRepo {
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QVBoxLayout* vboxLayout = nullptr;
    QTabWidget* m_ptab = nullptr;
    QHBoxLayout* hboxLayout1 = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;
    // General
    QWidget* m_tabpageGeneral = nullptr;
    QVBoxLayout* vboxLayout1 = nullptr;
    QGridLayout* gridLayout = nullptr;
    QGridLayout* gridLayout1 = nullptr;
    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_peditBranch = nullptr;
    QLabel* m_labelRepo = nullptr;
    QLineEdit* m_peditRepo = nullptr;
    QLabel* m_labelWorkingDir = nullptr;
    QLineEdit* m_peditWorkingDir = nullptr;
    QLabel* m_labelComments = nullptr;
    QTextEdit* m_peditComments = nullptr;
    QLabel* m_labelTotalFiles = nullptr;
    QLineEdit* m_peditTotalFiles = nullptr;
    QLabel* m_labelAccessibleFiles = nullptr;
    QLineEdit* m_peditAccessibleFiles = nullptr;
    QLabel* m_labelRemovedFiles = nullptr;
    QLineEdit* m_peditRemovedFiles = nullptr;
    QLabel* m_labelTotalSubrepos = nullptr;
    QLineEdit* m_peditTotalSubrepos = nullptr;
    QLabel* m_labelAccessibleSubRepos = nullptr;
    QLineEdit* m_peditAccessibleSubrepos = nullptr;
    QLabel* m_labelRemovedSubrepos = nullptr;
    QLineEdit* m_peditRemovedSubrepos = nullptr;
    // Removed Items
    QWidget* m_tabpageRemovedItems = nullptr;
    QGridLayout* gridLayout2 = nullptr;
    CMOXTreeWidget* m_treewidgetRemovedItems = nullptr;
    QPushButton* m_buttonHistory = nullptr;
    QPushButton* m_buttonProperties = nullptr;
    QPushButton* m_buttonRestore = nullptr;
    QPushButton* m_buttonDestroy = nullptr;
    // Code Review
    QWidget* m_tabCodeReview = nullptr;
    QGridLayout* gridLayout3 = nullptr;
    QRadioButton* m_radioInheritCodeReview = nullptr;
    QRadioButton* m_radioConfigureCodeReview = nullptr;
    QGroupBox* m_groupCodeReviewSettings = nullptr;
    QGridLayout* gridLayout4 = nullptr;
    QLabel* m_labelCodeReviewCheckIn = nullptr;
    QComboBox* m_comboCodeReviewCheckIn = nullptr;
    QLabel* m_labelCodeReviewAddFiles = nullptr;
    QComboBox* m_comboCodeReviewAddFiles = nullptr;
    // Issue tracker
    QWidget* m_tabpageBrindelProIntegration = nullptr;
    QGridLayout* gridLayout5 = nullptr;
    QRadioButton* m_radioZQOptionInherit = nullptr;
    QRadioButton* m_radioZQOptionUseOwn = nullptr;
    QGroupBox* m_groupZQOptions = nullptr;
    QGridLayout* gridLayout6 = nullptr;
    QGridLayout* gridLayout7 = nullptr;
    QLabel* m_labelDefaultZQDB = nullptr;
    QComboBox* m_comboDefaultZQDB = nullptr;
    QCheckBox* m_checkCanOverrideZQDB = nullptr;
    QLabel* m_labelZQOptionDefect = nullptr;
    QComboBox* m_comboZQOptionDefect = nullptr;
    QLabel* m_labelZQOptionTestCase = nullptr;
    QComboBox* m_comboZQOptionTestCase = nullptr;
    QLabel* m_labelZQOptionRequirement = nullptr;
    QComboBox* m_comboZQOptionRequrement = nullptr;
    // Workflow
    QWidget* m_tabpageWorkflow = nullptr;
    QGridLayout* gridLayout8 = nullptr;
    QRadioButton* m_radioNoWorkflow = nullptr;
    QRadioButton* m_radioUseParentWorkflow = nullptr;
    QRadioButton* m_radioCustomWorkflow = nullptr;
    QLabel* m_labelWorkflowTemplate = nullptr;
    QComboBox* m_comboWorkflowTemplate = nullptr;
    QGroupBox* m_groupWorkflowDetails = nullptr;
    QGridLayout* gridLayout9 = nullptr;
    QLabel* m_labelWorkflowName = nullptr;
    QLineEdit* m_editWorkflowName = nullptr;
    QLabel* m_labelWorkflowDescription = nullptr;
    QLineEdit* m_editWorkflowDescription = nullptr;
    QLabel* m_labelDefaultState = nullptr;
    QLineEdit* m_editDefaultState = nullptr;
    // Security
    QWidget* m_tabpageSecurity = nullptr;
    QGridLayout* gridLayout10 = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QLabel* m_labelSecurityDescription = nullptr;
    QPushButton* m_buttonModify = nullptr;
    CMOXTreeWidget* m_treewidgetGroups = nullptr;
    QLabel* m_labelCommand = nullptr;
    QListWidget* m_listwidgetCommandSecurity = nullptr;
    QPushButton* m_buttonAdd = nullptr;
    QPushButton* m_buttonRemove = nullptr;
    QPushButton* m_buttonEnableAll = nullptr;
    QPushButton* m_buttonDisableAll = nullptr;
    QCheckBox* m_checkboxForceChildSecurity = nullptr;
    // Shadow Folders
    QWidget* m_tabpageShadows = nullptr;
    QVBoxLayout* vboxLayout2 = nullptr;
    CMOXTreeWidget* m_treewidgetShadows = nullptr;
};

namespace Ui {
class PropertiesRepo : public Ui_PropertiesRepo {};
}  // namespace Ui

class CMOXPropertiesRepoDlg : public CMOXDialog, public Ui::PropertiesRepo {
    Q_OBJECT

public:
    CMOXPropertiesRepoDlg(CMOXClientDoc* doc, const CMOXFileListObj* repoItem, const CZQString& branch,
                          QWidget* parent);
    ~CMOXPropertiesRepoDlg() override;
    // The size and the three lists' columns, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // The removed items' commands (null until the dialog is set up).
    CMOXActions* GetRepoActions() const { return m_pRepoActions.get(); }
    // Only the first item is used; owned: emptied and deleted with the dialog.
    void SetReposToProperties(CMOXFileList* repositories, bool owned);

    // Set before exec: nothing may be edited.
    bool m_bReadOnly = false;
    // Read after exec: removed items were restored meanwhile.
    bool m_bItemsRestored = false;

    bool GetPropertiesToDlg();
    CMOXWorkflow* GetSelectedWorkflowFromCombo() const;
    void PopulateWorkflowDetails(const CMOXWorkflow* workflow);
    void RefreshShadowFolderList();
    void RefreshSecurityGroupList();
    // Add, Remove, Enable All, Disable All and the force-child box.
    void EnableSecurityEditControls(bool on);
    void SetCheckPointer();

public slots:
    int exec() override;
    void accept() override;
    void slotWorkflowRadioChanged();
    void slotWorkflowComboChanged();
    void slotDefaultZQDBSelectionChanged();
    void slotUpdateButtonEnables();
    // The removed items' commands: the history or read-only properties of
    // one removed item; restore or destroy the selected ones, with comments.
    void slotContextMenu(const QPoint& position);
    void slotactionRepoPropHistory();
    void slotactionRepoPropProperties();
    void slotactionRepoPropRestore();
    void slotactionRepoPropDestroy();
    // The Security tab: Modify starts editing; the selected group's commands
    // are toggled one by one or all at once; Remove also overrides or
    // inherits the selected group's entry.
    void slotSecurityListSelectionChanged();
    void slotSecurityModify();
    void slotSecurityAddGroup();
    void slotSecurityRemoveGroup();
    void slotSecurityEnableAll();
    void slotSecurityDisableAll();
    void slotSecurityCommandItemClicked(QListWidgetItem* item);

protected:
    virtual void InitializeCtrls();
    CZQString GetF1HelpAlias() override;

private:
    void DisableAll();
    void disableForFrozenBranch();
    bool CanUserDo(uint32_t command) const;
    int GetNumberSelectedItems() const;
    // The comments dialog of Restore and Destroy over the selected rows:
    // false when the user cancelled; comment gets what was typed.
    bool AskComments(bool restore, CZQString& comment, bool& recursive);
    void SetSelectedGroupByDataPtr(const void* entry);
    // The selected group row's entry of the working list, or null.
    CRepositorySecurityEditItem* SelectedEntry() const;
    // The security record to send, merged from the working list; null when
    // the working list matches the record (nothing to send).
    CRepositorySecurityEditInfo* BuildSecurityToSend() const;
    bool CanUserDoGlobal(uint32_t command) const;
    bool IsTopRepository() const;
    // The property request's location and name of the repository.
    void RequestPlace(CZQString& location, CZQString& name) const;

    const CMOXFileListObj* m_pRepoItem;
    CZQString m_strBranchName;
    CZQString m_strMainlineName;
    CMOXFileList* m_pRepoList = nullptr;
    bool m_bOwnsRepoList = false;
    CMOXZQDatabaseConfigurationList* m_pZQDatabaseConfigs = nullptr;
    CMOXPopupMenu* m_pRemovedItemsMenu = nullptr;
    // The removed items' command table: this dialog owns it and the commands.
    std::unique_ptr<CMOXActions> m_pRepoActions;
    CRepositorySecurityEditInfo* m_pSecurityEditInfo = nullptr;
    CRepositorySecurityEditItemList* m_pSecurityItems = nullptr;
    CMOXSecurityGroupList* m_pSecurityGroups = nullptr;
    CShadowFolderStubList* m_pShadowFolders = nullptr;
    uint32_t m_nBranchID = 0;
    bool m_bBranchFrozen = true;
    bool m_bCanRestore = false;
    bool m_bCanDestroy = false;
    bool m_bModifyingSecurity = false;
    bool m_bIntegrationEnabled = false;
    uint8_t m_nOrigWorkflowMode = 255;
    int32_t m_nOrigWorkflowID = -1;
    int32_t m_nParentWorkflowID = -5;
    CRepositoryObj* m_pRepository = nullptr;
};
