// The cell texts that the file-column reports share for a file item.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"

class CMOXCustomFieldList;
class CMOXFileListObj;
class CMOXStateList;
class CVRDateTime;

namespace MOXFileColumnFields {

// The short local date and time; empty when unset.
CZQString ShortDateTime(const CVRDateTime& when);
// The size in kilobytes rounded up, digits grouped, then "K".
CZQString SizeText(const CMOXFileListObj& item);
// The name of the item's workflow state; empty without states or for a state they lack.
CZQString StateName(const CMOXFileListObj& item, const CMOXStateList* states);
// The custom field's name; empty without definitions or the field.
CZQString CustomFieldTitle(uint32_t fieldID, const CMOXCustomFieldList* customFields);
// The item's value of the custom field as a cell.
CZQString CustomFieldCell(uint32_t fieldID, const CMOXFileListObj& item, const CMOXCustomFieldList* customFields);

}  // namespace MOXFileColumnFields
