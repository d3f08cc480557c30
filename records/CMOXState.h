// A mainline's workflow model: workflow states and the list the server sends
// them in. Workflow templates, which pick and order states, are in
// CMOXWorkflow.h.
//
// A state on the wire: the record base (u32 record id, bool modified, bool
// marked for deletion), name, description, u8 electronic signature required,
// u8 auto reset. A deleted state stays in the list, marked, and can be
// restored. The state with record id 1 is every workflow's starting default.
#pragma once

#include <cstdint>

#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/text/CZQString.h"

class CMOXState : public CItemWithDBRecordId {
public:
    // Smallest state on the wire: record base, two empty strings, two bytes.
    static constexpr uint32_t kMinWireSize = kBaseWireSize + 4 + 4 + 1 + 1;

    CMOXState() = default;
    CMOXState(const CZQString& name, const CZQString& description) : m_name(name), m_description(description) {}
    CMOXState(uint32_t stateID, const CZQString& name) : CItemWithDBRecordId(stateID), m_name(name) {}
    ~CMOXState() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    CMOXState* Clone() const;
    // Every field, record id included.
    void CopyFrom(const CMOXState& other);

    uint32_t GetStateID() const { return GetDBRecordID(); }
    const CZQString& GetName() const { return m_name; }
    void SetName(const CZQString& name) { m_name = name; }
    const CZQString& GetDescription() const { return m_description; }
    void SetDescription(const CZQString& description) { m_description = description; }
    // Moving a file into this state needs an electronic signature.
    bool GetRequiresElectronicSignature() const { return m_requiresSignature != 0; }
    void SetRequiresElectronicSignature(bool requires) { m_requiresSignature = requires ? 1 : 0; }
    // A file in this state returns to its workflow's default state when its
    // version changes.
    uint8_t GetAutoReset() const { return m_autoReset; }
    void SetAutoReset(uint8_t autoReset) { m_autoReset = autoReset; }

private:
    CZQString m_name;
    CZQString m_description;
    uint8_t m_requiresSignature = 0;
    uint8_t m_autoReset = 0;
};

// Owning list of states in the order they were added (a copy made with the
// base's Copy shares the states and owns none). On the wire: u32 count, then
// each state.
class CMOXStateList : public CItemWithDBRecordIdList {
public:
    CMOXStateList();
    ~CMOXStateList() override;

    CItemWithDBRecordId* CreateNewItem() override { return new CMOXState(); }
    // Replaces the contents. False, with the list left empty, when the count
    // cannot fit in the bytes that remain or a state is cut short.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    // Appends and takes ownership; false for null.
    bool AddState(CMOXState* state);
    // 1-based; null out of range.
    CMOXState* FetchStateAt(uint32_t index) const { return dynamic_cast<CMOXState*>(GetRecordAt(index)); }
    CMOXState* FetchStateAtNonConst(uint32_t index) const { return FetchStateAt(index); }
    // The first state with this id, or null; index (may be null) gets its
    // 1-based position or 0.
    CMOXState* FindStateWithStateID(uint32_t stateID, uint32_t* index = nullptr) const;
    // The first state whose name equals the text ignoring case, or null.
    CMOXState* FindStateWithStateName(const CZQString& name) const;
    // One more than the largest id (unsigned), deleted states included; 1
    // for an empty list.
    uint32_t GetNextStateID() const;
    bool AddStateAndSetRecordID(CMOXState* state);
    // Fills deleted with clones of the states marked for deletion.
    void GetDeletedStates(CMOXStateList& deleted) const;
    void CopyFrom(const CMOXStateList& other);
    CMOXStateList* Clone() const;
};
