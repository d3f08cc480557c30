// The lines of a code review coverage report (line list type 6): per line a
// file or repository item with its branch, its reviewed and unreviewed
// versions and the code reviews that cover it (one per text line). On the
// wire a u32 line count, then per line the four strings and the item's
// members (left out by a writer whose line has no item, always read). The
// list keeps the order it was read in; Compare orders lines by the columns
// and directions it was made with (column ids as the report's columns).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "records/CMOXFileListObj.h"
#include "records/CReportLineList.h"
#include "records/MOXFileReportOrder.h"
#include "records/TReportLineVector.h"

class CMOXCustomFieldList;
class CMOXStateList;

class CCodeReviewCoverageReportLine {
public:
    CCodeReviewCoverageReportLine();
    // Takes the item.
    CCodeReviewCoverageReportLine(const CZQString& branch, CMOXFileListObj* item);
    virtual ~CCodeReviewCoverageReportLine();

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Replaces the item; false for a line cut short.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    std::unique_ptr<CMOXFileListObj> m_item;
    CZQString m_branch;
    CZQString m_reviewedVersions;
    CZQString m_unreviewedVersions;
    CZQString m_codeReviews;
};

class CCodeReviewCoverageReportLineList : public CReportLineList, public TReportLineVector<CCodeReviewCoverageReportLine> {
public:
    // Column ids of the report.
    enum : uint32_t {
        kRepository = 0, kFilename, kVersion, kSize, kType, kLastCheckIn, kLastModified, kState, kBranch,
        kReviewedVersions, kUnreviewedVersions, kCodeReviews,
    };

    // No sort columns, both ascending, no borrowed lists.
    CCodeReviewCoverageReportLineList();
    // The lists are borrowed and may be null.
    CCodeReviewCoverageReportLineList(const MOXFileReportOrder::Sorting& sorting,
                                      const CMOXCustomFieldList* customFields, const CMOXStateList* states);
    ~CCodeReviewCoverageReportLineList() override;

    void EmptyListAndDeleteContents() override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    // Appends the lines read, unsorted; false for a count beyond the bytes
    // that remain or a line cut short.
    bool ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) override;

    // 1-based; null out of range or for an empty position.
    const CCodeReviewCoverageReportLine* GetCodeReviewCoverageReportLineAt(uint32_t position) const { return GetLineAt(position); }

    // -1, 0 or 1 by the list's sort columns; 0 when a line or item is missing.
    CompareResult Compare(const CCodeReviewCoverageReportLine* a, const CCodeReviewCoverageReportLine* b) const;
    // By one column; 0 for no column, a missing item or columns 12 to 999.
    CompareResult CompareItemsBy(uint32_t column, const CCodeReviewCoverageReportLine& a,
                                 const CCodeReviewCoverageReportLine& b) const;
    // Orders the lines by Compare, keeping the order of equal lines.
    void Sort();

private:
    MOXFileReportOrder::Sorting m_sorting;
    const CMOXCustomFieldList* m_customFields = nullptr;
    const CMOXStateList* m_states = nullptr;
};
