// CMOXSetWorkingDirectoryDlg: sets, changes, inherits or removes the local
// working directory of one repository in one branch, and can get the
// repository's files into the new folder at once. The server keeps the
// mapping; the cache manager also writes the metadata file into the folder
// (a missing folder is made first, asked unless the user's options say
// otherwise). Clearing the field of an existing mapping removes it.
//
// The mapping handed in stays the caller's. GetWorkDir is the directory
// handed in until one is set, then the full path that was set. An accepted
// dialog may have set nothing (a path that cannot be made full, a declined
// folder).
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "comms/CMOXResult.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXWorkingDirListObj;
class CVRLineEditValidator;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Ui_SetWorkingDirectory {
public:
    void setupUi(QDialog* dialog);

    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelRepository = nullptr;
    QLineEdit* m_editRepository = nullptr;
    QLabel* m_labelWorkingDir = nullptr;
    QLineEdit* m_editWorkingDir = nullptr;
    QPushButton* m_buttonBrowse = nullptr;
    QCheckBox* m_checkAllowChildren = nullptr;
    QCheckBox* m_checkInherit = nullptr;
    QCheckBox* m_checkGetFiles = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};

namespace Ui {
class SetWorkingDirectory : public Ui_SetWorkingDirectory {};
}  // namespace Ui

class CMOXSetWorkingDirectoryDlg : public CMOXDialog, public Ui::SetWorkingDirectory {
    Q_OBJECT

public:
    static constexpr int kMaxDirectoryLength = 2048;

    // repository: mainline-rooted, "/" between levels. mapping: this
    // computer's mapping of it, or null. offerGetFiles shows "Get files to
    // working directory".
    CMOXSetWorkingDirectoryDlg(CMOXClientDoc* doc, const CZQString& branch, const CZQString& repository,
                               const CZQString& workingDir, bool inherited, bool inheritAllowed,
                               const CZQString& parentWorkingDir, const CMOXWorkingDirListObj* mapping,
                               QWidget* parent, bool offerGetFiles);
    ~CMOXSetWorkingDirectoryDlg() override;

    virtual CZQString GetWorkDir() const { return m_workingDir; }

public slots:
    void accept() override;
    virtual void slotBrowse();
    virtual void slotInheritFromParentClicked();

protected:
    virtual void InitializeCtrls();

private:
    // The set request; 23 is asked about and sent again. closeOnCancel is
    // false when the user cancelled that question.
    CMOXResult SetDirectory(const CZQString& fullPath, bool& closeOnCancel);
    uint8_t Send(const CZQString& fullPath, uint32_t conflictChoice);
    // Gets the repository's files into the new folder.
    CMOXResult GetFilesToWorkingDirectory();
    // The result's message; true when the dialog closes.
    bool Report(const CMOXResult& result, bool closeOnCancel);

    CZQString m_branch;
    CZQString m_repository;
    CZQString m_workingDir;
    bool m_inherited;
    bool m_inheritAllowed;
    CZQString m_parentWorkingDir;
    const CMOXWorkingDirListObj* m_mapping;
    bool m_offerGetFiles;
    CVRLineEditValidator* m_validator = nullptr;
};
