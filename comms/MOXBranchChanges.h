// Changes between branches as the desktop operations send them, from
// values: a new branch, a promote or rebase (of a whole branch or of chosen
// items) and a duplicate of changes. The requests are built here, once;
// each function returns the result with the failure's text as the exchange
// gave it (the connection's last error is emptied before it asks).
#pragma once

#include <cstdint>
#include <memory>

#include "comms/CMOXResult.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CAdvDynamicArray;
class CMOXBranchTemplate;
class CMOXChangeObjectList;
class CMOXComms;
class CMOXFileList;
class CMOXProgressTarget;
class CMOXTransferChannel;

// A branch to create below its parent, based on the latest versions, a
// time stamp, a label or a state.
struct CMOXNewBranch {
    CZQString name;
    CZQString parentBranch;
    CZQString repository;
    CZQString comment;
    int32_t branchType = 0;
    // Copy every custom field value to the new branch.
    bool copyCustomFields = false;
    bool includeRemovedFiles = true;
    // The basis: the latest versions when all three are empty.
    CVRDateTime timestamp;
    CZQString label;
    uint32_t stateId = 0;
    // The template the branch follows; not owned, null for none.
    const CMOXBranchTemplate* branchTemplate = nullptr;
};

CMOXResult MOXCreateBranch(CMOXComms& comms, const CMOXNewBranch& branch, CMOXProgressTarget* progress);
// The same through a transfer channel (the command line's road).
CMOXResult MOXCreateBranch(CMOXTransferChannel& channel, const CMOXNewBranch& branch);

// A branch's owner as a removal or restore names it: by id, by name, or
// neither (a branch that is no one's workspace).
struct CMOXBranchOwner {
    bool idGiven = false;
    uint32_t id = 0xFFFFFFFFu;
    bool nameGiven = false;
    CZQString name;
};

// A branch removed from its repository (destroy: for good).
struct CMOXBranchRemoval {
    CZQString repository;
    CZQString branch;
    CZQString comment;
    bool destroy = false;
    CMOXBranchOwner owner;
};

// A removed branch brought back.
struct CMOXBranchRestore {
    CZQString repository;
    CZQString branch;
    CZQString comment;
    CMOXBranchOwner owner;
};

CMOXResult MOXRemoveBranch(CMOXTransferChannel& channel, const CMOXBranchRemoval& removal);
// A branch renamed (isMainline: the mainline, and its descendants with it).
CMOXResult MOXRenameBranch(CMOXTransferChannel& channel, const CZQString& repository, const CZQString& currentName,
                           const CZQString& newName, const CZQString& comment, bool isMainline);
CMOXResult MOXRestoreBranch(CMOXTransferChannel& channel, const CMOXBranchRestore& restore);

enum class CMOXBranchMoveKind { kPromote, kRebase };

// One promote or rebase: of a whole branch (its repository) or of the
// listed items of a branch, from the latest versions or a basis.
struct CMOXBranchMove {
    CMOXBranchMoveKind kind = CMOXBranchMoveKind::kPromote;
    bool files = false;
    bool preview = false;
    // The branch promoted or rebased.
    CZQString branch;
    // Promote: the ancestor the changes go to.
    CZQString destination;
    // A whole branch: the repository moved.
    CZQString repository;
    // The items' full paths (files only).
    CZQStringList items;
    bool recursive = false;
    // Files only: a retry from the results of an earlier run.
    bool retryFromResults = false;
    CZQString comment;
    bool serverAutoMerge = true;
    bool ignoreBrokenShare = false;
    CZQString snapshotBranch;
    CVRDateTime timestamp;
    CZQString labelSearch;
    uint32_t stateId = 0;
    uint32_t labelToApply = 0xFFFFFFFFu;  // 0xFFFFFFFF: none
    // The label applied to the results, by name (empty: none).
    CZQString labelToApplyName;
};

// The changes duplicated from one branch to another.
struct CMOXDuplicateChanges {
    const CMOXChangeObjectList* changes = nullptr;  // not owned
    CZQString mainline;
    CZQString sourceBranch;
    CZQString targetBranch;
    CZQString comment;
    bool preview = true;
    // The server merges what it can.
    bool autoMerge = true;
    uint32_t labelToApply = 0xFFFFFFFFu;  // 0xFFFFFFFF: none
    // The label applied to the results, by name (empty: none).
    CZQString labelToApplyName;
};

// What the server answers a move or duplicate with: per row, the change
// (duplicates only), the file it is about, the resulting file, the action
// and its reason (parallel by 1-based index; each null when the reply
// lacked it).
struct CMOXBranchChangeResults {
    CMOXBranchChangeResults();
    ~CMOXBranchChangeResults();
    CMOXBranchChangeResults(CMOXBranchChangeResults&&) noexcept;
    CMOXBranchChangeResults& operator=(CMOXBranchChangeResults&&) noexcept;

    std::unique_ptr<CMOXChangeObjectList> changes;
    std::unique_ptr<CMOXFileList> files;
    std::unique_ptr<CMOXFileList> resultingFiles;
    std::unique_ptr<CAdvDynamicArray> actions;
    std::unique_ptr<CAdvDynamicArray> reasons;
    // A promote's: the branch the changes went to.
    CZQString destinationBranch;
};

// progress (may be null) shows the server's steps and can cancel; the
// results stay empty when no reply of the kind came.
CMOXResult MOXMoveBranchChanges(CMOXComms& comms, const CMOXBranchMove& move, CMOXBranchChangeResults& results,
                                CMOXProgressTarget* progress);
CMOXResult MOXDuplicateChanges(CMOXComms& comms, const CMOXDuplicateChanges& run, CMOXBranchChangeResults& results,
                               CMOXProgressTarget* progress);
// The changes a duplication would take: of the label or issue that
// sourceKind names (sourceID, or the issue project sourceText).
CMOXResult MOXGetDuplicateChangesList(CMOXTransferChannel& channel, const CZQString& mainline,
                                      const CZQString& branch, const CZQString& sourceText,
                                      int16_t sourceKind, uint32_t sourceID,
                                      std::unique_ptr<CMOXChangeObjectList>& changes);
// The duplication through a transfer channel.
CMOXResult MOXDuplicateChanges(CMOXTransferChannel& channel, const CMOXDuplicateChanges& run,
                               CMOXBranchChangeResults& results);
// The move through a transfer channel; a reply to another request is not
// the one asked for.
CMOXResult MOXMoveBranchChanges(CMOXTransferChannel& channel, const CMOXBranchMove& move,
                                CMOXBranchChangeResults& results);
