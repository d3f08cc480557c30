// Handlers for adding files (1556, alone or in bundles that may also create
// repositories), the mainline id of a path (1767) and the end of a run of
// transactions (1634) and the request to carry out queued issue-tracker
// attachments (1670). A single add-repository request (1570) is answered by
// the repository command handlers; a bundle is dispatched on the type of its
// last member, so a bundle that ends with one goes there too.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "client/MOX_Constants.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestAddRepository.h"
#include "protocol/CMOXRequestAttachMOXFileToDefect.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CMOXRequestSetWorkDirectory.h"
#include "protocol/CZQReqBuffer.h"

void RegisterAddHandlers(DevServer& server);

namespace {

std::string Text(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
CZQString Str(const std::string& s) { return CZQString::fromUTF8(s.c_str()); }

std::string TrimSlashes(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    while (!s.empty() && s.front() == '/') s.erase(0, 1);
    return s;
}

std::unique_ptr<CZQRequestResponse> ErrorFor(CZQRequest& request, uint8_t status,
                                             std::string text = std::string()) {
    if (text.empty()) {
        CZQString standard;
        MOXGetDefaultErrorTextForCmdStatus(status, standard);
        text = Text(standard);
    }
    std::unique_ptr<CZQRequestResponse> r(new CZQRequestResponse());
    r->PrepareFor(request);
    r->SetCommandStatus(status);
    r->AddRequestFlags(CZQReqBuffer::kFlagFailure);
    r->SetErrorText(Str(text));
    return r;
}

// The user's working directory of a repository: its own mapping, or the
// nearest mapped parent's folder with the rest of the path below it.
std::string WorkingDirFor(const std::string& user, const std::string& branch, const std::string& repo) {
    DevRepository& model = DevRepository::Instance();
    std::string path = repo, rest;
    for (;;) {
        const std::string folder = model.WorkingDir(user, branch, path);
        if (!folder.empty()) return rest.empty() ? folder : folder + "/" + rest;
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos) return std::string();
        rest = rest.empty() ? path.substr(slash + 1) : path.substr(slash + 1) + "/" + rest;
        path.resize(slash);
    }
}

bool ReadAll(const CZQString& path, std::string& out) {
    if (path.IsEmpty()) return false;
    std::ifstream in(Text(path), std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

bool IsTextType(int32_t type) {
    return type == kMOXFileTypeText || type == kMOXFileTypeUTF8Text || type == kMOXFileTypeTextCRLF ||
           type == kMOXFileTypeTextLF || type == kMOXFileTypeUTF8TextCRLF || type == kMOXFileTypeUTF8TextLF;
}

std::string ToLF(const std::string& in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n') continue;
        out += in[i];
    }
    return out;
}

std::unique_ptr<CZQRequestResponse> AddFileReply(DevConnection& c, CZQRequest& request) {
    auto* add = dynamic_cast<CMOXRequestAddFile*>(&request);
    if (!add) return ErrorFor(request, 11, "Malformed add file request.");
    DevRepository& model = DevRepository::Instance();
    const CMOXChangelistAddEvent& event = add->m_event;
    const std::string repo = TrimSlashes(Text(event.m_repository));
    const std::string name = Text(event.m_name);
    const std::string mainline = model.MainlineOf(repo);
    if (mainline.empty()) return ErrorFor(request, 1, "Repository not found: " + repo);
    std::string branch = Text(event.m_branch);
    if (branch.empty()) branch = mainline;
    if (!model.IsBranchOf(branch, mainline)) return ErrorFor(request, 45, "Branch not found: " + branch);
    std::string bytes;
    if (!ReadAll(add->GetLocalFilename(), bytes))
        return ErrorFor(request, 16, "The file's contents did not arrive.");
    int32_t type = event.m_fileType;
    // Auto detection: a NUL byte makes a binary file.
    if (type <= kMOXFileTypeAutoDetect)
        type = bytes.find('\0') == std::string::npos ? kMOXFileTypeText : kMOXFileTypeBinary;
    if (IsTextType(type)) bytes = ToLF(bytes);
    std::string version;
    const uint8_t status =
        model.AddNewFile(repo, name, type, bytes, c.m_user, Text(event.GetComment()), 0, &version);
    if (status == 2) return ErrorFor(request, 57);
    if (status == 6) return ErrorFor(request, 1, "Repository not found: " + repo);
    if (status != 0) return ErrorFor(request, 16, "Invalid file name: " + name);

    DevFile file;
    DevFileVersion stored;
    if (!model.FindVersion(repo + "/" + name, version, file, stored))
        return ErrorFor(request, 16, "The added file cannot be found.");
    std::unique_ptr<CMOXRequestAddFileResp> response(new CMOXRequestAddFileResp());
    response->PrepareFor(request);
    const std::string folder = WorkingDirFor(c.m_user, branch, repo);
    response->m_workingDirectory = Str(folder);
    if (!folder.empty() && !event.m_doNotGetAfterAdd) {
        const std::string sent =
            DevRepository::SendForm(*stored.bytes, file.type, static_cast<uint8_t>(event.m_eolFormat));
        if (!DevRepository::AttachContents(*response, sent))
            return ErrorFor(request, 16, "Cannot write a temporary file.");
        response->SetFileName(Str(file.name));
        response->m_fileReturned = 1;
    }
    CVRDateTime when;
    when.SetDateTimeFromSeconds(static_cast<long>(stored.checkin));
    response->m_modified = when;
    response->m_checkedIn = when;
    response->m_fileText = Str(stored.version);
    const std::vector<const DevRepo*> repos = model.Repos(repo, false);
    if (!repos.empty()) response->m_branchRepoId = repos.front()->id;
    response->m_firstFileId = file.archiveId;
    response->m_secondFileId = stored.recordId;
    // Measures the contents; a bundle's members are not validated on sending.
    response->ValidateRequestDetails();
    return std::unique_ptr<CZQRequestResponse>(response.release());
}

std::unique_ptr<CZQRequestResponse> AddRepositoryReply(DevConnection& c, CZQRequest& request) {
    auto* add = dynamic_cast<CMOXRequestAddRepository*>(&request);
    if (!add) return ErrorFor(request, 11, "Malformed add repository request.");
    DevRepository& model = DevRepository::Instance();
    const std::string parent = TrimSlashes(Text(add->m_event.m_repository));
    const std::string name = Text(add->m_event.m_name);
    if (parent.empty() || name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return ErrorFor(request, 1, "Invalid repository: " + parent + "/" + name);
    const std::string mainline = model.MainlineOf(parent);
    if (mainline.empty() || model.Repos(parent, false).empty())
        return ErrorFor(request, 1, "Repository not found: " + parent);
    std::string branch = Text(add->m_event.m_branch);
    if (branch.empty()) branch = mainline;
    if (!model.IsBranchOf(branch, mainline)) return ErrorFor(request, 45, "Branch not found: " + branch);
    const std::string path = parent + "/" + name;
    const uint8_t status = model.CreateRepo(path);
    if (status == 2) return ErrorFor(request, 59);
    if (status != 0) return ErrorFor(request, 1, "Invalid repository: " + path);
    // A new repository below a mapped one is mapped below its folder.
    const std::string folder = WorkingDirFor(c.m_user, branch, path);
    if (!folder.empty() && model.WorkingDir(c.m_user, branch, path).empty())
        model.SetWorkingDir(c.m_user, branch, path, folder);
    std::unique_ptr<CZQRequestResponse> response(new CZQRequestResponse());
    response->PrepareFor(request);
    return response;
}

std::unique_ptr<CZQRequestResponse> MemberReply(DevConnection& c, CZQRequest& member) {
    switch (member.GetRequestType()) {
        case CMOXRequestAddFile::kType:
            return AddFileReply(c, member);
        case CMOXRequestAddRepository::kType:
            return AddRepositoryReply(c, member);
        default:
            return ErrorFor(member, 15, "Not handled in a bundle.");
    }
}

// The dispatcher keys on the type of the last frame read, which for a bundle
// is its last member's: each handler also answers a bundle.
void Handle(DevConnection& c, CZQRequest& request) {
    if (auto* bundle = dynamic_cast<CMOXRequestBundledRequests*>(&request)) {
        CMOXRequestBundledRequestsResp response;
        for (uint32_t i = 1; i <= bundle->GetRequestCount(); ++i) {
            std::unique_ptr<CZQRequestResponse> reply = MemberReply(c, *bundle->GetRequestAt(i));
            reply->SetSessionId(c.m_session);
            response.AddResponse(reply.release());
        }
        c.Reply(request, response);
        return;
    }
    std::unique_ptr<CZQRequestResponse> response = MemberReply(c, request);
    response->SetRequestId(request.GetRequestId());
    c.Reply(request, *response);
}

void HandleGetIDFromPath(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetIDFromPath*>(&request);
    if (!ask) return (void)c.ReplyError(request, 11, "Malformed id request.");
    DevRepository& model = DevRepository::Instance();
    const std::string mainline = model.MainlineOf(TrimSlashes(Text(ask->m_mainline)));
    if (mainline.empty()) return (void)c.ReplyError(request, 1, "Mainline not found.");
    CMOXRequestGetIDFromPathResp response;
    response.m_mainlineId = Str(model.MainlineId(mainline));
    const std::vector<const DevRepo*> repos = model.Repos(mainline, false);
    if (!repos.empty()) response.m_id = repos.front()->id;
    c.Reply(request, response);
}

void HandleDone(DevConnection& c, CZQRequest& request) {
    CZQRequestResponse response;
    c.Reply(request, response);
}

}  // namespace

DEV_REGISTER_HANDLERS(RegisterAddHandlers);

void RegisterAddHandlers(DevServer& server) {
    server.Register(CMOXRequestAddFile::kType, true, Handle);
    server.Register(CMOXRequestGetIDFromPath::kType, true, HandleGetIDFromPath);
    server.Register(CMOXRequestDoneWithMultipleTransactions::kType, true, HandleDone);
    // The attach actions that came with the additions are accepted as they are.
    server.Register(CMOXRequestAttachMOXFileToDefect::kType, true, HandleDone);
}
