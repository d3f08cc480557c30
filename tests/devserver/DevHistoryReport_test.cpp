// The development server's history report (1599) through the client's
// transport: lines of a repository tree or of one file, the event filter,
// the flag that includes repositories without matching files, and refusals.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "protocol/CMOXRequestReport.h"
#include "protocol/CZQSocket.h"
#include "protocol/ZQConnectUtils.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Turns each history report into one line of text, so that whole reports and refusals can be
// compared with literal strings. SetUp starts a seeded server, connects and logs on, and keeps the
// session id that Report puts on its requests. Report sends one request, walks the returned lines
// in order and writes each as a short group of fields. The tests then differ just in what they ask
// for and the text they expect.
class DevHistoryReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // a.txt is seeded twice and so has two versions to report. Main/empty has no files, so its
        // line can appear only when repositories without matches are included.
        ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                                    "file Main/a.txt text 1 1000 one\\n", "--line",
                                    "file Main/a.txt text 2 2000 one\\ntwo\\n", "--line",
                                    "file Main/sub/b.bin binary 1 1000 \\x00\\x01", "--line", "repo Main/empty"}))
            << m_server.error();
        ZQConnectOptions o;
        o.host = "127.0.0.1";
        o.port = m_server.port();
        o.clientKind = 14;
        o.replyTimeout = 20;
        ZQSessionResult result;
        ASSERT_TRUE(ZQConnectUtils::Connect(m_socket, o, result)) << Text(result.errorText);
        ZQLogonOptions logon;
        logon.userName = "ann";
        logon.password = "pw";
        ASSERT_TRUE(ZQConnectUtils::Logon(m_socket, logon, false, result)) << Text(result.errorText);
        m_session = result.sessionId;
    }

    // The lines as "type:path:events" joined by spaces (with names: "type:
    // name:path:file type"); the status on failure.
    std::string Report(const char* branch, const char* path, bool allTypes, uint8_t includeAll,
                       bool names = false) {
        // The braces matter: with round brackets this line would be read as the declaration of a
        // function taking two CZQString parameters.
        CMOXRequestHistoryReport ask{CZQString(branch), CZQString(path)};
        // Without this call the filter lets no event through, which is how the tests get a report
        // with no file lines.
        if (allTypes) ask.m_filter.SetAllEventsToFilter();
        ask.m_includeAllRepositories = includeAll;
        ask.SetSessionId(m_session);
        ask.SetRequestId(CZQRequest::GenerateRequestId());
        std::unique_ptr<CZQRequestResponse> reply;
        CZQString error;
        const uint8_t status = ZQConnectUtils::Exchange(m_socket, ask, 20, reply, error);
        // A refusal becomes text such as "status 45", so it can stand in the same table as the
        // successful reports.
        if (status) return "status " + std::to_string(status);
        auto* answer = dynamic_cast<CMOXRequestHistoryReportResp*>(reply.get());
        if (!answer || !answer->m_lines.Get()) return "no lines";
        std::string out;
        const CHistoryReportLineList& lines = *answer->m_lines.Get();
        for (uint32_t i = 1; i <= lines.GetCount(); ++i) {
            const CHistoryReportLine* line = lines.GetHistoryReportLineAt(i);
            out += (i > 1 ? " " : "") + std::to_string(line->m_itemType) + ":";
            // Type 1 is the branch line, 2 a repository and 3 a file. A branch line has an empty
            // path, so the short form prints its name instead.
            if (names)
                out += Text(line->m_name) + ":" + Text(line->m_path) + ":" + std::to_string(line->m_fileType);
            else
                out += Text(line->m_itemType == 1 ? line->m_name : line->m_path) + ":" +
                       std::to_string(line->m_events.GetCount());
        }
        return out;
    }

    tmoxtest::DevServer m_server;
    CZQSocket m_socket;
    uint32_t m_session = 0;
};

TEST_F(DevHistoryReportTest, LinesOfTreesFilesAndFilters) {
    // In the first row a.txt counts 2 events for its two versions and b.bin 1. A report on one
    // file still opens with the branch and repository lines above it. When no event passes, the
    // branch line alone remains, unless includeAll adds the three repositories with 0 events.
    struct Row {
        const char* name;
        const char* branch;
        const char* path;
        bool allTypes;
        uint8_t includeAll;
        const char* expected;
    } rows[] = {
        {"tree", "Main", "Main", true, 0, "1:Main:0 2:Main:0 3:Main/a.txt:2 2:Main/sub:0 3:Main/sub/b.bin:1"},
        {"one file", "Main", "Main/a.txt", true, 0, "1:Main:0 2:Main:0 3:Main/a.txt:2"},
        {"nothing passes", "Main", "Main", false, 0, "1:Main:0"},
        {"every repository", "Main", "Main", false, 1, "1:Main:0 2:Main:0 2:Main/empty:0 2:Main/sub:0"},
        {"unknown branch", "Nope", "Main", true, 1, "status 45"},
        {"unknown file", "Main", "Main/zz.txt", true, 1, "status 6"},
        {"unknown repository", "Main", "Other", true, 1, "status 1"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, Report(row.branch, row.path, row.allTypes, row.includeAll)) << row.name;
}

// A line names its branch, its repository (the last part of the path) or
// its file, with the path from the mainline and the file's type.
TEST_F(DevHistoryReportTest, LinesNameTheirItems) {
    // The last field is the file type: 2 for the text file, 3 for the binary one and 0 on lines
    // that are not files.
    EXPECT_EQ("1:Main::0 2:Main:Main:0 3:a.txt:Main/a.txt:2 2:sub:Main/sub:0 3:b.bin:Main/sub/b.bin:3",
              Report("Main", "Main", true, 0, true));
}

}  // namespace
