// Bulk custom field changes: a value with the way it is applied to many items
// at once, the list of them, and the value-list operations the changes use.
#pragma once

#include <cstdint>

#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "foundation/containers/USortedList.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

// The datum as text: the string for text, list and user values, signed decimal,
// the system locale's decimal point for floats, the 16-character UTC form for
// date-times, "1" or "0" for check boxes; empty without a datum.
CZQString GetFieldValueAsCZQString(const CMOXCustomFieldValue& value);
// The new value takes the place of the first value with its field id (which
// is deleted), or is appended. The list takes ownership; nothing for null.
void AddOrReplaceCustomFieldValue(CMOXCustomFieldValueList& list, CMOXCustomFieldValue* value);
// Removes and deletes the first value with that field id; false when none.
bool RemoveCustomFieldValueWithFieldID(CMOXCustomFieldValueList& list, uint32_t fieldID);

enum eMOXBulkChangeOption : int32_t {
    kMOXBulkChangeNone = 0,
    kMOXBulkChangeSetValue = 1,
    kMOXBulkChangeSetDefault = 2,
    kMOXBulkChangeSetCurrentDateTime = 3,
    kMOXBulkChangeSetChecked = 4,
    kMOXBulkChangeClear = 5,
    kMOXBulkChangePrepend = 6,
    kMOXBulkChangeAppend = 7,
    kMOXBulkChangeReplace = 8,
};

class CMOXBulkCustomFieldValue : public CMOXCustomFieldValue {
public:
    // Bytes of the smallest wire form: a value without datum, the option and
    // an empty find text.
    static constexpr uint32_t kMinWireSize = CMOXCustomFieldValue::kMinWireSize + 8;

    CMOXBulkCustomFieldValue() = default;
    CMOXBulkCustomFieldValue(enumMOXCustomFieldType type, uint32_t fieldID, int32_t option)
        : CMOXCustomFieldValue(type, fieldID), m_option(option) {}
    // With a datum, as the value's constructors take it.
    template <typename Datum>
    CMOXBulkCustomFieldValue(enumMOXCustomFieldType type, uint32_t fieldID, const Datum& datum,
                             int32_t option)
        : CMOXCustomFieldValue(type, fieldID, datum), m_option(option) {}
    ~CMOXBulkCustomFieldValue() override;

    // The value wire form, then i32 option and string find text.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    CMOXBulkCustomFieldValue* Clone() const override;
    void CopyFrom(const CMOXBulkCustomFieldValue& other);

    // The value an item ends up with, from its current value and the field's
    // definition (either may be null); the caller owns it.
    CMOXCustomFieldValue* GetResultingValueObjectFromCurrent(const CMOXCustomFieldValue* current,
                                                             const CMOXCustomField* definition) const;

    int32_t GetBulkChangeOption() const { return m_option; }
    void SetBulkChangeOption(int32_t option) { m_option = option; }
    const CZQString& GetFindText() const { return m_findText; }
    void SetFindText(const CZQString& text) { m_findText = text; }

private:
    int32_t m_option = kMOXBulkChangeNone;
    CZQString m_findText;
};

// Owning list of bulk values in the order added: u32 count, then the values.
class CMOXBulkCustomFieldValueList : public USortedList {
public:
    CMOXBulkCustomFieldValueList();
    CMOXBulkCustomFieldValueList(const CMOXBulkCustomFieldValueList&) = delete;
    CMOXBulkCustomFieldValueList& operator=(const CMOXBulkCustomFieldValueList&) = delete;
    ~CMOXBulkCustomFieldValueList() override;

    // Replaces the contents.
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;

    void AddBulkCustomFieldValue(CMOXBulkCustomFieldValue* value);
    const CMOXBulkCustomFieldValue* FetchBulkCustomFieldValueAt(uint32_t index) const;
    CMOXBulkCustomFieldValue* FetchBulkCustomFieldValueAtNonConst(uint32_t index) const;
    void EmptyListAndDeleteContents();
    void CopyFrom(const CMOXBulkCustomFieldValueList& other);
    CMOXBulkCustomFieldValueList* Clone() const;
};
