#include "cli/CMOXCLIUser.h"

#include <memory>
#include <optional>
#include <string>

#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXSecurityValues.h"
#include "comms/MOXUserChanges.h"
#include "foundation/files/CZQRegistry.h"
#include "foundation/text/PasswordScrambler.h"
#include "records/CMOXSecurityGroup.h"
#include "records/CMOXUserDetail.h"
#include "records/CMOXWorkingDirList.h"
#include "records/CVRUser.h"

namespace {

using PU = CMOXCLIParseUtils;

const char* const kTooManyUserNames = "Too many user names.\n";
const char* const kFirstMustBeUserName = "The first input parameter must be a user name.\n";
constexpr uint32_t kLabelWidth = 26;
constexpr uint32_t kMaxNameBytes = 32;
constexpr uint32_t kMaxInitialsBytes = 8;

bool StartsWithDash(const CZQString& arg) { return arg.GetSafeStringPtr()[0] == '-'; }

bool HasColon(const CZQString& text) {
    unsigned int pos = 0;
    return text.InStr(":", &pos);
}

// The label padded with blanks to 26 bytes.
std::string Label(const char* text) {
    std::string out(text);
    if (out.size() < kLabelWidth) out.append(kLabelWidth - out.size(), ' ');
    return out;
}

const char* EmailTypeText(uint32_t type) {
    switch (type) {
        case 2:
            return "MAPI";
        case 1:
            return "Internet";
        default:
            return "Other";
    }
}

}  // namespace

bool ParseUserNameArgument(const CZQString& value, CZQString& name, CZQString& error) {
    CZQString t;
    if (!PU::RemoveOutQuote(value, t)) {
        error.Append("Incorrect quotation for username.\n");
        return false;
    }
    if (t.IsEmpty()) {
        error.Append("Username expected.\n");
        return false;
    }
    if (HasColon(t)) {
        error.Append("colon character not allowed in username.\n");
        return false;
    }
    name = t;
    return true;
}

// ================================================================ help texts

const char* const CMOXCLIUserInfoCommand::kTruncationWarning =
    "The username, first name, and last name fields will be\ntruncated to 32 characters.\n";

const char* const CMOXCLIAdduser::kUsage =
    "tmox adduser Username [-fFirstName] [-lLastName] [-mInitials] [-nNote]\n"
    " [-h] [-w[UserMOXPasswd]] [-tPelcorALMUsername:PelcorALMPassword]\n"
    " [-eEmailType:Address] [-pPhoneType1:Number1[;PhoneType2:Number2]]\n"
    " [-cCompanyName[:Address]]\n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: au\n";

const std::string& CMOXCLIAdduser::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Add a new Tavrin MOX user.",
                  "Username: New user's Tavrin MOX username.\n"
                  "-c:   User's company name and address.\n"
                  "-e:   User's email type and email address.\n"
                  "      Email types include: Internet or Other.\n"
                  "-f:   User's first name.\n"
                  "-h:   Display online help for this command.\n"
                  "-l:   User's last name.\n"
                  "-m:   User's middle initials.\n"
                  "-n:   Notes about the user.\n"
                  "-p:   User's phone types and numbers.\n"
                  "      Phone types include: Work, Fax, Home, Pager, or Mobile.\n"
                  "-t:   User's Pelcor ALM username and password.\n"
                  "      Default is the user's Tavrin MOX username and password.\n"
                  "-w:   User's Tavrin MOX password. -w without specifying the password prompts\n"
                  "      you to enter the password. Enter -w- to leave the password empty.\n");
    return help;
}

const char* const CMOXCLIEdituser::kUsage =
    "tmox edituser Username [-fFirstName] [-lLastName] [-mInitials] [-uNewUsername]\n"
    " [-h] [-w[UserMOXPasswd]] [-tPelcorALMUsername:PelcorALMPassword|-t-]\n"
    " [-eEmailType:Address] [-pPhoneType1:Number1[;PhoneType2:Number2]]\n"
    " [-cCompanyName[:Address]] [-nNote]\n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: eu\n";

const std::string& CMOXCLIEdituser::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Edit a Tavrin MOX user's information.",
                  "Username: User's Tavrin MOX username.\n"
                  "-c:   User's company name and address.\n"
                  "-e:   User's email type and email address.\n"
                  "      Email types include: Internet or Other.\n"
                  "-f:   User's first name.\n"
                  "-h:   Display online help for this command.\n"
                  "-l:   User's last name.\n"
                  "-m:   User's middle initials.\n"
                  "-n:   Notes about the user.\n"
                  "-p:   User's phone types and numbers.\n"
                  "      Phone types include: Work, Fax, Home, Pager, or Mobile.\n"
                  "-t:   User's Pelcor ALM username and password. Default is the user's\n"
                  "      Tavrin MOX username and password.\n"
                  "-u:   New username.\n"
                  "-w:   User's Tavrin MOX password. -w without specifying the password prompts\n"
                  "      you to enter the password. Enter -w- to leave the password empty.\n");
    return help;
}

const char* const CMOXCLILsuser::kUsage =
    "tmox lsuser [User] [-a] [-c] [-d] [-e] [-f] [-g] [-h] [-n] [-o] [-p] [-s]\n"
    " [-t] [-w] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: lu\n";

const std::string& CMOXCLILsuser::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Display information about a specific user or all users.",
                  "User: User's Tavrin MOX username.\n"
                  "-a:   Display if the user is active in Tavrin MOX.\n"
                  "-c:   Display the user's company name and address.\n"
                  "-d:   Display the user's old usernames.\n"
                  "-e:   Display the user's email address.\n"
                  "-f:   Display the user's full name.\n"
                  "-g:   Display global users who are not current\n"
                  "      Tavrin MOX users.\n"
                  "-h:   Display online help for this command.\n"
                  "-n:   Display notes about the user.\n"
                  "-o:   Display all information about the user. Use this command to display\n"
                  "      all information instead of specifying any options.\n"
                  "-p:   Display the user's phone number.\n"
                  "-s:   Display the security groups the user belongs to.\n"
                  "-t:   Display the user's Pelcor ALM username.\n"
                  "-w:   Display the user's working directories.\n") +
        std::string(
            "Examples:\n"
            "      tmox lsuser             Display information about all Tavrin MOX users.\n"
            "      tmox lsuser joeuser     Display information about joeuser only.\n");
    return help;
}

const char* const CMOXCLIRmuser::kUsage =
    "tmox rmuser Username [-h] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath]\n"
    " [+u]\n"
    "\n"
    "Shortcut command: ru\n";

const std::string& CMOXCLIRmuser::Help() {
    static const std::string help = BuildHelp(kUsage, "Delete a Tavrin MOX user.",
                                              "Username: User's Tavrin MOX username.\n"
                                              "-h:   Display online help for this command.\n");
    return help;
}

const char* const CMOXCLIRetrieveuser::kUsage =
    "tmox retrieveuser Username1 [Username2 ...] [-h] " TMOX_CLI_USER_OPTION_PARAMETER " \n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: rtu\n";

const std::string& CMOXCLIRetrieveuser::Help() {
    static const std::string help = BuildHelp(kUsage, "Retrieve global users and add them to\nTavrin MOX.",
                                              "UserName: Usernames to retrieve and add to\n"
                                              "          Tavrin MOX.\n"
                                              "-h:   Display online help for this command.\n");
    return help;
}

const char* const CMOXCLIPasswd::kUsage =
    "tmox passwd [-h] [-uUsername] [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: pw\n";

const std::string& CMOXCLIPasswd::Help() {
    static const std::string help = std::string("\nSyntax:\n") + kUsage +
                                    "\nDescription:\n"
                                    "Change your Tavrin MOX password.\n"
                                    "Use the edituser command to change another user's password.\n"
                                    "\n"
                                    "-h:   Display online help for this command.\n"
                                    "-u:   Your username (only if you are not the default user on the "
                                    "computer).\n" +
                                    kCLIServerOptionLines + "\n" + kCLIUnicodeOptionLines + "\n";
    return help;
}

CMOXCLIAdduser::CMOXCLIAdduser() { RetrieveClientOptions(); }
CMOXCLIEdituser::CMOXCLIEdituser() { RetrieveClientOptions(); }
CMOXCLILsuser::CMOXCLILsuser() { RetrieveClientOptions(); }
CMOXCLIRmuser::CMOXCLIRmuser() { RetrieveClientOptions(); }
CMOXCLIRetrieveuser::CMOXCLIRetrieveuser() { RetrieveClientOptions(); }

CMOXCLIPasswd::CMOXCLIPasswd() {
    RetrieveClientOptions();
    // The stored password is never the current one of passwd: it is asked.
    m_password = CZQString();
}

// ================================================================ shared

const CZQString* CMOXCLIUserCommand::FirstUserName(const CZQStringList& list, const std::string& help,
                                                   const char* usage, const char* notAName) {
    const CZQString* first = list.GetStringAt(3);
    if (!first) {
        m_message.Append(kAtLeast1Parameter);
        FailParse(usage, false);
        return nullptr;
    }
    if (StartsWithDash(*first)) {
        if (OptionLetter(*first) == 'h') {
            SetHelp(help.c_str());
            return nullptr;
        }
        m_message.Append(notAName);
        FailParse(usage, false);
        return nullptr;
    }
    return first;
}

bool CMOXCLIUserCommand::RefuseSecondUserName(const CZQString& word) {
    CZQString second;
    if (ParseUserNameArgument(word, second, m_message)) m_message.Append(kTooManyUserNames);
    return false;
}

// ================================================================ adduser / edituser

bool CMOXCLIUserInfoCommand::ParseUserInfo(const CZQStringList& list, bool edit) {
    const char* usage = edit ? CMOXCLIEdituser::kUsage : CMOXCLIAdduser::kUsage;
    const std::string& help = edit ? CMOXCLIEdituser::Help() : CMOXCLIAdduser::Help();
    BeginParse(edit ? "edituser" : "adduser");
    const CZQString* first = FirstUserName(list, help, usage, kFirstMustBeUserName);
    if (!first) return false;
    if (!ParseUserNameArgument(*first, m_userName, m_message)) return FailParse(usage, false);

    std::vector<CMOXCLIOption> options = {
        OptCall('c',
                [this](const CZQString& value) {
                    if (!PU::ParseCompanyInfo(value, m_companyName, m_companyAddress, m_message)) return false;
                    m_companyGiven = true;
                    m_addressGiven = !m_companyAddress.IsEmpty();
                    return true;
                }),
        OptCall('e',
                [this](const CZQString& value) {
                    return m_emailGiven = PU::ParseEmail(value, m_emailType, m_emailAddress, m_message);
                }),
        OptText('f', edit ? "first name" : "First name", m_firstName),
        OptText('l', edit ? "last name" : "Last name", m_lastName),
        OptCall('m',
                [this](const CZQString& value) {
                    if (!PU::ParseString(value, "Initials", m_middleInitials, m_message)) return false;
                    if (m_middleInitials.GetLength() <= kMaxInitialsBytes) return true;
                    m_message.Append("The length of Initials cannot be larger than 8.");
                    return false;
                }),
        OptText('n', edit ? "note" : "Note", m_note),
        OptCall('p',
                [this](const CZQString& value) {
                    CZQString second;
                    if (!PU::Parse2Phones(value, m_firstPhoneType, m_firstPhoneNumber, m_secondPhoneType, second,
                                          m_message))
                        return false;
                    m_firstPhoneGiven = true;
                    m_secondPhoneNumber = second;
                    m_secondPhoneGiven = !second.IsEmpty();
                    return true;
                }),
        OptCall('t',
                [this, edit](const CZQString& value) {
                    if (edit && value.Compare("-", false) == 0) {
                        m_trackerUser = CZQString();
                        m_trackerPassword = CZQString();
                    } else {
                        bool sso = false, external = false;
                        CZQString folder;
                        if (!PU::ParseUser(value, m_trackerUser, &m_trackerPassword, sso, external, folder,
                                           m_message))
                            return false;
                        if (sso || external) {
                            // "+" and "=" name no tracker log-in.
                            m_message.Append("Incorrect input format of username/password.\n");
                            return false;
                        }
                    }
                    m_trackerUserGiven = m_trackerPasswordGiven = true;
                    return true;
                }),
        OptCall('w',
                [this, edit](const CZQString& value) {
                    m_passwordGiven = true;
                    if (value.IsEmpty())
                        return PU::RepeatPasswdInput(
                            "Enter user's password: ",
                            edit ? "Confirm user's Password: " : "Confirm user's password: ",
                            "User's password does not match the confirmation password.  Please try again.",
                            m_password, m_message);
                    if (value.Compare("-", false) == 0) {
                        m_password = CZQString();
                        return true;
                    }
                    if (!PU::ParseString(value, "password", m_password, m_message)) return false;
                    if (!HasColon(m_password)) return true;
                    m_password = CZQString();
                    m_message.Append("colon character not allowed in password.\n");
                    return false;
                }),
    };
    if (edit)
        options.push_back(OptCall('u', [this](const CZQString& value) {
            return m_newUserNameGiven = PU::ParseString(value, "new username", m_newUserName, m_message);
        }));
    const WordHandler word = [this](const CZQString& w) { return RefuseSecondUserName(w); };
    if (!ParseOptionTable(list, 4, options, word, help, usage)) return false;
    if (!edit && m_firstName.IsEmpty() && m_lastName.IsEmpty()) {
        m_message.Append("At least one of first name and last name is required.\n");
        return FailParse(usage, false);
    }
    return true;
}

void CMOXCLIUserInfoCommand::FillChange(MOXUserInfoChange& change, bool edit) const {
    const auto given = [](bool set, const CZQString& value) {
        return set ? std::optional<CZQString>(value) : std::nullopt;
    };
    change.userName = m_userName;
    change.newUser = !edit;
    change.password = given(m_passwordGiven, m_password);
    change.note = given(!m_note.IsEmpty(), m_note);
    change.firstName = given(!m_firstName.IsEmpty(), m_firstName);
    change.initials = given(!m_middleInitials.IsEmpty(), m_middleInitials);
    change.lastName = given(!m_lastName.IsEmpty(), m_lastName);
    change.trackerUser = given(m_trackerUserGiven, m_trackerUser);
    change.trackerPassword = given(m_trackerPasswordGiven, m_trackerPassword);
    change.company = given(edit ? m_companyGiven : !m_companyName.IsEmpty(), m_companyName);
    change.companyAddress = given(edit ? m_addressGiven : !m_companyAddress.IsEmpty(), m_companyAddress);
    if (edit ? m_emailGiven : !m_emailAddress.IsEmpty()) {
        change.emails.push_back(
            std::make_unique<CEmail>(0xFFFFFFFFu, static_cast<uint32_t>(m_emailType), m_emailAddress));
        change.emailsSet = true;
    }
    if (!edit || m_firstPhoneGiven) {
        change.phones.push_back(std::make_unique<CPhoneNumber>(
            0xFFFFFFFFu, static_cast<uint32_t>(m_firstPhoneType), m_firstPhoneNumber));
        if (!m_secondPhoneNumber.IsEmpty())
            change.phones.push_back(std::make_unique<CPhoneNumber>(
                0xFFFFFFFFu, static_cast<uint32_t>(m_secondPhoneType), m_secondPhoneNumber));
        change.phonesSet = !m_firstPhoneNumber.IsEmpty();
    }
    if (edit && m_newUserNameGiven) {
        change.userName = m_newUserName;
        change.previousUserName = m_userName;
    }
}

bool CMOXCLIUserInfoCommand::SendUserInfo(MOXUserInfoChange& change) {
    CMOXCLITransferChannel channel;
    const CMOXResult sent = MOXSetUserInfo(channel, change);
    if (sent.Ok()) return true;
    m_lastCommandStatus = sent.status;
    CZQString formatted;
    FormatOutput(sent.TextOrDefault(), formatted);
    m_message.Append(formatted);
    return false;
}

bool CMOXCLIAdduser::Parse(const CZQStringList& list) { return ParseUserInfo(list, false); }

bool CMOXCLIAdduser::ProcessCommand() {
    MOXUserInfoChange change;
    FillChange(change, false);
    if (!SendUserInfo(change)) return false;
    if (m_userName.GetLength() > kMaxNameBytes || m_firstName.GetLength() > kMaxNameBytes ||
        m_lastName.GetLength() > kMaxNameBytes) {
        m_message = "adduser warning: ";
        m_message.Append(kTruncationWarning);
    }
    return true;
}

bool CMOXCLIEdituser::Parse(const CZQStringList& list) { return ParseUserInfo(list, true); }

bool CMOXCLIEdituser::ProcessCommand() {
    MOXUserInfoChange change;
    FillChange(change, true);
    if (!SendUserInfo(change)) return false;
    if ((m_newUserNameGiven && m_newUserName.GetLength() > kMaxNameBytes) ||
        m_firstName.GetLength() > kMaxNameBytes || m_lastName.GetLength() > kMaxNameBytes) {
        m_message = "edituser warning: ";
        m_message.Append(kTruncationWarning);
    }
    return true;
}

// ================================================================ lsuser

bool CMOXCLILsuser::Parse(const CZQStringList& list) {
    if (list.GetCount() < 3) return true;  // every server user, names only
    BeginParse("lsuser");
    bool haveName = false;
    const std::vector<CMOXCLIOption> options = {
        OptYesNo('a', "activated", m_activated),
        OptYesNo('c', "company info", m_company),
        OptYesNo('d', "Deprecated (old) usernames", m_oldNames),
        OptYesNo('e', "email address", m_email),
        OptYesNo('f', "full name", m_fullName),
        OptYesNo('g', "global user", m_global),
        OptYesNo('n', "note", m_note),
        OptYesNo('o', "overall information", m_overall),
        OptYesNo('p', "phone numbers", m_phones),
        OptYesNo('s', "security group", m_securityGroups),
        OptYesNo('t', "Pelcor ALM username", m_trackerUser),
        OptYesNo('w', "working directories", m_workingDirs),
    };
    const WordHandler word = [this, &haveName](const CZQString& w) {
        if (!haveName) {
            haveName = true;
            return ParseUserNameArgument(w, m_userName, m_message);
        }
        return RefuseSecondUserName(w);
    };
    if (!ParseOptionTable(list, 3, options, word, Help(), kUsage)) return false;
    if (m_global && (m_securityGroups || m_trackerUser || m_workingDirs)) {
        m_message.Append(
            "Option -g cannot be specified with any of -s, -t and -w options \nbecause these are conflicting "
            "options.\n");
        return FailParse(kUsage, false);
    }
    return true;
}

bool CMOXCLILsuser::ProcessCommand() { return m_global ? ListGlobalUsers() : ListMOXUsers(); }

void CMOXCLILsuser::AppendCommonLines(const CVRUser& user) {
    auto line = [this](const char* label, const CZQString& value) {
        m_helpOut.Append(Label(label).c_str());
        m_helpOut.Append(value);
        m_helpOut.Append("\n");
    };
    if (m_fullName || m_overall) {
        CZQString name(user.m_firstName);
        if (!user.m_middleInitial.IsEmpty()) {
            name.Append(" ");
            name.Append(user.m_middleInitial);
        }
        name.Append(" ");
        name.Append(user.m_lastName);
        line(" Full name:", name);
    }
    if (m_note || m_overall) line(" Notes:", user.m_notes);
    if (m_activated || m_overall) m_helpOut.Append((Label(" Activated?") + (user.m_active ? "yes\n" : "no\n")).c_str());
    if (m_company || m_overall) {
        line(" Company name:", user.m_company);
        if (!user.m_companyAddress.IsEmpty()) {
            m_helpOut.Append(" Company address:\n");
            m_helpOut.Append(user.m_companyAddress);
            m_helpOut.Append("\n");
        }
    }
    if (m_email || m_overall) {
        const CEmail* email = user.m_emails.FetchEmailAt(1);
        line(" Email type:", CZQString(email ? EmailTypeText(email->m_type) : ""));
        line(" Email address:", email ? email->m_address : CZQString());
    }
    if (m_phones || m_overall) {
        const CPhoneNumber* phone = user.m_phones.FetchPhoneNumberAt(1);
        line(" Phone #1 type:", CZQString(phone ? CPhoneNumber::GetPhoneNumberTypeString(phone->m_type) : ""));
        line(" Phone #1 number:", phone ? phone->m_number : CZQString());
        if (const CPhoneNumber* second = user.m_phones.FetchPhoneNumberAt(2)) {
            line(" Phone #2 type:", CZQString(CPhoneNumber::GetPhoneNumberTypeString(second->m_type)));
            line(" Phone #2 number:", second->m_number);
        }
    }
}

void CMOXCLILsuser::AppendSecurityGroups(const CMOXUserDetail& user) {
    m_helpOut.Append(Label(" Security groups:").c_str());
    const CAdvDynamicArray& ids = user.GetSecurityGroups();
    if (ids.GetCount() > 0) {
        CMOXCLITransferChannel channel;
        std::unique_ptr<CMOXSecurityGroupList> groups;
        const CMOXResult listed = MOXGetSecurityGroups(channel, groups, CZQString(), &ids);
        if (listed.Ok()) {
            bool firstName = true;
            for (uint32_t g = 1; groups && g <= groups->GetCount(); ++g) {
                const CMOXSecurityGroup* group = groups->FetchMOXSecurityGroupAt(g);
                if (!group) continue;
                // A server that ignores the ids answers with every group.
                bool member = false;
                for (uint32_t i = 1; i <= ids.GetCount() && !member; ++i)
                    member = ids.GetUInt32At(i) == group->GetDBRecordID();
                if (!member) continue;
                if (!firstName) m_helpOut.Append(", ");
                m_helpOut.Append(group->m_name);
                firstName = false;
            }
        } else {
            m_message.Append(listed.TextOrDefault());
        }
    }
    m_helpOut.Append("\n");
}

bool CMOXCLILsuser::ListMOXUsers() {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXUserDetailList> users;
    const CMOXResult listed = MOXGetUsers(channel, m_userName, users);
    EmptyBuffers();
    if (!listed.Ok() && !listed.wrongReply) {
        m_message.Append(listed.TextOrDefault());
        return false;
    }
    if (!listed.Ok()) {
        m_message.Append("lsuser error: No data returned by server.\n");
        return false;
    }
    for (uint32_t i = 1; users && i <= users->GetCount(); ++i) {
        const CMOXUserDetail* user = users->FetchMOXUserDetailAt(i);
        if (!user || user->IsMarkedForDeletion()) continue;
        m_helpOut.Append(Label("User name:").c_str());
        m_helpOut.Append(user->m_userName);
        m_helpOut.Append("\n");
        AppendCommonLines(*user);
        if (m_securityGroups || m_overall) AppendSecurityGroups(*user);
        if (m_trackerUser || m_overall) {
            m_helpOut.Append(Label(" Pelcor ALM username:").c_str());
            m_helpOut.Append(user->m_trackerUser);
            m_helpOut.Append("\n");
        }
        if (m_workingDirs || m_overall) {
            m_helpOut.Append(Label(" Working directories:").c_str());
            const CMOXWorkingDirList& dirs = user->GetWorkingDirList();
            for (uint32_t d = 1; d <= dirs.GetCount(); ++d) {
                const CMOXWorkingDirListObj* dir = dirs.FetchMOXWorkingDirListObjAt(d);
                if (!dir) continue;
                if (d > 1) m_helpOut.Append(", ");
                m_helpOut.Append(dir->m_localDirectory);
            }
            m_helpOut.Append("\n");
        }
        if (m_oldNames || m_overall) {
            m_helpOut.Append(Label(" Old usernames:").c_str());
            CZQString names;
            for (uint32_t n = 1; n <= user->m_oldUserNames.GetCount(); ++n) {
                if (n > 1) names.Append(", ");
                names.Append(*user->m_oldUserNames.GetStringAt(n));
            }
            m_helpOut.Append(names);
            m_helpOut.Append("\n");
        }
        FlushOutput();
    }
    return true;
}

void CMOXCLILsuser::ListGlobalUser(const CVRUser& user) {
    if (user.IsMarkedForDeletion()) return;
    m_helpOut.Append(Label("User name:").c_str());
    m_helpOut.Append(user.m_userName);
    m_helpOut.Append("\n");
    AppendCommonLines(user);
    if (m_oldNames || m_overall) {
        m_helpOut.Append(Label(" Old usernames:").c_str());
        for (uint32_t n = 1; n <= user.m_oldUserNames.GetCount(); ++n) {
            if (n > 1) m_helpOut.Append(", ");
            m_helpOut.Append(*user.m_oldUserNames.GetStringAt(n));
        }
        m_helpOut.Append("\n");
    }
    FlushOutput();
}

bool CMOXCLILsuser::ListGlobalUsers() {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CVRUserList> directory;
    const CMOXResult listed = MOXGetDirectoryUsers(channel, directory);
    EmptyBuffers();
    if (!listed.Ok()) {
        m_message.Append(listed.TextOrDefault());
        return false;
    }
    std::unique_ptr<CMOXUserDetailList> serverUsers;
    const CMOXResult known = MOXGetUsers(channel, CZQString(), serverUsers);
    if (!known.Ok()) {
        m_message.Append(known.TextOrDefault());
        return false;
    }
    const CVRUserList* globals = directory.get();
    const CMOXUserDetailList* locals = serverUsers.get();
    auto isServerUser = [locals](const CZQString& name) {
        return locals && locals->FetchMOXUserDetailByName(name) != nullptr;
    };
    for (uint32_t i = 1; globals && i <= globals->GetCount(); ++i) {
        const CVRUser* user = globals->FetchCVRUserAtConst(i);
        if (!user) continue;
        if (!m_userName.IsEmpty()) {
            if (user->m_userName.Compare(m_userName, true) != 0) continue;
            if (isServerUser(user->m_userName)) {
                m_helpOut.Append(m_userName);
                m_helpOut.Append(" is already a Tavrin MOX user.\n");
                return false;
            }
            ListGlobalUser(*user);
            break;
        }
        if (isServerUser(user->m_userName)) continue;
        ListGlobalUser(*user);
    }
    return true;
}

// ================================================================ rmuser

bool CMOXCLIRmuser::Parse(const CZQStringList& list) {
    BeginParse("rmuser");
    const CZQString* first = FirstUserName(list, Help(), kUsage, kFirstMustBeUserName);
    if (!first) return false;
    if (!ParseUserNameArgument(*first, m_userName, m_message)) return FailParse(kUsage, false);
    const WordHandler word = [this](const CZQString& w) { return RefuseSecondUserName(w); };
    return ParseOptionTable(list, 4, {}, word, Help(), kUsage);
}

bool CMOXCLIRmuser::ProcessCommand() {
    CMOXCLITransferChannel channel;
    const CMOXResult removed = MOXRemoveUser(channel, m_userName);
    if (removed.Ok()) return true;
    m_message.Append(removed.TextOrDefault());
    return false;
}

// ================================================================ retrieveuser

bool CMOXCLIRetrieveuser::Parse(const CZQStringList& list) {
    BeginParse("retrieveuser");
    const CZQString* first = FirstUserName(list, Help(), kUsage, "The first input parameter must be a username.\n");
    if (!first) return false;
    const WordHandler word = [this](const CZQString& w) {
        CZQString name;
        if (!ParseUserNameArgument(w, name, m_message)) return false;
        m_userNames.AddStringToList(name);
        return true;
    };
    return ParseOptionTable(list, 3, {}, word, Help(), kUsage);
}

bool CMOXCLIRetrieveuser::ProcessCommand() {
    CMOXCLITransferChannel channel;
    const CMOXResult retrieved = MOXRetrieveDirectoryUsers(channel, m_userNames);
    const bool ok = retrieved.Ok();
    const uint8_t status = retrieved.status;
    const CZQString errorText = retrieved.TextOrDefault();
    CZQString result;
    if (ok) {
        result = m_userNames.GetCount() < 2 ? "User retrieved successfully.\n" : "Users retrieved successfully.\n";
    } else {
        m_lastCommandStatus = status;
        result = status == kCmdStatusNameInUse ? CZQString("Duplicate user!\n") : errorText;
    }
    CZQString formatted;
    FormatOutput(result, formatted);
    m_message.Append(formatted);
    return ok;
}

// ================================================================ passwd

bool CMOXCLIPasswd::Parse(const CZQStringList& list) {
    BeginParse("passwd");
    // -u names the user; -y is not taken (the password is asked).
    const std::vector<CMOXCLIOption> options = {
        OptCall('u', [this](const CZQString& value) { return ParseUserNameArgument(value, m_userName, m_message); }),
        OptNotTaken('y'),
    };
    const WordHandler unknown = [this](const CZQString& word) {
        m_message.Append("Unknown argument: ");
        m_message.Append(word);
        m_message.Append(".\n");
        return false;
    };
    if (!ParseOptionTable(list, 3, options, unknown, Help(), kUsage)) return false;
    if (m_userName.IsEmpty()) {
        m_message.Append("No username specified.\n");
        return false;
    }
    std::string prompt = std::string("passwd: Changing Tavrin MOX password for ") + m_userName.GetSafeStringPtr() +
                         "\nEnter current password: ";
    CMOXCLIParseUtils::PromptForPasswd(prompt.c_str(), m_password);
    return true;
}

bool CMOXCLIPasswd::ProcessCommand() {
    EmptyBuffers();
    if (!PU::RepeatPasswdInput("Enter new password: ", "Confirm new password: ",
                               "Your new password does not match the confirmation password.  Please try again.",
                               m_newPassword, m_message))
        return false;
    CMOXCLITransferChannel channel;
    const CMOXResult changed = MOXChangeOwnPassword(channel, m_newPassword);
    if (!changed.Ok()) {
        m_message.Append(changed.TextOrDefault());
        return false;
    }
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    CZQString stored;
    bool saved = false;
    if (settings.GetProperty("Username", stored, 0) && stored.Compare(m_userName, true) == 0) {
        CZQString scrambled;
        EncryptString(m_newPassword.GetSafeStringPtr(), scrambled, 128, kCLISettingsPasswordKey);
        saved = settings.SetProperty("Password", scrambled.GetSafeStringPtr(), 0);
    }
    m_newPassword = CZQString();
    if (saved)
        m_helpOut.Append("Your password was changed.\n");
    else
        m_helpOut.Append(
            "The password was changed. You may want to update the username and password \nstored locally on this "
            "computer using the setclient command if you are the \nuser of this computer.\n");
    return true;
}
