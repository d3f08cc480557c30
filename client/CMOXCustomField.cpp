/*
 * Keeps owned custom field definitions in a 1-based pointer list: adding appends, lookup scans
 * from the front, and destruction deletes the objects.
 */
#include "client/CMOXCustomField.h"

#ifndef TMOX_CUSTOM_FIELD_DEFINITIONS

CMOXCustomField::~CMOXCustomField() = default;

CMOXCustomFieldList::CMOXCustomFieldList() : USortedList() {}

CMOXCustomFieldList::~CMOXCustomFieldList() { EmptyListAndDeleteContents(); }

void CMOXCustomFieldList::AddCustomField(CMOXCustomField* field) {
    if (field == nullptr) return;
    void* p = field;
    InsertItemsAt(1, index_Last, &p);
}

CMOXCustomField* CMOXCustomFieldList::FindCustomFieldWithFieldID(uint32_t fieldID) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXCustomField* f = FetchCustomFieldAt(i);
        if (f != nullptr && f->GetRecordID() == fieldID) return f;
    }
    return nullptr;
}

void CMOXCustomFieldList::EmptyListAndDeleteContents() {
    // The pointers are removed only after this loop, which reads both the count and the objects'
    // addresses from the list.
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchCustomFieldAt(i);
    RemoveItemsAt(m_itemCount, 1);
}

#endif  // TMOX_CUSTOM_FIELD_DEFINITIONS
