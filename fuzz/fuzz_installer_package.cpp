// The client upgrade package as unpacked from the server: its permission
// list, its detached signature and the public key's PEM file are arbitrary
// bytes. Input: two bytes (little-endian) the list's length, two bytes the
// signature's length, the list, the signature, the rest the PEM file. A
// list line never changes the mode of anything outside the bundle (a file
// beside it, a file a link in it points at), and the check never passes.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "comms/CMOXInstallerPackage.h"
#include "fuzz/FuzzTempFolder.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

unsigned Mode(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > (1u << 16)) return 0;
    const size_t listLength = data[0] | data[1] << 8, signatureLength = data[2] | data[3] << 8;
    if (listLength + signatureLength > size - 4) return 0;
    const char* at = reinterpret_cast<const char*>(data) + 4;
    const std::string list(at, listLength), signature(at + listLength, signatureLength),
        pem(at + listLength + signatureLength, size - 4 - listLength - signatureLength);

    const std::string& top = fuzztmp::Folder("fuzz_installer_package");
    const std::string bundle = top + "/" + MOXInstallerPackage::kBundleName;
    const std::string outside = top + "/outside";
    ::mkdir(bundle.c_str(), 0700);
    ::mkdir((bundle + "/Contents").c_str(), 0700);
    ::mkdir((bundle + "/Contents/Resources").c_str(), 0700);
    ::mkdir((bundle + "/Contents/MacOS").c_str(), 0700);
    fuzztmp::WriteFile(outside, "outside");
    ::chmod(outside.c_str(), 0600);
    fuzztmp::WriteFile(bundle + "/Contents/MacOS/run", "#!/bin/sh\n");
    ::chmod((bundle + "/Contents/MacOS/run").c_str(), 0600);
    // The links the list may name: without them the checks below would
    // not look at what they say.
    ::unlink((bundle + "/Contents/link").c_str());
    Check(::symlink(outside.c_str(), (bundle + "/Contents/link").c_str()) == 0);
    ::unlink((bundle + "/Contents/up").c_str());
    Check(::symlink(top.c_str(), (bundle + "/Contents/up").c_str()) == 0);
    fuzztmp::WriteFile(bundle + "/Contents/Resources/executables", list);

    std::string problem;
    MOXInstallerPackage::SetListedModes(bundle, problem);
    Check(Mode(outside) == 0600);

    const std::string signaturePath = top + "/" + MOXInstallerPackage::kSignatureName, keyPath = top + "/key.pem";
    fuzztmp::WriteFile(signaturePath, signature);
    fuzztmp::WriteFile(keyPath, pem);
    std::string error;
    // The bundle holds links: no manifest, so no signature passes.
    Check(!MOXInstallerPackage::VerifySignature(bundle, signaturePath, keyPath, error));
    // Without them, the key and signature are still read (and fail).
    ::unlink((bundle + "/Contents/link").c_str());
    ::unlink((bundle + "/Contents/up").c_str());
    Check(!MOXInstallerPackage::VerifySignature(bundle, signaturePath, keyPath, error));
    return 0;
}
