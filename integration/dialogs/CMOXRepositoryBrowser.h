// CMOXRepositoryBrowser: the dialog with which a host's user ties a host
// project or local folder to a branch and repository of the server. The
// connection's branch tree on the left, the selected branch's repository
// tree on the right, kept in step by a view controller over the shared
// models. OK is enabled only with a repository selected, and accept checks
// that repository against the server (a repository removed meanwhile keeps
// the dialog open). The repository tree's right-click menu and the "Create
// Repository" button (shown when creation is allowed) open the host's
// create repository and set working directory dialogs and the repository
// properties, each only with the user's right on the repository.
//
// The results of an accepted exec are copies the dialog keeps: the chosen
// repository (its path and working directory), its parent, the branch name
// and the mainline name.
#pragma once

#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXActions;
class CMOXBranch;
class CMOXBranchRepoViewController;
class CMOXBranchTreeView;
class CMOXFileListObj;
class CMOXPopupMenu;
class CMOXRepoTreeView;
class QPushButton;

class CMOXRepositoryBrowser : public CMOXDialog {
    Q_OBJECT

public:
    // project: the host project's name, plain or as "branch:repository".
    // defaultWorkingPath is offered to the create repository dialog;
    // workingDirEditing nonzero lets the host dialogs edit the working
    // directory.
    CMOXRepositoryBrowser(QWidget* parent, CMOXClientDoc* doc, bool allowCreate, const CZQString& project,
                          const CZQString& defaultWorkingPath, unsigned long workingDirEditing);
    ~CMOXRepositoryBrowser() override;

    // Copies of the tree's selection (the caller's), null when none is
    // selected or the dialog is not the active window.
    CMOXFileListObj* GetCurrentRepository() const;
    CMOXFileListObj* GetCurrentRepositoryRaw() const { return GetCurrentRepository(); }
    const CMOXFileListObj* GetParentOfCurrentRepository() const;
    // A copy of the selected branch (the caller's), or null.
    CMOXBranch* GetCurrentBranch() const;
    CZQString GetCurrentBranchName() const;
    bool IsRepoInFocus() const;
    bool IsBranchInFocus() const;

    // The results of an accepted exec.
    const CMOXFileListObj* GetChosenRepository() const { return m_chosenRepository.get(); }
    const CMOXFileListObj* GetChosenParentRepository() const { return m_chosenParent.get(); }
    // The chosen repository's working directory, empty when it has none.
    CZQString GetChosenWorkingDirectory() const;
    const CZQString& GetBranchName() const { return m_branchName; }
    const CZQString& GetMainlineName() const { return m_mainlineName; }

    CMOXBranchTreeView* GetBranchTreeView() const { return m_branchTree; }
    CMOXRepoTreeView* GetRepoTreeView() const { return m_repoTree; }
    CMOXBranchRepoViewController* GetViewController() const { return m_controller; }
    CMOXActions* GetActions() const { return m_actions.get(); }
    CMOXPopupMenu* GetContextMenu() const { return m_menu; }
    QPushButton* GetCreateButton() const { return m_buttonCreate; }
    QPushButton* GetOKButton() const { return m_buttonOK; }
    QPushButton* GetCancelButton() const { return m_buttonCancel; }
    bool IsCreationAllowed() const { return m_allowCreate; }

    // The repository name the create repository dialog offers: the
    // project's name, or the last component of its repository part.
    CZQString DefaultRepositoryName() const;

public slots:
    int exec() override;
    void accept() override;
    virtual void slotBranchSelectionChanged();
    virtual void slotRepoSelectionChanged();
    virtual void slotactionProperties();
    virtual void slotactionSetWorkingDir();
    virtual void slotactionCreateRepo();
    virtual void slotCustomContextMenu(const QPoint& point);

private:
    void BuildControls();
    bool RepoTreeActive() const;
    // The selected repository and branch, when the command's right on the
    // repository is granted; false (nothing set) otherwise.
    bool MayRunOnSelection(uint32_t command, std::unique_ptr<CMOXFileListObj>& repository,
                           std::unique_ptr<CMOXBranch>& branch) const;

    CMOXBranchTreeView* m_branchTree = nullptr;
    CMOXRepoTreeView* m_repoTree = nullptr;
    bool m_allowCreate;
    QPushButton* m_buttonCreate = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;
    std::unique_ptr<CMOXFileListObj> m_chosenRepository;
    std::unique_ptr<CMOXFileListObj> m_chosenParent;
    CZQString m_branchName;
    CZQString m_mainlineName;
    // The window's command group: not a child of the dialog, which owns the
    // table and its commands.
    std::unique_ptr<CMOXActions> m_actions;
    CMOXPopupMenu* m_menu = nullptr;
    CZQString m_project;
    CZQString m_defaultWorkingPath;
    unsigned long m_workingDirEditing;
    CMOXBranchRepoViewController* m_controller = nullptr;
};
