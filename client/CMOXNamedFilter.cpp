/*
 * Moves a filter through its wire form and sorts its rules by who applies them. Writing and
 * reading pass the same members in the same order, so a change to one needs its match in the
 * other. Copying uses that pair too, so a member missing from the wire form is not copied.
 */
#include "client/CMOXNamedFilter.h"

#include "protocol/CZQReqBuffer.h"

CMOXNamedFilter::CMOXNamedFilter() = default;

CMOXNamedFilter::~CMOXNamedFilter() = default;

bool CMOXNamedFilter::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_name;
    buffer += static_cast<unsigned int>(m_ownerUserID);
    buffer += m_public;
    buffer += m_recursive;
    return m_rules.WriteToReqBuffer(buffer);
}

bool CMOXNamedFilter::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    // The read stands left of && so that it runs even after an earlier failure.
    ok = buffer.GetDetail(m_name) && ok;
    unsigned int owner = kNoOwner;
    ok = buffer.GetDetail(&owner) && ok;
    m_ownerUserID = owner;
    ok = buffer.GetDetail(&m_public) && ok;
    ok = buffer.GetDetail(&m_recursive) && ok;
    return m_rules.ReadFromReqBuffer(buffer) && ok;
}

const char* CMOXNamedFilter::GetDescriptor(CZQString& out) {
    out = m_name;
    return out.GetSafeStringPtr();
}

CMOXNamedFilter* CMOXNamedFilter::Clone() const {
    CMOXNamedFilter* copy = new CMOXNamedFilter();
    copy->CopyFrom(*this);
    return copy;
}

void CMOXNamedFilter::CopyFrom(const CMOXNamedFilter& other) {
    if (&other == this) return;
    CZQReqBuffer buffer(1024, 1024);
    other.WriteMembersToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    ReadMembersFromReqBuffer(buffer);
}

bool CMOXNamedFilter::IsFilterUsingServerSideFiltering() const {
    for (uint32_t i = 1; i <= m_rules.GetCount(); ++i)
        if (m_rules.FetchRuleAt(i)->GetRuleType() != CMOXRule::kRuleLocalFileStatus) return true;
    return false;
}

// A list with both kinds of rule answers true here and in the server-side test; an empty list
// answers false in both.
bool CMOXNamedFilter::IsFilterUsingClientSideFiltering() const {
    for (uint32_t i = 1; i <= m_rules.GetCount(); ++i)
        if (m_rules.FetchRuleAt(i)->GetRuleType() == CMOXRule::kRuleLocalFileStatus) return true;
    return false;
}
