// Field relationships between a parent and a child list field (which child
// values each parent value allows), and sets of record ids by key.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"
#include "foundation/records/CItemWithDBRecordId.h"

class CParentChildRule : public LList {
public:
    enum Kind : int32_t { kNotAllowed = 0, kOnlyAllowed = 1 };
    // Bytes of the smallest wire form (no child ids).
    static constexpr uint32_t kMinWireSize = 12;

    CParentChildRule();
    explicit CParentChildRule(uint32_t parentRecordID, int32_t kind = kNotAllowed);

    void AddChildRecordID(uint32_t id);
    bool IsChildRecordIDValid(uint32_t childID) const;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends the ids read; false when the count cannot fit in the bytes that remain.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    uint32_t GetChildRecordIDAt(uint32_t index) const;

    uint32_t m_parentRecordID = 0xFFFFFFFFu;
    int32_t m_kind = kNotAllowed;
};

class CRelationalFieldRecord : public CItemWithDBRecordId {
public:
    CRelationalFieldRecord();
    CRelationalFieldRecord(uint32_t parentKind, uint32_t childKind, int32_t parentFieldID, int32_t childFieldID);
    CRelationalFieldRecord(const CRelationalFieldRecord&) = delete;
    CRelationalFieldRecord& operator=(const CRelationalFieldRecord&) = delete;
    ~CRelationalFieldRecord() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    // Appends the rules read to those present.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    bool AddParentChildRule(CParentChildRule* rule);
    CParentChildRule* FindRuleFromParentRecordID(uint32_t parentValueID) const;
    void RemoveRuleFromList(uint32_t parentValueID);
    bool IsChildRecordIDValid(uint32_t parentValueID, uint32_t childValueID) const;
    void EmptyListAndDeleteContents();
    CRelationalFieldRecord* Clone() const;

    uint32_t GetRuleCount() const { return m_rules.GetCount(); }
    CParentChildRule* GetRuleAt(uint32_t index) const;

    uint32_t m_parentKind = 0;
    uint32_t m_childKind = 0;
    int32_t m_parentFieldID = 0;
    int32_t m_childFieldID = 0;

private:
    LList m_rules;
};

class CRelationalFieldRecordList : public LList {
public:
    CRelationalFieldRecordList();
    CRelationalFieldRecordList(const CRelationalFieldRecordList&) = delete;
    CRelationalFieldRecordList& operator=(const CRelationalFieldRecordList&) = delete;
    ~CRelationalFieldRecordList() override;

    // Deletes the records only when the list owns them, then empties it;
    // EmptyListAndDeleteContents and DeleteFieldRelationshipAtIndex do the
    // same, so a sub-list never deletes another list's records.
    void Clear() override;
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    // Replaces the records (deleting those it owns) and owns the records
    // read; false when the count cannot fit in the bytes that remain.
    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    bool AddRecord(CRelationalFieldRecord* record);
    CRelationalFieldRecord* GetRecordAt(uint32_t index) const;
    int32_t FindParentIDFromChildID(uint32_t kind, int32_t childFieldID) const;
    CRelationalFieldRecord* GetParentChildRelationFromChildID(uint32_t kind, int32_t childFieldID) const;
    int32_t FindRootLevelParentFieldID(uint32_t kind, int32_t fieldID) const;
    bool IsFieldAParent(uint32_t kind, int32_t fieldID) const;
    // New non-owning list (caller deletes it) or null.
    LList* GetListOfImmediateChildren(uint32_t kind, int32_t parentFieldID) const;
    // New list of 4-byte ids (caller deletes it) or null.
    LList* GetListOfRootParentFieldIDs(uint32_t kind) const;
    LList* GetListOfUniqueParentFieldIDs() const;
    void GetSubListForEntity(CRelationalFieldRecordList& out, uint32_t kind) const;
    CRelationalFieldRecordList* GetSubListForEntity(uint32_t kind) const;
    uint32_t GetSubListCount(uint32_t parentKind, uint32_t childKind) const;
    uint32_t GetNonDeletedCount() const;
    void DeleteFieldRelationshipAtIndex(uint32_t index);
    void EmptyListAndDeleteContents();
    CRelationalFieldRecordList* Clone() const;

    bool GetOwnsRecords() const { return m_owns; }
    void SetOwnsRecords(bool owns) { m_owns = owns; }

private:
    bool m_owns = true;
};

// An ascending set of values under a key.
class CRecIDListKeyList {
public:
    explicit CRecIDListKeyList(uint32_t key);
    void InsertSorted(uint32_t value);
    bool Contains(uint32_t value) const;
    uint32_t GetKey() const { return m_key; }
    const LList& GetValues() const { return m_values; }

private:
    uint32_t m_key;
    LList m_values;
};

// Orders key lists by key (a null item counts as key 0).
class CRecIDListKeyListComparator : public LComparator {
public:
    int32_t Compare(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    bool IsEqualTo(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    int32_t CompareToKey(const void* item, uint32_t size, const void* key) const override;
    bool IsEqualToKey(const void* item, uint32_t size, const void* key) const override;
    static uint32_t GetKeyFromItem(const void* item);
    static uint32_t GetKeyFromKey(const void* key);
};

class CRecIDListKeyMap {
public:
    CRecIDListKeyMap();
    CRecIDListKeyMap(const CRecIDListKeyMap&) = delete;
    CRecIDListKeyMap& operator=(const CRecIDListKeyMap&) = delete;
    ~CRecIDListKeyMap();

    void InsertSorted(uint32_t key, uint32_t value);
    bool Contains(uint32_t key, uint32_t value) const;
    CRecIDListKeyList* FetchListBy(uint32_t key) const;
    bool IsEmpty() const { return m_lists.GetCount() == 0; }
    void Clear();

private:
    LList m_lists;
    CRecIDListKeyListComparator m_comparator;
};
