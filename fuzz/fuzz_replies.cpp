// Every reply class the factory builds, table-driven: the first two bytes name
// the reply type (little-endian; a type without a class picks one of the
// registered types by position), the rest are its details. The reader must not crash on any bytes, and what it
// read writes out and reads back without crashing. Logon (1828, 1829), the
// file list (1557) and bundled replies (1601, whose members are built by the
// factory again) are among them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestFactory.h"

namespace {

const std::vector<uint16_t>& ReplyTypes() {
    static const std::vector<uint16_t> types = [] {
        std::vector<uint16_t> t;
        for (uint32_t type = 0; type <= 0xFFFF; ++type)
            if (CZQRequestFactory::Find(CZQRequestFactory::kResponse, static_cast<uint16_t>(type)))
                t.push_back(static_cast<uint16_t>(type));
        return t;
    }();
    return types;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1u << 20)) return 0;
    const std::vector<uint16_t>& types = ReplyTypes();
    if (types.empty()) __builtin_trap();  // the library was not linked whole
    uint16_t type = static_cast<uint16_t>(data[0] | (data[1] << 8));
    if (!CZQRequestFactory::Find(CZQRequestFactory::kResponse, type)) type = types[type % types.size()];
    std::unique_ptr<CZQRequest> reply(CZQRequestFactory::Find(CZQRequestFactory::kResponse, type)());
    CZQReqBuffer in;
    in.AddDetail(data + 2, static_cast<unsigned int>(size - 2));
    in.ResetCursor();
    reply->GetRequestDetailsFromBuffer(in);
    CZQReqBuffer out;
    reply->GetRequestDetailsIntoBuffer(out);
    out.ResetCursor();
    std::unique_ptr<CZQRequest> again(CZQRequestFactory::Find(CZQRequestFactory::kResponse, type)());
    again->GetRequestDetailsFromBuffer(out);
    return 0;
}
