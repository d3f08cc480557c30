// Handlers for the questions of the difference and merge dialogs and the
// risk analysis: difference details (1597), the common ancestor of two file
// versions (1600), a file's version in a related branch (1742) and the risk
// scores of a repository's files (1809). All read the model; none changes it.
//
// The stand-in's answers: the branched copies of a file are the versions its
// branch's parent and the mainline see; the common ancestor of two versions
// of one file in one branch is the older of the two, across branches the
// mainline's first version; a file's risk score is the number of its
// versions.
#include <cstdlib>
#include <string>

#include "devserver/DevRefusals.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "devserver/DevWorkflowState.h"
#include "protocol/CMOXRequestAnalyzeRisk.h"
#include "protocol/CMOXRequestDiffDetails.h"
#include "protocol/CMOXRequestGetFileInRelatedBranch.h"
#include "records/MOXCmdStatus.h"

// Answers four read-only questions about file versions and branches from the one DevRepository
// instance. The handlers share a shape: cast the request to its own type, trim the slashes off the
// path, let BranchFor settle which branch is meant, look the file or repository up there, then
// send one reply. BranchFor sends the error itself when it fails, so a handler that gets an empty
// branch back must return without replying again. The handlers keep no state between requests.
void RegisterDiffQueryHandlers(DevServer& server);

namespace {

// Strips slashes of both kinds from the two ends and leaves inner ones alone: "/a/b//" becomes
// "a/b", and a path of nothing but slashes becomes empty. The handlers join and split paths with a
// single "/", which a slash left at an end would upset.
std::string Trim(std::string path) {
    while (!path.empty() && (path.front() == '/' || path.front() == '\\')) path.erase(0, 1);
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

// The branch named, or the path's mainline when none is; empty (after an
// error reply) when it is not a branch of the path's mainline.
std::string BranchFor(DevConnection& c, CZQRequest& request, const std::string& path, const std::string& named) {
    DevRepository& store = DevRepository::Instance();
    const std::string mainline = store.MainlineOf(path);
    // The comma expression sends the error first and then yields the empty string that tells the
    // caller to stop.
    if (mainline.empty())
        return c.ReplyError(request, kCmdStatusInvalidRepository, "Repository not found: " + path),
               std::string();
    // The default goes through the check below as well, so this relies on the model counting a
    // mainline as a branch of itself.
    const std::string branch = named.empty() ? mainline : named;
    if (!store.IsBranchOf(branch, mainline))
        return c.ReplyError(request, kCmdStatusInvalidBranch, "Branch not found: " + branch), std::string();
    return branch;
}

void HandleDiffDetails(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestDiffDetails*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter,
                                  "Malformed difference details request.");
    DevRepository& store = DevRepository::Instance();
    const std::string repo = Trim(DevText(ask->m_repository));
    // Only the repository part was trimmed; the file name is joined on as the request gave it.
    const std::string path = repo + "/" + DevText(ask->m_fileName);
    const std::string branch = BranchFor(c, request, repo, DevText(ask->m_branch));
    if (branch.empty()) return;
    DevFileVersion current;
    if (!store.BranchView(branch, path, current))
        return (void)c.ReplyError(request, kCmdStatusRecordNotFound, "File not found: " + path);
    CMOXRequestDiffDetailsResp response;
    response.m_currentVersion = DevStr(current.version);
    response.m_workingDirectory = DevStr(store.WorkingDir(c.m_user, branch, repo));
    if (ask->m_wantBranchedFiles) {
        // Climbs from the branch's parent upwards until a branch has no parent. The branch itself
        // is left out, since its version is already the current one.
        for (std::string other = store.BranchParentOf(branch); !other.empty(); other = store.BranchParentOf(other)) {
            DevFileVersion seen;
            // An ancestor that doesn't see the file is passed over, but the climb goes on above
            // it. Skipping before the three additions keeps the lists parallel: entry n of each
            // belongs to the same branch.
            if (!store.BranchView(other, path, seen)) continue;
            response.m_branchedBranches.AddStringToList(DevStr(other));
            response.m_branchedVersions.AddStringToList(DevStr(seen.version));
            response.m_branchedPaths.AddStringToList(DevStr(path));
        }
    }
    if (ask->m_wantHistoricVersions) {
        const auto repos = store.Repos(repo, false);
        // These come from the file's own version list, not from the branch's view. When the
        // repository or the file isn't found there, the list stays empty and the reply still goes
        // out.
        if (const DevFile* file = repos.empty() ? nullptr : repos.front()->Find(DevText(ask->m_fileName)))
            for (const DevFileVersion& v : file->versions) response.m_historicVersions.AddStringToList(DevStr(v.version));
    }
    c.Reply(request, response);
}

void HandleCommonAncestor(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetCommonAncestor*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed common ancestor request.");
    DevRepository& store = DevRepository::Instance();
    const std::string first = Trim(DevText(ask->m_firstFile)), second = Trim(DevText(ask->m_secondFile));
    const std::string firstBranch = BranchFor(c, request, first, DevText(ask->m_firstBranch));
    if (firstBranch.empty()) return;
    // Resolved only once the first branch is known to be good, so that at most one error reply is
    // sent.
    const std::string secondBranch = BranchFor(c, request, second, DevText(ask->m_secondBranch));
    if (secondBranch.empty()) return;
    DevFileVersion a, b;
    // Both files must be visible in their branches even when the request names both versions.
    if (!store.BranchView(firstBranch, first, a) || !store.BranchView(secondBranch, second, b))
        return (void)c.ReplyError(request, kCmdStatusRecordNotFound, "File not found.");
    const std::string firstVersion = ask->m_firstVersion.IsEmpty() ? a.version : DevText(ask->m_firstVersion);
    const std::string secondVersion = ask->m_secondVersion.IsEmpty() ? b.version : DevText(ask->m_secondVersion);
    CMOXRequestGetCommonAncestorResp response;
    response.m_firstVersionFound = DevStr(firstVersion);
    response.m_secondVersionFound = DevStr(secondVersion);
    const std::string mainline = store.MainlineOf(first);
    // For two different files the reply carries just the two versions, and the ancestor fields are
    // left untouched.
    if (DevRepository::Fold(first) == DevRepository::Fold(second)) {
        const bool oneBranch = DevRepository::Fold(firstBranch) == DevRepository::Fold(secondBranch);
        // Compared as numbers, because as text "10" would sort before "9". In one branch, versions
        // "9" and "10" give ancestor "9"; equal numbers give the second version.
        const long x = std::atol(firstVersion.c_str()), y = std::atol(secondVersion.c_str());
        response.m_ancestorFile = DevStr(first);
        response.m_ancestorBranch = DevStr(oneBranch ? firstBranch : mainline);
        response.m_ancestorVersion = DevStr(oneBranch ? (x < y ? firstVersion : secondVersion) : std::string("1"));
    }
    c.Reply(request, response);
}

void HandleFileInRelatedBranch(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetFileInRelatedBranch*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed related branch request.");
    if (!ask->ValidateRequestDetails())
        return (void)c.ReplyError(request, kCmdStatusMissingParameter,
                                  "Branch, file, version and related branch are needed.");
    DevRepository& store = DevRepository::Instance();
    const std::string path = Trim(DevText(ask->m_filePath));
    // This branch is only checked to exist; the answer is taken from the related one.
    if (BranchFor(c, request, path, DevText(ask->m_branch)).empty()) return;
    const std::string related = BranchFor(c, request, path, DevText(ask->m_relatedBranch));
    if (related.empty()) return;
    uint8_t refused = 0;
    std::string refusal;
    // Asked after both branch checks, so an unknown branch is reported ahead of a seeded refusal.
    if (DevSeededRefusal(CMOXRequestGetFileInRelatedBranch::kType, path, refused, refusal))
        return (void)c.ReplyError(request, refused, refusal);
    DevFileVersion seen;
    DevFile file;
    DevFileVersion latest;
    // Two lookups, because each gives a different part: the first the version the related branch
    // sees, the second the file's archive id and type. The version left in latest is not used.
    if (!store.BranchView(related, path, seen) || !store.FindVersion(path, "", file, latest))
        return (void)c.ReplyError(request, kCmdStatusRecordNotFound,
                                  "File not found in branch " + related + ".");
    CMOXRequestGetFileInRelatedBranchResp response;
    response.m_relatedVersion = DevStr(seen.version);
    auto* item = response.m_file.Adopt(new CMOXFileListObj());
    // Splits at the last slash: "a/b/c.txt" gives repository "a/b" and name "c.txt".
    const size_t slash = path.rfind('/');
    item->m_repositoryPath = DevStr(path.substr(0, slash));
    item->m_name = DevStr(path.substr(slash + 1));
    item->m_version = DevStr(seen.version);
    item->m_archiveID = file.archiveId;
    item->m_recordID = file.archiveId;
    item->m_fileType = static_cast<int16_t>(file.type);
    response.m_relatedBranchName = DevStr(related);
    c.Reply(request, response);
}

void HandleAnalyzeRisk(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestAnalyzeRisk*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed risk analysis request.");
    DevRepository& store = DevRepository::Instance();
    const std::string repoPath = Trim(DevText(ask->m_repository));
    const std::string branch = BranchFor(c, request, repoPath, DevText(ask->m_branch));
    if (branch.empty()) return;
    // Not recursive: files in repositories below this one are not scored.
    const auto repos = store.Repos(repoPath, false);
    if (repos.empty())
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "Repository not found: " + repoPath);
    CMOXRequestAnalyzeRiskResp response;
    auto* files = response.m_files.Adopt(new CMOXAnalyzeRiskFileList());
    for (const DevFile& file : repos.front()->files) {
        // The empty check also guards the back() calls below, which are undefined on an empty
        // list.
        if (file.removed || file.versions.empty()) continue;
        auto* item = new CMOXAnalyzeRiskFileListObj();
        item->m_repositoryPath = DevStr(repos.front()->path);
        item->m_name = DevStr(file.name);
        item->m_version = DevStr(file.versions.back().version);
        item->m_recordID = file.archiveId;
        item->m_archiveID = file.archiveId;
        // The repository's id, as listings carry it: the client checks the
        // working folder's metadata against it.
        item->m_parentID = repos.front()->id;
        item->m_fileType = static_cast<int16_t>(file.type);
        item->m_size = static_cast<int64_t>(file.versions.back().bytes->size());
        item->m_lastCheckin = DevTimeOf(file.versions.back().checkin);
        item->m_lastModified = DevTimeOf(file.versions.back().Modified());
        // The branch matters to the row only here; version, size and times come from the last
        // entry of the file's own list.
        item->m_stateID = DevFileState(branch, repos.front()->path + "/" + file.name);
        item->m_scored = true;
        // A file with three versions scores 3.0.
        item->m_riskScore = static_cast<double>(file.versions.size());
        files->AddMOXFileListObjToList(item, false, false);
    }
    c.Reply(request, response);
}

}  // namespace

// Names the function ahead of its definition, which is why it is declared at the top.
DEV_REGISTER_HANDLERS(RegisterDiffQueryHandlers);

// Each type must be paired with the handler that casts to its class; under a wrong pairing the
// cast gives null and the request is answered as malformed.
void RegisterDiffQueryHandlers(DevServer& server) {
    server.Register(CMOXRequestDiffDetails::kType, true, HandleDiffDetails);
    server.Register(CMOXRequestGetCommonAncestor::kType, true, HandleCommonAncestor);
    server.Register(CMOXRequestGetFileInRelatedBranch::kType, true, HandleFileInRelatedBranch);
    server.Register(CMOXRequestAnalyzeRisk::kAnalyzeType, true, HandleAnalyzeRisk);
}
