// The devserver's stored reports: definitions listed (public ones and the
// asking user's own), added, changed and removed, and run; one style sheet
// ("Plain") and one reporting service. A report's lines come from the models
// of the report's repository (its branch and repository rule, else the
// request's repository; the whole mainline when neither names one), each type
// in its own function: a history report the recorded events of the files
// below it, a list report the latest version of every file below it, a workflow progress report those files counted by their state, a trend
// report the recorded events of those files counted by user, day, week or
// month, a security group report the groups' commands and users, a code
// review coverage report the files' versions held by code reviews, an audit
// log report the files' history events. Other report types are refused with
// a text that names the type.
//
// External reports: starting one of the service's reports makes a result
// "result-N" (a text file of type "txt"); the file name request hands the
// latest one; a result is fetched by its name.
//
// Seed directives:
//   report KIND OWNER public|private NAME [format=N] [style=NAME] [columns=N,...]
//          [users=1] [current | BRANCHID REPO]
//     KIND history, trend, list, workflow, external, security, coverage or
//     audit; BRANCHID 0 is the mainline, 4294967294 all branches; columns
//     are those of list, history, coverage and audit reports; list reports also take
//     sort=P[-][,S[-]] (primary and secondary sort columns, "-" descending)
//     and group=1|2 (group by the primary column, or by both); users=1 lists the users
//     of each group in a security report; trend reports also take groupby=N
//     (0 user, 1 day, 2 week, 3 month) and perfile=0|1 (count an action once
//     per file and key); history reports take diffs=N (difference blocks, at
//     most N, 0 without a limit).
//   reportresult NAME FILETYPE TEXT
//     a result file of an external report, its file type as the server names it
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/DevCodeReviews.h"
#include "devserver/DevHistory.h"
#include "devserver/DevLookupHandlers.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "devserver/DevUsers.h"
#include "devserver/DevWorkflowState.h"
#include "protocol/CMOXRequestGetExternalReportList.h"
#include "protocol/CMOXRequestReport.h"
#include "protocol/CZQRequestGen.h"
#include "records/CCodeReviewCoverageReportLineList.h"
#include "records/CHistoryReportLineList.h"
#include "records/CMOXBranch.h"
#include "records/CRepositoryFile.h"
#include "records/CRepositoryObj.h"
#include "records/CListReportLineList.h"
#include "records/CMOXAuditLogReportLineList.h"
#include "records/CMOXBranchRepoRule.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXEvent.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXHistoryMatchRule.h"
#include "records/CMOXReport.h"
#include "records/CMOXSecurity.h"
#include "records/CMOXState.h"
#include "records/CMOXUserDetail.h"
#include "records/CSecurityReportCommandAccessLineList.h"
#include "records/CTrendReportEventProcessor.h"
#include "records/CVRReportPluginInfo.h"
#include "records/CWorkflowReportLineList.h"
#include "records/MOXCmdStatus.h"

void RegisterReportHandlers(DevServer& server);

namespace {

constexpr uint8_t kStatusNotFound = kCmdStatusRecordNotFound, kStatusBadRequest = kCmdStatusInvalidParameter,
                  kStatusGeneral = kCmdStatusGeneralError;
constexpr char kStyleSheetName[] = "Plain";
constexpr char kStyleSheetText[] = "body { font-family: sans-serif; }";
constexpr char kServiceGuid[] = "{5E1A7C2B-7D10-4C4E-9F00-0000DE5E0001}";

struct ReportResult {
    std::string fileType;
    std::string text;
};

struct ReportStore {
    std::mutex lock;
    CMOXReportList reports;
    std::map<std::string, ReportResult> results;
    std::string latestResult;
    // The latest run asks its parameters on the client (parameters that
    // begin with "client:").
    bool latestOnClient = false;
    uint32_t nextResult = 1;
    // The reporting service's output types beyond its PDF (1).
    std::map<uint32_t, std::string> moreOutputTypes;
};

ReportStore& Store() {
    static ReportStore* store = new ReportStore();
    return *store;
}

bool Visible(const CMOXReport& report, const std::string& user) {
    return report.m_bPublic || DevRepository::Fold(DevText(report.m_strOwner)) == DevRepository::Fold(user);
}

int32_t KindNamed(const std::string& kind) {
    static const struct {
        const char* name;
        int32_t type;
    } kinds[] = {{"history", kReportTypeHistory},   {"trend", kReportTypeTrend},
                 {"list", kReportTypeList},         {"workflow", kReportTypeWorkflow},
                 {"external", kReportTypeExternal}, {"security", kReportTypeSecurityGroup},
                 {"coverage", kReportTypeCodeReviewCoverage}, {"audit", kReportTypeAuditTrail}};
    for (const auto& k : kinds)
        if (kind == k.name) return k.type;
    return -1;
}

// The chosen columns of a report that has them; null for other reports.
CAdvDynamicArray* ColumnsOf(CMOXReport& report) {
    if (auto* list = dynamic_cast<CMOXListReport*>(&report)) return &list->m_arrayFields;
    if (auto* coverage = dynamic_cast<CMOXCodeReviewCoverageReport*>(&report)) return &coverage->m_arrayFields;
    if (auto* audit = dynamic_cast<CMOXAuditLogReport*>(&report)) return &audit->m_arrayFields;
    if (auto* history = dynamic_cast<CMOXHistoryReport*>(&report)) return &history->m_arrayFields;
    return nullptr;
}

// A trend report's groupby=N or perfile=0|1; false for another setting, true
// with the error set for one on another report kind.
bool ApplyTrendSetting(CMOXReport& report, const std::string& setting, std::string& error) {
    const bool groupBy = setting.rfind("groupby=", 0) == 0, perFile = setting.rfind("perfile=", 0) == 0;
    if (!groupBy && !perFile) return false;
    auto* trend = dynamic_cast<CMOXTrendReport*>(&report);
    if (!trend) return error = "report: groupby and perfile are for trend reports", true;
    if (groupBy) trend->m_eGroupBy = std::stoi(setting.substr(8));
    if (perFile) trend->m_bOneEventTypePerUserPerFile = setting.substr(8) != "0";
    return true;
}

// A history report's diffs=N (difference blocks under its file events, at
// most N of them, 0 without a limit); false for another setting, true with
// the error set for one on another report kind.
bool ApplyHistorySetting(CMOXReport& report, const std::string& setting, std::string& error) {
    if (setting.rfind("diffs=", 0) != 0) return false;
    auto* history = dynamic_cast<CMOXHistoryReport*>(&report);
    if (!history) return error = "report: diffs are for history reports", true;
    const uint32_t most = static_cast<uint32_t>(std::stoul(setting.substr(6)));
    history->m_bIncludeDifferences = true;
    history->m_bDiffLimitDifferences = most != 0;
    if (most != 0) history->m_nDiffMaxDifferences = most;
    return true;
}

// A list report's sort=P[-][,S[-]] (the primary and secondary sort columns,
// "-" descending) or group=1|2 (group by the primary column, or by both);
// false for another setting, true with the error set for one on another
// report kind.
bool ApplyListSetting(CMOXReport& report, const std::string& setting, std::string& error) {
    const bool sort = setting.rfind("sort=", 0) == 0, group = setting.rfind("group=", 0) == 0;
    if (!sort && !group) return false;
    auto* list = dynamic_cast<CMOXListReport*>(&report);
    if (!list) return error = "report: sort and group are for list reports", true;
    if (group) {
        list->m_bGroupByPrimary = setting.substr(6) != "0";
        list->m_bGroupBySecondary = setting.substr(6) == "2";
        return true;
    }
    std::istringstream columns(setting.substr(5));
    std::string column;
    const auto read = [&](uint32_t& field, bool& ascending) {
        if (!std::getline(columns, column, ',') || column.empty()) return;
        ascending = column.back() != '-';
        field = static_cast<uint32_t>(std::stoul(column));
    };
    read(list->m_nPrimarySortField, list->m_bPrimaryAscending);
    read(list->m_nSecondarySortField, list->m_bSecondaryAscending);
    return true;
}

bool ApplyReport(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    std::string kind, owner, visibility, name, where, repo;
    if (!(in >> kind >> owner >> visibility >> name) || (visibility != "public" && visibility != "private"))
        return error = "report needs KIND OWNER public|private NAME [current | BRANCHID REPO]", false;
    std::unique_ptr<CMOXReport> report(CMOXReportList::CreateNewReportItem(KindNamed(kind)));
    if (!report) return error = "report: unknown kind " + kind, false;
    report->m_strOwner = DevStr(owner);
    report->m_bPublic = visibility == "public";
    report->m_strName = DevStr(name);
    // Settings first (format=N, style=NAME, columns=N,N,... for list,
    // history, coverage and audit reports, users=1 for security reports), then the location.
    while (in >> where) {
        if (where.rfind("format=", 0) == 0) {
            report->m_eReportFormat = std::stoi(where.substr(7));
        } else if (where.rfind("style=", 0) == 0) {
            report->m_strStylesheet = DevStr(where.substr(6));
        } else if (ApplyTrendSetting(*report, where, error) || ApplyListSetting(*report, where, error) ||
                   ApplyHistorySetting(*report, where, error)) {
            if (!error.empty()) return false;
        } else if (where.rfind("columns=", 0) == 0) {
            CAdvDynamicArray* fields = ColumnsOf(*report);
            if (!fields) return error = "report: columns are for list, history, coverage and audit reports", false;
            std::istringstream columns(where.substr(8));
            for (std::string column; std::getline(columns, column, ',');)
                fields->AddUInt32(static_cast<uint32_t>(std::stoul(column)));
        } else if (where.rfind("params=", 0) == 0 || where.rfind("output=", 0) == 0) {
            auto* external = dynamic_cast<CMOXExternalReport*>(report.get());
            if (!external) return error = "report: params and output are for external reports", false;
            external->m_info.m_name = external->m_strName;
            external->m_info.m_text3 = DevStr(kServiceGuid);
            if (where[0] == 'p')
                external->m_info.m_text2 = DevStr(where.substr(7));
            else
                external->m_nOutputType = static_cast<uint32_t>(std::stoul(where.substr(7)));
        } else if (where.rfind("users=", 0) == 0) {
            auto* security = dynamic_cast<CMOXSecurityGroupReport*>(report.get());
            if (!security) return error = "report: users are for security reports", false;
            security->m_bIncludeUsersInGroup = where.substr(6) == "1";
        } else {
            break;
        }
        where.clear();
    }
    if (!where.empty()) {
        auto rule = std::make_unique<CMOXBranchRepoRule>();
        if (where == "current") {
            rule->m_currentSelected = 1;
        } else if (in >> repo) {
            rule->m_branchID = static_cast<uint32_t>(std::stoul(where));
            rule->m_repository = DevStr(repo);
        } else {
            return error = "report: BRANCHID needs a repository", false;
        }
        report->m_listRules.AddRule(rule.release());
    }
    ReportStore& store = Store();
    std::lock_guard<std::mutex> hold(store.lock);
    store.reports.AddReportAndSetRecordID(report.release());
    return true;
}

const bool gReportDirective = DevRepository::AddDirective("report", ApplyReport);

bool ApplyReportResult(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    std::string name, fileType, text;
    if (!(in >> name >> fileType)) return error = "reportresult needs NAME FILETYPE TEXT", false;
    std::getline(in >> std::ws, text);
    ReportStore& store = Store();
    std::lock_guard<std::mutex> hold(store.lock);
    store.results[name] = ReportResult{fileType, DevUnescape(text)};
    return true;
}

const bool gReportResultDirective = DevRepository::AddDirective("reportresult", ApplyReportResult);

// reportoutputtype N NAME: one more output type of the reporting service.
bool ApplyReportOutputType(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    uint32_t number = 0;
    std::string name;
    if (!(in >> number >> name) || number == 0) return error = "reportoutputtype needs N (1 or more) NAME", false;
    ReportStore& store = Store();
    std::lock_guard<std::mutex> hold(store.lock);
    store.moreOutputTypes[number] = name;
    return true;
}

const bool gReportOutputTypeDirective = DevRepository::AddDirective("reportoutputtype", ApplyReportOutputType);

void HandleList(DevConnection& c, CZQRequest& request) {
    CMOXRequestGetReportListResp response;
    CMOXReportList* list = response.m_reports.Adopt(new CMOXReportList());
    ReportStore& store = Store();
    std::lock_guard<std::mutex> hold(store.lock);
    for (uint32_t i = 1; i <= store.reports.GetCount(); ++i) {
        const CMOXReport* report = store.reports.FetchReportAt(i);
        if (report && Visible(*report, c.m_user)) list->AddReport(report->Clone());
    }
    c.Reply(request, response);
}

void HandleAddEdit(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestAddEditReport*>(&request);
    if (!ask || !ask->m_report.Get()) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed report request.");
    const CMOXReport& sent = *ask->m_report.Get();
    if (sent.m_strName.IsEmpty()) return (void)c.ReplyError(request, kStatusBadRequest, "A report needs a name.");
    ReportStore& store = Store();
    std::lock_guard<std::mutex> hold(store.lock);
    if (ask->m_isNew) {
        CMOXReport* copy = sent.Clone();
        if (copy->m_strOwner.IsEmpty()) copy->m_strOwner = DevStr(c.m_user);
        store.reports.AddReportAndSetRecordID(copy);
        return DevReplyOk(c, request);
    }
    CMOXReport* stored = store.reports.FindReportWithID(sent.GetDBRecordID());
    if (!stored || !Visible(*stored, c.m_user)) return (void)c.ReplyError(request, kStatusNotFound, "Report not found.");
    const uint32_t id = stored->GetDBRecordID();
    if (!stored->CopyFrom(sent))
        return (void)c.ReplyError(request, kStatusBadRequest, "A report cannot change its type.");
    stored->SetDBRecordID(id);
    DevReplyOk(c, request);
}

void HandleDelete(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestDeleteReport*>(&request);
    if (!ask) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed report request.");
    ReportStore& store = Store();
    std::lock_guard<std::mutex> hold(store.lock);
    const CMOXReport* stored = store.reports.FindReportWithID(ask->m_reportId);
    if (!stored || !Visible(*stored, c.m_user)) return (void)c.ReplyError(request, kStatusNotFound, "Report not found.");
    store.reports.RemoveAndDelete(ask->m_reportId);
    DevReplyOk(c, request);
}

// The repository a list report covers: its rule's (unless the rule asks for
// the current location), else the request's, else the first mainline.
std::string ReportRepository(const CMOXReport& report, const CMOXRequestGenerateReport& ask) {
    const auto* rule = static_cast<const CMOXBranchRepoRule*>(
        report.m_listRules.FindRuleForType(CMOXRule::kCategoryItem, CMOXRule::kRuleBranchRepo));
    if (rule && !rule->m_currentSelected && !rule->m_repository.IsEmpty()) return DevText(rule->m_repository);
    if (!ask.m_currentRepository.IsEmpty()) return DevText(ask.m_currentRepository);
    const std::vector<std::string> mainlines = DevRepository::Instance().Mainlines();
    return mainlines.empty() ? std::string() : mainlines.front();
}

// What a report's lines are made from: the repository it covers and the
// branch the request names (else the repository's mainline).
struct ReportScope {
    std::string repoPath;
    std::string branch;
};

// The item of a live file's latest version, as the file list gives it.
CMOXFileListObj* LatestItem(const DevRepo& repo, const DevFile& file, const DevFileVersion& v,
                            const std::string& branch) {
    auto* item = new CMOXFileListObj();
    item->m_repositoryPath = DevStr(repo.path);
    item->m_name = DevStr(file.name);
    item->m_fileType = static_cast<int16_t>(file.type);
    item->m_size = static_cast<int64_t>(v.bytes->size());
    item->m_version = DevStr(v.version);
    item->m_lastModified = DevTimeOf(v.Modified());
    item->m_lastCheckin = DevTimeOf(v.checkin);
    item->m_recordID = file.archiveId;
    item->m_stateID = DevFileState(branch, repo.path + "/" + file.name);
    return item;
}

// Calls visit with every live file below the scope's repository and its latest version.
void ForEachLatestFile(const ReportScope& scope,
                       const std::function<void(const DevRepo&, const DevFile&, const DevFileVersion&)>& visit) {
    DevSelect latest;
    for (const DevRepo* repo : DevRepository::Instance().Repos(scope.repoPath, true))
        for (const DevFile& file : repo->files)
            if (const DevFileVersion* v = file.removed ? nullptr : DevRepository::Pick(file, latest))
                visit(*repo, file, *v);
}

// The day of a date-time, as seconds of its midnight.
double DayOf(const CVRBaseDateTime& when) {
    const double seconds = when.GetDateTimeAsDouble();
    return seconds - static_cast<double>(static_cast<int64_t>(seconds) % 86400);
}

// A workflow progress report: one line per day of the report's range (today
// without dates, at most a year) counting the live files below the
// repository by the state they are in now (the model keeps no state
// history); the states no file is in are left out when the report hides
// unused states.
CWorkflowReportLineList* WorkflowLines(const CMOXWorkflowReport& report, const ReportScope& scope) {
    const std::unique_ptr<CMOXStateList> states = DevWorkflowStates();
    std::vector<const CMOXState*> columns;
    for (uint32_t i = 1; i <= states->GetCount(); ++i)
        if (const CMOXState* state = states->FetchStateAt(i)) columns.push_back(state);
    std::vector<uint32_t> counts(columns.size(), 0);
    ForEachLatestFile(scope, [&](const DevRepo& repo, const DevFile& file, const DevFileVersion&) {
        const uint32_t id = DevFileState(scope.branch, repo.path + "/" + file.name);
        for (size_t k = 0; k < columns.size(); ++k) counts[k] += columns[k]->GetStateID() == id ? 1 : 0;
    });
    auto lines = std::make_unique<CWorkflowReportLineList>();
    std::vector<size_t> shown;
    for (size_t k = 0; k < columns.size(); ++k) {
        if (report.m_bHideUnusedStates && counts[k] == 0) continue;
        lines->m_stateNames.AddStringToList(columns[k]->GetName());
        shown.push_back(k);
    }
    const double today = DayOf(CVRDateTime(kDateTimeNowGMT));
    const double first = report.m_bHasBeginDate ? DayOf(report.m_dateBegin) : today;
    const double last = report.m_bHasEndDate ? DayOf(report.m_dateEnd) : today;
    for (double day = first; day <= last && day < first + 366 * 86400.0; day += 86400.0) {
        CVRDateTime date;
        date.SetBaseDateTimeFromDouble(day);
        auto* line = new CWorkflowReportByDateLine(date);
        for (size_t k : shown) line->m_counts.AddUInt32(counts[k]);
        lines->AddLine(line);
    }
    return lines.release();
}

// A security group report: one column per security group; with server
// security a line per command of the server categories (and with repository
// and branch security those of files and branches) granted (1) or denied
// (-1) by each group; with the users of each group a line per user of the
// group.
CSecurityReportCommandAccessLineList* SecurityLines(const CMOXSecurityGroupReport& report, DevConnection& c) {
    const std::vector<DevGroupView> groups = DevSecurityGroups();
    auto lines = std::make_unique<CSecurityReportCommandAccessLineList>();
    for (const DevGroupView& group : groups) lines->m_columnTitles.AddStringToList(DevStr(group.name));
    CAdvDynamicArray ids(4);
    if (report.m_bIncludeServerSecurity) {
        CMOXSecurity::AddGeneralCmdsToArray(ids);
        CMOXSecurity::AddAdminCmdsToArray(ids);
        CMOXSecurity::AddUsersCmdsToArray(ids);
        CMOXSecurity::AddGroupsCmdsToArray(ids);
    }
    const uint32_t serverCommands = ids.GetCount();
    if (report.m_bIncludeRepoBranchSecurity) {
        CMOXSecurity::AddFilesCmdsToArray(ids);
        CMOXSecurity::AddBranchCmdsToArray(ids);
    }
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        auto* line = new CSecurityReportCommandAccessLine();
        line->m_commandId = ids.GetUInt32At(i);
        line->m_sectionText = DevStr(i <= serverCommands ? "Server Security" : "Repository and Branch Security");
        for (const DevGroupView& group : groups) {
            const bool granted =
                std::find(group.commands.begin(), group.commands.end(), line->m_commandId) != group.commands.end();
            line->AddAccess(granted ? 1 : -1);
        }
        lines->AddLine(line);
    }
    if (!report.m_bIncludeUsersInGroup) return lines.release();
    std::map<uint32_t, std::pair<std::string, std::string>> users;
    DevForEachUser(c, [&users](const CMOXUserDetail& user) {
        CZQString full;
        user.GetFirstLastName(full);
        users[user.GetDBRecordID()] = {DevText(user.m_userName), DevText(full)};
    });
    for (const DevGroupView& group : groups) {
        for (uint32_t id : group.users) {
            if (!users.count(id)) continue;
            auto* line = new CSecurityReportCommandAccessLine();
            line->m_sectionText = DevStr(users[id].first);
            line->m_secondText = DevStr(users[id].second);
            line->m_groupName = DevStr(group.name);
            lines->AddLine(line);
        }
    }
    return lines.release();
}

// The processor of a trend report's grouping; null for an unknown one.
std::unique_ptr<CTrendReportEventProcessor> TrendProcessor(const CMOXTrendReport& report,
                                                           const CMOXHistoryMatchRule& rule) {
    const bool once = report.m_bOneEventTypePerUserPerFile;
    switch (report.m_eGroupBy) {
        case kGroupByUser: return std::make_unique<CTrendReportByUserProcessor>(rule, once);
        case kGroupByDay: return std::make_unique<CTrendReportByDayProcessor>(rule, once);
        case kGroupByWeek: return std::make_unique<CTrendReportByPeriodProcessor>(rule, true, once);
        case kGroupByMonth: return std::make_unique<CTrendReportByPeriodProcessor>(rule, false, once);
        default: return nullptr;
    }
}

// A trend report: the recorded events of every file below the repository in
// the branch, one event list per file, through the processor of the
// report's grouping and its history rule (every action without one).
CReportLineList* TrendLines(const CMOXTrendReport& report, const ReportScope& scope, std::string& error) {
    CMOXHistoryMatchRule everything;
    everything.m_allActions = 1;
    everything.m_userRule.m_allUsers = 1;
    const auto* rule = dynamic_cast<const CMOXHistoryMatchRule*>(
        report.m_listRules.FindRuleForType(CMOXRule::kCategoryItem, CMOXRule::kRuleHistoryMatch));
    std::unique_ptr<CTrendReportEventProcessor> processor = TrendProcessor(report, rule ? *rule : everything);
    if (!processor || !processor->Init()) {
        error = "This server cannot group a trend report by " + std::to_string(report.m_eGroupBy) + ".";
        return nullptr;
    }
    DevRepository& store = DevRepository::Instance();
    auto events = DevFileEvents(store.MainlineOf(scope.repoPath), scope.branch);
    for (const DevRepo* repo : store.Repos(scope.repoPath, true)) {
        for (const DevFile& file : repo->files) {
            CMOXEventList list;
            for (auto& event : events[DevRepository::Fold(repo->path + "/" + file.name)])
                list.AddMOXEventToList(event.release(), false);
            processor->ProcessEvents(list);
        }
    }
    return processor->StealTrendReportLineList();
}

// A code review coverage report: per live file below the repository its
// versions held by the mainline's code reviews (reviewed), the others
// (unreviewed), and the names of those reviews, one a text line.
CCodeReviewCoverageReportLineList* CoverageLines(const ReportScope& scope, const std::string& mainline) {
    auto lines = std::make_unique<CCodeReviewCoverageReportLineList>();
    ForEachLatestFile(scope, [&](const DevRepo& repo, const DevFile& file, const DevFileVersion& latest) {
        const std::vector<DevFileReview> reviews = DevCodeReviewsOfFile(mainline, repo.path, file.name);
        std::set<uint32_t> reviewed;
        std::string names;
        for (const DevFileReview& review : reviews) {
            reviewed.insert(review.versions.begin(), review.versions.end());
            names += (names.empty() ? "" : "\n") + review.name;
        }
        std::string done, open;
        for (size_t i = 0; i < file.versions.size(); ++i) {
            const std::string& version = file.versions[i].version;
            std::string& into = reviewed.count(static_cast<uint32_t>(std::strtoul(version.c_str(), nullptr, 10)))
                                    ? done
                                    : open;
            into += (into.empty() ? "" : ", ") + version;
        }
        auto* line = new CCodeReviewCoverageReportLine(DevStr(scope.branch), LatestItem(repo, file, latest, scope.branch));
        line->m_reviewedVersions = DevStr(done);
        line->m_unreviewedVersions = DevStr(open);
        line->m_codeReviews = DevStr(names);
        lines->AddLine(line);
    });
    return lines.release();
}

// An audit log report: per live file below the repository a line for each
// event of its history in the branch, the event's user, time and comment
// standing for the signature (the model keeps no signatures of its own).
CMOXAuditLogReportLineList* AuditLines(const ReportScope& scope, const std::string& mainline) {
    auto lines = std::make_unique<CMOXAuditLogReportLineList>();
    const auto events = DevFileEvents(mainline, scope.branch);
    ForEachLatestFile(scope, [&](const DevRepo& repo, const DevFile& file, const DevFileVersion& latest) {
        const auto found = events.find(DevRepository::Fold(repo.path + "/" + file.name));
        if (found == events.end()) return;
        for (const auto& event : found->second) {
            auto* audit = new CMOXAuditLogEvent();
            audit->m_action = static_cast<int16_t>(event->GetEventType());
            audit->m_signedTimestamp = event->GetTimestamp();
            audit->m_signedUserName = event->GetUserName();
            audit->m_signedReason = event->GetComment();
            lines->AddLine(new CMOXAuditLogReportLine(DevStr(scope.branch), LatestItem(repo, file, latest, scope.branch),
                                                      audit));
        }
    });
    return lines.release();
}

// A list report's lines in the order of its sort columns, as the server
// sorts them (the client keeps the order it receives).
CListReportLineList* ListLines(const CMOXListReport& report, const ReportScope& scope) {
    const std::unique_ptr<CMOXCustomFieldList> customFields = DevCustomFieldDefinitions();
    const std::unique_ptr<CMOXStateList> states = DevWorkflowStates();
    CListReportLineList sorted(report.m_nPrimarySortField, report.m_bPrimaryAscending, report.m_nSecondarySortField,
                               report.m_bSecondaryAscending, customFields.get(), states.get());
    ForEachLatestFile(scope, [&](const DevRepo& repo, const DevFile& file, const DevFileVersion& latest) {
        sorted.InsertLine(new CListReportLine(DevStr(scope.branch), LatestItem(repo, file, latest, scope.branch)));
    });
    // The reply's list has no definitions or states to outlive.
    auto lines = std::make_unique<CListReportLineList>();
    lines->StealLinesFrom(sorted);
    return lines.release();
}

// A history report's lines: a branch line, then per repository its line and
// a line per file (only onlyFile's when given) with its recorded events in
// the branch that pass; a repository without such a file is left out unless
// every repository is asked for.
CHistoryReportLineList* HistoryLines(const std::string& mainline, const std::string& branch,
                                     const std::vector<const DevRepo*>& repos, const std::string& onlyFile,
                                     bool allRepositories, const std::function<bool(const CMOXEvent&)>& passes) {
    auto events = DevFileEvents(mainline, branch);
    auto lines = std::make_unique<CHistoryReportLineList>();
    CMOXBranch branchRecord;
    branchRecord.m_name = DevStr(branch);
    lines->AddBranchTypeLine(branchRecord);
    for (const DevRepo* repo : repos) {
        // The repository as a record below its ancestors, holding the files
        // whose lines come out of it.
        std::unique_ptr<CRepositoryObjStub> root;
        CRepositoryObj* leaf = nullptr;
        size_t from = 0;
        for (;;) {
            const size_t slash = repo->path.find('/', from);
            auto* part = new CRepositoryObjStub();
            part->m_name = DevStr(repo->path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
            if (!leaf) {
                root.reset(part);
            } else if (!leaf->AddSubRepositoryObj(part, true)) {
                delete part;
                break;
            }
            leaf = part;
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        std::vector<std::pair<const CRepositoryFile*, std::unique_ptr<CMOXEventList>>> files;
        for (const DevFile& file : repo->files) {
            if (!onlyFile.empty() && DevRepository::Fold(file.name) != DevRepository::Fold(onlyFile)) continue;
            auto held = std::make_unique<CMOXEventList>();
            for (auto& event : events[DevRepository::Fold(repo->path + "/" + file.name)])
                if (passes(*event)) held->AddMOXEventToList(event.release(), false);
            if (held->GetCount() == 0) continue;
            auto* record = new CRepositoryFile();
            record->m_name = DevStr(file.name);
            record->m_fileType = static_cast<uint8_t>(file.type);
            if (!leaf->AddRepositoryFile(record, true)) {
                delete record;
                continue;
            }
            files.emplace_back(record, std::move(held));
        }
        if (files.empty() && !allRepositories) continue;
        lines->AddRepoTypeLine(*leaf);
        // Destroy events are no file's history.
        for (auto& file : files) lines->AddFileTypeLine(*file.first)->StealNonDestroyedEventsFromList(*file.second);
    }
    return lines.release();
}

// A saved history report: the history lines of every repository below the
// report's, with the events its history rule passes (every event without one).
CHistoryReportLineList* SavedHistoryLines(const CMOXHistoryReport& report, const ReportScope& scope) {
    const auto* rule = dynamic_cast<const CMOXHistoryMatchRule*>(
        report.m_listRules.FindRuleForType(CMOXRule::kCategoryItem, CMOXRule::kRuleHistoryMatch));
    DevRepository& store = DevRepository::Instance();
    return HistoryLines(store.MainlineOf(scope.repoPath), scope.branch, store.Repos(scope.repoPath, true),
                        std::string(), !report.m_bHideReposWithoutActions,
                        [rule](const CMOXEvent& event) { return !rule || rule->DoesEventPassRule(&event); });
}

// The lines of the report by its type; null with the error for a type this
// server does not run.
CReportLineList* LinesOf(const CMOXReport& report, const ReportScope& scope, DevConnection& c, std::string& error) {
    if (auto* list = dynamic_cast<const CMOXListReport*>(&report)) return ListLines(*list, scope);
    if (auto* history = dynamic_cast<const CMOXHistoryReport*>(&report)) return SavedHistoryLines(*history, scope);
    if (auto* workflow = dynamic_cast<const CMOXWorkflowReport*>(&report)) return WorkflowLines(*workflow, scope);
    if (auto* security = dynamic_cast<const CMOXSecurityGroupReport*>(&report)) return SecurityLines(*security, c);
    if (auto* trend = dynamic_cast<const CMOXTrendReport*>(&report)) return TrendLines(*trend, scope, error);
    const std::string mainline = DevRepository::Instance().MainlineOf(scope.repoPath);
    if (report.GetReportType() == kReportTypeCodeReviewCoverage) return CoverageLines(scope, mainline);
    if (report.GetReportType() == kReportTypeAuditTrail) return AuditLines(scope, mainline);
    error = "This server cannot run reports of type " + std::to_string(report.GetReportType()) + ".";
    return nullptr;
}

void HandleGenerate(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGenerateReport*>(&request);
    if (!ask) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed report request.");
    std::unique_ptr<CMOXReport> report;
    if (ask->m_reportId == CMOXRequestGenerateReport::kQuickReportId) {
        if (!ask->m_report.Get()) return (void)c.ReplyError(request, kStatusBadRequest, "A quick report needs its definition.");
        report.reset(ask->m_report.Get()->Clone());
    } else {
        ReportStore& store = Store();
        std::lock_guard<std::mutex> hold(store.lock);
        const CMOXReport* stored = store.reports.FindReportWithID(ask->m_reportId);
        if (!stored || !Visible(*stored, c.m_user))
            return (void)c.ReplyError(request, kStatusNotFound, "Report not found.");
        report.reset(stored->Clone());
    }
    // "The current user" in the report's rules is the one logged in.
    DevPrepareRules(c, report->m_listRules);
    ReportScope scope{ReportRepository(*report, *ask), std::string()};
    const std::string mainline = DevRepository::Instance().MainlineOf(scope.repoPath);
    if (mainline.empty())
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository,
                                  "Repository not found: " + scope.repoPath);
    scope.branch = ask->m_currentBranch.IsEmpty() ? mainline : DevText(ask->m_currentBranch);
    std::string error;
    std::unique_ptr<CReportLineList> lines(LinesOf(*report, scope, c, error));
    if (!lines) return (void)c.ReplyError(request, kStatusGeneral, error);
    CMOXRequestGenerateReportResp response;
    response.m_lines.Adopt(lines.release());
    if (DevText(report->m_strStylesheet) == kStyleSheetName) response.m_reportText = DevStr(kStyleSheetText);
    c.Reply(request, response);
}

void HandleStyleSheets(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetStylesheetsForReportType*>(&request);
    if (!ask) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed report request.");
    CMOXRequestGetStylesheetsForReportTypeResp response;
    response.m_names.Adopt(new CZQStringList())->AddStringToList(DevStr(kStyleSheetName));
    // The second list holds the style sheets' texts, in the names' order.
    if (ask->m_withIdentifiers)
        response.m_identifiers.Adopt(new CZQStringList())->AddStringToList(DevStr(kStyleSheetText));
    c.Reply(request, response);
}

CVRReportPluginInfo* Service() {
    auto* info = new CVRReportPluginInfo();
    info->m_guid = DevStr(kServiceGuid);
    info->m_name = DevStr("Dev Charts");
    info->m_description = DevStr("Charts drawn by the development server.");
    info->m_outputTypes.SetStr(1, DevStr("PDF"));
    ReportStore& store = Store();
    std::lock_guard<std::mutex> hold(store.lock);
    for (const auto& type : store.moreOutputTypes) info->m_outputTypes.SetStr(type.first, DevStr(type.second));
    return info;
}

void HandleServices(DevConnection& c, CZQRequest& request) {
    CMOXRequestGetReportingServiceListResp response;
    response.m_services.InsertPluginInfo(Service());
    c.Reply(request, response);
}

void HandleServiceInfo(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetReportPluginInfo*>(&request);
    if (!ask) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed report request.");
    if (DevText(ask->m_serviceId) != kServiceGuid)
        return (void)c.ReplyError(request, kStatusNotFound, "Reporting service not found.");
    CMOXRequestGetReportPluginInfoResp response;
    std::unique_ptr<CVRReportPluginInfo> info(Service());
    response.m_info.CopyFrom(*info);
    c.Reply(request, response);
}

void HandleExternalReports(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetExternalReportList*>(&request);
    if (!ask) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed report request.");
    if (DevText(ask->m_serviceId) != kServiceGuid)
        return (void)c.ReplyError(request, kStatusNotFound, "Reporting service not found.");
    CMOXRequestGetExternalReportListResp response;
    response.m_reports.Insert(new CMOXExternalReportInfo(DevStr("Check-ins per day"), CZQString(),
                                                         DevStr(kServiceGuid), CZQString(), DevStr("Check-ins")));
    c.Reply(request, response);
}

void HandleStartExternal(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CZQRequestStartExternalReport*>(&request);
    if (!ask) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed report request.");
    if (DevText(ask->m_reportId) != kServiceGuid)
        return (void)c.ReplyError(request, kStatusNotFound, "Reporting service not found.");
    ReportStore& store = Store();
    std::lock_guard<std::mutex> hold(store.lock);
    // Parameters naming a seeded result give that one.
    const std::string parameters = DevText(ask->m_parameters);
    store.latestOnClient = parameters.rfind("client:", 0) == 0;
    if (store.results.count(parameters)) {
        store.latestResult = parameters;
        return DevReplyOk(c, request);
    }
    store.latestResult = "result-" + std::to_string(store.nextResult++);
    store.results[store.latestResult] = ReportResult{"txt", "Dev Charts report " + parameters + "\n"};
    DevReplyOk(c, request);
}

void HandleResultName(DevConnection& c, CZQRequest& request) {
    ReportStore& store = Store();
    std::lock_guard<std::mutex> hold(store.lock);
    if (store.latestResult.empty()) return (void)c.ReplyError(request, kStatusNotFound, "No external report was started.");
    CZQRequestFetchExternalReportFileNameResp response;
    response.m_resultName = DevStr(store.latestResult);
    response.m_runOnClient = store.latestOnClient;
    c.Reply(request, response);
}

void HandleClientPluginCommand(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CZQRequestExecClientPluginCmd*>(&request);
    if (!ask) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed report request.");
    if (DevText(ask->m_pluginId) != kServiceGuid)
        return (void)c.ReplyError(request, kStatusNotFound, "Reporting service not found.");
    CZQRequestExecClientPluginCmdResp response;
    response.m_result = DevStr("done: " + DevText(ask->m_command));
    c.Reply(request, response);
}

void HandleResultFile(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CZQRequestReportResultFile*>(&request);
    if (!ask) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed report request.");
    ReportResult result;
    {
        ReportStore& store = Store();
        std::lock_guard<std::mutex> hold(store.lock);
        auto it = store.results.find(DevText(ask->m_resultName));
        if (it == store.results.end()) return (void)c.ReplyError(request, kStatusNotFound, "Report result not found.");
        result = it->second;
    }
    CZQRequestReportResultFileResp response;
    response.PrepareFor(request);
    if (!DevRepository::AttachContents(response, result.text))
        return (void)c.ReplyError(request, kStatusGeneral, "Cannot write a temporary file.");
    response.SetFileName(DevStr(result.fileType));
    response.ValidateRequestDetails();
    c.Reply(request, response);
}

// The history report of a branch's repository (with those below it when
// recursive) or of one file: a branch line, then per repository its line and
// a line per file with the recorded events that pass the filter. A
// repository without such a file is left out unless all repositories are
// asked for.
void HandleHistoryReport(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestHistoryReport*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed history report request.");
    DevRepository& store = DevRepository::Instance();
    std::string path = DevText(ask->m_path);
    while (!path.empty() && path.back() == '/') path.pop_back();
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    const std::string branch = DevText(ask->m_branch);
    const std::string mainline = store.MainlineOf(path);
    if (mainline.empty()) return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "");
    if (!store.IsBranchOf(branch, mainline))
        return (void)c.ReplyError(request, kCmdStatusInvalidBranch, "Branch not found.");
    std::vector<const DevRepo*> repos = store.Repos(path, ask->m_recursive != 0);
    std::string onlyFile;
    if (repos.empty()) {
        const size_t slash = path.rfind('/');
        if (slash != std::string::npos) repos = store.Repos(path.substr(0, slash), false);
        onlyFile = slash == std::string::npos ? std::string() : path.substr(slash + 1);
        if (repos.empty() || !repos.front()->Find(onlyFile))
            return (void)c.ReplyError(request, kCmdStatusRecordNotFound, "File not found: " + path);
    }
    CMOXRequestHistoryReportResp response;
    response.m_lines.Adopt(HistoryLines(mainline, branch, repos, onlyFile, ask->m_includeAllRepositories != 0,
                                        [&](const CMOXEvent& event) { return ask->m_filter.DoesEventPassFilter(&event); }));
    c.Reply(request, response);
}

}  // namespace

DEV_REGISTER_HANDLERS(RegisterReportHandlers);

void RegisterReportHandlers(DevServer& server) {
    server.Register(CMOXRequestGetReportList::kType, true, HandleList);
    server.Register(CMOXRequestAddEditReport::kType, true, HandleAddEdit);
    server.Register(CMOXRequestDeleteReport::kType, true, HandleDelete);
    server.Register(CMOXRequestGenerateReport::kType, true, HandleGenerate);
    server.Register(CMOXRequestHistoryReport::kType, true, HandleHistoryReport);
    server.Register(CMOXRequestGetStylesheetsForReportType::kType, true, HandleStyleSheets);
    server.Register(CMOXRequestGetReportingServiceList::kType, true, HandleServices);
    server.Register(CMOXRequestGetReportPluginInfo::kType, true, HandleServiceInfo);
    server.Register(CMOXRequestGetExternalReportList::kType, true, HandleExternalReports);
    server.Register(CZQRequestStartExternalReport::kType, true, HandleStartExternal);
    server.Register(CZQRequestFetchExternalReportFileName::kType, true, HandleResultName);
    server.Register(CZQRequestExecClientPluginCmd::kType, true, HandleClientPluginCommand);
    server.Register(CZQRequestReportResultFile::kType, true, HandleResultFile);
}
