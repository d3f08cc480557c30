// Custom field values: the value one item holds for one custom field
// definition, and the owning list of an item's values. The value list travels
// inside file list items.
//
// This holds the part of the custom-field records that file lists need: the
// wire form, copies, lookups, comparison and equality. Bulk values and the
// custom field searches belong with the rest of the custom-field records.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/USortedList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

enum enumMOXCustomFieldType : int32_t {
    kMOXCustomFieldTypeNone = 0,
    kMOXCustomFieldTypeText = 1,
    kMOXCustomFieldTypeInteger = 2,
    kMOXCustomFieldTypeFloat = 3,
    kMOXCustomFieldTypeList = 4,
    kMOXCustomFieldTypeMOXUser = 5,
    kMOXCustomFieldTypeDateTime = 6,
    kMOXCustomFieldTypeCheckBox = 7,
};

class CMOXCustomFieldValue {
public:
    // Bytes of the wire form of a value without datum.
    static constexpr uint32_t kMinWireSize = 12;

    CMOXCustomFieldValue() = default;
    CMOXCustomFieldValue(enumMOXCustomFieldType type, uint32_t fieldID) : m_type(type), m_fieldID(fieldID) {}
    // With a datum, given through the setter of its kind: a text (Text, List,
    // User), a number (Integer; a check box's word), a double (Float) or a
    // date and time (Date/Time).
    CMOXCustomFieldValue(enumMOXCustomFieldType type, uint32_t fieldID, const CZQString& text);
    CMOXCustomFieldValue(enumMOXCustomFieldType type, uint32_t fieldID, int32_t number);
    CMOXCustomFieldValue(enumMOXCustomFieldType type, uint32_t fieldID, double number);
    CMOXCustomFieldValue(enumMOXCustomFieldType type, uint32_t fieldID, const CVRBaseDateTime& when);
    // A deep copy; a value of a type outside 1 to 7 is copied without datum.
    CMOXCustomFieldValue(const CMOXCustomFieldValue& other);
    CMOXCustomFieldValue& operator=(const CMOXCustomFieldValue& other) = default;
    virtual ~CMOXCustomFieldValue();

    // i32 type, u32 field id, i32 presence (-1 none, 0 a datum follows), datum.
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    virtual CMOXCustomFieldValue* Clone() const;

    // Setting a datum of the value's type; other types hold none.
    void SetText(const CZQString& text);
    void SetInteger(int32_t v);
    void SetDouble(double v);
    void SetDateTime(const CVRBaseDateTime& v);
    // A check box of 0 has no datum.
    void SetChecked(bool checked);
    // The number a check box keeps (0 for no datum).
    void SetCheckBoxNumber(uint32_t number);
    void DestroyContents() { m_hasDatum = false; }

    // True when the type is 1 to 7 and a datum is held.
    bool HasDatum() const { return m_hasDatum && IsKnownType(m_type); }
    bool IsValueNotSet() const;
    static bool IsKnownType(int32_t type) { return type >= 1 && type <= 7; }

    // -1, 0 or 1: field id, then type, then the datum.
    CompareResult CompareValues(const CMOXCustomFieldValue& other, bool ignoreCase) const;

    // The option text of the integration library: type, ",", field id, ",",
    // the value text (empty without a datum). "|" and "," in the text of a
    // Text, List or User value are escaped (foundation/text/ZQFieldEscape.h).
    CZQString ToZAZOString() const;
    // False, the value unchanged, when the type, id or value text is missing;
    // false, with type and id taken, for a type outside 1 to 7 or a number
    // outside the 32-bit range of an Integer or Check Box value.
    bool FromZAZOString(const CZQString& text);

    enumMOXCustomFieldType GetType() const { return m_type; }
    uint32_t GetFieldID() const { return m_fieldID; }
    const CZQString& GetText() const { return m_text; }
    int32_t GetInteger() const { return m_integer; }
    double GetDouble() const { return m_double; }
    const CVRDateTime& GetDateTime() const { return m_dateTime; }
    bool IsChecked() const { return HasDatum() && m_integer != 0; }

private:
    enumMOXCustomFieldType m_type = kMOXCustomFieldTypeNone;
    uint32_t m_fieldID = 0xFFFFFFFFu;
    bool m_hasDatum = false;
    CZQString m_text;
    int32_t m_integer = 0;  // integer and check box
    double m_double = 0.0;
    CVRDateTime m_dateTime;
};

// Owning list of an item's values, in the order they were added.
class CMOXCustomFieldValueList : public USortedList {
public:
    CMOXCustomFieldValueList();
    CMOXCustomFieldValueList(const CMOXCustomFieldValueList&) = delete;
    CMOXCustomFieldValueList& operator=(const CMOXCustomFieldValueList&) = delete;
    ~CMOXCustomFieldValueList() override;

    // u32 count, then the values; reading first deletes the contents.
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;

    // Appends and takes ownership; nothing for null.
    void AddCustomFieldValue(CMOXCustomFieldValue* value);
    CMOXCustomFieldValue* FindCustomFieldValueWithFieldID(uint32_t fieldID, uint32_t* index = nullptr) const;
    CMOXCustomFieldValue* FetchCustomFieldValueAt(uint32_t index) const;
    void EmptyListAndDeleteContents();
    // Deep copies.
    void CopyFrom(const CMOXCustomFieldValueList& other);
    CMOXCustomFieldValueList* Clone() const;
    // Same count, and every value of other has an equal value (first with its
    // field id, compared case-sensitively) here.
    bool operator==(const CMOXCustomFieldValueList& other) const;
    bool operator!=(const CMOXCustomFieldValueList& other) const { return !(*this == other); }

    // Each value's option text followed by "|"; empty for an empty list.
    CZQString ToZAZOString() const;
    // Appends the values of a list text; a piece that is no value is left
    // out. Existing values stay.
    void FromZAZOString(const CZQString& text);
    // The piece of a list text from position to the next unescaped "|", and
    // the position behind that "|"; null at the end.
    std::unique_ptr<CZQString> FetchZAZOValue(const CZQString& text, uint32_t& position) const;
};
