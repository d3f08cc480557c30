// Branch-wide questions and copies between branches: the history of a branch
// itself (1624), the comparison of two branches in pages (1683), branch
// templates (1821, 1822), the branches that can be restored or destroyed
// (1628; for every mainline, all branches), the branches' latest change times (1839) and copying a file
// version into another branch (1684).
#include <algorithm>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "records/CMOXBranch.h"
#include "records/CMOXBranchDiffResultsObj.h"
#include "records/CMOXBranchTemplate.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventKinds.h"
#include "records/CMOXFileListObj.h"
#include "devserver/DevBranchLifecycleHandlers.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "protocol/CMOXRequestCopyFile.h"
#include "protocol/CMOXRequestGetBranchDiff.h"
#include "protocol/CMOXRequestGetBranchTemplate.h"
#include "protocol/CMOXRequestHistory.h"
#include "records/MOXCmdStatus.h"

// Declared ahead of its definition because DEV_REGISTER_HANDLERS near the end of the file names it
// first.
void RegisterBranchQueryHandlers(DevServer& server);

namespace {

std::string Fold(const std::string& s) { return DevRepository::Fold(s); }

// Rows of a branch comparison page.
constexpr uint32_t kDiffPageRows = 250;

// Brings a client's path to the form without outer slashes that the handlers look up:
// "//Main/src/" becomes "Main/src", and "/" becomes empty. After the first loop the path can't
// start with a slash, so a path of one character has nothing left to strip at its end.
std::string Trimmed(std::string path) {
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// ---------------------------------------------------------------- branch history

CMOXEvent* EventOf(const DevBranchEvent& e) {
    // The type code picks the event's class, and the casts below find out which class it became.
    // Fields of the DevBranchEvent that this class has no place for are dropped; a class that
    // matches none of the casts carries just user, comment and time.
    CMOXEvent* event = CMOXEvent::ConstructEventOfType(e.type);
    event->SetUserName(DevStr(e.user));
    event->SetComment(DevStr(e.comment));
    event->SetTimestamp(DevTimeOf(e.when));
    if (auto* renamed = dynamic_cast<CMOXEventRenamed*>(event)) {
        renamed->SetOldName(DevStr(e.oldName));
        renamed->SetNewName(DevStr(e.newName));
    } else if (auto* destroyed = dynamic_cast<CMOXEventDestroyed*>(event)) {
        // The destroyed name travels in oldName; newName stays unused for this kind.
        destroyed->SetDestroyedName(DevStr(e.oldName));
    } else if (auto* type = dynamic_cast<CMOXEventBranchTypeChange*>(event)) {
        type->SetBranchTypes(e.oldType, e.newType);
        type->SetPreviousOwner(DevStr(e.oldOwner));
    } else if (auto* owner = dynamic_cast<CMOXEventBranchOwnerChange*>(event)) {
        owner->SetOwners(DevStr(e.oldOwner), DevStr(e.newOwner));
    } else if (auto* made = dynamic_cast<CMOXEventAddedToBranch*>(event)) {
        made->SetBranchName(DevStr(e.newName));
        made->SetBranchID(e.branchId);
    }
    return event;
}

void HandleBranchHistory(DevConnection& c, CZQRequest& request) {
    // As in the other handlers here, the cast gives null for a request of another class, which is
    // answered with an error before any field is read.
    auto* ask = dynamic_cast<CMOXRequestBranchHistory*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed branch history request.");
    DevRepository& model = DevRepository::Instance();
    const std::string mainline = model.MainlineOf(Trimmed(DevText(ask->m_mainline)));
    if (mainline.empty())
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "Mainline not found.");
    const std::string branch = DevText(ask->m_branch);
    const std::vector<DevBranchEvent> events = DevBranchEvents(mainline, branch);
    // A name that is no longer a branch of the mainline still gets its history as long as events
    // are recorded for it, so the request fails only when both are lacking. A branch without
    // events gets an empty list.
    if (!model.IsBranchOf(branch, mainline) && events.empty())
        return (void)c.ReplyError(request, kCmdStatusInvalidBranch, "Branch not found: " + branch);
    CMOXRequestBranchHistoryResp response;
    auto* list = response.m_events.Adopt(new CMOXEventList());
    for (const DevBranchEvent& e : events) list->AddMOXEventToList(EventOf(e), false);
    c.Reply(request, response);
}

// ---------------------------------------------------------------- branch comparison

CMOXFileListObj* RepoItem(const DevRepo& repo) {
    auto* item = new CMOXFileListObj();
    item->m_flags = CMOXFileListObj::kFlagRepository;
    item->m_repositoryPath = DevStr(repo.path);
    // The name is the last part of the path: "Main/src" gives "src", and a path without a slash,
    // such as "Main", is its own name.
    item->m_name = DevStr(repo.path.substr(repo.path.rfind('/') == std::string::npos ? 0 : repo.path.rfind('/') + 1));
    item->m_recordID = repo.id;
    return item;
}

// Describes one version of a file as one side of a comparison row. The archive id serves as the
// record id too, while the version's own record id goes into a separate field; parentID ties the
// file to its repository's row, whose recordID is the same repo.id. A version without bytes is
// listed with size 0.
CMOXFileListObj* FileItem(const DevRepo& repo, const DevFile& file, const DevFileVersion& v) {
    auto* item = new CMOXFileListObj();
    item->m_repositoryPath = DevStr(repo.path);
    item->m_name = DevStr(file.name);
    item->m_fileType = static_cast<int16_t>(file.type);
    item->m_archiveID = file.archiveId;
    item->m_recordID = file.archiveId;
    item->m_versionRecordID = v.recordId;
    item->m_version = DevStr(v.version);
    item->m_parentID = repo.id;
    item->m_size = v.bytes ? static_cast<int64_t>(v.bytes->size()) : 0;
    item->m_lastCheckin = DevTimeOf(v.checkin);
    return item;
}

void MarkRemoved(CMOXBranchDiffResultsObj& row, bool first) {
    // The row hands out its items as const, hence the cast. The item must have been set before
    // this call: a side without one is passed over silently. The flag is added to those the item
    // already has.
    CMOXFileListObj* item = const_cast<CMOXFileListObj*>(first ? row.GetItem1() : row.GetItem2());
    if (item) item->m_flags |= CMOXFileListObj::kFlagRemoved;
}

// The files only the branches hold in repo (not the mainline's), each once.
std::vector<std::string> BranchOnlyNames(const DevRepository& model, const DevRepo& repo, const std::string& first,
                                         const std::string& second) {
    std::vector<std::string> names;
    // Names that fold alike count as one file and keep the spelling met first, so the first
    // branch's spelling wins over the second's. The resulting order matters: comparison positions
    // past the mainline's files index into this list, and a later page builds it again.
    std::set<std::string> seen;
    for (const std::string* b : {&first, &second})
        for (const DevFile& f : model.BranchOnlyFiles(*b, repo.path, true))
            if (seen.insert(Fold(f.name)).second) names.push_back(f.name);
    return names;
}

// The continuation "R:F": the next repository and position in it.
bool ParseContinuation(const std::string& text, size_t& repo, size_t& file) {
    // Both start at zero, so the empty text of a first request means the very beginning. "3:17"
    // gives repository index 3 and position 17.
    repo = file = 0;
    if (text.empty()) return true;
    const size_t colon = text.find(':');
    // Both sides of the colon must hold something: ":5", "5:" and "5" are refused.
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    // stoul throws when it finds no number or one out of range; either ends as a refusal instead
    // of an exception leaving the handler. The outputs may be partly set by then, so they count
    // only when the result is true.
    try {
        repo = std::stoul(text.substr(0, colon));
        file = std::stoul(text.substr(colon + 1));
    } catch (...) {
        return false;
    }
    return true;
}

// Compares two branches of one mainline below a path, repository by repository. The server keeps
// nothing between pages: the request is checked and the repositories are listed anew each time,
// and the continuation alone says where to go on.
void HandleBranchDiff(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetBranchDiff*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter,
                                  "Malformed branch comparison request.");
    DevRepository& model = DevRepository::Instance();
    const std::string path = Trimmed(DevText(ask->m_repository));
    const std::string mainline = model.MainlineOf(path);
    if (mainline.empty())
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "Repository not found: " + path);
    const std::string first = DevText(ask->m_firstBranch), second = DevText(ask->m_secondBranch);
    for (const std::string* b : {&first, &second})
        if (!model.IsBranchOf(*b, mainline))
            return (void)c.ReplyError(request, kCmdStatusInvalidBranch, "Branch not found: " + *b);
    // The continuation's first number is an index into this list, so paging relies on the path,
    // the recursive flag and the order of the list staying the same from one page to the next.
    const std::vector<const DevRepo*> repos = model.Repos(path, ask->m_recursive != 0);
    if (repos.empty())
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "Repository not found: " + path);
    size_t r = 0, f = 0;
    // An index equal to the number of repositories passes: the loop then doesn't run, and the
    // answer is an empty last page without a continuation.
    if (!ParseContinuation(DevText(ask->m_continuation), r, f) || r > repos.size())
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "Bad continuation.");

    CMOXRequestGetBranchDiffResp response;
    response.m_results.reset(new CMOXBranchDiffResultsList());
    uint32_t rows = 0;
    // A continued position f holds just for the repository the page starts in; the loop's step
    // sets it back to 0, so the next repository begins with its own row.
    for (; r < repos.size() && rows < kDiffPageRows; ++r, f = 0) {
        const DevRepo& repo = *repos[r];
        // Exclusion in either branch is enough to mark the repository's row and all its file rows
        // in this page.
        const bool excluded = model.IsExcludedInBranch(first, repo.path) || model.IsExcludedInBranch(second, repo.path);
        // Position 0 is the repository's own row, position f + 1 its file f.
        if (f == 0) {
            ++f;
            auto* row = new CMOXBranchDiffResultsObj();
            row->m_state = CMOXBranchDiffResultsObj::kStateRepository |
                           (excluded ? CMOXBranchDiffResultsObj::kStateExcluded : 0);
            row->SetItem1(RepoItem(repo));
            row->SetItem2(RepoItem(repo));
            row->m_name1 = row->m_name2 = DevStr(repo.path);
            response.m_results->AddMOXBranchDiffResultsObjToList(row);
            ++rows;
        }
        // Positions first run through the mainline's files (read in place,
        // so a page costs its rows), then through the files only the
        // branches hold.
        const size_t shared = repo.files.size();
        // Gathering the branch-only names takes a query for each branch, so it waits until the
        // mainline's files are used up. Until then count is just the mainline's files, and
        // extraKnown says whether it can be taken as final.
        std::vector<std::string> extra;
        bool extraKnown = false;
        size_t count = shared;
        for (; rows < kDiffPageRows; ++f) {
            // f is at least 1 here, since position 0 was dealt with above, so the subtraction
            // can't wrap. With 3 mainline files and 2 branch-only ones, positions 1 to 3 are
            // repo.files[0] to [2], and 4 and 5 are extra[0] and [1].
            const size_t at = f - 1;
            if (at >= shared && !extraKnown) {
                extra = BranchOnlyNames(model, repo, first, second);
                extraKnown = true;
                count = shared + extra.size();
            }
            if (at >= count) break;
            const std::string full = repo.path + "/" + (at < shared ? repo.files[at].name : extra[at - shared]);
            DevFile file1, file2;
            DevFileVersion v1, v2;
            bool in1 = model.FindBranchVersion(first, full, std::string(), file1, v1);
            bool in2 = model.FindBranchVersion(second, full, std::string(), file2, v2);
            // A file a branch removed shows there as removed, as a mainline's does.
            const bool removed1 = !in1 && model.BranchRemovedFile(first, full, file1, v1);
            const bool removed2 = !in2 && model.BranchRemovedFile(second, full, file2, v2);
            // From here on a removed file counts as present on its side: it gets an item and a
            // name, and its row isn't marked missing.
            in1 = in1 || removed1;
            in2 = in2 || removed2;
            // A file neither branch has uses up its position but adds no row, so positions and row
            // counts drift apart; the continuation therefore records the position.
            if (!in1 && !in2) continue;
            // The row gets one state, tested in order: excluded hides missing, and missing hides
            // changed. Contents are compared only when the version records differ, so versions 12
            // and 15 with the same bytes leave the row in its default state, as one shared version
            // does.
            auto* row = new CMOXBranchDiffResultsObj();
            if (excluded)
                row->m_state = CMOXBranchDiffResultsObj::kStateExcluded;
            else if (!in1 || !in2)
                row->m_state = CMOXBranchDiffResultsObj::kStateMissing;
            else if (v1.recordId != v2.recordId && !DevRepository::SameBytes(v1, v2))
                row->m_state = CMOXBranchDiffResultsObj::kStateChanged;
            if (in1) row->SetItem1(FileItem(repo, file1, v1));
            if (in2) row->SetItem2(FileItem(repo, file2, v2));
            // A mainline still lists its removed files, marked removed (its
            // branches no longer see them).
            const bool removed = at < shared && repo.files[at].removed;
            if (removed && in1 && !model.IsOwnLineBranch(first)) MarkRemoved(*row, true);
            if (removed && in2 && !model.IsOwnLineBranch(second)) MarkRemoved(*row, false);
            if (removed1) MarkRemoved(*row, true);
            if (removed2) MarkRemoved(*row, false);
            // The side that lacks the file gets an empty name next to the other side's real one.
            row->m_name1 = in1 ? DevStr(file1.name) : CZQString();
            row->m_name2 = in2 ? DevStr(file2.name) : CZQString();
            response.m_results->AddMOXBranchDiffResultsObjToList(row);
            ++rows;
        }
        // Leaves the loop without its step when this repository isn't finished, so r and f still
        // point at the next row to send. Without the known extras the end can't be told: a page
        // that fills up on the last mainline file stops here, and the next page looks for
        // branch-only files.
        if (!extraKnown || f - 1 < count) break;
    }
    // For a first repository with 300 files that both branches hold, page one has the repository's
    // row and 249 files, which leaves f at 250 and gives "0:250"; the next page starts with
    // repo.files[249]. When the page fills exactly as a repository ends, the next one's index and
    // 0 are sent. No continuation means the comparison is complete.
    if (r < repos.size()) response.m_continuation = DevStr(std::to_string(r) + ":" + std::to_string(f));
    // Progress: rows sent so far, of about as many rows as the repositories
    // and their files.
    size_t estimate = repos.size();
    // Branch-only files aren't in this sum and files without a row are, so it is an estimate; the
    // maximum below keeps the total from falling under the rows already done. The count done so
    // far comes from the request.
    for (const DevRepo* repo : repos) estimate += repo->files.size();
    response.m_itemsDone = ask->m_itemsDone + rows;
    response.m_itemsTotal = static_cast<uint32_t>(std::max<size_t>(estimate, response.m_itemsDone));
    // With this fault switched on, paging makes no progress: the first answer sends the asker to
    // "0:0", which is the start again, and later ones return the continuation and the count they
    // were asked with.
    if (c.Server().Faults().branchDiffStuck) {
        if (ask->m_continuation.IsEmpty()) {
            response.m_continuation = DevStr("0:0");
        } else {
            response.m_continuation = ask->m_continuation;
            response.m_itemsDone = ask->m_itemsDone;
        }
    }
    c.Reply(request, response);
}

// ---------------------------------------------------------------- templates and lists

void HandleGetBranchTemplate(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetBranchTemplate*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed branch template request.");
    DevRepository& model = DevRepository::Instance();
    const std::string mainline = model.MainlineOf(Trimmed(DevText(ask->m_mainline)));
    if (mainline.empty())
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "Mainline not found.");
    CMOXRequestGetBranchTemplateResp response;
    // One request type serves two questions: all templates of a mainline, or the template of one
    // branch. Each fills its own field of the response.
    if (ask->m_wantList) {
        // The templates of the mainline's branches, each set of paths once.
        response.m_templates.reset(new CMOXBranchTemplateList());
        CMOXBranchList branches;
        DevAppendCreatedBranches(mainline, c.m_user, false, true, branches, &c);
        // The list counts from 1, so the last index is GetCount() itself.
        for (uint32_t i = 1; i <= branches.GetCount(); ++i) {
            DevRepository::BranchTemplateData data;
            const CMOXBranch* b = branches.FetchMOXBranchAt(i);
            if (!b || !model.GetBranchTemplate(DevText(b->m_name), data)) continue;
            CMOXBranchTemplate* t = DevTemplateOf(data);
            // A listed template goes by the name of the branch that uses it.
            t->m_name = b->m_name;
            // A refused template stays with this function and must be deleted here; an accepted
            // one belongs to the list.
            if (!response.m_templates->AddMOXBranchTemplateToListIfUnique(t)) delete t;
        }
        return (void)c.Reply(request, response);
    }
    // The branch by its record id when one is given, else by its name.
    const std::string branch = ask->m_branchId != 0xFFFFFFFFu ? DevBranchNameById(mainline, ask->m_branchId, c)
                                                              : DevText(ask->m_branch);
    // An id that no live branch has gives an empty name, which is refused here as well. The
    // message repeats the name from the request, not the id.
    if (branch.empty() || !model.IsBranchOf(branch, mainline))
        return (void)c.ReplyError(request, kCmdStatusInvalidBranch, "Branch not found: " + DevText(ask->m_branch));
    DevRepository::BranchTemplateData data;
    // A branch without a template of its own is answered with one that includes the whole mainline
    // and excludes nothing.
    if (!model.GetBranchTemplate(branch, data)) data.included.push_back(mainline);
    response.m_template.reset(DevTemplateOf(data));
    c.Reply(request, response);
}

void HandleEditBranchTemplate(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestEditBranchTemplate*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed branch template request.");
    DevRepository& model = DevRepository::Instance();
    const std::string mainline = model.MainlineOf(Trimmed(DevText(ask->m_mainline)));
    if (mainline.empty())
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "Mainline not found.");
    const std::string branch = DevText(ask->m_branch);
    // Both tests are needed: the branch must be one with its own line, and it must belong to the
    // mainline named in the request.
    if (!model.IsOwnLineBranch(branch) || !model.IsBranchOf(branch, mainline))
        return (void)c.ReplyError(request, kCmdStatusInvalidBranch, "Branch not found: " + branch);
    // No template removes the branch's own.
    DevRepository::BranchTemplateData data;
    if (ask->m_template) data = DevTemplateData(*ask->m_template);
    // Every included and excluded path must lie in the branch's mainline. All are checked before
    // the model is changed, so one bad path leaves the old template as it was.
    for (const std::vector<std::string>* paths : {&data.included, &data.excluded})
        for (const std::string& p : *paths)
            if (Fold(model.MainlineOf(Trimmed(p))) != Fold(mainline))
                return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "Repository not found: " + p);
    model.SetBranchTemplate(branch, data);
    CZQRequestResponse response(request.GetRequestType());
    c.Reply(request, response);
}

void HandleRestoreDestroyList(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetBranchListForRestoreDestroy*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed branch list request.");
    DevRepository& model = DevRepository::Instance();
    // Holds either all mainlines or the single one asked for, so the loop below serves both forms
    // of the request.
    std::vector<std::string> mainlines;
    if (ask->m_mainline.IsEmpty())
        mainlines = model.Mainlines();
    else if (!model.MainlineOf(Trimmed(DevText(ask->m_mainline))).empty())
        mainlines.push_back(model.MainlineOf(Trimmed(DevText(ask->m_mainline))));
    else
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "Mainline not found.");
    CMOXRequestGetBranchListForRestoreDestroyResp response;
    response.m_branches.reset(new CMOXBranchList());
    for (const std::string& m : mainlines) {
        // Asked for every mainline (the branch maintenance list): every
        // branch; asked for one, the removed ones.
        if (ask->m_mainline.IsEmpty()) {
            DevAppendMaintenanceBranches(m, c, *response.m_branches);
            continue;
        }
        // Created branches are fetched with removed ones and other users' workspace branches
        // included, then filtered down to those marked for deletion.
        CMOXBranchList all;
        DevAppendCreatedBranches(m, c.m_user, true, true, all, &c);
        for (uint32_t i = 1; i <= all.GetCount(); ++i) {
            const CMOXBranch* b = all.FetchMOXBranchAt(i);
            // The record belongs to the local list, so the response gets a copy of its own.
            if (b && b->IsMarkedForDeletion()) response.m_branches->AddMOXBranchToList(b->Clone());
        }
    }
    c.Reply(request, response);
}

// ---------------------------------------------------------------- copy between branches

// A name of one or more parts separated by "/", none of them empty, "." or "..".
bool RelativeNameIsPlain(const std::string& name) {
    // Walks from slash to slash and tests each part: "src/main.c" passes with "src" and "main.c".
    // The empty name, "/a", "a/" and "a//b" fail on an empty part, and "../a" on its first one.
    size_t start = 0;
    for (;;) {
        const size_t end = name.find('/', start);
        const std::string part =
            name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

void HandleCopyFile(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestCopyFile*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed copy request.");
    DevRepository& model = DevRepository::Instance();
    const CMOXCopyFileEventOptions& options = ask->m_event;
    // The source comes by position in m_texts: branch, repository, file name and, further down,
    // version. The destination comes from the event's own branch, repository and name.
    const std::string sourceBranch = DevText(options.m_texts[0]);
    const std::string sourcePath = Trimmed(DevText(options.m_texts[1])) + "/" + DevText(options.m_texts[2]);
    const std::string destBranch = DevText(ask->m_event.m_branch);
    const std::string destRepo = Trimmed(DevText(ask->m_event.m_repository));
    const std::string destName = DevText(ask->m_event.m_name);
    // A copy stays within one mainline: both paths must lead to the same one, and both branches
    // must belong to it.
    const std::string mainline = model.MainlineOf(sourcePath);
    if (mainline.empty() || Fold(model.MainlineOf(destRepo)) != Fold(mainline))
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "Repository not found: " + destRepo);
    for (const std::string* b : {&sourceBranch, &destBranch})
        if (!model.IsBranchOf(*b, mainline))
            return (void)c.ReplyError(request, kCmdStatusInvalidBranch, "Branch not found: " + *b);
    // The name may lead through subrepositories of the destination, as the
    // source's name may through the source's ("src/main.c").
    if (!RelativeNameIsPlain(destName))
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "Invalid file name.");
    DevFile file, existing;
    DevFileVersion version, there;
    if (!model.FindBranchVersion(sourceBranch, sourcePath, DevText(options.m_texts[3]), file, version))
        return (void)c.ReplyError(request, kCmdStatusRecordNotFound,
                                  "File or version not found: " + sourcePath);
    const std::string target = destRepo + "/" + destName;
    // An existing file at the target stops the copy unless the first flag is set, in which case
    // the write goes ahead. The records found are not used beyond this test.
    if (model.FindBranchVersion(destBranch, target, std::string(), existing, there) && !options.m_flags[0])
        return (void)c.ReplyError(request, kCmdStatusMissingParameter,
                                  "The file " + target + " exists in " + destBranch + ".");
    std::string made;
    // The content and file type come from the source version, while the user and comment are those
    // of this request. A source version without bytes is written as an empty file. The write sets
    // made to the version text that the reply reports.
    const uint8_t status = model.WriteFileVersion(destBranch, target, version.bytes ? *version.bytes : std::string(),
                                                  file.type, c.m_user, DevText(ask->m_event.GetComment()), made);
    if (status != kCmdStatusOK) return (void)c.ReplyError(request, status, "Cannot copy to " + target + ".");
    CMOXRequestCopyFileResp response;
    response.m_file.reset(new CMOXFileListObj());
    // The target has at least the slash put in above. For destination "Main/lib" and name
    // "src/main.c" the reply names repository "Main/lib/src" and file "main.c", so the
    // subrepository shows up in the path and not in the name.
    const size_t slash = target.rfind('/');
    response.m_file->m_repositoryPath = DevStr(target.substr(0, slash));
    response.m_file->m_name = DevStr(target.substr(slash + 1));
    response.m_file->m_version = DevStr(made);
    response.m_file->m_fileType = static_cast<int16_t>(file.type);
    c.Reply(request, response);
}

}  // namespace

DEV_REGISTER_HANDLERS(RegisterBranchQueryHandlers);

// A handler must be registered under the type of the very request class it casts to; otherwise its
// cast gives null and the request is answered as malformed.
void RegisterBranchQueryHandlers(DevServer& server) {
    server.Register(CMOXRequestBranchHistory::kType, true, HandleBranchHistory);
    server.Register(CMOXRequestGetBranchDiff::kType, true, HandleBranchDiff);
    server.Register(CMOXRequestGetBranchTemplate::kType, true, HandleGetBranchTemplate);
    server.Register(CMOXRequestEditBranchTemplate::kType, true, HandleEditBranchTemplate);
    server.Register(CMOXRequestGetBranchListForRestoreDestroy::kType, true, HandleRestoreDestroyList);
    server.Register(CMOXRequestCopyFile::kType, true, HandleCopyFile);
}
