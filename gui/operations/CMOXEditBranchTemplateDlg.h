// The branch template editor. CMOXEditBranchTemplateFrame shows the parent
// branch's repository tree with a check box on every repository that can be
// included; Exclude marks a repository (and everything below it) below an
// included one, Include takes the mark off again, and in edit mode Remove
// drops a repository the branch's current template includes. Validation
// refuses a template that includes nothing or is invalid; for an existing
// branch it asks before the change destroys repositories the branch holds
// and offers to rebase repositories it newly includes (the rebase runs after
// the caller stored the change, showRebaseDlg).
//
// CMOXEditBranchTemplateDlg, "Branch Template": the frame with OK and
// Cancel; OK closes only after the frame's validation passed. The create
// branch dialog opens it in new-branch mode.
#pragma once

#include <QFrame>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXBranch;
class CMOXBranchTemplate;
class CMOXClientDoc;
class CMOXRepoTreeModelItem;
class CMOXRepoTreeView;
class CMOXRepoTreeViewController;
class CZQStringList;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

class Ui_CMOXEditBranchTemplateFrame {
public:
    void setupUi(QFrame* frame);
    void retranslateUi(QFrame* frame);

    QGridLayout* gridLayout = nullptr;
    CMOXRepoTreeView* m_pRepoTreeView = nullptr;
    QPushButton* m_buttonExclude = nullptr;
    QPushButton* m_buttonRemove = nullptr;
};

class CMOXEditBranchTemplateFrame : public QFrame, public Ui_CMOXEditBranchTemplateFrame {
    Q_OBJECT

public:
    explicit CMOXEditBranchTemplateFrame(QWidget* parent = nullptr);
    ~CMOXEditBranchTemplateFrame() override;

    // The parent of the branch to be created, a repository path of its
    // mainline and the starting template (may be null; kept by the caller
    // while the frame lives).
    void setupFrameNewBranch(CMOXClientDoc* doc, const CZQString& parentBranch, const CZQString& repositoryPath,
                             const CMOXBranchTemplate* startingTemplate);
    // The branch whose template is edited and its current template (may be
    // null).
    void setupFrameEditBranch(CMOXClientDoc* doc, const CZQString& branch, const CZQString& repositoryPath,
                              const CMOXBranchTemplate* currentTemplate);

    // The template the tree shows, with the parent's case-sensitive flag.
    void getBranchTemplate(CMOXBranchTemplate& out) const;
    // False after a message or a cancelled question.
    bool validateAndPromptForChanges();
    // The destroy and rebase questions of a change from oldTemplate to
    // newTemplate of the edited branch; false when the user cancelled.
    bool PromptForChanges(const CMOXBranchTemplate& oldTemplate, const CMOXBranchTemplate& newTemplate);
    // After the caller stored the change: the rebase dialog when the user
    // asked for a rebase; false only when that rebase was not carried out.
    bool showRebaseDlg(QWidget* parent);

    bool IsEditMode() const { return !m_branch.IsEmpty(); }
    bool IsEditable() const { return m_editable; }
    bool IsRebaseRequested() const { return m_rebaseRequested; }
    CMOXRepoTreeViewController* GetTreeController() const { return m_controller.get(); }
    const CMOXBranch* GetParentBranchRecord() const { return m_parentRecord.get(); }
    const CMOXBranch* GetEditedBranchRecord() const { return m_editedRecord.get(); }

public slots:
    void slotRemoveRepository();
    void slotExcludeRepository();
    void slotRepoSelectionChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Initialize();
    // The repository of path as the edited branch holds it (null when the
    // branch's tree lacks it).
    const CMOXRepoTreeModelItem* EditedBranchItem(const CZQString& path) const;
    // In the edited branch's tree and not only shown from its parent.
    bool ExistsOnEditedBranch(const CZQString& path) const;
    uint32_t RepositoryIdOn(const CZQString& branch, const CZQString& path) const;
    void normalizeRenamedRepositories(const CMOXBranchTemplate& oldTemplate, CMOXBranchTemplate& newTemplate) const;
    bool showDestroyPrompt(CZQStringList& repositories);
    bool showRebasePrompt(QWidget* parent);

    CMOXClientDoc* m_doc = nullptr;
    CZQString m_parentBranch;
    CZQString m_branch;
    CZQString m_mainline;
    const CMOXBranchTemplate* m_startingTemplate = nullptr;
    std::unique_ptr<CMOXBranch> m_editedRecord;
    std::unique_ptr<CMOXBranch> m_parentRecord;
    bool m_editable = false;
    bool m_rebaseRequested = false;
    std::unique_ptr<CMOXRepoTreeViewController> m_controller;
};

class Ui_MOXEditBranchTemplateDlg {
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QVBoxLayout* vboxLayout = nullptr;
    CMOXEditBranchTemplateFrame* m_editBranchTemplateFrame = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};

class CMOXEditBranchTemplateDlg : public CMOXDialog, public Ui_MOXEditBranchTemplateDlg {
    Q_OBJECT

public:
    // branch: the parent branch in new-branch mode, the edited branch with
    // edit; startingTemplate may be null and stays the caller's.
    CMOXEditBranchTemplateDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch,
                              const CZQString& repositoryPath, bool edit,
                              const CMOXBranchTemplate* startingTemplate);
    ~CMOXEditBranchTemplateDlg() override;

    void GetBranchTemplate(CMOXBranchTemplate& out) const;

public slots:
    void accept() override;

protected:
    CZQString GetF1HelpAlias() override;

private:
    void InitializeCtrls(const CZQString& branch, const CZQString& repositoryPath, bool edit,
                         const CMOXBranchTemplate* startingTemplate);
};
