// File-list queries of the communications object through the development
// server: a recursive list of 100,000 files (in ten repositories, and in
// 5,000 folders) and a repository tree of 100,000 repositories, fetched end
// to end. Reports rows per second, the peak memory the query adds to this
// process (peak resident size, reset before each query), the server's CPU
// time per query and a digest of the rows received (the same digest from
// two servers: the same rows). TMOX_BENCH_DEVSERVER names another server
// program to measure (an earlier build, for a before and after).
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
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/wire/CZQReqBuffer.h"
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

std::string DevServerProgram() {
    const char* other = std::getenv("TMOX_BENCH_DEVSERVER");
    return other && *other ? std::string(other) : BuildDir() + "/devserver/tmox-devserver";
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
    // The server's user and system time so far, in milliseconds.
    double CpuMs() const {
        unsigned long user = 0, system = 0;
        if (FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r")) {
            char line[1024] = {0};
            if (std::fgets(line, sizeof line, f)) {
                // The fields after the command's name, which ends at the last ')'.
                const char* rest = std::strrchr(line, ')');
                if (rest && std::sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user,
                                        &system) != 2)
                    user = system = 0;
            }
            std::fclose(f);
        }
        return static_cast<double>(user + system) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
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

// A digest of the rows as they would go on the wire (FNV-1a), without the
// times the server took from its clock: check-outs, and the versions of a
// branch's own line (the seeds' own times are all of November 2023).
std::string RowsDigest(CMOXFileList& list) {
    constexpr long kSeededBefore = 1750000000;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        CMOXFileListObj* row = list.FetchMOXFileListObjAt(i);
        if (!row) continue;
        row->m_checkoutDate = CVRDateTime();
        if (row->m_lastCheckin.IsDateTimeSet() && row->m_lastCheckin.GetSecondsSince1970GMT() > kSeededBefore)
            row->m_lastCheckin = row->m_lastModified = CVRDateTime();
    }
    CZQReqBuffer buffer;
    list.WriteToReqBuffer(buffer);
    uint32_t h = 2166136261u;
    for (uint32_t i = 0; i < buffer.GetLength(); ++i) h = (h ^ buffer.GetData()[i]) * 16777619u;
    char text[16];
    std::snprintf(text, sizeof text, "%08x", h);
    return text;
}

// Times one query per iteration against a server started with the seed
// lines (or the seed file in more), after prepare (when given) has changed
// the server's content.
void ListFiles(benchmark::State& state, const std::vector<std::string>& lines, const CMOXFileListQuery& query,
               const std::vector<std::string>& more = {}, const std::function<bool(CMOXComms&)>& prepare = nullptr) {
    Server server;
    if (!server.Start(DevServerProgram(), lines, more)) {
        state.SkipWithError("the devserver did not start");
        return;
    }
    CMOXComms comms;
    comms.SetReplyWaitSeconds(600);
    comms.SetConnectionParameters("127.0.0.1", server.port, CZQString(), "bench", "bench", "bench", false, false,
                                  false);
    if (prepare && !prepare(comms)) {
        state.SkipWithError("the server's content could not be prepared");
        return;
    }
    long addedKb = 0;
    uint32_t rows = 0;
    std::string digest;
    double wireBytes = 0, serverMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ::malloc_trim(0);  // what earlier runs freed leaves the resident size
        const long before = CurrentKb();
        ResetPeak();
        const double serverBefore = server.CpuMs();
        state.ResumeTiming();
        CMOXFileList* list = nullptr;
        const uint8_t status = comms.GetFileList(query, list);
        std::unique_ptr<CMOXFileList> owned(list);
        if (status != 0 || !list) {
            state.SkipWithError("the file list query failed");
            break;
        }
        rows = list->GetCount();
        state.PauseTiming();
        serverMs += server.CpuMs() - serverBefore;
        const long added = PeakKb() - before;
        if (added > addedKb) addedKb = added;
        CComputeDetailSizeReqBuffer measure;
        list->WriteToReqBuffer(measure);
        wireBytes = measure.GetComputedSizeForNoReallocs();
        digest = RowsDigest(*list);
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
    state.counters["server_cpu_ms"] = benchmark::Counter(serverMs, benchmark::Counter::kAvgIterations);
    state.SetLabel("rows " + digest);
}

// Arg: number of files, spread over ten repositories.
void BM_RecursiveFileList(benchmark::State& state) {
    const long files = state.range(0);
    std::vector<std::string> lines = {"mainline Bench"};
    for (int r = 0; r < 10; ++r)
        lines.push_back("gen Bench/r" + std::to_string(r) + " f" + std::to_string(r) + "_ " +
                        std::to_string(files / 10) + " 16");
    ListFiles(state, lines, CMOXFileListQuery("Bench", "Bench", true).FifthFlag());
}

// Arg: number of files, twenty to a folder (100,000 files: 5,000 folders
// below 250), each folder a working directory as a get's tree has them.
void BM_FolderTreeFileList(benchmark::State& state) {
    const long files = state.range(0);
    char tmpl[] = "/tmp/tmox-bench-seed-XXXXXX";
    const std::string folder = ::mkdtemp(tmpl) ? tmpl : "";
    const std::string seed = folder + "/folders.seed";
    {
        std::ofstream out(seed);
        out << "mainline Bench\nworkdir bench Bench Bench /tmp/tree\n";
        for (long f = 0; f < files; ++f) {
            const long folder = f / 20;
            const std::string repo = "Bench/d" + std::to_string(folder / 20) + "/s" + std::to_string(folder % 20);
            if (f % 400 == 0)
                out << "workdir bench Bench Bench/d" << folder / 20 << " /tmp/tree/d" << folder / 20 << "\n";
            if (f % 20 == 0) out << "workdir bench Bench " << repo << " /tmp/tree/" << repo.substr(6) << "\n";
            out << "file " << repo << "/f" << f << ".txt text 1 " << 1700000000 + f % 7 << " file " << f << "\\n\n";
        }
    }
    ListFiles(state, {}, CMOXFileListQuery("Bench", "Bench", true).FifthFlag(), {"--seed", seed});
    std::system(("rm -rf '" + folder + "'").c_str());
}

// A small listing of every kind of row: check-outs (own, another user's,
// elsewhere), workflow states, removed files, a share, a branch's own and
// added files; one query per branch of Arg (0 the mainline, 1 its branch).
// Its digest tells whether two servers answer alike.
void BM_VariedFileList(benchmark::State& state) {
    const std::vector<std::string> lines = {
        "mainline Proj",
        "repo Proj/Sub/Deep",
        "repo Proj/Other",
        "file Proj/a.txt text 1 1700000001 one\\n",
        "file Proj/a.txt text 2 1700000101 two\\n",
        "file Proj/B.TXT text 1 1700000002 bee\\n",
        "file Proj/Sub/c.bin binary 1 1700000003 \\x00\\x01",
        "file Proj/Sub/Deep/d.txt text 1.5 1700000004 deep\\n",
        "file Proj/Sub/Deep/e.txt text 1 1700000005 eee\\n",
        "file Proj/Other/gone.txt text 1 1700000006 gone\\n",
        "remove Proj/Other/gone.txt",
        "file Proj/Other/f.txt text 3 1700000007 fff\\n",
        "state Proj/Sub/Deep/d.txt 2",
        "state Proj/B.TXT 3",
        "workdir bench Proj Proj /tmp/tree",
        "workdir bench Proj Proj/Sub /tmp/tree/Sub",
        "checkout bench Proj Proj/a.txt exclusive /tmp/tree",
        "checkout other Proj Proj/Sub/c.bin shared /elsewhere",
        "checkout bench Proj Proj/Sub/c.bin shared /tmp/elsewhere",
        "branch Feat Proj",
        "branchfile Feat Proj/Sub/Deep/e.txt branch-own\\n",
        "branchfile Feat Proj/Sub/newbranch.txt added-in-branch\\n",
    };
    auto share = [](CMOXComms& comms) {
        CZQStringList names;
        names.AddStringToList("e.txt");
        return comms.CreateShare("Proj", "Proj/Sub/Deep", "Proj/Other", names, CZQString(), false) == 0;
    };
    ListFiles(state, lines, CMOXFileListQuery("Proj", state.range(0) ? "Feat" : "Proj", true).IncludeRemoved(),
              {"--user", "other:other"}, share);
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

BENCHMARK(BM_FolderTreeFileList)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_VariedFileList)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
