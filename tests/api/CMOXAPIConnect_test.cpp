// tmox_connect_rsa reads the server key file and negotiates with the key
// text it holds.
#include <gtest/gtest.h>

#include <string>

#include "api/CMOXAPIApp.h"
#include "api/tmoxapi.h"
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

// The session user name (the workspace owner reported by the branch
// properties and the owner defaults of the branch-type and owner changes)
// is the name given at connect, and none after a single-sign-on connect.
// An empty host stops each connect before the network: what it kept is the
// name alone.
TEST(InterfaceConnect, SessionUserNameIsEmptyAfterSingleSignOn) {
    const struct {
        const char* name;
        const char* user;
        bool singleSignOn;
        const char* kept;
    } rows[] = {
        {"a plain connect", "ann", false, "ann"},
        {"the name \"+\"", "+", false, ""},
        {"the single-sign-on flag beside a name", "ann", true, ""},
        {"the name \"+\" and the flag", "+", true, ""},
        {"a plain connect after them", "bob", false, "bob"},
    };
    CMOXAPIApp& app = CMOXAPIApp::Instance();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        int32_t cookie = -1;
        EXPECT_EQ(-100, app.Connect("", 4900, "", row.user, "pw", row.singleSignOn, false, cookie));
        EXPECT_EQ("Invalid hostname.", app.LastError());
        EXPECT_EQ(row.kept, app.ConnectedUserName());
    }
}

}  // namespace
