// CRollbackPromoteRebaseDlg: the first step of rolling back a branch's last
// promote or last rebase. It shows the branch, takes the comment and, for a
// promote, the branch the promote went to (from the server's list of the
// branches this one was promoted to; restricted ones left out, a workspace
// branch named with its owner). It sends nothing: Preview accepts, and the
// opener fetches the changed files and opens the results dialog.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXBranch;
class CMOXBranchList;
class CMOXUserDetailList;
class CMOXComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QResizeEvent;
class QTextEdit;

class CRollbackPromoteRebaseDlg : public CMOXDialog {
    Q_OBJECT

public:
    // Promote: the dialog owns branches and users.
    CRollbackPromoteRebaseDlg(QWidget* parent, CMOXClientDoc* doc, CMOXBranchList* branches,
                              const CZQString& branch, CMOXUserDetailList* users, uint32_t minimumComment);
    // Rebase.
    CRollbackPromoteRebaseDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch, uint32_t minimumComment);
    ~CRollbackPromoteRebaseDlg() override;

    bool IsPromote() const { return m_promote; }
    // The branch of the current entry (the dialog's), or null.
    const CMOXBranch* GetSelectedBranch() const;
    const CMOXUserDetailList* GetUsers() const { return m_users.get(); }
    // After Accepted: the comment without its surrounding blanks.
    const CZQString& GetComment() const { return m_comment; }

    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelPromoteFrom = nullptr;
    CMOXComboBox* m_comboPromoteFrom = nullptr;
    QTextEdit* m_editComments = nullptr;
    QPushButton* m_buttonPreview = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    int exec() override;
    void accept() override;
    // Promote: the source combo is at least 150 pixels wide and at most as
    // wide as its chosen entry or the room in its row, whichever is less.
    virtual void slotResizeBranchComboBox();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildForm();
    void InitializeControls();

    bool m_promote;
    CZQString m_branch;
    std::unique_ptr<CMOXBranchList> m_branches;
    std::unique_ptr<CMOXUserDetailList> m_users;
    uint32_t m_minimumComment;
    CZQString m_comment;
    bool m_resizing = false;
};
