// Triggers and personal e-mail notifications: the list (1631), adding or
// changing one (1632), and enabling, disabling or deleting some (1633). Every
// request carries whether it is about the server's triggers (0) or the
// user's own notifications (1).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/records/CAdvDynamicArray.h"
#include "protocol/CZQRequest.h"

class CMOXTrigger;
class CMOXTriggerList;

// Type 1631: u8 personal notifications.
class CMOXRequestGetTriggerList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1631;

    CMOXRequestGetTriggerList() : CZQRequest(kType) {}
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint8_t m_personal = 0;
};

// Type 1631: u8 presence and the trigger list. Owns what it read; a list
// that does not read completely is dropped.
class CMOXRequestGetTriggerListResp : public CZQRequestResponse {
public:
    CMOXRequestGetTriggerListResp();
    ~CMOXRequestGetTriggerListResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CMOXTriggerList* TakeTriggers() { return m_triggers.release(); }
    bool IsComplete() const { return m_complete; }

    std::unique_ptr<CMOXTriggerList> m_triggers;

private:
    bool m_complete = true;
};

// Type 1632: u8 personal notification, u8 new trigger, u8 presence and the
// trigger.
class CMOXRequestChangeTrigger : public CZQRequest {
public:
    static constexpr uint16_t kType = 1632;

    CMOXRequestChangeTrigger();
    ~CMOXRequestChangeTrigger() override;
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    // A trigger that does not read completely is dropped.
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // The caller's trigger, not owned.
    void SetTrigger(const CMOXTrigger* trigger);
    const CMOXTrigger* GetTrigger() const { return m_trigger; }

    uint8_t m_personal = 0;
    uint8_t m_isNew = 0;

private:
    const CMOXTrigger* m_trigger = nullptr;
    std::unique_ptr<CMOXTrigger> m_owned;
};

// Type 1633: u8 presence and the record ids (an array of 4-byte items), u8
// personal notifications, u8 delete, u8 enable, u8 disable.
class CMOXRequestProcessTriggers : public CZQRequest {
public:
    static constexpr uint16_t kType = 1633;

    CMOXRequestProcessTriggers() : CZQRequest(kType) {}
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // The caller's array, not owned; null sends none.
    void SetTriggerIDs(const CAdvDynamicArray* ids) { m_ids = ids; }
    const CAdvDynamicArray* GetTriggerIDs() const { return m_ids; }

    uint8_t m_personal = 0;
    uint8_t m_delete = 0;
    uint8_t m_enable = 0;
    uint8_t m_disable = 0;

private:
    const CAdvDynamicArray* m_ids = nullptr;
    CAdvDynamicArray m_readIds{4};
};
