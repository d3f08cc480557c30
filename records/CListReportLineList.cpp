#include "records/CListReportLineList.h"

#include "foundation/wire/CZQReqBuffer.h"

namespace {

// A branch and the smallest item.
constexpr uint32_t kMinLineWireSize = 4 + CMOXFileListObj::kMinWireSize;

}  // namespace

CListReportLine::CListReportLine() = default;

CListReportLine::CListReportLine(const CZQString& branch, CMOXFileListObj* item) : m_branch(branch), m_item(item) {}

CListReportLine::~CListReportLine() = default;

bool CListReportLine::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_branch;
    return !m_item || m_item->WriteMembersToReqBuffer(buffer);
}

bool CListReportLine::ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) {
    const bool ok = buffer.GetDetail(m_branch);
    m_item = std::make_unique<CMOXFileListObj>();
    return m_item->ReadMembersFromReqBuffer(buffer) && ok;
}

CListReportLineList::CListReportLineList() : CReportLineList(kList) {}

CListReportLineList::~CListReportLineList() = default;

bool CListReportLineList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_lines.size());
    for (const auto& line : m_lines) line->WriteToReqBuffer(buffer);
    return true;
}

bool CListReportLineList::ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    // The count comes from the peer: no more lines than the bytes can hold.
    if (static_cast<uint32_t>(count) > buffer.GetRemaining() / kMinLineWireSize) return false;
    m_lines.reserve(m_lines.size() + static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        auto line = std::make_unique<CListReportLine>();
        if (!line->ReadLineItemsFromReqBuffer(buffer)) return false;
        m_lines.push_back(std::move(line));
    }
    return true;
}

const CListReportLine* CListReportLineList::GetListReportLineAt(uint32_t position) const {
    return position >= 1 && position <= GetCount() ? m_lines[position - 1].get() : nullptr;
}
