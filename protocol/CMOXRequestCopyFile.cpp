#include "protocol/CMOXRequestCopyFile.h"

#include "records/CMOXFileListObj.h"
#include "foundation/wire/CZQReqBuffer.h"

CMOXRequestCopyFile::CMOXRequestCopyFile() : CZQRequest(kType) {}

CMOXRequestCopyFile::CMOXRequestCopyFile(const CZQString& branch, const CZQString& repository, const CZQString& name,
                                         const CZQString& text1, const CZQString& text2, const CZQString& text3,
                                         const CZQString& text4, const CZQString& comment, bool flag)
    : CZQRequest(kType) {
    m_event.m_branch = branch;
    m_event.m_repository = repository;
    m_event.m_name = name;
    m_event.m_texts[0] = text1;
    m_event.m_texts[1] = text2;
    m_event.m_texts[2] = text3;
    m_event.m_texts[3] = text4;
    m_event.SetComment(comment);
    m_event.m_flags[0] = flag;
}

int CMOXRequestCopyFile::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_event.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestCopyFile::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_event.ReadFromReqBuffer(buffer);
    return 0;
}

CMOXRequestCopyFileResp::CMOXRequestCopyFileResp() : CZQRequestResponse(CMOXRequestCopyFile::kType) {}
CMOXRequestCopyFileResp::~CMOXRequestCopyFileResp() = default;

bool CMOXRequestCopyFileResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_file.reset();
    return true;
}

int CMOXRequestCopyFileResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_file ? 1 : 0);
    if (m_file) m_file->WriteMembersToReqBuffer(buffer);
    return 0;
}

int CMOXRequestCopyFileResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_file.reset();
    unsigned char present = 0;
    buffer.GetDetail(&present);
    if (present) {
        std::unique_ptr<CMOXFileListObj> file(new CMOXFileListObj());
        if (file->ReadMembersFromReqBuffer(buffer)) m_file = std::move(file);
    }
    return 0;
}

CMOXRequestGetZAZOQueryInfoData::CMOXRequestGetZAZOQueryInfoData() : CZQRequest(kType) {}

bool CMOXRequestGetZAZOQueryInfoData::ClearRequestDetails() {
    m_positions = CAdvDynamicArray(4);
    m_serverPaths.EmptyListAndDeleteContents();
    m_secondTexts.EmptyListAndDeleteContents();
    m_recordedTexts.EmptyListAndDeleteContents();
    return true;
}

int CMOXRequestGetZAZOQueryInfoData::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_positions.WriteToReqBuffer(buffer);
    m_serverPaths.WriteToReqBuffer(buffer);
    m_secondTexts.WriteToReqBuffer(buffer);
    m_recordedTexts.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetZAZOQueryInfoData::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_positions.ReadFromReqBuffer(buffer);
    m_serverPaths.ReadFromReqBuffer(buffer);
    m_secondTexts.ReadFromReqBuffer(buffer);
    m_recordedTexts.ReadFromReqBuffer(buffer);
    return 0;
}

CMOXRequestGetZAZOQueryInfoDataResp::CMOXRequestGetZAZOQueryInfoDataResp()
    : CZQRequestResponse(CMOXRequestGetZAZOQueryInfoData::kType) {}

bool CMOXRequestGetZAZOQueryInfoDataResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_failures = CAdvDynamicArray(4);
    m_positions = CAdvDynamicArray(4);
    m_statusBits = CAdvDynamicArray(4);
    return true;
}

int CMOXRequestGetZAZOQueryInfoDataResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    m_failures.WriteToReqBuffer(buffer);
    m_positions.WriteToReqBuffer(buffer);
    m_statusBits.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetZAZOQueryInfoDataResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_failures.ReadFromReqBuffer(buffer);
    m_positions.ReadFromReqBuffer(buffer);
    m_statusBits.ReadFromReqBuffer(buffer);
    return 0;
}
