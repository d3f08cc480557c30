// Workflow states as the file lists use them: a state's id and name, and the
// list that finds a state by id. The administration side of workflow states
// (editing, transitions, their wire form) is not built here.
#pragma once

#include <cstdint>

#include "foundation/containers/USortedList.h"
#include "foundation/text/CZQString.h"

class CMOXState {
public:
    CMOXState() = default;
    CMOXState(uint32_t stateID, const CZQString& name) : m_stateID(stateID), m_name(name) {}
    virtual ~CMOXState();

    uint32_t GetStateID() const { return m_stateID; }
    const CZQString& GetName() const { return m_name; }
    void SetName(const CZQString& name) { m_name = name; }

private:
    uint32_t m_stateID = 0xFFFFFFFFu;
    CZQString m_name;
};

// Owning list of states in the order they were added.
class CMOXStateList : public USortedList {
public:
    CMOXStateList();
    CMOXStateList(const CMOXStateList&) = delete;
    CMOXStateList& operator=(const CMOXStateList&) = delete;
    ~CMOXStateList() override;

    // Appends and takes ownership; nothing for null.
    void AddState(CMOXState* state);
    CMOXState* FetchStateAt(uint32_t index) const { return static_cast<CMOXState*>(At(index)); }
    // The first state with this id, or null; index (may be null) gets its
    // 1-based position or 0.
    CMOXState* FindStateWithStateID(uint32_t stateID, uint32_t* index = nullptr) const;
    void EmptyListAndDeleteContents();
};
