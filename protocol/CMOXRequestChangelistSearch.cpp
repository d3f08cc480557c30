/*
 * Carries a rule-restricted changelist search and the query for users who own or committed
 * changelists. The search request writes its paging, sorting and optional rule list in a fixed
 * sequence, and its reader stops with 1 if the rules can't be read. The search response inherits
 * the listing's fields and changes just the request type. The user query is answered with two id
 * arrays, pending first and committed second.
 */
#include "protocol/CMOXRequestChangelistSearch.h"

#include "records/CMOXBranchRepoRule.h"
#include "records/CMOXRule.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"
#include "protocol/MOXOptionalPayload.h"

namespace {

// Preloads the result with the fallback, so that value is returned when GetDetail leaves the
// variable untouched.
int32_t ReadI32(CZQReqBuffer& buffer, int32_t fallback) {
    int v = fallback;
    buffer.GetDetail(&v);
    return v;
}

}  // namespace

CMOXRequestChangelistSearch::CMOXRequestChangelistSearch() : CZQRequest(kType) {}

// Drops the rule list and nothing else; strings, paging and sort fields keep their values until
// they are assigned or read again.
bool CMOXRequestChangelistSearch::ClearRequestDetails() {
    m_rules.Reset();
    return true;
}

int CMOXRequestChangelistSearch::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_pending);
    buffer += m_mainline;
    buffer += m_user;
    buffer += static_cast<int>(m_page);
    buffer += static_cast<int>(m_pageSize);
    buffer += m_branch;
    SerializeUtils::WriteIfExists(m_rules.Get(), buffer);
    buffer += static_cast<int>(m_firstSortKey);
    buffer += static_cast<unsigned char>(m_firstAscending);
    buffer += static_cast<int>(m_secondSortKey);
    buffer += static_cast<unsigned char>(m_secondAscending);
    return 0;
}

int CMOXRequestChangelistSearch::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_pending = ZQReadU8(buffer);
    buffer.GetDetail(m_mainline);
    buffer.GetDetail(m_user);
    m_page = ReadI32(buffer, 0);
    m_pageSize = ReadI32(buffer, 0);
    buffer.GetDetail(m_branch);
    // The first lambda creates an empty list for the record to own, the second fills it from the
    // buffer. The sort fields start where the list ends, so after a failed read they are not
    // attempted and keep their former values.
    const bool ok = MOXOptionalPayload::Read(
        buffer, m_rules, [] { return new CMOXRuleList(); },
        [](CMOXRuleList& list, CZQReqBuffer& b) { return CMOXBranchRepoRule::ReadRuleList(list, b); });
    if (!ok) return 1;
    // The fallback -1 matches the initial value of the sort keys in the header.
    m_firstSortKey = ReadI32(buffer, -1);
    m_firstAscending = ZQReadU8(buffer);
    m_secondSortKey = ReadI32(buffer, -1);
    m_secondAscending = ZQReadU8(buffer);
    return 0;
}

// The base class is default-constructed, so the type has to be set afterwards to make this reply
// match the search request.
CMOXRequestChangelistSearchResp::CMOXRequestChangelistSearchResp() {
    SetRequestType(CMOXRequestChangelistSearch::kType);
}

// ---------------------------------------------------------------------------

CMOXRequestGetUsersWithChangelists::CMOXRequestGetUsersWithChangelists() : CZQRequest(kType) {}

int CMOXRequestGetUsersWithChangelists::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += m_branch;
    return 0;
}

int CMOXRequestGetUsersWithChangelists::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_mainline);
    buffer.GetDetail(m_branch);
    return 0;
}

CMOXRequestGetUsersWithChangelistsResp::CMOXRequestGetUsersWithChangelistsResp()
    : CZQRequestResponse(CMOXRequestGetUsersWithChangelists::kType) {}

bool CMOXRequestGetUsersWithChangelistsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    if (m_pendingUsers.GetCount() > 0) m_pendingUsers.RemoveItemsAt(m_pendingUsers.GetCount(), 1);
    if (m_committedUsers.GetCount() > 0) m_committedUsers.RemoveItemsAt(m_committedUsers.GetCount(), 1);
    return true;
}

int CMOXRequestGetUsersWithChangelistsResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    m_pendingUsers.WriteToReqBuffer(buffer);
    m_committedUsers.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetUsersWithChangelistsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // The committed users begin where the pending ones end. If the first array does not read, the
    // second is left as it was, and the method still returns 0.
    if (!m_pendingUsers.ReadFromReqBuffer(buffer)) return 0;
    m_committedUsers.ReadFromReqBuffer(buffer);
    return 0;
}
