// The user commands: adduser and edituser send a user's details, lsuser
// lists the server's users (or the global users not yet on the server),
// rmuser deletes a user, retrieveuser takes global users over, and passwd
// changes the caller's own password.
#pragma once

#include <cstdint>
#include <string>

#include "cli/CMOXCLIAdminCommand.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

struct MOXUserInfoChange;
class CMOXUserDetail;
class CVRUser;

// What the user commands share on top of the admin command.
class CMOXCLIUserCommand : public CMOXCLIAdminCommand {
protected:
    // The first argument, which must be a user name: null when it is missing
    // (count text), is -h (help) or is another option (notAName); the syntax
    // block of usage follows a failure.
    const CZQString* FirstUserName(const CZQStringList& list, const std::string& help, const char* usage,
                                   const char* notAName);
    // A word after the user name: "Too many user names.\n" (when it is a
    // user name at all); always false.
    bool RefuseSecondUserName(const CZQString& word);
};

// What adduser and edituser share: the members and the option parsing. The
// members are filled by Parse, or directly by the interface subclasses.
class CMOXCLIUserInfoCommand : public CMOXCLIUserCommand {
public:
    // The truncation warning of names longer than 32 bytes.
    static const char* const kTruncationWarning;

    CZQString m_userName;
    CZQString m_note;
    bool m_passwordGiven = false;
    CZQString m_password;  // never printed
    CZQString m_firstName;
    CZQString m_middleInitials;
    CZQString m_lastName;
    bool m_trackerUserGiven = false;
    CZQString m_trackerUser;
    bool m_trackerPasswordGiven = false;
    CZQString m_trackerPassword;  // never printed
    bool m_companyGiven = false;
    CZQString m_companyName;
    bool m_addressGiven = false;
    CZQString m_companyAddress;
    bool m_emailGiven = false;
    int16_t m_emailType = 1;
    CZQString m_emailAddress;
    bool m_firstPhoneGiven = false;
    int16_t m_firstPhoneType = 1;
    CZQString m_firstPhoneNumber;
    bool m_secondPhoneGiven = false;
    int16_t m_secondPhoneType = 2;
    CZQString m_secondPhoneNumber;
    bool m_newUserNameGiven = false;
    CZQString m_newUserName;

protected:
    CMOXCLIUserInfoCommand() = default;
    // The whole parse of both commands.
    bool ParseUserInfo(const CZQStringList& list, bool edit);
    // Fills the change; edit selects the given flags of edituser.
    void FillChange(MOXUserInfoChange& change, bool edit) const;
    // Sends the change; failures store the status and append the formatted
    // error text.
    bool SendUserInfo(MOXUserInfoChange& change);
};

class CMOXCLIAdduser : public CMOXCLIUserInfoCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIAdduser();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
};

class CMOXCLIEdituser : public CMOXCLIUserInfoCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIEdituser();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
};

class CMOXCLILsuser : public CMOXCLIUserCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLILsuser();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    bool ListMOXUsers();
    bool ListGlobalUsers();
    void ListGlobalUser(const CVRUser& user);

    CZQString m_userName;
    bool m_fullName = false;
    bool m_note = false;
    bool m_activated = false;
    bool m_securityGroups = false;
    bool m_trackerUser = false;
    bool m_workingDirs = false;
    bool m_overall = false;
    bool m_company = false;
    bool m_email = false;
    bool m_global = false;
    bool m_phones = false;
    bool m_oldNames = false;

private:
    // The lines that server and global users share.
    void AppendCommonLines(const CVRUser& user);
    void AppendSecurityGroups(const CMOXUserDetail& user);
};

class CMOXCLIRmuser : public CMOXCLIUserCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIRmuser();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    CZQString m_userName;
};

class CMOXCLIRetrieveuser : public CMOXCLIUserCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIRetrieveuser();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    CZQStringList m_userNames;
};

class CMOXCLIPasswd : public CMOXCLIUserCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIPasswd();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    // The user name and the current password collected by Parse stay.
    void SetTMOXUserName(const CZQString&) override {}
    void SetTMOXPassWord(const CZQString&) override {}

private:
    CZQString m_newPassword;  // never printed
};

// A user name argument: quotes removed, blanks trimmed; "Incorrect quotation
// for username.\n", "Username expected.\n" or "colon character not allowed in
// username.\n" appended to error on failure. The logon settings stay.
bool ParseUserNameArgument(const CZQString& value, CZQString& name, CZQString& error);
