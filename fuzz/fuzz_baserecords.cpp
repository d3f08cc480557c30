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
#include "protocol/CZQReqBuffer.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

std::string Detail(const CZQReqBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.GetData()) + CZQReqBuffer::kHeaderSize,
                       b.GetLength() - CZQReqBuffer::kHeaderSize);
}

void Load(CZQReqBuffer& b, const uint8_t* data, size_t size) {
    b.AddDetail(data, static_cast<unsigned int>(size));
    b.SetCursor(CZQReqBuffer::kHeaderSize);
}

// Reads the input, writes what was read, reads that into a fresh object and
// checks it writes the same bytes.
template <class T, class R, class W>
void RoundTrip(const uint8_t* data, size_t size, R read, W write) {
    std::string first;
    {
        T object;
        CZQReqBuffer in;
        Load(in, data, size);
        read(object, in);
        CZQReqBuffer out;
        write(object, out);
        first = Detail(out);
    }
    T again;
    CZQReqBuffer in;
    Load(in, reinterpret_cast<const uint8_t*>(first.data()), first.size());
    read(again, in);
    CZQReqBuffer out;
    write(again, out);
    Check(Detail(out) == first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t kind = data[0] % 10;
    ++data;
    --size;
    switch (kind) {
        case 0:
            RoundTrip<CChangeNotificationList>(data, size, [](auto& o, auto& b) { o.ReadFromReqBuffer(b); },
                                               [](auto& o, auto& b) { o.WriteToReqBuffer(b); });
            break;
        case 1:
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
        default:
            RoundTrip<CFieldDisplayNameList>(data, size, [](auto& o, auto& b) { o.ReadFromReqBuffer(b); },
                                             [](auto& o, auto& b) { o.WriteToReqBuffer(b); });
            break;
    }
    return 0;
}
