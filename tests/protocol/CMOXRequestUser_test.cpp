// The user and repository security messages: round trips through the request
// factory, scrambled passwords, and replies cut anywhere handing nothing over.
#include "protocol/CMOXRequestUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "protocol/CMOXRequestRepositorySecurity.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Takes ownership of the buffer that the conversion returns through its out pointer; the result is
// empty if the pointer was left null.
std::unique_ptr<CZQReqBuffer> ToBuffer(CZQRequest& r) {
    CZQReqBuffer* b = nullptr;
    r.ConvertRequestToBuffer(&b, true);
    return std::unique_ptr<CZQReqBuffer>(b);
}

// Gives a reply status 0 and returns the same pointer with its own type, so that a row can wrap a
// new expression. Ownership does not change.
template <class T>
T* Resp(T* r) {
    r->SetCommandStatus(0);
    return r;
}

// Fills in names, a password, a group, a phone and an old user name, so that the user list row has
// one of each to look for after the trip. The id is also the first argument of the phone number,
// and the caller receives a raw pointer to a new object.
CMOXUserDetail* Detail(uint32_t id, const char* name) {
    auto* user = new CMOXUserDetail();
    user->SetDBRecordID(id);
    user->m_userName = name;
    user->m_firstName = "First";
    user->m_trackerUser = "tracker";
    // Contains the word "secret", which the test searches for in the written details of each row.
    user->m_trackerPassword = "a secret";
    user->AddSecurityGroup(7);
    user->m_phones.AddPhoneNumberToList(new CPhoneNumber(id, kPhoneMobile, CZQString("555")));
    user->AddOldUsername(CZQString("old"));
    return user;
}

// One message for the table-driven test. make returns a new object that the test takes over. A row
// with a complete function is also read back from each shorter length; a row without one is
// checked by its class, its cursor position and its rewritten bytes.
struct Row {
    const char* name;
    std::function<CZQRequest*()> make;
    // Whether a read message carries all it should (null: nothing to check).
    std::function<bool(CZQRequest&)> complete;
    bool scrambled;  // holds passwords, written differently each time
};

const Row kRows[] = {
    {"set user info",
     [] {
         auto* r = new CMOXRequestSetUserInfo();
         r->m_userName = "Robert";
         // Each value set here has a flag beside it that is raised as well, down to m_renamed for
         // the previous user name.
         r->m_passwordSet = true;
         r->m_password = "a secret";
         r->m_firstNameSet = true;
         r->m_firstName = "Bob";
         r->m_trackerPasswordSet = true;
         r->m_trackerPassword = "another secret";
         r->m_phonesSet = true;
         r->m_phones.AddPhoneNumberToList(new CPhoneNumber(0xFFFFFFFFu, kPhoneHome, CZQString("777")));
         r->m_emailsSet = true;
         r->m_emails.AddEmailToList(new CEmail(0xFFFFFFFFu, kEMailOther, CZQString("b@x")));
         r->m_renamed = true;
         r->m_previousUserName = "bob";
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestSetUserInfo&>(q);
         // IsComplete comes first and each count is tested before an element is fetched, so a cut
         // message gives false without a null element being followed. m_reserved3 is never set by
         // make; its expected value is the one the message holds by default.
         return r.IsComplete() && Text(r.m_password) == "a secret" && Text(r.m_trackerPassword) == "another secret" &&
                r.m_phones.GetCount() == 1 && r.m_phones.FetchPhoneNumberAt(1)->m_type == kPhoneHome &&
                r.m_emails.GetCount() == 1 && r.m_renamed && Text(r.m_previousUserName) == "bob" &&
                r.m_reserved3 == 0xFFFFFFFFu;
     },
     true},
    {"remove user",
     [] {
         auto* r = new CMOXRequestRemoveUser();
         r->m_userName = "bob";
         return r;
     },
     nullptr, false},
    {"user list",
     [] {
         auto* r = new CMOXRequestGetUserList();
         r->m_userName = "bob";
         return r;
     },
     nullptr, false},
    {"user list reply",
     [] {
         auto* r = Resp(new CMOXRequestGetUserListResp());
         r->m_users.reset(new CMOXUserDetailList());
         // Two users with different IDs, so the lookup by name must pick the right one: finding
         // carl would give 3 where 4 is expected.
         r->m_users->AddMOXUserDetailToList(Detail(3, "carl"));
         r->m_users->AddMOXUserDetailToList(Detail(4, "dana"));
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestGetUserListResp&>(q);
         // Leaves early on a cut message, because the lines below use the list without testing it
         // again.
         if (!r.IsComplete() || !r.m_users || r.m_users->GetCount() != 2) return false;
         // The user was stored as "dana". Asking for "DANA", and for "OLD" further down, requires
         // both lookups to ignore case.
         const CMOXUserDetail* dana = r.m_users->FetchMOXUserDetailByName(CZQString("DANA"));
         return dana && dana->GetDBRecordID() == 4 && Text(dana->m_trackerPassword) == "a secret" &&
                dana->GetSecurityGroups().GetCount() == 1 && dana->DoesOldUsernameExist(CZQString("OLD")) &&
                dana->m_phones.FetchPhoneNumberAt(1) && Text(dana->m_phones.FetchPhoneNumberAt(1)->m_number) == "555";
     },
     true},
    {"user list reply with timestamps",
     [] {
         auto* r = Resp(new CMOXRequestGetUserListResp());
         // The user list stays empty on purpose: the check requires a list object to come back, so
         // an empty list must not turn into null.
         r->m_users.reset(new CMOXUserDetailList());
         r->m_serverTimestamps.reset(new CVRDateTimeList());
         // Two different times in rising order. The check compares them with each other and not
         // with fixed values, so it proves that the order survived without depending on how a time
         // is converted to a double.
         for (long seconds : {1000L, 2000L}) {
             auto* when = new CVRDateTime();
             when->SetDateTimeFromSeconds(seconds);
             r->m_serverTimestamps->AddDateTime(when);
         }
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestGetUserListResp&>(q);
         return r.IsComplete() && r.m_users && r.m_serverTimestamps && r.m_serverTimestamps->GetCount() == 2 &&
                r.m_serverTimestamps->GetDateTimePtr(1)->GetDateTimeAsDouble() <
                    r.m_serverTimestamps->GetDateTimePtr(2)->GetDateTimeAsDouble();
     },
     false},
    {"global user list reply",
     [] {
         auto* r = Resp(new CMOXRequestGetGlobalUserListResp());
         r->m_users.reset(new CVRUserList());
         auto* user = new CVRUser();
         user->m_userName = "gina";
         user->m_emails.AddEmailToList(new CEmail(1, kEMailInternet, CZQString("g@x")));
         r->m_users->AddCVRUserToList(user);
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestGetGlobalUserListResp&>(q);
         // The name was stored as "gina", so this lookup must ignore case as well.
         return r.IsComplete() && r.m_users && r.m_users->FindUserByLoginName(CZQString("Gina")) &&
                r.m_users->GetCount() == 1;
     },
     false},
    {"retrieve global users",
     [] {
         auto* r = new CMOXRequestRetrieveGlobalUsers();
         // This row has no check function. A name lost or reordered on the way shows up when the
         // message that was read is written again and its bytes are compared with the first ones.
         r->m_namesPresent = true;
         r->m_userNames.AddStringToList("gina");
         r->m_userNames.AddStringToList("hal");
         return r;
     },
     nullptr, false},
    {"repository security reply",
     [] {
         auto* r = Resp(new CMOXRequestGetRepositorySecurityPropertiesResp());
         r->m_info.reset(new CRepositorySecurityEditInfo());
         r->m_info->m_mode = 2;
         r->m_info->m_text = "Main";
         r->m_info->m_list1.m_name = "Main/src";
         auto* item = new CRepositorySecurityEditItem();
         item->m_groupID = 1;
         // 0x9 is binary 1001, two bits with a gap between them, so a permission set that was
         // shifted or narrowed would not compare equal.
         item->m_permissions = CPermissions(0x9);
         r->m_info->m_list1.AddItem(item);
         return r;
     },
     [](CZQRequest& q) {
         auto& r = dynamic_cast<CMOXRequestGetRepositorySecurityPropertiesResp&>(q);
         return r.IsComplete() && r.m_info && r.m_info->m_list1.GetCount() == 1 &&
                r.m_info->m_list1.GetItemAt(1)->m_permissions.GetBits() == 0x9;
     },
     false},
    {"repository security request",
     [] {
         auto* r = new CMOXRequestGetRepositorySecurityProperties();
         r->m_mainline = "Main";
         r->m_branch = "Dev";
         r->m_repository = "/Main/src";
         return r;
     },
     nullptr, false},
    {"reset mainline security",
     [] {
         auto* r = new CMOXRequestResetSecurityForBaseRepo();
         r->m_mainline = "Main";
         return r;
     },
     nullptr, false},
};

}  // namespace

// Takes each row through the same steps: write, read, compare the class, write again, compare the
// bytes, look for readable passwords, then read back shortened copies. SCOPED_TRACE adds the row's
// name to a failure, since the rows share these lines.
TEST(UserMessages, RoundTripThroughTheFactoryAndCutMessagesAreIncomplete) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CZQRequest> original(row.make());
        original->SetSessionId(77);
        auto written = ToBuffer(*original);
        ASSERT_TRUE(written);
        std::unique_ptr<CZQRequest> back(CZQRequest::ConstructRequestFromBuffer(*written));
        ASSERT_TRUE(back);
        // A dynamic_cast would accept a derived class too; comparing the type names demands the
        // exact class.
        EXPECT_EQ(typeid(*original).name(), typeid(*back).name());
        // The read must end exactly at the end of the buffer. A field that was written but not
        // read would leave the cursor short of it.
        EXPECT_EQ(written->GetCursor(), written->GetLength());
        if (row.complete) {
            EXPECT_TRUE(row.complete(*back));
        }
        auto again = ToBuffer(*back);
        // Scrambled passwords come out differently on each write, so two writes of equal messages
        // cannot be compared. For those rows the complete function compares the decoded passwords
        // instead.
        if (!row.scrambled) {
            EXPECT_EQ(tmoxtest::Details(*written), tmoxtest::Details(*again));
        }
        // The passwords in the table are "a secret" and "another secret", so one search covers
        // both.
        EXPECT_EQ(std::string::npos, tmoxtest::Details(*written).find("secret"));
        if (!row.complete) continue;
        // Starts with no details at all and stops one byte short of the full message: with 10
        // bytes of details the copies carry 0 to 9 of them. The full length is left out because
        // that message is complete.
        for (uint32_t cut = CZQReqBuffer::kHeaderSize; cut < written->GetLength(); ++cut) {
            // A new buffer with the same id, type and flags still leads to the same class, so the
            // lost detail bytes are what the reader has to cope with.
            CZQReqBuffer part(written->GetHeaderRequestId(), written->GetHeaderRequestType(),
                              written->GetHeaderRequestFlags());
            part.AddDetail(written->GetData() + CZQReqBuffer::kHeaderSize, cut - CZQReqBuffer::kHeaderSize);
            std::unique_ptr<CZQRequest> partial(CZQRequest::ConstructRequestFromBuffer(part));
            // Getting no message for a cut buffer is acceptable too. What must not happen is a
            // message that passes for complete.
            if (partial) {
                EXPECT_FALSE(row.complete(*partial)) << "cut at " << cut;
            }
        }
    }
}

TEST(UserMessages, SetRepositorySecurityBorrowsTheCallersRecord) {
    CRepositorySecurityEditInfo info;
    info.m_mode = 2;
    info.m_id = 5;
    info.m_list1.m_name = "Main/src";
    CMOXRequestSetRepositorySecurityProperties request;
    // The request is given the address of a local record, which has to stay alive until the
    // message is written and must not be deleted by the request.
    request.m_info = &info;
    auto written = ToBuffer(request);
    std::unique_ptr<CZQRequest> back(CZQRequest::ConstructRequestFromBuffer(*written));
    auto* read = dynamic_cast<CMOXRequestSetRepositorySecurityProperties*>(back.get());
    ASSERT_TRUE(read);
    // On the reading side the record arrives in m_read, apart from the m_info pointer that the
    // sender fills. The assertion guards the two accesses below.
    ASSERT_TRUE(read->IsComplete() && read->m_read);
    EXPECT_EQ(5u, read->m_read->m_id);
    EXPECT_EQ("Main/src", Text(read->m_read->m_list1.m_name));
}

TEST(UserMessages, UserListCountsBeyondTheBytesAreRefused) {
    CMOXUserDetailList list;
    tmoxtest::ExpectHostileCountsRefused(
        list,
        [](CZQReqBuffer& b) {
            // Supplies the bytes of one genuine user through the record's own writer, so the
            // elements are well formed and the count is what does not fit.
            CMOXUserDetail one;
            one.m_userName = "x";
            one.WriteMembersToReqBuffer(b);
        },
        {3});
}
