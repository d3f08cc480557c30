// The commit queue of a pending changelist against the development server:
// a queue whose end refuses one file (its result names it, the others left
// undone), and an upload refused midway (the run stops there, with the
// server's text and the file, and asks for no end).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXChangelistCommitRun.h"
#include "comms/CMOXComms.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestChangelistQueue.h"
#include "records/CMOXChangelist.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

constexpr uint16_t kStart = CMOXRequestStartChangelistCommitQueue::kType;
constexpr uint16_t kUpload = CMOXRequestCheckinFile::kType;
constexpr uint16_t kEnd = CMOXRequestEndChangelistCommitQueue::kType;

// Ann's pending changelist checking in a.txt and b.txt, both edited, on a
// server of its own with the checked-out files and switches given.
struct Queue {
    Queue(const std::vector<const char*>& checkedOut, const std::vector<std::string>& extra) {
        std::vector<std::string> args = record.ServerArgs();
        args.insert(args.end(), {"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                 "workdir ann Main Main " + work.path(), "--line",
                                 "file Main/a.txt text 1 1000 alpha\\n", "--line",
                                 "file Main/b.txt text 1 1000 beta\\n"});
        for (const char* name : checkedOut)
            args.insert(args.end(), {"--line", std::string("checkout ann Main Main/") + name + " shared " + work.path()});
        args.insert(args.end(), extra.begin(), extra.end());
        if (!server.Start(args)) return;
        comms.SetReplyWaitSeconds(10);
        if (comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret", "tests", false,
                                          false, false) != 0)
            return;
        CMOXChangelistEventList events;
        for (const char* name : {"a.txt", "b.txt"}) {
            work.write(name, std::string(name) + " edited\n");
            auto* event = new CMOXChangelistCheckInEvent();
            event->m_branch = "Main";
            event->m_repository = "Main";
            event->m_name = name;
            event->m_computer = "tests";
            event->m_localFilePath = CZQString::fromUTF8(work.file(name).c_str());
            event->SetComment("work");
            events.AddEvent(event);
            changelist.AddEventToList(event->Clone());
        }
        uint32_t id = 0xFFFFFFFFu;
        ok = comms.NewChangelist("Main", "work", id, "Main") == 0 && comms.AddEventsToChangelist(id, &events) == 0;
        changelist.SetDBRecordID(id);
        changelist.m_pending = true;
    }
    CMOXChangelistCommitOptions Options() {
        CMOXChangelistCommitOptions options;
        options.mainline = "Main";
        options.changelist = &changelist;
        options.refuseUnknownActions = true;
        return options;
    }

    tmoxtest::TempDir work;
    tmoxtest::RequestRecord record;
    tmoxtest::DevServer server;
    CMOXComms comms;
    CMOXChangelist changelist;
    bool ok = false;
};

class ChangelistCommitRunTest : public ::testing::Test {
protected:
    tmoxtest::TempHome m_home;
};

// The end refuses b.txt without a reason of its own: the run stops at the
// end with its status, and its results say which file and why, a.txt's
// upload left undone (89). Each action was offered to the front end before
// its upload, and the end was announced.
TEST_F(ChangelistCommitRunTest, AQueueWithOneRefusedFile) {
    Queue q({"a.txt", "b.txt"}, {"--fault", "commit-end-refuse=Main/b.txt", "--fault", "error-silent"});
    ASSERT_TRUE(q.ok);
    std::vector<std::string> offered;
    bool ending = false;
    CMOXChangelistCommitRun::Hooks hooks;
    hooks.sending = [&](CMOXChangelistEvent& action, uint32_t position) {
        offered.push_back(std::to_string(position) + " " + Text(action.m_name));
    };
    hooks.ending = [&] { ending = true; };
    CMOXChangelistCommitRun run(q.comms);
    const CMOXResult result = run.Run(q.Options(), hooks);
    EXPECT_EQ(kCmdStatusGeneralError, result.status) << Text(result.text);
    EXPECT_EQ(CMOXChangelistCommitRun::Stage::kEnd, run.StoppedAt()) << Text(result.text);
    EXPECT_EQ((std::vector<std::string>{"1 a.txt", "2 b.txt"}), offered);
    EXPECT_TRUE(ending);
    ASSERT_NE(nullptr, run.Results());
    ASSERT_EQ(2u, run.Results()->GetCount());
    EXPECT_EQ(89, run.Results()->FetchCommitResultAt(1)->m_commandStatus);
    EXPECT_EQ(kCmdStatusGeneralError, run.Results()->FetchCommitResultAt(2)->m_commandStatus);
    EXPECT_EQ("The file cannot be committed: Main/b.txt", Text(run.Results()->FetchCommitResultAt(2)->m_errorText));
    EXPECT_EQ((std::vector<uint16_t>{kStart, kUpload, kUpload, kEnd}), q.record.Sequence({kStart, kUpload, kEnd}));
}

// b.txt is not checked out: its upload is refused at once. The run stops
// there with the server's text and the file's path; no end is asked for.
// Cancel after the first upload stops the run before the second.
TEST_F(ChangelistCommitRunTest, AnUploadRefusedMidwayOrCancelledStopsTheRun) {
    {
        Queue q({"a.txt"}, {});
        ASSERT_TRUE(q.ok);
        CMOXChangelistCommitRun run(q.comms);
        const CMOXResult result = run.Run(q.Options());
        EXPECT_NE(kCmdStatusOK, result.status);
        EXPECT_EQ(CMOXChangelistCommitRun::Stage::kUpload, run.StoppedAt());
        EXPECT_EQ(2u, run.FailedPosition());
        EXPECT_EQ("Main/b.txt", Text(result.path));
        EXPECT_FALSE(result.text.IsEmpty());
        EXPECT_EQ(nullptr, run.Results());
        EXPECT_EQ((std::vector<uint16_t>{kStart, kUpload, kUpload}), q.record.Sequence({kStart, kUpload, kEnd}));
    }
    {
        Queue q({"a.txt", "b.txt"}, {});
        ASSERT_TRUE(q.ok);
        CMOXChangelistCommitRun::Hooks hooks;
        hooks.cancelled = [] { return true; };
        CMOXChangelistCommitRun run(q.comms);
        const CMOXResult result = run.Run(q.Options(), hooks);
        EXPECT_EQ(kCmdStatusCancelled, result.status);
        EXPECT_EQ(CMOXChangelistCommitRun::Stage::kCancelled, run.StoppedAt());
        EXPECT_EQ((std::vector<uint16_t>{kStart, kUpload}), q.record.Sequence({kStart, kUpload, kEnd}));
    }
}

}  // namespace
