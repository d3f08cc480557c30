/*
 * Turns user and group changes into protocol requests and sends them by one of two routes. With a
 * CMOXComms, its own method does the sending and ResultOf makes the result; with a transfer
 * channel, MOXStatusOn serves requests that need only a status and MOXExchangeWholeOn those that
 * bring back a list. Each request is a local that lives for one exchange. FillUserInfo is shared
 * by both routes of MOXSetUserInfo, so a new user field has to be added there once.
 */
#include "comms/MOXUserChanges.h"

#include "comms/CMOXComms.h"
#include "comms/MOXChannelExchange.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestSecurityGroup.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CMOXRequestUser.h"
#include "records/CMOXUserDetail.h"
#include "records/CVRUser.h"

// These are defaulted here because the header only forward declares CPhoneNumber and CEmail, and
// destroying the unique_ptr vectors needs the full types. Declaring the moves also makes the
// struct impossible to copy.
MOXUserInfoChange::MOXUserInfoChange() = default;
MOXUserInfoChange::~MOXUserInfoChange() = default;
MOXUserInfoChange::MOXUserInfoChange(MOXUserInfoChange&&) noexcept = default;
MOXUserInfoChange& MOXUserInfoChange::operator=(MOXUserInfoChange&&) noexcept = default;

namespace {

// Keeps "not given" apart from "given but empty": a note holding an empty string raises m_noteSet
// and sends empty text, while an unset note touches neither the flag nor the field.
void Set(const std::optional<CZQString>& value, bool& set, CZQString& field) {
    if (!value) return;
    set = true;
    field = *value;
}

// Takes change by reference to a non-const object because the phone and e-mail records are moved
// out of it; the other fields are copied and stay.
void FillUserInfo(MOXUserInfoChange& change, CMOXRequestSetUserInfo& request) {
    request.m_userName = change.userName;
    request.m_newUser = change.newUser;
    Set(change.password, request.m_passwordSet, request.m_password);
    Set(change.note, request.m_noteSet, request.m_note);
    Set(change.firstName, request.m_firstNameSet, request.m_firstName);
    Set(change.initials, request.m_initialsSet, request.m_initials);
    Set(change.lastName, request.m_lastNameSet, request.m_lastName);
    Set(change.company, request.m_companySet, request.m_company);
    Set(change.companyAddress, request.m_companyAddressSet, request.m_companyAddress);
    // The flag is copied as it stands, whatever the list holds: phonesSet with no phones sends a
    // raised flag and an empty list.
    request.m_phonesSet = change.phonesSet;
    for (std::unique_ptr<CPhoneNumber>& phone : change.phones)
        request.m_phones.AddPhoneNumberToList(phone.release());
    // After release() the vector holds only null pointers, and clearing it keeps a second fill
    // from adding them to a request. phonesSet stays as it was, so the records must be supplied
    // again before the same change is sent again.
    change.phones.clear();
    request.m_emailsSet = change.emailsSet;
    for (std::unique_ptr<CEmail>& email : change.emails) request.m_emails.AddEmailToList(email.release());
    change.emails.clear();
    // For a rename, userName carries the new name and previousUserName the old one.
    Set(change.previousUserName, request.m_renamed, request.m_previousUserName);
    Set(change.trackerUser, request.m_trackerUserSet, request.m_trackerUser);
    Set(change.trackerPassword, request.m_trackerPasswordSet, request.m_trackerPassword);
    Set(change.externalUser, request.m_externalUserSet, request.m_externalUser);
    Set(change.externalPassword, request.m_externalPasswordSet, request.m_externalPassword);
}

}  // namespace

CMOXResult MOXSetUserInfo(CMOXComms& comms, MOXUserInfoChange& change) {
    CMOXRequestSetUserInfo request;
    FillUserInfo(change, request);
    return comms.ResultOf(comms.SetUserInfo(request));
}

CMOXResult MOXSetUserInfo(CMOXTransferChannel& channel, MOXUserInfoChange& change) {
    CMOXRequestSetUserInfo request;
    FillUserInfo(change, request);
    return MOXStatusOn(channel, request);
}

CMOXResult MOXChangeOwnPassword(CMOXTransferChannel& channel, const CZQString& newPassword) {
    CMOXRequestChangePassword request;
    request.m_newPassword = newPassword;
    // The result is held in a local so that the password field can be emptied between the send and
    // the return.
    const CMOXResult result = MOXStatusOn(channel, request);
    request.m_newPassword = CZQString();
    return result;
}

CMOXResult MOXGetUsers(CMOXTransferChannel& channel, const CZQString& userName,
                       std::unique_ptr<CMOXUserDetailList>& users) {
    // Dropped before the exchange, so a failure leaves null and not the list of an earlier call.
    users.reset();
    CMOXRequestGetUserList request;
    request.m_userName = userName;
    return MOXExchangeWholeOn<CMOXRequestGetUserListResp>(
        channel, request, [&](CMOXRequestGetUserListResp& reply) { users = std::move(reply.m_users); });
}

CMOXResult MOXGetDirectoryUsers(CMOXTransferChannel& channel, std::unique_ptr<CVRUserList>& users) {
    users.reset();
    CMOXRequestGetGlobalUserList request;
    return MOXExchangeWholeOn<CMOXRequestGetGlobalUserListResp>(
        channel, request, [&](CMOXRequestGetGlobalUserListResp& reply) { users = std::move(reply.m_users); });
}

CMOXResult MOXRetrieveDirectoryUsers(CMOXTransferChannel& channel, const CZQStringList& userNames) {
    CMOXRequestRetrieveGlobalUsers request;
    // Raised even for an empty userNames, which then goes out as a list that is present but has no
    // names.
    request.m_namesPresent = true;
    request.m_userNames.AddStringListToList(userNames);
    return MOXStatusOn(channel, request);
}

CMOXResult MOXRemoveUser(CMOXTransferChannel& channel, const CZQString& userName) {
    CMOXRequestRemoveUser request;
    request.m_userName = userName;
    return MOXStatusOn(channel, request);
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
    // The two lists are passed on as given; a name found in both is sent in both.
    request.m_usersToAdd.AddStringListToList(usersToAdd);
    request.m_usersToRemove.AddStringListToList(usersToRemove);
    return comms.ResultOf(comms.SetSecurityGroupInfo(request));
}
