#include "protocol/CMOXRequestFetchZQCoreItemDataForAttach.h"

#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CZQSecurityInfo.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"
#include "foundation/wire/ReqDetailReads.h"

TMOX_REGISTER_REQUEST(CMOXRequestFetchZQCoreItemDataForAttach, CMOXRequestFetchZQCoreItemDataForAttach::kType);
TMOX_REGISTER_RESPONSE(CMOXRequestFetchZQCoreItemDataForAttachResp, CMOXRequestFetchZQCoreItemDataForAttach::kType);

CMOXRequestFetchZQCoreItemDataForAttach::CMOXRequestFetchZQCoreItemDataForAttach() : CZQRequest(kType) {}

bool CMOXRequestFetchZQCoreItemDataForAttach::ClearRequestDetails() {
    m_securityWanted = false;
    m_user.Empty(0);
    m_password.Empty(0);
    m_connection = CMOXZQDatabaseConfiguration();
    m_tableCode = 0x64666374;
    m_filter = 0;
    m_items.Empty();
    return true;
}

int CMOXRequestFetchZQCoreItemDataForAttach::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_securityWanted;
    buffer += m_user;
    EncryptAndAddPasswordStringToRequestBuffer(buffer, m_password);
    m_connection.WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_tableCode);
    buffer += static_cast<unsigned int>(m_filter);
    m_items.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestFetchZQCoreItemDataForAttach::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    bool security = false;
    buffer.GetDetail(&security);
    m_securityWanted = security;
    buffer.GetDetail(m_user);
    GetAndDecryptPasswordStringFromRequestBuffer(buffer, m_password);
    m_connection.ReadMembersFromReqBuffer(buffer);
    m_tableCode = ZQReadU32(buffer, 0x64666374);
    m_filter = ZQReadU32(buffer, 0);
    m_items.ReadFromReqBuffer(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestFetchZQCoreItemDataForAttachResp::CMOXRequestFetchZQCoreItemDataForAttachResp()
    : CZQServerRequestResponse(CMOXRequestFetchZQCoreItemDataForAttach::kType) {}

bool CMOXRequestFetchZQCoreItemDataForAttachResp::ClearRequestDetails() {
    CZQServerRequestResponse::ClearRequestDetails();
    m_items.reset();
    m_complete = true;
    return true;
}

int CMOXRequestFetchZQCoreItemDataForAttachResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQServerRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    for (int list = 0; list < 3; ++list) buffer += static_cast<short>(0);  // no security lists
    buffer += static_cast<short>(m_items ? 1 : 0);
    if (m_items) m_items->WriteMembersToReqBuffer(buffer);
    buffer += static_cast<short>(0);  // no field names
    buffer += static_cast<short>(0);  // no renamable terms
    return 0;
}

int CMOXRequestFetchZQCoreItemDataForAttachResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQServerRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_items.reset();
    m_complete = false;
    for (int list = 0; list < 3; ++list) {
        short present = 0;
        if (buffer.GetRemaining() < 2 || !buffer.GetDetail(&present)) return 0;
        if (present != 0) {
            CZQSecurityInfoList rights;
            if (buffer.GetRemaining() < 4 || !rights.ReadFromRequestBuffer(buffer)) return 0;
        }
    }
    short present = 0;
    if (buffer.GetRemaining() < 2 || !buffer.GetDetail(&present)) return 0;
    if (present != 0) {
        std::unique_ptr<CMOXExpandedZQCoreItemRecordList> items(new CMOXExpandedZQCoreItemRecordList());
        if (!items->ReadMembersFromReqBuffer(buffer)) return 0;
        m_items = std::move(items);
    }
    // The field names; the renamable terms after them are not read here.
    if (buffer.GetRemaining() < 2 || !buffer.GetDetail(&present)) return 0;
    if (present != 0) {
        CZQStringList names;
        if (buffer.GetRemaining() < 4 || !names.ReadFromReqBuffer(buffer)) return 0;
    }
    // The renamable terms' presence word (the terms themselves are not read).
    m_complete = buffer.GetRemaining() >= 2 && buffer.GetDetail(&present);
    return 0;
}
