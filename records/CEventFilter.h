// The history event pieces of the reports: CEventTypeCount, one 16-bit
// counter per history event type, and CEventFilter, which event types, users
// and date range a history event must match. Event types are 1 to 41; type 0
// and anything above 41 are never counted, filtered or selected.
//
// Wire forms: the counts as 42 u16 (index 0 first); the filter as 42 flag
// bytes (any non-zero byte reads as 1), the user names as a string list, then
// the from and to date-times.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"

class CMOXEvent;
class CMOXEventList;
class CZQReqBuffer;
class LList;

class CEventTypeCount {
public:
    static constexpr uint32_t kSlots = 42;

    CEventTypeCount();
    virtual ~CEventTypeCount();
    virtual void Reset();
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    // 0 for a type outside 1 to 41.
    uint16_t GetEventCount(int32_t type) const;
    // The counts of types 1 to 41 added as 32-bit values.
    uint32_t GetTotalEventCount() const;
    void SetEventCount(int32_t type, uint16_t count);
    // Adds, wrapping modulo 65536.
    void IncrementEvent(int32_t type, uint16_t amount);
    void IncrementEvents(const CEventTypeCount& other);

private:
    uint16_t m_counts[kSlots];
};

class CEventFilter {
public:
    static constexpr uint32_t kSlots = 42;
    // "File version in label": with it set, any event carrying a label passes
    // the type test.
    static constexpr int32_t kLabelEventType = 8;

    // Each argument may be null: no flags set from it, every user, no bound.
    CEventFilter(const LList* eventTypes = nullptr, const CZQStringList* users = nullptr,
                 const CVRDateTime* from = nullptr, const CVRDateTime* to = nullptr);
    CEventFilter(const CEventFilter& other);
    CEventFilter& operator=(const CEventFilter& other);

    // Clears every flag, then sets those of the listed types (32-bit items).
    void SetEventsToFilterFromList(const LList* eventTypes);
    void AddEventToFilter(int32_t type);
    void RemoveEventToFilter(int32_t type);
    void ClearEventsToFilter();
    void SetAllEventsToFilter();
    uint32_t GetNumberOfSetEvents() const;
    bool IsEventIncludedInFilter(int32_t type) const;
    bool DoesEventPassFilter(const CMOXEvent* event) const;
    // False with no flag set, or with the from date after the to date.
    bool CanAnyEventPassFilter() const;
    // Deletes (last to first) every event that does not pass, and empty slots.
    void RemoveEventsNotPassingFilter(CMOXEventList& events) const;

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // False when the filter did not read whole.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    CZQStringList m_userNames;
    CVRDateTime m_fromDate;
    CVRDateTime m_toDate;

private:
    uint8_t m_flags[kSlots];
};
