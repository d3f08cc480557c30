// A get's look ahead of its walk, against the development server: what the
// walk's own actions (a question answered, a rename followed) change is
// looked at again, a folder turned into a link is refused as without the
// look, and the look's threads end with the get whichever way it ends. The
// look is held as far ahead as it may go, so every folder after the one
// being walked was read before the walk acts in it.
#include <gtest/gtest.h>

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXGetRun.h"
#include "comms/CMOXLookAhead.h"
#include "comms/CMOXTransferEngine.h"
#include "records/CMOXClientHiddenFile.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

class LookAheadTest : public ::testing::Test {
public:
    void SetUp() override { CMOXLookAhead::SetWaitForFullWindow(true); }
    void TearDown() override { CMOXLookAhead::SetWaitForFullWindow(false); }

    // Main, Main/gone, Main/keep and the repositories named, each with its
    // working folder.
    void Start(const std::vector<std::string>& files, const std::vector<std::string>& repos = {}) {
        m_server.Stop();
        std::vector<std::string> args = {"--user", "ann:secret", "--line", "mainline Main MID-1",
                                         "--line", "repo Main/gone"};
        for (const std::string& f : files) {
            args.push_back("--line");
            args.push_back(f);
        }
        std::vector<std::string> all = {"Main", "Main/gone", "Main/keep"};
        all.insert(all.end(), repos.begin(), repos.end());
        for (const std::string& repo : all) {
            args.push_back("--line");
            args.push_back("workdir ann Main " + repo + " " + m_dir.path() + repo.substr(4));
        }
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        m_comms.SetReplyWaitSeconds(10);
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
    }

    // A recursive get of Main; every event as a line ("file OUTCOME PATH",
    // "error TEXT", "rename OUTCOME PATH").
    uint8_t Get(CMOXTransferContext context = CMOXTransferContext(),
                const std::function<void(CMOXGetOptions&)>& more = nullptr) {
        CMOXGetOptions options;
        options.repository = "Main";
        options.branch = "Main";
        options.recursive = true;
        options.timestamp.UnsetDateTime();
        if (more) more(options);
        m_events.clear();
        const auto probe = context.notify;
        context.notify = [this, probe](const CMOXTransferEvent& event) {
            if (probe) probe(event);
            if (event.kind == CMOXTransferEvent::kFile)
                m_events.push_back("file " + std::to_string(event.outcome) + " " + Text(event.path));
            if (event.kind == CMOXTransferEvent::kError) m_events.push_back("error " + Text(event.text));
            if (event.kind == CMOXTransferEvent::kLocalRename)
                m_events.push_back("rename " + std::to_string(event.outcome) + " " + Text(event.path));
        };
        return CMOXGetRun(context).Run(m_comms, {CZQString("/")}, options).status;
    }
    bool Has(const std::string& line) const {
        for (const std::string& e : m_events)
            if (e == line) return true;
        return false;
    }
    std::string Events() const {
        std::string all;
        for (const std::string& e : m_events) all += e + "\n";
        return all;
    }
    // Empties a folder.
    static void Clear(const std::string& dir) { std::system(("find '" + dir + "' -mindepth 1 -delete").c_str()); }
    static std::string Line(CMOXTransferEvent::Outcome outcome, const std::string& path) {
        return "file " + std::to_string(outcome) + " " + path;
    }

    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_dir;
    tmoxtest::TempDir m_outside;
    tmoxtest::DevServer m_server;
    CMOXComms m_comms;
    std::vector<std::string> m_events;
};

const std::vector<std::string> kFiles = {"file Main/keep/k.txt text 1 1000 k\\n",
                                         "file Main/keep/l.txt text 1 1000 l\\n"};

// The folder question about Main/gone comes after the look read Main/keep;
// whatever the answer did there is seen by the walk.
TEST_F(LookAheadTest, WhatAQuestionsAnswerChangedInALaterFolderIsLookedAtAgain) {
    struct Case {
        const char* name;
        std::function<void(const std::string& keep)> meanwhile;  // done while the question is asked
        CMOXFolderAnswer answer;
        std::function<void(LookAheadTest& t, uint8_t status, const std::string& keep)> check;
    };
    const std::string outside = m_outside.path();
    const Case cases[] = {
        {"nothing changed: every file current", [](const std::string&) {}, CMOXFolderAnswer::kCreate,
         [](LookAheadTest& t, uint8_t status, const std::string& keep) {
             EXPECT_EQ(0, status);
             EXPECT_TRUE(t.Has(Line(CMOXTransferEvent::kCurrent, keep + "/k.txt"))) << t.Events();
             EXPECT_TRUE(t.Has(Line(CMOXTransferEvent::kCurrent, keep + "/l.txt"))) << t.Events();
         }},
        {"a file deleted: got again", [](const std::string& keep) { ::unlink((keep + "/k.txt").c_str()); },
         CMOXFolderAnswer::kCreate,
         [](LookAheadTest& t, uint8_t status, const std::string& keep) {
             EXPECT_EQ(0, status);
             EXPECT_TRUE(t.Has(Line(CMOXTransferEvent::kFetched, keep + "/k.txt"))) << t.Events();
             EXPECT_EQ("k\n", tmoxtest::TempDir::read(keep + "/k.txt"));
             EXPECT_TRUE(t.Has(Line(CMOXTransferEvent::kCurrent, keep + "/l.txt"))) << t.Events();
         }},
        {"a file made a folder: not replaced",
         [](const std::string& keep) {
             ::unlink((keep + "/k.txt").c_str());
             ::mkdir((keep + "/k.txt").c_str(), 0755);
         },
         CMOXFolderAnswer::kCreate,
         [](LookAheadTest& t, uint8_t status, const std::string& keep) {
             EXPECT_NE(0, status);
             EXPECT_TRUE(t.Has("error Could not rename local file: " + keep + "/k.txt (Is a directory)"))
                 << t.Events();
         }},
        {"the folder made a link to outside: refused",
         [outside](const std::string& keep) {
             ::rename(keep.c_str(), (keep + ".moved").c_str());
             ::symlink(outside.c_str(), keep.c_str());
         },
         CMOXFolderAnswer::kCreate,
         [outside](LookAheadTest& t, uint8_t status, const std::string& keep) {
             EXPECT_NE(0, status);
             EXPECT_TRUE(t.Has("error Refused to write into a folder outside the working directory or through a "
                               "symbolic link: " +
                               keep))
                 << t.Events();
             EXPECT_EQ("", tmoxtest::TempDir::read(outside + "/k.txt"));
             // The user's files stay where they were moved to, as they were.
             EXPECT_EQ("k\n", tmoxtest::TempDir::read(keep + ".moved/k.txt"));
         }},
        {"cancelled: the get ends, the files stay",
         [](const std::string& keep) { ::unlink((keep + "/l.txt").c_str()); }, CMOXFolderAnswer::kCancel,
         [](LookAheadTest& t, uint8_t status, const std::string& keep) {
             EXPECT_NE(0, status);
             EXPECT_EQ("k\n", tmoxtest::TempDir::read(keep + "/k.txt"));
             EXPECT_FALSE(t.Has(Line(CMOXTransferEvent::kFetched, keep + "/l.txt"))) << t.Events();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(kFiles);
        // A fresh tree each time, then Main/gone goes so that it is asked about.
        const std::string keep = m_dir.path() + "/keep";
        Clear(m_dir.path());
        Clear(m_outside.path());
        ASSERT_EQ(0, Get()) << Events();
        ASSERT_EQ("k\n", tmoxtest::TempDir::read(keep + "/k.txt"));
        std::system(("rm -rf '" + m_dir.path() + "/gone'").c_str());
        int asked = 0;
        CMOXTransferContext context;
        context.askCreateFolder = [&](const CZQString& folder, const CZQString&) {
            ++asked;
            EXPECT_EQ(m_dir.path() + "/gone", Text(folder));
            c.meanwhile(keep);
            return c.answer;
        };
        const uint8_t status = Get(context);
        EXPECT_EQ(1, asked);
        EXPECT_EQ(0, CMOXLookAhead::Running());
        c.check(*this, status, keep);
    }
}

// The server renamed b.txt to a.txt and has a new b.txt: the walk moves the
// local b.txt to a.txt, and then finds no b.txt (the look had found one).
TEST_F(LookAheadTest, AFileTheWalksRenameTookAwayIsGot) {
    Start({"file Main/keep/b.txt text 1 1000 old\\n"});
    ASSERT_EQ(0, Get()) << Events();
    const std::string keep = m_dir.path() + "/keep";
    // Writable: a copy that is still there is compared with the server's before it is replaced.
    ASSERT_EQ(0, ::chmod((keep + "/b.txt").c_str(), 0644));
    Start({"file Main/keep/a.txt text 1 1000 old\\n", "file Main/keep/b.txt text 1 1000 new\\n"});
    EXPECT_EQ(0, Get()) << Events();
    EXPECT_TRUE(Has("rename " + std::to_string(CMOXTransferEvent::kRenamed) + " " + keep + "/a.txt")) << Events();
    EXPECT_EQ("old\n", tmoxtest::TempDir::read(keep + "/a.txt"));
    EXPECT_TRUE(Has(Line(CMOXTransferEvent::kFetched, keep + "/b.txt"))) << Events();
    EXPECT_EQ("new\n", tmoxtest::TempDir::read(keep + "/b.txt"));
    EXPECT_EQ(0, CMOXLookAhead::Running());
}

// The walk places keep's new file while it is in mid (each file a bundle of
// its own, placed while the next travels), or follows a rename in keep; the
// look had read zed before. Placing names keep's folder alone: what was read
// of zed stays in use. A rename followed may have changed anything: zed is
// read again. (The probe: zed/z.txt removed behind the get's back once the
// look read it shows which read the walk used.)
TEST_F(LookAheadTest, APlacedFileKeepsTheLookOfTheFoldersAheadAndARenameDoesNot) {
    struct Case {
        const char* name;
        std::string keep;               // keep's file on the second get
        std::vector<std::string> more;  // its new files (after the others: their ids stay)
        std::string probeAt;            // the event line at which z.txt goes
        bool zedRead;                   // zed read again: z.txt got again
    };
    const std::string keep = m_dir.path() + "/keep", zed = m_dir.path() + "/zed";
    const Case cases[] = {
        {"a file placed in keep",
         "file Main/keep/k.txt text 1 1000 k\\n",
         {"file Main/keep/new.txt text 1 1003 n\\n"},
         Line(CMOXTransferEvent::kFetched, keep + "/new.txt"),
         false},
        {"a rename followed in keep",
         "file Main/keep/k2.txt text 1 1000 k\\n",
         {},
         "rename " + std::to_string(CMOXTransferEvent::kRenamed) + " " + keep + "/k2.txt",
         true},
    };
    const std::vector<std::string> repos = {"Main/mid", "Main/zed"};
    const std::vector<std::string> rest = {"file Main/mid/m.txt text 1 1001 m\\n",
                                           "file Main/zed/z.txt text 1 1002 z\\n"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear(m_dir.path());
        Start({"file Main/keep/k.txt text 1 1000 k\\n", "file Main/mid/m.txt text 1 1001 m\\n",
               "file Main/zed/z.txt text 1 1002 z\\n"},
              repos);
        ASSERT_EQ(0, Get()) << Events();
        ASSERT_EQ("z\n", tmoxtest::TempDir::read(zed + "/z.txt"));
        std::vector<std::string> files = {c.keep};
        files.insert(files.end(), rest.begin(), rest.end());
        files.insert(files.end(), c.more.begin(), c.more.end());
        files.push_back("file Main/mid/new.txt text 1 1004 n\\n");
        Start(files, repos);
        int probed = 0;
        CMOXTransferContext context;
        context.notify = [&](const CMOXTransferEvent& event) {
            const std::string line =
                event.kind == CMOXTransferEvent::kFile
                    ? "file " + std::to_string(event.outcome) + " " + Text(event.path)
                    : event.kind == CMOXTransferEvent::kLocalRename
                          ? "rename " + std::to_string(event.outcome) + " " + Text(event.path)
                          : std::string();
            if (line == c.probeAt && ++probed == 1) ::unlink((zed + "/z.txt").c_str());
        };
        EXPECT_EQ(0, Get(context, [](CMOXGetOptions& o) { o.bundleMaxMembers = 0; })) << Events();
        EXPECT_EQ(1, probed) << Events();
        EXPECT_TRUE(Has(Line(CMOXTransferEvent::kFetched, m_dir.path() + "/mid/new.txt"))) << Events();
        EXPECT_TRUE(Has(Line(c.zedRead ? CMOXTransferEvent::kFetched : CMOXTransferEvent::kCurrent, zed + "/z.txt")))
            << Events();
        EXPECT_EQ(c.zedRead ? "z\n" : "", tmoxtest::TempDir::read(zed + "/z.txt"));
        EXPECT_EQ(0, CMOXLookAhead::Running());
    }
}

// Listings longer than the look's window, with more folders than it reads
// ahead: every row reaches the walk in order, with its status.
TEST_F(LookAheadTest, AListingLongerThanTheWindowIsWalkedWhole) {
    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "the look as far ahead as it may go" : "the look at its own pace");
        CMOXLookAhead::SetWaitForFullWindow(full);
        // One folder of more rows than the window, then more folders than
        // are read ahead, of a file each.
        const uint32_t many = CMOXLookAhead::kRowsAhead + 5;
        const uint32_t folders = 3 * CMOXLookAhead::kFoldersAhead;
        std::vector<std::string> files = {"gen Main/keep f " + std::to_string(many) + " 3"}, repos;
        for (uint32_t i = 0; i < folders; ++i) {
            repos.push_back("Main/keep/d" + std::to_string(100 + i));
            files.push_back("file " + repos.back() + "/x.txt text 1 1000 x\\n");
        }
        Start(files, repos);
        Clear(m_dir.path());
        ASSERT_EQ(0, Get()) << Events().substr(0, 2000);
        ASSERT_EQ(0, Get());
        size_t current = 0;
        for (const std::string& e : m_events)
            if (e.rfind(Line(CMOXTransferEvent::kCurrent, ""), 0) == 0) ++current;
        EXPECT_EQ(many + folders, current);
        EXPECT_EQ(m_events.size(), current) << Events().substr(0, 2000);
        EXPECT_EQ(0, CMOXLookAhead::Running());
    }
}

// Each folder the look named ahead is placed, refused and given its metadata
// file as the walk decides it alone: working folders, a local directory that
// is the working folder or another one, a working folder outside the item's
// root, and a folder path at the longest a path may be here and one byte past.
TEST_F(LookAheadTest, AFolderNamedAheadIsPlacedAsTheWalkDecides) {
    const std::string dir = m_dir.path(), outside = m_outside.path();
    // Nested 200-byte folders below outside, then one that ends the local
    // path at PATH_MAX - 1 + extra bytes.
    auto deep = [&](size_t extra) {
        std::string repo = "Main";
        size_t local = outside.size();
        while (local + 1 + 200 + 1 + 50 <= PATH_MAX - 1) {
            repo += "/" + std::string(200, static_cast<char>('a' + (repo.size() / 201) % 26));
            local += 201;
        }
        return repo + "/" + std::string(PATH_MAX - 1 + extra - local - 1, 'z');
    };
    const std::string atLimit = deep(0), pastLimit = deep(1);
    ASSERT_EQ(size_t(PATH_MAX - 1), outside.size() + atLimit.size() - 4);
    const std::string meta = std::string("/") + CMOXClientHiddenFile::kHiddenFileName;
    const struct Case {
        const char* kind;
        std::string localDirectory;       // -d (empty: the working folders)
        std::vector<std::string> lines;   // more devserver lines
        std::vector<std::string> events;  // besides the files of Main/keep
        std::string keep;                 // where Main/keep's files go
        bool keepMetadata;                // whether its metadata file is written there
        std::string made;                 // a folder the get makes (empty: none)
    } cases[] = {
        {"the working folders", "", {}, {}, dir + "/keep", true, ""},
        {"-d the working folder", dir, {}, {}, dir + "/keep", true, ""},
        {"-d another folder", outside, {}, {}, outside + "/keep", false, ""},
        {"a working folder outside the item's root",
         "",
         {"file Main/far/f.txt text 1 1000 f\\n", "workdir ann Main Main/far " + outside + "/far"},
         {"error Refused to write into a folder outside the working directory or through a symbolic link: " +
          outside + "/far"},
         dir + "/keep",
         true,
         ""},
        {"a removed folder",
         "",
         {"file Main/old/o.txt text 1 1000 o\\n", "removerepo Main/old", "workdir ann Main Main/old " + dir + "/old"},
         {},
         dir + "/keep",
         true,
         ""},
        {"-d, a folder path at the limit", outside, {"repo " + atLimit}, {}, outside + "/keep", false,
         outside + atLimit.substr(4)},
        {"-d, a folder path one byte past the limit",
         outside,
         {"repo " + pastLimit},
         {"error Refused a folder name from the server that cannot be placed here: " + pastLimit.substr(0, 255) +
          "... (" + std::to_string(pastLimit.size()) + " bytes)"},
         outside + "/keep",
         false,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<std::string> files = kFiles;
        files.insert(files.end(), c.lines.begin(), c.lines.end());
        Start(files);
        Clear(dir);
        Clear(outside);
        Get(CMOXTransferContext(), [&](CMOXGetOptions& o) { o.localDirectory = CZQString(c.localDirectory.c_str()); });
        std::vector<std::string> expected = {Line(CMOXTransferEvent::kFetched, c.keep + "/k.txt"),
                                             Line(CMOXTransferEvent::kFetched, c.keep + "/l.txt")};
        expected.insert(expected.end(), c.events.begin(), c.events.end());
        std::vector<std::string> got = m_events;
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(expected, got) << Events();
        EXPECT_EQ("k\n", tmoxtest::TempDir::read(c.keep + "/k.txt"));
        struct stat st;
        EXPECT_EQ(c.keepMetadata, ::lstat((c.keep + meta).c_str(), &st) == 0);
        if (!c.made.empty()) {
            EXPECT_TRUE(::stat(c.made.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
        }
        EXPECT_NE(0, ::lstat((outside + "/far/f.txt").c_str(), &st));
        EXPECT_NE(0, ::lstat((dir + "/old").c_str(), &st));
        EXPECT_EQ(0, CMOXLookAhead::Running());
    }
    // A removed folder that is there is no working folder of the get: its
    // files stay, whether they were edited or not.
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "a removed folder there, its file edited" : "a removed folder there");
        std::vector<std::string> files = kFiles;
        files.insert(files.end(), {"file Main/old/o.txt text 1 1000 o\\n", "workdir ann Main Main/old " + dir + "/old"});
        Start(files);
        Clear(dir);
        ASSERT_EQ(0, Get()) << Events();
        if (edited) {
            ASSERT_EQ(0, ::chmod((dir + "/old/o.txt").c_str(), 0644));
            m_dir.write("old/o.txt", "mine\n");
        }
        files.push_back("removerepo Main/old");
        Start(files);
        Get();
        EXPECT_EQ(edited ? "mine\n" : "o\n", tmoxtest::TempDir::read(dir + "/old/o.txt")) << Events();
        EXPECT_FALSE(Has(Line(CMOXTransferEvent::kDeleted, dir + "/old/o.txt"))) << Events();
    }
}

}  // namespace
