/*
 * Runs promote, rebase, promotefile and rebasefile through one class, whose kind selects the
 * texts, the option letters and the rules. Parse turns the command line into members, checks the
 * options against each other and asks for a comment when one is needed. ProcessCommand then
 * completes the branch and repository, lets Send fill a CMOXBranchMove and pass it over a transfer
 * channel, attaches any given items and formats the results. It works on the members that Parse
 * filled, so Parse has to succeed first. Errors collect in m_message, and the result text goes to
 * m_helpOut.
 */
#include "cli/CMOXCLIPromote.h"

#include <memory>
#include <string>

#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/MOXBranchChanges.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"

namespace {

// Option help shared by the four commands (each line ends in a line feed).
const char* const kHelpA = "-a:   State id. Only the latest file version in that workflow state is taken.\n";
const char* const kHelpC =
    "-c:   Comment: -ccComment, -cpCommentPath (a file holding the comment) or\n"
    "      -c- for none. Without -c the comment is asked for.\n"
    "      Examples: -ccCrash  -cp/home/me/comment.txt\n";
const char* const kHelpD = "-d:   Issue numbers to attach the changed files to.\n";
const char* const kHelpE = "-e:   External issue ids to attach the changed files to (needs -q).\n";
const char* const kHelpI = "-i:   Pelcor ALM username and password.\n";
const char* const kHelpK = "-k:   Ignore broken share warnings.\n";
const char* const kHelpL = "-l:   Label to search. Only file versions with this label are taken.\n";
const char* const kHelpM = "-m:   Label to apply to the changed files in the destination branch.\n";
const char* const kHelpO = "-o:   Test case numbers to attach the changed files to.\n";
const char* const kHelpQ = "-q:   Pelcor ALM connection name (see lszqdb).\n";
const char* const kHelpS = "-s:   Skip the server auto-merge.\n";
const char* const kHelpT = "-t:   Local timestamp (yyyymmddhh:mm:ss) of the file versions to take.\n";
const char* const kHelpU = "-u:   Ancestor branch to promote changes to. Default is the parent branch.\n";
const char* const kHelpV = "-v:   Preview the result without changing anything.\n";
const char* const kHelpX = "-x:   Requirement numbers to attach the changed files to.\n";

// The options that close all four help texts. The macro has to stay a string literal, because it
// is joined to the line feed at compile time; the std::string around them lets the following +
// operators append text.
std::string TailLines() {
    return std::string(TMOX_CLI_USER_OPTION_HELP "\n") + kCLIServerOptionLines + "\n" + kCLIUnicodeOptionLines + "\n";
}

// The -b and -p lines are written out here and not shared with the file commands, because the
// letters differ in meaning: -b is the snapshot branch here but the child branch there, where -n
// takes the snapshot. ParseOption makes the same distinction, so a change of letters has to be
// made in both places.
std::string PromoteDescription() {
    return std::string(
               "\nDescription:\nUpdate a parent branch with changes in a child branch.\n\n"
               "ChildBranch: Branch whose changes are promoted. Enter @ to use the branch\n"
               "      of the current working directory.\n") +
           kHelpC + kCLIHelpOptionLine + "\n" +
           "-p:   Mainline branch, or full path to the repository including parent\n"
           "      repositories. Default is the working directory's repository.\n" +
           kHelpS + kHelpU + kHelpV + kHelpK + kHelpM + kHelpL + kHelpT + kHelpA +
           "-b:   Snapshot branch to take the changes from.\n" + kHelpQ + kHelpI + kHelpD + kHelpX + kHelpO +
           kHelpE + TailLines() +
           "\nExample:  tmox promote Project -uProductA -pProducts\n"
           "          Promotes the changes of branch Project to its ancestor ProductA\n"
           "          in the Products mainline.\n";
}

std::string RebaseDescription() {
    return std::string(
               "\nDescription:\nUpdate a child branch with changes in a parent branch.\n\n"
               "ChildBranch: Branch that receives the parent's changes. Enter @ to use the\n"
               "      branch of the current working directory.\n"
               "-b:   Snapshot branch to take the changes from.\n") +
           kHelpC + kCLIHelpOptionLine + "\n" + kHelpL + kHelpM +
           "-p:   Mainline branch, or full path to the repository including parent\n"
           "      repositories. Default is the working directory's repository.\n" +
           kHelpS + kHelpT + kHelpV + kHelpK + kHelpA + kHelpQ + kHelpI + kHelpD + kHelpX + kHelpO + kHelpE +
           TailLines() +
           "\nExample:  tmox rebase ProjectA\n"
           "          Updates branch ProjectA with the changes of its parent branch.\n";
}

std::string FileItemsHelp() {
    return "Item: Files or repositories to take, relative to the repository. Enter / for\n"
           "      the repository of -p or of the working directory. Use quotes in Unix if\n"
           "      Item includes wildcard characters.\n";
}

// The file commands' options in letter order; rebasefile has no -u.
std::string FileOptionsHelp(bool promote) {
    // Apart from help and the closing lines of TailLines, the letters listed here are the ones
    // Parse accepts for the file commands: the common set plus n and r, and u only when promoting.
    // An option added to one needs adding to the other.
    return std::string(kHelpA) + "-b:   Child branch. Default is the working directory's branch.\n" + kHelpC + kHelpD +
           kHelpE + kCLIHelpOptionLine + "\n" + kHelpI + kHelpK + kHelpL + kHelpM +
           "-n:   Snapshot branch to take the changes from.\n" + kHelpO +
           "-p:   Repository in the child branch.\n" + kHelpQ + "-r:   Recursive.\n" + kHelpS + kHelpT +
           (promote ? kHelpU : "") + kHelpV + kHelpX + TailLines();
}

std::string PromoteFileDescription() {
    return std::string(
               "\nDescription:\nUpdate files or a repository in an ancestor branch with changes in\n"
               "a child branch.\n\n") +
           FileItemsHelp() + FileOptionsHelp(true);
}

std::string RebaseFileDescription() {
    return std::string("\nDescription:\nUpdate files or a repository in child branch with changes in a parent branch.\n\n") +
           FileItemsHelp() + FileOptionsHelp(false);
}

// Joins an item to the repository with one "/" and cuts trailing ones, so
// that "/" names the repository itself.
CZQString JoinItem(const CZQString& repository, const CZQString& item) {
    // Only slashes at the joint and at the end are cut; those inside the item stay. Repository
    // "Main/Src/" with item "/lib/a/" gives base "Main/Src" and rest "lib/a/", and then
    // "Main/Src/lib/a". Item "/" leaves rest empty, so the result is "Main/Src".
    std::string base(repository.GetSafeStringPtr(), repository.GetLength());
    std::string rest(item.GetSafeStringPtr(), item.GetLength());
    while (!base.empty() && base.back() == '/') base.pop_back();
    while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    std::string joined = rest.empty() ? base : base + "/" + rest;
    while (joined.size() > 1 && joined.back() == '/') joined.pop_back();
    return CZQString::fromUTF8(joined.c_str());
}

// A list that was never delivered counts the same as one with no entries, so callers can pass the
// raw pointer without testing it first.
bool IsEmptyList(const CMOXFileList* list) { return !list || list->GetCount() == 0; }

}  // namespace

// Builds all the texts on the first call and returns a reference that stays valid until the
// program ends. The four help strings are static because the table keeps only their c_str()
// pointers; as plain locals they would leave those pointers dangling after the first call.
const CMOXCLIPromoteRebase::Texts& CMOXCLIPromoteRebase::TextsOf(Kind kind) {
    static const std::string promoteHelp = PromoteDescription();
    static const std::string rebaseHelp = RebaseDescription();
    static const std::string promoteFileHelp = PromoteFileDescription();
    static const std::string rebaseFileHelp = RebaseFileDescription();
    // The rows are indexed directly by kind, so their order has to match the values of Kind. Each
    // row holds, in order, the prefixes for parse and process errors, the usage, the description,
    // the complaints about the first argument and about too many selectors, the words for the
    // comment prompt, the no-results text and the attach warning. That last one is null for the
    // file commands, which ProcessCommand tests for.
    static const Texts texts[] = {
        {"promote", "promote error: ", "promote error: ",
         "tmox promote ChildBranch [-ccComment|-cpCommentPath|-c-] [-h] [-pRepository] \n"
         " [-s] [-uUpperBranch] [-v] " TMOX_CLI_USER_OPTION_PARAMETER " [-mLabelApply]\n"
         " [-lLabelSearch] [-tTimeStamp] [-aStateID] [-bSnapshotBranch]\n"
         " [[-qPelcorALMConfigName][-iPelcorALMUsername:PelcorALMPassword]\n"
         " -dIssueNum1[:IssueNum2...] -xRequirementNum1[:RequirementNum2...]\n"
         " -oTestCaseNum1[:TestCaseNum2...] [-eExternalID1[:ExternalID2...]\n"
         " [-zMOXServerAddr:PortNum|-zPath] [+u]\n",
         promoteHelp.c_str(), "The first input parameter must be a branch name.\n",
         "Not allowed to specify more than one of -a,-b,-l and -t options.\n", "promote",
         "promote message: no results found.\n", "\nWarning: Files were promoted, but attach failed because - "},
        {"rebase", "rebase error: ", "rebase error: ",
         "tmox rebase ChildBranch [-bSnapshotBranch] [-ccComment|-cpCommentPath|-c-] \n"
         " [-h] [-lLabelSearch] [-mLabelApply] [-pRepository] [-s] [-tTimeStamp] [-v]\n"
         " [-aStateID] [[-qPelcorALMConfigName][-iPelcorALMUsername:PelcorALMPassword]  \n"
         "  -dIssueNum1[:IssueNum2...] -xRequirementNum1[:RequirementNum2...]\n"
         "  -oTestCaseNum1[:TestCaseNum2...] -eExternalID1[:ExternalID2...]] \n"
         TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n",
         rebaseHelp.c_str(), "The first input parameter must be a branch name.\n",
         "Not allowed to specify more than one of -a, -b, -l and -t options.\n", "rebase",
         "rebase message: no results found.\n", "\nWarning: Files were rebased, but attach failed because - "},
        {"promotefile", "promotefile error: ", "promote file error: ",
         "tmox promotefile Item1 [Item2 ...] [-bBranch] [-ccComment|-cpCommentPath|-c-] \n"
         " [-h] [-pRepository] [-r] [-s] [-uUpperBranch] [-mLabelApply] [-lLabelSearch]\n"
         " [-tTimeStamp] [-aStateID] [-nSnapshotBranch] [-v] \n"
         " [[-qPelcorALMConfigName][-iPelcorALMUsername:PelcorALMPassword]\n"
         " -dIssueNum1[:IssueNum2...] -xRequirementNum1[:RequirementNum2...]\n"
         "  -oTestCaseNum1[:TestCaseNum2...] -eExternalID1[:ExternalID2...]] \n"
         " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: pf\n",
         promoteFileHelp.c_str(), "The first input parameter must be a file or repository name.\n",
         "Not allowed to specify more than one of -a,-n,-l and -t options.\n", "promote file",
         "promote file message: no results found.\n", nullptr},
        {"rebasefile", "rebase file error: ", "rebase file error: ",
         "tmox rebasefile Item1 [Item2 ...] [-bBranch]  [-ccComment|-cpCommentPath|-c-] \n"
         " [-h] [-lLabelSearch] [-mLabelApply] [-nSnapshotBranch] [-pRepository] [-r] \n"
         " [-s] [-tTimeStamp] [-v] [-aStateID] \n"
         " [[-qPelcorALMConfigName][-iPelcorALMUsername:PelcorALMPassword]\n"
         " -dIssueNum1[:IssueNum2...] -xRequirementNum1[:RequirementNum2...]\n"
         " -oTestCaseNum1[:TestCaseNum2...] -eExternalID1[:ExternalID2...]] \n"
         " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\nShortcut command: rf\n",
         rebaseFileHelp.c_str(), "The first input parameter must be a file or repository name.\n",
         "Not allowed to specify more than one of -a, -n, -l and -t options.\n", "rebase",
         "rebase file message: no results found.\n", nullptr},
    };
    return texts[kind];
}

CMOXCLIPromoteRebase::CMOXCLIPromoteRebase(Kind kind) : m_kind(kind) {
    // FillMove copies the timestamp whether or not -t was given, so it has to start out as unset
    // for the move to carry no time by default.
    m_timestamp.UnsetDateTime();
    // A lone "-" is an option without a letter here, not a word.
    m_loneDashIsOption = true;
    RetrieveClientOptions();
}

CMOXCLIPromoteRebase::~CMOXCLIPromoteRebase() = default;

// Compares in 32-bit signed form, and a comment of exactly the minimum length passes. On failure
// the message is replaced, not appended to: with a minimum of 10, a comment of 4 characters leaves
// only the sentence asking for 10 or more.
bool CMOXCLIPromoteRebase::VerifyCommentMeetsRequiredLength(int16_t minimum) {
    if (static_cast<int32_t>(m_comment.GetLength()) >= minimum) return true;
    m_message = "      You must specify a comment of character length ";
    m_message.Append(std::to_string(minimum).c_str());
    m_message.Append(" or more");
    return false;
}

// Used twice: Parse insists on at least one item when a connection or tracker user is given, and
// ProcessCommand skips the attach step when there is none. A new kind of item has to be added here
// to take part in both.
bool CMOXCLIPromoteRebase::HasItemsToAttach() const {
    return m_issues.GetCount() > 0 || m_testCases.GetCount() > 0 || m_requirements.GetCount() > 0 ||
           m_externalIds.GetCount() > 0;
}

// Handles one option. The counter and the comment flag belong to Parse and are passed by
// reference, so they add up over the whole command line and can be judged once all options are
// read.
bool CMOXCLIPromoteRebase::ParseOption(char letter, const CZQString& value, int& selectors, bool& commentGiven,
                                       CZQString& error) {
    const bool files = IsFileCommand();
    // The snapshot branch is -b for the branch commands and -n for the file
    // commands; -b of the file commands is the child branch.
    const char snapshotLetter = files ? 'n' : 'b';
    // Has to come before the switch. For the branch commands it catches -b, which would otherwise
    // set the child branch in case 'b'; for the file commands it is the only place that handles
    // -n.
    if (letter == snapshotLetter) {
        ++selectors;
        return CMOXCLIParseUtils::ParseBranch(value, m_snapshotBranch, nullptr, error);
    }
    switch (letter) {
        case 'a': {
            // A state, a label, a timestamp and a snapshot branch are alternative ways to choose
            // the versions to take. Each raises the counter, and Parse refuses a total above 1.
            ++selectors;
            long state = 0;
            if (!CMOXCLIParseUtils::ParseLongNumber(value, "state", state, error)) return false;
            m_stateId = static_cast<uint32_t>(state);
            return true;
        }
        case 'b': return CMOXCLIParseUtils::ParseBranch(value, m_childBranch, nullptr, error);  // file commands
        // The flag is set for any form of -c, including -c- for no comment, so an intentionally
        // empty comment does not bring up the prompt. An empty m_comment alone could not tell the
        // two apart.
        case 'c': commentGiven = true; return CMOXCLIParseUtils::ParseComment(value, m_comment, error);
        case 'd': return CMOXCLIParseUtils::ParseZQItemNum(value, m_issues, error);
        case 'e': return CMOXCLIParseUtils::ParseExternalIssueIdList(value, m_externalIds, error);
        case 'i': {
            bool sso = false, exAuth = false;
            CZQString exAuthDir;
            if (!CMOXCLIParseUtils::ParseUser(value, m_trackerUser, &m_trackerPassword, sso, exAuth, exAuthDir,
                                              error))
                return false;
            // The user parser is able to report single sign-on, but the tracker login here does
            // not accept it, so that form is turned down after it has parsed successfully.
            if (sso) {
                error.Append("Single sign-on not valid for Pelcor ALM username option.\n");
                return false;
            }
            return true;
        }
        case 'k': return CMOXCLIParseUtils::ParseBoolOption(value, "Ignore broken share", m_ignoreBrokenShare, error);
        case 'l':
            ++selectors;
            return CMOXCLIParseUtils::ParseString(value, "label", m_labelSearch, error);
        case 'm': return CMOXCLIParseUtils::ParseLabelExpression(value, m_labelToApply, error);
        case 'o': return CMOXCLIParseUtils::ParseZQItemNum(value, m_testCases, error);
        case 'p': return CMOXCLIParseUtils::ParseRepository(value, "repository", m_repository, error);
        case 'q': return CMOXCLIParseUtils::ParseString(value, "Pelcor ALM connection", m_connectionName, error);
        case 'r': return CMOXCLIParseUtils::ParseBoolOption(value, "recursive", m_recursive, error);  // file commands
        case 's':
            return CMOXCLIParseUtils::ParseBoolOption(value, "skip server auto-merge", m_skipAutoMerge, error);
        case 't':
            ++selectors;
            return CMOXCLIParseUtils::ParseTimeStamp(value, m_timestamp, error);
        case 'u': return CMOXCLIParseUtils::ParseBranch(value, m_upperBranch, nullptr, error);  // promote
        case 'v': return CMOXCLIParseUtils::ParseBoolOption(value, "preview", m_preview, error);
        case 'x': return CMOXCLIParseUtils::ParseZQItemNum(value, m_requirements, error);
        default: return false;  // not in the table
    }
}

bool CMOXCLIPromoteRebase::Parse(const CZQStringList& list) {
    const Texts& texts = TextsOf(m_kind);
    m_message = texts.parsePrefix;
    const uint32_t count = list.GetCount();
    // List items count from 1 and the command's own arguments begin at item 3, so a shorter list
    // has no first argument to read below.
    if (count < 3) {
        m_message.Append("At least 1 input parameter expected for this command.\n");
        AppendSyntaxBlock(texts.usage);
        return false;
    }
    // Returns false although nothing went wrong, which ends Parse before any further checks or a
    // prompt for the comment. The text is handed to SetHelp and not added to m_message.
    auto help = [&]() {
        SetHelp((std::string("\nSyntax:\n") + texts.usage + texts.description).c_str());
        return false;
    };
    const CZQString& first = *list.GetStringAt(3);
    // The first argument has to be a branch or item, and -h is the only option allowed in its
    // place. "tmox promote -v Project" is refused here, while "tmox promote Project -v" goes on.
    // The length test keeps an empty argument from being read at index 0.
    if (first.GetLength() > 0 && first.GetSafeStringPtr()[0] == '-') {
        if (OptionLetter(first) == 'h') return help();
        m_message.Append(texts.firstArgument);
        AppendSyntaxBlock(texts.usage);
        return false;
    }
    int selectors = 0;
    bool commentGiven = false;
    // -r and -n only for the file commands, -u only for promote.
    std::string letters = "abcdeiklmopqstvx";
    if (IsFileCommand()) letters += "nr";
    if (IsPromote()) letters += 'u';
    std::vector<CMOXCLIOption> options;
    // Each handler captures its letter by value, because the loop variable is gone after its turn.
    // The counter and the flag are captured by reference, which holds only because the table is
    // used up inside this call; the handlers must not be kept beyond it.
    for (const char letter : letters)
        options.push_back(OptOwnText(letter, [this, letter, &selectors, &commentGiven](const CZQString& value,
                                                                                      CZQString& error) {
            return ParseOption(letter, value, selectors, commentGiven, error);
        }));
    // Receives the words that are not options. The file commands collect any number of items,
    // while the branch commands take one branch: in "promote A B", A fills m_childBranch and B
    // then fails as one branch too many.
    const WordHandler item = [this](const CZQString& word) {
        CZQString error;
        bool ok = false;
        if (IsFileCommand())
            ok = CMOXCLIParseUtils::ParseFileOrRepositoryItem(word, m_items, error);
        else if (!m_childBranch.IsEmpty())
            error.Append("Too many branches.\n");
        else
            ok = CMOXCLIParseUtils::ParseBranch(word, m_childBranch, nullptr, error);
        if (!ok) m_message.Append(error);
        return ok;
    };
    // Parsing starts at item 3 again, because the first argument was only inspected above and
    // still has to reach the item handler.
    if (!ParseOptionTable(list, 3, options, item,
                          std::string("\nSyntax:\n") + texts.usage + texts.description, texts.usage))
        return false;
    // These rules concern combinations, so they wait until every option has been read; -e may
    // therefore come before its -q. The first broken rule is the one reported. For example, -lBeta
    // together with -a5 makes the counter 2 and is refused, even if -q also lacks an item to
    // attach.
    const char* failure = nullptr;
    if (selectors > 1)
        failure = texts.tooManySelectors;
    else if ((!m_connectionName.IsEmpty() || !m_trackerUser.IsEmpty()) && !HasItemsToAttach())
        failure = "-d, -e, -o, or -x option expected when using -i or -q option.\n";
    else if (m_externalIds.GetCount() > 0 && m_connectionName.IsEmpty())
        failure = "-q option expected when using -e option.\n";
    if (failure) {
        m_message.Append(failure);
        AppendSyntaxBlock(texts.usage);
        return false;
    }
    // Asking comes last, so that nobody types a comment for a command that is then refused. A
    // preview changes nothing and goes without one. A prompt that fails ends Parse.
    if (!commentGiven && !m_preview && !PromptForComment(texts.commentWords, m_comment)) return false;
    if (IsFileCommand()) m_message.Empty(0);
    return true;
}

// The branch and repository to work on: the given ones, completed from the
// current directory's metadata file.
bool CMOXCLIPromoteRebase::ResolveBranchAndRepository(CZQString& branch, CZQString& repository) {
    const Texts& texts = TextsOf(m_kind);
    CZQString current;
    if (!zq_getcwd(current)) {
        m_message.Append(texts.processPrefix);
        m_message.Append("Cannot get the current directory.\n");
        return false;
    }
    // The results go into the output parameters, and the members keep exactly what the user gave.
    // FillMove depends on this to tell a repository given with -p from one completed here.
    branch = m_childBranch;
    repository = m_repository;
    // The two families mark a missing branch differently: the file commands by leaving out -b, the
    // branch commands by writing "@". Thus "promote @ -pMain" reads the metadata for the branch
    // and keeps Main, while "promote Project -pMain" needs no metadata at all.
    const bool fromBranch = IsFileCommand() ? branch.IsEmpty() : branch == "@";
    const bool needMetadata = IsFileCommand() ? (branch.IsEmpty() || repository.IsEmpty())
                                              : (repository.IsEmpty() || branch == "@");
    if (needMetadata) {
        CMOXClientHiddenFile metadata(current);
        CZQString storedBranch, storedRepository;
        metadata.GetMOXBranchAndRepository(storedBranch, storedRepository);
        // Stored values fill gaps only and never replace a given repository or branch. They may be
        // empty as well, so both are tested again below, the repository first.
        if (repository.IsEmpty()) repository = storedRepository;
        if (fromBranch) branch = storedBranch;
    }
    if (repository.IsEmpty()) {
        m_message.Append(texts.processPrefix);
        m_message.Append("Cannot get the repository name.\n");
        return false;
    }
    if (branch.IsEmpty()) {
        m_message.Append(texts.processPrefix);
        m_message.Append("Cannot get the child branch name.\n");
        return false;
    }
    return true;
}

void CMOXCLIPromoteRebase::FillMove(const CZQString& branch, const CZQString& repository,
                                    CMOXBranchMove& move) const {
    move.kind = IsPromote() ? CMOXBranchMoveKind::kPromote : CMOXBranchMoveKind::kRebase;
    move.files = IsFileCommand();
    move.comment = m_comment;
    move.labelToApplyName = m_labelToApply;
    move.preview = m_preview;
    move.serverAutoMerge = !m_skipAutoMerge;
    move.ignoreBrokenShare = m_ignoreBrokenShare;
    move.snapshotBranch = m_snapshotBranch;
    move.timestamp = m_timestamp;
    move.stateId = m_stateId;
    move.labelSearch = m_labelSearch;
    move.branch = branch;
    // For a rebase the destination stays unset, since the branch itself receives the changes. For
    // a promote without -u it is passed empty.
    if (IsPromote()) move.destination = m_upperBranch;
    // A branch command works on a repository, a file command on a list of items with full paths.
    // Only one of the two is filled, and the recursive flag goes with the items.
    if (!move.files) {
        move.repository = repository;
        return;
    }
    // Each item's full path: relative to the -p repository, else to the
    // current folder.
    for (uint32_t i = 1; i <= m_items.GetCount(); ++i) {
        // The first attempt uses m_repository, which is empty when -p was not given. If that
        // yields no path, the item is joined to the completed repository, so every item adds one
        // path to the move.
        CZQString path;
        if (!ResolveServerItemPath(m_repository, *m_items.GetStringAt(i), path))
            path = JoinItem(repository, *m_items.GetStringAt(i));
        move.items.AddStringToList(path);
    }
    move.recursive = m_recursive;
}

// The results are meant to be read only after a return of true. On failure m_message is filled for
// the caller, which just passes the false on.
bool CMOXCLIPromoteRebase::Send(const CZQString& branch, const CZQString& repository,
                                CMOXBranchChangeResults& results) {
    CMOXBranchMove move;
    FillMove(branch, repository, move);
    CMOXCLITransferChannel channel;
    const CMOXResult moved = MOXMoveBranchChanges(channel, move, results);
    if (moved.Ok()) return true;
    const char* prefix = nullptr;
    // For this status the repository's name is put into the message ahead of the failure text,
    // with " - " given as the prefix, so that the user sees which name was refused. Other failures
    // go on without a prefix.
    if (moved.status == kCmdStatusInvalidRepository) {
        m_message.Append(repository);
        prefix = " - ";
    }
    return FailResult(moved, prefix);
}

bool CMOXCLIPromoteRebase::ProcessCommand() {
    const Texts& texts = TextsOf(m_kind);
    // A file command that lacks its branch or repository depends on the current directory to
    // supply it, so that directory is checked before anything is sent. With both -b and -p given,
    // the check is skipped.
    if (IsFileCommand() && (m_childBranch.IsEmpty() || m_repository.IsEmpty()) &&
        !IsCurrentDirWorkingDirFor(m_childBranch, m_repository))
        return false;
    CZQString branch, repository;
    if (!ResolveBranchAndRepository(branch, repository)) return false;
    CMOXBranchChangeResults results;
    if (!Send(branch, repository, results)) return false;
    // Drops what parsing left behind. Any text found in m_message after the formatting below then
    // comes from the steps in between, which the test for the attach warning relies on.
    m_message.Empty(0);
    m_helpOut.Empty(0);
    // Both lists are needed for the table, so a lack of either ends the run here. Finding nothing
    // to move counts as success and is told through m_helpOut.
    if (IsEmptyList(results.files.get()) || IsEmptyList(results.resultingFiles.get())) {
        m_helpOut.Append(texts.noResults);
        return true;
    }
    const CAdvDynamicArray noCodes(4);
    // A code list that is absent is replaced by noCodes, so the calls below can take references
    // without testing for null. noCodes is declared first because the references may point to it
    // until the end of the method.
    const CAdvDynamicArray& actions = results.actions ? *results.actions : noCodes;
    const CAdvDynamicArray& reasons = results.reasons ? *results.reasons : noCodes;
    if (HasItemsToAttach()) {
        // A promote takes the destination from the results, as -u may have been left out. A rebase
        // changes the child branch, so its items are attached there.
        const CZQString& destination = IsPromote() ? results.destinationBranch : branch;
        if (!PerformAttachesForPromoteRebaseResults(*results.files, *results.resultingFiles, actions, reasons,
                                                    IsPromote(), m_preview, destination, m_issues,
                                                    m_testCases, m_requirements, m_externalIds,
                                                    m_connectionName, m_trackerUser, m_trackerPassword))
            return false;
    }
    FormatPromoteRebaseResult(results.files.get(), results.resultingFiles.get(), &actions, &reasons,
                              IsPromote(), m_preview, nullptr);
    // Runs after the formatting, so the warning follows the table. Moving the text to m_helpOut
    // and emptying m_message turns an attach problem into a warning and not an error. The file
    // commands have no warning text, so their message stays in m_message.
    if (!m_message.IsEmpty() && !m_preview && texts.attachWarning) {
        m_helpOut.Append(texts.attachWarning);
        m_helpOut.Append(m_message);
        m_message.Empty(0);
    }
    // Files the server left for the user, or could not move, were not
    // moved: the run fails and says what to do next.
    if (m_preview) return true;
    bool userAction = false, notMoved = false;
    for (uint32_t i = 1; i <= results.files->GetCount(); ++i) {
        int32_t action = 0;
        // Entries without an action code are skipped and do not make the run fail.
        if (!actions.FetchItemAt(i, &action)) continue;
        if (action == kBranchActionUserRequired || action == kBranchActionUserRequiredShare) userAction = true;
        if (action == kBranchActionCannotPromote || action == kBranchActionCannotRebase) notMoved = true;
    }
    if (!userAction && !notMoved) return true;
    const std::string words = IsPromote() ? "promoted" : "rebased";
    m_message.Append(texts.processPrefix);
    // When both flags are set, only the advice about user action is given, since it names a next
    // step. One file that needs a merge and one that cannot be promoted thus produce the first
    // text alone.
    if (userAction) {
        const std::string again = IsPromote() ? "promote" : "rebase";
        m_message.Append(("Files that need user action were not " + words +
                          ". Merge the changes of the parent branch into them in the working directory of " +
                          std::string(branch.GetSafeStringPtr(), branch.GetLength()) + " (tmox merge), check them in, then " + again + " again.\n")
                             .c_str());
    } else {
        m_message.Append(("Some files could not be " + words + "; the table above gives the reasons.\n").c_str());
    }
    return false;
}
