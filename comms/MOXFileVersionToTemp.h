// A file version fetched into a temporary file that the caller owns, for
// callers that keep the contents beyond the reply (reports that read one
// version for several comments).
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "records/MOX_Constants.h"

class CMOXComms;
class CZQFile;

// The version of the branch's file (a full repository path) into a new
// temporary file; the caller removes and deletes it. Null unless the status
// is 0; 16 when the server's answer names no file.
uint8_t MOXGetFileVersionToTempFile(CMOXComms& comms, uint32_t branchId, const CZQString& filePath,
                                    eEOLFormat eol, const CZQString& version, CZQFile*& file);
