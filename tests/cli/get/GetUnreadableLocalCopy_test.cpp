// A local copy its owner may not read (mode 0200) cannot be shown to be
// unchanged: the get never calls it current, asks before replacing it, and
// the user's bytes and mode stay as they were. Root reads every file, so the
// client runs as an ordinary user here.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class GetUnreadableLocalCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) return;  // already an ordinary user: the client runs as it is
        const struct passwd* nobody = ::getpwnam("nobody");
        if (::access("/usr/bin/setpriv", X_OK) != 0 || !nobody)
            GTEST_SKIP() << "setpriv or the user nobody is missing: the client cannot run as an ordinary user";
        // The ordinary user must reach the client: every folder above it
        // searchable and the program executable by others.
        const std::string program = tmoxtest::TmoxProgramPath();
        for (std::string path = program; !path.empty() && path != "/"; path = path.substr(0, path.rfind('/'))) {
            struct stat st;
            if (::stat(path.c_str(), &st) != 0 || !(st.st_mode & S_IXOTH))
                GTEST_SKIP() << path << " cannot be reached by an ordinary user: the client cannot run as one";
            const size_t slash = path.rfind('/');
            if (slash == 0 || slash == std::string::npos) break;
        }
        m_prefix = {"--reuid=" + std::to_string(nobody->pw_uid), "--regid=" + std::to_string(nobody->pw_gid),
                    "--clear-groups", tmoxtest::TmoxProgramPath()};
        for (const std::string& dir : {m_home.path(), m_work.path()})
            ASSERT_EQ(0, ::chown(dir.c_str(), nobody->pw_uid, nobody->pw_gid)) << dir;
    }
    tmoxtest::ProgramResult Get(const std::string& stdinBytes) {
        std::vector<std::string> args = m_prefix;
        for (const char* a : {"get", "/", "-pMain", "-bMain", "-r", "-tcheckin"}) args.push_back(a);
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        if (m_prefix.empty()) {
            return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, stdinBytes);
        }
        return tmoxtest::RunProgram("/usr/bin/setpriv", args, stdinBytes);
    }
    std::vector<std::string> m_prefix;  // setpriv's arguments and the client, when run as root
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::DevServer m_server;
};

TEST_F(GetUnreadableLocalCopyTest, IsAskedAboutAndKeptNeverTakenForCurrent) {
    const struct Row {
        const char* name;
        bool edited;
        mode_t mode;
        bool current;       // " - [current]" (else the modified question)
        mode_t modeAfter;   // a current copy is made read-only
    } rows[] = {
        {"a.txt", false, 0644, true, 0444},
        {"b.txt", true, 0644, false, 0644},
        {"c.txt", false, 0200, false, 0200},
        {"d.txt", true, 0200, false, 0200},
    };
    std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-7",
                                     "--line", "workdir ann Main Main " + m_work.path()};
    for (const Row& row : rows) {
        args.push_back("--line");
        args.push_back(std::string("file Main/") + row.name + " text 1 1000 placed\\n");
    }
    ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    auto r = Get("");
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;

    // Placed with the check-in time: the time alone never vouches for a copy.
    for (const Row& row : rows) {
        const std::string path = m_work.file(row.name);
        ASSERT_EQ("placed\n", tmoxtest::TempDir::read(path)) << row.name;
        if (row.edited) {
            ASSERT_EQ(0, ::chmod(path.c_str(), 0644));
            m_work.write(row.name, std::string("my edit of ") + row.name + "\n");
            const struct timespec later[2] = {{1000000000, 0}, {1000000000, 0}};
            ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), later, 0));
        }
        ASSERT_EQ(0, ::chmod(path.c_str(), row.mode));
    }

    r = Get("n\nn\nn\nn\n");
    EXPECT_EQ(0, r.exitCode) << r.err << r.out;
    for (const Row& row : rows) {
        const std::string path = m_work.file(row.name);
        EXPECT_EQ(row.current, Has(r.out, path + " - [current]")) << row.name << "\n" << r.out;
        EXPECT_EQ(!row.current, Has(r.out, path + " is modified, replace it? (y/n): ")) << row.name << "\n" << r.out;
        EXPECT_EQ(row.edited ? std::string("my edit of ") + row.name + "\n" : std::string("placed\n"),
                  tmoxtest::TempDir::read(path))
            << row.name;
        struct stat st;
        ASSERT_EQ(0, ::stat(path.c_str(), &st)) << row.name;
        EXPECT_EQ(row.modeAfter, st.st_mode & 07777) << row.name;
    }
}

}  // namespace
