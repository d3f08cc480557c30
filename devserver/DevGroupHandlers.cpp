// Security groups kept in memory, and the rights they give their members: add and change (1542), remove (1543), list
// (1544) and list summaries (1729), a group with its repository security
// (1604) and saving it (1605: a detail with the new-record id makes the
// group, a stored one is found by its record id and may be renamed), copy (1794, as "Copy of NAME") and rename
// (1795).
// One group is there from the start: "Reviewers" (Users Retrieve and Files
// Get and CheckIn/Out, member Carl) with a repository-wide entry on
// Demo/src and an entry for the mainline branch (id 0) on Demo/docs. User
// names map to the record ids of the server's one user list. Seed lines add
// groups and their entries:
//
//   group NAME USERS COMMANDS         a group (made when missing) with the
//                                     users (comma list; names of no user
//                                     are left out) and the commands it
//                                     grants (comma list of ids, "-": none)
//   grouprepo NAME BRANCH PATH MASK   an entry of the group's repository
//                                     security: BRANCH a branch record id or
//                                     "all", MASK the permission bits
//
// The repository security a user holds (sent at logon and on request) is
// built here too: the administrator and a user in no group hold every
// permission from each mainline's root; a member holds the entries of their
// groups, where the granted commands decide for a path without one.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/DevCacheStamps.h"
#include "devserver/DevLookupHandlers.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "devserver/DevUsers.h"
#include "protocol/CMOXRequestSecurityGroup.h"
#include "records/CMOXBranch.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXSecurityGroup.h"
#include "records/MOXCmdStatus.h"

// Keeps security groups in one shared state behind a mutex, and answers both the requests that
// change them and the questions about what a user may do. Seed directives can add to that state
// before any member name can be resolved, so the names wait there until a rights question arrives
// with a connection. A changing handler casts its request, asks DevRefusedWithoutRight and then
// takes the state lock; the order matters because the rights check locks the same non-recursive
// mutex. Under the lock it finishes its checks before touching a group, so a refused request
// leaves the groups as they were.
void RegisterGroupHandlers(DevServer& server);

namespace {

// The first --user is the server's administrator, whatever its groups.
constexpr uint32_t kAdministratorId = 2;
// Security command ids of the group commands.
constexpr uint32_t kAddGroup = 21, kEditGroup = 23, kDeleteGroup = 24;

// One line of a group's repository security. The branch id is a branch's record id, with 0 for the
// mainline branch, or kMOXAllBranchesID for an entry that holds in whichever branch has none of
// its own. The path keeps its spelling and is folded where it is compared.
struct Entry {
    uint32_t branchId;
    std::string path;
    uint32_t permissions;
};

// Commands and users behave as sets although they are vectors: additions go through AddUnique, so
// an id appears once and the order of adding is kept. Entries are a plain list and may name the
// same branch and path twice; DevAddRepositorySecurity joins such doubles.
struct Group {
    uint32_t id = 0;
    std::string name;
    std::string description;
    std::string notes;
    std::vector<uint32_t> commands;
    std::vector<uint32_t> users;
    std::vector<Entry> entries;
};

// The lock guards the three members below it. Names are told apart by their folded form, and the
// handlers that create or rename a group look for a clash with Find first.
struct GroupState {
    std::mutex lock;
    std::vector<Group> groups;
    // Starts at 2 because the constructor uses 1. It only counts up, so the id of a removed group
    // is not handed out again and a seeded member still waiting for that group cannot land in
    // another one.
    uint32_t nextId = 2;
    // Members named by seed lines, made ids once a connection knows the
    // users: group id and user name.
    std::vector<std::pair<uint32_t, std::string>> seededMembers;

    GroupState() {
        Group seeded;
        seeded.id = 1;
        seeded.name = "Reviewers";
        seeded.description = "Reads and reviews";
        seeded.notes = "Seeded group";
        seeded.commands = {13, 27, 28};
        seeded.users = {3};
        seeded.entries = {{kMOXAllBranchesID, "Demo/src", 0x1 | 0x8 | 0x80},
                          {0, "Demo/docs", 0x1 | 0x2 | 0x8 | 0x10}};
        groups.push_back(seeded);
    }

    // Call with the lock held, and drop the pointer before groups are added or removed: it points
    // into the vector, which may move or shift its elements then.
    Group* Find(const std::string& name) {
        const std::string folded = DevRepository::Fold(name);
        for (Group& g : groups)
            if (DevRepository::Fold(g.name) == folded) return &g;
        return nullptr;
    }
};

// Built on first use, so the order in which source files set up their statics does not matter. It
// is not destroyed at exit, which keeps it usable for threads still running then.
GroupState& State() {
    static GroupState* state = new GroupState();
    return *state;
}

// 0 for a name that is no user.
uint32_t UserId(DevConnection& c, const std::string& name) {
    const uint32_t id = DevUserId(c, name);
    return id == 0xFFFFFFFFu ? 0 : id;
}

void AddUnique(std::vector<uint32_t>& values, uint32_t v) {
    for (uint32_t x : values)
        if (x == v) return;
    values.push_back(v);
}

// Empty items are dropped, so "13,,27," gives "13" and "27", and an empty text gives an empty
// list.
std::vector<std::string> CommaList(const std::string& text) {
    std::vector<std::string> items;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) items.push_back(item);
    return items;
}

// A number in decimal or, with "0x", in hex; false for anything else.
bool SeedNumber(const std::string& text, uint32_t& value) {
    if (text.empty()) return false;
    size_t used = 0;
    try {
        // Base 0 lets the prefix choose the base: "27" and "0x1B" both give 27, and a leading zero
        // means octal, so "010" gives 8. Text that does not start with a number, or a number too
        // large for unsigned long, throws and ends in the catch below.
        const unsigned long v = std::stoul(text, &used, 0);
        // stoul stops at the first character it cannot use, so comparing the used length refuses
        // "12x". The second test matters where unsigned long has 64 bits and could hold more than
        // the 32-bit result.
        if (used != text.size() || v > 0xFFFFFFFFul) return false;
        value = static_cast<uint32_t>(v);
    } catch (...) {
        return false;
    }
    return true;
}

// Under the state lock.
Group& FindOrMake(GroupState& state, const std::string& name) {
    if (Group* held = state.Find(name)) return *held;
    Group made;
    made.id = state.nextId++;
    made.name = name;
    state.groups.push_back(made);
    return state.groups.back();
}

// Seed lines for one group add up. After "group Testers ann 13" and "group Testers bob 13,0x1B"
// the group grants 13 and 27 and has two names waiting. The command ids are parsed before the
// state is touched, so a bad id neither makes the group nor grants part of the list.
bool ApplyGroup(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    std::string name, users, commands, extra;
    // The extra word must fail to read, which turns a name with an unescaped space into an error
    // instead of shifting the fields. The comma operator sets the error text and then returns
    // false.
    if (!(in >> name >> users >> commands) || (in >> extra)) return error = "group needs NAME USERS COMMANDS", false;
    std::vector<uint32_t> granted;
    for (const std::string& item : CommaList(commands == "-" ? std::string() : commands)) {
        uint32_t id = 0;
        if (!SeedNumber(item, id)) return error = "group: bad command id " + item, false;
        granted.push_back(id);
    }
    GroupState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    Group& group = FindOrMake(state, DevUnescape(name));
    for (uint32_t id : granted) AddUnique(group.commands, id);
    // Names are split at commas first and unescaped after, so an escaped comma stays part of a
    // name. They are parked with the group's id because no connection is at hand here to look
    // users up.
    for (const std::string& user : CommaList(users)) state.seededMembers.emplace_back(group.id, DevUnescape(user));
    return true;
}

bool ApplyGroupRepo(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    std::string name, branch, path, mask, extra;
    Entry entry{};
    // The tests run left to right and stop at the first failure, so SeedNumber sees the branch
    // only when it is not "all". The last test refuses a path outside the known mainlines; the
    // mainline therefore has to exist before this line is read.
    if (!(in >> name >> branch >> path >> mask) || (in >> extra) ||
        !(branch == "all" || SeedNumber(branch, entry.branchId)) || !SeedNumber(mask, entry.permissions) ||
        DevRepository::Instance().MainlineOf(path).empty())
        return error = "grouprepo needs NAME BRANCH PATH MASK (a path of a mainline)", false;
    if (branch == "all") entry.branchId = kMOXAllBranchesID;
    entry.path = path;
    GroupState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    FindOrMake(state, name).entries.push_back(entry);
    return true;
}

// The variables exist for their initialisers, which register the two directives while the
// program's statics are set up.
const bool gGroupDirective = DevRepository::AddDirective("group", ApplyGroup);
const bool gGroupRepoDirective = DevRepository::AddDirective("grouprepo", ApplyGroupRepo);

// The seeded members become user ids (the users' lock is taken without the
// groups' one held).
void ResolveSeededMembers(DevConnection& c) {
    GroupState& state = State();
    std::vector<std::pair<uint32_t, std::string>> named;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        // The swap empties the shared list, so each name is looked up once. A name that turns out
        // to be no user is dropped here for good and not tried again on a later connection.
        named.swap(state.seededMembers);
    }
    if (named.empty()) return;
    std::vector<std::pair<uint32_t, uint32_t>> members;
    for (const auto& [group, user] : named)
        if (const uint32_t id = UserId(c, user)) members.emplace_back(group, id);
    std::lock_guard<std::mutex> guard(state.lock);
    for (const auto& [group, user] : members)
        for (Group& g : state.groups)
            if (g.id == group) AddUnique(g.users, user);
}

void RemoveValue(std::vector<uint32_t>& values, uint32_t v) {
    // Runs from the back so that an erase shifts only elements already visited. Removing 5 from
    // {5, 7, 5} erases index 2, passes 7 and erases index 0, leaving {7}. The decrement inside the
    // test ends the loop at 0 without wrapping the unsigned index.
    for (size_t i = values.size(); i-- > 0;)
        if (values[i] == v) values.erase(values.begin() + i);
}

// Adds commands and users to what the record holds, so callers pass a new one. The group's entries
// are left out; HandleGroupDetail adds them itself, as just the detail record carries them.
void Fill(const Group& g, CMOXSecurityGroup& record) {
    record.SetDBRecordID(g.id);
    record.m_name = DevStr(g.name);
    record.m_description = DevStr(g.description);
    record.m_notes = DevStr(g.notes);
    for (uint32_t id : g.commands) record.AddPermission(id);
    for (uint32_t id : g.users) record.AddUser(id);
}

// Creates a group or changes one by difference: it adds and removes single users and commands,
// where HandleSaveGroupDetail replaces the whole lists.
void HandleSetGroup(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestSetSecGroupInfo*>(&request);
    if (!ask || !ask->IsComplete())
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed security group request.");
    if (DevRefusedWithoutRight(c, request, ask->m_newGroup ? kAddGroup : kEditGroup)) return;
    const std::string name = DevText(ask->m_groupName);
    std::vector<uint32_t> add, remove;
    // The lists of the request count from 1. Names are resolved before the groups' lock is taken,
    // because the lookup takes the users' lock and the two are not held together; an unknown name
    // also ends the request before a group is made.
    for (uint32_t i = 1; i <= ask->m_usersToAdd.GetCount(); ++i) {
        const std::string user = DevText(*ask->m_usersToAdd.GetStringAt(i));
        const uint32_t id = UserId(c, user);
        if (id == 0)
            return (void)c.ReplyError(request, kCmdStatusGeneralError, "User " + user + " not found.");
        add.push_back(id);
    }
    for (uint32_t i = 1; i <= ask->m_usersToRemove.GetCount(); ++i) {
        const std::string user = DevText(*ask->m_usersToRemove.GetStringAt(i));
        const uint32_t id = UserId(c, user);
        if (id == 0)
            return (void)c.ReplyError(request, kCmdStatusGeneralError, "User " + user + " not found.");
        remove.push_back(id);
    }
    GroupState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    Group* group = state.Find(name);
    if (ask->m_newGroup) {
        if (name.empty())
            return (void)c.ReplyError(request, kCmdStatusGeneralError, "A security group needs a name.");
        if (group)
            return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                      "Security group " + name + " already exists.");
        Group created;
        created.id = state.nextId++;
        created.name = name;
        state.groups.push_back(created);
        // Taken after the push, because adding may move the whole vector.
        group = &state.groups.back();
    } else if (!group) {
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "Security group " + name + " not found.");
    }
    // A text that the request did not set keeps its stored value, so an empty text can be told
    // from an absent one.
    if (ask->m_descriptionSet) group->description = DevText(ask->m_description);
    if (ask->m_noteSet) group->notes = DevText(ask->m_note);
    for (uint32_t id : add) AddUnique(group->users, id);
    // Removal follows addition, so a user named in both lists ends up outside the group. Grants
    // and revocations below follow the same order.
    for (uint32_t id : remove) RemoveValue(group->users, id);
    for (uint32_t i = 1; i <= ask->m_commandsToGrant.GetCount(); ++i)
        AddUnique(group->commands, ask->m_commandsToGrant.GetUInt32At(i));
    for (uint32_t i = 1; i <= ask->m_commandsToRevoke.GetCount(); ++i)
        RemoveValue(group->commands, ask->m_commandsToRevoke.GetUInt32At(i));
    DevReplyOk(c, request);
}

void HandleRemoveGroup(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestRemoveSecGroup*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed security group request.");
    if (DevRefusedWithoutRight(c, request, kDeleteGroup)) return;
    GroupState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    const std::string folded = DevRepository::Fold(DevText(ask->m_groupName));
    // Goes by index because erase needs a position. The return right after it matters: the erase
    // shifts the later groups down, and folded names are meant to be unique, so one match is
    // enough.
    for (size_t i = 0; i < state.groups.size(); ++i) {
        if (DevRepository::Fold(state.groups[i].name) != folded) continue;
        state.groups.erase(state.groups.begin() + i);
        return DevReplyOk(c, request);
    }
    c.ReplyError(request, kCmdStatusGeneralError,
                 "Security group " + DevText(ask->m_groupName) + " not found.");
}

void HandleRenameGroup(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestRenameSecGroup*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed security group request.");
    if (DevRefusedWithoutRight(c, request, kEditGroup)) return;
    GroupState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    Group* group = state.Find(DevText(ask->m_currentName));
    if (!group)
        return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                  "Security group " + DevText(ask->m_currentName) + " not found.");
    Group* other = state.Find(DevText(ask->m_newName));
    // Finding the group itself is no clash. That lets a rename change just the spelling of a name
    // when old and new fold to the same text.
    if (other && other != group)
        return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                  "Security group " + DevText(ask->m_newName) + " already exists.");
    group->name = DevText(ask->m_newName);
    DevReplyOk(c, request);
}

// Serves the full list and the summary list, which differ in their message types but get the same
// records. It returns the reply instead of sending it, so that it can stand alone or be a member
// of a bundle.
template <class Ask, class Reply>
std::unique_ptr<CZQRequestResponse> GroupListReply(DevConnection&, CZQRequest& request) {
    auto* ask = dynamic_cast<Ask*>(&request);
    if (!ask) return DevErrorFor(request, kCmdStatusInvalidParameter, "Malformed security group request.");
    const std::string wanted = DevText(ask->m_groupName);
    GroupState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    std::unique_ptr<Reply> response(new Reply());
    response->PrepareFor(request);
    response->m_groups.reset(new CMOXSecurityGroupList());
    for (const Group& g : state.groups) {
        // An empty wanted name selects all groups, and an empty result is then a valid reply. A
        // given name that matches nothing becomes an error further down.
        if (!wanted.empty() && DevRepository::Fold(g.name) != DevRepository::Fold(wanted)) continue;
        auto* record = new CMOXSecurityGroup();
        Fill(g, *record);
        response->m_groups->AddMOXSecurityGroupToList(record);
    }
    if (!wanted.empty() && response->m_groups->GetCount() == 0)
        return DevErrorFor(request, kCmdStatusGeneralError, "Security group " + wanted + " not found.");
    response->m_serverTimestamps.reset(DevCacheTimestamps());
    response->ValidateRequestDetails();
    // The pointer is released and wrapped again to hand the reply over as its base type.
    return std::unique_ptr<CZQRequestResponse>(response.release());
}

// The group named in the detail takes its texts, commands, users and the
// entries that are not removed.
void HandleSaveGroupDetail(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestSaveSecurityGroupDetail*>(&request);
    if (!ask || !ask->IsComplete() || !ask->GetDetail())
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed security group request.");
    const CMOXSecurityGroupDetail& detail = *ask->GetDetail();
    // The new-record id decides both the right that is asked for and whether the name must be free
    // or the id must exist.
    const bool created = detail.GetDBRecordID() == CItemWithDBRecordId::kNewRecordID;
    if (DevRefusedWithoutRight(c, request, created ? kAddGroup : kEditGroup)) return;
    GroupState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    const std::string name = DevText(detail.m_name);
    Group* group = state.Find(name);
    if (created) {
        if (name.empty())
            return (void)c.ReplyError(request, kCmdStatusGeneralError, "A security group needs a name.");
        if (group)
            return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                      "Security group " + name + " already exists.");
        Group fresh;
        fresh.id = state.nextId++;
        fresh.name = name;
        state.groups.push_back(fresh);
        // Points at the stored element; changes to the local object would be lost, as the vector
        // holds a copy.
        group = &state.groups.back();
    } else {
        // A stored group is found by its record id, so a save may rename it.
        group = nullptr;
        // Replaces the match by name from above. Saving group 1 under a new name must change group
        // 1, even though no group has that name yet.
        for (Group& g : state.groups)
            if (g.id == detail.GetDBRecordID()) group = &g;
        if (!group)
            return (void)c.ReplyError(request, kCmdStatusGeneralError, "Security group " + name + " not found.");
        // Looks up the new name while the group still has its old one. A hit on the group itself
        // means the name is unchanged or differs just in spelling, which is allowed.
        const Group* other = state.Find(name);
        if (name.empty() || (other && other != group))
            return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                      "Security group " + name + " already exists.");
        group->name = name;
    }
    group->description = DevText(detail.m_description);
    group->notes = DevText(detail.m_notes);
    // The detail is the complete new content, so what it does not list is gone afterwards.
    // Refilling through AddUnique reduces {13, 13, 27} to {13, 27}.
    group->commands.clear();
    for (uint32_t i = 1; i <= detail.GetCommandIds().GetCount(); ++i)
        AddUnique(group->commands, detail.GetCommandIds().GetUInt32At(i));
    group->users.clear();
    for (uint32_t i = 1; i <= detail.GetUserIds().GetCount(); ++i)
        AddUnique(group->users, detail.GetUserIds().GetUInt32At(i));
    group->entries.clear();
    const auto& overrides = detail.GetOverrides();
    for (uint32_t i = 1; i <= overrides.GetCount(); ++i) {
        const auto* entry = overrides.FetchItemAt(i);
        // An override marked as removed is still sent by the client and is dropped by not being
        // copied.
        if (entry && !entry->m_removed)
            group->entries.push_back({entry->m_branchId, DevText(entry->m_path), entry->m_permissions.GetBits()});
    }
    DevReplyOk(c, request);
}

void HandleDuplicateGroup(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestDuplicateSecGroupInfo*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed security group request.");
    if (DevRefusedWithoutRight(c, request, kAddGroup)) return;
    GroupState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    for (const Group& g : state.groups) {
        if (g.id != ask->m_groupId) continue;
        // A full copy with users, commands and entries, taken before the push because adding to
        // the vector ends the validity of g and of the loop. The return after the push keeps the
        // loop from going on.
        Group copy = g;
        copy.id = state.nextId++;
        copy.name = "Copy of " + g.name;
        // A second copy of the same group is refused while the first keeps its name: "Copy of
        // Reviewers" is taken then. Copying the copy works and gives "Copy of Copy of Reviewers".
        // The id drawn above is spent either way, which leaves a harmless gap.
        if (state.Find(copy.name))
            return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                      "Security group " + copy.name + " already exists.");
        state.groups.push_back(copy);
        return DevReplyOk(c, request);
    }
    c.ReplyError(request, kCmdStatusGeneralError, "Security group not found.");
}

// The branches with their own security: each mainline (its root repository's
// name) with the branch of every group's branch entry in it.
void HandleGroupDetail(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetSecurityGroupDetail*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed security group request.");
    GroupState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    CMOXRequestGetSecurityGroupDetailResp response;
    response.m_branches.reset(new CMOXBranchesWithSpecificSecurity());
    // Looks at all groups, not just the one asked for, so a new group's reply has the branches
    // too. From the start entries, "Demo/src" is skipped as it applies to all branches, and
    // "Demo/docs" with branch 0 gives the pair Demo and 0.
    for (const Group& g : state.groups)
        for (const Entry& e : g.entries) {
            if (e.branchId == kMOXAllBranchesID) continue;
            // Takes the text before the first slash. A path without one is the mainline itself:
            // find returns npos and substr then yields the whole path.
            const CZQString mainline = DevStr(e.path.substr(0, e.path.find('/')));
            if (!response.m_branches->DoesBranchHaveSpecificSecuritySet(mainline, e.branchId))
                response.m_branches->AddRepoBranchItemWithSpecificSecurity(mainline, e.branchId);
        }
    response.m_detail.reset(new CMOXSecurityGroupDetail());
    // For a new group the detail stays empty and the name is not looked up.
    if (ask->m_purpose != CMOXRequestGetSecurityGroupDetail::kPurposeNew) {
        const Group* group = state.Find(DevText(ask->m_groupName));
        if (!group)
            return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                      "Security group " + DevText(ask->m_groupName) + " not found.");
        Fill(*group, *response.m_detail);
        for (const Entry& e : group->entries) {
            auto* entry = new CMOXSecurityGroupDetail::CSecurityOverride();
            entry->m_saved = true;
            entry->m_branchId = e.branchId;
            entry->m_path = DevStr(e.path);
            entry->m_permissions = CPermissions(e.permissions);
            response.m_detail->GetOverrides().AddOverride(entry, false);
        }
    }
    c.Reply(request, response);
}

}  // namespace

// Rights add up over groups: one group that grants the command is enough. With the start group,
// user 3 may use 13 but not 21, while a user in no group may use both. Joining a first group
// therefore narrows what a user may do. Call without the state lock, which is taken here and in
// ResolveSeededMembers.
bool DevUserMay(DevConnection& c, uint32_t commandId) {
    ResolveSeededMembers(c);
    const uint32_t user = DevUserId(c, c.m_user);
    if (user == kAdministratorId) return true;
    GroupState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    bool member = false;
    for (const Group& g : state.groups) {
        if (std::find(g.users.begin(), g.users.end(), user) == g.users.end()) continue;
        member = true;
        if (std::find(g.commands.begin(), g.commands.end(), commandId) != g.commands.end()) return true;
    }
    return !member;
}

// Collects the user's entries from their groups under the lock, then builds one record per
// mainline after releasing it, so the branch lists are fetched without the groups being locked.
void DevAddRepositorySecurity(DevConnection& c, CMOXNewSecurity& security) {
    ResolveSeededMembers(c);
    const uint32_t user = DevUserId(c, c.m_user);
    GroupState& state = State();
    // Per mainline: (branch id, folded path) -> the entry with its groups' permissions joined.
    std::map<std::string, std::map<std::pair<uint32_t, std::string>, Entry>> held;
    bool member = false;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        for (const Group& g : state.groups) {
            // Skipping the administrator leaves member false, so even an administrator who belongs
            // to groups gets the full permissions below.
            if (user == kAdministratorId || std::find(g.users.begin(), g.users.end(), user) == g.users.end())
                continue;
            member = true;
            for (const Entry& e : g.entries) {
                const std::string mainline = DevRepository::Fold(DevRepository::Instance().MainlineOf(e.path));
                // The map creates a missing entry with zero permissions, so the first OR works
                // like an assignment. Two groups giving 0x9 and 0x3 for the same branch and path
                // join to 0xB. The path keeps the spelling of the group read last.
                Entry& joined = held[mainline][{e.branchId, DevRepository::Fold(e.path)}];
                joined.branchId = e.branchId;
                joined.path = e.path;
                joined.permissions |= e.permissions;
            }
        }
    }
    for (const std::string& mainline : DevRepository::Instance().Mainlines()) {
        auto* group = new CGroupSecurity(DevStr(mainline));
        security.GetGroupSecurityList().Add(group);
        // Two entries at the mainline's root are needed: one for branch 0 itself and one for all
        // branches, which the other branches are then told to follow.
        if (!member) {
            auto* entry = new CGroupSecurity::CBranchSecurity();
            entry->m_path = DevStr(mainline);
            entry->m_branchId = 0;
            entry->m_permissions = CPermissions(CPermissions::kAllPermissions);
            group->AddSecurityItem(entry);
            // Every other branch of the mainline follows the same
            // permissions for all branches.
            auto* everyBranch = new CGroupSecurity::CBranchSecurity();
            everyBranch->m_path = DevStr(mainline);
            everyBranch->m_branchId = kMOXAllBranchesID;
            everyBranch->m_permissions = CPermissions(CPermissions::kAllPermissions);
            group->AddSecurityItem(everyBranch);
            const std::unique_ptr<CMOXBranchList> branches = DevBranchListOf(mainline, c.m_user);
            // The list may be null and counts from 1. Id 0 is left out because that branch got its
            // own entry above.
            for (uint32_t i = 1; branches && i <= branches->GetCount(); ++i)
                if (const uint32_t id = branches->FetchMOXBranchAt(i)->GetDBRecordID()) group->AddFollowingBranch(id);
            continue;
        }
        // For a mainline in which the member has no entry this creates an empty map: its branches
        // are then listed as following and no entry is sent.
        const auto& entries = held[DevRepository::Fold(mainline)];
        // A branch without entries of its own follows the entries for all branches.
        const std::unique_ptr<CMOXBranchList> branches = DevBranchListOf(mainline, c.m_user);
        for (uint32_t i = 1; branches && i <= branches->GetCount(); ++i) {
            const uint32_t id = branches->FetchMOXBranchAt(i)->GetDBRecordID();
            // One entry of its own, at whatever path, stops a branch from following. With the
            // start entries, branch 0 has "Demo/docs" and does not follow, while a branch 5 has
            // none and follows the entry on "Demo/src".
            const bool own = std::any_of(entries.begin(), entries.end(),
                                         [id](const auto& item) { return item.first.first == id; });
            if (!own) group->AddFollowingBranch(id);
        }
        for (const auto& [key, e] : entries) {
            auto* entry = new CGroupSecurity::CBranchSecurity();
            entry->m_path = DevStr(e.path);
            entry->m_branchId = e.branchId;
            entry->m_permissions = CPermissions(e.permissions);
            group->AddSecurityItem(entry);
        }
    }
}

// Returns copies, so callers can go through them without the lock; later changes to the groups do
// not show in them.
std::vector<DevGroupView> DevSecurityGroups() {
    GroupState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    std::vector<DevGroupView> groups;
    for (const Group& g : state.groups) groups.push_back({g.name, g.commands, g.users, g.id});
    return groups;
}

// True means that the refusal has already been sent, so the caller must return without a second
// reply. Like DevUserMay, it must be called before the state lock is taken.
bool DevRefusedWithoutRight(DevConnection& c, CZQRequest& request, uint32_t commandId) {
    if (DevUserMay(c, commandId)) return false;
    std::unique_ptr<CZQRequestResponse> refusal =
        DevErrorFor(request, kCmdStatusNoSecurityAccess, std::string());
    refusal->SetRequestId(request.GetRequestId());
    c.Reply(request, *refusal);
    return true;
}

DEV_REGISTER_HANDLERS(RegisterGroupHandlers);

void RegisterGroupHandlers(DevServer& server) {
    server.Register(CMOXRequestSetSecGroupInfo::kType, true, HandleSetGroup);
    server.Register(CMOXRequestRemoveSecGroup::kType, true, HandleRemoveGroup);
    server.Register(CMOXRequestRenameSecGroup::kType, true, HandleRenameGroup);
    // The pointers are constexpr because they serve as template arguments of DevReplyAlone. The
    // group list is registered twice, alone and as a bundle member; the summary list is registered
    // alone.
    constexpr DevMemberReply listReply = GroupListReply<CMOXRequestGetSecGroupList, CMOXRequestGetSecGroupListResp>;
    constexpr DevMemberReply summaryReply =
        GroupListReply<CMOXRequestGetSecGroupSummaryList, CMOXRequestGetSecGroupSummaryListResp>;
    server.Register(CMOXRequestGetSecGroupList::kType, true, DevReplyAlone<listReply>);
    server.RegisterBundleMember(CMOXRequestGetSecGroupList::kType, listReply);
    server.Register(CMOXRequestGetSecurityGroupDetail::kType, true, HandleGroupDetail);
    server.Register(CMOXRequestGetSecGroupSummaryList::kType, true, DevReplyAlone<summaryReply>);
    server.Register(CMOXRequestSaveSecurityGroupDetail::kType, true, HandleSaveGroupDetail);
    server.Register(CMOXRequestDuplicateSecGroupInfo::kType, true, HandleDuplicateGroup);
}
