// Rolling back a branch's last promote or rebase, file by file: the
// branches promoted into a branch (1644), the files the last promote or
// rebase changed with their rollback state (1645, 1642), rolling one file
// back (1646, 1643; alone or as bundle members) and the versions for a merge
// by hand (1647). A rollback writes the destination's earlier contents as a
// new version (or takes back a file the move added) and lets the branch's
// change be moved again.
//
// The promote's messages name the branch it came from first, as 1644 listed
// it, with the owner id of that record (1645, 1646; 1647 after the file),
// and the branch it went into beside it; an owner id that is not the named
// branch's names no branch.
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "devserver/DevBranchLifecycleHandlers.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "protocol/CMOXRequestRollbackPromoteRebase.h"
#include "records/CMOXBranch.h"
#include "records/CRollbackFileResult.h"
#include "records/MOXCmdStatus.h"

void RegisterRollbackHandlers(DevServer& server);

namespace {

std::string Fold(const std::string& s) { return DevRepository::Fold(s); }

const DevRepository::MovedFile* FindMoved(const DevRepository::MoveRecord& record, const std::string& fullPath) {
    for (const auto& f : record.files)
        if (Fold(f.fullPath) == Fold(fullPath)) return &f;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- repository

int32_t DevRepository::RollbackStateLocked(const MoveRecord& record, const MovedFile& file) const {
    DevFileVersion now;
    if (!BranchViewLocked(record.destination, file.fullPath, now) || now.recordId != file.after.recordId)
        return kRollbackManualMerge;
    return file.existedBefore ? kRollbackChanges : kRollbackRemove;
}

int32_t DevRepository::RollbackStateOf(const MoveRecord& record, const MovedFile& file) const {
    std::lock_guard<std::mutex> guard(m_lock);
    return RollbackStateLocked(record, file);
}

std::vector<std::string> DevRepository::PromotedTo(const std::string& branch) const {
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<std::string> out;
    for (const auto& source : m_lastPromotes) {
        auto into = source.second.find(Fold(branch));
        if (into != source.second.end()) out.push_back(into->second.source);
    }
    return out;
}

bool DevRepository::LastPromote(const std::string& branch, const std::string& destination, MoveRecord& out) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_lastPromotes.find(Fold(branch));
    if (it == m_lastPromotes.end()) return false;
    auto record = it->second.find(Fold(destination));
    if (record == it->second.end()) return false;
    out = record->second;
    return true;
}

bool DevRepository::LastRebase(const std::string& branch, MoveRecord& out) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_lastRebases.find(Fold(branch));
    if (it == m_lastRebases.end()) return false;
    out = it->second;
    return true;
}

int32_t DevRepository::RollbackPromotedFile(const std::string& branch, const std::string& destination,
                                            const std::string& fullPath, bool force, const std::string& user,
                                            const std::string& comment) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto source = m_lastPromotes.find(Fold(branch));
    if (source == m_lastPromotes.end()) return kRollbackNotChanged;
    auto found = source->second.find(Fold(destination));
    if (found == source->second.end()) return kRollbackNotChanged;
    MoveRecord& record = found->second;
    const MovedFile* moved = FindMoved(record, fullPath);
    if (!moved) return kRollbackNotChanged;
    if (RollbackStateLocked(record, *moved) == kRollbackManualMerge && !force) return kRollbackManualMerge;
    const std::string dest = Fold(record.destination);
    DevFileVersion made;
    if (moved->existedBefore) {
        BranchMoveAsk by;
        by.user = user;
        by.comment = comment;
        const bool ownLine = !m_mainlines.count(dest);
        if (!WriteBranchVersion(ownLine ? record.destination : std::string(), moved->fullPath, moved->before,
                                moved->type, moved->archiveId, by, made))
            return kRollbackUnrecoverable;
    } else if (m_mainlines.count(dest)) {
        if (DevFile* file = FindFile(moved->fullPath)) file->removed = true;
    } else {
        m_branchLines[dest].erase(Fold(moved->fullPath));
    }
    // The branch's change can be promoted again.
    auto lines = m_branchLines.find(Fold(branch));
    if (lines != m_branchLines.end()) {
        auto line = lines->second.find(Fold(moved->fullPath));
        if (line != lines->second.end()) {
            // It follows what the destination holds now.
            line->second.changed = true;
            line->second.baseRecord = moved->existedBefore ? made.recordId : 0;
        }
    }
    record.files.erase(record.files.begin() + (moved - record.files.data()));
    return kRollbackDone;
}

int32_t DevRepository::RollbackRebasedFile(const std::string& branch, const std::string& fullPath, bool force,
                                           const std::string& user, const std::string& comment) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_lastRebases.find(Fold(branch));
    if (found == m_lastRebases.end()) return kRollbackNotChanged;
    MoveRecord& record = found->second;
    const MovedFile* moved = FindMoved(record, fullPath);
    if (!moved) return kRollbackNotChanged;
    if (RollbackStateLocked(record, *moved) == kRollbackManualMerge && !force) return kRollbackManualMerge;
    auto lines = m_branchLines.find(Fold(branch));
    if (lines == m_branchLines.end()) return kRollbackUnrecoverable;
    auto line = lines->second.find(Fold(moved->fullPath));
    if (line == lines->second.end() || line->second.versions.empty()) return kRollbackUnrecoverable;
    DevFileVersion made = moved->before;
    made.version = NextVersionAfter(line->second.versions.back().version);
    made.recordId = m_nextId++;
    made.checkin = static_cast<int64_t>(std::time(nullptr));
    made.user = user;
    made.comment = comment;
    line->second.versions.push_back(made);
    line->second.baseRecord = moved->baseBefore;
    line->second.changed = moved->changedBefore;
    record.files.erase(record.files.begin() + (moved - record.files.data()));
    return kRollbackDone;
}

// ---------------------------------------------------------------- handlers

namespace {

// The mainline of a branch named with a repository path; empty when the
// branch is not one of it.
std::string MainlineFor(const std::string& branch, const std::string& repository) {
    DevRepository& model = DevRepository::Instance();
    std::string path = repository;
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    const std::string mainline = model.MainlineOf(path.empty() ? branch : path);
    if (mainline.empty() || !model.IsBranchOf(branch, mainline)) return std::string();
    return mainline;
}

// The rows of the move; a file that needs a manual merge carries the user's
// working directory of its repository in the changed branch, when one is
// set.
CRollbackFileResultList* ResultsOf(const DevRepository::MoveRecord& record, const std::string& user) {
    DevRepository& model = DevRepository::Instance();
    auto* list = new CRollbackFileResultList();
    for (const auto& f : record.files) {
        auto* r = new CRollbackFileResult();
        const size_t slash = f.fullPath.rfind('/');
        r->m_repositoryPath = DevStr(f.fullPath.substr(0, slash));
        r->m_name = DevStr(f.fullPath.substr(slash + 1));
        r->m_fileType = static_cast<int16_t>(f.type);
        r->m_archiveID = f.archiveId;
        r->m_status = static_cast<eRollbackResult>(model.RollbackStateOf(record, f));
        r->m_version = DevStr(f.after.version);
        r->m_timestamp = DevTimeOf(f.after.checkin);
        if (r->m_status == kRollbackManualMerge) {
            const std::string folder =
                model.WorkingDir(user, record.destination, f.fullPath.substr(0, slash));
            if (!folder.empty()) r->SetCheckoutWorkDir(DevStr(folder));
        }
        list->AddMOXFileListObjToList(r, true, false);
    }
    return list;
}

// The type and owner id of a live branch of the mainline as the branch
// lists give them (a workspace branch's owner, else 0); a branch they do
// not list is a baseline branch without an owner.
void BranchRecordOf(DevConnection& c, const std::string& mainline, const std::string& name, CMOXBranch& out) {
    out.m_type = 1;
    out.m_ownerUserID = 0;
    CMOXBranchList list;
    DevAppendMaintenanceBranches(mainline, c, list);
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CMOXBranch* b = list.FetchMOXBranchAt(i);
        if (!b || b->IsMarkedForDeletion() || Fold(DevText(b->m_name)) != Fold(name)) continue;
        out.m_type = b->m_type;
        out.m_ownerUserID = b->m_ownerUserID;
        return;
    }
}

// Whether the owner id a promote's message sends beside the branch it came
// from is that branch's.
bool OwnerIdOf(DevConnection& c, const std::string& mainline, const std::string& branch, uint32_t ownerId) {
    CMOXBranch record;
    BranchRecordOf(c, mainline, branch, record);
    return record.m_ownerUserID == ownerId;
}

void HandlePromotedTo(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetBranchesPromotedTo*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed request.");
    const std::string branch = DevText(ask->m_branch);
    const std::string mainline = MainlineFor(branch, DevText(ask->m_repository));
    if (mainline.empty())
        return (void)c.ReplyError(request, kCmdStatusInvalidBranch, "Branch not found: " + branch);
    CMOXRequestGetBranchesPromotedToResp response;
    response.m_branches.reset(new CMOXBranchList());
    for (const std::string& from : DevRepository::Instance().PromotedTo(branch)) {
        auto* b = new CMOXBranch();
        b->m_name = DevStr(from);
        BranchRecordOf(c, mainline, from, *b);
        response.m_branches->AddMOXBranchToList(b);
    }
    c.Reply(request, response);
}

void HandleFilesOfPromote(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetFilesChangedDuringPromote*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed request.");
    // Fields 3 and 4: the branch promoted into and its repository; field 1
    // the branch the promote came from, with its owner id.
    const std::string into = DevText(ask->m_source);
    const std::string from = DevText(ask->m_destination);
    const std::string mainline = MainlineFor(into, DevText(ask->m_sourceRepository));
    if (mainline.empty())
        return (void)c.ReplyError(request, kCmdStatusInvalidBranch, "Branch not found: " + into);
    if (!OwnerIdOf(c, mainline, from, ask->m_destinationOwnerId))
        return (void)c.ReplyError(request, kCmdStatusInvalidBranch, "Branch not found: " + from);
    DevRepository::MoveRecord record;
    if (!DevRepository::Instance().LastPromote(from, into, record))
        return (void)c.ReplyError(request, kCmdStatusGeneralError, from + " has no promote to " + into + ".");
    CMOXRequestGetFilesChangedDuringPromoteResp response;
    response.m_results.reset(ResultsOf(record, c.m_user));
    c.Reply(request, response);
}

void HandleFilesOfRebase(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetFilesChangedDuringLastRebase*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed request.");
    const std::string branch = DevText(ask->m_branch);
    if (MainlineFor(branch, DevText(ask->m_repository)).empty())
        return (void)c.ReplyError(request, kCmdStatusInvalidBranch, "Branch not found: " + branch);
    // A branch never rebased has no files of a rebase: an empty list, as
    // a branch that no promote reached has no promotes.
    DevRepository::MoveRecord record;
    DevRepository::Instance().LastRebase(branch, record);
    CMOXRequestGetFilesChangedDuringLastRebaseResp response;
    response.m_otherBranch = DevStr(record.source);
    response.m_results.reset(ResultsOf(record, c.m_user));
    c.Reply(request, response);
}

std::string PathOf(const CZQString& repository, const CZQString& name) {
    std::string repo = DevText(repository);
    while (!repo.empty() && repo.front() == '/') repo.erase(0, 1);
    while (!repo.empty() && repo.back() == '/') repo.pop_back();
    return repo + "/" + DevText(name);
}

// One file rolled back, alone or as a member of the client's bundle.
std::unique_ptr<CZQRequestResponse> RollbackPromoteOfFileReply(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestRollbackPromoteOfFile*>(&request);
    if (!ask) return DevErrorFor(request, kCmdStatusInvalidParameter, "Malformed request.");
    // Field 1: the branch the promote came from, with its owner id; field 3
    // the branch it went into.
    const std::string from = DevText(ask->m_destination);
    const std::string into = DevText(ask->m_source);
    const std::string mainline =
        DevRepository::Instance().MainlineOf(PathOf(ask->m_repository, ask->m_fileName));
    if (!OwnerIdOf(c, mainline, from, ask->m_destinationOwnerId))
        return DevErrorFor(request, kCmdStatusInvalidBranch, "Branch not found: " + from);
    auto response = std::make_unique<CMOXRequestRollbackPromoteOfFileResp>();
    response->PrepareFor(request);
    response->m_fileStatus = static_cast<uint32_t>(
        DevRepository::Instance().RollbackPromotedFile(from, into, PathOf(ask->m_repository, ask->m_fileName),
                                                       ask->m_force != 0, c.m_user, DevText(ask->m_comment)));
    return response;
}

std::unique_ptr<CZQRequestResponse> RollbackRebaseOfFileReply(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestRollbackLastRebaseOfFile*>(&request);
    if (!ask) return DevErrorFor(request, kCmdStatusInvalidParameter, "Malformed request.");
    auto response = std::make_unique<CMOXRequestRollbackLastRebaseOfFileResp>();
    response->PrepareFor(request);
    response->m_fileStatus = static_cast<uint32_t>(DevRepository::Instance().RollbackRebasedFile(
        DevText(ask->m_branch), PathOf(ask->m_repository, ask->m_fileName), ask->m_force != 0, c.m_user,
        DevText(ask->m_comment)));
    return response;
}

void HandleManualVersions(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetVersionInfoForManualPromoteRebaseRollback*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed request.");
    DevRepository& model = DevRepository::Instance();
    DevRepository::MoveRecord record;
    // The branch rolled back (promoted into, or rebased); a promote's also
    // names the branch it came from, with its owner id.
    const std::string branch = DevText(ask->m_branch);
    const std::string from = DevText(ask->m_destination);
    if (!ask->m_rebase &&
        !OwnerIdOf(c, model.MainlineOf(DevText(ask->m_file)), from, ask->m_destinationOwnerId))
        return (void)c.ReplyError(request, kCmdStatusInvalidBranch, "Branch not found: " + from);
    const bool found =
        ask->m_rebase ? model.LastRebase(branch, record) : model.LastPromote(from, branch, record);
    const DevRepository::MovedFile* moved = found ? FindMoved(record, DevText(ask->m_file)) : nullptr;
    if (!moved)
        return (void)c.ReplyError(request, kCmdStatusRecordNotFound,
                                  "No such file in the last move: " + DevText(ask->m_file));
    DevFile file;
    DevFileVersion now;
    if (!model.FindBranchVersion(record.destination, moved->fullPath, std::string(), file, now))
        return (void)c.ReplyError(request, kCmdStatusRecordNotFound, "File not found: " + moved->fullPath);
    CMOXRequestGetVersionInfoForManualPromoteRebaseRollbackResponse response;
    response.m_mergeVersion = DevStr(moved->before.version);
    response.m_checkoutVersion = DevStr(now.version);
    c.Reply(request, response);
}

}  // namespace

DEV_REGISTER_HANDLERS(RegisterRollbackHandlers);

void RegisterRollbackHandlers(DevServer& server) {
    server.Register(CMOXRequestGetBranchesPromotedTo::kType, true, HandlePromotedTo);
    server.Register(CMOXRequestGetFilesChangedDuringPromote::kType, true, HandleFilesOfPromote);
    server.Register(CMOXRequestGetFilesChangedDuringLastRebase::kType, true, HandleFilesOfRebase);
    server.Register(CMOXRequestRollbackPromoteOfFile::kType, true, DevReplyAlone<RollbackPromoteOfFileReply>);
    server.RegisterBundleMember(CMOXRequestRollbackPromoteOfFile::kType, RollbackPromoteOfFileReply);
    server.Register(CMOXRequestRollbackLastRebaseOfFile::kType, true, DevReplyAlone<RollbackRebaseOfFileReply>);
    server.RegisterBundleMember(CMOXRequestRollbackLastRebaseOfFile::kType, RollbackRebaseOfFileReply);
    server.Register(CMOXRequestGetVersionInfoForManualPromoteRebaseRollback::kType, true, HandleManualVersions);
}
