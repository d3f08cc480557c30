// Checking a file out (with its contents unless the client keeps its copy),
// undoing and voiding check-outs.
#pragma once

#include <cstdint>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestFileTransfer.h"

// Type 1576: file path, branch, version, u8 end-of-line format, u8 exclusive,
// comment, local version, source branch, source version, u8 check-out type.
class CMOXRequestCheckoutFile : public CZQRequest {
public:
    static constexpr uint16_t kType = 1576;

    CMOXRequestCheckoutFile();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_filePath;
    CZQString m_branch;
    CZQString m_version;
    uint8_t m_eolFormat = 1;
    uint8_t m_exclusive = 0;
    CZQString m_comment;  // trailing blanks are removed on writing
    CZQString m_localVersion;
    CZQString m_sourceBranch;
    CZQString m_sourceVersion;
    uint32_t m_checkoutType = 0;  // sent as one byte
};

// Type 1576: working directory, modified and check-in date-times, file text,
// u8 file returned, i32 file type, u32 first and second file ids.
class CMOXRequestCheckoutFileResp : public CZQRequestFileTransferResponse {
public:
    CMOXRequestCheckoutFileResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_workingDirectory;
    CVRDateTime m_modified;
    CVRDateTime m_checkedIn;
    CZQString m_fileText;
    uint8_t m_fileReturned = 0;
    int32_t m_fileType = 0;
    uint32_t m_firstFileId = 0xFFFFFFFFu;
    uint32_t m_secondFileId = 0xFFFFFFFFu;
};

// Type 1578: file path, branch, u8 remove from changelist. Plain reply.
class CMOXRequestUncheckoutFile : public CZQRequest {
public:
    static constexpr uint16_t kType = 1578;

    CMOXRequestUncheckoutFile();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_filePath;
    CZQString m_branch;
    uint8_t m_removeFromChangelist = 0;
};

// Type 1579: user, file, branch. Plain reply.
class CMOXRequestVoidcheckoutFile : public CZQRequest {
public:
    static constexpr uint16_t kType = 1579;

    CMOXRequestVoidcheckoutFile();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_user;
    CZQString m_file;
    CZQString m_branch;
};
