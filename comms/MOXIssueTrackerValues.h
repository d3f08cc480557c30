// What the desktop client reads of the issue tracker through the comms
// object, as values: the view of one tracker item (the tracker's form
// package and the item's data). The result carries the failure's text as
// the exchange gave it.
#pragma once

#include <cstdint>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"

class CMOXComms;
class CMOXZQDatabaseConfiguration;

// The view of a tracker item, as the tracker's login sees it.
struct MOXTrackerItemView {
    CZQString formPackage;
    CZQString itemData;
};

CMOXResult MOXGetTrackerItemView(CMOXComms& comms, uint32_t itemID, const CZQString& user,
                                 const CZQString& password, const CMOXZQDatabaseConfiguration& connection,
                                 MOXTrackerItemView& view);
