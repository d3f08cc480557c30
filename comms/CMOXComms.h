// CMOXComms: the one road from a front end to the server. It holds the
// connection parameters, the session's socket and id, a use count and the
// last error text, and runs every server operation as one request step:
//
//   ServerConnect (reuse: use count + 1, or connect, key agreement, logon)
//     -> ProcessRequestWithResponse (try the request lock, send, wait for
//        the reply, judge it) -> take the payload -> ServerDisconnect
//        (use count - 1; close at 0, or linger in delayed-disconnect mode)
//
// Every operation returns a one-byte status (CMOXCommsStatus): 0 is success,
// the layer's own values are named below, any other value is the server's
// command status, whose text becomes the last error text.
//
// The connect and logon steps are those of ZQConnectUtils; this object
// chooses the logon kind, keeps the session and maps the results to its
// statuses. The command line and the C interface hold one too, on its
// console exchange (ConsoleConnect, ConsoleSend, ConsoleReceive): the same
// socket, session and progress callback, with the console's own words.
//
// An object is used by one thread at a time. The request lock is only tried:
// a request while another is in flight (for example from an event handler
// run by the progress callback) fails at once with 255. Progress targets and
// the re-authentication target belong to the object (CMOXProgressState), not
// to process-wide globals.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXBranchValues.h"
#include "comms/CMOXFileListQuery.h"
#include "comms/CMOXResult.h"
#include "comms/CMOXTransferEngine.h"
#include "comms/MOXServerProgress.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "records/MOXCmdStatus.h"
#include "records/MOXOptionEnums.h"
#include "records/MOX_Constants.h"

class CZQSocket;
class CZQSocketInd;
class CZQDbRDBMSConnection;
class CZQDbRDBMSConnectionList;
class CMOXRequestAddEditRDBMSConnection;
class CMOXRequestChangeConvertServerDBResp;
class CMOXOptions;
class CMOXMainlineOptionsList;
class CMOXGetFilteredServerLog;
class CMOXGetFilteredServerLogResp;
class CMOXRequestGetFilteredLogByDateTimeRange;
class CMOXRequestGetFilteredLogByDateTimeRangeResp;
class CMOXNamedFilterList;
class CMOXProxyServerItem;
class CMOXProxyServerItemList;
class CZQMailMessageList;
class CMOXBookmark;
class CMOXBookmarkList;
class CAdvDynamicArray;
class CMOXCodeReview;
class CMOXUserDetail;
class CMOXUserDetailList;
class CVRUserList;
class CMOXSecurityGroup;
class CMOXSecurityGroupList;
class CMOXRequestGetSecGroupListResp;
class CMOXSecurityGroupDetail;
class CMOXBranchesWithSpecificSecurity;
struct CRepositorySecurityEditInfo;
class CMOXRequestSetUserInfo;
class CMOXRequestChangePassword;
class CMOXRequestSetSecGroupInfo;
class CMOXCodeReviewList;
class CMOXCodeReviewFileList;
class CMOXCodeReviewEventList;
class CMOXCodeReviewComment;
class CMOXCodeReviewCommentList;
class CMOXCodeReviewRepoSettingsList;
class CMOXContentDifferenceList;
class CMOXRuleList;
struct structEdScriptGenOptions;
class CZQRequest;
class CZQRequestResponse;
class CMOXRequestBundledRequests;
class CMOXRequestGetFile;
class CMOXRequestDoDuplicateChanges;
class CMOXRequestGetDuplicateChangesList;
class CMOXRequestGetTrackChangesList;
class CMOXZQProEventWithDisplayInfo;
class CMOXRequestDoDuplicateChangesResp;
class CMOXRequestGetFileResp;
class CMOXRequestCheckoutFile;
class CMOXRequestCheckoutFileResp;
class CMOXRequestCheckinFileResp;
class CMOXRequestUncheckoutFile;
struct CMOXGetOptions;
struct CMOXCheckoutOptions;
struct CMOXCheckinOptions;
struct CMOXUncheckoutOptions;
struct CMOXTransferContext;
struct ZQConnectOptions;
class CMOXRequestBundledRequestsResp;
class CMOXRequestCompleteLogonResp;
class CMOXBranchListList;
class CMOXDefaultUserOptions;
class CMOXNewSecurity;
struct CMOXUserSummaryEntry;
class CVRRequestGetProductUpdateInformationResponse;
class VRExternalAuthPlugin;
class CMOXMainlineOptions;
class CMOXStateList;
class CMOXCustomFieldList;
class CMOXWorkflowList;
class CMOXRequestAddBranch;
class CMOXRequestRemoveBranch;
class CMOXRequestChangeBranchType;
class CMOXRequestPromoteBranch;
class CMOXRequestPromoteBranchResp;
class CMOXRequestPromoteFile;
class CMOXRequestPromoteFileResp;
class CMOXRequestRebaseBranch;
class CMOXRequestRebaseBranchResp;
class CMOXRequestRebaseFile;
class CMOXRequestRebaseFileResp;
class CMOXRequestGetVersionInfoForManualPromoteRebaseRollback;
class CMOXBranchTemplate;
class CMOXBranchTemplateList;
class CMOXRollbackChangePreviewList;
class CRollbackFileResultList;
class CZQFile;
class CAdvDynamicArray;
class CMOXFileList;
class CMOXRepositoryTreeObj;
class CMOXNamedFilter;
class CMOXArchiveObjLocationDataList;
class CMOXRequestProperty;
class CRepositoryObjStub;
class CMOXRequestGetZAZOQueryInfoData;
class CMOXRequestGetThumbnails;
class CMOXRequestGetThumbnailsResp;
class CMOXCustomField;
class CMOXCustomFieldValueList;
class CMOXBulkCustomFieldValueList;
class CMOXRequestSetCustomFieldValues;
class CMOXState;
class CMOXWorkflow;
class CMOXTrigger;
class CMOXTriggerList;
class CMOXRequestHistory;
class CMOXEventList;
class CMOXEventContainerList;
class CMOXBranch;
class CMOXBranchList;
class CMOXBranchDiffResultsList;
class CMOXRequestGetCommonAncestor;
class CMOXRequestGetCommonAncestorResp;
class CMOXRequestDiffDetails;
class CMOXRequestDiffDetailsResp;
struct structDiffReportOptions;
class CMOXAnnotationParameters;
class CMOXAnnotationLineList;
class CMOXAnnotationEventDataList;
class CMOXFileListObj;
class CMOXAnalyzeRiskFileList;
class CMOXZQDatabaseConfiguration;
// Issue-tracker records (CMOXCommsIssueTracker.cpp).
class CMOXZQDatabaseConfigurationList;
class CMOXZQDefectFilterList;
class CAttachItemIdentifierList;
class CMOXExpandedZQCoreItemRecordList;
class CMOXFieldDisplayNameList;
class CMOXZQProRepositoryIntegrationList;
class CListOfFieldDropdownList;
class CZQDropdownData;
class CVRDate;
class CMOXRequestFetchZQDefectViewByDefectIdResp;
class CMOXRequestGetRepoVUDurIntegrationSettings;
class CMOXRequestGetRepoVUDurIntegrationSettingsResp;
class CMOXExternalIssueConnectionList;
class CMOXExternalIssueItem;
class CMOXExternalIssueItemList;
class CMOXExternalIssueCustomFieldList;
class CMOXExternalIssuePluginList;
class CMOXExternalIssueAttachmentList;
class CMOXExternalIssueFailedAttachmentList;
class CMOXFixDefectActionList;
class CMOXAttachActionList;
class CMOXDetachActionList;
class CMOXChangeObjectList;
class CMOXZQDbConfigSecurityMapping;
class CMOXZQDbConfigSecurityMappingList;
class CMOXExpandedZQRecordWithConfigList;
class CMOXZQDefectColumnUserSettings;
class CMOXZQDefectRenamableFields;
class CZQSecurityInfoList;
class CMOXFindInFilesSearchOptions;
class CMOXFindInFilesFileMatchList;
class CMOXFindInFilesUnprocessedMatchList;
class CMOXRequestLabelFileOrDirectory;
class CMOXRequestUpdateLabel;
class CMOXRequestDeleteLabel;
class CMOXRequestGetEnhancedLabelList;
class CMOXRequestSearchLabel;
class CMOXRequestLabeledFilesReport;
class CLabelReportRepoItem;
class CMOXEnhancedLabelList;
class CMOXEnhancedLabelListList;
class CMOXEnhancedLabelEventList;
class CMOXEnhancedLabelFileList;
class CMOXLabelList;
class CMOXLabelListList;
class CMOXLabelDiffItemList;
class CMOXRuleList;
class CMOXChangelistList;
class CMOXChangelistEventList;
class CMOXChangelistAddEvent;
class CMOXChangelistCheckInEvent;
class CMOXCommitChangelistResultList;
class CMOXRequestAddFile;
class CMOXRequestCheckinFile;
class CMOXRequestGetChangelists;
class CMOXRequestAddEditEventInChangelist;
class CMOXRequestMoveRemoveEventsInChangelist;
class CMOXRequestRemoveChangelist;
class CMOXRequestStartChangelistCommitQueue;
class CElectronicSignature;
class CMOXShelf;
class CMOXShelfList;
class CMOXCachedClientHiddenFile;
class CMOXRequestGetShelfList;
class CMOXRequestAddEditShelf;
class CMOXRequestDeleteShelf;
class CMOXRequestShelveFile;
class CMOXRequestShelveFileResp;
class CMOXRequestUnshelveFile;
class CMOXRequestUnshelveFileResp;
class CMOXRequestDeleteShelvedFile;
class CMOXRequestDeleteFileOrDirectory;
class CMOXRequestUndeleteFileOrDirectory;
class CMOXRequestAddRepository;
class CMOXAttachActionList;
class CMOXChangelistRemoveEvent;
class CMOXChangelistMoveEvent;
class CMOXWorkingDirList;
class CShadowFolderStub;
class CShadowFolderStubList;
class CMOXRequestSetWorkDirectory;
class CMOXRequestAddShadowFolder;
class CMOXRequestUpdateShadowFolder;
class CMOXReport;
class CMOXReportList;
class CReportLineList;
class CMOXExternalReportInfoList;
class CVRReportPluginInfo;
class CVRReportPluginInfoList;


// The statuses this layer produces itself.
namespace CMOXCommsStatus {
constexpr uint8_t kOK = kCmdStatusOK;
constexpr uint8_t kNoServerAddress = kCmdStatusMissingParameter;
constexpr uint8_t kNoCredentials = kCmdStatusUnknownUser;
constexpr uint8_t kCannotConnect = kCmdStatusServerNotFound;
constexpr uint8_t kConnectionLost = kCmdStatusCommunicationError;
constexpr uint8_t kBadPortOrKey = kCmdStatusInvalidParameter;
constexpr uint8_t kNoPayload = kCmdStatusGeneralError;
constexpr uint8_t kServerRefusedExtendedConnect = kCmdStatusNotLoggedIn;
constexpr uint8_t kCancelled = kCmdStatusCancelled;
constexpr uint8_t kTooManyItems = kCmdStatusTooManyItems;
constexpr uint8_t kDatabaseMissing = kCmdStatusServerDatabaseNotFound;
constexpr uint8_t kBusy = kCmdStatusClientFailure;
}  // namespace CMOXCommsStatus

// What the communications object hands to the client cache of its owner.
// Each call that passes a pointer passes ownership.
class CMOXCommsCache {
public:
    virtual ~CMOXCommsCache();
    // Drops every cached category the server changed; null changes nothing.
    virtual void UpdateCacheTimestamp(const CVRDateTimeList* serverTimestamps) = 0;
    virtual void SetMainlineCache(CZQStringList* names, CVRDateTimeList* timestamps, const CVRDateTime& when) = 0;
    virtual void SetSecurityCache(CMOXNewSecurity* security, const CVRDateTime& when) = 0;
    // A mainline was activated or added: its cached definitions are stale.
    virtual void ResetCacheForActivatedMainline() {}
};


// How one operation shows progress: the target goes into a slot of the
// object's progress state for the length of the request (no slot: none is
// touched); withCancel makes a cancellable target's Cancel reach the session.
struct CMOXProgressUse {
    CMOXProgressTarget* CMOXProgressState::*slot = nullptr;
    CMOXProgressTarget* target = nullptr;
    bool withCancel = false;
    bool noBusyCursor = false;

    // The target as the generic progress dialog.
    static CMOXProgressUse Generic(CMOXProgressTarget* target, bool withCancel, bool noBusyCursor = false) {
        CMOXProgressUse use;
        use.slot = &CMOXProgressState::generic;
        use.target = target;
        use.withCancel = withCancel;
        use.noBusyCursor = noBusyCursor;
        return use;
    }
};

// How SetWorkingDirectory speaks to the user about a missing local folder
// (the desktop client shows boxes, tmox prompts): ask gets the question and
// is true only for Yes (no ask answers No); tell gets the text of a folder
// that cannot be made.
struct CMOXFolderQuestions {
    std::function<bool(const CZQString& question)> ask;
    std::function<void(const CZQString& error)> tell;
};

// One member of a bundle of check-outs whose local copies already are the
// version (the request names it as the local version, so no contents
// travel), and the server's answer to it.
struct CMOXRecordedCheckout {
    CZQString filePath;  // repository and name
    CZQString branch;
    CZQString version;
    eEOLFormat eolFormat = kEOLUnix;
    // The answer: the member's status, whether the server refused it (then
    // its own text, empty when it sent none).
    bool answered = false;
    uint8_t status = 0;
    bool refused = false;
    CZQString errorText;
    // The version the server checked out (its reply's version text).
    CZQString checkedOutVersion;
};

// eDefaultUserOptionsWanted: 0 none; 1 apply all of them; 2 only the required.
using eDefaultUserOptionsWanted = int32_t;

// How far a repository history read has come, as a percentage: (now -
// earliest) / (now - start), truncated; 99 when it cannot be told (now equal
// to start, or earliest outside start..now). Pages arrive newest first.
int MOXRepositoryHistoryPercentRead(const CVRDateTime& now, const CVRDateTime& start, const CVRDateTime& earliest);

// A console front end's connection (the command line, the C interface):
// what its connect and logon take beside the server's address and the user.
struct CMOXConsoleConnection {
    CZQString address;
    int port = 0;
    CZQString publicKey;
    CZQString userName;
    CZQString password;
    // The machine name and the caller's text the logon gives the server.
    CZQString hostName;
    CZQString callerText;
    uint16_t clientKind = 0;
    bool compression = false;
    bool singleSignOn = false;
    // External authentication: the front end's library asks for the
    // credential text once the server has answered (none: empty).
    bool externalAuth = false;
    std::function<CZQString()> askExternalCredentials;
    bool allowInsecureDowngrade = false;
    uint32_t replyTimeout = 120;
    // Where the interim messages of the single sign-on target's request go.
    CMOXServerMessageListener* messages = nullptr;
};

// What a console logon leaves for the front end.
struct CMOXConsoleLogon {
    // The server could not be reached at all (the front end says so in its
    // own words; no text is set).
    bool unreachable = false;
    // The name the user logged on under, when the logon tells it (single
    // sign-on and external authentication).
    bool userNameKnown = false;
    CZQString userName;
};

// How a console exchange judged a whole reply.
enum class CMOXConsoleVerdict : uint8_t {
    kAnswers,
    // The reply answers another request (its type or id differ).
    kNotForRequest,
    // The reply's failure flag is set: the server refused with its status.
    kRefused,
};

class CMOXComms {
public:
    static constexpr uint32_t kDefaultReplyWaitSeconds = 120;
    static constexpr std::chrono::milliseconds kDefaultDisconnectDelay{60000};
    static const char* const kKeyMismatchText;
    static const char* const kSuspiciousActivityText;
    static const char* const kProxyBypassText;

    explicit CMOXComms(CMOXCommsCache* cache = nullptr);
    virtual ~CMOXComms();
    CMOXComms(const CMOXComms&) = delete;
    CMOXComms& operator=(const CMOXComms&) = delete;

    // ---- connection parameters ----
    // Stores every value; the compress switch reaches an existing socket at
    // once. Returns ValidateConnectionParameters(). Nothing is sent.
    uint8_t SetConnectionParameters(const CZQString& address, int64_t port, const CZQString& serverPublicKey,
                                    const CZQString& userName, const CZQString& password,
                                    const CZQString& clientDescription, bool useSSO, bool useExAuth,
                                    bool compress);
    // The values SetConnectionParameters stored (the asynchronous
    // connections copy them).
    void GetConnectionParameters(CZQString& address, int64_t& port, CZQString& serverPublicKey, CZQString& userName,
                                 CZQString& password, CZQString& clientDescription, bool& useSSO, bool& useExAuth,
                                 bool& compress) const;
    // 2 no address, 11 port below 1, 3 no user name or password without
    // single sign-on or external authentication, else 0.
    uint8_t ValidateConnectionParameters() const;
    // The credentials of the next logon (the asynchronous connections take
    // them with CMOXAsyncCommsManager::UpdateAsyncCommsConnectionInfo).
    void SetUserName(const CZQString& name) { m_userName = name; }
    void SetPassword(const CZQString& password) { m_password = password; }
    void SetUseSSO(bool on) { m_useSSO = on; }
    void SetUseExAuth(bool on) { m_useExAuth = on; }
    void SetCompressTransactions(bool on);
    void SetOldUsernames(const CZQStringList& names);
    void SetProxyUserOption(eProxyUserOption option);
    void SetSpecificProxyName(const CZQString& name);
    void SetCompressProxyFileTransfers(bool on) { m_compressProxyFileTransfers = on; }
    bool GetProxyErrorOccurred() const;
    CZQString GetProxyErrorMessage() const;
    eProxyUserOption GetProxyUserOption() const { return m_proxyUserOption; }
    const CZQString& GetSpecificProxyName() const { return m_specificProxyName; }
    bool GetCompressProxyFileTransfers() const { return m_compressProxyFileTransfers; }
    // Whether downloads may go through a proxy, from the user's proxy option
    // (none after a proxy failure), and the proxy named by option 1.
    void GetProxyChoice(bool& useProxy, CZQString& proxyName) const;

    // ---- settings ----
    // How long the request step waits for a reply.
    void SetReplyWaitSeconds(uint32_t seconds) { m_replyWaitSeconds = seconds ? seconds : 1; }
    uint32_t GetReplyWaitSeconds() const { return m_replyWaitSeconds; }
    // How long a connection lingers after its last use in delayed-disconnect mode.
    void SetDisconnectDelay(std::chrono::milliseconds delay) { m_disconnectDelay = delay; }
    void SetDelayedDisconnectMode(bool on) { m_delayedDisconnectMode = on; }
    // Legacy connect, password logon and unencrypted sessions (the client
    // setting "MOXAllowInsecureDowngrade").
    void SetAllowInsecureDowngrade(bool on) { m_allowInsecureDowngrade = on; }
    // The loaded external authentication library (kept by the application
    // object; not owned). Null: none.
    void SetExternalAuthLibrary(const VRExternalAuthPlugin* library) { m_exAuthLibrary = library; }
    const VRExternalAuthPlugin* GetExternalAuthLibrary() const { return m_exAuthLibrary; }
    // The client system locale's country and language (Qt's numbers) that
    // each logon tells the server; the desktop client sets them.
    void SetLocaleCodes(int32_t country, int32_t language) {
        m_localeCountry = country;
        m_localeLanguage = language;
    }
    int32_t GetLocaleCountry() const { return m_localeCountry; }
    int32_t GetLocaleLanguage() const { return m_localeLanguage; }
    void SetNoBusyCursor(bool on) { m_noBusyCursor = on; }
    // The front end's wait cursor (not owned; null: none): each request
    // shows it unless this object or the call says no busy cursor, and the
    // progress callback takes it away while Cancel can be clicked.
    void SetWaitCursor(CMOXWaitCursor* cursor) { m_progress.waitCursor = cursor; }
    // Told whenever the server turns out to be out of reach (a connection
    // that cannot be made or is lost; false) or to answer again (true), once
    // per change. It may be called from whichever thread drives this object.
    void SetReachabilityObserver(std::function<void(bool reachable)> observer) {
        m_reachabilityObserver = std::move(observer);
    }
    // The last request found the server out of reach (and none answered since).
    bool IsOutOfReach() const { return m_outOfReach; }
    void SetCacheManager(CMOXCommsCache* cache) { m_cache = cache; }

    // ---- state ----
    const CZQString& GetLastErrorMessage() const { return m_lastError; }
    void SetLastErrorMessage(const CZQString& text) { m_lastError = text; }
    // The result of a member that has just returned status: a failure takes
    // the last error as its text there, before anything else is sent.
    CMOXResult ResultOf(uint8_t status) const {
        return CMOXResult::Of(status, status == kCmdStatusOK ? CZQString() : m_lastError);
    }
    uint32_t GetSessionId() const { return m_sessionId; }
    int32_t GetUseCount() const { return m_useCount; }
    // Set when a logon completes; cleared at logout (ClearLoggedOn) and when a
    // connection attempt fails for any reason but a server that cannot be
    // reached, not when the connection closes (the next request connects
    // and logs on again).
    bool IsLoggedOn() const { return m_loggedOn; }
    void ClearLoggedOn() { m_loggedOn = false; }
    bool HasDisconnectDue() const { return m_disconnectDue.has_value; }
    const CZQString& GetUserName() const { return m_userName; }
    const CZQString& GetServerAddress() const { return m_serverAddress; }
    int64_t GetServerPort() const { return m_port; }
    // This computer's name as the connection reports it to the server.
    const CZQString& GetClientDescription() const { return m_clientDescription; }
    void SetClientDescription(const CZQString& name) { m_clientDescription = name; }
    const CZQString& GetExternalAuthToken() const { return m_exAuthToken; }
    const CZQStringList& GetOldUsernames() const { return m_oldUsernames; }
    bool GetLoggedOnWithoutSRP() const { return m_loggedOnWithoutSRP; }
    bool GetPasswordExpired() const { return m_passwordExpired; }
    bool GetMayChangePassword() const { return m_mayChangePassword; }
    bool GetNoMainlineYet() const { return m_noMainlineYet; }
    bool GetDatabaseSetupHold() const { return m_databaseSetupHold; }
    uint32_t GetIssueTrackerServerCookie() const { return m_issueTrackerCookie; }
    void SetIssueTrackerServerCookie(uint32_t cookie) { m_issueTrackerCookie = cookie; }
    // The session's socket (null without a connection); for cancel targets.
    CZQSocket* GetSocket() const { return m_socket.get(); }
    // Safe from any thread: the exchange in flight, and any started before
    // ClearInterrupt, ends at once as a lost connection (a wait on a stalled
    // server included); the connection closes and the next request
    // connects again.
    void RequestInterrupt() { m_interruptRequested = true; }
    void ClearInterrupt() { m_interruptRequested = false; }
    bool IsInterruptRequested() const { return m_interruptRequested; }
    CMOXProgressState& Progress() { return m_progress; }

    // Passes a reply's server timestamp list to the owner's cache.
    void UpdateCacheTimestamp(const CVRDateTimeList* serverTimestamps);

    // ---- requests ----
    // One exchange on the session's socket. The reply, when one arrived, goes
    // to the caller (who deletes it) whatever the status; on 255 for a busy
    // object the reply pointer is left as it was.
    uint8_t ProcessRequestWithResponse(CZQRequest* request, CZQRequestResponse*& reply, bool noBusyCursor = false);
    uint8_t ProcessRequest(CZQRequest* request, bool noBusyCursor = false);

    // ---- a console front end's connection ----
    // Its rules are the console's own: no parameter check before the server
    // answers; every logon a first one, with the console's client kind, host
    // name and caller text; a single sign-on target the server refuses ends
    // the logon; a lost connection is told once, naming the server's address
    // and what the connection did, and later exchanges fail without a text;
    // a refusal's text ends in a sentence mark. The session's use count stays
    // 1 until ConsoleDisconnect.
    //
    // Connects when not connected, then logs on: 0, or the status with the
    // last error as its text (GetPasswordExpired: whether the logon said the
    // user's password has expired).
    uint8_t ConsoleConnect(const CMOXConsoleConnection& how, CMOXConsoleLogon& logon);
    // Sends a request with a new id and the session's; the interim messages
    // go to listener. False only when it could not be sent (status 0 and the
    // loss's text; 10 and no text after a loss already told).
    bool ConsoleSend(CZQRequest& request, CMOXServerMessageListener* listener, uint8_t& status,
                     CZQString& text);
    // Receives and judges the reply of a request sent. True when it answers
    // the request (the reply is then the caller's) or is flagged with status
    // 0; a flagged reply is handed back only with keepFailedReply. A bundle
    // cut off between members keeps its whole members: the text tells the
    // loss.
    bool ConsoleReceive(CZQRequest& request, CMOXServerMessageListener* listener, bool keepFailedReply,
                        CZQRequestResponse*& reply, uint8_t& status, CZQString& text);
    // A whole reply: kAnswers for its type and id without the failure flag;
    // kRefused with its status and text when flagged; else kNotForRequest
    // with status 16.
    static CMOXConsoleVerdict JudgeConsoleReply(const CZQRequest& request, const CZQRequestResponse& reply,
                                                uint8_t& status, CZQString& replyText);
    // True once an exchange lost the connection (told once).
    bool ConsoleConnectionLost() const { return m_consoleLost; }
    // The session ended by a logoff: later requests carry no session.
    void ForgetSession() { m_sessionId = 0xFFFFFFFFu; }
    // Sends the disconnect on a connected socket and closes it.
    void ConsoleDisconnect();
    // The socket, made when there is none (settings made on it before the
    // connect stay with it).
    CZQSocket& ConsoleSocket();
    // The request step in two halves, for a caller that keeps the next
    // request in flight while it works on the reply before: the replies come
    // in the order the requests went. The object is busy (255 to every other
    // request) from the first request sent until the reply of the last one
    // is in; a lost connection takes the replies owed with it (10).
    uint8_t SendRequestAhead(CZQRequest& request);
    // The same with progress shown as use says (what the server says while
    // the request goes out, its questions before it among them).
    uint8_t SendRequestAheadUsing(CZQRequest& request, const CMOXProgressUse& use);
    // The reply of the oldest request sent and not yet answered, which is
    // request; it goes to the caller whatever the status.
    uint8_t ReceiveResponseFor(CZQRequest& request, CZQRequestResponse*& reply);
    // The same with progress shown as use says.
    uint8_t ReceiveResponseUsing(CZQRequest& request, const CMOXProgressUse& use, CZQRequestResponse*& reply);
    // Connects on demand, exchanges the bundle, hands back a bundle reply
    // whatever the status, disconnects.
    uint8_t ProcessBundledRequestWithResponse(CMOXRequestBundledRequests* bundle,
                                              CMOXRequestBundledRequestsResp*& reply);
    // The first refused member of a bundle reply (each member answered on its
    // own): its status (16 for a failure with status 0), its text (the
    // status's own when empty) made the last error, and at its position
    // (from 1); 0 with at 0 when every member succeeded.
    uint8_t FirstRefusedMember(const CMOXRequestBundledRequestsResp& reply, uint32_t* at = nullptr);
    // A bundle reply that answers fewer members than the sent ones: 16 with
    // "The server answered <answered> of the <sent> " and then what; 0 with
    // no text when every member sent has its answer.
    static CMOXResult ShortBundleReply(const CMOXRequestBundledRequestsResp& reply, uint32_t sent, const char* what);
    uint8_t DoneWithMultipleTransactions();

    // ---- file retrieval (CMOXCommsFiles.cpp) ----
    // A version into a temporary file renamed to show branch, version and
    // file name (".Branch_" and the branch made safe, or ".BranchID_" and the
    // id; the renamed file never replaces another, and the name stays when the
    // rename fails). The reply, of CMOXRequestGetFileResp only, goes to the
    // caller; no reply object is a failure (16), not a success.
    uint8_t GetFileToTemp(uint32_t branchId, const CZQString& filePath, eEOLFormat eol, const CZQString& version,
                          CMOXRequestGetFileResp*& reply);
    uint8_t GetFileToTemp(const CZQString& branch, const CZQString& filePath, eEOLFormat eol,
                          const CZQString& version, CMOXRequestGetFileResp*& reply);
    uint8_t GetFileToTemp(const CZQString& branch, const CZQString& filePath, eEOLFormat eol,
                          CMOXRequestGetFileResp*& reply);
    // A version onto a working file: received beside it and renamed into place
    // (a symbolic link for file type 7, its target kept inside the folder). A
    // new file is read-only, a read-only one stays so, a writable one stays
    // writable; the file date sets the time. 29 when it cannot be placed.
    uint8_t GetFile(const CZQString& branch, const CZQString& filePath, eEOLFormat eol, const CZQString& version,
                    const CZQString& localPath, FileDate fileDate, CMOXRequestGetFileResp*& reply,
                    CMOXProgressTarget* dialog);
    uint8_t GetFile(const CZQString& branch, const CZQString& filePath, eEOLFormat eol, const CZQString& localPath,
                    FileDate fileDate, CMOXRequestGetFileResp*& reply);
    // A caller-built request; the whole reply, of any class; no local work.
    uint8_t GetFile(CMOXRequestGetFile& request, CZQRequestResponse*& reply);
    // Checks one file out; the contents (when the server sent them and
    // keepLocal is false) are received beside the working file and renamed
    // into place; the file is left writable, its time as fileDate asks. The
    // reply, of CMOXRequestCheckoutFileResp only, goes to the caller; a
    // refusal hands back none; 29 (with the reply) when it cannot be placed.
    uint8_t CheckoutFile(const CZQString& branch, const CZQString& filePath, eEOLFormat eol,
                         const CZQString& version, const CZQString& localPath, FileDate fileDate, bool exclusive,
                         const CZQString& localVersion, bool keepLocal, const CZQString& comment,
                         CMOXRequestCheckoutFileResp*& reply, uint8_t checkoutType = 0,
                         const CZQString* mergeBranch = nullptr, const CZQString* mergeVersion = nullptr);
    // A caller-built request; the whole reply, of any class; no local work.
    uint8_t CheckoutFile(CMOXRequestCheckoutFile& request, CZQRequestResponse*& reply);
    // Checks the files out in one bundle, in order, each file's answer set;
    // the bundle's own failure is the result. No local work.
    CMOXResult CheckoutRecorded(std::vector<CMOXRecordedCheckout>& files);
    // The add engine over this connection: every entry as the options say
    // (CMOXTransferEngine::Add), reported through the context. 0, the status
    // of a server's refusal, 76 when cancelled, or 29 for a local failure.
    // (The get and the check-out are runs of their own: CMOXGetRun,
    // CMOXCheckoutRun.)
    uint8_t AddFiles(const std::vector<CMOXAddEntry>& entries, const CMOXAddOptions& options,
                     const CMOXTransferContext& context);

    // ---- check-in and undo check-out (CMOXCommsCheckin.cpp) ----
    // All send without the busy cursor. A check-in that the server accepted
    // (0, or 90: a message for the user in the last error text) has its local
    // file put back (CMOXTransferEngine::PlaceCheckedInFile); the returned
    // version is received beside the working file.
    // One check-in: the reply, of CMOXRequestCheckinFileResp only, goes to
    // the caller; 16 when the server's answer holds none; 29 (with the reply,
    // the server's check-in done) when the returned version cannot be placed.
    uint8_t CheckinFile(CMOXRequestCheckinFile& request, CMOXRequestCheckinFileResp*& reply);
    // A bundle of check-in and undo check-out requests, progress the generic
    // target (cancellable). The bundle reply goes to the caller; each
    // accepted check-in's file is put back, last member first, and one that
    // cannot be placed gets 29 and the failure flag in its sub-reply. Returns
    // the exchange status (16 when no bundle reply came).
    uint8_t UndoCheckoutOrCheckinMultipleFiles(CMOXRequestBundledRequests& bundle,
                                               CMOXRequestBundledRequestsResp*& reply, CMOXProgressTarget* progress);
    uint8_t UndoCheckoutFile(CMOXRequestUncheckoutFile& request);
    // A bundle of undo check-out requests, progress the generic target (not
    // cancellable); no local work. 16 when no bundle reply came.
    uint8_t UndoCheckoutMultipleFiles(CMOXRequestBundledRequests& bundle, CMOXRequestBundledRequestsResp*& reply,
                                      CMOXProgressTarget* progress);
    // The undo check-out engine over this connection, as AddFiles
    // (CMOXCommsFiles.cpp); a member the server refused gives its status.
    // (The check-in is a run of its own: CMOXCheckinRun.)
    uint8_t UncheckoutFiles(const std::vector<CZQString>& items, const CMOXUncheckoutOptions& options,
                            const CMOXTransferContext& context);

    // ---- connect, logon, disconnect ----
    uint8_t ServerConnect(bool force);
    // With wanted != 0 a successful logon replaces *options (the caller owns it).
    uint8_t ServerConnect(bool force, CMOXDefaultUserOptions*& options, eDefaultUserOptionsWanted wanted);
    // The first connect of a session: also hands over the branch lists, the
    // mainline timestamps and the security (the security goes to the cache
    // instead when it is dated and a cache exists).
    uint8_t InitialServerConnect(bool force, uint16_t clientKind, const CZQString& connectText,
                                 CMOXBranchListList*& branchLists, CVRDateTimeList*& mainlineTimestamps,
                                 CMOXNewSecurity*& security, CMOXDefaultUserOptions*& options,
                                 eDefaultUserOptionsWanted wanted);
    uint8_t GetTargetForSSO();
    bool IsConnected() const;
    bool IsNotConnectedOrIsWaitingForDelayedDisconnect() const;
    uint8_t ServerDisconnect(bool force);
    // The idle timer's hook: closes a lingering connection once it is due.
    uint8_t ServerDelayedDisconnect();

    // ---- session and server information ----
    // An object already in security is deleted first; a reply without one
    // gives 0 with nothing handed back. when: the security timestamp.
    uint8_t GetSecurity(CMOXNewSecurity*& security, CVRDateTime& when);
    // The connection's own user (caller owns it; written on success only);
    // 16 for any failure, the reason kept as the last error text. when: the
    // user summaries' timestamp whenever the reply holds a list.
    uint8_t GetCurrentUserSummary(CMOXUserSummaryEntry*& user, CVRDateTime& when);
    uint8_t GetServerAboutText(CZQString& text);
    // The whole reply when it is of the expected class, whatever the status.
    uint8_t GetProductUpdateInformation(CVRRequestGetProductUpdateInformationResponse*& reply);
    uint8_t GetNewsAndInfo(CZQString& text);
    // The support file is moved to path; 29 when it cannot be put there.
    uint8_t GetSupportInfoFile(const CZQString& path);
    uint8_t GetConnectionSettingsXML(CZQString& text);
    uint8_t GenerateNewServerKeyPair(CZQString& text);
    // On the current connection, without connect or disconnect.
    uint8_t CheckForClientUpgrade(bool& upgradeAvailable, bool& upgradeRequired);
    // The installer into a file of its own (path; the caller owns the file).
    // Only on a logged-on session; the dialog shows the transfer and may
    // cancel it (76).
    uint8_t GetACUInstaller(CZQString& path, CMOXProgressTarget* dialog);
    uint8_t GetDefaultUserOptions(CMOXDefaultUserOptions*& options);
    uint8_t SetDefaultUserOptions(CMOXDefaultUserOptions& options);

    // ---- branch and mainline operations (CMOXCommsBranches.cpp) ----
    // Each connects on demand, sends, disconnects and returns the status. A
    // progress target is set as the generic one for the length of the
    // request; the add, promote and rebase operations also make a
    // cancellable target's Cancel reach the session. The operations that
    // hand back a reply set it to null first and give the caller a reply of
    // the expected class only (the caller owns it).
    uint8_t CreateBranch(CMOXRequestAddBranch& request, CMOXProgressTarget* progress);
    uint8_t RemoveBranch(CMOXRequestRemoveBranch& request);
    // The branch of the mainline removed (destroy: for good); ownerId, when
    // given, names the owner of a private workspace branch.
    CMOXResult RemoveBranch(const CZQString& mainline, const CZQString& branch, const CZQString& comment,
                            bool destroy, const uint32_t* ownerId = nullptr);
    uint8_t RebaseBranch(CMOXRequestRebaseBranch& request, CMOXRequestRebaseBranchResp*& reply,
                         CMOXProgressTarget* progress);
    uint8_t PromoteBranch(CMOXRequestPromoteBranch& request, CMOXRequestPromoteBranchResp*& reply,
                          CMOXProgressTarget* progress);
    uint8_t RebaseFile(CMOXRequestRebaseFile& request, CMOXRequestRebaseFileResp*& reply,
                       CMOXProgressTarget* progress);
    uint8_t PromoteFile(CMOXRequestPromoteFile& request, CMOXRequestPromoteFileResp*& reply,
                        CMOXProgressTarget* progress);
    uint8_t ChangeBranchType(CMOXRequestChangeBranchType& request);
    CMOXResult ChangeBranchType(const CMOXBranchTypeChange& change);
    uint8_t FreezeBranch(const CZQString& mainline, const CZQString& branch);
    uint8_t UnfreezeBranch(const CZQString& mainline, const CZQString& branch);
    // The progress target is used only when a mainline is renamed.
    uint8_t RenameBranch(const char* mainline, const char* oldName, const char* newName, const char* comment,
                         bool isMainline, CMOXProgressTarget* progress);
    // The branch id is sent unless it is 0 or 0xFFFFFFFF.
    uint8_t RestoreBranch(const char* mainline, const char* branch, const char* comment, uint32_t branchId);
    // Attribute bits: 1 frozen, 4 inactive, 8 hidden, 16 caching, 128
    // indexing. Activating the mainline (mask 4, value 0) resets the cache.
    uint8_t SetBranchAttributes(const CZQString& mainline, const CZQString& branch, uint32_t mask, uint32_t values,
                                bool flag, const CZQString& comment, CMOXProgressTarget* progress);
    uint8_t SetBranchAttributes(const CZQString& mainline, uint32_t branchId, uint32_t secondId, uint32_t mask,
                                uint32_t values, bool flag, const CZQString& comment, CMOXProgressTarget* progress);
    // The options stay the caller's; they are sent when optionsChanged.
    uint8_t SetBranchProperties(const CZQString& mainline, const CZQString& branch, uint32_t securityLevel,
                                uint32_t securityMode, bool securityChanged, const CMOXMainlineOptions* options,
                                bool optionsChanged);
    uint8_t ExportRepositoryToMainline(const CZQString& destinationMainline, const CZQString& destinationRepository,
                                       const CZQString& sourceMainline, const CZQString& sourceRepository,
                                       const CZQString& comment, uint32_t connectionId, CMOXProgressTarget* progress);
    uint8_t RemoveBaseRepo(const CZQString& mainline, const CZQString& comment);
    // Adds an existing mainline of a connection (existing set: the location
    // names it), creates one in a connection (a connection name given), or
    // adds an existing non-RDBMS mainline from its location. The name comes
    // back as the server holds it; each out list that is not null receives
    // the reply's list (null when it has none) and the caller owns it. The
    // out values stay as given when the reply is not whole. A success
    // resets the cache.
    uint8_t AddBaseRepository(CZQString& mainline, bool existing, const CZQString& connection,
                              const CZQString& location, const CZQString& comment, CMOXCustomFieldList** customFields,
                              CMOXStateList** states, CMOXWorkflowList** workflows, bool caseSensitive,
                              CMOXProgressTarget* progress);
    // Destroys a removed mainline of the connection with that record id.
    uint8_t DestroyMainline(uint32_t connectionId, const CZQString& mainline, CMOXProgressTarget* progress);
    // Upgrades a mainline into the connection's database. The lists are sent
    // when given and stay the caller's unless owned is set. result gets the
    // reply's destination check whatever the status. A success resets the
    // cache.
    uint8_t UpgradeMainlineBranch(const char* mainline, CMOXProgressTarget* progress, const CZQString& connection,
                                  bool flag, uint32_t option, uint32_t& result, CMOXCustomFieldList* customFields,
                                  CMOXStateList* states, CMOXWorkflowList* workflows, bool owned);
    // Converts a mainline in place: an upgrade request with no destination,
    // flag 0, no lists and option 0. The 32-bit value is not sent. A
    // success resets the cache.
    uint8_t ConvertMainline(const char* mainline, uint32_t value, CMOXProgressTarget* progress);

    // ---- rollback and branch template operations (CMOXCommsRollback.cpp) ----
    // Sent as file name, repository, branch, comment, version.
    uint8_t RollbackFile(const CZQString& fileName, const CZQString& branch, const CZQString& repository,
                         const CZQString& version, const CZQString& comment);
    // On success the caller owns the list (null when the reply has none).
    uint8_t GetFilesChangedDuringLastRebase(const CZQString& mainline, const CZQString& branch,
                                            CRollbackFileResultList*& results, CZQString& otherBranch);
    // Sent as the promoted branch, its owner id, then the other two in
    // argument order.
    uint8_t GetFilesChangedDuringPromote(const CZQString& promotedBranch, const CZQString& mainline,
                                         const CZQString& promotedTo, CRollbackFileResultList*& results,
                                         uint32_t promotedBranchId);
    uint8_t GetVersionInfoForManualPromoteRebaseRollback(CMOXRequestGetVersionInfoForManualPromoteRebaseRollback& request,
                                                         CZQString& mergeVersion, CZQString& checkoutVersion);
    // 16 without a reply of the expected class.
    uint8_t GetRollbackChangePreviewList(const CZQString& mainline, uint32_t changelistId,
                                         CMOXRollbackChangePreviewList*& preview);
    // Kind 9. A refused rollback's message (status 76: confirm and send again
    // with confirmed set) goes into message.
    uint8_t RollbackChanges(const CZQString& mainline, uint32_t changelistId, uint32_t eventId,
                            const CZQString& comment, CMOXRollbackChangePreviewList*& preview, bool confirmed,
                            CZQString& message, bool wantResultList);
    // With the locally merged file (not taken over); 2 at once without one.
    uint8_t RollbackChangesWithMerge(const CZQString& mainline, uint32_t changelistId, uint32_t eventId,
                                     const CZQString& comment, CMOXRollbackChangePreviewList*& preview,
                                     CZQFile* mergedFile, bool wantResultList);
    // Kind 10, confirmed.
    uint8_t RollbackChangesToVersion(const CZQString& mainline, uint32_t changelistId, uint32_t eventId,
                                     const CZQString& comment, CMOXRollbackChangePreviewList*& preview,
                                     bool wantResultList);
    // 16 when the reply lacks the template (the list); out is written only
    // on success and the caller owns it.
    uint8_t GetTemplateForBranch(const CZQString& mainline, const CZQString& branch, uint32_t branchId,
                                 CMOXBranchTemplate*& out);
    uint8_t GetTemplateListForBranch(const CZQString& mainline, const CZQString& branch, uint32_t branchId,
                                     CMOXBranchTemplateList*& out);
    // Sends a copy of the template; no template (with the branch's root
    // path) removes the branch's template.
    uint8_t EditBranchTemplate(const CZQString& mainline, const CZQString& branch, uint32_t branchId,
                               const CZQString& rootPath, const CMOXBranchTemplate* branchTemplate);

    // ---- repository, file-list and property queries (CMOXCommsRepository.cpp) ----
    // All only read. Out pointers are cleared first and the caller owns what
    // is handed back; a list is handed over as the reply read it (never
    // copied). A reply without its main record gives 16.
    // names: a new empty list (and timestamps a new empty one, category
    // left as it was) when the reply has none; else the reply's lists (the
    // timestamps may be null). The server's timestamp list goes to the
    // cache; its entry 2 dates the mainline list (category).
    uint8_t GetBaseRepositoryList(bool includeInactive, CZQStringList*& names, CVRDateTimeList*& timestamps,
                                  CVRDateTime& category);
    // expanded is only borrowed; null sends none.
    uint8_t GetRepositoryTree(const CZQString& branch, const CZQString& repository, bool flagA, bool flagB,
                              int32_t count, bool flagC, const CZQStringList* expanded, CMOXRepositoryTreeObj*& tree,
                              CVRDateTime& when);
    // text and when (when given) receive the reply's text (the mainline's
    // id) and date-time.
    uint8_t GetFileList(const CMOXFileListQuery& query, CMOXFileList*& list, CZQString* text = nullptr,
                        CVRDateTime* when = nullptr);
    // The date-time is always sent, set or not; the last number is not used.
    uint8_t GetFileListByTimestamp(const CZQString& repository, const CZQString& branch, const CVRDateTime& when,
                                   bool flag11, bool flag14, bool recursive, CMOXFileList*& list, uint32_t unused);
    // checkedOutTo: a user name, or "*" for all users.
    uint8_t GetCheckedOutFileList(const CZQString& repository, const CZQString& branch,
                                  const CZQString& checkedOutTo, bool recursive, CMOXFileList*& list);
    uint8_t GetFile(const CZQString& repository, const CZQString& branch, const CZQString& fileName,
                    CMOXFileList*& list, CZQString* text, const CZQString& text9, bool flag14,
                    const CVRDateTime* dateTime10, uint32_t number15);
    // One file's list entry per ask (repository, branch, file name), each
    // asked as GetFile asks for one file, all in one bundle and one
    // exchange. lists gets one entry per ask: the member's list, null for a
    // member that failed or sent none. The status of the exchange.
    struct FileListAskOfBundle {
        CZQString repository;
        CZQString branch;
        CZQString fileName;
    };
    uint8_t GetFilesInBundle(const std::vector<FileListAskOfBundle>& asks,
                             std::vector<std::unique_ptr<CMOXFileList>>& lists);
    uint8_t GetFileListObj(const CZQString& repository, const CZQString& branch, const CZQString& fileName,
                           CMOXFileList*& list);
    uint8_t GetRepository(const CZQString& repository, const CZQString& branch, CMOXFileList*& list);
    // selected: full file paths (copied into the request). values: the
    // reply's array, null when it has none. text: the reply's text.
    uint8_t GetSelectFileList(CMOXFileList*& list, CAdvDynamicArray*& values, CZQString& text,
                              const CZQString& branch, const CZQStringList& selected, CVRDateTime* when,
                              bool checkedOutOnly, const CZQString& checkedOutTo, bool flag11, bool flag13,
                              const CZQString& text9, bool flag14, bool recursive, const CVRDateTime* dateTime10,
                              uint32_t number15);
    // A filter without server-side rules is a plain GetFileList (recursive
    // as the filter says). Otherwise the filtered request, which sends the
    // caller's filter as it is (history and state history rules included:
    // the server keeps the files with an event that passes them):
    // continuation (when given) resumes a result fetched in parts and
    // receives the next resume point, fileCount the reply's count. A reply of
    // another class gives 16.
    uint8_t GetFilteredFileList(CMOXFileList*& list, CVRDateTime* when, const CZQString& branch,
                                const CZQString& repository, const CMOXNamedFilter& filter, bool flag11,
                                CZQString* continuation, uint32_t* fileCount);
    uint8_t GetFilteredFileList(CMOXFileList*& list, const CZQString& branch, const CZQString& repository,
                                const CMOXNamedFilter& filter);
    // Caller-built requests; the whole reply is handed back whatever its
    // class. reply is cleared only once connected.
    uint8_t GetOrSetProperties(CMOXRequestProperty& request, CZQRequestResponse*& reply);
    // The policies a repository holds on a branch (the properties of its
    // root): the repository record with its tracker integration and code
    // review settings, null when the reply carried none.
    CMOXResult GetRepositoryPolicies(const CZQString& repository, const CZQString& branch,
                                     std::unique_ptr<CRepositoryObjStub>& policies);
    uint8_t GetZAZOQueryInfoData(CMOXRequestGetZAZOQueryInfoData& request, CZQRequestResponse*& reply);
    // The reply when it is a thumbnails reply that read whole (a thumbnail
    // over the image bound gives 16 with the reason as the last error).
    uint8_t GetThumbnails(CMOXRequestGetThumbnails& request, CMOXRequestGetThumbnailsResp*& reply);
    // Sent as text, id, number, flag. A reply without a list gives 0 and null.
    uint8_t GetArchiveObjLocationDataList(uint32_t id, const CZQString& text, CMOXArchiveObjLocationDataList*& list,
                                          uint32_t number, bool flag);
    // One bundle of per-mainline checks (null arrays send nothing). Each
    // answered mainline's list replaces the one stored under its key; the
    // first member with a failing status ends the walk with that status.
    uint8_t CheckLatestBranchTimestamps(const std::map<std::string, const CAdvDynamicArray*>& branchIds,
                                        std::map<std::string, std::unique_ptr<CVRDateTimeList>>& timestamps);
    // ---- custom fields, workflows and triggers (CMOXCommsWorkflow.cpp) ----
    // Out lists are written only on success and the caller owns them; when
    // names the server's timestamp of the category (unset when it sent none).
    // A reply without its list gives 16.
    uint8_t GetCustomFieldDefinitions(CMOXCustomFieldList*& definitions, CVRDateTime& when);
    uint8_t ChangeCustomFieldDefinition(const CMOXCustomField* field, bool isNew);
    uint8_t SetCustomFieldDeleted(const CAdvDynamicArray& fieldIds, bool deleted);
    uint8_t SetCustomFieldDefinitionsOrder(const CMOXCustomFieldList* definitions);
    // One file's values: the path as the only item.
    uint8_t SetCustomFieldValues(const CZQString& branch, const CZQString& filePath,
                                 const CMOXCustomFieldValueList* values);
    // The caller's request, with progress as the cancellable generic target.
    uint8_t SetCustomFieldValuesBulk(CMOXRequestSetCustomFieldValues& request, CMOXProgressTarget* progress);
    // Bulk changes for the items of a branch (full paths), or for one
    // repository (repository set; recursive: everything below it too); the
    // values are lent to the request.
    static void PrepareSetCustomFieldValuesBulk(CMOXRequestSetCustomFieldValues& request, const CZQString& branch,
                                                const CZQStringList& items, bool repository, bool recursive,
                                                const CMOXBulkCustomFieldValueList* values);
    // The lists are freed by the request when owned is set, else borrowed.
    uint8_t AddDeleteResolvedCustomFieldStateWorkflows(const CZQString& mainline, CMOXCustomFieldList* fields,
                                                       CMOXStateList* states, CMOXWorkflowList* workflows,
                                                       bool owned);
    // Each list the reply holds is handed over (null when it has none).
    uint8_t GetConflictingCustomFieldsForMainline(CMOXCustomFieldList*& fields, const CZQString& mainline,
                                                  bool locationGiven);
    uint8_t GetConflictingStatesAndWorkflowsForMainline(CMOXStateList*& states, CMOXWorkflowList*& workflows,
                                                        const CZQString& mainline, bool locationGiven);
    // 16, and nothing handed over, unless the reply holds both lists.
    uint8_t GetWorkflow(CMOXStateList*& states, CMOXWorkflowList*& workflows, CVRDateTime& when);
    uint8_t ChangeState(const CMOXState* state, bool isNew);
    uint8_t ChangeWorkflow(const CMOXWorkflow* workflow, bool isNew);
    // Sends the inverse of currentlyDeleted: a live state is deleted, a
    // deleted one restored.
    uint8_t DeleteState(uint32_t stateID, bool currentlyDeleted);
    uint8_t DeleteWorkflow(uint32_t workflowID);
    uint8_t SetDefaultWorkflow(uint32_t workflowID);
    // The bundle of set-state requests in one exchange; the first member the
    // server refused gives the status, its text the last error.
    // The state of each item (a file or, recursive, a repository's files) on
    // branch set in one bundle; version empty: the latest. The first refusal
    // gives its status and text.
    CMOXResult SetStates(const CZQString& branch, const CZQStringList& itemPaths, const CZQString& version,
                         uint32_t stateId, const CZQString& comment, bool recursive,
                         const CElectronicSignature* signature);
    // The server draws the template; imagePath gets the received file, named
    // from its temporary name and the ending the server gives (one plain
    // name component), created without replacing anything. The caller owns
    // the file.
    uint8_t GenerateWorkflowDiagram(const CMOXWorkflow* workflow, CZQString& imagePath);
    // Wrong-class replies and replies without the list give 16.
    uint8_t GetTriggerList(CMOXTriggerList*& triggers);
    uint8_t GetMyEmailNotificationsList(CMOXTriggerList*& triggers);
    uint8_t AddTrigger(const CMOXTrigger* trigger, bool personal);
    uint8_t ChangeTrigger(const CMOXTrigger* trigger, bool personal);
    uint8_t EnableTriggers(const CAdvDynamicArray* triggerIds, bool personal);
    uint8_t DisableTriggers(const CAdvDynamicArray* triggerIds, bool personal);
    uint8_t DeleteTriggers(const CAdvDynamicArray* triggerIds, bool personal);
    // ---- history, branch and difference queries (CMOXCommsHistory.cpp) ----
    static constexpr int32_t kHistoryPageSize = 5000;
    static constexpr uint32_t kMaxHistoryEvents = 99999;
    // None changes server data. Out pointers are the caller's once set.
    // The whole reply, whatever its class, once a connection was made.
    uint8_t GetHistory(CMOXRequestHistory& request, CZQRequestResponse*& reply);
    // Where an item (a file or a repository, by its record id) is now: its
    // full path and branch from the history of its record. Both stay empty
    // when the reply was of another class.
    CMOXResult FindItemByRecordID(const CZQString& mainline, const CZQString& branch, uint32_t recordId,
                                  bool isRepository, CZQString& fullPath, CZQString& branchNow);
    // Sent as branch, then mainline. A reply without events: 0 and null.
    uint8_t GetBranchHistory(const CZQString& mainline, const CZQString& branch, CMOXEventList*& events);
    // One page (at most kHistoryPageSize events) below the two cursors
    // (kFirstPageCursor for the first page). The out list is not cleared
    // first; on success it gets the page's containers (possibly null).
    uint8_t GetRepositoryHistory(const CZQString& mainline, const CZQString& branch, uint32_t repositoryId,
                                 const CVRDateTime& earliest, bool includeFileEvents, bool recursive,
                                 CMOXEventContainerList*& containers, uint32_t recordCursor, uint32_t secondCursor,
                                 CVRDateTime& rangeStart, bool& more);
    // The whole history of a repository, page by page, merged into one list
    // in the list's order (the caller owns it). Stops with 202 above
    // kMaxHistoryEvents; a cancel through progress keeps what was read. The
    // range start is the first page's when earliest sets no lower bound.
    uint8_t GetWholeRepositoryHistory(const CZQString& mainline, const CZQString& branch, uint32_t repositoryId,
                                      const CVRDateTime& earliest, bool includeFileEvents, bool recursive,
                                      CMOXEventContainerList*& containers, CVRDateTime& rangeStart,
                                      CMOXProgressTarget* progress);
    // 16 without a list; date gets the reply's date-time when not null.
    uint8_t GetBranchList(const CZQString& mainline, CMOXBranchList*& branches, CVRDateTime* date = nullptr);
    uint8_t GetBranchListForRestoreDestroy(CMOXBranchList*& branches, const char* mainline);
    // The branch (16 without one) and its security; the mainline options
    // when wanted (16 without them, the branch still handed over).
    uint8_t GetBranchProperties(const CZQString& mainline, const CZQString& branch, CMOXBranch*& out,
                                uint32_t& security, CMOXMainlineOptions*& options, bool wantOptions, bool flag);
    uint8_t GetBranchProperties(const CZQString& mainline, const CZQString& branch, CMOXBranch*& out,
                                uint32_t& security, bool flag);
    uint8_t GetBranchProperties(const CZQString& mainline, const CZQString& branch, CMOXBranch*& out,
                                uint32_t& security, CMOXMainlineOptions*& options, bool flag);
    uint8_t GetBranchesPromotedTo(const CZQString& branch, const CZQString& repository, CMOXBranchList*& branches);
    // Pass after pass on one connection while the server hands back a
    // continuation; rows are appended to results (made when null). A cancel
    // through progress gives 76 and deletes results.
    uint8_t GetBranchDiff(const CZQString& firstBranch, const CZQString& secondBranch, const CZQString& repository,
                          bool recursive, CMOXBranchDiffResultsList*& results, CMOXProgressTarget* progress);
    // The reply of the expected class (null otherwise); the caller owns it.
    uint8_t GetCommonAncestor(CMOXRequestGetCommonAncestor& request, CMOXRequestGetCommonAncestorResp*& reply);
    // The same from values: the nearest common ancestor of two versions (a
    // version left empty: the branch's latest) and the versions the server
    // settled on, filled whenever a reply of the class came.
    struct AncestorQuery {
        CZQString firstFile, firstBranch, firstVersion;
        CZQString secondFile, secondBranch, secondVersion;
    };
    struct CommonAncestor {
        CZQString file, branch, version;
        CZQString firstVersionFound, secondVersionFound;
    };
    CMOXResult GetCommonAncestor(const AncestorQuery& query, CommonAncestor& ancestor);
    uint8_t GetDiffDetails(CMOXRequestDiffDetails& request, CMOXRequestDiffDetailsResp*& reply);
    // The server's difference report as text (read from the file it came in
    // when it came as one); the reply's error text goes to errorText.
    uint8_t GetFileVersionDiff(const CZQString& file, const CZQString& firstBranch, const CZQString& firstVersion,
                               const CZQString& secondBranch, const CZQString& secondVersion, uint8_t eolFormat,
                               const structDiffReportOptions& options, CZQString& difference, CZQString& errorText);
    // The same for a file moved between the branches: secondFile is its
    // path in the second branch.
    uint8_t GetFileVersionDiffForMoved(const CZQString& file, const CZQString& secondFile,
                                       const CZQString& firstBranch, const CZQString& firstVersion,
                                       const CZQString& secondBranch, const CZQString& secondVersion,
                                       uint8_t eolFormat, const structDiffReportOptions& options,
                                       CZQString& difference, CZQString& errorText);
    // Null parameters: 16 with no connection. The parameters stay the
    // caller's.
    uint8_t GenerateAnnotationData(const CZQString& branch, const CZQString& filePath,
                                   CMOXAnnotationParameters* parameters, CMOXAnnotationLineList*& lines,
                                   CMOXAnnotationEventDataList*& events, CMOXProgressTarget* progress);
    // relatedBranch becomes the name the server found when it gives one.
    uint8_t GetFileVersionInRelatedBranch(const CZQString& branch, const CZQString& filePath,
                                          const CZQString& version, CZQString& relatedBranch,
                                          CMOXFileListObj*& file, uint32_t* relatedVersion = nullptr);
    // The filter and the connection are copied into the request.
    uint8_t AnalyzeRisk(CMOXAnalyzeRiskFileList*& files, const CZQString& branch, const CZQString& repository,
                        const CMOXNamedFilter* filter, const CVRDateTime& since, bool expandedHistory,
                        int32_t issueRestriction, const CZQString& trackerUser, const CZQString& trackerPassword,
                        const CMOXZQDatabaseConfiguration& connection, uint32_t issueFilterId,
                        const CZQString& externalConnection, const CZQString& externalFilter,
                        CMOXProgressTarget* progress);
    // unprocessed is sent (borrowed) and replaced by the reply's.
    uint8_t PerformFindInFilesSearch(const CMOXFindInFilesSearchOptions& options, bool flag, uint8_t optionByte,
                                     int32_t primarySort, int32_t secondarySort, uint8_t primaryAscending,
                                     uint8_t secondaryAscending, CMOXFindInFilesFileMatchList*& matches,
                                     CMOXFindInFilesUnprocessedMatchList*& unprocessed, bool& more,
                                     CMOXProgressTarget* progress);

    // ---- label and share operations (CMOXCommsLabels.cpp) ----
    // Each connects on demand, sends, disconnects and returns the status;
    // a reply of another class than the expected one gives 16. Out pointers
    // are cleared first and the caller owns what is handed over. Labelling
    // shows its progress in the labelling target ("Labeling in progress: %s
    // files labeled so far") with the busy cursor suppressed.
    // Applies a label by name (labelId kMOXNoLabelID) or id; versions are
    // sent when given (copied).
    uint8_t LabelFile(CMOXProgressTarget* progress, const CZQString& branch, const CZQString& repository,
                      const CZQStringList& fileNames, const CZQString& version, const CZQString& labelName,
                      uint32_t labelId, const CZQString& comment, bool recursive, bool overwrite,
                      const std::vector<int32_t>* versions);
    // The caller's request, sent unchanged.
    uint8_t LabelFile(CMOXProgressTarget* progress, CMOXRequestLabelFileOrDirectory& request);
    // The file versions named by the two id lists, without file names and
    // without a progress target (copies the files of one label to another).
    uint8_t LabelFile(const std::vector<int32_t>& fileIds, uint32_t labelId, const CZQString& branch,
                      const CZQString& comment, bool overwrite, const CZQString& repository,
                      const std::vector<int32_t>& versions);
    // Takes the label off the file versions the two id lists name.
    uint8_t UnLabelFile(const std::vector<int32_t>& fileIds, const std::vector<int32_t>& versions, uint32_t labelId,
                        const CZQString& repository, const CZQString& branch, const CZQString& comment);
    // Creates (create set; labelId kMOXNoLabelID) or changes a label; labelId
    // becomes the server's id on success only.
    uint8_t UpdateLabel(CZQString& name, CZQString& comment, const CZQString& mainline, const CZQString& branchScope,
                        bool hidden, uint32_t& labelId, bool create, bool nameChanged, uint32_t subtypeId,
                        uint32_t scopeBranchId);
    uint8_t DeleteLabel(uint32_t labelId, const CZQString& mainline);
    // The labels of a mainline (or, with no mainline, of the branch's
    // mainline); with neither, 0 and null without a request. pending: the
    // reply's flag (legacy labels wait to be upgraded).
    uint8_t GetEnhancedLabelList(CMOXEnhancedLabelList*& labels, bool& pending, const CZQString& mainline,
                                 const CZQString& branch, const CZQString& nameFilter);
    uint8_t GetEnhancedLabelListAcrossMainlines(CZQStringList*& mainlines, CMOXEnhancedLabelListList*& lists);
    // The rules stay the caller's.
    uint8_t SearchForEnhancedLabelList(CMOXEnhancedLabelList*& labels, const CMOXRuleList* rules,
                                       const CZQString& mainline);
    uint8_t GetLabelHistory(CMOXEnhancedLabelEventList*& events, uint32_t labelId, const CZQString& mainline);
    // One page from position (0 first). The page joins list (made when
    // null; files re-sorted), position becomes the next one and total the
    // server's total when it gives one. 202: more pages follow, call again.
    uint8_t GetLabelFileList(CMOXEnhancedLabelFileList*& list, uint32_t labelId, const CZQString& mainline,
                             uint32_t& position, uint32_t& total);
    // The same for the comparison of two labels (items kept in page order).
    uint8_t GetLabelDiff(CMOXLabelDiffItemList*& list, uint32_t firstLabelId, uint32_t secondLabelId,
                         const CZQString& mainline, uint32_t& position, uint32_t& total);
    // The labels in the legacy list form; 16 when the reply holds none.
    uint8_t GetLabelList(const CZQString& mainline, CMOXLabelList*& labels);
    // 16 unless the reply holds both the names and the lists.
    uint8_t GetLabelsAcrossMainlines(CZQStringList*& mainlines, CMOXLabelListList*& lists);
    // The caller's request; progress is the cancellable generic target.
    uint8_t GetLabeledFilesReport(CMOXRequestLabeledFilesReport& request, CLabelReportRepoItem*& tree,
                                  CMOXProgressTarget* progress);
    // The same for a label over a repository (and those below it when
    // recursive) on a branch.
    CMOXResult GetLabeledFilesReport(const CZQString& repository, const CZQString& branch, const CZQString& label,
                                     bool recursive, CLabelReportRepoItem*& tree, CMOXProgressTarget* progress);
    // Legacy labels; progress is the generic target, busy cursor suppressed.
    uint8_t GetLegacyLabelList(const CZQString& mainline, CMOXLabelList*& labels, CMOXProgressTarget* progress);
    uint8_t DeleteLegacyLabelList(const CZQString& mainline, const std::vector<int32_t>* labelIds,
                                  CMOXProgressTarget* progress);
    // The branches where a legacy label has files and their file counts.
    uint8_t GetLegacyLabelBranchList(const CZQString& mainline, uint32_t legacyLabelId,
                                     std::vector<int32_t>& branchIds, std::vector<int32_t>& fileCounts,
                                     CMOXProgressTarget* progress);
    uint8_t UpgradeLegacyLabels(const CZQString& mainline, const std::vector<int32_t>& labelIds,
                                const std::vector<int32_t>& branchIds, const CZQString& description,
                                CMOXProgressTarget* progress);
    // Shares: empty fileNames names the whole repository.
    uint8_t CreateShare(const CZQString& branch, const CZQString& sourceRepository,
                        const CZQString& destinationRepository, const CZQStringList& fileNames,
                        const CZQString& comment, bool recursive);
    uint8_t BreakShare(const CZQString& branch, const CZQString& repository, const CZQStringList& fileNames,
                       const CZQString& comment, bool recursive);
    uint8_t BreakShareAcrossAllBranches(const CZQString& branch, const CZQString& repository,
                                        const CZQStringList& fileNames, const CZQString& comment,
                                        CMOXProgressTarget* progress);
    // The fills of the label requests: the operations above send what these
    // fill, and a command that sends its own request fills it through them.
    // By name: the names are copied, versions when given; apply stays 1.
    static void PrepareLabelFile(CMOXRequestLabelFileOrDirectory& request, const CZQString& branch,
                                 const CZQString& repository, const CZQStringList& fileNames,
                                 const CZQString& version, const CZQString& labelName, uint32_t labelId,
                                 const CZQString& comment, bool recursive, bool overwrite,
                                 const std::vector<int32_t>* versions);
    static void PrepareUpdateLabel(CMOXRequestUpdateLabel& request, const CZQString& name, const CZQString& comment,
                                   const CZQString& mainline, const CZQString& branchScope, bool hidden,
                                   uint32_t labelId, bool create, bool nameChanged,
                                   uint32_t subtypeId = 0xFFFFFFFFu, uint32_t scopeBranchId = 0xFFFFFFFFu);
    static void PrepareDeleteLabel(CMOXRequestDeleteLabel& request, uint32_t labelId, const CZQString& mainline);
    // The three texts as given (GetEnhancedLabelList chooses the first).
    static void PrepareGetEnhancedLabelList(CMOXRequestGetEnhancedLabelList& request, const CZQString& mainline,
                                            const CZQString& branch, const CZQString& nameFilter);
    // The rules stay the caller's: it clears them before they go.
    static void PrepareSearchLabel(CMOXRequestSearchLabel& request, CMOXRuleList* rules, const CZQString& mainline);

    // ---- changelist operations and commit (CMOXCommsChangelists.cpp) ----
    static constexpr int32_t kChangelistPageSize = 100;
    // Out lists are cleared first; the caller owns them. A reply that is
    // missing, of another class or without a list gives 16. total, when
    // given, receives the server's total.
    uint8_t GetChangelists(CMOXChangelistList*& list, const CZQString& mainline, bool pending, const CZQString& user,
                           int32_t page, int32_t* total, const CZQString& branch, int32_t sortColumn1,
                           bool ascending1, int32_t sortColumn2, bool ascending2);
    // 202: only the most recent results; the list is handed over with it.
    // The rules stay the caller's.
    uint8_t SearchChangelists(CMOXChangelistList*& list, const CZQString& mainline, bool pending,
                              const CZQString& user, int32_t page, int32_t* total, const CZQString& branch,
                              const CMOXRuleList* rules, int32_t sortColumn1, bool ascending1, int32_t sortColumn2,
                              bool ascending2);
    // The connection user's pending changelists made on the machine (the
    // client description when null).
    uint8_t GetChangelistsForDialogCombo(CMOXChangelistList*& list, const CZQString& branch,
                                         const CZQString& mainline, const CZQString* machine);
    uint8_t GetSingleChangelist(CMOXChangelistList*& list, const CZQString& mainline, bool pending,
                                uint32_t changelistId, uint8_t firstFlag);
    // Bundles of list requests (15 a bundle up to 100 mainlines, else 25)
    // on one connection. A failing bundle ends the walk with its status;
    // what earlier bundles brought stays in list. highestTotal, when given,
    // is the largest total of a mainline.
    uint8_t GetChangelistsAcrossAllMainlines(CMOXChangelistList*& list, const CZQStringList& mainlines, bool pending,
                                             const CZQString& user, int32_t page, int32_t* highestTotal);
    // Hosted in another program (the integration library), that listing
    // also tags each changelist with the mainline its request asked for;
    // the desktop client leaves the tag empty. Off until the library turns
    // it on; one switch for the process.
    static void SetTagsChangelistsWithMainline(bool on);
    static bool TagsChangelistsWithMainline();
    // Each list is emptied and filled with the reply's user ids (made when
    // null; the caller owns it).
    uint8_t GetUsersWithChangelists(const CZQString& mainline, const CZQString& branch, CAdvDynamicArray*& pending,
                                    CAdvDynamicArray*& committed);
    // changelistId: 0xFFFFFFFF at entry, the new id on success.
    uint8_t NewChangelist(const CZQString& mainline, const CZQString& name, uint32_t& changelistId,
                          const CZQString& branch);
    uint8_t RenameChangelist(const CZQString& mainline, uint32_t changelistId, const CZQString& name,
                             const CZQString& branch);
    // The mainline is the first component of the first event's repository.
    // 2 for no events, 11 when the first cannot be read; nothing is sent.
    uint8_t AddEventsToChangelist(uint32_t changelistId, const CMOXChangelistEventList* events);
    uint8_t RemoveChangelist(const CZQString& mainline, uint32_t changelistId);
    // Entry i of both lists names one action.
    uint8_t RemoveActionsFromChangelist(const CZQString& mainline, uint32_t changelistId,
                                        const CZQStringList& fileNames, const CZQStringList& repositoryPaths);
    // 11 without sending for destination 0xFFFFFFFF.
    uint8_t MoveActionsToNewChangelist(const CZQString& mainline, uint32_t changelistId, uint32_t destinationId,
                                       const CZQStringList& fileNames, const CZQStringList& repositoryPaths);
    // The commit: start, one send per add or check-in, end, each a whole
    // operation; the server's queue belongs to the session, so the caller
    // holds the connection across them (ServerConnect ... ServerDisconnect).
    // The server commits all the actions at the end or none of them; a
    // commit stopped before the end sends no end request.
    // 11 without sending for id 0xFFFFFFFF or no mainline.
    uint8_t StartChangelistCommit(const CZQString& mainline, uint32_t changelistId);
    // 11 without sending for no event. The signature stays the caller's.
    uint8_t SendAddFileForChangelistCommit(const CMOXChangelistAddEvent* event, const CElectronicSignature* signature);
    uint8_t SendCheckInFileForChangelistCommit(const CMOXChangelistCheckInEvent* event,
                                               const CElectronicSignature* signature);
    // The upload requests of a commit (shared with the command line).
    static void PrepareAddForChangelistCommit(CMOXRequestAddFile& request, const CMOXChangelistAddEvent& event,
                                              const CElectronicSignature* signature);
    static void PrepareCheckInForChangelistCommit(CMOXRequestCheckinFile& request,
                                                  const CMOXChangelistCheckInEvent& event,
                                                  const CElectronicSignature* signature);
    // The server's per-action results, attach status and text, handed over
    // with the exchange status when the reply holds results; else that
    // status, or 16 when it was 0. progress: the generic target.
    uint8_t EndChangelistCommit(CMOXCommitChangelistResultList*& results, uint8_t& attachStatus,
                                CZQString& attachError, CMOXProgressTarget* progress);
    // Queues the files of a check-in event (null: an empty event) on the
    // server for attachment to issue-tracker items.
    uint8_t QueueAttachFileList(const CMOXChangelistCheckInEvent* event);
    // Carries out the issue-tracker attachments queued for the session.
    uint8_t CommitAttachDefectAction();
    // The fills of the changelist requests, used by the operations above and
    // by commands that send their own. A listing: first flag 0, no branch,
    // computer or sort (-1); changelistId 0xFFFFFFFF lists.
    static void PrepareChangelistQuery(CMOXRequestGetChangelists& request, const CZQString& mainline, bool pending,
                                       const CZQString& user, uint32_t changelistId, int32_t page,
                                       int32_t pageSize);
    // The request gets a copy of the events.
    static void PrepareAddEventsToChangelist(CMOXRequestAddEditEventInChangelist& request, uint32_t changelistId,
                                             const CMOXChangelistEventList& events, const CZQString& mainline);
    // destinationId 0xFFFFFFFF removes the actions; entry i of both lists
    // names one action.
    static void PrepareMoveRemoveActions(CMOXRequestMoveRemoveEventsInChangelist& request,
                                         const CZQString& mainline, uint32_t changelistId, uint32_t destinationId,
                                         const CZQStringList& fileNames, const CZQStringList& repositoryPaths);
    static void PrepareRemoveChangelist(CMOXRequestRemoveChangelist& request, const CZQString& mainline,
                                        uint32_t changelistId);
    static void PrepareStartChangelistCommit(CMOXRequestStartChangelistCommitQueue& request,
                                             const CZQString& mainline, uint32_t changelistId);
    // ---- issue tracker (CMOXCommsIssueTracker.cpp) ----
    // Outs are null (or emptied) at entry and owned by the caller. Tracker
    // passwords travel scrambled. A refusal's text goes to errorText (when
    // given) as well as the last error; a reply of another class gives 16.
    // The server's connections, ordered by order number.
    uint8_t FetchZQDatabaseConfigurationsData(CMOXZQDatabaseConfigurationList*& connections);
    // record (may be null) names the connection; 16 without one in the reply.
    uint8_t FetchZQDatabaseConfiguration(uint32_t connectionID, const CMOXZQDatabaseConfiguration* record,
                                         CMOXZQDatabaseConfiguration*& connection);
    uint8_t SaveZQDatabaseConfigurationsData(const CMOXZQDatabaseConfigurationList& connections);
    // kept receives the connections the server did not remove.
    uint8_t RemoveZQDatabaseConfigurationsData(const CMOXZQDatabaseConfigurationList& connections,
                                               CMOXZQDatabaseConfigurationList& kept, bool force,
                                               const CZQString& replacement);
    // The projects (id, name) and their keys (id, key) of a tracker server;
    // each handed over when present, 16 when either is missing.
    uint8_t FetchZQDatabasesFromZQServer(const CZQString& address, const CZQString& portText,
                                         const CZQString& publicKey, CZQDropdownData*& projects,
                                         CZQDropdownData*& keys);
    // names is replaced by the reply's list on success, else kept.
    uint8_t SyncFieldLabelsWithVUDur(const CMOXZQDatabaseConfiguration& connection, CMOXFieldDisplayNameList& names);
    uint8_t GetRepoVUDurIntegrationSettings(const CZQString& mainline, const CZQStringList& repositories,
                                            CZQStringList& strings, CMOXZQProRepositoryIntegrationList*& settings);
    // A request the caller filled: the whole reply, the caller's to free
    // (null for another class).
    uint8_t GetRepoVUDurIntegrationSettings(CMOXRequestGetRepoVUDurIntegrationSettings& request,
                                            CMOXRequestGetRepoVUDurIntegrationSettingsResp*& reply);
    // Appends the records of the identified items (nothing sent for none).
    uint8_t ConvertItemIDListToExpandedZQCoreItemRecordList(const CZQString& user, const CZQString& password,
                                                           const CAttachItemIdentifierList& items,
                                                           const CMOXZQDatabaseConfiguration& connection,
                                                           CMOXExpandedZQCoreItemRecordList& records);
    // The item records of attach actions, one request per connection (the
    // identifiers of its actions, each once), each paired with its
    // connection; the rights and signature flag of each go into cache.
    uint8_t ConvertAttachActionListToExpandedZQCoreItemRecordList(const CZQString& user, const CZQString& password,
                                                                 const CMOXAttachActionList& actions,
                                                                 CMOXExpandedZQRecordWithConfigList& records,
                                                                 CMOXZQDbConfigSecurityMappingList& cache);
    uint8_t ConvertAttachActionListToExpandedZQCoreItemRecordListForZQConfig(
        const CZQString& user, const CZQString& password, const CMOXAttachActionList& actions,
        const CMOXZQDatabaseConfiguration& connection, CMOXExpandedZQRecordWithConfigList& records,
        CMOXZQDbConfigSecurityMapping& security);
    // records is replaced by the reply's; with goTo, status 6 gives an empty
    // list and 0, and asked-for items with none found give 15.
    uint8_t FetchZQItemDataForAttach(uint32_t itemType, const CZQString& user, const CZQString& password,
                                     const CMOXZQDatabaseConfiguration& connection, uint32_t filterID,
                                     const CAdvDynamicArray* recordIDs, bool goTo,
                                     CMOXExpandedZQCoreItemRecordList& records, CZQString& errorText);
    // The user's rights on an item type go into security under that type,
    // with the connection's signature flag.
    uint8_t FetchZQCoreItemSecurity(uint32_t itemType, const CZQString& user, const CZQString& password,
                                    const CMOXZQDatabaseConfiguration& connection,
                                    CMOXZQDbConfigSecurityMapping& security, CZQString& errorText);
    // What the item browser lists for one item type: records replaced,
    // filters, column settings and term names handed over, ids copied; with
    // includeSecurity also the rights and the signature flag.
    uint8_t FetchFullZQItemDataForVUDurIntegration(uint32_t itemType, const CZQString& user, const CZQString& password,
                                                   const CMOXZQDatabaseConfiguration& connection,
                                                   CMOXExpandedZQCoreItemRecordList& records,
                                                   CMOXZQDefectFilterList*& filters,
                                                   CMOXZQDefectColumnUserSettings*& columns,
                                                   CMOXZQDefectRenamableFields*& terms, CAdvDynamicArray& ids,
                                                   bool includeSecurity, CZQSecurityInfoList*& security,
                                                   bool& signatureRequired, CZQString& errorText);
    uint8_t FetchDefectSpecificData(const CZQString& user, const CZQString& password,
                                    const CMOXZQDatabaseConfiguration& connection, int32_t recordID, uint8_t& flag,
                                    CVRDate& firstDate, CVRDate& secondDate, CListOfFieldDropdownList*& values,
                                    CZQString& errorText);
    // The workflow event the attach dialog offers for the connection's
    // defects, with its display information (the caller owns it; null when
    // the server sends none), and the reply's flag and value.
    uint8_t FetchMOXZQProEventWithDisplayInfo(const CZQString& user, const CZQString& password,
                                              const CMOXZQDatabaseConfiguration& connection,
                                              CMOXZQProEventWithDisplayInfo*& event, CZQString& errorText,
                                              uint8_t& flag, uint32_t& value);
    // The whole reply (null for another class).
    uint8_t GetMOXViewZQDefectDlg(uint32_t itemID, const CZQString& user, const CZQString& password,
                                  const CMOXZQDatabaseConfiguration& connection,
                                  CMOXRequestFetchZQDefectViewByDefectIdResp*& reply);
    // 16 when the reply has no list.
    uint8_t GetBrindelDefectFilterList(CMOXZQDefectFilterList*& filters, const CZQString& user,
                                       const CZQString& password, const CMOXZQDatabaseConfiguration& connection);
    // External trackers: a missing payload is handed over as null, status 0.
    uint8_t GetExternalIssueConnectionList(const CZQString& user, const CZQString& password,
                                           CMOXExternalIssueConnectionList*& connections, CZQString& errorText);
    uint8_t GetExternalIssueFilterList(const CZQString& user, const CZQString& password, const CZQString& connection,
                                       CZQStringList*& filters, CZQString& errorText);
    uint8_t GetExternalIssueItemList(const CZQString& user, const CZQString& password, const CZQString& connection,
                                     const CZQString& filter, CMOXExternalIssueItemList*& issues,
                                     CZQString& errorText);
    uint8_t GetExternalIssueCustomFields(const CZQString& user, const CZQString& password,
                                         const CZQString& connection, const CZQStringList* issueIDs, bool withDetails,
                                         CMOXExternalIssueItem*& issue, CMOXExternalIssueCustomFieldList*& fields,
                                         CZQString& errorText);
    uint8_t GetExternalIssuePluginList(bool activeOnly, CMOXExternalIssuePluginList*& plugins);
    // valid is false and message empty at entry; a refusal's text goes to message.
    uint8_t ExternalIssueValidateFixWorkflow(const CZQString& user, const CZQString& password,
                                             const CZQString& connection, const CZQStringList* issueIDs,
                                             const CMOXExternalIssueCustomFieldList* values, bool& valid,
                                             CZQString& message);
    uint8_t ExternalIssueProcessAttachments(const CZQString& user, const CZQString& password, const CZQString& branch,
                                            const CMOXExternalIssueAttachmentList* attachments,
                                            CMOXExternalIssueFailedAttachmentList*& failed, CZQString& errorText,
                                            uint32_t changelist, uint8_t toChangelist);
    // Links between changes and tracker items.
    uint8_t SaveBrindelEventActions(const CMOXFixDefectActionList* actions);
    // The actions kept with a changelist instead of carried out at once; a
    // refusal's text is the last error (ResultOf).
    uint8_t SaveBrindelEventActionsToChangelist(const CMOXFixDefectActionList* actions, const CZQString& mainline,
                                                uint32_t changelistID);
    // attachStatus and attachError come from a reply of the class whatever
    // the exchange status.
    uint8_t AttachToBrindel(const CMOXAttachActionList& attachActions, const CMOXFixDefectActionList& fixActions,
                            uint8_t& attachStatus, CZQString& attachError, uint8_t flag);
    uint8_t DetachChangelistFromDefects(const CMOXDetachActionList& actions, const CZQString& user,
                                        const CZQString& password, uint8_t flag);
    // Either out may stay null; a reply of another class is not an error here.
    uint8_t GetZQCoreItemListForBranch(const CZQString& mainline, const CZQString& branch, uint32_t itemType,
                                       CZQStringList*& items, CAdvDynamicArray*& ids, uint8_t flag);
    uint8_t GetBranchListForZQCoreItem(const CZQString& mainline, const CMOXZQDatabaseConfiguration& connection,
                                       uint32_t itemType, uint32_t recordID, CAdvDynamicArray*& branches,
                                       CAdvDynamicArray*& second);
    uint8_t GetChangeObjectListForZQCoreItem(const CZQString& mainline, const CZQString& text, uint32_t firstID,
                                             uint32_t secondID, CMOXChangeObjectList*& changes);
    // How the changes of a changelist, item or label (the kinds and id of
    // the request) spread across branches: lines on status 0 (null when
    // the reply has none) and, when count is given, the reply's total.
    uint8_t GetTrackChangesList(const CZQString& mainline, const CZQString& branch, const CZQString& sourceText,
                                int16_t sourceKind, uint32_t sourceID, CZQStringList*& lines, uint32_t* count,
                                CMOXProgressTarget* progress);
    // The same for given change objects (the request sends a copy; null
    // sends an empty list).
    uint8_t GetTrackChangesList(const CZQString& mainline, const CZQString& branch,
                                const CMOXChangeObjectList* changes, CZQStringList*& lines, uint32_t* count,
                                CMOXProgressTarget* progress);
    // The branch goes first on the wire, the mainline second.
    uint8_t GetDuplicateChangesList(const CZQString& mainline, const CZQString& branch, const CZQString& sourceText,
                                    int16_t sourceKind, uint32_t sourceID, CMOXChangeObjectList*& changes);
    // The list request as GetDuplicateChangesList and the command line fill it.
    static void PrepareDuplicateChangesList(CMOXRequestGetDuplicateChangesList& request, const CZQString& mainline,
                                            const CZQString& branch, const CZQString& sourceText,
                                            int16_t sourceKind, uint32_t sourceID);
    // The duplication request as its callers fill it: the changes (they stay
    // the caller's), the mainline, both branches, the comment, the label to
    // apply and whether it is a preview.
    static void PrepareDoDuplicateChanges(CMOXRequestDoDuplicateChanges& request, const CMOXChangeObjectList* changes,
                                          const CZQString& mainline, const CZQString& sourceBranch,
                                          const CZQString& destinationBranch, const CZQString& comment,
                                          const CZQString& labelToApply, bool preview);
    // The request is the caller's; reply is the server's whole reply of the
    // class (the caller frees it), else null.
    uint8_t DoDuplicateChanges(CMOXRequestDoDuplicateChanges& request, CMOXRequestDoDuplicateChangesResp*& reply,
                               CMOXProgressTarget* progress);
    // ---- code reviews (CMOXCommsCodeReview.cpp) ----
    // Payloads are handed over (the caller owns them) only on status 0; a
    // missing payload leaves the out pointer as it was. Comments name their
    // review file.
    uint8_t GetCodeReview(const CZQString& mainline, uint32_t reviewID, CMOXCodeReview*& review,
                          CMOXCodeReviewFileList*& files);
    // The filter stays the caller's; null sends none.
    uint8_t GetCodeReviewList(const CZQString& mainline, const CMOXRuleList* filter, CMOXCodeReviewList*& reviews);
    uint8_t GetCodeReviewHistory(const CZQString& mainline, uint32_t reviewID, CMOXCodeReviewEventList*& events);
    uint8_t CreateCodeReview(const CZQString& mainline, const CMOXCodeReview& review, uint32_t& newID);
    uint8_t EditCodeReview(const CZQString& mainline, const CMOXCodeReview& review);
    uint8_t StartCodeReview(const CZQString& mainline, uint32_t reviewID, const CVRDateTime& dueDate,
                            const CAdvDynamicArray& reviewers, const CZQString& notes);
    uint8_t DeleteCodeReview(const CZQString& mainline, uint32_t reviewID);
    uint8_t AddFileToCodeReview(const CZQString& mainline, uint32_t reviewID, uint32_t branchID,
                                uint32_t branchFileID, const CZQString& repository, const CZQString& fileName,
                                const CAdvDynamicArray& versions);
    // A bundle of add-file requests; reply gets the bundle reply (null when
    // of another class) once connected.
    uint8_t AddMultipleFilesToCodeReview(CMOXRequestBundledRequests* bundle, CMOXRequestBundledRequestsResp*& reply);
    uint8_t MarkCodeReviewFilesComplete(const CZQString& mainline, uint32_t reviewID,
                                        const CAdvDynamicArray& reviewFileIDs, uint32_t reviewerID);
    uint8_t UnmarkCodeReviewFilesAsComplete(const CZQString& mainline, uint32_t reviewID,
                                            const CAdvDynamicArray& reviewFileIDs, uint32_t reviewerID);
    uint8_t DeleteCodeReviewFile(const CZQString& mainline, uint32_t reviewID, uint32_t reviewFileID);
    // The exchange's status, or the first refused member's (its reason the
    // last error, its 1-based position in refusedAt when given); the other
    // members' deletions stand.
    uint8_t DeleteMultipleCodeReviewFiles(CMOXRequestBundledRequests* bundle, uint32_t* refusedAt = nullptr);
    uint8_t AddEditCodeReviewComment(const CZQString& mainline, uint32_t reviewFileID,
                                     const CMOXCodeReviewComment& comment);
    uint8_t MoveCodeReviewComment(const CZQString& mainline, uint32_t reviewFileID,
                                  const CMOXCodeReviewComment& comment);
    uint8_t DeleteCodeReviewComment(const CZQString& mainline, uint32_t reviewFileID, uint32_t commentID);
    uint8_t GetCodeReviewCommentsForFile(const CZQString& mainline, const CZQString& repository,
                                         const CZQString& fileName, uint8_t flag,
                                         CMOXCodeReviewCommentList*& comments);
    // The reply's texts are appended to texts.
    uint8_t GetRepositoryCodeReviewSettings(const CZQString& mainline, const CZQStringList& repositories,
                                            CZQStringList& texts, CMOXCodeReviewRepoSettingsList*& settings);
    uint8_t SetCodeReviewForChangelist(const CZQString& mainline, uint32_t reviewID, uint32_t changelistID);
    // On status 0 differences takes the reply's list, even when it has none.
    uint8_t GetContentDifferencesForReviewFile(const CZQString& mainline, uint32_t reviewFileID,
                                               CMOXContentDifferenceList*& differences,
                                               const CZQString& firstVersion, const CZQString& secondVersion,
                                               const structEdScriptGenOptions& options);

    // ---- users and security (CMOXCommsUsers.cpp) ----
    // An electronic signature for the mainline: user, password and reason
    // checked by the server (the password wiped from the request once
    // sent). failedAttempts goes in and comes back as the server counts it;
    // loggedOff: the server ended the session. signature: the server's, on
    // success.
    CMOXResult ValidateSignature(const CZQString& mainline, const CZQString& user, const CZQString& password,
                                 const CZQString& reason, uint32_t& failedAttempts, bool& loggedOff,
                                 std::unique_ptr<CElectronicSignature>& signature);
    // Lists go to the caller (who owns them); a reply without its list gives
    // 16 and leaves the out pointer as it was. Passwords in caller-built
    // requests travel scrambled and are never logged.
    // The user lists hand the server's timestamps to the cache.
    uint8_t GetUserList(CMOXUserDetailList*& users);
    // Every user's summary into users (replaced), 16 when the reply has no
    // list; the server's timestamps go to the cache and when gets the user
    // summaries' one (only when the list came).
    uint8_t GetUserSummaryList(std::vector<CMOXUserSummaryEntry>& users, CVRDateTime& when);
    // The user named by the record's login name, copied into it; 16 for a
    // null record, an empty name or no such user (the record is unchanged).
    uint8_t RefreshUser(CMOXUserDetail* user);
    uint8_t RemoveUser(const CZQString& userName);
    uint8_t SetUserInfo(CMOXRequestSetUserInfo& request);
    // On success the password-expired flag is cleared.
    uint8_t ChangeOwnPassword(CMOXRequestChangePassword& request);
    // The group lists hand the server's timestamps to the cache and when
    // gets the security groups' one (only when the list came).
    uint8_t GetSecurityGroupList(CMOXSecurityGroupList*& groups, CVRDateTime& when);
    uint8_t GetSecurityGroupList(CMOXSecurityGroupList*& groups);
    uint8_t GetSecurityGroupSummaryList(CMOXSecurityGroupList*& groups, CVRDateTime& when);
    uint8_t GetSecurityGroupSummaryList(CMOXSecurityGroupList*& groups);
    // The group named by the record, copied into it; 16 as RefreshUser.
    uint8_t RefreshSecurityGroup(CMOXSecurityGroup* group, CVRDateTime& when);
    uint8_t RefreshSecurityGroup(CMOXSecurityGroup* group);
    uint8_t SetSecurityGroupInfo(CMOXRequestSetSecGroupInfo& request);
    uint8_t RemoveSecurityGroup(const CZQString& groupName);
    uint8_t DuplicateSecurityGroup(uint32_t groupId);
    // newGroup asks for a new group's template (no name sent); else edit
    // asks for the group to edit, otherwise to view. Both out pointers are
    // cleared first; hasSpecific is set only when the branch list came.
    uint8_t GetSecurityGroupDetail(const CZQString& groupName, CMOXSecurityGroupDetail*& detail,
                                   CMOXBranchesWithSpecificSecurity*& branches, bool& hasSpecific, bool newGroup,
                                   bool edit);
    uint8_t SetSecurityGroupDetail(const CMOXSecurityGroupDetail& detail);
    // One bundle: the repository's security (mainline taken from the path)
    // and every group. Both out pointers are cleared first; a missing part
    // stays null.
    uint8_t GetRepositorySecurityProperties(const CZQString& repositoryPath, const CZQString& branch,
                                            CRepositorySecurityEditInfo*& info, CMOXSecurityGroupList*& groups);
    uint8_t SetRepositorySecurityProperties(const CRepositorySecurityEditInfo& info);
    uint8_t GetGlobalUserList(CVRUserList*& users);
    // Sends a copy of the names.
    uint8_t RetrieveGlobalUsers(const CZQStringList& userNames);

    // ---- shelf operations (CMOXCommsShelves.cpp) ----
    // The shelf with that id (a copy the caller owns) when the server answers
    // exactly one shelf; shelf is left as it was otherwise.
    uint8_t GetShelf(const CZQString& mainline, uint32_t shelfId, CMOXShelf*& shelf);
    // shelves receives the reply's list on success and is left as it was
    // without one (the caller owns it).
    uint8_t GetShelfList(const CZQString& mainline, const CZQString& branch, bool includeShared, bool allUsers,
                         CMOXShelfList*& shelves);
    // The shelf stays the caller's; 11 without one, nothing sent. errorText:
    // the server's text of a refusal, else empty.
    uint8_t AddEditShelf(const CZQString& mainline, const CMOXShelf* shelf, CZQString& errorText);
    uint8_t DeleteShelf(const CZQString& mainline, uint32_t shelfId, CZQString& errorText);
    // The fills of the shelf requests, used by the operations here and by
    // commands that send their own: a listing (shelf id 0xFFFFFFFF, no name
    // or owner), a shelf record to send (it stays the caller's), a deletion.
    static void PrepareGetShelfList(CMOXRequestGetShelfList& request, const CZQString& mainline,
                                    const CZQString& branch, bool includeShared, bool allUsers);
    static void PrepareAddEditShelf(CMOXRequestAddEditShelf& request, const CZQString& mainline, CMOXShelf* shelf);
    static void PrepareDeleteShelf(CMOXRequestDeleteShelf& request, const CZQString& mainline, uint32_t shelfId);
    // Caller-built requests; a reply of the expected class is handed over
    // (the caller owns it and the file it names). The contents stay in a
    // temporary file named: the temporary name, ".", the shelved file's own
    // name (when the server names one plain file).
    // Shelves one file (caller-built request); a returned original or
    // latest version is placed and recorded through cache (see
    // HandleShelveFileResp), and its local result goes into the reply's
    // status. Returns the exchange status.
    uint8_t ShelveSingleFile(CMOXRequestShelveFile& request, CMOXRequestShelveFileResp*& reply, bool makeWritable,
                             CMOXCachedClientHiddenFile*& cache, CMOXProgressTarget* progress);
    // The same for a bundle of shelve requests, per member.
    uint8_t ShelveMultipleFiles(CMOXRequestBundledRequests& bundle, CMOXRequestBundledRequestsResp*& reply,
                                bool makeWritable, CMOXCachedClientHiddenFile*& cache, CMOXProgressTarget* progress);
    // The local step for one shelved file: the reply's status when not 0 or
    // when the reply is flagged as failed (the general error for a flagged
    // one without a status); 0 when no version was asked for or none came
    // back; else the version is
    // placed through the transfer engine (29 when it cannot be; errorText,
    // when given, says why) and left writable or read-only as makeWritable
    // says.
    static uint8_t HandleShelveFileResp(const CMOXRequestShelveFile& request, CMOXRequestShelveFileResp& reply,
                                        bool makeWritable, CMOXCachedClientHiddenFile*& cache,
                                        CZQString* errorText = nullptr);
    uint8_t UnshelveSingleFileToTemp(CMOXRequestUnshelveFile& request, CMOXRequestUnshelveFileResp*& reply);
    // progress: the file-transfer target (receiving), cancellable.
    uint8_t UnshelveSingleFile(CMOXRequestUnshelveFile& request, CMOXRequestUnshelveFileResp*& reply,
                               CMOXProgressTarget* progress);
    uint8_t UnshelveMultipleFiles(CMOXRequestBundledRequests& bundle, CMOXRequestBundledRequestsResp*& reply,
                                  CMOXProgressTarget* progress);
    uint8_t DeleteSingleShelvedFile(CMOXRequestDeleteShelvedFile& request, CMOXProgressTarget* progress);
    uint8_t DeleteMultipleShelvedFiles(CMOXRequestBundledRequests& bundle, CMOXProgressTarget* progress);

    // ---- removal and repository changes (CMOXCommsRepositoryChanges.cpp) ----
    // Each connects on demand, sends one request, disconnects and returns
    // the status; the server's text of a refusal is the last error text.
    // Caller-built requests stay the caller's.
    // progress: the file-transfer target, showing the server's counts unless
    // that choice was made before; sent without the busy cursor.
    uint8_t RemoveFile(CMOXRequestDeleteFileOrDirectory& request, CMOXProgressTarget* progress);
    // errorText: the reply's text when the status is not 0 and a reply came,
    // else empty.
    uint8_t RestoreFileOrDir(CMOXRequestUndeleteFileOrDirectory& request, CZQString& errorText);
    uint8_t RemoveRepository(CMOXRequestDeleteFileOrDirectory& request);
    // text: the reply's text whenever a reply came, also on success.
    uint8_t CreateRepository(CMOXRequestAddRepository& request, CZQString& text);
    // The same from values: the repository name made below parentPath on
    // branch, the reply's text as the result's.
    CMOXResult CreateRepository(const CZQString& branch, const CZQString& parentPath, const CZQString& name,
                                const CZQString& comment);
    // Without the busy cursor and without progress.
    uint8_t RemoveFile(const CZQString& branch, const CZQString& repositoryPath, const CZQString& fileName,
                       const CZQString& comment, bool recursive, bool destroy);
    // The three texts go in this order: repositoryPath, fileName, branch (the
    // server reads the first as the user whose check-out is voided).
    uint8_t VoidCheckoutFile(const CZQString& branch, const CZQString& fileName, const CZQString& repositoryPath);
    // The check-outs of files by users (user, then file path) voided in one
    // bundle; the first refused member gives its status.
    CMOXResult VoidCheckouts(const CZQString& branch, const std::vector<std::pair<CZQString, CZQString>>& userAndFile);
    // With refuseShared a shared file is refused with 138 and nothing changes.
    uint8_t RenameFileOrRepo(const char* branch, const char* repositoryPath, const char* oldName,
                             const char* newName, const char* comment, bool refuseShared);
    // progress: the generic target, cancellable. fileName is empty when a
    // repository moves.
    uint8_t MoveFileOrRepository(bool movingRepository, const CZQString& branch, const CZQString& repositoryPath,
                                 const CZQString& destinationRepositoryPath, const CZQString& fileName,
                                 const CZQString& comment, CMOXProgressTarget* progress);
    // newFile: the new file's record taken out of the reply (the caller owns
    // it), null without one. attachActions stays the caller's: copies of the
    // actions whose version is 0 go with the copy, naming the new file
    // ("branch::repository/name").
    uint8_t CopyRepositoryFile(const CZQString& sourceBranch, const CZQString& sourceRepositoryPath,
                               const CZQString& sourceFileName, const CZQString& sourceVersion,
                               const CZQString& destinationBranch, const CZQString& destinationRepositoryPath,
                               const CZQString& destinationFileName, const CZQString& comment, bool firstFlag,
                               bool secondFlag, CMOXFileListObj*& newFile, CMOXProgressTarget* progress,
                               const CMOXAttachActionList* attachActions);
    // One exchange without progress; text receives the reply's text after a
    // refusal (with onSuccessToo: whenever a reply came), else it is empty.
    uint8_t ExchangeForText(CZQRequest& request, bool onSuccessToo, CZQString& text);
    // The event fields the removal and move operations and the command line
    // fill alike (the command line adds its machine name).
    static void PrepareRemoveEvent(CMOXChangelistRemoveEvent& event, const CZQString& branch,
                                   const CZQString& repositoryPath, const CZQString& fileName,
                                   const CZQString& comment, bool recursive, bool destroy);
    static void PrepareMoveEvent(CMOXChangelistMoveEvent& event, bool movingRepository, const CZQString& branch,
                                 const CZQString& repositoryPath, const CZQString& destinationRepositoryPath,
                                 const CZQString& fileName, const CZQString& comment);
    // The event's mainline is the first component of repositoryPath and its
    // path repositoryPath + "/" + fileName, as the request carries them.
    uint8_t UpdateComments(const CZQString& branch, const CZQString& repositoryPath, const CZQString& fileName,
                           const CZQString& comment, int16_t eventType, uint32_t eventRecordId);

    // ---- adds and bulk gets (CMOXCommsAdd.cpp) ----
    // The caller owns the requests and the replies handed back (a reply of
    // another class is freed and null handed back). progress becomes the
    // file-transfer target for the exchange (sending for the adds, receiving
    // for the get), showing byte counts unless that choice was made before
    // (single adds always; bundles of one member).
    // One file: the returned copy (or the local file) put in place through
    // the transfer engine's add step (see CMOXTransferEngine::PlaceAddedFile;
    // ask and workingFolder as in CMOXAddLocalWork). A reply of another class
    // gives its status byte, or 16 without one; 29 when the file cannot be
    // put in place, 76 when the folder question is cancelled. crc: the placed
    // file's CRC-32 when it was moved or copied.
    uint8_t AddMOXFile(const CMOXAddDirectoryAsk& ask, CMOXRequestAddFile& request, CMOXRequestAddFileResp*& reply,
                       int32_t& directoryAnswer, uint32_t& crc, CMOXProgressTarget* progress,
                       bool createWithoutAsking, const CZQString& workingFolder = CZQString());
    // A bundle of add requests: each member the server accepted is put in
    // place; one that cannot be gets 29 in its sub-reply. 16 when a member
    // failed or is of another kind (the others are handled) or no bundle
    // reply came; 76 at once when the folder question is cancelled.
    uint8_t AddMultipleFiles(const CMOXAddDirectoryAsk& ask, CMOXRequestBundledRequests& bundle,
                             CMOXRequestBundledRequestsResp*& reply, int32_t& directoryAnswer,
                             CMOXProgressTarget* progress, bool createWithoutAsking,
                             const CZQString& workingFolder = CZQString());
    // A bundle of get and check-out requests, only sent: the bundle's own
    // failure text, else the first member's error text, is the last error
    // text. Returns the exchange status.
    uint8_t GetMultipleFiles(CMOXRequestBundledRequests& bundle, CMOXRequestBundledRequestsResp*& reply,
                             CMOXProgressTarget* progress);
    // The file-transfer target for a request: direction (1 sending, 2
    // receiving, 0 untouched) set, byte counts chosen when asked and not
    // chosen before, cancellable.
    static CMOXProgressUse FileTransferUse(CMOXProgressTarget* target, int16_t direction, bool byteCounts);
    // A local result in a reply: its status, and the failure flag with it.
    static void SetLocalResult(CZQRequestResponse& reply, uint8_t result);

    // ---- working directories and shadow folders (CMOXCommsWorkdirs.cpp) ----
    // Each connects on demand, sends one request (busy cursor shown),
    // disconnects and returns the status. Lists go to the caller (who owns
    // them); a list the reply lacks leaves its out pointer null with status 0.
    // "This computer" is the connection's client description.
    static const char* const kCreateFolderQuestion;  // %s: the folder
    static const char* const kCreateFolderError;     // %s: the folder
    uint8_t GetWorkingDirectoriesForLocalMachine(CMOXWorkingDirList*& list);
    // Every computer's mappings and the branches they name.
    uint8_t GetWorkingDirectories(CMOXWorkingDirList*& list, CMOXBranchList*& branches);
    // computer: null for this computer.
    uint8_t RemoveWorkingDirectory(const CZQString& repository, uint32_t branchId, const CZQString* computer);
    // For this computer a missing local folder is made first (with its
    // parents; asked through questions unless createWithoutAsking): 76 when
    // the answer is not Yes or it cannot be made, nothing sent. On the
    // server's success the folder's metadata file records branch, repository
    // and the reply's ids (29 with the last error text when the folder, made
    // again if it went missing, or its metadata file cannot be written).
    // sendEmptyFolder sends an empty folder instead of localFolder.
    // conflictResolution: 0 none (another branch and repository using the
    // folder gives 23), 1 remove the existing setting, 2 keep it.
    uint8_t SetWorkingDirectory(const CMOXFolderQuestions& questions, const CZQString& branch,
                                const CZQString& repository, const CZQString& localFolder,
                                bool sendEmptyFolder, bool recursive, bool forThisComputer,
                                uint32_t conflictResolution, bool createWithoutAsking);
    // maps is false first and after any failure; text (when given) gets the
    // reply's text. An empty user is the connection's user.
    uint8_t DoesWorkingDirMapToChildOfRepository(const CZQString& branch, const CZQString& repository,
                                                 const CZQString& localFolder, bool& maps, CZQString* text,
                                                 const CZQString& user);
    // Null branch and repository ask for every shadow folder; list is taken
    // only on status 0.
    uint8_t GetShadowFolderStubList(const CZQString* branch, const CZQString* repository,
                                    CShadowFolderStubList*& list);
    uint8_t AddShadowFolder(const char* shadowPath, const char* repository, const char* branch, FileDate fileDate,
                            eEOLFormat eolFormat, bool recursive);
    uint8_t DeleteShadowFolder(const CZQString& shadowPath);
    // Asks the server to refill the shadow folder now.
    uint8_t UpdateShadowFolder(const CZQString& shadowPath);
    // Sends the record's values whose changed flag is set; 11 for a null
    // record, nothing sent.
    uint8_t UpdateShadowFolder(const CShadowFolderStub* shadow, bool fileDateChanged, bool eolFormatChanged,
                               bool recursiveChanged);
    // The request fields these operations and the command line fill alike.
    static void PrepareSetWorkDirectory(CMOXRequestSetWorkDirectory& request, const CZQString& branch,
                                        const CZQString& repository, const CZQString& folder, bool recursive,
                                        uint32_t conflictResolution);
    // Path, repository, branch, file date, end-of-line format and recursive
    // of the record; the end-of-line format marked given.
    static void PrepareAddShadowFolder(CMOXRequestAddShadowFolder& request, const CShadowFolderStub& values);
    // The shadow path and each changed flag with the record's value.
    static void PrepareShadowFolderChanges(CMOXRequestUpdateShadowFolder& request, const CShadowFolderStub& values,
                                           bool fileDateChanged, bool eolFormatChanged, bool recursiveChanged);
    // ---- server administration (CMOXCommsServerAdmin.cpp) ----
    // Each connects on demand, sends one request, disconnects and returns the
    // status. Out lists go to the caller, who owns them; dates come from the
    // server's timestamp list (unset when it lacks them), which also goes to
    // the cache. A reply of another class with status 0 gives 16.
    // options and databaseKind are cleared first; options missing gives 16.
    uint8_t GetServerOptions(CMOXOptions*& options, int32_t& databaseKind, CVRDateTime& when);
    // The same, and, when asked and present, the mainline options with their
    // date (handed over even when the server options are missing).
    uint8_t GetMainlineAndServerOptions(CMOXOptions*& options, int32_t& databaseKind, CVRDateTime& when,
                                        CMOXMainlineOptionsList*& mainlineOptions, CVRDateTime& mainlineWhen,
                                        bool wantMainlineOptions);
    // The record stays the caller's.
    uint8_t SetServerOptions(const CMOXOptions* options);
    // Caller-built requests; the reply when of the expected class, else null.
    uint8_t GetServerLog(CMOXGetFilteredServerLog& request, CMOXGetFilteredServerLogResp*& reply);
    uint8_t GetServerLogByDateTimeRange(CMOXRequestGetFilteredLogByDateTimeRange& request,
                                        CMOXRequestGetFilteredLogByDateTimeRangeResp*& reply);
    uint8_t DeleteServerLogAll();
    uint8_t DeleteServerLogByDate(const CVRDateTime& cutOff);
    // The queued mail (the caller owns it); a reply without a list, or one
    // that cannot be read whole, gives 16.
    uint8_t GetMailMessageList(CZQMailMessageList*& messages);
    // Deletes (or sends again) the queued mail messages with these ids.
    uint8_t ProcessMailMessageList(const CAdvDynamicArray& messageIds, bool deleteThem);
    // One bundle with the wanted lists (named filters for use, custom field
    // definitions, user summaries); a member the server refused is skipped
    // and its out pointer stays null. Out pointers are cleared first; with
    // nothing wanted nothing is sent.
    uint8_t GetFiltersCustomFieldsUserSummaryList(CMOXNamedFilterList*& filters,
                                                  std::vector<CMOXUserSummaryEntry>*& summaries,
                                                  CMOXCustomFieldList*& fields, CVRDateTime& filtersWhen,
                                                  CVRDateTime& summariesWhen, CVRDateTime& fieldsWhen,
                                                  bool wantFilters, bool wantFields, bool wantSummaries);
    uint8_t GetNamedFilterList(CMOXNamedFilterList*& filters, CVRDateTime& when, bool forEditing);
    // The filter stays the caller's; adding and changing send the same request.
    uint8_t AddNamedFilter(const CMOXNamedFilter* filter);
    uint8_t ChangeNamedFilter(const CMOXNamedFilter* filter);
    uint8_t DeleteNamedFilters(const CAdvDynamicArray& filterIds);
    uint8_t GetProxyServerItemList(CMOXProxyServerItemList*& proxies);
    // The item stays the caller's.
    uint8_t AddProxyServerItem(const CMOXProxyServerItem* item);
    uint8_t EditProxyServerItem(const CMOXProxyServerItem* item);
    uint8_t RemoveProxyServerItems(const CAdvDynamicArray& itemIds);

    // ---- database connections, indexing server, bookmarks (CMOXCommsDatabase.cpp) ----
    // Each connects on demand, sends one request, disconnects and returns the
    // status; with status 0 a reply that is missing or of another class gives
    // 16. Out values keep what they held when the exchange fails.
    // One 1743 request per connection in one bundle (its flag byte cleared);
    // a bundle reply is handed back (the caller owns it). No connection:
    // nothing is sent, 0, reply left as it was.
    uint8_t GetTavrinDbsForRDBMSConnectionList(const CZQDbRDBMSConnectionList& connections,
                                               CMOXRequestBundledRequestsResp*& reply);
    // Status 94 (old database format) still delivers the values.
    uint8_t GetTavrinDbsForRDBMSConnection(const CZQString& source, CZQStringList& inUse, CZQStringList& available,
                                           CZQString& serverDatabase, CZQString& text);
    // The reply's connections are copied into connections, and its data
    // source names into names when given.
    uint8_t GetRDBMSConnectionList(CZQDbRDBMSConnectionList& connections, CZQStringList* names);
    uint8_t GetAvailableMainlinesForRDBMSConnection(const CZQString& source, CZQStringList& available);
    uint8_t GetInUseMainlinesForRDBMSConnection(const CZQString& source, CZQStringList& inUse);
    // The request carries a copy of the connection, marked new (record id
    // 0xFFFFFFFF) when asNew is set.
    static void PrepareAddEditRDBMSConnection(CMOXRequestAddEditRDBMSConnection& request,
                                              const CZQDbRDBMSConnection& connection, bool asNew);
    // Sends a copy marked new; the caller's record is unchanged.
    uint8_t AddRDBMSConnection(const CZQDbRDBMSConnection& connection);
    uint8_t UpdateRDBMSConnection(const CZQDbRDBMSConnection& connection);
    uint8_t DeleteRDBMSConnection(uint32_t recordId);
    // Null connection: 16 without connecting.
    uint8_t TestRDBMSConnection(const CZQDbRDBMSConnection* connection, uint32_t& result, CZQString& text);
    // One change/convert server database request (1744) carrying a copy of
    // the connection and the three flags. A reply of that class is handed
    // back whatever the status (the caller owns it); otherwise reply is null.
    uint8_t ChangeConvertServerDB(const CZQDbRDBMSConnection& connection, bool convert, bool validateOnly,
                                  bool createTables, CMOXRequestChangeConvertServerDBResp*& reply);
    uint8_t GetIndexingServerInfo(bool& running, uint32_t& memoryUsageMB, uint32_t& indexSizeMB,
                                  CZQString& version);
    // The whole transferred log file as text.
    uint8_t GetIndexingServerLog(CZQString& text);
    // succeeded: status 0 and a reply of the control class.
    uint8_t IndexingServerControl(bool start, bool& succeeded);
    // On status 0 with the right reply, bookmarks takes the reply's list
    // (null when it had none; the caller owns it); not cleared first.
    uint8_t GetBookmarks(CMOXBookmarkList*& bookmarks);
    // The list stays the caller's.
    uint8_t SaveBookmarks(const CMOXBookmarkList* bookmarks, uint8_t mode);
    // Sends a clone.
    uint8_t AddEditBookmark(const CMOXBookmark& bookmark);
    uint8_t RemoveBookmark(const CZQString& text, uint32_t bookmarkId);

    // ---- report operations (CMOXCommsReports.cpp) ----
    // The stored definitions, owned by the caller; null first; 16 without a list.
    uint8_t GetReportsList(CMOXReportList*& list);
    // Sends the definition (not owned); isNew adds it, else it is changed.
    uint8_t AddEditReport(const CMOXReport& report, bool isNew);
    uint8_t DeleteReport(uint32_t reportId);
    // The names, and the identifiers when identifiers is given (asked for
    // then only); the outs are not cleared first; 16 without names.
    uint8_t GetStylesheetsForReportType(int16_t reportType, CZQStringList*& names, CZQStringList** identifiers);
    // Runs a stored report: the lines (owned by the caller; null first) and
    // the reply's text; 16 without lines, the text then untouched. progress
    // is the cancellable generic target.
    uint8_t GenerateReport(uint32_t reportId, const CZQString& branch, const CZQString& repository,
                           CReportLineList*& lines, CZQString& text, CMOXProgressTarget* progress);
    // The same for a definition that is sent whole (not owned).
    uint8_t GenerateQuickReport(const CMOXReport& report, const CZQString& branch, const CZQString& repository,
                                CReportLineList*& lines, CZQString& text, CMOXProgressTarget* progress);
    uint8_t RunExternalReport(const CZQString& reportId, const CZQString& parameters, uint32_t outputType);
    uint8_t FetchExternalReportFileName(CZQString& fileName, bool& runLocally, CMOXProgressTarget* progress);
    // The result file, renamed in its temporary folder to its name, "." and
    // the server's file type (letters, digits, "-" and "_" only), never
    // replacing a file; localFile is that path and the caller owns the file.
    uint8_t RequestRetrieveExternalReportResult(const CZQString& resultName, CZQString& localFile,
                                                CZQString& serverFileName);
    uint8_t ExecClientPluginCmd(const CZQString& pluginGuid, const CZQString& command, CZQString& result);
    // The list is emptied, then filled; 11 without a list (nothing sent).
    uint8_t RequestExternalReportList(const CZQString& serviceId, CMOXExternalReportInfoList* list);
    // The list is emptied, then filled with copies.
    uint8_t GetExternalReportingServices(CVRReportPluginInfoList& services);
    // info becomes a copy of the server's record; unchanged on failure.
    uint8_t GetReportPluginInfoForGUID(const CZQString& guid, CVRReportPluginInfo& info);

    // Connects, exchanges the request with progress set as the generic
    // target (cancellable ones get the session when withCancel), hands the
    // reply over whatever the status, disconnects.
    uint8_t ExchangeWithProgress(CZQRequest& request, CMOXProgressTarget* progress, bool withCancel,
                                 CZQRequestResponse*& reply);

protected:
    friend class CMOXCommsChannel;  // its exchanges show their file transfer
    // The date-time at a 1-based index of a server timestamp list; unset
    // when the list is null or lacks it.
    static void TimestampAt(const CVRDateTimeList* list, uint32_t index, CVRDateTime& when);
    // Runs one operation of the common pattern: connect, exchange, judge the
    // reply's class (T), disconnect. take is called with the reply on
    // success and returns the status (e.g. 16 for a missing payload).
    template <class Reply, class Take>
    uint8_t RunOperation(CZQRequest& request, Take take, bool noBusyCursor = false);
    // The take of an operation whose reply carries nothing for the caller.
    static uint8_t TakeNothing(CZQRequestResponse&) { return CMOXCommsStatus::kOK; }
    // The same with progress shown as use says. With acceptMore a status
    // 202 (more follows) with a reply of class T is taken too and returned.
    template <class Reply, class Take>
    uint8_t RunOperation(CZQRequest& request, const CMOXProgressUse& use, Take take, bool acceptMore = false);
    // Connects and exchanges with progress shown as use says; the reply goes
    // to the caller whatever the status. The caller disconnects, also after
    // a failed connect.
    uint8_t ExchangeUsing(CZQRequest& request, const CMOXProgressUse& use, CZQRequestResponse*& reply);
    // The whole reply when it is of class Reply (null otherwise), then the
    // disconnect.
    template <class Reply>
    uint8_t ExchangeForReply(CZQRequest& request, const CMOXProgressUse& use, Reply*& out);
    // The issue-tracker step: the exchange; a refusal's text into errorText
    // (when given); on status 0 a server reply's cookie is kept and take
    // judges the reply (null when none came); then the disconnect.
    uint8_t ExchangeTracker(CZQRequest& request, CZQString* errorText,
                            const std::function<uint8_t(std::unique_ptr<CZQRequestResponse>&)>& take,
                            const CMOXProgressUse& use = CMOXProgressUse());
    // The item fetches' step: as ExchangeTracker, but a failed connect is
    // not returned as such: the request finds no connection to go on (255),
    // and the connect's failure text stays the last error.
    uint8_t ExchangeTrackerItem(CZQRequest& request, CZQString* errorText,
                                const std::function<uint8_t(std::unique_ptr<CZQRequestResponse>&)>& take);
    // Both forms of GetTrackChangesList once their request is filled.
    uint8_t ExchangeTrackChanges(CMOXRequestGetTrackChangesList& request, CZQStringList*& lines, uint32_t* count,
                                 CMOXProgressTarget* progress);

private:
    struct DueTime {
        bool has_value = false;
        std::chrono::steady_clock::time_point at;
    };
    struct LogonOutcome;

    uint8_t TakeGroups(CMOXRequestGetSecGroupListResp& reply, CMOXSecurityGroupList*& groups, CVRDateTime& when);
    uint8_t Connect(bool force, bool initial, uint16_t clientKind, const CZQString& connectText,
                    eDefaultUserOptionsWanted wanted, LogonOutcome& outcome);
    // The connect's options from the connection parameters and settings.
    ZQConnectOptions ConnectOptions(uint16_t clientKind) const;
    uint8_t ConnectSocket(uint16_t clientKind);
    uint8_t Logon(bool initial, const CZQString& connectText, eDefaultUserOptionsWanted wanted,
                  LogonOutcome& outcome);
    void DropSocket();
    // Sends the session's disconnect on a connected socket; false when it
    // could not be sent.
    bool SendDisconnect();
    void CloseSession(uint8_t& result);
    uint8_t JudgeReply(CZQRequest& request, CZQRequestResponse* reply);
    // The session's socket as a cancel target (null without a connection).
    CZQSocketInd* CancelSocket() const;
    uint8_t MarkCodeReviewFiles(const CZQString& mainline, uint32_t reviewID, const CAdvDynamicArray& reviewFileIDs,
                                uint32_t reviewerID, uint8_t complete);
    // The proxy fields of a get request from the proxy settings.
    void SetProxyFields(CMOXRequestGetFile& request) const;
    // The downloads of a request about to go out (alone or a bundle's
    // members) allow a proxy only while the server's list of proxy servers
    // gives one; the list is asked for once per connection, on the road of
    // the request (a console's listener, or none).
    void LimitProxyDownloads(CZQRequest& request, CMOXServerMessageListener* listener);
    // The server's list of proxy servers, handed to the socket as the only
    // proxies a download may be redirected to; whether it gave one.
    bool ListProxies(CMOXServerMessageListener* listener);
    // Sends a get request; the temporary file is renamed with tag.
    uint8_t GetFileToTemp(CMOXRequestGetFile& request, const CZQString& tag, CMOXRequestGetFileResp*& reply);

    CZQString m_clientDescription;
    CZQString m_serverAddress;
    int64_t m_port = 0;
    CZQString m_serverPublicKey;
    CZQString m_userName;
    CZQString m_password;
    CZQString m_targetForSSO;
    bool m_useSSO = false;
    bool m_useExAuth = false;
    CZQString m_exAuthToken;
    bool m_databaseSetupHold = false;
    CZQStringList m_oldUsernames;
    bool m_loggedOnWithoutSRP = false;
    bool m_passwordExpired = false;
    bool m_mayChangePassword = true;
    std::unique_ptr<CZQSocket> m_socket;
    uint32_t m_sessionId = 0xFFFFFFFFu;
    uint32_t m_issueTrackerCookie = 0;
    int32_t m_useCount = 0;
    CZQString m_lastError;
    bool m_noMainlineYet = false;
    bool m_compressTransactions = false;
    CMOXCommsCache* m_cache = nullptr;
    bool m_delayedDisconnectMode = false;
    DueTime m_disconnectDue;
    eProxyUserOption m_proxyUserOption = kProxyUseDefault;
    CZQString m_specificProxyName;
    bool m_compressProxyFileTransfers = false;
    bool m_proxyErrorLatched = false;
    // The connection's list of proxy servers: not asked for yet, or had and
    // giving at least one proxy.
    bool m_proxiesAsked = false;
    bool m_proxiesListed = false;
    bool m_loggedOn = false;
    bool m_noBusyCursor = false;
    // Set while a request is out: a second one, from another thread or from
    // inside the first one's progress callback, is refused as busy.
    std::atomic<bool> m_requestInFlight{false};
    std::atomic<bool> m_interruptRequested{false};
    std::function<void(bool)> m_reachabilityObserver;
    bool m_outOfReach = false;
    void NoteReachable(bool reachable);
    // Requests sent by SendRequestAhead whose replies are not in yet, and
    // whether one of its halves is under way.
    uint32_t m_repliesOwed = 0;
    bool m_halfActive = false;
    // The halves of the request step: the request validated, stamped and
    // sent; its reply received and judged.
    uint8_t SendStep(CZQRequest* request);
    // False, the file named in the last error, when a file member of a
    // bundle has a local file that is there but cannot be read.
    bool BundleMembersReadable(CZQRequest& request);
    uint8_t ReceiveStep(CZQRequest& request, CZQRequestResponse*& reply);
    // The road every request and its reply travel: the progress callback
    // runs with the socket and single-sign-on target published (and a
    // console's listener of the server's messages), so that the server's
    // messages are shown or heard, its requests to authenticate again
    // answered and Cancel passed on. Whether the request went out whole; the
    // reply received, if any (a broken connection stays latched on the
    // socket).
    bool SendOnRoad(CZQRequest& request, CMOXServerMessageListener* listener);
    CZQRequestResponse* ReceiveOnRoad(CMOXServerMessageListener* listener);
    // The socket dropped after a broken send or receive: 10; a local file
    // of the request sent that could not be read is named.
    uint8_t ConnectionLost(CZQRequest* sent = nullptr);
    // The console's logon on a connected socket.
    uint8_t ConsoleLogon(const CMOXConsoleConnection& how, CMOXConsoleLogon& logon);
    // A console exchange whose reply did not come (or broke off): marks the
    // connection lost, so the run says it once, and closes it.
    void MarkConsoleLost();
    // The same, and gives the communication error's own text.
    CZQString ConsoleLossText();
    bool m_consoleLost = false;

    uint32_t m_replyWaitSeconds = kDefaultReplyWaitSeconds;
    std::chrono::milliseconds m_disconnectDelay = kDefaultDisconnectDelay;
    bool m_allowInsecureDowngrade;
    bool m_keyPinned = false;
    const VRExternalAuthPlugin* m_exAuthLibrary = nullptr;
    int32_t m_localeCountry = 0;
    int32_t m_localeLanguage = 1;
    CMOXProgressState m_progress;
};

// ---------------------------------------------------------------------------

template <class Reply, class Take>
uint8_t CMOXComms::RunOperation(CZQRequest& request, Take take, bool noBusyCursor) {
    CMOXProgressUse use;
    use.noBusyCursor = noBusyCursor;
    return RunOperation<Reply>(request, use, take);
}

template <class Reply, class Take>
uint8_t CMOXComms::RunOperation(CZQRequest& request, const CMOXProgressUse& use, Take take, bool acceptMore) {
    CZQRequestResponse* reply = nullptr;
    uint8_t status = ExchangeUsing(request, use, reply);
    std::unique_ptr<CZQRequestResponse> owned(reply);
    const bool more = acceptMore && status == CMOXCommsStatus::kTooManyItems;
    if (status == CMOXCommsStatus::kOK || more) {
        auto* typed = dynamic_cast<Reply*>(reply);
        if (!typed) {
            status = more ? status : JudgeReply(request, reply);
        } else {
            const uint8_t taken = take(*typed);
            if (!more || taken != CMOXCommsStatus::kOK) status = taken;
        }
    }
    ServerDisconnect(false);
    return status;
}

template <class Reply>
uint8_t CMOXComms::ExchangeForReply(CZQRequest& request, const CMOXProgressUse& use, Reply*& out) {
    out = nullptr;
    CZQRequestResponse* reply = nullptr;
    uint8_t status = ExchangeUsing(request, use, reply);
    out = dynamic_cast<Reply*>(reply);
    // A reply of another class (or none) answers nothing: a failure.
    if (!out && status == CMOXCommsStatus::kOK) status = JudgeReply(request, reply);
    if (!out) delete reply;
    ServerDisconnect(false);
    return status;
}
