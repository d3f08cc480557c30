#include "foundation/records/CListOfFieldDropdownList.h"

#include <memory>

#include "foundation/wire/CZQReqBuffer.h"

CFieldDropdownList::~CFieldDropdownList() = default;

bool CFieldDropdownList::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_fieldRecordID);
    return m_dropdown.WriteToReqBuffer(buffer);
}

bool CFieldDropdownList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int id = kNoField;
    bool ok = buffer.GetDetail(&id);
    m_fieldRecordID = id;
    return m_dropdown.ReadFromReqBuffer(buffer) && ok;
}

void CFieldDropdownList::Clone(CFieldDropdownList& target) const {
    if (&target == this) return;
    CZQReqBuffer scratch;
    WriteMembersToReqBuffer(scratch);
    scratch.SetCursor(CZQReqBuffer::kHeaderSize);
    target.ReadMembersFromReqBuffer(scratch);
}

CListOfFieldDropdownList::CListOfFieldDropdownList() : LList() {}

CListOfFieldDropdownList::~CListOfFieldDropdownList() { EmptyListAndDeleteContents(); }

CFieldDropdownList* CListOfFieldDropdownList::FindByIndexNonConstant(uint32_t index) const {
    CFieldDropdownList* element = nullptr;
    if (!FetchItemAt(index, &element)) return nullptr;
    return element;
}

CFieldDropdownList* CListOfFieldDropdownList::FindByFieldRecordIDNonConstant(uint32_t id, uint32_t* index) const {
    if (index != nullptr) *index = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CFieldDropdownList* element = FindByIndexNonConstant(i);
        if (element != nullptr && element->GetFieldRecordID() == id) {
            if (index != nullptr) *index = i;
            return element;
        }
    }
    return nullptr;
}

CZQDropdownData* CListOfFieldDropdownList::FindDropdownDataByFieldRecordIDNonConstant(uint32_t id,
                                                                                    uint32_t* index) const {
    CFieldDropdownList* element = FindByFieldRecordIDNonConstant(id, index);
    return element != nullptr ? &element->GetDropdown() : nullptr;
}

bool CListOfFieldDropdownList::AddValueToList(CFieldDropdownList* element) {
    if (element == nullptr || element->GetFieldRecordID() == CFieldDropdownList::kNoField) return false;
    uint32_t index = 0;
    CFieldDropdownList* old = FindByFieldRecordIDNonConstant(element->GetFieldRecordID(), &index);
    if (old == element) return true;
    if (old != nullptr) {
        AssignItemsAt(1, index, &element);
        delete old;
    } else {
        InsertItemsAt(1, index_Last, &element);
    }
    return true;
}

bool CListOfFieldDropdownList::SetValueInList(uint32_t fieldRecordID, const CZQDropdownData& dropdown) {
    if (CFieldDropdownList* element = FindByFieldRecordIDNonConstant(fieldRecordID)) {
        dropdown.Clone(&element->GetDropdown());
        return true;
    }
    auto element = std::make_unique<CFieldDropdownList>(fieldRecordID);
    dropdown.Clone(&element->GetDropdown());
    if (!AddValueToList(element.get())) return false;
    element.release();
    return true;
}

bool CListOfFieldDropdownList::RemoveByFieldRecordID(uint32_t fieldRecordID) {
    uint32_t index = 0;
    CFieldDropdownList* element = FindByFieldRecordIDNonConstant(fieldRecordID, &index);
    if (element == nullptr) return false;
    RemoveItemsAt(1, index);
    delete element;
    return true;
}

bool CListOfFieldDropdownList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(GetCount());
    bool ok = true;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CFieldDropdownList* element = FindByIndex(i);
        if (element == nullptr) {
            ok = false;
            continue;
        }
        element->WriteMembersToReqBuffer(buffer);
    }
    return ok;
}

bool CListOfFieldDropdownList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    bool ok = buffer.GetDetail(&count);
    // Each element takes at least its id, count and selected index.
    for (int i = 0; i < count; ++i) {
        if (buffer.GetRemaining() < 12) return false;
        auto element = std::make_unique<CFieldDropdownList>();
        ok = element->ReadMembersFromReqBuffer(buffer) && ok;
        if (AddValueToList(element.get())) element.release();
    }
    return ok;
}

void CListOfFieldDropdownList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= GetCount(); ++i) delete FindByIndexNonConstant(i);
    Clear();
}
