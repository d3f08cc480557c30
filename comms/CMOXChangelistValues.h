// What the command line asks of changelists through a transfer channel:
// each returns the result with the failure's text as the exchange gave it.
#pragma once

#include <cstdint>
#include <memory>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"

class CMOXChangelistEvent;
class CMOXChangelistList;
class CMOXTransferChannel;

// A new pending changelist of the mainline (branch empty: its own); id
// becomes the server's id of it (0xFFFFFFFF when the reply named none).
CMOXResult MOXNewChangelist(CMOXTransferChannel& channel, const CZQString& mainline, const CZQString& name,
                            const CZQString& branch, uint32_t& id);
// The pending changelists of the mainline's branch that the user keeps on
// the computer. A reply without a list is not the one asked for.
CMOXResult MOXGetPendingChangelists(CMOXTransferChannel& channel, const CZQString& mainline, const CZQString& branch,
                                    const CZQString& user, const CZQString& computer,
                                    std::unique_ptr<CMOXChangelistList>& list);
// One event added to the changelist of the mainline.
CMOXResult MOXAddEventToChangelist(CMOXTransferChannel& channel, uint32_t changelistId, const CZQString& mainline,
                                   const CMOXChangelistEvent& event);
