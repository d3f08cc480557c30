// Display names of the renamable issue-tracker terms (issues, test cases,
// requirements; capitalised or lower case, singular or plural) and the field
// codes ("%DFLS_L%" and the like) that client texts carry in their place.
#pragma once

#include <cstdint>

#include "foundation/containers/USortedList.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

// One renamable term: its fixed id, field code and default name.
struct MOXRenamableTerm {
    uint32_t id;
    const char* fieldCode;
    const char* defaultName;
};

// The twelve renamable terms, in their fixed order.
constexpr uint32_t kMOXRenamableTermCount = 12;
const MOXRenamableTerm* GetMOXRenamableTerms();
// The term of an id; null for an id outside the table.
const MOXRenamableTerm* FindMOXRenamableTerm(uint32_t id);

// Wire form: u32 term id, string display name.
class CMOXFieldDisplayName {
public:
    CMOXFieldDisplayName() = default;
    CMOXFieldDisplayName(uint32_t id, const CZQString& name) : m_id(id), m_displayName(name) {}
    virtual ~CMOXFieldDisplayName() = default;

    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Copies through the wire form.
    void CopyFrom(const CMOXFieldDisplayName& other);

    // The field code of this entry's id; null outside the table.
    const char* GetFieldCode() const { return GetFieldCodeByID(m_id); }
    static const char* GetFieldCodeByID(uint32_t id);

    uint32_t GetID() const { return m_id; }
    void SetID(uint32_t id) { m_id = id; }
    const CZQString& GetDisplayName() const { return m_displayName; }
    void SetDisplayName(const CZQString& name) { m_displayName = name; }

    uint32_t m_id = 0;
    CZQString m_displayName;
};

// Owns its entries, kept sorted by term id (unsigned). Wire form: u32 count,
// then each entry.
class CMOXFieldDisplayNameList : public USortedList {
public:
    CMOXFieldDisplayNameList() = default;
    CMOXFieldDisplayNameList(const CMOXFieldDisplayNameList&) = delete;
    CMOXFieldDisplayNameList& operator=(const CMOXFieldDisplayNameList&) = delete;
    ~CMOXFieldDisplayNameList() override;

    CompareResult Compare(void* a, void* b) const override;

    // Empties the list first. False when the wire form was short; what was
    // read completely is kept.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Replaces this list's entries by copies of the other's, through the wire form.
    void CopyFrom(const CMOXFieldDisplayNameList& other);
    void EmptyListAndDeleteContents();

    // Null when the list does not hold the id.
    CMOXFieldDisplayName* GetDisplayNameByID(uint32_t id) const;
    // 1-based; null out of range.
    CMOXFieldDisplayName* GetDisplayNameAt(uint32_t index) const {
        return static_cast<CMOXFieldDisplayName*>(At(index));
    }
    // Inserts at the sorted place; the list takes ownership.
    void AddDisplayName(CMOXFieldDisplayName* entry);
    // Fills an empty list with the twelve default names, in table order.
    void AddDefaultNames();

    // Replaces every field code in text by the list's name for its term, or
    // the default name when the list (or list itself) is missing; with
    // shownNames, a name from the list in its shown form (ZQShownName).
    static void ReplaceRenamableFieldCodesInCZQString(CZQString& text, const CMOXFieldDisplayNameList* list,
                                                      bool shownNames = false);
};
