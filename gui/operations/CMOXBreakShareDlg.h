// CMOXBreakShareDlg: the shares of files on one branch, or of a whole
// repository, broken with a comment. The shared files of the list are sent
// per repository (a repository item of the list starts the next one); the
// first request that fails is the one reported (the dialog then stays open),
// and once a request was sent the caller refreshes whatever its result.
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXFileList;
class CMOXFileListObj;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class CMOXBreakShareDlg : public CMOXDialog {
    Q_OBJECT

public:
    // The repository item and the list are not owned; either may be null.
    CMOXBreakShareDlg(CMOXClientDoc* doc, const CZQString& branch, const CMOXFileListObj* repository,
                      const CMOXFileList* files, QWidget* parent);
    ~CMOXBreakShareDlg() override;

    bool WasAttempted() const { return m_attempted; }
    bool IsWholeRepository() const { return m_wholeRepository; }

    QLabel* m_plabelBranch = nullptr;
    QLineEdit* m_peditBranch = nullptr;
    QLabel* m_plabelSourceRepo = nullptr;
    QLineEdit* m_peditSourceRepo = nullptr;
    QLabel* m_plabelFiles = nullptr;
    QLineEdit* m_peditFiles = nullptr;
    QLabel* TextLabel1 = nullptr;
    QTextEdit* m_ptexteditComments = nullptr;
    QCheckBox* m_pcheckboxRecursive = nullptr;
    QPushButton* m_pbuttonOK = nullptr;
    QPushButton* m_pbuttonCancel = nullptr;

public slots:
    void accept() override;

protected:
    virtual void InitializeCtrls();

private:
    void BuildForm();

    bool m_attempted = false;
    CZQString m_branch;
    CZQString m_repositoryPath;
    const CMOXFileList* m_files;
    bool m_wholeRepository = false;
};
