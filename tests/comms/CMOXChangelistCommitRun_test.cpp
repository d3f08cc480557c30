// The commit queue of a pending changelist against the development server:
// a queue whose end refuses one file (its result names it, the others left
// undone), and an upload refused midway (the run stops there, with the
// server's text and the file, and asks for no end). The checks before the
// queue: each refusal sends nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "comms/CMOXChangelistCommitRun.h"
#include "comms/CMOXComms.h"
#include "comms/MOXPathUtils.h"
#include "records/MOXCmdStatus.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQTempJournal.h"
#include "foundation/records/CEmailTemplate.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestChangelistQueue.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXState.h"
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
    // The working folder's metadata file records the file as it now is (with
    // the CRC-32 of crcOf's bytes, when given: a link's line as earlier
    // check-ins wrote it, of the file it names).
    void Record(const char* name, const char* crcOf = nullptr) {
        CMOXClientHiddenFile metadata(CZQString::fromUTF8(work.path().c_str()));
        if (!metadata.DoesHiddenFileExist()) metadata.CreateHiddenFile("Main", "Main", "MID-1", 1);
        const CZQString path = CZQString::fromUTF8(work.file(name).c_str());
        CVRDateTime modified;
        zq_lstat_getmodifiedtime(path, modified);
        const CZQString version("1");
        metadata.UpdateServerFileInfo(name, MOXPathUtils::LocalFileCRC(crcOf ? Local(crcOf) : path), modified,
                                      &version);
    }
    CZQString Local(const char* name) const { return CZQString::fromUTF8(work.file(name).c_str()); }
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
}

// Cancel is looked at once a file has gone: pressed while the queue is
// being opened, the first file still goes and the next does not; pressed
// while a file goes, the next is not sent; pressed during the last, no end
// is asked for. Each stops with 76, the local files as the user left them
// and no check-in left recorded as under way in their folder.
TEST_F(ChangelistCommitRunTest, CancelStopsTheQueueBeforeTheNextFile) {
    struct Row {
        const char* what;
        uint32_t cancelAt;  // 0: while the queue opens; else while that file goes
        std::vector<uint16_t> sent;
    } rows[] = {
        {"while the queue opens", 0, {kStart, kUpload}},
        {"while the first file goes", 1, {kStart, kUpload}},
        {"while the last file goes", 2, {kStart, kUpload, kUpload}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        tmoxtest::TempDir gate;
        const std::string release = gate.file("release");
        Queue q({"a.txt", "b.txt"}, {"--fault", "hold=" + std::to_string(kStart) + ":" + release});
        ASSERT_TRUE(q.ok);
        q.Record("a.txt");
        q.Record("b.txt");
        std::atomic<bool> pressed{false};
        // The start's answer waits until Cancel has been pressed (or not).
        std::thread user([&] {
            tmoxtest::Within([&] { return q.record.Count(kStart) != 0; }, std::chrono::seconds(30));
            if (row.cancelAt == 0) pressed = true;
            gate.write("release", "");
        });
        CMOXChangelistCommitRun::Hooks hooks;
        hooks.sending = [&](CMOXChangelistEvent&, uint32_t position) {
            if (position == row.cancelAt) pressed = true;
        };
        hooks.cancelled = [&] { return pressed.load(); };
        bool ending = false;
        hooks.ending = [&] { ending = true; };
        CMOXChangelistCommitRun run(q.comms);
        const CMOXResult result = run.Run(q.Options(), hooks);
        user.join();
        EXPECT_EQ(kCmdStatusCancelled, result.status) << Text(result.text);
        EXPECT_EQ(CMOXChangelistCommitRun::Stage::kCancelled, run.StoppedAt());
        EXPECT_FALSE(ending);
        EXPECT_EQ(row.sent, q.record.Sequence({kStart, kUpload, kEnd}));
        EXPECT_EQ("a.txt edited\n", tmoxtest::TempDir::read(q.work.file("a.txt")));
        EXPECT_EQ("b.txt edited\n", tmoxtest::TempDir::read(q.work.file("b.txt")));
        const std::string journal = tmoxtest::TempDir::read(q.work.file(ZQTempJournal::kJournalName));
        EXPECT_EQ(std::string::npos, journal.find('>')) << journal;
    }
}

// Each check before the queue, as the desktop (its owner, its way of telling
// an unchanged file, removals as changes, the files looked at again) and the
// command line (the computer alone, checksums) ask for them: the refusal,
// what the front end was asked, and not one request of the queue sent.
TEST_F(ChangelistCommitRunTest, TheChecksBeforeTheQueue) {
    using Check = CMOXChangelistCommitRun::Check;
    using Unchanged = CMOXChangelistCommitOptions::Unchanged;
    struct Row {
        const char* name;
        std::function<void(Queue&, CMOXChangelistCommitOptions&)> setUp;
        Check refused;  // kNone: the queue ran to its end
        std::vector<const char*> missing;
        std::vector<const char*> unchanged;  // as offered to keepGoing
        bool keepGoing = true;
        int signAnswer = -1;  // -1: no state asks for a signature; else 0 refuse, 1 sign
        std::vector<int> resultKinds;
    };
    const auto unchangedA = [](Queue& q, CMOXChangelistCommitOptions&) { q.Record("a.txt"); };
    const std::vector<Row> rows = {
        {"no actions", [](Queue& q, CMOXChangelistCommitOptions&) { q.changelist.CopyFrom(CMOXChangelist()); },
         Check::kNoActions, {}, {}, true, -1, {}},
        {"another user's", [](Queue&, CMOXChangelistCommitOptions& o) { o.user = CZQString("bob"); },
         Check::kOtherUser, {}, {}, true, -1, {}},
        {"the owner, without case", [](Queue&, CMOXChangelistCommitOptions& o) { o.user = CZQString("ANN"); },
         Check::kNone, {}, {}, true, -1, {0, 0}},
        {"another computer", [](Queue&, CMOXChangelistCommitOptions& o) { o.computer = CZQString("elsewhere"); },
         Check::kOtherComputer, {}, {}, true, -1, {}},
        {"a missing local file",
         [](Queue& q, CMOXChangelistCommitOptions&) { zq_remove(q.Local("b.txt")); }, Check::kMissing,
         {"b.txt"}, {}, true, -1, {0, 3}},
        {"no check-in changed",
         [](Queue& q, CMOXChangelistCommitOptions&) {
             q.Record("a.txt");
             q.Record("b.txt");
         },
         Check::kNoChanges, {}, {}, true, -1, {0, 0}},
        {"no check-in changed, by time and checksum",
         [](Queue& q, CMOXChangelistCommitOptions& o) {
             q.Record("a.txt");
             q.Record("b.txt");
             o.unchangedBy = Unchanged::kByTimeAndChecksum;
         },
         Check::kNoChanges, {}, {}, true, -1, {0, 0}},
        {"one unchanged, the user stops", unchangedA, Check::kUnchangedKept, {}, {"a.txt"}, false, -1, {0, 0}},
        {"one unchanged, the user goes on", unchangedA, Check::kNone, {}, {"a.txt"}, true, -1, {0, 0}},
        {"a link unchanged, its line of the file it names",
         [](Queue& q, CMOXChangelistCommitOptions&) {
             zq_remove(q.Local("a.txt"));
             ASSERT_EQ(0, ::symlink("b.txt", q.work.file("a.txt").c_str()));
             q.Record("a.txt", "b.txt");
         },
         Check::kUnchangedKept, {}, {"a.txt"}, false, -1, {0, 0}},
        {"the signature refused", [](Queue&, CMOXChangelistCommitOptions&) {}, Check::kNotSigned, {}, {}, true, 0,
         {0, 0}},
        {"the signature given", [](Queue&, CMOXChangelistCommitOptions&) {}, Check::kNone, {}, {}, true, 1,
         {0, 0}},
        {"a file gone while signing",
         [](Queue&, CMOXChangelistCommitOptions& o) { o.recheckBeforeQueue = true; }, Check::kMissingAtQueue,
         {"a.txt"}, {}, true, 2, {3, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Queue q({"a.txt", "b.txt"}, {});
        ASSERT_TRUE(q.ok);
        q.changelist.m_user = "ann";
        q.changelist.m_computer = "tests";
        CMOXChangelistCommitOptions options = q.Options();
        options.check = true;
        options.computer = CZQString("TESTS");
        CMOXStateList states;
        if (row.signAnswer >= 0) {
            auto* state = new CMOXState(7, "Signed");
            state->SetRequiresElectronicSignature(true);
            states.AddState(state);
            static_cast<CMOXChangelistCheckInEvent*>(q.changelist.GetEventAtNonConst(2))->m_stateID = 7;
        }
        row.setUp(q, options);
        CMOXCommitChangelistResultList results;
        std::vector<std::string> offered;
        int statesAsked = 0;
        uint32_t signedState = 0;
        bool queueing = false;
        CMOXChangelistCommitRun::Hooks hooks;
        hooks.checkResults = [&] { return &results; };
        hooks.states = [&]() -> const CMOXStateList* {
            ++statesAsked;
            return &states;
        };
        hooks.keepGoing = [&](const CZQStringList& unchanged) {
            for (uint32_t i = 1; i <= unchanged.GetCount(); ++i) offered.push_back(Text(*unchanged.GetStringAt(i)));
            return row.keepGoing;
        };
        hooks.sign = [&](uint32_t state, std::unique_ptr<CElectronicSignature>& signature) {
            signedState = state;
            if (row.signAnswer == 2) zq_remove(q.Local("a.txt"));
            if (row.signAnswer == 0) return false;
            signature.reset(new CElectronicSignature());
            return true;
        };
        hooks.queueing = [&] {
            queueing = true;
            return CMOXResult();
        };
        CMOXChangelistCommitRun run(q.comms);
        const CMOXResult result = run.Run(options, hooks);
        EXPECT_EQ(row.refused, run.Refused()) << Text(result.text);
        std::vector<std::string> expectOffered;
        for (const char* name : row.unchanged) expectOffered.push_back(Text(q.Local(name)));
        EXPECT_EQ(expectOffered, offered);
        ASSERT_EQ(row.missing.size(), run.MissingFiles().GetCount());
        for (size_t i = 0; i < row.missing.size(); ++i)
            EXPECT_EQ(Text(q.Local(row.missing[i])), Text(*run.MissingFiles().GetStringAt(uint32_t(i + 1))));
        std::vector<int> kinds;
        for (uint32_t i = 1; i <= results.GetCount(); ++i) kinds.push_back(results.FetchCommitResultAt(i)->m_resultKind);
        EXPECT_EQ(row.resultKinds, kinds);
        EXPECT_EQ(row.signAnswer >= 0 ? 1 : 0, statesAsked);
        EXPECT_EQ(row.signAnswer >= 0 ? 7u : 0u, signedState);
        const std::vector<uint16_t> sent = q.record.Sequence({kStart, kUpload, kEnd});
        if (row.refused != Check::kNone) {
            EXPECT_EQ(CMOXChangelistCommitRun::Stage::kChecks, run.StoppedAt());
            EXPECT_FALSE(result.Ok());
            // What the user declined (the unchanged files, the signature)
            // ends as a cancel; what a check refused as bad data.
            const bool declined = row.refused == Check::kUnchangedKept || row.refused == Check::kNotSigned;
            EXPECT_EQ(declined ? int(kCmdStatusCancelled) : int(kCmdStatusDataValidationError),
                      int(result.status));
            EXPECT_EQ(declined, result.Cancelled());
            EXPECT_FALSE(queueing);
            EXPECT_TRUE(sent.empty());
        } else if (row.signAnswer < 0) {
            EXPECT_TRUE(result.Ok()) << Text(result.text);
            EXPECT_TRUE(queueing);
            EXPECT_EQ((std::vector<uint16_t>{kStart, kUpload, kUpload, kEnd}), sent);
        } else {
            // Signed: the queue starts (the server judges the state itself).
            EXPECT_TRUE(queueing);
            ASSERT_FALSE(sent.empty());
            EXPECT_EQ(kStart, sent.front());
        }
    }
}

// A removal counts as a change only where the front end says so: beside two
// unchanged check-ins the desktop asks about them, the command line refuses.
TEST_F(ChangelistCommitRunTest, ARemovalAsAChange) {
    for (const bool removals : {true, false}) {
        SCOPED_TRACE(removals);
        Queue q({"a.txt", "b.txt"}, {"--line", "file Main/c.txt text 1 1000 gamma\\n"});
        ASSERT_TRUE(q.ok);
        q.Record("a.txt");
        q.Record("b.txt");
        auto* remove = new CMOXChangelistRemoveEvent();
        remove->m_branch = "Main";
        remove->m_repository = "Main";
        remove->m_name = "c.txt";
        q.changelist.AddEventToList(remove);
        CMOXChangelistCommitOptions options = q.Options();
        options.check = true;
        options.removalsAreChanges = removals;
        bool asked = false;
        CMOXChangelistCommitRun::Hooks hooks;
        hooks.keepGoing = [&](const CZQStringList&) {
            asked = true;
            return false;
        };
        CMOXChangelistCommitRun run(q.comms);
        run.Run(options, hooks);
        EXPECT_EQ(removals, asked);
        EXPECT_EQ(removals ? CMOXChangelistCommitRun::Check::kUnchangedKept : CMOXChangelistCommitRun::Check::kNoChanges,
                  run.Refused());
    }
}

}  // namespace
