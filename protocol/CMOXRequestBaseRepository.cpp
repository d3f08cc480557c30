#include "protocol/CMOXRequestBaseRepository.h"

#include "protocol/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"

TMOX_REGISTER_REQUEST(CMOXRequestAddBaseRepository, CMOXRequestAddBaseRepository::kType);
TMOX_REGISTER_REQUEST(CMOXRequestRemoveBaseRepository, CMOXRequestRemoveBaseRepository::kType);
TMOX_REGISTER_REQUEST(CMOXRequestGetAvailTavrinDbsForRDBMS, CMOXRequestGetAvailTavrinDbsForRDBMS::kType);
TMOX_REGISTER_RESPONSE(CMOXRequestGetAvailTavrinDbsForRDBMSResp, CMOXRequestGetAvailTavrinDbsForRDBMS::kType);

// ---------------------------------------------------------------- 1547

CMOXRequestAddBaseRepository::CMOXRequestAddBaseRepository() : CZQRequest(kType) {}

int CMOXRequestAddBaseRepository::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += m_directory;
    buffer += m_comment;
    buffer += static_cast<unsigned char>(m_caseSensitive);
    buffer += static_cast<unsigned int>(m_connectionId);
    buffer += m_connectionName;
    buffer += static_cast<unsigned char>(m_existingInRDBMS);
    return 0;
}

int CMOXRequestAddBaseRepository::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    unsigned char caseSensitive = 0, existing = 1;
    unsigned int connection = kNoConnection;
    bool ok = buffer.GetDetail(m_mainline);
    ok = ok && buffer.GetDetail(m_directory);
    ok = ok && buffer.GetDetail(m_comment);
    ok = ok && buffer.GetDetail(&caseSensitive);
    ok = ok && buffer.GetDetail(&connection);
    ok = ok && buffer.GetDetail(m_connectionName);
    ok = ok && buffer.GetDetail(&existing);
    m_caseSensitive = caseSensitive;
    m_connectionId = connection;
    m_existingInRDBMS = existing;
    m_complete = ok;
    return 0;
}

// ---------------------------------------------------------------- 1548

CMOXRequestRemoveBaseRepository::CMOXRequestRemoveBaseRepository() : CZQRequest(kType) {}

bool CMOXRequestRemoveBaseRepository::ClearRequestDetails() {
    m_mainline.Empty(0);
    m_comment.Empty(0);
    m_complete = true;
    return true;
}

int CMOXRequestRemoveBaseRepository::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += m_comment;
    return 0;
}

int CMOXRequestRemoveBaseRepository::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(m_mainline);
    ok = ok && buffer.GetDetail(m_comment);
    m_complete = ok;
    return 0;
}

// ---------------------------------------------------------------- 1743

CMOXRequestGetAvailTavrinDbsForRDBMS::CMOXRequestGetAvailTavrinDbsForRDBMS() : CZQRequest(kType) {}

bool CMOXRequestGetAvailTavrinDbsForRDBMS::ClearRequestDetails() {
    m_connection.Empty(0);
    return true;
}

int CMOXRequestGetAvailTavrinDbsForRDBMS::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_connection;
    return 0;
}

int CMOXRequestGetAvailTavrinDbsForRDBMS::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_connection);
    return 0;
}

CMOXRequestGetAvailTavrinDbsForRDBMSResp::CMOXRequestGetAvailTavrinDbsForRDBMSResp()
    : CZQRequestResponse(CMOXRequestGetAvailTavrinDbsForRDBMS::kType) {}

bool CMOXRequestGetAvailTavrinDbsForRDBMSResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_available.EmptyListAndDeleteContents();
    m_inUse.EmptyListAndDeleteContents();
    m_serverDatabase.Empty(0);
    m_text.Empty(0);
    m_complete = true;
    return true;
}

int CMOXRequestGetAvailTavrinDbsForRDBMSResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    m_available.WriteToReqBuffer(buffer);
    m_inUse.WriteToReqBuffer(buffer);
    buffer += m_serverDatabase;
    buffer += m_text;
    return 0;
}

int CMOXRequestGetAvailTavrinDbsForRDBMSResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_available.EmptyListAndDeleteContents();
    m_inUse.EmptyListAndDeleteContents();
    m_available.ReadFromReqBuffer(buffer);
    m_inUse.ReadFromReqBuffer(buffer);
    bool ok = buffer.GetDetail(m_serverDatabase);
    ok = ok && buffer.GetDetail(m_text);
    m_complete = ok;
    return 0;
}
