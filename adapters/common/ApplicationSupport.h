// Where the adapters find the integration library: first the user's
// application data folder, in the maker's folder, as a framework folder
// holding the library's executable under the framework's own name; then the
// installation the adapter itself belongs to, where the library is installed
// at a fixed place relative to the adapters.
#pragma once

#include <string>

namespace tmoxadapters {

// The user's application data folder: $TMOX_APPLICATION_SUPPORT when set,
// else $XDG_DATA_HOME, else $HOME/.local/share; only absolute folders count.
// A relative $TMOX_APPLICATION_SUPPORT gives empty (nothing is searched in
// its stead); a relative $XDG_DATA_HOME is ignored. Empty when none is known.
std::string ApplicationSupportFolder();

// The library of the installation this adapter belongs to: the adapter's own
// file (the program or the plug-in that holds this code, links resolved)
// with its last component replaced by the library's path relative to the
// adapters' folder. Empty when the adapter's own file is not known.
std::string InstalledLibraryFile();

// Loads "<support>/<relative framework path>/<framework name>" with
// RTLD_NOW | RTLD_LOCAL. The maker's folder is spelled in two letter cases by
// the two adapters; on a case-sensitive disk the other spelling is tried
// second, so one installation serves both. Without a library there, loads
// InstalledLibraryFile(). Returns nullptr when nothing loads.
void* LoadFrameworkBundle(const std::string& relativePath, std::string* loadedFile = nullptr);

void UnloadFrameworkBundle(void* bundle);

void* GetFunctionPointerForName(void* bundle, const char* name);

}  // namespace tmoxadapters
