// Workflow templates: an ordered choice of a mainline's states, the default
// state among them, the allowed transitions between states, and whether a
// file rollback also rolls back the state.
//
// A template on the wire: the record base, name, description, u32 default
// state id, u8 roll back state with file, the transitions grid
// (CVRBooleanGrid), then its state references (u32 count, one u32 state id
// each). The list: u32 count, each template, u32 default workflow id, u32
// next workflow id.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/LArray.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/text/CZQString.h"
#include "records/CMOXState.h"
#include "records/CVRBooleanGrid.h"

// A reference to one state inside a template: the state's record id.
class CMOXWorkflowState {
public:
    explicit CMOXWorkflowState(uint32_t stateID = 0xFFFFFFFFu) : m_stateID(stateID) {}
    virtual ~CMOXWorkflowState();
    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    virtual CMOXWorkflowState* Clone() const { return new CMOXWorkflowState(m_stateID); }
    void CopyFrom(const CMOXWorkflowState& other) { m_stateID = other.m_stateID; }

    uint32_t GetStateID() const { return m_stateID; }
    void SetStateID(uint32_t id) { m_stateID = id; }

private:
    uint32_t m_stateID;
};

// Owning list of state references in insertion order, 1-based.
class CMOXWorkflowStateList : public LArray {
public:
    CMOXWorkflowStateList();
    CMOXWorkflowStateList(const CMOXWorkflowStateList&) = delete;
    CMOXWorkflowStateList& operator=(const CMOXWorkflowStateList&) = delete;
    ~CMOXWorkflowStateList() override;

    bool AddWorkflowState(CMOXWorkflowState* state);
    CMOXWorkflowState* FetchWorkflowStateAt(uint32_t index) const;
    CMOXWorkflowState* FetchWorkflowStateAtNonConst(uint32_t index) const { return FetchWorkflowStateAt(index); }
    CMOXWorkflowState* FindWorkflowStateByReferenceID(uint32_t stateID, uint32_t* index = nullptr) const;
    // Removes and deletes that reference and nulls the pointer; false for null
    // or a reference the list does not hold.
    bool RemoveAndDeleteWorkflowState(CMOXWorkflowState*& state);
    void EmptyListAndDeleteContents();
    // Replaces the contents; false (list empty) when the count cannot fit in
    // the bytes that remain.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    CMOXWorkflowStateList* Clone() const;
    void CopyFrom(const CMOXWorkflowStateList& other);
};

class CMOXWorkflow : public CItemWithDBRecordId {
public:
    // Smallest template on the wire: record base, two empty strings, default
    // state, flag, an empty grid and an empty reference list.
    static constexpr uint32_t kMinWireSize = kBaseWireSize + 4 + 4 + 4 + 1 + 8 + 8 + 4;

    // With a state list: every state's id joins the grid (no transitions
    // allowed) and every live state is referenced.
    explicit CMOXWorkflow(const CMOXStateList* states = nullptr);
    ~CMOXWorkflow() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    // Replaces every field; false when the template is cut short or malformed.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    CMOXWorkflow* Clone() const;
    void CopyFrom(const CMOXWorkflow& other);

    // The diagram of the template in the DOT language; states come from the
    // list, and references to states it lacks are left out.
    void GetDOTSyntax(CZQString& out, const CMOXStateList& states) const;
    // The label of a name in a diagram: trimmed, broken near the middle when
    // longer than 16 bytes, escaped for a quoted string.
    static void MakeWorkflowDiagramFriendlyString(CZQString& out, const CZQString& name);

    const CZQString& GetName() const { return m_name; }
    void SetName(const CZQString& name) { m_name = name; }
    const CZQString& GetDescription() const { return m_description; }
    void SetDescription(const CZQString& description) { m_description = description; }
    uint32_t GetDefaultStateID() const { return m_defaultState; }
    void SetDefaultStateID(uint32_t id) { m_defaultState = id; }
    bool GetRollbackStateWithFile() const { return m_rollbackState != 0; }
    void SetRollbackStateWithFile(bool on) { m_rollbackState = on ? 1 : 0; }
    CVRBooleanGrid& GetTransitions() { return m_transitions; }
    const CVRBooleanGrid& GetTransitions() const { return m_transitions; }
    CMOXWorkflowStateList& GetStates() { return m_states; }
    const CMOXWorkflowStateList& GetStates() const { return m_states; }
    // A file in state from may move to state to.
    bool IsTransitionAllowed(uint32_t from, uint32_t to) const;

private:
    CZQString m_name;
    CZQString m_description;
    uint32_t m_defaultState = 1;
    uint8_t m_rollbackState = 0;
    CVRBooleanGrid m_transitions;
    CMOXWorkflowStateList m_states;
};

// Owning list of templates with the mainline's default workflow id and the
// next id to hand out.
class CMOXWorkflowList : public CItemWithDBRecordIdList {
public:
    // Stands for the mainline's default workflow wherever an id is expected.
    static constexpr uint32_t kDefaultWorkflowID = 0xFFFFFFFBu;

    CMOXWorkflowList();
    ~CMOXWorkflowList() override;

    CItemWithDBRecordId* CreateNewItem() override { return new CMOXWorkflow(); }
    // Replaces the contents; false, with the list left empty, when a count
    // cannot fit in the bytes that remain or a template is cut short.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    bool AddWorkflow(CMOXWorkflow* workflow);
    CMOXWorkflow* FetchWorkflowAt(uint32_t index) const { return dynamic_cast<CMOXWorkflow*>(GetRecordAt(index)); }
    CMOXWorkflow* FetchWorkflowAtNonConst(uint32_t index) const { return FetchWorkflowAt(index); }
    // kDefaultWorkflowID looks up the default workflow.
    CMOXWorkflow* FindWorkflowWithID(uint32_t id, uint32_t* index = nullptr) const;
    CMOXWorkflow* FindWorkflowWithName(const CZQString& name) const;
    // Takes the next id (the counter advances even on failure); refuses null
    // and an id already in the list.
    bool AddWorkflowAndSetRecordID(CMOXWorkflow* workflow);
    // The names of the workflows (other than the one with id except) that
    // reference the state, sorted and joined with ", "; empty for a deleted
    // state.
    CZQString GetWorkflowsUsingStateString(const CMOXState* state, uint32_t except) const;
    void RemoveReferencesToState(const CMOXState* state);
    bool DoesAnyWorkflowHaveDefaultStateOf(uint32_t stateID) const;
    // Gives every workflow a grid of all the states' ids with no transitions.
    void PrepareTransitionsGrids(const CMOXStateList& states);
    void CopyFrom(const CMOXWorkflowList& other);
    CMOXWorkflowList* Clone() const;

    uint32_t GetDefaultWorkflowID() const { return m_defaultWorkflow; }
    void SetDefaultWorkflowID(uint32_t id) { m_defaultWorkflow = id; }
    uint32_t GetNextWorkflowID() const { return m_nextWorkflowID; }
    void SetNextWorkflowID(uint32_t id) { m_nextWorkflowID = id; }

private:
    uint32_t m_defaultWorkflow = 1;
    uint32_t m_nextWorkflowID = 1;
};
