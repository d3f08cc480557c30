/*
 * Carries two kinds of named record, field names and value list names, between memory and
 * CZQReqBuffer, and keeps each kind in an ordered list. Writers and readers go field by field in
 * the same order, base record first, so a change on one side needs the same change on the other.
 * The field name list is keyed by id: its lookups build a temporary key and rely on the order that
 * Compare defines. The value list names sort by a member chosen at run time, which Compare reads
 * from the list itself.
 */
#include "foundation/records/CFieldDisplayName.h"

#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

bool CFieldDisplayName::WriteToReqBuffer(CZQReqBuffer& buffer) const { return WriteMembersToReqBuffer(buffer); }
bool CFieldDisplayName::ReadFromReqBuffer(CZQReqBuffer& buffer) { return ReadMembersFromReqBuffer(buffer); }

bool CFieldDisplayName::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    if (buffer.GetData() == nullptr) return false;
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_displayName;
    return true;
}

bool CFieldDisplayName::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    if (buffer.GetData() == nullptr) return false;
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    // The name is read before ok is tested, so a failed base read does not stop the second read;
    // the result still reports the failure.
    return buffer.GetDetail(m_displayName) && ok;
}

// Copies by writing to a buffer and reading back from just past the header, so only what
// WriteMembersToReqBuffer sends reaches the copy. The caller owns the result.
CFieldDisplayName* CFieldDisplayName::Clone() const {
    auto* copy = new CFieldDisplayName();
    CZQReqBuffer buffer;
    WriteMembersToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    copy->ReadMembersFromReqBuffer(buffer);
    return copy;
}

// ---------------------------------------------------------------------------

CFieldDisplayNameList::CFieldDisplayNameList() = default;
CFieldDisplayNameList::~CFieldDisplayNameList() { EmptyListAndDeleteContents(); }

CompareResult CFieldDisplayNameList::Compare(void* a, void* b) const {
    return CompareULongIntegers(static_cast<CFieldDisplayName*>(a)->GetDBRecordID(),
                                static_cast<CFieldDisplayName*>(b)->GetDBRecordID());
}

// Deletes the names only when the list owns them; the pointers are dropped either way, so a
// borrowing list leaves its names alive.
void CFieldDisplayNameList::EmptyListAndDeleteContents() {
    if (m_owns)
        for (uint32_t i = 1; i <= GetCount(); ++i) delete GetNameAt(i);
    Clear();
}

void CFieldDisplayNameList::AddDisplayName(uint32_t fieldID, const CZQString& text) {
    Insert(new CFieldDisplayName(fieldID, text));
}

void CFieldDisplayNameList::AddDisplayNameUnsorted(uint32_t fieldID, const CZQString& text) {
    // Skips the ordered insert. An id added out of ascending order breaks the ordering that
    // GetFieldDisplayName searches by.
    ZQAppendPtr(*this, new CFieldDisplayName(fieldID, text));
}

CFieldDisplayName* CFieldDisplayNameList::GetFieldDisplayName(uint32_t fieldID) const {
    // Compare looks at the id alone, so the key needs no text. Index 0 means not found, since
    // positions start at 1.
    CFieldDisplayName key(fieldID, CZQString());
    uint32_t index = GetItemIndex(&key);
    return index != 0 ? GetNameAt(index) : nullptr;
}

const CZQString* CFieldDisplayNameList::GetDisplayName(uint32_t fieldID) const {
    const CFieldDisplayName* n = GetFieldDisplayName(fieldID);
    return n != nullptr ? &n->m_displayName : nullptr;
}

const CZQString& CFieldDisplayNameList::GetSafeDisplayName(uint32_t fieldID) const {
    // The static string outlives the call, so the returned reference stays valid when the id has
    // no name.
    static const CZQString kEmpty;
    const CZQString* s = GetDisplayName(fieldID);
    return s != nullptr ? *s : kEmpty;
}

bool CFieldDisplayNameList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CFieldDisplayName* n = GetNameAt(i)) n->WriteMembersToReqBuffer(buffer);
    return true;
}

bool CFieldDisplayNameList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    buffer.GetDetail(&count);
    m_owns = true;
    // A count of zero or below is a valid empty list; names already held stay in place.
    if (count <= 0) return true;
    // Tests the count against the smallest size of one record before allocating, so a corrupt
    // count cannot drive the loop.
    if (!ZQCountFits(static_cast<uint32_t>(count), CItemWithDBRecordId::kBaseWireSize + 4, buffer)) return false;
    for (int i = 0; i < count; ++i) {
        auto* n = new CFieldDisplayName();
        n->ReadMembersFromReqBuffer(buffer);
        Insert(n);
    }
    return true;
}

CFieldDisplayNameList* CFieldDisplayNameList::Clone() const {
    auto* copy = new CFieldDisplayNameList();
    CZQReqBuffer buffer;
    WriteToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    copy->ReadFromReqBuffer(buffer);
    return copy;
}

// ---------------------------------------------------------------------------

CFieldItemValueListName::CFieldItemValueListName(const CFieldItemValueListName& other)
    : CItemWithDBRecordId(other.m_recordID), m_name(other.m_name) {}

// Copies the id and name only; other base state of the target stays as it was.
CFieldItemValueListName& CFieldItemValueListName::operator=(const CFieldItemValueListName& other) {
    m_recordID = other.m_recordID;
    m_name = other.m_name;
    return *this;
}

bool CFieldItemValueListName::IsNewDBRecordID() const { return m_recordID == 0 || (m_recordID & 0x80000000u) != 0; }

bool CFieldItemValueListName::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_name;
    return true;
}

bool CFieldItemValueListName::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    return buffer.GetDetail(m_name) && ok;
}

CFieldItemValueListName* CFieldItemValueListName::Clone() const { return new CFieldItemValueListName(*this); }

CItemWithDBRecordId* CFieldItemValueListNameList::CreateNewItem() { return new CFieldItemValueListName(); }

CompareResult CFieldItemValueListNameList::Compare(void* a, void* b) const {
    // Sort member 0 orders by name and then by id, 1 by name alone; with any other value all
    // records compare equal.
    if (m_sortMember != 0 && m_sortMember != 1) return kCompareEqual;
    auto* x = static_cast<CFieldItemValueListName*>(a);
    auto* y = static_cast<CFieldItemValueListName*>(b);
    int c = x->m_name.Compare(y->m_name, false);
    if (c != 0) return c < 0 ? kCompareLess : kCompareGreater;
    if (m_sortMember == 0) return CompareULongIntegers(x->GetDBRecordID(), y->GetDBRecordID());
    return kCompareEqual;
}

void CFieldItemValueListNameList::CopyFromList(const CFieldItemValueListNameList& source, bool includeDeleted) {
    // Without this test, copying a list onto itself would empty the source before the loop.
    if (&source == this) return;
    EmptyListAndDeleteContents();
    // Set after the emptying, so the old records are handled under the old ownership while the
    // clones belong to this list.
    SetOwnsRecords(true);
    for (uint32_t i = 1; i <= source.GetCount(); ++i) {
        const auto* n = dynamic_cast<const CFieldItemValueListName*>(source.GetRecordAt(i));
        if (n == nullptr || (!includeDeleted && n->IsMarkedForDeletion())) continue;
        CItemWithDBRecordId* copy = n->Clone();
        AddItem(&copy);
    }
}

void CFieldItemValueListNameList::Sort(int sortMember) {
    // Must be set before sorting, because Compare reads it during the sort.
    m_sortMember = sortMember;
    USortedList::Sort();
}

void CFieldItemValueListNameList::Sort() {
    m_sortMember = 0;
    USortedList::Sort();
}
