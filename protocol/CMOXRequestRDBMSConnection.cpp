#include "protocol/CMOXRequestRDBMSConnection.h"

#include "foundation/wire/CZQReqBuffer.h"

// ---------------------------------------------------------------- 1737

CMOXRequestGetRDBMSConnection::CMOXRequestGetRDBMSConnection() : CZQRequest(kType) {}

bool CMOXRequestGetRDBMSConnection::ClearRequestDetails() {
    m_recordId = CItemWithDBRecordId::kNewRecordID;
    m_text.Empty(0);
    return true;
}

int CMOXRequestGetRDBMSConnection::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_recordId);
    buffer += m_text;
    return 0;
}

int CMOXRequestGetRDBMSConnection::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    unsigned int id = CItemWithDBRecordId::kNewRecordID;
    buffer.GetDetail(&id);
    m_recordId = id;
    buffer.GetDetail(m_text);
    return 0;
}

CMOXRequestGetRDBMSConnectionResp::CMOXRequestGetRDBMSConnectionResp()
    : CZQRequestResponse(CMOXRequestGetRDBMSConnection::kType) {}

bool CMOXRequestGetRDBMSConnectionResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_connection = CZQDbRDBMSConnection();
    m_names.EmptyListAndDeleteContents();
    m_complete = true;
    return true;
}

int CMOXRequestGetRDBMSConnectionResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    m_connection.WriteMembersToReqBuffer(buffer);
    m_names.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetRDBMSConnectionResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_names.EmptyListAndDeleteContents();
    m_complete = m_connection.ReadMembersFromReqBuffer(buffer);
    if (m_complete) m_names.ReadFromReqBuffer(buffer);
    return 0;
}

// ---------------------------------------------------------------- 1736

CMOXRequestAddEditRDBMSConnection::CMOXRequestAddEditRDBMSConnection() : CZQRequest(kType) {}

bool CMOXRequestAddEditRDBMSConnection::ClearRequestDetails() {
    m_connection = CZQDbRDBMSConnection();
    m_complete = true;
    return true;
}

int CMOXRequestAddEditRDBMSConnection::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_connection.WriteMembersWithProtectedPassword(buffer);
    PadRequestBufferToMinLengthOf(buffer, kMinDetailLength);
    return 0;
}

int CMOXRequestAddEditRDBMSConnection::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_complete = m_connection.ReadMembersWithProtectedPassword(buffer);
    buffer.SetCursor(buffer.GetLength());  // skip the padding
    return 0;
}

// ---------------------------------------------------------------- 1739

CMOXRequestDeleteRDBMSConnection::CMOXRequestDeleteRDBMSConnection() : CZQRequest(kType) {}

int CMOXRequestDeleteRDBMSConnection::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_recordId);
    return 0;
}

int CMOXRequestDeleteRDBMSConnection::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    unsigned int id = CItemWithDBRecordId::kNewRecordID;
    m_complete = buffer.GetDetail(&id);
    m_recordId = id;
    return 0;
}

// ---------------------------------------------------------------- 1740

CMOXRequestTestRDBMSConnection::CMOXRequestTestRDBMSConnection() : CZQRequest(kType) {}

bool CMOXRequestTestRDBMSConnection::ClearRequestDetails() {
    m_connection = CZQDbRDBMSConnection();
    m_complete = true;
    return true;
}

int CMOXRequestTestRDBMSConnection::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_connection.WriteMembersToReqBuffer(buffer);
    return 0;
}

int CMOXRequestTestRDBMSConnection::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_complete = m_connection.ReadMembersFromReqBuffer(buffer);
    return 0;
}

CMOXRequestTestRDBMSConnectionResp::CMOXRequestTestRDBMSConnectionResp()
    : CZQRequestResponse(CMOXRequestTestRDBMSConnection::kType) {}

bool CMOXRequestTestRDBMSConnectionResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_result = kFailed;
    m_resultsText.Empty(0);
    return true;
}

int CMOXRequestTestRDBMSConnectionResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned int>(m_result);
    buffer += m_resultsText;
    return 0;
}

int CMOXRequestTestRDBMSConnectionResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    unsigned int result = kFailed;
    buffer.GetDetail(&result);
    m_result = result;
    buffer.GetDetail(m_resultsText);
    return 0;
}

// ---------------------------------------------------------------- 1746

CMOXRequestEndConvertServerDBProcess::CMOXRequestEndConvertServerDBProcess() : CZQRequest(kType) {}

bool CMOXRequestEndConvertServerDBProcess::ClearRequestDetails() {
    m_switchToNewLocation = 0;
    m_destination = CZQDbRDBMSConnection();
    m_complete = true;
    return true;
}

int CMOXRequestEndConvertServerDBProcess::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_switchToNewLocation);
    m_destination.WriteMembersToReqBuffer(buffer);
    return 0;
}

int CMOXRequestEndConvertServerDBProcess::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    unsigned char flag = 0;
    m_complete = buffer.GetDetail(&flag);
    m_switchToNewLocation = flag;
    m_complete = m_complete && m_destination.ReadMembersFromReqBuffer(buffer);
    return 0;
}
