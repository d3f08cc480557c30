/*
 * Undoes check outs in two ways: one command cancels them for the logged-on user and can replace
 * the working files, the other voids them on the server for a named user. Both parse their
 * arguments into members first and then run from those members. The first gives the whole run to a
 * transfer engine, which calls back to report progress and to ask about files checked out to
 * another folder. The second does its own work: it lists the matching files item by item and sends
 * their paths in batches. An error for one file or item makes the result false without always
 * ending the run.
 */
#include "cli/CMOXCLIUncheckout.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "cli/vr_outstream.h"
#include "comms/CMOXFileOperationValues.h"
#include "comms/CMOXListingValues.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/CZQRegistry.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQSafePath.h"
#include "foundation/text/ZQShownName.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQSocket.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXWorkingDirList.h"

// The same text serves the help and the syntax errors, so an option added to Parse has to be
// written here as well.
const char* const CMOXCLIUncheckout::kUsage =
    "tmox uncheckout Item1 [Item2...] [-bBranch] [-d] [-flatest|-foriginal|-fleave] \n"
    " [-h] [-pRepository] [-q] [-r] [-w] " TMOX_CLI_USER_OPTION_PARAMETER " \n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: uco\n";

// Appended to the usage text when help is built, and not shown with syntax errors. The user
// options, -z and +u are described here although the table in Parse does not list them.
const char* const CMOXCLIUncheckout::kDescription =
    "\nDescription:\nCancel a check out and discard changes to files in the working directory.\n\n"
    "Item: Files or repository to undo the check out for. Enter / to use the\n"
    "      repository in -p or the default working directory repository. Use quotes\n"
    "      in Unix if Item includes wildcard characters.\n"
    "-b:   Branch that contains the files or repository.\n"
    "      If not specified, the default working directory branch is used.\n"
    "-d:   Remove files from any pending changelists they are set to be checked in\n"
    "       from.\n"
    "-f:   How to replace working files:\n"
    "       latest: Replace working files with the latest version.\n"
    "       original: Replace working directory files with the original version.\n"
    "       leave: Do not replace working directory files.\n"
    "-h:   Display online help for this command.\n"
    "-p:   Full path to the repository, including parent repositories.\n"
    "      If not specified, the default working directory repository is used.\n"
    "-q:   Use quiet mode. Do not display results after canceling a check out.\n"
    "-r:   Recursively undo check out for files if Item is a repository or the\n"
    "      file name includes wildcard characters.\n"
    "-w:   Make the working directory files writable after canceling a check out.\n"
    TMOX_CLI_USER_OPTION_HELP "\n"
    "-z:   Tavrin MOX Server address and port number. If the server is configured\n"
    "      to use RSA key exchange, enter the full path to a file that contains the\n"
    "      server connection information instead.\n"
    "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n"
    "      a file. If output is enabled for all commands, enter +u- to\n"
    "      disable for this command.\n";

const char* const CMOXCLIVoidcheckout::kUsage =
    "tmox voidcheckout Username Item1 [Item2...] [-bBranch] [-h] [-pRepository] [-r]\n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: vco\n";

const char* const CMOXCLIVoidcheckout::kDescription =
    "\nDescription:\nUndo the check out of files or a repository for a user. This disables the lock\n"
    "on the files and discards changes to the working directory files.\n\n"
    "Username: Username to undo check out for.\n"
    "Item:     Files or repository to void checkout for. Enter / to use the\n"
    "          repository specified in -p or the default working directory\n"
    "          repository. Use quotes in Unix if Item includes wildcard characters.\n"
    "-b:   Branch that contains the files or repository.\n"
    "-h:   Display online help for this command.\n"
    "-p:   Full path to the repository, including parent repositories.\n"
    "-r:   Recursively undo check out for files if Item is a repository or the file\n"
    "      name includes wildcard characters.\n"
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
using CMOXCLIPathUtils::Exists;

// Cuts at the last slash: for "a/b/c.txt" the slash is at 3, so the repository is "a/b" and the
// name is the 9 - 3 - 1 = 5 characters "c.txt". A path without a slash is all name, and the
// repository comes back empty.
void SplitServerPath(const CZQString& path, CZQString& repository, CZQString& name) {
    const int slash = path.ReverseFind('/');
    repository = slash < 0 ? CZQString() : path.Left(slash);
    name = slash < 0 ? path : path.Mid(slash + 1, static_cast<int>(path.GetLength()) - slash - 1);
}

// The branch of a run: the option, else the current folder's metadata file's,
// else the mainline of the repository.
void WorkingBranchFor(const CZQString& option, const CZQString& repository, CZQString& branch) {
    // The sources are tried in order and each later one is asked only while the branch is still
    // empty, so an explicit option always wins. The repository read from the metadata file is
    // dropped; the mainline lookup uses the caller's.
    branch = option;
    if (branch.IsEmpty()) {
        CZQString cwd, repo;
        if (zq_getcwd(cwd)) CMOXClientHiddenFile(cwd).GetMOXBranchAndRepository(branch, repo);
    }
    if (branch.IsEmpty()) GetMainlineBranchFromFullRepoPath(repository, branch);
}

// One answer line from standard input without its line end; false at the end
// of input.
bool ReadAnswerLine(std::string& line) {
    // Reading one byte at a time leaves whatever follows the line end in standard input for the
    // next question. A last line without a line end still counts as an answer, since any is set by
    // then. An interrupted read is repeated; another read error is treated like the end of input.
    line.clear();
    char c;
    bool any = false;
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n != 1) return any;
        any = true;
        if (c == '\n') return true;
        // Beyond 256 bytes the rest of the line is still read but dropped, so an overlong answer
        // neither grows the string nor spills into the next question.
        if (line.size() < 256) line += c;
    }
}

// Makes answers comparable: outer blanks, tabs and carriage returns go and ASCII capitals become
// small. " YA\r" gives b = 1 and e = 2, so two characters are kept and the result is "ya". A line
// of blanks gives an empty string, because the npos case is caught before substr.
std::string Folded(std::string s) {
    size_t b = s.find_first_not_of(" \t\r");
    size_t e = s.find_last_not_of(" \t\r");
    s = b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
    for (char& c : s) c = static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
    return s;
}

}  // namespace

// ---------------------------------------------------------------- uncheckout

CMOXCLIUncheckout::CMOXCLIUncheckout() { RetrieveClientOptions(); }

CMOXCLIUncheckout::~CMOXCLIUncheckout() = default;

// False means that there is nothing to run, which covers a request for help as well as an error.
// Positions count from 1 and include the program and command names: in "tmox uncheckout a.c -r"
// the count is 4, a.c is at 3 and -r at 4.
bool CMOXCLIUncheckout::Parse(const CZQStringList& list) {
    BeginParse("uncheckout");
    const uint32_t count = list.GetCount();
    if (count < 3) {
        m_message.Append("At least 1 input parameter expected for this command.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    const std::string help = std::string("\nSyntax:\n") + kUsage + kDescription;
    // Position 3 may be read because the count was checked above. Help is looked for before the
    // test for an item, since -h alone would otherwise be refused as not being a file name.
    const char first = OptionLetter(*list.GetStringAt(3));
    if (first == 'h') {
        SetHelp(help.c_str());
        return false;
    }
    if (first != 0) {
        m_message.Append("The first input parameter must be a file or repository name.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    const std::vector<CMOXCLIOption> options = {
        OptBranch('b', m_branch),
        OptYesNo('d', "force remove from changelist", m_forceRemoveFromChangelist),
        OptOwnText('f',
                   [this](const CZQString& value, CZQString& error) {
                       return CMOXCLIParseUtils::ParseFileOperation(value, m_localFileHandling, error);
                   }),
        OptRepository('p', "repository", m_repository),
        OptYesNo('q', "quiet mode", m_quiet),
        OptYesNo('r', "recursive", m_recursive),
        OptYesNo('w', "file writable after cancelling check out", m_makeWritable),
    };
    return ParseOptionTable(list, 3, options, FileOrRepositoryItems(m_items), help, kUsage);
}

bool CMOXCLIUncheckout::ProcessCommand() {
    // The current folder is consulted only when the branch or the repository was not given. If it
    // cannot serve as a working directory for them, the command ends before a channel is opened.
    if ((m_repository.IsEmpty() || m_branch.IsEmpty()) && !IsCurrentDirWorkingDirFor(m_branch, m_repository))
        return false;
    CMOXUncheckoutOptions options;
    options.branch = m_branch;
    options.repository = m_repository;
    options.recursive = m_recursive;
    options.eolFormat = m_eolFormat;
    options.quiet = m_quiet;
    options.comparisonMethod = ComparisonMethodSetting();
    options.userName = LoggedOnUserName();
    // A pointer to the member, not a copy, so the list has to stay in place while the engine runs.
    // The callbacks below likewise capture this object.
    options.cloaks = &m_cloakedRepos;
    options.localFiles = m_localFileHandling;
    options.metadataFiles = !IsInterfaceBuild();
    // The hint names an option property instead of the -d switch, so it is set only for the
    // interface build; otherwise the field keeps its default.
    if (IsInterfaceBuild())
        options.inChangelistHint =
            "Set the RemoveFromChangelistIfNeeded option to true to force removal from a pending changelist.";
    options.makeWritable = m_makeWritable;
    options.removeFromChangelist = m_forceRemoveFromChangelist;
    options.skipPrompts = m_skipPrompts;
    options.stopAtFailedItem = true;
    options.otherFolder = [this](const CMOXOtherFolderQuestion& question) {
        // Case carries the scope of the reply: small letters answer for this file, capitals for
        // later ones too. 'N' has no case of its own and reaches the default, so an unexpected
        // letter also refuses everything.
        switch (AskAboutCheckoutDirectory(question.serverPath, question.checkoutDir, question.workDir)) {
            case 'y': return CMOXTransferAnswer::kYes;
            case 'Y': return CMOXTransferAnswer::kYesToAll;
            case 'n': return CMOXTransferAnswer::kNo;
            case 'c': return CMOXTransferAnswer::kCancel;
            default: return CMOXTransferAnswer::kNoToAll;
        }
    };
    CMOXTransferContext context;
    context.notify = [this](const CMOXTransferEvent& event) { Report(event); };
    CMOXCLITransferChannel channel;
    CMOXTransferEngine engine(channel, context);
    std::vector<CZQString> items;
    for (uint32_t i = 1; i <= m_items.GetCount(); ++i) items.push_back(*m_items.GetStringAt(i));
    // Cleared for each run because Report only ever sets it. The result needs both values: a run
    // the engine calls successful still fails when some item had nothing checked out.
    m_nothingCheckedOut = false;
    const bool ok = engine.Uncheckout(items, options);
    FlushOutput();
    return ok && !m_nothingCheckedOut;
}

// Returns 'y', 'n' or 'c' for this file, or 'Y' or 'N' for this and all later files. Only "ya" and
// "na" yield the capitals: a typed "Y" is folded to "y" and approves just the one file.
char CMOXCLIUncheckout::AskAboutCheckoutDirectory(const CZQString& serverPath, const CZQString& checkoutDir,
                                                  const CZQString& workDir) {
    // The lines reported so far go out first, so that the question appears after the results that
    // precede it.
    FlushOutput();
    // Three bad answers refuse this file and every later one.
    for (int bad = 0;; ++bad) {
        // The test comes before the prompt, so the question is put three times at most; the third
        // bad answer raises the counter to 3 and ends the loop. An empty line is a bad answer too.
        if (bad == 3) {
            TellTooManyFailures();
            return 'N';
        }
        vrcout << "The file ";
        VRWriteConsoleSafe(vrcout, ZQShownName(serverPath));
        vrcout << " is checked out to ";
        VRWriteConsoleSafe(vrcout, ZQShownName(checkoutDir));
        vrcout << ", \nbut you are undoing the checkout from ";
        VRWriteConsoleSafe(vrcout, ZQShownName(workDir));
        vrcout << ". \n\nContinue with Undo Checkout? (Yes all(ya), Yes(y), No all(na), No(n), Cancel(c))";
        vrcout.flush();
        std::string line;
        // The end of input refuses this file and every later one.
        if (!ReadAnswerLine(line)) {
            vrcout << vr_endl;
            return 'N';
        }
        const std::string answer = Folded(line);
        if (answer == "ya") return 'Y';
        if (answer == "na") return 'N';
        if (answer == "y" || answer == "n" || answer == "c") return answer[0];
        vrcerr << "*** incorrect input ***" << vr_endl;
    }
}

// Turns engine events into text: progress goes to m_helpOut, errors and warnings to m_message.
// Quiet mode drops only the repository and file lines, so engine texts and errors still appear.
// Handled events end in a flush, which keeps output in step with the run; unknown kinds return
// without one.
void CMOXCLIUncheckout::Report(const CMOXTransferEvent& event) {
    switch (event.kind) {
        case CMOXTransferEvent::kRepository:
            if (m_quiet) break;
            m_helpOut.Append("uncheck out from ");
            m_helpOut.Append(ZQShownName(event.path));
            m_helpOut.Append(":\n");
            break;
        case CMOXTransferEvent::kUncheckedOut:
            if (m_quiet) break;
            m_helpOut.Append("  ");
            m_helpOut.Append(ZQShownName(event.path));
            m_helpOut.Append("\n");
            break;
        case CMOXTransferEvent::kText: m_helpOut.Append(event.text.GetSafeStringPtr()); break;
        case CMOXTransferEvent::kError:
            m_message.Append("uncheckout error: ");
            m_message.Append(event.text.GetSafeStringPtr());
            m_message.Append("\n");
            break;
        case CMOXTransferEvent::kServerError:
            AddCommunicationMessage(event.status, event.text, event.path, event.branch, CZQString());
            // A member's refusal and a bundle without an answer end their line.
            if (event.outcome == CMOXTransferEvent::kSkipped || event.path.IsEmpty()) m_message.Append("\n");
            break;
        // The file's name arrives in the event's text here, not in its path.
        case CMOXTransferEvent::kNoOriginalVersion:
            m_message.Append("uncheckout message: cannot find the original version number of ");
            m_message.Append(ZQShownName(event.text));
            m_message.Append(". Local file is not replaced.\n");
            break;
        case CMOXTransferEvent::kNoWorkingDirectory: AddNoWorkingDirectoryMessage("uncheckout error: ", event.path); break;
        // The path holds the repository and the text the item's name, which may be empty: "a/b"
        // with "c.txt" is shown as [a/b/c.txt], and without a name as [a/b].
        case CMOXTransferEvent::kNothingCheckedOut: {
            // Nothing of the item was undone.
            CZQString text;
            MOXGetDefaultErrorTextForCmdStatus(kCmdStatusNotCheckedOut, text);
            m_message.Append("uncheckout error: ");
            m_message.Append(text.GetSafeStringPtr());
            m_message.Append(" [");
            m_message.Append(ZQShownName(event.path));
            if (!event.text.IsEmpty()) {
                m_message.Append("/");
                m_message.Append(ZQShownName(event.text));
            }
            m_message.Append("]\n");
            m_nothingCheckedOut = true;
            break;
        }
        default: return;
    }
    FlushOutput();
}

// ---------------------------------------------------------------- voidcheckout

CMOXCLIVoidcheckout::CMOXCLIVoidcheckout() { RetrieveClientOptions(); }

CMOXCLIVoidcheckout::~CMOXCLIVoidcheckout() = default;

bool CMOXCLIVoidcheckout::Parse(const CZQStringList& list) {
    BeginParse("voidcheckout");
    const uint32_t count = list.GetCount();
    const std::string help = std::string("\nSyntax:\n") + kUsage + kDescription;
    // Letters are read only for positions that exist, and an absent one counts as 0, like a plain
    // argument. That allows the help test to precede the count test, so "voidcheckout -h" and
    // "voidcheckout user -h" both show help.
    const char first = count >= 3 ? OptionLetter(*list.GetStringAt(3)) : 0;
    const char second = count >= 4 ? OptionLetter(*list.GetStringAt(4)) : 0;
    if (first == 'h' || second == 'h') {
        SetHelp(help.c_str());
        return false;
    }
    const char* error = nullptr;
    // The order matters: a missing argument also left its letter at 0, so the count has to be
    // tested before the letters can say anything about the arguments.
    if (count < 4)
        error = "At least 2 input parameters expected for this command.\n";
    else if (first != 0)
        error = "The first input parameter must be a username.\n";
    else if (second != 0)
        error = "The second input parameter must be a file or repository.\n";
    if (error) {
        m_message.Append(error);
        AppendSyntaxBlock(kUsage);
        return false;
    }
    CZQString text;
    if (!CMOXCLIParseUtils::ParseString(*list.GetStringAt(3), "username", m_voidUser, text)) {
        m_message.Append(text.GetSafeStringPtr());
        AppendSyntaxBlock(kUsage);
        return false;
    }
    const std::vector<CMOXCLIOption> options = {
        OptBranch('b', m_branch),
        OptRepository('p', "repository", m_repository),
        OptYesNo('r', "recursive", m_recursive),
    };
    // Starts at 4 because position 3, the username, has been taken above and must not be read as
    // an item.
    return ParseOptionTable(list, 4, options, FileOrRepositoryItems(m_items), help, kUsage);
}

// Sends one batch of full server paths and empties the vector on every way out, so the caller can
// go on filling it. A failed exchange is reported once for the whole batch. Otherwise each refused
// file gets its own message and the rest are still looked at; false means that at least one
// failed.
bool CMOXCLIVoidcheckout::SendVoids(const CZQString& branch, std::vector<CZQString>& files, bool bundled) {
    CMOXCLITransferChannel channel;
    std::vector<CMOXResult> answers;
    const CMOXResult sent = MOXVoidCheckouts(channel, branch, m_voidUser, files, bundled, answers);
    if (!sent.Ok()) {
        files.clear();
        AddCommunicationMessage(sent.status, sent.text, CZQString(), m_branch, CZQString());
        return false;
    }
    bool ok = true;
    // Answers belong to files by position, so the file order must not change between sending and
    // this loop. The double bound keeps the index inside both vectors if their sizes differ.
    for (size_t i = 0; i < answers.size() && i < files.size(); ++i) {
        if (answers[i].Ok()) continue;
        CZQString repository, name;
        SplitServerPath(files[i], repository, name);
        AddCommunicationMessage(answers[i].status, answers[i].text, repository, branch, CZQString());
        ok = false;
    }
    files.clear();
    return ok;
}

bool CMOXCLIVoidcheckout::ProcessCommand() {
    if ((m_repository.IsEmpty() || m_branch.IsEmpty()) && !IsCurrentDirWorkingDirFor(m_branch, m_repository))
        return false;
    bool ok = true;
    // Settled by the first item and then kept for the rest. If it falls back to a mainline, that
    // is the one of the first item's repository.
    CZQString branch;
    for (uint32_t n = 1; n <= m_items.GetCount(); ++n) {
        CZQString serverRepo, fileName;
        // An item whose repository cannot be worked out ends the loop, and later items are not
        // tried. A failed listing further down only skips its own item.
        if (!DistributeServerFileAndRepoNames(m_repository, *m_items.GetStringAt(n), serverRepo, fileName) ||
            serverRepo.IsEmpty()) {
            m_message.Append("voidcheckout error: Cannot find repository information.\n");
            ok = false;
            break;
        }
        serverRepo = TrimSlashes(serverRepo);
        if (branch.IsEmpty()) WorkingBranchFor(m_branch, serverRepo, branch);
        CMOXCLITransferChannel channel;
        CMOXFileListing listing;
        CMOXResult listed = MOXListMatchingItems(channel, serverRepo, fileName, branch, m_recursive, listing,
                                                 m_recursive || fileName.IsEmpty() || fileName == "*");
        // A successful reply without a file list is turned into an error here, so the list can be
        // used below without a null test.
        if (listed.Ok() && !listing.files) listed = CMOXResult::WrongReply();
        if (!listed.Ok()) {
            // A reply without the list has no text of its own: the status's is shown.
            AddCommunicationMessage(listed.status, listed.wrongReply ? CZQString() : listed.text, serverRepo,
                                    branch, CZQString());
            ok = false;
            continue;
        }
        // Borrowed from listing, which owns the rows and lives until the end of this pass.
        const CMOXFileList* list = listing.files.get();
        // Decided once per item from the whole list, in which repository rows count too although
        // they are never sent. The last batch therefore goes as a bundle even if it holds a single
        // file.
        const bool bundled = list->GetCount() > kBundleThreshold;
        std::vector<CZQString> files;
        for (uint32_t i = 1; i <= list->GetCount(); ++i) {
            const CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
            if (!row || row->IsRepository()) continue;
            CZQString file = row->m_repositoryPath;
            file += "/";
            file += row->m_name;
            files.push_back(file);
            // A full batch is sent at once, and since SendVoids empties the vector the next row
            // starts a new one. A failure is remembered in ok but does not hold back the remaining
            // files.
            if (bundled && files.size() >= kBundleSize && !SendVoids(branch, files, true)) ok = false;
        }
        // Sends what the loop left over, which is the entire list when it is not bundled. After an
        // exact multiple of kBundleSize nothing is left and no empty request goes out.
        if (!files.empty() && !SendVoids(branch, files, bundled)) ok = false;
    }
    return ok;
}
