#include "records/CMOXExpandedZQCoreItemRecord.h"

#include "foundation/wire/CZQReqBuffer.h"

namespace {

const CZQString& EmptyText() {
    static const CZQString* empty = new CZQString();
    return *empty;
}

// Smallest record on the wire: three numbers, an empty field list, the index,
// two empty texts and two flags.
constexpr uint32_t kMinRecordBytes = 4 + 4 + 4 + 4 + 4 + 4 + 4 + 1 + 1;

}  // namespace

CMOXExpandedZQCoreItemRecord::CMOXExpandedZQCoreItemRecord(const CMOXExpandedZQCoreItemRecord& other) {
    *this = other;
}

CMOXExpandedZQCoreItemRecord& CMOXExpandedZQCoreItemRecord::operator=(const CMOXExpandedZQCoreItemRecord& other) {
    if (this == &other) return *this;
    m_itemType = other.m_itemType;
    m_recordId = other.m_recordId;
    m_itemNumber = other.m_itemNumber;
    m_fields.EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= other.m_fields.GetCount(); ++i)
        if (const CZQString* s = other.m_fields.GetStringAt(i)) m_fields.AddStringToList(*s);
    m_summaryFieldIndex = other.m_summaryFieldIndex;
    m_summary = other.m_summary;
    m_description = other.m_description;
    m_locked = other.m_locked;
    m_grey = other.m_grey;
    return *this;
}

CMOXExpandedZQCoreItemRecord::~CMOXExpandedZQCoreItemRecord() = default;

const CZQString& CMOXExpandedZQCoreItemRecord::GetFieldValueAtIndex(uint32_t index) const {
    const CZQString* s = index == 0 ? nullptr : m_fields.GetStringAt(index);
    return s ? *s : EmptyText();
}

const CZQString& CMOXExpandedZQCoreItemRecord::GetSummary() const {
    return m_summaryFieldIndex == 0 ? m_summary : GetFieldValueAtIndex(m_summaryFieldIndex);
}

bool CMOXExpandedZQCoreItemRecord::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_itemType);
    buffer += static_cast<unsigned int>(m_recordId);
    buffer += static_cast<int>(m_itemNumber);
    buffer += static_cast<int>(m_fields.GetCount());
    for (uint32_t i = 1; i <= m_fields.GetCount(); ++i) {
        const CZQString* s = m_fields.GetStringAt(i);
        buffer += s ? *s : EmptyText();
    }
    buffer += static_cast<unsigned int>(m_summaryFieldIndex);
    buffer += m_summary;
    buffer += m_description;
    buffer += m_locked;
    buffer += m_grey;
    return true;
}

bool CMOXExpandedZQCoreItemRecord::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    if (buffer.GetRemaining() < kMinRecordBytes) return false;
    unsigned int type = 0, id = 0, index = 0;
    int number = 0, count = 0;
    if (!buffer.GetDetail(&type) || !buffer.GetDetail(&id) || !buffer.GetDetail(&number) ||
        !buffer.GetDetail(&count))
        return false;
    if (count > 0 && static_cast<uint32_t>(count) > buffer.GetRemaining() / 4) return false;
    m_itemType = type;
    m_recordId = id;
    m_itemNumber = number;
    for (int i = 0; i < count; ++i) {
        CZQString text;
        if (buffer.GetRemaining() < 4 || !buffer.GetDetail(text)) return false;
        m_fields.AddStringToList(text);
    }
    bool locked = false, grey = false;
    if (buffer.GetRemaining() < 4 + 4 + 4 + 1 + 1 || !buffer.GetDetail(&index) || !buffer.GetDetail(m_summary) ||
        buffer.GetRemaining() < 4 + 1 + 1 || !buffer.GetDetail(m_description) || buffer.GetRemaining() < 2 ||
        !buffer.GetDetail(&locked) || !buffer.GetDetail(&grey))
        return false;
    m_summaryFieldIndex = index;
    m_locked = locked;
    m_grey = grey;
    return true;
}

// ---------------------------------------------------------------------------

CMOXExpandedZQCoreItemRecordList::~CMOXExpandedZQCoreItemRecordList() = default;

bool CMOXExpandedZQCoreItemRecordList::AddZQItemRecordToList(CMOXExpandedZQCoreItemRecord* record) {
    if (!record) return false;
    m_records.emplace_back(record);
    return true;
}

CMOXExpandedZQCoreItemRecord* CMOXExpandedZQCoreItemRecordList::GetZQItemRecord(uint32_t index) const {
    return index == 0 || index > m_records.size() ? nullptr : m_records[index - 1].get();
}

CMOXExpandedZQCoreItemRecord* CMOXExpandedZQCoreItemRecordList::GetZQItemRecordByNumber(uint32_t itemType,
                                                                                       int32_t number) const {
    for (const auto& r : m_records)
        if (r && r->m_itemType == itemType && r->m_itemNumber == number) return r.get();
    return nullptr;
}

CMOXExpandedZQCoreItemRecord* CMOXExpandedZQCoreItemRecordList::GetZQItemRecordByRecordID(uint32_t itemType,
                                                                                         uint32_t recordId) const {
    for (const auto& r : m_records)
        if (r && r->m_itemType == itemType && r->m_recordId == recordId) return r.get();
    return nullptr;
}

void CMOXExpandedZQCoreItemRecordList::AppendItemsFromList(CMOXExpandedZQCoreItemRecordList& other) {
    if (&other == this) return;
    m_records.reserve(m_records.size() + other.m_records.size());
    for (auto& r : other.m_records)
        if (r) m_records.push_back(std::move(r));
    other.m_records.clear();
}

bool CMOXExpandedZQCoreItemRecordList::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_records.size());
    for (const auto& r : m_records)
        if (r) r->WriteMembersToReqBuffer(buffer);
    return true;
}

bool CMOXExpandedZQCoreItemRecordList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (buffer.GetRemaining() < 4 || !buffer.GetDetail(&count)) return false;
    if (count <= 0) return true;
    if (static_cast<uint32_t>(count) > buffer.GetRemaining() / kMinRecordBytes) return false;
    std::vector<std::unique_ptr<CMOXExpandedZQCoreItemRecord>> read;
    read.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<CMOXExpandedZQCoreItemRecord> r(new CMOXExpandedZQCoreItemRecord());
        if (!r->ReadMembersFromReqBuffer(buffer)) return false;
        read.push_back(std::move(r));
    }
    for (auto& r : read) m_records.push_back(std::move(r));
    return true;
}

CMOXExpandedZQRecordWithConfig::CMOXExpandedZQRecordWithConfig(const CMOXExpandedZQCoreItemRecord& record,
                                                               const CMOXZQDatabaseConfiguration& connection)
    : m_connection(connection) {
    CZQReqBuffer scratch;
    record.CMOXExpandedZQCoreItemRecord::WriteMembersToReqBuffer(scratch);
    scratch.ResetCursor();
    CMOXExpandedZQCoreItemRecord::ReadMembersFromReqBuffer(scratch);
}

CMOXExpandedZQRecordWithConfig::~CMOXExpandedZQRecordWithConfig() = default;

CMOXExpandedZQRecordWithConfigList::~CMOXExpandedZQRecordWithConfigList() = default;

bool CMOXExpandedZQRecordWithConfigList::AddZQRecordToList(const CMOXExpandedZQCoreItemRecord& record,
                                                           const CMOXZQDatabaseConfiguration& connection) {
    m_records.push_back(std::make_unique<CMOXExpandedZQRecordWithConfig>(record, connection));
    return true;
}

CMOXExpandedZQRecordWithConfig* CMOXExpandedZQRecordWithConfigList::FindZQRecord(
    const CMOXZQDatabaseConfiguration& connection, uint32_t itemType, uint32_t recordID) const {
    for (const auto& r : m_records)
        if (r->m_connection.GetDBRecordID() == connection.GetDBRecordID() && r->m_itemType == itemType &&
            r->m_recordId == recordID)
            return r.get();
    return nullptr;
}

CMOXExpandedZQRecordWithConfig* CMOXExpandedZQRecordWithConfigList::GetZQRecordWithConfig(uint32_t index) const {
    return index >= 1 && index <= m_records.size() ? m_records[index - 1].get() : nullptr;
}

bool CMOXExpandedZQRecordWithConfigList::RemoveZQRecord(const CMOXExpandedZQRecordWithConfig* record) {
    for (auto it = m_records.begin(); it != m_records.end(); ++it)
        if (it->get() == record) {
            m_records.erase(it);
            return true;
        }
    return false;
}

void CMOXExpandedZQRecordWithConfigList::StealZQRecordsFromList(CMOXExpandedZQRecordWithConfigList& other) {
    if (&other == this) return;
    for (size_t i = other.m_records.size(); i-- > 0;) {
        std::unique_ptr<CMOXExpandedZQRecordWithConfig>& record = other.m_records[i];
        if (!record || FindZQRecord(record->m_connection, record->m_itemType, record->m_recordId)) continue;
        m_records.push_back(std::move(record));
        other.m_records.erase(other.m_records.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
