// The issue tracker behind the server: the server's tracker connections
// (listed, fetched, added, saved and removed), the projects a tracker server
// offers, the tracker's items and filters, the external tracker's
// connections, and the links between file versions or changelists and
// items that attach requests make and detach requests remove. Connections
// and links live in memory for the server's run; the tracker's projects,
// items and filters are fixed. Every tracker request names a connection the
// server holds.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/DevBranchLifecycleHandlers.h"
#include "devserver/DevServer.h"
#include "devserver/DevTracker.h"
#include "devserver/DevTrackerItemView.h"
#include "devserver/DevText.h"
#include "protocol/CMOXRequestAttachToBrindelWithEvents.h"
#include "foundation/records/CFieldSecurity.h"
#include "protocol/CMOXRequestExternalIssues.h"
#include "protocol/CMOXRequestFetchZQCoreItemDataForAttach.h"
#include "protocol/CMOXRequestFetchZQDatabaseConfigurationList.h"
#include "protocol/CMOXRequestZQCoreItems.h"
#include "protocol/CMOXRequestZQDatabaseConfigurations.h"
#include "protocol/CMOXRequestZQItemQueries.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXBranch.h"
#include "records/CMOXExpandedZQCoreItemRecord.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/CMOXZQDefectColumns.h"
#include "devserver/DevRepository.h"
#include "records/MOXCmdStatus.h"
#include "records/MOXRecordCopy.h"

// Answers tracker requests from in-memory tables. Seed directives, registered while statics are
// initialised, fill function-local tables of items, filters, projects, columns and external
// issues, which the handlers then read. A typical handler downcasts its request, refuses an
// unknown connection, builds a response object and replies. Connections, links and queued links
// sit behind one store mutex that is not recursive, so helpers either expect it held or take it
// themselves. Links arrive by attach request, by directive, or queued per session and committed
// later, and pass through one duplicate check; the item, branch and changelist queries read them
// back.
void RegisterTrackerHandlers(DevServer& server);

namespace {

// The kinds are the attach action's own constants, so an item's kind compares directly with the
// kind in an attach or detach action and with the table code of a request.
constexpr uint32_t kDefect = CMOXAttachAction::kItemKindDefect;
constexpr uint32_t kTestCase = CMOXAttachAction::kItemKindTestCase;
constexpr uint32_t kRequirement = CMOXAttachAction::kItemKindRequirement;
// The filter value that selects the whole kind. File links carry the same number in their
// changelist field to mean that they have none; the two uses are unrelated.
constexpr uint32_t kAnyFilter = 0xFFFFFFFFu;

// Kind and recordID together are the key that links refer to, while number is what requests by
// item number are matched against: the built-in defect 101 has number 1. Texts are held unescaped.
struct TrackerItem {
    uint32_t kind;
    uint32_t recordID;
    int32_t number;
    std::string summary;
    std::vector<std::string> fields;  // in column order
    std::string assignee;             // tracker user
    uint32_t filter;                  // the one named filter that selects it (0: none)
    bool locked;
    bool grey;
};

// The built-in items until the first "trackeritem" directive replaces them.
std::vector<TrackerItem>& Items() {
    // Allocated on first use and left undestroyed, so the table exists whatever order the statics
    // are set up in and stays valid during shutdown. The other tables here are built the same way
    // for the same reason.
    static auto* items = new std::vector<TrackerItem>{
        {kDefect, 101, 1, "Crash on save", {"High", "Open"}, "ann.tracker", 11, false, false},
        {kDefect, 102, 2, "Slow start", {"Low", "Open"}, "carl.tracker", 11, true, false},
        {kTestCase, 105, 5, "Save twice", {"Medium", "Ready"}, "ann.tracker", 0, false, false},
        {kRequirement, 109, 9, "Autosave", {"High", "Draft"}, "", 0, false, false},
    };
    return *items;
}

// The item browser's columns of an item type: "Priority" and "Status"
// unless a "trackercolumns" directive names its own.
std::map<uint32_t, CMOXZQDefectColumnUserSettings*>& SeededColumns() {
    // The map owns its raw pointers: ApplyTrackerColumns deletes the old settings before it stores
    // new ones, and HandleFullItemData hands out a copy, not the held object.
    static auto* columns = new std::map<uint32_t, CMOXZQDefectColumnUserSettings*>();
    return *columns;
}

// Connections whose tracker user may only view items (no add, no edit).
std::vector<std::string>& ViewOnlyConnections() {
    // Names are stored folded, because FullRights folds the asked name and then compares exactly;
    // an entry added unfolded would not be found.
    static auto* names = new std::vector<std::string>();
    return *names;
}

// Connections whose tracker user may not even view items.
std::vector<std::string>& NoRightsConnections() {
    static auto* names = new std::vector<std::string>();
    return *names;
}

// Clears the built-in items on the first call and leaves the table alone afterwards, so a run of
// directives adds up. It must be called before the push, or the first seeded item would be wiped
// with the built-in ones. The result is true in both cases.
bool SeededItems() {
    static bool seeded = false;
    if (!seeded) Items().clear();
    seeded = true;
    return true;
}

// Zero means an unknown word; the directives treat it as a malformed line, so a stored item or
// link gets one of the three real kinds.
uint32_t KindOf(const std::string& text) {
    if (text == "dfct") return kDefect;
    if (text == "tstc") return kTestCase;
    if (text == "rqmt") return kRequirement;
    return 0;
}

// Splits at each separator and keeps empty pieces: "a||b" gives "a", "" and "b", and "a|" gives
// "a" and "". The text after the last separator is pushed unconditionally, so even an empty text
// yields one piece and callers may use pieces[0] without a check.
std::vector<std::string> Pieces(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// Takes what is left of a directive after its single words, so names and summaries may contain
// blanks. Leading white space goes through std::ws, trailing blanks, tabs and a carriage return
// through the loop; a line with nothing left gives an empty string.
std::string RestOfLine(std::istringstream& in) {
    std::string rest;
    std::getline(in >> std::ws, rest);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
    return rest;
}

// trackeritem KIND RECORDID NUMBER FILTER ASSIGNEE FLAGS SUMMARY|FIELD|FIELD...
bool ApplyTrackerItem(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    std::string kind, assignee, flags;
    TrackerItem item{};
    // The whole line is checked before any table changes, so a malformed directive leaves the
    // built-in items in place. The comma expression in the return assigns the error text first and
    // then yields false; the other directives report errors in the same way.
    if (!(in >> kind >> item.recordID >> item.number >> item.filter >> assignee >> flags) || KindOf(kind) == 0)
        return error = "trackeritem needs dfct|tstc|rqmt RECORDID NUMBER FILTER ASSIGNEE FLAGS SUMMARY|FIELD...", false;
    // The text is split before it is unescaped, so a bar produced by an escape stays inside its
    // piece. For "Crash on save|High|Open" piece 0 becomes the summary, and High and Open become
    // the fields in column order.
    const std::vector<std::string> pieces = Pieces(RestOfLine(in), '|');
    item.kind = KindOf(kind);
    item.assignee = assignee == "-" ? std::string() : assignee;
    // Flags are searched as substrings of one word, so "locked,grey" sets both, and a word with
    // neither, such as "-", sets none.
    item.locked = flags.find("locked") != std::string::npos;
    item.grey = flags.find("grey") != std::string::npos;
    item.summary = DevUnescape(pieces[0]);
    for (size_t i = 1; i < pieces.size(); ++i) item.fields.push_back(DevUnescape(pieces[i]));
    SeededItems();
    Items().push_back(item);
    return true;
}

// trackercolumns KIND SORTCOLUMN ORDER NUMBERCOLUMN NAME:WIDTH,...
bool ApplyTrackerColumns(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    std::string kind, sort, number, list;
    int order = 1;
    if (!(in >> kind >> sort >> order >> number >> list) || KindOf(kind) == 0)
        return error = "trackercolumns needs dfct|tstc|rqmt SORTCOLUMN ORDER NUMBERCOLUMN NAME:WIDTH,...", false;
    auto* columns = new CMOXZQDefectColumnUserSettings();
    // A dash stands for no sort column, since an empty word could not be read from the stream; the
    // item number column below follows the same rule.
    columns->m_primarySortColumn = DevStr(sort == "-" ? std::string() : DevUnescape(sort));
    columns->m_sortOrder = static_cast<int16_t>(order);
    columns->m_itemNumberColumn = DevStr(number == "-" ? std::string() : DevUnescape(number));
    for (const std::string& entry : Pieces(list, ',')) {
        // The last colon separates name and width, so a name may itself contain colons:
        // "Priority:60" gives width 60. Without a colon, find returns npos, substr then takes the
        // whole entry as the name, and the width falls back to 80.
        const size_t colon = entry.rfind(':');
        const std::string name = DevUnescape(entry.substr(0, colon));
        const int width = colon == std::string::npos ? 80 : std::atoi(entry.c_str() + colon + 1);
        columns->AddColumnToList(new CMOXZQDefectColumn(DevStr(name), static_cast<int16_t>(width)));
    }
    // Frees the settings of an earlier directive for the same kind. On the first one, operator[]
    // creates a null entry, which delete accepts; the next line then overwrites the pointer, so
    // the last directive for a kind wins.
    delete SeededColumns()[KindOf(kind)];
    SeededColumns()[KindOf(kind)] = columns;
    return true;
}

// Fields the fix event carries behind the built-in ones, each with its value
// (none for "-").
struct EventField {
    uint32_t recordID;
    int16_t type;
    uint32_t displayFormat;
    std::string name;
    bool hasValue;
    std::string value;
};

std::vector<EventField>& EventFields() {
    static auto* fields = new std::vector<EventField>();
    return *fields;
}

// trackereventfield RECORDID TYPE DISPLAYFORMAT NAME VALUE|-
bool ApplyTrackerEventField(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    EventField field{};
    std::string name, value;
    if (!(in >> field.recordID >> field.type >> field.displayFormat >> name >> value))
        return error = "trackereventfield needs RECORDID TYPE DISPLAYFORMAT NAME VALUE|-", false;
    field.name = DevUnescape(name);
    // A lone dash marks a field without a value and is stored as an empty text. HandleDefectEvent
    // still adds a custom value record for such a field, with that empty text.
    field.hasValue = value != "-";
    field.value = field.hasValue ? DevUnescape(value) : std::string();
    EventFields().push_back(field);
    return true;
}

// The initialisers run for their side effect: each one registers its parser under the directive
// word before main starts. The constants themselves are not read afterwards, but removing one
// would make its directive unknown.
const bool gTrackerItemDirective = DevRepository::AddDirective("trackeritem", ApplyTrackerItem);
const bool gTrackerEventFieldDirective = DevRepository::AddDirective("trackereventfield", ApplyTrackerEventField);
const bool gTrackerColumnsDirective = DevRepository::AddDirective("trackercolumns", ApplyTrackerColumns);

// The id joins the name and the key: HandleTrackerProjects sends them in two lists under the same
// id. The key may be empty, as it is for the built-in Archive.
struct TrackerProject {
    uint32_t id;
    std::string name;
    std::string key;
};

// The projects every tracker server offers: built in, then those of the
// "trackerproject" directives.
std::vector<TrackerProject>& Projects() {
    static auto* projects = new std::vector<TrackerProject>{
        {3, "Tracker Sample", "6f1c93e0-0003"}, {4, "Web Portal", "6f1c93e0-0004"}, {12345, "Archive", ""}};
    return *projects;
}

// trackerproject ID NAME
bool ApplyTrackerProject(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    TrackerProject project{};
    std::string name;
    // Reads the name as a single word, so a blank in it has to be written as an escape. No key can
    // be given here, so a seeded project is offered with an empty one, and the built-in projects
    // stay in front of it.
    if (!(in >> project.id >> name)) return error = "trackerproject needs ID NAME", false;
    project.name = DevUnescape(name);
    Projects().push_back(project);
    return true;
}

const bool gTrackerProjectDirective = DevRepository::AddDirective("trackerproject", ApplyTrackerProject);

struct TrackerFilter {
    uint32_t id;
    std::string name;
};

// The tracker's item filters: built in, or seeded (the first "trackerfilter"
// directive replaces the built-in ones).
std::vector<TrackerFilter>& Filters() {
    static auto* filters = new std::vector<TrackerFilter>{{11, "Open defects"}, {12, "Reviewed this week"}};
    return *filters;
}

// trackerfilter ID NAME
bool ApplyTrackerFilter(const std::string& rest, std::string& error) {
    // Remembers across calls that the built-in filters are gone. It changes only after a line has
    // parsed, so a malformed first directive leaves the built-in filters in force.
    static bool seeded = false;
    std::istringstream in(rest);
    TrackerFilter filter{};
    std::string name;
    if (!(in >> filter.id >> name)) return error = "trackerfilter needs ID NAME", false;
    filter.name = DevUnescape(name);
    if (!seeded) Filters().clear();
    seeded = true;
    Filters().push_back(filter);
    return true;
}

const bool gTrackerFilterDirective = DevRepository::AddDirective("trackerfilter", ApplyTrackerFilter);

// A link between a file version or a changelist and an item.
struct TrackerLink {
    // The connection is kept by name and not by pointer, so a link outlives the removal of its
    // connection; DatabaseOf and DevTrackerChangelistActions both handle a name that is no longer
    // held.
    std::string connection;
    uint32_t itemKind;
    uint32_t itemRecordID;
    std::string mainline;
    std::string file;  // "branch::repository/file"; empty for a changelist
    int32_t version;
    // Holds 0xFFFFFFFF in a link to a file version. Code that looks for changelist links tests
    // either this value or the empty file, so a link must set the two fields consistently.
    uint32_t changelist;
};

// The mutex covers the connections, the links, both counters and also the PendingLinks map, which
// lives outside this struct. The item, filter and project tables are not covered; directives fill
// them and the handlers only read them.
struct TrackerStore {
    std::mutex lock;
    std::vector<std::unique_ptr<CMOXZQDatabaseConfiguration>> connections;
    std::vector<TrackerLink> links;
    // The counters start just after the built-in connection, which has record id 7 and order
    // number 1, so the first one added at run time gets 8 and 2.
    uint32_t nextRecordID = 8;
    int32_t nextOrder = 2;
};

TrackerStore& Store() {
    // The lambda runs once, on the first call, and C++ guarantees that this initialisation is
    // thread-safe, so no lock is needed here. The built-in connection is therefore in place before
    // the first directive or request sees the store.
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
    // Connections are held by unique_ptr, so the returned pointer survives growth of the vector
    // and dangles only once that entry is erased. It must not be used after the lock is released;
    // callers copy what they need first.
    for (auto& c : store.connections)
        if (c->GetConnectionName().Compare(name, true) == 0) return c.get();
    return nullptr;
}

// The held connection to that tracker server's database (the name in any
// case); null for none. The caller holds the store's lock.
const CMOXZQDatabaseConfiguration* FindConnectionByDatabase(TrackerStore& store,
                                                            const CMOXZQDatabaseConfiguration& asked) {
    for (const auto& c : store.connections)
        if (c->GetZQServerIP().Compare(asked.GetZQServerIP(), false) == 0 &&
            c->GetZQServerPort() == asked.GetZQServerPort() &&
            c->GetZQDatabaseName().Compare(asked.GetZQDatabaseName(), true) == 0)
            return c.get();
    return nullptr;
}

// Takes the lock itself, so it must not be called by code that already holds it: std::mutex is not
// recursive. The answer holds for the moment of the call, as another request may remove the
// connection afterwards.
bool KnownConnection(const CZQString& name) {
    TrackerStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    return FindConnection(store, name) != nullptr;
}

// When this returns true the error reply has already been sent, so the caller must return at once
// and not reply again. False means that nothing was sent.
bool UnknownConnection(DevConnection& c, CZQRequest& request, const CZQString& name) {
    if (KnownConnection(name)) return false;
    c.ReplyError(request, kCmdStatusGeneralError, "Unknown tracker connection.");
    return true;
}

// Builds a new record on each call and passes ownership to the caller, who adds it to a response
// list. The description is derived from the summary, "About Crash on save" for example, and
// HandleDefectView builds the same text.
CMOXExpandedZQCoreItemRecord* NewRecord(const TrackerItem& item) {
    auto* record = new CMOXExpandedZQCoreItemRecord();
    record->m_itemType = item.kind;
    record->m_recordId = item.recordID;
    record->m_itemNumber = item.number;
    for (const std::string& field : item.fields) record->AddFieldToList(DevStr(field));
    record->m_summary = DevStr(item.summary);
    record->m_description = DevStr(std::string("About ") + item.summary);
    record->m_locked = item.locked;
    record->m_grey = item.grey;
    return record;
}

// ------------------------------------------------------------ connections

void HandleConnectionList(DevConnection& c, CZQRequest& request) {
    CMOXRequestFetchZQDatabaseConfigurationListResp response;
    TrackerStore& store = Store();
    {
        // The inner block limits the lock to the copying. The response gets its own copies, so the
        // reply can be sent after the lock is released while other requests change the
        // connections.
        std::lock_guard<std::mutex> guard(store.lock);
        for (const auto& held : store.connections)
            response.m_connections->AddZQDatabaseConfigurationToList(new CMOXZQDatabaseConfiguration(*held));
    }
    c.Reply(request, response);
}

void HandleConnection(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestFetchZQDatabaseConfiguration*>(&request);
    // The downcast gives null for a request of another type, so one test covers a wrong type and a
    // missing record. The cast to void lets the handler reply and leave in one statement.
    if (!ask || !ask->m_connection)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed connection request.");
    CMOXRequestFetchZQDatabaseConfigurationResp response;
    TrackerStore& store = Store();
    {
        std::lock_guard<std::mutex> guard(store.lock);
        // The name decides first. The lookup by server and database is tried only for a nameless
        // record, so a wrong name is not quietly matched through its address.
        const CMOXZQDatabaseConfiguration* held = FindConnection(store, ask->m_connection->GetConnectionName());
        // A record without a name (as a history event's comment gives it) is
        // looked up by its tracker server and database.
        if (!held && ask->m_connection->GetConnectionName().IsEmpty())
            held = FindConnectionByDatabase(store, *ask->m_connection);
        // An unmatched request is still answered normally, with the response's connection left
        // unset; the client has to test for that, as no error is sent.
        if (held) response.m_connection = std::make_unique<CMOXZQDatabaseConfiguration>(*held);
    }
    c.Reply(request, response);
}

// Adds are refused whole when a name is taken; each new connection gets a
// record id and the next order number.
void HandleAddConnections(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestAddZQDatabaseConfigurations*>(&request);
    if (!ask || ask->m_connections.GetCount() == 0)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "No connection to add.");
    TrackerStore& store = Store();
    // A unique_lock, because it has to be released by hand before either reply. It stays locked
    // across both passes, so that no other request can take one of the checked names before the
    // second pass adds them.
    std::unique_lock<std::mutex> guard(store.lock);
    // This pass only checks and the next one adds, so a refusal leaves the store unchanged: a
    // request for "Side" and "main tracker" adds neither, as the second name is held in another
    // case. The request lists count from 1.
    for (uint32_t i = 1; i <= ask->m_connections.GetCount(); ++i) {
        const CMOXZQDatabaseConfiguration* added = ask->m_connections.GetZQDatabaseConfiguration(i);
        if (added->GetConnectionName().IsEmpty() || FindConnection(store, added->GetConnectionName())) {
            guard.unlock();
            return (void)c.ReplyError(
                request, kCmdStatusGeneralError,
                "A Pelcor ALM connection named " + DevText(added->GetConnectionName()) + " cannot be added.");
        }
    }
    for (uint32_t i = 1; i <= ask->m_connections.GetCount(); ++i) {
        auto added = std::make_unique<CMOXZQDatabaseConfiguration>(*ask->m_connections.GetZQDatabaseConfiguration(i));
        // The ids in the sent record are replaced by the store's own, so a client cannot choose a
        // record id or an order number through an add.
        added->SetDBRecordID(store.nextRecordID++);
        added->SetOrderNumber(store.nextOrder++);
        store.connections.push_back(std::move(added));
    }
    guard.unlock();
    CZQRequestResponse response(request.GetRequestType());
    c.Reply(request, response);
}

// A saved connection replaces the held one of its name (record id kept,
// and the order unless the saved one gives one) or is added.
void HandleSaveConnections(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestSaveZQDatabaseConfigurations*>(&request);
    if (!ask || ask->m_connections.GetCount() == 0)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "No connection to save.");
    TrackerStore& store = Store();
    {
        std::lock_guard<std::mutex> guard(store.lock);
        for (uint32_t i = 1; i <= ask->m_connections.GetCount(); ++i) {
            auto saved = std::make_unique<CMOXZQDatabaseConfiguration>(*ask->m_connections.GetZQDatabaseConfiguration(i));
            // The search sees what earlier turns of this loop did, so a name listed twice is added
            // once and then overwritten by the second record. A record under a new name counts as
            // a new connection, not as a renaming.
            if (CMOXZQDatabaseConfiguration* held = FindConnection(store, saved->GetConnectionName())) {
                // The held identity is copied into the new record before that record overwrites
                // the held one as a whole. In the opposite order the old record id and order
                // number would be lost.
                saved->SetDBRecordID(held->GetDBRecordID());
                // Order 0 means that the client gave none. Saving Main Tracker with order 0 keeps
                // its 1, while saving it with order 5 moves it to 5.
                if (saved->GetOrderNumber() == 0) saved->SetOrderNumber(held->GetOrderNumber());
                *held = *saved;
                continue;
            }
            // A new connection takes the next order number even when the sent record carries one;
            // a sent order counts only when an existing connection is replaced.
            saved->SetDBRecordID(store.nextRecordID++);
            saved->SetOrderNumber(store.nextOrder++);
            store.connections.push_back(std::move(saved));
        }
    }
    CZQRequestResponse response(request.GetRequestType());
    c.Reply(request, response);
}

// Connections are found by name; an unknown name refuses the request and
// removes nothing. A connection that a repository requires as its default
// (a "fixed" integration seed line) is kept and reported back, unless the
// request forces the delete: those repositories then take the replacement.
void HandleRemoveConnections(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestRemoveZQDatabaseConfigurations*>(&request);
    if (!ask || ask->m_connections.GetCount() == 0)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "No connection to remove.");
    TrackerStore& store = Store();
    std::unique_lock<std::mutex> guard(store.lock);
    // A first pass over the names makes the request all or nothing with respect to unknown names.
    // It also gives the second pass its guarantee that a connection about to be kept can be found.
    for (uint32_t i = 1; i <= ask->m_connections.GetCount(); ++i) {
        const CZQString& name = ask->m_connections.GetZQDatabaseConfiguration(i)->GetConnectionName();
        if (!FindConnection(store, name)) {
            guard.unlock();
            return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                      "No Pelcor ALM connection named " + DevText(name) + ".");
        }
    }
    CMOXRequestRemoveZQDatabaseConfigurationsResp response;
    for (uint32_t i = 1; i <= ask->m_connections.GetCount(); ++i) {
        const CZQString& name = ask->m_connections.GetZQDatabaseConfiguration(i)->GetConnectionName();
        // Both integration calls run while the store's lock is held, so neither may lead back into
        // a function here that takes it.
        if (DevIntegrationRequiresConnection(DevText(name))) {
            if (!ask->m_force) {
                // The list is created with the first kept connection, so a null list in the reply
                // means that nothing was held back.
                if (!response.m_kept) response.m_kept = std::make_unique<CMOXZQDatabaseConfigurationList>();
                // The response gets a clone, because the original stays in the store. The pointer
                // is not null here: the first pass found the name, and this entry has not been
                // erased.
                response.m_kept->AddZQDatabaseConfigurationToList(FindConnection(store, name)->Clone());
                continue;
            }
            // The repositories are switched to the replacement before the connection is erased
            // below, so they do not go on naming a connection that has just gone.
            DevIntegrationReplaceDefault(DevText(name), DevText(ask->m_replacement));
        }
        // Erases by the name held in the request, not by a reference into the store, so the name
        // stays valid while the vector is compacted. The comparison ignores case, as
        // FindConnection does.
        store.connections.erase(std::remove_if(store.connections.begin(), store.connections.end(),
                                               [&](const auto& held) {
                                                   return held->GetConnectionName().Compare(name, true) == 0;
                                               }),
                                store.connections.end());
    }
    guard.unlock();
    c.Reply(request, response);
}

// Every tracker server offers the same projects; port 0 reaches none.
void HandleTrackerProjects(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestFetchZQDatabasesFromZQServer*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed project request.");
    // The address and port are checked for presence alone and are not used further, so any
    // non-empty address with a port above 0 gets the same project list.
    if (ask->m_port <= 0 || ask->m_address.IsEmpty())
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "Cannot reach the Pelcor ALM server.");
    CMOXRequestFetchZQDatabasesFromZQServerResp response;
    response.NewDropDownList();
    // Both lists receive an entry for each project, even when its key is empty, so that a client
    // can look up name and key under the same id.
    for (const TrackerProject& p : Projects()) {
        response.m_databases->AddEntry(p.id, DevStr(p.name));
        response.m_keys->AddEntry(p.id, DevStr(p.key));
    }
    c.Reply(request, response);
}

// ------------------------------------------------------------ items

// The user may add, view and change every item type, except through a
// view-only connection (view alone) or one without rights (none); no
// signature is required.
CZQSecurityInfoList* FullRights(const CZQString& connection = CZQString()) {
    // The lists hold folded names, so folding the asked name once is enough for a comparison in
    // any case. A connection in neither list has full rights.
    const std::string folded = DevRepository::Fold(DevText(connection));
    const auto holds = [&folded](const std::vector<std::string>& names) {
        return std::find(names.begin(), names.end(), folded) != names.end();
    };
    const bool blind = holds(NoRightsConnections());
    // A connection without rights counts as view-only too, which is how the entries for adding and
    // changing are refused with a single flag.
    const bool view = blind || holds(ViewOnlyConnections());
    auto* rights = new CZQSecurityInfoList();
    // Entry 0 is adding, 1 viewing and 2 changing. Full rights give true, true, true; a view-only
    // connection false, true, false; one without rights false three times. The caller owns the
    // returned list.
    rights->AddEntry(new CZQSecurityInfo(0, !view));
    rights->AddEntry(new CZQSecurityInfo(1, !blind));
    rights->AddEntry(new CZQSecurityInfo(2, !view));
    return rights;
}

// trackerconnection RECORDID full|view|none NAME: one more connection (its
// database named and numbered like it), after those held.
bool ApplyTrackerConnection(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    uint32_t id = 0;
    std::string rights;
    if (!(in >> id >> rights) || (rights != "full" && rights != "view" && rights != "none"))
        return error = "trackerconnection needs RECORDID full|view|none NAME", false;
    const std::string name = DevUnescape(RestOfLine(in));
    // Checked after parsing but before the lock is taken, so a line without a name changes neither
    // the store nor the counters.
    if (name.empty()) return error = "trackerconnection needs a NAME", false;
    TrackerStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    auto connection = std::make_unique<CMOXZQDatabaseConfiguration>();
    connection->SetDBRecordID(id);
    connection->SetConnectionName(DevStr(name));
    connection->SetZQServerIP(DevStr("127.0.0.1"));
    connection->SetZQServerPort(8080);
    connection->SetZQDatabaseName(DevStr(name));
    connection->SetZQDatabaseID(id);
    connection->SetOrderNumber(store.nextOrder++);
    store.connections.push_back(std::move(connection));
    // Keeps later run-time ids clear of the seeded one: id 20 raises the counter from 8 to 21,
    // while id 5 leaves it at 8.
    store.nextRecordID = std::max(store.nextRecordID, id + 1);
    // The rights live apart from the connection, keyed by folded name. "full" adds nothing,
    // because FullRights grants everything to a name it does not find in either list.
    if (rights == "view") ViewOnlyConnections().push_back(DevRepository::Fold(name));
    if (rights == "none") NoRightsConnections().push_back(DevRepository::Fold(name));
    return true;
}

const bool gTrackerConnectionDirective = DevRepository::AddDirective("trackerconnection", ApplyTrackerConnection);


// Decides for one item and has two modes: listed identifiers, which ignore the filter altogether,
// or, with an empty list, the filter applied within one kind.
bool ItemWanted(const TrackerItem& item, const CMOXRequestFetchZQCoreItemDataForAttach& ask) {
    if (ask.m_items.GetCount() > 0) {
        // In list mode a table code of 0 accepts any kind. In filter mode below, the kind must
        // match exactly, so a table code of 0 selects nothing there.
        if (ask.m_tableCode != 0 && item.kind != ask.m_tableCode) return false;
        // One matching identifier is enough. The built-in test case "Save twice" is found by code
        // 0 with number 5, or by the test case code with record id 105; code 0 with 105 would not
        // find it.
        for (uint32_t i = 1; i <= ask.m_items.GetCount(); ++i) {
            const auto* id = ask.m_items.GetIdentifierAt(i);
            // Table code 0: a number as the user gave it; else the item's record id.
            if (id->m_tableCode == 0 ? id->m_recordId == static_cast<uint32_t>(item.number)
                                     : id->m_tableCode == item.kind && id->m_recordId == item.recordID)
                return true;
        }
        return false;
    }
    if (item.kind != ask.m_tableCode) return false;
    // The two special values are tested before the named filters. An item whose own filter is 0
    // therefore does not match by accident when 0 is asked for, since that value compares the
    // assignee with the tracker user.
    if (ask.m_filter == kAnyFilter) return true;
    if (ask.m_filter == 0) return DevText(ask.m_user) == item.assignee;
    // Only the id is compared, so a filter id that no item carries gives an empty list and not an
    // error: 11 selects the two built-in defects, 12 none of the built-in items.
    return item.filter == ask.m_filter;
}

// Listed identifiers select items (numbers under table code 0, record ids
// under an item type; of the asked kind, or any for kind 0);
// otherwise the filter: 0 the items assigned to the tracker user,
// 0xFFFFFFFF every item of the kind, else a named filter's items.
void HandleTrackerItems(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestFetchZQCoreItemDataForAttach*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed item request.");
    if (UnknownConnection(c, request, ask->m_connection.GetConnectionName())) return;
    CMOXRequestFetchZQCoreItemDataForAttachResp response;
    response.m_items = std::make_unique<CMOXExpandedZQCoreItemRecordList>();
    for (const TrackerItem& item : Items())
        if (ItemWanted(item, *ask)) response.m_items->AddZQItemRecordToList(NewRecord(item));
    // The field names head the values that NewRecord added, position by position: for the built-in
    // "Crash on save", Priority is High and Status is Open.
    response.m_fieldNames = std::make_unique<CZQStringList>();
    response.m_fieldNames->AddStringToList("Priority");
    response.m_fieldNames->AddStringToList("Status");
    response.m_terms = std::make_unique<CMOXZQDefectRenamableFields>();
    response.m_terms->m_descriptionLabel = "Details";
    // Each slot of the security array gets a list of its own from a fresh FullRights call, because
    // a slot takes ownership through reset; one shared list would be deleted more than once.
    if (ask->m_securityWanted)
        for (auto& rights : response.m_security) rights.reset(FullRights(ask->m_connection.GetConnectionName()));
    c.Reply(request, response);
}

void HandleFilters(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestFetchDefectFilterList*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed filter request.");
    // The filters are the same for every connection, yet the name is still checked, so a request
    // through a removed connection fails here as it does for the items.
    if (UnknownConnection(c, request, ask->m_connection.GetConnectionName())) return;
    CMOXRequestFetchDefectFilterListResp response;
    response.m_filters = std::make_unique<CMOXZQDefectFilterList>();
    for (const TrackerFilter& f : Filters()) response.m_filters->AddFilter(f.id, DevStr(f.name));
    c.Reply(request, response);
}

// noexternalconnections: the external issue plug-in names no connection
// (its list, 1777, is empty).
bool& NoExternalConnections() {
    // Returned by reference, so that the directive can set the flag through the same accessor the
    // handler reads. Nothing here sets it back to false.
    static bool none = false;
    return none;
}

bool ApplyNoExternalConnections(const std::string&, std::string&) {
    NoExternalConnections() = true;
    return true;
}

const bool gNoExternalConnectionsDirective =
    DevRepository::AddDirective("noexternalconnections", ApplyNoExternalConnections);

void HandleExternalConnections(DevConnection& c, CZQRequest& request) {
    CMOXRequestGetExternalIssueConnectionListResp response;
    response.m_connections = std::make_unique<CMOXExternalIssueConnectionList>();
    // The flag empties this list alone. The other external handlers compare the connection name
    // with their constant and go on answering for it.
    if (NoExternalConnections()) return (void)c.Reply(request, response);
    auto* jira = new CMOXExternalIssueConnection();
    // The name must equal kExternalConnection: clients send it back in later requests, and
    // UnknownExternalConnection refuses anything else.
    jira->m_connectionName = "Jira Cloud";
    jira->m_supportsBulkFixEvents = 1;
    response.m_connections->AddIssueConnectionToList(jira);
    c.Reply(request, response);
}

// ------------------------------------------------------------ external tracker

struct ExternalIssue {
    std::string id;
    std::string summary;
    std::string type;
    std::string status;
    // Attaching and fixing are separate rights, tested by different handlers: canAttach by
    // HandleExternalAttachments and canFix by HandleExternalValidateFix. The directive sets both
    // from one word.
    bool canAttach;
    bool canFix;
    bool mine;
};
const char* const kExternalConnection = "Jira Cloud";

// The built-in issues until the first "externalissue" directive replaces them.
std::vector<ExternalIssue>& ExternalIssues() {
    static auto* issues = new std::vector<ExternalIssue>{{"J-1", "Login fails", "Bug", "Open", true, true, true},
                                                         {"J-2", "Old docs", "Task", "Closed", false, false, false}};
    return *issues;
}

// externalissue ID TYPE STATUS attach|noattach mine|other SUMMARY (may be fixed
// when it takes attachments).
bool ApplyExternalIssue(const std::string& rest, std::string& error) {
    static bool seeded = false;
    std::istringstream in(rest);
    ExternalIssue issue;
    std::string attach, mine;
    // The two keyword fields are compared with their full set of words, so a misspelt "atach" is
    // reported as an error and not silently taken as "noattach".
    if (!(in >> issue.id >> issue.type >> issue.status >> attach >> mine) ||
        (attach != "attach" && attach != "noattach") || (mine != "mine" && mine != "other"))
        return error = "externalissue needs ID TYPE STATUS attach|noattach mine|other SUMMARY", false;
    issue.summary = DevUnescape(RestOfLine(in));
    issue.canAttach = issue.canFix = attach == "attach";
    issue.mine = mine == "mine";
    if (!seeded) ExternalIssues().clear();
    seeded = true;
    ExternalIssues().push_back(issue);
    return true;
}

const bool gExternalIssueDirective = DevRepository::AddDirective("externalissue", ApplyExternalIssue);

// Issue ids are compared exactly, case included. The pointer leads into the table itself, so it
// must not be kept across a change to that table.
const ExternalIssue* FindExternalIssue(const CZQString& id) {
    for (const ExternalIssue& issue : ExternalIssues())
        if (DevText(id) == issue.id) return &issue;
    return nullptr;
}

// Follows the contract of UnknownConnection: true means that the refusal has been sent and the
// caller must return. It needs no lock, because the single external name is a constant.
bool UnknownExternalConnection(DevConnection& c, CZQRequest& request, const CZQString& name) {
    if (name == kExternalConnection) return false;
    c.ReplyError(request, kCmdStatusGeneralError, "Unknown external issue connection.");
    return true;
}

// Declared ahead of its definition because NewExternalIssue below reads the map, which is defined
// further down beside its directive.
std::map<std::string, std::string>& ExternalDescriptions();

// Creates an item that the caller must hand to a list or adopt. An issue without an entry in the
// description map leaves the item's description as its constructor set it.
CMOXExternalIssueItem* NewExternalIssue(const ExternalIssue& issue) {
    auto* item = new CMOXExternalIssueItem();
    item->m_connectionName = kExternalConnection;
    item->m_issueID = DevStr(issue.id);
    item->m_summary = DevStr(issue.summary);
    item->m_type = DevStr(issue.type);
    item->m_status = DevStr(issue.status);
    item->m_canAttach = issue.canAttach;
    item->m_canFix = issue.canFix;
    const auto description = ExternalDescriptions().find(issue.id);
    if (description != ExternalDescriptions().end()) item->m_description = DevStr(description->second);
    return item;
}

void HandleExternalPlugins(DevConnection& c, CZQRequest& request) {
    CMOXRequestExternalIssueGetPluginListResp response;
    auto* plugin = new CMOXExternalIssuePlugin();
    plugin->m_provider = "Jira";
    plugin->m_uuid = "9d1e0c55-jira";
    plugin->m_version = "1.0";
    response.m_plugins.Adopt(new CMOXExternalIssuePluginList())->AddIssuePluginToList(plugin);
    c.Reply(request, response);
}

void HandleExternalFilters(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetExternalIssueFilterList*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed filter request.");
    if (UnknownExternalConnection(c, request, ask->m_connection)) return;
    CMOXRequestGetExternalIssueFilterListResp response;
    // These two names are the filter values that HandleExternalIssues accepts; a name added here
    // has to be handled there too, or choosing it gives an error.
    auto* filters = response.m_filters.Adopt(new CZQStringList());
    filters->AddStringToList("Mine");
    filters->AddStringToList("All");
    c.Reply(request, response);
}

// "Mine" selects the user's issues, "All" every one.
void HandleExternalIssues(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetExternalIssueItemList*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed issue request.");
    if (UnknownExternalConnection(c, request, ask->m_connection)) return;
    if (!(ask->m_filter == "Mine") && !(ask->m_filter == "All"))
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "Unknown external issue filter.");
    CMOXRequestGetExternalIssueItemListResp response;
    auto* issues = response.m_items.Adopt(new CMOXExternalIssueItemList());
    issues->m_numericIDs = true;
    for (const ExternalIssue& issue : ExternalIssues()) {
        if (ask->m_filter == "All" || issue.mine) issues->AddIssueItemToList(NewExternalIssue(issue));
        // The flag looks at the whole table, including issues the filter leaves out, and once
        // false it stays false. With the built-in "J-1" it becomes false at the first issue; with
        // the ids 101 and 102 alone it would stay true. An empty id counts as not numeric.
        issues->m_numericIDs = issues->m_numericIDs && !issue.id.empty() &&
                               issue.id.find_first_not_of("0123456789") == std::string::npos;
    }
    c.Reply(request, response);
}

// The fix fields the external tracker asks for.
struct ExternalField {
    // The default is replaced whenever a directive is parsed. Numbers outside the known types are
    // kept as they are, which lets a seed send a type the client does not know.
    int16_t type = CMOXExternalIssueCustomField::kSingleLine;
    bool required = false;
    std::string name;
    std::string fieldID;
    struct Value {
        std::string text;
        std::string id;
        bool selected = false;
    };
    std::vector<Value> values;
};

// Until the first "externalfield" directive: one optional line, Resolution.
std::vector<ExternalField>& ExternalFields() {
    static auto* fields = new std::vector<ExternalField>{{CMOXExternalIssueCustomField::kSingleLine, false,
                                                          "Resolution", "", {}}};
    return *fields;
}

// externalfield TYPE required|optional NAME FIELDID [VALUE ...]: a fix field
// of type 0-6 (or any other number, passed on as it is); each VALUE is
// [*]TEXT[=ID], "*" marking it selected. Texts take the seed escapes
// (\x20 for a blank); "-" is an empty field id.
bool ApplyExternalField(const std::string& rest, std::string& error) {
    static bool seeded = false;
    std::istringstream in(rest);
    ExternalField field;
    std::string required;
    int type = 0;
    // Reads the type as an int and narrows it afterwards. The name and field id are single words,
    // so a blank inside them has to be written as an escape.
    if (!(in >> type >> required >> field.name >> field.fieldID) ||
        (required != "required" && required != "optional"))
        return error = "externalfield needs TYPE required|optional NAME FIELDID [[*]TEXT[=ID] ...]", false;
    field.type = static_cast<int16_t>(type);
    field.required = required == "required";
    field.name = DevUnescape(field.name);
    field.fieldID = field.fieldID == "-" ? std::string() : DevUnescape(field.fieldID);
    std::string token;
    // Reads values until the line ends; none at all is allowed. For the words "*Bug=10 Task" this
    // stores Bug with id 10, selected, and then Task with an empty id, not selected.
    while (in >> token) {
        ExternalField::Value value;
        // The star is removed before the token is split and unescaped, so it does not become part
        // of the text. A star produced by an escape is still encoded at this point and is
        // therefore kept as text.
        if (!token.empty() && token[0] == '*') {
            value.selected = true;
            token.erase(0, 1);
        }
        // The last equals sign separates text and id, so "a=b=7" gives the text "a=b" and the id
        // "7". The id is cut off first; what remains in the token is then unescaped as the text.
        const size_t equals = token.rfind('=');
        if (equals != std::string::npos) {
            value.id = DevUnescape(token.substr(equals + 1));
            token.erase(equals);
        }
        value.text = DevUnescape(token);
        field.values.push_back(value);
    }
    if (!seeded) ExternalFields().clear();
    seeded = true;
    ExternalFields().push_back(field);
    return true;
}

const bool gExternalFieldDirective = DevRepository::AddDirective("externalfield", ApplyExternalField);

// externaldescription ID TEXT: the description the issue's details show.
std::map<std::string, std::string>& ExternalDescriptions() {
    static auto* descriptions = new std::map<std::string, std::string>{
        {"J-1", "Users cannot log in after the upgrade."}};
    return *descriptions;
}

bool ApplyExternalDescription(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    std::string id;
    if (!(in >> id)) return error = "externaldescription needs ID TEXT", false;
    // Assigning through the map index replaces an earlier description of the same id, including
    // the built-in one. The id is not checked against the issue table, so a description may be
    // seeded before its issue.
    ExternalDescriptions()[id] = DevUnescape(RestOfLine(in));
    return true;
}

const bool gExternalDescriptionDirective =
    DevRepository::AddDirective("externaldescription", ApplyExternalDescription);

// externalblank ID: a lookup of ID is answered with an issue whose fields are
// all empty, as a tracker that no longer holds it may answer.
std::set<std::string>& ExternalBlanks() {
    static auto* blanks = new std::set<std::string>();
    return *blanks;
}

bool ApplyExternalBlank(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    std::string id;
    if (!(in >> id)) return error = "externalblank needs ID", false;
    // A set, so naming an id twice has no further effect. The entry matters only for an id the
    // issue table does not hold, because a known issue is answered first.
    ExternalBlanks().insert(id);
    return true;
}

const bool gExternalBlankDirective = DevRepository::AddDirective("externalblank", ApplyExternalBlank);

// Builds the list anew for each request, since the response that adopts it also owns it. The
// seeded fields stay untouched, and their order becomes the order of the list.
CMOXExternalIssueCustomFieldList* NewExternalFields() {
    auto* list = new CMOXExternalIssueCustomFieldList();
    for (const ExternalField& seed : ExternalFields()) {
        auto* field = new CMOXExternalIssueCustomField();
        field->m_name = DevStr(seed.name);
        // The second text carries the id in both places: the field's id here and the value's id
        // below.
        field->m_secondText = DevStr(seed.fieldID);
        field->m_type = seed.type;
        for (const ExternalField::Value& v : seed.values) {
            auto* value = new CMOXExternalIssueCustomFieldValue();
            value->m_text = DevStr(v.text);
            value->m_secondText = DevStr(v.id);
            value->m_selected = v.selected ? 1 : 0;
            field->m_values.AddCustomFieldValueToList(value);
        }
        list->AddCustomFieldToList(field);
    }
    return list;
}

// The first required field the answers leave without a value: nothing
// chosen (types 0 and 1) or an empty text (the others).
const ExternalField* MissingRequiredField(const CMOXExternalIssueCustomFieldList* answers) {
    for (const ExternalField& seed : ExternalFields()) {
        if (!seed.required) continue;
        bool answered = false;
        // A null answer list skips the loop, so the first required field is then reported as
        // missing. The loop stops as soon as one usable answer is found.
        for (uint32_t i = 1; answers && i <= answers->GetCount() && !answered; ++i) {
            const CMOXExternalIssueCustomField* field = answers->FetchCustomFieldAt(i);
            // An answer belongs to a field only when both name and type agree; one with the right
            // name but another type is passed over as if it were not there.
            if (!field || DevText(field->m_name) != seed.name || field->m_type != seed.type) continue;
            for (uint32_t v = 1; v <= field->m_values.GetCount() && !answered; ++v) {
                const CMOXExternalIssueCustomFieldValue* value = field->m_values.FetchCustomFieldValueAt(v);
                if (!value) continue;
                // The test depends on the type. With types 0 and 1 a value counts only if it is
                // selected, so an answer listing Bug and Task with neither marked leaves the field
                // missing. With the other types any non-empty text will do, and the selection is
                // ignored.
                answered = seed.type <= CMOXExternalIssueCustomField::kCheckBoxes ? value->m_selected != 0
                                                                                   : !value->m_text.IsEmpty();
            }
        }
        if (!answered) return &seed;
    }
    return nullptr;
}

// The seeded fix fields; with details, the first listed issue.
void HandleExternalCustomFields(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetExternalIssueCustomFields*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed custom field request.");
    if (UnknownExternalConnection(c, request, ask->m_connection)) return;
    CMOXRequestGetExternalIssueCustomFieldsResp response;
    response.m_fields.Adopt(NewExternalFields());
    const CZQStringList* ids = ask->m_issueIDs.Get();
    // Only the first id is looked up, whatever the length of the list. A missing or empty list
    // gives a null issue, and the reply then carries the fields alone.
    const ExternalIssue* issue = ids && ids->GetCount() > 0 ? FindExternalIssue(*ids->GetStringAt(1)) : nullptr;
    if (ask->m_withDetails && issue) response.m_issue.Adopt(NewExternalIssue(*issue));
    // Reached when the id is unknown. A seeded blank id is answered with an item holding just its
    // constructor's values; any other unknown id leaves the response's issue unset, so clients can
    // tell the two cases apart.
    if (ask->m_withDetails && !issue && ids && ids->GetCount() > 0 &&
        ExternalBlanks().count(DevText(*ids->GetStringAt(1))))
        response.m_issue.Adopt(new CMOXExternalIssueItem());
    c.Reply(request, response);
}

// A fix passes when every listed issue may be fixed.
void HandleExternalValidateFix(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestExternalIssueValidateFixWorkflow*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed fix check.");
    if (UnknownExternalConnection(c, request, ask->m_connection)) return;
    CMOXRequestExternalIssueValidateFixWorkflowResp response;
    response.m_valid = 1;
    const CZQStringList* ids = ask->m_issueIDs.Get();
    // Stops at the first issue that is unknown or may not be fixed, so the message names that one:
    // for J-1 and J-2 it reads "J-2 cannot be fixed in its workflow." An empty list passes this
    // step.
    for (uint32_t i = 1; ids && i <= ids->GetCount(); ++i) {
        const ExternalIssue* issue = FindExternalIssue(*ids->GetStringAt(i));
        if (issue && issue->canFix) continue;
        response.m_valid = 0;
        response.m_message = DevStr(DevText(*ids->GetStringAt(i)) + " cannot be fixed in its workflow.");
        break;
    }
    // The fields are checked only after the issues have passed, so the message about an issue is
    // not overwritten. A failed check is still a normal reply, with m_valid at 0.
    if (response.m_valid) {
        if (const ExternalField* missing = MissingRequiredField(ask->m_fieldValues.Get())) {
            response.m_valid = 0;
            response.m_message = DevStr(missing->name + " is required for a fix.");
        }
    }
    c.Reply(request, response);
}

// An attachment without files, or to an issue that does not take
// attachments, fails.
void HandleExternalAttachments(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestExternalIssueProcessAttachments*>(&request);
    if (!ask || !ask->m_attachments.Get())
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "No attachment to process.");
    CMOXRequestExternalIssueProcessAttachmentsResp response;
    const CMOXExternalIssueAttachmentList& attachments = *ask->m_attachments.Get();
    for (uint32_t i = 1; i <= attachments.GetCount(); ++i) {
        const CMOXExternalIssueAttachment* a = attachments.FetchIssueAttachmentAt(i);
        const ExternalIssue* issue = FindExternalIssue(a->m_issueID);
        // Three things must hold: the right connection, a known issue, and an issue that takes
        // attachments. An unknown issue gives a null pointer, which the chain tests before it
        // reads canAttach.
        const bool allowed = a->m_connectionName == kExternalConnection && issue && issue->canAttach;
        // A changelist attachment counts as having files even when its own file list is empty,
        // since it refers to the changelist as a whole.
        const bool files = a->m_files.GetCount() > 0 || a->m_changelistAttachment;
        if (allowed && files) continue;
        // Created with the first failure, so a reply without the list means that all attachments
        // passed. Nothing is stored for those that pass.
        if (!response.m_failed.Get()) response.m_failed.Adopt(new CMOXExternalIssueFailedAttachmentList());
        auto* failed = new CMOXExternalIssueFailedAttachment();
        failed->m_connectionName = a->m_connectionName;
        failed->m_issueID = a->m_issueID;
        // A refused issue is reported before missing files: an attachment that fails both tests
        // gets the text about permission.
        failed->m_errorText = allowed ? "No file to attach." : "Not allowed to attach to external issue ID.";
        response.m_failed.Get()->AddFailedAttachmentToList(failed);
    }
    c.Reply(request, response);
}

// ------------------------------------------------------------ links

const TrackerItem* ItemByRecordID(uint32_t kind, uint32_t recordID) {
    // The kind is part of the key, so the same record id under another kind is not a match. It
    // reads the item table without a lock, which lets it be called with or without the store's
    // lock held.
    for (const TrackerItem& item : Items())
        if (item.kind == kind && item.recordID == recordID) return &item;
    return nullptr;
}

// Adds the links the store does not hold yet. The caller holds the lock.
void AddLinks(TrackerStore& store, const std::vector<TrackerLink>& made) {
    for (const TrackerLink& link : made) {
        // Mainline and connection are not compared, so attaching the same file version to the same
        // item through another connection leaves the first link as it is. Links pushed earlier in
        // this loop are seen too, so duplicates within one batch also collapse.
        const bool held = std::any_of(store.links.begin(), store.links.end(), [&](const TrackerLink& l) {
            return l.itemKind == link.itemKind && l.itemRecordID == link.itemRecordID && l.file == link.file &&
                   l.version == link.version && l.changelist == link.changelist;
        });
        if (!held) store.links.push_back(link);
    }
}

// The tracker database a link's connection reaches (its connection name
// when the store holds no such connection). The caller holds the lock.
std::string DatabaseOf(TrackerStore& store, const TrackerLink& link) {
    // For a link made through Main Tracker this gives "Tracker Sample". The connection is resolved
    // at the time of the call, so a saved change of its database shows up in existing links.
    const CMOXZQDatabaseConfiguration* held = FindConnection(store, DevStr(link.connection));
    return held ? DevText(held->GetZQDatabaseName()) : link.connection;
}

// Whether a link was made through the connection named (its connection
// name or the tracker database it reaches, any case). The caller holds the
// lock.
bool LinkedThrough(TrackerStore& store, const TrackerLink& link, const std::string& connection) {
    // Either name will do: a link made through Main Tracker matches both "main tracker" and
    // "TRACKER SAMPLE". If the connection has been removed, the second test merely repeats the
    // first.
    return DevRepository::Fold(link.connection) == DevRepository::Fold(connection) ||
           DevRepository::Fold(DatabaseOf(store, link)) == DevRepository::Fold(connection);
}

// trackerlink KIND RECORDID VERSION MAINLINE BRANCH::/REPOSITORY/NAME CONNECTION
// (a file version attached to an item, as an attach request makes it).
bool ApplyTrackerLink(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    std::string kind, mainline, file;
    TrackerLink link{};
    // The "::" is required because the readers of a link split the file there into branch and
    // path. The mainline and the file are taken as written, without unescaping.
    if (!(in >> kind >> link.itemRecordID >> link.version >> mainline >> file) || KindOf(kind) == 0 ||
        file.find("::") == std::string::npos)
        return error = "trackerlink needs dfct|tstc|rqmt RECORDID VERSION MAINLINE BRANCH::/PATH CONNECTION", false;
    link.itemKind = KindOf(kind);
    link.mainline = mainline;
    link.file = file;
    // The connection comes last because its name may contain blanks, as in "Main Tracker". Neither
    // it nor the item is checked, so a link may be seeded before the lines that create them.
    link.connection = RestOfLine(in);
    link.changelist = 0xFFFFFFFFu;
    TrackerStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    // Goes through the same duplicate check as an attach request, so repeating a directive adds
    // nothing.
    AddLinks(store, {link});
    return true;
}

const bool gTrackerLinkDirective = DevRepository::AddDirective("trackerlink", ApplyTrackerLink);

// Per session: the links its check-ins and adds asked for, until its attach
// request. Guarded by the store's lock.
std::map<uint32_t, std::vector<TrackerLink>>& PendingLinks() {
    static auto* pending = new std::map<uint32_t, std::vector<TrackerLink>>();
    return *pending;
}

// Every action must name a file or a changelist and a known item; then each
// becomes a link, once.
void HandleAttach(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestAttachToBrindelWithEvents*>(&request);
    if (!ask || ask->m_attachActions.GetCount() == 0)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed attach request.");
    std::vector<TrackerLink> made;
    // Actions are only collected in this loop; the store is touched once all of them have passed.
    // One bad action therefore refuses the whole request and leaves no partial links behind.
    for (uint32_t i = 1; i <= ask->m_attachActions.GetCount(); ++i) {
        const CMOXAttachAction* action = ask->m_attachActions.GetAttachAction(i);
        // A changelist action needs no file name, a file action does. The null test comes first,
        // so the line below reads an action only when it exists.
        const bool target = action && (action->m_changelistAttach || !action->m_qualifiedFileName.IsEmpty());
        if (!target || !ItemByRecordID(action->m_itemKind, action->m_itemRecordID))
            return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                      "Attach action without a file or item.");
        // The two forms exclude each other: a changelist link gets an empty file and the
        // changelist's number, a file link its qualified name and 0xFFFFFFFF. The duplicate check
        // and the readers rely on this.
        made.push_back({DevText(action->m_trackerDatabase.GetConnectionName()), action->m_itemKind,
                        action->m_itemRecordID, DevText(action->m_mainline),
                        action->m_changelistAttach ? std::string() : DevText(action->m_qualifiedFileName),
                        action->m_version, action->m_changelistAttach ? action->m_changelistID : 0xFFFFFFFFu});
    }
    TrackerStore& store = Store();
    {
        std::lock_guard<std::mutex> guard(store.lock);
        AddLinks(store, made);
    }
    CMOXRequestAttachToBrindelWithEventsResp response;
    // The links stand; a fix of a defect the tracker does not hold fails.
    for (uint32_t i = 1; i <= ask->m_fixActions.GetCount(); ++i) {
        const CMOXFixDefectAction* fix = ask->m_fixActions.RowAt(i);
        // A missing row counts as a failed fix too. A failure is reported inside the normal reply,
        // and the links added above are not taken back.
        if (fix && ItemByRecordID(kDefect, static_cast<uint32_t>(fix->m_itemRecordID))) continue;
        response.m_fixFailed = kCmdStatusGeneralError;
        response.m_fixError = "The defect to fix does not exist.";
    }
    c.Reply(request, response);
}

// Removes the links of each changelist to its item.
void HandleDetach(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestDetachMOXChangelistFromDefects*>(&request);
    if (!ask || ask->m_detachActions.GetCount() == 0)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed detach request.");
    TrackerStore& store = Store();
    {
        std::lock_guard<std::mutex> guard(store.lock);
        for (uint32_t i = 1; i <= ask->m_detachActions.GetCount(); ++i) {
            const CMOXDetachAction* d = ask->m_detachActions.GetDetachAction(i);
            // Kind, record id and changelist must all match. File links carry 0xFFFFFFFF as their
            // changelist, so an ordinary changelist number does not touch them. An action that
            // matches nothing is no error.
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
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed item list request.");
    // The separator is part of the prefix compared below, so asking for branch "Rel" does not
    // match a file on "Rel2". Without it, any branch whose name starts the same way would be
    // found.
    const std::string branch = DevText(ask->m_branch) + "::";
    CMOXRequestGetZQCoreItemListForBranchResp response;
    auto* texts = response.m_texts.Adopt(new CZQStringList());
    auto* ids = response.m_ids.Adopt(new CAdvDynamicArray());
    TrackerStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    for (const TrackerItem& item : Items()) {
        if (item.kind != ask->m_tableCode) continue;
        // Stops at the first matching link, so an item is listed once however many links it has.
        // Without a branch in the request, changelist links count as well; with one, their empty
        // file cannot match the prefix.
        const auto linked = std::find_if(store.links.begin(), store.links.end(), [&](const TrackerLink& l) {
            return l.itemKind == item.kind && l.itemRecordID == item.recordID &&
                   DevRepository::Fold(l.mainline) == DevRepository::Fold(DevText(ask->m_mainline)) &&
                   (ask->m_branch.IsEmpty() ||
                    DevRepository::Fold(l.file.substr(0, branch.size())) == DevRepository::Fold(branch));
        });
        if (linked == store.links.end()) continue;
        // The text joins the database reached by the first matching link with the item number,
        // "Tracker Sample:1" for the first built-in defect.
        texts->AddStringToList(DevStr(DatabaseOf(store, *linked) + ":" + std::to_string(item.number)));
        // Takes the record id, 101 in that example, and not the number. It is added right after
        // the text, so both lists line up by position.
        ids->AddUInt32(item.recordID);
    }
    c.Reply(request, response);
}

// The branches of the mainline that hold files linked to an item through
// the connection: their record ids as the branch list gives them, and at
// the same positions the number of linked files, in the order of the
// links. Links on branches the mainline does not list are left out.
void HandleBranchesForItem(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetBranchListForZQCoreItem*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed branch list request.");
    // An unknown number leaves this null. The loop over the links then skips them all, and the
    // client gets two empty arrays and no error.
    const TrackerItem* item = nullptr;
    for (const TrackerItem& i : Items())
        if (i.kind == ask->m_tableCode && static_cast<uint32_t>(i.number) == ask->m_itemNumber) item = &i;
    const std::string mainline = DevRepository::Instance().MainlineOf(DevText(ask->m_mainline));
    CMOXBranchList listed;
    // The branch list is fetched before the store's lock is taken, so the repository work does not
    // hold up other tracker requests. It is skipped when the mainline could not be resolved.
    if (!mainline.empty()) DevAppendCreatedBranches(mainline, c.m_user, false, true, listed, &c);
    constexpr uint32_t kUnlisted = 0xFFFFFFFFu;
    // Maps a branch name to its record id, ignoring case. The mainline itself is tested first and
    // gets its fixed id; a name found in neither place gives the marker that makes the caller drop
    // the link.
    const auto idOf = [&](const std::string& branch) -> uint32_t {
        if (DevRepository::Fold(branch) == DevRepository::Fold(mainline)) return CMOXBranch::kMainlineRecordID;
        for (uint32_t i = 1; i <= listed.GetCount(); ++i)
            if (DevRepository::Fold(DevText(listed.FetchMOXBranchAt(i)->m_name)) == DevRepository::Fold(branch))
                return listed.FetchMOXBranchAt(i)->GetDBRecordID();
        return kUnlisted;
    };
    // A vector of pairs and not a map, because the reply must keep the order in which branches
    // first appear among the links. A map would sort them by id.
    std::vector<std::pair<uint32_t, uint32_t>> counts;  // branch id, files
    {
        TrackerStore& store = Store();
        std::lock_guard<std::mutex> guard(store.lock);
        // An empty connection name accepts links from any connection; otherwise LinkedThrough
        // decides by connection or database name.
        const std::string connection = DevText(ask->m_connection.GetConnectionName());
        for (const TrackerLink& link : store.links) {
            if (!item || link.itemKind != item->kind || link.itemRecordID != item->recordID || link.file.empty() ||
                DevRepository::Fold(link.mainline) != DevRepository::Fold(mainline) ||
                (!connection.empty() && !LinkedThrough(store, link, connection)))
                continue;
            const uint32_t id = idOf(link.file.substr(0, link.file.find("::")));
            if (id == kUnlisted) continue;
            // The count grows by one for each link, so two linked versions of one file on a branch
            // add 2. Links to files on "Rel", "Main" and "Rel" give Rel a count of 2, followed by
            // Main with 1.
            auto held = std::find_if(counts.begin(), counts.end(), [&](const auto& p) { return p.first == id; });
            if (held == counts.end())
                counts.emplace_back(id, 1);
            else
                ++held->second;
        }
    }
    CMOXRequestGetBranchListForZQCoreItemResp response;
    auto* branches = response.m_branchIDs.Adopt(new CAdvDynamicArray());
    auto* files = response.m_second.Adopt(new CAdvDynamicArray());
    // Both arrays are filled in the same loop, which is what keeps an id and its count at the same
    // position.
    for (const auto& p : counts) {
        branches->AddUInt32(p.first);
        files->AddUInt32(p.second);
    }
    c.Reply(request, response);
}

// The branch and the file's record id of a linked file version
// ("branch::/repository/name" below the mainline, or a full path after
// "::"); left unset for a file the server does not hold.
void LinkedFileOf(const TrackerLink& link, CMOXChangeObject& change) {
    // For "Rel::/src/a.cpp" in mainline "Main" the branch is "Rel" and the path becomes
    // "Main/src/a.cpp". For "Rel::Main/src/a.cpp" the path has no leading slash and is used as it
    // stands.
    const size_t split = link.file.find("::");
    if (split == std::string::npos) return;
    change.m_branch = DevStr(link.file.substr(0, split));
    std::string path = link.file.substr(split + 2);
    if (!path.empty() && path[0] == '/') path = link.mainline + path;
    DevFile file;
    DevFileVersion version;
    // The lookup asks for the linked version, not merely for the file. When it fails, the record
    // id stays unset, although the branch has already been filled in.
    if (DevRepository::Instance().FindVersion(path, std::to_string(link.version), file, version))
        change.m_branchFileID = file.archiveId;
}

// The linked file versions of an item, by its number.
void HandleChangesForItem(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetChangeObjectListForZQCoreItem*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed change list request.");
    CMOXRequestGetChangeObjectListForZQCoreItemResp response;
    auto* changes = response.m_changes.Adopt(new CMOXChangeObjectList());
    TrackerStore& store = Store();
    // Held until the reply is sent. LinkedFileOf asks the repository meanwhile, so that lookup
    // must not lead back into a function here that takes this lock.
    std::lock_guard<std::mutex> guard(store.lock);
    for (const TrackerLink& link : store.links) {
        const TrackerItem* item = ItemByRecordID(link.itemKind, link.itemRecordID);
        // The item is selected by number alone, so links of a defect and of a test case with the
        // same number are both returned. Changelist links are skipped, since they name no file.
        if (!item || link.file.empty() || static_cast<uint32_t>(item->number) != ask->m_itemNumber) continue;
        auto* change = new CMOXChangeObject();
        change->m_mainline = DevStr(link.mainline);
        change->m_filePath = DevStr(link.file);
        // A link stands for a single version, so the range starts and ends with it.
        change->m_startVersion = change->m_endVersion = static_cast<uint32_t>(link.version);
        LinkedFileOf(link, *change);
        changes->AddChangeObject(change);
    }
    c.Reply(request, response);
}

// Fix events are accepted as sent.
void HandleSaveFixEvents(DevConnection& c, CZQRequest& request) {
    // Nothing is read from the request or stored; the reply just carries the request's own type,
    // so a saved event does not come back in a later fetch.
    CZQRequestResponse response(request.GetRequestType());
    c.Reply(request, response);
}

// The tracker renames none of its terms: each comes under its built-in text.
// The connection is a stored one or, as a label synchronisation makes it,
// a tracker server address (port 0 reaches none, as for its projects).
void HandleTermNames(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetZQFieldDisplayNameList*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed term request.");
    const CMOXZQDatabaseConfiguration& connection = ask->m_connection;
    // A usable address is enough, and the name is then not looked at. Only without one must the
    // name belong to a held connection, and in that case UnknownConnection has already sent the
    // refusal.
    const bool reachable = connection.GetZQServerPort() > 0 && !connection.GetZQServerIP().IsEmpty();
    if (!reachable && UnknownConnection(c, request, connection.GetConnectionName())) return;
    CMOXRequestGetZQFieldDisplayNameListResp response;
    response.m_names.AddDefaultNames();
    c.Reply(request, response);
}

// The issue-tracker settings of each named repository the server holds (its
// own, its nearest ancestor's or the defaults), in the order named.
void HandleIntegrationSettings(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetRepoVUDurIntegrationSettings*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed integration request.");
    CMOXRequestGetRepoVUDurIntegrationSettingsResp response;
    DevRepository& model = DevRepository::Instance();
    for (uint32_t i = 1; i <= ask->m_repositories.GetCount(); ++i) {
        // Brings the name into the form the model is asked with: "/Main/src/" becomes "Main/src".
        // The first loop leaves a lone "/" alone, and the second then reduces it to an empty name.
        std::string repo = DevText(*ask->m_repositories.GetStringAt(i));
        while (repo.size() > 1 && repo.back() == '/') repo.pop_back();
        while (!repo.empty() && repo.front() == '/') repo.erase(0, 1);
        // Unknown repositories are left out without an error, so the reply may be shorter than the
        // request and cannot be matched to it by position.
        if (model.Repos(repo, false).empty()) continue;
        response.m_integrations.AddItemToList(DevRepositoryIntegration(repo));
    }
    c.Reply(request, response);
}

// Every item may be fixed, with no date bounds and no value lists.
void HandleFixRules(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestFetchDefectSpecificDataForVUDurIntegration*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed fix rule request.");
    if (UnknownConnection(c, request, ask->m_connection.GetConnectionName())) return;
    CMOXRequestFetchDefectSpecificDataForVUDurIntegrationResp response;
    // A locked defect takes no event.
    response.m_flag = 1;
    // The flag starts at 1 and drops to 0 only for a defect that is both found and locked, such as
    // the built-in number 2. A number no defect has keeps the 1.
    for (const TrackerItem& item : Items())
        if (item.kind == kDefect && item.number == ask->m_itemNumber && item.locked) response.m_flag = 0;
    c.Reply(request, response);
}

// The Fix event: entered by (Ann), its date (kept), notes, resulting state
// and one custom text field, the resulting state defaulting to Resolved;
// every field editable (an empty field security list).
void HandleDefectEvent(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestFetchDefectEventForVUDurIntegration*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed event request.");
    if (UnknownConnection(c, request, ask->m_connection.GetConnectionName())) return;
    CMOXRequestFetchDefectEventForVUDurIntegrationResp response;
    // The event is the same for all items and connections. Its defaults refer to the choice lists
    // filled in this function: state 2 is Resolved and user 1 is Ann.
    auto* info = response.m_event.Adopt(new CMOXZQProEventWithDisplayInfo());
    info->m_eventID = 4;
    info->m_eventName = "Fix";
    info->m_event.m_eventTypeID = 4;
    info->m_event.m_resultingState = 2;
    info->m_event.m_enteredBy = 1;
    info->m_event.m_date.SetDateTime(2026, 12, 1, 0, 0, 0);
    info->m_fieldSecurity = std::make_unique<CFieldSecurityList>();
    info->m_userChoices.AddEntry(1, "Ann");
    info->m_userChoices.AddEntry(2, "Bob");
    info->m_text = "Fix Details";
    struct Field {
        uint32_t recordID;
        int16_t id;
        int16_t type;
        const char* name;
        bool required;
    };
    // Runs on through both loops, so the five built-in fields take positions 1 to 5 and the first
    // seeded one takes 6.
    uint32_t position = 0;
    for (const Field& f : {Field{18, 1, -1, "Entered by", true}, Field{19, 2, -1, "Date", false},
                           Field{21, 3, -1, "Notes", false}, Field{22, 5, -1, "Resulting State", true},
                           Field{23, 300, 2, "Root Cause", false}}) {
        // Held through a base-class pointer because AddItem is given the address of that pointer,
        // and C++ does not convert a pointer to a derived pointer into a pointer to a base
        // pointer. The cast below gives typed access to the same object.
        CItemWithDBRecordId* made = new CMOXZQProFieldDefinition();
        auto* field = static_cast<CMOXZQProFieldDefinition*>(made);
        field->SetDBRecordID(f.recordID);
        field->m_fieldID = f.id;
        field->m_fieldType = f.type;
        field->m_shortName = f.name;
        field->m_required = f.required;
        field->m_maximumLength = 80;
        field->m_position = ++position;
        info->m_fieldDefinitions.AddItem(&made);
    }
    for (const EventField& f : EventFields()) {
        CItemWithDBRecordId* made = new CMOXZQProFieldDefinition();
        auto* field = static_cast<CMOXZQProFieldDefinition*>(made);
        field->SetDBRecordID(f.recordID);
        // The record id doubles as the field id, cast to 16 bits, so ids up to 32767 come through
        // unchanged. The custom value below keeps the full record id.
        field->m_fieldID = static_cast<int16_t>(f.recordID);
        field->m_fieldType = f.type;
        field->m_displayFormat = f.displayFormat;
        field->m_shortName = DevStr(f.name);
        field->m_maximumLength = 80;
        field->m_position = ++position;
        info->m_fieldDefinitions.AddItem(&made);
        // A seeded field is sent in two parts, its definition and its value, joined by the record
        // id. Leaving out m_customFieldID would separate the value from its field.
        CItemWithDBRecordId* value = new CMOXZQProCustomValue();
        auto* custom = static_cast<CMOXZQProCustomValue*>(value);
        custom->SetDBRecordID(f.recordID);
        custom->m_customFieldID = f.recordID;
        custom->m_text = DevStr(f.value);
        info->m_event.m_customValues.AddItem(&value);
    }
    info->m_stateChoices.AddEntry(1, "Open");
    info->m_stateChoices.AddEntry(2, "Resolved");
    response.m_flag = 1;
    response.m_value = 3;
    c.Reply(request, response);
}

// The tracker's form package and the item's data for the defect of that
// record id (or, for older callers, of that number); either may be seeded.
void HandleDefectView(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestFetchZQDefectViewByDefectId*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed view request.");
    if (UnknownConnection(c, request, ask->m_connection.GetConnectionName())) return;
    const TrackerItem* item = nullptr;
    // Record ids are tried over the whole table before any number is considered, so an id that is
    // also the number of another defect goes to the record id.
    for (const TrackerItem& i : Items())
        if (i.kind == kDefect && i.recordID == ask->m_defectID) item = &i;
    // Runs as a fallback and stops changing the item after its first match. Asking for 1 finds no
    // record id 1, so the built-in defect number 1, with record id 101, is shown.
    for (const TrackerItem& i : Items())
        if (!item && i.kind == kDefect && static_cast<uint32_t>(i.number) == ask->m_defectID) item = &i;
    if (!item) return (void)c.ReplyError(request, kCmdStatusRecordNotFound, "No such defect.");
    DevItemViewModel model;
    model.recordID = item->recordID;
    model.number = item->number;
    model.summary = item->summary;
    model.description = "About " + item->summary;
    model.assignee = item->assignee;
    model.fields = item->fields;
    // DevTrackerLinkedFiles takes the store's lock itself, so this handler must not hold it here.
    model.linkedFiles = DevTrackerLinkedFiles(DevText(ask->m_connection.GetConnectionName()),
                                              static_cast<uint32_t>(item->number));
    std::string package = DevItemViewFormPackage();
    std::string data = DevItemViewData(model);
    // Called after both texts have been built, so that seeded content for this record id can take
    // their place; calling it earlier would let the generated texts overwrite it.
    DevItemViewSeeded(item->recordID, package, data);
    CMOXRequestFetchZQDefectViewByDefectIdResp response;
    response.m_formPackage = DevStr(package);
    response.m_defectData = DevStr(data);
    c.Reply(request, response);
}

void HandleItemSecurity(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestFetchZQCoreItemSecurity*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed security request.");
    if (UnknownConnection(c, request, ask->m_connection.GetConnectionName())) return;
    CMOXRequestFetchZQCoreItemSecurityResp response;
    // A connection without rights still gets a list, with its entries refused, so the client can
    // tell the lack of rights from an unknown connection, which is an error.
    response.m_security.Adopt(FullRights(ask->m_connection.GetConnectionName()));
    c.Reply(request, response);
}

// Every item of the kind, the item types offered, the filters, the columns
// (two unless seeded) and the term labels.
void HandleFullItemData(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestFetchFullZQCoreItemDataForVUDurIntegration*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed item request.");
    if (UnknownConnection(c, request, ask->m_connection.GetConnectionName())) return;
    CMOXRequestFetchFullZQCoreItemDataForVUDurIntegrationResp response;
    auto* items = response.m_items.Adopt(new CMOXExpandedZQCoreItemRecordList());
    for (const TrackerItem& item : Items())
        if (item.kind == ask->m_tableCode) items->AddZQItemRecordToList(NewRecord(item));
    // The item types the tracker offers: those it holds items of.
    for (const uint32_t kind : {kDefect, kTestCase, kRequirement})
        if (std::any_of(Items().begin(), Items().end(), [kind](const TrackerItem& item) { return item.kind == kind; }))
            response.m_ids.AddUInt32(kind);
    auto* filters = response.m_filters.Adopt(new CMOXZQDefectFilterList());
    for (const TrackerFilter& f : Filters()) filters->AddFilter(f.id, DevStr(f.name));
    auto* columns = response.m_columns.Adopt(new CMOXZQDefectColumnUserSettings());
    const auto seeded = SeededColumns().find(ask->m_tableCode);
    if (seeded != SeededColumns().end()) {
        // Copies the seeded settings into an object the response owns. Adopting the held pointer
        // instead would leave the map with a dangling one after the reply.
        MOXRecordCopy::CopyMembers(*seeded->second, *columns);
    } else {
        // Without seeded columns the two names match the field names of HandleTrackerItems, and
        // Priority is also the sort column.
        columns->AddColumnToList(new CMOXZQDefectColumn("Priority", 80));
        columns->AddColumnToList(new CMOXZQDefectColumn("Status", 80));
        columns->m_primarySortColumn = "Priority";
    }
    response.m_terms.Adopt(new CMOXZQDefectRenamableFields())->m_descriptionLabel = "Details";
    if (ask->m_securityWanted) response.m_security.Adopt(FullRights(ask->m_connection.GetConnectionName()));
    c.Reply(request, response);
}

}  // namespace

// Remembers the links a session asked for while its files are being stored, without making them
// visible to the queries yet. Mainline and version come from the caller and not from the action,
// because the stored version is known only to the caller.
void DevTrackerQueueAttach(uint32_t session, const CMOXAttachActionList& actions, const std::string& mainline,
                           int32_t version) {
    std::vector<TrackerLink> made;
    for (uint32_t i = 1; i <= actions.GetCount(); ++i) {
        const CMOXAttachAction* action = actions.GetAttachAction(i);
        // An unusable action is skipped, so the others are still queued. HandleAttach, in
        // contrast, refuses its whole request in that case. Changelist actions without a file name
        // are left out here as well.
        if (!action || action->m_qualifiedFileName.IsEmpty() || !ItemByRecordID(action->m_itemKind, action->m_itemRecordID))
            continue;
        made.push_back({DevText(action->m_trackerDatabase.GetConnectionName()), action->m_itemKind,
                        action->m_itemRecordID, mainline, DevText(action->m_qualifiedFileName), version, 0xFFFFFFFFu});
    }
    TrackerStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    // The index creates the session's entry on first use, and later calls append to it, so several
    // check-ins gather into one batch until the commit.
    std::vector<TrackerLink>& queued = PendingLinks()[session];
    queued.insert(queued.end(), made.begin(), made.end());
}

// Moves the session's queued links into the store through the usual duplicate check. A session
// with nothing queued is no error.
void DevTrackerCommitAttach(uint32_t session) {
    TrackerStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    auto it = PendingLinks().find(session);
    if (it == PendingLinks().end()) return;
    AddLinks(store, it->second);
    // Erased in the same locked section as the adding, so a second commit for the session finds
    // nothing to add.
    PendingLinks().erase(it);
}

// Returns copies of file and version in the order of the links, so the result can be used after
// the lock is released. The caller must not hold that lock.
std::vector<std::pair<std::string, int32_t>> DevTrackerLinkedFiles(const std::string& connection, uint32_t itemNumber) {
    std::vector<std::pair<std::string, int32_t>> files;
    TrackerStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    for (const TrackerLink& link : store.links) {
        const TrackerItem* item = ItemByRecordID(link.itemKind, link.itemRecordID);
        // Changelist links and links whose item is not in the table are dropped. The item is
        // matched by number whatever its kind, and the connection may be given by its own name or
        // by that of its database.
        if (!item || link.file.empty() || static_cast<uint32_t>(item->number) != itemNumber ||
            !LinkedThrough(store, link, connection))
            continue;
        files.emplace_back(link.file, link.version);
    }
    return files;
}

// Rebuilds attach actions from the stored links of one changelist and appends them to the caller's
// list without clearing it.
void DevTrackerChangelistActions(uint32_t changelist, CMOXAttachActionList& actions) {
    TrackerStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    for (const TrackerLink& link : store.links) {
        // The file is tested as well as the number, so a file link cannot slip in when the asked
        // changelist is 0xFFFFFFFF.
        if (!link.file.empty() || link.changelist != changelist) continue;
        const TrackerItem* item = ItemByRecordID(link.itemKind, link.itemRecordID);
        auto* action = new CMOXAttachAction(changelist, static_cast<int32_t>(link.itemRecordID), DevStr(link.mainline));
        action->m_itemKind = link.itemKind;
        // A link may refer to an item the table does not hold, for example one seeded without a
        // check; number 0 then marks it, and the record id still identifies the item.
        action->m_itemNumber = item ? item->number : 0;
        // A held connection is copied with its server and database. If it has been removed since,
        // the action carries just the name the link remembers.
        if (const CMOXZQDatabaseConfiguration* held = FindConnection(store, DevStr(link.connection)))
            action->m_trackerDatabase = *held;
        else
            action->m_trackerDatabase.SetConnectionName(DevStr(link.connection));
        actions.AddAttachActionToList(action);
    }
}

// Names the function before its definition below, which is why it is declared at the top.
DEV_REGISTER_HANDLERS(RegisterTrackerHandlers);

// Pairs each request type with its handler. Handlers that downcast reply with an invalid parameter
// error when they are given another type, so a mismatched pair compiles but fails on each such
// request.
void RegisterTrackerHandlers(DevServer& server) {
    server.Register(CMOXRequestFetchZQDatabaseConfigurationList::kType, true, HandleConnectionList);
    server.Register(CMOXRequestFetchZQDatabaseConfiguration::kType, true, HandleConnection);
    server.Register(CMOXRequestAddZQDatabaseConfigurations::kType, true, HandleAddConnections);
    server.Register(CMOXRequestSaveZQDatabaseConfigurations::kType, true, HandleSaveConnections);
    server.Register(CMOXRequestRemoveZQDatabaseConfigurations::kType, true, HandleRemoveConnections);
    server.Register(CMOXRequestFetchZQDatabasesFromZQServer::kType, true, HandleTrackerProjects);
    server.Register(CMOXRequestFetchZQCoreItemDataForAttach::kType, true, HandleTrackerItems);
    server.Register(CMOXRequestFetchDefectFilterList::kType, true, HandleFilters);
    server.Register(CMOXRequestFetchZQCoreItemSecurity::kType, true, HandleItemSecurity);
    server.Register(CMOXRequestFetchFullZQCoreItemDataForVUDurIntegration::kType, true, HandleFullItemData);
    server.Register(CMOXRequestGetExternalIssueConnectionList::kType, true, HandleExternalConnections);
    server.Register(CMOXRequestAttachToBrindelWithEvents::kType, true, HandleAttach);
    server.Register(CMOXRequestDetachMOXChangelistFromDefects::kType, true, HandleDetach);
    server.Register(CMOXRequestGetZQCoreItemListForBranch::kType, true, HandleItemsForBranch);
    server.Register(CMOXRequestGetBranchListForZQCoreItem::kType, true, HandleBranchesForItem);
    server.Register(CMOXRequestGetChangeObjectListForZQCoreItem::kType, true, HandleChangesForItem);
    server.Register(CMOXRequestSaveBrindelEventActions::kType, true, HandleSaveFixEvents);
    server.Register(CMOXRequestGetZQFieldDisplayNameList::kType, true, HandleTermNames);
    server.Register(CMOXRequestGetRepoVUDurIntegrationSettings::kType, true, HandleIntegrationSettings);
    server.Register(CMOXRequestFetchDefectSpecificDataForVUDurIntegration::kType, true, HandleFixRules);
    server.Register(CMOXRequestFetchDefectEventForVUDurIntegration::kType, true, HandleDefectEvent);
    server.Register(CMOXRequestFetchZQDefectViewByDefectId::kType, true, HandleDefectView);
    server.Register(CMOXRequestExternalIssueGetPluginList::kType, true, HandleExternalPlugins);
    server.Register(CMOXRequestGetExternalIssueFilterList::kType, true, HandleExternalFilters);
    server.Register(CMOXRequestGetExternalIssueItemList::kType, true, HandleExternalIssues);
    server.Register(CMOXRequestGetExternalIssueCustomFields::kType, true, HandleExternalCustomFields);
    server.Register(CMOXRequestExternalIssueValidateFixWorkflow::kType, true, HandleExternalValidateFix);
    server.Register(CMOXRequestExternalIssueProcessAttachments::kType, true, HandleExternalAttachments);
}
