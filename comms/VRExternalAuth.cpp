/*
 * Finds an authentication library in a configured folder, checks it, loads it with dlopen and asks
 * it for texts through its C exports. A folder passes through PluginPath and isSafeLibraryFile
 * before loadPlugin opens anything. The resulting handle then goes to QueryText, which serves both
 * the label and the credentials. VRExternalAuthPlugin keeps one handle for its lifetime and
 * remembers the label. Loading reports a refusal only as a null handle; RefusalText gives the
 * words for it.
 */
#include "comms/VRExternalAuth.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "foundation/files/ZQFileSystem.h"

// Export names are looked up at run time, so a changed spelling still compiles but finds nothing:
// without "Version" a library counts as version 0 and gives no texts.
const char* const ExAuthClientAPI_v0::GET_VERSION = "Version";
const char* const ExAuthClientAPI_v1::IDENTIFY = "Identify";
const char* const ExAuthClientAPI_v1::GET_CREDENTIALS = "GetCredentials";
const char* const ExAuthClientAPI_v1::FREE_STRING = "FreeString";
const char* const kExAuthLibraryFileName = "libcorvane_client_xauth.so";

namespace {

// Set once by a hosted library before its application is made; read on the
// thread that loads and asks the library.
std::atomic<bool> gQuiet{false};

using VersionFunc = int (*)();
using TextFunc = void (*)(char**);
using FreeFunc = void (*)(char*);

// Calls a version-1 export that hands back a text, and frees the text.
CZQString* QueryText(void* handle, const char* exportName) {
    // The result is never null and belongs to the caller. An empty string stands for a wrong
    // version, a missing export or no text alike.
    auto* result = new CZQString();
    // Tested before the other exports are touched, because the function types they are cast to
    // hold for version 1 only.
    if (VRExternalAuth_v0::version(handle) != 1) return result;
    auto get = reinterpret_cast<TextFunc>(OSUtils::loadLibraryFunction(handle, exportName));
    // Both functions are looked up before the first is called: the text is the library's memory
    // and only its own FreeString may free it, so without that export no text is asked for.
    auto release = reinterpret_cast<FreeFunc>(OSUtils::loadLibraryFunction(handle, ExAuthClientAPI_v1::FREE_STRING));
    if (!get || !release) return result;
    char* text = nullptr;
    get(&text);
    if (text) {
        // The text has to be converted before release, after which the pointer is no longer valid.
        result->SetFromUTF8(reinterpret_cast<const unsigned char*>(text));
        release(text);
    }
    return result;
}

CZQString Join(const char* text, const CZQString& tail) {
    CZQString out(text);
    out += tail;
    return out;
}

// The owner must be root or the effective user, and neither group nor others may have write
// permission: mode 0755 passes, 0775 fails on the group bit.
bool SafelyOwned(const struct stat& st) {
    return (st.st_uid == 0 || st.st_uid == geteuid()) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

bool OSUtils::isSafeLibraryFile(const CZQString& path) {
    // A relative path would depend on the current working directory, so it is refused.
    if (path.IsEmpty() || path.GetSafeStringPtr()[0] != '/') return false;
    struct stat st;
    // stat follows symbolic links, so type, owner and mode are those of the file a link leads to.
    if (stat(path.GetSafeStringPtr(), &st) != 0 || !S_ISREG(st.st_mode) || !SafelyOwned(st)) return false;
    return zq_isfile(path, 'r');
}

// With RTLD_LAZY a function the library itself needs is resolved at its first call, so a missing
// one may show up only then and not here.
void* OSUtils::openLibrary(const std::string& path) { return dlopen(path.c_str(), RTLD_LAZY); }

void OSUtils::closeLibrary(void* handle) {
    if (handle) dlclose(handle);
}

void* OSUtils::loadLibraryFunction(void* handle, const std::string& name) {
    // On Linux dlsym takes a null handle as a search through the whole process and could return an
    // unrelated function of the same name.
    if (!handle) return nullptr;
    return dlsym(handle, name.c_str());
}

// dlerror forgets its message once read, so this must directly follow the failed call and be asked
// once. The caller deletes the string.
std::string* OSUtils::error() {
    const char* text = dlerror();
    return new std::string(text ? text : "");
}

// The slash is added only when missing: "/opt/auth" and "/opt/auth/" give the same path.
CZQString VRExternalAuth::PluginPath(const CZQString& directory) {
    CZQString path(directory);
    const uint32_t n = path.GetLength();
    if (n == 0 || path.GetSafeStringPtr()[n - 1] != '/') path.Append("/");
    path.Append(kExAuthLibraryFileName);
    return path;
}

// An empty text means there is nothing to report, not that a library is there: an absent file and
// an acceptable one both give it. The tests mirror those of isPluginPresent, so a rule changed
// there needs its wording here.
CZQString VRExternalAuth::RefusalText(const CZQString& directory) {
    if (directory.IsEmpty())
        return CZQString(
            "No external authentication folder is configured (give it after \"=\" in the -y option or in the "
            "ExAuthDir client setting).");
    if (directory.GetSafeStringPtr()[0] != '/')
        return Join("The external authentication folder must be an absolute path: ", directory);
    const CZQString path = PluginPath(directory);
    struct stat st;
    if (stat(path.GetSafeStringPtr(), &st) != 0) return CZQString();  // absent: nothing to say
    if (!S_ISREG(st.st_mode)) return Join("The external authentication library is not a file: ", path);
    if (!SafelyOwned(st))
        return Join(
            "The external authentication library is not loaded because it is not owned by root or by you, "
            "or others may change it: ",
            path);
    return CZQString();
}

bool VRExternalAuth::isPluginPresent(const CZQString& directory) {
    // The folder is tested before the path is built, since PluginPath turns an empty folder into a
    // path starting with "/", which would pass the later test for an absolute path.
    if (directory.IsEmpty() || directory.GetSafeStringPtr()[0] != '/') return false;
    return OSUtils::isSafeLibraryFile(PluginPath(directory));
}

void VRExternalAuth::SetQuiet(bool quiet) { gQuiet = quiet; }

bool VRExternalAuth::IsQuiet() { return gQuiet; }

// A folder that fails the checks gives null silently. Only a failed dlopen writes its reason to
// stderr, unless quiet is set.
void* VRExternalAuth::loadPlugin(const CZQString& directory) {
    if (!isPluginPresent(directory)) return nullptr;
    void* handle = OSUtils::openLibrary(PluginPath(directory).GetSafeStringPtr());
    if (!handle) {
        std::unique_ptr<std::string> text(OSUtils::error());
        if (!gQuiet) std::fprintf(stderr, "%s\n", text->c_str());
    }
    return handle;
}

// A library, once loaded, stays loaded until the process ends: what it set
// up (threads, handlers) may outlive its last call.
void VRExternalAuth::unloadPlugin(void*) {}

// Only composes the name, "/opt/app" becoming "/opt/app/client_authentication"; whether the folder
// exists is not looked at.
CZQString VRExternalAuth::ApplicationPluginFolder(const CZQString& applicationDirectory) {
    CZQString folder(applicationDirectory);
    const uint32_t n = folder.GetLength();
    if (n == 0 || folder.GetSafeStringPtr()[n - 1] != '/') folder.Append("/");
    folder.Append("client_authentication");
    return folder;
}

// ---------------------------------------------------------------------------
// VRExternalAuthPlugin

VRExternalAuthPlugin::VRExternalAuthPlugin(const CZQString& directory) {
    if (VRExternalAuth::isPluginPresent(directory)) m_handle = VRExternalAuth::loadPlugin(directory);
}

// The application object holds the library for its life and unloads it when
// it goes.
VRExternalAuthPlugin::~VRExternalAuthPlugin() { OSUtils::closeLibrary(m_handle); }

CZQString VRExternalAuthPlugin::PromptForCredentials() const {
    // Returning here avoids the stderr message that the static function writes for a null handle.
    if (!m_handle) return CZQString();
    std::unique_ptr<CZQString> text(VRExternalAuth::promptForCredentials(m_handle));
    return *text;
}

const CZQString& VRExternalAuthPlugin::AuthenticationLabel() {
    // The flag, not the text, marks the label as read, so a library that gives an empty label is
    // not asked again. The reference returned is to the member and lasts as long as this object.
    if (!m_labelRead && m_handle) {
        std::unique_ptr<CZQString> text(VRExternalAuth::authenticationLabel(m_handle));
        m_label = *text;
        m_labelRead = true;
    }
    return m_label;
}

CZQString* VRExternalAuth::promptForCredentials(void* handle) {
    if (!handle) {
        if (!gQuiet) std::fprintf(stderr, "No plugin was loaded before prompting for credentials.\n");
        return new CZQString();
    }
    return VRExternalAuth_v1::promptForCredentials(handle);
}

CZQString* VRExternalAuth::authenticationLabel(void* handle) {
    if (!handle) {
        if (!gQuiet) std::fprintf(stderr, "No plugin was loaded before retrieving authentication label.\n");
        return new CZQString();
    }
    return VRExternalAuth_v1::authenticationLabel(handle);
}

// A null handle and a missing export both give 0, which QueryText refuses like any version other
// than 1.
int VRExternalAuth_v0::version(void* handle) {
    auto get = reinterpret_cast<VersionFunc>(OSUtils::loadLibraryFunction(handle, ExAuthClientAPI_v0::GET_VERSION));
    return get ? get() : 0;
}

// Nothing is kept between calls, so the library is asked for credentials anew each time.
CZQString* VRExternalAuth_v1::promptForCredentials(void* handle) {
    return QueryText(handle, ExAuthClientAPI_v1::GET_CREDENTIALS);
}

CZQString* VRExternalAuth_v1::authenticationLabel(void* handle) {
    return QueryText(handle, ExAuthClientAPI_v1::IDENTIFY);
}
