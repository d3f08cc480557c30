// The precondition tables: the table pair each kind of trigger uses, the
// rows a kind has not (empty), the blanks that end some prefixes, what each
// row is stored as, and the trigger-when rule of each event that has one.
#include "records/CMOXTriggerPreconditions.h"

#include <gtest/gtest.h>

#include <string>

#include "records/CMOXRule.h"
#include "records/CMOXTrigger.h"

TEST(TriggerPreconditions, EachKindOfTriggerHasItsRows) {
    struct Row {
        // Code review is tried at 31, 39, 40 and 50, and 51 is back on the file tables, so the
        // switch between 50 and 51 is pinned exactly.
        int16_t event;
        const char* const* texts;
        const char* const* prefixes;
    } rows[] = {
        {6, gPreCondToStringFile, gPreCondReplaceStringFile},
        {0, gPreCondToStringFile, gPreCondReplaceStringFile},
        {25, gPreCondToStringRepo, gPreCondReplaceStringRepo},
        {31, gPreCondToStringCodeReview, gPreCondReplaceStringCodeReview},
        {39, gPreCondToStringCodeReview, gPreCondReplaceStringCodeReview},
        {40, gPreCondToStringCodeReview, gPreCondReplaceStringCodeReview},
        {50, gPreCondToStringCodeReview, gPreCondReplaceStringCodeReview},
        {51, gPreCondToStringFile, gPreCondReplaceStringFile},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        CMOXTrigger trigger;
        trigger.m_eventID = row.event;
        // These are pointer comparisons: the call must return the very table, not one with equal
        // text.
        EXPECT_EQ(MOXPreConditionRowTexts(trigger), row.texts);
        EXPECT_EQ(MOXPreConditionSummaryPrefixes(trigger), row.prefixes);
    }
    // Every table has 16 rows and a null end; a row is empty in the texts
    // exactly when it is in the prefixes.
    const char* const* pairs[][2] = {{gPreCondToStringFile, gPreCondReplaceStringFile},
                                      {gPreCondToStringRepo, gPreCondReplaceStringRepo},
                                      {gPreCondToStringCodeReview, gPreCondReplaceStringCodeReview}};
    for (const auto& pair : pairs) {
        // The null sits at index kPreCondRowCount, one past the last row, so a table can be walked
        // until null. A row that a kind has not is "" and not null, since null would end such a
        // walk early.
        EXPECT_EQ(pair[0][kPreCondRowCount], nullptr);
        EXPECT_EQ(pair[1][kPreCondRowCount], nullptr);
        for (int r = 0; r < kPreCondRowCount; ++r)
            EXPECT_EQ(std::string(pair[0][r]).empty(), std::string(pair[1][r]).empty()) << r;
    }
    EXPECT_STREQ(gPreCondToStringRepo[0], "repository [repository] in branch [branch]");
    // Eleven of the sixteen rows are empty for repository triggers, which leaves rows 0, 2, 3, 5
    // and 6.
    for (int r : {1, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15}) EXPECT_STREQ(gPreCondToStringRepo[r], "") << r;
    // The trailing blank counts: the file prefix ends in one, while the repository prefix with the
    // same words does not.
    EXPECT_STREQ(gPreCondReplaceStringFile[3], "is part of a changelist commit ");
    EXPECT_STREQ(gPreCondReplaceStringRepo[3], "is part of a changelist commit");
    // Placeholder numbers do not follow their position: the branch is %1 although it comes last.
    EXPECT_STREQ(gPreCondReplaceStringRepo[0], "repository [%2]%3 in branch [%1] ");
    EXPECT_STREQ(gPreCondToStringCodeReview[15], "code review file status [is in list] [statuses]");
}

TEST(TriggerPreconditions, WhatEachRowIsStoredAs) {
    struct Row {
        int row;
        int32_t category;
        // A field number has meaning only together with its category: 11 is stored as a record id
        // list under category 0 and as a check box under category 6.
        uint32_t field;
        int32_t type;
    } rows[] = {
        {kPreCondBranchRepository, 0, 0, 0},
        {kPreCondFileName, 0, 4, CMOXRule::kRuleText},
        {kPreCondRepositoryName, 0, 23, CMOXRule::kRuleText},
        {kPreCondChangelistCommit, 0, 0, 0},
        {kPreCondFileState, 0, 11, CMOXRule::kRuleRecordIDList},
        {kPreCondEventUser, 1, 0, CMOXRule::kRuleUser},
        {kPreCondEventUserGroup, 2, 0, CMOXRule::kRuleInteger},
        {kPreCondReviewDueDate, 5, 7, CMOXRule::kRuleDateTime},
        {kPreCondAuthorGroup, 5, 9, CMOXRule::kRuleInteger},
        {kPreCondUnaddressedComments, 6, 11, CMOXRule::kRuleCheckBox},
        {kPreCondReviewFileStatus, 6, 4, CMOXRule::kRuleRecordIDList},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.row);
        EXPECT_EQ(gPreCondRuleForRow[row.row].category, row.category);
        EXPECT_EQ(gPreCondRuleForRow[row.row].fieldID, row.field);
        EXPECT_EQ(gPreCondRuleForRow[row.row].ruleType, row.type);
    }
    // One object serves the three successful calls, so each must overwrite what the previous event
    // left: the category goes 4, 6, 5.
    MOXPreCondRule when{};
    ASSERT_TRUE(MOXTriggerWhenRuleForEvent(17, when));
    EXPECT_EQ(when.category, 4);
    EXPECT_EQ(when.fieldID, 11u);
    ASSERT_TRUE(MOXTriggerWhenRuleForEvent(41, when));
    EXPECT_EQ(when.category, 6);
    EXPECT_EQ(when.ruleType, CMOXRule::kRuleRecordIDList);
    ASSERT_TRUE(MOXTriggerWhenRuleForEvent(32, when));
    EXPECT_EQ(when.category, 5);
    // False means the event has no trigger-when rule. Event 17 has one and its neighbour 18 has
    // not, so a rule cannot be assumed from a nearby id.
    EXPECT_FALSE(MOXTriggerWhenRuleForEvent(18, when));
    EXPECT_FALSE(MOXTriggerWhenRuleForEvent(6, when));
}
