// The precondition rows a trigger can carry, one table pair per kind of
// trigger (file, repository, code review): the row texts the trigger editor
// shows and the summary prefixes or patterns the sentences use, each 16
// rows and a null end; an empty text is a row that kind has not. Also what
// each row stands for: a member of the trigger (rows 0 and 3) or a
// precondition rule of a category, field id and rule type, and which rule a
// trigger-when choice stores for its event.
#pragma once

#include <cstdint>

class CMOXTrigger;

constexpr int kPreCondRowCount = 16;

extern const char* const gPreCondToStringFile[kPreCondRowCount + 1];
extern const char* const gPreCondToStringRepo[kPreCondRowCount + 1];
extern const char* const gPreCondToStringCodeReview[kPreCondRowCount + 1];
extern const char* const gPreCondReplaceStringFile[kPreCondRowCount + 1];
extern const char* const gPreCondReplaceStringRepo[kPreCondRowCount + 1];
extern const char* const gPreCondReplaceStringCodeReview[kPreCondRowCount + 1];

enum MOXPreCondRow : int {
    kPreCondBranchRepository = 0,
    kPreCondFileName = 1,
    kPreCondRepositoryName = 2,
    kPreCondChangelistCommit = 3,
    kPreCondFileState = 4,
    kPreCondEventUser = 5,
    kPreCondEventUserGroup = 6,
    kPreCondReviewName = 7,
    kPreCondReviewDueDate = 8,
    kPreCondReviewStatus = 9,
    kPreCondReviewAuthor = 10,
    kPreCondReviewer = 11,
    kPreCondAuthorGroup = 12,
    kPreCondReviewerGroup = 13,
    kPreCondUnaddressedComments = 14,
    kPreCondReviewFileStatus = 15,
};

// The rule a precondition row is stored as; rule type 0 for rows 0 and 3,
// which are members of the trigger.
struct MOXPreCondRule {
    int32_t category;
    uint32_t fieldID;
    int32_t ruleType;
};
extern const MOXPreCondRule gPreCondRuleForRow[kPreCondRowCount];

// The row texts and the summary prefixes of the trigger's kind.
const char* const* MOXPreConditionRowTexts(const CMOXTrigger& trigger);
const char* const* MOXPreConditionSummaryPrefixes(const CMOXTrigger& trigger);

// The trigger-when rule of an event with one (states, code review and file
// statuses: a record id list); false for the others. A custom field change
// stores the field's own rule in category 3 instead.
bool MOXTriggerWhenRuleForEvent(int16_t event, MOXPreCondRule& rule);
constexpr int32_t kTriggerWhenCustomFieldCategory = 3;
