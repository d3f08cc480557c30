// The client upgrade installer as the server hands it out, once unpacked
// into a private folder: the installer bundle "tmoxosxclientinstaller.app",
// its detached signature "tmoxosxclientinstaller.app.sig" beside it, and the
// bundle's permission list of the files that are to be executable.
//
// The signature covers the bundle's manifest: one line per regular file
// below the bundle, "SHA-256 in lower-case hex, two blanks, the path below
// the bundle, a line feed", sorted by the paths' bytes. It is made with the
// maker's private key (SHA-256 digest; Ed25519 keys sign the manifest
// itself) and checked against the public key in a PEM file. A bundle that
// holds anything but folders and regular files (a link, a device) has no
// manifest and never passes.
//
// Modes are set only on files inside the bundle, every component opened
// without following links, so a list line can change nothing elsewhere.
#pragma once

#include <string>

namespace MOXInstallerPackage {

extern const char* const kBundleName;         // "tmoxosxclientinstaller.app"
extern const char* const kSignatureName;      // "tmoxosxclientinstaller.app.sig"
extern const char* const kNoPermissionList;   // "Permission file not found in install package."
extern const char* const kPermissionsFailed;  // "Unable to set file permissions"

// The manifest of the bundle folder; false with the reason in error.
bool BuildManifest(const std::string& bundle, std::string& manifest, std::string& error);

// True when the file at signaturePath is a valid signature of the bundle's
// manifest by the public key in the PEM file at publicKeyPath.
bool VerifySignature(const std::string& bundle, const std::string& signaturePath, const std::string& publicKeyPath,
                     std::string& error);

// Gives mode 0755 to each file the bundle's permission list names
// ("Contents/Resources/executables", else "executables"; one path below the
// bundle a line, trailing white space removed). Empty lines and lines that
// leave the bundle ("..", absolute) are skipped. problem receives the first
// problem met (no list, a file that cannot be changed), else stays empty.
void SetListedModes(const std::string& bundle, std::string& problem);

// True when path names a folder as the package is unpacked into: a private
// temporary folder "/tmp/ZQf" and six characters, a real folder (no link)
// of this user that no one else may enter.
bool IsUnpackFolder(const std::string& path);

}  // namespace MOXInstallerPackage
