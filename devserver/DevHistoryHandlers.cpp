// Handlers for the history of a file (1581) and the paged history of a
// repository (1796). Events are built from the seeded file versions (the
// first version is an add, later ones check-ins), their labels and removals,
// plus the history directives of the file named by TMOX_DEVSERVER_HISTORY:
//
//   author PATH VERSION USER COMMENT
//       user and comment of the add or check-in event of a file version
//   event BRANCH PATH TYPE VERSION USER SECONDS OTHER OTHERVERSION COMMENT
//       one more event of a file or repository PATH in BRANCH ("*": every
//       branch of its mainline). OTHER and OTHERVERSION ("-" for empty) are
//       the other branch and version of the kinds that come from a branch,
//       the old and new name of renames, the source and destination of moves,
//       the destroyed item's name (OTHER), the state name of state changes
//       (OTHER), the share path of shares (OTHER) and the label of labels
//       and check-ins (OTHER).
//   pagesize N      a repository history page holds at most N events
//   repeatlast      every page after the first repeats the last event of the
//                   page before it
//   stuckpages      every page is the first one and says more pages follow
//   faillaterpages  every page after the first is refused (status 16)
//   changelist ID   the event line above carries changelist ID
//   bulkevents N    every repository history ends with N more repository
//                   events (newest of all), for histories too long to show
//
// COMMENT is the rest of the line with the escapes \n \t \\ \xHH ("-" for
// none); PATH, USER and OTHER take the same escapes. Event record
// ids number the events of a mainline's branch in time order from 1.
//
// Changes made by clients add their events (DevHistory.h) with the user and
// comment of the request; a comment update (1785) replaces the comment of an
// event of a file, kept by mainline, branch and record id.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <tuple>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "records/CMOXEventContainer.h"
#include "records/CMOXEventKinds.h"
#include "devserver/DevHistory.h"
#include "devserver/DevLabels.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "devserver/DevUsers.h"
#include "protocol/CMOXReqUpdateComments.h"
#include "protocol/CMOXRequestHistory.h"
#include "records/MOXCmdStatus.h"

namespace {



std::string Dash(const std::string& s) { return s == "-" ? std::string() : s; }

struct ExtraEvent {
    std::string branch;  // folded; "*" for every branch
    std::string path;    // folded
    int type = 0;
    std::string version, user, other, otherVersion, comment;
    int64_t seconds = 0;
    uint32_t changelist = 0xFFFFFFFFu;  // "changelist <id>" after the event line
};

struct Author {
    std::string path, version, user, comment;
};

struct HistoryData {
    std::vector<ExtraEvent> events;
    std::vector<Author> authors;
    int32_t pageSize = 0;  // 0: as asked
    bool repeatLast = false;
    bool stuckPages = false;
    bool failLaterPages = false;
    uint32_t bulkEvents = 0;
};

std::mutex gLock;
HistoryData* gData = nullptr;
std::vector<DevItemEvent> gRecorded;
// (folded mainline, folded branch, record id) -> the comment that replaced the event's.
std::map<std::tuple<std::string, std::string, uint32_t>, std::string> gComments;

// Loaded once; later calls see the same data.
const HistoryData& Data() {
    std::lock_guard<std::mutex> lock(gLock);
    if (gData) return *gData;
    gData = new HistoryData();
    const char* file = std::getenv("TMOX_DEVSERVER_HISTORY");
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
            return DevUnescape(r);
        };
        if (cmd == "author") {
            Author a;
            words >> a.path >> a.version >> a.user;
            a.path = DevRepository::Fold(DevUnescape(a.path));
            a.user = DevUnescape(a.user);
            a.comment = rest();
            gData->authors.push_back(a);
        } else if (cmd == "event") {
            ExtraEvent e;
            words >> e.branch >> e.path >> e.type >> e.version >> e.user >> e.seconds >> e.other >>
                e.otherVersion;
            e.branch = e.branch == "*" ? e.branch : DevRepository::Fold(e.branch);
            e.path = DevRepository::Fold(DevUnescape(e.path));
            e.version = Dash(e.version);
            e.user = DevUnescape(e.user);
            e.other = DevUnescape(Dash(e.other));
            e.otherVersion = Dash(e.otherVersion);
            e.comment = Dash(rest());
            gData->events.push_back(e);
        } else if (cmd == "changelist") {
            if (!gData->events.empty()) words >> gData->events.back().changelist;
        } else if (cmd == "pagesize") {
            words >> gData->pageSize;
        } else if (cmd == "repeatlast") {
            gData->repeatLast = true;
        } else if (cmd == "stuckpages") {
            gData->stuckPages = true;
        } else if (cmd == "faillaterpages") {
            gData->failLaterPages = true;
        } else if (cmd == "bulkevents") {
            words >> gData->bulkEvents;
        }
    }
    return *gData;
}

// One event of a branch's history with the place it belongs to.
struct Entry {
    std::string repo;  // repository path as seeded
    std::string file;  // empty for a repository event
    uint32_t fileId = 0xFFFFFFFFu;
    int type = 0;
    std::string version, user, other, otherVersion, comment, label;
    int64_t seconds = 0;
    size_t order = 0;
    uint32_t id = 0;
    uint32_t stateId = 0;
    uint32_t changelist = 0xFFFFFFFFu;
};

// With a connection the event also carries its user's record id, as the
// server's own history does.
std::unique_ptr<CMOXEvent> MakeEvent(const Entry& e, DevConnection* c = nullptr) {
    std::unique_ptr<CMOXEvent> event(CMOXEvent::ConstructEventOfType(static_cast<int16_t>(e.type)));
    event->SetDBRecordID(e.id);
    event->SetUserName(DevStr(e.user));
    if (c) event->SetUserID(DevUserId(*c, e.user));
    CVRDateTime when;
    when.SetDateTimeFromSeconds(static_cast<long>(e.seconds));
    event->SetTimestamp(when);
    event->SetVersion(DevStr(e.version));
    event->SetComment(DevStr(e.comment));
    event->SetLabel(DevStr(e.label));
    event->SetChangelistID(e.changelist);
    CMOXEvent* raw = event.get();
    if (auto* renamed = dynamic_cast<CMOXEventRenamed*>(raw)) {
        renamed->SetOldName(DevStr(e.other));
        renamed->SetNewName(DevStr(e.otherVersion));
    } else if (auto* moved = dynamic_cast<CMOXEventMoved*>(raw)) {
        moved->SetMovedFromTo(DevStr(e.other), DevStr(e.otherVersion));
    } else if (auto* destroyed = dynamic_cast<CMOXEventDestroyed*>(raw)) {
        destroyed->SetDestroyedName(DevStr(e.other));
    } else if (auto* state = dynamic_cast<CMOXEventStateChanged*>(raw)) {
        state->SetStateName(DevStr(e.other));
        state->SetStateID(e.stateId);
    } else if (auto* share = dynamic_cast<CMOXEventSharedFile*>(raw)) {
        share->SetSharePath(DevStr(e.other));
    } else if (auto* to = dynamic_cast<CMOXEventAddedToBranch*>(raw)) {
        to->SetBranchName(DevStr(e.other));
    } else {
        raw->SetBranchName(DevStr(e.other));
        raw->SetBranchVersion(DevStr(e.otherVersion));
    }
    return event;
}

// Whether a recorded event belongs to the repository in the branch.
bool Concerns(const DevItemEvent& x, const std::string& mainline, const std::string& foldedBranch,
              const std::string& repoKey) {
    return DevRepository::Fold(x.mainline) == DevRepository::Fold(mainline) &&
           (x.branch.empty() || DevRepository::Fold(x.branch) == foldedBranch) && DevRepository::Fold(x.repo) == repoKey;
}

Entry FromRecorded(const DevItemEvent& x, const std::string& repo, const std::string& file, uint32_t fileId) {
    Entry e;
    e.repo = repo;
    e.file = file;
    e.fileId = fileId;
    e.type = x.type;
    e.version = x.version;
    e.user = x.user;
    e.comment = x.comment;
    e.other = x.other;
    e.otherVersion = x.otherVersion;
    e.seconds = x.when;
    if (x.type == kMOXEventLabeled || x.type == kMOXEventUnLabeled) e.label = x.other;
    e.stateId = x.stateId;
    return e;
}

// Whether a client labelled this version with the label (its recorded event
// then stands for it).
bool LabelRecorded(const std::vector<DevItemEvent>& recorded, const std::string& mainline,
                   const std::string& foldedBranch, const std::string& repoKey, const std::string& file,
                   const std::string& version, const std::string& label) {
    for (const DevItemEvent& x : recorded)
        if (x.type == kMOXEventLabeled && Concerns(x, mainline, foldedBranch, repoKey) && x.version == version &&
            DevRepository::Fold(x.name) == DevRepository::Fold(file) &&
            DevRepository::Fold(x.other) == DevRepository::Fold(label))
            return true;
    return false;
}

// Every event of the mainline's repositories in branch, in time order with
// their record ids.
std::vector<Entry> BranchHistory(const std::string& mainline, const std::string& branch) {
    const HistoryData& data = Data();
    DevRepository& store = DevRepository::Instance();
    const std::string foldedBranch = DevRepository::Fold(branch);
    const std::vector<DevItemEvent> recorded = DevItemEvents();
    std::vector<Entry> out;
    for (const DevRepo* repo : store.Repos(mainline, true)) {
        const std::string repoKey = DevRepository::Fold(repo->path);
        for (const DevFile& file : repo->files) {
            const std::string fileKey = DevRepository::Fold(repo->path + "/" + file.name);
            for (size_t v = 0; v < file.versions.size(); ++v) {
                const DevFileVersion& version = file.versions[v];
                Entry e;
                e.repo = repo->path;
                e.file = file.name;
                e.fileId = file.archiveId;
                e.type = v == 0 ? kMOXEventAddedToRepository : kMOXEventCheckedIn;
                e.version = version.version;
                // Who checked the version in and why; seeded versions are admin's.
                e.user = version.user.empty() ? std::string("admin") : version.user;
                e.comment = version.comment;
                e.seconds = version.checkin;
                for (const Author& a : data.authors)
                    if (a.path == fileKey && a.version == version.version) {
                        e.user = a.user;
                        e.comment = a.comment;
                    }
                out.push_back(e);
                for (const auto& label : DevLabelsOnFile(branch, repo->path + "/" + file.name)) {
                    if (label.second != version.version ||
                        LabelRecorded(recorded, mainline, foldedBranch, repoKey, file.name, version.version,
                                      label.first))
                        continue;
                    Entry l = e;
                    l.type = kMOXEventLabeled;
                    l.label = label.first;
                    l.comment.clear();
                    out.push_back(l);
                }
            }
            // The branch's own check-ins of the file.
            for (const DevFileVersion& version : store.BranchOwnVersions(branch, repo->path + "/" + file.name)) {
                Entry e;
                e.repo = repo->path;
                e.file = file.name;
                e.fileId = file.archiveId;
                e.type = kMOXEventCheckedIn;
                e.version = version.version;
                e.user = version.user.empty() ? std::string("admin") : version.user;
                e.comment = version.comment;
                e.seconds = version.checkin;
                out.push_back(e);
            }
            bool recordedRemoval = false;
            for (const DevItemEvent& x : recorded) {
                if (!Concerns(x, mainline, foldedBranch, repoKey) || DevRepository::Fold(x.name) != DevRepository::Fold(file.name))
                    continue;
                out.push_back(FromRecorded(x, repo->path, file.name, file.archiveId));
                recordedRemoval = recordedRemoval || x.type == kMOXEventDeleted;
            }
            if (file.removed && !file.versions.empty() && !recordedRemoval) {
                Entry d;
                d.repo = repo->path;
                d.file = file.name;
                d.fileId = file.archiveId;
                d.type = kMOXEventDeleted;
                d.version = file.versions.back().version;
                d.user = "admin";
                d.seconds = file.versions.back().checkin;
                out.push_back(d);
            }
            for (const ExtraEvent& x : data.events) {
                if (x.path != fileKey || (x.branch != "*" && x.branch != foldedBranch)) continue;
                Entry e;
                e.repo = repo->path;
                e.file = file.name;
                e.fileId = file.archiveId;
                e.type = x.type;
                e.version = x.version;
                e.user = x.user;
                e.seconds = x.seconds;
                e.other = x.other;
                e.otherVersion = x.otherVersion;
                e.comment = x.comment;
                e.changelist = x.changelist;
                if (x.type == kMOXEventCheckedIn || x.type == kMOXEventLabeled) e.label = x.other;
                out.push_back(e);
            }
        }
        for (const DevItemEvent& x : recorded)
            if (Concerns(x, mainline, foldedBranch, repoKey) && x.name.empty())
                out.push_back(FromRecorded(x, repo->path, std::string(), 0xFFFFFFFFu));
        for (const ExtraEvent& x : data.events) {
            if (x.path != repoKey || (x.branch != "*" && x.branch != foldedBranch)) continue;
            Entry e;
            e.repo = repo->path;
            e.type = x.type;
            e.version = x.version;
            e.user = x.user;
            e.seconds = x.seconds;
            e.other = x.other;
            e.otherVersion = x.otherVersion;
            e.comment = x.comment;
            e.changelist = x.changelist;
            out.push_back(e);
        }
    }
    for (size_t i = 0; i < out.size(); ++i) out[i].order = i;
    std::stable_sort(out.begin(), out.end(),
                     [](const Entry& a, const Entry& b) { return a.seconds < b.seconds; });
    std::lock_guard<std::mutex> lock(gLock);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i].id = static_cast<uint32_t>(i + 1);
        auto edited = gComments.find(std::make_tuple(DevRepository::Fold(mainline), foldedBranch, out[i].id));
        if (edited != gComments.end()) out[i].comment = edited->second;
    }
    return out;
}

bool IsExpandable(int type) {
    return type == kMOXEventAddedFromBranch || type == kMOXEventRebased ||
           type == kMOXEventRebasedWithMerge || type == kMOXEventPromotedFromBranchWithMerge ||
           type == kMOXEventPromotedFromBranchWithoutMerge;
}

std::string TrimSlashes(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    while (!s.empty() && s.front() == '/') s.erase(0, 1);
    return s;
}

void HandleHistory(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestHistory*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed history request.");
    DevRepository& store = DevRepository::Instance();
    std::string repoPath = TrimSlashes(DevText(ask->m_repositoryPath));
    std::string fileName = DevText(ask->m_fileName);
    std::string branch = DevText(ask->m_branch);
    // A file named by its record id (its archive id) within the mainline.
    if (repoPath.empty() && ask->m_itemRecordID != CMOXRequestHistory::kNoRecordID && !ask->m_isRepository) {
        for (const DevRepo* repo : store.Repos(TrimSlashes(DevText(ask->m_mainline)), true)) {
            for (size_t i = 0; i < repo->files.size() && repoPath.empty(); ++i) {
                if (repo->files[i].archiveId != ask->m_itemRecordID || repo->files[i].removed) continue;
                repoPath = repo->path;
                fileName = repo->files[i].name;
            }
            if (!repoPath.empty()) break;
        }
    }
    const std::string mainline = store.MainlineOf(repoPath);
    if (mainline.empty() || store.Repos(repoPath, false).empty())
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "");
    if (!store.IsBranchOf(branch, mainline))
        return (void)c.ReplyError(request, kCmdStatusInvalidBranch, "Branch not found.");
    const DevRepo* repo = store.Repos(repoPath, false).front();
    const DevFile* file = repo->Find(fileName);
    if (!file)
        return (void)c.ReplyError(request, kCmdStatusRecordNotFound,
                                  "File not found: " + repoPath + "/" + fileName);

    auto eventsOf = [&](const std::string& b) {
        std::vector<Entry> mine;
        for (Entry& e : BranchHistory(mainline, b))
            if (e.file == file->name && DevRepository::Fold(e.repo) == DevRepository::Fold(repo->path))
                mine.push_back(e);
        return mine;
    };
    std::vector<Entry> events = eventsOf(branch);
    const std::string expand = DevText(ask->m_expandVersion);
    if (!expand.empty()) {
        // The history of the branch that the event of that version came from.
        const Entry* from = nullptr;
        for (const Entry& e : events)
            if (IsExpandable(e.type) && e.version == expand) from = &e;
        if (!from)
            return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                      "No branch event at version " + expand + ".");
        const std::string other = from->other;
        if (!store.IsBranchOf(other, mainline))
            return (void)c.ReplyError(request, kCmdStatusBranchNotLoadedAction, "Branch not accessible.");
        branch = other;
        events = eventsOf(branch);
    }

    CMOXRequestHistoryResp response;
    auto* list = new CMOXEventList();
    response.m_events.Adopt(list);
    for (const Entry& e : events) list->AddMOXEventToList(MakeEvent(e, &c).release(), false);
    response.m_fullPath = DevStr(repo->path + "/" + file->name);
    response.m_branch = DevStr(branch);
    response.m_workingDirectory = DevStr(store.WorkingDir(c.m_user, branch, repo->path));
    response.m_repositoryPath = DevStr(repo->path);
    c.Reply(request, response);
}

void HandleRepositoryHistory(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestRepositoryHistory*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter,
                                  "Malformed repository history request.");
    const HistoryData& data = Data();
    DevRepository& store = DevRepository::Instance();
    std::string path = TrimSlashes(DevText(ask->m_repositoryPath));
    // Named by record id within the mainline when no path is given.
    if (path.empty() && ask->m_repositoryRecordID != CMOXRequestRepositoryHistory::kNoRecordID)
        for (const DevRepo* repo : store.Repos(store.MainlineOf(TrimSlashes(DevText(ask->m_mainline))), true))
            if (repo->id == ask->m_repositoryRecordID) path = repo->path;
    const std::string branch = DevText(ask->m_branch);
    const std::string mainline = store.MainlineOf(path);
    if (mainline.empty()) return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "");
    if (store.Repos(path, false).empty()) {
        DevFile file;
        DevFileVersion version;
        if (store.FindVersion(path, "", file, version))
            return (void)c.ReplyError(request, kCmdStatusRepositoryNotFound, "Not a repository.");
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "");
    }
    if (!store.IsBranchOf(branch, mainline))
        return (void)c.ReplyError(request, kCmdStatusInvalidBranch, "Branch not found.");

    std::vector<std::string> wanted;
    for (const DevRepo* repo : store.Repos(path, ask->m_recursive != 0))
        wanted.push_back(DevRepository::Fold(repo->path));
    std::vector<Entry> selected;
    for (const Entry& e : BranchHistory(mainline, branch)) {
        if (std::find(wanted.begin(), wanted.end(), DevRepository::Fold(e.repo)) == wanted.end()) continue;
        if (!e.file.empty() && !ask->m_includeFileEvents) continue;
        if (ask->m_earliest.IsDateTimeSet() && !ask->m_earliest.IsDateTimeInfinitelyOld()) {
            CVRDateTime when;
            when.SetDateTimeFromSeconds(static_cast<long>(e.seconds));
            if (when < ask->m_earliest) continue;
        }
        selected.push_back(e);
    }
    uint32_t lastId = 0;
    for (const Entry& e : selected) lastId = std::max(lastId, e.id);
    for (uint32_t n = 1; n <= data.bulkEvents; ++n) {
        Entry e;
        e.repo = path;
        e.type = kMOXEventLabeled;
        e.version = "0";
        e.user = "bulk";
        e.seconds = static_cast<int64_t>(std::time(nullptr));
        e.id = lastId + n;
        selected.push_back(e);
    }
    // Newest first below the cursors.
    std::reverse(selected.begin(), selected.end());
    const uint32_t cursor = ask->m_recordCursor;
    const uint32_t second = ask->m_secondCursor;
    const bool firstPage = cursor == CMOXRequestRepositoryHistory::kFirstPageCursor &&
                           second == CMOXRequestRepositoryHistory::kFirstPageCursor;
    size_t start = 0;
    while (start < selected.size() && selected[start].id >= cursor &&
           !(selected[start].id == cursor && selected[start].type == kMOXEventAddedFromBranch &&
             selected[start].fileId < second))
        ++start;
    if (data.failLaterPages && !firstPage)
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "Page refused.");
    if (data.repeatLast && !firstPage && start > 0) --start;
    if (data.stuckPages) start = 0;
    int32_t page = ask->m_pageSize > 0 ? ask->m_pageSize : 1;
    if (data.pageSize > 0) page = std::min(page, data.pageSize);
    const size_t end = std::min(selected.size(), start + static_cast<size_t>(page));

    CMOXRequestRepositoryHistoryResp response;
    auto* list = new CMOXEventContainerList();
    response.m_containers.Adopt(list);
    for (size_t i = start; i < end; ++i) {
        const Entry& e = selected[i];
        auto* container = new CMOXEventContainer();
        container->SetEvent(MakeEvent(e).release());
        container->SetRepository(DevStr(e.repo));
        container->SetFileName(DevStr(e.file));
        container->SetFirstID(e.file.empty() ? 0 : 1);
        container->SetFileID(e.fileId);
        list->AddEventContainer(container);
    }
    response.m_more = end < selected.size() || data.stuckPages;
    c.Reply(request, response);
}

// Replaces the comment of an event of the file; 16 when the branch's history
// holds no such event of that type for the file.
void HandleUpdateComments(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXReqUpdateComments*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed comment update.");
    DevRepository& store = DevRepository::Instance();
    const std::string path = TrimSlashes(DevText(ask->m_filePath));
    const std::string mainline = store.MainlineOf(path);
    if (mainline.empty()) return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "");
    std::string branch = DevText(ask->m_branch);
    if (branch.empty()) branch = mainline;
    if (!store.IsBranchOf(branch, mainline))
        return (void)c.ReplyError(request, kCmdStatusInvalidBranch, "Branch not found.");
    const std::string key = DevRepository::Fold(path);
    for (const Entry& e : BranchHistory(mainline, branch)) {
        if (e.id != ask->m_eventRecordID) continue;
        if (e.type != ask->m_eventType || DevRepository::Fold(e.repo + "/" + e.file) != key) break;
        {
            std::lock_guard<std::mutex> lock(gLock);
            gComments[std::make_tuple(DevRepository::Fold(mainline), DevRepository::Fold(branch), e.id)] =
                DevText(ask->m_comment);
        }
        CZQRequestResponse response;
        return (void)c.Reply(request, response);
    }
    c.ReplyError(request, kCmdStatusGeneralError, "No such event of the file.");
}

void RegisterHistoryHandlers(DevServer& server) {
    server.Register(CMOXReqUpdateComments::kType, true, HandleUpdateComments);
    server.Register(CMOXRequestHistory::kType, true, HandleHistory);
    server.Register(CMOXRequestRepositoryHistory::kType, true, HandleRepositoryHistory);
}

}  // namespace

DEV_REGISTER_HANDLERS(RegisterHistoryHandlers);

void DevRecordItemEvent(DevItemEvent event) {
    if (event.when == 0) event.when = static_cast<int64_t>(std::time(nullptr));
    std::lock_guard<std::mutex> lock(gLock);
    gRecorded.push_back(std::move(event));
}

std::vector<DevItemEvent> DevItemEvents() {
    std::lock_guard<std::mutex> lock(gLock);
    return gRecorded;
}

std::map<std::string, std::vector<std::unique_ptr<CMOXEvent>>> DevFileEvents(const std::string& mainline,
                                                                          const std::string& branch) {
    std::map<std::string, std::vector<std::unique_ptr<CMOXEvent>>> out;
    for (const Entry& e : BranchHistory(mainline, branch))
        if (!e.file.empty()) out[DevRepository::Fold(e.repo + "/" + e.file)].push_back(MakeEvent(e));
    return out;
}
