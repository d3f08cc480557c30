// The client document: what one connection's dialogs and windows share. So
// far it holds the dialogs settings store and the external process manager (one
// each per document), the user's client options, the browse folders of the file
// dialogs (read at construction, written at destruction when one changed), the
// saved server connections, the activity log, and the temporary files handed
// to external tools, kept until the last of those tools has ended. It opens
// help and addresses, gives windows their screen area, and tells how a local
// file compares with what its working folder's metadata file recorded.
#pragma once

#include <memory>
#include <vector>

#include "comms/CMOXLocalFiles.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQGrowString.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/document/CMOXBrowsePathMgr.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/CMOXProcessManager.h"
#include "protocol/VRConnectionInfo.h"
#include "records/CMOXExternalIssueItem.h"
#include "records/CMOXUserOptions.h"

class CMOXAsyncCommsManager;
class CMOXClientCacheManager;
class CMOXClientHiddenFile;
class CMOXComms;
class CMOXFieldDisplayNameList;
class CMOXOptions;
class CVRMDIWindow;
class CZQRequestFileTransferResponse;
class QRect;
class QString;
class QWidget;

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
    CMOXClientDoc();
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
    // CMOXComms::ServerDisconnect(false).
    uint8_t ServerConnect(bool force);
    // Logout: empties every cache (the options, saved connections and the
    // activity log stay).
    virtual void ClearMemberVariablesOnLogout();

    CMOXDialogConfigurationManager& GetDialogConfigurationManager() { return m_dialogConfigurations; }
    // The external programs started on temporary copies (one per document).
    CMOXProcessManager& GetProcessManager() { return m_processManager; }
    // The user's client options, read from the client settings file when
    // the document is made.
    CMOXUserOptions& GetUserOptions() { return m_userOptions; }
    const CMOXUserOptions& GetUserOptions() const { return m_userOptions; }
    // Reads the options again; a malformed settings file leaves the built-in
    // defaults and its reason in GetUserOptionsError.
    void LoadUserOptions();
    // Writes the options the user may change (required groups stay out);
    // false when the file is malformed or a key could not be stored.
    bool SaveUserOptions();
    const CZQString& GetUserOptionsError() const { return m_userOptionsError; }

    CMOXBrowsePathMgr& GetBrowsePathMgr() { return m_browsePaths; }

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
    const CZQGrowString& GetActivityLog() const { return m_activityLog; }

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

    // Help at the alias within the tab; false when there is no help to show.
    virtual bool OnF1HelpByAlias(const CZQString& alias, const CZQString& tabName, QWidget* parent);
    // Opens the address with the system's handler ("http://" put in front of
    // an address with none of the known schemes); on failure a critical box
    // over the requester says so and the result is false.
    bool OpenBrowserToAddress(const CZQString& address, QWidget* requester);
    // The available area of the screen that holds the centre of the window's
    // frame (the primary screen when none); nothing without a window.
    void GetAvailableGeometryForWindow(CVRMDIWindow* window, QRect& area) const;

    // ---- issue tracker (CMOXClientDocTracker.cpp) ----
    // The renamable term codes of a text replaced, in place, by the display
    // names of the cached server options, or the built-in names when none
    // are cached; the Qt form goes through UTF-8.
    CZQString& ReplaceRenamableFieldCodesInCZQString(CZQString& text);
    QString& ReplaceRenamableFieldCodesInQString(QString& text);
    // The cached server options' display names; null when none are cached.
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

private:
    CMOXOptions* CachedServerOptions();

    std::unique_ptr<CMOXClientCacheManager> m_cacheManager;
    CMOXDialogConfigurationManager m_dialogConfigurations;
    CMOXProcessManager m_processManager;
    CMOXUserOptions m_userOptions{true};
    CZQString m_userOptionsError;
    CMOXBrowsePathMgr m_browsePaths;
    CVRConnectionInfoList m_connectionInfoList;
    CZQGrowString m_activityLog;
    bool m_lastLogLineBlank = true;
    std::vector<std::unique_ptr<CZQRequestFileTransferResponse>> m_keptTransfers;
    int32_t m_externalToolUses = 0;
    CZQString m_hostName;
    bool m_exAuthAvailable = false;
    CZQString m_exAuthLabel;
    std::unique_ptr<CMOXExternalIssuePlugin> m_externalIssuePlugin;
};
