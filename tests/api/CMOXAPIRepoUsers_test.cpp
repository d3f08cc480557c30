// The repository and user calls of the C interface against the devserver:
// a repository created (at once and in a changelist), renamed, removed,
// restored and destroyed, users added and taken over from the global
// directory, the request an added user sends, and the checks before each.
#include <gtest/gtest.h>

#include <string>

#include "InterfaceSession.h"
#include "protocol/CMOXRequestUser.h"
#include "support/RecordedRequests.h"

namespace {

using tmoxtest::LastError;

// Drives the repository and user calls end to end and judges them from two sides: which
// repositories still answer afterwards, and what the recorded request of an added user carried.
// SetUp gives each test a newly started server with one mainline and nested repositories, and the
// base fixture logs on as ann and disconnects at the end. Inside a test the steps build on each
// other through the shared m_context, while no repository or user is carried over to the next
// test.
class InterfaceRepoUsers : public tmoxtest::InterfaceSession {
protected:
    // The file paths in the directives stand in for the repositories the tests need: Demo/src and,
    // one level down, Demo/src/lib. A fatal failure in StartSession ends only that function, but
    // gtest then leaves out the test body.
    void SetUp() override {
        StartSession({"mainline Demo", "file Demo/a.txt text 1 0 a\\n", "file Demo/src/c.c text 1 0 c\\n",
                      "file Demo/src/lib/d.c text 1 0 d\\n"},
                     m_record.ServerArgs());
        At("Demo", "Demo");
    }
    // Whether the repository answers its properties.
    bool Exists(const char* repository) {
        // Any code other than 0 reads as absent, whatever its cause. The record starts zeroed and
        // is freed after a failed call as well, so both outcomes take the same way out.
        TMOXRepo repo = {};
        repo.recordSize = 48;
        const int code = tmox_repo_properties(&m_context, repository, &repo);
        tmox_free_repo_props(&repo);
        return code == 0;
    }

    // Constructed before SetUp runs, because the server has to be started with its arguments;
    // later the tests ask it for the last request of a type or for a count.
    tmoxtest::RequestRecord m_record;
};

// One repository runs through the test: docs becomes manual, then guide, goes and comes back
// together with Demo/src, and is destroyed last. The ASSERT lines guard the steps that the rest
// depends on.
TEST_F(InterfaceRepoUsers, CreateRenameRemoveRestore) {
    ASSERT_EQ(0, tmox_create_repo(&m_context, "Demo/src", "docs", "new", 0)) << LastError(1);
    EXPECT_TRUE(Exists("Demo/src/docs"));
    // A second one of that name is refused by the server.
    int code = tmox_create_repo(&m_context, "Demo/src", "docs", "", 0);
    EXPECT_EQ(59, code);
    // Parent and name were passed separately, but the text shows them joined to the full path.
    EXPECT_NE(std::string::npos, LastError(code).find("Demo/src/docs")) << LastError(code);
    // The new name may repeat the parent.
    ASSERT_EQ(0, tmox_rename_repo(&m_context, "Demo/src/docs", "Demo/src/manual", "", 0)) << LastError(1);
    // A bare new name keeps the repository under its old parent, so manual becomes Demo/src/guide.
    ASSERT_EQ(0, tmox_rename_repo(&m_context, "Demo/src/manual", "guide", "", 0)) << LastError(1);
    EXPECT_FALSE(Exists("Demo/src/docs"));
    EXPECT_FALSE(Exists("Demo/src/manual"));
    EXPECT_TRUE(Exists("Demo/src/guide"));
    // A repository with files and subrepositories goes only when forced.
    code = tmox_delete_repo(&m_context, "Demo/src", "", 0, 0, 0);
    // The interface's own checks give negative codes such as -100, so a positive one shows that
    // the call got past them.
    EXPECT_GT(code, 0);
    EXPECT_NE("", LastError(code));
    EXPECT_TRUE(Exists("Demo/src"));
    // The fifth argument, now 1, is what forces it; the fourth stays 0, so the repository can
    // still be restored.
    ASSERT_EQ(0, tmox_delete_repo(&m_context, "Demo/src", "gone", 0, 1, 0)) << LastError(1);
    EXPECT_FALSE(Exists("Demo/src"));
    ASSERT_EQ(0, tmox_restore_repo(&m_context, "Demo/src", "back", 1)) << LastError(1);
    // Looks one level below the restored name, to see that the contents came back too.
    // Demo/src/guide has to be back as well, since it is destroyed next.
    EXPECT_TRUE(Exists("Demo/src/lib"));
    // Destroyed for good without a question: nothing left to restore.
    ASSERT_EQ(0, tmox_delete_repo(&m_context, "Demo/src/guide", "", 1, 1, 0)) << LastError(1);
    EXPECT_FALSE(Exists("Demo/src/guide"));
    EXPECT_NE(0, tmox_restore_repo(&m_context, "Demo/src/guide", "", 0));
    EXPECT_FALSE(Exists("Demo/src/guide"));
}

// The other tests pass 0 as the changelist and the call runs at once; with a real id it waits for
// the commit.
TEST_F(InterfaceRepoUsers, InAChangelist) {
    unsigned int id = 0;
    ASSERT_EQ(0, tmox_create_changelist(&m_context, "repos", &id)) << LastError(1);
    ASSERT_EQ(0, tmox_create_repo(&m_context, "Demo", "later", "", id)) << LastError(1);
    ASSERT_EQ(0, tmox_rename_repo(&m_context, "Demo/src/lib", "core", "", id)) << LastError(1);
    // Nothing happens before the commit.
    EXPECT_FALSE(Exists("Demo/later"));
    // A pending rename has to leave the old name answering, and only the commit moves it to
    // Demo/src/core.
    EXPECT_TRUE(Exists("Demo/src/lib"));
    ASSERT_EQ(0, tmox_commit_changelist(&m_context, id)) << LastError(1);
    EXPECT_TRUE(Exists("Demo/later"));
    EXPECT_TRUE(Exists("Demo/src/core"));
    EXPECT_FALSE(Exists("Demo/src/lib"));
}

// The checks on the recorded request come before the next user is added, because ReadLast returns
// the latest request of its type and would then give yan's.
TEST_F(InterfaceRepoUsers, Users) {
    ASSERT_EQ(0, tmox_add_user(&m_context, "zoe", "secret", "Zoe", "Park", "Q", "Acme", TMOX_EMAIL_OTHER,
                               "zoe@example.com", "555-0100", "1 Main St", "new hire"))
        << LastError(1);
    // The user name and password are the issue-tracker logins too; the
    // phone is the first phone, of type 1.
    CMOXRequestSetUserInfo sent;
    ASSERT_TRUE(m_record.ReadLast(CMOXRequestSetUserInfo::kType, sent));
    auto text = [](const CZQString& s) { return std::string(s.GetSafeStringPtr()); };
    EXPECT_TRUE(sent.m_newUser);
    EXPECT_EQ("zoe", text(sent.m_userName));
    // A text and its flag are separate members of the request, so a correct text alone does not
    // show that the flag was sent.
    EXPECT_TRUE(sent.m_passwordSet && sent.m_trackerUserSet && sent.m_trackerPasswordSet);
    EXPECT_EQ("secret", text(sent.m_password));
    EXPECT_EQ("zoe", text(sent.m_trackerUser));
    EXPECT_EQ("secret", text(sent.m_trackerPassword));
    // The call takes the initials after the last name; here they stand between the names. Joining
    // the fields lets one comparison show any two that were swapped.
    EXPECT_EQ("Zoe|Q|Park|Acme|1 Main St|new hire",
              text(sent.m_firstName) + "|" + text(sent.m_initials) + "|" + text(sent.m_lastName) + "|" +
                  text(sent.m_company) + "|" + text(sent.m_companyAddress) + "|" + text(sent.m_note));
    EXPECT_TRUE(sent.m_firstNameSet && sent.m_initialsSet && sent.m_lastNameSet && sent.m_companySet &&
                sent.m_companyAddressSet && sent.m_noteSet);
    // Entries are fetched by position starting at 1, and the count is asserted first because the
    // result is dereferenced without a null check.
    ASSERT_TRUE(sent.m_phonesSet && sent.m_phones.GetCount() == 1);
    EXPECT_EQ(1u, sent.m_phones.FetchPhoneNumberAt(1)->m_type);
    EXPECT_EQ("555-0100", text(sent.m_phones.FetchPhoneNumberAt(1)->m_number));
    ASSERT_TRUE(sent.m_emailsSet && sent.m_emails.GetCount() == 1);
    EXPECT_EQ(static_cast<uint32_t>(TMOX_EMAIL_OTHER), sent.m_emails.FetchEmailAt(1)->m_type);
    EXPECT_EQ("zoe@example.com", text(sent.m_emails.FetchEmailAt(1)->m_address));
    // The optional texts may be null.
    EXPECT_EQ(0, tmox_add_user(&m_context, "yan", "pw2", "Yan", "Li", nullptr, nullptr, TMOX_EMAIL_INTERNET,
                               nullptr, nullptr, nullptr, nullptr))
        << LastError(1);
    // An existing user is refused by the server.
    const int code = tmox_add_user(&m_context, "zoe", "pw", "Z", "P", "", "", TMOX_EMAIL_INTERNET, "", "", "", "");
    EXPECT_EQ(86, code);
    EXPECT_NE(std::string::npos, LastError(code).find("User zoe already exists.")) << LastError(code);
    // The new user logs on with the password.
    tmox_disconnect(&m_context);
    // Logs on through the same m_context, so that the fixture's TearDown ends zoe's session.
    ASSERT_EQ(0, tmox_connect("127.0.0.1", m_server.port(), "zoe", "secret", &m_context)) << LastError(1);
}

// The order of the rows matters: Gina is taken over first, and gina is then a duplicate, which
// shows that the names are compared without regard to case. Carl is a duplicate without any
// earlier row.
TEST_F(InterfaceRepoUsers, RetrieveUsers) {
    struct Case {
        const char* name;
        int code;
        const char* detail;  // part of the detail
    } cases[] = {
        {"Gina", 0, ""},
        {"gina", 86, "Duplicate user!"},
        {"Carl", 86, "Duplicate user!"},
        {"Nobody", 16, "Global user Nobody not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int code = tmox_retrieve_user(&m_context, c.name);
        EXPECT_EQ(c.code, code);
        EXPECT_NE(std::string::npos, LastError(code).find(c.detail)) << LastError(code);
    }
}

// When several parameters are missing, one detail survives. With the name u and the other texts
// null, add user reports the last name, the latest of its checks; with the name null too, it
// reports the user name.
TEST_F(InterfaceRepoUsers, Checks) {
    enum Call { kCreate, kRestore, kRename, kDelete, kAddUser, kRetrieve };
    struct Case {
        Call call;
        const char* branch;
        const char *a, *b, *c, *d;  // the call's texts in order
        const char* detail;         // the last failing check
    } cases[] = {
        {kCreate, "Demo", "Demo", "", nullptr, nullptr, "New repository name not defined."},
        {kCreate, "", "Demo", "x", nullptr, nullptr, "Branch in context not defined."},
        {kCreate, "Demo", nullptr, "x", nullptr, nullptr, "Parent repository name not defined."},
        {kCreate, "", "", "", nullptr, nullptr, "Parent repository name not defined."},
        {kRestore, "Demo", "/src", nullptr, nullptr, nullptr, "Repository name not defined."},
        {kRestore, "Demo", "Demo", nullptr, nullptr, nullptr, "File name not defined."},
        {kRestore, "Demo", "Demo/", nullptr, nullptr, nullptr, "File name not defined."},
        {kRestore, "", "Demo/src", nullptr, nullptr, nullptr, "Branch in context not defined."},
        {kRestore, "", nullptr, nullptr, nullptr, nullptr, "Branch in context not defined."},
        {kRename, "Demo", "/src", "x", nullptr, nullptr, "Repository name not defined."},
        {kRename, "", "Demo/src", "x", nullptr, nullptr, "Branch in context not defined."},
        {kRename, "Demo", "Demo", "x", nullptr, nullptr, "Old name parameter not defined."},
        {kRename, "Demo", "Demo/src", "", nullptr, nullptr, "New name parameter not defined."},
        {kRename, "Demo", "Demo/src", "Demo/", nullptr, nullptr, "New name parameter not defined."},
        {kRename, "", nullptr, nullptr, nullptr, nullptr, "New name parameter not defined."},
        {kDelete, "Demo", "/src", nullptr, nullptr, nullptr, "Repository name not defined."},
        {kDelete, "Demo", "Demo", nullptr, nullptr, nullptr, "File name not defined."},
        {kDelete, "", "Demo/src", nullptr, nullptr, nullptr, "Branch in context not defined."},
        {kAddUser, "Demo", "", "pw", "F", "L", "Username parameter not defined."},
        {kAddUser, "Demo", nullptr, nullptr, nullptr, nullptr, "Username parameter not defined."},
        {kAddUser, "Demo", "u", "", "F", "L", "Password parameter not defined."},
        {kAddUser, "Demo", "u", "pw", nullptr, "L", "First name parameter not defined."},
        {kAddUser, "Demo", "u", "pw", "F", "", "Last name parameter not defined."},
        {kAddUser, "Demo", "u", nullptr, nullptr, nullptr, "Last name parameter not defined."},
        {kRetrieve, "Demo", "", nullptr, nullptr, nullptr, "Username parameter not defined."},
        {kRetrieve, "Demo", nullptr, nullptr, nullptr, nullptr, "Username parameter not defined."},
    };
    for (const Case& c : cases) {
        // Calls share details, so the call's number is added to tell such rows apart.
        SCOPED_TRACE(std::string(c.detail) + " " + std::to_string(c.call));
        // The branch stays set until the next At, which is why the context is put back after the
        // loop before the server is asked anything.
        At("Demo", c.branch);
        int code = 0;
        switch (c.call) {
        case kCreate: code = tmox_create_repo(&m_context, c.a, c.b, "", 0); break;
        case kRestore: code = tmox_restore_repo(&m_context, c.a, "", 1); break;
        case kRename: code = tmox_rename_repo(&m_context, c.a, c.b, "", 0); break;
        // Asks to destroy and to force, so a row that slipped through would show as a missing
        // Demo/src below.
        case kDelete: code = tmox_delete_repo(&m_context, c.a, "", 1, 1, 0); break;
        case kAddUser:
            code = tmox_add_user(&m_context, c.a, c.b, c.c, c.d, "", "", TMOX_EMAIL_INTERNET, "", "", "", "");
            break;
        case kRetrieve: code = tmox_retrieve_user(&m_context, c.a); break;
        }
        EXPECT_EQ(-100, code);
        EXPECT_EQ(std::string("Invalid parameter. : [") + c.detail + "]", LastError(-100));
    }
    // Nothing ran.
    At("Demo", "Demo");
    EXPECT_TRUE(Exists("Demo/src"));
    // The create and rename rows use x as the new name, so a call that ran by mistake would have
    // left Demo/x.
    EXPECT_FALSE(Exists("Demo/x"));
    EXPECT_EQ(0u, m_record.Count(CMOXRequestSetUserInfo::kType));
    // A null context and a stale cookie return before anything else.
    EXPECT_EQ(-101, tmox_create_repo(nullptr, "Demo", "x", "", 0));
    EXPECT_EQ(-101, tmox_retrieve_user(nullptr, "Gina"));
    // The copy shares the mainline and branch pointers and differs only in its cookie, one past
    // the live one, so -104 can only be due to that.
    TMOXContext stale = m_context;
    stale.cookie = m_context.cookie + 1;
    EXPECT_EQ(-104, tmox_delete_repo(&stale, "Demo/src", "", 1, 1, 0));
    EXPECT_EQ(-104, tmox_add_user(&stale, "u", "pw", "F", "L", "", "", TMOX_EMAIL_INTERNET, "", "", "", ""));
    // A refused call leaves the caller's cookie as it was.
    EXPECT_EQ(m_context.cookie + 1, stale.cookie);
    EXPECT_TRUE(Exists("Demo/src"));
}

}  // namespace
