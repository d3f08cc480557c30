/*
 * Turns the command lines that create, remove, rename, restore and upgrade branches into requests
 * to the server. Each command works in two steps that share its member fields: Parse reads the
 * words from position 3 of the list onward into the fields, and ProcessCommand builds a request
 * from them and sends it over a transfer channel that lives only for that call. Parse therefore
 * has to succeed first, since ProcessCommand does not repeat its checks. Failures of either step
 * end up as text in m_message with a false result. A user who answers no to a confirmation gets
 * true, with nothing changed on the server.
 */
#include "cli/CMOXCLIMkbranch.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/CMOXCLIBranchProperty.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/MOXBranchChanges.h"
#include "cli/vr_outstream.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQPathHelpers.h"
#include "comms/CMOXCommsConversion.h"

namespace {

using PU = CMOXCLIParseUtils;
using CMOXCLIPathUtils::Std;
using CMOXCLIPathUtils::Z;

// True for success; a failure goes into the command's message text as a
// communication message about path and branch.
bool Told(CMOXCLICommand& command, const CMOXResult& result, const CZQString& path, const CZQString& branch) {
    // Success leaves the message text untouched, so a caller can return this result directly as
    // the result of its ProcessCommand.
    if (result.Ok()) return true;
    command.AddCommunicationMessage(result.status, result.text, path, branch, CZQString());
    return false;
}

// The text before the first "/" (leading separators dropped first when
// dropLeading is set).
CZQString RootOf(const CZQString& path, bool dropLeading) {
    // With "/Main/lib" and dropLeading set, the result is "Main". Without dropLeading the first
    // slash is at position 0, so the same path gives an empty string. A path without any "/" comes
    // back whole.
    std::string s = Std(path);
    if (dropLeading)
        while (!s.empty() && (s.front() == '/' || s.front() == '\\')) s.erase(0, 1);
    const size_t slash = s.find('/');
    if (slash != std::string::npos) s.resize(slash);
    return Z(s);
}

// Strips spaces and tabs at both ends and leaves inner ones: for "  a b" followed by a tab, b is 2
// and e is 4, so three characters, "a b", remain. A value of blanks only becomes empty, which lets
// the callers' IsEmpty checks catch it.
CZQString Trimmed(const CZQString& value) {
    std::string s = Std(value);
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return CZQString();
    const size_t e = s.find_last_not_of(" \t");
    return Z(s.substr(b, e - b + 1));
}

bool Holds(const CZQString& value, char c) { return Std(value).find(c) != std::string::npos; }

// The repository of the current directory's metadata file; false (hasFile
// telling whether there is one) when there is none.
bool WorkDirRepository(CZQString& repository, bool& hasFile) {
    // Cleared first so that every early return reports no file. A true hasFile with a false result
    // means that the file exists but gave no repository; restorebranch words its error message by
    // this difference.
    hasFile = false;
    CZQString cwd;
    if (!zq_getcwd(cwd)) return false;
    CMOXClientHiddenFile metadata(cwd);
    if (!metadata.DoesHiddenFileExist()) return false;
    hasFile = true;
    CZQString branch;
    // The branch is read only because the call delivers both values; it is dropped here. An empty
    // repository counts as a failure even when the read itself succeeded.
    return metadata.GetMOXBranchAndRepository(branch, repository) && !repository.IsEmpty();
}

// The message text wrapped for the console.
void Rewrap(CZQGrowString& message) {
    // The text is copied first because message is both the source and the target of the wrapping.
    // The whole message is replaced, including anything that was in it before the last failure.
    CZQString copy(message), wrapped;
    CMOXCLICommand::FormatOutput(copy, wrapped);
    message = wrapped;
}

}  // namespace

// ---------------------------------------------------------------- shared

bool CMOXCLIBranchAdminCommand::CommentLongEnough(const CZQString& comment, int16_t minimum,
                                                  CZQGrowString& message) {
    // The length is compared as a signed number, so a minimum of zero or below accepts an empty
    // comment.
    if (static_cast<int32_t>(comment.GetLength()) >= minimum) return true;
    // The longest text, with a six-character number such as -32768, takes 67 characters and the
    // terminator, so 96 bytes hold it.
    char text[96];
    std::snprintf(text, sizeof text, "      You must specify a comment of character length %d or more", minimum);
    // Assigns rather than appends: earlier message text is replaced by this one.
    message = text;
    return false;
}

// Checks the word at position 3 without storing it; the caller's word handler reads the same word
// again when the option table runs from position 3. A null result means that Parse must return
// false, either because help was asked for or because an error message was set. The returned
// pointer refers to the list's own string, so it is valid only as long as the list.
const CZQString* CMOXCLIBranchAdminCommand::FirstWord(const CZQStringList& list, const std::string& help,
                                                      const char* usage, const char* notAWord) {
    const CZQString* first = list.GetStringAt(3);
    if (!first) {
        m_message.Append(kAtLeast1Parameter);
        FailParse(usage, false);
        return nullptr;
    }
    // Tested before the general option check below, which would otherwise reject "-h" as a word
    // that is not a name.
    if (OptionLetter(*first) == 'h') {
        SetHelp(help.c_str());
        return nullptr;
    }
    // Any word beginning with "-" is an option, a lone "-" included: never a
    // branch's name.
    if (OptionLetter(*first) != 0 || (first->GetLength() > 0 && first->GetSafeStringPtr()[0] == '-')) {
        m_message.Append(notAWord);
        FailParse(usage, false);
        return nullptr;
    }
    return first;
}

// The result is false in every case, so a word handler can report a stray word and refuse it in a
// single return statement.
bool CMOXCLIBranchAdminCommand::ExpectedOption(const CZQString& word) {
    m_message.Append("Expected option but found \"");
    m_message.Append(word);
    m_message.Append("\".\n");
    return false;
}

// ---------------------------------------------------------------- mkbranch

const char* const CMOXCLIMkbranch::kUsage =
    "tmox mkbranch Branch Repo1[:Repo2:...] [-xbBranchName|-xrRepo3[:Repo4:...]]\n"
    " [-bParentBranch] [-ccComment|-cpCommentPath|-c-] [-fdefault|-fcopyparent]\n"
    " [-h] [-lLabel] [-sworkspace|-sbaseline|-ssnapshot] [-tTimeStamp] [-i]\n"
    " [-aStateID] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: mb\n";
const char* const CMOXCLIMkbranch::kPurpose = "Create a new branch.";
const char* const CMOXCLIMkbranch::kEntries =
    "Branch:   New branch name.\n"
    "Repo1:    Full path of the repository that the new branch contains. Separate\n"
    "          several repositories with colons.\n"
    "-x:   Include and exclude the same repositories as another branch (-xb), or\n"
    "      exclude the listed repositories (-xr).\n"
    "-b:   Parent branch. If not specified, the mainline branch is used.\n"
    TMOX_CLI_COMMENT_ENTRY
    "-f:   Custom field values of the new branch's files: default values\n"
    "      (default) or the values of the parent branch (copyparent).\n"
    "-h:   Display online help for this command.\n"
    "-l:   Label. Only the files of the parent branch with this label are copied.\n"
    "-s:   Branch type: workspace (the default), baseline or snapshot.\n"
    "-t:   Timestamp (yyyymmddhh:mm:ss, local time). The file versions of that\n"
    "      time are copied.\n"
    "-i:   Do not include removed files (with -l or -t).\n"
    "-a:   Workflow state ID. Only the latest file version in this state is\n"
    "      copied.\n";

CMOXCLIMkbranch::CMOXCLIMkbranch() { RetrieveClientOptions(); }

CMOXCLIMkbranch::~CMOXCLIMkbranch() = default;

// Creates the template on first use. A null m_template therefore means that neither several
// repositories nor -x were given, and FillBranch relies on that to send a request without a
// template.
CMOXBranchTemplate& CMOXCLIMkbranch::Template() {
    if (!m_template) m_template.reset(new CMOXBranchTemplate());
    return *m_template;
}

bool CMOXCLIMkbranch::Parse(const CZQStringList& list) {
    BeginParse("mkbranch");
    const std::string help = BuildHelp(kUsage, kPurpose, kEntries);
    // The count is unsigned, so subtracting 2 from a shorter list would wrap round to a huge
    // number and pass the check below. "tmox mkbranch Dev Main" has four words and gives 2, with
    // the arguments at positions 3 and 4.
    const uint32_t count = list.GetCount() >= 2 ? list.GetCount() - 2 : 0;
    // The count comes first: "-h" alone is one argument too few.
    if (count < 2) {
        m_message.Append(kAtLeast2Parameters);
        return FailParse(kUsage, false);
    }
    const CZQString* first = list.GetStringAt(3);
    if (OptionLetter(*first) == 'h') {
        SetHelp(help.c_str());
        return false;
    }
    if (OptionLetter(*first) != 0) {
        m_message.Append("The first input parameter must be a new branch name.\n");
        return FailParse(kUsage, false);
    }
    // The count check above guarantees that position 4 exists, so the pointer can be dereferenced
    // without a null test.
    const CZQString& second = *list.GetStringAt(4);
    if (OptionLetter(second) == 'h') {
        SetHelp(help.c_str());
        return false;
    }
    if (OptionLetter(second) != 0) {
        m_message.Append("The second input parameter must be a repository name or a list of repository names.\n");
        return FailParse(kUsage, false);
    }
    if (!PU::ParseString(*first, "new branch", m_newBranch, m_message)) return FailParse(kUsage, false);
    // The colon separates entries in repository lists, and the double quote is refused just below.
    // Both tests run on the parsed name, not on the raw word.
    if (Holds(m_newBranch, ':')) {
        m_message.Append("Branch name cannot contain colon character.\n");
        return FailParse(kUsage, false);
    }
    if (Holds(m_newBranch, '"')) {
        m_message.Append("Branch name cannot contain double quote character.\n");
        return FailParse(kUsage, false);
    }
    // One repository is kept in m_repository alone. Several go into the template's included list
    // and leave m_repository empty, which FillBranch later takes as the sign to work out a common
    // base path.
    CZQStringList repositories;
    if (!PU::ParseRepositoryList(second, "repository", repositories, m_message)) return FailParse(kUsage, false);
    if (repositories.GetCount() == 1) {
        m_repository = *repositories.GetStringAt(1);
    } else {
        // Positions start at 1 and the null after the last entry ends the loop. A path that the
        // included list already covers is skipped, so "Main/a:Main/a" adds one entry.
        for (uint32_t i = 1; const CZQString* path = repositories.GetStringAt(i); ++i)
            if (!Template().IsPathInIncludedList(*path)) Template().AddIncludedPath(*path, 0);
    }

    // These record that an option appeared, whatever its value was. The checks after the option
    // table need that, because an empty comment, for example, is not the same as no -c at all.
    bool commentGiven = false, labelGiven = false, timestampGiven = false;
    const std::vector<CMOXCLIOption> options = {
        OptCall('a',
                [this](const CZQString& value) {
                    long number = 0;
                    if (!PU::ParseLongNumber(value, "state", number, m_message)) return false;
                    m_stateId = static_cast<uint32_t>(number);
                    return true;
                }),
        OptBranch('b', m_parentBranch),
        OptCall('c',
                [&](const CZQString& value) {
                    commentGiven = true;
                    return PU::ParseComment(value, m_comment, m_message);
                }),
        OptCall('f',
                [this](const CZQString& value) {
                    // The option is parsed into a local variable first, so a rejected value leaves
                    // the member as it was.
                    BranchCFOption option = static_cast<BranchCFOption>(0);
                    if (!PU::ParseBranchCFOption(value, option, m_message)) return false;
                    m_customFieldOption = static_cast<int32_t>(option);
                    return true;
                }),
        OptYesNo('i', " not include removed files", m_excludeRemovedFiles),
        OptCall('l',
                [&](const CZQString& value) {
                    labelGiven = true;
                    return PU::ParseString(value, "label", m_label, m_message);
                }),
        OptCall('s',
                [this](const CZQString& value) {
                    BranchType type = static_cast<BranchType>(0);
                    if (!PU::ParseBranchType(value, type, m_message)) return false;
                    m_branchType = static_cast<int32_t>(type);
                    return true;
                }),
        OptCall('t',
                [&](const CZQString& value) {
                    timestampGiven = true;
                    return PU::ParseTimeStamp(value, m_timestamp, m_message);
                }),
        OptCall('x',
                [this](const CZQString& value) {
                    CMOXBranchTemplate& t = Template();
                    if (!PU::ParseTemplateInformation(value, &t, m_message)) return false;
                    // An exclusion list needs something to exclude from, so a single repository is
                    // added to the included list here; several were added before the options were
                    // read. With "mkbranch Dev Main -xrMain/tmp" the template includes Main. With
                    // -xb the template has a name and nothing is added, as a name together with
                    // included paths is refused after the option table.
                    if (t.m_name.IsEmpty() && !m_repository.IsEmpty() && !t.IsPathInIncludedList(m_repository))
                        t.AddIncludedPath(m_repository, 0);
                    return true;
                }),
    };
    // Starts at position 5 because the branch and the repositories at 3 and 4 are already taken.
    // The word handler is empty, as this command has no further plain words.
    if (!ParseOptionTable(list, 5, options, WordHandler(), help, kUsage)) return false;
    // The combination checks run after the whole table, so the order in which the user typed the
    // options does not matter.
    if (timestampGiven && labelGiven) {
        m_message.Append("Not allowed to specify both -t and -l options.\n");
        return false;
    }
    if (m_excludeRemovedFiles && !labelGiven && !timestampGiven) {
        m_message.Append("Option -i must be used with -l or -t.\n");
        return false;
    }
    // One repository plus -xb passes, since it stays in m_repository. "Main/a:Main/b" plus -xb
    // fails, since both paths are in the included list by now.
    if (m_template && !m_template->m_name.IsEmpty() && m_template->m_included.GetCount() > 0) {
        m_message.Append("Not allowed to specify both -xb and a list of repositories.\n");
        return false;
    }
    // Asked last, so nobody types a comment for a command line that is then refused.
    if (!commentGiven && !PromptForComment("mkbranch", m_comment)) return false;
    return true;
}

bool CMOXCLIMkbranch::VerifyCommentMeetsRequiredLength(int16_t minimum) {
    return CommentLongEnough(m_comment, minimum, m_message);
}

// Builds the request from the parsed fields. The steps depend on each other: the repository is
// settled first, because the default parent branch is derived from it. The method also changes
// m_customFieldOption for a snapshot.
void CMOXCLIMkbranch::FillBranch(CMOXNewBranch& branch) {
    branch = CMOXNewBranch();
    branch.name = m_newBranch;
    CZQString repository = m_repository;
    if (m_template) {
        // A plain pointer: this command keeps ownership of the template, so the request must not
        // be used after the command object is gone or its template is replaced.
        branch.branchTemplate = m_template.get();
        // Reached with an empty repository when several were listed, as Parse then filled only the
        // included list. The base path they share becomes the repository of the request.
        if (repository.IsEmpty() && m_template->m_included.GetCount() > 0)
            m_template->GetCommonBasePathForIncludedPaths(repository);
        // A named template comes from -xb and brings its own selection of repositories, so the
        // request carries only the root of the given path.
        if (!m_template->m_name.IsEmpty()) {
            CZQString root;
            GetRootFromRepoPath(repository, root);
            repository = root;
        }
    }
    // A snapshot always takes the parent's custom field values.
    if (m_branchType == 2) m_customFieldOption = 1;
    branch.repository = repository;
    // Uses the local repository, not m_repository, because the member is empty when several
    // repositories were listed.
    branch.parentBranch = m_parentBranch.IsEmpty() ? CMOXCLIBranchWorkDir::MainlineOf(repository) : m_parentBranch;
    branch.timestamp = m_timestamp;
    branch.comment = m_comment;
    branch.branchType = m_branchType;
    branch.label = m_label;
    branch.stateId = m_stateId;
    // The option is phrased as an exclusion and the request as an inclusion, hence the negation:
    // without -i, removed files are included.
    branch.includeRemovedFiles = !m_excludeRemovedFiles;
    branch.copyCustomFields = m_customFieldOption == kBranchCFCopyParent;
}

bool CMOXCLIMkbranch::ProcessCommand() {
    CMOXNewBranch branch;
    FillBranch(branch);
    CMOXCLITransferChannel channel;
    // A failure is reported with the repository and parent branch as sent, so defaults filled in
    // by FillBranch show up in the message even if the user never typed them.
    return Told(*this, MOXCreateBranch(channel, branch), branch.repository, branch.parentBranch);
}

// ---------------------------------------------------------------- rmbranch

const char* const CMOXCLIRmbranch::kUsage =
    "tmox rmbranch BranchName [-ccComment|-cpCommentPath|-c-] [-pRepository] [-d] \n"
    "  [-uUserName | -iUserID] [-h] [-q] " TMOX_CLI_USER_OPTION_PARAMETER " \n"
    "  [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: rb\n";
const char* const CMOXCLIRmbranch::kPurpose = "Remove a branch.";
const char* const CMOXCLIRmbranch::kEntries =
    "BranchName: Name of the branch to remove.\n"
    TMOX_CLI_COMMENT_ENTRY
    "-p:   Repository path. The default is the repository of the current\n"
    "      working directory.\n"
    "-d:   Permanently destroy the branch.\n"
    "-u:   Owner of a workspace branch.\n"
    "-i:   Owner ID of a workspace branch whose owner is no longer a user.\n"
    "-h:   Display online help for this command.\n"
    "-q:   Use quiet mode to skip prompts.\n";

CMOXCLIRmbranch::CMOXCLIRmbranch() { RetrieveClientOptions(); }

CMOXCLIRmbranch::~CMOXCLIRmbranch() = default;

bool CMOXCLIRmbranch::Parse(const CZQStringList& list) {
    BeginParse("rmbranch");
    const std::string help = BuildHelp(kUsage, kPurpose, kEntries);
    const CZQString* first = FirstWord(list, help, kUsage,
                                       "The first input parameter must be a branch name.\n");
    if (!first) return false;
    const std::vector<CMOXCLIOption> options = {
        OptCall('c',
                [this](const CZQString& value) {
                    // Cleared before the value is parsed, so giving -c in whatever form, including
                    // one that leaves the comment empty, turns off the prompt below.
                    m_commentNeeded = false;
                    return PU::ParseComment(value, m_comment, m_message);
                }),
        OptFlag('d', m_destroy),
        OptCall('i',
                [this](const CZQString& value) {
                    long number = 0;
                    if (!PU::ParseLongNumber(value, "user id", number, m_message)) return false;
                    m_ownerId = static_cast<int32_t>(number);
                    m_ownerIdGiven = true;
                    return true;
                }),
        OptRepository('p', "repository", m_repository),
        OptYesNo('q', "quiet mode", m_quiet),
        OptCall('u',
                [this](const CZQString& value) {
                    bool sso = false, external = false;
                    CZQString folder;
                    m_ownerNameGiven = true;
                    // Only the owner's name is wanted here. The parser also reports sign-on
                    // details and a folder, which go into locals and are dropped.
                    return PU::ParseUser(value, m_ownerName, nullptr, sso, external, folder, m_message);
                }),
    };
    const WordHandler word = [this](const CZQString& w) {
        // A name that is already set means this is a second plain word. "rmbranch Dev Test" stores
        // Dev and then fails on Test.
        if (!m_branch.IsEmpty()) {
            m_message.Append("Too many branches.\n");
            return false;
        }
        return PU::ParseString(w, "branch", m_branch, m_message);
    };
    if (!ParseOptionTable(list, 3, options, word, help, kUsage)) return false;
    if (m_ownerNameGiven && m_ownerIdGiven) {
        m_message.Append("the -u and -i options cannot be used together.\n");
        return FailParse(kUsage, false);
    }
    if (m_commentNeeded && !m_quiet) {
        // Remembered for VerifyCommentMeetsRequiredLength, which has to tell a typed answer from a
        // comment given with -c or left out with -q.
        m_commentPrompted = true;
        if (!PromptForComment("rmbranch", m_comment)) return false;
    }
    return true;
}

bool CMOXCLIRmbranch::VerifyCommentMeetsRequiredLength(int16_t minimum) {
    // The minimum length applies only to a comment the user was prompted for; in the other cases
    // the check passes without looking at the text.
    return !m_commentPrompted || CommentLongEnough(m_comment, minimum, m_message);
}

bool CMOXCLIRmbranch::ProcessCommand() {
    CZQString repository = m_repository;
    // The lookup in the working directory waits until here, so a command line with -p works
    // outside a working directory. The result stays in a local and m_repository keeps what the
    // user gave.
    if (repository.IsEmpty()) {
        CZQString workBranch;
        bool noCurrentDir = false;
        if (!CMOXCLIBranchWorkDir::Read(workBranch, repository, &noCurrentDir)) {
            m_message.Append(noCurrentDir ? "rmbranch error: Cannot get the current directory.\n"
                                          : "rmbranch error: Cannot get the repository name.\n");
            return false;
        }
    }
    // Only a permanent destroy asks for confirmation, and quiet mode or m_noConfirmation skips the
    // question. Answering no returns true: the command ends as a success and no request is sent.
    if (m_destroy && !m_quiet && !m_noConfirmation &&
        !PU::PromptForConfirmation("Are you sure you want to destroy this branch?\n"
                                   "There is no undo available. [Y/N]: "))
        return true;
    CMOXBranchRemoval removal;
    removal.branch = m_branch;
    removal.repository = repository;
    removal.comment = m_comment;
    removal.destroy = m_destroy;
    // The owner's ID and name each travel with a flag that says whether they were given, so an ID
    // of 0 remains distinct from no ID. Parse has already refused the two together.
    removal.owner.idGiven = m_ownerIdGiven;
    if (m_ownerIdGiven) removal.owner.id = static_cast<uint32_t>(m_ownerId);
    removal.owner.nameGiven = m_ownerNameGiven;
    if (m_ownerNameGiven) removal.owner.name = m_ownerName;
    CMOXCLITransferChannel channel;
    return Told(*this, MOXRemoveBranch(channel, removal), repository, m_branch);
}

// ---------------------------------------------------------------- renamebranch

const char* const CMOXCLIRenameBranch::kUsage =
    "tmox renamebranch CurrentName NewName [-pBaseRepository]\n"
    "  [-ccComment|-cpCommentPath|-c-] [-h] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    "  [-zMOXServerAddr:PortNum|-zPath] [+u]\n";
const char* const CMOXCLIRenameBranch::kPurpose = "Rename a branch or mainline.";
const char* const CMOXCLIRenameBranch::kEntries =
    "CurrentName: Current name of the branch or mainline.\n"
    "NewName:     New name of the branch or mainline.\n"
    "-p:   Branch's root repository (that contains all other repositories).\n"
    "      The default is the root repository of the current working directory.\n"
    TMOX_CLI_COMMENT_ENTRY
    "-h:   Display online help for this command.\n";

CMOXCLIRenameBranch::CMOXCLIRenameBranch() {
    RetrieveClientOptions();
    CZQString repository;
    bool hasFile = false;
    // The default is set during construction so that a later -p simply overwrites it. For a
    // working directory of "Main/lib/src" it becomes "Main". If nothing is found the field stays
    // empty and Parse reports it.
    if (WorkDirRepository(repository, hasFile)) m_baseRepository = RootOf(repository, false);
}

CMOXCLIRenameBranch::~CMOXCLIRenameBranch() = default;

bool CMOXCLIRenameBranch::Parse(const CZQStringList& list) {
    BeginParse("renamebranch");
    const std::string help = BuildHelp(kUsage, kPurpose, kEntries, false);
    const uint32_t count = list.GetCount() >= 2 ? list.GetCount() - 2 : 0;
    const CZQString* first = list.GetStringAt(3);
    // The count is tested first because the pointer is null when there are no arguments. Unlike
    // mkbranch, this command accepts "-h" as its only argument.
    if (count == 1 && OptionLetter(*first) == 'h') {
        SetHelp(help.c_str());
        return false;
    }
    if (count < 2) {
        m_message.Append(kAtLeast2ParametersAre);
        return FailParse(kUsage, true);
    }
    const CZQString* second = list.GetStringAt(4);
    bool commentGiven = false;
    const std::vector<CMOXCLIOption> options = {
        OptCall('c',
                [&](const CZQString& value) {
                    commentGiven = true;
                    if (!PU::ParseComment(value, m_comment, m_message)) return false;
                    // Trimming can leave an empty comment, but the user is not prompted then,
                    // since commentGiven is already set.
                    m_comment = Trimmed(m_comment);
                    return true;
                }),
        OptCall('p',
                [this](const CZQString& value) {
                    if (!PU::ParseRepository(value, "Base repository", m_baseRepository, m_message)) return false;
                    m_baseRepository = Trimmed(m_baseRepository);
                    return true;
                }),
    };
    const WordHandler word = [&](const CZQString& w) {
        // Words are recognised by address, not by text, so the handler depends on being passed the
        // list's own strings. The names count only at positions 3 and 4: in "renamebranch Old
        // -pMain New" the word New is at position 5 and is refused as a misplaced word.
        if (&w == first) return PU::ParseString(w, "CurrentName", m_currentName, m_message);
        if (&w == second) return PU::ParseString(w, "NewName", m_newName, m_message);
        return ExpectedOption(w);
    };
    if (!ParseOptionTable(list, 3, options, word, help, kUsage, true)) return false;
    // The first matching condition wins, so one problem is reported at a time. The base repository
    // comes first because it can be missing even when both names were typed correctly.
    const char* problem = nullptr;
    if (m_baseRepository.IsEmpty())
        problem = "A base repository was not found in a hidden file or not specified on the command line.\n";
    else if (m_currentName.IsEmpty())
        problem = m_newName.IsEmpty() ? "both the existing and new branch names must be specified.\n"
                                      : "a branch name must be specified.\n";
    else if (m_newName.IsEmpty())
        problem = "the new branch name must be specified.\n";
    else if (m_newName.Compare(m_currentName) == 0)
        problem = "NewName cannot be the same as CurrentName.\n";
    if (problem) {
        m_message.Append(problem);
        return FailParse(kUsage, true);
    }
    if (!commentGiven && !PromptForComment("rename", m_comment)) return FailParse(kUsage, true);
    return true;
}

bool CMOXCLIRenameBranch::ProcessCommand() {
    // The value of -p may be a deeper path with a leading slash, so it is cut down here for the
    // comparison: "/Main/lib" gives "Main". The request itself still carries m_baseRepository as
    // it was given.
    const CZQString root = RootOf(m_baseRepository, true);
    // A mainline has the same name as its root repository, so a current name equal to the root
    // means that the mainline itself is being renamed. The server is told this through the flag in
    // the request.
    m_renamingMainline = root.Compare(m_currentName, true) == 0;
    if (m_renamingMainline) {
        std::string question =
            "When a mainline branch is renamed, the name of its root repository and the root repositories of any "
            "descendant branches (including snapshot branches) are also renamed.\n"
            "Are you sure you want to rename the mainline to '%MAINLINE%'? [Y/N]:";
        // The placeholder is 10 characters long and is part of the literal above, so the search
        // finds it. Changing the placeholder means changing this length too.
        question.replace(question.find("%MAINLINE%"), 10, Std(m_newName));
        // Declining counts as success: nothing is renamed and no message is set.
        if (!PU::PromptForConfirmation(question.c_str())) return true;
    }
    CMOXCLITransferChannel channel;
    return Told(*this, MOXRenameBranch(channel, m_baseRepository, m_currentName, m_newName, m_comment, m_renamingMainline),
                m_baseRepository, m_currentName);
}

// ---------------------------------------------------------------- restorebranch

const char* const CMOXCLIRestoreBranch::kUsage =
    "tmox restorebranch BranchName [-pBaseRepository] [-uUserName | -iUserID]\n"
    "   [-ccComment|-cpCommentPath|-c-] [-h] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    "   [-zMOXServerAddr:PortNum|-zPath] [+u]\n";
const char* const CMOXCLIRestoreBranch::kPurpose = "Restore a previously removed branch.";
const char* const CMOXCLIRestoreBranch::kEntries =
    "BranchName: Name of the removed branch.\n"
    "-p:   Root repository of the branch. The default is the root repository of\n"
    "      the current working directory.\n"
    "-u:   Owner of a workspace branch.\n"
    "-i:   Owner ID of a workspace branch whose owner is no longer a user.\n"
    TMOX_CLI_COMMENT_ENTRY
    "-h:   Display online help for this command.\n";

CMOXCLIRestoreBranch::CMOXCLIRestoreBranch() {
    RetrieveClientOptions();
    CZQString repository;
    // Fills m_hasWorkDirMetadata as a side effect, even when no repository is found. Parse uses
    // the flag and the root separately to pick between its two messages about the hidden file.
    if (WorkDirRepository(repository, m_hasWorkDirMetadata)) m_workDirRootRepository = RootOf(repository, false);
}

CMOXCLIRestoreBranch::~CMOXCLIRestoreBranch() = default;

bool CMOXCLIRestoreBranch::Parse(const CZQStringList& list) {
    BeginParse("restorebranch");
    const std::string help = BuildHelp(kUsage, kPurpose, kEntries, false);
    // May be null when no argument was given. It is only compared by address below, and the empty
    // branch name is then reported after the option table.
    const CZQString* first = list.GetStringAt(3);
    bool commentGiven = false, baseGiven = false;
    const std::vector<CMOXCLIOption> options = {
        OptCall('c',
                [&](const CZQString& value) {
                    commentGiven = true;
                    return PU::ParseComment(value, m_comment, m_message);
                }),
        OptCall('i',
                [this](const CZQString& value) {
                    long number = 0;
                    if (!PU::ParseLongNumber(value, "user id", number, m_message)) return false;
                    m_ownerId = static_cast<int32_t>(number);
                    m_ownerIdGiven = true;
                    return true;
                }),
        OptCall('p',
                [&](const CZQString& value) {
                    baseGiven = true;
                    if (!PU::ParseRepository(value, "base repository", m_baseRepository, m_message)) return false;
                    // Only the root is kept, so "-pMain/lib" restores within "Main".
                    m_baseRepository = RootOf(m_baseRepository, false);
                    return true;
                }),
        OptCall('u',
                [this](const CZQString& value) {
                    bool sso = false, external = false;
                    CZQString folder;
                    m_ownerNameGiven = true;
                    return PU::ParseUser(value, m_ownerName, nullptr, sso, external, folder, m_message);
                }),
    };
    const WordHandler word = [&](const CZQString& w) {
        // The branch name is accepted only at position 3. In "restorebranch -pMain Dev" that
        // position holds the option, so Dev is reported as a misplaced word.
        if (&w != first) return ExpectedOption(w);
        if (!PU::ParseBranch(w, m_branch, nullptr, m_message)) return false;
        m_branch = Trimmed(m_branch);
        return true;
    };
    // The lower-level table run is used because its result separates help from failure: help must
    // end the parse without the usage text that a failure adds.
    const LoopResult result = RunOptionTable(list, 3, options, word, help, NotRecognizedOption());
    if (result == kLoopHelp) return false;
    if (result == kLoopFailed) return FailParse(kUsage, true);
    const char* problem = nullptr;
    if (m_ownerNameGiven && m_ownerIdGiven)
        problem = "the -u and -i options cannot be used together.\n";
    else if (m_branch.IsEmpty())
        problem = "a branch name was not specified, please specify a branch name.\n";
    else if (!baseGiven && !m_hasWorkDirMetadata)
        problem = "the hidden file was not found, please specify a base repository.\n";
    else if (!baseGiven && m_workDirRootRepository.IsEmpty())
        problem = "the hidden file did not specify a base repository, please specify a base repository.\n";
    if (problem) {
        m_message.Append(problem);
        return FailParse(kUsage, true);
    }
    // The working directory's root is taken only when -p was not given. The chain above has
    // already made sure that it is not empty in that case.
    if (!baseGiven) m_baseRepository = m_workDirRootRepository;
    if (!commentGiven && !PromptForComment("restore branch", m_comment)) return FailParse(kUsage, true);
    return true;
}

bool CMOXCLIRestoreBranch::VerifyCommentMeetsRequiredLength(int16_t minimum) {
    return CommentLongEnough(m_comment, minimum, m_message);
}

bool CMOXCLIRestoreBranch::ProcessCommand() {
    CMOXBranchRestore restore;
    restore.repository = m_baseRepository;
    restore.branch = m_branch;
    restore.comment = m_comment;
    // At most one owner form is set, the ID taking precedence. With neither option the owner part
    // of the request keeps its defaults.
    if (m_ownerIdGiven) {
        restore.owner.idGiven = true;
        restore.owner.id = static_cast<uint32_t>(m_ownerId);
    } else if (m_ownerNameGiven) {
        restore.owner.nameGiven = true;
        restore.owner.name = m_ownerName;
    }
    CMOXCLITransferChannel channel;
    if (Told(*this, MOXRestoreBranch(channel, restore), m_baseRepository, m_branch)) return true;
    // Runs only on failure, after Told has added the server's text, so that this text is wrapped
    // as well.
    Rewrap(m_message);
    return false;
}

// ---------------------------------------------------------------- upgrademainline

const char* const CMOXCLIUpgradeMainlineBranch::kUsage =
    "tmox upgrademainline MainlineBranch [-eConnectionName] [-i] [-h] \n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: uml\n";
const char* const CMOXCLIUpgradeMainlineBranch::kPurpose =
    "Upgrade a mainline branch to the current Tavrin MOX database format.";
const char* const CMOXCLIUpgradeMainlineBranch::kEntries =
    "The database format may change between major (and some minor) releases.\n"
    "Make a backup copy of the mainline branch before upgrading. A non-RDBMS\n"
    "mainline (used in MOX2008.1.x or earlier) is transferred to an RDBMS format.\n"
    "Upgrading an RDBMS mainline upgrades all mainlines of its RDBMS connection as\n"
    "a single action.\n\n"
    "MainlineBranch: Mainline branch to upgrade, or \".\" to upgrade all mainlines\n"
    "                of the connection given with -e.\n"
    "-e:   RDBMS connection name. The default is the server database connection.\n"
    "-i:   Ignore errors during the upgrade (only for a non-RDBMS mainline).\n"
    "-h:   Display online help for this command.\n"
    "Examples:\n"
    "   tmox uml Mox6xMainline -eMyDB\n"
    "   tmox uml Mox2009xMainline\n"
    "   tmox uml . -eMyDB\n";

namespace {

// Consecutive status polls without progress before the follow-up gives up.
constexpr int kMaxIdlePolls = 240;
// A quarter of a second between polls without news. The 240th idle poll in a row gives up without
// sleeping, so about 239 waits, or roughly 60 seconds plus the time of the calls, pass before
// that.
constexpr useconds_t kIdlePollMicros = 250 * 1000;
// Five seconds after a poll that brought notes, which polls the server less often while the
// upgrade is visibly moving.
constexpr useconds_t kProgressPollMicros = 5000 * 1000;
// Unrecognised answers to the upgrade question before it gives up.
constexpr int kMaxUnclearAnswers = 3;

}  // namespace

CMOXCLIUpgradeMainlineBranch::CMOXCLIUpgradeMainlineBranch() { RetrieveClientOptions(); }

CMOXCLIUpgradeMainlineBranch::~CMOXCLIUpgradeMainlineBranch() = default;

bool CMOXCLIUpgradeMainlineBranch::Parse(const CZQStringList& list) {
    BeginParse("upgrademainline");
    const std::string help = BuildHelp(kUsage, kPurpose, kEntries);
    const CZQString* first = FirstWord(list, help, kUsage,
                                       "The first input parameter must be a mainline branch name or \".\" if upgrading all mainlines at the "
            "connection specified with the -e option.\n");
    if (!first) return false;
    return ParseOptionTable(list, 3,
                            {
                                OptText('e', "RDBMS connection name", m_connectionName),
                                OptYesNo('i', "ignore errors", m_ignoreErrors),
                            },
                            [this](const CZQString& word) {
                                // The word at position 3, already checked by FirstWord, arrives
                                // here first. A second plain word finds the name set and is
                                // refused. The "." for all mainlines is stored like a name and
                                // interpreted in ProcessCommand.
                                if (!m_mainline.IsEmpty()) {
                                    m_message.Append("Too many MainlineBranch arguments.\n");
                                    return false;
                                }
                                return PU::ParseString(word, "MainlineBranch", m_mainline, m_message);
                            },
                            help, kUsage);
}

// Runs in three stages: look for conflicts, ask the user, then start the upgrade and follow it.
// The stages before the start only read from the server, so leaving early leaves the mainline
// unchanged.
bool CMOXCLIUpgradeMainlineBranch::ProcessCommand() {
    auto append = [this](const CZQString& text) {
        CZQString wrapped;
        FormatOutput(text, wrapped);
        m_message.Append(wrapped);
    };
    auto fail = [&](uint8_t status, const CZQString& text) {
        // The status is recorded next to the text, so a failed request is visible both in the
        // message and in m_lastCommandStatus.
        m_lastCommandStatus = status;
        append(text);
        return false;
    };
    // With "." there is no single mainline to inspect, so both conflict checks are skipped and -e
    // becomes mandatory.
    const bool all = m_mainline == ".";
    bool conflicts = false;
    CMOXCLITransferChannel channel;
    if (!all) {
        std::unique_ptr<CMOXStateList> states;
        std::unique_ptr<CMOXWorkflowList> workflows;
        const CMOXResult read = MOXGetConflictingStatesAndWorkflows(channel, m_mainline, states, workflows);
        // Two kinds of failure are told apart: an ordinary one keeps the server's status and text,
        // while a reply of the wrong kind gets a general error and a fixed text from the next
        // test.
        if (!read.Ok() && !read.wrongReply) return fail(read.status, read.text);
        if (!read.Ok())
            return fail(kCmdStatusGeneralError,
                        CZQString("Unable to determine state and workflow conflicts for mainline."));
        // A null list is treated like an empty one, as no conflicts. A conflict found here does
        // not return at once, so that states, workflows and custom fields can all be reported in
        // one run.
        if (states && states->GetCount() > 0) {
            append(CZQString("The mainline selected for upgrade has conflicting states with the server. Use the "
                             "Tavrin MOX Client to upgrade this mainline and resolve those conflicts.\n\n"));
            conflicts = true;
        }
        if (workflows && workflows->GetCount() > 0) {
            append(CZQString("The mainline selected for upgrade has conflicting workflows with the server. Use the "
                             "Tavrin MOX Client to upgrade this mainline and resolve those conflicts.\n\n"));
            conflicts = true;
        }
    } else if (m_connectionName.IsEmpty()) {
        append(CZQString("The ConnectionName option [-e] is required when specifying \".\" as the MainlineBranch "
                         "name.\n\n"));
        return false;
    }
    if (!all) {
        std::unique_ptr<CMOXCustomFieldList> fields;
        const CMOXResult read = MOXGetConflictingCustomFields(channel, m_mainline, fields);
        if (!read.Ok() && !read.wrongReply) return fail(read.status, read.text);
        if (!read.Ok())
            return fail(kCmdStatusGeneralError, CZQString("Unable to determine custom field conflicts for mainline."));
        if (fields && fields->GetCount() > 0) {
            append(CZQString("The mainline selected for upgrade has conflicting custom fields with the server. Use "
                             "the Tavrin MOX Client to upgrade this mainline and resolve those conflicts.\n\n"));
            conflicts = true;
        }
    }
    // Comes after all the checks and before the question, so the user is not asked to confirm an
    // upgrade that would be refused.
    if (conflicts) return false;

    std::string question =
        all ? "This will upgrade the mainline RDBMS database at \"%s\" to the current Tavrin MOX format. Before "
              "running this command, you may want to backup the mainline branch in case you want to return to the "
              "earlier version of Tavrin MOX.\nAre you sure you want to continue? [Y/N]\n> "
            : "This will upgrade the \"%s\" mainline branch to the current Tavrin MOX format. Before running this "
              "command, you may want to backup the mainline branch in case you want to return to the earlier "
              "version of Tavrin MOX.\nAre you sure you want to continue? [Y/N]\n> ";
    // Both wordings contain the marker once, and its two characters are replaced as plain text, so
    // a percent sign in a name has no special effect. This happens before the wrapping, which
    // therefore counts the real length of the name.
    question.replace(question.find("%s"), 2, Std(all ? m_connectionName : m_mainline));
    CZQString prompt;
    FormatOutput(Z(question), prompt);
    for (int unclear = 0;; ++unclear) {
        // The counter is tested before asking, so the user gets three tries: the question itself
        // and two reminders. The third unclear answer ends the command with false.
        if (unclear == kMaxUnclearAnswers) {
            m_message.Append("Invalid input.\n");
            return false;
        }
        CZQString answer;
        if (!PU::PromptForInput(Std(prompt).c_str(), answer, m_message, true)) return false;
        const std::string a = Std(Trimmed(answer));
        std::string lower;
        // The cast is needed because tolower is undefined for negative values other than EOF,
        // which a plain char holding a non-ASCII byte can be.
        for (char c : a) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The answer was trimmed and lowered, so " YES " and "y" both continue. A no on the next
        // line returns true without starting anything, and an empty answer counts as unclear.
        if (lower == "yes" || lower == "y") break;
        if (lower == "no" || lower == "n") return true;
        prompt = "Please respond with either 'Y' or 'N'\n> ";
    }

    // For all mainlines the name is sent as the "." itself, together with the connection name from
    // -e.
    const CMOXResult started = MOXStartMainlineUpgrade(channel, m_mainline, m_connectionName, m_ignoreErrors);
    if (!started.Ok()) return fail(started.status, started.TextOrDefault());

    // Follow the upgrade until the server says it has ended.
    for (int idle = 0;;) {
        // Declared inside the loop so that each poll starts with empty notes and a false valid
        // flag; values from the previous poll cannot be taken for new progress.
        CZQString notes;
        int32_t state = 0;
        bool valid = false;
        MOXGetConversionStatus(channel, notes, state, valid);
        // Notes are printed before the state is examined, so text that arrives together with the
        // final state still reaches the console.
        if (valid && !notes.IsEmpty()) {
            CZQString wrapped;
            FormatOutput(notes, wrapped);
            std::string text = Std(wrapped);
            // Each batch of notes ends with a line feed, so the next batch starts on its own line.
            if (text.empty() || text.back() != '\n') text += "\n";
            VRWriteConsoleSafe(vrcout, Z(text));
            vrcout.flush();
        }
        if (valid && (state == CMOXConversionState::kFinished || state == CMOXConversionState::kStopped)) break;
        // New notes are what counts as progress. They reset the idle count, so the total running
        // time has no limit as long as notes keep coming; a valid reply without notes counts as
        // idle, just like an invalid one.
        if (valid && !notes.IsEmpty()) {
            idle = 0;
            usleep(kProgressPollMicros);
            continue;
        }
        // The count covers consecutive idle polls only. Giving up ends the follow-up on this side;
        // no request to stop the upgrade is sent.
        if (++idle >= kMaxIdlePolls) {
            m_message.Append("Failure getting status of conversion process.\n");
            return false;
        }
        usleep(kIdlePollMicros);
    }
    vrcout << "\n";
    vrcout.flush();
    return true;
}
