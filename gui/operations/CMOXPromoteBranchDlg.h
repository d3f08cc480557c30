// CMOXPromoteBranchDlg: promote a branch, or chosen files and repositories
// of it, to one of its ancestors. Preview is the only way on: the server's
// per-file preview opens the results dialog, and only its Do All sends the
// real promote. HandlePromote runs one promote request and its outcome
// (MOXRunBranchMove, which the results dialog's per-file commands run too).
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
class QComboBox;
class QLabel;

class CMOXPromoteBranchDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXPromoteBranchDlg(CMOXClientDoc* doc, const CMOXBranch* branch, const CZQString& repositoryPath,
                         bool files, QWidget* parent);
    ~CMOXPromoteBranchDlg() override;
    // The size and the based-on section, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // The files and repositories to promote; with ownsItems the items are
    // deleted with the list (the list object always is).
    void SetFilesToPromote(CMOXFileList* files, bool ownsItems);
    // A fixed destination: the only, disabled ancestor entry.
    void SetBranchToPromoteTo(const CMOXBranch* destination);

    bool GetForceLogoff() const { return m_bForceLogoff; }

    // One promote request and its outcome (see the class comment). The four
    // outputs receive the reply's payloads (owned by the caller) when not
    // null; otherwise the payloads are deleted.
    static bool HandlePromote(bool preview, bool files, const CZQString& source, const CZQString& destination,
                              const CZQString& repositoryPath, const CZQString& snapshot,
                              const CVRDateTime& timestamp, const CZQString& label, unsigned stateId,
                              const CZQString& comments, bool autoMerge, bool brokenShareOverride,
                              bool recursive, const CMOXFileList* fileList, CMOXClientDoc* doc,
                              QWidget* parent, bool& accepted, bool& forceLogoff, bool fromResults,
                              unsigned& labelToApply, CMOXFileList** sourceOut, CMOXFileList** destinationOut,
                              CAdvDynamicArray** actionsOut, CAdvDynamicArray** reasonsOut);

    // The label the preview's results dialog chose (0xFFFFFFFF: none).
    static uint32_t m_idLabelToApply;

    MOXBranchMoveForm m_form;
    QLabel* m_labelAncestor = nullptr;
    QComboBox* m_comboAncestor = nullptr;
    QLabel* m_labelWarningIcon = nullptr;
    QLabel* m_labelWarning = nullptr;

public slots:
    void accept() override;
    void slotButtonPreview();
    void slotSelectLabel();
    void PopulateLabelCombo(bool includeHidden = false);
    void slotPromoteBasedOnTypeChanged(int index);

private:
    void InitializeCtrls();
    bool DoPromote(bool preview);
    // Lists the ancestors; true when the immediate parent is a snapshot.
    bool WalkAncestors(const CMOXBranchList& branches);
    void ReleaseFiles();

    const CMOXBranch* m_branch;
    CZQString m_repositoryPath;
    CZQString m_mainline;
    bool m_files;
    CMOXFileList* m_fileList = nullptr;
    bool m_ownsItems = false;
    CZQString m_destination;
    CMOXEnhancedLabelList* m_labels = nullptr;
    bool m_bForceLogoff = false;
};
