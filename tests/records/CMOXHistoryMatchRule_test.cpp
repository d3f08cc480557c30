// The history match and state history rules: wire bytes, event type
// selection, the per-event check over types, users and dates (ranges at
// their limits and just past), event list pruning and sentences; with the
// date-time rule's predicates they rest on.
#include "records/CMOXHistoryMatchRule.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "records/CMOXEventKinds.h"
#include "foundation/containers/CZQBuffer.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using namespace tmoxtest;

// 2026-03-11 (a Wednesday) 12:00:00 UTC, read in UTC.
constexpr time_t kNow = 1773230400;
// A plain function, because the time source is set as a function pointer.
time_t FixedNow() { return kNow; }

// Pins the clock to kNow and the zone to UTC for one test. The time source is static and shared by
// the process, so use one object at a time: the destructor sets it to null, not to an earlier
// source.
class FixedClock {
public:
    FixedClock() : m_tz("UTC") { CVRDateTime::SetCurrentTimeSource(&FixedNow); }
    // Without this reset, later tests in the same process would go on reading the fixed time.
    ~FixedClock() { CVRDateTime::SetCurrentTimeSource(nullptr); }

private:
    ScopedTZ m_tz;
};

CVRDateTime At(int64_t seconds) {
    CVRDateTime d;
    d.SetDateTimeFromSeconds(static_cast<long>(seconds));
    return d;
}

// Builds an event of the given type. A default-constructed time leaves it undated, and an empty
// user name or label stands for none.
std::unique_ptr<CMOXEvent> Event(int type, const char* user, const CVRDateTime& when, const char* label = "") {
    std::unique_ptr<CMOXEvent> e(CMOXEvent::ConstructEventOfType(static_cast<int16_t>(type)));
    e->SetUserName(CZQString(user));
    e->SetTimestamp(when);
    e->SetLabel(CZQString(label));
    return e;
}

// Rule header bytes: type, record base (no id), field id, category.
std::string Header(int32_t type, uint32_t field = 0) {
    // The header is 18 bytes: 4 for the type, 6 for the record base, 4 for the field and 4 for the
    // category. Tests that read from behind the type code cut the first four off with substr(4).
    return U32(static_cast<uint32_t>(type)) + U32(0xFFFFFFFFu) + U8(0) + U8(0) + U32(field) + U32(0);
}
// The user and date conditions are nested in a history rule with full headers of their own, types
// 5 and 6. These literals pin the defaults of a new condition.
std::string NewUserRule() { return Header(5) + U32(0) + U32(4) + U32(0) + U16(0) + U8(0) + U8(0); }
std::string NewDateRule() {
    return Header(6) + Date(false, 0) + Date(false, 0) + U16(0) + U16(1) + U16(0) + U16(0) + U32(0) + U16(0);
}

std::string RuleBytes(const CMOXRule& rule) {
    CZQReqBuffer b;
    rule.WriteMembersToReqBuffer(b);
    return Details(b);
}

// Reads a rule of the kind from bytes that begin behind the type code.
template <class Rule>
bool ReadInto(Rule& rule, const std::string& bytes) {
    // Loads raw bytes and rewinds, so that a test can feed the rule input that its own writer
    // would not produce, such as a mask that is too short.
    CZQReqBuffer b;
    b.AddDetail(bytes.data(), static_cast<unsigned int>(bytes.size()));
    b.ResetCursor();
    return rule.ReadMembersFromReqBuffer(b);
}

}  // namespace

TEST(CMOXHistoryMatchRuleWire, NewRulesAsLiteralBytes) {
    // The mask goes out as a 16-bit length and one byte per event type, followed by the two flags,
    // the negation, the user condition and the date condition. A new rule has 41 zero bytes, so no
    // type is ticked.
    const std::string history = Header(9) + U16(41) + std::string(41, '\0') + U8(0) + U8(0) + U16(0) +
                                NewUserRule() + NewDateRule();
    EXPECT_EQ(history, RuleBytes(CMOXHistoryMatchRule()));
    // In the state history rule the state condition comes between the header and the user
    // condition, with its own type 14 and field 11.
    const std::string stateRule = Header(14, 11) + U32(4) + U32(0) + U16(0) + U8(0);
    EXPECT_EQ(Header(18) + stateRule + NewUserRule() + NewDateRule(), RuleBytes(CMOXStateHistoryMatchRule()));
}

TEST(CMOXHistoryMatchRuleWire, RuleListsCarryBothKinds) {
    CMOXRuleList list;
    auto* history = new CMOXHistoryMatchRule();
    history->AddEventTypeToRule(kMOXEventCheckedIn);
    history->m_negated = 1;
    history->m_userRule.m_userNames.AddStringToList(CZQString("bob"));
    history->m_dateRule.m_mode = 1;
    history->m_dateRule.m_from = At(1000);
    // The list takes the pointer over, yet the test keeps using it; this is valid because the list
    // outlives the checks below.
    list.AddRule(history);
    auto* state = new CMOXStateHistoryMatchRule();
    state->m_stateRule.m_ids.AddUInt32(3);
    state->m_userRule.m_allUsers = 1;
    list.AddRule(state);
    std::unique_ptr<CMOXRuleList> copy(list.Clone());
    ASSERT_EQ(2u, copy->GetCount());
    EXPECT_TRUE(history->CompareRules(copy->FetchRuleAt(1)));
    EXPECT_TRUE(state->CompareRules(copy->FetchRuleAt(2)));
    // The cast succeeds only if the clone rebuilt the real class behind the base pointer, nested
    // conditions included.
    const auto* h = dynamic_cast<const CMOXHistoryMatchRule*>(copy->FetchRuleAt(1));
    ASSERT_NE(nullptr, h);
    EXPECT_TRUE(h->IsEventSelectedInRule(kMOXEventCheckedIn));
    EXPECT_EQ(CMOXRule::kRuleUser, h->m_userRule.GetRuleType());
    EXPECT_EQ(CMOXRule::kRuleDateTime, h->m_dateRule.GetRuleType());
    EXPECT_NE(nullptr, dynamic_cast<const CMOXStateHistoryMatchRule*>(copy->FindRuleForType(0, 18)));
    // Changing the source after cloning shows two things: the copy is independent, and negation
    // takes part in the comparison.
    history->m_negated = 0;
    EXPECT_FALSE(history->CompareRules(copy->FetchRuleAt(1)));
}

TEST(CMOXHistoryMatchRuleWire, MasksReadAsWrittenAndBoundedByTheBytes) {
    // The tail sets the all change actions flag to 1 and leaves all actions and negation at 0.
    const std::string tail = U8(0) + U8(1) + U16(0) + NewUserRule() + NewDateRule();
    // The type code is cut off because the rule reads from behind it.
    const std::string head = Header(9).substr(4);
    struct Row {
        const char* name;
        std::string bytes;
        bool ok;
        uint16_t maskLength;
        bool type2Ticked;
    } rows[] = {
        {"no mask", head + U16(0) + tail, true, 0, false},
        {"short mask, nonzero read as ticked", head + U16(3) + std::string("\0\x07\0", 3) + tail, true, 3, true},
        // The mask length equals the bytes that remain: it is read, the rest is missing.
        {"mask fills the rest", head + U16(5) + std::string(5, '\1'), false, 5, true},
        {"mask one byte longer than the rest", head + U16(6) + std::string(5, '\1'), false, 0, false},
    };
    // With five bytes left, a length of 5 is accepted and the read fails afterwards at the missing
    // flags, leaving a mask of 5. A length of 6 is refused before the mask is stored, so it stays
    // 0. Callers must go by the return value, since a failed read can leave the rule partly
    // filled.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CMOXHistoryMatchRule rule;
        EXPECT_EQ(row.ok, ReadInto(rule, row.bytes));
        EXPECT_EQ(row.maskLength, rule.GetEventMaskLength());
        EXPECT_EQ(row.type2Ticked, rule.IsEventSelectedInRule(kMOXEventAddedToBranch));
    }
    CMOXHistoryMatchRule rule;
    ASSERT_TRUE(ReadInto(rule, head + U16(0) + tail));
    // The flag behind an empty mask is still read from the right place.
    EXPECT_EQ(1, rule.m_allChangeActions);
    rule.AddEventTypeToRule(kMOXEventRollbackChanges);  // makes a mask of 41
    EXPECT_EQ(41, rule.GetEventMaskLength());
    EXPECT_TRUE(rule.IsEventSelectedInRule(kMOXEventRollbackChanges));
}

// Two history rules compare by their flags, negation, user and date
// conditions, and, unless a flag selects the types, by the ticks of types 1
// to 41 (an absent or short mask counts as unticked beyond its end).
TEST(CMOXHistoryMatchRule, ComparedByTheirSettings) {
    // A rule read with the mask given (type 1 first) and the two flags.
    auto read = [](const std::string& mask, uint8_t allActions, uint8_t allChange, uint16_t negated = 0) {
        // Goes through the wire reader because masks of odd lengths, such as 3 or 50 bytes, cannot
        // be made with AddEventTypeToRule.
        auto rule = std::make_unique<CMOXHistoryMatchRule>();
        const std::string bytes = Header(9).substr(4) + U16(static_cast<uint16_t>(mask.size())) + mask +
                                  U8(allActions) + U8(allChange) + U16(negated) + NewUserRule() + NewDateRule();
        EXPECT_TRUE(ReadInto(*rule, bytes));
        return rule;
    };
    const std::string none, zeros(41, '\0'), type1 = std::string("\1") + std::string(40, '\0');
    std::string type41(41, '\0');
    // Type n is byte n - 1 of the mask, so type 41 is index 40, the last one that counts.
    type41[40] = '\1';
    // 50 bytes give room for a tick at index 41, one past the known types.
    std::string type42(50, '\0');
    type42[41] = '\1';
    const struct {
        const char* name;
        std::string maskA, maskB;
        uint8_t allActions, allChange;
        // Any nonzero negation means negated, so 1 and 2 compare as equal.
        uint16_t negatedA, negatedB;
        bool equal;
    } rows[] = {
        {"all actions, masks differ", type1, zeros, 1, 0, 0, 0, true},
        {"all change actions, masks differ", type1, none, 0, 1, 0, 0, true},
        {"no mask and 41 unticked", none, zeros, 0, 0, 0, 0, true},
        {"a short mask and the same ticks in 41", std::string("\1\0\0", 3), type1, 0, 0, 0, 0, true},
        {"a tick beyond type 41 does not count", type42, zeros, 0, 0, 0, 0, true},
        {"type 41 ticked in one", type41, zeros, 0, 0, 0, 0, false},
        {"type 1 ticked in one, no mask in the other", type1, none, 0, 0, 0, 0, false},
        {"negation 1 and 2", type1, type1, 0, 0, 1, 2, true},
        {"negated and not", type1, type1, 0, 0, 1, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto a = read(row.maskA, row.allActions, row.allChange, row.negatedA);
        const auto b = read(row.maskB, row.allActions, row.allChange, row.negatedB);
        EXPECT_EQ(row.equal, a->CompareRules(b.get()));
        // Asked in both directions, because the shorter mask may be on either side and the answer
        // must not depend on that.
        EXPECT_EQ(row.equal, b->CompareRules(a.get()));
    }
    // The flags themselves always count.
    EXPECT_FALSE(read(zeros, 1, 0)->CompareRules(read(zeros, 0, 0).get()));
    // Each rule has one flag set, but not the same one, so they differ although neither has a
    // ticked type.
    EXPECT_FALSE(read(zeros, 0, 1)->CompareRules(read(zeros, 1, 0).get()));
    // A flag counts as set or not set; 2 and 1 are the same to the comparison.
    EXPECT_TRUE(read(zeros, 2, 0)->CompareRules(read(zeros, 1, 0).get()));
}

TEST(CMOXHistoryMatchRule, MaskEditing) {
    CMOXHistoryMatchRule rule;
    // 0 and 42 lie just outside the types 1 to 41. Adding them is ignored and must not write
    // outside the mask, which stays 41 zero bytes.
    rule.AddEventTypeToRule(static_cast<MOXEventType>(0));
    rule.AddEventTypeToRule(static_cast<MOXEventType>(42));
    CZQBuffer bytes;
    rule.GetEventMaskToByteArray(bytes);
    EXPECT_EQ(std::string(41, '\0'), std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetLength()));
    CAdvDynamicArray types(4);
    types.AddUInt32(1);
    types.AddUInt32(41);
    // An unknown type in the list is skipped without spoiling the valid ones around it.
    types.AddUInt32(99);
    rule.SetEventTypesToRuleFromList(&types);
    EXPECT_TRUE(rule.IsEventSelectedInRule(kMOXEventAddedToRepository));
    EXPECT_TRUE(rule.IsEventSelectedInRule(kMOXEventRemoveSharedFile));
    rule.RemoveEventTypeFromRule(kMOXEventAddedToRepository);
    EXPECT_FALSE(rule.IsEventSelectedInRule(kMOXEventAddedToRepository));
    // A null list unticks what was set before, while the mask keeps its 41 bytes.
    rule.SetEventTypesToRuleFromList(nullptr);
    EXPECT_FALSE(rule.IsEventSelectedInRule(kMOXEventRemoveSharedFile));
    EXPECT_EQ(41, rule.GetEventMaskLength());

    struct Row {
        // Input of 3 bytes is stretched to 41 with the added types unticked, 50 bytes are cut to
        // 41, and empty input leaves no mask at all.
        uint32_t length;
        uint16_t maskLength;
        bool type3, type41;
    } rows[] = {{0, 0, false, false}, {3, 41, true, false}, {41, 41, true, true}, {50, 41, true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.length);
        CZQBuffer in;
        // The bytes have the value 5: a nonzero byte counts as a tick, not just 1.
        in.AppendToBuffer(std::string(row.length, '\x05').data(), row.length);
        // One rule goes through all rows, so this call has to replace the mask left by the row
        // before.
        rule.SetEventMaskFromByteArray(in);
        EXPECT_EQ(row.maskLength, rule.GetEventMaskLength());
        EXPECT_EQ(row.type3, rule.IsEventSelectedInRule(kMOXEventAddedFromBranch));
        EXPECT_EQ(row.type41, rule.IsEventSelectedInRule(kMOXEventRemoveSharedFile));
        // Type 42 stays unselected even after 50 nonzero bytes were given, since the mask ends at
        // 41.
        EXPECT_FALSE(rule.IsEventSelectedInRule(static_cast<MOXEventType>(42)));
    }
}

TEST(CMOXHistoryMatchRule, EventTypeSelection) {
    struct Row {
        const char* name;
        uint8_t all, allChange;
        int16_t negated;
        std::vector<int> ticked;
        int type;
        // included is the answer after negation. forCoverage is narrower: all change actions
        // includes types 10 and 39, but just 39 counts for coverage. canAnyPass concerns the whole
        // rule and is false when no type can get through, as in a new rule or with all actions
        // negated.
        bool included, forCoverage, canAnyPass;
    } rows[] = {
        {"new rule", 0, 0, 0, {}, 4, false, false, false},
        {"ticked", 0, 0, 0, {4}, 4, true, true, true},
        {"ticked, negated", 0, 0, 1, {4}, 4, false, false, true},
        {"other type, negated", 0, 0, 1, {4}, 10, true, false, true},
        {"type 0 negated", 0, 0, 1, {4}, 0, true, false, true},
        {"beyond the mask negated", 0, 0, 1, {4}, 42, true, false, true},
        {"all change: remove", 0, 1, 0, {}, 10, true, false, true},
        {"all change: rollback changes", 0, 1, 0, {}, 39, true, true, true},
        {"all change: add from branch", 0, 1, 0, {}, 3, false, false, true},
        {"all change: promote", 0, 1, 0, {}, 7, false, false, true},
        {"all change negated", 0, 1, 1, {}, 7, true, false, true},
        {"all actions", 1, 0, 0, {}, 3, true, true, true},
        {"all actions beat all change", 1, 1, 0, {}, 3, true, true, true},
        {"all actions negated", 1, 0, 1, {}, 3, false, false, false},
        {"all actions negated, type 0", 1, 0, 1, {}, 0, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CMOXHistoryMatchRule rule;
        // All actions is looked at before all change actions: with both set, type 3 is included,
        // which all change actions alone would leave out.
        rule.m_allActions = row.all;
        rule.m_allChangeActions = row.allChange;
        rule.m_negated = row.negated;
        for (int t : row.ticked) rule.AddEventTypeToRule(static_cast<MOXEventType>(t));
        const auto type = static_cast<MOXEventType>(row.type);
        EXPECT_EQ(row.included, rule.IsEventTypeIncludedInRule(type));
        EXPECT_EQ(row.forCoverage, rule.IsEventTypeIncludedInRuleForCodeReviewCoverageReport(type));
        EXPECT_EQ(row.canAnyPass, rule.CanAnyEventPassRule());
    }
    CMOXHistoryMatchRule negatedFull;
    negatedFull.m_negated = 1;
    // Ticking all 41 types and negating leaves nothing to pass, the same as negating all actions.
    for (int t = 1; t <= 41; ++t) negatedFull.AddEventTypeToRule(static_cast<MOXEventType>(t));
    EXPECT_FALSE(negatedFull.CanAnyEventPassRule());

    int reportable = 0;
    // Runs one step past both ends of the valid types. The true answers add up as ones, so marking
    // one more type as reportable changes the total.
    for (int t = 0; t <= 42; ++t) reportable += CMOXHistoryMatchRule::IsEventReportable(static_cast<MOXEventType>(t));
    EXPECT_EQ(29, reportable);
    EXPECT_FALSE(CMOXHistoryMatchRule::IsEventReportable(kMOXEventLabeled));
}

TEST(CMOXHistoryMatchRule, WhetherTheFileHistoryIsNeeded) {
    struct Row {
        int16_t negated;
        uint8_t allChange, allUsers;
        const char* name;
        // The history can be skipped just when the rule is not negated, takes all change actions
        // and does not restrict the user. No names or the all users flag both count as
        // unrestricted, so bob matters in the third row but not in the second.
        bool needed;
    } rows[] = {
        {0, 1, 0, nullptr, false}, {0, 1, 1, "bob", false}, {0, 1, 0, "bob", true},
        {1, 1, 0, nullptr, true},  {0, 0, 0, nullptr, true},
    };
    for (const Row& row : rows) {
        CMOXHistoryMatchRule rule;
        rule.m_negated = row.negated;
        rule.m_allChangeActions = row.allChange;
        rule.m_userRule.m_allUsers = row.allUsers;
        // A null name leaves the name list empty.
        if (row.name) rule.m_userRule.m_userNames.AddStringToList(CZQString(row.name));
        EXPECT_EQ(row.needed, rule.DoesRuleNeedFileHistoryEventList()) << row.negated << row.allChange << row.allUsers;
    }
    // A new state history rule asks for the history even with no condition filled in.
    EXPECT_TRUE(CMOXStateHistoryMatchRule().DoesRuleNeedFileHistoryEventList());
}

TEST(CMOXHistoryMatchRule, TypesLabelsAndUsersOfEvents) {
    FixedClock clock;
    const CVRDateTime when = At(kNow - 3600);
    struct Row {
        const char* name;
        // A labelled event also counts as type 8. A type 4 event with a label passes when 8 is
        // ticked and 4 is not; under negation with 4 ticked it passes because 8 is not excluded,
        // and fails once both are ticked.
        std::vector<int> ticked;
        int16_t negated;
        std::vector<const char*> users;
        // 0 means in the list, 1 not in the list and 2 not set. With 2, just an event without a
        // user name passes.
        int16_t userModifier;
        // All users still requires a name: an unnamed event fails here but passes an empty
        // condition. Combined with not in list it lets nobody through.
        uint8_t allUsers;
        int type;
        const char* user;
        // A label does not rescue an event whose own type is outside the mask, as the row with
        // type 42 shows.
        const char* label;
        bool passes;
    } rows[] = {
        {"empty rule", {}, 0, {}, 0, 1, 4, "bob", "", false},
        {"ticked, empty user condition, named event", {4}, 0, {}, 0, 0, 4, "bob", "", false},
        {"ticked, all users", {4}, 0, {}, 0, 1, 4, "bob", "", true},
        {"ticked, no user name, empty condition", {4}, 0, {}, 0, 0, 4, "", "", true},
        {"ticked, no user name, names in the condition", {4}, 0, {"bob"}, 0, 0, 4, "", "", false},
        {"listed user", {4}, 0, {"ann", "bob"}, 0, 0, 4, "bob", "", true},
        {"user names compare case", {4}, 0, {"Bob"}, 0, 0, 4, "bob", "", false},
        {"unlisted user", {4}, 0, {"ann"}, 0, 0, 4, "bob", "", false},
        {"not in list", {4}, 0, {"ann"}, 1, 0, 4, "bob", "", true},
        {"not in list, listed", {4}, 0, {"bob"}, 1, 0, 4, "bob", "", false},
        {"user not set, named event", {4}, 0, {}, 2, 0, 4, "bob", "", false},
        {"user not set, unnamed event", {4}, 0, {}, 2, 0, 4, "", "", true},
        {"all users", {4}, 0, {}, 0, 1, 4, "bob", "", true},
        {"all users, not in list", {4}, 0, {}, 1, 1, 4, "bob", "", false},
        {"all users, unnamed event", {4}, 0, {}, 0, 1, 4, "", "", false},
        {"untick type, label ticked, labelled", {8}, 0, {}, 0, 1, 4, "bob", "REL1", true},
        {"untick type, label ticked, no label", {8}, 0, {}, 0, 1, 4, "bob", "", false},
        {"negated, label unticked, labelled", {4}, 1, {}, 0, 1, 4, "bob", "REL1", true},
        {"negated, label ticked, labelled", {4, 8}, 1, {}, 0, 1, 4, "bob", "REL1", false},
        {"label beyond the mask", {8}, 0, {}, 0, 1, 42, "bob", "REL1", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CMOXHistoryMatchRule rule;
        for (int t : row.ticked) rule.AddEventTypeToRule(static_cast<MOXEventType>(t));
        rule.m_negated = row.negated;
        for (const char* u : row.users) rule.m_userRule.m_userNames.AddStringToList(CZQString(u));
        rule.m_userRule.m_modifier = row.userModifier;
        rule.m_userRule.m_allUsers = row.allUsers;
        EXPECT_EQ(row.passes, rule.DoesEventPassRule(Event(row.type, row.user, when, row.label).get()));
    }
    // A null event is answered with false rather than dereferenced.
    EXPECT_FALSE(CMOXHistoryMatchRule().DoesEventPassRule(nullptr));
}

// The date condition over event dates: absolute ranges, named periods and
// the last or next units, each at its limits and one second past them.
TEST(CMOXHistoryMatchRule, DatesOfEventsAtTheLimits) {
    FixedClock clock;
    const int64_t day = 86400;
    // kNow is noon UTC, so twelve hours back is midnight, the first second of the day.
    const int64_t today = kNow - 12 * 3600;  // 2026-03-11 00:00:00
    // kNow falls on a Wednesday, and the week begins on Sunday, three days earlier.
    const int64_t sunday = today - 3 * day;  // 2026-03-08
    struct Row {
        const char* name;
        // Mode 0 is all dates, 1 an absolute range, 2 a named period and 3 the last or next units.
        // Modifier 0 is a plain test, 1 negates it and 2 asks for no date whatever the mode.
        // Comparison 1 is equal, 2 before, 3 after and 4 between; 7 matches nothing.
        int16_t mode, modifier, comparison, period, unit;
        // Days are whole days: the last 7 start at midnight seven days back. Hours run from the
        // current second: the last 3 start at kNow - 10800 and do not reach later today.
        int32_t count;
        // 0 leaves that end of the range unset.
        int64_t from, through;
        int64_t when;  // -1: no date
        // Ranges include both ends: for 1000 to 2000, 1000 and 2000 pass while 999 and 2001 fail.
        // An undated event fails a plain condition but passes its negation.
        bool passes;
    } rows[] = {
        {"all dates, dated", 0, 0, 1, 0, 0, 0, 0, 0, 1000, true},
        {"all dates, undated", 0, 0, 1, 0, 0, 0, 0, 0, -1, false},
        {"all dates is not, undated", 0, 1, 1, 0, 0, 0, 0, 0, -1, true},
        {"is not set, undated", 1, 2, 4, 0, 0, 0, 0, 0, -1, true},
        {"is not set, dated", 2, 2, 1, 0, 0, 0, 0, 0, 1000, false},
        {"between, first second", 1, 0, 4, 0, 0, 0, 1000, 2000, 1000, true},
        {"between, before the first", 1, 0, 4, 0, 0, 0, 1000, 2000, 999, false},
        {"between, last second", 1, 0, 4, 0, 0, 0, 1000, 2000, 2000, true},
        {"between, after the last", 1, 0, 4, 0, 0, 0, 1000, 2000, 2001, false},
        {"not between, after the last", 1, 1, 4, 0, 0, 0, 1000, 2000, 2001, true},
        {"not between, undated", 1, 1, 4, 0, 0, 0, 1000, 2000, -1, true},
        {"between, undated", 1, 0, 4, 0, 0, 0, 1000, 2000, -1, false},
        {"equal to, last second of the day", 1, 0, 1, 0, 0, 0, today, 0, today + day - 1, true},
        {"equal to, next day", 1, 0, 1, 0, 0, 0, today, 0, today + day, false},
        {"not equal to, next day", 1, 1, 1, 0, 0, 0, today, 0, today + day, true},
        {"before, one second before", 1, 0, 2, 0, 0, 0, 1000, 0, 999, true},
        {"before, at", 1, 0, 2, 0, 0, 0, 1000, 0, 1000, false},
        {"after, at", 1, 0, 3, 0, 0, 0, 1000, 0, 1000, false},
        {"after, one second after", 1, 0, 3, 0, 0, 0, 1000, 0, 1001, true},
        {"comparison 7", 1, 0, 7, 0, 0, 0, 1000, 2000, 1500, false},
        {"today, first second", 2, 0, 1, 0, 0, 0, 0, 0, today, true},
        {"today, a second before", 2, 0, 1, 0, 0, 0, 0, 0, today - 1, false},
        {"today, last second", 2, 0, 1, 0, 0, 0, 0, 0, today + day - 1, true},
        {"today, a second after", 2, 0, 1, 0, 0, 0, 0, 0, today + day, false},
        {"not today, a second after", 2, 1, 1, 0, 0, 0, 0, 0, today + day, true},
        {"this week from Sunday", 2, 0, 1, 2, 0, 0, 0, 0, sunday, true},
        {"this week, Saturday before", 2, 0, 1, 2, 0, 0, 0, 0, sunday - 1, false},
        {"this week, Saturday last second", 2, 0, 1, 2, 0, 0, 0, 0, sunday + 7 * day - 1, true},
        {"this week, next Sunday", 2, 0, 1, 2, 0, 0, 0, 0, sunday + 7 * day, false},
        {"last hour, an hour ago", 2, 0, 1, 5, 0, 0, 0, 0, kNow - 3600, true},
        {"last hour, a second more", 2, 0, 1, 5, 0, 0, 0, 0, kNow - 3601, false},
        {"last hour, a second ahead", 2, 0, 1, 5, 0, 0, 0, 0, kNow + 1, false},
        {"period 13 is now only", 2, 0, 1, 13, 0, 0, 0, 0, kNow, true},
        {"last 0 days, today", 3, 0, 1, 0, 0, 0, 0, 0, today, true},
        {"last 0 days, yesterday", 3, 0, 1, 0, 0, 0, 0, 0, today - 1, false},
        {"last 7 days, first second", 3, 0, 1, 0, 0, 7, 0, 0, today - 7 * day, true},
        {"last 7 days, a second before", 3, 0, 1, 0, 0, 7, 0, 0, today - 7 * day - 1, false},
        {"last 3 hours, limit", 3, 0, 1, 0, 4, 3, 0, 0, kNow - 3 * 3600, true},
        {"last 3 hours, a second before", 3, 0, 1, 0, 4, 3, 0, 0, kNow - 3 * 3600 - 1, false},
        {"last 3 hours, later today", 3, 0, 1, 0, 4, 3, 0, 0, kNow + 1, false},
        {"next 2 days, last second", 3, 0, 1, 0, 5, 2, 0, 0, today + 3 * day - 1, true},
        {"next 2 days, a second after", 3, 0, 1, 0, 5, 2, 0, 0, today + 3 * day, false},
        {"not in the next 2 days, a second after", 3, 1, 1, 0, 5, 2, 0, 0, today + 3 * day, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CMOXHistoryMatchRule rule;
        // Types and users are opened fully, so the date condition alone decides the result.
        rule.m_allActions = 1;
        rule.m_userRule.m_allUsers = 1;
        CMOXDateTimeRule& date = rule.m_dateRule;
        date.m_mode = row.mode;
        date.m_modifier = row.modifier;
        date.m_comparison = row.comparison;
        date.m_period = row.period;
        date.m_unit = row.unit;
        date.m_count = row.count;
        if (row.from) date.m_from = At(row.from);
        if (row.through) date.m_through = At(row.through);
        // Left as constructed, this is the undated case that the rows write as -1.
        CVRDateTime when;
        if (row.when >= 0) when = At(row.when);
        EXPECT_EQ(row.passes, rule.DoesEventPassRule(Event(4, "bob", when).get()));
        // The date rule is also asked directly and must agree with the history rule that contains
        // it.
        EXPECT_EQ(row.passes, date.DoesDataPassThisRule(when));
    }
}

TEST(CMOXDateTimeRule, MonthsClampAndCopies) {
    // 2026-01-31 12:00 UTC: the next month ends on the last second of February.
    static const time_t january31 = 1769860800;
    ScopedTZ tz("UTC");
    // The lambda may read january31 without a capture because it is static; a lambda with a
    // capture could not become a function pointer.
    CVRDateTime::SetCurrentTimeSource([]() { return january31; });
    CMOXDateTimeRule rule(9);
    rule.m_mode = 3;
    // Unit 7 counts months forward, so the range reaches from today to the same day next month, or
    // to the last day if that month is shorter.
    rule.m_unit = 7;
    rule.m_count = 1;
    EXPECT_TRUE(rule.DoesDataPassInTheLast(At(1772323199)));   // 2026-02-28 23:59:59
    EXPECT_FALSE(rule.DoesDataPassInTheLast(At(1772323200)));  // 2026-03-01 00:00:00
    // No FixedClock is used here, so the time source has to be reset by hand, or the January date
    // would stay in force for later tests.
    CVRDateTime::SetCurrentTimeSource(nullptr);
    CMOXDateTimeRule copy(0);
    copy.CopyFrom(rule);
    EXPECT_TRUE(copy.CompareRules(&rule));
    // The copy was built with field 0 and takes over 9, so CopyFrom carries the field ID as well.
    EXPECT_EQ(9u, copy.m_fieldID);
}

// The last/next n months or years step the local calendar, the day clamped
// to the month's length, in any zone: a UTC step would move the local date
// by a day near a month's end.
time_t g_localNow = 0;
// Reads a global because a function pointer cannot carry the date of the current row.
time_t LocalNow() { return g_localNow; }

TEST(CMOXDateTimeRule, MonthAndYearStepsFollowTheLocalCalendar) {
    struct Ymd {
        int y, m, d;
    };
    const struct Row {
        const char* zone;
        Ymd today;
        // Units 2 and 3 go back by months and years, 7 and 8 go forward. One month back from 31
        // March 2025 gives 28 February, and one year back from 29 February 2024 gives 28 February
        // 2023.
        int16_t unit;
        int32_t count;
        // The range covers whole local days, from 00:00:00 on the start date to 23:59:59 on the
        // end date.
        Ymd start, end;
    } rows[] = {
        {"UTC", {2025, 3, 31}, 2, 1, {2025, 2, 28}, {2025, 3, 31}},
        {"Europe/Berlin", {2025, 3, 31}, 2, 1, {2025, 2, 28}, {2025, 3, 31}},
        {"Europe/Berlin", {2025, 5, 31}, 2, 1, {2025, 4, 30}, {2025, 5, 31}},
        {"Europe/Berlin", {2024, 2, 29}, 3, 1, {2023, 2, 28}, {2024, 2, 29}},
        {"Australia/Sydney", {2025, 3, 31}, 2, 2, {2025, 1, 31}, {2025, 3, 31}},
        {"America/New_York", {2025, 1, 30}, 7, 1, {2025, 1, 30}, {2025, 2, 28}},
        {"America/New_York", {2024, 2, 29}, 8, 1, {2024, 2, 29}, {2025, 2, 28}},
    };
    for (const Row& row : rows) {
        // The zone must be set before mktime runs, since mktime reads the fields as local time.
        ScopedTZ tz(row.zone);
        struct tm noon = {};
        noon.tm_year = row.today.y - 1900;
        noon.tm_mon = row.today.m - 1;
        noon.tm_mday = row.today.d;
        // Noon is far from both midnights, so an hour of daylight saving cannot move the date.
        noon.tm_hour = 12;
        // -1 lets mktime work out itself whether daylight saving applies on that day.
        noon.tm_isdst = -1;
        g_localNow = mktime(&noon);
        CVRDateTime::SetCurrentTimeSource(&LocalNow);
        CVRDateTime start, end;
        CMOXDateTimeRule::GetUnitRange(row.unit, row.count, start, end);
        // Reset right after the call under test, before the checks and the next row.
        CVRDateTime::SetCurrentTimeSource(nullptr);
        const auto local = [](const CVRDateTime& v) {
            CVRDateTime l;
            // The value is shifted to local time first and then split with the GMT routine, so the
            // zone is applied once and not twice.
            v.ConvertGMTDateTimeToLocal(l);
            ZQtmStruct tm;
            l.ConvertToZQTmStructGMT(tm);
            char text[64];
            // The year is printed as it stands, unlike in struct tm, where 1900 has to be added.
            // The month counts from 0 and needs the 1.
            snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", int(tm.tm_year), int(tm.tm_mon + 1),
                     int(tm.tm_mday), int(tm.tm_hour), int(tm.tm_min), int(tm.tm_sec));
            return std::string(text);
        };
        const auto text = [](const Ymd& d, const char* clock) {
            char t[64];
            snprintf(t, sizeof t, "%04d-%02d-%02d %s", d.y, d.m, d.d, clock);
            return std::string(t);
        };
        SCOPED_TRACE(std::string(row.zone) + " unit " + std::to_string(row.unit));
        EXPECT_EQ(text(row.start, "00:00:00"), local(start));
        EXPECT_EQ(text(row.end, "23:59:59"), local(end));
    }
}

TEST(CMOXStateHistoryMatchRule, StatesOfEvents) {
    FixedClock clock;
    const CVRDateTime when = At(kNow);
    auto stateEvent = [&](uint32_t state, const char* user) {
        auto e = Event(kMOXEventStateChanged, user, when);
        // The static_cast is valid because the event was built as kMOXEventStateChanged one line
        // above; with another type it would be undefined behavior.
        static_cast<CMOXEventStateChanged&>(*e).SetStateID(state);
        return e;
    };
    struct Row {
        const char* name;
        std::vector<uint32_t> ids;
        int16_t modifier;
        // The all flag passes state 2 without any ID listed. Together with not in list it passes
        // nothing.
        uint8_t all;
        const char* user;  // the condition's one name, or null
        // Type 31 is checked against the state condition. Type 1 skips that condition but must
        // still meet the user condition, and types 4 and 36 are refused even with the all flag
        // set.
        int type;
        uint32_t state;
        bool passes;
    } rows[] = {
        {"listed state", {3}, 0, 0, nullptr, 31, 3, true},
        {"unlisted state", {3}, 0, 0, nullptr, 31, 2, false},
        {"empty list", {}, 0, 0, nullptr, 31, 2, false},
        {"any signature state", {}, 0, 1, nullptr, 31, 2, true},
        {"not in list, unlisted", {3}, 1, 0, nullptr, 31, 2, true},
        {"not in list, listed", {3}, 1, 0, nullptr, 31, 3, false},
        {"not in list with the all flag", {}, 1, 1, nullptr, 31, 2, false},
        {"an add skips the states", {3}, 0, 0, nullptr, 1, 2, true},
        {"an add of another user", {3}, 0, 0, "ann", 1, 2, false},
        {"a check-in never passes", {}, 0, 1, nullptr, 4, 0, false},
        {"a move never passes", {}, 0, 1, nullptr, 36, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CMOXStateHistoryMatchRule rule;
        for (uint32_t id : row.ids) rule.m_stateRule.m_ids.AddUInt32(id);
        rule.m_stateRule.m_modifier = row.modifier;
        rule.m_stateRule.m_allItems = row.all;
        // Without a name the user condition is opened to all users, so that the state decides.
        if (row.user)
            rule.m_userRule.m_userNames.AddStringToList(CZQString(row.user));
        else
            rule.m_userRule.m_allUsers = 1;
        // The state goes just into events of type 31; for the other rows the number in the table
        // is unused.
        auto e = row.type == 31 ? stateEvent(row.state, "bob") : Event(row.type, "bob", when);
        EXPECT_EQ(row.passes, rule.DoesEventPassRule(e.get()));
    }
    EXPECT_FALSE(CMOXStateHistoryMatchRule().DoesEventPassRule(nullptr));
    EXPECT_TRUE(CMOXStateHistoryMatchRule::IsEventTypeIncludedInRule(kMOXEventStateChanged));
    EXPECT_FALSE(CMOXStateHistoryMatchRule::IsEventTypeIncludedInRule(kMOXEventCheckedIn));
}

TEST(CMOXHistoryMatchRule, PruningKeepsThePassingEventsInOrder) {
    FixedClock clock;
    CMOXEventList events;
    const char* users[] = {"ann", "bob", "ann", "cy", "ann"};
    // release() passes the event to the list. Each one is a second older than the one before, so
    // the timestamps tell later which events survived.
    for (int i = 0; i < 5; ++i) events.AddMOXEventToList(Event(4, users[i], At(kNow - i)).release(), false);
    // Belongs to ann as well, so its type is the sole reason for its removal.
    events.AddMOXEventToList(Event(kMOXEventStateChanged, "ann", At(kNow)).release(), false);
    CMOXHistoryMatchRule rule;
    rule.AddEventTypeToRule(kMOXEventCheckedIn);
    rule.m_userRule.m_userNames.AddStringToList(CZQString("ann"));
    rule.RemoveEventsNotPassingRule(events);
    ASSERT_EQ(3u, events.GetCount());
    for (uint32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ("ann", Text(events.FetchMOXEventAt(i)->GetUserName()));
        // The check-ins of ann were made with i = 0, 2 and 4, so kNow, kNow - 2 and kNow - 4
        // remain, in that order.
        EXPECT_EQ(kNow - 2 * (i - 1), events.FetchMOXEventAt(i)->GetTimestamp().GetSecondsSince1970GMT());
    }
    CMOXStateHistoryMatchRule states;
    states.m_stateRule.m_allItems = 1;
    states.RemoveEventsNotPassingRule(events);
    // The three events left are check-ins, which the state rule refuses. A loop that skipped the
    // neighbour of a removed event would leave one behind.
    EXPECT_EQ(0u, events.GetCount());
}

TEST(CMOXHistoryMatchRule, Sentences) {
    CMOXHistoryMatchRule rule;
    // The name passed in does not appear: a history rule's sentence has its own fixed opening.
    EXPECT_EQ(
        "where user [is in list] [<no users>] and has performed an action that [is in list] [<no actions>] where "
        "date [is] [all dates]",
        Text(rule.GetSummaryText(CZQString("ignored"), false)));
    rule.AddEventTypeToRule(kMOXEventFileMoved);
    rule.AddEventTypeToRule(kMOXEventRepoMoved);
    rule.AddEventTypeToRule(kMOXEventAttachedToDefect);
    rule.AddEventTypeToRule(kMOXEventLabeled);  // not reportable
    rule.m_negated = 1;
    rule.m_userRule.m_userNames.AddStringToList(CZQString("zoe"));
    rule.m_userRule.m_userNames.AddStringToList(CZQString("adam"));
    const std::string ticked = Text(rule.GetSummaryText(CZQString(), false));
    // The names come out sorted, although zoe was added before adam.
    EXPECT_TRUE(Has(ticked, "where user [is in list] [adam, zoe] and has performed an action that [is not in list] ["))
        << ticked;
    // File and folder moves have the same wording and are not merged, hence Move twice. Labeled is
    // ticked but left out as not reportable.
    EXPECT_TRUE(Has(ticked, ", Move, Move] where date")) << ticked;
    EXPECT_FALSE(Has(ticked, "%")) << ticked;
    // The flag replaces the list of ticked types in the sentence, and all actions set below
    // replaces this flag in turn, the same precedence as in the event check.
    rule.m_allChangeActions = 1;
    EXPECT_TRUE(Has(Text(rule.GetSummaryText(CZQString(), false)), "[<all change actions>]"));
    rule.m_allActions = 1;
    rule.m_dateRule.m_mode = 3;
    // Unit 6 counts weeks forward, which turns the wording to in the next.
    rule.m_dateRule.m_unit = 6;
    rule.m_dateRule.m_count = 5;
    EXPECT_TRUE(Has(Text(rule.GetSummaryText(CZQString(), false)),
                    "[<all actions>] where date [is] in the next [5] [weeks]"));

    CMOXStateHistoryMatchRule states;
    // An empty state list prints as bare brackets, while an empty user list gets a placeholder
    // text.
    EXPECT_EQ("where user [is in list] [<no users>] and has changed state to [is in list] [] where date [is] [all dates]",
              Text(states.GetSummaryText(CZQString(), false)));
    states.m_stateRule.m_ids.AddUInt32(2);
    states.m_stateRule.m_ids.AddUInt32(7);
    EXPECT_TRUE(Has(Text(states.GetSummaryText(CZQString(), false)), " [is in list] [2, 7] where date"));
    states.m_stateRule.m_allItems = 1;
    // With the all flag set, the modifier is left out of the sentence, so not in list does not
    // show.
    states.m_stateRule.m_modifier = 1;
    states.m_dateRule.m_modifier = 2;
    EXPECT_EQ(
        "where user [is in list] [<no users>] and has changed state to [<any signature required state>] where date "
        "[is not set]",
        Text(states.GetSummaryText(CZQString(), false)));
}

TEST(CMOXDateTimeRule, Sentences) {
    ScopedTZ tz("UTC");
    struct Row {
        int16_t mode, modifier, comparison, period, unit;
        int32_t count;
        // Whether times may be shown; the rows here print no absolute date, so it makes no
        // difference to them.
        bool withTime;
        // Not set drops the rest of the sentence even in mode 3, and period 13 has no name, so the
        // sentence ends after the modifier.
        const char* expected;
    } rows[] = {
        {0, 0, 1, 0, 0, 0, true, "Date [is] [all dates]"},
        {0, 1, 1, 0, 0, 0, true, "Date [is not] [all dates]"},
        {3, 2, 1, 0, 0, 0, true, "Date [is not set]"},
        {2, 0, 1, 6, 0, 0, true, "Date [is] [last week]"},
        {2, 0, 1, 13, 0, 0, true, "Date [is]"},
        {3, 0, 1, 0, 4, 3, true, "Date [is] in the last [3] [hours]"},
        {3, 1, 1, 0, 6, 5, true, "Date [is not] in the next [5] [weeks]"},
        {3, 0, 1, 0, 12, 2, true, "Date [is] in the next [2] [years]"},
    };
    for (const Row& row : rows) {
        CMOXDateTimeRule rule;
        rule.m_mode = row.mode;
        rule.m_modifier = row.modifier;
        rule.m_comparison = row.comparison;
        rule.m_period = row.period;
        rule.m_unit = row.unit;
        rule.m_count = row.count;
        EXPECT_EQ(row.expected, Text(rule.GetSummaryText(CZQString("Date"), row.withTime)));
    }
    CMOXDateTimeRule absolute;
    absolute.m_mode = 1;
    absolute.m_from = At(1773230400);
    CZQString date, dateTime;
    // The expected date texts come from the same formatting calls, so the test does not depend on
    // how the platform writes a short date.
    absolute.m_from.GetShortDateLocal(date);
    absolute.m_from.GetShortDateTimeLocal(dateTime);
    // Equal to compares whole days, so just the date is printed although times were asked for.
    // Between prints the time as well.
    EXPECT_EQ("D [is] [equal to] [" + Text(date) + "]", Text(absolute.GetSummaryText(CZQString("D"), true)));
    absolute.m_comparison = 4;
    absolute.m_through = absolute.m_from;
    EXPECT_EQ("D [is] [between] [" + Text(dateTime) + "] and [" + Text(dateTime) + "]",
              Text(absolute.GetSummaryText(CZQString("D"), true)));
}
