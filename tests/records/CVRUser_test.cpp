// User records: name forms, the wire layouts of the full user record and the
// server user record, the scrambled password forms and the list lookups.
#include "records/CVRUser.h"

#include <gtest/gtest.h>

#include <string>

#include "records/CMOXUserDetail.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

}  // namespace

TEST(UserRecords, NameFormsJoinOnlyTheGivenParts) {
    struct Row {
        const char *first, *initial, *last, *firstLast, *lastFirst;
    } rows[] = {
        {"Ann", "B", "Cole", "Ann B Cole", "Cole, Ann B"},
        {"Ann", "", "Cole", "Ann Cole", "Cole, Ann"},
        {"", "B", "Cole", "B Cole", "Cole B"},
        {"Ann", "B", "", "Ann B", "Ann B"},
        {"", "", "", "", ""},
    };
    for (const Row& row : rows) {
        CVRUser user;
        user.m_firstName = row.first;
        user.m_middleInitial = row.initial;
        user.m_lastName = row.last;
        CZQString out;
        EXPECT_EQ(row.firstLast, Text(user.GetPreferredName(out, 0)));
        EXPECT_EQ(row.lastFirst, Text(user.GetPreferredName(out, 1)));
    }
    EXPECT_EQ("Other", std::string(CPhoneNumber::GetPhoneNumberTypeString(0)));
    EXPECT_EQ("Pager", std::string(CPhoneNumber::GetPhoneNumberTypeString(4)));
    EXPECT_EQ("Other", std::string(CPhoneNumber::GetPhoneNumberTypeString(99)));
}

TEST(UserRecords, FullRecordAndServerRecordRoundTrip) {
    CMOXUserDetail user;
    user.SetDBRecordID(12);
    user.m_userName = "ann";
    user.m_notes = "line\r\nnext";
    user.m_notesLineEnds = true;
    user.m_companyAddress = "1 Main St";
    user.m_phones.AddPhoneNumberToList(new CPhoneNumber(12, kPhoneFax, CZQString("555")));
    user.m_emails.AddEmailToList(new CEmail(12, kEMailOther, CZQString("a@x")));
    user.AddOldUsername(CZQString("anne"));
    EXPECT_TRUE(user.AddOldUsername(CZQString("ANNE")));
    EXPECT_EQ(1u, user.m_oldUserNames.GetCount());
    user.m_trackerPassword = "tracker secret";
    user.SetSecurityGroupList([] {
        CAdvDynamicArray ids(4);
        for (uint32_t id : {5u, 7u, 5u}) ids.AddUInt32(id);
        return ids;
    }());
    EXPECT_EQ(2u, user.GetSecurityGroups().GetCount());
    EXPECT_FALSE(user.RemoveSecurityGroup(9));

    CZQReqBuffer b;
    user.WriteMembersToReqBuffer(b);
    EXPECT_EQ(std::string::npos, tmoxtest::Details(b).find("tracker secret"));
    b.ResetCursor();
    CMOXUserDetail back;
    ASSERT_TRUE(back.ReadMembersFromReqBuffer(b));
    EXPECT_EQ(0u, b.GetRemaining());
    EXPECT_EQ(12u, back.GetDBRecordID());
    EXPECT_EQ("line\nnext", Text(back.m_notes));
    EXPECT_EQ("tracker secret", Text(back.m_trackerPassword));
    EXPECT_EQ("", Text(back.m_externalTrackerPassword));
    EXPECT_EQ(kPhoneFax, back.m_phones.FetchPhoneNumberAt(1)->m_type);
    EXPECT_TRUE(back.m_emails.HasEmailAddress(CZQString("a@x")));
    EXPECT_FALSE(back.m_emails.HasEmailAddress(CZQString("A@x")));
    EXPECT_EQ(2u, back.GetSecurityGroups().GetCount());

    // Every cut of the record is refused, never read past.
    for (uint32_t cut = CZQReqBuffer::kHeaderSize; cut < b.GetLength(); ++cut) {
        CZQReqBuffer part;
        part.AddDetail(b.GetData() + CZQReqBuffer::kHeaderSize, cut - CZQReqBuffer::kHeaderSize);
        part.ResetCursor();
        CMOXUserDetail partial;
        EXPECT_FALSE(partial.ReadMembersFromReqBuffer(part)) << "cut at " << cut;
    }

    // Copying a server record as a full record keeps its own extras.
    CMOXUserDetail other;
    other.AddSecurityGroup(3);
    other.m_trackerUser = "keep";
    other.CopyFrom(static_cast<const CVRUser&>(user));
    EXPECT_EQ("ann", Text(other.m_userName));
    EXPECT_EQ("keep", Text(other.m_trackerUser));
    EXPECT_EQ(1u, other.GetSecurityGroups().GetCount());
}

TEST(UserRecords, InMemoryPasswordFormIsIdempotentAndReversible) {
    CZQString value("pa55");
    CMOXUserDetail::EncryptPasswordValueIfNeeded(value);
    const std::string once = Text(value);
    EXPECT_EQ('\x03', once.back());
    CMOXUserDetail::EncryptPasswordValueIfNeeded(value);
    EXPECT_EQ(once, Text(value));
    CMOXUserDetail::DecryptPasswordValueIfNeeded(value);
    EXPECT_EQ("pa55", Text(value));
    CMOXUserDetail::DecryptPasswordValueIfNeeded(value);
    EXPECT_EQ("pa55", Text(value));
    CZQString empty;
    CMOXUserDetail::EncryptPasswordValueIfNeeded(empty);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(UserRecords, ListsFindSortAndRefuseImpossibleCounts) {
    CMOXUserDetailList list;
    for (auto [id, name] : {std::pair<uint32_t, const char*>{12, "zed"}, {3, "Amy"}, {7, "bob"}}) {
        auto* user = new CMOXUserDetail();
        user->SetDBRecordID(id);
        user->m_userName = name;
        list.AddMOXUserDetailToList(user);
    }
    EXPECT_EQ(3u, list.GetIndexByName(CZQString("BOB")));
    EXPECT_EQ(0u, list.GetIndexByName(CZQString("nobody")));
    list.SortByUserID();
    EXPECT_EQ(3u, list.FetchMOXUserDetailAt(1)->GetDBRecordID());
    EXPECT_EQ(12u, list.FetchMOXUserDetailAt(3)->GetDBRecordID());
    list.SortByUsername();
    EXPECT_EQ("Amy", Text(list.FetchMOXUserDetailAt(1)->m_userName));
    EXPECT_EQ("zed", Text(list.FetchMOXUserDetailAt(3)->m_userName));
    EXPECT_EQ(nullptr, list.FetchMOXUserDetailAt(4));

    // A user list round trips; a count past the bytes is refused.
    CVRUser user;
    CZQReqBuffer b;
    user.WriteMembersToReqBuffer(b);
    const std::string details = tmoxtest::Details(b);
    CVRUserList users;
    CZQReqBuffer withList;
    users.AddCVRUserToList(new CVRUser(user));
    users.WriteToReqBuffer(withList);
    withList.ResetCursor();
    CVRUserList back;
    ASSERT_TRUE(back.ReadFromReqBuffer(withList));
    EXPECT_EQ(1u, back.GetCount());

    CZQReqBuffer huge;
    huge += static_cast<int>(0x7FFFFFFF);
    huge += static_cast<short>(1);
    huge += static_cast<int>(0);
    huge += static_cast<int>(0);
    huge += static_cast<unsigned int>(CVRUser::kItemKind);
    huge += true;
    huge += static_cast<short>(1);
    huge.AddDetail(reinterpret_cast<const unsigned char*>(details.data()), static_cast<uint32_t>(details.size()));
    huge.ResetCursor();
    CVRUserList none;
    EXPECT_FALSE(none.ReadFromReqBuffer(huge));
    EXPECT_EQ(0u, none.GetCount());
}
