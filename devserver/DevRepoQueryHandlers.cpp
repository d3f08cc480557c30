// Handlers for the browsers' read-only queries: a branch's repository tree
// (1686, also inside bundles), the file list of selected files (1659), thumbnails (1677, from
// images named by `thumbnail` seed directives), where a file lives in each
// branch (1772), the integrations' status query (1590) and the branch
// timestamp check inside bundles (1839).
//
// Seed directive of this file:
//   thumbnail PATH VERSION WIDTH HEIGHT IMAGEFILE
//     the thumbnail of that version of the file PATH: its pixel size and the
//     bytes of IMAGEFILE (read when the directive is applied)
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/DevBranchLifecycleHandlers.h"
#include "devserver/DevLabels.h"
#include "devserver/DevLookupHandlers.h"
#include "devserver/DevWorkflowState.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "protocol/CMOXRequestCopyFile.h"
#include "protocol/CMOXRequestGetArchiveObjLocationDataList.h"
#include "protocol/CMOXRequestGetBranchDiff.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestGetRepositoryTree.h"
#include "protocol/CMOXRequestGetThumbnails.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXWorkflow.h"
#include "records/MOXCmdStatus.h"

namespace {

// A repository row's flag: its working directory comes from its parent.
constexpr uint32_t kFlagInheritedWorkingDir = 0x8;

// ---------------------------------------------------------------- thumbnails

// The most bytes one seeded image may have.
constexpr std::streamoff kMaxSeededImageBytes = 64LL * 1024 * 1024;

struct SeededThumbnail {
    uint32_t width = 0, height = 0;
    std::string bytes;
};

struct ThumbnailStore {
    std::mutex lock;
    std::map<std::string, SeededThumbnail> images;  // folded "path|version"
};

ThumbnailStore& Thumbnails() {
    static auto* store = new ThumbnailStore();
    return *store;
}

std::string ThumbnailKey(const std::string& path, const std::string& version) {
    return DevRepository::Fold(path) + "|" + version;
}

bool ApplyThumbnail(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    std::string path, version, file;
    uint64_t width = 0, height = 0;
    if (!(in >> path >> version >> width >> height) || width > 0xFFFFFFFFu || height > 0xFFFFFFFFu)
        return error = "thumbnail needs PATH VERSION WIDTH HEIGHT IMAGEFILE", false;
    std::getline(in >> std::ws, file);
    while (!file.empty() && (file.back() == ' ' || file.back() == '\t' || file.back() == '\r')) file.pop_back();
    std::ifstream image(file, std::ios::binary | std::ios::ate);
    if (file.empty() || !image) return error = "thumbnail: cannot read " + file, false;
    const std::streamoff size = image.tellg();
    if (size < 0 || size > kMaxSeededImageBytes) return error = "thumbnail: image too large: " + file, false;
    SeededThumbnail seeded;
    seeded.width = static_cast<uint32_t>(width);
    seeded.height = static_cast<uint32_t>(height);
    seeded.bytes.resize(static_cast<size_t>(size));
    image.seekg(0);
    if (size > 0 && !image.read(&seeded.bytes[0], size)) return error = "thumbnail: cannot read " + file, false;
    ThumbnailStore& store = Thumbnails();
    std::lock_guard<std::mutex> guard(store.lock);
    store.images[ThumbnailKey(path, version)] = std::move(seeded);
    return true;
}

const bool gThumbnailDirective = DevRepository::AddDirective("thumbnail", ApplyThumbnail);

void HandleThumbnails(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetThumbnails*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed thumbnails request.");
    DevRepository& model = DevRepository::Instance();
    const std::string branch = DevText(ask->m_branch);
    CMOXRequestGetThumbnailsResp response;
    response.m_thumbnails.reset(new CVRThumbnailList());
    CZQString path, version;
    for (uint32_t i = 1; ask->GetRequestInfoAt(i, path, version); ++i) {
        // An empty version names the latest the branch sees.
        std::string wanted = DevText(version);
        DevFile file;
        DevFileVersion found;
        if (wanted.empty() && model.FindBranchVersion(branch, DevText(path), std::string(), file, found))
            wanted = found.version;
        auto* thumbnail = new CVRThumbnail();
        {
            ThumbnailStore& store = Thumbnails();
            std::lock_guard<std::mutex> guard(store.lock);
            auto it = store.images.find(ThumbnailKey(DevText(path), wanted));
            if (it != store.images.end()) {
                thumbnail->m_width = it->second.width;
                thumbnail->m_height = it->second.height;
                thumbnail->m_data = it->second.bytes;
            }
        }
        response.AddRequestInfo(path, DevStr(wanted), thumbnail);
    }
    c.Reply(request, response);
}

// ---------------------------------------------------------------- tree and select list

std::string Trimmed(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string LastPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A repository row's state field holds the repository's workflow (the
// default one for a repository that inherits it up to the top).
CMOXFileListObj* RepositoryRow(const DevRepo& repo, uint32_t defaultWorkflowID) {
    auto* row = new CMOXFileListObj();
    row->m_flags = CMOXFileListObj::kFlagRepository;
    row->m_repositoryPath = DevStr(repo.path);
    row->m_name = DevStr(LastPart(repo.path));
    row->m_recordID = repo.id;
    row->m_stateID = DevRepositoryWorkflow(repo.path, defaultWorkflowID);
    return row;
}

// The repositories below the asked one, nested as in the model, in one pass
// over the sorted repositories. The asked repository's children are always
// sent, further whole levels while their nodes stay within the request's
// number (any number below 1: no limit), and the children of every expanded
// repository. A row whose repository has
// sub-repositories carries the has-sub-repositories flag, so a repository
// whose children were left out shows as not loaded. Each row carries the
// asking user's working directory of the repository in its check-out location.
std::unique_ptr<CZQRequestResponse> RepositoryTreeReply(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetRepositoryTree*>(&request);
    if (!ask) return DevErrorFor(request, kCmdStatusInvalidParameter, "Malformed repository tree request.");
    DevRepository& model = DevRepository::Instance();
    const std::string path = Trimmed(DevText(ask->m_repository));
    const std::string mainline = model.MainlineOf(path);
    if (mainline.empty())
        return DevErrorFor(request, kCmdStatusInvalidRepository, "Repository not found: " + path);
    std::string branch = DevText(ask->m_branch);
    if (branch.empty()) branch = mainline;
    if (!model.IsBranchOf(branch, mainline))
        return DevErrorFor(request, kCmdStatusInvalidBranch, "Branch not found: " + branch);
    const std::vector<const DevRepo*> repos = model.Repos(path, true);
    if (repos.empty())
        return DevErrorFor(request, kCmdStatusInvalidRepository, "Repository not found: " + path);
    const bool ownLine = model.IsOwnLineBranch(branch);

    // The repositories the branch holds, by folded path, with their level.
    const std::string rootKey = DevRepository::Fold(repos.front()->path);
    std::map<std::string, int> levels{{rootKey, 0}};
    std::vector<const DevRepo*> held;
    std::map<int, size_t> perLevel;
    std::set<std::string> parents;
    for (size_t i = 1; i < repos.size(); ++i) {
        const std::string key = DevRepository::Fold(repos[i]->path);
        if (ownLine && model.IsExcludedInBranch(branch, repos[i]->path)) continue;
        auto parent = levels.find(key.substr(0, key.rfind('/')));
        if (parent == levels.end()) continue;  // below an excluded repository
        levels[key] = parent->second + 1;
        ++perLevel[parent->second + 1];
        parents.insert(parent->first);
        held.push_back(repos[i]);
    }
    int deepest = 0;
    size_t sent = 0;
    for (const auto& [level, count] : perLevel) {
        if (level > 1 && ask->m_number > 0 && sent + count > static_cast<size_t>(ask->m_number)) break;
        sent += count;
        deepest = level;
    }
    std::set<std::string> expanded;
    if (const CZQStringList* list = ask->GetExpanded())
        for (uint32_t i = 1; i <= list->GetCount(); ++i)
            expanded.insert(DevRepository::Fold(Trimmed(DevText(*list->GetStringAt(i)))));

    const uint32_t workflowID = DevWorkflowTemplates()->GetDefaultWorkflowID();
    auto row = [&](const DevRepo& repo) {
        CMOXFileListObj* data = RepositoryRow(repo, workflowID);
        data->m_checkoutLocation = DevStr(model.WorkingDir(c.m_user, branch, repo.path));
        if (model.IsWorkingDirInherited(c.m_user, branch, repo.path))
            data->m_flags |= kFlagInheritedWorkingDir;
        if (parents.count(DevRepository::Fold(repo.path))) data->m_flags |= CMOXFileListObj::kFlagHasSubRepositories;
        return data;
    };
    std::unique_ptr<CMOXRepositoryTreeObj> root(new CMOXRepositoryTreeObj(row(*repos.front())));
    std::map<std::string, CMOXRepositoryTreeObj*> nodes{{rootKey, root.get()}};
    for (const DevRepo* repo : held) {
        const std::string key = DevRepository::Fold(repo->path);
        const std::string parentKey = key.substr(0, key.rfind('/'));
        auto parent = nodes.find(parentKey);
        if (parent == nodes.end()) continue;
        if (levels[key] > deepest && !expanded.count(parentKey)) continue;
        auto* node = new CMOXRepositoryTreeObj(row(*repo));
        parent->second->AddChild(node);
        nodes[key] = node;
    }
    std::unique_ptr<CMOXRequestGetRepositoryTreeResp> response(new CMOXRequestGetRepositoryTreeResp());
    response->PrepareFor(request);
    response->m_tree = std::move(root);
    response->m_treeTimestamp = DevTimeOf(model.BranchChangeTime(branch));
    return response;
}

// The named files as the branch sees them (as of the label, the moment or
// in the workflow state asked for), one row per selected name and one
// status per row: 0 for a file found, 6 for a name that is no file of the
// branch (then also at that moment, in that state), 1 for a path of no
// mainline. A row that names no file carries the path's repository and name.
void HandleSelectFileList(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetSelectFileList*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed select file list request.");
    DevRepository& model = DevRepository::Instance();
    const std::string branchAsked = DevText(ask->m_branch);
    DevRepository::CheckoutFilter checkoutFilter;
    checkoutFilter.checkedOutOnly = ask->m_checkedOutOnly != 0;
    checkoutFilter.user = DevText(ask->m_checkoutUser);
    checkoutFilter.ownWhenNoUser = ask->m_secondFlag != 0;
    DevSelect select;
    select.label = DevText(ask->m_label);
    if (ask->m_timestamp.IsDateTimeSet()) select.timestamp = ask->m_timestamp.GetSecondsSince1970GMT();
    const bool latest = select.label.empty() && select.timestamp < 0;
    const bool byState = ask->m_stateId != 0 && ask->m_stateId != DevNoState;
    std::unique_ptr<CMOXFileList> list(new CMOXFileList());
    std::unique_ptr<CAdvDynamicArray> values(new CAdvDynamicArray(4));
    std::string mainlineId;
    auto missing = [&](const std::string& fullPath, uint32_t status) {
        const size_t slash = fullPath.rfind('/');
        auto* row = new CMOXFileListObj();
        row->m_repositoryPath = DevStr(slash == std::string::npos ? std::string() : fullPath.substr(0, slash));
        row->m_name = DevStr(slash == std::string::npos ? fullPath : fullPath.substr(slash + 1));
        list->AddMOXFileListObjToList(row, false, false);
        values->InsertItemsAt(1, values->GetCount() + 1, &status);
    };
    const uint32_t count = ask->m_selectedFiles ? ask->m_selectedFiles->GetCount() : 0;
    for (uint32_t i = 1; i <= count; ++i) {
        const std::string fullPath = DevText(*ask->m_selectedFiles->GetStringAt(i));
        const std::string mainline = model.MainlineOf(fullPath);
        if (mainline.empty()) {
            missing(fullPath, kCmdStatusInvalidRepository);
            continue;
        }
        const std::string branch = branchAsked.empty() ? mainline : branchAsked;
        if (!model.IsBranchOf(branch, mainline))
            return (void)c.ReplyError(request, kCmdStatusInvalidBranch, "Branch not found: " + branch);
        if (mainlineId.empty()) mainlineId = model.MainlineId(mainline);
        DevFile file;
        DevFileVersion seen;
        if (!model.FindBranchVersion(branch, fullPath, std::string(), file, seen)) {
            missing(fullPath, kCmdStatusRecordNotFound);
            continue;
        }
        const std::string repoPath = fullPath.substr(0, fullPath.size() - file.name.size() - 1);
        const DevFileVersion* version = &seen;
        if (!latest) {
            // As the file list does: the versions the repository holds.
            const std::vector<const DevRepo*> repos = model.Repos(repoPath, false);
            const DevFile* held = repos.empty() ? nullptr : repos.front()->Find(file.name);
            if (!select.label.empty()) select.labelledVersion = DevLabelledVersion(branch, fullPath, select.label);
            version = held ? DevRepository::Pick(*held, select) : nullptr;
        }
        if (!version || (byState && DevFileState(branch, fullPath) != ask->m_stateId)) {
            missing(fullPath, kCmdStatusRecordNotFound);
            continue;
        }
        auto* row = new CMOXFileListObj();
        row->m_flags = file.removed ? CMOXFileListObj::kFlagRemoved : 0;
        row->m_repositoryPath = DevStr(repoPath);
        row->m_name = DevStr(file.name);
        row->m_archiveID = file.archiveId;
        row->m_fileType = static_cast<int16_t>(file.type);
        row->m_size = static_cast<int64_t>(version->bytes ? version->bytes->size() : 0);
        row->m_version = DevStr(version->version);
        row->m_lastModified = DevTimeOf(version->Modified());
        row->m_lastCheckin = DevTimeOf(version->checkin);
        row->m_recordID = file.archiveId;
        row->m_versionRecordID = version->recordId;
        const std::string folder = model.WorkingDir(c.m_user, branch, repoPath);
        if (!model.DescribeCheckouts(branch, fullPath, c.m_user, folder, checkoutFilter, *row)) {
            // Left out by the check-out filter: no row.
            delete row;
            continue;
        }
        list->AddMOXFileListObjToList(row, false, false);
        const uint32_t found = kCmdStatusOK;
        values->InsertItemsAt(1, values->GetCount() + 1, &found);
    }
    CMOXRequestGetSelectFileListResp response;
    response.SetFileList(list.release());
    response.m_values = std::move(values);
    response.m_resultText = DevStr(mainlineId);
    response.m_listTimestamp.SetWithCurrentDateTime();
    c.Reply(request, response);
}

// ---------------------------------------------------------------- locations

// The file with the archive id in the mainline, as the mainline holds it.
bool FindByArchiveId(const std::string& mainline, uint32_t archiveId, const DevRepo*& repoOut, DevFile& fileOut) {
    for (const DevRepo* repo : DevRepository::Instance().Repos(mainline, true))
        for (const DevFile& file : repo->files)
            if (file.archiveId == archiveId) {
                repoOut = repo;
                fileOut = file;
                return true;
            }
    return false;
}

CMOXArchiveObjLocationData* Location(uint32_t branchId, const DevRepo& repo, const DevFile& file) {
    auto* where = new CMOXArchiveObjLocationData();
    where->m_branchID = branchId;
    where->m_branchFileID = file.archiveId;
    where->m_branchRepositoryID = repo.id;
    where->m_repositoryPath = DevStr(repo.path);
    where->m_fileName = DevStr(file.name);
    return where;
}

// One entry for the mainline (branch id 0) and one for each branch made in
// it that sees the file.
void HandleArchiveLocations(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetArchiveObjLocationDataList*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed location request.");
    DevRepository& model = DevRepository::Instance();
    const std::string mainline = model.MainlineOf(DevText(ask->m_mainline));
    if (mainline.empty())
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository,
                                  "Mainline not found: " + DevText(ask->m_mainline));
    const DevRepo* repo = nullptr;
    DevFile file;
    if (!FindByArchiveId(mainline, ask->m_fileId, repo, file))
        return (void)c.ReplyError(request, kCmdStatusRecordNotFound,
                                  "File not found: " + std::to_string(ask->m_fileId));
    CMOXRequestGetArchiveObjLocationDataListResp response;
    response.m_locations.reset(new CMOXArchiveObjLocationDataList());
    response.m_locations->AddArchiveObjLocationDataToList(Location(0, *repo, file));
    CMOXBranchList branches;
    DevAppendCreatedBranches(mainline, c.m_user, false, true, branches, &c);
    const std::string fullPath = repo->path + "/" + file.name;
    for (uint32_t i = 1; i <= branches.GetCount(); ++i) {
        const CMOXBranch* b = branches.FetchMOXBranchAt(i);
        DevFile seen;
        DevFileVersion version;
        if (b && model.FindBranchVersion(DevText(b->m_name), fullPath, std::string(), seen, version))
            response.m_locations->AddArchiveObjLocationDataToList(Location(b->GetDBRecordID(), *repo, file));
    }
    c.Reply(request, response);
}

// ---------------------------------------------------------------- integration status

// Per queried entry (its branch and server path): failure mark 1 for a path
// that is no file of that branch; else the flags of a real server's answer:
// 0x01 checked out, 0x02 by the asking user, 0x04 by more than one user, 0x08
// exclusively, 0x10 removed (alone), 0x40 out of date (the version the
// client recorded for it, when it sent one per path, is not the tip). A file
// checked out by nobody answers 0x20 (known, no check-out), which the client
// turns into "under version control" alone.
void HandleZAZOQuery(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetZAZOQueryInfoData*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed status query.");
    DevRepository& model = DevRepository::Instance();
    CMOXRequestGetZAZOQueryInfoDataResp response;
    const uint32_t count = ask->m_secondTexts.GetCount();
    for (uint32_t i = 1; i <= count; ++i) {
        const CZQString* branchText = ask->m_serverPaths.GetStringAt(ask->m_serverPaths.GetCount() == 1 ? 1 : i);
        const std::string branch = branchText ? DevText(*branchText) : std::string();
        const std::string path = DevText(*ask->m_secondTexts.GetStringAt(i));
        DevFile file;
        DevFileVersion version;
        const bool known = !branch.empty() && (model.FindBranchVersion(branch, path, std::string(), file, version) ||
                                                model.IsFileRemoved(branch, path));
        uint32_t position = i, failure = known ? 0 : 1, bits = 0;
        ask->m_positions.FetchItemAt(i, &position);
        const CZQString* recorded =
            ask->m_recordedTexts.GetCount() == count ? ask->m_recordedTexts.GetStringAt(i) : nullptr;
        if (known && model.IsFileRemoved(branch, path)) {
            bits = 0x10;
        } else if (known) {
            const std::vector<DevCheckout> outs = model.Checkouts(branch, path);
            bits = outs.empty() ? 0x20 : 0x01;
            for (const DevCheckout& out : outs) {
                if (out.user == c.m_user) bits |= 0x02;
                if (out.exclusive) bits |= 0x08;
            }
            if (outs.size() > 1) bits |= 0x04;
            if (recorded && !recorded->IsEmpty() && DevText(*recorded) != version.version) bits |= 0x40;
        }
        response.m_failures.InsertItemsAt(1, i, &failure);
        response.m_positions.InsertItemsAt(1, i, &position);
        response.m_statusBits.InsertItemsAt(1, i, &bits);
    }
    c.Reply(request, response);
}

// ---------------------------------------------------------------- branch timestamps in bundles

// The name of a branch of the mainline by its record id (0: the mainline
// itself); empty when the mainline holds no such branch.
std::string BranchNameOfID(const std::string& mainline, uint32_t id) {
    if (id == 0) return mainline;
    CMOXBranchList made;
    DevAppendCreatedBranches(mainline, std::string(), false, true, made);
    for (uint32_t i = 1; i <= made.GetCount(); ++i)
        if (const CMOXBranch* b = made.FetchMOXBranchAt(i); b && b->GetDBRecordID() == id) return DevText(b->m_name);
    return std::string();
}

// Each branch id gets the latest check-in its branch sees, an unknown one
// an unset time; an unknown mainline id fails the member with status 1.
std::unique_ptr<CZQRequestResponse> BranchTimestampsReply(DevConnection&, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestCheckBranchTimestamps*>(&request);
    if (!ask) return DevErrorFor(request, kCmdStatusInvalidParameter, "Malformed timestamp request.");
    DevRepository& model = DevRepository::Instance();
    std::string mainline;
    for (const std::string& m : model.Mainlines())
        if (model.MainlineId(m) == DevText(ask->m_mainlineId)) mainline = m;
    if (mainline.empty())
        return DevErrorFor(request, kCmdStatusInvalidRepository,
                           "Mainline not found: " + DevText(ask->m_mainlineId));
    std::unique_ptr<CMOXRequestCheckBranchTimestampsResp> response(new CMOXRequestCheckBranchTimestampsResp());
    response->PrepareFor(request);
    response->m_mainlineId = ask->m_mainlineId;
    response->m_timestamps.reset(new CVRDateTimeList());
    const CAdvDynamicArray* ids = ask->GetBranchIds();
    for (uint32_t i = 1; ids && i <= ids->GetCount(); ++i) {
        const std::string branch = BranchNameOfID(mainline, ids->GetUInt32At(i));
        response->m_timestamps->AddDateTime(branch.empty() ? new CVRDateTime()
                                                           : new CVRDateTime(DevTimeOf(model.BranchChangeTime(branch))));
    }
    return std::unique_ptr<CZQRequestResponse>(response.release());
}

}  // namespace

void RegisterRepoQueryHandlers(DevServer& server);
DEV_REGISTER_HANDLERS(RegisterRepoQueryHandlers);

void RegisterRepoQueryHandlers(DevServer& server) {
    (void)gThumbnailDirective;
    server.Register(CMOXRequestGetRepositoryTree::kType, true, DevReplyAlone<RepositoryTreeReply>);
    server.RegisterBundleMember(CMOXRequestGetRepositoryTree::kType, RepositoryTreeReply);
    server.Register(CMOXRequestGetSelectFileList::kSelectType, true, HandleSelectFileList);
    server.Register(CMOXRequestGetThumbnails::kType, true, HandleThumbnails);
    server.Register(CMOXRequestGetArchiveObjLocationDataList::kType, true, HandleArchiveLocations);
    server.Register(CMOXRequestGetZAZOQueryInfoData::kType, true, HandleZAZOQuery);
    server.Register(CMOXRequestCheckBranchTimestamps::kType, true, DevReplyAlone<BranchTimestampsReply>);
    server.RegisterBundleMember(CMOXRequestCheckBranchTimestamps::kType, BranchTimestampsReply);
}
