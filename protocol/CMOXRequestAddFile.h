// Uploads: adding a new file and checking in a new version. The file's
// contents follow the request on the connection; the server may send the
// stored file back after the response.
#pragma once

#include <cstdint>
#include <memory>

#include "records/CMOXChangelist.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequestFileTransfer.h"

class CElectronicSignature;

// Shared by both uploads: a symbolic link travels as a temporary file that
// holds its target text, while the local path stays the link's own.
class CMOXUploadLinkSupport {
protected:
    // When path is a symbolic link: a temporary file with its target (owned by
    // info) and the link's own modification time; false otherwise.
    static bool PrepareLinkUpload(CZQFileTransferInfo& info, const CZQString& path, CVRDateTime* linkTime);
};

// Type 1556: the file-transfer fields, add event, u8 changelist commit, u8
// attach to issues, u32 issue-tracker cookie, u8 presence, signature.
class CMOXRequestAddFile : public CZQRequestFileTransfer, protected CMOXUploadLinkSupport {
public:
    static constexpr uint16_t kType = 1556;

    CMOXRequestAddFile();
    ~CMOXRequestAddFile() override;
    bool ClearRequestDetails() override;
    // A symbolic link uploads its target text as file type 7.
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // Attaches the sender's signature (not owned).
    void AttachSignature(const CElectronicSignature* signature) { m_attachedSignature = signature; }
    const CElectronicSignature* GetSignature() const;

    CMOXChangelistAddEvent m_event;
    uint8_t m_changelistCommit = 0;
    uint8_t m_attachToIssues = 0;
    uint32_t m_issueTrackerCookie = 0xFFFFFFFFu;

private:
    const CElectronicSignature* m_attachedSignature = nullptr;
    std::unique_ptr<CElectronicSignature> m_readSignature;
};

// Type 1556: u8 file returned, working directory, modified and check-in
// date-times, file text, u32 branch repository id, u32 first and second ids.
class CMOXRequestAddFileResp : public CZQRequestFileTransferResponse {
public:
    CMOXRequestAddFileResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint8_t m_fileReturned = 0;
    CZQString m_workingDirectory;
    CVRDateTime m_modified;
    CVRDateTime m_checkedIn;
    CZQString m_fileText;
    uint32_t m_branchRepoId = 0xFFFFFFFFu;
    uint32_t m_firstFileId = 0xFFFFFFFFu;
    uint32_t m_secondFileId = 0xFFFFFFFFu;
};

// Type 1577: the file-transfer fields, check-in event, u8 changelist commit,
// u8 attach to issues, u32 issue-tracker cookie, u8 linked by caller, i16
// value, u8 presence, signature.
class CMOXRequestCheckinFile : public CZQRequestFileTransfer, protected CMOXUploadLinkSupport {
public:
    static constexpr uint16_t kType = 1577;

    CMOXRequestCheckinFile();
    ~CMOXRequestCheckinFile() override;
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    void AttachSignature(const CElectronicSignature* signature) { m_attachedSignature = signature; }
    const CElectronicSignature* GetSignature() const;

    CMOXChangelistCheckInEvent m_event;
    uint8_t m_changelistCommit = 0;
    uint8_t m_attachToIssues = 0;
    uint32_t m_issueTrackerCookie = 0xFFFFFFFFu;
    uint8_t m_linkedByCaller = 0;
    int16_t m_value = 0;

private:
    const CElectronicSignature* m_attachedSignature = nullptr;
    std::unique_ptr<CElectronicSignature> m_readSignature;
};

// Type 1577: u8 file returned, working directory, modified and check-in
// date-times, file text, u8 value, u32 first and second ids.
class CMOXRequestCheckinFileResp : public CZQRequestFileTransferResponse {
public:
    CMOXRequestCheckinFileResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint8_t m_fileReturned = 0;
    CZQString m_workingDirectory;
    CVRDateTime m_modified;
    CVRDateTime m_checkedIn;
    CZQString m_fileText;
    uint8_t m_value = 0;
    uint32_t m_firstFileId = 0xFFFFFFFFu;
    uint32_t m_secondFileId = 0xFFFFFFFFu;
};
