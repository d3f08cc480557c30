// A devserver and one interface session on it for the C interface's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    void TearDown() override { tmox_disconnect(&m_context); }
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
};

}  // namespace tmoxtest
