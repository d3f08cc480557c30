// Values of list fields (items of popup lists): the value records, the list
// of one popup list in display order with a second view by record id, the
// edit objects and edit list used while a user edits a popup list, and lists
// of several popup lists.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"
#include "foundation/containers/USortedList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CItemToTrack.h"
#include "foundation/text/CZQString.h"

// One list field value. Its members are public, so nothing here ties m_popupListID to the id of
// the list that holds the record; whoever assigns one has to keep the two in step.
class CFieldItemName : public CItemToTrack {
public:
    CFieldItemName();
    // Explicit, so a bare number is not silently turned into a record where a CFieldItemName is
    // expected.
    explicit CFieldItemName(uint32_t entityType);

    // The using declaration below keeps the base overloads of this name callable; this override
    // alone would hide them.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    using CItemToTrack::WriteMembersToReqBuffer;
    const char* GetDescriptor(CZQString& out) override;
    const char* GetDescriptor(CZQString& out, CVRLookup* lookup) override;
    const CZQString* GetDescriptorPtr() const override;
    // A copy through a scratch request buffer.
    virtual CFieldItemName* Clone() const;

    void Reset();

    // Stored unsigned but ordered as signed by CompareFieldItemsByIndex, so 0xFFFFFFFF counts as
    // -1 and sorts before 0.
    uint32_t m_indexValue = 0;
    CZQString m_descriptor;
    uint32_t m_popupListID = 0;
};

class CFieldItemNameEditObj : public CFieldItemName {
public:
    CFieldItemNameEditObj();
    // Record id, descriptor, index value and popup list id (not the flags).
    explicit CFieldItemNameEditObj(const CFieldItemName& source);

    // Virtual, so code holding a plain CItemToTrack pointer also gets the edit object's answer
    // about being new.
    bool IsNewDBRecordID() const override;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    using CItemToTrack::WriteMembersToReqBuffer;
    // The return type stays CFieldItemName*, so a caller that needs the edit members has to cast
    // the result.
    CFieldItemName* Clone() const override;

    bool m_replacesDeleted = false;
    bool m_flag2 = false;
    uint32_t m_replacementIndex = 0;
    CZQString m_text;
    CAdvDynamicArray m_set{4};  // unique, ascending
    uint32_t m_finalValue = 0;
};

// Signed order of the index values; nulls first.
CompareResult CompareFieldItemsByIndex(const CFieldItemName* a, const CFieldItemName* b);

// Carries two orders at once: the list itself, ordered through Compare, and m_byID, which has a
// comparison of its own. A change to membership has to reach both while m_maintainByID is set, so
// go through the add and remove methods here instead of the inherited container calls.
class CFieldItemNameList : public CItemToTrackList {
public:
    explicit CFieldItemNameList(uint32_t entityType = 0);
    ~CFieldItemNameList() override;

    CompareResult Compare(void* a, void* b) const override;
    void Delete(void* item) override;
    void AddItemToTrack(CItemToTrack* item) override;
    void DeleteItemToTrack(CItemToTrack* item, bool leaveInList) override;
    void EmptyListAndDeleteContents() override;
    CItemToTrack* NewItemToTrack() override;
    CItemToTrackList* NewItemToTrackList() const override;
    CItemToTrack* FindItemByRecordID(uint32_t id) const override;
    CItemToTrack* FindItemByRecordID(uint32_t id, uint32_t* index) const override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    virtual void CloneInto(CFieldItemNameList& target, bool includeDeleted) const;
    virtual void CloneFrom(const CFieldItemNameList& source, bool includeDeleted);
    virtual void MergeChangesFrom(const CFieldItemNameList& source);
    // Public and virtual despite its name, so outside code can call it and a derived list can
    // replace it.
    virtual void Protected_CloneFrom(const CFieldItemNameList& source, bool includeDeleted, bool merge);

    void AddName(const CZQString& text, uint32_t indexValue, uint32_t recordID);
    void AddName(CFieldItemName* item);
    // Removes from both views; the caller takes the item.
    CFieldItemName* RemoveNameAt(uint32_t position);
    bool DescriptorExistsInList(const CZQString& text, uint32_t positionToSkip) const;
    void EnsureSecondaryListIsMaintained();

    // The cast gives null for an empty slot and for an item of another type, so check the result
    // before using it.
    CFieldItemName* GetNameAt(uint32_t index) const { return dynamic_cast<CFieldItemName*>(GetItemAt(index)); }
    bool IsSecondaryListMaintained() const { return m_maintainByID; }
    // Separate from the m_popupListID in each item; assigning this one leaves the items unchanged.
    uint32_t m_popupListID = 0;

protected:
    class IDView : public USortedList {
    public:
        CompareResult Compare(void* a, void* b) const override;
    };

    void AddToSecondary(CFieldItemName* item);
    void RemoveFromSecondary(CFieldItemName* item);

    bool m_maintainByID = true;
    IDView m_byID;
};

class CFieldItemNameEditObjList : public CFieldItemNameList {
public:
    explicit CFieldItemNameEditObjList(uint32_t entityType = 0);

    // Overridden again for edit lists, since GetEditObjAt gives null for an item that is a plain
    // CFieldItemName.
    CItemToTrack* NewItemToTrack() override;
    CItemToTrackList* NewItemToTrackList() const override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    // Only this direction of cloning is overridden; CloneFrom and MergeChangesFrom still run the
    // plain list's code. The target may be a plain list or an edit list.
    void CloneInto(CFieldItemNameList& target, bool includeDeleted) const override;

    // Takes the edit type, while the inherited AddName overloads stay callable and accept plain
    // items too.
    bool AddNameEditObj(CFieldItemNameEditObj* item);
    CFieldItemNameEditObj* FindItemByIndexValue(uint32_t indexValue, uint32_t* position) const;
    CFieldItemNameEditObj* FindNonDeletedItemByIndexValue(uint32_t indexValue, uint32_t* position) const;
    bool SwapItemsByIndex(uint32_t a, uint32_t b);
    void SortByDescriptor(bool ascending, bool reorder, bool versionOrder);
    void ReOrder();
    void DeleteObjByIndex(uint32_t indexValue, uint32_t replacementIndexValue);
    void SwitchReplacementIndices(uint32_t oldIndex, uint32_t newIndex);
    bool DoesListContainNewItems() const;
    bool DoesListContainItemsToSave() const;
    void UpdateItemsPopupListID(uint32_t id);

    // Null when the slot holds a plain CFieldItemName, which the inherited AddName lets in.
    CFieldItemNameEditObj* GetEditObjAt(uint32_t index) const {
        return dynamic_cast<CFieldItemNameEditObj*>(GetItemAt(index));
    }

    bool m_flag = true;
    short m_value16 = 0;
};

class CFieldItemNameListList : public LList {
public:
    CFieldItemNameListList();
    // Copying is deleted, so two objects cannot end up with the same list pointers and the same
    // m_owns setting.
    CFieldItemNameListList(const CFieldItemNameListList&) = delete;
    CFieldItemNameListList& operator=(const CFieldItemNameListList&) = delete;
    ~CFieldItemNameListList() override;

    bool AddList(CFieldItemNameList* list);
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    uint32_t GetTotalMenuItemsCount() const;
    CFieldItemNameList* GetPopupListWithID(uint32_t id) const;
    void EmptyListAndDeleteContents();
    CFieldItemNameList* GetListAt(uint32_t index) const;

    // Off by default; a holder that wants the contained lists owned has to set it.
    bool m_owns = false;
};
