/*
 * Keeps one field's definition and answers questions about its type, its rules and its display
 * names. Copying, assignment and comparison all go through the serialised form, so the write and
 * read routines decide what a copy carries and what equality means. Required flag and default
 * value exist once for the field and optionally again per subtype in an owned list, where a live
 * entry overrides the field's own values. That list may be null after a clear, and the methods
 * that walk it allow for this. Validation and type naming read the same type, format and option
 * flags that the predicates test.
 */
#include "foundation/records/CZQFieldDefinition.h"

#include "foundation/records/CApplicationSpecifics.h"
#include "foundation/records/CZQDropdownData.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

const CZQString CZQFieldDefinition::kStandardFieldCodePrefix("Z_");

namespace {

// Shared by IsShortNameValid and Validate as the tail of a sentence, so it has no subject of its
// own. It must stay in step with the tests in IsNameCharsValid.
const char* const kNameCharsMessage =
    "must not contain \"%\", \">\", or \"<\" and may not end with \"_L\" or \"_LL\"";

// One row of the type name table. The names may hold codes such as %VERS_L%, which
// GetZQStringForType passes through ReplaceAppSpecificCodesInCZQString before returning.
struct TypeName {
    int16_t type;
    const char* name;
    const char* calculatedName;  // null: the normal name
};

// Types 2 and 4 are absent because GetZQStringForType names them from the format instead. A type
// found neither here nor there, such as 13, has no name and makes that lookup fail.
const TypeName kTypeNames[] = {
    {1, "Pop-Up Menu", "List Item"},
    {3, "Check Box", nullptr},
    {5, "%VERS_L% Pop-up Menu", nullptr},
    {6, "%COMP_L% Pop-Up Menu", "List Item"},
    {7, "%DISP_L% Pop-Up Menu", "List Item"},
    {8, "%PRIO_L% Pop-Up Menu", "List Item"},
    {9, "%PROD_L% Pop-Up Menu", "List Item"},
    {10, "%REPR_L% Pop-Up Menu", "List Item"},
    {11, "%SEVR_L% Pop-Up Menu", "List Item"},
    {12, "%TYPE_L% Pop-Up Menu", "List Item"},
    {14, "Test Item Type Pop-Up Menu", "List Item"},
    {15, "%TRUS_L% Set Pop-Up Menu", "List Item"},
    {16, "%RQPRIOR_L% Pop-Up Menu", "List Item"},
    {17, "Time Span", nullptr},
    {100, "User Pop-Up Menu", nullptr},
    {101, "%CSUS_L% Pop-Up Menu", nullptr},
    {102, "User and %CSUS_L% Pop-Up Menu", nullptr},
};

// Accepts 1, 5 to 12 and 14 to 16. Type 5 counts here unconditionally; IsNormalDropdownType adds
// the option flag test for it.
bool IsNormalListType(int16_t type) {
    return type == 1 || (type >= 5 && type <= 12) || (type >= 14 && type <= 16);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction, copying, wire form

CZQFieldDefinition::CZQFieldDefinition() : CItemWithDBRecordId(kNewRecordID) {
    ResetMembers();
    // A new definition starts with an empty list, whereas Clear leaves none at all.
    m_subtypes = new CSubtypeFieldDefinitionList();
}

// The base starts with kNewRecordID and then reads its part from the buffer like the other
// members. The subtype list is still null here, so the read can delete it harmlessly before
// building a new one.
CZQFieldDefinition::CZQFieldDefinition(const CZQFieldDefinition& other) : CItemWithDBRecordId(kNewRecordID) {
    ResetMembers();
    CopyThroughBuffer(other);
}

CZQFieldDefinition& CZQFieldDefinition::operator=(const CZQFieldDefinition& other) {
    // The self test avoids a pointless round trip through the buffer. The copy uses the
    // non-virtual base routines, so members added by a derived class are not carried over by this
    // operator.
    if (this != &other) CopyThroughBuffer(other);
    return *this;
}

CZQFieldDefinition::~CZQFieldDefinition() {
    delete m_subtypes;
}

// Leaves m_subtypes alone: constructors and Clear each handle the list themselves. A new member
// needs its reset value here as well as its place in the write and read routines.
void CZQFieldDefinition::ResetMembers() {
    m_tableID = 0;
    m_ownerID = 0;
    m_fieldID = 0;
    m_type = -1;
    m_format = 0;
    m_optionFlags = 0;
    m_extraValue = 0;
    m_fieldName = "";
    m_longLabel = "";
    m_maxSize = 0;
    m_position = 0;
    m_active = true;
    m_subtypeSpecific = true;
    m_required = false;
    m_fourthFlag = true;
    m_listReference = 0;
    m_rows = 0;
    m_fieldCode = "";
    m_defaultValue = kNoDefaultValue;
}

void CZQFieldDefinition::Clear() {
    CItemWithDBRecordId::Clear();
    ResetMembers();
    delete m_subtypes;
    // The pointer must be nulled after the delete because lookups, setters and the destructor use
    // it again. SetRequired, SetDefaultValue and SetRequiredAndDefaultValue create a fresh list
    // when they need one.
    m_subtypes = nullptr;
}

// Serialises the source and reads it back, which gives this object its own subtype list instead of
// a shared pointer. A member left out of the wire form is therefore also lost on copy.
void CZQFieldDefinition::CopyThroughBuffer(const CZQFieldDefinition& source) {
    CZQReqBuffer buffer;
    source.WriteBaseMembersToReqBuffer(buffer);
    // The members start after the buffer's header, so reading has to begin at that offset.
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    ReadBaseMembersFromReqBuffer(buffer);
}

bool CZQFieldDefinition::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    return WriteBaseMembersToReqBuffer(buffer, false);
}

bool CZQFieldDefinition::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    return ReadBaseMembersFromReqBuffer(buffer);
}

// Order and width of each item form the wire layout and must match ReadBaseMembersFromReqBuffer
// exactly, since nothing in the stream names the items. Field id and type travel as short, the
// maximum size as int.
bool CZQFieldDefinition::WriteBaseMembersToReqBuffer(CZQReqBuffer& buffer, bool) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_tableID;
    buffer += m_ownerID;
    buffer += static_cast<short>(m_fieldID);
    buffer += static_cast<short>(m_type);
    buffer += m_format;
    buffer += m_optionFlags;
    buffer += m_extraValue;
    buffer += m_fieldName;
    buffer += m_longLabel;
    buffer += m_fieldCode;
    buffer += static_cast<int>(m_maxSize);
    buffer += m_position;
    buffer += m_active;
    buffer += m_subtypeSpecific;
    buffer += m_required;
    buffer += m_fourthFlag;
    buffer += m_listReference;
    buffer += m_rows;
    if (m_subtypes != nullptr)
        m_subtypes->WriteToReqBuffer(buffer);
    else
        buffer += static_cast<int>(0);
    // Fills a slot that the reader consumes and discards. Dropping it on one side only would shift
    // the default value that follows.
    buffer += false;
    buffer += m_defaultValue;
    return true;
}

bool CZQFieldDefinition::ReadBaseMembersFromReqBuffer(CZQReqBuffer& buffer) {
    CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    buffer.GetDetail(&m_tableID);
    buffer.GetDetail(&m_ownerID);
    short s = 0;
    buffer.GetDetail(&s);
    // The narrow and signed values pass through locals of the exact wire type, matching the casts
    // on the writing side.
    m_fieldID = s;
    s = 0;
    buffer.GetDetail(&s);
    m_type = s;
    buffer.GetDetail(&m_format);
    buffer.GetDetail(&m_optionFlags);
    buffer.GetDetail(&m_extraValue);
    buffer.GetDetail(m_fieldName);
    buffer.GetDetail(m_longLabel);
    buffer.GetDetail(m_fieldCode);
    int maxSize = 0;
    buffer.GetDetail(&maxSize);
    m_maxSize = maxSize;
    buffer.GetDetail(&m_position);
    buffer.GetDetail(&m_active);
    buffer.GetDetail(&m_subtypeSpecific);
    buffer.GetDetail(&m_required);
    buffer.GetDetail(&m_fourthFlag);
    buffer.GetDetail(&m_listReference);
    buffer.GetDetail(&m_rows);
    // The old list is replaced, not merged. After a read the list is never null, even if the
    // source had none, so a copy of a cleared definition holds an empty list.
    delete m_subtypes;
    m_subtypes = new CSubtypeFieldDefinitionList();
    m_subtypes->ReadFromReqBuffer(buffer);
    bool reserved = false;
    buffer.GetDetail(&reserved);
    buffer.GetDetail(&m_defaultValue);
    return true;
}

// Writes through the virtual method, so a derived class that overrides it has its extra members
// compared too. The length test comes first because the block comparison takes one length for both
// buffers.
bool CZQFieldDefinition::operator==(const CZQFieldDefinition& other) const {
    CZQReqBuffer a;
    CZQReqBuffer b;
    WriteMembersToReqBuffer(a);
    other.WriteMembersToReqBuffer(b);
    if (a.GetLength() != b.GetLength()) return false;
    return BlocksAreEqual(a.GetData(), b.GetData(), a.GetLength());
}

// The caller owns the returned object. A derived class has to override this, otherwise its clone
// is a plain CZQFieldDefinition.
CZQFieldDefinition* CZQFieldDefinition::Clone() const {
    return new CZQFieldDefinition(*this);
}

const CZQString& CZQFieldDefinition::GetShortName() const {
    return m_fieldName;
}

// Hands out the member itself, so edits through the reference bypass SetShortName and any override
// of it.
CZQString& CZQFieldDefinition::GetShortName() {
    return m_fieldName;
}

void CZQFieldDefinition::GetShortName(CZQString& out) const {
    out = m_fieldName;
}

void CZQFieldDefinition::SetShortName(const CZQString& name) {
    m_fieldName = name;
}

void CZQFieldDefinition::Set(uint32_t tableID, uint32_t ownerID, int16_t fieldID, const CZQString& fieldCode,
                             uint32_t extraValue, const CZQString& fieldName, const CZQString& longLabel,
                             const CZQString&, int16_t type, uint32_t format, bool subtypeSpecific, bool required,
                             bool fourthFlag, uint32_t defaultValue, int32_t maxSize, uint32_t position,
                             bool active, uint32_t rows) {
    // Subtype entries carry their own table id and are looked up by this one. Changing it here
    // leaves existing entries as they are, so those of the former table no longer affect
    // IsRequired or GetDefaultValue.
    m_tableID = tableID;
    m_ownerID = ownerID;
    m_fieldID = fieldID;
    m_fieldCode = fieldCode;
    m_extraValue = extraValue;
    m_fieldName = fieldName;
    m_longLabel = longLabel;
    m_type = type;
    m_format = format;
    m_subtypeSpecific = subtypeSpecific;
    m_required = required;
    m_fourthFlag = fourthFlag;
    m_defaultValue = defaultValue;
    m_maxSize = maxSize;
    m_position = position;
    m_active = active;
    m_rows = rows;
}

void CZQFieldDefinition::SetCompositeID(const CZQCompositeFieldID& id) {
    m_ownerID = id.m_ownerID;
    m_fieldID = id.m_fieldID;
}

// ---------------------------------------------------------------------------
// Type questions

bool CZQFieldDefinition::IsDropdownFieldType(int16_t type) {
    return IsNormalListType(type) || IsUserBusinessObjectType(type);
}

bool CZQFieldDefinition::IsNormalDropdownType() const {
    if (m_type == 5) return (m_optionFlags & kOptionVersionAsList) != 0;
    return IsNormalListType(m_type);
}

// The same set as IsNormalListType without type 1.
bool CZQFieldDefinition::IsInherentFieldType(int16_t type) {
    return (type >= 5 && type <= 12) || (type >= 14 && type <= 16);
}

bool CZQFieldDefinition::IsUserBusinessObjectType(int16_t type) {
    return type >= 100 && type <= 102;
}

// Multi-line text qualifies unless the composite id has an owner from 1 to 1001, the range
// IsEventField tests.
bool CZQFieldDefinition::IsWysiwygText(int16_t type, uint32_t format, uint32_t composite) {
    return type == 2 && format == 5 && !IsEventField(composite);
}

bool CZQFieldDefinition::IsNumericType() const {
    return (m_type == 2 && (m_format == 1 || m_format == 2)) || m_type == 17;
}

bool CZQFieldDefinition::IsStringFieldType() const {
    return m_type == 2 && (m_format == 0 || m_format == 6);
}

bool CZQFieldDefinition::IsCustomFieldID(int16_t fieldID) {
    // With a 16-bit signed id the first test covers 32668 to 32767, the top 100 values; the second
    // covers 300 to 3000 inclusive.
    return fieldID > 32667 || (fieldID >= 300 && fieldID <= 3000);
}

bool CZQFieldDefinition::IsCalculatedCustomField() const {
    // An owner id of 4000 stands in for a custom field id, but the calculated bit is required in
    // both cases.
    return (IsCustomField() || m_ownerID == kCalculatedOwnerID) && (m_optionFlags & kOptionCalculated) != 0;
}

bool CZQFieldDefinition::IsEventField(uint32_t composite) {
    // The upper half of a composite id is the owner. Owner 2 with field 300 packs to 131372, and
    // shifting right by 16 gives 2 again.
    uint32_t owner = composite >> 16;
    return owner >= 1 && owner <= 1001;
}

bool CZQFieldDefinition::IsLinkField(uint32_t composite) {
    return IsLinkOwner(composite >> 16);
}

bool CZQFieldDefinition::IsExternalIntegrationFieldField(uint32_t composite) {
    uint32_t owner = composite >> 16;
    // The range includes 4000, the value of kCalculatedOwnerID.
    return owner >= 3001 && owner <= 4000;
}

bool CZQFieldDefinition::IsEmailTrackingField(uint32_t composite) {
    // Only the lower half is tested, so the owner does not matter: owner 7 with field 3010 packs
    // to 461762 and still matches. The version and core item tests below accept owner 0 only.
    uint32_t id = composite & 0xFFFFu;
    return id >= 3001 && id <= 3050;
}

bool CZQFieldDefinition::IsVersionField(uint32_t composite) {
    return composite < 65536u && composite >= 3051 && composite <= 3100;
}

bool CZQFieldDefinition::IsCoreItemField(uint32_t composite) {
    return composite < 65536u && composite >= 4001 && composite <= 5000;
}

int32_t CZQFieldDefinition::GetMaxSize() const {
    // For multi-line text the stored size is ignored, and IsMaxSizeValid does not check it for
    // that format either.
    return IsMultiLineText(m_type, m_format) ? 65535 : m_maxSize;
}

void CZQFieldDefinition::SetIncludeGlobalAndLocalFlagOptions(uint32_t& flags, bool global, bool local) {
    // Both bits are written either way, so a false argument clears a bit the caller had set. The
    // other bits of the word are preserved.
    if (global) flags |= 0x1u; else flags &= ~0x1u;
    if (local) flags |= 0x2u; else flags &= ~0x2u;
}

uint32_t CZQFieldDefinition::CreateAttrFlagFromTextImpExpParams(bool a, bool b, bool c, bool d) {
    // Bits do not follow argument order: c sets 0x8 and d sets 0x4. Passing true for a and c only
    // gives 0x9.
    return (a ? 0x1u : 0u) | (b ? 0x2u : 0u) | (c ? 0x8u : 0u) | (d ? 0x4u : 0u);
}

// ---------------------------------------------------------------------------
// Field code prefix

void CZQFieldDefinition::RemoveStandardPrefix(CZQString& code) {
    if (code.GetLength() < kStandardFieldCodePrefix.GetLength()) return;
    if (code.Find(kStandardFieldCodePrefix) != 0) return;
    code.ReplaceCharsAtByte(0, kStandardFieldCodePrefix.GetLength(), CZQString(""));
}

void CZQFieldDefinition::AddStandardPrefix(CZQString& code) {
    // Cutting to 30 bytes first leaves room for the two prefix characters within the limit of 32,
    // so a longer code loses its tail. An existing prefix is not detected, and "Z_A" becomes
    // "Z_Z_A".
    code.TruncateAfterByte(kMaxFieldCodeLength - kStandardFieldCodePrefix.GetLength());
    code.Insert(kStandardFieldCodePrefix, 0);
}

// ---------------------------------------------------------------------------
// Custom values

void CZQFieldDefinition::InitCustomValueWithDefault(CZQString& out) const {
    if (IsNormalDropdownType() || IsUserBusinessObjectType(m_type))
        out = "0";
    else if (m_type == 3)
        out = "N";
    else
        out = "";
}

bool CZQFieldDefinition::AreCustomFieldValuesDifferent(const CZQString& a, const CZQString& b) const {
    // Types 4 and 3 have a display text that means the same as empty. For type 3, "" against "No"
    // is no difference, while "" against "Yes" is one; two set values fall through to the plain
    // comparison.
    const char* unsetText = m_type == 4 ? "<not set>" : (m_type == 3 ? "No" : nullptr);
    if (unsetText != nullptr) {
        bool aUnset = a.IsEmpty() || a == unsetText;
        bool bUnset = b.IsEmpty() || b == unsetText;
        if (aUnset && bUnset) return false;
        if (aUnset != bUnset) return true;
    }
    return a.Compare(b) != 0;
}

void CZQFieldDefinition::GetEditMultiLineRowsDropdownData(CZQDropdownData& dropdown, int mode) {
    // These upper limits are the ones Validate applies to m_rows for modes 0 and 1, so a change
    // belongs in both places.
    uint32_t last = mode == 1 ? 40 : 4;
    for (uint32_t n = 2; n <= last; ++n) dropdown.AddEntry(n, CZQString::fromUInt(n));
}

// ---------------------------------------------------------------------------
// Required flag and default per subtype

CSubtypeFieldDefinition* CZQFieldDefinition::FindSubtype(uint32_t subtype, bool skipDeleted) const {
    return GetSubtypeFieldDefinition(m_tableID, subtype, skipDeleted);
}

// Returns the first match or null; the list keeps ownership. Positions count from 1, and null
// slots are passed over. With skipDeleted false, an entry marked for deletion can be returned.
CSubtypeFieldDefinition* CZQFieldDefinition::GetSubtypeFieldDefinition(uint32_t table, uint32_t subtype,
                                                                      bool skipDeleted) const {
    if (m_subtypes == nullptr) return nullptr;
    for (uint32_t i = 1; i <= m_subtypes->GetCount(); ++i) {
        CSubtypeFieldDefinition* d = m_subtypes->GetAt(i);
        if (d == nullptr || d->GetTableID() != table || d->GetSubtypeID() != subtype) continue;
        if (skipDeleted && d->IsMarkedForDeletion()) continue;
        return d;
    }
    return nullptr;
}

bool CZQFieldDefinition::IsRequired(uint32_t subtype) const {
    // Subtype 0 means the field itself. An entry marked for deletion is skipped, so the field's
    // own flag applies again as soon as the mark is set.
    const CSubtypeFieldDefinition* d = subtype == 0 ? nullptr : FindSubtype(subtype, true);
    return d != nullptr ? d->IsRequired() : m_required;
}

uint32_t CZQFieldDefinition::GetDefaultValue(uint32_t subtype) const {
    const CSubtypeFieldDefinition* d = subtype == 0 ? nullptr : FindSubtype(subtype, true);
    return d != nullptr ? d->GetDefaultValue() : m_defaultValue;
}

void CZQFieldDefinition::SetRequired(bool required, uint32_t subtype) {
    if (subtype == 0) {
        m_required = required;
        return;
    }
    CSubtypeFieldDefinition* d = FindSubtype(subtype, true);
    if (d != nullptr) {
        d->SetRequired(required);
        d->SetModified(true);
        return;
    }
    if (m_subtypes == nullptr) m_subtypes = new CSubtypeFieldDefinitionList();
    // The new entry answers for both values from now on: with kNoDefaultValue stored in it,
    // GetDefaultValue for this subtype returns that constant and not the field's default. The list
    // takes the pointer.
    m_subtypes->Insert(new CSubtypeFieldDefinition(m_tableID, subtype, required, kNoDefaultValue, GetRecordID()));
}

void CZQFieldDefinition::SetDefaultValue(uint32_t defaultValue, uint32_t subtype) {
    if (subtype == 0) {
        m_defaultValue = defaultValue;
        return;
    }
    CSubtypeFieldDefinition* d = FindSubtype(subtype, true);
    if (d != nullptr) {
        d->SetDefaultValue(defaultValue);
        d->SetModified(true);
        return;
    }
    if (m_subtypes == nullptr) m_subtypes = new CSubtypeFieldDefinitionList();
    // The mirror case of SetRequired: an entry created for the default alone stores false as its
    // required flag, and IsRequired then reads that for this subtype.
    m_subtypes->Insert(new CSubtypeFieldDefinition(m_tableID, subtype, false, defaultValue, GetRecordID()));
}

void CZQFieldDefinition::SetRequiredAndDefaultValue(bool required, uint32_t defaultValue, uint32_t subtype,
                                                    bool skipDeleted) {
    if (subtype == 0) {
        m_required = required;
        m_defaultValue = defaultValue;
        return;
    }
    // skipDeleted decides what happens to a marked entry. When true it is passed over and a second
    // entry for the same table and subtype can be inserted; when false it is found and brought
    // back.
    CSubtypeFieldDefinition* d = FindSubtype(subtype, skipDeleted);
    if (d != nullptr) {
        if (!d->IsMarkedForDeletion() || skipDeleted) {
            d->SetRequired(required);
            d->SetDefaultValue(defaultValue);
        } else {
            // A revived entry keeps the required flag and default it already held; the passed
            // values are applied only to an entry that was not marked.
            d->SetMarkedForDeletion(false);
        }
        d->SetModified(true);
        return;
    }
    if (m_subtypes == nullptr) m_subtypes = new CSubtypeFieldDefinitionList();
    m_subtypes->Insert(new CSubtypeFieldDefinition(m_tableID, subtype, required, defaultValue, GetRecordID()));
}

// With remove set, the entry leaves the list and is freed at once; otherwise it is only marked and
// stays until RemoveDeletedSubtypeFieldDefinitions runs. Returns false if no entry matches.
bool CZQFieldDefinition::DeleteSubtypeFieldDefinition(uint32_t table, uint32_t subtype, bool remove) {
    CSubtypeFieldDefinition* d = GetSubtypeFieldDefinition(table, subtype, false);
    if (d == nullptr) return false;
    if (remove) {
        // The lookup returned a pointer, but removal needs a position, so the list is searched
        // again for that same pointer. It cannot be null here because the lookup found something
        // in it.
        for (uint32_t i = 1; i <= m_subtypes->GetCount(); ++i) {
            if (m_subtypes->GetAt(i) != d) continue;
            m_subtypes->RemoveItemsAt(1, i);
            // Removing an item only unlinks it, so the object has to be freed separately. The loop
            // must stop afterwards, since d is dangling.
            delete d;
            break;
        }
    } else {
        d->SetMarkedForDeletion(true);
    }
    return true;
}

void CZQFieldDefinition::RemoveDeletedSubtypeFieldDefinitions() {
    if (m_subtypes == nullptr) return;
    // Runs from the end so that a removal shifts only positions already visited. The unsigned
    // index stops at 0, which is also where an empty list starts.
    for (uint32_t i = m_subtypes->GetCount(); i >= 1; --i) {
        CSubtypeFieldDefinition* d = m_subtypes->GetAt(i);
        if (d == nullptr || !d->IsMarkedForDeletion()) continue;
        m_subtypes->RemoveItemsAt(1, i);
        delete d;
    }
}

// Removes every match, marked or not, unlike DeleteSubtypeFieldDefinition, which handles the first
// one.
void CZQFieldDefinition::RemoveSubtypeFieldDefinition(uint32_t table, uint32_t subtype) {
    if (m_subtypes == nullptr) return;
    for (uint32_t i = m_subtypes->GetCount(); i >= 1; --i) {
        CSubtypeFieldDefinition* d = m_subtypes->GetAt(i);
        if (d == nullptr || d->GetTableID() != table || d->GetSubtypeID() != subtype) continue;
        m_subtypes->RemoveItemsAt(1, i);
        delete d;
    }
}

// Touches live entries only and leaves the field's own m_defaultValue to the caller. Setting the
// modified flag just on real matches keeps unrelated entries unflagged.
void CZQFieldDefinition::ReplaceDefaultValuesInSubtypeFieldDefinitions(uint32_t oldValue, uint32_t newValue) {
    if (m_subtypes == nullptr) return;
    for (uint32_t i = 1; i <= m_subtypes->GetCount(); ++i) {
        CSubtypeFieldDefinition* d = m_subtypes->GetAt(i);
        if (d == nullptr || d->IsMarkedForDeletion() || d->GetDefaultValue() != oldValue) continue;
        d->SetDefaultValue(newValue);
        d->SetModified(true);
    }
}

// Overwrites entries marked for deletion as well, without clearing their mark. With markModified
// false, each entry's modified flag stays as it was.
void CZQFieldDefinition::CopyRequiredDefaultToAllSubtypes(bool markModified) {
    if (m_subtypes == nullptr) return;
    for (uint32_t i = 1; i <= m_subtypes->GetCount(); ++i) {
        CSubtypeFieldDefinition* d = m_subtypes->GetAt(i);
        if (d == nullptr) continue;
        d->SetRequired(m_required);
        d->SetDefaultValue(m_defaultValue);
        if (markModified) d->SetModified(true);
    }
}

// ---------------------------------------------------------------------------
// Validation

bool CZQFieldDefinition::IsNameCharsValid(const CZQString& text) {
    if (text.Find(CZQString(">")) >= 0 || text.Find(CZQString("<")) >= 0 || text.Find(CZQString("%")) >= 0)
        return false;
    // Both endings need a test, because a text ending in "_LL" has "LL" as its last two characters
    // and so does not end in "_L". An empty text passes; length is checked elsewhere.
    if (text.EndsWith(CZQString("_L")) || text.EndsWith(CZQString("_LL"))) return false;
    return true;
}

bool CZQFieldDefinition::IsFieldCodeFormatValid(const CZQString& code, bool hasPrefix) {
    CZQString bare(code);
    // Works on a copy because the prefix is stripped in place. Stripping first matters: "Z_L"
    // leaves "L", which is valid, while the unstripped text would fail for ending in "_L".
    if (hasPrefix) RemoveStandardPrefix(bare);
    return IsNameCharsValid(bare);
}

// Appends to the caller's text instead of replacing it as Validate does, and a name that breaks
// both rules adds two lines.
bool CZQFieldDefinition::IsShortNameValid(CZQString& errors) const {
    uint32_t n = m_fieldName.GetLength();
    bool ok = true;
    if (n < 1 || n > kMaxFieldNameLength) {
        errors += "\r\n";
        errors += "The field name must be between 1 and ";
        errors += "32";
        errors += " characters.";
        ok = false;
    }
    if (!IsNameCharsValid(m_fieldName)) {
        errors += "\r\n";
        errors += "The field name ";
        errors += kNameCharsMessage;
        return false;
    }
    return ok;
}

bool CZQFieldDefinition::IsMaxSizeValid(CZQString& message) const {
    if (IsCalculatedCustomField()) {
        // For calculated fields of type 17 or decimal format the maximum size holds the number of
        // decimal places, hence 0 to 15. Calculated text of format 0 keeps the 1 to 255 length
        // range, and other calculated fields pass unchecked.
        if (m_type == 17 || (m_type == 2 && m_format == 2)) {
            if (m_maxSize < 0 || m_maxSize > 15) {
                message.SafeFormat("The specified decimal places must be between %d and %d.", 0, 15);
                return false;
            }
        } else if (m_type == 2 && m_format == 0) {
            if (m_maxSize < 1 || m_maxSize > 255) {
                message.SafeFormat("The specified field length must be between %d and %d.", 1, 255);
                return false;
            }
        }
        return true;
    }
    // A field that is not calculated needs a length of 1 to 255 for any text format except
    // multi-line. Other types, 17 included, pass.
    if (m_type == 2 && m_format != 5 && (m_maxSize < 1 || m_maxSize > 255)) {
        message.SafeFormat("The specified field length must be between %d and %d.", 1, 255);
        return false;
    }
    return true;
}

bool CZQFieldDefinition::Validate(CZQString& errors, bool codeHasPrefix, int rowsMode, bool customFieldsOnly) const {
    CZQString lines;
    bool ok = true;
    // Collects failures without stopping, so the user sees all problems at once. The caller's
    // string is written only at the end and stays untouched when everything passes.
    auto fail = [&](const CZQString& message) {
        lines += "\r\n * ";
        lines += message;
        ok = false;
    };
    uint32_t n = m_fieldName.GetLength();
    if (n < 1 || n > kMaxFieldNameLength) fail(CZQString("The field name must be between 1 and 32 characters."));
    n = m_longLabel.GetLength();
    if (n < 1 || n > kMaxLongLabelLength) fail(CZQString("The long label must be between 1 and 63 characters."));
    uint32_t codeLimit =
        codeHasPrefix ? kMaxFieldCodeLength : kMaxFieldCodeLength - kStandardFieldCodePrefix.GetLength();
    n = m_fieldCode.GetLength();
    if (n < 1 || n > codeLimit) {
        CZQString m("The field code must be between 1 and ");
        m += codeLimit;
        m += " characters.";
        fail(m);
    }
    if (!IsFieldCodeFormatValid(m_fieldCode, codeHasPrefix) || !IsNameCharsValid(m_fieldName) ||
        !IsNameCharsValid(m_longLabel)) {
        CZQString m("Field names, long labels, and field codes ");
        m += kNameCharsMessage;
        fail(m);
    }
    // With customFieldsOnly set, a text field whose id is outside the custom ranges skips the row,
    // size and format checks. Name, label and code are checked regardless.
    if (m_type == 2 && !(customFieldsOnly && !IsCustomField())) {
        if (m_format == 5) {
            uint32_t upper = rowsMode == 0 ? 4 : 40;
            bool bad = m_rows < 2 || (rowsMode == 0 && m_rows > 4) || (rowsMode == 1 && m_rows > 40);
            if (bad) {
                CZQString m;
                m.SafeFormat("The number of rows for multi-line text custom fields must be between %d and %d.", 2,
                             static_cast<int>(upper));
                fail(m);
            }
        } else if (m_format == 0 || m_format == 1 || m_format == 2 || m_format == 6) {
            CZQString m;
            if (!IsMaxSizeValid(m)) fail(m);
        } else {
            fail(CZQString("An invalid format was specified."));
        }
    }
    if (m_type == 17) {
        CZQString m;
        if (!IsMaxSizeValid(m)) fail(m);
    }
    if (!ok) {
        errors = "The following problems were found with the field definition:";
        errors += lines;
    }
    return ok;
}

// ---------------------------------------------------------------------------
// Names of types

bool CZQFieldDefinition::GetZQStringForOption(uint32_t format, CZQString& out) {
    switch (format) {
        case 0: out = "String"; return true;
        case 1: out = "Integer"; return true;
        case 2: out = "Decimal Number"; return true;
        case 3: out = ""; return true;
        case 5: out = "Multi-line Text"; return true;
        case 6: out = "Hyperlink"; return true;
        default: out = ""; return false;
    }
}

bool CZQFieldDefinition::GetZQStringForOption(CZQString& out) const {
    return GetZQStringForOption(m_format, out);
}

bool CZQFieldDefinition::GetZQStringForType(int16_t type, uint32_t format, bool calculated, CZQString& out) {
    // The prefix goes in first and each branch appends to it. Type 1 thus gives "Pop-Up Menu"
    // normally and "Calculated List Item" when calculated.
    out = calculated ? "Calculated " : "";
    if (type == 2) {
        CZQString name;
        if (format == 5)
            name = "Multi-line Text";
        else if (!GetZQStringForOption(format, name))
            name = "Edit Box";
        out += name;
    } else if (type == 4) {
        out += format == 3 ? "Date/Time" : "Date";
    } else {
        const TypeName* found = nullptr;
        for (const TypeName& t : kTypeNames)
            if (t.type == type) found = &t;
        if (found == nullptr) {
            // Clears the prefix again so that a failed lookup does not leave "Calculated " behind.
            out = "";
            return false;
        }
        out += (calculated && found->calculatedName != nullptr) ? found->calculatedName : found->name;
    }
    // Runs last because the codes come in with the table names, and only a complete text has them
    // all.
    ReplaceAppSpecificCodesInCZQString(out);
    return true;
}

bool CZQFieldDefinition::GetZQStringForType(CZQString& out) const {
    return GetZQStringForType(m_type, m_format, IsCalculatedCustomField(), out);
}
