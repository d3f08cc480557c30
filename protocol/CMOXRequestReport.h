// Stored report definitions: deleting one, and the style sheets reports of
// one type can use.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestGen.h"

// Type 1710: u32 report record id. Plain reply.
class CMOXRequestDeleteReport : public CZQRequest {
public:
    static constexpr uint16_t kType = 1710;

    CMOXRequestDeleteReport();
    TMOX_GEN_MESSAGE_OPS;

    uint32_t m_reportId = 0xFFFFFFFFu;
};

// Type 1764: i16 report type, u8 with identifiers.
class CMOXRequestGetStylesheetsForReportType : public CZQRequest {
public:
    static constexpr uint16_t kType = 1764;

    CMOXRequestGetStylesheetsForReportType();
    TMOX_GEN_MESSAGE_OPS;

    int16_t m_reportType = 0;
    uint8_t m_withIdentifiers = 0;
};

// Type 1764: u8 presence and the style sheet names, u8 presence and their
// identifiers (entry n belongs to name n). Owns what it read.
class CMOXRequestGetStylesheetsForReportTypeResp : public CZQRequestResponse {
public:
    CMOXRequestGetStylesheetsForReportTypeResp();
    TMOX_GEN_MESSAGE_OPS;

    CZQOptionalRecord<CZQStringList> m_names;
    CZQOptionalRecord<CZQStringList> m_identifiers;
};
