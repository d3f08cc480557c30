// CMOXDesktopTransfer: what the desktop get and check-out share around the
// transfer runs of comms/ (CMOXGetRun, CMOXCheckoutRun):
//
//   the policies for local files (writable, checked out, modified, removed
//   and modified), each answered for the rest of the run by an "All" answer
//     -> the replace question with Differences and Merge, through
//        CMOXDesktopPrompt
//     -> the missing working folder's question (CMOXCreateDirectoryDlg) and
//        the history target folder's
//     -> the copy-failure report and its switches.
//
// CMOXDesktopGet and CMOXDesktopCheckout hold the runs themselves.
// Everything runs on the GUI thread.
#pragma once

#include <cstdint>
#include <functional>

#include "comms/CMOXTransferEngine.h"
#include "foundation/text/CZQString.h"
#include "records/MOXOptionEnums.h"

class CMOXClientDoc;
class CMOXProgressDlg;
class QPixmap;
class QWidget;

// True while failures to put a received file in place are still reported in
// the current run; a get or check-out run sets it at its start and a
// "Skip &All" answer clears it.
extern bool g_fReportCopyErrors;
// True until a "Skip &All" answer turns its question off for the rest of the
// process: a local copy that cannot follow its file's rename on the server,
// and an unchanged older copy of such a file that cannot be deleted.
extern bool g_fReportRenameErrors;
extern bool g_fReportCleanupErrors;
// Likewise for local copies of files removed on the server that could not be
// deleted (set again at the start of every run).
extern bool g_fReportRemoveErrors;

// The policies of one run, one per kind of local file a get would replace;
// an "All" answer changes the variable for the rest of the run. A check-out
// uses the writable and modified ones.
struct CMOXLocalFilePolicies {
    WritableFileOperation writable = kWritableFilePrompt;
    WritableFileOperation checkedOut = kWritableFilePrompt;
    WritableFileOperation modified = kWritableFilePrompt;
    WritableFileOperation removedModified = kWritableFilePrompt;
};

extern const char* const kMOXWritableFilePrompt;
extern const char* const kMOXUnrecordedFilePrompt;
extern const char* const kMOXCheckedOutFilePrompt;
extern const char* const kMOXModifiedFilePrompt;
extern const char* const kMOXRemovedModifiedFilePrompt;
extern const char* const kMOXDirectoryExistsText;
extern const char* const kMOXGetCopyFailedText;
extern const char* const kMOXGetRemovedNotDeletedText;
extern const char* const kMOXCheckoutCopyFailedText;
extern const char* const kMOXRenameFailedText;
extern const char* const kMOXCleanupFailedText;
extern const char* const kMOXCreateFolderQuestion;
extern const char* const kMOXCreateFolderFailedText;

// What the Differences and Merge answers of PromptOnFileOverwrite work on:
// the engine's question about the file and the document's tools.
struct CMOXOverwriteTools {
    CMOXClientDoc* doc = nullptr;
    CMOXTransferQuestion* file = nullptr;
    bool autoMerge = false;  // a three-way merge tries the automatic merge first
    bool merged = false;     // set by the Merge answer
};

// Which entries of a get's list change the progress label, counted from 1
// with the repository entries: every one of a list of up to
// kEveryEntryUpTo entries; of a longer one every 2nd when the get is forced,
// else every 10th, or every 100th from kHundredthFrom entries; besides,
// every even-numbered one while a bundle is pending. The counter lasts over
// the engine runs of one get.
struct CMOXProgressLabels {
    static constexpr uint32_t kEveryEntryUpTo = 500;
    static constexpr uint32_t kHundredthFrom = 5000;

    uint32_t entries = 0;  // the list's length
    bool force = false;
    uint32_t counted = 0;  // entries counted so far

    static bool Shows(uint32_t entry, uint32_t entries, bool force, bool bundlePending);
    // Counts one entry; true when its label shows.
    bool Next(bool bundlePending) { return Shows(++counted, entries, force, bundlePending); }
};

// The answers of the create-directory question (CreateDir).
namespace CMOXCreateDirAnswer {
constexpr uint32_t kCreate = 0x4000;      // present or created
constexpr uint32_t kCreateAll = 0x8000;   // created; no further question this run
constexpr uint32_t kSkip = 0x10000;       // leave the repository out (also after cloaking it)
constexpr uint32_t kCancel = 0x400000;    // stop the run (also when the folder cannot be made)
constexpr uint32_t kSkipAndCloak = 0xFFFFFFFFu;  // the question's own answer, never returned
}  // namespace CMOXCreateDirAnswer

// Answers the create-directory question instead of its dialog: the folder;
// returns a CMOXCreateDirAnswer value (kCancel for a dialog closed).
using CMOXCreateDirHook = std::function<uint32_t(const CZQString& directory)>;

class CMOXDesktopTransfer {
public:
    // A bundle is sent once it holds more requests (a full one carries 31).
    static constexpr uint32_t kBundleMaxMembers = 30;

    // The create-directory question is answered by the hook while it is set.
    static void SetCreateDirHook(CMOXCreateDirHook hook);
    // Makes a missing local folder: at once when createSilently or after a
    // Create all (ask false), else after the question; Skip and cloak cloaks
    // the repository for the branch. A CMOXCreateDirAnswer value (not
    // kSkipAndCloak); a folder that cannot be made shows
    // kMOXCreateFolderFailedText and gives kCancel.
    static uint32_t CreateDir(CMOXClientDoc* doc, QWidget* parent, const CZQString& directory,
                              const CZQString& branch, const CZQString& repository, bool& ask, bool createSilently,
                              const QPixmap* icon);
    // The folder this computer maps the repository of the branch onto (the
    // cached working directories; a repository below a mapped one lies below
    // its folder), or empty when no mapping is known.
    static CZQString MappedWorkingFolder(CMOXClientDoc& doc, const CZQString& repository,
                                         const CZQString& branch);
    // The target folder of a history-mode get: 11 when empty, 0 when it
    // exists or was created (at once with the user option to create local
    // folders, else after a Yes to kMOXCreateFolderQuestion), 76 after No,
    // 27 when it cannot be created (kMOXCreateFolderFailedText shown).
    static uint8_t CreateDirHistorical(CMOXClientDoc* doc, QWidget* parent, const CZQString& directory);

    // The question for one local file a get would replace or delete: the
    // text by kind (checked out, else modified, else removed, else
    // writable; %s the local path), with "All" answers unless single. Sets
    // replace and skip; an "All" answer sets policy; Cancel, closing the box
    // or a local path that is a folder cancels the progress dialog (or, with
    // none, sets cancelled) and skips.
    // With tools, a replace question also offers Differences (the version
    // against the local file, then the question again) and Merge (the local
    // file kept and merged with the version, in a folder whose metadata file
    // the run keeps: three-way on the version its line records, else
    // two-way, a saved result then recorded as standing on the version).
    // Without withCancel (a single file's own question with no progress
    // dialog) Cancel is not offered.
    static void PromptOnFileOverwrite(QWidget* parent, const CZQString& localPath, WritableFileOperation& policy,
                                      bool& skip, bool& replace, CMOXProgressDlg* progress, bool checkedOut,
                                      bool modified, bool removed, bool single, bool& cancelled,
                                      CMOXOverwriteTools* tools = nullptr, bool withCancel = true);

    // A received file that could not be put at path (why: the reason),
    // while g_fReportCopyErrors holds: format's warning box (its %s the
    // path) over the progress dialog, OK alone for one file, else Skip,
    // Skip All (which clears the switch) and, with allowCancel, Cancel.
    // several: the run has more than one file (the caller knows it from the
    // range it started with; a transfer followed in bytes changes the
    // range). False when the user cancelled or closed the box.
    static bool ReportCopyFailure(QWidget* parent, CMOXProgressDlg* progress, const char* format,
                                  const CZQString& path, const CZQString& why, bool allowCancel, bool several);

    // The policy the transfer engine itself applies: Replace or Skip when the
    // policies of writable, modified and checked-out files agree on it (for a
    // get, which also deletes the edited copies of files removed on the
    // server, the removed-modified policy too), else Prompt (the engine then
    // asks through the run's questions, which apply each policy).
    static WritableFileOperation EnginePolicy(const CMOXLocalFilePolicies& policies, bool get);
};
