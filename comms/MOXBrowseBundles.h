// The browse models' bundles, as values: the branch lists of many mainlines,
// the repository trees of many branches and the file lists of many views,
// each batch in one bundle and one exchange. The answers come back one per
// ask, in the asks' order; the result is the exchange's.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"
#include "foundation/datetime/CVRDateTime.h"
#include "records/MOXCmdStatus.h"

class CMOXComms;
class CMOXBranchList;
class CMOXFileList;
class CMOXNamedFilter;
class CMOXRepositoryTreeObj;
class CZQStringList;

// One mainline's branch list as the bundle's reply held it.
struct MOXBranchListAnswer {
    std::unique_ptr<CMOXBranchList> branches;  // null: the member held no list
    CVRDateTime time;
};

// One branch list request per mainline (the bundle's flag byte as sent by
// default). answers gets one entry per member the reply holds, in order;
// nothing when no bundle reply came.
CMOXResult MOXGetBranchListsInBundle(CMOXComms& comms, const std::vector<CZQString>& mainlines,
                                     std::vector<MOXBranchListAnswer>& answers);

// One repository tree to read, asked as CMOXComms::GetRepositoryTree asks.
struct MOXRepositoryTreeAsk {
    CZQString branch;
    CZQString repository;
    bool flagA = true;
    bool flagB = false;
    int32_t count = 0;
    bool flagC = true;
    const CZQStringList* expanded = nullptr;  // borrowed; null sends none
};

struct MOXRepositoryTreeAnswer {
    std::unique_ptr<CMOXRepositoryTreeObj> tree;  // null: the member failed, held none or is missing
    CVRDateTime time;
};

// answers gets one entry per ask.
CMOXResult MOXGetRepositoryTreesInBundle(CMOXComms& comms, const std::vector<MOXRepositoryTreeAsk>& asks,
                                         std::vector<MOXRepositoryTreeAnswer>& answers);

// One file view's list: the folder's files (and, recursive, those below it),
// or, with a filter of server-side rules, the filtered list of the folder
// alone.
struct MOXFileViewListAsk {
    CZQString branch;
    CZQString repository;
    bool recursive = false;
    const CMOXNamedFilter* filter = nullptr;  // borrowed; copied into the request
};

struct MOXFileViewListAnswer {
    // The member's status; kCmdStatusGeneralError for a member the reply
    // does not hold.
    CmdStatus status = kCmdStatusGeneralError;
    std::unique_ptr<CMOXFileList> list;  // a good file-list member's list
    CVRDateTime time;
    // Answered as a filtered list: the filter as it was sent.
    std::unique_ptr<CMOXNamedFilter> filter;
    bool recursive = false;  // as the request asked
};

// The bundle's flag byte is cleared. answers gets one entry per ask, also
// when the exchange failed (each then as a missing member).
CMOXResult MOXGetFileViewListsInBundle(CMOXComms& comms, const std::vector<MOXFileViewListAsk>& asks,
                                       std::vector<MOXFileViewListAnswer>& answers);
