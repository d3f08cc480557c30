// The changelist commit queue of a session, opened by the start request
// (1655) and closed by the end request (1656). Adds and check-ins sent for
// the commit are checked when they arrive and wait in the queue; they are
// carried out, in order, when the queue closes. A commit that never closes
// (refused in the middle, or abandoned) changes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Carries one queued upload out, or with checkOnly answers as it would
// without changing anything: 0, or a status with its text. The queue is
// checked whole before any of it is carried out, so a refusal at the end
// leaves the model as it was.
using DevCommitAction = std::function<uint8_t(bool checkOnly, std::string& text)>;

// Queues the upload of a file (repository + "/" + name) for the session's
// open commit; false when none is open.
bool DevQueueForCommit(uint32_t session, const std::string& path, DevCommitAction action);
