// Reads arbitrary bytes as a settings file, writes the pairs back and reads
// them again: every pair must survive the round trip unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzTempFolder.h"
#include "foundation/files/CZQRegistry.h"
#include "foundation/text/CZQString.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

const std::string& Folder() { return fuzztmp::Folder("fuzz_settings"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = Folder() + "/in.conf";
    const std::string out = Folder() + "/out.conf";
    if (FILE* f = std::fopen(in.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    CZQRegistry first(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, in.c_str());
    first.Init();
    CZQRegistry copy(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, out.c_str());
    copy.InitRegState();
    unlink(out.c_str());
    if (first.GetCache().GetCount() == 0) return 0;
    Check(copy.SaveProperties(first.GetCache()));
    CZQRegistry second(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, out.c_str());
    Check(second.Init());
    Check(second.GetCache().GetCount() == first.GetCache().GetCount());
    for (uint32_t i = 1; i <= first.GetCache().GetCount(); ++i) {
        NamedPair* a = nullptr;
        NamedPair* b = nullptr;
        Check(first.GetCache().GetNamedPairAtIndex(i, &a) && a);
        Check(second.GetCache().GetNamedPairAtIndex(i, &b) && b);
        Check(a->GetKey() == b->GetKey() && a->GetValue() == b->GetValue());
    }
    return 0;
}
