// The user's security with per-repository permissions: its wire form and
// the per-repository check.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXNewSecurity.h"

namespace {

constexpr uint32_t kBranch = 5;
// Entries under this id are not tied to one branch. The check turns to them for branches that are
// registered as following.
constexpr uint32_t kWide = CGroupSecurity::kRepositoryWideBranch;

// The path is a borrowed pointer, so the string behind it must live until Make() has copied it
// into an item.
struct Entry {
    const char* path;
    uint32_t branch;
    uint32_t mask;
};

// One mainline "Main" with the given entries, following branches and
// inheritance items, and the granted command ids.
std::unique_ptr<CMOXNewSecurity> Make(const std::vector<Entry>& entries, const std::vector<uint32_t>& granted,
                                      const std::vector<uint32_t>& following = {},
                                      const std::vector<std::pair<uint32_t, uint32_t>>& inherits = {}) {
    std::unique_ptr<CMOXNewSecurity> security(new CMOXNewSecurity());
    // The array is untyped: 4 is the size of one element in bytes, and items are passed by
    // address. A uint32_t fits exactly.
    CAdvDynamicArray ids(4);
    for (uint32_t id : granted) ids.AddItemIfUnique(&id);
    security->MergeEnabledCmdsWithOR(ids);
    auto* group = new CGroupSecurity("Main");
    for (const Entry& e : entries) {
        // The item is allocated here and handed to the group, just as the group is handed to the
        // security below; nothing in this function deletes either.
        auto* item = new CGroupSecurity::CBranchSecurity();
        item->m_path = e.path;
        item->m_branchId = e.branch;
        item->m_permissions = CPermissions(e.mask);
        group->AddSecurityItem(item);
    }
    for (uint32_t id : following) group->AddFollowingBranch(id);
    // The first id is the inheriting branch, the second the one it inherits from: {5, 17} lets
    // branch 5 use the entries of branch 17.
    for (const auto& pair : inherits) group->AddInheritanceRelationship(pair.first, pair.second);
    security->GetGroupSecurityList().Add(group);
    return security;
}

TEST(NewSecurity, PerRepositoryCheck) {
    struct Row {
        const char* name;
        std::vector<Entry> entries;
        std::vector<uint32_t> granted;
        std::vector<uint32_t> following;
        std::vector<std::pair<uint32_t, uint32_t>> inherits;
        const char* path;
        uint32_t branch;
        uint32_t command;
        bool allowed;
    };
    // The masks explain each other across the rows and tests: 0x1 alone makes a path visible
    // (command 43) but does not allow get (27), while 0x9 allows both. Commands such as 37 need
    // all of 0x7fff when an entry applies, so 0x3fff, which lacks 0x4000, fails. Without an entry
    // the granted ids decide.
    const std::vector<Row> rows = {
        {"no entries: visibility follows 43", {}, {43}, {}, {}, "Main/src", kBranch, 43, true},
        {"no entries, 43 not granted", {}, {27}, {}, {}, "Main/src", kBranch, 43, false},
        {"no entries: get follows 27", {}, {43, 27}, {}, {}, "Main/src", kBranch, 27, true},
        {"no entries: get not granted", {}, {43}, {}, {}, "Main/src", kBranch, 27, false},
        {"other mainline denied", {}, {43, 27}, {}, {}, "Other/src", kBranch, 43, false},
        {"backslashes and slashes trimmed", {{"Main/src", kBranch, 0x9}}, {}, {}, {}, "\\Main\\src\\", kBranch, 27,
         true},
        {"case ignored", {{"Main/src", kBranch, 0x9}}, {}, {}, {}, "main/SRC", kBranch, 27, true},
        {"hidden above hides below", {{"Main", kBranch, 0x0}, {"Main/src", kBranch, 0x7fff}}, {43, 27}, {}, {},
         "Main/src/lib", kBranch, 27, false},
        {"nearest entry: list and get", {{"Main/src", kBranch, 0x9}}, {25}, {}, {}, "Main/src/lib", kBranch, 27,
         true},
        {"nearest entry decides alone", {{"Main/src", kBranch, 0x9}}, {25}, {}, {}, "Main/src/lib", kBranch, 25,
         false},
        {"following branch uses wide entries", {{"Main", kWide, 0x9}, {"Main", kBranch, 0x1}}, {}, {kBranch}, {},
         "Main/src", kBranch, 27, true},
        {"inherits from 17", {{"Main", 17, 0x9}}, {}, {}, {{kBranch, 17}, {17, 18}}, "Main/src", kBranch, 27, true},
        {"inheritance not followed twice", {{"Main", 18, 0x9}}, {}, {}, {{kBranch, 17}, {17, 18}}, "Main/src",
         kBranch, 27, false},
        {"no branch denied", {}, {43, 27}, {}, {}, "Main", 0xFFFFFFFFu, 43, false},
        {"other command needs every bit", {{"Main", kBranch, 0x7ffe | 0x1}}, {37}, {}, {}, "Main", kBranch, 37,
         true},
        {"other command short of a bit", {{"Main", kBranch, 0x3fff}}, {37}, {}, {}, "Main", kBranch, 37, false},
        {"other command without entry", {}, {43, 37}, {}, {}, "Main", kBranch, 37, true},
    };
    for (const Row& r : rows) {
        // Each row gets a new security. Where an entry applies, it overrides the granted ids:
        // command 25 is granted in "nearest entry decides alone" and is still refused by mask 0x9.
        // Inheritance goes one step only, so with 5 to 17 to 18 an entry on 17 counts for branch 5
        // and one on 18 does not.
        auto security = Make(r.entries, r.granted, r.following, r.inherits);
        EXPECT_EQ(r.allowed, security->CanUserDo(r.path, r.branch, r.command)) << r.name;
    }
}

// More than ten items switch to sorted lists with binary searches: the same
// answers.
TEST(NewSecurity, LongListsAnswerTheSame) {
    std::vector<Entry> entries;
    std::vector<std::string> paths;
    // All strings are stored before any c_str() is taken in the next line. Taking the pointers
    // while this vector still grows could leave them dangling, since growing moves the strings and
    // short ones keep their characters inside the object.
    for (int i = 0; i < 30; ++i) paths.push_back("Main/r" + std::to_string(29 - i));
    for (const std::string& p : paths) entries.push_back({p.c_str(), kBranch, 0x9});
    entries.push_back({"Main", kWide, 0x1});
    std::vector<uint32_t> following;
    // Gives the 20 ids from 100 down to 81. Like the paths, which start at r29, they arrive in
    // falling order, so the binary searches only work if the lists really get sorted.
    for (uint32_t i = 100; i > 80; --i) following.push_back(i);
    auto built = Make(entries, {}, following);
    CZQReqBuffer buffer;
    built->WriteMembersToReqBuffer(buffer);
    buffer.ResetCursor();
    CMOXNewSecurity read;
    ASSERT_TRUE(read.ReadMembersFromReqBuffer(buffer));
    // Every check runs on the object built by calls and on the one filled from the wire, because
    // the two get their lists by different ways and must answer alike.
    for (const CMOXNewSecurity* s : std::vector<const CMOXNewSecurity*>{built.get(), &read}) {
        EXPECT_TRUE(s->CanUserDo("MAIN/R7/x", kBranch, 27));
        EXPECT_FALSE(s->CanUserDo("Main/r7/x", kBranch, 25));
        // Branch 90 is among the following ids, so the wide entry "Main" with mask 0x1 applies,
        // not the 0x9 entry that "Main/r7" has for branch 5. Mask 0x1 shows the path but refuses
        // get.
        EXPECT_FALSE(s->CanUserDo("Main/r7", 90, 27));  // wide entry lists only
        EXPECT_TRUE(s->CanUserDo("Main/r7", 90, 43));
        // The exact lookup by a search entry: its branch and path.
        const CGroupSecurity* group = s->GetGroupSecurityList().GetSecurityForBaseRepo(CZQString("Main/r7"));
        ASSERT_NE(nullptr, group);
        CGroupSecurity::CBranchSecurity search;
        search.m_path = "MAIN/R7";
        search.m_branchId = kBranch;
        // The exact lookup ignores case too but returns the stored entry, so the path comes back
        // as "Main/r7" and not as it was asked for.
        const CGroupSecurity::CBranchSecurity* found = group->GetSecurityForBranchRepo(search);
        ASSERT_NE(nullptr, found);
        EXPECT_EQ(std::string("Main/r7"), found->m_path.GetSafeStringPtr());
        EXPECT_EQ(found, group->GetSecurityForBranchRepo(kBranch, CZQString("Main/r7")));
        search.m_branchId = 90;
        // Unlike CanUserDo(), the exact lookup does not fall back to wide entries for a following
        // branch, nor, as the last search shows, does it climb from "Main/r7/x" to its parent.
        EXPECT_EQ(nullptr, group->GetSecurityForBranchRepo(search));
        search.m_branchId = kBranch;
        search.m_path = "Main/r7/x";
        EXPECT_EQ(nullptr, group->GetSecurityForBranchRepo(search));
    }
    std::unique_ptr<CMOXNewSecurity> clone(read.Clone());
    EXPECT_TRUE(clone->CanUserDo("main/r29", kBranch, 27));
    clone->ClearAllEnabledCmds();
    // Clearing the enabled commands must drop the group securities as well, or entries could go on
    // allowing commands after the clear.
    EXPECT_EQ(0u, clone->GetGroupSecurityList().GetCount());
}

TEST(NewSecurity, WireBytes) {
    // One item of each kind keeps the expected bytes short while every section of the form is
    // still present.
    auto security = Make({{"M", 7, 0x9}}, {43}, {3}, {{4, 7}});
    CZQReqBuffer buffer;
    security->WriteMembersToReqBuffer(buffer);
    const std::string got(reinterpret_cast<const char*>(buffer.GetData()) + CZQReqBuffer::kHeaderSize,
                          buffer.GetDetailLength());
    // The two strings are encoded by the buffer itself, so this test fixes the order and the
    // numbers of the form without depending on how a string is laid out.
    CZQReqBuffer name;
    name += CZQString("Main");
    CZQReqBuffer path;
    path += CZQString("M");
    auto detail = [](const CZQReqBuffer& b) {
        return std::string(reinterpret_cast<const char*>(b.GetData()) + CZQReqBuffer::kHeaderSize,
                           b.GetDetailLength());
    };
    // Numbers are four bytes, lowest byte first. The inheritance pair {4, 7} is written turned
    // round, with the source 7 before the branch 4. Each literal has its length given because the
    // zeros would otherwise end it.
    const std::string expected = std::string("\x04\0\0\0\x01\0\0\0\x2B\0\0\0", 12)  // granted: size 4, one id 43
                                 + std::string("\x01\0\0\0", 4)                  // one group security
                                 + detail(name) + std::string("\x01\0\0\0\x03\0\0\0", 8)  // following: 3
                                 + std::string("\x01\0\0\0\x07\0\0\0\x04\0\0\0", 12)      // inherits-from 7, branch 4
                                 + std::string("\x01\0\0\0", 4) + detail(path)            // one entry "M"
                                 + std::string("\x07\0\0\0\x09\0\0\0", 8);                // branch 7, mask 0x9
    EXPECT_EQ(expected, got);
}

// Counts read from the wire are bounded by the bytes that remain: a count
// that the bytes hold reads, one past them fails and leaves nothing.
TEST(NewSecurity, FollowingCountAtTheLimitOfTheBytes) {
    constexpr uint32_t kIds = 3;
    struct Row {
        uint32_t count;
        // The three ids are followed by two zero counts, five numbers in all. A count of 4 takes
        // the first zero as an id and leaves one number for two counts; 5 takes both and leaves
        // none; 6 asks for more than there is.
        bool ok;
    } rows[] = {{kIds, true}, {kIds + 1, false}, {kIds + 2, false}, {kIds + 3, false}, {0xFFFFFFFFu, false}};
    for (const Row& r : rows) {
        CZQReqBuffer buffer;
        // The form begins with the granted ids, so an empty array has to be written first for the
        // reader to reach the group at the right place.
        CAdvDynamicArray none(4);
        none.WriteToReqBuffer(buffer);
        buffer += 1u;  // one group security
        buffer += CZQString("Main");
        buffer += r.count;  // following branches
        for (uint32_t i = 0; i < kIds; ++i) buffer += i;
        buffer += 0u;  // inheritance items
        buffer += 0u;  // entries
        buffer.ResetCursor();
        CMOXNewSecurity read;
        EXPECT_EQ(r.ok, read.ReadMembersFromReqBuffer(buffer)) << r.count;
        // The group's name has been read by the time the count fails, so this also checks that a
        // half-read group is not left in the list.
        EXPECT_EQ(r.ok ? 1u : 0u, read.GetGroupSecurityList().GetCount()) << r.count;
    }
}

}  // namespace
