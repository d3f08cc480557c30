// Rules, rule lists and named filters: wire forms, hostile input, lookups.
#include "records/CMOXRule.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "records/CMOXBranchRepoRule.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXEvent.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "records/CMOXHistoryMatchRule.h"
#include "records/CMOXSecurityGroup.h"
#include "records/CMOXState.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXRuleTracker.h"
#include "foundation/text/ZQLocaleNumberHooks.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

namespace {

// A list holding one rule of every kind carried, each away from its defaults.
void FillEveryKind(CMOXRuleList& list) {
    // Other tests rely on this order and count: text is rule 1, integer 2, user 5, the record ID
    // list 11, and there are 14 in all. Adding a kind at the end changes only the counts; adding
    // one in the middle also shifts the positions used in the lookup tests.
    auto* text = new CMOXTextRule(CMOXRule::kFieldFileName);
    text->m_pattern = CZQString("*.c");
    text->m_does = 0;
    text->m_regularExpression = 1;
    text->m_matchCase = 1;
    list.AddRule(text);
    auto* integer = new CMOXIntegerRule(10);
    // A negative value shows that the sign survives the four bytes on the wire.
    integer->m_value = -5;
    integer->m_secondValue = 9;
    integer->m_modifier = 1;
    integer->m_comparison = 4;
    list.AddRule(integer);
    auto* real = new CMOXFloatRule(1003);
    real->m_value = 2.5;
    real->m_secondValue = -1e9;
    list.AddRule(real);
    auto* items = new CMOXListFieldRule(1004);
    items->m_items.AddStringToList(CZQString("Red"));
    items->m_items.AddStringToList(CZQString("Blue"));
    // The flag is set together with named items, so the round trip shows that the items are
    // written even when the flag makes them irrelevant.
    items->m_allItems = 1;
    list.AddRule(items);
    auto* user = new CMOXUserRule(CMOXRule::kFieldCheckedOutBy);
    // Names and IDs are two separate lists in the rule, and both have to reach the wire.
    user->m_userNames.AddStringToList(CZQString("ann"));
    user->m_userIDs.AddUInt32(7);
    user->m_currentUser = 1;
    list.AddRule(user);
    auto* date = new CMOXDateTimeRule(9);
    date->m_from.SetDateTimeFromSeconds(86400);
    date->m_mode = 3;
    date->m_unit = 4;
    date->m_count = 12;
    list.AddRule(date);
    auto* box = new CMOXCheckBoxRule(1007);
    box->m_checked = 1;
    list.AddRule(box);
    auto* event = new CMOXEventMatchRule();
    event->m_fieldID = CMOXRule::kFieldEventType;
    event->m_eventTypes.AddUInt32(17);
    event->m_eventTypes.AddUInt32(36);
    // The comment pattern takes part in comparing two event rules only while this flag is on, so
    // it is set here to make the pattern count.
    event->m_searchComments = 1;
    event->m_commentPattern = CZQString("fix");
    list.AddRule(event);
    auto* label = new CMOXLabelMatchRule();
    label->m_fieldID = CMOXRule::kFieldLabel;
    label->m_labelPattern = CZQString("REL*");
    list.AddRule(label);
    auto* status = new CMOXLocalFileStatusRule(16);
    // The statuses are bits in one number, so two are combined here; with m_isInList off the
    // sentence reads "is not in list".
    status->m_statusSet = 1 | 8;
    status->m_isInList = false;
    list.AddRule(status);
    auto* ids = new CMOXRecordIDListRule(11);
    ids->m_ids.AddUInt32(3);
    // The one rule here that is given another category. The lookup test uses this to show that a
    // search under category 0 passes it over.
    ids->m_category = CMOXRule::kCategoryCodeReview;
    list.AddRule(ids);
    auto* item = new CMOXZQItemNumberRule();
    item->m_fieldID = 21;
    // In-list is chosen so that the number list is the part that matters; the connection has only
    // a name and its other parts stay empty.
    item->m_comparison = CMOXZQItemNumberRule::kInList;
    item->m_numbers.AddUInt32(8);
    item->m_connection.SetConnectionName(CZQString("Tracker"));
    list.AddRule(item);
    auto* attachment = new CMOXExternalAttachmentIdRule();
    attachment->m_fieldID = 24;
    attachment->m_pattern = CZQString("X-1");
    list.AddRule(attachment);
    auto* groups = new CMOXGroupIdRule(25);
    groups->m_allItems = 1;
    list.AddRule(groups);
}

TEST(CMOXRuleWire, EveryKindAndTheFilterRoundTrip) {
    const tmoxtest::RoundTripRow rows[] = {
        {"rule list",
         [](CZQReqBuffer& b) {
             CMOXRuleList list;
             FillEveryKind(list);
             list.WriteToReqBuffer(b);
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXRuleList list;
             EXPECT_TRUE(list.ReadFromReqBuffer(in));
             EXPECT_EQ(14u, list.GetCount());
             list.WriteToReqBuffer(out);
         }},
        {"named filter",
         [](CZQReqBuffer& b) {
             CMOXNamedFilter filter;
             filter.m_name = CZQString("Mine");
             filter.m_ownerUserID = 4;
             // Private and recursive are both the opposite of a new filter's settings, whose bytes
             // are 1 and 0, so a field left out or swapped on the wire would show.
             filter.m_public = false;
             filter.m_recursive = true;
             FillEveryKind(filter.Rules());
             filter.WriteMembersToReqBuffer(b);
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXNamedFilter filter;
             EXPECT_TRUE(filter.ReadMembersFromReqBuffer(in));
             // The bytes compared come from the clone, so this row covers reading, cloning and
             // writing of the filter in one go.
             std::unique_ptr<CMOXNamedFilter> copy(filter.Clone());
             copy->WriteMembersToReqBuffer(out);
         }},
    };
    tmoxtest::ExpectRoundTrips(rows);
}

TEST(CMOXRuleWire, NewTextRuleAndFilterBytes) {
    CZQReqBuffer b;
    // A new text rule takes 25 bytes: type 4, record ID 4, two zero bytes, field ID 4, four zero
    // bytes, an empty pattern as a zero length of 4, and three one-byte flags, of which only
    // "does" starts as 1.
    CMOXTextRule(CMOXRule::kFieldFileName).WriteMembersToReqBuffer(b);
    const std::string text(
        "\x01\0\0\0"
        "\xff\xff\xff\xff"
        "\0\0"
        "\x04\0\0\0"
        "\0\0\0\0"
        "\0\0\0\0"
        "\x01\0\0",
        25);
    EXPECT_EQ(text, tmoxtest::Details(b));

    CZQReqBuffer f;
    // Unlike a rule, a filter has no type code in front. The 20 bytes are the record ID and two
    // zero bytes, an empty name, the owner as four 0xff bytes, the public and recursive flags, and
    // a rule count of 0.
    CMOXNamedFilter().WriteMembersToReqBuffer(f);
    const std::string filter(
        "\xff\xff\xff\xff"
        "\0\0"
        "\0\0\0\0"
        "\xff\xff\xff\xff"
        "\x01\0"
        "\0\0\0\0",
        20);
    EXPECT_EQ(filter, tmoxtest::Details(f));
}

TEST(CMOXRuleWire, MissingTruncatedAndHostileListsReadSafely) {
    // The result and the rule count are checked apart, since they can disagree. A count of -1
    // stands for a missing list and reads as false, while a count of 0 is a proper empty list and
    // reads as true. In the "unknown second kind" row the check-box rule read first is kept and
    // only the second is refused, so false comes with one rule. In the last row a string length of
    // 268435455 is announced with no bytes after it.
    struct Row {
        const char* name;
        std::string bytes;
        bool result;
        uint32_t rules;
    } rows[] = {
        {"missing list", std::string("\xff\xff\xff\xff", 4), false, 0},
        {"empty list", std::string("\0\0\0\0", 4), true, 0},
        // Count 2: a check-box rule, then an unknown type code 19.
        {"unknown second kind",
         std::string("\x02\0\0\0"
                     "\x07\0\0\0"
                     "\xff\xff\xff\xff\0\0"
                     "\xe8\x03\0\0"
                     "\0\0\0\0"
                     "\x01"
                     "\x13\0\0\0",
                     27),
         false, 1},
        {"kind zero",
         std::string("\x01\0\0\0"
                     "\0\0\0\0",
                     8),
         false, 0},
        {"huge count, few bytes",
         std::string("\xff\xff\xff\x7f"
                     "\x07\0\0\0",
                     8),
         false, 0},
        {"truncated rule",
         std::string("\x01\0\0\0"
                     "\x01\0\0\0"
                     "\xff\xff",
                     10),
         false, 0},
        {"string longer than the buffer",
         std::string("\x01\0\0\0"
                     "\x01\0\0\0"
                     "\xff\xff\xff\xff\0\0"
                     "\x04\0\0\0"
                     "\0\0\0\0"
                     "\xff\xff\xff\x0f",
                     26),
         false, 0},
    };
    for (const Row& row : rows) {
        CZQReqBuffer b;
        b.AddDetail(row.bytes.data(), static_cast<unsigned int>(row.bytes.size()));
        b.ResetCursor();
        CMOXRuleList list;
        // The leftover rule makes stale content visible: without a clearing step, even the failing
        // rows would end with one rule too many.
        list.AddRule(new CMOXCheckBoxRule(1));  // replaced by the read
        EXPECT_EQ(row.result, list.ReadFromReqBuffer(b)) << row.name;
        EXPECT_EQ(row.rules, list.GetCount()) << row.name;
    }
    CZQReqBuffer none;
    // The static form accepts a null list and writes the -1 count, the same four bytes the
    // "missing list" row reads.
    CMOXRuleList::WriteToReqBuffer(nullptr, none);
    EXPECT_EQ(std::string("\xff\xff\xff\xff", 4), tmoxtest::Details(none));
}

TEST(CMOXRuleList, LookupsRemovalAndCopies) {
    CMOXRuleList list;
    FillEveryKind(list);
    // Positions run from 1 to 14 here, so 0 and 15 are the nearest ones outside, and both give
    // null.
    EXPECT_EQ(nullptr, list.FetchRuleAt(0));
    EXPECT_EQ(nullptr, list.FetchRuleAt(15));
    EXPECT_EQ(CMOXRule::kRuleText, list.FetchRuleAt(1)->GetRuleType());
    // Rule 5 was built with this field ID. The lookup goes by category and field ID together, and
    // 0 is the category of a rule that sets none.
    EXPECT_EQ(list.FetchRuleAt(5), list.FindRuleForID(0, CMOXRule::kFieldCheckedOutBy));
    EXPECT_EQ(list.FetchRuleAt(11),
              list.FindRuleForType(CMOXRule::kCategoryCodeReview, CMOXRule::kRuleRecordIDList));
    EXPECT_EQ(nullptr, list.FindRuleForType(0, CMOXRule::kRuleRecordIDList));
    // FindUniqueRule needs category, type and field ID to agree. Field 11 does exist in the list,
    // but it belongs to a record ID list rule, so asking for an integer rule there gives null.
    EXPECT_EQ(list.FetchRuleAt(2), list.FindUniqueRule(0, CMOXRule::kRuleInteger, 10));
    EXPECT_EQ(nullptr, list.FindUniqueRule(0, CMOXRule::kRuleInteger, 11));

    std::unique_ptr<CMOXRuleList> copy(list.Clone());
    ASSERT_EQ(list.GetCount(), copy->GetCount());
    // The clone must hold rules of its own. Shared pointers would be deleted twice when both lists
    // go away.
    EXPECT_NE(list.FetchRuleAt(1), copy->FetchRuleAt(1));
    EXPECT_EQ(
        "*.c",
        std::string(static_cast<const CMOXTextRule*>(copy->FetchRuleAt(1))->m_pattern.GetSafeStringPtr()));

    CMOXRule* rule = list.FetchRuleAtNonConst(2);
    // The pointer is taken by reference and set to null after the delete, so the caller is not
    // left with a dangling one.
    EXPECT_TRUE(list.RemoveAndDeleteRule(rule));
    EXPECT_EQ(nullptr, rule);
    EXPECT_EQ(13u, list.GetCount());
    // A rule that belongs to another list is not found, so it is neither deleted nor is the
    // pointer cleared; the copy still owns it.
    CMOXRule* foreign = copy->FetchRuleAtNonConst(1);
    EXPECT_FALSE(list.RemoveAndDeleteRule(foreign));
    EXPECT_NE(nullptr, foreign);
    CMOXRule* none = nullptr;
    EXPECT_FALSE(list.RemoveAndDeleteRule(none));
    // Copying a list onto itself must leave its 13 rules alone. Emptying the target before reading
    // the source would lose them all.
    list.CopyFrom(list);
    EXPECT_EQ(13u, list.GetCount());
}

// A copy of a list keeps its branch and repository rule with its settings.
TEST(CMOXRuleList, CopyKeepsBranchRepoRule) {
    CMOXRuleList list;
    auto* where = new CMOXBranchRepoRule();
    where->m_branchID = 7;
    where->m_repository = "Main/sub";
    where->m_recursive = 1;
    list.AddRule(where);
    // A second rule after the branch rule shows that the copy goes on past it and keeps the order.
    list.AddRule(new CMOXTextRule(4));
    std::unique_ptr<CMOXRuleList> copy(list.Clone());
    ASSERT_EQ(2u, copy->GetCount());
    // The dynamic_cast checks that the clone has the same class, not merely a rule at the same
    // position; a null result stops the test before the fields are read.
    const auto* copied = dynamic_cast<const CMOXBranchRepoRule*>(copy->FetchRuleAt(1));
    ASSERT_NE(nullptr, copied);
    EXPECT_NE(where, copied);
    EXPECT_EQ(7u, copied->m_branchID);
    EXPECT_EQ(std::string("Main/sub"), copied->m_repository.GetSafeStringPtr());
    EXPECT_EQ(1, copied->m_recursive);
}

TEST(CMOXNamedFilter, WhichSideFilters) {
    // A kind of 0 means an unused slot. Of the kinds tried, the local file status is judged on the
    // client, and text and label rules on the server. An empty filter needs neither side and a
    // mixed one needs both, so the two answers are independent and not opposites.
    struct Row {
        int32_t kinds[2];
        bool server, client;
    } rows[] = {{{0, 0}, false, false},
                {{CMOXRule::kRuleLocalFileStatus, 0}, false, true},
                {{CMOXRule::kRuleText, 0}, true, false},
                {{CMOXRule::kRuleLocalFileStatus, CMOXRule::kRuleLabelMatch}, true, true}};
    for (const Row& row : rows) {
        CMOXNamedFilter filter;
        for (int32_t kind : row.kinds)
            if (kind) filter.Rules().AddRule(CMOXRuleList::AllocateObjectFromType(kind));
        EXPECT_EQ(row.server, filter.IsFilterUsingServerSideFiltering()) << row.kinds[0];
        EXPECT_EQ(row.client, filter.IsFilterUsingClientSideFiltering()) << row.kinds[0];
    }
}

TEST(CMOXRule, ValuePredicates) {
    // The integer rows are modifier, comparison, value and verdict, against the values 5 and 10.
    // Comparison 4 is between with both ends included: 5 and 10 pass, 4 and 11 fail. Modifier 1
    // inverts, so "not greater than 5" lets 5 through. Modifier 2 asks for a field that is not set
    // and turns down a value that is there. The unknown comparison 7 fails.
    CMOXIntegerRule between(10);
    between.m_comparison = 4;
    between.m_value = 5;
    between.m_secondValue = 10;
    struct IntRow {
        int16_t modifier, comparison;
        int32_t value;
        bool passes;
    } ints[] = {{0, 4, 5, true},  {0, 4, 10, true}, {0, 4, 4, false}, {0, 4, 11, false}, {1, 4, 4, true},
                {1, 4, 7, false}, {2, 1, 5, false}, {0, 7, 5, false}, {0, 2, 4, true},   {1, 3, 5, true}};
    for (const IntRow& row : ints) {
        between.m_modifier = row.modifier;
        between.m_comparison = row.comparison;
        EXPECT_EQ(row.passes, between.DoesDataPassThisRule(row.value))
            << row.modifier << " " << row.comparison << " " << row.value;
    }
    CMOXFloatRule real(3);
    // The rule compares for equality by default. A NaN equals nothing, so it fails the plain test
    // and, once modifier 1 inverts the verdict, passes.
    real.m_value = 0.1;
    EXPECT_TRUE(real.DoesDataPassThisRule(0.1));
    EXPECT_FALSE(real.DoesDataPassThisRule(std::nan("")));
    real.m_modifier = 1;
    EXPECT_TRUE(real.DoesDataPassThisRule(std::nan("")));

    CMOXListFieldRule items(1004);
    // A field without a value counts as a match for an empty item list, so it passes "in list" and
    // fails "not in list".
    EXPECT_TRUE(items.DoesDataPassThisRule(CZQString()));
    items.m_modifier = 1;
    EXPECT_FALSE(items.DoesDataPassThisRule(CZQString()));
    EXPECT_TRUE(items.DoesDataPassThisRule(CZQString("x")));
    // "Not in all items" leaves only the fields that have no value: "x" now fails and the empty
    // string passes.
    items.m_allItems = 1;
    EXPECT_FALSE(items.DoesDataPassThisRule(CZQString("x")));
    EXPECT_TRUE(items.DoesDataPassThisRule(CZQString()));

    CMOXUserRule user(18);
    // Asking for the current user is not enough by itself: DoesDataPassThisRule works from the
    // name list, which PreCalculateData fills. Until then nobody passes, not even an empty name,
    // unlike the list field above. Names are compared with letter case, so "ANN" fails.
    user.m_currentUser = 1;
    EXPECT_FALSE(user.DoesDataPassThisRule(CZQString()));
    user.m_userNames.AddStringToList(CZQString("ann"));
    EXPECT_TRUE(user.DoesDataPassThisRule(CZQString("ann")));
    EXPECT_FALSE(user.DoesDataPassThisRule(CZQString("ANN")));

    CMOXRecordIDListRule ids(11);
    ids.m_ids.AddUInt32(3);
    EXPECT_TRUE(ids.DoesDataPassThisRule(3));
    EXPECT_FALSE(ids.DoesDataPassThisRule(4));
    ids.m_modifier = 1;
    EXPECT_TRUE(ids.DoesDataPassThisRule(4));
    // With the all flag and modifier 1 no ID is left to pass, so 4 fails although it is not in the
    // list.
    ids.m_allItems = 1;
    EXPECT_FALSE(ids.DoesDataPassThisRule(4));
}

TEST(CMOXRule, ComparisonsOfRulesAndLists) {
    CMOXRuleList list;
    FillEveryKind(list);
    std::unique_ptr<CMOXRuleList> copy(list.Clone());
    EXPECT_TRUE(list.CompareRuleLists(copy.get()));
    // A missing list is unequal to a real one and must not be followed.
    EXPECT_FALSE(list.CompareRuleLists(nullptr));
    // Settings matter, field ids do not; kinds never match each other.
    CMOXTextRule a(4), b(99);
    // The field IDs are 4 and 99, and the rules still compare equal. Callers who care about the
    // field have to check it themselves.
    EXPECT_TRUE(a.CompareRules(&b));
    b.m_matchCase = 2;
    EXPECT_FALSE(a.CompareRules(&b));
    // Uses the same field ID as the text rule, so only the difference in kind can make the answer
    // false.
    CMOXIntegerRule n(4);
    EXPECT_FALSE(a.CompareRules(&n));
    EXPECT_FALSE(a.CompareRules(nullptr));
    // All items: only the number of items counts.
    CMOXListFieldRule l1(1004), l2(1004);
    // Both rules hold one item, "a" and "b", and are equal while the all flag is on. Turning it
    // off brings the items themselves into the comparison, and the same two rules differ.
    l1.m_allItems = l2.m_allItems = 1;
    l1.m_items.AddStringToList(CZQString("a"));
    l2.m_items.AddStringToList(CZQString("b"));
    EXPECT_TRUE(l1.CompareRules(&l2));
    l1.m_allItems = l2.m_allItems = 0;
    EXPECT_FALSE(l1.CompareRules(&l2));
    // The comment counts only while comments are searched.
    CMOXEventMatchRule e1, e2;
    // While the search is off, the pattern "x" against an empty one makes no difference; switching
    // the search on in both rules makes it count.
    e1.m_commentPattern = CZQString("x");
    EXPECT_TRUE(e1.CompareRules(&e2));
    e1.m_searchComments = e2.m_searchComments = 1;
    EXPECT_FALSE(e1.CompareRules(&e2));
    // A rule whose category and field id have no partner.
    CMOXRuleList other;
    FillEveryKind(other);
    // Lists pair their rules by category and field ID, although CompareRules itself ignores the
    // field ID. With the text rule moved to field 77, the one in the first list finds no partner
    // and the lists differ.
    other.FetchRuleAtNonConst(1)->m_fieldID = 77;
    EXPECT_FALSE(list.CompareRuleLists(&other));
}

// Branch rules compare their flags by being set or not (a rule read with
// recursive 2 equals one with 1); the branch and the repository exactly.
TEST(CMOXBranchRepoRule, ComparedByTheirSettings) {
    const struct {
        const char* name;
        uint8_t selectedA, selectedB, recursiveA, recursiveB;
        uint32_t branchB;
        const char* repositoryB;
        bool equal;
    } rows[] = {
        {"same", 0, 0, 1, 1, 7, "Demo/src", true},
        {"recursive 1 and 2", 0, 0, 1, 2, 7, "Demo/src", true},
        {"recursive 1 and 255", 0, 0, 1, 255, 7, "Demo/src", true},
        {"current selected 1 and 3", 1, 3, 0, 0, 7, "Demo/src", true},
        {"recursive 0 and 1", 0, 0, 0, 1, 7, "Demo/src", false},
        {"current selected 0 and 1", 0, 1, 0, 0, 7, "Demo/src", false},
        {"another branch", 0, 0, 1, 1, 8, "Demo/src", false},
        {"repository in another case", 0, 0, 1, 1, 7, "Demo/Src", false},
    };
    for (const auto& row : rows) {
        CMOXBranchRepoRule a, b;
        a.m_currentSelected = row.selectedA;
        b.m_currentSelected = row.selectedB;
        a.m_recursive = row.recursiveA;
        b.m_recursive = row.recursiveB;
        // One side stays fixed at branch 7 and "Demo/src"; the table varies only the other side's
        // branch and repository.
        a.m_branchID = 7;
        b.m_branchID = row.branchB;
        a.m_repository = CZQString("Demo/src");
        b.m_repository = CZQString(row.repositoryB);
        EXPECT_EQ(row.equal, a.CompareRules(&b)) << row.name;
        // The comparison has to give the same answer from both sides, which would fail if just one
        // of the two flags were reduced to set or not set.
        EXPECT_EQ(row.equal, b.CompareRules(&a)) << row.name;
    }
}

TEST(CMOXRule, PreCalculateOrdersCheapestFirstAndFillsTheCurrentUser) {
    CMOXRuleList list;
    list.AddRule(new CMOXTextRule(4));
    list.AddRule(new CMOXLabelMatchRule());
    list.AddRule(new CMOXIntegerRule(10));
    // The pointer is kept to look at the rule after the list is sorted, which moves pointers and
    // leaves the rule where it is.
    auto* user = new CMOXUserRule(18);
    user->m_currentUser = 1;
    // Two stale names go in so that the test can tell replacing from appending: afterwards there
    // is exactly one name and one ID.
    user->m_userNames.AddStringToList(CZQString("x"));
    user->m_userNames.AddStringToList(CZQString("y"));
    list.AddRule(user);
    list.PreCalculateData(CZQString("ann"), 12);
    // The integer rule has weight 1, text and user 5, and the label rule is the dearest. Text
    // stays ahead of user because it was added first and a list this short keeps the order of
    // equal weights.
    const int32_t order[] = {CMOXRule::kRuleInteger, CMOXRule::kRuleText, CMOXRule::kRuleUser,
                             CMOXRule::kRuleLabelMatch};
    for (uint32_t i = 1; i <= 4; ++i) EXPECT_EQ(order[i - 1], list.FetchRuleAt(i)->GetRuleType()) << i;
    ASSERT_EQ(1u, user->m_userNames.GetCount());
    EXPECT_STREQ("ann", user->m_userNames.GetStringAt(1)->GetSafeStringPtr());
    EXPECT_EQ(12u, user->m_userIDs.GetUInt32At(1));
    EXPECT_EQ(1u, user->m_userIDs.GetCount());
}

// The list is ordered with the arrays' Shell sort: one insertion pass below
// 18 rules (equal weights keep their order), gaps 4 then 1 at 18 rules (the
// first text rule changes places with the other text rules). The integer
// rule (weight 1) is the fifth rule; the rest are text rules (weight 5),
// each named by its field id.
TEST(CMOXRule, PreCalculateSortsLikeTheArrays) {
    const struct {
        // With 17 rules a single insertion pass moves rule 5 over the four text rules before it,
        // giving 5, 1, 2, 3, 4. With 18 the gap of 4 first compares positions 1 and 5 and swaps
        // them, giving 5, 2, 3, 4, 1. The last pass finds the remaining weights equal and leaves
        // rule 1 in fifth place.
        uint32_t count;
        std::vector<uint32_t> order;
    } rows[] = {
        {17, {5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
        {18, {5, 2, 3, 4, 1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
    };
    for (const auto& row : rows) {
        CMOXRuleList list;
        // The cast gives both branches of the conditional the type CMOXRule*; two different
        // derived pointers have no common type of their own.
        for (uint32_t id = 1; id <= row.count; ++id)
            list.AddRule(id == 5 ? static_cast<CMOXRule*>(new CMOXIntegerRule(id)) : new CMOXTextRule(id));
        list.PreCalculateData(CZQString("ann"), 12);
        std::vector<uint32_t> order;
        for (uint32_t i = 1; i <= list.GetCount(); ++i) order.push_back(list.FetchRuleAt(i)->m_fieldID);
        EXPECT_EQ(row.order, order) << row.count;
    }
}

// The comparator orders rule pointers by weight (-1, 0, 1, also for weights
// far apart), a null pointer comparing equal; one shared instance.
TEST(CMOXRule, RuleListComparatorOrdersByWeight) {
    CMOXTextRule light(1), heavy(2), same(3);
    // The extreme weights rule out a comparison by subtraction: the difference between the largest
    // and the smallest 32-bit value does not fit in 32 bits and could come out with the wrong
    // sign.
    light.m_weight = INT32_MIN;
    heavy.m_weight = INT32_MAX;
    same.m_weight = INT32_MIN;
    const CMOXRule* none = nullptr;
    // The comparator gets the addresses of array slots, and the slots hold rule pointers, so named
    // pointer variables are needed to take addresses from. In the null rows the slot exists and
    // only the pointer stored in it is null.
    const CMOXRule* pLight = &light;
    const CMOXRule* pHeavy = &heavy;
    const CMOXRule* pSame = &same;
    const struct {
        const CMOXRule* const* a;
        const CMOXRule* const* b;
        int32_t result;
    } rows[] = {
        {&pLight, &pHeavy, -1}, {&pHeavy, &pLight, 1}, {&pLight, &pSame, 0},
        {&none, &pHeavy, 0},    {&pLight, &none, 0},
    };
    CMOXRuleListComparator* shared = CMOXRuleListComparator::GetComparator();
    ASSERT_EQ(&sSharedCMOXRuleListComparator, shared);
    for (const auto& row : rows) EXPECT_EQ(row.result, shared->Compare(row.a, row.b, 8, 8));
}

// A user rule copied over one holding other values becomes the same rule,
// byte for byte on the wire.
TEST(CMOXRule, UserRuleCopiesThroughTheWire) {
    CMOXUserRule from(CMOXRule::kFieldCheckedOutBy);
    from.m_userNames.AddStringToList(CZQString("ann"));
    from.m_userNames.AddStringToList(CZQString("bob"));
    from.m_userIDs.AddUInt32(2);
    from.m_userIDs.AddUInt32(7);
    from.m_modifier = 1;
    from.m_currentUser = 1;
    from.m_allUsers = 1;
    // The target starts with fewer names but more IDs than the source, so both growing and
    // shrinking are tested. An ID left over from 99, 98, 97 would change the count and the bytes.
    CMOXUserRule to(CMOXRule::kFieldCheckedOutBy);
    to.m_userNames.AddStringToList(CZQString("zed"));
    to.m_userIDs.AddUInt32(99);
    to.m_userIDs.AddUInt32(98);
    to.m_userIDs.AddUInt32(97);
    to.CopyFrom(from);
    // Skips the buffer's header and takes only the detail bytes, so the comparison covers what the
    // rule itself wrote.
    auto bytes = [](const CMOXRule& rule) {
        CZQReqBuffer buffer(256, 256);
        rule.WriteMembersToReqBuffer(buffer);
        return std::string(reinterpret_cast<const char*>(buffer.GetData()) + CZQReqBuffer::kHeaderSize,
                           buffer.GetDetailLength());
    };
    EXPECT_EQ(bytes(from), bytes(to));
    ASSERT_EQ(2u, to.m_userNames.GetCount());
    EXPECT_STREQ("bob", to.m_userNames.GetStringAt(2)->GetSafeStringPtr());
    ASSERT_EQ(2u, to.m_userIDs.GetCount());
    EXPECT_EQ(7u, to.m_userIDs.GetUInt32At(2));
    EXPECT_EQ(1, to.m_modifier);
    EXPECT_EQ(1, to.m_currentUser);
    EXPECT_EQ(1, to.m_allUsers);
}

TEST(CMOXRule, Sentences) {
    const CZQString field("Filename");
    // Copies the text into a std::string, because the CZQString that GetSummaryText returns is
    // gone at the end of the statement and a bare pointer into it would dangle.
    auto text = [&](const CMOXRule& r) {
        return std::string(r.GetSummaryText(field, false).GetSafeStringPtr());
    };
    CMOXTextRule t(4);
    EXPECT_EQ("Filename [does] [match] [<empty expression>]", text(t));
    t.m_does = 0;
    t.m_regularExpression = 1;
    // The closing "[matching case]" appears only when this flag is set; there is no wording for
    // the opposite.
    t.m_matchCase = 1;
    t.m_pattern = CZQString("x.*");
    EXPECT_EQ("Filename [does not] [match regular expression] [x.*] [matching case]", text(t));
    CMOXIntegerRule n(10);
    n.m_comparison = 4;
    n.m_value = 5;
    n.m_secondValue = 10;
    EXPECT_EQ("Filename [is] [between] [5] and [10]", text(n));
    n.m_comparison = 7;
    n.m_modifier = 1;
    EXPECT_EQ("Filename [is not] [between] [5]", text(n));
    // "Is not set" needs neither a comparison nor a value, so both drop out of the sentence
    // although they are still stored in the rule.
    n.m_modifier = 2;
    EXPECT_EQ("Filename [is not set]", text(n));
    CMOXFloatRule f(3);
    f.m_value = 1e7;
    EXPECT_EQ("Filename [is] [equal to] [1e+07]", text(f));
    // The locale's decimal mark, here a comma.
    ZQSetLocaleNumberHooks(nullptr, []() { return ','; });
    f.m_value = 2.5;
    EXPECT_EQ("Filename [is] [equal to] [2,5]", text(f));
    f.m_value = 0.1;
    EXPECT_EQ("Filename [is] [equal to] [0,1]", text(f));
    // The hooks are shared by the whole process, so they are taken out again as soon as the comma
    // has been checked; otherwise later tests would print a comma too. Without a hook the same
    // value reads 0.1.
    ZQSetLocaleNumberHooks(nullptr, nullptr);
    EXPECT_EQ("Filename [is] [equal to] [0.1]", text(f));
    CMOXListFieldRule l(1004);
    EXPECT_EQ("Filename [is in list] [<empty list>]", text(l));
    CMOXUserRule u(18);
    u.m_userNames.AddStringToList(CZQString("zoe"));
    // The system user is written with a trailing space. The sentence puts it first and drops the
    // space, while the names stored in the rule are in plain alphabetical order with adam ahead of
    // it.
    u.m_userNames.AddStringToList(CZQString("System "));
    u.m_userNames.AddStringToList(CZQString("adam"));
    EXPECT_EQ("Filename [is in list] [System, adam, zoe]", text(u));
    // The rule itself keeps the sorted order (letter case aside).
    ASSERT_EQ(3u, u.m_userNames.GetCount());
    EXPECT_STREQ("adam", u.m_userNames.GetStringAt(1)->GetSafeStringPtr());
    EXPECT_STREQ("System ", u.m_userNames.GetStringAt(2)->GetSafeStringPtr());
    EXPECT_STREQ("zoe", u.m_userNames.GetStringAt(3)->GetSafeStringPtr());
    // The current user replaces the names in the sentence, and the wording changes from "is not in
    // list" to "is not", as a single user is meant.
    u.m_currentUser = 1;
    u.m_modifier = 1;
    EXPECT_EQ("Filename [is not] [<current user>]", text(u));
    // The wording depends on the field: for field 2 the state comes before the name, as in "[is]
    // Filename", while custom field 1001 is worded as checked or not checked after the name.
    CMOXCheckBoxRule shared(2), custom(1001);
    shared.m_checked = 1;
    EXPECT_EQ("[is] Filename", text(shared));
    EXPECT_EQ("Filename [is not checked]", text(custom));
    CMOXEventMatchRule e;
    EXPECT_EQ("Filename [is in list] [<no events>]", text(e));
    e.m_allEvents = 1;
    e.m_searchComments = 1;
    e.m_commentPattern = CZQString("fix");
    EXPECT_EQ("Filename [is in list] [<all events>] where comment [does] [match] [fix]", text(e));
    // The event names: all events over a list of types, the types' action
    // names in the order added, none.
    CMOXEventMatchRule named;
    EXPECT_STREQ("<no events>", named.GetEventNameString().GetSafeStringPtr());
    // Type 36 is added first and is named first, "Move file", although 17 is the smaller number.
    // The names follow the order of adding and are not sorted.
    named.m_eventTypes.AddUInt32(36);
    named.m_eventTypes.AddUInt32(17);
    EXPECT_STREQ("Move file, Rename branch", named.GetEventNameString().GetSafeStringPtr());
    // The all flag changes the text but leaves the list alone, so the two types are still there if
    // the flag is turned off again.
    named.m_allEvents = 1;
    EXPECT_STREQ("<all events>", named.GetEventNameString().GetSafeStringPtr());
    EXPECT_EQ(2u, named.m_eventTypes.GetCount());
    // Asked on the client, both kinds reject an event.
    CMOXEvent event;
    CMOXLabelMatchRule labels;
    EXPECT_FALSE(named.DoesEventPassRule(&event));
    EXPECT_FALSE(labels.DoesEventPassRule(&event));
    CMOXLabelMatchRule lab;
    EXPECT_EQ("Filename [does] [match] [<empty expression>]", text(lab));
    CMOXLocalFileStatusRule status(16);
    EXPECT_EQ("Filename [is in list] [unknown]", text(status));
    // No bits at all gives "<empty list>", whereas a new rule has a status set already and reads
    // "[unknown]".
    status.m_statusSet = 0;
    EXPECT_EQ("Filename [is in list] [<empty list>]", text(status));
    // Six bits are set but the sentence has five words, so bits and words do not match one to one.
    status.m_statusSet = 16 | 8 | 4 | 2 | 1 | 64;
    status.m_isInList = false;
    EXPECT_EQ("Filename [is not in list] [current, modified, old, missing, unknown]", text(status));

    // The default sentence for a check-box field says "is checked", although a new
    // CMOXCheckBoxRule starts unchecked, as the custom field 1001 above shows. A null field gives
    // an empty text.
    std::unique_ptr<CMOXCustomField> box(CMOXCustomFieldList::CreateCustomeFieldItem(7));
    box->SetName(CZQString("Reviewed"));
    EXPECT_STREQ("Reviewed [is checked]",
                 CMOXRule::GetDefaultSummaryStringForCustomField(box.get()).GetSafeStringPtr());
    EXPECT_STREQ("", CMOXRule::GetDefaultSummaryStringForCustomField(nullptr).GetSafeStringPtr());
}

// The sentences with a document's names next to the plain ones: states,
// code review statuses, file types, branches, the tracker's terms (never in
// a comment pattern), a date field's own include-time setting.
TEST(CMOXRule, SentencesWithTheDocumentsNames) {
    CMOXStateList states;
    // State 7 is the only one known. A rule that lists 7 and 99 therefore reads "Review" for the
    // first and "<id: 99>" for the second.
    states.AddState(new CMOXState(7, CZQString("Review")));
    CMOXSecurityGroupList groups;
    auto* builders = new CMOXSecurityGroup();
    builders->SetDBRecordID(3);
    builders->m_name = CZQString("Builders");
    groups.AddMOXSecurityGroupToList(builders);
    CMOXFieldDisplayNameList terms;
    terms.AddDisplayName(new CMOXFieldDisplayName(26002, CZQString("ticket")));
    CMOXCustomFieldList fields;
    // The field is created with its include-time setting off. The date checks at the end of the
    // test depend on that.
    fields.AddCustomField(new CMOXCustomDateTimeField(1005, false, CZQString("Due")));
    CMOXRuleNames names;
    names.document = true;
    names.terms = &terms;
    names.customFields = &fields;
    names.states = &states;
    names.groups = &groups;
    // Stands in for a document's branch tree. It knows only branch 5 in this exact repository; on
    // false the name is left untouched and the sentence shows "<Invalid Branch>".
    names.branchName = [](uint32_t id, const CZQString& repository, CZQString& name) {
        if (id != 5 || repository.Compare("$/Main/src") != 0) return false;
        name = "Dev";
        return true;
    };
    // The copy keeps the other names and loses only the callback. An empty std::function must not
    // be called, so this case has to give the same text as a branch that is not found.
    CMOXRuleNames noBranches = names;
    noBranches.branchName = nullptr;

    // The three small helpers return the rule they were given, so they can be nested in the table,
    // as in review(ids(rule, values)).
    auto ids = [](CMOXRecordIDListRule* rule, std::vector<uint32_t> values) {
        for (uint32_t v : values) rule->m_ids.AddUInt32(v);
        return rule;
    };
    auto review = [](CMOXRecordIDListRule* rule) {
        rule->m_category = CMOXRule::kCategoryCodeReview;
        return rule;
    };
    auto all = [](CMOXRecordIDListRule* rule) {
        rule->m_allItems = 1;
        return rule;
    };
    auto branch = [](uint32_t id) {
        auto* rule = new CMOXBranchRepoRule();
        rule->m_branchID = id;
        rule->m_repository = CZQString("$/Main/src");
        return rule;
    };
    auto event = new CMOXEventMatchRule();
    event->m_eventTypes.AddUInt32(9);
    event->m_searchComments = 1;
    // The pattern is the term's own marker. In the named sentence the action changes to "Attach to
    // ticket" while this text has to stay as typed, since it is the user's search text.
    event->m_commentPattern = CZQString("%DFLS_L%");
    auto history = new CMOXHistoryMatchRule();
    history->AddEventTypeToRule(kMOXEventAttachedToDefect);
    auto stateHistory = new CMOXStateHistoryMatchRule();
    stateHistory->m_stateRule.m_ids.AddUInt32(7);
    auto groupRule = new CMOXGroupIdRule(CMOXGroupIdRule::kFieldSecurityGroupName);
    groupRule->m_ids.AddUInt32(3);

    const struct {
        const char* row;
        // The table owns the rules, so they are all freed when the test ends, even when a check
        // fails.
        std::unique_ptr<CMOXRule> rule;
        const CMOXRuleNames* names;
        // Without a document, IDs stay numbers, a branch reads "<Unknown Branch>" and the event
        // rule keeps its marker. Some texts are complete even so: file types and review statuses
        // have built-in names, and the history rule already says "issue".
        const char* plain;
        const char* named;
    } rows[] = {
        {"states", std::unique_ptr<CMOXRule>(ids(new CMOXRecordIDListRule(11), {7, 99})), &names,
         "F [is in list] [7, 99]", "F [is in list] [Review, <id: 99>]"},
        {"no states", std::unique_ptr<CMOXRule>(new CMOXRecordIDListRule(11)), &names, "F [is in list] []",
         "F [is in list] [<empty list>]"},
        {"file types", std::unique_ptr<CMOXRule>(ids(new CMOXRecordIDListRule(5), {2, 3})), &names,
         "F [is in list] [Text,Binary]", "F [is in list] [Text, Binary]"},
        {"review statuses", std::unique_ptr<CMOXRule>(review(ids(new CMOXRecordIDListRule(4), {2, 4}))), &names,
         "F [is in list] [Awaiting review, Approved]", "F [is in list] [Awaiting review, Approved]"},
        {"no review statuses", std::unique_ptr<CMOXRule>(review(new CMOXRecordIDListRule(4))), &names,
         "F [is in list] [<empty list>]", "F [is in list] [<empty list>]"},
        {"all states of a review field", std::unique_ptr<CMOXRule>(review(all(new CMOXRecordIDListRule(11)))),
         &names, "F [is in list] [<all items>]", "F [is in list] [<all states>]"},
        {"all of field 4", std::unique_ptr<CMOXRule>(all(new CMOXRecordIDListRule(4))), &names,
         "F [is in list] [<all items>]", "F [is in list] [<all items>]"},
        {"branch found", std::unique_ptr<CMOXRule>(branch(5)), &names,
         "in branch [<Unknown Branch>] and repository [$/Main/src]", "in branch [Dev] and repository [$/Main/src]"},
        {"branch not found", std::unique_ptr<CMOXRule>(branch(6)), &names,
         "in branch [<Unknown Branch>] and repository [$/Main/src]",
         "in branch [<Invalid Branch>] and repository [$/Main/src]"},
        {"no branch tree", std::unique_ptr<CMOXRule>(branch(5)), &noBranches,
         "in branch [<Unknown Branch>] and repository [$/Main/src]",
         "in branch [<Invalid Branch>] and repository [$/Main/src]"},
        {"all branches", std::unique_ptr<CMOXRule>(branch(CMOXBranchRepoRule::kAllBranches)), &names,
         "in branch [<all branches>] and repository [$/Main/src]",
         "in branch [<all branches>] and repository [$/Main/src]"},
        {"event terms", std::unique_ptr<CMOXRule>(event), &names,
         "F [is in list] [Attach to %DFLS_L%] where comment [does] [match] [%DFLS_L%]",
         "F [is in list] [Attach to ticket] where comment [does] [match] [%DFLS_L%]"},
        {"history terms", std::unique_ptr<CMOXRule>(history), &names,
         "where user [is in list] [<no users>] and has performed an action that [is in list] [Attach to issue] "
         "where date [is] [all dates]",
         "where user [is in list] [<no users>] and has performed an action that [is in list] [Attach to ticket] "
         "where date [is] [all dates]"},
        {"state history", std::unique_ptr<CMOXRule>(stateHistory), &names,
         "where user [is in list] [<no users>] and has changed state to [is in list] [7] where date [is] [all dates]",
         "where user [is in list] [<no users>] and has changed state to [is in list] [Review] where date [is] "
         "[all dates]"},
        {"groups", std::unique_ptr<CMOXRule>(groupRule), &names, "F [is in list] [3]", "F [is in list] [Builders]"},
    };
    const CZQString field("F");
    for (const auto& row : rows) {
        EXPECT_STREQ(row.plain, row.rule->GetSummaryText(field, true).GetSafeStringPtr()) << row.row;
        // Names that were never filled in must give the same text as the overload without names,
        // so the plain column is checked through both.
        EXPECT_STREQ(row.plain, row.rule->GetSummaryText(field, CMOXRuleNames(), true).GetSafeStringPtr()) << row.row;
        EXPECT_STREQ(row.named, row.rule->GetSummaryText(field, *row.names, true).GetSafeStringPtr()) << row.row;
    }

    // A date field without times shows dates only, whatever the caller asks.
    CMOXDateTimeRule due(1005);
    due.m_mode = 1;
    due.m_comparison = 3;
    // The time of day is not midnight, so a sentence that includes it is easy to tell from one
    // with the date alone.
    due.m_from.SetDateTime(2024, 3, 5, 14, 30, 0);
    CZQString date, dateTime;
    due.m_from.GetShortDateLocal(date);
    due.m_from.GetShortDateTimeLocal(dateTime);
    // The checks below prove something only if the two forms differ, so the test stops here if
    // they come out the same.
    ASSERT_STRNE(date.GetSafeStringPtr(), dateTime.GetSafeStringPtr());
    EXPECT_EQ("Due [is] [after] [" + std::string(dateTime.GetSafeStringPtr()) + "]",
              due.GetSummaryText(CZQString("Due"), true).GetSafeStringPtr());
    // The caller asks for times with true, but field 1005 is found in the custom fields with times
    // off, and that setting wins. The call without names just above cannot look the field up and
    // shows the time.
    EXPECT_EQ("Due [is] [after] [" + std::string(date.GetSafeStringPtr()) + "]",
              due.GetSummaryText(CZQString("Due"), names, true).GetSafeStringPtr());
    CMOXDateTimeRule other(1006);
    other.CopyFrom(due);
    // The ID is set again after the copy so that it is one the custom field list does not hold.
    // With no field found, the caller's wish for times applies again.
    other.m_fieldID = 1006;
    EXPECT_EQ("Due [is] [after] [" + std::string(dateTime.GetSafeStringPtr()) + "]",
              other.GetSummaryText(CZQString("Due"), names, true).GetSafeStringPtr());
}

}  // namespace

namespace {

// A group whose verdict for any file is known: an empty group passes, an
// empty negated one fails.
CMOXAdvancedListRule* Verdict(bool passes, uint32_t id) {
    // The caller supplies the record ID because a group refuses sub-groups whose ID it already
    // has; verdicts used together need different ones. The caller also owns the result until a
    // group accepts it.
    auto* group = new CMOXAdvancedListRule();
    group->SetDBRecordID(id);
    group->m_negated = !passes;
    return group;
}

// Groups nested depth deep (the outer one included), written as a list.
void WriteNested(int depth, CZQReqBuffer& b) {
    std::unique_ptr<CMOXAdvancedListRule> outer(new CMOXAdvancedListRule());
    outer->SetDBRecordID(0);
    CMOXAdvancedListRule* inner = outer.get();
    // The loop starts at 1 because the outer group is the first level: a depth of 3 gives groups
    // 0, 1 and 2. Each new group is added to the one before it and then becomes the place for the
    // next, and the running number keeps their record IDs apart.
    for (int i = 1; i < depth; ++i) {
        auto* next = new CMOXAdvancedListRule();
        next->SetDBRecordID(static_cast<uint32_t>(i));
        inner->AddRule(next);
        inner = next;
    }
    CMOXRuleList list;
    // The list takes the outer group over, so the unique_ptr has to let go of it; otherwise it
    // would be deleted twice.
    list.AddRule(outer.release());
    list.WriteToReqBuffer(b);
}

}  // namespace

TEST(CMOXAdvancedListRule, VerdictsByOperator) {
    // An empty "and" group passes and its negation fails, which is what Verdict builds on.
    // Exclusive or passes with one passing sub-rule and fails with two. Operator 3 is unknown and
    // fails with negation on as well, so the negation is not applied to it.
    struct Row {
        int32_t op;
        bool negated;
        std::vector<bool> subRules;
        bool passes;
    } rows[] = {
        {CMOXAdvancedListRule::kAnd, false, {}, true},
        {CMOXAdvancedListRule::kAnd, true, {}, false},
        {CMOXAdvancedListRule::kAnd, false, {true, true}, true},
        {CMOXAdvancedListRule::kAnd, false, {true, false}, false},
        {CMOXAdvancedListRule::kOr, false, {false, true}, true},
        {CMOXAdvancedListRule::kOr, false, {false, false}, false},
        {CMOXAdvancedListRule::kOr, true, {false, true}, false},
        {CMOXAdvancedListRule::kExclusiveOr, false, {true, false, false}, true},
        {CMOXAdvancedListRule::kExclusiveOr, false, {true, false, true}, false},
        {3, false, {true}, false},
        {3, true, {true}, false},
    };
    CMOXFileListObj file;
    for (const Row& row : rows) {
        CMOXAdvancedListRule group;
        // ID 100 lies clear of the sub-groups' IDs, which count up from 1. A clash would make
        // AddRule refuse the sub-group and trip the ASSERT below.
        group.SetDBRecordID(100);
        group.m_operator = row.op;
        group.m_negated = row.negated;
        uint32_t id = 1;
        for (bool passes : row.subRules) ASSERT_TRUE(group.AddRule(Verdict(passes, id++)));
        EXPECT_EQ(row.passes, group.DoesFilePassRule(file)) << row.op << " " << row.negated << " " << row.subRules.size();
    }
}

TEST(CMOXAdvancedListRule, GroupsRefusedByRecordIdAndCompared) {
    CMOXAdvancedListRule outer;
    outer.SetDBRecordID(1);
    auto* inner = Verdict(true, 2);
    ASSERT_TRUE(outer.AddRule(inner));
    // One has the outer group's own ID and the other the ID of the group already inside. They stay
    // in unique_ptrs because a refused rule is not taken over by the group and still has to be
    // freed here.
    std::unique_ptr<CMOXAdvancedListRule> same(Verdict(true, 1)), nested(Verdict(true, 2));
    EXPECT_FALSE(outer.AddRule(same.get()));
    EXPECT_FALSE(outer.AddRule(nested.get()));
    EXPECT_FALSE(outer.AddRule(nullptr));
    // The search covers the group itself as well as those inside it, which is how AddRule can
    // refuse both kinds of clash.
    EXPECT_TRUE(outer.IsOrContainsAdvancedListRuleWithID(2));
    EXPECT_FALSE(outer.IsOrContainsAdvancedListRuleWithID(3));

    std::unique_ptr<CMOXRule> copy(outer.Clone());
    ASSERT_TRUE(copy && copy->GetRuleType() == CMOXRule::kRuleAdvancedList);
    EXPECT_TRUE(outer.CompareRules(copy.get()));
    // The clone was taken before this rule was added, so the two groups now differ in their
    // sub-rules while their own settings are still the same.
    outer.AddRule(new CMOXRecordIDListRule(4));
    EXPECT_FALSE(outer.CompareRules(copy.get()));
    EXPECT_EQ(10, outer.CalculateRelativeSpeedWeighting());
}

// Nesting read from the wire is bounded: the limit reads, one more level is
// refused.
TEST(CMOXAdvancedListRule, NestingFromTheWireIsBounded) {
    // The depth counts the outermost group, so the limit is the total number of levels and not the
    // number of groups inside the first.
    for (int depth : {CMOXAdvancedListRule::kMaxNesting, CMOXAdvancedListRule::kMaxNesting + 1}) {
        CZQReqBuffer b;
        WriteNested(depth, b);
        // Writing leaves the cursor behind the data; it goes back to the first byte after the
        // header, where the list's rule count stands.
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        CMOXRuleList list;
        EXPECT_EQ(depth <= CMOXAdvancedListRule::kMaxNesting, list.ReadFromReqBuffer(b)) << depth;
    }
}
