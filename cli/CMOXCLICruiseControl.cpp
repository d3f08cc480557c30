#include "cli/CMOXCLICruiseControl.h"

#include <cstdio>
#include <memory>
#include <string>

#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "foundation/containers/CZQStringList.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXListingValues.h"
#include "records/CMOXRangeUser.h"
#include "records/CMOXEvent.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOX_Constants.h"

const char* const CMOXCLICruiseControl::kUsage =
    "tmox cruisecontrol [Item] [-h] [-bBranch] [-pRepository] [-dDateTimeRange]\n"
    " [-r] [-m|-m-] [-x|-x-] [-nResultLimit] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    " [-zMOXServerAddr:PortNum|-zPath]\n"
    "\n"
    "Shortcut command: cc\n";
const char* const CMOXCLICruiseControl::kDescription =
    "\nDescription:\n"
    "Output formatted history information for CruiseControl to parse.\n"
    "\n"
    "Item: File pattern to match.\n"
    "-h:   Display online help for this command.\n"
    "-b:   Branch to show information for.\n"
    "      If not specified, the default working directory branch is used.\n"
    "-p:   Full path to the repository to show information for.\n"
    "      If not specified, the default working directory repository is used.\n"
    "-d:   The date range to show history information for.  This is in the format\n"
    "      \"YYYYMMDDhhmmss:YYYYMMDDhhmmss\" listing start then end.\n"
    "-r:   Recursively check all files in the specified repository.\n"
    "-m:   Match case on the file pattern.\n"
    "      Enter -m- for a case-insensitive search (default).\n"
    "-x:   Interpret file pattern as a regular expression.\n"
    "      Enter -x- for a normal search (default).\n"
    "-n:   Limit the number of returned results.\n"
    TMOX_CLI_USER_OPTION_HELP "\n" TMOX_CLI_HELP_SERVER_OPTION "\n";

namespace {

using CMOXCLIPathUtils::Std;
CZQString Zq(const std::string& s) {
    CZQString out;
    out.AppendRawBytes(s.data(), static_cast<int>(s.size()));
    return out;
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// "YYYYMMDDhhmmss" (local time) as a time of the range, stored as UTC; false
// for any other text.
bool ConvertToUsableDateTime(const std::string& text, CVRDateTime& out) {
    if (text.size() != 14) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    const std::string form = text.substr(0, 10) + ":" + text.substr(10, 2) + ":" + text.substr(12, 2);
    CVRDateTime local;
    if (!local.SetBaseDateTimeFrom16CharFormat(form.c_str(), true) || !local.IsDateTimeSet()) return false;
    out.SetGMTDateTimeFromLocal(local);
    return out.IsDateTimeSet();
}

}  // namespace

CMOXCLICruiseControl::CMOXCLICruiseControl() {
    m_start.UnsetDateTime();
    m_end.UnsetDateTime();
    // A lone "-" is an option without a letter here, not a word.
    m_loneDashIsOption = true;
    RetrieveClientOptions();
}

bool CMOXCLICruiseControl::Parse(const CZQStringList& list) {
    if (list.GetCount() < 3) return true;
    BeginParse("cruisecontrol");
    using PU = CMOXCLIParseUtils;
    const std::vector<CMOXCLIOption> options = {
        OptOwnText('b',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBranch(value, m_branch, nullptr, error);
                   }),
        OptOwnText('d',
                   [this](const CZQString& value, CZQString& error) {
                       const std::string v = Std(value);
                       const size_t colon = v.find(':');
                       m_start.UnsetDateTime();
                       m_end.UnsetDateTime();
                       if (colon != std::string::npos && colon > 0) {
                           ConvertToUsableDateTime(v.substr(0, colon), m_start);
                           ConvertToUsableDateTime(v.substr(colon + 1), m_end);
                       }
                       if (!m_start.IsDateTimeSet()) error.Append("Error with start date format.\n");
                       if (!m_end.IsDateTimeSet()) error.Append("Error with end date format.\n");
                       return m_start.IsDateTimeSet() && m_end.IsDateTimeSet();
                   }),
        OptOwnText('m',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBoolOption2(value, "MatchCase", m_matchCase, error);
                   }),
        OptOwnText('n',
                   [this](const CZQString& value, CZQString& error) {
                       long limit = 0;
                       if (!PU::ParseLongNumber(value, "ResultLimit", limit, error)) return false;
                       m_resultLimit = static_cast<uint64_t>(limit);
                       return true;
                   }),
        OptOwnText('p',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseRepository(value, "repository", m_repository, error, true);
                   }),
        OptOwnText('r',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBoolOption2(value, "recursive", m_recursive, error);
                   }),
        OptOwnText('x',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBoolOption2(value, "ParseAsRegularExp", m_regularExpression, error);
                   }),
    };
    const WordHandler item =
        OneItemWord("Too many files or repositories.\n", [this](const CZQString& arg, CZQString& error) {
            return PU::ParseRepository(arg, "file/repository", m_item, error, false);
        });
    return ParseOptionTable(list, 3, options, item, UsageHelp(kUsage, kDescription), kUsage);
}

CZQString CMOXCLICruiseControl::PreparePattern(const CZQString& item, bool regularExpression) {
    std::string p = Std(item);
    if (!regularExpression) {
        ReplaceAll(p, "\\", "/");
        p.erase(0, p.find_first_not_of('/') == std::string::npos ? p.size() : p.find_first_not_of('/'));
    }
    if (p.empty() || p == "/") return CZQString("*");
    ReplaceAll(p, "/ ", "* ");
    ReplaceAll(p, " / ", " * ");
    ReplaceAll(p, " /", " *");
    return Zq(p);
}

const char* CMOXCLICruiseControl::ActionText(int16_t eventType) {
    switch (eventType) {
        case 1:
        case 2:
        case 3:
            return "Add";
        case 10:
        case 23:
        case 24:
            return "Remove";
        case 11:
            return "Restore";
        case 20:
        case 21:
            return "Rename";
        default:
            return "Check in";
    }
}

CZQString CMOXCLICruiseControl::LineField(const CZQString& text, bool trim) {
    std::string s = Std(text);
    for (char& c : s) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '<')
            c = '{';
        else if (c == '>')
            c = '}';
        else if (u < 0x20 || u == 0x7F)
            c = ' ';
    }
    if (!trim) return Zq(s);
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return CZQString();
    const size_t last = s.find_last_not_of(' ');
    return Zq(s.substr(first, last - first + 1));
}

CZQString CMOXCLICruiseControl::LocalStamp(const CVRDateTime& when) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", when.GetYearLocal(), when.GetMonthLocal(),
                  when.GetDayLocal(), when.GetHourInMilitaryFormatLocal(), when.GetMinuteLocal(),
                  when.GetSecondLocal());
    return CZQString(text);
}

CZQString CMOXCLICruiseControl::ChangeLine(const CMOXFileListObj& file, const CMOXEvent& event,
                                           const CMOXRangeUser* user) {
    CZQString name, mail;
    if (user) {
        name = user->GetLastFirstName();
        if (!user->m_emails.empty()) mail = user->m_emails.front();
    }
    const CZQString fields[] = {
        file.m_name,
        file.m_repositoryPath,
        event.GetVersion(),
        CZQString(ActionText(static_cast<int16_t>(event.GetEventType()))),
        LocalStamp(event.GetTimestamp()),
        event.GetComment(),
        name,
        mail,
    };
    // Every field keeps the line's form; the comment is also trimmed.
    CZQString line;
    for (const CZQString& field : fields) {
        line.Append("<");
        line.Append(LineField(field, &field == &fields[5]));
        line.Append(">");
    }
    line.Append("\n");
    return line;
}

bool CMOXCLICruiseControl::ProcessCommand() {
    BeginParse("cruisecontrol");
    const CZQString pattern = PreparePattern(m_item, m_regularExpression);

    CMOXFileChangesQuery query;
    if (!DistributeServerFileAndRepoNames(m_repository, pattern, query.repository, query.filePattern) ||
        query.repository.IsEmpty()) {
        m_message.Append("No repository specified in the working directory or on -p option.\n");
        return false;
    }
    query.branch = m_branch;
    if (query.branch.IsEmpty()) DistributeServerFileAndBranchNames(m_branch, pattern, query.branch, nullptr);
    if (query.branch.IsEmpty()) GetMainlineBranchFromFullRepoPath(query.repository, query.branch);
    query.recursive = m_recursive;
    query.regularExpression = m_regularExpression;
    query.start = m_start;
    query.end = m_end;
    query.resultLimit = static_cast<uint32_t>(m_resultLimit & 0xFFFFFFFFu);

    CMOXCLITransferChannel channel;
    CMOXFileChanges changes;
    const CMOXResult read = MOXGetFileChangesInRange(channel, query, changes);
    EmptyBuffers();
    // A reply of another kind, or one that was cut, is an invalid reply.
    if (!read.Ok()) {
        m_lastCommandStatus = read.status;
        m_message = read.text;
        FlushOutput();
        return false;
    }
    if (changes.files && changes.events) {
        const CMOXFileList& files = *changes.files;
        const CMOXEventList& events = *changes.events;
        char total[32];
        std::snprintf(total, sizeof total, "total-%d\n", static_cast<int>(files.GetCount()));
        m_helpOut.Append(total);
        FlushOutput();
        for (uint32_t i = 1; i <= files.GetCount() && i <= events.GetCount(); ++i) {
            const CMOXFileListObj* file = files.FetchMOXFileListObjAt(i);
            const CMOXEvent* event = events.FetchMOXEventAt(i);
            if (!file || !event) continue;
            const CMOXRangeUser* user =
                changes.users ? changes.users->FindUserByLoginName(event->GetUserName()) : nullptr;
            m_helpOut.Append(ChangeLine(*file, *event, user));
            FlushOutput();
        }
    }
    return true;
}
