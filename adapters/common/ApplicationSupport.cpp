#include "adapters/common/ApplicationSupport.h"

#include <dlfcn.h>
#include <link.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

// The build names the library's place relative to the adapters' installed
// folder (the install layout lives in one place, the build's).
#ifndef TMOX_INTEGRATION_LIBRARY_FROM_ADAPTERS
#error "TMOX_INTEGRATION_LIBRARY_FROM_ADAPTERS must name the integration library relative to the adapters"
#endif

namespace tmoxadapters {

std::string ApplicationSupportFolder() {
    // A library is never loaded from below the current folder: a relative
    // folder of our own is refused outright (the user named that place, so no
    // other is searched instead); a relative $XDG_DATA_HOME is ignored, as the
    // base directory rules say, and the default takes its place.
    if (const char* own = std::getenv("TMOX_APPLICATION_SUPPORT"); own && *own)
        return own[0] == '/' ? std::string(own) : std::string();
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return xdg;
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return std::string(home) + "/.local/share";
    return std::string();
}

namespace {

// The file that holds this code: the plug-in the host loaded, or the program
// (whose entry in the loader's list has an empty name).
std::string OwnFile() {
    Dl_info info;
    link_map* map = nullptr;
    if (dladdr1(reinterpret_cast<void*>(&OwnFile), &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) &&
        map && map->l_name && *map->l_name)
        return map->l_name;
    return "/proc/self/exe";
}

void* LoadFile(const std::string& file, std::string* loadedFile) {
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle && loadedFile) *loadedFile = file;
    return handle;
}

void* LoadOne(const std::string& framework, std::string* loadedFile) {
    // "X/TavrinMOXSCCI.framework" holds the executable "TavrinMOXSCCI".
    std::string name = framework.substr(framework.find_last_of('/') + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return LoadFile(framework + "/" + name, loadedFile);
}

void* LoadFromSupportFolder(const std::string& relativePath, std::string* loadedFile) {
    const std::string support = ApplicationSupportFolder();
    if (support.empty() || relativePath.empty()) return nullptr;
    if (void* handle = LoadOne(support + "/" + relativePath, loadedFile)) return handle;
    std::string other = relativePath;
    other[0] = std::isupper(static_cast<unsigned char>(other[0])) ? static_cast<char>(std::tolower(other[0]))
                                                                   : static_cast<char>(std::toupper(other[0]));
    if (other == relativePath) return nullptr;
    return LoadOne(support + "/" + other, loadedFile);
}

}  // namespace

std::string InstalledLibraryFile() {
    std::error_code ec;
    // A host's plug-in folder may hold a link to the installed plug-in: the
    // installation is where the link leads.
    const std::filesystem::path own = std::filesystem::canonical(OwnFile(), ec);
    if (ec || own.empty()) return std::string();
    return (own.parent_path() / TMOX_INTEGRATION_LIBRARY_FROM_ADAPTERS).lexically_normal().string();
}

void* LoadFrameworkBundle(const std::string& relativePath, std::string* loadedFile) {
    if (void* handle = LoadFromSupportFolder(relativePath, loadedFile)) return handle;
    const std::string installed = InstalledLibraryFile();
    return installed.empty() ? nullptr : LoadFile(installed, loadedFile);
}

void UnloadFrameworkBundle(void* bundle) {
    if (bundle) dlclose(bundle);
}

void* GetFunctionPointerForName(void* bundle, const char* name) {
    return bundle ? dlsym(bundle, name) : nullptr;
}

}  // namespace tmoxadapters
