// Handlers for the users' working-directory mappings: set (1574), remove
// (1636), list (1635) and whether a folder is a child repository's (1591).
//
// The folders live in DevRepository (where the file list and get replies read
// them). What else a mapping has is kept here:
// - the computer it was set from. The devserver listens on loopback only, so
//   its clients run on its own computer: a mapping set through a request
//   belongs to this computer's host name (or the computer the seed names for
//   the clients). A mapping from a seed file has no
//   computer and is listed for, and removable from, every computer.
// - whether child repositories inherit it is the model's (DevRepository
//   resolves a repository without a mapping of its own through the nearest
//   mapped one above it when that one is recursive, so a repository made
//   later inherits too). A repository set with an empty folder follows its
//   parent's folder. Neither kind is listed or removable on its own: they go
//   with their parent.
// - branch record ids: a mainline is record 0 and a branch the branch lists
//   name has the record id they give it (a seeded branch the seed lists, a
//   created one), as in branch lists; every other branch name gets an id on
//   first use. A branch that is not (or no longer) a
//   branch of the repository's mainline is left out of the branch list, as a
//   destroyed branch is.
// - a folder serves one branch and repository on a computer: setting it for
//   another one is refused with 23 unless the request removes the existing
//   setting (resolution 1) or keeps it beside the new one (resolution 2).
#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "devserver/DevBranchLifecycleHandlers.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "devserver/DevWorkdirs.h"
#include "protocol/CMOXRequestSetWorkDirectory.h"
#include "records/CMOXBranch.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOXCmdStatus.h"

namespace {


// Statuses the handlers answer with.
constexpr uint8_t kStatusNotFound = kCmdStatusInvalidRepository;
constexpr uint8_t kStatusRecordNotFound = kCmdStatusRecordNotFound;
constexpr uint8_t kStatusGeneral = kCmdStatusGeneralError;
constexpr uint8_t kStatusConflict = kCmdStatusDataValidationError;
constexpr uint8_t kStatusBranchNotFound = kCmdStatusInvalidBranch;
constexpr uint32_t kNoId = 0xFFFFFFFFu;
constexpr uint32_t kRemoveExisting = 1;
constexpr uint32_t kKeepExisting = 2;

struct Extra {
    std::string computer;
};

// The state of this file, behind one lock.
struct WorkdirState {
    std::mutex lock;
    std::map<std::string, Extra> extras;  // folded user|branch|repo -> mapping set through a request
};

WorkdirState& State() {
    static WorkdirState state;
    return state;
}

std::string Key(const std::string& user, const std::string& branch, const std::string& repo) {
    return DevRepository::Fold(user + "|" + branch + "|" + repo);
}

std::string TrimRepo(std::string repo) {
    while (!repo.empty() && repo.front() == '/') repo.erase(0, 1);
    while (!repo.empty() && repo.back() == '/') repo.pop_back();
    return repo;
}

// The computer of the clients: the seed's, else this host's name.
std::string HostName() {
    const std::string seeded = DevRepository::Instance().ClientComputer();
    if (!seeded.empty()) return seeded;
    char host[256];
    std::memset(host, 0, sizeof host);
    if (::gethostname(host, sizeof host - 1) != 0) return std::string();
    return host;
}

// The record id of a branch: the one the server gives it everywhere, so that
// a client finds a mapping's branch among its branch lists.
uint32_t BranchIdLocked(WorkdirState&, const std::string& branch, const std::string& mainline) {
    return DevBranchRecordId(mainline, branch);
}

// The computer of a mapping of the user: the one it was set from, else the
// one it was seeded with (empty: every computer).
std::string ComputerLocked(WorkdirState& s, const std::string& user, const std::string& branch,
                           const std::string& repo) {
    auto it = s.extras.find(Key(user, branch, repo));
    return it != s.extras.end() ? it->second.computer : DevRepository::Instance().WorkingDirComputer(user, branch, repo);
}

// Whether a mapping of the user is on the computer (a mapping without a
// computer is on every one).
bool OnComputerLocked(WorkdirState& s, const std::string& user, const std::string& branch, const std::string& repo,
                      const std::string& computer) {
    const std::string own = ComputerLocked(s, user, branch, repo);
    return own.empty() || computer.empty() || DevRepository::Fold(own) == DevRepository::Fold(computer);
}

std::unique_ptr<CZQRequestResponse> Plain(CZQRequest& request) {
    return std::unique_ptr<CZQRequestResponse>(new CZQRequestResponse(request.GetRequestType()));
}

// The repository path, its mainline and the branch (the mainline when none
// is named) of a request; false with the reply sent when no mainline holds it.
bool Locate(DevConnection& c, CZQRequest& request, const CZQString& repository, const CZQString& branchText,
            std::string& repoPath, std::string& mainline, std::string& branch) {
    repoPath = TrimRepo(DevText(repository));
    mainline = DevRepository::Instance().MainlineOf(repoPath);
    if (mainline.empty()) {
        c.ReplyError(request, kStatusNotFound, "Repository not found: " + repoPath);
        return false;
    }
    branch = DevText(branchText);
    if (branch.empty()) branch = mainline;
    return true;
}

// An empty folder for a repository below another: its own mapping goes and
// it follows its parent's folder (while the parent has one).
void Inherit(DevConnection& c, CZQRequest& request, const std::string& branch, const std::string& mainline,
             const DevRepo& repo, bool recursive) {
    DevRepository& model = DevRepository::Instance();
    WorkdirState& s = State();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        s.extras.erase(Key(c.m_user, branch, repo.path));
        model.SetWorkingDir(c.m_user, branch, repo.path, std::string(), recursive);
    }
    CMOXRequestSetWorkDirectoryResp response;
    response.m_mainlineId = DevStr(model.MainlineId(mainline));
    response.m_branchRepoId = repo.id;
    c.Reply(request, response);
}

void HandleSetWorkDirectory(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestSetWorkDirectory*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter,
                                  "Malformed set working directory request.");
    DevRepository& model = DevRepository::Instance();
    std::string repoPath, mainline, branch;
    if (!Locate(c, request, ask->m_repository, ask->m_branch, repoPath, mainline, branch)) return;
    if (!model.IsBranchOf(branch, mainline))
        return (void)c.ReplyError(request, kStatusBranchNotFound, "Branch not found: " + branch);
    const std::vector<const DevRepo*> repos = model.Repos(repoPath, false);
    if (repos.empty()) return (void)c.ReplyError(request, kStatusNotFound, "Repository not found: " + repoPath);
    std::string folder = DevText(ask->m_localDirectory);
    const size_t slash = repos[0]->path.rfind('/');
    if (folder.empty() && slash != std::string::npos)
        return Inherit(c, request, branch, mainline, *repos[0], ask->m_recursive != 0);
    if (folder.empty())
        return (void)c.ReplyError(request, kStatusGeneral, "A working directory needs a local folder.");
    if (folder[0] != '/' || folder.find('\0') != std::string::npos || folder.find('\n') != std::string::npos ||
        folder.find('\r') != std::string::npos)
        return (void)c.ReplyError(request, kStatusGeneral, "The working directory must be a full path: " + folder);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();

    const std::string computer = HostName();
    const std::string key = Key(c.m_user, branch, repos[0]->path);
    WorkdirState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // The folder may not serve the user in another branch on this computer.
    std::vector<DevRepository::WorkDir> conflicts;
    for (const DevRepository::WorkDir& dir : model.WorkingDirs(c.m_user)) {
        const std::string other = Key(c.m_user, dir.branch, dir.repo);
        if (other == key || dir.folder != folder ||
            DevRepository::Fold(dir.branch) == DevRepository::Fold(branch) || !OnComputerLocked(s, c.m_user, dir.branch, dir.repo, computer))
            continue;
        conflicts.push_back(dir);
    }
    if (!conflicts.empty() && ask->m_conflictResolution != kRemoveExisting &&
        ask->m_conflictResolution != kKeepExisting)
        return (void)c.ReplyError(request, kStatusConflict,
                                  "The working directory " + folder + " is already assigned to " +
                                      conflicts[0].branch + "::" + conflicts[0].repo + ".");
    if (ask->m_conflictResolution == kKeepExisting) conflicts.clear();
    for (const DevRepository::WorkDir& dir : conflicts) {
        s.extras.erase(Key(c.m_user, dir.branch, dir.repo));
        model.RemoveWorkingDir(c.m_user, dir.branch, dir.repo);
    }

    s.extras[key].computer = computer;
    model.SetWorkingDir(c.m_user, branch, repos[0]->path, folder, ask->m_recursive != 0);

    CMOXRequestSetWorkDirectoryResp response;
    response.m_mainlineId = DevStr(model.MainlineId(mainline));
    response.m_branchRepoId = repos[0]->id;
    c.Reply(request, response);
}

void HandleRemoveWorkingDirectory(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestRemoveWorkingDirectory*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter,
                                  "Malformed remove working directory request.");
    DevRepository& model = DevRepository::Instance();
    const std::string repoPath = TrimRepo(DevText(ask->m_repository));
    const std::string mainline = model.MainlineOf(repoPath);
    WorkdirState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    std::string branch = DevText(ask->m_third);
    if (ask->m_mappingId != kNoId) {
        // The branch of the user's mapping of the repository with that id.
        branch.clear();
        for (const DevRepository::WorkDir& dir : model.WorkingDirs(c.m_user)) {
            if (DevRepository::Fold(dir.repo) != DevRepository::Fold(repoPath)) continue;
            const std::string own = mainline.empty() ? dir.repo.substr(0, dir.repo.find('/')) : mainline;
            if (BranchIdLocked(s, dir.branch, own) == ask->m_mappingId) branch = dir.branch;
        }
    } else if (branch.empty()) {
        branch = mainline;
    }
    const std::string key = Key(c.m_user, branch, repoPath);
    bool own = false;  // a mapping of its own that names a folder
    for (const DevRepository::WorkDir& dir : model.WorkingDirs(c.m_user))
        if (Key(c.m_user, dir.branch, dir.repo) == key) own = true;
    if (branch.empty() || !own || !OnComputerLocked(s, c.m_user, branch, repoPath, DevText(ask->m_machine)))
        return (void)c.ReplyError(request, kStatusRecordNotFound, "Working directory not found.");
    s.extras.erase(key);
    model.RemoveWorkingDir(c.m_user, branch, repoPath);
    std::unique_ptr<CZQRequestResponse> response = Plain(request);
    c.Reply(request, *response);
}

void HandleGetWorkingDirectories(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetWorkingDirectories*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter,
                                  "Malformed working directories request.");
    DevRepository& model = DevRepository::Instance();
    const std::string computer = DevText(ask->m_machine);
    std::unique_ptr<CMOXWorkingDirList> mappings(new CMOXWorkingDirList());
    std::unique_ptr<CMOXBranchList> branches(new CMOXBranchList());
    std::set<std::string> listedKeys;  // mainline|branch already in the branch list
    WorkdirState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    for (const DevRepository::WorkDir& dir : model.WorkingDirs(c.m_user)) {
        if (!OnComputerLocked(s, c.m_user, dir.branch, dir.repo, computer)) continue;
        const std::string mainline = model.MainlineOf(dir.repo);
        const std::string mainlineName = mainline.empty() ? dir.repo.substr(0, dir.repo.find('/')) : mainline;
        const uint32_t id = BranchIdLocked(s, dir.branch, mainlineName);
        // A mapping on every computer is the asking computer's too; in a
        // listing of every computer's mappings it is named as the clients'
        // computer, the one they ask for as their own.
        std::string on = ComputerLocked(s, c.m_user, dir.branch, dir.repo);
        if (on.empty()) on = computer.empty() ? HostName() : computer;
        auto* record =
            new CMOXWorkingDirListObj(DevStr(dir.repo), id, DevStr(on), DevStr(dir.folder), dir.recursive);
        if (!mappings->AddMOXWorkingDirListObjToList(record, false, false)) delete record;
        // The branch record, unless the branch is gone from the mainline.
        const std::string branchKey = DevRepository::Fold(mainlineName + "|" + dir.branch);
        if (mainline.empty() || !model.IsBranchOf(dir.branch, mainline) || !listedKeys.insert(branchKey).second)
            continue;
        auto* branch = new CMOXBranch();
        branch->SetDBRecordID(id);
        branch->m_name = DevStr(id == CMOXBranch::kMainlineRecordID ? mainline : dir.branch);
        branch->m_rootRepositoryPath = DevStr(mainline);
        if (!branches->AddMOXBranchToList(branch)) delete branch;
    }
    CMOXRequestGetWorkingDirectoriesResp response;
    if (mappings->GetCount() > 0 || !c.Server().Faults().workdirsAbsent) response.m_mappings = std::move(mappings);
    if (ask->m_allMachines != 0) response.m_branches = std::move(branches);
    c.Reply(request, response);
}

// Whether the folder is the working directory, on this computer, of a
// repository below the given one in the branch; the text names it.
void HandleDoesWorkingDirMapToChild(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestDoesWorkingDirMapToChildOfRepository*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter,
                                  "Malformed working directory question.");
    DevRepository& model = DevRepository::Instance();
    std::string repoPath, mainline, branch;
    if (!Locate(c, request, ask->m_second, ask->m_first, repoPath, mainline, branch)) return;
    if (model.Repos(repoPath, false).empty())
        return (void)c.ReplyError(request, kStatusNotFound, "Repository not found: " + repoPath);
    std::string folder = DevText(ask->m_third);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::string user = ask->m_user.IsEmpty() ? c.m_user : DevText(ask->m_user);
    const std::string below = DevRepository::Fold(repoPath + "/");
    CMOXRequestDoesWorkingDirMapToChildOfRepositoryResp response;
    WorkdirState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    for (const DevRepository::WorkDir& dir : model.WorkingDirs(user)) {
        if (dir.folder != folder || !OnComputerLocked(s, user, dir.branch, dir.repo, HostName()) ||
            DevRepository::Fold(dir.branch) != DevRepository::Fold(branch) ||
            DevRepository::Fold(dir.repo).compare(0, below.size(), below) != 0)
            continue;
        response.m_mapsToChild = 1;
        response.m_resultText = DevStr(dir.repo);
        break;
    }
    c.Reply(request, response);
}

void RegisterWorkdirHandlers(DevServer& server) {
    server.Register(CMOXRequestSetWorkDirectory::kType, true, HandleSetWorkDirectory);
    server.Register(CMOXRequestRemoveWorkingDirectory::kType, true, HandleRemoveWorkingDirectory);
    server.Register(CMOXRequestGetWorkingDirectories::kType, true, HandleGetWorkingDirectories);
    server.Register(CMOXRequestDoesWorkingDirMapToChildOfRepository::kType, true, HandleDoesWorkingDirMapToChild);
}

}  // namespace

DEV_REGISTER_HANDLERS(RegisterWorkdirHandlers);

uint32_t DevWorkdirBranchId(const std::string& branch, const std::string& mainline) {
    WorkdirState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return BranchIdLocked(s, branch, mainline);
}
