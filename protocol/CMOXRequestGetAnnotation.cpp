/*
 * Carries a request for a file's annotation and the reply with its line and event lists. The
 * request holds one parameters pointer that may be borrowed or owned, and a flag beside it tells
 * which. Setting, clearing, reading and destruction go through one helper that releases the old
 * object according to that flag.
 */
#include "protocol/CMOXRequestGetAnnotation.h"

#include <memory>

#include "records/CMOXAnnotationParameters.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/MOXOptionalPayload.h"

CMOXRequestGetAnnotation::CMOXRequestGetAnnotation() : CZQRequest(kType) {
    CMOXRequestGetAnnotation::ClearRequestDetails();
}

CMOXRequestGetAnnotation::~CMOXRequestGetAnnotation() { DropParameters(); }

void CMOXRequestGetAnnotation::DropParameters() {
    // Borrowed parameters are merely forgotten. The delete needs the complete type, which the
    // header only forward declares.
    if (m_ownsParameters) delete m_parameters;
    m_parameters = nullptr;
    m_ownsParameters = false;
}

void CMOXRequestGetAnnotation::SetParameters(CMOXAnnotationParameters* parameters) {
    // Handing back the pointer already held must change nothing: dropping first would delete
    // parameters the request owns and then store the dead pointer. The ownership flag stays as it
    // was.
    if (parameters == m_parameters) return;
    DropParameters();
    // The drop has cleared the flag, so the new object counts as the caller's.
    m_parameters = parameters;
}

bool CMOXRequestGetAnnotation::ClearRequestDetails() {
    m_filePath.Empty(0);
    m_branch.Empty(0);
    DropParameters();
    return true;
}

// A newly built or cleared request fails this check until all three are filled in.
bool CMOXRequestGetAnnotation::ValidateRequestDetails() {
    return !m_filePath.IsEmpty() && !m_branch.IsEmpty() && m_parameters != nullptr;
}

int CMOXRequestGetAnnotation::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_filePath;
    buffer += m_branch;
    buffer += static_cast<unsigned char>(m_parameters ? 1 : 0);
    if (m_parameters) m_parameters->WriteMembersToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetAnnotation::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Dropped before reading, so both early returns below leave the pointer null.
    DropParameters();
    buffer.GetDetail(m_filePath);
    buffer.GetDetail(m_branch);
    if (!ZQGenWire::ReadPresence(buffer)) return 0;
    std::unique_ptr<CMOXAnnotationParameters> parameters(new CMOXAnnotationParameters(1, nullptr, nullptr));
    if (!parameters->ReadMembersFromReqBuffer(buffer)) return 0;
    // Until this point the smart pointer frees a partly read object. From here the flag must be
    // set too, or nobody would delete it.
    m_parameters = parameters.release();
    m_ownsParameters = true;
    return 0;
}

CMOXRequestGetAnnotationResp::CMOXRequestGetAnnotationResp() : CZQRequestResponse(CMOXRequestGetAnnotation::kType) {}

bool CMOXRequestGetAnnotationResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_lines.Reset();
    m_events.Reset();
    return true;
}

int CMOXRequestGetAnnotationResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_lines.Get() ? 1 : 0);
    if (m_lines.Get()) m_lines.Get()->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_events.Get() ? 1 : 0);
    if (m_events.Get()) m_events.Get()->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetAnnotationResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // A cut list leaves the rest unread: what follows would be misread.
    if (!MOXOptionalPayload::ReadList(buffer, m_lines)) return 0;
    MOXOptionalPayload::ReadList(buffer, m_events);
    return 0;
}
