// Shelf and shelf-file lists that borrow records owned elsewhere (the
// shelves model): the same operations, but destroying the list empties it
// without deleting the records.
#pragma once

#include "records/CMOXShelf.h"

class CMOXShelfListShared : public CMOXShelfList {
public:
    CMOXShelfListShared() { SetOwnsRecords(false); }
    ~CMOXShelfListShared() override { RemoveItemsAt(GetCount(), 1); }
};

class CMOXShelfFileListShared : public CMOXShelfFileList {
public:
    CMOXShelfFileListShared() { SetOwnsRecords(false); }
    ~CMOXShelfFileListShared() override { RemoveItemsAt(GetCount(), 1); }
};
