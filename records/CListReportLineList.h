// The lines of a list report (line list type 4): each a branch and a file or
// repository item. On the wire a line count, then per line the branch and
// the item's members; the sort columns, directions, definitions and states
// stay behind. Lines read or added keep their order; InsertLine puts a line
// in the list's sort order.
//
// Sort order: a repository entry before a file; then the primary column
// (reversed when descending, the repository rule included); then the
// secondary column in its own direction, or without one the Last Check In
// ascending (unless the primary column is Last Check In). Columns: 0
// Filename, 1 Version, 2 Size, 3 Type, 4 Last Check In, 5 Checked Out By,
// 6 Check Out Location, 7 Check Out Computer, 8 Last Modified, 9 Repository,
// 10 State, 11 Branch, 12 Check Out Date, 13 to 999 equal, 1000 and above
// the custom field of that id (by its definition's type).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/USortedList.h"
#include "foundation/text/CZQString.h"
#include "records/CMOXFileListObj.h"
#include "records/CReportLineList.h"

class CMOXCustomFieldList;
class CMOXStateList;

class CListReportLine {
public:
    CListReportLine();
    // Takes the item.
    CListReportLine(const CZQString& branch, CMOXFileListObj* item);
    ~CListReportLine();

    // The branch, then the item's members (an empty item's without one).
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer);

    CZQString m_branch;
    std::unique_ptr<CMOXFileListObj> m_item;
};

class CListReportLineList : public USortedList, public CReportLineList {
public:
    static constexpr uint32_t kNoColumn = 0xFFFFFFFFu;

    // No sort columns, ascending, no definitions or states.
    CListReportLineList();
    // The definitions (custom field columns) and states (State column) are
    // not owned and may be null.
    CListReportLineList(uint32_t primaryColumn, bool primaryAscending, uint32_t secondaryColumn,
                        bool secondaryAscending, const CMOXCustomFieldList* customFields,
                        const CMOXStateList* states);
    CListReportLineList(const CListReportLineList&) = delete;
    CListReportLineList& operator=(const CListReportLineList&) = delete;
    ~CListReportLineList() override;

    CompareResult Compare(void* a, void* b) const override;
    // Deletes the lines, last first.
    void EmptyListAndDeleteContents() override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    // Appends the lines read in the buffer's order; false for a count beyond
    // the bytes that remain or a line cut short.
    bool ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) override;

    // 1-based; null out of range.
    const CListReportLine* GetListReportLineAt(uint32_t position) const;
    // Take the line: at the end, or at its sorted place.
    void AddLine(CListReportLine* line);
    void InsertLine(CListReportLine* line);
    // Appends other's lines in its order and leaves other empty.
    void StealLinesFrom(CListReportLineList& other);

    // One column's order of two items (0 for a missing item).
    CompareResult CompareItemsBy(uint32_t column, const CMOXFileListObj* a, const CMOXFileListObj* b,
                                 const CZQString& branchA, const CZQString& branchB) const;

private:
    CompareResult CompareCustomField(uint32_t column, const CMOXFileListObj& a, const CMOXFileListObj& b) const;

    uint32_t m_primaryColumn = kNoColumn;
    bool m_primaryAscending = true;
    uint32_t m_secondaryColumn = kNoColumn;
    bool m_secondaryAscending = true;
    const CMOXCustomFieldList* m_customFields = nullptr;
    const CMOXStateList* m_states = nullptr;
    // The file list's orders of the file fields the columns show.
    CMOXSortedFileList m_fileOrder;
};
