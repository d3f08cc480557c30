// User records: name forms, the wire layouts of the full user record and the
// server user record, the scrambled password forms and the list lookups.
#include "records/CVRUser.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "records/CMOXUserDetail.h"
#include "foundation/records/CZQPasswordOptions.h"
#include "foundation/records/CZQSecurityInfo.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

}  // namespace

// Form 0 is first name, initial, last name; form 1 puts the last name first. Separators appear
// only between parts that are given.
TEST(UserRecords, NameFormsJoinOnlyTheGivenParts) {
    struct Row {
        // The comma in form 1 depends on the first name: with initial "B" and last name "Cole"
        // alone the result is "Cole B", and without a last name both forms read "Ann B".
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
        // One output string serves both calls, so the second must replace the first result and not
        // add to it.
        EXPECT_EQ(row.firstLast, Text(user.GetPreferredName(out, 0)));
        EXPECT_EQ(row.lastFirst, Text(user.GetPreferredName(out, 1)));
    }
    EXPECT_EQ("Other", std::string(CPhoneNumber::GetPhoneNumberTypeString(0)));
    EXPECT_EQ("Pager", std::string(CPhoneNumber::GetPhoneNumberTypeString(4)));
    // A type outside the known range falls back to the text of type 0.
    EXPECT_EQ("Other", std::string(CPhoneNumber::GetPhoneNumberTypeString(99)));
}

// The third argument picks the name form that is compared, which can turn the order of the same
// two users round.
TEST(UserRecords, CompareUsersByEitherNameForm) {
    auto make = [](const char* first, const char* last) {
        CUserBase user;
        user.m_firstName = first;
        user.m_lastName = last;
        return user;
    };
    const CUserBase zed = make("Zed", "Adams"), amy = make("Amy", "Zimmer"), shout = make("ZED", "ADAMS");
    // A null user sorts before a real one and equals another null, so a sort may meet null on
    // either side.
    EXPECT_EQ(0, CompareUsers(nullptr, nullptr, 1));
    EXPECT_EQ(-1, CompareUsers(nullptr, &zed, 0));
    EXPECT_EQ(1, CompareUsers(&zed, nullptr, 1));
    EXPECT_EQ(1, CompareUsers(&zed, &amy, 0));   // "Zed Adams" after "Amy Zimmer"
    EXPECT_EQ(-1, CompareUsers(&zed, &amy, 1));  // "Adams, Zed" before "Zimmer, Amy"
    // "Zed Adams" and "ZED ADAMS" are equal because letter case is ignored in both forms.
    EXPECT_EQ(0, CompareUsers(&zed, &shout, 0));
    EXPECT_EQ(0, CompareUsers(&zed, &shout, 1));
    CZQString a, b;
    // This overload also hands back the names it compared: a receives the first user's name in
    // form 1, with its letter case kept.
    EXPECT_EQ(-1, CompareUsers(&zed, &amy, 1, a, b));
    EXPECT_EQ("Adams, Zed", Text(a));
}

// Covers how the three state flags combine, the defaults of a new record, the text clean-up in the
// setters and the plain user base copy.
TEST(UserRecords, StatePredicatesSettersAndPlainCopy) {
    struct Row {
        // A global user is active only if both locallyActive and active are set, so either one
        // false makes it inactive. The two local rows hold active true and differ in locallyActive
        // alone, which decides the result.
        bool global, locallyActive, active;
        bool globalActive, globalInactive, localActive, localInactive;
    } rows[] = {
        {false, true, true, false, false, true, false},
        {false, false, true, false, false, false, true},
        {true, true, true, true, false, false, false},
        {true, false, true, false, true, false, false},
        {true, true, false, false, true, false, false},
    };
    for (const Row& row : rows) {
        CUserBase user;
        user.m_global = row.global;
        user.m_locallyActive = row.locallyActive;
        user.m_active = row.active;
        EXPECT_EQ(row.globalActive, user.IsUserGlobalAndActive());
        EXPECT_EQ(row.globalInactive, user.IsUserGlobalAndInactive());
        EXPECT_EQ(row.localActive, user.IsUserLocalAndActive());
        EXPECT_EQ(row.localInactive, user.IsUserLocalAndInactive());
        // The combined predicates must agree with the separate ones on every row, so their
        // expected values are derived and not listed.
        EXPECT_EQ(row.globalActive || row.localActive, user.IsUserGlobalAndActiveOrLocalAndActive());
        EXPECT_EQ(row.globalInactive || row.localInactive, user.IsUserGlobalAndInactiveOrLocalAndInactive());
    }
    CUserBase fresh;
    // A new user starts local, active in both senses and allowed to edit itself.
    EXPECT_TRUE(fresh.m_active && !fresh.m_global && fresh.m_locallyActive && fresh.m_selfEdit);
    EXPECT_FALSE(fresh.CanUserReceiveEmail(true));

    CVRUser user;
    user.SetCompany(CZQString("Acme\nLtd  "));
    // The line break inside the text becomes a space and the trailing blanks go.
    EXPECT_EQ("Acme Ltd", Text(user.m_company));
    user.SetDivision(CZQString("  R\r\nD"));
    // CR LF counts as one break: it gives a single space, not two.
    EXPECT_EQ("R D", Text(user.m_division));
    user.SetLookupInformation(CZQString(" a@b.example\r"), CZQString("\n555 "));
    // Breaks at either end are trimmed away, not turned into spaces.
    EXPECT_EQ("a@b.example", Text(user.m_lookupEmail));
    EXPECT_EQ("555", Text(user.m_lookupPhoneNumber));
    user.m_userName = "ann";
    user.m_password = "secret";
    user.m_canReceiveEmail = true;
    // The caller owns the returned record, hence the unique_ptr.
    std::unique_ptr<CUserBase> plain(user.CreateUserBase());
    ASSERT_TRUE(plain);
    EXPECT_EQ(CUserBase::kItemKind, plain->GetEntityType());
    EXPECT_EQ("ann", Text(plain->m_userName));
    EXPECT_EQ("Acme Ltd", Text(plain->m_company));
    EXPECT_EQ("a@b.example", Text(plain->m_lookupEmail));
    EXPECT_TRUE(plain->CanUserReceiveEmail(false));
    // The copy is a plain user base although its source was a full user, so the members a full
    // user adds have no place in it.
    EXPECT_EQ(nullptr, dynamic_cast<CVRUser*>(plain.get()));
}

// Follows one server record through writing, reading, every possible cut and the different ways of
// copying it. The later parts reuse the record and buffer filled at the start, so a change there
// reaches all of them.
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
    // Adding a name that is already there in another letter case reports true but stores nothing,
    // so the count stays 1.
    EXPECT_TRUE(user.AddOldUsername(CZQString("ANNE")));
    EXPECT_EQ(1u, user.m_oldUserNames.GetCount());
    user.m_trackerPassword = "tracker secret";
    // The array is built in a lambda called on the spot. Ids 5, 7, 5 go in and two groups remain,
    // since the setter drops the repeat.
    user.SetSecurityGroupList([] {
        CAdvDynamicArray ids(4);
        for (uint32_t id : {5u, 7u, 5u}) ids.AddUInt32(id);
        return ids;
    }());
    EXPECT_EQ(2u, user.GetSecurityGroups().GetCount());
    // Removing a group the user is not in returns false.
    EXPECT_FALSE(user.RemoveSecurityGroup(9));

    CZQReqBuffer b;
    user.WriteMembersToReqBuffer(b);
    // The tracker password must not appear as readable text in the bytes, while the reader below
    // still recovers it.
    EXPECT_EQ(std::string::npos, tmoxtest::Details(b).find("tracker secret"));
    b.ResetCursor();
    CMOXUserDetail back;
    ASSERT_TRUE(back.ReadMembersFromReqBuffer(b));
    EXPECT_EQ(0u, b.GetRemaining());
    EXPECT_EQ(12u, back.GetDBRecordID());
    EXPECT_EQ("line\nnext", Text(back.m_notes));
    EXPECT_EQ("tracker secret", Text(back.m_trackerPassword));
    // A password that was never set comes back as an empty string.
    EXPECT_EQ("", Text(back.m_externalTrackerPassword));
    EXPECT_EQ(kPhoneFax, back.m_phones.FetchPhoneNumberAt(1)->m_type);
    EXPECT_TRUE(back.m_emails.HasEmailAddress(CZQString("a@x")));
    // The address comparison is case-sensitive, unlike the former user names above.
    EXPECT_FALSE(back.m_emails.HasEmailAddress(CZQString("A@x")));
    EXPECT_EQ(2u, back.GetSecurityGroups().GetCount());

    // Every cut of the record is refused, never read past.
    for (uint32_t cut = CZQReqBuffer::kHeaderSize; cut < b.GetLength(); ++cut) {
        CZQReqBuffer part;
        // Skips the header of b, because part already has its own and AddDetail appends record
        // bytes behind it.
        part.AddDetail(b.GetData() + CZQReqBuffer::kHeaderSize, cut - CZQReqBuffer::kHeaderSize);
        part.ResetCursor();
        CMOXUserDetail partial;
        EXPECT_FALSE(partial.ReadMembersFromReqBuffer(part)) << "cut at " << cut;
    }

    // Copying a server record as a full record keeps its own extras, and
    // takes extra date-time 3 as a full record's copy does.
    user.m_extraDateTime3.SetDateTime(2021, 3, 4, 5, 6, 7);
    CMOXUserDetail other;
    other.AddSecurityGroup(3);
    other.m_trackerUser = "keep";
    // The cast selects the overload for a full record. With the server record's own type, the
    // group and tracker user set just above would be replaced too.
    other.CopyFrom(static_cast<const CVRUser&>(user));
    EXPECT_EQ("ann", Text(other.m_userName));
    EXPECT_EQ("keep", Text(other.m_trackerUser));
    // Still the one group 3 that other had, not the two groups of user.
    EXPECT_EQ(1u, other.GetSecurityGroups().GetCount());
    EXPECT_TRUE(other.m_extraDateTime3.IsDateTimeSet());

    // A server record's own copies carry what its layout carries: extra
    // date-time 3, which that layout leaves out, keeps its default.
    std::unique_ptr<CMOXUserDetail> clone(user.Clone());
    CMOXUserDetail over;
    // Without a cast the server record's own overload is chosen, which the loop below holds to the
    // same result as Clone().
    over.CopyFrom(user);
    for (const CMOXUserDetail* copy : {clone.get(), &over}) {
        EXPECT_EQ("tracker secret", Text(copy->m_trackerPassword));
        EXPECT_EQ(2u, copy->GetSecurityGroups().GetCount());
        // The full-record copy had this set; both server-record copies have it unset, though the
        // source is the same.
        EXPECT_FALSE(copy->m_extraDateTime3.IsDateTimeSet());
    }
}

// Clone gives a full record with every member of the current full layout,
// the lists and extra date-time 3, whether the source is a full record or a
// server record, into a new record or over a target holding other values;
// CloneItemToTrack gives the same.
TEST(UserRecords, CloneCopiesTheWholeFullRecord) {
    // A fixed date lets the check at the end compare seconds exactly.
    CVRDateTime third;
    third.SetDateTime(2021, 3, 4, 5, 6, 7);
    // Takes a CVRUser reference so that the full and the server record get equal values. Each call
    // allocates its own contacts and former password, as each record owns the ones it is given.
    auto fill = [&](CVRUser& u) {
        u.SetDBRecordID(12);
        u.m_firstName = "Ann";
        u.m_userName = "ann";
        u.m_password = "secret";
        u.m_notes = "notes";
        u.m_companyAddress = "1 Main St";
        u.m_directoryId = 44;
        u.m_extraText = "extra";
        u.m_extraDateTime3 = third;
        u.AddPhoneNumber(new CPhoneNumber(12, kPhoneFax, CZQString("555")));
        u.AddEmail(new CEmail(12, kEMailOther, CZQString("a@x")));
        u.AddOldPassword(new COldPassword(12, CZQString("Spring1"), third));
        u.AddOldUsername(CZQString("anne"));
    };
    CVRUser full;
    fill(full);
    CMOXUserDetail server;
    fill(server);
    server.m_trackerUser = "tracker";
    enum How { kNew, kTarget, kItem };
    const struct {
        const char* what;
        // Held as the full record type, so Clone() is called through CVRUser for the server record
        // as well.
        const CVRUser* source;
        How how;
    } rows[] = {
        {"full, new", &full, kNew},          {"full, over a target", &full, kTarget},
        {"full, as an item", &full, kItem},  {"server, new", &server, kNew},
        {"server, over a target", &server, kTarget},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<CVRUser> copy;
        if (row.how == kNew) {
            copy.reset(row.source->Clone());
        } else if (row.how == kItem) {
            // CloneItemToTrack returns the general item type; the cast gives null if the copy is
            // anything but a full user, and the ASSERT below then stops the test.
            copy.reset(dynamic_cast<CVRUser*>(row.source->CloneItemToTrack()));
        } else {
            // The target starts with another name, a phone, a former user name and a set
            // date-time. The counts of 1 below therefore show that the clone replaces what the
            // target held instead of adding to it.
            copy.reset(new CVRUser());
            copy->m_userName = "zed";
            copy->AddPhoneNumber(new CPhoneNumber(3, kPhoneHome, CZQString("1")));
            copy->AddOldUsername(CZQString("old"));
            copy->m_extraDateTime3.SetWithCurrentDateTime();
            row.source->Clone(*copy);
        }
        ASSERT_TRUE(copy);
        // A clone of a server record is a plain full user and does not keep the derived type.
        EXPECT_EQ(nullptr, dynamic_cast<CMOXUserDetail*>(copy.get()));
        EXPECT_EQ(CVRUser::kItemKind, copy->GetEntityType());
        EXPECT_EQ(12u, copy->GetDBRecordID());
        EXPECT_EQ("ann", Text(copy->m_userName));
        EXPECT_EQ("secret", Text(copy->m_password));
        EXPECT_EQ("notes", Text(copy->m_notes));
        EXPECT_EQ("1 Main St", Text(copy->m_companyAddress));
        EXPECT_EQ(44u, copy->m_directoryId);
        EXPECT_EQ("extra", Text(copy->m_extraText));
        // An ASSERT, because the next line dereferences the first phone.
        ASSERT_EQ(1u, copy->m_phones.GetCount());
        EXPECT_EQ("555", Text(copy->m_phones.FetchPhoneNumberAt(1)->m_number));
        EXPECT_TRUE(copy->m_emails.HasEmailAddress(CZQString("a@x")));
        ASSERT_EQ(1u, copy->m_oldPasswords.GetCount());
        EXPECT_EQ("Spring1", Text(copy->m_oldPasswords.FetchOldPasswordAt(1)->m_password));
        ASSERT_EQ(1u, copy->m_oldUserNames.GetCount());
        EXPECT_TRUE(copy->DoesOldUsernameExist(CZQString("anne")));
        EXPECT_EQ(third.GetSecondsSince1970GMT(), copy->m_extraDateTime3.GetSecondsSince1970GMT());
        // Comparing with full is right for the server rows too, since fill() gave both sources the
        // same values.
        EXPECT_TRUE(copy->CompareGlobalUsers(&full));
    }
}

// Both helpers accept a value in either form and change it only if needed, so callers need not
// track which form they hold.
TEST(UserRecords, InMemoryPasswordFormIsIdempotentAndReversible) {
    CZQString value("pa55");
    CMOXUserDetail::EncryptPasswordValueIfNeeded(value);
    const std::string once = Text(value);
    // The scrambled form ends in the byte 3. Calling back() requires a non-empty string, which the
    // four-letter password provides.
    EXPECT_EQ('\x03', once.back());
    CMOXUserDetail::EncryptPasswordValueIfNeeded(value);
    // A second call must not scramble again, or one decryption would no longer give back the text.
    EXPECT_EQ(once, Text(value));
    CMOXUserDetail::DecryptPasswordValueIfNeeded(value);
    EXPECT_EQ("pa55", Text(value));
    CMOXUserDetail::DecryptPasswordValueIfNeeded(value);
    // Decrypting a value that is already plain leaves it alone.
    EXPECT_EQ("pa55", Text(value));
    CZQString empty;
    CMOXUserDetail::EncryptPasswordValueIfNeeded(empty);
    // An empty password stays empty and gains no end byte.
    EXPECT_TRUE(empty.IsEmpty());
}

// Starts with lookups and sorting in the server user list, then checks that a full user list
// survives the wire and turns down a count its bytes cannot hold.
TEST(UserRecords, ListsFindSortAndRefuseImpossibleCounts) {
    CMOXUserDetailList list;
    // Naming the type of the first element fixes it for the whole braced list, so the others can
    // be bare pairs.
    for (auto [id, name] : {std::pair<uint32_t, const char*>{12, "zed"}, {3, "Amy"}, {7, "bob"}}) {
        auto* user = new CMOXUserDetail();
        user->SetDBRecordID(id);
        user->m_userName = name;
        list.AddMOXUserDetailToList(user);
    }
    // Positions start at 1 and 0 means not found. "bob" was added third and is found in any letter
    // case.
    EXPECT_EQ(3u, list.GetIndexByName(CZQString("BOB")));
    EXPECT_EQ(0u, list.GetIndexByName(CZQString("nobody")));
    list.SortByUserID();
    // By record id the order is 3, 7, 12.
    EXPECT_EQ(3u, list.FetchMOXUserDetailAt(1)->GetDBRecordID());
    EXPECT_EQ(12u, list.FetchMOXUserDetailAt(3)->GetDBRecordID());
    list.SortByUsername();
    // By user name the order is Amy, bob, zed.
    EXPECT_EQ("Amy", Text(list.FetchMOXUserDetailAt(1)->m_userName));
    EXPECT_EQ("zed", Text(list.FetchMOXUserDetailAt(3)->m_userName));
    // One past the three users gives null.
    EXPECT_EQ(nullptr, list.FetchMOXUserDetailAt(4));

    // A user list round trips; a count past the bytes is refused.
    CVRUser user;
    CZQReqBuffer b;
    user.WriteMembersToReqBuffer(b);
    const std::string details = tmoxtest::Details(b);
    CVRUserList users;
    CZQReqBuffer withList;
    // The list gets a copy on the heap because it deletes its users; the local user must not be
    // handed to it.
    users.AddCVRUserToList(new CVRUser(user));
    users.WriteToReqBuffer(withList);
    withList.ResetCursor();
    CVRUserList back;
    ASSERT_TRUE(back.ReadFromReqBuffer(withList));
    EXPECT_EQ(1u, back.GetCount());

    // A list header put together by hand: count, primary order, primary key, secondary key, item
    // kind, owning flag, secondary order. Each cast matters, as the argument's type sets how many
    // bytes are appended.
    CZQReqBuffer huge;
    // Claims over two billion users while the bytes of a single one follow.
    huge += static_cast<int>(0x7FFFFFFF);
    huge += static_cast<short>(1);
    huge += static_cast<int>(0);
    huge += static_cast<int>(0);
    huge += static_cast<unsigned int>(CVRUser::kItemKind);
    huge += true;
    huge += static_cast<short>(1);
    // One genuine record follows the header, so the refusal cannot be put down to missing record
    // data alone.
    huge.AddDetail(reinterpret_cast<const unsigned char*>(details.data()), static_cast<uint32_t>(details.size()));
    huge.ResetCursor();
    CVRUserList none;
    EXPECT_FALSE(none.ReadFromReqBuffer(huge));
    // The refusal leaves the list empty: not even the one readable record is added.
    EXPECT_EQ(0u, none.GetCount());
}

// A user's phone numbers, e-mail addresses and former passwords are LLists
// of owned pointers, 1-based.
TEST(UserRecords, ContactListsAreOneBasedLLists) {
    // The three lists are used both through their typed methods and through the LList base, which
    // must see the same contents.
    CPhoneNumberList phones;
    CEmailList emails;
    COldPasswordList passwords;
    for (LList* list : std::initializer_list<LList*>{&phones, &emails, &passwords})
        EXPECT_EQ(0u, list->GetCount());
    phones.AddPhoneNumberToList(new CPhoneNumber(1, kPhoneHome, CZQString("555")));
    phones.AddPhoneNumberToList(new CPhoneNumber(1, kPhoneWork, CZQString("777")));
    emails.AddEmailToList(new CEmail(1, kEMailInternet, CZQString("a@b.example")));
    passwords.AddOldPassword(CZQString("old"), CVRDateTime());
    EXPECT_EQ(2u, static_cast<LList&>(phones).GetCount());
    void* raw = nullptr;
    ASSERT_TRUE(static_cast<LList&>(phones).FetchItemAt(2, &raw));
    // The base call and the typed call return the same pointer for position 2, so the list hands
    // out its own element and not a copy.
    EXPECT_EQ(static_cast<void*>(phones.FetchPhoneNumberAt(2)), raw);
    EXPECT_EQ("777", Text(phones.FetchPhoneNumberAt(2)->m_number));
    // Positions 0 and 3 lie just outside the valid range 1 to 2, and both give null.
    EXPECT_EQ(nullptr, phones.FetchPhoneNumberAt(0));
    EXPECT_EQ(nullptr, phones.FetchPhoneNumberAt(3));
    EXPECT_EQ("a@b.example", Text(emails.FetchEmailAt(1)->m_address));
    EXPECT_EQ("old", Text(passwords.FetchOldPasswordAt(1)->m_password));
    EXPECT_EQ(nullptr, passwords.FetchOldPasswordAt(2));
    // Removal takes every entry with the given id, not just the first. New entries share one id
    // until they are stored, so asking for the first phone's id empties the list.
    phones.RemoveByRecordId(phones.FetchPhoneNumberAt(1)->GetDBRecordID());
    EXPECT_EQ(0u, phones.GetCount());  // both carry the new record id
}

// The user detail list stands where a tracked-item list of users is
// expected: the user record kind, owning, its own new records and lists, and
// its own wire form through the base.
TEST(UserRecords, UserDetailListIsATrackedItemList) {
    CMOXUserDetailList details;
    // The calls below go through this base reference, so each must reach the server list's own
    // behaviour.
    CItemToTrackList& list = details;
    EXPECT_EQ(0x6C737573u, list.GetEntityType());
    EXPECT_TRUE(list.GetOwnsItems());
    EXPECT_EQ(0, list.GetPrimarySortColumn());
    // A secondary column of -1 stands for no second sort key.
    EXPECT_EQ(-1, list.GetSecondarySortColumn());
    // New items and lists belong to the caller, so each goes straight into a unique_ptr.
    std::unique_ptr<CItemToTrack> made(list.NewItemToTrack());
    EXPECT_NE(nullptr, dynamic_cast<CMOXUserDetail*>(made.get()));
    std::unique_ptr<CItemToTrackList> other(list.NewItemToTrackList());
    EXPECT_NE(nullptr, dynamic_cast<CMOXUserDetailList*>(other.get()));
    for (auto [id, name] : {std::pair<uint32_t, const char*>{9, "zed"}, {4, "amy"}}) {
        auto* user = new CMOXUserDetail();
        user->SetDBRecordID(id);
        user->m_userName = name;
        // The group id is derived from the record id (109 and 104), so a record that comes back
        // can be matched to its own groups.
        user->AddSecurityGroup(id + 100);
        details.AddMOXUserDetailToList(user);
    }
    // Puts "amy" (4) before "zed" (9), on which the comparisons and the positions read back below
    // depend.
    details.SortByUserID();
    auto* first = static_cast<CItemToTrack*>(list.GetItemAt(1));
    auto* second = static_cast<CItemToTrack*>(list.GetItemAt(2));
    // Record id 4 is less than 9.
    EXPECT_EQ(kCompareLess, list.CompareItemsBy(CMOXUserDetailList::kRecordIDKey, first, second));
    // The arguments are swapped here: "zed" against "amy" by name gives greater.
    EXPECT_EQ(kCompareGreater, list.CompareItemsBy(CMOXUserDetailList::kUserNameKey, second, first));
    CZQReqBuffer b;
    ASSERT_TRUE(list.WriteToReqBuffer(b));
    b.ResetCursor();
    CMOXUserDetailList back;
    ASSERT_TRUE(static_cast<CItemToTrackList&>(back).ReadFromReqBuffer(b));
    ASSERT_EQ(2u, back.GetCount());
    EXPECT_EQ("amy", Text(back.FetchMOXUserDetailAt(1)->m_userName));
    // Group ids belong to the server record's layout. Finding 104 again shows that writing and
    // reading through the base still use that layout.
    EXPECT_EQ(104u, back.FetchMOXUserDetailAt(1)->GetSecurityGroups().GetUInt32At(1));
    // Deletes the users as well, so first and second must not be used after this line.
    list.EmptyListAndDeleteContents();
    EXPECT_EQ(0u, details.GetCount());
}

// Before a non-empty list is written the buffer makes room for 1000 bytes a
// record at once, and grows by 500 bytes a record after that.
TEST(UserRecords, UserDetailListWriteMakesRoomAtOnce) {
    CMOXUserDetailList list;
    // A thousand users make the sums easy to follow: 1000 x 1000 = 1,000,000 bytes reserved, and
    // 1000 x 500 = 500,000 bytes for each later growth.
    for (uint32_t id = 1; id <= 1000; ++id) {
        auto* user = new CMOXUserDetail();
        user->SetDBRecordID(id);
        user->m_userName = CZQString(("user" + std::to_string(id)).c_str());
        list.AddMOXUserDetailToList(user);
    }
    CZQReqBuffer b;
    // Taken before the write, since a new buffer may already have some room.
    const uint32_t before = b.GetAllocatedLength();
    ASSERT_TRUE(list.WriteToReqBuffer(b));
    EXPECT_EQ(500000u, b.GetBlockSize());
    // Exactly one reservation: these short records fit into it, so the buffer does not grow a
    // second time.
    EXPECT_EQ(before + 1000000u, b.GetAllocatedLength());
    // An empty list makes no room.
    CMOXUserDetailList none;
    CZQReqBuffer small;
    const uint32_t smallBefore = small.GetAllocatedLength();
    ASSERT_TRUE(none.WriteToReqBuffer(small));
    EXPECT_EQ(smallBefore, small.GetAllocatedLength());
}

// A record's group ids are read as the server sends them, a repeated id
// included; the setters keep each id once.
TEST(UserRecords, UserDetailGroupIdsAreReadAsSent) {
    CMOXUserDetail user;
    user.AddSecurityGroup(5);
    CZQReqBuffer b;
    // The writer cannot produce a repeated id itself, because the setter keeps ids unique, so the
    // bytes are edited afterwards.
    user.WriteMembersToReqBuffer(b);
    std::string bytes = tmoxtest::Details(b);
    // The group array sits before the working directories' count (0):
    // item size 4, count 1, the id 5. Make it 5, 5.
    const std::string one = std::string("\x04\0\0\0\x01\0\0\0\x05\0\0\0", 12);
    // Searches from the end, as the group array lies near the end of the record and the same
    // twelve bytes could also occur earlier.
    const size_t at = bytes.rfind(one);
    // Must stop here if nothing was found, since replace() throws on a position of npos.
    ASSERT_NE(std::string::npos, at);
    // The count goes from 1 to 2 and one more id follows, so the record grows by four bytes, from
    // 12 to 16 in this array.
    bytes.replace(at, one.size(), std::string("\x04\0\0\0\x02\0\0\0\x05\0\0\0\x05\0\0\0", 16));
    CZQReqBuffer twice;
    twice.AddDetail(reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<uint32_t>(bytes.size()));
    twice.ResetCursor();
    CMOXUserDetail back;
    // The reader must replace this group, which is why two ids are expected below and not three.
    back.AddSecurityGroup(9);
    ASSERT_TRUE(back.ReadMembersFromReqBuffer(twice));
    ASSERT_EQ(2u, back.GetSecurityGroups().GetCount());
    EXPECT_EQ(5u, back.GetSecurityGroups().GetUInt32At(1));
    EXPECT_EQ(5u, back.GetSecurityGroups().GetUInt32At(2));
    CAdvDynamicArray ids(4);
    for (uint32_t id : {5u, 7u, 5u}) ids.AddUInt32(id);
    back.SetSecurityGroupList(ids);
    // The setter starts afresh from its argument: 5, 7, 5 becomes two groups, whatever the record
    // held before.
    EXPECT_EQ(2u, back.GetSecurityGroups().GetCount());
}

// The user detail list's sort state: record ids or user names, a
// secondary key, and a descending order that turns every comparison round.
TEST(UserRecords, UserDetailListSortsByItsSortState) {
    // Each row sorts the same four users. Two share record id 7, so the order of "Bob" and "cy"
    // shows how ties are broken.
    struct Row {
        const char* what;
        // Key 5 is neither of the two known keys and sorts like the record id.
        int32_t primary, secondary;
        short order;
        // Written as id:name. "amy" comes before "Bob", which a comparison by character code would
        // reverse, so letter case is ignored.
        std::vector<std::string> expected;
    } rows[] = {
        {"record ids, ties by name", CMOXUserDetailList::kRecordIDKey, -1, CMOXUserDetailList::kAscending,
         {"3:amy", "7:Bob", "7:cy", "12:zed"}},
        {"record ids descending, ties by name descending", CMOXUserDetailList::kRecordIDKey, -1,
         CMOXUserDetailList::kDescending, {"12:zed", "7:cy", "7:Bob", "3:amy"}},
        {"any other key: record ids", 5, -1, CMOXUserDetailList::kAscending, {"3:amy", "7:Bob", "7:cy", "12:zed"}},
        {"names descending", CMOXUserDetailList::kUserNameKey, -1, CMOXUserDetailList::kDescending,
         {"12:zed", "7:cy", "7:Bob", "3:amy"}},
        {"names, then record ids", CMOXUserDetailList::kUserNameKey, CMOXUserDetailList::kRecordIDKey,
         CMOXUserDetailList::kAscending, {"3:amy", "7:Bob", "7:cy", "12:zed"}},
    };
    for (const Row& row : rows) {
        CMOXUserDetailList list;
        // Added out of order, so that no row can pass without sorting.
        for (auto [id, name] : {std::pair<uint32_t, const char*>{7, "cy"}, {12, "zed"}, {3, "amy"}, {7, "Bob"}}) {
            auto* user = new CMOXUserDetail();
            user->SetDBRecordID(id);
            user->m_userName = name;
            list.AddMOXUserDetailToList(user);
        }
        // Setting the sort state and sorting are separate steps, and Sort() uses the state set
        // here.
        list.SetSortState(row.primary, row.secondary, row.order);
        list.Sort();
        std::vector<std::string> got;
        for (uint32_t i = 1; i <= list.GetCount(); ++i)
            got.push_back(std::to_string(list.FetchMOXUserDetailAt(i)->GetDBRecordID()) + ":" +
                          Text(list.FetchMOXUserDetailAt(i)->m_userName));
        EXPECT_EQ(row.expected, got) << row.what;
    }
}

// A list of plain user base records copies whole: each record comes back
// with its record id and every member, a plain user base, not a full user.
TEST(UserRecords, UserBaseListClonesEveryRecord) {
    // Uses plain user base records to show that the general cloning code keeps their type and
    // members.
    CUserBaseList list;
    for (auto [id, name] : {std::pair<uint32_t, const char*>{4, "ann"}, {9, "bob"}}) {
        auto* user = new CUserBase();
        user->SetDBRecordID(id);
        user->m_userName = name;
        user->m_lastName = "Cole";
        user->SetCompany(CZQString("Acme"));
        user->m_global = true;
        user->m_extraCode = 3;
        // The list takes over each record.
        list.AddItemToTrack(user);
    }
    // An empty list of the same kind comes first; CloneItems then fills it with copies.
    std::unique_ptr<CItemToTrackList> copy(list.NewItemToTrackList());
    list.CloneItems(*copy);
    // An ASSERT, because the loop reads both positions in each list.
    ASSERT_EQ(2u, copy->GetCount());
    for (uint32_t i = 1; i <= 2; ++i) {
        auto* from = static_cast<CUserBase*>(list.GetItemAt(i));
        auto* to = dynamic_cast<CUserBase*>(copy->GetItemAt(i));
        ASSERT_NE(nullptr, to);
        // A separate object and not the source's pointer. Both lists own their items, so a shared
        // one would be deleted twice.
        EXPECT_NE(from, to);
        // The cast also succeeds for classes derived from the target type, so this second check is
        // needed to rule out a full user.
        EXPECT_EQ(nullptr, dynamic_cast<CVRUser*>(to));
        EXPECT_EQ(from->GetDBRecordID(), to->GetDBRecordID());
        EXPECT_EQ(Text(from->m_userName), Text(to->m_userName));
        EXPECT_EQ("Cole", Text(to->m_lastName));
        EXPECT_EQ("Acme", Text(to->m_company));
        EXPECT_TRUE(to->m_global);
        EXPECT_EQ(3, to->m_extraCode);
        EXPECT_EQ(CUserBase::kItemKind, to->GetEntityType());
    }
    // Copies a single record directly, without the list.
    std::unique_ptr<CUserBase> one(static_cast<CUserBase*>(list.GetItemAt(2))->Clone());
    EXPECT_EQ("bob", Text(one->m_userName));
    EXPECT_EQ(9u, one->GetDBRecordID());

    // A full user asked for its user base part gives that part.
    CVRUser full;
    full.m_userName = "cy";
    full.m_password = "secret";
    full.SetDepartment(CZQString("QA"));
    // The qualified name calls the base version whatever the object's real type. The result has
    // the user name and department but is not a full user.
    std::unique_ptr<CUserBase> part(full.CUserBase::Clone());
    EXPECT_EQ("cy", Text(part->m_userName));
    EXPECT_EQ("QA", Text(part->m_department));
    EXPECT_EQ(nullptr, dynamic_cast<CVRUser*>(part.get()));
}

// The former passwords the user record carries are the ones the password
// policy checks; they travel in the record's layout (literal bytes once).
TEST(UserRecords, FormerPasswordsAreTheListThePolicyChecks) {
    CVRDateTime now, tenDaysAgo;
    now.SetWithCurrentDateTime();
    // Ten days and a further 60 seconds ago. The extra minute keeps the age above ten whole days
    // if the clocks or the rounding differ slightly, so the count below is 10.
    tenDaysAgo.SetDateTimeFromSeconds(static_cast<long>(now.GetSecondsSince1970GMT() - 10 * 86400L - 60));
    CVRUser user;
    user.m_userName = "ann";
    user.m_firstName = "Ann";
    user.SetDBRecordID(7);
    user.AddOldPassword(new COldPassword(7, CZQString("Spring1"), tenDaysAgo));
    CZQPasswordOptions policy;
    policy.m_reuseRule = 2;
    // The former password is ten days old, well inside these 30 days, so using it again is
    // refused. The number also appears in the message.
    policy.m_reusePeriod = 30;
    // A marker text: success must leave the message as it was, and a refusal must replace it.
    CZQString message("kept");
    // Differs from "Spring1" in letter case alone and must still count as reused.
    user.m_password = "SPRING1";
    EXPECT_FALSE(user.ValidatePassword(message, policy));
    EXPECT_EQ("The password has been used previously by this user and cannot be reused for 30 days.", Text(message));
    message = "kept";
    user.m_password = "Summer1";
    EXPECT_TRUE(user.ValidatePassword(message, policy));
    EXPECT_EQ("kept", Text(message));
    // A starting value that no real age can have, so the call must have set it.
    int days = -1;
    EXPECT_TRUE(user.m_oldPasswords.PasswordPreviouslyUsed(CZQString("spring1"), days));
    EXPECT_EQ(10, days);
    // This record has the same former password but no user name, first name or record id set, and
    // the same password is accepted.
    CVRUser nameless;
    nameless.AddOldPassword(new COldPassword(7, CZQString("Spring1"), tenDaysAgo));
    nameless.m_password = "Spring1";
    EXPECT_TRUE(nameless.ValidatePassword(message, policy));

    // One element's bytes: base, user id, password, unset date.
    COldPassword entry(7, CZQString("pw"), CVRDateTime());
    // Different from the user id 7, so the two numbers cannot be mistaken for each other in the
    // bytes.
    entry.SetDBRecordID(3);
    CZQReqBuffer b;
    entry.WriteMembersToReqBuffer(b);
    // Sixteen bytes: four for the record id, two flags, four for the user id, four for the text
    // length and two for "pw". The comparison stops there and leaves the date out.
    EXPECT_EQ(std::string("\x03\x00\x00\x00\x00\x00"
                          "\x07\x00\x00\x00"
                          "\x02\x00\x00\x00pw",
                          16),
              tmoxtest::Details(b).substr(0, 16));
    // The record's layout carries the list: copied, then refused at a count
    // the bytes cannot hold.
    CVRUser copy;
    // The copy must get its own entry, as each record owns its former passwords.
    copy.CopyFrom(user);
    ASSERT_EQ(1u, copy.m_oldPasswords.GetCount());
    EXPECT_EQ("Spring1", Text(copy.m_oldPasswords.FetchOldPasswordAt(1)->m_password));
    COldPasswordList list;
    // Zero or a negative count is a valid empty list, while a count the buffer cannot hold is a
    // failure. The list is empty in all three cases.
    for (int count : {-1, 0, 0x7FFFFFFF}) {
        CZQReqBuffer in;
        in += count;
        in.ResetCursor();
        EXPECT_EQ(count != 0x7FFFFFFF, list.ReadFromReqBuffer(in)) << count;  // -1 and 0: no list
        EXPECT_EQ(0u, list.GetCount());
    }
    CZQReqBuffer one;
    entry.WriteMembersToReqBuffer(one);
    // The lambda works on one shared list, so it empties it before each read. Entries left from an
    // earlier attempt would otherwise stay in it.
    tmoxtest::ExpectCountGuardAtItsLimit([&list](CZQReqBuffer& in) { list.EmptyListAndDeleteContents();
                                             return list.ReadFromReqBuffer(in); },
                                         COldPassword::kMinWireSize, tmoxtest::Details(one));
}

// Covers the messages of Validate, the conditions for a directory user and what CompareGlobalUsers
// takes into account.
TEST(UserRecords, ValidationDirectoryUsersAndComparison) {
    struct Row {
        const char *first, *last, *user;
        bool ok;
        // The login name is checked first: with both names missing, the message is about the login
        // name. "kept" shows that a valid user leaves the message alone.
        const char* message;
    } rows[] = {
        {"Ann", "Cole", "ann", true, "kept"},
        {"", "Cole", "ann", false, "Please enter a unique name for this user to distinguish her or him from other users."},
        {"", "Cole", "", false, "Please enter a unique login name for this user."},
        {"Ann", "Cole", "", false, "Please enter a unique login name for this user."},
    };
    for (const Row& row : rows) {
        CVRUser user;
        user.m_firstName = row.first;
        user.m_lastName = row.last;
        user.m_userName = row.user;
        CZQString message("kept");
        EXPECT_EQ(row.ok, user.Validate(message, nullptr)) << row.user;
        EXPECT_EQ(row.message, Text(message));
    }
    CVRUser ldap;
    // A new user has no directory id and so is not a directory user.
    EXPECT_FALSE(CVRUser::isLDAPUser(&ldap));
    ldap.m_directoryId = 12;
    EXPECT_TRUE(CVRUser::isLDAPUser(&ldap));
    ldap.SetMarkedForDeletion(true);
    // Marking the user for deletion overrides its directory id of 12.
    EXPECT_FALSE(CVRUser::isLDAPUser(&ldap));
    EXPECT_FALSE(CVRUser::isLDAPUser(nullptr));

    CVRUser a, b;
    for (CVRUser* u : {&a, &b}) {
        u->m_userName = "ann";
        // Giving both records the same unset value keeps this member from making them differ, so
        // the pair varies only in what is set below.
        u->m_extraDateTime2 = CVRDateTime();
    }
    b.m_extraDateTime3.SetWithCurrentDateTime();
    b.m_lookupEmail = "x@y.example";
    // The two differ in extra date-time 3 and in the lookup e-mail, and still compare equal.
    EXPECT_TRUE(a.CompareGlobalUsers(&b));  // members outside the layout do not count
    EXPECT_FALSE(a.CompareGlobalUsers(nullptr));
    a.AddPhoneNumber(new CPhoneNumber(1, kPhoneWork, CZQString("1")));
    a.AddPhoneNumber(new CPhoneNumber(1, kPhoneHome, CZQString("2")));
    b.AddPhoneNumber(new CPhoneNumber(1, kPhoneHome, CZQString("2")));
    b.AddPhoneNumber(new CPhoneNumber(1, kPhoneWork, CZQString("1")));
    // Both users have the same two phones, but a holds work then home and b holds home then work.
    EXPECT_FALSE(a.CompareGlobalUsers(&b));  // the order of the phones counts
}

// Goes through adding, removing and updating a user's contacts, then the e-mail list and the
// former user names. Each part builds on what the one before left in the record.
TEST(UserRecords, ContactListOperations) {
    CVRUser user;
    // A null phone is ignored; it does not show up in the count below.
    user.AddPhoneNumber(nullptr);
    auto* stored = new CPhoneNumber(1, kPhoneWork, CZQString("1"));
    // With an id of its own, this phone counts as stored. The two added after it keep the id of
    // new records.
    stored->SetDBRecordID(40);
    user.AddPhoneNumber(stored);
    user.AddPhoneNumber(new CPhoneNumber(1, kPhoneFax, CZQString("2")));
    user.AddPhoneNumber(new CPhoneNumber(1, kPhoneHome, CZQString("3")));
    // Three phones are held and the two without a stored id go, which leaves number 40.
    user.RemovePhoneNumber(0xFFFFFFFFu);  // every number not yet stored
    ASSERT_EQ(1u, user.m_phones.GetCount());
    // This overload takes the phone itself instead of an id.
    user.RemovePhoneNumber(user.m_phones.FetchPhoneNumberAt(1));
    EXPECT_EQ(0u, user.m_phones.GetCount());

    // Updating needs an existing e-mail to change and does not create one.
    user.UpdateEmail(CZQString("a@b.example"), kEMailOther);  // no e-mail: nothing added
    EXPECT_EQ(0u, user.m_emails.GetCount());
    user.AddEmail(new CEmail(1, kEMailInternet, CZQString("a@b.example")));
    user.UpdateEmail(CZQString("c@d.example"), kEMailMAPI);
    // The held e-mail is changed in place although it was of another type, and it is marked as
    // modified.
    EXPECT_EQ("c@d.example", Text(user.m_emails.FetchEmailAt(1)->m_address));
    EXPECT_TRUE(user.m_emails.FetchEmailAt(1)->IsModified());

    CEmailList none, other;
    // Two empty lists count as having an address in common, but an empty and a filled one do not,
    // whichever side is asked.
    EXPECT_TRUE(none.HasAnyEmailAddressesInCommon(CEmailList()));
    other.AddEmailToList(new CEmail(1, kEMailOther, CZQString("c@d.example")));
    EXPECT_FALSE(none.HasAnyEmailAddressesInCommon(other));
    EXPECT_FALSE(other.HasAnyEmailAddressesInCommon(none));
    EXPECT_TRUE(user.m_emails.HasAnyEmailAddressesInCommon(other));
    EXPECT_FALSE(user.m_emails.HasEmailAddress(CZQString("C@d.example")));
    // A copy appends: two held and one copied make three.
    CEmailList two;
    two.AddEmailToList(new CEmail(1, kEMailInternet, CZQString("x@y.example")));
    two.AddEmailToList(new CEmail(1, kEMailInternet, CZQString("z@y.example")));
    two.CopyFrom(other);
    ASSERT_EQ(3u, two.GetCount());
    EXPECT_EQ("c@d.example", Text(two.FetchEmailAt(3)->m_address));
    // The appended entry is a new object, so both lists can delete their own.
    EXPECT_NE(other.FetchEmailAt(1), two.FetchEmailAt(3));

    EXPECT_TRUE(user.AddOldUsername(CZQString("old")));
    EXPECT_TRUE(user.AddOldUsername(CZQString("OLD")));
    EXPECT_EQ(1u, user.m_oldUserNames.GetCount());
    // The second argument says whether letter case is ignored. With false, "OLD" does not match
    // the stored "old", which stays.
    user.RemoveOldUsername(CZQString("OLD"), false);
    EXPECT_EQ(1u, user.m_oldUserNames.GetCount());
    // With true the same text matches and the entry goes.
    user.RemoveOldUsername(CZQString("OLD"), true);
    EXPECT_EQ(0u, user.m_oldUserNames.GetCount());
    CZQStringList names;
    names.AddStringToList(CZQString("a"));
    names.AddStringToList(CZQString("b"));
    user.SetOldUsernames(names);
    // This lookup ignores letter case, so "B" finds "b".
    EXPECT_TRUE(user.DoesOldUsernameExist(CZQString("B")));
}

// Merges a list of incoming users by record id: a match is updated, an unknown user is added, and
// users the input does not mention stay.
TEST(UserRecords, GlobalUserMergeByRecordId) {
    auto make = [](uint32_t id, const char* name, const char* last) {
        auto* user = new CVRUser();
        user->SetDBRecordID(id);
        user->m_userName = name;
        user->m_firstName = name;
        user->m_lastName = last;
        return user;
    };
    // Joins the user names in list order, each followed by a space, hence the space at the end of
    // the expected texts.
    auto names = [](const CVRUserList& list) {
        std::string out;
        for (uint32_t i = 1; i <= list.GetCount(); ++i) out += Text(list.FetchCVRUserAtConst(i)->m_userName) + " ";
        return out;
    };
    CVRUserList mine;
    // Key 3 is the user name. It is set before any user is added, so the list is kept in name
    // order from the start.
    mine.SetPrimarySort(3, CItemToTrackList::kAscending);
    mine.AddCVRUserToList(make(1, "bea", "One"));
    mine.AddCVRUserToList(make(2, "dan", "Two"));
    mine.AddCVRUserToList(make(3, "fay", "Three"));
    CVRUserList input;
    // Three cases: id 2 changes its name and so its place, id 9 is new, and id 3 changes its last
    // name alone.
    input.AddCVRUserToList(make(2, "zed", "Renamed"));
    input.AddCVRUserToList(make(9, "cat", "New"));
    input.AddCVRUserToList(make(3, "fay", "Changed"));
    CVRDateTime when;
    when.SetWithCurrentDateTime();
    mine.UpdateUsersFromInputUserList(&input, &when);
    // "dan" is now "zed" and has moved from second place to last, "cat" is inserted in order, and
    // "bea" is untouched because the input lacks her.
    EXPECT_EQ("bea cat fay zed ", names(mine));
    EXPECT_EQ("Changed", Text(mine.FetchUserByRecordID(3)->m_lastName));
    uint32_t at = 0;
    // The optional second argument receives the position, counted from 1: "cat" stands second.
    EXPECT_EQ(9u, mine.FetchUserByRecordID(9, &at)->GetDBRecordID());
    EXPECT_EQ(2u, at);
    EXPECT_EQ(when.GetSecondsSince1970GMT(), mine.FetchUserByRecordID(9)->m_lastModified.GetSecondsSince1970GMT());
    // The input must keep its users, since both lists own what they hold; merged users are
    // therefore copies.
    EXPECT_EQ(3u, input.GetCount());  // the input is unchanged
    EXPECT_EQ("zed", Text(input.FetchCVRUserAtConst(1)->m_userName));
    // A null input changes nothing.
    mine.UpdateUsersFromInputUserList(nullptr);
    EXPECT_EQ(4u, mine.GetCount());
    // Merged into itself, each user is its own match: stamped, nothing
    // moved, added or lost.
    CVRDateTime later;
    // One hour after the first stamp, so the check can tell the new stamp from the old.
    later.SetDateTimeFromSeconds(static_cast<long>(when.GetSecondsSince1970GMT()) + 3600);
    // Source and target are the same list here, so the merge must not remove or reorder a user
    // that it is still reading.
    mine.UpdateUsersFromInputUserList(&mine, &later);
    EXPECT_EQ("bea cat fay zed ", names(mine));
    for (uint32_t i = 1; i <= mine.GetCount(); ++i)
        EXPECT_EQ(later.GetSecondsSince1970GMT(), mine.FetchCVRUserAtConst(i)->m_lastModified.GetSecondsSince1970GMT())
            << i;
    // Copying a user onto itself must not lose its members.
    EXPECT_EQ("Changed", Text(mine.FetchUserByRecordID(3)->m_lastName));

    // Sorted by another key, an updated user keeps its place.
    CVRUserList byName;
    byName.AddCVRUserToList(make(1, "bea", "One"));
    byName.AddCVRUserToList(make(2, "dan", "Two"));
    CVRUserList rename;
    rename.AddCVRUserToList(make(1, "zoe", "Aaa"));
    byName.UpdateUsersFromInputUserList(&rename);
    // This list has no name sorting set, so "zoe" stays where "bea" was, although "dan" would come
    // first by name.
    EXPECT_EQ("zoe dan ", names(byName));
    // An unknown key does not fall back to the user name: "zoe" follows "dan", which would give 1.
    EXPECT_EQ(-1, byName.CompareItemsBy(23456, *byName.FetchUserByRecordID(1), *byName.FetchUserByRecordID(2)));
}

// The full user list's lookups by user name (bisected when the list sorts by
// user name) and by record id (bisected when it sorts by record id), its sort
// orders, its copy and the list that does not own its users.
TEST(UserRecords, FullUserListLookupsOrdersCloneAndOwnership) {
    auto make = [](uint32_t id, const char* name, const char* last = "") {
        auto* user = new CVRUser();
        user->SetDBRecordID(id);
        user->m_userName = name;
        user->m_lastName = last;
        return user;
    };
    // Every size up to five, every user found at its place in either case,
    // names between and around the users not found; sorted by user name up
    // and down (order 2, as a server's reply may set it) and in no order.
    const char* const names[] = {"amy", "Bob", "cat", "Dan", "eve"};
    const struct {
        int32_t key;
        int16_t order;
        // With this flag the users are added so that they already stand in descending order. The
        // last row has no name key, so its lookup cannot rely on any order.
        bool reversed;  // the list holds the names last first
    } kinds[] = {{3, 1, false}, {3, 2, true}, {0, 1, true}};
    for (const auto& kind : kinds) {
        // Small sizes, among them 0, 1, and even and odd counts, reach the edges of a bisecting
        // search.
        for (size_t size = 0; size <= 5; ++size) {
            CVRUserList list;
            list.SetPrimarySort(kind.key, kind.order);
            for (size_t i = 0; i < size; ++i) {
                // With size 3 and reversed set, the indexes run 2, 1, 0.
                const size_t from = kind.reversed ? size - 1 - i : i;
                // The id follows the name and not the place: names[0] has id 1 in every list.
                list.AddCVRUserToList(make(static_cast<uint32_t>(from + 1), names[from]));
            }
            for (size_t i = 0; i < size; ++i) {
                std::string upper = names[i];
                // toupper() is undefined for negative values, which a plain char may hold, hence
                // the cast to unsigned char.
                for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                uint32_t at = 0;
                const CVRUser* found = list.FindUserByLoginName(CZQString(upper.c_str()), &at);
                ASSERT_NE(nullptr, found) << kind.key << "/" << kind.order << " " << size << " " << upper;
                EXPECT_EQ(i + 1, found->GetDBRecordID());
                // In a reversed list of five, "amy" (i = 0) is expected at position 5 and "eve" at
                // position 1.
                EXPECT_EQ(kind.reversed ? size - i : i + 1, at);
            }
            // "a" lies before all names, "zz" after them and the others in between, such as "bz"
            // between "Bob" and "cat".
            for (const char* missing : {"a", "b", "bz", "dz", "zz"})
                EXPECT_EQ(nullptr, list.FindUserByLoginName(CZQString(missing)))
                    << kind.key << "/" << kind.order << " " << size << " " << missing;
        }
    }

    // By record id: sorted by record id (bisected) and by another key.
    for (int32_t key : {CItemToTrackList::kRecordIDColumn, 2}) {
        CVRUserList list;
        list.SetPrimarySort(key, CItemToTrackList::kAscending);
        // Even ids leave gaps, so 3 falls between two users while 0 and 9 lie outside the range.
        for (uint32_t id : {2u, 4u, 6u, 8u}) list.AddCVRUserToList(make(id, "u"));
        for (uint32_t id : {2u, 4u, 6u, 8u}) {
            ASSERT_NE(nullptr, list.FindUser(id)) << key << " " << id;
            EXPECT_EQ(id, list.FindUser(id)->GetDBRecordID());
        }
        for (uint32_t id : {0u, 3u, 9u, 0xFFFFFFFFu}) EXPECT_EQ(nullptr, list.FindUser(id)) << key << " " << id;
    }

    // Sort orders: by record id always ascending; descending last names.
    CVRUser low, high, adams, zimmer;
    low.SetDBRecordID(1);
    // This id would be negative as a signed number. It must still sort after 1, so ids are
    // compared as unsigned.
    high.SetDBRecordID(0x80000000u);
    adams.m_lastName = "Adams";
    zimmer.m_lastName = "Zimmer";
    struct OrderRow {
        int32_t key;
        int16_t order;
        // The rows refer to the users declared above and do not copy them, so those must outlive
        // the table.
        const CVRUser& first;
        const CVRUser& second;
    } orders[] = {
        {CItemToTrackList::kRecordIDColumn, 1, low, high},
        {CItemToTrackList::kRecordIDColumn, 2, low, high},
        {2, 1, adams, zimmer},
        {2, 2, zimmer, adams},
    };
    for (const OrderRow& row : orders) {
        CVRUserList list;
        list.SetPrimarySort(row.key, row.order);
        EXPECT_EQ(-1, list.Compare(row.first, row.second)) << row.key << " " << row.order;
        // The reversed call must give the opposite sign, as a sort relies on it.
        EXPECT_EQ(1, list.Compare(row.second, row.first)) << row.key << " " << row.order;
    }

    // A name two users share: only the first goes.
    CVRUserList twice;
    twice.AddCVRUserToList(make(1, "sam"));
    twice.AddCVRUserToList(make(2, "SAM"));
    // Letter case is ignored, so both users match; the first one, id 1, is removed and "SAM"
    // remains.
    twice.RemoveCVRUserFromList(CZQString("Sam"));
    ASSERT_EQ(1u, twice.GetCount());
    EXPECT_EQ(2u, twice.FetchCVRUserAtConst(1)->GetDBRecordID());

    // A copy keeps the sort settings, the owning flag and every member of
    // every user, extra date-time 3 (which no layout carries) included.
    CVRUserList source;
    source.SetPrimarySort(3, CItemToTrackList::kDescending);
    // Key and direction differ from a new list's settings, so the copy cannot match by default.
    source.SetSecondarySort(5, CItemToTrackList::kDescending);
    CVRUser* first = make(7, "kim", "Lee");
    first->m_extraDateTime3.SetDateTime(2021, 3, 4, 5, 6, 7);
    first->m_emails.Add(new CEmail());
    source.AddCVRUserToList(first);
    source.AddCVRUserToList(make(8, "ann"));
    std::unique_ptr<CVRUserList> copy(source.Clone());
    ASSERT_EQ(2u, copy->GetCount());
    EXPECT_EQ(3, copy->GetPrimarySortColumn());
    EXPECT_EQ(2, copy->GetPrimarySortDirection());
    EXPECT_EQ(5, copy->GetSecondarySortColumn());
    EXPECT_EQ(2, copy->GetSecondarySortDirection());
    EXPECT_TRUE(copy->GetOwnsItems());
    EXPECT_NE(first, copy->FetchCVRUserAtConst(1));
    // This comparison does not look at extra date-time 3, so that member is checked separately on
    // the next line.
    EXPECT_TRUE(first->CompareGlobalUsers(copy->FetchCVRUserAtConst(1)));
    EXPECT_EQ(first->m_extraDateTime3.GetSecondsSince1970GMT(),
              copy->FetchCVRUserAtConst(1)->m_extraDateTime3.GetSecondsSince1970GMT());
    EXPECT_EQ("ann", Text(copy->FetchCVRUserAtConst(2)->m_userName));

    // A list that does not own its users leaves them to their owner: emptying
    // keeps them, removing one does not delete it (the owner still reads it),
    // and it says so on the wire.
    CVRUserList shared;
    // Set before any user is added, because source owns these users and would otherwise share
    // their deletion.
    shared.SetOwnsItems(false);
    // The const fetch returns a pointer to const, while the list stores non-const users.
    for (uint32_t i = 1; i <= source.GetCount(); ++i) shared.AddCVRUserToList(const_cast<CVRUser*>(source.FetchCVRUserAtConst(i)));
    shared.EmptyListAndDeleteContents();
    // For a list that does not own its users, emptying leaves the entries in place as well.
    EXPECT_EQ(2u, shared.GetCount());
    shared.RemoveCVRUserFromList(CZQString("kim"));
    EXPECT_EQ(1u, shared.GetCount());
    // Reads the user through its owner; had the removal deleted it, this would read freed memory.
    EXPECT_EQ("kim", Text(source.FetchCVRUserAtConst(1)->m_userName));
    std::unique_ptr<CVRUserList> sharedCopy(shared.Clone());
    EXPECT_FALSE(sharedCopy->GetOwnsItems());
    // The copy takes over the flag but still holds a new user. Position 1 there corresponds to
    // position 2 in source, because "kim" was removed from shared.
    EXPECT_NE(source.FetchCVRUserAtConst(2), sharedCopy->FetchCVRUserAtConst(1));
    CZQReqBuffer wire;
    shared.WriteToReqBuffer(wire);
    const std::string bytes = tmoxtest::Details(wire);
    // Guards the index 18 below. The flag follows 4 + 2 + 4 + 4 + 4 = 18 bytes.
    ASSERT_GE(bytes.size(), 19u);
    EXPECT_EQ('\0', bytes[18]);  // the owning flag after count, orders, keys and kind
    // Comes last, because shared still points at the second user until here.
    source.EmptyListAndDeleteContents();
    EXPECT_EQ(0u, source.GetCount());
}

// The full user list is a user base list, and so a tracked-item list: code
// that holds it as one makes its users and lists through it, sorts it by the
// list's own comparison, writes its header with the full list's kind, and
// destroys it through the base, the users it made going with it.
static_assert(std::is_base_of<CUserBaseList, CVRUserList>::value, "a user base list");

TEST(UserRecords, FullUserListAsATrackedItemList) {
    // Held by the base type, so its destruction at the end also goes through the base.
    std::unique_ptr<CItemToTrackList> owner(new CVRUserList());
    CItemToTrackList& list = *owner;
    EXPECT_EQ(CVRUser::kItemKind, list.GetEntityType());
    EXPECT_TRUE(list.GetOwnsItems());
    EXPECT_EQ(0, list.GetPrimarySortColumn());
    EXPECT_EQ(CItemToTrackList::kAscending, list.GetPrimarySortDirection());

    // The factory must give a full user, not the user base that the parent list makes.
    std::unique_ptr<CItemToTrack> made(list.NewItemToTrack());
    ASSERT_NE(nullptr, dynamic_cast<CVRUser*>(made.get()));
    EXPECT_EQ(CVRUser::kItemKind, made->GetEntityType());
    std::unique_ptr<CItemToTrackList> fresh(list.NewItemToTrackList());
    auto* freshUsers = dynamic_cast<CVRUserList*>(fresh.get());
    ASSERT_NE(nullptr, freshUsers);
    EXPECT_EQ(0u, freshUsers->GetCount());
    EXPECT_EQ(CVRUser::kItemKind, freshUsers->GetEntityType());

    // The list's sort, by its key and order with no tie-break: record ids
    // stay ascending whatever the order; last names go down with order 2.
    auto user = [](uint32_t id, const char* last) {
        auto* u = new CVRUser();
        u->SetDBRecordID(id);
        u->m_lastName = last;
        return u;
    };
    struct Row {
        int32_t key;
        short order;
        // With Miller 3, Adams 1 and Zimmer 2, last names descending give 2, 3, 1. Record ids give
        // 1, 2, 3 in either direction.
        std::vector<uint32_t> ids;
    } rows[] = {
        {CItemToTrackList::kRecordIDColumn, CItemToTrackList::kDescending, {1, 2, 3}},
        {CItemToTrackList::kRecordIDColumn, CItemToTrackList::kAscending, {1, 2, 3}},
        {2, CItemToTrackList::kDescending, {2, 3, 1}},
        {2, CItemToTrackList::kAscending, {1, 3, 2}},
    };
    for (const Row& row : rows) {
        CVRUserList users;
        users.AddCVRUserToList(user(3, "Miller"));
        users.AddCVRUserToList(user(1, "Adams"));
        users.AddCVRUserToList(user(2, "Zimmer"));
        users.SetPrimarySort(row.key, row.order);
        // The key was set after the users were added, so the list is marked unsorted before Sort()
        // is asked to order it.
        users.SetIsSorted(false);
        // Sorting through the base must still use this list's own comparison.
        static_cast<USortedList&>(users).Sort();
        std::vector<uint32_t> ids;
        for (uint32_t i = 1; i <= users.GetCount(); ++i) ids.push_back(users.FetchCVRUserAtConst(i)->GetDBRecordID());
        EXPECT_EQ(row.ids, ids) << row.key << "/" << row.order;
    }
    CVRUser same1, same2;
    same1.SetDBRecordID(1);
    same2.SetDBRecordID(2);
    EXPECT_EQ(kCompareEqual, list.Compare(&same1, &same2));  // no record-id tie-break

    // The header as the tracked-item list writes it.
    CVRUserList byName;
    byName.SetPrimarySort(3, CItemToTrackList::kDescending);
    CZQReqBuffer wire;
    static_cast<const CItemToTrackList&>(byName).WriteToReqBuffer(wire);
    // Twenty-one bytes for an empty list: count (4), primary order (2), primary key (4), secondary
    // key (4), item kind (4), owning flag (1) and secondary order (2).
    EXPECT_EQ(std::string("\x00\x00\x00\x00" "\x02\x00" "\x03\x00\x00\x00" "\xff\xff\xff\xff"
                          "\x73\x75\x73\x6c" "\x01" "\x01\x00",
                          21),
              tmoxtest::Details(wire));

    // Read back, the header's sort keys, orders and item kind are taken
    // over (a kind another list wrote too); its owning flag is not.
    {
        // Built by hand in that same field order, with values that differ from a new list's so
        // each one can be seen to arrive.
        CZQReqBuffer other;
        other += static_cast<int>(0);
        other += static_cast<short>(2);
        other += static_cast<int>(3);
        other += static_cast<int>(1);
        other += static_cast<unsigned int>(0x75737262u);
        // The header says not owning, yet the list that reads it goes on owning its users, as the
        // last check of this block shows.
        other += false;
        other += static_cast<short>(2);
        other.ResetCursor();
        CVRUserList read;
        ASSERT_TRUE(read.ReadFromReqBuffer(other));
        EXPECT_EQ(0x75737262u, read.GetEntityType());
        EXPECT_EQ(3, read.GetPrimarySortColumn());
        EXPECT_EQ(CItemToTrackList::kDescending, read.GetPrimarySortDirection());
        EXPECT_EQ(1, read.GetSecondarySortColumn());
        EXPECT_EQ(CItemToTrackList::kDescending, read.GetSecondarySortDirection());
        EXPECT_TRUE(read.GetOwnsItems());
    }

    // A list that does not own its users, destroyed through the base, still
    // deletes the users it read itself (the sanitizer build reports a leak
    // otherwise) and leaves the one it was handed.
    CVRUserList sent;
    sent.AddCVRUserToList(user(5, "Read"));
    CZQReqBuffer withUser;
    sent.WriteToReqBuffer(withUser);
    withUser.ResetCursor();
    // On the stack, so the list must not delete it. Declared before shared, it also outlives that
    // list.
    CVRUser handed;
    std::unique_ptr<CUserBaseList> shared(new CVRUserList());
    shared->SetOwnsItems(false);
    auto* sharedUsers = static_cast<CVRUserList*>(shared.get());
    sharedUsers->AddCVRUserToList(&handed);
    ASSERT_TRUE(sharedUsers->ReadFromReqBuffer(withUser));
    // Reading adds to what the list held: the handed user and the one from the buffer.
    ASSERT_EQ(2u, shared->GetCount());
    // Destroys the list through its base class, which needs a virtual destructor to reach the full
    // list's clean-up.
    shared.reset();
    // Uses the handed user once more after the list is gone.
    EXPECT_EQ(CVRUser::kItemKind, handed.GetEntityType());
}

// Each contact and history record clones through the wire: every field and
// the record base come back, in a record of its own.
TEST(UserRecords, ContactAndHistoryRecordsClone) {
    // Record ids 41 to 44 and user ids 7 to 10 are all different, so a clone that mixed up the two
    // numbers would fail.
    CPhoneNumber phone(7, kPhoneMobile, CZQString("+1 555 0100"));
    phone.SetDBRecordID(41);
    std::unique_ptr<CPhoneNumber> phoneCopy(phone.Clone());
    // The address check shows that a new object came back, which the unique_ptr may then delete.
    ASSERT_TRUE(phoneCopy && phoneCopy.get() != &phone);
    EXPECT_EQ(phoneCopy->GetDBRecordID(), 41u);
    EXPECT_EQ(phoneCopy->m_userRecordId, 7u);
    EXPECT_EQ(phoneCopy->m_type, uint32_t(kPhoneMobile));
    EXPECT_STREQ(phoneCopy->m_number.GetSafeStringPtr(), "+1 555 0100");

    CEmail mail(8, kEMailOther, CZQString("dana@example.com"));
    mail.SetDBRecordID(42);
    std::unique_ptr<CEmail> mailCopy(mail.Clone());
    ASSERT_TRUE(mailCopy);
    EXPECT_EQ(mailCopy->GetDBRecordID(), 42u);
    EXPECT_EQ(mailCopy->m_userRecordId, 8u);
    EXPECT_EQ(mailCopy->m_type, uint32_t(kEMailOther));
    EXPECT_STREQ(mailCopy->m_address.GetSafeStringPtr(), "dana@example.com");

    // The fields are assigned one by one here, where the other three records get theirs through
    // the constructor.
    CVROldUsername old;
    old.SetDBRecordID(43);
    old.m_userRecordId = 9;
    old.m_name = CZQString("dsmith");
    std::unique_ptr<CVROldUsername> oldCopy(old.Clone());
    ASSERT_TRUE(oldCopy);
    EXPECT_EQ(oldCopy->GetDBRecordID(), 43u);
    EXPECT_EQ(oldCopy->m_userRecordId, 9u);
    EXPECT_STREQ(oldCopy->m_name.GetSafeStringPtr(), "dsmith");

    CVRDateTime when;
    when.SetDateTime(2024, 5, 6, 7, 8, 9);
    COldPassword password(10, CZQString("former"), when);
    password.SetDBRecordID(44);
    std::unique_ptr<COldPassword> passwordCopy(password.Clone());
    ASSERT_TRUE(passwordCopy);
    EXPECT_EQ(passwordCopy->GetDBRecordID(), 44u);
    EXPECT_EQ(passwordCopy->m_userRecordId, 10u);
    EXPECT_STREQ(passwordCopy->m_password.GetSafeStringPtr(), "former");
    // Compares the whole date-time, so the time of day must survive as well as the date.
    EXPECT_TRUE(passwordCopy->m_date == when);
}
