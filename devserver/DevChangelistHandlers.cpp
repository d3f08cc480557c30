// Handlers for pending changelists: listing them (pending or committed),
// creating one, adding or editing its file actions, moving or removing
// actions, removing a changelist, and committing one through the commit
// queue. The queue's add-file and check-in requests are answered by the add
// and check-in handlers, which store the new versions at once; the end of the
// queue reports, per action, what the changelist's files now hold.
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/DevChangelists.h"
#include "devserver/DevCommitQueue.h"
#include "devserver/DevRefusals.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "devserver/DevTracker.h"
#include "devserver/DevUpload.h"
#include "devserver/DevUsers.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestChangelistQueue.h"
#include "protocol/CMOXRequestChangelistSearch.h"
#include "protocol/CMOXRequestRollbackChange.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXRollbackChangePreview.h"
#include "records/CMOXRule.h"
#include "records/MOXCmdStatus.h"

// Answers the clients' changelist requests from an in-memory table of entries, filled from seed
// lines at registration and then by requests. Pending entries can be changed only by their own
// user. A commit opens a queue for the session, lets DevQueueForCommit park the uploads in it, and
// at the end checks them all, carries them out, performs the remaining actions and marks the entry
// committed. Rollbacks and DevCommittedChangelistChanges then read the versions that commit wrote
// into the events. One mutex guards entries and queues, and the repository's own list of pending
// paths has to change along with the entries.
void RegisterChangelistHandlers(DevServer& server);

namespace {

// Pointer and length are both used, so a zero byte inside the text survives here, while Str goes
// through c_str() and ends at the first one.
std::string Text(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
CZQString Str(const std::string& s) { return CZQString::fromUTF8(s.c_str()); }
// Names, users, branches and paths are compared with both sides folded. Containers keyed by path
// or user hold the folded form, so a lookup has to fold its key too.
std::string Fold(const std::string& s) { return DevRepository::Fold(s); }

// The first loop stops at one character and the second goes on to nothing, so "/" becomes empty
// and "//a/b/" becomes "a/b".
std::string TrimSlashes(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    while (!s.empty() && s.front() == '/') s.erase(0, 1);
    return s;
}

// The empty name is turned down before the repository is asked, so a request that leaves its
// mainline out is refused.
bool KnownMainline(const std::string& mainline) {
    DevRepository& model = DevRepository::Instance();
    return !mainline.empty() && !model.MainlineOf(mainline).empty();
}

// Repository "/Main/src/" and name "a.c" give "Main/src/a.c". The case is kept as the client sent
// it, so callers fold the result before they compare it.
std::string FullPath(const CMOXChangelistEvent& event) {
    return TrimSlashes(Text(event.m_repository)) + "/" + Text(event.m_name);
}

// One changelist with its actions. The repository's own changelist record
// (same id) keeps the paths that the check-out handlers ask about.
struct Entry {
    // Handed out by the repository's NewChangelist and also the key in g_entries; the two must
    // stay equal.
    uint32_t id = 0;
    // An empty branch stands for the mainline itself. The computer stays empty until a seed line,
    // an added action or a move from another changelist supplies one.
    std::string name, mainline, branch, user, computer;
    int64_t created = 0;
    bool committed = false;
    int64_t committedAt = 0;
    // The order matters once the changelist is committed: a rollback names an event by its
    // position here, counted from 1. PendingEntry refuses committed entries, so the handlers that
    // add, move or remove actions cannot shift those positions.
    std::vector<std::unique_ptr<CMOXChangelistEvent>> events;
    std::set<uint32_t> rolledBack;  // positions (1-based) of the events rolled back
};

// An open commit queue of a session: the changelist and, per action of an
// added or checked-in file, the latest version before the queue opened.
struct Queue {
    // The id is kept rather than a pointer, because the changelist can be removed while the queue
    // is open; the end of the queue looks it up again.
    uint32_t id = 0;
    // A path missing here had no version when the queue opened, which ResultFor reads as a file
    // that is new.
    std::map<std::string, std::string> before;  // folded full path -> version
    std::vector<std::pair<std::string, DevCommitAction>> uploads;  // file and upload, carried out when the queue closes
};

// Guards g_entries and g_queues. A std::mutex cannot be taken twice by one thread, so the helpers
// that expect it held must not lock it, and an upload run at the end of a queue must not call
// DevQueueForCommit.
std::mutex g_lock;
// Ordered by id, which is the order pending changelists are listed in when no limit cuts them.
std::map<uint32_t, std::unique_ptr<Entry>> g_entries;
// At most one queue per session; starting another replaces it.
std::map<uint32_t, Queue> g_queues;  // session id -> queue

// Whole seconds, so two commits can carry the same time; FillList breaks such ties by id.
int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

// A search's results cut to the most recent ones.
constexpr uint8_t kSearchCutToRecent = 202;

// The user's pending changelist id of the mainline; null when none (call
// with g_lock held).
Entry* PendingEntry(uint32_t id, const std::string& mainline, const std::string& user) {
    // An unknown id, a committed changelist and another user's changelist all give null, so
    // callers answer each of them with the same error.
    auto it = g_entries.find(id);
    if (it == g_entries.end()) return nullptr;
    Entry* e = it->second.get();
    if (e->committed || Fold(e->user) != Fold(user)) return nullptr;
    // An empty mainline skips this test. The end of a queue relies on that, since the queue
    // remembers only the id.
    if (!mainline.empty() && Fold(e->mainline) != Fold(mainline)) return nullptr;
    return e;
}

// Clears the paths in the repository's record only; the entry keeps its events, which a committed
// changelist still needs for rollbacks. Without this call the check-out handlers would go on
// seeing the files as part of a pending changelist.
void ForgetPaths(const Entry& e) {
    for (const auto& event : e.events) DevRepository::Instance().RemoveFromPendingChangelists(e.user, FullPath(*event));
}

// The caller owns the result. It is built from the entry's current state, so g_lock must be held
// while it is filled.
CMOXChangelist* Describe(const Entry& e) {
    auto* item = new CMOXChangelist();
    item->SetDBRecordID(e.id);
    item->m_name = Str(e.name);
    item->m_branch = Str(e.branch);
    item->m_user = Str(e.user);
    item->m_computer = Str(e.computer);
    item->m_pending = !e.committed;
    // The date shown depends on the state: created at 1000 and committed at 2000, a changelist
    // shows 1000 while pending and 2000 afterwards.
    item->m_date.SetDateTimeFromSeconds(static_cast<long>(e.committed ? e.committedAt : e.created));
    for (const auto& event : e.events) {
        CMOXChangelistEvent* copy = event->Clone();
        if (copy) item->AddEventToList(copy);
    }
    DevTrackerChangelistActions(e.id, item->m_attachActions);
    return item;
}

// What a list or a search asks for.
struct ListAsk {
    // An empty user or branch matches any; the mainline always has to match.
    std::string mainline, user, branch;
    bool pending = true;
    // The one changelist named by id, pending or committed (the
    // single-changelist mode of a listing that does not ask for pending ones).
    bool anyState = false;
    // This value means no particular changelist is asked for.
    uint32_t id = 0xFFFFFFFFu;
    // Pages count from 0. A page size of 0 or less puts everything on one page.
    int32_t page = 0, pageSize = 0;
    // Borrowed from the request, which has to outlive the FillList call.
    const CMOXRuleList* rules = nullptr;
    size_t limit = 0;  // a search keeps this many, the most recent (0: all)
};

// Text rules match the changelist's name (field 2: the path of one of its
// actions), date rules its commit date, user rules its user.
bool PassesRules(const CMOXRuleList* rules, const Entry& e) {
    for (uint32_t i = 1; rules && i <= rules->GetCount(); ++i) {
        // Rules count from 1. One that is none of the three kinds below matches no cast and is
        // passed over without rejecting the entry.
        const CMOXRule* rule = rules->FetchRuleAt(i);
        if (const auto* text = dynamic_cast<const CMOXTextRule*>(rule)) {
            // An empty pattern is found in any name. With field 2 it needs at least one action,
            // because found stays false when there is no path to look in.
            const std::string pattern = Fold(Text(text->m_pattern));
            bool found = false;
            if (text->m_fieldID == 2) {
                for (const auto& event : e.events) found = found || Fold(FullPath(*event)).find(pattern) != std::string::npos;
            } else {
                found = Fold(e.name).find(pattern) != std::string::npos;
            }
            // A nonzero m_does asks for the pattern to be present, zero for it to be absent. With
            // pattern "fix" and name "Bugfix 12", found is true, so the entry passes with m_does 1
            // and fails with 0.
            if (found != (text->m_does != 0)) return false;
        } else if (const auto* date = dynamic_cast<const CMOXDateTimeRule*>(rule)) {
            CVRDateTime when;
            when.SetDateTimeFromSeconds(static_cast<long>(e.committedAt));
            if (!date->DoesDataPassThisRule(when)) return false;
        } else if (const auto* user = dynamic_cast<const CMOXUserRule*>(rule)) {
            if (!user->DoesDataPassThisRule(Str(e.user))) return false;
        }
    }
    return true;
}

// The changelists asked for, one page of them, into the response; true when
// the search limit cut them.
bool FillList(const ListAsk& ask, CMOXRequestGetChangelistsResp& response) {
    // The steps run in a fixed order: filter, sort, cut to the limit, then page. Cutting before
    // paging keeps the page count in line with what can really be fetched.
    std::vector<const Entry*> found;
    std::unique_ptr<CMOXChangelistList> list(new CMOXChangelistList());
    // Held to the end of the function, since found points straight at entries that another session
    // could otherwise erase before Describe copies them.
    std::lock_guard<std::mutex> guard(g_lock);
    for (const auto& pair : g_entries) {
        const Entry& e = *pair.second;
        // The two flags have opposite senses, so equality means the wrong state: a committed entry
        // when pending ones are asked for, or the reverse.
        if ((!ask.anyState && e.committed == ask.pending) || Fold(e.mainline) != Fold(ask.mainline)) continue;
        if (!ask.user.empty() && Fold(e.user) != Fold(ask.user)) continue;
        if (!ask.branch.empty() && Fold(e.branch) != Fold(ask.branch)) continue;
        if (ask.id != 0xFFFFFFFFu && e.id != ask.id) continue;
        if (!PassesRules(ask.rules, e)) continue;
        found.push_back(&e);
    }
    // Committed changelists: the most recent first.
    if (!ask.pending)
        std::stable_sort(found.begin(), found.end(), [](const Entry* a, const Entry* b) {
            // Later commits come first; within the same second the higher id does.
            return a->committedAt != b->committedAt ? a->committedAt > b->committedAt : a->id > b->id;
        });
    bool cut = false;
    if (ask.limit > 0 && found.size() > ask.limit) {
        // Committed changelists are already sorted newest first, but pending ones are still in id
        // order. They are sorted by creation time here so that the resize drops the oldest.
        if (ask.pending)
            std::stable_sort(found.begin(), found.end(),
                             [](const Entry* a, const Entry* b) { return a->created > b->created; });
        found.resize(ask.limit);
        cut = true;
    }
    size_t first = 0, end = found.size();
    if (ask.pageSize > 0) {
        // A negative page is read as the first one, before the conversion to an unsigned type
        // could turn it into a huge number.
        const size_t page = ask.page > 0 ? static_cast<size_t>(ask.page) : 0;
        // With 25 found and a size of 10, page 2 covers positions 20 to 24. A page past the end
        // gets first equal to the size and so an empty list, not an error.
        first = std::min(found.size(), page * static_cast<size_t>(ask.pageSize));
        end = std::min(found.size(), first + static_cast<size_t>(ask.pageSize));
    }
    for (size_t i = first; i < end; ++i) list->AddChangelist(Describe(*found[i]));
    response.SetChangelists(list.release());
    // The number of pages of the asked size (one page without a size).
    const size_t pages = ask.pageSize > 0 ? (found.size() + static_cast<size_t>(ask.pageSize) - 1) /
                                                static_cast<size_t>(ask.pageSize)
                                          : (found.empty() ? 0 : 1);
    // Despite its name the field carries pages, rounded up: 25 found with a size of 10 give (25 +
    // 10 - 1) / 10 = 3, and nothing found gives 0.
    response.m_totalCount = static_cast<int32_t>(pages);
    return cut;
}

// Returns the reply instead of sending it, errors included, so that the same function can answer a
// request on its own and one inside a bundle.
std::unique_ptr<CZQRequestResponse> ChangelistsReply(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetChangelists*>(&request);
    if (!ask) return DevErrorFor(request, kCmdStatusInvalidParameter, "Malformed changelist request.");
    ListAsk list;
    list.mainline = TrimSlashes(Text(ask->m_mainline));
    if (!KnownMainline(list.mainline))
        return DevErrorFor(request, kCmdStatusInvalidRepository, "Mainline not found: " + list.mainline);
    // An empty user lists every user's changelists, except for the choosers
    // of the file commands, which name the computer: those are the caller's.
    list.user = Text(ask->m_user);
    list.branch = Text(ask->m_branch);
    if (list.user.empty() && !ask->m_computer.IsEmpty()) list.user = c.m_user;
    list.pending = ask->m_pending != 0;
    list.id = ask->m_changelistId;
    // The id is part of the condition because without one this flag would let the mainline's
    // changelists of both states through.
    list.anyState = ask->m_singleChangelist != 0 && !list.pending && list.id != 0xFFFFFFFFu;
    list.page = ask->m_page;
    list.pageSize = ask->m_pageSize;
    std::unique_ptr<CMOXRequestGetChangelistsResp> response(new CMOXRequestGetChangelistsResp());
    response->PrepareFor(request);
    FillList(list, *response);
    // A test setting of 0 or more replaces the page count, 0 included; the list itself stays as it
    // was found.
    if (c.Server().Faults().changelistPages >= 0)
        response->m_totalCount = static_cast<int32_t>(c.Server().Faults().changelistPages);
    return std::unique_ptr<CZQRequestResponse>(response.release());
}

// Differs from the listing in taking rules and a limit. It also leaves an empty user as it is, so
// such a search covers everybody's changelists.
void HandleSearchChangelists(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestChangelistSearch*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed changelist search.");
    ListAsk list;
    list.mainline = TrimSlashes(Text(ask->m_mainline));
    if (!KnownMainline(list.mainline))
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository,
                                  "Mainline not found: " + list.mainline);
    list.user = Text(ask->m_user);
    list.branch = Text(ask->m_branch);
    list.pending = ask->m_pending != 0;
    list.page = ask->m_page;
    list.pageSize = ask->m_pageSize;
    list.rules = ask->m_rules.Get();
    list.limit = c.Server().Faults().changelistSearchLimit;
    CMOXRequestChangelistSearchResp response;
    // The reply still carries the results that were kept; the status only tells the client that
    // there were more.
    if (FillList(list, response)) response.SetCommandStatus(kSearchCutToRecent);
    c.Reply(request, response);
}

// The ids of the users with pending and with committed changelists.
void HandleUsersWithChangelists(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetUsersWithChangelists*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed changelist users request.");
    const std::string mainline = TrimSlashes(Text(ask->m_mainline)), branch = Text(ask->m_branch);
    if (!KnownMainline(mainline))
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "Mainline not found: " + mainline);
    // Sets of folded names, so a user with several changelists is reported once. Someone with both
    // kinds appears in both sets.
    std::set<std::string> pending, committed;
    {
        // The lock ends with this block, so DevUserId is called for the collected names without
        // it.
        std::lock_guard<std::mutex> guard(g_lock);
        for (const auto& pair : g_entries) {
            const Entry& e = *pair.second;
            if (Fold(e.mainline) != Fold(mainline) || (!branch.empty() && Fold(e.branch) != Fold(branch))) continue;
            (e.committed ? committed : pending).insert(Fold(e.user));
        }
    }
    CMOXRequestGetUsersWithChangelistsResp response;
    for (const std::string& user : pending) response.m_pendingUsers.AddUInt32(DevUserId(c, user));
    for (const std::string& user : committed) response.m_committedUsers.AddUInt32(DevUserId(c, user));
    c.Reply(request, response);
}

// One request type does two jobs: with a changelist id it renames that pending changelist, without
// one it creates a new changelist.
void HandleNewNameChangelist(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestNewNameChangelist*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed changelist request.");
    const std::string mainline = TrimSlashes(Text(ask->m_mainline));
    if (!KnownMainline(mainline))
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "Mainline not found: " + mainline);
    if (ask->m_name.IsEmpty())
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "A changelist needs a name.");
    if (ask->m_changelistId != 0xFFFFFFFFu) {
        std::lock_guard<std::mutex> guard(g_lock);
        Entry* e = PendingEntry(ask->m_changelistId, mainline, c.m_user);
        if (!e) return (void)c.ReplyError(request, kCmdStatusGeneralError, "No such pending changelist.");
        e->name = Text(ask->m_name);
        CMOXRequestNewNameChangelistResp response;
        response.m_changelistId = e->id;
        return (void)c.Reply(request, response);
    }
    // A test setting: the reply looks like a success but carries no id, and nothing is created.
    if (c.Server().Faults().changelistWithoutId) {
        CMOXRequestNewNameChangelistResp response;
        response.m_changelistId = 0xFFFFFFFFu;
        return (void)c.Reply(request, response);
    }
    std::unique_ptr<Entry> e(new Entry());
    // The repository gives the id, so it is asked first and without g_lock held; the entry becomes
    // visible to other sessions only once it is complete.
    e->id = DevRepository::Instance().NewChangelist(mainline, c.m_user, Text(ask->m_branch), Text(ask->m_name));
    e->name = Text(ask->m_name);
    e->mainline = mainline;
    e->branch = Text(ask->m_branch);
    e->user = c.m_user;
    e->created = Now();
    CMOXRequestNewNameChangelistResp response;
    // Taken now because e is empty after it has been moved into the table.
    response.m_changelistId = e->id;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        g_entries[e->id] = std::move(e);
    }
    c.Reply(request, response);
}

// Adds actions; an action on a file the changelist already holds an action
// of the same kind for replaces that one (how comments are edited).
void HandleAddEvents(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestAddEditEventInChangelist*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed changelist request.");
    const CMOXChangelistEventList* events = ask->GetEvents();
    if (!events || events->GetCount() == 0)
        return (void)c.ReplyError(request, kCmdStatusMissingParameter, "No actions to add.");
    const std::string mainline = TrimSlashes(Text(ask->m_mainline));
    std::vector<std::string> paths;
    // Every action is checked before anything changes, so one without a file name leaves the
    // changelist as it was. The event list counts from 1.
    for (uint32_t i = 1; i <= events->GetCount(); ++i) {
        const CMOXChangelistEvent* event = events->FetchEventAt(i);
        if (!event || event->m_name.IsEmpty())
            return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "An action names no file.");
        paths.push_back(FullPath(*event));
    }
    std::lock_guard<std::mutex> guard(g_lock);
    Entry* e = PendingEntry(ask->m_changelistId, mainline, c.m_user);
    // A nonzero result from AddToChangelist is a failure. The call comes before the entry is
    // touched, so when the repository refuses the paths, no action is added on this side either.
    if (!e || DevRepository::Instance().AddToChangelist(ask->m_changelistId, mainline, c.m_user, paths))
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "No such pending changelist.");
    for (uint32_t i = 1; i <= events->GetCount(); ++i) {
        const CMOXChangelistEvent* event = events->FetchEventAt(i);
        std::unique_ptr<CMOXChangelistEvent> copy(event->Clone());
        if (!copy) continue;
        copy->CopyFrom(*event);
        // The first action that names a computer sets it; later ones do not change it.
        if (e->computer.empty()) e->computer = Text(event->m_computer);
        // Both kind and path have to agree. A rename and a check-in of the same file therefore
        // stay two actions, while a second check-in of it takes the place of the first and keeps
        // its position.
        auto same = std::find_if(e->events.begin(), e->events.end(), [&](const std::unique_ptr<CMOXChangelistEvent>& x) {
            return x->GetType() == event->GetType() && Fold(FullPath(*x)) == Fold(FullPath(*event));
        });
        if (same != e->events.end())
            *same = std::move(copy);
        else
            e->events.push_back(std::move(copy));
    }
    CZQRequestResponse response;
    c.Reply(request, response);
}

// The target id decides what happens to the named actions: with one they go over to that
// changelist, with 0xFFFFFFFF they are dropped.
void HandleMoveRemoveEvents(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestMoveRemoveEventsInChangelist*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed changelist request.");
    const uint32_t count = ask->m_fileNames.GetCount();
    // The lists are parallel, the path at position i belonging to the name at position i, so
    // unequal lengths are refused before either is read.
    if (count != ask->m_repositoryPaths.GetCount())
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter,
                                  "The path and name lists differ in length.");
    const std::string mainline = TrimSlashes(Text(ask->m_mainline));
    std::lock_guard<std::mutex> guard(g_lock);
    Entry* source = PendingEntry(ask->m_changelistId, mainline, c.m_user);
    if (!source) return (void)c.ReplyError(request, kCmdStatusGeneralError, "No such pending changelist.");
    Entry* target = nullptr;
    if (ask->m_targetChangelistId != 0xFFFFFFFFu) {
        target = PendingEntry(ask->m_targetChangelistId, mainline, c.m_user);
        // With source and target the same, the loop below would append to the very vector it is
        // erasing from.
        if (!target || target == source)
            return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                      "No such pending changelist to move the actions to.");
    }
    DevRepository& model = DevRepository::Instance();
    std::vector<std::string> moved;
    for (uint32_t i = 1; i <= count; ++i) {
        const std::string path =
            TrimSlashes(Text(*ask->m_repositoryPaths.GetStringAt(i))) + "/" + Text(*ask->m_fileNames.GetStringAt(i));
        // Runs from the back because erasing position k shifts only the later ones, which have
        // been looked at already. It does not stop at the first match, so actions of every kind on
        // the path go.
        for (size_t k = source->events.size(); k-- > 0;) {
            if (Fold(FullPath(*source->events[k])) != Fold(path)) continue;
            if (target) target->events.push_back(std::move(source->events[k]));
            source->events.erase(source->events.begin() + static_cast<std::ptrdiff_t>(k));
        }
        // This call names a user and a path but no changelist. The paths are therefore added to
        // the target only after the loop; the other way round they would be taken out again.
        model.RemoveFromPendingChangelists(c.m_user, path);
        moved.push_back(path);
    }
    if (target) {
        // A target that has no computer yet takes the source's, as it would from an added action.
        if (target->computer.empty()) target->computer = source->computer;
        model.AddToChangelist(target->id, target->mainline, c.m_user, moved);
    }
    CZQRequestResponse response;
    c.Reply(request, response);
}

void HandleRemoveChangelist(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestRemoveChangelist*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed changelist request.");
    std::lock_guard<std::mutex> guard(g_lock);
    Entry* e = PendingEntry(ask->m_changelistId, TrimSlashes(Text(ask->m_mainline)), c.m_user);
    if (!e) return (void)c.ReplyError(request, kCmdStatusGeneralError, "No such pending changelist.");
    // Has to come before the erase, which destroys the entry and the events the paths are read
    // from. A queue still open for this id is left alone; its end will find no such changelist and
    // answer with an error.
    ForgetPaths(*e);
    g_entries.erase(e->id);
    CZQRequestResponse response;
    c.Reply(request, response);
}

// These two kinds have contents that arrive as requests of their own between the start and the end
// of the queue. Other kinds go to PerformServerAction.
bool CarriesFile(const CMOXChangelistEvent& event) {
    return event.GetType() == kEventOptionsAdd || event.GetType() == kEventOptionsCheckIn;
}

void HandleStartQueue(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestStartChangelistCommitQueue*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed changelist request.");
    const std::string mainline = TrimSlashes(Text(ask->m_mainline));
    if (!KnownMainline(mainline))
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "Mainline not found: " + mainline);
    std::lock_guard<std::mutex> guard(g_lock);
    Entry* e = PendingEntry(ask->m_changelistId, mainline, c.m_user);
    if (!e) return (void)c.ReplyError(request, kCmdStatusGeneralError, "No such pending changelist.");
    Queue queue;
    queue.id = e->id;
    DevRepository& model = DevRepository::Instance();
    // Notes what the files hold now, so that the end of the queue can tell which of them got a new
    // version. It must run before any upload is carried out.
    for (const auto& event : e->events) {
        if (!CarriesFile(*event)) continue;
        DevFile file;
        DevFileVersion latest;
        const std::string path = FullPath(*event);
        // For a file at version 4 the map holds "4". A file the repository does not know yet gets
        // no entry.
        if (model.FindVersion(path, std::string(), file, latest)) queue.before[Fold(path)] = latest.version;
    }
    // A queue the session had left open is replaced, and the uploads waiting in it are dropped
    // without being run.
    g_queues[c.m_session] = std::move(queue);
    CZQRequestResponse response;
    c.Reply(request, response);
}

// The actions that travel in the changelist alone: remove, rename, move and
// create repository are carried out here; a failure goes into the result.
void PerformServerAction(const CMOXChangelistEvent& event, CMOXCommitChangelistResult& result) {
    DevRepository& model = DevRepository::Instance();
    const std::string repo = TrimSlashes(Text(event.m_repository)), name = Text(event.m_name);
    std::string text;
    uint8_t status = kCmdStatusOK;
    switch (event.GetType()) {
        case kEventOptionsRemove: {
            const auto& remove = static_cast<const CMOXChangelistRemoveEvent&>(event);
            status = model.RemoveItemIn(Text(remove.m_branch), repo, name, remove.m_destroy, remove.m_forceRecursive,
                                        text);
            break;
        }
        case kEventOptionsRename:
            status = model.RenameItem(repo, name, Text(static_cast<const CMOXChangelistRenameEvent&>(event).m_text),
                                      false, text);
            break;
        case kEventOptionsMove:
            status = model.MoveItem(repo, name, TrimSlashes(Text(static_cast<const CMOXChangelistMoveEvent&>(event).m_text)),
                                    text);
            break;
        case kEventOptionsCreateRepository:
            status = model.CreateRepo(repo + "/" + name);
            // CreateRepo returns only a status, unlike the other calls here, which are given text
            // to fill; this case sets the reason itself.
            if (status == 2) text = "The repository exists already.";
            break;
        default:
            // The copy action, which a seed line can create, has no case above and ends here.
            status = kCmdStatusUnsupportedCommand;
            text = "This action is not carried out by the development server.";
            break;
    }
    // On success the result keeps the values it was constructed with.
    if (status == kCmdStatusOK) return;
    // The failure stays with this one action: the end of the queue goes on with the others and
    // still commits the changelist.
    result.m_resultKind = CMOXCommitChangelistResult::kResultServerError;
    result.m_commandStatus = status;
    result.m_errorText = Str(text);
}

// One result per action: for an added or checked-in file the version the
// queue made (empty when it made none), its ids and the working directory.
CMOXCommitChangelistResult* ResultFor(CMOXChangelistEvent& event, const Queue& queue, const std::string& user) {
    DevRepository& model = DevRepository::Instance();
    auto* result = new CMOXCommitChangelistResult();
    const std::string path = FullPath(event), repo = TrimSlashes(Text(event.m_repository));
    result->m_item = Str(path);
    result->m_firstText = event.m_name;
    if (!CarriesFile(event)) {
        PerformServerAction(event, *result);
        return result;
    }
    DevFile file;
    DevFileVersion latest;
    if (!model.FindVersion(path, std::string(), file, latest)) {
        result->m_resultKind = CMOXCommitChangelistResult::kResultServerError;
        result->m_commandStatus = kCmdStatusRecordNotFound;
        result->m_errorText = Str("File not found: " + path);
        return result;
    }
    auto before = queue.before.find(Fold(path));
    // Compares with the note taken at the start of the queue: 4 then and 5 now means a version was
    // made, 4 and 4 means none, and a path without a note counts as made.
    const bool made = before == queue.before.end() || before->second != latest.version;
    std::string branch = Text(event.m_branch);
    // An action without a branch belongs to the mainline; the name is needed to look up the user's
    // working directory.
    if (branch.empty()) branch = model.MainlineOf(repo);
    const bool noGet = event.GetType() == kEventOptionsAdd
                           ? static_cast<CMOXChangelistAddEvent&>(event).m_doNotGetAfterAdd
                           : static_cast<CMOXChangelistCheckInEvent&>(event).m_doNotGet;
    if (made) {
        result->m_version = Str(latest.version);
        // Kept for later: PreviewOf, the rollback and DevCommittedChangelistChanges all read the
        // event's version to learn what this commit made.
        event.m_version = result->m_version;
        // The client is told to fetch the file again only when there is a new version and the
        // action did not ask to leave the local copy alone.
        result->m_getAgain = !noGet;
    }
    result->m_localDirectory = Str(model.InheritedWorkingDir(user, branch, repo));
    const std::vector<const DevRepo*> repos = model.Repos(repo, false);
    if (!repos.empty()) result->m_branchRepositoryID = repos.front()->id;
    result->m_archiveID = file.archiveId;
    result->m_versionRecordID = latest.recordId;
    return result;
}

// A queue whose check-ins the server could not merge: nothing is carried
// out; each action's result says whether its own merge failed (24, with the
// server's text) and the reply fails with 24.
// A refused end's reply: a result per action, those of queued uploads set by
// judge (upload, result), with the status, the failure flag and the text.
template <typename Judge>
void ReplyPerUpload(DevConnection& c, CZQRequest& request, const Entry& e, const Queue& queue, uint8_t status,
                    const std::string& text, Judge judge) {
    // Changes neither the entry nor the repository, so the changelist stays pending. The queue has
    // already left g_queues, though, so another try has to begin with a new start request.
    std::unique_ptr<CMOXCommitChangelistResultList> results(new CMOXCommitChangelistResultList());
    results->m_mainlineName = Str(e.mainline);
    results->m_changelistID = e.id;
    for (const auto& event : e.events) {
        auto* result = new CMOXCommitChangelistResult();
        result->m_item = Str(FullPath(*event));
        result->m_firstText = event->m_name;
        // Matches uploads to actions by folded path. An action without an upload, such as a
        // rename, keeps a result with no error; with two uploads for one path, judge runs for
        // both.
        for (const auto& upload : queue.uploads)
            if (Fold(upload.first) == Fold(FullPath(*event))) judge(upload, *result);
        results->AddCommitResult(result);
    }
    CMOXRequestEndChangelistCommitQueueResp response;
    response.SetResults(results.release());
    response.SetCommandStatus(status);
    response.AddRequestFlags(CZQReqBuffer::kFlagFailure);
    // Without a text the reply has only its status and flag, and the reasons stand in the results.
    if (!text.empty()) response.SetErrorText(Str(text));
    c.Reply(request, response);
}

void ReplyFailedMerges(DevConnection& c, CZQRequest& request, const Entry& e, const Queue& queue) {
    ReplyPerUpload(c, request, e, queue, kCmdStatusUnresolvedMergeConflicts,
                   "The automatic merge of one or more files failed.",
                   [](const auto& upload, CMOXCommitChangelistResult& result) {
                       std::string text;
                       // Asks each upload again in its checking mode (true), because the caller
                       // stopped at the first conflict and knows nothing about the uploads after
                       // it.
                       const uint8_t status = upload.second(true, text);
                       if (status == kCmdStatusOK) return;
                       result.m_resultKind = CMOXCommitChangelistResult::kResultServerError;
                       result.m_commandStatus = status;
                       result.m_errorText = Str(text);
                   });
}

// The end refused for one upload without a reason of its own: the refused
// file's result names it, the other uploads were left undone (89).
void ReplyRefusedUpload(DevConnection& c, CZQRequest& request, const Entry& e, const Queue& queue,
                        const std::string& refused) {
    ReplyPerUpload(c, request, e, queue, kCmdStatusGeneralError, std::string(),
                   [&refused](const auto& upload, CMOXCommitChangelistResult& result) {
                       result.m_resultKind = CMOXCommitChangelistResult::kResultServerError;
                       // With a.c and b.c queued and b.c refused, a.c gets 89 and no text, while
                       // b.c gets the general error and the sentence that names it.
                       if (Fold(upload.first) != Fold(refused)) {
                           result.m_commandStatus = 89;
                           return;
                       }
                       result.m_commandStatus = kCmdStatusGeneralError;
                       result.m_errorText = Str("The file cannot be committed: " + upload.first);
                   });
}

// The end refused for the uploads a seed refuses (refuse 1656 PATH TEXT):
// each refused file's result carries its own status and text, the other
// uploads were left undone (89); false when the seed refuses none of them.
bool ReplySeededRefusals(DevConnection& c, CZQRequest& request, const Entry& e, const Queue& queue) {
    // Used twice: first to find out whether any upload is refused, then to get the status and text
    // of each one.
    const auto refusal = [](const std::string& path, uint8_t& status, std::string& text) {
        return DevSeededRefusal(CMOXRequestEndChangelistCommitQueue::kType, path, status, text);
    };
    bool any = false;
    for (const auto& upload : queue.uploads) {
        uint8_t status = 0;
        std::string text;
        // After the first hit the seeds are not asked again, as one refusal is enough to stop the
        // commit.
        any = any || refusal(upload.first, status, text);
    }
    // Nothing has been sent at this point, so the caller can go on with the commit.
    if (!any) return false;
    ReplyPerUpload(c, request, e, queue, kCmdStatusGeneralError, std::string(),
                   [&refusal](const auto& upload, CMOXCommitChangelistResult& result) {
                       result.m_resultKind = CMOXCommitChangelistResult::kResultServerError;
                       uint8_t status = 0;
                       std::string text;
                       if (!refusal(upload.first, status, text)) {
                           result.m_commandStatus = 89;
                           return;
                       }
                       result.m_commandStatus = status;
                       result.m_errorText = Str(text);
                   });
    return true;
}

void HandleEndQueue(DevConnection& c, CZQRequest& request) {
    std::lock_guard<std::mutex> guard(g_lock);
    auto open = g_queues.find(c.m_session);
    if (open == g_queues.end())
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "No changelist commit was started.");
    // The queue is taken out before anything is checked, so it is finished whatever the outcome; a
    // second end request is told that no commit was started.
    const Queue queue = std::move(open->second);
    g_queues.erase(open);
    Entry* e = PendingEntry(queue.id, std::string(), c.m_user);
    if (!e) return (void)c.ReplyError(request, kCmdStatusGeneralError, "No such pending changelist.");
    // All or nothing: every upload is checked before the first is carried out.
    if (ReplySeededRefusals(c, request, *e, queue)) return;
    const std::string& refused = c.Server().Faults().refuseAtCommitEnd;
    for (const auto& upload : queue.uploads) {
        std::string text;
        // An empty setting turns this refusal off.
        if (!refused.empty() && Fold(upload.first) == Fold(refused)) {
            // The setting chooses between the two forms of refusal: an error reply with its text,
            // or per-file results under a reply without text.
            if (!c.Server().Faults().errorSilent)
                return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                          "The file cannot be committed: " + upload.first);
            return ReplyRefusedUpload(c, request, *e, queue, upload.first);
        }
        // The argument true makes the upload only check itself; a nonzero status is a failure.
        if (const uint8_t status = upload.second(true, text)) {
            // A merge conflict is reported for all files together, so the user sees every one that
            // failed. Any other status ends the request with the first upload that has it.
            if (status != kCmdStatusUnresolvedMergeConflicts) return (void)c.ReplyError(request, status, text);
            return ReplyFailedMerges(c, request, *e, queue);
        }
    }
    // Second pass, now with false, which stores the versions. It has to be finished before
    // ResultFor compares them with those noted at the start.
    for (const auto& upload : queue.uploads) {
        std::string text;
        if (const uint8_t status = upload.second(false, text)) return (void)c.ReplyError(request, status, text);
    }
    std::unique_ptr<CMOXCommitChangelistResultList> results(new CMOXCommitChangelistResultList());
    results->m_mainlineName = Str(e->mainline);
    results->m_changelistID = e->id;
    for (const auto& event : e->events) {
        // Runs even when the results are withheld, because ResultFor also carries out the removes,
        // renames and moves and writes the new versions into the events.
        std::unique_ptr<CMOXCommitChangelistResult> result(ResultFor(*event, queue, c.m_user));
        if (!c.Server().Faults().commitWithoutResults) results->AddCommitResult(result.release());
    }
    ForgetPaths(*e);
    // From here on PendingEntry no longer finds the changelist and CommittedEntry does.
    e->committed = true;
    e->committedAt = Now();
    CMOXRequestEndChangelistCommitQueueResp response;
    response.SetResults(results.release());
    // A test setting: the commit stands, and only the attachment part of the reply reports an
    // error.
    if (!c.Server().Faults().commitAttachError.empty()) {
        response.m_attachStatus = 1;
        response.m_attachError = Str(c.Server().Faults().commitAttachError);
    }
    c.Reply(request, response);
}

}  // namespace

// False means that the session has no open queue; the action passed in is then dropped without
// being run. A stored action is called with true to check, possibly more than once, and with false
// to carry it out, each time under g_lock.
bool DevQueueForCommit(uint32_t session, const std::string& path, DevCommitAction action) {
    std::lock_guard<std::mutex> guard(g_lock);
    auto open = g_queues.find(session);
    if (open == g_queues.end()) return false;
    open->second.uploads.emplace_back(path, std::move(action));
    return true;
}

namespace {

// ---------------------------------------------------------------- rolling changes back

using Preview = CMOXRollbackChangePreview;

// The version before version among the file's; empty when none.
std::string VersionBefore(const std::string& fullPath, const std::string& version) {
    const size_t slash = fullPath.rfind('/');
    const std::vector<const DevRepo*> repos = DevRepository::Instance().Repos(fullPath.substr(0, slash), false);
    // Null when the repository or the file is gone; the loop is then skipped and the result is
    // empty.
    const DevFile* file = repos.empty() ? nullptr : repos.front()->Find(fullPath.substr(slash + 1));
    std::string before;
    for (size_t i = 0; file && i < file->versions.size(); ++i)
        if (file->versions[i].version == version) return before;
        else before = file->versions[i].version;
    return std::string();
}

// What rolling back the event at position (1-based) would do (g_lock held).
Preview* PreviewOf(const Entry& e, uint32_t position) {
    const CMOXChangelistEvent& event = *e.events[position - 1];
    std::unique_ptr<CMOXChangelistEvent> copy(event.Clone());
    auto* p = new Preview();
    if (copy) {
        // The copy carries the position as its id, the same numbering in which a rollback request
        // names the change.
        copy->m_eventID = position;
        p->SetChangelistEvent(copy.get());
    }
    const std::string path = FullPath(event);
    p->m_branch = Str(e.branch.empty() ? e.mainline : e.branch);
    p->m_repository = Str(TrimSlashes(Text(event.m_repository)));
    p->m_itemName = event.m_name;
    // Decided before the file is looked up: rolling back an add removes the file, and the change
    // would otherwise be reported as not found.
    if (e.rolledBack.count(position)) {
        p->m_status = Preview::kStatusSuccess;
        p->m_reasonFlags = Preview::kReasonAlreadyRolledBack;
        return p;
    }
    DevFile file;
    DevFileVersion latest;
    const bool found = DevRepository::Instance().FindVersion(path, std::string(), file, latest);
    if (found) {
        p->m_currentVersion = Str(latest.version);
        p->m_fileType = static_cast<int16_t>(file.type);
    }
    // An empty branch counts as the mainline. Changes made on any other branch are refused below.
    const bool inMainline = e.branch.empty() || Fold(e.branch) == Fold(e.mainline);
    if (!found) {
        p->m_status = Preview::kStatusError;
        p->m_resolution = Preview::kResolutionNone;
        p->m_reasonFlags = Preview::kReasonNotFound;
    } else if (!inMainline || (event.GetType() != kEventOptionsCheckIn && event.GetType() != kEventOptionsAdd) ||
               (event.GetType() == kEventOptionsCheckIn && VersionBefore(path, Text(event.m_version)).empty())) {
        // Three cases end here: a change on another branch, an action that is neither an add nor a
        // check-in, and a check-in with no earlier version to go back to.
        p->m_status = Preview::kStatusError;
        p->m_resolution = Preview::kResolutionNone;
    } else if (event.GetType() == kEventOptionsAdd) {
        p->m_resolution = 3;  // remove the file
        p->m_reasonFlags = Preview::kReasonNewFile;
    } else {
        p->m_resolution = Preview::kResolutionRollbackChange;
        // If the commit made version 5 and the file is now at 7, a rollback would pass over newer
        // work, so it becomes a warning that has to be confirmed. At 5 there is no warning. An
        // added file is not compared in this way.
        if (latest.version != Text(event.m_version)) {
            p->m_status = Preview::kStatusWarning;
            p->m_reasonFlags = Preview::kReasonNotLatestVersion;
        }
    }
    return p;
}

CMOXRollbackChangePreviewList* PreviewListOf(const Entry& e) {
    auto* list = new CMOXRollbackChangePreviewList();
    // Counts from 1 because PreviewOf takes positions, not indexes.
    for (uint32_t i = 1; i <= e.events.size(); ++i) list->AddPreview(PreviewOf(e, i));
    return list;
}

// The user's committed changelist of the mainline (g_lock held); null when none.
Entry* CommittedEntry(uint32_t id, const std::string& mainline) {
    auto it = g_entries.find(id);
    if (it == g_entries.end() || !it->second->committed || Fold(it->second->mainline) != Fold(mainline)) return nullptr;
    return it->second.get();
}

void HandleRollbackPreview(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestRollbackChangePreview*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed rollback preview request.");
    std::lock_guard<std::mutex> guard(g_lock);
    Entry* e = CommittedEntry(ask->m_changelistId, TrimSlashes(Text(ask->m_mainline)));
    if (!e) return (void)c.ReplyError(request, kCmdStatusGeneralError, "No such committed changelist.");
    CMOXRequestRollbackChangePreviewResp response;
    // Worked out from the files' present versions, so the same changelist can give a different
    // preview after a later check-in.
    response.m_preview.reset(PreviewListOf(*e));
    c.Reply(request, response);
}

// Rolls one event back: a check-in's change becomes a new version with the
// contents before it; an added file is removed. A change that is no longer
// the file's latest needs the user's confirmation (status 76).
void HandleRollbackChange(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestRollbackChange*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed rollback request.");
    std::lock_guard<std::mutex> guard(g_lock);
    Entry* e = CommittedEntry(ask->m_changelistId, TrimSlashes(Text(ask->m_mainline)));
    if (!e) return (void)c.ReplyError(request, kCmdStatusGeneralError, "No such committed changelist.");
    // Zero has to be refused too, as the position minus 1 is used as an unsigned index.
    if (ask->m_eventId == 0 || ask->m_eventId > e->events.size())
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "No such change in the changelist.");
    // A locally merged file comes behind the request, with contents or a
    // name: it becomes the file's next version as it stands (the client took
    // the change out of it). A request that only keeps the file-follows flag
    // (nothing sent) is a plain rollback.
    const bool merged = DevHasUpload(*ask) && (ask->GetFileSize() > 0 || !ask->GetFileName().IsEmpty());
    std::string mergedBytes;
    if (merged && !DevReadUpload(*ask, mergedBytes, true))
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "The merged file did not arrive.");
    std::unique_ptr<Preview> state(PreviewOf(*e, ask->m_eventId));
    CMOXRequestRollbackChangeResp response;
    // Success is the status PreviewOf gives to a change already rolled back, so this line also
    // stops a second rollback of the same change.
    if (state->m_status == Preview::kStatusError || state->m_status == Preview::kStatusSuccess)
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "This change cannot be rolled back.");
    // Nothing has been changed yet. The reply carries the question, and the client sends the
    // request again with m_confirmed set if the user agrees.
    if (state->m_status == Preview::kStatusWarning && !ask->m_confirmed) {
        response.AddRequestFlags(CZQReqBuffer::kFlagFailure);
        response.SetCommandStatus(kCmdStatusCancelled);
        response.m_message = Str("The change is not the latest version of " + Text(state->m_itemName) +
                                 ". Roll it back anyway?");
        return (void)c.Reply(request, response);
    }
    const CMOXChangelistEvent& event = *e->events[ask->m_eventId - 1];
    const std::string path = FullPath(event);
    std::string text, made;
    DevRepository& model = DevRepository::Instance();
    if (merged && event.GetType() != kEventOptionsCheckIn)
        return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                  "Only a checked-in change is merged locally.");
    // Three ways: merged contents are written as the next version, an added file is removed, and
    // otherwise the file returns to the version before the change. With versions 4, 5 and 7 and a
    // change that made 5, the contents of 4 become a new version.
    const uint8_t status =
        merged ? model.WriteFileVersion(e->branch.empty() ? e->mainline : e->branch, path,
                                        DevStoredForm(mergedBytes, state->m_fileType), state->m_fileType,
                                        c.m_user, Text(ask->m_comment), made)
        : event.GetType() == kEventOptionsAdd
            ? model.RemoveItem(TrimSlashes(Text(event.m_repository)), Text(event.m_name), false, false, text)
            : model.RollbackFile(path, VersionBefore(path, Text(event.m_version)), c.m_user,
                                 Text(ask->m_comment), made, text);
    if (status != kCmdStatusOK) return (void)c.ReplyError(request, status, text);
    // Recorded only after the repository succeeded, so a failed rollback can be tried again.
    e->rolledBack.insert(ask->m_eventId);
    // The preview is built after the change has been recorded, so it already shows this one as
    // rolled back.
    if (ask->m_lastOfSeries) response.m_preview.reset(PreviewListOf(*e));
    c.Reply(request, response);
}

}  // namespace

// Takes g_lock itself, so it must not be called with the lock held. Changes are appended to what
// the vector already holds, and on false neither output is touched.
bool DevCommittedChangelistChanges(const std::string& mainline, uint32_t id, std::string& branch,
                                   std::vector<DevChangelistChange>& changes) {
    std::lock_guard<std::mutex> guard(g_lock);
    const Entry* e = CommittedEntry(id, TrimSlashes(mainline));
    if (!e) return false;
    branch = e->branch;
    for (const auto& event : e->events) {
        const bool checkin = event->GetType() == kEventOptionsCheckIn;
        // Only actions that make a version of a file are reported; renames, removes and the like
        // are passed over.
        if (!checkin && event->GetType() != kEventOptionsAdd) continue;
        DevChangelistChange change;
        change.fullPath = FullPath(*event);
        const std::string version = Text(event->m_version);
        change.toVersion = static_cast<uint32_t>(std::strtoul(version.c_str(), nullptr, 10));
        // A check-in that made version 5 after 4 is reported as from 4 to 5. An added file has
        // nothing before it, so its fromVersion keeps its initial value. An empty version text is
        // read as 0.
        if (checkin)
            change.fromVersion =
                static_cast<uint32_t>(std::strtoul(VersionBefore(change.fullPath, version).c_str(), nullptr, 10));
        DevFile file;
        DevFileVersion found;
        // Looks up the version the commit made, not the latest one; if it is not found, the file
        // type keeps its initial value.
        if (DevRepository::Instance().FindVersion(change.fullPath, version, file, found))
            change.fileType = static_cast<int32_t>(file.type);
        changes.push_back(change);
    }
    return true;
}

// Seeded changelists, kept until the server starts (the repository's lock is
// held while seed lines are applied) and then made like the client's.
struct SeededChangelist {
    Entry entry;
    // Collected here and moved into the entry when it joins the server's.
    std::vector<std::unique_ptr<CMOXChangelistEvent>> events;
};
// Built at first use, so it exists whatever order the file-level objects are initialised in.
std::vector<std::unique_ptr<SeededChangelist>>& Seeded() {
    static std::vector<std::unique_ptr<SeededChangelist>> seeded;
    return seeded;
}

std::string SeedText(std::string text) {
    // Each two-character sequence shrinks to one line feed. The search resumes at that spot, and a
    // line feed cannot match again, so the loop ends.
    for (size_t at = 0; (at = text.find("\\n", at)) != std::string::npos;) text.replace(at, 2, "\n");
    return text;
}

// changelist MAINLINE BRANCH USER pending|committed SECONDS NAME
bool ApplyChangelistSeed(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    auto seed = std::make_unique<SeededChangelist>();
    Entry& e = seed->entry;
    std::string state, branch;
    int64_t seconds = 0;
    // The first five words are required and separated by blanks, so none of them can contain one.
    if (!(in >> e.mainline >> branch >> e.user >> state >> seconds) || (state != "pending" && state != "committed"))
        return error = "changelist needs MAINLINE BRANCH USER pending|committed SECONDS NAME", false;
    // Takes the rest of the line, so the name may contain blanks: "Main - dev pending 1000 Fix the
    // build" gives the name "Fix the build".
    std::getline(in >> std::ws, e.name);
    e.name = DevUnescape(e.name);
    if (e.name.empty()) return error = "changelist needs a name", false;
    // A dash stands for no branch, since an empty word could not be read from the line.
    e.branch = branch == "-" ? std::string() : branch;
    e.committed = state == "committed";
    e.created = seconds;
    e.committedAt = seconds;
    Seeded().push_back(std::move(seed));
    return true;
}

// changelistaction KIND PATH [version=V] [file=ID] [local=PATH] [review=ID] [repo] [comment=TEXT...]
// for the changelist seeded last; KIND add, checkin, remove, rename,
// createrepo, copy or move; "\n" in the comment is a line feed.
bool ApplyChangelistActionSeed(const std::string& rest, std::string& error) {
    static const std::map<std::string, int16_t> kinds = {
        {"add", kEventOptionsAdd},       {"checkin", kEventOptionsCheckIn},
        {"remove", kEventOptionsRemove}, {"rename", kEventOptionsRename},
        {"createrepo", kEventOptionsCreateRepository}, {"copy", kEventOptionsCopyFile},
        {"move", kEventOptionsMove}};
    std::istringstream in(rest);
    std::string kind, path;
    // The slash is required because the path is split at its last one: "Main/src/a.c" gives
    // repository "Main/src" and name "a.c".
    if (Seeded().empty() || !(in >> kind >> path) || !kinds.count(kind) || path.find('/') == std::string::npos)
        return error = "changelistaction needs KIND PATH after a changelist line", false;
    std::unique_ptr<CMOXChangelistEvent> event(CMOXChangelistEvent::ConstuctChangelistEventOfType(kinds.at(kind)));
    const size_t slash = path.rfind('/');
    event->m_repository = Str(path.substr(0, slash));
    event->m_name = Str(path.substr(slash + 1));
    event->m_branch = Str(Seeded().back()->entry.branch);
    // Numbered from 1 in seed order, which matches the positions a rollback uses.
    event->m_eventID = static_cast<uint32_t>(Seeded().back()->events.size() + 1);
    for (std::string word; in >> word;) {
        const size_t equals = word.find('=');
        // A word without an equals sign is a key with an empty value; this is how the plain option
        // "repo" is read.
        const std::string key = word.substr(0, equals), value = equals == std::string::npos ? "" : word.substr(equals + 1);
        // The comment takes everything up to the end of the line, so it has to be the last option.
        // From "comment=fix the bug" the value is "fix" and the remainder " the bug", joined again
        // with its blank.
        if (key == "comment") {
            std::string more;
            std::getline(in, more);
            event->SetComment(Str(SeedText(value + more)));
            break;
        }
        if (key == "version") {
            event->m_version = Str(value);
        } else if (key == "file") {
            event->m_fileID = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        } else if (key == "local") {
            // Only adds and check-ins have a local path; for other kinds both casts give null and
            // the option has no effect. The review option works the same way.
            if (auto* add = dynamic_cast<CMOXChangelistAddEvent*>(event.get())) add->m_localFilePath = Str(value);
            if (auto* checkIn = dynamic_cast<CMOXChangelistCheckInEvent*>(event.get()))
                checkIn->m_localFilePath = Str(value);
        } else if (key == "review") {
            const uint32_t id = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
            if (auto* add = dynamic_cast<CMOXChangelistAddEvent*>(event.get())) add->m_codeReviewID = id;
            if (auto* checkIn = dynamic_cast<CMOXChangelistCheckInEvent*>(event.get())) checkIn->m_codeReviewID = id;
        } else if (key == "repo") {
            if (auto* remove = dynamic_cast<CMOXChangelistRemoveEvent*>(event.get())) remove->m_isRepository = true;
            if (auto* rename = dynamic_cast<CMOXChangelistRenameEvent*>(event.get())) rename->m_isRepository = true;
        } else {
            // The action has not been stored yet, so a line with an unknown option adds nothing to
            // the changelist.
            return error = "changelistaction: unknown option " + word, false;
        }
    }
    Seeded().back()->events.push_back(std::move(event));
    return true;
}

// changelistcomputer NAME: the computer the changelist seeded last was made
// on (only a client of that name may commit it).
bool ApplyChangelistComputerSeed(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    std::string computer;
    if (Seeded().empty() || !(in >> computer))
        return error = "changelistcomputer needs NAME after a changelist line", false;
    Seeded().back()->entry.computer = DevUnescape(computer);
    return true;
}

// These constants exist for what their initialisers do: they register the seed words before the
// server reads any seed lines.
const bool gChangelistDirective = DevRepository::AddDirective("changelist", ApplyChangelistSeed);
const bool gChangelistComputerDirective =
    DevRepository::AddDirective("changelistcomputer", ApplyChangelistComputerSeed);
const bool gChangelistActionDirective = DevRepository::AddDirective("changelistaction", ApplyChangelistActionSeed);

// The seeded changelists join the server's, in seed order.
void AdoptSeededChangelists() {
    DevRepository& model = DevRepository::Instance();
    for (auto& seed : Seeded()) {
        std::unique_ptr<Entry> e(new Entry());
        *e = std::move(seed->entry);
        // Only now does the changelist get an id, since the repository can be called again once
        // the seed lines have been applied.
        e->id = model.NewChangelist(e->mainline, e->user, e->branch, e->name);
        e->events = std::move(seed->events);
        // Only pending changelists hold their files; for a committed one the repository must not
        // list the paths as pending.
        if (!e->committed) {
            std::vector<std::string> paths;
            for (const auto& event : e->events) paths.push_back(FullPath(*event));
            model.AddToChangelist(e->id, e->mainline, e->user, paths);
        }
        // Taken after the repository calls and for one entry at a time.
        std::lock_guard<std::mutex> guard(g_lock);
        g_entries[e->id] = std::move(e);
    }
    // The entries and events have been moved out, and an empty list keeps a second registration
    // from adopting the leftovers.
    Seeded().clear();
}

DEV_REGISTER_HANDLERS(RegisterChangelistHandlers);

void RegisterChangelistHandlers(DevServer& server) {
    // Comes before the registrations, so the seeded changelists are in place when the first
    // request can reach a handler.
    AdoptSeededChangelists();
    server.Register(CMOXRequestGetChangelists::kType, true, DevReplyAlone<ChangelistsReply>);
    server.Register(CMOXRequestNewNameChangelist::kType, true, HandleNewNameChangelist);
    server.Register(CMOXRequestAddEditEventInChangelist::kType, true, HandleAddEvents);
    server.Register(CMOXRequestMoveRemoveEventsInChangelist::kType, true, HandleMoveRemoveEvents);
    server.Register(CMOXRequestRemoveChangelist::kType, true, HandleRemoveChangelist);
    // The same function as above, here without the wrapper that sends its reply: a bundle collects
    // the returned response instead.
    server.RegisterBundleMember(CMOXRequestGetChangelists::kType, ChangelistsReply);
    server.Register(CMOXRequestChangelistSearch::kType, true, HandleSearchChangelists);
    server.Register(CMOXRequestGetUsersWithChangelists::kType, true, HandleUsersWithChangelists);
    server.Register(CMOXRequestStartChangelistCommitQueue::kType, true, HandleStartQueue);
    server.Register(CMOXRequestEndChangelistCommitQueue::kType, true, HandleEndQueue);
    server.Register(CMOXRequestRollbackChangePreview::kType, true, HandleRollbackPreview);
    server.Register(CMOXRequestRollbackChange::kType, true, HandleRollbackChange);
}
