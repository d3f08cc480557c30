// CMOXRenameDlg: the rename of one branch, mainline branch, repository or
// file on the server. The dialog shows where the item is and its name, keeps
// forbidden characters and names over 255 characters out of the new-name
// field as the user types, and takes a comment. A branch or mainline is
// renamed at once (a mainline after a warning that its descendants' root
// repositories are renamed too); a file or repository at once or as a
// pending rename event of a changelist. A name the server finds taken, or
// a missing parameter, keeps the dialog open for another name; other
// refusals close it as Rejected. Nothing local changes: the openers refresh.
//
// RenameFileOrRepository is the direct rename without the dialog: a shared
// file is refused first (138) and renamed only after the user agrees that
// every share in the branch takes the new name.
#pragma once

#include <cstdint>
#include <memory>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXChangelistOptionGroup;
class CMOXComms;
class CMOXProgressiveDisclosureControl;
class CMOXZQProRepositoryIntegrationList;
class CVRLineEditValidator;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class Ui_Rename {
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QGridLayout* gridLayout = nullptr;
    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelRepository = nullptr;
    QLineEdit* m_editRepository = nullptr;
    QLabel* m_labelCurrentName = nullptr;
    QLineEdit* m_editCurrentName = nullptr;
    QLabel* m_labelNewName = nullptr;
    QLineEdit* m_editNewName = nullptr;
    QLabel* m_labelComments = nullptr;
    QTextEdit* m_editComments = nullptr;
    CMOXProgressiveDisclosureControl* m_frameChangelist = nullptr;
    QCheckBox* m_checkRenameInChangelist = nullptr;
    CMOXComboBox* m_comboChangelist = nullptr;
    QCheckBox* m_checkViewPending = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};

namespace Ui {
class Rename : public Ui_Rename {};
}  // namespace Ui

class CMOXRenameDlg : public CMOXDialog, public Ui::Rename {
    Q_OBJECT

public:
    enum eRename : int32_t { eRenameBranch = 0, eRenameRepository = 1, eRenameFile = 2, eRenameMainline = 3 };
    // The size and the changelist section, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // A branch, or the mainline branch itself (isMainline).
    CMOXRenameDlg(QWidget* parent, CMOXClientDoc* doc, bool isMainline, const CZQString& mainline,
                  const CZQString& branch);
    // A file or repository of branch at its full repository path; a path
    // without a "/" is refused: exec shows nothing and returns 0.
    CMOXRenameDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch, const CZQString& fullPath,
                  bool isRepository);
    ~CMOXRenameDlg() override;

    // Renames the file or repository parentPath/currentName of branch to
    // newName on the server at once (no changelist), a shared file after a
    // question over parent: the status of the rename (0 done).
    static uint8_t RenameFileOrRepository(QWidget* parent, CMOXClientDoc* doc, const char* branch,
                                          const char* parentPath, const char* currentName, const char* newName,
                                          const char* comment, eRename kind);

    eRename GetKind() const { return m_kind; }
    // After Accepted: the new name, the changelist the rename joined
    // (0xFFFFFFFF none) and whether the pending changelists were shown.
    const CZQString& GetNewName() const { return m_newName; }
    uint32_t GetChosenChangelist() const;
    bool WereChangelistsShown() const { return m_changelistsShown; }

    // Editing a pending rename event: the changelist controls locked to it.
    void SetEditChangelistEvent(uint32_t changelistId);
    // The name found elsewhere, read-only; OK enabled when not empty.
    void ForceNewName(const CZQString& name);

    // The working-directory comparison's Rename on server runs this dialog.
    static void RegisterAsRenameOnServerOpener();

    static const char* const kMainlineWarning;

    bool event(QEvent* event) override;

public slots:
    int exec() override;
    void accept() override;
    void slotNewNameTextChanged(const QString& text);
    void slotRenameChangelistToggled(uint32_t select);

private:
    void Init();
    bool IsBranchKind() const { return m_kind == eRenameBranch || m_kind == eRenameMainline; }
    void ShowErrorDialog(const CMOXResult& result);
    void FocusNewName();
    CMOXResult RenameBranchOrMainline(const CZQString& comment, bool& asked);
    // False keeps the dialog open without a status.
    bool RenameItem(const CZQString& comment, CMOXResult& result);
    // The parent repository's issue-tracker settings, asked only with the
    // integration on (null otherwise, or when none came).
    std::unique_ptr<CMOXZQProRepositoryIntegrationList> RepositoryIntegrationSettings();

    bool m_rememberLast = false;
    eRename m_kind;
    CMOXComms* m_comms = nullptr;
    CZQString m_mainline;
    CZQString m_branch;
    CZQString m_parentPath;
    CZQString m_currentName;
    CZQString m_newName;
    // The name ForceNewName gave (shown in its field, taken as it is).
    CZQString m_forcedNewName;
    bool m_newNameForced = false;
    std::unique_ptr<CMOXChangelistOptionGroup> m_changelist;
    bool m_changelistsShown = false;
    bool m_usable = true;
    CVRLineEditValidator* m_validator = nullptr;
};
