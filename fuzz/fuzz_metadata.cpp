// Reads arbitrary bytes as a working folder's metadata file: every record the
// cached reader keeps has a name that stays inside the folder, and writing the
// cache back and reading it again gives the same names in the same order.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/FuzzTempFolder.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "foundation/files/ZQSafePath.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

const std::string& Folder() { return fuzztmp::Folder("fuzz_metadata"); }

std::vector<std::string> Names(const CMOXCachedClientHiddenFile& c) {
    std::vector<std::string> out;
    for (uint32_t i = 1; i <= c.GetRecordCount(); ++i) {
        const CZQString n = c.GetRecordAt(i)->m_fileName.View();
        Check(ZQIsSafeRelativeName(n, false));
        out.emplace_back(n.GetSafeStringPtr(), n.GetLength());
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = Folder() + "/.MyMOXServerInfo";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    CZQString folder(Folder().c_str());
    CMOXCachedClientHiddenFile first(folder, false, 0);
    std::vector<std::string> before = Names(first);
    uint64_t crc = 0;
    CZQString name;
    for (uint32_t i = 1; i <= 8; ++i) first.GetMOXFileInfoForFileAt(i, name, crc);
    if (!first.UpdateHiddenFileContents()) return 0;
    CMOXCachedClientHiddenFile second(folder, false, 0);
    Check(Names(second) == before);
    return 0;
}
