// The server's databases as the administration commands see them: the
// backup lock (1692) of the server database ("MOXServDb") and of each
// mainline's database, and the analysis of the databases (1812 starts one,
// 1813 follows or cancels it). An analysis writes one line per check, one
// line for each status request, so that a client follows its progress (each
// line after the first starts a new line; the last one ends with a line
// feed); cancelling stops it before its next line.
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "devserver/DevUsers.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestDatabaseAdmin.h"
#include "records/MOXCmdStatus.h"

// Answers lock and analysis requests from one process-wide state behind a single mutex. The lock
// request changes the lock marks if asked to, then reports them for the server database and the
// mainlines. The analysis request writes its whole output in advance and sends the first line;
// status requests then hand out the remaining lines one at a time. Nothing runs in the background,
// so an analysis moves on only when a client polls it.
void RegisterDatabaseHandlers(DevServer& server);

namespace {

const char kServerDatabase[] = "MOXServDb";
// Security command ids.
constexpr uint32_t kAnalyzeDatabase = 11, kLockDatabase = 69;

// The mutex covers the lock marks and the analysis fields alike. The handlers hold it until their
// reply is sent, so a reply describes one consistent state.
struct DatabaseState {
    std::mutex lock;
    std::string serverLockedBy;        // empty: not locked
    std::set<std::string> lockedMainlines;  // folded names
    // The running analysis: its lines, how many were handed out, cancelled.
    bool running = false;
    // Set by a cancel request, but acted on by the next status request that asks for output.
    bool cancelled = false;
    bool repair = false;
    // What the status reply that ends the run sends as its state.
    int32_t finalState = 2;
    std::vector<std::string> lines;
    // Serves both as the index of the next line to send and as the position told to the client.
    size_t handedOut = 0;
    std::string connection;
    std::vector<std::string> options;
};

DatabaseState& State() {
    // Allocated once and not destroyed, so a handler still running while the process exits finds
    // the state intact.
    static DatabaseState* state = new DatabaseState();
    return *state;
}

std::string Fold(const std::string& s) { return DevRepository::Fold(s); }

void HandleLock(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestLockDatabase*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed database lock request.");
    const std::vector<std::string> mainlines = DevRepository::Instance().Mainlines();
    const std::string named = DevText(ask->m_databaseName);
    const bool all = ask->m_allDatabases != 0;
    // The server database counts as a known name beside the mainlines. With the all flag set, the
    // name sent is not looked at.
    bool known = all || Fold(named) == Fold(kServerDatabase);
    for (const std::string& m : mainlines) known = known || Fold(m) == Fold(named);
    if (!known)
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository,
                                  "Mainline branch " + named + " not found.");
    // The range test relies on the show action having the lowest number and the unlock action the
    // highest.
    if (ask->m_action < CMOXRequestLockDatabase::kActionShow || ask->m_action > CMOXRequestLockDatabase::kActionUnlock)
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "Unknown database lock action.");
    // Showing the locks needs no right; locking and unlocking do. On a refusal the handler leaves
    // before it touches the state.
    if (ask->m_action != CMOXRequestLockDatabase::kActionShow && DevRefusedWithoutRight(c, request, kLockDatabase))
        return;
    DatabaseState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (ask->m_action != CMOXRequestLockDatabase::kActionShow) {
        const bool lock = ask->m_action == CMOXRequestLockDatabase::kActionLock;
        // A later lock replaces the user name held here, and an unlock empties it whoever had set
        // it.
        if (all || Fold(named) == Fold(kServerDatabase)) state.serverLockedBy = lock ? c.m_user : std::string();
        for (const std::string& m : mainlines) {
            if (!all && Fold(m) != Fold(named)) continue;
            if (lock)
                state.lockedMainlines.insert(Fold(m));
            else
                state.lockedMainlines.erase(Fold(m));
        }
    }
    CMOXRequestLockDatabaseResp response;
    if (!state.serverLockedBy.empty()) {
        response.m_serverLock = DevStr("Locked by " + state.serverLockedBy);
        response.m_serverNote = DevStr("locked by " + state.serverLockedBy);
    }
    // Names and lock texts are matched by position. A mainline that isn't locked therefore still
    // adds an empty text, or the entries after it would shift.
    for (const std::string& m : mainlines) {
        auto* record = new CDbRepository();
        record->m_name = DevStr(m);
        response.m_databases.AddDbRepository(record);
        response.m_locks.AddStringToList(CZQString(state.lockedMainlines.count(Fold(m)) ? "Locked" : ""));
    }
    c.Reply(request, response);
}

void HandleAnalyze(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestAnalyzeDb*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed analysis request.");
    if (DevRefusedWithoutRight(c, request, kAnalyzeDatabase)) return;
    DatabaseState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // One analysis runs at a time for the whole server, whichever connection started it.
    if (state.running)
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "An analysis is already running.");
    state.running = true;
    state.cancelled = false;
    state.repair = ask->m_repair != 0;
    state.finalState = 2;
    state.handedOut = 1;
    state.connection = DevText(ask->m_connectionName);
    state.options.clear();
    state.lines.clear();
    const std::string target = state.connection.empty() ? "all active connections" : state.connection;
    state.lines.push_back(std::string(ask->m_repair ? "Analyzing and repairing " : "Analyzing ") + target);
    // The list counts from 1. Two options give four lines: the heading, two checks and the closing
    // line; without options there are two.
    for (uint32_t i = 1; i <= ask->m_options.GetCount(); ++i) {
        state.options.push_back(DevText(*ask->m_options.GetStringAt(i)));
        state.lines.push_back("Checking " + state.options.back() + ": no issues found.");
    }
    state.lines.push_back("Analysis complete.\n");
    CMOXRequestAnalyzeDbResp response;
    response.m_output = DevStr(state.lines.front());
    response.m_position = static_cast<uint32_t>(state.handedOut);
    c.Reply(request, response);
}

void HandleAnalyzeStatus(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestAnalyzeDbStatus*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed analysis status request.");
    DatabaseState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    CMOXRequestAnalyzeDbStatusResp response;
    response.m_connectionName = DevStr(state.connection);
    // The options stay in the state after a run ends, so they are returned then as well.
    for (const std::string& option : state.options) response.m_options.AddStringToList(DevStr(option));
    if (!state.running) {
        response.m_state = 0;
        c.Reply(request, response);
        return;
    }
    // A cancel request takes no line and is still answered as running. The next request for output
    // gets the cancellation text and ends the run.
    if (ask->m_cancel) {
        state.cancelled = true;
    } else if (ask->m_queryOnly == 0) {
        if (state.cancelled) {
            response.m_output = DevStr("Analysis cancelled.\n");
            state.running = false;
            state.finalState = 2;
        } else if (state.handedOut < state.lines.size()) {
            // With four lines, the start request sent index 0 and three status requests send 1, 2
            // and 3. The third brings the count to 4, which clears the running mark, so the last
            // line and the final state travel in the same reply.
            response.m_output = DevStr(state.lines[state.handedOut++]);
            state.running = state.handedOut < state.lines.size();
            // Applies just to a run that was not asked to repair, and only at its last line.
            if (!state.running && !state.repair && c.Server().Faults().analyzeSuggestsRepair) state.finalState = 5;
        }
    }
    response.m_position = static_cast<uint32_t>(state.handedOut);
    // The final state is reported once, by the reply that ends the run; requests after that take
    // the early exit above with state 0.
    response.m_state = state.running ? CMOXRequestAnalyzeDbStatusResp::kRunning : state.finalState;
    c.Reply(request, response);
}

}  // namespace

DEV_REGISTER_HANDLERS(RegisterDatabaseHandlers);

void RegisterDatabaseHandlers(DevServer& server) {
    server.Register(CMOXRequestLockDatabase::kType, true, HandleLock);
    server.Register(CMOXRequestAnalyzeDb::kType, true, HandleAnalyze);
    server.Register(CMOXRequestAnalyzeDbStatus::kType, true, HandleAnalyzeStatus);
}
