// File and repository operations of the command line through a transfer
// channel: shares made and broken, a file copied or rolled back, a mainline's
// security reset. Each returns the result with the failure's text as the
// exchange gave it.
#pragma once

#include <memory>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class CMOXAttachActionList;
class CMOXFileListObj;
class CMOXTransferChannel;

// The files of sourceRepository shared into destinationRepository
// (recursive: the repository's own sub-repositories too).
CMOXResult MOXCreateShare(CMOXTransferChannel& channel, const CZQString& branch, const CZQString& sourceRepository,
                          const CZQString& destinationRepository, const CZQStringList& fileNames,
                          const CZQString& comment, bool recursive);
// The shares of the files (none named: of the whole repository) broken.
CMOXResult MOXBreakShare(CMOXTransferChannel& channel, const CZQString& branch, const CZQString& repository,
                         const CZQStringList& fileNames, const CZQString& comment, bool recursive);
// A file set back to an earlier version.
CMOXResult MOXRollbackFile(CMOXTransferChannel& channel, const CZQString& fileName, const CZQString& branch,
                           const CZQString& repository, const CZQString& version, const CZQString& comment);
// Every branch of the mainline back to the server's security.
CMOXResult MOXResetMainlineSecurity(CMOXTransferChannel& channel, const CZQString& mainline);
// The check-outs of the user's files (their server paths) ended on the
// branch: one request each, or all in one bundle. answers takes one result
// per file, in order (a bundle member the reply lacks is the general
// error); the result is the bundle's exchange (always success alone).
CMOXResult MOXVoidCheckouts(CMOXTransferChannel& channel, const CZQString& branch, const CZQString& user,
                            const std::vector<CZQString>& files, bool bundled,
                            std::vector<CMOXResult>& answers);

// A file version copied to another place: the source (branch, repository,
// file and version: empty for the newest), the destination (branch,
// repository and name), the comment, whether it replaces a file there, and
// the tracker actions that attach the copy (each then names it).
struct CMOXFileCopy {
    CZQString sourceBranch;
    CZQString sourceRepository;
    CZQString sourceFile;
    CZQString sourceVersion;
    CZQString branch;
    CZQString repository;
    CZQString name;
    CZQString comment;
    bool overwrite = false;
    const CMOXAttachActionList* attachActions = nullptr;
};
// newFile: the file the server made, when its answer names one.
CMOXResult MOXCopyFile(CMOXTransferChannel& channel, const CMOXFileCopy& copy,
                       std::unique_ptr<CMOXFileListObj>& newFile);
