#include "protocol/CMOXRequestGetFileList.h"

#include "client/CMOXFileListObj.h"
#include "protocol/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"

TMOX_REGISTER_REQUEST(CMOXRequestGetFileList, CMOXRequestGetFileList::kType);
TMOX_REGISTER_RESPONSE(CMOXRequestGetFileListResp, CMOXRequestGetFileList::kType);

namespace {

uint8_t ReadU8(CZQReqBuffer& buffer) {
    unsigned char b = 0;
    buffer.GetDetail(&b);
    return b;
}

uint32_t ReadU32(CZQReqBuffer& buffer, uint32_t fallback) {
    unsigned int v = fallback;
    buffer.GetDetail(&v);
    return v;
}

}  // namespace

CMOXRequestGetFileList::CMOXRequestGetFileList() : CZQRequest(kType) { CMOXRequestGetFileList::ClearRequestDetails(); }

bool CMOXRequestGetFileList::ClearRequestDetails() {
    m_recursive = m_secondFlag = m_thirdFlag = 0;
    m_repository.Empty(0);
    m_branch.Empty(0);
    m_fileName.Empty(0);
    m_checkedOutOnly = 0;
    m_checkoutUser.Empty(0);
    m_label.Empty(0);
    m_timestamp.UnsetDateTime();
    m_fifthFlag = m_sixthFlag = m_seventhFlag = m_eighthFlag = 0;
    m_stateId = 0;
    m_ninthFlag = m_tenthFlag = 0;
    m_number = 0;
    return true;
}

int CMOXRequestGetFileList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_recursive);
    buffer += static_cast<unsigned char>(m_secondFlag);
    buffer += static_cast<unsigned char>(m_thirdFlag);
    buffer += m_repository;
    buffer += m_branch;
    buffer += m_fileName;
    buffer += static_cast<unsigned char>(m_checkedOutOnly);
    buffer += m_checkoutUser;
    buffer += m_label;
    m_timestamp.WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_fifthFlag);
    buffer += static_cast<unsigned char>(m_sixthFlag);
    buffer += static_cast<unsigned char>(m_seventhFlag);
    buffer += static_cast<unsigned char>(m_eighthFlag);
    buffer += static_cast<unsigned int>(m_stateId);
    buffer += static_cast<unsigned char>(m_ninthFlag);
    buffer += static_cast<unsigned char>(m_tenthFlag);
    buffer += static_cast<unsigned int>(m_number);
    return 0;
}

int CMOXRequestGetFileList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_recursive = ReadU8(buffer);
    m_secondFlag = ReadU8(buffer);
    m_thirdFlag = ReadU8(buffer);
    buffer.GetDetail(m_repository);
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_fileName);
    m_checkedOutOnly = ReadU8(buffer);
    buffer.GetDetail(m_checkoutUser);
    buffer.GetDetail(m_label);
    m_timestamp.ReadFromReqBuffer(buffer);
    m_fifthFlag = ReadU8(buffer);
    m_sixthFlag = ReadU8(buffer);
    m_seventhFlag = ReadU8(buffer);
    m_eighthFlag = ReadU8(buffer);
    m_stateId = ReadU32(buffer, 0);
    m_ninthFlag = ReadU8(buffer);
    m_tenthFlag = ReadU8(buffer);
    m_number = ReadU32(buffer, 0);
    return 0;
}

CMOXRequestGetFileListResp::CMOXRequestGetFileListResp() : CZQRequestResponse(CMOXRequestGetFileList::kType) {
    CMOXRequestGetFileListResp::ClearRequestDetails();
}

CMOXRequestGetFileListResp::~CMOXRequestGetFileListResp() = default;

void CMOXRequestGetFileListResp::SetFileList(CMOXFileList* files) { m_files.reset(files); }

bool CMOXRequestGetFileListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_files.reset();
    m_resultText.Empty(0);
    m_listTimestamp.UnsetDateTime();
    return true;
}

int CMOXRequestGetFileListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_files ? 1 : 0);
    if (m_files) m_files->WriteToReqBuffer(buffer);
    buffer += m_resultText;
    m_listTimestamp.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetFileListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_files.reset();
    if (ReadU8(buffer)) {
        std::unique_ptr<CMOXFileList> files(new CMOXFileList());
        if (files->ReadFromReqBuffer(buffer)) m_files = std::move(files);
    }
    buffer.GetDetail(m_resultText);
    m_listTimestamp.ReadFromReqBuffer(buffer);
    return 0;
}
