// CMOXRebaseBranchDlg: bring the changes of a branch's parent down into the
// branch, whole or for chosen files and repositories. Like the promote
// dialog: Preview, the results dialog, and only its Do All sends the real
// rebase. HandleRebase runs one rebase request (MOXRunBranchMove).
#pragma once

#include <cstdint>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/operations/MOXBranchMoveForm.h"

class CAdvDynamicArray;
class CMOXBranch;
class CMOXEnhancedLabelList;
class CMOXFileList;
class QLabel;
class QLineEdit;

class CMOXRebaseBranchDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXRebaseBranchDlg(CMOXClientDoc* doc, const CMOXBranch* branch, const CZQString& repositoryPath,
                        bool files, QWidget* parent);
    ~CMOXRebaseBranchDlg() override;
    // The size and the based-on section, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    void SetFilesToRebase(CMOXFileList* files, bool ownsItems);
    // The basis fixed to the latest versions.
    void SetOnlyAllowRebaseToLatest();

    bool GetForceLogoff() const { return m_bForceLogoff; }
    const CZQString& GetParentBranchName() const { return m_parentBranch; }

    // As CMOXPromoteBranchDlg::HandlePromote; parent is the parent branch's
    // name (shown, not sent) and the label id is taken by value.
    static bool HandleRebase(bool preview, bool files, const CZQString& branch, const CZQString& parentBranch,
                             const CZQString& repositoryPath, const CZQString& snapshot,
                             const CVRDateTime& timestamp, const CZQString& label, unsigned stateId,
                             const CZQString& comments, bool autoMerge, bool brokenShareOverride,
                             bool recursive, const CMOXFileList* fileList, CMOXClientDoc* doc,
                             QWidget* parent, bool& accepted, bool& forceLogoff, bool fromResults,
                             unsigned labelToApply, CMOXFileList** sourceOut, CMOXFileList** destinationOut,
                             CAdvDynamicArray** actionsOut, CAdvDynamicArray** reasonsOut);

    static uint32_t m_idLabelToApply;

    MOXBranchMoveForm m_form;
    QLabel* m_labelParent = nullptr;
    QLineEdit* m_editParent = nullptr;

public slots:
    void accept() override;
    void slotButtonPreview();
    void slotRebaseBasedOnTypeChanged(int index);
    void slotSelectLabel();

private:
    void InitializeCtrls();
    bool DoRebase(bool preview);
    bool PopulateLabelCombo(bool includeHidden);
    uint32_t AddHiddenLabelToCombo(const CZQString& name);
    void ReleaseFiles();

    const CMOXBranch* m_branch;
    CZQString m_parentBranch;
    CZQString m_repositoryPath;
    CZQString m_mainline;
    bool m_files;
    CMOXFileList* m_fileList = nullptr;
    bool m_ownsItems = false;
    CMOXEnhancedLabelList* m_labels = nullptr;
    bool m_bForceLogoff = false;
};
