// What the listings of branches and users ask of the server, as values read
// through a transfer channel: a mainline's or repository's branches, a
// branch's history and the user summaries. Each returns the result with the
// failure's text as the exchange gave it.
#pragma once

#include <memory>
#include <vector>

#include "comms/CMOXFileListQuery.h"
#include "comms/CMOXResult.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "records/CMOXUserSummaryEntry.h"

class CMOXBranchList;
class CMOXEventList;
class CMOXFileList;
class CMOXNamedFilter;
class CMOXNamedFilterList;
class CMOXRangeUserList;
class CElectronicSignature;
class CMOXStateList;
class CZQStringList;
class CAdvDynamicArray;
class CMOXTransferChannel;
class CZQRequestStatusResponse;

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
// users that could not be read; present false when it said it held none.
struct CMOXUserSummaries {
    std::vector<CMOXUserSummaryEntry> users;
    bool complete = true;
    bool present = false;
};

CMOXResult MOXGetBranchListing(CMOXTransferChannel& channel, const CMOXBranchListQuery& query,
                               CMOXBranchListing& listing);
// The events of a branch; events stays null when the reply carried none.
CMOXResult MOXGetBranchHistory(CMOXTransferChannel& channel, const CZQString& mainline, const CZQString& branch,
                               std::unique_ptr<CMOXEventList>& events);
// The summaries of every user, or of the one named.
CMOXResult MOXGetUserSummaries(CMOXTransferChannel& channel, const CZQString& userName, CMOXUserSummaries& out);
// The summaries of the users of those ids (a server that ignores them
// answers with every user).
CMOXResult MOXGetUserSummariesOf(CMOXTransferChannel& channel, const CAdvDynamicArray& ids,
                                 CMOXUserSummaries& out);
// The workflow states; states stays null when the reply carried none. A
// reply cut short is not the one asked for.
CMOXResult MOXGetWorkflowStates(CMOXTransferChannel& channel, std::unique_ptr<CMOXStateList>& states);
// The named filters the user may see; filters stays null when the reply
// carried none. A reply cut short is not the one asked for.
CMOXResult MOXGetNamedFilters(CMOXTransferChannel& channel, std::unique_ptr<CMOXNamedFilterList>& filters);

// The files of a repository changed in a time range: a file name pattern
// (a regular expression when asked), the sub-repositories too when
// recursive, at most resultLimit files (0: all). An unset start or end
// leaves that side of the range open.
struct CMOXFileChangesQuery {
    CMOXFileChangesQuery();

    CZQString repository;
    CZQString branch;
    CZQString filePattern;
    bool recursive = false;
    bool regularExpression = false;
    CVRDateTime start;
    CVRDateTime end;
    uint32_t resultLimit = 0;
};

// The changed files, each with the event that changed it (event i changed
// file i), and the users those events name; a list stays null when the
// reply carried none.
struct CMOXFileChanges {
    CMOXFileChanges();
    ~CMOXFileChanges();
    CMOXFileChanges(CMOXFileChanges&&) noexcept;
    CMOXFileChanges& operator=(CMOXFileChanges&&) noexcept;

    std::unique_ptr<CMOXFileList> files;
    std::unique_ptr<CMOXRangeUserList> users;
    std::unique_ptr<CMOXEventList> events;
};

// A reply cut short is not the one asked for.
CMOXResult MOXGetFileChangesInRange(CMOXTransferChannel& channel, const CMOXFileChangesQuery& query,
                                    CMOXFileChanges& changes);

// A file listing: the files and the server's text beside them (the
// mainline's id). A reply without a list is not the one asked for.
struct CMOXFileListing {
    CMOXFileListing();
    ~CMOXFileListing();
    CMOXFileListing(CMOXFileListing&&) noexcept;
    CMOXFileListing& operator=(CMOXFileListing&&) noexcept;

    std::unique_ptr<CMOXFileList> files;
    CZQString resultText;
};

CMOXResult MOXGetFileListing(CMOXTransferChannel& channel, const CMOXFileListQuery& query, CMOXFileListing& listing);
// The same, where a reply that lists nothing is an answer: files stays null.
CMOXResult MOXGetFileListingIfAny(CMOXTransferChannel& channel, const CMOXFileListQuery& query,
                                  CMOXFileListing& listing);
// One listing per query, all in one bundle (its flag cleared) and one
// exchange. listings gets one entry per query, in order: the member's files
// and text, files null for a member that failed or listed nothing. The
// result is the exchange's.
CMOXResult MOXGetFileListingsInBundle(CMOXTransferChannel& channel, const std::vector<CMOXFileListQuery>& queries,
                                      std::vector<CMOXFileListing>& listings);
// The same searched on the server by the named filter filterName and the
// rules (null: none), a whole listing in one reply.
CMOXResult MOXSearchFileListing(CMOXTransferChannel& channel, const CMOXFileListQuery& query,
                                const CZQString& filterName, const CMOXNamedFilter* rules, CMOXFileListing& listing);
// Whether an interim message of a search is the server's tick of its
// progress (the others are texts, or calls to authenticate again).
bool MOXIsSearchProgress(const CZQRequestStatusResponse* message);

// The files matching name (a pattern) in repository that a removal or a
// restore works on: removed ones listed too, or (removedOnly) only those.
CMOXResult MOXListItemsToRemoveOrRestore(CMOXTransferChannel& channel, const CZQString& repository,
                                         const CZQString& name, const CZQString& branch, bool recursive,
                                         bool removedOnly, CMOXFileListing& listing);
// The items matching name (a pattern) in repository, as a plain listing
// asks for them (checkedOutOnly: only the files someone has checked out);
// a reply without a list lists nothing.
CMOXResult MOXListMatchingItems(CMOXTransferChannel& channel, const CZQString& repository,
                                const CZQString& name, const CZQString& branch, bool recursive,
                                CMOXFileListing& listing, bool checkedOutOnly = false);
// The workflow state of the file or repository itemPath (version empty:
// the current one), with the signature the state asks for (null: none).
CMOXResult MOXSetState(CMOXTransferChannel& channel, const CZQString& branch, const CZQString& itemPath,
                       const CZQString& version, uint32_t stateId, const CZQString& comment, bool recursive,
                       const CElectronicSignature* signature);
// The names of the mainlines (the inactive ones too when asked); names
// stays null when the reply named none.
CMOXResult MOXGetMainlineNames(CMOXTransferChannel& channel, bool includeInactive,
                               std::unique_ptr<CZQStringList>& names);
