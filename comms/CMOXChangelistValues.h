// What the command line asks of changelists through a transfer channel:
// each returns the result with the failure's text as the exchange gave it.
#pragma once

#include <cstdint>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"

class CMOXTransferChannel;

// A new pending changelist of the mainline (branch empty: its own); id
// becomes the server's id of it (0xFFFFFFFF when the reply named none).
CMOXResult MOXNewChangelist(CMOXTransferChannel& channel, const CZQString& mainline, const CZQString& name,
                            const CZQString& branch, uint32_t& id);
