/*
 * Describes single changes to records, carries them through request buffers and folds related ones
 * together in a list. Each class writes its own members after those of the base and reads them
 * back in the same order; the list puts a kind code before each entry so that the reader can
 * create the matching class. A notification added to the list is compared with the entries for the
 * same record and entity type: folder entries decide through Merge, others through Decide, and one
 * that fits nowhere is appended. The list owns its entries and deletes them with itself.
 */
#include "foundation/records/CChangeNotification.h"

#include <initializer_list>
#include <utility>

#include "foundation/containers/LArray.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

bool OneOf(short v, std::initializer_list<short> set) {
    for (short s : set)
        if (s == v) return true;
    return false;
}

void WriteList(CZQReqBuffer& buffer, const CAdvDynamicArray& list) {
    buffer += static_cast<unsigned int>(list.GetCount());
    for (uint32_t i = 1; i <= list.GetCount(); ++i) buffer += static_cast<unsigned int>(list.GetUInt32At(i));
}

// Reads a count and that many values, in wire order; a count that cannot fit
// in the bytes that remain reads nothing more.
bool ReadList(CZQReqBuffer& buffer, CAdvDynamicArray& list) {
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    if (!ZQCountFits(count, 4, buffer)) return false;
    // Room is reserved only after the count has been held against the bytes that remain, so a
    // damaged count cannot ask for a huge allocation. The values are added behind those already in
    // the list.
    list.EnsureSpaceForAdditionalItems(count);
    for (unsigned int i = 0; i < count; ++i) {
        unsigned int v = 0;
        buffer.GetDetail(&v);
        list.AddUInt32(v);
    }
    return true;
}

// Walks the values of mine only, so the result depends on the order of the arguments: {1, 2}
// matches {1, 2, 3}, but {1, 2, 3} does not match {1, 2}.
bool ListsEqualByThis(const CAdvDynamicArray& mine, const CAdvDynamicArray& theirs) {
    for (uint32_t i = 1; i <= mine.GetCount(); ++i) {
        if (i > theirs.GetCount()) return false;
        if (mine.GetUInt32At(i) != theirs.GetUInt32At(i)) return false;
    }
    return true;
}

bool ListsEqual(const CAdvDynamicArray& a, const CAdvDynamicArray& b) {
    // With equal counts the walk below covers both lists, which makes this comparison the same in
    // both directions.
    if (a.GetCount() != b.GetCount()) return false;
    return ListsEqualByThis(a, b);
}

// Fewer values first; equal counts by their bytes.
int CompareLists(const CAdvDynamicArray& a, const CAdvDynamicArray& b) {
    if (a.GetCount() != b.GetCount()) return a.GetCount() < b.GetCount() ? -1 : 1;
    // Empty lists have no first item to point at.
    if (a.GetCount() == 0) return 0;
    return BlockCompare(a.GetItemPtr(1), b.GetItemPtr(1), a.GetBytesStored(), b.GetBytesStored());
}

// Compares unsigned values in order; -1, 0 or 1.
int CompareSeq(std::initializer_list<std::pair<uint32_t, uint32_t>> pairs) {
    // The first unequal pair decides and later ones are not looked at: {5, 5}, {2, 7}, {9, 1}
    // gives -1. Callers list their keys from the most to the least important.
    for (const auto& p : pairs)
        if (p.first != p.second) return p.first < p.second ? -1 : 1;
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------

CChangeNotification::CChangeNotification() : CChangeNotification(0xFFFFFFFFu, 0, 0, 0xFFFFFFFFu) {}

CChangeNotification::CChangeNotification(uint32_t recordID, uint32_t entityType, short changeType,
                                         uint32_t changeDetail)
    : m_recordID(recordID), m_entityType(entityType), m_changeType(changeType), m_changeDetail(changeDetail) {}

CChangeNotification::~CChangeNotification() = default;

void CChangeNotification::SetNotificationInfo(uint32_t recordID, uint32_t entityType, short changeType,
                                              uint32_t changeDetail) {
    m_recordID = recordID;
    m_entityType = entityType;
    m_changeType = changeType;
    m_changeDetail = changeDetail;
}

bool CChangeNotification::IsAssignmentChangeType(short changeType) {
    return OneOf(changeType, {7, 11, 12, 21, 22});
}

// A folder entity gets a plain base object here, unlike in
// CChangeNotificationList::CreateChangeNotification. The caller owns the result.
CChangeNotification* CChangeNotification::CreateChangeNotificationForEntity(uint32_t entityType) {
    if (entityType == kDocumentEntity) return new CDocumentChangeNotification();
    return new CChangeNotification();
}

bool CChangeNotification::BaseEquals(const CChangeNotification& o) const {
    return m_recordID == o.m_recordID && m_entityType == o.m_entityType && m_changeType == o.m_changeType &&
           m_changeDetail == o.m_changeDetail;
}

bool CChangeNotification::BaseLess(const CChangeNotification& o) const {
    // The change type is a signed short and is compared as such. In CompareSeq it would turn
    // unsigned, and -1 would sort behind every positive type.
    if (m_changeType != o.m_changeType) return m_changeType < o.m_changeType;
    return CompareSeq({{m_entityType, o.m_entityType}, {m_recordID, o.m_recordID}, {m_changeDetail, o.m_changeDetail}}) < 0;
}

// Only the four base members count, whatever class other is; the derived classes also ask for
// their own class.
bool CChangeNotification::operator==(const CChangeNotification& other) const { return BaseEquals(other); }
bool CChangeNotification::operator<(const CChangeNotification& other) const { return BaseLess(other); }
int CChangeNotification::GetSerializationType() const { return 0; }
// The base class has nothing to fold, so false tells the list to keep both notifications.
bool CChangeNotification::Merge(const CChangeNotification*) { return false; }

bool CChangeNotification::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    // The order of these fields is the wire format. ReadMembersFromReqBuffer must follow it, and
    // the derived classes append their members behind it.
    buffer += static_cast<unsigned int>(m_recordID);
    buffer += static_cast<unsigned int>(m_entityType);
    buffer += m_changeType;
    buffer += static_cast<unsigned int>(m_changeDetail);
    return true;
}

bool CChangeNotification::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int v = 0;
    buffer.GetDetail(&v);
    m_recordID = v;
    buffer.GetDetail(&v);
    m_entityType = v;
    buffer.GetDetail(&m_changeType);
    // The detail takes what v holds in either case; the result tells only whether this last read
    // succeeded.
    return buffer.GetDetail(&v) ? (m_changeDetail = v, true) : (m_changeDetail = v, false);
}

CChangeNotification* CChangeNotification::Clone() const {
    CChangeNotification* copy = CreateChangeNotificationForEntity(0);
    CZQReqBuffer buffer;
    WriteMembersToReqBuffer(buffer);
    // The members were written behind the buffer's header, so reading has to start there.
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    copy->ReadMembersFromReqBuffer(buffer);
    return copy;
}

void CChangeNotification::GetChangeDetailsForLogging(CZQString& out) const {
    out.SafeFormat("[base:%u,%u,%u,%u]", m_recordID, m_entityType, static_cast<unsigned>(m_changeType),
                   m_changeDetail);
}

// ---------------------------------------------------------------------------

CFolderChangeNotification::CFolderChangeNotification()
    : CChangeNotification(0xFFFFFFFFu, 0, 0, 0xFFFFFFFFu), m_values{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu} {}

CFolderChangeNotification::CFolderChangeNotification(uint32_t recordID, uint32_t entityType, short changeType,
                                                     uint32_t v1, uint32_t v2, uint32_t v3, uint32_t v4)
    : CChangeNotification(recordID, entityType, changeType, 0xFFFFFFFFu), m_values{v1, v2, v3, v4} {}

void CFolderChangeNotification::SetChangeDetails(uint32_t recordID, uint32_t entityType, short changeType,
                                                 uint32_t v1, uint32_t v2, uint32_t v3, uint32_t v4) {
    // The base's detail is always set to 0xFFFFFFFF here; what a folder change has to tell is in
    // the four values.
    SetNotificationInfo(recordID, entityType, changeType, 0xFFFFFFFFu);
    m_values[0] = v1;
    m_values[1] = v2;
    m_values[2] = v3;
    m_values[3] = v4;
}

bool CFolderChangeNotification::operator==(const CChangeNotification& other) const {
    if (!BaseEquals(other)) return false;
    const auto* o = dynamic_cast<const CFolderChangeNotification*>(&other);
    if (o == nullptr) return false;
    for (int i = 0; i < 4; ++i)
        if (m_values[i] != o->m_values[i]) return false;
    return true;
}

bool CFolderChangeNotification::operator<(const CChangeNotification& other) const {
    const auto* o = dynamic_cast<const CFolderChangeNotification*>(&other);
    // The folder order below holds only between two folder notifications of the folder entity;
    // every other pair uses the base order.
    if (o == nullptr || m_entityType != kFolderEntity || o->m_entityType != kFolderEntity) return BaseLess(other);
    // m_values[2] weighs most, then m_values[3] and m_values[0]. m_values[1] has no part in the
    // order, so two notifications that differ only there are unequal, yet neither is less.
    int c = CompareSeq({{m_values[2], o->m_values[2]}, {m_values[3], o->m_values[3]}, {m_values[0], o->m_values[0]}});
    if (c != 0) return c < 0;
    if (m_changeType != o->m_changeType) return m_changeType < o->m_changeType;
    return CompareSeq({{m_recordID, o->m_recordID}, {m_changeDetail, o->m_changeDetail}}) < 0;
}

bool CFolderChangeNotification::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CChangeNotification::WriteMembersToReqBuffer(buffer);
    for (uint32_t v : m_values) buffer += static_cast<unsigned int>(v);
    return true;
}

bool CFolderChangeNotification::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CChangeNotification::ReadMembersFromReqBuffer(buffer);
    for (uint32_t& v : m_values) {
        unsigned int x = 0;
        // GetDetail stands before ok so that it runs even after an earlier failure, and each value
        // is still assigned.
        ok = buffer.GetDetail(&x) && ok;
        v = x;
    }
    return ok;
}

// The copy holds just what passes through the buffer: a new member must be added to both the write
// and the read method, or clones lose it.
CChangeNotification* CFolderChangeNotification::Clone() const {
    auto* copy = new CFolderChangeNotification();
    CZQReqBuffer buffer;
    WriteMembersToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    copy->ReadMembersFromReqBuffer(buffer);
    return copy;
}

// Folds a later notification into this one. True means this one now stands for both and the other
// can be deleted; false leaves both as they were. Record and entity type are not compared, so the
// caller must have matched them first, as AddNewNotificationToList does.
bool CFolderChangeNotification::Merge(const CChangeNotification* other) {
    const auto* n = dynamic_cast<const CFolderChangeNotification*>(other);
    if (n == nullptr) return false;
    const short t = m_changeType;
    const short u = n->m_changeType;
    // Type 26 is never folded, on either side.
    if (t == 26 || u == 26) return false;
    // The returns below use the comma operator: the assignment is made first, then true is
    // returned.
    auto takeValues = [this, n]() {
        for (int i = 0; i < 4; ++i) m_values[i] = n->m_values[i];
    };
    switch (t) {
        case 1:
            if (OneOf(u, {2, 5, 6, 18})) return true;
            if (u == 3) return m_changeType = 3, true;
            // A 19 hands over its values, but the type stays 1, whereas for 2, 18 and 5 below it
            // also changes the type to 19.
            if (u == 19) return takeValues(), true;
            return false;
        case 2:
        case 18:
            if (OneOf(u, {2, 5, 18})) return true;
            if (u == 3) return m_changeType = 3, true;
            if (u == 19) return takeValues(), m_changeType = 19, true;
            return false;
        case 3:
            // A 3 stays a 3 and takes in each of these types without changing anything.
            return OneOf(u, {1, 2, 3, 5, 6, 18, 19});
        case 5:
            // Here the later type wins: a 5 followed by a 2 becomes a 2.
            if (OneOf(u, {2, 3, 5, 18})) return m_changeType = u, true;
            if (u == 19) return takeValues(), m_changeType = 19, true;
            return false;
        case 6:
            if (OneOf(u, {3, 6})) return m_changeType = u, true;
            return false;
        case 19:
            if (OneOf(u, {2, 5, 18})) return true;
            if (u == 3) return m_changeType = 3, true;
            // Two 19s fold only when their m_values[2] agree, and then only m_values[3] moves on:
            // {1, 2, 10, 20} followed by {3, 4, 10, 30} gives {1, 2, 10, 30}. With different
            // m_values[2] both are kept.
            if (u == 19 && m_values[2] == n->m_values[2]) return m_values[3] = n->m_values[3], true;
            return false;
        default:
            return false;
    }
}

void CFolderChangeNotification::GetChangeDetailsForLogging(CZQString& out) const {
    // The base's part goes in first and this class's part is appended, giving
    // "[base:...][folder:...]".
    CChangeNotification::GetChangeDetailsForLogging(out);
    CZQString part;
    part.SafeFormat("[folder:%u,%u,%u,%u]", m_values[0], m_values[1], m_values[2], m_values[3]);
    out.Append(part);
}

// ---------------------------------------------------------------------------

CDocumentChangeNotification::CDocumentChangeNotification()
    : CChangeNotification(0xFFFFFFFFu, 0, 0, 0), m_values{0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0xFFFFFFFFu, 0} {}

CDocumentChangeNotification::CDocumentChangeNotification(uint32_t recordID, uint32_t entityType, short changeType,
                                                         uint32_t docChangeType, uint32_t v1, uint32_t v2,
                                                         uint32_t v3, uint32_t v4, uint32_t v5,
                                                         const CAdvDynamicArray* listA, const CAdvDynamicArray* listB)
    : CDocumentChangeNotification() {
    SetDetails(recordID, entityType, changeType, docChangeType, v1, v2, v3, v4, v5, listA, listB);
}

void CDocumentChangeNotification::SetDetails(uint32_t recordID, uint32_t entityType, short changeType,
                                             uint32_t docChangeType, uint32_t v1, uint32_t v2, uint32_t v3,
                                             uint32_t v4, uint32_t v5, const CAdvDynamicArray* listA,
                                             const CAdvDynamicArray* listB) {
    // docChangeType is stored as the base's change detail, so the base comparisons and the base's
    // wire fields cover it.
    SetNotificationInfo(recordID, entityType, changeType, docChangeType);
    const uint32_t values[5] = {v1, v2, v3, v4, v5};
    for (int i = 0; i < 5; ++i) m_values[i] = values[i];
    // Both lists are emptied before they are refilled, so listA and listB must not be this
    // object's own lists. A null argument leaves its list empty. m_trailing is not touched.
    m_listA.Clear();
    m_listB.Clear();
    if (listA != nullptr)
        for (uint32_t i = 1; i <= listA->GetCount(); ++i) m_listA.AddUInt32(listA->GetUInt32At(i));
    if (listB != nullptr)
        for (uint32_t i = 1; i <= listB->GetCount(); ++i) m_listB.AddUInt32(listB->GetUInt32At(i));
}

bool CDocumentChangeNotification::operator==(const CChangeNotification& other) const {
    if (!BaseEquals(other)) return false;
    const auto* o = dynamic_cast<const CDocumentChangeNotification*>(&other);
    if (o == nullptr) return false;
    // The first three values take part in equality; the last two count only in the ordering below.
    for (int i = 0; i < 3; ++i)
        if (m_values[i] != o->m_values[i]) return false;
    return ListsEqualByThis(m_listA, o->m_listA) && ListsEqualByThis(m_listB, o->m_listB) &&
           m_trailing == o->m_trailing;
}

bool CDocumentChangeNotification::operator<(const CChangeNotification& other) const {
    const auto* o = dynamic_cast<const CDocumentChangeNotification*>(&other);
    if (o == nullptr || m_entityType != kDocumentEntity || o->m_entityType != kDocumentEntity)
        return BaseLess(other);
    // These keys are compared from the top down, so m_values[3] weighs most and m_trailing least.
    // The lists and the base members matter only when all six agree.
    int c = CompareSeq({{m_values[3], o->m_values[3]},
                        {m_values[0], o->m_values[0]},
                        {m_values[1], o->m_values[1]},
                        {m_values[4], o->m_values[4]},
                        {m_values[2], o->m_values[2]},
                        {m_trailing, o->m_trailing}});
    if (c != 0) return c < 0;
    // With equal lists the base members break the tie; otherwise the lists decide, m_listA before
    // m_listB.
    if (ListsEqual(m_listA, o->m_listA) && ListsEqual(m_listB, o->m_listB)) return BaseLess(other);
    c = CompareLists(m_listA, o->m_listA);
    if (c == 0) c = CompareLists(m_listB, o->m_listB);
    return c < 0;
}

bool CDocumentChangeNotification::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CChangeNotification::WriteMembersToReqBuffer(buffer);
    for (uint32_t v : m_values) buffer += static_cast<unsigned int>(v);
    // Each list carries its own count in front, which is how the reader finds where m_listB and
    // m_trailing begin.
    WriteList(buffer, m_listA);
    WriteList(buffer, m_listB);
    buffer += static_cast<unsigned int>(m_trailing);
    return true;
}

bool CDocumentChangeNotification::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // The lists are appended to and not cleared, so the object read into should be a new one, as
    // it is in Clone and in the list's ReadFromReqBuffer.
    bool ok = CChangeNotification::ReadMembersFromReqBuffer(buffer);
    for (uint32_t& v : m_values) {
        unsigned int x = 0;
        ok = buffer.GetDetail(&x) && ok;
        v = x;
    }
    // Values keep their wire order, so a copy through a buffer equals its original.
    // A list whose count cannot fit ends the read: what follows it is no count.
    if (!ReadList(buffer, m_listA) || !ReadList(buffer, m_listB)) return false;
    unsigned int x = 0;
    ok = buffer.GetDetail(&x) && ok;
    m_trailing = x;
    return ok;
}

CChangeNotification* CDocumentChangeNotification::Clone() const {
    auto* copy = new CDocumentChangeNotification();
    CZQReqBuffer buffer;
    WriteMembersToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    copy->ReadMembersFromReqBuffer(buffer);
    copy->m_trailing = m_trailing;
    return copy;
}

void CDocumentChangeNotification::GetChangeDetailsForLogging(CZQString& out) const {
    CChangeNotification::GetChangeDetailsForLogging(out);
    CZQString part;
    part.SafeFormat("[doc:%u,%u,%u,%u,%u]", m_values[0], m_values[1], m_values[2], m_values[3], m_values[4]);
    out.Append(part);
}

// ---------------------------------------------------------------------------

CComputedDataNotification::CComputedDataNotification()
    : CChangeNotification(0xFFFFFFFFu, kComputedEntity, kComputedChangeType, 0xFFFFFFFFu) {}

// The detail comes before the record id, the reverse of the base constructor's order. Entity type
// and change type are fixed for this class.
CComputedDataNotification::CComputedDataNotification(uint32_t changeDetail, uint32_t recordID, const CZQString& text)
    : CChangeNotification(recordID, kComputedEntity, kComputedChangeType, changeDetail), m_text(text) {}

bool CComputedDataNotification::operator==(const CChangeNotification& other) const {
    if (!BaseEquals(other)) return false;
    const auto* o = dynamic_cast<const CComputedDataNotification*>(&other);
    return o != nullptr && m_text == o->m_text;
}

bool CComputedDataNotification::operator<(const CChangeNotification& other) const {
    const auto* o = dynamic_cast<const CComputedDataNotification*>(&other);
    // Between two computed notifications the text decides first; the base order applies only to
    // equal texts or to another class.
    if (o != nullptr && !(m_text == o->m_text)) return m_text.Compare(o->m_text) < 0;
    return BaseLess(other);
}

bool CComputedDataNotification::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CChangeNotification::WriteMembersToReqBuffer(buffer);
    buffer += m_text;
    return true;
}

bool CComputedDataNotification::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CChangeNotification::ReadMembersFromReqBuffer(buffer);
    return buffer.GetDetail(m_text) && ok;
}

CChangeNotification* CComputedDataNotification::Clone() const {
    // Entity type and change type need no passing on, as the constructor sets the fixed ones.
    return new CComputedDataNotification(m_changeDetail, m_recordID, m_text);
}

void CComputedDataNotification::GetChangeDetailsForLogging(CZQString& out) const {
    CChangeNotification::GetChangeDetailsForLogging(out);
    CZQString part;
    part.SafeFormat("[computed:%s]", m_text.GetSafeStringPtr());
    out.Append(part);
}

// ---------------------------------------------------------------------------

namespace {

// What becomes of a new notification beside an existing one: kAbsorb drops the new one, kReplace
// puts it in the old one's place, and kNone means the two have no bearing on each other and the
// search goes on.
enum class Coalesce { kNone, kAbsorb, kReplace };

// Here n is the new notification and e the existing one, already matched by record and entity
// type. The order matters: a new 2 beside an existing 5 replaces it, while a new 5 beside an
// existing 2 is dropped.
Coalesce Decide(const CChangeNotification& n, const CChangeNotification& e) {
    const short t = e.GetChangeType();
    const bool rqmt = e.GetEntityType() == CChangeNotification::kRequirementEntity;
    switch (n.GetChangeType()) {
        case 1:
            if (OneOf(t, {1, 3})) return Coalesce::kAbsorb;
            // Requirement entities keep a 6 beside a new 1; for other entities the 1 replaces it.
            if (OneOf(t, {2, 5, 18}) || (t == 6 && !rqmt)) return Coalesce::kReplace;
            return Coalesce::kNone;
        case 2:
            if (OneOf(t, {1, 2, 3})) return Coalesce::kAbsorb;
            return t == 5 ? Coalesce::kReplace : Coalesce::kNone;
        case 3:
            // A new 3 takes the place of whatever stands there, unless that is a 3 already.
            return t == 3 ? Coalesce::kAbsorb : Coalesce::kReplace;
        case 4:
            return OneOf(t, {3, 4}) ? Coalesce::kAbsorb : Coalesce::kNone;
        case 5:
            return OneOf(t, {1, 2, 3, 5, 18}) ? Coalesce::kAbsorb : Coalesce::kNone;
        case 6:
            return (!rqmt && OneOf(t, {1, 3, 6})) ? Coalesce::kAbsorb : Coalesce::kNone;
        case 10:
            // Only an exact duplicate is dropped, judged by the existing entry's own operator==.
            return e == n ? Coalesce::kAbsorb : Coalesce::kNone;
        case 7:
        case 11:
        case 12:
        case 16:
        case 17:
        case 21:
        case 22:
            return (t == 3 || t == n.GetChangeType()) ? Coalesce::kAbsorb : Coalesce::kNone;
        case 18:
            // This list works the other way round: the types named here leave the new 18 alone,
            // and any other type absorbs it.
            return OneOf(t, {6, 7, 10, 11, 12, 13, 16, 26}) ? Coalesce::kNone : Coalesce::kAbsorb;
        default:
            return Coalesce::kNone;
    }
}

}  // namespace

CChangeNotificationList::CChangeNotificationList() = default;

CChangeNotificationList::~CChangeNotificationList() { EmptyListAndDeleteContents(); }

void CChangeNotificationList::EmptyListAndDeleteContents() {
    // The array holds bare pointers, so the objects must be deleted before Clear forgets them.
    for (uint32_t i = 1; i <= GetCount(); ++i) delete GetNotificationAt(i);
    Clear();
}

CChangeNotification* CChangeNotificationList::CreateChangeNotification(uint32_t entityType) {
    if (entityType == CChangeNotification::kFolderEntity) return new CFolderChangeNotification();
    if (entityType == CChangeNotification::kDocumentEntity) return new CDocumentChangeNotification();
    return new CChangeNotification();
}

// Takes ownership of n: on return it is either in a list or deleted, so the caller must not use it
// again unless it knows n was stored. Entries are searched in this list, but a notification that
// fits none goes to target when one is given.
bool CChangeNotificationList::AddNewNotificationToList(CChangeNotification* n, CChangeNotificationList* target) {
    if (n == nullptr) return false;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CChangeNotification* e = GetNotificationAt(i);
        if (e == nullptr || e->GetRecordID() != n->GetRecordID() || e->GetEntityType() != n->GetEntityType())
            continue;
        if (n->GetEntityType() == CChangeNotification::kFolderEntity) {
            // Equality is tested as well because Merge refuses some equal pairs, such as two of
            // type 1 or two of type 26.
            if (*n == *e || e->Merge(n)) {
                delete n;
                return true;
            }
            continue;
        }
        switch (Decide(*n, *e)) {
            case Coalesce::kAbsorb:
                delete n;
                return true;
            case Coalesce::kReplace: {
                void* p = n;
                // The item stored is the pointer itself, so its address is passed. The slot is
                // overwritten before e is deleted, so the list does not hold a pointer to a
                // deleted object.
                SetItemAt(i, &p);
                delete e;
                return true;
            }
            case Coalesce::kNone:
                break;
        }
    }
    CChangeNotificationList& into = target != nullptr ? *target : *this;
    uint32_t before = into.GetCount();
    try {
        ZQAppendPtr(into, n);
    } catch (...) {
        delete n;
        throw;
    }
    // A count that has not risen by one means n was not stored, and since no list owns it, it is
    // deleted here.
    if (into.GetCount() != before + 1) {
        delete n;
        return false;
    }
    return true;
}

bool CChangeNotificationList::AddNewNotificationToList(uint32_t recordID, uint32_t entityType, short changeType,
                                                       uint32_t changeDetail) {
    // The class follows from the entity type; the members special to it keep their defaults.
    CChangeNotification* n = CreateChangeNotification(entityType);
    n->SetNotificationInfo(recordID, entityType, changeType, changeDetail);
    return AddNewNotificationToList(n);
}

uint32_t CChangeNotificationList::AddNewNotificationsToList(const LArray& recordIDs, uint32_t entityType,
                                                            short changeType) {
    uint32_t n = recordIDs.GetCount();
    for (uint32_t i = 1; i <= n; ++i) {
        uint32_t id = 0;
        // The item is copied into a 32-bit variable, so recordIDs must hold items of that size.
        recordIDs.FetchItemAt(i, &id);
        AddNewNotificationToList(id, entityType, changeType, 0xFFFFFFFFu);
    }
    // This is the number of ids handed in, including those that were folded into existing entries.
    return n;
}

void CChangeNotificationList::AddNewNotificationsToList(const CChangeNotificationList* other) {
    if (other == nullptr) return;
    // An empty list has nothing to compare with, so the clones are appended as they come.
    if (GetCount() == 0) {
        for (uint32_t i = 1; i <= other->GetCount(); ++i) {
            const CChangeNotification* n = other->GetNotificationAt(i);
            if (n != nullptr) ZQAppendPtr(*this, n->Clone());
        }
        return;
    }
    // New entries are gathered apart so that they are compared only with what the list held
    // before, not with each other.
    CChangeNotificationList collected;
    for (uint32_t i = 1; i <= other->GetCount(); ++i) {
        const CChangeNotification* n = other->GetNotificationAt(i);
        if (n != nullptr) AddNewNotificationToList(n->Clone(), &collected);
    }
    MoveNotificationsFromList(collected);
}

void CChangeNotificationList::MoveNotificationsFromList(CChangeNotificationList& other) {
    // Moving a list into itself would append to the list being walked, and the loop would not
    // reach its end.
    if (&other == this) return;
    for (uint32_t i = 1; i <= other.GetCount(); ++i) ZQAppendPtr(*this, other.GetNotificationAt(i));
    // Only the pointers are dropped; the objects now belong to this list.
    other.Clear();
}

void CChangeNotificationList::MoveNotificationsFromList(CChangeNotificationList& other, uint32_t first,
                                                        uint32_t last) {
    if (&other == this || first == 0 || other.GetCount() < first) return;
    // Both ends are counted from 1 and included. In a list of 5, first 3 and last 9 become 3 to 5,
    // and three entries move.
    if (last > other.GetCount()) last = other.GetCount();
    if (last < first) return;
    for (uint32_t i = first; i <= last; ++i) ZQAppendPtr(*this, other.GetNotificationAt(i));
    other.RemoveItemsAt(last - first + 1, first);
}

bool CChangeNotificationList::DoesChangeNotificationExistForThisItem(uint32_t entityType, uint32_t recordID) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CChangeNotification* n = GetNotificationAt(i);
        if (n != nullptr && n->GetEntityType() == entityType && n->GetRecordID() == recordID) return true;
    }
    return false;
}

bool CChangeNotificationList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CChangeNotification* n = GetNotificationAt(i);
        // The count is already in the buffer at this point, so after false the buffer holds an
        // incomplete list.
        if (n == nullptr) return false;
        int type = n->GetSerializationType();
        buffer.WriteEnumAsInt(type);
        n->WriteMembersToReqBuffer(buffer);
    }
    return true;
}

bool CChangeNotificationList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    buffer.GetDetail(&count);
    // A count that could not be read is still 0 and is taken as an empty list.
    if (count <= 0) return true;
    // Each announced notification takes at least its 4-byte kind code.
    if (!ZQCountFits(static_cast<uint32_t>(count), 4, buffer)) return false;
    for (int i = 0; i < count; ++i) {
        // If the bytes run out early, the entries read so far are kept and the result is still
        // true.
        if (buffer.GetRemaining() < 4) break;
        CChangeNotification* n = nullptr;
        // These codes must match what GetSerializationType returns for each class.
        switch (buffer.GetDetailEnumAsInt()) {
            case 0: n = new CChangeNotification(); break;
            case 1: n = new CFolderChangeNotification(); break;
            case 2: n = new CDocumentChangeNotification(); break;
            case 3: n = new CComputedDataNotification(); break;
            default: continue;
        }
        n->ReadMembersFromReqBuffer(buffer);
        // Entries are appended as they were sent, without the folding that
        // AddNewNotificationToList does, behind those already in the list.
        ZQAppendPtr(*this, n);
    }
    return true;
}
