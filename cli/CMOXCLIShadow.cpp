/*
 * Parses, checks and carries out four commands that create, list, delete and change shadow folders
 * over a transfer channel. Each works in two stages that share the command's fields: Parse reads
 * the arguments through a common option table and has PerformExtensiveChecks reject bad
 * combinations and fill a missing location, then ProcessCommand sends the result, so it needs a
 * successful Parse first. Flags record which values the user gave, because several values have
 * defaults that cannot show it. Failure texts gather in m_message, while the lsshadow listing goes
 * straight to the console. When a delete or change matches several shadow folders, a second
 * request fetches their paths for the message.
 */
#include "cli/CMOXCLIShadow.h"

#include <memory>
#include <string>

#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "cli/vr_outstream.h"
#include "comms/CMOXServerAdminValues.h"
#include "foundation/containers/CZQStringList.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CShadowFolderStub.h"

namespace {

using PU = CMOXCLIParseUtils;

// Ends with a line break because DisplayShadowFoldersForRepoAndPath appends one tabbed path per
// line directly after it. The edit text below follows the same rule.
const char* const kMultipleRm =
    "Multiple shadow folders exist for this repository path and branch name.  Please try again specifying the -l "
    "option with one of the following shadow folders specified for this repository and branch:\n";
const char* const kMultipleEdit =
    "Multiple shadow folders exist for this repository path and branch name.  Please specify a server location "
    "with the -l command with one of the following shadow folders:\n";

// Tests the first two characters and nothing after them, so "-h", "-H" and "-help" match, while
// "h" and a lone "-" do not.
bool IsHelp(const CZQString* arg) {
    // A missing argument becomes an empty text, so the test below needs no null check. Reading
    // s[1] stays in bounds because it happens only after s[0] was found to be '-', and then s[1]
    // is at worst the terminator.
    const char* s = arg ? arg->GetSafeStringPtr() : "";
    return s[0] == '-' && (s[1] == 'h' || s[1] == 'H');
}

// Appends to what out already holds. A quote character inside the text is copied unchanged, not
// escaped.
void Quoted(CZQString& out, const CZQString& text) {
    out.Append("\"");
    out.Append(text);
    out.Append("\"");
}

// The metadata file tables: which text applies when the user gave neither a
// repository nor a branch.
struct HiddenTexts {
    // Applies when the file is absent, whatever the two values hold.
    const char* noFile;
    const char* noRepository;  // a branch but no repository
    const char* noBranch;      // a repository but no branch
    // Also covers a file that exists but could not be read, since the constructor then blanks both
    // values.
    const char* neither;
};

// Fills repository and branch from the metadata file; false with the text.
bool TakeBoth(bool found, const CZQString& hiddenRepository, const CZQString& hiddenBranch, const HiddenTexts& t,
              CZQString& repository, CZQString& branch, CZQString& message) {
    const char* text = nullptr;
    // The order matters: the test for both values empty has to come before the single tests, or a
    // file lacking both would be reported as lacking just the repository.
    if (!found)
        text = t.noFile;
    else if (hiddenRepository.IsEmpty() && hiddenBranch.IsEmpty())
        text = t.neither;
    else if (hiddenRepository.IsEmpty())
        text = t.noRepository;
    else if (hiddenBranch.IsEmpty())
        text = t.noBranch;
    // Returns before the assignments below, so repository and branch are either both replaced or
    // both left as they were.
    if (text) {
        message.Append(text);
        return false;
    }
    repository = hiddenRepository;
    branch = hiddenBranch;
    return true;
}

// Fills branch from the metadata file; false with the text.
bool TakeBranch(bool found, const CZQString& hiddenBranch, const char* noFile, const char* noBranch,
                CZQString& branch, CZQString& message) {
    // Serves a repository given without a branch. The file's branch is paired with the user's
    // repository and not compared with the file's own: with -pWebsite and a file holding Docs and
    // main, the command works on Website and main.
    if (!found) {
        message.Append(noFile);
        return false;
    }
    if (hiddenBranch.IsEmpty()) {
        message.Append(noBranch);
        return false;
    }
    branch = hiddenBranch;
    return true;
}

// A char pointer, so it cannot be added to a plain literal. The help texts below can use it with +
// because their chains begin with the string from BuildHelp.
const char* const kExamplesIndent = "      ";

}  // namespace

// ================================================================== shared

CMOXCLIShadowCommand::CMOXCLIShadowCommand() {
    CMOXClientHiddenFile hidden;
    // Stays true even when reading the values fails, so the later checks can tell a missing file
    // from one without usable values.
    m_hiddenFileFound = hidden.DoesHiddenFileExist();
    if (m_hiddenFileFound && !hidden.GetMOXBranchAndRepository(m_hiddenBranch, m_hiddenRepository)) {
        // Drops whatever a failed read may have left behind, so the checks see two empty values
        // rather than half a location.
        m_hiddenBranch = CZQString();
        m_hiddenRepository = CZQString();
    }
}

// Prints a heading only where the repository or branch differs from the entry before. Entries of
// one repository and branch must therefore stand together in the list, or their headings appear
// again.
void CMOXCLIShadowCommand::PrintOutShadowFolderList(const CShadowFolderStubList& list, CZQString& out) {
    CZQString lastRepository, lastBranch;
    // List positions are 1-based, hence the start at 1 and the inclusive end.
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CShadowFolderStub* stub = list.FetchShadowFolderStubAt(i);
        if (!stub) continue;
        // For entries Web/main, Web/dev and Docs/dev, the first prints both headings, the second
        // just the branch heading, and the third both again, although its branch equals the
        // previous one.
        if (stub->m_repository.Compare(lastRepository, true) != 0) {
            lastRepository = stub->m_repository;
            // The branch has to be remembered here as well, or the next entry of the same
            // repository and branch would print the branch heading a second time.
            lastBranch = stub->m_branch;
            out.Append("\n\tRepository Path:\t");
            out.Append(stub->m_repository);
            out.Append("\n\tBranch:\t\t\t");
            out.Append(stub->m_branch);
            out.Append("\n");
        } else if (stub->m_branch.Compare(lastBranch, true) != 0) {
            lastBranch = stub->m_branch;
            out.Append("\tBranch:\t\t\t");
            out.Append(stub->m_branch);
            out.Append("\n");
        }
        out.Append("\tShadow:\t\t\t");
        out.Append(stub->m_shadowPath);
        out.Append("\n\tEOL Format:\t\t");
        out.Append(GetEOLFormatString(stub->m_eolFormat));
        out.Append("\n\tTimestamp:\t\t");
        out.Append(GetFileDateString(stub->m_fileDate));
        out.Append("\n\tRecursive:\t\t");
        out.Append(stub->m_recursive ? "Yes" : "No");
        out.Append("\n\n");
    }
}

// Uses m_repository and m_branch as Parse left them, and a channel of its own. It appends, so the
// caller must put the introductory text and any prefix into m_message first.
void CMOXCLIShadowCommand::DisplayShadowFoldersForRepoAndPath() {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CShadowFolderStubList> list;
    const CMOXResult listed = MOXGetShadowFolders(channel, m_repository, m_branch, list);
    // A failed listing puts its own text where the paths would stand. The caller's result does not
    // change, since it has already recorded its status and returns false either way.
    if (!listed.Ok()) {
        m_message.Append(listed.TextOrDefault());
        m_message.Append("\n");
        return;
    }
    // A successful request may still leave the list null, and then no paths are added.
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CShadowFolderStub* stub = list->FetchShadowFolderStubAt(i);
        if (!stub) continue;
        m_message.Append("\t");
        m_message.Append(stub->m_shadowPath);
        m_message.Append("\n");
    }
}

bool CMOXCLIShadowCommand::ParseBranchOption(const CZQString& value) {
    if (!PU::ParseBranch(value, m_branch, nullptr, m_message)) return false;
    // Set after the parser has accepted the value, so a rejected branch does not raise the flag.
    m_branchGiven = true;
    return true;
}

bool CMOXCLIShadowCommand::ParseEOLOption(const CZQString& value) {
    // The parser replaces its error string; keep the prefix in front.
    CZQString error;
    if (!PU::ParseEOLFormatType(value, m_eolFormat, error)) {
        m_message.Append(error);
        return false;
    }
    // m_eolFormat starts as kEOLWindows, so without this flag a default could not be told from the
    // user's own choice of that format.
    m_eolGiven = true;
    return true;
}

bool CMOXCLIShadowCommand::ParseFileDateOption(const CZQString& value) {
    if (!PU::ParseFileDate(value, m_fileDate, m_message)) return false;
    // Plays the same part for the timestamp, whose default is kFileDateCurrent.
    m_fileDateGiven = true;
    return true;
}

CMOXCLIOption CMOXCLIShadowCommand::BranchOption() {
    // This entry and the ones below capture the command itself, so they must not be used after it
    // is gone. Parse builds them afresh for each call.
    return OptCall('b', [this](const CZQString& value) { return ParseBranchOption(value); });
}

CMOXCLIOption CMOXCLIShadowCommand::EOLOption() {
    return OptCall('w', [this](const CZQString& value) { return ParseEOLOption(value); });
}

CMOXCLIOption CMOXCLIShadowCommand::FileDateOption() {
    return OptCall('t', [this](const CZQString& value) { return ParseFileDateOption(value); });
}

CMOXCLIOption CMOXCLIShadowCommand::RepositoryOption() {
    return OptCall('p', [this](const CZQString& value) {
        // The parser's result becomes the flag and the return value at once. If the option is
        // repeated and the second value is rejected, the flag drops back to false.
        return m_repositoryGiven = PU::ParseRepository(value, "repository path", m_repository, m_message);
    });
}

CMOXCLIOption CMOXCLIShadowCommand::ServerPathOption() {
    return OptCall('l', [this](const CZQString& value) {
        return m_shadowPathGiven = PU::ParseString(value, "ServerFilePath", m_shadowPath, m_message);
    });
}

CMOXCLIOption CMOXCLIShadowCommand::RecursiveOption() {
    return OptCall('r', [this](const CZQString& value) {
        // The flag says that the option was present, not that it was switched on: a parsed value
        // of false still leaves m_recursiveGiven true. The editshadow command relies on this to
        // turn recursion off.
        return m_recursiveGiven = PU::ParseBoolOption2(value, "Recursive", m_recursive, m_message);
    });
}

// Returns false in all cases, so a word handler can return this call directly and stop the parse.
bool CMOXCLIShadowCommand::RefuseWord(const CZQString& word) {
    m_message.Append("Expected option but found ");
    Quoted(m_message, word);
    m_message.Append(".\n");
    return false;
}

// ================================================================ mkshadow

const char* const CMOXCLIMkShadow::kUsage =
    "tmox mkshadow Path [-pRepository [-bBranch]] [-r|-r-] [-w|-w-]\n"
    "  [-tcurrent|-tmodify|-tcheckin] [-h] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    "  [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: mks\n";

const std::string& CMOXCLIMkShadow::Help() {
    // Built on the first call and kept until the program ends, so the reference returned here and
    // the c_str() pointer passed to SetHelp stay valid.
    static const std::string help =
        BuildHelp(kUsage, "Create a shadow folder.",
                  "Path: Full path to the server directory to create the shadow folder in.\n"
                  "      The directory must exist on the server first.\n"
                  "-b:   Branch name. If -b is not specified, the branch in the\n"
                  "      .MyMOXServerInfo file is used.\n"
                  "-h:   Display online help for this command.\n"
                  "-p:   Full path to the repository, including parent repositories.\n"
                  "-r:   Recursively shadow all subrepositories.\n"
                  "-t:   Timestamp to add to the shadow files: current, modify, or checkin.\n"
                  "-w:   Text file end-of-line format: Windows, Unix, Mac, WindowsAppend,\n"
                  "      UnixAppend, or MacAppend.\n") +
        "Examples:\n" + kExamplesIndent + "tmox mkshadow /srv/shadow/web -pWebsite -bmain -r -wUnix\n" +
        kExamplesIndent + "tmox mkshadow /srv/shadow/docs -tcheckin\n";
    return help;
}

// The base constructor has already read the metadata file when this body runs.
CMOXCLIMkShadow::CMOXCLIMkShadow() { RetrieveClientOptions(); }

bool CMOXCLIMkShadow::Parse(const CZQStringList& list) {
    BeginParse("mkshadow");
    // The command's own parameters begin at position 3, which is also where the option table
    // starts reading.
    const CZQString* first = list.GetStringAt(3);
    if (!first) {
        m_message.Append(kAtLeast1Parameter);
        return FailParse(kUsage, true);
    }
    // Has to come before the dash test below, which would otherwise reject "-h" as a missing path.
    if (IsHelp(first)) {
        SetHelp(Help().c_str());
        return false;
    }
    // The server path must come first. With "-r /srv/shadow/web" the parse ends here, although the
    // path follows.
    if (first->GetSafeStringPtr()[0] == '-') {
        m_message.Append("The first input parameter must be a path on the server.\n");
        return FailParse(kUsage, true);
    }
    // Compares addresses, not texts: just the list's own first string is taken as the path. A
    // later word is refused even if it is spelled the same. This depends on the table parser
    // handing over the list's strings themselves and not copies.
    const WordHandler word = [this, first](const CZQString& w) {
        if (&w != first) return RefuseWord(w);
        if (!PU::ParseString(w, "Path", m_shadowPath, m_message)) return false;
        m_shadowPathGiven = true;
        return true;
    };
    // Starts at the first parameter again, because the path has so far been inspected but not
    // stored. The handler above stores it.
    if (!ParseOptionTable(list, 3,
                          {RepositoryOption(), BranchOption(), RecursiveOption(), FileDateOption(), EOLOption()},
                          word, Help(), kUsage, true))
        return false;
    // Runs after the whole table, since the options may come in any order and a single one cannot
    // show whether the combination is complete.
    if (!PerformExtensiveChecks()) return FailParse(kUsage, true);
    return true;
}

// On success m_repository and m_branch are both settled, from the options, the metadata file or
// one from each. ProcessCommand sends them without looking at the file again.
bool CMOXCLIMkShadow::PerformExtensiveChecks() {
    if (m_repositoryGiven && m_branchGiven) return true;
    if (m_repositoryGiven)
        return TakeBranch(m_hiddenFileFound, m_hiddenBranch, "the hidden file was not found, please specify a branch.\n",
                          "the hidden file did not contain a branch name, please specify a branch.\n", m_branch,
                          m_message);
    // A branch alone is refused rather than joined with the file's repository, even if the file
    // holds one.
    if (m_branchGiven) {
        m_message.Append("when specifying a branch you must also specify a repository path.\n");
        return false;
    }
    static const HiddenTexts texts = {
        "the hidden file was not found, please specify a repository path and branch.\n",
        "the hidden file did not contain a repository path, please specify a repository path.\n",
        "the hidden file did not contain a branch name, please specify a branch.\n",
        "the hidden file did not contain a repository path or branch name, please specify a repository path and "
        "branch.\n"};
    return TakeBoth(m_hiddenFileFound, m_hiddenRepository, m_hiddenBranch, texts, m_repository, m_branch, m_message);
}

bool CMOXCLIMkShadow::ProcessCommand() {
    CShadowFolderStub values(m_shadowPath, m_repository, CShadowFolderStub::kNoNumber, m_fileDate, m_eolFormat,
                             m_recursive);
    // The constructor call above carries no branch, so it has to be set before the request is
    // made.
    values.m_branch = m_branch;
    CMOXCLITransferChannel channel;
    // m_eolGiven goes along separately because values holds a format in either case, and the
    // default looks the same as a chosen one.
    const CMOXResult added = MOXAddShadowFolder(channel, values, m_eolGiven);
    if (added.Ok()) return true;
    AddCommunicationMessage(added.status, added.text, m_repository, m_branch, CZQString());
    return false;
}

// ================================================================ lsshadow

const char* const CMOXCLILsShadow::kUsage =
    "tmox lsshadow [[-pRepository [-bBranch]] | -a] [-h] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    "  [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: lss\n";

const std::string& CMOXCLILsShadow::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Display a list of shadow folders.",
                  "-a:   Display all shadow folders.\n"
                  "-b:   Branch name.\n"
                  "-h:   Display online help for this command.\n"
                  "-p:   Full path to the repository, including parent repositories.\n"
                  "      If -b is not specified, the branch in the .MyMOXServerInfo file is used.\n") +
        "Examples:\n" + kExamplesIndent + "tmox lsshadow -a\n" + kExamplesIndent + "tmox lsshadow -pWebsite -bmain\n";
    return help;
}

CMOXCLILsShadow::CMOXCLILsShadow() { RetrieveClientOptions(); }

bool CMOXCLILsShadow::Parse(const CZQStringList& list) {
    BeginParse("lsshadow");
    // There is no positional parameter here, so any word is an error, the first one included.
    const WordHandler word = [this](const CZQString& w) {
        m_message.Append("The ");
        Quoted(m_message, w);
        m_message.Append(" argument is not recognized.\n");
        return false;
    };
    // No test for a first parameter comes before this: the command is valid without arguments and
    // then takes its location from the metadata file.
    if (!ParseOptionTable(list, 3, {RepositoryOption(), BranchOption(), OptFlag('a', m_all)}, word, Help(), kUsage,
                          true))
        return false;
    if (!PerformExtensiveChecks()) return FailParse(kUsage, true);
    return true;
}

bool CMOXCLILsShadow::PerformExtensiveChecks() {
    // Returns before the metadata file is consulted, so -a works without one and leaves
    // m_repository and m_branch empty.
    if (m_all) {
        if (!m_repositoryGiven && !m_branchGiven) return true;
        m_message.Append("'-a' option can not be used when specifying a repository or branch.\n");
        return false;
    }
    if (m_repositoryGiven && m_branchGiven) return true;
    // The file supplies just the branch here. With neither option given, the end of this method
    // takes both values from it.
    if (m_repositoryGiven)
        return TakeBranch(m_hiddenFileFound, m_hiddenBranch,
                          "the hidden file was not found, please specify a repository and branch.\n",
                          "the hidden file did not contain a branch name, please specify a branch.\n", m_branch,
                          m_message);
    if (m_branchGiven) {
        m_message.Append("when specifying a branch a repository must also be specified.\n");
        return false;
    }
    static const HiddenTexts texts = {
        "the hidden file was not found, please specify a repository and branch or the -a option.\n",
        "the hidden file did not contain a repository path, please specify a repository path.\n",
        "the hidden file did not contain a branch name, please specify a repository and branch.\n",
        "the hidden file did not contain a repository path or branch name, please specify a repository path and "
        "branch.\n"};
    return TakeBoth(m_hiddenFileFound, m_hiddenRepository, m_hiddenBranch, texts, m_repository, m_branch, m_message);
}

bool CMOXCLILsShadow::ProcessCommand() {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CShadowFolderStubList> list;
    // With -a, an empty repository and branch are sent in place of a location, which makes the
    // request cover all shadow folders.
    const CMOXResult listed = MOXGetShadowFolders(channel, m_all ? CZQString() : m_repository,
                                                  m_all ? CZQString() : m_branch, list);
    // Separates two kinds of failure: one that carries a status and text to report, and a wrong
    // reply, which gets a fixed text below.
    if (!listed.Ok() && !listed.wrongReply) {
        AddCommunicationMessage(listed.status, listed.text, m_repository, m_branch, CZQString());
        return false;
    }
    if (!listed.Ok()) {
        m_message.Append("ERROR: Server failed to return response.\n");
        return false;
    }
    // A successful result does not guarantee a list, so this test must come before the count is
    // read. A null list is an error, whereas an empty one is a normal answer.
    if (!list) {
        m_message.Append("ERROR: Server failed to return list of shadow folders.\n");
        return false;
    }
    CZQString text;
    if (list->GetCount() == 0) {
        CZQString sentence;
        // Names the location when one was used. With -a the general sentence is chosen.
        if (!m_all && (!m_repository.IsEmpty() || !m_branch.IsEmpty())) {
            sentence.Append("No shadow folders are set for repository ");
            Quoted(sentence, m_repository);
            sentence.Append(" on branch ");
            Quoted(sentence, m_branch);
            sentence.Append(".\n");
        } else {
            sentence.Append("There are no shadow folders specified.\n");
        }
        FormatOutput(sentence, text);
    } else {
        // The listing brings its own tabs and line breaks and does not pass through FormatOutput,
        // unlike the sentence above.
        PrintOutShadowFolderList(*list, text);
    }
    // Straight to the console, also under the batch command.
    VRWriteConsoleSafe(vrcout, text);
    vrcout.flush();
    return true;
}

// ================================================================ rmshadow

const char* const CMOXCLIRmShadow::kUsage =
    "tmox rmshadow [RepositoryPath [-bBranch] [-a]] | -lPath [-h]\n"
    "  " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: rms\n";

const std::string& CMOXCLIRmShadow::Help() {
    static const std::string help =
        BuildHelp(kUsage,
                  "Delete a shadow folder.",
                  "If the repository and branch have more than one shadow folder and neither -a\n"
                  "nor -l is specified, an error occurs and the shadow folders are listed.\n\n"
                  "RepositoryPath: Full path to the repository, including parent repositories.\n"
                  "-a:   Remove all shadow folders from the specified branch and repository.\n"
                  "-b:   Branch name. If -b is not specified, the branch in the\n"
                  "      .MyMOXServerInfo file is used.\n"
                  "-h:   Display online help for this command.\n"
                  "-l:   Full path to the server directory of the shadow folder. Cannot be\n"
                  "      used with RepositoryPath, -a or -b.\n") +
        "Examples:\n" + kExamplesIndent + "tmox rmshadow Website -bmain\n" + kExamplesIndent +
        "tmox rmshadow Website -bmain -a\n" + kExamplesIndent + "tmox rmshadow -l/srv/shadow/web\n";
    return help;
}

CMOXCLIRmShadow::CMOXCLIRmShadow() {
    // Only the branch of the metadata file is used here.
    m_hiddenRepository = CZQString();
    RetrieveClientOptions();
}

bool CMOXCLIRmShadow::Parse(const CZQStringList& list) {
    BeginParse("rmshadow");
    const CZQString* first = list.GetStringAt(3);
    if (!first) {
        m_message.Append(kAtLeast3ParametersAre);
        return FailParse(kUsage, true);
    }
    // Position at which the option table begins. It moves to 4 when the first parameter is a
    // server path that has already been handled here.
    uint32_t start = 3;
    if (first->GetSafeStringPtr()[0] == '-') {
        const char letter = OptionLetter(*first);
        if (letter == 'h') {
            SetHelp(Help().c_str());
            return false;
        }
        // Just -h and -l may stand first. "-bmain Website" is refused, while "Website -bmain" is
        // accepted.
        if (letter != 'l') {
            m_message.Append("The first input parameter must be a repository path.\n");
            return FailParse(kUsage, true);
        }
        // Runs the table entry's parser by hand, which sets m_shadowPath and its flag just as the
        // table would.
        if (!ServerPathOption().parse(OptionValue(*first))) return FailParse(kUsage, true);
        start = 4;
    }
    // After a leading -l the table starts behind the first parameter, so no word can match it: in
    // "-l/srv/shadow/web Website" the word is refused. In "Website -l/srv/shadow/web" both are
    // stored, and PerformExtensiveChecks rejects the pair.
    const WordHandler word = [this, first](const CZQString& w) {
        if (&w != first) return RefuseWord(w);
        if (!PU::ParseString(w, "RepositoryPath", m_repository, m_message)) return false;
        m_repositoryGiven = true;
        return true;
    };
    if (!ParseOptionTable(list, start, {BranchOption(), ServerPathOption(), OptFlag('a', m_all)}, word, Help(),
                          kUsage, true))
        return false;
    // Must come before the question below, so that the user is asked about a complete location,
    // including a branch taken from the metadata file.
    if (!PerformExtensiveChecks()) return FailParse(kUsage, true);
    CZQString sentence;
    if (m_shadowPathGiven) {
        sentence.Append("This will remove the shadow folder specified by the server location ");
        Quoted(sentence, m_shadowPath);
    } else {
        sentence.Append(m_all ? "This will remove ALL shadow folders specified for repository path "
                              : "This will remove the shadow folder specified at repository path ");
        Quoted(sentence, m_repository);
        sentence.Append(" and branch ");
        Quoted(sentence, m_branch);
    }
    sentence.Append(".\n");
    CZQString question;
    FormatOutput(sentence, question);
    // Added after formatting, so the prompt follows the formatted sentence unchanged.
    question.Append("Are you sure you want to continue? [Y/N]");
    // The question belongs to Parse, so ProcessCommand deletes without asking again. A caller that
    // fills the fields another way gets no confirmation.
    if (PU::PromptForConfirmation(question.GetSafeStringPtr())) return true;
    // Declining is not an error: the message is emptied so nothing is reported, yet false still
    // keeps the command from going on.
    m_message = CZQString();
    return false;
}

// Accepts either a server path alone or a repository with a branch. Unlike the other commands, it
// does not take the repository from the metadata file, so a deletion has to name its target.
bool CMOXCLIRmShadow::PerformExtensiveChecks() {
    if (m_shadowPathGiven) {
        if (m_all) {
            m_message.Append("the -a option cannot be used when the -l option is specified.\n");
            return false;
        }
        if (m_repositoryGiven || m_branchGiven) {
            m_message.Append("the repository path or branch name cannot be used when the -l option is specified.\n");
            return false;
        }
        return true;
    }
    if (m_repositoryGiven && m_branchGiven) return true;
    if (m_repositoryGiven)
        return TakeBranch(m_hiddenFileFound, m_hiddenBranch, "the hidden file was not found, please specify a branch.\n",
                          "the hidden file did not contain a branch name, please specify a branch.\n", m_branch,
                          m_message);
    m_message.Append(m_branchGiven ? "a repository path must be specified.\n"
                                   : "either the repository path or the server file path must be specified.\n");
    return false;
}

bool CMOXCLIRmShadow::ProcessCommand() {
    CMOXShadowFolderRemoval removal;
    // Says which of the two locations counts. The checks let just one through, so the fields of
    // the other are empty.
    removal.byPath = m_shadowPathGiven;
    removal.shadowPath = m_shadowPath;
    removal.repository = m_repository;
    removal.branch = m_branch;
    removal.all = m_all;
    CMOXCLITransferChannel channel;
    const CMOXResult removed = MOXRemoveShadowFolder(channel, removal);
    if (removed.Ok()) return true;
    const uint8_t status = removed.status;
    const CZQString& errorText = removed.text;
    // Replaces any earlier text. The branches below either keep this prefix or clear it.
    m_message = "ERROR: ";
    if (status == kCmdStatusInvalidRepository || status == kCmdStatusInvalidBranch) {
        // An invalid repository or branch is reported without the prefix, so it is removed before
        // the message is added.
        m_message = CZQString();
        AddCommunicationMessage(status, errorText, m_repository, m_branch, CZQString());
    } else if (status == kCmdStatusMultipleShadowFolders) {
        // This branch does not call AddCommunicationMessage, so it records the status itself.
        m_lastCommandStatus = status;
        m_message.Append(kMultipleRm);
        DisplayShadowFoldersForRepoAndPath();
        // Formats the prefix, the introduction and the paths as one text. The result goes to a
        // separate string and then replaces the message.
        CZQString whole(m_message), wrapped;
        FormatOutput(whole, wrapped);
        m_message = wrapped;
    } else {
        AddCommunicationMessage(status, errorText, m_repository, m_branch, CZQString());
    }
    return false;
}

// ============================================================== editshadow

const char* const CMOXCLIUpdateShadow::kUsage =
    "tmox editshadow [[RepositoryPath [-bBranch]] | -lPath]\n"
    "  [-f] [-r|-r-] [-w|-w-] [-tcurrent|-tmodify|-tcheckin] [-h]\n"
    "  " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: es\n";

const std::string& CMOXCLIUpdateShadow::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Edit or force an update of a shadow folder.",
                  "If the repository and branch have more than one shadow folder and -l is not\n"
                  "specified, an error occurs and the shadow folders are listed.\n\n"
                  "RepositoryPath: Full path to the repository, including parent repositories.\n"
                  "-b:   Branch name. If -b is not specified, the branch in the\n"
                  "      .MyMOXServerInfo file is used.\n"
                  "-f:   Force an update of the shadow folder contents.\n"
                  "-h:   Display online help for this command.\n"
                  "-l:   Full path to the server directory of the shadow folder. Cannot be\n"
                  "      used with RepositoryPath or -b.\n"
                  "-r:   Recursively shadow all subrepositories. If the option is changed from\n"
                  "      non-recursive to recursive, the end-of-line format and timestamp option\n"
                  "      changes and the shadow folder is updated.\n"
                  "-t:   Timestamp to add to the shadow files: current, modify, or checkin.\n"
                  "-w:   Text file end-of-line format: Windows, Unix, Mac, WindowsAppend,\n"
                  "      UnixAppend, or MacAppend.\n") +
        "Examples:\n" + kExamplesIndent + "tmox editshadow Website -bmain -f\n" + kExamplesIndent +
        "tmox editshadow -l/srv/shadow/web -wUnix -tmodify\n";
    return help;
}

CMOXCLIUpdateShadow::CMOXCLIUpdateShadow() { RetrieveClientOptions(); }

bool CMOXCLIUpdateShadow::Parse(const CZQStringList& list) {
    BeginParse("editshadow");
    const CZQString* first = list.GetStringAt(3);
    if (!first) {
        m_message.Append(kAtLeast3ParametersAre);
        return FailParse(kUsage, true);
    }
    uint32_t start = 3;
    if (IsHelp(first)) {
        SetHelp(Help().c_str());
        return false;
    }
    // Other options may come first, unlike in rmshadow, because the location can come from the
    // metadata file: "tmox editshadow -f" refreshes the shadow folder of the file's repository and
    // branch.
    if (OptionLetter(*first) == 'l') {
        if (!ServerPathOption().parse(OptionValue(*first))) return FailParse(kUsage, true);
        start = 4;
    }
    // Takes a repository path in the first position only. After a leading -l the table starts at
    // 4, so each word it meets is refused.
    const WordHandler word = [this, first](const CZQString& w) {
        if (&w != first) return RefuseWord(w);
        if (!PU::ParseString(w, "RepositoryPath", m_repository, m_message)) return false;
        m_repositoryGiven = true;
        return true;
    };
    if (!ParseOptionTable(list, start,
                          {BranchOption(), ServerPathOption(), OptFlag('f', m_forceUpdate), RecursiveOption(),
                           FileDateOption(), EOLOption()},
                          word, Help(), kUsage, true))
        return false;
    if (!PerformExtensiveChecks()) return FailParse(kUsage, true);
    return true;
}

bool CMOXCLIUpdateShadow::PerformExtensiveChecks() {
    // Finding the shadow folder and having something to change are separate conditions. The
    // location is settled first, so its error is the one reported when both are missing.
    bool located = false;
    if (m_shadowPathGiven) {
        if (m_repositoryGiven || m_branchGiven) {
            m_message.Append("when using the -l option the repository path and branch option cannot be specified.\n");
            return false;
        }
        located = true;
    } else if (m_repositoryGiven && m_branchGiven) {
        located = true;
    } else if (m_repositoryGiven) {
        located = TakeBranch(m_hiddenFileFound, m_hiddenBranch,
                             "the hidden file was not found, please specify a branch name.\n",
                             "the hidden file did not contain a branch name, please specify a branch name.\n",
                             m_branch, m_message);
    } else if (m_branchGiven) {
        m_message.Append("when specifying the branch argument the repository path must also be used.\n");
        return false;
    } else {
        static const HiddenTexts texts = {
            "the hidden file was not found, please specify a repository and branch or use the -l option.\n",
            "the hidden file did not contain a repository path, please specify a repository path.\n",
            "the hidden file did not contain a branch name, please specify a repository and branch.\n",
            "the hidden file did not contain a repository path or branch name, please specify a repository path "
            "and branch.\n"};
        located = TakeBoth(m_hiddenFileFound, m_hiddenRepository, m_hiddenBranch, texts, m_repository, m_branch,
                           m_message);
    }
    if (!located) return false;
    // Tests whether options were present, not what they hold, so a recursion option with the value
    // false counts as a change. "Website -bmain" alone has a location but nothing to do and fails
    // here.
    if (!m_forceUpdate && !m_fileDateGiven && !m_eolGiven && !m_recursiveGiven) {
        m_message.Append("Need specify at least one of options -f, -r, -w and -t.\n");
        return false;
    }
    return true;
}

bool CMOXCLIUpdateShadow::ProcessCommand() {
    // Values not given go as 0.
    CShadowFolderStub values;
    if (m_shadowPathGiven) values.m_shadowPath = m_shadowPath;
    // The defaults in the fields are not sent: without -t or -w they would look like a request for
    // kFileDateCurrent or kEOLWindows.
    values.m_fileDate = m_fileDateGiven ? m_fileDate : static_cast<FileDate>(0);
    values.m_eolFormat = m_eolGiven ? m_eolFormat : static_cast<eEOLFormat>(0);
    // False can mean either not given or switched off. recursiveChanged below tells the two apart:
    // it is false in the first case and true in the second.
    values.m_recursive = m_recursiveGiven && m_recursive;
    CMOXShadowFolderChange change;
    change.values = &values;
    change.fileDateChanged = m_fileDateGiven;
    change.eolFormatChanged = m_eolGiven;
    change.recursiveChanged = m_recursiveGiven;
    // The repository and branch are filled in only when no server path identifies the shadow
    // folder.
    if (!m_shadowPathGiven) {
        change.repository = m_repository;
        change.branch = m_branch;
    }
    // Independent of the changed flags: -f alone asks for a refresh without changing a setting,
    // and it can be combined with changes.
    change.refreshNow = m_forceUpdate;
    CMOXCLITransferChannel channel;
    const CMOXResult changed = MOXChangeShadowFolder(channel, change);
    if (changed.Ok()) return true;
    const uint8_t status = changed.status;
    const CZQString& errorText = changed.text;
    m_message = "ERROR: ";
    if (status == kCmdStatusMultipleShadowFolders) {
        // Recorded by hand because this branch skips AddCommunicationMessage. The paths are then
        // fetched with a second request and formatted together with the text before them.
        m_lastCommandStatus = status;
        m_message.Append(kMultipleEdit);
        DisplayShadowFoldersForRepoAndPath();
        CZQString whole(m_message), wrapped;
        FormatOutput(whole, wrapped);
        m_message = wrapped;
    } else {
        AddCommunicationMessage(status, errorText, m_repository, m_branch, CZQString());
    }
    return false;
}
