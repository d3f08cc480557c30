// Feeds arbitrary bytes to the readers of the base records that arrive from
// the server: change notifications, attachments, locks, security lists,
// events, templates, recipients, field relationships and popup lists. A read
// never crashes, and what was read writes and reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/records/CChangeNotification.h"
#include "foundation/records/CEmailTemplate.h"
#include "foundation/records/CFieldDisplayName.h"
#include "foundation/records/CFieldItemName.h"
#include "foundation/records/CFileAttachment.h"
#include "foundation/records/CRecordLock.h"
#include "foundation/records/CRelationalFieldRecord.h"
#include "foundation/records/CVREvent.h"
#include "foundation/records/CZQSecurityInfo.h"
#include "fuzz/FuzzRoundTrip.h"
#include "foundation/wire/CZQReqBuffer.h"

using fuzzrt::RoundTrip;

// One input becomes one round trip: the first byte, modulo ten, picks a record type, and the bytes
// after it become the detail which that type reads. RoundTrip runs the read and write lambdas on
// one object, then on a second one fed with what the first wrote, and traps when the two writings
// differ. The input itself is not compared with either, so bytes that a reader skips or normalises
// are no failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The selector byte must exist before data[0] is read; the replay program really does pass an
    // empty input first.
    if (size == 0) return 0;
    // A first byte of 0x17 is 23, and 23 % 10 = 3 picks CRepositorySecurityEditInfo. Changing the
    // divisor or renumbering the cases sends saved inputs to other readers.
    const uint8_t kind = data[0] % 10;
    // From here size may be 0: a one-byte input gives its reader an empty detail.
    ++data;
    --size;
    switch (kind) {
        case 0:
            RoundTrip<CChangeNotificationList>(data, size, [](auto& o, auto& b) { o.ReadFromReqBuffer(b); },
                                               [](auto& o, auto& b) { o.WriteToReqBuffer(b); });
            break;
        case 1:
            // Read and write must be a matching pair, here the Members one, because the second
            // read parses what the first write produced.
            RoundTrip<CFileAttachmentList>(data, size, [](auto& o, auto& b) { o.ReadMembersFromReqBuffer(b); },
                                           [](auto& o, auto& b) { o.WriteMembersToReqBuffer(b); });
            break;
        case 2:
            RoundTrip<CRecordLockList>(data, size, [](auto& o, auto& b) { o.ReadFromReqBuffer(b); },
                                       [](auto& o, auto& b) { o.WriteToReqBuffer(b); });
            break;
        case 3:
            RoundTrip<CRepositorySecurityEditInfo>(data, size, [](auto& o, auto& b) { o.ReadMembersFromReqBuffer(b); },
                                                   [](auto& o, auto& b) { o.WriteMembersToReqBuffer(b); });
            break;
        case 4:
            RoundTrip<CZQEvent>(data, size, [](auto& o, auto& b) { o.ReadMembersFromReqBuffer(b); },
                                [](auto& o, auto& b) { o.WriteMembersToReqBuffer(b); });
            break;
        case 5:
            RoundTrip<CEmailTemplateList>(data, size, [](auto& o, auto& b) { o.ReadFromReqBuffer(b); },
                                          [](auto& o, auto& b) { o.WriteToReqBuffer(b); });
            break;
        case 6:
            RoundTrip<CMOXMailRecipientList>(data, size, [](auto& o, auto& b) { o.ReadFromReqBuffer(b); },
                                             [](auto& o, auto& b) { o.WriteToReqBuffer(b); });
            break;
        case 7:
            RoundTrip<CRelationalFieldRecordList>(data, size, [](auto& o, auto& b) { o.ReadMembersFromReqBuffer(b); },
                                                  [](auto& o, auto& b) { o.WriteMembersToReqBuffer(b); });
            break;
        case 8:
            RoundTrip<CFieldItemNameEditObjList>(data, size, [](auto& o, auto& b) { o.ReadFromReqBuffer(b); },
                                                 [](auto& o, auto& b) { o.WriteToReqBuffer(b); });
            break;
        // Takes remainder 9 alone; a further case is reached only if the divisor grows with it.
        default:
            RoundTrip<CFieldDisplayNameList>(data, size, [](auto& o, auto& b) { o.ReadFromReqBuffer(b); },
                                             [](auto& o, auto& b) { o.WriteToReqBuffer(b); });
            break;
    }
    return 0;
}
