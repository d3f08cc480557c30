// The check-in run against the development server: a file the server's
// automatic merge refused, merged locally and checked in again (the retry
// taken, or refused and ending the run), and a refused commit of the
// attachments after a check-in that stands, each with the requests in the
// order they went and the text of the failure as it came.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "comms/CMOXCheckinRun.h"
#include "comms/CMOXCheckoutRun.h"
#include "comms/CMOXComms.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/text/StringUtils.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestAttachMOXFileToDefect.h"
#include "protocol/CMOXRequestSession.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangelist.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

const std::vector<uint16_t> kSteps = {CMOXRequestCheckinFile::kType, CMOXRequestAttachMOXFileToDefect::kType,
                                      CMOXRequestDoneWithMultipleTransactions::kType};
constexpr uint16_t kIn = CMOXRequestCheckinFile::kType;
constexpr uint16_t kAttach = CMOXRequestAttachMOXFileToDefect::kType;
constexpr uint16_t kDone = CMOXRequestDoneWithMultipleTransactions::kType;

// Ann's working folder of Main with a.txt checked out and edited, on a
// server of its own that records the requests.
struct Session {
    void Start(const std::vector<std::string>& extra) {
        std::vector<std::string> args = m_record.ServerArgs();
        args.insert(args.end(), {"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                 "workdir ann Main Main " + m_work.path(), "--line",
                                 "file Main/a.txt text 1 1000 one\\n"});
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        m_comms.SetReplyWaitSeconds(10);
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
        CMOXCheckoutOptions checkout;
        checkout.repository = "Main";
        checkout.branch = "Main";
        checkout.userName = "ann";
        ASSERT_EQ(0, CMOXCheckoutRun(CMOXTransferContext()).Run(m_comms, {CZQString("/")}, checkout).status);
        // Edited, with a time unlike the recorded one.
        const std::string path = m_work.write("a.txt", "edited\n");
        struct timespec times[2] = {{1500000000, 0}, {1500000000, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        started = true;
    }
    static CMOXCheckinRunOptions Options() {
        CMOXCheckinRunOptions options;
        options.items = {CZQString("a.txt")};
        options.checkin.repository = "Main";
        options.checkin.branch = "Main";
        options.checkin.userName = "ann";
        options.checkin.comment = "work";
        return options;
    }
    // Each check-in received: "skip" or "merge", then the version it names
    // as merged against.
    std::vector<std::string> Sent() const {
        std::vector<std::string> sent;
        for (const std::string& hex : m_record.All(CMOXRequestCheckinFile::kType)) {
            CMOXRequestCheckinFile request;
            tmoxtest::RequestRecord::ReadHex(hex, request);
            sent.push_back(std::string(request.m_event.m_skipServerAutoMerge ? "skip " : "merge ") +
                           Text(request.m_event.m_unnamedText1));
        }
        return sent;
    }

    tmoxtest::TempDir m_work;
    tmoxtest::RequestRecord m_record;
    tmoxtest::DevServer m_server;
    CMOXComms m_comms;
    bool started = false;
};

class CheckinRunTest : public ::testing::Test {
protected:
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_log;
};

// A failed automatic merge answered with a local merge: the file goes again
// on its own once the run is over, without the server's merge and naming the
// version merged with. Taken, its result replaces the refusal; refused, the
// refusal is a failure of the run, which ends cancelled with the server's
// text. The user's merged file stays in both.
TEST_F(CheckinRunTest, AFileMergedLocallyIsCheckedInAgain) {
    struct Row {
        const char* name;
        std::vector<std::string> faults;
        uint8_t status;
        uint8_t fileStatus;
        const char* version;
        size_t failures;  // refusals the front end was told about
        const char* text;
    };
    const Row rows[] = {
        {"retry taken", {"--fault", "auto-merge-fails=" + m_log.file("unmerged")}, kCmdStatusOK, kCmdStatusOK, "2",
         0, ""},
        {"retry refused",
         {"--fault", "member-error-type=1577", "--fault", "error-status=24"},
         kCmdStatusCancelled,
         kCmdStatusUnresolvedMergeConflicts,
         "",
         1,
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Session s;
        s.Start(row.faults);
        ASSERT_TRUE(s.started);
        CMOXCheckinRun run(s.m_comms, CMOXTransferContext());
        std::vector<CMOXCheckinRefusal> merges, failures;
        CMOXCheckinRun::Hooks hooks;
        hooks.mergeRefused = [&](CMOXCheckinRun& r, const CMOXCheckinRefusal& refusal) {
            merges.push_back(refusal);
            s.m_work.write("a.txt", "merged\n");
            r.RetryLater(refusal.serverPath, CZQString("1"));
        };
        hooks.refused = [&](CMOXCheckinRun&, const CMOXCheckinRefusal& refusal) { failures.push_back(refusal); };
        const CMOXResult result = run.Run(Session::Options(), hooks);
        EXPECT_EQ(row.status, result.status) << Text(result.text);
        EXPECT_EQ(row.text, Text(result.text));
        ASSERT_EQ(1u, run.Files().size());
        EXPECT_EQ(row.fileStatus, run.Files()[0].status);
        EXPECT_EQ(row.version, Text(run.Files()[0].version));
        ASSERT_EQ(1u, merges.size());
        EXPECT_EQ("Main/a.txt", Text(merges[0].serverPath));
        EXPECT_EQ(s.m_work.file("a.txt"), Text(merges[0].localPath));
        EXPECT_EQ(0u, merges[0].index);
        EXPECT_FALSE(merges[0].retry);
        ASSERT_EQ(row.failures, failures.size());
        if (row.failures) {
            EXPECT_TRUE(failures[0].retry);
            EXPECT_EQ("Fault switch: error reply for member type 1577.", Text(failures[0].text));
        }
        EXPECT_EQ((std::vector<std::string>{"merge ", "skip 1"}), s.Sent());
        EXPECT_EQ((std::vector<uint16_t>{kIn, kIn, kDone}), s.m_record.Sequence(kSteps));
        EXPECT_EQ("merged\n", tmoxtest::TempDir::read(s.m_work.file("a.txt")));
    }
}

// The check-in stands when the server refuses to commit the attachments it
// carried: the front end is told once, with the server's text as it came,
// and the run of transactions still ends.
TEST_F(CheckinRunTest, ARefusedAttachmentLeavesTheCheckinStanding) {
    Session s;
    s.Start({"--fault", "error-type=" + std::to_string(kAttach)});
    ASSERT_TRUE(s.started);
    CMOXAttachActionList actions;
    auto* action = new CMOXAttachAction();
    action->m_itemRecordID = 101;
    ConstructTavrinToVIZor5QualifiedFilename(CZQString("Main"), CZQString("Main"), CZQString("a.txt"),
                                             action->m_qualifiedFileName);
    actions.AddAttachActionToList(action);
    CMOXCheckinRunOptions options = Session::Options();
    options.checkin.attachActions = &actions;
    std::vector<CMOXResult> linking;
    CMOXCheckinRun::Hooks hooks;
    hooks.linkFailed = [&](const CMOXResult& result) { linking.push_back(result); };
    CMOXCheckinRun run(s.m_comms, CMOXTransferContext());
    const CMOXResult result = run.Run(options, hooks);
    EXPECT_EQ(kCmdStatusOK, result.status) << Text(result.text);
    EXPECT_EQ("", Text(result.text));
    ASSERT_EQ(1u, run.Files().size());
    EXPECT_EQ(kCmdStatusOK, run.Files()[0].status);
    EXPECT_EQ("2", Text(run.Files()[0].version));
    ASSERT_EQ(1u, linking.size());
    EXPECT_EQ(kCmdStatusGeneralError, linking[0].status);
    EXPECT_EQ("Fault switch: error reply for request type 1670.", Text(linking[0].text));
    EXPECT_EQ((std::vector<uint16_t>{kIn, kAttach, kDone}), s.m_record.Sequence(kSteps));
}

}  // namespace
