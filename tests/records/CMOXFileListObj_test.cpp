/*
 * Tests file list rows, the lists that hold them and the repository tree built from them. A row is
 * written member by member, with presence bytes before its optional parts, and lists and trees
 * combine that form with counts; the tests on cut and oversized input rely on this layout. Rows
 * are read whole, member by member, or borrowing their texts from a block, and the outcomes are
 * compared by writing the row back. The remaining tests cover ownership, sort order, duplicates,
 * merging and shares.
 */
#include "records/CMOXFileListObj.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <limits>
#include <cstring>
#include <string>
#include <vector>

#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXState.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"
#include "support/WireRoundTrip.h"

using tmoxtest::Details;

namespace {

// Copies by length rather than up to the first NUL, so names with NUL bytes compare in full.
std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// Returns a row on the heap; the flag alone makes it a repository instead of a file. It is meant
// to go to a list or tree node, which then owns it, or into a unique_ptr.
CMOXFileListObj* Item(const char* path, const char* name, bool repository = false) {
    auto* item = new CMOXFileListObj();
    item->m_repositoryPath = path;
    item->m_name = name;
    if (repository) item->m_flags |= CMOXFileListObj::kFlagRepository;
    return item;
}

// Fills the optional members as well: working directory, shared base name and a value list holding
// one integer. The name has a two-byte UTF-8 letter, so a test that compares encodings gives it an
// ASCII name first where that matters.
CMOXFileListObj* FullItem() {
    CMOXFileListObj* item = Item("Main/src", "f\xC3\xBC.c");
    item->m_flags = 0x20001900u;
    item->m_archiveID = 17;
    item->m_fileType = 11;
    item->m_size = 0x123456789LL;
    item->m_lastModified.SetDateTime(2020, 5, 6, 7, 8, 9);
    item->m_version = "12";
    item->m_internalVersionNumber = -3;
    item->m_checkedOutBy = "ann";
    item->m_checkoutLocation = "/home/ann/wd";
    item->m_checkedOutVersion = "11";
    item->m_checkoutComputer = "box";
    item->m_lastCheckin.SetDateTime(2020, 5, 5, 1, 2, 3);
    item->SetCheckoutWorkDir(CZQString("/home/ann/wd"));
    item->SetSharedBaseName(CZQString("Main/base/f.c"));
    // Nothing here is freed separately: the value goes to its list and the list to the row.
    auto* values = new CMOXCustomFieldValueList();
    auto* v = new CMOXCustomFieldValue(kMOXCustomFieldTypeInteger, 1001);
    v->SetInteger(5);
    values->AddCustomFieldValue(v);
    item->SetCustomFieldValues(values);
    item->m_stateID = 4;
    item->m_parentID = 5;
    item->m_recordID = 6;
    item->m_versionRecordID = 7;
    item->m_checkoutDate.SetDateTime(2020, 1, 1, 0, 0, 1);
    return item;
}

// Renders the list in order as path, kind mark and name, with ':' for a repository and '/' for a
// file: "Main:Sub,Main/a," is a repository followed by a file.
std::string Names(const CMOXFileList& list) {
    std::string out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CMOXFileListObj* item = list.FetchMOXFileListObjAt(i);
        out += S(item->m_repositoryPath) + (item->IsRepository() ? ":" : "/") + S(item->m_name) + ",";
    }
    return out;
}

}  // namespace

// Reading back with explicit types pins both the order and the width of the members; one that is
// moved or resized shifts what follows it.
TEST(CMOXFileListObj, WireLayoutFieldByField) {
    std::unique_ptr<CMOXFileListObj> item(FullItem());
    CZQReqBuffer b;
    item->WriteMembersToReqBuffer(b);
    b.ResetCursor();
    unsigned int u = 0;
    unsigned char c = 0;
    short s = 0;
    long long ll = 0;
    int i = 0;
    CZQString t;
    CVRDateTime d;
    b.GetDetail(&u);
    EXPECT_EQ(u, 0x20001900u);
    b.GetDetail(t);
    EXPECT_EQ(S(t), "Main/src");
    b.GetDetail(t);
    EXPECT_EQ(t, item->m_name);
    b.GetDetail(&u);
    EXPECT_EQ(u, 17u);
    b.GetDetail(&s);
    EXPECT_EQ(s, 11);
    b.GetDetail(&ll);
    EXPECT_EQ(ll, 0x123456789LL);
    b.GetDetail(d);
    EXPECT_TRUE(d == item->m_lastModified);
    b.GetDetail(t);
    EXPECT_EQ(S(t), "12");
    // The internal version number is -3 in the row and arrives as its two's complement bit pattern
    // when read as unsigned.
    b.GetDetail(&u);
    EXPECT_EQ(u, 0xFFFFFFFDu);
    b.GetDetail(t);
    EXPECT_EQ(S(t), "ann");
    b.GetDetail(t);
    EXPECT_EQ(S(t), "/home/ann/wd");
    b.GetDetail(t);
    EXPECT_EQ(S(t), "box");  // the computer comes before the checked-out version
    b.GetDetail(t);
    EXPECT_EQ(S(t), "11");
    b.GetDetail(d);
    EXPECT_TRUE(d == item->m_lastCheckin);
    // A presence byte of 1 comes before each optional member that is set: here the working
    // directory, then the shared base name, then the custom field values.
    b.GetDetail(&c);
    EXPECT_EQ(c, 1);
    b.GetDetail(t);
    EXPECT_EQ(S(t), "/home/ann/wd");
    b.GetDetail(&c);
    EXPECT_EQ(c, 1);
    b.GetDetail(t);
    EXPECT_EQ(S(t), "Main/base/f.c");
    b.GetDetail(&c);
    EXPECT_EQ(c, 1);
    int expected[] = {1, 2, 1001, 0, 5};  // count, then type, id, presence, datum
    for (int e : expected) {
        b.GetDetail(&i);
        EXPECT_EQ(i, e);
    }
    // State, parent, record and version record ids, in that order and four bytes each.
    for (unsigned int e : {4u, 5u, 6u, 7u}) {
        b.GetDetail(&u);
        EXPECT_EQ(u, e);
    }
    b.GetDetail(d);
    EXPECT_TRUE(d == item->m_checkoutDate);
    EXPECT_EQ(b.GetRemaining(), 0u);

    // With no optional member and empty texts a row has its smallest size. Tests further down
    // count back from this constant to find offsets.
    CZQReqBuffer empty;
    CMOXFileListObj().WriteMembersToReqBuffer(empty);
    EXPECT_EQ(empty.GetDetailLength(), CMOXFileListObj::kMinWireSize);
}

TEST(CMOXFileListObj, RoundTripsOfEveryKind) {
    using Row = tmoxtest::RoundTripRow;
    // The reread lambdas read into a new object and write that back, so what comes out can stem
    // from nothing but the bytes read.
    auto rereadItem = [](CZQReqBuffer& in, CZQReqBuffer& out) {
        CMOXFileListObj x;
        x.ReadMembersFromReqBuffer(in);
        x.WriteMembersToReqBuffer(out);
    };
    auto rereadList = [](CZQReqBuffer& in, CZQReqBuffer& out) {
        CMOXFileList x;
        EXPECT_TRUE(x.ReadFromReqBuffer(in));
        x.WriteToReqBuffer(out);
    };
    auto rereadTree = [](CZQReqBuffer& in, CZQReqBuffer& out) {
        CMOXRepositoryTreeObj x;
        EXPECT_TRUE(x.ReadFromReqBuffer(in));
        x.WriteToReqBuffer(out);
    };
    Row rows[] = {
        {"full item", [](CZQReqBuffer& b) { std::unique_ptr<CMOXFileListObj>(FullItem())->WriteMembersToReqBuffer(b); },
         rereadItem},
        {"default item", [](CZQReqBuffer& b) { CMOXFileListObj().WriteMembersToReqBuffer(b); }, rereadItem},
        {"item with empty value list",
         [](CZQReqBuffer& b) {
             CMOXFileListObj x;
             // An attached list with no values is a state of its own, apart from the absent list
             // of a default row.
             x.SetCustomFieldValues(new CMOXCustomFieldValueList());
             x.WriteMembersToReqBuffer(b);
         },
         rereadItem},
        {"file list",
         [](CZQReqBuffer& b) {
             CMOXFileList list(true);
             list.AddMOXFileListObjToList(FullItem(), false, false);
             list.AddMOXFileListObjToList(Item("Main", "src", true), false, false);
             list.WriteToReqBuffer(b);
         },
         rereadList},
        {"empty file list", [](CZQReqBuffer& b) { CMOXFileList().WriteToReqBuffer(b); }, rereadList},
        {"tree",
         [](CZQReqBuffer& b) {
             CMOXRepositoryTreeObj root(Item("", "Main", true));
             auto* src = new CMOXRepositoryTreeObj(Item("Main", "src", true));
             src->AddChild(new CMOXRepositoryTreeObj(FullItem()));
             // A child created without a row, beside one that has a full row.
             src->AddChild(new CMOXRepositoryTreeObj());
             root.AddChild(src);
             root.AddChild(new CMOXRepositoryTreeObj(Item("Main", "doc", true)));
             root.WriteToReqBuffer(b);
         },
         rereadTree},
        {"leaf", [](CZQReqBuffer& b) { CMOXRepositoryTreeObj::WriteToReqBuffer(nullptr, b); }, rereadTree},
    };
    tmoxtest::ExpectRoundTrips(rows);
}

TEST(CMOXFileListObj, ReadReplacesOptionalMembersAndCopiesAreDeep) {
    std::unique_ptr<CMOXFileListObj> full(FullItem());
    CZQReqBuffer plain;
    CMOXFileListObj().WriteMembersToReqBuffer(plain);
    plain.ResetCursor();
    // A read has to clear optional members that the wire marks absent, or a reused row would show
    // the working directory of the row before it.
    full->ReadMembersFromReqBuffer(plain);
    EXPECT_EQ(full->GetCheckoutWorkDir(), nullptr);
    EXPECT_EQ(full->GetSharedBaseName(), nullptr);
    EXPECT_EQ(full->GetCustomFieldValues(), nullptr);

    std::unique_ptr<CMOXFileListObj> source(FullItem());
    std::unique_ptr<CMOXFileListObj> copy(source->Clone());
    ASSERT_NE(copy->GetCustomFieldValues(), nullptr);
    EXPECT_NE(copy->GetCustomFieldValues(), source->GetCustomFieldValues());
    EXPECT_TRUE(*copy->GetCustomFieldValues() == *source->GetCustomFieldValues());
    EXPECT_EQ(S(*copy->GetSharedBaseName()), "Main/base/f.c");
    // Destroying the source first shows that the copy's value list does not depend on it.
    source.reset();
    EXPECT_EQ(copy->GetCustomFieldValues()->GetCount(), 1u);
}

namespace {

// A row's wire bytes, written into a UTF-8 buffer.
std::string WireOf(const CMOXFileListObj& row) {
    CZQReqBuffer b;
    row.WriteMembersToReqBuffer(b);
    return Details(b);
}

// What one read of a row's bytes gives: whether it read well, how far it
// read, and the row written back.
struct RowRead {
    bool ok = false;
    uint32_t consumed = 0;
    std::string row;
    // The rewritten bytes cover the members that go on the wire but not where their texts live, so
    // an owning and a borrowing row can be equal.
    bool operator==(const RowRead& o) const { return ok == o.ok && consumed == o.consumed && row == o.row; }
};

// texts: the row's texts are borrowed from there.
RowRead ReadRow(const std::string& wire, bool utf8, CMOXFileListObj& into, std::vector<char>* texts = nullptr) {
    CZQReqBuffer b;
    b.SetUTF8Encoded(utf8);
    b.AddDetail(wire.data(), static_cast<unsigned int>(wire.size()));
    b.ResetCursor();
    RowRead r;
    r.ok = texts ? into.ReadMembersBorrowing(b, *texts) : into.ReadMembersFromReqBuffer(b);
    // The cursor counts from the start of the frame, so the header is taken off to compare with
    // the size of the wire bytes.
    r.consumed = b.GetCursor() - CZQReqBuffer::kHeaderSize;
    r.row = WireOf(into);
    return r;
}

// The check-out date, the row's last detail, replaced by (set, seconds).
std::string WithCheckoutDate(std::string wire, unsigned char set, double seconds) {
    // The date takes nine bytes at the end, a set flag and an eight-byte double, so the flag sits
    // at size - 9 and the seconds start at size - 8.
    wire[wire.size() - 9] = static_cast<char>(set);
    std::memcpy(&wire[wire.size() - 8], &seconds, 8);
    return wire;
}

}  // namespace

// A whole row of a UTF-8 frame is read from its bytes at once, any other
// member by member: with ASCII text both give the same row, the same result
// and the same end, read into a fresh row or into one that held another row
// (a walk's reused row), whatever the row held before.
TEST(CMOXFileListObj, AWholeRowReadsAsItsMembersRead) {
    std::unique_ptr<CMOXFileListObj> ascii(FullItem());
    // The original name has a letter that would not read alike in the two encodings, and custom
    // field values get a row of their own below.
    ascii->m_name = "full.c";
    ascii->SetCustomFieldValues(nullptr);
    CMOXFileListObj plain;
    plain.m_repositoryPath = "Main/src";
    plain.m_name = "b.txt";
    plain.m_version = "1";
    plain.m_size = 4096;
    plain.m_lastModified.SetDateTime(2021, 2, 3, 4, 5, 6);
    CMOXFileListObj emptyOptional;
    emptyOptional.CopyFrom(plain);
    // Present but empty: the presence byte is set with a text of length zero after it, unlike in
    // plain, which has no working directory at all.
    emptyOptional.SetCheckoutWorkDir(CZQString(""));
    CMOXFileListObj samePathLongerName;
    samePathLongerName.CopyFrom(plain);
    samePathLongerName.m_name = "b.txt.orig";
    std::unique_ptr<CMOXFileListObj> withFields(FullItem());
    withFields->m_name = "fields.c";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        std::string wire;
        bool ok;
    } rows[] = {
        {"default row", WireOf(CMOXFileListObj()), true},
        {"plain file", WireOf(plain), true},
        {"every member", WireOf(*ascii), true},
        {"an optional member present and empty", WireOf(emptyOptional), true},
        {"the same path, a longer name", WireOf(samePathLongerName), true},
        {"a shorter name again", WireOf(plain), true},
        {"custom field values", WireOf(*withFields), true},
        {"a set date at the range's end", WithCheckoutDate(WireOf(plain), 1, CVRBaseDateTime::kMaxSeconds), true},
        {"a set date one second past it", WithCheckoutDate(WireOf(plain), 1, CVRBaseDateTime::kMaxSeconds + 1), false},
        {"a set date far past it", WithCheckoutDate(WireOf(plain), 1, 1e300), false},
        {"an unset date with seconds that are no number", WithCheckoutDate(WireOf(plain), 0, nan), true},
        {"a set flag of 2", WithCheckoutDate(WireOf(plain), 2, CVRBaseDateTime::kUnixEpochSeconds), true},
        {"a set date before the range", WithCheckoutDate(WireOf(plain), 1, 0.0), false},
    };
    // These two live across the rows, so each row is read over the members that the previous one
    // left behind. That makes the order of the table matter: a shorter name follows a longer one,
    // for example.
    CMOXFileListObj walked, walked8;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        CMOXFileListObj fresh, fresh8;
        std::unique_ptr<CMOXFileListObj> held(FullItem());
        // The read into a new row is the reference for four others: the other encoding, a row that
        // was full before, and the two walked rows.
        const RowRead whole = ReadRow(r.wire, true, fresh);
        EXPECT_EQ(whole.ok, r.ok);
        // The end is reached even for a refused date: a bad date makes the result false but does
        // not stop the read early.
        EXPECT_EQ(whole.consumed, r.wire.size());
        EXPECT_TRUE(whole == ReadRow(r.wire, false, fresh8));
        EXPECT_TRUE(whole == ReadRow(r.wire, true, *held));
        EXPECT_TRUE(whole == ReadRow(r.wire, true, walked));
        EXPECT_TRUE(whole == ReadRow(r.wire, false, walked8));
        // held starts out with custom field values, so reading a row without them must have
        // removed them.
        EXPECT_EQ(held->GetCustomFieldValues() != nullptr, r.wire == WireOf(*withFields));
        // Cut anywhere, the row reads member by member in both encodings.
        for (size_t cut = 0; cut < r.wire.size(); ++cut) {
            // New rows for each cut, so nothing left over from a longer prefix can make the two
            // results agree or differ.
            CMOXFileListObj a, b;
            const std::string part = r.wire.substr(0, cut);
            EXPECT_TRUE(ReadRow(part, true, a) == ReadRow(part, false, b)) << "cut at " << cut;
        }
    }
    // Text with NUL bytes keeps all its bytes, one that begins with a NUL as
    // one with a NUL inside; in a fresh row or a reused one.
    CMOXFileListObj nul;
    nul.CopyFrom(plain);
    // The length is given because a plain C string would end at the NUL, after the "a".
    nul.m_name.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>("a\0b"), 3);
    const std::string inner = WireOf(nul);
    std::string leading = inner;
    // Overwrites the "a" of the name inside the wire bytes, which keeps the length of 3 and puts a
    // NUL first.
    leading[leading.find(std::string("a\0b", 3))] = '\0';
    // plain can serve as a target here because the wires that were needed from it have been built.
    for (CMOXFileListObj* into : {&walked, &plain}) {
        ReadRow(inner, true, *into);
        EXPECT_EQ(S(into->m_name), std::string("a\0b", 3));
        ReadRow(leading, true, *into);
        EXPECT_EQ(S(into->m_name), std::string("\0\0b", 3));
    }
}

// A listing's reader reads row after row into one row, its texts borrowed
// from one block: each row as a fresh row reads it member by member (the
// same members, result and end), whatever the row and the block held
// before; a row cut anywhere, or whose last text's length passes its end,
// reads member by member.
TEST(CMOXFileListObj, ABorrowingReadReadsAsItsMembersRead) {
    std::unique_ptr<CMOXFileListObj> full(FullItem());
    full->SetCustomFieldValues(nullptr);
    full->m_name = "full.c";
    std::unique_ptr<CMOXFileListObj> folder(Item("Main/src", "src", true));
    folder->SetCheckoutWorkDir(CZQString("/home/ann/wd/src"));
    std::unique_ptr<CMOXFileListObj> file(Item("Main/src", "a.txt"));
    file->m_version = "3";
    file->m_lastModified.SetDateTime(2021, 2, 3, 4, 5, 6);
    std::unique_ptr<CMOXFileListObj> renamed(Item("Main/src", "new.c"));
    renamed->m_flags = CMOXFileListObj::kFlagHistoricName;
    renamed->SetSharedBaseName(CZQString("old.c"));
    // Texts of 300, 200 and 100 characters make the borrowing block grow; the short row that
    // follows then reads into a block larger than it needs.
    std::unique_ptr<CMOXFileListObj> longNames(Item(std::string(300, 'p').c_str(), std::string(200, 'n').c_str()));
    longNames->SetCheckoutWorkDir(CZQString(std::string(100, 'w').c_str()));
    // The share base's length, the last text's, reaching the row's end (the
    // members after it missing) and one past it.
    std::string toEnd = WireOf(*renamed);
    // Counted from the end: 25 bytes for four ids and the date, 1 for the custom field presence
    // byte, 5 for "old.c" and 4 for its length.
    const size_t baseLength = toEnd.size() - 25 - 1 - 5 - 4;
    ASSERT_EQ(toEnd.substr(baseLength + 4, 5), "old.c");
    // Raising the length from 5 to 31 makes the text swallow the presence byte and the 25 bytes
    // after it, up to the row's exact end; 32 goes one byte too far. Both numbers fit in the low
    // byte, which comes first, so one byte is enough to change.
    toEnd[baseLength] = 5 + 1 + 25;
    std::string pastEnd = toEnd;
    pastEnd[baseLength] = 5 + 1 + 25 + 1;
    std::unique_ptr<CMOXFileListObj> leadingNul(Item("Main/src", "x"));
    leadingNul->m_name.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>("\0n"), 2);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Texts are read alike in either encoding when they are ASCII (the
    // lengths below make a text of the bytes after it).
    const struct {
        const char* name;
        std::string wire;
        bool ok;
        // Decides whether the row is also compared across encodings and whether its texts are
        // checked for a closing NUL.
        bool ascii = true;
    } rows[] = {
        {"a folder with a working directory", WireOf(*folder), true},
        {"a file in it, without one", WireOf(*file), true},
        {"every member", WireOf(*full), true},
        {"a folder again", WireOf(*folder), true},
        {"texts longer than the block held", WireOf(*longNames), true},
        {"a short row after them", WireOf(*file), true},
        {"a name that begins with a NUL", WireOf(*leadingNul), true, false},
        {"a file after it", WireOf(*file), true},
        {"a share base and no working directory", WireOf(*renamed), true},
        {"a default row", WireOf(CMOXFileListObj()), true},
        {"custom field values", WireOf(*std::unique_ptr<CMOXFileListObj>(FullItem())), true},
        {"the last text's length to the row's end", toEnd, false, false},
        {"the last text's length one past it", pastEnd, false, false},
        {"a set date at the range's end", WithCheckoutDate(WireOf(*file), 1, CVRBaseDateTime::kMaxSeconds), true},
        {"a set date one second past it", WithCheckoutDate(WireOf(*file), 1, CVRBaseDateTime::kMaxSeconds + 1),
         false},
        {"a set date at the range's start", WithCheckoutDate(WireOf(*file), 1, CVRBaseDateTime::kInfinitelyOldSeconds),
         true},
        {"a set date one second before it",
         WithCheckoutDate(WireOf(*file), 1, CVRBaseDateTime::kInfinitelyOldSeconds - 1), false},
        {"an unset date with seconds that are no number", WithCheckoutDate(WireOf(*file), 0, nan), true},
        {"the folder at the end", WireOf(*folder), true},
    };
    CMOXFileListObj walked;
    // Starting at 8 bytes, the block is too small for the first row's texts, so it has to grow at
    // once.
    std::vector<char> texts(8);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        CMOXFileListObj fresh, fresh8;
        // This owning read into a new row is the reference that the borrowing read is held
        // against.
        const RowRead byMembers = ReadRow(r.wire, true, fresh);
        EXPECT_EQ(byMembers.ok, r.ok);
        if (r.ascii) {
            EXPECT_TRUE(ReadRow(r.wire, false, fresh8) == byMembers);
        }
        // walked and texts carry over from the row before, so leftovers from a longer or fuller
        // row would show here.
        const RowRead borrowed = ReadRow(r.wire, true, walked, &texts);
        EXPECT_TRUE(borrowed == byMembers);
        // Each text ends in a NUL where its length ends (a name goes to the
        // system as it is).
        if (r.ascii) {
            const CZQString* shown[] = {&walked.m_repositoryPath, &walked.m_name, &walked.m_version,
                                        &walked.m_checkedOutVersion, walked.GetCheckoutWorkDir(),
                                        walked.GetSharedBaseName()};
            for (const CZQString* text : shown) {
                // The two optional texts are null when the row has none.
                if (text) {
                    // A name with a NUL at its start could not pass this: strlen gives 0 for a
                    // length of 2. That row therefore has its ascii flag off.
                    EXPECT_EQ(std::strlen(text->GetSafeStringPtr()), text->GetLength());
                }
            }
        }
        // An optional member must be gone when the row has none, though the row before may have
        // set it.
        EXPECT_EQ(walked.GetCheckoutWorkDir() != nullptr, fresh.GetCheckoutWorkDir() != nullptr);
        EXPECT_EQ(walked.GetSharedBaseName() != nullptr, fresh.GetSharedBaseName() != nullptr);
        EXPECT_EQ(walked.GetCustomFieldValues() != nullptr, fresh.GetCustomFieldValues() != nullptr);
        // Cut anywhere (the whole row at the end), into the same row; as
        // member by member in the other encoding where that reads alike.
        for (size_t cut = 0; cut <= r.wire.size(); ++cut) {
            CMOXFileListObj a;
            const std::string part = r.wire.substr(0, cut);
            // !r.ascii picks the encoding of the reference: the other one for rows flagged ascii,
            // UTF-8 again for the rest.
            EXPECT_TRUE(ReadRow(part, true, walked, &texts) == ReadRow(part, !r.ascii, a)) << "cut at " << cut;
        }
    }
}

// Filter values come in two forms behind one integer type. Fields 1 to 3 give 1 or 0 for a flag;
// 4, 5 and 11 give the address of the row's own member, which is good no longer than the row
// itself. A caller has to know from the id which form it gets.
TEST(CMOXFileListObj, FilterFieldValues) {
    std::unique_ptr<CMOXFileListObj> item(FullItem());
    item->m_flags = CMOXFileListObj::kFlagBranched | CMOXFileListObj::kFlagShareBase;
    EXPECT_EQ(item->GetValueForFilterFieldID(1), 1u);
    EXPECT_EQ(item->GetValueForFilterFieldID(2), 0u);
    EXPECT_EQ(item->GetValueForFilterFieldID(3), 1u);
    EXPECT_EQ(item->GetValueForFilterFieldID(4), reinterpret_cast<uintptr_t>(&item->m_name));
    EXPECT_EQ(item->GetValueForFilterFieldID(5), reinterpret_cast<uintptr_t>(&item->m_fileType));
    EXPECT_EQ(item->GetValueForFilterFieldID(11), reinterpret_cast<uintptr_t>(&item->m_stateID));
    // Ids without a value give 0, among them 1002, a custom field for which this row holds
    // nothing.
    for (uint32_t id : {0u, 6u, 12u, 999u, 1002u}) EXPECT_EQ(item->GetValueForFilterFieldID(id), 0u) << id;
    EXPECT_EQ(item->GetValueForFilterFieldID(1001),
              reinterpret_cast<uintptr_t>(item->GetCustomFieldValues()->FindCustomFieldValueWithFieldID(1001)));
}

TEST(CMOXFileListObj, LocalModificationTime) {
    tmoxtest::TempDir dir;
    dir.write("a.txt", "x");
    // The link points to nothing, so a time can come only from the link itself; following it would
    // fail.
    ASSERT_EQ(symlink("missing-target", dir.file("link").c_str()), 0);
    CMOXFileListObj item;
    // The path on disk is put together from the check-out location and the name.
    item.m_checkoutLocation = dir.path().c_str();
    item.m_name = "a.txt";
    CVRDateTime date;
    item.GetModifiedTimestampForLocalFile(date);
    EXPECT_TRUE(date.IsDateTimeSet());

    // A link's own time is read for type 7 and for a link on disk.
    CVRDateTime linkDate;
    item.m_name = "link";
    item.m_fileType = kMOXFileTypeSymlink;
    item.GetModifiedTimestampForLocalFile(linkDate);
    EXPECT_TRUE(linkDate.IsDateTimeSet());
    CVRDateTime viaPath;
    // The static form takes a full path and is told that the file is text; the link is still
    // recognised on disk.
    CMOXFileListObj::GetModifiedTimestampForLocalFile(CZQString(dir.file("link").c_str()), viaPath,
                                                      kMOXFileTypeText);
    EXPECT_TRUE(viaPath.IsDateTimeSet());

    // A repository item never reads the disk.
    CVRDateTime untouched;
    item.m_flags = CMOXFileListObj::kFlagRepository;
    // This is the name of the real file again, so the repository flag alone explains why the date
    // stays unset.
    item.m_name = "a.txt";
    item.GetModifiedTimestampForLocalFile(untouched);
    EXPECT_FALSE(untouched.IsDateTimeSet());
}

TEST(CMOXFileList, AbsentEmptyAndWireOrder) {
    CZQReqBuffer none;
    // A null list is written as a count of -1 with nothing after it, which reading reports as
    // false. An empty list is different: it writes count 0 and its case flag.
    CMOXFileList::WriteToReqBuffer(nullptr, none);
    EXPECT_EQ(Details(none), std::string("\xFF\xFF\xFF\xFF", 4));
    none.ResetCursor();
    // A new list ignores case unless told otherwise, so starting with true reveals a flag that was
    // reset or read by mistake.
    CMOXFileList list(true);
    EXPECT_FALSE(list.ReadFromReqBuffer(none));
    EXPECT_TRUE(list.IsCaseSensitive());  // nothing more was read
    EXPECT_EQ(list.GetCount(), 0u);

    CZQReqBuffer empty;
    CMOXFileList(true).WriteToReqBuffer(empty);
    EXPECT_EQ(Details(empty), std::string("\0\0\0\0\1", 5));

    // A list read keeps the wire order even where Compare would not.
    CMOXFileList unsorted;
    // The second argument asks for sorted insertion; with false the row goes to the end, so "z"
    // stays ahead of "a".
    unsorted.AddMOXFileListObjToList(Item("Main", "z"), false, false);
    unsorted.AddMOXFileListObjToList(Item("Main", "a"), false, false);
    CZQReqBuffer b;
    unsorted.WriteToReqBuffer(b);
    b.ResetCursor();
    CMOXFileList read;
    EXPECT_TRUE(read.ReadFromReqBuffer(b));
    EXPECT_EQ(Names(read), "Main/z,Main/a,");
}

TEST(CMOXFileList, HostileCounts) {
    struct Row {
        const char* what;
        int count;
        uint32_t zeroBytes;
        bool result;
        // An upper bound: how many rows a stray tail gives is left open, but it cannot exceed its
        // number of bytes.
        uint32_t maxItems;
    } rows[] = {
        {"negative count", -2, 200, false, 0},
        {"huge count, nothing after", 0x7FFFFFFF, 0, true, 0},
        {"huge count, one item", 0x7FFFFFFF, CMOXFileListObj::kMinWireSize, true, 1},
        {"huge count, stray bytes", 0x7FFFFFFF, 5, true, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CZQReqBuffer b;
        b += r.count;
        // The case flag follows a count of zero or more. The negative case leaves it out, and the
        // 200 zero bytes behind that count must not be taken for rows.
        if (r.count >= 0) b += static_cast<unsigned char>(0);
        for (uint32_t i = 0; i < r.zeroBytes; ++i) b += static_cast<unsigned char>(0);
        b.ResetCursor();
        CMOXFileList list;
        // Running out of data is not a failure: a count of 0x7FFFFFFF with one row behind it reads
        // as true and gives at most one row. Of these cases the negative count alone gives false.
        EXPECT_EQ(list.ReadFromReqBuffer(b), r.result);
        EXPECT_LE(list.GetCount(), r.maxItems);
        // The claimed count must not be used for an allocation up front; 0x7FFFFFFF entries would
        // take far more than 4096 bytes.
        EXPECT_LT(list.GetBytesAllocated(), 4096u);
    }

    // A custom value list with a huge count inside an item.
    CZQReqBuffer item;
    CMOXFileListObj().WriteMembersToReqBuffer(item);
    std::string bytes = Details(item);
    CZQReqBuffer hostile;
    // Everything up to the custom-field presence byte, then 1 and a huge count.
    uint32_t presenceAt = CMOXFileListObj::kMinWireSize - 1 - 4 * 4 - 9;
    hostile.AddDetail(bytes.data(), presenceAt);
    hostile += static_cast<unsigned char>(1);
    hostile += 0xFFFFFFFFu;
    hostile.ResetCursor();
    CMOXFileListObj x;
    x.ReadMembersFromReqBuffer(hostile);
    // The presence byte is honoured, so a list exists, but the impossible count yields no values
    // in it.
    ASSERT_NE(x.GetCustomFieldValues(), nullptr);
    EXPECT_EQ(x.GetCustomFieldValues()->GetCount(), 0u);

    // A tree that claims huge child counts at every level.
    CZQReqBuffer tree;
    // Three nested nodes, each claiming 0x7FFFFFFF children while one follows, or none after the
    // last. Reading stops where the data ends, giving child counts of 1, 1 and 0.
    for (int level = 0; level < 3; ++level) {
        CMOXFileListObj().WriteMembersToReqBuffer(tree);
        tree += 0x7FFFFFFF;
    }
    tree.ResetCursor();
    CMOXRepositoryTreeObj root;
    EXPECT_TRUE(root.ReadFromReqBuffer(tree));
    ASSERT_EQ(root.GetChildCount(), 1u);
    ASSERT_EQ(root.FetchChildAt(1)->GetChildCount(), 1u);
    EXPECT_EQ(root.FetchChildAt(1)->FetchChildAt(1)->GetChildCount(), 0u);
}

TEST(CMOXRepositoryTreeObj, DeepTreesDoNotRecurse) {
    // 100,000 levels: reading, writing and destroying must not use the stack
    // per level.
    const int depth = 100000;
    // Each level takes one smallest row plus a four-byte child count.
    CZQReqBuffer b(depth * (CMOXFileListObj::kMinWireSize + 4) + 64, 1 << 20);
    CMOXFileListObj plain;
    for (int i = 0; i < depth; ++i) {
        plain.WriteMembersToReqBuffer(b);
        // A chain with one child per node; the last node writes 0 and ends it.
        b += (i + 1 < depth) ? 1 : 0;
    }
    b.ResetCursor();
    auto root = std::make_unique<CMOXRepositoryTreeObj>();
    EXPECT_TRUE(root->ReadFromReqBuffer(b));
    CZQReqBuffer again(b.GetLength() + 64, 1 << 20);
    root->WriteToReqBuffer(again);
    EXPECT_EQ(Details(b), Details(again));
    root.reset();
}

TEST(CMOXRepositoryTreeObj, ChildrenAndOwnership) {
    CMOXRepositoryTreeObj root(Item("", "Main", true));
    EXPECT_EQ(root.GetChildCount(), 0u);
    EXPECT_EQ(root.FetchChildAt(1), nullptr);
    // Reserving room for no children must not create the child list, whose absence HasChildList
    // reports.
    root.PreAllocForChildren(0);
    EXPECT_FALSE(root.HasChildList());
    root.AddChild(new CMOXRepositoryTreeObj(Item("Main", "a", true)));
    root.AddChild(new CMOXRepositoryTreeObj(Item("Main", "b", true)));
    // Taking a child removes it from the root and passes ownership to the caller; "b" is then the
    // one child left.
    std::unique_ptr<CMOXRepositoryTreeObj> taken(root.TakeChildAt(1));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(S(taken->GetData()->m_name), "a");
    EXPECT_EQ(root.GetChildCount(), 1u);
    EXPECT_EQ(root.TakeChildAt(5), nullptr);
    // TakeData leaves the node in place without a row. The node can still be written, and it reads
    // back with a row, so the absence of data does not survive the wire.
    std::unique_ptr<CMOXFileListObj> data(taken->TakeData());
    EXPECT_EQ(taken->GetData(), nullptr);

    // A node without children reads back without a child list.
    CZQReqBuffer b;
    taken->WriteToReqBuffer(b);
    b.ResetCursor();
    CMOXRepositoryTreeObj back;
    back.ReadFromReqBuffer(b);
    EXPECT_FALSE(back.HasChildList());
    EXPECT_NE(back.GetData(), nullptr);
}

TEST(CMOXFileList, SortOrderWithEqualKeysAndMixedCase) {
    struct Row {
        bool caseSensitive;
        // Rows sort by path, then repositories before files, then name. Without case, "main/c"
        // falls between "Main/b" and "Main/sub"; with case, the rows under "Main" come before
        // those under "main", and "A" before "a".
        const char* expected;
    } rows[] = {
        {false, "Main:Sub,Main:sub2,Main/a,Main/A,Main/b,main/c,Main/sub,main/Sub:x,main/sub/y,"},
        {true, "Main:Sub,Main:sub2,Main/A,Main/a,Main/b,Main/sub,main/c,main/Sub:x,main/sub/y,"},
    };
    for (const Row& r : rows) {
        CMOXFileList list(r.caseSensitive);
        CMOXFileListObj* items[] = {Item("Main", "b"),          Item("Main", "a"),      Item("main", "c"),
                                    Item("Main", "sub"),        Item("Main", "Sub", true), Item("Main", "A"),
                                    Item("main/Sub", "x", true), Item("Main", "sub2", true), Item("main/sub", "y")};
        // Sorted inserts and a stable sort of appended rows agree.
        CMOXFileList appended(r.caseSensitive);
        for (CMOXFileListObj* item : items) {
            // A clone goes to one list and the original to the other, because a list owns its rows
            // and two lists cannot hold the same one.
            appended.AddMOXFileListObjToList(item->Clone(), false, false);
            EXPECT_TRUE(list.AddMOXFileListObjToList(item, true, false));
        }
        appended.Sort();
        // Without case, equal keys keep insertion order: "a" was added before "A".
        EXPECT_EQ(Names(list), r.expected);
        EXPECT_EQ(Names(appended), Names(list));
    }
}

// The arguments of the add call are the row, whether to insert in sort order, and whether to
// refuse a duplicate. A duplicate has the same path, name and kind under the list's case rule, so
// a repository may share a file's path and name.
TEST(CMOXFileList, DuplicatesLookupsAndCounts) {
    CMOXFileList list;
    EXPECT_FALSE(list.AddMOXFileListObjToList(nullptr, true, true));
    EXPECT_TRUE(list.AddMOXFileListObjToList(Item("Main/x", "Name"), true, true));
    EXPECT_TRUE(list.AddMOXFileListObjToList(Item("Main/x", "Name", true), true, true));  // other kind
    // A refused row stays with the caller, so the unique_ptr keeps it through the first call and
    // releases it on the one that accepts it.
    std::unique_ptr<CMOXFileListObj> dup(Item("MAIN/X", "name"));
    EXPECT_FALSE(list.AddMOXFileListObjToList(dup.get(), true, true));
    EXPECT_TRUE(list.AddMOXFileListObjToList(dup.release(), true, false));

    CMOXFileList strict(true);
    EXPECT_TRUE(strict.AddMOXFileListObjToList(Item("Main/x", "Name"), true, true));
    // With case, "Name" and "name" differ, so the duplicate check lets both in.
    EXPECT_TRUE(strict.AddMOXFileListObjToList(Item("Main/x", "name"), true, true));

    // The last argument selects the kind: true finds a file, false a repository.
    const CMOXFileListObj* file = list.FindMOXFileListObj(CZQString("main/X"), CZQString("NAME"), true);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->IsFile());
    EXPECT_EQ(S(file->m_name), "Name");  // the first in list order
    EXPECT_TRUE(list.FindMOXFileListObj(CZQString("Main/x"), CZQString("Name"), false)->IsRepository());
    EXPECT_EQ(list.FindMOXFileListObj(CZQString("Main/x"), CZQString("Nam"), true), nullptr);
    EXPECT_EQ(list.FindMOXFileListObj(CZQString("Main"), CZQString("Name"), true), nullptr);
    EXPECT_EQ(strict.FindMOXFileListObj(CZQString("main/x"), CZQString("Name"), true), nullptr);

    // Position 1 is the repository, as it sorts before the two files of the same path; the lookups
    // by archive id therefore pass false.
    list.FetchMOXFileListObjAt(1)->m_archiveID = 55;
    EXPECT_NE(list.FindMOXFileListObjByArchiveID(CZQString("Main/X"), 55, false), nullptr);
    EXPECT_EQ(list.FindMOXFileListObjByArchiveID(CZQString("Main/X"), 56, false), nullptr);
    EXPECT_EQ(list.FindMOXFileListObjByArchiveID(CZQString("Main/Y"), 55, false), nullptr);
    EXPECT_EQ(list.FetchMOXFileListObjAt(0), nullptr);
    EXPECT_EQ(list.FetchMOXFileListObjAt(4), nullptr);

    // The third row is the second file, "name". A removed file still counts as a file, so the
    // counts are 2 files, 1 repository and 1 file not removed.
    list.FetchMOXFileListObjAt(3)->m_flags |= CMOXFileListObj::kFlagRemoved;
    EXPECT_EQ(list.GetFileCount(), 2u);
    EXPECT_EQ(list.GetSubListCount(), 1u);
    EXPECT_EQ(list.GetNonRemovedFileCount(), 1u);
}

TEST(CMOXFileList, MergeAndCopy) {
    CMOXFileList list;
    list.AddMOXFileListObjToList(Item("Main", "a"), true, false);
    list.AddMOXFileListObjToList(Item("Main", "c"), true, false);
    CMOXFileList expanded;
    // "A" equals the "a" in the list when case is ignored, so merging replaces that row; "b" is
    // new and goes in between.
    CMOXFileListObj* newer = Item("Main", "A");
    newer->m_version = "9";
    expanded.AddMOXFileListObjToList(newer, true, false);
    expanded.AddMOXFileListObjToList(Item("Main", "b"), true, false);
    expanded.AddMOXFileListObjToList(Item("Main", "sub", true), true, false);
    EXPECT_FALSE(list.MergeExpandedFileList(nullptr));
    EXPECT_TRUE(list.MergeExpandedFileList(&expanded));
    EXPECT_EQ(Names(list), "Main/A,Main/b,Main/c,");  // replaced in place; repositories ignored
    EXPECT_EQ(S(list.FetchMOXFileListObjAt(1)->m_version), "9");
    // The merged row is a copy, so expanded keeps its own rows and can still be copied from below.
    EXPECT_NE(list.FetchMOXFileListObjAt(1), newer);

    std::unique_ptr<CMOXFileList> clone(list.Clone());
    EXPECT_EQ(Names(*clone), Names(list));
    CMOXFileList target;
    // This row must vanish, as CopyFrom replaces the contents.
    target.AddMOXFileListObjToList(Item("x", "y"), false, false);
    target.CopyFrom(expanded);
    EXPECT_EQ(Names(target), Names(expanded));
}

TEST(CMOXSortedFileList, KeysAndDirections) {
    auto order = [](CMOXFileList& list) {
        std::string out;
        for (uint32_t i = 1; i <= list.GetCount(); ++i) out += S(list.FetchMOXFileListObjAt(i)->m_name) + ",";
        return out;
    };
    struct Row {
        const char* what;
        uint32_t primary;
        bool ascending;
        const char* expected;
    } rows[] = {
        // size in KiB rounded up: 1 byte and 1024 bytes tie, then names decide.
        {"size ascending", 7, true, "d,b,c,a,"},
        {"size descending, ties by name ascending", 7, false, "a,b,c,d,"},
        {"type: UTF-8 Text before UTF-16 Text", 5, true, "c,d,a,b,"},
        {"version as number", 10, true, "b,c,d,a,"},
        {"no key: names", CMOXSortedFileList::kNoKey, true, "a,b,c,d,"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CMOXSortedFileList list(r.primary, r.ascending, CMOXSortedFileList::kNoKey, true, nullptr, nullptr, false,
                                true);
        CMOXFileListObj* a = Item("M", "a");
        // Rounded up to KiB the sizes are 5 for a, 1 for b and c, and 0 for d, hence d, b, c, a
        // when ascending. Descending turns the sizes round but leaves b and c, which tie, in name
        // order.
        a->m_size = 5000;
        a->m_fileType = kMOXFileTypeUTF8Text;
        // As text "10" would come before "9"; as a number it comes last.
        a->m_version = "10";
        CMOXFileListObj* b = Item("M", "b");
        b->m_size = 1;
        b->m_fileType = kMOXFileTypeUTF16Text;
        b->m_version = "9";
        CMOXFileListObj* c = Item("M", "c");
        c->m_size = 1024;
        c->m_fileType = kMOXFileTypeBinary;
        c->m_version = "9";
        CMOXFileListObj* d = Item("M", "d");
        d->m_size = 0;
        d->m_fileType = kMOXFileTypeBinary;
        d->m_version = "9";
        // Sorted insertion is not asked for, yet the rows must come out in key order: this kind of
        // list orders its rows regardless of that argument.
        for (CMOXFileListObj* item : {c, a, d, b}) list.AddMOXFileListObjToList(item, false, false);
        EXPECT_EQ(order(list), r.expected);
    }

    // Group by repository: paths ascending whatever the direction; inside a
    // repository, descending puts files before repositories.
    CMOXSortedFileList grouped(4, false, CMOXSortedFileList::kNoKey, true, nullptr, nullptr, false, true);
    for (CMOXFileListObj* item : {Item("A", "x"), Item("B", "y"), Item("A", "sub", true), Item("A", "z"),
                                  Item("B", "r", true)})
        grouped.AddMOXFileListObjToList(item, true, false);
    EXPECT_EQ(Names(grouped), "A/z,A/x,A:sub,B/y,B:r,");
    // With the last argument false, grouping is off and names decide across paths: a, b, c,
    // whichever repository they lie in.
    CMOXSortedFileList flat(4, true, CMOXSortedFileList::kNoKey, true, nullptr, nullptr, false, false);
    for (CMOXFileListObj* item : {Item("B", "b"), Item("A", "c"), Item("A", "a")})
        flat.AddMOXFileListObjToList(item, true, false);
    EXPECT_EQ(Names(flat), "A/a,B/b,A/c,");

    // A secondary key with its own direction.
    CMOXSortedFileList second(9, true, 18, false, nullptr, nullptr, false, true);
    CMOXFileListObj* p = Item("M", "p");
    p->m_checkedOutBy = "amy";
    CMOXFileListObj* q = Item("M", "q");
    q->m_checkedOutBy = "Bob";
    second.AddMOXFileListObjToList(p, true, false);
    second.AddMOXFileListObjToList(q, true, false);
    EXPECT_EQ(Names(second), "M/q,M/p,");
}

TEST(CMOXSortedFileList, StatesAndCustomFields) {
    CMOXStateList states;
    // The ids run against the order of the names, so a sort by id instead of by name would show.
    states.AddState(new CMOXState(1, CZQString("Review")));
    states.AddState(new CMOXState(2, CZQString("approved")));
    CMOXCustomFieldList fields;
    fields.AddCustomField(new CMOXCustomField(1001, kMOXCustomFieldTypeInteger));
    // With false the time of day does not count, so the hours 10, 5 and 1 given below compare
    // equal for this field.
    fields.AddCustomField(new CMOXCustomDateTimeField(1002, false));
    fields.AddCustomField(new CMOXCustomField(1003, kMOXCustomFieldTypeText));

    auto make = [](const char* name, uint32_t state, int value, int hour, const char* text) {
        CMOXFileListObj* item = Item("M", name);
        item->m_stateID = state;
        auto* values = new CMOXCustomFieldValueList();
        // A negative value stands for a row that has no value for field 1001.
        if (value >= 0) {
            auto* v = new CMOXCustomFieldValue(kMOXCustomFieldTypeInteger, 1001);
            v->SetInteger(value);
            values->AddCustomFieldValue(v);
        }
        auto* d = new CMOXCustomFieldValue(kMOXCustomFieldTypeDateTime, 1002);
        d->SetDateTime(CVRDateTime(2020, 1, 1, short(hour), 0, 0));
        values->AddCustomFieldValue(d);
        auto* t = new CMOXCustomFieldValue(kMOXCustomFieldTypeText, 1003);
        t->SetText(CZQString(text));
        values->AddCustomFieldValue(t);
        item->SetCustomFieldValues(values);
        return item;
    };
    struct Row {
        uint32_t key;
        const char* expected;
    } rows[] = {
        {11, "c,b,a,"},    // unknown state first, then "approved" before "Review"
        {1001, "c,b,a,"},  // missing value first, then by number
        {1002, "a,b,c,"},  // date only: the hours do not count, so names decide
        {1003, "b,c,a,"},  // texts ignoring case
        {1004, "a,b,c,"},  // no such definition
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        // The field definitions tell the list how to compare a custom field; for 1004, which has
        // none, the key has no effect and names decide.
        CMOXSortedFileList list(r.key, true, CMOXSortedFileList::kNoKey, true, &fields, &states, false, true);
        list.AddMOXFileListObjToList(make("a", 1, 9, 10, "zed"), true, false);
        list.AddMOXFileListObjToList(make("b", 2, 3, 5, "Alpha"), true, false);
        // State 7 is not in the state list and -1 leaves out the integer, so this row covers both
        // cases of a value that cannot be found.
        list.AddMOXFileListObjToList(make("c", 7, -1, 1, "beta"), true, false);
        std::string out;
        for (uint32_t i = 1; i <= list.GetCount(); ++i) out += S(list.FetchMOXFileListObjAt(i)->m_name) + ",";
        EXPECT_EQ(out, r.expected);
    }
    CMOXSortedFileList noStates(11, true, CMOXSortedFileList::kNoKey, true, nullptr, nullptr, false, true);
    std::unique_ptr<CMOXFileListObj> a(make("a", 1, 1, 1, "")), b(make("b", 2, 1, 1, ""));
    // Without a state list the ids cannot be turned into names, and the comparison answers equal
    // even though 1 and 2 differ. A null row gives equal as well.
    EXPECT_EQ(noStates.CompareItemsBy(11, a.get(), b.get()), kCompareEqual);
    EXPECT_EQ(noStates.CompareItemsBy(11, nullptr, b.get()), kCompareEqual);
}

TEST(CMOXFindInFilesSortedFileList, NamesFollowThePrimaryDirection) {
    struct Row {
        uint32_t primary;
        bool ascending;
        uint32_t secondary;
        bool secondaryAscending;
        // Without a secondary key, names settle ties in the primary direction. Key 2 descending
        // orders the versions 2, 2, 1, and the tie between "B" and "c" is settled descending too:
        // c, B, a.
        const char* expected;
    } rows[] = {
        {0, true, CMOXFindInFilesSortedFileList::kNoKey, true, "B/a,A/B,A/c,"},
        {0, false, CMOXFindInFilesSortedFileList::kNoKey, true, "A/c,A/B,B/a,"},
        {1, true, 0, false, "A/c,A/B,B/a,"},
        {2, false, CMOXFindInFilesSortedFileList::kNoKey, true, "A/c,A/B,B/a,"},
    };
    for (const Row& r : rows) {
        CMOXFindInFilesSortedFileList list(r.primary, r.ascending, r.secondary, r.secondaryAscending);
        CMOXFileListObj* a = Item("B", "a");
        a->m_internalVersionNumber = 1;
        CMOXFileListObj* b = Item("A", "B");
        b->m_internalVersionNumber = 2;
        CMOXFileListObj* c = Item("A", "c");
        c->m_internalVersionNumber = 2;
        for (CMOXFileListObj* item : {c, a, b}) list.AddMOXFileListObjToList(item, true, false);
        EXPECT_EQ(Names(list), r.expected) << r.primary << r.ascending;
    }
}

TEST(CMOXFileList, DuplicateShares) {
    // Shares belong together through the shared base name and the check-out location, which are
    // the same for the rows made here. A null workDir leaves the row without a working directory.
    auto share = [](const char* path, const char* workDir) {
        CMOXFileListObj* item = Item(path, "f.c");
        item->m_flags |= CMOXFileListObj::kFlagShared;
        item->m_checkoutLocation = "/wd";
        item->SetSharedBaseName(CZQString("Main/base/f.c"));
        if (workDir != nullptr) item->SetCheckoutWorkDir(CZQString(workDir));
        return item;
    };
    struct Row {
        const char* what;
        std::vector<const char*> workDirs;  // one share per entry, paths P1, P2...
        // When every share has a working directory, they all stay. As soon as one lacks it, the
        // first share without one is kept and the others go: in the last case that is P1, and P2
        // and P3 are dropped.
        const char* expected;
    } rows[] = {
        {"all have a working directory", {"/w1", "/w2", "/w3"}, "P1/f.c,P2/f.c,P3/f.c,"},
        {"only the middle lacks one", {"/w1", nullptr, "/w3"}, "P2/f.c,"},
        {"first lacks one", {nullptr, "/w2", nullptr}, "P1/f.c,"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CMOXFileList list;
        int n = 1;
        for (const char* wd : r.workDirs) {
            std::string path = "P" + std::to_string(n++);
            list.AddMOXFileListObjToList(share(path.c_str(), wd), false, false);
        }
        // A file that is no share has to come through untouched.
        list.AddMOXFileListObjToList(Item("Q", "other.c"), false, false);
        list.CleanListOfDuplicateShares(true);
        EXPECT_EQ(Names(list), std::string(r.expected) + "Q/other.c,");
    }

    // After-found removal skips the given row itself and rows of another file.
    CMOXFileList list;
    CMOXFileListObj* first = share("P1", "/w");
    list.AddMOXFileListObjToList(first, false, false);
    list.AddMOXFileListObjToList(share("P2", "/w"), false, false);
    CMOXFileListObj* different = share("P3", nullptr);
    different->m_checkoutLocation = "/elsewhere";
    list.AddMOXFileListObjToList(different, false, false);
    // Row 1 is the share that was found. P2 matches it and goes, although it has a working
    // directory; P3 has the same base name but another check-out location, so it stays.
    list.CleanListOfDuplicateSharesAfterFound(1, first, true);
    EXPECT_EQ(Names(list), "P1/f.c,P3/f.c,");
    // A position past the end and a null row are both accepted and change nothing.
    list.CleanListOfDuplicateSharesAfterFound(9, first, true);
    list.CleanListOfDuplicateSharesAfterFound(1, nullptr, true);
    EXPECT_EQ(list.GetCount(), 2u);

    // A share base path falls back to repository path + "/" + name.
    std::unique_ptr<CMOXFileListObj> base(Item("Main/base", "f.c"));
    base->m_flags |= CMOXFileListObj::kFlagShareBase;
    base->m_checkoutLocation = "/wd";
    std::unique_ptr<CMOXFileListObj> other(share("P9", nullptr));
    // base has no shared base name of its own, so its path becomes "Main/base" + "/" + "f.c",
    // which equals the name stored in other.
    EXPECT_TRUE(CMOXFileList::AreSharesOfOneFile(*base, *other));
    EXPECT_FALSE(CMOXFileList::AreSharesOfOneFile(*other, *base));  // base is not a shared file
}

TEST(CMOXFileList, SortAgreesWithSortedInsertForAnyText) {
    // Non-ASCII letters, characters between the capitals and the small
    // letters, and a name with a NUL byte.
    const char* names[] = {"\xC3\x84rger", "\xC3\xA4rger", "zeta", "_under", "Zulu", "a[1]", "A_", "\xC3\xA9t\xC3\xA9"};
    for (bool caseSensitive : {false, true}) {
        for (bool ascii : {true, false}) {
            CMOXFileList inserted(caseSensitive), appended(caseSensitive);
            for (const char* n : names) {
                // Testing the first byte is enough, since the names with non-ASCII letters all
                // begin with one.
                if (ascii && (static_cast<unsigned char>(n[0]) >= 0x80)) continue;
                inserted.AddMOXFileListObjToList(Item("P", n), true, false);
                appended.AddMOXFileListObjToList(Item("P", n), false, false);
            }
            CMOXFileListObj* nul = Item("P", "");
            nul->m_name.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>("b\0z"), 3);
            inserted.AddMOXFileListObjToList(nul, true, false);
            // inserted owns the row by now, so appended gets a clone.
            appended.AddMOXFileListObjToList(nul->Clone(), false, false);
            appended.Sort();
            // Names copies by length, so the NUL and the letter after it take part in this
            // comparison.
            EXPECT_EQ(Names(appended), Names(inserted)) << caseSensitive << ascii;
        }
    }
}
