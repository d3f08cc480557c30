/*
 * Carries the query for a file's locations and the reply with the location list. Both readers
 * return 0 whatever happens and record success in a completeness flag, so a receiver has to ask
 * IsComplete() after reading. Clearing sets that flag back to true.
 */
#include "protocol/CMOXRequestGetArchiveObjLocationDataList.h"

#include "records/CMOXAttachAction.h"
#include "foundation/wire/CZQReqBuffer.h"

CMOXRequestGetArchiveObjLocationDataList::CMOXRequestGetArchiveObjLocationDataList() : CZQRequest(kType) {}

bool CMOXRequestGetArchiveObjLocationDataList::ClearRequestDetails() {
    // Changes nothing: the constructor set the defaults.
    m_complete = true;
    return true;
}

int CMOXRequestGetArchiveObjLocationDataList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += static_cast<unsigned int>(m_fileId);
    buffer += static_cast<unsigned int>(m_secondId);
    buffer += static_cast<unsigned char>(m_option);
    return 0;
}

int CMOXRequestGetArchiveObjLocationDataList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Preset to the same values as the member defaults, since the members are assigned below even
    // when the read stops early.
    unsigned int fileId = kNoId, secondId = kNoId;
    unsigned char option = 0;
    bool ok = buffer.GetDetail(m_mainline);
    // After the first failure no further read is tried. If the buffer ends behind the file id, the
    // second id fails, the option is not attempted and stays 0, and the request is marked
    // incomplete.
    ok = ok && buffer.GetDetail(&fileId);
    ok = ok && buffer.GetDetail(&secondId);
    ok = ok && buffer.GetDetail(&option);
    m_fileId = fileId;
    m_secondId = secondId;
    m_option = option;
    m_complete = ok;
    return 0;
}

CMOXRequestGetArchiveObjLocationDataListResp::CMOXRequestGetArchiveObjLocationDataListResp()
    : CZQRequestResponse(CMOXRequestGetArchiveObjLocationDataList::kType) {}

// Defined here because deleting the list needs its complete type, which the header only forward
// declares.
CMOXRequestGetArchiveObjLocationDataListResp::~CMOXRequestGetArchiveObjLocationDataListResp() = default;

bool CMOXRequestGetArchiveObjLocationDataListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_locations.reset();
    m_complete = true;
    return true;
}

int CMOXRequestGetArchiveObjLocationDataListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_locations ? 1 : 0);
    if (m_locations) m_locations->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetArchiveObjLocationDataListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_locations.reset();
    unsigned char present = 0;
    // A missing presence byte makes the reply incomplete, while a zero byte is a complete reply
    // without a list. In both cases the list is null, so only the flag tells them apart.
    m_complete = buffer.GetDetail(&present);
    if (m_complete && present) {
        std::unique_ptr<CMOXArchiveObjLocationDataList> list(new CMOXArchiveObjLocationDataList());
        m_complete = list->ReadFromReqBuffer(buffer);
        // The list is kept only when it read in full. A failed one is freed with the local
        // pointer.
        if (m_complete) m_locations = std::move(list);
    }
    return 0;
}
