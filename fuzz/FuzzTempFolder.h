// A folder for a fuzz target's files: made once under $TMPDIR (else /tmp) and
// removed with what it holds when the program ends normally.
#pragma once

#include <ftw.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace fuzztmp {

inline std::string& FolderPath() {
    static std::string path;
    return path;
}

inline int RemoveOne(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

inline void RemoveFolder() { ::nftw(FolderPath().c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS); }

inline const std::string& Folder(const char* name) {
    if (FolderPath().empty()) {
        const char* base = std::getenv("TMPDIR");
        std::string t = std::string(base && *base ? base : "/tmp") + "/" + name + ".XXXXXX";
        if (!mkdtemp(&t[0])) std::abort();
        FolderPath() = t;
        std::atexit(RemoveFolder);
    }
    return FolderPath();
}

// The whole file at path (empty when it cannot be read).
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the bytes as the whole file at path.
inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzztmp
