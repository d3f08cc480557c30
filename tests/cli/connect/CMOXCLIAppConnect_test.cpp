// The command line's connect, logon and request exchange against the
// development server.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLICommand.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/MOXServerProgress.h"
#include "comms/VRExternalAuth.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQRegistry.h"
#include "protocol/CMOXRequestLogon.h"
#include "protocol/CVRCrypt.h"
#include "protocol/CVRPublicKeyCrypt.h"
#include "protocol/CZQRequestConnect.h"
#include "protocol/CZQRequestStatusResponse.h"
#include "protocol/ZQConnectUtils.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/RefusedPort.h"
#include "platform/LocalFault.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

// Counts the receive-buffer settings of every socket of the process and
// passes each call on to the C library.
static std::atomic<int> g_receiveBufferSettings{0};

extern "C" int setsockopt(int descriptor, int level, int name, const void* value, socklen_t length) {
    using Next = int (*)(int, int, int, const void*, socklen_t);
    static const Next next = reinterpret_cast<Next>(dlsym(RTLD_NEXT, "setsockopt"));
    if (level == SOL_SOCKET && name == SO_RCVBUF) ++g_receiveBufferSettings;
    return next(descriptor, level, name, value, length);
}

namespace {

using tmoxtest::Text;

const char kBadUserText[] = "Either the username or password you entered is not valid.  Please try again.\n";

// A server-related command that asks for the about text once logged on.
class AboutCommand : public CMOXCLICommand {
public:
    explicit AboutCommand(CMOXCLIApp& app) : m_app(app) { RetrieveClientOptions(); }
    bool Parse(const CZQStringList&) override { return true; }
    bool ProcessCommand() override {
        CZQRequestGetAboutText about;
        std::unique_ptr<CZQRequestResponse> reply;
        CZQString error;
        uint8_t status = 0;
        CMOXCommsChannel channel(m_app.Comms(), CLIConsoleUse(CMOXCLIMessages::kShown));
        if (!channel.Exchange(about, reply, status, error, false)) {
            m_message.Append(error);
            return false;
        }
        auto* text = dynamic_cast<CZQRequestGetAboutTextResp*>(reply.get());
        if (!text) return false;
        m_helpOut.Append(text->m_aboutText);
        if (m_app.GetSessionCookie() != 0xFFFFFFFFu) m_helpOut.Append("logged on\n");
        return true;
    }
    void UseExternalAuth(const std::string& folder) {
        m_useExAuth = true;
        m_exAuthDir = CZQString::fromUTF8(folder.c_str());
        m_userName = "";
        m_password = "";
    }

private:
    CMOXCLIApp& m_app;
};

// Exposes the -y parser.
class UserOptionCommand : public CMOXCLICommand {
public:
    bool Parse(const CZQStringList&) override { return true; }
    bool ProcessCommand() override { return true; }
    bool ParseY(const char* value) { return ParseUserOption(CZQString::fromUTF8(value)); }
};

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

class CLIConnectTest : public ::testing::Test {
protected:
    void TearDown() override {
        CVRCrypt_Base::SetLegacyKeyAgreementAllowed(false);
        unsetenv("TMOX_TEST_XAUTH_CREDENTIALS");
        unsetenv("TMOX_TEST_XAUTH_VERSION");
    }

    void StartServer(const std::vector<std::string>& faults = {}) {
        std::vector<std::string> args = {"--user", "ann:open sesame"};
        for (const std::string& f : faults) {
            args.push_back("--fault");
            args.push_back(f);
        }
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        m_port = m_server.port();
    }

    void SetSetting(const char* name, const char* value) {
        CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
        settings.Init();
        settings.SetProperty(name, value, 0);
        settings.SaveProperties();
    }

    // Runs the command through the application object as tmox does,
    // capturing standard output and standard error.
    Outcome Run(const std::string& user, const std::string& password,
                const std::function<void(AboutCommand&)>& adjust = nullptr) {
        CMOXCLIApp app;
        AboutCommand command(app);
        command.SetTMOXServerAddr("127.0.0.1");
        command.SetTMOXServerPort(m_port);
        command.SetTMOXUserName(CZQString::fromUTF8(user.c_str()));
        command.SetTMOXPassWord(CZQString::fromUTF8(password.c_str()));
        if (adjust) adjust(command);
        Outcome o;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        o.code = app.ProcessCommand(&command);
        app.DisconnectAndCloseSocket();
        o.out = ::testing::internal::GetCapturedStdout();
        o.err = ::testing::internal::GetCapturedStderr();
        return o;
    }

    tmoxtest::TempHome m_home;
    tmoxtest::DevServer m_server;
    uint16_t m_port = 0;
};

TEST_F(CLIConnectTest, LogsOnWithTheRightPasswordAndRefusesAWrongOneOrUnknownUser) {
    StartServer();
    Outcome ok = Run("ann", "open sesame");
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_NE(ok.out.find("logged on"), std::string::npos) << ok.out;
    EXPECT_EQ(ok.err, "");

    struct Case {
        const char* user;
        const char* password;
    } cases[] = {{"ann", "wrong"}, {"nobody", "open sesame"}, {"ANN", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user + std::string(":") + c.password);
        Outcome bad = Run(c.user, c.password);
        EXPECT_EQ(bad.code, 1);
        EXPECT_EQ(bad.err, std::string(kBadUserText) + "\n");
        EXPECT_EQ(bad.out, "");
    }
}

TEST_F(CLIConnectTest, CompressionStillLogsOn) {
    StartServer();
    SetSetting("Compression", "on");
    Outcome ok = Run("ann", "open sesame");
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_NE(ok.out.find("logged on"), std::string::npos);
}

// Each downgrade fails with a text naming the setting, and goes through once
// the setting allows it.
TEST_F(CLIConnectTest, DowngradesRefusedUnlessTheSettingAllowsThem) {
    struct Case {
        const char* fault;
        const char* refusal;
    } cases[] = {
        {"connect-17", kMOXInsecureDowngradeRefusedText},
        {"no-srp", ZQConnectUtils::kPasswordLogonRefusedText},
        {"encryption-off", ZQConnectUtils::kUnencryptedSessionRefusedText},
        {"logon-encryption-off", ZQConnectUtils::kUnencryptedSessionRefusedText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        tmoxtest::TempHome home;
        m_server.Stop();
        StartServer({c.fault});
        Outcome refused = Run("ann", "open sesame");
        EXPECT_EQ(refused.code, 1);
        EXPECT_EQ(refused.err, std::string(c.refusal) + "\n");
        EXPECT_NE(refused.err.find(kMOXAllowInsecureDowngradeKey), std::string::npos);

        SetSetting(kMOXAllowInsecureDowngradeKey, "1");
        Outcome allowed = Run("ann", "open sesame");
        EXPECT_EQ(allowed.code, 0) << allowed.err;
        EXPECT_NE(allowed.out.find("logged on"), std::string::npos) << allowed.err;
        // A wrong password is still refused after the downgrade.
        Outcome wrong = Run("ann", "nope");
        EXPECT_EQ(wrong.code, 1);
        EXPECT_EQ(wrong.err, std::string(kBadUserText) + "\n");
    }
}

// The legacy connect's second connection keeps the receive buffer the
// system gives a new socket; the first is set to 64 KiB. The program's
// receive-buffer settings are counted as they reach the C library.
TEST_F(CLIConnectTest, TheLegacyConnectionKeepsTheSystemsReceiveBuffer) {
    struct Row {
        const char* fault;
        int settings;
    } rows[] = {{"", 1}, {"connect-17", 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(*row.fault ? row.fault : "extensible connect");
        m_server.Stop();
        if (*row.fault)
            StartServer({row.fault});
        else
            StartServer();
        SetSetting(kMOXAllowInsecureDowngradeKey, "1");
        CMOXCLIApp app;
        AboutCommand command(app);
        command.SetTMOXServerAddr("127.0.0.1");
        command.SetTMOXServerPort(m_port);
        command.SetTMOXUserName("ann");
        command.SetTMOXPassWord("open sesame");
        g_receiveBufferSettings = 0;
        ::testing::internal::CaptureStdout();
        const int code = app.ProcessCommand(&command);
        const std::string out = ::testing::internal::GetCapturedStdout();
        const int settings = g_receiveBufferSettings;
        app.DisconnectAndCloseSocket();
        ASSERT_EQ(0, code);
        EXPECT_NE(out.find("logged on"), std::string::npos);
        EXPECT_EQ(row.settings, settings);
    }
}

TEST_F(CLIConnectTest, WrongServerProofIsSuspicious) {
    StartServer({"bad-proof"});
    Outcome o = Run("ann", "open sesame");
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err,
              "You cannot log in because Tavrin MOX detected suspicious network activity. Contact your "
              "administrator for help.\n");
}

TEST_F(CLIConnectTest, ExpiredPasswordStopsEveryCommandButPasswd) {
    StartServer({"password-expired"});
    Outcome o = Run("ann", "open sesame");
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, "Your passwd expires. You may change it using command passwd.\n");
    for (const char* name : {"passwd", "PW"}) {
        SCOPED_TRACE(name);
        CMOXCLIApp app;
        app.SetCommandName(name);
        AboutCommand command(app);
        command.SetTMOXServerAddr("127.0.0.1");
        command.SetTMOXServerPort(m_port);
        command.SetTMOXUserName("ann");
        command.SetTMOXPassWord("open sesame");
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        int code = app.ProcessCommand(&command);
        app.DisconnectAndCloseSocket();
        std::string out = ::testing::internal::GetCapturedStdout();
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 0) << err;
        EXPECT_NE(out.find("logged on"), std::string::npos);
    }
}

TEST_F(CLIConnectTest, NoServerAtTheAddress) {
    // A port held for the test with nothing listening: the connect is
    // refused, and no other program can take the port meanwhile.
    tmoxtest::RefusedPort nothing;
    ASSERT_NE(nothing.port(), 0) << nothing.error();
    m_port = nothing.port();
    Outcome o = Run("ann", "open sesame");
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err,
              "A connection to the Tavrin MOX server could not be established.\n"
              "Please verify that the Tavrin MOX server at address 127.0.0.1 and \n"
              "port " +
                  std::to_string(m_port) + " is running.\n");
}

TEST_F(CLIConnectTest, ServerThatNeverAnswersTimesOut) {
    // Accepts connections (the kernel does) and never says anything.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(fd, 4), 0);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
    // The commands' own wait is two minutes: the test build's switch makes
    // it one second.
    if (!tmoxfault::Built()) {
        close(fd);
        GTEST_SKIP() << "this build has no switch for the reply timeout";
    }
    ::setenv("TMOX_TEST_REPLY_TIMEOUT", "1", 1);
    Outcome o = Run("ann", "open sesame");
    ::unsetenv("TMOX_TEST_REPLY_TIMEOUT");
    close(fd);
    EXPECT_EQ(o.code, 1);
    // No reply to the connect: the communication error's own text.
    EXPECT_EQ(o.err, "Communication error.\n");
    EXPECT_EQ(o.out, "");
}

// A server that hangs up in the middle of the logon gets no reply: the
// communication error's own text, as where it hangs up during a command.
TEST_F(CLIConnectTest, ServerThatHangsUpDuringTheLogonIsACommunicationError) {
    for (const char* fault : {"drop-type=1828:0", "drop-type=1829:0"}) {
        SCOPED_TRACE(fault);
        m_server.Stop();
        StartServer({fault});
        Outcome o = Run("ann", "open sesame");
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(o.err, "Communication error.\n");
        EXPECT_EQ(o.out, "");
    }
}

// A key negotiation the server refuses with a text of its own fails with that
// text; one the server does not answer, with the key mismatch text.
TEST_F(CLIConnectTest, AFailedKeyNegotiationKeepsTheServersText) {
    CVRRSAKeyExchangeServer key, other;
    ASSERT_TRUE(key.GenerateKeyPair());
    ASSERT_TRUE(other.GenerateKeyPair());
    CZQString privateText, publicText, otherText;
    key.GetPrivateKeyString(privateText);
    key.GetPublicKeyString(publicText);
    other.GetPublicKeyString(otherText);
    tmoxtest::TempDir temp;
    const std::string serverKey = temp.write("server.key", Text(privateText));
    const std::string mismatch =
        "You cannot log in because there is a key mismatch authentication issue with the Tavrin MOX Server. "
        "See help for details.";
    struct Row {
        const char* what;
        std::vector<std::string> faults;
        CZQString clientKey;
        std::string err;  // a prefix of standard error
    } rows[] = {
        {"refused with a text", {"error-type=706"}, publicText, "Fault switch: error reply for request type 706."},
        {"another key", {}, otherText, "Key negotiation failed."},
        {"no answer", {"drop-type=706:0"}, publicText, mismatch},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::string> args = {"--user", "ann:open sesame", "--rsa-key", serverKey};
        for (const std::string& f : row.faults) {
            args.push_back("--fault");
            args.push_back(f);
        }
        m_server.Stop();
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        m_port = m_server.port();
        Outcome o = Run("ann", "open sesame", [&](AboutCommand& c) { c.SetServerPublicKey(row.clientKey); });
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(o.err.rfind(row.err, 0), 0u) << o.err;
        EXPECT_EQ(o.out, "");
    }
}

// The server's key, negotiated with the key of the client's connection file,
// vouches for the server: one without SRP then gets the password, as the
// desktop gives it. Without a key the password logon stays refused while the
// downgrade setting is off.
TEST_F(CLIConnectTest, APinnedServerKeyAllowsThePasswordLogon) {
    CVRRSAKeyExchangeServer key;
    ASSERT_TRUE(key.GenerateKeyPair());
    CZQString privateText, publicText;
    key.GetPrivateKeyString(privateText);
    key.GetPublicKeyString(publicText);
    tmoxtest::TempDir temp;
    const std::string serverKey = temp.write("server.key", Text(privateText));
    const std::string refused = std::string(ZQConnectUtils::kPasswordLogonRefusedText) + "\n";
    const struct Row {
        const char* what;
        const char* fault;  // empty: none
        bool pinned;
        int code;
        std::string err;
    } rows[] = {
        {"SRP over the pinned key", "", true, 0, ""},
        {"password over the pinned key", "no-srp", true, 0, ""},
        {"password without a key", "no-srp", false, 1, "Error connecting to the Tavrin MOX server to determine its "
                                                        "version number:\n" + refused},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::string> args = {"--user", "ann:open sesame", "--rsa-key", serverKey};
        if (*row.fault) {
            args.push_back("--fault");
            args.push_back(row.fault);
        }
        m_server.Stop();
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        const std::string port = std::to_string(m_server.port());
        const std::string server =
            row.pinned ? temp.write("conn.xml", "<tmoxserver><address>127.0.0.1</address><port>" + port +
                                                    "</port><publicKey>" + Text(publicText) +
                                                    "</publicKey></tmoxserver>")
                       : "127.0.0.1:" + port;
        const tmoxtest::ProgramResult r =
            tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"version", "-yann:open sesame", "-z" + server});
        EXPECT_EQ(r.exitCode, row.code) << r.err;
        EXPECT_EQ(r.err, row.err);
        // Logged on: the server's version comes after the client's.
        EXPECT_EQ(r.out.find("Tavrin MOX server version:  ") != std::string::npos, row.code == 0) << r.out;
    }
}

// A request whose reply never comes (the server hangs up on it once the
// logon is done) fails with the communication error's own text, said once,
// and the run exits with 1.
TEST_F(CLIConnectTest, AReplyThatNeverComesIsACommunicationError) {
    const std::string version =
        std::string("Command-line client version:  ") + CMOXCLIApp::GetClientVersionText() + "\n";
    const struct Row {
        const char* fault;
        std::vector<std::string> args;
        std::string out;
        std::string err;
    } rows[] = {
        {"drop-type=121:0", {"version"}, version + "\n", "Communication error.\n"},
        {"drop-type=1557:0", {"ls", "-pMain", "-bMain"}, "", "ls error: Communication error.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault);
        m_server.Stop();
        StartServer({row.fault});
        std::vector<std::string> args = row.args;
        args.push_back("-yann:open sesame");
        args.push_back("-z127.0.0.1:" + std::to_string(m_port));
        const tmoxtest::ProgramResult r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, row.out);
        EXPECT_EQ(r.err, row.err);
    }
}

// A refusal of the connect or the logon counts by its failure flag, whatever
// the type of the reply that carries it: its status and text stand (3 and 4
// the bad-user text), and one without a status is no success, not even where
// the settings allow an unencrypted session.
TEST_F(CLIConnectTest, AFlaggedReplyOfAnotherKindIsARefusal) {
    const std::string logon = std::to_string(CMOXRequestCompleteLogon::kType);
    const std::string connect = std::to_string(CZQRequestExtensibleConnect::kType);
    const std::string otherKind = "error-reply-type=" + std::to_string(CMOXRequestBeginLogon::kType);
    const struct Row {
        const char* name;
        std::vector<std::string> faults;
        std::string err;
        bool downgrades = false;
    } rows[] = {
        {"the logon refused with 4 in a reply of another kind",
         {"error-type=" + logon, "error-status=4", otherKind},
         std::string(kBadUserText) + "\n"},
        {"the logon refused with 4 in its own reply", {"error-type=" + logon, "error-status=4"},
         std::string(kBadUserText) + "\n"},
        {"the logon refused without a status in a reply of another kind",
         {"error-type=" + logon, "error-status=0", otherKind},
         "Fault switch: error reply for request type " + logon + ".\n"},
        {"the connect refused in a reply of another kind",
         {"error-type=" + connect, "error-reply-type=" + std::to_string(CZQRequestConnect::kType)},
         "Fault switch: error reply for request type " + connect + ".\n"},
        {"the connect refused without a status in its own reply", {"error-type=" + connect, "error-status=0"},
         "Fault switch: error reply for request type " + connect + ".\n", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tmoxtest::TempHome home;
        if (row.downgrades) SetSetting(kMOXAllowInsecureDowngradeKey, "1");
        m_server.Stop();
        StartServer(row.faults);
        const tmoxtest::ProgramResult r = tmoxtest::RunProgram(
            tmoxtest::TmoxProgramPath(), {"get", "f.c", "-yann:open sesame", "-z127.0.0.1:" + std::to_string(m_port)});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, row.err);
    }
}

// The program itself: a server command logs on first.
TEST_F(CLIConnectTest, TmoxLogsOnBeforeItsCommandRuns) {
    StartServer();
    const std::string server = "-z127.0.0.1:" + std::to_string(m_port);
    tmoxtest::ProgramResult wrong =
        tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"get", "f.c", "-yann:wrong", server});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_EQ(wrong.err, std::string(kBadUserText) + "\n");
    EXPECT_EQ(wrong.out, "");

    tmoxtest::ProgramResult right =
        tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"get", "f.c", "-yann:open sesame", server});
    EXPECT_EQ(right.err.find(kBadUserText), std::string::npos) << right.err;
    EXPECT_EQ(right.err.find("could not be established"), std::string::npos) << right.err;

    // The stopped server's port stays held by m_server, never listening.
    m_server.Stop();
    tmoxtest::ProgramResult none =
        tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"get", "f.c", "-yann:open sesame", server});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err,
              "A connection to the Tavrin MOX server could not be established.\n"
              "Please verify that the Tavrin MOX server at address 127.0.0.1 and \n"
              "port " + std::to_string(m_port) + " is running.\n");
}

// The server's interim texts while it works on a request reach standard
// error one per line, whether the message is typed as the request it
// answers or as a status message of its own; the command's results still
// follow on standard output.
TEST_F(CLIConnectTest, InterimTextsOfARequestGoToStandardError) {
    struct Row {
        const char* fault;
        std::vector<std::string> args;
    } rows[] = {
        {"interim=Working", {"lsuser"}},
        {"interim=Working", {"lsmainline"}},
        {"interim-for=1541:Working", {"lsuser"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault + std::string(" ") + row.args[0]);
        m_server.Stop();
        StartServer({row.fault});
        std::vector<std::string> args = row.args;
        args.push_back("-yann:open sesame");
        args.push_back("-z127.0.0.1:" + std::to_string(m_port));
        const tmoxtest::ProgramResult r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "Working\n");
        EXPECT_NE(r.out, "");
    }
}

TEST(CLIStatusCallbacks, ProgressTextsGoToStandardErrorAndAuthCallsAreNotPrinted) {
    // A server's interim message names the request it answers; the socket's
    // own transfer records name none and only feed the terminal's progress
    // line. They come through the connection's progress callback.
    CZQRequestStatusResponse progress;
    progress.SetRequestType(1557);
    progress.SetErrorText("Scanning 10 files");
    CZQRequestStatusResponse transfer;
    transfer.SetErrorText("Receiving f.c");
    CMOXProgressState state;
    CMOXActiveProgress active(state);
    ::testing::internal::CaptureStderr();
    state.listener = &CLIMessageListener(CMOXCLIMessages::kShown);
    MOXServerProgressCallBack(&progress);
    MOXServerProgressCallBack(nullptr);
    MOXServerProgressCallBack(&transfer);
    state.listener = &CLIMessageListener(CMOXCLIMessages::kQuiet);
    MOXServerProgressCallBack(&progress);
    MOXServerProgressCallBack(&transfer);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Scanning 10 files\n");

    CZQRequestStatusResponse authCall;
    authCall.AddRequestFlags(0x10000);
    authCall.SetErrorText("not shown");
    ::testing::internal::CaptureStderr();
    state.listener = &CLIMessageListener(CMOXCLIMessages::kShown);
    MOXServerProgressCallBack(&authCall);
    state.listener = &CLIMessageListener(CMOXCLIMessages::kQuiet);
    MOXServerProgressCallBack(&authCall);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(CLIExchange, SendingWithoutAConnectionSaysSoWithStatusZero) {
    CMOXCLIApp app;
    CZQRequestGetAboutText about;
    std::unique_ptr<CZQRequestResponse> reply;
    CZQString error("old text");
    uint8_t status = 99;
    CMOXCommsChannel channel(app.Comms(), CLIConsoleUse(CMOXCLIMessages::kShown));
    EXPECT_FALSE(channel.Exchange(about, reply, status, error, false));
    EXPECT_EQ(reply, nullptr);
    EXPECT_EQ(status, 0);
    // The transport's own words after "Socket Error: ", and a full stop
    // after them even where they end in one.
    EXPECT_EQ("Socket Error: Send(): Socket closed..\n", Text(error));
}

// The requests of a session as the server reads them, as the command line
// sent them before its connection became the communications object's: the
// connect, the logon's two steps, the command's request and the disconnect.
// Keys, salts and proofs differ at every run: only what comes before them is
// compared.
TEST(CLISessionRequests, OnTheWire) {
    tmoxtest::TempHome home;
    tmoxtest::RecordedServer server({});
    ASSERT_TRUE(server.Started()) << server.Error();
    const tmoxtest::ProgramResult run = server.Tmox({"version"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    // The disconnect may be read by the server after the program has ended:
    // the record is read once it holds it, or after a deadline.
    const auto disconnected = [&server] {
        const std::string record = tmoxtest::TempDir::read(server.Record().Path());
        return record.find("\n2 ") != std::string::npos || record.find("\n2\n") != std::string::npos;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!disconnected() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string record = tmoxtest::TempDir::read(server.Record().Path());
    std::vector<std::string> types, details;
    std::istringstream lines(record);
    for (std::string line; std::getline(lines, line);) {
        const size_t blank = line.find(' ');
        types.push_back(line.substr(0, blank));
        details.push_back(blank == std::string::npos ? std::string() : line.substr(blank + 1));
    }
    ASSERT_EQ((std::vector<std::string>{"707", "1828", "1829", "121", "2"}), types);
    struct utsname system {};
    ASSERT_EQ(0, ::uname(&system));
    const std::string os = std::string(system.sysname) + " " + system.release;
    // Public values travel without leading zero bytes: the count before one
    // of 2,048 bits (hex of a little-endian u32 at hex offset at) is 256, or
    // less when the draw's top byte was zero (one run in 256).
    auto expectCountOfAFullValue = [](const std::string& hex, size_t at) {
        ASSERT_LE(at + 8, hex.size()) << hex;
        const std::string count = hex.substr(at, 8);
        const unsigned long bytes = std::stoul(
            count.substr(6, 2) + count.substr(4, 2) + count.substr(2, 2) + count.substr(0, 2), nullptr, 16);
        EXPECT_LE(bytes, 256u) << count;
        EXPECT_GE(bytes, 248u) << count;
    };
    // The connect: version 25617, client kind 14, the address text, then the
    // count of the client's key-exchange value.
    EXPECT_EQ("11640e000a000000697020756e6b6e6f776e", details[0].substr(0, 36));
    expectCountOfAFullValue(details[0], 36);
    // The logon's first step: the user name in its field.
    EXPECT_EQ("03000000616e6e" + std::string(288, '0'), details[1]);
    // Its second: the machine's name, no caller text, the system, the flags,
    // then the count of the client's public value A.
    const std::string flags = std::string(36, '0') + tmoxtest::MachineHex() + tmoxtest::TextHex("") +
                              tmoxtest::TextHex(os) + "000000000000000001000000010000000001";
    EXPECT_EQ(flags, details[2].substr(0, flags.size()));
    expectCountOfAFullValue(details[2], flags.size());
    EXPECT_EQ("", details[3]);
    EXPECT_EQ("", details[4]);

    // Single sign-on asks the server for its target first; this server has
    // none to name, and its refusal ends the logon.
    const std::string before = tmoxtest::TempDir::read(server.Record().Path());
    const tmoxtest::ProgramResult sso =
        tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"version", server.Address(), "-y+"}, "",
                             {"LC_ALL=C", "LANG=C", "TZ=UTC"});
    EXPECT_EQ(1, sso.exitCode);
    EXPECT_EQ(
        "Error connecting to the Tavrin MOX server to determine its version number:\n"
        "The development server does not handle request type 392.\n",
        sso.err);
    // The server may still be writing the record when the program has ended:
    // read it until it holds the refused request, for 10 seconds at most.
    std::string after;
    const auto recorded = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        after = tmoxtest::TempDir::read(server.Record().Path()).substr(before.size());
        if (after.find("\n392 \n2 \n") != std::string::npos || std::chrono::steady_clock::now() > recorded) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(0u, after.find("707 ")) << after;
    EXPECT_NE(std::string::npos, after.find("\n392 \n2 \n")) << after;
}

// A user without a password on a terminal is asked for the password; without
// a terminal the password stays empty.
TEST(CLIUserOption, AsksForTheMissingPasswordOnATerminal) {
    tmoxtest::TempHome home;
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const int saved = dup(STDIN_FILENO);
    ASSERT_GE(saved, 0);
    struct Case {
        const char* value;
        const char* user;
        const char* password;
    } cases[] = {{"ann", "ann", "typed pw"}, {"ann:", "ann", "typed pw"}, {"ann:given", "ann", "given"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_EQ(dup2(slave, STDIN_FILENO), STDIN_FILENO);
        const bool asks = std::string(c.password) == "typed pw";
        // Types once the prompt has switched echo off (pending input is flushed then).
        std::thread typist([&] {
            if (!asks) return;
            termios t;
            do {
                tcgetattr(slave, &t);
                std::this_thread::yield();
            } while (t.c_lflag & ECHO);
            EXPECT_EQ(write(master, "typed pw\n", 9), 9);
        });
        UserOptionCommand command;
        ::testing::internal::CaptureStderr();
        const bool ok = command.ParseY(c.value);
        typist.join();
        const std::string err = ::testing::internal::GetCapturedStderr();
        dup2(saved, STDIN_FILENO);
        EXPECT_TRUE(ok);
        EXPECT_EQ(Text(command.GetUserName()), c.user);
        EXPECT_EQ(Text(command.GetPassword()), c.password);
        EXPECT_EQ(err.find("typed pw"), std::string::npos);  // never echoed
        EXPECT_EQ(err.rfind("Password for ann: ", 0) == 0, asks) << err;
    }
    // Not a terminal: no question, the password stays empty.
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    ASSERT_EQ(dup2(pipefd[0], STDIN_FILENO), STDIN_FILENO);
    UserOptionCommand command;
    EXPECT_TRUE(command.ParseY("ann:"));
    EXPECT_TRUE(command.GetPassword().IsEmpty());
    dup2(saved, STDIN_FILENO);
    close(pipefd[0]);
    close(pipefd[1]);
    close(saved);
    close(master);
    close(slave);
}

// ---------------------------------------------------------------------------
// external authentication

class ExternalAuthTest : public CLIConnectTest {
protected:
    // A folder holding the test library under its expected name.
    std::string InstallLibrary(mode_t mode = 0755) {
        const std::string target = m_folder.file(kExAuthLibraryFileName);
        std::string bytes = m_folder.read(TMOX_XAUTH_TEST_LIBRARY);
        EXPECT_FALSE(bytes.empty());
        m_folder.write(kExAuthLibraryFileName, bytes);
        chmod(target.c_str(), mode);
        return m_folder.path();
    }
    tmoxtest::TempDir m_folder;
};

TEST_F(ExternalAuthTest, CredentialsOfTheLibraryLogOn) {
    StartServer();
    const std::string folder = InstallLibrary();
    setenv("TMOX_TEST_XAUTH_CREDENTIALS", "ann:open sesame", 1);
    Outcome o = Run("", "", [&](AboutCommand& c) { c.UseExternalAuth(folder); });
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_NE(o.out.find("logged on"), std::string::npos);

    setenv("TMOX_TEST_XAUTH_CREDENTIALS", "ann:wrong", 1);
    Outcome bad = Run("", "", [&](AboutCommand& c) { c.UseExternalAuth(folder); });
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.err, std::string(kBadUserText) + "\n");

    // The command line never unloads the library: it stays loaded until the
    // process ends.
    void* still = dlopen(m_folder.file(kExAuthLibraryFileName).c_str(), RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_NE(still, nullptr);
    if (still) dlclose(still);
}

// The desktop's library is held by the application object for its life and
// unloaded with it.
TEST_F(ExternalAuthTest, TheApplicationsLibraryGoesWithItsHolder) {
    const std::string folder = InstallLibrary();
    const std::string path = m_folder.file(kExAuthLibraryFileName);
    {
        VRExternalAuthPlugin plugin(CZQString::fromUTF8(folder.c_str()));
        ASSERT_TRUE(plugin.IsLoaded());
        EXPECT_EQ(Text(plugin.AuthenticationLabel()), "Test authentication");
        void* held = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        EXPECT_NE(held, nullptr);
        if (held) dlclose(held);
    }
    void* after = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_EQ(after, nullptr);
    if (after) dlclose(after);
}

TEST_F(ExternalAuthTest, LoaderAnswers) {
    const std::string folder = InstallLibrary();
    const CZQString dir = CZQString::fromUTF8(folder.c_str());
    ASSERT_TRUE(VRExternalAuth::isPluginPresent(dir));
    void* handle = VRExternalAuth::loadPlugin(dir);
    ASSERT_NE(handle, nullptr);
    struct Case {
        const char* version;
        const char* credentials;
        const char* expected;
    } cases[] = {
        {nullptr, "token-1", "token-1"},
        {"2", "token-1", ""},   // unknown interface version
        {nullptr, nullptr, ""},  // the library hands back nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        if (c.version) setenv("TMOX_TEST_XAUTH_VERSION", c.version, 1); else unsetenv("TMOX_TEST_XAUTH_VERSION");
        if (c.credentials) setenv("TMOX_TEST_XAUTH_CREDENTIALS", c.credentials, 1);
        else unsetenv("TMOX_TEST_XAUTH_CREDENTIALS");
        std::unique_ptr<CZQString> text(VRExternalAuth::promptForCredentials(handle));
        EXPECT_EQ(Text(*text), c.expected);
    }
    unsetenv("TMOX_TEST_XAUTH_VERSION");
    std::unique_ptr<CZQString> label(VRExternalAuth::authenticationLabel(handle));
    EXPECT_EQ(Text(*label), "Test authentication");
    ::testing::internal::CaptureStderr();
    std::unique_ptr<CZQString> none(VRExternalAuth::promptForCredentials(nullptr));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "No plugin was loaded before prompting for credentials.\n");
    EXPECT_TRUE(none->IsEmpty());
    ::testing::internal::CaptureStderr();
    std::unique_ptr<CZQString> noLabel(VRExternalAuth::authenticationLabel(nullptr));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "No plugin was loaded before retrieving authentication label.\n");
    EXPECT_TRUE(noLabel->IsEmpty());
    // Unloading leaves a loaded library in place until the process ends.
    VRExternalAuth::unloadPlugin(handle);
    void* still = dlopen(m_folder.file(kExAuthLibraryFileName).c_str(), RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_NE(still, nullptr);
    if (still) dlclose(still);
}

TEST_F(ExternalAuthTest, OnlyAbsoluteFoldersAndSafelyOwnedFiles) {
    const std::string folder = InstallLibrary();
    struct Case {
        std::string folder;
        mode_t mode;
        bool present;
    } cases[] = {
        {folder, 0755, true},
        {folder, 0775, false},  // group may replace it
        {folder, 0757, false},  // anyone may replace it
        {"", 0755, false},      // no folder is not the current folder
        {".", 0755, false},
        {folder + "/missing", 0755, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + " " + std::to_string(c.mode));
        chmod(m_folder.file(kExAuthLibraryFileName).c_str(), c.mode);
        EXPECT_EQ(VRExternalAuth::isPluginPresent(CZQString::fromUTF8(c.folder.c_str())), c.present);
    }
    // Run from inside the folder with an empty setting: still not loaded.
    chmod(m_folder.file(kExAuthLibraryFileName).c_str(), 0755);
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    EXPECT_FALSE(VRExternalAuth::isPluginPresent(CZQString()));
    EXPECT_EQ(VRExternalAuth::loadPlugin(CZQString()), nullptr);
    ASSERT_EQ(chdir(old), 0);
}

TEST_F(ExternalAuthTest, RefusedLibraryLeavesEmptyCredentialsAndSaysWhy) {
    StartServer();
    const std::string folder = InstallLibrary(0777);
    setenv("TMOX_TEST_XAUTH_CREDENTIALS", "ann:open sesame", 1);
    Outcome o = Run("", "", [&](AboutCommand& c) { c.UseExternalAuth(folder); });
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("not owned by root or by you, or others may change it"), std::string::npos) << o.err;
}

}  // namespace
