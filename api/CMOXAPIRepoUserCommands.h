// The interface's repository and user commands: make repository, add user
// and retrieve user take their settings as typed arguments instead of a
// command line. Restoring, renaming and removing a repository run the file
// commands (CMOXAPIFileOps.h) with the repository's name as the item.
#pragma once

#include <cstdint>

#include "api/CMOXAPICommands.h"
#include "cli/CMOXCLIMkrepository.h"
#include "cli/CMOXCLIUser.h"

class CMOXAPIMkrepository : public CMOXAPICommand<CMOXCLIMkrepository> {
public:
    // changelistId 0: none.
    void SetArgs(TMOXContext* context, const CZQString& newName, const CZQString& branch,
                 const CZQString& parentRepository, const CZQString& comment, uint32_t changelistId);
};

// What tmox_add_user passes: the user name doubles as the issue-tracker
// user name, the password as the issue-tracker password (empty: none set),
// the phone number is the first phone (type 1).
struct CMOXAPINewUser {
    CZQString userName;
    CZQString password;
    CZQString firstName;
    CZQString lastName;
    CZQString initials;
    CZQString companyName;
    int16_t emailType = 1;
    CZQString emailAddress;
    CZQString phoneNumber;
    CZQString companyAddress;
    CZQString note;
};

class CMOXAPIAdduser : public CMOXAPICommand<CMOXCLIAdduser> {
public:
    void SetArgs(TMOXContext* context, const CMOXAPINewUser& user);
};

class CMOXAPIRetrieveuser : public CMOXAPICommand<CMOXCLIRetrieveuser> {
public:
    void SetArgs(TMOXContext* context, const CZQString& userName);
};
