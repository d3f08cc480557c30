// What the command line asks of changelists through a transfer channel:
// each returns the result with the failure's text as the exchange gave it.
#pragma once

#include <cstdint>
#include <memory>

#include "comms/CMOXResult.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class CMOXChangelistEvent;
class CMOXChangelistEventList;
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
// The events added to it, or (already there) saved as they stand, in one
// request.
CMOXResult MOXAddEventsToChangelist(CMOXTransferChannel& channel, uint32_t changelistId,
                                    const CZQString& mainline, const CMOXChangelistEventList& events);
// A page of the mainline's changelists (pending or committed) of the user
// (empty: everyone's), or the one of that id (0xFFFFFFFF: any); a page size
// of 0 lists them all. list stays null when the reply carried none.
CMOXResult MOXGetChangelistPage(CMOXTransferChannel& channel, const CZQString& mainline, bool pending,
                                const CZQString& user, uint32_t changelistId, int32_t page, int32_t pageSize,
                                std::unique_ptr<CMOXChangelistList>& list);
// The events of the files named (by name and repository path, in step)
// moved to the changelist destinationId, or removed (0xFFFFFFFF).
CMOXResult MOXMoveOrRemoveChangelistEvents(CMOXTransferChannel& channel, const CZQString& mainline,
                                           uint32_t changelistId, uint32_t destinationId,
                                           const CZQStringList& fileNames,
                                           const CZQStringList& repositoryPaths);
CMOXResult MOXRemoveChangelist(CMOXTransferChannel& channel, const CZQString& mainline,
                               uint32_t changelistId);
