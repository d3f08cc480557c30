#include "foundation/records/CItemToTrack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/text/CZQString.h"

namespace {

constexpr uint32_t kTest = 0x74657374;  // 'test'
constexpr uint32_t kBranch = 0x73636272;  // 'scbr'

// A tracked item with a name column (1) and a descriptor.
class NamedItem : public CItemToTrack {
public:
    explicit NamedItem(uint32_t id = kNewRecordID, const char* name = "") : CItemToTrack(kTest), m_name(name) {
        m_recordID = id;
    }
    bool WriteMembersToReqBuffer(CZQReqBuffer& b) const override {
        CItemToTrack::WriteMembersToReqBuffer(b);
        b += m_name;
        return true;
    }
    bool ReadMembersFromReqBuffer(CZQReqBuffer& b) override {
        CItemToTrack::ReadMembersFromReqBuffer(b);
        b.GetDetail(m_name);
        return true;
    }
    using CItemToTrack::CloneItemToTrack;
    CItemToTrack* CloneItemToTrack() const override {
        NamedItem* copy = new NamedItem();
        CItemToTrack::CloneItemToTrack(copy);
        return copy;
    }
    const char* GetDescriptor(CZQString& out) override {
        out = m_name;
        return out.GetSafeStringPtr();
    }
    CZQString m_name;
};

class NamedList : public CMOXItemToTrackList {
public:
    NamedList() : CMOXItemToTrackList(kTest) {}
    ~NamedList() override { EmptyListAndDeleteContents(); }
    CItemToTrack* NewItemToTrack() override { return new NamedItem(); }
    CItemToTrackList* NewItemToTrackList() const override { return new NamedList(); }
    CompareResult CompareItemsBy(int32_t column, CItemToTrack* a, CItemToTrack* b) const override {
        if (column != 1) return kCompareEqual;
        return CompareStrings(static_cast<NamedItem*>(a)->m_name, static_cast<NamedItem*>(b)->m_name);
    }
};

std::vector<uint32_t> Ids(const CItemToTrackList& list) {
    std::vector<uint32_t> ids;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) ids.push_back(list.GetItemAt(i)->GetDBRecordID());
    return ids;
}

void Fill(NamedList& list, std::initializer_list<std::pair<uint32_t, const char*>> items) {
    for (auto& p : items) list.AddItemToTrack(new NamedItem(p.first, p.second));
}

TEST(CItemToTrack, WireKeepsIdAndFlagsButNotEntityType) {
    CItemToTrack item(kBranch);
    item.SetDBRecordID(17);
    item.SetMarkedForDeletion(true);
    CZQReqBuffer b;
    item.WriteToReqBuffer(b);
    EXPECT_EQ(b.GetDetailLength(), 6u);
    b.SetCursor(11);
    CItemToTrack back;
    back.ReadFromReqBuffer(b);
    EXPECT_EQ(back.GetDBRecordID(), 17u);
    EXPECT_TRUE(back.IsMarkedForDeletion());
    EXPECT_EQ(back.GetEntityType(), 0u);

    CZQString d;
    EXPECT_STREQ(back.GetDescriptor(d), "--Not Set--");
    EXPECT_EQ(back.CloneItemToTrack(), nullptr);

    NamedItem named(5, "five");
    NamedItem target(9, "nine");
    named.CloneItemToTrack(&target);
    EXPECT_EQ(target.GetDBRecordID(), 5u);
    EXPECT_EQ(target.m_name, "five");
}

TEST(CItemToTrackList, SortColumnsAndDirections) {
    struct Row {
        int32_t primary;
        short primaryDir;
        int32_t secondary;
        short secondaryDir;
        std::vector<uint32_t> order;
    } rows[] = {
        {0, 1, -1, 1, {1, 2, 3, 4}},  // no column decides: record ids
        {0, 2, -1, 1, {4, 3, 2, 1}},
        {1, 1, -1, 1, {3, 1, 4, 2}},  // by name, ties by id
        {1, 2, -1, 1, {2, 4, 1, 3}},  // whole order reversed
        {1, 1, 0, 2, {3, 4, 1, 2}},   // ties by id, reversed by the secondary direction
    };
    for (const Row& r : rows) {
        NamedList list;
        list.SetPrimarySort(r.primary, r.primaryDir);
        list.SetSecondarySort(r.secondary, r.secondaryDir);
        Fill(list, {{4, "b"}, {2, "c"}, {1, "b"}, {3, "a"}});
        EXPECT_EQ(Ids(list), r.order) << r.primary << "/" << r.primaryDir;

        // Sorted removal finds each item in either direction.
        NamedItem* first = static_cast<NamedItem*>(list.GetItemAt(1));
        list.DeleteItemToTrack(first, false);
        EXPECT_EQ(list.GetCount(), 3u);
        EXPECT_TRUE(first->IsMarkedForDeletion());
        delete first;
    }
}

TEST(CItemToTrackList, FindByRecordIdBinaryAndLinear) {
    NamedList byId;
    byId.SetPrimarySort(CItemToTrackList::kRecordIDColumn, 1);
    Fill(byId, {{10, "x"}, {3, "y"}, {0x90000000u, "z"}, {7, "w"}});
    EXPECT_EQ(Ids(byId), (std::vector<uint32_t>{3, 7, 10, 0x90000000u}));
    uint32_t index = 99;
    EXPECT_EQ(byId.FindItemByRecordID(0x90000000u, &index), byId.GetItemAt(4));
    EXPECT_EQ(index, 4u);
    EXPECT_EQ(byId.FindItemByRecordID(8, &index), nullptr);
    EXPECT_EQ(index, 0u);

    NamedList byName;
    byName.SetPrimarySort(1, 1);
    Fill(byName, {{10, "a"}, {3, "b"}, {7, "c"}});
    EXPECT_EQ(byName.FindItemByRecordID(3, &index), byName.GetItemAt(2));
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(byName.FindItemByRecordID(4), nullptr);
}

TEST(CItemToTrackList, FindByDescriptor) {
    NamedList list;
    Fill(list, {{1, "Main  line"}, {2, "main line"}, {3, "Main line"}});
    EXPECT_EQ(list.FindItemByDescriptor(CZQString("Main line"), false)->GetDBRecordID(), 3u);
    EXPECT_EQ(list.FindItemByDescriptor(CZQString("Main line"), true)->GetDBRecordID(), 1u);
    EXPECT_EQ(list.FindItemByDescriptor(CZQString("MAIN LINE"), true), nullptr);
}

// With the flag, a run of any white space (ASCII, no-break, ideographic, line
// separators) shrinks to its first character; other characters never do.
TEST(CItemToTrackList, FindByDescriptorCollapsesEveryKindOfWhiteSpace) {
    struct Row {
        const char* name;
        const char* descriptor;
        const char* wanted;
        bool collapse;
        bool found;
    };
    const Row rows[] = {
        {"ascii run", "Main \t\r\n\v\f line", "Main line", true, true},
        {"ascii run keeps its first", "Main\t  line", "Main line", true, false},
        {"no-break", "Main\u00A0\u00A0line", "Main\u00A0line", true, true},
        {"ideographic", "Main\u3000\u3000\u3000line", "Main\u3000line", true, true},
        {"thin and narrow no-break", "Main\u2009\u202F\u205Fline", "Main\u2009line", true, true},
        {"line and paragraph separators", "Main\u2028\u2029line", "Main\u2028line", true, true},
        {"mixed, first kept", "Main\u00A0 \u3000line", "Main\u00A0line", true, true},
        {"mixed, ascii after", "Main \u00A0\u3000line", "Main line", true, true},
        {"mixed, not the later one", "Main\u00A0 \u3000line", "Main line", true, false},
        {"flag off", "Main\u00A0\u00A0line", "Main\u00A0line", false, false},
        {"flag off, exact", "Main\u00A0\u00A0line", "Main\u00A0\u00A0line", false, true},
        {"zero-width no-break space is no white space", "Main\uFEFF\uFEFFline", "Main\uFEFFline", true, false},
        {"letters not collapsed", "Main\u00E9\u00E9line", "Main\u00E9line", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NamedList list;
        Fill(list, {{1, "other"}, {2, row.descriptor}});
        CItemToTrack* item = list.FindItemByDescriptor(CZQString(row.wanted), row.collapse);
        EXPECT_EQ(item != nullptr, row.found);
        if (item != nullptr) {
            EXPECT_EQ(item->GetDBRecordID(), 2u);
        }
    }
}

TEST(CItemToTrackList, WireFormAppendsAndKeepsSettings) {
    NamedList list;
    list.SetPrimarySort(1, 2);
    list.SetSecondarySort(0, 2);
    Fill(list, {{1, "a"}, {2, "b"}});
    CZQReqBuffer b;
    list.WriteToReqBuffer(b);
    EXPECT_EQ(b.GetDetailLength(), 4u + 2 + 4 + 4 + 4 + 1 + 2 + 2 * (6 + 4 + 1));

    b.SetCursor(11);
    NamedList back;
    back.AddItemToTrack(new NamedItem(99, "old"));
    back.ReadFromReqBuffer(b);
    EXPECT_EQ(Ids(back), (std::vector<uint32_t>{99, 2, 1}));
    EXPECT_EQ(back.GetPrimarySortColumn(), 1);
    EXPECT_EQ(back.GetPrimarySortDirection(), 2);
    EXPECT_EQ(back.GetSecondarySortColumn(), 0);
    EXPECT_EQ(back.GetEntityType(), kTest);
    EXPECT_EQ(static_cast<NamedItem*>(back.GetItemAt(3))->m_name, "a");

    // Items created from the wire are owned even when the sender's flag says not.
    NamedList shared;
    shared.SetOwnsItems(false);
    shared.AddItemToTrack(new NamedItem(8, "h"));
    CZQReqBuffer sb;
    shared.WriteToReqBuffer(sb);
    delete shared.GetItemAt(1);
    shared.RemoveItemsAt(1, 1);
    sb.SetCursor(11);
    NamedList receiver;
    receiver.ReadFromReqBuffer(sb);
    EXPECT_TRUE(receiver.GetOwnsItems());
    NamedList emptyReceiver;
    CZQReqBuffer headerOnly;
    NamedList().WriteToReqBuffer(headerOnly);
    headerOnly.SetCursor(11);
    emptyReceiver.ReadFromReqBuffer(headerOnly);
    EXPECT_TRUE(emptyReceiver.GetOwnsItems());

    // A hostile count reads only what the bytes hold.
    CZQReqBuffer h;
    h += 0x7FFFFFFF;
    h += static_cast<short>(1);
    h += 0;
    h += -1;
    h += 0u;
    h += true;
    h += static_cast<short>(1);
    NamedItem(5, "e").WriteMembersToReqBuffer(h);
    h += static_cast<char>(0);  // one byte of a further item: read with zeroed fields
    h.SetCursor(11);
    NamedList hostile;
    hostile.ReadFromReqBuffer(h);
    EXPECT_EQ(Ids(hostile), (std::vector<uint32_t>{5, 0}));
}

// The owns-items flag on the wire is the sender's: reading never hands this
// list's items to nobody (a leak) nor makes a list that shares another's items
// delete them (a double delete). Run under the leak checker.
TEST(CItemToTrackList, ReadingKeepsTheListsOwnOwnership) {
    struct Row {
        const char* what;
        bool sharesAnothersItems;
        bool senderOwns;
        bool senderHasItem;
        bool owns;
        std::vector<uint32_t> ids;
    };
    const Row rows[] = {
        {"owner reads a header-only list that owns nothing", false, false, false, true, {1}},
        {"owner reads an item from a list that owns nothing", false, false, true, true, {1, 7}},
        {"sharing list reads a header-only owning list", true, true, false, false, {1}},
        {"sharing list reads an item from an owning list", true, true, true, false, {1, 7}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        NamedList sender;
        sender.SetOwnsItems(row.senderOwns);
        if (row.senderHasItem) sender.AddItemToTrack(new NamedItem(7, "sent"));
        CZQReqBuffer b;
        sender.WriteToReqBuffer(b);
        sender.SetOwnsItems(true);
        b.SetCursor(11);

        NamedList owner;
        owner.AddItemToTrack(new NamedItem(1, "held"));
        std::unique_ptr<CItemToTrackList> sharing(owner.Clone());
        CItemToTrackList& reader = row.sharesAnothersItems ? *sharing : owner;
        reader.ReadFromReqBuffer(b);
        EXPECT_EQ(reader.GetOwnsItems(), row.owns);
        EXPECT_EQ(Ids(reader), row.ids);
        EXPECT_EQ(static_cast<NamedItem*>(reader.GetItemAt(1))->m_name, "held");
        // An item read into a list that owns nothing is its caller's to delete.
        if (!reader.GetOwnsItems() && reader.GetCount() > 1) {
            delete reader.GetItemAt(2);
            reader.RemoveItemsAt(1, 2);
        }
    }
}

TEST(CItemToTrackList, ClonesShareOrCopy) {
    NamedList list;
    list.SetPrimarySort(1, 1);
    Fill(list, {{3, "c"}, {1, "a"}, {2, "b"}});
    CItemToTrackList* clone = list.Clone();
    EXPECT_FALSE(clone->GetOwnsItems());
    EXPECT_EQ(clone->GetItemAt(2), list.GetItemAt(2));
    EXPECT_EQ(clone->GetPrimarySortColumn(), 1);
    delete clone;

    CItemToTrackList* sorted = list.CloneSorted(1, 2);
    EXPECT_EQ(Ids(*sorted), (std::vector<uint32_t>{3, 2, 1}));
    delete sorted;

    NamedList copies;
    list.CloneItems(copies);
    EXPECT_EQ(Ids(copies), Ids(list));
    EXPECT_NE(copies.GetItemAt(1), list.GetItemAt(1));
    EXPECT_EQ(static_cast<NamedItem*>(copies.GetItemAt(1))->m_name, "a");
}

TEST(CMOXItemToTrackList, InitialisingTheCounter) {
    struct Row {
        std::vector<uint32_t> ids;
        uint32_t next;
        bool wrapped;
    } rows[] = {
        {{1, 2, 7}, 8, false},
        {{3, 0xFFFFFFFBu}, 4, false},
        {{}, 1, false},
        {{0x7FFFFFFFu}, 1, true},
        {{5, 0xFFFFFFFFu}, 1, false},  // new-record id at the end: 0 becomes 1
    };
    for (const Row& r : rows) {
        NamedList list;
        for (uint32_t id : r.ids) list.AddItemToTrack(new NamedItem(id));
        EXPECT_TRUE(list.InitializeNextAvailableRecID());
        EXPECT_EQ(list.GetNextRecordID(), r.next);
        EXPECT_EQ(list.IsWrapped(), r.wrapped);
        EXPECT_EQ(list.GetPrimarySortColumn(), 0);
    }
    NamedList never;
    uint32_t id = 0;
    EXPECT_FALSE(never.GetNextAvailableRecordID(id));
    EXPECT_EQ(id, 0xFFFFFFFFu);
}

TEST(CMOXItemToTrackList, HandingOutIdsAndGaps) {
    NamedList seq;
    seq.AddItemToTrack(new NamedItem(1));
    seq.InitializeNextAvailableRecID();
    uint32_t id = 0;
    EXPECT_TRUE(seq.GetNextAvailableRecordID(id));
    EXPECT_EQ(id, 2u);
    EXPECT_TRUE(seq.GetNextAvailableRecordID(id));
    EXPECT_EQ(id, 3u);

    struct Row {
        std::vector<uint32_t> ids;
        bool ok;
        uint32_t id;
    } rows[] = {
        {{2, 3, 6}, true, 4},
        {{5, 9}, true, 2},
        {{1}, false, 0xFFFFFFFFu},
        {{2, 3, 4}, false, 0xFFFFFFFFu},
    };
    for (const Row& r : rows) {
        NamedList list;
        list.SetPrimarySort(1, 1);
        for (uint32_t v : r.ids) list.AddItemToTrack(new NamedItem(v, "n"));
        list.SetNextRecordID(0x80000000u);  // past the highest id: gap mode
        EXPECT_EQ(list.GetNextAvailableRecordID(id), r.ok);
        EXPECT_EQ(id, r.id);
        EXPECT_TRUE(list.IsWrapped());
        EXPECT_EQ(list.GetPrimarySortColumn(), 1);  // restored
    }
}

}  // namespace
