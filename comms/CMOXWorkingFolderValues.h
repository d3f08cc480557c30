// What the working folder commands ask through a transfer channel: a
// working folder set, the mappings listed and one removed. Each returns
// the result with the failure's text as the exchange gave it.
#pragma once

#include <cstdint>
#include <memory>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"

class CMOXBranchList;
class CMOXTransferChannel;
class CMOXWorkingDirList;

// The ids the server gives a folder it maps to a repository.
struct CMOXWorkingFolderIds {
    CZQString mainlineId;
    uint32_t branchRepoId = 0xFFFFFFFFu;
};

// The repository of the branch mapped to folder (empty: the mapping
// removed) on the server; conflictResolution 1 overrides a conflicting
// mapping.
CMOXResult MOXSetWorkingFolder(CMOXTransferChannel& channel, const CZQString& branch,
                               const CZQString& repository, const CZQString& folder, bool recursive,
                               uint32_t conflictResolution, CMOXWorkingFolderIds& ids);
// The local half: the folder's metadata file names branch, repository and
// the ids (created, or rewritten when one of them changed). False when it
// cannot be written.
bool MOXRecordWorkingFolder(const CZQString& folder, const CZQString& branch, const CZQString& repository,
                            const CMOXWorkingFolderIds& ids);
// The mappings of the computer named (empty: of every computer) and the
// branches they name; either stays null when the reply carried none.
CMOXResult MOXGetWorkingFolders(CMOXTransferChannel& channel, const CZQString& computer,
                                std::unique_ptr<CMOXWorkingDirList>& mappings,
                                std::unique_ptr<CMOXBranchList>& branches);
// The computer's mapping of the repository removed: of the branch named,
// or of the branch with mappingId when it is not 0xFFFFFFFF.
CMOXResult MOXRemoveWorkingFolder(CMOXTransferChannel& channel, const CZQString& computer,
                                  const CZQString& repository, const CZQString& branch, uint32_t mappingId);
