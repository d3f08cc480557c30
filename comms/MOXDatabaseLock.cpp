#include "comms/MOXDatabaseLock.h"

#include <memory>

#include "comms/CMOXComms.h"
#include "protocol/CMOXRequestDatabaseAdmin.h"

CMOXResult MOXSendDatabaseLock(CMOXComms& comms, MOXDatabaseLockAction action, bool* locked) {
    CMOXRequestLockDatabase request;
    request.m_allDatabases = 1;
    switch (action) {
        case MOXDatabaseLockAction::kShow: request.m_action = CMOXRequestLockDatabase::kActionShow; break;
        case MOXDatabaseLockAction::kLock: request.m_action = CMOXRequestLockDatabase::kActionLock; break;
        case MOXDatabaseLockAction::kUnlock: request.m_action = CMOXRequestLockDatabase::kActionUnlock; break;
    }
    CZQRequestResponse* received = nullptr;
    const uint8_t status = comms.ProcessRequestWithResponse(&request, received);
    std::unique_ptr<CZQRequestResponse> reply(received);
    const CMOXResult result = comms.ResultOf(status);
    if (locked) {
        auto* answer = dynamic_cast<CMOXRequestLockDatabaseResp*>(reply.get());
        *locked = result.Ok() && answer && !answer->m_serverLock.IsEmpty();
    }
    return result;
}
