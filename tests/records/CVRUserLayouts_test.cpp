// The user record's five layouts byte for byte, its field hooks, and the
// filtered user list reading of both user lists.
#include "records/CVRUser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"
#include "support/WireRoundTrip.h"

namespace {

using tmoxtest::Text;

// Each value is both an index into kPairs and the column of FieldRow::in for that layout, and
// kLayouts, the count, sizes both arrays. A new or moved enumerator needs the same change in
// kPairs and in every row of kFields.
enum LayoutColumn { kFull, kFullV15, kLimitedV12, kLimitedV15, kLimited, kLayouts };

struct LayoutPair {
    const char* name;
    bool (CVRUser::*write)(CZQReqBuffer&) const;
    bool (CVRUser::*read)(CZQReqBuffer&);
};

// Must stay in LayoutColumn order, since the tests pick a pair by that number: kPairs[2] is the
// v12 limited pair because kLimitedV12 is 2.
const LayoutPair kPairs[kLayouts] = {
    {"full", &CVRUser::WriteMembersToReqBuffer, &CVRUser::ReadMembersFromReqBuffer},
    {"full v15", &CVRUser::WriteMembersToReqBuffer_Oldv15, &CVRUser::ReadMembersFromReqBuffer_Oldv15},
    {"limited v12", &CVRUser::WriteLimitedToReqBuffer_Oldv12, &CVRUser::ReadLimitedFromReqBuffer_Oldv12},
    {"limited v15", &CVRUser::WriteLimitedToReqBuffer_Oldv15, &CVRUser::ReadLimitedFromReqBuffer_Oldv15},
    {"limited", &CVRUser::WriteLimitedToReqBuffer, &CVRUser::ReadLimitedFromReqBuffer},
};

// The length is passed explicitly because the wire bytes hold zeros: built from the pointer alone,
// "\x07\x00\x00\x00" would end after one byte instead of four.
std::string Bytes(const char* text, size_t n) { return std::string(text, n); }

// An unset date-time takes nine bytes like a set one, so the fields after it keep their offsets
// either way.
const std::string kUnset = Bytes("\x00\x00\x00\x00\x00\x00\x00\x00\x00", 9);
// Set, 1970-01-01 00:00:00 as seconds since the start of the calendar.
const std::string kEpoch = Bytes("\x01\x00\x00\x00\xf8\xe8\xf2\x2c\x42", 9);

// The layout table: each field's bytes for the record Fixture() makes and
// the layouts (full, full v15, limited v12, limited v15, limited) that carry it.
struct FieldRow {
    const char* field;
    std::string bytes;
    // One flag per LayoutColumn value, in that order: {1, 0, 0, 0, 1} puts extra text into full
    // and limited alone.
    bool in[kLayouts];
};

// Row order is wire order, because Expected() joins the rows from top to bottom. Rows that
// Fixture() leaves alone, such as active, division and extra code, pin a new record's defaults.
// Literals are split after the length, as in "\x00" "A", since a hex escape would otherwise take
// the letter A as another digit. The rows copy kUnset and kEpoch during start-up, so both must be
// defined above the table.
const FieldRow kFields[] = {
    {"record id", Bytes("\x07\x00\x00\x00", 4), {1, 1, 1, 1, 1}},
    {"modified", Bytes("\x01", 1), {1, 1, 1, 1, 1}},
    {"marked for deletion", Bytes("\x00", 1), {1, 1, 1, 1, 1}},
    {"first name", Bytes("\x01\x00\x00\x00" "A", 5), {1, 1, 1, 1, 1}},
    {"last name", Bytes("\x01\x00\x00\x00" "B", 5), {1, 1, 1, 1, 1}},
    {"user name", Bytes("\x02\x00\x00\x00" "ab", 6), {1, 1, 1, 1, 1}},
    {"password", Bytes("\x02\x00\x00\x00" "pw", 6), {1, 1, 0, 0, 0}},
    {"notes (CR LF written as LF)", Bytes("\x03\x00\x00\x00" "n\nm", 7), {1, 1, 1, 1, 1}},
    {"extra flag 1", Bytes("\x00", 1), {1, 1, 1, 1, 1}},
    {"extra date-time 1", kUnset, {1, 1, 1, 1, 1}},
    {"company", Bytes("\x01\x00\x00\x00" "C", 5), {1, 1, 1, 1, 1}},
    {"company address", Bytes("\x01\x00\x00\x00" "D", 5), {1, 1, 1, 1, 1}},
    {"active", Bytes("\x01", 1), {1, 1, 1, 1, 1}},
    {"global", Bytes("\x00", 1), {1, 1, 1, 1, 1}},
    {"reserved text", Bytes("\x01\x00\x00\x00" "R", 5), {1, 1, 1, 1, 1}},
    {"extra date-time 2", kUnset, {1, 1, 1, 1, 1}},
    {"extra flag 5", Bytes("\x01", 1), {1, 1, 1, 1, 1}},
    {"directory id", Bytes("\x2a\x00\x00\x00", 4), {1, 1, 1, 1, 1}},
    {"extra number 2", Bytes("\xfe\xff\xff\xff", 4), {1, 1, 1, 1, 1}},
    {"phone numbers", Bytes("\x00\x00\x00\x00", 4), {1, 1, 1, 1, 1}},
    {"e-mail addresses", Bytes("\x00\x00\x00\x00", 4), {1, 1, 1, 1, 1}},
    {"reserved record list", Bytes("\x00\x00\x00\x00", 4), {1, 1, 1, 1, 1}},
    {"former passwords", Bytes("\x00\x00\x00\x00", 4), {1, 1, 0, 0, 0}},
    {"former user names", Bytes("\x01\x00\x00\x00\x01\x00\x00\x00" "x", 9), {1, 1, 1, 1, 1}},
    {"last-modified", kUnset, {1, 1, 1, 1, 1}},
    {"self-edit", Bytes("\x01", 1), {1, 1, 1, 1, 1}},
    {"extra flag 3", Bytes("\x00", 1), {1, 1, 1, 1, 1}},
    {"middle initial", Bytes("\x01\x00\x00\x00" "M", 5), {1, 1, 1, 1, 1}},
    {"division", Bytes("\x00\x00\x00\x00", 4), {1, 1, 1, 1, 1}},
    {"department", Bytes("\x01\x00\x00\x00" "E", 5), {1, 1, 1, 1, 1}},
    {"extra flag 4", Bytes("\x01", 1), {1, 1, 1, 1, 1}},
    {"extra code", Bytes("\x01\x00\x00\x00", 4), {1, 1, 1, 1, 1}},
    {"extra flag 6", Bytes("\x01", 1), {1, 1, 1, 1, 1}},
    {"extra date-time 3", kEpoch, {0, 0, 0, 1, 1}},
    {"extra text", Bytes("\x01\x00\x00\x00" "T", 5), {1, 0, 0, 0, 1}},
};

// A value changed here needs its row in kFields changed too, as the expected bytes are written out
// there and not derived from the record.
void Fixture(CVRUser& user) {
    user.SetDBRecordID(7);
    user.SetModified(true);
    user.m_firstName = "A";
    user.m_lastName = "B";
    user.m_userName = "ab";
    user.m_password = "pw";
    // Four characters in memory but three on the wire, where CR LF becomes LF.
    user.m_notes = "n\r\nm";
    user.m_notesLineEnds = true;
    user.m_company = "C";
    user.m_companyAddress = "D";
    user.m_reservedText = "R";
    // The table expects the unset form here, whatever value a new record starts with.
    user.m_extraDateTime2 = CVRDateTime();
    user.m_extraFlag5 = true;
    user.m_directoryId = 42;
    user.m_extraNumber2 = -2;
    user.m_oldUserNames.AddStringToList(CZQString("x"));
    user.m_middleInitial = "M";
    user.m_department = "E";
    user.m_extraFlag6 = true;
    // Zero seconds is a set date-time, not an unset one: it gives kEpoch, whose first byte is 1.
    user.m_extraDateTime3.SetDateTimeFromSeconds(0);
    user.m_extraText = "T";
}

// For kLimitedV12 this skips password, former passwords, extra date-time 3 and extra text, and
// joins all the other rows.
std::string Expected(int layout) {
    std::string out;
    for (const FieldRow& row : kFields)
        if (row.in[layout]) out += row.bytes;
    return out;
}

// A request buffer holding bytes, its cursor on the first.
struct In : CZQReqBuffer {
    explicit In(const std::string& bytes) {
        AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
        ResetCursor();
    }
};

}  // namespace

// Three checks for each layout: the writer gives exactly the table's bytes, the matching reader
// takes them back without loss, and a shortened copy is refused.
TEST(UserLayouts, EachLayoutWritesItsFieldsAndReadsThemBack) {
    CVRUser user;
    Fixture(user);
    for (int layout = 0; layout < kLayouts; ++layout) {
        const LayoutPair& pair = kPairs[layout];
        SCOPED_TRACE(pair.name);
        CZQReqBuffer b;
        EXPECT_TRUE((user.*pair.write)(b));
        const std::string bytes = tmoxtest::Details(b);
        EXPECT_EQ(Expected(layout), bytes);

        // A reader of the same layout gives back the same bytes and
        // consumes them all.
        CVRUser back;
        In in(bytes);
        ASSERT_TRUE((back.*pair.read)(in));
        // Catches a reader that succeeds but stops before the layout's last field.
        EXPECT_EQ(0u, in.GetRemaining());
        CZQReqBuffer again;
        (back.*pair.write)(again);
        // Writing the read record again compares every carried field at once, without naming each
        // one.
        EXPECT_EQ(bytes, tmoxtest::Details(again));
        // The LF form is what a reader stores; the CR that the fixture held does not come back.
        EXPECT_EQ("n\nm", Text(back.m_notes));

        // Every cut of the layout is refused.
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            // Record and buffer are new for each cut, so nothing from one attempt can help the
            // next. Cuts run from 0, an empty buffer, to one byte short of the whole.
            CVRUser partial;
            In part(bytes.substr(0, cut));
            EXPECT_FALSE((partial.*pair.read)(part)) << "cut at " << cut;
        }
    }
}

// The target starts with values that differ from the source's, so each field shows whether the
// reader took it or left it alone.
TEST(UserLayouts, ReadersLeaveWhatTheirLayoutDoesNotCarry) {
    CVRUser source;
    Fixture(source);
    source.m_password = "new";
    source.m_extraText = "new text";
    // Unset in the source while the target's is set, so a reader that carries the field visibly
    // clears it.
    source.m_extraDateTime3 = CVRDateTime();
    struct Row {
        int layout;
        // takesSecrets covers the password and the former passwords together, as the same two full
        // layouts carry both.
        bool takesSecrets, takesDateTime3, takesExtraText;
    } rows[] = {
        {kFull, true, false, true},        {kFullV15, true, false, false},  {kLimitedV12, false, false, false},
        {kLimitedV15, false, true, false}, {kLimited, false, true, true},
    };
    for (const Row& row : rows) {
        const LayoutPair& pair = kPairs[row.layout];
        SCOPED_TRACE(pair.name);
        CZQReqBuffer b;
        (source.*pair.write)(b);
        b.ResetCursor();
        CVRUser target;
        target.m_password = "old";
        target.AddOldPassword(new COldPassword(7, CZQString("older"), CVRDateTime()));
        target.m_extraText = "kept text";
        target.m_extraDateTime3.SetDateTimeFromSeconds(0);
        ASSERT_TRUE((target.*pair.read)(b));
        EXPECT_EQ(row.takesSecrets ? "new" : "old", Text(target.m_password));
        // The source has no former passwords, so a reader that carries the list must replace the
        // target's one entry with none, not append to it.
        EXPECT_EQ(row.takesSecrets ? 0u : 1u, target.m_oldPasswords.GetCount());
        // Negated because taking the source's value means becoming unset: the limited reader
        // leaves false here, the full reader true.
        EXPECT_EQ(!row.takesDateTime3, target.m_extraDateTime3.IsDateTimeSet());
        EXPECT_EQ(row.takesExtraText ? "new text" : "kept text", Text(target.m_extraText));
        // Every layout carries the user name, which proves that the read really filled the target.
        EXPECT_EQ("ab", Text(target.m_userName));
    }
}

// Both hooks must return false for each field number tried and leave their output arguments as
// they were.
TEST(UserLayouts, FieldHooksOfferNothing) {
    CVRUser user;
    Fixture(user);
    for (uint32_t field : {0u, 1u, 4u, 6u, 7u, 8u, 24u, 35u, 36u, 0xFFFFFFFFu}) {
        CZQString text("untouched");
        EXPECT_FALSE(user.GetFieldText(field, text, nullptr, 0)) << field;
        EXPECT_EQ("untouched", Text(text)) << field;
        // A non-null pointer and a size of 99 serve as markers, so a hook that cleared its outputs
        // would be noticed too.
        const void* data = &user;
        uint32_t size = 99;
        EXPECT_FALSE(user.GetFieldDataPtr(field, data, size, nullptr, 1, true)) << field;
        EXPECT_EQ(static_cast<const void*>(&user), data) << field;
        EXPECT_EQ(99u, size) << field;
    }
}

namespace {

// Gives the bytes of one list entry without its presence byte, which the callers put in front.
std::string BaseRecord(uint32_t id, const char* userName) {
    CUserBase user;
    user.SetDBRecordID(id);
    user.m_userName = userName;
    CZQReqBuffer b;
    user.WriteMembersToReqBuffer(b);
    return tmoxtest::Details(b);
}

std::string FullRecord(uint32_t id, const char* userName) {
    CVRUser user;
    user.SetDBRecordID(id);
    user.m_userName = userName;
    CZQReqBuffer b;
    user.WriteMembersToReqBuffer(b);
    return tmoxtest::Details(b);
}

// The same one-byte mark stands before the whole list and before each entry in it.
const std::string kPresent = Bytes("\x01", 1);
const std::string kAbsent = Bytes("\x00", 1);

// Copies the integer as it lies in memory, which matches the low-byte-first counts of the wire on
// a little-endian machine. Count(-1) is four 0xff bytes.
std::string Count(int32_t n) { return std::string(reinterpret_cast<const char*>(&n), 4); }

}  // namespace

TEST(UserLayouts, FilteredBaseListReading) {
    // A list made by the list itself.
    CUserBaseList list;
    EXPECT_EQ(CUserBase::kItemKind, list.GetEntityType());
    EXPECT_TRUE(list.GetOwnsItems());
    std::unique_ptr<CItemToTrack> made(list.NewItemToTrack());
    ASSERT_NE(nullptr, dynamic_cast<CUserBase*>(made.get()));
    EXPECT_EQ(CUserBase::kItemKind, made->GetEntityType());
    std::unique_ptr<CItemToTrackList> sibling(list.NewItemToTrackList());
    EXPECT_NE(nullptr, dynamic_cast<CUserBaseList*>(sibling.get()));

    struct Row {
        const char* name;
        std::string bytes;
        bool ok;
        uint32_t added;
        // Bytes still unread afterwards. With the list absent, its mark is taken and the four
        // count bytes stay. In the cut record, eight bytes are given and the id and two flags take
        // six, leaving 2.
        size_t left;
    } rows[] = {
        {"list absent", kAbsent + Count(2), true, 0, 4},
        {"count 0", kPresent + Count(0) + kPresent, true, 0, 1},
        {"count -1", kPresent + Count(-1) + kPresent, true, 0, 1},
        {"an absent entry takes one byte", kPresent + Count(1) + kAbsent + "z", true, 0, 1},
        {"entries sort by record id", kPresent + Count(3) + kPresent + BaseRecord(9, "zed") + kAbsent + kPresent +
                                          BaseRecord(4, "Amy"),
         true, 2, 0},
        {"a cut record ends the read, earlier ones stay",
         kPresent + Count(2) + kPresent + BaseRecord(5, "bob") + kPresent + BaseRecord(6, "cy").substr(0, 8), false, 1,
         2},  // the first name's length does not fit in the two bytes left
        {"empty", "", false, 0, 0},
        {"presence without a count", kPresent, false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CUserBaseList read;
        In in(row.bytes);
        EXPECT_EQ(row.ok, read.ReadFilteredBaseListFromReqBuffer(in));
        EXPECT_EQ(row.added, read.GetCount());
        EXPECT_EQ(row.left, in.GetRemaining());
    }

    // Appends after what the list holds, each at its sorted place; finds by
    // user name ignoring case.
    In first(kPresent + Count(2) + kPresent + BaseRecord(9, "zed") + kPresent +
                                  BaseRecord(4, "Amy"));
    ASSERT_TRUE(list.ReadFilteredBaseListFromReqBuffer(first));
    In second(kPresent + Count(1) + kPresent + BaseRecord(6, "amy"));
    ASSERT_TRUE(list.ReadFilteredBaseListFromReqBuffer(second));
    ASSERT_EQ(3u, list.GetCount());
    // Positions count from 1. Ids 9 and 4 came first and 6 later, yet 6 stands between them.
    EXPECT_EQ(4u, list.GetItemAt(1)->GetDBRecordID());
    EXPECT_EQ(6u, list.GetItemAt(2)->GetDBRecordID());
    EXPECT_EQ(9u, list.GetItemAt(3)->GetDBRecordID());
    ASSERT_NE(nullptr, list.FindUserByLoginName(CZQString("AMY")));
    // Both "Amy" (4) and "amy" (6) match, and the one that stands first in the list is returned.
    EXPECT_EQ(4u, list.FindUserByLoginName(CZQString("AMY"))->GetDBRecordID());
    EXPECT_EQ(nullptr, list.FindUserByLoginName(CZQString("am")));

    // The count is held to the bytes that remain (one per entry at least):
    // at the limit every entry is read, one past nothing is.
    const std::string entries(5, '\0');
    EXPECT_TRUE(tmoxtest::ExpectCountGuardAtItsLimit(
        [](CZQReqBuffer& in) {
            CUserBaseList guarded;
            const bool ok = guarded.ReadFilteredBaseListFromReqBuffer(in);
            // Holds on both sides of the limit: absent entries add no user, and a refused count
            // adds none either.
            EXPECT_EQ(0u, guarded.GetCount());
            return ok;
        },
        1, entries, kPresent));
}

// The full list shares the reading call with the base list, but its entries are whole user
// records, so FullRecord() supplies them.
TEST(UserLayouts, FilteredFullUserListReading) {
    CVRUserList list;
    In in(kPresent + Count(3) + kPresent + FullRecord(9, "zed") + kAbsent + kPresent +
                               FullRecord(4, "amy"));
    ASSERT_TRUE(list.ReadFilteredBaseListFromReqBuffer(in));
    EXPECT_EQ(0u, in.GetRemaining());
    ASSERT_EQ(2u, list.GetCount());
    ASSERT_NE(nullptr, list.FindUserByLoginName(CZQString("ZED")));
    EXPECT_EQ(9u, list.FindUserByLoginName(CZQString("ZED"))->GetDBRecordID());

    // A cut full record: false, the users read before it stay.
    const std::string cut = FullRecord(5, "bob");
    In partial(kPresent + Count(2) + kPresent + FullRecord(6, "cy") + kPresent +
                                    cut.substr(0, cut.size() - 1));
    EXPECT_FALSE(list.ReadFilteredBaseListFromReqBuffer(partial));
    // The two users from the first read, plus "cy", which was complete before the cut record.
    EXPECT_EQ(3u, list.GetCount());

    // An absent entry is one byte here as well, so the limit stays at one byte per entry however
    // long a full record is.
    const std::string entries(3, '\0');
    EXPECT_TRUE(tmoxtest::ExpectCountGuardAtItsLimit(
        [](CZQReqBuffer& b) {
            CVRUserList guarded;
            return guarded.ReadFilteredBaseListFromReqBuffer(b);
        },
        1, entries, kPresent));
}
