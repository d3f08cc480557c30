// CChangeBranchTypeDlg: changes one workspace branch in one of two ways,
// one at a time: it makes the branch a baseline, or gives it another
// owner; either may rename it and carries a comment. The caller's branch
// record is updated only after the server took the change. Baselines and
// snapshots are refused without a word (exec returns 0). Statuses 165
// (illegal name), 166 (name not unique) and 106 (server cache busy) keep
// the dialog open; other failures close it as cancelled after the message.
//
// MOXChangeBranchType is the opener branch maintenance's change type calls.
#pragma once

#include <cstdint>

#include "comms/CMOXResult.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXBranch;
class CMOXComboBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

class CChangeBranchTypeDlg : public CMOXDialog {
    Q_OBJECT

public:
    CChangeBranchTypeDlg(CMOXClientDoc* doc, QWidget* parent, CMOXBranch* branch);
    ~CChangeBranchTypeDlg() override;

    virtual void languageChange();
    // The record id of the user the owner list names; 0xFFFFFFFF when none.
    uint32_t GetSelectedUserID() const;

    QLineEdit* m_editRepository;
    QLineEdit* m_editBranch;
    QLineEdit* m_editCurrentOwner;
    QComboBox* m_comboType;
    QComboBox* m_comboOwner;
    QLineEdit* m_editNewName;
    QTextEdit* m_editComments;
    QPushButton* m_buttonOK;
    QPushButton* m_buttonCancel;

public slots:
    int exec() override;
    void accept() override;
    void slotBranchTypeChanged(int index);
    void slotOwnerChanged();
    void slotBranchTypeOrOwnerChanged();

private:
    void FillOwners();
    // The status's message; true when the dialog stays open.
    bool ReportFailure(const CMOXResult& result);

    CMOXBranch* m_branch;
    CZQString m_currentOwner;
};

// Runs the dialog for the branch; QDialog::Accepted when it was changed.
int MOXChangeBranchType(CMOXClientDoc* doc, QWidget* parent, CMOXBranch& branch);
