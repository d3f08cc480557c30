#include "comms/MOXUserChanges.h"

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestSecurityGroup.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CMOXRequestUser.h"
#include "records/CVRUser.h"

MOXUserInfoChange::MOXUserInfoChange() = default;
MOXUserInfoChange::~MOXUserInfoChange() = default;
MOXUserInfoChange::MOXUserInfoChange(MOXUserInfoChange&&) noexcept = default;
MOXUserInfoChange& MOXUserInfoChange::operator=(MOXUserInfoChange&&) noexcept = default;

namespace {

void Set(const std::optional<CZQString>& value, bool& set, CZQString& field) {
    if (!value) return;
    set = true;
    field = *value;
}

}  // namespace

CMOXResult MOXSetUserInfo(CMOXComms& comms, MOXUserInfoChange& change) {
    CMOXRequestSetUserInfo request;
    request.m_userName = change.userName;
    request.m_newUser = change.newUser;
    Set(change.password, request.m_passwordSet, request.m_password);
    Set(change.note, request.m_noteSet, request.m_note);
    Set(change.firstName, request.m_firstNameSet, request.m_firstName);
    Set(change.initials, request.m_initialsSet, request.m_initials);
    Set(change.lastName, request.m_lastNameSet, request.m_lastName);
    Set(change.company, request.m_companySet, request.m_company);
    Set(change.companyAddress, request.m_companyAddressSet, request.m_companyAddress);
    if (change.phonesSet) {
        request.m_phonesSet = true;
        for (std::unique_ptr<CPhoneNumber>& phone : change.phones)
            request.m_phones.AddPhoneNumberToList(phone.release());
    }
    change.phones.clear();
    if (change.emailsSet) {
        request.m_emailsSet = true;
        for (std::unique_ptr<CEmail>& email : change.emails) request.m_emails.AddEmailToList(email.release());
    }
    change.emails.clear();
    Set(change.previousUserName, request.m_renamed, request.m_previousUserName);
    Set(change.trackerUser, request.m_trackerUserSet, request.m_trackerUser);
    Set(change.trackerPassword, request.m_trackerPasswordSet, request.m_trackerPassword);
    Set(change.externalUser, request.m_externalUserSet, request.m_externalUser);
    Set(change.externalPassword, request.m_externalPasswordSet, request.m_externalPassword);
    return comms.ResultOf(comms.SetUserInfo(request));
}

CMOXResult MOXChangeOwnPassword(CMOXComms& comms, const CZQString& newPassword) {
    CMOXRequestChangePassword request;
    request.m_newPassword = newPassword;
    return comms.ResultOf(comms.ChangeOwnPassword(request));
}

CMOXResult MOXSetSecurityGroupMembers(CMOXComms& comms, const CZQString& groupName,
                                      const CZQStringList& usersToAdd, const CZQStringList& usersToRemove) {
    CMOXRequestSetSecGroupInfo request;
    request.m_groupName = groupName;
    request.m_usersToAdd.AddStringListToList(usersToAdd);
    request.m_usersToRemove.AddStringListToList(usersToRemove);
    return comms.ResultOf(comms.SetSecurityGroupInfo(request));
}
