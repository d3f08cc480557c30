/*
 * Serialises a file fetch and the separate request that asks a proxy for a file. The first reply
 * can carry a proxy's address, port and file key, and the proxy request sends a file key with an
 * end-of-line format. Both replies build on the file transfer response, whose fields precede those
 * added here. Fields are untagged, so writer and reader must change together.
 */
#include "protocol/CMOXRequestGetFile.h"

#include "foundation/wire/CZQReqBuffer.h"

// ---------------------------------------------------------------------------
// CMOXRequestGetFile

CMOXRequestGetFile::CMOXRequestGetFile() : CZQRequest(kType) { CMOXRequestGetFile::ClearRequestDetails(); }

bool CMOXRequestGetFile::ClearRequestDetails() {
    // All bits set stands for no branch id; the reader below starts from the same value.
    m_branchId = 0xFFFFFFFFu;
    m_proxyAllowed = 0;
    return true;
}

bool CMOXRequestGetFile::ValidateRequestDetails() { return true; }

int CMOXRequestGetFile::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_filePath;
    buffer += static_cast<unsigned int>(m_branchId);
    buffer += m_branch;
    buffer += m_version;
    // One byte here, whereas the proxy request sends its end-of-line format in two.
    buffer += static_cast<unsigned char>(m_eolFormat);
    buffer += static_cast<unsigned char>(m_proxyAllowed);
    buffer += m_proxyServerName;
    return 0;
}

int CMOXRequestGetFile::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_filePath);
    // Preset so that m_branchId gets the no-id marker, not an indeterminate value, if GetDetail
    // stores nothing.
    unsigned int id = 0xFFFFFFFFu;
    buffer.GetDetail(&id);
    m_branchId = id;
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_version);
    unsigned char b = 0;
    buffer.GetDetail(&b);
    m_eolFormat = b;
    // The local is reused, so it is zeroed again. Otherwise an end-of-line format of 2 would end
    // up in m_proxyAllowed if the second read stored nothing.
    b = 0;
    buffer.GetDetail(&b);
    m_proxyAllowed = b;
    buffer.GetDetail(m_proxyServerName);
    return 0;
}

// ---------------------------------------------------------------------------
// CMOXRequestGetFileResp

// The members start in their cleared state (one is built per file fetched).
CMOXRequestGetFileResp::CMOXRequestGetFileResp() : CZQRequestFileTransferResponse(CMOXRequestGetFile::kType) {}

bool CMOXRequestGetFileResp::ClearRequestDetails() {
    CZQRequestFileTransferResponse::ClearRequestDetails();
    m_workingDirectory.Empty(0);
    m_modified.UnsetDateTime();
    m_checkedIn.UnsetDateTime();
    m_fileText.Empty(0);
    m_fileType = 0;
    m_proxyServerAddress.Empty(0);
    m_proxyServerPort = 0;
    m_proxyFileKey.Empty(0);
    // Both file ids clear to all bits set, not 0, matching the presets used when parsing.
    m_secondFileId = 0xFFFFFFFFu;
    m_firstFileId = 0xFFFFFFFFu;
    return true;
}

int CMOXRequestGetFileResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestFileTransferResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_workingDirectory;
    m_modified.WriteToReqBuffer(buffer);
    m_checkedIn.WriteToReqBuffer(buffer);
    buffer += m_fileText;
    buffer += static_cast<int>(m_fileType);
    buffer += m_proxyServerAddress;
    buffer += static_cast<unsigned short>(m_proxyServerPort);
    buffer += m_proxyFileKey;
    // The second id goes out before the first. Swapping these two lines alone would exchange the
    // ids at the receiver without any error.
    buffer += static_cast<unsigned int>(m_secondFileId);
    buffer += static_cast<unsigned int>(m_firstFileId);
    return 0;
}

int CMOXRequestGetFileResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestFileTransferResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_workingDirectory);
    m_modified.ReadFromReqBuffer(buffer);
    m_checkedIn.ReadFromReqBuffer(buffer);
    buffer.GetDetail(m_fileText);
    int type = 0;
    buffer.GetDetail(&type);
    m_fileType = type;
    buffer.GetDetail(m_proxyServerAddress);
    // The port travels as 16 bits, so this local must be an unsigned short to match the writer's
    // cast.
    unsigned short port = 0;
    buffer.GetDetail(&port);
    m_proxyServerPort = port;
    buffer.GetDetail(m_proxyFileKey);
    unsigned int id = 0xFFFFFFFFu;
    buffer.GetDetail(&id);
    m_secondFileId = id;
    // Set back to the marker so the second id cannot be copied into m_firstFileId if the next read
    // stores nothing.
    id = 0xFFFFFFFFu;
    buffer.GetDetail(&id);
    m_firstFileId = id;
    return 0;
}

// ---------------------------------------------------------------------------
// CMOXRequestClientToProxyGetFile

CMOXRequestClientToProxyGetFile::CMOXRequestClientToProxyGetFile() : CZQRequest(kType) {
    CMOXRequestClientToProxyGetFile::ClearRequestDetails();
}

bool CMOXRequestClientToProxyGetFile::ClearRequestDetails() {
    m_proxyFileKey.Empty(0);
    // Resets to the default shared with CMOXRequestGetFile, so the constructor, which calls this
    // method, starts with it as well.
    m_eolFormat = CMOXRequestGetFile::kDefaultEOLFormat;
    return true;
}

bool CMOXRequestClientToProxyGetFile::ValidateRequestDetails() { return true; }

int CMOXRequestClientToProxyGetFile::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_proxyFileKey;
    buffer += static_cast<unsigned short>(m_eolFormat);
    return 0;
}

int CMOXRequestClientToProxyGetFile::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_proxyFileKey);
    // Two bytes wide to match the writer. Reading one byte, as CMOXRequestGetFile does for its
    // format, would leave half the value unread.
    unsigned short eol = 0;
    buffer.GetDetail(&eol);
    m_eolFormat = eol;
    return 0;
}

// ---------------------------------------------------------------------------
// CMOXRequestClientToProxyGetFileResp

CMOXRequestClientToProxyGetFileResp::CMOXRequestClientToProxyGetFileResp()
    : CZQRequestFileTransferResponse(CMOXRequestClientToProxyGetFile::kType) {}
