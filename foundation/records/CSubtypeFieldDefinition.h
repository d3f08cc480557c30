// Per-subtype overrides of a field definition's required flag and default
// value, and the older field-default records kept for exchanging data with
// older item tables.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/records/CZQDropdownData.h"
#include "foundation/text/CZQString.h"

class CZQLookup;

class CSubtypeFieldDefinition : public CItemWithDBRecordId {
public:
    static constexpr uint32_t kNoDefaultValue = 0xFFFFFFFCu;

    CSubtypeFieldDefinition();
    CSubtypeFieldDefinition(uint32_t tableID, uint32_t subtypeID, bool required, uint32_t defaultValue,
                            uint32_t parentRecordID);
    ~CSubtypeFieldDefinition() override;

    // Base | u32 table | u32 subtype | bool required | u32 parent | u32 default.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    uint32_t GetTableID() const { return m_tableID; }
    void SetTableID(uint32_t id) { m_tableID = id; }
    uint32_t GetSubtypeID() const { return m_subtypeID; }
    void SetSubtypeID(uint32_t id) { m_subtypeID = id; }
    bool IsRequired() const { return m_required; }
    void SetRequired(bool required) { m_required = required; }
    uint32_t GetParentRecordID() const { return m_parentRecordID; }
    void SetParentRecordID(uint32_t id) { m_parentRecordID = id; }
    uint32_t GetDefaultValue() const { return m_defaultValue; }
    void SetDefaultValue(uint32_t value) { m_defaultValue = value; }

private:
    uint32_t m_tableID;
    uint32_t m_subtypeID;
    bool m_required;
    uint32_t m_parentRecordID;
    uint32_t m_defaultValue;
};

// Owning list kept sorted by table id, then subtype id (unsigned), by its
// inserts and Sort; a list read from the wire keeps the order it came in.
class CSubtypeFieldDefinitionList : public CItemWithDBRecordIdList {
public:
    CSubtypeFieldDefinitionList();
    ~CSubtypeFieldDefinitionList() override;

    CompareResult Compare(void* a, void* b) const override;
    void Sort() override;
    CItemWithDBRecordId* CreateNewItem() override;

    CSubtypeFieldDefinition* GetAt(uint32_t index) const {
        return static_cast<CSubtypeFieldDefinition*>(GetRecordAt(index));
    }
    // Removes and deletes, last to first, every item marked deleted that other
    // does not hold (same object).
    void SynchronizeDeletesWithList(const CSubtypeFieldDefinitionList* other);
};

// One field's legacy required flag and default.
class CPre7ZQFieldDefault {
public:
    CPre7ZQFieldDefault() = default;
    CPre7ZQFieldDefault(uint32_t fieldCode, bool required, bool defaultAllowed, uint32_t defaultValue)
        : m_fieldCode(fieldCode), m_required(required), m_defaultAllowed(defaultAllowed),
          m_defaultValue(defaultValue) {}
    virtual ~CPre7ZQFieldDefault();

    CPre7ZQFieldDefault* Clone() const;
    bool CanEditRequired() const { return true; }
    // u32 field code | bool required | bool default allowed | u32 default.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    uint32_t m_fieldCode = 0;
    bool m_required = false;
    bool m_defaultAllowed = false;
    uint32_t m_defaultValue = 0;

    static constexpr uint32_t kWireSize = 10;
};

// Owning list of legacy defaults, absent until the first item arrives.
// Lookups walk from the last item and take the first match by field code.
class CPre7ZQFieldDefaultList {
public:
    CPre7ZQFieldDefaultList() = default;
    CPre7ZQFieldDefaultList(const CPre7ZQFieldDefaultList&) = delete;
    CPre7ZQFieldDefaultList& operator=(const CPre7ZQFieldDefaultList&) = delete;
    ~CPre7ZQFieldDefaultList();

    void SetFieldDefault(uint32_t fieldCode, bool required, bool defaultAllowed, uint32_t defaultValue);
    CPre7ZQFieldDefault* GetFieldDefaultFor(uint32_t fieldCode) const;
    uint32_t GetFieldDefaultValueFor(uint32_t fieldCode) const;
    bool IsFieldRequired(uint32_t fieldCode) const;
    // Out untouched when there is no match.
    bool IsDefaultValueAllowedFor(uint32_t fieldCode, uint32_t* defaultValue) const;
    uint32_t GetCount() const;
    CPre7ZQFieldDefault* GetFieldDefaultByIndex(uint32_t index) const;
    bool DeleteFieldDefaultForFieldCode(uint32_t fieldCode);
    void ClearList();
    void CopyFromList(const CPre7ZQFieldDefaultList* other);
    CPre7ZQFieldDefaultList* Clone() const;
    bool HasList() const { return m_list != nullptr; }

    // i32 count, then per slot u8 1 + the default, or u8 0 for an empty slot.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

private:
    LList* m_list = nullptr;
};

// An editor row: a legacy default, the offered default values and a title.
class CPre7ZQFieldDefaultRow {
public:
    CPre7ZQFieldDefaultRow();
    CPre7ZQFieldDefaultRow(uint32_t fieldCode, bool required, bool defaultAllowed, uint32_t defaultValue,
                           const CZQString& title, CZQLookup* lookup);
    CPre7ZQFieldDefaultRow(const CPre7ZQFieldDefaultRow&) = delete;
    CPre7ZQFieldDefaultRow& operator=(const CPre7ZQFieldDefaultRow&) = delete;
    virtual ~CPre7ZQFieldDefaultRow();
    virtual void InitDateDrop(CZQDropdownData& dropdown);
    virtual void InitBlankDrop(CZQDropdownData& dropdown);
    virtual void InitDateTimeDrop(CZQDropdownData& dropdown);
    virtual void InitYesNoDrop(CZQDropdownData& dropdown);

    bool IsRequiredCheckboxEnabled() const { return true; }
    // Default fields | string title | dropdown | i16 value. The lookup is not written.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    CPre7ZQFieldDefault m_default;
    CZQDropdownData m_dropdown;
    CZQString m_title;
    int16_t m_value = 0;
    CZQLookup* m_lookup = nullptr;  // not owned
};

// Owning array of rows, created on first use.
class CPre7ZQFieldDefaultRowList {
public:
    CPre7ZQFieldDefaultRowList() = default;
    CPre7ZQFieldDefaultRowList(const CPre7ZQFieldDefaultRowList&) = delete;
    CPre7ZQFieldDefaultRowList& operator=(const CPre7ZQFieldDefaultRowList&) = delete;
    ~CPre7ZQFieldDefaultRowList();

    bool AddToList(CPre7ZQFieldDefaultRow* row);
    uint32_t GetCount() const;
    CPre7ZQFieldDefaultRow* GetFieldDefaultRowByIndex(uint32_t index) const;
    CPre7ZQFieldDefaultRow* GetFieldDefaultFor(uint32_t fieldCode) const;
    bool SetRequiredFor(uint32_t fieldCode, bool required);
    bool SetTitleFor(uint32_t fieldCode, const CZQString& title);
    bool SetFieldDefaultFor(uint32_t fieldCode, uint32_t defaultValue);

    // u32 count, then per slot u8 1 + the row, or u8 0. False (after the
    // count 0) when the array is absent.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Rows read are appended; empty slots add nothing.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

private:
    LList* m_rows = nullptr;
};
