#include "foundation/records/CSubtypeFieldDefinition.h"

#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

// ---------------------------------------------------------------------------
// CSubtypeFieldDefinition

CSubtypeFieldDefinition::CSubtypeFieldDefinition()
    : m_tableID(ZQFourCC("rqmt")), m_subtypeID(0), m_required(false), m_parentRecordID(0),
      m_defaultValue(kNoDefaultValue) {}

CSubtypeFieldDefinition::CSubtypeFieldDefinition(uint32_t tableID, uint32_t subtypeID, bool required,
                                                 uint32_t defaultValue, uint32_t parentRecordID)
    : m_tableID(tableID), m_subtypeID(subtypeID), m_required(required), m_parentRecordID(parentRecordID),
      m_defaultValue(defaultValue) {}

CSubtypeFieldDefinition::~CSubtypeFieldDefinition() = default;

bool CSubtypeFieldDefinition::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_tableID;
    buffer += m_subtypeID;
    buffer += m_required;
    buffer += m_parentRecordID;
    buffer += m_defaultValue;
    return true;
}

bool CSubtypeFieldDefinition::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    buffer.GetDetail(&m_tableID);
    buffer.GetDetail(&m_subtypeID);
    buffer.GetDetail(&m_required);
    buffer.GetDetail(&m_parentRecordID);
    buffer.GetDetail(&m_defaultValue);
    return true;
}

// ---------------------------------------------------------------------------
// CSubtypeFieldDefinitionList

CSubtypeFieldDefinitionList::CSubtypeFieldDefinitionList() = default;
CSubtypeFieldDefinitionList::~CSubtypeFieldDefinitionList() = default;

CompareResult CSubtypeFieldDefinitionList::Compare(void* a, void* b) const {
    const auto* x = static_cast<const CSubtypeFieldDefinition*>(a);
    const auto* y = static_cast<const CSubtypeFieldDefinition*>(b);
    if (x == nullptr || y == nullptr) return kCompareEqual;
    CompareResult r = CompareULongIntegers(x->GetTableID(), y->GetTableID());
    if (r != kCompareEqual) return r;
    return CompareULongIntegers(x->GetSubtypeID(), y->GetSubtypeID());
}

void CSubtypeFieldDefinitionList::Sort() {
    USortedList::Sort();
}

CItemWithDBRecordId* CSubtypeFieldDefinitionList::CreateNewItem() {
    return new CSubtypeFieldDefinition();
}

void CSubtypeFieldDefinitionList::SynchronizeDeletesWithList(const CSubtypeFieldDefinitionList* other) {
    for (uint32_t i = GetCount(); i >= 1; --i) {
        CSubtypeFieldDefinition* item = GetAt(i);
        if (item == nullptr || !item->IsMarkedForDeletion()) continue;
        bool held = false;
        if (other != nullptr)
            for (uint32_t j = 1; j <= other->GetCount() && !held; ++j) held = other->GetAt(j) == item;
        if (held) continue;
        RemoveItemsAt(1, i);
        if (m_ownsRecords) delete item;
    }
}

// ---------------------------------------------------------------------------
// CPre7ZQFieldDefault

CPre7ZQFieldDefault::~CPre7ZQFieldDefault() = default;

CPre7ZQFieldDefault* CPre7ZQFieldDefault::Clone() const {
    return new CPre7ZQFieldDefault(*this);
}

bool CPre7ZQFieldDefault::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_fieldCode;
    buffer += m_required;
    buffer += m_defaultAllowed;
    buffer += m_defaultValue;
    return true;
}

bool CPre7ZQFieldDefault::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(&m_fieldCode);
    buffer.GetDetail(&m_required);
    buffer.GetDetail(&m_defaultAllowed);
    buffer.GetDetail(&m_defaultValue);
    return true;
}

// ---------------------------------------------------------------------------
// CPre7ZQFieldDefaultList

CPre7ZQFieldDefaultList::~CPre7ZQFieldDefaultList() {
    ClearList();
}

CPre7ZQFieldDefault* CPre7ZQFieldDefaultList::GetFieldDefaultFor(uint32_t fieldCode) const {
    if (m_list == nullptr) return nullptr;
    for (uint32_t i = m_list->GetCount(); i >= 1; --i) {
        CPre7ZQFieldDefault* d = ZQPtrAt<CPre7ZQFieldDefault>(*m_list, i);
        if (d != nullptr && d->m_fieldCode == fieldCode) return d;
    }
    return nullptr;
}

void CPre7ZQFieldDefaultList::SetFieldDefault(uint32_t fieldCode, bool required, bool defaultAllowed,
                                              uint32_t defaultValue) {
    CPre7ZQFieldDefault* d = GetFieldDefaultFor(fieldCode);
    if (d != nullptr) {
        d->m_required = required;
        d->m_defaultAllowed = defaultAllowed;
        d->m_defaultValue = defaultValue;
        return;
    }
    if (m_list == nullptr) m_list = new LList();
    ZQAppendPtr(*m_list, new CPre7ZQFieldDefault(fieldCode, required, defaultAllowed, defaultValue));
}

uint32_t CPre7ZQFieldDefaultList::GetFieldDefaultValueFor(uint32_t fieldCode) const {
    const CPre7ZQFieldDefault* d = GetFieldDefaultFor(fieldCode);
    return d != nullptr ? d->m_defaultValue : 0;
}

bool CPre7ZQFieldDefaultList::IsFieldRequired(uint32_t fieldCode) const {
    const CPre7ZQFieldDefault* d = GetFieldDefaultFor(fieldCode);
    return d != nullptr && d->m_required;
}

bool CPre7ZQFieldDefaultList::IsDefaultValueAllowedFor(uint32_t fieldCode, uint32_t* defaultValue) const {
    const CPre7ZQFieldDefault* d = GetFieldDefaultFor(fieldCode);
    if (d == nullptr) return false;
    if (defaultValue != nullptr) *defaultValue = d->m_defaultValue;
    return d->m_defaultAllowed;
}

uint32_t CPre7ZQFieldDefaultList::GetCount() const {
    return m_list != nullptr ? m_list->GetCount() : 0;
}

CPre7ZQFieldDefault* CPre7ZQFieldDefaultList::GetFieldDefaultByIndex(uint32_t index) const {
    return m_list != nullptr ? ZQPtrAt<CPre7ZQFieldDefault>(*m_list, index) : nullptr;
}

bool CPre7ZQFieldDefaultList::DeleteFieldDefaultForFieldCode(uint32_t fieldCode) {
    if (m_list == nullptr) return false;
    bool removed = false;
    for (uint32_t i = m_list->GetCount(); i >= 1; --i) {
        CPre7ZQFieldDefault* d = ZQPtrAt<CPre7ZQFieldDefault>(*m_list, i);
        if (d == nullptr || d->m_fieldCode != fieldCode) continue;
        m_list->RemoveItemsAt(1, i);
        delete d;
        removed = true;
    }
    return removed;
}

void CPre7ZQFieldDefaultList::ClearList() {
    if (m_list == nullptr) return;
    for (uint32_t i = m_list->GetCount(); i >= 1; --i) delete ZQPtrAt<CPre7ZQFieldDefault>(*m_list, i);
    delete m_list;
    m_list = nullptr;
}

void CPre7ZQFieldDefaultList::CopyFromList(const CPre7ZQFieldDefaultList* other) {
    ClearList();
    if (other == nullptr || other == this) return;
    TCloneInto(*other, *this);
}

CPre7ZQFieldDefaultList* CPre7ZQFieldDefaultList::Clone() const {
    return TClone(*this);
}

bool CPre7ZQFieldDefaultList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    int count = static_cast<int>(GetCount());
    buffer += count;
    for (int i = 1; i <= count; ++i) {
        const CPre7ZQFieldDefault* d = GetFieldDefaultByIndex(static_cast<uint32_t>(i));
        if (d == nullptr) {
            buffer += static_cast<unsigned char>(0);
        } else {
            buffer += static_cast<unsigned char>(1);
            d->WriteToReqBuffer(buffer);
        }
    }
    return true;
}

bool CPre7ZQFieldDefaultList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    buffer.GetDetail(&count);
    if (count == 0) return true;
    if (count < 0 || !ZQCountFits(static_cast<uint32_t>(count), 1, buffer)) return false;
    if (m_list == nullptr) m_list = new LList();
    m_list->EnsureSpaceForAdditionalItems(static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        unsigned char present = 0;
        if (!buffer.GetDetail(&present)) break;
        CPre7ZQFieldDefault* d = nullptr;
        if (present == 1) {
            d = new CPre7ZQFieldDefault();
            d->ReadFromReqBuffer(buffer);
        }
        ZQAppendPtr(*m_list, d);
    }
    return true;
}

// ---------------------------------------------------------------------------
// CPre7ZQFieldDefaultRow

CPre7ZQFieldDefaultRow::CPre7ZQFieldDefaultRow() = default;

CPre7ZQFieldDefaultRow::CPre7ZQFieldDefaultRow(uint32_t fieldCode, bool required, bool defaultAllowed,
                                               uint32_t defaultValue, const CZQString& title, CZQLookup* lookup)
    : m_default(fieldCode, required, defaultAllowed, defaultValue), m_title(title), m_lookup(lookup) {
    m_dropdown.SetSelectedIndex(m_dropdown.FindIndexOfData(defaultValue));
}

CPre7ZQFieldDefaultRow::~CPre7ZQFieldDefaultRow() = default;

void CPre7ZQFieldDefaultRow::InitDateDrop(CZQDropdownData& dropdown) {
    dropdown.AddEntry(0, "<not set>");
    dropdown.AddEntry(1, "<current date>");
}

void CPre7ZQFieldDefaultRow::InitBlankDrop(CZQDropdownData& dropdown) {
    dropdown.AddEntry(0xFFFFFFFCu, "<blank>");
}

void CPre7ZQFieldDefaultRow::InitDateTimeDrop(CZQDropdownData& dropdown) {
    dropdown.AddEntry(0, "<not set>");
    dropdown.AddEntry(1, "<current date/time>");
}

void CPre7ZQFieldDefaultRow::InitYesNoDrop(CZQDropdownData& dropdown) {
    dropdown.AddEntry(0, "<unchecked>");
    dropdown.AddEntry(1, "<checked>");
}

bool CPre7ZQFieldDefaultRow::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    m_default.WriteToReqBuffer(buffer);
    buffer += m_title;
    m_dropdown.WriteToReqBuffer(buffer);
    buffer += static_cast<short>(m_value);
    return true;
}

bool CPre7ZQFieldDefaultRow::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    m_default.ReadFromReqBuffer(buffer);
    buffer.GetDetail(m_title);
    m_dropdown.ReadFromReqBuffer(buffer);
    short v = 0;
    buffer.GetDetail(&v);
    m_value = v;
    return true;
}

// ---------------------------------------------------------------------------
// CPre7ZQFieldDefaultRowList

CPre7ZQFieldDefaultRowList::~CPre7ZQFieldDefaultRowList() {
    if (m_rows == nullptr) return;
    for (uint32_t i = m_rows->GetCount(); i >= 1; --i) delete ZQPtrAt<CPre7ZQFieldDefaultRow>(*m_rows, i);
    delete m_rows;
}

bool CPre7ZQFieldDefaultRowList::AddToList(CPre7ZQFieldDefaultRow* row) {
    if (m_rows == nullptr) m_rows = new LList();
    ZQAppendPtr(*m_rows, row);
    return true;
}

uint32_t CPre7ZQFieldDefaultRowList::GetCount() const {
    return m_rows != nullptr ? m_rows->GetCount() : 0;
}

CPre7ZQFieldDefaultRow* CPre7ZQFieldDefaultRowList::GetFieldDefaultRowByIndex(uint32_t index) const {
    return m_rows != nullptr ? ZQPtrAt<CPre7ZQFieldDefaultRow>(*m_rows, index) : nullptr;
}

CPre7ZQFieldDefaultRow* CPre7ZQFieldDefaultRowList::GetFieldDefaultFor(uint32_t fieldCode) const {
    for (uint32_t i = GetCount(); i >= 1; --i) {
        CPre7ZQFieldDefaultRow* r = GetFieldDefaultRowByIndex(i);
        if (r != nullptr && r->m_default.m_fieldCode == fieldCode) return r;
    }
    return nullptr;
}

bool CPre7ZQFieldDefaultRowList::SetRequiredFor(uint32_t fieldCode, bool required) {
    CPre7ZQFieldDefaultRow* r = GetFieldDefaultFor(fieldCode);
    if (r == nullptr) return false;
    r->m_default.m_required = required;
    return true;
}

bool CPre7ZQFieldDefaultRowList::SetTitleFor(uint32_t fieldCode, const CZQString& title) {
    CPre7ZQFieldDefaultRow* r = GetFieldDefaultFor(fieldCode);
    if (r == nullptr) return false;
    r->m_title = title;
    return true;
}

bool CPre7ZQFieldDefaultRowList::SetFieldDefaultFor(uint32_t fieldCode, uint32_t defaultValue) {
    CPre7ZQFieldDefaultRow* r = GetFieldDefaultFor(fieldCode);
    if (r == nullptr) return false;
    r->m_default.m_defaultValue = defaultValue;
    return true;
}

bool CPre7ZQFieldDefaultRowList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    uint32_t count = GetCount();
    buffer += count;
    if (m_rows == nullptr) return false;
    for (uint32_t i = 1; i <= count; ++i) {
        const CPre7ZQFieldDefaultRow* r = GetFieldDefaultRowByIndex(i);
        if (r == nullptr) {
            buffer += static_cast<unsigned char>(0);
        } else {
            buffer += static_cast<unsigned char>(1);
            r->WriteToReqBuffer(buffer);
        }
    }
    return true;
}

bool CPre7ZQFieldDefaultRowList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    uint32_t count = 0;
    buffer.GetDetail(&count);
    if (!ZQCountFits(count, 1, buffer)) return false;
    // The rows are there once read, none of them when the count is 0.
    if (m_rows == nullptr) m_rows = new LList();
    if (count == 0) return true;
    m_rows->EnsureSpaceForAdditionalItems(count);
    for (uint32_t i = 0; i < count; ++i) {
        unsigned char present = 0;
        if (!buffer.GetDetail(&present)) break;
        if (present != 1) continue;
        auto* r = new CPre7ZQFieldDefaultRow();
        r->ReadFromReqBuffer(buffer);
        ZQAppendPtr(*m_rows, r);
    }
    return true;
}
