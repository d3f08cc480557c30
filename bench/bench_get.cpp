// tmox get through the development server: a generated tree of many small
// files and one large file, fetched into a fresh folder per iteration. Reports
// files per second, bytes per second and the peak memory of the tmox process.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Runs the tmox program as a child process against a development server that is a child process
// too, and turns elapsed time and resource usage into counters. BM_GetTree describes the server's
// contents in script lines, Server starts it and learns the port from its output, and RunGet hands
// that port to the client. Both children inherit environ, so HOME has to be changed before the
// first get. The Server object stops its process and removes its folder when the benchmark
// returns.
extern char** environ;

namespace {

// Cuts the last two parts off the program's own path: /b/bench/bench_get becomes /b/bench and then
// /b. If the link cannot be read, the result is empty.
std::string BuildDir() {
    char buf[PATH_MAX] = {0};
    // readlink adds no terminating zero, so the returned length marks the end of the path.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string exe = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    // <build>/bench/bench_get
    for (int i = 0; i < 2 && exe.rfind('/') != std::string::npos; ++i) exe.erase(exe.rfind('/'));
    return exe;
}

pid_t Spawn(const std::vector<std::string>& args, int outFd, int errFd) {
    // The pointers borrow the strings in args, which must stay unchanged until the process is
    // started. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A negative descriptor leaves the child with the stream it inherits.
    if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    if (errFd >= 0) posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    pid_t pid = -1;
    // argv[0] is taken as a path and not searched for in PATH. Failure is told by the return
    // value, and callers see it as -1.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

struct Server {
    pid_t pid = -1;
    int port = 0;
    std::string folder;

    bool Start(const std::string& devserver, const std::vector<std::string>& lines) {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/tmox-bench-XXXXXX";
        if (!::mkdtemp(tmpl)) return false;
        folder = tmpl;
        const std::string out = folder + "/server.out";
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Port 0 lets the system pick a free port; the server prints the one it got, and the loop
        // below reads it from the output file.
        std::vector<std::string> args = {devserver, "--port", "0", "--user", "bench:bench"};
        for (const std::string& l : lines) {
            args.push_back("--line");
            args.push_back(l);
        }
        pid = Spawn(args, fd, -1);
        ::close(fd);
        // Looks up to 300 times, 0.1 seconds apart, so for about 30 seconds. The file is opened
        // anew each time, and port stays 0 until the whole line can be parsed. A failed start ends
        // the loop at once.
        for (int i = 0; i < 300 && pid > 0 && port == 0; ++i) {
            ::usleep(100000);
            if (FILE* f = std::fopen(out.c_str(), "r")) {
                if (std::fscanf(f, "port %d", &port) != 1) port = 0;
                std::fclose(f);
            }
        }
        return port != 0;
    }
    ~Server() {
        // Waiting after the signal collects the child and makes sure that the server has ended
        // before its folder is removed.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        if (!folder.empty()) std::system(("rm -rf '" + folder + "'").c_str());
    }
};

// Runs one get of the whole mainline; false on failure. peakKb: the child's
// maximum resident size.
// An empty target gets into the working directories the server records.
bool RunGet(const std::string& tmox, int port, const std::string& target, long& peakKb) {
    const int null = ::open("/dev/null", O_WRONLY);
    std::vector<std::string> args = {tmox, "get", "/", "-pBench", "-bBench", "-r", "-wreplace"};
    if (!target.empty()) args.push_back("-d" + target);
    args.push_back("-z127.0.0.1:" + std::to_string(port));
    args.push_back("-ybench:bench");
    const pid_t pid = Spawn(args, null, null);
    ::close(null);
    if (pid <= 0) return false;
    int status = 0;
    struct rusage usage;
    // wait4 returns the usage of this one child, so an earlier get with a higher peak does not
    // show up in it.
    if (::wait4(pid, &status, 0, &usage) != pid) return false;
    peakKb = usage.ru_maxrss;
    // A child ended by a signal has no exit code and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Args: number of small files, bytes each, bytes of the large file, and 1 to
// get into the recorded working directories (metadata files written) instead
// of a -d folder.
void BM_GetTree(benchmark::State& state) {
    const long files = state.range(0), small = state.range(1), large = state.range(2);
    const bool workdirs = state.range(3) != 0;
    const std::string build = BuildDir();
    std::vector<std::string> lines = {"mainline Bench"};
    // Ten subrepositories share the small files.
    for (int r = 0; r < 10; ++r)
        lines.push_back("gen Bench/r" + std::to_string(r) + " f " + std::to_string(files / 10) + " " +
                        std::to_string(small));
    if (large > 0) lines.push_back("big Bench large.bin " + std::to_string(large));
    char tmpl[] = "/tmp/tmox-bench-work-XXXXXX";
    const std::string work = ::mkdtemp(tmpl) ? tmpl : "";
    if (workdirs) {
        lines.push_back("workdir bench Bench Bench " + work + "/w");
        for (int r = 0; r < 10; ++r)
            lines.push_back("workdir bench Bench Bench/r" + std::to_string(r) + " " + work + "/w/r" + std::to_string(r));
    }
    Server server;
    if (!server.Start(build + "/devserver/tmox-devserver", lines)) {
        state.SkipWithError("the devserver did not start");
        return;
    }
    const std::string home = server.folder + "/home";
    ::mkdir(home.c_str(), 0700);
    ::setenv("HOME", home.c_str(), 1);
    long peak = 0;
    int round = 0;
    for (auto _ : state) {
        // A -d get has a new folder each round, t0, t1 and so on. The recorded working directory
        // is the same each time; its path is used here only for the removal, and RunGet receives
        // an empty target.
        const std::string target = workdirs ? work + "/w" : server.folder + "/t" + std::to_string(round++);
        if (!RunGet(build + "/cli/tmox", server.port, workdirs ? std::string() : target, peak)) {
            state.SkipWithError("tmox get failed");
            break;
        }
        // The removal is not timed. Write permission comes first, because entries cannot be
        // removed from a directory without it.
        state.PauseTiming();
        std::system(("chmod -R u+w '" + target + "' && rm -rf '" + target + "'").c_str());
        state.ResumeTiming();
    }
    // Repeats the rounding of the gen lines: 2005 files would be made as 10 times 200, so 2000 are
    // counted.
    const double count = static_cast<double>(files / 10 * 10 + (large > 0 ? 1 : 0));
    // The count is that of one iteration; the library multiplies it by the iterations and divides
    // by the time, so 2000 files in 0.5 seconds show as 4000.
    state.counters["files_per_s"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB_per_s"] = benchmark::Counter(
        static_cast<double>(files / 10 * 10 * small + large) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
    if (!work.empty()) std::system(("rm -rf '" + work + "'").c_str());
}

// Real time is used because the work happens in other processes, which this process's CPU time
// would miss. The fifth case has no small files and one of 67,108,864 bytes.
BENCHMARK(BM_GetTree)
    ->Args({2000, 1024, 0, 0})
    ->Args({4000, 1024, 0, 0})
    ->Args({2000, 1024, 0, 1})
    ->Args({4000, 1024, 0, 1})
    ->Args({0, 0, 64 << 20, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
