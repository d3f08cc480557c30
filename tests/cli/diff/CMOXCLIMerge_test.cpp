// tmox merge end to end against the development server, with small scripts
// standing in for the merge utility: one that merges, one that marks a
// conflict, and ones that fail, write nothing or are killed. The working
// file changes only when the tool finished and wrote a result.
#include "cli/CMOXCLIMerge.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLICommand.h"
#include "cli/CMOXCLICommandFactory.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/CZQRegistry.h"
#include "protocol/CMOXRequestDiffDetails.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestProperty.h"
#include "records/CMOXClientHiddenFile.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

std::string Script(const tmoxtest::TempDir& dir, const std::string& name, const std::string& body) {
    const std::string path = dir.write(name, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
    return path;
}

class MergeCommandTest : public ::testing::Test {
protected:
    // The working folder's name would do harm if a shell ever saw it.
    const std::string kWork = "w ork;touch INJECTED";

    void SetUp() override {
        m_work = m_root.path() + "/" + kWork;
        ASSERT_EQ(0, ::mkdir(m_work.c_str(), 0700));
        std::vector<std::string> args = {"--user", "ann:pw",
                                         "--line", "mainline Main MID-1",
                                         "--line", "branch Sub Main",
                                         "--line", "file Main/a.txt text 1 1000 one\\ntwo\\nthree\\n",
                                         "--line", "file Main/a.txt text 2 2000 one\\ntwo\\nthree\\nfour\\n",
                                         "--line", "file Main/c.txt text 1 1000 see\\n",
                                         "--line", "workdir ann Main Main " + m_work};
        const std::vector<std::string> extra = Extra();
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        ASSERT_EQ(0, Run({"get", "a.txt", "-pMain", "-bMain", "-v1"}).exitCode);
    }
    // More devserver arguments.
    virtual std::vector<std::string> Extra() const { return {}; }
    tmoxtest::ProgramResult Run(std::vector<std::string> args) {
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, "");
    }
    static void SetClientSetting(const char* key, const std::string& value) {
        CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
        settings.Init();
        settings.SetProperty(key, value.c_str(), 0);
        settings.SaveProperties();
    }
    static void SetMergeUtility(const std::string& value) { SetClientSetting("MergeUtility", value); }
    // The user's edited copy, writable or not.
    void Edit(bool writable) {
        const std::string path = m_work + "/a.txt";
        ::chmod(path.c_str(), 0644);
        m_root.write(kWork + "/a.txt", kLocal);
        ::chmod(path.c_str(), writable ? 0644 : 0444);
    }
    std::string MergedVersion() {
        CMOXClientHiddenFile metadata(CZQString(m_work.c_str()));
        uint64_t checksum = 0;
        CZQString version, merged;
        EXPECT_TRUE(metadata.GetMOXFileInfo(CZQString("a.txt"), checksum, nullptr, &version, &merged));
        EXPECT_EQ("1", Text(version));
        return Text(merged);
    }

    const std::string kLocal = "zero\none\ntwo\nthree\n";
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_root;
    std::string m_work;
    tmoxtest::DevServer m_server;
};

class MergeRecordedTest : public MergeCommandTest {
protected:
    std::vector<std::string> Extra() const override { return m_record.ServerArgs(); }
    tmoxtest::RequestRecord m_record;
};

TEST(MergeCommandParse, RefusedCommandLinesSayWhy) {
    tmoxtest::TempHome home;
    struct Row {
        std::vector<std::string> args;
        const char* message;
    } rows[] = {
        {{"merge"}, "At least 1 input parameter expected for this command.\n"},
        {{"merge", "-bmain", "a.c"}, "The first input parameter must be a file name.\n"},
        {{"merge", "a.c", "b.c"}, "Too many files.\n"},
        {{"merge", "a.c", "-q"}, "The entered -q option is not supported.\n"},
    };
    for (const Row& r : rows) {
        std::unique_ptr<CMOXCLICommand> command(CreateCommand(CZQString("merge")));
        ASSERT_NE(nullptr, command);
        CZQStringList list;
        list.AddStringToList(CZQString("tmox"));
        for (const std::string& a : r.args) list.AddStringToList(CZQString(a.c_str()));
        EXPECT_FALSE(command->Parse(list)) << r.message;
        const std::string message = Text(command->GetMessage());
        EXPECT_EQ(0u, message.find(std::string("merge error: ") + r.message)) << message;
        EXPECT_NE(std::string::npos, message.find("tmox merge File [-bTargetBranch]")) << message;
    }
    const tmoxtest::ProgramResult help = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"merge", "-h"}, "");
    EXPECT_EQ(1, help.exitCode);
    EXPECT_NE(std::string::npos, help.out.find("then merge changes into one file.")) << help.out;
    EXPECT_NE(std::string::npos, help.out.find("-u\"/usr/bin/diff3 -m %3 %1 %2\"")) << help.out;
}

// What merge sends, byte for byte: the version merged fetched, the other
// file's working folder looked up, the common ancestor asked for and
// fetched.
TEST_F(MergeRecordedTest, MergeRequestsOnTheWire) {
    SetMergeUtility("/bin/true");
    for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
             {"merge", "a.txt", "-pMain", "-bMain"},
             {"merge", "a.txt", "-pMain", "-bMain", "-v2"},
             {"merge", "a.txt", "-pMain", "-bMain", "-fc.txt"},
         }) {
        Edit(true);
        Run(run);
    }
    const auto& record = m_record;
    const std::vector<std::string> sentProperty = {
        "040000004d61696e040000004d61696e05000000612e7478740000000000000000000000000001000000000100000001"
        "0000000100000000010101010100010101010000000100000001",
    };
    EXPECT_EQ(sentProperty, record.All(CMOXRequestProperty::kType));
    const std::vector<std::string> sentGetFile = {
        "0a0000004d61696e2f612e747874ffffffff040000004d61696e0100000031010100000000",
        "0a0000004d61696e2f612e747874ffffffff040000004d61696e00000000010000000000",
        "0a0000004d61696e2f612e747874ffffffff040000004d61696e0100000031010000000000",
        "0a0000004d61696e2f612e747874ffffffff040000004d61696e0100000032010000000000",
        "0a0000004d61696e2f612e747874ffffffff040000004d61696e0100000031010000000000",
        "0a0000004d61696e2f632e747874ffffffff040000004d61696e00000000010000000000",
    };
    EXPECT_EQ(sentGetFile, record.All(CMOXRequestGetFile::kType));
    const std::vector<std::string> sentGetCommonAncestor = {
        "0a0000004d61696e2f612e747874040000004d61696e01000000310a0000004d61696e2f632e747874040000004d6169"
        "6e00000000",
    };
    EXPECT_EQ(sentGetCommonAncestor, record.All(CMOXRequestGetCommonAncestor::kType));
}

TEST(MergeCommandParse, TemplatesAreFilledAfterTheyAreSplit) {
    struct Row {
        const char* utility;
        const char* ancestor;
        bool built;
        std::vector<std::string> args;
    } rows[] = {
        {"merge3 %3 %1 %2", "/t/anc", true, {"merge3", "/w/a b;c", "/t/anc", "/t/srv"}},
        {"merge2 %1 %2", "/t/anc", true, {"merge2", "/t/srv", "/w/a b;c"}},
        {"merge2 %1 %2", "", true, {"merge2", "/t/srv", "/w/a b;c"}},
        {"merge3 %3 %1 %2", "", false, {}},
    };
    for (const Row& r : rows) {
        CZQStringList args;
        EXPECT_EQ(r.built, CMOXCLIMerge::BuildMergeArguments(CZQString(r.utility), CZQString(r.ancestor),
                                                            CZQString("/t/srv"), CZQString("/w/a b;c"), args))
            << r.utility;
        std::vector<std::string> got;
        for (uint32_t i = 1; i <= args.GetCount(); ++i) got.push_back(Text(*args.GetStringAt(i)));
        if (r.built) {
            EXPECT_EQ(r.args, got) << r.utility;
        }
    }
}

TEST_F(MergeCommandTest, TheWorkingFileChangesOnlyWhenTheToolFinished) {
    // Called as TOOL working ancestor server. A tool that ends with 0 or 1
    // finished: its result is taken, an empty one too (both sides emptied
    // the file); any other end leaves the working file as it was.
    const std::string conflicted = kLocal + "<<<<<<< Merge file version: a.txt 2\nfour\n>>>>>>>\n";
    struct Row {
        const char* name;
        const char* body;
        bool writable;
        int exitCode;
        const char* merged;  // the working file afterwards; null: as the user left it
        const char* said;
    } rows[] = {
        {"merges", "cat \"$1\"; tail -n 1 \"$3\"\n", true, 0, "zero\none\ntwo\nthree\nfour\n", ""},
        {"conflict", "cat \"$1\"; echo \"<<<<<<< $3\"; echo four; echo '>>>>>>>'; exit 1\n", true, 0,
         conflicted.c_str(), "There were conflicts during the merge"},
        {"merges to nothing", "exit 0\n", true, 0, "", ""},
        {"fails", "echo partial; exit 2\n", true, 1, nullptr, "did not finish or wrote nothing"},
        {"fails writing nothing", "exit 2\n", true, 1, nullptr, "did not finish or wrote nothing"},
        {"killed", "echo partial; kill -9 $$\n", true, 1, nullptr, "did not finish or wrote nothing"},
        {"read-only copy", "cat \"$1\"\n", false, 1, nullptr, "merge error: local file a.txt is read-only."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Edit(r.writable);
        SetMergeUtility(Script(m_root, "tool.sh", r.body) + " %3 %1 %2");
        const tmoxtest::ProgramResult result = Run({"merge", "a.txt", "-pMain", "-bMain"});
        EXPECT_EQ(r.exitCode, result.exitCode) << result.out << result.err;
        EXPECT_NE(std::string::npos, (result.out + result.err).find(r.said)) << result.out << result.err;
        if (!*r.said) {
            EXPECT_EQ("", result.err);
        }
        const std::string now = tmoxtest::TempDir::read(m_work + "/a.txt");
        if (r.merged) {
            EXPECT_EQ(r.merged, now);
            EXPECT_EQ("2", MergedVersion());
        } else {
            EXPECT_EQ(kLocal, now);
        }
        // No output file is left behind, and no shell ever ran the names.
        EXPECT_EQ(std::vector<std::string>{"a.txt"}, tmoxtest::VisibleNames(m_work));
        EXPECT_NE(0, ::access((m_root.path() + "/INJECTED").c_str(), F_OK));
    }
}

// The integrated tool: one that cannot be started is still launched; a
// launch that ran and ended with 0 gives the result, an empty one too; one
// that ended otherwise counts only for a result it wrote.
TEST_F(MergeCommandTest, TheIntegratedToolIsLaunchedAndItsResultTaken) {
    // A stand-in runtime, called as java ... ENCODING working server output
    // ancestor; the runs are counted in runs.txt beside it.
    const std::string jre = m_root.path() + "/jre";
    const auto standIn = [&](const std::string& body) {
        Script(m_root, "jre/bin/java",
               "echo run >> \"$(dirname \"$0\")/runs.txt\"\n"
               "for a in \"$@\"; do w3=$w2; w2=$w1; w1=$w0; w0=$a; done; out=$w1; working=$w3\n" +
                   body);
    };
    const std::string merges = "cat \"$working\" > \"$out\"; echo four >> \"$out\"\n";
    const std::string mergedText = kLocal + "four\n";
    standIn(merges);

    // Without a tool folder the tool cannot start: it is launched all the same.
    SetClientSetting("JavaRuntimePath", m_root.path() + "/nojre");
    Edit(true);
    auto r = Run({"merge", "a.txt", "-pMain", "-bMain", "-i"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ(0u, r.err.find("Unable to start Guiffy:\nGuiffy path is not set.\n"
                             "Unable to launch Guiffy merge:\n"))
        << r.err;
    EXPECT_EQ(kLocal, tmoxtest::TempDir::read(m_work + "/a.txt"));
    SetClientSetting("JavaRuntimePath", jre);
    Edit(true);
    r = Run({"merge", "a.txt", "-pMain", "-bMain", "-i"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("Unable to start Guiffy:\nGuiffy path is not set.\n", r.err);
    EXPECT_EQ("run\n", tmoxtest::TempDir::read(jre + "/bin/runs.txt"));
    EXPECT_EQ(mergedText, tmoxtest::TempDir::read(m_work + "/a.txt"));

    SetClientSetting("GuiffyPath", m_root.path());
    const struct Row {
        const char* name;
        std::string body;
        int exitCode;
        std::string merged;
    } rows[] = {
        {"merges", merges, 0, mergedText},
        {"merges to nothing", "exit 0\n", 0, ""},
        {"fails writing nothing", "exit 3\n", 1, kLocal},
        {"fails writing something", "echo partial > \"$out\"; exit 3\n", 0, "partial\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Edit(true);
        standIn(row.body);
        r = Run({"merge", "a.txt", "-pMain", "-bMain", "-i"});
        EXPECT_EQ(row.exitCode, r.exitCode) << r.err;
        EXPECT_EQ(row.merged, tmoxtest::TempDir::read(m_work + "/a.txt"));
        EXPECT_EQ(std::vector<std::string>{"a.txt"}, tmoxtest::VisibleNames(m_work));
    }
}

// A symbolic link whose newer server version names another target.
class MergeLinkTest : public MergeCommandTest {
protected:
    std::vector<std::string> Extra() const override {
        return {"--line", "file Main/l symlink 1 1000 c.txt", "--line", "file Main/l symlink 2 2000 NEWER"};
    }
};

// A merged symbolic link stays a link: its target is the merged text, which
// must lead inside the working folder (one leading out of it is refused and
// the working link stays as it was).
TEST_F(MergeLinkTest, AMergedLinkIsALinkToTheMergedText) {
    const struct Row {
        const char* merged;  // what the tool writes
        bool placed;
    } rows[] = {{"a.txt\n", true}, {"../outside\n", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.merged);
        ASSERT_EQ(0, Run({"get", "c.txt", "-pMain", "-bMain", "-f"}).exitCode);
        ASSERT_EQ(0, Run({"get", "l", "-pMain", "-bMain", "-v1", "-f"}).exitCode);
        const std::string link = m_work + "/l";
        ::chmod((m_work + "/c.txt").c_str(), 0644);  // the link's file, to be merged into
        SetMergeUtility(Script(m_root, "tool.sh", std::string("printf '") + row.merged + "'\n") + " %3 %1 %2");
        const tmoxtest::ProgramResult result = Run({"merge", "l", "-pMain", "-bMain"});
        EXPECT_EQ(row.placed ? 0 : 1, result.exitCode) << result.out << result.err;
        struct stat st;
        ASSERT_EQ(0, ::lstat(link.c_str(), &st));
        ASSERT_TRUE(S_ISLNK(st.st_mode));
        char to[64] = {0};
        ASSERT_GT(::readlink(link.c_str(), to, sizeof to - 1), 0);
        EXPECT_STREQ(row.placed ? "a.txt" : "c.txt", to);
        EXPECT_EQ(row.placed, std::vector<std::string>({"a.txt", "c.txt", "l"}) == tmoxtest::VisibleNames(m_work));
        if (!row.placed) {
            EXPECT_NE(std::string::npos, result.err.find("cannot replace")) << result.err;
        }
        for (const std::string& name : tmoxtest::VisibleNames(m_work))
            if (name.find("_merged") != std::string::npos) ::unlink((m_work + "/" + name).c_str());
    }
}

class MergeRefusedPropertiesTest : public MergeCommandTest {
protected:
    std::vector<std::string> Extra() const override { return {"--fault", "error-type=1580"}; }
};

// Merging from another file, the working folder comes from the target's
// properties: refused, the server's text is followed directly by the
// command's own, and the working file stays as the user left it.
TEST_F(MergeRefusedPropertiesTest, TheServersTextThenTheMissingFolder) {
    Edit(true);
    const tmoxtest::ProgramResult r = Run({"merge", "a.txt", "-pMain", "-bMain", "-fc.txt"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ(
        "Fault switch: error reply for request type 1580."
        "merge error: no working directory defined.\n\n",
        r.err);
    EXPECT_EQ(kLocal, tmoxtest::TempDir::read(m_work + "/a.txt"));
}

TEST_F(MergeCommandTest, TheDefaultThreeWayToolAndAMergeWithoutAncestor) {
    if (::access("/usr/bin/diff3", X_OK) != 0) GTEST_SKIP() << "diff3 is not installed";
    Edit(true);
    SetMergeUtility("");
    tmoxtest::ProgramResult r = Run({"merge", "a.txt", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("zero\none\ntwo\nthree\nfour\n", tmoxtest::TempDir::read(m_work + "/a.txt"));
    EXPECT_EQ(std::string::npos, r.out.find("conflicts")) << r.out;

    // Another file has no common ancestor: the three-file tool cannot run.
    Edit(true);
    r = Run({"merge", "a.txt", "-pMain", "-bMain", "-fc.txt"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_NE(std::string::npos, r.err.find("merge utility expects 3 files, but no common ancestor was found.")) << r.err;
    EXPECT_EQ(kLocal, tmoxtest::TempDir::read(m_work + "/a.txt"));
}

// A file both sides emptied (the server's newer version and the user's
// copy): the three-way merge's result is the empty file, taken as it is.
class MergeEmptiedTest : public MergeCommandTest {
protected:
    std::vector<std::string> Extra() const override {
        return {"--line", "file Main/e.txt text 1 1000 gone\\n", "--line", "file Main/e.txt text 2 2000"};
    }
};

TEST_F(MergeEmptiedTest, AnEmptyMergedFileIsTheResult) {
    if (::access("/usr/bin/diff3", X_OK) != 0) GTEST_SKIP() << "diff3 is not installed";
    ASSERT_EQ(0, Run({"get", "e.txt", "-pMain", "-bMain", "-v1"}).exitCode);
    const std::string path = m_work + "/e.txt";
    ASSERT_EQ(0, ::chmod(path.c_str(), 0644));
    m_root.write(kWork + "/e.txt", "");
    // diff3's -E takes a change both sides made alike (its -A, the -m
    // default, brackets it as a conflict).
    SetMergeUtility("diff3 -m -E %3 %1 %2");
    const tmoxtest::ProgramResult r = Run({"merge", "e.txt", "-pMain", "-bMain"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.err);
    EXPECT_EQ("", r.out);
    EXPECT_EQ("", tmoxtest::TempDir::read(path));
    CMOXClientHiddenFile metadata(CZQString(m_work.c_str()));
    uint64_t checksum = 0;
    CZQString version, merged;
    ASSERT_TRUE(metadata.GetMOXFileInfo(CZQString("e.txt"), checksum, nullptr, &version, &merged));
    EXPECT_EQ("1", Text(version));
    EXPECT_EQ("2", Text(merged));
    EXPECT_EQ((std::vector<std::string>{"a.txt", "e.txt"}), tmoxtest::VisibleNames(m_work));
}

}  // namespace
