/*
 * Packs and unpacks the report messages: the writers put their fields into a CZQReqBuffer and the
 * readers take them out in the same order, so a change to one side needs the same change on the
 * other. Replies put the CZQRequestResponse fields first and take their type number from the
 * matching request. Definitions and line lists that may be missing go behind a presence byte and
 * are held in CZQOptionalRecord members. The readers return 0 whatever they found, so a receiver
 * learns of missing data from the members.
 */
#include "protocol/CMOXRequestReport.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"
#include "protocol/MOXOptionalPayload.h"

namespace {

// A definition behind its presence byte.
void WriteOptionalReport(const CMOXReport* report, CZQReqBuffer& buffer) {
    // The presence byte goes out even for a null report. Without it ReadOptionalReport would take
    // the first byte of the next field, such as the branch in CMOXRequestGenerateReport, for the
    // answer.
    SerializeUtils::WritePresence(report != nullptr, buffer);
    if (report) CMOXReportList::WriteTypedReport(*report, buffer);
}

void ReadOptionalReport(CZQReqBuffer& buffer, CZQOptionalRecord<CMOXReport>& out) {
    // Emptied first, since an absent definition adopts nothing and one from an earlier read would
    // otherwise stay.
    out.Reset();
    if (ZQGenWire::ReadPresence(buffer)) out.Adopt(CMOXReportList::ReadTypedReport(buffer));
}

}  // namespace

CMOXRequestGetReportListResp::CMOXRequestGetReportListResp() : CZQRequestResponse(CMOXRequestGetReportList::kType) {}

bool CMOXRequestGetReportListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_reports.Reset();
    return true;
}

int CMOXRequestGetReportListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    SerializeUtils::WriteIfExists(m_reports.Get(), buffer);
    return 0;
}

int CMOXRequestGetReportListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    MOXOptionalPayload::ReadList(buffer, m_reports);
    return 0;
}

CMOXRequestAddEditReport::CMOXRequestAddEditReport() : CZQRequest(kType) {}

bool CMOXRequestAddEditReport::ClearRequestDetails() {
    m_isNew = 0;
    m_report.Reset();
    return true;
}

int CMOXRequestAddEditReport::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_isNew);
    WriteOptionalReport(m_report.Get(), buffer);
    return 0;
}

int CMOXRequestAddEditReport::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_isNew = ZQReadU8(buffer);
    ReadOptionalReport(buffer, m_report);
    return 0;
}

CMOXRequestGenerateReport::CMOXRequestGenerateReport() : CZQRequest(kType) {}

bool CMOXRequestGenerateReport::ClearRequestDetails() {
    // Back to 0, the member's initial value, and not to kQuickReportId. The sender of a quick
    // report has to set that id itself as well as the definition.
    m_reportId = 0;
    m_report.Reset();
    m_currentBranch.Empty(0);
    m_currentRepository.Empty(0);
    return true;
}

int CMOXRequestGenerateReport::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_reportId);
    // Written whatever m_reportId holds. A stored report, say id 12 with no definition, still
    // sends its id, the presence byte and then both strings, so the reader need not look at the
    // id.
    WriteOptionalReport(m_report.Get(), buffer);
    buffer += m_currentBranch;
    buffer += m_currentRepository;
    return 0;
}

int CMOXRequestGenerateReport::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_reportId = ZQReadU32(buffer, 0);
    ReadOptionalReport(buffer, m_report);
    buffer.GetDetail(m_currentBranch);
    buffer.GetDetail(m_currentRepository);
    return 0;
}

CMOXRequestGenerateReportResp::CMOXRequestGenerateReportResp() : CZQRequestResponse(CMOXRequestGenerateReport::kType) {}

bool CMOXRequestGenerateReportResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_lines.Reset();
    m_reportText.Empty(0);
    return true;
}

int CMOXRequestGenerateReportResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    const CReportLineList* lines = m_lines.Get();
    SerializeUtils::WritePresence(lines != nullptr, buffer);
    if (lines) {
        // The type goes ahead of the lines because the reader must choose a class before it can
        // read the body. Without lines both are left out and the text follows the presence byte
        // directly.
        buffer += static_cast<int>(lines->GetReportLineListType());
        lines->WriteToReqBuffer(buffer);
    }
    buffer += m_reportText;
    return 0;
}

int CMOXRequestGenerateReportResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // Both members are emptied up front because the early returns below leave them as they are at
    // that point.
    m_lines.Reset();
    m_reportText.Empty(0);
    if (!ZQGenWire::ReadPresence(buffer)) {
        buffer.GetDetail(m_reportText);
        return 0;
    }
    int type = 0;
    if (!buffer.GetDetail(&type)) return 0;
    // Without a class for the type the body's length is unknown: the text
    // behind it cannot be found either.
    if (!m_lines.Adopt(CReportLineList::CreateReportLineListObj(type, buffer))) return 0;
    buffer.GetDetail(m_reportText);
    return 0;
}

CMOXRequestGetReportingServiceListResp::CMOXRequestGetReportingServiceListResp()
    : CZQRequestResponse(CMOXRequestGetReportingServiceList::kType) {}

bool CMOXRequestGetReportingServiceListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_services.EmptyAndDeleteContents();
    return true;
}

int CMOXRequestGetReportingServiceListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    m_services.WriteMembersToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetReportingServiceListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // Emptied before reading so that services of an earlier reply cannot mix with the new ones.
    m_services.EmptyAndDeleteContents();
    // A list cut short is not handed on.
    if (!m_services.ReadMembersFromReqBuffer(buffer)) m_services.EmptyAndDeleteContents();
    return 0;
}

CMOXRequestDeleteReport::CMOXRequestDeleteReport() : CZQRequest(kType) {}

bool CMOXRequestDeleteReport::ClearRequestDetails() {
    // The cleared id is 0xFFFFFFFF, while CMOXRequestGenerateReport clears its id to 0. The two
    // defaults must not be swapped: there 0xFFFFFFFF stands for a quick report.
    m_reportId = 0xFFFFFFFFu;
    return true;
}

int CMOXRequestDeleteReport::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_reportId);
    return 0;
}

int CMOXRequestDeleteReport::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Read through a local that starts at the cleared value, so the id of an earlier message is
    // not kept when the buffer has none.
    unsigned int id = 0xFFFFFFFFu;
    buffer.GetDetail(&id);
    m_reportId = id;
    return 0;
}

CMOXRequestGetStylesheetsForReportType::CMOXRequestGetStylesheetsForReportType() : CZQRequest(kType) {}

bool CMOXRequestGetStylesheetsForReportType::ClearRequestDetails() {
    m_reportType = 0;
    m_withIdentifiers = 0;
    return true;
}

int CMOXRequestGetStylesheetsForReportType::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<short>(m_reportType);
    buffer += static_cast<unsigned char>(m_withIdentifiers);
    return 0;
}

int CMOXRequestGetStylesheetsForReportType::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    short type = 0;
    buffer.GetDetail(&type);
    m_reportType = type;
    m_withIdentifiers = ZQReadU8(buffer);
    return 0;
}

CMOXRequestGetStylesheetsForReportTypeResp::CMOXRequestGetStylesheetsForReportTypeResp()
    : CZQRequestResponse(CMOXRequestGetStylesheetsForReportType::kType) {}

bool CMOXRequestGetStylesheetsForReportTypeResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_names.Reset();
    m_identifiers.Reset();
    return true;
}

int CMOXRequestGetStylesheetsForReportTypeResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    SerializeUtils::WriteIfExists(m_names.Get(), buffer);
    SerializeUtils::WriteIfExists(m_identifiers.Get(), buffer);
    return 0;
}

int CMOXRequestGetStylesheetsForReportTypeResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // Emptied here because the second ReadList is skipped when the first returns false;
    // identifiers of an earlier reply would then remain beside names they do not belong to.
    m_identifiers.Reset();
    if (MOXOptionalPayload::ReadList(buffer, m_names)) MOXOptionalPayload::ReadList(buffer, m_identifiers);
    return 0;
}

CMOXRequestHistoryReport::CMOXRequestHistoryReport() : CZQRequest(kType) {}

// Sets the branch and path only; the filter and the three switches keep their initial values, so
// the switches go out as 1 unless changed.
CMOXRequestHistoryReport::CMOXRequestHistoryReport(const CZQString& branch, const CZQString& path)
    : CZQRequest(kType), m_branch(branch), m_path(path) {}

bool CMOXRequestHistoryReport::ClearRequestDetails() {
    m_branch.Empty(0);
    m_path.Empty(0);
    m_filter = CEventFilter();
    // The switches go back to 1, their initial value. With 0 a cleared and reused request would
    // ask for less than a newly built one, such as a history that does not recurse.
    m_includeAllRepositories = m_recursive = m_flag = 1;
    return true;
}

int CMOXRequestHistoryReport::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_branch;
    buffer += m_path;
    // The filter sits between the strings and the switches, so ReadFromReqBuffer must take exactly
    // what WriteToReqBuffer wrote, or the three bytes behind it are read from the wrong place.
    m_filter.WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_includeAllRepositories);
    buffer += static_cast<unsigned char>(m_recursive);
    buffer += static_cast<unsigned char>(m_flag);
    return 0;
}

int CMOXRequestHistoryReport::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_path);
    m_filter.ReadFromReqBuffer(buffer);
    m_includeAllRepositories = ZQReadU8(buffer);
    m_recursive = ZQReadU8(buffer);
    m_flag = ZQReadU8(buffer);
    return 0;
}

CMOXRequestHistoryReportResp::CMOXRequestHistoryReportResp() : CZQRequestResponse(CMOXRequestHistoryReport::kType) {}

bool CMOXRequestHistoryReportResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_lines.Reset();
    return true;
}

int CMOXRequestHistoryReportResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    const CHistoryReportLineList* lines = m_lines.Get();
    SerializeUtils::WritePresence(lines != nullptr, buffer);
    // No list type is written, unlike in CMOXRequestGenerateReportResp: the reader always builds a
    // CHistoryReportLineList.
    if (lines) lines->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestHistoryReportResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // Read gets one function that makes the empty list and one that fills it and hands back the
    // result of ReadLineItemsFromReqBuffer.
    MOXOptionalPayload::Read(
        buffer, m_lines, [] { return new CHistoryReportLineList(); },
        [](CHistoryReportLineList& lines, CZQReqBuffer& b) { return lines.ReadLineItemsFromReqBuffer(b); });
    return 0;
}
