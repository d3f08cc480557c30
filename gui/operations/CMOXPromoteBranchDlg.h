// CMOXPromoteBranchDlg: promote a branch, or chosen files and repositories
// of it, to one of its ancestors (CMOXBranchMoveDlg holds the form and the
// run). Its own row is the ancestor to promote to, with a warning when the
// branch's parent is a snapshot branch and was skipped.
#pragma once

#include "gui/operations/CMOXBranchMoveDlg.h"

class QComboBox;
class QLabel;

class CMOXPromoteBranchDlg : public CMOXBranchMoveDlg {
    Q_OBJECT

public:
    CMOXPromoteBranchDlg(CMOXClientDoc* doc, const CMOXBranch* branch, const CZQString& repositoryPath,
                         bool files, QWidget* parent);

    // The files and repositories to promote (see SetFiles).
    void SetFilesToPromote(CMOXFileList* files, bool ownsItems) { SetFiles(files, ownsItems); }
    // A fixed destination: the only, disabled ancestor entry.
    void SetBranchToPromoteTo(const CMOXBranch* destination);

    QLabel* m_labelAncestor = nullptr;
    QComboBox* m_comboAncestor = nullptr;
    QLabel* m_labelWarningIcon = nullptr;
    QLabel* m_labelWarning = nullptr;

protected:
    // Lists the ancestors (warning when the immediate parent is a snapshot);
    // the snapshots offered are the branch's own.
    std::optional<uint32_t> ReadBranches(const CMOXBranchList& branches) override;
    CZQString OtherBranch() const override;
    CZQString LabelBranch() const override;
};
