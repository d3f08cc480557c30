#include "records/CMOXState.h"

#include <memory>

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqCountBounds.h"

CMOXState::~CMOXState() = default;

bool CMOXState::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_name;
    buffer += m_description;
    buffer += static_cast<unsigned char>(m_requiresSignature);
    buffer += static_cast<unsigned char>(m_autoReset);
    return true;
}

bool CMOXState::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(m_name) && ok;
    ok = buffer.GetDetail(m_description) && ok;
    ok = buffer.GetDetail(&m_requiresSignature) && ok;
    ok = buffer.GetDetail(&m_autoReset) && ok;
    return ok;
}

CMOXState* CMOXState::Clone() const {
    auto* copy = new CMOXState();
    copy->CopyFrom(*this);
    return copy;
}

void CMOXState::CopyFrom(const CMOXState& other) {
    if (&other == this) return;
    CopyMembersFrom(other);
    m_name = other.m_name;
    m_description = other.m_description;
    m_requiresSignature = other.m_requiresSignature;
    m_autoReset = other.m_autoReset;
}

CMOXStateList::CMOXStateList() = default;

CMOXStateList::~CMOXStateList() { EmptyListAndDeleteContents(); }

bool CMOXStateList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    unsigned int count = 0;
    if (!buffer.GetDetail(&count) || !ZQCountFits(count, CMOXState::kMinWireSize, buffer)) return false;
    EnsureSpaceForAdditionalItems(count);
    for (unsigned int i = 0; i < count; ++i) {
        // Owned before the read: a strict buffer throws from inside it.
        std::unique_ptr<CMOXState> state(new CMOXState());
        if (!state->ReadMembersFromReqBuffer(buffer)) {
            EmptyListAndDeleteContents();
            return false;
        }
        AddState(state.release());
    }
    return true;
}

bool CMOXStateList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    unsigned int count = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (FetchStateAt(i)) ++count;
    buffer += count;
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXState* s = FetchStateAt(i)) s->WriteMembersToReqBuffer(buffer);
    return true;
}

bool CMOXStateList::AddState(CMOXState* state) {
    if (state == nullptr) return false;
    CItemWithDBRecordId* item = state;
    return AddItem(&item) != 0;
}

CMOXState* CMOXStateList::FindStateWithStateID(uint32_t stateID, uint32_t* index) const {
    if (index != nullptr) *index = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXState* s = FetchStateAt(i);
        if (s != nullptr && s->GetDBRecordID() == stateID) {
            if (index != nullptr) *index = i;
            return s;
        }
    }
    return nullptr;
}

CMOXState* CMOXStateList::FindStateWithStateName(const CZQString& name) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXState* s = FetchStateAt(i);
        if (s != nullptr && s->GetName().Compare(name, true) == 0) return s;
    }
    return nullptr;
}

uint32_t CMOXStateList::GetNextStateID() const {
    uint32_t largest = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXState* s = FetchStateAt(i))
            if (s->GetDBRecordID() > largest) largest = s->GetDBRecordID();
    return largest + 1;
}

bool CMOXStateList::AddStateAndSetRecordID(CMOXState* state) {
    if (state == nullptr) return false;
    state->SetDBRecordID(GetNextStateID());
    return AddState(state);
}

void CMOXStateList::GetDeletedStates(CMOXStateList& deleted) const {
    deleted.EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXState* s = FetchStateAt(i))
            if (s->IsMarkedForDeletion()) deleted.AddState(s->Clone());
}

void CMOXStateList::CopyFrom(const CMOXStateList& other) {
    if (&other == this) return;
    EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= other.GetCount(); ++i)
        if (const CMOXState* s = other.FetchStateAt(i)) AddState(s->Clone());
}

CMOXStateList* CMOXStateList::Clone() const {
    auto* copy = new CMOXStateList();
    copy->CopyFrom(*this);
    return copy;
}
