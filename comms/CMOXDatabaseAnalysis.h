// The server's analysis (and repair) of its databases as one front end
// starts and follows it: the job runs on the server, started by one request
// and followed, or cancelled, by status requests. Each operation connects on
// demand, sends one request, disconnects and returns the status; a reply
// missing or of another class with status 0 gives 16.
#pragma once

#include <cstdint>

#include "comms/CMOXResult.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class CMOXComms;
class CMOXTransferChannel;

// What one status request brings back.
struct CMOXAnalyzeDbJobStatus {
    static constexpr int32_t kRunning = 1;
    // Finished; a repair is suggested.
    static constexpr int32_t kRepairSuggested = 5;

    CZQString output;  // the job's output since the last status request
    uint32_t jobId = 0;
    int32_t state = 0;
    CZQString connectionName;  // empty: all active connections
    CZQStringList options;
};

// Starts the analysis (or repair) of the connection named (empty: every
// active connection) with the analyzer's option names.
uint8_t MOXAnalyzeDatabase(CMOXComms& comms, bool repair, const CZQString& connectionName,
                           const CZQStringList& options);
// One status request of the job (cancel: ask it to stop; openingCheck: only
// looking for a running job). job takes the reply on status 0.
uint8_t MOXGetAnalyzeDatabaseStatus(CMOXComms& comms, uint32_t jobId, bool cancel, bool openingCheck,
                                    CMOXAnalyzeDbJobStatus& job);

// The same two through a transfer channel. The start's reply gives the
// job's first output and its id in started; job takes a status reply.
CMOXResult MOXAnalyzeDatabase(CMOXTransferChannel& channel, bool repair, const CZQString& connectionName,
                              const CZQStringList& options, CMOXAnalyzeDbJobStatus& started);
CMOXResult MOXGetAnalyzeDatabaseStatus(CMOXTransferChannel& channel, uint32_t jobId, bool cancel,
                                       CMOXAnalyzeDbJobStatus& job);
