// Reads arbitrary bytes as the installer helper's property list, in the XML
// form or (starting "bplist00") the binary one: the readers must accept or
// refuse them without reading outside the bytes, recursing past the depth
// limit or following a cycle, and what they accept must be a value of a
// known kind whose dictionaries have one key per value, within the limits
// of what a binary list's shared objects may expand to.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "installer/PropertyList.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

struct Totals {
    size_t values = 0;
    size_t textBytes = 0;
};

void Walk(const tmoxinstaller::PlistValue& value, int depth, Totals& totals) {
    using Kind = tmoxinstaller::PlistValue::Kind;
    const bool container = value.kind == Kind::Array || value.kind == Kind::Dictionary;
    Check(depth <= tmoxinstaller::kMaxPlistDepth || !container);
    if (value.kind == Kind::Dictionary) Check(value.keys.size() == value.values.size());
    if (value.kind == Kind::Array) Check(value.keys.empty());
    if (!container) Check(value.values.empty() && value.keys.empty());
    totals.values += 1 + value.keys.size();
    totals.textBytes += value.text.size();
    for (const auto& key : value.keys) totals.textBytes += key.size();
    for (const auto& child : value.values) Walk(child, depth + 1, totals);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto value = tmoxinstaller::ParsePropertyList(bytes);
    if (!value) return 0;
    Totals totals;
    Walk(*value, 1, totals);
    if (tmoxinstaller::IsBinaryPropertyList(bytes)) {
        Check(totals.values <= tmoxinstaller::kMaxPlistValues);
        Check(totals.textBytes <= tmoxinstaller::kMaxPlistTextBytes);
    }
    return 0;
}
