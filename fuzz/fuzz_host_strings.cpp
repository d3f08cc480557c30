// The texts a host program passes the integration's exported helpers: the
// input is split at NUL bytes into the arguments (a branch, a repository, a
// combined text, ...), each read as the entry points read host text (UTF-8
// or the local encoding), combined and split again, and written into
// buffers of exactly the size the hosts give (every write bounded, ended by
// a NUL, the address sanitizer watching the byte past the end). The same
// bytes as the web editor's slots of colon-form local paths, converted to
// POSIX paths: each result stays in its slot and never holds a "." or ".."
// component the host's path did not mean.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "integration/paths/ZazoFormattedStrings.h"
#include "integration/paths/ZazoHostText.h"
#include "integration/webeditor/ZazoHFSPaths.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// A host's buffer: exactly the size the helpers promise to stay within.
struct Buffer {
    char* bytes = static_cast<char*>(std::malloc(kZazoHostBufferBytes));
    Buffer() { std::memset(bytes, 'x', kZazoHostBufferBytes); }
    ~Buffer() { std::free(bytes); }
    void CheckEnded() const { Check(std::memchr(bytes, 0, kZazoHostBufferBytes) != nullptr); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 14)) return 0;
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    args.push_back(current);
    while (args.size() < 3) args.emplace_back();
    const char* first = args[0].c_str();
    const char* second = args[1].c_str();
    const char* third = args[2].c_str();

    bool local = false;
    const CZQString a = ZazoReadHostText(first, local), b = ZazoReadHostText(second, local);
    CZQString text;
    {
        Buffer out;
        ConstructBranchRepositoryFormattedString_Internal(a, b, text);
        ZazoWriteHostText(text, out.bytes, local);
        out.CheckEnded();
        Buffer branch, repository;
        CZQString x, y;
        if (DestructBranchRepositoryFormattedString_Internal(x, y, ZazoReadHostText(out.bytes, local))) {
            ZazoWriteHostText(x, branch.bytes, local);
            ZazoWriteHostText(y, repository.bytes, local);
            branch.CheckEnded();
            repository.CheckEnded();
        }
    }
    {
        Buffer out;
        const int64_t port = std::strtoll(third, nullptr, 10);
        ConstructServerAddressFormattedString_Internal(a, port, text);
        ZazoWriteHostText(text, out.bytes, local);
        out.CheckEnded();
        Buffer address;
        CZQString x;
        int64_t p = 0;
        const bool split = DestructServerAddressFormattedString_Internal(x, p, ZazoReadHostText(third, local));
        ZazoWriteHostText(split ? x : CZQString(""), address.bytes, local);
        address.CheckEnded();
    }
    {
        Buffer out, user, password, deprecated;
        ConstructUsernamePasswordFormattedString_Internal(a, b, text);
        ZazoWriteHostText(text, out.bytes, local);
        out.CheckEnded();
        CZQString u, p;
        DestructUsernamePasswordFormattedString_Internal(u, p, ZazoReadHostText(third, local));
        ZazoWriteHostText(u, user.bytes, local);
        ZazoWriteHostText(p, password.bytes, local);
        user.CheckEnded();
        password.CheckEnded();
        if (ZazoDestructDeprecatedUsername(deprecated.bytes, third)) deprecated.CheckEnded();
        // Bytes taken as they are, cut to the buffer.
        Buffer raw;
        ZazoWriteHostBytes(reinterpret_cast<const char*>(data), size, raw.bytes, false);
        raw.CheckEnded();
        ZazoWriteHostBytes(reinterpret_cast<const char*>(data), size, raw.bytes, true);
        raw.CheckEnded();
    }
    {
        constexpr int kSlot = 1024;  // the editor's path slots
        const int count = static_cast<int>(size / kSlot) + 1;
        std::vector<char> source(static_cast<size_t>(count) * kSlot, 0);
        std::memcpy(source.data(), data, size);
        char* target = static_cast<char*>(std::malloc(source.size()));
        ConvertHFSPathToPosixPath(source.data(), target, count, kSlot);
        for (int i = 0; i < count; ++i) {
            const char* slot = target + static_cast<size_t>(i) * kSlot;
            Check(std::memchr(slot, 0, kSlot) != nullptr);
            const std::string in(source.data() + static_cast<size_t>(i) * kSlot,
                                 strnlen(source.data() + static_cast<size_t>(i) * kSlot, kSlot));
            std::string posix;
            if (!ZazoHFSToPosix(in, posix)) continue;
            Check(!posix.empty() && posix[0] == '/');
            for (size_t start = 1; start <= posix.size();) {
                const size_t end = std::min(posix.find('/', start), posix.size());
                const std::string name = posix.substr(start, end - start);
                Check(name != "." && name != "..");
                start = end + 1;
            }
        }
        std::free(target);
    }
    return 0;
}
