// Wire round trips over every record kind: write/read, clone through a
// buffer, the measuring buffer's count, and truncated buffers read leniently.
#include <gtest/gtest.h>

#include <string>

#include "foundation/datetime/CVRBaseDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CItemToTrack.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/records/CZQDropdownData.h"
#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// A record with members of its own after the base's.
class CTestRecord : public CItemWithDBRecordId {
public:
    // The base's members go first, then this class's own. The read below must take them in the
    // same order, because the wire carries no field names to match them by.
    bool WriteMembersToReqBuffer(CZQReqBuffer& b) const override {
        CItemWithDBRecordId::WriteMembersToReqBuffer(b);
        b += m_name;
        b += m_value;
        b += m_when;
        return true;
    }
    // The results of the GetDetail calls are not looked at and the method returns true regardless,
    // so a buffer that ends early is no error here. This is what lets the truncation test run on
    // this class.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& b) override {
        CItemWithDBRecordId::ReadMembersFromReqBuffer(b);
        b.GetDetail(m_name);
        b.GetDetail(&m_value);
        b.GetDetail(m_when);
        return true;
    }
    // Includes the base's ID and both flags, so a fault in the base's part of the wire form fails
    // this comparison too.
    bool operator==(const CTestRecord& o) const {
        return m_recordID == o.m_recordID && m_modified == o.m_modified &&
               m_markedForDeletion == o.m_markedForDeletion && m_name == o.m_name && m_value == o.m_value &&
               m_when == o.m_when;
    }
    CZQString m_name;
    int m_value = 0;
    CVRBaseDateTime m_when;
};

// A kind is what the typed tests are instantiated with: the type T under test, Fill to give it
// content, and Equal to compare two objects. Equal sits here because not every T is compared with
// operator==; this one goes through the getters.
struct BaseRecordKind {
    using T = CItemWithDBRecordId;
    static void Fill(T& r) {
        r.SetDBRecordID(0x12345678);
        // The two flags get opposite values, so reading them in the wrong order is noticed.
        r.SetModified(true);
        r.SetMarkedForDeletion(false);
    }
    static bool Equal(const T& a, const T& b) {
        return a.GetDBRecordID() == b.GetDBRecordID() && a.IsModified() == b.IsModified() &&
               a.IsMarkedForDeletion() == b.IsMarkedForDeletion();
    }
};

struct TestRecordKind {
    using T = CTestRecord;
    static void Fill(T& r) {
        r.SetDBRecordID(42);
        r.SetMarkedForDeletion(true);
        // A non-ASCII letter makes the byte length differ from the number of letters, and the date
        // below is a leap day.
        r.m_name = "Zoë's record";
        r.m_value = -7;
        r.m_when.SetBaseDateTime(2024, 2, 29, 12, 0, 0);
    }
    static bool Equal(const T& a, const T& b) { return a == b; }
};

struct TrackedItemKind {
    using T = CItemToTrack;
    static void Fill(T& r) {
        r.SetDBRecordID(9);
        r.SetModified(true);
    }
    // Compares the ID and the two flags only, through the base-class getters.
    static bool Equal(const T& a, const T& b) { return BaseRecordKind::Equal(a, b); }
};

struct DateTimeKind {
    using T = CVRBaseDateTime;
    static void Fill(T& v) { v.SetBaseDateTime(1999, 12, 31, 23, 59, 59); }
    static bool Equal(const T& a, const T& b) { return a == b; }
};

struct IntArrayKind {
    using T = CAdvDynamicArray;
    static void Fill(T& a) {
        // Holds both ends of the unsigned range, and a 0 in the middle that must not be taken for
        // an end mark.
        for (uint32_t v : {5u, 0xFFFFFFFFu, 0u, 7u}) a.AddUInt32(v);
    }
    static bool Equal(const T& a, const T& b) { return a == b; }
};

// A template so that the plain and the extended dropdown get the same content. The entries cover a
// data value with the top bit set, angle brackets in a text and an empty text. Index 2 selects the
// "Closed" entry, since positions start at 1.
template <class D>
void FillDropdown(D& d) {
    d.AddEntry(1, "Open");
    d.AddEntry(0x80000000u, "Closed <done>");
    d.AddEntry(3, "");
    d.SetSelectedIndex(2);
}

template <class D>
bool EqualDropdowns(const D& a, const D& b) {
    // The counts are compared first, so the loop below can use one index for both lists.
    if (a.GetCount() != b.GetCount() || a.GetSelectedIndex() != b.GetSelectedIndex()) return false;
    for (uint32_t i = 1; i <= a.GetCount(); ++i) {
        uint32_t va = 0, vb = 0;
        CZQString ta, tb;
        if (!a.GetEntryAt(i, &va, ta) || !b.GetEntryAt(i, &vb, tb)) return false;
        if (va != vb || !(ta == tb)) return false;
    }
    return a.GetTotalTextLength() == b.GetTotalTextLength();
}

struct DropdownKind {
    using T = CZQDropdownData;
    static void Fill(T& d) { FillDropdown(d); }
    static bool Equal(const T& a, const T& b) { return EqualDropdowns(a, b); }
};

struct ExtendedDropdownKind {
    using T = CZQDropdownDataExtended;
    // The entries must exist before extended data can be set on them by position. Entry 2 is left
    // out on purpose of the calls, so its default value makes the trip as well.
    static void Fill(T& d) {
        FillDropdown(d);
        d.SetExtendedDataAt(1, 11);
        d.SetExtendedDataAt(3, 0xFFFFFFFFu);
    }
    static bool Equal(const T& a, const T& b) {
        if (!EqualDropdowns(a, b)) return false;
        for (uint32_t i = 1; i <= a.GetCount(); ++i) {
            uint32_t ea = 0, eb = 0;
            if (!a.GetEntryExtendedDataAt(i, &ea) || !b.GetEntryExtendedDataAt(i, &eb) || ea != eb) return false;
        }
        return true;
    }
};

// Holds no state; it only gives the typed tests a suite to belong to. A new kind needs the three
// members T, Fill and Equal and a place in the list below.
template <class K>
class RecordWire : public ::testing::Test {};

using Kinds = ::testing::Types<BaseRecordKind, TestRecordKind, TrackedItemKind, DateTimeKind, IntArrayKind,
                               DropdownKind, ExtendedDropdownKind>;
TYPED_TEST_SUITE(RecordWire, Kinds);

TYPED_TEST(RecordWire, RoundTripAndClone) {
    using T = typename TypeParam::T;
    T original;
    TypeParam::Fill(original);

    CZQReqBuffer b;
    original.WriteToReqBuffer(b);
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    T back;
    EXPECT_TRUE(back.ReadFromReqBuffer(b));
    EXPECT_TRUE(TypeParam::Equal(original, back));
    // Nothing may be left over: a read that took fewer bytes than were written could still compare
    // equal, but would misplace whatever follows the record in a longer message.
    EXPECT_EQ(b.GetRemaining(), 0u);

    // TClone hands back a heap object that this test must delete. The check in between is an
    // EXPECT, which does not leave the function, so the delete is reached even when it fails.
    T* clone = TClone(original);
    EXPECT_TRUE(TypeParam::Equal(original, *clone));
    delete clone;

    T into;
    TCloneInto(original, into);
    EXPECT_TRUE(TypeParam::Equal(original, into));
}

// Writes the same object to the measuring buffer and to a real one. The computed size is the
// detail length plus 12; for the base record that is 6 + 12 = 18.
TYPED_TEST(RecordWire, MeasuringBufferCountsExactly) {
    using T = typename TypeParam::T;
    T original;
    TypeParam::Fill(original);
    CComputeDetailSizeReqBuffer measure;
    original.WriteToReqBuffer(measure);
    CZQReqBuffer real;
    original.WriteToReqBuffer(real);
    EXPECT_EQ(measure.GetDetailLength(), real.GetDetailLength());
    EXPECT_EQ(measure.GetComputedSizeForNoReallocs(), real.GetDetailLength() + 12);

    // A buffer of the computed size takes the second write without growing.
    CZQReqBuffer sized(measure.GetComputedSizeForNoReallocs(), 1024);
    // Taken before the write, so that any growth during it shows up as a different number
    // afterwards.
    uint32_t allocated = sized.GetAllocatedLength();
    original.WriteToReqBuffer(sized);
    EXPECT_EQ(sized.GetAllocatedLength(), allocated);
}

// For the six bytes of a base record the lengths run from 0 to 5. The return value is left
// unchecked; what must hold is that the cursor never passes the end of the buffer.
TYPED_TEST(RecordWire, TruncatedBuffersReadLeniently) {
    using T = typename TypeParam::T;
    T original;
    TypeParam::Fill(original);
    CZQReqBuffer full;
    original.WriteToReqBuffer(full);
    uint32_t n = full.GetDetailLength();
    for (uint32_t len = 0; len < n; ++len) {
        CZQReqBuffer cut;
        cut.AddDetail(full.GetData() + CZQReqBuffer::kHeaderSize, len);
        cut.SetCursor(CZQReqBuffer::kHeaderSize);
        T back;
        back.ReadFromReqBuffer(cut);  // must neither crash nor throw
        EXPECT_LE(cut.GetCursor(), cut.GetLength()) << len;
    }
}

// Pins the exact bytes. The ID 0x01020304 goes out lowest byte first as 04 03 02 01, followed by
// one byte for each flag, 01 and 00. The expected string needs its explicit length of 6, because
// built from the literal alone it would stop at the zero byte.
TEST(RecordWire, BaseRecordForm) {
    CItemWithDBRecordId r(0x01020304, true, false);
    CZQReqBuffer b;
    r.WriteToReqBuffer(b);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.GetData()) + 11, b.GetDetailLength()),
              std::string("\x04\x03\x02\x01\x01\x00", 6));
    CComputeDetailSizeReqBuffer measure;
    r.WriteToReqBuffer(measure);
    EXPECT_EQ(measure.GetComputedSizeForNoReallocs(), 18u);
    measure.ClearBuffer();
    EXPECT_EQ(measure.GetDetailLength(), 0u);

    // A non-zero bool byte reads as true.
    CZQReqBuffer odd;
    odd += 5u;
    // The casts pick the one-byte write. A plain 7 is an int and would take four bytes, shifting
    // the flag after it.
    odd += static_cast<char>(7);
    odd += static_cast<char>(0);
    odd.SetCursor(11);
    CItemWithDBRecordId read;
    EXPECT_TRUE(read.ReadFromReqBuffer(odd));
    EXPECT_EQ(read.GetDBRecordID(), 5u);
    EXPECT_TRUE(read.IsModified());
    EXPECT_FALSE(read.IsMarkedForDeletion());

    CItemWithFakeRecordID fake(77);
    CZQReqBuffer fb;
    fake.WriteMembersToReqBuffer(fb);
    fb.SetCursor(11);
    CItemWithFakeRecordID fakeBack;
    // The default is checked before the read, so that the 77 below can only have come from the
    // buffer.
    EXPECT_EQ(fakeBack.GetFakeRecordID(), 0xFFFFFFFFu);
    EXPECT_TRUE(fakeBack.ReadMembersFromReqBuffer(fb));
    EXPECT_EQ(fakeBack.GetFakeRecordID(), 77u);
}

TEST(RecordWire, MeasuringBufferMatchesEveryWrite) {
    CComputeDetailSizeReqBuffer m;
    CZQReqBuffer r;
    // Sends one value to both buffers with its type intact, so each call reaches the same overload
    // on either side. Taking v by value turns the literal "plain" into a const char*.
    auto both = [&](auto v) {
        m += v;
        r += v;
    };
    both('x');
    both(true);
    both(static_cast<short>(-2));
    both(7);
    both(7u);
    // The cast comes before the shift because shifting a 32-bit int by 40 is undefined.
    both(static_cast<long long>(1) << 40);
    both(2.5);
    both(CZQString("é, UTF-8"));
    both("plain");
    m.AddDetail(CZQString("abc"));
    r.AddDetail(CZQString("abc"));
    m.AddDetailWithLen("xyz", 3);
    r.AddDetailWithLen("xyz", 3);
    EXPECT_EQ(m.GetDetailLength(), r.GetDetailLength());
}

}  // namespace
