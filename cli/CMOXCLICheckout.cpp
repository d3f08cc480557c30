/*
 * Turns command-line words into settings, the settings into one engine request, and the engine's
 * events into printed text. Parse fills the members; ProcessCommand then settles branch,
 * repository and changelist, in that order, before the engine starts, because files are put into
 * the changelist while it runs. During the run the engine calls back through two lambdas: notify
 * records a checked-out file and hands the event to Report, and ask puts a question to the user.
 * Results collect in m_helpOut, errors in m_message.
 */
#include "cli/CMOXCLICheckout.h"

#include <vector>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIFileOptions.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "cli/vr_outstream.h"
#include "comms/CMOXTransferEngine.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOX_Constants.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/text/ZQShownName.h"

const char* const CMOXCLICheckout::kUsage =
    "tmox checkout Item1 [Item2...] [-bBranch] [-ccComment|-cpCommentPath|-c-] [-e] \n"
    " [-f] [-h] [-pRepository] [-q|-q+|-q-] [-r] [-tcurrent|-tmodify|-tcheckin]\n"
    " [-vVersion] [-wprompt|-wreplace|-wskip] [-xChangelist] \n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: co\n";

const char* const CMOXCLICheckout::kDescription =
    "\nDescription:\nCopy files to a working directory for editing.\n\n"
    "Item: Files or repository to check out. Enter / to use the repository in -p\n"
    "      or the default working directory repository. Use quotes in Unix if \n"
    "      Item includes wildcard characters.\n"
    "-b:   Branch that contains the files or repository.\n"
    "      If not specified, the default working directory branch is used.\n"
    "-c:   Check out comment: -cc followed by the comment, -cp followed by the\n"
    "      path of a file that holds it, or -c- for no comment. Without -c the\n"
    "      comment is asked for.\n"
    "-e:   Check out exclusively.\n"
    "-f:   Force file retrieval from the server.\n"
    "-h:   Display online help for this command.\n"
    "-p:   Full path to the repository, including parent repositories.\n"
    "      If not specified, the default working directory repository is used.\n"
    "-q:   Use quiet mode: -q shows no prompts and no results, -q+ prompts\n"
    "      without results, -q- results without prompts.\n"
    "-r:   Recursively check out files if Item is a repository or the file\n"
    "      name includes wildcard characters.\n"
    "-t:   Time set on the files: current, modify or checkin.\n"
    "-v:   File version to check out.\n"
    "-w:   How to treat writable or modified working directory files:\n"
    "      prompt, replace or skip.\n"
    "-x:   Changelist to add the files to.\n"
    TMOX_CLI_USER_OPTION_HELP "\n" TMOX_CLI_HELP_SERVER_OPTION "\n" TMOX_CLI_HELP_UNICODE_OPTION "\n";

using CMOXCLIPathUtils::TrimSlashes;

// The client options are retrieved before Parse can run, so a typed option stored later in the
// same member wins, and a caller that skips Parse has them too.
CMOXCLICheckout::CMOXCLICheckout() { RetrieveClientOptions(); }

CMOXCLICheckout::~CMOXCLICheckout() = default;

// List positions count from 1 and the first argument stands at 3, after the program and the
// command word. False is returned for a shown help text as well as for an error, so the result
// alone does not tell the two apart.
bool CMOXCLICheckout::Parse(const CZQStringList& list) {
    BeginParse("checkout");
    const uint32_t count = list.GetCount();
    if (count < 3) {
        m_message.Append("At least 1 input parameter expected for this command.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    const std::string help = std::string("\nSyntax:\n") + kUsage + kDescription;
    // A leading -h has to be tested before the general option test below, which would otherwise
    // refuse it as a missing item name.
    if (OptionLetter(*list.GetStringAt(3)) == 'h') {
        SetHelp(help.c_str());
        return false;
    }
    if (OptionLetter(*list.GetStringAt(3)) != 0) {
        m_message.Append("The first input parameter must be a file or repository name.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    // The struct is filled by position. m_skipResults, m_skipPrompts and m_recursive are
    // neighbouring flags of one type, so a swapped pair would still compile and would mix up -q
    // and -r.
    const CMOXCLIFileOptions shared{m_branch, m_comment, m_commentGiven, m_repository, "repository",
                                    m_skipResults, m_skipPrompts, m_recursive, m_changelistName};
    using PU = CMOXCLIParseUtils;
    // Holds the letters particular to checkout. The handlers capture this and store straight into
    // the members, so values parsed before a later error stay set although Parse returns false.
    std::vector<CMOXCLIOption> options = {
        OptOwnText('e',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBoolOption(value, "exclusive lock", m_exclusive, error);
                   }),
        OptOwnText('f',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBoolOption(value, "force retrieval from server", m_force, error);
                   }),
        OptOwnText('t', [this](const CZQString& value,
                               CZQString& error) { return PU::ParseFileDate(value, m_fileDate, error); }),
        OptOwnText('v',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseVersion(value, m_version, nullptr, error);
                   }),
        OptOwnText('w',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseWritablFileOperation(value, m_writableOperation, error);
                   }),
    };
    // The shared letters must join the table before the loop runs; -b, -c, -p, -q, -r and -x are
    // not in the list above.
    AddSharedOptions(options, shared);
    // The loop starts at 3 again, so the first item goes through the same word handler as the
    // later ones and lands in m_items.
    const LoopResult result = RunOptionTable(list, 3, options, FileOrRepositoryItems(m_items), help);
    if (result == kLoopHelp) return false;
    bool ok = result == kLoopDone;
    // Without -c the comment is either emptied, when prompts are off, or asked for. A prompt that
    // fails clears ok, so it ends like a syntax error, with the usage block.
    if (ok && !m_commentGiven) {
        if (m_skipPrompts)
            m_comment.Empty(0);
        else
            ok = PromptForComment("check out", m_comment);
    }
    if (!ok) AppendSyntaxBlock(kUsage);
    return ok;
}

// Runs on whatever the members hold, so a caller may set them directly instead of calling Parse.
// The result is true when the engine succeeded, no changelist entry failed and no replace question
// went unanswered.
bool CMOXCLICheckout::ProcessCommand() {
    VRDeferredStdout deferred;  // a line per file
    // The current directory is consulted if either value is missing. With both -b and -p given the
    // lookup is skipped, so the command does not depend on the directory it is started from.
    if ((m_repository.IsEmpty() || m_branch.IsEmpty()) && !IsCurrentDirWorkingDirFor(m_branch, m_repository))
        return false;
    // Has to come before the engine call: a changelist that cannot be found or created stops the
    // command while no file is checked out yet.
    if (!ResolveChangelist()) return false;
    CMOXCheckoutOptions options;
    options.branch = m_branch;
    options.repository = m_repository;
    options.recursive = m_recursive;
    options.fileDate = m_fileDate;
    options.version = m_version;
    options.localDirectory = m_localDirectory;
    // Without prompts a writable or modified copy is replaced unless -wskip.
    options.writable =
        m_skipPrompts && m_writableOperation == kWritableFilePrompt ? kWritableFileReplace : m_writableOperation;
    options.force = m_force;
    options.eolFormat = m_eolFormat;
    options.quiet = m_skipResults;
    options.comparisonMethod = ComparisonMethodSetting();
    options.userName = LoggedOnUserName();
    // The engine gets a pointer to the command's own list, not a list of its own, so
    // m_cloakedRepos must stay unchanged in place until Checkout returns.
    options.cloaks = &m_cloakedRepos;
    options.comment = m_comment;
    options.exclusive = m_exclusive;
    // This setting and two below follow the build. The command-line program asks for metadata
    // files; the interface library does not, and instead asks that every refusal fail the run and
    // that refusal texts stay as sent.
    options.metadataFiles = !IsInterfaceBuild();
    options.everyRefusalFails = IsInterfaceBuild();
    options.listRefused = true;
    options.stopAtFailedItem = true;
    options.refusalTextAsSent = IsInterfaceBuild();

    CMOXTransferContext context;
    bool changelistFailed = false;
    // Runs inside engine.Checkout. A file that cannot be added to the changelist does not stop the
    // run, because it is already checked out. If the second of three files fails here, the third
    // is still tried and ProcessCommand returns false at the end. For kCheckedOut, event.text
    // carries the server path and event.path the local one.
    context.notify = [&](const CMOXTransferEvent& event) {
        if (event.kind == CMOXTransferEvent::kCheckedOut && m_runChangelist != 0xFFFFFFFFu &&
            !AddToChangelist(event.text, event.branch, event.path))
            changelistFailed = true;
        // kCheckedOut itself prints nothing: it falls to the default case of Report.
        Report(event);
    };
    // The copies kept because the input ended before an answer came.
    std::vector<CZQString> keptUnanswered;
    context.ask = [this, &keptUnanswered](CMOXTransferAsk question, const CZQString& path) {
        // Output gathered so far goes out first, so that the question does not appear ahead of the
        // lines that precede it.
        FlushOutput();
        const bool replace = question == CMOXTransferAsk::kReplaceModified
                                 ? CMOXCLIParseUtils::IsModifiedFileToBeReplaced(path, kWritableFilePrompt)
                                 : CMOXCLIParseUtils::IsWritableFileToBeReplaced(path, kWritableFilePrompt);
        // A false reply can mean "no" or that no answer came. AnswerMissing separates the two and
        // must be read before another question is asked. A plain "no" is a normal result; a
        // missing answer makes the run fail below.
        if (!replace && CMOXCLIParseUtils::AnswerMissing())
            keptUnanswered.push_back(path);
        return replace;
    };
    CMOXCLITransferChannel channel;
    CMOXTransferEngine engine(channel, context);
    std::vector<CZQString> items;
    // CZQStringList counts from 1 while the vector counts from 0; the order of the items is kept.
    for (uint32_t i = 1; i <= m_items.GetCount(); ++i) items.push_back(*m_items.GetStringAt(i));
    const bool ok = engine.Checkout(items, options);
    if (engine.ItemNotFound()) m_itemNotFound = true;
    FlushOutput();
    // The run fails for the questions left unanswered, and says what it did:
    // the files are checked out, their local copies kept as they were. The
    // interface library asks no question at all: it says why it kept them.
    if (!keptUnanswered.empty()) {
        m_message.Append(IsInterfaceBuild()
                             ? "check out error: These local copies are writable or modified, so they were not "
                               "replaced: the files are checked out, and the local copies keep their contents:\n"
                             : "check out error: No answer came to the question whether to replace these local "
                               "copies: the files are checked out, and the local copies keep their contents:\n");
        for (const CZQString& path : keptUnanswered) {
            m_message.Append("  ");
            m_message.Append(ZQShownName(path));
            m_message.Append("\n");
        }
        // Overrides the engine's result: the run counts as failed here even when ok is true.
        return false;
    }
    return ok && !changelistFailed;
}

// Results go to m_helpOut and errors to m_message. With results switched off the repository and
// file lines are dropped, while plain text, errors and missing items are still reported. Cases
// that break reach the flush at the end; an unlisted kind returns without it.
void CMOXCLICheckout::Report(const CMOXTransferEvent& event) {
    switch (event.kind) {
        case CMOXTransferEvent::kRepository:
            if (m_skipResults) break;
            m_helpOut.Append("check out from ");
            m_helpOut.Append(ZQShownName(event.path));
            m_helpOut.Append(":\n");
            break;
        case CMOXTransferEvent::kFile:
            // A local copy kept at the user's word was shown with its reply.
            if (m_skipResults || event.outcome == CMOXTransferEvent::kKept) break;
            m_helpOut.Append("  ");
            m_helpOut.Append(ZQShownName(event.path));
            m_helpOut.Append("\n");
            break;
        // The text is appended as it comes, without a line feed, so the event has to bring its
        // own.
        case CMOXTransferEvent::kText: m_helpOut.Append(event.text.GetSafeStringPtr()); break;
        case CMOXTransferEvent::kError:
            m_message.Append("check out error: ");
            m_message.Append(event.text.GetSafeStringPtr());
            m_message.Append("\n");
            break;
        // The braces are required: text is a local object, and the later case labels could not
        // jump past its construction.
        case CMOXTransferEvent::kNoWorkingDirectory: {
            CZQString text;
            MOXGetDefaultErrorTextForCmdStatus(kCmdStatusNoWorkingDirectory, text);
            m_message.Append("checkout error: ");
            m_message.Append(text.GetSafeStringPtr());
            m_message.Append(" [");
            m_message.Append(ZQShownName(event.path));
            m_message.Append("]\n");
            break;
        }
        case CMOXTransferEvent::kServerError:
            AddCommunicationMessage(event.status, event.text, event.path, event.branch, CZQString());
            break;
        case CMOXTransferEvent::kNotFound: ReportItemWithoutFiles(event.path, event.text, nullptr); break;
        default: return;
    }
    FlushOutput();
}

bool CMOXCLICheckout::ResolveChangelist() {
    // Reset first, so that a second run of the same object cannot add files to the changelist of
    // the run before.
    m_runChangelist = 0xFFFFFFFFu;
    if (m_changelistName.IsEmpty()) {
        // No name was given, but a caller may have set an id; 0 and 0xFFFFFFFF both mean none. The
        // mainline is looked up from the first item. A failed lookup does not end the command
        // here, unlike in the branch with a name below.
        if (m_changelistId != 0 && m_changelistId != 0xFFFFFFFFu && m_items.GetCount()) {
            CZQString serverRepo, fileName;
            if (DistributeServerFileAndRepoNames(m_repository, *m_items.GetStringAt(1), serverRepo, fileName))
                GetMainlineBranchFromFullRepoPath(TrimSlashes(serverRepo), m_changelistMainline);
            m_runChangelist = m_changelistId;
        }
        return true;
    }
    CZQString serverRepo, fileName;
    // A named changelist is searched for within a mainline, so a repository must be known. The
    // first item decides it for the whole run; items after it are not looked at.
    if (!m_items.GetCount() ||
        !DistributeServerFileAndRepoNames(m_repository, *m_items.GetStringAt(1), serverRepo, fileName) ||
        serverRepo.IsEmpty()) {
        m_message.Append("check out error: Cannot find repository information.\n");
        return false;
    }
    GetMainlineBranchFromFullRepoPath(TrimSlashes(serverRepo), m_changelistMainline);
    return FindOrCreatePendingChangelist(m_changelistName, m_changelistMainline, m_branch, m_skipPrompts,
                                         m_runChangelist);
}

// Splits the server path at its last slash. "Main/src/a.c" has 12 characters and its slash at 8,
// giving repository "Main/src" and the 12 - 8 - 1 = 3 characters "a.c". Without a slash the index
// is -1, the repository stays empty and the name is the whole path.
bool CMOXCLICheckout::AddToChangelist(const CZQString& filePath, const CZQString& branch, const CZQString& localPath) {
    const int slash = filePath.ReverseFind('/');
    const CZQString repository = slash < 0 ? CZQString() : filePath.Left(slash);
    const CZQString name = filePath.Mid(slash + 1, static_cast<int>(filePath.GetLength()) - slash - 1);
    CMOXChangelistCheckInEvent event;
    event.m_computer = GetMachineName();
    event.m_branch = branch;
    event.m_repository = repository;
    event.m_name = name;
    event.m_localFilePath = localPath;
    event.m_eolFormat = m_eolFormat;
    event.m_keepCheckedOut = false;
    event.m_doNotGet = false;
    CMOXFileListObj::GetModifiedTimestampForLocalFile(
        localPath, event.m_dateTime, zq_issymlink(localPath) ? kMOXFileTypeSymlink : kMOXFileTypeText);
    // Relies on the id and mainline that ResolveChangelist stored; notify does not call this while
    // the id is 0xFFFFFFFF.
    return AddEventToChangelist(event, m_runChangelist, m_changelistMainline);
}
