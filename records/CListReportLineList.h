// The lines of a list report (line list type 4): each a branch and a file or
// repository item. On the wire a line count, then per line the branch and
// the item's members. The list keeps the order it was given or read in.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"
#include "records/CMOXFileListObj.h"
#include "records/CReportLineList.h"

class CListReportLine {
public:
    CListReportLine();
    // Takes the item.
    CListReportLine(const CZQString& branch, CMOXFileListObj* item);
    ~CListReportLine();

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer);

    CZQString m_branch;
    std::unique_ptr<CMOXFileListObj> m_item;
};

class CListReportLineList : public CReportLineList {
public:
    CListReportLineList();
    ~CListReportLineList() override;

    void EmptyListAndDeleteContents() override { m_lines.clear(); }
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    // Appends the lines read; false for a count beyond the bytes that remain
    // or a line cut short.
    bool ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) override;

    uint32_t GetCount() const { return static_cast<uint32_t>(m_lines.size()); }
    // 1-based; null out of range.
    const CListReportLine* GetListReportLineAt(uint32_t position) const;
    // Takes the line.
    void AddLine(CListReportLine* line) { m_lines.emplace_back(line); }

private:
    std::vector<std::unique_ptr<CListReportLine>> m_lines;
};
