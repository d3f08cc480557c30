// CAddEditWorkingDirectoryDlg: the local folder of one working-directory
// mapping of this computer. Branch and repository are fixed; OK sends the set
// request through the cache manager, which makes a missing folder and writes
// its metadata file. The mapping is changed in place and, in edit mode, put
// back as it was when the server refuses.
#pragma once

#include <cstdint>

#include "gui/framework/dialogs/CMOXDialog.h"
#include "records/GetBranchForWorkingDirListObj.h"

class CMOXBranchList;
class CMOXWorkingDirList;
class CMOXWorkingDirListObj;
class CVRLineEditValidator;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CAddEditWorkingDirectoryDlg : public CMOXDialog {
    Q_OBJECT

public:
    enum eMode : int32_t { kAdd = 0, kEdit = 1 };

    CAddEditWorkingDirectoryDlg(QWidget* parent, CMOXClientDoc* doc, eMode mode,
                                CMOXWorkingDirListObj& mapping, const CMOXWorkingDirList& mappings,
                                const CMOXBranchList& branches);
    ~CAddEditWorkingDirectoryDlg() override;

    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_peditBranch = nullptr;
    QLabel* m_plabelRepo = nullptr;
    QLineEdit* m_peditRepo = nullptr;
    QLabel* m_plabelWorkingDir = nullptr;
    QLineEdit* m_peditWorkingDir = nullptr;
    QPushButton* m_pbuttonBrowse = nullptr;
    QCheckBox* m_checkRecursive = nullptr;
    QPushButton* m_pbuttonOK = nullptr;
    QPushButton* m_pbuttonCancel = nullptr;

public slots:
    // 0 without showing for a mapping that cannot be set here.
    int exec() override;
    void accept() override;
    virtual void slotBrowse();
    virtual void slotUpdateButtonEnables(const QString& text);

protected:
    virtual void InitializeCtrls();

private:
    void BuildForm();
    uint8_t Send(uint32_t conflictChoice);

    eMode m_mode;
    CMOXWorkingDirListObj& m_mapping;
    const CMOXWorkingDirList& m_mappings;
    const CMOXBranchList& m_branches;
    CVRLineEditValidator* m_folderValidator = nullptr;
};
