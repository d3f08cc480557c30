// A get into working folders that are not there yet, or are there without a
// metadata file: each folder's metadata file holds the header and one line
// per placed file, with a new file's mode, and nothing of the run's own
// (temporaries, their journal) is left beside it. The placed files take the
// read-only form of a new file's mode, whatever bits the umask strips.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/LocalFault.h"
#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    // The blank line after the last message is the run's end, no message.
    while (std::getline(in, line))
        if (!line.empty()) lines.push_back(line);
    return lines;
}

struct Folder {
    const char* repository;
    const char* folder;  // below the work folder
    std::vector<std::pair<const char*, const char*>> files;  // name, bytes
};

class GetNewFolderMetadataTest : public ::testing::Test {
protected:
    const std::vector<Folder> m_folders = {
        {"Main", "w", {{"top.txt", "top\n"}}},
        {"Main/new", "w/new", {{"a.txt", "one\n"}, {"b.txt", "two\ntwo\n"}}},
        {"Main/new/sub", "w/new/sub", {{"c.txt", "three\n"}}},
        {"Main/new/empty", "w/new/empty", {}},
        {"Main/new/sub/deeper", "w/new/sub/deeper", {}},
        {"Main/zz", "w/zz", {}},
    };
    void Start() {
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-7"};
        for (const Folder& f : m_folders) {
            args.insert(args.end(), {"--line", std::string("repo ") + f.repository});
            args.insert(args.end(),
                        {"--line", std::string("workdir ann Main ") + f.repository + " " + m_work.file(f.folder)});
            for (const auto& file : f.files) {
                std::string text;
                for (const char* p = file.second; *p; ++p) text += *p == '\n' ? std::string("\\n") : std::string(1, *p);
                args.insert(args.end(),
                            {"--line", std::string("file ") + f.repository + "/" + file.first + " text 1 1000 " + text});
            }
        }
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    tmoxtest::ProgramResult Get(const std::vector<std::string>& env = {}) {
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                    {"get", "/", "-pMain", "-bMain", "-r", "-z127.0.0.1:" + std::to_string(m_server.port()),
                                     "-yann:pw"},
                                    std::string(), env);
    }
    // The folder's metadata file: the header, then its files' lines in the
    // listing's order, each naming the placed file's checksum and time.
    void ExpectMetadata(const Folder& f, mode_t newFileMode) {
        SCOPED_TRACE(f.folder);
        const std::string dir = m_work.file(f.folder);
        const std::string meta = tmoxtest::TempDir::read(dir + "/.MyMOXServerInfo");
        const std::vector<std::string> lines = Lines(meta);
        ASSERT_EQ(4 + f.files.size(), lines.size()) << meta;
        EXPECT_EQ('\n', meta.back());
        EXPECT_EQ("MOXBranch=Main", lines[0]);
        EXPECT_EQ(std::string("MOXRepository=") + f.repository, lines[1]);
        EXPECT_EQ("MOXMainlineUUID=MID-7", lines[2]);
        EXPECT_EQ(0u, lines[3].find("MOXBranchRepositoryID=")) << lines[3];
        EXPECT_EQ(std::string::npos, lines[3].find("4294967295")) << lines[3];
        for (size_t i = 0; i < f.files.size(); ++i) {
            const std::string path = dir + "/" + f.files[i].first;
            const std::string bytes = f.files[i].second;
            EXPECT_EQ(bytes, tmoxtest::TempDir::read(path));
            struct stat st;
            ASSERT_EQ(0, ::stat(path.c_str(), &st));
            const unsigned long crc = ::crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
            const std::string line = lines[4 + i];
            const std::string head = std::string(f.files[i].first) + ";" + std::to_string(crc) + ";1;" +
                                     std::to_string(static_cast<long long>(st.st_mtime)) + ";|";
            EXPECT_EQ(0u, line.find(head)) << line << " (expected " << head << "...)";
            EXPECT_EQ(newFileMode & ~mode_t(0222), ModeOf(path));
        }
        EXPECT_EQ(newFileMode, ModeOf(dir + "/.MyMOXServerInfo"));
        std::vector<std::string> expected = {".MyMOXServerInfo"};
        for (const auto& file : f.files) expected.push_back(file.first);
        for (const Folder& other : m_folders) {
            const std::string o = other.folder;
            if (o.size() > std::string(f.folder).size() && o.compare(0, std::string(f.folder).size() + 1,
                                                                       std::string(f.folder) + "/") == 0 &&
                o.find('/', std::string(f.folder).size() + 1) == std::string::npos)
                expected.push_back(o.substr(std::string(f.folder).size() + 1));
        }
        std::vector<std::string> names = tmoxtest::Names(dir);
        std::sort(expected.begin(), expected.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(expected, names) << "only the files, the folders and the metadata file";
    }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::DevServer m_server;
};

// By umask, and whether the folders are there (empty) before the get.
TEST_F(GetNewFolderMetadataTest, EachFolderGetsItsHeaderAndLinesWithANewFilesMode) {
    Start();
    struct Row {
        mode_t umask;
        bool foldersThere;
    } rows[] = {{022, false}, {022, true}, {077, false}, {0277, false}, {0, false}, {002, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE("umask " + std::to_string(row.umask) + (row.foldersThere ? ", folders there" : ", no folders"));
        for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it) {
            const std::string dir = m_work.file(it->folder);
            for (const std::string& name : tmoxtest::Names(dir)) ::unlink((dir + "/" + name).c_str());
            ::rmdir(dir.c_str());
        }
        if (row.foldersThere) {
            for (const Folder& f : m_folders) ASSERT_EQ(0, ::mkdir(m_work.file(f.folder).c_str(), 0755));
        }
        const mode_t saved = ::umask(row.umask);
        auto r = Get();
        ::umask(saved);
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
        EXPECT_EQ("", r.err);
        for (const Folder& f : m_folders) ExpectMetadata(f, 0666 & ~row.umask);
        // The lines are true: a second run finds every file current.
        auto again = Get();
        ASSERT_EQ(0, again.exitCode) << again.err;
        for (const Folder& f : m_folders)
            for (const auto& file : f.files)
                EXPECT_NE(std::string::npos, again.out.find(std::string(file.first) + " - [current]")) << again.out;
    }
}

// A new folder where nothing can be made or take its name (a quota, by
// the fault switch): said with the cause, nothing of the run's own is left
// there (a file received elsewhere and moved in is placed whole), the
// folders before it are whole, and a rerun makes it whole.
TEST_F(GetNewFolderMetadataTest, AFolderThatCannotBeWrittenIsSaidAndARerunMakesItWhole) {
    if (!tmoxfault::Built()) GTEST_SKIP() << "this build has no switch for local file errors";
    Start();
    const std::string closed = m_work.file("w/new/sub");
    struct Row {
        const char* fault;
        const char* cause;
    } rows[] = {
        {"create:EDQUOT:0:", "Disk quota exceeded"},
        {"place:EDQUOT:0:", "Disk quota exceeded"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault);
        for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it) {
            const std::string dir = m_work.file(it->folder);
            for (const std::string& name : tmoxtest::Names(dir)) ::unlink((dir + "/" + name).c_str());
            ::rmdir(dir.c_str());
        }
        auto r = Get({"TMOX_TEST_LOCAL_FAULT=" + std::string(row.fault) + closed});
        EXPECT_EQ(1, r.exitCode) << r.err;
        EXPECT_NE(std::string::npos, r.err.find(closed)) << r.err;
        EXPECT_NE(std::string::npos, r.err.find(std::string("(") + row.cause + ")")) << r.err;
        EXPECT_EQ(std::string::npos, r.err.find("closed by the Tavrin MOX server")) << r.err;
        // Said once for the files and once for the metadata file at most.
        EXPECT_LE(Lines(r.err).size(), 2u) << r.err;
        // Only whole files, each listed: no temporary, no journal.
        for (const std::string& name : tmoxtest::Names(closed)) {
            if (name == "deeper") continue;
            EXPECT_NE(std::string::npos, r.out.find("  " + closed + "/" + name + "\n")) << "left behind: " << name;
            EXPECT_EQ("three\n", tmoxtest::TempDir::read(closed + "/" + name)) << name;
        }
        ExpectMetadata(m_folders[0], 0644);
        ExpectMetadata(m_folders[1], 0644);
        auto again = Get();
        ASSERT_EQ(0, again.exitCode) << again.err;
        for (const Folder& f : m_folders) ExpectMetadata(f, 0644);
    }
}

}  // namespace
