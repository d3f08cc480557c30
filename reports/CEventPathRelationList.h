// The events of a history report line list flattened into relations (one per
// event, with its line's path, the nearest branch above it and the tracker
// item it is attached to), kept sorted by a primary and a secondary history
// report column. Relations point into the line list, which must outlive the
// relation list unless the relation list owns it.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/containers/USortedList.h"
#include "foundation/text/CZQString.h"

class CHistoryReportLine;
class CHistoryReportLineList;
class CMOXCustomFieldList;
class CMOXEvent;

class CEventPathRelationList : public USortedList {
public:
    enum eSortOrder : int32_t { kAscending = 0, kDescending = 1 };
    enum eTrackerItemKind : int32_t { kNoTrackerItem = 0, kDefect, kTestCase, kRequirement };

    struct CEventPathRelation {
        const CZQString* m_path = nullptr;
        const CMOXEvent* m_event = nullptr;
        uint32_t m_lineIndex = 0;  // 1-based
        CZQString m_branch;
        eTrackerItemKind m_itemKind = kNoTrackerItem;
        int32_t m_itemNumber = 0;
    };

    // Columns are kept in their low 16 bits; a secondary column of -1 is none.
    CEventPathRelationList(const CHistoryReportLineList* lines, bool ownsLines, uint32_t primaryColumn,
                           eSortOrder primaryOrder, uint32_t secondaryColumn, eSortOrder secondaryOrder,
                           const CMOXCustomFieldList* customFields);
    CEventPathRelationList(const CEventPathRelationList&) = delete;
    CEventPathRelationList& operator=(const CEventPathRelationList&) = delete;
    ~CEventPathRelationList() override;

    // One relation per event, in sorted place; false (nothing built) without
    // a line list.
    bool Initialize();
    // 1-based; null out of range.
    const CEventPathRelation* GetEventPathRelation(uint32_t index) const;
    const CHistoryReportLine* GetHistoryReportLine(uint32_t index) const;

    CompareResult Compare(void* a, void* b) const override;
    // Equal on the column: the secondary column decides (when it is another
    // column); otherwise the column's own order applies.
    virtual CompareResult CompareItemsBy(int32_t column, const CEventPathRelation* a,
                                         const CEventPathRelation* b) const;

private:
    void SortStably(std::vector<CEventPathRelation*>& items) const;
    // The comparison on the column alone; decided is false when equality
    // must not fall through to the secondary column.
    CompareResult CompareColumn(int32_t column, const CEventPathRelation& a, const CEventPathRelation& b,
                                bool& decided) const;
    CompareResult CompareCustomField(uint32_t fieldID, const CMOXEvent& a, const CMOXEvent& b,
                                     bool& decided) const;

    const CHistoryReportLineList* m_lines;
    bool m_ownsLines;
    int16_t m_primaryColumn;
    eSortOrder m_primaryOrder;
    int16_t m_secondaryColumn;
    eSortOrder m_secondaryOrder;
    const CMOXCustomFieldList* m_customFields;
};
