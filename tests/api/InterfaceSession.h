// A devserver and one interface session on it for the C interface's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/CMOXAPIApp.h"
#include "api/tmoxapi.h"
#include "support/DevServer.h"

namespace tmoxtest {

// The text tmox_get_last_error gives for code, released.
inline std::string LastError(int code) {
    char* text = tmox_get_last_error(code);
    std::string out = text ? text : "";
    tmox_free_string(text);
    return out;
}

// Starts the devserver with user ann:pw, the given --line directives and
// any further server arguments, and connects as ann; disconnects at the end.
class InterfaceSession : public ::testing::Test {
protected:
    void StartSession(const std::vector<std::string>& lines, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"--user", "ann:pw"};
        for (const std::string& line : lines) {
            args.push_back("--line");
            args.push_back(line);
        }
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        m_context.cookie = -1;
        ASSERT_EQ(0, tmox_connect("127.0.0.1", m_server.port(), "ann", "pw", &m_context)) << LastError(-1);
    }
    void TearDown() override {
        if (m_ownCookie != -1) CMOXAPIApp::Instance().Disconnect(static_cast<uint32_t>(m_ownCookie));
        tmox_disconnect(&m_context);
    }
    // The context for an interface command this program runs itself. Built
    // with shared libraries the program shares the library's session (the
    // fixture's serves); with static ones it holds its own copy of the
    // session, which then logs on as ann too.
    TMOXContext CommandContext() {
        TMOXContext own = m_context;
        if (m_ownCookie == -1) {
            int32_t cookie = -1;
            const int code =
                CMOXAPIApp::Instance().Connect("127.0.0.1", m_server.port(), "", "ann", "pw", false, false, cookie);
            EXPECT_TRUE(code == 0 || code == -107) << code << " " << CMOXAPIApp::Instance().LastError();
            if (code == 0) m_ownCookie = cookie;
        }
        if (m_ownCookie != -1) own.cookie = m_ownCookie;
        return own;
    }
    // Sets the context's mainline and branch (null: no branch pointer).
    void At(const char* mainline, const char* branch) {
        m_mainline = mainline;
        m_branch = branch ? branch : "";
        m_context.mainline = &m_mainline[0];
        m_context.branch = branch ? &m_branch[0] : nullptr;
    }

    DevServer m_server;
    TMOXContext m_context = {};
    std::string m_mainline, m_branch;
    int32_t m_ownCookie = -1;
};

}  // namespace tmoxtest
