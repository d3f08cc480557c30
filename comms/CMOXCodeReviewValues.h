// What the command line asks of code reviews through a transfer channel: a
// review made or saved, one read, and the reviews a filter selects. Each
// returns the result with the failure's text as the exchange gave it.
#pragma once

#include <cstdint>
#include <memory>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"

class CMOXCodeReview;
class CMOXCodeReviewFileList;
class CMOXCodeReviewList;
class CMOXRuleList;
class CMOXTransferChannel;

// A new review of the mainline; reviewId is the id the server gave it.
CMOXResult MOXCreateCodeReview(CMOXTransferChannel& channel, const CZQString& mainline,
                               const CMOXCodeReview& review, uint32_t& reviewId);
// The review saved (a new one when its record id is unset), whatever the
// server answers beside its status.
CMOXResult MOXSaveCodeReview(CMOXTransferChannel& channel, const CZQString& mainline,
                             const CMOXCodeReview& review);

// One review and (when asked) its files. A reply without the review is not
// the one asked for; files stays null when the reply carried none.
struct CMOXCodeReviewAsk {
    CZQString mainline;
    uint32_t reviewId = 0xFFFFFFFFu;
    bool withFiles = true;
    // The request's first option, as it names it.
    bool firstOption = false;
};
CMOXResult MOXGetCodeReview(CMOXTransferChannel& channel, const CMOXCodeReviewAsk& ask,
                            std::unique_ptr<CMOXCodeReview>& review,
                            std::unique_ptr<CMOXCodeReviewFileList>& files);
// The reviews of the mainline the filter selects; reviews stays null when
// the reply carried none.
CMOXResult MOXGetCodeReviews(CMOXTransferChannel& channel, const CZQString& mainline,
                             const CMOXRuleList& filter, std::unique_ptr<CMOXCodeReviewList>& reviews);
