/*
 * Ties together the parallel tables that describe a trigger's preconditions: one index, the
 * MOXPreCondRow value, selects the editor text, the summary text and the stored rule of the same
 * row. Two lookup functions test the trigger's kind and return the matching text table, while the
 * rule table serves all kinds. Because the index is shared, a row inserted or moved in one table
 * must move in the other six and in the enum as well.
 */
#include "records/CMOXTriggerPreconditions.h"

#include "records/CMOXRule.h"
#include "records/CMOXTrigger.h"

// Row 2 is empty since the repository name row belongs to repository triggers, and rows 7 to 15
// are review rows. The empty strings hold the later indexes in place; the null at index 16 ends a
// walk.
const char* const gPreCondToStringFile[kPreCondRowCount + 1] = {
    "in branch [branch] and in repository [repository]",
    "filename [does] [match] [expression]",
    "",
    "is part of a changelist commit",
    "file state [is in list] [states]",
    "user performing event [is in list] [users]",
    "user performing event [is] in security group [group]",
    "", "", "", "", "", "", "", "", "",
    nullptr,
};

const char* const gPreCondToStringRepo[kPreCondRowCount + 1] = {
    "repository [repository] in branch [branch]",
    "",
    "repository name [does] [match] [expression]",
    "is part of a changelist commit",
    "",
    "user performing event [is in list] [users]",
    "user performing event [is] in security group [group]",
    "", "", "", "", "", "", "", "", "",
    nullptr,
};

const char* const gPreCondToStringCodeReview[kPreCondRowCount + 1] = {
    "in branch [branch] and in repository [repository]",
    "filename [does] [match] [expression]",
    "",
    "",
    "file state [is in list] [states]",
    "user performing event [is in list] [users]",
    "user performing event [is] in security group [group]",
    "code review name [does] [match] [expression]",
    "code review due date [is] [equal to] [date]",
    "code review status [is in list] [statuses]",
    "author [is in list] [users]",
    "reviewer [is in list] [users]",
    "author [is] in security group [group]",
    "reviewer [is] in security group [group]",
    "unaddressed code review comments",
    "code review file status [is in list] [statuses]",
    nullptr,
};

// Rows with numbered placeholders are whole patterns to fill in; the others are prefixes that the
// rest of the sentence follows. In row 0, %1 is the branch and %2 the repository.
const char* const gPreCondReplaceStringFile[kPreCondRowCount + 1] = {
    "in branch [%1] and in repository [%2]%3 ",
    "filename",
    "",
    "is part of a changelist commit ",
    "file state",
    "user performing event",
    "user performing event [%1] in security group [%2]",
    "", "", "", "", "", "", "", "", "",
    nullptr,
};

// Row 0 names the repository before the branch but keeps the file table's numbering, so the same
// arguments in the same order fill either pattern.
const char* const gPreCondReplaceStringRepo[kPreCondRowCount + 1] = {
    "repository [%2]%3 in branch [%1] ",
    "",
    "repository name",
    "is part of a changelist commit",
    "",
    "user performing event",
    "user performing event [%1] in security group [%2]",
    "", "", "", "", "", "", "", "", "",
    nullptr,
};

const char* const gPreCondReplaceStringCodeReview[kPreCondRowCount + 1] = {
    "in branch [%1] and in repository [%2]%3 ",
    "filename",
    "",
    "",
    "file state",
    "user performing event",
    "user performing event [%1] in security group [%2]",
    "code review name",
    "code review due date",
    "code review status",
    "author",
    "reviewer",
    "author [%1] in security group [%2]",
    "reviewer [%1] in security group [%2]",
    "unaddressed code review comments",
    "code review file status",
    nullptr,
};

// Indexed by row like the texts, but without an end marker, so a loop must stop at
// kPreCondRowCount. Row 9, the review status, gives field 4 of the code review category as a
// record id list, the same triple that event 32 gets below.
const MOXPreCondRule gPreCondRuleForRow[kPreCondRowCount] = {
    {0, 0, 0},
    {CMOXRule::kCategoryItem, 4, CMOXRule::kRuleText},
    {CMOXRule::kCategoryItem, 23, CMOXRule::kRuleText},
    {0, 0, 0},
    {CMOXRule::kCategoryItem, 11, CMOXRule::kRuleRecordIDList},
    {CMOXRule::kCategoryEventUser, 0, CMOXRule::kRuleUser},
    {CMOXRule::kCategoryEventUserGroup, 0, CMOXRule::kRuleInteger},
    {CMOXRule::kCategoryCodeReview, 2, CMOXRule::kRuleText},
    {CMOXRule::kCategoryCodeReview, 7, CMOXRule::kRuleDateTime},
    {CMOXRule::kCategoryCodeReview, 4, CMOXRule::kRuleRecordIDList},
    {CMOXRule::kCategoryCodeReview, 5, CMOXRule::kRuleUser},
    {CMOXRule::kCategoryCodeReview, 6, CMOXRule::kRuleUser},
    {CMOXRule::kCategoryCodeReview, 9, CMOXRule::kRuleInteger},
    {CMOXRule::kCategoryCodeReview, 10, CMOXRule::kRuleInteger},
    {CMOXRule::kCategoryCodeReviewFile, 11, CMOXRule::kRuleCheckBox},
    {CMOXRule::kCategoryCodeReviewFile, 4, CMOXRule::kRuleRecordIDList},
};

namespace {

bool IsReviewTrigger(const CMOXTrigger& trigger) {
    return trigger.GetIsCodeReviewTrigger() || trigger.GetIsCodeReviewFileTrigger();
}

}  // namespace

const char* const* MOXPreConditionRowTexts(const CMOXTrigger& trigger) {
    // The review test comes first, so a review trigger gets the review table whatever its
    // repository flag says. A trigger that is neither review nor repository falls back to the file
    // table.
    if (IsReviewTrigger(trigger)) return gPreCondToStringCodeReview;
    return trigger.GetIsRepoEventTrigger() ? gPreCondToStringRepo : gPreCondToStringFile;
}

const char* const* MOXPreConditionSummaryPrefixes(const CMOXTrigger& trigger) {
    if (IsReviewTrigger(trigger)) return gPreCondReplaceStringCodeReview;
    return trigger.GetIsRepoEventTrigger() ? gPreCondReplaceStringRepo : gPreCondReplaceStringFile;
}

// Writes rule only for events 17, 32 and 41; for others the caller's rule stays as it was, so test
// the result before using it.
bool MOXTriggerWhenRuleForEvent(int16_t event, MOXPreCondRule& rule) {
    switch (event) {
        case 17:
            rule = {4, 11, CMOXRule::kRuleRecordIDList};
            return true;
        case 32:
            rule = {CMOXRule::kCategoryCodeReview, 4, CMOXRule::kRuleRecordIDList};
            return true;
        case 41:
            rule = {CMOXRule::kCategoryCodeReviewFile, 4, CMOXRule::kRuleRecordIDList};
            return true;
        default:
            return false;
    }
}
