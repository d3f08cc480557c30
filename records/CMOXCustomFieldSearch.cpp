/*
 * Search records for custom fields pass between memory and the request buffer here. The base class
 * handles the part they share, type code and then field id, and hands over to the virtual
 * ReadOwnMembers and WriteOwnMembers for the rest. Each pair of those must use the same fields in
 * the same order, since nothing in the stream marks where a field begins. Copying relies on the
 * same pair: Clone has the factory build an empty object for the type, and CopyFrom writes the
 * source into a scratch buffer and reads it back, so a field left out of the pair is lost in
 * copies too.
 */
#include "records/CMOXCustomFieldSearch.h"

#include <memory>

#include "foundation/wire/CZQReqBuffer.h"

// Each case relies on the default arguments of the class constructor, which also sets the matching
// m_type. The caller owns the new object. A new field type needs a case here, or Clone returns
// null for it.
CMOXCustomFieldSearch* CMOXCustomFieldSearch::CreateCustomeFieldSearch(int32_t type) {
    switch (type) {
        case kMOXCustomFieldTypeText: return new CMOXCustomTextFieldSearch();
        case kMOXCustomFieldTypeInteger: return new CMOXCustomIntFieldSearch();
        case kMOXCustomFieldTypeFloat: return new CMOXCustomFloatFieldSearch();
        case kMOXCustomFieldTypeList: return new CMOXCustomListFieldSearch();
        case kMOXCustomFieldTypeMOXUser: return new CMOXCustomMOXUserFieldSearch();
        case kMOXCustomFieldTypeDateTime: return new CMOXCustomDateTimeFieldSearch();
        case kMOXCustomFieldTypeCheckBox: return new CMOXCustomCheckBoxFieldSearch();
        default: return nullptr;
    }
}

CMOXCustomFieldSearch::~CMOXCustomFieldSearch() = default;

// The casts fix which buffer operator is chosen, and so the width on the wire, whatever the enum
// or typedef is declared as. The result is true in every case.
bool CMOXCustomFieldSearch::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_type);
    buffer += static_cast<unsigned int>(m_fieldID);
    WriteOwnMembers(buffer);
    return true;
}

bool CMOXCustomFieldSearch::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int type = 0;
    unsigned int id = 0xFFFFFFFFu;
    bool ok = buffer.GetDetail(&type);
    // The call stands left of && so that it runs even after a failed read; with the operands
    // swapped, a failure would skip the remaining reads. The other readers follow the same
    // pattern.
    ok = buffer.GetDetail(&id) && ok;
    // The class fixes the type; a different code on the wire is kept as read.
    m_type = static_cast<enumMOXCustomFieldType>(type);
    m_fieldID = id;
    // The typed fields are read even if the head failed, and the result is true only when both
    // parts succeeded.
    return ReadOwnMembers(buffer) && ok;
}

// Null comes back when m_type is outside 1 to 7, as the factory then has no class for it. The
// unique_ptr frees the half-made copy if CopyFrom throws.
CMOXCustomFieldSearch* CMOXCustomFieldSearch::Clone() const {
    std::unique_ptr<CMOXCustomFieldSearch> copy(CreateCustomeFieldSearch(m_type));
    if (!copy) return nullptr;
    copy->CopyFrom(*this);
    return copy.release();
}

// Both objects have to be of the same class: the bytes written by one layout are read with the
// layout of the target. A text search read as an integer search would take its string bytes for
// numbers.
void CMOXCustomFieldSearch::CopyFrom(const CMOXCustomFieldSearch& other) {
    if (&other == this) return;
    CZQReqBuffer scratch;
    other.WriteToReqBuffer(scratch);
    // The payload starts behind the buffer's header, so the cursor goes there first and the read
    // begins with the type code, the first value written.
    scratch.SetCursor(CZQReqBuffer::kHeaderSize);
    ReadFromReqBuffer(scratch);
}

// ---------------------------------------------------------------------------

CMOXCustomTextFieldSearch::CMOXCustomTextFieldSearch(uint32_t fieldID, bool flag, bool secondFlag,
                                                     const CZQString& text)
    : CMOXCustomFieldSearch(kMOXCustomFieldTypeText, fieldID), m_flag(flag), m_secondFlag(secondFlag), m_text(text) {}

// Order on the wire: both flags, then the text.
void CMOXCustomTextFieldSearch::WriteOwnMembers(CZQReqBuffer& buffer) const {
    buffer += m_flag;
    buffer += m_secondFlag;
    buffer += m_text;
}

bool CMOXCustomTextFieldSearch::ReadOwnMembers(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(&m_flag);
    ok = buffer.GetDetail(&m_secondFlag) && ok;
    // GetDetail takes the string by reference, while the flags and numbers are passed by pointer.
    return buffer.GetDetail(m_text) && ok;
}

CMOXCustomIntFieldSearch::CMOXCustomIntFieldSearch(uint32_t fieldID, bool flag, int32_t searchType, int32_t first,
                                                   int32_t second)
    : CMOXCustomFieldSearch(kMOXCustomFieldTypeInteger, fieldID),
      m_flag(flag),
      m_searchType(searchType),
      m_first(first),
      m_second(second) {}

// The three numbers follow the flag in the order search type, first, second; both bounds are
// written whatever the search type is.
void CMOXCustomIntFieldSearch::WriteOwnMembers(CZQReqBuffer& buffer) const {
    buffer += m_flag;
    buffer += static_cast<int>(m_searchType);
    buffer += static_cast<int>(m_first);
    buffer += static_cast<int>(m_second);
}

bool CMOXCustomIntFieldSearch::ReadOwnMembers(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(&m_flag);
    // Reading goes through plain ints in write order: 2, 10, 20 on the wire gives m_searchType 2,
    // m_first 10 and m_second 20. The zeros give the array a defined start before the reads.
    int v[3] = {0, 0, 0};
    for (int& x : v) ok = buffer.GetDetail(&x) && ok;
    m_searchType = v[0];
    m_first = v[1];
    m_second = v[2];
    return ok;
}

CMOXCustomFloatFieldSearch::CMOXCustomFloatFieldSearch(uint32_t fieldID, bool flag, int32_t searchType,
                                                       double first, double second)
    : CMOXCustomFieldSearch(kMOXCustomFieldTypeFloat, fieldID),
      m_flag(flag),
      m_searchType(searchType),
      m_first(first),
      m_second(second) {}

// Laid out like the integer search, except that the two values go out as doubles.
void CMOXCustomFloatFieldSearch::WriteOwnMembers(CZQReqBuffer& buffer) const {
    buffer += m_flag;
    buffer += static_cast<int>(m_searchType);
    buffer += m_first;
    buffer += m_second;
}

bool CMOXCustomFloatFieldSearch::ReadOwnMembers(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(&m_flag);
    // The search type passes through a local int, the type that was written; the doubles are read
    // straight into their members.
    int type = 0;
    ok = buffer.GetDetail(&type) && ok;
    m_searchType = type;
    ok = buffer.GetDetail(&m_first) && ok;
    return buffer.GetDetail(&m_second) && ok;
}

CMOXCustomListFieldSearch::CMOXCustomListFieldSearch(uint32_t fieldID, bool flag, const CZQString& text)
    : CMOXCustomFieldSearch(kMOXCustomFieldTypeList, fieldID), m_flag(flag), m_text(text) {}

// Same layout as the text search but with a single flag, so the two forms are not interchangeable.
void CMOXCustomListFieldSearch::WriteOwnMembers(CZQReqBuffer& buffer) const {
    buffer += m_flag;
    buffer += m_text;
}

bool CMOXCustomListFieldSearch::ReadOwnMembers(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(&m_flag);
    return buffer.GetDetail(m_text) && ok;
}

CMOXCustomMOXUserFieldSearch::CMOXCustomMOXUserFieldSearch(uint32_t fieldID, bool flag, const CZQString& userName)
    : CMOXCustomFieldSearch(kMOXCustomFieldTypeMOXUser, fieldID), m_flag(flag), m_userName(userName) {}

void CMOXCustomMOXUserFieldSearch::WriteOwnMembers(CZQReqBuffer& buffer) const {
    buffer += m_flag;
    buffer += m_userName;
}

// The flag comes first, then the name, which is read even when the flag failed.
bool CMOXCustomMOXUserFieldSearch::ReadOwnMembers(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(&m_flag);
    return buffer.GetDetail(m_userName) && ok;
}

CMOXCustomDateTimeFieldSearch::CMOXCustomDateTimeFieldSearch(uint32_t fieldID, bool flag, int32_t searchType,
                                                             const CVRBaseDateTime* first,
                                                             const CVRBaseDateTime* second)
    : CMOXCustomFieldSearch(kMOXCustomFieldTypeDateTime, fieldID), m_flag(flag), m_searchType(searchType) {
    // A null pointer leaves the member as its default constructor made it. The pointers themselves
    // are not kept.
    if (first != nullptr) m_first = CVRDateTime(*first);
    if (second != nullptr) m_second = CVRDateTime(*second);
}

void CMOXCustomDateTimeFieldSearch::WriteOwnMembers(CZQReqBuffer& buffer) const {
    buffer += m_flag;
    buffer += static_cast<int>(m_searchType);
    // Both dates are passed as CVRBaseDateTime, and ReadOwnMembers casts in the same way, so that
    // writer and reader use the matching base-class overloads.
    buffer += static_cast<const CVRBaseDateTime&>(m_first);
    buffer += static_cast<const CVRBaseDateTime&>(m_second);
}

bool CMOXCustomDateTimeFieldSearch::ReadOwnMembers(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(&m_flag);
    int type = 0;
    ok = buffer.GetDetail(&type) && ok;
    m_searchType = type;
    ok = buffer.GetDetail(static_cast<CVRBaseDateTime&>(m_first)) && ok;
    return buffer.GetDetail(static_cast<CVRBaseDateTime&>(m_second)) && ok;
}

CMOXCustomCheckBoxFieldSearch::CMOXCustomCheckBoxFieldSearch(uint32_t fieldID, bool flag)
    : CMOXCustomFieldSearch(kMOXCustomFieldTypeCheckBox, fieldID), m_flag(flag) {}

// The flag is the whole typed part; a check box search carries no search type and no value.
void CMOXCustomCheckBoxFieldSearch::WriteOwnMembers(CZQReqBuffer& buffer) const { buffer += m_flag; }

bool CMOXCustomCheckBoxFieldSearch::ReadOwnMembers(CZQReqBuffer& buffer) { return buffer.GetDetail(&m_flag); }
