// A folder's temporary-file journal with arbitrary contents, recovered: only
// names the journal gives, of runs that are gone, are removed, and never
// anything outside the folder (a file beside it, one reached through a link
// in it) nor a folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/files/ZQTempJournal.h"
#include "fuzz/FuzzTempFolder.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    const std::string& top = fuzztmp::Folder("fuzz_temp_journal");
    const std::string folder = top + "/work", other = top + "/other";
    ::mkdir(folder.c_str(), 0700);
    ::mkdir(other.c_str(), 0700);
    ::mkdir((folder + "/sub").c_str(), 0700);
    fuzztmp::WriteFile(top + "/beside", "x");
    fuzztmp::WriteFile(other + "/target", "x");
    fuzztmp::WriteFile(folder + "/tmp1", "x");
    fuzztmp::WriteFile(folder + "/sub/tmp2", "x");
    ::unlink((folder + "/link").c_str());
    ::symlink(other.c_str(), (folder + "/link").c_str());
    fuzztmp::WriteFile(folder + "/" + ZQTempJournal::kJournalName,
                       std::string(reinterpret_cast<const char*>(data), size));

    ZQTempJournal::Recover(folder);
    Check(Exists(top + "/beside"));
    Check(Exists(other + "/target"));
    Check(Exists(folder + "/sub"));
    return 0;
}
