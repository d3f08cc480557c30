/*
 * Implements the security group commands of the command line: create, change, list, rename and
 * delete. Each command object runs in two steps: Parse turns the argument list into member fields,
 * then ProcessCommand opens a transfer channel and sends a request built from those fields. A
 * false result from Parse means either that help was set up or that the arguments were refused, so
 * the fields are only meaningful after it returned true. Creating and changing a group share one
 * parser and one sender, told apart by a flag. Listing is the largest part: it gathers its text in
 * m_helpOut, flushes it group by group, and puts failure texts into m_message.
 */
#include "cli/CMOXCLIGroup.h"

#include <string>

#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXListingValues.h"
#include "comms/CMOXSecurityValues.h"
#include "records/CMOXBranch.h"
#include "records/CMOXSecurity.h"
#include "records/CMOXSecurityGroup.h"
#include "records/CMOXWorkingDirList.h"

namespace {

using PU = CMOXCLIParseUtils;

// Shared by the word handlers of the commands that take a single group name: each refuses a
// surplus bare word with this text.
const char* const kTooManyGroupNames = "Too many group names.\n";
// Compared with the category name that CMOXSecurity::MapCmdIdToCategoryCmdStr gives, so it must
// stay equal to that name; otherwise the server level listing of file commands comes out empty.
const char* const kFilesCategory = "Files (Default)";
// Column where values start in the lsgroup output. kBlanks26 indents continuation lines to the
// same column, so the two must be changed together, and so must the literal's length.
constexpr uint32_t kLabelWidth = 26;
const char* const kBlanks26 = "                          ";

// Ties one bit of an override's permission mask to the word printed for it.
struct PermissionKeyword {
    uint32_t bit;
    const char* keyword;
};
// DisplayRepositorySecurity walks this table from top to bottom, so the order here is the order of
// the printed keywords. Each entry holds a single bit; a bit that has no entry is left out of the
// output without notice.
const PermissionKeyword kPermissionKeywords[] = {
    {0x1, "RepoListVisible"},
    {0x2, "Add"},
    {0x4, "Remove"},
    {0x8, "Get"},
    {0x10, "CheckIn"},
    {0x20, "ChangeType"},
    {0x40, "ChangeProperties"},
    {0x80, "History"},
    {0x100, "ShareFiles"},
    {0x200, "BreakShares"},
    {0x400, "Rename"},
    {0x800, "Destroy"},
    {0x1000, "SetCustomFieldValues"},
    {0x2000, "ChangeFileState"},
    {0x4000, "Move"},
};

// A missing argument counts as not starting with a dash, so callers have to test for null
// themselves before they use the argument as a name.
bool StartsWithDash(const CZQString* arg) { return arg && arg->GetSafeStringPtr()[0] == '-'; }

// text padded with blanks to width bytes (longer text is kept whole).
std::string Padded(const CZQString& text, uint32_t width) {
    std::string out(text.GetSafeStringPtr());
    // The test keeps the subtraction from wrapping around, as both sizes are unsigned. " Users:"
    // has 7 bytes and gets 19 blanks to reach 26; a text of 26 bytes or more gets none, so its
    // value follows directly.
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}

std::string Label(const char* text) { return Padded(CZQString(text), kLabelWidth); }

// A failure's text appended to message, as the group commands tell it.
bool Told(const CMOXResult& result, CZQGrowString& message) {
    // Returns whether the call succeeded, which lets callers report and branch in one expression.
    // On success the message is left untouched.
    if (!result.Ok()) message.Append(result.TextOrDefault());
    return result.Ok();
}

}  // namespace

// The option macro is joined to its neighbours by literal concatenation, so it must expand to a
// string literal. The same text heads the help page and is handed to the parser for refused
// arguments.
const char* const CMOXCLIAddgroup::kUsage =
    "tmox addgroup GroupName [-dDescription] [-h] [-nNote] \n"
    " [-sCategory1+Command1[:Category2+Command2...]] \n"
    " [-u+Username1[:+Username2...]] " TMOX_CLI_USER_OPTION_PARAMETER " \n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: ag\n";

const std::string& CMOXCLIAddgroup::Help() {
    // Built on the first call and kept until the program ends, so the returned reference and its
    // c_str() stay valid. Parse passes Help() as an argument, so the text is built even when no
    // help was asked for.
    static const std::string help =
        BuildHelp(kUsage, "Add a new security group.",
                  "GroupName: New security group name.\n"
                  "-d:   Description of the security group.\n"
                  "-h:   Display online help for this command.\n"
                  "-n:   Notes about the security group.\n"
                  "-s:   Commands to enable for the security group.\n"
                  "      Enter the command category followed by + and the command.\n"
                  "      General category: LoginViaGUI, LoginViaCLI, LoginViaZAZO,\n"
                  "         LoginViaMSOfficeIntegration, LoginViaAPI, EditVUDurIntegration,\n"
                  "         AddRemoveLabelFiles, GenerateReports, EditOwnEmailNotifications,\n"
                  "         ViewOwnCommittedChangelists, AddEditPrivateFilters,\n"
                  "         AddEditPrivateReports, AddExternalReports, EditOwnComments,\n"
                  "         ModifyShelves\n"
                  "       Admin category: EditServerOptions, CreateMainlineBranch,\n"
                  "         RemoveMainlineBranch, RenameMainlineBranch, VoidCheckOut,\n"
                  "         LockDatabase, ManageShadowFolders, ManageTriggers, ManageMailQueue,\n"
                  "         EditOthersPendingChangelists, ViewAllCommittedChangelists,\n"
                  "         EditCustomFields, ModifyWorkflowStates,\n"
                  "         OverrideWorkflow, ManagePublicFilters, EditOtherUsersPrivateFilters,\n"
                  "         ManagePublicReports, EditOtherUsersPrivateReports,\n"
                  "         EditProxyServerSettings, ManageLabels, DeleteLabels,\n"
                  "         EditOtherUsersComments, EditOtherUsersShelves,\n"
                  "         EditOtherAuthorsCodeReviews, DeleteCodeReviews,\n"
                  "         AnalyzeDatabase, RepairDatabase, ExportRepositoryToMainline\n"
                  "       Users category: Retrieve, View, Edit, Delete, EditOwnIntegrationSettings\n"
                  "       Security Groups category: Add, View, Edit, Delete\n"
                  "       Files category: RepoListVisible, Add, Remove, Destroy, Get,\n"
                  "         CheckIn/Out, ChangeType, ChangeProperties, Rename, History,\n"
                  "         ShareFiles, BreakShares, SetCustomFieldValues, ChangeState, Move\n"
                  "       Branch category: CreateBaseline, CreateWorkspace, CreateSnapshot,\n"
                  "         ChangeBranchAttributes, ChangeBranchType, History, Delete, Destroy,\n"
                  "         DestroyOthersWS, IgnoreSecurityInBranchMaintenance,\n"
                  "         ManageBranchIndexes, Promote, Rebase, RollbackPromoteRebase, Rename,\n"
                  "         Freeze\n"
                  "-u:   Usernames to add to the security group.\n") +
        std::string(
            "Examples:\n"
            "      tmox addgroup Developer -susers+retrieve  Enable the Retrieve User\n"
            "                                                 command in the Users category\n"
            "                                                 for the Developer security\n"
            "                                                 group.\n"
            "      tmox addgroup QA -sadmin+all:users+all    Enable all commands in the\n"
            "                                                 Admin and Users categories for\n"
            "                                                 the QA security group.\n"
            "      tmox addgroup Developer -u+joesmith       Add joesmith to the Developer\n"
            "                                                 security group.\n");
    return help;
}

const char* const CMOXCLIEditgroup::kUsage =
    "tmox editgroup GroupName [-dDescription] [-h] [-nNote] \n"
    " [-sCategory1+/-Command1[:Category2+/-Command2...]] \n"
    " [-u+/-Username1[:+/-Username2...]] " TMOX_CLI_USER_OPTION_PARAMETER " \n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: eg\n";

const std::string& CMOXCLIEditgroup::Help() {
    // The category and command lists are a literal of their own, apart from those of addgroup, and
    // the parser does not read them. A new command name has to be entered in both help texts by
    // hand.
    static const std::string help =
        BuildHelp(kUsage, "Edit a security group.",
                  "GroupName: Security group name.\n"
                  "-d:   Description of the security group.\n"
                  "-h:   Display online help for this command.\n"
                  "-n:   Notes about the security group.\n"
                  "-s:   Commands to enable for the security group.\n"
                  "      Enter the command category followed by + and the command.\n"
                  "      Categories and commands are:\n"
                  "       General category: LoginViaGUI, LoginViaCLI, LoginViaZAZO,\n"
                  "         LoginViaMSOfficeIntegration, LoginViaAPI, LoginViaWeb,\n"
                  "         EditVUDurIntegration, AddRemoveLabelFiles, GenerateReports,\n"
                  "         EditOwnEmailNotifications, ViewOwnCommittedChangelists,\n"
                  "         AddEditPrivateFilters, AddEditPrivateReports, AddExternalReports,\n"
                  "         EditOwnComments, ModifyShelves\n"
                  "       Admin category: EditServerOptions, CreateMainlineBranch,\n"
                  "         RemoveMainlineBranch, RenameMainlineBranch, VoidCheckOut, \n"
                  "         LockDatabase, ManageShadowFolders, ManageTriggers, ManageMailQueue,\n"
                  "         EditOthersPendingChangelists, ViewAllCommittedChangelists,\n"
                  "         EditCustomFields, ModifyWorkflowStates,\n"
                  "         OverrideWorkflow, ManagePublicFilters, EditOtherUsersPrivateFilters,\n"
                  "         ManagePublicReports, EditOtherUsersPrivateReports,\n"
                  "         EditProxyServerSettings, ManageLabels, DeleteLabels,\n"
                  "         EditOtherUsersComments, EditOtherUsersShelves,\n"
                  "         EditOtherAuthorsCodeReviews, DeleteCodeReviews,\n"
                  "         AnalyzeDatabase, RepairDatabase, ExportRepositoryToMainline\n"
                  "       Users category: Retrieve, View, Edit, Delete, EditOwnIntegrationSettings\n"
                  "       Security Groups category: Add, View, Edit, Delete\n"
                  "       Files category: RepoListVisible, Add, Remove, Destroy, Get,\n"
                  "         CheckIn/Out, ChangeType, ChangeProperties, Rename, History,\n"
                  "         ShareFiles, BreakShares, SetCustomFieldValues, ChangeState, Move\n"
                  "       Branch category: CreateBaseline, CreateWorkspace, CreateSnapshot,\n"
                  "         ChangeBranchAttributes, ChangeBranchType, History, Delete, Destroy,\n"
                  "         DestroyOthersWS, IgnoreSecurityInBranchMaintenance, Promote, Rebase,\n"
                  "         DuplicateChanges, RollbackPromoteRebase, Rename, Freeze, \n"
                  "         ManageBranchIndexes\n"
                  "-u:   Usernames to add to or delete from the security group.\n"
                  "      Enter + before the username to add the user to the group or - to delete\n"
                  "      the user from the group.\n") +
        std::string(
            "Examples:\n"
            "      tmox editgroup Developer -susers+retrieve   Enable the Retrieve User\n"
            "                                                   command in the Users\n"
            "                                                   category for the Developer\n"
            "                                                   security group.\n"
            "      tmox editgroup Tester -susers-delete        Disable the Delete command in\n"
            "                                                   the Users category for the\n"
            "                                                   Tester security group.\n"
            "      tmox editgroup QA -sadmin-all:users+all     Disable all commands in the\n"
            "                                                   Admin category and enable\n"
            "                                                   all commands in the Users\n"
            "                                                   category for the QA\n"
            "                                                   security group.\n"
            "      tmox editgroup Developer -u+joesmith        Add joesmith to the Developer\n"
            "                                                   security group.\n"
            "      tmox editgroup Developer -u-joesmith        Delete joesmith from the\n"
            "                                                   Developer security group.\n");
    return help;
}

const char* const CMOXCLILsgroup::kUsage =
    "tmox lsgroup [GroupName] [-d] [-fBranch1:Repository1 [-fBranch2:Repo2 ...]] \n"
    " [-h] [-n] [-s[Category1[:Category2...]]] [-u] " TMOX_CLI_USER_OPTION_PARAMETER " \n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: lg\n";

const std::string& CMOXCLILsgroup::Help() {
    // Describes -d, -n and -u as switches that take no text, unlike the -d, -n and -u of addgroup
    // and editgroup, which carry values.
    static const std::string help =
        BuildHelp(kUsage, "Display information about a security group.",
                  "GroupName: Security group name.\n"
                  "-d:   Display security group description.\n"
                  "-f:   Branch and repository to view security for.\n"
                  "-h:   Display online help for this command.\n"
                  "-n:   Display notes about the security group.\n"
                  "-s:   Display enabled commands for the security group.\n"
                  "-u:   Display all users in the security group.\n") +
        std::string(
            "Examples:\n"
            "      tmox lsgroup QA -fv1:/MOX              Display the repository security\n"
            "                                              settings for the QA security\n"
            "                                              group in the v1 branch for the\n"
            "                                              MOX repository.\n"
            "      tmox lsgroup Developer -s              Display enabled commands in all\n"
            "                                              categories for the Developer\n"
            "                                              security group.\n"
            "      tmox lsgroup Developer -susers         Display enabled commands in the\n"
            "                                              Users category for the Developer\n"
            "                                              security group.\n"
            "      tmox lsgroup Developer -sadmin:users   Display enabled commands in the\n"
            "                                              Admin and Users categories for\n"
            "                                              the Developer security group.\n"
            "      tmox lsgroup Developer -u              Display all users in the Developer\n"
            "                                              security group.\n");
    return help;
}

const char* const CMOXCLIRenameGroup::kUsage =
    "tmox renamegroup currentName newName [-h] \n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n";

const std::string& CMOXCLIRenameGroup::Help() {
    static const std::string help = BuildHelp(kUsage, "Rename a security group.",
                                              "currentName: Current security group name.\n"
                                              "newName: New security group name.\n"
                                              "-h:   Display online help for this command.\n");
    return help;
}

const char* const CMOXCLIRmgroup::kUsage =
    "tmox rmgroup GroupName [-h] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: rg\n";

const std::string& CMOXCLIRmgroup::Help() {
    static const std::string help = BuildHelp(kUsage, "Delete a security group.",
                                              "GroupName: Security group name.\n"
                                              "-h:   Display online help for this command.\n");
    return help;
}

// The client options are read while the object is constructed, and so before Parse looks at an
// argument.
CMOXCLIAddgroup::CMOXCLIAddgroup() { RetrieveClientOptions(); }
CMOXCLIEditgroup::CMOXCLIEditgroup() { RetrieveClientOptions(); }
CMOXCLILsgroup::CMOXCLILsgroup() { RetrieveClientOptions(); }
CMOXCLILsgroup::~CMOXCLILsgroup() = default;
CMOXCLIRenameGroup::CMOXCLIRenameGroup() { RetrieveClientOptions(); }
CMOXCLIRmgroup::CMOXCLIRmgroup() { RetrieveClientOptions(); }

// ================================================================ addgroup / editgroup

bool CMOXCLIGroupChange::ParseGroupChange(const CZQStringList& list, const char* command, const char* usage,
                                          const std::string& help, const char* descriptionName,
                                          const char* noteName) {
    BeginParse(command);
    // Positions in the list count from 1, and the command's own arguments start at 3: in "tmox
    // addgroup QA -dText" the name QA is at 3 and the options begin at 4.
    const CZQString* first = list.GetStringAt(3);
    if (!first) {
        m_message.Append(kAtLeast1Parameter);
        return FailParse(usage, false);
    }
    // The name has a fixed place, so a dash here can only be a request for help or an error. "tmox
    // addgroup -dText QA" is refused although a name follows later.
    if (StartsWithDash(first)) {
        if (OptionLetter(*first) == 'h') {
            // Returning false after SetHelp stops the command without adding an error to
            // m_message.
            SetHelp(help.c_str());
            return false;
        }
        m_message.Append("The first input parameter must be a group name.\n");
        return FailParse(usage, false);
    }
    if (!PU::ParseString(*first, "group name", m_groupName, m_message)) return FailParse(usage, false);

    // The name was already taken from position 3, so a bare word met while the options are read is
    // one too many.
    const WordHandler word = [this](const CZQString&) {
        m_message.Append(kTooManyGroupNames);
        return false;
    };
    // Reading starts at 4 because position 3 was used up as the group name. The names for -d and
    // -n come from the caller, as the two commands spell them differently.
    return ParseOptionTable(
        list, 4,
        {
            OptText('d', descriptionName, m_description),
            OptText('n', noteName, m_note),
            OptCall('s',
                    [&](const CZQString& value) {
                        // One -s value can fill both lists: "-sadmin-all:users+all" revokes in the
                        // Admin category and grants in the Users category.
                        return PU::ParseAddDelCmd(value, m_commandsToGrant, m_commandsToRevoke, m_message);
                    }),
            OptCall('u',
                    [&](const CZQString& value) {
                        // Works like -s: by the usage text, + before a name adds the user and -
                        // takes the user out, so a single -u can fill both lists.
                        return PU::ParseAddDelUser(value, m_usersToAdd, m_usersToRemove, m_message);
                    }),
        },
        word, help, usage);
}

// Sends the parsed change in one request for both commands. isNew tells the server side call
// whether to create the group, and it also decides whether the users to remove are considered at
// all.
bool CMOXCLIGroupChange::SendGroupChange(bool isNew) {
    // Every named user must exist before anything changes on the server.
    if (!AreUsersExisting(m_usersToAdd)) return false;
    // A group that is being created has no members yet, so names to remove are neither checked
    // here nor copied into the request below.
    if (!isNew && !AreUsersExisting(m_usersToRemove)) return false;
    CMOXSecurityGroupChange change;
    change.name = m_groupName;
    change.isNew = isNew;
    change.description = m_description;
    change.note = m_note;
    change.usersToAdd.AddStringListToList(m_usersToAdd);
    if (!isNew) change.usersToRemove.AddStringListToList(m_usersToRemove);
    // The command lists are passed by address while the user names are added to lists inside the
    // change. The members must therefore stay unaltered until MOXSaveSecurityGroup has returned.
    change.commandsToGrant = &m_commandsToGrant;
    change.commandsToRevoke = &m_commandsToRevoke;
    CMOXCLITransferChannel channel;
    return Told(MOXSaveSecurityGroup(channel, change), m_message);
}

bool CMOXCLIAddgroup::Parse(const CZQStringList& list) {
    // Differs from editgroup only in the command name, the texts and the capital letters of the
    // two option names.
    return ParseGroupChange(list, "addgroup", kUsage, Help(), "Description", "Note");
}

bool CMOXCLIAddgroup::ProcessCommand() { return SendGroupChange(true); }

bool CMOXCLIEditgroup::Parse(const CZQStringList& list) {
    return ParseGroupChange(list, "editgroup", kUsage, Help(), "description", "note");
}

bool CMOXCLIEditgroup::ProcessCommand() { return SendGroupChange(false); }

// ================================================================ lsgroup

bool CMOXCLILsgroup::Parse(const CZQStringList& list) {
    // This returns before BeginParse, with the display switches and the branch list as they were
    // set at construction.
    if (list.GetCount() < 3) return true;  // every group, names only
    BeginParse("lsgroup");
    bool haveName = false;

    // Here the name may stand before, between or after the options, unlike in addgroup, so
    // haveName has to remember whether one was seen. It is captured by reference and must outlive
    // the parsing call below.
    const WordHandler word = [this, &haveName](const CZQString& w) {
        if (haveName) {
            m_message.Append(kTooManyGroupNames);
            return false;
        }
        haveName = true;
        return PU::ParseString(w, "security group", m_groupName, m_message);
    };
    return ParseOptionTable(list, 3,
                            {
                                OptYesNo('d', "description", m_showDescription),
                                OptCall('f',
                                        [&](const CZQString& value) {
                                            // Fills two lists that DisplayRepositorySecurity reads
                                            // as pairs by position: "-fv1:/MOX" has to leave v1
                                            // and /MOX at the same index. Code that adds to one
                                            // list must add to the other.
                                            return PU::ParseBranchRepositoryList(value, m_branches,
                                                                                 m_repositories, m_message);
                                        }),
                                OptYesNo('n', "note", m_showNote),
                                OptYesNo('u', "user", m_showUsers),
                                OptCall('s',
                                        [&](const CZQString& value) {
                                            bool ok = true;
                                            // Set before the value is looked at, because a bare -s
                                            // is valid: it leaves m_categories empty, and
                                            // FormatCommandCategories takes an empty filter to
                                            // mean all categories.
                                            m_showCommands = true;
                                            if (!value.IsEmpty())
                                                ok = PU::ParseCmdGroup(value, m_categories, m_message);
                                            return ok;
                                        }),
                            },
                            word, Help(), kUsage);
}

// Writes the keywords two to a line, with further lines indented to the value column. The position
// decides the separator: an even position follows on the same line, an odd one after the first
// starts a new line. Five keywords give lines of two, two and one, with no line break after the
// last.
void CMOXCLILsgroup::AppendKeywordPairs(const CZQStringList& keywords, CZQString& out) {
    for (uint32_t i = 1; i <= keywords.GetCount(); ++i) {
        const CZQString* keyword = keywords.GetStringAt(i);
        if (!keyword) continue;
        if (i > 1) out.Append(i % 2 == 0 ? ", " : (std::string(",\n") + kBlanks26).c_str());
        out.Append(*keyword);
    }
}

// Writes one block per category, with the label first and the command keys wrapped after it. Keys
// are grouped only by noticing that the category changed, so the sort must bring the ids of one
// category together. No line break is written at the end; the caller adds it.
void CMOXCLILsgroup::FormatCommandCategories(const CAdvDynamicArray& ids, const CZQStringList& filter,
                                             CZQString& out) {
    // The sort reorders the array it is given and ids is const, so the work is done on a copy.
    CAdvDynamicArray sorted(4);
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) sorted.AddUInt32(ids.GetUInt32At(i));
    CMOXSecurity::SortCmdsInArray(sorted);
    CZQString current;
    bool wroteLine = false;
    uint32_t counter = 0;
    bool havePrevious = false;
    uint32_t previous = 0;
    for (uint32_t i = 1; i <= sorted.GetCount(); ++i) {
        const uint32_t id = sorted.GetUInt32At(i);
        // Sorting puts equal ids next to each other, so comparing with the previous one drops
        // every repeat. The separate flag is needed because previous starts at 0, and without it
        // an id of 0 in first place would be taken for a repeat.
        if (havePrevious && id == previous) continue;
        havePrevious = true;
        previous = id;
        CZQString category, key, text;
        // An id that has no category and key in the mapping is passed over, so it never appears in
        // the list.
        if (!CMOXSecurity::MapCmdIdToCategoryCmdStr(id, category, key, text)) continue;
        // With no filter every category passes; otherwise the category must be one of those named
        // with -s.
        if (filter.GetCount() > 0 && !filter.IsStringInList(category, true)) continue;
        // wroteLine covers the first key, when there is no current category to compare with and no
        // earlier line to end.
        if (!wroteLine || category.Compare(current, false) != 0) {
            if (wroteLine) out.Append("\n");
            CZQString label("  ");
            label.Append(category);
            label.Append(":");
            out.Append(Padded(label, kLabelWidth).c_str());
            // 26 columns of label plus 2 for the ", " that would come before a second key, giving
            // 28. A second key of up to 51 characters then passes the test below.
            counter = kLabelWidth + 2;
            current = category;
            wroteLine = true;
        } else if (counter != 0 && counter + key.GetCharLength() <= 79) {
            out.Append(", ");
            counter = 0;
        } else {
            out.Append(",\n");
            out.Append(kBlanks26);
            counter = key.GetCharLength() + kLabelWidth + 2;
        }
        out.Append(key);
    }
}

// Turns the group's user ids into names with a request of its own. If that fails, the text goes to
// m_message and the Users line is ended without names; nothing is returned, so the listing goes on
// with the rest of the group.
void CMOXCLILsgroup::AppendUsers(const CMOXSecurityGroup& group) {
    m_helpOut.Append(Label(" Users:").c_str());
    const CAdvDynamicArray& ids = group.GetUserIds();
    // A group without users needs no request; its line consists of the label alone.
    if (ids.GetCount() > 0) {
        CMOXCLITransferChannel channel;
        CMOXUserSummaries summaries;
        CMOXResult listed = MOXGetUserSummariesOf(channel, ids, summaries);
        // A reply that arrived but is marked incomplete is handled as a failure, so a partial list
        // of members is never printed as if it were the full one.
        if (listed.Ok() && !summaries.complete) listed = CMOXResult::WrongReply();
        if (listed.Ok()) {
            bool firstName = true;
            for (const CMOXUserSummaryEntry& user : summaries.users) {
                // A server that ignores the ids answers with every user.
                bool member = false;
                // The search stops at the first match. Names are printed in the order of the
                // reply, not in the order of the group's ids.
                for (uint32_t i = 1; i <= ids.GetCount() && !member; ++i)
                    member = ids.GetUInt32At(i) == user.m_recordId;
                if (!member) continue;
                if (!firstName) m_helpOut.Append(", ");
                m_helpOut.Append(user.m_userName);
                firstName = false;
            }
        } else {
            m_message.Append(listed.TextOrDefault());
        }
    }
    m_helpOut.Append("\n");
}

// Prints the groups one after the other, always with the name and with the other parts as the
// options ask. Only a failure to get the group list makes it return false; failures in the parts
// for users and repositories are told through m_message.
bool CMOXCLILsgroup::ProcessCommand() {
    EmptyBuffers();
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXSecurityGroupList> groups;
    if (!Told(MOXGetSecurityGroups(channel, groups, m_groupName), m_message)) return false;
    // A successful call may leave groups empty, which counts as no groups: nothing is printed and
    // the command succeeds.
    const uint32_t count = groups ? groups->GetCount() : 0;
    for (uint32_t i = 1; i <= count; ++i) {
        const CMOXSecurityGroup* group = groups->FetchMOXSecurityGroupAt(i);
        if (!group) continue;
        m_helpOut.Append(Label("Group name:").c_str());
        m_helpOut.Append(group->m_name);
        m_helpOut.Append("\n");
        if (m_showDescription) {
            m_helpOut.Append(Label(" Description:").c_str());
            m_helpOut.Append(group->m_description);
            m_helpOut.Append("\n");
        }
        if (m_showNote) {
            m_helpOut.Append(Label(" Note:").c_str());
            m_helpOut.Append(group->m_notes);
            m_helpOut.Append("\n");
        }
        if (m_showUsers) AppendUsers(*group);
        if (m_showCommands) {
            m_helpOut.Append(" Command Category and its Enabled Commands:\n");
            CZQString lines;
            // The lines carry their own category labels and lack a final line break, which is
            // added after them.
            FormatCommandCategories(group->GetCommandIds(), m_categories, lines);
            m_helpOut.Append(lines);
            m_helpOut.Append("\n");
        }
        if (m_branches.GetCount() > 0) DisplayRepositorySecurity(group->m_name, *group);
        // Flushing inside the loop sends out each finished group before the requests for the next
        // one are made.
        FlushOutput();
    }
    return true;
}

// Shows which file commands the group has in the repositories given with -f. The overrides of the
// group are fetched by name; each one that fits a requested pair is printed, and if there are none
// at all the server level settings may be printed instead.
void CMOXCLILsgroup::DisplayRepositorySecurity(const CZQString& groupName, const CMOXSecurityGroup& listed) {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXSecurityGroupDetail> detail;
    std::unique_ptr<CMOXBranchesWithSpecificSecurity> specificBranches;
    if (!Told(MOXGetSecurityGroupDetail(channel, groupName, detail, specificBranches), m_message)) return;
    // The cast gives both arms the same type, so group refers to an existing object and nothing is
    // copied. The entry from the group list stands in when no detail was delivered.
    const CMOXSecurityGroup& group = detail ? static_cast<const CMOXSecurityGroup&>(*detail) : listed;
    const uint32_t entries = detail ? detail->GetOverrides().GetCount() : 0;
    const uint32_t specific = specificBranches ? specificBranches->GetCount() : 0;
    if (entries == 0) {
        // The group has no overrides in the detail, yet branches with specific security were
        // reported, so the sentence about server level settings is not printed and the output gets
        // nothing for this group.
        if (specific != 0) return;
        m_helpOut.Append(" The group is using the server level security settings.\n");
        m_helpOut.Append(Label("  Enabled Files Commands:").c_str());
        CZQStringList keywords;
        const CAdvDynamicArray& ids = group.GetCommandIds();
        for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
            const uint32_t id = ids.GetUInt32At(i);
            // Only neighbours are compared, so this drops a repeat that directly follows its
            // equal. Position 1 has no neighbour before it, hence the test on i.
            if (i > 1 && id == ids.GetUInt32At(i - 1)) continue;
            CZQString category, key, text;
            if (!CMOXSecurity::MapCmdIdToCategoryCmdStr(id, category, key, text)) continue;
            // Of all the group's commands only those on files matter for a repository; the rest
            // are left to the -s listing.
            if (category.Compare(kFilesCategory, false) == 0) keywords.AddStringToList(key);
        }
        CZQString line;
        AppendKeywordPairs(keywords, line);
        m_helpOut.Append(line);
        m_helpOut.Append("\n");
        return;
    }
    // detail cannot be null from here on, because a nonzero entries was read from it.
    const CMOXSecurityGroupDetail::CSecurityOverrideList& list = detail->GetOverrides();
    for (uint32_t e = 1; e <= list.GetCount(); ++e) {
        const CMOXSecurityGroupDetail::CSecurityOverride* entry = list.FetchItemAt(e);
        if (!entry) continue;
        // An override for all branches carries a reserved id instead of a real branch, so there is
        // no name to look up and the branch comparison further down is left out for it.
        const bool allBranches = entry->m_branchId == kMOXAllBranchesID;
        CZQString branchName;
        // If the id cannot be turned into a name, the override cannot be matched with a branch
        // from the command line and is skipped without a message.
        if (!allBranches && !GetBranchName(entry->m_branchId, entry->m_path, branchName)) continue;
        // Bounded by both lists, as a pair needs a branch and a repository. Each match prints its
        // own block: if the group has one override for all branches and one for v1 in /MOX,
        // "-fv1:/MOX" prints both. A pair that matches nothing prints nothing.
        for (uint32_t p = 1; p <= m_branches.GetCount() && p <= m_repositories.GetCount(); ++p) {
            const CZQString* branch = m_branches.GetStringAt(p);
            const CZQString* repository = m_repositories.GetStringAt(p);
            if (!branch || !repository) continue;
            if (!allBranches && branchName.Compare(*branch, true) != 0) continue;
            if (entry->m_path.Compare(*repository, true) != 0) continue;
            if (allBranches) {
                m_helpOut.Append(
                    " The group is using the security settings for all branches in the repository.\n");
            } else {
                m_helpOut.Append(" The group is using the following branch specific security settings.\n");
                m_helpOut.Append(Label("  Branch:").c_str());
                m_helpOut.Append(*branch);
                m_helpOut.Append("\n");
            }
            m_helpOut.Append(Label("  Repository:").c_str());
            m_helpOut.Append(*repository);
            m_helpOut.Append("\n");
            m_helpOut.Append(Label("  Enabled Files Commands:").c_str());
            CZQStringList keywords;
            // Collects the words for the bits that are set, in table order. A mask of 0x1B is 0x1
            // + 0x2 + 0x8 + 0x10 and gives RepoListVisible, Add, Get and CheckIn, which
            // AppendKeywordPairs puts on two lines.
            for (const PermissionKeyword& permission : kPermissionKeywords)
                if (entry->m_permissions.GetBits() & permission.bit)
                    keywords.AddStringToList(permission.keyword);
            CZQString line;
            AppendKeywordPairs(keywords, line);
            m_helpOut.Append(line);
            m_helpOut.Append("\n");
        }
    }
}

// Finds a branch name by its id in the branch list of the repository's mainline. The list is kept
// between calls, so overrides under the same mainline cost one request when it succeeds. Returns
// false and leaves name alone if the id is not found.
bool CMOXCLILsgroup::GetBranchName(uint32_t branchId, const CZQString& repository, CZQString& name) {
    CZQString mainline;
    GetMainlineBranchFromFullRepoPath(repository, mainline);
    // A new list is requested only when none is held yet or when the held one belongs to another
    // mainline.
    if (!mainline.IsEmpty() && (!m_cachedBranches || mainline.Compare(m_cachedMainline, true) != 0)) {
        CMOXCLITransferChannel channel;
        CMOXBranchListQuery query;
        query.repository = mainline;
        CMOXBranchListing listing;
        // The list and the mainline it belongs to are replaced together, and only by a complete
        // reply. Setting one without the other would make the test above trust a list from a
        // different mainline.
        if (MOXGetBranchListing(channel, query, listing).Ok() && listing.complete) {
            m_cachedMainline = mainline;
            m_cachedBranches = std::move(listing.branches);
        }
    }
    if (!m_cachedBranches) return false;
    for (uint32_t i = 1; i <= m_cachedBranches->GetCount(); ++i) {
        const CMOXBranch* branch = m_cachedBranches->FetchMOXBranchAt(i);
        if (branch && branch->GetDBRecordID() == branchId) {
            name = branch->m_name;
            return true;
        }
    }
    return false;
}

// ================================================================ renamegroup

bool CMOXCLIRenameGroup::Parse(const CZQStringList& list) {
    BeginParse("renamegroup");
    const uint32_t count = list.GetCount();
    // Fewer than four entries means that two names cannot both be present, so the only argument
    // worth looking at is a request for help.
    if (count < 4) {
        const CZQString* only = list.GetStringAt(3);
        if (only && OptionLetter(*only) == 'h') {
            SetHelp(Help().c_str());
            return false;
        }
        m_message.Append(kAtLeast3ParametersAre);
        return FailParse(kUsage, false);
    }
    bool haveCurrent = false, haveNew = false;
    // Only the first and second arguments may be the names.
    const WordHandler names = [&](const CZQString& word) {
        // The handler receives just the word, so its place in the list is looked up again.
        // Positions 3 and 4 may hold names; a bare word after them is answered as a misplaced
        // option.
        const uint32_t index = ArgumentIndex(list, word);
        if (index > 4) return ExpectedOptionWord()(word);
        // The first accepted word becomes the current name and the second the new one. If position
        // 3 holds an option and position 4 a word, that word is the current name, and the check
        // after the loop reports the missing NewName.
        const bool isNew = haveCurrent;
        CZQString& name = isNew ? m_newName : m_currentName;
        const bool ok = PU::ParseString(word, isNew ? "NewName" : "CurrentName", name, m_message);
        // Blanks around the names are removed here, so the comparison of the two names below sees
        // the trimmed texts.
        name.StripWhiteSpace();
        if (ok) (isNew ? haveNew : haveCurrent) = true;
        return ok;
    };
    // The table is empty because the command adds no options of its own. The loop's result is
    // taken directly, since the names still have to be checked once all arguments have been read.
    const LoopResult result = RunOptionTable(list, 3, {}, names, Help());
    if (result == kLoopHelp) return false;
    const bool failed = result == kLoopFailed;
    if (!failed) {
        if (haveCurrent && haveNew) {
            if (m_currentName.Compare(m_newName, false) != 0) return true;
            m_message.Append("NewName cannot be the same as CurrentName.\n");
        } else if (haveCurrent) {
            m_message.Append("the NewName argument is required.\n");
        } else if (haveNew) {
            m_message.Append("the CurrentName argument is required.\n");
        } else {
            m_message.Append("both the CurrentName and NewName arguments are required.\n");
        }
    }
    // Reached after a failed loop as well as after a failed name check; help and success have
    // returned before.
    return FailParse(kUsage, true);
}

bool CMOXCLIRenameGroup::ProcessCommand() {
    // Checked before the channel is made, so a name that is too long is refused without a request.
    if (m_newName.GetLength() > kMaxGroupNameBytes) {
        m_message.Append("The maximum length for a group name is 32 characters.");
        return false;
    }
    CMOXCLITransferChannel channel;
    return CheckResult(MOXRenameSecurityGroup(channel, m_currentName, m_newName));
}

// ================================================================ rmgroup

bool CMOXCLIRmgroup::Parse(const CZQStringList& list) {
    BeginParse("rmgroup");
    const CZQString* first = list.GetStringAt(3);
    // The same opening steps as for adding or editing a group: a name is required at position 3,
    // and a dash there is accepted only for help.
    if (!first) {
        m_message.Append(kAtLeast1Parameter);
        return FailParse(kUsage, false);
    }
    if (StartsWithDash(first)) {
        if (OptionLetter(*first) == 'h') {
            SetHelp(Help().c_str());
            return false;
        }
        m_message.Append("The first input parameter must be a group name.\n");
        return FailParse(kUsage, false);
    }
    if (!PU::ParseString(*first, "group name", m_groupName, m_message)) return FailParse(kUsage, false);
    const WordHandler word = [this](const CZQString&) {
        m_message.Append(kTooManyGroupNames);
        return false;
    };
    // Nothing but the name is specific to this command, so the table is empty and any further bare
    // word is refused by the handler.
    return ParseOptionTable(list, 4, {}, word, Help(), kUsage);
}

bool CMOXCLIRmgroup::ProcessCommand() {
    CMOXCLITransferChannel channel;
    // The group is removed with this single request and no question is asked first. If the call
    // fails, its text goes to m_message and the command returns false.
    return Told(MOXRemoveSecurityGroup(channel, m_groupName), m_message);
}
