// tmox_connect_rsa reads the server key file and negotiates with the key
// text it holds.
#include <gtest/gtest.h>

#include <string>

#include "api/CMOXAPIApp.h"
#include "api/tmoxapi.h"
#include "protocol/CVRCrypt.h"
#include "protocol/CVRPublicKeyCrypt.h"
#include "InterfaceSession.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"

namespace {

std::string PublicKeyText(CVRRSAKeyExchangeServer& key) {
    CZQString text;
    key.GetPublicKeyString(text);
    return tmoxtest::Text(text);
}

using tmoxtest::LastError;

TEST(InterfaceConnect, ReadsTheServerKeyFile) {
    CVRRSAKeyExchangeServer key, other;
    ASSERT_TRUE(key.GenerateKeyPair());
    ASSERT_TRUE(other.GenerateKeyPair());
    CZQString privateText;
    key.GetPrivateKeyString(privateText);
    tmoxtest::TempDir temp;
    const std::string serverKey = temp.write("server.key", tmoxtest::Text(privateText));
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--rsa-key", serverKey, "--user", "ann:pw"})) << server.error();

    struct Case {
        const char* name;
        std::string fileText;  // empty: no file at that path
        bool connects;
    };
    const Case cases[] = {
        {"the server's key", PublicKeyText(key), true},
        {"the key with a line end", PublicKeyText(key) + "\n", true},
        {"another key", PublicKeyText(other), false},
        {"no key file", std::string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path =
            c.fileText.empty() ? temp.file("missing.key") : temp.write("client.key", c.fileText);
        TMOXContext context = {};
        context.cookie = -1;
        const int code = tmox_connect_rsa("127.0.0.1", server.port(), path.c_str(), "ann", "pw", &context);
        if (c.connects) {
            EXPECT_EQ(0, code) << LastError(code);
            EXPECT_NE(-1, context.cookie);
            tmox_disconnect(&context);
            EXPECT_EQ(-1, context.cookie);
        } else {
            EXPECT_NE(0, code);
            EXPECT_EQ(-1, context.cookie);
        }
    }
}

// A server without SRP gets the password once its key, read from the key
// file, was negotiated; without a key it is refused while the downgrade
// setting is off.
TEST(InterfaceConnect, APinnedServerKeyAllowsThePasswordLogon) {
    tmoxtest::TempHome home;
    CVRRSAKeyExchangeServer key;
    ASSERT_TRUE(key.GenerateKeyPair());
    CZQString privateText;
    key.GetPrivateKeyString(privateText);
    tmoxtest::TempDir temp;
    const std::string serverKey = temp.write("server.key", tmoxtest::Text(privateText));
    const std::string clientKey = temp.write("client.key", PublicKeyText(key));
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--rsa-key", serverKey, "--user", "ann:pw", "--fault", "no-srp"})) << server.error();
    for (const bool pinned : {true, false}) {
        SCOPED_TRACE(pinned ? "over the pinned key" : "without a key");
        TMOXContext context = {};
        context.cookie = -1;
        const int code = pinned ? tmox_connect_rsa("127.0.0.1", server.port(), clientKey.c_str(), "ann", "pw", &context)
                                : tmox_connect("127.0.0.1", server.port(), "ann", "pw", &context);
        if (pinned) {
            EXPECT_EQ(0, code) << LastError(code);
            EXPECT_NE(-1, context.cookie);
            tmox_disconnect(&context);
        } else {
            EXPECT_NE(0, code);
            EXPECT_EQ(-1, context.cookie);
            EXPECT_NE(std::string::npos, LastError(code).find(kMOXAllowInsecureDowngradeKey)) << LastError(code);
        }
    }
}

// The session user name (the workspace owner reported by the branch
// properties and the owner defaults of the branch-type and owner changes)
// is the name given at the connect that made the session. A connect that
// fails, whatever stops it (its parameters, a session already there, the
// server's refusal, a single sign-on this machine cannot start), keeps the
// name of the session before it.
TEST(InterfaceConnect, OnlyAConnectThatMakesASessionSetsTheUserName) {
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--user", "ann:pw", "--user", "bob:pw"})) << server.error();
    const int port = server.port();
    const struct {
        const char* name;
        const char* host;
        const char* user;
        const char* password;
        bool singleSignOn;
        bool disconnectFirst;
        int code;  // 1: any failure of the connect itself
        const char* kept;
    } rows[] = {
        {"ann's session", "127.0.0.1", "ann", "pw", false, false, 0, "ann"},
        {"bob without a host", "", "bob", "pw", false, false, -100, "ann"},
        {"the name \"+\" without a host", "", "+", "", false, false, -100, "ann"},
        {"the single-sign-on flag without a host", "", "bob", "pw", true, false, -100, "ann"},
        {"bob while ann's session lasts", "127.0.0.1", "bob", "pw", false, false, -107, "ann"},
        {"the name \"+\" while ann's session lasts", "127.0.0.1", "+", "", false, false, -107, "ann"},
        {"bob with a wrong password", "127.0.0.1", "bob", "wrong", false, true, 1, "ann"},
        {"bob's session", "127.0.0.1", "bob", "pw", false, true, 0, "bob"},
    };
    CMOXAPIApp& app = CMOXAPIApp::Instance();
    int32_t session = -1;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.disconnectFirst && session != -1) {
            app.Disconnect(static_cast<uint32_t>(session));
            session = -1;
        }
        int32_t cookie = -1;
        const int code = app.Connect(row.host, port, "", row.user, row.password, row.singleSignOn, false, cookie);
        if (row.code == 1)
            EXPECT_TRUE(code > 0 && code < 256) << code;
        else
            EXPECT_EQ(row.code, code) << app.LastError();
        if (code == 0) session = cookie;
        EXPECT_EQ(row.kept, app.ConnectedUserName());
    }
    if (session != -1) app.Disconnect(static_cast<uint32_t>(session));
}

}  // namespace
