// Dropdown contents per issue-tracker field: one element pairs a field record
// id with the choices that field offers; the list holds at most one element
// per field.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"
#include "foundation/records/CZQDropdownData.h"

class CZQReqBuffer;

class CFieldDropdownList {
public:
    static constexpr uint32_t kNoField = 0xFFFFFFFFu;

    CFieldDropdownList() = default;
    explicit CFieldDropdownList(uint32_t fieldRecordID) : m_fieldRecordID(fieldRecordID) {}
    CFieldDropdownList(const CFieldDropdownList&) = delete;
    CFieldDropdownList& operator=(const CFieldDropdownList&) = delete;
    virtual ~CFieldDropdownList();

    // u32 field record id, then the dropdown; reading appends to the
    // dropdown's entries.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    // Copies the id and appends the entries into target through the wire form.
    void Clone(CFieldDropdownList& target) const;

    uint32_t GetFieldRecordID() const { return m_fieldRecordID; }
    void SetFieldRecordID(uint32_t id) { m_fieldRecordID = id; }
    CZQDropdownData& GetDropdown() { return m_dropdown; }
    const CZQDropdownData& GetDropdown() const { return m_dropdown; }

private:
    uint32_t m_fieldRecordID = kNoField;
    CZQDropdownData m_dropdown;
};

class CListOfFieldDropdownList : public LList {
public:
    CListOfFieldDropdownList();
    CListOfFieldDropdownList(const CListOfFieldDropdownList&) = delete;
    CListOfFieldDropdownList& operator=(const CListOfFieldDropdownList&) = delete;
    ~CListOfFieldDropdownList() override;

    // Takes ownership and replaces (deleting) an element of the same field;
    // false, not taken, for null or the id 0xFFFFFFFF.
    bool AddValueToList(CFieldDropdownList* element);
    // Replaces the field's dropdown by a copy, or adds an element for it.
    bool SetValueInList(uint32_t fieldRecordID, const CZQDropdownData& dropdown);
    bool RemoveByFieldRecordID(uint32_t fieldRecordID);

    const CFieldDropdownList* FindByIndex(uint32_t index) const { return FindByIndexNonConstant(index); }
    CFieldDropdownList* FindByIndexNonConstant(uint32_t index) const;
    const CFieldDropdownList* FindByFieldRecordID(uint32_t id, uint32_t* index = nullptr) const {
        return FindByFieldRecordIDNonConstant(id, index);
    }
    CFieldDropdownList* FindByFieldRecordIDNonConstant(uint32_t id, uint32_t* index = nullptr) const;
    const CZQDropdownData* FindDropdownDataByFieldRecordID(uint32_t id, uint32_t* index = nullptr) const {
        return FindDropdownDataByFieldRecordIDNonConstant(id, index);
    }
    CZQDropdownData* FindDropdownDataByFieldRecordIDNonConstant(uint32_t id, uint32_t* index = nullptr) const;

    // i32 count, then the elements.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Reads a count (0 or less: nothing) and adds each element read; elements
    // already present stay unless one of the same field replaces them. False
    // when the data ends early.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    void EmptyListAndDeleteContents();
};
