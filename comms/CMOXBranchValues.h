// What the branch administration of the command line asks of the server
// through a transfer channel: a branch's properties, its security and
// attributes, its type and owner, and its freezing. Each returns the result
// with the failure's text as the exchange gave it.
#pragma once

#include <cstdint>
#include <memory>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"

class CMOXBranch;
class CMOXMainlineOptions;
class CMOXTransferChannel;

// The security a branch uses, as the server names it.
namespace CMOXBranchSecurity {
constexpr uint32_t kAllBranches = 0;  // the overall settings
constexpr uint32_t kOwn = 1;
constexpr uint32_t kParent = 2;  // its parent's
}  // namespace CMOXBranchSecurity

// Where a branch that takes security of its own copies it from.
namespace CMOXBranchSecurityCopy {
constexpr uint32_t kAllBranches = 0;
constexpr uint32_t kParent = 1;
constexpr uint32_t kServerLevel = 2;
}  // namespace CMOXBranchSecurityCopy

// A branch made a baseline (makeBaseline; includeRelated: its workspace
// ancestors too) or given to another owner, optionally renamed, as the
// change-branch-type request carries it. Ids of 0xFFFFFFFF are not known.
struct CMOXBranchTypeChange {
    CZQString repository;
    CZQString branch;
    uint32_t branchId = 0xFFFFFFFFu;
    CZQString currentOwner;
    uint32_t currentOwnerId = 0xFFFFFFFFu;
    CZQString newOwner;
    uint32_t newOwnerId = 0xFFFFFFFFu;
    CZQString newName;  // empty: the name stays
    CZQString comment;
    bool makeBaseline = false;
    bool includeRelated = false;
};

// A branch's record (null when the reply carried none) and the security it
// uses.
struct CMOXBranchProperties {
    CMOXBranchProperties();
    ~CMOXBranchProperties();
    CMOXBranchProperties(CMOXBranchProperties&&) noexcept;
    CMOXBranchProperties& operator=(CMOXBranchProperties&&) noexcept;

    std::unique_ptr<CMOXBranch> branch;
    uint32_t security = CMOXBranchSecurity::kAllBranches;
};

// indexDetails: with the state of the branch's index. A reply cut short is
// not the one asked for.
CMOXResult MOXGetBranchProperties(CMOXTransferChannel& channel, const CZQString& mainline, const CZQString& branch,
                                  bool indexDetails, CMOXBranchProperties& out);
// The security the branch uses (CMOXBranchSecurity) and, for its own,
// where it is copied from (CMOXBranchSecurityCopy).
CMOXResult MOXSetBranchSecurity(CMOXTransferChannel& channel, const CZQString& mainline, const CZQString& branch,
                                uint32_t security, uint32_t copyFrom);
// The attribute bits of mask set to those of values; the comment only when
// commentGiven.
CMOXResult MOXSetBranchAttributes(CMOXTransferChannel& channel, const CZQString& mainline, const CZQString& branch,
                                  uint32_t mask, uint32_t values, bool commentGiven, const CZQString& comment);
CMOXResult MOXChangeBranchType(CMOXTransferChannel& channel, const CMOXBranchTypeChange& change);
// Freezes the branch, or unfreezes it.
CMOXResult MOXFreezeBranch(CMOXTransferChannel& channel, const CZQString& mainline, const CZQString& branch,
                           bool freeze);
// A mainline's options record (with the server's options attached); a
// reply without one is not the one asked for. One cut short after it still
// gives it, unless whole is asked for.
CMOXResult MOXGetMainlineOptions(CMOXTransferChannel& channel, const CZQString& mainline,
                                 std::unique_ptr<CMOXMainlineOptions>& options, bool whole = false);
// The mainline's options record replaced by options (sent alone, without
// the server's options attached to it).
CMOXResult MOXSetMainlineOptions(CMOXTransferChannel& channel, const CZQString& mainline,
                                 const CMOXMainlineOptions& options);
