/*
 * Turns item and defect records into a byte stream and back, and keeps them in owning lists that
 * are searched from front to back. Both record kinds write their own numbers first and share one
 * template for the rest, so its writer and reader must change together. Deep copies take the same
 * path: write to a scratch buffer, reset its cursor, read into a new record. Defects become items
 * through an assignment operator that adds the item type. Indexes are 1-based, and lookups that
 * find nothing give null, 0 or a shared empty text.
 */
#include "records/CMOXExpandedZQCoreItemRecord.h"

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Callers return this by reference, so it has to outlive them. The object is created on first use
// and never deleted, which keeps the reference valid even while other static objects are being
// destroyed.
const CZQString& EmptyText() {
    static const CZQString* empty = new CZQString();
    return *empty;
}

// Smallest record on the wire: three numbers, an empty field list, the index,
// two empty texts and two flags.
constexpr uint32_t kMinRecordBytes = 4 + 4 + 4 + 4 + 4 + 4 + 4 + 1 + 1;

void CopyFields(const CZQStringList& from, CZQStringList& to) {
    // The target is emptied before the copy, so copying a list onto itself would otherwise lose
    // its texts.
    if (&from == &to) return;
    to.EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= from.GetCount(); ++i)
        if (const CZQString* s = from.GetStringAt(i)) to.AddStringToList(*s);
}

// The part both records share after their numbers: field values, summary
// field index, summary text, description, locked, grey.
template <class Record>
bool WriteItemBody(CZQReqBuffer& buffer, const Record& r) {
    // The cast fixes the type sent: a signed count, which ReadItemBody takes back as an int. The
    // order of the writes below is the wire form and must match that function step by step.
    buffer += static_cast<int>(r.m_fields.GetCount());
    for (uint32_t i = 1; i <= r.m_fields.GetCount(); ++i) {
        const CZQString* s = r.m_fields.GetStringAt(i);
        // The count is already written, so a null entry still has to send a text, or the reader
        // would take the summary field index for a field.
        buffer += s ? *s : EmptyText();
    }
    buffer += static_cast<unsigned int>(r.m_summaryFieldIndex);
    buffer += r.m_summary;
    buffer += r.m_description;
    buffer += r.m_locked;
    buffer += r.m_grey;
    return true;
}

// Works for both record kinds because their members from m_fields on have the same names. Field
// texts are appended without emptying the list first, so the record should be a new one, as it is
// for the callers in this file. On failure the record may be left partly filled.
template <class Record>
bool ReadItemBody(CZQReqBuffer& buffer, Record& r) {
    int count = 0;
    unsigned int index = 0;
    if (!buffer.GetDetail(&count)) return false;
    // Each text takes at least 4 bytes, so with 40 bytes left a count above 10 is refused before
    // any text is read. Dividing the remainder, rather than multiplying the count, cannot
    // overflow. A negative count passes and reads as no fields, since the loop does not run.
    if (count > 0 && static_cast<uint32_t>(count) > buffer.GetRemaining() / 4) return false;
    for (int i = 0; i < count; ++i) {
        CZQString text;
        if (buffer.GetRemaining() < 4 || !buffer.GetDetail(text)) return false;
        r.m_fields.AddStringToList(text);
    }
    bool locked = false, grey = false;
    // Needs 14 bytes at first: the index, two texts of at least 4 bytes and two flags. The
    // remainder is checked again after each text because its length is known only once it is read:
    // 6 bytes must be left after the summary and 2 after the description.
    if (buffer.GetRemaining() < 4 + 4 + 4 + 1 + 1 || !buffer.GetDetail(&index) || !buffer.GetDetail(r.m_summary) ||
        buffer.GetRemaining() < 4 + 1 + 1 || !buffer.GetDetail(r.m_description) || buffer.GetRemaining() < 2 ||
        !buffer.GetDetail(&locked) || !buffer.GetDetail(&grey))
        return false;
    r.m_summaryFieldIndex = index;
    r.m_locked = locked;
    r.m_grey = grey;
    return true;
}

// Reads count records into read (all or none).
template <class Record>
bool ReadRecords(CZQReqBuffer& buffer, uint32_t minBytes, std::vector<std::unique_ptr<Record>>& into) {
    int count = 0;
    if (buffer.GetRemaining() < 4 || !buffer.GetDetail(&count)) return false;
    // Zero or a negative count is an empty list: it succeeds and leaves the target as it was.
    if (count <= 0) return true;
    // Bounds the count before memory is reserved for it. With 300 bytes left and 30 per record, a
    // count of 11 or more fails here.
    if (static_cast<uint32_t>(count) > buffer.GetRemaining() / minBytes) return false;
    // Records gather here first, so a failure halfway destroys them and leaves the caller's list
    // unchanged. The buffer is not rewound.
    std::vector<std::unique_ptr<Record>> read;
    read.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto r = std::make_unique<Record>();
        if (!r->ReadMembersFromReqBuffer(buffer)) return false;
        read.push_back(std::move(r));
    }
    // Reserving first means the moves below cannot fail on allocation, which keeps the all-or-none
    // rule.
    into.reserve(into.size() + read.size());
    for (auto& r : read) into.push_back(std::move(r));
    return true;
}

}  // namespace

// Members start from their defaults and are then assigned, so the list of copied members is kept
// in one place, the operator below.
CMOXExpandedZQCoreItemRecord::CMOXExpandedZQCoreItemRecord(const CMOXExpandedZQCoreItemRecord& other) {
    *this = other;
}

CMOXExpandedZQCoreItemRecord& CMOXExpandedZQCoreItemRecord::operator=(const CMOXExpandedZQCoreItemRecord& other) {
    if (this == &other) return *this;
    m_itemType = other.m_itemType;
    m_recordId = other.m_recordId;
    m_itemNumber = other.m_itemNumber;
    CopyFields(other.m_fields, m_fields);
    m_summaryFieldIndex = other.m_summaryFieldIndex;
    m_summary = other.m_summary;
    m_description = other.m_description;
    m_locked = other.m_locked;
    m_grey = other.m_grey;
    return *this;
}

CMOXExpandedZQCoreItemRecord::~CMOXExpandedZQCoreItemRecord() = default;

const CZQString& CMOXExpandedZQCoreItemRecord::GetFieldValueAtIndex(uint32_t index) const {
    // Index 0 means no field and is answered before the list is asked, as the list counts from 1.
    const CZQString* s = index == 0 ? nullptr : m_fields.GetStringAt(index);
    return s ? *s : EmptyText();
}

const CZQString& CMOXExpandedZQCoreItemRecord::GetSummary() const {
    // With index 2 and fields "a" and "b" the result is "b", whatever m_summary holds. An index
    // past the last field gives the empty text and does not fall back to m_summary.
    return m_summaryFieldIndex == 0 ? m_summary : GetFieldValueAtIndex(m_summaryFieldIndex);
}

bool CMOXExpandedZQCoreItemRecord::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_itemType);
    buffer += static_cast<unsigned int>(m_recordId);
    buffer += static_cast<int>(m_itemNumber);
    return WriteItemBody(buffer, *this);
}

bool CMOXExpandedZQCoreItemRecord::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // The minimum is 30 bytes: seven 4-byte values and two flags. This one check covers the three
    // numbers read below and the field count that ReadItemBody reads first without a check of its
    // own.
    if (buffer.GetRemaining() < kMinRecordBytes) return false;
    unsigned int type = 0, id = 0;
    int number = 0;
    if (!buffer.GetDetail(&type) || !buffer.GetDetail(&id) || !buffer.GetDetail(&number)) return false;
    m_itemType = type;
    m_recordId = id;
    m_itemNumber = number;
    return ReadItemBody(buffer, *this);
}

CMOXExpandedZQCoreItemRecord& CMOXExpandedZQCoreItemRecord::operator=(const CMOXExpandedZQDefectRecord& defect) {
    // The same value as the default of m_itemType; a defect record has no type member to copy it
    // from.
    m_itemType = 0x64666374;
    m_recordId = defect.m_recordId;
    m_itemNumber = defect.m_defectNumber;
    CopyFields(defect.m_fields, m_fields);
    m_summaryFieldIndex = defect.m_summaryFieldIndex;
    // Stores the resolved text, not the raw member. For a defect whose index is 2, m_summary
    // receives field 2's text; the index and fields are copied too, so GetSummary gives the same
    // answer on both records.
    m_summary = defect.GetSummary();
    m_description = defect.m_description;
    m_locked = defect.m_locked;
    m_grey = defect.m_grey;
    return *this;
}

// Not virtual and built as a plain item record, so cloning a record that carries a connection
// yields the item part only.
CMOXExpandedZQCoreItemRecord* CMOXExpandedZQCoreItemRecord::Clone() const {
    auto* copy = new CMOXExpandedZQCoreItemRecord();
    CZQReqBuffer scratch;
    WriteMembersToReqBuffer(scratch);
    // Writing comes first, so the cursor has to go back to the start before the copy can read the
    // item type.
    scratch.ResetCursor();
    copy->ReadMembersFromReqBuffer(scratch);
    return copy;
}

// ---------------------------------------------------------------------------

CMOXExpandedZQCoreItemRecordList::~CMOXExpandedZQCoreItemRecordList() = default;

bool CMOXExpandedZQCoreItemRecordList::AddZQItemRecordToList(CMOXExpandedZQCoreItemRecord* record) {
    if (!record) return false;
    // The list deletes the record from now on, so the pointer must come from new and must not be
    // in another owner or added twice.
    m_records.emplace_back(record);
    return true;
}

CMOXExpandedZQCoreItemRecord* CMOXExpandedZQCoreItemRecordList::GetZQItemRecord(uint32_t index) const {
    // Zero is tested first because index - 1 would wrap around for it.
    return index == 0 || index > m_records.size() ? nullptr : m_records[index - 1].get();
}

CMOXExpandedZQCoreItemRecord* CMOXExpandedZQCoreItemRecordList::GetZQItemRecordByNumber(uint32_t itemType,
                                                                                       int32_t number) const {
    // A linear search; type and number must both match, and with duplicates the earliest added
    // wins.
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
    // Appending a list to itself would grow the vector while it is being walked and then clear it.
    if (&other == this) return;
    m_records.reserve(m_records.size() + other.m_records.size());
    for (auto& r : other.m_records)
        if (r) m_records.push_back(std::move(r));
    other.m_records.clear();
}

bool CMOXExpandedZQCoreItemRecordList::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    // The count matches the records that follow because no null gets into the list: adding refuses
    // null, and reading and appending store only real records.
    buffer += static_cast<int>(m_records.size());
    for (const auto& r : m_records)
        if (r) r->WriteMembersToReqBuffer(buffer);
    return true;
}

bool CMOXExpandedZQCoreItemRecordList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    return ReadRecords(buffer, kMinRecordBytes, m_records);
}

uint32_t CMOXExpandedZQCoreItemRecordList::GetZQItemRecordIDAtIndex(uint32_t index) const {
    const CMOXExpandedZQCoreItemRecord* r = GetZQItemRecord(index);
    // A stored record id of 0 looks the same as not found; records that pass IsValid never have
    // one.
    return r ? r->m_recordId : 0;
}

int32_t CMOXExpandedZQCoreItemRecordList::GetZQItemNumberAtIndex(uint32_t index) const {
    const CMOXExpandedZQCoreItemRecord* r = GetZQItemRecord(index);
    return r ? r->m_itemNumber : 0;
}

uint32_t CMOXExpandedZQCoreItemRecordList::GetRecordIDByZQItemNumber(uint32_t itemType, int32_t number) const {
    const CMOXExpandedZQCoreItemRecord* r = GetZQItemRecordByNumber(itemType, number);
    return r ? r->m_recordId : 0;
}

int32_t CMOXExpandedZQCoreItemRecordList::GetZQItemNumberByRecordID(uint32_t itemType, uint32_t recordId) const {
    const CMOXExpandedZQCoreItemRecord* r = GetZQItemRecordByRecordID(itemType, recordId);
    return r ? r->m_itemNumber : 0;
}

const CZQString& CMOXExpandedZQCoreItemRecordList::GetFieldValueAtIndex(uint32_t recordIndex,
                                                                      uint32_t fieldIndex) const {
    const CMOXExpandedZQCoreItemRecord* r = GetZQItemRecord(recordIndex);
    return r ? r->GetFieldValueAtIndex(fieldIndex) : EmptyText();
}

void CMOXExpandedZQCoreItemRecordList::Clone(CMOXExpandedZQCoreItemRecordList& target) const {
    if (&target == this) return;
    // The reader appends, so the target must be emptied first. Pointers to its former records
    // become invalid here.
    target.EmptyListAndDeleteContents();
    CZQReqBuffer scratch;
    WriteMembersToReqBuffer(scratch);
    scratch.ResetCursor();
    target.ReadMembersFromReqBuffer(scratch);
}

// ---------------------------------------------------------------------------
// Defect records

const CZQString& CMOXExpandedZQDefectRecord::GetFieldValueAtIndex(uint32_t index) const {
    const CZQString* s = index == 0 ? nullptr : m_fields.GetStringAt(index);
    return s ? *s : EmptyText();
}

const CZQString& CMOXExpandedZQDefectRecord::GetSummary() const {
    return m_summaryFieldIndex == 0 ? m_summary : GetFieldValueAtIndex(m_summaryFieldIndex);
}

// The item record's form without the leading type, so the two forms are not interchangeable: an
// item reader would take the record id for the type.
bool CMOXExpandedZQDefectRecord::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_recordId);
    buffer += static_cast<int>(m_defectNumber);
    return WriteItemBody(buffer, *this);
}

bool CMOXExpandedZQDefectRecord::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // Without the item type the minimum is 30 - 4 = 26 bytes.
    if (buffer.GetRemaining() < kMinRecordBytes - 4) return false;
    unsigned int id = 0;
    int number = 0;
    if (!buffer.GetDetail(&id) || !buffer.GetDetail(&number)) return false;
    m_recordId = id;
    m_defectNumber = number;
    return ReadItemBody(buffer, *this);
}

CMOXExpandedZQDefectRecord* CMOXExpandedZQDefectRecord::Clone() const {
    auto* copy = new CMOXExpandedZQDefectRecord();
    CZQReqBuffer scratch;
    WriteMembersToReqBuffer(scratch);
    scratch.ResetCursor();
    copy->ReadMembersFromReqBuffer(scratch);
    return copy;
}

CMOXExpandedZQDefectRecordList::~CMOXExpandedZQDefectRecordList() = default;

bool CMOXExpandedZQDefectRecordList::AddZQDefectRecordToList(CMOXExpandedZQDefectRecord* record) {
    if (!record) return false;
    m_records.emplace_back(record);
    return true;
}

CMOXExpandedZQDefectRecord* CMOXExpandedZQDefectRecordList::GetZQDefectRecord(uint32_t index) const {
    return index == 0 || index > m_records.size() ? nullptr : m_records[index - 1].get();
}

CMOXExpandedZQDefectRecord* CMOXExpandedZQDefectRecordList::GetZQDefectRecordByDefectNumber(int32_t number) const {
    // No type is compared, since every record in this list is a defect.
    for (const auto& r : m_records)
        if (r && r->m_defectNumber == number) return r.get();
    return nullptr;
}

CMOXExpandedZQDefectRecord* CMOXExpandedZQDefectRecordList::GetZQDefectRecordByRecordID(uint32_t recordId) const {
    for (const auto& r : m_records)
        if (r && r->m_recordId == recordId) return r.get();
    return nullptr;
}

uint32_t CMOXExpandedZQDefectRecordList::GetDefectRecordIDAtIndex(uint32_t index) const {
    const CMOXExpandedZQDefectRecord* r = GetZQDefectRecord(index);
    return r ? r->m_recordId : 0;
}

int32_t CMOXExpandedZQDefectRecordList::GetDefectNumberAtIndex(uint32_t index) const {
    const CMOXExpandedZQDefectRecord* r = GetZQDefectRecord(index);
    return r ? r->m_defectNumber : 0;
}

uint32_t CMOXExpandedZQDefectRecordList::GetRecordIDByDefectNumber(int32_t number) const {
    const CMOXExpandedZQDefectRecord* r = GetZQDefectRecordByDefectNumber(number);
    return r ? r->m_recordId : 0;
}

int32_t CMOXExpandedZQDefectRecordList::GetDefectNumberByRecordID(uint32_t recordId) const {
    const CMOXExpandedZQDefectRecord* r = GetZQDefectRecordByRecordID(recordId);
    return r ? r->m_defectNumber : 0;
}

const CZQString& CMOXExpandedZQDefectRecordList::GetFieldValueAtIndex(uint32_t recordIndex,
                                                                    uint32_t fieldIndex) const {
    const CMOXExpandedZQDefectRecord* r = GetZQDefectRecord(recordIndex);
    return r ? r->GetFieldValueAtIndex(fieldIndex) : EmptyText();
}

bool CMOXExpandedZQDefectRecordList::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_records.size());
    for (const auto& r : m_records)
        if (r) r->WriteMembersToReqBuffer(buffer);
    return true;
}

bool CMOXExpandedZQDefectRecordList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // The smaller minimum of 26 bytes has to be used here; with 30, a list of minimal defects
    // would be refused.
    return ReadRecords(buffer, kMinRecordBytes - 4, m_records);
}

void CMOXExpandedZQDefectRecordList::Clone(CMOXExpandedZQDefectRecordList& target) const {
    if (&target == this) return;
    target.EmptyListAndDeleteContents();
    CZQReqBuffer scratch;
    WriteMembersToReqBuffer(scratch);
    scratch.ResetCursor();
    target.ReadMembersFromReqBuffer(scratch);
}

// The target is a reference to a pointer so that a newly made list reaches the caller. Existing
// records in a given list are deleted before the new ones are added.
void CMOXExpandedZQDefectRecordList::ConvertToGenericItemList(CMOXExpandedZQCoreItemRecordList*& target,
                                                              const CAdvDynamicArray* recordIDs) const {
    if (!target)
        target = new CMOXExpandedZQCoreItemRecordList();
    else
        target->EmptyListAndDeleteContents();
    for (const auto& defect : m_records) {
        if (!defect) continue;
        // A null array lets every defect through, while an empty array lets none through. The
        // result follows the defects' order, not the array's: defects 7, 9, 12 with ids 12, 7 give
        // items 7, 12. An id listed twice still gives one item.
        if (recordIDs) {
            bool listed = false;
            for (uint32_t i = 1; i <= recordIDs->GetCount() && !listed; ++i)
                listed = recordIDs->GetUInt32At(i) == defect->m_recordId;
            if (!listed) continue;
        }
        auto* item = new CMOXExpandedZQCoreItemRecord();
        *item = *defect;
        // Ownership passes to the target list here, so the item must not be deleted in this
        // function.
        target->AddZQItemRecordToList(item);
    }
}

CMOXExpandedZQRecordWithConfig::CMOXExpandedZQRecordWithConfig(const CMOXExpandedZQCoreItemRecord& record,
                                                               const CMOXZQDatabaseConfiguration& connection)
    : m_connection(connection) {
    // The item base has been default-constructed, so its field list is empty, as the appending
    // reader needs. The qualified calls name the item's own form, which leaves the connection out.
    CZQReqBuffer scratch;
    record.CMOXExpandedZQCoreItemRecord::WriteMembersToReqBuffer(scratch);
    scratch.ResetCursor();
    CMOXExpandedZQCoreItemRecord::ReadMembersFromReqBuffer(scratch);
}

CMOXExpandedZQRecordWithConfig::~CMOXExpandedZQRecordWithConfig() = default;

CMOXExpandedZQRecordWithConfigList::~CMOXExpandedZQRecordWithConfigList() = default;

bool CMOXExpandedZQRecordWithConfigList::AddZQRecordToList(const CMOXExpandedZQCoreItemRecord& record,
                                                           const CMOXZQDatabaseConfiguration& connection) {
    // No check for duplicates is made: adding the same pair twice gives two entries, and a caller
    // that wants one has to call FindZQRecord first.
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
            // Deletes the record, so the caller's pointer is invalid afterwards, and the records
            // behind it move down by one index.
            m_records.erase(it);
            return true;
        }
    return false;
}

void CMOXExpandedZQRecordWithConfigList::StealZQRecordsFromList(CMOXExpandedZQRecordWithConfigList& other) {
    if (&other == this) return;
    // Going backwards, an erase shifts only entries already visited. It also reverses the order:
    // A, B, C arrive here as C, B, A.
    for (size_t i = other.m_records.size(); i-- > 0;) {
        std::unique_ptr<CMOXExpandedZQRecordWithConfig>& record = other.m_records[i];
        // The search includes records moved in earlier passes, so of two equal records in other
        // the later one moves and the earlier one stays behind.
        if (!record || FindZQRecord(record->m_connection, record->m_itemType, record->m_recordId)) continue;
        m_records.push_back(std::move(record));
        // The move has left a null pointer in this slot; erasing it keeps other free of nulls,
        // which FindZQRecord relies on because it dereferences without a check.
        other.m_records.erase(other.m_records.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
