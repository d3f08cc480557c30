// Workflow states as the file lists and commands use them: a state's id,
// name, description and flags, and the list that finds a state by id. The
// administration side of workflow states (editing, transitions) is not built
// here.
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
    const CZQString& GetDescription() const { return m_description; }
    void SetDescription(const CZQString& description) { m_description = description; }
    // A state removed by an administrator stays in the list, marked.
    bool IsMarkedForDeletion() const { return m_markedForDeletion; }
    void SetMarkedForDeletion(bool marked) { m_markedForDeletion = marked; }
    // Moving a file into this state needs an electronic signature.
    bool GetRequiresElectronicSignature() const { return m_requiresSignature; }
    void SetRequiresElectronicSignature(bool requires) { m_requiresSignature = requires; }
    uint8_t GetAutoReset() const { return m_autoReset; }
    void SetAutoReset(uint8_t autoReset) { m_autoReset = autoReset; }

private:
    uint32_t m_stateID = 0xFFFFFFFFu;
    CZQString m_name;
    CZQString m_description;
    bool m_markedForDeletion = false;
    bool m_requiresSignature = false;
    uint8_t m_autoReset = 0;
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
