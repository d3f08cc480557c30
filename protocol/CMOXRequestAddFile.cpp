#include "protocol/CMOXRequestAddFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "foundation/files/CZQFile.h"
#include "foundation/records/CEmailTemplate.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

bool CMOXUploadLinkSupport::PrepareLinkUpload(CZQFileTransferInfo& info, const CZQString& path,
                                              CVRDateTime* linkTime) {
    if (path.IsEmpty()) return false;
    const std::string p(path.GetSafeStringPtr(), path.GetLength());
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(p.c_str(), target, sizeof target);
    if (n < 0 || static_cast<size_t>(n) >= sizeof target) return false;
    std::unique_ptr<CZQFile> temp(new CZQFile());
    if (!temp->CreateTempFile(CZQString()) || !temp->Open(CZQFile::kOpenWrite)) return false;
    const bool written = temp->Write(target, static_cast<unsigned>(n)) == static_cast<unsigned>(n);
    temp->Close();
    if (!written) return false;
    info.SetLocalFileCopy(temp.release());
    if (linkTime) linkTime->SetDateTimeFromSeconds(static_cast<long>(st.st_mtime));
    return true;
}

// ---------------------------------------------------------------------------

CMOXRequestAddFile::CMOXRequestAddFile() : CZQRequestFileTransfer(kType) {}
CMOXRequestAddFile::~CMOXRequestAddFile() = default;

const CElectronicSignature* CMOXRequestAddFile::GetSignature() const {
    return m_attachedSignature ? m_attachedSignature : m_readSignature.get();
}

bool CMOXRequestAddFile::ClearRequestDetails() {
    CZQRequestFileTransfer::ClearRequestDetails();
    m_event.CopyFrom(CMOXChangelistAddEvent());
    m_changelistCommit = 0;
    m_attachToIssues = 0;
    m_issueTrackerCookie = 0xFFFFFFFFu;
    m_attachedSignature = nullptr;
    m_readSignature.reset();
    return true;
}

bool CMOXRequestAddFile::ValidateRequestDetails() {
    const CZQString linkPath = m_localPath;
    CVRDateTime linkTime;
    const bool link = PrepareLinkUpload(*this, linkPath, &linkTime);
    if (link) {
        m_event.m_fileType = kMOXFileTypeSymlink;
        m_event.m_dateTime = linkTime;
    }
    const bool ok = CZQRequestFileTransfer::ValidateRequestDetails();
    if (link) m_localPath = linkPath;
    return ok;
}

int CMOXRequestAddFile::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestFileTransfer::GetRequestDetailsIntoBuffer(buffer);
    m_event.WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_changelistCommit);
    buffer += static_cast<unsigned char>(m_attachToIssues);
    buffer += static_cast<unsigned int>(m_issueTrackerCookie);
    CElectronicSignature::WriteOptional(buffer, GetSignature());
    return 0;
}

int CMOXRequestAddFile::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestFileTransfer::GetRequestDetailsFromBuffer(buffer);
    m_event.ReadFromReqBuffer(buffer);
    m_changelistCommit = ZQReadU8(buffer);
    m_attachToIssues = ZQReadU8(buffer);
    m_issueTrackerCookie = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_attachedSignature = nullptr;
    m_readSignature = CElectronicSignature::ReadOptional(buffer);
    return 0;
}

CMOXRequestAddFileResp::CMOXRequestAddFileResp() : CZQRequestFileTransferResponse(CMOXRequestAddFile::kType) {
    CMOXRequestAddFileResp::ClearRequestDetails();
}

bool CMOXRequestAddFileResp::ClearRequestDetails() {
    CZQRequestFileTransferResponse::ClearRequestDetails();
    m_fileReturned = 0;
    m_workingDirectory.Empty(0);
    m_modified.UnsetDateTime();
    m_checkedIn.UnsetDateTime();
    m_fileText.Empty(0);
    m_branchRepoId = m_firstFileId = m_secondFileId = 0xFFFFFFFFu;
    return true;
}

int CMOXRequestAddFileResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestFileTransferResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_fileReturned);
    buffer += m_workingDirectory;
    m_modified.WriteToReqBuffer(buffer);
    m_checkedIn.WriteToReqBuffer(buffer);
    buffer += m_fileText;
    buffer += static_cast<unsigned int>(m_branchRepoId);
    buffer += static_cast<unsigned int>(m_firstFileId);
    buffer += static_cast<unsigned int>(m_secondFileId);
    return 0;
}

int CMOXRequestAddFileResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestFileTransferResponse::GetRequestDetailsFromBuffer(buffer);
    m_fileReturned = ZQReadU8(buffer);
    buffer.GetDetail(m_workingDirectory);
    m_modified.ReadFromReqBuffer(buffer);
    m_checkedIn.ReadFromReqBuffer(buffer);
    buffer.GetDetail(m_fileText);
    m_branchRepoId = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_firstFileId = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_secondFileId = ZQReadU32(buffer, 0xFFFFFFFFu);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestCheckinFile::CMOXRequestCheckinFile() : CZQRequestFileTransfer(kType) {}
CMOXRequestCheckinFile::~CMOXRequestCheckinFile() = default;

const CElectronicSignature* CMOXRequestCheckinFile::GetSignature() const {
    return m_attachedSignature ? m_attachedSignature : m_readSignature.get();
}

bool CMOXRequestCheckinFile::ClearRequestDetails() {
    CZQRequestFileTransfer::ClearRequestDetails();
    m_event.CopyFrom(CMOXChangelistCheckInEvent());
    m_changelistCommit = 0;
    m_attachToIssues = 0;
    m_issueTrackerCookie = 0xFFFFFFFFu;
    m_linkedByCaller = 0;
    m_value = 0;
    m_attachedSignature = nullptr;
    m_readSignature.reset();
    return true;
}

bool CMOXRequestCheckinFile::ValidateRequestDetails() {
    const CZQString linkPath = m_localPath;
    const bool link = PrepareLinkUpload(*this, linkPath, nullptr);
    const bool ok = CZQRequestFileTransfer::ValidateRequestDetails();
    if (link) m_localPath = linkPath;
    return ok;
}

int CMOXRequestCheckinFile::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestFileTransfer::GetRequestDetailsIntoBuffer(buffer);
    m_event.WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_changelistCommit);
    buffer += static_cast<unsigned char>(m_attachToIssues);
    buffer += static_cast<unsigned int>(m_issueTrackerCookie);
    buffer += static_cast<unsigned char>(m_linkedByCaller);
    buffer += static_cast<short>(m_value);
    CElectronicSignature::WriteOptional(buffer, GetSignature());
    return 0;
}

int CMOXRequestCheckinFile::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestFileTransfer::GetRequestDetailsFromBuffer(buffer);
    m_event.ReadFromReqBuffer(buffer);
    m_changelistCommit = ZQReadU8(buffer);
    m_attachToIssues = ZQReadU8(buffer);
    m_issueTrackerCookie = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_linkedByCaller = ZQReadU8(buffer);
    short v = 0;
    buffer.GetDetail(&v);
    m_value = v;
    m_attachedSignature = nullptr;
    m_readSignature = CElectronicSignature::ReadOptional(buffer);
    return 0;
}

CMOXRequestCheckinFileResp::CMOXRequestCheckinFileResp()
    : CZQRequestFileTransferResponse(CMOXRequestCheckinFile::kType) {
    CMOXRequestCheckinFileResp::ClearRequestDetails();
}

bool CMOXRequestCheckinFileResp::ClearRequestDetails() {
    CZQRequestFileTransferResponse::ClearRequestDetails();
    m_fileReturned = 0;
    m_workingDirectory.Empty(0);
    m_modified.UnsetDateTime();
    m_checkedIn.UnsetDateTime();
    m_fileText.Empty(0);
    m_value = 0;
    m_firstFileId = m_secondFileId = 0xFFFFFFFFu;
    return true;
}

int CMOXRequestCheckinFileResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestFileTransferResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_fileReturned);
    buffer += m_workingDirectory;
    m_modified.WriteToReqBuffer(buffer);
    m_checkedIn.WriteToReqBuffer(buffer);
    buffer += m_fileText;
    buffer += static_cast<unsigned char>(m_value);
    buffer += static_cast<unsigned int>(m_firstFileId);
    buffer += static_cast<unsigned int>(m_secondFileId);
    return 0;
}

int CMOXRequestCheckinFileResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestFileTransferResponse::GetRequestDetailsFromBuffer(buffer);
    m_fileReturned = ZQReadU8(buffer);
    buffer.GetDetail(m_workingDirectory);
    m_modified.ReadFromReqBuffer(buffer);
    m_checkedIn.ReadFromReqBuffer(buffer);
    buffer.GetDetail(m_fileText);
    m_value = ZQReadU8(buffer);
    m_firstFileId = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_secondFileId = ZQReadU32(buffer, 0xFFFFFFFFu);
    return 0;
}
