/*
 * Checks shadow folder stubs on the wire, alone and in lists, and then how a list looks them up
 * and orders them. Stub makes heap records to hand to a list, and Value makes the same record by
 * value for the comparison table. Reading a list replaces what it held, and a count that the bytes
 * can't fill leaves it empty.
 */
#include "records/CShadowFolderStub.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

using tmoxtest::Details;

namespace {

// Built from pointer and length, so a zero byte inside the string would be kept and show up in a
// comparison.
std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// Number, date kind, end-of-line format and the recursive flag are fixed, so stubs differ just in
// path, repository and branch. The branch is set afterwards because the constructor takes none and
// leaves it empty.
CShadowFolderStub* Stub(const char* path, const char* repository, const char* branch) {
    auto* s = new CShadowFolderStub(path, repository, 5, kFileDateModified, kEOLUnixExtra, true);
    s->m_branch = branch;
    return s;
}

CShadowFolderStub Value(const char* path, const char* repository, const char* branch) {
    CShadowFolderStub s(path, repository, 5, kFileDateModified, kEOLUnixExtra, true);
    s.m_branch = branch;
    return s;
}

}  // namespace

TEST(CShadowFolderStub, RecordsAndListsRoundTrip) {
    // Each row pairs a writer with a function that reads those bytes and writes them out again.
    const tmoxtest::RoundTripRow rows[] = {
        {"default record", [](CZQReqBuffer& b) { CShadowFolderStub().WriteToReqBuffer(b); },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CShadowFolderStub s;
             EXPECT_TRUE(s.ReadFromReqBuffer(in));
             EXPECT_EQ(CShadowFolderStub::kNoNumber, s.m_number);
             s.WriteToReqBuffer(out);
         }},
        {"list of two",
         [](CZQReqBuffer& b) {
             CShadowFolderStubList list;
             list.m_defaultEOLFormat = kEOLMacExtra;
             list.AddShadowFolderStub(Stub("/s/a", "Main", "Main"));
             list.AddShadowFolderStub(Stub("/s/b", "Main/sub", "Rel"));
             list.WriteToReqBuffer(b);
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CShadowFolderStubList list;
             EXPECT_TRUE(list.ReadFromReqBuffer(in));
             // A failed ASSERT returns from this lambda alone, which is enough to keep the next
             // line from using a second stub that isn't there.
             ASSERT_EQ(2u, list.GetCount());
             EXPECT_EQ("Rel", S(list.FetchShadowFolderStubAt(2)->m_branch));
             list.WriteToReqBuffer(out);
         }},
    };
    tmoxtest::ExpectRoundTrips(rows);
}

TEST(CShadowFolderStub, ValuesReadAsSentAndNamesFallBackToUnknown) {
    CZQReqBuffer b;
    // The appends follow the record's field order: path, repository, branch, number, date kind,
    // end-of-line format, recursive byte.
    b += CZQString("/p");
    b += CZQString("R");
    b += CZQString("B");
    b += 3u;
    b += 7u;  // no such timestamp kind
    b += 9u;  // no such end-of-line format
    b += static_cast<unsigned char>(2);
    b.ResetCursor();
    CShadowFolderStub s;
    EXPECT_TRUE(s.ReadFromReqBuffer(b));
    EXPECT_TRUE(s.m_recursive);
    // Numbers without a name are stored as read; the fallback to "Unknown" happens just in the
    // text lookups below.
    EXPECT_EQ(7, s.m_fileDate);
    EXPECT_EQ(9, s.m_eolFormat);
    EXPECT_EQ("Unknown", S(GetFileDateString(s.m_fileDate)));
    EXPECT_EQ("Unknown", S(GetEOLFormatString(s.m_eolFormat)));
    CZQReqBuffer again;
    s.WriteToReqBuffer(again);
    std::string bytes = Details(again);
    // The last 4 + 4 + 1 = 9 bytes show 7 and 9 unchanged, but the recursive byte 2 was read as
    // true and is written back as 1.
    EXPECT_EQ(std::string("\x07\0\0\0\x09\0\0\0\x01", 9), bytes.substr(bytes.size() - 9));

    CShadowFolderStub made("/x", "Main", 42, kFileDateCheckIn, kEOLMac, false);
    EXPECT_TRUE(made.m_branch.IsEmpty());
    EXPECT_EQ(42u, made.m_number);
}

TEST(CShadowFolderStub, ReadingReplacesTheRecordsAndRefusesCountsBeyondTheBytes) {
    CShadowFolderStubList list;
    list.AddShadowFolderStub(Stub("/old", "Old", "Old"));
    CZQReqBuffer empty;
    // A list body starts with its default end-of-line format, here 4, and then its count: 4 + 4 =
    // 8 bytes for an empty list.
    empty += 4u;
    empty += 0u;
    EXPECT_EQ(8u, empty.GetDetailLength());
    empty.ResetCursor();
    EXPECT_TRUE(list.ReadFromReqBuffer(empty));
    EXPECT_EQ(0u, list.GetCount());
    EXPECT_EQ(kEOLUnixExtra, list.m_defaultEOLFormat);

    struct {
        const char* name;
        uint32_t count;
        uint32_t records;  // records actually present
    } const rows[] = {
        {"huge count", 0x7FFFFFFFu, 1},
        {"one short", 3, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CZQReqBuffer b;
        b += 1u;
        b += row.count;
        for (uint32_t i = 0; i < row.records; ++i) CShadowFolderStub().WriteToReqBuffer(b);
        b.ResetCursor();
        CShadowFolderStubList read;
        EXPECT_FALSE(read.ReadFromReqBuffer(b));
        // In the second row two whole records are present for a count of 3, and still none of them
        // may stay in the list.
        EXPECT_EQ(0u, read.GetCount());
    }
}

TEST(CShadowFolderStub, LookupIgnoresCaseAndOrderingComparesRepositoryBranchThenPath) {
    CShadowFolderStubList list;
    list.AddShadowFolderStub(Stub("/S/One", "Main", "Main"));
    list.AddShadowFolderStub(Stub("/s/one", "Main", "Main"));
    // Both stubs match when case is ignored, and the one added first is returned.
    EXPECT_EQ(list.FetchShadowFolderStubAt(1), list.GetShadowFolderByServerPath("/s/ONE"));
    EXPECT_EQ(nullptr, list.GetShadowFolderByServerPath("/s/two"));
    EXPECT_EQ(nullptr, list.FetchShadowFolderStubAt(0));
    EXPECT_EQ(nullptr, list.FetchShadowFolderStubAt(3));

    struct {
        const char* name;
        CShadowFolderStub a, b;
        CompareResult expected;
    } rows[] = {
        {"repository ignores case, then path decides", Value("/b", "MAIN", "rel"), Value("/a", "main", "REL"),
         kCompareGreater},
        {"paths differing in case differ", Value("/A", "m", "b"), Value("/a", "m", "b"), kCompareLess},
        {"repository first", Value("/z", "a", "z"), Value("/a", "b", "a"), kCompareLess},
        {"then branch", Value("/a", "m", "b"), Value("/a", "m", "a"), kCompareGreater},
        {"all equal", Value("/a", "m", "b"), Value("/a", "M", "B"), kCompareEqual},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Paths compare by case here, unlike in the lookup: "/A" is less than "/a" since 'A' is
        // 0x41 and 'a' is 0x61. In the first row MAIN and rel equal main and REL, so "/b" against
        // "/a" gives kCompareGreater.
        EXPECT_EQ(row.expected, list.Compare(&row.a, &row.b));
    }
}
