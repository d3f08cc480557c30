// Shelved files asked back and removed from their shelf, for front ends
// that place each returned file themselves: the requests are built here from
// values, and each reply is handed over as values while the temporary file
// it received still exists.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"

class CMOXComms;
class CMOXProgressTarget;
class CMOXRequestUnshelveFileResp;
class CMOXShelfFile;

// One shelved file's answer.
struct CMOXUnshelveReply {
    uint8_t status = kCmdStatusOK;  // the reply's own status
    CZQString text;                 // the reply's refusal, when one came (a handler may set its own)
    CZQString received;             // the temporary file holding the shelved contents; none when empty
    CZQString folder;               // the working folder the reply names
    uint32_t firstFileId = 0xFFFFFFFFu;
    uint32_t secondFileId = 0xFFFFFFFFu;
    // Set once the received file was moved into place: it is left where it
    // went instead of being removed with the reply.
    bool placed = false;
};

// The values of an unshelve reply.
CMOXUnshelveReply MOXUnshelveReplyOf(const CMOXRequestUnshelveFileResp& reply);

// Asks the shelf for each file back (mainline and end-of-line format as the
// requests carry them): one request by itself when alone, else one bundle.
// Each answer goes to handle in the order of files, while its received file
// exists; handle returns false to stop. A member without an answer of its
// class is passed over. replied is false when no answer came at all (the
// result is then a failure, 16 when the send itself said 0); a cancelled
// exchange hands nothing over. The result is the exchange's.
CMOXResult MOXUnshelveFiles(CMOXComms& comms, const CZQString& mainline, uint32_t shelfId, uint8_t eolFormat,
                            const std::vector<const CMOXShelfFile*>& files, bool alone,
                            CMOXProgressTarget* progress,
                            const std::function<bool(size_t index, CMOXUnshelveReply& reply)>& handle,
                            bool& replied);

// A shelved file to remove from its shelf. With version (and mainline), the
// file's working copy was placed as that version.
struct CMOXShelvedFileRemoval {
    const CMOXShelfFile* file = nullptr;  // stays the caller's
    bool deleteEmptyShelf = false;
    CZQString mainline;
    CZQString version;
};

// Removes the files from the shelf: one request by itself when alone, else
// one bundle (of the requests that are whole).
CMOXResult MOXRemoveShelvedFiles(CMOXComms& comms, uint32_t shelfId,
                                 const std::vector<CMOXShelvedFileRemoval>& removals, bool alone,
                                 CMOXProgressTarget* progress);
