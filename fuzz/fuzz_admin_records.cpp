// Feeds arbitrary bytes to the readers of the administration records that
// arrive from the server: the RDBMS connection list, one connection in its
// protected form, and the queued mail list. A read never crashes, and what
// was read writes and reads back to the same bytes (the protected form
// excepted: its scrambled password is salted afresh on every write).
#include <cstddef>
#include <cstdint>

#include "foundation/records/CZQDbRDBMSConnection.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "fuzz/FuzzRoundTrip.h"
#include "records/CZQMailMessage.h"

using fuzzrt::RoundTrip;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t kind = data[0] % 3;
    ++data;
    --size;
    switch (kind) {
        case 0:
            RoundTrip<CZQDbRDBMSConnectionList>(data, size, [](auto& o, auto& b) { o.ReadFromReqBuffer(b); },
                                                [](auto& o, auto& b) { o.WriteToReqBuffer(b); });
            break;
        case 1:
            RoundTrip<CZQMailMessageList>(data, size, [](auto& o, auto& b) { o.ReadFromReqBuffer(b); },
                                          [](auto& o, auto& b) { o.WriteToReqBuffer(b); });
            break;
        default: {
            CZQDbRDBMSConnection connection;
            CZQReqBuffer in;
            fuzzrt::Load(in, data, size);
            connection.ReadMembersWithProtectedPassword(in);
            break;
        }
    }
    return 0;
}
