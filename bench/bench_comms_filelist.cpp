// File-list queries of the communications object through the development
// server: a recursive list of 100,000 files and a repository tree of
// 100,000 repositories, fetched end to end. Reports rows per second and the peak
// memory the query adds to this process (peak resident size, reset before
// each query).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "records/CMOXFileListObj.h"

extern char** environ;

namespace {

std::string BuildDir() {
    char buf[PATH_MAX] = {0};
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string exe = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    // <build>/bench/bench_comms_filelist
    for (int i = 0; i < 2 && exe.rfind('/') != std::string::npos; ++i) exe.erase(exe.rfind('/'));
    return exe;
}

struct Server {
    pid_t pid = -1;
    int port = 0;
    std::string folder;

    bool Start(const std::string& devserver, const std::vector<std::string>& lines,
               const std::vector<std::string>& more = {}) {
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
        args.insert(args.end(), more.begin(), more.end());
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fd, 1);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fd);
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
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        if (!folder.empty()) std::system(("rm -rf '" + folder + "'").c_str());
    }
};

// This process's peak resident size in KiB (VmHWM); ResetPeak starts a new peak.
long PeakKb() {
    long kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atol(line + 6);
        std::fclose(f);
    }
    return kb;
}

long CurrentKb() {
    long kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::atol(line + 6);
        std::fclose(f);
    }
    return kb;
}

void ResetPeak() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// Arg: number of files, spread over ten repositories.
void BM_RecursiveFileList(benchmark::State& state) {
    const long files = state.range(0);
    std::vector<std::string> lines = {"mainline Bench"};
    for (int r = 0; r < 10; ++r)
        lines.push_back("gen Bench/r" + std::to_string(r) + " f" + std::to_string(r) + "_ " +
                        std::to_string(files / 10) + " 16");
    Server server;
    if (!server.Start(BuildDir() + "/devserver/tmox-devserver", lines)) {
        state.SkipWithError("the devserver did not start");
        return;
    }
    CMOXComms comms;
    comms.SetReplyWaitSeconds(600);
    comms.SetConnectionParameters("127.0.0.1", server.port, CZQString(), "bench", "bench", "bench", false, false,
                                  false);
    long addedKb = 0;
    uint32_t rows = 0;
    double wireBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ::malloc_trim(0);  // what earlier runs freed leaves the resident size
        const long before = CurrentKb();
        ResetPeak();
        state.ResumeTiming();
        CMOXFileList* list = nullptr;
        const uint8_t status = comms.GetFileList(CMOXFileListQuery("Bench", "Bench", true).FifthFlag(), list);
        std::unique_ptr<CMOXFileList> owned(list);
        if (status != 0 || !list) {
            state.SkipWithError("the file list query failed");
            break;
        }
        rows = list->GetCount();
        state.PauseTiming();
        const long added = PeakKb() - before;
        if (added > addedKb) addedKb = added;
        CComputeDetailSizeReqBuffer measure;
        list->WriteToReqBuffer(measure);
        wireBytes = measure.GetComputedSizeForNoReallocs();
        owned.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["rows_per_s"] = benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_added_MB"] = static_cast<double>(addedKb) / 1024.0;
    state.counters["bytes_per_row"] = rows ? static_cast<double>(addedKb) * 1024.0 / rows : 0;
    // The reply's size on the wire: the received body and the rows it
    // decodes to are both alive only while the reply is read.
    state.counters["wire_bytes_per_row"] = rows ? wireBytes / rows : 0;
}

// Arg: number of repositories: 100 below the mainline, the rest below
// those, each tenth one nested a level deeper.
void BM_RepositoryTree(benchmark::State& state) {
    const long repos = state.range(0);
    char tmpl[] = "/tmp/tmox-bench-seed-XXXXXX";
    const std::string folder = ::mkdtemp(tmpl) ? tmpl : "";
    const std::string seed = folder + "/tree.seed";
    {
        std::ofstream out(seed);
        out << "mainline Bench\n";
        for (long i = 0; i < repos; ++i) {
            const long top = i % 100;
            if (i < 100)
                out << "repo Bench/t" << top << "\n";
            else if (i % 10 == 0)
                out << "repo Bench/t" << top << "/s" << (i - 10) << "/n" << i << "\n";
            else
                out << "repo Bench/t" << top << "/s" << i << "\n";
        }
    }
    Server server;
    const bool started = server.Start(BuildDir() + "/devserver/tmox-devserver", {}, {"--seed", seed});
    std::system(("rm -rf '" + folder + "'").c_str());
    if (!started) {
        state.SkipWithError("the devserver did not start");
        return;
    }
    CMOXComms comms;
    comms.SetReplyWaitSeconds(600);
    comms.SetConnectionParameters("127.0.0.1", server.port, CZQString(), "bench", "bench", "bench", false, false,
                                  false);
    long addedKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ::malloc_trim(0);  // what earlier runs freed leaves the resident size
        const long before = CurrentKb();
        ResetPeak();
        state.ResumeTiming();
        CMOXRepositoryTreeObj* tree = nullptr;
        CVRDateTime when;
        const uint8_t status = comms.GetRepositoryTree("Bench", "Bench", true, false, 500, true, nullptr, tree, when);
        std::unique_ptr<CMOXRepositoryTreeObj> owned(tree);
        if (status != 0 || !tree) {
            state.SkipWithError("the repository tree query failed");
            break;
        }
        state.PauseTiming();
        const long added = PeakKb() - before;
        if (added > addedKb) addedKb = added;
        owned.reset();
        state.ResumeTiming();
    }
    state.counters["nodes_per_s"] = benchmark::Counter(static_cast<double>(repos), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_added_MB"] = static_cast<double>(addedKb) / 1024.0;
}

BENCHMARK(BM_RepositoryTree)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_RecursiveFileList)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
