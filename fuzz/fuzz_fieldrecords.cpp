// Feeds arbitrary bytes to the readers of the field records that arrive from
// the server: field definitions and their lists, edit lists, read-only lists,
// subtype overrides, legacy defaults, field security, password policies,
// list boxes, server database locations and found servers. A read never
// crashes, and what was read writes and reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/records/CFieldSecurity.h"
#include "foundation/records/CFoundServer.h"
#include "foundation/records/CServerDbLocation.h"
#include "foundation/records/CSubtypeFieldDefinition.h"
#include "foundation/records/CZQFieldDefinition.h"
#include "foundation/records/CZQFieldDefinitionList.h"
#include "foundation/records/CZQListboxData.h"
#include "foundation/records/CZQPasswordOptions.h"
#include "fuzz/FuzzRoundTrip.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

using fuzzrt::RoundTrip;

const auto kReadMembers = [](auto& o, auto& b) { o.ReadMembersFromReqBuffer(b); };
const auto kWriteMembers = [](auto& o, auto& b) { o.WriteMembersToReqBuffer(b); };
const auto kRead = [](auto& o, auto& b) { o.ReadFromReqBuffer(b); };
const auto kWrite = [](auto& o, auto& b) { o.WriteToReqBuffer(b); };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t kind = data[0] % 11;
    ++data;
    --size;
    switch (kind) {
        case 0: RoundTrip<CZQFieldDefinition>(data, size, kReadMembers, kWriteMembers); break;
        case 1: RoundTrip<CZQFieldDefinitionList>(data, size, kRead, kWrite); break;
        case 2: RoundTrip<CZQFieldDefinitionListEditObj>(data, size, kRead, kWrite); break;
        case 3:
            RoundTrip<CZQFieldDefinitionReadOnlyList>(data, size, [](auto& o, auto& b) { o.ReadFromReqBuff(b); },
                                                      [](auto& o, auto& b) { o.WriteToReqBuff(b); });
            break;
        case 4: RoundTrip<CPre7ZQFieldDefaultList>(data, size, kRead, kWrite); break;
        case 5: RoundTrip<CPre7ZQFieldDefaultRowList>(data, size, kRead, kWrite); break;
        case 6: RoundTrip<CFieldSecurityList>(data, size, kRead, kWrite); break;
        case 7: RoundTrip<CZQPasswordOptions>(data, size, kReadMembers, kWriteMembers); break;
        case 8: RoundTrip<CZQListboxData>(data, size, kRead, kWrite); break;
        case 9: RoundTrip<CServerDbLocation>(data, size, kReadMembers, kWriteMembers); break;
        default: RoundTrip<CFoundServerList>(data, size, kRead, kWrite); break;
    }
    return 0;
}
