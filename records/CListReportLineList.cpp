/*
 * Moves report lines to and from a wire buffer and orders them by up to two columns. The list
 * keeps untyped pointers to lines it owns, so a line that enters is deleted here or handed on by
 * StealLinesFrom. Reading appends through AddLine and does not sort; InsertLine uses the base
 * list's Insert, with Compare as the order. Compare takes each column to CompareItemsBy, which
 * leaves the file fields to m_fileOrder. The definitions and states are borrowed and must live as
 * long as lines are compared.
 */
#include "records/CListReportLineList.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXReport.h"

namespace {

// A branch and the smallest item.
constexpr uint32_t kMinLineWireSize = 4 + CMOXFileListObj::kMinWireSize;

enum : uint32_t { kColumnType = 3, kColumnLastCheckIn = 4, kColumnBranch = 11, kLastFileColumn = 12 };
constexpr uint32_t kFirstCustomFieldColumn = 1000;

CompareResult Sign(int value) { return value < 0 ? kCompareLess : (value > 0 ? kCompareGreater : kCompareEqual); }

// The name from its last "." on; empty without one.
CZQString Extension(const CZQString& name) {
    const std::string text(name.GetSafeStringPtr(), name.GetLength());
    // The last dot counts: "a.tar.gz" gives ".gz", ".cfg" gives itself and "name." gives ".".
    const size_t dot = text.rfind('.');
    return dot == std::string::npos ? CZQString() : CZQString(text.substr(dot).c_str());
}

// Descending turns every non-zero result round.
CompareResult Directed(CompareResult r, bool ascending) { return ascending ? r : OppositeCompareResult(r); }

}  // namespace

CListReportLine::CListReportLine() = default;

CListReportLine::CListReportLine(const CZQString& branch, CMOXFileListObj* item) : m_branch(branch), m_item(item) {}

CListReportLine::~CListReportLine() = default;

bool CListReportLine::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_branch;
    if (m_item) return m_item->WriteMembersToReqBuffer(buffer);
    // A reader always reads an item: a line without one travels with an empty one.
    const CMOXFileListObj empty;
    return empty.WriteMembersToReqBuffer(buffer);
}

bool CListReportLine::ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) {
    // The result is kept instead of returned at once, so that the item is read after a failed
    // branch too and m_item is set in either case.
    const bool ok = buffer.GetDetail(m_branch);
    m_item = std::make_unique<CMOXFileListObj>();
    return m_item->ReadMembersFromReqBuffer(buffer) && ok;
}

CListReportLineList::CListReportLineList() : CListReportLineList(kNoColumn, true, kNoColumn, true, nullptr, nullptr) {}

// The inner file order gets no sort keys of its own. Its CompareItemsBy is told the field on each
// call, so it needs no more than the definitions and states.
CListReportLineList::CListReportLineList(uint32_t primaryColumn, bool primaryAscending, uint32_t secondaryColumn,
                                         bool secondaryAscending, const CMOXCustomFieldList* customFields,
                                         const CMOXStateList* states)
    : CReportLineList(kList),
      m_primaryColumn(primaryColumn),
      m_primaryAscending(primaryAscending),
      m_secondaryColumn(secondaryColumn),
      m_secondaryAscending(secondaryAscending),
      m_customFields(customFields),
      m_states(states),
      m_fileOrder(CMOXSortedFileList::kNoKey, true, CMOXSortedFileList::kNoKey, true, customFields, states, false,
                  false) {}

// The base list holds void pointers and cannot delete lines as CListReportLine, so it has to
// happen here, while this class is still alive.
CListReportLineList::~CListReportLineList() { EmptyListAndDeleteContents(); }

void CListReportLineList::EmptyListAndDeleteContents() {
    for (uint32_t i = GetCount(); i >= 1; --i) delete static_cast<CListReportLine*>(At(i));
    Clear();
}

bool CListReportLineList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(GetCount());
    buffer.SetBlockSize(kWriteBlock);
    bool ok = true;
    // The write stands before "&& ok" so that a failed line does not hold back the later ones: the
    // count is already in the buffer and a reader expects that many.
    for (uint32_t i = 1; i <= GetCount(); ++i) ok = GetListReportLineAt(i)->WriteToReqBuffer(buffer) && ok;
    return ok;
}

bool CListReportLineList::ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    // The count comes from the peer: no more lines than the bytes can hold.
    if (static_cast<uint32_t>(count) > buffer.GetRemaining() / kMinLineWireSize) return false;
    // Space is reserved after the check on the count, so a wrong count cannot ask for a huge
    // array. A count of 0 passes and reads an empty list.
    EnsureSpaceForAdditionalItems(static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        // The pointer owns the line until AddLine takes it: a line cut short is deleted, and the
        // lines read before it stay in the list.
        auto line = std::make_unique<CListReportLine>();
        if (!line->ReadLineItemsFromReqBuffer(buffer)) return false;
        AddLine(line.release());
    }
    return true;
}

const CListReportLine* CListReportLineList::GetListReportLineAt(uint32_t position) const {
    return static_cast<const CListReportLine*>(At(position));
}

void CListReportLineList::AddLine(CListReportLine* line) {
    void* item = line;
    InsertItemsAt(1, index_Last, &item);
}

void CListReportLineList::InsertLine(CListReportLine* line) { Insert(line); }

void CListReportLineList::StealLinesFrom(CListReportLineList& other) {
    // Without this test the loop below would never end, since each AddLine raises the count it
    // runs to.
    if (&other == this) return;
    EnsureSpaceForAdditionalItems(other.GetCount());
    for (uint32_t i = 1; i <= other.GetCount(); ++i) AddLine(static_cast<CListReportLine*>(other.At(i)));
    // Clear drops the pointers alone. EmptyListAndDeleteContents would delete lines that now
    // belong to this list.
    other.Clear();
}

CompareResult CListReportLineList::Compare(void* a, void* b) const {
    const auto* la = static_cast<const CListReportLine*>(a);
    const auto* lb = static_cast<const CListReportLine*>(b);
    if (!la || !lb || !la->m_item || !lb->m_item) return kCompareEqual;
    const CMOXFileListObj& ia = *la->m_item;
    const CMOXFileListObj& ib = *lb->m_item;
    CompareResult r = ia.IsRepository() != ib.IsRepository()
                          ? (ia.IsRepository() ? kCompareLess : kCompareGreater)
                          : CompareItemsBy(m_primaryColumn, &ia, &ib, la->m_branch, lb->m_branch);
    r = Directed(r, m_primaryAscending);
    if (r != kCompareEqual) return r;
    if (m_secondaryColumn == kNoColumn)
        return m_primaryColumn == kColumnLastCheckIn ? kCompareEqual
                                                     : CompareDates(ia.m_lastCheckin, ib.m_lastCheckin, true);
    // Both items are of the same kind here, since a repository against a file has returned above.
    // With Size descending and Branch ascending, two files of equal size come in ascending branch
    // order whatever the primary direction.
    return Directed(CompareItemsBy(m_secondaryColumn, &ia, &ib, la->m_branch, lb->m_branch), m_secondaryAscending);
}

CompareResult CListReportLineList::CompareItemsBy(uint32_t column, const CMOXFileListObj* a, const CMOXFileListObj* b,
                                                  const CZQString& branchA, const CZQString& branchB) const {
    if (!a || !b) return kCompareEqual;
    // The branch belongs to the line and not to the item, so m_fileOrder could not compare it.
    // Column 11 must be caught before the file field range, which it lies in.
    if (column == kColumnBranch) return CompareStrings(branchA, branchB);
    // kNoColumn is above 1000 too and ends up here: equal, unless a definition carries that id.
    if (column >= kFirstCustomFieldColumn) return CompareCustomField(column, *a, *b);
    if (column > kLastFileColumn) return kCompareEqual;
    const CompareResult r =
        m_fileOrder.CompareItemsBy(CMOXListReport::GetMOXFileFieldFromListReportField(column), a, b);
    if (r != kCompareEqual || column != kColumnType) return r;
    // The same type description: the extensions decide.
    return Sign(Extension(a->m_name).Compare(Extension(b->m_name), true));
}

CompareResult CListReportLineList::CompareCustomField(uint32_t column, const CMOXFileListObj& a,
                                                      const CMOXFileListObj& b) const {
    const CMOXCustomField* definition = m_customFields ? m_customFields->FindCustomFieldWithFieldID(column) : nullptr;
    if (!definition) return kCompareEqual;
    const int32_t type = definition->GetType();
    if (type < kMOXCustomFieldTypeText || type > kMOXCustomFieldTypeCheckBox) return kCompareEqual;
    // A date-time column orders only by a date-time definition.
    if (type == kMOXCustomFieldTypeDateTime && !dynamic_cast<const CMOXCustomDateTimeField*>(definition))
        return kCompareEqual;
    return m_fileOrder.CompareItemsBy(column, &a, &b);
}
