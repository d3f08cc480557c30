// Reads history event lists and the records that travel beside them from
// arbitrary detail bytes: the first byte picks the reader, the rest is the
// buffer's detail. What was read is then described, sorted, copied and
// written again.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "records/CMOXChangeObject.h"
#include "records/CMOXCheckoutInfo.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventContainer.h"
#include "records/CMOXEventKinds.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXVersionInfo.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// The first byte picks a reader and, in several branches, also its settings; the rest is loaded
// once into a buffer that the chosen reader consumes. Bytes from 0xF0 up take a strict path that
// only reads, while the others go on to sort, copy, merge, query or write the result. Exercise
// asks each event of a list for its descriptions and, by its dynamic type, for data held in its
// comments. Return values are dropped: a crash or a sanitizer report is the only failure.
void Exercise(const CMOXEvent& e) {
    CZQString text;
    e.GetDetailedEventDescription(text);
    e.EventTypeCausesNewVersion();
    if (auto* attach = dynamic_cast<const CMOXEventAttachedToBrindel*>(&e)) {
        uint32_t id = 0;
        CMOXZQDatabaseConfiguration* config = nullptr;
        attach->ReadZQItemDataFromComments(id, config);
        delete config;
        attach->ReadZQItemNumberFromComments();
    }
    if (auto* external = dynamic_cast<const CMOXEventAttachedToExternal*>(&e)) {
        CZQString issue, connection;
        external->ReadItemDataFromComments(issue, connection);
    }
    if (auto* rollback = dynamic_cast<const CMOXEventRollbackChanges*>(&e)) {
        rollback->GetRollbackResolution();
        rollback->GetBasicDescriptionWithSubDescription(text);
        rollback->GetResolutionText(text);
    }
}

void EventList(CZQReqBuffer& buffer, uint8_t mode) {
    CMOXEventList list;
    list.ReadFromReqBuffer(buffer);
    // Positions in these lists run from 1 to GetCount(), so an empty list skips the loop.
    for (uint32_t i = 1; i <= list.GetCount(); ++i) Exercise(*list.FetchMOXEventAt(i));
    // The selector byte also sets the sort keys: 7 reaches this function as 7 % 7 = 0, gives
    // primary key 7 % 6 = 1 and, being odd, secondary key -1.
    list.SetPrimarySortKey(static_cast<int16_t>(mode % 6));
    list.SetSecondarySortKey(static_cast<int16_t>(mode & 1 ? -1 : 2));
    list.Sort();
    CMOXEventList copy;
    copy.CopyFrom(list);
    CMOXEventList exported;
    exported.CopyFromForExport(list);
    // Both lists were filled from the same source, so the merge can meet events that it already
    // holds.
    copy.MergeFrom(exported, true);
    uint64_t pos = 1;
    // The body is empty and only null ends the loop, so progress rests on the call moving pos past
    // each match.
    while (copy.FindNextEventByType(kMOXEventPromotedToBranch, pos) != nullptr) {
    }
    copy.RemoveEventsNotRelatedToDestroyedFileOrRepo("a");
    CZQReqBuffer out;
    list.WriteToReqBuffer(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20) return 0;
    CZQReqBuffer buffer;
    buffer.AddDetail(data + 1, static_cast<unsigned int>(size - 1));
    buffer.ResetCursor();
    // Tested before the modulo, so these sixteen values never reach the switch below; odd ones
    // read events, even ones containers.
    if (data[0] >= 0xF0) {
        // Strict reading throws on the first underrun; nothing may leak.
        buffer.SetStrict(true);
        // The lists are locals inside the try, so unwinding destroys a half-read one. Only an int
        // is caught; an exception of another type would end the run.
        try {
            if (data[0] & 1) {
                CMOXEventList list;
                list.ReadFromReqBuffer(buffer);
            } else {
                CMOXEventContainerList list;
                list.ReadFromReqBuffer(buffer);
            }
        } catch (int) {
        }
        return 0;
    }
    // Remainders 0 and 1 share the event lists, giving them two shares of seven. A byte of 10
    // leaves 3 and reads version information.
    switch (data[0] % 7) {
        case 0:
        case 1:
            EventList(buffer, data[0]);
            break;
        case 2: {
            CMOXEventContainerList list;
            // Bit 3 varies the comparison within this case: byte 2 leaves it off, byte 9 turns it
            // on, and both have remainder 2.
            list.SetCompareWithoutIds(data[0] & 8);
            list.ReadFromReqBuffer(buffer);
            // Made with new because MergeAndDeleteList is handed the pointer and nothing here
            // deletes it; a local object would not do.
            auto* other = new CMOXEventContainerList();
            CZQReqBuffer out;
            list.WriteToReqBuffer(out);
            // Writing comes first, then the rewind, so that the second list reads the output from
            // its start.
            out.ResetCursor();
            other->ReadFromReqBuffer(out);
            list.MergeAndDeleteList(other);
            break;
        }
        case 3: {
            CMOXVersionInfoList list;
            list.ReadFromReqBuffer(buffer);
            CZQString text;
            CVRDateTime date;
            list.GetNextLocalVersionValue(text);
            list.GetMostRecentInheritedOrRebasedInternalVersion(text, date);
            bool via = false;
            // The list is compared with itself. When it is empty there is no entry 1, so the call
            // gets whatever the fetch returns for a position past the end.
            list.FetchCommonAncestorMOXVersionInfo(&list, list.FetchMOXVersionInfoAt(1), &via);
            for (uint32_t i = 1; i <= list.GetCount(); ++i) list.GetVersionBeforeVersionToRollback(i);
            break;
        }
        case 4: {
            CMOXCheckoutInfoList list;
            list.ReadFromReqBuffer(buffer);
            list.FindOldestMOXCheckoutInfo();
            break;
        }
        case 5: {
            CMOXChangeObjectList list;
            list.ReadFromReqBuffer(buffer);
            // The clone belongs to the caller, and the unique_ptr destroys it.
            std::unique_ptr<CMOXChangeObjectList> copy(list.Clone());
            break;
        }
        default: {
            std::unique_ptr<CMOXEventOptions> options;
            // Remainder 6 alone gets here, and the higher bits choose the options: 6 >> 3 = 0 is
            // add, 13 >> 3 = 1 is remove, and 69 >> 3 = 8 falls to move.
            switch ((data[0] >> 3) % 9) {
                case 0: options.reset(new CMOXAddEventOptions()); break;
                case 1: options.reset(new CMOXRemoveEventOptions()); break;
                case 2: options.reset(new CMOXRenameEventOptions()); break;
                case 3: options.reset(new CMOXGetEventOptions()); break;
                case 4: options.reset(new CMOXCheckInEventOptions()); break;
                case 5: options.reset(new CMOXCheckOutEventOptions()); break;
                case 6: options.reset(new CMOXUndoCheckOutEventOptions()); break;
                case 7: options.reset(new CMOXCopyFileEventOptions()); break;
                default: options.reset(new CMOXMoveEventOptions()); break;
            }
            options->ReadFromReqBuffer(buffer);
            CZQReqBuffer out;
            options->WriteToReqBuffer(out);
            break;
        }
    }
    return 0;
}
