// The internal drag format of the client's file lists as its views write
// it: the list in request-buffer form without the header, then the name of
// the branch the items come from.
#pragma once

#include <QByteArray>

#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXFileListObj.h"

namespace tmoxqtest {

inline QByteArray FileListDragBytes(const CMOXFileList& list, const CZQString& branch) {
    CZQReqBuffer buffer(CZQReqBuffer::kDefaultSize, CZQReqBuffer::kDefaultBlock);
    list.WriteToReqBuffer(buffer);
    buffer.AddDetail(branch);
    return QByteArray(reinterpret_cast<const char*>(buffer.GetData()) + CZQReqBuffer::kHeaderSize,
                      int(buffer.GetLength() - CZQReqBuffer::kHeaderSize));
}

}  // namespace tmoxqtest
