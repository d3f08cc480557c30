// The trigger vocabulary tables: the e-mail field codes with their lookups
// and where each code may stand, the trigger-when phrases, and whether a
// trigger's preconditions, trigger-when rules or custom field actions name a
// custom field marked deleted.
#include <gtest/gtest.h>

#include <string>

#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXRule.h"
#include "records/CMOXTrigger.h"
#include "records/CMOXTriggerAction.h"

namespace {

// The marker text goes in before the lookup, so an id without a row comes back as "unchanged" and
// can't be mistaken for a row whose text is empty. The two helpers below work the same way.
std::string Code(int16_t id) {
    CZQString out("unchanged");
    return CMOXTrigger::GetFieldCodeForEnum(id, out).GetSafeStringPtr();
}
std::string EnvName(int16_t id) {
    CZQString out("unchanged");
    return CMOXTrigger::GetFieldCodeEnvNameForEnum(id, out).GetSafeStringPtr();
}
std::string Description(int16_t id) {
    CZQString out("unchanged");
    return CMOXTrigger::GetFieldCodeDescriptionForEnum(id, out).GetSafeStringPtr();
}

}  // namespace

TEST(TriggerTables, FieldCodesByIdAndTheirTexts) {
    struct Row {
        int16_t id;
        const char* env;
        const char* description;
    } rows[] = {
        {0, "TMOX_TRIGGERDESC", "%TMOX_TRIGGERDESC% - Trigger description"},
        {13, "TMOX_FILEVERSION", "%TMOX_FILEVERSION% - The version of the file"},
        {33, "TMOX_FILELINK", "%TMOX_FILELINK% - A link to the file in Tavrin MOX"},
        {14, "TMOX_LOCALFILE", "%TMOX_LOCALFILE% - The local file"},
        {23, "TMOX_OLDFILENAME", "%TMOX_OLDFILENAME% - The file's original name"},
        {46, "TMOX_CODEREVIEWLINK", "%TMOX_CODEREVIEWLINK% - A link to the code review in Tavrin MOX"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(EnvName(row.id), row.env);
        // The code is the bare name between percent signs: id 13 has the name TMOX_FILEVERSION and
        // the code %TMOX_FILEVERSION%. The two lookups must agree on this for each row above.
        EXPECT_EQ(Code(row.id), std::string("%") + row.env + "%");
        EXPECT_EQ(Description(row.id), row.description);
    }
    // Ids 30 to 32 and 47 name no row: the output stays as it was.
    for (int16_t id : {30, 31, 32, 47, -1}) {
        EXPECT_EQ(Code(id), "unchanged");
        EXPECT_EQ(Description(id), "unchanged");
        // An id without a row is refused both in the body and in the file list, whichever value
        // the second argument has here.
        EXPECT_FALSE(CMOXTrigger::GetCanFieldCodeBeUsedInBodyForEnum(id, false));
        EXPECT_FALSE(CMOXTrigger::GetCanFieldCodeBeUsedInFileListForEnum(id, true));
    }
    // Ids and positions part after index 13: index 14 holds id 33 and index 43 holds id 46. A
    // lookup therefore has to search by id and can't use the id as an index.
    EXPECT_EQ(gTriggerFieldCodeToStringList[14].id, 33);
    EXPECT_EQ(gTriggerFieldCodeToStringList[43].id, 46);
    for (int p = 0; p <= 13; ++p) EXPECT_EQ(gTriggerFieldCodeToStringList[p].id, p);
}

TEST(TriggerTables, WhereEachFieldCodeMayStand) {
    // The flags are the expected answers for body and file list, first with the second argument
    // false, then with it true. Id 10 reads true, true, false, false: allowed in both places for a
    // file trigger and in neither for a code review trigger.
    struct Row {
        int16_t id;
        bool bodyFile, listFile, bodyReview, listReview;
    } rows[] = {
        {0, true, true, true, true},     {9, true, true, false, true},    {10, true, true, false, false},
        {11, false, true, false, true},  {13, false, true, false, false}, {33, false, true, false, true},
        {14, false, false, false, false}, {26, false, false, false, false}, {16, true, true, false, false},
        {37, false, false, true, true},  {43, false, false, false, true}, {46, false, false, true, true},
        {29, true, true, false, false},  {36, true, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(CMOXTrigger::GetCanFieldCodeBeUsedInBodyForEnum(row.id, false), row.bodyFile);
        EXPECT_EQ(CMOXTrigger::GetCanFieldCodeBeUsedInFileListForEnum(row.id, false), row.listFile);
        EXPECT_EQ(CMOXTrigger::GetCanFieldCodeBeUsedInBodyForEnum(row.id, true), row.bodyReview);
        EXPECT_EQ(CMOXTrigger::GetCanFieldCodeBeUsedInFileListForEnum(row.id, true), row.listReview);
    }
    // A code allowed in a body is allowed in the list too.
    for (const MOXTriggerFieldCode& row : gTriggerFieldCodeToStringList) {
        // This runs over the whole table, so a newly added row is covered without an entry in the
        // rows above. Id 11 shows the one permitted difference: refused in the body, allowed in
        // the list.
        for (bool review : {false, true}) {
            if (CMOXTrigger::GetCanFieldCodeBeUsedInBodyForEnum(row.id, review)) {
                EXPECT_TRUE(CMOXTrigger::GetCanFieldCodeBeUsedInFileListForEnum(row.id, review)) << row.id;
            }
        }
    }
}

// The phrases are compared whole, square brackets included, and by index, so a phrase inserted in
// the middle shifts the later ones and fails here.
TEST(TriggerTables, TriggerWhenPhrases) {
    EXPECT_STREQ(gTriggerWhenToString[0], "on every file event");
    EXPECT_STREQ(gTriggerWhenToString[2], "on an [event]");
    EXPECT_STREQ(gTriggerWhenToString[6], "when resulting file state [is in list] [state]");
    EXPECT_STREQ(gTriggerWhenToString[7], "when resulting [code review] status [is in list] [status]");
    EXPECT_STREQ(gTriggerWhenToString[9], "when [label event]");
}

TEST(TriggerTables, DeletedCustomFieldsInPreconditionsTriggerWhenAndActions) {
    CMOXCustomFieldList definitions;
    auto* live = new CMOXCustomTextField("Notes", "NOTES", 1, "", 20);
    // Rules and field values name a field by this record id and not by its name, so 1000 and 1001
    // are what ties the triggers below to the definitions.
    live->SetDBRecordID(1000);
    auto* gone = new CMOXCustomTextField("Old", "OLD", 2, "", 20);
    gone->SetDBRecordID(1001);
    gone->SetMarkedForDeletion(true);
    definitions.AddCustomField(live);
    definitions.AddCustomField(gone);

    enum Where { kNone, kPrecondition, kTriggerWhen, kAction };
    for (Where where : {kNone, kPrecondition, kTriggerWhen, kAction}) {
        SCOPED_TRACE(where);
        // The trigger is built anew in each pass, so field 1001 is named in one place at most.
        CMOXTrigger trigger;
        // Every list holds something on the live field.
        trigger.AddPreConditionRule(new CMOXTextRule(1000));
        trigger.AddTriggerWhenRule(new CMOXTextRule(1000));
        auto* action = new CMOXTriggerCustomFieldAction();
        auto* value = new CMOXCustomFieldValue(kMOXCustomFieldTypeText, where == kAction ? 1001 : 1000);
        value->SetText("x");
        action->SetCustomFieldValue(value);
        trigger.AddAction(action);
        // The rule on the deleted field comes second, behind the one on the live field, so a check
        // that stopped at the first rule would miss it.
        if (where == kPrecondition) trigger.AddPreConditionRule(new CMOXTextRule(1001));
        if (where == kTriggerWhen) trigger.AddTriggerWhenRule(new CMOXTextRule(1001));
        EXPECT_EQ(trigger.GetDoTriggerPreConditionsContainDeletedCustomFields(&definitions), where == kPrecondition);
        EXPECT_EQ(trigger.GetDoesTriggerWhenContainDeletedCustomFields(&definitions), where == kTriggerWhen);
        EXPECT_EQ(trigger.GetDoTriggerActionsContainDeletedCustomFields(&definitions), where == kAction);
        // The combined question is the "or" of the three before it, so it is false just in the
        // kNone pass.
        EXPECT_EQ(trigger.GetDoesTriggerContainDeletedCustomFields(&definitions), where != kNone);
        // Without definitions nothing is known to be deleted.
        EXPECT_FALSE(trigger.GetDoesTriggerContainDeletedCustomFields(nullptr));
    }
    CMOXTrigger empty;
    EXPECT_FALSE(empty.GetDoesTriggerContainDeletedCustomFields(&definitions));
}
