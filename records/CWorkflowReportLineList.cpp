/*
 * Keeps dated lines of counts, finds or bumps them, and moves them to and from a request buffer.
 * The list owns its lines and carries the state names beside them; the names are written and read
 * first, then the lines. Lookup by day relies on callers having added the lines in ascending date
 * order once the list outgrows the plain scan.
 */
#include "records/CWorkflowReportLineList.h"

#include "foundation/wire/CZQReqBuffer.h"

namespace {

// A date-time, then an empty 4-byte array: its item size and count.
constexpr uint32_t kMinLineWireSize = 9 + 4 + 4;
// Lines up to this many are scanned; more are searched by halves.
constexpr uint32_t kScanLimit = 9;

// The false argument leaves the time of day out, so 08:00 and 17:00 on one date match.
bool SameDay(const CWorkflowReportByDateLine& line, const CVRDateTime& date) {
    return line.m_date.CompareValues(date, false) == kCompareEqual;
}

}  // namespace

CWorkflowReportByDateLine::~CWorkflowReportByDateLine() = default;

bool CWorkflowReportByDateLine::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    m_date.WriteToReqBuffer(buffer);
    return m_counts.WriteToReqBuffer(buffer);
}

bool CWorkflowReportByDateLine::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    // The result is held back so that the counts are still read after a bad date. The item size
    // matters only when there are counts; an empty array passes with any size.
    const bool dated = buffer.GetDetail(m_date);
    return m_counts.ReadFromReqBuffer(buffer) && dated && (m_counts.GetCount() == 0 || m_counts.GetItemSize(1) == 4);
}

void CWorkflowReportByDateLine::ReplaceEmptyWithZero(uint32_t n) {
    while (m_counts.GetCount() < n) m_counts.AddUInt32(0);
}

void CWorkflowReportByDateLine::IncrementCountAt(uint32_t k) {
    if (k == 0) return;
    // Growing first makes sure item k exists before it is read and overwritten. With counts {5}
    // and k = 3 the line becomes {5, 0, 0}, then {5, 0, 1}.
    ReplaceEmptyWithZero(k);
    const uint32_t value = m_counts.GetUInt32At(k) + 1;
    m_counts.AssignItemsAt(1, k, &value, 4);
}

CWorkflowReportLineList::CWorkflowReportLineList() : CReportLineList(kWorkflow) {}

CWorkflowReportLineList::~CWorkflowReportLineList() = default;

CWorkflowReportLineList* CWorkflowReportLineList::CreateWorkflowReportLineListFromBuffer(CZQReqBuffer& buffer) {
    return static_cast<CWorkflowReportLineList*>(ReadWhole<CWorkflowReportLineList>(buffer));
}

bool CWorkflowReportLineList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    m_stateNames.WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_lines.size());
    for (const auto& line : m_lines) line->WriteToReqBuffer(buffer);
    return true;
}

bool CWorkflowReportLineList::ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) {
    uint32_t count = 0;
    // The count is checked before reserve allocates for it. A line takes at least 17 bytes, so
    // with 40 bytes left a count of 3 is refused.
    if (!ReadTitles(buffer, m_stateNames) || !ReadCount(buffer, kMinLineWireSize, count)) return false;
    m_lines.reserve(m_lines.size() + count);
    for (uint32_t i = 0; i < count; ++i) {
        auto line = std::make_unique<CWorkflowReportByDateLine>();
        // Lines read before the failing one stay in the list.
        if (!line->ReadFromReqBuffer(buffer)) return false;
        m_lines.push_back(std::move(line));
    }
    return true;
}

CWorkflowReportByDateLine* CWorkflowReportLineList::GetWorkflowReportLineAt(uint32_t position) const {
    return position >= 1 && position <= GetCount() ? m_lines[position - 1].get() : nullptr;
}

CWorkflowReportByDateLine* CWorkflowReportLineList::GetDateLineForDate(const CVRDateTime& date) const {
    CWorkflowReportByDateLine* found = nullptr;
    if (GetCount() <= kScanLimit) {
        for (const auto& line : m_lines)
            if (line && SameDay(*line, date)) found = line.get();
        return found;
    }
    // Both bounds are exclusive, so positions 0 and count + 1 are never fetched. With 10 lines and
    // the match at 8, middle is 5, low becomes 5, and the next middle is 8. If several lines share
    // the day, the first one hit is returned, not the last as in the scan.
    uint32_t low = 0, high = GetCount() + 1;
    while (!found && low < high - 1) {
        const uint32_t middle = low + (high - low) / 2;
        CWorkflowReportByDateLine* line = GetWorkflowReportLineAt(middle);
        if (!line) break;
        const CompareResult order = line->m_date.CompareValues(date, false);
        if (order == kCompareEqual)
            found = line;
        else if (order == kCompareGreater)
            high = middle;
        else
            low = middle;
    }
    return found;
}

int CWorkflowReportLineList::Compare(const CWorkflowReportByDateLine* a, const CWorkflowReportByDateLine* b) {
    if (!a || !b) return a == b ? 0 : a ? 1 : -1;
    return a->m_date.CompareValues(b->m_date, false);
}
