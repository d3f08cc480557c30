// Containers of field definitions: the owning record list with its lookups,
// the editing pair (edit objects and their list) that keeps custom field
// positions in order, the non-owning read-only vector with its sort modes,
// the uniqueness check of names, long labels and field codes, and the
// allocation of the next free custom field id.
//
// A definition belongs to table T and owner O either strictly (table T,
// owner O) or with link sharing (owner O, and table T or a link-table owner
// from 2001 to 3000, whose fields every table shares).
#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "foundation/datetime/VRStlUtils.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/records/CZQFieldDefinition.h"

class CZQFieldDefinitionReadOnlyList;

class CZQFDefUniquenessCheckResults {
public:
    bool m_fieldNameUnique = true;
    bool m_longLabelUnique = true;
    bool m_fieldCodeUnique = true;
    bool AllUnique() const { return m_fieldNameUnique && m_longLabelUnique && m_fieldCodeUnique; }
};

class CZQFieldDefinitionSortHelper {
public:
    enum SortMode : int {
        kByPosition = 0,
        kByLongLabel = 1,
        kByFieldID = 2,
        kByCompositeID = 3,
        kByCompositeIDTextImportExport = 4,
    };
    CZQFieldDefinitionSortHelper(int mode, bool ascending) : m_mode(mode), m_ascending(ascending) {}
    // -1, 0 or 1; a descending helper reverses every answer.
    int CompareFieldDefinitions(const CZQFieldDefinition* a, const CZQFieldDefinition* b) const;
    static int CompareByPosition(const CZQFieldDefinition* a, const CZQFieldDefinition* b);
    bool operator()(const CZQFieldDefinition* a, const CZQFieldDefinition* b) const {
        return CompareFieldDefinitions(a, b) < 0;
    }

    int m_mode;
    bool m_ascending;
};

class CZQFieldDefinitionList : public CItemWithDBRecordIdList {
public:
    explicit CZQFieldDefinitionList(uint32_t scope = 0);
    ~CZQFieldDefinitionList() override;

    CItemWithDBRecordId* CreateNewItem() override;
    // u32 scope, then the record list.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    // A new list of the same class copied through a request buffer.
    virtual CZQFieldDefinitionList* Clone() const;
    // Appends a complete copy of every definition; false for null.
    virtual bool CloneFrom(const CZQFieldDefinitionList* source);
    virtual bool CloneFrom(const CZQFieldDefinitionList* source, uint32_t table, uint32_t owner);
    // Inserts in sorted position; false for null and for a composite id the
    // registered application refuses (the caller keeps that definition).
    virtual bool AddFieldDefinitionToList(CZQFieldDefinition* definition);
    virtual CZQFieldDefinition* FetchFieldDefinition(uint32_t table, uint32_t owner, int16_t fieldID,
                                                     bool skipDeleted) const;
    virtual CZQFieldDefinition* FetchFieldDefinition(uint32_t table, uint32_t composite) const;
    virtual CZQFieldDefinition* FetchFieldDefinitionByDBRecordID(uint32_t table, uint32_t recordID) const;
    virtual CZQFieldDefinition* FetchFieldDefinitionByFieldPosition(uint32_t table, uint32_t owner,
                                                                    uint32_t position) const;
    virtual CZQFieldDefinition* FetchFieldDefinitionByFieldName(uint32_t table, const CZQString& name) const;
    virtual CZQFieldDefinition* FetchFieldDefinitionByFieldName(uint32_t table, uint32_t owner,
                                                                const CZQString& name) const;
    virtual CZQFieldDefinition* FetchFieldDefinitionByFieldLongName(uint32_t table, uint32_t owner,
                                                                    const CZQString& label) const;
    virtual CZQFieldDefinition* FetchFieldDefinitionByFieldLongName(uint32_t table, const CZQString& label) const;
    // Record id, or 0xFFFFFFFF when not found.
    virtual uint32_t GetFieldRecordIDByFieldID(uint32_t table, uint32_t owner, int16_t fieldID) const;
    // Field id of the first active, non-deleted definition with the code
    // (case-sensitive); 0 and found false when none. With stripDelimiters the
    // first and last byte of the code are removed first.
    virtual int16_t FetchFieldIDByFieldCode(const CZQString& code, bool stripDelimiters, bool& found,
                                            uint32_t* owner) const;

    bool GetFieldName(uint32_t table, uint32_t owner, int16_t fieldID, CZQString& name, bool skipDeleted) const;
    int16_t GetMaximumFieldID() const;
    uint16_t GetCustomFieldDefinitionCount(uint32_t table, uint32_t owner) const;
    // Lowest free custom id from 300 to 399 for the owner; -1 when all are used.
    int16_t GetNextCustomFieldID(uint32_t owner) const;
    void SortByFieldID();
    void SortByOwnerThenPosition();
    bool CheckFieldUniqueness(const CZQFieldDefinition* definition, CZQFDefUniquenessCheckResults& results,
                              uint32_t excludeRecordID) const;
    bool AreFieldMembersUnique(const CZQFieldDefinition* definition, const CZQFieldDefinitionReadOnlyList* readOnly,
                               CZQString& errors, uint32_t excludeRecordID) const;
    bool AreCustomFieldPositionsContiguous() const;
    bool IsSubtypeInUse(uint32_t table, uint32_t subtype) const;
    void CreateSubtype(uint32_t table, uint32_t subtype);
    void DeleteSubtype(uint32_t table, uint32_t subtype, bool remove);

    CZQFieldDefinition* GetDefinitionAt(uint32_t index) const {
        return static_cast<CZQFieldDefinition*>(GetRecordAt(index));
    }
    uint32_t GetScope() const { return m_scope; }
    void SetScope(uint32_t scope) { m_scope = scope; }

protected:
    // An empty list of the same class.
    virtual CZQFieldDefinitionList* NewEmptyList() const;
    // A copy of one source definition for CloneFrom.
    virtual CZQFieldDefinition* CopyForCloneFrom(const CZQFieldDefinition& source) const;

    uint32_t m_scope;
};

// A field definition with usage information for a field-definition editor.
class CZQFieldDefinitionEditObj : public CZQFieldDefinition {
public:
    CZQFieldDefinitionEditObj();
    // Copies the definition through a request buffer; edit members initial.
    explicit CZQFieldDefinitionEditObj(const CZQFieldDefinition& definition);
    ~CZQFieldDefinitionEditObj() override;

    void Clear() override;
    // Every record id with the top bit set.
    bool IsNewDBRecordID() const override;
    // Definition form, five usage bools, i32 window placement, two id sets
    // (u32 count, then the values ascending).
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    // Inserts the set values without emptying the sets first.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    // The definition part only; edit members initial.
    CZQFieldDefinition* Clone() const override;

    bool CanFieldBeDeleted() const;
    void GetFieldCannotBeDeletedErrStr(CZQString& out) const;
    static void GetNoMultiSelectDueToFieldRelationshipParentError(CZQString& out);
    bool PopupListMayBeMapped() const { return false; }
    void ClearOutputAndTabularMappings() {}
    void CacheCurrentValues();
    bool DidShortNameChange() const;
    bool IsOriginalShortName(const CZQString& name) const;
    bool NeedToClearPopupReferences() const;

    bool m_usedInHistoricalInfo = false;
    bool m_usedInReports = false;
    bool m_usedInFilters = false;
    bool m_usage4 = false;
    bool m_usage5 = true;
    int32_t m_windowPlacement = 1;
    uint8_t m_byte1 = 0;
    std::set<uint32_t> m_idSet1;
    std::set<uint32_t> m_idSet2;
    uint8_t m_byte2 = 0;

private:
    struct Cached {
        CZQString fieldName;
        int16_t type;
        uint32_t format;
        uint32_t optionFlags;
        uint32_t listReference;
    };
    void ResetEditMembers();
    std::unique_ptr<Cached> m_cached;
};

class CZQFieldDefinitionListEditObj : public CZQFieldDefinitionList {
public:
    explicit CZQFieldDefinitionListEditObj(uint32_t scope = 0);
    ~CZQFieldDefinitionListEditObj() override;

    CItemWithDBRecordId* CreateNewItem() override;
    // Appends an edit object built from each definition (edit members initial).
    bool CloneFrom(const CZQFieldDefinitionList* source) override;
    bool CloneFrom(const CZQFieldDefinitionList* source, uint32_t table, uint32_t owner) override;
    bool AddFieldDefinitionToList(CZQFieldDefinitionEditObj* definition);

    CZQFieldDefinitionEditObj* GetEditObjAt(uint32_t index) const {
        return static_cast<CZQFieldDefinitionEditObj*>(GetRecordAt(index));
    }
    CZQFieldDefinitionEditObj* FetchFieldDefinitionEditObjByDBRecordID(uint32_t table, uint32_t recordID) const;
    CZQFieldDefinitionEditObj* FetchFieldDefinitionEditObjByFieldID(uint32_t table, uint32_t owner,
                                                                     int16_t fieldID) const;
    CZQFieldDefinitionEditObj* FetchFieldDefinitionEditObjByFieldName(uint32_t table, uint32_t owner,
                                                                       const CZQString& name) const;
    CZQFieldDefinitionEditObj* FetchFieldDefinitionEditObjByFieldPosition(uint32_t table, uint32_t owner,
                                                                           uint32_t position) const;
    void UpdateOwnerIDs(uint32_t oldOwner, uint32_t newOwner);
    // skipIndex is 1-based; 0 skips nothing.
    bool FieldNameExistsInList(const CZQString& name, uint32_t skipIndex) const;
    bool IsNameDuplicate(const CZQString& name) const { return FieldNameExistsInList(name, 0); }
    uint32_t GetNonDeletedCustomFieldCount(bool allOwners) const;
    uint32_t GetCountOfFieldsOnMainWindow() const;
    void ReOrder();
    void FieldOrderValueChanged(CZQFieldDefinitionEditObj* definition, uint32_t previousPosition);

protected:
    CZQFieldDefinitionList* NewEmptyList() const override;
    CZQFieldDefinition* CopyForCloneFrom(const CZQFieldDefinition& source) const override;
};

// A vector of definitions, owned only when read from a request buffer.
// Indices are 1-based; 0x7FFFFFFF means the last item.
class CZQFieldDefinitionReadOnlyList {
public:
    CZQFieldDefinitionReadOnlyList();
    CZQFieldDefinitionReadOnlyList(const CZQFieldDefinitionReadOnlyList&) = delete;
    CZQFieldDefinitionReadOnlyList& operator=(const CZQFieldDefinitionReadOnlyList&) = delete;
    ~CZQFieldDefinitionReadOnlyList();

    // Clears, then reads u32 count and the definitions; owns them when the
    // count is not 0. A definition the registered application refuses is
    // read and dropped.
    bool ReadFromReqBuff(CZQReqBuffer& buffer);
    bool WriteToReqBuff(CZQReqBuffer& buffer) const;
    // Deletes owned definitions and empties; the owns flag is kept.
    void Clear();
    // The caller keeps ownership; false for null and for a composite id the
    // registered application refuses.
    bool AddFieldDefinitionToList(const CZQFieldDefinition* definition);
    uint32_t GetCount() const { return static_cast<uint32_t>(m_items.size()); }
    bool FetchItemAt(uint32_t index, const CZQFieldDefinition*& out) const;
    const CZQFieldDefinition* At(uint32_t index) const;
    void ReserveSpaceForAdditionalItems(uint32_t n);
    uint32_t InsertItemsAt(uint32_t count, uint32_t index, const CZQFieldDefinition* item);
    void RemoveItemsAt(uint32_t count, uint32_t start);
    bool OwnsItems() const { return m_items.OwnsItems(); }

    const CZQFieldDefinition* FetchFieldDefinitionByDBRecordID(uint32_t table, uint32_t recordID) const;
    const CZQFieldDefinition* FetchFieldDefinition(uint32_t table, uint32_t owner, int16_t fieldID,
                                                   bool skipDeleted) const;
    const CZQFieldDefinition* FetchFieldDefinition(uint32_t table, uint32_t composite) const;
    const CZQFieldDefinition* FetchFieldDefinitionByFieldPosition(uint32_t table, uint32_t owner,
                                                                  uint32_t position) const;
    uint16_t GetCustomFieldDefinitionCount(uint32_t table, uint32_t owner) const;
    const CZQFieldDefinition* FetchFieldDefinitionByFieldName(uint32_t table, const CZQString& name) const;
    const CZQFieldDefinition* FetchFieldDefinitionByFieldLongName(uint32_t table, uint32_t owner,
                                                                  const CZQString& label) const;
    bool GetFieldName(uint32_t table, uint32_t owner, int16_t fieldID, CZQString& name, bool skipDeleted) const;
    uint32_t GetFieldRecordIDByFieldID(uint32_t table, uint32_t owner, int16_t fieldID) const;
    int16_t GetNextCustomFieldID(uint32_t owner) const;

    void SortByFieldPosition();
    void SortByLongName();
    void SortByFieldID();
    void SortByCompositeFieldID();
    void SortByCompositeFieldIDTextImportExport();
    void Sort(const CZQFieldDefinitionSortHelper& helper);

    bool CheckFieldUniqueness(const CZQFieldDefinition* definition, CZQFDefUniquenessCheckResults& results,
                              uint32_t excludeRecordID) const;

    const std::vector<const CZQFieldDefinition*>& Items() const { return m_items; }

private:
    CVRVector<const CZQFieldDefinition> m_items;
};
