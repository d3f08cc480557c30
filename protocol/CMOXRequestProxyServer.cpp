#include "protocol/CMOXRequestProxyServer.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/MOXOptionalPayload.h"
#include "foundation/wire/ReqDetailReads.h"

CMOXRequestGetProxyServerItemList::CMOXRequestGetProxyServerItemList() : CZQRequest(kType) {
    CMOXRequestGetProxyServerItemList::ClearRequestDetails();
}

bool CMOXRequestGetProxyServerItemList::ClearRequestDetails() {
    m_proxyName = CZQString();
    return true;
}

bool CMOXRequestGetProxyServerItemList::ValidateRequestDetails() { return true; }

int CMOXRequestGetProxyServerItemList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_proxyName;
    return 0;
}

int CMOXRequestGetProxyServerItemList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_proxyName);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetProxyServerItemListResp::CMOXRequestGetProxyServerItemListResp()
    : CZQRequestResponse(CMOXRequestGetProxyServerItemList::kType) {
    CMOXRequestGetProxyServerItemListResp::ClearRequestDetails();
}

bool CMOXRequestGetProxyServerItemListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_list.Reset();
    m_timestamps.Reset();
    return true;
}

int CMOXRequestGetProxyServerItemListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    SerializeUtils::WriteIfExists(m_list.Get(), buffer);
    SerializeUtils::WriteIfExists(m_timestamps.Get(), buffer);
    return 0;
}

int CMOXRequestGetProxyServerItemListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_timestamps.Reset();
    // After a list that did not read completely nothing can be located.
    if (MOXOptionalPayload::ReadList(buffer, m_list)) MOXOptionalPayload::ReadList(buffer, m_timestamps);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestChangeProxyServerItem::CMOXRequestChangeProxyServerItem() : CZQRequest(kType) {
    CMOXRequestChangeProxyServerItem::ClearRequestDetails();
}

bool CMOXRequestChangeProxyServerItem::ClearRequestDetails() {
    m_isNew = 0;
    m_item.Reset();
    return true;
}

bool CMOXRequestChangeProxyServerItem::ValidateRequestDetails() { return true; }

int CMOXRequestChangeProxyServerItem::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_isNew);
    SerializeUtils::WriteIfExists(m_item.Get(), buffer);
    return 0;
}

int CMOXRequestChangeProxyServerItem::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_isNew = ZQReadU8(buffer);
    MOXOptionalPayload::Read(
        buffer, m_item, [] { return new CMOXProxyServerItem(); },
        [](CMOXProxyServerItem& item, CZQReqBuffer& b) { return item.ReadFromReqBuffer(b); });
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestSetProxyServerItemDeleted::CMOXRequestSetProxyServerItemDeleted() : CZQRequest(kType) {
    CMOXRequestSetProxyServerItemDeleted::ClearRequestDetails();
}

bool CMOXRequestSetProxyServerItemDeleted::ClearRequestDetails() {
    m_recordIds = CAdvDynamicArray(4);
    return true;
}

bool CMOXRequestSetProxyServerItemDeleted::ValidateRequestDetails() { return true; }

int CMOXRequestSetProxyServerItemDeleted::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_recordIds.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestSetProxyServerItemDeleted::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    if (!m_recordIds.ReadFromReqBuffer(buffer)) m_recordIds = CAdvDynamicArray(4);
    return 0;
}
