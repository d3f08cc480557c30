// CMOXClientCacheManager: the owner of one document's connection and of its
// cached server data. It makes the communications object (whose cache
// target it is), the asynchronous query service (started at once, stopped
// when the manager ends), the issue-tracker browser state, the syntax
// highlighter factory and the connection's parts the floors above install
// (CMOXDocumentParts.h: the shared branch, repository and file models, the
// shelves and code review controllers; Part<T>() hands one out). It runs
// the first connect and the reconnects, applies the server's default user
// options at most once per connection, and empties everything at logout. Its writes drop the
// categories they change; it checks comments against the mainline's rules
// and holds the built-in code review filters.
//
// Reads of a cached category: a Get returns the cached object, reading it
// first when it is missing; a Refresh always reads; a read does nothing
// unless logged in, and on failure shows, when a parent window is given, the
// error box with the category's prefix and the last error text. Cached
// objects are handed out as shares (see CMOXClientCache): one a window keeps
// stays valid when a later reply drops its category. CopyForEdit reads give
// a new copy that the caller owns.
//
// Everything here belongs to the Qt main thread; the asynchronous service's
// completions are posted to it through this object.
#pragma once

#include <QObject>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "comms/CMOXAsyncComms.h"
#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXBrindelBrowserConfiguration.h"
#include "gui/framework/document/CMOXClientCache.h"
#include "gui/framework/document/CMOXDocumentParts.h"
#include "gui/framework/views/CMOXSyntaxHighlighterFactory.h"

class CAdvDynamicArray;
class CMOXAnalyzeRiskFileList;
class CMOXBranchList;
class CMOXBranchTemplate;
class CMOXBulkCustomFieldValueList;
class CMOXClientDoc;
class CMOXCustomField;
class CMOXCustomFieldList;
class CMOXCustomFieldValueList;
class CMOXEventContainerList;
class CMOXNamedFilter;
class CMOXSecurityGroup;
class CMOXState;
class CMOXWorkflow;
class CMOXZQDatabaseConfiguration;
class CMOXZQDefectFilterList;
class CMOXDefaultUserOptions;
class CMOXNamedFilterList;
class CMOXProxyServerItemList;
class CMOXProgressTarget;
class CMOXRequestSetSecGroupInfo;
class CMOXUserOptions;
class QWidget;

// The operation whose minimum comment length applies (any other value: 0).
enum VerifyCommentLengthOption : int32_t {
    kCommentForCheckin = 1,
    kCommentForAdd = 2,
    kCommentForRename = 3,
    kCommentForMove = 4,
    kCommentForShare = 5,
    kCommentForRemove = 6,
    kCommentForRestore = 7,
    kCommentForPromoteRebase = 8,
    kCommentForDuplicateChanges = 9,
    kCommentForLabel = 10,
    kCommentForStateChange = 11,
    kCommentForBranchActions = 12,
    kCommentForCodeReviewNotes = 13,
    kCommentForCodeReviewComments = 14,
};

class CMOXClientCacheManager : public QObject, public CMOXCommsCache, private CMOXMainThreadDispatcher {
    Q_OBJECT

public:
    // The asynchronous service's timers (tests shorten them).
    CMOXClientCacheManager(CMOXClientDoc* clientDoc, const CMOXAsyncCommsManager::Settings& asyncSettings);
    explicit CMOXClientCacheManager(CMOXClientDoc* clientDoc);
    // Stops the asynchronous service's thread, then frees everything.
    ~CMOXClientCacheManager() override;
    CMOXClientCacheManager(const CMOXClientCacheManager&) = delete;
    CMOXClientCacheManager& operator=(const CMOXClientCacheManager&) = delete;

    CMOXComms& GetComms() { return m_comms; }
    CMOXAsyncCommsManager& GetAsyncCommsManager() { return m_asyncComms; }
    CMOXSyntaxHighlighterFactory& GetSyntaxHighlighterFactory() { return m_syntaxHighlighterFactory; }
    // The connection's part of that kind (CMOXDocumentParts.h).
    template <class T>
    T& Part() {
        return static_cast<T&>(PartOf(typeid(T)));
    }
    // The part that holds the branch tree; null when none was installed.
    CMOXBranchStructure* BranchStructure() const { return m_branchStructure; }
    CMOXBrindelBrowserConfiguration& GetBrindelBrowserConfiguration() { return m_brindelBrowserConfiguration; }
    CMOXClientCache& GetClientCache() { return m_cache; }
    // The communications object's logged-in flag.
    bool IsLoggedIn() const { return m_comms.IsLoggedOn(); }

    // ---- connection and logout ----
    // The first connect and logon of a session (client kind 0: the desktop
    // client's): seeds the branch model, the security and the user options
    // (the server's defaults, or only its required values when defaults were
    // applied to the options before). One use of the connection on success.
    uint8_t InitialServerConnect(bool force, CMOXUserOptions& options, uint16_t clientKind,
                                 const CZQString& logonText);
    // Makes sure the connection is up (force: a fresh connect and logon);
    // the server's defaults are asked for and applied only until they were
    // applied on this connection (applied tells). One use on success.
    uint8_t ServerConnect(bool force, CMOXUserOptions& options, bool& applied);
    // Wanted 1 applies the server's defaults, then its required values, and
    // stores the options; 2 only the required values. Options a server
    // required before are first read again from the settings file. True
    // when defaults were applied.
    bool ApplyDefaultUserOptionsWanted(CMOXUserOptions& options, const CMOXDefaultUserOptions* defaults,
                                       eDefaultUserOptionsWanted wanted);
    // Clears the logged-in flag and empties the connection's parts, the
    // tracker browser's state and the cache.
    void LogoutAndClearCache();
    // The mainline options and the security are read again on their next use.
    void ResetCacheForActivatedMainline() override;

    // ---- cached reads ----
    using UserRow = CMOXClientCache::UserRow;
    // kind (when given) receives the cached server kind.
    std::shared_ptr<CMOXOptions> GetServerOptions(QWidget* parent, int32_t* kind = nullptr);
    std::shared_ptr<CMOXOptions> RefreshServerOptions(QWidget* parent, int32_t* kind = nullptr);
    // Every mainline's options, linked to the server options, with the
    // "/dummymainlineoptions/" entry last.
    std::shared_ptr<CMOXMainlineOptionsList> GetMainlineOptionsList(QWidget* parent, int32_t* kind = nullptr);
    // One mainline's entry (a share of the list); without one, the
    // "/dummymainlineoptions/" entry when fallback is set, else null.
    std::shared_ptr<CMOXMainlineOptions> GetMainlineOptions(const CZQString& mainline, bool fallback,
                                                            QWidget* parent, int32_t* kind = nullptr);
    std::shared_ptr<CMOXNewSecurity> GetSecurity(QWidget* parent, bool refresh);
    std::shared_ptr<CMOXUserDetail> GetCurrentUserSummary(QWidget* parent);
    std::shared_ptr<CMOXUserDetail> RefreshCurrentUserSummary(QWidget* parent);
    // The users sorted by name; withSpecial keeps the -5 entry (first).
    std::shared_ptr<const UserRow> GetUserSummaryList(QWidget* parent, bool withSpecial);
    std::shared_ptr<const UserRow> RefreshUserSummaryList(QWidget* parent, bool withSpecial);
    std::shared_ptr<CMOXSecurityGroupList> GetSecurityGroupSummaryList(QWidget* parent);
    CMOXSecurityGroupList* GetSecurityGroupSummaryListCopyForEdit(QWidget* parent);
    // The public filters and the user's own.
    std::shared_ptr<CMOXNamedFilterList> GetNamedFilterList(QWidget* parent);
    // Every filter, for editing (the caller owns it); null when none can be had.
    CMOXNamedFilterList* GetNamedFilterListCopyForEdit(QWidget* parent);
    std::shared_ptr<CMOXCustomFieldList> GetCustomFieldDefinitions(QWidget* parent);
    CMOXCustomFieldList* GetCustomFieldDefinitionsCopyForEdit(QWidget* parent);
    // One bundled request for those of the named filters, custom fields and
    // user summaries that are not cached; false when it failed.
    bool GetFiltersCustomFieldsUserSummaryList(QWidget* parent);
    std::shared_ptr<CMOXWorkflowList> GetWorkflowList(QWidget* parent);
    std::shared_ptr<CMOXStateList> GetStateList(QWidget* parent);
    std::shared_ptr<CMOXWorkingDirList> GetWorkingDirectoriesForLocalMachine(QWidget* parent);
    // Not cached: the caller owns the list; null when not logged in or failed.
    CMOXProxyServerItemList* GetProxyServerList(QWidget* parent);

    // ---- store operations (each takes ownership) ----
    void SetServerOptionsCache(CMOXOptions* options, int32_t serverKind, const CVRDateTime& when);
    void SetMainlineOptionsCache(CMOXMainlineOptionsList* options, int32_t serverKind, const CVRDateTime& when);
    // Sorted by user name, the -5 entry first in the list with it.
    void SetUserSummaryListCache(CMOXUserDetailList* users, const CVRDateTime& when);
    void SetCurrentUserSummaryCache(CMOXUserDetail* user, const CVRDateTime& when);
    void SetSecurityGroupListCache(CMOXSecurityGroupList* groups, const CVRDateTime& when);
    // The public filters and those of the current user become the visible
    // list; keepAll keeps every filter as the list for editing.
    void SetNamedFilterCache(CMOXNamedFilterList* filters, const CVRDateTime& when, bool keepAll);
    // Always signals the change.
    void SetCustomFieldCache(CMOXCustomFieldList* definitions, const CVRDateTime& when);
    void SetWorkflowAndStateListsCache(CMOXStateList* states, CMOXWorkflowList* workflows, const CVRDateTime& when);

    // ---- other reads ----
    // Copies of the cached mainline names and dates, or the server's (then
    // cached); the outputs are made when null. 0 without a login.
    uint8_t GetBaseRepositoryList(bool includeInactive, CZQStringList*& names, CVRDateTimeList*& dates);
    // The server's groups (a copy cached), or a copy of the cached ones when
    // the server sent none; the caller owns the list.
    uint8_t GetSecurityGroupList(CMOXSecurityGroupList*& groups);
    uint8_t GetSecurityGroupSummaryList(CMOXSecurityGroupList*& groups);
    // The server's lists (copies cached), or copies of the cached ones.
    uint8_t GetWorkflow(CMOXStateList*& states, CMOXWorkflowList*& workflows);
    bool IsWorkingDirectorySet(uint32_t branchId, const CZQString& repository);
    // This computer's folder of the repository; false without a login or
    // a list.
    bool GetLocalWorkingDirectory(const CZQString& repository, bool caseSensitive, uint32_t branchId,
                                  CZQString& folder, bool* isBelow = nullptr, bool* recursive = nullptr);
    // Whether the user's rights allow the command on the branch of the
    // path's mainline.
    bool CanUserDo(const CZQString& repository, const CZQString& branch, uint32_t command);
    // Whether the user's cached security grants the command; false without it.
    bool CanUserDo(uint32_t command);
    // The current user's issue-tracker log-in; fallback gives the MOX login
    // name or password when the tracker's user name is empty.
    void GetBrindelUsername(CZQString& name, bool fallback);
    void GetBrindelPassword(CZQString& password, bool fallback);
    void GetExternalIssueUsername(CZQString& name);
    void GetExternalIssuePassword(CZQString& password);

    // ---- writes (CMOXClientCacheManagerWrites.cpp) ----
    // Each forwards to the communications object's operation of the same
    // name and, on success, drops the categories the write changed.
    // The mainline list and the security, whatever the status.
    uint8_t AddBaseRepository(CZQString& mainline, bool existing, const CZQString& connection,
                              const CZQString& location, const CZQString& comment, CMOXCustomFieldList** customFields,
                              CMOXStateList** states, CMOXWorkflowList** workflows, bool caseSensitive,
                              CMOXProgressTarget* progress);
    // The mainline list and the security, unless the connection is 0xFFFFFFFF.
    uint8_t ExportRepositoryToMainline(const CZQString& destinationMainline, const CZQString& destinationRepository,
                                       const CZQString& sourceMainline, const CZQString& sourceRepository,
                                       const CZQString& comment, uint32_t connectionId, CMOXProgressTarget* progress);
    uint8_t DestroyMainline(uint32_t connectionId, const CZQString& mainline, CMOXProgressTarget* progress);
    uint8_t RemoveBaseRepo(const CZQString& mainline, const CZQString& comment);
    // The mainline's branches are then reloaded into the branch model.
    uint8_t EditBranchTemplate(const CZQString& mainline, const CZQString& branch, uint32_t branchId,
                               const CZQString& rootPath, const CMOXBranchTemplate* branchTemplate);
    // The mainline options only when optionsChanged.
    uint8_t SetBranchProperties(const CZQString& mainline, const CZQString& branch, uint32_t securityLevel,
                                uint32_t securityMode, bool securityChanged, const CMOXMainlineOptions* options,
                                bool optionsChanged);
    // A group's change as the request holds it (a new group, its
    // description and note, members added and removed, commands granted
    // and revoked), sent as it is.
    uint8_t SetSecurityGroupInfo(CMOXRequestSetSecGroupInfo& request);
    // Adds and removes users of one group; the result with its text.
    CMOXResult SetSecurityGroupMembers(const CZQString& groupName, const CZQStringList& usersToAdd,
                                       const CZQStringList& usersToRemove);
    uint8_t RemoveSecurityGroup(const CZQString& groupName);
    uint8_t DuplicateSecurityGroup(uint32_t groupId);
    // The group (never null) is refreshed in place.
    uint8_t RefreshSecurityGroup(CMOXSecurityGroup* group);
    uint8_t RemoveUser(const CZQString& userName);
    uint8_t SetServerOptions(const CMOXOptions* options);
    uint8_t AddNamedFilter(const CMOXNamedFilter* filter);
    uint8_t ChangeNamedFilter(const CMOXNamedFilter* filter);
    uint8_t DeleteNamedFilters(const CAdvDynamicArray& filterIds);
    uint8_t ChangeCustomFieldDefinition(const CMOXCustomField* field, bool isNew);
    uint8_t SetCustomFieldDeleted(const CAdvDynamicArray& fieldIds, bool deleted);
    uint8_t SetCustomFieldDefinitionsOrder(const CMOXCustomFieldList* definitions);
    uint8_t ChangeState(const CMOXState* state, bool isNew);
    uint8_t ChangeWorkflow(const CMOXWorkflow* workflow, bool isNew);
    uint8_t DeleteState(uint32_t stateId, bool currentlyDeleted);
    uint8_t DeleteWorkflow(uint32_t workflowId);
    uint8_t SetDefaultWorkflow(uint32_t workflowId);
    uint8_t AddDeleteResolvedCustomFieldStateWorkflows(const CZQString& mainline, CMOXCustomFieldList* fields,
                                                       CMOXStateList* states, CMOXWorkflowList* workflows,
                                                       bool owned);
    uint8_t GetWorkingDirectories(CMOXWorkingDirList*& folders, CMOXBranchList*& branches);
    // Questions about a missing local folder are asked over parent.
    uint8_t SetWorkingDirectory(QWidget* parent, const CZQString& branch, const CZQString& repository,
                                const CZQString& localFolder, bool sendEmptyFolder, bool recursive,
                                bool forThisComputer, uint32_t conflictResolution, bool createWithoutAsking);
    // This computer's folders only when no computer is named or it is this
    // one (letter case counts).
    uint8_t RemoveWorkingDirectory(const CZQString& repository, uint32_t branchId, const CZQString* computer);
    uint8_t SetCustomFieldValues(const CZQString& branch, const CZQString& filePath,
                                 const CMOXCustomFieldValueList* values);
    // The values set on the items of a branch or on one repository (see
    // MOXSetCustomFieldValuesBulk); no cache is touched. progress may be null.
    CMOXResult SetCustomFieldValuesBulk(const CZQString& branch, const CZQStringList& items, bool repository,
                                        bool recursive, const CMOXBulkCustomFieldValueList& values,
                                        CMOXProgressTarget* progress);
    uint8_t RefreshUser(CMOXUserDetail* user);
    uint8_t GetUserList(CMOXUserDetailList*& users);
    uint8_t GetRepositoryHistory(const CZQString& mainline, const CZQString& branch, uint32_t repositoryId,
                                 const CVRDateTime& earliest, bool includeFileEvents, bool recursive,
                                 CMOXEventContainerList*& containers, uint32_t recordCursor, uint32_t secondCursor,
                                 CVRDateTime& rangeStart, bool& more);

    // ---- comment rules, built-in review filters, risk analysis ----
    static constexpr unsigned kMaxCommentLength = 4096;
    // Whether the comment (trailing blanks stripped) meets the mainline's
    // minimum for the operation and the maximum of 4096 characters; a box
    // over parent for each rule broken. False without mainline options
    // (no box).
    bool VerifyAndReportRequiredComments(const char* comment, QWidget* parent, const CZQString& mainline,
                                         VerifyCommentLengthOption option);
    static int16_t MinimumCommentLength(const CMOXMainlineOptions& options, VerifyCommentLengthOption option);
    // The six built-in code review filters and the three file filters, built
    // once and kept for the cache's life (a logout keeps them).
    std::shared_ptr<CMOXNamedFilterList> GetCodeReviewFilterList();
    std::shared_ptr<CMOXNamedFilterList> GetCodeReviewFileFilterList();
    // The tracker log-in by kind: 2 the external tracker's, 1 Brindel's (no
    // fallback), else none.
    uint8_t AnalyzeRisk(CMOXAnalyzeRiskFileList*& files, const CZQString& branch, const CZQString& repository,
                        const CMOXNamedFilter* filter, const CVRDateTime& since, bool expandedHistory,
                        int32_t trackerKind, const CMOXZQDatabaseConfiguration& connection, uint32_t issueFilterId,
                        const CZQString& externalConnection, const CZQString& externalFilter,
                        CMOXProgressTarget* progress);
    // The filtered files as an unscored list the caller owns (null on failure).
    uint8_t GetUnscorredAnalyzeRiskFileList(CMOXAnalyzeRiskFileList*& files, const CZQString& branch,
                                            const CZQString& repository, const CMOXNamedFilter& filter);
    // The tracker's item filters with the user's Brindel log-in; the list is
    // replaced (freed first); the last error text on failure.
    uint8_t GetBrindelDefectFilterList(CMOXZQDefectFilterList*& filters,
                                       const CMOXZQDatabaseConfiguration& connection, CZQString& errorText);

    // ---- the communications object's way in ----
    void UpdateCacheTimestamp(const CVRDateTimeList* serverTimestamps) override {
        m_cache.UpdateCacheTimestamp(serverTimestamps);
    }
    void SetMainlineCache(CZQStringList* names, CVRDateTimeList* timestamps, const CVRDateTime& when) override {
        m_cache.SetMainlineCache(names, timestamps, when);
    }
    // Takes the security; signalSecurityChanged when the stamp differs.
    void SetSecurityCache(CMOXNewSecurity* security, const CVRDateTime& when) override;

signals:
    void signalUpdateFilterCombo(const CMOXNamedFilterList* visibleFilters);
    void signalCustomFieldDefinitionsChanged(const CMOXCustomFieldList* definitions);
    void signalSecurityChanged();

private:
    // The installed part of that kind; stops the program when there is none.
    CMOXCachePart& PartOf(const std::type_info& kind);
    // The asynchronous service's completions run on this object's thread.
    void Post(std::function<void()> call) override;
    // 2 when the options say defaults were applied to them before, else 1.
    static eDefaultUserOptionsWanted DefaultsWanted(const CMOXUserOptions& options);
    // Shows the error box over parent (none without one); true for status 0.
    bool Succeeded(uint8_t status, const char* prefix, QWidget* parent);
    bool Succeeded(const CMOXResult& result, const char* prefix, QWidget* parent);
    void ReadServerOptions(QWidget* parent, bool withMainlineOptions);
    void ReadSecurity(QWidget* parent);
    void ReadCurrentUserSummary(QWidget* parent);
    void ReadUserSummaryList(QWidget* parent);
    void ReadSecurityGroupSummaryList(QWidget* parent);
    void ReadNamedFilterList(QWidget* parent);
    void ReadCustomFieldDefinitions(QWidget* parent);
    void ReadWorkflowAndStateLists(QWidget* parent, const char* prefix);
    void ReadWorkingDirectories(QWidget* parent);
    // Drops the categories on success; returns the status.
    uint8_t DropOnSuccess(uint8_t status, std::initializer_list<int> categories);
    // The current user's record id among the users without the -5 entry;
    // -1 without a user name or a match.
    uint32_t CurrentUserRecordId();

    CMOXClientCache m_cache;
    CMOXComms m_comms;
    CMOXSyntaxHighlighterFactory m_syntaxHighlighterFactory;
    CMOXAsyncCommsManager m_asyncComms;
    CMOXBrindelBrowserConfiguration m_brindelBrowserConfiguration;
    // In the order made; freed in the reverse order as the manager ends.
    std::vector<std::pair<std::type_index, std::unique_ptr<CMOXCachePart>>> m_parts;
    CMOXBranchStructure* m_branchStructure = nullptr;
};
