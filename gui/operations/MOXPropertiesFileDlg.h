// CMOXPropertiesFileDlg: the Info dialog of one file of a branch. General
// shows the file's facts and the three lists the user may change (keyword
// expansion, file type, workflow state); Check Out every current check-out;
// Sharing the share base and the other shares; Custom Fields the custom
// field values pane. One property request loads it; OK sends only what
// changed (a custom field request first, the property request, then the
// change state dialog for a new state). The integration library shows it
// too, so it needs nothing of the main window.
#pragma once

#include <cstdint>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXClientDoc;
class CMOXFileList;
class CMOXFileListObj;
struct CMOXPropertiesRequest;
class CMOXSetCustomFieldValuesPane;
class CMOXStateList;
class CMOXTreeWidget;
class CRepositoryFile;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QVBoxLayout;
class QWidget;

class Ui_PropertiesFile {
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QGridLayout* gridLayout = nullptr;
    QTabWidget* m_tab = nullptr;
    QWidget* m_tabGeneral = nullptr;
    QGridLayout* gridLayout1 = nullptr;
    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelFile = nullptr;
    QLineEdit* m_editFile = nullptr;
    QLabel* m_labelWorkingDir = nullptr;
    QLineEdit* m_editWorkingDir = nullptr;
    QLabel* m_labelModified = nullptr;
    QLineEdit* m_editModified = nullptr;
    QLabel* m_labelSize = nullptr;
    QLineEdit* m_editSize = nullptr;
    QLabel* m_labelCheckedIn = nullptr;
    QLineEdit* m_editCheckedIn = nullptr;
    QLabel* m_labelVersion = nullptr;
    QLineEdit* m_editVersion = nullptr;
    QLabel* m_labelExpandKeywords = nullptr;
    QComboBox* m_comboExpandKeywords = nullptr;
    QLabel* m_labelState = nullptr;
    QComboBox* m_comboState = nullptr;
    QLabel* m_labelFileType = nullptr;
    QComboBox* m_comboFileType = nullptr;
    QCheckBox* m_checkOverrideWorkflow = nullptr;
    QWidget* m_tabCheckOut = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    CMOXTreeWidget* m_treewidgetCheckedOutTo = nullptr;
    QWidget* m_tabSharing = nullptr;
    QVBoxLayout* vboxLayout1 = nullptr;
    QLabel* m_labelSharedFileOrigin = nullptr;
    QLineEdit* m_editSharedFileOrigin = nullptr;
    QLabel* m_labelSharedFiles = nullptr;
    CMOXTreeWidget* m_treeSharedFiles = nullptr;
    QWidget* m_tabCustomFields = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};

namespace Ui {
class PropertiesFile : public Ui_PropertiesFile {};
}  // namespace Ui

class CMOXPropertiesFileDlg : public CMOXDialog, public Ui::PropertiesFile {
    Q_OBJECT

public:
    // repoItem: the repository's own item or any item of it (its path is
    // the file's repository path); kept, not owned.
    CMOXPropertiesFileDlg(CMOXClientDoc* doc, const CMOXFileListObj* repoItem, const CZQString& branch,
                          QWidget* parent);
    ~CMOXPropertiesFileDlg() override;
    // The size and the checked-out list's columns, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // Only the first item is shown; owned: the dialog empties and deletes
    // the list when it goes.
    void SetFilesToProperties(CMOXFileList* files, bool owned);

    // The text types of the type list: 2, 5 and 8 to 11.
    static bool IsTextFileType(int32_t type);
    // The operation dialogs' Info: this dialog for a file, the repository
    // dialog for a repository.
    static void RegisterAsPropertiesOpener();
    static bool Open(const CMOXPropertiesRequest& request);

    // Set before exec: nothing may be edited.
    bool m_bReadOnly = false;
    // Read after exec: the change state dialog's signature step ended the
    // session.
    bool m_bForceLogoff = false;

public slots:
    int exec() override;
    void accept() override;
    void reject() override;
    virtual void slotActivated(int index);
    void slotOverrideWorkflowToggled(bool overridden = false);

protected:
    virtual void InitializeCtrls();
    CZQString GetF1HelpAlias() override;

private:
    bool GetPropertiesToDlg();
    CMOXResult SetPropertiesFromDlg();
    // The pane's new values of file sent, when the branch is found, the
    // definitions exist and the user may set them; the failure, else 0.
    CMOXResult SetCustomFieldValues(CMOXClientDoc& doc, const CMOXFileListObj& file);
    void DisableAll();
    bool CanUserDo(uint32_t command) const;
    // The branch's record id and frozen flag: the branch tree model first,
    // else the server; the status of the lookup. found: false for a reply
    // without a branch (status 0).
    uint8_t FindBranch(uint32_t& id, bool& frozen, bool& found);
    CZQString VersionDebugText() const;

    CRepositoryFile* m_pFileRecord = nullptr;
    const CMOXFileListObj* m_pRepoItem;
    CZQString m_strBranchName;
    CMOXFileList* m_pSelectedFiles = nullptr;
    bool m_bOwnsSelectedFiles = false;
    bool m_bChanged = false;
    CMOXFileList* m_pStateItems = nullptr;
    CMOXStateList* m_pOfferedStates = nullptr;
    CMOXSetCustomFieldValuesPane* m_pCustomFieldValuesPane = nullptr;
    QScrollArea* m_scrollCustomFields = nullptr;
    bool m_bCanChangeState = true;
    bool m_bRefreshNeeded = false;
    uint32_t m_branchId = 0xFFFFFFFFu;
    bool m_branchFrozen = false;
};
