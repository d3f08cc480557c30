// The server's RDBMS connections and its indexing server, kept in memory.
// The devserver stands in for the databases: a connection "works" when it
// names a data source and, for every type but ODBC, a host and a port. The
// server's own database is connection 0, which can be changed but not
// deleted. Passwords are kept for the connections only: no reply carries one
// (an edit with an empty password keeps the stored one) and none is printed.
#include <cstdint>
#include <map>
#include <mutex>
#include <sstream>
#include <set>
#include <string>

#include "devserver/DevRDBMSConnections.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "devserver/DevUsers.h"
#include "protocol/CMOXRequestBaseRepository.h"
#include "protocol/CMOXRequestIndexingServer.h"
#include "protocol/CMOXRequestRDBMSConnection.h"
#include "protocol/CMOXRequestServerAdmin.h"
#include "records/MOXCmdStatus.h"

// Answers requests to list, read, add, edit, delete and test database connections, to change or
// convert the server's own database, and to query or control a simulated indexing server.
// Everything lives in one RDBMSState behind a mutex, reached through State(), and no real database
// is contacted: outcomes follow from the record's fields and from prefixes of its data source.
// Handlers check the request's form and the caller's session or right before they take the lock.
// Startup directives fill the same state, and two functions outside the anonymous namespace let
// other code query it.
void RegisterRDBMSHandlers(DevServer& server);

namespace {

constexpr uint8_t kStatusNotFound = kCmdStatusRecordNotFound, kStatusBadRequest = kCmdStatusInvalidParameter,
                  kStatusGeneral = kCmdStatusGeneralError;
// Security command id: Edit Server Options.
constexpr uint32_t kEditServerOptions = 1;

// The lock guards every other field, and it is not recursive. Code that holds it must not call
// DevRDBMSFindOtherConnection, which takes it again; DevRDBMSInUse takes no lock, so HandleDelete
// can call it while holding this one.
struct RDBMSState {
    std::mutex lock;
    // Each key equals the record id inside its value, because every insertion uses the record's
    // own id. Entry 0 is made with the state and is never erased.
    std::map<uint32_t, CZQDbRDBMSConnection> connections;
    // Starts at 1 because 0 belongs to the server's own connection. It only counts up, so the id
    // of a deleted connection is not given out again.
    uint32_t nextId = 1;
    // Data sources starting "new" whose tables a create tables request made.
    std::set<std::string> tablesMade;
    bool indexingRunning = true;
    // Grows by one line with each control request; the indexinglog directive replaces it whole.
    std::string indexingLog = "Indexing server started.\n";
};

// The state is built on first use, and the language makes that initialization run once even when
// threads race for it. It is never deleted, so it stays valid for code that still runs while the
// process exits.
RDBMSState& State() {
    static RDBMSState* state = [] {
        auto* s = new RDBMSState();
        CZQDbRDBMSConnection own;
        own.SetDBRecordID(kDevServerDatabaseConnectionId);
        own.SetConnectionByVRDBType(5);  // PostgreSQL
        own.m_hostName = DevStr("localhost");
        own.m_port = DevStr("5432");
        own.m_dataSource = DevStr(kDevServerDatabaseSource);
        own.m_userName = DevStr("mox");
        s->connections[kDevServerDatabaseConnectionId] = own;
        return s;
    }();
    return *state;
}

// The record as replies carry it: without its password.
CZQDbRDBMSConnection* Shown(const CZQDbRDBMSConnection& stored) {
    // The caller owns the new copy: HandleGet holds it in a unique_ptr, while HandleList hands it
    // to the response's list. Emptying the password on the copy leaves the stored one intact.
    auto* copy = new CZQDbRDBMSConnection(stored);
    copy->m_password.Empty(0);
    return copy;
}

// The list and the server database change are answered with a session, or
// on a connection whose first logon found no server database.
bool RefusedWithoutSessionOrSetup(DevConnection& c, CZQRequest& request) {
    // A true result means the error reply has already been sent, so the caller must return without
    // replying again.
    if (c.m_databaseSetup) return false;
    // The request must carry this connection's own session, and the model must still know it. A
    // connection whose session is 0xFFFFFFFF is refused even if the request carries the same
    // value.
    if (c.m_session != 0xFFFFFFFFu && request.GetSessionId() == c.m_session &&
        c.Server().Model().IsSession(c.m_session))
        return false;
    c.ReplyError(request, kCmdStatusNotLoggedIn, "Not logged in.");
    return true;
}

// Why a location cannot be reached, or empty when it works.
std::string Unreachable(const CZQDbRDBMSConnection& tried) {
    // The data source is checked first because the second message quotes it. A PostgreSQL record
    // with source "db1", a host and no port gives "Unable to reach db1: no host and port were
    // given."; an ODBC record with only a source passes.
    const std::string source = DevText(tried.m_dataSource);
    if (source.empty()) return "No data source was given.";
    if (tried.m_rdbmsType != CZQDbRDBMSConnection::kODBC && (tried.m_hostName.IsEmpty() || tried.m_port.IsEmpty()))
        return "Unable to reach " + source + ": no host and port were given.";
    return std::string();
}

void HandleList(DevConnection& c, CZQRequest& request) {
    if (RefusedWithoutSessionOrSetup(c, request)) return;
    CMOXRequestGetRDBMSConnectionListResp response;
    RDBMSState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    // The map is ordered by id, so the server's own connection comes first.
    for (const auto& entry : state.connections) {
        response.m_connections.AddDbRDBMSConnection(Shown(entry.second));
        // Connections without a data source are still listed above but add no name, so the two
        // lists can differ in length and must not be paired by position.
        if (!entry.second.m_dataSource.IsEmpty())
            response.m_dataSourceNames.AddStringToList(entry.second.m_dataSource);
    }
    c.Reply(request, response);
}

void HandleGet(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetRDBMSConnection*>(&request);
    if (!ask) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    RDBMSState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    auto found = state.connections.find(ask->m_recordId);
    if (found == state.connections.end())
        return (void)c.ReplyError(request, kStatusNotFound, "RDBMS connection not found.");
    CMOXRequestGetRDBMSConnectionResp response;
    std::unique_ptr<CZQDbRDBMSConnection> shown(Shown(found->second));
    response.m_connection = *shown;
    c.Reply(request, response);
}

void HandleAddEdit(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestAddEditRDBMSConnection*>(&request);
    if (!ask || !ask->IsComplete()) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    if (DevRefusedWithoutRight(c, request, kEditServerOptions)) return;
    CZQDbRDBMSConnection record = ask->m_connection;
    // Equal limits are accepted; only a minimum above the maximum is refused, before any id is
    // used up.
    if (record.m_minConnections > record.m_maxConnections)
        return (void)c.ReplyError(request, kStatusGeneral, "The minimum number of connections exceeds the maximum.");
    RDBMSState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    if (record.IsNewDBRecordID()) {
        record.SetDBRecordID(state.nextId++);
    } else {
        // An edit must name an existing id, so a client cannot create a record under an id of its
        // own choosing. Id 0 is found here like the others, which is how the server's own
        // connection can be edited.
        auto found = state.connections.find(record.GetDBRecordID());
        if (found == state.connections.end())
            return (void)c.ReplyError(request, kStatusNotFound, "RDBMS connection not found.");
        // Replies never show the password, so a client that sends back a record it has read sends
        // an empty one. Without this line such an edit would wipe the stored password; it also
        // means an edit cannot clear one.
        if (record.m_password.IsEmpty()) record.m_password = found->second.m_password;
    }
    // The edit marks that came with the request are cleared so that later replies, which copy the
    // stored record, do not repeat them.
    record.SetModified(false);
    record.SetMarkedForDeletion(false);
    state.connections[record.GetDBRecordID()] = record;
    DevReplyOk(c, request);
}

void HandleDelete(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestDeleteRDBMSConnection*>(&request);
    if (!ask || !ask->IsComplete()) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    if (DevRefusedWithoutRight(c, request, kEditServerOptions)) return;
    // Refused before the lookup, which keeps entry 0 present for the code that relies on it.
    if (ask->m_recordId == kDevServerDatabaseConnectionId)
        return (void)c.ReplyError(request, kStatusGeneral, "The server database connection cannot be deleted.");
    RDBMSState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    auto found = state.connections.find(ask->m_recordId);
    if (found == state.connections.end())
        return (void)c.ReplyError(request, kStatusNotFound, "RDBMS connection not found.");
    if (DevRDBMSInUse(DevText(found->second.m_dataSource)))
        return (void)c.ReplyError(request, kCmdStatusRDBMSConnectionInUse,
                                  std::string("The RDBMS connection is still used by mainline ") + kDevInUseMainline +
                                      ".");
    state.connections.erase(found);
    DevReplyOk(c, request);
}

void HandleTest(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestTestRDBMSConnection*>(&request);
    if (!ask || !ask->IsComplete()) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    if (RefusedWithoutSessionOrSetup(c, request)) return;
    // Only the record in the request is judged. The stored connections are not consulted, so no
    // lock is needed and an unsaved connection can be tested.
    const CZQDbRDBMSConnection& tried = ask->m_connection;
    CMOXRequestTestRDBMSConnectionResp response;
    const std::string why = Unreachable(tried);
    if (!why.empty()) {
        // m_result is set only on success; here it keeps the value the response was constructed
        // with.
        response.m_resultsText = DevStr(why);
    } else {
        response.m_result = CMOXRequestTestRDBMSConnectionResp::kWorks;
        response.m_resultsText = DevStr("Connected to " + DevText(tried.m_dataSource) + ".");
    }
    c.Reply(request, response);
}

// Validation codes of the change (and convert) reply.
constexpr uint32_t kLocationOK = 0, kLocationNoTables = 2, kChangeConnectionInvalid = 5,
                   kConvertConnectionInvalid = 4;

// A data source "codeN" or "codeN TEXT" names the validation code N the
// server answers (failed, with TEXT as the error text); false for others.
bool NamedCode(const std::string& source, uint32_t& code, std::string& text) {
    // "code12 No access" gives code 12 and the text "No access"; "code7" gives 7 and an empty
    // text; "code" with no digit after it is not a named code. At most four digits are read, which
    // keeps the number within what stoul and uint32_t can hold.
    if (source.compare(0, 4, "code") != 0) return false;
    size_t end = 4;
    while (end < source.size() && end < 8 && source[end] >= '0' && source[end] <= '9') ++end;
    if (end == 4) return false;
    code = static_cast<uint32_t>(std::stoul(source.substr(4, end - 4)));
    text = end < source.size() ? source.substr(end + 1) : std::string();
    return true;
}

// A location "has no tables" when its data source starts with "new", until
// a request with create tables set makes them (also for "codeN" sources).
// Validate only checks; the change itself replaces connection 0 (an empty
// password keeps the stored one), to take effect at the next start.
void HandleChangeServerDatabase(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestChangeConvertServerDB*>(&request);
    if (!ask) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    if (RefusedWithoutSessionOrSetup(c, request)) return;
    // During first setup there is no logged-in user whose right could be checked, so the check
    // applies only outside setup.
    if (!c.m_databaseSetup && DevRefusedWithoutRight(c, request, kEditServerOptions)) return;
    CZQDbRDBMSConnection record = ask->m_connection;
    CMOXRequestChangeConvertServerDBResp response;
    const std::string why = Unreachable(record), source = DevText(record.m_dataSource);
    RDBMSState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    // Done before the checks below, so the request that creates the tables already counts as
    // having them. Source "new1" is answered with code 2 until such a request arrives and with 0
    // from then on, while "new2" still gets 2. An unreachable location is not recorded.
    if (why.empty() && ask->m_createTables) state.tablesMade.insert(source);
    const bool tablesMade = state.tablesMade.count(source) != 0;
    const bool noTables = source.compare(0, 3, "new") == 0 && !tablesMade;
    uint32_t named = 0;
    std::string namedText;
    // The order of these cases decides the answer. A named code wins over missing host or port, so
    // "code5" yields 5 even with both blank, and an unreachable "new" source reports the
    // connection rather than the tables.
    if (!tablesMade && NamedCode(source, named, namedText)) {
        response.m_validationFailed = 1;
        response.m_validationResult = named;
        response.SetErrorText(namedText.c_str());
    } else if (!why.empty()) {
        response.m_validationFailed = 1;
        response.m_validationResult = ask->m_convert ? kConvertConnectionInvalid : kChangeConnectionInvalid;
        response.SetErrorText(why.c_str());
    } else if (noTables) {
        response.m_validationFailed = 1;
        response.m_validationResult = kLocationNoTables;
    } else if (ask->m_convert && !ask->m_validateOnly && c.Server().Faults().convertRefused) {
        response.m_validationFailed = 1;
        response.m_validationResult = kConvertConnectionInvalid;
        if (!c.Server().Faults().convertRefusedText.empty())
            response.SetErrorText(c.Server().Faults().convertRefusedText.c_str());
    } else {
        response.m_validationResult = kLocationOK;
    }
    // Only a successful plain change goes on to replace connection 0; a conversion is answered
    // here and leaves the stored record as it was.
    if (ask->m_validateOnly || response.m_validationFailed || ask->m_convert) return (void)c.Reply(request, response);
    CZQDbRDBMSConnection& own = state.connections[kDevServerDatabaseConnectionId];
    // The old password must be taken before own is overwritten below.
    if (record.m_password.IsEmpty()) record.m_password = own.m_password;
    // The id from the request is ignored, so the record always matches its key 0.
    record.SetDBRecordID(kDevServerDatabaseConnectionId);
    record.SetModified(false);
    record.SetMarkedForDeletion(false);
    own = record;
    c.Reply(request, response);
}

void HandleEndConversion(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestEndConvertServerDBProcess*>(&request);
    if (!ask || !ask->IsComplete()) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    // There is no conversion state to wind down; a caller with the right simply gets an
    // acknowledgement.
    if (DevRefusedWithoutRight(c, request, kEditServerOptions)) return;
    DevReplyOk(c, request);
}

void HandleIndexingInfo(DevConnection& c, CZQRequest& request) {
    CMOXRequestGetIndexingServerInfoResp response;
    RDBMSState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    // When the indexing server is stopped, the fields keep the values the response was constructed
    // with.
    if (state.indexingRunning) {
        response.m_running = 1;
        response.m_memoryUsageMB = 64;
        response.m_indexSizeMB = 12;
        response.m_version = DevStr("1.0");
    }
    c.Reply(request, response);
}

void HandleIndexingLog(DevConnection& c, CZQRequest& request) {
    CMOXRequestGetIndexingServerLogResp response;
    std::string log;
    {
        // The log is copied inside this block so that the lock is released before the contents are
        // attached, which may write a file.
        RDBMSState& state = State();
        std::lock_guard<std::mutex> hold(state.lock);
        log = state.indexingLog;
    }
    if (!DevRepository::AttachContents(response, log))
        return (void)c.ReplyError(request, kStatusGeneral, "Cannot write a temporary file.");
    response.SetFileName(DevStr("indexing.log"));
    response.ValidateRequestDetails();
    c.Reply(request, response);
}

void HandleIndexingControl(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestIndexingServerControl*>(&request);
    if (!ask) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    if (DevRefusedWithoutRight(c, request, kEditServerOptions)) return;
    {
        RDBMSState& state = State();
        std::lock_guard<std::mutex> hold(state.lock);
        // Any nonzero m_start starts and zero stops. A log line is added even when the state does
        // not change, so two starts in a row log two lines.
        state.indexingRunning = ask->m_start != 0;
        state.indexingLog += state.indexingRunning ? "Indexing server started.\n" : "Indexing server stopped.\n";
    }
    CMOXRequestIndexingServerControlResp response;
    c.Reply(request, response);
}

}  // namespace

// rdbms TYPE DATASOURCE HOST PORT USER (a mainline location the server
// knows; TYPE 2 ODBC, 3 Oracle, 4 MySQL, 5 PostgreSQL, 6 SQLite).
static bool ApplyRDBMSDirective(const std::string& rest, std::string& error) {
    // Fields are split at whitespace, so none can be empty or contain a space, and words after
    // USER are ignored. "5 sales dbhost 5432 ann" adds a PostgreSQL connection named sales, with
    // no password set.
    std::istringstream in(rest);
    int type = 0;
    std::string source, host, port, user;
    if (!(in >> type >> source >> host >> port >> user) || type < 2 || type > 6)
        return error = "rdbms needs TYPE(2-6) DATASOURCE HOST PORT USER", false;
    CZQDbRDBMSConnection record;
    record.SetConnectionByVRDBType(static_cast<short>(type));
    record.m_dataSource = DevStr(source);
    record.m_hostName = DevStr(host);
    record.m_port = DevStr(port);
    record.m_userName = DevStr(user);
    RDBMSState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    // Directives draw on the same counter as add requests, so the connections are numbered from 1
    // in the order they are applied. The same location given twice makes two entries.
    record.SetDBRecordID(state.nextId++);
    state.connections[record.GetDBRecordID()] = record;
    return true;
}

// The variable exists so that its initializer registers the directive during static
// initialization, before main asks for it.
static const bool gRDBMSDirective = DevRepository::AddDirective("rdbms", ApplyRDBMSDirective);

// indexinglog TEXT (escapes as in file contents): the indexing server's log
// as it begins.
static bool ApplyIndexingLogDirective(const std::string& rest, std::string& error) {
    if (rest.empty()) return error = "indexinglog needs TEXT", false;
    RDBMSState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    state.indexingLog = DevUnescape(rest);
    return true;
}

static const bool gIndexingLogDirective = DevRepository::AddDirective("indexinglog", ApplyIndexingLogDirective);

// Searching backwards from position 0 can match only at the very start, so this is a
// case-sensitive prefix test: "inuse2" is in use, "my_inuse" is not.
bool DevRDBMSInUse(const std::string& dataSource) { return dataSource.rfind("inuse", 0) == 0; }

// The first pass covers all connections by name before the second tries the source text, so a name
// match on a later connection wins over a text match on an earlier one. For an Oracle connection
// with source "orcl" and user "ann" the name is "orcl::ann", and plain "orcl" does not match it by
// name. inUse is written only on a match and is left untouched when the result is false.
bool DevRDBMSFindOtherConnection(const std::string& source, bool& inUse) {
    RDBMSState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    // By the location's name (the data source, an SQLite file's too, with
    // "::" and the user name for Oracle), else by the source text the
    // connection list shows (blank for SQLite).
    for (const bool byName : {true, false})
        for (const auto& entry : state.connections) {
            if (entry.first == kDevServerDatabaseConnectionId) continue;
            std::string name = DevText(entry.second.GetConnectionSourceString(true));
            if (byName) {
                name = DevText(entry.second.m_dataSource);
                if (entry.second.m_rdbmsType == CZQDbRDBMSConnection::kOracle)
                    name += "::" + DevText(entry.second.m_userName);
            }
            if (name != source) continue;
            inUse = DevRDBMSInUse(DevText(entry.second.m_dataSource));
            return true;
        }
    return false;
}

void RegisterRDBMSHandlers(DevServer& server) {
    // The three types registered with false are those whose handlers call
    // RefusedWithoutSessionOrSetup themselves, since they must also work during first setup. A
    // handler registered with true makes no session check of its own.
    server.Register(CMOXRequestGetRDBMSConnectionList::kType, false, HandleList);
    server.Register(CMOXRequestChangeConvertServerDB::kType, false, HandleChangeServerDatabase);
    server.Register(CMOXRequestGetRDBMSConnection::kType, true, HandleGet);
    server.Register(CMOXRequestAddEditRDBMSConnection::kType, true, HandleAddEdit);
    server.Register(CMOXRequestDeleteRDBMSConnection::kType, true, HandleDelete);
    server.Register(CMOXRequestTestRDBMSConnection::kType, false, HandleTest);
    server.Register(CMOXRequestEndConvertServerDBProcess::kType, true, HandleEndConversion);
    server.Register(CMOXRequestGetIndexingServerInfo::kType, true, HandleIndexingInfo);
    server.Register(CMOXRequestGetIndexingServerLog::kType, true, HandleIndexingLog);
    server.Register(CMOXRequestIndexingServerControl::kType, true, HandleIndexingControl);
}

DEV_REGISTER_HANDLERS(RegisterRDBMSHandlers);
