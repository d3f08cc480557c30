// CMOXCheckinForm: the check-in form the two check-in dialogs share (the
// desktop's "Check In Files", CMOXCheckInDlg, and the integration library's
// host variant): the branch and files fields, the comments, the changelist,
// code review, local file and advanced sections with their option groups,
// Recursive, Differences, the attach button, OK and Cancel.
//
//   built and set up from the user's check-in defaults
//     -> the sections' own controls connected here (local files, changelist,
//        label, state, code review)
//     -> Differences, Recursive, the code review's Select and the attach
//        button connected by each dialog to its own slots; OK and Cancel to
//        its accept and reject.
//
// The form checks nothing in: the desktop dialog runs the check-in
// (CMOXDesktopCheckin), the host variant hands its choices to the host's.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXAttachActionList;
class CMOXAttachOptionGroup;
class CMOXChangelistOptionGroup;
class CMOXClientDoc;
class CMOXCodeReviewOptionGroup;
class CMOXComboBox;
class CMOXLabelOptionGroup;
class CMOXStateOptionGroup;
class CMOXFileList;
class CMOXFileListObj;
class CMOXProgressiveDisclosureControl;
class CZQStringList;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class QWidget;

extern const char* const kMOXCheckInNoFilesText;
extern const char* const kMOXCheckInSkipAutoMergeQuestion;
extern const char* const kMOXCheckInNoWorkingDirectoryText;
extern const char* const kMOXCheckInSomeWithoutWorkingDirectoryQuestion;
extern const char* const kMOXCheckInNothingToAttachText;
// The items of the local-files combo box, in row order.
extern const char* const kMOXCheckInHandleLocalTexts[4];

class CMOXCheckinForm : public CMOXDialog {
    Q_OBJECT

public:
    // The local-files choices, by row of the combo box.
    enum HandleLocal { kGetAfterCheckIn, kKeepCheckedOut, kLeaveAsIs, kRemoveLocalCopy };
    // The size and the four sections, as the saved layout holds them (version 1; version 0 kept the advanced
    // section's state where the code review's is now, and at its own place).
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // repositoryItem (borrowed; null for none): a repository given without
    // files has its checked-out files checked in.
    CMOXCheckinForm(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch,
                    const CMOXFileListObj* repositoryItem, bool multiRepository, const CZQString& mainline);
    ~CMOXCheckinForm() override;

    // The files to check in (the form keeps a copy). A file another user
    // holds stays when that user is a former name of this one, else only
    // where the mainline takes check-ins without check-outs, checked out
    // to its repository's working directory (dropped without one). While
    // the form edits a pending check-in (SetEditChangelistEvent first), the
    // recorded files stay listed whoever holds them: OK says what of them
    // could not be recorded again.
    void SetFilesToCheckin(const CMOXFileList* list);
    // Presets of an operation recorded in a pending changelist, before exec.
    void SetLabelControls(const CZQString& label, unsigned char replace);
    void SetStateControls(uint32_t stateId);
    void SetCodeReviewControls(uint32_t id);
    // The changelist box locked on the changelist, whose attach actions
    // replace the form's; the attach button hidden. The form then edits
    // that changelist's pending check-in.
    void SetEditChangelistEvent(uint32_t changelistId, const CMOXAttachActionList& actions);
    virtual bool WasDoneRecursively() const;
    const CMOXFileList* GetFileList() const { return m_fileList; }

    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelFiles = nullptr;
    QLineEdit* m_editFiles = nullptr;
    QLabel* m_labelComments = nullptr;
    QTextEdit* m_editComments = nullptr;
    QCheckBox* m_checkApplyCommentsToAll = nullptr;
    CMOXProgressiveDisclosureControl* m_frameChangelist = nullptr;
    QCheckBox* m_checkCheckInChangelist = nullptr;
    QComboBox* m_comboChangelistName = nullptr;
    QCheckBox* m_checkShowPendingChangelistsAfter = nullptr;
    CMOXProgressiveDisclosureControl* m_frameHandleLocal = nullptr;
    QLabel* m_labelHandleLocalFiles = nullptr;
    QComboBox* m_comboHandleLocalFiles = nullptr;
    QStackedWidget* m_stackMakeWritable = nullptr;
    QCheckBox* m_checkMakeWritable = nullptr;
    CMOXProgressiveDisclosureControl* m_frameAdvanced = nullptr;
    QCheckBox* m_checkSkipServerAutoMerge = nullptr;
    QCheckBox* m_checkAllowNULLCheckIn = nullptr;
    QWidget* m_widgetWorkflow = nullptr;
    QCheckBox* m_checkChangeState = nullptr;
    QComboBox* m_comboState = nullptr;
    QCheckBox* m_checkLabel = nullptr;
    QComboBox* m_comboLabel = nullptr;
    QPushButton* m_buttonSelectLabel = nullptr;
    QCheckBox* m_checkReplaceLabel = nullptr;
    QCheckBox* m_checkRecursive = nullptr;
    CMOXProgressiveDisclosureControl* m_frameCodeReview = nullptr;
    QCheckBox* m_checkAddToCodeReview = nullptr;
    CMOXComboBox* m_comboCodeReview = nullptr;
    QPushButton* m_buttonSelectCodeReview = nullptr;
    QPushButton* m_buttonDiff = nullptr;
    QPushButton* m_buttonIntegrateWithZQ = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;
    std::unique_ptr<CMOXChangelistOptionGroup> m_changelist;
    std::unique_ptr<CMOXLabelOptionGroup> m_label;
    std::unique_ptr<CMOXStateOptionGroup> m_state;
    std::unique_ptr<CMOXCodeReviewOptionGroup> m_codeReview;
    std::unique_ptr<CMOXAttachOptionGroup> m_attach;

public slots:
    void slotRecursiveToggle();
    void slotHandleLocalFilesOptionChanged(int item);
    void slotCheckInLabelToggled();
    void slotSelectLabel();
    void slotCheckInChangelistToggled(uint32_t select);
    void slotCheckInChangeStateToggled();
    void slotAddToCodeReviewToggled();
    void slotSelectCodeReview();
    void slotExternalProcessComplete();

protected:
    bool event(QEvent* event) override;
    // The attach button is offered: the document's issue tracking is on
    // (else the button is hidden).
    bool AttachOffered() const;
    // What the state box's toggle does: the states for the files refreshed.
    virtual void ChangeStateToggled() { slotCheckInChangeStateToggled(); }
    // The file items of the list.
    uint32_t FileCount() const;
    // The only file item; null unless exactly one is listed.
    const CMOXFileListObj* SingleFile() const;
    // The files field: the listed files' paths; in recursive mode, without
    // a file, the repository's name and " Repository".
    void ShowFiles();
    // In recursive mode, the repository's check-outs read from the server
    // (recursively when Recursive is checked; every file where the mainline
    // takes check-ins without check-outs), cloaked repositories left out,
    // each file kept that has a check-out folder and is the user's own (or
    // no one's), any other kept, in its repository's working directory,
    // only when it is there and changed; repository entries without a file
    // after them go. Then the files field. False when the server did not
    // list them. Outside recursive mode only whether a list is held.
    bool BuildFileList();
    // The repositories of the listed items, each once (the form's own when
    // none is listed).
    void ListedRepositories(CZQStringList& repositories) const;
    // Whether the attach button stays enabled: a single repository whose
    // three attach policies are 2 allows it only for a recursive check-in.
    void EnableAttach();
    // The mainline given, else the root of the item's or first file's path.
    CZQString Mainline() const;
    CZQString Repository() const;

    CZQString m_mainline;
    CZQString m_branch;
    QString m_filesShown;                // the files field's text as ShowFiles last wrote it
    CMOXFileList* m_fileList = nullptr;  // owned, with its items
    const CMOXFileListObj* m_repositoryItem = nullptr;
    bool m_multiRepository = false;
    bool m_recursiveMode = false;
    bool m_missingWorkingDirectory = false;
    bool m_noFiles = false;
    bool m_attachPoliciesAllDisabled = false;
    bool m_makeWritableForced = false;
    // Set by SetEditChangelistEvent: the form edits a pending check-in.
    bool m_editingPendingCheckin = false;
    // The state box's toggle is followed (ChangeStateToggled); off where the
    // user may not change states.
    bool m_stateFollowsBox = true;

private:
    void BuildForm();
    void BuildAdvancedSection(QGridLayout* grid);
    void InitializeCtrls();
};
