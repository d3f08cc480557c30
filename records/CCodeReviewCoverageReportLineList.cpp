/*
 * Carries the lines of a code review coverage report over the wire and puts them in order. A line
 * is written as four strings and then its item's members, and it is read back in that same order.
 * Sorting runs from Sort through Compare to Order::Lines, which calls back into CompareItemsBy for
 * a single column at a time. The custom field and state lists are plain borrowed pointers, so they
 * must outlive the last comparison made with this list.
 */
#include "records/CCodeReviewCoverageReportLineList.h"

#include "foundation/wire/CZQReqBuffer.h"

namespace {

namespace Order = MOXFileReportOrder;

// Four strings and the smallest item.
constexpr uint32_t kMinLineWireSize = 4 * 4 + CMOXFileListObj::kMinWireSize;

// The kilobytes of a size, rounded up.
int64_t Kilobytes(const CMOXFileListObj& item) { return (item.m_size + 1023) / 1024; }

}  // namespace

CCodeReviewCoverageReportLine::CCodeReviewCoverageReportLine() = default;

CCodeReviewCoverageReportLine::CCodeReviewCoverageReportLine(const CZQString& branch, CMOXFileListObj* item)
    : m_item(item), m_branch(branch) {}

CCodeReviewCoverageReportLine::~CCodeReviewCoverageReportLine() = default;

bool CCodeReviewCoverageReportLine::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_branch;
    buffer += m_reviewedVersions;
    buffer += m_unreviewedVersions;
    buffer += m_codeReviews;
    return !m_item || m_item->WriteMembersToReqBuffer(buffer);
}

bool CCodeReviewCoverageReportLine::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(m_branch);
    // The call stands before ok so that it still runs after an earlier failure; with the operands
    // swapped, one failed string would skip the reads behind it.
    ok = buffer.GetDetail(m_reviewedVersions) && ok;
    ok = buffer.GetDetail(m_unreviewedVersions) && ok;
    ok = buffer.GetDetail(m_codeReviews) && ok;
    // A fresh item replaces the old one before its members are read, so nothing of the former item
    // survives, and m_item is set even when the result is false.
    m_item = std::make_unique<CMOXFileListObj>();
    return m_item->ReadMembersFromReqBuffer(buffer) && ok;
}

CCodeReviewCoverageReportLineList::CCodeReviewCoverageReportLineList() : CReportLineList(kCodeReviewCoverage) {}

CCodeReviewCoverageReportLineList::CCodeReviewCoverageReportLineList(const MOXFileReportOrder::Sorting& sorting,
                                                                     const CMOXCustomFieldList* customFields,
                                                                     const CMOXStateList* states)
    : CReportLineList(kCodeReviewCoverage), m_sorting(sorting), m_customFields(customFields), m_states(states) {}

CCodeReviewCoverageReportLineList::~CCodeReviewCoverageReportLineList() { EmptyListAndDeleteContents(); }

void CCodeReviewCoverageReportLineList::EmptyListAndDeleteContents() { DeleteLines(); }

bool CCodeReviewCoverageReportLineList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    WriteLines(buffer);
    return true;
}

// The minimum counts 4 bytes of length for each of the four strings plus the smallest item, so it
// must change together with the fields that WriteToReqBuffer puts out.
bool CCodeReviewCoverageReportLineList::ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) { return ReadLines(buffer, kMinLineWireSize); }

CompareResult CCodeReviewCoverageReportLineList::Compare(const CCodeReviewCoverageReportLine* a,
                                                         const CCodeReviewCoverageReportLine* b) const {
    if (!a || !b) return kCompareEqual;
    return Order::Lines(
        m_sorting, a->m_item.get(), b->m_item.get(), [&](uint32_t column) { return CompareItemsBy(column, *a, *b); },
        kType, [&] { return CompareItemsBy(kType, *a, *b); });
}

CompareResult CCodeReviewCoverageReportLineList::CompareItemsBy(uint32_t column, const CCodeReviewCoverageReportLine& a,
                                                                const CCodeReviewCoverageReportLine& b) const {
    // A missing item makes the lines equal even for columns such as kBranch that need no item.
    // Past this test both items can be dereferenced.
    if (column == Order::kNoColumn || !a.m_item || !b.m_item) return kCompareEqual;
    const CMOXFileListObj& ia = *a.m_item;
    const CMOXFileListObj& ib = *b.m_item;
    switch (column) {
        case kRepository: return Order::Texts(ia.m_repositoryPath, ib.m_repositoryPath);
        case kFilename: return Order::Texts(ia.m_name, ib.m_name);
        case kVersion: return Order::Versions(ia.m_version, ib.m_version);
        // Sizes are compared in kilobytes rounded up: 1 byte and 1024 bytes both give 1 and rank
        // as equal, while 1025 bytes give 2.
        case kSize: return CompareLongLongIntegers(Kilobytes(ia), Kilobytes(ib));
        case kType: return Order::FileTypes(ia, ib);
        case kLastCheckIn: return Order::Dates(ia.m_lastCheckin, ib.m_lastCheckin);
        case kLastModified: return Order::Dates(ia.m_lastModified, ib.m_lastModified);
        case kState: return Order::States(ia, ib, m_states);
        case kBranch: return Order::Texts(a.m_branch, b.m_branch);
        case kReviewedVersions: return Order::Texts(a.m_reviewedVersions, b.m_reviewedVersions);
        case kUnreviewedVersions: return Order::Texts(a.m_unreviewedVersions, b.m_unreviewedVersions);
        case kCodeReviews: return Order::Texts(a.m_codeReviews, b.m_codeReviews);
        default:
            return column >= Order::kFirstCustomFieldColumn ? Order::CustomFields(column, ia, ib, m_customFields)
                                                            : kCompareEqual;
    }
}

void CCodeReviewCoverageReportLineList::Sort() {
    // Only kCompareLess counts as before, so two equal lines answer false both ways round.
    SortLines([this](const CCodeReviewCoverageReportLine* a, const CCodeReviewCoverageReportLine* b) { return Compare(a, b) == kCompareLess; });
}
