// The Java interfaces' string arguments: arbitrary UTF-16 (the first byte
// 0: the rest as 16-bit units, lone surrogates included) to UTF-8, and
// arbitrary bytes (otherwise) to UTF-16, as the natives convert what a host
// program passes and returns. What comes out is well-formed and converts
// back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/text/CZQString.h"
#include "jnicommon/JniCommon.h"

using tmoxjni::UTF16ToUTF8;
using tmoxjni::UTF8ToUTF16;

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 16)) return 0;
    const char* bytes = reinterpret_cast<const char*>(data) + 1;
    const size_t n = size - 1;
    if (data[0] == 0) {
        std::u16string units(n / 2, u'\0');
        if (!units.empty()) std::memcpy(&units[0], bytes, units.size() * 2);
        const std::string utf8 = UTF16ToUTF8(reinterpret_cast<const jchar*>(units.data()), units.size());
        Check(CZQString::IsLegalUTF8String(reinterpret_cast<const unsigned char*>(utf8.data()),
                                           static_cast<unsigned int>(utf8.size())));
        const std::u16string back = UTF8ToUTF16(utf8.data(), utf8.size());
        Check(UTF16ToUTF8(reinterpret_cast<const jchar*>(back.data()), back.size()) == utf8);
        return 0;
    }
    const std::u16string units = UTF8ToUTF16(bytes, n);
    const std::string utf8 = UTF16ToUTF8(reinterpret_cast<const jchar*>(units.data()), units.size());
    Check(CZQString::IsLegalUTF8String(reinterpret_cast<const unsigned char*>(utf8.data()),
                                       static_cast<unsigned int>(utf8.size())));
    Check(UTF8ToUTF16(utf8.data(), utf8.size()) == units);
    return 0;
}
