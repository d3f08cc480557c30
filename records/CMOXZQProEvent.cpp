/*
 * Carries a workflow event between the wire, memory and the tracker's event form. The description
 * reads and writes its event and field definitions through their own methods, and both kinds of
 * record list are filled by ReadStrictList, which checks the count against the bytes left before
 * making items. SetFrom and CopyTo translate between the event and the form. The wire has no field
 * tags, so each writer and its reader must change together. A reader that answers false can leave
 * its object partly filled, so callers need to check the result before using it.
 */
#include "records/CMOXZQProEvent.h"

#include "foundation/records/CCustomValue.h"
#include "foundation/records/CFieldSecurity.h"
#include "foundation/records/CVREvent.h"
#include "foundation/wire/ReqCountBounds.h"

namespace {

// Reads count items of at least minBytes each into list; false (the list
// emptied) when the count cannot lie in the bytes or an item is cut short.
bool ReadStrictList(CItemWithDBRecordIdList& list, CZQReqBuffer& buffer, uint32_t minBytes) {
    // The old items go before the count is read, so the list is empty on failure too and never
    // mixes two records.
    list.EmptyListAndDeleteContents();
    uint32_t count = 0;
    if (!buffer.GetDetail(&count) || !ZQCountFits(count, minBytes, buffer)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        // The list's own CreateNewItem picks the concrete type, which lets this one loop serve
        // custom values and field definitions.
        CItemWithDBRecordId* item = list.CreateNewItem();
        if (!item->ReadMembersFromReqBuffer(buffer)) {
            // The item has not been added yet, so emptying the list would not delete it.
            delete item;
            list.EmptyListAndDeleteContents();
            return false;
        }
        // Added only after its fields are read, because the list sorts by record id and the id
        // comes from the buffer.
        list.AddItem(&item);
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- custom values

bool CMOXZQProCustomValue::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_customFieldID);
    buffer += m_text;
    return true;
}

bool CMOXZQProCustomValue::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // The same value as the member's default, so a record cut short before the field id ends up
    // with no field rather than an old one.
    unsigned int field = 0xFFFFFFFFu;
    const bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer) && buffer.GetDetail(&field) &&
                    buffer.GetDetail(m_text);
    m_customFieldID = field;
    return ok;
}

bool CMOXZQProCustomValueList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    // The minimum is the record base plus 4 bytes for the field id and 4 for an empty text.
    return ReadStrictList(*this, buffer, CMOXZQProCustomValue::kMinWireSize);
}

// ---------------------------------------------------------------- the event

void CMOXZQProEvent::MyClear() {
    // The values set here must match the initialisers in the class. Both the reader and SetFrom
    // start from this state; SetFrom relies on it, since it appends assignees and adds custom
    // values without emptying anything itself.
    CItemWithDBRecordId::Clear();
    m_ownerNumber = 0;
    m_eventTypeID = 0xFFFFFFFFu;
    m_enteredBy = 0xFFFFFFFFu;
    m_date = CVRDateTime();
    m_notes.Empty(0);
    m_version.Empty(0);
    m_assignedTo.Clear();
    m_timeSpent = 0;
    m_resultingState = 0xFFFFFFFFu;
    m_customValues.EmptyListAndDeleteContents();
    m_choices.ClearEntries();
}

bool CMOXZQProEvent::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_ownerNumber);
    buffer += static_cast<unsigned int>(m_eventTypeID);
    buffer += static_cast<unsigned int>(m_enteredBy);
    buffer += m_date;
    buffer += m_notes;
    buffer += m_version;
    m_assignedTo.WriteToReqBuffer(buffer);
    buffer += m_timeSpent;
    buffer += static_cast<unsigned int>(m_resultingState);
    m_customValues.WriteToReqBuffer(buffer);
    buffer += m_choices;
    return true;
}

bool CMOXZQProEvent::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    MyClear();
    // These starting values equal those set by MyClear, because the four are copied to the members
    // even when the read fails; a field that was not reached then shows its default.
    unsigned int owner = 0, type = 0xFFFFFFFFu, enteredBy = 0xFFFFFFFFu, state = 0xFFFFFFFFu;
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer) && buffer.GetDetail(&owner) &&
              buffer.GetDetail(&type) && buffer.GetDetail(&enteredBy) && buffer.GetDetail(m_date) &&
              buffer.GetDetail(m_notes) && buffer.GetDetail(m_version) && m_assignedTo.ReadFromReqBuffer(buffer) &&
              buffer.GetDetail(&m_timeSpent) && buffer.GetDetail(&state);
    m_ownerNumber = owner;
    m_eventTypeID = type;
    m_enteredBy = enteredBy;
    m_resultingState = state;
    // The list and the choices are read only if all before them arrived, since the cursor would
    // otherwise stand at the wrong place.
    ok = ok && m_customValues.ReadFromReqBuffer(buffer) && buffer.GetDetail(m_choices);
    return ok;
}

// ---------------------------------------------------------------- field definitions

void CMOXZQProFieldDefinition::MyClear() {
    CItemWithDBRecordId::Clear();
    *this = CMOXZQProFieldDefinition();
}

// A field added here must also be added to the reader and to kMinWireSize. A minimum larger than a
// real record would make ReadStrictList refuse valid lists.
bool CMOXZQProFieldDefinition::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_firstNumber);
    buffer += static_cast<unsigned int>(m_secondNumber);
    buffer += static_cast<short>(m_fieldID);
    buffer += static_cast<short>(m_fieldType);
    buffer += static_cast<unsigned int>(m_displayFormat);
    buffer += static_cast<unsigned int>(m_flags);
    buffer += m_shortName;
    buffer += m_secondText;
    buffer += m_thirdText;
    buffer += static_cast<int>(m_maximumLength);
    buffer += static_cast<unsigned int>(m_position);
    // Flags travel as one byte, 1 or 0; the reader takes any other nonzero byte as true as well.
    buffer += static_cast<unsigned char>(m_shown ? 1 : 0);
    buffer += static_cast<unsigned char>(m_required ? 1 : 0);
    buffer += static_cast<unsigned char>(m_thirdFlag ? 1 : 0);
    buffer += static_cast<unsigned int>(m_fourthNumber);
    // The last two travel in the opposite order to their declaration.
    buffer += static_cast<unsigned int>(m_lineCount);
    buffer += static_cast<unsigned int>(m_fifthNumber);
    return true;
}

bool CMOXZQProFieldDefinition::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    MyClear();
    unsigned int first = 0, second = 0, format = 0, flags = 0, position = 0, fourth = 0, lines = 0, fifth = 0;
    short id = 0, type = -1;
    int length = 0;
    unsigned char shown = 1, required = 0, third = 1;
    const bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer) && buffer.GetDetail(&first) &&
                    buffer.GetDetail(&second) && buffer.GetDetail(&id) && buffer.GetDetail(&type) &&
                    buffer.GetDetail(&format) && buffer.GetDetail(&flags) && buffer.GetDetail(m_shortName) &&
                    buffer.GetDetail(m_secondText) && buffer.GetDetail(m_thirdText) && buffer.GetDetail(&length) &&
                    buffer.GetDetail(&position) && buffer.GetDetail(&shown) && buffer.GetDetail(&required) &&
                    buffer.GetDetail(&third) && buffer.GetDetail(&fourth) && buffer.GetDetail(&lines) &&
                    buffer.GetDetail(&fifth);
    // The numbers and flags are stored only when the whole record arrived, so they stay at their
    // defaults on failure. The three texts are read straight into the members and may already be
    // filled.
    if (!ok) return false;
    m_firstNumber = first;
    m_secondNumber = second;
    m_fieldID = id;
    m_fieldType = type;
    m_displayFormat = format;
    m_flags = flags;
    m_maximumLength = length;
    m_position = position;
    m_shown = shown != 0;
    m_required = required != 0;
    m_thirdFlag = third != 0;
    m_fourthNumber = fourth;
    m_lineCount = lines;
    m_fifthNumber = fifth;
    return true;
}

bool CMOXZQProFieldDefinitionList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    // The list value goes ahead of the count, so the base class writer can add the count and the
    // items unchanged.
    buffer += static_cast<unsigned int>(m_value);
    return CItemWithDBRecordIdList::WriteToReqBuffer(buffer);
}

bool CMOXZQProFieldDefinitionList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    unsigned int value = 0;
    if (!buffer.GetDetail(&value)) return false;
    // Stored before the definitions are read, so it holds the new value even if the list is then
    // refused and emptied.
    m_value = value;
    // A definition with empty texts takes 55 bytes beyond the record base, so a count of 1,000
    // needs at least 55,000 bytes plus 1,000 bases.
    return ReadStrictList(*this, buffer, CMOXZQProFieldDefinition::kMinWireSize);
}

// A linear search in list order, which follows the record ids; if two definitions share a field
// id, the earlier one is returned.
const CMOXZQProFieldDefinition* CMOXZQProFieldDefinitionList::FetchFieldDefinitionByFieldID(int16_t id) const {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (FetchFieldDefinitionAt(i)->m_fieldID == id) return FetchFieldDefinitionAt(i);
    return nullptr;
}

// The list order is not the display order, so the position has to be searched for and cannot be
// used as an index.
const CMOXZQProFieldDefinition* CMOXZQProFieldDefinitionList::FetchFieldDefinitionByPosition(uint32_t position) const {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (FetchFieldDefinitionAt(i)->m_position == position) return FetchFieldDefinitionAt(i);
    return nullptr;
}

const CMOXZQProFieldDefinition* CMOXZQProFieldDefinitionList::FetchFieldDefinitionByShortName(
    const CZQString& name) const {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (FetchFieldDefinitionAt(i)->m_shortName == name) return FetchFieldDefinitionAt(i);
    return nullptr;
}

uint32_t CMOXZQProFieldDefinitionList::GetCustomFieldsCount() const {
    uint32_t count = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const int16_t id = FetchFieldDefinitionAt(i)->m_fieldID;
        // The second range leaves out its lower end: 32767 - 100 is 32667, so it holds the 100 ids
        // 32668 to 32767. In the first range both ends count: 300 and 3000 do, 299 and 3001 do
        // not.
        if ((id >= 300 && id <= 3000) || (id > kCustomFieldsNotSetBaseFieldID - 100 && id <= kCustomFieldsNotSetBaseFieldID))
            ++count;
    }
    return count;
}

// ---------------------------------------------------------------- the description

CMOXZQProEventWithDisplayInfo::CMOXZQProEventWithDisplayInfo() = default;

// The members start at their defaults, so the assignment finds no field security list and makes a
// new one if the source has one.
CMOXZQProEventWithDisplayInfo::CMOXZQProEventWithDisplayInfo(const CMOXZQProEventWithDisplayInfo& other) {
    *this = other;
}

// CMOXZQProEvent cannot be copied, so a memberwise copy is not possible and the wire form does the
// work. A member missing from the writer or the reader would be lost in copies.
CMOXZQProEventWithDisplayInfo& CMOXZQProEventWithDisplayInfo::operator=(const CMOXZQProEventWithDisplayInfo& other) {
    if (this == &other) return *this;
    CZQReqBuffer buffer;
    // The full form is needed here because the reader expects it; with generalOnly set, the
    // sub-type part would be missing and the fields after it would be misread.
    other.WriteMembersToReqBuffer(buffer, false);
    buffer.ResetCursor();
    ReadMembersFromReqBuffer(buffer);
    return *this;
}

// Defined here and not in the header, which only forward-declares CFieldSecurityList; the
// unique_ptr needs the complete type to delete it.
CMOXZQProEventWithDisplayInfo::~CMOXZQProEventWithDisplayInfo() = default;

bool CMOXZQProEventWithDisplayInfo::WriteMembersToReqBuffer(CZQReqBuffer& buffer, bool generalOnly) const {
    buffer += static_cast<unsigned int>(m_eventID);
    buffer += m_eventName;
    m_event.WriteMembersToReqBuffer(buffer);
    m_fieldDefinitions.WriteToReqBuffer(buffer);
    // The presence number tells the reader whether a security list follows or the user choices
    // come next.
    buffer += static_cast<int>(m_fieldSecurity ? 1 : 0);
    if (m_fieldSecurity) m_fieldSecurity->WriteToReqBuffer(buffer, generalOnly);
    buffer += m_userChoices;
    buffer += static_cast<short>(m_assignmentMode);
    buffer += static_cast<unsigned char>(m_timeSpentShown ? 1 : 0);
    buffer += static_cast<unsigned char>(m_versionShown ? 1 : 0);
    buffer += m_versionChoices;
    buffer += m_stateChoices;
    // The text travels before the four lists it is declared after.
    buffer += m_text;
    buffer += m_firstUserList;
    buffer += m_firstCustomerList;
    buffer += m_secondUserList;
    buffer += m_secondCustomerList;
    buffer += static_cast<unsigned char>(m_versionsTyped ? 1 : 0);
    return true;
}

bool CMOXZQProEventWithDisplayInfo::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int id = 0;
    int present = 0;
    if (!buffer.GetDetail(&id) || !buffer.GetDetail(m_eventName) || !m_event.ReadMembersFromReqBuffer(buffer) ||
        !m_fieldDefinitions.ReadFromReqBuffer(buffer) || !buffer.GetDetail(&present))
        return false;
    // Reached only when everything up to the presence number was read. On an earlier failure the
    // old id and security list remain, while the name, the event or the definitions may already
    // have changed.
    m_eventID = id;
    if (present != 0) {
        if (!m_fieldSecurity) m_fieldSecurity.reset(new CFieldSecurityList());
        if (!m_fieldSecurity->ReadFromReqBuffer(buffer)) return false;
    } else {
        m_fieldSecurity.reset();
    }
    // The same default as the member's. The mode and the three flags are stored below even if the
    // read fails, so those not reached fall back to their defaults.
    short mode = 2;
    unsigned char timeShown = 0, versionShown = 0, typed = 0;
    const bool ok = buffer.GetDetail(m_userChoices) && buffer.GetDetail(&mode) && buffer.GetDetail(&timeShown) &&
                    buffer.GetDetail(&versionShown) && buffer.GetDetail(m_versionChoices) &&
                    buffer.GetDetail(m_stateChoices) && buffer.GetDetail(m_text) && buffer.GetDetail(m_firstUserList) &&
                    buffer.GetDetail(m_firstCustomerList) && buffer.GetDetail(m_secondUserList) &&
                    buffer.GetDetail(m_secondCustomerList) && buffer.GetDetail(&typed);
    m_assignmentMode = mode;
    m_timeSpentShown = timeShown != 0;
    m_versionShown = versionShown != 0;
    m_versionsTyped = typed != 0;
    return ok;
}

void CMOXZQProEvent::SetFrom(uint32_t ownerNumber, const CZQEvent& form) {
    MyClear();
    m_ownerNumber = ownerNumber;
    m_eventTypeID = form.m_eventTypeID;
    m_enteredBy = form.m_enteredByUserID;
    m_date = form.m_eventDateTime;
    m_notes = form.m_eventText;
    // The form keeps these values in general-purpose members: m_text2 is the version, m_real1 the
    // time spent and m_secondID the resulting state. CopyTo writes back to the same three, so the
    // pairs must stay equal in both methods.
    m_version = form.m_text2;
    m_assignedTo.AppendListFromList(&form.m_assignedUsers);
    m_timeSpent = form.m_real1;
    m_resultingState = form.m_secondID;
    for (uint32_t i = 1; i <= form.m_customValues.GetCount(); ++i) {
        const CCustomValue* value = form.m_customValues.FindByIndex(i);
        if (!value) continue;
        // Kept in a base-class pointer because AddItem takes the address of one; the cast below
        // holds because this list's CreateNewItem makes CMOXZQProCustomValue objects.
        CItemWithDBRecordId* copy = m_customValues.CreateNewItem();
        auto* own = static_cast<CMOXZQProCustomValue*>(copy);
        // The record id must be set before AddItem, as it decides the item's place in the sorted
        // list.
        own->SetDBRecordID(value->GetDBRecordID());
        own->m_customFieldID = value->GetCustomFieldRecordID();
        own->m_text = value->GetValueStr();
        m_customValues.AddItem(&copy);
    }
}

void CMOXZQProEvent::CopyTo(CZQEvent& form) const {
    form.m_eventTypeID = m_eventTypeID;
    form.m_enteredByUserID = m_enteredBy;
    form.m_eventDateTime = m_date;
    form.m_eventText = m_notes;
    // Cuts only the form's copy: notes of 70,000 characters arrive there as 65,535, while m_notes
    // keeps its full length.
    form.m_eventText.TruncateAfterChar(65535);
    form.m_text2 = m_version;
    form.m_assignedUsers = m_assignedTo;
    form.m_real1 = m_timeSpent;
    form.m_secondID = m_resultingState;
    // The form's custom values are not emptied first, so a caller who wants only this event's
    // values must pass a form without any.
    for (uint32_t i = 1; i <= m_customValues.GetCount(); ++i) {
        const CMOXZQProCustomValue* value = m_customValues.FetchValueAt(i);
        if (!value) continue;
        auto* copy = new CCustomValue(value->m_customFieldID);
        copy->SetDBRecordID(value->GetDBRecordID());
        copy->GetValue().SetHtml(value->m_text.GetSafeStringPtr());
        // When the form's list refuses the value, it is still owned here and has to be deleted;
        // otherwise it belongs to that list.
        if (!form.m_customValues.AddValueToList(copy)) delete copy;
    }
}
