// The proxy server, shadow folder and server log commands: their option
// grammar in process, and end to end against the development server.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIProxy.h"
#include "cli/CMOXCLIServerLog.h"
#include "cli/CMOXCLIShadow.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestProxyServer.h"
#include "protocol/CMOXRequestServerLog.h"
#include "protocol/CMOXRequestShadowFolder.h"
#include "protocol/CZQRequestChangeActivation.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXProxyServerItem.h"
#include "records/CShadowFolderStub.h"
#include "records/CZQLogMessage.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::ProgramResult;

using tmoxtest::Text;
using tmoxtest::Has;
// Line breaks made by the console wrapping become blanks again.
std::string Unwrapped(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

// Changes the current folder for the life of the object.
class ScopedCwd {
public:
    explicit ScopedCwd(const std::string& path) {
        char buf[PATH_MAX];
        if (getcwd(buf, sizeof buf)) m_old = buf;
        m_ok = chdir(path.c_str()) == 0;
    }
    ~ScopedCwd() {
        if (!m_old.empty() && chdir(m_old.c_str()) != 0) ADD_FAILURE() << "cannot return to " << m_old;
    }
    bool ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok = false;
};

using tmoxtest::RunOnTerminal;

// ============================================================ option lists

// Members the parse tests look at.
struct EditProxyProbe : CMOXCLIEditProxy {
    using CMOXCLIEditProxy::m_addUsers;
    using CMOXCLIEditProxy::m_address;
    using CMOXCLIEditProxy::m_autoPreCache;
    using CMOXCLIEditProxy::m_deleteUsers;
    using CMOXCLIEditProxy::m_encryptMaster;
    using CMOXCLIEditProxy::m_port;
    using CMOXCLIEditProxy::m_preCacheGiven;
    using CMOXCLIEditProxy::m_proxyName;
};
struct MkShadowProbe : CMOXCLIMkShadow {
    using CMOXCLIMkShadow::m_branch;
    using CMOXCLIMkShadow::m_eolFormat;
    using CMOXCLIMkShadow::m_eolGiven;
    using CMOXCLIMkShadow::m_fileDate;
    using CMOXCLIMkShadow::m_recursive;
    using CMOXCLIMkShadow::m_repository;
    using CMOXCLIMkShadow::m_shadowPath;
};
struct EditMailProbe : CMOXCLIEditmailqueue {
    using CMOXCLIEditmailqueue::m_all;
    using CMOXCLIEditmailqueue::m_delete;
    using CMOXCLIEditmailqueue::m_messageId;
};
struct UpdateShadowProbe : CMOXCLIUpdateShadow {
    using CMOXCLIUpdateShadow::m_branch;
    using CMOXCLIUpdateShadow::m_repository;
};

// The argument list of a command line: program, name, arguments.
std::unique_ptr<CZQStringList> MakeArgs(const char* name, const std::vector<std::string>& args) {
    std::unique_ptr<CZQStringList> list(new CZQStringList());
    list->AddStringToList("tmox");
    list->AddStringToList(name);
    for (const std::string& a : args) list->AddStringToList(a.c_str());
    return list;
}
#define ArgList(name, ...) (*MakeArgs(name, __VA_ARGS__))

class AdminParse : public ::testing::Test {
protected:
    void SetUp() override {
        CMOXCLIParseUtils::SetConsoleInput(-1);
        m_cwd.reset(new ScopedCwd(m_dir.path()));
        ASSERT_TRUE(m_cwd->ok());
    }
    void TearDown() override {
        m_cwd.reset();
        CMOXCLIParseUtils::SetConsoleInput(0);
    }
    // A working-directory metadata file in the current folder.
    void WriteHiddenFile(const char* branch, const char* repository) {
        CMOXClientHiddenFile hidden(CZQString(m_dir.path().c_str()));
        ASSERT_TRUE(hidden.CreateHiddenFile(CZQString(branch), CZQString(repository), CZQString("id"), 1));
    }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_dir;
    std::unique_ptr<ScopedCwd> m_cwd;
};

// What the server log and mail queue commands send, byte for byte: a page
// of the filtered log, its removal up to a time and whole, the queue, a
// message resent and every message removed.
TEST(ServerLogRequests, OnTheWire) {
    tmoxtest::TempHome home;
    const tmoxtest::RecordedServer server({"--line", "mainline Demo"});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
             {"lsserverlog"},
             {"lsl", "-l3", "-t2", "-a", "-p2", "-s10", "-f3"},
             {"rmserverlog", "-t2021030108:10:00"},
             {"rsl", "-a"},
             {"lsmailqueue"},
             {"emq", "12", "-r"},
             {"editmailqueue", "-a", "-d"},
         })
        server.Tmox(run);
    const std::vector<std::string> sentLogPages = {
        "05000000000000000000000014000000010000",
        "0300000001000000010000000a000000030001",
    };
    EXPECT_EQ(sentLogPages, record.All(CMOXGetFilteredServerLog::kType));
    const std::vector<std::string> sentLogClears = {
        "00010000b03a62b32d42",
        "01000000000000000000",
    };
    EXPECT_EQ(sentLogClears, record.All(CMOXClearServerLog::kType));
    const std::vector<std::string> sentMailLists = {
        "",
        "",
    };
    EXPECT_EQ(sentMailLists, record.All(CZQRequestMailList::kType));
    const std::vector<std::string> sentMailProcesses = {
        "010004000000010000000c00000000",
        "01000400000002000000070000000c00000001",
    };
    EXPECT_EQ(sentMailProcesses, record.All(CZQRequestMailProcess::kType));
}

// What the proxy and shadow folder commands send, byte for byte (the proxy
// password scrambled): a proxy added, changed, listed and removed; shadow
// folders made, listed, changed and removed.
TEST(AdminRequests, OnTheWire) {
    tmoxtest::TempHome home;
    const tmoxtest::RecordedServer server(
        {"--line", "mainline Demo", "--line", "branch Dev Demo", "--line", "repo Demo/src"});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
             {"addproxy", "NewOne", "host.example:5000", "-psecret1", "-u+bob:+carl:-zed", "-cEveryDay",
              "-t10:30:00", "-r", "-i2.5", "-s0", "-a-1", "-m20"},
             {"lsproxy"},
             {"editproxy", "NewOne", "-u+dan:-bob", "-n-", "-o", "-l40000", "-daddr2"},
             {"rmproxy", "LocalProxy"},
             {"mkshadow", "/srv/s3", "-w-", "-tmodify", "-r", "-pDemo/src", "-bDev"},
             {"lsshadow", "-a"},
             {"lss", "-pDemo/src", "-bDev"},
             {"editshadow", "-l/srv/s3", "-wWindowsAppend", "-tcheckin", "-r"},
             {"editshadow", "Demo", "-bDemo", "-f"},
         })
        server.Tmox(run);
    RunOnTerminal(server.Args({"rmshadow", "-l/srv/shadow/web2"}), "[Y/N]", "y\n");
    RunOnTerminal(server.Args({"rmshadow", "Demo", "-a", "-bDev"}), "[Y/N]", "y\n");
    // The proxy's times are the clock's: left out of the comparison.
    std::vector<std::string> changes;
    for (const std::string& hex : record.All(CMOXRequestChangeProxyServerItem::kType)) {
        CMOXRequestChangeProxyServerItem sent;
        EXPECT_TRUE(tmoxtest::RequestRecord::ReadHex(hex, sent));
        if (CMOXProxyServerItem* item = sent.m_item.Get()) {
            item->m_preCacheTime = item->m_lastConnected = CVRDateTime();
            item->m_firstBookkeepingTime = item->m_secondBookkeepingTime = CVRDateTime();
        }
        changes.push_back(tmoxtest::RequestHex(sent));
    }
    const std::vector<std::string> sentProxyChanges = {
        "0101ffffffff0000060000004e65774f6e65881300000000000004400000000000000000000000000000f0bf01010000"
        "000000000000000001000107000000736563726574310c000000686f73742e6578616d706c6500000000000000000000"
        "0000000000000000000000000000000000000034400200000003000000626f62040000006361726c0000000000000000"
        "00000000000000000000",
        "0001020000000000060000004e65774f6e65409c00000000000004400000000000000000000000000000f0bf01010000"
        "000000000000000001010007000000736563726574310500000061646472320000000000000000000000000000000000"
        "000000000000000000000000344002000000040000006361726c0300000064616e000000000000000000000000000000"
        "000000",
    };
    EXPECT_EQ(sentProxyChanges, changes);
    const std::vector<std::string> sentGetProxyServerItemList = {
        "00000000",
        "060000004e65774f6e65",
        "0a0000004c6f63616c50726f7879",
    };
    EXPECT_EQ(sentGetProxyServerItemList, record.All(CMOXRequestGetProxyServerItemList::kType));
    const std::vector<std::string> sentSetProxyServerItemDeleted = {
        "040000000100000001000000",
    };
    EXPECT_EQ(sentSetProxyServerItemDeleted, record.All(CMOXRequestSetProxyServerItemDeleted::kType));
    const std::vector<std::string> sentAddShadowFolder = {
        "070000002f7372762f73330800000044656d6f2f7372630300000044657601000000010000000100",
    };
    EXPECT_EQ(sentAddShadowFolder, record.All(CMOXRequestAddShadowFolder::kType));
    const std::vector<std::string> sentGetShadowFolderStubList = {
        "0000000000000000",
        "0800000044656d6f2f73726303000000446576",
        "0400000044656d6f0400000044656d6f",
    };
    EXPECT_EQ(sentGetShadowFolderStubList, record.All(CMOXRequestGetShadowFolderStubList::kType));
    const std::vector<std::string> sentUpdateShadowFolder = {
        "070000002f7372762f7333000000000000000000010200000001030000000101",
        "000000000400000044656d6f0400000044656d6f01000000000000000000000000",
    };
    EXPECT_EQ(sentUpdateShadowFolder, record.All(CMOXRequestUpdateShadowFolder::kType));
    const std::vector<std::string> sentRemoveShadowFolder = {
        "00100000002f7372762f736861646f772f776562320000000000000000",
        "01000000000400000044656d6f03000000446576",
    };
    EXPECT_EQ(sentRemoveShadowFolder, record.All(CMOXRequestRemoveShadowFolder::kType));
}

TEST_F(AdminParse, RefusedArgumentListsGiveTheirTextsAndTheSyntax) {
    struct Row {
        const char* command;
        std::vector<std::string> args;
        const char* text;  // after the prefix; wrapping ignored
        bool syntax;
    } rows[] = {
        {"addproxy", {"p1"}, "At least 2 input parameter expected for this command.", true},
        {"ap", {"-x", "h:1"}, "The first input parameter must be proxy server name.", true},
        {"addproxy", {"p", "-x"}, "The second input parameter must be proxy server address and port.", true},
        {"addproxy", {"p", "h:1", "-n-", "-pq"},
         "No value expected following option Encrypt transactions between master server and proxy.", true},
        {"addproxy", {"p", "h:70000", "-pq"}, "Incorrect input format of host address/port.", true},
        {"addproxy", {"p", "h:65536", "-pq"}, "Incorrect input format of host address/port.", true},
        {"addproxy", {"p", "h:1", "-pq", "-cEveryDay"},
         "-t option must be specified since proxy server pre-cache files everyday.", true},
        {"addproxy", {"p", "h:1", "-pq", "extra"}, "Too many arguments.", true},
        {"addproxy", {"p", "h:1", "-pq", "-Q"}, "The entered -Q option is not supported.", true},
        {"addproxy", {"p", "h:1", "-pq", "-inan"}, "Refresh internal expects a valid number.", true},
        {"addproxy", {"p", "h:1", "-pq", "-cSometimes"},
         "Incorrect option format for proxy server auto pre-cache frequency.", true},
        {"addproxy", {"p", "h:1", "-p"}, "password expected.", true},
        // No password option and no terminal to ask on.
        {"addproxy", {"p", "h:1"}, "Too many failures - try later.", true},
        {"editproxy", {}, "At least 1 input parameter expected for this command.", true},
        {"ep", {"-dhost"}, "The first input parameter must be proxy server name.", true},
        {"editproxy", {"p", "-l70000"}, "Proxy server port expects a valid number.", true},
        {"editproxy", {"p", "-l65536"}, "Proxy server port expects a valid number.", true},
        {"editproxy", {"p", "-l0"}, "Proxy server port expects a valid number.", true},
        {"editproxy", {"p", "-lport"}, "Proxy server port expects a valid number.", true},
        {"editproxy", {"p", "-cEveryDay"}, "-t option must be specified since proxy server pre-cache files everyday.",
         true},
        {"editproxy", {"p", "-t25:00:00"}, "Incorrect input format of time (-thh:mm:ss).", true},
        {"editproxy", {"p", "-nx"}, "Incorrect option format of Encrypt transactions between master server and proxy.",
         true},
        {"editproxy", {"p", "-ubob"}, "+/- missed before a user name.", true},
        {"lsproxy", {"a", "b"}, "Too many arguments.", true},
        {"rmproxy", {}, "At least 1 input parameter expected for this command.", true},
        {"rp", {"-x"}, "The first input parameter must be a proxy server name.", true},
        {"rmproxy", {"a", "b"}, "Too many proxy server names.", true},
        {"mkshadow", {}, "At least 1 input parameter expected for this command.", true},
        {"mks", {"-pRepo"}, "The first input parameter must be a path on the server.", true},
        {"mkshadow", {"/srv/s", "extra"}, "Expected option but found \"extra\".", true},
        {"mkshadow", {"/srv/s", "-bMain"}, "when specifying a branch you must also specify a repository path.", true},
        {"mkshadow", {"/srv/s"}, "the hidden file was not found, please specify a repository path and branch.", true},
        {"mkshadow", {"/srv/s", "-pRepo"}, "the hidden file was not found, please specify a branch.", true},
        {"mkshadow", {"/srv/s", "-pRepo", "-bMain", "-wBogus"}, "Incorrect file end-of-line format type.", true},
        {"mkshadow", {"/srv/s", "-pRepo", "-bMain", "-tyesterday"}, "Incorrect value to set local file date.", true},
        {"mkshadow", {"/srv/s", "-pRepo", "-bMain", "-rx"}, "Incorrect option format of Recursive.", true},
        {"lsshadow", {}, "the hidden file was not found, please specify a repository and branch or the -a option.",
         true},
        {"lss", {"-a", "-pRepo"}, "'-a' option can not be used when specifying a repository or branch.", true},
        {"lsshadow", {"word"}, "The \"word\" argument is not recognized.", true},
        {"lsshadow", {"-bMain"}, "when specifying a branch a repository must also be specified.", true},
        {"rmshadow", {}, "At least 3 input parameters are expected for this command.", true},
        {"rms", {"-bMain"}, "The first input parameter must be a repository path.", true},
        {"rmshadow", {"-l/srv/s", "-a"}, "the -a option cannot be used when the -l option is specified.", true},
        {"rmshadow", {"-l/srv/s", "-bMain"},
         "the repository path or branch name cannot be used when the -l option is specified.", true},
        {"rmshadow", {"-l/srv/s", "Repo"}, "Expected option but found \"Repo\".", true},
        {"rmshadow", {"Repo", "-a"}, "the hidden file was not found, please specify a branch.", true},
        {"editshadow", {}, "At least 3 input parameters are expected for this command.", true},
        {"es", {"Repo", "-bMain"}, "Need specify at least one of options -f, -r, -w and -t.", true},
        {"editshadow", {"-l/srv/s", "-bMain", "-f"},
         "when using the -l option the repository path and branch option cannot be specified.", true},
        {"editshadow", {"-f"},
         "the hidden file was not found, please specify a repository and branch or use the -l option.", true},
        {"editshadow", {"-bMain", "-f"}, "when specifying the branch argument the repository path must also be used.",
         true},
        {"editshadow", {"-f", "Repo"}, "Expected option but found \"Repo\".", true},
        {"lsserverlog", {"x"}, "Unknown argument: x.", true},
        {"lsl", {"-fz"}, "Sort field expects a valid number.", true},
        {"lsserverlog", {"-p-2"}, "Page number expects a valid number.", true},
        {"lsserverlog", {"-ay"}, "No value expected following option sort ascending.", true},
        {"lsserverlog", {"-q"}, "The entered -q option is not supported.", true},
        {"rmserverlog", {}, "You need to specify either -a or -t.", true},
        {"rsl", {"-a", "-a"}, "Specify only one of -a and -t.", true},
        {"rmserverlog", {"-a", "-t2020010100:00:00"}, "Specify only one of -a and -t.", true},
        {"rmserverlog", {"-t2020"}, "Incorrect input format of timestamp (-syyyymmddhh:mm:ss).", true},
        {"rmserverlog", {"-ax"}, "No value expected following option delete all.", true},
        {"rmserverlog", {"later"}, "Unknown argument: later.", true},
        {"lsmailqueue", {"x"}, "Too many arguments.", true},
        {"lmq", {"-d"}, "The entered -d option is not supported.", true},
        {"editmailqueue", {}, "Required argument not supplied.", true},
        {"emq", {"-a"}, "Required argument not supplied.", true},
        {"editmailqueue", {"-d"}, "Required argument not supplied.", true},
        {"editmailqueue", {"0", "-d"}, "Too many arguments.", true},
        {"editmailqueue", {"abc", "-d"}, "message id expects a valid number. Too many arguments.", true},
        {"editmailqueue", {"5", "-d", "-x"}, "The entered -x option is not supported.", true},
        {"editmailqueue", {"5", "-dx"}, "No value expected following option delete.", true},
        // 2^32 + 7 would name message 7 in 32 bits.
        {"editmailqueue", {"4294967303", "-d"}, "message id expects a valid number. Too many arguments.", true},
        {"editmailqueue", {"4294967296", "-d"}, "message id expects a valid number. Too many arguments.", true},
    };
    const struct {
        const char* alias;
        const char* name;
    } names[] = {{"ap", "addproxy"},   {"ep", "editproxy"},     {"rp", "rmproxy"}, {"mks", "mkshadow"},
                 {"lss", "lsshadow"},  {"rms", "rmshadow"},     {"es", "editshadow"}, {"lsl", "lsserverlog"},
                 {"rsl", "rmserverlog"}, {"lmq", "lsmailqueue"}, {"emq", "editmailqueue"}};
    for (const Row& row : rows) {
        std::string full = row.command;
        for (const auto& n : names)
            if (full == n.alias) full = n.name;
        SCOPED_TRACE(full + " " + ::testing::PrintToString(row.args));
        std::unique_ptr<CMOXCLICommand> command(CreateCommand(CZQString(row.command)));
        ASSERT_TRUE(command);
        EXPECT_FALSE(command->Parse(ArgList(row.command, row.args)));
        const std::string message = Text(command->GetMessage());
        EXPECT_EQ(0u, message.find(full + " error: ")) << message;
        EXPECT_TRUE(Has(Unwrapped(message), row.text)) << message;
        if (row.syntax) {
            EXPECT_TRUE(Has(message, "\nSyntax:\ntmox " + full + " ")) << message;
        }
        EXPECT_EQ("", Text(command->GetHelpOutMessage()));
        EXPECT_FALSE(Has(message, "USEROPTION"));
    }
}

TEST_F(AdminParse, AcceptedArgumentListsParse) {
    struct Row {
        const char* command;
        std::vector<std::string> args;
    } rows[] = {
        {"lsproxy", {}},
        {"lsproxy", {"LocalProxy"}},
        {"addproxy", {"p", "[::1]:4901", "-pq", "-cEveryDay", "-t23:59:59", "-n", "-r", "-o", "-u+a:-b"}},
        {"addproxy", {"p", "h:1", "-pq", "-c-"}},
        {"addproxy", {"p", "h:65535", "-pq"}},
        {"editproxy", {"p"}},
        {"editproxy", {"p", "-l65535"}},
        {"editproxy", {"p", "-l1"}},
        {"rmproxy", {"p"}},
        {"mkshadow", {"/srv/s", "-pRepo", "-bMain", "-r-", "-wMacAppend", "-tcheckin"}},
        {"lsshadow", {"-a"}},
        {"lsshadow", {"-pRepo", "-bMain"}},
        {"editshadow", {"-l/srv/s", "-f"}},
        {"editshadow", {"Repo", "-bMain", "-r-"}},
        {"lsserverlog", {}},
        {"lsserverlog", {"-a", "-f-3", "-l1", "-p2", "-s5", "-t3"}},
        {"rmserverlog", {"-a"}},
        {"rmserverlog", {"-t2020010100:00:00"}},
        {"lsmailqueue", {}},
        {"editmailqueue", {"7", "-r"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.command) + " " + ::testing::PrintToString(row.args));
        std::unique_ptr<CMOXCLICommand> command(CreateCommand(CZQString(row.command)));
        ASSERT_TRUE(command);
        EXPECT_TRUE(command->Parse(ArgList(row.command, row.args))) << Text(command->GetMessage());
    }
}

TEST_F(AdminParse, EditproxyKeepsOnlyGivenSettingsAndUserLists) {
    EditProxyProbe p;
    ASSERT_TRUE(p.Parse(ArgList("editproxy", {"\"Main Proxy\"", "-l40000", "-u+ann:-bob", "-u+carl", "-n-",
                                              "-dnew.example"})))
        << Text(p.GetMessage());
    EXPECT_EQ("Main Proxy", Text(p.m_proxyName));
    EXPECT_TRUE(p.m_port.given);
    EXPECT_EQ(40000, p.m_port.value);
    EXPECT_TRUE(p.m_encryptMaster.given);
    EXPECT_FALSE(p.m_encryptMaster.value);
    EXPECT_EQ("new.example", Text(p.m_address.value));
    EXPECT_FALSE(p.m_preCacheGiven);
    ASSERT_EQ(2u, p.m_addUsers.GetCount());
    EXPECT_EQ("carl", Text(*p.m_addUsers.GetStringAt(2)));
    ASSERT_EQ(1u, p.m_deleteUsers.GetCount());
    EXPECT_EQ("bob", Text(*p.m_deleteUsers.GetStringAt(1)));
}

TEST_F(AdminParse, EditmailqueueTargetAndActionFollowTheLastWord) {
    struct Row {
        std::vector<std::string> args;
        bool all;
        uint64_t id;
        bool remove;
    } rows[] = {
        {{"12", "-a", "-r"}, true, 0, false},
        {{"-a", "12", "-d"}, false, 12, true},
        {{"12", "-d", "-r"}, false, 12, false},
        {{"12", "-r", "-d"}, false, 12, true},
        {{"3", "12", "-d"}, false, 12, true},
        // The largest id that travels in 32 bits.
        {{"4294967295", "-d"}, false, 4294967295u, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.args));
        EditMailProbe p;
        ASSERT_TRUE(p.Parse(ArgList("editmailqueue", row.args))) << Text(p.GetMessage());
        EXPECT_EQ(row.all, p.m_all);
        EXPECT_EQ(row.id, p.m_messageId);
        EXPECT_EQ(row.remove, p.m_delete);
    }
}

TEST(AdminMailQueue, HostileListsAreRefusedWithoutReadingPastTheEnd) {
    auto bytes = [](const CZQReqBuffer& b) {
        const unsigned char* d = static_cast<const unsigned char*>(b.GetData()) + CZQReqBuffer::kHeaderSize;
        return std::vector<unsigned char>(d, d + b.GetDetailLength());
    };
    std::vector<CMOXCLIQueuedMail> mail;
    CZQReqBuffer none;
    none += -1;
    EXPECT_TRUE(ReadQueuedMailList(bytes(none), mail));
    EXPECT_TRUE(mail.empty());
    CZQReqBuffer huge;
    huge += 0x7FFFFFFF;
    EXPECT_FALSE(ReadQueuedMailList(bytes(huge), mail));
    EXPECT_FALSE(ReadQueuedMailList({}, mail));
    // One message whose recipient count is far beyond its bytes.
    CZQReqBuffer one;
    one += 1;
    one += 5u;
    one += static_cast<unsigned char>(0);
    one += static_cast<unsigned char>(0);
    for (int i = 0; i < 4; ++i) one += CZQString(i == 2 ? "Subject" : "");
    one += static_cast<unsigned char>(0);
    one += static_cast<short>(3);
    CVRDateTime when;
    when.SetDateTime(2021, 1, 2, 3, 4, 5);
    one += when;
    one += when;
    one += CZQString("");
    one += static_cast<unsigned char>(0);
    one += 1000000;
    EXPECT_FALSE(ReadQueuedMailList(bytes(one), mail));
    EXPECT_TRUE(mail.empty());
}

TEST_F(AdminParse, ShadowCommandsTakeWhatTheMetadataFileHolds) {
    WriteHiddenFile("Dev", "Demo/src");
    {
        MkShadowProbe m;
        ASSERT_TRUE(m.Parse(ArgList("mkshadow", {"/srv/s", "-w-", "-tmodify", "-r"}))) << Text(m.GetMessage());
        EXPECT_EQ("Demo/src", Text(m.m_repository));
        EXPECT_EQ("Dev", Text(m.m_branch));
        EXPECT_EQ("/srv/s", Text(m.m_shadowPath));
        EXPECT_TRUE(m.m_eolGiven);
        EXPECT_EQ(kEOLUnix, m.m_eolFormat);
        EXPECT_EQ(kFileDateModified, m.m_fileDate);
        EXPECT_TRUE(m.m_recursive);
    }
    {
        // A repository given: only the branch comes from the file.
        MkShadowProbe m;
        ASSERT_TRUE(m.Parse(ArgList("mkshadow", {"/srv/s", "-p\\Other\\repo"}))) << Text(m.GetMessage());
        EXPECT_EQ("Other/repo", Text(m.m_repository));
        EXPECT_EQ("Dev", Text(m.m_branch));
        EXPECT_FALSE(m.m_eolGiven);
    }
    {
        UpdateShadowProbe u;
        ASSERT_TRUE(u.Parse(ArgList("editshadow", {"-f"}))) << Text(u.GetMessage());
        EXPECT_EQ("Demo/src", Text(u.m_repository));
        EXPECT_EQ("Dev", Text(u.m_branch));
    }
    {
        std::unique_ptr<CMOXCLICommand> ls(CreateCommand(CZQString("lsshadow")));
        EXPECT_TRUE(ls->Parse(ArgList("lsshadow", {})));
    }
}

TEST_F(AdminParse, HelpTextsNameTheCommandAndReplaceThePlaceholders) {
    struct Row {
        const char* command;
        const char* alias;
        const char* purpose;
        const char* shortcut;
    } rows[] = {
        {"addproxy", "ap", "Add a new proxy server.", "ap"},
        {"editproxy", "ep", "Edit proxy server settings.", "ep"},
        {"lsproxy", "lp", "Display proxy server information.", "lp"},
        {"rmproxy", "rp", "Delete a proxy server.", "rp"},
        {"mkshadow", "mks", "Create a shadow folder.", "mks"},
        {"lsshadow", "lss", "Display a list of shadow folders.", "lss"},
        {"rmshadow", "rms", "Delete a shadow folder.", "rms"},
        {"editshadow", "es", "Edit or force an update of a shadow folder.", "es"},
        {"lsserverlog", "lsl", "Display the Tavrin MOX server log.", "lsl"},
        {"rmserverlog", "rsl", "Delete the Tavrin MOX server log.", "rsl"},
        {"lsmailqueue", "lmq", "Display a list of pending messages in the server's mail queue.", "lmq"},
        {"editmailqueue", "emq", "Resend or delete pending messages in the server's mail queue.", "emq"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        std::string texts[2];
        int i = 0;
        for (const char* name : {row.command, row.alias}) {
            std::unique_ptr<CMOXCLICommand> command(CreateCommand(CZQString(name)));
            ASSERT_TRUE(command);
            EXPECT_FALSE(command->Parse(ArgList(name, {"-H"})));
            texts[i++] = Text(command->GetHelpOutMessage());
        }
        const std::string& help = texts[0];
        EXPECT_EQ(help, texts[1]);
        EXPECT_EQ(0u, help.find(std::string("\nSyntax:\ntmox ") + row.command + " ")) << help;
        EXPECT_TRUE(Has(help, std::string("\nShortcut command: ") + row.shortcut + "\n")) << help;
        EXPECT_TRUE(Has(help, std::string("\nDescription:\n") + row.purpose + "\n")) << help;
        EXPECT_TRUE(Has(help, "[-y[Username:Password|+|=]]")) << help;
        EXPECT_TRUE(Has(help, "-y:   Tavrin MOX username and password.")) << help;
        EXPECT_TRUE(Has(help, "-z:   Tavrin MOX Server address and port number.")) << help;
        EXPECT_FALSE(Has(help, "USEROPTION")) << help;
        EXPECT_EQ('\n', help.back());
    }
    // The proxy editors use the narrow entry layout, +u entry included.
    const std::string& ap = CMOXCLIAddProxy::Help();
    EXPECT_TRUE(Has(ap, "-t: Time to refresh cached files. Required if -cEveryDay is specified.\n    Format: hh:mm:ss\n"));
    EXPECT_TRUE(Has(ap, "+u: Display output in Unicode (Windows only)."));
    // The help is given for -h as the second word too.
    std::unique_ptr<CMOXCLICommand> second(CreateCommand(CZQString("addproxy")));
    EXPECT_FALSE(second->Parse(ArgList("addproxy", {"p", "-h"})));
    EXPECT_EQ(CMOXCLIAddProxy::Help(), Text(second->GetHelpOutMessage()));
}

// ================================================================ listings

TEST(AdminListing, ProxyTableAndDetailsPadAndNeverShowThePassword) {
    CMOXProxyServerItemList list;
    auto* a = new CMOXProxyServerItem();
    a->m_proxyName = "AProxyWhoseNameIsLongerThanThirtyFiveBytes";
    a->m_address = "a.example";
    a->m_port = 4901;
    a->m_password = "hunter2";
    list.AddProxyServerItem(a);
    CZQString table;
    CMOXCLIProxyCommand::ShowProxyServerItemList(list, table);
    EXPECT_EQ(
        "Proxy server name                   Address                             Port  \n"
        "----------------------------------- ----------------------------------- ------\n"
        "AProxyWhoseNameIsLongerThanThirtyFiveBytes a.example                           4901  \n",
        Text(table));

    a->m_connectionState = CMOXProxyServerItem::kConnectionLost;
    a->m_lastConnected.SetDateTime(2021, 3, 1, 9, 5, 0);
    a->m_maxCacheDiskSpace = -1;
    a->m_ageLimit = 0;
    a->m_autoPreCache = 1;
    a->m_preCacheFrequency = 0;
    a->m_diskSpaceUsed = 1.25;
    tmoxtest::ScopedTZ tz("UTC");
    CZQString details;
    CMOXCLIProxyCommand::ShowSingleProxyServerItem(*a, details);
    const std::string d = Text(details);
    // The date's form follows the locale; the time and the state do not.
    EXPECT_TRUE(Has(d, "Last connected:\t\t03/01/")) << d;
    EXPECT_TRUE(Has(d, " 09:05 AM (lost connection)\n")) << d;
    EXPECT_TRUE(Has(d, "Disk space used:\t1.25 KB\n")) << d;
    EXPECT_TRUE(Has(d, "Maximum cache disk space:\tno limit\n")) << d;
    EXPECT_TRUE(Has(d, "Age limit:\t\t\tno limit\n")) << d;
    EXPECT_TRUE(Has(d, "Auto pre-cache recently requested files: every refresh\n")) << d;
    EXPECT_FALSE(Has(d, "Default proxy server users")) << d;
    EXPECT_FALSE(Has(d, "hunter2")) << d;
}

TEST(AdminListing, ShadowListGroupsByRepositoryAndBranchIgnoringCase) {
    CShadowFolderStubList list;
    auto add = [&list](const char* path, const char* repo, const char* branch, FileDate date, int eol) {
        auto* s = new CShadowFolderStub(CZQString(path), CZQString(repo), 1, date, static_cast<eEOLFormat>(eol), false);
        s->m_branch = branch;
        list.AddShadowFolderStub(s);
    };
    add("/a", "Demo", "Main", kFileDateCurrent, 0);
    add("/b", "demo", "MAIN", kFileDateCheckIn, 4);
    add("/c", "Demo", "Dev", kFileDateModified, 9);
    add("/d", "Other", "Dev", kFileDateCurrent, 2);
    CZQString out;
    CMOXCLIShadowCommand::PrintOutShadowFolderList(list, out);
    EXPECT_EQ(
        "\n\tRepository Path:\tDemo\n\tBranch:\t\t\tMain\n"
        "\tShadow:\t\t\t/a\n\tEOL Format:\t\tWindows (CR/LF)\n\tTimestamp:\t\tCurrent\n\tRecursive:\t\tNo\n\n"
        "\tShadow:\t\t\t/b\n\tEOL Format:\t\tUnix (LF), Append extra EOL\n\tTimestamp:\t\tCheck In\n\tRecursive:\t\tNo\n\n"
        "\tBranch:\t\t\tDev\n"
        "\tShadow:\t\t\t/c\n\tEOL Format:\t\tUnknown\n\tTimestamp:\t\tModified\n\tRecursive:\t\tNo\n\n"
        "\n\tRepository Path:\tOther\n\tBranch:\t\t\tDev\n"
        "\tShadow:\t\t\t/d\n\tEOL Format:\t\tMac (CR)\n\tTimestamp:\t\tCurrent\n\tRecursive:\t\tNo\n\n",
        Text(out));
}

// ============================================================== end to end

class AdminEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--line", "mainline Demo", "--line", "branch Dev Demo",
                                    "--line", "repo Demo/src"}))
            << m_server.error();
    }
    std::vector<std::string> Args(const std::string& command, std::vector<std::string> args) {
        args.insert(args.begin(), command);
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return args;
    }
    ProgramResult Run(const std::string& command, std::vector<std::string> args = {},
                      const std::string& input = "") {
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), Args(command, std::move(args)), input,
                                    {"LC_ALL=C", "LANG=C", "TZ=UTC"});
    }
    // Runs and expects success with nothing on standard error.
    std::string Ok(const std::string& command, std::vector<std::string> args = {}) {
        ProgramResult r = Run(command, std::move(args));
        EXPECT_EQ(0, r.exitCode) << command << "\n" << r.err;
        EXPECT_EQ("", r.err) << command;
        return r.out;
    }
    tmoxtest::TempHome m_home;
    tmoxtest::DevServer m_server;
};

const char* const kProxyHeader =
    "Proxy server name                   Address                             Port  \n"
    "----------------------------------- ----------------------------------- ------\n";
const char* const kLocalProxyRow =
    "LocalProxy                          proxy.example.com                   4901  \n";

TEST_F(AdminEndToEnd, ProxyIsAddedChangedListedAndRemoved) {
    EXPECT_EQ(std::string(kProxyHeader) + kLocalProxyRow + "\n", Ok("lsproxy"));

    Ok("addproxy", {"NewOne", "host.example:5000", "-psecret1", "-u+bob:+carl:-zed", "-cEveryDay", "-t10:30:00",
                    "-r", "-i2.5", "-s0", "-a-1", "-m20"});
    EXPECT_EQ(std::string(kProxyHeader) + kLocalProxyRow +
                  "NewOne                              host.example                        5000  \n\n",
              Ok("lp"));
    const std::string details =
        "Proxy server name:\tNewOne\n"
        "Proxy server address:\thost.example\n"
        "Proxy server port:\t5000\n"
        "Last connected:\t\tnot connected\n"
        "Files cached:\t\t0\n"
        "Disk space used:\t0 KB\n"
        "Minimum file size for cache:\t20 KB\n"
        "Refresh interval:\t\t2.5 hours\n"
        "Maximum cache disk space:\tno limit\n"
        "Age limit:\t\t\tno limit\n"
        "Auto pre-cache recently requested files: everyday at 10:30 AM local proxy time\n"
        "Encrypt transactions between proxy and master server:\tyes\n"
        "Encrypt transactions between proxy and clients:\t\tyes\n"
        "Compress transactions between proxy and master server:\tno\n"
        "Default proxy server users:\tbob\n"
        "                           \tcarl\n";
    EXPECT_EQ(details + "\n", Ok("lsproxy", {"NewOne"}));

    // -t without -c changes nothing; -u adds, then deletes.
    Ok("editproxy", {"NewOne", "-t11:45:00", "-u+dan:-bob:+bob:+carl", "-n-", "-o", "-l40000", "-daddr2",
                     "-pnewpass", "-s750"});
    const std::string changed = Ok("lp", {"NewOne"});
    EXPECT_TRUE(Has(changed, "Proxy server address:\taddr2\nProxy server port:\t40000\n")) << changed;
    EXPECT_TRUE(Has(changed, "everyday at 10:30 AM local proxy time\n")) << changed;
    EXPECT_TRUE(Has(changed, "Maximum cache disk space:\t750 MByte\n")) << changed;
    EXPECT_TRUE(Has(changed, "Encrypt transactions between proxy and master server:\tno\n")) << changed;
    EXPECT_TRUE(Has(changed, "Compress transactions between proxy and master server:\tyes\n")) << changed;
    EXPECT_TRUE(Has(changed, "Default proxy server users:\tcarl\n                           \tdan\n"))
        << changed;

    Ok("editproxy", {"NewOne", "-c-"});
    EXPECT_TRUE(Has(Ok("lp", {"NewOne"}), "Auto pre-cache recently requested files: no\n"));
    Ok("editproxy", {"NewOne", "-cEveryRefresh"});
    EXPECT_TRUE(Has(Ok("lp", {"NewOne"}), "Auto pre-cache recently requested files: every refresh\n"));

    Ok("rmproxy", {"LocalProxy"});
    EXPECT_EQ(std::string(kProxyHeader) + "NewOne                              addr2                               40000 \n\n",
              Ok("lsproxy"));
    Ok("rp", {"NewOne"});
    EXPECT_EQ(std::string(kProxyHeader) + "\n", Ok("lsproxy"));
}

TEST_F(AdminEndToEnd, ProxyFailuresReachStandardErrorWithoutThePrefix) {
    struct Row {
        const char* command;
        std::vector<std::string> args;
        const char* err;
    } rows[] = {
        // Names are matched exactly, though the server ignores case.
        {"lsproxy", {"localproxy"}, "The specified proxy server not found.\n"},
        {"editproxy", {"localproxy", "-o"}, "The specified proxy server not found.\n"},
        {"rmproxy", {"LOCALPROXY"}, "The specified proxy server not found.\n"},
        {"addproxy", {"localProxy", "h.example:1", "-pq"}, "A proxy server named localProxy already exists.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        ProgramResult r = Run(row.command, row.args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ(row.err, r.err);
        EXPECT_EQ("", r.out);
    }
    EXPECT_EQ(std::string(kProxyHeader) + kLocalProxyRow + "\n", Ok("lsproxy"));
    // The password of a refused run is not echoed anywhere either.
    ProgramResult r = Run("addproxy", {"p", "h:1", "-psecret9", "-cEveryDay"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_FALSE(Has(r.out + r.err, "secret9"));
}

const char* const kSeededShadows =
    "\n\tRepository Path:\tDemo\n\tBranch:\t\t\tDemo\n"
    "\tShadow:\t\t\t/srv/shadow/web\n\tEOL Format:\t\tUnix (LF)\n\tTimestamp:\t\tModified\n\tRecursive:\t\tYes\n\n"
    "\tShadow:\t\t\t/srv/shadow/web2\n\tEOL Format:\t\tWindows (CR/LF)\n\tTimestamp:\t\tCurrent\n"
    "\tRecursive:\t\tNo\n\n"
    "\tBranch:\t\t\tDev\n"
    "\tShadow:\t\t\t/srv/shadow/dev\n\tEOL Format:\t\tMac (CR), Append extra EOL\n\tTimestamp:\t\tCheck In\n"
    "\tRecursive:\t\tNo\n\n";

std::string ShadowBlock(const std::string& path, const std::string& eol, const std::string& date, bool recursive) {
    return "\tShadow:\t\t\t" + path + "\n\tEOL Format:\t\t" + eol + "\n\tTimestamp:\t\t" + date +
           "\n\tRecursive:\t\t" + (recursive ? "Yes" : "No") + "\n\n";
}

TEST_F(AdminEndToEnd, ShadowFoldersAreMadeWithTheirSettingsAndListed) {
    EXPECT_EQ(kSeededShadows, Ok("lsshadow", {"-a"}));
    EXPECT_EQ("No shadow folders are set for repository \"Demo/src\" on branch \"Demo\".\n",
              Ok("lss", {"-pDemo/src", "-bDemo"}));

    struct Row {
        std::vector<std::string> args;
        const char* eol;
        const char* date;
        bool recursive;
    } rows[] = {
        // Without -w the server picks its own format (Unix on the devserver).
        {{"/srv/s1"}, "Unix (LF)", "Current", false},
        {{"/srv/s2", "-w"}, "Windows (CR/LF)", "Current", false},
        {{"/srv/s3", "-w-", "-tmodify", "-r"}, "Unix (LF)", "Modified", true},
        {{"/srv/s4", "-wMacAppend", "-tCHECKIN", "-r-"}, "Mac (CR), Append extra EOL", "Check In", false},
    };
    std::string expected = "\n\tRepository Path:\tDemo/src\n\tBranch:\t\t\tDev\n";
    for (const Row& row : rows) {
        std::vector<std::string> args = row.args;
        args.push_back("-pDemo/src");
        args.push_back("-bDev");
        Ok("mkshadow", args);
        expected += ShadowBlock(row.args[0], row.eol, row.date, row.recursive);
    }
    EXPECT_EQ(expected, Ok("lsshadow", {"-pDemo/src", "-bDev"}));

    Ok("editshadow", {"-l/srv/s1", "-wWindowsAppend", "-tcheckin", "-r"});
    EXPECT_TRUE(Has(Ok("lsshadow", {"-pDemo/src", "-bDev"}),
                         ShadowBlock("/srv/s1", "Windows (CR/LF), Append extra EOL", "Check In", true)));
}

TEST_F(AdminEndToEnd, ShadowFailuresUseTheCommunicationTexts) {
    struct Row {
        const char* command;
        std::vector<std::string> args;
        const char* err;
    } rows[] = {
        {"mkshadow", {"/srv/x", "-pNope", "-bDev"}, "Unable to find mainline Nope with branch Dev.\n\n"},
        {"mkshadow", {"/srv/x", "-pDemo/nope", "-bDev"}, "Unable to find repository Demo/nope in the branch Dev.\n\n"},
        {"mkshadow", {"/srv/x", "-pDemo", "-bNope"}, "Nope - Invalid branch.\n"},
        {"mkshadow", {"/srv/shadow/web", "-pDemo", "-bDemo"},
         "The server directory /srv/shadow/web is already a shadow folder.\n"},
        // editshadow keeps its prefix for an invalid branch.
        {"editshadow", {"Demo", "-bNope", "-f"}, "ERROR: Nope - Invalid branch.\n"},
        {"editshadow", {"-l/srv/none", "-f"}, "ERROR: No shadow folder was found.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command + ::testing::PrintToString(row.args));
        ProgramResult r = Run(row.command, row.args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ(row.err, r.err);
    }
    // Several folders match: they are listed for a run with -l.
    ProgramResult r = Run("editshadow", {"Demo", "-bDemo", "-f"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ(0u, r.err.find("ERROR: Multiple shadow folders exist for this repository path and branch name."))
        << r.err;
    EXPECT_TRUE(Has(Unwrapped(r.err), "Please specify a server location with the -l command with one of the "
                                           "following shadow folders:"))
        << r.err;
    EXPECT_TRUE(Has(r.err, "\n\t/srv/shadow/web\n\t/srv/shadow/web2\n")) << r.err;
    EXPECT_EQ(kSeededShadows, Ok("lsshadow", {"-a"}));
}

TEST_F(AdminEndToEnd, RmshadowAsksOnTheTerminalAndRemoves) {
    // The answer comes from a pipe as well; "no" and the end of input
    // remove nothing, and "no" says nothing more.
    for (const char* input : {"n\n", ""}) {
        SCOPED_TRACE(input);
        ProgramResult refused = Run("rmshadow", {"-l/srv/shadow/web2"}, input);
        EXPECT_EQ(1, refused.exitCode);
        EXPECT_TRUE(Has(refused.out, "Are you sure you want to continue? [Y/N]")) << refused.out;
        EXPECT_EQ(*input ? "" : "Too many failures. Try later!\n", refused.err);
        EXPECT_EQ(kSeededShadows, Ok("lsshadow", {"-a"}));
    }

    struct Row {
        std::vector<std::string> args;
        const char* question;
        const char* answer;
        int exitCode;
        const char* shown;  // also on the terminal
    } rows[] = {
        {{"-l/srv/shadow/web2"},
         "This will remove the shadow folder specified by the server location \"",
         "n\n",
         1,
         nullptr},
        {{"Demo", "-bDemo"},
         "This will remove the shadow folder specified at repository path \"Demo\" and branch \"Demo\".",
         "y\n",
         1,
         "\t/srv/shadow/web\r\n\t/srv/shadow/web2\r\n"},
        {{"-l/srv/shadow/web2"},
         "This will remove the shadow folder specified by the server location \"",
         "y\n",
         0,
         nullptr},
        {{"Demo", "-a", "-bDev"},
         "This will remove ALL shadow folders specified for repository path \"Demo\" and branch \"Dev\".",
         "Y\n",
         0,
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.args));
        ProgramResult r = RunOnTerminal(Args("rmshadow", row.args), "[Y/N]", row.answer);
        EXPECT_EQ(row.exitCode, r.exitCode) << r.out;
        std::string screen = r.out;
        std::string flat;
        for (char c : screen)
            if (c != '\r') flat += c;
        EXPECT_TRUE(Has(Unwrapped(flat), row.question)) << r.out;
        EXPECT_TRUE(Has(flat, "Are you sure you want to continue? [Y/N]")) << r.out;
        if (row.shown) {
            EXPECT_TRUE(Has(r.out, row.shown)) << r.out;
        }
    }
    EXPECT_EQ("\n\tRepository Path:\tDemo\n\tBranch:\t\t\tDemo\n" +
                  ShadowBlock("/srv/shadow/web", "Unix (LF)", "Modified", true),
              Ok("lsshadow", {"-a"}));
}

TEST_F(AdminEndToEnd, AddproxyAsksForThePasswordUnseenAndRefusesABlankOne) {
    const std::string enter = "Enter proxy server password: ";
    const std::string confirm = "Confirm proxy server password: ";
    ProgramResult r = RunOnTerminal(Args("addproxy", {"Typed", "typed.example:4902"}),
                                    {{enter, "\n"}, {confirm, "\n"}, {enter, "s3cret\n"}, {confirm, "s3cret\n"}});
    EXPECT_EQ(0, r.exitCode) << r.out;
    EXPECT_TRUE(Has(r.out, "Proxy server password cannot be blank.")) << r.out;
    EXPECT_TRUE(Has(r.out, "******")) << r.out;
    EXPECT_FALSE(Has(r.out, "s3cret")) << r.out;
    EXPECT_TRUE(Has(Ok("lsproxy"), "Typed                               typed.example                       4902  \n"));

    // Blank answers only: the prompt gives up instead of asking forever.
    std::vector<std::pair<std::string, std::string>> blanks;
    for (int i = 0; i < 3; ++i) {
        blanks.push_back({enter, "\n"});
        blanks.push_back({confirm, "\n"});
    }
    ProgramResult gaveUp = RunOnTerminal(Args("addproxy", {"Blank", "blank.example:4903"}), blanks);
    EXPECT_EQ(1, gaveUp.exitCode) << gaveUp.out;
    EXPECT_TRUE(Has(gaveUp.out, "Too many failures - try later.")) << gaveUp.out;
    EXPECT_FALSE(Has(Ok("lsproxy"), "Blank"));
}

TEST_F(AdminEndToEnd, ShadowCommandsInAWorkingDirectoryUseItsMetadata) {
    tmoxtest::TempDir work;
    CMOXClientHiddenFile hidden(CZQString(work.path().c_str()));
    ASSERT_TRUE(hidden.CreateHiddenFile(CZQString("Dev"), CZQString("Demo"), CZQString("id"), 1));
    ScopedCwd cwd(work.path());
    ASSERT_TRUE(cwd.ok());
    EXPECT_EQ("\n\tRepository Path:\tDemo\n\tBranch:\t\t\tDev\n" +
                  ShadowBlock("/srv/shadow/dev", "Mac (CR), Append extra EOL", "Check In", false),
              Ok("lsshadow"));
    Ok("editshadow", {"-w-", "-f"});
    Ok("mkshadow", {"/srv/shadow/dev2"});
    EXPECT_EQ("\n\tRepository Path:\tDemo\n\tBranch:\t\t\tDev\n" +
                  ShadowBlock("/srv/shadow/dev", "Unix (LF)", "Check In", false) +
                  ShadowBlock("/srv/shadow/dev2", "Unix (LF)", "Current", false),
              Ok("lss"));
}

TEST_F(AdminEndToEnd, ServerLogPagesFiltersSortsAndIsDeleted) {
    const std::string first = Ok("lsserverlog");
    EXPECT_EQ(0u, first.find("Total records=45    Total pages=3    Page size=20\n"
                             "Log time list on these pages:\n"
                             " Page#    Beginning date/time\n"
                             " 1        03/01/21 08:44 AM\n"
                             " 2        03/01/21 08:24 AM\n"
                             " 3        03/01/21 08:04 AM\n"
                             "Records on page 1:\n"
                             " Time                Level Error#  Database                            Username\n"
                             // A long mainline name pushes the user right; a control character is escaped.
                             " 03/01/21 08:44 AM   5     1045    AVeryLongMainlineNameThatIsLongerThanThirty bob\n"
                             "  Message - Colour \\x1B[31mred\\x1B[0m text\n"
                             " 03/01/21 08:43 AM   4     1044    Docs                           ann\n"
                             "  Message - Event number 44\n"))
        << first;
    EXPECT_FALSE(Has(first, "\x1b"));

    struct Row {
        std::vector<std::string> args;
        const char* head;      // the first line
        const char* firstRow;  // the first entry's line
        const char* pageLine;
    } rows[] = {
        {{"-l2", "-t3"}, "Total records=9    Total pages=1    Page size=20\n",
         " 03/01/21 08:41 AM   2     1042    Docs                           bob\n", "Records on page 1:\n"},
        {{"-l3", "-t1", "-s10"}, "Total records=27    Total pages=3    Page size=10\n", nullptr, nullptr},
        {{"-l3", "-t2", "-a"}, "Total records=27    Total pages=2    Page size=20\n",
         " 03/01/21 08:02 AM   3     1003    Demo                           bob\n", nullptr},
        {{"-f3", "-a", "-p3"}, "Total records=45    Total pages=3    Page size=20\n",
         " 03/01/21 08:40 AM   1     1041    Demo                           ann\n", "Records on page 3:\n"},
        {{"-f6", "-s1"}, "Total records=45    Total pages=45    Page size=1\n",
         " 03/01/21 08:44 AM   5     1045    AVeryLongMainlineNameThatIsLongerThanThirty bob\n", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.args));
        const std::string out = Ok("lsl", row.args);
        EXPECT_EQ(0u, out.find(row.head)) << out;
        if (row.firstRow) {
            const size_t at = out.find("Username\n");
            ASSERT_NE(std::string::npos, at) << out;
            EXPECT_EQ(at + 9, out.find(row.firstRow)) << out;
        }
        if (row.pageLine) {
            EXPECT_TRUE(Has(out, row.pageLine)) << out;
        }
    }

    ProgramResult bad = Run("lsserverlog", {"-f9"});
    EXPECT_EQ(1, bad.exitCode);
    EXPECT_EQ("Unknown sort field 9.\n", bad.err);

    // Entries before 08:10 go (the ten first).
    Ok("rmserverlog", {"-t2021030108:10:00"});
    EXPECT_EQ(0u, Ok("lsl").find("Total records=35    Total pages=2    Page size=20\n"));
    Ok("rsl", {"-a"});
    EXPECT_EQ("Total records=0    Total pages=0    Page size=20\n"
              "Log time list on these pages:\n"
              " Page#    Beginning date/time\n"
              "Records on page 1:\n"
              " Time                Level Error#  Database                            Username\n\n",
              Ok("lsserverlog"));
}

TEST_F(AdminEndToEnd, MailQueueIsListedResentAndDeleted) {
    const std::string heading =
        "Msg ID Date                 Attempts Subject\n"
        "------ -------------------- -------- ----------------------------------------\n";
    const std::string first =
        "     7 03/02/21 09:30 AM           2 Build failed\n"
        "        To: Ann ann@example.com\n"
        "        CC: Bob bob@example.com\n";
    EXPECT_EQ(heading + first +
                  "    12 03/02/21 11:05 PM           1 Nightly report\n"
                  "       BCC: Ops ops@example.com\n"
                  "          : X x@y\n\n",
              Ok("lsmailqueue"));
    Ok("editmailqueue", {"12", "-r"});
    EXPECT_TRUE(Has(Ok("lmq"), "    12 03/03/21 06:00 AM           2 Nightly report\n"));

    ProgramResult missing = Run("emq", {"99", "-d"});
    EXPECT_EQ(1, missing.exitCode);
    EXPECT_EQ("Message 99 is not in the mail queue.\n", missing.err);

    Ok("emq", {"12", "-d"});
    EXPECT_EQ(heading + first + "\n", Ok("lmq"));
    Ok("editmailqueue", {"-a", "-d"});
    EXPECT_EQ(heading + "\n", Ok("lmq"));
    // An empty queue still takes the request.
    Ok("editmailqueue", {"-a", "-r"});
}

TEST_F(AdminEndToEnd, ParseFailuresPrintPrefixAndSyntaxOnStandardError) {
    ProgramResult r = Run("lsl", {"-fz"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("", r.out);
    EXPECT_EQ(0u, r.err.find("lsserverlog error: Sort field expects a valid number.\n\nSyntax:\ntmox lsserverlog [-a]"))
        << r.err;
    EXPECT_TRUE(Has(r.err, "[-y[Username:Password|+|=]]"));
    ProgramResult help = Run("rmproxy", {"-h"});
    EXPECT_EQ(1, help.exitCode);
    EXPECT_EQ(0u, help.out.find("\nSyntax:\ntmox rmproxy ProxyName [-h] [-y[Username:Password|+|=]]"));
    EXPECT_EQ("", help.err);
}

}  // namespace
