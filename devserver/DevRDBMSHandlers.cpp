// The server's RDBMS connections and its indexing server, kept in memory.
// The devserver stands in for the databases: a connection "works" when it
// names a data source and, for every type but ODBC, a host and a port. The
// server's own database is connection 0, which can be changed but not
// deleted. Passwords are kept for the connections only: no reply carries one
// (an edit with an empty password keeps the stored one) and none is printed.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "devserver/DevRDBMSConnections.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "devserver/DevUsers.h"
#include "protocol/CMOXRequestBaseRepository.h"
#include "protocol/CMOXRequestIndexingServer.h"
#include "protocol/CMOXRequestRDBMSConnection.h"
#include "records/MOXCmdStatus.h"

void RegisterRDBMSHandlers(DevServer& server);

namespace {

constexpr uint8_t kStatusNotFound = kCmdStatusRecordNotFound, kStatusBadRequest = kCmdStatusInvalidParameter,
                  kStatusGeneral = kCmdStatusGeneralError;
// Security command id: Edit Server Options.
constexpr uint32_t kEditServerOptions = 1;

struct RDBMSState {
    std::mutex lock;
    std::map<uint32_t, CZQDbRDBMSConnection> connections;
    uint32_t nextId = 1;
    bool indexingRunning = true;
    std::string indexingLog = "Indexing server started.\n";
};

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
    auto* copy = new CZQDbRDBMSConnection(stored);
    copy->m_password.Empty(0);
    return copy;
}

void HandleList(DevConnection& c, CZQRequest& request) {
    CMOXRequestGetRDBMSConnectionListResp response;
    RDBMSState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    for (const auto& entry : state.connections) {
        response.m_connections.AddDbRDBMSConnection(Shown(entry.second));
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
    if (record.m_minConnections > record.m_maxConnections)
        return (void)c.ReplyError(request, kStatusGeneral, "The minimum number of connections exceeds the maximum.");
    RDBMSState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    if (record.IsNewDBRecordID()) {
        record.SetDBRecordID(state.nextId++);
    } else {
        auto found = state.connections.find(record.GetDBRecordID());
        if (found == state.connections.end())
            return (void)c.ReplyError(request, kStatusNotFound, "RDBMS connection not found.");
        if (record.m_password.IsEmpty()) record.m_password = found->second.m_password;
    }
    record.SetModified(false);
    record.SetMarkedForDeletion(false);
    state.connections[record.GetDBRecordID()] = record;
    DevReplyOk(c, request);
}

void HandleDelete(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestDeleteRDBMSConnection*>(&request);
    if (!ask || !ask->IsComplete()) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    if (DevRefusedWithoutRight(c, request, kEditServerOptions)) return;
    if (ask->m_recordId == kDevServerDatabaseConnectionId)
        return (void)c.ReplyError(request, kStatusGeneral, "The server database connection cannot be deleted.");
    RDBMSState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    if (state.connections.erase(ask->m_recordId) == 0)
        return (void)c.ReplyError(request, kStatusNotFound, "RDBMS connection not found.");
    DevReplyOk(c, request);
}

void HandleTest(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestTestRDBMSConnection*>(&request);
    if (!ask || !ask->IsComplete()) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    const CZQDbRDBMSConnection& tried = ask->m_connection;
    CMOXRequestTestRDBMSConnectionResp response;
    const std::string source = DevText(tried.m_dataSource);
    if (source.empty()) {
        response.m_resultsText = DevStr("No data source was given.");
    } else if (tried.m_rdbmsType != CZQDbRDBMSConnection::kODBC &&
               (tried.m_hostName.IsEmpty() || tried.m_port.IsEmpty())) {
        response.m_resultsText = DevStr("Unable to reach " + source + ": no host and port were given.");
    } else {
        response.m_result = CMOXRequestTestRDBMSConnectionResp::kWorks;
        response.m_resultsText = DevStr("Connected to " + source + ".");
    }
    c.Reply(request, response);
}

void HandleEndConversion(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestEndConvertServerDBProcess*>(&request);
    if (!ask || !ask->IsComplete()) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    if (DevRefusedWithoutRight(c, request, kEditServerOptions)) return;
    DevReplyOk(c, request);
}

void HandleIndexingInfo(DevConnection& c, CZQRequest& request) {
    CMOXRequestGetIndexingServerInfoResp response;
    RDBMSState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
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
        state.indexingRunning = ask->m_start != 0;
        state.indexingLog += state.indexingRunning ? "Indexing server started.\n" : "Indexing server stopped.\n";
    }
    CMOXRequestIndexingServerControlResp response;
    c.Reply(request, response);
}

}  // namespace

void RegisterRDBMSHandlers(DevServer& server) {
    server.Register(CMOXRequestGetRDBMSConnectionList::kType, true, HandleList);
    server.Register(CMOXRequestGetRDBMSConnection::kType, true, HandleGet);
    server.Register(CMOXRequestAddEditRDBMSConnection::kType, true, HandleAddEdit);
    server.Register(CMOXRequestDeleteRDBMSConnection::kType, true, HandleDelete);
    server.Register(CMOXRequestTestRDBMSConnection::kType, true, HandleTest);
    server.Register(CMOXRequestEndConvertServerDBProcess::kType, true, HandleEndConversion);
    server.Register(CMOXRequestGetIndexingServerInfo::kType, true, HandleIndexingInfo);
    server.Register(CMOXRequestGetIndexingServerLog::kType, true, HandleIndexingLog);
    server.Register(CMOXRequestIndexingServerControl::kType, true, HandleIndexingControl);
}

DEV_REGISTER_HANDLERS(RegisterRDBMSHandlers);
