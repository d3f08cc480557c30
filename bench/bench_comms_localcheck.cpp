// The local check a no-op get makes in each working folder: the folder's
// metadata file read into the cache, then for every file its path joined
// through the folder's descriptor (one lstat) and compared with its line.
// Arg: files in the folder.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "comms/CMOXLocalFiles.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/CZQFile.h"
#include "foundation/text/CZQString.h"
#include "records/CMOXClientHiddenFile.h"

namespace {

// A folder of `files` small files, each recorded in its metadata file as got
// (its time in whole seconds, its CRC-32); removed at the end.
struct CheckedFolder {
    std::string path;
    std::vector<CZQString> names;
    explicit CheckedFolder(int files) {
        char tmpl[] = "/tmp/tmox-bench-localcheck-XXXXXX";
        if (!::mkdtemp(tmpl)) return;
        path = tmpl;
        CMOXClientHiddenFile meta{CZQString(path.c_str())};
        meta.CreateHiddenFile("Bench", "Bench/d", "bench-mainline", 102);
        CMOXHiddenFileBatch batch{CZQString(path.c_str())};
        batch.SetSyncOnWrite(false);
        for (int i = 0; i < files; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "f%05d.txt", i);
            const std::string file = path + "/" + name;
            FILE* f = std::fopen(file.c_str(), "wb");
            if (!f) continue;
            std::fprintf(f, "file %d\n", i);
            std::fclose(f);
            // A whole second, as a get places a file: then it compares as
            // current without being read.
            struct stat st;
            ::stat(file.c_str(), &st);
            const struct timespec placed[2] = {{st.st_mtim.tv_sec, 0}, {st.st_mtim.tv_sec, 0}};
            ::utimensat(AT_FDCWD, file.c_str(), placed, 0);
            ::stat(file.c_str(), &st);
            CZQFile reader{CZQString(file.c_str())};
            reader.Open(CZQFile::kOpenReadOnly);
            unsigned int text = 0;
            const unsigned int crc = reader.GetCRC32(false, nullptr, &text);
            CVRDateTime when;
            when.SetDateTimeFromSeconds(static_cast<long>(st.st_mtime));
            batch.Queue(CZQString(name), crc, when, "1", 103 + 2 * i, 104 + 2 * i);
            names.emplace_back(name);
        }
        batch.Flush();
    }
    ~CheckedFolder() {
        if (path.empty()) return;
        for (const CZQString& name : names) std::remove((path + "/" + name.GetSafeStringPtr()).c_str());
        std::remove((path + "/" + CMOXClientHiddenFile::kHiddenFileName).c_str());
        ::rmdir(path.c_str());
    }
};

void BM_NoOpLocalCheck(benchmark::State& state) {
    CheckedFolder folder(static_cast<int>(state.range(0)));
    if (folder.path.empty()) {
        state.SkipWithError("no folder");
        return;
    }
    const CZQString dir(folder.path.c_str());
    const CZQString version("1");
    const int fd = ::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    CMOXLocalFiles local;
    CZQString joined, localVersion;
    for (auto _ : state) {
        local.SwitchCache(dir, fd);
        int current = 0;
        for (const CZQString& name : folder.names) {
            struct stat st;
            if (!CMOXLocalFiles::JoinInsideWithoutLinks(dir, name, joined, false, &st, fd)) continue;
            current += local.GetFileDifferences(0, joined, version, localVersion, nullptr, nullptr, &st) ==
                       kLocalCurrent;
            local.MarkSeen(name);
        }
        if (current != static_cast<int>(folder.names.size())) {
            state.SkipWithError("a file did not compare as current");
            break;
        }
    }
    ::close(fd);
    state.SetItemsProcessed(int64_t(state.iterations()) * static_cast<int64_t>(folder.names.size()));
}
BENCHMARK(BM_NoOpLocalCheck)->Arg(20)->Arg(1000);

}  // namespace
