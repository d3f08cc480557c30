/*
 * Turns a command line into one create-repository event and either sends it to the server at once
 * or adds it to a changelist. Parse checks the arguments and leaves branch, parent repository,
 * name, comment and changelist name in the members. ProcessCommand reads those members, so it
 * relies on a Parse that succeeded or on a caller that set them. It settles the final parent, name
 * and branch first, builds the event from them, and lets the changelist id decide where the event
 * goes.
 */
#include "cli/CMOXCLIMkrepository.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/MOXItemChanges.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOX_Constants.h"
#include "foundation/containers/CZQStringList.h"

const char* const CMOXCLIMkrepository::kUsage =
    "tmox mkrepository SubRepository [-bBranch] [-ccComment|-cpCommentPath|-c-] \n"
    " [-h] [-pRepository] [-xChangelist] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut commands: mkrepo, mr\n";

const char* const CMOXCLIMkrepository::kDescription =
    "\nDescription:\nCreate a repository.\n\n"
    "SubRepository: New repository name.\n"
    "-b:   Branch to create the repository in.\n"
    "      If not specified, the default working directory branch is used.\n"
    "-c:   Comment for creating the repository. Use -cc followed by the comment\n"
    "      text or -cp followed by the path to a file containing the comment.\n"
    "      Use -c- to enter no comment.\n"
    "      Examples: -ccNew documentation repository, -cp/Users/ann/comment.txt\n"
    "-h:   Display online help for this command.\n"
    "-p:   Full path to the parent repository, including parent repositories.\n"
    "      If not specified, the default working directory repository is used.\n"
    "-x:   Changelist to add the action to.\n"
    TMOX_CLI_USER_OPTION_HELP "\n"
    "-z:   Tavrin MOX Server address and port number. If the server is configured\n"
    "      to use RSA key exchange, enter the full path to a file that contains the\n"
    "      server connection information instead.\n"
    "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n"
    "      a file. If output is enabled for all commands, enter +u- to\n"
    "      disable for this command.\n";

namespace {

using CMOXCLIPathUtils::Std;
using CMOXCLIPathUtils::Z;
using CMOXCLIPathUtils::TrimSlashes;

// The loop variable is unsigned on purpose: where plain char is signed, the bytes of UTF-8 letters
// above 0x7f would be negative, count as below 0x20 and be refused.
bool HasControl(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// A repository path whose parts are ".." or "." (or that holds control
// characters) would name another place than the one typed.
bool IsUnsafePath(const std::string& path) {
    if (HasControl(path)) return true;
    size_t start = 0;
    // The bound includes size() so that an empty last part is visited and the loop still ends: the
    // last part sets end to size() and start to size() + 1. For "a/.." the parts are "a" (start 0,
    // end 1) and ".." (start 2, end 4), which is refused. Parts are compared whole, so "a..b"
    // passes.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == ".." || part == ".") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

CMOXCLIMkrepository::CMOXCLIMkrepository() { RetrieveClientOptions(); }

CMOXCLIMkrepository::~CMOXCLIMkrepository() = default;

bool CMOXCLIMkrepository::Parse(const CZQStringList& list) {
    BeginParse("mkrepository");
    const uint32_t count = list.GetCount();
    // Entry 3 is the first argument after the program and command names, so a list of three, as in
    // "tmox mkrepository docs", is the shortest one that can be read below.
    if (count < 3) {
        m_message.Append("At least 1 input parameter expected for this command.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    const std::string help = std::string("\nSyntax:\n") + kUsage + kDescription;
    const char first = OptionLetter(*list.GetStringAt(3));
    // Help also returns false, so a false result means "do not run the command" and not
    // necessarily an error.
    if (first == 'h') {
        SetHelp(help.c_str());
        return false;
    }
    if (first != 0) {
        m_message.Append("The first input argument must be a subrepository name.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    using PU = CMOXCLIParseUtils;
    // Both flags are captured by reference in the handlers below, so the handlers must not be kept
    // beyond this call.
    bool commentGiven = false;
    bool haveName = false;
    const std::vector<CMOXCLIOption> options = {
        OptOwnText('b',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBranch(value, m_branch, nullptr, error);
                   }),
        OptOwnText('c',
                   [this, &commentGiven](const CZQString& value, CZQString& error) {
                       // Set whatever the text turns out to be, so that -c-, which leaves no
                       // comment, still suppresses the prompt. An empty m_comment alone could not
                       // tell that case from a missing option.
                       commentGiven = true;
                       return PU::ParseComment(value, m_comment, error);
                   }),
        OptOwnText('p',
                   [this](const CZQString& value, CZQString& error) {
                       if (!PU::ParseRepository(value, "repository", m_repository, error)) return false;
                       // The check runs on the parsed value, which is already stored, so
                       // m_repository can hold a refused path after a failed Parse.
                       if (!IsUnsafePath(Std(m_repository))) return true;
                       error = CZQString("Repository path cannot contain \".\" or \"..\" parts or control characters.\n");
                       return false;
                   }),
        OptOwnText('x',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseString(value, "changelist", m_changelistName, error);
                   }),
    };
    // The tests form one chain, so only the first problem is reported, and a second word fails
    // before its text is looked at. Slashes are refused earlier in the chain, which is why
    // comparing the whole word with "." and ".." is enough. The parsed name goes through a local,
    // so m_subRepository changes only on success.
    const WordHandler word = [this, &haveName](const CZQString& arg) {
        CZQString error;
        const std::string s = Std(arg);
        CZQString name;
        if (haveName)
            error = CZQString("Too many subrepositories.\n");
        else if (s.find_first_of(":/\\") != std::string::npos)
            error = CZQString("Repository name cannot contain colon or slash characters.\n");
        else if (s.find('"') != std::string::npos)
            error = CZQString("Repository name cannot contain double quote character.\n");
        else if (HasControl(s))
            error = CZQString("Repository name cannot contain control characters.\n");
        else if (s == "." || s == "..")
            error = CZQString("Repository name cannot be \".\" or \"..\".\n");
        else if (PU::ParseRepository(arg, "subrepository", name, error)) {
            m_subRepository = name;
            haveName = true;
            return true;
        }
        m_message.Append(error.GetSafeStringPtr());
        return false;
    };
    if (!ParseOptionTable(list, 3, options, word, help, kUsage)) return false;
    // Asked last, so that nobody types a comment for a command line that is then rejected.
    if (!commentGiven && !PromptForComment("mkrepository", m_comment)) return false;
    return true;
}

bool CMOXCLIMkrepository::VerifyCommentMeetsRequiredLength(int16_t minimum) {
    // A minimum of zero or less means no requirement. With a minimum of 10, a comment of length 4
    // fails and one of length 10 passes.
    if (minimum <= 0 || static_cast<int32_t>(m_comment.GetLength()) >= minimum) return true;
    char text[96];
    std::snprintf(text, sizeof text, "      You must specify a comment of character length %d or more", minimum);
    // Replaces earlier message text instead of adding to it.
    m_message = CZQGrowString();
    m_message.Append(text);
    return false;
}

// Branch, parent and name are parameters because ProcessCommand passes the resolved values, which
// can differ from the members; the comment is taken from the object.
void CMOXCLIMkrepository::BuildEvent(const CZQString& branch, const CZQString& parent, const CZQString& name,
                                     CMOXChangelistCreateRepositoryEvent& event) const {
    event.m_branch = branch;
    event.m_repository = parent;
    event.m_name = name;
    event.m_computer = GetMachineName();
    event.SetComment(m_comment);
}

bool CMOXCLIMkrepository::ResolveChangelist(const CZQString& mainline, const CZQString& branch) {
    return FindOrCreatePendingChangelist(m_changelistName, mainline, branch, false, m_changelistId);
}

bool CMOXCLIMkrepository::ProcessCommand() {
    // The working directory is consulted only if branch or repository is missing, so giving both
    // -b and -p makes the command independent of the current directory.
    if ((m_branch.IsEmpty() || m_repository.IsEmpty()) && !IsCurrentDirWorkingDirFor(m_branch, m_repository))
        return false;
    CZQString parent, name;
    // A local folder not yet on the server names its own repository: made
    // in its parent.
    if (DistributeServerFileAndRepoNames(m_repository, m_subRepository, parent, name) && name.IsEmpty() &&
        Std(parent).find('/') != std::string::npos)
        RepositoryAsItem(parent, name);
    // The split's return value is not an error by itself; empty results are. A parent without a
    // slash, such as "docs", skips the fallback above, so an empty name stays empty and ends here.
    if (parent.IsEmpty() || name.IsEmpty()) {
        m_message.Append("mkrepository error: Cannot find repository information.\n");
        return false;
    }
    parent = TrimSlashes(parent);
    CZQString branch;
    DistributeServerFileAndBranchNames(m_branch, m_subRepository, branch, nullptr);
    // Needs the parent settled above, because the fallback branch is the mainline found from that
    // path.
    if (branch.IsEmpty()) GetMainlineBranchFromFullRepoPath(parent, branch);

    CMOXChangelistCreateRepositoryEvent event;
    BuildEvent(branch, parent, name, event);

    // A changelist named by -x, or one given by id by a caller without a
    // command line.
    CZQString mainline;
    if (!m_changelistName.IsEmpty() || m_changelistId != 0xFFFFFFFFu)
        GetMainlineBranchFromFullRepoPath(parent, mainline);
    if (!m_changelistName.IsEmpty() && !ResolveChangelist(mainline, branch)) return false;
    // Read only after ResolveChangelist, which writes m_changelistId. Read earlier, it could still
    // be 0xFFFFFFFF and the repository would be created at once despite -x.
    const uint32_t changelist = m_changelistId;
    if (changelist == 0xFFFFFFFFu) {
        CMOXCLITransferChannel channel;
        const CMOXResult added = MOXAddRepository(channel, event);
        if (added.Ok()) return true;
        AddCommunicationMessage(added.status, added.text, parent, branch, CZQString());
        return false;
    }
    return AddEventToChangelist(event, changelist, mainline);
}
