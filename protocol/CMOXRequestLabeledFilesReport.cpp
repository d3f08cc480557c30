#include "protocol/CMOXRequestLabeledFilesReport.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/MOXOptionalPayload.h"
#include "foundation/wire/ReqDetailReads.h"

CMOXRequestLabeledFilesReport::CMOXRequestLabeledFilesReport() : CZQRequest(kType) {
    CMOXRequestLabeledFilesReport::ClearRequestDetails();
}

CMOXRequestLabeledFilesReport::CMOXRequestLabeledFilesReport(const CZQString& repository,
                                                             const CZQString& branch, const CZQString& label,
                                                             bool recursive)
    : CZQRequest(kType), m_repository(repository), m_branch(branch), m_label(label), m_recursive(recursive) {}

bool CMOXRequestLabeledFilesReport::ClearRequestDetails() {
    m_repository = CZQString();
    m_branch = CZQString();
    m_label = CZQString();
    m_recursive = 1;
    return true;
}

bool CMOXRequestLabeledFilesReport::ValidateRequestDetails() { return true; }

int CMOXRequestLabeledFilesReport::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_repository;
    buffer += m_branch;
    buffer += m_label;
    buffer += static_cast<unsigned char>(m_recursive);
    return 0;
}

int CMOXRequestLabeledFilesReport::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_repository);
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_label);
    unsigned char recursive = 1;
    buffer.GetDetail(&recursive);
    m_recursive = recursive;
    return 0;
}

CMOXRequestLabeledFilesReportResp::CMOXRequestLabeledFilesReportResp()
    : CZQRequestResponse(CMOXRequestLabeledFilesReport::kType) {
    CMOXRequestLabeledFilesReportResp::ClearRequestDetails();
}

bool CMOXRequestLabeledFilesReportResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_tree.Reset();
    return true;
}

int CMOXRequestLabeledFilesReportResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    SerializeUtils::WriteIfExists(m_tree.Get(), buffer);
    return 0;
}

int CMOXRequestLabeledFilesReportResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    MOXOptionalPayload::Read(
        buffer, m_tree, [] { return new CLabelReportRepoItem(); },
        [](CLabelReportRepoItem& item, CZQReqBuffer& b) { return item.ReadFromReqBuffer(b); });
    return 0;
}
