// Handlers for branch changes: security mode (1607), freeze and unfreeze
// (1616, 1617), owner or type of a workspace branch (1637) and attribute
// bits with the branch notes (1681). Branches must exist in the seeded repository; what the
// changes set is kept here, per mainline and branch, in memory. A frozen
// branch cannot be frozen again (status 123, as the server answers an action
// on a frozen branch), nor an unfrozen one unfrozen (status 16), so that
// tests can read back what a change did.
#include "devserver/DevBranchHandlers.h"

#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "devserver/DevBranchLifecycleHandlers.h"
#include "devserver/DevMainlineOptions.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "devserver/DevUsers.h"
#include "protocol/CMOXRequestBranchAttributes.h"
#include "records/CMOXBranch.h"
#include "records/CMOXEvent.h"
#include "records/CMOXUserDetail.h"
#include "records/MOXCmdStatus.h"

// Each handler checks the request's class, lets Locate turn path and branch into one folded key,
// and then changes the state held under that key while it holds the lock of one process-wide
// State. Held makes an entry on first use from the seeded flags. Refusals leave the held settings
// as they were. DevGetBranchChanges is the way out for other code: it reads the same entries and
// makes none.
void RegisterBranchHandlers(DevServer& server);

namespace {

constexpr uint8_t kStatusMainlineNotFound = kCmdStatusInvalidRepository;
constexpr uint8_t kStatusBadRequest = kCmdStatusInvalidParameter;
constexpr uint8_t kStatusGeneral = kCmdStatusGeneralError;
constexpr uint8_t kStatusFrozen = kCmdStatusFrozenBranchAction;
constexpr uint8_t kStatusBranchNotFound = kCmdStatusInvalidBranch;
constexpr uint8_t kStatusWorkspaceAncestors = kCmdStatusWorkspaceAncestors;
constexpr uint32_t kFrozen = 0x1;
constexpr uint32_t kCaseSensitive = 0x20;
// The bits a client may change.
constexpr uint32_t kChangeable = 0x1 | 0x4 | 0x8 | 0x10 | 0x20 | 0x80;

struct BranchState {
    uint32_t flags = 0;
    uint32_t security = 0;
    uint32_t copiedFrom = 0;
    bool baseline = false;
    // Empty until an owner change is made here; until then the owner named by the client counts as
    // the old one.
    std::string owner;
    // Tells notes that were set to an empty text from notes that were never set.
    bool notesSet = false;
    std::string notes;
};

struct State {
    std::mutex lock;
    std::map<std::string, BranchState> branches;  // folded mainline|branch
};

State& Branches() {
    static State* state = new State();
    return *state;
}

// The held state of a branch (s locked), made with the branch's seeded
// attribute bits the first time.
BranchState& Held(State& s, const std::string& key) {
    auto it = s.branches.find(key);
    if (it != s.branches.end()) return it->second;
    BranchState& made = s.branches[key];
    // The key is cut at the first bar: "main|dev" asks for the seeded flags of "dev". The lookup
    // above keeps later calls from overwriting changed flags with the seed.
    made.flags = DevRepository::Instance().SeedBranchFlags(key.substr(key.find('|') + 1));
    return made;
}

// The seeded mainline of the branch, or an error reply (false).
bool Locate(DevConnection& c, CZQRequest& request, const std::string& path, const std::string& branch,
            std::string& mainline, std::string& key) {
    DevRepository& model = DevRepository::Instance();
    // Any path inside the mainline will do. When this function gives false it has already replied,
    // so the caller must return without a second reply.
    mainline = model.MainlineOf(path);
    if (mainline.empty()) {
        c.ReplyError(request, kStatusMainlineNotFound, "Mainline not found.");
        return false;
    }
    if (branch.empty() || !model.IsBranchOf(branch, mainline)) {
        c.ReplyError(request, kStatusBranchNotFound, "Branch not found.");
        return false;
    }
    // Both names are folded, so requests that differ only in case reach the same entry.
    // DevGetBranchChanges builds its key the same way and has to stay in step.
    key = DevRepository::Fold(mainline) + "|" + DevRepository::Fold(branch);
    return true;
}

void HandleSetBranchProperties(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestSetBranchProperties*>(&request);
    if (!ask || !ask->IsComplete()) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    std::string mainline, key;
    if (!Locate(c, request, DevText(ask->m_mainline), DevText(ask->m_branch), mainline, key)) return;
    if (ask->m_setSecurity) {
        // Both modes are checked before anything is stored, so a refused request changes neither
        // the security nor the options.
        if (ask->m_branchSecurity > 2 || ask->m_initialSecurity > 2)
            return (void)c.ReplyError(request, kStatusBadRequest, "Unknown security mode.");
        const bool isMainline = DevRepository::Fold(mainline) == DevRepository::Fold(DevText(ask->m_branch));
        // Branch security 2 always takes from the parent, 1 only together with initial security 1.
        // On a mainline the pair 1 and 1 is therefore refused, while 1 and 0 passes.
        const bool fromParent = ask->m_branchSecurity == 2 || (ask->m_branchSecurity == 1 && ask->m_initialSecurity == 1);
        if (isMainline && fromParent)
            return (void)c.ReplyError(request, kStatusGeneral, "A mainline branch has no parent branch.");
        State& s = Branches();
        // The lock ends with this block, so the options below are stored without it.
        std::lock_guard<std::mutex> guard(s.lock);
        BranchState& b = Held(s, key);
        b.security = ask->m_branchSecurity;
        b.copiedFrom = ask->m_initialSecurity;
    }
    if (ask->m_setOptions && ask->GetOptions()) DevStoreMainlineOptions(mainline, *ask->GetOptions());
    DevReplyOk(c, request);
}

void HandleFreeze(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestFreezeBranch*>(&request);
    if (!ask) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    std::string mainline, key;
    if (!Locate(c, request, DevText(ask->m_mainline), DevText(ask->m_branch), mainline, key)) return;
    // The handler is registered for both request types, and only the type number tells them apart.
    const bool freeze = request.GetRequestType() == CMOXRequestFreezeBranch::kType;
    State& s = Branches();
    std::lock_guard<std::mutex> guard(s.lock);
    BranchState& b = Held(s, key);
    // Refuses when the branch is already in the wanted state: flags 0x21 have the frozen bit, so a
    // freeze fails and an unfreeze goes on to leave 0x20. Test and change happen under one lock,
    // so of two freezes at the same time only one succeeds.
    if (((b.flags & kFrozen) != 0) == freeze)
        return (void)c.ReplyError(request, freeze ? kStatusFrozen : kStatusGeneral,
                                  freeze ? "The branch is already frozen." : "The branch is not frozen.");
    b.flags = freeze ? (b.flags | kFrozen) : (b.flags & ~kFrozen);
    DevReplyOk(c, request);
}

void HandleSetBranchAttributes(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestSetBranchAttributes*>(&request);
    if (!ask) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    // A branch named by its record id (0: the mainline) in the mainline of
    // the repository path.
    std::string branchName = DevText(ask->m_branch);
    // A name wins over an id. The mark for no id is kNoId and not 0, because 0 is an id in its own
    // right. If the name stays empty, Locate refuses the request.
    if (branchName.empty() && ask->m_branchId != CMOXRequestSetBranchAttributes::kNoId)
        branchName = DevBranchNameById(DevRepository::Instance().MainlineOf(DevText(ask->m_mainline)),
                                       ask->m_branchId, c);
    std::string mainline, key;
    if (!Locate(c, request, DevText(ask->m_mainline), branchName, mainline, key)) return;
    // Only the mask is checked; value bits outside it have no effect in the change below.
    if (ask->m_mask & ~kChangeable)
        return (void)c.ReplyError(request, kStatusBadRequest, "These attributes cannot be changed.");
    const bool isMainline = DevRepository::Fold(mainline) == DevRepository::Fold(branchName);
    if ((ask->m_mask & kCaseSensitive) && !isMainline)
        return (void)c.ReplyError(request, kStatusBadRequest, "Case sensitivity applies to mainlines only.");
    State& s = Branches();
    std::lock_guard<std::mutex> guard(s.lock);
    BranchState& b = Held(s, key);
    // Takes the masked bits from the request and keeps the others: flags 0x21 with mask 0x24 and
    // values 0x04 become 0x05.
    b.flags = (b.flags & ~ask->m_mask) | (ask->m_values & ask->m_mask);
    // An empty comment that was given clears the notes, and a missing one leaves them as they are.
    if (ask->m_commentGiven) {
        b.notes = DevText(ask->m_comment);
        b.notesSet = true;
    }
    DevReplyOk(c, request);
}

// The workspace branches made through 1565 above the branch, nearest first,
// that were not made baselines since (s locked).
std::vector<std::string> WorkspaceAncestors(DevConnection& c, const std::string& mainline, const std::string& branch,
                                            const State& s) {
    CMOXBranchList made;
    DevAppendCreatedBranches(mainline, c.m_user, false, true, made, &c);
    // The pointer that find returns is used only while made lives; the names that leave this
    // function are copied into strings.
    auto find = [&made](auto matches) -> const CMOXBranch* {
        for (uint32_t i = 1; i <= made.GetCount(); ++i)
            if (const CMOXBranch* b = made.FetchMOXBranchAt(i); b && matches(*b)) return b;
        return nullptr;
    };
    std::vector<std::string> out;
    const CMOXBranch* at =
        find([&](const CMOXBranch& b) { return DevRepository::Fold(DevText(b.m_name)) == DevRepository::Fold(branch); });
    // A branch that is not in the list gives an empty result. The size test ends the walk should
    // the parent ids form a circle.
    while (at && out.size() <= made.GetCount()) {
        const uint32_t parent = at->m_parentBranchID;
        at = find([&](const CMOXBranch& b) { return b.GetDBRecordID() == parent; });
        // The walk ends at the first parent that is not in the list or is of another type, so
        // workspace branches above such a parent are not reported.
        if (!at || at->m_type != 0) break;
        auto held = s.branches.find(DevRepository::Fold(mainline) + "|" + DevRepository::Fold(DevText(at->m_name)));
        // The list does not know of changes made here, so the held state is asked as well. The
        // lookup uses find and makes no entry.
        if (held != s.branches.end() && held->second.baseline) break;
        out.push_back(DevText(at->m_name));
    }
    return out;
}

// The name of the user with the record id; empty when none has it.
std::string UserNameById(DevConnection& c, uint32_t id) {
    std::string name;
    DevForEachUser(c, [&](const CMOXUserDetail& user) {
        if (user.GetDBRecordID() == id) name = DevText(user.m_userName);
    });
    return name;
}

void HandleChangeBranchType(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestChangeBranchType*>(&request);
    if (!ask) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    // The branch and the owners come by name (the command line) or by
    // record id alone (the desktop).
    std::string branch = DevText(ask->m_branch);
    // The names are worked out before the lock is taken, and an id counts only when its name is
    // empty.
    if (branch.empty() && ask->m_branchId != CMOXRequestChangeBranchType::kNoId)
        branch = DevBranchNameById(DevRepository::Instance().MainlineOf(DevText(ask->m_repository)),
                                   ask->m_branchId, c);
    std::string currentOwner = DevText(ask->m_currentOwner);
    if (currentOwner.empty() && ask->m_currentOwnerId != CMOXRequestChangeBranchType::kNoId)
        currentOwner = UserNameById(c, ask->m_currentOwnerId);
    std::string newOwner = DevText(ask->m_newOwner);
    if (newOwner.empty() && ask->m_newOwnerId != CMOXRequestChangeBranchType::kNoId)
        newOwner = UserNameById(c, ask->m_newOwnerId);
    std::string mainline, key;
    if (!Locate(c, request, DevText(ask->m_repository), branch, mainline, key)) return;
    if (DevRepository::Fold(mainline) == DevRepository::Fold(branch))
        return (void)c.ReplyError(request, kStatusGeneral, "A mainline branch is not a workspace branch.");
    State& s = Branches();
    // Held until the reply, so that the ancestors found below cannot change before they are made
    // baselines.
    std::lock_guard<std::mutex> guard(s.lock);
    BranchState& b = Held(s, key);
    // No handler here clears this flag, so a branch that became a baseline can no longer change
    // its type or owner.
    if (b.baseline) return (void)c.ReplyError(request, kStatusGeneral, "The branch is not a workspace branch.");
    DevBranchEvent event;
    event.user = c.m_user;
    event.comment = DevText(ask->m_comment);
    event.when = static_cast<int64_t>(std::time(nullptr));
    // The owner stored here wins over the one the client sent. It has to be read before the new
    // owner replaces it below.
    event.oldOwner = b.owner.empty() ? currentOwner : b.owner;
    if (ask->m_makeBaseline) {
        // Workspace branches above it become baselines with it, when asked.
        const std::vector<std::string> above = WorkspaceAncestors(c, mainline, branch, s);
        // The refusal comes before any flag is set, so either the whole chain is changed or
        // nothing. The nearest ancestor stands first and is the one named in the reply.
        if (!above.empty() && !ask->m_includeRelated)
            return (void)c.ReplyError(request, kStatusWorkspaceAncestors,
                                      "The branch has workspace branches above it: " + above.front() + ".");
        // Held may add entries to the map in this loop. A std::map keeps its references valid
        // then, so b can still be used afterwards.
        for (const std::string& name : above)
            Held(s, DevRepository::Fold(mainline) + "|" + DevRepository::Fold(name)).baseline = true;
        b.baseline = true;
        event.type = kMOXEventBranchTypeChange;
        event.oldType = 0;
        event.newType = 1;
    } else {
        // Also reached when the client sent an id that no user has, since UserNameById then gives
        // an empty name.
        if (newOwner.empty()) return (void)c.ReplyError(request, kStatusBadRequest, "No new owner.");
        std::string stored;
        if (!c.Server().Model().FindUser(newOwner, &stored, nullptr))
            return (void)c.ReplyError(request, kCmdStatusUnknownUser, "Unknown user.");
        // The name that FindUser gave back is stored, not the one from the request.
        b.owner = stored;
        event.type = kMOXEventBranchOwnerChange;
        event.newOwner = stored;
    }
    // Reached only after a change was made; every refusal has returned before, so no event tells
    // of a change that did not happen.
    DevRecordBranchEvent(mainline, branch, event);
    DevReplyOk(c, request);
}

}  // namespace

// Takes the lock itself, so it must not be called by code that already holds it. False means that
// no state is held and no seeded flag is set; out is filled with defaults even then. A branch with
// seeded flags gives true although nobody has changed it.
bool DevGetBranchChanges(const std::string& mainline, const std::string& branch, DevBranchChanges& out) {
    State& s = Branches();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.branches.find(DevRepository::Fold(mainline) + "|" + DevRepository::Fold(branch));
    if (it == s.branches.end()) {
        out = DevBranchChanges();
        out.flags = DevRepository::Instance().SeedBranchFlags(branch);
        return out.flags != 0;
    }
    out.flags = it->second.flags;
    out.security = it->second.security;
    out.baseline = it->second.baseline;
    out.notesSet = it->second.notesSet;
    out.notes = it->second.notes;
    return true;
}

void RegisterBranchHandlers(DevServer& server) {
    server.Register(CMOXRequestSetBranchProperties::kType, true, HandleSetBranchProperties);
    server.Register(CMOXRequestFreezeBranch::kType, true, HandleFreeze);
    server.Register(CMOXRequestUnfreezeBranch::kType, true, HandleFreeze);
    server.Register(CMOXRequestSetBranchAttributes::kType, true, HandleSetBranchAttributes);
    server.Register(CMOXRequestChangeBranchType::kType, true, HandleChangeBranchType);
}

DEV_REGISTER_HANDLERS(RegisterBranchHandlers);
