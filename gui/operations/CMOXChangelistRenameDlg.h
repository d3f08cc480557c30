// CMOXChangelistRenameDlg: names a changelist. Given a changelist it renames
// that one; without, it creates a new pending changelist of the mainline and
// branch. Before creating, the user may choose issue-tracker items and
// external issues for the changelist in the attach dialog: the external
// attachments are made here once the changelist exists, the tracker attach
// and fix actions are handed to the caller (the getters give each list
// once). An empty name or a failed request leaves the dialog open with what
// was chosen; rejecting attaches nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFixDefectActionList.h"

class CMOXChangelist;
class CMOXFileList;
class CQtLengthValidator;
class QLabel;
class QLineEdit;
class QPushButton;

class CMOXChangelistRenameDlg : public CMOXDialog {
    Q_OBJECT

public:
    static constexpr int kMaxNameLength = 255;

    // changelist stays the caller's; null creates a new one.
    CMOXChangelistRenameDlg(CMOXClientDoc* doc, const CZQString& mainline, QWidget* parent, const CZQString& branch,
                            bool attachAllowed, CMOXChangelist* changelist);
    ~CMOXChangelistRenameDlg() override;

    // The lists chosen in the attach dialog, handed over once; null when it
    // was never opened or the list was taken already.
    CMOXAttachActionList* GetNewChangelistAttachActions() { return m_attachActions.release(); }
    CMOXFixDefectActionList* GetNewChangelistFixDefectActions() { return m_fixActions.release(); }

    // Makes this dialog the one the file dialogs' changelist choosers open
    // for "<New changelist>".
    static void RegisterAsNewChangelistOpener();

    // The renamed changelist's record id, or the new one's after acceptance.
    uint32_t m_changelistID = 0xFFFFFFFFu;
    // Set before exec: what the new changelist is for, shown to the attach
    // dialog (the files, else the one repository path). Not owned.
    const CMOXFileList* m_fileList = nullptr;
    CZQString m_repositoryPath;

    QLabel* m_labelName = nullptr;
    QLineEdit* m_editName = nullptr;
    QPushButton* m_buttonAttach = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void accept() override;
    void slotAttachToDefect();

private:
    void BuildForm();
    void SetUp();
    // The entered name; false (the refusal shown) when it is empty.
    bool TakeName(CZQString& name);
    // Sends the rename, or the new changelist; the server's text with a
    // refusal.
    CMOXResult SendName(const CZQString& name);

    CQtLengthValidator* m_validator = nullptr;
    CMOXChangelist* m_changelist;
    CZQString m_mainline;
    CZQString m_branch;
    bool m_attachAllowed;
    std::unique_ptr<CMOXAttachActionList> m_attachActions;
    std::unique_ptr<CMOXFixDefectActionList> m_fixActions;
    std::unique_ptr<CMOXExternalIssueAttachmentList> m_externalAttachments;
};
