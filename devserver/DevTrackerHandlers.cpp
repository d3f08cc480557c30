// The issue tracker behind the server: the server's tracker connections
// (listed, fetched, added, saved and removed), the projects a tracker server
// offers, the tracker's items and filters, the external tracker's
// connections, and the links between file versions or changelists and
// items that attach requests make and detach requests remove. Connections
// and links live in memory for the server's run; the tracker's projects,
// items and filters are fixed. Every tracker request names a connection the
// server holds.
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "protocol/CMOXRequestAttachToBrindelWithEvents.h"
#include "protocol/CMOXRequestFetchZQCoreItemDataForAttach.h"
#include "protocol/CMOXRequestFetchZQDatabaseConfigurationList.h"
#include "protocol/CMOXRequestZQCoreItems.h"
#include "protocol/CMOXRequestZQDatabaseConfigurations.h"
#include "protocol/CMOXRequestZQItemQueries.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXExpandedZQCoreItemRecord.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/CMOXZQDefectColumns.h"
#include "devserver/DevRepository.h"

void RegisterTrackerHandlers(DevServer& server);

namespace {

constexpr uint32_t kDefect = CMOXAttachAction::kItemKindDefect;
constexpr uint32_t kTestCase = CMOXAttachAction::kItemKindTestCase;
constexpr uint32_t kRequirement = CMOXAttachAction::kItemKindRequirement;
constexpr uint32_t kAnyFilter = 0xFFFFFFFFu;

struct TrackerItem {
    uint32_t kind;
    uint32_t recordID;
    int32_t number;
    const char* summary;
    const char* priority;
    const char* status;
    const char* assignee;  // tracker user
    uint32_t filter;       // the one named filter that selects it (0: none)
    bool locked;
};

const TrackerItem kItems[] = {
    {kDefect, 101, 1, "Crash on save", "High", "Open", "ann.tracker", 11, false},
    {kDefect, 102, 2, "Slow start", "Low", "Open", "carl.tracker", 11, true},
    {kTestCase, 105, 5, "Save twice", "Medium", "Ready", "ann.tracker", 0, false},
    {kRequirement, 109, 9, "Autosave", "High", "Draft", "", 0, false},
};

struct TrackerProject {
    uint32_t id;
    const char* name;
    const char* key;
};
const TrackerProject kProjects[] = {{3, "Tracker Sample", "6f1c93e0-0003"},
                                    {4, "Web Portal", "6f1c93e0-0004"},
                                    {12345, "Archive", ""}};

struct TrackerFilter {
    uint32_t id;
    const char* name;
};
const TrackerFilter kFilters[] = {{11, "Open defects"}, {12, "Reviewed this week"}};

// A link between a file version or a changelist and an item.
struct TrackerLink {
    std::string connection;
    uint32_t itemKind;
    uint32_t itemRecordID;
    std::string mainline;
    std::string file;  // "branch::repository/file"; empty for a changelist
    int32_t version;
    uint32_t changelist;
};

struct TrackerStore {
    std::mutex lock;
    std::vector<std::unique_ptr<CMOXZQDatabaseConfiguration>> connections;
    std::vector<TrackerLink> links;
    uint32_t nextRecordID = 8;
    int32_t nextOrder = 2;
};

TrackerStore& Store() {
    static TrackerStore* store = [] {
        auto* s = new TrackerStore();
        auto connection = std::make_unique<CMOXZQDatabaseConfiguration>();
        connection->SetDBRecordID(7);
        connection->SetConnectionName(DevStr("Main Tracker"));
        connection->SetZQServerIP(DevStr("127.0.0.1"));
        connection->SetZQServerPort(8080);
        connection->SetZQDatabaseName(DevStr("Tracker Sample"));
        connection->SetZQDatabaseID(3);
        connection->SetZQProjectUUID(DevStr("6f1c93e0-0003"));
        connection->SetOrderNumber(1);
        s->connections.push_back(std::move(connection));
        return s;
    }();
    return *store;
}

// The held connection of that name (any case); null for none. The caller
// holds the store's lock.
CMOXZQDatabaseConfiguration* FindConnection(TrackerStore& store, const CZQString& name) {
    for (auto& c : store.connections)
        if (c->GetConnectionName().Compare(name, true) == 0) return c.get();
    return nullptr;
}

bool KnownConnection(const CZQString& name) {
    TrackerStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    return FindConnection(store, name) != nullptr;
}

bool UnknownConnection(DevConnection& c, CZQRequest& request, const CZQString& name) {
    if (KnownConnection(name)) return false;
    c.ReplyError(request, 16, "Unknown tracker connection.");
    return true;
}

CMOXExpandedZQCoreItemRecord* NewRecord(const TrackerItem& item) {
    auto* record = new CMOXExpandedZQCoreItemRecord();
    record->m_itemType = item.kind;
    record->m_recordId = item.recordID;
    record->m_itemNumber = item.number;
    record->AddFieldToList(DevStr(item.priority));
    record->AddFieldToList(DevStr(item.status));
    record->m_summary = DevStr(item.summary);
    record->m_description = DevStr(std::string("About ") + item.summary);
    record->m_locked = item.locked;
    return record;
}

// ------------------------------------------------------------ connections

void HandleConnectionList(DevConnection& c, CZQRequest& request) {
    CMOXRequestFetchZQDatabaseConfigurationListResp response;
    TrackerStore& store = Store();
    {
        std::lock_guard<std::mutex> guard(store.lock);
        for (const auto& held : store.connections)
            response.m_connections.push_back(std::make_unique<CMOXZQDatabaseConfiguration>(*held));
    }
    c.Reply(request, response);
}

void HandleConnection(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestFetchZQDatabaseConfiguration*>(&request);
    if (!ask || !ask->m_connection) return (void)c.ReplyError(request, 11, "Malformed connection request.");
    CMOXRequestFetchZQDatabaseConfigurationResp response;
    TrackerStore& store = Store();
    {
        std::lock_guard<std::mutex> guard(store.lock);
        const CMOXZQDatabaseConfiguration* held = FindConnection(store, ask->m_connection->GetConnectionName());
        if (held) response.m_connection = std::make_unique<CMOXZQDatabaseConfiguration>(*held);
    }
    c.Reply(request, response);
}

// Adds are refused whole when a name is taken; each new connection gets a
// record id and the next order number.
void HandleAddConnections(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestAddZQDatabaseConfigurations*>(&request);
    if (!ask || ask->m_connections.GetCount() == 0) return (void)c.ReplyError(request, 11, "No connection to add.");
    TrackerStore& store = Store();
    std::unique_lock<std::mutex> guard(store.lock);
    for (uint32_t i = 1; i <= ask->m_connections.GetCount(); ++i) {
        const CMOXZQDatabaseConfiguration* added = ask->m_connections.GetZQDatabaseConfiguration(i);
        if (added->GetConnectionName().IsEmpty() || FindConnection(store, added->GetConnectionName())) {
            guard.unlock();
            return (void)c.ReplyError(request, 16,
                                      "A Pelcor ALM connection named " + DevText(added->GetConnectionName()) +
                                          " cannot be added.");
        }
    }
    for (uint32_t i = 1; i <= ask->m_connections.GetCount(); ++i) {
        auto added = std::make_unique<CMOXZQDatabaseConfiguration>(*ask->m_connections.GetZQDatabaseConfiguration(i));
        added->SetDBRecordID(store.nextRecordID++);
        added->SetOrderNumber(store.nextOrder++);
        store.connections.push_back(std::move(added));
    }
    guard.unlock();
    CZQRequestResponse response(request.GetRequestType());
    c.Reply(request, response);
}

// A saved connection replaces the held one of its name (record id and
// order kept) or is added.
void HandleSaveConnections(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestSaveZQDatabaseConfigurations*>(&request);
    if (!ask || ask->m_connections.GetCount() == 0) return (void)c.ReplyError(request, 11, "No connection to save.");
    TrackerStore& store = Store();
    {
        std::lock_guard<std::mutex> guard(store.lock);
        for (uint32_t i = 1; i <= ask->m_connections.GetCount(); ++i) {
            auto saved = std::make_unique<CMOXZQDatabaseConfiguration>(*ask->m_connections.GetZQDatabaseConfiguration(i));
            if (CMOXZQDatabaseConfiguration* held = FindConnection(store, saved->GetConnectionName())) {
                saved->SetDBRecordID(held->GetDBRecordID());
                saved->SetOrderNumber(held->GetOrderNumber());
                *held = *saved;
                continue;
            }
            saved->SetDBRecordID(store.nextRecordID++);
            saved->SetOrderNumber(store.nextOrder++);
            store.connections.push_back(std::move(saved));
        }
    }
    CZQRequestResponse response(request.GetRequestType());
    c.Reply(request, response);
}

// Connections are found by name; an unknown name refuses the request and
// removes nothing. No repository of this server requires a connection.
void HandleRemoveConnections(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestRemoveZQDatabaseConfigurations*>(&request);
    if (!ask || ask->m_connections.GetCount() == 0) return (void)c.ReplyError(request, 11, "No connection to remove.");
    TrackerStore& store = Store();
    std::unique_lock<std::mutex> guard(store.lock);
    for (uint32_t i = 1; i <= ask->m_connections.GetCount(); ++i) {
        const CZQString& name = ask->m_connections.GetZQDatabaseConfiguration(i)->GetConnectionName();
        if (!FindConnection(store, name)) {
            guard.unlock();
            return (void)c.ReplyError(request, 16, "No Pelcor ALM connection named " + DevText(name) + ".");
        }
    }
    for (uint32_t i = 1; i <= ask->m_connections.GetCount(); ++i) {
        const CZQString& name = ask->m_connections.GetZQDatabaseConfiguration(i)->GetConnectionName();
        store.connections.erase(std::remove_if(store.connections.begin(), store.connections.end(),
                                               [&](const auto& held) {
                                                   return held->GetConnectionName().Compare(name, true) == 0;
                                               }),
                                store.connections.end());
    }
    guard.unlock();
    CMOXRequestRemoveZQDatabaseConfigurationsResp response;
    c.Reply(request, response);
}

// Every tracker server offers the same projects; port 0 reaches none.
void HandleTrackerProjects(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestFetchZQDatabasesFromZQServer*>(&request);
    if (!ask) return (void)c.ReplyError(request, 11, "Malformed project request.");
    if (ask->m_port <= 0 || ask->m_address.IsEmpty())
        return (void)c.ReplyError(request, 16, "Cannot reach the Pelcor ALM server.");
    CMOXRequestFetchZQDatabasesFromZQServerResp response;
    response.NewDropDownList();
    for (const TrackerProject& p : kProjects) {
        response.m_databases->AddEntry(p.id, DevStr(p.name));
        response.m_keys->AddEntry(p.id, DevStr(p.key));
    }
    c.Reply(request, response);
}

// ------------------------------------------------------------ items

bool ItemWanted(const TrackerItem& item, const CMOXRequestFetchZQCoreItemDataForAttach& ask) {
    if (ask.m_items.GetCount() > 0) {
        if (ask.m_tableCode != 0 && item.kind != ask.m_tableCode) return false;
        for (uint32_t i = 1; i <= ask.m_items.GetCount(); ++i) {
            const auto* id = ask.m_items.GetIdentifierAt(i);
            if ((id->m_tableCode == 0 || id->m_tableCode == item.kind) &&
                id->m_recordId == static_cast<uint32_t>(item.number))
                return true;
        }
        return false;
    }
    if (item.kind != ask.m_tableCode) return false;
    if (ask.m_filter == kAnyFilter) return true;
    if (ask.m_filter == 0) return DevText(ask.m_user) == item.assignee;
    return item.filter == ask.m_filter;
}

// Listed numbers select items (of the asked kind, or any for kind 0);
// otherwise the filter: 0 the items assigned to the tracker user,
// 0xFFFFFFFF every item of the kind, else a named filter's items.
void HandleTrackerItems(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestFetchZQCoreItemDataForAttach*>(&request);
    if (!ask) return (void)c.ReplyError(request, 11, "Malformed item request.");
    if (UnknownConnection(c, request, ask->m_connection.GetConnectionName())) return;
    CMOXRequestFetchZQCoreItemDataForAttachResp response;
    response.m_items = std::make_unique<CMOXExpandedZQCoreItemRecordList>();
    for (const TrackerItem& item : kItems)
        if (ItemWanted(item, *ask)) response.m_items->AddZQItemRecordToList(NewRecord(item));
    response.m_fieldNames = std::make_unique<CZQStringList>();
    response.m_fieldNames->AddStringToList("Priority");
    response.m_fieldNames->AddStringToList("Status");
    response.m_terms = std::make_unique<CMOXZQDefectRenamableFields>();
    response.m_terms->m_descriptionLabel = "Details";
    c.Reply(request, response);
}

void HandleFilters(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestFetchDefectFilterList*>(&request);
    if (!ask) return (void)c.ReplyError(request, 11, "Malformed filter request.");
    if (UnknownConnection(c, request, ask->m_connection.GetConnectionName())) return;
    CMOXRequestFetchDefectFilterListResp response;
    response.m_filters = std::make_unique<CMOXZQDefectFilterList>();
    for (const TrackerFilter& f : kFilters) response.m_filters->AddFilter(f.id, DevStr(f.name));
    c.Reply(request, response);
}

void HandleExternalConnections(DevConnection& c, CZQRequest& request) {
    CMOXRequestGetExternalIssueConnectionListResp response;
    response.m_connections = std::make_unique<CMOXExternalIssueConnectionList>();
    auto* jira = new CMOXExternalIssueConnection();
    jira->m_connectionName = "Jira Cloud";
    jira->m_supportsBulkFixEvents = 1;
    response.m_connections->AddIssueConnectionToList(jira);
    c.Reply(request, response);
}

// ------------------------------------------------------------ links

const TrackerItem* ItemByRecordID(uint32_t kind, uint32_t recordID) {
    for (const TrackerItem& item : kItems)
        if (item.kind == kind && item.recordID == recordID) return &item;
    return nullptr;
}

// Every action must name a file or a changelist and a known item; then each
// becomes a link, once.
void HandleAttach(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestAttachToBrindelWithEvents*>(&request);
    if (!ask || ask->m_attachActions.GetCount() == 0)
        return (void)c.ReplyError(request, 11, "Malformed attach request.");
    std::vector<TrackerLink> made;
    for (uint32_t i = 1; i <= ask->m_attachActions.GetCount(); ++i) {
        const CMOXAttachAction* action = ask->m_attachActions.GetAttachAction(i);
        const bool target = action && (action->m_changelistAttach || !action->m_qualifiedFileName.IsEmpty());
        if (!target || !ItemByRecordID(action->m_itemKind, action->m_itemRecordID))
            return (void)c.ReplyError(request, 16, "Attach action without a file or item.");
        made.push_back({DevText(action->m_trackerDatabase.GetConnectionName()), action->m_itemKind,
                        action->m_itemRecordID, DevText(action->m_mainline),
                        action->m_changelistAttach ? std::string() : DevText(action->m_qualifiedFileName),
                        action->m_version, action->m_changelistAttach ? action->m_changelistID : 0xFFFFFFFFu});
    }
    TrackerStore& store = Store();
    {
        std::lock_guard<std::mutex> guard(store.lock);
        for (const TrackerLink& link : made) {
            const bool held = std::any_of(store.links.begin(), store.links.end(), [&](const TrackerLink& l) {
                return l.itemKind == link.itemKind && l.itemRecordID == link.itemRecordID && l.file == link.file &&
                       l.version == link.version && l.changelist == link.changelist;
            });
            if (!held) store.links.push_back(link);
        }
    }
    CMOXRequestAttachToBrindelWithEventsResp response;
    c.Reply(request, response);
}

// Removes the links of each changelist to its item.
void HandleDetach(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestDetachMOXChangelistFromDefects*>(&request);
    if (!ask || ask->m_detachActions.GetCount() == 0)
        return (void)c.ReplyError(request, 11, "Malformed detach request.");
    TrackerStore& store = Store();
    {
        std::lock_guard<std::mutex> guard(store.lock);
        for (uint32_t i = 1; i <= ask->m_detachActions.GetCount(); ++i) {
            const CMOXDetachAction* d = ask->m_detachActions.GetDetachAction(i);
            store.links.erase(std::remove_if(store.links.begin(), store.links.end(),
                                             [&](const TrackerLink& l) {
                                                 return l.changelist == d->m_changelistID &&
                                                        l.itemKind == d->m_tableCode &&
                                                        l.itemRecordID == static_cast<uint32_t>(d->m_recordID);
                                             }),
                              store.links.end());
        }
    }
    CZQRequestResponse response(request.GetRequestType());
    c.Reply(request, response);
}

// The items of a kind with links in a mainline (and on a branch when one
// is named): "Kind: number" texts and their numbers.
void HandleItemsForBranch(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetZQCoreItemListForBranch*>(&request);
    if (!ask) return (void)c.ReplyError(request, 11, "Malformed item list request.");
    const std::string branch = DevText(ask->m_branch) + "::";
    CMOXRequestGetZQCoreItemListForBranchResp response;
    auto* texts = response.m_texts.Adopt(new CZQStringList());
    auto* ids = response.m_ids.Adopt(new CAdvDynamicArray());
    TrackerStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    for (const TrackerItem& item : kItems) {
        if (item.kind != ask->m_tableCode) continue;
        const bool linked = std::any_of(store.links.begin(), store.links.end(), [&](const TrackerLink& l) {
            return l.itemKind == item.kind && l.itemRecordID == item.recordID &&
                   DevRepository::Fold(l.mainline) == DevRepository::Fold(DevText(ask->m_mainline)) &&
                   (ask->m_branch.IsEmpty() || l.file.compare(0, branch.size(), branch) == 0);
        });
        if (!linked) continue;
        texts->AddStringToList(DevStr(std::string(item.summary) + ":" + std::to_string(item.number)));
        ids->AddUInt32(item.recordID);
    }
    c.Reply(request, response);
}

}  // namespace

DEV_REGISTER_HANDLERS(RegisterTrackerHandlers);

void RegisterTrackerHandlers(DevServer& server) {
    server.Register(CMOXRequestFetchZQDatabaseConfigurationList::kType, true, HandleConnectionList);
    server.Register(CMOXRequestFetchZQDatabaseConfiguration::kType, true, HandleConnection);
    server.Register(CMOXRequestAddZQDatabaseConfigurations::kType, true, HandleAddConnections);
    server.Register(CMOXRequestSaveZQDatabaseConfigurations::kType, true, HandleSaveConnections);
    server.Register(CMOXRequestRemoveZQDatabaseConfigurations::kType, true, HandleRemoveConnections);
    server.Register(CMOXRequestFetchZQDatabasesFromZQServer::kType, true, HandleTrackerProjects);
    server.Register(CMOXRequestFetchZQCoreItemDataForAttach::kType, true, HandleTrackerItems);
    server.Register(CMOXRequestFetchDefectFilterList::kType, true, HandleFilters);
    server.Register(CMOXRequestGetExternalIssueConnectionList::kType, true, HandleExternalConnections);
    server.Register(CMOXRequestAttachToBrindelWithEvents::kType, true, HandleAttach);
    server.Register(CMOXRequestDetachMOXChangelistFromDefects::kType, true, HandleDetach);
    server.Register(CMOXRequestGetZQCoreItemListForBranch::kType, true, HandleItemsForBranch);
}
