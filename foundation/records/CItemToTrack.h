// Tracked items: records that know their item kind, shown in sortable lists;
// their sorted list with primary and secondary sort columns; and the list that
// hands out record ids for items the client creates itself.
#pragma once

#include <cstdint>

#include "foundation/records/CItemWithDBRecordId.h"

class CZQString;
// Opaque arguments of the item hooks; no operation of the records uses them.
class CVRLookup;
class CItemToTrack_DataFetcher;

class CItemToTrack : public CItemWithDBRecordId {
public:
    CItemToTrack();
    explicit CItemToTrack(uint32_t entityType);
    ~CItemToTrack() override;

    // The wire form is the base record's; the entity type is not written.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    virtual uint32_t GetEntityType() const;
    virtual void SetEntityType(uint32_t entityType);
    virtual uint32_t GetSubtypeID() const;
    virtual void SetSubtypeID(uint32_t subtypeID);
    // Subclasses use the flags to choose a reduced form; the base ignores them.
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer, bool flag1, bool flag2) const;
    // A new copy of this item; null in the base.
    virtual CItemToTrack* CloneItemToTrack() const;
    virtual bool Validate(CZQString& errorText, CVRLookup* lookup);
    virtual bool CanEditFieldInPlace(int column);
    virtual bool SetFieldText(uint32_t fieldID, const CZQString& text);
    virtual void ResetCustomPopupField(uint32_t fieldID);
    virtual void ResetFieldsOnTab(short tab);
    // "--Not Set--" in the base; returns the text's characters.
    virtual const char* GetDescriptor(CZQString& out);
    virtual const char* GetDescriptor(CZQString& out, CVRLookup* lookup);
    virtual const CZQString* GetDescriptorPtr() const;
    virtual bool DoesItemHaveUncachedData() const;
    virtual bool FetchUncachedDataFromDB(CItemToTrack_DataFetcher& fetcher);
    virtual void ClearCachedDBData();

    // Copies this item into an existing one through a request buffer (the
    // virtual member writer and reader); a null target does nothing.
    void CloneItemToTrack(CItemToTrack* target) const;

protected:
    uint32_t m_entityType;
};

// Sorted list of tracked items of one kind. The destructor never deletes the
// items: owners call EmptyListAndDeleteContents first.
class CItemToTrackList : public USortedList {
public:
    // The column that sorts by record id.
    static constexpr int32_t kRecordIDColumn = 23456;
    static constexpr short kAscending = 1;
    static constexpr short kDescending = 2;

    explicit CItemToTrackList(uint32_t entityType = 0);
    CItemToTrackList(const CItemToTrackList&) = delete;
    CItemToTrackList& operator=(const CItemToTrackList&) = delete;
    ~CItemToTrackList() override;

    // Primary column, then secondary column, then record id.
    CompareResult Compare(void* a, void* b) const override;

    using LArray::Copy;
    // Shares the other's items and takes its entity type and sort settings.
    virtual void Copy(const CItemToTrackList& other);
    // Deletes the items and removes the slots when owned; else does nothing.
    virtual void EmptyListAndDeleteContents();
    virtual void AddItemToTrack(CItemToTrack* item);
    // Marks the item for deletion; unless left in the list, also removes it
    // (without deleting it).
    virtual void DeleteItemToTrack(CItemToTrack* item, bool leaveInList);
    // A new empty item of the list's item class; null in the base.
    virtual CItemToTrack* NewItemToTrack();
    // A new empty list of the same kind with the default sort settings.
    virtual CItemToTrackList* NewItemToTrackList() const;
    // Puts each item's CloneItemToTrack() into the target at the same index.
    virtual void CloneItems(CItemToTrackList& target) const;
    // Per-column comparison for subclasses; 0 for every column here.
    virtual CompareResult CompareItemsBy(int32_t column, CItemToTrack* a, CItemToTrack* b) const;
    virtual CItemToTrack* FindItemByRecordID(uint32_t id) const;
    // Binary search when sorted by the record-id column, else a scan; index
    // (may be null) gets the 1-based index or 0.
    virtual CItemToTrack* FindItemByRecordID(uint32_t id, uint32_t* index) const;
    // First item whose descriptor equals the text byte for byte; with the
    // flag each white-space run of the descriptor counts as its first byte.
    virtual CItemToTrack* FindItemByDescriptor(const CZQString& text, bool collapseWhiteSpace) const;
    virtual void SetCurrentUserID(uint32_t userID);
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends the items read after those already held; always true.
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    // A non-owning list sharing the items in the same order, with this
    // list's primary sort column and direction. The caller owns the list.
    CItemToTrackList* Clone() const;
    // The same with the given primary sort and each item at its sorted place.
    CItemToTrackList* CloneSorted(int32_t column, short direction) const;

    CItemToTrack* GetItemAt(uint32_t index) const { return static_cast<CItemToTrack*>(At(index)); }
    uint32_t GetEntityType() const { return m_entityType; }
    void SetEntityType(uint32_t entityType) { m_entityType = entityType; }
    short GetPrimarySortDirection() const { return m_primarySortDirection; }
    int32_t GetPrimarySortColumn() const { return m_primarySortColumn; }
    short GetSecondarySortDirection() const { return m_secondarySortDirection; }
    int32_t GetSecondarySortColumn() const { return m_secondarySortColumn; }
    void SetPrimarySort(int32_t column, short direction) {
        m_primarySortColumn = column;
        m_primarySortDirection = direction;
    }
    void SetSecondarySort(int32_t column, short direction) {
        m_secondarySortColumn = column;
        m_secondarySortDirection = direction;
    }
    bool GetOwnsItems() const { return m_ownsItems; }
    void SetOwnsItems(bool owns) { m_ownsItems = owns; }

protected:
    static CompareResult ApplyDirection(CompareResult r, short direction);

    short m_primarySortDirection = kAscending;
    int32_t m_primarySortColumn = 0;
    short m_secondarySortDirection = kAscending;
    int32_t m_secondarySortColumn = -1;
    uint32_t m_entityType;
    bool m_ownsItems = true;
};

// A tracked-item list that hands out record ids for items the client creates:
// sequentially from one past the highest stored id up to 0x7FFFFFFF, then
// from gaps between the stored ids.
class CMOXItemToTrackList : public CItemToTrackList {
public:
    explicit CMOXItemToTrackList(uint32_t entityType = 0);

    uint16_t GetGrowSize() const override;

    // Computes the next id from the items; false when the last item cannot
    // be read.
    bool InitializeNextAvailableRecID();
    // Hands out the next id; false (out 0xFFFFFFFF) when none is available
    // or the counter was never initialised.
    bool GetNextAvailableRecordID(uint32_t& out);

    uint32_t GetNextRecordID() const { return m_nextRecordID; }
    void SetNextRecordID(uint32_t id) { m_nextRecordID = id; }
    uint32_t GetHighestRecordID() const { return m_highestRecordID; }
    void SetHighestRecordID(uint32_t id) { m_highestRecordID = id; }
    bool IsWrapped() const { return m_wrapped; }

protected:
    // Sorts ascending by record id (primary column 23456, no secondary).
    void SortByRecordID();

    uint32_t m_nextRecordID = 0xFFFFFFFFu;
    uint32_t m_highestRecordID = 0x7FFFFFFFu;
    bool m_wrapped = false;
};
