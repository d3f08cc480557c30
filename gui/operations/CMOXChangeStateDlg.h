// CMOXChangeStateDlg: moves files, one version of a file, or a repository to
// another workflow state. One set-state request per file (or one for the
// repository) goes in a single bundle; a destination state that demands an
// electronic signature asks for it first, and a session the server ended
// there (17) closes the dialog with the log-off asked of the caller.
#pragma once

#include <cstdint>
#include <memory>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXFileList;
class CMOXStateList;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class CMOXChangeStateDlg : public CMOXDialog {
    Q_OBJECT

public:
    static constexpr uint32_t kNoState = 0xFFFFFFFFu;

    // files stays the caller's; presetState kNoState for none.
    CMOXChangeStateDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& branch, const CMOXFileList* files,
                       uint32_t presetState);
    ~CMOXChangeStateDlg() override;

    virtual void InitializeCtrls();
    bool IsLogOffRequested() const { return m_logOffRequested; }
    // For an opener with no log-off of its own, after a log-off was
    // requested: the document's main window logs off, or, without one, a
    // box tells that the server ended the session.
    void LogOffOrTell(QWidget* parent) const;
    uint32_t GetStateId() const { return m_stateId; }

    // Set by the file history pane before exec.
    CZQString m_versionText;
    uint32_t m_versionStateId = kNoState;

    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelFiles = nullptr;
    QLineEdit* m_editFiles = nullptr;
    QLabel* m_labelNewState = nullptr;
    QComboBox* m_comboNewState = nullptr;
    QLabel* m_labelComments = nullptr;
    QTextEdit* m_editComments = nullptr;
    QCheckBox* m_checkRecursive = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    int exec() override;
    void accept() override;
    void slotRecursiveToggled(bool checked);

private:
    void BuildForm();
    void FillStates();
    CMOXResult SendStates(const CZQString& mainline, uint32_t stateId);

    CZQString m_branch;
    const CMOXFileList* m_files;
    uint32_t m_stateId;
    bool m_repositoryMode = false;
    std::unique_ptr<CMOXStateList> m_offeredStates;
    bool m_logOffRequested = false;
};
