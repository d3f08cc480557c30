// Administering the workflow model: adding or changing a state (1696) or a
// template (1697), the default template (1698), deleting or restoring a
// state (1699), removing a template (1700), sending the resolution of a
// mainline's custom field and workflow conflicts (1694, and the unused 1704
// and 1705), and having the server draw a template (1727). Records set by a
// sender are borrowed; records read from a buffer are owned.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestFileTransfer.h"

class CMOXCustomFieldList;
class CMOXState;
class CMOXStateList;
class CMOXWorkflow;
class CMOXWorkflowList;

// Type 1696: u8 new state, u8 presence and the state.
class CMOXRequestChangeState : public CZQRequest {
public:
    static constexpr uint16_t kType = 1696;

    CMOXRequestChangeState();
    ~CMOXRequestChangeState() override;
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    // A state cut short is dropped.
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    void SetState(const CMOXState* state);
    const CMOXState* GetState() const { return m_state; }

    uint8_t m_isNew = 0;

private:
    const CMOXState* m_state = nullptr;
    std::unique_ptr<CMOXState> m_owned;
};

// Type 1697: u8 new workflow, u8 presence and the template.
class CMOXRequestChangeWorkflow : public CZQRequest {
public:
    static constexpr uint16_t kType = 1697;

    CMOXRequestChangeWorkflow();
    ~CMOXRequestChangeWorkflow() override;
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    void SetWorkflow(const CMOXWorkflow* workflow);
    const CMOXWorkflow* GetWorkflow() const { return m_workflow; }

    uint8_t m_isNew = 0;

private:
    const CMOXWorkflow* m_workflow = nullptr;
    std::unique_ptr<CMOXWorkflow> m_owned;
};

// Type 1698: u32 workflow id (1 after construction).
class CMOXRequestChangeDefaultWorkflow : public CZQRequest {
public:
    static constexpr uint16_t kType = 1698;

    CMOXRequestChangeDefaultWorkflow() : CZQRequest(kType) {}
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_workflowID = 1;
};

// Type 1699: u32 state id, u8 delete (0 restores).
class CMOXRequestSetStateDeleted : public CZQRequest {
public:
    static constexpr uint16_t kType = 1699;

    CMOXRequestSetStateDeleted() : CZQRequest(kType) {}
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_stateID = 0xFFFFFFFFu;
    uint8_t m_delete = 0;
};

// Type 1700: u32 workflow id.
class CMOXRequestRemoveWorkflow : public CZQRequest {
public:
    static constexpr uint16_t kType = 1700;

    CMOXRequestRemoveWorkflow() : CZQRequest(kType) {}
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_workflowID = 0xFFFFFFFFu;
};

// Type 1694: mainline, then u8 presence and the custom field definitions,
// u8 presence and the states, u8 presence and the templates. One ownership
// flag covers the three lists.
class CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow : public CZQRequest {
public:
    static constexpr uint16_t kType = 1694;

    CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow();
    ~CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow() override;
    CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow(const CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow&) =
        delete;
    CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow& operator=(
        const CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow&) = delete;
    // Empties the mainline and frees the lists it owns.
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    // False when the request was cut or a list could not be read.
    bool IsComplete() const { return m_complete; }
    void SetNeedToDeleteFlags(bool owned) { m_owned = owned; }

    CZQString m_mainline;
    CMOXCustomFieldList* m_customFields = nullptr;
    CMOXStateList* m_states = nullptr;
    CMOXWorkflowList* m_workflows = nullptr;

private:
    void ForgetLists();
    bool m_owned = false;
    bool m_complete = true;
};

// Types 1704 (a state) and 1705 (a template): u8 option (1), mainline, u32
// record id, u8 option (1). Nothing in the client sends them.
class CMOXRequestAddDeleteConflictingState : public CZQRequest {
public:
    static constexpr uint16_t kType = 1704;

    CMOXRequestAddDeleteConflictingState() : CMOXRequestAddDeleteConflictingState(kType) {}
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint8_t m_firstOption = 1;
    CZQString m_mainline;
    uint32_t m_recordID = 0;
    uint8_t m_secondOption = 1;

protected:
    explicit CMOXRequestAddDeleteConflictingState(uint16_t type) : CZQRequest(type) {}
};

class CMOXRequestAddDeleteConflictingWorkflow : public CMOXRequestAddDeleteConflictingState {
public:
    static constexpr uint16_t kType = 1705;

    CMOXRequestAddDeleteConflictingWorkflow() : CMOXRequestAddDeleteConflictingState(kType) {}
};

// Type 1705: u8 presence and a state list.
class CMOXRequestAddDeleteConflictingWorkflowResp : public CZQRequestResponse {
public:
    CMOXRequestAddDeleteConflictingWorkflowResp();
    ~CMOXRequestAddDeleteConflictingWorkflowResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    std::unique_ptr<CMOXStateList> m_states;
};

// Type 1727: u8 presence and the template to draw.
class CMOXRequestGraphWorkflow : public CZQRequest {
public:
    static constexpr uint16_t kType = 1727;

    CMOXRequestGraphWorkflow();
    ~CMOXRequestGraphWorkflow() override;
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    void SetWorkflow(const CMOXWorkflow* workflow);
    const CMOXWorkflow* GetWorkflow() const { return m_workflow; }

private:
    const CMOXWorkflow* m_workflow = nullptr;
    std::unique_ptr<CMOXWorkflow> m_owned;
};

// Type 1727: the file-transfer reply fields (the diagram arrives as a
// received file), then the ending to give the file's name (".png"). The
// received file is removed with the reply unless a caller took it.
class CMOXRequestGraphWorkflowResp : public CZQRequestFileTransferResponse {
public:
    CMOXRequestGraphWorkflowResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_fileNameEnding;
};
