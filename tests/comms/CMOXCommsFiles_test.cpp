// File retrieval of the communications object against the development
// server: to a temporary file, onto a working file, and the get engine.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/datetime/CVRDateTime.h"
#include "protocol/CMOXRequestGetFile.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

class CommsFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Start({"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                    "file Main/a.txt text 1 1000 one\\n", "--line",
                                    "file Main/a.txt text 2 2000 two\\n", "--line",
                                    "file Main/ln symlink 1 1000 a.txt", "--line", "gen Main/many f 60 30"}))
            << m_server.error();
        m_comms.SetReplyWaitSeconds(10);
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
    }
    static int Mode(const std::string& path) {
        struct stat st;
        return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
    }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_dir;
    tmoxtest::DevServer m_server;
    CMOXComms m_comms;
};

TEST_F(CommsFilesTest, ToATemporaryFileNamedForBranchVersionAndFile) {
    CMOXRequestGetFileResp* raw = nullptr;
    ASSERT_EQ(0, m_comms.GetFileToTemp("Main", "Main/a.txt", kEOLUnix, raw));
    std::unique_ptr<CMOXRequestGetFileResp> reply(raw);
    ASSERT_TRUE(reply);
    const std::string name = Text(reply->GetLocalFilename());
    EXPECT_NE(std::string::npos, name.find(".Branch_Main.Version_2.a.txt")) << name;
    EXPECT_EQ("two\n", tmoxtest::TempDir::read(name));
    ::unlink(name.c_str());
    // A file the server does not have: its refusal, no reply.
    EXPECT_NE(0, m_comms.GetFileToTemp("Main", "Main/none.txt", kEOLUnix, raw));
    EXPECT_EQ(nullptr, raw);
}

// The working file's state before the get is a column: what it holds after,
// and whether it is writable.
TEST_F(CommsFilesTest, OntoAWorkingFileKeepingItsReadOnlyState) {
    struct Row {
        const char* what;
        bool exists;
        int mode;
        int expectedMode;
    } rows[] = {{"new", false, 0, 0}, {"writable", true, 0644, 0644}, {"read-only", true, 0444, 0444}};
    const mode_t mask = ::umask(022);
    ::umask(mask);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = m_dir.file(std::string(row.what) + ".txt");
        if (row.exists) {
            m_dir.write(std::string(row.what) + ".txt", "mine\n");
            ::chmod(path.c_str(), row.mode);
        }
        CMOXRequestGetFileResp* raw = nullptr;
        ASSERT_EQ(0, m_comms.GetFile("Main", "Main/a.txt", kEOLUnix, CZQString::fromUTF8(path.c_str()),
                                     kFileDateCheckIn, raw));
        std::unique_ptr<CMOXRequestGetFileResp> reply(raw);
        EXPECT_EQ("two\n", tmoxtest::TempDir::read(path));
        const int expected = row.exists ? row.expectedMode : (0444 & ~static_cast<int>(mask));
        EXPECT_EQ(expected, Mode(path));
        struct stat st;
        ASSERT_EQ(0, ::stat(path.c_str(), &st));
        EXPECT_EQ(2000, st.st_mtime);
    }
    // Nothing else is left in the folder.
    EXPECT_EQ(3u, tmoxtest::Names(m_dir.path()).size());
}

TEST_F(CommsFilesTest, ASymbolicLinkIsPlacedAsALink) {
    m_dir.write("ln", "a plain file in the way\n");
    CMOXRequestGetFileResp* raw = nullptr;
    ASSERT_EQ(0, m_comms.GetFile("Main", "Main/ln", kEOLUnix, CZQString::fromUTF8(m_dir.file("ln").c_str()),
                                 kFileDateCurrent, raw));
    std::unique_ptr<CMOXRequestGetFileResp> reply(raw);
    char target[64] = {};
    ASSERT_GT(::readlink(m_dir.file("ln").c_str(), target, sizeof target - 1), 0);
    EXPECT_STREQ("a.txt", target);
}

// The get engine through the communications object: the same walk as tmox
// get, reported through the context, bundles past the flush count.
TEST_F(CommsFilesTest, TheGetEngineFillsAFolderAndReportsEachFile) {
    CMOXGetOptions options;
    options.repository = "Main/many";
    options.branch = "Main";
    options.localDirectory = CZQString::fromUTF8(m_dir.path().c_str());
    options.timestamp.UnsetDateTime();
    std::vector<std::string> fetched;
    CMOXTransferEvent last;
    CMOXTransferContext context;
    context.notify = [&](const CMOXTransferEvent& event) {
        if (event.kind == CMOXTransferEvent::kFile && event.outcome == CMOXTransferEvent::kFetched)
            fetched.push_back(Text(event.path));
        if (event.kind == CMOXTransferEvent::kProgress) last = event;
    };
    ASSERT_EQ(0, m_comms.GetFiles({CZQString("/")}, options, context));
    EXPECT_EQ(60u, fetched.size());
    EXPECT_EQ(60u, last.files);
    EXPECT_EQ(60 * 30, last.bytes);
    EXPECT_EQ(30u, tmoxtest::TempDir::read(m_dir.file("f59.txt")).size());
    EXPECT_EQ(0, Mode(m_dir.file("f0.txt")) & 0222);
    // A repository the server does not have: its refusal's status.
    options.repository = "Nowhere";
    EXPECT_NE(0, m_comms.GetFiles({CZQString("/")}, options, context));
}

}  // namespace
