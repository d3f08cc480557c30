// tmox adduser, edituser, lsuser, rmuser, retrieveuser, passwd,
// securerepository and resetmainlinesecurity: option parsing in process, and
// end to end against the development server.
#include "cli/CMOXCLIUser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "cli/CMOXCLIResetBaseRepoSecurity.h"
#include "cli/CMOXCLISecureRepository.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/PasswordScrambler.h"
#include "protocol/CMOXRequestRepositorySecurity.h"
#include "protocol/CMOXRequestSecurityGroup.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CMOXRequestUser.h"
#include "records/CMOXClientHiddenFile.h"
#include "support/DevServer.h"
#include "support/ParsedCommand.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

// Copies by pointer and reported length instead of relying on a terminating zero, so a comparison
// with an expected literal covers the whole string. It also gives gtest a type it can print when
// an EXPECT_EQ fails.
std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
using tmoxtest::Has;

using tmoxtest::Parsed;

// Changes the working directory for the scope of the object and goes back in the destructor. The
// directory belongs to the whole process, so relative paths elsewhere in the test resolve against
// the folder meanwhile, and a child process inherits it by default. Tests declare it after their
// TempDir: destruction runs in reverse order, so the process has left the folder before the
// TempDir goes.
class InFolder {
public:
    // The former directory has to be read before chdir, or the destructor would "return" to the
    // new folder. A failed getcwd leaves m_previous empty and still tries the chdir.
    explicit InFolder(const std::string& folder) {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer)) m_previous = buffer;
        m_ok = chdir(folder.c_str()) == 0;
    }
    // With no remembered directory there is nowhere to return to and the step is skipped. A failed
    // return is recorded as a test failure, because a destructor has no result to hand back and
    // later tests in the process would run in the wrong folder.
    ~InFolder() {
        if (!m_previous.empty() && chdir(m_previous.c_str()) != 0) ADD_FAILURE() << "cannot return to " << m_previous;
    }
    // gtest's ASSERT macros return from the enclosing function and cannot be used in a
    // constructor, so the result of chdir is kept here and the test asserts it right after
    // construction.
    bool ok() const { return m_ok; }

private:
    // Empty when getcwd failed; the destructor reads that as "do not change directory".
    std::string m_previous;
    bool m_ok = false;
};

// The indent of a wrapped command list. "  Enabled Files Commands: " is 2 + 7 + 1 + 5 + 1 + 9 + 1
// = 26 characters, so a continued name stands exactly below the first one.
const std::string kBlanks26(26, ' ');

}  // namespace

// What securerepository sends, byte for byte: the groups and a
// repository's security read, and a group's commands changed.
TEST(SecureRepositoryRequests, OnTheWire) {
    // Declared before the server, so it exists before the server starts and is destroyed after it
    // has stopped. The client's settings file lies below this home, as the test of passwd for the
    // stored user shows.
    tmoxtest::TempHome home;
    const tmoxtest::RecordedServer server(
        {"--line", "mainline Main", "--line", "repo Main/src", "--line", "branch Dev Main"});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    // The order is part of the test: addgroup has to create QA before sr names it, and the
    // recorded requests are compared in the order they were sent. The results of the runs are not
    // looked at, just what reached the server.
    for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
             {"addgroup", "QA"},
             {"sr", "-pMain/src", "-bMain"},
             {"sr", "-pMain/src", "-bMain", "-gQA", "-f+RepoListVisible+get+checkin"},
             {"sr", "-pMain/src", "-bMain", "-gQA", "-a-"},
             {"sr", "-o"},
         })
        server.Tmox(run);
    // Comparing whole vectors checks the number of requests as well as their bytes. Three equal
    // entries mean that exactly three group lookups are expected from the five runs; one lookup
    // more or less fails even if its bytes are right.
    const std::vector<std::string> sentGetSecGroupList = {
        "000000000400000000000000",
        "000000000400000000000000",
        "000000000400000000000000",
    };
    EXPECT_EQ(sentGetSecGroupList, record.All(CMOXRequestGetSecGroupList::kType));
    // Four equal entries on purpose: a repeated read of the same repository has to show up again.
    // Collapsing them into one would change what the test proves.
    const std::vector<std::string> sentGetRepositorySecurityProperties = {
        "040000004d61696e040000004d61696e080000004d61696e2f737263",
        "040000004d61696e040000004d61696e080000004d61696e2f737263",
        "040000004d61696e040000004d61696e080000004d61696e2f737263",
        "040000004d61696e040000004d61696e080000004d61696e2f737263",
    };
    EXPECT_EQ(sentGetRepositorySecurityProperties,
              record.All(CMOXRequestGetRepositorySecurityProperties::kType));
    // One element, although it spans two literals: adjacent literals join and the comma ends the
    // element. A comma put between them would make two expected requests. So of the five runs
    // above, a single change request is expected.
    const std::vector<std::string> sentSetRepositorySecurityProperties = {
        "0102000000040000004d61696e0000000000080000004d61696e2f737263020000000000000000000000000000000900"
        "000000000100000001000000040000004d61696e8900000001000000000000000000",
    };
    EXPECT_EQ(sentSetRepositorySecurityProperties,
              record.All(CMOXRequestSetRepositorySecurityProperties::kType));
}

// What the user commands send, byte for byte (passwords scrambled): a user
// added, listed, changed and removed, the directory's users listed and
// retrieved, and a password changed.
TEST(UserRequests, OnTheWire) {
    tmoxtest::TempHome home;
    const tmoxtest::RecordedServer server(
        {"--line", "mainline Main", "--line", "repo Main/src", "--line", "branch Dev Main"});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    // bob comes first because the rest builds on him: passwd needs the password set here as the
    // current one, addgroup puts him into QA, and edituser later renames him.
    server.Tmox({"adduser", "bob", "-fBob", "-mQ", "-lBrown", "-nFirst note", "-wKx7-first", "-tbb:trk",
                 "-eInternet:bob@x.org", "-pWork:111;Mobile:222", "-cAcme:1 Main St"});
    // The password prompts need a terminal, so this run does not go through server.Tmox. Each pair
    // is a prompt and the line typed in answer to it. passwd refuses -y, so the server's address
    // is passed without a logon; the current password identifies bob.
    tmoxtest::RunOnTerminal({"passwd", "-ubob", server.Address()},
                            {{"Enter current password: ", "Kx7-first\n"},
                             {"Enter new password: ", "Zq9-second\n"},
                             {"Confirm new password: ", "Zq9-second\n"}});
    // The order matters again. edituser renames bob to Robert, so the runs after it use the new
    // name, and the removal comes last because nothing could be listed or changed after it. Mixing
    // BOB, bob and robert also records how a name is sent when its case differs from the stored
    // one.
    for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
             {"addgroup", "QA", "-u+bob"},
             {"lsuser"},
             {"lu", "BOB", "-o"},
             {"lsuser", "bob", "-s"},
             {"edituser", "bob", "-lBlack", "-uRobert", "-t-"},
             {"lsuser", "robert", "-f", "-c", "-p", "-t", "-d"},
             {"lsuser", "-g", "-e", "-c"},
             {"retrieveuser", "gina", "Hal"},
             {"ru", "robert"},
         })
        server.Tmox(run);
    // Two elements, for the two runs that write a user's record, adduser and edituser. The
    // literals of an element are joined by the language and a comma marks its end, so take care
    // with the commas when a line is replaced.
    const std::vector<std::string> sentSetUserInfo = {
        "03000000626f6201015100000047744968507054714877496b50634e6e47764974506c4e734777496750694f71476b49"
        "6e51704e7147774a6b506a4e6747734974506c4e68476b486850674e674372496b4f684f6a4170436d4f624b6654010a"
        "0000004669727374206e6f74650103000000426f62010100000051010500000042726f776e0102000000626201510000"
        "00457147654e6d526e457447684e704c6b457347714e694c70457447744e664c6e4578476b4e6d4c6e457447684e674c"
        "74457047714e694c704574476e4e714c6a4478466b4e694c71417843734d624b666b010400000041636d650109000000"
        "31204d61696e2053740102000000ffffffff0000ffffffff0100000003000000313131ffffffff0000ffffffff050000"
        "00030000003232320101000000ffffffff0000ffffffff0100000009000000626f6240782e6f7267000000ffffffff00"
        "000000000000000000005100000047734967506f54704876496a50624e6d47754973506b4e724776496650684f70477a"
        "496d506f4e7047764a6a50694e6647724973506b4e724876497050634e6c477a496d506f4e704175437050624e6653",
        "06000000526f6265727400005100000047744968507054714877496b50634e6e47764974506c4e734777496750694f71"
        "476b496e51704e7147774a6b506a4e6747734974506c4e734877497150644e6d476b496e51704e714176437150624e66"
        "540000000000000000000000000000000105000000426c61636b010000000001510000004678476c4e645275466b476f"
        "4f674c72457a48684e704d67456b476b4f6d4d75466f47724f644c75456b486f4f6e4c6b457748684e704d67466b4765"
        "4f684d71466f47724f644c75417a43654e624d66720000000000000000000000000000000000000000000000ffffffff"
        "0103000000626f6200000000000051000000456d47714e69516a457047744e6c4b67456f476d4e654c6c457047704e62"
        "4c6a457447674e694c6a457047744e634b70456c476d4e654c6c4570476a4e6d4c66457447674e694c6a416f436a4e62"
        "4c6667",
    };
    // Both sides go through MaskScrambled, because a masked string would not match a raw one. The
    // lengths of the vectors still count, so an additional request fails the test.
    EXPECT_EQ(tmoxtest::MaskScrambled(sentSetUserInfo),
              tmoxtest::MaskScrambled(record.All(CMOXRequestSetUserInfo::kType)));
    const std::vector<std::string> sentGetUserList = {
        "000000000400000000000000",       "03000000424f420400000000000000",
        "03000000626f620400000000000000", "06000000726f626572740400000000000000",
        "000000000400000000000000",
    };
    EXPECT_EQ(sentGetUserList, record.All(CMOXRequestGetUserList::kType));
    const std::vector<std::string> sentGetSecGroupList = {
        "00000000040000000100000002000000",
        "00000000040000000100000002000000",
    };
    EXPECT_EQ(sentGetSecGroupList, record.All(CMOXRequestGetSecGroupList::kType));
    // One entry for the whole sequence: lsuser -g asks for the directory's users once, and the
    // retrieveuser run after it does not ask for them again.
    const std::vector<std::string> sentGetGlobalUserList = {
        "",
    };
    EXPECT_EQ(sentGetGlobalUserList, record.All(CMOXRequestGetGlobalUserList::kType));
    // A single element for a run with two names: retrieveuser puts gina and Hal into one request
    // instead of sending one for each name.
    const std::vector<std::string> sentRetrieveGlobalUsers = {
        "01020000000400000067696e610300000048616c",
    };
    EXPECT_EQ(sentRetrieveGlobalUsers, record.All(CMOXRequestRetrieveGlobalUsers::kType));
    const std::vector<std::string> sentRemoveUser = {
        "06000000726f62657274",
    };
    EXPECT_EQ(sentRemoveUser, record.All(CMOXRequestRemoveUser::kType));
    const std::vector<std::string> sentChangePassword = {
        "51000000456f47734e6b516c457247664e6e4c694571476f4e674c6e457247724e644c6c457647694e6b4c6c45724766"
        "4e654c72436e466f4e6c4c6d4472456c4d634b6e477a46664d644d6e417043674e624a6669",
    };
    EXPECT_EQ(tmoxtest::MaskScrambled(sentChangePassword),
              tmoxtest::MaskScrambled(record.All(CMOXRequestChangePassword::kType)));
}

// Runs the built program without a server address, so these refusals have to come from the command
// line alone. Several rows use an alias and expect the full name in the message: "au" answers as
// adduser, "ru" as rmuser and "sr" as securerepository.
TEST(UserParse, RefusedCommandLinesSayWhyAndShowTheUsage) {
    tmoxtest::TempHome home;
    struct Row {
        std::vector<std::string> args;
        // Has to stand at the very start of standard error. Text may follow it, usually the usage,
        // so a row holds the message alone; the row about the initials includes "Syntax:" to show
        // that the usage follows directly.
        const char* message;
        // Whether the usage follows the message. passwd without a user name is the one row without
        // it: its options are well formed, but no user is named.
        bool syntax;
    } rows[] = {
        {{"adduser"}, "adduser error: At least 1 input parameter expected for this command.\n", true},
        {{"au", "-fAnn"}, "adduser error: The first input parameter must be a user name.\n", true},
        {{"adduser", "ann", "bob", "-fA"}, "adduser error: Too many user names.\n", true},
        {{"adduser", "ann"}, "adduser error: At least one of first name and last name is required.\n", true},
        {{"adduser", "a:b", "-fA"}, "adduser error: colon character not allowed in username.\n", true},
        {{"adduser", "\"ann", "-fA"}, "adduser error: Incorrect quotation for username.\n", true},
        {{"adduser", "ann", "-fA", "-m123456789"},
         "adduser error: The length of Initials cannot be larger than 8.\nSyntax:\n", true},
        {{"adduser", "ann", "-fA", "-wa:b"}, "adduser error: colon character not allowed in password.\n", true},
        {{"adduser", "ann", "-fA", "-pWork:1;"}, "adduser error: Incorrect input format of phone type/number.\n",
         true},
        {{"adduser", "ann", "-fA", "-eMAPI:a@b"}, "adduser error: unsupported email type.\n", true},
        {{"adduser", "ann", "-fA", "-t"}, "adduser error: Incorrect input format of username/password.\n", true},
        {{"adduser", "ann", "-fA", "-t:"}, "adduser error: Both username and password cannot be empty.\n", true},
        {{"adduser", "ann", "-fA", "-q"}, "adduser error: The entered -q option is not supported.\n", true},
        {{"adduser", "ann", "-fA", "-uNew"}, "adduser error: The entered -u option is not supported.\n", true},
        {{"edituser", "ann", "-f"}, "edituser error: first name expected.\n", true},
        {{"eu", "-x"}, "edituser error: The first input parameter must be a user name.\n", true},
        {{"lsuser", "ann", "bob"}, "lsuser error: Too many user names.\n", true},
        {{"lu", "-g", "-w"},
         "lsuser error: Option -g cannot be specified with any of -s, -t and -w options \nbecause these are "
         "conflicting options.\n",
         true},
        {{"lsuser", "-ax"}, "lsuser error: No value expected following option activated.\n", true},
        {{"rmuser"}, "rmuser error: At least 1 input parameter expected for this command.\n", true},
        {{"ru", "-a"}, "rmuser error: The first input parameter must be a user name.\n", true},
        {{"rmuser", "ann", "bob"}, "rmuser error: Too many user names.\n", true},
        {{"retrieveuser"}, "retrieveuser error: At least 1 input parameter expected for this command.\n", true},
        {{"rtu", "-x"}, "retrieveuser error: The first input parameter must be a username.\n", true},
        {{"passwd", "word"}, "passwd error: Unknown argument: word.\n", true},
        {{"pw", "-yann:pw"}, "passwd error: The entered -y option is not supported.\n", true},
        {{"passwd"}, "passwd error: No username specified.\n", false},
        {{"securerepository", "word"}, "securerepository error: unknown argument - word.\n", true},
        {{"sr", "-o", "-bmain"}, "securerepository error: cannot specify -b and -o options simultaneously.\n", true},
        {{"sr", "-a"}, "securerepository error: group name expected if -a is specified.\n", true},
        {{"sr", "-f+get"}, "securerepository error: group name expected if -f is specified.\n", true},
        {{"sr", "-a-", "-gQA", "-f+get"}, "securerepository error: cannot specify -a- and -f options simultaneously.\n",
         true},
        {{"sr", "-gQA", "-f+ChangeState"},
         "securerepository error: Incorrect spelling in command to be added or deleted.\n", true},
        {{"sr", "-gQA", "-fget"},
         "securerepository error: +/- missed for commands to be added/deleted on repository security option.\n",
         true},
        {{"sr", "-ax"}, "securerepository error: Incorrect option format of add/delete group.\n", true},
        {{"resetmainlinesecurity"},
         "resetmainlinesecurity error: At least 1 input parameter expected for this command.\n", true},
        {{"resetmainlinesecurity", "-x"},
         "resetmainlinesecurity error: The first input parameter must be a mainline \nbranch name.\n", true},
        {{"resetmainlinesecurity", "Main", "Other"}, "resetmainlinesecurity error: Too many arguments.\n", true},
    };
    for (const Row& row : rows) {
        // Names the failing row by its command and first argument. The size check is needed
        // because some rows, such as plain adduser, consist of the command alone.
        SCOPED_TRACE(row.args[0] + (row.args.size() > 1 ? " " + row.args[1] : ""));
        auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), row.args);
        EXPECT_EQ(1, r.exitCode);
        // find returning 0 means "starts with". A message found further on gives another position,
        // and a missing one gives npos, so both fail.
        EXPECT_EQ(0u, r.err.find(row.message)) << r.err;
        // Compares the two booleans, so the test also fails when a usage appears where the row
        // says there is none.
        EXPECT_EQ(row.syntax, Has(r.err, "\nSyntax:\ntmox ")) << r.err;
        EXPECT_EQ("", r.out);
    }
}

// Parses in process and reads the command object's members, which a run of the program could not
// show. The Given flags keep "option absent" apart from "option given with an empty value";
// edituser needs that difference to leave a field alone or to clear it.
TEST(UserParse, OptionsFillTheMembersAndTheirGivenFlags) {
    tmoxtest::TempHome home;
    bool ok = false;
    // Puts the splitting rules into one line: ";" separates the two phones, ":" separates a type
    // from its number and a company from its address, and the quotes and outer blanks around the
    // user name are dropped, so "\" ann \"" becomes "ann".
    auto add = Parsed<CMOXCLIAdduser>(
        "au", {"\" ann \"", "-w--", "-pMobile:555;Home:777", "-cAcme:1 Main St", "-eOther:a@b", "-t-", "-lLee"}, ok);
    // An ASSERT, since the members below mean nothing after a failed parse; the message shows why
    // the parse refused.
    ASSERT_TRUE(ok) << S(add->GetMessage());
    EXPECT_EQ("ann", S(add->m_userName));
    EXPECT_TRUE(add->m_passwordGiven);
    // Just a lone "-" after -w stands for an empty password. "--" is taken literally as a password
    // of two characters; compare noPassword below.
    EXPECT_EQ("--", S(add->m_password));
    // The type names become numbers: "Mobile" gives 5 and "Home" gives 3. The phones keep the
    // order of the command line, so Mobile is the first here although its number is the higher
    // one.
    EXPECT_EQ(5, add->m_firstPhoneType);
    EXPECT_EQ("555", S(add->m_firstPhoneNumber));
    EXPECT_EQ(3, add->m_secondPhoneType);
    EXPECT_EQ("777", S(add->m_secondPhoneNumber));
    EXPECT_EQ("Acme", S(add->m_companyName));
    EXPECT_EQ("1 Main St", S(add->m_companyAddress));
    EXPECT_EQ(3, add->m_emailType);
    // adduser's -t- is a tracker user named "-" with an empty password.
    EXPECT_TRUE(add->m_trackerUserGiven && add->m_trackerPasswordGiven);
    EXPECT_EQ("-", S(add->m_trackerUser));
    EXPECT_EQ("", S(add->m_trackerPassword));

    // Initials at their limit of 8 bytes; one more is refused by the parse (above).
    auto initials = Parsed<CMOXCLIAdduser>("adduser", {"bob", "-fBob", "-m12345678"}, ok);
    ASSERT_TRUE(ok) << S(initials->GetMessage());
    EXPECT_EQ("12345678", S(initials->m_middleInitials));

    // "-w-" means "no password": the value is empty but the flag is set. Without the flag this
    // could not be told from a command line that leaves out -w.
    auto noPassword = Parsed<CMOXCLIAdduser>("adduser", {"bob", "-w-", "-fBob"}, ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(noPassword->m_passwordGiven);
    EXPECT_EQ("", S(noPassword->m_password));

    // The same "-t-" that names a user "-" for adduser clears the tracker login for edituser: both
    // flags are set and the name is empty. The other options are given in part, -cAcme without an
    // address and -pWork:1 without a second phone, to show that the missing halves stay "not
    // given" and so keep their stored values.
    auto edit = Parsed<CMOXCLIEdituser>("eu", {"ann", "-t-", "-cAcme", "-pWork:1", "-uAnna"}, ok);
    ASSERT_TRUE(ok) << S(edit->GetMessage());
    EXPECT_TRUE(edit->m_trackerUserGiven && edit->m_trackerPasswordGiven);
    EXPECT_EQ("", S(edit->m_trackerUser));
    EXPECT_TRUE(edit->m_companyGiven);
    EXPECT_FALSE(edit->m_addressGiven);
    EXPECT_TRUE(edit->m_firstPhoneGiven);
    EXPECT_FALSE(edit->m_secondPhoneGiven);
    EXPECT_FALSE(edit->m_emailGiven);
    EXPECT_TRUE(edit->m_newUserNameGiven);
    EXPECT_EQ("Anna", S(edit->m_newUserName));

    // The counterpart: with just -f given, the other flags must stay false, or an edit of the
    // first name would overwrite fields the user never mentioned.
    auto only = Parsed<CMOXCLIEdituser>("edituser", {"ann", "-fAnn"}, ok);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(only->m_companyGiven || only->m_emailGiven || only->m_firstPhoneGiven || only->m_passwordGiven ||
                 only->m_trackerUserGiven);

    // In -f a sign applies to the name after it, so "+get-checkin" grants one command and revokes
    // another, and a second -f adds to the first instead of replacing it. Grants and revocations
    // are kept in two sets: get and History make up 0x8 | 0x80, checkin makes 0x10. The backslash
    // in the repository path becomes "/".
    auto sr = Parsed<CMOXCLISecureRepository>("sr", {"-gQA", "-f+get-checkin", "-f+History", "-pMain\\src"}, ok);
    ASSERT_TRUE(ok) << S(sr->GetMessage());
    EXPECT_EQ(0x8u | 0x80u, sr->m_grant.GetBits());
    EXPECT_EQ(0x10u, sr->m_revoke.GetBits());
    EXPECT_EQ("Main/src", S(sr->m_repository));
}

// Help is compared by its beginning and its end, so the long text between them may change without
// touching the test. Asking for help exits with 1 although it is no error: the text goes to
// standard output and standard error stays empty.
TEST(UserParse, HelpGoesToStandardOutputWithPlaceholdersReplaced) {
    tmoxtest::TempHome home;
    struct Row {
        std::vector<std::string> args;
        const char* first;
        const char* last;
        // Whether the help describes -y. False for passwd alone, which refuses that option.
        bool userOption;
    } rows[] = {
        {{"au", "-h"}, "\nSyntax:\ntmox adduser Username [-fFirstName]", "disable for this command.\n", true},
        {{"edituser", "-H"}, "\nSyntax:\ntmox edituser Username", "disable for this command.\n", true},
        {{"lsuser", "-h"}, "\nSyntax:\ntmox lsuser [User] [-a]", "Display information about joeuser only.\n", true},
        {{"ru", "-h"}, "\nSyntax:\ntmox rmuser Username [-h] [-y[Username:Password|+|=]]", "disable for this command.\n",
         true},
        {{"rtu", "-h"}, "\nSyntax:\ntmox retrieveuser Username1", "disable for this command.\n", true},
        {{"pw", "-h"}, "\nSyntax:\ntmox passwd [-h] [-uUsername]", "disable for this command.\n", false},
        {{"sr", "-h"}, "\nSyntax:\ntmox securerepository [-a|-a-]", "but not check them in.\n", true},
        {{"resetmainlinesecurity", "-h"}, "\nSyntax:\ntmox resetmainlinesecurity Mainline",
         "disable for this command.\n", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0]);
        auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), row.args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ(0u, r.out.find(row.first)) << r.out;
        // Guards the line below: the sizes are unsigned, so an output shorter than the expected
        // ending would wrap the subtraction around and make substr throw instead of reporting a
        // plain failure.
        ASSERT_GE(r.out.size(), std::string(row.last).size());
        EXPECT_EQ(row.last, r.out.substr(r.out.size() - std::string(row.last).size())) << r.out;
        // USEROPTION is a placeholder inside the help texts. If it shows up in the output, the
        // replacement did not take place.
        EXPECT_FALSE(Has(r.out, "USEROPTION"));
        EXPECT_EQ(row.userOption, Has(r.out, "-y:   Tavrin MOX username and password.")) << r.out;
        EXPECT_EQ("", r.err);
    }
}

// gtest builds a new fixture object for each test, so a test starts with its own home and its own
// server, and users or security changed in one test are not seen by another. Within a test the
// steps share that server and often depend on the ones before them.
class UserTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so tests need not check the
    // server themselves. The arguments name just the user ann; Carl, Dana, the group Reviewers and
    // the directory's Gina and Hal, which the tests expect, are supplied by the server itself.
    void SetUp() override {
        ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line", "repo Main/src",
                                    "--line", "branch Dev Main"}))
            << m_server.error();
    }
    // The port is known once the server has started, so the option is built on demand and not kept
    // as a constant.
    std::string Z() const { return "-z127.0.0.1:" + std::to_string(m_server.port()); }
    // Takes the arguments by value because it appends the address and the logon to them. The
    // default logon is ann's; passing another one is how the tests prove that a password works.
    // The input goes to standard input without a terminal, which is enough for y/n questions but
    // not for password prompts.
    tmoxtest::ProgramResult Run(std::vector<std::string> args, const std::string& logon = "-yann:pw",
                                const std::string& input = "") {
        args.push_back(Z());
        args.push_back(logon);
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, input);
    }
    // For steps that must succeed silently. The ASSERT returns from this helper alone, so after a
    // failure the calling test goes on and may report follow-up failures; look at the first one.
    // The list must not be empty, as args[0] names the command in the message.
    void Ok(const std::vector<std::string>& args) {
        auto r = Run(args);
        ASSERT_EQ(0, r.exitCode) << args[0] << ": " << r.err;
        EXPECT_EQ("", r.err);
    }
    // Declared before the server so that it is created first and destroyed last.
    tmoxtest::TempHome m_home;
    tmoxtest::DevServer m_server;
};

// Follows one user through his whole life: added, listed, edited, renamed and removed. The
// listings are compared in full, including headings without a value, so a changed label, column or
// order shows up here.
TEST_F(UserTest, AddListEditRenameAndRemoveAUser) {
    auto r = Run({"lsuser"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("User name:                ann\nUser name:                Carl\nUser name:                Dana\n", r.out);

    Ok({"adduser", "bob", "-fBob", "-mQ", "-lBrown", "-nFirst note", "-w-", "-tbb:trk", "-eInternet:bob@x.org",
        "-pWork:111;Mobile:222", "-cAcme:1 Main St"});
    // Finds bob although the name is typed in capitals, and prints it as it was stored. -o shows
    // the full record, so the fields left empty appear too, such as the groups and the old user
    // names.
    r = Run({"lu", "BOB", "-o"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(
        "User name:                bob\n"
        " Full name:               Bob Q Brown\n"
        " Notes:                   First note\n"
        " Activated?               yes\n"
        " Company name:            Acme\n"
        " Company address:\n"
        "1 Main St\n"
        " Email type:              Internet\n"
        " Email address:           bob@x.org\n"
        " Phone #1 type:           Work\n"
        " Phone #1 number:         111\n"
        " Phone #2 type:           Mobile\n"
        " Phone #2 number:         222\n"
        " Security groups:         \n"
        " Pelcor ALM username:     bb\n"
        " Working directories:     \n"
        " Old usernames:           \n",
        r.out);
    EXPECT_EQ("", r.err);

    // Only what is given changes; a rename keeps the former name.
    Ok({"edituser", "bob", "-lBlack", "-uRobert", "-t-"});
    // Shows what the edit left alone: "Bob Q Black" has the old first name and initial with the
    // new last name, and the company and phones are unchanged. The tracker name is blank because
    // -t- cleared it, and "bob" has moved to the old user names.
    r = Run({"lsuser", "robert", "-f", "-c", "-p", "-t", "-d"});
    EXPECT_EQ(
        "User name:                Robert\n"
        " Full name:               Bob Q Black\n"
        " Company name:            Acme\n"
        " Company address:\n"
        "1 Main St\n"
        " Phone #1 type:           Work\n"
        " Phone #1 number:         111\n"
        " Phone #2 type:           Mobile\n"
        " Phone #2 number:         222\n"
        " Pelcor ALM username:     \n"
        " Old usernames:           bob\n",
        r.out);

    // The lines come in a fixed order, not in that of the options: -s stands before -a here, yet
    // "Activated?" is printed before the groups.
    r = Run({"lsuser", "carl", "-s", "-a"});
    EXPECT_EQ("User name:                Carl\n Activated?               yes\n Security groups:         Reviewers\n",
              r.out);

    Ok({"ru", "robert"});
    // The new name must be unknown after the removal, with the error on standard error and nothing
    // listed.
    r = Run({"lsuser", "Robert"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("User Robert not found.\n", r.err);
    EXPECT_EQ("", r.out);
}

// These command lines parse, so the refusals come from the state on the server: a name that is
// taken or one that does not exist. The rows share one server, and as each is refused, none
// changes what the next one finds.
TEST_F(UserTest, ServerRefusalsAndTheTruncationWarning) {
    struct Row {
        std::vector<std::string> args;
        const char* err;
    } rows[] = {
        {{"adduser", "Carl", "-fC"}, "User Carl already exists.\n"},
        {{"edituser", "nobody", "-fN"}, "User nobody not found.\n"},
        {{"edituser", "ann", "-uDana"}, "User Dana already exists.\n"},
        {{"rmuser", "nobody"}, "User nobody not found.\n"},
        {{"retrieveuser", "Carl"}, "Duplicate user!\n\n"},
        {{"retrieveuser", "Nobody"}, "Global user Nobody not found.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0] + " " + row.args[1]);
        auto r = Run(row.args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ(std::string(row.err), r.err);
        EXPECT_EQ("", r.out);
    }
    // A long first name is accepted; the warning only shows under batch.
    auto r = Run({"adduser", "long", "-f" + std::string(33, 'x')});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.err);
    EXPECT_EQ("", r.out);
}

// The directory's users are a separate list from the server's own. Retrieving copies them over,
// and -g then leaves out those who are already users, so the same command lists two people at
// first and nobody at the end.
TEST_F(UserTest, GlobalUsersAreListedAndRetrieved) {
    auto r = Run({"lsuser", "-g", "-e", "-c"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(
        "User name:                Gina\n Company name:            Directory Inc\n"
        " Email type:              Internet\n Email address:           gina@directory.example\n"
        "User name:                Hal\n Company name:            Directory Inc\n"
        " Email type:              Internet\n Email address:           hal@directory.example\n",
        r.out);

    // An existing user is no candidate for retrieval. This text goes to standard output while the
    // exit code still tells of the failure, unlike the refusals of the other user commands.
    r = Run({"lsuser", "-g", "carl"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("carl is already a Tavrin MOX user.\n\n", r.out);
    EXPECT_EQ("", r.err);

    r = Run({"retrieveuser", "gina", "Hal"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    // Joining both streams checks in one comparison that each of them is empty.
    EXPECT_EQ("", r.out + r.err);
    // Gina and Hal were the whole directory list, and both have been retrieved, so nothing is left
    // to print; an empty list is a success.
    r = Run({"lsuser", "-g"});
    EXPECT_EQ(0, r.exitCode);
    EXPECT_EQ("", r.out);
    r = Run({"lsuser", "hal", "-f"});
    EXPECT_EQ("User name:                Hal\n Full name:               Hal Ito\n", r.out);
}

// bob's password is set in three ways, by adduser -w, by passwd and by edituser -w, and each time
// a logon as bob proves it. The steps form a chain, since each one needs the password left by the
// step before it.
TEST_F(UserTest, PasswordsSetByAdduserAndPasswdAreTheLogonPasswordsAndNeverShown) {
    const std::string secret = "Kx7-first";
    Ok({"adduser", "bob", "-fBob", "-w" + secret});
    auto r = Run({"lsuser", "bob"}, "-ybob:" + secret);
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_FALSE(Has(r.out + r.err, secret));

    // passwd asks the current password, then the new one twice, unseen.
    const std::string changed = "Zq9-second";
    // Run would add -y, which passwd refuses, so the address is passed directly. The current
    // password authenticates bob, so no other logon is involved.
    r = tmoxtest::RunOnTerminal({"passwd", "-ubob", Z()}, {{"Enter current password: ", secret + "\n"},
                                                           {"Enter new password: ", changed + "\n"},
                                                           {"Confirm new password: ", changed + "\n"}});
    EXPECT_EQ(0, r.exitCode) << r.out;
    // The terminal turns the line end into "\r\n", so the expected text needs the carriage return
    // that piped runs do not show.
    EXPECT_TRUE(Has(r.out, "passwd: Changing Tavrin MOX password for bob\r\nEnter current password: ")) << r.out;
    EXPECT_TRUE(Has(r.out, "The password was changed. You may want to update the username and password")) << r.out;
    // What is typed would appear in the terminal's output if the prompts echoed it, so these two
    // checks prove that they do not.
    EXPECT_FALSE(Has(r.out, secret));
    EXPECT_FALSE(Has(r.out, changed));

    // Both directions are needed: the old password must be refused and the new one accepted.
    // Either check alone would also hold if the server had kept both or dropped both.
    r = Run({"lsuser", "bob"}, "-ybob:" + secret);
    EXPECT_EQ(1, r.exitCode);
    r = Run({"lsuser", "bob"}, "-ybob:" + changed);
    EXPECT_EQ(0, r.exitCode) << r.err;

    // edituser -w sets another user's password.
    Ok({"edituser", "bob", "-wThird3"});
    EXPECT_EQ(0, Run({"lsuser", "bob"}, "-ybob:Third3").exitCode);

    // A mismatch three times sends nothing.
    r = tmoxtest::RunOnTerminal({"passwd", "-ubob", Z()}, {{"Enter current password: ", "Third3\n"},
                                                           {"Enter new password: ", "a\n"},
                                                           {"Confirm new password: ", "b\n"},
                                                           {"Enter new password: ", "a\n"},
                                                           {"Confirm new password: ", "b\n"},
                                                           {"Enter new password: ", "a\n"},
                                                           {"Confirm new password: ", "b\n"}});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.out, "Your new password does not match the confirmation password.  Please try again."));
    EXPECT_TRUE(Has(r.out, "Too many failures - try later.")) << r.out;
    // The password from before the failed run still logs on, which proves that no change reached
    // the server.
    EXPECT_EQ(0, Run({"lsuser", "bob"}, "-ybob:Third3").exitCode);
}

// setclient stores the logon and the address, so passwd can run here with neither -u nor -z.
// Changing the stored user's own password has to update the settings as well, or the next run
// would log on with the old one.
TEST_F(UserTest, PasswdOfTheStoredUserUpdatesTheClientSettings) {
    ASSERT_EQ(0, tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"setclient", "-yann:pw", Z()}).exitCode);
    auto r = tmoxtest::RunOnTerminal({"pw"}, {{"Enter current password: ", "pw\n"},
                                              {"Enter new password: ", "Fresh1\n"},
                                              {"Confirm new password: ", "Fresh1\n"}});
    EXPECT_EQ(0, r.exitCode) << r.out;
    EXPECT_TRUE(Has(r.out, "Your password was changed.")) << r.out;
    EXPECT_FALSE(Has(r.out, "Fresh1"));
    // The stored password is scrambled and is the one the next run logs on with.
    const std::string settings = tmoxtest::TempDir::read(m_home.path() + "/.corvane/vrmoxclient.conf");
    EXPECT_FALSE(Has(settings, "Fresh1"));
    // Called without Run so that no logon or address is added. It succeeds just when the stored
    // settings hold the new password in a form the client can turn back into a valid logon.
    r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"lsuser", "ann"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("User name:                ann\n", r.out);
}

// A bare -w means "ask for it", in contrast to -w- for an empty password and -w followed by the
// password itself. The password is asked twice, is not echoed, and is then proved by a logon as
// the new user.
TEST_F(UserTest, AddUserPasswordPromptOnATerminal) {
    auto r = tmoxtest::RunOnTerminal({"adduser", "eve", "-fEve", "-w", Z(), "-yann:pw"},
                                     {{"Enter user's password: ", "Ev3\n"}, {"Confirm user's password: ", "Ev3\n"}});
    EXPECT_EQ(0, r.exitCode) << r.out;
    EXPECT_FALSE(Has(r.out, "Ev3"));
    EXPECT_EQ(0, Run({"lsuser", "eve"}, "-yeve:Ev3").exitCode);
    // Without a terminal nothing can be typed unseen: refused.
    r = Run({"adduser", "fay", "-fFay", "-w"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "adduser error: Too many failures - try later.\n")) << r.err;
}

// Builds up the security of one repository step by step. The first listing shows both kinds of
// entry: OtherGroups with settings of its own and Reviewers inheriting from Main. QA exists as a
// group from the start but is not part of the repository until sr -a adds it.
TEST_F(UserTest, RepositorySecurityIsListedAndChanged) {
    Ok({"addgroup", "QA"});
    auto r = Run({"securerepository", "-pMain/src", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(
        "Mainline branch:          Main\n"
        "Branch:                   Main\n"
        "Repository:               Main/src\n"
        "This repository is using security that applies to only this branch and branches\n"
        "that have selected to inherit it.\n"
        " Group: OtherGroups  <not inherit security>\n"
        "  Enabled Files Commands: RepoListVisible, Get\n"
        " Group: Reviewers  <inherit security from: Main>\n"
        "  Enabled Files Commands: RepoListVisible, Get,\n" +
            kBlanks26 + "History\n\n",
        r.out);

    // The rows run in order and build on each other. QA can be given commands once -a has added
    // it, and a second -a is refused. Added, it has no permissions, so "+get" alone is refused for
    // want of RepoListVisible, while a row granting both together passes. The next row takes
    // checkin away and adds changefilestate, which leaves RepoListVisible, Get and
    // ChangeFileState.
    struct Row {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    } rows[] = {
        {{"sr", "-pMain/src", "-bMain", "-gNoSuch"}, 1, "securerepository error: Unknown group - NoSuch\n\n"},
        {{"sr", "-pMain/src", "-bMain", "-gQA", "-f+get"}, 1,
         "securerepository error: Group QA is not applied to the repository. \nYou must add the group to the "
         "repository first.\n\n"},
        {{"sr", "-pMain/src", "-bMain", "-gQA", "-a"}, 0, ""},
        {{"sr", "-pMain/src", "-bMain", "-gQA", "-a"}, 1,
         "securerepository error: Group QA already exists and has its own settings in the repository. \nCannot add "
         "the group again.\n\n"},
        {{"sr", "-pMain/src", "-bMain", "-gQA", "-f+get"}, 1,
         "securerepository error: Need permission RepoListVisible for other permissions to be useful.\n\n"},
        {{"sr", "-pMain/src", "-bMain", "-gQA", "-f+RepoListVisible+get+checkin"}, 0, ""},
        {{"sr", "-pMain/src", "-bMain", "-gQA", "-f-checkin+changefilestate"}, 0, ""},
        {{"sr", "-pMain/src", "-bMain", "-gReviewers", "-a"}, 0, ""},
        {{"sr", "-pMain/nope", "-bMain"}, 1, "securerepository error: Unable to find repository Main/nope in the "
                                             "branch Main.\n\n"},
        {{"sr", "-pMain/src", "-bNoBranch"}, 1, "securerepository error: NoBranch - Branch not found.\n"},
    };
    for (const Row& row : rows) {
        // Shows the last argument of the row alone. Several rows end in "-a" or "-bMain", so the
        // message printed with the exit code helps to tell them apart.
        SCOPED_TRACE(row.args.back());
        r = Run(row.args);
        EXPECT_EQ(row.exitCode, r.exitCode) << r.err;
        EXPECT_EQ(row.err, r.err);
    }
    // With a group named and no change asked for, sr lists that group alone, and the group is
    // found in any case. The three commands are the net result of the rows above; the last one
    // wraps below the first.
    r = Run({"sr", "-pMain/src", "-bMain", "-gqa"});
    EXPECT_EQ(
        "Mainline branch:          Main\nBranch:                   Main\nRepository:               Main/src\n"
        "This repository is using security that applies to only this branch and branches\n"
        "that have selected to inherit it.\n"
        " Group: QA  <not inherit security>\n"
        "  Enabled Files Commands: RepoListVisible, Get,\n" +
            kBlanks26 + "ChangeFileState\n\n",
        r.out);
    // The inherited entry became the group's own with the same permissions.
    r = Run({"sr", "-pMain/src", "-bMain", "-gREVIEWERS"});
    EXPECT_TRUE(Has(r.out, " Group: Reviewers  <not inherit security>\n  Enabled Files Commands: RepoListVisible, "
                           "Get,\n" + kBlanks26 + "History\n"))
        << r.out;

    // -f-all clears everything and is accepted; -a- removes the entry.
    Ok({"sr", "-pMain/src", "-bMain", "-gQA", "-f-all"});
    // Clearing the commands does not take the group out: the entry stays in the listing with an
    // empty command list. It takes -a- to remove it, as the next steps show.
    r = Run({"sr", "-pMain/src", "-bMain", "-gQA"});
    EXPECT_TRUE(Has(r.out, " Group: QA  <not inherit security>\n  Enabled Files Commands: \n")) << r.out;
    Ok({"sr", "-pMain/src", "-bMain", "-gQA", "-a-"});
    r = Run({"sr", "-pMain/src", "-bMain"});
    EXPECT_FALSE(Has(r.out, "QA")) << r.out;

    // A branch that inherits its parent's security is listed, not changed,
    // and the run says so and fails.
    r = Run({"sr", "-pMain/src", "-bDev", "-gQA", "-a"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("securerepository error: This repository is inheriting security from its parent branch. You must go "
              "to \nthe parent branch to change this security.\n\n",
              r.err);
    EXPECT_TRUE(Has(r.out, "This repository is inheriting security from its parent branch.\n")) << r.out;
    EXPECT_FALSE(Has(r.out, "QA")) << r.out;
    // Only listed, it succeeds.
    r = Run({"sr", "-pMain/src", "-bDev"});
    EXPECT_EQ(0, r.exitCode) << r.err;
}

// Run from a working folder, sr finds the branch and repository by itself, so the options -p and
// -b are left out. That takes two preparations: the metadata in the folder and the working
// directory known to the server.
TEST_F(UserTest, SecurityForAllBranchesNeedsTheWorkingDirectoryAndAConfirmation) {
    tmoxtest::TempDir work;
    {
        // Kept in its own block so that this object is destroyed before tmox is started in the
        // folder and looks for the metadata itself.
        CMOXClientHiddenFile metadata{CZQString(work.path().c_str())};
        ASSERT_TRUE(metadata.CreateHiddenFile(CZQString("Main"), CZQString("Main/src"), CZQString(""), 4));
    }
    Ok({"workdir", work.path(), "Main/src", "-bMain"});
    InFolder here(work.path());
    ASSERT_TRUE(here.ok());
    // Neither -p nor -b is given: the heading of the listing shows that Main and Main/src were
    // taken from the folder.
    auto r = Run({"securerepository"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(0u, r.out.find("Mainline branch:          Main\nBranch:                   Main\n"
                             "Repository:               Main/src\n"))
        << r.out;

    // With -o the listing is about no single branch, so the "Branch:" line is left blank. Reading
    // needs no confirmation; the change below does.
    r = Run({"sr", "-o"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.out, "Branch:                   \n"
                           "Repository:               Main/src\n"
                           "This repository is using the overal (all branches) security.\n"))
        << r.out;
    // A change to the security of all branches asks first (a pipe answers
    // too); a no ends the run with the command's prefix alone.
    r = Run({"sr", "-o", "-gReviewers", "-a"}, "-yann:pw", "n\n");
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("securerepository error: \n", r.err);
    EXPECT_TRUE(Has(r.out, "Are you sure you want to modify? (y/n)")) << r.out;
    const std::string z = Z();
    // The same change confirmed on a terminal: the answer is typed once the question has appeared.
    // Reviewers then stands with settings of its own, which shows that the yes led to a change.
    r = tmoxtest::RunOnTerminal({"sr", "-o", "-gReviewers", "-a", z, "-yann:pw"}, "Are you sure you want to modify? (y/n)",
                                "y\n");
    EXPECT_EQ(0, r.exitCode) << r.out;
    EXPECT_TRUE(Has(r.out, " Group: Reviewers  <not inherit security>")) << r.out;
    // -r asks in Parse; a no ends the run and says nothing more.
    r = Run({"sr", "-r"}, "-yann:pw", "n\n");
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("", r.err);
    EXPECT_TRUE(Has(r.out, "recursively inherit")) << r.out;
}

// sr -o -r asks two confirmations in one run: the recursive inheritance
// (while parsing) and the change to the security of all branches. The end
// of input is a bad answer to each of them, the second too when the input
// ended at the first: three end it with "Too many failures. Try later!"
// and the command fails saying the security was not changed.
TEST_F(UserTest, TheEndOfInputIsABadAnswerToASecondConfirmationToo) {
    tmoxtest::TempDir work;
    {
        CMOXClientHiddenFile metadata{CZQString(work.path().c_str())};
        ASSERT_TRUE(metadata.CreateHiddenFile(CZQString("Main"), CZQString("Main/src"), CZQString(""), 4));
    }
    Ok({"workdir", work.path(), "Main/src", "-bMain"});
    InFolder here(work.path());
    ASSERT_TRUE(here.ok());
    const std::string recursive =
        "Are you sure you want all child repositories to recursively inherit the \nsecurity permissions in this "
        "repository? (y/n)";
    const std::string allBranches =
        "This repository is using security that applies to all branches. Modifying \nsecurity here will affect "
        "all branches. Are you sure you want to modify? (y/n)";
    const std::string bad = "*** Incorrect input. Try again.\n";
    const std::string tooMany = "Too many failures. Try later!\n";
    // The rows trace the three tries. For "y\nmaybe\n" the first question is answered, "maybe" is
    // the first bad answer to the second one and the end of input gives two more: three in all,
    // the same output as with "y\n". A "y" without a line end still counts as yes. If the first
    // question fails, the command's prefix is missing, because that one is asked while parsing.
    // The row that answers both stands last, after the ones that change nothing.
    const struct Row {
        const char* name;
        std::string input;
        int exitCode;
        std::string out;
        std::string err;
    } rows[] = {
        {"the input ended before the first", "", 1, recursive + bad + recursive + bad + recursive + bad,
         tooMany},
        {"the input ended at the first", "y", 1,
         recursive + allBranches + bad + allBranches + bad + allBranches + bad,
         tooMany + "securerepository error: \n"},
        {"the input ends at the second", "y\n", 1,
         recursive + allBranches + bad + allBranches + bad + allBranches + bad,
         tooMany + "securerepository error: \n"},
        {"a bad answer, then the end", "y\nmaybe\n", 1,
         recursive + allBranches + bad + allBranches + bad + allBranches + bad,
         tooMany + "securerepository error: \n"},
        {"both answered", "y\ny\n", 0, recursive + allBranches + "Mainline branch:          Main\n", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto r = Run({"sr", "-o", "-r"}, "-yann:pw", row.input);
        EXPECT_EQ(row.exitCode, r.exitCode) << r.err;
        // After two answers the listing follows, so just the questions and its first line are
        // compared. A failed run has to match in full, since one question too many or too few
        // would show there.
        if (row.exitCode == 0)
            EXPECT_EQ(0u, r.out.find(row.out)) << r.out;
        else
            EXPECT_EQ(row.out, r.out);
        EXPECT_EQ(row.err, r.err);
    }
}

// The yes and the no have to differ in effect: a no ends with exit code 1 and no error text, a yes
// carries out the reset.
TEST_F(UserTest, ResetMainlineSecurityAsksFirst) {
    auto r = Run({"resetmainlinesecurity", "Main"}, "-yann:pw", "n\n");
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("", r.err);
    EXPECT_TRUE(Has(r.out, "This will reset security for the \"Main\" mainline.")) << r.out;
    const std::string z = Z();
    r = tmoxtest::RunOnTerminal({"resetmainlinesecurity", "Main", z, "-yann:pw"},
                                "This will reset security for the \"Main\" mainline.", "y\n");
    EXPECT_EQ(0, r.exitCode) << r.out;
    // The mainline's name is looked up after the confirmation: the question appears even for one
    // that does not exist, and "not found" comes after the yes. On a terminal the error text
    // arrives in the same output as the rest.
    r = tmoxtest::RunOnTerminal({"resetmainlinesecurity", "Nope", z, "-yann:pw"},
                                "Are you sure you want to continue? [Y/N]", "y\n");
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.out, "Mainline Nope not found.")) << r.out;
}

// Makes the server answer one type of request with an error and checks how far the command gets. A
// failed group lookup costs lsuser -s just the group names: it still lists all three users and
// exits with 0, with the server's text on standard error. In the other rows the failing request is
// one the command cannot do without, so it prints nothing and exits with 1.
TEST(UserFaults, FailedGroupLookupLeavesTheLineEmptyAndTheListingGoesOn) {
    tmoxtest::TempHome home;
    struct Row {
        // The number of the request type that fails, kept as text because it goes into the
        // server's option as well as into the expected message.
        const char* type;
        std::vector<std::string> args;
        int exitCode;
        std::string out;
    } rows[] = {
        {"1544",
         {"lsuser", "-s"},
         0,
         "User name:                ann\n Security groups:         \nUser name:                Carl\n"
         " Security groups:         \nUser name:                Dana\n Security groups:         \n"},
        {"1541", {"lsuser"}, 1, ""},
        {"1629", {"lsuser", "-g"}, 1, ""},
        {"1608", {"sr", "-pMain", "-bMain"}, 1, ""},
        {"1539", {"adduser", "bob", "-fB"}, 1, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " " + row.args[0]);
        // A new server for each row, since the fault is fixed when the server starts.
        tmoxtest::DevServer server;
        ASSERT_TRUE(server.Start({"--user", "ann:pw", "--line", "mainline Main", "--fault",
                                  std::string("error-type=") + row.type}))
            << server.error();
        // The rows serve as the table of expectations, so the address and logon are added to a
        // copy.
        std::vector<std::string> args = row.args;
        args.push_back("-z127.0.0.1:" + std::to_string(server.port()));
        args.push_back("-yann:pw");
        auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
        EXPECT_EQ(row.exitCode, r.exitCode);
        EXPECT_EQ(row.out, r.out);
        EXPECT_TRUE(Has(r.err, std::string("Fault switch: error reply for request type ") + row.type + "."))
            << r.err;
    }
}

// The listing shows every group entry of the record the server sent, one
// that the server marks removed too.
TEST(SecureRepositoryListing, EveryEntryTheServerSentIsListed) {
    tmoxtest::TempHome home;
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line", "repo Main/src", "--line",
                              "group QA - -", "--fault", "security-removed-entry=2"}))
        << server.error();
    // The server needs its fault option at the start, so this test does not use the fixture and
    // adds the address and logon itself.
    auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                  {"sr", "-pMain/src", "-bMain", "-z127.0.0.1:" + std::to_string(server.port()),
                                   "-yann:pw"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(
        "Mainline branch:          Main\n"
        "Branch:                   Main\n"
        "Repository:               Main/src\n"
        "This repository is using security that applies to only this branch and branches\n"
        "that have selected to inherit it.\n"
        " Group: OtherGroups  <not inherit security>\n"
        "  Enabled Files Commands: RepoListVisible, Get\n"
        " Group: Reviewers  <inherit security from: Main>\n"
        "  Enabled Files Commands: RepoListVisible, Get,\n" +
            kBlanks26 + "History\n"
            " Group: QA  <not inherit security>\n"
            "  Enabled Files Commands: \n\n",
        r.out);
}
