#include "protocol/CMOXRequestGetFileVersionDiff.h"

#include "records/structDiffReportOptions.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"
#include "protocol/MOXOptionalPayload.h"

CMOXRequestGetFileVersionDiff::CMOXRequestGetFileVersionDiff() : CZQRequest(kType) {
    CMOXRequestGetFileVersionDiff::ClearRequestDetails();
}

bool CMOXRequestGetFileVersionDiff::ClearRequestDetails() {
    m_eolFormat = 1;
    m_ignoreCase = m_ignoreWhitespace = m_ignoreWhitespaceAmount = m_ignoreBlankLines = 0;
    m_contextLines = 3;
    m_unified = 1;
    m_reservedByte = 0;
    m_reservedValue = 0;
    return true;
}

void CMOXRequestGetFileVersionDiff::SetReportOptions(const structDiffReportOptions& options) {
    m_ignoreCase = options.ignoreCase ? 1 : 0;
    m_ignoreWhitespace = options.ignoreWhitespace ? 1 : 0;
    m_ignoreWhitespaceAmount = options.ignoreWhitespaceAmount ? 1 : 0;
    m_ignoreBlankLines = options.ignoreBlankLines ? 1 : 0;
    m_contextLines = options.contextLines;
    m_unified = options.unifiedFormat ? 1 : 0;
}

int CMOXRequestGetFileVersionDiff::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_filePath;
    buffer += m_firstBranch;
    buffer += m_firstVersion;
    buffer += m_secondBranch;
    buffer += m_secondVersion;
    buffer += static_cast<unsigned char>(m_eolFormat);
    buffer += static_cast<unsigned char>(m_ignoreCase);
    buffer += static_cast<unsigned char>(m_ignoreWhitespace);
    buffer += static_cast<unsigned char>(m_ignoreWhitespaceAmount);
    buffer += static_cast<unsigned char>(m_ignoreBlankLines);
    buffer += static_cast<int>(m_contextLines);
    buffer += static_cast<unsigned char>(m_unified);
    buffer += m_secondFile;
    buffer += static_cast<unsigned char>(m_reservedByte);
    buffer += static_cast<int>(m_reservedValue);
    return 0;
}

int CMOXRequestGetFileVersionDiff::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_filePath);
    buffer.GetDetail(m_firstBranch);
    buffer.GetDetail(m_firstVersion);
    buffer.GetDetail(m_secondBranch);
    buffer.GetDetail(m_secondVersion);
    m_eolFormat = ZQReadU8(buffer);
    m_ignoreCase = ZQReadU8(buffer);
    m_ignoreWhitespace = ZQReadU8(buffer);
    m_ignoreWhitespaceAmount = ZQReadU8(buffer);
    m_ignoreBlankLines = ZQReadU8(buffer);
    int context = 3;
    buffer.GetDetail(&context);
    m_contextLines = context;
    unsigned char unified = 1;
    buffer.GetDetail(&unified);
    m_unified = unified;
    buffer.GetDetail(m_secondFile);
    m_reservedByte = ZQReadU8(buffer);
    int reserved = 0;
    buffer.GetDetail(&reserved);
    m_reservedValue = reserved;
    return 0;
}

CMOXRequestGetFileVersionDiffResp::CMOXRequestGetFileVersionDiffResp()
    : CZQRequestFileTransferResponse(CMOXRequestGetFileVersionDiff::kType) {
    CMOXRequestGetFileVersionDiffResp::ClearRequestDetails();
}

bool CMOXRequestGetFileVersionDiffResp::ClearRequestDetails() {
    CZQRequestFileTransferResponse::ClearRequestDetails();
    m_differenceText.Empty(0);
    m_contentDifference.Reset();
    return true;
}

int CMOXRequestGetFileVersionDiffResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestFileTransferResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_differenceText;
    buffer += static_cast<unsigned char>(m_contentDifference.Get() ? 1 : 0);
    if (m_contentDifference.Get()) m_contentDifference.Get()->WriteMembersToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetFileVersionDiffResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestFileTransferResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_differenceText);
    MOXOptionalPayload::Read(
        buffer, m_contentDifference, [] { return new CMOXContentDifference(); },
        [](CMOXContentDifference& d, CZQReqBuffer& b) { return d.ReadMembersFromReqBuffer(b); });
    return 0;
}
