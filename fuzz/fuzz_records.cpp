// Reads the record types of the data model from arbitrary detail bytes: the
// first byte picks the reader, the rest is the buffer's detail.
#include <cstddef>
#include <cstdint>

#include "foundation/datetime/CVRBaseDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CItemToTrack.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/records/CZQDropdownData.h"
#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Each case fills one record type from the buffer, then runs the operations that work on what was
// read, such as sorting, handing out a record id or converting to JSON and back. This list
// subclass serves the tracked-item case: it supplies plain items and deletes them when it goes out
// of scope.
class FuzzTrackedList : public CMOXItemToTrackList {
public:
    // Emptying happens here because virtual calls made from a base destructor no longer reach this
    // class's overrides.
    ~FuzzTrackedList() override { EmptyListAndDeleteContents(); }
    CItemToTrack* NewItemToTrack() override { return new CItemToTrack(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20) return 0;
    CZQReqBuffer buffer;
    buffer.AddDetail(data + 1, static_cast<unsigned int>(size - 1));
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    // A selector of 12 gives 12 % 7 = 5, the dropdown list; a remainder of 6 goes to default.
    switch (data[0] % 7) {
        case 0: {
            CItemWithDBRecordIdList list;
            list.ReadFromReqBuffer(buffer);
            list.Sort();
            break;
        }
        case 1: {
            FuzzTrackedList list;
            list.ReadFromReqBuffer(buffer);
            // An id is requested only once the counter has been set up from the items read.
            if (list.InitializeNextAvailableRecID()) {
                uint32_t id;
                list.GetNextAvailableRecordID(id);
            }
            break;
        }
        case 2: {
            CAdvDynamicArray array(buffer);
            // The copy is destroyed before the original, so storage wrongly shared between them
            // would be freed twice and show up here.
            CAdvDynamicArray copy(array);
            break;
        }
        case 3: {
            CZQDropdownData d;
            d.ReadFromReqBuffer(buffer);
            CZQString html, json;
            d.GenerateHTML(html, nullptr, false, true);
            d.ToJSON(json);
            CZQDropdownData back;
            back.FromJSON(json);
            break;
        }
        case 4: {
            // Starting at null keeps the delete harmless when the read yields no object.
            CZQDropdownDataExtended* d = nullptr;
            buffer.GetDetail(&d);
            delete d;
            break;
        }
        case 5: {
            CZQDropdownDataList list;
            list.ReadItemsFromReqBuffer(buffer);
            break;
        }
        default: {
            CVRBaseDateTime v;
            buffer.GetDetail(v);
            // The month step runs on whatever date the bytes gave, and the formatter then gets the
            // shifted value.
            v.IncrementByMonths(1);
            CZQString text;
            v.GetGMTDateTimeInHTTPFormat(text);
            break;
        }
    }
    return 0;
}
