/*
 * Moves check-out, undo and void requests, and the check-out reply, in and out of the request
 * buffer. Constructors put the objects in their cleared state; writers append members in a fixed
 * order and readers must consume them in the same one. The reply extends the file transfer
 * response, so its clear, write and read methods call the base version before handling their own
 * fields. The readers return 0 throughout and don't check the values they take in.
 */
#include "protocol/CMOXRequestCheckoutFile.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

CMOXRequestCheckoutFile::CMOXRequestCheckoutFile() : CZQRequest(kType) { CMOXRequestCheckoutFile::ClearRequestDetails(); }

bool CMOXRequestCheckoutFile::ClearRequestDetails() {
    m_filePath.Empty(0);
    m_branch.Empty(0);
    m_version.Empty(0);
    // The end-of-line format is the one field here whose cleared value is not empty or zero; it
    // repeats the header's initial value.
    m_eolFormat = 1;
    m_exclusive = 0;
    m_comment.Empty(0);
    m_localVersion.Empty(0);
    m_sourceBranch.Empty(0);
    m_sourceVersion.Empty(0);
    m_checkoutType = 0;
    return true;
}

int CMOXRequestCheckoutFile::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    // Trimming works on a copy because the method is const: a comment "fix  " is sent as "fix",
    // while m_comment keeps its blanks.
    CZQString comment(m_comment);
    comment.TrimRight();
    buffer += m_filePath;
    buffer += m_branch;
    buffer += m_version;
    buffer += static_cast<unsigned char>(m_eolFormat);
    buffer += static_cast<unsigned char>(m_exclusive);
    buffer += comment;
    buffer += m_localVersion;
    buffer += m_sourceBranch;
    buffer += m_sourceVersion;
    // The member has 32 bits but one byte is sent, so values must stay within 0 to 255; 258 would
    // arrive as 2.
    buffer += static_cast<unsigned char>(m_checkoutType);
    return 0;
}

int CMOXRequestCheckoutFile::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_filePath);
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_version);
    m_eolFormat = ZQReadU8(buffer);
    m_exclusive = ZQReadU8(buffer);
    buffer.GetDetail(m_comment);
    buffer.GetDetail(m_localVersion);
    buffer.GetDetail(m_sourceBranch);
    buffer.GetDetail(m_sourceVersion);
    m_checkoutType = ZQReadU8(buffer);
    return 0;
}

CMOXRequestCheckoutFileResp::CMOXRequestCheckoutFileResp()
    : CZQRequestFileTransferResponse(CMOXRequestCheckoutFile::kType) {
    CMOXRequestCheckoutFileResp::ClearRequestDetails();
}

bool CMOXRequestCheckoutFileResp::ClearRequestDetails() {
    // The base class holds the file transfer state, which a reused reply would otherwise carry
    // over into the next answer.
    CZQRequestFileTransferResponse::ClearRequestDetails();
    m_workingDirectory.Empty(0);
    m_modified.UnsetDateTime();
    m_checkedIn.UnsetDateTime();
    m_fileText.Empty(0);
    m_fileReturned = 0;
    m_fileType = 0;
    // 0xFFFFFFFF marks an id as not set; the reader passes the same value as its fallback.
    m_firstFileId = m_secondFileId = 0xFFFFFFFFu;
    return true;
}

int CMOXRequestCheckoutFileResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestFileTransferResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_workingDirectory;
    // The date-times write themselves and must be read back through ReadFromReqBuffer, modified
    // before checked-in.
    m_modified.WriteToReqBuffer(buffer);
    m_checkedIn.WriteToReqBuffer(buffer);
    buffer += m_fileText;
    buffer += static_cast<unsigned char>(m_fileReturned);
    buffer += static_cast<int>(m_fileType);
    buffer += static_cast<unsigned int>(m_firstFileId);
    buffer += static_cast<unsigned int>(m_secondFileId);
    return 0;
}

int CMOXRequestCheckoutFileResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestFileTransferResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_workingDirectory);
    m_modified.ReadFromReqBuffer(buffer);
    m_checkedIn.ReadFromReqBuffer(buffer);
    buffer.GetDetail(m_fileText);
    m_fileReturned = ZQReadU8(buffer);
    // GetDetail fills an int through a pointer, so a local takes the value and is then assigned to
    // the int32_t member; it starts at 0 in case nothing is stored.
    int type = 0;
    buffer.GetDetail(&type);
    m_fileType = type;
    m_firstFileId = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_secondFileId = ZQReadU32(buffer, 0xFFFFFFFFu);
    return 0;
}

CMOXRequestUncheckoutFile::CMOXRequestUncheckoutFile() : CZQRequest(kType) {
    CMOXRequestUncheckoutFile::ClearRequestDetails();
}

bool CMOXRequestUncheckoutFile::ClearRequestDetails() {
    m_filePath.Empty(0);
    m_branch.Empty(0);
    m_removeFromChangelist = 0;
    return true;
}

// The flag travels behind both strings as a single byte, and the reader keeps its value as
// received, without reducing it to 0 or 1.
int CMOXRequestUncheckoutFile::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_filePath;
    buffer += m_branch;
    buffer += static_cast<unsigned char>(m_removeFromChangelist);
    return 0;
}

int CMOXRequestUncheckoutFile::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_filePath);
    buffer.GetDetail(m_branch);
    m_removeFromChangelist = ZQReadU8(buffer);
    return 0;
}

CMOXRequestVoidcheckoutFile::CMOXRequestVoidcheckoutFile() : CZQRequest(kType) {
    CMOXRequestVoidcheckoutFile::ClearRequestDetails();
}

bool CMOXRequestVoidcheckoutFile::ClearRequestDetails() {
    m_user.Empty(0);
    m_file.Empty(0);
    m_branch.Empty(0);
    return true;
}

// The user comes first here, ahead of file and branch. As these are three strings in a row,
// swapping two of them on one side would still read without an error and yield wrong names.
int CMOXRequestVoidcheckoutFile::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_user;
    buffer += m_file;
    buffer += m_branch;
    return 0;
}

int CMOXRequestVoidcheckoutFile::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_user);
    buffer.GetDetail(m_file);
    buffer.GetDetail(m_branch);
    return 0;
}
