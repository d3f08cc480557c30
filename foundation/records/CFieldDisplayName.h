// Display names of fields keyed by field id, and named value lists.
#pragma once

#include <cstdint>

#include "foundation/containers/USortedList.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/text/CZQString.h"

class CFieldDisplayName : public CItemWithDBRecordId {
public:
    CFieldDisplayName() = default;
    CFieldDisplayName(uint32_t fieldID, const CZQString& name) : CItemWithDBRecordId(fieldID), m_displayName(name) {}

    // Nothing is written or read when the buffer holds no storage.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    CFieldDisplayName* Clone() const;

    CZQString m_displayName;
};

// Owned names ordered by field id.
class CFieldDisplayNameList : public USortedList {
public:
    CFieldDisplayNameList();
    CFieldDisplayNameList(const CFieldDisplayNameList&) = delete;
    CFieldDisplayNameList& operator=(const CFieldDisplayNameList&) = delete;
    ~CFieldDisplayNameList() override;

    CompareResult Compare(void* a, void* b) const override;

    void AddDisplayName(uint32_t fieldID, const CZQString& text);
    // Appends; callers append in ascending id order.
    void AddDisplayNameUnsorted(uint32_t fieldID, const CZQString& text);
    CFieldDisplayName* GetFieldDisplayName(uint32_t fieldID) const;
    CFieldDisplayName* GetDisplayNameObject(uint32_t fieldID) const { return GetFieldDisplayName(fieldID); }
    const CZQString* GetDisplayName(uint32_t fieldID) const;
    const CZQString& GetSafeDisplayName(uint32_t fieldID) const;

    // i32 count, then each name.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Inserts the names read at their ordered places; false when the count
    // cannot fit in the bytes that remain.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    CFieldDisplayNameList* Clone() const;
    void EmptyListAndDeleteContents();

    CFieldDisplayName* GetNameAt(uint32_t index) const { return static_cast<CFieldDisplayName*>(At(index)); }
    void SetOwnsNames(bool owns) { m_owns = owns; }

private:
    bool m_owns = true;
};

// A named value list.
class CFieldItemValueListName : public CItemWithDBRecordId {
public:
    CFieldItemValueListName() = default;
    CFieldItemValueListName(const CFieldItemValueListName& other);
    CFieldItemValueListName& operator=(const CFieldItemValueListName& other);

    // 0 or a record id with the top bit set.
    bool IsNewDBRecordID() const override;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    CFieldItemValueListName* Clone() const;

    CZQString m_name;
};

class CFieldItemValueListNameList : public CItemWithDBRecordIdList {
public:
    CItemWithDBRecordId* CreateNewItem() override;
    CompareResult Compare(void* a, void* b) const override;

    void CopyFromList(const CFieldItemValueListNameList& source, bool includeDeleted);
    void Sort(int sortMember);
    void Sort() override;

    int GetSortMember() const { return m_sortMember; }

private:
    int m_sortMember = 0;
};
