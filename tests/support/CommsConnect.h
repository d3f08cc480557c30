// Points a communications object at a running devserver: the reply wait
// used by the tests, the given cache, and the user's log-in. The object
// connects on its first request.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "records/CMOXChangeObject.h"
#include "support/DevServer.h"
#include "support/NoCommsCache.h"

namespace tmoxtest {

inline uint8_t PointAtDevServer(CMOXComms& comms, const DevServer& server, CMOXCommsCache& cache, const char* user,
                                const char* password) {
    comms.SetReplyWaitSeconds(10);
    comms.SetCacheManager(&cache);
    return comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), user, password, "tests", false,
                                         false, false);
}

// The file versions the devserver links to a tracker item of the main
// mainline, as "branch::repository/name@version" (asked as ann).
inline std::vector<std::string> TrackerLinks(const DevServer& server, uint32_t kind, uint32_t number) {
    NoCommsCache cache;
    CMOXComms comms;
    std::vector<std::string> out;
    if (PointAtDevServer(comms, server, cache, "ann", "pw") != 0) return out;
    CMOXChangeObjectList* changes = nullptr;
    comms.GetChangeObjectListForZQCoreItem("Main", CZQString(), kind, number, changes);
    std::unique_ptr<CMOXChangeObjectList> owned(changes);
    for (uint32_t i = 1; changes && i <= changes->GetCount(); ++i) {
        const CMOXChangeObject* change = changes->FetchChangeObjectAt(i);
        out.push_back(std::string(change->m_filePath.GetSafeStringPtr()) + "@" + std::to_string(change->m_endVersion));
    }
    return out;
}

}  // namespace tmoxtest
