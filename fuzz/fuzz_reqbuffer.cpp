// Reads request-buffer details of every kind from arbitrary bytes, in lenient
// and strict mode. The first byte gives the number of operation bytes that
// follow; the rest is the received buffer (header and details).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/containers/CZQBuffer.h"
#include "foundation/text/CZQBase64.h"
#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

void RunOps(CZQReqBuffer& b, const uint8_t* ops, size_t opCount) {
    for (size_t k = 0; k < opCount; ++k) {
        const uint8_t op = ops[k];
        const uint32_t before = b.GetCursor();
        bool ok = false;
        switch (op & 0x0F) {
            case 0: { char v; ok = b.GetDetail(&v); break; }
            case 1: { bool v; ok = b.GetDetail(&v); break; }
            case 2: { short v; ok = b.GetDetail(&v); break; }
            case 3: { int v; ok = b.GetDetail(&v); break; }
            case 4: { long long v; ok = b.GetDetail(&v); break; }
            case 5: { double v; ok = b.GetDetail(&v); break; }
            case 6: { (void)b.GetDetailEnumAsInt(); ok = b.GetCursor() != before; break; }
            case 7: {
                uint8_t raw[16];
                ok = b.GetDetail(raw, op >> 4);
                break;
            }
            case 8:
            case 9: {
                CZQString s;
                ok = b.GetDetail(s);
                if (ok && s.GetLength()) {
                    // Feed what arrived to the text decoders as well.
                    std::vector<unsigned char> out(Base64::CalculateBase64DataSize(s) + 1);
                    Base64::DecodeBase64(s, out.data(), static_cast<unsigned>(out.size()));
                    unsigned int cps[64];
                    unsigned int n = 64;
                    punycode_decode(s.GetLength(), s.GetSafeStringPtr(), &n, cps, nullptr);
                    CZQString host;
                    LocalizeInternationalizedDomainName(s, host);
                    InternationalizedDomainName(s, host);
                }
                break;
            }
            case 10: {
                // Patch a count somewhere, as owners do.
                uint32_t pos = b.GetLength() > 4 ? (op * 7u) % b.GetLength() : 0;
                bool patched = b.SetUIntAt(pos, 0xA5A5A5A5u);
                Check(!patched || pos + 4 <= b.GetLength());
                continue;
            }
            case 11:
                (void)b.GetChecksum();
                continue;
            case 12:
                b.SetCursor(b.GetCursor() + (op >> 4));
                continue;
            case 13: {
                // Echo the remaining details onto the end of a copy and read them back.
                CZQReqBuffer copy;
                copy.LoadBufferFromBuffer(b);
                copy.AddDetailFromBuffer(b);
                Check(copy.GetDetailLength() >= b.GetDetailLength());
                continue;
            }
            default: {
                // Write, then read the same detail back at the same place.
                uint32_t at = b.GetLength();
                b.SetCursor(at);
                b += static_cast<int>(op * 0x01010101u);
                b.SetCursor(at);
                int v = 0;
                Check(b.GetDetail(&v) && v == static_cast<int>(op * 0x01010101u));
                continue;
            }
        }
        if (ok) Check(b.GetCursor() > before || (op & 0x0F) == 7 || (op & 0x0F) >= 8);
        // A read that moved the cursor stayed within the data.
        Check(b.GetCursor() == before || b.GetCursor() <= b.GetLength());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t opCount = data[0];
    if (opCount > size - 1) opCount = size - 1;
    const uint8_t* ops = data + 1;
    const uint8_t* body = ops + opCount;
    const size_t bodySize = size - 1 - opCount;

    for (bool strict : {false, true}) {
        CZQReqBuffer b;
        if (bodySize) {
            CZQBuffer received(static_cast<uint32_t>(bodySize));
            std::memcpy(received.GetData(), body, bodySize);
            b.LoadBufferFromBuffer(received);
        }
        b.SetStrict(strict);
        try {
            RunOps(b, ops, opCount);
        } catch (int e) {
            Check(strict && e == 0);
        }
    }
    return 0;
}
