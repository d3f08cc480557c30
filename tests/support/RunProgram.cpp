/*
 * Starts child processes and collects what they show, over three pipes or on a pseudo-terminal
 * where questions get typed answers. The parent loops on poll, moves bytes as descriptors become
 * ready, then reaps the child and turns its wait status into exitCode. The terminal run also reads
 * the echo flag and /proc to tell when an answer may be typed and when the program is stuck. A
 * stuck run is reported through one process-wide reporter, which must be set before the run to
 * receive it.
 */
#include "support/RunProgram.h"

#include <cctype>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace tmoxtest {

std::string TmoxBuildDir() { return TMOX_BUILD_DIR; }

std::string TmoxProgramPath() { return TmoxBuildDir() + "/cli/tmox"; }

ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                         const std::string& stdinBytes, const std::vector<std::string>& extraEnv) {
    ProgramResult result;
    int in[2], out[2], err[2];
    // Close-on-exec keeps the parent's ends out of the new program: with in[1] inherited, it would
    // hold its own standard input open and never read end of file. The dup2 copies at 0, 1 and 2
    // do not carry the flag.
    if (pipe2(in, O_CLOEXEC) != 0) return result;
    if (pipe2(out, O_CLOEXEC) != 0) return result;
    if (pipe2(err, O_CLOEXEC) != 0) return result;

    // The string vectors own the text and are complete before a pointer into them is taken, since
    // growth would move the strings. All of it is built before fork, leaving the child just dup2
    // and execve.
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    for (const std::string& e : extraEnv) envStrings.push_back(e);
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::vector<std::string> argStrings;
    argStrings.push_back(path);
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStrings) argv.push_back(&a[0]);
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0) return result;
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        execve(path.c_str(), argv.data(), envp.data());
        // Reached when execve fails, so a missing program gives exit code 127, not -1. _exit
        // leaves the stdio buffers and exit handlers copied from the parent alone.
        _exit(127);
    }
    // The parent must drop its copies of the child's ends: a read of out[0] or err[0] reports end
    // of file once no write end is left open.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // A child that exits before reading all its input then makes write fail with EPIPE instead of
    // ending the test process. The setting outlasts this call.
    signal(SIGPIPE, SIG_IGN);

    size_t written = 0;
    int inFd = in[1];
    if (stdinBytes.empty()) {
        close(inFd);
        inFd = -1;
    }
    bool outOpen = true, errOpen = true;
    char buf[4096];
    while (outOpen || errOpen || inFd >= 0) {
        pollfd fds[3];
        int n = 0;
        // Closed descriptors take no slot, so positions shift: with out closed, err is at 0 and
        // the input at 1. An index of -1 means not polled this round.
        int outIdx = -1, errIdx = -1, inIdx = -1;
        if (outOpen) { fds[n] = {out[0], POLLIN, 0}; outIdx = n++; }
        if (errOpen) { fds[n] = {err[0], POLLIN, 0}; errIdx = n++; }
        if (inFd >= 0) { fds[n] = {inFd, POLLOUT, 0}; inIdx = n++; }
        int ready = poll(fds, static_cast<nfds_t>(n), 30000);
        if (ready < 0 && errno == EINTR) continue;
        // The 30 seconds start anew each round, so they bound a silence and not the whole run. A
        // child killed here ends by signal, which gives exitCode -1 below.
        if (ready <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        // Any event leads to a read, not just POLLIN: a closed write end may show as POLLHUP
        // alone, and the read that then returns 0 is what clears outOpen.
        if (outIdx >= 0 && fds[outIdx].revents) {
            ssize_t r = read(out[0], buf, sizeof buf);
            if (r > 0) result.out.append(buf, static_cast<size_t>(r)); else outOpen = false;
        }
        if (errIdx >= 0 && fds[errIdx].revents) {
            ssize_t r = read(err[0], buf, sizeof buf);
            if (r > 0) result.err.append(buf, static_cast<size_t>(r)); else errOpen = false;
        }
        if (inIdx >= 0 && fds[inIdx].revents) {
            // An event without POLLOUT means the reader is gone; -1 sends it to the close below. A
            // short write goes on from written in a later round.
            ssize_t w = (fds[inIdx].revents & POLLOUT)
                            ? write(inFd, stdinBytes.data() + written, stdinBytes.size() - written)
                            : -1;
            if (w > 0) written += static_cast<size_t>(w);
            if (w <= 0 || written == stdinBytes.size()) {
                close(inFd);
                inFd = -1;
            }
        }
    }
    if (inFd >= 0) close(inFd);
    close(out[0]);
    close(err[0]);
    int status = 0;
    struct rusage usage = {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.peakKb = usage.ru_maxrss;
    return result;
}

// Whether the terminal behind a pseudo-terminal's master echoes input.
static bool EchoIsOn(int master) {
    // Attributes that cannot be read count as echo on, which holds a password answer back.
    struct termios t;
    return tcgetattr(master, &t) != 0 || (t.c_lflag & ECHO) != 0;
}

namespace {

RunFailureReporter gFailureReporter = nullptr;

void ReportFailure(const std::string& text) {
    if (gFailureReporter) {
        gFailureReporter(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

// Whether a thread of the process sits in read() on the terminal named
// slave: the program waits for typed input. False when the kernel does not
// tell (the deadline of the caller still applies).
bool WaitsForTerminalInput(pid_t pid, const std::string& slave) {
    const std::string proc = "/proc/" + std::to_string(pid);
    DIR* tasks = ::opendir((proc + "/task").c_str());
    if (!tasks) return false;
    bool waiting = false;
    while (const struct dirent* task = ::readdir(tasks)) {
        if (task->d_name[0] == '.') continue;
        std::FILE* f = std::fopen((proc + "/task/" + task->d_name + "/syscall").c_str(), "r");
        if (!f) continue;
        long number = -1;
        unsigned long fd = 0;
        // "NUMBER ARG1 ..." while in a system call; "running" otherwise.
        const bool inCall = std::fscanf(f, "%ld 0x%lx", &number, &fd) == 2;
        std::fclose(f);
        // On x86-64, where SYS_read is 0, a thread reading descriptor 0 shows a line that begins
        // "0 0x0". For "running" the scan matches no number, so inCall is false.
        if (!inCall || number != SYS_read) continue;
        char target[256];
        // readlink adds no terminating zero, hence the length n. Comparing link targets leaves out
        // a thread that reads a pipe or a file.
        const ssize_t n = ::readlink((proc + "/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, static_cast<size_t>(n)) == slave) {
            waiting = true;
            break;
        }
    }
    ::closedir(tasks);
    return waiting;
}

}  // namespace

RunFailureReporter SetRunFailureReporter(RunFailureReporter report) {
    const RunFailureReporter before = gFailureReporter;
    gFailureReporter = report;
    return before;
}

// Each round first tries to type the answer that is due, then polls for output; only a quiet poll
// leads to the checks for an ended, waiting or silent program.
ProgramResult RunOnTerminal(const std::vector<std::string>& args,
                            const std::vector<std::pair<std::string, std::string>>& answers) {
    using Clock = std::chrono::steady_clock;
    // How long the program may wait for typed input that no answer gives
    // (the kernel's handing over of typed bytes takes far less), and how
    // long it may show nothing while not waiting for input (a hang).
    const auto kUnansweredFor = std::chrono::seconds(2);
    const auto kSilentFor = std::chrono::seconds(60);
    ProgramResult result;
    int master = -1;
    const std::string program = tmoxtest::TmoxProgramPath();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) return result;
    if (pid == 0) {
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    const char* slaveName = ::ptsname(master);
    const std::string slave = slaveName ? slaveName : "";
    char buf[4096];
    size_t next = 0, from = 0;
    auto lastChange = Clock::now();         // output shown or input typed
    auto waitingSince = Clock::time_point();  // the program sits reading the terminal
    bool waiting = false, ended = false, reaped = false;
    int status = 0;
    const char* stuck = nullptr;
    for (;;) {
        bool typable = false;
        if (next < answers.size()) {
            // The search starts after the last answered question, so a repeated one must show
            // again. "Reason: " found at 40 sets from to 48, and the next search begins there.
            const size_t at = result.out.find(answers[next].first, from);
            // A password question turns the echo off after it is shown, and
            // doing so drops what was typed before: wait for that first.
            std::string question = answers[next].first;
            for (char& c : question) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const bool unseen = question.find("password") != std::string::npos;
            typable = at != std::string::npos;
            if (typable && !(unseen && EchoIsOn(master))) {
                from = at + answers[next].first.size();
                // An empty input types nothing: the pair just waits for its text to show and moves
                // from past it.
                const std::string& input = answers[next].second;
                if (::write(master, input.data(), input.size()) < 0) result.err = "cannot type";
                ++next;
                lastChange = Clock::now();
                waiting = false;
                continue;  // the next question may have arrived already
            }
        }
        struct pollfd p = {master, POLLIN, 0};
        // With the question shown but the echo still on, no further output may come to wake poll,
        // so the echo is looked at again after 10 ms.
        const int ready = ::poll(&p, 1, typable ? 10 : 100);
        if (ready < 0 && errno == EINTR) continue;
        if (ready > 0) {
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) {
                ended = true;  // every holder of the terminal closed it
                break;
            }
            result.out.append(buf, static_cast<size_t>(n));
            lastChange = Clock::now();
            waiting = false;
            continue;
        }
        // Nothing shown: has the program ended (a child of its own may hold
        // the terminal), does it wait for input no answer gives, or hang?
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            reaped = true;
            break;
        }
        const auto now = Clock::now();
        if (!WaitsForTerminalInput(pid, slave)) {
            waiting = false;
        } else if (!waiting) {
            waiting = true;
            waitingSince = now;
        }
        // Both times must pass, so input just typed gets time to be read. With the last output at
        // 0 s and the first sighting in read() at 0.1 s, the run is stuck from 2.1 s on.
        if (waiting && now - waitingSince >= kUnansweredFor && now - lastChange >= kUnansweredFor) {
            stuck = "waits for input that the test does not type";
            break;
        }
        if (now - lastChange >= kSilentFor) {
            stuck = "showed nothing for 60 seconds";
            break;
        }
    }
    // The kill comes before the blocking waitpid below, which would otherwise wait for a program
    // that does not end. A reaped pid may already belong to another process.
    if (stuck && !reaped) ::kill(pid, SIGKILL);
    if (!ended) {
        // What the program left on the terminal before it ended.
        for (;;) {
            // A zero timeout takes just what is there already, since a child of the program may
            // still hold the terminal open.
            struct pollfd p = {master, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0) break;
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) break;
            result.out.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(master);
    if (!reaped) {
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (stuck) {
        std::string command = "tmox";
        for (const std::string& a : args) command += " " + a;
        std::string text = command + ": the program " + stuck + ", and was ended; ";
        text += next < answers.size() ? "the answer waits for \"" + answers[next].first + "\""
                                      : std::string("every answer was typed");
        text += ". The screen so far:\n" + result.out;
        ReportFailure(text);
        result.err += text;
        result.exitCode = -1;
        return result;
    }
    // A program ended by a signal keeps the initial -1.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

ProgramResult RunOnTerminal(const std::vector<std::string>& args, const std::string& question,
                            const std::string& input) {
    return RunOnTerminal(args, {{question, input}});
}

ProgramResult RunAnswering(const std::vector<std::string>& args,
                           const std::vector<std::pair<std::string, std::string>>& answers) {
    // The two streams come through separate pipes, so their order in time is lost; err keeps its
    // own copy.
    if (!answers.empty()) return RunOnTerminal(args, answers);
    ProgramResult result = RunProgram(TmoxProgramPath(), args);
    result.out += result.err;
    return result;
}

// The third pair types nothing: it makes the refusal message show before the second "Password: "
// is sought. The given password must differ from "wrong" for the first try to be refused.
std::vector<std::pair<std::string, std::string>> SignatureRefusedThenGiven(const std::string& password) {
    return {{"Password: ", "wrong\n"},
            {"Reason: ", "release\n"},
            {"The electronic signature is not valid.", ""},
            {"Password: ", password + "\n"},
            {"Reason: ", "release\n"}};
}

}  // namespace tmoxtest
