/*
 * Counts events by type and decides which events a filter lets through; both classes can also be
 * written to and read from a buffer. Event types 1 to 41 index the arrays directly, and the
 * methods that take a type ignore others or answer 0 or false. An event must pass the type flags,
 * the date range and the user names in turn. An unset date or an empty name list leaves its test
 * open, whereas a type needs its flag set, apart from the rule for labels.
 */
#include "records/CEventFilter.h"

#include <cstring>

#include "foundation/containers/LArray.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqCountBounds.h"
#include "records/CMOXEvent.h"

namespace {

// This is the bounds check for m_counts and m_flags, so both arrays need at least 42 entries.
bool IsEventType(int32_t type) { return type >= 1 && type <= 41; }

// An empty name: its length.
constexpr uint32_t kMinUserNameWireSize = 4;

}  // namespace

// --------------------------------------------------------------------------- counts

CEventTypeCount::CEventTypeCount() { CEventTypeCount::Reset(); }

CEventTypeCount::~CEventTypeCount() = default;

void CEventTypeCount::Reset() { std::memset(m_counts, 0, sizeof m_counts); }

// The whole array goes out, slot 0 included, so its length is part of the wire form.
bool CEventTypeCount::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    for (uint16_t count : m_counts) buffer += static_cast<unsigned short>(count);
    return true;
}

bool CEventTypeCount::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = true;
    for (uint16_t& count : m_counts) {
        unsigned short v = 0;
        ok = buffer.GetDetail(&v) && ok;
        count = v;
    }
    return ok;
}

uint16_t CEventTypeCount::GetEventCount(int32_t type) const { return IsEventType(type) ? m_counts[type] : 0; }

uint32_t CEventTypeCount::GetTotalEventCount() const {
    // The widest total is 41 times 65535, or 2686935, which needs more than the 16 bits of a
    // single count.
    uint32_t total = 0;
    for (int32_t type = 1; type <= 41; ++type) total += m_counts[type];
    return total;
}

void CEventTypeCount::SetEventCount(int32_t type, uint16_t count) {
    if (IsEventType(type)) m_counts[type] = count;
}

void CEventTypeCount::IncrementEvent(int32_t type, uint16_t amount) {
    // The sum is cut back to 16 bits: 65535 plus 1 gives 0.
    if (IsEventType(type)) m_counts[type] = static_cast<uint16_t>(m_counts[type] + amount);
}

void CEventTypeCount::IncrementEvents(const CEventTypeCount& other) {
    for (int32_t type = 1; type <= 41; ++type) IncrementEvent(type, other.m_counts[type]);
}

// --------------------------------------------------------------------------- filter

CEventFilter::CEventFilter(const LList* eventTypes, const CZQStringList* users, const CVRDateTime* from,
                           const CVRDateTime* to) {
    // The null arguments differ in effect: no event types leaves every flag clear, so nothing
    // passes, while no users or dates means no limit.
    SetEventsToFilterFromList(eventTypes);
    if (users) m_userNames.AddStringListToList(*users);
    if (from) m_fromDate = *from;
    if (to) m_toDate = *to;
}

CEventFilter::CEventFilter(const CEventFilter& other) { *this = other; }

CEventFilter& CEventFilter::operator=(const CEventFilter& other) {
    // Without this test, assigning a filter to itself would empty its user names before copying
    // them.
    if (&other == this) return *this;
    std::memcpy(m_flags, other.m_flags, sizeof m_flags);
    m_userNames.EmptyListAndDeleteContents();
    m_userNames.AddStringListToList(other.m_userNames);
    m_fromDate = other.m_fromDate;
    m_toDate = other.m_toDate;
    return *this;
}

// Replaces the earlier choice instead of adding to it. The list's items must be int32_t values,
// since each is fetched into one.
void CEventFilter::SetEventsToFilterFromList(const LList* eventTypes) {
    ClearEventsToFilter();
    if (!eventTypes) return;
    for (uint32_t i = 1; i <= eventTypes->GetCount(); ++i) {
        int32_t type = 0;
        if (eventTypes->FetchItemAt(i, &type)) AddEventToFilter(type);
    }
}

void CEventFilter::AddEventToFilter(int32_t type) {
    if (IsEventType(type)) m_flags[type] = 1;
}

void CEventFilter::RemoveEventToFilter(int32_t type) {
    if (IsEventType(type)) m_flags[type] = 0;
}

void CEventFilter::ClearEventsToFilter() { std::memset(m_flags, 0, sizeof m_flags); }

void CEventFilter::SetAllEventsToFilter() {
    for (int32_t type = 1; type <= 41; ++type) m_flags[type] = 1;
}

uint32_t CEventFilter::GetNumberOfSetEvents() const {
    uint32_t n = 0;
    for (int32_t type = 1; type <= 41; ++type) n += m_flags[type] ? 1 : 0;
    return n;
}

bool CEventFilter::IsEventIncludedInFilter(int32_t type) const { return IsEventType(type) && m_flags[type]; }

bool CEventFilter::DoesEventPassFilter(const CMOXEvent* event) const {
    if (!event || !IsEventType(event->GetEventType())) return false;
    // A set label flag also admits events of other types that carry a label, even when their own
    // flag is clear.
    if (!m_flags[event->GetEventType()] && !(m_flags[kLabelEventType] && !event->GetLabel().IsEmpty())) return false;
    bool pass = true;
    // Both ends are inclusive, so an event stamped exactly at either date passes.
    if (m_fromDate.IsDateTimeSet()) pass = m_fromDate <= event->GetTimestamp();
    if (m_toDate.IsDateTimeSet()) pass = pass && event->GetTimestamp() <= m_toDate;
    if (pass && m_userNames.GetCount() > 0)
        pass = !event->GetUserName().IsEmpty() && m_userNames.IsStringInList(event->GetUserName(), true);
    return pass;
}

bool CEventFilter::CanAnyEventPassFilter() const {
    bool any = false;
    for (uint8_t flag : m_flags) any = any || flag;
    if (!any) return false;
    // Only a range that ends before it starts shuts everything out; equal dates still admit that
    // one moment.
    return !(m_fromDate.IsDateTimeSet() && m_toDate.IsDateTimeSet() && m_toDate < m_fromDate);
}

void CEventFilter::RemoveEventsNotPassingFilter(CMOXEventList& events) const {
    // Runs from the end so that a removal shifts only positions already visited. An empty list
    // starts at 0 and skips the loop.
    for (uint32_t i = events.GetCount(); i >= 1; --i) {
        CMOXEvent* event = events.FetchMOXEventAt(i);
        if (event && DoesEventPassFilter(event)) continue;
        // An empty position also gets here; deleting null does nothing, and the position is then
        // removed.
        delete event;
        events.RemoveItemsAt(1, i);
    }
}

bool CEventFilter::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    for (uint8_t flag : m_flags) buffer += static_cast<unsigned char>(flag ? 1 : 0);
    m_userNames.WriteToReqBuffer(buffer);
    buffer += m_fromDate;
    buffer += m_toDate;
    return true;
}

bool CEventFilter::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = true;
    for (uint8_t& flag : m_flags) {
        unsigned char b = 0;
        ok = buffer.GetDetail(&b) && ok;
        flag = b ? 1 : 0;
    }
    // The old names go before the count is checked, so a refused list does not leave them in the
    // filter.
    m_userNames.EmptyListAndDeleteContents();
    // The list's own reader reads nothing for a count its bytes cannot hold.
    ok = ZQPeekCountFits(buffer, kMinUserNameWireSize) && m_userNames.ReadFromReqBuffer(buffer) && ok;
    ok = buffer.GetDetail(m_fromDate) && ok;
    return buffer.GetDetail(m_toDate) && ok;
}
