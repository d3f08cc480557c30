/*
 * Runs real child processes through CVRProcess and checks the whole course of one: splitting a
 * command line, starting, talking over standard input and output, waiting, stopping and collecting
 * the exit status. Options, arguments and environment are set before Exec(), then a wait or a
 * forced quit ends the child and resets the process ID to 0. Many tests close by asking the kernel
 * whether a child is left, which works because children belong to the test program as a whole, so
 * one left over from an earlier test would show up too.
 */
#include "foundation/files/CVRProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// An argument vector built in place (string lists do not copy).
struct Args {
    CZQStringList list;
    Args(std::initializer_list<std::string> v) {
        for (const auto& s : v) list.AddStringToList(CZQString::fromUTF8(s.c_str()));
    }
    // Lets a temporary Args stand where a string list is expected. The reference is good until the
    // end of the full expression, so it must not be kept beyond the call.
    operator const CZQStringList&() const { return list; }
};

std::vector<std::string> Vec(const CZQStringList& l) {
    std::vector<std::string> v;
    // GetStringAt counts from 1, so the loop runs from 1 up to and including the count.
    for (uint32_t i = 1; i <= l.GetCount(); ++i) v.push_back(Str(*l.GetStringAt(i)));
    return v;
}

// A captured /bin/sh -c script.
void StartShell(CVRProcess& p, const std::string& script) {
    p.SetArguments(Args({"/bin/sh", "-c", script}));
    p.SetCaptureInputOutput(true);
    // After a failed start the process output holds the reason, so it is printed here. ASSERT_TRUE
    // leaves just this helper; the calling test goes on.
    ASSERT_TRUE(p.Exec()) << Str(p.GetProcessOutput());
}

// No child of this process is left, running or as a zombie.
bool NoChildrenLeft() {
    int st = 0;
    // With WNOHANG, waitpid returns 0 while a child runs and its ID once it has ended, which also
    // collects it. Only -1 with ECHILD means there is none.
    return waitpid(-1, &st, WNOHANG) < 0 && errno == ECHILD;
}

}  // namespace

TEST(CVRProcessSplit, CommandLines) {
    // Quotes group blanks and are dropped, and quoted and bare pieces that touch form one
    // argument: a"b c"d gives "ab cd". Runs of blanks add no empty arguments, but a pair of quotes
    // with nothing inside does.
    struct Row {
        const char* line;
        std::vector<std::string> args;
    } rows[] = {
        {"/usr/bin/diff -u \"my file\" b", {"/usr/bin/diff", "-u", "my file", "b"}},
        {"/bin/echo  a   b ", {"/bin/echo", "a", "b"}},
        {"  /bin/echo", {"/bin/echo"}},
        {"/bin/echo a\"b c\"d", {"/bin/echo", "ab cd"}},
        {"/bin/echo \"\"", {"/bin/echo", ""}},
        {"", {}},
    };
    for (const auto& r : rows) {
        CZQStringList l;
        CVRProcess::SplitCommandLine(CZQString(r.line), l);
        EXPECT_EQ(Vec(l), r.args) << r.line;
    }
}

TEST(CVRProcessStart, MissingProgramMakesNoChild) {
    // A program that is not there is refused before any child is made; a
    // folder passes the check for execute permission and fails to load.
    tmoxtest::TempDir folder;
    struct Row {
        std::string line;
        std::string output;
    } rows[] = {
        {"/nonexistent/tool -x", "Could not start process: Could not find executable: /nonexistent/tool"},
        {folder.path() + " -x", "Could not start process: Unable to exec()."},
    };
    for (const Row& r : rows) {
        CVRProcess p(CZQString(r.line.c_str()), true, false, false);
        EXPECT_FALSE(p.Exec()) << r.line;
        EXPECT_EQ(Str(p.GetProcessOutput()), r.output);
        // A failed start leaves the object as if nothing had run: ID 0 and return value -1.
        EXPECT_EQ(p.GetProcessID(), 0) << r.line;
        EXPECT_EQ(p.GetProcessReturnValue(), -1) << r.line;
        EXPECT_TRUE(NoChildrenLeft()) << r.line;
    }
}

TEST(CVRProcessStart, AlreadyRunning) {
    CVRProcess p;
    // exec replaces the shell with sleep, so there is a single process to end.
    StartShell(p, "exec sleep 10");
    // The refusal replaces the process output with its message but leaves the running child alone,
    // so ForceQuit still has one to end and collect.
    EXPECT_FALSE(p.StartProcess());
    EXPECT_EQ(Str(p.GetProcessOutput()), "Could not start process: Process already running.");
    p.ForceQuit();
    EXPECT_TRUE(NoChildrenLeft());
}

TEST(CVRProcessRun, OutputAndExitStatus) {
    // The status as a signed byte, and the exit code as it is (0 to 255).
    struct Row {
        const char* script;
        const char* output;
        int status;
        int code;
    } rows[] = {
        {"echo hello; echo oops >&2; exit 3", "hello\noops\n", 3, 3},
        {"printf abc; exit 255", "abc", -1, 255},
        {"exit 0", "", 0, 0},
        {"exit 128", "", -128, 128},
        {"kill -9 $$", "", -1, -1},  // ended by a signal: not a success
    };
    for (const auto& r : rows) {
        CVRProcess p;
        EXPECT_EQ(p.GetProcessExitCode(), -1);
        StartShell(p, r.script);
        // A limit of 0 is not an immediate timeout: the call is expected to last until the child
        // has ended.
        EXPECT_TRUE(p.WaitForProcessToComplete(0)) << r.script;
        EXPECT_EQ(Str(p.GetProcessOutput()), r.output) << r.script;
        EXPECT_EQ(p.GetProcessReturnValue(), r.status) << r.script;
        EXPECT_EQ(p.GetProcessExitCode(), r.code) << r.script;
        EXPECT_EQ(p.GetProcessID(), 0);
        EXPECT_FALSE(p.IsProcessRunning());
    }
    EXPECT_TRUE(NoChildrenLeft());
}

TEST(CVRProcessRun, OutputLargerThanAPipeIsCollectedWhileWaiting) {
    // 1 MiB: the child blocks on a full pipe unless the wait drains it.
    CVRProcess p;
    // tr turns 1048576 zero bytes into 'y' and echo adds a line end, 1048577 bytes in all. The
    // first byte that is not 'y' must thus be at index 1048576; a lost or changed byte would move
    // it.
    StartShell(p, "head -c 1048576 /dev/zero | tr '\\0' y; echo; exit 4");
    // The limit turns a blocked child into a failed test instead of a hang.
    ASSERT_TRUE(p.WaitForProcessToComplete(30));
    const std::string out = Str(p.GetProcessOutput());
    EXPECT_EQ(out.size(), 1048577u);
    EXPECT_EQ(out.find_first_not_of('y'), 1048576u);
    EXPECT_EQ(p.GetProcessReturnValue(), 4);
    EXPECT_TRUE(NoChildrenLeft());
}

TEST(CVRProcessRun, IgnoredStandardError) {
    CVRProcess p;
    p.SetIgnoreStdErr(true);
    // Redirections work from left to right. In the last echo, output first goes to the child's
    // standard error and only then is descriptor 2 sent to /dev/null, so "err2" does reach the
    // standard error that has to be ignored.
    StartShell(p, "echo out; echo err >/dev/null 2>&1; echo err2 >&2 2>/dev/null; exit 0");
    ASSERT_TRUE(p.WaitForProcessToComplete(0));
    EXPECT_EQ(Str(p.GetProcessOutput()), "out\n");
}

TEST(CVRProcessRun, ArgumentsReachTheProgramUnchanged) {
    // Quotes, blanks, ';' and shell syntax in an argument stay one argument.
    const std::string hostile = "my \"file\" ; touch pwned $(id) `id` | x";
    CVRProcess p;
    // printf repeats its format for further arguments, so text that had been split would come back
    // in several pairs of brackets. No shell is involved, hence nothing in the text is expanded.
    p.SetArguments(Args({"/usr/bin/printf", "[%s]", hostile}));
    p.SetCaptureInputOutput(true);
    ASSERT_TRUE(p.Exec());
    ASSERT_TRUE(p.WaitForProcessToComplete(0));
    EXPECT_EQ(Str(p.GetProcessOutput()), "[" + hostile + "]");
}

TEST(CVRProcessRun, Environment) {
    {
        CVRProcess p;
        // Without added variables the child's environment is empty: nothing is inherited from this
        // process.
        p.SetArguments(Args({"/usr/bin/env"}));
        p.SetCaptureInputOutput(true);
        ASSERT_TRUE(p.Exec());
        ASSERT_TRUE(p.WaitForProcessToComplete(0));
        EXPECT_EQ(Str(p.GetProcessOutput()), "");
    }
    {
        CVRProcess p;
        // An empty value is refused and leaves no entry, as the output of env below shows.
        EXPECT_FALSE(p.AddEnvironmentVar(CZQString("A"), CZQString("")));
        EXPECT_TRUE(p.AddEnvironmentVar(CZQString("TMOX_A"), CZQString("x y")));
        p.SetArguments(Args({"/usr/bin/env"}));
        p.SetCaptureInputOutput(true);
        ASSERT_TRUE(p.Exec());
        ASSERT_TRUE(p.WaitForProcessToComplete(0));
        EXPECT_EQ(Str(p.GetProcessOutput()), "TMOX_A=x y\n");
    }
    {
        // A removed name goes wherever it is in the list; others stay.
        CVRProcess p;
        // Adding a name twice keeps both entries, so the list holds TMOX_A=1, TMOX_AB=2 and
        // TMOX_A=3. One removal takes the first and the third. The name has to match in full, so
        // TMOX_AB stays, and a second removal finds nothing.
        p.AddEnvironmentVar(CZQString("TMOX_A"), CZQString("1"));
        p.AddEnvironmentVar(CZQString("TMOX_AB"), CZQString("2"));
        p.AddEnvironmentVar(CZQString("TMOX_A"), CZQString("3"));
        EXPECT_TRUE(p.RemoveEnvironmentVar(CZQString("TMOX_A")));
        EXPECT_FALSE(p.RemoveEnvironmentVar(CZQString("TMOX_A")));
        EXPECT_FALSE(p.RemoveEnvironmentVar(CZQString("")));
        EXPECT_EQ(Vec(p.GetEnvironment()), std::vector<std::string>{"TMOX_AB=2"});
    }
    {
        // Set before the current environment is added to the list, because the child sees what the
        // list holds.
        setenv("TMOX_PROBE", "seen", 1);
        CVRProcess p;
        EXPECT_TRUE(p.AddCurrentProcessEnvToEnvList());
        StartShell(p, "printf %s \"$TMOX_PROBE\"");
        ASSERT_TRUE(p.WaitForProcessToComplete(0));
        EXPECT_EQ(Str(p.GetProcessOutput()), "seen");
        unsetenv("TMOX_PROBE");
    }
}

TEST(CVRProcessTalk, WriteAndReadLines) {
    CVRProcess p;
    // The script reads two lines before it prints, so both writes must come before the first
    // ReadLine; otherwise each side would wait for the other until the time limit.
    StartShell(p, "read a; read b; printf 'got:%s\\n%s\\n' \"$a\" \"$b\"; printf tail");
    ASSERT_TRUE(p.WriteLine(CZQString("first")));
    // WriteStdIn sends the bytes as given, so the line end is part of the 7. WriteLine above adds
    // its own.
    ASSERT_TRUE(p.WriteStdIn("second\n", 7));
    CZQString one, two, three;
    ASSERT_TRUE(p.ReadLine(one, 5));
    EXPECT_EQ(Str(one), "got:first");
    ASSERT_TRUE(p.ReadLine(two, 5));
    EXPECT_EQ(Str(two), "second");
    // The output ends without a line end: false, with the text appended.
    EXPECT_FALSE(p.ReadLine(three, 5));
    EXPECT_EQ(Str(three), "tail");
    EXPECT_TRUE(p.WaitForProcessToComplete(0));
    EXPECT_EQ(p.GetProcessReturnValue(), 0);
}

// The socket descriptors this process holds.
std::vector<int> OpenSockets() {
    std::vector<int> fds;
    char link[256];
    // Starts after the three standard streams. Descriptors from 1024 on are not looked at.
    for (int fd = 3; fd < 1024; ++fd) {
        const std::string mine = "/proc/self/fd/" + std::to_string(fd);
        // readlink writes no terminating NUL, so the text is built from the returned length. For a
        // socket the link reads "socket:" and a number.
        const ssize_t n = ::readlink(mine.c_str(), link, sizeof link - 1);
        if (n > 0 && std::string(link, static_cast<size_t>(n)).compare(0, 7, "socket:") == 0)
            fds.push_back(fd);
    }
    return fds;
}

// Bytes already read after a line are never lost, even when the descriptor
// cannot be read any more.
TEST(CVRProcessTalk, ReadLineKeepsTheRemainderWhenTheDescriptorFails) {
    // Taken before the start, so that sockets opened earlier are not mistaken for the object's
    // own.
    const std::vector<int> before = OpenSockets();
    CVRProcess p;
    // The final read keeps the child alive, so the end of the output cannot come from its exit.
    // The first ReadLine takes in "two" along with "one" and has to keep it for the next call.
    StartShell(p, "printf 'one\\ntwo'; read never");
    CZQString one, two;
    ASSERT_TRUE(p.ReadLine(one, 5));
    EXPECT_EQ(Str(one), "one");
    // The object's own ends of the child's input and output go.
    std::vector<int> ends;
    for (int fd : OpenSockets())
        if (std::find(before.begin(), before.end(), fd) == before.end()) ends.push_back(fd);
    ASSERT_EQ(ends.size(), 2u);
    for (int fd : ends) ASSERT_EQ(::close(fd), 0);
    // Reading a closed descriptor fails, so "two" can come only from the bytes kept earlier. As at
    // the end of the output, text without a line end gives false.
    EXPECT_FALSE(p.ReadLine(two, 5));
    EXPECT_EQ(Str(two), "two");
    // The numbers go back to open files, for the object's own closes.
    for (int fd : ends) {
        const int null = ::open("/dev/null", O_RDONLY);
        ASSERT_GE(null, 0);
        // open returns the lowest free number, which may be fd itself; then there is nothing to
        // move. Otherwise dup2 puts the file on that number, so the object's later close hits an
        // open descriptor that belongs to it.
        if (null != fd) {
            ASSERT_EQ(::dup2(null, fd), fd);
            ::close(null);
        }
    }
}

TEST(CVRProcessTalk, ReadExactBytesAndTheEnd) {
    CVRProcess p;
    StartShell(p, "printf 'abcdef'");
    char buf[4] = {0};
    ASSERT_TRUE(p.ReadStdOut(buf, 4, 5));
    // The buffer is filled to its last byte with no terminator, hence the explicit length.
    EXPECT_EQ(std::string(buf, 4), "abcd");
    // Only two bytes remain before the end of the output.
    EXPECT_FALSE(p.ReadStdOut(buf, 4, 5));
    EXPECT_TRUE(p.WaitForProcessToComplete(0));
}

TEST(CVRProcessTalk, WritingToAGoneChildFails) {
    CVRProcess p;
    StartShell(p, "exit 0");
    ASSERT_TRUE(p.WaitForProcessToComplete(0));
    // 1 MiB is more than a socket buffer usually holds, so the write cannot pass by being
    // buffered. SIGPIPE would end the test program by default; here the call must return false
    // instead.
    std::string big(1 << 20, 'x');
    EXPECT_FALSE(p.WriteStdIn(big.data(), big.size()));
}

TEST(CVRProcessStop, TimeLimitThenKill) {
    CVRProcess p;
    StartShell(p, "exec sleep 10");
    pid_t pid = p.GetProcessID();
    // Running into the limit returns false and does not touch the child, which keeps its ID.
    // ForceQuit then both ends and collects it, so no further wait is needed.
    EXPECT_FALSE(p.WaitForProcessToComplete(1));
    EXPECT_TRUE(p.IsProcessRunning());
    EXPECT_EQ(p.GetProcessID(), pid);
    p.ForceQuit();
    EXPECT_EQ(p.GetProcessID(), 0);
    EXPECT_EQ(p.GetProcessReturnValue(), -1);
    EXPECT_TRUE(NoChildrenLeft());
}

TEST(CVRProcessStop, TryQuitEndsTheWholeGroup) {
    CVRProcess p;
    // The shell waits for its own child; both are in the child's group.
    StartShell(p, "sleep 10; exit 0");
    p.TryQuit();
    EXPECT_TRUE(p.WaitForProcessToComplete(5));
    // If just the sleep were stopped, the shell would go on to "exit 0" and the value would be 0.
    // The -1 shows that the shell itself was ended by the signal.
    EXPECT_EQ(p.GetProcessReturnValue(), -1);
    EXPECT_TRUE(NoChildrenLeft());
}

TEST(CVRProcessSystem, StatusLimitAndStubbornChild) {
    // The call returns the child's own status, or -1 when the program cannot be started.
    EXPECT_EQ(CVRProcess::system(CZQString("/bin/sh -c \"exit 7\""), 0), 7);
    EXPECT_EQ(CVRProcess::system(CZQString("/nonexistent/x"), 0), -1);
    // Ignores SIGTERM: killed after the grace period, nothing left behind.
    EXPECT_EQ(CVRProcess::system(Args({"/bin/sh", "-c", "trap '' TERM; sleep 10"}), 1), -1);
    // A negative limit gives -1 as well, not the 0 with which the sleep would end on its own.
    EXPECT_EQ(CVRProcess::system(Args({"/bin/sh", "-c", "sleep 10"}), -1), -1);
    EXPECT_TRUE(NoChildrenLeft());
}

TEST(CVRProcessOutputFile, TruncatedAndPrivate) {
    tmoxtest::TempDir dir;
    // 100 bytes of old text against 6 new ones: without truncation 94 of the old bytes would still
    // follow "short".
    std::string out = dir.write("out.txt", std::string(100, 'z'));
    CVRProcess p;
    p.SetSendStdOutToFile(true);
    EXPECT_TRUE(p.SetStdOutFileName(CZQString::fromUTF8(out.c_str())));
    StartShell(p, "echo short");
    ASSERT_TRUE(p.WaitForProcessToComplete(0));
    EXPECT_EQ(tmoxtest::TempDir::read(out), "short\n");

    std::string fresh = dir.file("new.txt");
    CVRProcess q;
    q.SetSendStdOutToFile(true);
    q.SetStdOutFileName(CZQString::fromUTF8(fresh.c_str()));
    StartShell(q, "echo secret");
    ASSERT_TRUE(q.WaitForProcessToComplete(0));
    struct stat st;
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    // The mask drops the file type bits. A file the object creates itself is readable and writable
    // by its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(CVRProcessSignals, IgnoredSigchldStillGivesTheStatus) {
    // While SIGCHLD is ignored the kernel discards the status of ended children, and waiting finds
    // nothing. The status 5 depends on the default handling being restored, which the last check
    // confirms.
    signal(SIGCHLD, SIG_IGN);
    CVRProcess p;
    StartShell(p, "exit 5");
    ASSERT_TRUE(p.WaitForProcessToComplete(0));
    EXPECT_EQ(p.GetProcessReturnValue(), 5);
    struct sigaction now;
    sigaction(SIGCHLD, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST(CVRProcessDestroy, ChildOutlivingItsObjectIsCollected) {
    pid_t pid = 0;
    {
        CVRProcess p;
        StartShell(p, "sleep 0.3");
        pid = p.GetProcessID();
    }
    // Still running, not stopped by the destructor.
    EXPECT_EQ(kill(pid, 0), 0);
    // Once it ends it is collected: no zombie answers for it any more.
    bool gone = false;
    // At most 200 rounds of 50 ms, about 10 seconds. Signal 0 merely tests for existence and still
    // succeeds on a zombie, so ESRCH proves that the child was collected.
    for (int i = 0; i < 200 && !gone; ++i) {
        gone = kill(pid, 0) != 0 && errno == ESRCH;
        if (!gone) usleep(50000);
    }
    EXPECT_TRUE(gone);
}

TEST(CVRProcessQuote, EnsureQuoted) {
    // Text that both begins and ends with a quote stays as it is; other text gets one added at
    // both ends, so "a with a quote in front becomes ""a". A lone quote is its own beginning and
    // end and stays, as does empty text.
    struct Row {
        const char* in;
        const char* out;
    } rows[] = {{"", ""}, {"\"a b\"", "\"a b\""}, {"a b", "\"a b\""}, {"\"a", "\"\"a\""}, {"\"", "\""}};
    for (const auto& r : rows) {
        CZQString s(r.in);
        CVRProcess::EnsureQuoted(s);
        EXPECT_EQ(Str(s), r.out) << r.in;
    }
}
