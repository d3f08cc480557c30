// CMOXFileListShared: a file list that points at rows another owner keeps
// (the comparison model's); it never deletes them.
#pragma once

#include "records/CMOXFileListObj.h"

class CMOXFileListShared : public CMOXFileList {
public:
    ~CMOXFileListShared() override { Forget(); }
    // Lets go of every row without deleting it.
    void Forget() {
        if (GetCount() > 0) RemoveItemsAt(GetCount(), 1);
    }
};
