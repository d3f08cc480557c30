/*
 * Carries the rows of a security group report between the wire and memory and gives typed access
 * to their per-column values. Each line reads and writes its fields in one fixed order, and the
 * list puts the column titles and a line count in front. Positions are 1-based for callers
 * although the lines sit in a 0-based vector, which owns them and may hold empty positions.
 */
#include "records/CSecurityReportCommandAccessLineList.h"

#include "foundation/wire/CZQReqBuffer.h"

namespace {

// A command id, an empty array (item size and count) and three empty strings.
constexpr uint32_t kMinLineWireSize = 4 + 8 + 3 * 4;

}  // namespace

CSecurityReportCommandAccessLine::~CSecurityReportCommandAccessLine() = default;

bool CSecurityReportCommandAccessLine::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_commandId);
    m_access.WriteToReqBuffer(buffer);
    buffer += m_sectionText;
    buffer += m_secondText;
    buffer += m_groupName;
    return true;
}

bool CSecurityReportCommandAccessLine::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int id = 0;
    bool ok = buffer.GetDetail(&id);
    m_commandId = id;
    // Each field is read even after an earlier failure, and the result is true just when they all
    // succeed.
    ok = m_access.ReadFromReqBuffer(buffer) && ok;
    ok = buffer.GetDetail(m_sectionText) && ok;
    ok = buffer.GetDetail(m_secondText) && ok;
    return buffer.GetDetail(m_groupName) && ok;
}

int32_t CSecurityReportCommandAccessLine::GetAccessAt(uint32_t k) const {
    if (k == 0 || k > m_access.GetCount()) return 0;
    // The value is fetched into a variable of exactly the item's width and then widened with its
    // sign: a 1-byte item 0xFE comes back as -2, not 254. Any other item size reads as 0.
    switch (m_access.GetItemSize(k)) {
        case 1: {
            int8_t v = 0;
            m_access.FetchItemAt(k, &v);
            return v;
        }
        case 2: {
            int16_t v = 0;
            m_access.FetchItemAt(k, &v);
            return v;
        }
        case 4: {
            int32_t v = 0;
            m_access.FetchItemAt(k, &v);
            return v;
        }
        default:
            return 0;
    }
}

void CSecurityReportCommandAccessLine::SetAccessAt(uint32_t k, int32_t value) {
    if (k == 0 || k > m_access.GetCount()) return;
    // Taking the low byte as signed keeps the value the same at each item width: 254 becomes -2
    // and is stored as 0xFE, 0xFFFE or 0xFFFFFFFE.
    const int8_t low = static_cast<int8_t>(value & 0xFF);
    const uint32_t size = m_access.GetItemSize(k);
    if (size == 1) {
        m_access.AssignItemsAt(1, k, &low, 1);
    } else if (size == 2) {
        const int16_t v = low;
        m_access.AssignItemsAt(1, k, &v, 2);
    } else if (size == 4) {
        const int32_t v = low;
        m_access.AssignItemsAt(1, k, &v, 4);
    }
}

void CSecurityReportCommandAccessLine::AddAccess(int8_t value) { m_access.InsertItemsAt(1, LArray::index_Last, &value, 1); }

CSecurityReportCommandAccessLineList::CSecurityReportCommandAccessLineList() : CReportLineList(kSecurityGroup) {}

CSecurityReportCommandAccessLineList::~CSecurityReportCommandAccessLineList() {
    EmptyListAndDeleteContents();
}

CSecurityReportCommandAccessLineList* CSecurityReportCommandAccessLineList::CreateSecurityGroupReportLineListFromBuffer(
    CZQReqBuffer& buffer) {
    return static_cast<CSecurityReportCommandAccessLineList*>(
        ReadWhole<CSecurityReportCommandAccessLineList>(buffer));
}

// Frees the lines from the last to the first; the column titles stay.
void CSecurityReportCommandAccessLineList::EmptyListAndDeleteContents() {
    while (!m_lines.empty()) m_lines.pop_back();
}

bool CSecurityReportCommandAccessLineList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    m_columnTitles.WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_lines.size());
    // Stands in for empty positions so that the lines written match the count. On reading, such a
    // position comes back as a real line with command id 0, not as null.
    const CSecurityReportCommandAccessLine empty;
    for (const auto& line : m_lines) (line ? *line : empty).WriteToReqBuffer(buffer);
    return true;
}

bool CSecurityReportCommandAccessLineList::ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) {
    uint32_t count = 0;
    // A line takes at least 4 + 8 + 12 = 24 bytes, so with 48 bytes left a count of 3 is refused
    // before the reservation below.
    if (!ReadTitles(buffer, m_columnTitles) || !ReadCount(buffer, kMinLineWireSize, count)) return false;
    m_lines.reserve(m_lines.size() + count);
    for (uint32_t i = 0; i < count; ++i) {
        auto line = std::make_unique<CSecurityReportCommandAccessLine>();
        // The line cut short is freed, while the lines read before it stay.
        if (!line->ReadFromReqBuffer(buffer)) return false;
        m_lines.push_back(std::move(line));
    }
    return true;
}

const CSecurityReportCommandAccessLine* CSecurityReportCommandAccessLineList::GetCommandAccessLineAt(
    uint32_t position) const {
    return position >= 1 && position <= GetCount() ? m_lines[position - 1].get() : nullptr;
}
