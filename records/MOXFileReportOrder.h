// The orderings shared by the report line lists whose lines are file items
// with chosen columns (code review coverage, audit log): each gives -1, 0 or
// 1. Texts compare ignoring case as Unicode text, an unset date first.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/containers/USortedList.h"

class CMOXCustomFieldList;
class CMOXFileListObj;
class CMOXStateList;
class CZQString;
class CVRBaseDateTime;

namespace MOXFileReportOrder {

// The id that stands for no column.
constexpr uint32_t kNoColumn = 0xFFFFFFFFu;
// Custom field columns are their field ids, from this one up.
constexpr uint32_t kFirstCustomFieldColumn = 1000;

CompareResult Texts(const CZQString& a, const CZQString& b);
// The version texts read as signed 32-bit decimals.
CompareResult Versions(const CZQString& a, const CZQString& b);
CompareResult Dates(const CVRBaseDateTime& a, const CVRBaseDateTime& b);
// "UTF-8 Text" before "UTF-16 Text"; else the type descriptions, and for
// equal descriptions the names from their last "." on.
CompareResult FileTypes(const CMOXFileListObj& a, const CMOXFileListObj& b);
// The state names; 0 without states, a state the list lacks first.
CompareResult States(const CMOXFileListObj& a, const CMOXFileListObj& b, const CMOXStateList* states);
// The items' values of the custom field by its definition's type; 0 unless
// both items have values and the definitions hold the field with a type 1 to
// 7; a missing value first.
CompareResult CustomFields(uint32_t fieldID, const CMOXFileListObj& a, const CMOXFileListObj& b,
                           const CMOXCustomFieldList* definitions);

// The lines' order: a repository item before a file item, else by the
// primary column (both negated when it is descending); on a tie by the
// secondary column (negated when descending) and then the tie-break, or
// without a secondary column the tie-break alone. The tie-break is skipped
// (0) when either column is tieColumn. 0 when either item is missing.
struct Sorting {
    uint32_t primaryColumn = kNoColumn;
    bool primaryAscending = true;
    uint32_t secondaryColumn = kNoColumn;
    bool secondaryAscending = true;
};
CompareResult Lines(const Sorting& sorting, const CMOXFileListObj* a, const CMOXFileListObj* b,
                    const std::function<CompareResult(uint32_t column)>& compareBy, uint32_t tieColumn,
                    const std::function<CompareResult()>& tieBreak);

}  // namespace MOXFileReportOrder
