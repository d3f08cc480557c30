// Replays inputs through a fuzz target without libFuzzer: each argument is a
// file or a folder of files (read in name order; a missing one holds none),
// and every file is fed once to LLVMFuzzerTestOneInput, after an empty input. A fixed finding kept as a
// file stays fixed: the sanitizers of the build report it again.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
// A target that keeps objects for its whole run (a Qt application) releases
// them here, once every input is replayed, while the program still runs.
extern "C" void TmoxFuzzReplayDone() __attribute__((weak));

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> files;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (struct dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name[0] != '.' && !IsFolder(folder + "/" + name)) files.push_back(folder + "/" + name);
        }
        ::closedir(d);
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool Feed(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "%s (%zu bytes)\n", path.c_str(), bytes.size());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(""), 0);
    size_t fed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!Exists(arg)) continue;  // a target without a corpus yet
        const std::vector<std::string> files = IsFolder(arg) ? FilesIn(arg) : std::vector<std::string>{arg};
        for (const std::string& f : files) {
            if (!Feed(f)) return 1;
            ++fed;
        }
    }
    std::fprintf(stderr, "%zu inputs replayed\n", fed);
    if (TmoxFuzzReplayDone) TmoxFuzzReplayDone();
    return 0;
}
