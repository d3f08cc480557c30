/*
 * Builds, stores and transfers the lines of a history report. Lines are made from records or from
 * plain values, and the Add methods all end in Append, which returns a pointer so the caller can
 * fill in the events. Events are moved between lists, not copied, so each keeps one owner. Writing
 * and reading go line by line in the same field order, and a change to one side must be made to
 * the other and to the minimum line size.
 */
#include "records/CHistoryReportLineList.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXBranch.h"
#include "records/CRepositoryFile.h"
#include "records/CRepositoryObj.h"

namespace {

// Item type, two empty strings, an empty event list and the file type.
constexpr uint32_t kMinLineWireSize = 4 + 4 + 4 + 4 + 2;
// The room a written line is expected to take.
constexpr uint64_t kExpectedLineWireSize = 75;

}  // namespace

CHistoryReportLine::CHistoryReportLine(int32_t itemType, const CZQString& name, const CZQString& path,
                                       int16_t fileType)
    : m_itemType(itemType), m_name(name), m_path(path), m_fileType(fileType) {}

CHistoryReportLine::CHistoryReportLine(const CMOXBranch& branch) : m_itemType(kBranch), m_name(branch.m_name) {}

CHistoryReportLine::CHistoryReportLine(const CRepositoryObj& repository)
    : m_itemType(kRepository), m_name(repository.m_name) {
    repository.BuildRepositoryPathString(m_path, false);
}

// The type passes through a signed byte before it is widened, so a value of 255 is stored as -1.
// The path is cleared when it cannot be built, whatever the failed call left in it.
CHistoryReportLine::CHistoryReportLine(const CRepositoryFile& file)
    : m_itemType(kFile), m_name(file.m_name), m_fileType(static_cast<int8_t>(file.m_fileType)) {
    // A file outside any repository has no path.
    if (!file.BuildFullRepositoryPathAndNameString(m_path, false)) m_path = CZQString();
}

void CHistoryReportLine::StealEventsFromList(CMOXEventList& other) { m_events.StealEventsFromList(other); }

// Moving A and B out of A, destroyed, B: A leaves position 1, the destroyed event slides into it
// and is stepped over, then B leaves position 2. The index advances only past what stays, since a
// removal brings the next event to the same position.
void CHistoryReportLine::StealNonDestroyedEventsFromList(CMOXEventList& other) {
    // Without this check the loop would not end: each event removed would have been appended to
    // the same list again, so the count would never shrink.
    if (&other == &m_events) return;
    uint32_t i = 1;
    while (i <= other.GetCount()) {
        CMOXEvent* event = other.FetchMOXEventAt(i);
        const MOXEventType type = event ? event->GetEventType() : kMOXEventUnknown;
        if (!event || type == kMOXEventBranchDestroyed || type == kMOXEventFileDestroyed ||
            type == kMOXEventRepoDestroyed) {
            ++i;
            continue;
        }
        m_events.AddMOXEventToList(event, false);
        other.RemoveItemsAt(1, i);
    }
}

bool CHistoryReportLine::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemType);
    buffer += m_name;
    buffer += m_path;
    m_events.WriteToReqBuffer(buffer);
    buffer += static_cast<short>(m_fileType);
    return true;
}

// Each read comes before "&& ok", so the later fields are still attempted after a failure and
// false is reported at the end.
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
        // The count was only peeked at, and the event list reads it again itself, so the cursor
        // must go back. For -1 it stays behind the four bytes, where the file type follows.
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
    buffer.SetBlockSize(kWriteBlock);
    // An estimate to save regrowth, computed in 64 bits. Up to 57,266,230 lines it fits in 32
    // bits; beyond that the reservation is skipped and the lines are written all the same.
    const uint64_t room = kExpectedLineWireSize * m_lines.size();
    if (room <= UINT32_MAX) buffer.GrowByBlock(static_cast<uint32_t>(room), kWriteBlock);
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
        // The line that failed is freed here, but those appended before it stay in the list.
        if (!line->ReadLineItemsFromReqBuffer(buffer)) return false;
        m_lines.push_back(std::move(line));
    }
    return true;
}

const CHistoryReportLine* CHistoryReportLineList::GetHistoryReportLineAt(uint32_t position) const {
    return position >= 1 && position <= GetCount() ? m_lines[position - 1].get() : nullptr;
}

// The pointer stays valid when the vector grows, because only the owning pointers move. It ends
// when the list is emptied or destroyed.
CHistoryReportLine* CHistoryReportLineList::Append(std::unique_ptr<CHistoryReportLine> line) {
    m_lines.push_back(std::move(line));
    return m_lines.back().get();
}

CHistoryReportLine* CHistoryReportLineList::AddReportLine(int32_t itemType, const CZQString& name,
                                                          const CZQString& path, int16_t fileType) {
    return Append(std::make_unique<CHistoryReportLine>(itemType, name, path, fileType));
}

CHistoryReportLine* CHistoryReportLineList::AddBranchTypeLine(const CMOXBranch& branch) {
    return Append(std::make_unique<CHistoryReportLine>(branch));
}

CHistoryReportLine* CHistoryReportLineList::AddRepoTypeLine(const CRepositoryObj& repository) {
    return Append(std::make_unique<CHistoryReportLine>(repository));
}

CHistoryReportLine* CHistoryReportLineList::AddFileTypeLine(const CRepositoryFile& file) {
    return Append(std::make_unique<CHistoryReportLine>(file));
}

CHistoryReportLine* CHistoryReportLineList::AddRepoTypeLine(const CZQString& name, const CZQString& path) {
    return AddReportLine(CHistoryReportLine::kRepository, name, path, 0);
}

CHistoryReportLine* CHistoryReportLineList::AddFileTypeLine(const CZQString& name, const CZQString& path,
                                                            int16_t fileType) {
    return AddReportLine(CHistoryReportLine::kFile, name, path, fileType);
}

// Item types from the wire are stored unchecked, so the counts for branch, repository and file
// need not add up to GetCount.
uint32_t CHistoryReportLineList::GetItemTypeCount(int32_t itemType) const {
    uint32_t n = 0;
    for (const auto& line : m_lines) n += line->m_itemType == itemType ? 1 : 0;
    return n;
}
