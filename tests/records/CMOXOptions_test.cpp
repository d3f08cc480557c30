/*
 * Checks the options record mainly through its wire form: a record is written to a buffer, decoded
 * into one text per field, and compared by field number. The same decoded text then serves to
 * compare copies made by reading, Clone() and the copy constructor with their source. Further
 * tests feed the reader shortened bytes and overlarge list counts, which it must refuse. The last
 * ones leave the wire and check values derived from the options: sizes in bytes, encodings by file
 * type, and display names with their fallback to defaults.
 */
#include "records/CMOXOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MOXOptionsTestSupport.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

using moxopts::Decoded;
using moxopts::DecodeWritten;
using moxopts::FillNonDefault;
using moxopts::S;
using tmoxtest::Details;

namespace {

// The decoded text of field 81 in a record with defaults: id=name pairs in rising id order, each
// closed by a semicolon. The two literals join into one string. A list without entries decodes to
// "[]".
const char* const kDefaultNames =
    "[26001=Issue;26002=issue;26003=Issues;26004=issues;26036=Test Case;26037=test case;26038=Test Cases;"
    "26039=test cases;26063=Requirement;26064=requirement;26065=Requirements;26066=requirements;]";

}  // namespace

TEST(CMOXOptions, DefaultsTravelInFieldOrder) {
    // Expected text of every field of a record built with defaults; null where
    // the value is a build choice (administrator password, reserved 35 and 36)
    // or a placeholder inside the map.
    // clang-format off
    const char* expected[moxopts::kFieldCount + 1] = {
        nullptr,
        "0", "0", "0", "", "0", "0", "", "", "", "0",                          // 1-10
        "", "0", "1", "0", "1", "", "0", "1", "0", "",                         // 11-20
        "0", "0", "0", "128", "0", "0", "0", "8", "0", "0",                    // 21-30
        "0", "0", "", nullptr, nullptr, nullptr, "", "1", "0", "Tavrin MOX",   // 31-40
        "", "0", "0", "", "", "0", "1", "", "", "[]",                          // 41-50
        nullptr, nullptr, "1", "128", "128", "70", "0", "0:0.0", "", "",       // 51-60
        "", "", "", "0", "1", "1", "0", "2", "0", "",                          // 61-70
        "", "", "1", "0", "0", "10", "100", "60", "120", "5",                  // 71-80
        kDefaultNames, "1", "25", "-1", "", "0", "6", "0:0.0", "2000", "100",  // 81-90
        "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",                      // 91-100
        "0", "0", "0", "0", "0", "3", "",                                      // 101-107
    };
    // clang-format on
    CMOXOptions options;
    // The expected table has an unused entry at index 0, so an index is the field number itself. A
    // field whose expected text is null is skipped by the loop.
    Decoded d = DecodeWritten(options);
    ASSERT_TRUE(d.ok);
    for (int f = 1; f <= moxopts::kFieldCount; ++f)
        if (expected[f] != nullptr) {
            EXPECT_EQ(d.fields[f], expected[f]) << "field " << f;
        }
    EXPECT_EQ(options.GetSuperuserPasswd().GetLength(), 5u);

    // Built without the flag's defaults: no account name, reserved 35 or names.
    Decoded bare = DecodeWritten(CMOXOptions(true));
    ASSERT_TRUE(bare.ok);
    EXPECT_EQ(bare.fields[35], "");
    EXPECT_EQ(bare.fields[40], "");
    EXPECT_EQ(bare.fields[81], "[]");
    // These fields do not depend on the flag: even the bare record must carry the same values in
    // them as the one with defaults.
    for (int f : {34, 36, 13, 24, 106}) EXPECT_EQ(bare.fields[f], d.fields[f]) << f;
    // The flag works in the negative: true leaves the defaults of fields 35, 40 and 81 out, while
    // false gives the same record as the constructor without arguments.
    EXPECT_EQ(DecodeWritten(CMOXOptions(false)).fields, d.fields);
}

TEST(CMOXOptions, EveryFieldRoundTrips) {
    CMOXOptions defaults;
    CMOXOptions filled;
    FillNonDefault(filled);
    // The decoded defaults are the measure for the filler: a field that it left at its default
    // would prove nothing in the copies below, as a copy that lost it would look right.
    Decoded base = DecodeWritten(defaults);
    Decoded full = DecodeWritten(filled);
    ASSERT_TRUE(full.ok);
    // Each field sits at its own place: filling moved every one of them.
    for (int f = 1; f <= moxopts::kFieldCount; ++f)
        if (f != 51 && f != 52) {
            EXPECT_NE(full.fields[f], base.fields[f]) << "field " << f;
        }

    // Both ways of copying run through the same check, and the name in "how" is put into the trace
    // so that a failure tells which one broke.
    struct Copy {
        const char* how;
        std::function<void(const CMOXOptions&, CMOXOptions&)> run;
    } copies[] = {
        {"read",
         [](const CMOXOptions& s, CMOXOptions& t) {
             CZQReqBuffer b;
             s.WriteMembersToReqBuffer(b);
             b.ResetCursor();
             EXPECT_TRUE(t.ReadMembersFromReqBuffer(b));
             // The read must use up all bytes; something left over would mean that writer and
             // reader disagree about the fields even if the read reports success.
             EXPECT_EQ(b.GetRemaining(), 0u);
         }},
        {"clone", [](const CMOXOptions& s, CMOXOptions& t) { s.Clone(t); }},
    };
    for (const Copy& c : copies) {
        SCOPED_TRACE(c.how);
        CMOXOptions target;  // with defaults: the read must replace them all
        c.run(filled, target);
        EXPECT_EQ(DecodeWritten(target).fields, full.fields);
    }
    CMOXOptions copied(filled);
    EXPECT_EQ(DecodeWritten(copied).fields, full.fields);
    // The critical-update byte travels as the server sent it, not as a flag.
    CMOXOptions read;
    {
        CZQReqBuffer b;
        filled.WriteMembersToReqBuffer(b);
        b.ResetCursor();
        ASSERT_TRUE(read.ReadMembersFromReqBuffer(b));
    }
    // The value 2 tells a kept byte from a flag, since a conversion to bool on the way would have
    // brought back 1.
    EXPECT_EQ(read.GetUpdatesAreCritical(), 2);
    // From here on the members and getters of the copy are checked directly and not through the
    // decoder, including lookups that need the copied lists to work, such as the file type of
    // "main.C" and the exclusion of "x.obj".
    EXPECT_EQ(copied.m_reserved36, 0xBEEF);
    EXPECT_EQ(S(copied.m_reserved35), "r35");
    EXPECT_EQ(copied.GetSMTPPort(), 587);
    EXPECT_EQ(copied.GetSendEmailSslType(), 6);
    EXPECT_EQ(copied.GetMinCommentLengthForCodeReviewComments(), 4096);
    EXPECT_EQ(S(copied.GetESignatureCertAndTestimony()), "I certify this change.");
    EXPECT_TRUE(copied.GetAllowCheckinWithoutCheckout());
    EXPECT_EQ(copied.GetFileTypeForFile("main.C"), 2);
    EXPECT_TRUE(copied.ShouldFileBeExcludedOnAdd("x.obj"));
    EXPECT_TRUE(copied.GetUpdateLastCheck() == filled.m_updateLastCheck);
}

TEST(CMOXOptions, EmptyDisplayNameListStaysEmptyInCopies) {
    // Built with true, the source has no display names. A copy must not bring in the default ones
    // by itself, as a constructor that first sets the defaults might do.
    CMOXOptions source(true);
    CMOXOptions copy(source);
    EXPECT_EQ(copy.GetDisplayNameList().GetCount(), 0u);
    // This target starts with the twelve default names, so Clone() has to clear its list and not
    // merely add the source's entries, of which there are none.
    CMOXOptions target;
    source.Clone(target);
    EXPECT_EQ(target.GetDisplayNameList().GetCount(), 0u);
    // Lookups still fall back to the default names.
    CZQString name;
    target.GetDisplayNameValueByRecordID(26038, name);
    EXPECT_EQ(S(name), "Test Cases");
}

TEST(CMOXOptions, EveryTruncationFailsCleanly) {
    CMOXOptions filled;
    FillNonDefault(filled);
    CZQReqBuffer full;
    filled.WriteMembersToReqBuffer(full);
    const std::string bytes = Details(full);
    // Guards the loop below: with few or no bytes written it would pass after hardly any cuts.
    ASSERT_GT(bytes.size(), 500u);
    // Tries each proper prefix, from no bytes at all up to one byte short. All must fail, so no
    // field at the end of the record may be treated as optional.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CZQReqBuffer lenient;
        lenient.AddDetail(bytes.data(), static_cast<unsigned>(cut));
        lenient.ResetCursor();
        CMOXOptions target;
        EXPECT_FALSE(target.ReadMembersFromReqBuffer(lenient)) << cut;

        CZQReqBuffer strict;
        strict.AddDetail(bytes.data(), static_cast<unsigned>(cut));
        strict.ResetCursor();
        // In strict mode the same shortage must surface as a thrown int and not as a false result.
        // The cut bytes go into a second buffer and a new target, so the lenient read cannot
        // influence this one.
        strict.SetStrict(true);
        CMOXOptions other;
        EXPECT_THROW(other.ReadMembersFromReqBuffer(strict), int) << cut;
    }
}

TEST(CMOXOptions, HostileListCountsReserveNothing) {
    // The extension map (field 50) and the display names (field 81) with
    // counts far beyond the bytes that follow.
    CMOXOptions source;
    CZQReqBuffer full;
    source.WriteMembersToReqBuffer(full);
    const std::string bytes = Details(full);
    for (int field : {50, 81}) {
        // The offset leads to the list's count, which is the first thing stored for such a field.
        // Only those four bytes are changed, so everything before them still reads normally.
        size_t at = moxopts::FieldOffset(source, field);
        for (uint32_t count : {0x7FFFFFFFu, 0xFFFFFFFFu, 1000u}) {
            std::string hostile = bytes;
            // Writes the count lowest byte first, as the wire form has it: 1000 is 0x3E8 and
            // becomes E8 03 00 00.
            for (int i = 0; i < 4; ++i) hostile[at + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
            CZQReqBuffer b;
            b.AddDetail(hostile.data(), static_cast<unsigned>(hostile.size()));
            b.ResetCursor();
            CMOXOptions target;
            EXPECT_FALSE(target.ReadMembersFromReqBuffer(b)) << field << " " << count;
        }
    }
}

TEST(CMOXOptions, FileSizeGettersInBytes) {
    CMOXOptions o;
    // The option is kept in megabytes and the getter multiplies by 1048576, so the default of 2000
    // gives 2097152000.
    EXPECT_EQ(o.GetMaxFileSize(), 2097152000ull);
    EXPECT_EQ(o.GetDeltaMaxFileSize(), 100ull * 1048576ull);
    // Gives 104856551424 bytes, far above the 32-bit limit of 4294967295. The multiplication has
    // to be done in 64 bits, or the result would wrap round to a much smaller limit.
    o.m_maxFileSizeMB = 99999;  // past 32 bits in bytes
    EXPECT_EQ(o.GetMaxFileSize(), 99999ull * 1048576ull);
}

TEST(CMOXOptions, EncodingAndAutoMergeByFileType) {
    struct Row {
        int16_t type;
        bool utf8ForAll;
        const char* utf16;
        bool applies;
        const char* encoding;  // null: output untouched
    } rows[] = {
        {2, false, "", true, ""},
        {8, false, "", true, ""},
        {9, false, "", true, ""},
        {2, true, "", true, "UTF-8X"},
        {9, true, "", true, "UTF-8X"},
        {5, false, "", true, "UTF-8X"},
        {10, false, "", true, "UTF-8X"},
        {11, false, "", true, "UTF-8X"},
        {6, false, "", true, "UndefinedUTF-16"},
        {6, false, "UTF-16BE", true, "UTF-16BE"},
        {3, false, "", false, nullptr},
        {1, true, "", false, nullptr},
        {7, false, "", false, nullptr},
        {12, false, "", false, nullptr},
        {0, false, "", false, nullptr},
        {-1, false, "", false, nullptr},
    };
    // Types 5, 10 and 11 get the UTF-8 name regardless of the flag, while 2 and 9 get it only when
    // UTF-8 is set for all text and an empty name otherwise. Type 6 takes the UTF-16 option, or
    // "UndefinedUTF-16" if that is empty. Type 1 shows that the flag does not reach types without
    // an encoding.
    for (const Row& r : rows) {
        CMOXOptions o;
        o.m_useUTF8ForAllText = r.utf8ForAll;
        o.m_utf8Encoding = "UTF-8X";
        o.m_utf16Encoding = r.utf16;
        // The starting text tells two cases apart that an empty string would hide: type 2 returns
        // true and sets the output to empty, type 3 returns false and must not write to it.
        CZQString out("untouched");
        EXPECT_EQ(o.GetEncodingForFileType(r.type, out), r.applies) << r.type;
        EXPECT_EQ(S(out), r.encoding != nullptr ? r.encoding : "untouched") << r.type;
    }
    CMOXOptions o;
    // The range includes -1 and 13, which are no mergeable types. The seven accepted types are the
    // same ones for which the table above expects an encoding to apply.
    for (int16_t t = -1; t <= 13; ++t) {
        bool text = t == 2 || t == 5 || t == 6 || t == 8 || t == 9 || t == 10 || t == 11;
        EXPECT_EQ(o.CanAutoMergeFileType(t), text) << t;
    }
}

TEST(CMOXOptions, DisplayNameValues) {
    // Starts with an empty list, so the first lookups can only be answered from the built-in
    // default names, and the count at the end covers just the entries set here.
    CMOXOptions o(true);
    struct Row {
        uint32_t id;
        const char* name;
    } lookups[] = {{26001, "Issue"}, {26066, "requirements"}, {26005, ""}, {0, ""}};
    for (const Row& r : lookups) {
        // An id without a name, such as 26005, must clear the output; the old text would otherwise
        // pass for a result.
        CZQString out("stale");
        o.GetDisplayNameValueByRecordID(r.id, out);
        EXPECT_EQ(S(out), r.name) << r.id;
    }
    o.SetDisplayNameValue(26064, "story");
    o.SetDisplayNameValue(26002, "");
    o.SetDisplayNameValue(99, "custom");
    // Setting id 26064 a second time replaces its entry and does not add another, which is why the
    // list ends with three entries after four calls.
    o.SetDisplayNameValue(26064, "user story");
    CZQString out;
    o.GetDisplayNameValueByRecordID(26064, out);
    EXPECT_EQ(S(out), "user story");
    o.GetDisplayNameValueByRecordID(26002, out);
    EXPECT_EQ(S(out), "");  // an entry wins even when empty
    o.GetDisplayNameValueByRecordID(99, out);
    EXPECT_EQ(S(out), "custom");
    const CMOXFieldDisplayNameList& list = o.GetDisplayNameList();
    ASSERT_EQ(list.GetCount(), 3u);
    // The entries were set in the order 26064, 26002, 99 but are kept by rising id, and positions
    // count from 1.
    EXPECT_EQ(list.GetDisplayNameAt(1)->m_id, 99u);
    EXPECT_EQ(list.GetDisplayNameAt(2)->m_id, 26002u);
    EXPECT_EQ(list.GetDisplayNameAt(3)->m_id, 26064u);
}
