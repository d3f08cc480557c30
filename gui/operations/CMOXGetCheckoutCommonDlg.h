// CMOXGetCheckoutCommonDlg: what the get and check-out dialogs hold beside
// their forms. The work (listing, comparing, bundling, placing, recording)
// is the transfer engine's (CMOXGetRun, CMOXComms::CheckoutFiles); this
// layer adds what only the desktop client has:
//
//   the policies for local files (writable, checked out, modified, removed
//   and modified), each answered for the rest of the run by an "All" answer
//     -> the questions, through CVRMessageBox (or the prompt hook of tests)
//     -> Cancel of the progress dialog, read between files and bundles
//     -> the activity log and the copy-failure and check-out reports.
//
// The object holds a dialog's selection:
//
//   the selection (files of one repository item, or the item itself)
//     -> shown in the dialog's files field (repository mode decided there;
//        the server's current records of selected files fetched once)
//     -> handed to the engine as it stands (RunGet, CheckoutFiles), which
//        lists, leaves out the cloaked repositories and makes the folders
//        and metadata files, asking through the dialog's hooks.
// BuildFinalFileList and FilterFileListByDirectories build that final list
// (listing, cloaks, folders, metadata files) on the selection's side; the
// runs no longer need it.
//
// Everything runs on the GUI thread; a run uses the document's one
// connection.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "comms/CMOXResult.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CVRDialog.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "records/MOXOptionEnums.h"

class CMOXClientDoc;
class CMOXFileList;
class CMOXFileListObj;
class CMOXProgressDlg;
class CVRDateTime;
class QLineEdit;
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

// What a front end adds to one get of RunGet: the folder question and the
// rights of the transfer context, its answer to an item that matches no
// file, and how the progress dialog follows the listing.
struct CMOXGetHooks {
    // Asked before a missing working folder is made (see
    // CMOXTransferContext::askCreateFolder); with foldersFirst every
    // question of a listing comes before its files travel.
    std::function<CMOXFolderAnswer(const CZQString& folder, const CZQString& repository)> askFolder;
    bool foldersFirst = false;
    // The repositories whose files the user may get (unset: all).
    std::function<bool(const CZQString& repository)> mayGet;
    // A file item the server does not hold as asked (its repository and
    // name): the run goes on after true, is cancelled after false. Unset:
    // the run fails.
    std::function<bool(const CZQString& repository, const CZQString& name)> notFound;
    // Once listed, the bar counts the listed files and this many steps
    // more (0: its range stays as the caller set it; it never shrinks).
    int stepsBeyondListing = 0;
    // The listing decides the label frequency (the list's length: its files
    // and its repository entry) and, for one file, the bar following its
    // bytes.
    bool listingDecides = false;
    // Out: whether the run reported a file.
    bool anyFile = false;
};

// What the check-out dialog adds to a check-out of CheckoutFiles: the folder
// question (every missing folder of the listing asked about before anything
// is checked out; see CMOXCheckoutOptions::listingReady), the files this user
// has checked out already passed over, and its step once the listing is in.
struct CMOXCheckoutHooks {
    std::function<CMOXFolderAnswer(const CZQString& folder, const CZQString& repository)> askFolder;
    bool passOverOwnCheckouts = false;
    // The listing as it will be walked; false cancels the run before any
    // check-out goes out. The questions of the run count the files by the
    // progress range as it then stands.
    std::function<bool(const CMOXFileList& listing)> listingReady;
    // Out: whether the listing was ready (else nothing was checked out).
    mutable bool started = false;
};

// Held by the get and check-out dialogs (never their base): the selection
// a dialog shows, and the desktop client's questions, reports and activity
// log around the runs of comms/.
class CMOXGetCheckoutCommonDlg : public CVRDialog {
    friend class CMOXGetFilesDlg;
    friend class CMOXCheckoutFilesDlg;

public:
    // The location that stands for the working directories.
    static constexpr const char* kWorkingDirectoryLocation = "<Working Directory>";

    // A selection of the repository item (borrowed; null for none) of branch.
    CMOXGetCheckoutCommonDlg(const CMOXFileListObj* repositoryItem, const CZQString& branch, bool multiRepository,
                             QWidget* parent, const CZQString& mainline);
    // One historical version of one file (repositoryFilePath: repository
    // and name joined by "/").
    CMOXGetCheckoutCommonDlg(const CZQString& branch, const CZQString& repositoryFilePath, const CZQString& version,
                             const CZQString& defaultLocation, QWidget* parent, const CZQString& mainline);
    ~CMOXGetCheckoutCommonDlg() override;
    CMOXGetCheckoutCommonDlg(const CMOXGetCheckoutCommonDlg&) = delete;
    CMOXGetCheckoutCommonDlg& operator=(const CMOXGetCheckoutCommonDlg&) = delete;

    // Lets go of the current list, then holds list (owned when owns).
    void SetFilesToRetrieve(CMOXFileList* list, bool owns);
    // A deep copy of list for the caller to store; list itself is let go of
    // by the current ownership, and the engine owns from now on.
    CMOXFileList* TakeOwnershipOfFileList(CMOXFileList* list);
    virtual void SetHistoricalFileListObj(const CMOXFileListObj* item) { m_historyItem = item; }
    // The cached mainline, else the root of the item's (or the history
    // file's) repository path.
    CZQString& GetMainlineName();

    // The final list of a run (history mode: the target folder made). found
    // tells whether a snapshot request succeeded. 16 when no list is left,
    // 76 when a folder question was cancelled, a failed listing's status.
    virtual uint8_t BuildFinalFileList(CMOXClientDoc* doc, bool& found, const char* label,
                                       const CVRDateTime* timestamp, uint32_t stateId, bool recursive,
                                       bool includeRemoved, const CZQString* location, bool getFlag,
                                       uint32_t securityCommand);
    // Makes every repository's local folder of list in order (the item put
    // first for a file selection); skipped repositories leave with their
    // files and the folders inside theirs. 1 without a list, 76 cancelled.
    virtual uint8_t FilterFileListByDirectories(CMOXClientDoc* doc, CMOXFileList* list, const CZQString* location,
                                                bool recursive, bool skipRemovedRepositories);
    using CVRDialog::BuildAndSetFileListForDisplay;
    void BuildAndSetFileListForDisplay(QLineEdit* edit, const CMOXFileList* list, bool* containsRepository,
                                       bool omitRepositories) override;
    // The selection in edit (history mode: "path (version N)"); repository
    // mode decided; the selected files replaced once by the server's current
    // records, those the server no longer has dropped.
    virtual void BuildAndSetFileListForDisplay(CMOXClientDoc* doc, QLineEdit& edit);

    CMOXFileList* GetFileList() const { return m_fileList; }
    bool IsRepositoryMode() const { return m_repositoryMode; }
    bool IsHistoryMode() const { return m_historyMode; }
    bool OwnsFileList() const { return m_ownsList; }
    bool IsMultiRepository() const { return m_flag; }
    const CZQString& GetMainlineId() const { return m_mainlineId; }
    const CMOXFileList* GetLabelList() const { return m_labelList; }
    const CMOXFileList* GetTimestampList() const { return m_timestampList; }
    const CMOXFileList* GetStateList() const { return m_stateList; }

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
    // A bundle is sent once it holds more requests (a full one carries 31).
    static constexpr uint32_t kBundleMaxMembers = 30;

    // The hook answers every question of the file-operation engines while it
    // is set (an empty one restores the message boxes).
    static void SetPromptHook(CMOXPromptHook hook);
    // One question: the hook's answer, else a CVRMessageBox over parent.
    static int Ask(QWidget* parent, const CZQString& text, const std::vector<CVRMessageBox::ButtonId>& buttons,
                   const CZQString& title = CZQString(kMOXProductName));
    // As Ask, each button showing its caption (the hook still sees the ids).
    static int Ask(QWidget* parent, const CZQString& text, const std::vector<CVRMessageBox::ButtonId>& buttons,
                   const std::vector<const char*>& captions, const CZQString& title);
    // As Ask with the window icon, the button at defaultIndex (from 1) the
    // default one.
    static int Ask(QWidget* parent, const CZQString& text, const std::vector<CVRMessageBox::ButtonId>& buttons,
                   int defaultIndex, QPixmap* windowIcon);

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

    // Gets every item (named below the options' repository, "/" for all of
    // it) as the options say into the working folders, in bundles of 31,
    // leaving out the document's cloaked repositories and sending its
    // end-of-line format and comparison method; questions by the policies
    // (with Differences and Merge; a merge tries the automatic merge first
    // with autoMerge). Returns 0, 76 when cancelled, or the failure's status
    // with its text in errorText. singleFile: the get of one file whose
    // caller reports its failure (HandleGetOnSingleFile): no Differences or
    // Merge, and a file that cannot be placed is not asked about (29). The
    // progress label names each file's repository path as labels allows
    // (none: every file), and the bundles show their transfer in progress.
    // skipped: repositories whose missing folders the user chose to skip
    // when the list was built; a recursive run lists them again and passes
    // over them with their files and the repositories below them.
    static uint8_t GetFiles(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress,
                            const std::vector<CZQString>& items, CMOXGetOptions options,
                            CMOXLocalFilePolicies& policies, CZQString& errorText, bool autoMerge = false,
                            bool singleFile = false, CMOXProgressLabels* labels = nullptr,
                            const std::vector<CZQString>* skipped = nullptr);
    // As GetFiles, for items of a repository into the working folders the
    // server records, asking over parent before each missing one is made
    // (CreateDir: at once with the user option to create local folders; a
    // skipped folder is passed over with its files and the repositories
    // below it, and the options are saved after it). The progress range
    // follows the listing. anyFile: whether the run reported a file.
    static CMOXResult GetIntoWorkingDirectories(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress,
                                                const std::vector<CZQString>& items, CMOXGetOptions options,
                                                CMOXLocalFilePolicies& policies, CZQString& errorText,
                                                bool autoMerge, bool& anyFile);
    // Checks every item out the same way; each refused file is reported by
    // its status (93, 52, 54 or another) while the reports and the writable
    // policy allow, and statuses, when given, receives the status of every
    // check-out reply in order (0 for a file checked out); checkedOut, when
    // given, the engine's report of every file checked out. singleFile: the
    // caller reports the failure of its one file; nothing is asked. hooks:
    // the check-out dialog's (files passed over as checked out here already
    // count as checked out, with status 0).
    static uint8_t CheckoutFiles(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress,
                                 const std::vector<CZQString>& items, CMOXCheckoutOptions options,
                                 CMOXLocalFilePolicies& policies, CMOXCheckoutReports& reports,
                                 std::vector<uint8_t>* statuses, CZQString& errorText,
                                 std::vector<CMOXTransferEvent>* checkedOut = nullptr, bool singleFile = false,
                                 const CMOXCheckoutHooks* hooks = nullptr);
    // Undoes the check-outs of the engine's reports of checked-out files,
    // leaving the local files as they are (the cancel of a bundle's
    // question).
    static void UndoCheckouts(QWidget* parent, CMOXClientDoc* doc, const std::vector<CMOXTransferEvent>& checkedOut,
                              const CZQString& mainlineId);
    // A received file that could not be put at path (why: the reason),
    // while g_fReportCopyErrors holds: format's warning box (its %s the
    // path) over the progress dialog, OK alone for one file, else Skip,
    // Skip All (which clears the switch) and, with allowCancel, Cancel.
    // several: the run has more than one file (the caller knows it from the
    // range it started with; a transfer followed in bytes changes the
    // range). False when the user cancelled or closed the box.
    static bool ReportCopyFailure(QWidget* parent, CMOXProgressDlg* progress, const char* format,
                                  const CZQString& path, const CZQString& why, bool allowCancel, bool several);
    // The report of a refused check-out of the file at path by its status
    // (93, 52, 54, or another with errorText, else the status's own text);
    // empty for 76.
    static CZQString CheckoutRefusalText(uint8_t status, const CZQString& path, const CZQString& errorText);

    // Gets one version (empty: the latest) of one file (repositoryFilePath:
    // repository and name) to localPath, whose folder is made first; the
    // working directory of the repository when locationIsWorkingDirectory
    // (the file then recorded in its metadata file), else the folder it is
    // mapped into. The local copy is decided by policy alone, answered for
    // this file only (Replace, Skip or Cancel); the file is read-only unless
    // makeWritable. 11 when the local name is not the server's; a file that
    // cannot be placed gives 29 without a question (the caller reports it).
    static uint8_t HandleGetOnSingleFile(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress,
                                         const CZQString& branch, const CZQString& repositoryFilePath,
                                         const CZQString& version, const CZQString& localPath,
                                         WritableFileOperation& policy, FileDate fileDate, bool makeWritable,
                                         bool force, bool locationIsWorkingDirectory, CZQString& errorText);

    // Checks one file out (repositoryFilePath: repository and name) as
    // CheckoutFiles, leaving the report of a refusal or of a file that
    // cannot be placed (29) to the caller; version, when given, receives
    // the checked-out version.
    // With a changelist id other than 0xFFFFFFFF the file then joins that
    // pending changelist as one check-in event made from the check-in dialog
    // defaults, and a failure to add it is the result (the file stays
    // checked out).
    static uint8_t HandleCheckoutOnSingleFile(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress,
                                              const CZQString& repositoryFilePath, CMOXCheckoutOptions options,
                                              CMOXLocalFilePolicies& policies, uint32_t changelistId,
                                              CZQString* version, CZQString& errorText);

    // Every file the check-out reported joins the pending changelist (none
    // for 0xFFFFFFFF) as one check-in event made from the check-in dialog
    // defaults, all in one call; its failure is the result.
    static uint8_t AddCheckedOutFilesToChangelist(CMOXClientDoc* doc, const CMOXCheckoutOptions& options,
                                                  const std::vector<CMOXTransferEvent>& checkedOut,
                                                  uint32_t changelistId, CZQString& errorText);

    // The target folder of a history-mode get: 11 when empty, 0 when it
    // exists or was created (at once with the user option to create local
    // folders, else after a Yes to kMOXCreateFolderQuestion), 76 after No,
    // 27 when it cannot be created (kMOXCreateFolderFailedText shown).
    static uint8_t CreateDirHistorical(CMOXClientDoc* doc, QWidget* parent, const CZQString& directory);

    // The policy the transfer engine itself applies: Replace or Skip when the
    // policies of writable, modified and checked-out files agree on it (for a
    // get, which also deletes the edited copies of files removed on the
    // server, the removed-modified policy too), else Prompt (the engine then
    // asks through the run's questions, which apply each policy).
    static WritableFileOperation EnginePolicy(const CMOXLocalFilePolicies& policies, bool get);

protected:
    CZQString m_mainlineId;
    CMOXFileList* m_fileList = nullptr;
    const CMOXFileListObj* m_repositoryItem = nullptr;
    bool m_ownsList = false;
    CZQString m_branch;
    bool m_repositoryMode = true;
    bool m_detailsFetched = false;
    CMOXFileList* m_labelList = nullptr;
    CMOXFileList* m_timestampList = nullptr;
    CMOXFileList* m_stateList = nullptr;
    bool m_historyMode = false;
    CZQString m_repositoryFilePath;
    CZQString m_versionText;
    CZQString m_defaultLocation;
    const CMOXFileListObj* m_historyItem = nullptr;
    QWidget* m_parentWidget = nullptr;
    CZQString m_mainlineName;
    // The repositories whose missing folders were skipped when the final
    // list was last built (a get of them must not make them again).
    std::vector<CZQString> m_skippedRepositories;

    // The get of GetFiles through CMOXGetRun, with the front end's hooks
    // when given: the questions, the activity log and the failure reports
    // of the desktop client around the one listing, folder making and
    // transfer of the engine.
    static CMOXResult RunGet(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress,
                             const std::vector<CZQString>& items, CMOXGetOptions& options,
                             CMOXLocalFilePolicies& policies, CZQString& errorText, bool autoMerge, bool singleFile,
                             CMOXProgressLabels* labels, CMOXGetHooks* hooks);

private:
    static int AskBox(QWidget* parent, const CZQString& text, const std::vector<CVRMessageBox::ButtonId>& buttons,
                      const std::vector<const char*>& captions, const CZQString& title, int defaultIndex,
                      QPixmap* windowIcon);
    void DisposeOfFileList();
    // Deletes list with its items; null afterwards.
    static void DeleteList(CMOXFileList*& list);
    // Removes entry index of list, deleting it when the engine owns it.
    void RemoveEntry(CMOXFileList& list, uint32_t index, bool owned);
    uint8_t BuildRepositoryList(CMOXClientDoc* doc, bool& found, const char* label, const CVRDateTime* timestamp,
                                uint32_t stateId, bool recursive, bool includeRemoved, const CZQString* location,
                                bool getFlag, uint32_t securityCommand);
    uint8_t BuildSelectionList(CMOXClientDoc* doc, bool& found, const char* label, const CVRDateTime* timestamp,
                               uint32_t stateId, bool recursive, bool includeRemoved, const CZQString* location);
    // One snapshot fetch into list (replaced): by label, timestamp or state.
    uint8_t FetchSnapshot(CMOXClientDoc* doc, const CZQString& repository, CMOXFileList*& list, const char* label,
                          const CVRDateTime* timestamp, uint32_t stateId, bool recursive, bool includeRemoved,
                          bool snapshot, CZQString* mainlineId);
};
