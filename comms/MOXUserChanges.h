// Changes to a user record and to security group memberships, as values.
// The requests are built here, once; passwords travel only in them.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"

class CMOXComms;
class CPhoneNumber;
class CEmail;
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
// Adds and removes users of one security group, nothing else of it.
CMOXResult MOXSetSecurityGroupMembers(CMOXComms& comms, const CZQString& groupName,
                                      const CZQStringList& usersToAdd, const CZQStringList& usersToRemove);
