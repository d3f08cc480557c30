// CAddEditShadowFolderDlg: adds one shadow folder (a folder on the server
// machine that the server keeps filled with a branch's repository) or edits
// an existing one's end-of-line format, timestamp and recursive flag. In
// edit mode only what changed is sent, and a failed update or a "No" to the
// question at Cancel puts the caller's record back as it was. In add mode a
// shadow path already used (ignoring case) is refused before any request.
//
// MOXAddEditShadowFolder is the opener the shadow folders dialog calls.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/framework/dialogs/CMOXDialog.h"

class CShadowFolderStub;
class CShadowFolderStubList;
class CVRLineEditValidator;
class CZQReqBuffer;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class AddEditShadowFolder {
public:
    QGridLayout* gridLayout = nullptr;
    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QPushButton* m_buttonSet = nullptr;
    QLabel* m_labelRepository = nullptr;
    QLineEdit* m_editRepository = nullptr;
    QLabel* m_labelShadowFolder = nullptr;
    QLineEdit* m_editShadowFolder = nullptr;
    QLabel* m_labelEOLFormat = nullptr;
    QComboBox* m_comboEOLFormat = nullptr;
    QLabel* m_labelTimestamp = nullptr;
    QComboBox* m_comboTimestamp = nullptr;
    QCheckBox* m_checkRecursive = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;
    void setupUi(QDialog* dialog);
};
}  // namespace Ui

class CAddEditShadowFolderDlg : public CMOXDialog, public Ui::AddEditShadowFolder {
    Q_OBJECT

public:
    enum eMode : int32_t { kAdd = 0, kEdit = 1 };

    CAddEditShadowFolderDlg(QWidget* parent, CMOXClientDoc* doc, eMode mode, const CShadowFolderStubList* existing,
                            CShadowFolderStub* record);
    ~CAddEditShadowFolderDlg() override;

    void PopulateControlsWithData();
    void GetDataFromControls();

public slots:
    int exec() override;
    void accept() override;
    void reject() override;
    void slotSetBranchRepo();
    void slotUpdateButtonEnables();

private:
    void RestoreFromBackup();

    eMode m_mode;
    CShadowFolderStub* m_record;
    const CShadowFolderStubList* m_existing;
    std::unique_ptr<CZQReqBuffer> m_backup;
    CVRLineEditValidator* m_pathValidator;
};

// Runs the dialog over the record; QDialog::Accepted when the server holds
// the new shadow folder or settings (or nothing changed).
int MOXAddEditShadowFolder(QWidget* parent, CMOXClientDoc* doc, CAddEditShadowFolderDlg::eMode mode,
                           const CShadowFolderStubList* existing, CShadowFolderStub* record);
