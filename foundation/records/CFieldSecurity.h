// Field security: which fields of an issue-tracker table a user may edit,
// only read, or not see, for adding an item and for viewing or editing one,
// in general and per item subtype (a subtype's entries replace the general
// ones for that subtype).
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"
#include "foundation/records/CItemWithDBRecordId.h"

class CFieldSecurity {
public:
    enum Restriction : int16_t { kEditable = 0, kReadOnly = 1, kHidden = 2 };
    enum Mode : int16_t { kAdd = 1, kViewEdit = 2 };

    CFieldSecurity() = default;
    CFieldSecurity(uint32_t tableID, int32_t composite, int16_t mode, int16_t restriction)
        : m_tableID(tableID), m_composite(composite), m_mode(mode), m_restriction(restriction) {}
    virtual ~CFieldSecurity();

    // u32 table | i32 composite | i16 mode | i16 restriction.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    uint32_t m_tableID = 0;
    int32_t m_composite = 0;
    int16_t m_mode = 0;
    int16_t m_restriction = 0;
};

class CSubtypeFieldSecurity : public CItemWithDBRecordId {
public:
    CSubtypeFieldSecurity();
    CSubtypeFieldSecurity(uint32_t tableID, uint32_t subtypeID);
    CSubtypeFieldSecurity(const CSubtypeFieldSecurity&) = delete;
    CSubtypeFieldSecurity& operator=(const CSubtypeFieldSecurity&) = delete;
    ~CSubtypeFieldSecurity() override;

    // Base | u32 table | u32 subtype | i32 count | per slot u8 1 + entry or u8 0.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    // Takes ownership of list (may be null), destroying the old entries.
    void SetFieldSecurityList(LList* list);
    // Nothing for table 0; restriction 0 removes the entry.
    void SetFieldSecurity(uint32_t table, int32_t composite, int16_t mode, int16_t restriction);
    LList* GetEntries() const { return m_entries; }
    uint32_t GetEntryCount() const { return m_entries != nullptr ? m_entries->GetCount() : 0; }
    CFieldSecurity* GetEntryAt(uint32_t index) const;

    uint32_t m_tableID;
    uint32_t m_subtypeID;

private:
    LList* m_entries;
};

// Owning list of subtype records, sorted by table id then subtype id.
class CSubtypeFieldSecurityList : public CItemWithDBRecordIdList {
public:
    CSubtypeFieldSecurityList();
    ~CSubtypeFieldSecurityList() override;

    CompareResult Compare(void* a, void* b) const override;
    void Sort() override;
    CItemWithDBRecordId* CreateNewItem() override;

    CSubtypeFieldSecurity* GetAt(uint32_t index) const {
        return static_cast<CSubtypeFieldSecurity*>(GetRecordAt(index));
    }
    // Removes the first new, deleted item with record's table and subtype.
    void RemoveNewSubtypeFieldSecurityItem(const CSubtypeFieldSecurity* record, bool destroy);
    // Every non-deleted record gets the new-record id.
    void InvalidateRecordIDForDuplicate();
    void SynchronizeDeletesWithList(const CSubtypeFieldSecurityList* other);
};

class CFieldSecurityList {
public:
    static constexpr uint32_t kAllSubtypes = 0x7FFFFFFEu;

    CFieldSecurityList();
    CFieldSecurityList(const CFieldSecurityList& other);
    CFieldSecurityList& operator=(const CFieldSecurityList&) = delete;
    virtual ~CFieldSecurityList();

    CFieldSecurityList* Clone() const;
    void CopyFromList(const CFieldSecurityList* other);
    // Both parts become absent.
    void ClearList();
    uint32_t GetCount() const;
    CFieldSecurity* GetFieldSecurityByIndex(uint32_t index) const;
    // Clears both parts and fills a new general list with copies.
    void CopyFromFieldRestrictionList(const LList& entries);
    void CreateRestrictionsListIfNotExist();

    // Event tables are mapped to their main tables; others stay.
    static uint32_t MapEventTableIDToMainTableIDIfNeeded(uint32_t table);

    int16_t GetFieldRestrictionFor(uint32_t table, uint32_t composite, int16_t mode, uint32_t subtype,
                                   bool leastRestrictive) const;
    bool IsFieldHiddenForAdd(uint32_t table, uint32_t composite, uint32_t subtype) const;
    bool IsFieldHiddenForViewEdit(uint32_t table, uint32_t composite, uint32_t subtype) const;
    bool IsFieldHiddenForAddAndViewEdit(uint32_t table, uint32_t composite, uint32_t subtype) const;
    bool IsFieldEditableForAdd(uint32_t table, uint32_t composite, uint32_t subtype) const;
    bool IsFieldEditableForViewEdit(uint32_t table, uint32_t composite, uint32_t subtype) const;
    bool IsFieldEditableForAddAndViewEdit(uint32_t table, uint32_t composite, uint32_t subtype) const;
    bool IsFieldReadOnlyForAdd(uint32_t table, uint32_t composite, uint32_t subtype) const;
    bool IsFieldReadOnlyForViewEdit(uint32_t table, uint32_t composite, uint32_t subtype) const;
    bool IsFieldReadOnlyForAddAndViewEdit(uint32_t table, uint32_t composite, uint32_t subtype) const;
    // View mode 0 or 3: add; 1 or 2: view/edit; other values: both.
    bool IsFieldHiddenForMode(uint32_t table, uint32_t composite, int viewMode, uint32_t subtype) const;
    bool IsFieldEditableForMode(uint32_t table, uint32_t composite, int viewMode, uint32_t subtype) const;
    bool IsFieldReadOnlyForMode(uint32_t table, uint32_t composite, int viewMode, uint32_t subtype) const;
    bool IsFieldVisibleInReports(uint32_t table, uint32_t composite) const;
    // composites: an array of 4-byte values.
    bool IsAnyFieldHiddenForViewEdit(uint32_t table, const LArray& composites, uint32_t subtype) const;
    bool IsAnyFieldHiddenForMode(uint32_t table, const LArray& composites, int viewMode, uint32_t subtype,
                                 const uint32_t* owner) const;
    bool IsAnyFieldHidden(const uint32_t* composites, int count, uint32_t table, uint32_t subtype, int16_t mode,
                          bool leastRestrictive) const;

    void SetFieldSecurity(uint32_t table, uint32_t composite, int16_t mode, int16_t restriction, uint32_t subtype);
    void CreateSubtype(uint32_t table, uint32_t subtype);
    void DeleteSubtype(uint32_t table, uint32_t subtype);
    bool DeleteSubtypeFieldSecurityForSubtype(uint32_t table, uint32_t subtype);
    bool IsSubtypeInUse(uint32_t table, uint32_t subtype) const;
    CSubtypeFieldSecurity* GetSubtypeFieldSecurity(uint32_t table, uint32_t subtype, bool skipDeleted) const;
    CSubtypeFieldSecurityList* GetSubtypeList() const { return m_subtypes; }

    // General entries; then, unless generalOnly, the subtype record list (i32 0 when absent).
    bool WriteToReqBuffer(CZQReqBuffer& buffer, bool generalOnly = false) const;
    // Always reads both parts.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

private:
    // Restriction per view mode: <0 add, >0 view/edit, 0 both.
    int ModeKind(int viewMode) const;
    bool RestrictionIs(uint32_t table, uint32_t composite, int16_t mode, uint32_t subtype, int16_t value) const;

    CSubtypeFieldSecurityList* m_subtypes;
    LList* m_general = nullptr;
};
