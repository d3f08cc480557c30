// Getting one version of a file, directly or through a proxy server.
#pragma once

#include <cstdint>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestFileTransfer.h"

// Type 1558. Fields: file path, u32 branch id (0xFFFFFFFF when named), branch,
// version, u8 end-of-line format, u8 proxy allowed, proxy server name.
class CMOXRequestGetFile : public CZQRequest {
public:
    static constexpr uint16_t kType = 1558;
    static constexpr uint8_t kDefaultEOLFormat = 1;

    CMOXRequestGetFile();
    // Resets the branch id and the proxy-allowed mark only.
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_filePath;
    uint32_t m_branchId = 0xFFFFFFFFu;
    CZQString m_branch;
    CZQString m_version;
    uint8_t m_eolFormat = kDefaultEOLFormat;
    uint8_t m_proxyAllowed = 0;
    CZQString m_proxyServerName;
};

// Type 1558. After the file-transfer response fields: working directory,
// modified and check-in date-times, file text, i32 file type, proxy server
// address, u16 proxy port, proxy file key, u32 second and first file ids.
class CMOXRequestGetFileResp : public CZQRequestFileTransferResponse {
public:
    CMOXRequestGetFileResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // Set when the contents are to be fetched from a proxy server.
    bool IsProxyRedirect() const { return !m_proxyFileKey.IsEmpty(); }

    CZQString m_workingDirectory;
    CVRDateTime m_modified;
    CVRDateTime m_checkedIn;
    CZQString m_fileText;
    int32_t m_fileType = 0;
    CZQString m_proxyServerAddress;
    uint16_t m_proxyServerPort = 0;
    CZQString m_proxyFileKey;
    uint32_t m_secondFileId = 0xFFFFFFFFu;
    uint32_t m_firstFileId = 0xFFFFFFFFu;
};

// Type 1723, sent to a proxy server: proxy file key, u16 end-of-line format.
class CMOXRequestClientToProxyGetFile : public CZQRequest {
public:
    static constexpr uint16_t kType = 1723;

    CMOXRequestClientToProxyGetFile();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_proxyFileKey;
    uint16_t m_eolFormat = CMOXRequestGetFile::kDefaultEOLFormat;
};

// Type 1723: no fields of its own; the file contents follow.
class CMOXRequestClientToProxyGetFileResp : public CZQRequestFileTransferResponse {
public:
    CMOXRequestClientToProxyGetFileResp();
};
