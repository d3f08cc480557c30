#include "cli/CMOXCLIBranchHistory.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXListingValues.h"
#include "foundation/containers/CZQStringList.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventKinds.h"
#include "foundation/text/ZQShownName.h"

namespace {

using PU = CMOXCLIParseUtils;

void TrimBlanks(CZQString& text) {
    text.TrimLeft();
    text.TrimRight();
}

// The repository cut before its first "/" (the mainline).
CZQString CutAtSlash(const CZQString& repository) {
    const std::string text(repository.GetSafeStringPtr(), repository.GetLength());
    return CZQString::fromUTF8(text.substr(0, text.find('/')).c_str());
}

std::string Std(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// A typed date (yyyymmdd) as a number of that form.
long TypedDay(const CVRDateTime& date) {
    return date.GetBaseYearGMT() * 10000L + date.GetBaseMonthGMT() * 100L + date.GetBaseDayGMT();
}

// The calendar day of a moment in the local time zone, in the same form.
long LocalDay(const CVRDateTime& when) {
    CVRDateTime local;
    when.ConvertGMTDateTimeToLocal(local);
    return TypedDay(local);
}

// One line in the "%-42s %-10s %22s\n" layout.
void AppendEntry(CZQString& out, const std::string& action, const std::string& user, const std::string& when) {
    std::vector<char> line(action.size() + user.size() + when.size() + 80);
    std::snprintf(line.data(), line.size(), "%-42s %-10s %22s\n", action.c_str(), user.c_str(), when.c_str());
    out.Append(line.data());
}

// The action text of a printed event type; false for the other types.
bool ActionText(const CMOXEvent& event, std::string& out) {
    CZQString text;
    switch (event.GetEventType()) {
        case kMOXEventBranchRenamed: {
            const auto* renamed = dynamic_cast<const CMOXEventRenamed*>(&event);
            if (!renamed) return false;
            out = "Renamed from " + ZQShownName(Std(renamed->GetOldName())) + " to " +
                  ZQShownName(Std(renamed->GetNewName()));
            return true;
        }
        case kMOXEventBranchRemoved:
            out = "Removed";
            return true;
        case kMOXEventBranchRestored:
            out = "Restored";
            return true;
        case kMOXEventBranchDestroyed: {
            const auto* destroyed = dynamic_cast<const CMOXEventDestroyed*>(&event);
            out = std::string(CMOXEvent::GetBasicDescription(kMOXEventBranchDestroyed, false)) + " - " +
                  (destroyed ? ZQShownName(Std(destroyed->GetDestroyedName())) : std::string());
            return true;
        }
        case kMOXEventBranchTypeChange:
        case kMOXEventBranchOwnerChange:
            event.GetDetailedEventDescription(text);
            out = Std(text);
            return true;
        default:
            return false;
    }
}

}  // namespace

const char* const CMOXCLIBranchHistory::kUsage =
    "tmox branchhistory [-bBranch [-pBaseRepository]] [-dDateFrom:DateTo]\n"
    "  [-uUsername] [-h] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: bh\n";
const char* const CMOXCLIBranchHistory::kPurpose = "Display the history of a branch.";
const char* const CMOXCLIBranchHistory::kEntries =
    "-b:   Branch name.\n"
    "      If not specified, the default working directory branch is used.\n"
    "-d:   Date range to display the history for. Format: yyyymmdd.\n"
    "      Separate the two dates with a colon. Default is all dates.\n"
    "-h:   Display online help for this command.\n"
    "-p:   Branch's parent repository (that contains all other repositories).\n"
    "      If not specified, the default working directory repository is used.\n"
    "      If this option is used, -b must be specified.\n"
    "-u:   Usernames to include information for in the report.\n"
    "      Separate each username with a comma. Default is all users.\n";

CMOXCLIBranchHistory::CMOXCLIBranchHistory() {
    m_toDate.SetWithCurrentDateTime();
    RetrieveClientOptions();
    CMOXClientHiddenFile hidden;
    m_workDirKnown = hidden.DoesHiddenFileExist();
    if (m_workDirKnown && !hidden.GetMOXBranchAndRepository(m_workDirBranch, m_workDirRepository)) {
        m_workDirBranch = CZQString();
        m_workDirRepository = CZQString();
    }
    m_workDirRepository = CutAtSlash(m_workDirRepository);
}

bool CMOXCLIBranchHistory::Parse(const CZQStringList& list) {
    BeginParse("branchhistory");
    const std::string help = BuildHelp(kUsage, kPurpose, kEntries);
    const std::vector<CMOXCLIOption> options = {
        OptCall('b',
                [this](const CZQString& value) {
                    if (!PU::ParseBranch(value, m_branch, nullptr, m_message)) return false;
                    TrimBlanks(m_branch);
                    return true;
                }),
        OptCall('d',
                [this](const CZQString& value) {
                    if (!PU::ParseDateRange(value, m_fromDate, m_toDate, m_message)) return false;
                    if (CompareDates(m_fromDate, m_toDate, false) == kCompareGreater)
                        std::swap(m_fromDate, m_toDate);
                    m_datesGiven = true;
                    return true;
                }),
        OptCall('p',
                [this](const CZQString& value) {
                    if (!PU::ParseRepository(value, "base repository", m_baseRepository, m_message, true))
                        return false;
                    m_baseRepository = CutAtSlash(m_baseRepository);
                    TrimBlanks(m_baseRepository);
                    return true;
                }),
        OptCall('u',
                [this](const CZQString& value) {
                    bool sso = false, external = false;
                    CZQString folder;
                    if (!PU::ParseUser(value, m_user, nullptr, sso, external, folder, m_message))
                        return false;
                    TrimBlanks(m_user);
                    return true;
                }),
    };
    const LoopResult result =
        RunOptionTable(list, 3, options, ExpectedOptionWord(), help, NotRecognizedOption());
    if (result == kLoopHelp) return false;
    if (result == kLoopFailed || !PerformExtensiveChecks()) return FailParse(kUsage, true);
    return true;
}

bool CMOXCLIBranchHistory::PerformExtensiveChecks() {
    if (!m_baseRepository.IsEmpty()) {
        if (!m_branch.IsEmpty()) return true;
        m_message.Append("when specifying a base repository you must also specify a branch.\n");
        return false;
    }
    if (!m_branch.IsEmpty()) {
        if (!m_workDirKnown) {
            m_message.Append("the hidden file was not found, please specify a base repository.\n");
            return false;
        }
        if (m_workDirRepository.IsEmpty()) {
            m_message.Append("the hidden file did not contain a base repository, please specify a base repository.\n");
            return false;
        }
        m_baseRepository = m_workDirRepository;
        return true;
    }
    if (!m_workDirKnown) {
        m_message.Append("the hidden file was not found, please specify a base repository and branch.\n");
        return false;
    }
    if (m_workDirBranch.IsEmpty()) {
        m_message.Append(m_workDirRepository.IsEmpty()
                             ? "the hidden file did not contain a base repository or branch name, please specify a "
                               "base repository and branch.\n"
                             : "the hidden file did not contain a branch name, please specify a branch.\n");
        return false;
    }
    if (m_workDirRepository.IsEmpty()) {
        m_message.Append("the hidden file did not contain a base repository, please specify a base repository.\n");
        return false;
    }
    m_branch = m_workDirBranch;
    m_baseRepository = m_workDirRepository;
    return true;
}

bool CMOXCLIBranchHistory::ProcessCommand() {
    if ((m_baseRepository.IsEmpty() || m_branch.IsEmpty()) && !IsCurrentDirWorkingDirFor(m_branch, m_baseRepository))
        return false;
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXEventList> history;
    const CMOXResult read = MOXGetBranchHistory(channel, m_baseRepository, m_branch, history);
    if (!read.Ok() && !read.wrongReply) {
        m_lastCommandStatus = read.status;
        AddCommunicationMessage(read.status, read.text, m_baseRepository, m_branch, CZQString());
        return false;
    }
    if (!read.Ok()) {
        m_message = "branchhistory error: server failed to return a response.";
        return false;
    }
    CMOXEventList* events = history.get();
    if (!events) {
        m_message = "branchhistory error: server failed to return an event list.";
        return false;
    }
    if (events->GetCount() == 0) {
        m_helpOut = "There is no history available for the ";
        m_helpOut.Append(m_branch);
        m_helpOut.Append(" branch on the ");
        m_helpOut.Append(m_baseRepository);
        m_helpOut.Append(" base repository.\n");
        return true;
    }
    CMOXUserSummaries users;
    if (!m_user.IsEmpty()) {
        const CMOXResult found = MOXGetUserSummaries(channel, m_user, users);
        if (!found.Ok() || !users.complete) users.users.clear();
    }
    FilterEventList(events, users.users.empty() ? nullptr : &users.users.front());
    if (events->GetCount() == 0) {
        m_helpOut = "There were no branch history events which passed the filter criteria.\n";
        return true;
    }
    CZQString out = "Base Repository: ";
    out.Append(m_baseRepository);
    out.Append("\nBranch: ");
    out.Append(m_branch);
    out.Append("\n");
    AppendEntry(out, "Action:", "User:", "Date:");
    for (uint32_t i = 1; i <= events->GetCount(); ++i) {
        const CMOXEvent* event = events->FetchMOXEventAt(i);
        std::string action;
        if (!event || !ActionText(*event, action)) continue;
        CZQString when;
        event->GetTimestamp().GetShortDateTimeLocal(when);
        AppendEntry(out, action, ZQShownName(Std(event->GetUserName())), Std(when));
        CZQString comment = event->GetComment();
        TrimBlanks(comment);
        if (!comment.IsEmpty()) {
            out.Append("  Comments - ");
            out.Append(comment);
            out.Append("\n");
        }
    }
    CZQString wrapped;
    FormatOutput(out, wrapped);
    m_helpOut = wrapped;
    return true;
}

void CMOXCLIBranchHistory::FilterEventList(CMOXEventList* events, const CMOXUserSummaryEntry* user) {
    for (uint32_t i = events->GetCount(); i >= 1; --i) {
        const CMOXEvent* event = events->FetchMOXEventAt(i);
        bool drop = !event;
        if (!drop && !m_user.IsEmpty() && event->GetUserName().Compare(m_user, true) != 0)
            drop = !user || !user->DoesOldUsernameExist(event->GetUserName());
        if (!drop && m_datesGiven) {
            // The typed dates are days of the user's calendar: the event's
            // local day is compared with them.
            const long day = LocalDay(event->GetTimestamp());
            drop = day < TypedDay(m_fromDate) || day > TypedDay(m_toDate);
        }
        if (drop) {
            delete event;
            events->RemoveItemsAt(1, i);
        }
    }
}
