// CMOXGetCheckoutCommonDlg: the desktop client's get and check-out engine.
// The work (listing, comparing, bundling, placing, recording) is the
// transfer engine's (CMOXComms::GetFiles and CheckoutFiles); this layer adds
// what only the desktop client has:
//
//   the policies for local files (writable, checked out, modified, removed
//   and modified), each answered for the rest of the run by an "All" answer
//     -> the questions, through CVRMessageBox (or the prompt hook of tests)
//     -> Cancel of the progress dialog, read between files and bundles
//     -> the activity log and the copy-failure and check-out reports.
//
// Everything runs on the GUI thread; a run uses the document's one
// connection.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "comms/CMOXTransferEngine.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "records/MOXOptionEnums.h"

class CMOXClientDoc;
class CMOXProgressDlg;
class QWidget;

// True while failures to put a received file in place are still reported in
// the current run; a get or check-out run sets it at its start and a
// "Skip &All" answer clears it.
extern bool g_fReportCopyErrors;

// Answers a question instead of a message box: the text, the buttons (first
// the default) and the title; returns the id of the button pressed, or
// CVRMessageBox::MBOK for a box closed without one.
using CMOXPromptHook = std::function<int(const CZQString& text, const std::vector<CVRMessageBox::ButtonId>& buttons,
                                         const CZQString& title)>;

// The policies of one run, one per kind of local file a get would replace;
// an "All" answer changes the variable for the rest of the run. A check-out
// uses the writable and modified ones.
struct CMOXLocalFilePolicies {
    WritableFileOperation writable = kWritableFilePrompt;
    WritableFileOperation checkedOut = kWritableFilePrompt;
    WritableFileOperation modified = kWritableFilePrompt;
    WritableFileOperation removedModified = kWritableFilePrompt;
};

// The report switches of a check-out run (both start true): failures because
// another user locked the file, and because this user has it checked out.
struct CMOXCheckoutReports {
    bool locked = true;
    bool alreadyCheckedOut = true;
};

extern const char* const kMOXWritableFilePrompt;
extern const char* const kMOXCheckedOutFilePrompt;
extern const char* const kMOXModifiedFilePrompt;
extern const char* const kMOXRemovedModifiedFilePrompt;
extern const char* const kMOXDirectoryExistsText;
extern const char* const kMOXGetCopyFailedText;
extern const char* const kMOXCheckoutCopyFailedText;
extern const char* const kMOXCreateFolderQuestion;
extern const char* const kMOXCreateFolderFailedText;

class CMOXGetCheckoutCommonDlg {
public:
    // A bundle is sent once it holds more requests (a full one carries 31).
    static constexpr uint32_t kBundleMaxMembers = 30;

    // The hook answers every question of the file-operation engines while it
    // is set (an empty one restores the message boxes).
    static void SetPromptHook(CMOXPromptHook hook);
    // One question: the hook's answer, else a CVRMessageBox over parent.
    static int Ask(QWidget* parent, const CZQString& text, const std::vector<CVRMessageBox::ButtonId>& buttons,
                   const CZQString& title = CZQString(kMOXProductName));

    // The question for one local file a get would replace or delete: the
    // text by kind (checked out, else modified, else removed, else
    // writable; %s the local path), with "All" answers unless single. Sets
    // replace and skip; an "All" answer sets policy; Cancel, closing the box
    // or a local path that is a folder cancels the progress dialog (or, with
    // none, sets cancelled) and skips.
    static void PromptOnFileOverwrite(QWidget* parent, const CZQString& localPath, WritableFileOperation& policy,
                                      bool& skip, bool& replace, CMOXProgressDlg* progress, bool checkedOut,
                                      bool modified, bool removed, bool single, bool& cancelled);

    // Gets every item (named below the options' repository, "/" for all of
    // it) as the options say into the working folders, in bundles of 31,
    // leaving out the document's cloaked repositories and sending its
    // end-of-line format and comparison method; questions by the policies. Returns 0, 76
    // when cancelled, or the failure's status with its text in errorText.
    static uint8_t GetFiles(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress,
                            const std::vector<CZQString>& items, CMOXGetOptions options,
                            CMOXLocalFilePolicies& policies, CZQString& errorText);
    // Checks every item out the same way; each refused file is reported by
    // its status (93, 52, 54 or another) while the reports and the writable
    // policy allow, and statuses, when given, receives the status of every
    // check-out reply in order (0 for a file checked out); checkedOut, when
    // given, the engine's report of every file checked out.
    static uint8_t CheckoutFiles(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress,
                                 const std::vector<CZQString>& items, CMOXCheckoutOptions options,
                                 CMOXLocalFilePolicies& policies, CMOXCheckoutReports& reports,
                                 std::vector<uint8_t>* statuses, CZQString& errorText,
                                 std::vector<CMOXTransferEvent>* checkedOut = nullptr);

    // Checks one file out (repositoryFilePath: repository and name) as
    // CheckoutFiles; version, when given, receives the checked-out version.
    // With a changelist id other than 0xFFFFFFFF the file then joins that
    // pending changelist as one check-in event made from the check-in dialog
    // defaults, and a failure to add it is the result (the file stays
    // checked out).
    static uint8_t HandleCheckoutOnSingleFile(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress,
                                              const CZQString& repositoryFilePath, CMOXCheckoutOptions options,
                                              CMOXLocalFilePolicies& policies, uint32_t changelistId,
                                              CZQString* version, CZQString& errorText);

    // The target folder of a history-mode get: 11 when empty, 0 when it
    // exists or was created (at once with the user option to create local
    // folders, else after a Yes to kMOXCreateFolderQuestion), 76 after No,
    // 27 when it cannot be created (kMOXCreateFolderFailedText shown).
    static uint8_t CreateDirHistorical(CMOXClientDoc* doc, QWidget* parent, const CZQString& directory);

    // The policy the transfer engine itself applies: Replace or Skip when the
    // policies of writable, modified and checked-out files agree on it, else
    // Prompt (the engine then asks through the run's questions).
    static WritableFileOperation EnginePolicy(const CMOXLocalFilePolicies& policies);
};
