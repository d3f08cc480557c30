// CCommandAndControl_mdw: the web editor's adapter. The editor's site
// source-control calls (SCS_...) and the extra menu features (VR_...) arrive
// here through the library's exported functions; each runs the integration
// core's operations on the connection context of the site, shows the host
// dialogs where options or comments are needed, and fills the editor's
// buffers. Every operation reports the one-byte command status through
// status; the entry points preset it to 71.
//
// Buffers of the editor: path arrays of kMdwPathSlotBytes-byte slots, names
// of kMdwNameSlotBytes bytes, folder records of kMdwItemInfoBytes bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "foundation/text/CZQString.h"
#include "integration/operations/CCommandAndControl_zazo.h"

class CAdvDynamicArray;
class CConnectionContext;
class CRepositoryFile;
class CZazoActionOptions;
class QWidget;

constexpr int kMdwPathSlotBytes = 1024;
constexpr int kMdwNameSlotBytes = 64;
constexpr int kMdwItemInfoBytes = 544;

// The editor's folder-list record, 544 bytes.
struct scItemInfo {
    char name[256];
    bool isFolder;
    char pad[3];
    int32_t month;
    int32_t day;
    int32_t year;
    int32_t hour;
    int32_t minutes;
    int32_t seconds;
    char type[256];
    int32_t size;
};
static_assert(sizeof(scItemInfo) == kMdwItemInfoBytes, "the editor's record is 544 bytes");

class CCommandAndControl_mdw : public CCommandAndControl_zazo {
public:
    using PathPair = std::pair<CZQString, CZQString>;  // local path, remote path

    CCommandAndControl_mdw() = default;
    ~CCommandAndControl_mdw() override;

    // The hosted Qt application's use count across calls.
    void initQt();
    void uninitQt();
    bool isinitQt() const;

    // --- Sites, folders, check-out information (web editor adapter) -------
    bool SCS_GetAgentInfo(char* name, char* version, char* description, const char* hostVersion, uint8_t& status);
    bool SCS_Connect(void** connection, const char* siteName, uint8_t& status);
    bool SCS_GetConnectionInfo(void** connection, const char* siteName, uint8_t& status);
    bool SCS_Disconnect(CConnectionContext* context, uint8_t& status);
    bool SCS_IsConnected(CConnectionContext* context, uint8_t& status);
    bool SCS_SiteDeleted(const char* siteName);
    bool SCS_SiteRenamed(const char* oldSiteName, const char* newSiteName);
    int SCS_GetRootFolderLength(CConnectionContext* context, uint8_t& status);
    bool SCS_GetRootFolder(CConnectionContext* context, char* buffer, int bufferSize, uint8_t& status);
    int SCS_GetFolderListLength(CConnectionContext* context, const char* remotePath, uint8_t& status);
    bool SCS_GetFolderList(CConnectionContext* context, const char* remotePath, scItemInfo* items,
                           int32_t* folderFlags, int count, uint8_t& status);
    bool SCS_ItemExists(CConnectionContext* context, const char* remotePath, uint8_t& status);
    bool SCS_GetCheckoutName(CConnectionContext* context, char* name, char* email, uint8_t& status);
    int SCS_GetNumCheckedOut(CConnectionContext* context, const char* remotePath, uint8_t& status);
    bool SCS_GetFileCheckoutList(CConnectionContext* context, const char* remotePath, char* names, char* emails,
                                 int count, uint8_t& status);
    uint8_t FetchRepositoryFile(CConnectionContext* context, const CZQString& remotePath);
    int SCS_GetErrorMessageLength(CConnectionContext* context);
    bool SCS_GetErrorMessage(CConnectionContext* context, char* buffer, int* bufferSize);
    void HandleMOX21Format(CConnectionContext* context, QWidget* parent, const char* siteName, CZQString& settings);
    static bool ReadZazoDWRegistrySettingsByToken_deprecated(const CZQString& settings, const char* separator,
                                                             CZQString fields[7]);
    static bool ReadZazoDWRegistrySettings_deprecated(const CZQString& settings, CZQString fields[7]);

    // --- File operations and batches --------------------------------------
    bool SCS_Get(CConnectionContext* context, const char* remote, const char* local, int count, uint8_t& status);
    bool SCS_Put(CConnectionContext* context, const char* local, const char* remote, int count, uint8_t& status);
    bool SCS_Checkin(CConnectionContext* context, const char* local, const char* remote, uint8_t* results,
                     int count, uint8_t& status);
    bool SCS_Checkout(CConnectionContext* context, const char* remote, const char* local, uint8_t* results,
                      int count, uint8_t& status);
    bool SCS_UndoCheckout(CConnectionContext* context, const char* remote, const char* local, uint8_t* results,
                          int count, uint8_t& status);
    bool SCS_Delete(CConnectionContext* context, const char* remote, int count, uint8_t& status);
    bool SCS_Rename(CConnectionContext* context, const char* oldRemote, const char* newRemote, uint8_t& status);
    bool SCS_NewFolder(CConnectionContext* context, const char* remote, uint8_t& status);
    bool SCS_IsRemoteNewer(CConnectionContext* context, const char* remote, const char* local, int32_t* results,
                           int count, uint8_t& status);
    bool SCS_BeforeGet(CConnectionContext* context, uint8_t& status);
    bool SCS_BeforePut(CConnectionContext* context, uint8_t& status);
    bool SCS_AfterGet(CConnectionContext* context, uint8_t& status);
    bool SCS_AfterPut(CConnectionContext* context, uint8_t& status);
    bool SCS_canGet(CConnectionContext* context, const char* first, const char* second, int count, uint8_t& status);
    bool SCS_canPut(CConnectionContext* context, const char* first, const char* second, int count, uint8_t& status);
    bool SCS_canCheckout(CConnectionContext* context, const char* remote, const char* local, int count,
                         uint8_t& status);
    bool SCS_canUndoCheckout(CConnectionContext* context, const char* first, const char* second, int count,
                             uint8_t& status);
    bool SCS_canCheckin(CConnectionContext* context, const char* local, const char* remote, int count,
                        uint8_t& status);
    bool SCS_canNewFolder(CConnectionContext* context, const char* remote, uint8_t& status);
    bool SCS_canRename(CConnectionContext* context, const char* remote, uint8_t& status);
    bool SCS_canDelete(CConnectionContext* context, const char* remote, int count, uint8_t& status);
    bool SCS_GetNewFeatures(char* names, void* actions, void* tests, int count);

    // --- Menu features -------------------------------------------------------
    uint8_t VR_History(CConnectionContext* context, const char* remote, const char* local, int count);
    uint8_t VR_Properties(CConnectionContext* context, const char* remote, const char* local, int count);
    uint8_t VR_Differences(CConnectionContext* context, const char* remote, const char* local, int count);
    uint8_t VR_Changelists(CConnectionContext* context, const char* remote, const char* local, int count);
    uint8_t VR_Annotate(CConnectionContext* context, const char* remote, const char* local, int count);
    uint8_t VR_LaunchTavrinMOX(CConnectionContext* context, const char* remote, const char* local, int count);
    bool VR_canHistory(CConnectionContext* context, const char* remote, const char* local, int count);
    bool VR_canProperties(CConnectionContext* context, const char* remote, const char* local, int count);
    bool VR_canDifferences(CConnectionContext* context, const char* remote, const char* local, int count);
    bool VR_canChangelists(CConnectionContext* context, const char* remote, const char* local, int count);
    bool VR_canAnnotate(CConnectionContext* context, const char* remote, const char* local, int count);
    bool VR_canLaunchTavrinMOX(CConnectionContext* context, const char* remote, const char* local, int count);

    // For tests: what waits for the end of the put batch.
    const std::vector<PathPair>& CheckinQueue() const { return m_checkinQueue; }
    const std::vector<PathPair>& AddQueue() const { return m_addQueue; }
    CConnectionContext* CurrentSiteContext() const { return m_currentContext; }

    // The NUL-terminated text of slot index of a path array.
    static CZQString Slot(const char* slotArray, int index);

private:
    CConnectionContext* FindSiteContext(const char* siteName);
    // The parent widget of the dialogs of one operation (owned by the caller).
    QWidget* MakeParentWidget(CConnectionContext* context) const;
    void DropHeldOptions();
    void DropHeldOptionsUnlessKind(int32_t kind);
    void DropCachedHiddenFile();
    void DropCachedRecord();
    static void AppendUnique(std::vector<PathPair>& queue, const PathPair& pair);
    // Whether the remote path names a file the server holds, asked of the
    // listing of its repository (remembered per repository for one put).
    bool IsExistingRemoteFile(CConnectionContext* context, const CZQString& localPath, const CZQString& remotePath);
    bool FolderListStep(CConnectionContext* context, const char* remotePath, uint8_t& status,
                        scItemInfo* items, int32_t* folderFlags, int count, int* length);
    // The frame of a check-out or undo check-out of a series: the results
    // start at 0; without held options of the kind, prompt makes them and
    // asks (answer 0, a cancel, ends with 76 and keeps them for the series'
    // next call); answer 1 runs the files; with status 0 a file whose own
    // status is 0 or alsoDone is marked done.
    using SeriesPrompt = std::function<void(QWidget* parent, const CZQStringList& paths, int& answer)>;
    using SeriesRun =
        std::function<uint8_t(QWidget* parent, const CZQStringList& paths, CAdvDynamicArray& statuses)>;
    void CheckoutSeriesStep(CConnectionContext* context, int32_t kind, const char* local, uint8_t* results, int count,
                            uint8_t& status, uint32_t alsoDone, const SeriesPrompt& prompt, const SeriesRun& run);
    uint8_t RunAfterPutAdd(CConnectionContext* context, bool& succeeded);
    uint8_t RunAfterPutCheckin(CConnectionContext* context, bool& succeeded);
    // The comment dialog of a rename or a new folder: comment takes what
    // its box holds when it closes, however it closes; true when accepted.
    bool CommentDialog(CConnectionContext* context, QWidget* parent, const CZQString& root, const CZQString& caption,
                       const CZQString& remotePath, CZQString& comment);
    // The frame of the tests on the selection's status words: connect,
    // query the words of the paths (status), judge them, disconnect. False
    // when the connection fails.
    bool StatusTest(CConnectionContext* context, const CZQStringList& paths, uint8_t& status,
                    const std::function<bool(const std::vector<int64_t>& words)>& judge);

    CZQString m_hostVersion;
    CConnectionContext* m_currentContext = nullptr;
    CZazoActionOptions* m_heldOptions = nullptr;
    CZQString m_checkoutCacheKey;
    CRepositoryFile* m_checkoutCacheRecord = nullptr;
    std::vector<PathPair> m_checkinQueue;
    std::vector<PathPair> m_addQueue;
};

extern CCommandAndControl_mdw* g_pcommandcontrolmdw;
