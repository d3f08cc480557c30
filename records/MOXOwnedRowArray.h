// An array of owned row objects, addressed from 1, kept in the user's order,
// that the option lists (viewers and editors, diff and merge tools, extension
// filters, plug-in folders) derive from.
#pragma once

#include <cstdint>
#include <memory>

#include "records/MOXWireLists.h"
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

    // Replaces the rows with copies of other's.
    void CopyRowsFrom(const MOXOwnedRowArray& other) {
        if (&other == this) return;
        DeleteRows();
        for (uint32_t i = 1; i <= other.GetCount(); ++i)
            if (const Row* row = other.RowAt(i)) AppendRow(new Row(*row));
    }

    // Writes the count of rows that written(row) accepts, then those rows.
    template <class Accept>
    void WriteRowsWhere(CZQReqBuffer& buffer, Accept written) const {
        uint32_t count = 0;
        for (uint32_t i = 1; i <= GetCount(); ++i)
            if (const Row* row = RowAt(i); row != nullptr && written(*row)) ++count;
        buffer += static_cast<unsigned int>(count);
        for (uint32_t i = 1; i <= GetCount(); ++i)
            if (const Row* row = RowAt(i); row != nullptr && written(*row)) row->WriteMembersToReqBuffer(buffer);
    }

    // Appends count rows read from buffer, no more than the bytes left can hold
    // at minRowBytes each. False when the count was cut short or a row read badly.
    // A strict buffer throws from inside a row that the bytes cut short: the
    // row being read is deleted then, the rows read before it stay appended.
    bool ReadRows(CZQReqBuffer& buffer, uint32_t count, uint32_t minRowBytes) {
        const uint32_t fit = MOXWire::BoundCount(buffer, count, minRowBytes);
        bool ok = fit == count;
        EnsureSpaceForAdditionalItems(fit);
        for (uint32_t i = 0; i < fit; ++i) {
            std::unique_ptr<Row> row(new Row());
            ok = row->ReadMembersFromReqBuffer(buffer) && ok;
            AppendRow(row.release());
        }
        return ok;
    }
};
