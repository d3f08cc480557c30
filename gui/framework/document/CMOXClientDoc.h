// The client document: what one connection's dialogs and windows share. So
// far it holds the dialogs settings store and the external process manager (one
// each per document), the user's client options, the browse folders of the file
// dialogs (read at construction, written at destruction when one changed), the
// saved server connections, the activity log, and the temporary files handed
// to external tools, kept until the last of those tools has ended. It opens
// help and addresses, gives windows their screen area, tells how a local
// file compares with what its working folder's metadata file recorded, and
// opens files for viewing and editing with the applications the user chose,
// and compares and merges with the user's tools (command templates always
// filled as argument vectors, never run through a shell).
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "comms/CMOXLocalFiles.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/CZQFile.h"
#include "foundation/text/CZQGrowString.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/document/CMOXBrowsePathMgr.h"
#include "gui/framework/document/CQtGuiffyLoaderThread.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/CMOXProcessManager.h"
#include "gui/framework/document/CMOXBrindelIntegrationManager.h"
#include "protocol/VRConnectionInfo.h"
#include "records/CMOXExternalIssueItem.h"
#include "records/CMOXGenerateEdScript.h"
#include "records/CMOXUserOptions.h"
#include "foundation/containers/CZQStringList.h"
#include "records/MOXCloakedRepoList.h"

class CMOXAsyncCommsManager;
class CMOXBranch;
class CMOXDiffMergeSettings;
class CMOXShelf;
class CMOXShelfFile;
struct CMOXResult;
class CMOXAnnotationParameters;
class CMOXClientCacheManager;
class CMOXCachedClientHiddenFile;
class CMOXClientHiddenFile;
class CMOXComms;
class CMOXEventContainerList;
class CMOXFileList;
class CMOXFieldDisplayNameList;
struct CMOXLocalQuestion;
class CMOXOptions;
class CMOXShelfFile;
class CMOXZQDatabaseConfiguration;
class CMOXAttachActionList;
class CMOXCodeReviewRepoSettings;
class CMOXExternalIssueAttachmentList;
class CMOXExternalIssueFailedAttachmentList;
class CMOXFixDefectActionList;
class CMOXStateList;
class CMOXCodeReviewFile;
class CMOXContentDifferenceList;
class CMOXCustomFieldList;
class CMOXCustomFieldValueList;
class CMOXRollbackChangePreview;
class CMOXRollbackChangePreviewList;
class CMOXWorkflowList;
class CVRDateTime;
struct structEdScriptGenOptions;
class CMOXWorkflow;
class CMOXZQProRepositoryIntegration;
class CRepositoryObjStub;
class CVRMDIWindow;
class CVRProcess;
class CZQRegistry;
class CZQRequestFileTransferResponse;
class QMainWindow;
class QPixmap;
class QRect;
class QString;
class CMOXFileListObj;
class QWidget;

// The text of a server that cannot be reached (a format of the address and
// the port), and that text for address and port.
extern const char* const g_cpszConnectFailed_Connect;
CZQString MOXConnectFailedText(const CZQString& address, long port);
// Shows that text for the server of comms, whose connect failed with
// status, once an outage (CMOXServerOutage): nothing when it was told.
void MOXTellConnectFailed(QWidget* parent, const CMOXComms& comms, uint8_t status, QMessageBox::Icon icon,
                          QPixmap* windowIcon = nullptr);

// The message of failed external attachments: the one failure in full (at
// most 255 bytes), or the first five as lines of at most 80 bytes and the
// count of the others.
CZQString MOXExternalAttachmentFailureText(const CZQString& provider,
                                           const CMOXExternalIssueFailedAttachmentList& failed);

// How a local file compares with its metadata line (and the server version).
enum MOXLocalDifference : int32_t {
    kLocalDiffUnknown = kLocalUnknown,
    kLocalDiffCurrent = kLocalCurrent,
    kLocalDiffModifiedByTime = kLocalModifiedByTime,
    kLocalDiffModifiedByCRC = kLocalModifiedByCRC,
    kLocalDiffOld = kLocalOld,
    kLocalDiffMissing = kLocalMissing,
    kLocalDiffOldAndModified = kLocalOldAndModified,
};

class CMOXClientDoc {
public:
    // noLoad keeps the issue tracker's library unloaded (the desktop
    // client's window passes false).
    explicit CMOXClientDoc(bool noLoad = false);
    virtual ~CMOXClientDoc();
    CMOXClientDoc(const CMOXClientDoc&) = delete;
    CMOXClientDoc& operator=(const CMOXClientDoc&) = delete;

    // The document's one connection, its cache manager and its
    // asynchronous query service (all made with the document).
    virtual CMOXComms* Comms();
    virtual CMOXClientCacheManager* ClientCache();
    virtual CMOXAsyncCommsManager* AsyncCommsManager();
    // The cache manager's connect with this document's user options; one
    // use of the connection on success, given back by
    // CMOXComms::ServerDisconnect(false) (CMOXConnectionScope pairs the two).
    uint8_t ServerConnect(bool force);
    // Logout: empties every cache (the options, saved connections and the
    // activity log stay), then closes the issue tracker's connection.
    virtual void ClearMemberVariablesOnLogout();
    // Reads the saved choice to save logons, and forgets the files kept for
    // external tools (none left in use: the count goes to 0). The document
    // runs its own at construction; the main window's adds its own steps.
    virtual void Init();

    CMOXDialogConfigurationManager& GetDialogConfigurationManager() { return m_dialogConfigurations; }
    // The external programs started on temporary copies (one per document).
    CMOXProcessManager& GetProcessManager() { return m_processManager; }
    // The user's client options, read from the client settings file when
    // the document is made.
    CMOXUserOptions& GetUserOptions() { return m_userOptions; }
    const CMOXUserOptions& GetUserOptions() const { return m_userOptions; }
    // Reads the options again with the document's settings (GetSavedOptions);
    // a malformed settings file leaves the built-in defaults and its reason in
    // GetUserOptionsError.
    void LoadUserOptions();
    // Writes the options the user may change (required groups stay out);
    // false when the file is malformed or a key could not be stored.
    bool SaveUserOptions();
    const CZQString& GetUserOptionsError() const { return m_userOptionsError; }
    // The user options' dialog defaults; with reread, first read afresh from
    // the client settings file (a file that cannot be read whole leaves them
    // as they are).
    const CMOXDialogDefaults& GetDialogDefaults(bool reread);
    // The user options' right-click menu layouts, or null; with reread they
    // first read themselves from the client settings file.
    CMOXContextMenuItems* GetContextMenuDefaults(bool reread);

    CMOXBrowsePathMgr& GetBrowsePathMgr() { return m_browsePaths; }
    // The file-list column settings of the branch, repository and file
    // picker, remembered from its last use (in memory only); before a first
    // use the main window's default file-list column settings.
    virtual CZQString GetFileBrowserColumnSettings() const { return m_fileBrowserColumnSettings; }
    void SetFileBrowserColumnSettings(const CZQString& text) { m_fileBrowserColumnSettings = text; }

    // The text panes' last find text and earlier find texts (newest first),
    // shared by every pane of the session; kept in memory only.
    const QString& GetLastFindText() const { return m_lastFindText; }
    void SetLastFindText(const QString& text) { m_lastFindText = text; }
    // The last duplicate of changes of this connection: its source branch,
    // target branch and mainline (kept in memory only).
    struct LastDuplicate {
        CZQString sourceBranch;
        CZQString targetBranch;
        CZQString mainline;
    };
    LastDuplicate& GetLastDuplicate() { return m_lastDuplicate; }
    const QStringList& GetFindHistory() const { return m_findHistory; }
    void SetFindHistory(const QStringList& texts) { m_findHistory = texts; }
    // The recent label-file search texts (newest first) that the edit label
    // and label differences dialogs share; kept in memory only.
    const QStringList& GetLabelFileSearches() const { return m_labelFileSearches; }
    void SetLabelFileSearches(const QStringList& texts) { m_labelFileSearches = texts; }

    // The user's saved server connections, loaded from the settings when the
    // document is made; each change of the list is stored at once.
    CVRConnectionInfoList* GetConnectionInfoList() { return &m_connectionInfoList; }

    // The user options' end-of-line format, and the same with the append
    // variants folded onto their plain forms (3 to 0, 4 to 1, 5 to 2).
    eEOLFormat GetEOLFormat() const { return m_userOptions.GetEOLFormat(); }
    eEOLFormat GetEOLFormatWithoutAppendOption() const;
    eDoubleClickUserOption GetDoubleClickOption() const { return m_userOptions.GetDoubleClickOption(); }
    bool CompressTransactions() const { return m_userOptions.GetCompressTransactions(); }

    // The text and one line end; the log is no longer at a blank line.
    void AddActivityLogLine(const CZQString& line);
    void AddActivityLogLine(const char* line);
    // One line end, unless the log is already at a blank line (as it is
    // when empty): no two blank lines follow each other.
    void AddActivityLogBlankLine();
    // Empties the log; it is then at a blank line.
    void ClearActivityLog();
    const CZQGrowString& GetActivityLog() const { return m_activityLog; }
    static constexpr uint32_t kActivityLogGrowthStep = 2048;

    // One more external tool reads the temporary files of these transfers
    // (either may be null); the document owns them from now on.
    void KeepExternalToolTransfers(CZQRequestFileTransferResponse* first, CZQRequestFileTransferResponse* second);
    // One external tool has ended; after the last one every kept transfer is
    // deleted, its temporary file made writable and removed.
    virtual void KillExternalProcess();
    int32_t GetExternalToolUseCount() const { return m_externalToolUses; }
    size_t GetKeptTransferCount() const { return m_keptTransfers.size(); }

    // This computer's name (empty when it cannot be found).
    void InitializeHostName();
    const CZQString& GetLocalHostName() const { return m_hostName; }
    // Whether the application object holds a loaded external authentication
    // library (asked again until it does), and the library's label.
    bool isExAuthAvailable();
    const CZQString& externalAuthLabel();
    // Whether the program can show the file as an image: by name only,
    // whether the image library reads the extension's format; otherwise also
    // whether Qt recognises an image in the content (a few formats that only
    // the image library knows count by name).
    static bool IsFileAGraphicFile(const CZQString& fileName, bool byNameOnly);
    // The application object's folder, else Qt's application folder, else empty.
    static void GetApplicationDirectory(CZQString& folder);
    // The application object's folder; folder unchanged without one.
    virtual void GetAppDirForDoc(CZQString& folder);

    // A local file against its metadata line: method 0 compares the
    // modification time, 1 also the CRC-32 when the time differs (files of
    // 300 MiB or more only when forced); forceCRC checks the CRC-32 always.
    static int32_t GetLocalFileDifferences(CMOXClientHiddenFile* metadata, const CZQString& localPath,
                                           MOXComparisonMethod method, bool forceCRC);
    // The same against the server's version too (see MOXLocalDifference);
    // modified, when given, says whether the file itself changed; the ids,
    // when both given and equal to the recorded ones, stand in for versions
    // that cannot be compared.
    static int32_t GetFileDifferences(CMOXClientHiddenFile* metadata, const CZQString& localPath,
                                      const CZQString& serverVersion, MOXComparisonMethod method, bool forceCRC,
                                      bool* modified = nullptr, const uint32_t* id1 = nullptr,
                                      const uint32_t* id2 = nullptr);
    static int32_t GetFileDifferences(CMOXClientHiddenFile* metadata, const CZQString& fileName,
                                      const CZQString& localPath, const CZQString& serverVersion,
                                      MOXComparisonMethod method, bool forceCRC, bool* modified,
                                      const uint32_t* id1, const uint32_t* id2);
    static int32_t GetLocalFileDifferencesPrivate(const CZQString& localPath, MOXComparisonMethod method,
                                                  bool forceCRC, const CVRDateTime& recordedTime,
                                                  uint32_t recordedCRC);

    // ---- external tools (CMOXClientDocLaunch.cpp) ----
    // A tool's command template filled with up to three files, the switches
    // text ("%z") and three titles ("%4" to "%6") as the program's argument
    // vector, the program first. The template is split at blanks outside
    // double quotes (the quotes removed), then each word is filled in one
    // pass: a file or title is always one argument, a file starting with "-"
    // is given as "./" and the name, a word that fills to nothing is dropped
    // unless it was quoted or starts with "%1", "%2" or "%3", and a bare
    // "%z" gives the switches text split the same way. A template naming
    // none of "%1" to "%3" gets each non-empty file appended. False for an
    // empty template.
    static bool ExpandExternalAppCommand(const CZQString& command, const CZQString& file1, const CZQString& file2,
                                         const CZQString& file3, const CZQString& switches, const CZQString& title1,
                                         const CZQString& title2, const CZQString& title3, CZQStringList& arguments);
    // A viewer or editor: an application bundle (a program ending in ".app",
    // or a native Mac file) is opened with the files as its documents;
    // anything else starts detached and counts when it started within 30 s.
    virtual bool LaunchExternalApp(const CZQString& command, const CZQString& file1, const CZQString& file2,
                                   const CZQString& file3, const CZQString& switches, const CZQString& title1,
                                   const CZQString& title2, const CZQString& title3);
    // A compare tool run by the process manager, which takes both responses
    // (and keeps their temporary files) once the program started; they stay
    // with the caller when the template is empty and are deleted when the
    // program cannot start.
    bool LaunchExternalAppWithFileResp(const CZQString& command, const CZQString& file1, const CZQString& file2,
                                       const CZQString& file3, const CZQString& switches, const CZQString& title1,
                                       const CZQString& title2, const CZQString& title3,
                                       CZQRequestFileTransferResponse*& first,
                                       CZQRequestFileTransferResponse*& second);
    // A merge tool the caller waits for: process receives the new process
    // (the caller deletes it, started or not; null for an empty template),
    // started is true exactly when the program started.
    bool LaunchExternalAppUsingVRProcess(const CZQString& command, const CZQString& file1, const CZQString& file2,
                                         const CZQString& file3, const CZQString& switches, const CZQString& title1,
                                         const CZQString& title2, const CZQString& title3, CVRProcess*& process,
                                         bool& started);

    // ---- compare (CMOXClientDocCompare.cpp) ----
    // "Show differences": the server sides fetched into temporary files
    // (deleted when no tool keeps them), the user's diff row for the file
    // chosen, and the tool started by PerformDiff. Fetch failures show the
    // server's text after "Error getting file: ". True when a tool started or
    // a result was shown as success. File types 0 and 1 take the type the
    // server reports; the encoding is the mainline options' for the type.
    // A server version (left) against a local file (right).
    virtual bool LaunchDiff(QWidget* parent, const CZQString& branch, const CZQString& repoFilePath,
                            const CZQString& version, const CZQString& localPath, int32_t fileType,
                            const CZQString& encoding);
    // Two server versions; toolKind 1 uses the row's tool, another kind and
    // a non-empty command override it. A first version the branch lacks
    // (56) is compared as an empty file.
    virtual bool LaunchDiff(QWidget* parent, const CZQString& branch1, const CZQString& branch2,
                            const CZQString& path1, const CZQString& path2, const CZQString& version1,
                            const CZQString& version2, int32_t fileType, const CZQString& encoding, int32_t toolKind,
                            const CZQString& command);
    // A local file (left) against a shelved file (right).
    virtual bool LaunchDiff(QWidget* parent, const CZQString& localPath, const CMOXShelf& shelf,
                            const CMOXShelfFile& shelfFile);
    // A server version (left) against a shelved file (right).
    virtual bool LaunchDiff(QWidget* parent, const CZQString& branch, const CZQString& repoFilePath,
                            const CZQString& version, const CMOXShelf& shelf, const CMOXShelfFile& shelfFile);
    // The dispatch on two files: toolKind 1 means the row's two-way kind, a
    // non-empty command replaces the row's application, force lets a row
    // without a tool go on with a given kind. Identical files say so and
    // start nothing (false); a missing file says so (true). The tool may take
    // the responses (the pointers become null); the caller deletes the rest.
    bool PerformDiff(QWidget* parent, const CZQString& file1, const CZQString& file2,
                     const CMOXDiffMergeSettings* row, const CZQString& encoding, const CZQString& title1,
                     const CZQString& title2, const CZQString& switches, CZQRequestFileTransferResponse*& response1,
                     CZQRequestFileTransferResponse*& response2, int32_t toolKind, const CZQString& command,
                     bool force);
    bool PerformDiff(QWidget* parent, const CZQString& file1, const CZQString& file2,
                     const CMOXDiffMergeSettings* row, const CZQString& encoding, const CZQString& title1,
                     const CZQString& title2, const CZQString& switches, CZQRequestFileTransferResponse*& response1,
                     int32_t toolKind, const CZQString& command, bool force);
    // Comparisons that must stay above the windows of the program hosting
    // the client (off by default; the desktop client never sets it): Guiffy
    // is then started with "-AlwaysOnTop".
    void SetDiffOnTop(bool onTop) { m_diffOnTop = onTop; }
    bool GetDiffOnTop() const { return m_diffOnTop; }
    // The user's diff (isDiff) or merge row for a file: by its name, the text
    // flag of the type (a link counts as text for diffs) and whether the name
    // is an image the program reads; null when none applies.
    const CMOXDiffMergeSettings* GetDiffMergeSettingsForFile(const CZQString& fileName, int32_t fileType,
                                                             bool isDiff) const;
    // 0 not compared (a path empty or a file unreadable), 1 identical, 2
    // different, 6 a file missing. A symbolic link is compared by its target
    // text.
    static int32_t GetBinaryFileDiff(const CZQString& path1, const CZQString& path2);
    // Araxis Merge, waited for; its message when it is not installed.
    static bool AraxisTwoWayCompare(const CZQString& path1, const CZQString& path2, QWidget* parent);
    // Says Microsoft Word comparisons are not supported here; false.
    static bool LaunchMSWordDiff(const CZQString& path1, const CZQString& path2, QWidget* parent);
    // Hands the Guiffy settings to the loader and prepares it; 0 when it was
    // already started.
    int StartupGuiffyThreadIfEnabled();
    void SetRunGuiffyAsSeparateProcess(bool separate) { m_runGuiffyAsSeparateProcess = separate; }
    bool GetRunGuiffyAsSeparateProcess() const { return m_runGuiffyAsSeparateProcess; }

    // The integrated image comparison, run modally (none: says it is not
    // available).
    using GraphicDiffOpener = std::function<void(CMOXClientDoc& doc, QWidget* parent, const CZQString& file1,
                                                 const CZQString& file2, const CZQString& title1,
                                                 const CZQString& title2)>;
    void SetGraphicDiffOpener(GraphicDiffOpener opener) { m_graphicDiffOpener = std::move(opener); }
    // The client's own text comparison and text merge windows, run modally
    // (none: they say they are not available). A merge takes the server's
    // version (server) into the local file (target), with the common
    // ancestor when known (three-way), and answers whether the target was
    // saved; the window always opens.
    using TextDiffOpener = GraphicDiffOpener;
    void SetTextDiffOpener(TextDiffOpener opener) { m_textDiffOpener = std::move(opener); }
    struct TextMerge {
        CZQString server, serverTitle;
        CZQString target, targetTitle;
        CZQString ancestor, ancestorTitle;  // empty: a two-way merge
    };
    using TextMergeOpener = std::function<bool(CMOXClientDoc& doc, QWidget* parent, const TextMerge& merge)>;
    void SetTextMergeOpener(TextMergeOpener opener) { m_textMergeOpener = std::move(opener); }
    // Araxis Merge's comparison of two or three files, waited for; false
    // when the tool is not installed (then nothing was started and the
    // document shows its message). None means it is not installed.
    using AraxisRunner = std::function<bool(const CZQStringList& paths)>;
    static void SetAraxisRunner(AraxisRunner runner);
    // The runner the client starts with: the tool's scripts when its check
    // finds it installed (where scripts cannot run, never), the script's own
    // result ignored once it ran.
    static bool RunScriptedAraxis(const CZQStringList& paths);

    // ---- merge (CMOXClientDocMerge.cpp) ----
    // Merges into a local file with the user's merge tool, waiting for it;
    // true when the tool ran and, for a selected application, saved the
    // target (its modification time changed). The target is made writable
    // first. Fetched versions live until no external tool uses them.
    // A server version into the local file; mergedFrom, when given,
    // receives the version the server sent.
    virtual bool LaunchMerge(const CZQString& branch, const CZQString& version, const CZQString& repoFilePath,
                             const CZQString& localPath, int32_t fileType, const CZQString& encoding,
                             QWidget* parent, CZQString* mergedFrom);
    // The same with the common ancestor; a row without a three-way tool
    // runs the two-way merge. guiffyFlag goes to Guiffy's three-way merge.
    virtual bool LaunchMerge(const CZQString& ancestorBranch, const CZQString& branch,
                             const CZQString& ancestorVersion, const CZQString& version,
                             const CZQString& ancestorRepoPath, const CZQString& repoPath,
                             const CZQString& localPath, int32_t fileType, bool autoMerge,
                             const CZQString& encoding, QWidget* parent, CZQString* mergedFrom, bool guiffyFlag);
    // Files the caller has: file 1 into file 2 (the target); the encoding
    // is the mainline options' for the type.
    bool PerformMerge(QWidget* parent, const CZQString& file1, const CZQString& file2, const CZQString& title1,
                      const CZQString& title2, int32_t fileType, const CZQString& mainline);
    // With file 3 the common ancestor (empty: the two-way merge).
    bool PerformMerge(QWidget* parent, const CZQString& file1, const CZQString& file2, const CZQString& title1,
                      const CZQString& title2, const CZQString& file3, const CZQString& title3, bool autoMerge,
                      int32_t fileType, const CZQString& mainline);
    // The file's merge row has a two-way tool.
    bool CanFileBeMerged(const CZQString& fileName, int32_t fileType) const;
    // Araxis Merge three-way; a saved ancestor file replaces the target.
    static bool AraxisThreeWayCompare(const CZQString& file1, const CZQString& ancestor, const CZQString& target,
                                      QWidget* parent);
    static bool LaunchMSWordMerge(const CZQString& path1, const CZQString& path2, QWidget* parent);

    // ---- moves (CMOXClientDocMove.cpp) ----
    // Moves the items into destination (a repository), or records the moves
    // in the pending changelist changelistId (0xFFFFFFFF: none), under a
    // progress dialog; a repository moves only as the only item. Stops at
    // the first failure (reported); true when every step succeeded.
    virtual bool ProcessMove(QWidget* parent, const CMOXBranch* branch, const CMOXFileListObj* destination,
                             const CMOXFileList* items, const CZQString& comment, uint32_t changelistId);

    // ---- viewing and editing files (CMOXClientDocView.cpp) ----
    // The largest file the internal text viewer and editor take.
    static constexpr int64_t kMaxInternalTextFileSize = 10485760;
    // Whether a local file is text: it starts with a byte-order mark or
    // cannot be read, or its first 3000 bytes hold no zero byte.
    static bool IsFileATextFile(const CZQString& path);
    // Shows text in the internal viewer (view) or editor: here a modal
    // CMOXEditFileDlg; the main window has its own view window.
    virtual void DisplayInternalTextView(QWidget* parent, const QString& text, bool view, const CZQString& branch,
                                         const CMOXFileListObj* file, const CZQString& path,
                                         bool convertedFromLocal, CZQFile::fileBOM bom, bool* checkedOut,
                                         const CZQString& title);
    // Opens a local text file with the application of its view/edit row;
    // false after a message.
    virtual bool OpenLocalTextFile(const CZQString& path, const CZQString& title, bool view, QWidget* parent);
    // Views (view) or edits a file with the application of its view/edit
    // row. The file comes from the server (a temporary copy to view, a
    // check-out into localPath to edit) unless local, which opens localPath
    // as it is. checkedOut (in and out): already checked out to the user,
    // set after a check-out or get, as fetched is (false at the start). A
    // non-empty application opens the file with that command template; the
    // title, when given, names the image viewer and the text view. False
    // after a message or a cancel.
    // Fetches the annotation of the file under a progress dialog and shows
    // it in a new annotate results window; false after a message (none when
    // cancelled). The parameters stay the caller's. (CMOXClientDocAnnotate.cpp)
    virtual bool LaunchAnnotateResultsWindow(QWidget* parent, const CZQString& branch, const CZQString& filePath,
                                             CMOXAnnotationParameters* parameters);
    virtual bool LaunchEditFile(const CZQString& branch, const CMOXFileListObj* file, const CZQString& version,
                                const CZQString& localPath, bool view, bool local, QWidget* parent,
                                bool* checkedOut, bool* fetched, const CZQString* title = nullptr,
                                const CZQString& application = CZQString());
    // Whether LaunchEditFile of a local file (no list entry) hands it to an
    // outside program (the application's template, a configured or an
    // associated one), which may read it after the call, rather than to the
    // client's own viewers, which are done with it when the call returns.
    bool OpensLocalFileOutside(const CZQString& localPath, bool view, const CZQString& application) const;
    // The same for a file named by its repository path and name: its entry
    // is read from the server first (false when that fails).
    virtual bool LaunchEditFile(const CZQString& branch, const CZQString& repositoryPath, const CZQString& fileName,
                                const CZQString& version, const CZQString& localPath, bool view, bool local,
                                QWidget* parent, bool* checkedOut, bool* fetched, const CZQString* title = nullptr,
                                const CZQString& application = CZQString());
    // Views a shelved file through a temporary copy; nothing without one.
    virtual void LaunchViewShelfFile(QWidget* parent, uint32_t shelfId, const CMOXShelfFile* file);

    // ---- working files (CMOXClientDocWorkingFiles.cpp) ----
    // Whether the file's check-out user is the connection's user or one of
    // that user's former names, ignoring case; false for null.
    bool IsFileCheckedOutByMe(const CMOXFileListObj* file);
    // Whether the file is checked out on this computer: an empty check-out
    // computer counts as this one; false for null or a file not checked out.
    bool IsFileCheckedOutOnThisMachine(const CMOXFileListObj* file);
    // The working directory of the file's repository in branch, fetched from
    // the server (file, when given, gets the file's entry). Without one and
    // with ask, offers to set one now (the set working directory dialog) and
    // looks again after it was accepted; No or a cancelled dialog gives 76.
    // Failures are shown ("Error determining working directory: ").
    uint8_t GetWorkingDirForFile(const CZQString& branch, const CZQString& repository, const CZQString& fileName,
                                 bool ask, QWidget* parent, CZQString& workingDir, CMOXFileListObj* file);
    // The file's version in a related branch (relatedBranch in: the branch
    // to look in; out: the name the server gives it), with the version there.
    // A failure is shown ("Annotate error: "); nothing happens without a
    // connection.
    uint8_t GetFileVersionInRelatedBranch(QWidget* parent, const CZQString& branch, const CZQString& filePath,
                                          const CZQString& version, CZQString& relatedBranch, CMOXFileListObj*& file,
                                          uint32_t* relatedVersion);
    // The folder's metadata file belongs to another branch or repository:
    // while ask is set, asks whether to reset it (Yes, No; with several
    // files also Yes All, which clears ask for the rest of the run), then
    // switches its header to the branch, repository and ids. 76 when the
    // user says No, 255 when the switch fails (or there is no metadata
    // file), else 0.
    uint8_t HandleBranchRepoMismatchInHiddenFile(bool& ask, const CZQString& branch, const CZQString& repository,
                                                 const CZQString& directory, QWidget* parent, QPixmap* icon,
                                                 CMOXCachedClientHiddenFile*& metadata, const CZQString& mainlineId,
                                                 uint32_t branchRepoId, bool severalFiles);
    // The same for the transfer engine's question about such a folder.
    uint8_t HandleBranchRepoMismatchInHiddenFile(bool& ask, CMOXLocalQuestion& question, QWidget* parent,
                                                 QPixmap* icon, bool severalFiles);

    // Help at the topic of the alias and the tab alias joined (the alias alone
    // when the tab alias is empty); see OnF1HelpByAlias below.
    virtual bool OnF1HelpByAlias(const CZQString& alias, const CZQString& tabName, QWidget* parent);
    // Opens the address with the system's handler ("http://" put in front of
    // an address with none of the known schemes); on failure a critical box
    // over the requester says so and the result is false.
    virtual bool OpenBrowserToAddress(const CZQString& address, QWidget* requester);
    // The available area of the screen that holds the centre of the window's
    // frame (the primary screen when none); nothing without a window.
    virtual void GetAvailableGeometryForWindow(CVRMDIWindow* window, QRect& area) const;
    // Every new document window is handed here by its constructor; a
    // document without a window area keeps it as it is.
    virtual void newMDIChild(QMainWindow* /*window*/) {}
    // The window a dialog whose parent is this document's main window is
    // centred on: null keeps the main window itself.
    virtual QWidget* GetDialogReferenceWindow() { return nullptr; }
    // Opens or activates the code review window of the review (verify: the
    // window first checks that the review still exists), and the tab of one
    // of its files (byBranchFileID: the id is the branch file id, else the
    // review file's record id). Both answer whether the review's window
    // shows; a document without windows opens nothing (false).
    virtual bool OpenCodeReview(const CZQString& /*mainline*/, uint32_t /*reviewID*/, bool /*verify*/) {
        return false;
    }
    virtual bool OpenCodeReviewFile(const CZQString& /*mainline*/, uint32_t /*reviewID*/, uint32_t /*fileID*/,
                                    bool /*byBranchFileID*/) {
        return false;
    }
    // The review file window of a branch file, for reviewing it or for its
    // unaddressed comments (true when it shows), and the open window of a
    // review file (null when none); a document without windows opens and
    // finds none.
    virtual bool OpenReviewFileWindow(uint32_t /*branchID*/, const CMOXFileListObj& /*file*/) { return false; }
    virtual bool OpenViewUnaddressedCommentsWindow(uint32_t /*branchID*/, const CMOXFileListObj& /*file*/) {
        return false;
    }
    virtual CVRMDIWindow* FindOpenReviewFileWindow(const CZQString& /*mainline*/, uint32_t /*reviewID*/,
                                                   uint32_t /*reviewFileID*/) {
        return nullptr;
    }

    // A repository's history on a branch (events of its files and of its
    // sub-repositories as asked) since the date, read page by page under a
    // "Retrieving History..." progress dialog over parent. 202 with its text
    // when it would exceed 99999 events; other failures carry the
    // connection's error text. The caller owns the list, given on success.
    virtual uint8_t GetRepositoryHistory(QWidget* parent, const CZQString& mainline, const CZQString& branch,
                                         const CMOXFileListObj* repository, const CVRDateTime& since,
                                         bool includeFileHistory, bool recursive,
                                         CMOXEventContainerList*& containers, CZQString& errorText);

    // ---- issue tracker (CMOXClientDocTracker.cpp) ----
    // The tracker's own windows, through its integration library.
    CMOXBrindelIntegrationManager& GetBrindelIntegrationManager() { return m_brindelIntegration; }
    // The client's own view of a tracker issue, where the tracker's library
    // cannot show it: the server's form package and item data in the item
    // view dialog, run modally; a failure is told (status 15: the tracker's
    // version lacks the view).
    virtual void LaunchMOXViewZQDefectDlg(QWidget* parent, uint32_t recordID,
                                          const CMOXZQDatabaseConfiguration* config);
    // The renamable term codes of a text replaced, in place, by the display
    // names of the cached server options, or the built-in names when none
    // are cached or can be read; the Qt form goes through UTF-8.
    CZQString& ReplaceRenamableFieldCodesInCZQString(CZQString& text);
    QString& ReplaceRenamableFieldCodesInQString(QString& text);
    // The cached server options' display names; null when none are cached
    // or can be read.
    const CMOXFieldDisplayNameList* GetFieldDisplayNameList();
    // Whether the cached server options switch the Brindel integration on
    // (false without them).
    virtual bool IsVUDurIntegrationEnabled();
    // The cached server options' active external issue plug-in (a non-empty
    // identifier); the identifier, empty without server options.
    bool IsExternalIssuePluginActive();
    CZQString GetExternalIssuePluginUUID();
    // The active plug-in's provider name; empty when no plug-in is active.
    // The plug-in list is read from the server again while the remembered
    // record is missing or another plug-in's.
    CZQString GetExternalIssuePluginProvider();
    // The repository's tracker link and code review settings (new objects,
    // the caller's) for the outputs given; untouched when the branch or path
    // is empty or the repository cannot be read.
    void GetMOXZQProRepoIntegrationAndCodeReviewRepoSettings(const CZQString& branch, const CZQString& repositoryPath,
                                                             CMOXZQProRepositoryIntegration** integration,
                                                             CMOXCodeReviewRepoSettings** codeReview);
    // Attaches to Pelcor ALM after an operation; a failed attach, or a fix
    // failing after it, is shown over parent. True when there was nothing to
    // do or the attach succeeded; false without a connection.
    bool ProcessPendingAttachments(QWidget* parent, const CMOXAttachActionList& attachActions,
                                   const CMOXFixDefectActionList& fixActions, uint8_t flag);
    // Attaches through the server's external issue plug-in with the user's
    // external login; the attachments that failed are listed in one
    // message. False only when the request failed (its text shown).
    bool ProcessExternalIssueAttachments(const CMOXExternalIssueAttachmentList* attachments, const CZQString& target,
                                         QWidget* parent, uint32_t value, uint8_t flag);
    // The logged-in user's tracker (or external tracker) login stored on the
    // server; the cached user details are dropped on success.
    bool SetBrindelLoginSettings(const CZQString& userName, const CZQString& password);
    bool SetExternalIssueLoginSettings(const CZQString& userName, const CZQString& password);
    // The code review rule of adding to (checking in to) the repositories:
    // option 1 (the user decides), 2 (disabled) or 3 (required); false, the
    // first rule kept, when one repository requires and another disables.
    // A failed request gives true and 1.
    bool DetermineCodeReviewRequirementForAdd(const CZQString& branch, const CZQStringList& repositories,
                                              int32_t& option);
    bool DetermineCodeReviewRequirementForCheckIn(const CZQString& branch, const CZQStringList& repositories,
                                                  int32_t& option);
    // The server's diagram of the workflow in the graphic viewer; the image
    // file is deleted afterwards. Failures are shown over parent.
    void LaunchWorkflowDiagramViewer(QWidget* parent, const CMOXWorkflow* workflow);

    // ---- workflow states (CMOXClientDocWorkflow.cpp) ----
    // State ids a caller may give instead of a state: each file's own
    // current state, or the initial state of the workflow of the repository
    // row before the file.
    static constexpr uint32_t kStateOfEachFile = 0xFFFFFFFFu;
    static constexpr uint32_t kStateOfWorkflowInitial = 0xFFFFFFFCu;
    // The states every file of the list may move to next (repository rows
    // name the workflow of the files after them), in workflow order; the
    // given state survives the removal of deleted and unreferenced states,
    // keepCurrent keeps each file's own state. fileStateID gets the last
    // file's state. Empty when no state applies; null when the cache has no
    // states or workflows, or the list has fewer than two rows (one does
    // with keepCurrent). The caller owns the list.
    CMOXStateList* GetValidDestStates(const CMOXFileList* files, uint32_t stateID, uint32_t* fileStateID,
                                      bool keepCurrent);
    // The states the listed items may be forced into; a repository without
    // a workflow ends the walk with only the given state (null for
    // kStateOfEachFile or a state not offered). Null when none applies.
    CMOXStateList* GetValidOverrideStates(const CMOXFileList* files, uint32_t stateID);
    // The live states of the workflow of the repository (as the branch tree
    // model holds it), in workflow order; initialIndex gets the 0-based
    // position of the workflow's initial state when it is listed. Never
    // null; empty without the repository or its workflow.
    CMOXStateList* GetValidStatesForRepo(const CZQString& branch, const CZQString& repositoryPath,
                                         int* initialIndex);
    CMOXStateList* GetValidStatesForRepo(const CZQString& branch, const CZQString& repositoryPath);
    // The repository's properties record read from the server (its files
    // with includeFiles), or null.
    CRepositoryObjStub* GetRepositoryObject(const CZQString& branch, const CZQString& repositoryPath,
                                            bool includeFiles);
    // The mainline's states, workflows or custom fields that differ from
    // the server's (new lists the caller owns), and one file's custom field
    // values stored on the server; the status of the request.
    uint8_t GetConflictingStatesAndWorkflowsForMainline(CMOXStateList*& states, CMOXWorkflowList*& workflows,
                                                        const CZQString& mainline, bool locationGiven);
    uint8_t GetConflictingCustomFieldsForMainline(CMOXCustomFieldList*& fields, const CZQString& mainline,
                                                  bool locationGiven);
    uint8_t SetCustomFieldValues(const CZQString& branch, const CZQString& path,
                                 const CMOXCustomFieldValueList* values);

    // ---- rollback, history progress, review differences
    // (CMOXClientDocRollback.cpp) ----
    // Rolls the changelist's change back. When the server asks first (76),
    // its question is asked once: Continue sends the request again,
    // confirmed (that answer's message is not shown), Cancel gives 76 with
    // no second request. Any other message of the server is shown.
    uint8_t RollbackChanges(QWidget* parent, const CZQString& branch, uint32_t changelistId, uint32_t eventId,
                            const CZQString& text, CMOXRollbackChangePreviewList*& preview, bool wantResultList);
    // Rolls one file's change back through a local merge: the file's
    // current version is fetched into a temporary copy, the user's
    // three-way merge takes the change out of it (the event's version as
    // the ancestor, the one before it as theirs), and once the user says
    // every conflict is resolved the copy goes to the server. 2 without an
    // item; 76 when nothing was sent (every failure was shown). The copy is
    // removed on every way out.
    uint8_t RollbackChangesWithMerge(QWidget* parent, const CZQString& branch, uint32_t changelistId,
                                     const CMOXRollbackChangePreview* item, const CZQString& text,
                                     CMOXRollbackChangePreviewList*& preview, bool wantResultList);
    // How far a repository history read has come, 0 to 100: (now -
    // earliest) / (now - start); 99 when it cannot be told.
    static int EstimateProgressForRepoHistory(const CVRDateTime& now, const CVRDateTime& start,
                                              const CVRDateTime& earliest);
    // The differences of a code review file between two versions (the
    // caller owns them); false after the failure was shown.
    bool GetDifferencesInfoForReviewFile(QWidget* parent, const CZQString& mainline, const CMOXCodeReviewFile& file,
                                         CMOXContentDifferenceList*& differences, const CZQString& firstVersion,
                                         const CZQString& secondVersion, const structEdScriptGenOptions& options);

protected:
    // The log text itself, for the main window's trimming.
    CZQGrowString& GetActivityLogText() { return m_activityLog; }

private:
    // The cache manager's server options, read without a message when
    // missing.
    std::shared_ptr<CMOXOptions> CachedServerOptions();
    bool SetTrackerLogin(bool external, const CZQString& userName, const CZQString& password);
    bool DetermineCodeReviewRequirement(bool forAdd, const CZQString& branch, const CZQStringList& repositories,
                                        int32_t& option);
    // Waits under a progress dialog for Guiffy to load (starting it when it
    // has not started), then runs launch; the loader's errors are shown (the
    // Differences or Merge icon). The launch's result, false when Guiffy
    // failed to load.
    bool RunGuiffy(QWidget* parent, bool merge, const std::function<bool(CQtGuiffyLoaderThread&)>& launch);
    // The encoding of a file type in the mainline options of the repository
    // path's first component; encoding unchanged without them.
    void EncodingForRepoPath(const CZQString& repoPath, int32_t fileType, CZQString& encoding);
    // One merge after the common checks, with the fetched responses (either
    // may be null; they are released here).
    struct MergeJob;
    bool RunMerge(QWidget* parent, MergeJob& job);
    // "path, Branch branch" and ", Version version" when one is known.
    static CZQString VersionTitle(const CZQString& path, const CZQString& branch, const CZQString& version);
    // A tool's message box: the product's title, no icon kind.
    static void ToolMessage(const char* text, QWidget* parent, QPixmap* windowIcon = nullptr);
    // Araxis Merge on the paths, waited for; its message and false when it
    // is not installed.
    static bool RunAraxis(const CZQStringList& paths, QWidget* parent);
    // "Error getting file: " and the failed fetch's text over the parent;
    // false.
    static bool ShowFetchError(const CMOXResult& result, QWidget* parent);
    // Whether the Java runtime and Guiffy paths are set; the configuration
    // message when not.
    bool IsGuiffyConfigured(QWidget* parent) const;
    // Guiffy as the text files' tool with its folder not set (a fresh
    // install: nothing here installs it, whatever Java runtime the client
    // found): the client's own comparison (merge) window opens in its place,
    // when there is one.
    bool OwnWindowStandsInForGuiffy(bool merge) const;
    // The server's plug-in folders that were not taken, each said once a
    // session in the activity log.
    void SayRefusedPluginFolders();
    std::set<std::string> m_toldRefusedPluginFolders;

    std::unique_ptr<CMOXClientCacheManager> m_cacheManager;
    CMOXDialogConfigurationManager m_dialogConfigurations;
    CMOXProcessManager m_processManager;
    CMOXUserOptions m_userOptions{true};
    CZQString m_userOptionsError;
    CMOXBrowsePathMgr m_browsePaths;
    QString m_lastFindText;
    CZQString m_fileBrowserColumnSettings;
    LastDuplicate m_lastDuplicate;
    QStringList m_findHistory;
    QStringList m_labelFileSearches;
    CVRConnectionInfoList m_connectionInfoList;
    CZQGrowString m_activityLog;
    bool m_lastLogLineBlank = true;
    std::vector<std::unique_ptr<CZQRequestFileTransferResponse>> m_keptTransfers;
    int32_t m_externalToolUses = 0;
    CZQString m_hostName;
    bool m_exAuthAvailable = false;
    CZQString m_exAuthLabel;
    std::unique_ptr<CMOXExternalIssuePlugin> m_externalIssuePlugin;
    bool m_runGuiffyAsSeparateProcess = true;
    bool m_diffOnTop = false;
    GraphicDiffOpener m_graphicDiffOpener;
    TextDiffOpener m_textDiffOpener;
    TextMergeOpener m_textMergeOpener;
    CMOXBrindelIntegrationManager m_brindelIntegration;

    // ---- cloaked repositories, credentials, server keys ----
    // (CMOXClientDocSession.cpp)
public:
    // The cloaked repositories of the connection's user in a mainline: the
    // repository itself or through a cloaked parent (exact: itself), the
    // cloaked paths at or below a repository, whether there are any.
    bool IsRepoCloaked(const CZQString& mainline, const CZQString& repository, bool* exact = nullptr) const;
    void BuildCloakedRepoListForRepo(const CZQString& mainline, const CZQString& repository,
                                     CZQStringList& list) const;
    bool DoesUserHaveCloakedItems(const CZQString& mainline) const;
    bool AddCloakedRepo(const CZQString& mainline, const CZQString& repository);
    bool RemoveCloakedRepo(const CZQString& mainline, const CZQString& repository);
    // Removes the list's cloaked repositories and their files (deleted when
    // deleteRemoved), keeping the order of the rest, unless the repository
    // itself is cloaked. Always true.
    bool FilterCloakedItemsOutOfList(const CZQString& mainline, const CZQString& repository, CMOXFileList*& list,
                                     bool deleteRemoved) const;
    // The connection and its background connections go on with the new
    // password or user name, which is stored in the saved connection (the
    // password scrambled); false when that store failed.
    virtual bool ChangeOurPassword(const CZQString& password);
    virtual bool ChangeOurUsername(const CZQString& userName);
    // The server's connection-settings file and a new server key pair's
    // public key; on failure a box over the parent gives the reason.
    bool GetConnectionSettingsXML(QWidget* parent, CZQString& text);
    bool GenerateNewServerKeyPair(QWidget* parent, CZQString& text);
    // The Java-based diff and merge tool (not prepared by the document).
    CQtGuiffyLoaderThread& GetGuiffyLoader() { return m_guiffyLoader; }

private:
    // A saved Java runtime or tool folder that is no longer valid replaced
    // by the one the loader finds (empty when none).
    void ReplaceInvalidGuiffyPaths();

    CQtGuiffyLoaderThread m_guiffyLoader;

    // ---- document settings, saved connection, help, browser, printing ----
    // (CMOXClientDocSettings.cpp, CMOXClientDocHelp.cpp)
public:
    // The document's own choices kept in the client settings file.
    struct Settings {
        CZQString guiffyAdditionalCmdLine;
        bool allowBinaryDiff = false;
        bool useInternalGraphicDiff = true;
        bool showCustomFieldColumnsInHistory = true;
        bool showWorkflowColumnsInHistory = true;
        bool showLabelColumnsInHistory = true;
        CZQString defaultUserInHistory;
        int32_t defaultEventInHistory = -1;
        CZQString browserViewSettings;        // "BRFBrowserViewSettings", opaque
        CZQString applicationDirectoryPath;   // the application bundle path
        CZQString applicationDirectory;       // of the system-wide settings
        bool xcodePromptForIssueTracker = false;
        bool xcodePromptForCodeReview = false;
        CZQStringList xcodeIgnoredFiles;
        bool defaultShowAddressedComments = false;
        int32_t defaultViewModeDifferencesText = 0;
        int32_t defaultViewModeDifferencesImage = 0;
        // "DiffProgram": the program the text comparisons run (its ed scripts).
        CZQString diffProgram{CMOXGenerateEdScript::kDefaultDiffProgram};
        uint32_t rememberLastCodeReviewID = 0xFFFFFFFFu;
        uint32_t rememberLastChangelistID = 0xFFFFFFFFu;
        CZQString fileHistoryColumnSettings;  // per server
        CZQString repoHistoryColumnSettings;  // per server
        bool araxisMergeAvailable = false;
        bool saveLogonSettings = false;
    };
    Settings& GetSettings() { return m_settings; }
    const Settings& GetSettings() const { return m_settings; }
    CMOXCloakedRepoList& GetCloakedRepoList() { return m_cloakedRepos; }

    // The user options and the document's keys from the store (the client
    // settings file when null); a malformed or unreadable file leaves the
    // defaults and its reason in GetUserOptionsError. Always true.
    virtual bool GetSavedOptions(CZQRegistry* store);
    // Writes them (with null: into the client settings file, saved once);
    // false when a write failed or the file is malformed or unreadable, which
    // is then left as it is.
    virtual bool SetSavedOptions(CZQRegistry* store);
    // The history dialog's choices and, for a saved server, its column layouts.
    bool SetSavedOptionsForHistoryDlg(CZQRegistry* store);
    // The column layouts of the connected server, when it is a saved one.
    virtual bool GetSavedOptionsForConnectedServer(CZQRegistry* store);
    virtual void SetDefaultHistoryColumnSettings(const CZQString& settings);
    // The saved order of the named filters for the connected saved server
    // ("Serv-", its key name, "-NamedFilters_ListOrder"); reading gives false
    // when the setting is missing or the server is not a saved one, writing
    // when it is not a saved one or the write failed.
    bool ReadFilterOrder(CZQString& value, CZQRegistry* store = nullptr);
    bool WriteFilterOrder(const CZQString& value, CZQRegistry* store = nullptr);
    // The saved connection matching the connection's address and port, made
    // safe for a key name (see MakeSafeServerNameForReg); false when empty.
    bool GetSafeServerNameForReg(CZQString& name);
    // The first 25 bytes of a connection name keeping only ASCII letters and
    // digits and whole multi-byte UTF-8 characters (one that starts before
    // byte 25 is kept whole); false when nothing is kept.
    static bool MakeSafeServerNameForReg(const CZQString& connectionName, CZQString& name);
    // Hands the host name, proxy and compression options to the connection.
    void ApplyUserOptions();
    void SetDragAndDropSourceOption(eDragAndDropSourceOption option);
    // Replaces the Xcode ignored files by the ";"-separated items; null: nothing.
    void BuildXcodeIgnoredFileListFromRegistryString(const CZQString* text);

    // The saved connection of the client settings file; null outputs are
    // skipped, serverOnly reads only the address, port (4900 when missing)
    // and key. The password is kept scrambled in the file. Always true.
    static bool GetSavedConnectionConfig(bool* saveLogon, bool* useSSO, bool* useExAuth, CZQString* userName,
                                         CZQString* password, CZQString* serverAddress, long* port,
                                         CZQString* serverPublicKey, bool serverOnly,
                                         bool* useSessionLogin = nullptr);
    // Writes the given values (the user name and password only while logons
    // are saved: the given flag, else the stored one, missing counting as
    // true); false when a write failed, or the file is malformed or unreadable
    // (then nothing is written).
    static bool SetSavedConnectionConfig(const bool* saveLogon, const bool* useSSO, const bool* useExAuth,
                                         const CZQString* userName, const CZQString* password,
                                         const CZQString* serverAddress, const long* port,
                                         const CZQString* serverPublicKey, const bool* useSessionLogin = nullptr);

    // The help address (the maker's help page for this client, no scheme);
    // the browser path stays empty. Always true.
    bool CheckHelpSettings(CZQString& browserPath, CZQString& helpAddress, QWidget* parent);
    // The help address, "/" when it lacks one, the text, "http://" in front,
    // through ExecuteApplication; a failure says so over the parent.
    virtual bool OnF1HelpByFilename(const CZQString& text, QWidget* parent);
    // "&topic=" and the alias's ASCII letters; the start page for an empty one.
    bool OnF1HelpByAlias(const CZQString& alias, QWidget* parent);
    bool OnF1HelpShowIndex(QWidget* parent);
    bool OnF1HelpShowContents(QWidget* parent);
    bool OnF1HelpShowSearch(QWidget* parent);
    bool CheckBrowserSettings(const CZQString& browserPath, bool ask);
    static void GetDefaultBrowser(CZQString& path);
    static void GetDefaultHelpDirectory(CZQString& path);
    // As OpenBrowserToAddress ("mailto:" addresses are opened unchanged).
    virtual bool OpenEmailClientToAddress(const CZQString& address, QWidget* requester);
    // Opens a file or address with its associated application, through the
    // desktop's handler; false with the reason in error when given.
    virtual bool ExecuteApplication(const CZQString& target, CZQString* error = nullptr);
    // Starts the program with the document as its one argument (no shell);
    // false with the reason in error when given.
    virtual bool ExecuteApplication(const CZQString& program, const CZQString& document,
                                    CZQString* error = nullptr);
    // Through the print dialog (page range offered): plain text in 10-point
    // Courier, or HTML; false without a parent or for an empty text.
    bool PrintStringAsPlainText(QWidget* parent, const CZQString& text);
    bool PrintStringAsHTML(QWidget* parent, const CZQString& html);
    // The modal About box; nothing without the splash picture.
    void ShowMOXAboutBox(QWidget* parent);

private:
    Settings m_settings;
    CMOXCloakedRepoList m_cloakedRepos;
};
