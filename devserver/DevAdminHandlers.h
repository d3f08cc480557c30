// Handlers for the server options (1552, 1553), the default user options
// (1792, 1793) and the product update check (372, which records a check that
// finds one newer release in the stored options). The stored records live in
// memory and start at their defaults.
#pragma once

#include <memory>

class CMOXOptions;
class CMOXDefaultUserOptions;
class DevServer;

void RegisterAdminHandlers(DevServer& server);
// A copy of the stored server options.
std::unique_ptr<CMOXOptions> DevServerOptions();
// A copy of the stored default user options.
std::unique_ptr<CMOXDefaultUserOptions> DevDefaultUserOptions();
