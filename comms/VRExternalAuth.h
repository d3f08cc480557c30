// Loader of the optional external authentication library. A site library
// asks the user for credentials in its own way and hands them back as text;
// the logon passes that text to the server. The application object keeps the
// library loaded for its life (VRExternalAuthPlugin); the communications
// object asks it for credentials, the command line the same way.
//
// The library is loaded only from an absolute, configured folder, and only
// when the file is a regular file owned by root or by the user and not
// writable by group or others.
#pragma once

#include <string>

#include "foundation/text/CZQString.h"

namespace ExAuthClientAPI_v0 {
extern const char* const GET_VERSION;  // "Version"
}
namespace ExAuthClientAPI_v1 {
extern const char* const IDENTIFY;         // "Identify"
extern const char* const GET_CREDENTIALS;  // "GetCredentials"
extern const char* const FREE_STRING;      // "FreeString"
}

// The library's file name in its folder.
extern const char* const kExAuthLibraryFileName;  // "libcorvane_client_xauth.so"

namespace OSUtils {
// Whether a library may be loaded from the path: absolute, and a readable
// regular file owned by root or by the user that group and others cannot
// change.
bool isSafeLibraryFile(const CZQString& path);
// Opens with lazy binding; null on failure.
void* openLibrary(const std::string& path);
// Unloads a library opened by openLibrary; null is ignored.
void closeLibrary(void* handle);
// The symbol's address, or null.
void* loadLibraryFunction(void* handle, const std::string& name);
// The loader's text for its last error (caller owns it).
std::string* error();
}  // namespace OSUtils

class VRExternalAuth {
public:
    // True when the folder is absolute and holds the library as a readable,
    // safely owned regular file.
    static bool isPluginPresent(const CZQString& directory);
    // The handle of the loaded library, or null (with the reason on standard
    // error when loading failed, unless quiet).
    static void* loadPlugin(const CZQString& directory);
    // Quiet: nothing is written to standard error (a library loaded into a
    // host program, whose standard error is the host's). Off at start.
    static void SetQuiet(bool quiet);
    static bool IsQuiet();
    // The command line's unload: it leaves the library loaded until the
    // process ends (it may have set up what outlives its calls). The
    // desktop's library goes with its VRExternalAuthPlugin.
    static void unloadPlugin(void* handle);
    // Newly allocated; the credential text or an empty string (without a
    // library: with a message on standard error unless quiet).
    static CZQString* promptForCredentials(void* handle);
    // Newly allocated; the method's label or an empty string (without a
    // library: with a message on standard error unless quiet).
    static CZQString* authenticationLabel(void* handle);

    // Why isPluginPresent refused the folder or file; empty when it did not.
    static CZQString RefusalText(const CZQString& directory);
    // The library path in the folder.
    static CZQString PluginPath(const CZQString& directory);
    // The folder of the library beside an application: "client_authentication"
    // in the application directory.
    static CZQString ApplicationPluginFolder(const CZQString& applicationDirectory);
};

// The library held by the application object: loaded at construction when
// the folder holds it, unloaded at destruction. External authentication is
// available exactly when it is loaded.
class VRExternalAuthPlugin {
public:
    explicit VRExternalAuthPlugin(const CZQString& directory);
    ~VRExternalAuthPlugin();
    VRExternalAuthPlugin(const VRExternalAuthPlugin&) = delete;
    VRExternalAuthPlugin& operator=(const VRExternalAuthPlugin&) = delete;

    bool IsLoaded() const { return m_handle != nullptr; }
    void* Handle() const { return m_handle; }
    // The credential text of the library (empty when none).
    CZQString PromptForCredentials() const;
    // The library's label, asked once.
    const CZQString& AuthenticationLabel();

private:
    void* m_handle = nullptr;
    bool m_labelRead = false;
    CZQString m_label;
};

class VRExternalAuth_v0 {
public:
    // The library's interface version, 0 without a "Version" export.
    static int version(void* handle);
};

class VRExternalAuth_v1 {
public:
    static CZQString* promptForCredentials(void* handle);
    static CZQString* authenticationLabel(void* handle);
};
