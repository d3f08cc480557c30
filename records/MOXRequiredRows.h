// The rows of an option list that the server may impose: a row carries a
// required flag and, while imposed, the user's own row kept beside it
// (m_attached), which ordinary saves write instead. A row class has the
// members m_required and m_attached and CopyDataFrom (its data only); these
// helpers give every such list the same backup, restore and extraction.
#pragma once

#include <memory>

// Keeps a copy of a free row that has none; true when it did.
template <class Row>
bool MOXBackupRow(Row& row) {
    if (row.m_attached || row.m_required) return false;
    row.m_attached = std::make_unique<Row>(row);
    return true;
}

// Keeps a fresh copy (not required) of the row's current values.
template <class Row>
bool MOXForceBackupRow(Row& row) {
    row.m_attached.reset();
    auto copy = std::make_unique<Row>(row);
    copy->m_required = false;
    row.m_attached = std::move(copy);
    return true;
}

// The kept row's data comes back; the row is free again.
template <class Row>
bool MOXRestoreRow(Row& row) {
    if (!row.m_attached) return false;
    std::unique_ptr<Row> kept = std::move(row.m_attached);
    row.CopyDataFrom(*kept);
    row.m_required = false;
    return true;
}

// The row whose data a save writes: its own, the kept one while required,
// or none (null) for an imposed row without a kept one.
template <class Row>
const Row* MOXRowToSave(const Row& row) {
    if (!row.m_required) return &row;
    return row.m_attached.get();
}

// Moves the required rows, in order, into a new list (null for an empty
// list); the caller owns it.
template <class List>
List* MOXExtractRequiredRows(List& list) {
    if (list.GetCount() == 0) return nullptr;
    auto* required = new List;
    for (uint32_t i = 1; i <= list.GetCount();) {
        auto* row = list.RowAt(i);
        if (row && row->m_required) {
            list.RemoveItemsAt(1, i);
            required->AppendRow(row);
        } else {
            ++i;
        }
    }
    return required;
}

template <class List>
void MOXForceBackupRequiredRows(List& list) {
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        if (auto* row = list.RowAt(i); row && row->m_required) MOXForceBackupRow(*row);
}
