// The folders a get's walk keeps while it is in them: a folder left for good
// is forgotten, and one the walk comes back to is checked again from the
// root (a link that took its name meanwhile is refused).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXGetRun.h"
#include "comms/CMOXFolderTrail.h"
#include "comms/CMOXLookAhead.h"
#include "comms/CMOXTransferEngine.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

TEST(FolderTrailTest, KeepsTheFoldersWhoseNamesBeginTheLastOne) {
    struct Row {
        const char* what;
        std::vector<std::string> added;
        std::vector<std::string> kept;  // Has()
        std::vector<std::string> gone;  // !Has()
    } rows[] = {
        {"a folder and those below it", {"/w", "/w/a", "/w/a/b"}, {"/w", "/w/a", "/w/a/b"}, {"/w/b"}},
        {"a sibling ends its sibling's folders", {"/w", "/w/a", "/w/a/b", "/w/c"}, {"/w", "/w/c"}, {"/w/a", "/w/a/b"}},
        // Sorted before "/w/a/x": a name that extends a folder's keeps it.
        {"a name extending its sibling's", {"/w/a", "/w/a-1", "/w/a/x"}, {"/w/a", "/w/a/x"}, {"/w/a-1"}},
        {"the same folder twice", {"/w/a", "/w/a"}, {"/w/a"}, {"/w"}},
        {"back to a folder left", {"/w/a", "/w/b", "/w/a"}, {"/w/a"}, {"/w/b"}},
        {"a shorter folder after a longer one", {"/w/a/b", "/w/a"}, {"/w/a"}, {"/w/a/b"}},
        // The places of folders left are taken by the next ones.
        {"folders after folders left", {"/w", "/w/a", "/w/a/b", "/w/c", "/w/c/d"}, {"/w", "/w/c", "/w/c/d"},
         {"/w/a", "/w/a/b", "/w/c/b"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CMOXFolderTrail trail;
        for (const std::string& f : row.added) trail.Add(f);
        for (const std::string& f : row.kept) EXPECT_TRUE(trail.Has(f)) << f;
        for (const std::string& f : row.gone) EXPECT_FALSE(trail.Has(f)) << f;
    }
}

// However many folders a walk passes, the trail holds one path's folders, and
// at most kMaxFolders of a chain of names each beginning the next.
TEST(FolderTrailTest, HoldsNoMoreThanOnePathWhateverTheWalk) {
    CMOXFolderTrail trail;
    for (int i = 0; i < 10000; ++i) trail.Add("/w/d" + std::to_string(i) + "/e");
    EXPECT_EQ(1u, trail.Size());
    struct Row {
        size_t chain;
        size_t held;
        bool lastHeld;
    } rows[] = {{CMOXFolderTrail::kMaxFolders, CMOXFolderTrail::kMaxFolders, true},
                {CMOXFolderTrail::kMaxFolders + 1, CMOXFolderTrail::kMaxFolders, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.chain);
        CMOXFolderTrail chain;
        std::string name = "/w/a";
        for (size_t i = 0; i < row.chain; ++i, name += "-") chain.Add(name);
        EXPECT_EQ(row.held, chain.Size());
        name.pop_back();
        EXPECT_EQ(row.lastHeld, chain.Has(name));
        EXPECT_TRUE(chain.Has("/w/a"));
    }
}

class FolderRevisitTest : public ::testing::Test {
public:
    void SetUp() override { CMOXLookAhead::SetWaitForFullWindow(true); }
    void TearDown() override { CMOXLookAhead::SetWaitForFullWindow(false); }

    // Main in the folder, Main/a and Main/c both in its x, Main/b in its y:
    // the walk goes to x, leaves it for y and comes back. aFile: Main/a has
    // a.txt (queued for x when the walk leaves it).
    void Start(bool aFile = false) {
        m_server.Stop();
        const std::string d = m_dir.path();
        std::vector<std::string> args = {"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                         "repo Main/a", "--line", "repo Main/b", "--line", "repo Main/c"};
        for (const char* line : {"file Main/b/b.txt text 1 1000 b\\n",
                                 "file Main/c/c.txt text 1 1000 c\\n"}) {
            args.push_back("--line");
            args.push_back(line);
        }
        if (aFile) {
            args.push_back("--line");
            args.push_back("file Main/a/a.txt text 1 1000 a\\n");
        }
        for (const std::string& w : {"Main " + d, "Main/a " + d + "/x", "Main/b " + d + "/y", "Main/c " + d + "/x"}) {
            args.push_back("--line");
            args.push_back("workdir ann Main " + w);
        }
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        m_comms.SetReplyWaitSeconds(10);
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
    }
    uint8_t Get(CMOXTransferContext context) {
        CMOXGetOptions options;
        options.repository = "Main";
        options.branch = "Main";
        options.recursive = true;
        options.timestamp.UnsetDateTime();
        m_errors.clear();
        context.notify = [this](const CMOXTransferEvent& event) {
            if (event.kind == CMOXTransferEvent::kError) m_errors += Text(event.text) + "\n";
        };
        return CMOXGetRun(context).Run(m_comms, {CZQString("/")}, options).status;
    }

    // While the walk is in y (asked whether to make it), x becomes a link to
    // a folder outside: coming back to x, the walk refuses it, writes nothing
    // outside, and the user's files moved aside stay as they were. aFile:
    // x's a.txt is queued when the walk asks, and is placed before the
    // question, so it is in the folder the user moved aside.
    void TurnXIntoALinkWhileAsked(bool aFile) {
        Start(aFile);
        const std::string x = m_dir.path() + "/x";
        ASSERT_EQ(0, ::mkdir(x.c_str(), 0755));
        m_dir.write("x/mine.txt", "my work\n");
        int asked = 0;
        CMOXTransferContext context;
        context.askCreateFolder = [&](const CZQString& folder, const CZQString&) {
            ++asked;
            EXPECT_EQ(m_dir.path() + "/y", Text(folder));
            if (aFile) {
                EXPECT_EQ("a\n", tmoxtest::TempDir::read(x + "/a.txt"));
            }
            EXPECT_EQ(0, ::rename(x.c_str(), (x + ".moved").c_str()));
            EXPECT_EQ(0, ::symlink(m_outside.path().c_str(), x.c_str()));
            return CMOXFolderAnswer::kCreate;
        };
        EXPECT_NE(0, Get(context)) << m_errors;
        EXPECT_EQ(1, asked);
        EXPECT_NE(std::string::npos,
                  m_errors.find(
                      "Refused to write into a folder outside the working directory or through a symbolic link: " + x +
                      "\n"))
            << m_errors;
        for (const char* name : {"a.txt", "c.txt", ".MyMOXServerInfo"})
            EXPECT_FALSE(tmoxtest::Exists(m_outside.path() + "/" + name)) << name;
        EXPECT_EQ("my work\n", tmoxtest::TempDir::read(x + ".moved/mine.txt"));
        if (aFile) {
            EXPECT_EQ("a\n", tmoxtest::TempDir::read(x + ".moved/a.txt"));
        }
        EXPECT_EQ("b\n", tmoxtest::TempDir::read(m_dir.path() + "/y/b.txt")) << m_errors;
    }

    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_dir;
    tmoxtest::TempDir m_outside;
    tmoxtest::DevServer m_server;
    CMOXComms m_comms;
    std::string m_errors;
};

TEST_F(FolderRevisitTest, AFolderTheWalksComesBackToIsCheckedAgain) { TurnXIntoALinkWhileAsked(false); }

TEST_F(FolderRevisitTest, FilesQueuedBeforeAQuestionArePlacedBeforeIt) { TurnXIntoALinkWhileAsked(true); }

}  // namespace
