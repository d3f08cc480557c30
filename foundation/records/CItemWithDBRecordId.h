// The record base that every data object exchanged with the server derives
// from, its owning id-ordered list, the client-side fake id, the measuring
// request buffer and the copy-through-a-buffer helpers.
//
// Records write their base's members first and then their own, field by field
// without tags, and read them back in the same order. Readers are lenient: a
// field past the end of the buffer reads as 0, false or empty.
#pragma once

#include <cstdint>

#include "foundation/containers/USortedList.h"
#include "foundation/wire/CZQReqBuffer.h"

class CItemWithDBRecordId {
public:
    static constexpr uint32_t kNewRecordID = 0xFFFFFFFFu;
    // Bytes of the base wire form: u32 record id, bool modified, bool deleted.
    static constexpr uint32_t kBaseWireSize = 6;

    CItemWithDBRecordId(uint32_t recordID = kNewRecordID, bool modified = false, bool markedForDeletion = false);
    CItemWithDBRecordId(const CItemWithDBRecordId& other) = default;
    CItemWithDBRecordId& operator=(const CItemWithDBRecordId& other) = default;
    virtual ~CItemWithDBRecordId();

    // Record id 0xFFFFFFFF, both flags false.
    virtual void Clear();
    virtual uint32_t GetDBRecordID() const;
    // The record id is 0xFFFFFFFF.
    virtual bool IsNewDBRecordID() const;
    // The top bit of the record id is set.
    virtual bool IsInNewRecordIDRange() const;
    // The id by which lists find the record; GetDBRecordID() here.
    virtual uint32_t GetRecordID() const;
    // Modified, marked for deletion or new.
    virtual bool GetRequiresDbSave() const;
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    void CopyMembersFrom(const CItemWithDBRecordId& other);

    void SetDBRecordID(uint32_t recordID) { m_recordID = recordID; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    bool IsMarkedForDeletion() const { return m_markedForDeletion; }
    void SetMarkedForDeletion(bool marked) { m_markedForDeletion = marked; }

protected:
    uint32_t m_recordID;
    bool m_modified;
    bool m_markedForDeletion;
};

// Owning list of records ordered by signed record id (new-record ids first).
// Lists travel as a u32 count followed by the records.
class CItemWithDBRecordIdList : public USortedList {
public:
    CItemWithDBRecordIdList();
    CItemWithDBRecordIdList(const CItemWithDBRecordIdList&) = delete;
    CItemWithDBRecordIdList& operator=(const CItemWithDBRecordIdList&) = delete;
    ~CItemWithDBRecordIdList() override;

    // Signed comparison of GetDBRecordID().
    CompareResult Compare(void* a, void* b) const override;

    using LArray::Copy;
    // Shares the other list's records; this list then does not own them.
    virtual void Copy(const CItemWithDBRecordIdList& other);
    // First record, in slot order, whose GetRecordID() equals id; null if none.
    virtual CItemWithDBRecordId* FetchItemByRecordID(uint32_t id) const;
    // A new default record of the list's record type.
    virtual CItemWithDBRecordId* CreateNewItem();
    // Appends (no sorting); returns the index.
    virtual uint32_t AddItem(CItemWithDBRecordId** item);
    // A new record is removed, deleted and the caller's pointer nulled; a
    // stored one is marked for deletion. False when not in the list.
    virtual bool DeleteDBItem(CItemWithDBRecordId** item);
    virtual bool DeleteDBItemByIndex(uint32_t index);
    virtual void DeleteAllDBItems();
    // Removes and deletes the first record whose GetDBRecordID() equals id.
    virtual bool RemoveAndDelete(uint32_t id);
    // Replaces the contents with the records read; always true.
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    // Count, then each non-empty slot's record; always true.
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    virtual uint32_t GetNonDeletedCount() const;
    // 1-based index of the first record whose GetRecordID() equals id; 0 if none.
    virtual uint32_t GetArrayIndexByRecID(uint32_t id) const;

    // Deletes the records when owned; removes all slots.
    void EmptyListAndDeleteContents();
    // Removes (last to first) every record marked for deletion, deleting it
    // when asked; returns the number removed.
    uint32_t ForceRemoveItemsMarkedForDeletion(bool deleteRecords);

    CItemWithDBRecordId* GetRecordAt(uint32_t index) const { return static_cast<CItemWithDBRecordId*>(At(index)); }
    bool GetOwnsRecords() const { return m_ownsRecords; }
    void SetOwnsRecords(bool owns) { m_ownsRecords = owns; }

protected:
    bool m_ownsRecords = true;
};

// A second, client-side id carried by some records beside the database id.
class CItemWithFakeRecordID {
public:
    explicit CItemWithFakeRecordID(uint32_t fakeRecordID = 0xFFFFFFFFu) : m_fakeRecordID(fakeRecordID) {}
    virtual ~CItemWithFakeRecordID();

    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    uint32_t GetFakeRecordID() const { return m_fakeRecordID; }
    void SetFakeRecordID(uint32_t id) { m_fakeRecordID = id; }

protected:
    uint32_t m_fakeRecordID;
};

// A request buffer that stores nothing and only counts the detail bytes
// written into it, so that a real buffer can be allocated once.
class CComputeDetailSizeReqBuffer : public CZQReqBuffer {
public:
    CComputeDetailSizeReqBuffer();

    void ClearBuffer() override;
    bool GrowTo(uint32_t n, bool keepContents) override;
    bool ReAlloc(uint32_t n) override;
    bool Alloc(uint32_t n) override;
    uint32_t GetDetailLength() const override;
    using CZQReqBuffer::AddDetail;
    void AddDetail(const void* bytes, unsigned int length) override;
    void AddDetailWithLen(const void* bytes, unsigned int length) override;

    // The computed length + 12: the header and one spare byte, since a real
    // buffer grows as soon as a write reaches the end of its allocation.
    uint32_t GetComputedSizeForNoReallocs() const;

private:
    void Count(uint64_t n);

    uint32_t m_computedDetailLength = 0;
};

// Copies source into target by writing it into a request buffer sized by a
// measuring pass and reading it back. As deep as the wire form.
template <class T>
void TCloneInto(const T& source, T& target) {
    CComputeDetailSizeReqBuffer measure;
    source.WriteToReqBuffer(measure);
    CZQReqBuffer buffer(measure.GetComputedSizeForNoReallocs(), 1024);
    source.WriteToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    target.ReadFromReqBuffer(buffer);
}

template <class T>
void TCloneInto(const T* source, T* target) {
    if (source != nullptr && target != nullptr) TCloneInto(*source, *target);
}

// A new default-constructed T filled by TCloneInto; the caller owns it.
template <class T>
T* TClone(const T& source) {
    T* copy = new T();
    try {
        TCloneInto(source, *copy);
    } catch (...) {
        delete copy;
        throw;
    }
    return copy;
}

template <class T>
T* TClone(const T* source) {
    return source != nullptr ? TClone(*source) : nullptr;
}
