// Code review filtering: the field ids of the code review rules (category 5)
// that the client evaluates itself, and the file filter check of a review
// file list. The review side lives with the review items
// (CMOXCodeReviewModelItem::DoesPassFilter and its rule checks).
#pragma once

#include <cstdint>

class CMOXCodeReviewFile;
class CMOXNamedFilter;

// Field ids of the code review rules.
constexpr uint32_t kCodeReviewFieldStatus = 4;
constexpr uint32_t kCodeReviewFieldAuthor = 5;
constexpr uint32_t kCodeReviewFieldReviewer = 6;
constexpr uint32_t kCodeReviewFieldFilesAwaitingReviewBy = 8;

// Whether a file list's file filter lets the file through for the user: the
// rules in order, the first that rejects hides the file. A user rule on all
// users rejects only when negated; a reviewer rule (the user, or each listed
// user) needs an entry that is not complete ("is") or complete ("is not");
// a status list rule rejects a non-match ("is in list") or a match ("is not
// in list"). Other rules and categories do not restrict.
bool DoesCodeReviewFilePassFileFilter(const CMOXCodeReviewFile& file, const CMOXNamedFilter& filter,
                                      uint32_t userID);
