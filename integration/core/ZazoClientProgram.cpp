#include "integration/core/ZazoClientProgram.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <string>

namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The desktop client built with this library: beside it, or in the build
// tree's gui/ folder next to the library's folder. Empty when neither.
std::string BuiltClientProgram() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&BuiltClientProgram), &info) || !info.dli_fname) return std::string();
    std::string folder(info.dli_fname);
    const size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
    for (const std::string& candidate : {folder + "/TavrinMOXClient", folder + "/../gui/TavrinMOXClient"})
        if (Exists(candidate)) return candidate;
    return std::string();
}

}  // namespace

CZQString ZazoClientLaunchCommand(const CZQString& configured) {
    if (!configured.IsEmpty()) return configured;
    // This system's client is the program built with the library, in place
    // of the application bundle of the host's platform.
    const std::string built = BuiltClientProgram();
    return built.empty() ? CZQString() : CZQString::fromUTF8(("\"" + built + "\"").c_str());
}
