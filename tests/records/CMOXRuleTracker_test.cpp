// The tracker item number, external attachment ID and security group ID
// rules, and "the current user" inside history rules and groups.
#include "records/CMOXRuleTracker.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXEvent.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXHistoryMatchRule.h"
#include "records/CMOXSecurityGroup.h"
#include "support/WireRoundTrip.h"

namespace {

// The length is passed along with the pointer, so the comparison covers the whole string and does
// not stop at a zero byte inside it.
std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// Returns a heap rule that the caller must own, through a unique_ptr or by adding it to a list.
// The list numbers are set even though kBetween does not use them, because the wire form carries
// them under any comparison.
CMOXZQItemNumberRule* ItemNumber() {
    auto* rule = new CMOXZQItemNumberRule();
    rule->m_fieldID = 17;
    rule->m_firstNumber = 5;
    rule->m_secondNumber = 10;
    rule->m_comparison = CMOXZQItemNumberRule::kBetween;
    rule->m_connection.SetConnectionName(CZQString("Bugs"));
    rule->m_connection.SetZQDatabaseName(CZQString("Web"));
    // The numbers go in unsorted on purpose: the wire bytes keep 40 before 5, while the sentence
    // for an in-list rule shows them sorted.
    rule->m_numbers.AddUInt32(40);
    rule->m_numbers.AddUInt32(5);
    return rule;
}

// Leaves both flags as constructed, which is why the expected bytes end in 1 for "does" and 0 for
// the regular expression. The caller owns the result.
CMOXExternalAttachmentIdRule* Attachment() {
    auto* rule = new CMOXExternalAttachmentIdRule();
    rule->m_fieldID = 24;
    rule->m_connectionName = CZQString("Jira");
    rule->m_pattern = CZQString("BUG-*");
    return rule;
}

// Modifier 1 turns the list into "is not in list", so files in groups 3 and 9 are the ones kept
// out. The caller owns the result.
CMOXGroupIdRule* Groups() {
    auto* rule = new CMOXGroupIdRule(CMOXGroupIdRule::kFieldSecurityGroupName);
    rule->m_ids.AddUInt32(3);
    rule->m_ids.AddUInt32(9);
    rule->m_modifier = 1;
    return rule;
}

// The three rules as ItemNumber, Attachment and Groups write them.
const std::string kItemNumberBytes(
    "\x0c\0\0\0" "\xff\xff\xff\xff" "\0\0" "\x11\0\0\0" "\0\0\0\0"
    "\x05\0\0\0" "\x0a\0\0\0" "\x01" "\x04\0"
    // the connection: record base, name, address, port, project, project
    // id, order, UUID, key
    "\xff\xff\xff\xff" "\0\0" "\x04\0\0\0" "Bugs" "\0\0\0\0" "\0\0\0\0" "\x03\0\0\0" "Web"
    "\0\0\0\0" "\0\0\0\0" "\0\0\0\0" "\0\0\0\0"
    // the number list: item size, count, items
    "\x04\0\0\0" "\x02\0\0\0" "\x28\0\0\0" "\x05\0\0\0",
    90);
// The explicit length is needed because the literal holds zero bytes and a plain C string would
// end at the first one. The count is 18 bytes of common rule data (type 4, record ID 4, two zero
// bytes, field ID 4, four zero bytes), then 4 + 4 for "Jira", 4 + 5 for the pattern and two
// one-byte flags: 18 + 8 + 9 + 2 = 37.
const std::string kAttachmentBytes(
    "\x0f\0\0\0" "\xff\xff\xff\xff" "\0\0" "\x18\0\0\0" "\0\0\0\0"
    "\x04\0\0\0" "Jira" "\x05\0\0\0" "BUG-*" "\x01" "\0",
    37);
// After the same 18 common bytes comes the ID list as item size 4, count 2 and the two items (16
// bytes), then the modifier in two bytes and the all-items flag in one: 18 + 16 + 2 + 1 = 37. A
// changed field width shows up here as a mismatch.
const std::string kGroupBytes(
    "\x10\0\0\0" "\xff\xff\xff\xff" "\0\0" "\x19\0\0\0" "\0\0\0\0"
    "\x04\0\0\0" "\x02\0\0\0" "\x03\0\0\0" "\x09\0\0\0" "\x01\0" "\0",
    37);

TEST(CMOXRuleTrackerWire, EachKindWritesItsBytes) {
    // The three builders return different pointer types; std::function converts them to CMOXRule*,
    // so one table can hold them all.
    const struct {
        const char* name;
        std::function<CMOXRule*()> make;
        const std::string& bytes;
    } rows[] = {
        {"item number", ItemNumber, kItemNumberBytes},
        {"external attachment", Attachment, kAttachmentBytes},
        {"group id", Groups, kGroupBytes},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CMOXRule> rule(row.make());
        CZQReqBuffer b;
        rule->WriteMembersToReqBuffer(b);
        EXPECT_EQ(row.bytes, tmoxtest::Details(b));
        // A copy goes through the same bytes and restricts the same way.
        std::unique_ptr<CMOXRule> copy(rule->Clone());
        // Stops here on a null clone, since the next line calls through the pointer.
        ASSERT_TRUE(copy);
        EXPECT_TRUE(copy->CompareRules(rule.get()));
    }
}

TEST(CMOXRuleTrackerWire, AloneInAListAndInAGroupRoundTrip) {
    // AddRule hands the heap rules over to the list, so the helper frees nothing itself.
    auto writeAll = [](CMOXRuleList& list) {
        list.AddRule(ItemNumber());
        list.AddRule(Attachment());
        list.AddRule(Groups());
    };
    const tmoxtest::RoundTripRow rows[] = {
        {"alone",
         [](CZQReqBuffer& b) {
             // The temporary unique_ptr lives until the end of the statement, so the rule is freed
             // only after its bytes are in the buffer.
             std::unique_ptr<CMOXRule>(ItemNumber())->WriteMembersToReqBuffer(b);
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             int type = 0;
             // The type code is written by the rule but not read by it: the reader must take it
             // off the buffer first, allocate the matching class from it and then let
             // ReadMembersFromReqBuffer read the rest. Without this step the members would be read
             // four bytes too early.
             in.GetDetail(&type);
             std::unique_ptr<CMOXRule> rule(CMOXRuleList::AllocateObjectFromType(type));
             ASSERT_TRUE(rule);
             EXPECT_TRUE(rule->ReadMembersFromReqBuffer(in));
             rule->WriteMembersToReqBuffer(out);
         }},
        {"in a list",
         [&](CZQReqBuffer& b) {
             CMOXRuleList list;
             writeAll(list);
             list.WriteToReqBuffer(b);
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXRuleList list;
             EXPECT_TRUE(list.ReadFromReqBuffer(in));
             EXPECT_EQ(3u, list.GetCount());
             list.WriteToReqBuffer(out);
         }},
        {"in a group",
         [&](CZQReqBuffer& b) {
             // The group is filled before it joins the list. From then on the list owns the group
             // and, through it, the three rules, so one destructor frees them all.
             auto* group = new CMOXAdvancedListRule();
             group->m_operator = CMOXAdvancedListRule::kOr;
             group->AddRule(ItemNumber());
             group->AddRule(Attachment());
             group->AddRule(Groups());
             CMOXRuleList list;
             list.AddRule(group);
             list.WriteToReqBuffer(b);
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXRuleList list;
             EXPECT_TRUE(list.ReadFromReqBuffer(in));
             ASSERT_EQ(1u, list.GetCount());
             // Positions in a rule list start at 1. The count check above has to come first, as
             // FetchRuleAt gives null for a position outside the list.
             const auto* group = static_cast<const CMOXAdvancedListRule*>(list.FetchRuleAt(1));
             EXPECT_EQ(3u, group->SubRules().GetCount());
             list.WriteToReqBuffer(out);
         }},
    };
    tmoxtest::ExpectRoundTrips(rows);
}

TEST(CMOXRuleTrackerWire, ShortAndHostileInputIsRefused) {
    // A list of one item number rule, as bytes, cut or patched.
    const std::string list = std::string("\x01\0\0\0", 4) + kItemNumberBytes;
    // Offset of the first letter of "Bugs" in the list: 4 for the rule count, 18 common rule
    // bytes, 11 for the two numbers, the "is" flag and the comparison, 6 for the connection's
    // record base and 4 for the name length, 43 in all. Cutting two bytes later leaves "Bu" where
    // four letters are announced.
    const size_t connectionName = 4 + 18 + 11 + 6 + 4;  // inside the connection record
    // The list ends in a 4-byte count and two 4-byte numbers, so the count starts 12 bytes from
    // the end, at 94 - 12 = 82. Going back 6 more bytes passes the 4-byte item size and lands in
    // the middle of the key's length field.
    const size_t countAt = list.size() - 12;            // the number list's count
    // Only the lowest byte is patched. Numbers are little-endian and the other three bytes of the
    // count are already zero, so the byte given is the whole count.
    auto withCount = [&](char count) {
        std::string bytes = list;
        bytes[countAt] = count;
        return bytes;
    };
    std::string huge = list;
    // Replaces all four bytes to make the count 2147483647. The reader has to hold a count against
    // the bytes that are left before it trusts it for sizing or looping.
    huge.replace(countAt, 4, std::string("\xff\xff\xff\x7f", 4));
    const struct {
        const char* name;
        std::string bytes;
        bool result;
        uint32_t rules;
    } rows[] = {
        {"whole", list, true, 1},
        {"cut inside the connection name", list.substr(0, connectionName + 2), false, 0},
        {"cut inside the connection's key", list.substr(0, countAt - 6), false, 0},
        {"cut inside the number list", list.substr(0, list.size() - 1), false, 0},
        // Two numbers follow the count: two read, three are refused.
        {"in-list count at the bytes left", withCount(2), true, 1},
        {"in-list count one past", withCount(3), false, 0},
        {"in-list count far beyond", huge, false, 0},
    };
    for (const auto& row : rows) {
        CZQReqBuffer b;
        b.AddDetail(row.bytes.data(), static_cast<unsigned int>(row.bytes.size()));
        // The cursor goes back to the first detail byte, so that the read starts at the rule
        // count.
        b.ResetCursor();
        CMOXRuleList read;
        EXPECT_EQ(row.result, read.ReadFromReqBuffer(b)) << row.name;
        // A rule that fails partway is not kept: the refused rows end with an empty list as well
        // as a false result.
        EXPECT_EQ(row.rules, read.GetCount()) << row.name;
    }
}

TEST(CMOXRuleTracker, FactoryWeightsAndFiles) {
    const struct {
        int32_t type;
        int32_t weight;
        bool history;
    } rows[] = {
        {CMOXRule::kRuleItemNumber, 10, true},
        {CMOXRule::kRuleExternalAttachmentId, 10, true},
        {CMOXRule::kRuleGroupId, 5, false},
    };
    CMOXFileListObj file;
    // These rules come straight from the factory with no settings, so the checks also pin the
    // defaults: field ID 0 and a pass for an empty file object.
    for (const auto& row : rows) {
        std::unique_ptr<CMOXRule> rule(CMOXRuleList::AllocateObjectFromType(row.type));
        ASSERT_TRUE(rule) << row.type;
        EXPECT_EQ(row.type, rule->GetRuleType());
        EXPECT_EQ(0u, rule->m_fieldID);
        // The weight is the sort key PreCalculateData uses to put cheaper rules first, so changing
        // one changes the order in which a prepared list is checked.
        EXPECT_EQ(row.weight, rule->CalculateRelativeSpeedWeighting()) << row.type;
        EXPECT_EQ(row.history, rule->DoesRuleNeedFileHistoryEventList()) << row.type;
        EXPECT_TRUE(rule->DoesFilePassRule(file)) << row.type;
    }
    // Codes outside the known range must give null rather than some default rule, because a list
    // reader takes the code straight from the wire.
    for (int32_t outside : {0, 19, -1}) EXPECT_EQ(nullptr, CMOXRuleList::AllocateObjectFromType(outside)) << outside;
}

TEST(CMOXRuleTracker, ItemNumberChecks) {
    // The rule under test has first number 5, second number 10 and the list 40, 5. Between
    // includes both ends, so 5 and 10 pass while 4 and 11 fail. In-list looks at the list alone:
    // 10 fails although it is the second number. 4294967295 must count as greater than 5, which
    // holds only if the numbers are compared unsigned; as a signed value it would be -1.
    const struct {
        int16_t comparison;
        uint32_t number;
        bool passesIs;
    } rows[] = {
        {CMOXZQItemNumberRule::kEqual, 5, true},      {CMOXZQItemNumberRule::kEqual, 6, false},
        {CMOXZQItemNumberRule::kLess, 4, true},       {CMOXZQItemNumberRule::kLess, 5, false},
        {CMOXZQItemNumberRule::kGreater, 6, true},    {CMOXZQItemNumberRule::kGreater, 5, false},
        {CMOXZQItemNumberRule::kGreater, 4294967295u, true},
        {CMOXZQItemNumberRule::kBetween, 4, false},   {CMOXZQItemNumberRule::kBetween, 5, true},
        {CMOXZQItemNumberRule::kBetween, 7, true},    {CMOXZQItemNumberRule::kBetween, 10, true},
        {CMOXZQItemNumberRule::kBetween, 11, false},  {CMOXZQItemNumberRule::kInList, 40, true},
        {CMOXZQItemNumberRule::kInList, 10, false},
    };
    std::unique_ptr<CMOXZQItemNumberRule> rule(ItemNumber());
    for (const auto& row : rows) {
        rule->m_comparison = row.comparison;
        rule->m_is = 1;
        EXPECT_EQ(row.passesIs, rule->DoesDataPassThisRule(row.number)) << row.comparison << " " << row.number;
        // With "is" off the verdict is the exact opposite for the known comparisons, so the same
        // table serves both passes.
        rule->m_is = 0;
        EXPECT_EQ(!row.passesIs, rule->DoesDataPassThisRule(row.number)) << row.comparison << " " << row.number;
    }
    // A comparison the rule does not know passes nothing either way.
    rule->m_comparison = 6;
    // An unknown comparison is turned down before "is" is applied. If the inversion came last, the
    // pass with "is" off would let 5 through.
    for (uint8_t is : {0, 1}) {
        rule->m_is = is;
        EXPECT_FALSE(rule->DoesDataPassThisRule(5));
    }
}

TEST(CMOXRuleTracker, GroupIdChecks) {
    const struct {
        int16_t modifier;
        uint8_t all;
        // The columns are modifier, all-items flag, verdict for the listed ID 3 and verdict for
        // the unlisted ID 4. The all-items flag overrides the list: with modifier 0 both IDs pass,
        // with modifier 1 neither does.
        bool listed;
        bool unlisted;
    } rows[] = {{0, 0, true, false}, {0, 1, true, true}, {1, 0, false, true}, {1, 1, false, false}};
    CMOXGroupIdRule rule(25);
    rule.m_ids.AddUInt32(3);
    for (const auto& row : rows) {
        rule.m_modifier = row.modifier;
        rule.m_allItems = row.all;
        EXPECT_EQ(row.listed, rule.DoesDataPassThisRule(3)) << row.modifier << int(row.all);
        EXPECT_EQ(row.unlisted, rule.DoesDataPassThisRule(4)) << row.modifier << int(row.all);
    }
}

TEST(CMOXRuleTracker, Sentences) {
    // A rule without a connection still gets the "from" clause, with only the separator between
    // the brackets.
    CMOXZQItemNumberRule fresh;
    EXPECT_EQ("Number [is] [equal to] [0] from [ : ]", S(fresh.GetSummaryText(CZQString("Number"), false)));
    // The overload with the bool leaves the %DFLS_L% term in the field name as it stands;
    // replacing it takes one of the overloads that know the tracker's terms.
    std::unique_ptr<CMOXZQItemNumberRule> item(ItemNumber());
    EXPECT_EQ("%DFLS_L% number [is] [between] [5] and [10] from [Bugs : Web]",
              S(item->GetSummaryText(CZQString("%DFLS_L% number"), false)));
    item->m_is = 0;
    item->m_comparison = CMOXZQItemNumberRule::kInList;
    // Joined to 40 and 5, these give 5,5,12,40: the sentence sorts by value and keeps duplicates.
    item->m_numbers.AddUInt32(12);
    item->m_numbers.AddUInt32(5);
    EXPECT_EQ("N [is not] [in list] [5,5,12,40] from [Bugs : Web]", S(item->GetSummaryText(CZQString("N"), false)));
    item->m_comparison = CMOXZQItemNumberRule::kLess;
    EXPECT_EQ("Id from [%1 : %2] [is not] [less than] [5] from [Bugs : Web]",
              S(item->GetSummaryText(CZQString("Id%5"), false)));
    item->m_comparison = CMOXZQItemNumberRule::kGreater;
    // The tracker's terms: the built-in ones, then the connection's own.
    EXPECT_EQ("issue number [is not] [greater than] [5] from [Bugs : Web]",
              S(item->GetSummaryText(CZQString("%DFLS_L% number"), static_cast<const CMOXFieldDisplayNameList*>(nullptr))));
    // Term 26002 is the one that stands behind %DFLS_L% here, so "%DFLS_L% number" becomes "ticket
    // number". Without a term list the built-in word "issue" is used.
    CMOXFieldDisplayNameList terms;
    terms.AddDisplayName(new CMOXFieldDisplayName(26002, CZQString("ticket")));
    EXPECT_EQ("ticket number [is not] [greater than] [5] from [Bugs : Web]",
              S(item->GetSummaryText(CZQString("%DFLS_L% number"), &terms)));
    // An empty number list gives an empty text, with no placeholder such as the other rules'
    // "<empty list>".
    CZQString sorted;
    CMOXZQItemNumberRule empty;
    empty.GetDataListSorted(sorted);
    EXPECT_EQ("", S(sorted));

    std::unique_ptr<CMOXExternalAttachmentIdRule> attachment(Attachment());
    EXPECT_EQ("id [does] [match] [BUG-*] from [Jira]", S(attachment->GetSummaryText(CZQString("id"), false)));
    attachment->m_does = false;
    attachment->m_regularExpression = true;
    // An empty pattern is shown as "<empty expression>", so the brackets in the sentence are not
    // left blank.
    attachment->m_pattern = CZQString();
    EXPECT_EQ("id [does not] [match regular expression] [<empty expression>] from [Jira]",
              S(attachment->GetSummaryText(CZQString("id"), false)));

    // Only group 3 has a name here. The group rule lists 3 and 9, so one sentence shows both
    // outcomes: "Builders" for the ID that is found and "<id: 9>" for the one that is not.
    CMOXSecurityGroupList groups;
    auto* three = new CMOXSecurityGroup();
    three->SetDBRecordID(3);
    three->m_name = CZQString("Builders");
    groups.AddMOXSecurityGroupToList(three);
    std::unique_ptr<CMOXGroupIdRule> group(Groups());
    const CZQString name("security group name");
    EXPECT_EQ("security group name [is not in list] [3, 9]", S(group->GetSummaryText(name, false)));
    EXPECT_EQ("security group name [is not in list] [Builders, <id: 9>]", S(group->GetSummaryText(name, &groups)));
    group->m_modifier = 0;
    // Replaces the IDs with a new empty array of 4-byte items, the size AddUInt32 needs when it is
    // used again further down. An empty list reads "<empty list>" when groups are given and as
    // bare brackets when they are not.
    group->m_ids = CAdvDynamicArray(4);
    EXPECT_EQ("security group name [is in list] [<empty list>]", S(group->GetSummaryText(name, &groups)));
    EXPECT_EQ("security group name [is in list] []", S(group->GetSummaryText(name, false)));
    group->m_allItems = 1;
    EXPECT_EQ("security group name [is in list] [<all groups>]", S(group->GetSummaryText(name, &groups)));
    // On another field the group list is ignored: ID 3 stays a number although "Builders" is
    // known, and the all flag reads "<all items>" in place of "<all groups>".
    group->m_fieldID = 30;
    group->m_allItems = 0;
    group->m_ids.AddUInt32(3);
    // Names only on the security group field.
    EXPECT_EQ("x [is in list] [3]", S(group->GetSummaryText(CZQString("x"), &groups)));
    group->m_allItems = 1;
    EXPECT_EQ("x [is in list] [<all items>]", S(group->GetSummaryText(CZQString("x"), false)));
}

TEST(CMOXRuleTracker, Comparisons) {
    std::unique_ptr<CMOXRule> a(ItemNumber()), b(ItemNumber());
    EXPECT_TRUE(a->CompareRules(b.get()));
    // The connection is part of the comparison: the same numbers in another database make a
    // different rule.
    static_cast<CMOXZQItemNumberRule&>(*b).m_connection.SetZQDatabaseName(CZQString("Other"));
    EXPECT_FALSE(a->CompareRules(b.get()));
    std::unique_ptr<CMOXRule> c(Attachment()), d(Attachment());
    static_cast<CMOXExternalAttachmentIdRule&>(*d).m_pattern = CZQString("bug-*");
    static_cast<CMOXExternalAttachmentIdRule&>(*d).m_connectionName = CZQString("JIRA");
    EXPECT_TRUE(c->CompareRules(d.get()));  // names and patterns ignore case
    static_cast<CMOXExternalAttachmentIdRule&>(*d).m_regularExpression = true;
    EXPECT_FALSE(c->CompareRules(d.get()));
    std::unique_ptr<CMOXRule> e(Groups()), f(Groups());
    EXPECT_TRUE(e->CompareRules(f.get()));
    static_cast<CMOXGroupIdRule&>(*f).m_ids.AddUInt32(1);
    EXPECT_FALSE(e->CompareRules(f.get()));
    // Rules of different kinds are unequal, so CompareRules has to look at the kind before it
    // reads the other rule's own fields.
    EXPECT_FALSE(a->CompareRules(e.get()));
}

// ---------------------------------------------------------------------------
// The current user inside history rules and groups

std::unique_ptr<CMOXEvent> Added(const char* user) {
    // ConstructEventOfType hands over a raw pointer, which is taken into a unique_ptr at once. The
    // time is a fixed value, so the verdicts do not depend on the clock.
    std::unique_ptr<CMOXEvent> e(CMOXEvent::ConstructEventOfType(kMOXEventAddedToRepository));
    e->SetUserName(CZQString(user));
    CVRDateTime when;
    when.SetDateTimeFromSeconds(86400);
    e->SetTimestamp(when);
    return e;
}

// All actions are allowed, so the verdict on an event depends on the user condition alone. The
// condition asks for the current user but its name list stays empty.
CMOXHistoryMatchRule* History(int16_t modifier) {
    auto* rule = new CMOXHistoryMatchRule();
    rule->m_allActions = 1;
    rule->m_userRule.m_currentUser = 1;
    rule->m_userRule.m_modifier = modifier;
    return rule;
}

// The state part is left as constructed. It does not stop the events from Added, so here too the
// user condition decides.
CMOXStateHistoryMatchRule* StateHistory(int16_t modifier) {
    auto* rule = new CMOXStateHistoryMatchRule();
    rule->m_userRule.m_currentUser = 1;
    rule->m_userRule.m_modifier = modifier;
    return rule;
}

// Picks the class by type code, as DoesEventPassRule is called on the concrete classes. The rule
// must be one of the two history kinds: anything that is not a history match is cast to a state
// history rule without a check.
bool Passes(const CMOXRule& rule, const CMOXEvent& event) {
    if (rule.GetRuleType() == CMOXRule::kRuleHistoryMatch)
        return static_cast<const CMOXHistoryMatchRule&>(rule).DoesEventPassRule(&event);
    return static_cast<const CMOXStateHistoryMatchRule&>(rule).DoesEventPassRule(&event);
}

// Preparing a list fills only its own user rules: a current-user condition
// inside a history rule, or inside a group, keeps its empty name list (so no
// named user passes it, as before), and a group's sub-rules keep their order.
TEST(CMOXRuleTracker, PreparingAListLeavesConditionsInsideHistoryRulesAndGroups) {
    const struct {
        const char* name;
        std::function<CMOXRule*(int16_t)> make;
        bool inGroup;
    } rows[] = {
        {"history", History, false},
        {"state history", StateHistory, false},
        {"history in a group", History, true},
        {"state history in a group in a group", StateHistory, true},
    };
    const auto ann = Added("ann"), bob = Added("bob");
    for (const auto& row : rows) {
        // With modifier 0 the empty name list holds nobody, so both users fail. With modifier 1
        // the test is "not in the list", so both pass, even "ann", who is the current user.
        for (int16_t modifier : {0, 1}) {
            SCOPED_TRACE(std::string(row.name) + " modifier " + std::to_string(modifier));
            CMOXRuleList list;
            CMOXRule* rule = row.make(modifier);
            if (row.inGroup) {
                auto* group = new CMOXAdvancedListRule();
                if (rule->GetRuleType() == CMOXRule::kRuleStateHistoryMatch) {
                    auto* inner = new CMOXAdvancedListRule();
                    // The inner group needs a record ID of its own, because AddRule refuses a
                    // group whose ID the outer one already has, and both start with the same
                    // default.
                    inner->SetDBRecordID(1);
                    inner->AddRule(rule);
                    group->AddRule(inner);
                } else {
                    group->AddRule(rule);
                }
                list.AddRule(group);
            } else {
                list.AddRule(rule);
            }
            list.AddRule(new CMOXUserRule(18));
            // The user rule is still second at this point. PreCalculateData sorts the list, so the
            // same rule is looked up at position 1 afterwards.
            static_cast<CMOXUserRule*>(list.FetchRuleAtNonConst(2))->m_currentUser = 1;
            list.PreCalculateData(CZQString("ann"), 12);
            // The rule pointer is still good here: sorting moves pointers and not the rules, and
            // the list keeps owning the rule directly or through its groups.
            const CMOXUserRule& embedded = rule->GetRuleType() == CMOXRule::kRuleHistoryMatch
                                               ? static_cast<CMOXHistoryMatchRule*>(rule)->m_userRule
                                               : static_cast<CMOXStateHistoryMatchRule*>(rule)->m_userRule;
            EXPECT_EQ(0u, embedded.m_userNames.GetCount());
            EXPECT_EQ(0u, embedded.m_userIDs.GetCount());
            EXPECT_EQ(modifier == 1, Passes(*rule, *ann));
            EXPECT_EQ(modifier == 1, Passes(*rule, *bob));
            // The list's own user rule (weight 5) now names the user.
            const auto* own = dynamic_cast<const CMOXUserRule*>(list.FetchRuleAt(1));
            ASSERT_NE(nullptr, own);
            ASSERT_EQ(1u, own->m_userNames.GetCount());
            EXPECT_STREQ("ann", own->m_userNames.GetStringAt(1)->GetSafeStringPtr());
        }
    }
    // A group's sub-rules are neither weighed nor reordered.
    CMOXRuleList list;
    auto* group = new CMOXAdvancedListRule();
    // The label rule is the dearer of the two, so a plain list would move the integer rule ahead
    // of it. Inside the group the label rule has to stay first.
    group->AddRule(new CMOXLabelMatchRule());
    group->AddRule(new CMOXIntegerRule(10));
    list.AddRule(group);
    list.PreCalculateData(CZQString("ann"), 12);
    EXPECT_EQ(CMOXRule::kRuleLabelMatch, group->SubRules().FetchRuleAt(1)->GetRuleType());
    EXPECT_EQ(CMOXRule::kRuleInteger, group->SubRules().FetchRuleAt(2)->GetRuleType());
}

}  // namespace
