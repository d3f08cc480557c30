// A folder's temporary-file journal with arbitrary contents, recovered: only
// temporaries the journal names, of runs that are gone, are removed; never a
// file a live run's line names, a file the folder lists (known), anything
// outside the folder (a file beside it, one a link in it leads to), nor a
// folder (the live run's temporary goes only when a line of another run
// names it too). The journal is written as the client writes it (mode 0600),
// so that the reader takes it.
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

// Temporaries of each form, as the seeds name them.
const char* const kGone = "ZQfAAAAAAAAAAAA";             // a gone run's (pid 99999999 in the seeds, or 1
                                                          // with another start)
const char* const kGoneNamed = ".a.txt.ZQtBBBBBBBBBBBB";  // a gone run's, of a file's name
const char* const kLive = "ZQfLLLLLLLLLLLL";             // a live run's (pid 1, "1" or "1:+")
const char* const kListed = "ZQfKKKKKKKKKKKK";           // a name the folder lists
const char* const kFolder = ".d.ZQtFFFFFFFFFFFF";        // a folder of a temporary's name
const char* const kLink = ".l.tmox-link-CCCCCCCCCCCC";   // a link that leads outside

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    const std::string& top = fuzztmp::Folder("fuzz_temp_journal");
    const std::string folder = top + "/work", other = top + "/other";
    ::mkdir(folder.c_str(), 0700);
    ::mkdir(other.c_str(), 0700);
    ::mkdir((folder + "/" + kFolder).c_str(), 0700);
    fuzztmp::WriteFile(top + "/beside", "x");
    fuzztmp::WriteFile(other + "/target", "x");
    for (const char* name : {kGone, kGoneNamed, kLive, kListed}) fuzztmp::WriteFile(folder + "/" + name, "x");
    ::unlink((folder + "/" + kLink).c_str());
    Check(::symlink((other + "/target").c_str(), (folder + "/" + kLink).c_str()) == 0);
    // "1:+" in the input stands for the live run's own tag, its number and
    // start (the start of pid 1 is this machine's), so that inputs reach
    // the lines whose start is that run's as well as those whose start is
    // another's.
    static const std::string liveTag = ZQTempJournal::LineTagOf(1);
    std::string text(reinterpret_cast<const char*>(data), size);
    for (size_t at = text.find("1:+"); at != std::string::npos; at = text.find("1:+", at + liveTag.size()))
        text.replace(at, 3, liveTag);
    const std::string journal = folder + "/" + ZQTempJournal::kJournalName;
    fuzztmp::WriteFile(journal, text);
    ::chmod(journal.c_str(), 0600);

    // The live run's temporary may go only where a line of another run
    // (one that may be gone) names it too: a line whose tag is neither the
    // number alone nor the number with the live run's own start (pid 1's
    // number with another start was another process's, one gone).
    bool namedByAnother = false;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        while (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t blank = line.find(' ');
        if (blank == std::string::npos || line.compare(blank + 1, std::string::npos, kLive) != 0) continue;
        const std::string tag = line.substr(0, blank);
        if (tag != "1" && tag != liveTag) namedByAnother = true;
    }

    ZQTempJournal::Recover(folder, -1, [](const std::string& name) { return name == kListed; });
    Check(Exists(top + "/beside"));
    Check(Exists(other + "/target"));
    Check(Exists(folder + "/" + kFolder));
    Check(namedByAnother || Exists(folder + "/" + kLive));
    Check(Exists(folder + "/" + kListed));
    return 0;
}
