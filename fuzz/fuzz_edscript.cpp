// Arbitrary bytes as the ed script of a version, applied by the annotation
// builder to a ten-line text and twice more down the versions, and by the
// result line list to itself. Nothing crashes; a failure always says why.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "foundation/files/CZQFile.h"
#include "foundation/text/CZQString.h"
#include "records/CMOXAnnotationLine.h"
#include "FuzzTempFolder.h"

namespace {

std::string Write(const std::string& name, const char* bytes, size_t size) {
    const std::string path = fuzztmp::Folder("fuzz_edscript") + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes, static_cast<std::streamsize>(size));
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    std::string text;
    for (int i = 1; i <= 10; ++i) text += "line " + std::to_string(i) + "\n";
    const std::string base = Write("base", text.data(), text.size());
    const std::string script = Write("script", reinterpret_cast<const char*>(data), size);

    CMOXAnnotationBuilderLineList builder;
    CZQString error;
    CZQFile baseFile{CZQString(base.c_str())};
    if (!builder.InitAnnotation(baseFile, 3, error)) __builtin_trap();
    for (int32_t version = 3; version >= 2; --version) {
        CZQFile scriptFile{CZQString(script.c_str())};
        error = CZQString();
        const uint8_t result = builder.BuildAnnotationFromEdScript(scriptFile, version, error);
        if (result == CMOXAnnotationBuilderLineList::kError && error.IsEmpty()) __builtin_trap();
        if (result != CMOXAnnotationBuilderLineList::kApplied) break;
    }
    error = CZQString();
    builder.FillInVersionOneChanges(error);
    builder.GetProgressPercentString(1, 3);

    CMOXAnnotationLineList lines;
    for (int i = 1; i <= 10; ++i) lines.AddAnnotationLineToList(new CMOXAnnotationLine(CZQString("l"), 1, 0));
    error = CZQString();
    if (!lines.ApplyEdScript(CZQString(script.c_str()), error) && error.IsEmpty()) __builtin_trap();
    return 0;
}
