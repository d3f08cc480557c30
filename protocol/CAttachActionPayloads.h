// The action lists of the server attach requests: a file version or a
// changelist linked to defects (by record id) or to core items (by table code
// and record id), and the attach-or-detach form for changelists. Each record
// writes its fields in a fixed order without tags; each list writes a count
// (signed for the two defect lists, where a count of 0 or less reads nothing)
// and then its actions. Reading appends; a list cut short reads false.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CZQDropdownData.h"
#include "foundation/text/CZQString.h"
#include "protocol/CAttachItemIdentifierList.h"
#include "records/MOXOwnedRowArray.h"
#include "records/MOXRecordCopy.h"

class CZQReqBuffer;

// Defect record ids: u32 count, then the ids.
class CAttachDefectIds {
public:
    uint32_t GetCount() const { return static_cast<uint32_t>(m_ids.size()); }
    // 1-based; 0xFFFFFFFF outside the list.
    uint32_t At(uint32_t index) const;
    void Append(uint32_t id) { m_ids.push_back(id); }
    void Write(CZQReqBuffer& buffer) const;
    // Appends; false when cut short.
    bool Read(CZQReqBuffer& buffer);
    std::vector<uint32_t> m_ids;
};

class CAttachMOXChangelistToDefect {
public:
    CAttachMOXChangelistToDefect() = default;
    CAttachMOXChangelistToDefect(const CZQString& first, const CZQString& second, uint32_t id, uint32_t defectID);
    CAttachMOXChangelistToDefect(const CAttachMOXChangelistToDefect& other) { *this = other; }
    CAttachMOXChangelistToDefect& operator=(const CAttachMOXChangelistToDefect& other);
    virtual ~CAttachMOXChangelistToDefect() = default;
    uint32_t GetDefectRecordID(uint32_t index) const { return m_defects.At(index); }
    // Defects, text list, u32 id, first text, second text, bool flag.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    CAttachDefectIds m_defects;
    CZQStringList m_texts;
    uint32_t m_id = 0xFFFFFFFFu;
    CZQString m_firstText;
    CZQString m_secondText;
    bool m_flag = false;
};

// Core-item operations shared by the records that carry an identifier list.
class CAttachCoreItems {
public:
    // Appends without checking for duplicates.
    bool AddItem(uint32_t tableCode, uint32_t recordID) { return m_items.AppendIdentifier(tableCode, recordID); }
    const CAttachItemIdentifier* GetItemIdentifier(uint32_t index) const { return m_items.GetIdentifierAt(index); }
    bool IsItemInList(uint32_t tableCode, uint32_t recordID) const {
        return m_items.IsIdentifierInList(tableCode, recordID);
    }
    void EmptyIdentifierList() { m_items.Empty(); }
    CAttachItemIdentifierList m_items;
};

class CAttachMOXChangelistToCoreItem : public CAttachCoreItems {
public:
    CAttachMOXChangelistToCoreItem() = default;
    CAttachMOXChangelistToCoreItem(const CZQString& first, const CZQString& second, uint32_t id)
        : m_id(id), m_firstText(first), m_secondText(second) {}
    CAttachMOXChangelistToCoreItem(const CAttachMOXChangelistToCoreItem&) = delete;
    CAttachMOXChangelistToCoreItem& operator=(const CAttachMOXChangelistToCoreItem&) = delete;
    virtual ~CAttachMOXChangelistToCoreItem() = default;
    // u32 id, first text, second text, bool flag, text list, items.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    uint32_t m_id = 0xFFFFFFFFu;
    CZQString m_firstText;
    CZQString m_secondText;
    bool m_flag = false;
    CZQStringList m_texts;
};

class CAttachDetachMOXChangelistToCoreItem : public CAttachCoreItems {
public:
    CAttachDetachMOXChangelistToCoreItem() = default;
    CAttachDetachMOXChangelistToCoreItem(const CZQString& first, const CZQString& second, uint32_t id, bool secondFlag)
        : m_id(id), m_firstText(first), m_secondText(second), m_secondFlag(secondFlag) {}
    CAttachDetachMOXChangelistToCoreItem(const CAttachDetachMOXChangelistToCoreItem&) = delete;
    CAttachDetachMOXChangelistToCoreItem& operator=(const CAttachDetachMOXChangelistToCoreItem&) = delete;
    virtual ~CAttachDetachMOXChangelistToCoreItem() = default;
    // u32 id, first text, second text, bool, bool, dropdown data, items.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    uint32_t m_id = 0xFFFFFFFFu;
    CZQString m_firstText;
    CZQString m_secondText;
    bool m_firstFlag = false;
    bool m_secondFlag = false;
    CZQDropdownData m_dropdown;
};

class CAttachMOXFileToDefect {
public:
    CAttachMOXFileToDefect() = default;
    CAttachMOXFileToDefect(const CZQString& file, uint32_t defectID) : m_file(file) { m_defects.Append(defectID); }
    CAttachMOXFileToDefect(const CAttachMOXFileToDefect&) = default;
    CAttachMOXFileToDefect& operator=(const CAttachMOXFileToDefect&) = default;
    virtual ~CAttachMOXFileToDefect() = default;
    void SetMOXFile(const CZQString& file) { m_file = file; }
    uint32_t GetDefectRecordID(uint32_t index) const { return m_defects.At(index); }
    // File, defects, i32 fixed revision, date-time, comment.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    CZQString m_file;
    CAttachDefectIds m_defects;
    int32_t m_fixedRevision = 0;
    CVRDateTime m_timestamp;
    CZQString m_comment;
};

class CAttachMOXFileToCoreItem : public CAttachCoreItems {
public:
    CAttachMOXFileToCoreItem() = default;
    explicit CAttachMOXFileToCoreItem(const CZQString& file) : m_file(file) {}
    CAttachMOXFileToCoreItem(const CAttachMOXFileToCoreItem&) = delete;
    CAttachMOXFileToCoreItem& operator=(const CAttachMOXFileToCoreItem&) = delete;
    virtual ~CAttachMOXFileToCoreItem() = default;
    // File, i32 fixed revision, date-time, comment, items.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    CZQString m_file;
    int32_t m_fixedRevision = 0;
    CVRDateTime m_timestamp;
    CZQString m_comment;
};

// An owning list of actions, 1-based, in the order of adding.
template <class Action, bool kSignedCount>
class TAttachActionList : public MOXOwnedRowArray<Action> {
public:
    // False, adding nothing, for null.
    bool AddAttachActionToList(Action* action) { return this->AppendRow(action); }
    Action* GetAttachAction(uint32_t index) const { return this->RowAt(index); }
    void EmptyListAndDeleteContents() { this->DeleteRows(); }

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
        if (kSignedCount)
            buffer += static_cast<int>(this->GetCount());
        else
            buffer += static_cast<unsigned int>(this->GetCount());
        return MOXWire::WriteEachItem(buffer, *this, &TAttachActionList::GetAttachAction);
    }
    // Appends the actions read; false when the count or an action is cut short.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
        int count = 0;
        if (!buffer.GetDetail(&count)) return false;
        if (kSignedCount && count <= 0) return true;
        return this->ReadRows(buffer, static_cast<uint32_t>(count), MOXRecordCopy::MinMembersSize<Action>());
    }
    // Makes target a copy of this list; nothing when target is this list.
    void Clone(TAttachActionList& target) const {
        if (&target == this) return;
        target.EmptyListAndDeleteContents();
        CZQReqBuffer scratch;
        WriteMembersToReqBuffer(scratch);
        scratch.ResetCursor();
        target.ReadMembersFromReqBuffer(scratch);
    }

    // Set one field of the action at a 1-based index; false outside the list.
    bool AddCommentToAttachAction(uint32_t index, const CZQString& comment) {
        Action* a = GetAttachAction(index);
        if (a != nullptr) a->m_comment = comment;
        return a != nullptr;
    }
    bool AddFixedRevToAttachAction(uint32_t index, int32_t revision) {
        Action* a = GetAttachAction(index);
        if (a != nullptr) a->m_fixedRevision = revision;
        return a != nullptr;
    }
    bool AddTimestampToAttachAction(uint32_t index, const CVRBaseDateTime& timestamp) {
        Action* a = GetAttachAction(index);
        if (a != nullptr) a->m_timestamp = timestamp;
        return a != nullptr;
    }
};

class CAttachMOXChangelistToDefectList : public TAttachActionList<CAttachMOXChangelistToDefect, true> {};
class CAttachMOXChangelistToCoreItemList : public TAttachActionList<CAttachMOXChangelistToCoreItem, false> {};
class CAttachDetachMOXChangelistToCoreItemList
    : public TAttachActionList<CAttachDetachMOXChangelistToCoreItem, false> {};
class CAttachMOXFileToDefectList : public TAttachActionList<CAttachMOXFileToDefect, true> {};
class CAttachMOXFileToCoreItemList : public TAttachActionList<CAttachMOXFileToCoreItem, false> {
public:
    // The first action for that file (default comparison) and revision, or null.
    CAttachMOXFileToCoreItem* GetAttachActionForFile(const CZQString& file, int32_t revision) const;
};
