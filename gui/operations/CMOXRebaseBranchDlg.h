// CMOXRebaseBranchDlg: bring the changes of a branch's parent down into the
// branch, whole or for chosen files and repositories (CMOXBranchMoveDlg
// holds the form and the run). Its own row shows the parent branch, whose
// snapshots and labels the basis offers.
#pragma once

#include "gui/operations/CMOXBranchMoveDlg.h"

class CAdvDynamicArray;
class CVRDateTime;
class QLabel;
class QLineEdit;

class CMOXRebaseBranchDlg : public CMOXBranchMoveDlg {
    Q_OBJECT

public:
    CMOXRebaseBranchDlg(CMOXClientDoc* doc, const CMOXBranch* branch, const CZQString& repositoryPath,
                        bool files, QWidget* parent);

    // The files and repositories to rebase (see SetFiles).
    void SetFilesToRebase(CMOXFileList* files, bool ownsItems) { SetFiles(files, ownsItems); }
    // The basis fixed to the latest versions.
    void SetOnlyAllowRebaseToLatest();

    const CZQString& GetParentBranchName() const { return m_parentBranch; }

    // Sends one rebase of branch from parentBranch (shown by the results,
    // never sent; repositoryPath is sent for a whole branch only) and shows
    // its outcome, as MOXRunBranchMove does: accepted is set when a
    // preview's results dialog was accepted, forceLogoff when it demanded a
    // log-off. Each non-null output receives its payload of the reply (null
    // when the reply lacked it) and owns it; the others are deleted.
    static bool HandleRebase(bool preview, bool files, const CZQString& branch, const CZQString& parentBranch,
                             const CZQString& repositoryPath, const CZQString& snapshot,
                             const CVRDateTime& timestamp, const CZQString& label, unsigned stateId,
                             const CZQString& comments, bool autoMerge, bool brokenShareOverride, bool recursive,
                             const CMOXFileList* fileList, CMOXClientDoc* doc, QWidget* parent, bool& accepted,
                             bool& forceLogoff, bool fromResults, unsigned labelToApply,
                             CMOXFileList** sourceOut, CMOXFileList** destinationOut,
                             CAdvDynamicArray** actionsOut, CAdvDynamicArray** reasonsOut);

    QLabel* m_labelParent = nullptr;
    QLineEdit* m_editParent = nullptr;

protected:
    std::optional<uint32_t> ReadBranches(const CMOXBranchList& branches) override;
    // The parent is shown by the results, never sent.
    CZQString OtherBranch() const override { return m_parentBranch; }
    CZQString LabelBranch() const override { return m_parentBranch; }
    // A rebase takes a label that exists on the parent.
    bool OffersAddLabel() const override { return false; }
    // A snapshot or label chosen, the labels read, a time not in the future.
    bool CheckBasis() override;
    // Through HandleRebase.
    bool RunMove(const MOXBranchMoveAsk& ask, bool& accepted) override;

private:
    CZQString m_parentBranch;
};
