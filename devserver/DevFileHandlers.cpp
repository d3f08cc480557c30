// Handlers for the file list, one file version and bundles of file versions.
#include <fnmatch.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <zlib.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "devserver/DevLookupHandlers.h"
#include "devserver/DevLabels.h"
#include "devserver/DevListingRows.h"
#include "devserver/DevRefusals.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "devserver/DevWorkflowState.h"
#include "foundation/files/CZQFile.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CVRCompressor.h"
#include "protocol/CZQSocketInd.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXWorkflow.h"
#include "records/MOXCmdStatus.h"

namespace {



// Sends the contents as a compressed transfer that goes wrong: garbage after
// the head, or a zlib stream that inflates past the size the head declares.
void SpoilCompressedContents(CZQRequestFileTransferResponse& response, const std::string& plain, bool garbage) {
    std::string out(kCompressTagZLIB, sizeof kCompressTagZLIB);
    const uint32_t declared = static_cast<uint32_t>(garbage ? plain.size() : plain.size() / 2);
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((declared >> shift) & 0xFF);
    if (garbage) {
        out.append(64, '\xFF');
    } else {
        uLongf length = compressBound(static_cast<uLong>(plain.size()));
        std::string packed(length, '\0');
        compress2(reinterpret_cast<Bytef*>(&packed[0]), &length, reinterpret_cast<const Bytef*>(plain.data()),
                  static_cast<uLong>(plain.size()), Z_DEFAULT_COMPRESSION);
        out.append(packed, 0, length);
    }
    DevRepository::AttachContents(response, out);
    response.SetFileSize(static_cast<int64_t>(out.size()));
    response.SetCompressed(true);
}

// The working directory of the files a bundle asks for one after another,
// mostly of one repository: the thread's last answer while no request that
// may change it has been handled since.
const std::string& WorkingDirOf(const std::string& user, const std::string& branch, const std::string& repo) {
    struct Last {
        uint64_t generation = 0;
        std::string user, branch, repo, folder;
    };
    thread_local Last last;
    const uint64_t generation = DevListingGeneration();
    if (last.generation != generation || last.user != user || last.branch != branch || last.repo != repo) {
        last.folder = DevRepository::Instance().WorkingDir(user, branch, repo);
        last.generation = generation;
        last.user = user;
        last.branch = branch;
        last.repo = repo;
    }
    return last.folder;
}

// The reply to one get-file request: the version's contents, in memory, go
// with the response.
std::unique_ptr<CZQRequestResponse> GetFileReply(DevConnection& c, CZQRequest& request) {
    auto* get = dynamic_cast<CMOXRequestGetFile*>(&request);
    if (!get) return DevErrorFor(request, kCmdStatusInvalidParameter, "Malformed get file request.");
    DevFile file;
    DevFileVersion version;
    DevRepository& model = DevRepository::Instance();
    const std::string branch = DevText(get->m_branch), path = DevText(get->m_filePath);
    uint8_t refused = 0;
    std::string refusal;
    if (DevSeededRefusal(CMOXRequestGetFile::kType, path, refused, refusal)) return DevErrorFor(request, refused, refusal);
    // A branch the file's mainline does not have has none of its files.
    const std::string mainline = model.MainlineOf(path);
    if (!branch.empty() && !mainline.empty() && !model.IsBranchOf(branch, mainline))
        return DevErrorFor(request, kCmdStatusInvalidBranch, "Branch not found: " + branch);
    if (!model.FindBranchVersion(branch, path, DevText(get->m_version), file, version)) {
        // A file the branch has, asked for a version it lacks.
        // The refusal is a get-file reply naming the file and its type, with
        // no contents.
        if (!get->m_version.IsEmpty() && model.FindBranchVersion(branch, path, std::string(), file, version)) {
            std::unique_ptr<CMOXRequestGetFileResp> refusal(new CMOXRequestGetFileResp());
            refusal->PrepareFor(request);
            refusal->SetCommandStatus(kCmdStatusInvalidFileVersion);
            refusal->AddRequestFlags(CZQReqBuffer::kFlagFailure);
            refusal->SetErrorText(DevStr("Version not found: " + path));
            refusal->SetFileName(DevStr(file.name));
            const int32_t named = c.Server().Faults().missingVersionType;
            refusal->m_fileType = named >= 0 ? named : file.type;
            if (c.Server().Faults().missingVersionContents &&
                !DevRepository::AttachStored(*refusal, version.bytes, file.type, get->m_eolFormat))
                return DevErrorFor(request, kCmdStatusGeneralError, "Cannot write a temporary file.");
            return std::unique_ptr<CZQRequestResponse>(refusal.release());
        }
        return DevErrorFor(request, kCmdStatusRecordNotFound, "File or version not found: " + path);
    }
    std::unique_ptr<CMOXRequestGetFileResp> response(new CMOXRequestGetFileResp());
    response->PrepareFor(request);
    if (!DevRepository::AttachStored(*response, version.bytes, file.type, get->m_eolFormat))
        return DevErrorFor(request, kCmdStatusGeneralError, "Cannot write a temporary file.");
    response->SetFileName(DevStr(file.name));
    const std::string repo = path.substr(0, path.size() - file.name.size() - 1);
    response->m_workingDirectory = DevStr(WorkingDirOf(c.m_user, branch, repo));
    response->m_modified = DevTimeOf(version.Modified());
    response->m_checkedIn = DevTimeOf(version.checkin);
    response->m_fileType = file.type;
    response->m_fileText = DevStr(version.version);
    response->m_firstFileId = file.archiveId;
    response->m_secondFileId = version.recordId;
    // Measures the contents; a bundle's members are not validated on sending.
    response->ValidateRequestDetails();
    const DevFaults& faults = c.Server().Faults();
    if ((faults.badInflate || faults.inflatePast) && version.bytes)
        SpoilCompressedContents(*response, *version.bytes, faults.badInflate);
    return std::unique_ptr<CZQRequestResponse>(response.release());
}

// A listing's reply after its status part (status, session, error text):
// the rows and what follows them as they go on the wire, in one of the two
// text encodings.
struct DevListingBytes {
    std::string bytes;
    bool utf8 = false;
};

// One file list, as the model holds it now, in its wire form after the
// reply's status part, in the session's text encoding (utf8); null with the
// error reply in failure when the question is refused. Plain file rows are
// written as they are found; a row whose check-outs show is made as a
// record first.
std::shared_ptr<const DevListingBytes> ListingBytesFor(DevConnection& c, CZQRequest& request, bool utf8,
                                                       std::unique_ptr<CZQRequestResponse>& failure) {
    auto* ask = dynamic_cast<CMOXRequestGetFileList*>(&request);
    auto refuse = [&](uint8_t status, const std::string& text) {
        failure = DevErrorFor(request, status, text);
        return nullptr;
    };
    if (!ask) return refuse(kCmdStatusInvalidParameter, "Malformed file list request.");
    DevRepository& model = DevRepository::Instance();
    std::string repoPath = DevText(ask->m_repository);
    while (repoPath.size() > 1 && repoPath.back() == '/') repoPath.pop_back();
    const std::string mainline = model.MainlineOf(repoPath);
    std::string branch = DevText(ask->m_branch);
    if (mainline.empty()) return refuse(kCmdStatusInvalidRepository, "Repository not found: " + repoPath);
    if (branch.empty()) branch = mainline;
    if (!model.IsBranchOf(branch, mainline)) return refuse(kCmdStatusInvalidBranch, "Branch not found: " + branch);
    std::vector<const DevRepo*> repos = model.Repos(repoPath, ask->m_recursive != 0);
    if (repos.empty()) return refuse(kCmdStatusInvalidRepository, "Repository not found: " + repoPath);
    DevSelect select;
    select.label = DevText(ask->m_label);
    if (ask->m_timestamp.IsDateTimeSet()) select.timestamp = ask->m_timestamp.GetSecondsSince1970GMT();
    const std::string pattern = DevText(ask->m_fileName);
    // A name that is no file of the repository but one of its repositories
    // is answered with that repository's row alone (how a client finds
    // whether a changelist action's name is a repository).
    bool repositoryAlone = false;
    if (!ask->m_recursive && !pattern.empty() && pattern.find_first_of("*?[/") == std::string::npos) {
        const std::string folded = DevRepository::Fold(pattern);
        bool isFile = false;
        for (const DevFile& file : repos.front()->files) isFile = isFile || DevRepository::Fold(file.name) == folded;
        const std::vector<const DevRepo*> named = isFile ? std::vector<const DevRepo*>()
                                                         : model.Repos(repos.front()->path + "/" + pattern, false);
        if (!named.empty()) {
            repos = named;
            repositoryAlone = true;
        }
    }
    // A workflow state named lists only the files in it.
    const bool byState = ask->m_stateId != 0 && ask->m_stateId != DevNoState;
    DevRepository::CheckoutFilter checkoutFilter;
    checkoutFilter.checkedOutOnly = ask->m_checkedOutOnly != 0;
    checkoutFilter.user = DevText(ask->m_checkoutUser);
    checkoutFilter.ownWhenNoUser = ask->m_secondFlag != 0;

    // A branch sees its own versions over its parents' and the files it
    // added; its template leaves repositories out.
    const bool ownLine = model.IsOwnLineBranch(branch);
    const bool latest = select.label.empty() && select.timestamp < 0;
    const std::map<uint32_t, std::string> shareBases = model.ShareBases();
    const DevFileStates states(branch);
    DevListingWriter rows(utf8);
    size_t listed = repos.size();
    for (const DevRepo* repo : repos) listed += repo->files.size();
    // A row of a short name and path takes about this much.
    rows.Reserve(listed * 128);
    // A repository's row carries its working directory (in its check-out
    // location and as its check-out working directory); false when the
    // branch leaves it out.
    // A repository's row carries its workflow; the default one up at the top.
    const uint32_t defaultWorkflowID = DevWorkflowTemplates()->GetDefaultWorkflowID();
    // A recursive listing holds every repository below its first one, in
    // the order of their folded paths: whether one has repositories below
    // it, and the id of its parent, are found among them.
    std::vector<std::string> foldedPaths;
    if (ask->m_recursive) {
        foldedPaths.reserve(repos.size());
        for (const DevRepo* repo : repos) foldedPaths.push_back(DevRepository::Fold(repo->path));
    }
    std::string key;
    auto listedAt = [&](const std::string& folded) {
        const auto at = std::lower_bound(foldedPaths.begin(), foldedPaths.end(), folded);
        return static_cast<size_t>(at - foldedPaths.begin());
    };
    auto hasChildRepos = [&](const DevRepo& repo, size_t index) {
        if (index >= foldedPaths.size()) return model.HasChildRepos(repo.path);
        key.assign(foldedPaths[index]).push_back('/');
        const size_t below = listedAt(key);
        return below < foldedPaths.size() && foldedPaths[below].compare(0, key.size(), key) == 0;
    };
    auto parentOf = [&](const DevRepo& repo, size_t index, size_t slash, uint32_t& id) {
        if (index < foldedPaths.size() && index > 0) {
            key.assign(foldedPaths[index], 0, slash);
            const size_t at = listedAt(key);
            if (at < foldedPaths.size() && foldedPaths[at] == key) {
                id = repos[at]->id;
                return true;
            }
        }
        const std::vector<const DevRepo*> parent = model.Repos(repo.path.substr(0, slash), false);
        if (parent.empty()) return false;
        id = parent.front()->id;
        return true;
    };
    // index: the repository's place among the listed ones (any other for a
    // repository that is not one of them).
    auto addRepoRow = [&](const DevRepo& repo, size_t index, std::string& folder) {
        if (ownLine && model.IsExcludedInBranch(branch, repo.path)) return false;
        if (repo.removed && ask->m_eighthFlag == 0) return false;
        DevListedRepository row;
        row.flags = CMOXFileListObj::kFlagRepository;
        if (repo.removed) row.flags |= CMOXFileListObj::kFlagRemoved;
        if (hasChildRepos(repo, index)) row.flags |= CMOXFileListObj::kFlagHasSubRepositories;
        row.path = &repo.path;
        const size_t slash = repo.path.rfind('/');
        row.nameAt = slash == std::string::npos ? 0 : slash + 1;
        row.recordId = repo.id;
        row.stateId = DevRepositoryWorkflow(repo.path, defaultWorkflowID);
        // Rows carry the id of the repository that holds them.
        if (slash != std::string::npos) row.hasParent = parentOf(repo, index, slash, row.parentId);
        folder = model.WorkingDir(c.m_user, branch, repo.path);
        row.folder = &folder;
        rows.Repository(row);
        return true;
    };
    // The full path of the row at hand (repository + "/" + name), made in
    // one buffer.
    std::string fullPath;
    // A recursive listing of a mainline from its top walks every file whose
    // latest check-in the listing's time is: it is taken on the way.
    const bool wholeMainline = ask->m_recursive && DevRepository::SameFolded(repoPath, mainline) &&
                               DevRepository::SameFolded(branch, mainline);
    int64_t latestCheckin = 0;
    for (size_t index = 0; index < repos.size(); ++index) {
        const DevRepo* repo = repos[index];
        if (wholeMainline)
            for (const DevFile& file : repo->files)
                if (!file.versions.empty()) latestCheckin = std::max(latestCheckin, file.versions.back().checkin);
        std::string folder;
        if (!addRepoRow(*repo, index, folder) || repositoryAlone) continue;
        std::vector<DevFile> added;
        if (ownLine && latest) added = model.BranchOnlyFiles(branch, repo->path, ask->m_eighthFlag != 0);
        // Check-outs are looked for file by file only where the folder has any.
        const bool checkoutsShow = checkoutFilter.checkedOutOnly || model.MayHaveCheckoutsIn(branch, repo->path);
        fullPath.assign(repo->path).push_back('/');
        const size_t nameAt = fullPath.size();
        auto pathOf = [&](const std::string& name) -> const std::string& {
            fullPath.resize(nameAt);
            fullPath += name;
            return fullPath;
        };
        auto addRow = [&](const DevFile& listed) {
            if (!pattern.empty() && fnmatch(pattern.c_str(), listed.name.c_str(), 0) != 0) return;
            // A file the branch removed lists as removed, with the branch's last version.
            std::unique_ptr<DevFile> removedHere;
            if (ownLine && latest && !listed.removed) {
                removedHere.reset(new DevFile());
                DevFileVersion removedVersion;
                if (model.BranchRemovedFile(branch, pathOf(listed.name), *removedHere, removedVersion)) {
                    removedHere->versions.push_back(removedVersion);
                    removedHere->historicName = listed.historicName;
                } else {
                    removedHere.reset();
                }
            }
            const bool removedInBranch = removedHere != nullptr;
            const DevFile& file = removedInBranch ? *removedHere : listed;
            // Removed files are listed only when the request asks for them.
            if (file.removed && ask->m_eighthFlag == 0) return;
            const std::string& path = pathOf(file.name);
            const uint32_t state = states.Of(path);
            if (byState && state != ask->m_stateId) return;
            if (!select.label.empty()) select.labelledVersion = DevLabelledVersion(branch, path, select.label);
            const DevFileVersion* v = DevRepository::Pick(file, select);
            DevFileVersion seen;
            if (ownLine && latest && !removedInBranch) {
                DevFile seenFile;
                if (model.FindBranchVersion(branch, path, std::string(), seenFile, seen)) v = &seen;
            }
            if (!v) return;
            DevListedFile f;
            f.flags = file.removed || repo->removed ? CMOXFileListObj::kFlagRemoved : 0;
            if (!shareBases.empty()) {
                const auto share = shareBases.find(file.archiveId);
                if (share != shareBases.end())
                    f.flags |= DevRepository::SameFolded(share->second, path) ? CMOXFileListObj::kFlagShareBase
                                                                               : CMOXFileListObj::kFlagShared;
            }
            f.repositoryPath = &repo->path;
            f.name = &file.name;
            f.archiveId = file.archiveId;
            f.type = static_cast<int16_t>(file.type);
            f.size = static_cast<int64_t>(v->bytes->size());
            f.version = &v->version;
            f.modified = v->Modified();
            f.checkin = v->checkin;
            f.recordId = file.archiveId;
            f.versionRecordId = v->recordId;
            f.parentId = repo->id;
            // The file's workflow state.
            f.stateId = state;
            if (!latest && !file.historicName.empty()) {
                f.flags |= CMOXFileListObj::kFlagHistoricName;
                f.historicName = &file.historicName;
            }
            // A file with custom field values carries them in its row.
            std::unique_ptr<CMOXCustomFieldValueList> values = DevCustomFieldValuesOf(branch, path);
            if (values && values->GetCount() == 0) values.reset();
            if (!checkoutsShow && !values) return rows.File(f);
            CMOXFileListObj record;
            DevFillRecord(f, record);
            if (values) record.SetCustomFieldValues(values.release());
            if (!checkoutsShow) return rows.Row(record);
            if (model.DescribeCheckouts(branch, path, c.m_user, folder, checkoutFilter, record)) rows.Row(record);
        };
        for (const DevFile& file : repo->files) addRow(file);
        for (const DevFile& file : added) addRow(file);
    }
    // A listing of a repository's contents that is not recursive ends with
    // its subrepositories, without their files.
    if (!ask->m_recursive && ask->m_thirdFlag && !ask->m_sixthFlag && pattern.empty() && !checkoutFilter.checkedOutOnly)
        for (const DevRepo* child : model.ChildRepos(repos.front()->path)) {
            std::string folder;
            addRepoRow(*child, std::string::npos, folder);
        }
    CMOXRequestGetFileListResp reply;
    reply.PrepareFor(request);
    reply.SetFileList(new CMOXFileList());
    reply.m_resultText = DevStr(model.MainlineId(mainline));
    reply.m_listTimestamp = DevTimeOf(wholeMainline ? latestCheckin : model.BranchChangeTime(branch));
    auto out = std::make_shared<DevListingBytes>();
    out->utf8 = utf8;
    out->bytes = rows.Finish(reply);
    return out;
}

// A file list's reply whose rows were put in their wire form once: its own
// status part, then those bytes. Asked for the other text encoding (a
// buffer that does not follow the session's), it lists again.
class DevListingReply : public CZQRequestResponse {
public:
    DevListingReply(DevConnection& c, CZQRequest& request, std::shared_ptr<const DevListingBytes> bytes)
        : CZQRequestResponse(CMOXRequestGetFileList::kType), m_connection(c), m_request(request),
          m_bytes(std::move(bytes)) {
        PrepareFor(request);
    }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override {
        CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
        // A measuring buffer has no header: the message's own flags say what
        // the real one will have.
        const bool measuring = dynamic_cast<CComputeDetailSizeReqBuffer*>(&buffer) != nullptr;
        const bool utf8 = measuring ? HasRequestFlags(CZQReqBuffer::kFlagUTF8) : buffer.IsUTF8Encoded();
        const DevListingBytes* form = m_bytes.get();
        if (form->utf8 != utf8) {
            if (!m_other || m_other->utf8 != utf8) {
                std::unique_ptr<CZQRequestResponse> failure;
                m_other = ListingBytesFor(m_connection, m_request, utf8, failure);
                // The model changed in between so that the question is
                // refused now: the rows as they were made.
                if (!m_other) m_other = std::make_shared<DevListingBytes>(DevListingBytes{form->bytes, utf8});
            }
            form = m_other.get();
        }
        buffer.AddDetail(form->bytes.data(), static_cast<unsigned int>(form->bytes.size()));
        return 0;
    }

private:
    DevConnection& m_connection;
    CZQRequest& m_request;
    std::shared_ptr<const DevListingBytes> m_bytes;
    mutable std::shared_ptr<const DevListingBytes> m_other;
};

// The listings made lately, kept while nothing a listing shows may have
// changed (DevListingGeneration): the same user asking the same question
// gets the same bytes without the rows being made again.
struct ListingCache {
    struct Entry {
        uint64_t generation = 0;
        std::string key;
        std::shared_ptr<const DevListingBytes> bytes;
    };
    static constexpr size_t kKept = 4;
    std::mutex lock;
    std::deque<Entry> entries;  // the newest last
};

ListingCache& Listings() {
    static ListingCache* cache = new ListingCache();
    return *cache;
}

// One file list, alone or in a bundle.
std::unique_ptr<CZQRequestResponse> GetFileListReply(DevConnection& c, CZQRequest& request) {
    const uint64_t generation = DevListingGeneration();
    const bool utf8 = (c.Socket().GetFlags() & CZQSocketInd::kFlagPeerUTF8) != 0;
    CZQReqBuffer asked;
    DevStartDetails(asked, request.GetRequestFlags());
    request.GetRequestDetailsIntoBuffer(asked);
    std::string key = c.m_user;
    key += utf8 ? "\n1\n" : "\n0\n";
    key += std::to_string(request.GetRequestType());
    key += '\n';
    key.append(reinterpret_cast<const char*>(asked.GetData()) + CZQReqBuffer::kHeaderSize, asked.GetDetailLength());
    ListingCache& cache = Listings();
    {
        std::lock_guard<std::mutex> hold(cache.lock);
        for (const ListingCache::Entry& entry : cache.entries)
            if (entry.generation == generation && entry.key == key)
                return std::unique_ptr<CZQRequestResponse>(new DevListingReply(c, request, entry.bytes));
    }
    std::unique_ptr<CZQRequestResponse> failure;
    std::shared_ptr<const DevListingBytes> bytes = ListingBytesFor(c, request, utf8, failure);
    if (!bytes) return failure;
    {
        std::lock_guard<std::mutex> hold(cache.lock);
        auto& entries = cache.entries;
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const ListingCache::Entry& e) {
                                         return e.generation != generation || e.key == key;
                                     }),
                      entries.end());
        entries.push_back(ListingCache::Entry{generation, key, bytes});
        if (entries.size() > ListingCache::kKept) entries.pop_front();
    }
    return std::unique_ptr<CZQRequestResponse>(new DevListingReply(c, request, bytes));
}

// The contents that replies sent to the proxy, by their key, until a
// client-to-proxy get takes them.
struct ProxyStore {
    std::mutex lock;
    std::map<std::string, std::unique_ptr<CMOXRequestGetFileResp>> held;
    uint64_t next = 1;
};

ProxyStore& Proxied() {
    static ProxyStore* store = new ProxyStore();
    return *store;
}

// With proxy downloads on, a get-file that allows a proxy gets its file's
// facts and a key, and the contents wait at the proxy; any other reply
// stays as it is.
std::unique_ptr<CZQRequestResponse> Redirected(DevConnection& c, CZQRequest& request,
                                               std::unique_ptr<CZQRequestResponse> response) {
    auto* file = dynamic_cast<CMOXRequestGetFileResp*>(response.get());
    auto* get = dynamic_cast<CMOXRequestGetFile*>(&request);
    if (!file || !get || !get->m_proxyAllowed || !c.Server().Faults().proxyDownloads) return response;
    std::unique_ptr<CMOXRequestGetFileResp> redirect(new CMOXRequestGetFileResp());
    redirect->PrepareFor(request);
    redirect->SetFileName(file->GetFileName());
    redirect->m_workingDirectory = file->m_workingDirectory;
    redirect->m_modified = file->m_modified;
    redirect->m_checkedIn = file->m_checkedIn;
    redirect->m_fileType = file->m_fileType;
    redirect->m_fileText = file->m_fileText;
    redirect->m_firstFileId = file->m_firstFileId;
    redirect->m_secondFileId = file->m_secondFileId;
    redirect->m_proxyServerAddress = "127.0.0.1";
    redirect->m_proxyServerPort = c.Server().Port();
    {
        ProxyStore& store = Proxied();
        std::lock_guard<std::mutex> hold(store.lock);
        const std::string key = "proxy-" + std::to_string(store.next++);
        redirect->m_proxyFileKey = DevStr(key);
        response.release();
        store.held[key].reset(file);
    }
    // No contents follow it, alone or as a bundle's member.
    redirect->ValidateRequest();
    return std::unique_ptr<CZQRequestResponse>(redirect.release());
}

std::unique_ptr<CZQRequestResponse> GetFileMemberReply(DevConnection& c, CZQRequest& request) {
    return Redirected(c, request, GetFileReply(c, request));
}

void HandleGetFile(DevConnection& c, CZQRequest& request) {
    std::unique_ptr<CZQRequestResponse> response = GetFileReply(c, request);
    response->SetRequestId(request.GetRequestId());
    response = Redirected(c, request, std::move(response));
    c.Reply(request, *response);
}

// The proxy's side: the contents kept under the key, once.
void HandleProxyGet(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestClientToProxyGetFile*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed proxy request.");
    std::unique_ptr<CMOXRequestGetFileResp> kept;
    {
        ProxyStore& store = Proxied();
        std::lock_guard<std::mutex> hold(store.lock);
        auto found = store.held.find(DevText(ask->m_proxyFileKey));
        if (found != store.held.end()) {
            kept = std::move(found->second);
            store.held.erase(found);
        }
    }
    if (!kept) return (void)c.ReplyError(request, kCmdStatusRecordNotFound, "No such proxy file.");
    CMOXRequestClientToProxyGetFileResp response;
    response.SetFileName(kept->GetFileName());
    const bool owns = kept->GetOwnsLocalFile();
    const CZQString path = kept->GetLocalFilename();
    response.SetLocalFile(kept->ReleaseLocalFile(), owns);
    response.SetLocalFilename(path);
    c.Reply(request, response);
}

}  // namespace

DEV_REGISTER_HANDLERS(RegisterFileHandlers);

void RegisterFileHandlers(DevServer& server) {
    server.Register(CMOXRequestGetFileList::kType, true, DevReplyAlone<GetFileListReply>);
    server.Register(CMOXRequestGetFile::kType, true, HandleGetFile);
    server.Register(CMOXRequestClientToProxyGetFile::kType, false, HandleProxyGet);
    server.RegisterBundleMember(CMOXRequestGetFile::kType, GetFileMemberReply);
    server.RegisterBundleMember(CMOXRequestGetFileList::kType, GetFileListReply);
}
