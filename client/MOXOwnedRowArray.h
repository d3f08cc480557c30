// An array of owned row objects, addressed from 1, kept in the user's order,
// that the option lists (viewers and editors, diff and merge tools, extension
// filters, plug-in folders) derive from.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/LArray.h"

template <class Row>
class MOXOwnedRowArray : public LArray {
public:
    MOXOwnedRowArray() : LArray(sizeof(Row*)) {}
    MOXOwnedRowArray(const MOXOwnedRowArray&) = delete;
    MOXOwnedRowArray& operator=(const MOXOwnedRowArray&) = delete;
    ~MOXOwnedRowArray() override { DeleteRows(); }

    // Appends and takes ownership; false (caller keeps it) for null.
    bool AppendRow(Row* row) {
        if (row == nullptr) return false;
        InsertItemsAt(1, index_Last, &row);
        return true;
    }
    // The row at a 1-based index, or null.
    Row* RowAt(uint32_t index) const {
        Row* row = nullptr;
        if (!FetchItemAt(index, &row)) return nullptr;
        return row;
    }
    // Removes and deletes the row at a 1-based index.
    bool RemoveRowAt(uint32_t index) {
        Row* row = RowAt(index);
        if (row == nullptr) return false;
        RemoveItemsAt(1, index);
        delete row;
        return true;
    }

protected:
    void DeleteRows() {
        for (uint32_t i = 1; i <= GetCount(); ++i) delete RowAt(i);
        Clear();
    }
};
