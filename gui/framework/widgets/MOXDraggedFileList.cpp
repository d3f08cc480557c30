/*
 * Decodes a dragged file list from bytes into the caller's list and branch, clearing both first so
 * that no old content survives a refusal.
 */
#include "gui/framework/widgets/MOXDraggedFileList.h"

#include <memory>

#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXFileListObj.h"

bool MOXReadDraggedFileList(const QByteArray& bytes, CMOXFileList& list, CZQString& branch) {
    list.EmptyListAndDeleteContents();
    branch = CZQString();
    CZQReqBuffer buffer(CZQReqBuffer::kDefaultSize, CZQReqBuffer::kDefaultBlock);
    if (!bytes.isEmpty()) buffer.AddDetail(bytes.constData(), static_cast<unsigned int>(bytes.size()));
    buffer.ResetCursor();
    buffer.SetStrict(true);
    try {
        int count = 0;
        unsigned char caseSensitive = 0;
        buffer.GetDetail(&count);
        buffer.GetDetail(&caseSensitive);
        // Dividing the remaining bytes, instead of multiplying the count, cannot overflow and
        // stops a huge count before the loop.
        if (count < 0 || static_cast<uint32_t>(count) > buffer.GetRemaining() / CMOXFileListObj::kMinWireSize)
            return false;
        list.SetCaseSensitive(caseSensitive != 0);
        for (int i = 0; i < count; ++i) {
            auto item = std::make_unique<CMOXFileListObj>();
            // A failed item joins the read errors thrown as int; the unique_ptr frees it, and the
            // handler drops the items already added.
            if (!item->ReadMembersFromReqBuffer(buffer)) throw 0;
            list.AddMOXFileListObjToList(item.release(), false, false);
        }
        buffer.GetDetail(branch);
    } catch (int) {
        list.EmptyListAndDeleteContents();
        branch = CZQString();
        return false;
    }
    return true;
}
