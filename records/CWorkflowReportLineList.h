// The lines of a workflow progress report (line list type 3): the names of
// the workflow states, and per day a line of counts, count k belonging to
// state k. On the wire the state names (u32 count, strings), a u32 line count,
// then per line its date-time and its counts (an array of 4-byte items). A
// line may hold more or fewer counts than there are names. The list keeps
// the order it was read in; lines are expected in ascending date order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "records/CReportLineList.h"

class CWorkflowReportByDateLine {
public:
    CWorkflowReportByDateLine() = default;
    explicit CWorkflowReportByDateLine(const CVRDateTime& date) : m_date(date) {}
    virtual ~CWorkflowReportByDateLine();

    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // False for a date or counts cut short, or counts that are not 4-byte items.
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    // Appends zero counts until the line holds n.
    void ReplaceEmptyWithZero(uint32_t n);
    // Appends zero counts until the line holds k, then adds 1 to count k (1-based).
    void IncrementCountAt(uint32_t k);
    uint32_t GetCountCount() const { return m_counts.GetCount(); }
    // Count k (1-based); 0 out of range.
    uint32_t GetCountAt(uint32_t k) const { return m_counts.GetUInt32At(k); }

    CVRDateTime m_date;
    CAdvDynamicArray m_counts{4};
};

class CWorkflowReportLineList : public CReportLineList {
public:
    CWorkflowReportLineList();
    ~CWorkflowReportLineList() override;

    // A new list read from the buffer; null when it did not read whole.
    static CWorkflowReportLineList* CreateWorkflowReportLineListFromBuffer(CZQReqBuffer& buffer);

    void EmptyListAndDeleteContents() override { m_lines.clear(); }
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    // Appends the state names and the lines read, in wire order; false for a
    // count beyond the bytes that remain or a line cut short.
    bool ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) override;

    uint32_t GetCount() const { return static_cast<uint32_t>(m_lines.size()); }
    // 1-based; null out of range.
    CWorkflowReportByDateLine* GetWorkflowReportLineAt(uint32_t position) const;
    // The line on the same day as date: a binary search over more than 9
    // lines (in ascending date order), else the last such line; null for none.
    CWorkflowReportByDateLine* GetDateLineForDate(const CVRDateTime& date) const;
    // -1, 0 or 1: null lines first, then by whole days (an unset date first).
    static int Compare(const CWorkflowReportByDateLine* a, const CWorkflowReportByDateLine* b);
    // Takes the line.
    void AddLine(CWorkflowReportByDateLine* line) { m_lines.emplace_back(line); }

    CZQStringList m_stateNames;

private:
    std::vector<std::unique_ptr<CWorkflowReportByDateLine>> m_lines;
};
