// CMOXCheckInDlg: the desktop client's check-in engine. The transfer engine
// (CMOXComms::CheckinFiles) lists the checked-out files, sends check-ins and
// undone check-outs of unchanged files in bundles of 30, puts the returned
// versions in place and records them; this layer adds per-file statuses and
// versions, the client's questions and reports, progress, the activity log,
// and a changelist check-in sent as one event call:
//
//   every listed file starts at 231 (skipped)
//     -> a checked-in file gets its status (0, or 90 with the server's
//        message shown) and new version; an unchanged one whose check-out
//        was undone gets 0
//     -> a refused file gets the server's status: 147 asks to skip it or
//        cancel the rest, 24 (the server's merge failed) offers a local
//        merge, after which a file said to be resolved goes again on its
//        own without the server's merge, any other is shown with "Error
//        checking in files: " and makes the run 18
//     -> 83 (the metadata file could not be written) counts as success.
//
// The dialog over it collects the comments and options of one check-in of
// the selected files (or of a repository's checked-out files) and runs the
// engine with them:
//
//   SetFilesToCheckin: another user's files kept only where the mainline
//     takes check-ins without check-outs
//   exec: nothing to check in refused before it shows; the repository's
//     attach and code review policies read
//     -> accept: comments checked by the mainline's rules (the check-out
//        kind's, the state's, the label's), skipping the server's
//        auto-merge confirmed, connect, the code review, label and
//        changelist settled (each may open its dialog), the engine run with
//        them, a file checked out to another folder asked about, disconnect
//     -> 0, 24, 76, 83 and 90 accept; 17 rejects (the session ended); any
//        other status keeps the dialog open with the files still checked out.
//
// Everything runs on the GUI thread through the document's connection.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "comms/CMOXResult.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/operations/MOXFileOptionForms.h"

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
class CMOXProgressDlg;
class CMOXProgressiveDisclosureControl;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class QWidget;

extern const char* const kMOXCheckInTitle;          // "Check In Files"
extern const char* const kMOXCheckInErrorPrefix;    // "Error checking in files: "
extern const char* const kMOXCheckInAttachChangelistErrorPrefix;  // "Error attaching changelist to %DFLS_L%: "
extern const char* const kMOXCannotCheckInText;     // "The following file cannot be checked in: \n%s\n%s"
extern const char* const kMOXAutoMergeFailedText;   // the automatic-merge question, %1 the server path

extern const char* const kMOXCheckInNoFilesText;
extern const char* const kMOXCheckInSkipAutoMergeQuestion;
extern const char* const kMOXCheckInNoWorkingDirectoryText;
extern const char* const kMOXCheckInSomeWithoutWorkingDirectoryQuestion;
extern const char* const kMOXCheckInNothingToAttachText;
// The location question of a file checked out to another folder: the server
// path, the check-out folder, the folder it is checked in from.
extern const char* const kMOXCheckInOtherLocationQuestion;
extern const char* const kMOXCheckInOtherComputerQuestion;
extern const char* const kMOXCheckInOtherLocationAndComputerQuestion;
// The items of the local-files combo box, in row order.
extern const char* const kMOXCheckInHandleLocalTexts[4];

class CMOXFixDefectActionList;

// What a check-in run is told beyond its options, and tells back.
struct CMOXCheckinRunExtras {
    // False: with more than one item (or a folder), each file's comments are
    // asked ("Check In Comments") and each file is sent on its own, until
    // the user applies the comments to the remaining files.
    bool applyCommentsToAll = true;
    // The tracker items' fix actions: saved once the attachments are
    // committed (a direct check-in), or to the changelist.
    const CMOXFixDefectActionList* fixActions = nullptr;
    bool nothingCheckedOut = false;  // out: an item had no file checked out
    // One file checked in at once (the merge check-in): the questions about
    // a local merge offer no Cancel ("Yes, continue check in" and "No, skip
    // this file", No leaving it with 231; "&Merge locally" and "&Skip this
    // file"); a merge saved at the merge-again question or after a failed
    // automatic merge is checked in again once its conflicts are said to be
    // resolved, and a failed automatic merge skipped, or merged without
    // saving, leaves it with 0.
    bool singleFile = false;
    // Out: how the run ended, with the text of its failure.
    CMOXResult result;
};

class CMOXCheckInDlg : public CMOXDialog {
    Q_OBJECT

public:
    // The local-files choices, by row of the combo box.
    enum HandleLocal { kGetAfterCheckIn, kKeepCheckedOut, kLeaveAsIs, kRemoveLocalCopy };
    // The size and the four sections, as the saved layout holds them (version 1; version 0 kept the advanced
    // section's state where the code review's is now, and at its own place).
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // repositoryItem (borrowed; null for none): a repository given without
    // files has its checked-out files checked in.
    CMOXCheckInDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch,
                   const CMOXFileListObj* repositoryItem, bool multiRepository, const CZQString& mainline);
    ~CMOXCheckInDlg() override;

    // The files to check in (the dialog keeps a copy). A file another user
    // holds stays when that user is a former name of this one, else only
    // where the mainline takes check-ins without check-outs, checked out
    // to its repository's working directory (dropped without one).
    void SetFilesToCheckin(const CMOXFileList* list);
    // Presets of an operation recorded in a pending changelist, before exec.
    void SetLabelControls(const CZQString& label, unsigned char replace);
    void SetStateControls(uint32_t stateId);
    void SetCodeReviewControls(uint32_t id);
    // The changelist box locked on the changelist, whose attach actions
    // replace the dialog's; the attach button hidden.
    void SetEditChangelistEvent(uint32_t changelistId, const CMOXAttachActionList& actions);
    int exec() override;
    void accept() override;
    virtual bool WasDoneRecursively() const;
    bool GetKeptCheckedOut() const { return m_keptCheckedOut; }
    bool GetFilesRemoved() const { return m_filesRemoved; }
    bool GetSessionEnded() const { return m_sessionEnded; }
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
    void slotIntegrateWithVUDur();
    // The single file's server version against its local copy, through the
    // user's compare tool.
    void slotDoDiff();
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

private:
    void BuildForm();
    void BuildAdvancedSection(QGridLayout* grid);
    void InitializeCtrls();
    void ShowFiles();
    // The file items of the list.
    uint32_t FileCount() const;
    // The only file item; null unless exactly one is listed.
    const CMOXFileListObj* SingleFile() const;
    // The repository's properties: its attach and code review policies
    // applied; false (reported) when they cannot be read.
    bool ApplyRepositoryPolicies();
    // The repositories of the listed items, each once (the dialog's own when
    // none is listed).
    void ListedRepositories(CZQStringList& repositories) const;
    // The code review rule of checking in to those repositories: 2 or a
    // conflict clears and disables the box, 3 checks and locks it.
    void ApplyCodeReviewRequirement();
    uint8_t SendNewChangelistActions();
    // Whether the attach button stays enabled: a single repository whose
    // three attach policies are 2 allows it only for a recursive check-in.
    void EnableAttach();
    // The location question of the engine, with "All" answers.
    CMOXTransferAnswer AskOtherLocation(const CMOXOtherFolderQuestion& question);
    // The mainline given, else the root of the item's or first file's path.
    CZQString Mainline() const;
    CZQString Repository() const;
    bool CommentsAccepted(const CZQString& comment);
    // Takes off the files checked in (status 0) and the repository entries
    // left without files; true when something went.
    bool PruneCheckedIn(const std::vector<uint8_t>& statuses);

    CZQString m_mainline;
    CZQString m_branch;
    CMOXFileList* m_fileList = nullptr;  // owned, with its items
    const CMOXFileListObj* m_repositoryItem = nullptr;
    bool m_multiRepository = false;
    bool m_recursiveMode = false;
    bool m_missingWorkingDirectory = false;
    bool m_noFiles = false;
    bool m_attachPoliciesAllDisabled = false;
    bool m_makeWritableForced = false;
    bool m_keptCheckedOut = false;
    bool m_filesRemoved = false;
    bool m_sessionEnded = false;

public:
    // Checks in every item, named as the transfer engine takes them below
    // the options' repository: a file's name ("a.txt", "src/b.c") is one
    // position of statuses and versions (sized to the items, 231 and empty
    // at the start); a folder item ("/") checks in its checked-out files
    // without a position. With a changelist id other than 0xFFFFFFFF every
    // check-in becomes an event of that pending changelist, all sent in one
    // call at the end. Returns 0, 76 when cancelled, 18 when a refused file
    // was reported, or the run's failure with its text in errorText.
    // After an operation into a changelist made in its dialog: the
    // changelist's new tracker attachments (tied to it) and fix actions are
    // sent; the status of saving the fixes (its failure shown over parent).
    static uint8_t SendChangelistTrackerActions(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                                const CMOXChangelistOptionGroup& changelist);
    static uint8_t CheckinFiles(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress,
                                const std::vector<CZQString>& items, CMOXCheckinOptions options,
                                uint32_t changelistId, std::vector<uint8_t>& statuses,
                                std::vector<CZQString>& versions, CZQString& errorText,
                                CMOXCheckinRunExtras* extras = nullptr);
};
