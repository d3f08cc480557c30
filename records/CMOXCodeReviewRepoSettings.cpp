#include "records/CMOXCodeReviewRepoSettings.h"

#include "foundation/wire/CZQReqBuffer.h"

bool CMOXCodeReviewRepoSettings::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_onCheckin);
    buffer += static_cast<int>(m_onAddFiles);
    return true;
}

bool CMOXCodeReviewRepoSettings::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    int v = 0;
    bool ok = buffer.GetDetail(&v);
    m_onCheckin = v;
    ok = buffer.GetDetail(&v) && ok;
    m_onAddFiles = v;
    return ok;
}
