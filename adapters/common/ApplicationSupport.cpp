#include "adapters/common/ApplicationSupport.h"

#include <dlfcn.h>
#include <cctype>
#include <cstdlib>

namespace tmoxadapters {

std::string ApplicationSupportFolder() {
    if (const char* own = std::getenv("TMOX_APPLICATION_SUPPORT"); own && *own) return own;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share";
    return std::string();
}

namespace {

void* LoadOne(const std::string& framework, std::string* loadedFile) {
    // "X/TavrinMOXSCCI.framework" holds the executable "TavrinMOXSCCI".
    std::string name = framework.substr(framework.find_last_of('/') + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    const std::string file = framework + "/" + name;
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle && loadedFile) *loadedFile = file;
    return handle;
}

}  // namespace

void* LoadFrameworkBundle(const std::string& relativePath, std::string* loadedFile) {
    const std::string support = ApplicationSupportFolder();
    if (support.empty() || relativePath.empty()) return nullptr;
    if (void* handle = LoadOne(support + "/" + relativePath, loadedFile)) return handle;
    std::string other = relativePath;
    other[0] = std::isupper(static_cast<unsigned char>(other[0])) ? static_cast<char>(std::tolower(other[0]))
                                                                   : static_cast<char>(std::toupper(other[0]));
    if (other == relativePath) return nullptr;
    return LoadOne(support + "/" + other, loadedFile);
}

void UnloadFrameworkBundle(void* bundle) {
    if (bundle) dlclose(bundle);
}

void* GetFunctionPointerForName(void* bundle, const char* name) {
    return bundle ? dlsym(bundle, name) : nullptr;
}

}  // namespace tmoxadapters
