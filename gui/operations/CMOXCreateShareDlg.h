// CMOXCreateShareDlg: shares files, or a whole repository, of one repository
// into another repository of the same branch, chosen in a tree of the
// branch's repositories. A repository with sub-repositories may be shared
// recursively. OK runs ShareFiles, which sends one share request per run
// of files of one source repository; a refusal is told and keeps the dialog
// open. Layout "CreateShareDlg": "0|W,H|" and the tree's columns.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXBranch;
class CMOXFileList;
class CMOXFileListObj;
class CMOXRepoTreeView;
class CMOXRepoTreeViewController;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QResizeEvent;
class QTextEdit;

class CMOXCreateShareDlg : public CMOXDialog {
    Q_OBJECT

public:
    // Every argument is copied; destination and files may be null.
    CMOXCreateShareDlg(CMOXClientDoc* doc, const CMOXBranch* branch, const CMOXFileListObj* source,
                       const CMOXFileListObj* destination, const CMOXFileList* files, QWidget* parent);
    ~CMOXCreateShareDlg() override;
    // Version 0: the size and the destination tree's columns.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // The share run: files grouped by the repository items among them, one
    // request per group from that group's repository (the source object's
    // first), or one request for the source repository itself when no file
    // is named or the share is recursive. A failure's text is told (the
    // server's, else the status's) and ends the run; a group whose names
    // were partly taken (141) does not, and 141 is told once at the end,
    // counting as success when the server gave no text of its own. The
    // status of the run.
    static uint8_t ShareFiles(CMOXClientDoc* doc, const CZQString& branch, const CMOXFileListObj* source,
                              const CMOXFileListObj& destination, const CMOXFileList* files,
                              const CZQString& comment, bool recursive, QWidget* parent);

    bool IsRepositoryMode() const { return m_repositoryMode; }

    QLabel* m_plabelBranch = nullptr;
    QLineEdit* m_peditBranch = nullptr;
    QLabel* m_plabelSourceRepo = nullptr;
    QLineEdit* m_peditSourceRepo = nullptr;
    QLabel* m_plabelFiles = nullptr;
    QLineEdit* m_peditFiles = nullptr;
    QLabel* m_plabelDestination = nullptr;
    CMOXRepoTreeView* m_ptreeviewDestination = nullptr;
    QLabel* m_plabelComments = nullptr;
    QTextEdit* m_ptexteditComments = nullptr;
    QCheckBox* m_pcheckboxRecursive = nullptr;
    QPushButton* m_pbuttonOK = nullptr;
    QPushButton* m_pbuttonCancel = nullptr;

public slots:
    int exec() override;

protected slots:
    void accept() override;
    virtual void slotDestinationChanged();
    void slotResizeHeader();

protected:
    void resizeEvent(QResizeEvent* event) override;
    virtual void InitializeCtrls();

private:
    void BuildForm();
    void PopulateMOXFilesList();

    std::unique_ptr<CMOXBranch> m_branch;
    std::unique_ptr<CMOXFileListObj> m_source;
    std::unique_ptr<CMOXFileListObj> m_destination;
    std::unique_ptr<CMOXFileList> m_files;
    bool m_repositoryMode = true;
    std::unique_ptr<CMOXRepoTreeViewController> m_treeController;
};
