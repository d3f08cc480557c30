// Handler for the filtered file list: the repositories of the request with
// the files that pass every rule of its filter. The stand-in evaluates the
// file-name text rule, the label rule, the checked-out-by user rule, the
// event rule (only "any event" without a comment passes), the history and
// state history rules (some event of the file's history passes), the last
// modified and last check-in date rules (the latest version's) and the file
// type and state rules; rules on other fields fail, as the stand-in keeps no
// values for them.
#include <fnmatch.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "records/CMOXFileListObj.h"
#include "records/CMOXHistoryMatchRule.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXRule.h"
#include "devserver/DevHistory.h"
#include "devserver/DevLabels.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "devserver/DevUsers.h"
#include "devserver/DevWorkflowState.h"
#include "foundation/datetime/CVRDateTime.h"
#include "protocol/CMOXRequestGetFilteredFileList.h"
#include "protocol/CMOXRequestServerAdmin.h"
#include "foundation/text/ZQRegex.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "records/MOXCmdStatus.h"

namespace {



// A pattern matches a value: a wildcard pattern over the whole value, or a
// regular expression found anywhere in it. A bad expression matches nothing.
bool Matches(const std::string& pattern, const std::string& value, bool regularExpression, bool matchCase) {
    if (!regularExpression) return fnmatch(pattern.c_str(), value.c_str(), matchCase ? 0 : FNM_CASEFOLD) == 0;
    // Too long to compile safely: matches nothing, as a bad expression.
    if (pattern.size() > kDevMaxRegexLength) return false;
    try {
        std::regex::flag_type flags = std::regex::ECMAScript;
        if (!matchCase) flags |= std::regex::icase;
        return std::regex_search(value, std::regex(pattern, flags));
    } catch (const std::regex_error&) {
        return false;
    }
}

using FileEvents = std::vector<std::unique_ptr<CMOXEvent>>;

template <class Rule>
bool AnyEventPasses(const CMOXRule& rule, const FileEvents* events) {
    if (!events) return false;
    for (const auto& event : *events)
        if (static_cast<const Rule&>(rule).DoesEventPassRule(event.get())) return true;
    return false;
}

bool NeedsHistory(const CMOXRuleList& rules) {
    for (uint32_t i = 1; i <= rules.GetCount(); ++i) {
        const int32_t type = rules.FetchRuleAt(i)->GetRuleType();
        if (type == CMOXRule::kRuleHistoryMatch || type == CMOXRule::kRuleStateHistoryMatch) return true;
    }
    return false;
}

// The built-in fields the date and record id rules read.
constexpr uint32_t kFieldFileType = 5;
constexpr uint32_t kFieldLastModified = 8;
constexpr uint32_t kFieldLastCheckIn = 9;
constexpr uint32_t kFieldState = 11;

bool Passes(const CMOXRule& rule, const DevFile& file, const std::string& branch, const std::string& fullPath,
            const std::vector<DevCheckout>& checkouts, const FileEvents* events) {
    switch (rule.GetRuleType()) {
        case CMOXRule::kRuleHistoryMatch:
            return AnyEventPasses<CMOXHistoryMatchRule>(rule, events);
        case CMOXRule::kRuleStateHistoryMatch:
            return AnyEventPasses<CMOXStateHistoryMatchRule>(rule, events);
        case CMOXRule::kRuleText: {
            const auto& text = static_cast<const CMOXTextRule&>(rule);
            if (rule.m_fieldID != CMOXRule::kFieldFileName) return false;
            const bool m =
                Matches(DevText(text.m_pattern), file.name, text.m_regularExpression, text.m_matchCase);
            return text.m_does ? m : !m;
        }
        case CMOXRule::kRuleLabelMatch: {
            const auto& label = static_cast<const CMOXLabelMatchRule&>(rule);
            bool m = false;
            for (const auto& entry : DevLabelsOnFile(branch, fullPath))
                m = m || Matches(DevText(label.m_labelPattern), entry.first, label.m_regularExpression,
                                 label.m_matchCase);
            return label.m_does ? m : !m;
        }
        case CMOXRule::kRuleUser: {
            const auto& user = static_cast<const CMOXUserRule&>(rule);
            if (rule.m_fieldID != CMOXRule::kFieldCheckedOutBy) return false;
            for (const DevCheckout& out : checkouts)
                if (user.m_allUsers || user.m_userNames.IsStringInList(DevStr(out.user), true)) return true;
            return false;
        }
        case CMOXRule::kRuleEventMatch: {
            const auto& event = static_cast<const CMOXEventMatchRule&>(rule);
            return event.m_allEvents && !event.m_searchComments;
        }
        case CMOXRule::kRuleDateTime: {
            const size_t count = file.versions.size();
            if (count == 0 || (rule.m_fieldID != kFieldLastModified && rule.m_fieldID != kFieldLastCheckIn))
                return false;
            const DevFileVersion& latest = file.versions[count - 1];
            CVRDateTime when;
            when.SetDateTimeFromSeconds(
                static_cast<long>(rule.m_fieldID == kFieldLastModified ? latest.Modified() : latest.checkin));
            return static_cast<const CMOXDateTimeRule&>(rule).DoesDataPassThisRule(when);
        }
        case CMOXRule::kRuleRecordIDList: {
            const auto& list = static_cast<const CMOXRecordIDListRule&>(rule);
            if (rule.m_fieldID == kFieldFileType) return list.DoesDataPassThisRule(static_cast<uint32_t>(file.type));
            if (rule.m_fieldID == kFieldState) return list.DoesDataPassThisRule(DevFileState(branch, fullPath));
            return false;
        }
        // The local file status is the client's to apply.
        default:
            return rule.GetRuleType() == CMOXRule::kRuleLocalFileStatus;
    }
}

// One row of a search: a repository, or a file searched (a null row when
// it did not pass), with the key a search in parts resumes at.
struct SearchItem {
    std::string key;
    std::unique_ptr<CMOXFileListObj> row;
    bool file = false;
};

// What a lone search in parts sends first: the rows found so far and the
// count of files searched, with its "done of total" text.
struct Interim {
    std::unique_ptr<CMOXFileList> found;
    int32_t searched = 0;
    std::string text;
};

// One filtered file list, alone or in a bundle. A lone request in parts with
// the filter-chunk switch searches that many files from its resume point
// (the request's repository field; the repository itself at the start) and
// hands the first half of the rows found to the interim status.
std::unique_ptr<CZQRequestResponse> FilteredReply(DevConnection& c, CZQRequest& request, Interim* interim) {
    auto* ask = dynamic_cast<CMOXRequestGetFilteredFileList*>(&request);
    if (!ask) return DevErrorFor(request, kCmdStatusInvalidParameter, "Malformed filtered file list request.");
    DevRepository& model = DevRepository::Instance();
    const size_t chunk = interim && ask->m_inParts ? c.Server().Faults().filterChunk : 0;
    std::string repoPath = DevText(chunk && !ask->m_filterRepository.IsEmpty() ? ask->m_filterRepository
                                                                              : ask->m_repository);
    while (repoPath.size() > 1 && repoPath.back() == '/') repoPath.pop_back();
    const std::string mainline = model.MainlineOf(repoPath);
    std::string branch = DevText(ask->m_branch);
    if (mainline.empty()) return DevErrorFor(request, kCmdStatusInvalidRepository, "Repository not found: " + repoPath);
    if (branch.empty()) branch = mainline;
    if (!model.IsBranchOf(branch, mainline)) return DevErrorFor(request, kCmdStatusInvalidBranch, "Branch not found: " + branch);
    // The stand-in stores no named filters.
    if (!ask->m_text.IsEmpty()) return DevErrorFor(request, kCmdStatusRecordNotFound, "Filter not found: " + DevText(ask->m_text));
    const std::vector<const DevRepo*> repos = model.Repos(repoPath, ask->m_recursive != 0);
    if (repos.empty()) return DevErrorFor(request, kCmdStatusInvalidRepository, "Repository not found: " + repoPath);

    // The filter's rules, with "the current user" being the one logged in.
    CMOXRuleList rules;
    if (const CMOXNamedFilter* filter = ask->GetFilter()) rules.CopyFrom(filter->Rules());
    DevPrepareRules(c, rules);
    std::map<std::string, FileEvents> history;
    if (NeedsHistory(rules)) history = DevFileEvents(mainline, branch);
    DevSelect latest;
    std::vector<SearchItem> items;
    for (const DevRepo* repo : repos) {
        auto* row = new CMOXFileListObj();
        row->m_flags = CMOXFileListObj::kFlagRepository;
        row->m_repositoryPath = DevStr(repo->path);
        const size_t slash = repo->path.rfind('/');
        row->m_name = DevStr(slash == std::string::npos ? repo->path : repo->path.substr(slash + 1));
        row->m_recordID = repo->id;
        const std::string folder = model.WorkingDir(c.m_user, branch, repo->path);
        row->m_checkoutLocation = DevStr(folder);
        if (!folder.empty()) row->SetCheckoutWorkDir(DevStr(folder));
        items.push_back({repo->path, std::unique_ptr<CMOXFileListObj>(row), false});
        for (const DevFile& file : repo->files) {
            if (file.removed) continue;
            const DevFileVersion* v = DevRepository::Pick(file, latest);
            if (!v) continue;
            const std::string fullPath = repo->path + "/" + file.name;
            const std::vector<DevCheckout> checkouts = model.Checkouts(branch, fullPath);
            const auto found = history.find(DevRepository::Fold(fullPath));
            const FileEvents* events = found == history.end() ? nullptr : &found->second;
            bool pass = true;
            for (uint32_t i = 1; pass && i <= rules.GetCount(); ++i)
                pass = Passes(*rules.FetchRuleAt(i), file, branch, fullPath, checkouts, events);
            items.push_back({fullPath, nullptr, true});
            if (!pass) continue;
            auto* f = new CMOXFileListObj();
            f->m_repositoryPath = DevStr(repo->path);
            f->m_name = DevStr(file.name);
            f->m_archiveID = file.archiveId;
            f->m_fileType = static_cast<int16_t>(file.type);
            f->m_size = static_cast<int64_t>(v->bytes->size());
            f->m_version = DevStr(v->version);
            f->m_lastModified = DevTimeOf(v->Modified());
            f->m_lastCheckin = DevTimeOf(v->checkin);
            f->m_recordID = file.archiveId;
            f->m_versionRecordID = v->recordId;
            f->m_parentID = repo->id;
            // The user rule has chosen the files; this only shows the state.
            model.DescribeCheckouts(branch, fullPath, c.m_user, folder, DevRepository::CheckoutFilter(), *f);
            items.back().row.reset(f);
        }
    }

    size_t begin = 0;
    size_t end = items.size();
    size_t half = 0;
    int32_t searchedBefore = 0;
    int32_t total = 0;
    for (const SearchItem& item : items) total += item.file ? 1 : 0;
    if (chunk) {
        const std::string resume = DevText(ask->m_repository);
        while (begin < items.size() && items[begin].key != resume) searchedBefore += items[begin++].file ? 1 : 0;
        if (begin == items.size()) return DevErrorFor(request, kCmdStatusInvalidParameter, "Unknown resume point: " + resume);
        // A chunk ends after its last file; the next repository's row goes with the next chunk.
        size_t searched = 0;
        for (end = begin; end < items.size() && searched < chunk; ++end) {
            searched += items[end].file ? 1 : 0;
            if (searched <= chunk / 2) half = end + 1;
        }
        interim->searched = searchedBefore + int32_t(searched);
        interim->text = std::to_string(interim->searched) + " of " + std::to_string(total);
        interim->found.reset(new CMOXFileList());
        for (size_t i = begin; i < half; ++i)
            if (items[i].row) interim->found->AddMOXFileListObjToList(items[i].row.release(), false, false);
    }
    std::unique_ptr<CMOXFileList> list(new CMOXFileList());
    for (size_t i = begin; i < end; ++i)
        if (items[i].row) list->AddMOXFileListObjToList(items[i].row.release(), false, false);
    std::unique_ptr<CMOXRequestGetFilteredFileListResp> response(new CMOXRequestGetFilteredFileListResp());
    response->PrepareFor(request);
    response->SetFileList(list.release());
    response->m_resultText = DevStr(model.MainlineId(mainline));
    if (chunk) {
        response->m_progressCount = uint32_t(interim->searched);
        response->m_hasResumePoint = end < items.size();
        if (response->m_hasResumePoint) response->m_resumePoint = DevStr(items[end].key);
        // filter-stuck: every part names the resume point it was asked from.
        if (c.Server().Faults().filterStuck) {
            response->m_hasResumePoint = true;
            response->m_resumePoint = ask->m_repository;
        }
    }
    return std::unique_ptr<CZQRequestResponse>(response.release());
}

std::unique_ptr<CZQRequestResponse> FilteredFileListReply(DevConnection& c, CZQRequest& request) {
    return FilteredReply(c, request, nullptr);
}

void HandleFilteredFileList(DevConnection& c, CZQRequest& request) {
    Interim interim;
    std::unique_ptr<CZQRequestResponse> response = FilteredReply(c, request, &interim);
    if (response->GetCommandStatus() == kCmdStatusOK) {
        // An interim status before the answer, as a searching server sends.
        CZQRequestAdvancedFilterStatusResponse progress(request);
        progress.SetSessionId(c.m_session);
        progress.m_filesSearched = interim.searched;
        if (!interim.text.empty()) progress.SetErrorText(DevStr(interim.text));
        if (interim.found && interim.found->GetCount() > 0) progress.SetFileList(interim.found.release());
        c.Socket().SendRequest(&progress, nullptr);
    }
    response->SetRequestId(request.GetRequestId());
    c.Reply(request, *response);
}

void RegisterLsHandlers(DevServer& server) {
    server.Register(CMOXRequestGetFilteredFileList::kFilteredType, true, HandleFilteredFileList);
    server.RegisterBundleMember(CMOXRequestGetFilteredFileList::kFilteredType, FilteredFileListReply);
}

}  // namespace

DEV_REGISTER_HANDLERS(RegisterLsHandlers);
