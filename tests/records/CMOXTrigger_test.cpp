// Triggers and their actions: the wire form byte for byte, round trips of
// every action kind, hostile lists, the event vocabulary and the clean-ups.
#include "records/CMOXTrigger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/records/CEmailTemplate.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXTriggerAction.h"
#include "records/CZQMailMessage.h"
#include "support/TestSupport.h"
#include "tests/support/WireRoundTrip.h"

namespace {

using tmoxtest::Details;
using tmoxtest::Text;

// Copies the number's bytes as they lie in memory, so the expected texts follow the host's byte
// order. 0xFFFFFFFF is the same four bytes as -1.
std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string I16(int16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }
// A text travels as a 32-bit length and then its bytes, with no terminator. "no" takes six bytes,
// and an empty text is four zero bytes.
std::string Str(const std::string& s) { return U32(static_cast<uint32_t>(s.size())) + s; }
std::string B(uint8_t v) { return std::string(1, static_cast<char>(v)); }

// The cursor goes back to the start after the bytes are added, so the next read begins with the
// first of them.
void Fill(CZQReqBuffer& b, const std::string& bytes) {
    b.AddDetail(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    b.ResetCursor();
}

// Turns a record into its bytes, which lets the tests compare two records by comparing two
// strings.
template <class T>
std::string WireOf(const T& record) {
    CZQReqBuffer b;
    record.WriteMembersToReqBuffer(b);
    return Details(b);
}

// A trigger with one action of every kind and one rule in each rule list.
CMOXTrigger* FullTrigger() {
    auto* t = new CMOXTrigger();
    t->SetDBRecordID(3);
    t->m_name = "Guard";
    t->m_branchID = CMOXTrigger::kAllBranches;
    t->m_repositoryPath = "Main/src";
    t->m_recursive = 1;
    // 0 puts the trigger before the event. The round trip test depends on it: there, three of
    // these six actions count as valid.
    t->m_afterEvent = 0;
    t->m_eventID = 6;
    auto* rule = new CMOXTextRule(4);
    rule->m_pattern = "*.c";
    t->AddPreConditionRule(rule);
    t->AddTriggerWhenRule(new CMOXTextRule(11));
    // The actions go in by rising type code, from deny with 1 to state with 6, so position and
    // type are equal. The round trip test relies on this order when it loops over the types and
    // when it fetches position 4 as the mail action.
    auto* deny = new CMOXTriggerDenyAction();
    deny->m_message = "No check-ins today";
    t->AddAction(deny);
    auto* comment = new CMOXTriggerCommentAction();
    // With 0 the text is added behind the comment that is already there: "Fixed" becomes "Fixed
    // [checked]".
    comment->m_set = 0;
    comment->m_text = " [checked]";
    t->AddAction(comment);
    auto* script = new CMOXTriggerScriptAction();
    script->m_path = "/usr/local/bin/hook";
    t->AddAction(script);
    auto* mail = new CMOXTriggerEmailAction();
    mail->AddEmailRecipient(new CMOXMailRecipient(CZQString("ann"), CZQString(), 1, 1));
    mail->SetEmailSubjectTemplate(CZQString("Changed"), false);
    t->AddAction(mail);
    auto* field = new CMOXTriggerCustomFieldAction();
    auto* value = new CMOXCustomFieldValue(kMOXCustomFieldTypeText, 1001);
    value->SetText(CZQString("done"));
    field->SetCustomFieldValue(value);
    t->AddAction(field);
    auto* state = new CMOXTriggerStateAction();
    state->m_stateID = 4;
    state->m_comment = "moved";
    t->AddAction(state);
    return t;
}

}  // namespace

TEST(TriggerRecords, NewTriggerAndActionsHaveTheirExactWireForm) {
    CMOXTrigger fresh;
    // The terms stand in wire order and without padding, 37 bytes in all, of which the two empty
    // texts take four each. Moving or widening a member in the writer fails here.
    EXPECT_EQ(U32(0xFFFFFFFF) + B(0) + B(0) + Str("") + U32(0xFFFFFFFF) + Str("") + B(0) + B(1) + I16(1) + B(1) +
                  B(0) + B(0) + U32(0) + U32(0) + U32(0),
              WireOf(fresh));

    CMOXTriggerActionList deny;
    auto* d = new CMOXTriggerDenyAction();
    d->m_message = "no";
    deny.AddTriggerAction(d);
    CZQReqBuffer b;
    deny.WriteToReqBuffer(b);
    // The three ones are the count of the list, the type code the list writes ahead of the action,
    // and the type code again as the first of the action's own members.
    EXPECT_EQ(U32(1) + U32(1) + U32(1) + Str("no"), Details(b));

    CMOXTriggerEmailAction mail;
    EXPECT_EQ(U32(4) + B(0) + B(1) + B(0) + B(0) + U32(0xFFFFFFFE) + Str("") + Str("") + Str("") + U32(0xFFFFFFFF),
              WireOf(mail));
    CMOXTriggerStateAction state;
    state.m_stateID = 7;
    state.m_comment = "c";
    EXPECT_EQ(U32(6) + U32(7) + Str("c"), WireOf(state));
}

TEST(TriggerRecords, EveryActionKindSurvivesARoundTrip) {
    std::unique_ptr<CMOXTrigger> original(FullTrigger());
    const std::string bytes = WireOf(*original);
    CMOXTrigger back;
    CZQReqBuffer b;
        Fill(b, bytes);
    ASSERT_TRUE(back.ReadMembersFromReqBuffer(b));
    // Leftover bytes would mean that the reader took less than the writer wrote, and whatever
    // followed in a longer message would be read from the wrong place.
    EXPECT_EQ(0u, b.GetRemaining());
    // Writing the record again and comparing bytes covers the members that travel without naming
    // them one by one.
    EXPECT_EQ(bytes, WireOf(back));
    ASSERT_EQ(6u, back.GetActions().GetCount());
    for (uint32_t i = 1; i <= 6; ++i) EXPECT_EQ(static_cast<int32_t>(i), back.GetActions().FetchTriggerActionAt(i)->GetType());
    EXPECT_EQ(1u, back.GetEmailRecipientCount());
    EXPECT_EQ("Changed", Text(dynamic_cast<const CMOXTriggerEmailAction*>(back.GetActions().FetchTriggerActionAt(4))
                                  ->GetEmailSubjectTemplate(false, false)));
    std::unique_ptr<CMOXTrigger> copy(back.Clone());
    EXPECT_EQ(bytes, WireOf(*copy));

    CZQString comment("Fixed");
    back.PerformCommentChange(comment);
    EXPECT_EQ("Fixed [checked]", Text(comment));
    // Before the event only deny, comment and script are valid.
    EXPECT_EQ(3u, back.GetValidActionCount());
    // This deletes what the count above left out: mail, custom field and state go, and three of
    // the six actions remain.
    back.RemoveAndDeleteInvalidActions();
    EXPECT_EQ(3u, back.GetActions().GetCount());
    EXPECT_TRUE(back.HasDenyAction());
    EXPECT_FALSE(back.HasEmailAction());
}

// A custom field action whose value has no datum (a clear check box, a value
// never set) reads back as written, and so do the actions after it; only a
// value that cannot be read fails the action.
TEST(TriggerRecords, CustomFieldValuesWithoutADatumSurviveARoundTrip) {
    struct Row {
        const char* name;
        int32_t type;
        int set;  // -1: nothing set; else the integer (check box) or a text
        bool datum;
    };
    const Row rows[] = {
        {"check box cleared", kMOXCustomFieldTypeCheckBox, 0, false},
        {"check box set", kMOXCustomFieldTypeCheckBox, 1, true},
        {"text never set", kMOXCustomFieldTypeText, -1, false},
        {"text set", kMOXCustomFieldTypeText, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CMOXTrigger trigger;
        trigger.m_afterEvent = 1;
        auto* field = new CMOXTriggerCustomFieldAction();
        auto* value = new CMOXCustomFieldValue(static_cast<enumMOXCustomFieldType>(row.type), 1007);
        if (row.set >= 0 && row.type == kMOXCustomFieldTypeCheckBox) value->SetInteger(row.set);
        if (row.set >= 0 && row.type == kMOXCustomFieldTypeText) value->SetText(CZQString("t"));
        field->SetCustomFieldValue(value);
        trigger.AddAction(field);
        // Another action follows the value, so a reader that expected a datum where none was
        // written would eat into these bytes and fail.
        auto* state = new CMOXTriggerStateAction();
        state->m_stateID = 4;
        trigger.AddAction(state);
        const std::string bytes = WireOf(trigger);
        CMOXTrigger back;
        CZQReqBuffer b;
        Fill(b, bytes);
        ASSERT_TRUE(back.ReadMembersFromReqBuffer(b));
        EXPECT_EQ(0u, b.GetRemaining());
        EXPECT_EQ(bytes, WireOf(back));
        ASSERT_EQ(2u, back.GetActions().GetCount());
        const auto* read = dynamic_cast<const CMOXTriggerCustomFieldAction*>(back.GetActions().FetchTriggerActionAt(1));
        // The cast gives null for an action of another kind, and the action may hold no value, so
        // both are tested before the value is used.
        ASSERT_TRUE(read && read->PeekCustomFieldValue());
        EXPECT_EQ(1007u, read->PeekCustomFieldValue()->GetFieldID());
        EXPECT_EQ(row.type, static_cast<int32_t>(read->PeekCustomFieldValue()->GetType()));
        EXPECT_EQ(row.datum, read->PeekCustomFieldValue()->HasDatum());
        std::unique_ptr<CMOXTrigger> copy(trigger.Clone());
        EXPECT_EQ(2u, copy->GetActions().GetCount());
    }
    // A cleared check box as the wire carries it: the action's type code,
    // the date setting, presence 1, then type 7, the field id and -1.
    CMOXTriggerCustomFieldAction cleared;
    auto* none = new CMOXCustomFieldValue(kMOXCustomFieldTypeCheckBox, 1007);
    none->SetInteger(0);
    cleared.SetCustomFieldValue(none);
    const std::string wire = WireOf(cleared);
    // The start position below is size minus 13. On a shorter wire that unsigned subtraction would
    // wrap.
    ASSERT_GE(wire.size(), 13u);
    EXPECT_EQ(B(1) + U32(7) + U32(1007) + U32(0xFFFFFFFF), wire.substr(wire.size() - 13));
    // A value of an unknown type still fails the action.
    std::string bad = wire.substr(0, wire.size() - 12) + U32(99) + U32(1007) + U32(0xFFFFFFFF);
    // The last 12 bytes were replaced and the presence byte before them kept, so the one change
    // from the good wire is the type, 99 in place of 7.
    CMOXTriggerCustomFieldAction unknown;
    CZQReqBuffer ub;
    Fill(ub, bad);
    EXPECT_FALSE(unknown.ReadMembersFromReqBuffer(ub));
}

// An action list whose second action has an unknown type keeps the first and
// fails; counts from a hostile peer are refused without reserving.
TEST(TriggerRecords, HostileActionListsAndTriggerListsAreRefused) {
    CMOXTriggerActionList actions;
    CZQReqBuffer unknown;
        Fill(unknown, U32(2) + U32(1) + U32(1) + Str("x") + U32(9) + U32(9));
    EXPECT_FALSE(actions.ReadFromReqBuffer(unknown));
    // The first action is already stored when type code 9 is met. The return value, not the count,
    // tells whether a list was read whole.
    EXPECT_EQ(1u, actions.GetCount());

    // A script action with an empty path takes 12 bytes: its code, the code again and a zero
    // length. That satisfies a count of 1 but not of 2. In the last row the second code, 2,
    // contradicts the first, 3.
    struct Row {
        const char* name;
        std::string bytes;
        bool ok;
    } rows[] = {
        {"no list", U32(0xFFFFFFFF), false},
        {"count at the limit", U32(1) + U32(3) + U32(3) + Str(""), true},
        {"count one past", U32(2) + U32(3) + U32(3) + Str(""), false},
        {"huge count", U32(0x7FFFFFFF) + U32(3), false},
        {"type code repeated wrongly", U32(1) + U32(3) + U32(2) + B(0) + Str(""), false},
    };
    for (const Row& r : rows) {
        CMOXTriggerActionList list;
        CZQReqBuffer b;
        Fill(b, r.bytes);
        EXPECT_EQ(r.ok, list.ReadFromReqBuffer(b)) << r.name;
    }

    CMOXTriggerList triggers;
    tmoxtest::ExpectHostileCountsRefused(triggers, nullptr);
    std::unique_ptr<CMOXTrigger> one(new CMOXTrigger());
    const std::string fresh = WireOf(*one);
    CZQReqBuffer fits;
        Fill(fits, U32(1) + fresh);
    EXPECT_TRUE(triggers.ReadFromReqBuffer(fits));
    EXPECT_EQ(1u, triggers.GetCount());
    CZQReqBuffer past;
        Fill(past, U32(2) + fresh);
    EXPECT_FALSE(triggers.ReadFromReqBuffer(past));
    // Unlike the action list above, the trigger list is empty after a failed read. Neither the one
    // trigger that did fit nor the one from the earlier good read is left.
    EXPECT_EQ(0u, triggers.GetCount());
}

TEST(TriggerRecords, EventVocabularyAndQuickCheck) {
    // Event names match without regard to case. The placeholder %DFLS_L% is part of the known
    // name, so the same name with a word filled in is not found and gives 0.
    EXPECT_EQ(6, CMOXTrigger::GetEventEnumForGUIEventName(CZQString("CHECK IN")));
    EXPECT_EQ(5, CMOXTrigger::GetEventEnumForGUIEventName(CZQString("Attach to %DFLS_L%")));
    EXPECT_EQ(0, CMOXTrigger::GetEventEnumForGUIEventName(CZQString("Attach to Defect")));
    EXPECT_STREQ("Share removed", CMOXTrigger::GetEventNameGUIForEventEnum(51));
    EXPECT_EQ(nullptr, CMOXTrigger::GetEventNameGUIForEventEnum(52));
    EXPECT_TRUE(CMOXTrigger::IsVersionUpdatedEventType(30));
    EXPECT_FALSE(CMOXTrigger::IsFileEventType(25));

    CMOXTriggerList list;
    auto* all = new CMOXTrigger();
    all->m_eventID = 0;
    list.AddTriggerAndSetRecordID(all);
    auto* disabled = new CMOXTrigger();
    disabled->m_eventID = 8;
    disabled->m_enabled = 0;
    list.AddTriggerAndSetRecordID(disabled);
    CMOXTriggerQuickCheck check;
    // The trigger on event 0 answers for event 6 but not for 8, and the disabled trigger on 8 does
    // not count, so 8 stays false.
    check.UpdateCheckWithNewTriggerList(list);
    EXPECT_TRUE(check.TriggerExistsForEvent(true, 6));
    EXPECT_FALSE(check.TriggerExistsForEvent(true, 8));
    EXPECT_FALSE(check.TriggerExistsForEvent(false, 6));

    auto* before = new CMOXTrigger();
    before->m_afterEvent = 0;
    before->m_eventID = 6;
    list.AddTriggerAndSetRecordID(before);
    EXPECT_EQ(3u, before->GetDBRecordID());
    check.UpdateCheckWithNewTriggerList(list);
    // One trigger before event 6 also makes the answers for 0 and 1 true, while 2 stays false.
    EXPECT_TRUE(check.TriggerExistsForEvent(false, 6));
    EXPECT_TRUE(check.TriggerExistsForEvent(false, 0));
    EXPECT_TRUE(check.TriggerExistsForEvent(false, 1));
    EXPECT_FALSE(check.TriggerExistsForEvent(false, 2));
    // The nines show that all three numbers are overwritten. The results add up to 3, the size of
    // the list, so the disabled trigger is counted here although the quick check skips it.
    uint32_t b = 9, e = 9, o = 9;
    list.GetVariousTriggerNumbers(b, e, o);
    EXPECT_EQ(1u, b);
    EXPECT_EQ(0u, e);
    EXPECT_EQ(2u, o);
    // The trigger list grows ten slots at a time.
    EXPECT_EQ(CMOXTriggerList().GetGrowSize(), 10);
}

TEST(TriggerRecords, CleanUpsFitTheEvent) {
    CMOXTrigger move;
    // Event 25 is not a file event, as the vocabulary test shows. The rules on fields 4, 11 and
    // 1001 are removed for it and the rule on field 23 stays.
    move.m_eventID = 25;
    move.AddPreConditionRule(new CMOXTextRule(4));
    move.AddPreConditionRule(new CMOXTextRule(11));
    move.AddPreConditionRule(new CMOXTextRule(1001));
    move.AddPreConditionRule(new CMOXTextRule(23));
    move.RemoveAndDeleteInvalidPreconditions();
    ASSERT_EQ(1u, move.GetPreConditionRules().GetCount());
    EXPECT_EQ(23u, move.GetPreConditionRules().FetchRuleAt(1)->m_fieldID);

    // A file-event trigger whose only e-mail goes to the authors loses the
    // whole action; a code review file trigger keeps it.
    for (int16_t event : {6, 41}) {
        CMOXTrigger t;
        t.m_eventID = event;
        auto* mail = new CMOXTriggerEmailAction();
        auto* authors = new CMOXMailRecipient();
        authors->m_extraCode = 1;
        mail->AddEmailRecipient(authors);
        t.AddAction(mail);
        t.RemoveAndDeleteInvalidEmailActions();
        EXPECT_EQ(event == 6 ? 0u : 1u, t.GetActions().GetCount()) << event;
    }

    CMOXTriggerEmailAction mail;
    EXPECT_NE(std::string::npos, Text(mail.GetEmailBodyTemplate(false, false)).find("on %TMOX_NUMFILES% files."));
    // Setting the body alone switches the action to its own templates, and the default subject is
    // stored along with it, so the subject does not end up empty.
    mail.SetEmailBodyTemplate(CZQString("body"), false);
    EXPECT_EQ(CMOXTriggerEmailAction::kOwnTemplates, mail.m_templateState);
    EXPECT_EQ("%TMOX_USER% performed a %TMOX_EVENT% on %TMOX_NUMFILES% %tmox_file_s%", Text(mail.m_subject));
    // Positions start at 1, so 0 lies before the first recipient and 0xFFFFFFFF far past the last.
    // Both are refused, here on an action without recipients.
    EXPECT_FALSE(mail.RemoveEmailRecipient(0));
    EXPECT_FALSE(mail.RemoveEmailRecipient(0xFFFFFFFF));

    // A mail list's recipients replace the action's, copied; the list is
    // consumed (the sanitizer sees it freed once); none leaves none.
    mail.AddEmailRecipient(new CMOXMailRecipient(CZQString("old"), CZQString("old@x.example"), 1, 1));
    auto* list = new CZQMailRecipientList();
    list->AddRecipientToList(new CZQMailRecipient(CZQString("ann"), CZQString("ann@x.example"), 1, 2));
    list->AddRecipientToList(new CZQMailRecipient(CZQString("bob"), CZQString("bob@x.example"), 1, 3));
    mail.SetEmailRecipientList(list);
    ASSERT_EQ(2u, mail.GetEmailRecipientCount());
    EXPECT_EQ("ann", Text(mail.GetEmailRecipientAt(1)->m_name));
    EXPECT_EQ("bob@x.example", Text(mail.GetEmailRecipientAt(2)->m_address));
    EXPECT_FALSE(mail.EmailRecipientsContainsUser(CZQString("old")));
    // Null is a valid argument: it empties the recipients and does not leave the earlier two in
    // place.
    mail.SetEmailRecipientList(static_cast<CZQMailRecipientList*>(nullptr));
    EXPECT_EQ(0u, mail.GetEmailRecipientCount());
}
