/*
 * Flattens the lines of a history report into one relation per event and holds them in the order
 * of up to two report columns. Initialize walks the lines once, gathers the relations in a plain
 * vector, sorts that with SortStably and only then fills the base list. Sorting goes through
 * Compare, which starts CompareItemsBy at the primary column. CompareColumn and CompareCustomField
 * judge a single column and tell through decided whether a tie may pass to the secondary one.
 */
#include "reports/CEventPathRelationList.h"

#include <algorithm>
#include <vector>


#include "records/CHistoryReportLineList.h"
#include "records/CMOXBulkCustomFieldValue.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventKinds.h"
#include "reports/CMOXHistoryEventFields.h"

namespace {

using Relation = CEventPathRelationList::CEventPathRelation;
using namespace MOXHistoryEventFields;

// From here up the column number is itself the field ID, with nothing subtracted: column 1004 is
// looked up as field 1004.
constexpr int32_t kFirstCustomFieldColumn = 1000;

CompareResult Sign(int value) { return value < 0 ? kCompareLess : (value > 0 ? kCompareGreater : kCompareEqual); }

CompareResult CompareTexts(const CZQString& a, const CZQString& b, bool ignoreCase) {
    return Sign(a.Compare(b, ignoreCase));
}

// Without a value first; two without are equal.
CompareResult CompareOptionalTexts(const CZQString* a, const CZQString* b) {
    if (!a || !b) return a ? kCompareGreater : (b ? kCompareLess : kCompareEqual);
    return CompareTexts(*a, *b, true);
}

// Compared as a number, so that 9 comes before 10, which a comparison of texts would turn round.
// An event without a branch version counts as 0.
int32_t BranchVersionNumber(const CMOXEvent& e) {
    const CZQString* version = BranchVersion(e);
    return version ? version->AtoI() : 0;
}

// Reads the item number once, when the relation is made, so that sorting need not read the
// comments again at each comparison. Other event types return early and keep the defaults, no kind
// and number 0.
void FillTrackerItem(Relation& relation) {
    const auto* attached = dynamic_cast<const CMOXEventAttachedToBrindel*>(relation.m_event);
    switch (relation.m_event->GetEventType()) {
        case kMOXEventAttachedToDefect: relation.m_itemKind = CEventPathRelationList::kDefect; break;
        case kMOXEventAttachedToTestCase: relation.m_itemKind = CEventPathRelationList::kTestCase; break;
        case kMOXEventAttachedToRequirement: relation.m_itemKind = CEventPathRelationList::kRequirement; break;
        default: return;
    }
    relation.m_itemNumber = attached ? attached->ReadZQItemNumberFromComments().SafeAtoI(0) : 0;
}

// Lets a tracker column see its own kind alone: a relation attached to test case 42 gives 42 for
// column 14 but 0 for columns 13 and 15.
int32_t ItemNumberOf(const Relation& relation, CEventPathRelationList::eTrackerItemKind kind) {
    return relation.m_itemKind == kind ? relation.m_itemNumber : 0;
}

// Values of one definition type; decided false for a type with no order.
CompareResult CompareCustomFieldValues(enumMOXCustomFieldType type, const CMOXCustomFieldValue& a,
                                       const CMOXCustomFieldValue& b, bool& decided) {
    // The definition's type picks one getter for both values. Only the default branch writes
    // decided, so the caller must have set it to true beforehand.
    switch (type) {
        case kMOXCustomFieldTypeText:
        case kMOXCustomFieldTypeList:
        case kMOXCustomFieldTypeMOXUser:
            return CompareTexts(GetFieldValueAsCZQString(a), GetFieldValueAsCZQString(b), true);
        case kMOXCustomFieldTypeInteger: return CompareLongIntegers(a.GetInteger(), b.GetInteger());
        case kMOXCustomFieldTypeFloat: return CompareDoubles(a.GetDouble(), b.GetDouble());
        case kMOXCustomFieldTypeDateTime: return CompareDates(a.GetDateTime(), b.GetDateTime(), true);
        case kMOXCustomFieldTypeCheckBox: return CompareBools(a.IsChecked(), b.IsChecked());
        default: decided = false; return kCompareEqual;
    }
}

}  // namespace

// Masking and then narrowing to signed 16 bits turns 0xFFFFFFFF into 0xFFFF and so into -1, the
// mark for no secondary column, while 1000 stays 1000. The relations are not built until
// Initialize is called.
CEventPathRelationList::CEventPathRelationList(const CHistoryReportLineList* lines, bool ownsLines, uint32_t primaryColumn,
                                               eSortOrder primaryOrder, uint32_t secondaryColumn,
                                               eSortOrder secondaryOrder, const CMOXCustomFieldList* customFields)
    : m_lines(lines),
      m_ownsLines(ownsLines),
      m_primaryColumn(static_cast<int16_t>(primaryColumn & 0xFFFFu)),
      m_primaryOrder(primaryOrder),
      m_secondaryColumn(static_cast<int16_t>(secondaryColumn & 0xFFFFu)),
      m_secondaryOrder(secondaryOrder),
      m_customFields(customFields) {}

// Relations go first, while their slots can still be read, then the slots, then the line list if
// owned. The cast gives delete the real type, so that m_branch is destroyed with its relation.
CEventPathRelationList::~CEventPathRelationList() {
    for (uint32_t i = GetCount(); i >= 1; --i) delete static_cast<Relation*>(At(i));
    RemoveItemsAt(GetCount(), 1);
    if (m_ownsLines) delete m_lines;
}

bool CEventPathRelationList::Initialize() {
    if (!m_lines) return false;
    std::vector<CEventPathRelation*> made;
    CZQString branch;
    for (uint32_t index = 1; index <= m_lines->GetCount(); ++index) {
        const CHistoryReportLine* line = m_lines->GetHistoryReportLineAt(index);
        const bool isBranch = line->m_itemType == CHistoryReportLine::kBranch;
        // Stays in force until the next branch line, so that the file lines below it take this
        // name.
        if (isBranch) branch = line->m_name;
        for (uint32_t e = 1; e <= line->m_events.GetCount(); ++e) {
            const CMOXEvent* event = line->m_events.FetchMOXEventAt(e);
            if (!event) continue;
            // A branch line's name stands in for its path. The path is a pointer into the line,
            // but the branch is copied, because the local variable changes as the walk goes on.
            auto* relation = new Relation{isBranch ? &line->m_name : &line->m_path, event, index, branch};
            FillTrackerItem(*relation);
            made.push_back(relation);
        }
    }
    SortStably(made);
    // AtPut fills from position 1, with made[0] going there, so the list must be empty on entry.
    InsertItemsAt(static_cast<uint32_t>(made.size()), index_Last, nullptr);
    for (size_t i = 0; i < made.size(); ++i) AtPut(static_cast<uint32_t>(i + 1), made[i]);
    return true;
}

// A bottom-up merge sort: an item goes after those that do not sort after
// it, as one insertion at a time would place it, in n log n steps whatever
// the comparison answers.
void CEventPathRelationList::SortStably(std::vector<CEventPathRelation*>& items) const {
    // Each pass merges neighbouring runs of width items into merged, swaps the two vectors and
    // doubles the width: five items take passes of width 1, 2 and 4. The index bounds alone end
    // the loops, whereas the standard sorts demand a consistent ordering from their comparison.
    std::vector<CEventPathRelation*> merged(items.size());
    for (size_t width = 1; width < items.size(); width *= 2) {
        for (size_t lo = 0; lo < items.size(); lo += 2 * width) {
            const size_t mid = std::min(lo + width, items.size()), hi = std::min(lo + 2 * width, items.size());
            size_t a = lo, b = mid, out = lo;
            // The right-hand item is taken only when it is strictly less, so on a tie the left one
            // goes first and events keep their report order.
            while (a < mid && b < hi)
                merged[out++] = Compare(items[b], items[a]) == kCompareLess ? items[b++] : items[a++];
            while (a < mid) merged[out++] = items[a++];
            while (b < hi) merged[out++] = items[b++];
        }
        items.swap(merged);
    }
}

const CEventPathRelationList::CEventPathRelation* CEventPathRelationList::GetEventPathRelation(uint32_t index) const {
    return static_cast<const Relation*>(At(index));
}

// Takes a position in the line list, such as a relation's m_lineIndex, not a position among the
// relations.
const CHistoryReportLine* CEventPathRelationList::GetHistoryReportLine(uint32_t index) const {
    return m_lines ? m_lines->GetHistoryReportLineAt(index) : nullptr;
}

CompareResult CEventPathRelationList::Compare(void* a, void* b) const {
    return CompareItemsBy(m_primaryColumn, static_cast<const Relation*>(a), static_cast<const Relation*>(b));
}

// Each column is turned by its own order only. With column 3 descending and column 4 ascending,
// different users come out reversed, while two events of one user return the date result unturned.
CompareResult CEventPathRelationList::CompareItemsBy(int32_t column, const CEventPathRelation* a,
                                                     const CEventPathRelation* b) const {
    bool decided = true;
    const CompareResult result = CompareColumn(column, *a, *b, decided);
    if (result == kCompareEqual) {
        // This step happens at most once: in the nested call column equals m_secondaryColumn, so
        // the test fails and a tie there is final.
        if (decided && m_secondaryColumn != -1 && m_secondaryColumn != column)
            return CompareItemsBy(m_secondaryColumn, a, b);
        return result;
    }
    const bool turned = (column == m_primaryColumn && m_primaryOrder == kDescending) ||
                        (column == m_secondaryColumn && m_secondaryOrder == kDescending);
    return turned ? OppositeCompareResult(result) : result;
}

CompareResult CEventPathRelationList::CompareColumn(int32_t column, const CEventPathRelation& a,
                                                    const CEventPathRelation& b, bool& decided) const {
    const CMOXEvent& ea = *a.m_event;
    const CMOXEvent& eb = *b.m_event;
    switch (column) {
        case 0: return CompareTexts(a.m_branch, b.m_branch, true);
        case 1: return CompareULongIntegers(a.m_lineIndex, b.m_lineIndex);
        case 2: return CompareTexts(ea.GetVersion(), eb.GetVersion(), false);
        case 3: return CompareTexts(ea.GetUserName(), eb.GetUserName(), true);
        case 4: return CompareDates(ea.GetTimestamp(), eb.GetTimestamp(), true);
        case 5:
            return CompareTexts(CZQString(CMOXEvent::GetBasicDescription(ea.GetEventType(), false)),
                                CZQString(CMOXEvent::GetBasicDescription(eb.GetEventType(), false)), true);
        case 6: return CompareTexts(ea.GetChangelistName(), eb.GetChangelistName(), true);
        case 8: return CompareTexts(ea.GetComment(), eb.GetComment(), true);
        case 9: return CompareOptionalTexts(SourceBranch(ea), SourceBranch(eb));
        case 10: return CompareOptionalTexts(DestinationBranch(ea), DestinationBranch(eb));
        case 11: return CompareLongIntegers(BranchVersionNumber(ea), BranchVersionNumber(eb));
        case 12: return CompareOptionalTexts(StateName(ea), StateName(eb));
        case 13: return CompareLongIntegers(ItemNumberOf(a, kDefect), ItemNumberOf(b, kDefect));
        case 14: return CompareLongIntegers(ItemNumberOf(a, kTestCase), ItemNumberOf(b, kTestCase));
        case 15: return CompareLongIntegers(ItemNumberOf(a, kRequirement), ItemNumberOf(b, kRequirement));
        case 16: return CompareOptionalTexts(ShareName(ea), ShareName(eb));
        default: break;
    }
    // Column 7 and columns 17 to 999 end here. Clearing decided keeps the tie from reaching the
    // secondary column, so the events stay in report order.
    if (column >= 0 && column < kFirstCustomFieldColumn) {
        decided = false;
        return kCompareEqual;
    }
    return CompareCustomField(static_cast<uint32_t>(column), ea, eb, decided);
}

CompareResult CEventPathRelationList::CompareCustomField(uint32_t fieldID, const CMOXEvent& a, const CMOXEvent& b,
                                                         bool& decided) const {
    if (!m_customFields) {
        decided = false;
        return kCompareEqual;
    }
    const bool changeA = a.GetEventType() == kMOXEventCustomFieldChanged;
    const bool changeB = b.GetEventType() == kMOXEventCustomFieldChanged;
    // Settled before the definition is looked up, so a custom field change sorts after other
    // events even when the field ID is unknown. Two events of other types tie with decided still
    // true, which leaves them to the secondary column.
    if (!changeA || !changeB) return changeA ? kCompareGreater : (changeB ? kCompareLess : kCompareEqual);
    const CMOXCustomField* definition = m_customFields->FindCustomFieldWithFieldID(fieldID);
    if (!definition) {
        decided = false;
        return kCompareEqual;
    }
    const CMOXCustomFieldValue* va = CustomFieldValue(a, fieldID);
    const CMOXCustomFieldValue* vb = CustomFieldValue(b, fieldID);
    // A change event without a value for this field sorts before one that has it; two without tie
    // and pass to the secondary column.
    if (!va || !vb) return va ? kCompareGreater : (vb ? kCompareLess : kCompareEqual);
    return CompareCustomFieldValues(definition->GetType(), *va, *vb, decided);
}
