#include "records/CMOXState.h"

CMOXState::~CMOXState() = default;

CMOXStateList::CMOXStateList() : USortedList() {}

CMOXStateList::~CMOXStateList() { EmptyListAndDeleteContents(); }

void CMOXStateList::AddState(CMOXState* state) {
    if (state == nullptr) return;
    void* p = state;
    InsertItemsAt(1, index_Last, &p);
}

CMOXState* CMOXStateList::FindStateWithStateID(uint32_t stateID, uint32_t* index) const {
    if (index != nullptr) *index = 0;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXState* s = FetchStateAt(i);
        if (s != nullptr && s->GetStateID() == stateID) {
            if (index != nullptr) *index = i;
            return s;
        }
    }
    return nullptr;
}

void CMOXStateList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchStateAt(i);
    RemoveItemsAt(m_itemCount, 1);
}
