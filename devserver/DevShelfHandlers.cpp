// Handlers for shelves: listing (1786), creating and editing (1787) and
// deleting (1788) shelves, shelving a file (1789), getting a shelved file's
// contents (1790) and removing a file from a shelf (1791); the file requests
// also inside bundles. Shelves and the shelved contents live here, in memory.
//
// Visibility: a user sees the shelves he owns, those shared with all users
// and those shared with him; only the owner changes or deletes a shelf.
// A branch filter keeps the shelves that are empty or hold a file of that
// branch. User ids in shelf records follow the user list (1728): the asking
// user is 2, "Carl" 3, "Dana" 4; other names have no id.
#include <algorithm>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevUpload.h"
#include "devserver/DevUsers.h"
#include "devserver/DevWorkdirs.h"
#include "foundation/files/CZQFile.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestShelf.h"
#include "records/CMOXShelf.h"
#include "records/CMOXUserDetail.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

// Keeps every shelf in one process-wide store behind a single mutex and registers the functions
// that read and change it. The three requests on whole shelves send their answer on the connection
// themselves, while the three on files build a response and return it, so one function serves both
// a request on its own and one inside a bundle. Contents are brought to a stored form when a file
// is shelved and to the requested line ends when it is sent back. FindShelf hands out pointers
// into the store's vector, so they hold only while the lock is held and until a shelf is added or
// erased.
void RegisterShelfHandlers(DevServer& server);

namespace {

// Takes the length from the string itself, while Str goes through c_str() and so ends at the first
// zero byte. Both are for names, paths and descriptions, not for file contents.
std::string Text(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
CZQString Str(const std::string& s) { return CZQString::fromUTF8(s.c_str()); }
// Users, mainlines, branches and file paths are compared in this folded form. Shelf names are not:
// they are compared exactly as they were given.
std::string Fold(const std::string& s) { return DevRepository::Fold(s); }

constexpr uint8_t kStatusAlreadyInShelf = kCmdStatusFileAlreadyExists;
// The security command that lets a user change and delete other users' shelves.
constexpr uint32_t kEditOtherUsersShelves = 91;

// Holds the contents by value, so copying an entry copies all its bytes. UnshelveReply relies on
// this to keep working after it has let go of the lock.
struct ShelvedFile {
    uint32_t id = 0;
    std::string branch;
    // Stays at 0xFFFFFFFF when the repository does not know the path, as for a file that was never
    // added there.
    uint32_t baseFileId = 0xFFFFFFFFu;
    // The version is the text the client sent with the file; it is not checked when shelving, so
    // later lookups with it may find nothing.
    std::string repoPath, relPath, name, version;
    int32_t type = 2;
    int64_t when = 0;
    std::string bytes;  // LF line ends for text

    // With repoPath "Main", relPath "src/ui" and name "a.cpp" the full path is
    // "Main/src/ui/a.cpp". Without a relPath it is "Main/a.cpp"; the test avoids a doubled slash,
    // which would break path comparisons.
    std::string FullRepo() const { return relPath.empty() ? repoPath : repoPath + "/" + relPath; }
    std::string FullPath() const { return FullRepo() + "/" + name; }
};

struct Shelf {
    uint32_t id = 0;
    std::string mainline;  // folded
    std::string owner;
    std::string name, description;
    // 1 shows the shelf to all users and 2 to those in sharedWith; with other values only the
    // owner sees it.
    int32_t mode = 0;
    // Filled only in mode 2 and emptied when an edit leaves that mode, so old names do not come
    // back if the shelf is shared again later.
    std::vector<std::string> sharedWith;
    // Holds at most one entry per folded full path, which ShelveReply ensures by replacing an
    // entry instead of adding a second.
    std::vector<ShelvedFile> files;
};

// The lock covers the shelves, the files in them and both counters. Take it before FindShelf and
// keep it for as long as the result is used.
struct ShelfStore {
    std::mutex lock;
    std::vector<Shelf> shelves;
    // Both counters only move forward, so the id of a deleted shelf or file does not pass to a new
    // one. They start at 1, which leaves 0 for an entry that has no id yet. File ids are counted
    // across all shelves, not for each shelf.
    uint32_t nextShelf = 1;
    uint32_t nextFile = 1;
};

// Created on first use, which the language makes thread-safe for a local static. It is never
// deleted, so it stays usable while other static objects are being destroyed at exit.
ShelfStore& Store() {
    static ShelfStore* store = new ShelfStore();
    return *store;
}

// The record id the user list gives the user, so that a shelf's owner and
// shared users read back by name.
uint32_t UserId(DevConnection& c, const std::string& name) { return DevUserId(c, name); }

// Reads the shelf without locking, so the caller must hold the store's lock. Names left in
// sharedWith would count only in mode 2.
bool CanSee(const Shelf& s, const std::string& user) {
    if (Fold(s.owner) == Fold(user) || s.mode == 1) return true;
    if (s.mode == 2)
        for (const std::string& u : s.sharedWith)
            if (Fold(u) == Fold(user)) return true;
    return false;
}

// Builds a new record for the caller to pass on. It carries the details of each file but not the
// contents, which are fetched by UnshelveReply. The shelf is read by reference, so call this under
// the lock.
CMOXShelf* Record(DevConnection& c, const Shelf& s) {
    auto* shelf = new CMOXShelf();
    shelf->SetDBRecordID(s.id);
    shelf->m_ownerUserID = UserId(c, s.owner);
    shelf->m_name = Str(s.name);
    shelf->m_description = Str(s.description);
    shelf->m_sharingMode = s.mode;
    for (const std::string& u : s.sharedWith) shelf->m_sharedUserIDs.AddUInt32(UserId(c, u));
    for (const ShelvedFile& f : s.files) {
        auto* file = new CMOXShelfFile();
        file->SetDBRecordID(f.id);
        file->m_branchID = DevWorkdirBranchId(f.branch.empty() ? s.mainline : f.branch, s.mainline);
        file->m_baseFileID = f.baseFileId;
        file->m_repositoryPath = Str(f.repoPath);
        file->m_relativeRepoPath = Str(f.relPath);
        file->m_fileName = Str(f.name);
        file->m_version = Str(f.version);
        file->m_fileType = f.type;
        file->m_dateShelved.SetDateTimeFromSeconds(static_cast<long>(f.when));
        shelf->m_files.AddMOXShelfFile(file);
    }
    return shelf;
}

// The shelf of an id, or of a name owned by owner in the mainline; null when none.
Shelf* FindShelf(ShelfStore& store, uint32_t id, const std::string& mainline, const std::string& name,
                 const std::string& owner) {
    for (Shelf& s : store.shelves) {
        // A given id decides alone: mainline, name and owner are not looked at, and an id without
        // a match gives null instead of falling back to the name. 0xFFFFFFFF means that no id was
        // given.
        if (id != 0xFFFFFFFFu) {
            if (s.id == id) return &s;
            continue;
        }
        if (s.mainline == Fold(mainline) && s.name == name && Fold(s.owner) == Fold(owner)) return &s;
    }
    return nullptr;
}

void HandleGetShelfList(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetShelfList*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed shelf list request.");
    DevRepository& model = DevRepository::Instance();
    const std::string mainline = model.MainlineOf(Text(ask->m_mainline));
    if (mainline.empty())
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository,
                                  "Mainline not found: " + Text(ask->m_mainline));
    const std::string branch = Text(ask->m_branch);
    if (!branch.empty() && !model.IsBranchOf(branch, mainline))
        return (void)c.ReplyError(request, kCmdStatusInvalidBranch, "Branch not found: " + branch);
    // A shelf name without an owner means the asking user's own shelf of that name, since other
    // users may have one with the same name.
    const std::string owner = ask->m_ownerName.IsEmpty() ? c.m_user : Text(ask->m_ownerName);
    const std::string name = Text(ask->m_shelfName);
    std::unique_ptr<CMOXShelfList> list(new CMOXShelfList());
    ShelfStore& store = Store();
    {
        std::lock_guard<std::mutex> guard(store.lock);
        for (const Shelf& s : store.shelves) {
            // Visibility is tested before any filter, so asking for a hidden shelf by its id gives
            // an empty list and not an error.
            if (s.mainline != Fold(mainline) || !CanSee(s, c.m_user)) continue;
            // The most specific criterion wins and the rest are ignored: id, then name with owner,
            // then owner alone, then the two flags. A request with id 7 and the name "wip" gets
            // shelf 7 whatever it is called.
            if (ask->m_shelfId != 0xFFFFFFFFu) {
                if (s.id != ask->m_shelfId) continue;
            } else if (!name.empty()) {
                if (s.name != name || Fold(s.owner) != Fold(owner)) continue;
            } else if (!ask->m_ownerName.IsEmpty()) {
                if (Fold(s.owner) != Fold(owner)) continue;
            } else if (!ask->m_allOwners) {
                // With neither flag set, only the user's own shelves remain. Hidden shelves are
                // already gone at this point, so either flag lets through everything that is left.
                if (Fold(s.owner) != Fold(c.m_user) && !ask->m_includeShared) continue;
            }
            // The branch selects shelves, not files: a shelf with files from "Main" and "Dev" is
            // listed with all of them when "Dev" is asked for.
            if (!branch.empty() && !s.files.empty()) {
                bool hasBranch = false;
                for (const ShelvedFile& f : s.files) hasBranch = hasBranch || Fold(f.branch) == Fold(branch);
                if (!hasBranch) continue;
            }
            list->AddMOXShelf(Record(c, s));
        }
    }
    CMOXRequestGetShelfListResp response;
    // The response takes over the list, so the unique_ptr must release it or it would be freed
    // twice. The reply goes out after the lock is gone, as the records no longer refer to the
    // store.
    response.m_shelves.Adopt(list.release());
    c.Reply(request, response);
}

void HandleAddEditShelf(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestAddEditShelf*>(&request);
    if (!ask || !ask->m_shelf.Get())
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed shelf request.");
    const CMOXShelf& in = *ask->m_shelf.Get();
    DevRepository& model = DevRepository::Instance();
    const std::string mainline = model.MainlineOf(Text(ask->m_mainline));
    if (mainline.empty())
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository,
                                  "Mainline not found: " + Text(ask->m_mainline));
    const std::string name = Text(in.m_name);
    // The limit counts bytes, not characters: 255 pass and 256 are refused.
    if (name.empty() || name.size() > 255)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Invalid shelf name.");
    std::vector<std::string> shared;
    // The string and id lists count their items from 1 up to and including GetCount().
    for (uint32_t i = 1; i <= ask->m_shareWithUsers.GetCount(); ++i)
        shared.push_back(Text(*ask->m_shareWithUsers.GetStringAt(i)));
    // The desktop client names no users: it puts their ids into the shelf.
    if (shared.empty() && in.m_sharingMode == 2) {
        std::vector<uint32_t> ids;
        for (uint32_t i = 1; i <= in.m_sharedUserIDs.GetCount(); ++i) {
            uint32_t id = 0xFFFFFFFFu;
            if (in.m_sharedUserIDs.FetchItemAt(i, &id) && id != 0xFFFFFFFFu) ids.push_back(id);
        }
        // Turns the ids into names, because the store keeps names and CanSee compares them. An id
        // that no listed user has drops out without an error. This is done before the lock is
        // taken.
        DevForEachUser(c, [&](const CMOXUserDetail& user) {
            for (uint32_t id : ids)
                if (user.GetDBRecordID() == id) shared.push_back(Text(user.m_userName));
        });
    }
    ShelfStore& store = Store();
    // Held from the name check to the insertion, so two requests at once cannot both find a name
    // free and create it twice.
    std::lock_guard<std::mutex> guard(store.lock);
    // Looks for a shelf of this name that the asking user owns in the mainline. Two users may each
    // have a "wip", and one user may have a "wip" in each of two mainlines.
    Shelf* same = FindShelf(store, 0xFFFFFFFFu, mainline, name, c.m_user);
    // A record without an id asks for a new shelf; one with an id edits that shelf.
    if (in.GetDBRecordID() == 0xFFFFFFFFu) {
        if (same)
            return (void)c.ReplyError(request, kCmdStatusNameInUse,
                                      "A shelf named " + name + " already exists.");
        Shelf s;
        s.id = store.nextShelf++;
        s.mainline = Fold(mainline);
        s.owner = c.m_user;
        s.name = name;
        s.description = Text(in.m_description);
        s.mode = in.m_sharingMode;
        if (s.mode == 2) s.sharedWith = shared;
        store.shelves.push_back(s);
    } else {
        Shelf* s = FindShelf(store, in.GetDBRecordID(), mainline, name, c.m_user);
        if (!s) return (void)c.ReplyError(request, kCmdStatusRecordNotFound, "Shelf not found.");
        if (Fold(s->owner) != Fold(c.m_user) && !DevUserMay(c, kEditOtherUsersShelves))
            return (void)c.ReplyError(request, kCmdStatusGeneralError, "Only the owner may change a shelf.");
        // The shelf being edited may itself be the one found by name, as when only its description
        // changes. That is no clash, hence the comparison of pointers.
        if (same && same != s)
            return (void)c.ReplyError(request, kCmdStatusNameInUse,
                                      "A shelf named " + name + " already exists.");
        // An edit leaves id, owner, mainline and shelved files as they were; only name,
        // description and sharing are overwritten.
        s->name = name;
        s->description = Text(in.m_description);
        s->mode = in.m_sharingMode;
        s->sharedWith = s->mode == 2 ? shared : std::vector<std::string>();
    }
    CZQRequestResponse response(request.GetRequestType());
    c.Reply(request, response);
}

void HandleDeleteShelf(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestDeleteShelf*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed shelf request.");
    const std::string mainline = DevRepository::Instance().MainlineOf(Text(ask->m_mainline));
    if (mainline.empty())
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository,
                                  "Mainline not found: " + Text(ask->m_mainline));
    const std::string owner = ask->m_ownerName.IsEmpty() ? c.m_user : Text(ask->m_ownerName);
    ShelfStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    Shelf* s = FindShelf(store, ask->m_shelfId, mainline, Text(ask->m_shelfName), owner);
    // A shelf the user may not see gets the same answer as one that does not exist, so the reply
    // does not reveal it. The test for the right to delete comes after this.
    if (!s || !CanSee(*s, c.m_user))
        return (void)c.ReplyError(request, kCmdStatusRecordNotFound,
                                  "Shelf not found: " + Text(ask->m_shelfName));
    if (Fold(s->owner) != Fold(c.m_user) && !DevUserMay(c, kEditOtherUsersShelves))
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "Only the owner may delete a shelf.");
    // Subtracting data() turns the pointer into an index, so the third shelf gives 2. After the
    // erase s no longer points to the deleted shelf and must not be used.
    store.shelves.erase(store.shelves.begin() + (s - store.shelves.data()));
    CZQRequestResponse response(request.GetRequestType());
    c.Reply(request, response);
}

// Everything that needs the upload or the repository is prepared first, and the lock is taken only
// to put the finished entry into the shelf. Errors are returned as responses too, so that a bundle
// can carry them.
std::unique_ptr<CZQRequestResponse> ShelveReply(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestShelveFile*>(&request);
    if (!ask) return DevErrorFor(request, kCmdStatusInvalidParameter, "Malformed shelve request.");
    DevRepository& model = DevRepository::Instance();
    const std::string repoPath = Text(ask->m_repositoryPath), relPath = Text(ask->m_relativePath);
    const std::string name = Text(ask->m_shelfFileName);
    const std::string mainline = model.MainlineOf(repoPath);
    if (mainline.empty())
        return DevErrorFor(request, kCmdStatusInvalidRepository, "Repository not found: " + repoPath);
    // Folders belong in the relative path. A slash in the name would blur the line between folder
    // and file that FullRepo and FullPath draw.
    if (name.empty() || name.find('/') != std::string::npos)
        return DevErrorFor(request, kCmdStatusInvalidParameter, "Invalid file name.");
    std::string branch = Text(ask->m_branch);
    if (branch.empty()) branch = mainline;
    if (!model.IsBranchOf(branch, mainline))
        return DevErrorFor(request, kCmdStatusInvalidBranch, "Branch not found: " + branch);
    std::string bytes;
    if (!DevReadUpload(*ask, bytes, true))
        return DevErrorFor(request, kCmdStatusGeneralError, "The file contents did not arrive.");

    ShelvedFile entry;
    entry.branch = branch;
    entry.repoPath = repoPath;
    entry.relPath = relPath;
    entry.name = name;
    entry.version = Text(ask->m_versionText);
    entry.when = static_cast<int64_t>(std::time(nullptr));
    DevFile tracked;
    DevFileVersion latest;
    // Looked up once, before the lock, and used three times: for the base file id, for the type
    // and for the contents that may go back with the reply.
    const bool known = model.FindVersion(entry.FullPath(), std::string(), tracked, latest);
    if (known) entry.baseFileId = tracked.archiveId;
    int32_t type = ask->m_fileType;
    // A type of 1 or less leaves the choice to the server. A file known to the repository keeps
    // its type there; otherwise contents without a zero byte become 2 and others 3. This must be
    // settled before DevStoredForm, which converts the bytes according to the type.
    if (type <= 1) type = known ? tracked.type : (bytes.find('\0') == std::string::npos ? 2 : 3);
    entry.type = type;
    entry.bytes = DevStoredForm(bytes, type);

    ShelfStore& store = Store();
    {
        std::lock_guard<std::mutex> guard(store.lock);
        Shelf* s = FindShelf(store, ask->m_shelfId, mainline, Text(ask->m_shelfName), c.m_user);
        // The mainline is compared again because a lookup by id does not look at it. Without this
        // a file could land in a shelf of another mainline.
        if (!s || s->mainline != Fold(mainline))
            return DevErrorFor(request, kCmdStatusRecordNotFound, "Shelf not found.");
        if (Fold(s->owner) != Fold(c.m_user))
            return DevErrorFor(request, kCmdStatusGeneralError, "Only the owner may add to a shelf.");
        // Points into s->files, so nothing may be added to that vector before held has been used.
        ShelvedFile* held = nullptr;
        for (ShelvedFile& f : s->files)
            if (Fold(f.FullPath()) == Fold(entry.FullPath())) held = &f;
        if (held && !ask->m_replace)
            return DevErrorFor(request, kStatusAlreadyInShelf, "The file is already in the shelf.");
        if (held) {
            // The replacing entry takes over the old id, so a client that listed the shelf earlier
            // can still fetch or remove the file with the id it has.
            entry.id = held->id;
            *held = entry;
        } else {
            entry.id = store.nextFile++;
            s->files.push_back(entry);
        }
    }

    std::unique_ptr<CMOXRequestShelveFileResp> response(new CMOXRequestShelveFileResp());
    response->PrepareFor(request);
    // What goes back is a version from the repository, not the bytes just shelved, so that the
    // client can restore its working file. A file unknown to the repository has none, and the
    // reply then carries no contents.
    if (known && (ask->m_getLatest || ask->m_getOriginal)) {
        DevFileVersion wanted = latest;
        // The original wins when both are asked for. If the client shelved from version 4 and the
        // latest is 6, it gets 4; when it named no version, or one that cannot be found, it gets
        // 6.
        if (ask->m_getOriginal && !entry.version.empty()) {
            DevFile again;
            DevFileVersion original;
            if (model.FindVersion(entry.FullPath(), entry.version, again, original)) wanted = original;
        }
        if (!DevRepository::AttachContents(
                *response, DevRepository::SendForm(*wanted.bytes, tracked.type, static_cast<uint8_t>(ask->m_eolFormat))))
            return DevErrorFor(request, kCmdStatusGeneralError, "Cannot write a temporary file.");
        response->SetFileName(Str(name));
        response->m_versionText = Str(wanted.version);
        response->m_fileType = tracked.type;
        response->m_firstFileId = tracked.archiveId;
        response->m_secondFileId = wanted.recordId;
    }
    response->ValidateRequestDetails();
    return std::unique_ptr<CZQRequestResponse>(response.release());
}

std::unique_ptr<CZQRequestResponse> UnshelveReply(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestUnshelveFile*>(&request);
    if (!ask || !ask->m_shelfFile.Get())
        return DevErrorFor(request, kCmdStatusInvalidParameter, "Malformed unshelve request.");
    const CMOXShelfFile& wanted = *ask->m_shelfFile.Get();
    ShelvedFile file;
    {
        ShelfStore& store = Store();
        std::lock_guard<std::mutex> guard(store.lock);
        // Only the id identifies the shelf here; the empty strings fill the arguments for a lookup
        // by name.
        Shelf* s = FindShelf(store, ask->m_shelfId, std::string(), std::string(), std::string());
        if (!s || !CanSee(*s, c.m_user))
            return DevErrorFor(request, kCmdStatusRecordNotFound, "Shelf not found.");
        const ShelvedFile* found = nullptr;
        for (const ShelvedFile& f : s->files)
            if (f.id == wanted.GetDBRecordID()) found = &f;
        if (!found) return DevErrorFor(request, kCmdStatusRecordNotFound, "The file is not in the shelf.");
        // Copied while the lock is held, since found points into the store and another request may
        // change or delete the entry once the lock is released. Converting and attaching the
        // contents then holds up no one else.
        file = *found;
    }
    DevRepository& model = DevRepository::Instance();
    std::string branch = Text(ask->m_mainline);
    // The field may name a branch of the file's mainline, and that branch then decides the working
    // directory. If it is empty or belongs to another mainline, the branch the file was shelved
    // from is used.
    if (branch.empty() || !model.IsBranchOf(branch, model.MainlineOf(file.repoPath))) branch = file.branch;
    std::unique_ptr<CMOXRequestUnshelveFileResp> response(new CMOXRequestUnshelveFileResp());
    response->PrepareFor(request);
    if (!DevRepository::AttachContents(*response, DevRepository::SendForm(file.bytes, file.type, ask->m_eolFormat)))
        return DevErrorFor(request, kCmdStatusGeneralError, "Cannot write a temporary file.");
    response->SetFileName(Str(file.name));
    // This is the working directory of the user who asks, not of the one who shelved the file, as
    // a shared shelf can be unshelved by others.
    response->m_localDirectory = Str(model.InheritedWorkingDir(c.m_user, branch, file.FullRepo()));
    DevFile tracked;
    DevFileVersion base;
    // The ids are set only if the repository has the version recorded at shelving. The contents
    // come from the shelf, so a file that was never in the repository can be unshelved just the
    // same.
    if (model.FindVersion(file.FullPath(), file.version, tracked, base)) {
        response->m_firstFileId = tracked.archiveId;
        response->m_secondFileId = base.recordId;
    }
    response->ValidateRequestDetails();
    return std::unique_ptr<CZQRequestResponse>(response.release());
}

std::unique_ptr<CZQRequestResponse> DeleteShelvedReply(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestDeleteShelvedFile*>(&request);
    if (!ask || !ask->m_shelfFile.Get())
        return DevErrorFor(request, kCmdStatusInvalidParameter, "Malformed request.");
    ShelfStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    Shelf* s = FindShelf(store, ask->m_shelfId, std::string(), std::string(), std::string());
    if (!s || !CanSee(*s, c.m_user))
        return DevErrorFor(request, kCmdStatusRecordNotFound, "Shelf not found.");
    // Seeing a shared shelf is enough to fetch its files but not to remove them. Unlike the
    // handlers for whole shelves, this one accepts no security command in place of ownership.
    if (Fold(s->owner) != Fold(c.m_user))
        return DevErrorFor(request, kCmdStatusGeneralError, "Only the owner may remove shelved files.");
    const uint32_t id = ask->m_shelfFile.Get()->GetDBRecordID();
    auto it = std::find_if(s->files.begin(), s->files.end(), [id](const ShelvedFile& f) { return f.id == id; });
    if (it == s->files.end())
        return DevErrorFor(request, kCmdStatusRecordNotFound, "The file is not in the shelf.");
    s->files.erase(it);
    // The shelf goes too if the client asked for that and this was its last file. This has to be
    // the last use of s, because the erase shifts the shelves behind it.
    if (ask->m_deleteEmptyShelf && s->files.empty()) store.shelves.erase(store.shelves.begin() + (s - store.shelves.data()));
    std::unique_ptr<CZQRequestResponse> response(new CZQRequestResponse(request.GetRequestType()));
    response->PrepareFor(request);
    return response;
}

}  // namespace

// Uses the function before its definition, which is why it is declared at the top, outside the
// unnamed namespace.
DEV_REGISTER_HANDLERS(RegisterShelfHandlers);

void RegisterShelfHandlers(DevServer& server) {
    server.Register(CMOXRequestGetShelfList::kType, true, HandleGetShelfList);
    server.Register(CMOXRequestAddEditShelf::kType, true, HandleAddEditShelf);
    server.Register(CMOXRequestDeleteShelf::kType, true, HandleDeleteShelf);
    // DevReplyAlone wraps a function that returns a response so that it can be registered like the
    // handlers above, which reply themselves.
    server.Register(CMOXRequestShelveFile::kType, true, DevReplyAlone<ShelveReply>);
    server.Register(CMOXRequestUnshelveFile::kType, true, DevReplyAlone<UnshelveReply>);
    server.Register(CMOXRequestDeleteShelvedFile::kType, true, DevReplyAlone<DeleteShelvedReply>);
    // The same functions again, now as bundle members. A function that replies on the connection
    // itself does not fit here, as a member has to return its response.
    server.RegisterBundleMember(CMOXRequestShelveFile::kType, ShelveReply);
    server.RegisterBundleMember(CMOXRequestUnshelveFile::kType, UnshelveReply);
    server.RegisterBundleMember(CMOXRequestDeleteShelvedFile::kType, DeleteShelvedReply);
}
