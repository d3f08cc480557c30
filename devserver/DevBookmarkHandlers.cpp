// The users' bookmarks, kept in memory per user (names ignore case): the
// list (1834), saving a whole list (1835: mode 0 replaces the user's list,
// mode 1 adds the given bookmarks to it), adding or changing one (1836) and
// deleting one (1837).
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "protocol/CMOXRequestGetBookmarks.h"
#include "records/CMOXAuditLogEvent.h"
#include "records/MOXCmdStatus.h"

// Four handlers share one process-wide state object, and each holds its mutex from finding the
// list until it has replied, so requests of different users also run one at a time here. The list
// belongs to the folded name of the connection's user, never to a name in the request. New
// bookmarks enter the store as clones, and the list reply gets clones too, so store and messages
// own separate objects.
void RegisterBookmarkHandlers(DevServer& server);

namespace {

constexpr uint8_t kStatusNotFound = kCmdStatusRecordNotFound, kStatusBadRequest = kCmdStatusInvalidParameter;

struct BookmarkState {
    std::mutex lock;
    std::map<std::string, std::vector<std::unique_ptr<CMOXBookmark>>> byUser;
    // Shared by all users and never reset, so the id of a deleted or replaced bookmark is not
    // given out again until the 32-bit counter wraps.
    uint32_t nextId = 1;
};

BookmarkState& State() {
    // Allocated once and never deleted, so no destructor can take the lock or the lists away from
    // a handler that still runs at exit. The language makes the first call thread-safe.
    static BookmarkState* state = new BookmarkState();
    return *state;
}

// Stores a copy under a new id.
void AddCopy(BookmarkState& state, std::vector<std::unique_ptr<CMOXBookmark>>& list, const CMOXBookmark& mark) {
    std::unique_ptr<CMOXBookmark> copy(mark.Clone());
    // The id that came with the bookmark is ignored: with nextId at 7, a bookmark that arrives
    // with id 3 is stored as 7 and nextId becomes 8.
    copy->SetDBRecordID(state.nextId++);
    copy->SetModified(false);
    list.push_back(std::move(copy));
}

void HandleGet(DevConnection& c, CZQRequest& request) {
    CMOXRequestGetBookmarksResp response;
    response.m_bookmarks.reset(new CMOXBookmarkList());
    BookmarkState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    // Looking up with [] makes an empty list for a user who has none, so the reply is then an
    // empty list and not an error.
    for (const auto& mark : state.byUser[DevRepository::Fold(c.m_user)])
        response.m_bookmarks->AddMOXBookmark(mark->Clone());
    c.Reply(request, response);
}

void HandleSet(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestSetBookmarks*>(&request);
    if (!ask) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    BookmarkState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    auto& list = state.byUser[DevRepository::Fold(c.m_user)];
    // Clearing comes before adding, so mode 0 without a given list leaves the user with no
    // bookmarks. Any mode other than 0 adds.
    if (ask->m_mode == 0) list.clear();
    const CMOXBookmarkList* given = ask->GetBookmarks();
    // Positions count from 1. Equal bookmarks are not merged, so adding the same list twice stores
    // it twice, under different ids.
    for (uint32_t i = 1; given && i <= given->GetCount(); ++i) {
        const CMOXBookmark* mark = given->FetchMOXBookmarkAt(i);
        if (mark) AddCopy(state, list, *mark);
    }
    DevReplyOk(c, request);
}

void HandleAddEdit(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestAddEditBookmark*>(&request);
    if (!ask || !ask->m_bookmark) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    BookmarkState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    auto& list = state.byUser[DevRepository::Fold(c.m_user)];
    // A bookmark without a record id of its own is added; any other must match an id in this
    // user's list, so another user's id ends in the not-found reply.
    if (ask->m_bookmark->IsNewDBRecordID()) {
        AddCopy(state, list, *ask->m_bookmark);
        return DevReplyOk(c, request);
    }
    for (auto& mark : list) {
        if (mark->GetDBRecordID() != ask->m_bookmark->GetDBRecordID()) continue;
        mark->CopyFrom(*ask->m_bookmark);
        return DevReplyOk(c, request);
    }
    c.ReplyError(request, kStatusNotFound, "Bookmark not found.");
}

void HandleDelete(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestDeleteBookmark*>(&request);
    if (!ask) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    BookmarkState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    auto& list = state.byUser[DevRepository::Fold(c.m_user)];
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->GetDBRecordID() != ask->m_bookmarkId) continue;
        // The erase invalidates the iterator, so the loop has to be left at once.
        list.erase(it);
        return DevReplyOk(c, request);
    }
    c.ReplyError(request, kStatusNotFound, "Bookmark not found.");
}

}  // namespace

void RegisterBookmarkHandlers(DevServer& server) {
    server.Register(CMOXRequestGetBookmarks::kType, true, HandleGet);
    server.Register(CMOXRequestSetBookmarks::kType, true, HandleSet);
    server.Register(CMOXRequestAddEditBookmark::kType, true, HandleAddEdit);
    server.Register(CMOXRequestDeleteBookmark::kType, true, HandleDelete);
}

DEV_REGISTER_HANDLERS(RegisterBookmarkHandlers);
