// CMOXBranchDiffDlg: the small modal dialog a branch comparison starts
// with. It shows the first branch and the repository path, offers the
// second branch in a branch combo box (the first branch unselectable, only
// branches holding the path) or through the branch picker, and on Show
// Differences asks the server for the comparison (a progress dialog only
// after four seconds), hides itself and runs the results window on it.
// After that window closed the caller reads whether branch 1 changed and
// may take the report file it left.
#pragma once

#include <QModelIndex>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXBranch;
class CMOXBranchBrowser;
class CMOXBranchComboBox;
class CMOXCommonBranchRepoFileViewController;
class MOXMainWindowHost;
class CZQFile;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CMOXBranchDiffDlg : public CMOXDialog {
    Q_OBJECT

public:
    // Branch 1 stays the caller's and must not be null; an empty path
    // means branch 1's repository path.
    CMOXBranchDiffDlg(MOXMainWindowHost* window, const CMOXBranch* branch1, const CZQString& repositoryPath,
                      QWidget* parent, Qt::SortOrder order, bool hideSnapshotBranches, bool showHiddenBranches);
    ~CMOXBranchDiffDlg() override;

    // Selects the branch in the branch 2 list; false when it has no such
    // selectable branch.
    bool SetBranchSelection(const CZQString& name);

    const CMOXBranch* GetBranch2() const { return m_branch2; }
    const CZQString& GetRepositoryPath() const { return m_repositoryPath; }
    bool IsRecursive() const { return m_recursive; }

    // Read after exec; the caller that takes the report file sets the
    // pointer to null.
    bool m_branch1Changed = false;
    bool m_reportHtml = false;
    short m_reportFileType = 0;
    CZQFile* m_reportFile = nullptr;

    QLabel* m_labelBranch1 = nullptr;
    QLineEdit* m_editBranch1 = nullptr;
    QLabel* m_labelRepository = nullptr;
    QLineEdit* m_editRepository = nullptr;
    QLabel* m_labelBranch2 = nullptr;
    CMOXBranchComboBox* m_comboBranch2 = nullptr;
    QPushButton* m_buttonBrowse = nullptr;
    QCheckBox* m_checkboxRecursive = nullptr;
    QPushButton* m_buttonBranchDiff = nullptr;
    QPushButton* m_buttonClose = nullptr;
    CMOXBranchBrowser* GetBranchBrowser() const { return m_browser; }

public slots:
    void slotBranchSelectionChanged(QModelIndex& index);
    // Takes the clone over (null refuses).
    void slotBranchSelectionChanged(CMOXBranch* branch);
    void slotUpdateButtonEnables();
    void slotBrowse();
    void slotDoBranchDiff();

private:
    void BuildForm();
    void InitializeCtrls();
    void DropBranch2();

    MOXMainWindowHost* m_window;
    bool m_ownsBranch2 = true;
    const CMOXBranch* m_branch1;
    CMOXBranch* m_branch2 = nullptr;
    CZQString m_initialRepositoryPath;
    CZQString m_repositoryPath;
    CZQString m_mainline;
    bool m_recursive = true;
    CMOXBranchBrowser* m_browser = nullptr;
    std::unique_ptr<CMOXCommonBranchRepoFileViewController> m_controller;
    Qt::SortOrder m_order;
    bool m_hideSnapshotBranches;
    bool m_showHiddenBranches;
};
