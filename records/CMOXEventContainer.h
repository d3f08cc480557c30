// Event containers: a history event paired with the repository path and file
// name it concerns and two record ids, and the sorted, owning list of them
// that a repository history travels in.
#pragma once

#include <cstdint>

#include "foundation/containers/USortedList.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class CMOXEvent;

class CMOXEventContainer {
public:
    static constexpr uint32_t kNoID = 0xFFFFFFFFu;
    // Bytes of the smallest wire form: no event (int16 -1), two empty texts,
    // two ids.
    static constexpr uint32_t kMinWireSize = 18;

    CMOXEventContainer();
    CMOXEventContainer(const CMOXEventContainer&) = delete;
    CMOXEventContainer& operator=(const CMOXEventContainer&) = delete;
    virtual ~CMOXEventContainer();

    // Deletes the event held and takes ownership of the given one (may be null).
    void SetEvent(CMOXEvent* event);
    const CMOXEvent* GetEvent() const { return m_event; }
    CMOXEvent* GetEvent() { return m_event; }

    // int16 event type (-1: no event) and the event, repository, file name,
    // first id, file id. Reading returns false when the buffer ran out.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    // Unless ignoreIds: first ids, then file ids; then no event before an
    // event; then event record ids; then file ids.
    CompareResult CompareTo(const CMOXEventContainer& other, bool ignoreIds) const;

    const CZQString& GetRepository() const { return m_repository; }
    void SetRepository(const CZQString& path) { m_repository = path; }
    const CZQString& GetFileName() const { return m_fileName; }
    void SetFileName(const CZQString& name) { m_fileName = name; }
    uint32_t GetFirstID() const { return m_firstID; }
    void SetFirstID(uint32_t id) { m_firstID = id; }
    uint32_t GetFileID() const { return m_fileID; }
    void SetFileID(uint32_t id) { m_fileID = id; }

private:
    CMOXEvent* m_event = nullptr;
    CZQString m_repository;
    CZQString m_fileName;
    uint32_t m_firstID = kNoID;
    uint32_t m_fileID = kNoID;
};

class CMOXEventContainerList : public USortedList {
public:
    CMOXEventContainerList();
    CMOXEventContainerList(const CMOXEventContainerList&) = delete;
    CMOXEventContainerList& operator=(const CMOXEventContainerList&) = delete;
    ~CMOXEventContainerList() override;

    // 0 when either is null, else CompareTo with compare-without-ids.
    CompareResult Compare(void* a, void* b) const override;
    // Replaces the containers with those read, each at its sorted place. The
    // count is bounded by the bytes that remain; when the buffer runs out
    // inside a container, that container is dropped and the result is false.
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    // u32 count, then the containers in index order.
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    virtual void EmptyListAndDeleteContents();

    // At its sorted place, after equal containers; takes ownership. Nothing
    // for null.
    void AddEventContainer(CMOXEventContainer* container);
    const CMOXEventContainer* FetchEventContainerAt(uint32_t index) const;
    CMOXEventContainer* FetchEventContainerAtNonConst(uint32_t index) const;
    // Removes the container from the list; the caller owns it.
    CMOXEventContainer* TakeEventContainerAt(uint32_t index);
    // Moves other's containers in (deleting those equal to one held), then
    // deletes other and nulls the pointer.
    void MergeAndDeleteList(CMOXEventContainerList*& other);

    bool GetCompareWithoutIds() const { return m_compareWithoutIds; }
    void SetCompareWithoutIds(bool on) { m_compareWithoutIds = on; }

private:
    bool m_compareWithoutIds = false;
};
