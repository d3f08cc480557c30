// The shelving run against the development server: how requests are
// bundled (by count and by bytes), the replace question and its remembered
// answers, refused files, and cancelling between bundles.
#include "comms/CMOXShelving.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXCommsChannel.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestShelf.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXShelf.h"
#include "records/MOXOptionEnums.h"
#include "support/CommsConnect.h"
#include "support/DevServer.h"
#include "support/NoCommsCache.h"
#include "support/RecordedRequests.h"
#include "support/ShelvedContents.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

class ShelvingTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> args = {"--user",        "ann:pw", "--line",
                                         "mainline Main", "--line", "file Main/a.txt text 1 1000 one\\n"};
        const std::vector<std::string> record = m_record.ServerArgs();
        args.insert(args.end(), record.begin(), record.end());
        args.insert(args.end(), m_faults.begin(), m_faults.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        ASSERT_EQ(0, tmoxtest::PointAtDevServer(m_comms, m_server, m_cache, "ann", "pw"));
        CMOXShelf shelf;
        shelf.SetDBRecordID(0xFFFFFFFFu);
        shelf.m_name = "Work";
        CZQString error;
        ASSERT_EQ(0, m_comms.AddEditShelf("Main", &shelf, error)) << Text(error);
        m_options.shelfName = "Work";
        m_options.branch = "Main";
        m_context.notify = [this](const CMOXShelvingEvent& event) { m_events.push_back(event); };
        // The run's connection, held as a dialog holds it.
        ASSERT_EQ(0, m_comms.ServerConnect(false));
    }
    void TearDown() override { m_comms.ServerDisconnect(false); }

    // A request for the local file NAME of SIZE bytes (or with these bytes).
    std::unique_ptr<CMOXRequestShelveFile> File(const std::string& name, size_t size,
                                                const std::string& bytes = "",
                                                const char* repository = "Main") {
        auto request = std::make_unique<CMOXRequestShelveFile>();
        request->m_repositoryPath = repository;
        request->m_shelfFileName = Z(name);
        request->SetLocalFilename(Z(m_dir.write(name, bytes.empty() ? std::string(size, 'x') : bytes)));
        return request;
    }

    // The shelved contents of NAME.
    std::string Shelved(const std::string& name) {
        return tmoxtest::ShelvedContents(m_comms, "Main", "Work", name);
    }

    size_t Count(CMOXShelvingEvent::Kind kind) const {
        size_t n = 0;
        for (const CMOXShelvingEvent& event : m_events) n += event.kind == kind;
        return n;
    }

    static CZQString Z(const std::string& s) { return CZQString::fromUTF8(s.c_str()); }

    std::vector<std::string> m_faults;  // more devserver arguments, set before SetUp
    tmoxtest::RequestRecord m_record;
    tmoxtest::DevServer m_server;
    tmoxtest::NoCommsCache m_cache;
    tmoxtest::TempDir m_dir;
    CMOXComms m_comms;
    CMOXShelvingOptions m_options;
    CMOXShelvingContext m_context;
    std::vector<CMOXShelvingEvent> m_events;
};

// A bundle goes out with its 31st request, or once its files exceed
// 6,000,000 bytes together; what is left goes at the flush.
TEST_F(ShelvingTest, BundlesCloseAtThirtyOneRequestsAndPastSixMillionBytes) {
    const struct Row {
        const char* name;
        std::vector<size_t> sizes;
        std::vector<uint32_t> bundles;
    } rows[] = {
        {"30 requests", std::vector<size_t>(30, 10), {30}},
        {"31 requests", std::vector<size_t>(31, 10), {31}},
        {"32 requests", std::vector<size_t>(32, 10), {31, 1}},
        {"6,000,000 bytes", {3000000, 3000000, 1}, {3}},
        {"6,000,001 bytes", {3000000, 3000001, 1}, {2, 1}},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ++index;
        ::unlink(m_record.Path().c_str());
        CMOXCommsChannel channel(m_comms);
        CMOXShelving run(channel, m_options, m_context);
        for (size_t i = 0; i < row.sizes.size(); ++i) {
            const std::string name = "r" + std::to_string(index) + "-" + std::to_string(i) + ".txt";
            EXPECT_EQ(0, run.Queue(File(name, row.sizes[i])));
        }
        EXPECT_EQ(0, run.Flush());
        EXPECT_EQ(0, run.Finish());
        EXPECT_EQ(row.bundles, m_record.BundleSizes(CMOXRequestShelveFile::kType));
        EXPECT_TRUE(run.ShelfChanged());
    }
    EXPECT_EQ(0u, Count(CMOXShelvingEvent::kRefused));
}

// Files already in the shelf: the answer decides, an "All" answer holds for
// the rest of the run, and the replacements travel in a bundle of their own.
TEST_F(ShelvingTest, ReplaceQuestionAndItsRememberedAnswers) {
    {
        CMOXCommsChannel channel(m_comms);
        CMOXShelving first(channel, m_options, m_context);
        first.Queue(File("a.txt", 0, "first a\n"));
        first.Queue(File("b.txt", 0, "first b\n"));
        ASSERT_EQ(0, first.Flush());
    }
    const struct Row {
        const char* name;
        std::vector<CMOXTransferAnswer> answers;
        size_t asked;
        uint8_t status;
        bool aReplaced, bReplaced;
        size_t notReplaced;
        size_t replacing;  // told as their replies are examined, before the copies go out
    } rows[] = {
        {"yes, no", {CMOXTransferAnswer::kYes, CMOXTransferAnswer::kNo}, 2, 0, true, false, 1, 1},
        {"yes to all", {CMOXTransferAnswer::kYesToAll}, 1, 0, true, true, 0, 2},
        {"no to all", {CMOXTransferAnswer::kNoToAll}, 1, 0, false, false, 2, 0},
        {"cancel", {CMOXTransferAnswer::kCancel}, 1, 76, false, false, 0, 0},
    };
    int round = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ++round;
        m_events.clear();
        size_t asked = 0;
        CMOXShelvingContext context = m_context;
        context.ask = [&](const CZQString& path) {
            EXPECT_EQ(asked == 0 ? "Main/a.txt" : "Main/b.txt", Text(path));
            return row.answers[asked++];
        };
        const std::string a = "a round " + std::to_string(round) + "\n";
        const std::string b = "b round " + std::to_string(round) + "\n";
        const std::string aBefore = Shelved("a.txt"), bBefore = Shelved("b.txt");
        CMOXCommsChannel channel(m_comms);
        CMOXShelving run(channel, m_options, context);
        run.Queue(File("a.txt", 0, a));
        run.Queue(File("b.txt", 0, b));
        run.Flush();
        EXPECT_EQ(row.replacing, Count(CMOXShelvingEvent::kReplacing));
        EXPECT_EQ(row.status, run.Finish());
        EXPECT_EQ(row.asked, asked);
        EXPECT_EQ(row.aReplaced ? a : aBefore, Shelved("a.txt"));
        EXPECT_EQ(row.bReplaced ? b : bBefore, Shelved("b.txt"));
        EXPECT_EQ(row.notReplaced, Count(CMOXShelvingEvent::kNotReplaced));
        EXPECT_EQ(0u, Count(CMOXShelvingEvent::kRefused));
    }
}

// A refused file is reported with the server's text; the files around it
// reach the shelf, and the run status is the last reply's.
TEST_F(ShelvingTest, RefusedFileIsReportedAndTheOthersAreShelved) {
    const struct Row {
        const char* name;
        bool refusedLast;
        uint8_t status;
    } rows[] = {
        {"refused in the middle", false, 0},
        {"refused last", true, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_events.clear();
        CMOXCommsChannel channel(m_comms);
        CMOXShelving run(channel, m_options, m_context);
        const std::string tag = row.refusedLast ? "l" : "m";
        run.Queue(File(tag + "1.txt", 3));
        if (!row.refusedLast) run.Queue(File(tag + "gone.txt", 3, "", "Gone"));
        run.Queue(File(tag + "2.txt", 3));
        if (row.refusedLast) run.Queue(File(tag + "gone.txt", 3, "", "Gone"));
        EXPECT_EQ(row.status, run.Flush());
        ASSERT_EQ(1u, Count(CMOXShelvingEvent::kRefused));
        for (const CMOXShelvingEvent& event : m_events) {
            if (event.kind != CMOXShelvingEvent::kRefused) continue;
            EXPECT_EQ("Gone/" + tag + "gone.txt", Text(event.path));
            EXPECT_EQ(1, event.status);
            EXPECT_EQ("Repository not found: Gone", Text(event.text));
        }
        EXPECT_EQ(2u, Count(CMOXShelvingEvent::kShelved));
        EXPECT_EQ("xxx", Shelved(tag + "2.txt"));
    }
}

// Cancel is read between replies: the files of the bundle after the one
// being examined stay out of the run's count, and the run says the shelf
// changed.
TEST_F(ShelvingTest, CancelStopsTheExaminationOfReplies) {
    bool cancelled = false;
    m_context.cancelled = [&]() { return cancelled; };
    m_context.notify = [&](const CMOXShelvingEvent& event) {
        m_events.push_back(event);
        cancelled = true;  // the user clicks Cancel while the first reply is handled
    };
    CMOXCommsChannel channel(m_comms);
    CMOXShelving run(channel, m_options, m_context);
    for (int i = 0; i < 3; ++i) run.Queue(File("c" + std::to_string(i) + ".txt", 2));
    run.Flush();
    EXPECT_EQ(1u, m_events.size());
    EXPECT_TRUE(run.ShelfChanged());
}

// A version asked back that cannot be written here (the disk is full) does
// not undo the shelving: the file is reported as refused with shelved set
// and the reason, the shelf changed, and the local file is as it was; the
// other file of the bundle is shelved.
TEST_F(ShelvingTest, AVersionThatCannotBeWrittenHereLeavesTheFileShelved) {
    const std::string path = m_dir.file("a.txt");
    auto request = File("a.txt", 0, "my edit\n");
    request->m_versionText = "1";
    CMOXShelvingOptions options = m_options;
    options.getOriginal = true;
    CMOXCommsChannel channel(m_comms);
    CMOXShelving run(channel, options, m_context);
    run.Queue(std::move(request));
    run.Queue(File("b.txt", 0, "bee\n"));
    {
        const tmoxtest::FileSizeLimit full(1);
        run.Flush();
    }
    EXPECT_TRUE(run.ShelfChanged());
    ASSERT_EQ(1u, Count(CMOXShelvingEvent::kRefused));
    EXPECT_EQ(1u, Count(CMOXShelvingEvent::kShelved));
    for (const CMOXShelvingEvent& event : m_events) {
        if (event.kind != CMOXShelvingEvent::kRefused) continue;
        EXPECT_EQ("Main/a.txt", Text(event.path));
        EXPECT_TRUE(event.shelved);
        EXPECT_EQ("The file was shelved, but its original version could not replace the local file, which is as "
                  "it was: it could not be written here (File too large).",
                  Text(event.text));
    }
    EXPECT_EQ("my edit\n", Shelved("a.txt"));
    EXPECT_EQ("bee\n", Shelved("b.txt"));
    EXPECT_EQ("my edit\n", tmoxtest::TempDir::read(path));
}

// A bundle's reply that leaves its last member unanswered: the files
// answered are handled, and the one left out is named.
class ShelvingShortReplyTest : public ShelvingTest {
protected:
    ShelvingShortReplyTest() { m_faults = {"--fault", "short-bundle"}; }
};

TEST_F(ShelvingShortReplyTest, TheFilesAReplyLeavesOutAreNamed) {
    CMOXCommsChannel channel(m_comms);
    CMOXShelving run(channel, m_options, m_context);
    for (const char* name : {"s1.txt", "s2.txt", "s3.txt"}) run.Queue(File(name, 2));
    run.Flush();
    EXPECT_EQ(2u, Count(CMOXShelvingEvent::kShelved));
    ASSERT_EQ(1u, Count(CMOXShelvingEvent::kExchangeFailed));
    const CMOXShelvingEvent& event = m_events.back();
    EXPECT_EQ(CMOXShelvingEvent::kExchangeFailed, event.kind);
    ASSERT_EQ(1u, event.unanswered.size());
    EXPECT_EQ("Main/s3.txt", Text(event.unanswered[0]));
    EXPECT_EQ("The server's answer left out some of the files sent.", Text(event.text));
}

// Every shelve member's reply is flagged as failed without a status of its
// own: the server's usual reply (with the shelved file's original or latest
// version), or a bare error reply without a text.
struct FlaggedReplies {
    const char* name;
    std::vector<std::string> faults;
};

void PrintTo(const FlaggedReplies& replies, std::ostream* out) { *out << replies.name; }

class ShelvingFlaggedTest : public ShelvingTest, public ::testing::WithParamInterface<FlaggedReplies> {
protected:
    ShelvingFlaggedTest() { m_faults = GetParam().faults; }
};

const std::string kShelveType = std::to_string(CMOXRequestShelveFile::kType);

INSTANTIATE_TEST_SUITE_P(
    Replies, ShelvingFlaggedTest,
    ::testing::Values(FlaggedReplies{"TheServersReply", {"--fault", "member-flagged-type=" + kShelveType}},
                      FlaggedReplies{"ABareErrorReply",
                                     {"--fault", "member-error-type=" + kShelveType, "--fault", "error-status=0",
                                      "--fault", "error-silent"}}),
    [](const ::testing::TestParamInfo<FlaggedReplies>& info) { return std::string(info.param.name); });

// A reply flagged as failed is a failure even without a status: the file is
// not reported as shelved, and the version it carries does not replace the
// working file, whatever its state, through the shelving run and through
// the communications object's bundle alike.
TEST_P(ShelvingFlaggedTest, AReplyFlaggedFailedWithoutAStatusIsAFailure) {
    const struct Row {
        const char* name;
        const char* local;
        int mode;
        bool getOriginal, getLatest;
        bool alone;  // through CMOXComms::ShelveMultipleFiles, not the shelving run
    } rows[] = {
        {"edited, writable, original", "my edit\n", 0644, true, false, false},
        {"edited, read-only, original", "my edit\n", 0444, true, false, false},
        {"unedited, writable, latest", "one\n", 0644, false, true, false},
        {"edited, writable, latest", "my edit\n", 0644, false, true, false},
        {"comms bundle: edited, writable, original", "my edit\n", 0644, true, false, true},
        {"comms bundle: unedited, writable, latest", "one\n", 0644, false, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_events.clear();
        const std::string path = m_dir.file("a.txt");
        ::chmod(path.c_str(), 0644);
        auto request = File("a.txt", 0, row.local);
        ::chmod(path.c_str(), static_cast<mode_t>(row.mode));
        request->m_versionText = "1";
        request->m_eolFormat = kEOLUnix;
        if (row.alone) {
            request->m_shelfId = 0xFFFFFFFFu;
            request->m_shelfName = "Work";
            request->m_branch = "Main";
            request->m_replace = 1;
            request->m_getOriginal = row.getOriginal ? 1 : 0;
            request->m_getLatest = row.getLatest ? 1 : 0;
            request->SetFileName("a.txt");
            request->ValidateRequest();
            CMOXRequestBundledRequests bundle;
            bundle.AddRequest(request.release());
            CMOXRequestBundledRequestsResp* replies = nullptr;
            CMOXCachedClientHiddenFile* cache = nullptr;
            EXPECT_EQ(0, m_comms.ShelveMultipleFiles(bundle, replies, false, cache, nullptr));
            std::unique_ptr<CMOXRequestBundledRequestsResp> owned(replies);
            std::unique_ptr<CMOXCachedClientHiddenFile> ownedCache(cache);
            ASSERT_NE(nullptr, replies);
            ASSERT_NE(nullptr, replies->GetResponseAt(1));
            // Still a failure for the caller: the flag stays.
            EXPECT_TRUE(replies->GetResponseAt(1)->HasRequestFlags(CZQReqBuffer::kFlagFailure));
        } else {
            CMOXShelvingOptions options = m_options;
            options.getOriginal = row.getOriginal;
            options.getLatest = row.getLatest;
            options.replaceExisting = true;
            CMOXCommsChannel channel(m_comms);
            CMOXShelving run(channel, options, m_context);
            run.Queue(std::move(request));
            EXPECT_NE(0, run.Flush());
            EXPECT_EQ(0u, Count(CMOXShelvingEvent::kShelved));
            ASSERT_EQ(1u, Count(CMOXShelvingEvent::kRefused));
            EXPECT_NE(0, m_events.back().status);
        }
        // The working file is the user's, as it was.
        EXPECT_EQ(row.local, tmoxtest::TempDir::read(path));
        struct stat st;
        ASSERT_EQ(0, ::stat(path.c_str(), &st));
        EXPECT_EQ(row.mode, static_cast<int>(st.st_mode & 0777));
    }
}

}  // namespace
