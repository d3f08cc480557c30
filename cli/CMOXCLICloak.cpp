/*
 * Adds, removes and lists entries of the cloak list held in the client settings. For cloak and
 * uncloak, parsing may leave branch and repository empty; ResolveBranchAndRepository fills and
 * trims them, AskServerForRepository then replaces them with the server's spelling, and only after
 * that is the local list searched and changed. That order matters because the lookup, the change
 * and the printed result all use the same two members. The listing needs neither value and filters
 * the stored records by user and by the mainlines the server names.
 */
#include "cli/CMOXCLICloak.h"

#include <memory>
#include <string>

#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQFileSystem.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXItemValues.h"
#include "comms/CMOXListingValues.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/MOXCloakedRepoList.h"

const char* const CMOXCLICloak::kUsage =
    "tmox cloak [-bBranch] [-h] [-pRepository] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: ck\n";

const char* const CMOXCLICloak::kDescription =
    "\n"
    "Description:\n"
    "Cloak a repository to skip it when performing a recursive get, check in,\n"
    "check out, or undo check out.\n"
    "\n"
    "-b:   Branch that contains the repository to cloak. If not specified, the\n"
    "      default branch for the current directory is used.\n"
    "-h:   Display online help for this command.\n"
    "-p:   Full repository path, including parent repositories. If not specified,\n"
    "      the default repository for the current directory is used.\n"
    TMOX_CLI_USER_OPTION_HELP "\n" TMOX_CLI_HELP_SERVER_OPTION "\n" TMOX_CLI_HELP_UNICODE_OPTION "\n";

const char* const CMOXCLIUncloak::kUsage =
    "tmox uncloak [-bBranch] [-h] [-pRepository] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: uck\n";

const char* const CMOXCLIUncloak::kDescription =
    "\n"
    "Description:\n"
    "Uncloak a repository.\n"
    "\n"
    "-b:   Branch that contains the repository to uncloak. If not specified, the\n"
    "      default branch for the current directory is used.\n"
    "-h:   Display online help for this command.\n"
    "-p:   Full repository path, including parent repositories. If not specified,\n"
    "      the default repository for the current directory is used.\n"
    TMOX_CLI_USER_OPTION_HELP "\n" TMOX_CLI_HELP_SERVER_OPTION "\n" TMOX_CLI_HELP_UNICODE_OPTION "\n";

// Has no -b or -p, in step with the false that Parse passes for withItem.
const char* const CMOXCLILsCloak::kUsage =
    "tmox lscloak [-h] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: lck\n";

const char* const CMOXCLILsCloak::kDescription =
    "\n"
    "Description:\n"
    "Display a list of all cloaked repositories.\n"
    "\n"
    "-h:   Display online help for this command.\n"
    TMOX_CLI_USER_OPTION_HELP "\n" TMOX_CLI_HELP_SERVER_OPTION "\n" TMOX_CLI_HELP_UNICODE_OPTION "\n";

namespace {

using CMOXCLIPathUtils::Std;

// Removes slashes of both kinds at the ends and leaves inner ones alone: "/Main/src/" becomes
// "Main/src". A path made of slashes alone becomes empty, which callers treat as no repository.
CZQString TrimmedRepository(const CZQString& repository) {
    CZQString r(repository);
    r.TrimLeftAscii("/\\");
    r.TrimRightAscii("/\\");
    return r;
}

}  // namespace

// ---------------------------------------------------------------- shared

bool CMOXCLICloakCommand::ParseCloakOptions(const CZQStringList& list, const char* name, const char* usage,
                                            const char* description, bool withItem) {
    // A command without arguments is valid: cloak and uncloak can take both values from the
    // current directory, and lscloak needs none.
    if (list.GetCount() < 3) return true;
    BeginParse(name);
    // A single -z value fills address, port and public key together. This option belongs to all
    // three commands, so it is in the table before withItem is considered.
    std::vector<CMOXCLIOption> options = {OptOwnText('z', [this](const CZQString& value, CZQString& error) {
        return CMOXCLIParseUtils::ParseConnectEnd(value, m_serverAddress, m_serverPort, m_serverPublicKey,
                                                  error);
    })};
    if (withItem) {
        options.push_back(OptOwnText('b', [this](const CZQString& value, CZQString& error) {
            return CMOXCLIParseUtils::ParseBranch(value, m_branch, nullptr, error);
        }));
        options.push_back(OptOwnText('p', [this](const CZQString& value, CZQString& error) {
            return CMOXCLIParseUtils::ParseRepository(value, "repository", m_repository, error);
        }));
    }
    // Words are no arguments of these commands.
    return ParseOptionTable(
        list, 3, options, [](const CZQString&) { return true; }, UsageHelp(usage, description), usage);
}

// Must run before the server is asked or the cloak list is searched, since both expect a trimmed,
// non-empty repository.
bool CMOXCLICloakCommand::ResolveBranchAndRepository() {
    // The two values are filled independently: with -p typed and -b left out, the typed repository
    // is combined with the branch recorded for the current directory. If that directory cannot be
    // read, both locals stay empty and the test below refuses the command.
    if (m_branch.IsEmpty() || m_repository.IsEmpty()) {
        CZQString cwd, branch, repository;
        if (zq_getcwd(cwd)) CMOXClientHiddenFile(cwd).GetMOXBranchAndRepository(branch, repository);
        if (m_branch.IsEmpty()) m_branch = branch;
        if (m_repository.IsEmpty()) m_repository = repository;
    }
    // Trimming comes before the empty test, so a repository given as a bare slash is refused
    // instead of being sent on as a path.
    m_repository = TrimmedRepository(m_repository);
    if (m_repository.IsEmpty() || m_branch.IsEmpty()) {
        m_message.Append("Could not determine current branch and repository name.");
        return false;
    }
    return true;
}

// Changes m_branch and m_repository on success and leaves both as they were on failure. The status
// is written on failure alone, so callers start it at 0.
bool CMOXCLICloakCommand::AskServerForRepository(uint8_t& status) {
    // The repository is named by its parent path and its last component.
    const std::string path = Std(m_repository);
    // "Main/src/lib" is asked for as item "lib" in "Main/src". A path without a slash has no
    // parent, so "Main" is asked for as item "/" in "Main" itself.
    const size_t slash = path.rfind('/');
    const CZQString location =
        slash == std::string::npos ? m_repository : CZQString::fromUTF8(path.substr(0, slash).c_str());
    const CZQString itemName =
        slash == std::string::npos ? CZQString("/") : CZQString::fromUTF8(path.substr(slash + 1).c_str());
    CMOXCLITransferChannel channel;
    CMOXItemProperties found;
    const CMOXResult result = MOXGetItemProperties(channel, location, m_branch, itemName, found);
    if (!result.Ok()) {
        status = result.status;
        return false;
    }
    const CZQString spelled = TrimmedRepository(found.repositoryPath);
    // An empty value in the reply does not wipe out what is already known; the same holds for the
    // branch.
    if (!spelled.IsEmpty()) m_repository = spelled;
    if (!found.branch.IsEmpty()) m_branch = found.branch;
    return true;
}

CZQString CMOXCLICloakCommand::CloakUser() const {
    return LoggedOnUserName();
}

// ---------------------------------------------------------------- cloak

// A lone "-" is an option without a letter here, not a word.
CMOXCLICloak::CMOXCLICloak() {
    m_loneDashIsOption = true;
    RetrieveClientOptions();
}

CMOXCLICloak::~CMOXCLICloak() = default;

bool CMOXCLICloak::Parse(const CZQStringList& list) {
    return ParseCloakOptions(list, "cloak", kUsage, kDescription, true);
}

// The message starts with the error prefix because ResolveBranchAndRepository and the checks below
// append to it. The case of an existing cloak assigns instead, and so drops the prefix.
bool CMOXCLICloak::ProcessCommand() {
    m_message = "cloak error: ";
    if (!ResolveBranchAndRepository()) return false;
    // The path is trimmed by now, so a missing slash means the root of a mainline: "Main" is
    // refused, "Main/src" goes on. This is settled before any exchange with the server.
    if (Std(m_repository).find('/') == std::string::npos) {
        m_message.Append("Can not cloak root repositories.");
        return false;
    }
    uint8_t status = 0;
    if (!AskServerForRepository(status)) {
        m_lastCommandStatus = status;
        m_message.Append("That repository doesn't exist.");
        return false;
    }
    // Tested after the server's spelling was taken over. A cloak on a parent counts too, as the
    // itself flag in the uncloak command shows, so a repository beneath a cloaked one is refused
    // here.
    if (IsRepoCloaked(m_branch, m_repository)) {
        m_message = "This repository is already cloaked.";
        return false;
    }
    // Saving is tried once the entry is in the list; if adding fails, nothing is written.
    if (!AddCloakedRepo(m_branch, m_repository) || !SaveCloakedReposToRegistry()) {
        m_message.Append("Error adding cloaked repository.");
        return false;
    }
    m_helpOut = "Repository cloaked: ";
    m_helpOut.Append(m_repository);
    m_helpOut.Append("\nIn branch: ");
    m_helpOut.Append(m_branch);
    return true;
}

// ---------------------------------------------------------------- uncloak

// A lone "-" is an option without a letter here, not a word.
CMOXCLIUncloak::CMOXCLIUncloak() {
    m_loneDashIsOption = true;
    RetrieveClientOptions();
}

CMOXCLIUncloak::~CMOXCLIUncloak() = default;

bool CMOXCLIUncloak::Parse(const CZQStringList& list) {
    return ParseCloakOptions(list, "uncloak", kUsage, kDescription, true);
}

// The server's answer is a help here, not a condition: when it comes, its spelling is used for the
// lookup; when it does not, the typed or recorded names are used.
bool CMOXCLIUncloak::ProcessCommand() {
    m_message = "uncloak error: ";
    if (!ResolveBranchAndRepository()) return false;
    uint8_t status = 0;
    // A repository that is gone from the server can still be uncloaked.
    AskServerForRepository(status);
    bool itself = false;
    const CMOXCloakedRepo* record = nullptr;
    if (!IsRepoCloaked(m_branch, m_repository, &itself, &record)) {
        m_message = "The selected repository is not cloaked.";
        return false;
    }
    // The repository is hidden through a cloak above it, which has to be removed itself. With a
    // cloak on "Main/src", uncloaking "Main/src/lib" is refused and the message names "Main/src"
    // with the command to use.
    if (!itself) {
        m_message.Append("The selected repository is not the parent cloaked repository.");
        if (record) {
            m_message.Append("\nThe parent cloaked repository is: ");
            m_message.Append(record->m_repository);
            m_message.Append("\nUse:\n  tmox uncloak -p");
            m_message.Append(record->m_repository);
            m_message.Append("\nto uncloak this repository.");
        }
        return false;
    }
    // The record's own spelling: its branch matched ignoring case.
    const CZQString branch = record ? record->m_branch : m_branch;
    if (!RemoveCloakedRepo(branch, m_repository) || !SaveCloakedReposToRegistry()) {
        m_message.Append("Error uncloaking repository.");
        return false;
    }
    m_helpOut = "Repository uncloaked: ";
    m_helpOut.Append(m_repository);
    m_helpOut.Append("\nIn branch: ");
    m_helpOut.Append(m_branch);
    return true;
}

// ---------------------------------------------------------------- lscloak

// A lone "-" is an option without a letter here, not a word.
CMOXCLILsCloak::CMOXCLILsCloak() {
    m_loneDashIsOption = true;
    RetrieveClientOptions();
}

CMOXCLILsCloak::~CMOXCLILsCloak() = default;

bool CMOXCLILsCloak::Parse(const CZQStringList& list) {
    return ParseCloakOptions(list, "lscloak", kUsage, kDescription, false);
}

// Needs the server although the cloaks are stored locally: a cloak whose mainline is not among the
// returned names is left out of the output, though it stays in the list.
bool CMOXCLILsCloak::ProcessCommand() {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CZQStringList> names;
    CMOXResult listed = MOXGetMainlineNames(channel, false, names);
    // A successful reply without a list is turned into a failure, so one test covers both and
    // names can be dereferenced afterwards.
    if (listed.Ok() && !names) listed = CMOXResult::WrongReply();
    if (!listed.Ok()) return FailResult(listed);
    const CZQString user = CloakUser();
    const CZQStringList& mainlines = *names;
    m_helpOut = "Cloaked repositories:\n";
    bool any = false;
    for (uint32_t i = 1; i <= m_cloakedRepos.GetCount(); ++i) {
        const CMOXCloakedRepo* record = m_cloakedRepos.FetchCloakedRepoAt(i);
        // The store can hold records of several users; those of others are skipped.
        if (!record || record->m_user.Compare(user, true) != 0) continue;
        const std::string repository = Std(record->m_repository);
        for (uint32_t k = 1; k <= mainlines.GetCount(); ++k) {
            const CZQString* mainline = mainlines.GetStringAt(k);
            if (!mainline || mainline->IsEmpty()) continue;
            const uint32_t n = mainline->GetLength();
            // Matches whole path components. For mainline "Main", n is 4: "Main" and "Main/src"
            // pass, while "Mainline/src" fails because its character at index 4 is not a slash.
            // The size test has to come first, as it keeps that index inside the string.
            if (repository.size() < n || (repository.size() > n && repository[n] != '/') ||
                !record->m_repository.BeginsWith(*mainline, true))
                continue;
            m_helpOut.Append(record->m_branch);
            // Pads the branch to a column of 20: "Main" is followed by 16 spaces.
            m_helpOut.AppendMultiple(' ', 20 - static_cast<int>(record->m_branch.GetLength()));
            m_helpOut.Append(record->m_repository);
            m_helpOut.Append("\n");
            any = true;
        }
    }
    // Replaces the heading written above, so an empty listing consists of this sentence alone.
    if (!any) m_helpOut = "There are no cloaked repositories.\n";
    return true;
}
