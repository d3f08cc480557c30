// What the command line asks of shelves through a transfer channel: a shelf
// made or changed, deleted, and the shelves listed. Each returns the result
// with the failure's text as the exchange gave it.
#pragma once

#include <cstdint>
#include <memory>

#include "comms/CMOXResult.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class CMOXShelf;
class CMOXShelfList;
class CMOXTransferChannel;

// The shelf saved in the mainline (a new one when its record id is unset),
// shared with the users named.
CMOXResult MOXSaveShelf(CMOXTransferChannel& channel, const CZQString& mainline, const CMOXShelf& shelf,
                        const CZQStringList& shareWith = CZQStringList());
// The shelf of that id, or (id unset) of that name and owner (empty: the
// user's own), deleted with its files.
CMOXResult MOXDeleteShelf(CMOXTransferChannel& channel, const CZQString& mainline, uint32_t shelfId,
                          const CZQString& name = CZQString(), const CZQString& owner = CZQString());

// Which shelves of a mainline: those holding files of the branch (empty:
// any), the user's own and those shared with them, or every one the user
// may see; or the one of a name (and owner).
struct CMOXShelfQuery {
    CZQString mainline;
    CZQString branch;
    bool includeShared = false;
    bool allOwners = false;
    CZQString name;
    CZQString owner;
};
// shelves stays null when the reply carried none.
CMOXResult MOXGetShelves(CMOXTransferChannel& channel, const CMOXShelfQuery& query,
                         std::unique_ptr<CMOXShelfList>& shelves);
