// CMOXMoveDlg: moves files, or one repository, to another repository of the
// same branch. The destination comes from a repository tree in which the
// items' own repository (files from one repository) or the repository's
// parent cannot be chosen and a moved repository is hidden; a repository
// is never moved into itself or below it. File moves may be recorded in a
// pending changelist instead. The move is the document's ProcessMove.
// Layout "MoveFiles" or "MoveRepo": "0|W,H|" then "1|" or "0|" for the
// changelist section.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXBranch;
class CMOXChangelistOptionGroup;
class CMOXFileList;
class CMOXProgressiveDisclosureControl;
class CMOXRepoTreeView;
class CMOXRepoTreeViewController;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

extern const char* const kMOXMoveNoDestinationText;  // "Please select a destination repository."
extern const char* const kMOXMoveWithinItselfText;

class CMOXMoveDlg : public CMOXDialog {
    Q_OBJECT

public:
    // items: copied; may be null.
    CMOXMoveDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline, const CMOXBranch* branch,
                const CZQString& preselect, const CMOXFileList* items);
    ~CMOXMoveDlg() override;
    // The size and the sections, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    void InitializeCtrls(const CZQString& preselect);
    // Fixes the destination: the tree disabled with it selected; a path the
    // tree cannot select clears the selection.
    void ForceTargetRepository(const CZQString& path);
    void SetEditChangelistEvent(uint32_t changelistId);
    bool ProcessChangelistSelection();
    bool IsRepositoryMove() const;
    // True when destination is the moved repository or below it.
    bool IsWithinMovedRepository(const CZQString& destination) const;

    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelFileOrRepo = nullptr;
    QLineEdit* m_editFileOrRepo = nullptr;
    QLabel* m_labelDestinationRepo = nullptr;
    CMOXRepoTreeView* m_treeviewDestinationRepo = nullptr;
    QLabel* m_labelComments = nullptr;
    QTextEdit* m_editComments = nullptr;
    CMOXProgressiveDisclosureControl* m_frameChangelist = nullptr;
    QCheckBox* m_checkMoveChangelist = nullptr;
    QComboBox* m_comboChangelistName = nullptr;
    QCheckBox* m_checkShowPendingChangelistsAfter = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    int exec() override;
    void accept() override;
    void slotMoveChangelistToggled(uint32_t select);
    void slotUpdateButtonEnables();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildForm();
    void Warn(const char* text);
    // The items' one repository (files only), empty when they differ.
    CZQString CommonRepository() const;

    CZQString m_mainline;
    const CMOXBranch* m_branch;
    std::unique_ptr<CMOXFileList> m_items;
    std::unique_ptr<CMOXChangelistOptionGroup> m_changelist;
    std::unique_ptr<CMOXRepoTreeViewController> m_treeController;
};
