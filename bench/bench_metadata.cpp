// A working folder's metadata file read into the cached reader (the no-op
// update reads one per folder), and the date-time set from each line's
// seconds beside the C library's gmtime_r that it no longer calls.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "records/CMOXCachedClientHiddenFile.h"

namespace {

// A folder holding a metadata file of `lines` file lines, removed at the end.
struct MetadataFolder {
    std::string path;
    explicit MetadataFolder(int lines) {
        char tmpl[] = "/tmp/tmox-bench-metadata-XXXXXX";
        if (!::mkdtemp(tmpl)) return;
        path = tmpl;
        std::string text = "MOXBranch=Bench\nMOXRepository=Bench/d000/s00\nMOXMainlineUUID=bench-mainline\n"
                           "MOXBranchRepositoryID=102\n";
        char line[128];
        for (int i = 0; i < lines; ++i) {
            std::snprintf(line, sizeof line, "f%05d.txt;%u;%d;%ld;|%d|%d\n", i * 20, 310086095u + 7919u * i,
                          1 + i % 3, 1700000000L + i, 103 + 2 * i, 104 + 2 * i);
            text += line;
        }
        FILE* f = std::fopen((path + "/" + CMOXClientHiddenFile::kHiddenFileName).c_str(), "wb");
        if (f) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    }
    ~MetadataFolder() {
        if (path.empty()) return;
        std::remove((path + "/" + CMOXClientHiddenFile::kHiddenFileName).c_str());
        ::rmdir(path.c_str());
    }
};

// Arg: file lines in the folder's metadata file.
void BM_MetadataLoad(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    MetadataFolder folder(lines);
    if (folder.path.empty()) {
        state.SkipWithError("no folder");
        return;
    }
    const CZQString dir(folder.path.c_str());
    for (auto _ : state) {
        CMOXCachedClientHiddenFile cache(dir, false, 0);
        if (cache.GetRecordCount() != static_cast<uint32_t>(lines)) {
            state.SkipWithError("lines lost");
            break;
        }
        benchmark::DoNotOptimize(cache.GetRecordAt(1));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * lines);
}
BENCHMARK(BM_MetadataLoad)->Arg(20)->Arg(5000);

// The same as a walk's look-ahead reads folder after folder: each cache
// takes the storage of the one before, through the folder's descriptor.
void BM_MetadataLoadTakingStorage(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    MetadataFolder folder(lines);
    const int fd = folder.path.empty() ? -1 : ::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        state.SkipWithError("no folder");
        return;
    }
    const CZQString dir(folder.path.c_str());
    std::unique_ptr<CMOXCachedClientHiddenFile> before;
    for (auto _ : state) {
        std::unique_ptr<CMOXCachedClientHiddenFile> cache(
            new CMOXCachedClientHiddenFile(dir, false, 0, fd, before.get()));
        if (cache->GetRecordCount() != static_cast<uint32_t>(lines)) {
            state.SkipWithError("lines lost");
            break;
        }
        benchmark::DoNotOptimize(cache->GetRecordAt(1));
        before = std::move(cache);
    }
    ::close(fd);
    state.SetItemsProcessed(int64_t(state.iterations()) * lines);
}
BENCHMARK(BM_MetadataLoadTakingStorage)->Arg(20)->Arg(5000);

void BM_DateTimeFromSeconds(benchmark::State& state) {
    CVRDateTime value;
    long seconds = 1700000000;
    for (auto _ : state) {
        value.SetDateTimeFromSeconds(seconds++);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_DateTimeFromSeconds);

// What the date-time did per line before: the C library's calendar fields.
void BM_GmtimeR(benchmark::State& state) {
    time_t seconds = 1700000000;
    struct tm fields;
    for (auto _ : state) {
        gmtime_r(&seconds, &fields);
        ++seconds;
        benchmark::DoNotOptimize(fields);
    }
}
BENCHMARK(BM_GmtimeR);

}  // namespace
