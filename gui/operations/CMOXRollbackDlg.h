// CMOXRollbackDlg ("Rollback File"): one file of a branch rolled back on the
// server to an earlier version, with a comment. It shows the branch, the
// file's repository path and the version; OK sends one request and changes
// nothing locally. A trigger's failure (147) or a state that could not be
// rolled back (18) is told as a warning and the dialog still closes as
// accepted (the file changed); any other failure keeps it open. Registered
// at start as the file history pane's Rollback File.
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class QLineEdit;
class QPushButton;
class QTextEdit;

class CMOXRollbackDlg : public CMOXDialog {
    Q_OBJECT

public:
    // filePath: the repository path, "/", the file name.
    CMOXRollbackDlg(CMOXClientDoc* doc, const CZQString& branch, const CZQString& filePath,
                    const CZQString& version, QWidget* parent);
    ~CMOXRollbackDlg() override;

    virtual void InitializeCtrls();
    // The history pane's Rollback File opens this dialog for the first
    // selected event that has a version.
    static void RegisterAsHistoryRollbackOpener();

    QLineEdit* m_editBranch = nullptr;
    QLineEdit* m_editFilePath = nullptr;
    QLineEdit* m_editVersion = nullptr;
    QTextEdit* m_editComments = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void slotExternalProcessComplete();
    void accept() override;

private:
    void BuildForm();

    CZQString m_branch;
    CZQString m_filePath;
    CZQString m_version;
};
