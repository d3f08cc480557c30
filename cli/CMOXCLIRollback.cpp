#include "cli/CMOXCLIRollback.h"

#include <string>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIRm.h"
#include "foundation/containers/CZQStringList.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXFileOperationValues.h"

const char* const CMOXCLIRollback::kUsage =
    "tmox rollback File [-bBranch] [-ccComment|-cpCommentPath|-c-] [-h] \n"
    " [-pRepository] -vVersion " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath]\n"
    " [+u]\n\nShortcut command: rbk\n";

const char* const CMOXCLIRollback::kDescription =
    "\nDescription:\nRevert to a previous file version.\n\n"
    "File: File to roll back.\n"
    "-b:   Branch that contains the file.\n"
    "      If not specified, the default working directory branch is used.\n"
    TMOX_CLI_HELP_COMMENT_OPTION "\n"
    "      Examples:\n"
    "       -ccCrash      Use Crash as the comment.\n"
    "       -cpC:\\A.txt   Use the text in the A.txt file as the comment.\n"
    "-h:   Display online help for this command.\n"
    "-p:   Full path to the repository, including parent repositories.\n"
    "      If not specified, the default working directory repository is used.\n"
    "-v:   File version to rollback to.\n"
    TMOX_CLI_USER_OPTION_HELP "\n"
    "-z:   Tavrin MOX Server address and port number. If the server is configured\n"
    "      to use RSA key exchange, enter the full path to a file that contains the\n"
    "      server connection information instead.\n"
    "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n"
    "      a file. If output is enabled for all commands, enter +u- to\n"
    "      disable for this command.\n"
    "Examples:\n"
    "   tmox rollback a.txt -pMain/src -bMain -v3 -ccRestore\n"
    "      Makes the content of version 3 of a.txt its newest version.\n";

CMOXCLIRollback::CMOXCLIRollback() { RetrieveClientOptions(); }

bool CMOXCLIRollback::Parse(const CZQStringList& list) {
    std::string help;
    if (!BeginItemParse(list, "rollback", kUsage, kDescription, "file or repository name", help))
        return false;
    bool commentGiven = false;
    std::vector<CMOXCLIOption> options = CommonOptions(m_branch, m_comment, commentGiven);
    options.insert(options.end(),
                   {OptRepository('p', "repository", m_repository),
                    OptOwnText('v', [this](const CZQString& value, CZQString& error) {
                        return CMOXCLIParseUtils::ParseVersion(value, m_version, nullptr, error);
                    })});
    const WordHandler file = OneItemWord("Too many files.\n", [this](const CZQString& word, CZQString& error) {
        return CMOXCLIParseUtils::ParseRepository(word, "file", m_file, error);
    });
    const LoopResult result = RunOptionTable(list, 3, options, file, help);
    if (result == kLoopHelp) return false;
    bool ok = result == kLoopDone;
    if (ok && m_version.IsEmpty()) {
        m_message.Append("Missing version number to rollback to.\n");
        ok = false;
    }
    if (!ok) {
        AppendSyntaxBlock(kUsage);
        return false;
    }
    if (!commentGiven && !PromptForComment("rollback file", m_comment)) {
        AppendSyntaxBlock(kUsage);
        return false;
    }
    const std::string question = std::string("Are you sure you want to rollback file ") +
                                 m_file.GetSafeStringPtr() + " to the content \nof version " +
                                 m_version.GetSafeStringPtr() + "? [Y/N]";
    const bool confirmed = CMOXCLIParseUtils::PromptForConfirmation(question.c_str());
    EmptyBuffers();
    return confirmed;
}

bool CMOXCLIRollback::ProcessCommand() {
    if ((m_repository.IsEmpty() || m_branch.IsEmpty()) && !IsCurrentDirWorkingDirFor(m_branch, m_repository))
        return false;
    CZQString repository, fileName, branch;
    if (!ResolveServerItem(m_repository, m_branch, m_file, repository, fileName, branch)) {
        m_message.Append("rollback error: Cannot find repository information.\n");
        return false;
    }
    CMOXCLITransferChannel channel;
    return Report(MOXRollbackFile(channel, fileName, branch, repository, m_version, m_comment), repository, branch);
}
