// The server's cache timestamps: one per cached category (nine, position 1
// the master), each the time its category last changed; the writes that
// change a category move its timestamp (and the master) when they succeed.
#pragma once

#include <cstdint>

#include "foundation/datetime/CVRDateTime.h"

// The timestamps at first: each position a second later than the one before
// it, the last the start time. Owned by the caller.
CVRDateTimeList* DevCacheTimestamps();
// A category's data changed: its timestamp and the master move to a time
// later than any handed out before (positions 2 to 9; others change nothing).
void DevTouchCacheCategory(unsigned position);
// A request of this type succeeded: the categories it changes are touched.
void DevTouchCacheForRequest(uint16_t requestType);
