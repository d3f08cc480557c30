// The events of files and repositories that the server records as clients
// change them, each with the user and the comment of the request that made
// it. The history handlers show them beside the events they derive from the
// file versions, and a comment update replaces an event's comment.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CMOXEvent;

struct DevItemEvent {
    std::string mainline;  // as spelled
    std::string branch;    // empty: every branch of the mainline
    std::string repo;      // repository path as spelled
    std::string name;      // file name; empty for the repository itself
    int16_t type = 0;      // MOXEventType
    std::string version, user, comment;
    std::string other, otherVersion;  // as the history directives' OTHER fields
    int64_t when = 0;                 // seconds since 1970, UTC; 0: now
    uint32_t stateId = 0;             // state changes: the state moved into
};

void DevRecordItemEvent(DevItemEvent event);
// Every recorded event, oldest first.
std::vector<DevItemEvent> DevItemEvents();
// The history events of every file of the mainline's repositories in the
// branch, as the file history shows them, keyed by the folded full path.
std::map<std::string, std::vector<std::unique_ptr<CMOXEvent>>> DevFileEvents(const std::string& mainline,
                                                                          const std::string& branch);
