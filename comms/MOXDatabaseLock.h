// The server's database lock, as values: asked on a connection the caller
// holds open (the lock, its question and the unlock are one use).
#pragma once

#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"

class CMOXComms;
class CMOXTransferChannel;

enum class MOXDatabaseLockAction { kShow, kLock, kUnlock };

// One lock request for all databases. locked (when given) says whether the
// reply names a lock; false when the exchange failed.
CMOXResult MOXSendDatabaseLock(CMOXComms& comms, MOXDatabaseLockAction action, bool* locked = nullptr);

// The locks a lock request leaves: the server database's (who holds it,
// empty for none, and the server's note) and each mainline database's.
struct MOXDatabaseLockEntry {
    CZQString name;
    bool active = true;
    bool loaded = true;
    CZQString lock;
};
struct MOXDatabaseLockState {
    CZQString serverLock;
    CZQString serverNote;
    std::vector<MOXDatabaseLockEntry> databases;
};
// One lock request through a transfer channel, for the database named
// (empty with allDatabases: every one), with the caller's text.
CMOXResult MOXLockDatabase(CMOXTransferChannel& channel, MOXDatabaseLockAction action,
                           const CZQString& database, const CZQString& text, bool allDatabases,
                           MOXDatabaseLockState& state);
