// Reads the option records that the logon and option replies carry from
// arbitrary detail bytes: the first byte picks the reader, the rest is the
// buffer's detail. What was read is written again and read back.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "records/CMOXBulkCustomFieldValue.h"
#include "records/CMOXContextMenuItems.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldSearch.h"
#include "records/CMOXDateTimeMediator.h"
#include "records/CMOXDefaultUserOptions.h"
#include "foundation/records/CListOfFieldDropdownList.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Each case pairs two objects of one record type with lambdas naming that type's own read and
// write methods, so this helper needs no common base class. It fills the first object from the
// input, writes it into a fresh buffer and reads the second from there, which feeds the reader
// both arbitrary bytes and its own writer's output. The search case goes its own way: it reads
// once and clones. The objects are not compared; a run passes when every call returns.
template <class T, class Read, class Write>
void ReadWriteRead(CZQReqBuffer& buffer, T& first, T& second, Read read, Write write) {
    read(first, buffer);
    CZQReqBuffer again;
    write(first, again);
    // Writing leaves the cursor wherever the writer stopped, so it goes back to the first detail,
    // just past the header.
    again.SetCursor(CZQReqBuffer::kHeaderSize);
    read(second, again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no selector byte. With one byte the detail has length 0, and the upper
    // bound keeps the cast to unsigned int lossless.
    if (size < 1 || size > 1 << 20) return 0;
    CZQReqBuffer buffer;
    buffer.AddDetail(data + 1, static_cast<unsigned int>(size - 1));
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    // A selector of 9 gives 9 % 7 = 2, the context menu items; 6 and 13 both give 6 and land in
    // default.
    switch (data[0] % 7) {
        case 0: {
            CMOXCustomFieldList a, b;
            ReadWriteRead(buffer, a, b, [](CMOXCustomFieldList& l, CZQReqBuffer& x) { l.ReadFromReqBuffer(x); },
                          [](CMOXCustomFieldList& l, CZQReqBuffer& x) { l.WriteToReqBuffer(x); });
            std::unique_ptr<CMOXCustomFieldValueList> defaults(a.GetDefaultFieldValueList());
            a.SortByOrderNumber(true);
            break;
        }
        case 1: {
            // Opposite constructor flags make the second read start from a differently built
            // object.
            CMOXDefaultUserOptions a(false), b(true);
            ReadWriteRead(buffer, a, b, [](CMOXDefaultUserOptions& o, CZQReqBuffer& x) { o.ReadMembersFromReqBuffer(x); },
                          [](CMOXDefaultUserOptions& o, CZQReqBuffer& x) { o.WriteMembersToReqBuffer(x, true); });
            // Runs after the round trip, so the defaults do not alter what was written.
            a.PopulateDefaultValues();
            break;
        }
        case 2: {
            CMOXContextMenuItems a, b;
            ReadWriteRead(buffer, a, b, [](CMOXContextMenuItems& m, CZQReqBuffer& x) { m.ReadMembersFromReqBuffer(x); },
                          [](CMOXContextMenuItems& m, CZQReqBuffer& x) { m.WriteMembersToReqBuffer(x); });
            break;
        }
        case 3: {
            CMOXDateTimeMediator a, b;
            ReadWriteRead(buffer, a, b, [](CMOXDateTimeMediator& r, CZQReqBuffer& x) { r.ReadMembersFromReqBuffer(x); },
                          [](CMOXDateTimeMediator& r, CZQReqBuffer& x) { r.WriteMembersToReqBuffer(x); });
            std::unique_ptr<CVRDateTime> value(a.CreateDefaultValueFromSavedSettings());
            a.GenerateValueDisplayString(true, 1);
            break;
        }
        case 4: {
            CMOXBulkCustomFieldValueList a, b;
            ReadWriteRead(buffer, a, b, [](CMOXBulkCustomFieldValueList& l, CZQReqBuffer& x) { l.ReadFromReqBuffer(x); },
                          [](CMOXBulkCustomFieldValueList& l, CZQReqBuffer& x) { l.WriteToReqBuffer(x); });
            break;
        }
        case 5: {
            int type = 0;
            // The type is read ahead only to choose the class; the rewind lets the search read its
            // record from the first detail, type included.
            buffer.GetDetail(&type);
            buffer.SetCursor(CZQReqBuffer::kHeaderSize);
            std::unique_ptr<CMOXCustomFieldSearch> search(CMOXCustomFieldSearch::CreateCustomeFieldSearch(type));
            // The factory may return null for a type taken from arbitrary bytes.
            if (search) {
                search->ReadFromReqBuffer(buffer);
                std::unique_ptr<CMOXCustomFieldSearch> copy(search->Clone());
            }
            break;
        }
        default: {
            CListOfFieldDropdownList a, b;
            ReadWriteRead(buffer, a, b, [](CListOfFieldDropdownList& l, CZQReqBuffer& x) { l.ReadMembersFromReqBuffer(x); },
                          [](CListOfFieldDropdownList& l, CZQReqBuffer& x) { l.WriteToReqBuffer(x); });
            break;
        }
    }
    return 0;
}
