#include "protocol/CMOXRequestServerAdmin.h"

#include "records/CMOXFileListObj.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

// ---------------------------------------------------------------------------

CMOXRequestChangeConvertServerDB::CMOXRequestChangeConvertServerDB() : CZQRequest(kType) {
    CMOXRequestChangeConvertServerDB::ClearRequestDetails();
}

bool CMOXRequestChangeConvertServerDB::ClearRequestDetails() {
    m_convert = 0;
    m_validateOnly = 1;
    m_createTables = 0;
    m_connection = CZQDbRDBMSConnection();
    return true;
}

bool CMOXRequestChangeConvertServerDB::ValidateRequestDetails() { return true; }

int CMOXRequestChangeConvertServerDB::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_convert);
    buffer += static_cast<unsigned char>(m_validateOnly);
    buffer += static_cast<unsigned char>(m_createTables);
    m_connection.WriteMembersWithProtectedPassword(buffer);
    PadRequestBufferToMinLengthOf(buffer, kMinDetailLength);
    return 0;
}

int CMOXRequestChangeConvertServerDB::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_convert = ZQReadU8(buffer);
    m_validateOnly = ZQReadU8(buffer);
    m_createTables = ZQReadU8(buffer);
    m_connection.ReadMembersWithProtectedPassword(buffer);
    buffer.SetCursor(buffer.GetLength());  // skip the padding
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestChangeConvertServerDBResp::CMOXRequestChangeConvertServerDBResp()
    : CZQRequestResponse(CMOXRequestChangeConvertServerDB::kType) {
    CMOXRequestChangeConvertServerDBResp::ClearRequestDetails();
}

bool CMOXRequestChangeConvertServerDBResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_validationResult = 0;
    m_validationFailed = 0;
    m_value = 0;
    return true;
}

int CMOXRequestChangeConvertServerDBResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned int>(m_validationResult);
    buffer += static_cast<unsigned char>(m_validationFailed);
    buffer += static_cast<short>(m_value);
    return 0;
}

int CMOXRequestChangeConvertServerDBResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    unsigned int result = 0;
    buffer.GetDetail(&result);
    m_validationResult = result;
    m_validationFailed = ZQReadU8(buffer);
    short value = 0;
    buffer.GetDetail(&value);
    m_value = value;
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestDetachMOXChangelistFromDefectsResp::CMOXRequestDetachMOXChangelistFromDefectsResp()
    : CZQRequestResponse(kType) {}

// ---------------------------------------------------------------------------

CZQRequestAdvancedFilterStatusResponse::CZQRequestAdvancedFilterStatusResponse() {
    SetRequestType(kType);
    CZQRequestAdvancedFilterStatusResponse::ClearRequestDetails();
}

CZQRequestAdvancedFilterStatusResponse::CZQRequestAdvancedFilterStatusResponse(const CZQRequest& request)
    : CZQRequestAdvancedFilterStatusResponse() {
    SetRequestId(request.GetRequestId());
    SetRequestFlags(kStatusResponseFlags |
                    (request.GetRequestFlags() & CZQReqBuffer::kFlagClientSupportsAES));
}

CZQRequestAdvancedFilterStatusResponse::~CZQRequestAdvancedFilterStatusResponse() = default;

void CZQRequestAdvancedFilterStatusResponse::SetFileList(CMOXFileList* files) { m_files.reset(files); }

bool CZQRequestAdvancedFilterStatusResponse::ClearRequestDetails() {
    CZQRequestStatusResponse::ClearRequestDetails();
    m_files.reset();
    m_filesSearched = 0;
    return true;
}

int CZQRequestAdvancedFilterStatusResponse::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestStatusResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_files ? 1 : 0);
    if (m_files) m_files->WriteToReqBuffer(buffer);
    buffer += static_cast<int>(m_filesSearched);
    buffer += static_cast<unsigned char>(0);  // no named filter
    return 0;
}

int CZQRequestAdvancedFilterStatusResponse::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestStatusResponse::GetRequestDetailsFromBuffer(buffer);
    m_files.reset();
    if (ZQReadU8(buffer) == 1) {
        std::unique_ptr<CMOXFileList> files(new CMOXFileList());
        if (files->ReadFromReqBuffer(buffer)) m_files = std::move(files);
    }
    int searched = 0;
    buffer.GetDetail(&searched);
    m_filesSearched = searched;
    ZQReadU8(buffer);  // filter presence; the filter itself is not read
    return 0;
}
