#include "foundation/files/ZQTempJournal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/files/CZQFile.h"
#include "support/TestSupport.h"

using tmoxtest::TempDir;

namespace {

bool Present(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string Journal(const TempDir& dir) { return dir.file(ZQTempJournal::kJournalName); }

// A journal as this system writes one: a file no one else may read.
void WriteJournal(const TempDir& dir, const std::string& text) {
    dir.write(ZQTempJournal::kJournalName, text);
    ::chmod(Journal(dir).c_str(), 0600);
}

// A user's files named like temporaries, in every state: only recorded
// names of runs that are gone are ever removed, and of those only the ones
// of a temporary's form that no listed or recorded file has, whether the
// journal is looked up by its path or through the folder's open descriptor.
TEST(TempJournal, RecoverRemovesOnlyRecordedTemporariesOfEndedRuns) {
    for (bool throughFd : {false, true}) {
        SCOPED_TRACE(throughFd ? "through the folder's descriptor" : "by path");
        TempDir dir;
        const char* userNames[] = {"ZQfMyNote", ".todo.ZQtABC123", "ZQfAb12Cd34Ef56", ".a.txt.ZQtAb12Cd34Ef56"};
        for (const char* name : userNames) {
            for (mode_t mode : {0644, 0444}) {
                const std::string n = std::string(name) + (mode == 0444 ? "-ro" : "");
                dir.write(n, "mine");
                ::chmod(dir.file(n).c_str(), mode);
            }
        }
        ASSERT_EQ(0, ::symlink("ZQfMyNote", dir.file("mylink.tmox-link-42").c_str()));
        dir.write(".f.txt.ZQtKilled000001", "partial");
        ASSERT_EQ(0, ::symlink("x", dir.file(".l.tmox-link-Killed000002").c_str()));
        dir.write("ZQfKilled000003", "partial");
        dir.write(".live.ZQtLiveRun00001", "in hand");
        dir.write(".known.ZQtListed000001", "a listed file of that name");
        ASSERT_EQ(0, ::mkdir(dir.file(".d.ZQtFolder000001").c_str(), 0755));
        const long gone = tmoxtest::GonePid();
        const long live = static_cast<long>(::getppid());
        const std::string g = std::to_string(gone) + " ";
        WriteJournal(dir,
                     g + ".f.txt.ZQtKilled000001\n" + g + ".l.tmox-link-Killed000002\n" + g + "ZQfKilled000003\n" + g +
                      ".never.ZQtMade00000001\n" + g + ".known.ZQtListed000001\n" + g + ".d.ZQtFolder000001\n" +
                      std::to_string(live) + " .live.ZQtLiveRun00001\n" +
                      g + ".cut.ZQtSho");  // no line end: a kill while writing
        const int folderFd = throughFd ? ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        EXPECT_EQ(3u, ZQTempJournal::Recover(dir.path(), folderFd, [](const std::string& name) {
            return name == ".known.ZQtListed000001";
        }));
        if (folderFd >= 0) ::close(folderFd);
        EXPECT_FALSE(Present(dir.file(".f.txt.ZQtKilled000001")));
        EXPECT_FALSE(Present(dir.file(".l.tmox-link-Killed000002")));
        EXPECT_FALSE(Present(dir.file("ZQfKilled000003")));
        EXPECT_TRUE(Present(dir.file(".live.ZQtLiveRun00001")));
        EXPECT_EQ("a listed file of that name", TempDir::read(dir.file(".known.ZQtListed000001")));
        EXPECT_TRUE(Present(dir.file(".d.ZQtFolder000001")));
        for (const char* name : userNames) {
            EXPECT_EQ("mine", TempDir::read(dir.file(name))) << name;
            EXPECT_EQ("mine", TempDir::read(dir.file(std::string(name) + "-ro"))) << name;
        }
        EXPECT_TRUE(Present(dir.file("mylink.tmox-link-42")));
        // The live run's line stays, the rest go.
        EXPECT_EQ(std::to_string(live) + " .live.ZQtLiveRun00001\n", TempDir::read(Journal(dir)));
    }
}

TEST(TempJournal, TheTemporariesFormsAreTheOnesItMakes) {
    const struct {
        const char* name;
        bool temporary;
    } rows[] = {
        {"ZQfAbcdefghijkl", true},
        {".a.txt.ZQtAbcdefghijkl", true},
        {".ZQtAbcdefghijkl", true},
        {".a.tmox-link-Abcdefghijkl", true},
        {".tmox-link-Abcdefghijkl", true},
        {"ZQfAbcdefghijk", false},            // eleven after the prefix
        {"ZQfAbcdefghij-l", false},           // not a letter or digit
        {"a.txt.ZQtAbcdefghijkl", false},     // no leading "."
        {"..ZQtAbcdefghijkl", false},         // no name between the dots
        {".a.txt.ZQAbcdefghijkl", false},     // another tag
        {"left-by-a-killed-run", false},
        {".MyMOXServerInfo.temps", false},
    };
    for (const auto& row : rows) EXPECT_EQ(row.temporary, ZQTempJournal::IsTemporaryName(row.name)) << row.name;
    // Every name it makes has one of them.
    TempDir dir;
    ZQTempJournal::Hold hold;
    for (const std::string& prefix : {std::string("ZQf"), ZQTempJournal::StagingPrefix(dir.file("x.c"), "ZQt"),
                                     ZQTempJournal::StagingPrefix(dir.file(std::string(240, 'y')), "ZQt"),
                                     ZQTempJournal::StagingPrefix(dir.file("l"), "tmox-link-")}) {
        std::string path;
        const int fd = ZQTempJournal::CreateNamed(dir.path(), prefix, O_RDWR, 0600, path);
        ASSERT_GE(fd, 0) << prefix;
        ::close(fd);
        EXPECT_TRUE(ZQTempJournal::IsTemporaryName(path.substr(dir.path().size() + 1))) << path;
        ::unlink(path.c_str());
        ZQTempJournal::Forget(path);
    }
}

// A file of the journal's name that is not one (a user's own, a repository
// file an earlier client placed, a line of another form, a link, a folder,
// one this user cannot write, one past the size a journal may have) is left
// byte for byte, nothing it names is removed, nothing is written into it,
// and it is named once in a warning; one at the size limit is read.
TEST(TempJournal, AFileOfTheJournalsNameThatIsNotOneIsLeftAloneAndNamed) {
    std::vector<std::string> warnings;
    ZQTempJournal::SetWarningSink([&](const std::string& text) { warnings.push_back(text); });
    ZQTempJournal::SetMaxJournalBytes(4096);
    const long gone = tmoxtest::GonePid();
    const std::string g = std::to_string(gone) + " ";
    // A journal of n bytes: a temporary's line and an intent's.
    auto journalOf = [&](size_t n) {
        return g + ".a.ZQtKilled000001\n" + g + "=" + std::string(n - 2 * g.size() - 21, 'x') + "\n";
    };
    enum Kind { kText, kLink, kFolder };
    const struct Row {
        const char* what;
        Kind kind;
        std::string bytes;
        mode_t mode;
        bool journal;  // it is one after all
    } rows[] = {
        {"the user's notes", kText, "my notes about .a.ZQtKilled000001\n", 0600, false},
        {"a read-only repository file", kText, g + ".a.ZQtKilled000001\n", 0444, false},
        {"a file others may read", kText, g + ".a.ZQtKilled000001\n", 0640, false},
        {"a name of no temporary's form", kText, g + ".a.ZQtKilled000001\n" + g + "mine.txt\n", 0600, false},
        {"a name with a slash", kText, g + ".a.ZQtKilled000001\n" + g + "../.a.ZQtKilled000001\n", 0600, false},
        {"a line without a process", kText, ".a.ZQtKilled000001\n", 0600, false},
        {"a process 0", kText, "0 .a.ZQtKilled000001\n", 0600, false},
        {"an empty intent", kText, g + "=\n", 0600, false},
        {"NUL bytes inside a line", kText, g + ".a.ZQtKilled000001\n" + g + std::string(2, '\0') + ".b.ZQtKilled000002\n", 0600, false},
        // NUL bytes to a line end after what begins no line of a journal.
        {"the user's notes, then NUL bytes and a line end", kText, "my notes" + std::string(300, '\0') + "\n", 0600, false},
        {"a process 0, then NUL bytes and a line end", kText, "0 .a.ZQt" + std::string(300, '\0') + "\n", 0600, false},
        {"a name with a slash, then NUL bytes and a line end", kText, g + ".a/" + std::string(300, '\0') + "\n", 0600, false},
        {"a name of no temporary's form, then NUL bytes and a line end", kText, g + "mine" + std::string(300, '\0') + "\n", 0600, false},
        {"a control character, then NUL bytes and a line end", kText, g + "=a\x01" + std::string(300, '\0') + "\n", 0600, false},
        {"a start that cannot be a process's, then NUL bytes and a line end", kText, std::to_string(gone) + ":1X" + std::string(300, '\0') + "\n", 0600, false},
        {"two spaces, then NUL bytes and a line end", kText, g + " " + std::string(300, '\0') + "\n", 0600, false},
        {"a link to a journal", kLink, "", 0, false},
        {"a folder", kFolder, "", 0, false},
        {"one byte past the size limit", kText, journalOf(4097), 0600, false},
        {"at the size limit", kText, journalOf(4096), 0600, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        dir.write(".a.ZQtKilled000001", "a file of the user's");
        dir.write("mine.txt", "mine");
        const std::string journal = Journal(dir);
        if (row.kind == kLink) {
            dir.write("elsewhere", g + ".a.ZQtKilled000001\n");
            ASSERT_EQ(0, ::symlink("elsewhere", journal.c_str()));
        } else if (row.kind == kFolder) {
            ASSERT_EQ(0, ::mkdir(journal.c_str(), 0755));
        } else {
            dir.write(ZQTempJournal::kJournalName, row.bytes);
            ::chmod(journal.c_str(), row.mode);
        }
        warnings.clear();
        std::vector<ZQTempJournal::Intent> intents;
        const ZQTempJournal::JournalState state = ZQTempJournal::KilledRunsOf(dir.path(), -1, intents);
        const size_t removed = ZQTempJournal::Recover(dir.path());
        std::string made;
        const int fd = ZQTempJournal::CreateNamed(dir.path(), ".b.ZQt", O_RDWR, 0600, made);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(made.c_str());
            ZQTempJournal::Forget(made);
        }
        if (row.journal) {
            EXPECT_EQ(ZQTempJournal::JournalState::kKilled, state);
            EXPECT_EQ(1u, removed);
            EXPECT_GE(fd, 0);
            EXPECT_TRUE(warnings.empty());
            continue;
        }
        EXPECT_EQ(ZQTempJournal::JournalState::kForeign, state);
        EXPECT_EQ(0u, removed);
        EXPECT_LT(fd, 0);
        EXPECT_EQ(ZQTempJournal::kNotAJournal, errno);
        EXPECT_EQ("a file of the user's", TempDir::read(dir.file(".a.ZQtKilled000001")));
        EXPECT_EQ("mine", TempDir::read(dir.file("mine.txt")));
        if (row.kind == kText) {
            EXPECT_EQ(row.bytes, TempDir::read(journal));
            struct stat st;
            ASSERT_EQ(0, ::lstat(journal.c_str(), &st));
            EXPECT_EQ(row.mode, st.st_mode & 07777);
        }
        if (row.kind == kLink) {
            EXPECT_EQ(g + ".a.ZQtKilled000001\n", TempDir::read(dir.file("elsewhere")));
        }
        if (row.kind == kFolder) {
            EXPECT_TRUE(Present(journal));
        }
        ASSERT_EQ(1u, warnings.size()) << "named once";
        EXPECT_EQ("The file " + journal +
                      " is not this client's record of its temporary files: it is left as it is, and no file in its "
                      "folder that needs a temporary name is placed until it is moved away.",
                  warnings[0]);
        ::chmod(journal.c_str(), 0644);
    }
    ZQTempJournal::SetMaxJournalBytes(ZQTempJournal::kDefaultMaxJournalBytes);
    ZQTempJournal::SetWarningSink({});
}

// What a run intends goes into the journal before the work, with the spares
// asked for there, and stays until it is settled: a killed run leaves its
// intents to the next run, which reads them, and drops them unless it keeps
// that kind.
TEST(TempJournal, IntentsStayUntilSettledAndAKilledRunsAreReadByTheNext) {
    {
        TempDir dir;
        ZQTempJournal::Hold hold;
        ZQTempJournal::Spare(dir.file("a.txt"));
        ASSERT_TRUE(ZQTempJournal::Intend(dir.path(), '=', {"a.txt;1;2;0;|3|4", "b.txt;5;6;0;|7|8"}));
        const std::string pid = ZQTempJournal::LineTagOf(::getpid());
        const std::string text = TempDir::read(Journal(dir));
        EXPECT_EQ(0u, text.find(pid + " =a.txt;1;2;0;|3|4\n" + pid + " =b.txt;5;6;0;|7|8\n" + pid + " .a.txt.ZQt"))
            << text;
        EXPECT_TRUE(ZQTempJournal::IsWorkingIn(dir.path()));
        std::vector<ZQTempJournal::Intent> intents;
        EXPECT_EQ(ZQTempJournal::JournalState::kLive, ZQTempJournal::KilledRunsOf(dir.path(), -1, intents));
        EXPECT_TRUE(intents.empty());
        ZQTempJournal::Settle(dir.path(), '=', {"a.txt;1;2;0;|3|4", "b.txt;5;6;0;|7|8"});
        EXPECT_TRUE(Present(Journal(dir))) << "the run goes on";
    }
    // Not settled: the lines outlive the run's end, and this process takes
    // them for a killed run's then; the folder's other lines go.
    {
        TempDir dir;
        {
            ZQTempJournal::Hold hold;
            ASSERT_TRUE(ZQTempJournal::Intend(dir.path(), '>', {"c.txt;9;1;0;|1|1", "d.txt;9;1;0;|1|1"}));
            ZQTempJournal::Settle(dir.path(), '>', {"d.txt;9;1;0;|1|1"});
            std::string made;
            const int fd = ZQTempJournal::CreateNamed(dir.path(), "ZQf", O_RDWR, 0600, made);
            ASSERT_GE(fd, 0);
            ::close(fd);
            ::unlink(made.c_str());
            ZQTempJournal::Forget(made);
            std::vector<ZQTempJournal::Intent> intents;
            // No line there looks like a killed run's.
            EXPECT_NE(ZQTempJournal::JournalState::kKilled, ZQTempJournal::KilledRunsOf(dir.path(), -1, intents));
        }
        EXPECT_EQ(ZQTempJournal::LineTagOf(::getpid()) + " >c.txt;9;1;0;|1|1\n", TempDir::read(Journal(dir)));
        std::vector<ZQTempJournal::Intent> intents;
        EXPECT_EQ(ZQTempJournal::JournalState::kCheckins, ZQTempJournal::KilledRunsOf(dir.path(), -1, intents));
        ASSERT_EQ(1u, intents.size());
        EXPECT_EQ("c.txt;9;1;0;|1|1", intents[0].text);
        EXPECT_FALSE(ZQTempJournal::IsWorkingIn(dir.path()));
        EXPECT_EQ(0u, ZQTempJournal::Recover(dir.path()));
        EXPECT_FALSE(Present(Journal(dir)));
    }
    TempDir dir;
    dir.write("mine.txt", "mine");
    const pid_t child = ::fork();
    if (child == 0) {
        ZQTempJournal::Hold hold;
        std::string made;
        const bool ok = ZQTempJournal::Intend(dir.path(), '=', {"mine.txt;1;2;0;|3|4"}) &&
                        ZQTempJournal::Intend(dir.path(), '>', {"mine.txt;1;1;0;|3|4"}) &&
                        ZQTempJournal::CreateNamed(dir.path(), "ZQf", O_RDWR, 0600, made) >= 0;
        _exit(ok ? 0 : 1);  // killed, as far as the journal knows
    }
    // Read while the child is there (ended, not yet waited for).
    const std::string childTag = ZQTempJournal::LineTagOf(child);
    int status = -1;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<ZQTempJournal::Intent> intents;
    EXPECT_EQ(ZQTempJournal::JournalState::kKilled, ZQTempJournal::KilledRunsOf(dir.path(), -1, intents));
    ASSERT_EQ(2u, intents.size());
    EXPECT_EQ('=', intents[0].kind);
    EXPECT_EQ("mine.txt;1;2;0;|3|4", intents[0].text);
    EXPECT_EQ('>', intents[1].kind);
    EXPECT_EQ(1u, ZQTempJournal::Recover(dir.path(), -1, {}, ">"));
    EXPECT_EQ(childTag + " >mine.txt;1;1;0;|3|4\n", TempDir::read(Journal(dir)));
    EXPECT_EQ(ZQTempJournal::JournalState::kCheckins, ZQTempJournal::KilledRunsOf(dir.path(), -1, intents));
    EXPECT_EQ(0u, ZQTempJournal::Recover(dir.path()));
    EXPECT_FALSE(Present(Journal(dir)));
    EXPECT_EQ(std::vector<std::string>{"mine.txt"}, tmoxtest::Names(dir.path()));
}

// A later run takes out of the journal the intents of gone runs it finished
// (those picked by their text, of one kind): the others stay as they were,
// a run's that goes on too, and a journal left without lines goes.
TEST(TempJournal, WithdrawTakesOutOnlyTheGoneRunsIntentsPicked) {
    TempDir dir;
    // Lines of a run known to be gone (a start no process has).
    const std::string gone = std::to_string(tmoxtest::GonePid()) + ":-";
    const std::string own = ZQTempJournal::LineTagOf(::getpid());
    const std::string lines = gone + " >a.txt;1;1;0;r|0|0\n" + gone + " >b.txt;2;1;0;r|0|0\n" + gone +
                              " =a.txt;1;2;0;|3|4\n";
    dir.write(ZQTempJournal::kJournalName, lines);
    ::chmod(Journal(dir).c_str(), 0600);
    {
    ZQTempJournal::Hold hold;
    ASSERT_TRUE(ZQTempJournal::Intend(dir.path(), '>', {"a.txt;1;1;0;r|0|0"}));
    const auto picked = [](const std::string& text) { return text.compare(0, 6, "a.txt;") == 0; };
    // The gone run's check-in of a.txt; not its "=" line, nor this run's.
    EXPECT_EQ(1u, ZQTempJournal::Withdraw(dir.path(), -1, '>', picked));
    EXPECT_EQ(gone + " >b.txt;2;1;0;r|0|0\n" + gone + " =a.txt;1;2;0;|3|4\n" + own + " >a.txt;1;1;0;r|0|0\n",
              TempDir::read(Journal(dir)));
    EXPECT_EQ(0u, ZQTempJournal::Withdraw(dir.path(), -1, '>', picked));
    ZQTempJournal::Settle(dir.path(), '>', {"a.txt;1;1;0;r|0|0"});
    EXPECT_EQ(1u, ZQTempJournal::Withdraw(dir.path(), -1, '=', [](const std::string&) { return true; }));
    EXPECT_EQ(1u, ZQTempJournal::Withdraw(dir.path(), -1, '>', [](const std::string&) { return true; }));
    // This run's settled line waits for its end, and goes with it.
    std::vector<ZQTempJournal::Intent> intents;
    EXPECT_EQ(ZQTempJournal::JournalState::kLive, ZQTempJournal::KilledRunsOf(dir.path(), -1, intents));
    }
    EXPECT_FALSE(Present(Journal(dir)));
}

// A line names its process by its number and when it started, so a number
// given to another process since (after a reboot, in a container) does not
// keep a killed run's line alive, nor does this process's own number where
// the line is an earlier process's, nor a killed process its parent has not
// waited for yet (a zombie), nor a process of the number of a line without a
// start that started after the journal was last written. Each row: the
// line's process, when the journal was last written, and whether its run is
// taken for one that goes on. This process writes and drops lines of its own
// there first: the earlier process's lines of its number are not its own.
TEST(TempJournal, AReusedProcessNumberDoesNotKeepAKilledRunsLinesAlive) {
    // Killed, and not waited for until the end.
    const pid_t zombie = ::fork();
    if (zombie == 0) {
        ::pause();
        _exit(0);
    }
    ASSERT_GT(zombie, 0);
    const std::string zombieTag = ZQTempJournal::LineTagOf(zombie);
    ASSERT_EQ(0, ::kill(zombie, SIGKILL));
    siginfo_t info = {};
    ASSERT_EQ(0, ::waitid(P_PID, static_cast<id_t>(zombie), &info, WEXITED | WNOWAIT));
    struct Reaped {
        pid_t pid;
        ~Reaped() { ::waitpid(pid, nullptr, 0); }
    } reaped{zombie};
    // Running, started after this test's journals' times are set (below).
    const pid_t child = ::fork();
    if (child == 0) {
        ::pause();
        _exit(0);
    }
    ASSERT_GT(child, 0);
    struct Ended {
        pid_t pid;
        ~Ended() {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } ended{child};
    // When the child started, in the clock's nanoseconds: its start in
    // clock ticks since the boot (the stat line's twenty-second field).
    long long childStart = 0;
    {
        const std::string stat = TempDir::read("/proc/" + std::to_string(child) + "/stat");
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        for (int i = 3; i <= 22 && fields >> field; ++i) {
        }
        struct timespec now, up;
        ASSERT_EQ(0, ::clock_gettime(CLOCK_REALTIME, &now));
        ASSERT_EQ(0, ::clock_gettime(CLOCK_BOOTTIME, &up));
        const long long perSecond = ::sysconf(_SC_CLK_TCK);
        const unsigned long long ticks = std::stoull(field);
        childStart = (static_cast<long long>(now.tv_sec) - up.tv_sec) * 1000000000LL + now.tv_nsec - up.tv_nsec +
                     static_cast<long long>(ticks / perSecond) * 1000000000LL +
                     static_cast<long long>(ticks % perSecond) * (1000000000LL / perSecond);
    }
    const long parent = static_cast<long>(::getppid());
    const std::string parentTag = ZQTempJournal::LineTagOf(parent);
    ASSERT_NE(std::string::npos, parentTag.find(':')) << parentTag;
    const std::string parentStart = parentTag.substr(parentTag.find(':') + 1);
    const std::string number = std::to_string(parent);
    const std::string own = std::to_string(::getpid());
    // Another start that a line may carry: one tick after the process's own
    // (the parent's tick plus one may be this process's own start).
    const auto oneTickLater = [](const std::string& tag) {
        const std::string start = tag.substr(tag.find(':') + 1);
        return std::to_string(std::stoull(start) + 1) + start.substr(start.find('-'));
    };
    const std::string later = oneTickLater(parentTag);
    const std::string ownTag = ZQTempJournal::LineTagOf(::getpid());
    ASSERT_NE(std::string::npos, ownTag.find(':')) << ownTag;
    // When the journal was last written: now, or long before any process
    // here started (the clock's second plays no part), or long after, or a
    // tenth of a second before the child started (in the second before).
    enum Written { kNow, kLongBefore, kLongAfter, kJustBeforeTheChild };
    // pinned: a line of the number alone that this process's write into
    // the journal finds to be a gone run's, given a start no process has
    // (":-") so that the write's new time does not bring it back.
    const struct Row {
        const char* what;
        std::string tag;
        Written written;
        bool live;
        bool pinned;
    } rows[] = {
        {"a running process as it started", parentTag, kNow, true, false},
        {"a running process as it started, the journal written long before", parentTag, kLongBefore, true, false},
        {"a running process's number, started at another time", number + ":" + later, kNow, false, false},
        {"a running process's number, started at another boot", number + ":" + parentStart.substr(0, parentStart.find('-')) + "-00000000", kNow, false, false},
        {"a running process's number alone", number, kNow, true, false},
        {"a running process's number alone, the journal written long after", number, kLongAfter, true, false},
        {"a running process's number alone, the journal written before it started", number, kLongBefore, false, false},
        {"a running process's number alone, the journal written a tenth of a second before it started",
         std::to_string(child), kJustBeforeTheChild, false, false},
        {"this process's number, started at another time", own + ":" + oneTickLater(ownTag), kNow, false, false},
        {"this process's number alone", own, kNow, false, true},
        {"a number no process has", std::to_string(tmoxtest::GonePid()) + ":" + parentStart, kNow, false, false},
        {"a killed process not yet waited for", zombieTag, kNow, false, false},
        {"a killed process not yet waited for, its number alone", std::to_string(zombie), kNow, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        dir.write(".a.txt.ZQtKilled000001", "partial");
        const std::string lines = row.tag + " =a.txt;1;2;0;|3|4\n" + row.tag + " .a.txt.ZQtKilled000001\n";
        WriteJournal(dir, lines);
        std::string made;
        const int fd = ZQTempJournal::CreateNamed(dir.path(), ".b.txt.ZQt", O_RDWR, 0600, made);
        ASSERT_GE(fd, 0);
        ::close(fd);
        ASSERT_EQ(0, ::unlink(made.c_str()));
        ZQTempJournal::Forget(made);
        const std::string tag = row.pinned ? row.tag + ":-" : row.tag;
        ASSERT_EQ(tag + " =a.txt;1;2;0;|3|4\n" + tag + " .a.txt.ZQtKilled000001\n", TempDir::read(Journal(dir)))
            << "this process's lines went, and only those";
        if (row.written != kNow) {
            const long long before = childStart - 100000000LL;
            const struct timespec times[2] = {
                {0, UTIME_OMIT},
                row.written == kJustBeforeTheChild
                    ? timespec{static_cast<time_t>(before / 1000000000LL), static_cast<long>(before % 1000000000LL)}
                    : timespec{row.written == kLongBefore ? 946684800 : 4102444800, 0}};
            ASSERT_EQ(0, ::utimensat(AT_FDCWD, Journal(dir).c_str(), times, 0));
        }
        std::vector<ZQTempJournal::Intent> intents;
        EXPECT_EQ(row.live ? ZQTempJournal::JournalState::kLive : ZQTempJournal::JournalState::kKilled,
                  ZQTempJournal::KilledRunsOf(dir.path(), -1, intents));
        EXPECT_EQ(row.live ? 0u : 1u, intents.size());
        EXPECT_EQ(row.live ? 0u : 1u, ZQTempJournal::Recover(dir.path()));
        EXPECT_EQ(row.live, Present(dir.file(".a.txt.ZQtKilled000001")));
        EXPECT_EQ(row.live, Present(Journal(dir)));
    }
    // A start that cannot be a process's is no line of a journal: the file
    // is left as it is.
    for (const std::string& tag : {number + ":", number + ":12 3", number + ":" + std::string(41, '1'), number + ":1X"}) {
        SCOPED_TRACE(tag);
        TempDir dir;
        WriteJournal(dir, tag + " =a.txt;1;2;0;|3|4\n");
        std::vector<ZQTempJournal::Intent> intents;
        EXPECT_EQ(ZQTempJournal::JournalState::kForeign, ZQTempJournal::KilledRunsOf(dir.path(), -1, intents));
    }
    // The longest start a line may carry.
    TempDir dir;
    WriteJournal(dir, number + ":" + std::string(40, '1') + " =a.txt;1;2;0;|3|4\n");
    std::vector<ZQTempJournal::Intent> intents;
    EXPECT_EQ(ZQTempJournal::JournalState::kKilled, ZQTempJournal::KilledRunsOf(dir.path(), -1, intents));
}

// A line of the number alone (an earlier client's, or one whose process's
// start could not be read) is a gone run's when the process that now has
// its number started after the journal was written. Whatever is written
// into the journal next gives it a new time, before which that process
// started; so the write gives the line a start no process has (":-"), and
// it stays a gone run's: its check-in is settled by the next command, not
// taken for a run that goes on for as long as that process runs. Each row:
// what writes into the journal first (the check-in is kept each time, as a
// listing keeps a killed run's check-ins for the command that asks the
// server); then the check-in must still be a gone run's.
TEST(TempJournal, ALineOfANumberGivenOutAgainStaysAGoneRunsThroughTheWritesAfter) {
    const std::string number = std::to_string(static_cast<long>(::getppid()));
    const std::string gone = std::to_string(tmoxtest::GonePid());
    const std::string checkin = "f.txt;1;1;0;r|0|0";
    enum Write { kSettling, kTemporary, kIntent, kTwoSettlings };
    const struct Row {
        const char* what;
        Write write;
    } rows[] = {
        {"a listing settles another killed run's line (the journal rewritten)", kSettling},
        {"a run makes and places a temporary there (a line written and dropped)", kTemporary},
        {"a run writes an intent there and goes on", kIntent},
        {"two listings, one after the other", kTwoSettlings},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        // Written long before the process of that number (this one's
        // parent) started, with another killed run's line.
        WriteJournal(dir, number + " >" + checkin + "\n" + gone + " =a.txt;1;2;0;|3|4\n");
        const struct timespec times[2] = {{0, UTIME_OMIT}, {946684800, 0}};
        ASSERT_EQ(0, ::utimensat(AT_FDCWD, Journal(dir).c_str(), times, 0));
        ZQTempJournal::Hold hold;
        switch (row.write) {
            case kSettling:
            case kTwoSettlings:
                ZQTempJournal::Recover(dir.path(), -1, {}, ">");
                if (row.write == kTwoSettlings) ZQTempJournal::Recover(dir.path(), -1, {}, ">");
                break;
            case kTemporary: {
                std::string made;
                const int fd = ZQTempJournal::CreateNamed(dir.path(), "ZQf", O_RDWR, 0600, made);
                ASSERT_GE(fd, 0);
                ::close(fd);
                ::unlink(made.c_str());
                ZQTempJournal::Forget(made);
                break;
            }
            case kIntent:
                ASSERT_TRUE(ZQTempJournal::Intend(dir.path(), '=', {"b.txt;1;2;0;|3|4"}));
                break;
        }
        const std::string text = TempDir::read(Journal(dir));
        EXPECT_EQ(0u, text.find(number + ":- >" + checkin + "\n")) << text;
        std::vector<ZQTempJournal::Intent> intents;
        const ZQTempJournal::JournalState state = ZQTempJournal::KilledRunsOf(dir.path(), -1, intents);
        EXPECT_NE(ZQTempJournal::JournalState::kLive, state);
        bool found = false;
        for (const ZQTempJournal::Intent& intent : intents) found = found || (intent.kind == '>' && intent.text == checkin);
        EXPECT_TRUE(found) << "the check-in is a gone run's";
        if (row.write == kIntent) ZQTempJournal::Settle(dir.path(), '=', {"b.txt;1;2;0;|3|4"});
    }
}

// Waits for a byte from fd, at most a minute; false when none came.
bool AByteCame(int fd, char& byte) {
    struct pollfd p = {fd, POLLIN, 0};
    return ::poll(&p, 1, 60000) == 1 && ::read(fd, &byte, 1) == 1;
}

// A line's tag holds when its process started as the system counts it
// (clock ticks since the boot) and the boot's id: told here from the seconds
// since the boot read just before and after a child starts, whose name holds
// a ")" and spaces (the fields of its stat line are counted from the last
// ")", where the name ends).
TEST(TempJournal, ALinesTagHoldsWhenItsProcessStarted) {
    auto uptime = [] {
        std::ifstream in("/proc/uptime");
        double seconds = -1;
        in >> seconds;
        return seconds;
    };
    std::string boot;
    {
        std::ifstream in("/proc/sys/kernel/random/boot_id");
        std::string id;
        in >> id;
        for (const char c : id)
            if (c != '-' && boot.size() < 8) boot += c;
    }
    int ready[2];
    ASSERT_EQ(0, ::pipe(ready));
    const double before = uptime();
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_NAME, "a) b (c) 1 2", 0, 0, 0);
        if (::write(ready[1], "y", 1) != 1) _exit(1);
        ::pause();
        _exit(0);
    }
    ASSERT_GT(child, 0);
    char byte = 0;
    const bool came = AByteCame(ready[0], byte);
    const double after = uptime();
    const std::string tag = ZQTempJournal::LineTagOf(child);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_TRUE(came);
    ASSERT_GT(before, 0);
    ASSERT_EQ(0u, tag.find(std::to_string(child) + ":")) << tag;
    const std::string start = tag.substr(tag.find(':') + 1);
    const size_t dash = start.find('-');
    ASSERT_NE(std::string::npos, dash) << tag;
    EXPECT_EQ(boot, start.substr(dash + 1));
    const double seconds = static_cast<double>(std::stoull(start.substr(0, dash))) / ::sysconf(_SC_CLK_TCK);
    EXPECT_GE(seconds, before - 0.05) << tag;
    EXPECT_LE(seconds, after + 0.05) << tag;
}

// A journal whose last line has no line end (a kill cut it short, or a
// crash left NUL bytes where lines never reached the disk) is still one:
// what follows its last line end names nothing, a line an earlier client
// wrote after the NUL bytes is read as itself, and the next line this
// client writes starts on a line of its own. Each row: what follows a
// killed run's whole line, and whether it holds another of its lines.
TEST(TempJournal, ALastLineWithoutItsEndNamesNothingAndTheNextStartsOnItsOwn) {
    std::vector<std::string> warnings;
    ZQTempJournal::SetWarningSink([&](const std::string& text) { warnings.push_back(text); });
    const std::string number = std::to_string(tmoxtest::GonePid());
    const std::string g = number + ":1-0 ";
    const std::string nuls(3000, '\0');
    const struct Row {
        const char* what;
        std::string tail;
        bool later;  // a line of the killed run's after the NUL bytes
    } rows[] = {
        {"a block of NUL bytes", std::string(4096, '\0'), false},
        {"one NUL byte", std::string(1, '\0'), false},
        {"a line cut short", g + ".b.txt.ZQtCutSho", false},
        {"a line cut short by NUL bytes", g + ".b.txt.ZQt" + std::string(5000, '\0'), false},
        {"NUL bytes and a line end", std::string(700, '\0') + "\n", false},
        {"NUL bytes, then a line", std::string(4096, '\0') + g + ".c.txt.ZQtKilled000002\n", true},
        // A block of the end never written while the one after it was.
        {"a line cut short, NUL bytes and a line end", g + ".b.txt.ZQtCut" + nuls + "\n", false},
        {"one NUL byte and a line end after a cut line", g + ".b.txt.ZQtCut" + std::string(1, '\0') + "\n", false},
        {"an intent cut short, NUL bytes and a line end", g + "=b.txt;12" + nuls + "\n", false},
        {"a line cut in its process's start, NUL bytes and a line end", number + ":1-" + nuls + "\n", false},
        {"a line cut after its process's number, NUL bytes and a line end", number + nuls + "\n", false},
        {"a line cut after its first digit, NUL bytes and a line end", number.substr(0, 1) + nuls + "\n", false},
        {"a line cut short, NUL bytes, a line end, then a line", g + "=b.txt;1" + nuls + "\n" + g + ".c.txt.ZQtKilled000002\n", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        warnings.clear();
        dir.write(".a.txt.ZQtKilled000001", "partial");
        if (row.later) dir.write(".c.txt.ZQtKilled000002", "partial");
        const std::string whole = g + ".a.txt.ZQtKilled000001\n";
        WriteJournal(dir, whole + row.tail);
        std::string made;
        const int fd = ZQTempJournal::CreateNamed(dir.path(), ".d.txt.ZQt", O_RDWR, 0600, made);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        ::close(fd);
        const std::string ours = ZQTempJournal::LineTagOf(::getpid()) + " " + made.substr(dir.path().size() + 1) + "\n";
        // Only what follows the last line end goes.
        const bool ended = row.tail.back() == '\n';
        EXPECT_EQ(whole + (ended ? row.tail : std::string()) + ours, TempDir::read(Journal(dir)));
        std::vector<ZQTempJournal::Intent> intents;
        EXPECT_EQ(ZQTempJournal::JournalState::kKilled, ZQTempJournal::KilledRunsOf(dir.path(), -1, intents));
        EXPECT_EQ(row.later ? 2u : 1u, ZQTempJournal::Recover(dir.path()));
        EXPECT_EQ(ours, TempDir::read(Journal(dir)));
        ASSERT_EQ(0, ::unlink(made.c_str()));
        ZQTempJournal::Forget(made);
        EXPECT_TRUE(tmoxtest::Names(dir.path()).empty());
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
    ZQTempJournal::SetWarningSink({});
}

// A run in a process-number space of its own (a container that shares the
// folder with its host) is number 1 there, with a start of its own, while
// the host's number 1 is another process: its lines stay, and the
// temporary they name with them, whatever the host's numbers say, until it
// has ended; then they are settled. Skipped where the system makes no such
// space for this user.
TEST(TempJournal, ARunInAProcessNumberSpaceOfItsOwnKeepsItsLinesWhileItRuns) {
    TempDir dir;
    int ready[2], release[2];
    ASSERT_EQ(0, ::pipe(ready));
    ASSERT_EQ(0, ::pipe(release));
    const int kRefused = 77;
    const pid_t outer = ::fork();
    if (outer == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        const bool user = uid != 0;
        if (::unshare(CLONE_NEWPID | CLONE_NEWNS | (user ? CLONE_NEWUSER : 0)) != 0) _exit(kRefused);
        if (user) {
            const std::string uidMap = "0 " + std::to_string(uid) + " 1\n";
            const std::string gidMap = "0 " + std::to_string(gid) + " 1\n";
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << uidMap;
            std::ofstream("/proc/self/gid_map") << gidMap;
        }
        const pid_t inner = ::fork();
        if (inner == 0) {
            // Its mounts kept from the host's before a /proc of its own.
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("proc", "/proc", "proc", 0, nullptr) != 0 || ::getpid() != 1)
                _exit(kRefused);
            ZQTempJournal::Hold hold;
            std::string made;
            const int fd = ZQTempJournal::CreateNamed(dir.path(), ".a.txt.ZQt", O_RDWR, 0600, made);
            const bool ok = fd >= 0 && ZQTempJournal::Intend(dir.path(), '=', {"a.txt;1;2;0;|3|4"});
            if (::write(ready[1], ok ? "y" : "n", 1) != 1) _exit(1);
            char byte;
            if (::read(release[0], &byte, 1) < 0) _exit(1);
            _exit(0);  // killed, as far as the journal knows
        }
        int status = -1;
        if (inner < 0 || ::waitpid(inner, &status, 0) != inner) _exit(1);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
    }
    ASSERT_GT(outer, 0);
    ::close(ready[1]);
    ::close(release[0]);
    char byte = 0;
    const bool came = AByteCame(ready[0], byte);
    const std::string journal = TempDir::read(Journal(dir));
    std::vector<ZQTempJournal::Intent> intents;
    const ZQTempJournal::JournalState live = ZQTempJournal::KilledRunsOf(dir.path(), -1, intents);
    const size_t removedLive = ZQTempJournal::Recover(dir.path());
    const std::vector<std::string> namesLive = tmoxtest::Names(dir.path());
    ::close(release[1]);
    int status = -1;
    ASSERT_EQ(outer, ::waitpid(outer, &status, 0));
    ::close(ready[0]);
    if (!came && WIFEXITED(status) && WEXITSTATUS(status) == kRefused)
        GTEST_SKIP() << "no process-number space of its own here";
    ASSERT_TRUE(came && byte == 'y');
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(0u, journal.find("1:")) << journal;
    EXPECT_NE(journal.substr(0, journal.find(' ')), ZQTempJournal::LineTagOf(1)) << "the host's number 1 is another";
    EXPECT_EQ(ZQTempJournal::JournalState::kLive, live);
    EXPECT_TRUE(intents.empty());
    EXPECT_EQ(0u, removedLive);
    ASSERT_EQ(2u, namesLive.size());
    EXPECT_EQ(journal, TempDir::read(Journal(dir)));
    // Ended: settled.
    EXPECT_EQ(ZQTempJournal::JournalState::kKilled, ZQTempJournal::KilledRunsOf(dir.path(), -1, intents));
    ASSERT_EQ(1u, intents.size());
    EXPECT_EQ("a.txt;1;2;0;|3|4", intents[0].text);
    EXPECT_EQ(1u, ZQTempJournal::Recover(dir.path()));
    EXPECT_TRUE(tmoxtest::Names(dir.path()).empty());
}

// A forked child that runs as another user than its parent did when it made
// its temporaries keeps a journal of its own user's: its journal is judged
// by the user it runs as now. Run by root, which alone can become another.
TEST(TempJournal, AForkedChildRunningAsAnotherUserKeepsAJournalOfItsOwn) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can run a child as another user";
    TempDir mine, theirs;
    {
        ZQTempJournal::Hold hold;
        std::string made;
        const int fd = ZQTempJournal::CreateNamed(mine.path(), ".a.txt.ZQt", O_RDWR, 0600, made);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        ::close(fd);
        ASSERT_EQ(0, ::unlink(made.c_str()));
        ZQTempJournal::Forget(made);
    }
    const uid_t nobody = 65534;
    ASSERT_EQ(0, ::chown(theirs.path().c_str(), nobody, nobody));
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
            ::setresuid(nobody, nobody, nobody) != 0)
            _exit(2);
        ZQTempJournal::Hold hold;
        std::string made;
        const int fd = ZQTempJournal::CreateNamed(theirs.path(), ".b.txt.ZQt", O_RDWR, 0600, made);
        _exit(fd >= 0 && ZQTempJournal::Intend(theirs.path(), '=', {"b.txt;1;2;0;|3|4"}) ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = -1;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "1: its temporary or intent was refused; 2: it could not become the user";
    struct stat st;
    ASSERT_EQ(0, ::lstat(Journal(theirs).c_str(), &st));
    EXPECT_EQ(nobody, st.st_uid);
    const std::string journal = TempDir::read(Journal(theirs));
    EXPECT_NE(std::string::npos, journal.find(".b.txt.ZQt")) << journal;
    EXPECT_NE(std::string::npos, journal.find("b.txt;1;2;0;|3|4")) << journal;
}

// A run that settles many intents in one folder (a get of a large folder,
// a batch at a time) drops their lines as it goes, below that count they
// wait for the run's end; the lines of what is not settled yet and of the
// run's temporaries there stay either way, and a killed run's next reader
// still finds every unsettled one.
TEST(TempJournal, ManySettledIntentsInAFolderLoseTheirLinesBeforeTheRunEnds) {
    struct Case {
        size_t settled;
        bool dropped;
    };
    const Case cases[] = {
        {ZQTempJournal::kDropSettledAt - 1, false},
        {ZQTempJournal::kDropSettledAt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settled);
        TempDir dir;
        const std::string pid = ZQTempJournal::LineTagOf(::getpid());
        std::vector<std::string> settled;
        for (size_t i = 0; i < c.settled; ++i) settled.push_back("f" + std::to_string(i) + ";1;2;0;|3|4");
        {
            ZQTempJournal::Hold hold;
            std::string made;
            const int fd = ZQTempJournal::CreateNamed(dir.path(), "ZQf", O_RDWR, 0600, made);
            ASSERT_GE(fd, 0);
            ::close(fd);
            ASSERT_TRUE(ZQTempJournal::Intend(dir.path(), '=', settled));
            ASSERT_TRUE(ZQTempJournal::Intend(dir.path(), '=', {"open.txt;1;2;0;|3|4"}));
            ZQTempJournal::Settle(dir.path(), '=', settled);
            const std::string text = TempDir::read(Journal(dir));
            EXPECT_EQ(c.dropped, text.find(pid + " =f0;") == std::string::npos) << text.substr(0, 200);
            EXPECT_NE(std::string::npos, text.find(pid + " =open.txt;1;2;0;|3|4\n"));
            EXPECT_NE(std::string::npos, text.find(pid + " " + made.substr(made.rfind('/') + 1) + "\n"));
            EXPECT_TRUE(ZQTempJournal::IsWorkingIn(dir.path()));
            std::vector<ZQTempJournal::Intent> intents;
            // No line there looks like a killed run's.
            EXPECT_NE(ZQTempJournal::JournalState::kKilled, ZQTempJournal::KilledRunsOf(dir.path(), -1, intents));
            // The temporary is placed or removed: its line waits for the run's end.
            ::unlink(made.c_str());
            ZQTempJournal::Forget(made);
            // One more settled: the count is reached now below it, and
            // starts again after a drop (the next one's line waits).
            ASSERT_TRUE(ZQTempJournal::Intend(dir.path(), '=', {"next.txt;1;2;0;|3|4"}));
            ZQTempJournal::Settle(dir.path(), '=', {"next.txt;1;2;0;|3|4"});
            const std::string later = TempDir::read(Journal(dir));
            EXPECT_EQ(c.dropped, later.find(pid + " =next.txt;") != std::string::npos);
            EXPECT_EQ(std::string::npos, later.find(pid + " =f0;"));
        }
        // The one left unsettled outlives the run, alone.
        EXPECT_EQ(pid + " =open.txt;1;2;0;|3|4\n", TempDir::read(Journal(dir)));
        EXPECT_EQ(0u, ZQTempJournal::Recover(dir.path()));
    }
}

// The staging files no journal names (the journal that named them was moved
// away) go, where their name part is one of the folder's files and they are
// a regular file or link of this user: not a name a journal line names (a
// live run's, or a killed one's that the next settling removes), nor one the
// folder claims itself, nor one of another form, nor a folder; and nothing
// at all where the file of the journal's name is not one. Each row: what
// stands at the journal's name.
TEST(TempJournal, StagingFilesNoJournalNamesAreRemoved) {
    enum There { kNone, kNaming, kForeign };
    const std::string gone = std::to_string(tmoxtest::GonePid()) + " .a.txt.ZQtKilled000001\n";
    for (const There journal : {kNone, kNaming, kForeign}) {
        SCOPED_TRACE(journal == kNone ? "no journal" : journal == kNaming ? "a journal" : "a file that is not one");
        TempDir dir;
        const struct File {
            const char* name;
            bool left;  // by the row with no journal
        } files[] = {
            {".a.txt.ZQtAbcdefghijkl", false},
            {".a.txt.ZQtReadOnly0001", false},
            {"..MyMOXServerInfo.ZQtAbcdefghijkl", false},
            {".b.txt.ZQtAbcdefghijkl", true},     // b.txt is none of the folder's
            {".a.txt.ZQtAbcdefghij", true},       // eleven after the tag
            {"ZQfAbcdefghijkl", true},            // no name part
            {".c.txt.ZQtAbcdefghijkl", true},     // a name the folder claims
            {".a.txt.ZQtKilled000001", false},    // unless a journal line names it
        };
        for (const File& file : files) dir.write(file.name, "bytes");
        ::chmod(dir.file(".a.txt.ZQtReadOnly0001").c_str(), 0444);
        ASSERT_EQ(0, ::symlink("a.txt", dir.file(".a.txt.tmox-link-Abcdefghijkl").c_str()));
        ASSERT_EQ(0, ::mkdir(dir.file(".a.txt.ZQtFolder000001").c_str(), 0755));
        if (journal == kNaming) WriteJournal(dir, gone);
        if (journal == kForeign) dir.write(ZQTempJournal::kJournalName, "my notes\n");
        // This process's own live temporary there, its line in the journal.
        std::string live;
        const int fd = journal == kForeign ? -1 : ZQTempJournal::CreateNamed(dir.path(), ".a.txt.ZQt", O_RDWR, 0600, live);
        if (journal != kForeign) {
            ASSERT_GE(fd, 0);
            ::close(fd);
        }
        const std::string journalBefore = Present(Journal(dir)) ? TempDir::read(Journal(dir)) : std::string();
        const size_t removed = ZQTempJournal::RemoveUnjournalled(dir.path(), -1, [](const std::string& name) {
            return name == "a.txt" || name == ".MyMOXServerInfo" || name == "c.txt" || name == ".c.txt.ZQtAbcdefghijkl";
        });
        const bool foreign = journal == kForeign;
        EXPECT_EQ(foreign ? 0u : journal == kNaming ? 4u : 5u, removed);
        for (const File& file : files) {
            // The killed run's, named in its journal, is the settling's to remove.
            const bool left = foreign || file.left ||
                              (journal == kNaming && std::string(file.name) == ".a.txt.ZQtKilled000001");
            EXPECT_EQ(left, Present(dir.file(file.name))) << file.name;
        }
        EXPECT_EQ(foreign, Present(dir.file(".a.txt.tmox-link-Abcdefghijkl")));
        EXPECT_TRUE(Present(dir.file(".a.txt.ZQtFolder000001")));
        if (!foreign) {
            EXPECT_TRUE(Present(live)) << "a live run's, its line in the journal";
            EXPECT_EQ(journalBefore, TempDir::read(Journal(dir)));
            ASSERT_EQ(0, ::unlink(live.c_str()));
            ZQTempJournal::Forget(live);
        } else {
            EXPECT_EQ("my notes\n", TempDir::read(Journal(dir)));
        }
    }
}

TEST(TempJournal, RecoverWithoutAJournalTouchesNothing) {
    TempDir dir;
    dir.write("ZQfMyNote", "mine");
    EXPECT_EQ(0u, ZQTempJournal::Recover(dir.path()));
    EXPECT_EQ("mine", TempDir::read(dir.file("ZQfMyNote")));
    EXPECT_FALSE(Present(Journal(dir)));
}

TEST(TempJournal, ANamedTemporaryIsRecordedBeforeItExistsAndItsLineGoesWithIt) {
    TempDir dir;
    std::string path;
    const int fd = ZQTempJournal::CreateNamed(dir.path(), "ZQf", O_RDWR, 0600, path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const std::string name = path.substr(dir.path().size() + 1);
    EXPECT_EQ(0u, name.find("ZQf"));
    EXPECT_EQ(ZQTempJournal::LineTagOf(::getpid()) + " " + name + "\n", TempDir::read(Journal(dir)));
    EXPECT_TRUE(ZQTempJournal::IsRecorded(path));
    // A live run's temporary is not another run's leftover.
    EXPECT_EQ(0u, ZQTempJournal::Recover(dir.path()));
    EXPECT_TRUE(Present(path));
    ASSERT_EQ(0, ::unlink(path.c_str()));
    ZQTempJournal::Forget(path);
    EXPECT_FALSE(ZQTempJournal::IsRecorded(path));
    EXPECT_FALSE(Present(Journal(dir))) << "an empty journal is removed";
}

TEST(TempJournal, AHoldKeepsTheLinesUntilTheRunEnds) {
    TempDir dir;
    std::string a, b;
    {
        ZQTempJournal::Hold hold;
        ASSERT_TRUE(ZQTempJournal::ReplaceWithLink("target", dir.file("one")));
        ASSERT_TRUE(ZQTempJournal::ReplaceWithLink("target", dir.file("one")));
        // Two staging names were recorded and renamed away; the lines wait.
        EXPECT_TRUE(Present(Journal(dir)));
    }
    EXPECT_FALSE(Present(Journal(dir)));
    char text[16] = {};
    ASSERT_EQ(6, ::readlink(dir.file("one").c_str(), text, sizeof text));
    EXPECT_EQ(std::string("target"), text);
    EXPECT_EQ(std::vector<std::string>{"one"}, tmoxtest::Names(dir.path()));
}

// Under a Hold the line of a temporary that is gone stays, and the next
// temporary of the same prefix in that folder takes its name instead of
// writing a line again, unless something else took the name meanwhile
// (then it is not ours: its line goes, another name is made) or the
// process is another one (a forked child writes its own lines). A Recover
// meanwhile keeps the line. The lines go when the Hold ends.
TEST(TempJournal, ATemporaryUnderAHoldTakesTheLineOfAGoneOneOfItsPrefix) {
    enum Between { kNothing, kRecover, kForeignFile, kOtherPrefix };
    struct Row {
        const char* what;
        Between between;
        bool sameName;
        size_t lines;  // the journal's lines after the second temporary
    } rows[] = {
        {"nothing between", kNothing, true, 1},
        {"a recover between", kRecover, true, 1},
        {"a file of that name made by someone else", kForeignFile, false, 1},
        {"a temporary of another prefix", kOtherPrefix, false, 2},
    };
    auto lines = [](const TempDir& dir) {
        const std::string text = TempDir::read(Journal(dir));
        return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    };
    auto makeAndPlace = [](const TempDir& dir, const char* prefix, const std::string& final, std::string& path) {
        const int fd = ZQTempJournal::CreateNamed(dir.path(), prefix, O_RDWR, 0600, path);
        if (fd < 0) return false;
        ::close(fd);
        const bool placed = ::rename(path.c_str(), dir.file(final).c_str()) == 0;
        ZQTempJournal::Forget(path);
        return placed;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        std::string first, second;
        {
            ZQTempJournal::Hold hold;
            ASSERT_TRUE(makeAndPlace(dir, ".meta.ZQt", "meta", first));
            if (row.between == kRecover) {
                EXPECT_EQ(0u, ZQTempJournal::Recover(dir.path()));
            }
            if (row.between == kForeignFile) dir.write(first.substr(dir.path().size() + 1), "theirs");
            ASSERT_TRUE(makeAndPlace(dir, row.between == kOtherPrefix ? ".other.ZQt" : ".meta.ZQt", "meta", second));
            EXPECT_EQ(row.sameName, first == second);
            EXPECT_EQ(row.lines, lines(dir));
            const std::string journal = TempDir::read(Journal(dir));
            EXPECT_NE(std::string::npos, journal.find(second.substr(dir.path().size() + 1) + "\n"));
            if (row.between == kForeignFile) {
                EXPECT_EQ("theirs", TempDir::read(first)) << "their file is left alone";
                EXPECT_EQ(std::string::npos, journal.find(first.substr(dir.path().size() + 1)))
                    << "and never looks like ours";
            }
        }
        EXPECT_FALSE(Present(Journal(dir)));
    }
    // A forked child writes a line of its own for a name of the same prefix.
    TempDir dir;
    ZQTempJournal::Hold hold;
    std::string first;
    ASSERT_TRUE(makeAndPlace(dir, ".meta.ZQt", "meta", first));
    const pid_t child = ::fork();
    if (child == 0) {
        std::string second;
        const bool ok = makeAndPlace(dir, ".meta.ZQt", "meta", second) && second != first &&
                        TempDir::read(Journal(dir)).find(ZQTempJournal::LineTagOf(::getpid()) + " ") != std::string::npos;
        _exit(ok ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Spares asked for in a folder ride on its next line: the temporaries that
// take them later write nothing, their lines go with the folder's others,
// and a killed run's spares are dropped without touching a file.
TEST(TempJournal, SparesGoInTheNextLineAndAreTakenWithoutAWrite) {
    auto journalLines = [](const TempDir& dir) {
        const std::string text = Present(Journal(dir)) ? TempDir::read(Journal(dir)) : std::string();
        return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    };
    struct Row {
        const char* what;
        bool hold;
        bool foreign;  // someone made a file of the spare's name meanwhile
    } rows[] = {
        {"under a hold", true, false},
        {"without a hold", false, false},
        {"a file of the spare's name made by someone else", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        dir.write("meta", "old meta");
        std::unique_ptr<ZQTempJournal::Hold> hold(row.hold ? new ZQTempJournal::Hold() : nullptr);
        ZQTempJournal::Spare(dir.file("meta"));
        std::string first;
        const int fd = ZQTempJournal::CreateNamed(dir.path(), ".other.ZQt", O_RDWR, 0600, first);
        ASSERT_GE(fd, 0);
        ::close(fd);
        ASSERT_EQ(2u, journalLines(dir)) << "the spare's line went in with the temporary's";
        const std::string journal = TempDir::read(Journal(dir));
        const std::string prefix = ZQTempJournal::StagingPrefix(dir.file("meta"), "ZQt");
        EXPECT_EQ(".meta.ZQt", prefix);
        const size_t at = journal.find(" " + prefix);
        ASSERT_NE(std::string::npos, at);
        const std::string spare = journal.substr(at + 1, prefix.size() + 12);
        if (row.foreign) dir.write(spare, "theirs");
        // The replacement of meta takes the spare (or, where a file holds its
        // name, a name of its own).
        CZQString temp, final;
        const int rfd = CZQFile::OpenReplacement(CZQString(dir.file("meta").c_str()), temp, final, 0644, false, true);
        ASSERT_GE(rfd, 0);
        EXPECT_EQ(2u, journalLines(dir)) << "a taken spare writes no line; a name of its own replaces its line";
        EXPECT_EQ(!row.foreign, dir.file(spare) == temp.GetSafeStringPtr());
        ASSERT_EQ(8, ::write(rfd, "new meta", 8));
        ASSERT_TRUE(CZQFile::CommitReplacement(rfd, temp, final, false));
        EXPECT_EQ("new meta", TempDir::read(dir.file("meta")));
        if (row.foreign) {
            EXPECT_EQ("theirs", TempDir::read(dir.file(spare))) << "their file is left alone";
            EXPECT_EQ(std::string::npos, TempDir::read(Journal(dir)).find(spare)) << "and never looks like ours";
        }
        ASSERT_EQ(0, ::unlink(first.c_str()));
        ZQTempJournal::Forget(first);
        hold.reset();
        EXPECT_FALSE(Present(Journal(dir))) << "no line is left";
    }
    // A run killed with a spare unused and a temporary made: the next run
    // removes the temporary and drops every line.
    TempDir dir;
    dir.write("mine.txt", "mine");
    const pid_t child = ::fork();
    if (child == 0) {
        ZQTempJournal::Spare(dir.file("mine.txt"));
        std::string made;
        const int fd = ZQTempJournal::CreateNamed(dir.path(), "ZQf", O_RDWR, 0600, made);
        _exit(fd >= 0 ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(2u, journalLines(dir));
    EXPECT_EQ(1u, ZQTempJournal::Recover(dir.path()));
    EXPECT_EQ(std::vector<std::string>{"mine.txt"}, tmoxtest::Names(dir.path()));
    EXPECT_EQ("mine", TempDir::read(dir.file("mine.txt")));
}

// A write the disk has no room for (the file size limit stands in for a
// full disk) leaves nothing of itself: the journal holds what it held
// before, so that a shorter line of the run still fits, and a journal the
// write made is gone again.
TEST(TempJournal, AWriteWithoutRoomLeavesNothingOfItself) {
    enum Context { kNoRun, kHold, kScope };
    struct Row {
        const char* what;
        Context context;
        bool lineBefore;  // a temporary of the run's is recorded there first
    } rows[] = {
        {"outside of a run, no journal before", kNoRun, false},
        {"outside of a run, a temporary's line before", kNoRun, true},
        {"under a hold, no journal before", kHold, false},
        {"under a hold, a temporary's line before", kHold, true},
        {"in a folder scope, no journal before", kScope, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        const int folderFd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folderFd, 0);
        {
            std::unique_ptr<ZQTempJournal::Hold> hold(row.context == kHold ? new ZQTempJournal::Hold() : nullptr);
            std::unique_ptr<ZQTempJournal::Folder> scope(
                row.context == kScope ? new ZQTempJournal::Folder(dir.path(), folderFd) : nullptr);
            std::string first;
            if (row.lineBefore) {
                const int fd = ZQTempJournal::CreateNamed(dir.path(), "ZQf", O_RDWR, 0600, first);
                ASSERT_GE(fd, 0);
                ::close(fd);
            }
            const std::string before = Present(Journal(dir)) ? TempDir::read(Journal(dir)) : std::string();
            // Ten lines of some 120 bytes: more than the room left.
            const std::vector<std::string> texts(10, "f.txt;" + std::string(90, '1'));
            std::string second;
            {
                tmoxtest::FileSizeLimit limit(before.size() + 900);
                errno = 0;
                EXPECT_FALSE(ZQTempJournal::Intend(dir.path(), '=', texts));
                EXPECT_EQ(EFBIG, errno);
                EXPECT_EQ(row.lineBefore, Present(Journal(dir)));
                if (Present(Journal(dir))) {
                    EXPECT_EQ(before, TempDir::read(Journal(dir)));
                }
                // A line that fits is written.
                if (row.lineBefore) {
                    const int fd = ZQTempJournal::CreateNamed(dir.path(), "ZQf", O_RDWR, 0600, second);
                    EXPECT_GE(fd, 0) << std::strerror(errno);
                    if (fd >= 0) ::close(fd);
                }
            }
            std::vector<ZQTempJournal::Intent> intents;
            // No line there looks like a killed run's.
            EXPECT_NE(ZQTempJournal::JournalState::kKilled, ZQTempJournal::KilledRunsOf(dir.path(), -1, intents));
            for (const std::string& made : {first, second}) {
                if (made.empty()) continue;
                ::unlink(made.c_str());
                ZQTempJournal::Forget(made);
            }
        }
        EXPECT_FALSE(Present(Journal(dir))) << "nothing of the run is left";
        ::close(folderFd);
    }
}

// Linked in where nothing stands, else renamed over what does, whether or
// not the caller knew a file stood there (it may have gone since). The file
// has the mode it was created with, less the umask.
TEST(TempJournal, AnUnnamedFileIsLinkedInPlaceOrOverAnOldFile) {
    struct Row {
        const char* target;
        mode_t standing;  // 0: nothing there
        bool replacing;   // the caller's word that a file stands there
        mode_t mode;
        mode_t umask;
        mode_t placed;
    } rows[] = {
        {"new.txt", 0, false, 0600, 022, 0600},    {"gone.txt", 0, true, 0444, 022, 0444},
        {"old.txt", 0444, false, 0444, 022, 0444}, {"mine.txt", 0644, true, 0644, 077, 0600},
        {"open.txt", 0666, true, 0666, 0, 0666},
        // A mode the owner cannot read the file by again is not taken.
        {"blind.txt", 0, false, 0222, 022, 0600},
    };
    TempDir dir;
    std::vector<std::string> names;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target);
        if (row.standing) {
            dir.write(row.target, "old");
            ::chmod(dir.file(row.target).c_str(), row.standing);
        }
        const mode_t saved = ::umask(row.umask);
        CZQFile file;
        const bool made = file.CreateUnnamedTempFile(CZQString(dir.path().c_str()), static_cast<int>(row.mode));
        ::umask(saved);
        if (!made) GTEST_SKIP() << "no O_TMPFILE here: " << std::strerror(errno);
        ASSERT_TRUE(file.IsUnnamed());
        EXPECT_EQ(static_cast<int>((row.mode & 0400) ? row.mode : 0600), file.UnnamedMode());
        EXPECT_EQ(7u, file.Write("fetched", 7));
        const std::vector<std::string> before = tmoxtest::Names(dir.path());
        file.Close();  // closed and opened again by name, it stays
        EXPECT_EQ("fetched", TempDir::read(file.GetFileName().GetSafeStringPtr()));
        EXPECT_EQ(before, tmoxtest::Names(dir.path())) << "nothing named appears";
        ASSERT_TRUE(
            ZQTempJournal::PlaceUnnamed(file.GetFileName().GetSafeStringPtr(), dir.file(row.target), row.replacing));
        EXPECT_EQ("fetched", TempDir::read(dir.file(row.target)));
        struct stat st;
        ASSERT_EQ(0, ::stat(dir.file(row.target).c_str(), &st));
        EXPECT_EQ(row.placed, st.st_mode & 07777);
        names.push_back(row.target);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, tmoxtest::Names(dir.path())) << "no staging name or journal is left";
    }
}

TEST(TempJournal, AnUnnamedFileDroppedUnplacedLeavesNothing) {
    TempDir dir;
    {
        CZQFile file;
        if (!file.CreateUnnamedTempFile(CZQString(dir.path().c_str()))) GTEST_SKIP() << "no O_TMPFILE here";
        file.Write("x", 1);
        EXPECT_TRUE(file.Remove());
    }
    EXPECT_TRUE(tmoxtest::Names(dir.path()).empty());
}

// Through a folder's descriptor: the temporaries, links and renames go into
// the folder opened, also after its name was taken by a link to another
// folder (the folder moved aside keeps them, nothing reaches the other);
// its journal is written once per use and its lines go at the scope's end,
// before the run's Hold ends.
TEST(TempJournal, AFolderScopeWritesThroughItsDescriptorAndDropsItsLinesAtItsEnd) {
    TempDir root, outside;
    const std::string folder = root.file("f");
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
    for (mode_t mode : {0644, 0444}) {
        const std::string name = mode == 0444 ? "ro.txt" : "rw.txt";
        ASSERT_EQ(0, ::close(::open((folder + "/" + name).c_str(), O_CREAT | O_WRONLY, mode)));
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ZQTempJournal::Hold hold;
    {
        ZQTempJournal::Folder scope(folder, fd);
        ASSERT_EQ(0, ::rename(folder.c_str(), (folder + ".moved").c_str()));
        ASSERT_EQ(0, ::symlink(outside.path().c_str(), folder.c_str()));
        for (const char* name : {"ro.txt", "rw.txt", "new.txt"}) {
            SCOPED_TRACE(name);
            CZQFile file;
            if (!file.CreateUnnamedTempFile(CZQString((folder + ".moved").c_str()), 0444)) GTEST_SKIP() << "no O_TMPFILE";
            EXPECT_EQ(3u, file.Write("new", 3));
            ASSERT_TRUE(ZQTempJournal::PlaceUnnamed(file.GetFileName().GetSafeStringPtr(), folder + "/" + name,
                                                    std::string(name) != "new.txt"));
        }
        ASSERT_TRUE(ZQTempJournal::ReplaceWithLink("rw.txt", folder + "/link"));
        std::string temp;
        const int made = ZQTempJournal::CreateNamed(folder, ".meta.ZQt", O_RDWR, 0600, temp);
        ASSERT_GE(made, 0);
        ::close(made);
        EXPECT_EQ(0, ::unlinkat(fd, temp.substr(temp.rfind('/') + 1).c_str(), 0));
        ZQTempJournal::Forget(temp);
        EXPECT_TRUE(Present(folder + ".moved/" + ZQTempJournal::kJournalName)) << "the lines wait for the scope";
    }
    EXPECT_EQ((std::vector<std::string>{"link", "new.txt", "ro.txt", "rw.txt"}), tmoxtest::Names(folder + ".moved"));
    for (const char* name : {"ro.txt", "rw.txt", "new.txt"}) EXPECT_EQ("new", TempDir::read(folder + ".moved/" + name));
    EXPECT_TRUE(tmoxtest::Names(outside.path()).empty());
    ::close(fd);
}

// At a scope's end only this process's lines go: another run's stay, written
// before the scope's first line or after it (the journal kept open grew),
// and a journal removed by hand while the scope kept it open (another made
// since) is not taken for the one the scope wrote.
TEST(TempJournal, AFolderScopesEndLeavesOtherRunsLines) {
    enum When { kBefore, kAppendedAfter, kRemovedByHand };
    for (When when : {kBefore, kAppendedAfter, kRemovedByHand}) {
        SCOPED_TRACE(when == kBefore ? "before" : when == kAppendedAfter ? "appended after" : "removed by hand");
        TempDir dir;
        const std::string other = std::to_string(static_cast<long>(::getppid())) + " .other.ZQtAAAAAAAAAAAA\n";
        if (when == kBefore) WriteJournal(dir, other);
        const int fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        {
            ZQTempJournal::Hold hold;
            ZQTempJournal::Folder scope(dir.path(), fd);
            std::string temp;
            const int made = ZQTempJournal::CreateNamed(dir.path(), ".a.ZQt", O_RDWR, 0600, temp);
            ASSERT_GE(made, 0);
            ::close(made);
            if (when == kRemovedByHand) {
                ASSERT_EQ(0, ::unlink(Journal(dir).c_str()));
                WriteJournal(dir, other);
            }
            if (when == kAppendedAfter) {
                const int j = ::open(Journal(dir).c_str(), O_WRONLY | O_APPEND);
                ASSERT_EQ(static_cast<ssize_t>(other.size()), ::write(j, other.data(), other.size()));
                ::close(j);
            }
            ::unlink(temp.c_str());
            ZQTempJournal::Forget(temp);
        }
        EXPECT_EQ(other, TempDir::read(Journal(dir)));
        ::close(fd);
    }
}

// A run killed inside a scope leaves its temporary recorded: the next run
// removes it.
TEST(TempJournal, ARunKilledInAFolderScopeLeavesWhatTheNextCleans) {
    TempDir dir;
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ZQTempJournal::Hold hold;
        ZQTempJournal::Folder scope(dir.path(), fd);
        std::string temp;
        const int made = ZQTempJournal::CreateNamed(dir.path(), ".a.ZQt", O_RDWR, 0600, temp);
        _exit(made >= 0 && ::write(made, "half", 4) == 4 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_EQ(0, WEXITSTATUS(status));
    ASSERT_EQ(2u, tmoxtest::Names(dir.path()).size());
    EXPECT_EQ(1u, ZQTempJournal::Recover(dir.path()));
    EXPECT_TRUE(tmoxtest::Names(dir.path()).empty());
}

// Under a Hold, a journal emptied in one folder while a Passing scope names
// the next moves there (the same file, empty) to take that folder's next
// lines, unless something stands at its name there (another run's journal,
// a user's file of that name: left as they are, and the emptied one is
// removed as before); whatever is still carried goes when the Hold ends,
// and a run cut short leaves an empty journal the next one removes. The
// folders are reached by path and through their descriptors.
TEST(TempJournal, AnEmptiedJournalMovesToTheNextFolderInsteadOfANewOne) {
    enum There { kNothing, kOtherRunsJournal, kUsersFile };
    const std::string other = std::to_string(static_cast<long>(::getppid())) + " .other.ZQtAAAAAAAAAAAA\n";
    const std::string line = "x.txt;1;2;0;|3|4";
    for (There there : {kNothing, kOtherRunsJournal, kUsersFile}) {
        for (bool throughFd : {false, true}) {
            const char* const what = there == kNothing            ? "nothing there"
                                     : there == kOtherRunsJournal ? "a journal there"
                                                                  : "a user's file there";
            SCOPED_TRACE(std::string(what) + (throughFd ? ", through descriptors" : ", by path"));
            TempDir a, b;
            if (there == kOtherRunsJournal) WriteJournal(b, other);
            if (there == kUsersFile) b.write(ZQTempJournal::kJournalName, "my notes\n");
            const std::string before = there == kNothing ? std::string() : TempDir::read(Journal(b));
            const int af = throughFd ? ::open(a.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
            const int bf = throughFd ? ::open(b.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
            struct stat made, moved;
            {
                ZQTempJournal::Hold hold;
                {
                    ZQTempJournal::Passing passing(b.path(), bf);
                    ZQTempJournal::Folder scope(a.path(), af);
                    ASSERT_TRUE(ZQTempJournal::Intend(a.path(), '=', {line}));
                    ASSERT_EQ(0, ::stat(Journal(a).c_str(), &made));
                    ZQTempJournal::Settle(a.path(), '=', {line});
                }
                EXPECT_TRUE(tmoxtest::Names(a.path()).empty());
                if (there != kNothing) {
                    EXPECT_EQ(before, TempDir::read(Journal(b)));
                } else {
                    ASSERT_EQ(0, ::stat(Journal(b).c_str(), &moved));
                    EXPECT_EQ(made.st_ino, moved.st_ino);
                    EXPECT_EQ(0, moved.st_size);
                    EXPECT_EQ(0600u, moved.st_mode & 07777);
                    std::vector<ZQTempJournal::Intent> intents;
                    EXPECT_EQ(ZQTempJournal::JournalState::kNone, ZQTempJournal::KilledRunsOf(b.path(), bf, intents))
                        << "carried, it is no killed run's";
                    EXPECT_EQ(0u, ZQTempJournal::Recover(b.path(), bf));
                    ASSERT_TRUE(Present(Journal(b)));
                    // The next lines there go into it; the folder's end removes it.
                    {
                        ZQTempJournal::Folder scope(b.path(), bf);
                        ASSERT_TRUE(ZQTempJournal::Intend(b.path(), '=', {line}));
                        ASSERT_EQ(0, ::stat(Journal(b).c_str(), &moved));
                        EXPECT_EQ(made.st_ino, moved.st_ino);
                        EXPECT_EQ(ZQTempJournal::LineTagOf(::getpid()) + " =" + line + "\n", TempDir::read(Journal(b)));
                        ZQTempJournal::Settle(b.path(), '=', {line});
                    }
                    EXPECT_TRUE(tmoxtest::Names(b.path()).empty());
                    // Carried on and not needed, it goes with the Hold.
                    {
                        ZQTempJournal::Passing passing(a.path(), af);
                        ZQTempJournal::Folder scope(b.path(), bf);
                        ASSERT_TRUE(ZQTempJournal::Intend(b.path(), '=', {line}));
                        ZQTempJournal::Settle(b.path(), '=', {line});
                    }
                    EXPECT_TRUE(Present(Journal(a)));
                }
            }
            EXPECT_TRUE(tmoxtest::Names(a.path()).empty());
            const std::vector<std::string> left =
                there == kNothing ? std::vector<std::string>{} : std::vector<std::string>{ZQTempJournal::kJournalName};
            EXPECT_EQ(left, tmoxtest::Names(b.path()));
            if (af >= 0) ::close(af);
            if (bf >= 0) ::close(bf);
        }
    }
    // A run cut short after the move.
    TempDir a, b;
    const pid_t child = ::fork();
    if (child == 0) {
        ZQTempJournal::Hold hold;
        ZQTempJournal::Passing passing(b.path(), -1);
        {
            ZQTempJournal::Folder scope(a.path(), -1);
            if (!ZQTempJournal::Intend(a.path(), '=', {line})) _exit(1);
            ZQTempJournal::Settle(a.path(), '=', {line});
        }
        _exit(0);
    }
    int status = -1;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(tmoxtest::Names(a.path()).empty());
    EXPECT_EQ(std::vector<std::string>{ZQTempJournal::kJournalName}, tmoxtest::Names(b.path()));
    std::vector<ZQTempJournal::Intent> intents;
    EXPECT_EQ(ZQTempJournal::JournalState::kKilled, ZQTempJournal::KilledRunsOf(b.path(), -1, intents));
    EXPECT_TRUE(intents.empty());
    EXPECT_EQ(0u, ZQTempJournal::Recover(b.path()));
    EXPECT_TRUE(tmoxtest::Names(b.path()).empty());
}

// Under a Hold and a Parking scope (the rewrites of finished folders run
// behind, where the next folder is not known), a journal emptied where no
// Passing scope names another folder stays in its folder, empty and no
// killed run's, and the next folder where a line is written takes it (the
// same file); where a journal stands there already that one is used and the
// kept one waits; whatever is still kept goes when the Parking scope ends,
// the Hold still alive. A Passing scope still moves it at once.
TEST(TempJournal, AnEmptiedJournalUnderParkingStaysUntilTheNextFolderTakesIt) {
    enum There { kNothing, kOtherRunsJournal, kPassingNamesIt };
    const std::string other = std::to_string(static_cast<long>(::getppid())) + " .other.ZQtAAAAAAAAAAAA\n";
    const std::string line = "x.txt;1;2;0;|3|4";
    for (There there : {kNothing, kOtherRunsJournal, kPassingNamesIt}) {
        for (bool throughFd : {false, true}) {
            SCOPED_TRACE(std::string(there == kNothing            ? "nothing there"
                                     : there == kOtherRunsJournal ? "a journal there"
                                                                  : "a Passing scope names the next") +
                         (throughFd ? ", through descriptors" : ", by path"));
            TempDir a, b;
            if (there == kOtherRunsJournal) WriteJournal(b, other);
            const int af = throughFd ? ::open(a.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
            const int bf = throughFd ? ::open(b.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
            struct stat made, kept;
            ZQTempJournal::Hold hold;
            {
                ZQTempJournal::Parking parking;
                {
                    std::unique_ptr<ZQTempJournal::Passing> passing;
                    if (there == kPassingNamesIt) passing.reset(new ZQTempJournal::Passing(b.path(), bf));
                    ZQTempJournal::Folder scope(a.path(), af);
                    ASSERT_TRUE(ZQTempJournal::Intend(a.path(), '=', {line}));
                    ASSERT_EQ(0, ::stat(Journal(a).c_str(), &made));
                    ZQTempJournal::Settle(a.path(), '=', {line});
                }
                const std::string where = there == kPassingNamesIt ? Journal(b) : Journal(a);
                ASSERT_EQ(0, ::stat(where.c_str(), &kept));
                EXPECT_EQ(made.st_ino, kept.st_ino);
                EXPECT_EQ(0, kept.st_size);
                if (there != kPassingNamesIt) {
                    std::vector<ZQTempJournal::Intent> intents;
                    EXPECT_EQ(ZQTempJournal::JournalState::kNone, ZQTempJournal::KilledRunsOf(a.path(), af, intents))
                        << "kept, it is no killed run's";
                    EXPECT_EQ(0u, ZQTempJournal::Recover(a.path(), af));
                }
                {
                    ZQTempJournal::Folder scope(b.path(), bf);
                    ASSERT_TRUE(ZQTempJournal::Intend(b.path(), '=', {line}));
                    struct stat used;
                    ASSERT_EQ(0, ::stat(Journal(b).c_str(), &used));
                    if (there == kOtherRunsJournal) {
                        EXPECT_NE(made.st_ino, used.st_ino);
                        EXPECT_EQ(other + ZQTempJournal::LineTagOf(::getpid()) + " =" + line + "\n", TempDir::read(Journal(b)));
                        EXPECT_TRUE(Present(Journal(a))) << "it waits for the next folder";
                    } else {
                        EXPECT_EQ(made.st_ino, used.st_ino);
                        EXPECT_EQ(ZQTempJournal::LineTagOf(::getpid()) + " =" + line + "\n", TempDir::read(Journal(b)));
                        EXPECT_TRUE(tmoxtest::Names(a.path()).empty());
                    }
                    ZQTempJournal::Settle(b.path(), '=', {line});
                }
            }
            EXPECT_TRUE(tmoxtest::Names(a.path()).empty());
            const std::vector<std::string> left = there == kOtherRunsJournal
                                                      ? std::vector<std::string>{ZQTempJournal::kJournalName}
                                                      : std::vector<std::string>{};
            EXPECT_EQ(left, tmoxtest::Names(b.path()));
            if (there == kOtherRunsJournal) {
                EXPECT_EQ(other, TempDir::read(Journal(b)));
            }
            if (af >= 0) ::close(af);
            if (bf >= 0) ::close(bf);
        }
    }
}

// Journals emptied under Parking while no folder takes them wait, up to
// kMostParked, the oldest going past it; folders that then need one take
// them, a different one each, before any journal is made; when the scope
// ends none is left anywhere. Each row: how many folders empty theirs first.
TEST(TempJournal, ParkedJournalsWaitAFewAtMostAndFoldersTakeThemBeforeMakingOne) {
    const std::string line = "x.txt;1;2;0;|3|4";
    const size_t most = ZQTempJournal::kMostParked;
    for (const size_t emptied : {size_t(2), most, most + 1}) {
        SCOPED_TRACE(emptied);
        std::vector<std::unique_ptr<TempDir>> first, next;
        ZQTempJournal::Hold hold;
        {
            ZQTempJournal::Parking parking;
            {
                // Each folder's lines are written before any is emptied, as a
                // get's rewrites behind it may come: each makes its own.
                std::vector<std::unique_ptr<ZQTempJournal::Folder>> scopes;
                for (size_t i = 0; i < emptied; ++i) {
                    first.emplace_back(new TempDir);
                    const std::string& dir = first.back()->path();
                    scopes.emplace_back(new ZQTempJournal::Folder(dir, -1));
                    ASSERT_TRUE(ZQTempJournal::Intend(dir, '=', {line}));
                    ZQTempJournal::Settle(dir, '=', {line});
                }
                for (auto& scope : scopes) scope.reset();  // emptied in order, the first first
            }
            std::vector<ino_t> parked;
            for (const auto& dir : first) {
                struct stat st;
                if (::stat(Journal(*dir).c_str(), &st) != 0) continue;
                EXPECT_EQ(0, st.st_size);
                parked.push_back(st.st_ino);
            }
            ASSERT_EQ(std::min(emptied, most), parked.size());
            if (emptied > most) {
                EXPECT_FALSE(Present(Journal(*first.front()))) << "the oldest goes";
            }
            {
                std::vector<std::unique_ptr<ZQTempJournal::Folder>> scopes;
                const size_t waiting = parked.size();
                for (size_t i = 0; i < waiting; ++i) {
                    next.emplace_back(new TempDir);
                    const std::string& dir = next.back()->path();
                    scopes.emplace_back(new ZQTempJournal::Folder(dir, -1));
                    ASSERT_TRUE(ZQTempJournal::Intend(dir, '=', {line}));
                    struct stat used;
                    ASSERT_EQ(0, ::stat(Journal(*next.back()).c_str(), &used));
                    const auto taken = std::find(parked.begin(), parked.end(), used.st_ino);
                    EXPECT_NE(parked.end(), taken) << "folder " << i << " made a journal of its own";
                    if (taken != parked.end()) parked.erase(taken);
                    EXPECT_EQ(ZQTempJournal::LineTagOf(::getpid()) + " =" + line + "\n", TempDir::read(Journal(*next.back())));
                    ZQTempJournal::Settle(dir, '=', {line});
                }
            }
            for (const auto& dir : first) EXPECT_TRUE(tmoxtest::Names(dir->path()).empty());
        }
        for (const auto& dir : next) EXPECT_TRUE(tmoxtest::Names(dir->path()).empty());
    }
}

// A run in a neighbouring folder writes its line into the empty journal
// this run carried there: from then on that journal is the other run's. It
// is neither removed when this run ends nor taken as this run's own empty
// journal by the next folder that needs one (that folder gets a file of its
// own); the other run's line survives either way, in the same file.
TEST(TempJournal, ACarriedJournalAnotherRunWroteIntoIsLeftToIt) {
    const std::string other = std::to_string(static_cast<long>(::getppid())) + " .other.ZQtAAAAAAAAAAAA\n";
    const std::string line = "x.txt;1;2;0;|3|4";
    for (const bool nextFolder : {false, true}) {
        SCOPED_TRACE(nextFolder ? "a folder needs a journal next" : "the run ends");
        TempDir a, b, c;
        struct stat carried;
        {
            ZQTempJournal::Hold hold;
            {
                ZQTempJournal::Passing passing(b.path(), -1);
                ZQTempJournal::Folder scope(a.path(), -1);
                ASSERT_TRUE(ZQTempJournal::Intend(a.path(), '=', {line}));
                ZQTempJournal::Settle(a.path(), '=', {line});
            }
            ASSERT_EQ(0, ::stat(Journal(b).c_str(), &carried));
            ASSERT_EQ(0, carried.st_size);
            // The other run appends under the journal's lock, as every run does.
            {
                const int fd = ::open(Journal(b).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
                ASSERT_GE(fd, 0);
                ASSERT_EQ(0, ::flock(fd, LOCK_EX));
                ASSERT_EQ(ssize_t(other.size()), ::write(fd, other.data(), other.size()));
                ::close(fd);
            }
            if (nextFolder) {
                ZQTempJournal::Folder scope(c.path(), -1);
                ASSERT_TRUE(ZQTempJournal::Intend(c.path(), '=', {line}));
                struct stat used;
                ASSERT_EQ(0, ::stat(Journal(c).c_str(), &used));
                EXPECT_NE(carried.st_ino, used.st_ino);
                EXPECT_EQ(ZQTempJournal::LineTagOf(::getpid()) + " =" + line + "\n", TempDir::read(Journal(c)));
                ZQTempJournal::Settle(c.path(), '=', {line});
            }
        }
        struct stat after;
        ASSERT_EQ(0, ::stat(Journal(b).c_str(), &after));
        EXPECT_EQ(carried.st_ino, after.st_ino);
        EXPECT_EQ(other, TempDir::read(Journal(b)));
        EXPECT_TRUE(tmoxtest::Names(a.path()).empty());
        EXPECT_TRUE(tmoxtest::Names(c.path()).empty());
    }
}

}  // namespace
