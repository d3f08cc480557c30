// The history report columns' event fields that only some event kinds
// carry: each gives the field of an event of a type that has it, or null.
#pragma once

#include "foundation/text/CZQString.h"

class CMOXCustomFieldValue;
class CMOXEvent;

namespace MOXHistoryEventFields {

// Types 3, 5, 6, 13, 14, 35.
const CZQString* SourceBranch(const CMOXEvent& event);
// Types 2, 12.
const CZQString* DestinationBranch(const CMOXEvent& event);
// Types 3, 5, 6, 12, 13, 14, 35.
const CZQString* BranchVersion(const CMOXEvent& event);
// Type 31.
const CZQString* StateName(const CMOXEvent& event);
// Types 15, 16, 41.
const CZQString* ShareName(const CMOXEvent& event);
// The tracker item number text of types 9, 33 and 34.
const CZQString* TrackerItemNumber(const CMOXEvent& event, CZQString& storage);
// The event's date-time in the short local form; empty when unset.
CZQString ShortDateTime(const CMOXEvent& event);
// The text with markup characters escaped.
CZQString Escaped(const CZQString& text);
// The new value of that field of a custom field change (type 30).
const CMOXCustomFieldValue* CustomFieldValue(const CMOXEvent& event, uint32_t fieldID);

}  // namespace MOXHistoryEventFields
