/*
 * Turns the words of two commands, one that links repository files into another repository and one
 * that breaks such links, into a single server request each. Parse must run first: it fills the
 * member fields through an option table and asks for a comment when none was given. ProcessCommand
 * then settles the branch and repository, taking typed values first, then the current folder's
 * metadata, then a branch derived from the repository path. Both commands collect their file words
 * through a handler defined here on their base class, and problems found on the way are gathered
 * in m_message.
 */
#include "cli/CMOXCLIShareFile.h"

#include <string>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIRm.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXWorkingDirList.h"
#include "foundation/files/ZQFileSystem.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXFileOperationValues.h"

const char* const CMOXCLIShareFile::kUsage =
    "tmox share SourceRepository [File1 File2 ...] [-bBranch] \n"
    " [-ccComment|-cpCommentPath|-c-] [-h] [-pDestinationRepository] [-r] \n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n";

// The -p and -r described here are the entries Parse adds to its option table; nothing ties the
// two together, so a change to one needs the same change in the other. The TMOX_ names must expand
// to string literals, because adjacent literals are joined into one text.
const char* const CMOXCLIShareFile::kDescription =
    "\nDescription:\nCreate a link in one repository to files in another repository in the same\n"
    "branch.\n\n"
    "SourceRepository: Full source repository path.\n"
    "File: Files to share. If files are not specified,\n"
    "      the entire repository is shared.\n"
    "-b:   Branch that contains the repositories.\n"
    "      If not specified, the default working directory branch is used.\n"
    TMOX_CLI_HELP_COMMENT_OPTION "\n"
    "      Examples:\n"
    "       -ccCrash      Use Crash as the comment.\n"
    "       -cpC:\\A.txt   Use the text in the A.txt file as the comment.\n"
    "-h:   Display online help for this command.\n"
    "-p:   Full destination repository path.\n"
    "      If not specified, the default working directory repository is used.\n"
    "-r:   Recursively share all files and subrepositories in the specified\n"
    "      repository.\n"
    TMOX_CLI_USER_OPTION_HELP "\n"
    "-z:   Tavrin MOX Server address and port number. If the server is configured\n"
    "      to use RSA key exchange, enter the full path to a file that contains the\n"
    "      server connection information instead.\n"
    "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n"
    "      a file. If output is enabled for all commands, enter +u- to\n"
    "      disable for this command.\n";

const char* const CMOXCLIBreakShare::kUsage =
    "tmox breakshare File1 [File2 ...] [-bBranch] [-ccComment|-cpCommentPath|-c-] \n"
    " [-h] [-pRepository] [-r] " TMOX_CLI_USER_OPTION_PARAMETER " \n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: bs\n";

// The "/" described under File is handled by FileWords, which Parse calls here with true.
const char* const CMOXCLIBreakShare::kDescription =
    "\nDescription:\nBreak a link between shared files. Historical information is duplicated in the\n"
    "shared repository and then the link is broken. If the file is shared more than\n"
    "once, the shared status only changes for the specified files or repository.\n\n"
    "File: File name. Enter / to use the repository specified in -p or the default\n"
    "      working directory repository.\n"
    "-b:   Branch that contains the files.\n"
    "      If not specified, the default working directory branch is used.\n"
    TMOX_CLI_HELP_COMMENT_OPTION "\n"
    "      Examples:\n"
    "       -ccCrash      Use Crash as the comment.\n"
    "       -cpC:\\A.txt   Use the text in the A.txt file as the comment.\n"
    "-h:   Display online help for this command.\n"
    "-p:   Full path to the repository, including parent repositories.\n"
    "      If not specified, the default working directory repository is used.\n"
    "-r:   Recursively break file sharing for all files and subrepositories in\n"
    "      the specified repository.\n"
    TMOX_CLI_USER_OPTION_HELP "\n"
    "-z:   Tavrin MOX Server address and port number. If the server is configured\n"
    "      to use RSA key exchange, enter the full path to a file that contains the\n"
    "      server connection information instead.\n"
    "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n"
    "      a file. If output is enabled for all commands, enter +u- to\n"
    "      disable for this command.\n";

namespace {

// The branch and repository that the current folder's metadata file names
// (empty when it has none).
void MetadataPlace(const CZQString& cwd, CZQString& branch, CZQString& repository) {
    CMOXClientHiddenFile metadata(cwd);
    if (!metadata.GetMOXBranchAndRepository(branch, repository)) {
        // Both outputs are cleared together, so no caller pairs a branch with a repository left
        // over from a failed read, and the IsEmpty tests that choose the fallbacks hold.
        branch.Empty(0);
        repository.Empty(0);
    }
}

}  // namespace

// ---------------------------------------------------------------- share

CMOXCLICommand::WordHandler CMOXCLIFileOpCommand::FileWords(CZQStringList& files, bool slashIsRepository) {
    // The handler keeps a reference to the list and a pointer to the command, so both must outlive
    // it. The two Parse methods pass their own m_files, which lives as long as the command.
    return [this, &files, slashIsRepository](const CZQString& word) {
        CZQString file, error;
        if (!CMOXCLIParseUtils::ParseString(word, "file", file, error)) {
            m_message.Append(error.GetSafeStringPtr());
            return false;
        }
        // "/" means the repository itself.
        if (!slashIsRepository || !(file == "/")) files.AddStringToList(file);
        return true;
    };
}

CMOXCLIShareFile::CMOXCLIShareFile() { RetrieveClientOptions(); }

bool CMOXCLIShareFile::Parse(const CZQStringList& list) {
    std::string help;
    if (!BeginItemParse(list, "share", kUsage, kDescription, "repository", help)) return false;
    CZQString error;
    // Positions count from 1: in "tmox share SourceRepository a.txt", the source is word 3 and
    // a.txt is word 4. The result of GetStringAt is dereferenced unchecked, so this must stay
    // behind the BeginItemParse test.
    const bool ok = CMOXCLIParseUtils::ParseRepository(*list.GetStringAt(3), "source repository", m_sourceRepository,
                                                 error);
    if (!ok) {
        m_message.Append(error.GetSafeStringPtr());
        AppendSyntaxBlock(kUsage);
        return false;
    }
    // The table sets this while RunOptionTable walks the words, so it is meaningful only after
    // that call and must live at least as long as the options.
    bool commentGiven = false;
    std::vector<CMOXCLIOption> options = CommonOptions(m_branch, m_comment, commentGiven);
    options.insert(options.end(), {OptRepository('p', "Destination repository", m_destinationRepository),
                                   OptYesNo('r', "recursive", m_recursive)});
    const LoopResult result = RunOptionTable(list, 4, options, FileWords(m_files, false), help);
    // A help request also returns false, since there is nothing to run, but it adds no syntax
    // block as a real parse error does.
    if (result == kLoopHelp) return false;
    if (result != kLoopDone) {
        AppendSyntaxBlock(kUsage);
        return false;
    }
    // The flag decides, not an empty m_comment. A prompt that fails makes the whole parse fail.
    if (!commentGiven) return PromptForComment("share file", m_comment);
    return true;
}

bool CMOXCLIShareFile::VerifyCommentMeetsRequiredLength(int16_t minimum) {
    return CLICommentMeetsLength(m_comment, minimum, m_message);
}

bool CMOXCLIShareFile::ProcessCommand() {
    // One missing value is enough to require a working directory: with -p but no -b, the branch
    // still has to come from somewhere.
    if ((m_destinationRepository.IsEmpty() || m_branch.IsEmpty()) &&
        !IsCurrentDirWorkingDirFor(m_branch, m_destinationRepository))
        return false;
    CZQString cwd;
    if (!zq_getcwd(cwd)) {
        m_message.Append("share file error: Cannot get the current directory.\n");
        return false;
    }
    CZQString metadataBranch, metadataRepository;
    MetadataPlace(cwd, metadataBranch, metadataRepository);
    // A typed destination wins even though the metadata has been read. With -p but no -b, the
    // request therefore combines the typed repository with the metadata's branch.
    const CZQString destination = m_destinationRepository.IsEmpty() ? metadataRepository : m_destinationRepository;
    if (destination.IsEmpty()) {
        m_message.Append("share file error: Cannot get the destination repository.\n");
        return false;
    }
    CZQString branch = m_branch.IsEmpty() ? metadataBranch : m_branch;
    // Last resort, reached when neither -b nor the metadata gave a branch. It needs the
    // destination, which is why that is settled and checked first.
    if (branch.IsEmpty()) GetMainlineBranchFromFullRepoPath(destination, branch);
    CMOXCLITransferChannel channel;
    // The resolved local values are sent, not the members, which may still be empty. The report
    // names the source repository rather than the destination.
    return Report(MOXCreateShare(channel, branch, m_sourceRepository, destination, m_files, m_comment, m_recursive),
                  m_sourceRepository, branch);
}

// ---------------------------------------------------------------- break share

CMOXCLIBreakShare::CMOXCLIBreakShare() { RetrieveClientOptions(); }

bool CMOXCLIBreakShare::Parse(const CZQStringList& list) {
    std::string help;
    if (!BeginItemParse(list, "breakshare", kUsage, kDescription, "file", help)) return false;
    bool commentGiven = false;
    std::vector<CMOXCLIOption> options = CommonOptions(m_branch, m_comment, commentGiven);
    options.insert(options.end(), {OptRepository('p', "repository", m_repository),
                                   OptYesNo('r', "recursive", m_recursive)});
    // The walk starts at word 3 because this command has no leading repository argument: in "tmox
    // breakshare a.txt b.txt -r", both names reach m_files through the handler.
    const LoopResult result = RunOptionTable(list, 3, options, FileWords(m_files, true), help);
    if (result == kLoopHelp) return false;
    if (result != kLoopDone) {
        AppendSyntaxBlock(kUsage);
        return false;
    }
    if (!commentGiven) return PromptForComment("break share", m_comment);
    return true;
}

bool CMOXCLIBreakShare::VerifyCommentMeetsRequiredLength(int16_t minimum) {
    return CLICommentMeetsLength(m_comment, minimum, m_message);
}

bool CMOXCLIBreakShare::ProcessCommand() {
    if ((m_repository.IsEmpty() || m_branch.IsEmpty()) && !IsCurrentDirWorkingDirFor(m_branch, m_repository))
        return false;
    CZQString cwd;
    if (!zq_getcwd(cwd)) {
        m_message.Append("break share error: Cannot get the current directory.\n");
        return false;
    }
    // One request for the repository: the file names go as they were typed.
    CZQString repository = m_repository, branch = m_branch;
    // The metadata is read only when a value is missing, and it fills just the gap: with -b but no
    // -p, the repository comes from the metadata and the metadata's branch is ignored.
    if (repository.IsEmpty() || branch.IsEmpty()) {
        CZQString metadataBranch, metadataRepository;
        MetadataPlace(cwd, metadataBranch, metadataRepository);
        if (repository.IsEmpty()) repository = metadataRepository;
        if (repository.IsEmpty()) {
            m_message.Append("break share error: Cannot get the repository name.\n");
            return false;
        }
        if (branch.IsEmpty()) branch = metadataBranch;
        // The repository must be known by now, because the branch is derived from its path.
        if (branch.IsEmpty()) GetMainlineBranchFromFullRepoPath(repository, branch);
    }
    CMOXCLITransferChannel channel;
    return Report(MOXBreakShare(channel, branch, repository, m_files, m_comment, m_recursive), repository,
                  branch);
}
