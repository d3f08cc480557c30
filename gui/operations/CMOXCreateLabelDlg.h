// CMOXCreateLabelDlg: creates one label of a mainline on the server, scoped
// to the whole mainline or to one branch of it, with a description and a
// hidden flag. OK checks the input (a fixed branch keeps a branch scope on
// that branch; a name is required and may not be the "<New label>"
// placeholder), sends one update-label request with the new-label flag set
// and closes as accepted only when the server made the label; the new
// label's record id and name as sent are then the caller's to read. A failed
// request leaves the dialog open with what the user entered and says why in
// the dialog (its box only for the first failure of an outage).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/operations/MOXLabelBranchControls.h"

class CVRLineEditValidator;
class QLabel;

class Ui_CreateLabel : public MOXLabelFormControls {
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    // Above the buttons: why the label was not made (hidden until OK fails).
    QLabel* m_labelFailure = nullptr;
};

namespace Ui {
class CreateLabel : public Ui_CreateLabel {};
}  // namespace Ui

class CMOXCreateLabelDlg : public CMOXDialog, public Ui::CreateLabel {
    Q_OBJECT

public:
    static constexpr uint32_t kNewLabelID = 0xFFFFFFFFu;

    // fixedBranch: the branch cannot be changed and a branch scope must lie
    // on it. The two trailing numbers are taken for the callers' sake and
    // play no part.
    CMOXCreateLabelDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline, const CZQString& branch,
                       bool fixedBranch, uint32_t labelId = 0xFFFFFFFFu, uint32_t branchId = 0xFFFFFFFFu);
    ~CMOXCreateLabelDlg() override;

    // The opener of the dialogs that label files: the branch fixed, and
    // without a branch only mainline scope. True with the new label's id
    // and name when it was created.
    static bool CreateLabelForFiles(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline,
                                    const CZQString& branch, uint32_t& id, CZQString& name);
    // Installs CreateLabelForFiles as the label creator (CMOXLabelCreator).
    static void RegisterAsLabelCreator();

    // Presets, before exec.
    void SetLabelHidden(bool hidden);
    void SetDescription(const CZQString& description);
    void SetBranchScope(uint32_t branchId, const CZQString& branchName);
    void SetMainlineScope(bool on);
    void SetOnlyMainlineScopeAllowed();

    bool GetMainlineScope() const;
    // Empty while Mainline is checked or when the combo selects no branch.
    CZQString GetBranchName() const;

    // After exec returned 1.
    uint32_t GetNewLabelID() const { return m_newLabelId; }
    const CZQString& GetLabelName() const { return m_name; }

    CMOXBranchBrowser* GetBranchBrowser() const { return m_branchBrowser; }

public slots:
    void accept() override;
    void slotBrowse();

protected:
    virtual void InitializeCtrls();

private:
    void InitializeBranchControls();
    // The combo's selected branch, else its current text.
    CZQString SelectedBranchText() const;
    // Refusals before anything is sent; false after the message.
    bool CheckBranch(const CZQString& selected);
    bool CheckName();

    CZQString m_mainline;
    CZQString m_branch;
    bool m_fixedBranch;
    // The branch a fixed branch scope must lie on: the one given, kept when
    // a failed request leaves another in m_branch.
    CZQString m_givenBranch;
    CZQString m_name;
    CZQString m_description;
    bool m_hidden = false;
    uint32_t m_newLabelId = kNewLabelID;
    CVRLineEditValidator* m_validator = nullptr;
    std::unique_ptr<CMOXCommonBranchRepoFileViewController> m_branchController;
    CMOXBranchBrowser* m_branchBrowser = nullptr;
};
