// Seed directives of the development server and the answers they shape,
// through the client's transport: a file's workflow state and the file list
// of a state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "protocol/CMOXRequestGetFileList.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/DevSession.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

std::vector<std::string> Args(const std::vector<std::string>& lines) {
    std::vector<std::string> args = {"--user", "ann:pw", "--user", "bob:pw", "--line", "mainline Main MID-1"};
    for (const std::string& line : lines) args.insert(args.end(), {"--line", line});
    return args;
}

// The names of the file rows of Main's recursive list in the state.
std::string FilesInState(tmoxtest::DevSession& session, uint32_t state) {
    CMOXRequestGetFileList ask;
    ask.m_repository = "Main";
    ask.m_branch = "Main";
    ask.m_recursive = 1;
    ask.m_stateId = state;
    std::unique_ptr<CZQRequestResponse> reply;
    if (session.Send(ask, reply) != 0) return "failed: " + session.error;
    auto* answer = dynamic_cast<CMOXRequestGetFileListResp*>(reply.get());
    std::string names;
    for (uint32_t i = 1; answer && answer->GetFileList() && i <= answer->GetFileList()->GetCount(); ++i) {
        const CMOXFileListObj* row = answer->GetFileList()->FetchMOXFileListObjAt(i);
        if (row->IsFile()) names += Text(row->m_name) + " ";
    }
    return names;
}

}  // namespace

// "state PATH ID" puts the file in the state; a file list naming a state
// lists the files in it, those without a state of their own in the default
// state (1); 0 and 0xFFFFFFFF name none.
TEST(DevSeedDirectives, FileStatesSelectTheFileList) {
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start(Args({"file Main/a.txt text 1 1000 one\\n", "file Main/sub/b.txt text 1 1000 bee\\n",
                                   "file Main/c.txt text 1 1000 sea\\n", "state Main/a.txt 3",
                                   "state Main/sub/b.txt 3", "state Main/c.txt 2"})))
        << server.error();
    tmoxtest::DevSession session;
    ASSERT_TRUE(session.Open(server, "ann", "pw")) << session.error;
    const struct {
        uint32_t state;
        const char* names;
    } rows[] = {{3, "a.txt b.txt "}, {2, "c.txt "}, {1, ""}, {0, "a.txt c.txt b.txt "},
                {0xFFFFFFFFu, "a.txt c.txt b.txt "}};
    for (const auto& row : rows) EXPECT_EQ(row.names, FilesInState(session, row.state)) << row.state;
}

// A state line needs a path of a seeded mainline and a live state.
TEST(DevSeedDirectives, StateLinesThatDoNotApplyStopTheServer) {
    const char* const lines[] = {"state Main/a.txt", "state Main/a.txt 9", "state Other/a.txt 2",
                                 "state Main/a.txt 2 extra"};
    for (const char* line : lines) {
        tmoxtest::DevServer server;
        EXPECT_FALSE(server.Start(Args({"file Main/a.txt text 1 1000 one\\n", line}))) << line;
    }
    tmoxtest::DevServer server;
    EXPECT_TRUE(server.Start(Args({"file Main/a.txt text 1 1000 one\\n", "state Main/a.txt 2"}))) << server.error();
}
