// Reads arbitrary bytes as a settings file, writes the pairs back and reads
// them again: every pair must survive the round trip unchanged, and a file
// is refused for a line longer than the bound exactly when it has one, and
// then gives none (fuzz_settings.options lets inputs reach past it).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
    // A file with a line past the bound (its bytes less carriage returns)
    // is refused as such and not read at all; one without is never refused
    // for it.
    size_t lineBytes = 0;
    bool lineTooLong = false;
    for (size_t i = 0; i < size && !lineTooLong; ++i) {
        if (data[i] == '\n')
            lineBytes = 0;
        else if (data[i] != '\r' && ++lineBytes > CZQRegistryInd::kMaxLineBytes)
            lineTooLong = true;
    }
    Check((std::strstr(first.GetErrorText().GetSafeStringPtr(), "a line is longer than") != nullptr) == lineTooLong);
    if (lineTooLong) Check(first.GetCache().GetCount() == 0);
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
