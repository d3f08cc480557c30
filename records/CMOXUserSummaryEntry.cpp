#include "records/CMOXUserSummaryEntry.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXUserDetail.h"

void CMOXUserSummaryEntry::Write(CZQReqBuffer& buffer) const {
    CMOXUserDetail user;
    user.SetDBRecordID(m_recordId);
    user.m_firstName = m_firstName;
    user.m_lastName = m_lastName;
    user.m_userName = m_userName;
    user.m_trackerUser = m_trackerUser;
    user.m_trackerPassword = m_trackerPassword;
    user.m_externalTrackerUser = m_externalUser;
    user.m_externalTrackerPassword = m_externalPassword;
    for (const CZQString& name : m_oldUserNames) user.AddOldUsername(name);
    user.WriteMembersToReqBuffer(buffer);
}

bool CMOXUserSummaryEntry::Read(CZQReqBuffer& buffer) {
    CMOXUserDetail user;
    if (!user.ReadMembersFromReqBuffer(buffer)) return false;
    m_recordId = user.GetDBRecordID();
    m_firstName = user.m_firstName;
    m_lastName = user.m_lastName;
    m_userName = user.m_userName;
    m_trackerUser = user.m_trackerUser;
    m_trackerPassword = user.m_trackerPassword;
    m_externalUser = user.m_externalTrackerUser;
    m_externalPassword = user.m_externalTrackerPassword;
    m_oldUserNames.clear();
    for (uint32_t i = 1; i <= user.m_oldUserNames.GetCount(); ++i)
        m_oldUserNames.push_back(*user.m_oldUserNames.GetStringAt(i));
    return true;
}

bool CMOXUserSummaryEntry::DoesOldUsernameExist(const CZQString& name) const {
    for (const CZQString& old : m_oldUserNames)
        if (old.Compare(name, true) == 0) return true;
    return false;
}
