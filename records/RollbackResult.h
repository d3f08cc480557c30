// eRollbackResult: the state of one item in a rollback of a branch's last
// promote or rebase, as the server's per-file results and the client's own
// analysis of a file's versions give it (the wire carries the number; values
// outside this table are kept as they arrive).
#pragma once

#include <cstdint>

enum eRollbackResult : int32_t {
    kRollbackNotSet = 0,
    kRollbackUnrecoverable = 1,
    kRollbackDone = 2,
    kRollbackNotChanged = 3,
    kRollbackRestore = 4,
    kRollbackRemove = 5,
    kRollbackForceRemove = 6,
    kRollbackChanges = 7,
    kRollbackManualMerge = 8,
    kRollbackResetFlag = 9,
    kRollbackTriggerDenied = 10,
};
