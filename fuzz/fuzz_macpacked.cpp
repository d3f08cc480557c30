// Reads arbitrary bytes as a packed Mac file: the table parser, the unpacker
// and the data-fork extractor must reject or accept them without reading
// outside the bytes, and an accepted form must unpack to what it describes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzTempFolder.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/CZQMemFile.h"
#include "foundation/files/ZQNativeMacFile.h"
#include "platform/MacPackedForm.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

const std::string& Folder() { return fuzztmp::Folder("fuzz_macpacked"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<tmoxmac::PackedEntry> entries;
    bool parsed = tmoxmac::ParsePackedForm(data, size, entries, nullptr);
    for (const auto& e : entries) Check(e.offset <= size && e.length <= size - e.offset);

    CZQMemFile mem;
    if (size) mem.Write(data, static_cast<unsigned int>(size));
    std::string target = Folder() + "/target";
    CZQString t = CZQString::fromUTF8(target.c_str());
    bool unpacked = ConvertBufferToNativeMac(mem, t);
    if (unpacked) {
        Check(parsed);
        const tmoxmac::PackedEntry* df = tmoxmac::FindEntry(entries, tmoxmac::kEntryDataFork);
        std::string expected = df ? std::string(reinterpret_cast<const char*>(data) + df->offset, df->length) : "";
        Check(fuzztmp::ReadFile(target) == expected);
    }

    std::string packedPath = Folder() + "/packed";
    {
        CZQFile f(CZQString::fromUTF8(packedPath.c_str()));
        if (f.Open(CZQFile::kOpenWrite)) {
            if (size) f.Write(data, static_cast<unsigned int>(size));
            f.Close();
        }
    }
    CZQFile in(CZQString::fromUTF8(packedPath.c_str()));
    CZQFile out(CZQString::fromUTF8((Folder() + "/out").c_str()));
    ExtractBinaryDataFromMacBinary(in, out);
    return 0;
}
