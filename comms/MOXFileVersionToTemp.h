// A file version fetched into a temporary file that the caller owns, for
// callers that keep the contents beyond the reply (reports that read one
// version for several comments).
#pragma once

#include <cstdint>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"
#include "records/MOX_Constants.h"

class CMOXComms;
class CMOXShelfFile;
class CZQFile;

// The version of the branch's file (a full repository path) into a new
// temporary file; the caller removes and deletes it. Null unless the status
// is 0; 16 when the server's answer names no file.
uint8_t MOXGetFileVersionToTempFile(CMOXComms& comms, uint32_t branchId, const CZQString& filePath,
                                    eEOLFormat eol, const CZQString& version, CZQFile*& file);

// A version fetched into a temporary file named as CMOXComms::GetFileToTemp
// names it; the file is the caller's, who removes it.
struct MOXFetchedVersion {
    CZQString path;     // the temporary file
    CZQString version;  // the version the server sent (the asked one when it names none)
    int32_t fileType = kMOXFileTypeUnknown;  // as the server keeps the file
};

// The branch by id or by name. On success fetched holds the file; a reply
// that names no file is 16. The result's text is the failing step's.
CMOXResult MOXFetchFileVersion(CMOXComms& comms, uint32_t branchId, const CZQString& filePath, eEOLFormat eol,
                               const CZQString& version, MOXFetchedVersion& fetched);
CMOXResult MOXFetchFileVersion(CMOXComms& comms, const CZQString& branch, const CZQString& filePath,
                               eEOLFormat eol, const CZQString& version, MOXFetchedVersion& fetched);

// A shelved file of the shelf into a temporary file named after it, in the
// same form (a mainline left empty is sent empty). The version is the
// shelved file's.
CMOXResult MOXFetchShelvedFile(CMOXComms& comms, const CZQString& mainline, uint32_t shelfId, eEOLFormat eol,
                               const CMOXShelfFile& file, MOXFetchedVersion& fetched);
