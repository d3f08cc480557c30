// Changes to a user record and to security group memberships, as values.
// The requests are built here, once; passwords travel only in them.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"

class CMOXComms;
class CMOXTransferChannel;
class CMOXUserDetailList;
class CPhoneNumber;
class CEmail;
class CVRUserList;
class CZQStringList;

// What to send of a user: a field left unset stays as the server holds it.
struct MOXUserInfoChange {
    MOXUserInfoChange();
    ~MOXUserInfoChange();
    MOXUserInfoChange(MOXUserInfoChange&&) noexcept;
    MOXUserInfoChange& operator=(MOXUserInfoChange&&) noexcept;

    CZQString userName;
    bool newUser = false;
    std::optional<CZQString> password;  // never logged
    std::optional<CZQString> note;
    std::optional<CZQString> firstName;
    std::optional<CZQString> initials;
    std::optional<CZQString> lastName;
    std::optional<CZQString> company;
    std::optional<CZQString> companyAddress;
    // The phones and e-mails go with the request either way; the server
    // takes them only where their flag is set.
    bool phonesSet = false;
    std::vector<std::unique_ptr<CPhoneNumber>> phones;
    bool emailsSet = false;
    std::vector<std::unique_ptr<CEmail>> emails;
    std::optional<CZQString> previousUserName;  // set: the user is renamed from it
    // The user's issue-tracker and external issue logins.
    std::optional<CZQString> trackerUser;
    std::optional<CZQString> trackerPassword;  // never logged
    std::optional<CZQString> externalUser;
    std::optional<CZQString> externalPassword;  // never logged
};

// The phone and e-mail records go into the request (change keeps none).
CMOXResult MOXSetUserInfo(CMOXComms& comms, MOXUserInfoChange& change);
// The logged-on user's own password.
CMOXResult MOXChangeOwnPassword(CMOXComms& comms, const CZQString& newPassword);
// The same two through a transfer channel.
CMOXResult MOXSetUserInfo(CMOXTransferChannel& channel, MOXUserInfoChange& change);
CMOXResult MOXChangeOwnPassword(CMOXTransferChannel& channel, const CZQString& newPassword);
// The user records of the server (all, or the one named). A reply cut
// short is not the one asked for; users stays null when it carried none.
CMOXResult MOXGetUsers(CMOXTransferChannel& channel, const CZQString& userName,
                       std::unique_ptr<CMOXUserDetailList>& users);
// The users of the directory. A reply cut short is not the one asked for.
CMOXResult MOXGetDirectoryUsers(CMOXTransferChannel& channel, std::unique_ptr<CVRUserList>& users);
// The directory's users of those names made users of the server.
CMOXResult MOXRetrieveDirectoryUsers(CMOXTransferChannel& channel, const CZQStringList& userNames);
CMOXResult MOXRemoveUser(CMOXTransferChannel& channel, const CZQString& userName);
// Adds and removes users of one security group, nothing else of it.
CMOXResult MOXSetSecurityGroupMembers(CMOXComms& comms, const CZQString& groupName,
                                      const CZQStringList& usersToAdd, const CZQStringList& usersToRemove);
