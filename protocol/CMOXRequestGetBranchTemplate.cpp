/*
 * Serialises fetching and replacing a branch's template. The fetch reply and the edit request
 * share ReadTemplate and WriteTemplate, so a single template has the same form in both: a presence
 * byte, then its members if set. Readers take fields in the writers' order and return 0 whatever
 * they found, so a null pointer is the only sign that a template or list was absent or unreadable.
 */
#include "protocol/CMOXRequestGetBranchTemplate.h"

#include "records/CMOXBranchTemplate.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {

// A presence byte and, when set, a template; null when absent or cut short.
std::unique_ptr<CMOXBranchTemplate> ReadTemplate(CZQReqBuffer& buffer) {
    // Null covers both outcomes, so a caller cannot tell an absent template from one that failed
    // to read.
    if (!ZQReadU8(buffer)) return nullptr;
    std::unique_ptr<CMOXBranchTemplate> t(new CMOXBranchTemplate());
    if (!t->ReadMembersFromReqBuffer(buffer)) return nullptr;
    return t;
}

// Borrows the template without taking ownership. A null pointer writes a single 0 byte and nothing
// else.
void WriteTemplate(CZQReqBuffer& buffer, const CMOXBranchTemplate* t) {
    buffer += static_cast<unsigned char>(t ? 1 : 0);
    if (t) t->WriteMembersToReqBuffer(buffer);
}

}  // namespace

CMOXRequestGetBranchTemplate::CMOXRequestGetBranchTemplate() : CZQRequest(kType) {}

bool CMOXRequestGetBranchTemplate::ClearRequestDetails() {
    m_mainline.Empty(0);
    m_branch.Empty(0);
    // All bits set means that the branch is given by name; 0 would be taken as an actual id.
    m_branchId = 0xFFFFFFFFu;
    m_wantList = 0;
    return true;
}

int CMOXRequestGetBranchTemplate::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += m_branch;
    buffer += static_cast<unsigned int>(m_branchId);
    buffer += static_cast<unsigned char>(m_wantList);
    return 0;
}

int CMOXRequestGetBranchTemplate::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_mainline);
    buffer.GetDetail(m_branch);
    // Uses the same marker as ClearRequestDetails, so the by-name meaning is the same in both
    // places.
    m_branchId = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_wantList = ZQReadU8(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetBranchTemplateResp::CMOXRequestGetBranchTemplateResp()
    : CZQRequestResponse(CMOXRequestGetBranchTemplate::kType) {}
// Defined here because the header only forward-declares the template types, and unique_ptr needs
// the complete type to delete its object.
CMOXRequestGetBranchTemplateResp::~CMOXRequestGetBranchTemplateResp() = default;

bool CMOXRequestGetBranchTemplateResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_template.reset();
    m_templates.reset();
    return true;
}

int CMOXRequestGetBranchTemplateResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    WriteTemplate(buffer, m_template.get());
    buffer += static_cast<unsigned char>(m_templates ? 1 : 0);
    if (m_templates) m_templates->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetBranchTemplateResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // Cleared before the early return below, which would otherwise keep a list from a previous
    // parse.
    m_templates.reset();
    m_template = ReadTemplate(buffer);
    if (!ZQReadU8(buffer)) return 0;
    m_templates.reset(new CMOXBranchTemplateList());
    // A list that fails partway is deleted whole, so callers never see its first few entries.
    if (!m_templates->ReadFromReqBuffer(buffer)) m_templates.reset();
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestEditBranchTemplate::CMOXRequestEditBranchTemplate() : CZQRequest(kType) {}
// Needs the complete template type, as the reply's destructor above does.
CMOXRequestEditBranchTemplate::~CMOXRequestEditBranchTemplate() = default;

bool CMOXRequestEditBranchTemplate::ClearRequestDetails() {
    m_mainline.Empty(0);
    m_branch.Empty(0);
    m_branchId = 0xFFFFFFFFu;
    m_comment.Empty(0);
    m_template.reset();
    return true;
}

int CMOXRequestEditBranchTemplate::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += m_branch;
    buffer += static_cast<unsigned int>(m_branchId);
    buffer += m_comment;
    // The template goes last, after the comment; the reader depends on that order.
    WriteTemplate(buffer, m_template.get());
    return 0;
}

int CMOXRequestEditBranchTemplate::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_mainline);
    buffer.GetDetail(m_branch);
    m_branchId = ZQReadU32(buffer, 0xFFFFFFFFu);
    buffer.GetDetail(m_comment);
    m_template = ReadTemplate(buffer);
    return 0;
}
