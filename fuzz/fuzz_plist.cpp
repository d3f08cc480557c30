// Reads arbitrary bytes as the installer helper's XML property list: the
// reader must accept or refuse them without reading outside the bytes or
// recursing past its depth limit, and what it accepts must be a value of a
// known kind whose dictionaries have one key per value.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "installer/PropertyList.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

void Walk(const tmoxinstaller::PlistValue& value, int depth) {
    using Kind = tmoxinstaller::PlistValue::Kind;
    const bool container = value.kind == Kind::Array || value.kind == Kind::Dictionary;
    Check(depth <= tmoxinstaller::kMaxPlistDepth || !container);
    if (value.kind == Kind::Dictionary) Check(value.keys.size() == value.values.size());
    if (value.kind == Kind::Array) Check(value.keys.empty());
    if (!container) Check(value.values.empty() && value.keys.empty());
    for (const auto& child : value.values) Walk(child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto value =
        tmoxinstaller::ParseXmlPropertyList(std::string_view(reinterpret_cast<const char*>(data), size));
    if (value) Walk(*value, 1);
    return 0;
}
