// Rolling back the files a branch's promote or last rebase changed, and the
// versions a merge by hand of such a file works with: the requests built
// here from values, each file's answer handed back as values.
#pragma once

#include <cstdint>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CMOXComms;

// Which rollback. branch: the branch whose last promote or rebase is rolled
// back, whose files it changed (the branch promoted into, or the rebased
// one); promotedFrom and its owner id: for a promote, the branch the promote
// came from and the owner id its record carries.
struct CMOXPromoteRebaseRollback {
    bool promote = false;
    CZQString branch;
    CZQString promotedFrom;
    uint32_t promotedFromOwnerId = 0;
};

// One file to roll back, as the rollback's results list it.
struct CMOXRollbackFile {
    CZQString repository;
    CZQString fileName;
    CVRDateTime resultTime;
};

// A file's answer: the reply's status and refusal, and the file's rollback
// status (CRollbackFileResult's kinds; kRollbackUnrecoverable when the reply
// carried none).
struct CMOXRollbackFileOutcome {
    uint8_t status = kCmdStatusOK;
    CZQString text;
    int32_t fileStatus = 0;
};

// Rolls the files back in one bundle (force: also the ones that need to be
// forcefully removed); outcomes receives one answer per member the reply
// holds, in order. The caller ends the run of transactions once it has
// applied them (unless the connection failed).
CMOXResult MOXRollbackPromoteRebaseFiles(CMOXComms& comms, const CMOXPromoteRebaseRollback& rollback,
                                         const CZQString& comment, bool force,
                                         const std::vector<CMOXRollbackFile>& files,
                                         std::vector<CMOXRollbackFileOutcome>& outcomes);
// One file by itself; answered is false when no reply came.
CMOXResult MOXRollbackPromoteRebaseFile(CMOXComms& comms, const CMOXPromoteRebaseRollback& rollback,
                                        const CZQString& comment, bool force, const CMOXRollbackFile& file,
                                        CMOXRollbackFileOutcome& outcome, bool& answered);
// The versions for merging the file (a full repository path) by hand: the
// one before the rolled-back version (resultVersion) and the one to check
// out.
CMOXResult MOXGetManualRollbackVersions(CMOXComms& comms, const CMOXPromoteRebaseRollback& rollback,
                                        const CZQString& filePath, const CZQString& resultVersion,
                                        CZQString& mergeVersion, CZQString& checkoutVersion);
