// The security command table: granted-set checks and merges, the wire form,
// and the catalogue's parsing, texts, categories and display order.
#include "records/CMOXSecurity.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

std::string S(const CZQString& s) { return s.GetSafeStringPtr(); }

void Fill(CAdvDynamicArray& a, std::initializer_list<uint32_t> ids) {
    for (uint32_t id : ids) a.AddUInt32(id);
}

// Joins the ids in stored order, so one string comparison checks content, order and duplicates
// together. CAdvDynamicArray counts from 1, hence the loop from 1 to GetCount() inclusive. An
// empty array gives "".
std::string Ids(const CAdvDynamicArray& a) {
    std::string r;
    for (uint32_t i = 1; i <= a.GetCount(); ++i) r += (i > 1 ? "," : "") + std::to_string(a.GetUInt32At(i));
    return r;
}

// A granted set as it arrives from the server, in that order.
void Grant(CMOXSecurity& security, std::initializer_list<uint32_t> ids) {
    // The wire form is the item size in bytes, the item count, then the ids. Reading a set this
    // way keeps the order given, where a merge with OR may sort it.
    CZQReqBuffer buffer;
    buffer += 4u;
    buffer += static_cast<unsigned int>(ids.size());
    for (uint32_t id : ids) buffer += static_cast<int>(id);
    buffer.ResetCursor();
    // In a helper a failed ASSERT returns from the helper alone; the calling test is marked failed
    // but runs on.
    ASSERT_TRUE(security.ReadMembersFromReqBuffer(buffer));
}

TEST(CMOXSecurity, CategoryAndCommandParsing) {
    // The category decides what a command word means: "delete" gives 16, 24 or 37 and "History" 53
    // or 33. Short and full category names, command keys and display texts are mixed here, in
    // varying letter case.
    struct Row {
        const char* category;
        const char* command;
        // Ids held before the call. With {27, 99} and "ALL" for Files, 27 is skipped at its place
        // in the table and the other fourteen ids are appended behind 99.
        std::initializer_list<uint32_t> before;
        // True means the words were understood, not that something was added: "Retrieve" on {13,
        // 5} succeeds and changes nothing. On false the array must come back as it was.
        bool ok;
        const char* after;
    } rows[] = {
        {"files", "all", {}, true, "43,25,26,49,27,28,47,31,32,33,41,42,68,72,87"},
        {"Files (Default)", "ALL", {27, 99}, true, "27,99,43,25,26,49,28,47,31,32,33,41,42,68,72,87"},
        {"Users", "delete", {}, true, "16"},
        {"security groups", "delete", {}, true, "24"},
        {"BRANCH", "delete", {}, true, "37"},
        {"Admin", "DeleteLabels", {}, true, "82"},
        {"Admin", "delete labels", {}, true, "82"},
        {"Admin", "ManageLabels", {}, true, "81"},
        {"Users", "Edit Own Integration Settings", {}, true, "20"},
        {"Security Groups", "Delete Security Group", {}, true, "24"},
        {"Files", "Get", {}, true, "27"},
        {"Files", "get file", {}, true, "27"},
        {"Files", "checkin/out", {}, true, "28"},
        {"General", "Add/Remove Files from Labels", {}, true, "9"},
        {"Admin", "ManageBranchIndexes", {}, true, "97"},
        {"Admin", "Manage Branch Indexes", {}, true, "97"},
        {"Branch", "manage branch indexes", {}, true, "97"},
        {"Branch", "History", {}, true, "53"},
        {"Files", "History", {}, true, "33"},
        {"Users", "Retrieve", {13, 5}, true, "13,5"},  // held already: not added again
        {"Labels", "all", {5}, false, "5"},
        {"Users", "Destroy", {5}, false, "5"},
        {"Users", "", {5}, false, "5"},
        {"", "Get", {}, false, ""},
        {"Files", "CheckIn", {}, false, ""},  // the permission key is not a command key
        {"General", "Delete", {}, false, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.category) + "/" + r.command);
        CAdvDynamicArray ids;
        Fill(ids, r.before);
        EXPECT_EQ(CMOXSecurity::AddCmdsToCAdvArrayFromCategoryCmdStr(ids, CZQString(r.category),
                                                                     CZQString(r.command)),
                  r.ok);
        EXPECT_EQ(Ids(ids), r.after);
    }
}

TEST(CMOXSecurity, EveryCatalogueRowMapsBackAndParses) {
    // Tables with their lengths written out by hand. A row appended to a table needs its length
    // raised here and the total of 85 below, or the loop passes over it.
    const struct {
        const uint32_t* ids;
        uint32_t count;
        const char* category;
    } categories[] = {
        {kMOXSecurity_GeneralCmds, 16, "General"}, {kMOXSecurity_AdminCmds, 28, "Admin"},
        {kMOXSecurity_UsersCmds, 5, "Users"},      {kMOXSecurity_GroupsCmds, 4, "Security Groups"},
        {kMOXSecurity_FilesCmds, 15, "Files (Default)"}, {kMOXSecurity_BranchCmds, 17, "Branch"},
    };
    std::set<uint32_t> seen;
    for (const auto& c : categories)
        for (uint32_t i = 0; i < c.count; ++i) {
            const uint32_t id = c.ids[i];
            SCOPED_TRACE(id);
            EXPECT_TRUE(seen.insert(id).second) << "id listed twice";
            CZQString category, key, text;
            ASSERT_TRUE(CMOXSecurity::MapCmdIdToCategoryCmdStr(id, category, key, text));
            // Id 97 is the delicate case: the parser accepts it under Admin as well as Branch, yet
            // mapping back must name Branch.
            EXPECT_EQ(S(category), c.category);
            EXPECT_FALSE(key.IsEmpty());
            EXPECT_FALSE(text.IsEmpty());
            // Both the key and the display text name the row in its category.
            for (const CZQString* form : {&key, &text}) {
                CAdvDynamicArray ids;
                ASSERT_TRUE(CMOXSecurity::AddCmdsToCAdvArrayFromCategoryCmdStr(ids, category, *form));
                EXPECT_EQ(Ids(ids), std::to_string(id));
            }
        }
    // 16 + 28 + 5 + 4 + 15 + 17 = 85.
    EXPECT_EQ(seen.size(), 85u);

    // Literal rows pin the exact wording, which the loop above cannot do since it takes its
    // strings from the catalogue itself. Id 28 shows key and text differing.
    struct Row {
        uint32_t id;
        const char* category, *key, *text;
    } rows[] = {
        {9, "General", "Add/Remove Files from Labels", "Add/Remove Files from Labels"},
        {28, "Files (Default)", "CheckIn/Out", "Check In/Out File"},
        {54, "Branch", "DestroyOthersWS", "Destroy Other Users' Workspace Branches"},
        {56, "Admin", "EditOthersPendingChangelists", "Edit Other Users' Pending Changelists"},
        {97, "Branch", "ManageBranchIndexes", "Manage Branch Indexes"},
    };
    for (const Row& r : rows) {
        CZQString category, key("old"), text("old");
        ASSERT_TRUE(CMOXSecurity::MapCmdIdToCategoryCmdStr(r.id, category, key, text));
        EXPECT_EQ(S(category), r.category);
        EXPECT_EQ(S(key), r.key);
        EXPECT_EQ(S(text), r.text);
    }
    // 2 and 59 are gaps among the catalogue's ids, 0 and 0xFFFFFFFF the ends of the range. A miss
    // clears key and text but leaves the category untouched, so a caller must go by the return
    // value, not by the category.
    for (uint32_t id : {2u, 59u, 0u, 0xFFFFFFFFu}) {
        CZQString category("kept"), key("old"), text("old");
        EXPECT_FALSE(CMOXSecurity::MapCmdIdToCategoryCmdStr(id, category, key, text));
        EXPECT_EQ(S(category), "kept");
        EXPECT_TRUE(key.IsEmpty());
        EXPECT_TRUE(text.IsEmpty());
    }
}

TEST(CMOXSecurity, CategoryNames) {
    struct Row {
        const char* name;
        bool ok;
        const char* canonical;
    } rows[] = {
        {"general", true, "General"},
        {"ADMIN", true, "Admin"},
        {"security groups", true, "Security Groups"},
        {"Files", true, "Files (Default)"},
        {"files (default)", true, "Files (Default)"},
        {"Branch", true, "Branch"},
        {"Labels", false, "kept"},
        {"SecurityGroups", false, "kept"},
        {"", false, "kept"},
    };
    for (const Row& r : rows) {
        CZQString canonical("kept");
        EXPECT_EQ(CMOXSecurity::IsCategoryNameValid(CZQString(r.name), &canonical), r.ok) << r.name;
        EXPECT_EQ(S(canonical), r.canonical) << r.name;
        EXPECT_EQ(CMOXSecurity::IsCategoryNameValid(CZQString(r.name)), r.ok) << r.name;
    }

    CZQStringList list;
    // The old entry must vanish: the fetch replaces the list's content rather than adding to it.
    list.AddStringToList("stale");
    CMOXSecurity::FetchListOfCategories(list);
    CZQString joined;
    list.MakeStringFromElements(joined, "|");
    EXPECT_EQ(S(joined), "General|Admin|Users|Security Groups|Files (Default)|Branch");
}

TEST(CMOXSecurity, DisplayOrder) {
    // Sorting goes by category in catalogue order, then by row within the category; ids outside
    // the catalogue go last. In the first row 62 (General) precedes 1 (Admin), 43 (Files) and 34
    // (Branch). Within Files, 43, 49, 27 follows the table, not the numbers.
    struct Row {
        std::initializer_list<uint32_t> ids;
        const char* sorted;
    } rows[] = {
        {{34, 1, 62, 99, 43}, "62,1,43,34,99"},
        {{97, 95, 90, 20, 24, 87}, "90,95,20,24,87,97"},
        {{49, 27, 43}, "43,49,27"},
        {{7}, "7"},
        {{}, ""},
    };
    for (const Row& r : rows) {
        CAdvDynamicArray ids;
        Fill(ids, r.ids);
        CMOXSecurity::SortCmdsInArray(ids);
        EXPECT_EQ(Ids(ids), r.sorted);
    }
    EXPECT_EQ(CompareSecurityCommands(62, 1, nullptr), -1);
    EXPECT_EQ(CompareSecurityCommands(97, 34, nullptr), 1);
    EXPECT_EQ(CompareSecurityCommands(43, 43, nullptr), 0);
    EXPECT_EQ(CompareSecurityCommands(2, 59, nullptr), 0);  // both outside the catalogue
    EXPECT_EQ(CompareSecurityCommands(97, 2, nullptr), -1);
}

TEST(CMOXSecurity, CanUserDoInEveryOrderOfTheSet) {
    CMOXSecurity security;
    EXPECT_FALSE(security.CanUserDo(59));
    // Id 59 is outside the catalogue and is granted all the same: the set keeps what the server
    // sent, known or not.
    Grant(security, {97, 59, 1, 62, 43, 34});
    const uint32_t granted[] = {97, 59, 1, 62, 43, 34};
    // Chosen around the granted ids: 0 below the smallest, 2 and 27 in gaps, 98 just above the
    // largest, and the greatest 32-bit value. A search that stops at a neighbour must still refuse
    // them.
    const uint32_t refused[] = {0, 2, 27, 98, 0xFFFFFFFF};
    // As received, numerically sorted, then in display order (which is not
    // numeric: the search must not take it for sorted).
    for (int stage = 0; stage < 3; ++stage) {
        SCOPED_TRACE(stage);
        if (stage == 1) {
            security.SortCmdsForFastCanUserDo();
            EXPECT_EQ(Ids(security.GetEnabledCmds()), "1,34,43,59,62,97");
        }
        if (stage == 2) {
            security.SortCmdsForDisplayOrder();
            EXPECT_EQ(Ids(security.GetEnabledCmds()), "62,1,43,34,97,59");
        }
        for (uint32_t id : granted) EXPECT_TRUE(security.CanUserDo(id)) << id;
        for (uint32_t id : refused) EXPECT_FALSE(security.CanUserDo(id)) << id;
    }
    security.ClearAllEnabledCmds();
    EXPECT_FALSE(security.CanUserDo(1));
    EXPECT_EQ(security.GetEnabledCmds().GetCount(), 0u);
}

TEST(CMOXSecurity, SetOperations) {
    enum Op { kOr, kXor, kAnd, kRemove };
    struct Row {
        const char* what;
        std::initializer_list<uint32_t> set;
        Op op;
        // Duplicates on the incoming side act one by one: under XOR the first 7 is added and the
        // second takes it out again. OR copies {5, 5} whole into an empty set but adds no second 5
        // to a set that holds one.
        std::initializer_list<uint32_t> ids;
        // Order is part of the expectation. OR and AND leave these sets sorted by number, while
        // removal leaves the remaining ids where they were: {9, 3, 5, 1} less {3, 7} is 9, 5, 1.
        const char* after;
    } rows[] = {
        {"or into empty keeps duplicates", {}, kOr, {5, 5}, "5,5"},
        {"or into a set skips held ids", {5}, kOr, {5, 5}, "5"},
        {"or sorts", {30, 10}, kOr, {20, 10, 40}, "10,20,30,40"},
        {"xor toggles", {1, 2, 3}, kXor, {2, 4}, "1,3,4"},
        {"xor twice removes", {1}, kXor, {7, 7}, "1"},
        {"and keeps common", {9, 3, 5, 1}, kAnd, {5, 1, 8}, "1,5"},
        {"and with nothing empties", {9, 3}, kAnd, {}, ""},
        {"remove keeps order", {9, 3, 5, 1}, kRemove, {3, 7}, "9,5,1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CMOXSecurity security;
        if (r.set.size()) Grant(security, r.set);
        CAdvDynamicArray ids;
        Fill(ids, r.ids);
        switch (r.op) {
            case kOr: security.MergeEnabledCmdsWithOR(ids); break;
            case kXor: security.MergeEnabledCmdsWithXOR(ids); break;
            case kAnd: security.MergeEnabledCmdsWithAND(ids); break;
            case kRemove: security.RemoveFromEnabledCmds(ids); break;
        }
        EXPECT_EQ(Ids(security.GetEnabledCmds()), r.after);
        // Lookups must agree with whatever order the operation left. After the removal the set is
        // 9, 5, 1, where a search that assumed ascending order could miss held ids.
        for (uint32_t i = 1; i <= security.GetEnabledCmds().GetCount(); ++i)
            EXPECT_TRUE(security.CanUserDo(security.GetEnabledCmds().GetUInt32At(i)));
    }
}

TEST(CMOXSecurity, FilePermissionsOfTheGrantedSet) {
    struct Row {
        std::initializer_list<uint32_t> set;
        // Three ids give three bits: 0x89 is 0x80 | 0x08 | 0x01. The bits do not follow the Files
        // table: 43, 27 and 33 sit at places 0, 4 and 9 there, which would give 0x211.
        uint32_t bits;
    } rows[] = {
        {{43, 27, 33}, 0x89},
        {{1, 62, 53, 37}, 0},  // no file commands (53 and 37 are Branch ids)
        {{87, 28, 72}, 0x4000 | 0x10 | 0x2000},
        {{}, 0},
    };
    for (const Row& r : rows) {
        CMOXSecurity security;
        if (r.set.size()) Grant(security, r.set);
        EXPECT_EQ(static_cast<CPermissions>(security).GetBits(), r.bits);
    }
    CMOXSecurity all;
    CAdvDynamicArray files;
    CMOXSecurity::AddFilesCmdsToArray(files);
    all.MergeEnabledCmdsWithOR(files);
    // Fifteen Files ids fill the fifteen low bits; an id without a bit, or two sharing one, would
    // leave a hole.
    EXPECT_EQ(static_cast<CPermissions>(all).GetBits(), 0x7FFFu);
}

TEST(CMOXSecurity, WireFormAndCopies) {
    CMOXSecurity security;
    Grant(security, {62, 1, 1000});
    CZQReqBuffer out;
    security.WriteMembersToReqBuffer(out);
    // Item size 4, count 4 and three ids of 4 bytes make 20. The buffer's own header is not
    // counted, which is why the comparison below steps over kHeaderSize.
    ASSERT_EQ(out.GetDetailLength(), 20u);
    // The ids keep the received order and go out low byte first: 1000 is 0x03E8, written as E8 03
    // 00 00.
    const uint8_t expected[] = {4, 0, 0, 0, 3, 0, 0, 0, 62, 0, 0, 0, 1, 0, 0, 0, 0xE8, 3, 0, 0};
    EXPECT_EQ(0, std::memcmp(out.GetData() + CZQReqBuffer::kHeaderSize, expected, sizeof expected));

    std::unique_ptr<CMOXSecurity> clone(security.Clone());
    EXPECT_EQ(Ids(clone->GetEnabledCmds()), "62,1,1000");
    CMOXSecurity other;
    // Holding 5 beforehand shows that CopyFrom replaces the set instead of merging into it.
    Grant(other, {5});
    other.CopyFrom(security);
    EXPECT_EQ(Ids(other.GetEnabledCmds()), "62,1,1000");
    EXPECT_FALSE(other.CanUserDo(5));

    // Bad sets from outside leave nothing granted.
    struct Bad {
        const char* what;
        // The first row claims 1000 ids but carries one. The second has exactly the four bytes
        // that two two-byte items need, so the item size alone gets it refused. The third ends
        // before the count.
        std::initializer_list<unsigned int> words;
    } bad[] = {
        {"count past the bytes", {4, 1000, 1}},
        {"two-byte items", {2, 2, 0x00010001}},
        {"short header", {4}},
    };
    // An empty set of any item size is an empty set of 4-byte ids.
    {
        CZQReqBuffer in;
        in += 0u;
        in += 0u;
        in.ResetCursor();
        CMOXSecurity s;
        Grant(s, {1});
        EXPECT_TRUE(s.ReadMembersFromReqBuffer(in));
        EXPECT_FALSE(s.CanUserDo(1));
        CAdvDynamicArray ids;
        Fill(ids, {7});
        s.MergeEnabledCmdsWithOR(ids);
        EXPECT_TRUE(s.CanUserDo(7));
    }
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        CZQReqBuffer in;
        for (unsigned int w : b.words) in += w;
        in.ResetCursor();
        CMOXSecurity s;
        // The earlier grant must not survive a failed read: a false return leaves an empty set,
        // not the old ids.
        Grant(s, {1, 2});
        EXPECT_FALSE(s.ReadMembersFromReqBuffer(in));
        EXPECT_EQ(s.GetEnabledCmds().GetCount(), 0u);
        EXPECT_FALSE(s.CanUserDo(1));
        // Still a set of 4-byte ids.
        CAdvDynamicArray ids;
        Fill(ids, {7});
        s.MergeEnabledCmdsWithOR(ids);
        EXPECT_TRUE(s.CanUserDo(7));
    }
}

TEST(CMOXSecurity, CategoryAppendsSkipHeldIds) {
    struct Row {
        void (*add)(CAdvDynamicArray&);
        std::initializer_list<uint32_t> before;
        // Missing ids are appended in table order behind those held: {22, 1} gains 21, 23 and 24
        // while 22 stays in front.
        const char* after;
    } rows[] = {
        {CMOXSecurity::AddUsersCmdsToArray, {}, "13,14,15,16,20"},
        {CMOXSecurity::AddGroupsCmdsToArray, {22, 1}, "22,1,21,23,24"},
        {CMOXSecurity::AddGeneralCmdsToArray, {}, "62,63,64,66,84,98,3,9,40,51,57,76,73,83,88,90"},
    };
    for (const Row& r : rows) {
        CAdvDynamicArray ids;
        Fill(ids, r.before);
        r.add(ids);
        EXPECT_EQ(Ids(ids), r.after);
    }
    CAdvDynamicArray ids;
    // The first 5 is appended, and by then the second counts as held, so {6} becomes 6, 5, 7.
    // Unlike OR into an empty set, this path drops duplicates within the source.
    const uint32_t values[] = {5, 6, 5, 7};
    Fill(ids, {6});
    CMOXSecurity::AddCmdsToCAdvArrayFromSimpleArray(ids, values, 4);
    EXPECT_EQ(Ids(ids), "6,5,7");
}

}  // namespace
