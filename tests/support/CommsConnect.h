// Points a communications object at a running devserver: the reply wait
// used by the tests, the given cache, and the user's log-in. The object
// connects on its first request.
#pragma once

#include <cstdint>

#include "comms/CMOXComms.h"
#include "support/DevServer.h"

namespace tmoxtest {

inline uint8_t PointAtDevServer(CMOXComms& comms, const DevServer& server, CMOXCommsCache& cache, const char* user,
                                const char* password) {
    comms.SetReplyWaitSeconds(10);
    comms.SetCacheManager(&cache);
    return comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), user, password, "tests", false,
                                         false, false);
}

}  // namespace tmoxtest
