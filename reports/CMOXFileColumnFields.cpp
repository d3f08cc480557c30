/*
 * Turns the fields of one file item into cell texts for reports, looking up names by ID in the
 * state and custom field lists that the caller passes in. The functions keep no state, and a
 * missing list or an unknown ID gives an empty name instead of a failure.
 */
#include "reports/CMOXFileColumnFields.h"

#include "foundation/datetime/CVRDateTime.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXState.h"
#include "reports/CMOXBaseReportFormatter.h"

namespace MOXFileColumnFields {

CZQString ShortDateTime(const CVRDateTime& when) {
    CZQString out;
    if (when.IsDateTimeSet()) when.GetShortDateTimeLocal(out);
    return out;
}

CZQString SizeText(const CMOXFileListObj& item) {
    CZQString text;
    // A size below zero can only come from a damaged reply: it shows as no size at all.
    const uint64_t bytes = item.m_size > 0 ? static_cast<uint64_t>(item.m_size) : 0;
    // Adding 1023 before the division rounds up: 0 bytes give 0K, 1 and 1024 give 1K, 1025 gives
    // 2K.
    text.Commatize((bytes + 1023) / 1024);
    text.Append("K");
    return text;
}

CZQString StateName(const CMOXFileListObj& item, const CMOXStateList* states) {
    const CMOXState* state = states ? states->FindStateWithStateID(item.m_stateID) : nullptr;
    return state ? state->GetName() : CZQString();
}

CZQString CustomFieldTitle(uint32_t fieldID, const CMOXCustomFieldList* customFields) {
    const CMOXCustomField* field = customFields ? customFields->FindCustomFieldWithFieldID(fieldID) : nullptr;
    return field ? field->GetName() : CZQString();
}

CZQString CustomFieldCell(uint32_t fieldID, const CMOXFileListObj& item, const CMOXCustomFieldList* customFields) {
    const CMOXCustomField* field = customFields ? customFields->FindCustomFieldWithFieldID(fieldID) : nullptr;
    const CMOXCustomFieldValueList* values = item.GetCustomFieldValues();
    // The value is looked up only once the definition is found, so the formatter can receive null
    // for both or for the value alone.
    return CMOXBaseReportFormatter::CustomFieldValueText(
        field, field && values ? values->FindCustomFieldValueWithFieldID(fieldID) : nullptr);
}

}  // namespace MOXFileColumnFields
