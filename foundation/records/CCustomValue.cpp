#include "foundation/records/CCustomValue.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CZQFieldDefinition.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Smallest wire form of a value: base 6, field id 4, empty rich text 16,
// state 2, two flags.
constexpr uint32_t kMinValueWireSize = 30;

bool IsAllDigits(const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return false;
    }
    return true;
}

// Comma-separated ids into a sorted set; a lone 0 or 0xFFFFFFFF is none.
std::set<uint32_t> ParseSelection(const CZQString& text) {
    CAdvDynamicArray ids(4);
    CCustomValue::GetSelectedListFromValueStr(ids, text);
    std::set<uint32_t> out;
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) out.insert(ids.GetUInt32At(i));
    return out;
}

}  // namespace

CSerializationOptionsBase::~CSerializationOptionsBase() = default;

// ---------------------------------------------------------------------------
// CCustomValue

const char* const CCustomValue::kBooleanTrueText = "Y";
const char* const CCustomValue::kBooleanFalseText = "N";

CCustomValue::CCustomValue() = default;

CCustomValue::CCustomValue(uint32_t fieldID) : m_fieldID(fieldID) {}

CCustomValue::~CCustomValue() = default;

bool CCustomValue::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    return WriteMembersToReqBuffer(buffer, CZQFieldDefMgrSerializationOptions());
}

bool CCustomValue::WriteMembersToReqBuffer(CZQReqBuffer& buffer,
                                           const CZQFieldDefMgrSerializationOptions& options) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_fieldID;
    m_value.WriteToReqBuffer(buffer, options.m_exportForm);
    buffer += m_coverageState;
    buffer += m_flag1;
    buffer += m_flag2;
    return true;
}

bool CCustomValue::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    m_fieldID = kNoFieldID;
    ok = buffer.GetDetail(&m_fieldID) && ok;
    ok = m_value.ReadFromReqBuffer(buffer) && ok;
    m_coverageState = 0;
    ok = buffer.GetDetail(&m_coverageState) && ok;
    ok = buffer.GetDetail(&m_flag1) && ok;
    ok = buffer.GetDetail(&m_flag2) && ok;
    return ok;
}

void CCustomValue::Clone(CCustomValue& target) const {
    if (&target == this) return;
    CZQReqBuffer buffer;
    WriteMembersToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    target.ReadMembersFromReqBuffer(buffer);
}

int CCustomValue::GetValueAsRecordID() const {
    return GetValueStr().AtoI();
}

bool CCustomValue::IsValidFloatValue() const {
    const CZQString& s = GetValueStr();
    const char* p = s.GetSafeStringPtr();
    size_t n = s.GetLength();
    if (n > 0 && p[0] == '-') {
        ++p;
        --n;
    }
    if (n == 0) return false;
    const char* dot = static_cast<const char*>(std::memchr(p, '.', n));
    if (dot == nullptr) return IsAllDigits(p, n);
    const size_t before = static_cast<size_t>(dot - p);
    const size_t after = n - before - 1;
    return (before + after) > 0 && IsAllDigits(p, before) && IsAllDigits(dot + 1, after);
}

void CCustomValue::AppendDropdownSelectionToValueStr(uint32_t recordID) {
    CZQString text(GetValueStr());
    AppendDropdownSelectionToValueStr(text, recordID);
    SetValueStr(text);
}

bool CCustomValue::IsTrueText(const CZQString& text) {
    for (const char* t : {"Y", "Yes", "true", "T"}) {
        if (text.Compare(CZQString(t), true) == 0) return true;
    }
    return false;
}

void CCustomValue::GetSelectedListFromValueStr(CAdvDynamicArray& out, const CZQString& text) {
    out.Clear();
    out.CopyListFromCommaSepString(text.GetSafeStringPtr());
    if (out.GetCount() == 1) {
        const uint32_t v = out.GetUInt32At(1);
        if (v == 0 || v == 0xFFFFFFFFu) out.Clear();
    }
}

void CCustomValue::MakeValueStrFromSelectedList(CZQString& out, const CAdvDynamicArray& selection) {
    out = "";
    selection.CopyListToCommaSepString(out, false, false);
    if (out.IsEmpty()) out = "0";
}

void CCustomValue::SetValueToEmptyDropdownSelection(CZQString& text) {
    text = "0";
}

void CCustomValue::SetValueToEmptyDropdownSelection(CZQFormattedString& text) {
    text.SetUnescapedPlainText(CZQString("0"));
}

void CCustomValue::AppendDropdownSelectionToValueStr(CZQString& text, uint32_t recordID) {
    if (recordID == 0) return;
    if (!text.IsEmpty() && text != "0") {
        text.Append(",");
        text.Append(CZQString(recordID));
    } else {
        text = CZQString(recordID);
    }
}

const char* CCustomValue::GetCoverageVariableStateStr(uint16_t state) {
    switch (state) {
        case kIncluded: return "Included";
        case kExcluded: return "Excluded";
        case kGenerated: return "Generated";
        case kAdditional: return "Additional";
        default: return nullptr;
    }
}

bool CCustomValue::ReplaceSelRecIDInValueList(CZQString& text, uint32_t oldID, uint32_t newID) {
    if (oldID == 0 || oldID == 0xFFFFFFFFu) return false;
    const std::set<uint32_t> sorted = ParseSelection(text);
    std::vector<uint32_t> ids(sorted.begin(), sorted.end());
    const auto at = std::find(ids.begin(), ids.end(), oldID);
    if (at == ids.end()) return false;
    // The new id takes the old one's place; one already selected is not
    // selected twice.
    if (newID != 0 && sorted.count(newID) == 0)
        *at = newID;
    else
        ids.erase(at);
    CAdvDynamicArray list(4);
    for (uint32_t id : ids) list.AddUInt32(id);
    MakeValueStrFromSelectedList(text, list);
    return true;
}

// ---------------------------------------------------------------------------
// CCustomValueList

CCustomValueList::CCustomValueList() = default;

CCustomValueList::~CCustomValueList() {
    EmptyListAndDeleteContents();
}

CCustomValue* CCustomValueList::ValueAt(uint32_t index) const {
    CCustomValue* v = nullptr;
    if (!FetchItemAt(index, &v)) return nullptr;
    return v;
}

void CCustomValueList::EmptyListAndDeleteContents() {
    if (m_ownsValues) {
        for (uint32_t i = 1; i <= GetCount(); ++i) delete ValueAt(i);
    }
    Clear();
}

bool CCustomValueList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    return WriteToReqBuffer(buffer, CZQFieldDefMgrSerializationOptions());
}

bool CCustomValueList::WriteToReqBuffer(CZQReqBuffer& buffer, const CZQFieldDefMgrSerializationOptions& options) const {
    buffer += static_cast<unsigned int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CCustomValue* v = ValueAt(i);
        if (v == nullptr) return false;
        v->WriteMembersToReqBuffer(buffer, options);
    }
    return true;
}

bool CCustomValueList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    if (static_cast<uint64_t>(count) * kMinValueWireSize > buffer.GetRemaining()) return false;
    EnsureSpaceForAdditionalItems(count);
    bool ok = true;
    for (unsigned int i = 0; i < count; ++i) {
        CCustomValue* v = new CCustomValue();
        if (!v->ReadMembersFromReqBuffer(buffer)) ok = false;
        InsertItemsAt(1, index_Last, &v);
        if (!ok) break;
    }
    return ok;
}

bool CCustomValueList::AddValueToList(CCustomValue* value) {
    if (value == nullptr || value->GetCustomFieldRecordID() == CCustomValue::kNoFieldID) return false;
    uint32_t index = 0;
    // The field's plain value (state 0) gives up its slot, whatever the new
    // value's state; any other value is appended.
    CCustomValue* held = FindByCustomFieldRecordIDNonConstant(value->GetCustomFieldRecordID(), &index);
    if (held != nullptr) {
        if (held == value) return true;
        SetItemAt(index, &value);
        if (m_ownsValues) delete held;
        return true;
    }
    InsertItemsAt(1, index_Last, &value);
    return true;
}

bool CCustomValueList::AddValueToList(CVRAutoPtr<CCustomValue>& value) {
    if (!AddValueToList(value.get())) return false;
    value.release();
    return true;
}

const CCustomValue* CCustomValueList::FindByCustomFieldRecordID(uint32_t fieldID, uint32_t* index, int state) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CCustomValue* v = ValueAt(i);
        if (v != nullptr && v->GetCustomFieldRecordID() == fieldID &&
            (state == CCustomValue::kAnyState || v->GetCoverageState() == state)) {
            if (index != nullptr) *index = i;
            return v;
        }
    }
    if (index != nullptr) *index = 0;
    return nullptr;
}

CCustomValue* CCustomValueList::FindByCustomFieldRecordIDNonConstant(uint32_t fieldID, uint32_t* index, int state) {
    return const_cast<CCustomValue*>(FindByCustomFieldRecordID(fieldID, index, state));
}

const CCustomValue* CCustomValueList::FindByIndex(uint32_t index) const {
    return ValueAt(index);
}

CCustomValue* CCustomValueList::FindByIndexNonConstant(uint32_t index) {
    return ValueAt(index);
}

const CCustomValue* CCustomValueList::FindByCustomFieldRecordIDForTCHistoricalLogging(uint32_t fieldID) const {
    return FindByCustomFieldRecordID(fieldID, nullptr, CCustomValue::kAnyState);
}

const CCustomValue* CCustomValueList::FindByCustomFieldRecordIDForTRHistoricalLogging(uint32_t fieldID) const {
    return FindByCustomFieldRecordID(fieldID, nullptr, CCustomValue::kAdditional);
}

bool CCustomValueList::FindAllValuesForCustomFieldRecordID(uint32_t fieldID, CCustomValueList& out) const {
    if (&out == this) return GetCount() > 0;
    out.SetOwnsValues(false);
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CCustomValue* v = ValueAt(i);
        if (v != nullptr && v->GetCustomFieldRecordID() == fieldID) out.InsertItemsAt(1, index_Last, &v);
    }
    return out.GetCount() > 0;
}

bool CCustomValueList::GetStringValueByCustomFieldRecordID(uint32_t fieldID, CZQString& out, int state) const {
    const CCustomValue* v = FindByCustomFieldRecordID(fieldID, nullptr, state);
    if (v == nullptr) {
        out = "";
        return false;
    }
    out = v->GetValueStr();
    return true;
}

bool CCustomValueList::GetStringValueByCustomFieldRecordID(uint32_t fieldID, CZQFormattedString& out,
                                                           int state) const {
    const CCustomValue* v = FindByCustomFieldRecordID(fieldID, nullptr, state);
    if (v == nullptr) return false;
    CZQString html;
    v->GetValue().GetFormattedText(html, false);
    out.SetHtml(html.GetSafeStringPtr());
    return true;
}

void CCustomValueList::GetSelectedItemsByCustomFieldRecordID(uint32_t fieldID, CAdvDynamicArray& out,
                                                             int state) const {
    const CCustomValue* v = FindByCustomFieldRecordID(fieldID, nullptr, state);
    CCustomValue::GetSelectedListFromValueStr(out, v != nullptr ? v->GetValueStr() : CZQString());
}

const CZQString* CCustomValueList::GetNameValueByCustomFieldRecordID(uint32_t fieldID) const {
    const CCustomValue* v = FindByCustomFieldRecordID(fieldID);
    return v != nullptr ? &v->GetValueStr() : nullptr;
}

int CCustomValueList::GetRecordIDValueByCustomFieldRecordID(uint32_t fieldID) const {
    const CCustomValue* v = FindByCustomFieldRecordID(fieldID);
    return v != nullptr ? v->GetValueAsRecordID() : 0;
}

CVRDateTime CCustomValueList::GetDateTimeValueByCustomFieldRecordID(uint32_t fieldID) const {
    CVRDateTime result;
    result.UnsetDateTime();
    const CCustomValue* v = FindByCustomFieldRecordID(fieldID);
    if (v == nullptr) return result;
    CVRDateTime local;
    if (local.SetBaseDateTimeFrom16CharFormat(v->GetValueStr().GetSafeStringPtr(), true)) {
        result.SetGMTDateTimeFromLocal(local);
    }
    return result;
}

bool CCustomValueList::GetCustomFieldRecordIDByIndex(uint32_t index, uint32_t& fieldID, uint32_t& value) const {
    fieldID = 0;
    value = 0;
    const CCustomValue* v = index <= GetCount() ? ValueAt(index) : nullptr;
    if (v == nullptr) return false;
    fieldID = v->GetCustomFieldRecordID();
    value = v->GetValueStr().AtoUI();
    return true;
}

CCustomValue* CCustomValueList::GetCustomValueCreatingEntryIfNeeded(uint32_t fieldID, bool* created) {
    if (created != nullptr) *created = false;
    if (CCustomValue* v = FindByCustomFieldRecordIDNonConstant(fieldID)) return v;
    CCustomValue* v = new CCustomValue(fieldID);
    InsertItemsAt(1, index_Last, &v);
    if (created != nullptr) *created = true;
    return v;
}

CCustomValue* CCustomValueList::SetValueInList(uint32_t fieldID, const CZQString& text, bool isHtml) {
    CCustomValue* v = GetCustomValueCreatingEntryIfNeeded(fieldID);
    if (isHtml) {
        v->GetValue().SetHtml(text.GetSafeStringPtr());
    } else {
        v->SetValueStr(text);
    }
    return v;
}

CCustomValue* CCustomValueList::SetValueInList(uint32_t fieldID, const CZQFormattedString& text) {
    CCustomValue* v = GetCustomValueCreatingEntryIfNeeded(fieldID);
    v->GetValue().SetFrom(text);
    return v;
}

CCustomValue* CCustomValueList::SetValueInList(uint32_t fieldID, uint32_t value) {
    CCustomValue* v = GetCustomValueCreatingEntryIfNeeded(fieldID);
    v->SetValueStr(CZQString(value));
    return v;
}

CCustomValue* CCustomValueList::SetValueInList(uint32_t fieldID, const CAdvDynamicArray& selection) {
    CCustomValue* v = GetCustomValueCreatingEntryIfNeeded(fieldID);
    CZQString text;
    selection.CopyListToCommaSepString(text, false, false);
    v->SetValueStr(text);
    return v;
}

void CCustomValueList::SetValueStrToEmptyDropdownSelection(uint32_t fieldID) {
    CCustomValue::SetValueToEmptyDropdownSelection(GetCustomValueCreatingEntryIfNeeded(fieldID)->GetValue());
}

bool CCustomValueList::AppendDropdownSelectionToValueStr(uint32_t fieldID, uint32_t entryID) {
    bool created = false;
    GetCustomValueCreatingEntryIfNeeded(fieldID, &created)->AppendDropdownSelectionToValueStr(entryID);
    return created;
}

void CCustomValueList::PopulateFromDropdownSelectionStr(uint32_t fieldID, const CZQString& text) {
    CCustomValue* v = GetCustomValueCreatingEntryIfNeeded(fieldID);
    CZQString value("0");
    const std::string s(text.GetSafeStringPtr(), text.GetLength());
    size_t from = 0;
    while (from <= s.size()) {
        size_t comma = s.find(',', from);
        if (comma == std::string::npos) comma = s.size();
        const std::string token = s.substr(from, comma - from);
        if (!token.empty()) {
            CCustomValue::AppendDropdownSelectionToValueStr(value, CZQString::AtoUI(token.c_str()));
        }
        from = comma + 1;
    }
    v->SetValueStr(value);
}

bool CCustomValueList::ReplaceFieldItemID(uint32_t fieldID, uint32_t oldID, uint32_t newID) {
    CCustomValueList found;
    if (!FindAllValuesForCustomFieldRecordID(fieldID, found)) return false;
    bool all = true;
    for (uint32_t i = 1; i <= found.GetCount(); ++i) {
        CCustomValue* v = found.ValueAt(i);
        CZQString text(v->GetValueStr());
        if (CCustomValue::ReplaceSelRecIDInValueList(text, oldID, newID)) {
            v->SetValueStr(text);
        } else {
            all = false;
        }
    }
    found.Clear();
    return all;
}

void CCustomValueList::RemoveByCustomFieldRecordID(uint32_t fieldID) {
    for (uint32_t i = GetCount(); i >= 1; --i) {
        CCustomValue* v = ValueAt(i);
        if (v != nullptr && v->GetCustomFieldRecordID() == fieldID) {
            RemoveItemsAt(1, i);
            if (m_ownsValues) delete v;
        }
    }
}

bool CCustomValueList::IsValueStrEqualTo(uint32_t fieldID, const CZQString& text) const {
    const CCustomValue* v = FindByCustomFieldRecordID(fieldID);
    if (v == nullptr) return false;
    CZQString html;
    v->GetValue().GetFormattedText(html, false);
    return html.GetLength() == text.GetLength() &&
           std::memcmp(html.GetSafeStringPtr(), text.GetSafeStringPtr(), html.GetLength()) == 0;
}

bool CCustomValueList::DoesValueStrAsSelectedListContain(uint32_t fieldID, uint32_t entryID) const {
    const CCustomValue* v = FindByCustomFieldRecordID(fieldID);
    if (v == nullptr) return false;
    CAdvDynamicArray ids(4);
    CCustomValue::GetSelectedListFromValueStr(ids, v->GetValueStr());
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        if (ids.GetUInt32At(i) == entryID) return true;
    }
    return false;
}

bool CCustomValueList::DoesListContainCoverageVariables() const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CCustomValue* v = ValueAt(i);
        if (v != nullptr && v->GetCoverageState() != CCustomValue::kFieldValue) return true;
    }
    return false;
}

void CCustomValueList::StealValuesFrom(CCustomValueList& other) {
    if (&other == this) return;
    for (uint32_t i = other.GetCount(); i >= 1; --i) {
        CCustomValue* v = other.ValueAt(i);
        if (v == nullptr) continue;
        uint32_t last = 0;
        for (uint32_t j = GetCount(); j >= 1; --j) {
            const CCustomValue* held = ValueAt(j);
            if (held != nullptr && held->GetCustomFieldRecordID() == v->GetCustomFieldRecordID()) {
                last = j;
                break;
            }
        }
        if (last != 0) {
            CCustomValue* held = ValueAt(last);
            SetItemAt(last, &v);
            if (m_ownsValues && held != v) delete held;
        } else {
            InsertItemsAt(1, index_Last, &v);
        }
    }
    other.Clear();
}

// ---------------------------------------------------------------------------
// CCustomFieldColumn

CCustomFieldColumn::~CCustomFieldColumn() = default;

bool CCustomFieldColumn::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_first;
    buffer += static_cast<int>(m_second);
    buffer += m_text;
    return true;
}

bool CCustomFieldColumn::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(&m_first);
    int second = 0;
    buffer.GetDetail(&second);
    m_second = second;
    buffer.GetDetail(m_text);
    return true;
}

int CCustomFieldColumn::CompareCustomFields(const CCustomFieldColumn*, const CCustomFieldColumn*, const void*) {
    return 0;
}

// ---------------------------------------------------------------------------
// Historical logging

bool CheckModificationSourceForHistoric(int source) {
    return source == 1 || source == 4 || source == 5 || source == 8;
}

bool CheckModificationTypeForHistoric(int type) {
    return type == 1 || type == 2 || (type >= 4 && type <= 9) || (type >= 12 && type <= 16) || type == 18 ||
           type == 38;
}

bool CCustomValueList::CustomFieldIsActive(const CZQFieldDefinition* definition) const {
    if (definition == nullptr) return false;
    if (definition->m_active) return true;
    return FindByCustomFieldRecordID(definition->GetDBRecordID()) != nullptr;
}
