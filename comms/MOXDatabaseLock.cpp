/*
 * Sends lock, unlock and show requests for the server's databases and turns the replies into plain
 * values. One function uses a connection and reports just whether a server lock is held; the other
 * uses a transfer channel and also lists the lock of each database. Both translate the action
 * through ActionCode.
 */
#include "comms/MOXDatabaseLock.h"

#include <memory>

#include "comms/CMOXComms.h"
#include "comms/MOXChannelExchange.h"
#include "protocol/CMOXRequestDatabaseAdmin.h"
#include "records/CDbRepository.h"

namespace {
int16_t ActionCode(MOXDatabaseLockAction action) {
    switch (action) {
        case MOXDatabaseLockAction::kLock:
            return CMOXRequestLockDatabase::kActionLock;
        case MOXDatabaseLockAction::kUnlock:
            return CMOXRequestLockDatabase::kActionUnlock;
        // Show leaves the switch for the final return, which also catches a value outside the
        // enum, so such a value asks for the state and changes no lock.
        case MOXDatabaseLockAction::kShow:
            break;
    }
    return CMOXRequestLockDatabase::kActionShow;
}
}  // namespace

CMOXResult MOXSendDatabaseLock(CMOXComms& comms, MOXDatabaseLockAction action, bool* locked) {
    CMOXRequestLockDatabase request;
    request.m_allDatabases = 1;
    request.m_action = ActionCode(action);
    CZQRequestResponse* received = nullptr;
    const uint8_t status = comms.ProcessRequestWithResponse(&request, received);
    std::unique_ptr<CZQRequestResponse> reply(received);
    const CMOXResult result = comms.ResultOf(status);
    if (locked) {
        // False means either no server lock or no usable reply; the caller has to look at the
        // result to tell these apart.
        auto* answer = dynamic_cast<CMOXRequestLockDatabaseResp*>(reply.get());
        *locked = result.Ok() && answer && !answer->m_serverLock.IsEmpty();
    }
    return result;
}

CMOXResult MOXLockDatabase(CMOXTransferChannel& channel, MOXDatabaseLockAction action,
                           const CZQString& database, const CZQString& text, bool allDatabases,
                           MOXDatabaseLockState& state) {
    state = MOXDatabaseLockState();
    CMOXRequestLockDatabase request;
    request.m_databaseName = database;
    request.m_text = text;
    request.m_allDatabases = allDatabases ? 1 : 0;
    request.m_action = ActionCode(action);
    // The lambda runs only for an accepted reply of this class, so after a failure state keeps the
    // defaults set above.
    return MOXExchangeOn<CMOXRequestLockDatabaseResp>(
        channel, request, [&](CMOXRequestLockDatabaseResp& reply) {
            state.serverLock = reply.m_serverLock;
            state.serverNote = reply.m_serverNote;
            // Each database pairs with the lock at its place; the shorter list ends both.
            for (uint32_t i = 1;; ++i) {
                // The loop has no count and relies on a null at the end of either list: 3
                // databases with 2 locks give 2 entries.
                const CDbRepository* record = reply.m_databases.FetchDbRepositoryAt(i);
                const CZQString* lock = reply.m_locks.GetStringAt(i);
                if (!record || !lock) break;
                MOXDatabaseLockEntry entry;
                entry.name = record->m_name;
                entry.active = record->m_active != 0;
                // Load state 0 is the one that counts as loaded.
                entry.loaded = record->m_loadState == 0;
                entry.lock = *lock;
                state.databases.push_back(entry);
            }
        });
}
