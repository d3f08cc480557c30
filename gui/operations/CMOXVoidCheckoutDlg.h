// CMOXVoidCheckoutDlg: cancels check-outs that users hold on files of one
// branch. The user picks one user or "<all users>", selects checked-out
// files and voids them; the void requests travel in bundles of 30. No local
// file is touched.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class CMOXTreeWidget;

class CMOXVoidCheckoutDlg : public CMOXDialog {
    Q_OBJECT

public:
    static constexpr int kBundleSize = 30;

    CMOXVoidCheckoutDlg(CMOXClientDoc* doc, const CZQString& mainline, const CZQString& branch, QWidget* parent);
    ~CMOXVoidCheckoutDlg() override;

    bool WereChangesMade() const { return m_changesMade; }
    // Asked before a void run; true goes on.
    virtual bool ConfirmVoid();

    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_peditBranch = nullptr;
    QLabel* m_labelUsers = nullptr;
    QListWidget* m_listwidgetUsers = nullptr;
    QLabel* m_labelFiles = nullptr;
    CMOXTreeWidget* m_treewidgetFiles = nullptr;
    QPushButton* m_buttonVoidCheckOut = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    void slotPopulateFileList();
    void slotUpdateButtonEnables();
    void slotDoVoidCheckout();

protected:
    // The size and the files list's columns.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

private:
    void BuildForm();
    void SetUpControls();
    void PopulateUserList();

    CZQString m_mainline;
    CZQString m_branch;
    bool m_changesMade = false;
};
