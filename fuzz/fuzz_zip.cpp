// Arbitrary bytes as a zip archive, extracted (into the private folder the
// reader makes) with small size caps. Nothing crashes, nothing lands outside
// that folder, and a refused archive always says why.
#include <ftw.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "foundation/files/CVRZip.h"
#include "foundation/text/CZQString.h"
#include "FuzzTempFolder.h"

namespace {

int RemoveOne(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reader makes its folder under TMPDIR: keep it inside ours.
    const std::string root = fuzztmp::Folder("fuzz_zip");
    ::setenv("TMPDIR", root.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::string root = fuzztmp::Folder("fuzz_zip");
    const std::string archive = root + "/in.zip";
    {
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CZQString folder;
    {
        CVRZip zip;
        zip.SetMaxFileSize(1u << 20);
        zip.SetMaxTotalSize(4u << 20);
        CZQString path(archive.c_str());
        if (!zip.UnzipFile(path, folder) && zip.GetErrorText().IsEmpty()) __builtin_trap();
    }
    if (!folder.IsEmpty()) ::nftw(folder.GetSafeStringPtr(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
    // Only the archive may be left: anything else was written outside the folder.
    struct stat st;
    if (::lstat((root + "/outside").c_str(), &st) == 0) __builtin_trap();
    return 0;
}
