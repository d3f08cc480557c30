#include "foundation/files/CVRProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQPathHelpers.h"

extern char** environ;

namespace {

const char* kStartFailure = "Could not start process: ";
const unsigned int kPollMs = 500;
const int kDefaultReadLimit = 30;

void SetText(CZQString& out, const std::string& s) { ZQSetBytes(out, s.data(), s.size()); }

std::string Bytes(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// An ignored SIGCHLD lets the system reap children itself, so no status could
// ever be collected: set it back to the default. This is process-wide. A
// handler someone installed is left in place.
void EnsureChildrenCanBeWaitedFor() {
    struct sigaction current;
    if (sigaction(SIGCHLD, nullptr, &current) != 0) return;
    if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) {
        struct sigaction dfl;
        std::memset(&dfl, 0, sizeof dfl);
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        sigaction(SIGCHLD, &dfl, nullptr);
    }
}

int WaitNoHang(pid_t pid, int& status) {
    for (;;) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r < 0 && errno == EINTR) continue;
        return static_cast<int>(r);
    }
}

int WaitBlocking(pid_t pid, int& status) {
    for (;;) {
        pid_t r = waitpid(pid, &status, 0);
        if (r < 0 && errno == EINTR) continue;
        return static_cast<int>(r);
    }
}

// Status as the exit code byte read as a signed number; a child ended by a
// signal did not succeed and reads as -1.
int StatusFromWait(int status) {
    if (WIFEXITED(status)) return static_cast<int>(static_cast<signed char>(WEXITSTATUS(status)));
    return -1;
}

// A child that outlives its object is collected by a small waiter so that it
// never remains as a zombie.
void ReapLater(pid_t pid) {
    try {
        std::thread([pid] {
            int st = 0;
            WaitBlocking(pid, st);
        }).detach();
    } catch (...) {
        // No thread to spare: the child is collected when this process ends.
    }
}

long long NowMs() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Waits up to ms for data (or the end) on fd.
void WaitReadable(int fd, int ms) {
    struct pollfd p;
    p.fd = fd;
    p.events = POLLIN;
    p.revents = 0;
    poll(&p, 1, ms);
}

}  // namespace

// ---------------------------------------------------------------- set-up

CVRProcess::CVRProcess() {}

CVRProcess::CVRProcess(const CZQString& commandLine, bool captureInputOutput, bool sendStdOutToFile,
                       bool ignoreStdErr)
    : m_commandLine(commandLine),
      m_sendToFile(sendStdOutToFile),
      m_capture(captureInputOutput),
      m_ignoreStdErr(ignoreStdErr) {}

CVRProcess::~CVRProcess() {
    if (m_pid > 0 && m_capture) CheckAndGetProcessOutput();
    m_env.EmptyListAndDeleteContents();
    CloseDescriptors();
    if (m_pid > 0 && !PollChild()) ReapLater(m_pid);
}

bool CVRProcess::SetCommandLine(const CZQString& commandLine) {
    m_commandLine = commandLine;
    ClearArguments();
    return !commandLine.IsEmpty();
}

void CVRProcess::SetArguments(const CZQStringList& arguments) {
    ClearArguments();
    m_args.AddStringListToList(arguments);
    m_useArgs = true;
}

void CVRProcess::AddArgument(const CZQString& argument) {
    m_args.AddStringToList(argument);
    m_useArgs = true;
}

void CVRProcess::ClearArguments() {
    m_args.EmptyListAndDeleteContents();
    m_useArgs = false;
}

bool CVRProcess::SetStdOutFileName(const CZQString& name) {
    m_outFileName = name;
    return !name.IsEmpty();
}

bool CVRProcess::AddEnvironmentVar(const CZQString& name, const CZQString& value) {
    if (name.IsEmpty() || value.IsEmpty()) return false;
    CZQString entry(name);
    entry.Append("=");
    entry.Append(value);
    return m_env.AddStringToList(entry);
}

bool CVRProcess::RemoveEnvironmentVar(const CZQString& name) {
    if (name.IsEmpty()) return false;
    const std::string prefix = Bytes(name) + "=";
    bool removed = false;
    for (uint32_t i = m_env.GetCount(); i >= 1; --i) {
        const CZQString* entry = m_env.GetStringAt(i);
        if (entry && Bytes(*entry).compare(0, prefix.size(), prefix) == 0) {
            m_env.DeleteStringAt(i);
            removed = true;
        }
    }
    return removed;
}

bool CVRProcess::AddCurrentProcessEnvToEnvList() {
    if (!environ) return AddCurrentProcessPathToEnvList();
    bool ok = true;
    for (char** e = environ; *e; ++e) {
        CZQString entry;
        ZQSetBytes(entry, *e, std::strlen(*e));
        if (!m_env.AddStringToList(entry)) ok = false;
    }
    return ok;
}

bool CVRProcess::AddCurrentProcessPathToEnvList() {
    bool ok = true;
    static const char* const kNames[] = {"PATH", "LD_LIBRARY_PATH"};
    for (const char* name : kNames) {
        const char* v = getenv(name);
        if (!v) {
            ok = false;
            continue;
        }
        std::string entry = std::string(name) + "=" + v;
        CZQString s;
        SetText(s, entry);
        if (!m_env.AddStringToList(s)) ok = false;
    }
    return ok;
}

void CVRProcess::Init() {
    m_sendToFile = false;
    m_capture = false;
    m_ignoreStdErr = false;
    m_statusKnown = false;
    m_exitStatus = -1;
    m_exitCode = -1;
    m_pid = 0;
    m_childIn = m_parentWrite = m_parentRead = m_childOut = m_outFile = -1;
}

// ---------------------------------------------------------------- splitting

void CVRProcess::SplitCommandLine(const CZQString& commandLine, CZQStringList& arguments) {
    std::string text = Bytes(commandLine);
    std::string current;
    bool inQuotes = false, have = false;
    for (char c : text) {
        if (c == '"') {
            inQuotes = !inQuotes;
            have = true;
            continue;
        }
        if (c == ' ' && !inQuotes) {
            if (have) {
                CZQString a;
                SetText(a, current);
                arguments.AddStringToList(a);
            }
            current.clear();
            have = false;
            continue;
        }
        current += c;
        have = true;
    }
    if (have) {
        CZQString a;
        SetText(a, current);
        arguments.AddStringToList(a);
    }
}

// ---------------------------------------------------------------- running

bool CVRProcess::Exec() {
    m_output = "";
    if (m_capture && !CreateHandles()) return false;
    return StartProcess();
}

bool CVRProcess::CreateHandles() {
    if (!m_capture) return true;
    int in[2], out[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0) return false;
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, out) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    CloseDescriptors();
    m_childIn = in[0];
    m_parentWrite = in[1];
    m_parentRead = out[0];
    m_childOut = out[1];
    if (m_sendToFile && !m_outFileName.IsEmpty()) {
        m_outFile = ::open(m_outFileName.GetSafeStringPtr(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0600);
        if (m_outFile < 0) {
            CloseDescriptors();
            return false;
        }
    }
    return true;
}

bool CVRProcess::StartProcess() {
    if (m_pid > 0) {
        m_output = kStartFailure;
        m_output.Append("Process already running.");
        return false;
    }
    CZQStringList split;
    const CZQStringList* args = &m_args;
    if (!m_useArgs) {
        SplitCommandLine(m_commandLine, split);
        args = &split;
    }
    if (args->GetCount() == 0 || !zq_access(*args->GetStringAt(1), 'x')) {
        m_output = kStartFailure;
        m_output.Append("Could not find executable: ");
        if (args->GetCount() > 0) m_output.Append(*args->GetStringAt(1));
        return false;
    }

    std::vector<std::string> argStore, envStore;
    for (uint32_t i = 1; i <= args->GetCount(); ++i) argStore.push_back(Bytes(*args->GetStringAt(i)));
    for (uint32_t i = 1; i <= m_env.GetCount(); ++i) envStore.push_back(Bytes(*m_env.GetStringAt(i)));
    std::vector<char*> argv, envp;
    for (auto& s : argStore) argv.push_back(&s[0]);
    argv.push_back(nullptr);
    for (auto& s : envStore) envp.push_back(&s[0]);
    envp.push_back(nullptr);

    EnsureChildrenCanBeWaitedFor();

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // The child leads a new process group, so stopping it stops its own
    // children too; signals this process ignores are not passed on to it.
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGHUP);
    sigemptyset(&none);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    if (m_capture && m_childIn >= 0 && m_childOut >= 0) {
        posix_spawn_file_actions_adddup2(&actions, m_childIn, 0);
        posix_spawn_file_actions_adddup2(&actions, m_outFile >= 0 ? m_outFile : m_childOut, 1);
        if (!m_ignoreStdErr) posix_spawn_file_actions_adddup2(&actions, m_childOut, 2);
    }
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        m_output = kStartFailure;
        if (rc == EAGAIN || rc == ENOMEM) {
            m_output.Append("Unable to fork(): ");
            m_output.Append(CZQString(rc));
        } else {
            m_output.Append("Unable to exec().");
        }
        return false;
    }
    m_pid = pid;
    m_statusKnown = false;
    m_exitStatus = -1;
    m_exitCode = -1;
    // The child holds its own copies now; closing ours lets reads see the end
    // of its output once it has gone.
    CloseFd(m_childIn);
    CloseFd(m_childOut);
    CloseFd(m_outFile);
    return true;
}

void CVRProcess::RecordStatus(int waitStatus) {
    if (!m_statusKnown) {
        m_exitStatus = StatusFromWait(waitStatus);
        m_exitCode = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
        m_statusKnown = true;
    }
    m_pid = 0;
}

bool CVRProcess::PollChild() {
    if (m_pid <= 0) return true;
    int st = 0;
    int r = WaitNoHang(m_pid, st);
    if (r == m_pid) {
        RecordStatus(st);
        return true;
    }
    if (r < 0 && errno == ECHILD) {
        // Collected elsewhere (a SIGCHLD handler of another part of the process).
        m_statusKnown = true;
        m_exitStatus = -1;
        m_exitCode = -1;
        m_pid = 0;
        return true;
    }
    return false;
}

bool CVRProcess::IsProcessRunning() {
    if (m_pid <= 0) return false;
    if (m_capture) CheckAndGetProcessOutput();
    return !PollChild();
}

void CVRProcess::PauseForChild(unsigned int ms) {
    // A process descriptor becomes readable when the child ends; without one
    // (an old kernel) the step is a plain sleep.
    int pidFd = -1;
#ifdef SYS_pidfd_open
    pidFd = static_cast<int>(::syscall(SYS_pidfd_open, m_pid, 0));
#endif
    if (pidFd < 0) {
        zq_sleepmilliseconds(ms);
        return;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        struct pollfd fds[2] = {{pidFd, POLLIN, 0}, {m_capture ? m_parentRead : -1, POLLIN, 0}};
        const int ready = ::poll(fds, 2, static_cast<int>(left));
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        if (fds[0].revents) break;
        // Output: collect it so a child writing much never blocks on a full pipe.
        if (fds[1].revents) {
            CheckAndGetProcessOutput();
            if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) {
                // The pipe is closed: only the process descriptor is left to watch.
                const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
                                      end - std::chrono::steady_clock::now())
                                      .count();
                if (rest > 0) {
                    struct pollfd only = {pidFd, POLLIN, 0};
                    ::poll(&only, 1, static_cast<int>(rest));
                }
                break;
            }
        }
    }
    ::close(pidFd);
}

bool CVRProcess::WaitForProcessToComplete(int limitSeconds) {
    if (m_pid <= 0 || limitSeconds < 0) return false;
    unsigned long long slept = 0;
    for (;;) {
        if (m_capture) CheckAndGetProcessOutput();
        if (PollChild()) {
            if (m_capture) CheckAndGetProcessOutput();
            return true;
        }
        if (limitSeconds > 0 && slept >= static_cast<unsigned long long>(limitSeconds) * 1000) return false;
        PauseForChild(kPollMs);
        slept += kPollMs;
        if (m_capture) CheckAndGetProcessOutput();
    }
}

int CVRProcess::GetProcessExitCode() {
    GetProcessReturnValue();
    return m_statusKnown ? m_exitCode : -1;
}

int CVRProcess::GetProcessReturnValue() {
    if (m_statusKnown) return m_exitStatus;
    if (m_pid > 0) PollChild();
    return m_statusKnown ? m_exitStatus : -1;
}

bool CVRProcess::CheckAndGetProcessOutput() {
    if (!m_capture) return true;
    if (m_parentRead < 0) return false;
    int waiting = 0;
    if (ioctl(m_parentRead, FIONREAD, &waiting) != 0) return false;
    if (waiting <= 0) return true;
    std::string buf(static_cast<size_t>(waiting), '\0');
    size_t got = 0;
    while (got < buf.size()) {
        ssize_t r = ::read(m_parentRead, &buf[got], buf.size() - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return false;
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    buf.resize(got);
    size_t nul = buf.find('\0');
    if (nul != std::string::npos) buf.resize(nul);
    if (!buf.empty()) m_output.AppendRawBytes(buf.data(), static_cast<int>(buf.size()));
    return true;
}

void CVRProcess::SignalGroup(int sig) {
    if (m_pid <= 0) return;
    // The child leads its own group; once the group is gone nothing is sent.
    if (getpgid(m_pid) == m_pid) ::kill(-m_pid, sig);
}

void CVRProcess::TryQuit() { SignalGroup(SIGTERM); }

void CVRProcess::ForceQuit() {
    if (m_pid <= 0) return;
    SignalGroup(SIGKILL);
    int st = 0;
    if (WaitBlocking(m_pid, st) == m_pid) RecordStatus(st);
    else {
        m_statusKnown = true;
        m_exitStatus = -1;
        m_exitCode = -1;
        m_pid = 0;
    }
}

int CVRProcess::system(const CZQString& commandLine, int limitSeconds) {
    CZQStringList args;
    SplitCommandLine(commandLine, args);
    return system(args, limitSeconds);
}

int CVRProcess::system(const CZQStringList& arguments, int limitSeconds) {
    CVRProcess p;
    p.SetArguments(arguments);
    p.AddCurrentProcessEnvToEnvList();
    if (!p.Exec()) return -1;
    if (limitSeconds >= 0 && p.WaitForProcessToComplete(limitSeconds)) return p.GetProcessReturnValue();
    p.TryQuit();
    for (int i = 0; i < 2; ++i) {
        if (p.PollChild()) return -1;
        p.PauseForChild(kPollMs);
    }
    if (!p.PollChild()) p.ForceQuit();
    return -1;
}

void CVRProcess::EnsureQuoted(CZQString& text) {
    uint32_t n = text.GetLength();
    if (n == 0) return;
    const char* p = text.GetSafeStringPtr();
    if (p[0] == '"' && p[n - 1] == '"') return;
    CZQString q("\"");
    q.Append(text);
    q.Append("\"");
    text = q;
}

// ---------------------------------------------------------------- talking to the child

bool CVRProcess::SetNonBlocking(int& savedFlags, int fd) {
    savedFlags = fcntl(fd, F_GETFL);
    if (savedFlags < 0) return false;
    return fcntl(fd, F_SETFL, savedFlags | O_NONBLOCK) == 0;
}

bool CVRProcess::RestoreBlocking(int savedFlags, int fd) { return fcntl(fd, F_SETFL, savedFlags) == 0; }

bool CVRProcess::WriteStdIn(const char* bytes, unsigned long count) {
    if (m_parentWrite < 0) return false;
    if (count == 0) return true;
    if (!bytes) return false;
    int saved = 0;
    if (!SetNonBlocking(saved, m_parentWrite)) return false;
    bool ok = true;
    unsigned long done = 0;
    while (done < count) {
        // MSG_NOSIGNAL: a child that has gone is a failed write, not a SIGPIPE.
        ssize_t w = ::send(m_parentWrite, bytes + done, count - done, MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            ok = false;
            break;
        }
        done += static_cast<unsigned long>(w);
    }
    RestoreBlocking(saved, m_parentWrite);
    return ok;
}

bool CVRProcess::WriteLine(const CZQString& line) {
    bool a = WriteStdIn(line.GetSafeStringPtr(), line.GetLength());
    bool b = a && WriteStdIn("\n", 1);
    return a && b;
}

// Reads what is waiting into buffer; ended is set at the end of the output.
// False on a read error other than "nothing waiting".
bool CVRProcess::ReadAvailable(char* buffer, size_t count, size_t& got, bool& ended) {
    got = 0;
    ended = false;
    for (;;) {
        ssize_t r = ::read(m_parentRead, buffer, count);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
        if (r == 0) ended = true;
        got = static_cast<size_t>(r);
        return true;
    }
}

bool CVRProcess::ReadStdOut(char* buffer, unsigned long count, int limitSeconds) {
    if (m_parentRead < 0 || (!buffer && count)) return false;
    if (limitSeconds == -1) limitSeconds = kDefaultReadLimit;
    long long deadline = NowMs() + static_cast<long long>(limitSeconds) * 1000;
    int saved = 0;
    if (!SetNonBlocking(saved, m_parentRead)) return false;
    bool ok = false;
    unsigned long have = 0;
    for (;;) {
        if (have == count) {
            ok = true;
            break;
        }
        size_t got = 0;
        bool ended = false;
        if (!ReadAvailable(buffer + have, count - have, got, ended) || ended) break;
        have += static_cast<unsigned long>(got);
        if (got == 0) {
            if (NowMs() >= deadline) break;
            WaitReadable(m_parentRead, 50);
        }
    }
    RestoreBlocking(saved, m_parentRead);
    return ok;
}

bool CVRProcess::ReadLine(CZQString& line, int limitSeconds) {
    if (limitSeconds == -1) limitSeconds = kDefaultReadLimit;
    std::string pending = Bytes(m_lineRemainder);
    m_lineRemainder = "";
    auto takeLine = [&](bool& found) {
        size_t lf = pending.find('\n');
        found = lf != std::string::npos;
        if (!found) return;
        if (lf) line.AppendRawBytes(pending.data(), static_cast<int>(lf));
        SetText(m_lineRemainder, pending.substr(lf + 1));
        pending.clear();
    };
    bool found = false;
    takeLine(found);
    if (found) return true;
    if (m_parentRead < 0) {
        if (!pending.empty()) line.AppendRawBytes(pending.data(), static_cast<int>(pending.size()));
        return false;
    }
    long long deadline = NowMs() + static_cast<long long>(limitSeconds) * 1000;
    int saved = 0;
    if (!SetNonBlocking(saved, m_parentRead)) {
        // Nothing more can be read: what was read stays appended.
        if (!pending.empty()) line.AppendRawBytes(pending.data(), static_cast<int>(pending.size()));
        return false;
    }
    char chunk[1024];
    for (;;) {
        size_t got = 0;
        bool ended = false;
        if (!ReadAvailable(chunk, sizeof chunk, got, ended) || ended) break;
        if (got > 0) {
            pending.append(chunk, got);
            takeLine(found);
            if (found) break;
            continue;
        }
        if (NowMs() >= deadline) break;
        WaitReadable(m_parentRead, 50);
    }
    RestoreBlocking(saved, m_parentRead);
    if (!found && !pending.empty()) line.AppendRawBytes(pending.data(), static_cast<int>(pending.size()));
    return found;
}

// ---------------------------------------------------------------- descriptors

void CVRProcess::CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void CVRProcess::CloseDescriptors() {
    CloseFd(m_childIn);
    CloseFd(m_parentWrite);
    CloseFd(m_parentRead);
    CloseFd(m_childOut);
    CloseFd(m_outFile);
}
