// Code review requests sent many at once, as values: files added to a review
// with their versions, and review files deleted, each batch in one bundle
// (the add bundle's flag byte cleared). The per-member answers come back in order.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"

class CMOXComms;
class CMOXCodeReviewFileList;

// One file's versions to add to a review.
struct MOXCodeReviewFileVersions {
    uint32_t branchID = 0;
    uint32_t branchFileID = 0;
    CZQString repository;
    CZQString fileName;
    CAdvDynamicArray versions{4};
    // The member goes marked validated, as the add dialog's have always gone.
    bool validated = false;
};

// One add request per file. answers gets one entry per member reply, in
// the files' order, with its status and text (empty for a member reply that
// is missing); nothing when no bundle reply came. The result is the
// exchange's, failed (naming the first file left out) when the reply answers
// fewer members than the files sent; replied says whether a bundle reply came
// at all.
CMOXResult MOXAddFilesToCodeReview(CMOXComms& comms, const CZQString& mainline, uint32_t reviewID,
                                   const std::vector<MOXCodeReviewFileVersions>& files,
                                   std::vector<std::optional<CMOXResult>>& answers, bool& replied);

// Deletes the review's files: one file alone, several as one delete request
// each in one bundle, in the list's order. A file of several that the server
// refuses fails the result with its reason and its path (the first refusal;
// the path is set only then); the others are deleted all the same. A reply
// that answers fewer files than were sent fails it too, naming the first
// file left unanswered.
CMOXResult MOXDeleteCodeReviewFiles(CMOXComms& comms, const CZQString& mainline, uint32_t reviewID,
                                    const CMOXCodeReviewFileList& files);
