// The server's difference report between two versions of a file (1682).
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestFileTransfer.h"
#include "protocol/CZQRequestGen.h"
#include "records/CMOXContentDifference.h"

struct structDiffReportOptions;

// Type 1682: file path, first branch, first version, second branch, second
// version, u8 end-of-line format, u8 ignore case, u8 ignore all whitespace,
// u8 ignore whitespace amount, u8 ignore blank lines, i32 context lines, u8
// unified, the moved file's other path, u8 reserved, i32 reserved.
class CMOXRequestGetFileVersionDiff : public CZQRequest {
public:
    static constexpr uint16_t kType = 1682;

    CMOXRequestGetFileVersionDiff();
    // Resets the end-of-line format and the options to their defaults; the
    // texts stay.
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // The four ignore flags, the context lines and the format.
    void SetReportOptions(const structDiffReportOptions& options);

    CZQString m_filePath;
    CZQString m_firstBranch;
    CZQString m_firstVersion;
    CZQString m_secondBranch;
    CZQString m_secondVersion;
    uint8_t m_eolFormat = 1;
    uint8_t m_ignoreCase = 0;
    uint8_t m_ignoreWhitespace = 0;
    uint8_t m_ignoreWhitespaceAmount = 0;
    uint8_t m_ignoreBlankLines = 0;
    int32_t m_contextLines = 3;
    uint8_t m_unified = 1;
    CZQString m_secondFile;
    uint8_t m_reservedByte = 0;
    int32_t m_reservedValue = 0;
};

// Type 1682: the file-transfer reply fields (the report as a file, when it
// travels as one), the report text, u8 presence and the computed difference
// blocks (owned while read; freed before each read).
class CMOXRequestGetFileVersionDiffResp : public CZQRequestFileTransferResponse {
public:
    CMOXRequestGetFileVersionDiffResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_differenceText;
    CZQOptionalRecord<CMOXContentDifference> m_contentDifference;
};
