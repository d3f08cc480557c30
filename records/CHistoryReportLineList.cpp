#include "records/CHistoryReportLineList.h"

#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Item type, two empty strings, an empty event list and the file type.
constexpr uint32_t kMinLineWireSize = 4 + 4 + 4 + 4 + 2;

}  // namespace

CHistoryReportLine::CHistoryReportLine(int32_t itemType, const CZQString& name, const CZQString& path,
                                       int16_t fileType)
    : m_itemType(itemType), m_name(name), m_path(path), m_fileType(fileType) {}

void CHistoryReportLine::StealEventsFromList(CMOXEventList& other) { m_events.StealEventsFromList(other); }

bool CHistoryReportLine::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemType);
    buffer += m_name;
    buffer += m_path;
    m_events.WriteToReqBuffer(buffer);
    buffer += static_cast<short>(m_fileType);
    return true;
}

bool CHistoryReportLine::ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) {
    int type = 0;
    bool ok = buffer.GetDetail(&type);
    m_itemType = type;
    ok = buffer.GetDetail(m_name) && ok;
    ok = buffer.GetDetail(m_path) && ok;
    m_events.EmptyListAndDeleteContents();
    // A count of -1 stands for no list: no events.
    const uint32_t at = buffer.GetCursor();
    int count = 0;
    if (!buffer.GetDetail(&count) || count != -1) {
        buffer.SetCursor(at);
        ok = m_events.ReadFromReqBuffer(buffer) && ok;
    }
    short fileType = 0;
    ok = buffer.GetDetail(&fileType) && ok;
    m_fileType = fileType;
    return ok;
}

CHistoryReportLineList::CHistoryReportLineList() : CReportLineList(kHistory) {}

CHistoryReportLineList::~CHistoryReportLineList() = default;

bool CHistoryReportLineList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_lines.size());
    for (const auto& line : m_lines) line->WriteToReqBuffer(buffer);
    return true;
}

bool CHistoryReportLineList::ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // The count comes from the peer: no more lines than the bytes can hold.
    if (count > buffer.GetRemaining() / kMinLineWireSize) return false;
    for (uint32_t i = 0; i < count; ++i) {
        auto line = std::make_unique<CHistoryReportLine>();
        if (!line->ReadLineItemsFromReqBuffer(buffer)) return false;
        m_lines.push_back(std::move(line));
    }
    return true;
}

const CHistoryReportLine* CHistoryReportLineList::GetHistoryReportLineAt(uint32_t position) const {
    return position >= 1 && position <= GetCount() ? m_lines[position - 1].get() : nullptr;
}

CHistoryReportLine* CHistoryReportLineList::AddReportLine(int32_t itemType, const CZQString& name,
                                                          const CZQString& path, int16_t fileType) {
    m_lines.push_back(std::make_unique<CHistoryReportLine>(itemType, name, path, fileType));
    return m_lines.back().get();
}

uint32_t CHistoryReportLineList::GetItemTypeCount(int32_t itemType) const {
    uint32_t n = 0;
    for (const auto& line : m_lines) n += line->m_itemType == itemType ? 1 : 0;
    return n;
}
