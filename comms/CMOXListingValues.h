// What the listings of branches and users ask of the server, as values read
// through a transfer channel: a mainline's or repository's branches, a
// branch's history and the user summaries. Each returns the result with the
// failure's text as the exchange gave it.
#pragma once

#include <memory>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "records/CMOXUserSummaryEntry.h"

class CMOXBranchList;
class CMOXEventList;
class CMOXTransferChannel;

// The branches of a mainline or repository as seen from a branch; with a
// file name, the branches that hold that file.
struct CMOXBranchListQuery {
    CZQString repository;
    CZQString branch;
    CZQString fileName;
    bool includeRemoved = false;
    bool includeWorkspaces = false;
};

// A branch list: null when the reply carried none; complete false when the
// reply was cut short.
struct CMOXBranchListing {
    CMOXBranchListing();
    ~CMOXBranchListing();
    CMOXBranchListing(CMOXBranchListing&&) noexcept;
    CMOXBranchListing& operator=(CMOXBranchListing&&) noexcept;

    std::unique_ptr<CMOXBranchList> branches;
    bool complete = true;
    CVRDateTime timestamp;
};

// The user summaries: complete false when the reply was cut short or held
// users that could not be read.
struct CMOXUserSummaries {
    std::vector<CMOXUserSummaryEntry> users;
    bool complete = true;
};

CMOXResult MOXGetBranchListing(CMOXTransferChannel& channel, const CMOXBranchListQuery& query,
                               CMOXBranchListing& listing);
// The events of a branch; events stays null when the reply carried none.
CMOXResult MOXGetBranchHistory(CMOXTransferChannel& channel, const CZQString& mainline, const CZQString& branch,
                               std::unique_ptr<CMOXEventList>& events);
// The summaries of every user, or of the one named.
CMOXResult MOXGetUserSummaries(CMOXTransferChannel& channel, const CZQString& userName, CMOXUserSummaries& out);
