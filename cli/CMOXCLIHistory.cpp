#include "cli/CMOXCLIHistory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXItemValues.h"
#include "comms/CMOXListingValues.h"
#include "records/CMOXEventContainer.h"
#include "records/CMOXEventKinds.h"
#include "records/CMOXWorkingDirList.h"
#include "foundation/text/ZQShownName.h"
#include "records/MOX_Constants.h"

const char* const CMOXCLIHistory::kUsage =
    "tmox history Item [-aAction] [-bBranch] [-c|-c-] \n"
    " [-dDateFrom:DateTo] [-e[ExpandToDepth|+]] [-f] [-h]\n"
    " [-pRepository] [-r] [-uUsername] [-vVersionFrom:VersionTo] [-w|-w-]\n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n";

const char* const CMOXCLIHistory::kDescription =
    "\n"
    "Description:\n"
    "Display the history of files or a repository.\n"
    "\n"
    "Item: Files or repository to view the history for. Enter / to use the\n"
    "      repository specified in -p or the default working directory repository.\n"
    "-a:   Action to display the history for. Default is all actions.\n"
    "      Actions include: AddToRepository, AddToBranch, AddFromBranch, \n"
    "       CheckIn, Rebase, RebaseWithMerge, Label, AttachToIssue,\n"
    "       AttachToTestCase, AttachToRequirement, AttachToExternal, Delete,\n"
    "       Undelete, Duplicate, PromoteToBranch, PromoteFromBranchWithMerge,\n"
    "       PromoteFromBranchWithoutMerge, Share, BreakShare, RemoveShare,\n"
    "       Move, RollbackRebase, RollbackPromote, RollbackFile. \n"
    "-b:   Branch that contains the files or repository.\n"
    "      If not specified, the default working directory branch is used.\n"
    "-c:   Display custom field history. Cannot be used with -r.\n"
    "-d:   Date range to display the history for. Format: yyyymmdd\n"
    "      Separate the two dates with a colon. Default is all dates.\n"
    "-e:   Expand file history across branches for promote, rebase, and\n"
    "      add from branch. Ignored if Item is a repository. Default \n"
    "      is -e0 or expand 0 levels. Use -e+ to recursively expand all\n"
    "      levels. (May be slow.) Cannot be used with -r.\n"
    "-f:   Include file events. Item must be a repository.\n"
    "-h:   Display online help for this command.\n"
    "-p:   Full path to the repository, including parent repositories.\n"
    "      If not specified, the default working directory repository is used.\n"
    "-r:   Recursively retrieve history. Item must be a repository. (May be slow.)\n"
    "-u:   Username to include information for in the history. Default is all users.\n"
    "-v:   File versions to view the history for.\n"
    "-w:   Display workflow state change history (default). Enter -w- if you do not\n"
    "      want to view the workflow history. Cannot be used with -r.\n"
    TMOX_CLI_USER_OPTION_HELP "\n" TMOX_CLI_HELP_SERVER_OPTION "\n" TMOX_CLI_HELP_UNICODE_OPTION "\n";

const char* const CMOXCLIHistory::kColumnHeader =
    "Action:                               User:         Version:              Date:\n";

namespace {

using CMOXCLIPathUtils::Std;
// A name from the server as the console shows it (ZQShownName).
std::string Shown(const CZQString& s) { return ZQShownName(Std(s)); }
CZQString Z(const std::string& s) {
    CZQString out;
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(s.data()),
                              static_cast<unsigned>(s.size()));
    return out;
}

void PadTo(std::string& s, size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
}

// Bytes of s up to at most limit bytes, never splitting a UTF-8 sequence.
size_t Utf8Boundary(const std::string& s, size_t limit) {
    if (limit >= s.size()) return s.size();
    while (limit > 0 && (static_cast<unsigned char>(s[limit]) & 0xC0) == 0x80) --limit;
    return limit;
}

// The first count characters of s.
std::string Utf8Prefix(const std::string& s, size_t count) {
    size_t i = 0;
    while (i < s.size() && count > 0) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        --count;
    }
    return s.substr(0, i);
}

std::string HistoryDateText(const CVRDateTime& when) {
    CZQString text;
    when.GetShortDateTimeLocal(text, false, false);
    return Std(text);
}

// The event's date as a local calendar date (year, month, day) packed for
// whole-day comparisons.
long LocalDay(const CVRDateTime& when) {
    CVRDateTime local;
    when.ConvertGMTDateTimeToLocal(local);
    return local.GetBaseYearGMT() * 10000L + local.GetBaseMonthGMT() * 100L + local.GetBaseDayGMT();
}

long CalendarDay(const CVRDateTime& date) {
    return date.GetBaseYearGMT() * 10000L + date.GetBaseMonthGMT() * 100L + date.GetBaseDayGMT();
}

// The other branch and version of the kinds that come from another branch.
bool OtherBranch(const CMOXEvent* event, CZQString& branch, CZQString& version) {
    if (auto* from = dynamic_cast<const CMOXEventAddedFromBranch*>(event)) {
        branch = from->GetBranchName();
        version = from->GetBranchVersion();
        return true;
    }
    if (auto* rollback = dynamic_cast<const CMOXEventRollbackPromoteRebase*>(event)) {
        branch = rollback->GetBranchName();
        version = rollback->GetBranchVersion();
        return true;
    }
    if (auto* to = dynamic_cast<const CMOXEventAddedToBranch*>(event)) {
        branch = to->GetBranchName();
        version = CZQString();
        return true;
    }
    if (auto* share = dynamic_cast<const CMOXEventSharedFile*>(event)) {
        branch = share->GetSharePath();
        version = CZQString();
        return true;
    }
    branch = CZQString();
    version = CZQString();
    return false;
}

bool IsExpandable(int16_t type) {
    return type == kMOXEventAddedFromBranch || type == kMOXEventRebased ||
           type == kMOXEventRebasedWithMerge || type == kMOXEventPromotedFromBranchWithMerge ||
           type == kMOXEventPromotedFromBranchWithoutMerge;
}

// One row of the action table: the filter words (lower case) that select it
// and the event types it formats.
struct ActionRow {
    const char* words[2];
    int16_t types[2];
};

// In table order; a row applies when the filter is "all" or one of its words.
const ActionRow kActionRows[] = {
    {{"addtorepository", nullptr}, {1, 0}},
    {{"addtobranch", nullptr}, {2, 0}},
    {{"addfrombranch", nullptr}, {3, 0}},
    {{"label", nullptr}, {8, 0}},
    {{"checkin", nullptr}, {4, 0}},
    {{"rebase", nullptr}, {5, 0}},
    {{"rebasewithmerge", nullptr}, {6, 0}},
    {{"promote", nullptr}, {7, 0}},
    {{"promotetobranch", nullptr}, {12, 0}},
    {{"promotefrombranchwithmerge", nullptr}, {13, 0}},
    {{"promotefrombranchwithoutmerge", nullptr}, {14, 0}},
    {{"delete", nullptr}, {10, 0}},
    {{"undelete", nullptr}, {11, 0}},
    {{"attachtodefect", "attachtoissue"}, {9, 0}},
    {{"share", nullptr}, {15, 0}},
    {{"breakshare", nullptr}, {16, 0}},
    {{"removeshare", nullptr}, {41, 0}},
    {{"renamed", nullptr}, {20, 21}},
    {{"move", nullptr}, {36, 37}},
    {{"destroyed", nullptr}, {23, 24}},
    {{"rollbackrebase", "rollbackpromote"}, {28, 27}},
    {{"rollbackfile", nullptr}, {29, 0}},
    {{"attachtotestcase", nullptr}, {33, 0}},
    {{"attachtorequirement", nullptr}, {34, 0}},
    {{"attachtoexternal", nullptr}, {38, 0}},
    {{"duplicate", nullptr}, {35, 0}},
};

bool RowApplies(const ActionRow& row, const std::string& filter, int16_t type) {
    if (row.types[0] != type && row.types[1] != type) return false;
    if (filter == "all") return true;
    for (const char* word : row.words)
        if (word && filter == word) return true;
    return false;
}

}  // namespace

CMOXCLIHistory::CMOXCLIHistory()
    : m_actionFilter("all"),
      m_dateFrom(1, 1, 1),
      m_userFilter("all"),
      m_versionFrom("scratch"),
      m_versionTo("current") {
    m_dateTo.UnsetDateTime();
    // A lone "-" is an option without a letter here, not a word.
    m_loneDashIsOption = true;
    RetrieveClientOptions();
}

CMOXCLIHistory::~CMOXCLIHistory() = default;

bool CMOXCLIHistory::Parse(const CZQStringList& list) {
    const std::string help = std::string("\nSyntax:\n") + kUsage + kDescription;
    if (!BeginFileFirstParse(list, "history", kUsage, [this, &help] { SetHelp(help.c_str()); })) return false;
    const std::vector<CMOXCLIOption> options = {
        OptCall('a',
                [this](const CZQString& value) {
                    if (!CMOXCLIParseUtils::ParseString(value, "Action", m_actionFilter, m_message, false))
                        return false;
                    m_actionFilter.MakeLower();
                    return true;
                }),
        OptBranch('b', m_branch),
        OptCall('c',
                [this](const CZQString& value) {
                    return CMOXCLIParseUtils::ParseBoolOption2(value, "CustomFieldChanges", m_showCustomFieldChanges,
                                                               m_message);
                }),
        OptCall('d',
                [this](const CZQString& value) {
                    return CMOXCLIParseUtils::ParseDateRange(value, m_dateFrom, m_dateTo, m_message);
                }),
        OptCall('e',
                [this](const CZQString& value) {
                    if (value == CZQString("+")) {
                        m_expansionDepth = -1;
                        return true;
                    }
                    if (value.IsEmpty()) {
                        m_expansionDepth = 0;
                        return true;
                    }
                    return CMOXCLIParseUtils::ParseShortNumber(value, "ExpansionLevel", m_expansionDepth, m_message,
                                                               true);
                }),
        OptCall('f',
                [this](const CZQString&) {
                    m_repositoryHistory = true;
                    m_includeFileEvents = true;
                    return true;
                }),
        OptCall('l',
                [this](const CZQString& value) {
                    return CMOXCLIParseUtils::ParseBoolOption2(value, "LongComment", m_longComments, m_message);
                }),
        OptRepository('p', "repository", m_repository),
        OptCall('r',
                [this](const CZQString&) {
                    // The repositories below too; their files' events come
                    // with -f.
                    m_repositoryHistory = true;
                    m_recursive = true;
                    return true;
                }),
        OptCall('u',
                [this](const CZQString& value) {
                    bool sso = false, external = false;
                    CZQString folder;
                    m_userFilterGiven = true;
                    return CMOXCLIParseUtils::ParseUser(value, m_userFilter, nullptr, sso, external, folder,
                                                        m_message);
                }),
        OptCall('v',
                [this](const CZQString& value) {
                    return CMOXCLIParseUtils::ParseVersionRange(value, m_versionFrom, m_versionTo, m_message);
                }),
        OptCall('w',
                [this](const CZQString& value) {
                    return CMOXCLIParseUtils::ParseBoolOption2(value, "Workflow", m_showWorkflowChanges, m_message);
                }),
    };
    return ParseOptionTable(list, 3, options,
                            OneItemWord("Too many file arguments.\n",
                                        [this](const CZQString& word, CZQString& error) {
                                            return CMOXCLIParseUtils::ParseRepository(word, "file/repository",
                                                                                      m_item, error, true);
                                        }),
                            help, kUsage);
}

void CMOXCLIHistory::AddNoRepositoryMessage() { m_message.Append("history error: Cannot find repository information.\n"); }

bool CMOXCLIHistory::ProcessCommand() {
    if ((m_branch.IsEmpty() || m_repository.IsEmpty()) && !IsCurrentDirWorkingDirFor(m_branch, m_repository))
        return false;
    if (m_repositoryHistory) return ProcessCommandAsRepositoryHistory();

    CMOXFileHistoryQuery query;
    if (!DistributeServerFileAndRepoNames(m_repository, m_item, query.repositoryPath, query.fileName)) {
        AddNoRepositoryMessage();
        return false;
    }
    query.branch = m_branch;
    if (query.branch.IsEmpty()) DistributeServerFileAndBranchNames(m_branch, m_item, query.branch, nullptr);
    if (query.branch.IsEmpty()) GetMainlineBranchFromFullRepoPath(query.repositoryPath, query.branch);
    query.historyOption = 0;

    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXFileHistory> history;
    const CMOXResult result = MOXGetFileHistory(channel, query, history);

    // The -u user's former names count as the user's (a failed lookup
    // leaves the name alone).
    CZQStringList formerNames;
    m_userFormerNames = nullptr;
    if (result.Ok() && m_userFilterGiven) {
        CMOXUserSummaries users;
        if (MOXGetUserSummaries(channel, m_userFilter, users).Ok() && !users.users.empty()) {
            for (const CZQString& name : users.users.front().m_oldUserNames) formerNames.AddStringToList(name);
            m_userFormerNames = &formerNames;
        }
    }

    EmptyBuffers();
    bool ok = false;
    if (result.Ok()) {
        CZQStringList visited;
        ProcessHistoryResponse(history.get(), visited);
        ok = true;
    } else {
        AddCommunicationMessage(result.status, result.text, query.repositoryPath, query.branch, CZQString());
    }
    m_userFormerNames = nullptr;
    // Notes of failed expansions are in the message buffer; a successful run
    // prints them too.
    if (ok) FlushOutput();
    return ok;
}

void CMOXCLIHistory::ProcessHistoryResponse(const CMOXFileHistory* reply, CZQStringList& visited) {
    if (!reply) return;
    m_helpOut.Append("Full file path:       ");
    m_helpOut.Append(ZQShownName(reply->m_fullPath));
    m_helpOut.Append("\nBranch:               ");
    m_helpOut.Append(ZQShownName(reply->m_branch));
    m_helpOut.Append("\nWorking directory:    ");
    m_helpOut.Append(ZQShownName(reply->m_workingDirectory));
    m_helpOut.Append("\n");
    const CMOXEventList* events = reply->GetEventList();
    if (!events) return;
    bool header = false;
    for (uint32_t i = 1; i <= events->GetCount(); ++i) {
        const CMOXEvent* event = events->FetchMOXEventAt(i);
        if (!event || !AreUserVersionDateSelected(event, m_userFormerNames)) continue;
        if (!header) {
            m_helpOut.Append(kColumnHeader);
            header = true;
        }
        FilterAndFormatEventForOuputWithExpand(event, 0, reply, visited);
    }
}

bool CMOXCLIHistory::IsFilteredUser(const CZQString& name, const CZQStringList* formerNames) const {
    if (m_userFilter == CZQString("all")) return true;
    if (name.Compare(m_userFilter, true) == 0) return true;
    return formerNames && formerNames->IsStringInList(name, true);
}

bool CMOXCLIHistory::AreUserVersionDateSelected(const CMOXEvent* event,
                                                const CZQStringList* formerNames) const {
    if (!event || !IsFilteredUser(event->GetUserName(), formerNames)) return false;

    // Dates are whole local days: the event's local date against the typed ones.
    const long day = LocalDay(event->GetTimestamp());
    if (CalendarDay(m_dateFrom) > day) return false;
    if (m_dateTo.IsDateTimeSet() && day > CalendarDay(m_dateTo)) return false;

    const bool fromScratch = m_versionFrom.Compare("scratch", true) == 0;
    const bool toCurrent = m_versionTo.Compare("current", true) == 0;
    if (fromScratch && toCurrent) return true;
    const long v = std::atol(event->GetVersion().GetSafeStringPtr());
    const long from = std::atol(m_versionFrom.GetSafeStringPtr());
    const long to = std::atol(m_versionTo.GetSafeStringPtr());
    if (fromScratch) return v <= to;
    if (toCurrent) return from <= v;
    return from <= v && v <= to;
}

bool CMOXCLIHistory::FilterAndFormatEventForOuputWithExpand(const CMOXEvent* event, int16_t level,
                                                            const CMOXFileHistory* reply,
                                                            CZQStringList& visited) {
    if (!event) return false;
    const int16_t type = event->GetEventType();
    const std::string filter = Std(m_actionFilter);
    const std::string indent(static_cast<size_t>(2 * std::max<int>(level, 0)), ' ');
    CZQString otherBranchText, otherVersionText;
    OtherBranch(event, otherBranchText, otherVersionText);
    const std::string other = Shown(otherBranchText), otherVersion = Shown(otherVersionText);
    auto fromPart = [&]() {
        std::string s = "[" + other;
        if (!otherVersion.empty()) s += " v. " + otherVersion;
        return s + "]";
    };

    std::string action;
    bool found = false;
    if (type == kMOXEventStateChanged) {
        if (!m_showWorkflowChanges) return false;
        auto* state = dynamic_cast<const CMOXEventStateChanged*>(event);
        action = std::string(CMOXEvent::GetBasicDescription(kMOXEventStateChanged, false)) + " - " +
                 (state ? Shown(state->GetStateName()) : std::string());
        found = true;
    } else if (type == kMOXEventCustomFieldChanged) {
        if (!m_showCustomFieldChanges) return false;
        action = CMOXEvent::GetBasicDescription(kMOXEventCustomFieldChanged, false);
        found = true;
    }
    for (const ActionRow& row : kActionRows) {
        if (found) break;
        if (!RowApplies(row, filter, type)) continue;
        found = true;
        switch (type) {
            case kMOXEventAddedToRepository:
                action = "add";
                break;
            case kMOXEventAddedToBranch:
                action = "add to branch[" + other + "]";
                break;
            case kMOXEventAddedFromBranch:
                action = "add from branch[" + other + " v. " + otherVersion + "]";
                break;
            case kMOXEventLabeled:
                action = "in label[" + Shown(event->GetLabel()) + "]";
                break;
            case kMOXEventCheckedIn:
                action = event->GetLabel().IsEmpty() ? "checkin"
                                                     : "checkin with label[" + Shown(event->GetLabel()) + "]";
                break;
            case kMOXEventRebased:
            case kMOXEventRebasedWithMerge:
                action = type == kMOXEventRebased ? "rebase" : "rebase (merged)";
                if (!other.empty()) action += " from" + fromPart();
                break;
            case kMOXEventPromoted:
                action = "promote";
                break;
            case kMOXEventPromotedToBranch:
                action = "promote to[" + other + "]";
                break;
            case kMOXEventPromotedFromBranchWithMerge:
            case kMOXEventPromotedFromBranchWithoutMerge:
                action = "promote from" + fromPart();
                break;
            case kMOXEventDeleted:
                action = "delete";
                break;
            case kMOXEventUndeleted:
                action = "restore";
                break;
            case kMOXEventAttachedToDefect:
                action = "attach to %DFLS_L%";
                break;
            case kMOXEventSharedFile:
                action = "share[" + other + "]";
                break;
            case kMOXEventBreakSharedFile:
                action = "break share";
                break;
            case kMOXEventRemoveSharedFile:
                action = "share removed[" + other + "]";
                break;
            case kMOXEventFileRenamed:
            case kMOXEventRepoRenamed: {
                auto* renamed = dynamic_cast<const CMOXEventRenamed*>(event);
                std::string text = "renamed from [" + (renamed ? Shown(renamed->GetOldName()) : std::string()) +
                                   "] to [" + (renamed ? Shown(renamed->GetNewName()) : std::string()) + "]";
                action = text.substr(0, Utf8Boundary(text, CMOXEvent::kDescriptionLimit - 1));
                break;
            }
            case kMOXEventFileMoved:
            case kMOXEventRepoMoved: {
                auto* moved = dynamic_cast<const CMOXEventMoved*>(event);
                std::string text = "moved from [" + (moved ? Shown(moved->GetMovedFrom()) : std::string()) +
                                   "] to [" + (moved ? Shown(moved->GetMovedTo()) : std::string()) + "]";
                action = text.substr(0, Utf8Boundary(text, CMOXEvent::kDescriptionLimit - 1));
                break;
            }
            case kMOXEventFileDestroyed:
            case kMOXEventRepoDestroyed: {
                auto* destroyed = dynamic_cast<const CMOXEventDestroyed*>(event);
                action = std::string(CMOXEvent::GetBasicDescription(static_cast<MOXEventType>(type), false)) +
                         " - " + (destroyed ? Shown(destroyed->GetDestroyedName()) : std::string());
                break;
            }
            case kMOXEventRollbackPromote:
                action = "rollback promote[" + other + " v. " + otherVersion + "]";
                break;
            case kMOXEventRollbackRebase:
                action = "rollback rebase[" + other + " v. " + otherVersion + "]";
                break;
            case kMOXEventRollbackFile:
                action = "rollback file [to v. " + otherVersion + "]";
                break;
            case kMOXEventAttachedToTestCase:
                action = "attach to %TCLS_L%";
                break;
            case kMOXEventAttachedToRequirement:
                action = "attach to %RQLS_L%";
                break;
            case kMOXEventAttachedToExternal:
                action = "attach to external";
                break;
            case kMOXEventDuplicateChanges:
                action = "duplicate from" + fromPart();
                break;
            default:
                found = false;
                break;
        }
    }
    if (!found) return false;
    if (type == kMOXEventAttachedToDefect || type == kMOXEventAttachedToTestCase ||
        type == kMOXEventAttachedToRequirement) {
        CZQString codes = Z(action);
        ReplaceRenamableFieldCodesInCZQString(codes);
        action = Std(codes);
    }
    if (IsExpandable(type)) ExpandEvent(event, level, reply, visited);

    std::string line = indent + action;
    if (!event->GetChangelistName().IsEmpty())
        line += " (Changelist: " + Shown(event->GetChangelistName()) + ")";
    if (line.size() <= 36)
        PadTo(line, 36);
    else
        line += "\n" + std::string(36, ' ');
    line += indent + "  ";
    const std::string user = Shown(event->GetUserName());
    line += user;
    if (user.size() <= 13)
        line.append(13 - user.size(), ' ');
    else
        line += "\n" + std::string(51, ' ') + indent;
    const std::string version = Shown(event->GetVersion());
    line += " " + version;
    const int width = std::max(0, 7 - 2 * static_cast<int>(level));
    if (version.size() < static_cast<size_t>(width))
        line.append(static_cast<size_t>(width) - version.size(), ' ');
    const std::string date = HistoryDateText(event->GetTimestamp());
    line += " ";
    if (date.size() < 19) line.append(19 - date.size(), ' ');
    line += date;
    if (!event->GetComment().IsEmpty()) {
        line += "\n" + indent + " Comments - ";
        const std::string comment = Std(event->GetComment());
        if (m_longComments || 13 + indent.size() + comment.size() < 81) {
            line += comment;
        } else {
            std::string head = comment.substr(0, Utf8Boundary(comment, 80));
            std::replace(head.begin(), head.end(), '\n', ' ');
            const int keep = std::max(0, 64 - 2 * static_cast<int>(level));
            line += Utf8Prefix(head, static_cast<size_t>(keep)) + "...";
        }
    }
    line += "\n";
    m_helpOut.Append(Z(line));
    return true;
}

void CMOXCLIHistory::ExpandEvent(const CMOXEvent* event, int16_t level, const CMOXFileHistory* reply,
                                 CZQStringList& visited) {
    if (!event || !reply || !IsExpandable(event->GetEventType())) return;
    if (m_expansionDepth == 0 || (m_expansionDepth > 0 && level >= m_expansionDepth)) return;
    CZQString otherBranch, otherVersion;
    OtherBranch(event, otherBranch, otherVersion);
    if (visited.IsStringInList(otherBranch, false)) return;

    CMOXFileHistoryQuery query;
    query.branch = reply->m_branch;
    const std::string fullPath = Std(reply->m_fullPath);
    const size_t slash = fullPath.rfind('/');
    if (!reply->m_repositoryPath.IsEmpty())
        query.repositoryPath = reply->m_repositoryPath;
    else
        query.repositoryPath = Z(slash == std::string::npos ? std::string() : fullPath.substr(0, slash));
    query.fileName = Z(slash == std::string::npos ? fullPath : fullPath.substr(slash + 1));
    query.expandVersion = event->GetVersion();
    query.historyOption = 0;

    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXFileHistory> history;
    const CMOXResult result = MOXGetFileHistory(channel, query, history);
    if (result.Ok()) {
        visited.AddStringToList(query.branch);
        if (const CMOXEventList* events = history->GetEventList()) {
            for (uint32_t i = 1; i <= events->GetCount(); ++i) {
                const CMOXEvent* inner = events->FetchMOXEventAt(i);
                if (inner && IsFilteredUser(inner->GetUserName(), m_userFormerNames))
                    FilterAndFormatEventForOuputWithExpand(inner, static_cast<int16_t>(level + 1),
                                                           history.get(), visited);
            }
        }
        if (level == 0) visited.EmptyListAndDeleteContents();
        return;
    }
    const uint8_t status = result.status;
    std::string note(static_cast<size_t>(2 * level + 2), ' ');
    const std::string branch = Shown(otherBranch);
    if (status == kCmdStatusRecordNotFound) {
        note += "Unable to expand history because file not found in branch <" + branch + ">. ";
    } else if (status == kCmdStatusBranchNotLoadedAction || status == kCmdStatusInvalidBranch) {
        note += "Unable to expand history because branch <" + branch +
                "> is not accessible. The branch is removed or inactive. ";
    } else {
        note += "Unable to expand history because error fetching file history from branch <" + branch + ">. ";
        note += Std(result.text);
    }
    m_lastCommandStatus = status;
    m_message.Append(Z(note + "\n"));
}

bool CMOXCLIHistory::ProcessCommandAsRepositoryHistory() {
    // Without -p the item is relative to the current folder, and without -b
    // its branch is its folder's, else the mainline.
    CZQString full;
    if (!ResolveServerItemPath(m_repository, m_item, full)) {
        m_message.Append("history error: Cannot find repository information.\n");
        return false;
    }
    const std::string path = Std(full);
    const size_t firstSlash = path.find('/');

    CMOXRepositoryHistoryQuery query;
    query.mainline = Z(path.substr(0, firstSlash));
    query.branch = m_branch;
    if (query.branch.IsEmpty()) DistributeServerFileAndBranchNames(m_branch, m_item, query.branch, nullptr);
    if (query.branch.IsEmpty()) query.branch = query.mainline;
    // The header names what was asked for: the repository, with a "/".
    m_repository = full;
    m_item = "/";
    m_branch = query.branch;
    query.repositoryPath = Z(path);
    query.earliest = m_dateFrom;
    if (CalendarDay(m_dateFrom) != 10101)
        query.earliest.SetGMTDateTimeFromLocal(m_dateFrom.GetBaseYearGMT(), m_dateFrom.GetBaseMonthGMT(),
                                               m_dateFrom.GetBaseDayGMT(), 0, 0, 0);
    query.includeFileEvents = m_includeFileEvents;
    query.recursive = m_recursive;
    query.pageSize = kPageSize;
    query.recordCursor = m_lastPrintedEventID;
    query.secondCursor = m_lastPrintedSecondNumber;

    CMOXCLITransferChannel channel;
    bool processed = false;
    uint8_t status = 0;
    CZQString errorText;
    for (;;) {
        CMOXRepositoryHistoryPage page;
        const CMOXResult result = MOXGetRepositoryHistoryPage(channel, query, page);
        status = result.status;
        errorText = result.text;
        if (!result.Ok()) break;
        const bool more = page.more;
        const uint32_t cursor = m_lastPrintedEventID, second = m_lastPrintedSecondNumber;
        ProcessRepositoryHistoryResponse(&page);
        FlushOutput();
        processed = true;
        // A page that moves the cursors no further would be asked for again
        // and again.
        if (!more || (cursor == m_lastPrintedEventID && second == m_lastPrintedSecondNumber)) break;
        query.recordCursor = m_lastPrintedEventID;
        query.secondCursor = m_lastPrintedSecondNumber;
    }
    if (status != kCmdStatusOK) {
        m_lastCommandStatus = status;
        m_message.Append("history error: ");
        if (status == kCmdStatusRepositoryNotFound)
            m_message.Append("Item must be a repository to use the -f or -r parameters.");
        else
            m_message.Append(errorText);
        // After printed pages the run counts as done; the failure of a later
        // page must still reach the console.
        if (processed) {
            m_message.Append("\n");
            FlushOutput();
        }
    }
    return processed;
}

void CMOXCLIHistory::ProcessRepositoryHistoryResponse(const CMOXRepositoryHistoryPage* page) {
    if (!page) return;
    if (m_headerPending) {
        const std::string item = Std(m_item);
        m_helpOut.Append("\nFull file path:       ");
        m_helpOut.Append(ZQShownName(m_repository));
        if (item != "/" && item != "\\") m_helpOut.Append("/");
        m_helpOut.Append(ZQShownName(m_item));
        m_helpOut.Append("\nBranch:               ");
        m_helpOut.Append(ZQShownName(m_branch));
        m_helpOut.Append("\n\n");
        m_helpOut.Append(kColumnHeader);
        m_headerPending = false;
    }
    CMOXEventContainerList* list = page->containers.get();
    if (!list) return;
    list->SetCompareWithoutIds(true);
    list->Sort();
    for (uint32_t i = list->GetCount(); i >= 1; --i) {
        const CMOXEventContainer* container = list->FetchEventContainerAt(i);
        const CMOXEvent* event = container ? container->GetEvent() : nullptr;
        if (!event) continue;
        const uint32_t id = event->GetDBRecordID();
        const bool addFrom = event->GetEventType() == kMOXEventAddedFromBranch;
        const bool taken = id < m_lastPrintedEventID || (id == m_lastPrintedEventID && addFrom &&
                                                         container->GetFileID() < m_lastPrintedSecondNumber);
        if (!taken) continue;
        m_lastPrintedEventID = id;
        m_lastPrintedSecondNumber = addFrom ? container->GetFileID() : 0x7FFFFFFFu;
        if (m_dateTo.IsDateTimeSet() && LocalDay(event->GetTimestamp()) > CalendarDay(m_dateTo)) continue;
        PrintEventContainer(container);
    }
}

void CMOXCLIHistory::PrintEventContainer(const CMOXEventContainer* container) {
    if (!container) return;
    m_helpOut.Append("\n");
    if (container->GetFirstID() != 0) {
        m_helpOut.Append("File: ");
        m_helpOut.Append(ZQShownName(container->GetRepository()));
        m_helpOut.Append("/");
        m_helpOut.Append(ZQShownName(container->GetFileName()));
    } else {
        m_helpOut.Append("Repository: ");
        m_helpOut.Append(ZQShownName(container->GetRepository()));
    }
    m_helpOut.Append("\n");
    const CMOXEvent* event = container->GetEvent();
    if (!event) return;
    std::string line = std::string(" ") + CMOXEvent::GetBasicDescription(event->GetEventType(), false);
    PadTo(line, 38);
    const std::string user = Shown(event->GetUserName());
    line += user;
    if (user.size() >= 14) {
        line += "\n";
        m_helpOut.Append(Z(line));
        line.clear();
    }
    PadTo(line, 52);
    if (!(event->GetVersion() == CZQString("0"))) line += Shown(event->GetVersion());
    const std::string date = HistoryDateText(event->GetTimestamp());
    if (line.size() + date.size() < 79) PadTo(line, 79 - date.size());
    line += date;
    line += "\n";
    m_helpOut.Append(Z(line));
    if (!event->GetComment().IsEmpty()) {
        m_helpOut.Append("  Comments - ");
        m_helpOut.Append(event->GetComment());
        m_helpOut.Append("\n");
    }
}
