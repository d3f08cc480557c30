// Stored report definitions: listing, adding or changing, deleting and
// running them on the server, the style sheets reports of one type can use,
// and the server's reporting services (report plug-ins).
//
// A definition travels behind a presence byte as its i32 report type and its
// members; a line list as its i32 line list type and its body.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestGen.h"
#include "records/CEventFilter.h"
#include "records/CHistoryReportLineList.h"
#include "records/CMOXReport.h"
#include "records/CReportLineList.h"
#include "records/CVRReportPluginInfo.h"

// Type 1708: every stored definition the user may see. No fields.
TMOX_GEN_EMPTY_REQUEST(CMOXRequestGetReportList, 1708);

// Type 1708: u8 presence and the report list. Owns what it read.
class CMOXRequestGetReportListResp : public CZQRequestResponse {
public:
    CMOXRequestGetReportListResp();
    TMOX_GEN_MESSAGE_OPS;

    CZQOptionalRecord<CMOXReportList> m_reports;
};

// Type 1709: u8 is new, then the definition behind its presence byte. A
// definition a sender set stays the sender's. Plain reply.
class CMOXRequestAddEditReport : public CZQRequest {
public:
    static constexpr uint16_t kType = 1709;

    CMOXRequestAddEditReport();
    TMOX_GEN_MESSAGE_OPS;

    uint8_t m_isNew = 0;
    CZQOptionalRecord<CMOXReport> m_report;
};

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

// Type 1711: u32 report record id (0xFFFFFFFF: a quick report, whose
// definition follows behind its presence byte), current branch, current
// repository.
class CMOXRequestGenerateReport : public CZQRequest {
public:
    static constexpr uint16_t kType = 1711;
    static constexpr uint32_t kQuickReportId = 0xFFFFFFFFu;

    CMOXRequestGenerateReport();
    TMOX_GEN_MESSAGE_OPS;

    uint32_t m_reportId = 0;
    CZQOptionalRecord<CMOXReport> m_report;
    CZQString m_currentBranch;
    CZQString m_currentRepository;
};

// Type 1711: u8 presence, i32 line list type and the lines, then the report
// text. A type without a line list class reads as a reply without lines.
class CMOXRequestGenerateReportResp : public CZQRequestResponse {
public:
    CMOXRequestGenerateReportResp();
    TMOX_GEN_MESSAGE_OPS;

    CZQOptionalRecord<CReportLineList> m_lines;
    CZQString m_reportText;
};

// Type 1761: the reporting services the server knows. No fields.
TMOX_GEN_EMPTY_REQUEST(CMOXRequestGetReportingServiceList, 1761);

// Type 1761: the service records as a counted list.
class CMOXRequestGetReportingServiceListResp : public CZQRequestResponse {
public:
    CMOXRequestGetReportingServiceListResp();
    TMOX_GEN_MESSAGE_OPS;

    CVRReportPluginInfoList m_services;
};

// Type 1599: branch, file or repository path, the event filter, u8 include
// all repositories, u8 recursive, u8 flag (1, no sender changes it).
class CMOXRequestHistoryReport : public CZQRequest {
public:
    static constexpr uint16_t kType = 1599;

    CMOXRequestHistoryReport();
    CMOXRequestHistoryReport(const CZQString& branch, const CZQString& path);
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_branch;
    CZQString m_path;
    CEventFilter m_filter;
    uint8_t m_includeAllRepositories = 1;
    uint8_t m_recursive = 1;
    uint8_t m_flag = 1;
};

// Type 1599: u8 presence and the history lines. Owns what it read.
class CMOXRequestHistoryReportResp : public CZQRequestResponse {
public:
    CMOXRequestHistoryReportResp();
    TMOX_GEN_MESSAGE_OPS;

    CZQOptionalRecord<CHistoryReportLineList> m_lines;
};
