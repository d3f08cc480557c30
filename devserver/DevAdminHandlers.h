// Handlers for the server options (1552, 1553) and the default user options
// (1792, 1793). The stored records live in memory and start at their defaults.
#pragma once

class DevServer;

void RegisterAdminHandlers(DevServer& server);
