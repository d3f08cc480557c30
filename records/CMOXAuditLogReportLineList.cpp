/*
 * Reads, writes and orders the lines of an audit log report, where each line owns a file item and
 * possibly an audit event. Line storage and the loops over lines come from the base classes, which
 * are given the smallest line size for reading and a comparison for sorting. Reading leaves the
 * lines in the order they arrived, so Sort has to be called afterwards for column order. Compare
 * passes the chosen sorting on and gets back to CompareItemsBy for single columns, which settles
 * missing items and events before it looks at any field.
 */
#include "records/CMOXAuditLogReportLineList.h"

#include "foundation/wire/CZQReqBuffer.h"

namespace {

namespace Order = MOXFileReportOrder;

// Two strings, the smallest item and the presence byte.
constexpr uint32_t kMinLineWireSize = 2 * 4 + CMOXFileListObj::kMinWireSize + 1;

// Relies on the order of the column ids: 5 and 7 to 12 need an event. Column 6, the validation
// result, is left out because the line itself holds it. A new event column must be covered here,
// or CompareItemsBy would dereference a null event.
bool IsEventColumn(uint32_t column) {
    return column == CMOXAuditLogReportLineList::kAction ||
           (column >= CMOXAuditLogReportLineList::kSignedUsername && column <= CMOXAuditLogReportLineList::kSignedFullName);
}

CZQString ClientTypeText(const CMOXAuditLogEvent& event) {
    CZQString text;
    event.GetClientTypeText(text);
    return text;
}

}  // namespace

CMOXAuditLogReportLine::CMOXAuditLogReportLine() = default;

// Both pointers must come from new and have no other owner, as the line deletes them. Either may
// be null.
CMOXAuditLogReportLine::CMOXAuditLogReportLine(const CZQString& branch, CMOXFileListObj* item,
                                               CMOXAuditLogEvent* event)
    : m_item(item), m_branch(branch), m_event(event) {}

CMOXAuditLogReportLine::~CMOXAuditLogReportLine() = default;

bool CMOXAuditLogReportLine::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_branch;
    buffer += m_validationResult;
    if (m_item) m_item->WriteMembersToReqBuffer(buffer);
    // The byte tells the reader whether an event follows, as nothing else in the line does.
    buffer += static_cast<unsigned char>(m_event ? 1 : 0);
    return !m_event || m_event->WriteToReqBuffer(buffer);
}

bool CMOXAuditLogReportLine::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(m_branch);
    ok = buffer.GetDetail(m_validationResult) && ok;
    // A fresh item keeps values of an earlier read from surviving in this one.
    m_item = std::make_unique<CMOXFileListObj>();
    ok = m_item->ReadMembersFromReqBuffer(buffer) && ok;
    // Dropped before the presence byte is read, so a line with byte 0, or one that fails here, has
    // no old event.
    m_event.reset();
    unsigned char present = 0;
    // Anything but 0 or 1 cannot say whether an event follows.
    if (!buffer.GetDetail(&present) || present > 1) return false;
    if (present == 0) return ok;
    m_event = std::make_unique<CMOXAuditLogEvent>();
    return m_event->ReadFromReqBuffer(buffer) && ok;
}

// Two empty cases differ: without an event the caller's text stays, but an event whose time is not
// set clears it.
void CMOXAuditLogReportLine::GetSignedTimestamp(CZQString& text) const {
    if (!m_event) return;
    text.Empty(0);
    if (m_event->m_signedTimestamp.IsDateTimeSet()) m_event->m_signedTimestamp.GetShortDateTimeLocal(text);
}

void CMOXAuditLogReportLine::GetSignedClientType(CZQString& text) const {
    if (m_event) text = ClientTypeText(*m_event);
}

CMOXAuditLogReportLineList::CMOXAuditLogReportLineList() : CReportLineList(kAuditLog) {}

// Only the pointers are kept, so the state list must outlive every comparison made by this list.
CMOXAuditLogReportLineList::CMOXAuditLogReportLineList(const MOXFileReportOrder::Sorting& sorting,
                                                       const CMOXCustomFieldList* customFields,
                                                       const CMOXStateList* states)
    : CReportLineList(kAuditLog), m_sorting(sorting), m_customFields(customFields), m_states(states) {}

CMOXAuditLogReportLineList::~CMOXAuditLogReportLineList() { EmptyListAndDeleteContents(); }

void CMOXAuditLogReportLineList::EmptyListAndDeleteContents() { DeleteLines(); }

bool CMOXAuditLogReportLineList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    WriteLines(buffer);
    return true;
}

bool CMOXAuditLogReportLineList::ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) { return ReadLines(buffer, kMinLineWireSize); }

CompareResult CMOXAuditLogReportLineList::Compare(const CMOXAuditLogReportLine* a,
                                                  const CMOXAuditLogReportLine* b) const {
    // A null line counts as equal to any other, which also protects the member accesses below.
    if (!a || !b) return kCompareEqual;
    // The branch has its own comparison because it belongs to the line, while Lines is handed only
    // the items.
    return Order::Lines(
        m_sorting, a->m_item.get(), b->m_item.get(), [&](uint32_t column) { return CompareItemsBy(column, *a, *b); },
        kBranch, [&] { return Order::Texts(a->m_branch, b->m_branch); });
}

CompareResult CMOXAuditLogReportLineList::CompareItemsBy(uint32_t column, const CMOXAuditLogReportLine& a,
                                                         const CMOXAuditLogReportLine& b) const {
    if (column == Order::kNoColumn || !a.m_item || !b.m_item) return kCompareEqual;
    // When just one line has an event, the one without it is the lesser; when neither has, they
    // are equal. Past this test the event columns below can dereference both events.
    if (IsEventColumn(column) && (!a.m_event || !b.m_event))
        return a.m_event ? kCompareGreater : b.m_event ? kCompareLess : kCompareEqual;
    const CMOXFileListObj& ia = *a.m_item;
    const CMOXFileListObj& ib = *b.m_item;
    switch (column) {
        case kRepository: return Order::Texts(ia.m_repositoryPath, ib.m_repositoryPath);
        case kFilename: return Order::Texts(ia.m_name, ib.m_name);
        case kVersion: return Order::Versions(ia.m_version, ib.m_version);
        case kState: return Order::States(ia, ib, m_states);
        case kBranch: return Order::Texts(a.m_branch, b.m_branch);
        case kAction:
            // The cast makes the signed action compare as 0 to 65535, so -1 counts as 65535 and
            // comes after 1.
            return CompareULongIntegers(static_cast<uint16_t>(a.m_event->m_action),
                                        static_cast<uint16_t>(b.m_event->m_action));
        case kValidationResult: return Order::Texts(a.m_validationResult, b.m_validationResult);
        case kSignedUsername: return Order::Texts(a.m_event->m_signedUserName, b.m_event->m_signedUserName);
        case kSignedTimestamp: return Order::Dates(a.m_event->m_signedTimestamp, b.m_event->m_signedTimestamp);
        case kSignedReason: return Order::Texts(a.m_event->m_signedReason, b.m_event->m_signedReason);
        case kSignedComputer: return Order::Texts(a.m_event->m_signedComputer, b.m_event->m_signedComputer);
        // Compares the display texts rather than the numbers, so types 8 and 9, both "<unknown>",
        // are equal.
        case kSignedClientType: return Order::Texts(ClientTypeText(*a.m_event), ClientTypeText(*b.m_event));
        case kSignedFullName: return Order::Texts(a.m_event->m_signedFullName, b.m_event->m_signedFullName);
        default: return kCompareEqual;
    }
}

void CMOXAuditLogReportLineList::Sort() {
    // Only a strict "less" counts as before, so equal lines are never reported as out of order.
    SortLines([this](const CMOXAuditLogReportLine* a, const CMOXAuditLogReportLine* b) { return Compare(a, b) == kCompareLess; });
}
