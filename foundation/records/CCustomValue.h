// Values of user-defined fields. Every value - text, number, date-time or a
// dropdown selection - is kept as rich text whose plain text is the value
// string: a number is its decimal text, a date-time its 16-character form
// ("YYYYMMDDhh:mm:ss"), a selection the comma-separated entry ids ("0" for
// none). Also the custom-field column record, the serialisation options that
// records accept, and two predicates of historical logging.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/datetime/VRStlUtils.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/richtext/CZQFormattedString.h"
#include "foundation/text/CZQString.h"

class CAdvDynamicArray;
class CZQFieldDefinition;
class CZQReqBuffer;

// Base of the options objects that serialising records accept.
class CSerializationOptionsBase {
public:
    virtual ~CSerializationOptionsBase();
};

class CZQFieldDefMgrSerializationOptions : public CSerializationOptionsBase {
public:
    // Records write their export form when set (rich text as one HTML string).
    bool m_exportForm = false;
    void* m_context = nullptr;
    uint32_t m_value = 0;
};

class CCustomValue : public CItemWithDBRecordId {
public:
    enum CoverageVariableState : uint16_t {
        kFieldValue = 0,
        kIncluded = 1,
        kExcluded = 2,
        kGenerated = 3,
        kAdditional = 4,
        kAnyState = 5,  // lookups only
    };
    static const char* const kBooleanTrueText;   // "Y"
    static const char* const kBooleanFalseText;  // "N"
    static constexpr uint32_t kNoFieldID = 0xFFFFFFFFu;

    CCustomValue();
    explicit CCustomValue(uint32_t fieldID);
    CCustomValue(const CCustomValue&) = delete;
    CCustomValue& operator=(const CCustomValue&) = delete;
    ~CCustomValue() override;

    // Record base, field id, the rich text (runs form; one HTML string in
    // the export form), coverage state, flag 1, flag 2.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer, const CZQFieldDefMgrSerializationOptions& options) const;
    // Always reads the runs form.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    // Copies this value into target through a request buffer.
    virtual void Clone(CCustomValue& target) const;

    uint32_t GetCustomFieldRecordID() const { return m_fieldID; }
    void SetCustomFieldRecordID(uint32_t id) { m_fieldID = id; }
    const CZQFormattedString& GetValue() const { return m_value; }
    CZQFormattedString& GetValue() { return m_value; }
    const CZQString& GetValueStr() const { return m_value.GetPlainText(); }
    void SetValueStr(const CZQString& text) { m_value.SetUnescapedPlainText(text); }
    uint16_t GetCoverageState() const { return m_coverageState; }
    void SetCoverageState(uint16_t state) { m_coverageState = state; }
    bool GetFlag1() const { return m_flag1; }
    void SetFlag1(bool on) { m_flag1 = on; }
    bool GetFlag2() const { return m_flag2; }
    void SetFlag2(bool on) { m_flag2 = on; }

    // The plain text as a signed decimal.
    int GetValueAsRecordID() const;
    // Non-empty, decimal digits with at most one ".", an optional leading "-".
    bool IsValidFloatValue() const;
    void AppendDropdownSelectionToValueStr(uint32_t recordID);

    // "Y", "Yes", "true" or "T", ignoring case.
    static bool IsTrueText(const CZQString& text);
    // A lone 0 or 0xFFFFFFFF means no selection (empty array).
    static void GetSelectedListFromValueStr(CAdvDynamicArray& out, const CZQString& text);
    static void MakeValueStrFromSelectedList(CZQString& out, const CAdvDynamicArray& selection);
    static void SetValueToEmptyDropdownSelection(CZQString& text);
    static void SetValueToEmptyDropdownSelection(CZQFormattedString& text);
    static void AppendDropdownSelectionToValueStr(CZQString& text, uint32_t recordID);
    // "Included", "Excluded", "Generated", "Additional" for 1 to 4; null otherwise.
    static const char* GetCoverageVariableStateStr(uint16_t state);
    static bool ReplaceSelRecIDInValueList(CZQString& text, uint32_t oldID, uint32_t newID);

private:
    uint32_t m_fieldID = kNoFieldID;
    CZQFormattedString m_value;
    uint16_t m_coverageState = kFieldValue;
    bool m_flag1 = false;
    bool m_flag2 = false;
};

// The per-record list of custom values (1-based); owns its values unless it
// was filled by FindAllValuesForCustomFieldRecordID.
class CCustomValueList : public LList {
public:
    CCustomValueList();
    CCustomValueList(const CCustomValueList&) = delete;
    CCustomValueList& operator=(const CCustomValueList&) = delete;
    ~CCustomValueList() override;

    // u32 count, then each value. Stops with false at a slot without a value.
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer, const CZQFieldDefMgrSerializationOptions& options) const;
    // Appends the values read. The count is bounded by the bytes that remain.
    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    // Takes ownership unless refused (null, or no field id): a held value of
    // the same field (state 0) is replaced and deleted.
    virtual bool AddValueToList(CCustomValue* value);
    // The same; the pointer gives up the value when the list takes it.
    virtual bool AddValueToList(CVRAutoPtr<CCustomValue>& value);
    virtual const CCustomValue* FindByCustomFieldRecordID(uint32_t fieldID, uint32_t* index = nullptr,
                                                          int state = CCustomValue::kFieldValue) const;
    virtual CCustomValue* FindByCustomFieldRecordIDNonConstant(uint32_t fieldID, uint32_t* index = nullptr,
                                                               int state = CCustomValue::kFieldValue);
    virtual void EmptyListAndDeleteContents();

    const CCustomValue* FindByIndex(uint32_t index) const;
    CCustomValue* FindByIndexNonConstant(uint32_t index);
    const CCustomValue* FindByCustomFieldRecordIDForTCHistoricalLogging(uint32_t fieldID) const;
    const CCustomValue* FindByCustomFieldRecordIDForTRHistoricalLogging(uint32_t fieldID) const;
    // The other list shares the values (it does not own them).
    bool FindAllValuesForCustomFieldRecordID(uint32_t fieldID, CCustomValueList& out) const;
    bool GetStringValueByCustomFieldRecordID(uint32_t fieldID, CZQString& out,
                                             int state = CCustomValue::kFieldValue) const;
    // The HTML form of the value; false and out unchanged when none.
    bool GetStringValueByCustomFieldRecordID(uint32_t fieldID, CZQFormattedString& out,
                                             int state = CCustomValue::kFieldValue) const;
    void GetSelectedItemsByCustomFieldRecordID(uint32_t fieldID, CAdvDynamicArray& out,
                                               int state = CCustomValue::kFieldValue) const;
    const CZQString* GetNameValueByCustomFieldRecordID(uint32_t fieldID) const;
    int GetRecordIDValueByCustomFieldRecordID(uint32_t fieldID) const;
    // The 16-character form read as local time; unset when none.
    CVRDateTime GetDateTimeValueByCustomFieldRecordID(uint32_t fieldID) const;
    bool GetCustomFieldRecordIDByIndex(uint32_t index, uint32_t& fieldID, uint32_t& value) const;

    CCustomValue* GetCustomValueCreatingEntryIfNeeded(uint32_t fieldID, bool* created = nullptr);
    CCustomValue* SetValueInList(uint32_t fieldID, const CZQString& text, bool isHtml);
    CCustomValue* SetValueInList(uint32_t fieldID, const CZQFormattedString& text);
    CCustomValue* SetValueInList(uint32_t fieldID, uint32_t value);
    CCustomValue* SetValueInList(uint32_t fieldID, const CAdvDynamicArray& selection);
    void SetValueStrToEmptyDropdownSelection(uint32_t fieldID);
    bool AppendDropdownSelectionToValueStr(uint32_t fieldID, uint32_t entryID);
    void PopulateFromDropdownSelectionStr(uint32_t fieldID, const CZQString& text);
    bool ReplaceFieldItemID(uint32_t fieldID, uint32_t oldID, uint32_t newID);
    void RemoveByCustomFieldRecordID(uint32_t fieldID);
    bool IsValueStrEqualTo(uint32_t fieldID, const CZQString& text) const;
    bool DoesValueStrAsSelectedListContain(uint32_t fieldID, uint32_t entryID) const;
    bool DoesListContainCoverageVariables() const;
    // Moves every value of other here (last to first); other ends empty.
    void StealValuesFrom(CCustomValueList& other);
    // False for null; true when the field is active or the list holds a
    // value for the field's record id.
    bool CustomFieldIsActive(const CZQFieldDefinition* definition) const;

    bool GetOwnsValues() const { return m_ownsValues; }
    void SetOwnsValues(bool owns) { m_ownsValues = owns; }

private:
    CCustomValue* ValueAt(uint32_t index) const;
    bool m_ownsValues = true;
};

// A list-view column that shows a custom field.
class CCustomFieldColumn {
public:
    CCustomFieldColumn() = default;
    CCustomFieldColumn(const CCustomFieldColumn&) = default;
    CCustomFieldColumn(CCustomFieldColumn&&) = default;
    CCustomFieldColumn& operator=(const CCustomFieldColumn&) = default;
    CCustomFieldColumn& operator=(CCustomFieldColumn&&) = default;
    virtual ~CCustomFieldColumn();

    // uint32 first value, int32 second value, column text.
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    // 0 for every pair.
    static int CompareCustomFields(const CCustomFieldColumn* a, const CCustomFieldColumn* b, const void* lookup);

    uint32_t m_first = 0;
    int32_t m_second = 0;
    CZQString m_text;
};

bool CheckModificationSourceForHistoric(int source);
bool CheckModificationTypeForHistoric(int type);
