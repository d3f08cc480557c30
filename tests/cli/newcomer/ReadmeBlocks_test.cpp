// The README's command blocks, run as they are printed.
//
// Which blocks run, and how:
// - A command block is a fenced block (``` or ~~~) whose info string is
//   empty, "sh", "bash", "shell" or "console", or a block indented by four
//   blanks (or a tab) that starts after a blank line outside a list. Blocks
//   fenced with another language ("c", "cmake", "text", ...) show a file, not
//   commands, and are not run.
// - Every command block runs, top to bottom, each in a bash of its own with
//   -e and pipefail (so that a failing line fails the block), with HOME,
//   TMPDIR and the current folder in a fresh temporary folder, standard input
//   empty, and b set to the full path of this build's folder: a block that
//   needs a built tree takes its programs from "$b" (the README says how its
//   block chooses b). It must exit with 0 within three minutes.
// - A block runs in a process group of its own, and nothing of it may be
//   left running once it ends: a block that starts a server stops it.
// - A block is not run when the line "<!-- readme-test: skip: REASON -->"
//   comes before it (blank lines between are allowed), nor any block of a
//   section after the line "<!-- readme-test: skip-section: REASON -->" (up
//   to the next heading): for blocks that need root, a package that is not
//   installed or the network, that build or test the whole project
//   (scripts/test is what runs this test), or that another test runs as
//   printed (the Install section's: tests/install/check-install runs them
//   on the build it installs, and their package folder is the build's own).
//   The reason is required.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestSupport.h"

extern char** environ;

namespace {

struct Block {
    int line = 0;          // where it starts in the README (1-based)
    std::string text;      // the commands, indentation removed
    bool skip = false;     // marked not to run
    std::string reason;    // why (the marker's text)
    bool commands = true;  // false: a fenced block of another language
};

const char kSkipMarker[] = "<!-- readme-test: skip";
const char kSkipSectionMarker[] = "<!-- readme-test: skip-section";

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

bool Blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// "- x", "* x", "+ x", "1. x", "1) x" after at most three blanks.
bool ListItem(const std::string& s) {
    size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos || i > 3) return false;
    if ((s[i] == '-' || s[i] == '*' || s[i] == '+') && i + 1 < s.size() && s[i + 1] == ' ') return true;
    size_t j = i;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    return j > i && j + 1 < s.size() && (s[j] == '.' || s[j] == ')') && s[j + 1] == ' ';
}

bool Indented(const std::string& s) { return StartsWith(s, "    ") || StartsWith(s, "\t"); }

std::string Dedent(const std::string& s) { return StartsWith(s, "\t") ? s.substr(1) : s.substr(std::min<size_t>(4, s.size())); }

// The blocks of a Markdown text, by the rules above.
std::vector<Block> CommandBlocks(const std::string& markdown) {
    std::vector<std::string> lines;
    std::istringstream in(markdown);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::vector<Block> blocks;
    bool pendingSkip = false;
    std::string pendingReason;
    bool sectionSkip = false;  // to the next heading
    std::string sectionReason;
    bool afterBlank = true;  // the previous line was blank (or the text starts)
    bool inList = false;
    for (size_t i = 0; i < lines.size();) {
        const std::string& l = lines[i];
        const size_t fenceAt = l.find_first_not_of(' ');
        const bool fence = fenceAt != std::string::npos && fenceAt <= 3 &&
                           (StartsWith(l.substr(fenceAt), "```") || StartsWith(l.substr(fenceAt), "~~~"));
        if (fence) {
            const std::string marker = l.substr(fenceAt, 3);
            std::string info = l.substr(fenceAt + 3);
            info.erase(0, info.find_first_not_of(" \t"));
            info = info.substr(0, info.find_first_of(" \t"));
            Block b;
            b.line = static_cast<int>(i + 1);
            b.commands = info.empty() || info == "sh" || info == "bash" || info == "shell" || info == "console";
            b.skip = pendingSkip || sectionSkip;
            b.reason = pendingSkip ? pendingReason : sectionReason;
            for (++i; i < lines.size() && !StartsWith(lines[i].substr(std::min(lines[i].size(), fenceAt)), marker); ++i)
                b.text += lines[i] + "\n";
            ++i;
            blocks.push_back(b);
            pendingSkip = false;
            afterBlank = false;
            inList = false;
            continue;
        }
        if (Indented(l) && !Blank(l) && afterBlank && !inList) {
            Block b;
            b.line = static_cast<int>(i + 1);
            b.skip = pendingSkip || sectionSkip;
            b.reason = pendingSkip ? pendingReason : sectionReason;
            // The block goes on over blank lines that more indented lines follow.
            size_t end = i;
            for (size_t j = i; j < lines.size() && (Indented(lines[j]) || Blank(lines[j])); ++j)
                if (!Blank(lines[j])) end = j;
            for (; i <= end; ++i) b.text += (Blank(lines[i]) ? std::string() : Dedent(lines[i])) + "\n";
            blocks.push_back(b);
            pendingSkip = false;
            afterBlank = false;
            continue;
        }
        if (StartsWith(l, kSkipMarker)) {
            const bool section = StartsWith(l, kSkipSectionMarker);
            const size_t colon = l.find(':', section ? sizeof kSkipSectionMarker - 1 : sizeof kSkipMarker - 1);
            const size_t close = l.find("-->");
            std::string reason = colon == std::string::npos || close == std::string::npos || close < colon
                                     ? std::string()
                                     : l.substr(colon + 1, close - colon - 1);
            reason.erase(0, reason.find_first_not_of(' '));
            while (!reason.empty() && reason.back() == ' ') reason.pop_back();
            (section ? sectionSkip : pendingSkip) = true;
            (section ? sectionReason : pendingReason) = reason;
            afterBlank = true;  // an HTML block ends at its line: a code block may follow at once
            ++i;
            continue;
        }
        if (StartsWith(l, "#")) sectionSkip = false;
        if (Blank(l)) {
            afterBlank = true;
        } else {
            // Text after a blank line ends a list unless it is indented under it.
            if (ListItem(l)) inList = true;
            else if (afterBlank && !StartsWith(l, " ")) inList = false;
            afterBlank = false;
            // A marker is for the block right after it, with nothing between.
            pendingSkip = false;
        }
        ++i;
    }
    return blocks;
}

struct BlockRun {
    int exitCode = -1;  // -1: did not end in time (then killed)
    bool leftRunning = false;
    std::string out, err;
};

std::string ReadAll(const std::string& path) { return tmoxtest::TempDir::read(path); }

// Runs one block as the header says, in folder (which gets home/, tmp/ and
// work/); build is the value of b. What the block started has settle seconds
// after its end to be gone.
BlockRun RunBlock(const Block& block, const std::string& folder, const std::string& build, int settle = 20) {
    BlockRun run;
    for (const char* sub : {"/home", "/tmp", "/work"}) ::mkdir((folder + sub).c_str(), 0700);
    const std::string script = folder + "/block.sh";
    std::ofstream(script) << block.text;
    const std::string outFile = folder + "/out", errFile = folder + "/err";

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        const std::string name = v.substr(0, v.find('='));
        if (name == "HOME" || name == "TMPDIR" || name == "PWD" || name == "OLDPWD" || name == "CDPATH" ||
            name == "BASH_ENV" || name == "ENV" || name == "b")
            continue;
        env.push_back(v);
    }
    env.push_back("HOME=" + folder + "/home");
    env.push_back("TMPDIR=" + folder + "/tmp");
    env.push_back("PWD=" + folder + "/work");
    env.push_back("b=" + build);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::string bash = "/bin/bash", e = "-e", o = "-o", pipefail = "pipefail";
    std::vector<char*> argv = {&bash[0], &e[0], &o[0], &pipefail[0], const_cast<char*>(script.c_str()), nullptr};
    const std::string work = folder + "/work";

    // What the block leaves behind becomes this process's child, so that it
    // can be waited for.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || ::chdir(work.c_str()) != 0) _exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (pid < 0) {
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
        return run;
    }
    ::setpgid(pid, pid);
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::minutes(3);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (status != -1) run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // The rest of the group: what the block stopped ends soon after it (a
    // server stopped by its last line may still be on its way out).
    const auto settled = Clock::now() + std::chrono::seconds(settle);
    for (;;) {
        const pid_t left = ::waitpid(-pid, &status, WNOHANG);
        if (left < 0 && errno == ECHILD) break;
        if (left > 0) continue;
        if (Clock::now() > settled) {
            run.leftRunning = true;
            ::kill(-pid, SIGKILL);
            while (::waitpid(-pid, &status, 0) > 0) {
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    run.out = ReadAll(outFile);
    run.err = ReadAll(errFile);
    return run;
}

std::string ReadmeText() {
    const char* source = std::getenv("TMOX_SOURCE_DIR");
    return source ? tmoxtest::TempDir::read(std::string(source) + "/README.md") : std::string();
}

// The reading rules on a small text: which blocks are commands, which are
// marked, and where each starts.
TEST(ReadmeBlocks, TheRulesFindTheCommandBlocks) {
    const std::string text =
        "# Title\n"
        "\n"
        "    one\n"
        "\n"
        "    still one\n"
        "text\n"
        "    not a block: a paragraph goes on\n"
        "\n"
        "<!-- readme-test: skip: needs root -->\n"
        "    two\n"
        "\n"
        "<!-- readme-test: skip -->\n"
        "\n"
        "```sh\n"
        "three\n"
        "```\n"
        "```c\n"
        "int main(void) { return 0; }\n"
        "```\n"
        "- item\n"
        "\n"
        "    under the item\n"
        "\n"
        "back at the top\n"
        "\n"
        "\tfour\n"
        "## Another section\n"
        "<!-- readme-test: skip-section: another test runs them -->\n"
        "\n"
        "    five\n"
        "\n"
        "text between\n"
        "\n"
        "    six\n"
        "## The next\n"
        "\n"
        "    seven\n";
    const std::vector<Block> blocks = CommandBlocks(text);
    ASSERT_EQ(blocks.size(), 8u);
    EXPECT_EQ(blocks[0].text, "one\n\nstill one\n");
    EXPECT_EQ(blocks[0].line, 3);
    EXPECT_FALSE(blocks[0].skip);
    EXPECT_EQ(blocks[1].text, "two\n");
    EXPECT_TRUE(blocks[1].skip);
    EXPECT_EQ(blocks[1].reason, "needs root");
    EXPECT_EQ(blocks[2].text, "three\n");
    EXPECT_TRUE(blocks[2].skip);
    EXPECT_EQ(blocks[2].reason, "");
    EXPECT_TRUE(blocks[2].commands);
    EXPECT_FALSE(blocks[3].commands);
    EXPECT_EQ(blocks[4].text, "four\n");
    EXPECT_EQ(blocks[4].line, 26);
    EXPECT_FALSE(blocks[4].skip);
    for (int i : {5, 6}) {
        EXPECT_TRUE(blocks[i].skip) << blocks[i].text;
        EXPECT_EQ(blocks[i].reason, "another test runs them");
    }
    EXPECT_EQ(blocks[7].text, "seven\n");
    EXPECT_FALSE(blocks[7].skip);
}

// Every command block of the README runs as printed and succeeds.
TEST(ReadmeBlocks, EveryCommandBlockRunsAsPrinted) {
    const std::string readme = ReadmeText();
    ASSERT_FALSE(readme.empty()) << "README.md not found (TMOX_SOURCE_DIR)";
    int ran = 0;
    bool serverSessionRan = false;
    for (const Block& block : CommandBlocks(readme)) {
        if (!block.commands) continue;
        SCOPED_TRACE("README.md:" + std::to_string(block.line) + "\n" + block.text);
        if (block.skip) {
            EXPECT_FALSE(block.reason.empty()) << "a skipped block says why";
            continue;
        }
        tmoxtest::TempDir folder;
        const BlockRun run = RunBlock(block, folder.path(), tmoxtest::TmoxBuildDir());
        EXPECT_EQ(run.exitCode, 0) << "standard output:\n" << run.out << "standard error:\n" << run.err;
        EXPECT_FALSE(run.leftRunning) << "the block left processes running";
        ++ran;
        if (block.text.find("tmox-devserver") != std::string::npos) serverSessionRan = true;
    }
    EXPECT_GT(ran, 0);
    // The session by hand is one of them.
    EXPECT_TRUE(serverSessionRan);
}

// A block that fails, and one that leaves its server running, are caught.
TEST(ReadmeBlocks, AFailingOrLingeringBlockIsCaught) {
    {
        tmoxtest::TempDir folder;
        Block failing;
        failing.text = "true\nfalse\necho not reached\n";
        const BlockRun run = RunBlock(failing, folder.path(), tmoxtest::TmoxBuildDir());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
    }
    {
        tmoxtest::TempDir folder;
        Block lingering;
        lingering.text = "sleep 60 &\necho \"$b\" \"$HOME\" \"$PWD\"\n";
        const auto start = std::chrono::steady_clock::now();
        const BlockRun run = RunBlock(lingering, folder.path(), "/the/build", 2);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.leftRunning);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        EXPECT_EQ(run.out, "/the/build " + folder.path() + "/home " + folder.path() + "/work\n");
    }
}

}  // namespace
