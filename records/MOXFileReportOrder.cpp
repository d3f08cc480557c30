#include "records/MOXFileReportOrder.h"

#include <cstdlib>
#include <cstring>

#include "foundation/datetime/CVRBaseDateTime.h"
#include "foundation/text/CZQString.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXState.h"
#include "records/MOX_Constants.h"

namespace MOXFileReportOrder {

namespace {

CompareResult Numbers(double a, double b) { return a < b ? kCompareLess : a > b ? kCompareGreater : kCompareEqual; }

CompareResult Negated(CompareResult r, bool negate) { return negate ? OppositeCompareResult(r) : r; }

// The name from its last "." on; empty without one.
CZQString Extension(const CZQString& name) {
    const char* dot = std::strrchr(name.GetSafeStringPtr(), '.');
    return CZQString(dot ? dot : "");
}

const CMOXState* StateOf(const CMOXFileListObj& item, const CMOXStateList& states) {
    return states.FindStateWithStateID(item.m_stateID);
}

}  // namespace

CompareResult Texts(const CZQString& a, const CZQString& b) { return CompareStrings(a, b); }

CompareResult Versions(const CZQString& a, const CZQString& b) {
    const long va = std::strtol(a.GetSafeStringPtr(), nullptr, 10), vb = std::strtol(b.GetSafeStringPtr(), nullptr, 10);
    return Numbers(static_cast<int32_t>(va), static_cast<int32_t>(vb));
}

CompareResult Dates(const CVRBaseDateTime& a, const CVRBaseDateTime& b) { return CompareDates(a, b, true); }

CompareResult FileTypes(const CMOXFileListObj& a, const CMOXFileListObj& b) {
    if (a.m_fileType == kMOXFileTypeUTF8Text && b.m_fileType == kMOXFileTypeUTF16Text) return kCompareLess;
    if (a.m_fileType == kMOXFileTypeUTF16Text && b.m_fileType == kMOXFileTypeUTF8Text) return kCompareGreater;
    const CompareResult r =
        Texts(GetDescriptionForFileType(static_cast<enumMOXFileType>(a.m_fileType), false),
              GetDescriptionForFileType(static_cast<enumMOXFileType>(b.m_fileType), false));
    return r != kCompareEqual ? r : Texts(Extension(a.m_name), Extension(b.m_name));
}

CompareResult States(const CMOXFileListObj& a, const CMOXFileListObj& b, const CMOXStateList* states) {
    if (!states) return kCompareEqual;
    const CMOXState* sa = StateOf(a, *states);
    const CMOXState* sb = StateOf(b, *states);
    if (!sa || !sb) return sa ? kCompareGreater : sb ? kCompareLess : kCompareEqual;
    return Texts(sa->GetName(), sb->GetName());
}

CompareResult CustomFields(uint32_t fieldID, const CMOXFileListObj& a, const CMOXFileListObj& b,
                           const CMOXCustomFieldList* definitions) {
    const CMOXCustomFieldValueList* valuesA = a.GetCustomFieldValues();
    const CMOXCustomFieldValueList* valuesB = b.GetCustomFieldValues();
    const CMOXCustomField* definition = definitions ? definitions->FindCustomFieldWithFieldID(fieldID) : nullptr;
    if (!valuesA || !valuesB || !definition || !CMOXCustomFieldValue::IsKnownType(definition->GetType()))
        return kCompareEqual;
    const CMOXCustomFieldValue* va = valuesA->FindCustomFieldValueWithFieldID(fieldID);
    const CMOXCustomFieldValue* vb = valuesB->FindCustomFieldValueWithFieldID(fieldID);
    if (!va || !vb) return va ? kCompareGreater : vb ? kCompareLess : kCompareEqual;
    switch (definition->GetType()) {
        case kMOXCustomFieldTypeInteger:
            return Numbers(va->GetInteger(), vb->GetInteger());
        case kMOXCustomFieldTypeFloat:
            return Numbers(va->GetDouble(), vb->GetDouble());
        case kMOXCustomFieldTypeDateTime: {
            const auto* dated = dynamic_cast<const CMOXCustomDateTimeField*>(definition);
            return dated ? CompareDates(va->GetDateTime(), vb->GetDateTime(), dated->IncludesTime()) : kCompareEqual;
        }
        case kMOXCustomFieldTypeCheckBox:
            return Numbers(va->IsChecked(), vb->IsChecked());
        default:
            return Texts(va->GetText(), vb->GetText());
    }
}

CompareResult Lines(const Sorting& sorting, const CMOXFileListObj* a, const CMOXFileListObj* b,
                    const std::function<CompareResult(uint32_t column)>& compareBy, uint32_t tieColumn,
                    const std::function<CompareResult()>& tieBreak) {
    if (!a || !b) return kCompareEqual;
    CompareResult r = a->IsRepository() == b->IsRepository()
                          ? compareBy(sorting.primaryColumn)
                          : (a->IsRepository() ? kCompareLess : kCompareGreater);
    r = Negated(r, !sorting.primaryAscending);
    if (r != kCompareEqual) return r;
    const bool tied = sorting.primaryColumn == tieColumn;
    if (sorting.secondaryColumn == kNoColumn) return tied ? kCompareEqual : tieBreak();
    r = compareBy(sorting.secondaryColumn);
    if (r == kCompareEqual && !tied && sorting.secondaryColumn != tieColumn) r = tieBreak();
    return Negated(r, !sorting.secondaryAscending);
}

}  // namespace MOXFileReportOrder
