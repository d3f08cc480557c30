// A square table of yes/no values whose rows and columns are labelled by the
// same ordered list of record ids. Workflow templates keep their allowed
// state transitions in one: the knot in the row of state A and the column of
// state B is true when a file may move from A to B.
//
// On the wire: the ids as a record array (u32 item size 4, u32 count N, the
// ids), then the knots as a record array (u32 item size 1, u32 count N x N,
// one byte each, row by row).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CZQReqBuffer;
class LArray;

class CVRBooleanGrid {
public:
    CVRBooleanGrid() = default;
    virtual ~CVRBooleanGrid();

    // Replaces both tables. A header that does not match the form, a count
    // whose items cannot lie in the bytes that remain, or a knot count other
    // than N x N leaves the grid empty and gives false.
    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    virtual CVRBooleanGrid* Clone() const;
    void CopyFrom(const CVRBooleanGrid& other);

    // Reserves room for n more ids and their rows and columns.
    void AdjustAllocation(uint32_t n);

    // Positions are 1-based; 0 stands for "not found" or a failure.
    uint32_t GetCount() const { return static_cast<uint32_t>(m_ids.size()); }
    uint32_t GetIndexOfRecordID(uint32_t id) const;
    bool IsRecordIDInGrid(uint32_t id) const { return GetIndexOfRecordID(id) != 0; }
    bool GetRecordIDAt(uint32_t position, uint32_t& id) const;
    bool GetIndexesOfRecordIDs(uint32_t id1, uint32_t& position1, uint32_t id2, uint32_t& position2) const;

    bool GetGridKnotValue(uint32_t rowID, uint32_t columnID, bool& value) const;
    bool GetGridKnotValueByIndex(uint32_t row, uint32_t column, bool& value) const;
    bool SetGridKnotValue(uint32_t rowID, uint32_t columnID, bool value);
    bool SetGridKnotValueByIndex(uint32_t row, uint32_t column, bool value);

    // Adds the id with a false row and column; returns its position.
    uint32_t AppendRecordID(uint32_t id);
    // Position 0 means 1, a position past the end appends.
    uint32_t InsertRecordIDAt(uint32_t position, uint32_t id);
    bool RemoveRecordID(uint32_t id);
    // The run of count ids from position must lie within the list.
    bool RemoveRecordIDsAt(uint32_t count, uint32_t position);
    bool SwapRecordIDs(uint32_t id1, uint32_t id2);
    bool SwapRecordIDsByIndex(uint32_t position1, uint32_t position2);
    bool MoveRecordID(uint32_t id, uint32_t targetID);
    bool MoveRecordIDByIndex(uint32_t from, uint32_t to);

    // Empties out (4-byte items), then appends the ids reachable from id in
    // one step (column order), or the ids that lead to it (row order). False
    // (out empty) when id is not in the grid.
    bool GetDestinationRecordIDs(uint32_t id, LArray& out) const;
    bool GetSourceRecordIDs(uint32_t id, LArray& out) const;

    bool operator==(const CVRBooleanGrid& other) const { return m_ids == other.m_ids && m_knots == other.m_knots; }

private:
    bool ValidPosition(uint32_t p) const { return p >= 1 && p <= m_ids.size(); }
    size_t Knot(uint32_t row, uint32_t column) const { return (row - 1) * m_ids.size() + (column - 1); }

    std::vector<uint32_t> m_ids;
    std::vector<uint8_t> m_knots;  // N x N, row by row
};
