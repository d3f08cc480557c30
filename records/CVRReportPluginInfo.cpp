/*
 * Turns report plug-in records and their list into wire bytes and back, and uses that same wire
 * form to copy and compare them. A list read takes the count, checks it against the bytes left,
 * then builds the records one by one and hands them to InsertPluginInfo, which owns them and drops
 * a GUID already held. Copying goes through a scratch buffer, so CopyFrom, Clone and IsEqualTo see
 * a field only if the write and read methods carry it.
 */
#include "records/CVRReportPluginInfo.h"

#include <cstring>

#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Four empty strings and an empty output type count.
constexpr uint32_t kMinRecordWireSize = 5 * 4;
// A key and an empty name.
constexpr uint32_t kMinOutputTypeWireSize = 8;

template <class T>
void CopyThroughBuffer(const T& source, T& target) {
    CZQReqBuffer buffer(1024, 1024);
    source.WriteMembersToReqBuffer(buffer);
    // The read starts at the cursor, which must stand on the first byte after the header.
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    target.ReadMembersFromReqBuffer(buffer);
}

}  // namespace

CVRReportPluginInfo::CVRReportPluginInfo() = default;

CVRReportPluginInfo::~CVRReportPluginInfo() = default;

bool CVRReportPluginInfo::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_guid;
    buffer += m_path;
    buffer += m_name;
    buffer += m_description;
    m_outputTypes.WriteToReqBuff(buffer);
    return true;
}

bool CVRReportPluginInfo::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(m_guid);
    // The call stands to the left of && so that it runs even after an earlier failure; with ok
    // first, the later fields would not be read at all.
    ok = buffer.GetDetail(m_path) && ok;
    ok = buffer.GetDetail(m_name) && ok;
    ok = buffer.GetDetail(m_description) && ok;
    // The map reads nothing for a count its bytes cannot hold: look first.
    const uint32_t at = buffer.GetCursor();
    unsigned int count = 0;
    // An output type takes at least 8 bytes, so with 20 bytes after the count at most 20 / 8 = 2
    // fit and a count of 3 fails the record.
    ok = buffer.GetDetail(&count) && count <= buffer.GetRemaining() / kMinOutputTypeWireSize && ok;
    // The map reads the count itself, so the cursor goes back in front of it.
    buffer.SetCursor(at);
    m_outputTypes.ReadFromReqBuff(buffer);
    return ok;
}

void CVRReportPluginInfo::CopyFrom(const CVRReportPluginInfo& other) {
    if (&other != this) CopyThroughBuffer(other, *this);
}

bool CVRReportPluginInfo::IsEqualTo(const CVRReportPluginInfo& other) const {
    CZQReqBuffer a(1024, 1024), b(1024, 1024);
    WriteMembersToReqBuffer(a);
    other.WriteMembersToReqBuffer(b);
    return a.GetDetailLength() == b.GetDetailLength() &&
           std::memcmp(a.GetData() + CZQReqBuffer::kHeaderSize, b.GetData() + CZQReqBuffer::kHeaderSize,
                       a.GetDetailLength()) == 0;
}

CVRReportPluginInfoList::CVRReportPluginInfoList() = default;

CVRReportPluginInfoList::~CVRReportPluginInfoList() = default;

const CVRReportPluginInfo* CVRReportPluginInfoList::FetchAt(uint32_t position) const {
    return position >= 1 && position <= GetCount() ? m_records[position - 1].get() : nullptr;
}

bool CVRReportPluginInfoList::InsertPluginInfo(CVRReportPluginInfo* record) {
    // Owned from the start, so that either refusal below deletes the record.
    std::unique_ptr<CVRReportPluginInfo> owned(record);
    if (!record || FindPluginInfoByGUID(record->m_guid)) return false;
    m_records.push_back(std::move(owned));
    return true;
}

const CVRReportPluginInfo* CVRReportPluginInfoList::FindPluginInfoByGUID(const CZQString& guid) const {
    for (const auto& r : m_records)
        if (r->m_guid.Compare(guid, false) == 0) return r.get();
    return nullptr;
}

void CVRReportPluginInfoList::RemovePluginInfoByGUID(const CZQString& guid) {
    for (auto it = m_records.begin(); it != m_records.end(); ++it)
        if ((*it)->m_guid.Compare(guid, false) == 0) {
            m_records.erase(it);
            return;
        }
}

void CVRReportPluginInfoList::EmptyAndDeleteContents() { m_records.clear(); }

bool CVRReportPluginInfoList::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(GetCount());
    for (const auto& r : m_records) r->WriteMembersToReqBuffer(buffer);
    return true;
}

bool CVRReportPluginInfoList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // Divided rather than multiplied, since count * 20 could overflow: 50 bytes left allow 50 / 20
    // = 2 records.
    if (count > buffer.GetRemaining() / kMinRecordWireSize) return false;
    for (uint32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<CVRReportPluginInfo>();
        if (!record->ReadMembersFromReqBuffer(buffer)) return false;
        // The result is not needed: a refused duplicate is deleted inside and the read goes on.
        InsertPluginInfo(record.release());
    }
    return true;
}

void CVRReportPluginInfoList::CopyFrom(const CVRReportPluginInfoList& other) {
    if (&other != this) CopyThroughBuffer(other, *this);
}

CVRReportPluginInfoList* CVRReportPluginInfoList::Clone() const {
    auto* copy = new CVRReportPluginInfoList();
    copy->CopyFrom(*this);
    return copy;
}
