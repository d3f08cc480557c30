// Named filter lists: uniqueness of names, sorted places, lookups, wire form.
#include "records/CMOXNamedFilter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

namespace {

// Returns a raw pointer that the caller must place: the tests either pass it straight to a list or
// hold it in a unique_ptr until the list has accepted it. An owner of 0xFFFFFFFF stands for a
// filter without owner in the rows below.
CMOXNamedFilter* Filter(const char* name, uint32_t owner, bool isPublic, uint32_t id = 0xFFFFFFFFu) {
    auto* f = new CMOXNamedFilter();
    f->m_name = CZQString(name);
    f->m_ownerUserID = owner;
    f->m_public = isPublic;
    f->SetDBRecordID(id);
    return f;
}

// Joins the names in list order, with their stored case, so one string comparison checks count,
// order and spelling together. Positions run from 1 to GetCount(), not from 0.
std::string Names(const CMOXNamedFilterList& list) {
    std::string out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        if (i > 1) out += ",";
        out += list.FetchMOXNamedFilterAt(i)->m_name.GetSafeStringPtr();
    }
    return out;
}

// Whether a recursive view through the filter may refresh by itself, rule
// kind by rule kind; and the current user handed to the rules.
TEST(CMOXNamedFilter, RecursiveAutoRefreshAndTheCurrentUser) {
    // These values go into Row::rules negated, so they can share one vector with the rule type
    // codes, which are above zero. kNone takes up 0 so that no prepared kind is 0, which has no
    // distinct negative.
    enum Extra { kNone, kAllItems, kSomeItems, kCurrentUser, kAllUsers, kSomeUsers };
    struct Row {
        const char* name;
        std::vector<int> rules;  // rule type codes, or -Extra for the prepared kinds
        bool allowed;
    } rows[] = {
        {"no rules", {}, true},
        {"all items and the current user", {-kAllItems, -kCurrentUser}, true},
        {"the same and a text rule", {-kAllItems, -kCurrentUser, CMOXRule::kRuleText}, false},
        {"some items", {-kSomeItems}, false},
        {"all users", {-kAllUsers}, true},
        {"some users", {-kSomeUsers}, false},
        {"an event match rule", {CMOXRule::kRuleEventMatch}, false},
        {"a label match rule", {CMOXRule::kRuleLabelMatch}, false},
        {"a tracker item number rule", {CMOXRule::kRuleItemNumber}, false},
        {"a local file status and an integer rule", {CMOXRule::kRuleLocalFileStatus, CMOXRule::kRuleInteger}, true},
    };
    for (const Row& row : rows) {
        CMOXNamedFilter filter;
        // Codes above zero build a plain rule of that type. The two item kinds build a list field
        // rule, and any other negative code falls through to the user rule.
        for (int code : row.rules) {
            if (code > 0) {
                filter.Rules().AddRule(CMOXRuleList::AllocateObjectFromType(code));
            } else if (code == -kAllItems || code == -kSomeItems) {
                auto* items = new CMOXListFieldRule(1004);
                // kSomeItems only leaves the flag off and adds no item, so the flag alone makes
                // the difference between the allowed and the refused row.
                items->m_allItems = code == -kAllItems;
                filter.Rules().AddRule(items);
            } else {
                auto* users = new CMOXUserRule(18);
                // At most one flag is set per rule. kSomeUsers leaves both off and names "bob"
                // instead, which is the case that must refuse the refresh.
                users->m_currentUser = code == -kCurrentUser;
                users->m_allUsers = code == -kAllUsers;
                if (code == -kSomeUsers) users->m_userNames.AddStringToList(CZQString("bob"));
                filter.Rules().AddRule(users);
            }
        }
        // One refusing rule outweighs the others: all items with the current user is allowed, and
        // the same two rules plus a text rule are not.
        EXPECT_EQ(row.allowed, filter.AllowRecursiveAutoRefresh()) << row.name;
    }

    CMOXNamedFilter filter;
    auto* users = new CMOXUserRule(18);
    users->m_currentUser = 1;
    // The event match rule is added first on purpose: the user rule must still come out at
    // position 1, which shows that weight and not the order of adding sets the place.
    filter.Rules().AddRule(CMOXRuleList::AllocateObjectFromType(CMOXRule::kRuleEventMatch));
    filter.Rules().AddRule(users);
    // Because m_currentUser is set, this call puts the given name and id into the rule's own
    // lists. Both were empty before, so each must hold exactly one item afterwards.
    filter.PreCalculateData(CZQString("ann"), 2);
    const auto* filled = dynamic_cast<const CMOXUserRule*>(filter.Rules().FetchRuleAt(1));
    ASSERT_NE(nullptr, filled) << "the user rule (weight 5) goes before the event match rule (10)";
    ASSERT_EQ(1u, filled->m_userNames.GetCount());
    EXPECT_STREQ("ann", filled->m_userNames.GetStringAt(1)->GetSafeStringPtr());
    ASSERT_EQ(1u, filled->m_userIDs.GetCount());
    EXPECT_EQ(2u, filled->m_userIDs.GetUInt32At(1));
}

TEST(CMOXNamedFilterList, UniqueNamesGoToTheirSortedPlace) {
    struct Row {
        const char* name;
        uint32_t owner;
        bool isPublic;
        bool added;
    } rows[] = {
        {"Docs", 8, false, true},   // private of owner 8
        {"DOCS", 7, false, true},   // private of another owner
        {"docs", 8, false, false},  // owner 8 has it already
        {"Docs", 7, true, false},   // a public filter with an owner needs a free name
        {"Alpha", 0xFFFFFFFFu, true, true},
        {"ALPHA", 9, false, false},  // clashes with a public filter
        {"Zed", 0xFFFFFFFFu, false, true},
        {"zed", 0xFFFFFFFFu, false, false},  // a filter without owner shares no name
        {"Beta", 3, true, true},
    };
    // One list serves all rows, so their order matters: "docs" of owner 8 is refused only because
    // the first row has already stored "Docs" for that owner.
    CMOXNamedFilterList list;
    for (const Row& row : rows) {
        // The unique_ptr frees a refused filter. After a successful add the list owns it, so
        // release() must follow, or the filter would be deleted twice.
        std::unique_ptr<CMOXNamedFilter> f(Filter(row.name, row.owner, row.isPublic));
        const bool added = list.AddMOXNamedFilterToList(f.get(), true);
        EXPECT_EQ(row.added, added) << row.name << " " << row.owner;
        if (added) f.release();
    }
    // Names are ordered without regard to case, and of two equal names the one added later comes
    // second, hence "Docs" before "DOCS". "Beta" was added last and still lands between "Alpha"
    // and "Docs".
    EXPECT_EQ("Alpha,Beta,Docs,DOCS,Zed", Names(list));
    // Without checks a duplicate goes to the end.
    EXPECT_TRUE(list.AddMOXNamedFilterToList(Filter("Alpha", 1, true), false));
    EXPECT_EQ("Alpha,Beta,Docs,DOCS,Zed,Alpha", Names(list));
    EXPECT_FALSE(list.AddMOXNamedFilterToList(nullptr, false));

    uint32_t pub = 0, priv = 0;
    // Public are both "Alpha" filters and "Beta"; private are "Docs", "DOCS" and "Zed". The
    // refused filters must not be counted.
    list.GetPublicPrivateFilterNumbers(pub, priv);
    EXPECT_EQ(3u, pub);
    EXPECT_EQ(3u, priv);
    // The list holds six filters at positions 1 to 6, so 0 and 7 are the nearest positions outside
    // it, and both give null.
    EXPECT_EQ(nullptr, list.FetchMOXNamedFilterAt(0));
    EXPECT_EQ(nullptr, list.FetchMOXNamedFilterAt(7));
}

TEST(CMOXNamedFilterList, LookupsByNameAndRecordId) {
    // Adding without checks keeps the order of the calls, so the positions are Mine 1, Shared 2,
    // Loose 3. Sorting would have put "Loose" first and shifted the expected positions.
    CMOXNamedFilterList list;
    list.AddMOXNamedFilterToList(Filter("Mine", 4, false, 10), false);
    list.AddMOXNamedFilterToList(Filter("Shared", 5, true, 11), false);
    list.AddMOXNamedFilterToList(Filter("Loose", 0xFFFFFFFFu, false, 12), false);
    struct Row {
        const char* name;
        uint32_t owner;
        int found;  // 1-based position, 0 none
    } byName[] = {
        {"mine", 4, 1}, {"Mine", 5, 0}, {"MINE", 0xFFFFFFFFu, 1}, {"shared", 99, 2}, {"Nope", 4, 0}};
    // A private filter is found for its owner or when the owner asked for is 0xFFFFFFFF, but not
    // for another user. A public one is found for anybody, here user 99. Case does not matter.
    for (const Row& row : byName) {
        CMOXNamedFilter* f = list.FindMOXNamedFilter(CZQString(row.name), row.owner);
        // Pointers are compared, so the lookup has to return the list's own object and not an
        // equal copy. A found value of 0 turns into an expected null.
        EXPECT_EQ(row.found ? list.FetchMOXNamedFilterAt(row.found) : nullptr, f) << row.name << row.owner;
    }
    struct IdRow {
        uint32_t id, owner;
        int found;
    } byId[] = {{10, 4, 1}, {10, 5, 0}, {11, 77, 2}, {12, 0xFFFFFFFFu, 3}, {12, 4, 0}};
    // Lookups by id follow the same ownership rule: id 10 answers owner 4 but not 5, public id 11
    // answers user 77, and id 12, which has no owner, is not given to user 4.
    for (const IdRow& row : byId) {
        CMOXNamedFilter* f = list.FindMOXNamedFilter(row.id, row.owner);
        EXPECT_EQ(row.found ? list.FetchMOXNamedFilterAt(row.found) : nullptr, f)
            << row.id << " " << row.owner;
    }
}

TEST(CMOXNamedFilterList, WireFormCopiesAndHostileCounts) {
    const tmoxtest::RoundTripRow rows[] = {
        {"list",
         [](CZQReqBuffer& b) {
             CMOXNamedFilterList list;
             CMOXNamedFilter* f = Filter("Mine", 4, false, 10);
             f->Rules().AddRule(new CMOXTextRule(CMOXRule::kFieldFileName));
             list.AddMOXNamedFilterToList(f, false);
             list.AddMOXNamedFilterToList(Filter("Shared", 5, true, 11), false);
             list.WriteToReqBuffer(b);
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXNamedFilterList list;
             EXPECT_TRUE(list.ReadFromReqBuffer(in));
             EXPECT_EQ(2u, list.GetCount());
             // The output is written from the clone and not from the list just read, so a member
             // that Clone() dropped would be missing from the bytes as well. The differing
             // pointers show that the filters themselves are copied, not shared.
             std::unique_ptr<CMOXNamedFilterList> copy(list.Clone());
             EXPECT_NE(list.FetchMOXNamedFilterAt(1), copy->FetchMOXNamedFilterAt(1));
             copy->WriteToReqBuffer(out);
         }},
    };
    tmoxtest::ExpectRoundTrips(rows);

    // The byte strings need explicit lengths because they contain zeros; without one, the "empty"
    // row would be a string of no bytes.
    struct Row {
        const char* name;
        std::string bytes;
        bool result;
        uint32_t count;
    } reads[] = {{"missing", std::string("\xff\xff\xff\xff", 4), false, 0},
                 {"empty", std::string("\0\0\0\0", 4), true, 0},
                 {"huge count", std::string("\xff\xff\xff\x7f", 4) + std::string(30, '\0'), false, 1}};
    for (const Row& row : reads) {
        CZQReqBuffer b;
        b.AddDetail(row.bytes.data(), static_cast<unsigned int>(row.bytes.size()));
        b.ResetCursor();
        CMOXNamedFilterList list;
        // The target is not empty before the read, so a count of 0 in the first two rows shows
        // that the old filter is dropped even when the read returns false.
        list.AddMOXNamedFilterToList(Filter("old", 1, true), false);
        EXPECT_EQ(row.result, list.ReadFromReqBuffer(b)) << row.name;
        EXPECT_EQ(row.count, list.GetCount()) << row.name;
    }
    CZQReqBuffer none;
    // A null list is written as four 0xFF bytes, the same form as the "missing" row above, which
    // reads back as false with an empty list.
    CMOXNamedFilterList::WriteToReqBuffer(nullptr, none);
    EXPECT_EQ(std::string("\xff\xff\xff\xff", 4), tmoxtest::Details(none));
}

}  // namespace
