// The server's database lock, as values: asked on a connection the caller
// holds open (the lock, its question and the unlock are one use).
#pragma once

#include "comms/CMOXResult.h"

class CMOXComms;

enum class MOXDatabaseLockAction { kShow, kLock, kUnlock };

// One lock request for all databases. locked (when given) says whether the
// reply names a lock; false when the exchange failed.
CMOXResult MOXSendDatabaseLock(CMOXComms& comms, MOXDatabaseLockAction action, bool* locked = nullptr);
