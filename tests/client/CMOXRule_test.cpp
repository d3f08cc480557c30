// Rules, rule lists and named filters: wire forms, hostile input, lookups.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "client/CMOXNamedFilter.h"
#include "client/CMOXRule.h"
#include "protocol/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

namespace {

// A list holding one rule of every kind carried, each away from its defaults.
void FillEveryKind(CMOXRuleList& list) {
    // The order of the rules matters: LookupsRemovalAndCopies fetches by position and expects text
    // at 1, integer at 2, user at 5 and record IDs at 11. Insert or reorder a rule here and those
    // positions, as well as the expected counts of 11 and 10, must follow. Each rule is handed to
    // the list as a raw pointer and not deleted here.
    auto* text = new CMOXTextRule(CMOXRule::kFieldFileName);
    text->m_pattern = CZQString("*.c");
    text->m_does = 0;
    text->m_regularExpression = 1;
    text->m_matchCase = 1;
    list.AddRule(text);
    auto* integer = new CMOXIntegerRule(10);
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
    items->m_allItems = 1;
    list.AddRule(items);
    auto* user = new CMOXUserRule(CMOXRule::kFieldCheckedOutBy);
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
    // The event and label rules are built without a field ID, so it is set by hand, unlike the
    // kinds that take it in their constructor.
    event->m_fieldID = CMOXRule::kFieldEventType;
    event->m_eventTypes.AddUInt32(17);
    event->m_eventTypes.AddUInt32(36);
    event->m_searchComments = 1;
    event->m_commentPattern = CZQString("fix");
    list.AddRule(event);
    auto* label = new CMOXLabelMatchRule();
    label->m_fieldID = CMOXRule::kFieldLabel;
    label->m_labelPattern = CZQString("REL*");
    list.AddRule(label);
    auto* status = new CMOXLocalFileStatusRule(16);
    // Two separate bits, 1 and 8, make 9, so a set cut down to a single status would change the
    // value.
    status->m_statusSet = 1 | 8;
    status->m_isInList = false;
    list.AddRule(status);
    auto* ids = new CMOXRecordIDListRule(11);
    ids->m_ids.AddUInt32(3);
    // No other rule here sets a category, which lets the lookup test show that the same rule type
    // is found under this category and not under 0.
    ids->m_category = CMOXRule::kCategoryCodeReview;
    list.AddRule(ids);
}

TEST(CMOXRuleWire, EveryKindAndTheFilterRoundTrip) {
    // Each row has a writer and a reader that writes again what it has read. A field dropped on
    // the way comes back as its default, which is why the rules are filled with other values.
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
             EXPECT_EQ(11u, list.GetCount());
             list.WriteToReqBuffer(out);
         }},
        {"named filter",
         [](CZQReqBuffer& b) {
             CMOXNamedFilter filter;
             filter.m_name = CZQString("Mine");
             filter.m_ownerUserID = 4;
             filter.m_public = false;
             filter.m_recursive = true;
             FillEveryKind(filter.Rules());
             filter.WriteMembersToReqBuffer(b);
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXNamedFilter filter;
             EXPECT_TRUE(filter.ReadMembersFromReqBuffer(in));
             // Writing from a clone instead of the filter just read puts Clone under the same
             // test: a member it fails to copy alters the second output.
             std::unique_ptr<CMOXNamedFilter> copy(filter.Clone());
             copy->WriteMembersToReqBuffer(out);
         }},
    };
    tmoxtest::ExpectRoundTrips(rows);
}

// Pins the exact bytes of default objects. A round trip alone would still pass if the writer and
// the reader changed their layout together.
TEST(CMOXRuleWire, NewTextRuleAndFilterBytes) {
    CZQReqBuffer b;
    CMOXTextRule(CMOXRule::kFieldFileName).WriteMembersToReqBuffer(b);
    // The length is given because the data holds zero bytes: built from the bare literal, the
    // string would end after its first byte. The pieces add up as 4+4+2+4+4+4+3 = 25.
    const std::string text("\x01\0\0\0" "\xff\xff\xff\xff" "\0\0" "\x04\0\0\0" "\0\0\0\0" "\0\0\0\0" "\x01\0\0", 25);
    EXPECT_EQ(text, tmoxtest::Details(b));

    CZQReqBuffer f;
    CMOXNamedFilter().WriteMembersToReqBuffer(f);
    const std::string filter("\xff\xff\xff\xff" "\0\0" "\0\0\0\0" "\xff\xff\xff\xff" "\x01\0" "\0\0\0\0", 20);
    EXPECT_EQ(filter, tmoxtest::Details(f));
}

TEST(CMOXRuleWire, MissingTruncatedAndHostileListsReadSafely) {
    struct Row {
        const char* name;
        std::string bytes;
        bool result;
        // Rules left in the list after the read. Failure does not empty it: in "unknown second
        // kind" the check-box rule was read before the bad type code, so the result is false with
        // 1 rule. A count of 0xFFFFFFFF means no list and reads as false, while a count of 0 is a
        // valid empty list.
        uint32_t rules;
    } rows[] = {
        {"missing list", std::string("\xff\xff\xff\xff", 4), false, 0},
        {"empty list", std::string("\0\0\0\0", 4), true, 0},
        // Count 2: a check-box rule, then an unknown type code 19.
        {"unknown second kind",
         std::string("\x02\0\0\0" "\x07\0\0\0" "\xff\xff\xff\xff\0\0" "\xe8\x03\0\0" "\0\0\0\0" "\x01" "\x13\0\0\0", 27),
         false, 1},
        {"kind not carried", std::string("\x01\0\0\0" "\x09\0\0\0", 8), false, 0},
        {"huge count, few bytes", std::string("\xff\xff\xff\x7f" "\x07\0\0\0", 8), false, 0},
        {"truncated rule", std::string("\x01\0\0\0" "\x01\0\0\0" "\xff\xff", 10), false, 0},
        {"string longer than the buffer",
         std::string("\x01\0\0\0" "\x01\0\0\0" "\xff\xff\xff\xff\0\0" "\x04\0\0\0" "\0\0\0\0" "\xff\xff\xff\x0f", 26),
         false, 0},
    };
    for (const Row& row : rows) {
        CZQReqBuffer b;
        b.AddDetail(row.bytes.data(), static_cast<unsigned int>(row.bytes.size()));
        b.ResetCursor();
        CMOXRuleList list;
        // Starting with a rule in place shows that a failed read drops the old contents too: a
        // leftover would make the expected counts one too high.
        list.AddRule(new CMOXCheckBoxRule(1));  // replaced by the read
        EXPECT_EQ(row.result, list.ReadFromReqBuffer(b)) << row.name;
        EXPECT_EQ(row.rules, list.GetCount()) << row.name;
    }
    CZQReqBuffer none;
    // A null list is written as the same four bytes that the "missing list" row reads.
    CMOXRuleList::WriteToReqBuffer(nullptr, none);
    EXPECT_EQ(std::string("\xff\xff\xff\xff", 4), tmoxtest::Details(none));
}

TEST(CMOXRuleList, LookupsRemovalAndCopies) {
    CMOXRuleList list;
    FillEveryKind(list);
    // Positions start at 1, so with eleven rules both 0 and 12 are out of range and give null.
    EXPECT_EQ(nullptr, list.FetchRuleAt(0));
    EXPECT_EQ(nullptr, list.FetchRuleAt(12));
    EXPECT_EQ(CMOXRule::kRuleText, list.FetchRuleAt(1)->GetRuleType());
    EXPECT_EQ(list.FetchRuleAt(5), list.FindRuleForID(0, CMOXRule::kFieldCheckedOutBy));
    EXPECT_EQ(list.FetchRuleAt(11), list.FindRuleForType(CMOXRule::kCategoryCodeReview, CMOXRule::kRuleRecordIDList));
    EXPECT_EQ(nullptr, list.FindRuleForType(0, CMOXRule::kRuleRecordIDList));
    EXPECT_EQ(list.FetchRuleAt(2), list.FindUniqueRule(0, CMOXRule::kRuleInteger, 10));
    // Field 11 is in the list, but on the record ID rule, so a match on the field alone is not
    // enough.
    EXPECT_EQ(nullptr, list.FindUniqueRule(0, CMOXRule::kRuleInteger, 11));

    std::unique_ptr<CMOXRuleList> copy(list.Clone());
    ASSERT_EQ(list.GetCount(), copy->GetCount());
    // The copy must hold rules of its own: a different pointer at the same position, yet the same
    // pattern behind it.
    EXPECT_NE(list.FetchRuleAt(1), copy->FetchRuleAt(1));
    EXPECT_EQ("*.c", std::string(static_cast<const CMOXTextRule*>(copy->FetchRuleAt(1))->m_pattern.GetSafeStringPtr()));

    CMOXRule* rule = list.FetchRuleAtNonConst(2);
    // The pointer is taken by reference and set to null on success, so the caller keeps no pointer
    // to the deleted rule. On refusal it is left as it was, and the foreign rule below still
    // belongs to the copy.
    EXPECT_TRUE(list.RemoveAndDeleteRule(rule));
    EXPECT_EQ(nullptr, rule);
    EXPECT_EQ(10u, list.GetCount());
    CMOXRule* foreign = copy->FetchRuleAtNonConst(1);
    EXPECT_FALSE(list.RemoveAndDeleteRule(foreign));
    EXPECT_NE(nullptr, foreign);
    CMOXRule* none = nullptr;
    EXPECT_FALSE(list.RemoveAndDeleteRule(none));
    // Copying a list onto itself must not clear it before reading from it; the ten rules left
    // after the removal have to survive.
    list.CopyFrom(list);
    EXPECT_EQ(10u, list.GetCount());
}

TEST(CMOXNamedFilter, WhichSideFilters) {
    struct Row {
        // A kind of 0 marks an unused slot and adds no rule, so the first row tests an empty
        // filter, which uses neither side. With one rule for each side, both answers are true.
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
    CMOXIntegerRule between(10);
    // Comparison 4 is a range with both ends included: 5 and 10 pass, 4 and 11 fail. Modifier 1
    // turns the answer round, so 4 passes and 7 fails.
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
        // One rule serves all rows, with its bounds kept at 5 and 10, so both settings are written
        // anew each time.
        between.m_modifier = row.modifier;
        between.m_comparison = row.comparison;
        EXPECT_EQ(row.passes, between.DoesDataPassThisRule(row.value))
            << row.modifier << " " << row.comparison << " " << row.value;
    }
    CMOXFloatRule real(3);
    real.m_value = 0.1;
    EXPECT_TRUE(real.DoesDataPassThisRule(0.1));
    // NaN equals nothing, so the plain rule fails it and the negated rule below passes it.
    EXPECT_FALSE(real.DoesDataPassThisRule(std::nan("")));
    real.m_modifier = 1;
    EXPECT_TRUE(real.DoesDataPassThisRule(std::nan("")));

    CMOXListFieldRule items(1004);
    // The rule's own list stays empty throughout, and an empty value matches it.
    EXPECT_TRUE(items.DoesDataPassThisRule(CZQString()));
    items.m_modifier = 1;
    EXPECT_FALSE(items.DoesDataPassThisRule(CZQString()));
    EXPECT_TRUE(items.DoesDataPassThisRule(CZQString("x")));
    // Modifier 1 is still set from above, so this tests both settings together. The answers swap:
    // "x" now fails and the empty value passes.
    items.m_allItems = 1;
    EXPECT_FALSE(items.DoesDataPassThisRule(CZQString("x")));
    EXPECT_TRUE(items.DoesDataPassThisRule(CZQString()));

    CMOXUserRule user(18);
    user.m_currentUser = 1;
    // With the current-user flag set but no names in the rule, an empty name must not count as a
    // match.
    EXPECT_FALSE(user.DoesDataPassThisRule(CZQString()));
    user.m_userNames.AddStringToList(CZQString("ann"));
    EXPECT_TRUE(user.DoesDataPassThisRule(CZQString("ann")));
    // Names are compared with case, so "ANN" does not match "ann".
    EXPECT_FALSE(user.DoesDataPassThisRule(CZQString("ANN")));

    CMOXRecordIDListRule ids(11);
    ids.m_ids.AddUInt32(3);
    EXPECT_TRUE(ids.DoesDataPassThisRule(3));
    EXPECT_FALSE(ids.DoesDataPassThisRule(4));
    ids.m_modifier = 1;
    EXPECT_TRUE(ids.DoesDataPassThisRule(4));
    // The modifier is still 1 here. Negation alone lets 4 pass because it is not in the list {3};
    // with all items asked for as well, 4 fails.
    ids.m_allItems = 1;
    EXPECT_FALSE(ids.DoesDataPassThisRule(4));
}

}  // namespace
