// Custom field definitions (1687) and the workflow states and templates
// (1695) of the server.
#pragma once

#include <cstdint>
#include <memory>

#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"
#include "foundation/datetime/CVRDateTime.h"
#include "protocol/CZQRequest.h"

// Type 1687: no details.
class CMOXRequestGetCustomFieldDefinitions : public CZQRequest {
public:
    static constexpr uint16_t kType = 1687;

    CMOXRequestGetCustomFieldDefinitions() : CZQRequest(kType) {}
    bool ClearRequestDetails() override { return true; }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer&) const override { return 0; }
    int GetRequestDetailsFromBuffer(CZQReqBuffer&) override { return 0; }
};

// Type 1687: u8 presence and the definition list, u8 presence and the
// server's timestamps. Owns what it read; a list that does not read
// completely is dropped.
class CMOXRequestGetCustomFieldDefinitionsResp : public CZQRequestResponse {
public:
    CMOXRequestGetCustomFieldDefinitionsResp();
    ~CMOXRequestGetCustomFieldDefinitionsResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CMOXCustomFieldList* TakeDefinitions() { return m_definitions.release(); }
    // False when the reply was cut.
    bool IsComplete() const { return m_complete; }

    std::unique_ptr<CMOXCustomFieldList> m_definitions;
    std::unique_ptr<CVRDateTimeList> m_timestamps;

private:
    bool m_complete = true;
};

// Type 1695: no details.
class CMOXRequestGetWorkflow : public CZQRequest {
public:
    static constexpr uint16_t kType = 1695;

    CMOXRequestGetWorkflow() : CZQRequest(kType) {}
    bool ClearRequestDetails() override { return true; }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer&) const override { return 0; }
    int GetRequestDetailsFromBuffer(CZQReqBuffer&) override { return 0; }
};

// Type 1695: u8 presence and the states, u8 presence and the workflow
// templates (with the default workflow's id), u8 presence and the server's
// timestamps. Owns what it read; a list that does not read completely is
// dropped.
class CMOXRequestGetWorkflowResp : public CZQRequestResponse {
public:
    CMOXRequestGetWorkflowResp();
    ~CMOXRequestGetWorkflowResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CMOXStateList* TakeStates() { return m_states.release(); }
    CMOXWorkflowList* TakeWorkflows() { return m_workflows.release(); }
    CVRDateTimeList* TakeTimestamps() { return m_timestamps.release(); }

    // False when the reply was cut or a count could not fit in it.
    bool IsComplete() const { return m_complete; }

    std::unique_ptr<CMOXStateList> m_states;
    std::unique_ptr<CMOXWorkflowList> m_workflows;
    std::unique_ptr<CVRDateTimeList> m_timestamps;

private:
    bool m_complete = true;
};
