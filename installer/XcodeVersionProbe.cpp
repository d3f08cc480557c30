// XcodeVersionProbe: the installer runs it as
//     XcodeVersionProbe -versionFilePath FILE
// to learn the version of an installed Xcode. It prints the string value of
// "CFBundleShortVersionString" in the property list FILE (XML or binary),
// then a line feed, and nothing in every other case (no argument, a file
// that cannot be read or is not a property list of a dictionary, the key
// missing or not a string).
// Its exit status is always 0: the installer reads only its output.
#include <cstdio>
#include <string>

#include "installer/ArgumentDefaults.h"
#include "installer/PropertyList.h"

namespace {

std::string ProbedVersion(int argc, const char* const* argv) {
    const tmoxinstaller::ArgumentDefaults defaults(argc, argv);
    const auto path = defaults.StringForKey("versionFilePath");
    if (!path) return {};
    const auto plist = tmoxinstaller::LoadPropertyListFile(*path);
    if (!plist || plist->kind != tmoxinstaller::PlistValue::Kind::Dictionary) return {};
    const tmoxinstaller::PlistValue* version = plist->Find("CFBundleShortVersionString");
    if (version == nullptr || version->kind != tmoxinstaller::PlistValue::Kind::String) return {};
    return version->text + "\n";
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::string out = ProbedVersion(argc, argv);
        if (!out.empty()) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            std::fflush(stdout);
        }
    } catch (...) {
        // Out of memory and the like: no output, and still status 0.
    }
    return 0;
}
