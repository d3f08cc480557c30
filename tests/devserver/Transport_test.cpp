// End to end on loopback: the client's transport against tmox-devserver.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/files/CZQFile.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestLogon.h"
#include "protocol/CVRCrypt.h"
#include "protocol/CVRPublicKeyCrypt.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestConnect.h"
#include "protocol/CZQRequestFileTransfer.h"
#include "protocol/CZQSocket.h"
#include "protocol/ZQConnectUtils.h"
#include "records/MOXCmdStatus.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;


// The fixture holds one server slot and the client steps that the tests share. A test calls
// StartServer first, because Options reads the port of the running server; then Open connects and
// logs on, and ExpectAboutText or FetchSupportFile uses the session id that Open left in its
// result. Sockets and results belong to the tests, so several connections can be made to one
// server, while a test that needs another fault stops m_server and starts it again.
class TransportTest : public ::testing::Test {
protected:
    // The setting is static and so outlives the sockets of a test. Putting it back here keeps a
    // test that allowed downgrades from loosening the ones that run after it.
    void TearDown() override { CVRCrypt_Base::SetLegacyKeyAgreementAllowed(false); }

    // The two users are put in front of the test's own arguments, so every server started here
    // knows ann and Bob. The ASSERT leaves only this helper when the start fails; the calling test
    // goes on and fails at its connect.
    void StartServer(std::vector<std::string> args) {
        args.insert(args.begin(), {"--user", "ann:open sesame", "--user", "Bob:builder"});
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }

    // The port is read at the time of the call, so the options have to be built after StartServer
    // and built anew after each restart.
    ZQConnectOptions Options(bool allowDowngrade = false) {
        ZQConnectOptions o;
        o.host = "127.0.0.1";
        o.port = m_server.port();
        o.clientKind = 14;
        o.allowInsecureDowngrade = allowDowngrade;
        o.replyTimeout = 20;
        return o;
    }

    // Connects and logs on; the result's status is 0 on success.
    bool Open(CZQSocket& socket, const std::string& user, const std::string& password, ZQSessionResult& result,
              bool allowDowngrade = false, const CZQString& serverKey = CZQString()) {
        // The downgrade choice is used twice: here for the connect, and again as an argument of
        // Logon below. Both steps can refuse on their own, as the cases of
        // DowngradesNeedTheSetting show.
        ZQConnectOptions options = Options(allowDowngrade);
        options.serverPublicKey = serverKey;
        // After a failed connect the logon is not tried, so result still holds the status and text
        // of the connect for the caller to check.
        if (!ZQConnectUtils::Connect(socket, options, result)) return false;
        ZQLogonOptions logon;
        logon.userName = CZQString::fromUTF8(user.c_str());
        logon.password = CZQString::fromUTF8(password.c_str());
        return ZQConnectUtils::Logon(socket, logon, allowDowngrade, result);
    }

    // The about text through the session: a plain round trip.
    void ExpectAboutText(CZQSocket& socket, uint32_t session) {
        // ASSERT macros need a function that returns void, which is why this one reports through
        // the test and not by a result. The cast tells an answer of the right type from any other
        // reply that came with status 0; reply keeps ownership, so answer is valid only until the
        // end of this function.
        CZQRequestGetAboutText about;
        about.SetSessionId(session);
        about.SetRequestId(CZQRequest::GenerateRequestId());
        std::unique_ptr<CZQRequestResponse> reply;
        CZQString text;
        ASSERT_EQ(ZQConnectUtils::Exchange(socket, about, 20, reply, text), 0) << Text(text);
        auto* answer = dynamic_cast<CZQRequestGetAboutTextResp*>(reply.get());
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(Text(answer->m_aboutText), "Tavrin MOX development server");
    }

    // Requests the support file; returns its contents ("" on failure).
    std::string FetchSupportFile(CZQSocket& socket, uint32_t session, CZQString* error = nullptr) {
        // An empty result stands for a refused request, a failed transfer or a reply of another
        // type. Callers that expect a failure pass error to tell which it was.
        CMOXRequestGetSupportFile get;
        get.SetSessionId(session);
        get.SetRequestId(CZQRequest::GenerateRequestId());
        std::unique_ptr<CZQRequestResponse> reply;
        CZQString text;
        uint8_t status = ZQConnectUtils::Exchange(socket, get, 20, reply, text);
        // The text is copied before the early return below, since the failing cases are the ones
        // whose text is looked at.
        if (error) *error = text;
        auto* file = dynamic_cast<CZQRequestFileTransferResponse*>(reply.get());
        // The cast gives null for a missing reply as well as for one of another type, so this one
        // test covers both before file is used.
        if (status != 0 || !file) return std::string();
        std::string bytes = tmoxtest::TempDir::read(Text(file->GetLocalFilename()));
        // The size the reply states is compared with the bytes read from disk, so a file cut short
        // is noticed even if the text searched for is in it.
        EXPECT_EQ(static_cast<int64_t>(bytes.size()), file->GetFileSize());
        // The reply leaves its file behind: the receiver removes it.
        std::remove(file->GetLocalFilename().GetSafeStringPtr());
        return bytes;
    }

    // The server is a member, so it lasts for the whole test and is reused by the tests that loop
    // over faults.
    tmoxtest::DevServer m_server;
};

// One server serves both rounds, and each round has its own socket and session. The second round
// repeats the same requests with compression on, so a difference between the rounds points to the
// compression.
TEST_F(TransportTest, SRPLogonGivesAnEncryptedSessionAndRoundTripsWithAndWithoutCompression) {
    const std::string longHost(5000, 'm');
    // The fault names the very host that the mail request below asks for, so the failure comes
    // from the server's setting and needs no real mail host.
    StartServer({"--fault", "smtp-fail=" + longHost});
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "plain");
        CZQSocket socket;
        ZQSessionResult result;
        ASSERT_TRUE(Open(socket, "ann", "open sesame", result)) << Text(result.errorText);
        EXPECT_TRUE(socket.IsEncrypted());
        EXPECT_NE(result.sessionId, CZQRequest::kNoSession);
        ASSERT_NE(result.logonReply, nullptr);
        EXPECT_EQ(Text(result.logonReply->m_userName), "ann");
        // The flag is set only after Open has returned, so this test asks for compression of the
        // requests in the session and not of the connect and logon before it.
        if (compress) socket.AddFlags(CZQSocketInd::kFlagCompressAll);

        ExpectAboutText(socket, result.sessionId);
        std::string contents = FetchSupportFile(socket, result.sessionId);
        // The file names the logged-on user, which shows that the server found ann's session by
        // the id sent with the request.
        EXPECT_NE(contents.find("user: ann\n"), std::string::npos);
        EXPECT_NE(contents.find("support line 1199\n"), std::string::npos);

        // A large request body (compressed when asked) arrives whole: the
        // SMTP test of the host the fault names fails, and its answer
        // repeats the 5000-character host.
        CZQRequestTestEmailConnection mail;
        mail.m_host = CZQString::fromLatin1(longHost.c_str());
        mail.m_port = 25;
        mail.SetSessionId(result.sessionId);
        mail.SetRequestId(CZQRequest::GenerateRequestId());
        std::unique_ptr<CZQRequestResponse> reply;
        CZQString text;
        // Status 0 means that the request itself was answered. That the mail host could not be
        // reached is told inside the answer, by m_succeeded and its text.
        EXPECT_EQ(ZQConnectUtils::Exchange(socket, mail, 20, reply, text), 0) << Text(text);
        auto* answer = dynamic_cast<CZQRequestTestEmailConnectionResp*>(reply.get());
        ASSERT_NE(answer, nullptr);
        EXPECT_FALSE(answer->m_succeeded);
        // Comparing the whole text checks all 5000 characters in both directions: a byte lost in
        // the request or in the reply would change it.
        EXPECT_EQ(Text(answer->m_resultText), "Could not connect to " + longHost + ":25.");
        ZQConnectUtils::Disconnect(socket, result.sessionId);
    }
}

TEST_F(TransportTest, LogonFailuresCarryTheServersStatus) {
    StartServer({});
    struct Case {
        const char* user;
        const char* password;
        uint8_t status;
        const char* text;
    } cases[] = {
        {"ann", "wrong", 4, "Invalid password"},
        {"nobody", "open sesame", 3, "Unknown user"},
    };
    // Both cases use the same server with a new socket each, because a refused logon leaves the
    // socket closed. The first case has a known user with a wrong password, the second an unknown
    // user with a password that is right for ann, so each status has a single cause.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        CZQSocket socket;
        ZQSessionResult result;
        EXPECT_FALSE(Open(socket, c.user, c.password, result));
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(Text(result.errorText), c.text);
        EXPECT_FALSE(socket.IsConnected());
        EXPECT_EQ(result.sessionId, CZQRequest::kNoSession);
    }
}

// The password is right in every case, so only the server's faulty answer can make the logon fail.
// Status 16 sets these results apart from the 3 and 4 that a wrong user or password gives.
TEST_F(TransportTest, ALogonIsFailedUnlessTheServerSucceedsAndProvesThePassword) {
    struct Case {
        const char* fault;
        uint8_t status;
        const char* text;
    } cases[] = {
        {"logon-unflagged", 16, "Logon refused."},
        {"bad-proof", 16, "The server could not prove that it knows the password."},
        {"zero-b", 16, ""},  // no proof can be computed: the text stays as emptied
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // The fault is a start argument, so each case needs a server of its own. The old one is
        // stopped first because m_server is reused; in the first round none is running yet.
        m_server.Stop();
        StartServer({"--fault", c.fault});
        CZQSocket socket;
        ZQSessionResult result;
        EXPECT_FALSE(Open(socket, "ann", "open sesame", result));
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(Text(result.errorText), c.text);
        // Without a proven server the caller must not be left with a usable session: the id stays
        // at kNoSession and the socket is closed.
        EXPECT_EQ(result.sessionId, CZQRequest::kNoSession);
        EXPECT_FALSE(socket.IsConnected());
    }
}

TEST_F(TransportTest, SlowRepliesTimeOut) {
    StartServer({"--fault", "delay=2500"});
    CZQSocket socket;
    ZQConnectOptions options = Options();
    // The timeout is cut from the 20 of Options to 1, so that the delayed reply comes too late.
    // The connect already waits for a reply, so no logon is needed to see the timeout.
    options.replyTimeout = 1;
    ZQSessionResult result;
    EXPECT_FALSE(ZQConnectUtils::Connect(socket, options, result));
    EXPECT_EQ(result.status, 10);
    EXPECT_EQ(Text(result.errorText), "Receive(): Timeout.");
}

TEST_F(TransportTest, NamesThatResolveToSeveralAddressesTryEachInTurn) {
    // "localhost" may give ::1 first; the server listens on 127.0.0.1 only.
    StartServer({});
    CZQSocket socket;
    ZQConnectOptions options = Options();
    options.host = "localhost";
    ZQSessionResult result;
    ASSERT_TRUE(ZQConnectUtils::Connect(socket, options, result)) << Text(result.errorText);
    // The address of the peer shows which of the resolved addresses the connect ended on; success
    // alone would not tell.
    CZQString peer;
    ASSERT_TRUE(socket.GetPeerSocketIPStr(peer));
    EXPECT_EQ(Text(peer), "127.0.0.1");
}

TEST_F(TransportTest, RequestsWithAnUnknownSessionAreRefused) {
    StartServer({});
    CZQSocket socket;
    ZQSessionResult result;
    ASSERT_TRUE(Open(socket, "Bob", "builder", result)) << Text(result.errorText);
    CZQString error;
    // This test has opened one session, so its id plus 77 is one the server did not give it.
    EXPECT_EQ(FetchSupportFile(socket, result.sessionId + 77, &error), "");
    EXPECT_EQ(Text(error), "Not logged in.");
    // The same socket is used again with the right id: the refusal must neither close the
    // connection nor leave bytes behind that would spoil the next reply.
    ExpectAboutText(socket, result.sessionId);
}

// A bundle under an unknown session is refused as a bundle: the reply is of
// the bundle's own type and carries no member replies, so the connection
// stays in step for the next request.
TEST_F(TransportTest, BundlesWithAnUnknownSessionAreRefusedAsBundles) {
    StartServer({});
    CZQSocket socket;
    ZQSessionResult result;
    ASSERT_TRUE(Open(socket, "Bob", "builder", result)) << Text(result.errorText);
    CMOXRequestBundledRequests bundle;
    bundle.AddRequest(new CZQRequestGetAboutText());
    bundle.AddRequest(new CMOXRequestGetSupportFile());
    bundle.SetSessionId(result.sessionId + 77);
    bundle.SetRequestId(CZQRequest::GenerateRequestId());
    // Requests in a bundle are counted from 1, so the loop runs up to and including the count. The
    // members get the same unknown session as the bundle, leaving no valid id anywhere in it.
    for (uint32_t i = 1; i <= bundle.GetRequestCount(); ++i) bundle.GetRequestAt(i)->SetSessionId(result.sessionId + 77);
    std::unique_ptr<CZQRequestResponse> reply;
    CZQString text;
    EXPECT_EQ(ZQConnectUtils::Exchange(socket, bundle, 20, reply, text), kCmdStatusNotLoggedIn);
    EXPECT_EQ(Text(text), "Not logged in.");
    auto* refused = dynamic_cast<CMOXRequestBundledRequestsResp*>(reply.get());
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->GetRequestType(), CMOXRequestBundledRequests::kType);
    // Two requests went in and no replies come back: the refusal is for the bundle as a whole.
    EXPECT_EQ(refused->GetResponseCount(), 0u);
    ExpectAboutText(socket, result.sessionId);
}

TEST_F(TransportTest, BrokenStreamsGiveClearErrors) {
    struct Case {
        const char* fault;
        const char* text;
    } cases[] = {
        {"drop-after=100", "Socket closed."},
        {"lie-length", "Tail/Checksum Error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        m_server.Stop();
        StartServer({"--fault", c.fault});
        CZQSocket socket;
        ZQSessionResult result;
        // Both faults strike while the connect waits for its reply, so Connect is called alone.
        // Status 10 is the one the timeout gives too; the text tells the causes apart.
        EXPECT_FALSE(ZQConnectUtils::Connect(socket, Options(), result));
        EXPECT_EQ(result.status, 10);
        EXPECT_EQ(Text(result.errorText), c.text);
    }
}

TEST_F(TransportTest, GarbageBeforeEveryFrameIsSkipped) {
    StartServer({"--fault", "garbage"});
    CZQSocket socket;
    ZQSessionResult result;
    // The replies of the connect, the logon and the request below each have to be found behind
    // bytes that belong to no frame, both before and after the session is set up.
    ASSERT_TRUE(Open(socket, "ann", "open sesame", result)) << Text(result.errorText);
    ExpectAboutText(socket, result.sessionId);
}

TEST_F(TransportTest, ContentsWithAWrongCRCAreDiscarded) {
    StartServer({"--fault", "bad-crc"});
    tmoxtest::TempDir temp;
    CZQSocket socket;
    // Received files go to a directory of this test alone, so the check at the end sees whatever
    // this socket leaves behind. The prefix has to be set before the transfer starts.
    socket.SetTempFilePrefix(CZQString::fromUTF8(temp.path().c_str()));
    ZQSessionResult result;
    ASSERT_TRUE(Open(socket, "ann", "open sesame", result)) << Text(result.errorText);
    CZQString error;
    // Connect and logon succeed under this fault; it shows only once a file is transferred.
    EXPECT_EQ(FetchSupportFile(socket, result.sessionId, &error), "");
    EXPECT_EQ(Text(error), "File Transfer Error.");
    // A file that failed its check must be gone from disk, not merely be reported as an error.
    EXPECT_TRUE(tmoxtest::Names(temp.path()).empty());
}

// Each fault is met twice on the same server, first without the setting and then with it. The
// first half shows the refusal, the second that the setting and nothing else stood in the way.
TEST_F(TransportTest, DowngradesNeedTheSetting) {
    struct Case {
        const char* fault;
        const char* refusal;
    } cases[] = {
        {"connect-17", kMOXInsecureDowngradeRefusedText},
        {"encryption-off", ZQConnectUtils::kUnencryptedSessionRefusedText},
        {"no-srp", ZQConnectUtils::kPasswordLogonRefusedText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        m_server.Stop();
        StartServer({"--fault", c.fault});
        {
            CZQSocket socket;
            ZQSessionResult result;
            EXPECT_FALSE(Open(socket, "ann", "open sesame", result));
            EXPECT_EQ(result.status, 16);
            EXPECT_EQ(Text(result.errorText), c.refusal);
            // The refusal has to name the setting, so that a user can find out what to change.
            EXPECT_NE(Text(result.errorText).find("MOXAllowInsecureDowngrade"), std::string::npos);
        }
        {
            CZQSocket socket;
            ZQSessionResult result;
            ASSERT_TRUE(Open(socket, "ann", "open sesame", result, true)) << Text(result.errorText);
            ExpectAboutText(socket, result.sessionId);
        }
        // The half above ran with downgrades allowed. TearDown comes only after the last case, so
        // the static setting is put back here or it could reach the refusal check of the next
        // case.
        CVRCrypt_Base::SetLegacyKeyAgreementAllowed(false);
    }
}

// The server reads the private half of the pair from a file, and the client is given the public
// half as its stored key.
TEST_F(TransportTest, StoredServerKeyIsNegotiatedAndPinsThePasswordLogon) {
    CVRRSAKeyExchangeServer key;
    ASSERT_TRUE(key.GenerateKeyPair());
    CZQString privateText, publicText;
    key.GetPrivateKeyString(privateText);
    key.GetPublicKeyString(publicText);
    tmoxtest::TempDir temp;
    const std::string keyFile = temp.write("server.key", Text(privateText));
    StartServer({"--rsa-key", keyFile, "--fault", "no-srp"});

    CZQSocket socket;
    ZQSessionResult result;
    // The same no-srp fault is refused in DowngradesNeedTheSetting. Here the logon goes through
    // with downgrades still not allowed, and the stored key is the only difference.
    ASSERT_TRUE(Open(socket, "ann", "open sesame", result, false, publicText)) << Text(result.errorText);
    EXPECT_TRUE(result.keyPinned);
    ExpectAboutText(socket, result.sessionId);

    // A stored key that is not the server's fails the connect.
    CVRRSAKeyExchangeServer other;
    // A second, valid pair makes the stored key well formed but wrong, so the connect fails over
    // the mismatch and not over a text that cannot be read.
    ASSERT_TRUE(other.GenerateKeyPair());
    CZQString otherPublic;
    other.GetPublicKeyString(otherPublic);
    CZQSocket second;
    ZQSessionResult refused;
    ZQConnectOptions options = Options();
    options.serverPublicKey = otherPublic;
    EXPECT_FALSE(ZQConnectUtils::Connect(second, options, refused));
    EXPECT_EQ(refused.status, 16);
    EXPECT_FALSE(second.IsConnected());
}

// The negotiation run by a caller on a socket it connected, and through a
// backend's connection: the key is the server's to read, the session goes on
// under it; a key that is not the server's closes the connection.
TEST_F(TransportTest, TheKeyIsNegotiatedOnASocketOrThroughABackend) {
    CVRRSAKeyExchangeServer key;
    ASSERT_TRUE(key.GenerateKeyPair());
    CZQString privateText, publicText;
    key.GetPrivateKeyString(privateText);
    key.GetPublicKeyString(publicText);
    tmoxtest::TempDir temp;
    StartServer({"--rsa-key", temp.write("server.key", Text(privateText))});
    CVRRSAKeyExchangeServer other;
    ASSERT_TRUE(other.GenerateKeyPair());
    CZQString otherPublic;
    other.GetPublicKeyString(otherPublic);

    // A backend that runs its exchanges on a socket of its own.
    struct Backend : CZQBackendServer {
        CZQSocket* socket = nullptr;
        int disconnects = 0;
        // The status of the exchange is not passed on; success is judged by whether a reply came.
        // release() hands the reply to the caller, who owns it from then on.
        bool SendRequestAndReceiveResponse(CZQRequest& request, CZQRequestResponse*& response) override {
            std::unique_ptr<CZQRequestResponse> reply;
            CZQString text;
            ZQConnectUtils::Exchange(*socket, request, 20, reply, text);
            response = reply.release();
            return response != nullptr;
        }
        // The calls are counted so that the test can tell a connection closed through the backend
        // from one that is closed in another way. No one has logged on at this point, hence
        // kNoSession.
        void Disconnect() override {
            ++disconnects;
            ZQConnectUtils::Disconnect(*socket, CZQRequest::kNoSession);
        }
        CZQSocket* GetSocket() override { return socket; }
    };
    enum Road { kSocket, kSocketWithText, kBackend };
    // Three ways to call with two keys each make six connections, all to the one server.
    for (Road road : {kSocket, kSocketWithText, kBackend}) {
        for (bool theServersKey : {true, false}) {
            SCOPED_TRACE(testing::Message() << "road " << road << (theServersKey ? ", the server's key" : ", another key"));
            CZQSocket socket;
            ZQSessionResult result;
            // Options carries no stored key, so the connect leaves the negotiation to the call
            // below.
            ASSERT_TRUE(ZQConnectUtils::Connect(socket, Options(), result)) << Text(result.errorText);
            const CZQString& text = theServersKey ? publicText : otherPublic;
            CZQBuffer newKey;
            CZQString error;
            Backend backend;
            backend.socket = &socket;
            const bool ok = road == kSocket           ? RSAUtils::NegotiateRSAKey(text, socket, newKey)
                            : road == kSocketWithText ? RSAUtils::NegotiateRSAKey(text, socket, newKey, error)
                                                      : RSAUtils::NegotiateRSAKey(text, &backend);
            EXPECT_EQ(theServersKey, ok);
            EXPECT_EQ(theServersKey, socket.IsConnected());
            if (road != kBackend) {
                // The two calls on a socket also give back the new key: 32 bytes on success,
                // nothing on failure. The backend call has no parameter for it, so the count of
                // disconnects is checked there instead.
                EXPECT_EQ(theServersKey ? 32u : 0u, newKey.GetLength());
            } else {
                EXPECT_EQ(theServersKey ? 0 : 1, backend.disconnects);
            }
            // With the wrong key the connection is already closed, so there is nothing to log on
            // to.
            if (!theServersKey) continue;
            ZQLogonOptions logon;
            logon.userName = "ann";
            logon.password = "open sesame";
            // This logon is the real check of the new key: it can succeed only if both ends went
            // over to the same one.
            ASSERT_TRUE(ZQConnectUtils::Logon(socket, logon, false, result)) << Text(result.errorText);
            ExpectAboutText(socket, result.sessionId);
        }
    }
    // No backend, or one without a socket: nothing is sent.
    EXPECT_FALSE(RSAUtils::NegotiateRSAKey(publicText, static_cast<CZQBackendServer*>(nullptr)));
    // The socket of this backend stays null. The count of 0 below shows that the call gave up
    // before it tried to disconnect anything.
    Backend closed;
    EXPECT_FALSE(RSAUtils::NegotiateRSAKey(publicText, &closed));
    EXPECT_EQ(0, closed.disconnects);
}

TEST_F(TransportTest, ConnectsOverIPv6Loopback) {
    tmoxtest::DevServer server;
    // A machine without IPv6 loopback skips the test instead of failing it. The server is a local
    // one, started without the fixture's two users, so ann has another password here.
    if (!server.Start({"--ipv6", "--user", "ann:pw"})) GTEST_SKIP() << "no IPv6 loopback: " << server.error();
    CZQSocket socket;
    // The options are filled in by hand because Options would give the IPv4 address and the port
    // of m_server, which is not running in this test.
    ZQConnectOptions options;
    options.host = "::1";
    options.port = server.port();
    options.allowInsecureDowngrade = false;
    ZQSessionResult result;
    ASSERT_TRUE(ZQConnectUtils::Connect(socket, options, result)) << Text(result.errorText);
    ZQLogonOptions logon;
    logon.userName = "ann";
    logon.password = "pw";
    EXPECT_TRUE(ZQConnectUtils::Logon(socket, logon, false, result)) << Text(result.errorText);
}

}  // namespace
