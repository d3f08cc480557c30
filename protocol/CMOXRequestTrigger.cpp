/*
 * Turns the trigger requests and the trigger list reply into bytes and back, each reader taking
 * the fields in the order its writer put them. A trigger list, a single trigger and an id array
 * each follow a presence byte, which tells the reader whether a body comes next. Triggers and ids
 * to be sent are borrowed through plain pointers, while those read from a buffer are kept inside
 * the object and reached through the same getters. The readers return 0 even when they stop early;
 * the list reply records that in its complete flag.
 */
#include "protocol/CMOXRequestTrigger.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"
#include "records/CMOXTrigger.h"

bool CMOXRequestGetTriggerList::ClearRequestDetails() {
    m_personal = 0;
    return true;
}

int CMOXRequestGetTriggerList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_personal);
    return 0;
}

int CMOXRequestGetTriggerList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_personal = ZQReadU8(buffer);
    return 0;
}

CMOXRequestGetTriggerListResp::CMOXRequestGetTriggerListResp() : CZQRequestResponse(CMOXRequestGetTriggerList::kType) {}

CMOXRequestGetTriggerListResp::~CMOXRequestGetTriggerListResp() = default;

bool CMOXRequestGetTriggerListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_triggers.reset();
    m_complete = true;
    return true;
}

int CMOXRequestGetTriggerListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_triggers ? 1 : 0);
    if (m_triggers) m_triggers->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetTriggerListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_triggers.reset();
    // Stays false on each early return below. A presence byte of 0 still gives a complete reply,
    // just one without a list.
    m_complete = false;
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CMOXTriggerList> list(new CMOXTriggerList());
        if (!list->ReadFromReqBuffer(buffer)) return 0;
        m_triggers = std::move(list);
    }
    m_complete = true;
    return 0;
}

CMOXRequestChangeTrigger::CMOXRequestChangeTrigger() : CZQRequest(kType) {}

CMOXRequestChangeTrigger::~CMOXRequestChangeTrigger() = default;

bool CMOXRequestChangeTrigger::ClearRequestDetails() {
    m_personal = 0;
    m_isNew = 0;
    SetTrigger(nullptr);
    return true;
}

// The reset frees a trigger kept from an earlier read, so a pointer taken from GetTrigger after
// that read must not be used past this call.
void CMOXRequestChangeTrigger::SetTrigger(const CMOXTrigger* trigger) {
    m_owned.reset();
    m_trigger = trigger;
}

int CMOXRequestChangeTrigger::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_personal);
    buffer += static_cast<unsigned char>(m_isNew);
    buffer += static_cast<unsigned char>(m_trigger ? 1 : 0);
    if (m_trigger) m_trigger->WriteMembersToReqBuffer(buffer);
    return 0;
}

int CMOXRequestChangeTrigger::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    SetTrigger(nullptr);
    m_personal = ZQReadU8(buffer);
    m_isNew = ZQReadU8(buffer);
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CMOXTrigger> trigger(new CMOXTrigger());
        if (trigger->ReadMembersFromReqBuffer(buffer)) {
            m_owned = std::move(trigger);
            // Points at the object's own copy, so GetTrigger and the writer need not know whether
            // the trigger was lent or read.
            m_trigger = m_owned.get();
        }
    }
    return 0;
}

bool CMOXRequestProcessTriggers::ClearRequestDetails() {
    m_ids = nullptr;
    m_personal = m_delete = m_enable = m_disable = 0;
    return true;
}

int CMOXRequestProcessTriggers::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_ids ? 1 : 0);
    if (m_ids) m_ids->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_personal);
    buffer += static_cast<unsigned char>(m_delete);
    buffer += static_cast<unsigned char>(m_enable);
    buffer += static_cast<unsigned char>(m_disable);
    return 0;
}

int CMOXRequestProcessTriggers::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Null afterwards means that the presence byte was 0 or the array was rejected. An array with
    // no items is accepted without asking for an item size, and m_ids then points to an empty
    // array.
    m_ids = nullptr;
    if (ZQReadU8(buffer)) {
        // An array of another item size reads as no ids.
        if (m_readIds.ReadFromReqBuffer(buffer) && (m_readIds.GetCount() == 0 || m_readIds.GetItemSize(1) == 4))
            m_ids = &m_readIds;
    }
    m_personal = ZQReadU8(buffer);
    m_delete = ZQReadU8(buffer);
    m_enable = ZQReadU8(buffer);
    m_disable = ZQReadU8(buffer);
    return 0;
}
