// The tracker links the development server keeps: what the check-in and add
// handlers need of them. Attach actions that a check-in or an add carried
// wait for their session's attach request (1670), which makes them links.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CMOXAttachActionList;
class CMOXZQProRepositoryIntegration;

// Queues the actions of a new file version for the session; actions that
// name no known item are left out.
void DevTrackerQueueAttach(uint32_t session, const CMOXAttachActionList& actions, const std::string& mainline,
                           int32_t version);
// The session's queued actions become links (each once).
void DevTrackerCommitAttach(uint32_t session);
// The file versions linked to the item of that number (any kind) through
// the connection (its name or its tracker database's, any case): "branch::repository/name" and the version, in
// the order the links were made.
std::vector<std::pair<std::string, int32_t>> DevTrackerLinkedFiles(const std::string& connection, uint32_t itemNumber);
// The links made to the changelist, as the attach actions its listing
// carries (appended to actions).
void DevTrackerChangelistActions(uint32_t changelist, CMOXAttachActionList& actions);
// The repository's issue-tracker settings: those of its "integration" seed
// line, else its nearest ancestor's, else the defaults.
CMOXZQProRepositoryIntegration DevRepositoryIntegration(const std::string& repo);
// Whether a repository's "integration" seed line that does not let users
// override its default names this connection (any case) as that default.
bool DevIntegrationRequiresConnection(const std::string& connection);
// Every such default naming connection names replacement instead.
void DevIntegrationReplaceDefault(const std::string& connection, const std::string& replacement);
