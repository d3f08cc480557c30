#include "cli/CMOXCLIRename.h"

#include <string>

#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIRm.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXWorkingDirList.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQFileSystem.h"
#include "comms/CMOXComms.h"
#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/MOXItemChanges.h"
#include "records/CMOXChangelist.h"

const char* const CMOXCLIRename::kUsage =
    "tmox rename CurrentName NewName [-pRepository [-bBranch]]\n"
    "  [-ccComment|-cpCommentPath|-c-] [-h] [-q] [-xChangelist]\n"
    "  " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n";

const char* const CMOXCLIRename::kDescription =
    "\nDescription:\nRename a file or repository.\n\n"
    "CurrentName: Current file or repository name.\n"
    "NewName:     New file or repository name.\n"
    "-b:   Branch that the file or repository is in.\n"
    TMOX_CLI_HELP_COMMENT_OPTION "\n"
    "      Examples:\n"
    "       -ccCrash      Use Crash as the comment.\n"
    "       -cpC:\\A.txt   Use the text in the A.txt file as the comment.\n"
    "-h:   Display online help for this command.\n"
    "-p:   Repository that the file or subrepository is in.\n"
    "-q:   Use quiet mode to skip prompts.\n"
    "-x:   Changelist to add the rename action to.\n"
    TMOX_CLI_USER_OPTION_HELP "\n"
    "-z:   Tavrin MOX Server address and port number. If the server is configured\n"
    "      to use RSA key exchange, enter the full path to a file that contains the\n"
    "      server connection information instead.\n"
    "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n"
    "      a file. If output is enabled for all commands, enter +u- to\n"
    "      disable for this command.\n";

const char* const CMOXCLIRename::kSharedQuestion =
    "\nRenaming this file will cause all shares in this branch to use the same name.\n"
    "Are you sure you want to rename this file? [Y/N]: ";

const char* const CMOXCLIMove::kUsage =
    "tmox move Item DestinationRepository [-pSourceRepository [-bBranch]]\n"
    "[-ccComment|-cpCommentPath|-c-] [-h] [-q] [-xChangelist]\n"
    TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n";

const char* const CMOXCLIMove::kDescription =
    "\nDescription:\nMove a file or repository to a different repository on the same branch.\n\n"
    "Item: File or repository to move.\n"
    "DestinationRepository: Full destination repository path.\n"
    "-b:   Branch that contains item to move. If not specified, default working\n"
    "      directory branch is used.\n"
    "-c:   Enter a comment or the comment text file path. Enter -cc to prompt for\n"
    "      comment, -cp to prompt for the comment file path, or -c- if a comment\n"
    "      is not needed. CommentPath can be full path of a local text file,\n"
    "      partial path if file is in a subdirectory of current directory, or file\n"
    "      name if file is in current directory.\n"
    "-h:   Display online help for the command.\n"
    "-p:   Full source repository path. If not specified, default working\n"
    "      directory repository is used.\n"
    "-q:   Use quiet mode to skip prompts.\n"
    "-x:   Changelist to add move action to.\n"
    TMOX_CLI_USER_OPTION_HELP "\n"
    "-z:   Enter the Tavrin MOX Server host computer address and port number if\n"
    "      you do not want to use the default value.\n"
    "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n"
    "      a file. If output is enabled for all commands, enter +u- to\n"
    "      disable for this command.\n";

// ---------------------------------------------------------------- rename

CMOXCLIRename::CMOXCLIRename() {
    CZQString cwd;
    if (zq_getcwd(cwd)) {
        CMOXClientHiddenFile metadata(cwd);
        m_metadataPresent = metadata.DoesHiddenFileExist();
        if (m_metadataPresent && !metadata.GetMOXBranchAndRepository(m_metadataBranch, m_metadataRepository)) {
            m_metadataBranch.Empty(0);
            m_metadataRepository.Empty(0);
        }
    }
    RetrieveClientOptions();
}

bool CMOXCLIRename::Parse(const CZQStringList& list) {
    BeginParse("rename");
    const uint32_t count = list.GetCount();
    const std::string help = std::string("\nSyntax:\n") + kUsage + kDescription;
    if (count < 4) {
        if (count == 3 && OptionLetter(*list.GetStringAt(3)) == 'h') {
            SetHelp(help.c_str());
            return false;
        }
        m_message.Append("At least 2 input parameters are expected for this command.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    const char first = OptionLetter(*list.GetStringAt(3)), second = OptionLetter(*list.GetStringAt(4));
    if (first == 'h' || second == 'h') {
        SetHelp(help.c_str());
        return false;
    }
    bool ok = true;
    CZQString error;
    if (first != 0 || second != 0) {
        error = "The first and second parameters must be the current name and new name, respectively.\n";
        ok = false;
    }
    if (ok) ok = CMOXCLIParseUtils::ParseString(*list.GetStringAt(3), "CurrentName", m_currentName, error);
    if (ok) ok = CMOXCLIParseUtils::ParseString(*list.GetStringAt(4), "NewName", m_newName, error);
    if (!ok) m_message.Append(error.GetSafeStringPtr());
    bool commentGiven = false;
    if (ok) {
        const std::vector<CMOXCLIOption> options = {
            OptBranch('b', m_branch),
            OptOwnText('c',
                       [this, &commentGiven](const CZQString& value, CZQString& error) {
                           commentGiven = true;
                           const bool parsed = CMOXCLIParseUtils::ParseComment(value, m_comment, error);
                           m_comment.StripWhiteSpace();
                           return parsed;
                       }),
            OptRepository('p', "Repository", m_repository),
            OptYesNo('q', "quiet mode", m_quiet),
            OptText('x', "changelist", m_changelistName),
        };
        const LoopResult result = RunOptionTable(list, 5, options, ExpectedOptionWord(), help);
        if (result == kLoopHelp) return false;
        ok = result == kLoopDone;
    }
    if (ok) {
        if (m_currentName.IsEmpty() && m_newName.IsEmpty())
            error = "both the CurrentName and NewName arguments are required.\n";
        else if (m_currentName.IsEmpty())
            error = "the CurrentName argument is required.\n";
        else if (m_newName.IsEmpty())
            error = "the NewName argument is required.\n";
        ok = !m_currentName.IsEmpty() && !m_newName.IsEmpty();
        if (!ok) m_message.Append(error.GetSafeStringPtr());
    }
    if (ok && !commentGiven) {
        if (m_quiet)
            m_comment.Empty(0);
        else
            ok = PromptForComment("rename", m_comment);
    }
    if (ok) ok = PerformExtensiveChecks();
    if (!ok) AppendSyntaxBlock(kUsage, true);
    return ok;
}

bool CMOXCLIRename::PerformExtensiveChecks() {
    const bool haveRepository = !m_repository.IsEmpty(), haveBranch = !m_branch.IsEmpty();
    const char* failure = nullptr;
    if (haveRepository && haveBranch) {
        return true;
    } else if (haveRepository) {
        if (!m_metadataPresent)
            failure = "the hidden file was not found, please specify a branch.\n";
        else if (m_metadataBranch.IsEmpty())
            failure = "the hidden file did not contain a branch name, please specify a branch.\n";
        else {
            m_branch = m_metadataBranch;
            m_takenFromMetadata = true;
            return true;
        }
    } else if (haveBranch) {
        failure = "when specifying a branch you must also specify a repository path.\n";
    } else if (!m_metadataPresent) {
        failure = "the hidden file was not found, please specify a repository path and branch.\n";
    } else if (!m_metadataBranch.IsEmpty() && !m_metadataRepository.IsEmpty()) {
        m_branch = m_metadataBranch;
        m_repository = m_metadataRepository;
        m_takenFromMetadata = true;
        m_repositoryFromMetadata = true;
        return true;
    } else if (!m_metadataBranch.IsEmpty()) {
        failure = "the hidden file did not contain a repository, please specify a repository.\n";
    } else if (!m_metadataRepository.IsEmpty()) {
        failure = "the hidden file did not contain a branch name, please specify a branch.\n";
    } else {
        failure = "the hidden file did not contain a repository or branch name, please specify a repository and "
                  "branch.\n";
    }
    m_message.Append(failure);
    return false;
}

bool CMOXCLIRename::ProcessCommand() {
    if (m_takenFromMetadata && !IsCurrentDirWorkingDirFor(m_branch, m_repository)) return false;
    // The item renamed: a file or a repository (its name in its parent).
    CZQString repository, name, branch;
    if (!ResolveServerItem(m_repositoryFromMetadata ? CZQString() : m_repository, m_branch, m_currentName,
                           repository, name, branch)) {
        m_message.Append("rename error: Cannot find repository information.\n");
        return false;
    }
    RepositoryAsItem(repository, name);
    m_repository = repository;
    m_currentName = name;
    CMOXChangelistRenameEvent event;
    MOXPrepareRenameEvent(event, m_branch, m_repository, m_currentName, m_newName, m_comment, true);
    event.m_computer = GetMachineName();
    CZQString mainline;
    GetMainlineBranchFromFullRepoPath(m_repository, mainline);
    uint32_t changelist = m_changelistId;
    if (!m_changelistName.IsEmpty() &&
        !FindOrCreatePendingChangelist(m_changelistName, mainline, m_branch, m_quiet, changelist))
        return false;
    if (changelist != 0xFFFFFFFFu) return AddEventToChangelist(event, changelist, mainline);

    CMOXCLITransferChannel channel;
    CMOXResult renamed = MOXRenameItem(channel, event);
    if (renamed.Ok()) return true;
    if (renamed.status == kCmdStatusSharedRenameInChangelist) {
        if (!m_quiet && !CMOXCLIParseUtils::PromptForConfirmation(kSharedQuestion)) {
            m_lastCommandStatus = renamed.status;
            m_message = "Rename aborted.";
            return false;
        }
        event.m_firstFlag = false;
        renamed = MOXRenameItem(channel, event);
        if (renamed.Ok()) return true;
    }
    AddCommunicationMessage(renamed.status, renamed.text, m_repository, m_branch, CZQString());
    return false;
}

// ---------------------------------------------------------------- move

CMOXCLIMove::CMOXCLIMove() { RetrieveClientOptions(); }

bool CMOXCLIMove::Parse(const CZQStringList& list) {
    BeginParse("move");
    const uint32_t count = list.GetCount();
    const std::string help = std::string("\nSyntax:\n") + kUsage + kDescription;
    const char first = count >= 3 ? OptionLetter(*list.GetStringAt(3)) : 0;
    const char second = count >= 4 ? OptionLetter(*list.GetStringAt(4)) : 0;
    if (first == 'h' || second == 'h') {
        SetHelp(help.c_str());
        return false;
    }
    bool ok = true;
    CZQString error;
    if (count < 4) {
        error = "At least 2 input parameters expected for this command.\n";
        ok = false;
    } else if (first != 0) {
        error = "The first input parameter must be a file or repository.\n";
        ok = false;
    } else if (second != 0) {
        error = "The second input parameter must be the destination repository path.\n";
        ok = false;
    }
    if (ok) {
        m_item = *list.GetStringAt(3);
        ok = CMOXCLIParseUtils::ParseRepository(*list.GetStringAt(4), "DestinationRepository",
                                                m_destinationRepository, error);
    }
    if (!ok) m_message.Append(error.GetSafeStringPtr());
    bool commentGiven = false;
    if (ok) {
        std::vector<CMOXCLIOption> options = CommonOptions(m_branch, m_comment, commentGiven);
        options.insert(options.end(), {OptRepository('p', "SourceRepository", m_sourceRepository),
                                       OptYesNo('q', "quiet mode", m_quiet),
                                       OptText('x', "Changelist", m_changelistName)});
        // Every argument after the two names is an option; the first word
        // is named by its place.
        const WordHandler word = [this, &list](const CZQString&) {
            uint32_t place = 5;
            while (place < list.GetCount() && list.GetStringAt(place)->GetSafeStringPtr()[0] == '-') ++place;
            m_message.Append("Incorrect input format for parameter ");
            m_message.Append(std::to_string(place - 2).c_str());
            m_message.Append(".\nThis parameter must be preceded by a \"-\".\n");
            return false;
        };
        const LoopResult result = RunOptionTable(list, 5, options, word, help);
        if (result == kLoopHelp) return false;
        ok = result == kLoopDone;
    }
    if (ok) ok = PerformExtensiveChecks();
    if (ok && !commentGiven) {
        if (m_quiet)
            m_comment.Empty(0);
        else
            ok = PromptForComment("move file", m_comment);
    }
    if (!ok) AppendSyntaxBlock(kUsage);
    return ok;
}

bool CMOXCLIMove::PerformExtensiveChecks() {
    const bool haveBranch = !m_branch.IsEmpty(), haveRepository = !m_sourceRepository.IsEmpty();
    if (haveBranch) {
        if (haveRepository) return true;
        m_message.Append("when specifying a branch you must also specify a repository path.\n");
        return false;
    }
    CZQString cwd, branch, repository;
    bool present = false, readable = false;
    if (zq_getcwd(cwd)) {
        CMOXClientHiddenFile metadata(cwd);
        present = metadata.DoesHiddenFileExist();
        readable = present && metadata.GetMOXBranchAndRepository(branch, repository);
    }
    const char* failure = nullptr;
    if (present && !readable)
        failure = "an error occurred reading the hidden file, please specify a repository and branch.\n";
    else if (haveRepository && !present)
        failure = "the hidden file was not found, please specify a branch.\n";
    else if (haveRepository && branch.IsEmpty())
        failure = "the hidden file did not contain a branch name, please specify a branch.\n";
    else if (haveRepository) {
        m_branch = branch;
        m_takenFromMetadata = true;
        return true;
    } else if (!present)
        failure = "the hidden file was not found, please specify a repository and branch.\n";
    else if (repository.IsEmpty() && !branch.IsEmpty())
        failure = "the hidden file did not contain a repo name, please specify a repo.\n";
    else if (repository.IsEmpty())
        failure = "the hidden file did not contain a repository or branch name, please specify a repository and "
                  "branch.\n";
    else if (branch.IsEmpty())
        failure = "the hidden file did not contain a branch name, please specify a branch.\n";
    else {
        m_sourceRepository = repository;
        m_branch = branch;
        m_takenFromMetadata = true;
        m_repositoryFromMetadata = true;
        return true;
    }
    m_message.Append(failure);
    return false;
}

bool CMOXCLIMove::VerifyCommentMeetsRequiredLength(int16_t minimum) {
    return CLICommentMeetsLength(m_comment, minimum, m_message);
}

bool CMOXCLIMove::ProcessCommand() {
    if (m_takenFromMetadata && !IsCurrentDirWorkingDirFor(m_branch, m_sourceRepository)) return false;
    // The item moved: a file or a repository (its name in its parent).
    CZQString repository, name, branch;
    if (!ResolveServerItem(m_repositoryFromMetadata ? CZQString() : m_sourceRepository, m_branch, m_item, repository,
                           name, branch)) {
        m_message.Append("move error: Cannot find repository information.\n");
        return false;
    }
    RepositoryAsItem(repository, name);
    m_sourceRepository = repository;
    m_item = name;
    CMOXChangelistMoveEvent event;
    CMOXComms::PrepareMoveEvent(event, m_moveOptionFlag, m_branch, m_sourceRepository, m_destinationRepository, m_item,
                                m_comment);
    event.m_computer = GetMachineName();
    CZQString mainline;
    GetMainlineBranchFromFullRepoPath(m_sourceRepository, mainline);
    uint32_t changelist = m_changelistId;
    if (!m_changelistName.IsEmpty() &&
        !FindOrCreatePendingChangelist(m_changelistName, mainline, m_branch, m_quiet, changelist))
        return false;
    if (changelist != 0xFFFFFFFFu) return AddEventToChangelist(event, changelist, mainline);
    CMOXCLITransferChannel quiet(CMOXCLIMessages::kQuiet);
    const CMOXResult moved = MOXMoveItem(quiet, event);
    if (!moved.Ok()) AddCommunicationMessage(moved.status, moved.text, m_sourceRepository, m_branch, CZQString());
    return moved.Ok();
}
