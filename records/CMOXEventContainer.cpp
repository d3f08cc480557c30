/*
 * Stores an event with its repository path, file name and two ids, and keeps such containers in an
 * owning list whose order comes from CompareTo through Compare. A container writes an int16 type
 * ahead of its event, and reading uses that number to build the right class before the members are
 * read. The list frees its containers, so a pointer leaves it only after its slot has been
 * removed, as taking and merging do. Switching compare-without-ids changes what Compare returns,
 * so containers already stored may then be out of order until the list is sorted again.
 */
#include "records/CMOXEventContainer.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "records/CMOXEvent.h"
#include "records/MOXWireLists.h"
#include "foundation/wire/CZQReqBuffer.h"

// ---------------------------------------------------------------------------
// CMOXEventContainer

CMOXEventContainer::CMOXEventContainer() = default;

CMOXEventContainer::~CMOXEventContainer() { delete m_event; }

void CMOXEventContainer::SetEvent(CMOXEvent* event) {
    // Without this test, setting the event already held would delete it and then store the
    // dangling pointer.
    if (event == m_event) return;
    delete m_event;
    m_event = event;
}

bool CMOXEventContainer::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    if (m_event != nullptr) {
        buffer += static_cast<short>(m_event->GetEventType());
        m_event->WriteMembersToReqBuffer(buffer);
    } else {
        // Type 0 is a real, plain event, so "no event" needs a negative number; no event bytes
        // follow it.
        buffer += static_cast<short>(-1);
    }
    buffer += m_repository;
    buffer += m_fileName;
    buffer += static_cast<unsigned int>(m_firstID);
    buffer += static_cast<unsigned int>(m_fileID);
    return true;
}

bool CMOXEventContainer::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    SetEvent(nullptr);
    short type = 0;
    if (!buffer.GetDetail(&type)) return false;
    // Every negative type reads as "no event", not just the -1 that the writer uses.
    if (type >= 0) {
        m_event = MOXReadTypedEvent(buffer, type);
        // An event cut short ends the read here: the container holds no event, and path, file name
        // and ids keep their earlier values.
        if (m_event == nullptr) return false;
    }
    unsigned int u = 0;
    bool ok = buffer.GetDetail(m_repository);
    ok = buffer.GetDetail(m_fileName) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_firstID = u;
    u = 0;
    ok = buffer.GetDetail(&u) && ok;
    m_fileID = u;
    return ok;
}

CompareResult CMOXEventContainer::CompareTo(const CMOXEventContainer& other, bool ignoreIds) const {
    CompareResult r;
    if (!ignoreIds) {
        r = CompareULongIntegers(m_firstID, other.m_firstID);
        if (r != kCompareEqual) return r;
        r = CompareULongIntegers(m_fileID, other.m_fileID);
        if (r != kCompareEqual) return r;
    }
    if (m_event == nullptr || other.m_event == nullptr) {
        // At least one side is null here, so equal pointers mean that neither container has an
        // event.
        if (m_event == other.m_event) return kCompareEqual;
        return m_event == nullptr ? kCompareLess : kCompareGreater;
    }
    r = CompareULongIntegers(m_event->GetDBRecordID(), other.m_event->GetDBRecordID());
    if (r != kCompareEqual) return r;
    // Decides only when ids are ignored; otherwise the file ids were already found equal above.
    // With ids ignored, equal event record ids and file ids 3 and 4 still give "less".
    return CompareULongIntegers(m_fileID, other.m_fileID);
}

// ---------------------------------------------------------------------------
// CMOXEventContainerList

CMOXEventContainerList::CMOXEventContainerList() = default;

CMOXEventContainerList::~CMOXEventContainerList() { EmptyListAndDeleteContents(); }

CompareResult CMOXEventContainerList::Compare(void* a, void* b) const {
    if (a == nullptr || b == nullptr) return kCompareEqual;
    return static_cast<const CMOXEventContainer*>(a)->CompareTo(*static_cast<const CMOXEventContainer*>(b),
                                                                m_compareWithoutIds);
}

void CMOXEventContainerList::EmptyListAndDeleteContents() {
    // Counts down to 1 and stops at 0, since the index is unsigned and 1-based. The slots keep
    // dangling pointers until the removal below.
    for (uint32_t i = m_itemCount; i >= 1; --i) delete FetchEventContainerAtNonConst(i);
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}

void CMOXEventContainerList::AddEventContainer(CMOXEventContainer* container) {
    if (container != nullptr) Insert(container);
}

const CMOXEventContainer* CMOXEventContainerList::FetchEventContainerAt(uint32_t index) const {
    return FetchEventContainerAtNonConst(index);
}

CMOXEventContainer* CMOXEventContainerList::FetchEventContainerAtNonConst(uint32_t index) const {
    if (index < 1 || index > m_itemCount) return nullptr;
    return static_cast<CMOXEventContainer*>(At(index));
}

CMOXEventContainer* CMOXEventContainerList::TakeEventContainerAt(uint32_t index) {
    CMOXEventContainer* c = FetchEventContainerAtNonConst(index);
    // Removes one item at index; the count is the first argument. The container itself is not
    // deleted.
    if (c != nullptr) RemoveItemsAt(1, index);
    return c;
}

bool CMOXEventContainerList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // Reserves for what the remaining bytes can hold, not for the number claimed: with 36 bytes
    // left, a count of 1,000,000 makes room for 2 containers of 18 bytes. The loop still runs to
    // count and ends at the first failed read.
    EnsureSpaceForAdditionalItems(MOXWire::BoundCount(buffer, count, CMOXEventContainer::kMinWireSize));
    for (uint32_t i = 0; i < count; ++i) {
        auto container = std::make_unique<CMOXEventContainer>();
        if (!container->ReadMembersFromReqBuffer(buffer)) return false;
        Insert(container.release());
    }
    return true;
}

bool CMOXEventContainerList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_itemCount);
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXEventContainer* c = FetchEventContainerAt(i);
        // An empty slot is written as an empty container, so that the number of containers matches
        // the count already sent.
        if (c != nullptr)
            c->WriteMembersToReqBuffer(buffer);
        else
            CMOXEventContainer().WriteMembersToReqBuffer(buffer);
    }
    return true;
}

void CMOXEventContainerList::MergeAndDeleteList(CMOXEventContainerList*& other) {
    if (other == nullptr) return;
    // Merging a list into itself must not reach the delete at the end; the list stays as it is and
    // the caller's pointer is cleared.
    if (other == this) {
        other = nullptr;
        return;
    }
    // The new containers are gathered and stored in one step: inserting them
    // one by one shifts and regrows the whole list for each (a history of
    // 100,000 events took a minute).
    std::vector<CMOXEventContainer*> fresh;
    for (uint32_t i = other->GetCount(); i >= 1; --i) {
        CMOXEventContainer* c = other->FetchEventContainerAtNonConst(i);
        if (c == nullptr) continue;
        // This list does not change during the loop, so the lookup finds only containers held
        // before the merge. Duplicates within other are dealt with after the sort below, where
        // equal ones are neighbours.
        if (GetItemIndex(c) != 0)
            delete c;
        else
            fresh.push_back(c);
    }
    // Of containers of other equal to each other, the first met is kept.
    std::stable_sort(fresh.begin(), fresh.end(),
                     [this](CMOXEventContainer* a, CMOXEventContainer* b) { return Compare(a, b) == kCompareLess; });
    std::vector<CMOXEventContainer*> kept;
    kept.reserve(fresh.size());
    for (CMOXEventContainer* c : fresh) {
        if (!kept.empty() && Compare(kept.back(), c) == kCompareEqual)
            delete c;
        else
            kept.push_back(c);
    }
    if (!kept.empty()) {
        const uint32_t at = GetCount() + 1;
        // Opens all the slots at the end in one step; the loop below fills them, and Sort restores
        // the order.
        InsertItemsAt(static_cast<uint32_t>(kept.size()), at, nullptr);
        for (size_t k = 0; k < kept.size(); ++k) AtPut(at + static_cast<uint32_t>(k), kept[k]);
    }
    // The slots still point to containers that were moved or deleted. They must go first, because
    // other's destructor deletes whatever it still lists.
    if (other->GetCount() > 0) other->RemoveItemsAt(other->GetCount(), 1);
    delete other;
    other = nullptr;
    Sort();
}
