// Handlers that create, remove, rename and restore branches (1565, 1566,
// 1622, 1627) and mainlines (1547, 1548), and that list the mainline
// databases of an RDBMS connection (1743), the RDBMS connections (1738), and
// that export a repository into a new mainline or an existing branch (1819).
// Mainlines and branch names live in
// DevRepository (so every other handler sees the change); what only the
// branch listing needs (type, parent, owner, removed) is kept here.
//
// The server has one RDBMS connection, named "ServerDatabase" (id 0): its
// available mainline databases are the removed mainlines. A mainline is
// removed by 1548 and added back from that connection by 1547.
//
// A mainline whose name begins with "OldFormat" has the older database
// format: the mainline databases of the connection are answered with status
// 94 and their lists.
//
// A mainline whose name begins with "StateConflict", "WorkflowConflict",
// "StateWorkflowConflict" (both), "ChangedConflict" (states and templates
// the server marked as changed) or "FieldConflict" has that kind of
// conflict until a resolution (1694) names
// it: its conflict queries (1693, 1703) answer the records, its branch-list
// record carries the conflict bits, and adding it back (1547) answers status
// 235 or 236 with the records.
//
// Upgrades (1703, 1693, 1602, 1745): a conflicting mainline has its
// conflict; any other active mainline (or "." with the connection) is
// upgraded at once, and the status requests then report one reply without
// progress text (state 12) and one with the closing text (state 13); with
// nothing running the state is 14.
#include "devserver/DevBranchLifecycleHandlers.h"
#include "devserver/DevUsers.h"

#include <algorithm>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "devserver/DevBranchHandlers.h"
#include "devserver/DevLookupHandlers.h"
#include "devserver/DevRDBMSConnections.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "protocol/CMOXRequestBaseRepository.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "protocol/CMOXRequestUpgradeMainline.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchTemplate.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXEvent.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

// Serves the branch and mainline requests by checking them against DevRepository, changing its
// name tables, and keeping beside them the details that the tables lack. A branch request resolves
// its mainline from the repository path, takes the records' lock, changes the model, updates the
// BranchRecord, files an event and then replies. Records, events, settled conflicts, upgrade
// progress and upgraded storage are separate process-wide stores with a mutex apiece. The records'
// lock is taken before the locks of the model and the events, and that order has to hold. The Dev
// functions after the handlers read the same stores to build branch lists, and the DevRepository
// members at the end keep the tables under folded names.
void RegisterBranchLifecycleHandlers(DevServer& server);

namespace {

// Lets the free functions here compare names by the same folding that DevRepository applies to its
// keys.
std::string Fold(const std::string& s) { return DevRepository::Fold(s); }
// Searching backwards from position 0 can match at the start alone, so this is a prefix test that
// ignores case: "oldformat2" begins with "OldFormat", while "StateWorkflowConflict" does not begin
// with "WorkflowConflict".
bool Begins(const std::string& name, const char* prefix) { return Fold(name).rfind(Fold(prefix), 0) == 0; }

constexpr uint8_t kStatusMainlineNotFound = kCmdStatusInvalidRepository;
constexpr uint8_t kStatusNotFound = kCmdStatusRecordNotFound;
constexpr uint8_t kStatusBadRequest = kCmdStatusInvalidParameter;
constexpr uint8_t kStatusGeneral = kCmdStatusGeneralError;
constexpr uint8_t kStatusBranchNotFound = kCmdStatusInvalidBranch;
constexpr uint8_t kStatusExists = kCmdStatusRepositoryAlreadyExists;
constexpr uint8_t kStatusOldDatabaseFormat = kCmdStatusOldDatabaseFormat;
// Stands for "no id" in parent ids, owner ids and the path entries of a template.
constexpr uint32_t kNoId = 0xFFFFFFFFu;
// The record ids of the seeded branches the seed lists.
constexpr uint32_t kSeedBranchIds = 500;
// The logged-on user's id in the user summary list.
constexpr uint32_t kAskingUserId = 2;

// The handlers compare this name exactly, without folding, unlike mainline and branch names.
const char* const kConnectionName = kDevServerDatabaseSource;
constexpr uint32_t kConnectionRecordId = kDevServerDatabaseConnectionId;

// A branch made through 1565.
struct BranchRecord {
    std::string name;
    std::string mainline;  // folded
    std::string root;      // the branch's root repository
    // Spelled as the request gave it, or as the mainline when the request named no parent.
    // Comparisons fold it, and renames rewrite it.
    std::string parent;
    uint32_t id = 0;
    // Stays kNoId when the parent is neither the mainline nor a branch with a live record.
    uint32_t parentId = kNoId;
    // HandleAddBranch admits 0 to 2. Type 0 is a workspace branch: it has an owner check on
    // removal and restore, and may be left out of lists.
    int32_t type = 0;
    std::string owner;
    std::string comment;
    // A removed branch keeps its record while its name leaves the model, so that it can still be
    // restored or destroyed.
    bool removed = false;
    int64_t created = 0;  // seconds since 1970, UTC; 0 for a seeded branch given a record
    std::string creator;  // the user who made it
};

// Code that reads or changes the members must hold the lock, and a pointer from Find is good only
// while the lock is held and the vector is neither grown nor erased from.
struct Records {
    std::mutex lock;
    std::vector<BranchRecord> branches;  // in creation order (parents first)
    // Starts above the ids of the listed seeded branches, which count up from 500, so the two
    // ranges stay apart while a mainline lists fewer than 500 of them.
    uint32_t nextId = 1000;
    // Folded mainline|branch -> the id of a branch no list names (a seeded
    // branch the seed does not list), taken from the same counter as the
    // created branches' so that no two branches share one.
    std::map<std::string, uint32_t> others;

    // The live (or removed) record of a branch of a mainline; null when none.
    BranchRecord* Find(const std::string& mainline, const std::string& name, bool removed) {
        // Walks from the newest record back, because a name can be made and removed repeatedly.
        // After add, remove, add, remove of "Fix" there are two removed records, and the later one
        // is returned.
        for (auto it = branches.rbegin(); it != branches.rend(); ++it)
            if (it->mainline == Fold(mainline) && Fold(it->name) == Fold(name) && it->removed == removed) return &*it;
        return nullptr;
    }
};

// Built on first use, which the language makes thread-safe, and not destroyed at exit, so a
// handler still running during shutdown finds it alive. The other stores are made the same way.
Records& TheRecords() {
    static Records* records = new Records();
    return *records;
}

// Branch events, per folded mainline and branch.
struct Events {
    // Taken while the records' lock is held in the branch handlers, so code holding this one must
    // not go on to take the records' lock.
    std::mutex lock;
    std::map<std::string, std::vector<DevBranchEvent>> byBranch;
};

// Same lifetime as the records: made on first use and left in place at exit.
Events& TheEvents() {
    static Events* events = new Events();
    return *events;
}

// Both parts are folded, so "Main" with "Fix" and "MAIN" with "fix" share the key of one history.
std::string EventKey(const std::string& mainline, const std::string& branch) {
    return Fold(mainline) + "|" + Fold(branch);
}

// Fills in what branch events have in common: type, user, comment and the current time. The old
// and new names are left for the caller, since which of them applies depends on the event.
DevBranchEvent EventBy(DevConnection& c, int16_t type, const CZQString& comment) {
    DevBranchEvent e;
    e.type = type;
    e.user = c.m_user;
    e.comment = DevText(comment);
    e.when = static_cast<int64_t>(std::time(nullptr));
    return e;
}

// Refuses an empty name, one made of blanks and tabs alone, and one holding a colon, quote, slash
// or backslash. "My fix" passes, "a/b" does not. Slashes matter because names are joined into
// repository paths.
bool BadName(const std::string& name) {
    return name.empty() || name.find_first_of(":\"/\\") != std::string::npos ||
           name.find_first_not_of(" \t") == std::string::npos;
}

// The active mainline that a repository path starts with, spelled as its
// root repository; empty when none.
std::string MainlineOfPath(const std::string& path) {
    // Works on a copy with leading slashes of either kind taken off, so "//Main/src" is looked up
    // as "Main/src".
    std::string p = path;
    while (!p.empty() && (p.front() == '/' || p.front() == '\\')) p.erase(0, 1);
    return DevRepository::Instance().MainlineOf(p);
}

// The request is checked in full before the records' lock is taken. The model then decides whether
// the name is free, and the record, template and first event follow its success.
void HandleAddBranch(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestAddBranch*>(&request);
    // The cast gives null for a request of another type, so both that and an incomplete request
    // end here before a field is read.
    if (!ask || !ask->IsComplete()) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    DevRepository& model = DevRepository::Instance();
    const std::string repository = DevText(ask->m_repository);
    const std::string mainline = MainlineOfPath(repository);
    if (mainline.empty()) return (void)c.ReplyError(request, kStatusMainlineNotFound, "Mainline not found.");
    // Trimmed of outer slashes because it is kept as the branch's root path: "/Main/src/" becomes
    // "Main/src".
    std::string root = repository;
    while (!root.empty() && root.front() == '/') root.erase(0, 1);
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    // An active mainline at the front of the path is not enough; the repository itself has to
    // exist too.
    if (model.Repos(root, false).empty())
        return (void)c.ReplyError(request, kStatusMainlineNotFound, "Repository not found.");
    const std::string name = DevText(ask->m_newBranch);
    if (BadName(name)) return (void)c.ReplyError(request, kStatusGeneral, "Invalid branch name.");
    std::string parent = DevText(ask->m_parentBranch);
    // A request without a parent branch means a child of the mainline.
    if (parent.empty()) parent = mainline;
    if (!model.IsBranchOf(parent, mainline))
        return (void)c.ReplyError(request, kStatusBranchNotFound, "Branch not found.");
    const std::string templateBranch = DevText(ask->m_template.m_name);
    if (!templateBranch.empty() && !model.IsBranchOf(templateBranch, mainline))
        return (void)c.ReplyError(request, kStatusBranchNotFound, "Template branch not found.");
    if (ask->m_branchType < 0 || ask->m_branchType > 2)
        return (void)c.ReplyError(request, kStatusBadRequest, "Unknown branch type.");
    if (ask->m_customFieldOption < 0 || ask->m_customFieldOption > 1)
        return (void)c.ReplyError(request, kStatusBadRequest, "Unknown custom field option.");
    Records& records = TheRecords();
    // Held from the model change to the reply, so another handler that takes this lock cannot see
    // the new name in the model without its record.
    std::lock_guard<std::mutex> guard(records.lock);
    // The name check is the model's, and covers active mainlines, removed mainlines and live
    // branches together, as they share one set of names.
    const uint8_t status = model.AddBranchOf(name, mainline, parent);
    if (status == kStatusExists)
        return (void)c.ReplyError(request, status, "A branch or mainline named " + name + " already exists.");
    if (status != kCmdStatusOK) return (void)c.ReplyError(request, status, "Mainline not found.");
    BranchRecord record;
    record.name = name;
    record.mainline = Fold(mainline);
    record.root = root;
    record.parent = parent;
    record.id = records.nextId++;
    // The mainline has a fixed id and no BranchRecord. For another parent the next line looks for
    // a live record, and kNoId remains if there is none.
    record.parentId = Fold(parent) == Fold(mainline) ? CMOXBranch::kMainlineRecordID : kNoId;
    // Runs before the new record is pushed, so the lookup cannot find the new branch itself.
    if (const BranchRecord* up = records.Find(mainline, parent, false)) record.parentId = up->id;
    record.type = ask->m_branchType;
    record.owner = c.m_user;
    record.comment = DevText(ask->m_comment);
    record.created = static_cast<int64_t>(std::time(nullptr));
    record.creator = c.m_user;
    records.branches.push_back(record);
    // A template that lists no path is not stored, even if it has a name.
    if (ask->m_template.m_included.GetCount() > 0 || ask->m_template.m_excluded.GetCount() > 0)
        model.SetBranchTemplate(name, DevTemplateData(ask->m_template));
    // The branch's history begins with its making: its root repository
    // added to the new branch, by the maker, with the request's comment.
    DevBranchEvent made = EventBy(c, kMOXEventAddedToBranch, ask->m_comment);
    made.newName = name;
    made.branchId = record.id;
    // Takes the record's time instead of the event's own clock reading, since the two readings
    // could fall in different seconds and make a new branch look modified after its creation.
    made.when = record.created;
    DevRecordBranchEvent(mainline, name, made);
    DevReplyOk(c, request);
}

// Handles both removal and destruction. A live branch leaves the model and its record is then
// marked removed or erased; an already removed branch is accepted only with the destroy flag.
void HandleRemoveBranch(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestRemoveBranch*>(&request);
    if (!ask || !ask->IsComplete()) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    DevRepository& model = DevRepository::Instance();
    const std::string mainline = MainlineOfPath(DevText(ask->m_repository));
    if (mainline.empty()) return (void)c.ReplyError(request, kStatusMainlineNotFound, "Mainline not found.");
    const std::string name = DevText(ask->m_branch);
    // The mainline is not kept among the branch records; its removal has a request of its own.
    if (Fold(name) == Fold(mainline))
        return (void)c.ReplyError(request, kStatusGeneral, "A mainline branch cannot be removed with this command.");
    Records& records = TheRecords();
    std::lock_guard<std::mutex> guard(records.lock);
    // Null for a seeded branch that has had no record so far, which is why the later uses test it.
    BranchRecord* record = records.Find(mainline, name, false);
    if (!model.IsBranchOf(name, mainline)) {
        // A removed branch can still be destroyed.
        BranchRecord* removed = ask->m_destroy ? records.Find(mainline, name, true) : nullptr;
        if (!removed) return (void)c.ReplyError(request, kStatusBranchNotFound, "Branch not found.");
        // Subtracting the start of the storage turns the pointer into an index for erase. The
        // pointer is dead after this line, so what follows works from the request's name.
        records.branches.erase(records.branches.begin() + (removed - records.branches.data()));
        // The event is filed although the record is gone, so the history ends with the
        // destruction.
        DevBranchEvent destroyed = EventBy(c, kMOXEventBranchDestroyed, ask->m_comment);
        destroyed.oldName = name;
        DevRecordBranchEvent(mainline, name, destroyed);
        model.DropBranchContent(name);
        return DevReplyOk(c, request);
    }
    // The owner is compared only for a workspace branch with a record, and only when the request
    // names an owner. Case is ignored.
    if (record && record->type == 0 && ask->m_ownerNameGiven && Fold(DevText(ask->m_ownerName)) != Fold(record->owner))
        return (void)c.ReplyError(request, kStatusGeneral, "The workspace branch belongs to another user.");
    // A live child record blocks removal, since its parent would no longer exist in the model. A
    // removed child does not block, but HandleRestoreBranch will refuse to bring it back until the
    // parent is live.
    for (const BranchRecord& child : records.branches)
        if (!child.removed && child.mainline == Fold(mainline) && Fold(child.parent) == Fold(name))
            return (void)c.ReplyError(request, kStatusGeneral, "The branch has child branches.");
    // The result can be ignored, as IsBranchOf has already confirmed the name for this mainline.
    model.RemoveBranchOf(name, mainline);
    // Seeded branches live in the model without a record, so one is made at this point. A creation
    // time of 0 keeps it out of the created and modified times in the listing.
    if (!record) {
        // A seeded branch: it gets a record so that it can be restored.
        BranchRecord made;
        made.name = name;
        made.mainline = Fold(mainline);
        made.root = mainline;
        made.parent = mainline;
        made.id = records.nextId++;
        made.parentId = CMOXBranch::kMainlineRecordID;
        made.type = 1;
        records.branches.push_back(made);
        // Taken after push_back, which may move the vector's storage. Nothing is pushed after it,
        // so the pointer holds until the end.
        record = &records.branches.back();
    }
    // Destroying a live branch files the destroyed event alone, without a removed event before it.
    DevBranchEvent event = EventBy(c, ask->m_destroy ? kMOXEventBranchDestroyed : kMOXEventBranchRemoved,
                                   ask->m_comment);
    event.oldName = name;
    DevRecordBranchEvent(mainline, name, event);
    // Destroying drops the record and the content. Plain removal leaves the content in place,
    // which is what a later restore relies on.
    if (ask->m_destroy) {
        records.branches.erase(records.branches.begin() + (record - records.branches.data()));
        model.DropBranchContent(name);
    } else {
        record->removed = true;
    }
    DevReplyOk(c, request);
}

// Puts the name back into the model under its old parent and clears the removed mark. The record
// kept its id, root, owner and comment all along.
void HandleRestoreBranch(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestRestoreBranch*>(&request);
    if (!ask || !ask->IsComplete()) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    DevRepository& model = DevRepository::Instance();
    const std::string mainline = MainlineOfPath(DevText(ask->m_repository));
    if (mainline.empty()) return (void)c.ReplyError(request, kStatusMainlineNotFound, "Mainline not found.");
    const std::string name = DevText(ask->m_branch);
    Records& records = TheRecords();
    std::lock_guard<std::mutex> guard(records.lock);
    // Looks among removed records, newest first, so of several removed branches with one name the
    // one made last comes back.
    BranchRecord* record = records.Find(mainline, name, true);
    if (!record) return (void)c.ReplyError(request, kStatusBranchNotFound, "No removed branch of that name.");
    if (record->type == 0 && ask->m_ownerNameGiven && Fold(DevText(ask->m_ownerName)) != Fold(record->owner))
        return (void)c.ReplyError(request, kStatusGeneral, "The workspace branch belongs to another user.");
    // The parent must be live first: with "Fix" made under "Dev" and both removed, "Dev" has to be
    // restored before "Fix".
    if (!record->parent.empty() && !model.IsBranchOf(record->parent, mainline))
        return (void)c.ReplyError(request, kStatusGeneral, "The parent branch " + record->parent + " is removed.");
    // Can fail even for a good record, because a removed branch does not reserve its name and
    // another branch or mainline may have taken it since.
    const uint8_t status = model.AddBranchOf(record->name, mainline, record->parent);
    if (status == kStatusExists)
        return (void)c.ReplyError(request, status, "A branch or mainline named " + name + " already exists.");
    if (status != kCmdStatusOK) return (void)c.ReplyError(request, status, "Mainline not found.");
    // Set after the model accepts the name, so a refused restore leaves the branch removed.
    record->removed = false;
    DevRecordBranchEvent(mainline, record->name, EventBy(c, kMOXEventBranchRestored, ask->m_comment));
    DevReplyOk(c, request);
}

// Renames a mainline or one of its branches, told apart by comparing the current name with the
// mainline. The model goes first, and the records, content and events follow once it succeeds.
void HandleRenameBranch(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestRenameBranch*>(&request);
    if (!ask || !ask->IsComplete()) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    DevRepository& model = DevRepository::Instance();
    const std::string mainline = MainlineOfPath(DevText(ask->m_repository));
    if (mainline.empty()) return (void)c.ReplyError(request, kStatusMainlineNotFound, "Mainline not found.");
    const std::string current = DevText(ask->m_currentName);
    const std::string wanted = DevText(ask->m_newName);
    if (BadName(wanted)) return (void)c.ReplyError(request, kStatusGeneral, "Invalid branch name.");
    const bool isMainline = Fold(current) == Fold(mainline);
    // The request says whether it means a mainline; a flag that contradicts the names is refused
    // before a table is touched.
    if ((ask->m_mainline != 0) != isMainline)
        return (void)c.ReplyError(request, kStatusBadRequest, "The mainline flag does not match the branch.");
    Records& records = TheRecords();
    std::lock_guard<std::mutex> guard(records.lock);
    if (isMainline) {
        // The records below are matched against the old mainline name, which the local variable
        // still holds after this call.
        const uint8_t status = model.RenameMainline(mainline, wanted);
        if (status == kStatusExists)
            return (void)c.ReplyError(request, kCmdStatusBranchAlreadyExists,
                                      "A branch or mainline named " + wanted + " already exists.");
        if (status != kCmdStatusOK) return (void)c.ReplyError(request, status, "Mainline not found.");
        for (BranchRecord& r : records.branches) {
            if (r.mainline != Fold(mainline)) continue;
            r.mainline = Fold(wanted);
            // Swaps the leading mainline part of the root path: with "Main" renamed to "Trunk",
            // "Main/src" becomes "Trunk" plus "/src". The min keeps substr from throwing on a root
            // shorter than the old name.
            r.root = wanted + r.root.substr(std::min(r.root.size(), mainline.size()));
            // Children of the mainline store its name as their parent, so it has to follow the
            // rename.
            if (Fold(r.parent) == Fold(mainline)) r.parent = wanted;
        }
        return DevReplyOk(c, request);
    }
    const uint8_t status = model.RenameBranchOf(current, mainline, wanted);
    if (status == kStatusExists)
        return (void)c.ReplyError(request, kCmdStatusBranchAlreadyExists,
                                      "A branch or mainline named " + wanted + " already exists.");
    if (status != kCmdStatusOK) return (void)c.ReplyError(request, status, "Branch not found.");
    for (BranchRecord& r : records.branches) {
        if (r.mainline != Fold(mainline)) continue;
        // Only the live record takes the new name. A removed branch that once had the same name is
        // a different branch and keeps its own.
        if (!r.removed && Fold(r.name) == Fold(current)) r.name = wanted;
        // Applies to removed children as well, since restoring one checks that its parent's name
        // is live.
        if (Fold(r.parent) == Fold(current)) r.parent = wanted;
    }
    model.RenameBranchContent(current, wanted);
    // Earlier events are moved before the rename is filed, so the whole history stands under the
    // new name with the rename last.
    DevRenameBranchEvents(mainline, current, wanted);
    DevBranchEvent renamed = EventBy(c, kMOXEventBranchRenamed, ask->m_comment);
    renamed.oldName = current;
    renamed.newName = wanted;
    DevRecordBranchEvent(mainline, wanted, renamed);
    DevReplyOk(c, request);
}

// The mainlines whose conflicts a resolution settled (folded names).
struct Resolutions {
    std::mutex lock;
    // Grows through DevResolveMainlineConflicts. Names are not taken out here, so a settled
    // mainline stays settled while the process runs.
    std::set<std::string> settled;
};

Resolutions& TheResolutions() {
    static Resolutions* resolutions = new Resolutions();
    return *resolutions;
}

// Takes the resolutions' lock for the lookup and releases it before returning, so callers must not
// hold that lock already.
bool Settled(const std::string& mainline) {
    Resolutions& resolutions = TheResolutions();
    std::lock_guard<std::mutex> guard(resolutions.lock);
    return resolutions.settled.count(Fold(mainline)) != 0;
}

// The conflicting records of a mainline by its name, none once settled:
// "StateConflict" has state Review (id 5); "WorkflowConflict" has template
// Review flow (id 2), whose default is that state; "StateWorkflowConflict"
// has both and template Triage flow (id 3), whose default is the server's
// state 2. "ChangedConflict" has states Cstate, Astate and Bstate (ids 20 to
// 22) and templates C flow, A flow and B flow (ids 23 to 25, default state
// 2), in that order, each already marked as changed.
std::unique_ptr<CMOXStateList> ConflictingStates(const std::string& name) {
    // Null stands for "no conflict" in this function and the two after it, and callers test the
    // pointer, so an empty list must not be returned instead.
    if (Begins(name, "ChangedConflict") && !Settled(name)) {
        auto states = std::make_unique<CMOXStateList>();
        // Counts up through the titles: Cstate gets 20, Astate 21 and Bstate 22.
        uint32_t id = 20;
        for (const char* title : {"Cstate", "Astate", "Bstate"}) {
            auto* state = new CMOXState(id++, DevStr(title));
            state->SetModified(true);
            states->AddState(state);
        }
        return states;
    }
    // Two tests are needed, as "StateWorkflowConflict" does not start with "StateConflict".
    if ((!Begins(name, "StateConflict") && !Begins(name, "StateWorkflowConflict")) || Settled(name)) return nullptr;
    auto states = std::make_unique<CMOXStateList>();
    auto* review = new CMOXState(5, DevStr("Review"));
    review->SetDescription(DevStr("Reviewed on the mainline"));
    states->AddState(review);
    return states;
}

// Works from the same name prefixes as ConflictingStates, so for a "StateWorkflowConflict"
// mainline both return a list until the conflict is settled.
std::unique_ptr<CMOXWorkflowList> ConflictingWorkflows(const std::string& name) {
    const bool both = Begins(name, "StateWorkflowConflict");
    const bool changed = Begins(name, "ChangedConflict");
    if ((!Begins(name, "WorkflowConflict") && !both && !changed) || Settled(name)) return nullptr;
    auto workflows = std::make_unique<CMOXWorkflowList>();
    auto add = [&](uint32_t id, const char* title, uint32_t defaultState) {
        auto* flow = new CMOXWorkflow();
        flow->SetDBRecordID(id);
        flow->SetName(DevStr(title));
        flow->SetDefaultStateID(defaultState);
        // True for the "ChangedConflict" templates alone, which carry the modified mark as their
        // states do.
        flow->SetModified(changed);
        workflows->AddWorkflow(flow);
    };
    if (changed) {
        add(23, "C flow", 2);
        add(24, "A flow", 2);
        add(25, "B flow", 2);
        return workflows;
    }
    // Its default state 5 is the id that ConflictingStates gives to Review.
    add(2, "Review flow", 5);
    if (both) add(3, "Triage flow", 2);
    return workflows;
}

// Returns one text field for a "FieldConflict" name, or null when the name has another prefix or
// is settled.
std::unique_ptr<CMOXCustomFieldList> ConflictingFields(const std::string& name) {
    if (!Begins(name, "FieldConflict") || Settled(name)) return nullptr;
    auto fields = std::make_unique<CMOXCustomFieldList>();
    auto* field = new CMOXCustomTextField(DevStr("Reviewer Notes"), DevStr("REVNOTES"), 2, CZQString(), 200);
    field->SetDBRecordID(1);
    fields->AddCustomField(field);
    return fields;
}

// The added mainline's name, custom field definitions and workflow states.
// A mainline with unsettled conflicts is added all the same: the reply then
// carries its conflicting records alone, with status 236 (states or
// templates) or 235 (custom fields only).
void ReplyAdded(DevConnection& c, CZQRequest& request, const std::string& held) {
    // The three conflict lists are built first, since their being null or not decides the kind of
    // reply.
    CMOXRequestAddBaseRepositoryResp response;
    std::unique_ptr<CMOXCustomFieldList> fields = ConflictingFields(held);
    std::unique_ptr<CMOXStateList> states = ConflictingStates(held);
    std::unique_ptr<CMOXWorkflowList> workflows = ConflictingWorkflows(held);
    if (fields || states || workflows) {
        // Chosen before the moves below, which leave these pointers null. States or workflows take
        // precedence over fields: "FieldConflict1" yields fields alone and so gets the custom
        // field status.
        const uint8_t status = states || workflows ? kCmdStatusWorkflowDiffers : kCmdStatusCustomFieldsDiffer;
        response.m_customFields = std::move(fields);
        response.m_states = std::move(states);
        response.m_workflows = std::move(workflows);
        response.m_mainline = DevStr(held);
        CZQString text;
        MOXGetDefaultErrorTextForCmdStatus(status, text);
        response.SetCommandStatus(status);
        // Marks the reply as failed although it carries records, so the status, this flag and the
        // error text are set together.
        response.AddRequestFlags(CZQReqBuffer::kFlagFailure);
        response.SetErrorText(text);
        return (void)c.Reply(request, response);
    }
    // With no conflict the reply carries the server's own definitions, states and templates.
    response.m_customFields = DevCustomFieldDefinitions();
    response.m_states = DevWorkflowStates();
    response.m_workflows = DevWorkflowTemplates();
    response.m_mainline = DevStr(held);
    c.Reply(request, response);
}

// Follows one of two routes: adding back a removed mainline of the connection, or making a new
// one. Both end in ReplyAdded, so both can report conflicts after the mainline has become active.
void HandleAddBaseRepository(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestAddBaseRepository*>(&request);
    if (!ask || !ask->IsComplete()) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    DevRepository& model = DevRepository::Instance();
    const std::string name = DevText(ask->m_mainline);
    if (ask->m_existingInRDBMS) {
        if (DevText(ask->m_connectionName) != kConnectionName)
            return (void)c.ReplyError(request, kStatusNotFound, "RDBMS connection not found.");
        // The reply names the mainline as the server spells it.
        std::string held = name;
        // Must run before ReactivateMainline, which takes the name off the inactive list. A
        // request for "main" is then answered with the spelling "Main" that the list holds.
        for (const std::string& inactive : model.InactiveMainlines())
            if (Fold(inactive) == Fold(name)) held = inactive;
        if (model.ReactivateMainline(name) != 0)
            return (void)c.ReplyError(request, kStatusNotFound, "The connection holds no removed mainline " + name + ".");
        return ReplyAdded(c, request, held);
    }
    // A directory is given for a mainline outside the connection, which this handler refuses.
    if (!DevText(ask->m_directory).empty())
        return (void)c.ReplyError(request, kStatusGeneral,
                                  "A non-RDBMS mainline must be converted to an RDBMS database first.");
    // The connection is named by its record id, or by its name with the id
    // left unset.
    const bool byId = ask->m_connectionId == kConnectionRecordId;
    // The name counts only when the id says that no connection was given; a wrong id together with
    // the right name is refused.
    const bool byName = ask->m_connectionId == CMOXRequestAddBaseRepository::kNoConnection &&
                        DevText(ask->m_connectionName) == kConnectionName;
    if (!byId && !byName) return (void)c.ReplyError(request, kStatusNotFound, "RDBMS connection not found.");
    if (BadName(name)) return (void)c.ReplyError(request, kStatusGeneral, "Invalid mainline name.");
    const uint8_t status = model.AddMainline(name);
    if (status == kStatusExists) return (void)c.ReplyError(request, status, "Mainline branch already exists.");
    if (status != kCmdStatusOK) return (void)c.ReplyError(request, kStatusGeneral, "Invalid mainline name.");
    ReplyAdded(c, request, name);
}

// A removed mainline of the one connection destroyed for good.
void HandleDestroyMainline(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestDestroyMainline*>(&request);
    if (!ask || !ask->IsComplete()) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    if (ask->m_connectionId != kConnectionRecordId)
        return (void)c.ReplyError(request, kStatusNotFound, "RDBMS connection not found.");
    const std::string name = DevText(ask->m_mainline);
    if (DevRepository::Instance().DestroyInactiveMainline(name) != 0)
        return (void)c.ReplyError(request, kStatusNotFound, "The connection holds no removed mainline " + name + ".");
    Records& records = TheRecords();
    std::lock_guard<std::mutex> guard(records.lock);
    // Drops the records of the mainline's branches, live and removed, so that a later mainline of
    // the same name does not list them.
    records.branches.erase(std::remove_if(records.branches.begin(), records.branches.end(),
                                          [&](const BranchRecord& r) { return r.mainline == Fold(name); }),
                           records.branches.end());
    DevReplyOk(c, request);
}

// Only the mainline moves to the inactive table. Its branch names and records stay, so adding it
// back brings its branches along.
void HandleRemoveBaseRepository(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestRemoveBaseRepository*>(&request);
    if (!ask || !ask->IsComplete()) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    if (DevRepository::Instance().DeactivateMainline(DevText(ask->m_mainline)) != 0)
        return (void)c.ReplyError(request, kStatusMainlineNotFound, "Mainline not found.");
    DevReplyOk(c, request);
}

// Builds the reply without sending it, so the same function can serve a single request and a
// member of a bundle. Errors are returned as responses too.
std::unique_ptr<CZQRequestResponse> AvailableDatabasesReply(DevConnection&, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetAvailTavrinDbsForRDBMS*>(&request);
    if (!ask) return DevErrorFor(request, kStatusBadRequest, "Malformed request.");
    bool inUse = false;
    // The comparison is exact, so another spelling of the server's connection is looked up among
    // the other connections.
    if (DevText(ask->m_connection) != kConnectionName) {
        // Another location: it holds the one mainline of an "inuse" location
        // or none.
        if (!DevRDBMSFindOtherConnection(DevText(ask->m_connection), inUse))
            return DevErrorFor(request, kStatusNotFound, "RDBMS connection not found.");
        auto response = std::make_unique<CMOXRequestGetAvailTavrinDbsForRDBMSResp>();
        response->PrepareFor(request);
        if (inUse) response->m_inUse.AddStringToList(DevStr(kDevInUseMainline));
        // A location whose data source begins "old" has the older format
        // until its upgrade.
        const std::string source = DevText(ask->m_connection);
        // The prefix test respects case, and a source shorter than three characters simply fails
        // it. The "location:" key must match the one HandleUpgrade stores; its colon keeps it
        // apart from mainline names, which BadName does not allow to hold one.
        if (source.compare(0, 3, "old") == 0 && !DevMainlineStorageUpgraded("location:" + source)) {
            CZQString text;
            MOXGetDefaultErrorTextForCmdStatus(kStatusOldDatabaseFormat, text);
            response->SetCommandStatus(kStatusOldDatabaseFormat);
            response->AddRequestFlags(CZQReqBuffer::kFlagFailure);
            response->SetErrorText(text);
        }
        return response;
    }
    auto response = std::make_unique<CMOXRequestGetAvailTavrinDbsForRDBMSResp>();
    response->PrepareFor(request);
    DevRepository& model = DevRepository::Instance();
    // Removed mainlines are offered as available and active ones are reported as in use, so a
    // mainline changes lists when it is removed or added back.
    for (const std::string& name : model.InactiveMainlines()) response->m_available.AddStringToList(DevStr(name));
    for (const std::string& name : model.Mainlines()) response->m_inUse.AddStringToList(DevStr(name));
    response->m_serverDatabase = DevStr(kConnectionName);
    // A mainline of the older database format makes the answer status 94,
    // which still carries the lists.
    const std::vector<std::string> all = model.Mainlines();
    // One old-format mainline that has not been upgraded is enough to give the whole answer the
    // old-format status.
    if (std::any_of(all.begin(), all.end(), [](const std::string& name) {
            return Begins(name, "OldFormat") && !DevMainlineStorageUpgraded(name);
        })) {
        CZQString text;
        MOXGetDefaultErrorTextForCmdStatus(kStatusOldDatabaseFormat, text);
        response->SetCommandStatus(kStatusOldDatabaseFormat);
        response->AddRequestFlags(CZQReqBuffer::kFlagFailure);
        response->SetErrorText(text);
    }
    return response;
}

// Sends the reply that AvailableDatabasesReply built, be it a list or an error.
void HandleAvailableDatabases(DevConnection& c, CZQRequest& request) {
    std::unique_ptr<CZQRequestResponse> response = AvailableDatabasesReply(c, request);
    c.Reply(request, *response);
}

// A repository (and those below it) copied into a new mainline, whose root
// takes its place, or into a repository of an existing branch.
void HandleExport(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestExportRepositoryToMainline*>(&request);
    if (!ask || !ask->IsComplete()) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    DevRepository& model = DevRepository::Instance();
    // Takes slashes off both ends, so a path of slashes alone becomes empty and is then refused as
    // not found.
    auto trim = [](std::string p) {
        while (!p.empty() && p.front() == '/') p.erase(0, 1);
        while (!p.empty() && p.back() == '/') p.pop_back();
        return p;
    };
    const std::string source = trim(DevText(ask->m_sourceRepository));
    const std::string sourceMainline = MainlineOfPath(source);
    if (sourceMainline.empty() || model.Repos(source, false).empty())
        return (void)c.ReplyError(request, kStatusMainlineNotFound, "Repository not found.");
    std::string branch = DevText(ask->m_sourceBranch);
    if (branch.empty()) branch = sourceMainline;
    // The source branch is checked for belonging to the mainline; the copy below is given
    // repository paths and no branch.
    if (!model.IsBranchOf(branch, sourceMainline))
        return (void)c.ReplyError(request, kStatusBranchNotFound, "Branch not found.");
    const std::string destination = DevText(ask->m_destination);
    std::string target;
    if (ask->m_connectionId != CMOXRequestExportRepositoryToMainline::kExistingBranch) {
        if (ask->m_connectionId != 0)
            return (void)c.ReplyError(request, kStatusNotFound, "RDBMS connection not found.");
        if (BadName(destination)) return (void)c.ReplyError(request, kStatusGeneral, "Invalid mainline name.");
        // Creates the mainline before the copy. CopyRepositoryTree accepts an existing target
        // while it is empty, which lets the source take the place of the new root.
        const uint8_t status = model.AddMainline(destination);
        if (status != kCmdStatusOK) return (void)c.ReplyError(request, status, "Mainline branch already exists.");
        target = destination;
    } else {
        const std::string into = trim(DevText(ask->m_destinationRepository));
        const std::string mainline = MainlineOfPath(into);
        if (mainline.empty() || model.Repos(into, false).empty())
            return (void)c.ReplyError(request, kStatusMainlineNotFound, "Destination repository not found.");
        if (!model.IsBranchOf(destination, mainline))
            return (void)c.ReplyError(request, kStatusBranchNotFound, "Branch not found.");
        // The target is the destination's path as the server holds it, plus the last part of the
        // source: "Main/src/lib" into "Other/code" gives "Other/code/lib". For a source without a
        // slash, rfind gives npos, adding one wraps to 0, and the whole name is used.
        target = model.Repos(into, false).front()->path + "/" + source.substr(source.rfind('/') + 1);
        if (!model.Repos(target, false).empty())
            return (void)c.ReplyError(request, kStatusExists, "A repository of that name exists in the destination.");
    }
    // The source is also passed in the server's spelling, since the request may differ in case.
    const uint8_t status = model.CopyRepositoryTree(model.Repos(source, false).front()->path, target);
    if (status == kStatusExists)
        return (void)c.ReplyError(request, status, "A repository of that name exists in the destination.");
    if (status != kCmdStatusOK) return (void)c.ReplyError(request, status, "Repository not found.");
    DevReplyOk(c, request);
}

// Progress replies of the running upgrade: text and state.
struct Upgrades {
    std::mutex lock;
    // A queue that the status requests empty from the front, one entry for one reply. Starting an
    // upgrade or conversion replaces whatever is left in it.
    std::deque<std::pair<std::string, int32_t>> progress;
    // Index of the next code to report; it only moves forward, so a code is not repeated.
    size_t codesReported = 0;  // of the convert-codes fault
};

// Made on first use and kept until the process ends, like the other stores.
Upgrades& TheUpgrades() {
    static Upgrades* upgrades = new Upgrades();
    return *upgrades;
}

// The folded names of the mainlines whose storage an upgrade changed.
struct UpgradedStorage {
    std::mutex lock;
    // Holds mainline names and also "location:" keys for whole connections.
    std::set<std::string> names;
};

UpgradedStorage& TheUpgradedStorage() {
    static UpgradedStorage* upgraded = new UpgradedStorage();
    return *upgraded;
}

// Marking the same name twice changes nothing, as the names form a set.
void MarkStorageUpgraded(const std::string& mainline) {
    UpgradedStorage& upgraded = TheUpgradedStorage();
    std::lock_guard<std::mutex> guard(upgraded.lock);
    upgraded.names.insert(Fold(mainline));
}


// The active mainline of that exact name, or an error reply (false).
bool FindMainline(DevConnection& c, CZQRequest& request, const std::string& name) {
    // The name must be the mainline itself: for an active "Main", "main" passes, while "Main/src"
    // resolves to "Main" and so differs from what was asked. "/Main" fails in the same way, as the
    // lookup drops the slash.
    if (name.empty() || Fold(MainlineOfPath(name)) != Fold(name) || name.find('/') != std::string::npos) {
        // The error has been sent when this returns false, so the caller must return without
        // replying again.
        c.ReplyError(request, kStatusMainlineNotFound, "Mainline not found.");
        return false;
    }
    return true;
}

void HandleConflictingStates(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestConflictingStatesAndWorkflows*>(&request);
    if (!ask) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    const std::string name = DevText(ask->m_mainline);
    if (!FindMainline(c, request, name)) return;
    // Lists without a conflict stay null in the reply, which is how a settled mainline is
    // answered.
    CMOXRequestConflictingStatesAndWorkflowsResp response;
    response.m_states = ConflictingStates(name);
    response.m_workflows = ConflictingWorkflows(name);
    c.Reply(request, response);
}

void HandleConflictingFields(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestConflictingCustomFields*>(&request);
    if (!ask) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    const std::string name = DevText(ask->m_mainline);
    if (!FindMainline(c, request, name)) return;
    CMOXRequestConflictingCustomFieldsResp response;
    // Null when there is nothing in conflict, and the reply is sent all the same.
    response.m_fields = ConflictingFields(name);
    c.Reply(request, response);
}

// The name "." stands for the whole connection. All checks come before the first mark, so a
// refused request leaves the storage marks and the progress queue as they were.
void HandleUpgrade(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestUpgradeMainline*>(&request);
    if (!ask || !ask->IsComplete()) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    const std::string connection = DevText(ask->m_destination);
    const std::string name = DevText(ask->m_mainline);
    bool otherInUse = false;
    const bool other = !connection.empty() && connection != kConnectionName;
    // Another connection can be upgraded only as a whole, so naming a single mainline with it is
    // answered as not found, as is a connection nobody knows.
    if (other && (name != "." || !DevRDBMSFindOtherConnection(connection, otherInUse)))
        return (void)c.ReplyError(request, kStatusNotFound, "RDBMS connection not found.");
    if (name == "." && connection.empty())
        return (void)c.ReplyError(request, kStatusBadRequest, "No RDBMS connection given.");
    // FindMainline has replied when it fails, hence the bare return.
    if (name != "." && !FindMainline(c, request, name)) return;
    if (name != ".") {
        // From here on the available-databases reply no longer counts this mainline as old format.
        MarkStorageUpgraded(name);
        // Resolutions sent with the upgrade settle the mainline's conflicts.
        const bool resolutions = (ask->m_customFields && ask->m_customFields->GetCount() > 0) ||
                                 (ask->m_states && ask->m_states->GetCount() > 0) ||
                                 (ask->m_workflows && ask->m_workflows->GetCount() > 0);
        // An upgrade without a resolution leaves the conflicts standing, so the conflict queries
        // go on answering their records.
        if (resolutions) DevResolveMainlineConflicts(name);
    } else if (other) {
        MarkStorageUpgraded("location:" + connection);
    } else {
        // For the server's own connection, the mark goes to the mainlines whose names give them
        // the older format.
        for (const std::string& mainline : DevRepository::Instance().Mainlines())
            if (Begins(mainline, "OldFormat")) MarkStorageUpgraded(mainline);
    }
    {
        Upgrades& upgrades = TheUpgrades();
        std::lock_guard<std::mutex> guard(upgrades.lock);
        // Drops progress left unread from an earlier run, which would otherwise be reported as
        // belonging to this one.
        upgrades.progress.clear();
        // The first status request gets state 12 with empty text and the second gets state 13 with
        // the closing text. For "." that text names the connection.
        upgrades.progress.emplace_back(std::string(), 12);
        upgrades.progress.emplace_back("Upgrade of " + (name == "." ? connection : name) + " complete.", 13);
    }
    CMOXRequestUpgradeMainlineResp response;
    c.Reply(request, response);
}

// Checks the destination (the one connection) of a conversion, or starts
// it: a mainline of this server is converted at once.
void HandleConvertMainline(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestConvertMainline*>(&request);
    if (!ask || !ask->IsComplete()) return (void)c.ReplyError(request, kStatusBadRequest, "Malformed request.");
    if (ask->m_connectionId != kConnectionRecordId)
        return (void)c.ReplyError(request, kStatusNotFound, "RDBMS connection not found.");
    const std::string name = DevText(ask->m_mainline);
    if (!FindMainline(c, request, name)) return;
    if (!ask->m_checkOnly) {
        Upgrades& upgrades = TheUpgrades();
        std::lock_guard<std::mutex> guard(upgrades.lock);
        upgrades.progress.clear();
        // A conversion queues the closing entry alone, so the first status request after it
        // already reports state 13.
        upgrades.progress.emplace_back("Conversion of " + name + " complete.", 13);
    }
    DevReplyOk(c, request);
}

void HandleUpgradeStatus(DevConnection& c, CZQRequest& request) {
    CMOXRequestConvertServerDBStatusResp response;
    // The answer when nothing is queued; the branches below replace it.
    response.m_state = 14;
    const std::vector<int32_t>& codes = c.Server().Faults().convertCodes;
    {
        Upgrades& upgrades = TheUpgrades();
        std::lock_guard<std::mutex> guard(upgrades.lock);
        // Configured codes take the place of the queue entirely, even after they run out. With
        // codes 12 and 13, the replies are state 12 without text, state 13 with "Code 13.", and
        // then state 14.
        if (!codes.empty()) {
            if (upgrades.codesReported < codes.size()) {
                response.m_state = codes[upgrades.codesReported++];
                if (response.m_state != 12) response.m_progress = DevStr("Code " + std::to_string(response.m_state) + ".");
            }
        } else if (!upgrades.progress.empty()) {
            // Copied into the reply before pop_front destroys the entry.
            response.m_progress = DevStr(upgrades.progress.front().first);
            response.m_state = upgrades.progress.front().second;
            upgrades.progress.pop_front();
        }
    }
    c.Reply(request, response);
}

}  // namespace

// Takes a mainline name or a "location:" key, in whatever case, because the lookup folds it as the
// marking did.
bool DevMainlineStorageUpgraded(const std::string& mainline) {
    UpgradedStorage& upgraded = TheUpgradedStorage();
    std::lock_guard<std::mutex> guard(upgraded.lock);
    return upgraded.names.count(Fold(mainline)) != 0;
}

// Builds the conflict lists just to see whether they exist, so the bits agree with what the
// conflict queries answer and clear once the mainline is settled.
uint32_t DevMainlineConflictFlags(const std::string& mainline) {
    uint32_t flags = 0;
    if (ConflictingFields(mainline)) flags |= CMOXBranch::kFlagCustomFieldConflicts;
    if (ConflictingStates(mainline) || ConflictingWorkflows(mainline)) flags |= CMOXBranch::kFlagWorkflowConflicts;
    return flags;
}

// Settles fields, states and templates together, because one set of names serves the three.
// Settling a name again has no effect.
void DevResolveMainlineConflicts(const std::string& mainline) {
    Resolutions& resolutions = TheResolutions();
    std::lock_guard<std::mutex> guard(resolutions.lock);
    resolutions.settled.insert(Fold(mainline));
}

// Looks in turn at the mainline, the listed seeded branches, the records, and last the table of
// other names. DevBranchOfRecordId reverses this and must keep to the same numbering.
uint32_t DevBranchRecordId(const std::string& mainline, const std::string& branch) {
    if (branch.empty() || Fold(branch) == Fold(mainline)) return CMOXBranch::kMainlineRecordID;
    // Read before the records' lock. The id is 500 plus the position in this list, so the third
    // branch listed gets 502.
    const auto seeded = DevRepository::Instance().ListedSeedBranches(mainline);
    for (size_t i = 0; i < seeded.size(); ++i)
        if (Fold(seeded[i].first) == Fold(branch)) return kSeedBranchIds + uint32_t(i);
    Records& records = TheRecords();
    std::lock_guard<std::mutex> guard(records.lock);
    // A live record is preferred over a removed one of the same name, since the two have different
    // ids.
    const BranchRecord* record = records.Find(mainline, branch, false);
    if (!record) record = records.Find(mainline, branch, true);
    if (record) return record->id;
    // emplace leaves an existing entry alone, so a repeated question returns the first answer. The
    // counter advances only when the entry is new.
    auto other = records.others.emplace(Fold(mainline) + "|" + Fold(branch), records.nextId);
    if (other.second) ++records.nextId;
    return other.first->second;
}

// Unlike DevBranchNameById, this also finds removed branches and the ids handed out for unlisted
// names. An unknown id gives an empty string.
std::string DevBranchOfRecordId(const std::string& mainline, uint32_t id) {
    if (id == CMOXBranch::kMainlineRecordID) return mainline;
    const auto seeded = DevRepository::Instance().ListedSeedBranches(mainline);
    // The first test also protects the subtraction, which would wrap around for ids below 500.
    if (id >= kSeedBranchIds && id - kSeedBranchIds < seeded.size()) return seeded[id - kSeedBranchIds].first;
    Records& records = TheRecords();
    std::lock_guard<std::mutex> guard(records.lock);
    for (auto it = records.branches.rbegin(); it != records.branches.rend(); ++it)
        if (it->id == id && it->mainline == Fold(mainline)) return it->name;
    // The bar is part of the prefix, so mainline "main" does not match an entry of "main2". Names
    // found this way come back folded, as the key holds no other spelling.
    const std::string prefix = Fold(mainline) + "|";
    for (const auto& other : records.others)
        if (other.second == id && other.first.compare(0, prefix.size(), prefix) == 0)
            return other.first.substr(prefix.size());
    return std::string();
}

// Appends to the list in two passes, seeded branches and then records, and fills in the times and
// creators after the records' lock is released. Without a connection, users cannot be looked up,
// so the asking user gets id 2 and creators get kNoId.
void DevAppendCreatedBranches(const std::string& mainline, const std::string& askingUser, bool includeRemoved,
                              bool includeWorkspaces, CMOXBranchList& list, DevConnection* c) {
    // The asking user's own id, read before the records' lock.
    const uint32_t askingId = c ? DevUserId(*c, askingUser) : kAskingUserId;
    // The seeded branches the seed lists, with record ids of their own
    // (below those of created branches).
    const auto seeded = DevRepository::Instance().ListedSeedBranches(mainline);
    // With "Dev" under the mainline and "Feature" under "Dev", listed in that order, "Dev" gets id
    // 500 with the mainline as parent, and "Feature" gets 501 with parent 500.
    for (size_t i = 0; i < seeded.size(); ++i) {
        uint32_t parentId = seeded[i].second.empty() || Fold(seeded[i].second) == Fold(mainline)
                                ? CMOXBranch::kMainlineRecordID
                                : kNoId;
        // Replaces the parent id when the parent is itself a listed seeded branch. Skipping i
        // keeps a branch from becoming its own parent.
        for (size_t j = 0; j < seeded.size(); ++j)
            if (j != i && Fold(seeded[j].first) == Fold(seeded[i].second)) parentId = kSeedBranchIds + uint32_t(j);
        auto* branch = new CMOXBranch();
        branch->m_name = DevStr(seeded[i].first);
        branch->SetDBRecordID(kSeedBranchIds + uint32_t(i));
        branch->m_parentBranchID = parentId;
        branch->m_rootRepositoryPath = DevStr(mainline);
        branch->m_type = 1;
        branch->m_ownerUserID = kNoId;
        list.AddMOXBranchToList(branch);
    }
    // Each made branch's creator and time, given once the records' lock is
    // released (the user list and the events have locks of their own).
    struct Made {
        CMOXBranch* branch;
        std::string creator;
        int64_t created;
    };
    // Remembers the pointers to the new entries, so the times can be written after the entries
    // have gone into the list.
    std::vector<Made> made;
    Records& records = TheRecords();
    // A unique_lock because it has to be released before the function ends.
    std::unique_lock<std::mutex> guard(records.lock);
    for (const BranchRecord& r : records.branches) {
        if (r.mainline != Fold(mainline) || (r.removed && !includeRemoved)) continue;
        // The asking user's own workspace branches are always listed;
        // other users' only when asked for.
        const bool own = Fold(r.owner) == Fold(askingUser);
        // Hides another user's workspace branch unless workspaces were asked for; branches of the
        // other types pass whoever owns them.
        if (r.type == 0 && !own && !includeWorkspaces) continue;
        auto* branch = new CMOXBranch();
        // A seeded branch that got its record on removal has a creation time of 0, so it gets
        // neither times nor a creator.
        if (r.created != 0) made.push_back(Made{branch, r.creator, r.created});
        branch->m_name = DevStr(r.name);
        branch->SetDBRecordID(r.id);
        branch->m_parentBranchID = r.parentId;
        branch->m_rootRepositoryPath = DevStr(r.root);
        branch->m_type = static_cast<int16_t>(r.type);
        branch->m_ownerUserID = own ? askingId : kNoId;
        branch->m_comments = DevStr(r.comment);
        branch->SetMarkedForDeletion(r.removed);
        DevRepository::BranchTemplateData templated;
        // Templates are held by the model under the branch name, so this call goes into
        // DevRepository while the records' lock is held.
        if (DevRepository::Instance().GetBranchTemplate(r.name, templated)) branch->m_flags |= CMOXBranch::kFlagTemplated;
        list.AddMOXBranchToList(branch);
    }
    guard.unlock();
    // Created when it was made, by whom, and last modified by its latest
    // event (a rename, a type or owner change, a restore) when there is one.
    for (const Made& m : made) {
        m.branch->m_created = DevTimeOf(m.created);
        int64_t last = m.created;
        // Starts from the creation time, so a branch without later events shows the same time for
        // both. The events are a copy, and no lock is held during the walk.
        for (const DevBranchEvent& event : DevBranchEvents(mainline, DevText(m.branch->m_name)))
            last = std::max(last, event.when);
        m.branch->m_lastModified = DevTimeOf(last);
        m.branch->m_createdByUserID = c ? DevUserId(*c, m.creator) : kNoId;
    }
}

void DevFillIndexInfo(const std::string& branch, bool advance, CMOXBranch& record) {
    DevRepository::BranchIndexStep step;
    // When the model has no index state for the branch, the record's index fields keep the values
    // they had. The advance flag is handed on to the model unchanged.
    if (!DevRepository::Instance().BranchIndexState(branch, advance, step)) return;
    record.m_indexInfo.m_indexState = step.state;
    record.m_indexInfo.m_progress = step.percent;
    record.m_indexInfo.m_sizeMB = step.sizeMB;
    record.m_indexInfo.m_initialIndexingSeconds = step.seconds;
    record.m_indexInfo.m_health = step.health;
}

// Lists the mainline itself, then its branches including removed ones and workspaces of other
// users, and then goes over the new entries to set owners, attribute changes and index state.
void DevAppendMaintenanceBranches(const std::string& mainline, DevConnection& c, CMOXBranchList& list) {
    // The owners of the workspace branches by record id, read before the
    // user list is asked for their ids.
    std::map<uint32_t, std::string> owners;
    {
        Records& records = TheRecords();
        std::lock_guard<std::mutex> guard(records.lock);
        // Removed workspace branches are included, since the listing below asks for removed
        // branches as well.
        for (const BranchRecord& r : records.branches)
            if (r.mainline == Fold(mainline) && r.type == 0) owners[r.id] = r.owner;
    }
    auto* own = new CMOXBranch();
    own->m_name = DevStr(mainline);
    own->m_rootRepositoryPath = DevStr(mainline);
    own->SetDBRecordID(CMOXBranch::kMainlineRecordID);
    own->m_parentBranchID = CMOXBranch::kNoBranchID;
    own->m_type = 1;
    own->m_ownerUserID = 0;
    list.AddMOXBranchToList(own);
    // List positions count from 1, so the count right after adding the mainline is its own
    // position, and the loop below leaves earlier entries of the caller's list alone.
    const uint32_t first = list.GetCount();
    DevAppendCreatedBranches(mainline, c.m_user, true, true, list, &c);
    for (uint32_t i = first; i <= list.GetCount(); ++i) {
        CMOXBranch* b = list.FetchMOXBranchAt(i);
        if (!b) continue;
        auto owner = owners.find(b->GetDBRecordID());
        // Owner id 0 goes to the mainline and to branches without an owner entry; a workspace
        // branch gets the id of its recorded owner.
        b->m_ownerUserID = i == first || owner == owners.end() ? 0 : DevUserId(c, owner->second);
        DevBranchChanges changes;
        // Changes are kept by name, so a removed branch is skipped: the changes found could belong
        // to a live branch that now has its name.
        if (!b->IsMarkedForDeletion() && DevGetBranchChanges(mainline, DevText(b->m_name), changes)) {
            b->m_flags |= changes.flags;
            if (changes.baseline) {
                b->m_type = 1;
                b->m_ownerUserID = 0;
            }
        }
        // Passes false so that listing the branches does not ask the model to advance the
        // indexing.
        DevFillIndexInfo(DevText(b->m_name), false, *b);
    }
}

// Searches the list a user would be shown, without removed branches, so the id of a removed branch
// gives an empty string.
std::string DevBranchNameById(const std::string& mainline, uint32_t id, DevConnection& c) {
    if (mainline.empty()) return std::string();
    if (id == CMOXBranch::kMainlineRecordID) return mainline;
    CMOXBranchList list;
    // Workspaces are included, so an id of another user's workspace branch can be resolved too.
    DevAppendCreatedBranches(mainline, c.m_user, false, true, list, &c);
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        if (const CMOXBranch* b = list.FetchMOXBranchAt(i); b && b->GetDBRecordID() == id) return DevText(b->m_name);
    return std::string();
}

// Copies the template into plain strings for the model. The entries' ids are dropped, and an entry
// that cannot be read is skipped.
DevRepository::BranchTemplateData DevTemplateData(const CMOXBranchTemplate& source) {
    DevRepository::BranchTemplateData data;
    data.name = DevText(source.m_name);
    CZQString text;
    uint32_t id = 0;
    for (uint32_t i = 1; i <= source.m_included.GetCount(); ++i)
        if (source.m_included.GetEntryAt(i, &id, text)) data.included.push_back(DevText(text));
    for (uint32_t i = 1; i <= source.m_excluded.GetCount(); ++i)
        if (source.m_excluded.GetEntryAt(i, &id, text)) data.excluded.push_back(DevText(text));
    return data;
}

// The reverse of DevTemplateData. The paths get kNoId because the model does not keep their ids.
// The object is newly allocated and not kept here, so it passes to the caller.
CMOXBranchTemplate* DevTemplateOf(const DevRepository::BranchTemplateData& data) {
    auto* t = new CMOXBranchTemplate();
    t->m_name = DevStr(data.name);
    for (const std::string& p : data.included) t->AddIncludedPath(DevStr(p), kNoId);
    for (const std::string& p : data.excluded) t->AddExcludedPath(DevStr(p), kNoId);
    return t;
}

// Appending keeps a history in the order in which its events were filed. The first event of a
// branch creates its entry.
void DevRecordBranchEvent(const std::string& mainline, const std::string& branch, const DevBranchEvent& event) {
    Events& events = TheEvents();
    std::lock_guard<std::mutex> guard(events.lock);
    events.byBranch[EventKey(mainline, branch)].push_back(event);
}

// Returns a copy, so the caller can go through it without the lock; a branch without events gives
// an empty vector.
std::vector<DevBranchEvent> DevBranchEvents(const std::string& mainline, const std::string& branch) {
    Events& events = TheEvents();
    std::lock_guard<std::mutex> guard(events.lock);
    auto it = events.byBranch.find(EventKey(mainline, branch));
    return it == events.byBranch.end() ? std::vector<DevBranchEvent>() : it->second;
}

void DevRenameBranchEvents(const std::string& mainline, const std::string& oldName, const std::string& newName) {
    Events& events = TheEvents();
    std::lock_guard<std::mutex> guard(events.lock);
    auto it = events.byBranch.find(EventKey(mainline, oldName));
    // A change of case alone leaves the key as it is, so there is nothing to move.
    if (it == events.byBranch.end() || Fold(oldName) == Fold(newName)) return;
    // Moved out before the erase, which destroys the stored vector and ends the iterator.
    std::vector<DevBranchEvent> moved = std::move(it->second);
    events.byBranch.erase(it);
    auto& target = events.byBranch[EventKey(mainline, newName)];
    // The moved events go in front of whatever already stands under the new name, in their own
    // order.
    target.insert(target.begin(), moved.begin(), moved.end());
}

// ---------------------------------------------------------------- DevRepository

std::vector<std::pair<std::string, std::string>> DevRepository::ListedSeedBranches(const std::string& mainline) const {
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& name : m_listedBranches) {
        auto it = m_branches.find(Fold(name));
        // Skips a listed name that is no longer a branch, and one that belongs to another
        // mainline.
        if (it == m_branches.end() || it->second != Fold(mainline)) continue;
        auto parent = m_branchParents.find(Fold(name));
        out.emplace_back(name, parent == m_branchParents.end() ? std::string() : parent->second);
    }
    return out;
}

// Mainlines and branches share one set of names across the server, so a branch in one mainline
// blocks the name in the others, and a removed mainline still holds its name. A removed branch
// does not. It takes m_lock itself, so callers must not hold it.
bool DevRepository::IsBranchNameInUse(const std::string& name) const {
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string key = Fold(name);
    return m_mainlines.count(key) || m_inactiveMainlines.count(key) || m_branches.count(key);
}

// Returns 0 on success, 1 for an empty name or one with a slash, and 59 when the name is taken.
uint8_t DevRepository::AddMainline(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return 1;
    // Comes before the lock, because the check locks the same mutex and std::mutex must not be
    // locked twice by one thread.
    if (IsBranchNameInUse(name)) return 59;
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string key = Fold(name);
    m_mainlines[key] = "mainline-" + std::to_string(m_nextId++);
    m_mainlineOrder.push_back(key);
    EnsureRepo(name);
    return 0;
}

// Moves the mainline from the active tables to the inactive ones. Its repositories and branches
// are left in place, so ReactivateMainline has only the name to move back.
uint8_t DevRepository::DeactivateMainline(const std::string& name) {
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string key = Fold(name);
    auto it = m_mainlines.find(key);
    if (it == m_mainlines.end()) return 1;
    auto repo = m_repos.find(key);
    // The active order holds folded keys, but the inactive list is shown to users, so the spelling
    // is taken from the root repository, or from the request if there is none.
    m_inactiveMainlineOrder.push_back(repo == m_repos.end() ? name : repo->second->path);
    // Copies the mainline's id before the erase ends the iterator.
    m_inactiveMainlines[key] = it->second;
    m_mainlines.erase(it);
    m_mainlineOrder.erase(std::remove(m_mainlineOrder.begin(), m_mainlineOrder.end(), key), m_mainlineOrder.end());
    return 0;
}

uint8_t DevRepository::ReactivateMainline(const std::string& name) {
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string key = Fold(name);
    auto it = m_inactiveMainlines.find(key);
    if (it == m_inactiveMainlines.end()) return 6;
    // The mainline keeps its id, but joins the end of the order instead of returning to its old
    // place.
    m_mainlines[key] = it->second;
    m_mainlineOrder.push_back(key);
    m_inactiveMainlines.erase(it);
    // This list holds spelled names, so they are folded for the comparison with the key.
    m_inactiveMainlineOrder.erase(std::remove_if(m_inactiveMainlineOrder.begin(), m_inactiveMainlineOrder.end(),
                                                 [&](const std::string& s) { return Fold(s) == key; }),
                                  m_inactiveMainlineOrder.end());
    return 0;
}

// Works on inactive mainlines only and returns 6 for others. The name becomes free again once its
// inactive entry is gone.
uint8_t DevRepository::DestroyInactiveMainline(const std::string& name) {
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string key = Fold(name);
    auto it = m_inactiveMainlines.find(key);
    if (it == m_inactiveMainlines.end()) return 6;
    m_inactiveMainlines.erase(it);
    std::string root = name;
    for (const std::string& s : m_inactiveMainlineOrder)
        if (Fold(s) == key) root = s;
    m_inactiveMainlineOrder.erase(std::remove_if(m_inactiveMainlineOrder.begin(), m_inactiveMainlineOrder.end(),
                                                 [&](const std::string& s) { return Fold(s) == key; }),
                                  m_inactiveMainlineOrder.end());
    // Readers may still hold the repositories: they are retired, not freed.
    std::vector<std::string> keys;
    // The slash in the comparison keeps neighbours out: for "main" it takes "main" and "main/src"
    // but not "main2/src". The keys are collected first, so this walk is over before TakeRepo is
    // called.
    for (const auto& entry : m_repos)
        if (entry.first == key || entry.first.compare(0, key.size() + 1, key + "/") == 0) keys.push_back(entry.first);
    for (const std::string& k : keys) m_retiredRepos.push_back(TakeRepo(k));
    // Goes on from the iterator that erase returns, since the erased one is no longer valid.
    for (auto branch = m_branches.begin(); branch != m_branches.end();)
        branch = branch->second == key ? m_branches.erase(branch) : std::next(branch);
    return 0;
}

std::vector<std::string> DevRepository::InactiveMainlines() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_inactiveMainlineOrder;
}

// Returns 59 for a name in use and 1 when the old name is not an active mainline.
uint8_t DevRepository::RenameMainline(const std::string& oldName, const std::string& newName) {
    const std::string oldKey = Fold(oldName), newKey = Fold(newName);
    // A change of case alone, such as "main" to "Main", skips the check, which would find the
    // mainline itself and refuse.
    if (oldKey != newKey && IsBranchNameInUse(newName)) return 59;
    std::lock_guard<std::mutex> guard(m_lock);
    auto mainline = m_mainlines.find(oldKey);
    if (mainline == m_mainlines.end()) return 1;
    const std::string id = mainline->second;
    // The repositories at and under the root move to new copies; the old
    // objects stay alive for readers that still hold them.
    RepathRepos(m_repos.count(oldKey) ? m_repos[oldKey]->path : oldName, newName);
    // Erasing before inserting matters when just the case changes: both keys are then equal, and
    // the other order would delete the mainline.
    m_mainlines.erase(mainline);
    m_mainlines[newKey] = id;
    // Replacing the key in place keeps the mainline's position in the order.
    std::replace(m_mainlineOrder.begin(), m_mainlineOrder.end(), oldKey, newKey);
    // Branches refer to their mainline by its folded key, so the references have to change along
    // with it.
    for (auto& branch : m_branches)
        if (branch.second == oldKey) branch.second = newKey;
    return 0;
}

uint8_t DevRepository::AddBranchOf(const std::string& branch, const std::string& mainline,
                                   const std::string& parent) {
    // Done before the lock is taken, as the check needs the same mutex.
    if (IsBranchNameInUse(branch)) return 59;
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_mainlines.find(Fold(mainline)) == m_mainlines.end()) return 1;
    m_branches[Fold(branch)] = Fold(mainline);
    m_branchSpelling[Fold(branch)] = branch;
    // A parent link is stored only for a parent other than the mainline. Otherwise an old link is
    // erased, because RemoveBranchOf leaves links behind and a new branch of that name would
    // inherit one.
    if (!parent.empty() && Fold(parent) != Fold(mainline))
        m_branchParents[Fold(branch)] = parent;
    else
        m_branchParents.erase(Fold(branch));
    return 0;
}

// Takes out the membership alone. The spelling and the parent link stay behind, and AddBranchOf
// overwrites or erases them when the name is used again.
bool DevRepository::RemoveBranchOf(const std::string& branch, const std::string& mainline) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_branches.find(Fold(branch));
    if (it == m_branches.end() || it->second != Fold(mainline)) return false;
    m_branches.erase(it);
    return true;
}

// Returns 59 for a name in use and 45 when the branch does not belong to the mainline.
uint8_t DevRepository::RenameBranchOf(const std::string& branch, const std::string& mainline,
                                      const std::string& newName) {
    if (Fold(branch) != Fold(newName) && IsBranchNameInUse(newName)) return 59;
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_branches.find(Fold(branch));
    if (it == m_branches.end() || it->second != Fold(mainline)) return 45;
    // Copied because the iterator ends with the erase. Erasing first also keeps a rename that
    // changes only case from deleting its own new entry.
    const std::string owner = it->second;
    m_branches.erase(it);
    m_branchSpelling.erase(Fold(branch));
    m_branches[Fold(newName)] = owner;
    m_branchSpelling[Fold(newName)] = newName;
    // Parent links follow the new name.
    auto own = m_branchParents.find(Fold(branch));
    if (own != m_branchParents.end()) {
        const std::string parent = own->second;
        m_branchParents.erase(own);
        m_branchParents[Fold(newName)] = parent;
    }
    // Children name their parent by its spelling, so the links to the old name are rewritten to
    // the new one.
    for (auto& link : m_branchParents)
        if (Fold(link.second) == Fold(branch)) link.second = newName;
    return 0;
}

// Copies a repository and those below it to a new path under one lock. It returns 1 when the
// source or the target's parent is missing and 59 when the target already has content.
uint8_t DevRepository::CopyRepositoryTree(const std::string& from, const std::string& to) {
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string fromKey = Fold(from), toKey = Fold(to);
    auto source = m_repos.find(fromKey);
    if (source == m_repos.end()) return 1;
    const size_t slash = to.rfind('/');
    // A target without a slash is a mainline root and has no parent to check.
    if (slash != std::string::npos && m_repos.find(Fold(to.substr(0, slash))) == m_repos.end()) return 1;
    // Requires a slash right after the root, so "main/src" is below "main" while "main2" is not.
    auto below = [](const std::string& key, const std::string& root) {
        return key.size() > root.size() && key.compare(0, root.size(), root) == 0 && key[root.size()] == '/';
    };
    auto target = m_repos.find(toKey);
    // An existing target is accepted if it has no files and nothing below it, which is the state
    // HandleExport expects of a mainline it has just made.
    if (target != m_repos.end()) {
        if (!target->second->files.empty()) return 59;
        for (const auto& entry : m_repos)
            if (below(entry.first, toKey)) return 59;
    }
    // The sources are gathered before the first copy is published, so a tree copied to a place
    // below itself does not go on to copy its own copies.
    std::vector<const DevRepo*> sources;
    for (const auto& entry : m_repos)
        if (entry.first == fromKey || below(entry.first, fromKey)) sources.push_back(entry.second.get());
    const std::string spelledFrom = source->second->path;
    for (const DevRepo* repo : sources) {
        // The part of the path after the source root is put behind the target: from "Main/src" to
        // "New", the repository "Main/src/lib" becomes "New/lib".
        std::unique_ptr<DevRepo> copy = CopyOfRepo(*repo, to + repo->path.substr(spelledFrom.size()));
        // The copy and its files get fresh ids, so they do not share those of the source.
        copy->id = m_nextId++;
        for (DevFile& file : copy->files) file.archiveId = m_nextId++;
        PublishRepo(std::move(copy));
    }
    return 0;
}

void RegisterBranchLifecycleHandlers(DevServer& server) {
    server.Register(CMOXRequestAddBranch::kType, true, HandleAddBranch);
    server.Register(CMOXRequestRemoveBranch::kType, true, HandleRemoveBranch);
    server.Register(CMOXRequestRestoreBranch::kType, true, HandleRestoreBranch);
    server.Register(CMOXRequestRenameBranch::kType, true, HandleRenameBranch);
    server.Register(CMOXRequestAddBaseRepository::kType, true, HandleAddBaseRepository);
    server.Register(CMOXRequestRemoveBaseRepository::kType, true, HandleRemoveBaseRepository);
    server.Register(CMOXRequestGetAvailTavrinDbsForRDBMS::kType, true, HandleAvailableDatabases);
    // The same request type is registered twice, the second time with the function that returns
    // its reply, so that a bundle can collect the reply instead of having it sent on its own.
    server.RegisterBundleMember(CMOXRequestGetAvailTavrinDbsForRDBMS::kType, AvailableDatabasesReply);
    server.Register(CMOXRequestExportRepositoryToMainline::kType, true, HandleExport);
    server.Register(CMOXRequestConflictingStatesAndWorkflows::kType, true, HandleConflictingStates);
    server.Register(CMOXRequestConflictingCustomFields::kType, true, HandleConflictingFields);
    server.Register(CMOXRequestUpgradeMainline::kType, true, HandleUpgrade);
    server.Register(CMOXRequestDestroyMainline::kType, true, HandleDestroyMainline);
    server.Register(CMOXRequestConvertMainline::kType, true, HandleConvertMainline);
    server.Register(CMOXRequestConvertServerDBStatus::kType, true, HandleUpgradeStatus);
}

DEV_REGISTER_HANDLERS(RegisterBranchLifecycleHandlers);
