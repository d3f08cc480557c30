#include "cli/CMOXCLIRm.h"

#include <cstdio>
#include <memory>
#include <string>

#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXWorkingDirList.h"
#include "foundation/containers/CZQStringList.h"
#include "comms/CMOXComms.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXItemValues.h"
#include "comms/CMOXListingValues.h"
#include "comms/MOXItemChanges.h"
#include "records/CMOXChangelist.h"

const char* const CMOXCLIRm::kUsage =
    "tmox rm Item [-bBranch] [-ccComment|-cpCommentPath|-c-] [-d] [-f] [-h] \n"
    " [-pRepository] [-q] [-xChangelist] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n";

const char* const CMOXCLIRm::kDescription =
    "\nDescription:\nRemove files or a repository.\n\n"
    "Item: Files or repository to remove. Enter / to use the repository specified\n"
    "      in -p or the default working directory repository. Use quotes in Unix if \n"
    "      Item includes wildcard characters.\n"
    "-b:   Branch that contains the files or repository.\n"
    "      If not specified, the default working directory branch is used.\n"
    TMOX_CLI_HELP_COMMENT_OPTION "\n"
    "      Examples:\n"
    "       -ccCrash      Use Crash as the comment.\n"
    "       -cpC:\\A.txt   Use the text in the A.txt file as the comment.\n"
    "-d:   Permanently destroy the files or repository.\n"
    "-f:   Force removal of the repository including all files and subrepositories.\n"
    "-h:   Display online help for this command.\n"
    "-p:   Full path to the repository, including parent repositories.\n"
    "      If not specified, the default working directory repository is used.\n"
    "-q:   Use quiet mode to skip prompts.\n"
    "-x:   Changelist to add the remove action to.\n"
    TMOX_CLI_USER_OPTION_HELP "\n"
    "-z:   Tavrin MOX Server address and port number. If the server is configured\n"
    "      to use RSA key exchange, enter the full path to a file that contains the\n"
    "      server connection information instead.\n"
    "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n"
    "      a file. If output is enabled for all commands, enter +u- to\n"
    "      disable for this command.\n";

const char* const CMOXCLIRm::kDestroyQuestion =
    "Are you sure you want to destroy this item?\nThere is no undo available. (y/n): ";

const char* const CMOXCLIRestore::kUsage =
    "tmox restore Item [-bBranch] [-ccComment|-cpCommentPath|-c-] [-h] \n"
    " [-pRepository] [-v] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n";

const char* const CMOXCLIRestore::kDescription =
    "\nDescription:\nRestore removed repository or files.\n\n"
    "Item: Files or repository to restore. Enter / to use the repository specified\n"
    "      in -p or the default working directory repository.\n"
    "-b:   Branch that contains the files or repository.\n"
    "      If not specified, the default working directory branch is used.\n"
    TMOX_CLI_HELP_COMMENT_OPTION "\n"
    "      Examples:\n"
    "       -ccCrash      Use Crash as the comment.\n"
    "       -cpC:\\A.txt   Use the text in the A.txt file as the comment.\n"
    "-h:   Display online help for this command.\n"
    "-p:   Full path to the repository, including parent repositories.\n"
    "      If not specified, the default working directory repository is used.\n"
    "-v:   Recursively restore the repository or files if Item is a repository or\n"
    "      the file name includes wildcard characters.\n"
    TMOX_CLI_USER_OPTION_HELP "\n"
    "-z:   Tavrin MOX Server address and port number. If the server is configured\n"
    "      to use RSA key exchange, enter the full path to a file that contains the\n"
    "      server connection information instead.\n"
    "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n"
    "      a file. If output is enabled for all commands, enter +u- to\n"
    "      disable for this command.\n";

// ---------------------------------------------------------------- shared

bool CLICommentMeetsLength(const CZQString& comment, int16_t minimum, CZQGrowString& message) {
    if (static_cast<int32_t>(comment.GetLength()) >= minimum) return true;
    char text[96];
    std::snprintf(text, sizeof text, "      You must specify a comment of character length %d or more", minimum);
    message = text;
    return false;
}

bool CMOXCLIFileOpCommand::BeginItemParse(const CZQStringList& list, const char* name, const char* usage,
                                          const char* description, const char* firstWhat, std::string& help) {
    BeginParse(name);
    if (list.GetCount() < 3) {
        m_message.Append("At least 1 input parameter expected for this command.\n");
        AppendSyntaxBlock(usage);
        return false;
    }
    help = std::string("\nSyntax:\n") + usage + description;
    const char first = OptionLetter(*list.GetStringAt(3));
    if (first == 'h') {
        SetHelp(help.c_str());
        return false;
    }
    if (first != 0) {
        m_message.Append((std::string("The first input parameter must be a ") + firstWhat + ".\n").c_str());
        AppendSyntaxBlock(usage);
        return false;
    }
    return true;
}

std::vector<CMOXCLIOption> CMOXCLIFileOpCommand::CommonOptions(CZQString& branch, CZQString& comment,
                                                               bool& commentGiven) {
    return {OptBranch('b', branch),
            OptOwnText('c', [&comment, &commentGiven](const CZQString& value, CZQString& error) {
                commentGiven = true;
                return CMOXCLIParseUtils::ParseComment(value, comment, error);
            })};
}

CMOXCLICommand::WordHandler CMOXCLIFileOpCommand::ItemWord(CZQString& item) {
    return OneItemWord("Too many files or repositories.\n", [&item](const CZQString& word, CZQString& error) {
        return CMOXCLIParseUtils::ParseRepository(word, "file/repository", item, error);
    });
}

bool CMOXCLIFileOpCommand::Report(const CMOXResult& result, const CZQString& path, const CZQString& branch) {
    if (result.Ok()) return true;
    AddCommunicationMessage(result.status, result.text, path, branch, CZQString());
    return false;
}

namespace {

bool HasWildcards(const CZQString& name) {
    const std::string s = CMOXCLIPathUtils::Std(name);
    return s.find_first_of("*?") != std::string::npos;
}

struct Target {
    CZQString repository;
    CZQString name;
};

// The item itself, or when name holds wildcards the files of repository
// that match it; false after a failed exchange (reported through the command).
bool ListMatches(CMOXCLICommand& command, const CZQString& repository, const CZQString& name,
                 const CZQString& branch, bool recursive, bool restoring, std::vector<Target>& targets) {
    if (!HasWildcards(name)) {
        targets.push_back(Target{repository, name});
        return true;
    }
    CMOXCLITransferChannel channel;
    CMOXFileListing listing;
    const CMOXResult listed =
        MOXListItemsToRemoveOrRestore(channel, repository, name, branch, recursive, restoring, listing);
    if (!listed.Ok()) {
        // A reply without the list has no text of its own: the status's is shown.
        command.AddCommunicationMessage(listed.status, listed.wrongReply ? CZQString() : listed.text, repository,
                                        branch, CZQString());
        return false;
    }
    const CMOXFileList* list = listing.files.get();
    for (uint32_t i = 1; i <= list->GetCount(); ++i) {
        const CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
        if (!row || row->IsRepository()) continue;
        // Every file listed is removed again (a removed one is refused by the
        // server); only the removed ones are restored.
        if (restoring && !(row->m_flags & CMOXFileListObj::kFlagRemoved)) continue;
        targets.push_back(Target{row->m_repositoryPath, row->m_name});
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- rm

CMOXCLIRm::CMOXCLIRm() { RetrieveClientOptions(); }

bool CMOXCLIRm::Parse(const CZQStringList& list) {
    std::string help;
    if (!BeginItemParse(list, "rm", kUsage, kDescription, "file or repository name", help)) return false;
    bool commentGiven = false;
    std::vector<CMOXCLIOption> options = CommonOptions(m_branch, m_comment, commentGiven);
    options.insert(options.end(), {OptFlag('d', m_destroy), OptYesNo('f', "force", m_force),
                                   OptRepository('p', "repository", m_repository),
                                   OptYesNo('q', "quiet mode", m_quiet), OptText('x', "changelist", m_changelistName)});
    const LoopResult result = RunOptionTable(list, 3, options, ItemWord(m_item), help);
    if (result == kLoopHelp) return false;
    bool ok = result == kLoopDone;
    if (ok && !commentGiven && !m_destroy) {
        if (m_quiet)
            m_comment.Empty(0);
        else
            ok = PromptForComment("rm", m_comment);
    }
    if (!ok) AppendSyntaxBlock(kUsage);
    return ok;
}

bool CMOXCLIRm::VerifyCommentMeetsRequiredLength(int16_t minimum) {
    return CLICommentMeetsLength(m_comment, minimum, m_message);
}

bool CMOXCLIRm::ProcessCommand() {
    if ((m_repository.IsEmpty() || m_branch.IsEmpty()) && !IsCurrentDirWorkingDirFor(m_branch, m_repository))
        return false;
    if (m_destroy && !m_quiet && !CMOXCLIParseUtils::PromptForConfirmation(kDestroyQuestion)) return true;
    // A repository item ("/", a folder) is its own path with an empty name.
    CZQString repository, fileName, branch;
    if (!ResolveServerItem(m_repository, m_branch, m_item, repository, fileName, branch)) {
        m_message.Append("rm error: Cannot find repository information.\n");
        return false;
    }
    uint32_t changelist = 0xFFFFFFFFu;
    CZQString mainline;
    GetMainlineBranchFromFullRepoPath(repository, mainline);
    if (!m_changelistName.IsEmpty()) {
        if (!FindOrCreatePendingChangelist(m_changelistName, mainline, branch, m_quiet, changelist)) return false;
    } else if (m_changelistId != 0) {
        changelist = m_changelistId;
    }

    std::vector<Target> targets;
    if (!ListMatches(*this, repository, fileName, branch, false, false, targets)) return false;
    for (const Target& target : targets) {
        CMOXChangelistRemoveEvent event;
        CMOXComms::PrepareRemoveEvent(event, branch, target.repository, target.name, m_comment, m_force, m_destroy);
        event.m_computer = GetMachineName();
        if (changelist != 0xFFFFFFFFu) {
            if (!AddEventToChangelist(event, changelist, mainline)) return false;
            continue;
        }
        CMOXCLITransferChannel channel;
        if (!Report(MOXRemoveItem(channel, event), target.repository, branch)) return false;
    }
    return true;
}

// ---------------------------------------------------------------- restore

CMOXCLIRestore::CMOXCLIRestore() { RetrieveClientOptions(); }

bool CMOXCLIRestore::Parse(const CZQStringList& list) {
    std::string help;
    if (!BeginItemParse(list, "restore", kUsage, kDescription, "file or repository name", help)) return false;
    bool commentGiven = false;
    std::vector<CMOXCLIOption> options = CommonOptions(m_branch, m_comment, commentGiven);
    options.insert(options.end(), {OptRepository('p', "repository", m_repository),
                                   OptYesNo('v', "recursively restore", m_recursive)});
    const LoopResult result = RunOptionTable(list, 3, options, ItemWord(m_item), help);
    if (result == kLoopHelp) return false;
    bool ok = result == kLoopDone;
    if (ok && !commentGiven) ok = PromptForComment("restore", m_comment);
    if (!ok) AppendSyntaxBlock(kUsage);
    return ok;
}

bool CMOXCLIRestore::VerifyCommentMeetsRequiredLength(int16_t minimum) {
    return CLICommentMeetsLength(m_comment, minimum, m_message);
}

bool CMOXCLIRestore::ProcessCommand() {
    if ((m_repository.IsEmpty() || m_branch.IsEmpty()) && !IsCurrentDirWorkingDirFor(m_branch, m_repository))
        return false;
    CZQString repository, fileName, branch;
    if (!ResolveServerItem(m_repository, m_branch, m_item, repository, fileName, branch)) {
        m_message.Append("restore error: Cannot find repository information.\n");
        return false;
    }
    std::vector<Target> targets;
    if (!ListMatches(*this, repository, fileName, branch, m_recursive, true, targets)) return false;
    for (const Target& target : targets) {
        CMOXCLITransferChannel channel;
        if (!Report(MOXRestoreFileOrDirectory(channel, branch, target.repository, target.name, m_comment,
                                              m_recursive),
                    target.repository, branch))
            return false;
    }
    return true;
}
