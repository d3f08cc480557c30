// CMOXRebaseBranchDlg: bring the changes of a branch's parent down into the
// branch, whole or for chosen files and repositories (CMOXBranchMoveDlg
// holds the form and the run). Its own row shows the parent branch, whose
// snapshots and labels the basis offers.
#pragma once

#include "gui/operations/CMOXBranchMoveDlg.h"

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

private:
    CZQString m_parentBranch;
};
