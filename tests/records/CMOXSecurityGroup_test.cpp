#include "records/CMOXSecurityGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "protocol/CMOXRequestSecurityGroup.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestFactory.h"
#include "support/WireRoundTrip.h"

using tmoxtest::Details;

namespace {

std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

std::string U32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}
std::string Str(const std::string& text) { return U32(static_cast<uint32_t>(text.size())) + text; }

CMOXSecurityGroup* Group(uint32_t id, const char* name, std::initializer_list<uint32_t> commands,
                         std::initializer_list<uint32_t> users) {
    auto* g = new CMOXSecurityGroup();
    g->SetDBRecordID(id);
    g->m_name = name;
    g->m_description = "about";
    g->m_notes = "line one\nline two";
    for (uint32_t c : commands) g->AddPermission(c);
    for (uint32_t u : users) g->AddUser(u);
    return g;
}

CMOXSecurityGroupDetail::CSecurityOverride* Entry(uint32_t branch, const char* path, uint32_t bits,
                                                  bool saved = false) {
    auto* e = new CMOXSecurityGroupDetail::CSecurityOverride();
    e->m_branchId = branch;
    e->m_path = path;
    e->m_permissions = CPermissions(bits);
    e->m_saved = saved;
    return e;
}

std::string Ids(const CAdvDynamicArray& ids) {
    std::string out;
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) out += std::to_string(ids.GetUInt32At(i)) + ",";
    return out;
}

std::string Paths(const CMOXSecurityGroupDetail::CSecurityOverrideList& list) {
    std::string out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const auto* e = list.FetchItemAt(i);
        out += std::to_string(static_cast<int32_t>(e->m_branchId)) + ":" + S(e->m_path) +
               (e->m_removed ? "(r)" : "") + " ";
    }
    return out;
}

std::unique_ptr<CZQReqBuffer> ToBuffer(CZQRequest& r) {
    CZQReqBuffer* b = nullptr;
    r.ConvertRequestToBuffer(&b, true);
    return std::unique_ptr<CZQReqBuffer>(b);
}

}  // namespace

TEST(CMOXSecurityGroup, WireFormPutsCommandIdsBeforeUserIds) {
    std::unique_ptr<CMOXSecurityGroup> g(Group(9, "QA", {13, 27}, {3}));
    CZQReqBuffer b;
    g->WriteMembersToReqBuffer(b);
    const std::string expected = U32(9) + std::string(2, '\0') + Str("QA") + Str("about") +
                                 Str("line one\nline two") + U32(4) + U32(2) + U32(13) + U32(27) + U32(4) +
                                 U32(1) + U32(3);
    EXPECT_EQ(expected, Details(b));
}

TEST(CMOXSecurityGroup, RecordsRoundTripAndCopyKeepEveryField) {
    const tmoxtest::RoundTripRow rows[] = {
        {"group",
         [](CZQReqBuffer& b) {
             std::unique_ptr<CMOXSecurityGroup> g(Group(4, "Dev", {1, 5, 13}, {2, 3}));
             std::unique_ptr<CMOXSecurityGroup> copy(g->Clone());
             copy->WriteMembersToReqBuffer(b);
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXSecurityGroup g;
             EXPECT_TRUE(g.ReadMembersFromReqBuffer(in));
             EXPECT_EQ("1,5,13,", Ids(g.GetCommandIds()));
             EXPECT_EQ("2,3,", Ids(g.GetUserIds()));
             g.WriteMembersToReqBuffer(out);
         }},
        {"detail with entries",
         [](CZQReqBuffer& b) {
             CMOXSecurityGroupDetail d;
             d.m_name = "Ops";
             d.AddPermission(27);
             d.GetOverrides().AddOverride(Entry(kMOXAllBranchesID, "Main/src", 0x8, true), false);
             d.GetOverrides().AddOverride(Entry(12, "Main/doc", 0x7FFF), false);
             std::unique_ptr<CMOXSecurityGroupDetail> copy(d.Clone());
             EXPECT_EQ(2u, copy->GetOverrides().GetCount());
             copy->WriteMembersToReqBuffer(b);
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXSecurityGroupDetail d;
             EXPECT_TRUE(d.ReadMembersFromReqBuffer(in));
             EXPECT_EQ("-2:Main/src 12:Main/doc ", Paths(d.GetOverrides()));
             EXPECT_TRUE(d.GetOverrides().FetchItemAt(1)->m_saved);
             d.WriteMembersToReqBuffer(out);
         }},
        {"group list",
         [](CZQReqBuffer& b) {
             CMOXSecurityGroupList list;
             list.AddMOXSecurityGroupToList(Group(2, "b", {13}, {}));
             list.AddMOXSecurityGroupToList(Group(1, "A", {}, {4}));
             std::unique_ptr<CMOXSecurityGroupList> copy(list.Clone());
             copy->WriteToReqBuffer(b);
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXSecurityGroupList list;
             EXPECT_TRUE(list.ReadFromReqBuffer(in));
             ASSERT_EQ(2u, list.GetCount());
             EXPECT_EQ("b", S(list.FetchMOXSecurityGroupAt(1)->m_name));  // the server's order stays
             list.WriteToReqBuffer(out);
         }},
        {"branches with own security",
         [](CZQReqBuffer& b) {
             CMOXBranchesWithSpecificSecurity branches;
             branches.AddRepoBranchItemWithSpecificSecurity("Main/a", 7);
             branches.AddRepoBranchItemWithSpecificSecurity("Main/a", 7);
             branches.WriteMembersToReqBuffer(b);
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXBranchesWithSpecificSecurity branches;
             EXPECT_TRUE(branches.ReadMembersFromReqBuffer(in));
             EXPECT_EQ(2u, branches.GetCount());
             EXPECT_TRUE(branches.DoesBranchHaveSpecificSecuritySet("MAIN/A", 7));
             EXPECT_FALSE(branches.DoesBranchHaveSpecificSecuritySet("Main/a", 8));
             branches.WriteMembersToReqBuffer(out);
         }},
    };
    tmoxtest::ExpectRoundTrips(rows);
}

TEST(CMOXSecurityGroup, HostileOrCutWireFormsFailWithoutHugeAllocations) {
    const std::string base = U32(1) + std::string(2, '\0') + Str("G") + Str("") + Str("");
    struct Row {
        const char* name;
        std::string bytes;
        std::function<bool(CZQReqBuffer&)> read;
    } rows[] = {
        {"command ids of 8-byte items", base + U32(8) + U32(1) + std::string(8, '\x01') + U32(4) + U32(0),
         [](CZQReqBuffer& b) {
             CMOXSecurityGroup g;
             const bool ok = g.ReadMembersFromReqBuffer(b);
             EXPECT_EQ(0u, g.GetCommandIds().GetCount());
             return ok;
         }},
        {"user id count beyond the bytes", base + U32(4) + U32(0) + U32(4) + U32(0x40000000),
         [](CZQReqBuffer& b) {
             CMOXSecurityGroup g;
             return g.ReadMembersFromReqBuffer(b);
         }},
        {"group list count beyond the bytes", U32(0x7FFFFFFF) + base,
         [](CZQReqBuffer& b) {
             CMOXSecurityGroupList list;
             const bool ok = list.ReadFromReqBuffer(b);
             EXPECT_EQ(0u, list.GetCount());
             return ok;
         }},
        {"entry count beyond the bytes", U32(0xFFFFFFFF) + std::string(20, '\0'),
         [](CZQReqBuffer& b) {
             CMOXSecurityGroupDetail::CSecurityOverrideList list;
             const bool ok = list.ReadMembersFromReqBuffer(b);
             EXPECT_EQ(0u, list.GetCount());
             return ok;
         }},
        {"cut entry", U32(1) + std::string(3, '\0'),
         [](CZQReqBuffer& b) {
             CMOXSecurityGroupDetail::CSecurityOverrideList list;
             return list.ReadMembersFromReqBuffer(b);
         }},
        {"pair count beyond the bytes", U32(0x10000000) + Str("a") + U32(1),
         [](CZQReqBuffer& b) {
             CMOXBranchesWithSpecificSecurity branches;
             const bool ok = branches.ReadMembersFromReqBuffer(b);
             EXPECT_EQ(0u, branches.GetCount());
             return ok;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CZQReqBuffer b;
        b.AddDetail(row.bytes.data(), static_cast<uint32_t>(row.bytes.size()));
        b.ResetCursor();
        EXPECT_FALSE(row.read(b));
    }
}

TEST(CMOXSecurityGroup, EntryMaskIsCutToFifteenBitsAndAnAbsentListLeavesTheListAlone) {
    const std::string entry = std::string("\x01\x00", 2) + U32(5) + Str("M/r") + U32(0xFFFFFFFF);
    CZQReqBuffer b;
    b.AddDetail(entry.data(), static_cast<uint32_t>(entry.size()));
    b.ResetCursor();
    CMOXSecurityGroupDetail::CSecurityOverride e;
    EXPECT_TRUE(e.ReadMembersFromReqBuffer(b));
    EXPECT_EQ(0x7FFFu, e.m_permissions.GetBits());

    CMOXSecurityGroupList list;
    list.AddMOXSecurityGroupToList(Group(1, "keep", {}, {}));
    CZQReqBuffer none;
    CMOXSecurityGroupList::WriteToReqBuffer(nullptr, none);
    none.ResetCursor();
    EXPECT_FALSE(list.ReadFromReqBuffer(none));
    EXPECT_EQ(1u, list.GetCount());
}

TEST(CMOXSecurityGroup, MembersAndCommandsAreKeptOnce) {
    CMOXSecurityGroup g;
    CAdvDynamicArray ids(4);
    for (uint32_t v : {13u, 14u, 13u}) ids.AddUInt32(v);
    g.AddPermissions(ids);
    g.AddPermission(14);
    EXPECT_EQ("13,14,", Ids(g.GetCommandIds()));
    EXPECT_TRUE(g.RemovePermission(13));
    EXPECT_FALSE(g.RemovePermission(13));
    g.AddUser(3);
    g.AddUser(3);
    EXPECT_EQ("3,", Ids(g.GetUserIds()));
    EXPECT_FALSE(g.RemoveUser(4));
    g.RemovePermissions(ids);
    g.RemoveAllUsers();
    EXPECT_EQ(0u, g.GetCommandIds().GetCount());
    EXPECT_EQ(0u, g.GetUserIds().GetCount());
}

TEST(CMOXSecurityGroup, ListLookupsIgnoreCase) {
    CMOXSecurityGroupList list;
    list.AddMOXSecurityGroupToList(Group(5, "Developers", {}, {}));
    list.AddMOXSecurityGroupToList(Group(6, "QA", {}, {}));
    uint32_t id = 0;
    EXPECT_TRUE(list.GetGroupIDBasedonName("developers", id));
    EXPECT_EQ(5u, id);
    CZQString name;
    EXPECT_TRUE(list.GetGroupNameBasedonID(6, name));
    EXPECT_EQ("QA", S(name));
    EXPECT_FALSE(list.GetGroupNameBasedonID(7, name));
    uint32_t index = 0;
    EXPECT_NE(nullptr, list.FetchNonConstMOXSecurityGroupByName("qa", &index));
    EXPECT_EQ(2u, index);
    EXPECT_EQ(nullptr, list.FindItemByDescriptor("Q", false));
}

TEST(CMOXSecurityGroupOverrides, AddOverrideOrderAndDuplicates) {
    using List = CMOXSecurityGroupDetail::CSecurityOverrideList;
    List ordered;
    EXPECT_TRUE(ordered.AddOverride(Entry(kMOXAllBranchesID, "Main/b", 1), true));
    EXPECT_TRUE(ordered.AddOverride(Entry(12, "Main/b", 1), true));
    EXPECT_TRUE(ordered.AddOverride(Entry(12, "Main/a", 1), true));
    EXPECT_EQ("12:Main/a 12:Main/b -2:Main/b ", Paths(ordered));     // unsigned ids: 12 before 0xFFFFFFFE
    EXPECT_TRUE(ordered.AddOverride(Entry(12, "Main/a", 2), true));  // exact path listed: present, not stored
    EXPECT_EQ(3u, ordered.GetCount());
    EXPECT_EQ(1u, ordered.FetchItemAt(1)->m_permissions.GetBits());
    EXPECT_FALSE(ordered.AddOverride(Entry(12, "MAIN/A", 2), true));  // a live entry matches ignoring case
    EXPECT_EQ(3u, ordered.GetCount());
    EXPECT_FALSE(ordered.AddOverride(nullptr, true));

    List plain;
    EXPECT_TRUE(plain.AddOverride(Entry(3, "Main/x", 1, true), false));
    EXPECT_FALSE(plain.AddOverride(Entry(3, "MAIN/X", 1), false));  // a live entry matches ignoring case
    plain.RemoveOverride(3, "main/x");
    EXPECT_EQ("3:Main/x(r) ", Paths(plain));  // saved: only marked
    plain.RemoveOverride(3, "main/x");
    EXPECT_EQ(1u, plain.GetCount());
    EXPECT_TRUE(plain.AddOverride(Entry(3, "Main/x", 2), false));  // only a removed entry matched
    EXPECT_EQ(2u, plain.GetCount());
    plain.RemoveOverride(3, "Main/x");  // the unsaved live one goes away
    EXPECT_EQ("3:Main/x(r) ", Paths(plain));
}

TEST(CMOXSecurityGroupOverrides, CleaningMovingAndValidity) {
    using List = CMOXSecurityGroupDetail::CSecurityOverrideList;
    List list;
    EXPECT_TRUE(list.IsListValid());
    list.AddOverride(Entry(1, "\\Main\\src\\", 1), false);
    auto* gone = Entry(2, "Main/old", 1);
    gone->m_removed = true;
    list.AddOverride(gone, false);
    list.AddOverride(Entry(3, "Mainline2/a", 1), false);
    list.AddOverride(Entry(4, "MAIN/b", 1), false);
    list.ClearIrrelevantItemsFromList();
    EXPECT_EQ("1:Main/src 3:Mainline2/a 4:MAIN/b ", Paths(list));

    List other;
    other.AddOverride(Entry(9, "x", 1), false);
    EXPECT_TRUE(list.MoveItemsMatchingGivenRepo("main", other));
    EXPECT_EQ("4:MAIN/b 1:Main/src ", Paths(other));
    EXPECT_EQ("3:Mainline2/a ", Paths(list));
    list.RemoveItemsMatchingBranchID(3);
    EXPECT_EQ(0u, list.GetCount());
    list.AddOverride(Entry(5, "", 1), false);
    EXPECT_FALSE(list.IsListValid());
}

// An entry that counts its deletion.
struct CountedEntry : CMOXSecurityGroupDetail::CSecurityOverride {
    CountedEntry(uint32_t branch, const char* path, int& deleted) : m_deleted(deleted) {
        m_branchId = branch;
        m_path = path;
        m_permissions = CPermissions(1);
    }
    ~CountedEntry() override { ++m_deleted; }
    int& m_deleted;
};

// The entry list is an array of pointers: room made ahead with
// AdjustAllocation, the array's own FetchItemAt gives the entry's pointer,
// and entries handed out stay where they are as more are added. The array's
// RemoveItemsAt takes entries out without deleting them (the caller deletes
// what it removed); deleting the list deletes the entries it still holds.
TEST(CMOXSecurityGroupOverrides, EntriesStayPutAsTheArrayGrows) {
    using List = CMOXSecurityGroupDetail::CSecurityOverrideList;
    using Entry_t = CMOXSecurityGroupDetail::CSecurityOverride;
    int deleted = 0;
    {
        List list;
        list.AdjustAllocation(10);
        ASSERT_TRUE(list.AddOverride(new CountedEntry(1, "Main/first", deleted), false));
        Entry_t* first = list.FetchItemAt(1);
        ASSERT_NE(nullptr, first);
        void* raw = nullptr;
        ASSERT_TRUE(list.FetchItemAt(1, &raw));
        EXPECT_EQ(static_cast<void*>(first), raw);
        for (uint32_t i = 2; i <= 11; ++i)
            ASSERT_TRUE(
                list.AddOverride(new CountedEntry(i, ("Main/" + std::to_string(i)).c_str(), deleted), false));
        EXPECT_EQ(11u, list.GetCount());
        EXPECT_EQ(first, list.FetchItemAt(1));
        EXPECT_EQ("Main/first", S(first->m_path));
        EXPECT_EQ(nullptr, list.FetchItemAt(0));
        EXPECT_EQ(nullptr, list.FetchItemAt(12));
        Entry_t* removed[2] = {list.FetchItemAt(1), list.FetchItemAt(2)};
        list.RemoveItemsAt(2, 1);
        ASSERT_EQ(0, deleted);
        EXPECT_EQ(9u, list.GetCount());
        EXPECT_EQ(3u, list.FetchItemAt(1)->m_branchId);
        EXPECT_EQ(1u, removed[0]->m_branchId);
        EXPECT_EQ(2u, removed[1]->m_branchId);
        delete removed[0];
        delete removed[1];
        EXPECT_EQ(2, deleted);
    }
    EXPECT_EQ(11, deleted);
}

// The pairs with their own security are an LList: 1-based, each pair read
// back at its position.
TEST(CMOXSecurityGroupOverrides, BranchesWithOwnSecurityAreAOneBasedList) {
    CMOXBranchesWithSpecificSecurity branches;
    LList& list = branches;
    branches.AddRepoBranchItemWithSpecificSecurity("Main/a", 7);
    branches.AddRepoBranchItemWithSpecificSecurity("Main/b", 9);
    EXPECT_EQ(2u, list.GetCount());
    ASSERT_NE(nullptr, branches.FetchPairAt(1));
    EXPECT_EQ("Main/a", S(branches.FetchPairAt(1)->m_path));
    EXPECT_EQ(9u, branches.FetchPairAt(2)->m_branchId);
    EXPECT_EQ(nullptr, branches.FetchPairAt(0));
    EXPECT_EQ(nullptr, branches.FetchPairAt(3));
    branches.EmptyListAndDeleteContents();
    EXPECT_EQ(0u, list.GetCount());
}

TEST(SecurityGroupMessages, EveryMessageRoundTripsThroughTheFactoryAndTruncationsFailCleanly) {
    struct Row {
        const char* name;
        std::function<CZQRequest*()> make;
        std::function<bool(CZQRequest&)> complete;
    } rows[] = {
        {"1542 set group",
         [] {
             auto* r = new CMOXRequestSetSecGroupInfo();
             r->m_groupName = "QA";
             r->m_newGroup = 1;
             r->m_descriptionSet = 1;
             r->m_description = "d";
             r->m_usersToAdd.AddStringToList("ann");
             r->m_usersToRemove.AddStringToList("bob");
             r->m_commandsToGrant.AddUInt32(13);
             r->m_commandsToRevoke.AddUInt32(1);
             return r;
         },
         [](CZQRequest& r) {
             auto& s = dynamic_cast<CMOXRequestSetSecGroupInfo&>(r);
             return s.IsComplete() && s.m_commandsToRevoke.GetCount() == 1;
         }},
        {"1543 remove group",
         [] {
             auto* r = new CMOXRequestRemoveSecGroup();
             r->m_groupName = "QA";
             return r;
         },
         nullptr},
        {"1795 rename group",
         [] {
             auto* r = new CMOXRequestRenameSecGroup();
             r->m_currentName = "QA";
             r->m_newName = "qa";
             return r;
         },
         nullptr},
        {"1544 list groups",
         [] {
             auto* r = new CMOXRequestGetSecGroupList();
             r->m_groupName = "QA";
             return r;
         },
         nullptr},
        {"1544 response",
         [] {
             auto* r = new CMOXRequestGetSecGroupListResp();
             r->m_groups.reset(new CMOXSecurityGroupList());
             r->m_groups->AddMOXSecurityGroupToList(Group(3, "QA", {13}, {2}));
             return r;
         },
         [](CZQRequest& r) {
             auto& s = dynamic_cast<CMOXRequestGetSecGroupListResp&>(r);
             return s.IsComplete() && s.m_groups && s.m_groups->GetCount() == 1;
         }},
        {"1604 detail",
         [] {
             auto* r = new CMOXRequestGetSecurityGroupDetail();
             r->m_purpose = CMOXRequestGetSecurityGroupDetail::kPurposeView;
             r->m_groupName = "QA";
             return r;
         },
         nullptr},
        {"1604 response",
         [] {
             auto* r = new CMOXRequestGetSecurityGroupDetailResp();
             r->m_detail.reset(new CMOXSecurityGroupDetail());
             r->m_detail->GetOverrides().AddOverride(Entry(0, "Main/a", 9), false);
             r->m_branches.reset(new CMOXBranchesWithSpecificSecurity());
             r->m_branches->AddRepoBranchItemWithSpecificSecurity("Main/a", 0);
             return r;
         },
         [](CZQRequest& r) {
             auto& s = dynamic_cast<CMOXRequestGetSecurityGroupDetailResp&>(r);
             return s.IsComplete() && s.m_detail && s.m_branches && s.m_branches->GetCount() == 1;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CZQRequest> original(row.make());
        auto written = ToBuffer(*original);
        ASSERT_TRUE(written);
        std::unique_ptr<CZQRequest> back(CZQRequest::ConstructRequestFromBuffer(*written));
        ASSERT_TRUE(back);
        EXPECT_EQ(typeid(*original).name(), typeid(*back).name());
        if (row.complete) {
            EXPECT_TRUE(row.complete(*back));
        }
        auto again = ToBuffer(*back);
        EXPECT_EQ(Details(*written), Details(*again));
        for (uint32_t cut = CZQReqBuffer::kHeaderSize; cut < written->GetLength(); ++cut) {
            CZQReqBuffer part(written->GetHeaderRequestId(), written->GetHeaderRequestType(),
                              written->GetHeaderRequestFlags());
            part.AddDetail(written->GetData() + CZQReqBuffer::kHeaderSize, cut - CZQReqBuffer::kHeaderSize);
            std::unique_ptr<CZQRequest> partial(CZQRequest::ConstructRequestFromBuffer(part));
            ASSERT_TRUE(partial);
            if (row.complete) {
                EXPECT_FALSE(row.complete(*partial)) << "cut at " << cut;
            }
        }
    }
    for (uint16_t type : {1542, 1543, 1795})
        EXPECT_EQ(nullptr, CZQRequestFactory::Find(CZQRequestFactory::kResponse, type)) << type;
}

TEST(SecurityGroupMessages, ListReplyWithoutGroupsOrWithAHostileCountIsNotTrusted) {
    struct Row {
        const char* name;
        std::string body;
        bool complete;
        bool hasGroups;
    } rows[] = {
        {"no list, no timestamps", std::string(2, '\0'), true, false},
        {"list marked absent by -1", std::string("\x01", 1) + U32(0xFFFFFFFF) + std::string(1, '\0'), false,
         false},
        {"count beyond the bytes", std::string("\x01", 1) + U32(0x7FFFFFFF) + std::string(40, '\0'), false,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CMOXRequestGetSecGroupListResp empty;
        auto written = ToBuffer(empty);
        // Replace what follows the response head (status, session, error text).
        const uint32_t head = CZQReqBuffer::kHeaderSize + 4 + 1 + 4 + 4;
        CZQReqBuffer b(written->GetHeaderRequestId(), written->GetHeaderRequestType(),
                       written->GetHeaderRequestFlags());
        b.AddDetail(written->GetData() + CZQReqBuffer::kHeaderSize, head - CZQReqBuffer::kHeaderSize);
        b.AddDetail(row.body.data(), static_cast<uint32_t>(row.body.size()));
        std::unique_ptr<CZQRequest> back(CZQRequest::ConstructRequestFromBuffer(b));
        auto* resp = dynamic_cast<CMOXRequestGetSecGroupListResp*>(back.get());
        ASSERT_TRUE(resp);
        EXPECT_EQ(row.complete, resp->IsComplete());
        EXPECT_EQ(row.hasGroups, resp->m_groups != nullptr);
    }
}

// The cached security list owns its items: emptying deletes them (the
// sanitizer sees each freed once), and so does its end; it grows by 100.
TEST(CMOXSecurityGroup, CachedSecurityListOwnsItsItems) {
    CMOXCachedSecurityList list;
    EXPECT_EQ(100, list.GetGrowSize());
    for (uint32_t id : {3u, 1u}) {
        auto* group = new CMOXSecurityGroup();
        group->SetDBRecordID(id);
        list.AddItemToTrack(group);
    }
    EXPECT_EQ(2u, list.GetCount());
    list.EmptyListAndDeleteContents();
    EXPECT_EQ(0u, list.GetCount());
    list.AddItemToTrack(new CMOXSecurityGroup());
}
