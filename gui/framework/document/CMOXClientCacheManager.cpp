/*
 * Keeps the client's connection to the server together with the data read over it, and answers
 * most reads from that data. A getter first looks in m_cache; on a miss a Read method asks
 * m_comms, takes ownership of the reply and hands it to a Set method, which stores it with its
 * timestamp and in some cases emits a signal. The getter then returns whatever the cache holds, so
 * a failed read yields null if nothing was cached. Reads without a login send no request, apart
 * from a few that leave that to m_comms. The copy-for-edit methods return lists the caller must
 * delete.
 */
#include "gui/framework/document/CMOXClientCacheManager.h"

#include <QMetaObject>
#include <QtGlobal>
#include <memory>

#include "comms/MOXUserSummaries.h"
#include "foundation/files/CZQRegistry.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/MOXHostedLibrary.h"
#include "records/CMOXBranch.h"
#include "records/CMOXDefaultUserOptions.h"
#include "records/CMOXProxyServerItem.h"
#include "records/CMOXUserOptions.h"

namespace {

// A made-up mainline name that stands for the default options: GetMainlineOptions looks it up when
// a real mainline has no entry and the caller allows a fallback. The entry exists only in the
// client's list, where ReadServerOptions appends it.
constexpr const char* kPlaceholderMainline = "/dummymainlineoptions/";
constexpr const char* kPlaceholderMainlineId = "{00000000-0000-0000-0000-000000000000}";
// CurrentUserRecordId returns this when it can't tell who is logged on. SetNamedFilterCache then
// compares the owners of private filters with this value, so in effect the public filters are what
// remains visible.
constexpr uint32_t kNoUser = 0xFFFFFFFFu;

// The mainline options list with its placeholder entry appended.
void AddPlaceholderMainline(CMOXMainlineOptionsList& list) {
    auto* placeholder = new CMOXMainlineOptions();
    placeholder->SetMainlineName(CZQString(kPlaceholderMainline));
    placeholder->SetMainlineText2(CZQString(kPlaceholderMainlineId));
    list.AddOptionsToList(placeholder);
}

// A copy of a list the cache holds, or null.
template <typename List>
List* CopyOf(const std::shared_ptr<List>& list) {
    // The clone belongs to the caller, who may change or delete it without touching the shared
    // object that open windows may still hold.
    return list ? list->Clone() : nullptr;
}

// Hosted in another program, the client runs its server requests at once on
// the calling thread: the asynchronous service starts no thread.
CMOXAsyncCommsManager::Settings ForThisBuild(CMOXAsyncCommsManager::Settings settings) {
    // Only the background setting is overridden, and only towards off; the other settings pass
    // through as the caller gave them.
    if (MOXIsHostedLibrary()) settings.background = false;
    return settings;
}

}  // namespace

CMOXClientCacheManager::CMOXClientCacheManager(CMOXClientDoc* clientDoc)
    : CMOXClientCacheManager(clientDoc, CMOXAsyncCommsManager::Settings()) {}

// The parts are made in the order of CacheParts. Each maker receives this manager while it is
// still being built, so a part can rely on the members set up in the initializer list and on parts
// made before it, but not on later ones.
CMOXClientCacheManager::CMOXClientCacheManager(CMOXClientDoc* clientDoc,
                                               const CMOXAsyncCommsManager::Settings& asyncSettings)
    : m_comms(this), m_syntaxHighlighterFactory(clientDoc), m_asyncComms(&m_comms, *this, ForThisBuild(asyncSettings)) {
    m_comms.SetWaitCursor(&CVRApplicationWaitCursor::Instance());
    for (const auto& maker : CMOXDocumentParts::CacheParts()) {
        std::unique_ptr<CMOXCachePart> part = maker.second(clientDoc, this);
        // A maker may decline by returning null; that kind is then not in m_parts, and asking
        // PartOf for it ends the program.
        if (!part) continue;
        // This is a plain pointer into a part that m_parts owns, and the first part that fits
        // wins. It stays null when no branch structure is installed, so its users check it first.
        if (!m_branchStructure) m_branchStructure = dynamic_cast<CMOXBranchStructure*>(part.get());
        m_parts.emplace_back(maker.first, std::move(part));
    }
}

// The asynchronous service stops its thread and waits for its queries as it
// ends, before the connection it copies from goes; the parts go first, the
// last made first.
CMOXClientCacheManager::~CMOXClientCacheManager() {
    // The stop is requested before the parts go, so the asynchronous service is already winding
    // down while they are destroyed. The pointer into the parts is cleared next, so that it
    // doesn't dangle. The explicit pop_back loop fixes the order of destruction, which a vector's
    // own destructor doesn't promise.
    m_asyncComms.RequestStop();
    m_branchStructure = nullptr;
    while (!m_parts.empty()) m_parts.pop_back();
}

// Looks a part up by the exact type it was registered under, not by a base class. A missing part
// is a setup error: qFatal doesn't return, so callers get a valid reference and needn't check for
// failure.
CMOXCachePart& CMOXClientCacheManager::PartOf(const std::type_info& kind) {
    for (auto& part : m_parts)
        if (part.first == std::type_index(kind)) return *part.second;
    qFatal("no connection part %s was installed at start", kind.name());
}

// Queues the call for the thread this object lives in, so it can be used from the asynchronous
// service's thread. The call runs once that thread's event loop gets to it, not before Post
// returns, and Qt discards it if this object is destroyed first.
void CMOXClientCacheManager::Post(std::function<void()> call) {
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

// Gives 1 when these options have never received the server's defaults, which asks for default and
// required values, and 2 afterwards, which asks for the required ones alone. That way a user's
// later changes to ordinary defaults aren't overwritten at each connect.
eDefaultUserOptionsWanted CMOXClientCacheManager::DefaultsWanted(const CMOXUserOptions& options) {
    return options.GetReceivedDefaultUserOptions() ? 2 : 1;
}

uint8_t CMOXClientCacheManager::InitialServerConnect(bool force, CMOXUserOptions& options, uint16_t clientKind,
                                                     const CZQString& logonText) {
    // Clearing the flag first means that, if this connect fails, the next ServerConnect asks for
    // the default options again.
    m_cache.SetDefaultUserOptionsApplied(false);
    // The security stamp stays in its slot. If the same security comes back under an unchanged
    // stamp, SetSecurityCache stores it without emitting signalSecurityChanged.
    m_cache.FreeSecurityObjectOnly();
    CMOXBranchListList* branchLists = nullptr;
    CVRDateTimeList* mainlineTimestamps = nullptr;
    CMOXNewSecurity* security = nullptr;
    CMOXDefaultUserOptions* defaults = nullptr;
    const uint8_t status = m_comms.InitialServerConnect(force, clientKind, logonText, branchLists,
                                                        mainlineTimestamps, security, defaults,
                                                        DefaultsWanted(options));
    // Nothing below releases these two, so they are freed on each way out, including the failure
    // return. The two lists are handled by hand because on success the branch structure takes them
    // over.
    std::unique_ptr<CMOXNewSecurity> untaken(security);
    std::unique_ptr<CMOXDefaultUserOptions> ownedDefaults(defaults);
    if (status != CMOXCommsStatus::kOK) {
        delete branchLists;
        delete mainlineTimestamps;
        return status;
    }
    if (m_branchStructure) {
        m_branchStructure->InitializeFrom(branchLists, mainlineTimestamps);
    } else {
        delete branchLists;
        delete mainlineTimestamps;
    }
    ApplyDefaultUserOptionsWanted(options, ownedDefaults.get(), DefaultsWanted(options));
    return status;
}

// Connects and, unless it was already done since the last InitialServerConnect, fetches and
// applies the default user options. The applied result tells the caller whether options were
// changed by this call; it stays false on failure and when the server sent no defaults.
uint8_t CMOXClientCacheManager::ServerConnect(bool force, CMOXUserOptions& options, bool& applied) {
    applied = false;
    if (m_cache.GetDefaultUserOptionsApplied()) return m_comms.ServerConnect(force);
    const eDefaultUserOptionsWanted wanted = DefaultsWanted(options);
    CMOXDefaultUserOptions* defaults = nullptr;
    const uint8_t status = m_comms.ServerConnect(force, defaults, wanted);
    std::unique_ptr<CMOXDefaultUserOptions> ownedDefaults(defaults);
    if (status == CMOXCommsStatus::kOK) applied = ApplyDefaultUserOptionsWanted(options, defaults, wanted);
    return status;
}

bool CMOXClientCacheManager::ApplyDefaultUserOptionsWanted(CMOXUserOptions& options,
                                                           const CMOXDefaultUserOptions* defaults,
                                                           eDefaultUserOptionsWanted wanted) {
    // The flag is set before looking at the defaults, so a server that sends none isn't asked
    // again at each later connect.
    m_cache.SetDefaultUserOptionsApplied(true);
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    // Required options from an earlier connect are removed and the user's own values read back
    // from the registry before new ones are applied. Otherwise a requirement the server has since
    // dropped would stay in force.
    if (options.GetRequiredOptions().ExistAnyRequiredOptions()) options.DeleteRequiredsAndReadFromRegistry(settings);
    if (!defaults || wanted == 0) return false;
    if (wanted == 1) {
        // On the first receipt, defaults go in before required values, so a required value is the
        // last one applied. Setting the received flag makes DefaultsWanted return 2 from then on,
        // and the result is written to the registry. With wanted at 2, the required values are
        // applied in memory only and not written here.
        options.ApplyDefaultUserOptions(defaults, kUserOptionDefault);
        options.ApplyDefaultUserOptions(defaults, kUserOptionRequired);
        options.SetReceivedDefaultUserOptions(true);
        options.WriteToRegistry(settings, true);
    } else if (wanted == 2) {
        options.ApplyDefaultUserOptions(defaults, kUserOptionRequired);
    }
    return true;
}

// Forgets the login and what was read under it. The parts are cleared while the cache still holds
// its data, and the cache goes last. Callers that kept a share of a cached object can go on using
// it.
void CMOXClientCacheManager::LogoutAndClearCache() {
    m_comms.ClearLoggedOn();
    for (auto& part : m_parts) part.second->ClearForLogout();
    m_brindelBrowserConfiguration.Reset();
    // ClearCache leaves the applied flag alone, so after a logout it is InitialServerConnect, not
    // ServerConnect, that causes the default options to be fetched again.
    m_cache.ClearCache();
}

// Drops only what depends on the active mainline. Nothing is read here; the next
// GetMainlineOptionsList or GetSecurity fetches it anew.
void CMOXClientCacheManager::ResetCacheForActivatedMainline() {
    m_cache.FreeMainlineOptions();
    m_cache.FreeSecurity();
}

void CMOXClientCacheManager::SetSecurityCache(CMOXNewSecurity* security, const CVRDateTime& when) {
    // The comparison must come before SetSecurity, which overwrites the stamp it needs. Two unset
    // stamps count as equal, so storing security without a stamp over a slot without one emits no
    // signal.
    const bool changed = CMOXClientCache::StampsDiffer(when, m_cache.GetStamp(CMOXClientCache::kSecuritySlot));
    m_cache.SetSecurity(security, when);
    if (changed) emit signalSecurityChanged();
}

// ---- cached reads ----

bool CMOXClientCacheManager::Succeeded(uint8_t status, const char* prefix, QWidget* parent) {
    return Succeeded(m_comms.ResultOf(status), prefix, parent);
}

// A null parent means a quiet read: the failure is reported to the caller by the result alone and
// no message is shown. The permission checks and the user name and password getters below rely on
// this.
bool CMOXClientCacheManager::Succeeded(const CMOXResult& result, const char* prefix, QWidget* parent) {
    if (result.Ok()) return true;
    if (parent) MOXShowFailure(parent, CZQString(prefix), result);
    return false;
}

// Reads the server options, and with them the mainline options if asked, in one request. A failure
// leaves the cached entries as they were.
void CMOXClientCacheManager::ReadServerOptions(QWidget* parent, bool withMainlineOptions) {
    if (!IsLoggedIn()) return;
    CMOXOptions* options = nullptr;
    CMOXMainlineOptionsList* mainlines = nullptr;
    int32_t kind = 1;
    CVRDateTime when, mainlinesWhen;
    const uint8_t status = withMainlineOptions ? m_comms.GetMainlineAndServerOptions(options, kind, when, mainlines,
                                                                                      mainlinesWhen, true)
                                               : m_comms.GetServerOptions(options, kind, when);
    // Ownership is taken before the status is examined, so an object that arrives along with a
    // failure is still freed. The other Read methods follow the same order.
    std::unique_ptr<CMOXOptions> ownedOptions(options);
    std::unique_ptr<CMOXMainlineOptionsList> ownedMainlines(mainlines);
    if (!Succeeded(status, "Error getting server options: ", parent)) return;
    if (ownedOptions) {
        m_cache.FreeServerOptions();
        SetServerOptionsCache(ownedOptions.release(), kind, when);
    }
    if (ownedMainlines) {
        AddPlaceholderMainline(*ownedMainlines);
        SetMainlineOptionsCache(ownedMainlines.release(), kind, mainlinesWhen);
    }
    // Linking comes last because storing new server options cuts the link from the cached mainline
    // options. It is needed even when only the server options were read, since older mainline
    // records must then point at the new object.
    m_cache.LinkMainlineOptionsToServerOptions();
}

std::shared_ptr<CMOXOptions> CMOXClientCacheManager::GetServerOptions(QWidget* parent, int32_t* kind) {
    if (!m_cache.GetServerOptions()) ReadServerOptions(parent, false);
    // The kind is taken after the possible read, so that it belongs to the options returned. If
    // nothing has ever been read it is the cache's initial 1.
    if (kind) *kind = m_cache.GetServerKind();
    return m_cache.GetServerOptions();
}

std::shared_ptr<CMOXOptions> CMOXClientCacheManager::RefreshServerOptions(QWidget* parent, int32_t* kind) {
    ReadServerOptions(parent, false);
    if (kind) *kind = m_cache.GetServerKind();
    return m_cache.GetServerOptions();
}

std::shared_ptr<CMOXMainlineOptionsList> CMOXClientCacheManager::GetMainlineOptionsList(QWidget* parent,
                                                                                       int32_t* kind) {
    // Mainline options need server options to point at. If only the latter are missing, they alone
    // are read and linked. The second test looks at the cache afresh because a reply's timestamps
    // can drop the mainline options; it also covers the case where both are missing, with one
    // combined request.
    if (m_cache.GetMainlineOptions() && !m_cache.GetServerOptions()) ReadServerOptions(parent, false);
    if (!m_cache.GetMainlineOptions()) ReadServerOptions(parent, true);
    if (kind) *kind = m_cache.GetServerKind();
    return m_cache.GetMainlineOptions();
}

std::shared_ptr<CMOXMainlineOptions> CMOXClientCacheManager::GetMainlineOptions(const CZQString& mainline,
                                                                                bool fallback, QWidget* parent,
                                                                                int32_t* kind) {
    const std::shared_ptr<CMOXMainlineOptionsList> list = GetMainlineOptionsList(parent, kind);
    if (!list) return nullptr;
    CMOXMainlineOptions* entry = list->FindOptions(mainline, true);
    if (!entry && fallback) entry = list->FindOptions(CZQString(kPlaceholderMainline), true);
    if (!entry) return nullptr;
    // The returned pointer addresses one entry but shares ownership of the whole list. A caller
    // can therefore keep the entry after the cache has dropped the list, at the price of keeping
    // the list alive too.
    return std::shared_ptr<CMOXMainlineOptions>(list, entry);
}

void CMOXClientCacheManager::ReadSecurity(QWidget* parent) {
    if (!IsLoggedIn()) return;
    CMOXNewSecurity* security = nullptr;
    CVRDateTime when;
    const uint8_t status = m_comms.GetSecurity(security, when);
    std::unique_ptr<CMOXNewSecurity> owned(security);
    if (Succeeded(status, "Error getting security: ", parent) && owned) SetSecurityCache(owned.release(), when);
}

// With refresh set, the server is asked even if security is cached. Should that read fail, the
// older cached object is returned, so a non-null result doesn't prove that the refresh worked.
std::shared_ptr<CMOXNewSecurity> CMOXClientCacheManager::GetSecurity(QWidget* parent, bool refresh) {
    if (refresh || !m_cache.GetSecurity()) ReadSecurity(parent);
    return m_cache.GetSecurity();
}

void CMOXClientCacheManager::ReadCurrentUserSummary(QWidget* parent) {
    if (!IsLoggedIn()) return;
    std::unique_ptr<CMOXUserDetail> user;
    CVRDateTime when;
    const CMOXResult result = MOXGetCurrentUserSummaryDetail(m_comms, user, when);
    if (Succeeded(result, "Error getting security: ", parent) && user) SetCurrentUserSummaryCache(user.release(), when);
}

std::shared_ptr<CMOXUserDetail> CMOXClientCacheManager::GetCurrentUserSummary(QWidget* parent) {
    if (!m_cache.GetCurrentUserDetail()) ReadCurrentUserSummary(parent);
    return m_cache.GetCurrentUserDetail();
}

std::shared_ptr<CMOXUserDetail> CMOXClientCacheManager::RefreshCurrentUserSummary(QWidget* parent) {
    ReadCurrentUserSummary(parent);
    return m_cache.GetCurrentUserDetail();
}

void CMOXClientCacheManager::ReadUserSummaryList(QWidget* parent) {
    if (!IsLoggedIn()) return;
    std::unique_ptr<CMOXUserDetailList> users;
    CVRDateTime when;
    const CMOXResult result = MOXGetUserSummaryDetails(m_comms, users, when);
    if (Succeeded(result, "Error getting user details: ", parent) && users)
        SetUserSummaryListCache(users.release(), when);
}

// The rows are plain pointers into the cached user list, and the shared row keeps that list alive.
// Keep the row for as long as a pointer from it is in use. The withSpecial choice decides whether
// the -5 entry is included.
std::shared_ptr<const CMOXClientCacheManager::UserRow> CMOXClientCacheManager::GetUserSummaryList(QWidget* parent,
                                                                                                 bool withSpecial) {
    if (!m_cache.GetUserDetails()) ReadUserSummaryList(parent);
    return withSpecial ? m_cache.GetUserDetailsInOrder() : m_cache.GetUserDetailsWithoutLeftOut();
}

std::shared_ptr<const CMOXClientCacheManager::UserRow> CMOXClientCacheManager::RefreshUserSummaryList(
    QWidget* parent, bool withSpecial) {
    ReadUserSummaryList(parent);
    return withSpecial ? m_cache.GetUserDetailsInOrder() : m_cache.GetUserDetailsWithoutLeftOut();
}

void CMOXClientCacheManager::ReadSecurityGroupSummaryList(QWidget* parent) {
    if (!IsLoggedIn()) return;
    CMOXSecurityGroupList* groups = nullptr;
    CVRDateTime when;
    const uint8_t status = m_comms.GetSecurityGroupSummaryList(groups, when);
    std::unique_ptr<CMOXSecurityGroupList> owned(groups);
    if (Succeeded(status, "Error getting security group list: ", parent) && owned)
        SetSecurityGroupListCache(owned.release(), when);
}

std::shared_ptr<CMOXSecurityGroupList> CMOXClientCacheManager::GetSecurityGroupSummaryList(QWidget* parent) {
    if (!m_cache.GetSecurityGroups()) ReadSecurityGroupSummaryList(parent);
    return m_cache.GetSecurityGroups();
}

CMOXSecurityGroupList* CMOXClientCacheManager::GetSecurityGroupSummaryListCopyForEdit(QWidget* parent) {
    return CopyOf(GetSecurityGroupSummaryList(parent));
}

void CMOXClientCacheManager::ReadNamedFilterList(QWidget* parent) {
    if (!IsLoggedIn()) return;
    CMOXNamedFilterList* filters = nullptr;
    CVRDateTime when;
    const uint8_t status = m_comms.GetNamedFilterList(filters, when, false);
    std::unique_ptr<CMOXNamedFilterList> owned(filters);
    if (Succeeded(status, "Error getting filters list: ", parent) && owned)
        SetNamedFilterCache(owned.release(), when, false);
}

std::shared_ptr<CMOXNamedFilterList> CMOXClientCacheManager::GetNamedFilterList(QWidget* parent) {
    if (!m_cache.GetVisibleNamedFilters()) ReadNamedFilterList(parent);
    return m_cache.GetVisibleNamedFilters();
}

// Asks the server for the full list rather than trusting the cache, so editing starts from current
// data. The cache gets a clone and the caller the original. Without a login, or when the reply
// succeeds but brings no list, the caller gets a copy of the last full list, or null if there is
// none; a failed request gives null.
CMOXNamedFilterList* CMOXClientCacheManager::GetNamedFilterListCopyForEdit(QWidget* parent) {
    if (!IsLoggedIn()) return CopyOf(m_cache.GetAllNamedFilters());
    CMOXNamedFilterList* filters = nullptr;
    CVRDateTime when;
    const uint8_t status = m_comms.GetNamedFilterList(filters, when, true);
    std::unique_ptr<CMOXNamedFilterList> owned(filters);
    if (!Succeeded(status, "Error getting filters list: ", parent)) return nullptr;
    if (!owned) return CopyOf(m_cache.GetAllNamedFilters());
    SetNamedFilterCache(owned->Clone(), when, true);
    return owned.release();
}

void CMOXClientCacheManager::ReadCustomFieldDefinitions(QWidget* parent) {
    if (!IsLoggedIn()) return;
    CMOXCustomFieldList* definitions = nullptr;
    CVRDateTime when;
    const uint8_t status = m_comms.GetCustomFieldDefinitions(definitions, when);
    std::unique_ptr<CMOXCustomFieldList> owned(definitions);
    if (!Succeeded(status, "Error getting custom field definitions: ", parent) || !owned) return;
    // Definitions already cached under the same stamp are kept and the reply is discarded.
    // Replacing them would emit signalCustomFieldDefinitionsChanged although nothing had changed.
    if (m_cache.GetCustomFieldDefinitions() &&
        !CMOXClientCache::StampsDiffer(when, m_cache.GetStamp(CMOXClientCache::kCustomFieldsSlot)))
        return;
    SetCustomFieldCache(owned.release(), when);
}

std::shared_ptr<CMOXCustomFieldList> CMOXClientCacheManager::GetCustomFieldDefinitions(QWidget* parent) {
    if (!m_cache.GetCustomFieldDefinitions()) ReadCustomFieldDefinitions(parent);
    return m_cache.GetCustomFieldDefinitions();
}

CMOXCustomFieldList* CMOXClientCacheManager::GetCustomFieldDefinitionsCopyForEdit(QWidget* parent) {
    if (!IsLoggedIn()) return CopyOf(m_cache.GetCustomFieldDefinitions());
    CMOXCustomFieldList* definitions = nullptr;
    CVRDateTime when;
    const uint8_t status = m_comms.GetCustomFieldDefinitions(definitions, when);
    std::unique_ptr<CMOXCustomFieldList> owned(definitions);
    if (!Succeeded(status, "Error getting custom field definitions: ", parent)) return nullptr;
    if (!owned) return CopyOf(m_cache.GetCustomFieldDefinitions());
    // The cache is updated only if it is empty or the stamp differs; the caller gets its own list
    // in either case.
    if (!m_cache.GetCustomFieldDefinitions() ||
        CMOXClientCache::StampsDiffer(when, m_cache.GetStamp(CMOXClientCache::kCustomFieldsSlot)))
        SetCustomFieldCache(owned->Clone(), when);
    return owned.release();
}

// Fetches whichever of the three lists are missing in a single request instead of up to three. For
// example, with filters and users cached and fields absent, only wantFields is true. The result is
// true when the request succeeded or none was needed.
bool CMOXClientCacheManager::GetFiltersCustomFieldsUserSummaryList(QWidget* parent) {
    if (!IsLoggedIn()) return false;
    const bool wantFilters = !m_cache.GetVisibleNamedFilters();
    const bool wantFields = !m_cache.GetCustomFieldDefinitions();
    const bool wantUsers = !m_cache.GetUserDetails();
    if (!wantFilters && !wantFields && !wantUsers) return true;
    MOXFiltersFieldsUsers lists;
    CVRDateTime filtersWhen, summariesWhen, fieldsWhen;
    const CMOXResult result = MOXGetFiltersCustomFieldsUserSummaries(m_comms, wantFilters, wantFields, wantUsers,
                                                                     lists, filtersWhen, fieldsWhen, summariesWhen);
    if (!Succeeded(result, "Error getting custom field definitions: ", parent)) return false;
    // Users must be stored before filters. SetNamedFilterCache looks up the current user's record
    // id in the user list, and with an empty cache that lookup would send another request.
    if (lists.users) SetUserSummaryListCache(lists.users.release(), summariesWhen);
    if (lists.filters) SetNamedFilterCache(lists.filters.release(), filtersWhen, false);
    if (lists.fields) SetCustomFieldCache(lists.fields.release(), fieldsWhen);
    return true;
}

void CMOXClientCacheManager::ReadWorkflowAndStateLists(QWidget* parent, const char* prefix) {
    if (!IsLoggedIn()) return;
    CMOXStateList* states = nullptr;
    CMOXWorkflowList* workflows = nullptr;
    CVRDateTime when;
    const uint8_t status = m_comms.GetWorkflow(states, workflows, when);
    std::unique_ptr<CMOXStateList> ownedStates(states);
    std::unique_ptr<CMOXWorkflowList> ownedWorkflows(workflows);
    // Workflows and states are stored only as a pair from the same reply. If just one of them is
    // missing from the cache, the read replaces both, so they can't come from different moments.
    if (Succeeded(status, prefix, parent) && ownedStates && ownedWorkflows)
        SetWorkflowAndStateListsCache(ownedStates.release(), ownedWorkflows.release(), when);
}

std::shared_ptr<CMOXWorkflowList> CMOXClientCacheManager::GetWorkflowList(QWidget* parent) {
    if (!m_cache.GetWorkflows()) ReadWorkflowAndStateLists(parent, "Error getting workflow list: ");
    return m_cache.GetWorkflows();
}

std::shared_ptr<CMOXStateList> CMOXClientCacheManager::GetStateList(QWidget* parent) {
    if (!m_cache.GetStates()) ReadWorkflowAndStateLists(parent, "Error getting state list: ");
    return m_cache.GetStates();
}

void CMOXClientCacheManager::ReadWorkingDirectories(QWidget* parent) {
    if (!IsLoggedIn()) return;
    CMOXWorkingDirList* folders = nullptr;
    const uint8_t status = m_comms.GetWorkingDirectoriesForLocalMachine(folders);
    std::unique_ptr<CMOXWorkingDirList> owned(folders);
    if (Succeeded(status, "Error getting working directory list: ", parent) && owned)
        m_cache.SetWorkingDirectories(owned.release());
}

std::shared_ptr<CMOXWorkingDirList> CMOXClientCacheManager::GetWorkingDirectoriesForLocalMachine(QWidget* parent) {
    if (!m_cache.GetWorkingDirectories()) ReadWorkingDirectories(parent);
    return m_cache.GetWorkingDirectories();
}

// Proxy servers aren't cached: each call asks the server, and the caller owns the list. Null means
// no login, a failure or an empty-handed reply.
CMOXProxyServerItemList* CMOXClientCacheManager::GetProxyServerList(QWidget* parent) {
    if (!IsLoggedIn()) return nullptr;
    CMOXProxyServerItemList* proxies = nullptr;
    const uint8_t status = m_comms.GetProxyServerItemList(proxies);
    std::unique_ptr<CMOXProxyServerItemList> owned(proxies);
    return Succeeded(status, "Error getting proxy server list: ", parent) ? owned.release() : nullptr;
}

// ---- store operations ----

void CMOXClientCacheManager::SetServerOptionsCache(CMOXOptions* options, int32_t serverKind,
                                                   const CVRDateTime& when) {
    m_cache.SetServerOptions(options, serverKind, when);
}

void CMOXClientCacheManager::SetMainlineOptionsCache(CMOXMainlineOptionsList* options, int32_t serverKind,
                                                     const CVRDateTime& when) {
    // The server kind is a single value shared with the server options, so storing mainline
    // options also updates what GetServerOptions reports.
    m_cache.SetMainlineOptions(options, when);
    m_cache.SetServerKind(serverKind);
}

// Takes ownership of the list and stores a rebuilt one, ordered by user name but with the -5 entry
// in front. The two passes keep the sorted order within each group: amy (7), bob (-5), cat (9)
// becomes bob, amy, cat. The entries are cloned, since the incoming list frees its own on return.
// Positions in these lists start at 1.
void CMOXClientCacheManager::SetUserSummaryListCache(CMOXUserDetailList* users, const CVRDateTime& when) {
    std::unique_ptr<CMOXUserDetailList> incoming(users);
    incoming->SortByUsername();
    auto* sorted = new CMOXUserDetailList();
    for (uint32_t i = 1; i <= incoming->GetCount(); ++i) {
        const CMOXUserDetail* user = incoming->FetchMOXUserDetailAt(i);
        if (user->GetDBRecordID() == CMOXClientCache::kLeftOutUserRecordId) sorted->AddMOXUserDetailToList(user->Clone());
    }
    for (uint32_t i = 1; i <= incoming->GetCount(); ++i) {
        const CMOXUserDetail* user = incoming->FetchMOXUserDetailAt(i);
        if (user->GetDBRecordID() != CMOXClientCache::kLeftOutUserRecordId) sorted->AddMOXUserDetailToList(user->Clone());
    }
    m_cache.SetUserSummaryList(sorted, when);
}

void CMOXClientCacheManager::SetCurrentUserSummaryCache(CMOXUserDetail* user, const CVRDateTime& when) {
    m_cache.SetCurrentUserDetail(user, when);
}

void CMOXClientCacheManager::SetSecurityGroupListCache(CMOXSecurityGroupList* groups, const CVRDateTime& when) {
    m_cache.SetSecurityGroups(groups, when);
}

// Finds the id by comparing the logon name with the user names. This may read the user list from
// the server, quietly, so calling it isn't necessarily cheap.
uint32_t CMOXClientCacheManager::CurrentUserRecordId() {
    const CZQString& name = m_comms.GetUserName();
    if (name.IsEmpty()) return kNoUser;
    const std::shared_ptr<const UserRow> users = GetUserSummaryList(nullptr, false);
    if (!users) return kNoUser;
    for (const CMOXUserDetail* user : *users)
        if (user->m_userName.Compare(name, true) == 0) return user->GetDBRecordID();
    return kNoUser;
}

// Splits the incoming filters into those this user may see, public or owned by the user, and, with
// keepAll, the full list. For a user with id 7, a private filter owned by 9 is left out of the
// visible list but kept in the full one.
void CMOXClientCacheManager::SetNamedFilterCache(CMOXNamedFilterList* filters, const CVRDateTime& when,
                                                 bool keepAll) {
    std::unique_ptr<CMOXNamedFilterList> incoming(filters);
    const uint32_t currentUser = CurrentUserRecordId();
    auto* visible = new CMOXNamedFilterList();
    CMOXNamedFilterList* all = keepAll ? new CMOXNamedFilterList() : nullptr;
    const uint32_t count = incoming->GetCount();
    for (uint32_t i = 1; i <= count; ++i) {
        CMOXNamedFilter* filter = incoming->FetchMOXNamedFilterAt(i);
        const bool shown = filter->m_public || filter->m_ownerUserID == currentUser;
        const bool added = shown && visible->AddMOXNamedFilterToList(filter, true);
        // Each filter ends up with exactly one owner. With a full list, that list owns it and the
        // visible list merely points at it. Without one, the visible list owns what it accepted,
        // and a filter that was hidden or not accepted is deleted here.
        if (all) all->AddMOXNamedFilterToList(filter, false);
        else if (!added) delete filter;
    }
    // The incoming list must let go of its entries before it is destroyed, because they now belong
    // to the new lists or are already deleted.
    incoming->RemoveItemsAt(count, 1);
    m_cache.SetNamedFilters(visible, all, when);
    // The signal passes a plain pointer to a list the cache now owns. A receiver that wants to
    // keep it should get a share through GetNamedFilterList.
    emit signalUpdateFilterCombo(visible);
}

void CMOXClientCacheManager::SetCustomFieldCache(CMOXCustomFieldList* definitions, const CVRDateTime& when) {
    m_cache.SetCustomFieldDefinitions(definitions, when);
    emit signalCustomFieldDefinitionsChanged(definitions);
}

void CMOXClientCacheManager::SetWorkflowAndStateListsCache(CMOXStateList* states, CMOXWorkflowList* workflows,
                                                           const CVRDateTime& when) {
    m_cache.SetWorkflowAndStateLists(workflows, states, when);
}

// ---- other reads ----

uint8_t CMOXClientCacheManager::GetBaseRepositoryList(bool includeInactive, CZQStringList*& names,
                                                      CVRDateTimeList*& dates) {
    if (!IsLoggedIn()) return CMOXCommsStatus::kOK;
    // The cache holds the active mainlines only: a list with the inactive
    // ones is always the server's, and never stands in for the other.
    const std::shared_ptr<CZQStringList> cachedNames = includeInactive ? nullptr : m_cache.GetMainlineNames();
    const std::shared_ptr<CVRDateTimeList> cachedDates = includeInactive ? nullptr : m_cache.GetMainlineDates();
    if (cachedNames && cachedDates) {
        // The caller's lists are filled with copies, and created only if the caller passed null,
        // so an existing list is reused. The caller owns them either way.
        if (!names) names = new CZQStringList();
        if (!dates) dates = new CVRDateTimeList();
        cachedNames->Clone(*names);
        cachedDates->Clone(*dates);
        return CMOXCommsStatus::kOK;
    }
    CVRDateTime when;
    const uint8_t status = m_comms.GetBaseRepositoryList(includeInactive, names, dates, when);
    if (status == CMOXCommsStatus::kOK && names && !includeInactive) {
        auto* namesCopy = new CZQStringList();
        auto* datesCopy = new CVRDateTimeList();
        names->Clone(*namesCopy);
        // When the server sends no dates, an empty list is cached in their place. A null would
        // make the test above fail, and the names would be read again on each call.
        if (dates) dates->Clone(*datesCopy);
        m_cache.SetMainlineCache(namesCopy, datesCopy, when);
    }
    return status;
}

uint8_t CMOXClientCacheManager::GetSecurityGroupList(CMOXSecurityGroupList*& groups) {
    CVRDateTime when;
    const uint8_t status = m_comms.GetSecurityGroupList(groups, when);
    if (status != CMOXCommsStatus::kOK) return status;
    // The caller keeps the list it received and the cache gets a clone. A successful reply without
    // a list is answered with a copy of the cached groups, which is null if none are cached. Both
    // overloads that return a status store into the same cache slot.
    if (groups) SetSecurityGroupListCache(groups->Clone(), when);
    else groups = CopyOf(m_cache.GetSecurityGroups());
    return CMOXCommsStatus::kOK;
}

uint8_t CMOXClientCacheManager::GetSecurityGroupSummaryList(CMOXSecurityGroupList*& groups) {
    CVRDateTime when;
    const uint8_t status = m_comms.GetSecurityGroupSummaryList(groups, when);
    if (status != CMOXCommsStatus::kOK) return status;
    if (groups) SetSecurityGroupListCache(groups->Clone(), when);
    else groups = CopyOf(m_cache.GetSecurityGroups());
    return CMOXCommsStatus::kOK;
}

uint8_t CMOXClientCacheManager::GetWorkflow(CMOXStateList*& states, CMOXWorkflowList*& workflows) {
    CVRDateTime when;
    const uint8_t status = m_comms.GetWorkflow(states, workflows, when);
    if (states && workflows) {
        SetWorkflowAndStateListsCache(states->Clone(), workflows->Clone(), when);
    } else if (m_cache.GetStates() && m_cache.GetWorkflows()) {
        // If only one of the two lists arrived, it is deleted and both are taken from the cache,
        // so the caller never gets a new list beside an old one from here. The status is passed on
        // unchanged.
        delete states;
        delete workflows;
        states = m_cache.GetStates()->Clone();
        workflows = m_cache.GetWorkflows()->Clone();
    }
    return status;
}

bool CMOXClientCacheManager::IsWorkingDirectorySet(uint32_t branchId, const CZQString& repository) {
    const std::shared_ptr<CMOXWorkingDirList> folders = GetWorkingDirectoriesForLocalMachine(nullptr);
    return folders && folders->IsWorkingDirectorySet(branchId, repository);
}

bool CMOXClientCacheManager::GetLocalWorkingDirectory(const CZQString& repository, bool caseSensitive,
                                                      uint32_t branchId, CZQString& folder, bool* isBelow,
                                                      bool* recursive) {
    if (!IsLoggedIn()) return false;
    const std::shared_ptr<CMOXWorkingDirList> folders = GetWorkingDirectoriesForLocalMachine(nullptr);
    if (!folders) return false;
    CMOXConnectionParameters connection = CMOXConnectionParameters::From(m_comms);
    // The lookup writes to local variables so that callers may pass null for either result they
    // don't need.
    bool below = false, isRecursive = false;
    const bool found = folders->GetWorkingDirectory(repository, caseSensitive, branchId,
                                                    connection.clientDescription, folder, below, isRecursive);
    if (isBelow) *isBelow = below;
    if (recursive) *recursive = isRecursive;
    return found;
}

// Without security data the answer is no, so a failed read denies the command instead of allowing
// it.
bool CMOXClientCacheManager::CanUserDo(uint32_t command) {
    const std::shared_ptr<CMOXNewSecurity> security = GetSecurity(nullptr, false);
    return security && security->CanUserDo(command);
}

bool CMOXClientCacheManager::CanUserDo(const CZQString& repository, const CZQString& branch, uint32_t command) {
    const std::shared_ptr<CMOXNewSecurity> security = GetSecurity(nullptr, false);
    if (!security || !m_branchStructure) return false;
    CZQString mainline;
    GetMainlineBranchFromFullRepoPath(repository, mainline);
    // Permissions are kept by branch id, so the branch name must first be resolved within the
    // mainline the repository path belongs to. The branch found is owned here and freed on return;
    // an unknown branch denies the command.
    std::unique_ptr<CMOXBranch> found(m_branchStructure->FindBranchByName(branch, mainline));
    return found && security->CanUserDo(repository, found->GetDBRecordID(), command);
}

void CMOXClientCacheManager::GetBrindelUsername(CZQString& name, bool fallback) {
    name = CZQString();
    const std::shared_ptr<CMOXUserDetail> user = GetCurrentUserSummary(nullptr);
    if (!user) return;
    // With fallback, a user without a tracker name gets the logon name; otherwise the tracker name
    // is returned even if empty. For logon name amy and no tracker name, fallback gives amy, and
    // no fallback gives an empty name.
    name = fallback && user->m_trackerUser.IsEmpty() ? user->m_userName : user->m_trackerUser;
}

void CMOXClientCacheManager::GetBrindelPassword(CZQString& password, bool fallback) {
    password = CZQString();
    const std::shared_ptr<CMOXUserDetail> user = GetCurrentUserSummary(nullptr);
    if (!user) return;
    // The test is on the tracker name, not on the tracker password, so that it makes the same
    // choice as GetBrindelUsername. Name and password then come from the same account, and a
    // tracker name with an empty password isn't paired with the connection's password.
    password = fallback && user->m_trackerUser.IsEmpty() ? CMOXConnectionParameters::From(m_comms).password
                                                          : user->m_trackerPassword;
}

// Unlike the pair above, this one and GetExternalIssuePassword have no fallback to the logon
// account. The result is emptied when the current user can't be read, so no earlier value is left
// in the caller's string.
void CMOXClientCacheManager::GetExternalIssueUsername(CZQString& name) {
    const std::shared_ptr<CMOXUserDetail> user = GetCurrentUserSummary(nullptr);
    name = user ? user->m_externalTrackerUser : CZQString();
}

void CMOXClientCacheManager::GetExternalIssuePassword(CZQString& password) {
    const std::shared_ptr<CMOXUserDetail> user = GetCurrentUserSummary(nullptr);
    password = user ? user->m_externalTrackerPassword : CZQString();
}
