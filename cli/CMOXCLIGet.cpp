/*
 * Turns a "tmox get" command line into transfer settings, runs the transfer, and prints what
 * happens to each file. Parse, or SetArgs when no command line is involved, fills m_get and
 * m_items, which ProcessCommand completes and hands to CMOXGetRun. The run calls back into Report
 * with events, into a question callback for local copies, and into a poll of the interrupt flag.
 * Output travels by two routes that must stay in order: raw lines gathered in m_lines, and checked
 * text in m_helpOut and m_message. FlushOutput writes the gathered lines first, then leaves the
 * rest to the base class.
 */
#include "cli/CMOXCLIGet.h"

#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "cli/CMOXCLIProgress.h"
#include "cli/CMOXCLITransferChannel.h"
#include "cli/vr_outstream.h"
#include "comms/CMOXGetRun.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/files/CZQRegistry.h"
#include "foundation/text/ZQAscii.h"
#include "foundation/text/ZQShownName.h"
#include "protocol/CZQSocket.h"

const char* const CMOXCLIGet::kUsage =
    "tmox get Item1 [Item2 ...] [-bBranch] [-dLocalDir] [-e] [-f] [-gEOLFormat]\n"
    "[-h] [-pRepository] [-lLabel|-sTimeStamp|-vVersion|-aStateID] [-i|-i-] [-j]\n"
    "[-o] [-q] [-r] [-tcurrent|-tmodify|-tcheckin] [-wprompt|-wreplace|-wskip]\n"
    TMOX_CLI_USER_OPTION_PARAMETER "\n"
    "[-zMOXServerAddr:PortNum|-zPath] [+u]\n";

const char* const CMOXCLIGet::kDescription =
    "\nDescription:\nRetrieve a read-only copy of files or a repository to a local directory.\n\n"
    "Item: Files or repository to get. Enter / to use the repository in -p\n"
    "      or the default working directory repository. Use quotes in Unix if \n"
    "      Item includes wildcard characters.\n"
    "-a:   State id to search for. Only the latest file version in that\n"
    "      workflow state is retrieved.\n"
    "-b:   Branch that contains the files or repository.\n"
    "-d:   Local directory to get the files to.\n"
    "-e:   Make the local files writable.\n"
    "-f:   Force file retrieval from the server.\n"
    "-g:   Override the client's default text file end-of-line format:\n"
    "      Windows, Unix, Mac, WindowsAppend, UnixAppend or MacAppend.\n"
    "-h:   Display online help for this command.\n"
    "-i:   Include removed files when getting by label or timestamp.\n"
    "-j:   Display the file version retrieved.\n"
    "-l:   Only files with this label.\n"
    "-o:   Get files with their historic name.\n"
    "-p:   Full path of the repository.\n"
    "-q:   Quiet mode.\n"
    "-r:   Recursive.\n"
    "-s:   Version current at that time (yyyymmddhh:mm:ss); empty means now.\n"
    "-t:   Time set on the retrieved files: current, modify or checkin.\n"
    "-v:   File version to get.\n"
    "-w:   How to treat writable or modified working directory files:\n"
    "      prompt, replace or skip.\n"
    TMOX_CLI_USER_OPTION_HELP "\n"
    "-z:   Server address and port, or a server connection file.\n"
    "+u:   Unicode output.\n"
    "Example:  tmox get / -r -pProject     Recursively get all files\n"
    "                                      in the Project mainline.\n";

namespace {

using CMOXCLIPathUtils::Std;

// Written by the signal handler and read by ordinary code, hence volatile sig_atomic_t: C++ allows
// a handler to store to little else. It is polled during the run and read again after it.
volatile sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) { g_interrupted = 1; }

// Ctrl-C during a get lets the file in hand be placed and recorded; the run
// then stops. A second Ctrl-C ends the program at once. The programming
// interface leaves the host's signal handling alone.
class InterruptGuard {
public:
    // Clears the flag before anything else, so an interrupt left over from an earlier get in the
    // same process does not cancel this one. That happens in the interface build too, where the
    // early return leaves m_installed false.
    InterruptGuard() {
        g_interrupted = 0;
        if (CMOXCLICommand::IsInterfaceBuild()) return;
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        // SA_RESETHAND puts the default action back once the first Ctrl-C is delivered, which is
        // how the second one ends the program. SA_RESTART lets restartable system calls, such as a
        // blocked read, carry on after the handler instead of failing with EINTR.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        m_installed = ::sigaction(SIGINT, &action, &m_old) == 0;
    }
    ~InterruptGuard() {
        // Restores only what was really replaced. Without the test, a zeroed m_old would overwrite
        // the host's own handler in the interface build.
        if (m_installed) ::sigaction(SIGINT, &m_old, nullptr);
    }
    // A copy would restore the old handler a second time, possibly while the other guard is still
    // meant to be active.
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    struct sigaction m_old {};
    bool m_installed = false;
};

}  // namespace

CMOXCLIGet::CMOXCLIGet() {
    m_get.timestamp.UnsetDateTime();
    RetrieveClientOptions();
}

CMOXCLIGet::~CMOXCLIGet() = default;

// Adds the item to the list and does not replace what is there, so a second call leaves both items
// to be fetched, while branch, repository and the two flags take the latest values. Settings not
// named here keep what the constructor gave them.
void CMOXCLIGet::SetArgs(const CZQString& item, const CZQString& branch, const CZQString& repository, bool recursive,
                         bool quiet) {
    m_items.AddStringToList(item);
    m_get.branch = branch;
    m_get.repository = repository;
    m_get.recursive = recursive;
    m_get.quiet = quiet;
}

// Strings are numbered from 1 and the first item stands at position 3, so a count below 3 means no
// item was given. False is also returned for help; in that case the help text is set and no syntax
// error is added.
bool CMOXCLIGet::Parse(const CZQStringList& list) {
    BeginParse("get");
    const uint32_t count = list.GetCount();
    if (count < 3) {
        m_message.Append("At least 1 input parameter expected for this command.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    // Position 3 is checked ahead of the option table because it must hold an item. The one option
    // accepted there is -h; "get -r /" is refused, while "get / -r" passes.
    const CZQString& first = *list.GetStringAt(3);
    if (OptionLetter(first) != 0) {
        if (OptionLetter(first) == 'h') {
            CZQString help("\nSyntax:\n");
            help += kUsage;
            help += kDescription;
            SetHelp(help.GetSafeStringPtr());
            return false;
        }
        m_message.Append("The first input parameter must be a file or repository name.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    using PU = CMOXCLIParseUtils;
    // Shared by -a, -l, -s and -v. They all write m_get.basis, which has room for one choice, so a
    // second selector would replace the first.
    static const char* const kOneSelector = "only one of the -a, -l, -s, or -v options may be specified.";
    const std::vector<CMOXCLIOption> options = {
        OptOwnText(
            'a',
            [this](const CZQString& value, CZQString& error) {
                long state = 0;
                const bool parsed = PU::ParseLongNumber(value, "state", state, error);
                m_get.basis = CMOXGetBasis::kState;
                m_get.stateId = static_cast<uint64_t>(state);
                return parsed;
            },
            kOneSelector),
        OptOwnText('b',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBranch(value, m_get.branch, nullptr, error);
                   }),
        OptOwnText('d',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseDir(value, "Local directory", m_get.localDirectory, error);
                   }),
        OptOwnText('e',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBoolOption(value, "file editable", m_get.editable, error);
                   }),
        OptOwnText('f',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBoolOption2(value, "force retrieval from server", m_get.force, error);
                   }),
        OptOwnText('g',
                   [this](const CZQString& value, CZQString& error) {
                       // One assignment does two jobs: eolGiven records that -g was given and
                       // understood, and the same value tells the option table whether to go on.
                       // The format itself goes to m_eolFormat, which ProcessCommand copies into
                       // m_get.
                       return m_get.eolGiven = PU::ParseEOLFormatType(value, m_eolFormat, error);
                   }),
        OptOwnText('i',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBoolOption2(value, "include removed files", m_get.includeRemoved,
                                                   error);
                   }),
        OptOwnText('j',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBoolOption(value, "display file version", m_displayVersion, error);
                   }),
        OptOwnText(
            'l',
            [this](const CZQString& value, CZQString& error) {
                m_get.basis = CMOXGetBasis::kLabel;
                return PU::ParseString(value, "label", m_get.label, error);
            },
            kOneSelector),
        OptOwnText('o',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBoolOption2(value, "get with historic name", m_get.historicNames, error);
                   }),
        OptOwnText('p',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseRepository(value, "repository", m_get.repository, error);
                   }),
        OptOwnText('q',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBoolOption(value, "quiet mode", m_get.quiet, error);
                   }),
        OptOwnText('r',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBoolOption(value, "recursive", m_get.recursive, error);
                   }),
        OptOwnText(
            's',
            [this](const CZQString& value, CZQString& error) {
                m_get.basis = CMOXGetBasis::kTimestamp;
                // No value: the versions current as the line is read.
                if (value.IsEmpty()) return m_get.timestamp.SetWithCurrentDateTime();
                return PU::ParseTimeStamp(value, m_get.timestamp, error);
            },
            kOneSelector),
        OptOwnText('t', [this](const CZQString& value,
                               CZQString& error) { return PU::ParseFileDate(value, m_get.fileDate, error); }),
        OptOwnText(
            'v',
            [this](const CZQString& value, CZQString& error) {
                m_get.basis = CMOXGetBasis::kVersion;
                return PU::ParseVersion(value, m_get.version, nullptr, error);
            },
            kOneSelector),
        OptOwnText('w',
                   [this](const CZQString& value, CZQString& error) {
                       // Remembers that -w was given explicitly. The value in m_get.writable
                       // cannot show this, and the -f check further down needs to know.
                       return m_writableGiven = PU::ParseWritablFileOperation(value, m_get.writable, error);
                   }),
    };
    // Starts at position 3 again, so the first item is collected by the same table as the later
    // ones. A help request met along the way leaves at once, without the syntax block.
    const LoopResult result =
        RunOptionTable(list, 3, options, FileOrRepositoryItems(m_items), UsageHelp(kUsage, kDescription));
    if (result == kLoopHelp) return false;
    bool ok = result == kLoopDone;
    if (ok && m_items.GetCount() == 0) {
        m_message.Append("At least 1 input parameter expected for this command.\n");
        ok = false;
    }
    // -f clashes with prompt only when -w was typed, so plain -f is accepted even if
    // m_get.writable already holds prompt. The skip test below has no such condition: a skip value
    // conflicts with -f wherever it was set. The checks form one chain, so at most one of these
    // messages is added.
    if (ok && m_get.force && m_writableGiven && m_get.writable == kWritableFilePrompt) {
        m_message.Append("Cannot specify both the -f and -wprompt options because these are \nconflicting options.\n");
        ok = false;
    } else if (ok && m_get.force && m_get.writable == kWritableFileSkip) {
        m_message.Append("Cannot specify both the -f and -wskip options because these are \nconflicting options.\n");
        ok = false;
    } else if (ok && m_items.GetCount() >= 2 && m_get.basis == CMOXGetBasis::kVersion) {
        // Counts items as typed: "get a.c b.c -v3" has two and is refused, while a single wildcard
        // item passes here however many files it matches.
        m_message.Append("-v option cannot be used for multiple files.\n");
        ok = false;
    }
    // Failures from the option table and from the checks above both arrive here, so the syntax
    // block is added once and after the specific message.
    if (!ok) AppendSyntaxBlock(kUsage);
    return ok;
}

// Reads the client settings again for each command. A missing FileComparisonMethod gives 0, and so
// does one that does not start with a number, because atoi returns 0 for it.
void CMOXCLIGet::ReadTransferSettings() {
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    CZQString value;
    m_get.comparisonMethod = settings.GetProperty("FileComparisonMethod", value, 0)
                             ? static_cast<int32_t>(std::atoi(value.GetSafeStringPtr()))
                             : 0;
    // Sets the defaults first, so values from an earlier command do not linger: use a proxy, with
    // no particular one named. Option 2 turns the proxy off and option 1 adds the specific name;
    // other values, or option 1 without a stored name, leave the defaults standing.
    m_get.useProxy = true;
    m_get.proxyName.Empty(0);
    if (settings.GetProperty("ProxyUserOption", value, 0)) {
        // Converted to a number before the next lookup, because value is reused there for the
        // proxy name.
        const int option = std::atoi(value.GetSafeStringPtr());
        if (option == 2) m_get.useProxy = false;
        if (option == 1 && settings.GetProperty("ProxySpecificName", value, 0)) m_get.proxyName = value;
    }
    // Only the exact text "true" switches compression on; "True", "1" or a missing property switch
    // it off. The result is passed on either way, since the socket belongs to the application and
    // may still carry an earlier choice.
    const bool compress =
        settings.GetProperty("ProxyCompressFiles", value, 0) && std::strcmp(value.GetSafeStringPtr(), "true") == 0;
    theCLIapp.Socket().SetProxyCompression(compress);
}

void CMOXCLIGet::AddNoRepositoryMessage() { m_message.Append("get error: Cannot find repository information.\n"); }

// Returns true only if the run succeeded and no interrupt was seen. The working directory check
// comes before the guard, so a command that fails there leaves signal handling untouched.
bool CMOXCLIGet::ProcessCommand() {
    // Without both -p and -b, and without -d, the current directory must be
    // the working directory they name.
    if ((m_get.repository.IsEmpty() || m_get.branch.IsEmpty()) && m_get.localDirectory.IsEmpty() &&
        !IsCurrentDirWorkingDirFor(m_get.branch, m_get.repository))
        return false;
    InterruptGuard interrupt;
    // Declared after the guard and therefore destroyed before it, so the interrupt handler is
    // still in place when the hold on standard output ends.
    VRDeferredStdout deferred;  // a line per file
    ReadTransferSettings();
    m_get.eolFormat = m_eolFormat;
    // A local copy without a metadata line that holds the version's text,
    // line ends aside, is current.
    m_get.sameTextIsCurrent = true;
    // A file is listed once it is in place.
    m_get.reportWhenPlaced = true;
    // The first item that fails ends the command.
    m_get.stopAtFailedItem = true;
    // -f replaces writable and modified local copies without a question.
    m_get.forceReplacesLocalCopies = true;
    m_get.userName = LoggedOnUserName();
    // A pointer to this object's own list, not a copy: the list must stay alive and in place for
    // as long as m_get is used.
    m_get.cloaks = &m_cloakedRepos;

    CMOXTransferContext context;
    context.notify = [this](const CMOXTransferEvent& event) { Report(event); };
    context.ask = [this](CMOXTransferAsk question, const CZQString& path) {
        // Held lines must reach the terminal before the question does, or the user would be asked
        // about a file before seeing the lines that precede it.
        FlushOutput();
        // The questions are answered with kWritableFilePrompt and not with m_get.writable, so the
        // helpers are told to prompt whatever -w said. kDeleteModified leaves the switch for the
        // final return, which gives the lambda a result on every path.
        switch (question) {
            case CMOXTransferAsk::kReplaceModified:
                return CMOXCLIParseUtils::IsModifiedFileToBeReplaced(path, kWritableFilePrompt);
            case CMOXTransferAsk::kReplaceWritable:
                return CMOXCLIParseUtils::IsWritableFileToBeReplaced(path, kWritableFilePrompt);
            case CMOXTransferAsk::kDeleteModified:
                break;
            case CMOXTransferAsk::kOverwriteSinceMerge:  // a check-in's question
                return false;
        }
        return CMOXCLIParseUtils::IsRemovedModifiedFileToBeReplaced(path, kWritableFilePrompt);
    };
    // The handler only sets a flag, so the run stops at the points where it calls this, not in the
    // middle of a step.
    context.cancelled = [] { return g_interrupted != 0; };

    CMOXCLITransferChannel channel;
    CMOXGetRun run(context);
    run.SetKeepFiles(false);  // each file is reported as it comes
    std::vector<CZQString> items;
    // The list counts from 1 and the vector from 0; the order the user typed is kept, which
    // matters because the first failing item ends the command.
    for (uint32_t i = 1; i <= m_items.GetCount(); ++i) items.push_back(*m_items.GetStringAt(i));
    m_filesPlaced = 0;
    // The flag is read after Run returns, so a Ctrl-C that comes too late for the run's last poll
    // still makes the command fail and still produces the message below.
    const bool ok = run.Run(channel, items, m_get).Ok() && !g_interrupted;
    m_interrupted = run.WasCancelled() || g_interrupted;
    if (m_interrupted) {
        CZQString said;
        // The wording follows the count: 0 says that nothing was placed, 1 gives "the 1 file
        // placed so far is recorded", and 3 gives "the 3 files placed so far are recorded".
        if (m_filesPlaced == 0)
            said = "get error: Interrupted before any file was placed.\n";
        else
            said.SafeFormat("get error: Interrupted; the %u %s placed so far %s recorded.\n",
                            static_cast<unsigned>(m_filesPlaced), m_filesPlaced == 1 ? "file" : "files",
                            m_filesPlaced == 1 ? "is" : "are");
        m_message.Append(said.GetSafeStringPtr());
    }
    if (run.ItemNotFound()) m_itemNotFound = true;
    // Needed on success as well: lines below the size limit are still sitting in m_lines, and
    // nothing later in this method would write them.
    FlushOutput();
    return ok;
}

namespace {
// Lines a get gathers before it writes them, while standard output is held
// back (a no-op get of a large tree writes a line per file).
constexpr uint32_t kHeldOutputBytes = 64 * 1024;

// The bytes of a text up to its first NUL (n receives how many); whether
// they are plain ASCII, which the text check (Append) passes as they are.
bool PlainText(const CZQString& text, size_t& n) {
    const char* const p = text.GetSafeStringPtr();
    // Stops at the first NUL, as Append does with a C string, so both ways of adding a text
    // produce the same bytes.
    n = ::strnlen(p, text.GetLength());
    return ZQIsAscii(p, n);
}

// A text up to its first NUL, through the text check unless it is plain.
void AppendText(CZQString& out, const CZQString& text) {
    size_t n = 0;
    if (!PlainText(text, n)) out.Append(text.GetSafeStringPtr());
    else if (n) out.AppendRawBytes(text.GetSafeStringPtr(), static_cast<int>(n));
}

// The fixed ends of a file's line, by outcome. A local copy left as it is
// (the user's no, -wskip) keeps its plain line; a failure to place it is
// told by its own error line.
struct LineEnding {
    const char* text;
    // Bytes in text without its terminator, written out by hand in the table below. It must change
    // together with the text, because memcpy trusts it: " - [current]\n" is 13.
    size_t length;
};
// Indexed directly by event.outcome, so the entries must stay in the order of that enumeration,
// and a new outcome needs its own entry or the lookup would run past the end.
constexpr LineEnding kEndings[] = {{"\n", 1},
                                   {" - [current]\n", 13},
                                   {"\n", 1},
                                   {" deleted locally\n", 17},
                                   {" not deleted locally\n", 21},
                                   {" - unable to delete\n", 20},
                                   {" - [local copy kept]\n", 21}};

// The length of a file's line, and the line put at `at` (which has room for
// that length): two blanks, the path, " v" and the version when given, and
// the outcome's ending.
size_t FileLineLength(size_t pathLength, const CZQString* version, size_t versionLength, const LineEnding& ending) {
    // Must agree byte for byte with PutFileLine. Path "src/a.c" with version "12" and a plain
    // ending gives 2 + 7 + (2 + 2) + 1 = 14, the length of "  src/a.c v12\n".
    return 2 + pathLength + (version ? 2 + versionLength : 0) + ending.length;
}
// Writes no terminating NUL and checks no bounds; the caller has reserved FileLineLength bytes.
// The return value points just past the line.
char* PutFileLine(char* at, const CZQString& path, size_t pathLength, const CZQString* version, size_t versionLength,
                  const LineEnding& ending) {
    *at++ = ' ';
    *at++ = ' ';
    std::memcpy(at, path.GetSafeStringPtr(), pathLength);
    at += pathLength;
    if (version) {
        *at++ = ' ';
        *at++ = 'v';
        std::memcpy(at, version->GetSafeStringPtr(), versionLength);
        at += versionLength;
    }
    std::memcpy(at, ending.text, ending.length);
    return at + ending.length;
}

// Whether a text goes out exactly as its bytes stand: it shows as it is
// (ZQShownName changes nothing), which the text check and the console check
// pass as they are.
bool GoesOutAsItIs(const CZQString& text) { return ZQShowsAsItIs(text.GetSafeStringPtr(), text.GetLength()); }
}  // namespace

void CMOXCLIGet::FlushOutput() {
    // Gathered lines are older than whatever waits in the texts, because MayGather refuses new
    // ones once a text is pending. Writing them first keeps the order of events.
    WriteLines();
    CMOXCLICommand::FlushOutput();
}

// Gathering is allowed only while both texts are empty, otherwise a new line would overtake them.
// It is also refused for batch file output, since WriteLines writes straight to vrcout, and when
// standard output is not being held back.
bool CMOXCLIGet::MayGather() const {
    return m_message.IsEmpty() && m_helpOut.IsEmpty() && !IsOutputToBatchFile() && VRDeferredStdout::Holding();
}

void CMOXCLIGet::WriteLines() {
    // With nothing gathered, this leaves the progress display alone instead of erasing it for no
    // output.
    if (m_lineBytes == 0) return;
    if (CMOXCLIProgress* progress = CMOXCLIProgress::Current()) progress->Erase();
    vrcout.write(m_lines.data(), m_lineBytes);
    // Only the count is reset; the block keeps its size and is reused for the next lines.
    m_lineBytes = 0;
}

void CMOXCLIGet::Report(const CMOXTransferEvent& event) {
    // Counted before the quiet test and before the gathering shortcut, so the interrupt message
    // has the right number in quiet mode too. Files that were already current do not count.
    if (event.kind == CMOXTransferEvent::kFile && event.outcome == CMOXTransferEvent::kFetched) ++m_filesPlaced;
    // A file's or a folder's line waits in the output buffer while nothing
    // else is pending; an error, a question or the end writes it first.
    if (event.kind == CMOXTransferEvent::kFile && !m_get.quiet && MayGather() && GatherFileLine(event)) return;
    bool mayHold = false;
    switch (event.kind) {
        case CMOXTransferEvent::kRepository:
            // Names from the server are shown so that none can pass for
            // another (ZQShownName).
            if (!m_get.quiet && MayGather() && GoesOutAsItIs(event.path)) {
                static constexpr char kFrom[] = "get from ";
                // "get from " is 9 bytes and the colon and line end are 2, so the path "Main"
                // reserves 9 + 4 + 2 = 15. All of them must be filled, as LineRoom has already
                // counted them.
                char* at = LineRoom(sizeof kFrom - 1 + event.path.GetLength() + 2);
                std::memcpy(at, kFrom, sizeof kFrom - 1);
                at += sizeof kFrom - 1;
                std::memcpy(at, event.path.GetSafeStringPtr(), event.path.GetLength());
                at += event.path.GetLength();
                *at++ = ':';
                *at = '\n';
            } else if (!m_get.quiet) {
                m_helpOut.Append("get from ");
                m_helpOut.Append(ZQShownName(event.path).GetSafeStringPtr());
                m_helpOut.Append(":\n");
            }
            mayHold = true;
            break;
        case CMOXTransferEvent::kFile: {
            if (m_get.quiet) break;
            // A line that needs the output's checks, or comes while output
            // waits in the texts: the fixed ASCII parts go in as they are,
            // the path and version through the text check.
            const LineEnding& ending = kEndings[event.outcome];
            const CZQString shownVersion = ZQShownName(event.version);
            // Null when -j was not given or the event carries no version; the line then has no "
            // v" part at all.
            const CZQString* const version = m_displayVersion && !event.version.IsEmpty() ? &shownVersion : nullptr;
            const CZQString path = ZQShownName(event.path);
            // A plain line that fits is put together here and appended once.
            size_t pathLength = 0, versionLength = 0;
            char line[1024];
            // The order of the tests matters: the PlainText calls fill in the lengths that
            // FileLineLength then uses. With a one-byte ending and no version, a path of 1021
            // bytes just fits, as 2 + 1021 + 1 = 1024.
            if (PlainText(path, pathLength) && (!version || PlainText(*version, versionLength)) &&
                FileLineLength(pathLength, version, versionLength, ending) <= sizeof line) {
                const char* const end = PutFileLine(line, path, pathLength, version, versionLength, ending);
                m_helpOut.AppendRawBytes(line, static_cast<int>(end - line));
            } else {
                m_helpOut.AppendRawBytes("  ", 2);
                AppendText(m_helpOut, path);
                if (version) {
                    m_helpOut.AppendRawBytes(" v", 2);
                    AppendText(m_helpOut, *version);
                }
                m_helpOut.AppendRawBytes(ending.text, static_cast<int>(ending.length));
            }
            mayHold = true;
            break;
        }
        case CMOXTransferEvent::kText: m_helpOut.Append(event.text.GetSafeStringPtr()); break;
        case CMOXTransferEvent::kError:
            m_message.Append("get error: ");
            m_message.Append(event.text.GetSafeStringPtr());
            m_message.Append("\n");
            break;
        case CMOXTransferEvent::kServerError:
            AddCommunicationMessage(event.status, event.text, event.path, event.branch, CZQString());
            break;
        case CMOXTransferEvent::kNotFound: ReportItemWithoutFiles(event.path, event.text, nullptr); break;
        case CMOXTransferEvent::kVersion: SetReturnedVersion(event.version); break;
        case CMOXTransferEvent::kProgress:
            if (CMOXCLIProgress* progress = CMOXCLIProgress::Current())
                progress->Files(event.files, event.bytes, event.doneBytes, event.listedBytes, event.doneFiles,
                                event.listedFiles);
            // Returns without flushing, so frequent progress events do not force out the lines
            // being held.
            return;
        case CMOXTransferEvent::kCheckedOut:
        case CMOXTransferEvent::kNoWorkingDirectory:
        case CMOXTransferEvent::kCheckedIn:
        case CMOXTransferEvent::kUncheckedOut:
        case CMOXTransferEvent::kNothingCheckedOut:
        case CMOXTransferEvent::kFolderMissing:
        case CMOXTransferEvent::kFileMissing:
        case CMOXTransferEvent::kNotSent:
        case CMOXTransferEvent::kLeftOut:
        case CMOXTransferEvent::kNoOriginalVersion:
        case CMOXTransferEvent::kLocalRename:
        // These events print nothing and do not flush. Naming them, with no default case, lets the
        // compiler warn when a new kind is added and not handled.
        case CMOXTransferEvent::kHeldCheckout: return;
    }
    // Only repository and file lines may wait, and only while no message is pending, the checked
    // text is under 64 KB and standard output is held. Everything else reaches the flush below, so
    // errors appear at once, after the lines that came before them.
    if (mayHold && m_message.IsEmpty() && m_helpOut.GetLength() < kHeldOutputBytes && VRDeferredStdout::Holding()) {
        if (m_lineBytes >= kHeldOutputBytes) WriteLines();
        return;
    }
    FlushOutput();
}

bool CMOXCLIGet::GatherFileLine(const CMOXTransferEvent& event) {
    const CZQString* const version = m_displayVersion && !event.version.IsEmpty() ? &event.version : nullptr;
    // Decided before LineRoom is called, because reserved bytes count as output. On false nothing
    // has been written, and Report builds the line by the checked route.
    if (!GoesOutAsItIs(event.path) || (version && !GoesOutAsItIs(*version))) return false;
    const LineEnding& ending = kEndings[event.outcome];
    const size_t pathLength = event.path.GetLength();
    const size_t versionLength = version ? version->GetLength() : 0;
    PutFileLine(LineRoom(FileLineLength(pathLength, version, versionLength, ending)), event.path, pathLength, version,
                versionLength, ending);
    // Writing out at 64 KB leaves at least 1024 spare bytes in the block before the next line, so
    // a line of ordinary length does not need a larger one.
    if (m_lineBytes >= kHeldOutputBytes) WriteLines();
    return true;
}

// Reserves n bytes and counts them as used straight away. The caller must fill them all before the
// next write, and must not keep the pointer past another call, which may empty or move the block.
char* CMOXCLIGet::LineRoom(size_t n) {
    if (m_lines.size() - m_lineBytes < n) {
        // Empties the block before it may grow, so the new line starts at offset 0. When the block
        // is merely full, this alone makes the room and no resize follows.
        WriteLines();
        // The first line, or one longer than the block.
        if (m_lines.size() < n) m_lines.resize(std::max<size_t>(n, kHeldOutputBytes + 1024));
    }
    char* const at = m_lines.data() + m_lineBytes;
    m_lineBytes += n;
    return at;
}
