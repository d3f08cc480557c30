// The desktop client a host starts ("Run Client", "Launch Tavrin MOX").
#pragma once

#include "foundation/text/CZQString.h"

// The command that starts the client: the client settings' application
// path when set, else the client program built with this library, quoted;
// empty when neither is there.
CZQString ZazoClientLaunchCommand(const CZQString& configured);
