// CMOXCreateRepositoryDlg: a new repository under a parent repository of a
// branch, with comments and optionally a working directory (typed, or
// inherited from the parent's), created at once or recorded as an event of
// a pending changelist. OK stays open on every refusal with the user's
// input; a repository that was created closes the dialog even when its
// working directory could not be set (that failure is told).
//
//   accept: parent, name, working directory (a full path only), comments,
//   changelist choice -> connect -> HandleCreateRepository (request 1570,
//   then the working directory with the conflict question) or
//   HandleCreateRepositoryAsPartOfChangelist (the event added; an edited
//   event replaced) -> the changelists window when asked.
//
// Layout "CreateRepository": "0|W,H|" then "1|" or "0|" for the changelist
// section.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXAttachActionList;
class CMOXChangelistEvent;
class CMOXChangelistOptionGroup;
class CMOXFixDefectActionList;
class CMOXProgressiveDisclosureControl;
class CVRLineEditValidator;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

extern const char* const kMOXCreateRepoNoParentText;       // "You must specify a parent repository."
extern const char* const kMOXCreateRepoNoNameText;         // "You must specify a repository name."

class CMOXCreateRepositoryDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXCreateRepositoryDlg(CMOXClientDoc* doc, const CZQString& branch, const CZQString& parentRepository,
                            const CZQString& parentWorkingDir, QWidget* parent);
    ~CMOXCreateRepositoryDlg() override;
    // The size and the sections, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    virtual CZQString GetRepoName() const;
    virtual CZQString GetParentRepoName() const;
    virtual CZQString GetRepoWorkingDirectory() const;
    virtual CZQString GetComments() const;
    // Locks the dialog to the pending changelist changelistId.
    void SetEditChangelistEvent(uint32_t changelistId);
    // The pending event being edited (copied): OK replaces it.
    void SetEditedEvent(const CMOXChangelistEvent* event);

    // Adds a create-repository event to changelist changelistId and attaches
    // the changelist to the chosen tracker items (both lists given). An
    // edited event (replaces, may be null) whose path differs from the new
    // one is removed once the new one is in. The lists stay the caller's.
    static uint8_t HandleCreateRepositoryAsPartOfChangelist(
        QWidget* parent, CMOXClientDoc* doc, const CZQString& branch, const CZQString& name,
        const CZQString& fullPath, const CZQString& parentPath, const CZQString& comments,
        const CZQString& workingDir, bool unused1, bool unused2, uint32_t changelistId,
        CMOXAttachActionList* attachActions, const CMOXFixDefectActionList* fixActions,
        const CMOXChangelistEvent* replaces = nullptr);

    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelParentRepo = nullptr;
    QLineEdit* m_editParent = nullptr;
    QLabel* m_labelRepo = nullptr;
    QLineEdit* m_editRepoName = nullptr;
    QLabel* m_labelComments = nullptr;
    QTextEdit* m_texteditComments = nullptr;
    QGroupBox* m_groupSetWorkingDir = nullptr;
    QLabel* m_labelWorkingDir = nullptr;
    QLineEdit* m_editWorkingDir = nullptr;
    QPushButton* m_buttonBrowse = nullptr;
    QCheckBox* m_checkRecursive = nullptr;
    QCheckBox* m_checkInheritParent = nullptr;
    CMOXProgressiveDisclosureControl* m_frameChangelist = nullptr;
    QCheckBox* m_checkCheckInChangelist = nullptr;
    QComboBox* m_comboChangelistName = nullptr;
    QCheckBox* m_checkShowPendingChangelistsAfter = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

protected slots:
    virtual void slotBrowse();
    virtual void slotInheritFromParentClicked();
    void accept() override;
    virtual void slotCreateRepoChangelistToggled(uint32_t select = 0xFFFFFFFFu);

protected:
    bool event(QEvent* event) override;
    virtual void InitializeCtrls();

private:
    void BuildForm();
    void Warn(const char* text);

    CZQString m_branch;
    CZQString m_parentRepository;
    CZQString m_parentWorkingDir;
    CZQString m_mainline;
    CVRLineEditValidator* m_nameValidator = nullptr;
    CVRLineEditValidator* m_folderValidator = nullptr;
    std::unique_ptr<CMOXChangelistOptionGroup> m_changelist;
    std::unique_ptr<CMOXChangelistEvent> m_editedEvent;
};
