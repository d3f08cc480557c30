// The interface's repository and user commands (see CMOXAPIRepoUserCommands.h).
#include "api/CMOXAPIRepoUserCommands.h"

void CMOXAPIMkrepository::SetArgs(TMOXContext* context, const CZQString& newName, const CZQString& branch,
                                  const CZQString& parentRepository, const CZQString& comment,
                                  uint32_t changelistId) {
    m_context = context;
    m_subRepository = newName;
    m_branch = branch;
    m_repository = parentRepository;
    m_comment = comment;
    m_changelistId = changelistId == 0 ? 0xFFFFFFFFu : changelistId;
}

void CMOXAPIAdduser::SetArgs(TMOXContext* context, const CMOXAPINewUser& user) {
    m_context = context;
    m_userName = user.userName;
    m_trackerUserGiven = true;
    m_trackerUser = user.userName;
    m_passwordGiven = !user.password.IsEmpty();
    m_password = user.password;
    m_trackerPasswordGiven = m_passwordGiven;
    m_trackerPassword = user.password;
    m_firstName = user.firstName;
    m_lastName = user.lastName;
    m_middleInitials = user.initials;
    m_companyGiven = true;
    m_companyName = user.companyName;
    m_addressGiven = true;
    m_companyAddress = user.companyAddress;
    m_emailGiven = true;
    m_emailType = user.emailType;
    m_emailAddress = user.emailAddress;
    m_firstPhoneGiven = true;
    m_firstPhoneType = 1;
    m_firstPhoneNumber = user.phoneNumber;
    m_note = user.note;
}

void CMOXAPIRetrieveuser::SetArgs(TMOXContext* context, const CZQString& userName) {
    m_context = context;
    m_userNames.AddStringToList(userName);
}
