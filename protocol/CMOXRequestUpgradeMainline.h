// Upgrading a mainline to the current database format: the conflicts that
// stand in the way (1693 custom fields, 1703 states and workflows), the
// upgrade itself (1602) and the progress of a running upgrade (1745).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestConnect.h"

class CMOXCustomFieldList;
class CMOXStateList;
class CMOXWorkflowList;

// Type 1693: u8 location given (1 after construction), mainline.
class CMOXRequestConflictingCustomFields : public CZQRequest {
public:
    static constexpr uint16_t kType = 1693;

    CMOXRequestConflictingCustomFields();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint8_t m_locationGiven = 1;
    CZQString m_mainline;

protected:
    explicit CMOXRequestConflictingCustomFields(uint16_t type);
};

// Type 1693: u8 presence and the conflicting custom field definitions.
class CMOXRequestConflictingCustomFieldsResp : public CZQRequestResponse {
public:
    CMOXRequestConflictingCustomFieldsResp();
    ~CMOXRequestConflictingCustomFieldsResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    // False when the reply was cut.
    bool IsComplete() const { return m_complete; }

    std::unique_ptr<CMOXCustomFieldList> m_fields;

private:
    bool m_complete = true;
};

// Type 1703: the fields of 1693.
class CMOXRequestConflictingStatesAndWorkflows : public CMOXRequestConflictingCustomFields {
public:
    static constexpr uint16_t kType = 1703;

    CMOXRequestConflictingStatesAndWorkflows();
};

// Type 1703: u8 presence and the conflicting states, u8 presence and the
// conflicting workflow templates. Owns what it read.
class CMOXRequestConflictingStatesAndWorkflowsResp : public CZQRequestResponse {
public:
    CMOXRequestConflictingStatesAndWorkflowsResp();
    ~CMOXRequestConflictingStatesAndWorkflowsResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    bool IsComplete() const { return m_complete; }

    std::unique_ptr<CMOXStateList> m_states;
    std::unique_ptr<CMOXWorkflowList> m_workflows;

private:
    bool m_complete = true;
};

// Type 1602: destination connection, mainline, u8 upgrade flag, u8 presence
// and the custom field definitions, u8 presence and the workflow states, u8
// presence and the workflow templates, u32 ignore errors. The lists are held
// by pointer with an ownership flag each: lists a caller hands in stay the
// caller's unless the flags are set; lists read from a buffer are owned.
class CMOXRequestUpgradeMainline : public CZQRequest {
public:
    static constexpr uint16_t kType = 1602;

    CMOXRequestUpgradeMainline();
    ~CMOXRequestUpgradeMainline() override;
    CMOXRequestUpgradeMainline(const CMOXRequestUpgradeMainline&) = delete;
    CMOXRequestUpgradeMainline& operator=(const CMOXRequestUpgradeMainline&) = delete;
    // Empties both strings, resets the upgrade flag, frees the owned lists
    // and forgets the others.
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    bool IsComplete() const { return m_complete; }
    // Sets the ownership flag of every list.
    void SetNeedToDeleteFlags(uint8_t owned);

    CZQString m_destination;
    CZQString m_mainline;
    uint8_t m_upgradeFlag = 0;
    CMOXCustomFieldList* m_customFields = nullptr;
    CMOXStateList* m_states = nullptr;
    CMOXWorkflowList* m_workflows = nullptr;
    uint32_t m_ignoreErrors = 0;
    uint8_t m_ownCustomFields = 0;
    uint8_t m_ownStates = 0;
    uint8_t m_ownWorkflows = 0;

private:
    void ForgetLists();
    bool m_complete = true;
};

// Type 1602: u32 destination check (0: usable).
class CMOXRequestUpgradeMainlineResp : public CZQRequestResponse {
public:
    CMOXRequestUpgradeMainlineResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_destinationCheck = 0;
};

// Type 1745: no fields.
class CMOXRequestConvertServerDBStatus : public CZQRequestNoFields {
public:
    static constexpr uint16_t kType = 1745;

    CMOXRequestConvertServerDBStatus();
};

// Type 1745: progress text since the previous status, i32 state (13 and 14
// end a conversion or upgrade).
class CMOXRequestConvertServerDBStatusResp : public CZQRequestResponse {
public:
    static constexpr int32_t kStateFinished = 13;
    static constexpr int32_t kStateStopped = 14;

    CMOXRequestConvertServerDBStatusResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    bool IsComplete() const { return m_complete; }

    CZQString m_progress;
    int32_t m_state = 0;

private:
    bool m_complete = true;
};
