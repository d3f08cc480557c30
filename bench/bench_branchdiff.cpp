// tmox branchdiff and branchtree through the development server: a branch
// compared with its mainline over N files (one changed in every hundred),
// and one branch's tree among B branches. The times grow with N and B
// (the complexity fit should be linear), not with their squares.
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

// Spawn passes this environment to its children, which is how the HOME set in StartWithHome
// reaches tmox.
extern char** environ;

namespace {

// Finds the build directory from the path of the running program by cutting two components:
// /b/bench/prog gives /b. If the link cannot be read, the result is empty.
std::string BuildDir() {
    char buf[PATH_MAX] = {0};
    // readlink does not terminate what it writes, so the text is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string exe = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    // <build>/bench/bench_get
    for (int i = 0; i < 2 && exe.rfind('/') != std::string::npos; ++i) exe.erase(exe.rfind('/'));
    return exe;
}

// Starts args[0] as a path, without a PATH search, and returns its pid, or -1 on failure. A
// negative descriptor leaves that stream inherited. The caller has to wait for the child.
pid_t Spawn(const std::vector<std::string>& args, int outFd, int errFd) {
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which outlive the spawn call; the list must end
    // with a null pointer.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    if (errFd >= 0) posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Owns one server process and its temporary folder; the destructor ends both, also after a Start
// that failed halfway. Port 0 means that no port has been read yet.
struct Server {
    pid_t pid = -1;
    int port = 0;
    std::string folder;

    bool Start(const std::string& devserver, const std::vector<std::string>& lines) {
        // mkdtemp writes the final name over the X characters, so this must be a writable array.
        char tmpl[] = "/tmp/tmox-bench-XXXXXX";
        if (!::mkdtemp(tmpl)) return false;
        folder = tmpl;
        const std::string out = folder + "/server.out";
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> args = {devserver, "--port", "0", "--user", "bench:bench"};
        for (const std::string& l : lines) {
            args.push_back("--line");
            args.push_back(l);
        }
        pid = Spawn(args, fd, -1);
        ::close(fd);
        // Polls the output file up to 300 times at 100 ms, about 30 seconds, until the server has
        // written its port. A failed spawn ends the loop at once.
        for (int i = 0; i < 300 && pid > 0 && port == 0; ++i) {
            ::usleep(100000);
            if (FILE* f = std::fopen(out.c_str(), "r")) {
                if (std::fscanf(f, "port %d", &port) != 1) port = 0;
                std::fclose(f);
            }
        }
        return port != 0;
    }
    // The server is waited for before its folder is removed, so it no longer uses the files.
    ~Server() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        if (!folder.empty()) std::system(("rm -rf '" + folder + "'").c_str());
    }
};

// Runs tmox with the arguments against the server; false on failure.
bool RunTmox(const std::string& tmox, int port, std::vector<std::string> args) {
    const int null = ::open("/dev/null", O_WRONLY);
    args.insert(args.begin(), tmox);
    // The address and the login must match what Start gave the server.
    args.push_back("-z127.0.0.1:" + std::to_string(port));
    args.push_back("-ybench:bench");
    const pid_t pid = Spawn(args, null, null);
    ::close(null);
    if (pid <= 0) return false;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return false;
    // A child ended by a signal counts as a failure, just like a nonzero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The home directory lies inside the server's folder, which exists only after Start, and is
// removed with it. HOME stays changed for the rest of the process.
bool StartWithHome(Server& server, const std::vector<std::string>& lines) {
    if (!server.Start(BuildDir() + "/devserver/tmox-devserver", lines)) return false;
    const std::string home = server.folder + "/home";
    ::mkdir(home.c_str(), 0700);
    ::setenv("HOME", home.c_str(), 1);
    return true;
}

// Arg: number of files.
void BM_BranchDiff(benchmark::State& state) {
    const long files = state.range(0);
    std::vector<std::string> lines = {"mainline Bench", "branch Dev Bench"};
    // The files are spread over ten repositories. For 10000 files each gets 1000, and the inner
    // loop changes f0, f100 up to f900, so 100 differ in total.
    for (int r = 0; r < 10; ++r) {
        const std::string repo = "Bench/r" + std::to_string(r);
        lines.push_back("gen " + repo + " f " + std::to_string(files / 10) + " 16");
        for (long i = 0; i < files / 10; i += 100)
            lines.push_back("branchfile Dev " + repo + "/f" + std::to_string(i) + ".txt changed\\n");
    }
    Server server;
    if (!StartWithHome(server, lines)) {
        state.SkipWithError("the devserver did not start");
        return;
    }
    const std::string tmox = BuildDir() + "/cli/tmox";
    // Only this loop is timed. Each pass is a full tmox process, so its start and its connection
    // are part of the result.
    for (auto _ : state) {
        if (!RunTmox(tmox, server.port, {"branchdiff", "-bDev", "Bench", "-pBench", "-r"})) {
            state.SkipWithError("tmox branchdiff failed");
            break;
        }
    }
    state.SetComplexityN(files);
    // The rate counts the files once per iteration: three passes over 2500 files count as 7500
    // files divided by the elapsed time.
    state.counters["files_per_s"] =
        benchmark::Counter(static_cast<double>(files), benchmark::Counter::kIsIterationInvariantRate);
}

// Real time is used because the work happens in child processes, whose CPU time the benchmark's
// own clock would not include.
BENCHMARK(BM_BranchDiff)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

// Arg: number of branches, made with tmox mkbranch (each a child of the one
// before, so the tree is deep as well as wide).
void BM_BranchTree(benchmark::State& state) {
    const long branches = state.range(0);
    Server server;
    if (!StartWithHome(server, {"mainline Bench", "gen Bench f 100 16"})) {
        state.SkipWithError("the devserver did not start");
        return;
    }
    const std::string tmox = BuildDir() + "/cli/tmox";
    // Creating the branches is setup and stays outside the timed loop; one failure abandons the
    // run, and the server is stopped on return.
    for (long b = 0; b < branches; ++b) {
        std::vector<std::string> args = {"mkbranch", "B" + std::to_string(b), "Bench", "-c-", "-sbaseline"};
        if (b > 0 && b % 2 == 0) args.push_back("-bB" + std::to_string(b - 1));
        if (!RunTmox(tmox, server.port, args)) {
            state.SkipWithError("tmox mkbranch failed");
            return;
        }
    }
    // With 50 branches this is B25; the names run from B0 to B49, so it exists.
    const std::string middle = "B" + std::to_string(branches / 2);
    for (auto _ : state) {
        if (!RunTmox(tmox, server.port, {"branchtree", "-b" + middle, "-pBench", "-a"})) {
            state.SkipWithError("tmox branchtree failed");
            break;
        }
    }
    state.SetComplexityN(branches);
}

// The fit uses the branch count given to SetComplexityN, so it needs several sizes to compare.
BENCHMARK(BM_BranchTree)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

}  // namespace
