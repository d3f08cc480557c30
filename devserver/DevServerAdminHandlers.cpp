// Proxy servers, shadow folders, the server log and the mail queue of the
// development server: kept in memory, seeded with a few entries at start.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestProxyServer.h"
#include "protocol/CMOXRequestServerLog.h"
#include "protocol/CMOXRequestShadowFolder.h"
#include "protocol/CZQRequestChangeActivation.h"
#include "protocol/CZQRequestGen.h"
#include "records/CMOXProxyServerItem.h"
#include "records/CShadowFolderStub.h"
#include "records/CZQLogMessage.h"
#include "records/CZQMailMessage.h"
#include "records/MOXCmdStatus.h"

namespace {

// Status of a request that matches several shadow folders.
constexpr uint8_t kStatusSeveral = kCmdStatusMultipleShadowFolders;
constexpr uint8_t kStatusInvalidRepository = kCmdStatusInvalidRepository;
constexpr uint8_t kStatusInvalidBranch = kCmdStatusInvalidBranch;
constexpr uint8_t kStatusFailed = kCmdStatusGeneralError;

// Copies by explicit length rather than up to a terminator, so a zero byte inside the text
// survives the conversion.
std::string Std(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// Lowers the ASCII letters A to Z and leaves other bytes as they are, so the result doesn't depend
// on the locale: "Demo" becomes "demo", while the bytes of a UTF-8 letter pass through unchanged.
std::string Fold(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool SameFolded(const CZQString& a, const CZQString& b) { return Fold(Std(a)) == Fold(Std(b)); }

// ------------------------------------------------------------------ state

struct Shadow {
    // The fields are filled by position in brace initialisers (in Seed and HandleAddShadow), so
    // their order here must match those lists. Repository and branch are compared without regard
    // to case, the path exactly.
    std::string path, repository, branch;
    // Handed out from nextShadowNumber and never given to a second folder, even after the first is
    // removed.
    uint32_t number;
    // The handlers let through 0 to 2 for fileDate and 0 to 5 for eolFormat; both are cast
    // straight to the record's enums when a list is built.
    uint32_t fileDate, eolFormat;
    bool recursive;
};

struct LogEntry {
    // Also breaks ties when the log is sorted, so no two held entries may share an id.
    uint32_t id;
    CVRDateTime when;
    int16_t level;
    std::string message;
    int32_t errorNumber;
    std::string database, user;
};

struct MailRecipient {
    std::string name, address;
    int16_t kind;
};

struct QueuedMail {
    // The id a client names to delete or retry the message. Seed fills this struct by position
    // too, so a field added in the middle shifts its initialisers.
    uint32_t id;
    std::string subject;
    int16_t attempts;
    CVRDateTime lastAttempt;
    std::vector<MailRecipient> recipients;
};

struct AdminState {
    // Guards every member below, since each connection runs on its own thread. It isn't recursive:
    // a handler must not call StateOf, which takes it as well, while it already holds it.
    std::mutex lock;
    // Proxy records in their wire form, so every reply carries a copy.
    std::vector<std::string> proxies;
    // Kept in SortShadows's order, which is the order a listing shows, so whoever adds a folder
    // must sort again afterwards.
    std::vector<Shadow> shadows;
    uint32_t nextShadowNumber = 1;
    // Kept in the order of arrival, oldest first. ApplyLogEntry relies on this when it takes the
    // time and id of the last entry as its starting point.
    std::vector<LogEntry> log;
    std::vector<QueuedMail> mail;

    // Runs inside the initialisation of State's static, which the language lets one thread do
    // while others wait, so Seed needs no lock.
    AdminState() { Seed(); }

    // Takes only the details that follow the buffer's header. Load puts them into a fresh buffer
    // that has a header of its own, so keeping the old one here would make the record's first
    // fields read as header bytes.
    static std::string Bytes(const CZQReqBuffer& b) {
        return std::string(reinterpret_cast<const char*>(b.GetData()) + CZQReqBuffer::kHeaderSize,
                           b.GetDetailLength());
    }
    static std::string Store(const CMOXProxyServerItem& item) {
        CZQReqBuffer b;
        item.WriteMembersToReqBuffer(b);
        return Bytes(b);
    }
    // The reverse of Store: the details are added to an empty buffer and the cursor goes back to
    // the start, so that reading begins at the record's first member. The caller gets an
    // independent object, and changes to it reach the state only through another Store.
    static std::unique_ptr<CMOXProxyServerItem> Load(const std::string& bytes) {
        CZQReqBuffer b;
        b.AddDetail(bytes.data(), static_cast<unsigned int>(bytes.size()));
        b.ResetCursor();
        std::unique_ptr<CMOXProxyServerItem> item(new CMOXProxyServerItem());
        item->ReadMembersFromReqBuffer(b);
        return item;
    }

    void Seed() {
        CMOXProxyServerItem proxy;
        proxy.SetDBRecordID(1);
        proxy.m_proxyName = "LocalProxy";
        proxy.m_address = "proxy.example.com";
        proxy.m_port = 4901;
        proxy.m_password = "proxy-secret";
        proxy.m_maxCacheDiskSpace = 500;
        proxy.m_ageLimit = 30;
        proxy.m_minFileSizeForCache = 10;
        proxy.m_cachedFiles = 12;
        proxy.m_diskSpaceUsed = 2048.5;
        proxy.m_defaultUsers.AddStringToList("ann");
        proxies.push_back(Store(proxy));

        // The numbers 1, 2 and 3 go out in this order. Two folders share Demo/Demo on purpose of
        // the data: naming that pair without a path matches both, which is the case that Select
        // answers with kStatusSeveral.
        shadows.push_back({"/srv/shadow/web", "Demo", "Demo", nextShadowNumber++, 1, 1, true});
        shadows.push_back({"/srv/shadow/web2", "Demo", "Demo", nextShadowNumber++, 0, 0, false});
        shadows.push_back({"/srv/shadow/dev", "Demo", "Dev", nextShadowNumber++, 2, 5, false});
        SortShadows();

        // 45 entries, one a minute from 2021-03-01 08:00 UTC, levels 1 to 5 in turn.
        for (uint32_t i = 1; i <= 45; ++i) {
            LogEntry e;
            e.id = i;
            // The last argument is the second of the day: entry 1 gets 8 * 3600 = 28800, which is
            // 08:00, and entry 45 gets 28800 + 44 * 60 = 31440, which is 08:44.
            e.when.SetDateTime(2021, 3, 1, static_cast<unsigned int>(8 * 3600 + (i - 1) * 60));
            // Entry 5 gets (4 % 5) + 1 = 5 and entry 6 starts over with (5 % 5) + 1 = 1, so each
            // level is held by nine of the 45 entries.
            e.level = static_cast<int16_t>((i - 1) % 5 + 1);
            e.message = "Event number " + std::to_string(i);
            e.errorNumber = static_cast<int32_t>(1000 + i);
            e.database = (i % 2) ? "Demo" : "Docs";
            e.user = (i % 3) ? "ann" : "bob";
            log.push_back(e);
        }
        // A mainline name longer than its column, and a message that tries to
        // drive the terminal.
        log[44].database = "AVeryLongMainlineNameThatIsLongerThanThirty";
        // Index 44 is the entry with id 45, the last one made above; a shorter loop would put this
        // access past the end.
        log[44].message = "Colour \x1b[31mred\x1b[0m text";

        // The last-attempt times start out unset and are filled in on the next line, because the
        // initialiser only has room for a default CVRDateTime.
        QueuedMail first{7, "Build failed", 2, CVRDateTime(), {{"Ann", "ann@example.com", 1}, {"Bob", "bob@example.com", 2}}};
        first.lastAttempt.SetDateTime(2021, 3, 2, 9, 30, 0);
        QueuedMail second{12, "Nightly report", 1, CVRDateTime(), {{"Ops", "ops@example.com", 3}, {"X", "x@y", 9}}};
        second.lastAttempt.SetDateTime(2021, 3, 2, 23, 5, 0);
        mail.push_back(first);
        mail.push_back(second);
    }

    // Orders by repository, then branch, both folded, then by exact path. The seeded folders come
    // out as web, web2, dev, because "demo" sorts before "dev" and "/srv/shadow/web" is a prefix
    // of "/srv/shadow/web2". Callers other than Seed must hold the lock.
    void SortShadows() {
        std::sort(shadows.begin(), shadows.end(), [](const Shadow& a, const Shadow& b) {
            const std::string ra = Fold(a.repository), rb = Fold(b.repository);
            if (ra != rb) return ra < rb;
            const std::string ba = Fold(a.branch), bb = Fold(b.branch);
            if (ba != bb) return ba < bb;
            return a.path < b.path;
        });
    }
};

AdminState& State() {
    // Allocated and never deleted, so a connection thread still running while the process exits
    // can't meet a destroyed state.
    static AdminState* state = new AdminState();
    return *state;
}

// With proxy downloads on, the model holds the proxy the downloads are sent
// to (this server), added once, so it is on the list as an administrator
// would have set it up and can be changed or deleted like any other.
AdminState& StateOf(DevConnection& c) {
    AdminState& s = State();
    static bool selfAdded = false;
    // Covers selfAdded as well as the proxies. It is released on return, so the caller takes the
    // lock again for its own work and must not hold it on entry.
    std::lock_guard<std::mutex> guard(s.lock);
    if (c.Server().Faults().proxyDownloads && !selfAdded) {
        // Set for the life of the process rather than derived from the list, so a DevProxy that a
        // client deleted doesn't come back with the next request.
        selfAdded = true;
        uint32_t highest = 0;
        for (const std::string& bytes : s.proxies) highest = std::max(highest, AdminState::Load(bytes)->GetDBRecordID());
        CMOXProxyServerItem self;
        // One above the highest id in use: with only the seeded record 1 in the list, DevProxy
        // becomes record 2.
        self.SetDBRecordID(highest + 1);
        self.m_proxyName = "DevProxy";
        self.m_address = "127.0.0.1";
        self.m_port = static_cast<uint16_t>(c.Server().Port());
        s.proxies.push_back(AdminState::Store(self));
    }
    return s;
}

// ------------------------------------------------------------------ proxies

void HandleGetProxies(DevConnection& c, CZQRequest& request) {
    auto& get = static_cast<CMOXRequestGetProxyServerItemList&>(request);
    CMOXRequestGetProxyServerItemListResp response;
    // The response owns the list from here on; the plain pointer is only for filling it and is
    // valid as long as the response lives.
    CMOXProxyServerItemList* list = response.m_list.Adopt(new CMOXProxyServerItemList());
    AdminState& s = StateOf(c);
    {
        // Held only while the records are copied out. The reply is sent after the block, so a slow
        // client doesn't keep other connections waiting for the state.
        std::lock_guard<std::mutex> guard(s.lock);
        for (const std::string& bytes : s.proxies) {
            std::unique_ptr<CMOXProxyServerItem> item = AdminState::Load(bytes);
            // A server matches the name without regard to case.
            if (!get.m_proxyName.IsEmpty() && !SameFolded(item->m_proxyName, get.m_proxyName)) continue;
            // An empty name in the request lets every record through, and a name that matches
            // nothing gives an empty list, not an error.
            list->AddProxyServerItem(item.release());
        }
    }
    c.Reply(request, response);
}

void HandleChangeProxy(DevConnection& c, CZQRequest& request) {
    auto& change = static_cast<CMOXRequestChangeProxyServerItem&>(request);
    // May be null when the request carried no record, hence the check before the first use.
    const CMOXProxyServerItem* item = change.m_item.Get();
    if (!item || item->m_proxyName.IsEmpty()) {
        c.ReplyError(request, kStatusFailed, "No proxy server was sent.");
        return;
    }
    AdminState& s = StateOf(c);
    std::lock_guard<std::mutex> guard(s.lock);
    // One pass does three jobs: it finds the highest id for a new record, the position of the
    // record to change, and a clash of names. Nothing is modified until the pass is over, so a
    // refusal from inside it leaves the list as it was.
    uint32_t highest = 0;
    int at = -1;
    for (size_t i = 0; i < s.proxies.size(); ++i) {
        std::unique_ptr<CMOXProxyServerItem> stored = AdminState::Load(s.proxies[i]);
        highest = std::max(highest, stored->GetDBRecordID());
        if (!change.m_isNew && stored->GetDBRecordID() == item->GetDBRecordID()) at = static_cast<int>(i);
        // The record being changed is left out of the name check, otherwise saving it under its
        // own name, or with only the case altered, would be refused. A new record has no such
        // exception, whatever id it arrives with.
        const bool sameRecord = !change.m_isNew && stored->GetDBRecordID() == item->GetDBRecordID();
        if (!sameRecord && SameFolded(stored->m_proxyName, item->m_proxyName)) {
            c.ReplyError(request, kStatusFailed,
                         "A proxy server named " + Std(item->m_proxyName) + " already exists.");
            return;
        }
    }
    // The item belongs to the request and is reached through a const pointer, so the id and state
    // are set on a copy.
    std::unique_ptr<CMOXProxyServerItem> copy(item->Clone());
    if (change.m_isNew) {
        // The id the client sent is ignored for a new record. With records 1 and 2 held it becomes
        // 3; if 2 was deleted before, the new record gets 2 again, as ids follow the highest one
        // present.
        copy->SetDBRecordID(highest + 1);
        copy->m_connectionState = CMOXProxyServerItem::kNotConnected;
        s.proxies.push_back(AdminState::Store(*copy));
    } else {
        if (at < 0) {
            c.ReplyError(request, kStatusFailed, "The proxy server does not exist.");
            return;
        }
        // Replaces the whole stored record with what the client sent, its connection state
        // included; fields are not merged with the old ones.
        s.proxies[static_cast<size_t>(at)] = AdminState::Store(*copy);
    }
    DevReplyOk(c, request);
}

void HandleDeleteProxies(DevConnection& c, CZQRequest& request) {
    auto& remove = static_cast<CMOXRequestSetProxyServerItemDeleted&>(request);
    AdminState& s = StateOf(c);
    std::lock_guard<std::mutex> guard(s.lock);
    // The array counts its elements from 1, so the loop runs up to and including GetCount.
    for (uint32_t i = 1; i <= remove.m_recordIds.GetCount(); ++i) {
        const uint32_t id = remove.m_recordIds.GetUInt32At(i);
        auto it = std::find_if(s.proxies.begin(), s.proxies.end(), [id](const std::string& bytes) {
            // Ids exist only inside the stored bytes, so each comparison decodes a record. That is
            // affordable for a handful of proxies.
            return AdminState::Load(bytes)->GetDBRecordID() == id;
        });
        if (it == s.proxies.end()) {
            c.ReplyError(request, kStatusFailed, "The proxy server does not exist.");
            return;
        }
        s.proxies.erase(it);
    }
    DevReplyOk(c, request);
}

// ----------------------------------------------------------- shadow folders

bool Matches(const Shadow& sh, const std::string& repository, const std::string& branch) {
    return Fold(sh.repository) == Fold(repository) && Fold(sh.branch) == Fold(branch);
}

// Status 1 or 45 when the repository or branch is unknown to the repository
// model; 0 when both exist.
uint8_t CheckLocation(const std::string& repository, const std::string& branch, std::string& text) {
    DevRepository& repo = DevRepository::Instance();
    // The repository is tested first, so when both names are unknown the client hears about the
    // repository. It also means that MainlineOf below is asked only about a repository the model
    // knows.
    if (repo.Repos(repository, false).empty()) {
        text = "Invalid repository.";
        return kStatusInvalidRepository;
    }
    if (!repo.IsBranchOf(branch, repo.MainlineOf(repository))) {
        text = "Invalid branch.";
        return kStatusInvalidBranch;
    }
    // Callers test the result as a condition, so 0 has to stay the value for success; text is left
    // untouched in that case.
    return 0;
}

void HandleGetShadows(DevConnection& c, CZQRequest& request) {
    auto& get = static_cast<CMOXRequestGetShadowFolderStubList&>(request);
    const std::string repository = Std(get.m_repository), branch = Std(get.m_branch);
    CMOXRequestGetShadowFolderStubListResp response;
    CShadowFolderStubList* list = response.m_list.Adopt(new CShadowFolderStubList());
    AdminState& s = State();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        for (const Shadow& sh : s.shadows) {
            // Only when both names are empty are all folders listed. With one of them empty the
            // pair is still compared as it stands, so "Demo" with no branch matches none of the
            // seeded folders. An unknown repository is not refused here either: the list is just
            // empty.
            if (!(repository.empty() && branch.empty()) && !Matches(sh, repository, branch)) continue;
            auto* stub = new CShadowFolderStub(CZQString(sh.path.c_str()), CZQString(sh.repository.c_str()),
                                               sh.number, static_cast<FileDate>(sh.fileDate),
                                               static_cast<eEOLFormat>(sh.eolFormat), sh.recursive);
            stub->m_branch = sh.branch.c_str();
            list->AddShadowFolderStub(stub);
        }
    }
    c.Reply(request, response);
}

void HandleAddShadow(DevConnection& c, CZQRequest& request) {
    auto& add = static_cast<CMOXRequestAddShadowFolder&>(request);
    const std::string path = Std(add.m_shadowPath), repository = Std(add.m_repository), branch = Std(add.m_branch);
    std::string text;
    // The location, path and settings are checked before the lock is taken, as none of them needs
    // the state; only the search for an existing path does.
    if (const uint8_t status = CheckLocation(repository, branch, text)) {
        c.ReplyError(request, status, text);
        return;
    }
    // Testing for an empty path first keeps path[0] from being judged on a path that has no
    // characters.
    if (path.empty() || path[0] != '/') {
        c.ReplyError(request, kStatusFailed, "The shadow folder path must be a full path on the server.");
        return;
    }
    if (add.m_fileDate > 2 || add.m_eolFormat > 5) {
        c.ReplyError(request, kStatusFailed, "Invalid shadow folder settings.");
        return;
    }
    AdminState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    for (const Shadow& sh : s.shadows) {
        // An exact comparison, as paths on a Unix server differ by case. It keeps paths unique
        // across all repositories, so a path given to Select can match one folder at most.
        if (sh.path == path) {
            c.ReplyError(request, kStatusFailed, "The server directory " + path + " is already a shadow folder.");
            return;
        }
    }
    // Without an end-of-line format the server's default (Unix here) applies.
    const uint32_t eol = add.m_noEOLFormatGiven ? 1u : add.m_eolFormat;
    // The number is taken only here, after every check has passed, so refused requests use none
    // up.
    s.shadows.push_back({path, repository, branch, s.nextShadowNumber++, add.m_fileDate, eol, add.m_recursive != 0});
    s.SortShadows();
    DevReplyOk(c, request);
}

// The shadow folders a remove or update names: by path, or by repository
// and branch. False with the reply sent when they cannot be chosen.
bool Select(DevConnection& c, CZQRequest& request, AdminState& s, const std::string& path,
            const std::string& repository, const std::string& branch, bool all, std::vector<size_t>& chosen) {
    // A path, when given, decides alone and the repository and branch are ignored. Positions are
    // collected in ascending order, and they hold only while the caller keeps the lock and leaves
    // the list unchanged.
    for (size_t i = 0; i < s.shadows.size(); ++i) {
        const bool hit = path.empty() ? Matches(s.shadows[i], repository, branch) : s.shadows[i].path == path;
        if (hit) chosen.push_back(i);
    }
    if (chosen.empty()) {
        c.ReplyError(request, kStatusFailed, "No shadow folder was found.");
        return false;
    }
    // "Demo" and "Demo" match two seeded folders: with all set both positions are returned,
    // without it the request is refused and nothing is changed.
    if (chosen.size() > 1 && !all) {
        c.ReplyError(request, kStatusSeveral, "Several shadow folders match.");
        return false;
    }
    return true;
}

void HandleRemoveShadow(DevConnection& c, CZQRequest& request) {
    auto& remove = static_cast<CMOXRequestRemoveShadowFolder&>(request);
    const std::string path = Std(remove.m_shadowPath), repository = Std(remove.m_repository),
                      branch = Std(remove.m_branch);
    std::string text;
    // The location matters only when it is what selects the folders; with a path the names are not
    // looked at, so unknown ones are no reason to refuse.
    if (path.empty()) {
        if (const uint8_t status = CheckLocation(repository, branch, text)) {
            c.ReplyError(request, status, text);
            return;
        }
    }
    AdminState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    std::vector<size_t> chosen;
    if (!Select(c, request, s, path, repository, branch, remove.m_removeAllOfRepositoryAndBranch != 0, chosen))
        return;
    // Erases from the highest position down, so the positions still to come stay right. For chosen
    // {0, 1} of web, web2, dev, going upwards would erase web, then find dev at position 1 and
    // remove it in place of web2.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
        s.shadows.erase(s.shadows.begin() + static_cast<long>(*it));
    DevReplyOk(c, request);
}

void HandleUpdateShadow(DevConnection& c, CZQRequest& request) {
    auto& update = static_cast<CMOXRequestUpdateShadowFolder&>(request);
    const std::string path = Std(update.m_shadowPath), repository = Std(update.m_repository),
                      branch = Std(update.m_branch);
    std::string text;
    if (path.empty()) {
        if (const uint8_t status = CheckLocation(repository, branch, text)) {
            c.ReplyError(request, status, text);
            return;
        }
    }
    // A value is checked only when its changed flag is set, because an unflagged one is never
    // stored. Both checks come before any assignment, so an update is applied whole or not at all.
    if ((update.m_fileDateChanged && update.m_fileDate > 2) || (update.m_eolFormatChanged && update.m_eolFormat > 5)) {
        c.ReplyError(request, kStatusFailed, "Invalid shadow folder settings.");
        return;
    }
    AdminState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    std::vector<size_t> chosen;
    if (!Select(c, request, s, path, repository, branch, false, chosen)) return;
    // Passing false for all means that Select succeeded with exactly one position. The reference
    // stays valid because the lock is held and the vector isn't resized.
    Shadow& sh = s.shadows[chosen.front()];
    // Fields without their flag keep the stored value. None of the three is part of the sort
    // order, so the list needs no new sort.
    if (update.m_fileDateChanged) sh.fileDate = update.m_fileDate;
    if (update.m_eolFormatChanged) sh.eolFormat = update.m_eolFormat;
    if (update.m_recursiveChanged) sh.recursive = update.m_recursive != 0;
    DevReplyOk(c, request);
}

// --------------------------------------------------------------- server log

// "logentry COUNT LEVEL USER DATABASE TEXT": COUNT entries after those held,
// a minute apart from the last one's time, each of LEVEL by USER in DATABASE
// with TEXT (the text escapes; "%n" in it is the entry's number among them).
// The first directive replaces the built-in entries.
bool ApplyLogEntry(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    long count = 0, level = 0;
    std::string user, database;
    // The words are read in order, so a missing one or a COUNT that isn't a number fails here. The
    // state hasn't been touched yet, and a malformed first directive therefore leaves the built-in
    // entries in place.
    if (!(in >> count >> level >> user >> database) || count <= 0 || count > 100000)
        return error = "logentry needs COUNT (1 to 100000) LEVEL USER DATABASE TEXT", false;
    std::string text;
    std::getline(in, text);
    // Reading DATABASE stops at the space after it, which getline then returns as part of the
    // text. Only that one separator is dropped; further leading spaces belong to the text.
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    text = DevUnescape(text);
    AdminState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // Guarded by the state's lock. It is remembered apart from the log being empty, so that later
    // directives add to the entries of earlier ones instead of clearing them.
    static bool seeded = false;
    if (!seeded) s.log.clear();
    seeded = true;
    CVRDateTime when;
    when.SetDateTime(2021, 3, 1, 8, 0, 0);
    uint32_t id = 1;
    // A first directive with COUNT 3 makes ids 1 to 3 at 08:00, 08:01 and 08:02; the next one goes
    // on with id 4 at 08:03. With an empty log, numbering and time start from the beginning.
    if (!s.log.empty()) {
        when = s.log.back().when;
        when.IncrementBySeconds(60);
        id = s.log.back().id + 1;
    }
    // Two counters run side by side: i starts at 1 for each directive and replaces "%n", while id
    // goes on through the whole log.
    for (long i = 1; i <= count; ++i, ++id) {
        LogEntry e;
        e.id = id;
        e.when = when;
        e.level = static_cast<int16_t>(level);
        e.message = text;
        // Searches from the start after each replacement until no "%n" is left. It ends because
        // the digits put in can't form a new "%n".
        for (size_t at; (at = e.message.find("%n")) != std::string::npos;) e.message.replace(at, 2, std::to_string(i));
        e.errorNumber = static_cast<int32_t>(id);
        e.database = database;
        e.user = user;
        s.log.push_back(e);
        when.IncrementBySeconds(60);
    }
    return true;
}

// The constant exists for its initialiser, which adds the directive during static initialisation,
// before main reads any arguments.
const bool gLogEntryDirective = DevRepository::AddDirective("logentry", ApplyLogEntry);


void HandleGetLog(DevConnection& c, CZQRequest& request) {
    auto& get = static_cast<CMOXGetFilteredServerLog&>(request);
    if (get.m_filterKind > 2) {
        c.ReplyError(request, kStatusFailed, "Unknown log filter " + std::to_string(get.m_filterKind) + ".");
        return;
    }
    if (get.m_sortKind < 1 || get.m_sortKind > 6) {
        c.ReplyError(request, kStatusFailed, "Unknown sort field " + std::to_string(get.m_sortKind) + ".");
        return;
    }
    // Pages count from 0. A page size of 0 must not get past this point: the loop over the page
    // dates below advances by that size and would never end.
    if (get.m_pageIndex < 0 || get.m_entriesPerPage <= 0) {
        c.ReplyError(request, kStatusFailed, "Invalid log page.");
        return;
    }
    AdminState& s = State();
    // Matching entries are copied under the lock, and the sorting and the reply work on the copies
    // after it is released.
    std::vector<LogEntry> rows;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        const auto filter = static_cast<CZQLogMessageFilteredList::LogFilterType>(get.m_filterKind);
        for (const LogEntry& e : s.log)
            if (CZQLogMessageFilteredList::PassesLevelFilter(e.level, static_cast<int16_t>(get.m_level), filter))
                rows.push_back(e);
    }
    const int16_t kind = get.m_sortKind;
    const bool ascending = get.m_ascending != 0;
    std::stable_sort(rows.begin(), rows.end(), [kind, ascending](const LogEntry& a, const LogEntry& b) {
        int order = 0;
        switch (kind) {
            case 1: order = a.when < b.when ? -1 : (b.when < a.when ? 1 : 0); break;
            case 2: order = a.level < b.level ? -1 : (a.level > b.level ? 1 : 0); break;
            case 3: order = a.errorNumber < b.errorNumber ? -1 : (a.errorNumber > b.errorNumber ? 1 : 0); break;
            case 4: order = a.message.compare(b.message); break;
            case 5: order = Fold(a.database).compare(Fold(b.database)); break;
            default: order = Fold(a.user).compare(Fold(b.user)); break;
        }
        // Entries equal in the chosen field are ordered by id, so their order is the same for
        // every request and a row doesn't move between pages. The direction is applied afterwards,
        // so a descending sort reverses these ties as well.
        if (order == 0) order = a.id < b.id ? -1 : 1;
        return ascending ? order < 0 : order > 0;
    });
    CMOXGetFilteredServerLogResp response;
    // Counts the entries that passed the filter, not those on this page, so that the client can
    // work out the number of pages.
    response.m_totalRecords = static_cast<uint32_t>(rows.size());
    response.m_pageIndex = get.m_pageIndex;
    response.m_entriesPerPage = get.m_entriesPerPage;
    const size_t size = static_cast<size_t>(get.m_entriesPerPage);
    // One date for each page, that of its first row in the current sort. 45 rows at 20 a page give
    // the dates of rows 0, 20 and 40; sorted by ascending date, the built-in log yields 08:00,
    // 08:20 and 08:40.
    for (size_t first = 0; first < rows.size(); first += size)
        response.m_pageDates.AddDateTime(new CVRDateTime(rows[first].when));
    // Page 2 at 20 a page begins at row 40 and, with 45 rows, holds the last five. A page beyond
    // the end is answered with no entries rather than an error.
    const size_t begin = static_cast<size_t>(get.m_pageIndex) * size;
    for (size_t i = begin; i < rows.size() && i < begin + size; ++i) {
        auto* entry = new CZQLogMessage();
        entry->SetDBRecordID(rows[i].id);
        entry->m_logDate = rows[i].when;
        entry->m_level = rows[i].level;
        entry->m_message = rows[i].message.c_str();
        entry->m_errorNumber = rows[i].errorNumber;
        entry->m_database = rows[i].database.c_str();
        entry->m_user = rows[i].user.c_str();
        response.m_entries.AddLogMessageToList(entry);
    }
    c.Reply(request, response);
}

// The entries between two date-times (either unset: no bound) that pass the
// level filter, oldest first.
void HandleLogByRange(DevConnection& c, CZQRequest& request) {
    auto& get = static_cast<CMOXRequestGetFilteredLogByDateTimeRange&>(request);
    if (get.m_filterKind < 0 || get.m_filterKind > 2)
        return (void)c.ReplyError(request, kStatusFailed, "Unknown log filter " + std::to_string(get.m_filterKind) + ".");
    AdminState& s = State();
    std::vector<LogEntry> rows;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        const auto filter = static_cast<CZQLogMessageFilteredList::LogFilterType>(get.m_filterKind);
        for (const LogEntry& e : s.log) {
            // Both bounds are inclusive: an entry whose time equals m_from or m_to is kept.
            if (get.m_from.IsDateTimeSet() && e.when < get.m_from) continue;
            if (get.m_to.IsDateTimeSet() && get.m_to < e.when) continue;
            if (CZQLogMessageFilteredList::PassesLevelFilter(e.level, static_cast<int16_t>(get.m_level), filter))
                rows.push_back(e);
        }
    }
    // A stable sort, so entries of the same time stay in the order the log holds them.
    std::stable_sort(rows.begin(), rows.end(), [](const LogEntry& a, const LogEntry& b) { return a.when < b.when; });
    CMOXRequestGetFilteredLogByDateTimeRangeResp response;
    // Cut into batches: the next one starts at the first entry left out (a
    // batch never splits entries of one time, so no entry comes twice).
    const uint32_t cut = c.Server().Faults().logRangeCut;
    if (cut && rows.size() > cut) {
        // Moves the cut back until it falls between two different times. With a cut of 2 and times
        // 08:00, 08:01, 08:01, 08:02, keep goes from 2 to 1: only 08:00 is sent, and the next
        // batch starts at 08:01 with both its entries. If keep reaches 0, the first entries all
        // share one time, and the rows go out uncut with no resume time.
        size_t keep = cut;
        while (keep > 0 && !(rows[keep - 1].when < rows[keep].when)) --keep;
        if (keep > 0) {
            // Read before the resize, which destroys the row that it comes from.
            response.m_resumeFrom = rows[keep].when;
            rows.resize(keep);
        }
    }
    for (const LogEntry& row : rows) {
        auto* entry = new CZQLogMessage();
        entry->SetDBRecordID(row.id);
        entry->m_logDate = row.when;
        entry->m_level = row.level;
        entry->m_message = row.message.c_str();
        entry->m_errorNumber = row.errorNumber;
        entry->m_database = row.database.c_str();
        entry->m_user = row.user.c_str();
        response.m_entries.AddLogMessageToList(entry);
    }
    c.Reply(request, response);
}

void HandleClearLog(DevConnection& c, CZQRequest& request) {
    auto& clear = static_cast<CMOXClearServerLog&>(request);
    // Without this check a request that names neither everything nor a time would go on to compare
    // entries with an unset date-time.
    if (!clear.m_deleteAll && !clear.m_cutOff.IsDateTimeSet()) {
        c.ReplyError(request, kStatusFailed, "No time was given to delete log entries before.");
        return;
    }
    AdminState& s = State();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (clear.m_deleteAll) {
            s.log.clear();
        } else {
            const CVRDateTime cutOff = clear.m_cutOff;
            // Removes what is strictly older than the cut-off. With 08:10 on the built-in log,
            // entries 1 to 10 go and entry 11, logged at 08:10 itself, stays.
            s.log.erase(std::remove_if(s.log.begin(), s.log.end(),
                                       [&cutOff](const LogEntry& e) { return e.when < cutOff; }),
                        s.log.end());
        }
    }
    DevReplyOk(c, request);
}

// ---------------------------------------------------------------- mail queue

// The queued mail as the server's mail message list.
void FillMailList(const std::vector<QueuedMail>& mail, CZQMailMessageList& list) {
    // Reads the queue without locking, so the caller holds the state's lock. The sender, body and
    // error text are the same for every message, and the time of the last attempt doubles as the
    // send date.
    for (const QueuedMail& m : mail) {
        auto message = std::make_unique<CZQMailMessage>();
        message->SetDBRecordID(m.id);
        message->m_sender = "devserver";
        message->m_subject = CZQString(m.subject.c_str());
        message->m_body = "Body of the message.";
        message->m_attempts = static_cast<int16_t>(m.attempts);
        message->m_lastAttempt = m.lastAttempt;
        message->m_sendDate = m.lastAttempt;
        message->m_lastError = "Could not connect to the mail server.";
        for (const MailRecipient& r : m.recipients) {
            message->AddRecipient(new CZQMailRecipient(CZQString(r.name.c_str()), CZQString(r.address.c_str()),
                                                       CZQMailRecipient::kInternet, static_cast<short>(r.kind)));
        }
        // The message stays in the unique_ptr until its recipients are added, then ownership
        // passes to the list.
        list.AddMailMessage(message.release());
    }
}

void HandleMailList(DevConnection& c, CZQRequest& request) {
    CZQRequestMailListResp response;
    CZQMailMessageList* list = response.m_messages.Adopt(new CZQMailMessageList());
    AdminState& s = State();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        FillMailList(s.mail, *list);
    }
    c.Reply(request, response);
}

void HandleMailProcess(DevConnection& c, CZQRequest& request) {
    auto& process = static_cast<CZQRequestMailProcess&>(request);
    const CAdvDynamicArray* ids = process.m_messageIds.Get();
    AdminState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    std::vector<uint32_t> wanted;
    // First pass: all ids are looked up before anything is changed, so one unknown id refuses the
    // request with the queue intact. A request without an id array skips the loop and is answered
    // as done.
    for (uint32_t i = 1; ids && i <= ids->GetCount(); ++i) {
        const uint32_t id = ids->GetUInt32At(i);
        const bool known = std::any_of(s.mail.begin(), s.mail.end(), [id](const QueuedMail& m) { return m.id == id; });
        if (!known) {
            c.ReplyError(request, kStatusFailed, "Message " + std::to_string(id) + " is not in the mail queue.");
            return;
        }
        wanted.push_back(id);
    }
    // Second pass: carries out the deletion or the retry. The lock has been held since the lookup,
    // so no other connection can have removed a message in between.
    for (uint32_t id : wanted) {
        auto it = std::find_if(s.mail.begin(), s.mail.end(), [id](const QueuedMail& m) { return m.id == id; });
        if (process.m_delete) {
            s.mail.erase(it);
        } else {
            // There is no mail server here: the new attempt fails too.
            ++it->attempts;
            // A fixed time, later than both seeded attempts, so repeated runs give the same
            // listing. A retry of message 7 takes its attempts from 2 to 3.
            it->lastAttempt.SetDateTime(2021, 3, 3, 6, 0, 0);
        }
    }
    DevReplyOk(c, request);
}

}  // namespace

// Declared ahead because the registration below names the function before its definition.
void RegisterServerAdminHandlers(DevServer& server);

// Runs during static initialisation and adds the group to those that a DevServer installs when it
// is built, so no other source has to call it.
DEV_REGISTER_HANDLERS(RegisterServerAdminHandlers);

// Each handler casts the request to its own class without a check, so the type registered must be
// that of the class the handler expects; a mismatched pair would compile and then read the wrong
// object. All of them require the connection's session id.
void RegisterServerAdminHandlers(DevServer& server) {
    server.Register(CMOXRequestGetProxyServerItemList::kType, true, HandleGetProxies);
    server.Register(CMOXRequestChangeProxyServerItem::kType, true, HandleChangeProxy);
    server.Register(CMOXRequestSetProxyServerItemDeleted::kType, true, HandleDeleteProxies);
    server.Register(CMOXRequestGetShadowFolderStubList::kType, true, HandleGetShadows);
    server.Register(CMOXRequestAddShadowFolder::kType, true, HandleAddShadow);
    server.Register(CMOXRequestRemoveShadowFolder::kType, true, HandleRemoveShadow);
    server.Register(CMOXRequestUpdateShadowFolder::kType, true, HandleUpdateShadow);
    server.Register(CMOXGetFilteredServerLog::kType, true, HandleGetLog);
    server.Register(CMOXClearServerLog::kType, true, HandleClearLog);
    server.Register(CMOXRequestGetFilteredLogByDateTimeRange::kType, true, HandleLogByRange);
    server.Register(CZQRequestMailList::kType, true, HandleMailList);
    server.Register(CZQRequestMailProcess::kType, true, HandleMailProcess);
}
