// Handlers for the named filter list (1714) and the files changed within a
// time range (1661). Their data come from the file named by
// TMOX_DEVSERVER_LISTINGS, one directive a line:
//
//   filter ID public|private NAME    a named filter (NAME is the rest of the line)
//                                    without rules; filters that clients add
//                                    (1716) keep all they were sent
//   nofilterlist                     the filter reply carries no list
//   user LOGIN FIRST LAST EMAIL      a user of the change replies ("-" for empty)
//   change BRANCH REPO NAME TYPE VERSION USER SECONDS COMMENT
//                                    a change of the file REPO/NAME in BRANCH
//                                    by an event of TYPE at SECONDS (UTC)
//   nouserlist                       the change replies carry no user list
//   requestlog PATH                  every change request is appended to PATH
//                                    as one line of its fields
//
// TEXT fields take the escapes \n \r \t \\ \xHH ("-" for empty).
#include <fnmatch.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "records/CMOXEvent.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNamedFilter.h"
#include "devserver/DevCacheStamps.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "devserver/DevUsers.h"
#include "protocol/CMOXRequestGetFileListByEventTimeStampRange.h"
#include "protocol/CMOXRequestGetNamedFilterList.h"
#include "protocol/CMOXRequestNamedFilter.h"
#include "records/MOXCmdStatus.h"

namespace {

// A field of the data file: "-" stands for an empty one.
std::string Field(const std::string& s) { return s == "-" ? std::string() : DevUnescape(s); }



struct Filter {
    uint32_t id = 0;
    bool isPublic = true;
    std::string name;
    // A filter a client stored: all it sent (its rules among it).
    std::shared_ptr<const CMOXNamedFilter> stored;
};

struct User {
    std::string login, first, last, email;
};

struct Change {
    std::string branch, repo, name, version, user, comment;
    int type = 4;
    int64_t seconds = 0;
};

struct ListingData {
    std::vector<Filter> filters;
    bool noFilterList = false;
    std::vector<User> users;
    bool noUserList = false;
    std::vector<Change> changes;
    std::string requestLog;
};

std::mutex gLock;
ListingData* gData = nullptr;
// Guards the filter list, which the filter requests change.
std::mutex gFilterLock;

// Loaded once; later calls see the same data.
const ListingData& Data() {
    std::lock_guard<std::mutex> lock(gLock);
    if (gData) return *gData;
    gData = new ListingData();
    const char* file = std::getenv("TMOX_DEVSERVER_LISTINGS");
    if (!file || !*file) return *gData;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string cmd;
        words >> cmd;
        auto rest = [&]() {
            std::string r;
            std::getline(words, r);
            if (!r.empty() && r[0] == ' ') r.erase(0, 1);
            return Field(r);
        };
        if (cmd == "filter") {
            Filter f;
            std::string visibility;
            words >> f.id >> visibility;
            f.isPublic = visibility == "public";
            f.name = rest();
            gData->filters.push_back(f);
        } else if (cmd == "nofilterlist") {
            gData->noFilterList = true;
        } else if (cmd == "user") {
            User u;
            words >> u.login >> u.first >> u.last >> u.email;
            u.first = Field(u.first);
            u.last = Field(u.last);
            u.email = Field(u.email);
            gData->users.push_back(u);
        } else if (cmd == "nouserlist") {
            gData->noUserList = true;
        } else if (cmd == "change") {
            Change c;
            words >> c.branch >> c.repo >> c.name >> c.type >> c.version >> c.user >> c.seconds;
            c.name = Field(c.name);
            c.comment = rest();
            gData->changes.push_back(c);
        } else if (cmd == "requestlog") {
            words >> gData->requestLog;
        }
    }
    return *gData;
}

std::unique_ptr<CZQRequestResponse> NamedFiltersReply(DevConnection&, CZQRequest& request) {
    const ListingData& data = Data();
    auto reply = std::make_unique<CMOXRequestGetNamedFilterListResp>();
    reply->PrepareFor(request);
    CMOXRequestGetNamedFilterListResp& response = *reply;
    std::lock_guard<std::mutex> hold(gFilterLock);
    if (!data.noFilterList) {
        response.m_filters.reset(new CMOXNamedFilterList());
        for (const Filter& f : data.filters) {
            auto* filter = f.stored ? f.stored->Clone() : new CMOXNamedFilter();
            filter->SetDBRecordID(f.id);
            filter->m_name = DevStr(f.name);
            filter->m_public = f.isPublic;
            // In the order given, so that tests see the list order.
            if (!response.m_filters->AddMOXNamedFilterToList(filter, false)) delete filter;
        }
    }
    response.m_timestamps.reset(DevCacheTimestamps());
    return reply;
}

void HandleNamedFilters(DevConnection& c, CZQRequest& request) {
    std::unique_ptr<CZQRequestResponse> response = NamedFiltersReply(c, request);
    c.Reply(request, *response);
}

std::string Fold(const std::string& s) { return DevRepository::Fold(s); }

// The repository of a change is the asked one, or below it when recursive.
bool InRepository(const std::string& changeRepo, const std::string& asked, bool recursive) {
    const std::string a = Fold(asked), r = Fold(changeRepo);
    if (r == a) return true;
    return recursive && r.size() > a.size() && r.compare(0, a.size(), a) == 0 && r[a.size()] == '/';
}

std::string Stamp(const CVRDateTime& t) {
    return t.IsDateTimeSet() ? std::to_string(t.GetSecondsSince1970GMT()) : std::string("unset");
}

void HandleChanges(DevConnection& c, CZQRequest& request) {
    auto& ask = static_cast<CMOXRequestGetFileListByEventTimeStampRange&>(request);
    const ListingData& data = Data();
    if (!data.requestLog.empty()) {
        std::lock_guard<std::mutex> lock(gLock);
        std::ofstream log(data.requestLog, std::ios::app);
        log << "recursive=" << ask.m_recursive << " repo=" << DevText(ask.m_repository)
            << " branch=" << DevText(ask.m_branch) << " regex=" << ask.m_regularExpression
            << " pattern=" << DevText(ask.m_filePattern) << " start=" << Stamp(ask.m_start)
            << " end=" << Stamp(ask.m_end) << " limit=" << ask.m_resultLimit << "\n";
    }
    CMOXRequestGetFileListByEventTimeStampRangeResp response;
    response.m_files.reset(new CMOXFileList());
    response.m_events.reset(new CMOXEventList());
    if (!data.noUserList) response.m_users.reset(new CMOXRangeUserList());
    const std::string pattern = DevText(ask.m_filePattern);
    std::vector<std::string> named;
    for (const Change& ch : data.changes) {
        if (ask.m_resultLimit != 0 && response.m_files->GetCount() >= ask.m_resultLimit) break;
        if (Fold(ch.branch) != Fold(DevText(ask.m_branch))) continue;
        if (!InRepository(ch.repo, DevText(ask.m_repository), ask.m_recursive)) continue;
        if (!ask.m_regularExpression && fnmatch(pattern.c_str(), ch.name.c_str(), FNM_CASEFOLD) != 0) continue;
        if (ask.m_start.IsDateTimeSet() && ch.seconds < ask.m_start.GetSecondsSince1970GMT()) continue;
        if (ask.m_end.IsDateTimeSet() && ch.seconds > ask.m_end.GetSecondsSince1970GMT()) continue;
        auto* file = new CMOXFileListObj();
        file->m_repositoryPath = DevStr(ch.repo);
        file->m_name = DevStr(ch.name);
        file->m_version = DevStr(ch.version);
        response.m_files->AddMOXFileListObjToList(file, false, false);
        CMOXEvent* event = CMOXEvent::ConstructEventOfType(static_cast<int16_t>(ch.type));
        if (!event) event = CMOXEvent::ConstructEventOfType(4);
        event->SetUserName(DevStr(ch.user));
        event->SetVersion(DevStr(ch.version));
        event->SetComment(DevStr(ch.comment));
        CVRDateTime when;
        when.SetDateTimeFromSeconds(static_cast<long>(ch.seconds));
        event->SetTimestamp(when);
        response.m_events->AddMOXEventToList(event, false);
        named.push_back(Fold(ch.user));
    }
    if (response.m_users) {
        for (const User& u : data.users) {
            bool wanted = false;
            for (const std::string& n : named) wanted = wanted || n == Fold(u.login);
            if (!wanted) continue;
            CMOXRangeUser user;
            user.m_userName = DevStr(u.login);
            user.m_firstName = DevStr(u.first);
            user.m_lastName = DevStr(u.last);
            if (!u.email.empty()) user.m_emails.push_back(DevStr(u.email));
            response.m_users->m_users.push_back(user);
        }
    }
    c.Reply(request, response);
}

// A filter with a new record id is added under the next id; another
// replaces the filter of its id.
void HandleAddEditFilter(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestAddEditNamedFilter*>(&request);
    if (!ask || !ask->m_filter.Get())
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed named filter request.");
    const CMOXNamedFilter& given = *ask->m_filter.Get();
    ListingData& data = const_cast<ListingData&>(Data());
    std::lock_guard<std::mutex> hold(gFilterLock);
    Filter f;
    f.name = DevText(given.m_name);
    f.isPublic = given.m_public;
    CMOXNamedFilter* stored = given.Clone();
    f.stored.reset(stored);
    if (given.IsNewDBRecordID()) {
        // The one who adds a filter owns it.
        stored->m_ownerUserID = DevUserId(c, c.m_user);
        for (const Filter& old : data.filters) f.id = std::max(f.id, old.id);
        ++f.id;
        data.filters.push_back(f);
        return DevReplyOk(c, request);
    }
    for (Filter& old : data.filters) {
        if (old.id != given.GetDBRecordID()) continue;
        f.id = old.id;
        if (old.stored) stored->m_ownerUserID = old.stored->m_ownerUserID;
        old = f;
        return DevReplyOk(c, request);
    }
    c.ReplyError(request, kCmdStatusRecordNotFound, "Named filter not found.");
}

void HandleDeleteFilters(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestDeleteNamedFilter*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed named filter request.");
    ListingData& data = const_cast<ListingData&>(Data());
    std::lock_guard<std::mutex> hold(gFilterLock);
    for (uint32_t i = 1; i <= ask->m_filterIds.GetCount(); ++i) {
        const uint32_t id = ask->m_filterIds.GetUInt32At(i);
        data.filters.erase(std::remove_if(data.filters.begin(), data.filters.end(),
                                          [id](const Filter& f) { return f.id == id; }),
                           data.filters.end());
    }
    DevReplyOk(c, request);
}

void RegisterListingHandlers(DevServer& server) {
    server.Register(CMOXRequestGetNamedFilterList::kType, true, HandleNamedFilters);
    server.RegisterBundleMember(CMOXRequestGetNamedFilterList::kType, NamedFiltersReply);
    server.Register(CMOXRequestAddEditNamedFilter::kType, true, HandleAddEditFilter);
    server.Register(CMOXRequestDeleteNamedFilter::kType, true, HandleDeleteFilters);
    server.Register(CMOXRequestGetFileListByEventTimeStampRange::kType, true, HandleChanges);
}

}  // namespace

DEV_REGISTER_HANDLERS(RegisterListingHandlers);
