// The plug-in folders that the server's default user options name, taken
// into the user's options as a logon takes them (required, then as the
// defaults of a first logon): the first byte picks the form of the rest, 0
// one folder a line, otherwise the list as the reply carries it. Whatever
// the server names, every folder taken lies inside the client's plug-in
// folder, and the user's own folder is kept.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXDefaultUserOptions.h"
#include "records/CMOXToolTipShowOptions.h"
#include "records/CMOXUserOptions.h"
#include "records/CMOXPluginFolderCheck.h"

namespace {

const std::string kClientFolder = "/app/plugins";
const std::string kUsersOwn = "/home/ann/my plugins";

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// Inside the client's folder: the folder itself or below it, with no "."
// or ".." component and no control character.
bool Inside(const std::string& path) {
    if (path == kClientFolder) return true;
    if (path.compare(0, kClientFolder.size() + 1, kClientFolder + "/") != 0) return false;
    size_t start = kClientFolder.size() + 1;
    for (;;) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 16)) return 0;
    CMOXPluginDirectoryList given;
    const char* bytes = reinterpret_cast<const char*>(data) + 1;
    const size_t n = size - 1;
    if (data[0] == 0) {
        size_t start = 0;
        for (size_t i = 0; i <= n; ++i) {
            if (i < n && bytes[i] != '\n') continue;
            CZQString line;
            line.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(bytes + start),
                                       static_cast<unsigned>(i - start));
            given.AddPluginDir(new CMOXPluginDirectory(line));
            start = i + 1;
        }
        // And back through the reply's form.
        CZQReqBuffer wire;
        given.WriteMembersToReqBuffer(wire);
        wire.SetCursor(CZQReqBuffer::kHeaderSize);
        given.ReadMembersFromReqBuffer(wire);
    } else {
        CZQReqBuffer wire;
        wire.AddDetail(data + 1, static_cast<unsigned int>(n));
        wire.SetCursor(CZQReqBuffer::kHeaderSize);
        given.ReadMembersFromReqBuffer(wire);
    }
    MOXSetClientPluginFolder(CZQString(kClientFolder.c_str()));
    CMOXDefaultUserOptions defaults(false);
    defaults.SetPluginDirectories(given);
    for (eDefaultUserOptionsDefaultness level : {kUserOptionRequired, kUserOptionDefault}) {
        defaults.SetPolicy(CMOXDefaultUserOptions::kPluginDirectories, level);
        CMOXUserOptions options(false);
        CMOXPluginDirectoryList own;
        own.AddPluginDir(new CMOXPluginDirectory(CZQString(kUsersOwn.c_str())));
        options.SetPluginDirectories(own);
        options.ApplyDefaultUserOptions(&defaults, level);
        const CMOXPluginDirectoryList& taken = options.GetPluginDirectories();
        Check(taken.GetCount() >= 1);
        for (uint32_t i = 1; i <= taken.GetCount(); ++i) {
            const CMOXPluginDirectory* folder = taken.FetchPluginDirAtNonConst(i);
            Check(folder != nullptr);
            const std::string path(folder->m_path.GetSafeStringPtr(), folder->m_path.GetLength());
            Check(i == 1 ? path == kUsersOwn : Inside(path));
        }
    }
    return 0;
}
