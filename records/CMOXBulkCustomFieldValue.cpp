/*
 * Carries a bulk change to a custom field, made of a value, an option and a find text, and works
 * out the value that results for one record. GetResultingValueObjectFromCurrent does that from the
 * record's current value and the field definition, changing neither. The list class owns its bulk
 * values and moves them over the wire behind a count. The free functions at the top turn a value
 * into text and replace or remove entries in an ordinary value list by field id.
 */
#include "records/CMOXBulkCustomFieldValue.h"

#include <memory>

#include "foundation/wire/CZQReqBuffer.h"

#include "records/MOXWireLists.h"

// A value without a datum, or of a type not listed here, gives empty text. Floats follow the
// system locale, so their decimal sign can differ between machines, while dates are written in
// GMT.
CZQString GetFieldValueAsCZQString(const CMOXCustomFieldValue& value) {
    CZQString text;
    if (!value.HasDatum()) return text;
    switch (value.GetType()) {
        case kMOXCustomFieldTypeText:
        case kMOXCustomFieldTypeList:
        case kMOXCustomFieldTypeMOXUser:
            text = value.GetText();
            break;
        case kMOXCustomFieldTypeInteger:
            text = static_cast<int>(value.GetInteger());
            break;
        case kMOXCustomFieldTypeFloat:
            text.AppendDoubleWithSystemLocale(value.GetDouble());
            break;
        case kMOXCustomFieldTypeDateTime:
            value.GetDateTime().GetDateTime16CharFormatGMT(text);
            break;
        case kMOXCustomFieldTypeCheckBox:
            text = value.IsChecked() ? "1" : "0";
            break;
        default:
            break;
    }
    return text;
}

// The list takes over value. An existing entry for the same field is replaced in its own slot,
// which keeps its position, and the old object is deleted once the slot points to the new one.
void AddOrReplaceCustomFieldValue(CMOXCustomFieldValueList& list, CMOXCustomFieldValue* value) {
    if (value == nullptr) return;
    uint32_t index = 0;
    CMOXCustomFieldValue* old = list.FindCustomFieldValueWithFieldID(value->GetFieldID(), &index);
    if (old == nullptr) {
        list.AddCustomFieldValue(value);
        return;
    }
    list.AtPut(index, value);
    delete old;
}

bool RemoveCustomFieldValueWithFieldID(CMOXCustomFieldValueList& list, uint32_t fieldID) {
    uint32_t index = 0;
    CMOXCustomFieldValue* old = list.FindCustomFieldValueWithFieldID(fieldID, &index);
    if (old == nullptr) return false;
    // The arguments are a count of one and then the position. The slot goes before the object is
    // deleted, so the list does not hold a pointer to freed memory.
    list.RemoveItemsAt(1, index);
    delete old;
    return true;
}

namespace {

// The leading bytes of text, at most maxBytes, widened to whole characters.
CZQString Leading(const CZQString& text, int64_t maxBytes) {
    // The limit is signed because callers subtract a length from the field's maximum: a maximum of
    // 10 and a bulk text of 12 bytes give -2, and so no text.
    if (maxBytes <= 0) return CZQString();
    if (static_cast<int64_t>(text.GetLength()) <= maxBytes) return text;
    std::unique_ptr<CZQString> cut(text.SubStr(0, static_cast<unsigned int>(maxBytes)));
    return cut ? *cut : CZQString();
}

}  // namespace

CMOXBulkCustomFieldValue::~CMOXBulkCustomFieldValue() = default;

bool CMOXBulkCustomFieldValue::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    // The base part comes first, as ReadFromReqBuffer expects.
    CMOXCustomFieldValue::WriteToReqBuffer(buffer);
    buffer += static_cast<int>(m_option);
    buffer += m_findText;
    return true;
}

bool CMOXBulkCustomFieldValue::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    // The option and the find text are read even when the base read returns false, so the cursor
    // still moves on past them.
    const bool datum = CMOXCustomFieldValue::ReadFromReqBuffer(buffer);
    int option = 0;
    bool ok = buffer.GetDetail(&option);
    m_option = option;
    ok = buffer.GetDetail(m_findText) && ok;
    return datum && ok;
}

CMOXBulkCustomFieldValue* CMOXBulkCustomFieldValue::Clone() const { return new CMOXBulkCustomFieldValue(*this); }

void CMOXBulkCustomFieldValue::CopyFrom(const CMOXBulkCustomFieldValue& other) {
    if (&other == this) return;
    CZQReqBuffer scratch;
    other.WriteToReqBuffer(scratch);
    // Reading has to begin at the first byte after the buffer's header, so the cursor is moved
    // there once the writing is done.
    scratch.SetCursor(CZQReqBuffer::kHeaderSize);
    ReadFromReqBuffer(scratch);
}

// The result starts as a copy of the plain value part, without option and find text. A case that
// does not fit the field's type leaves that copy unchanged, as does an option not listed here. The
// caller owns the returned object.
CMOXCustomFieldValue* CMOXBulkCustomFieldValue::GetResultingValueObjectFromCurrent(
    const CMOXCustomFieldValue* current, const CMOXCustomField* definition) const {
    auto result = std::make_unique<CMOXCustomFieldValue>(static_cast<const CMOXCustomFieldValue&>(*this));
    const enumMOXCustomFieldType type = GetType();
    const bool isText = type == kMOXCustomFieldTypeText;
    const auto* textField = dynamic_cast<const CMOXCustomTextField*>(definition);
    // Prepend, append and replace need the field's maximum length, so a current value counts only
    // when the definition is a text field.
    const bool haveCurrent = current != nullptr && current->HasDatum() && textField != nullptr;
    const CZQString bulkText = HasDatum() ? GetText() : CZQString();

    switch (m_option) {
        case kMOXBulkChangeSetDefault:
            // The casts below rely on the definition having the same type as this value. Without a
            // matching definition or a set default, the copied value stands.
            if (definition == nullptr || definition->GetType() != type || !definition->IsDefaultValueSet()) break;
            switch (type) {
                case kMOXCustomFieldTypeText:
                    result->SetText(static_cast<const CMOXCustomTextField*>(definition)->m_defaultText);
                    break;
                case kMOXCustomFieldTypeList:
                    result->SetText(static_cast<const CMOXCustomListField*>(definition)->m_defaultItem);
                    break;
                case kMOXCustomFieldTypeMOXUser:
                    result->SetText(static_cast<const CMOXCustomMOXUserField*>(definition)->m_defaultUser);
                    break;
                case kMOXCustomFieldTypeInteger:
                    result->SetInteger(static_cast<const CMOXCustomIntField*>(definition)->m_default);
                    break;
                case kMOXCustomFieldTypeFloat:
                    result->SetDouble(static_cast<const CMOXCustomFloatField*>(definition)->m_default);
                    break;
                case kMOXCustomFieldTypeDateTime: {
                    const auto* date = static_cast<const CMOXCustomDateTimeField*>(definition);
                    // The default date is worked out from its rule at the time of the call. If the
                    // rule yields none, the result keeps the copied date.
                    std::unique_ptr<CVRDateTime> resolved(date->m_defaultRule.CreateDefaultValueFromSavedSettings());
                    if (resolved) result->SetDateTime(*resolved);
                    break;
                }
                case kMOXCustomFieldTypeCheckBox:
                    result->SetChecked(static_cast<const CMOXCustomCheckBoxField*>(definition)->m_defaultChecked);
                    break;
                default:
                    break;
            }
            break;
        case kMOXBulkChangeSetCurrentDateTime:
            if (type == kMOXCustomFieldTypeDateTime) result->SetDateTime(CVRDateTime::Now());
            break;
        case kMOXBulkChangeSetChecked:
            if (type == kMOXCustomFieldTypeCheckBox) result->SetChecked(true);
            break;
        case kMOXBulkChangeClear:
            result->DestroyContents();
            break;
        case kMOXBulkChangePrepend:
            if (!isText) break;
            if (haveCurrent) {
                CZQString text = bulkText;
                // The bulk text is kept whole and the current text gives way. With a maximum of
                // 10, "NEW " in front of "abcdefgh" leaves 6 bytes and gives "NEW abcdef".
                text += Leading(current->GetText(), int64_t(textField->m_maxLength) - bulkText.GetLength());
                result->SetText(text);
            } else {
                result->SetText(bulkText);
            }
            break;
        case kMOXBulkChangeAppend:
            if (!isText) break;
            if (haveCurrent) {
                // The current text is cut before the bulk text is added, so the addition survives:
                // with a maximum of 10, "abcdefgh" and "-end" give "abcdef-end".
                CZQString text = Leading(current->GetText(), int64_t(textField->m_maxLength) - bulkText.GetLength());
                text += bulkText;
                result->SetText(text);
            } else {
                result->SetText(bulkText);
            }
            break;
        case kMOXBulkChangeReplace:
            if (!isText || m_findText.IsEmpty()) break;
            if (haveCurrent) {
                CZQString text = current->GetText();
                CZQString find = m_findText;
                // A replacement can lengthen the text, so the cut comes after it. With a maximum
                // of 6, replacing "-" by "---" in "ab-cd" gives "ab---cd", stored as "ab---c".
                text.ReplaceCharSequence(find.GetSafeStringPtr(), bulkText.GetSafeStringPtr(), 0, 0);
                result->SetText(Leading(text, textField->m_maxLength));
            } else {
                // With no current text there is nothing to search, so the result is empty text.
                // The copied bulk text must be overwritten, as here it is the replacement and not
                // a value.
                result->SetText(CZQString());
            }
            break;
        default:
            break;
    }
    return result.release();
}

// ---------------------------------------------------------------------------

CMOXBulkCustomFieldValueList::CMOXBulkCustomFieldValueList() = default;

CMOXBulkCustomFieldValueList::~CMOXBulkCustomFieldValueList() { EmptyListAndDeleteContents(); }

bool CMOXBulkCustomFieldValueList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    // Empty slots are left out of the count as well as the data, so the count matches the number
    // of values that follow.
    uint32_t count = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (FetchBulkCustomFieldValueAt(i) != nullptr) ++count;
    buffer += static_cast<unsigned int>(count);
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXBulkCustomFieldValue* v = FetchBulkCustomFieldValueAt(i)) v->WriteToReqBuffer(buffer);
    return true;
}

bool CMOXBulkCustomFieldValueList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    // Reading replaces the former contents, unlike the template list, which appends.
    EmptyListAndDeleteContents();
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // Each value takes at least its fixed bytes: a count beyond what remains
    // stops with the data.
    count = MOXWire::BoundCount(buffer, count, CMOXBulkCustomFieldValue::kMinWireSize);
    EnsureSpaceForAdditionalItems(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto value = std::make_unique<CMOXBulkCustomFieldValue>();
        value->ReadFromReqBuffer(buffer);
        AddBulkCustomFieldValue(value.release());
    }
    return true;
}

// The list takes over the value and deletes it when emptied; null is ignored.
void CMOXBulkCustomFieldValueList::AddBulkCustomFieldValue(CMOXBulkCustomFieldValue* value) {
    if (value == nullptr) return;
    void* p = value;
    InsertItemsAt(1, index_Last, &p);
}

const CMOXBulkCustomFieldValue* CMOXBulkCustomFieldValueList::FetchBulkCustomFieldValueAt(uint32_t index) const {
    return FetchBulkCustomFieldValueAtNonConst(index);
}

CMOXBulkCustomFieldValue* CMOXBulkCustomFieldValueList::FetchBulkCustomFieldValueAtNonConst(uint32_t index) const {
    // Positions run from 1 to GetCount(), and anything outside gives null instead of reaching At.
    if (index < 1 || index > GetCount()) return nullptr;
    return static_cast<CMOXBulkCustomFieldValue*>(At(index));
}

void CMOXBulkCustomFieldValueList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= GetCount(); ++i) delete FetchBulkCustomFieldValueAtNonConst(i);
    RemoveItemsAt(GetCount(), 1);
}

void CMOXBulkCustomFieldValueList::CopyFrom(const CMOXBulkCustomFieldValueList& other) {
    // Emptying would delete the source's own values if both were the same list.
    if (&other == this) return;
    EmptyListAndDeleteContents();
    // Each value is cloned, so the two lists share no objects. Empty slots are skipped, which can
    // make the copy shorter than the source.
    for (uint32_t i = 1; i <= other.GetCount(); ++i)
        if (const CMOXBulkCustomFieldValue* v = other.FetchBulkCustomFieldValueAt(i)) AddBulkCustomFieldValue(v->Clone());
}

CMOXBulkCustomFieldValueList* CMOXBulkCustomFieldValueList::Clone() const {
    auto copy = std::make_unique<CMOXBulkCustomFieldValueList>();
    copy->CopyFrom(*this);
    return copy.release();
}
