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
//        cancel the rest, 24 asks the same (the server's merge failed), any
//        other is shown with "Error checking in files: " and makes the run 18
//     -> 83 (the metadata file could not be written) counts as success.
//
// The dialog over it collects the comments and options of one check-in of
// the selected files (or of a repository's checked-out files) and runs the
// engine with them:
//
//   exec: nothing to check in refused before it shows
//     -> accept: comments checked by the mainline's rules, skipping the
//        server's auto-merge confirmed, connect, the changelist settled, the
//        engine run, disconnect
//     -> 0, 24, 76, 83 and 90 accept; 17 rejects (the session ended); any
//        other status keeps the dialog open with the files still checked out.
//
// Everything runs on the GUI thread through the document's connection.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "comms/CMOXTransferEngine.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/operations/MOXFileOptionForms.h"

class CMOXChangelistOptionGroup;
class CMOXClientDoc;
class CMOXFileList;
class CMOXFileListObj;
class CMOXProgressDlg;
class CMOXProgressiveDisclosureControl;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class QWidget;

extern const char* const kMOXCheckInTitle;          // "Check In Files"
extern const char* const kMOXCheckInErrorPrefix;    // "Error checking in files: "
extern const char* const kMOXCannotCheckInText;     // "The following file cannot be checked in: \n%s\n%s"
extern const char* const kMOXAutoMergeFailedText;   // the automatic-merge question, %1 the server path

extern const char* const kMOXCheckInNoFilesText;
extern const char* const kMOXCheckInSkipAutoMergeQuestion;
// The items of the local-files combo box, in row order.
extern const char* const kMOXCheckInHandleLocalTexts[4];

class CMOXCheckInDlg : public CMOXDialog {
    Q_OBJECT

public:
    // The local-files choices, by row of the combo box.
    enum HandleLocal { kGetAfterCheckIn, kKeepCheckedOut, kLeaveAsIs, kRemoveLocalCopy };

    // repositoryItem (borrowed; null for none): a repository given without
    // files has its checked-out files checked in.
    CMOXCheckInDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch,
                   const CMOXFileListObj* repositoryItem, bool multiRepository, const CZQString& mainline);
    ~CMOXCheckInDlg() override;

    // The files to check in (the dialog keeps a copy).
    void SetFilesToCheckin(const CMOXFileList* list);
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
    QCheckBox* m_checkRecursive = nullptr;
    // The code review section of the saved layout; the dialog has no such
    // section yet.
    CMOXProgressiveDisclosureControl* m_frameCodeReview = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;
    std::unique_ptr<CMOXChangelistOptionGroup> m_changelist;

public slots:
    void slotHandleLocalFilesOptionChanged(int item);
    void slotCheckInChangelistToggled(uint32_t select);
    void slotExternalProcessComplete();

protected:
    bool event(QEvent* event) override;

private:
    void BuildForm();
    void InitializeCtrls();
    void ShowFiles();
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
    static uint8_t CheckinFiles(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress,
                                const std::vector<CZQString>& items, CMOXCheckinOptions options,
                                uint32_t changelistId, std::vector<uint8_t>& statuses,
                                std::vector<CZQString>& versions, CZQString& errorText);
};

// The layout of "CheckIn": "1|W,H|" then "1|" or "0|" for the changelist,
// code review, local file and advanced sections. Versions 1 and 0 with
// exactly five segments are applied, the sections before the size; in
// version 0 the third segment opened the advanced section instead of the
// code review one.
class CMOXDialogConfiguration_CheckIn : public CMOXDialogConfiguration {
public:
    using CMOXDialogConfiguration::CMOXDialogConfiguration;

    bool RestoreConfigurationFromRegistryString(const CZQString& text) override;
    CZQString BuildCurrentConfiguration() override;
};
