// Custom field definitions: the common base, one class per field type, and the
// owning list that travels in the custom-field messages and the logon reply.
// A definition knows its type, name, field code and order, holds its type's
// default and limits, checks candidate values, produces a value from its
// default, and writes itself into the request buffer.
#pragma once

#include <cstdint>

#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXDateTimeMediator.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/text/CZQString.h"

class CMOXCustomField : public CItemWithDBRecordId {
public:
    // Bytes of the smallest wire form: base, type, two empty strings, order.
    static constexpr uint32_t kMinWireSize = kBaseWireSize + 4 + 4 + 4 + 4;

    CMOXCustomField(enumMOXCustomFieldType type, const CZQString& name, const CZQString& fieldCode,
                    uint32_t orderNumber);
    // A definition with a record id and type alone (as file lists sort by it).
    CMOXCustomField(uint32_t recordID, enumMOXCustomFieldType type, const CZQString& name = CZQString());
    ~CMOXCustomField() override;

    // Base fields, then i32 type, name, field code, u32 order number; the
    // typed classes follow with their own fields.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    // A new definition of the same class, copied through the wire form.
    virtual CMOXCustomField* Clone() const;
    virtual bool IsDefaultValueSet() const;
    virtual void SetDefaultValueToNotSet(bool notSet);
    // A new value from the default, or null when the default is not set.
    virtual CMOXCustomFieldValue* CreateCFValueFromDefault() const;
    // False with the message set when the value breaks the field's limits.
    virtual bool IsCFValueValid(const CMOXCustomFieldValue* value, CZQString& message) const;

    // Makes this definition equal to another of the same class.
    void CopyFrom(const CMOXCustomField& other);

    CZQString GetFieldCodeWithPrePostfix() const;
    CZQString GetFieldCodeForEnvironmentVariable() const;
    CZQString GetCustomFieldFormatNameForType() const;
    static CZQString GetCustomFieldFormatNameForType(int32_t type);

    enumMOXCustomFieldType GetType() const { return m_type; }
    const CZQString& GetName() const { return m_name; }
    const CZQString& GetFieldCode() const { return m_fieldCode; }
    uint32_t GetOrderNumber() const { return m_orderNumber; }
    void SetName(const CZQString& name) { m_name = name; }
    void SetFieldCode(const CZQString& code) { m_fieldCode = code; }
    void SetOrderNumber(uint32_t order) { m_orderNumber = order; }

protected:
    enumMOXCustomFieldType m_type;
    CZQString m_name;
    CZQString m_fieldCode;
    uint32_t m_orderNumber;
};

class CMOXCustomTextField : public CMOXCustomField {
public:
    CMOXCustomTextField();
    CMOXCustomTextField(const CZQString& name, const CZQString& fieldCode, uint32_t orderNumber,
                        const CZQString& defaultText, int32_t maxLength, bool unused = false);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    bool IsDefaultValueSet() const override;
    void SetDefaultValueToNotSet(bool notSet) override;
    CMOXCustomFieldValue* CreateCFValueFromDefault() const override;
    bool IsCFValueValid(const CMOXCustomFieldValue* value, CZQString& message) const override;
    // The maximum length in decimal; reading takes the leading integer.
    virtual void SetLimitsFromDatabaseString(const CZQString& text);
    virtual CZQString BuildDatabaseLimitsString() const;

    CZQString m_defaultText;
    int32_t m_maxLength = 255;
};

class CMOXCustomIntField : public CMOXCustomField {
public:
    CMOXCustomIntField();
    CMOXCustomIntField(const CZQString& name, const CZQString& fieldCode, uint32_t orderNumber, int32_t defaultValue,
                       int32_t minimum, int32_t maximum, bool defaultNotSet);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    bool IsDefaultValueSet() const override;
    void SetDefaultValueToNotSet(bool notSet) override;
    CMOXCustomFieldValue* CreateCFValueFromDefault() const override;
    bool IsCFValueValid(const CMOXCustomFieldValue* value, CZQString& message) const override;
    // "min;max;" in decimal; reading sets the bounds that are present.
    virtual void SetLimitsFromDatabaseString(const CZQString& text);
    virtual CZQString BuildDatabaseLimitsString() const;

    int32_t m_default = 0;
    int32_t m_minimum = -2147483647;
    int32_t m_maximum = 2147483647;
    bool m_defaultNotSet = true;
};

class CMOXCustomFloatField : public CMOXCustomField {
public:
    CMOXCustomFloatField();
    CMOXCustomFloatField(const CZQString& name, const CZQString& fieldCode, uint32_t orderNumber, double defaultValue,
                         double minimum, double maximum, bool defaultNotSet);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    bool IsDefaultValueSet() const override;
    void SetDefaultValueToNotSet(bool notSet) override;
    CMOXCustomFieldValue* CreateCFValueFromDefault() const override;
    bool IsCFValueValid(const CMOXCustomFieldValue* value, CZQString& message) const override;
    // "%.15g;%.15g;"; reading sets the bounds that are present.
    virtual void SetLimitsFromDatabaseString(const CZQString& text);
    virtual CZQString BuildDatabaseLimitsString() const;

    double m_default = 0.0;
    double m_minimum = -1.7e308;
    double m_maximum = 1.7e308;
    bool m_defaultNotSet = true;
};

class CMOXCustomListField : public CMOXCustomField {
public:
    CMOXCustomListField();
    CMOXCustomListField(const CZQString& name, const CZQString& fieldCode, const CZQStringList& items,
                        uint32_t orderNumber, const CZQString& defaultItem, bool unused = false);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    // Appends the items read to the item list.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    bool IsDefaultValueSet() const override;
    void SetDefaultValueToNotSet(bool notSet) override;
    CMOXCustomFieldValue* CreateCFValueFromDefault() const override;
    bool IsCFValueValid(const CMOXCustomFieldValue* value, CZQString& message) const override;
    // "item,item,;default;" (empty for no items).
    virtual void SetMembersFromDatabaseString(const CZQString& text);
    virtual CZQString BuildDatabaseStringFromMembers() const;

    CZQString m_defaultItem;
    CZQStringList m_items;
};

class CMOXCustomMOXUserField : public CMOXCustomField {
public:
    CMOXCustomMOXUserField();
    CMOXCustomMOXUserField(const CZQString& name, const CZQString& fieldCode, uint32_t orderNumber,
                           const CZQString& defaultUser, bool unused = false);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    bool IsDefaultValueSet() const override;
    void SetDefaultValueToNotSet(bool notSet) override;
    CMOXCustomFieldValue* CreateCFValueFromDefault() const override;
    bool IsCFValueValid(const CMOXCustomFieldValue* value, CZQString& message) const override;

    CZQString m_defaultUser;
};

class CMOXCustomDateTimeField : public CMOXCustomField {
public:
    CMOXCustomDateTimeField();
    CMOXCustomDateTimeField(const CZQString& name, const CZQString& fieldCode, const CVRBaseDateTime* fixed,
                            int32_t dateType, int32_t timeType, int32_t relativeOption, int32_t relativeAmount,
                            int32_t minuteOffset, uint32_t orderNumber, bool includeTime, bool unused = false);
    // A definition with a record id and include-time flag alone.
    CMOXCustomDateTimeField(uint32_t recordID, bool includeTime, const CZQString& name = CZQString());
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    bool IsDefaultValueSet() const override;
    void SetDefaultValueToNotSet(bool notSet) override;
    CMOXCustomFieldValue* CreateCFValueFromDefault() const override;
    bool IsCFValueValid(const CMOXCustomFieldValue* value, CZQString& message) const override;

    // Whether the time of day is part of the field's values.
    bool IncludesTime() const { return m_includeTime; }

    bool m_includeTime = false;
    CMOXDateTimeMediator m_defaultRule;
};

class CMOXCustomCheckBoxField : public CMOXCustomField {
public:
    CMOXCustomCheckBoxField();
    CMOXCustomCheckBoxField(const CZQString& name, const CZQString& fieldCode, uint32_t orderNumber,
                            bool defaultChecked, bool unused = false);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    bool IsDefaultValueSet() const override;
    void SetDefaultValueToNotSet(bool notSet) override;
    CMOXCustomFieldValue* CreateCFValueFromDefault() const override;
    bool IsCFValueValid(const CMOXCustomFieldValue* value, CZQString& message) const override;

    bool m_defaultChecked = false;
};

// Owning list of definitions in record-id order. On the wire: u32 count, then
// per definition its i32 type code and its wire form.
class CMOXCustomFieldList : public CItemWithDBRecordIdList {
public:
    CMOXCustomFieldList();
    ~CMOXCustomFieldList() override;

    // A new empty definition of the type, or null outside 1 to 7.
    static CMOXCustomField* CreateCustomeFieldItem(int32_t type);

    // Replaces the contents; stops, returning false, at a type code it cannot
    // read (the rest of the buffer cannot be interpreted).
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    // Adds and takes ownership; false (caller keeps it) for null or, in the
    // unique form, a record id already present.
    bool AddCustomField(CMOXCustomField* field);
    bool AddCustomFieldIfUnique(CMOXCustomField* field);
    bool AddCustomFieldAndSetRecordID(CMOXCustomField* field);
    uint32_t GetNextFieldID() const;
    uint32_t GetNextOrderNumber() const;

    CMOXCustomField* FindCustomFieldWithFieldID(uint32_t id, uint32_t* index = nullptr) const;
    CMOXCustomField* FindCustomFieldWithFieldName(const CZQString& name) const;
    CMOXCustomField* FindCustomFieldWithFieldCode(const CZQString& code) const;
    const CMOXCustomField* FetchCustomFieldAt(uint32_t index) const;
    CMOXCustomField* FetchCustomFieldAtNonConst(uint32_t index) const;

    void SortByOrderNumber(bool ascending);
    // Empties target and fills it with copies of the definitions marked for
    // deletion.
    void GetDeletedCustomFields(CMOXCustomFieldList& target) const;
    // One value per definition whose default applies; the caller owns it.
    CMOXCustomFieldValueList* GetDefaultFieldValueList() const;

    void CopyFrom(const CMOXCustomFieldList& other);
    CMOXCustomFieldList* Clone() const;

    static CompareResult _CompareCustomFieldByOrderNum(void* a, void* b, void* ascending);
};
