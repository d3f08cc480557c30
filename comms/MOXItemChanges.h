// Changes the desktop operations make to files and repositories, as values:
// custom field values set on many items at once. The requests are built
// here, once; each function returns the result with the failure's text as
// the exchange gave it.
#pragma once

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"

class CMOXBulkCustomFieldValueList;
class CMOXComms;
class CMOXProgressTarget;
class CZQStringList;

// Sets the values on the items of a branch (full paths), or on one
// repository (repository: the only item; recursive: everything below it
// too). progress may be null; it can cancel.
CMOXResult MOXSetCustomFieldValuesBulk(CMOXComms& comms, const CZQString& branch, const CZQStringList& items,
                                       bool repository, bool recursive, const CMOXBulkCustomFieldValueList& values,
                                       CMOXProgressTarget* progress);
