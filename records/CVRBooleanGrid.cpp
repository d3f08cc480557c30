/*
 * Keeps a square table of flags between record IDs: m_ids gives their order, and m_knots holds one
 * byte for each pair of row and column. Positions count from 1, and 0 means not found. The by-ID
 * methods look up positions and hand over to the by-position ones. Whatever adds, removes or
 * reorders an ID reworks rows and columns together, so that n IDs keep n * n knots and each ID
 * keeps its flags.
 */
#include "records/CVRBooleanGrid.h"

#include <algorithm>

#include "foundation/containers/LArray.h"
#include "foundation/wire/CZQReqBuffer.h"

CVRBooleanGrid::~CVRBooleanGrid() = default;

bool CVRBooleanGrid::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    // Both arrays go out as item size, item count and items; the reader insists on the sizes 4 and
    // 1.
    buffer += static_cast<unsigned int>(4);
    buffer += static_cast<unsigned int>(m_ids.size());
    for (uint32_t id : m_ids) buffer += static_cast<unsigned int>(id);
    buffer += static_cast<unsigned int>(1);
    buffer += static_cast<unsigned int>(m_knots.size());
    for (uint8_t k : m_knots) buffer += static_cast<unsigned char>(k);
    return true;
}

bool CVRBooleanGrid::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // The members are emptied first and filled from locals at the very end, so a failed read
    // leaves an empty grid.
    m_ids.clear();
    m_knots.clear();
    unsigned int size = 0, count = 0;
    // Dividing the bytes left, rather than multiplying the count, cannot overflow. The bound also
    // means that the ID reads below have their bytes.
    if (!buffer.GetDetail(&size) || !buffer.GetDetail(&count) || size != 4 || count > buffer.GetRemaining() / 4)
        return false;
    std::vector<uint32_t> ids(count);
    for (unsigned int i = 0; i < count; ++i) buffer.GetDetail(&ids[i]);
    unsigned int knotSize = 0, knotCount = 0;
    // The square is taken in 64 bits: 65536 IDs would need 4294967296 knots, which wraps to 0 in
    // 32 bits and would match an empty knot array.
    const uint64_t expected = static_cast<uint64_t>(count) * count;
    if (!buffer.GetDetail(&knotSize) || !buffer.GetDetail(&knotCount) || knotSize != 1 || knotCount != expected ||
        knotCount > buffer.GetRemaining())
        return false;
    std::vector<uint8_t> knots(knotCount);
    if (knotCount > 0 && !buffer.GetDetail(knots.data(), knotCount)) return false;
    m_ids = std::move(ids);
    m_knots = std::move(knots);
    return true;
}

CVRBooleanGrid* CVRBooleanGrid::Clone() const {
    auto* copy = new CVRBooleanGrid();
    copy->CopyFrom(*this);
    return copy;
}

void CVRBooleanGrid::CopyFrom(const CVRBooleanGrid& other) {
    if (&other == this) return;
    m_ids = other.m_ids;
    m_knots = other.m_knots;
}

void CVRBooleanGrid::AdjustAllocation(uint32_t n) {
    // Adding 2 to 3 IDs reserves room for 5 IDs and 25 knots; the contents do not change.
    const size_t ids = m_ids.size() + n;
    m_ids.reserve(ids);
    m_knots.reserve(ids * ids);
}

uint32_t CVRBooleanGrid::GetIndexOfRecordID(uint32_t id) const {
    auto it = std::find(m_ids.begin(), m_ids.end(), id);
    return it == m_ids.end() ? 0 : static_cast<uint32_t>(it - m_ids.begin()) + 1;
}

bool CVRBooleanGrid::GetRecordIDAt(uint32_t position, uint32_t& id) const {
    if (!ValidPosition(position)) return false;
    id = m_ids[position - 1];
    return true;
}

bool CVRBooleanGrid::GetIndexesOfRecordIDs(uint32_t id1, uint32_t& position1, uint32_t id2,
                                           uint32_t& position2) const {
    position1 = position2 = 0;
    // One pass finds both positions and stops once it has them. The first match wins, and equal
    // IDs give the same position twice. When just one ID is found its position is still set,
    // though the result is false.
    for (uint32_t i = 0; i < m_ids.size() && (position1 == 0 || position2 == 0); ++i) {
        if (position1 == 0 && m_ids[i] == id1) position1 = i + 1;
        if (position2 == 0 && m_ids[i] == id2) position2 = i + 1;
    }
    return position1 != 0 && position2 != 0;
}

bool CVRBooleanGrid::GetGridKnotValue(uint32_t rowID, uint32_t columnID, bool& value) const {
    uint32_t row = 0, column = 0;
    value = false;
    if (!GetIndexesOfRecordIDs(rowID, row, columnID, column)) return false;
    return GetGridKnotValueByIndex(row, column, value);
}

bool CVRBooleanGrid::GetGridKnotValueByIndex(uint32_t row, uint32_t column, bool& value) const {
    value = false;
    if (!ValidPosition(row) || !ValidPosition(column)) return false;
    // Bytes read from a buffer are kept as received, so any nonzero value counts as true.
    value = m_knots[Knot(row, column)] != 0;
    return true;
}

bool CVRBooleanGrid::SetGridKnotValue(uint32_t rowID, uint32_t columnID, bool value) {
    uint32_t row = 0, column = 0;
    if (!GetIndexesOfRecordIDs(rowID, row, columnID, column)) return false;
    return SetGridKnotValueByIndex(row, column, value);
}

bool CVRBooleanGrid::SetGridKnotValueByIndex(uint32_t row, uint32_t column, bool value) {
    if (!ValidPosition(row) || !ValidPosition(column)) return false;
    m_knots[Knot(row, column)] = value ? 1 : 0;
    return true;
}

// No check is made for an ID already present. The by-ID methods would reach its first place only.
uint32_t CVRBooleanGrid::AppendRecordID(uint32_t id) { return InsertRecordIDAt(GetCount() + 1, id); }

uint32_t CVRBooleanGrid::InsertRecordIDAt(uint32_t position, uint32_t id) {
    const uint32_t n = GetCount();
    // Position 0 becomes 1 and anything past the end becomes n + 1, so the insertion always has a
    // place; the one used is returned.
    const uint32_t k = position == 0 ? 1 : std::min(position, n + 1);
    std::vector<uint8_t> knots(static_cast<size_t>(n + 1) * (n + 1), 0);
    for (uint32_t r = 1; r <= n; ++r)
        for (uint32_t c = 1; c <= n; ++c) {
            // Old positions from k on move up by one. With n = 3 and k = 2, the knot at (2, 3)
            // goes to (3, 4), and row 2 and column 2 stay false for the new ID.
            const uint32_t nr = r < k ? r : r + 1, nc = c < k ? c : c + 1;
            knots[(nr - 1) * static_cast<size_t>(n + 1) + (nc - 1)] = m_knots[Knot(r, c)];
        }
    m_ids.insert(m_ids.begin() + (k - 1), id);
    m_knots = std::move(knots);
    return k;
}

bool CVRBooleanGrid::RemoveRecordID(uint32_t id) {
    const uint32_t p = GetIndexOfRecordID(id);
    return p != 0 && RemoveRecordIDsAt(1, p);
}

bool CVRBooleanGrid::RemoveRecordIDsAt(uint32_t count, uint32_t position) {
    const uint32_t n = GetCount();
    // The position is checked first, so the subtraction cannot wrap. A count of 0 succeeds and
    // changes nothing.
    if (!ValidPosition(position) || count > n - position + 1) return false;
    const uint32_t m = n - count;
    std::vector<uint8_t> knots(static_cast<size_t>(m) * m, 0);
    // Taking 2 IDs at position 2 out of 5 keeps 1, 4 and 5, which shift to 1, 2 and 3. A knot
    // survives only when both its row and its column are kept.
    auto keep = [&](uint32_t p) { return p < position || p >= position + count; };
    auto shift = [&](uint32_t p) { return p < position ? p : p - count; };
    for (uint32_t r = 1; r <= n; ++r)
        for (uint32_t c = 1; c <= n; ++c)
            if (keep(r) && keep(c)) knots[(shift(r) - 1) * static_cast<size_t>(m) + (shift(c) - 1)] = m_knots[Knot(r, c)];
    // The IDs shrink only after the copy, which reads the old knots by their old positions.
    m_ids.erase(m_ids.begin() + (position - 1), m_ids.begin() + (position - 1 + count));
    m_knots = std::move(knots);
    return true;
}

bool CVRBooleanGrid::SwapRecordIDs(uint32_t id1, uint32_t id2) {
    uint32_t a = 0, b = 0;
    return GetIndexesOfRecordIDs(id1, a, id2, b) && SwapRecordIDsByIndex(a, b);
}

bool CVRBooleanGrid::SwapRecordIDsByIndex(uint32_t position1, uint32_t position2) {
    if (!ValidPosition(position1) || !ValidPosition(position2)) return false;
    std::vector<uint32_t> order(GetCount());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i + 1;
    std::swap(order[position1 - 1], order[position2 - 1]);
    // The knots are rewritten in place, so the values have to come from a copy. Swapping 1 and 3
    // makes the new (1, 2) the old (3, 2): rows and columns follow the same order, and each ID
    // takes its flags along.
    const std::vector<uint8_t> old = m_knots;
    const uint32_t n = GetCount();
    for (uint32_t r = 1; r <= n; ++r)
        for (uint32_t c = 1; c <= n; ++c) m_knots[Knot(r, c)] = old[Knot(order[r - 1], order[c - 1])];
    std::swap(m_ids[position1 - 1], m_ids[position2 - 1]);
    return true;
}

bool CVRBooleanGrid::MoveRecordID(uint32_t id, uint32_t targetID) {
    uint32_t from = 0, to = 0;
    // The ID ends at the place the target had, so it lands after the target when moved down the
    // list and before it when moved up.
    return GetIndexesOfRecordIDs(id, from, targetID, to) && MoveRecordIDByIndex(from, to);
}

bool CVRBooleanGrid::MoveRecordIDByIndex(uint32_t from, uint32_t to) {
    if (!ValidPosition(from) || !ValidPosition(to)) return false;
    const uint32_t n = GetCount();
    // order[i] is the old position that ends at new position i + 1.
    std::vector<uint32_t> order;
    for (uint32_t i = 1; i <= n; ++i)
        if (i != from) order.push_back(i);
    // Since the moved position was left out above, this is its final place. With 4 IDs, moving 1
    // to 3 gives the order 2, 3, 1, 4, and moving 4 to 2 gives 1, 4, 2, 3.
    order.insert(order.begin() + (to - 1), from);
    const std::vector<uint8_t> oldKnots = m_knots;
    const std::vector<uint32_t> oldIds = m_ids;
    for (uint32_t r = 1; r <= n; ++r) {
        m_ids[r - 1] = oldIds[order[r - 1] - 1];
        for (uint32_t c = 1; c <= n; ++c) m_knots[Knot(r, c)] = oldKnots[Knot(order[r - 1], order[c - 1])];
    }
    return true;
}

namespace {
void Empty(LArray& out) {
    if (out.GetCount() > 0) out.RemoveItemsAt(out.GetCount(), 1);
}
}  // namespace

bool CVRBooleanGrid::GetDestinationRecordIDs(uint32_t id, LArray& out) const {
    // The output is emptied before the lookup, so an unknown ID leaves it empty and returns false,
    // while a known ID without destinations leaves it empty and returns true.
    Empty(out);
    const uint32_t p = GetIndexOfRecordID(id);
    if (p == 0) return false;
    // Walks the row of the ID and collects the column IDs in grid order. The ID itself is among
    // them when its own knot is set.
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (m_knots[Knot(p, i)]) out.InsertItemsAt(1, LArray::index_Last, &m_ids[i - 1]);
    return true;
}

bool CVRBooleanGrid::GetSourceRecordIDs(uint32_t id, LArray& out) const {
    Empty(out);
    const uint32_t p = GetIndexOfRecordID(id);
    if (p == 0) return false;
    // Walks the column instead of the row: with only the knot (1, 2) set, the first ID is a source
    // of the second, and the second is a destination of the first.
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (m_knots[Knot(i, p)]) out.InsertItemsAt(1, LArray::index_Last, &m_ids[i - 1]);
    return true;
}
