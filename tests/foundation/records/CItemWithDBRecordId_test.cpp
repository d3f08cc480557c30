#include "foundation/records/CItemWithDBRecordId.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts live records so that ownership mistakes show up.
struct Counted : CItemWithDBRecordId {
    static int live;
    explicit Counted(uint32_t id = kNewRecordID) : CItemWithDBRecordId(id) { ++live; }
    ~Counted() override { --live; }
};
int Counted::live = 0;

class CountedList : public CItemWithDBRecordIdList {
public:
    CItemWithDBRecordId* CreateNewItem() override { return new Counted(); }
};

class RecordListTest : public ::testing::Test {
protected:
    void SetUp() override { Counted::live = 0; }
    void TearDown() override { EXPECT_EQ(Counted::live, 0); }

    static CItemWithDBRecordId* Add(CItemWithDBRecordIdList& list, uint32_t id) {
        CItemWithDBRecordId* r = new Counted(id);
        list.AddItem(&r);
        return r;
    }
    static std::vector<uint32_t> Ids(const CItemWithDBRecordIdList& list) {
        std::vector<uint32_t> ids;
        for (uint32_t i = 1; i <= list.GetCount(); ++i) {
            CItemWithDBRecordId* r = list.GetRecordAt(i);
            ids.push_back(r ? r->GetDBRecordID() : 0xDEADu);
        }
        return ids;
    }
    static std::string Detail(const CZQReqBuffer& b) {
        return std::string(reinterpret_cast<const char*>(b.GetData()) + 11, b.GetDetailLength());
    }
};

TEST_F(RecordListTest, RecordStateFlags) {
    CItemWithDBRecordId r;
    EXPECT_TRUE(r.IsNewDBRecordID());
    EXPECT_TRUE(r.IsInNewRecordIDRange());
    EXPECT_TRUE(r.GetRequiresDbSave());
    r.SetDBRecordID(10);
    EXPECT_FALSE(r.GetRequiresDbSave());
    r.SetMarkedForDeletion(true);
    EXPECT_TRUE(r.GetRequiresDbSave());
    r.SetDBRecordID(0x80000000u);
    EXPECT_TRUE(r.IsInNewRecordIDRange());
    EXPECT_FALSE(r.IsNewDBRecordID());
    r.Clear();
    EXPECT_TRUE(r.IsNewDBRecordID());
    EXPECT_FALSE(r.IsMarkedForDeletion());
}

TEST_F(RecordListTest, SignedOrderPutsNewRecordIdsFirst) {
    CountedList list;
    for (uint32_t id : {5u, 0xFFFFFFFFu, 0x80000001u, 0u}) Add(list, id);
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{5, 0xFFFFFFFF, 0x80000001, 0}));  // wire order kept
    list.Sort();
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{0x80000001, 0xFFFFFFFF, 0, 5}));
    Counted* three = new Counted(3);
    list.Insert(three);
    EXPECT_EQ(list.GetArrayIndexByRecID(3), 4u);
}

TEST_F(RecordListTest, EmptySlotsAndCountPatch) {
    CountedList empty;
    CZQReqBuffer b;
    empty.WriteToReqBuffer(b);
    EXPECT_EQ(Detail(b), std::string(4, '\0'));

    CountedList list;
    Add(list, 1);
    void* none = nullptr;
    list.InsertItemsAt(1, LArray::index_Last, &none);
    Add(list, 3);
    CZQReqBuffer w;
    w += 0xABCDu;  // the count need not stand at the first detail
    list.WriteToReqBuffer(w);
    EXPECT_EQ(Detail(w).substr(4, 4), std::string("\x02\x00\x00\x00", 4));
    EXPECT_EQ(w.GetDetailLength(), 4u + 4u + 2 * 6u);

    w.SetCursor(11 + 4);
    CountedList back;
    back.ReadFromReqBuffer(w);
    EXPECT_EQ(Ids(back), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(list.GetNonDeletedCount(), 2u);
}

TEST_F(RecordListTest, ReadReplacesContentsAndKeepsWireOrder) {
    CountedList list;
    for (uint32_t id : {9u, 2u, 7u}) Add(list, id);
    list.GetRecordAt(2)->SetModified(true);
    CZQReqBuffer b;
    list.WriteToReqBuffer(b);
    b.SetCursor(11);
    CountedList back;
    Add(back, 100);
    back.ReadFromReqBuffer(b);
    EXPECT_EQ(Ids(back), (std::vector<uint32_t>{9, 2, 7}));
    EXPECT_TRUE(back.GetRecordAt(2)->IsModified());
    EXPECT_FALSE(back.GetRecordAt(1)->IsModified());
}

TEST_F(RecordListTest, HostileAndTruncatedCounts) {
    struct Row {
        int count;
        uint32_t records;  // complete records that follow
        uint32_t extraBytes;
        uint32_t expected;
    } rows[] = {
        {0x7FFFFFFF, 0, 0, 0},  // huge count, nothing follows: nothing reserved or read
        {0x7FFFFFFF, 2, 0, 2},  {-1, 3, 0, 0},  {0, 3, 0, 0},
        {3, 2, 3, 3},  // a partial third record reads with zeroed fields
        {5, 1, 0, 1},
    };
    for (const Row& r : rows) {
        CZQReqBuffer b;
        b += r.count;
        for (uint32_t i = 0; i < r.records; ++i) CItemWithDBRecordId(i + 1).WriteMembersToReqBuffer(b);
        for (uint32_t i = 0; i < r.extraBytes; ++i) b += static_cast<char>(1);
        b.SetCursor(11);
        CountedList list;
        EXPECT_TRUE(list.ReadFromReqBuffer(b));
        EXPECT_EQ(list.GetCount(), r.expected) << r.count;
        EXPECT_LE(list.GetBytesAllocated(), 8u * (r.expected + 2)) << r.count;
    }
}

// Records whose fields are all 4 bytes wide, so a short tail moves nothing.
struct WideRecord : Counted {
    bool ReadMembersFromReqBuffer(CZQReqBuffer& b) override {
        unsigned int id = 0;
        b.GetDetail(&id);
        m_recordID = id;
        return true;
    }
};

class WideList : public CItemWithDBRecordIdList {
public:
    CItemWithDBRecordId* CreateNewItem() override { return new WideRecord(); }
};

TEST_F(RecordListTest, ShortTailEndsTheRead) {
    CZQReqBuffer b;
    b += 0x7FFFFFFF;
    b += 21u;
    b += static_cast<char>(1);
    b += static_cast<char>(2);
    b += static_cast<char>(3);
    b.SetCursor(11);
    WideList list;
    EXPECT_TRUE(list.ReadFromReqBuffer(b));
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{21}));
    list.EmptyListAndDeleteContents();
}

TEST_F(RecordListTest, DeletionBookkeeping) {
    CountedList list;
    CItemWithDBRecordId* fresh = Add(list, CItemWithDBRecordId::kNewRecordID);
    CItemWithDBRecordId* stored = Add(list, 12);
    Add(list, 13);
    EXPECT_EQ(list.GetNonDeletedCount(), 3u);

    EXPECT_TRUE(list.DeleteDBItem(&fresh));
    EXPECT_EQ(fresh, nullptr);
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(Counted::live, 2);

    CItemWithDBRecordId* keep = stored;
    EXPECT_TRUE(list.DeleteDBItem(&stored));
    EXPECT_EQ(stored, keep);
    EXPECT_TRUE(stored->IsMarkedForDeletion());
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetNonDeletedCount(), 1u);

    CItemWithDBRecordId outside(5);
    CItemWithDBRecordId* p = &outside;
    EXPECT_FALSE(list.DeleteDBItem(&p));
    EXPECT_FALSE(list.DeleteDBItemByIndex(9));

    EXPECT_EQ(list.ForceRemoveItemsMarkedForDeletion(true), 1u);
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{13}));

    Add(list, CItemWithDBRecordId::kNewRecordID);
    list.DeleteAllDBItems();
    EXPECT_EQ(list.GetCount(), 1u);  // the stored one stays, marked
    EXPECT_EQ(list.GetNonDeletedCount(), 0u);
}

TEST_F(RecordListTest, LookupsAndRemoveAndDelete) {
    CountedList list;
    Add(list, 4);
    CItemWithDBRecordId* second = Add(list, 8);
    Add(list, 8);
    EXPECT_EQ(list.FetchItemByRecordID(8), second);
    EXPECT_EQ(list.GetArrayIndexByRecID(8), 2u);
    EXPECT_EQ(list.FetchItemByRecordID(99), nullptr);
    EXPECT_EQ(list.GetArrayIndexByRecID(99), 0u);
    EXPECT_TRUE(list.RemoveAndDelete(8));
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{4, 8}));
    EXPECT_FALSE(list.RemoveAndDelete(99));
}

TEST_F(RecordListTest, CopySharesWithoutOwning) {
    CountedList owner;
    Add(owner, 1);
    Add(owner, 2);
    {
        CountedList view;
        Add(view, 50);  // owned before the copy: deleted by it
        view.Copy(owner);
        EXPECT_FALSE(view.GetOwnsRecords());
        EXPECT_EQ(view.GetRecordAt(1), owner.GetRecordAt(1));
    }
    EXPECT_EQ(Counted::live, 2);
}

}  // namespace
