/*
 * Lists, edits and commits changelists on the server, through three commands that share one base.
 * The base resolves the mainline, parses the changelist ID and fetches a pending changelist, which
 * it keeps as its own copy in m_changelist. Parse must run before ProcessCommand, which works from
 * the members that it fills. The edit command changes the copy or picks events from it and sends
 * the outcome. The commit command hands the copy to a CMOXChangelistCommitRun with hooks for
 * questions and signatures, then lets the run update the local files, fetching a committed file
 * back where the run asks.
 */
#include "cli/CMOXCLIChangelist.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXChangelistCommitRun.h"
#include "comms/CMOXChangelistValues.h"
#include "comms/CMOXComms.h"
#include "comms/CMOXLocalFiles.h"
#include "comms/CMOXLookupValues.h"
#include "comms/CMOXTransferEngine.h"
#include "comms/MOXFileVersionToTemp.h"
#include "comms/MOXPathUtils.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/records/CEmailTemplate.h"
#include "foundation/text/CVRComparisonString.h"
#include "foundation/text/ZQShownName.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOX_Constants.h"

namespace {

using PU = CMOXCLIParseUtils;
using CMOXCLIPathUtils::Std;
using CMOXCLIPathUtils::Z;

const char* const kNotFound = "Changelist ID not found.";

// The full help: syntax, description and the fixed -z and +u entries.
std::string HelpText(const char* usage, const char* description) {
    std::string help = "\nSyntax:\n";
    help += usage;
    help += description;
    help += kCLIServerOptionLines;
    help += "\n";
    help += kCLIUnicodeOptionLines;
    help += "\n";
    return help;
}

// Backslashes become slashes.
CZQString Slashed(const CZQString& path) {
    std::string s = Std(path);
    for (char& c : s) {
        if (c == '\\') c = '/';
    }
    return Z(s);
}

// The folder and the name of a local path.
void SplitLocalPath(const CZQString& path, CZQString& folder, CZQString& name) {
    const std::string s = Std(path);
    // Looks for '/' only, so a caller converts backslashes with Slashed first. "work/a.txt" gives
    // "work" and "a.txt", "/a.txt" gives "/" rather than an empty folder, and "a.txt" gives ".",
    // the current folder.
    const size_t slash = s.rfind('/');
    if (slash == std::string::npos) {
        folder = Z(".");
        name = path;
        return;
    }
    folder = Z(slash == 0 ? std::string("/") : s.substr(0, slash));
    name = Z(s.substr(slash + 1));
}

// Why a fetched symbolic link, whose target the file temp holds (its first
// line), may not be made at linkPath: empty when it stays inside root.
std::string LinkLeadsOut(const CZQString& temp, const CZQString& linkPath, const CZQString& root) {
    std::ifstream in(Std(temp), std::ios::binary);
    std::string target;
    std::getline(in, target);
    // getline stopped at the line feed; this also drops a carriage return and what follows.
    // "lib/a" with a trailing carriage return becomes "lib/a", and with none find gives npos, so
    // min keeps the full length.
    target.resize(std::min(target.find('\r'), target.size()));
    std::string why;
    if (CMOXLocalFiles::IsLinkTargetInside(root, linkPath, target, &why)) return std::string();
    return "a symbolic link that points outside the working directory: " + why;
}

}  // namespace

// ================================================================= shared

CMOXCLIChangelistCommand::CMOXCLIChangelistCommand() = default;

CMOXCLIChangelistCommand::~CMOXCLIChangelistCommand() = default;

// Works in two steps: m_mainlineArg is turned into a full repository path, and that path into its
// mainline. Either step can come back empty, and both then add the caller's errorText, so a true
// return promises a non-empty mainline.
bool CMOXCLIChangelistCommand::ResolveMainline(const char* errorText, CZQString& mainline) {
    CZQString repository, fileName;
    if (!DistributeServerFileAndRepoNames(m_mainlineArg, CZQString(), repository, fileName) ||
        repository.IsEmpty()) {
        m_message.Append(errorText);
        return false;
    }
    GetMainlineBranchFromFullRepoPath(repository, mainline);
    if (mainline.IsEmpty()) {
        m_message.Append(errorText);
        return false;
    }
    return true;
}

// Asks for pending changelists, the true argument, narrowed to m_changelistId and user, and keeps
// the first one returned. On failure m_changelist is left as it was, so callers go on only after
// true.
bool CMOXCLIChangelistCommand::FetchChangelist(const CZQString& mainline, const CZQString& user) {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXChangelistList> list;
    const CMOXResult listed = MOXGetChangelistPage(channel, mainline, true, user,
                                                   static_cast<uint32_t>(m_changelistId), 0, 0, list);
    // A reply of another class finds nothing, as an empty list does.
    if (!listed.Ok() && !listed.wrongReply) return FailResult(listed);
    CMOXChangelist* first = list && list->GetCount() > 0 ? list->FetchChangelistAtNonConst(1) : nullptr;
    if (!first) {
        m_message.Append(kNotFound);
        return false;
    }
    // The received list ends with this method, so the member gets a copy that can live as long as
    // the command.
    m_changelist.reset(first->Clone());
    return true;
}

bool CMOXCLIChangelistCommand::ParseListId(const CZQString& arg, CZQString& error) {
    long value = 0;
    if (!PU::ParseLongNumber(arg, "changelist id", value, error)) return false;
    m_changelistId = static_cast<uint64_t>(value);
    // ID 0 counts as not given: lschangelist 0 shows the whole list, and the edit and commit
    // commands refuse it. A refused text returns earlier and leaves both members unchanged.
    m_idGiven = value != 0;
    return true;
}

// The handler holds this, so the option must not outlive the command. The given flag is set before
// the value is parsed and so stays set for a refused value.
CMOXCLIOption CMOXCLIChangelistCommand::MainlineOption() {
    return OptOwnText('p', [this](const CZQString& value, CZQString& error) {
        m_mainlineGiven = true;
        return PU::ParseRepository(value, "repository", m_mainlineArg, error);
    });
}

// ================================================================= lschangelist

const char* const CMOXCLILsChangelist::kUsage =
    "tmox lschangelist [-h] [-pMainline] [ListID|-uUser] [-x[Page]] [-v]\n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: lcl\n";

const char* const CMOXCLILsChangelist::kDescription =
    "\nDescription:\nDisplay a list of pending or committed changelists. Default shows pending.\n\n"
    "ListID: Changelist ID. Enter to display a specific changelist.\n"
    "-h:   Display online help for this command.\n"
    "-p:   Mainline branch that contains the changelists.\n"
    "-u:   Username to display changelists for.\n"
    "-x:   View committed changelists. Enter the page number to view a specific \n"
    "      page. If no page number is specified, the first page is displayed, \n"
    "      which shows the most recently committed changelists.\n"
    "      If -x is not used, pending changelists will be shown.\n"
    "-v:   View file version for committed changelist events. Must be used with -x \n"
    "      and with a changelist id specified.\n"
    TMOX_CLI_USER_OPTION_HELP "\n";

CMOXCLILsChangelist::CMOXCLILsChangelist() { RetrieveClientOptions(); }

CMOXCLILsChangelist::~CMOXCLILsChangelist() = default;

bool CMOXCLILsChangelist::Parse(const CZQStringList& list) {
    BeginParse("lschangelist");
    const std::vector<CMOXCLIOption> options = {
        MainlineOption(),
        OptOwnText('u',
                   [this](const CZQString& value, CZQString& error) {
                       m_userGiven = true;
                       return PU::ParseString(value, "changelist user", m_user, error);
                   }),
        OptCall('x',
                [this](const CZQString& value) {
                    m_committed = true;
                    CZQString page, error;
                    if (PU::ParseString(value, "committed changelists page", page, error, true)) {
                        // Users count pages from 1 and the request from 0, so -x3 asks for index
                        // 2.
                        m_pageIndex = static_cast<int64_t>(std::atol(page.GetSafeStringPtr())) - 1;
                    } else {
                        // Unbalanced quotes: the text is reported, parsing goes on.
                        m_message.Append(error.GetSafeStringPtr());
                        m_pageIndex = 0;
                    }
                    return true;
                }),
        OptYesNo('v', "show version information for committed", m_showVersions),
    };
    // A later ListID replaces an earlier one.
    const WordHandler listId = [this](const CZQString& word) {
        CZQString error;
        if (ParseListId(word, error)) return true;
        m_message.Append(error.GetSafeStringPtr());
        return false;
    };
    return ParseOptionTable(list, 3, options, listId, HelpText(kUsage, kDescription), kUsage);
}

bool CMOXCLILsChangelist::ProcessCommand() {
    if (!ResolveMainline("get changelists error: Cannot find repository information.\n", m_mainline)) return false;
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXChangelistList> list;
    // The ID argument is 0xFFFFFFFF when no ID was typed, which asks for a page of changelists
    // instead of one, and an empty user text likewise stands for no user filter.
    const CMOXResult listed =
        MOXGetChangelistPage(channel, m_mainline, !m_committed, m_userGiven ? m_user : CZQString(),
                             m_idGiven ? static_cast<uint32_t>(m_changelistId) : 0xFFFFFFFFu,
                             static_cast<int32_t>(m_pageIndex), CMOXComms::kChangelistPageSize, list);
    EmptyBuffers();
    if (!listed.Ok()) return FailResult(listed);
    bool ownsList = false;
    ProcessResponse(list.get(), ownsList);
    // A hook that leaves the flag clear has taken the list over.
    if (!ownsList) (void)list.release();
    return true;
}

// Writes the listing, or the not-found text when one ID was asked for and nothing came. ownsList
// is set at once, so the early returns leave the list with ProcessCommand to free; code that takes
// the list over must leave the flag false, or the list would be freed twice.
void CMOXCLILsChangelist::ProcessResponse(const CMOXChangelistList* list, bool& ownsList) {
    ownsList = true;
    if (!list) return;
    CZQString out;
    if (!m_idGiven) {
        ShowChangelistList(*list, out);
        m_helpOut.Append(out.GetSafeStringPtr());
        return;
    }
    const CMOXChangelist* first = list->GetCount() > 0 ? list->FetchChangelistAt(1) : nullptr;
    if (!first) {
        m_message.Append(kNotFound);
        return;
    }
    // A one-entry list lets the same table code print the summary line. It gets a clone because
    // the received list still holds the original.
    CMOXChangelistList one;
    one.AddChangelist(first->Clone());
    ShowChangelistList(one, out);
    ShowSingleChangelist(*first, m_showVersions, out);
    m_helpOut.Append(out.GetSafeStringPtr());
}

void CMOXCLILsChangelist::ShowChangelistList(const CMOXChangelistList& list, CZQString& out) {
    CZQString line;
    // The widths here, the dashes below and the row format must change together: 5, 45, 19 and 6.
    // They are minimum widths, so a longer description pushes the later columns to the right.
    line.Format(1024, "%5s %-45s %-19s %6s\n", "CL ID", "Description", "Date", "Events");
    out.Append(line.GetSafeStringPtr());
    out.Append("----- --------------------------------------------- ------------------- ------\n");
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CMOXChangelist* item = list.FetchChangelistAt(i);
        if (!item) continue;
        CZQString when;
        item->m_date.GetShortDateTimeLocal(when, false, false);
        line.Format(1024, "%5u %-45s %-19s %6u\n", static_cast<unsigned>(item->GetDBRecordID()),
                    ZQShownName(item->m_name).GetSafeStringPtr(), when.GetSafeStringPtr(), item->GetEventCount());
        out.Append(line.GetSafeStringPtr());
    }
}

void CMOXCLILsChangelist::ShowSingleChangelist(const CMOXChangelist& changelist, bool showVersions, CZQString& out) {
    // Builds the file column for both passes below, so the measured width and the printed text
    // can't differ. A pending add shows its local path, and the cast relies on the type test
    // beside it. Other events show repository, slash and name.
    auto fileColumn = [&](const CMOXChangelistEvent& event) {
        if (changelist.m_pending && event.GetType() == kEventOptionsAdd)
            return ZQShownName(static_cast<const CMOXChangelistAddEvent&>(event).m_localFilePath);
        CZQString path = ZQShownName(event.m_repository);
        path.Append("/");
        path.Append(ZQShownName(event.m_name));
        return path;
    };
    // The column starts at the width of its siblings, 15 with versions and 25 without, and grows
    // to the longest entry plus one: a 39-byte path gives 40. Two passes are needed because the
    // heading is printed before the first row.
    int width = showVersions ? 15 : 25;
    for (uint32_t i = 1; i <= changelist.GetEventCount(); ++i) {
        const CMOXChangelistEvent* event = changelist.GetEventAt(i);
        if (!event) continue;
        const int length = static_cast<int>(fileColumn(*event).GetLength()) + 1;
        if (length > width) width = length;
    }
    // One writer for heading and rows keeps the columns aligned; "%-*s" takes its width from the
    // width argument, and version is dropped when that column is off.
    auto put = [&](const char* file, const char* action, const char* version, const char* comment) {
        CZQString line;
        if (showVersions)
            line.Format(1024, "%-*s %-15s %-15s %-15s\n", width, file, action, version, comment);
        else
            line.Format(1024, "%-*s %-25s %-25s\n", width, file, action, comment);
        out.Append(line.GetSafeStringPtr());
    };
    out.Append("\n");
    put("File", "Action", "Version", "Comment");
    out.Append(std::string(static_cast<size_t>(width), '-').c_str());
    out.Append(showVersions ? " --------------- --------------- ---------------\n"
                            : " ------------------------- -------------------------\n");
    for (uint32_t i = 1; i <= changelist.GetEventCount(); ++i) {
        const CMOXChangelistEvent* event = changelist.GetEventAt(i);
        if (!event) continue;
        const int32_t type = event->GetType();
        const char* action = CMOXChangelistEvent::GetNameForEventType(type);
        // A version is shown only for adds and check-ins that carry one; the rest read
        // "unavailable". Without the version column the text is chosen but not printed.
        const bool versioned = (type == kEventOptionsAdd || type == kEventOptionsCheckIn) && !event->m_version.IsEmpty();
        const CZQString file = fileColumn(*event);
        const CZQString comment = event->GetComment();
        put(file.GetSafeStringPtr(), action ? action : "", versioned ? event->m_version.GetSafeStringPtr() : "unavailable",
            comment.GetSafeStringPtr());
    }
}

// ================================================================= editchangelist

const char* const CMOXCLIEditChangelist::kUsage =
    "tmox editchangelist [-h] ListID [-pMainline] [-fFileMatch]\n"
    " -c|-ccComment|-cpCommentPath|-mChangelistID|-r " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: ecl\n";

const char* const CMOXCLIEditChangelist::kDescription =
    "\nDescription:\nEdit a changelist or changelist file actions.\n\n"
    "ListID: Changelist ID. Use the lschangelist command to find the ID.\n"
    "-c:   Comment or comment text path. Enter -c- if you do not want to enter\n"
    "      a comment. For CommentPath, enter the full path of a local text file,\n"
    "      partial path if the file is in a subdirectory of the current directory,\n"
    "      or the file name if the file is in the current directory. Cannot use\n"
    "      with -m or -r together.\n"
    "      Examples:\n"
    "       -ccCrash      Use Crash as the comment.\n"
    "       -cpC:\\A.txt   Use the text in the A.txt file as the comment.\n"
    "-f:   Files to apply changes to. Default is all files.\n"
    "-h:   Display online help for this command.\n"
    "-m:   Changelist ID to move files to. Cannot use with -c or -r together.\n"
    "-p:   Mainline branch that contains the changelist.\n"
    "-r:   Remove files from the changelist. Cannot use with -c or -m together.\n"
    "      If the -f option is not specified, the entire changelist is removed.\n"
    TMOX_CLI_USER_OPTION_HELP "\n";

CMOXCLIEditChangelist::CMOXCLIEditChangelist() { RetrieveClientOptions(); }

CMOXCLIEditChangelist::~CMOXCLIEditChangelist() = default;

bool CMOXCLIEditChangelist::Parse(const CZQStringList& list) {
    BeginParse("editchangelist");
    // Set by the -c handler and acted on after the table has run, so the question is asked only
    // once the whole command line has been accepted.
    bool askComment = false;
    const std::vector<CMOXCLIOption> options = {
        OptCall('c',
                [this, &askComment](const CZQString& value) {
                    m_commentGiven = true;
                    // A bare -c or a value the comment rules refuse is asked for.
                    CZQString ignored;
                    // The parser's error text is dropped, since a refusal leads to the prompt and
                    // not to a failed parse. With -c given twice, the last one decides whether to
                    // ask.
                    askComment = !PU::ParseComment(value, m_comment, ignored);
                    return true;
                }),
        OptOwnText('f',
                   [this](const CZQString& value, CZQString& error) {
                       m_fileMatchGiven = true;
                       return PU::ParseString(value, "file match", m_fileMatch, error);
                   }),
        OptOwnText('m',
                   [this](const CZQString& value, CZQString& error) {
                       m_moveGiven = true;
                       long target = 0;
                       if (!PU::ParseLongNumber(value, "move", target, error)) return false;
                       m_targetId = static_cast<uint64_t>(target);
                       return true;
                   }),
        MainlineOption(),
        OptOwnText('r',
                   [this](const CZQString& value, CZQString& error) {
                       m_removeGiven = true;
                       return PU::ParseBoolOption(value, "remove", m_remove, error);
                   }),
    };
    // Takes one ListID; a second word is refused, unlike in lschangelist, where the later one
    // wins.
    const WordHandler listId = OneItemWord(
        "Too many arguments.\n", [this](const CZQString& word, CZQString& error) { return ParseListId(word, error); });
    if (!ParseOptionTable(list, 3, options, listId, HelpText(kUsage, kDescription), kUsage)) return false;
    if (askComment) {
        CZQString error;
        // Clears what a refused value may have left in m_comment before the answer is read.
        m_comment.Empty(0);
        if (!PU::PromptForInput("Comment for files: ", m_comment, error, true)) {
            m_message.Append(error.GetSafeStringPtr());
            return false;
        }
    }
    return true;
}

bool CMOXCLIEditChangelist::VerifyCommentMeetsRequiredLength(int16_t minimum) {
    // The length is cast to int so that a zero or negative minimum accepts any comment; compared
    // unsigned, -1 would turn into a huge number. With a minimum of 5, a length of 4 fails and the
    // text replaces m_message.
    if (static_cast<int>(m_comment.GetLength()) >= minimum) return true;
    CZQString text;
    text.Format(256, "      You must specify a comment of character length %d or more", static_cast<int>(minimum));
    m_message = text.GetSafeStringPtr();
    return false;
}

bool CMOXCLIEditChangelist::ProcessCommand() {
    // One text at most comes from the chain below, the first that applies, and this flag carries
    // the refusal past the mainline lookup.
    bool checked = true;
    if (!m_idGiven) {
        m_message.Append("Cannot edit changelist: You must enter a changelist ID to edit.\n");
        checked = false;
    } else if ((m_commentGiven && (m_moveGiven || m_removeGiven)) || (m_moveGiven && m_removeGiven)) {
        m_message.Append("Cannot edit changelist: You can specify only one of the three options -c, -m and -r.\n");
        checked = false;
    } else if (!m_commentGiven && !m_moveGiven && !m_removeGiven) {
        m_message.Append("Cannot edit changelist: You must specify an operation to perform.\n");
        checked = false;
    }
    // The mainline is resolved even after a failed check, so that its text follows.
    if (!ResolveMainline("get changelist error: Cannot find repository information.\n", m_mainline) || !checked)
        return false;
    if (!FetchChangelist(m_mainline, CZQString())) return false;

    // A reference into the fetched copy: dropping events here selects what is sent and by itself
    // changes nothing on the server.
    CMOXChangelistEventList& events = m_changelist->m_events;
    if (m_fileMatchGiven) {
        const CZQString pattern = m_fileMatch;
        CVRWildcardExp match(pattern, true, true);
        // Counts down because a removal shifts the later events. The index is unsigned but still
        // ends at 0, since positions start at 1, and an empty list skips the loop.
        for (uint32_t i = events.GetCount(); i >= 1; --i) {
            CMOXChangelistEvent* event = events.FetchEventAtNonConst(i);
            // Matches the file name alone, not the repository. Null entries fail the first test
            // and are removed as well; deleting a null pointer does nothing.
            if (event && match.IsMatch(event->m_name)) continue;
            delete event;
            events.RemoveItemsAt(1, i);
        }
    }
    const uint32_t count = events.GetCount();
    const auto told = [this](const CMOXResult& result) { return result.Ok() || FailResult(result); };
    CMOXCLITransferChannel channel;
    if (m_commentGiven) {
        // No event left, because the pattern matched nothing or the changelist was empty, ends as
        // a success without an exchange.
        if (count == 0) return true;
        for (uint32_t i = 1; i <= count; ++i) {
            CMOXChangelistEvent* event = events.FetchEventAtNonConst(i);
            if (event && event->GetOptions()) event->SetComment(m_comment);
        }
        return told(
            MOXAddEventsToChangelist(channel, static_cast<uint32_t>(m_changelistId), m_mainline, events));
    }
    // -f without -m can only mean -r here, as the checks above demand one operation and -c has
    // already returned. So this covers moving some or all files and removing some.
    if (m_moveGiven || m_fileMatchGiven) {
        if (count == 0) return true;
        // Two parallel lists: entry n of each describes one event, so a null event must be skipped
        // in both.
        CZQStringList fileNames, repositoryPaths;
        for (uint32_t i = 1; i <= count; ++i) {
            const CMOXChangelistEvent* event = events.FetchEventAt(i);
            if (!event) continue;
            repositoryPaths.AddStringToList(event->m_repository);
            fileNames.AddStringToList(event->m_name);
        }
        // The target argument holds the other changelist's ID for a move; 0xFFFFFFFF marks a
        // removal.
        return told(MOXMoveOrRemoveChangelistEvents(
            channel, m_mainline, static_cast<uint32_t>(m_changelistId),
            m_moveGiven ? static_cast<uint32_t>(m_targetId) : 0xFFFFFFFFu, fileNames, repositoryPaths));
    }
    // Reached with -r and no -f: the changelist itself is removed, not single events.
    return told(MOXRemoveChangelist(channel, m_mainline, static_cast<uint32_t>(m_changelistId)));
}

// ================================================================= commitchangelist

void CMOXCLICommitChangelist::AppendLocalFailure(const char* what, const CZQString& path, int error) {
    // Error 0 means that no cause is known, and the empty text makes the other overload leave out
    // the parentheses.
    AppendLocalFailure(what, path, error != 0 ? CMOXTransferEngine::CauseOf(error) : std::string());
}

void CMOXCLICommitChangelist::AppendLocalFailure(const char* what, const CZQString& path,
                                                 const std::string& cause) {
    // The text before it may be an exchange's, which ends without a line end.
    m_message.StartLine();
    m_message.Append(what);
    m_message.Append(ZQShownName(path));
    if (!cause.empty()) {
        m_message.Append(" (");
        m_message.Append(cause.c_str());
        m_message.Append(")");
    }
    m_message.Append(".\n");
}

const char* const CMOXCLICommitChangelist::kUsage =
    "tmox commitchangelist [-h] ListID [-pMainline] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: ccl\n";

const char* const CMOXCLICommitChangelist::kDescription =
    "\nDescription:\nCommit a pending changelist.\n\n"
    "ListID: Changelist ID. Use the lschangelist command to find the ID.\n"
    "-h:   Display online help for this command.\n"
    "-p:   Mainline branch to commit the changelist to.\n"
    TMOX_CLI_USER_OPTION_HELP "\n";

CMOXCLICommitChangelist::CMOXCLICommitChangelist() { RetrieveClientOptions(); }

CMOXCLICommitChangelist::~CMOXCLICommitChangelist() = default;

bool CMOXCLICommitChangelist::Parse(const CZQStringList& list) {
    BeginParse("commitchangelist");
    // A refused ListID is followed by the missing-ID text.
    bool idRefused = false;
    const WordHandler listId =
        OneItemWord("Too many arguments.\n", [this, &idRefused](const CZQString& word, CZQString& error) {
            idRefused = !ParseListId(word, error);
            return !idRefused;
        });
    // A refused ID breaks out as a finished parse does; m_idGiven is still false, so the block
    // below adds the missing-ID text and the syntax. Other failures add the syntax here, and help
    // returns without it.
    switch (RunOptionTable(list, 3, {MainlineOption()}, listId, HelpText(kUsage, kDescription))) {
        case kLoopDone:
            break;
        case kLoopHelp:
            return false;
        case kLoopFailed:
            if (idRefused) break;
            AppendSyntaxBlock(kUsage);
            return false;
    }
    if (!m_idGiven) {
        m_message.Append("Changelist ID is missing.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    return true;
}

bool CMOXCLICommitChangelist::GetMainlineUUIDFromServer(const CZQString& branch, const CZQString& repository) {
    // The flag goes up before the checks and the exchange, so the server is asked at most once and
    // a failed lookup is not repeated. Later calls return false, which is no error:
    // UpdateLocalFiles ignores the result and reads m_mainlineId.
    if (m_mainlineIdLookedUp) return false;
    m_mainlineIdLookedUp = true;
    if (branch.IsEmpty() || repository.IsEmpty()) return false;
    CZQString mainline, mainlineId;
    GetMainlineBranchFromFullRepoPath(repository, mainline);
    CMOXCLITransferChannel channel;
    uint32_t id = 0;
    if (!MOXGetIdFromPath(channel, mainline, branch, mainlineId, id).Ok()) return false;
    m_mainlineId = mainlineId;
    return true;
}

bool CMOXCLICommitChangelist::ProcessCommand() {
    if (!m_idGiven) {
        m_message.Append("Cannot commit changelist: You must enter a changelist ID to commit.\n");
        return false;
    }
    if (!ResolveMainline("get changelist error: Cannot find repository information.\n", m_mainline)) return false;
    // The user logged on: the command's user (single sign-on fills it in).
    // The programming interface's commands carry no user name: its fetch
    // names none and finds the changelist by its id.
    if (!FetchChangelist(m_mainline, IsInterfaceBuild() ? CZQString() : LoggedOnUserName())) return false;

    // The queue through the command line's channel; the failed exchange is
    // told as it stands. A failed upload leaves the queue open: the server
    // drops it with the session.
    CMOXCLITransferChannel channel;
    CMOXChangelistCommitRun run(channel);
    CMOXChangelistCommitOptions commit;
    commit.mainline = m_mainline;
    // A borrowed pointer: m_changelist must stay in place while the run uses it.
    commit.changelist = m_changelist.get();
    commit.check = true;
    commit.computer = GetMachineName();
    // The hooks let the run come back to the command for what needs the user or the command's own
    // data: the state list, the question about unchanged files and the signature.
    CMOXChangelistCommitRun::Hooks hooks;
    hooks.states = [this]() -> const CMOXStateList* {
        RetrieveStates();
        return GetStates();
    };
    hooks.keepGoing = [](const CZQStringList& unchanged) {
        std::string question =
            "Some of the files in the changelist do not have changes and will be removed from the list:";
        for (uint32_t i = 1; i <= unchanged.GetCount(); ++i) question += "\n" + ZQShownName(Std(*unchanged.GetStringAt(i)));
        question += "\nDo you want to continue?";
        return PU::PromptForConfirmation(question.c_str());
    };
    hooks.sign = [this](uint32_t, std::unique_ptr<CElectronicSignature>& signature) {
        return ObtainElectronicSignature(m_mainline, signature);
    };
    // The run journals the check-ins and adds before its queue: a run cut
    // off once the server committed leaves them for the next command there.
    const CMOXResult committed = run.Run(commit, hooks);
    if (!committed.Ok()) {
        // The stage tells a refusal by the run's checks from a failed exchange: the first has its
        // reason in Refused(), the second its text in committed.
        if (run.StoppedAt() == CMOXChangelistCommitRun::Stage::kChecks) {
            CheckRefused(run);
            return false;
        }
        return FailResult(committed);
    }
    // Takes ownership of the results, so they are freed on return; the pointer may be null, which
    // is tested below.
    std::unique_ptr<CMOXCommitChangelistResultList> results(run.ReleaseResults());
    // A non-zero attach status does not fail the command, since the commit itself has succeeded;
    // the text is a note.
    if (run.AttachStatus() != 0) {
        CZQString text(
            "Committing the changelist was successful, but there was an error attempting to\nfix %DFLP_L%:\n");
        text.Append(run.AttachError().GetSafeStringPtr());
        ReplaceRenamableFieldCodesInCZQString(text);
        m_message.Append(text.GetSafeStringPtr());
    }
    // The commit stands; what could not be done locally is shown, not
    // hidden, and fails the run (its intents wait in the journals).
    const bool done = !results || UpdateLocalFiles(run, *results);
    if (!m_message.IsEmpty()) FlushOutput();
    return done;
}

void CMOXCLICommitChangelist::CheckRefused(const CMOXChangelistCommitRun& run) {
    using Check = CMOXChangelistCommitRun::Check;
    switch (run.Refused()) {
        case Check::kNoActions:
            m_message.Append("No events to commit for the changelist.");
            break;
        case Check::kOtherComputer:
            m_message.Append(
                "Cannot commit changelist: You must commit the changelist from\n"
                "the same machine that the changelist was created on.\n");
            break;
        case Check::kMissing:
            m_message.Append("Error committing changelist: One or more local files do not exist.");
            for (uint32_t i = 1; i <= run.MissingFiles().GetCount(); ++i) {
                const CZQString& path = *run.MissingFiles().GetStringAt(i);
                m_message.Append("\n");
                m_message.Append(ZQShownName(path));
                // Something stands there that is no file to send (a FIFO, a folder).
                struct stat st;
                // lstat looks at the entry itself, so a symbolic link isn't followed and, like a
                // regular file, gets no note. If the path is gone, lstat fails and the bare name
                // is printed.
                if (::lstat(path.GetSafeStringPtr(), &st) == 0 && !S_ISREG(st.st_mode) &&
                    !S_ISLNK(st.st_mode))
                    m_message.Append(" (not a regular file)");
            }
            break;
        case Check::kNoChanges:
            m_message.Append("None of the files in the changelist have changes to check in.");
            break;
        default:  // the user declined to go on at the unchanged files, or the signature's prompt said why
            break;
    }
}

bool CMOXCLICommitChangelist::UpdateLocalFiles(CMOXChangelistCommitRun& run,
                                               const CMOXCommitChangelistResultList& results) {
    CMOXChangelistCommitRun::LocalHooks hooks;
    hooks.mainlineId = [this](const CMOXChangelistEvent& event) {
        // The return value is ignored: after the first event the lookup returns false although
        // m_mainlineId may be filled. If the lookup failed, the ID stays as it was.
        GetMainlineUUIDFromServer(event.m_branch, event.m_repository);
        return m_mainlineId;
    };
    hooks.place = [this](const CMOXChangelistEvent& event, const CMOXCommitChangelistResult& result,
                         const CZQString& target, bool) { return FetchFileBack(event, result, target); };
    hooks.undone = [this](const CMOXChangelistCommitRun::Undone& step) {
        using Undone = CMOXChangelistCommitRun::Undone;
        switch (step.kind) {
            case Undone::kOutsideFolder:
                m_message.StartLine();
                m_message.Append("Cannot place the committed file ");
                m_message.Append(ZQShownName(step.name));
                m_message.Append(": its name would leave the working directory.\n");
                break;
            case Undone::kNoFolder:
                AppendLocalFailure("Cannot place the committed file at ", step.path, step.error);
                break;
            case Undone::kNotPlaced:
                // FetchFileBack leaves its reason in three members, tested here in order: a server
                // refusal, a link's cause in words, then a system error number. They hold the
                // outcome of the latest fetch only, so it must be reported before the next one
                // starts.
                if (m_placeRefused)
                    AppendLocalFailure("Cannot place the committed file at ", step.path,
                                       std::string("the server refused to send it"));
                else if (!m_placeCause.empty())
                    AppendLocalFailure("Cannot place the committed file at ", step.path, m_placeCause);
                else
                    AppendLocalFailure("Cannot place the committed file at ", step.path, m_placeError);
                break;
            case Undone::kNotCopied:
                AppendLocalFailure("Cannot copy the committed file to ", step.path, step.error);
                break;
            case Undone::kNotRecorded:
                AppendLocalFailure("Cannot update the metadata file of ", step.folder, step.error);
                break;
        }
    };
    return run.UpdateWorkingFolders(results, hooks);
}

// Climbs from the file's folder to the topmost working folder that holds it by the same mapping,
// so that a link may point anywhere inside that folder. Take folder "work/src/ui" for repository
// "MainA/src/ui": if "MainA/src" is mapped to "work/src", then "work/src" plus "/ui" equals the
// root and it moves up; if "MainA" is mapped to "work", it moves again, and "work" is returned.
CZQString CMOXCLICommitChangelist::MappedWorkingFolder(const CMOXChangelistEvent& event, const CZQString& folder) {
    CZQString branch = event.m_branch;
    if (branch.IsEmpty()) GetMainlineBranchFromFullRepoPath(event.m_repository, branch);
    std::string root = Std(CMOXCLIPathUtils::TrimSlashes(Slashed(folder)));
    std::string repository = Std(CMOXCLIPathUtils::TrimSlashes(Slashed(event.m_repository)));
    // Ends at a mainline name, which has no slash; slash > 0 also keeps the parent from being
    // empty. Each turn shortens repository by one component, so the loop can't run on.
    for (size_t slash = repository.rfind('/'); slash != std::string::npos && slash > 0;
         slash = repository.rfind('/')) {
        const std::string parent = repository.substr(0, slash), child = repository.substr(slash + 1);
        CZQString above, text;
        uint8_t status = 0;
        // A failed lookup or an unmapped parent ends the climb with the last folder that was
        // confirmed, which is the narrower limit.
        if (!GetWorkDirFromServer(branch, Z(parent), above, text, status) || above.IsEmpty()) break;
        const std::string parentFolder = Std(CMOXCLIPathUtils::TrimSlashes(Slashed(above)));
        // A parent mapped somewhere else on disk does not contain this folder, so the climb stops
        // before it: parent "other" with child "ui" gives "other/ui", not "work/src/ui".
        if (parentFolder + "/" + child != root) break;
        root = parentFolder;
        repository = parent;
    }
    return Z(root);
}

bool CMOXCLICommitChangelist::FetchFileBack(const CMOXChangelistEvent& event,
                                            const CMOXCommitChangelistResult& result, const CZQString& target) {
    // Cleared for each file, so a cause from an earlier file can't be reported for this one.
    m_placeError = 0;
    m_placeCause.clear();
    m_placeRefused = false;
    CMOXFileVersionAsk ask;
    ask.filePath = event.m_repository;
    ask.filePath.Append("/");
    ask.filePath.Append(event.m_name.GetSafeStringPtr());
    ask.branch = event.m_branch;
    // The version named in the commit's result is asked for, so a later check-in by someone else
    // doesn't come down in its place.
    ask.version = result.m_version;
    ask.eolFormat = static_cast<uint8_t>(GetEOLFormat());
    CMOXCLITransferChannel channel;
    CMOXFetchedFile got;
    const CMOXResult fetched = MOXFetchFileVersion(channel, ask, got);
    if (!fetched.Ok()) {
        // The file is named after it, as one not placed (a lost connection
        // is told once, here).
        AddCommunicationMessage(fetched.status, fetched.text, event.m_repository, event.m_branch,
                                CZQString());
        // The server answered without the file: its text says why.
        m_placeRefused = fetched.status != kCmdStatusCommunicationError && !theCLIapp.ConnectionLost();
        return false;
    }
    const bool link = got.fileType == kMOXFileTypeSymlink;
    // A read-only file in the way is made writable so that it can be replaced. A symbolic link is
    // skipped, as a mode change would act on the file it points to.
    if (!zq_issymlink(target) && CMOXCLIPathUtils::Exists(target)) CZQFile::SetFileReadWrite(target);
    // A link may lead anywhere inside the working folder, never out of it.
    CZQString folder, name;
    SplitLocalPath(Slashed(target), folder, name);
    // Looked up for links only, since the climb asks the server; plain files pass a null folder to
    // the move.
    const CZQString workFolder = link ? MappedWorkingFolder(event, folder) : CZQString();
    CZQFile temp(got.Path());
    // Zeroed so that a value left by an earlier call isn't taken for the move's error.
    errno = 0;
    if (!temp.MoveMOXTempFileToLocalFile(target, link, link ? &workFolder : nullptr)) {
        // A link refused for where it leads has no system error: where it
        // would lead is the cause.
        if (!link)
            m_placeError = errno;
        else
            m_placeCause = LinkLeadsOut(got.Path(), target, workFolder.IsEmpty() ? folder : workFolder);
        return false;
    }
    // A link's target was read from the download, which goes with `got`.
    if (!link) got.Release();
    return true;
}
