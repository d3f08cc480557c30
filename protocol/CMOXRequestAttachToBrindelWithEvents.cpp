#include "protocol/CMOXRequestAttachToBrindelWithEvents.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

CMOXRequestAttachToBrindelWithEvents::CMOXRequestAttachToBrindelWithEvents() : CZQRequest(kType) {}

bool CMOXRequestAttachToBrindelWithEvents::ClearRequestDetails() {
    m_attachActions.EmptyListAndDeleteContents();
    m_fixActions.EmptyListAndDeleteContents();
    m_flag = 0;
    return true;
}

int CMOXRequestAttachToBrindelWithEvents::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_attachActions.WriteMembersToReqBuffer(buffer);
    m_fixActions.WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_flag);
    return 0;
}

int CMOXRequestAttachToBrindelWithEvents::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_attachActions.EmptyListAndDeleteContents();
    m_fixActions.EmptyListAndDeleteContents();
    m_attachActions.ReadMembersFromReqBuffer(buffer);
    m_fixActions.ReadMembersFromReqBuffer(buffer);
    m_flag = ZQReadU8(buffer);
    return 0;
}

CMOXRequestAttachToBrindelWithEventsResp::CMOXRequestAttachToBrindelWithEventsResp()
    : CZQRequestResponse(CMOXRequestAttachToBrindelWithEvents::kType) {}

bool CMOXRequestAttachToBrindelWithEventsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_fixFailed = 0;
    m_fixError.Empty(0);
    return true;
}

int CMOXRequestAttachToBrindelWithEventsResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_fixFailed);
    buffer += m_fixError;
    return 0;
}

int CMOXRequestAttachToBrindelWithEventsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_fixFailed = ZQReadU8(buffer);
    buffer.GetDetail(m_fixError);
    return 0;
}
