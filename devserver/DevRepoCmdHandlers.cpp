// Handlers for creating repositories (type 1570).
#include <memory>
#include <string>
#include <vector>

#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "protocol/CMOXRequestAddRepository.h"
#include "records/MOXCmdStatus.h"

namespace {


// The name becomes a single path component, so separators are refused here as well as control
// characters. The unsigned char matters: where plain char is signed, bytes from 0x80 up would be
// negative, fall below 0x20 and be refused.
bool IsBadName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return true;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':' || c == '"') return true;
    return false;
}

// Checks each part between slashes. An empty path counts as one empty part and is bad, as is
// "a//b".
bool HasBadPart(const std::string& path) {
    size_t start = 0;
    // With <= the part after a trailing slash is still seen: for "a/" the last round starts at 2,
    // the size, and finds an empty part.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return true;
        for (unsigned char c : part)
            if (c < 0x20 || c == 0x7f) return true;
        start = end + 1;
    }
    return false;
}

std::unique_ptr<CZQRequestResponse> AddRepositoryReply(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestAddRepository*>(&request);
    if (!ask) return DevErrorFor(request, kCmdStatusInvalidParameter, "Malformed create-repository request.");
    DevRepository& model = DevRepository::Instance();
    // Outer slashes are dropped before the check, so "/A/B/" becomes "A/B", while "//" ends up
    // empty and is refused by HasBadPart.
    std::string parent = DevText(ask->m_event.m_repository);
    while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
    while (!parent.empty() && parent.front() == '/') parent.erase(0, 1);
    const std::string name = DevText(ask->m_event.m_name);
    if (IsBadName(name)) return DevErrorFor(request, kCmdStatusInvalidRepository, "Invalid repository name.");
    if (HasBadPart(parent))
        return DevErrorFor(request, kCmdStatusInvalidRepository, "Invalid repository path.");
    const std::string mainline = model.MainlineOf(parent);
    const std::vector<const DevRepo*> parents = model.Repos(parent, false);
    if (mainline.empty() || parents.empty())
        return DevErrorFor(request, kCmdStatusInvalidRepository, "Repository not found: " + parent);
    // The branch only selects the working directory mapping below; CreateRepo gets just the path.
    // It is still checked first, so that an unknown branch leaves no repository behind.
    std::string branch = DevText(ask->m_event.m_branch);
    if (branch.empty()) branch = mainline;
    if (!model.IsBranchOf(branch, mainline))
        return DevErrorFor(request, kCmdStatusInvalidBranch, "Branch not found: " + branch);
    // Built from the path the model holds, not from the request's text.
    const std::string path = parents.front()->path + "/" + name;
    switch (model.CreateRepo(path)) {
        case 0:
            break;
        case 2:
            return DevErrorFor(request, kCmdStatusRepositoryAlreadyExists,
                               "Repository already exists: " + path);
        default:
            return DevErrorFor(request, kCmdStatusInvalidRepository, "Cannot create repository: " + path);
    }
    // A new repository below a mapped one is mapped below its folder.
    const std::string folder = model.InheritedWorkingDir(c.m_user, branch, path);
    // A folder already reported for the new path is kept.
    if (!folder.empty() && model.WorkingDir(c.m_user, branch, path).empty())
        model.SetWorkingDir(c.m_user, branch, path, folder);
    std::unique_ptr<CZQRequestResponse> response(new CZQRequestResponse());
    response->PrepareFor(request);
    // The error text field also carries the success message.
    response->SetErrorText(DevStr("Repository created: " + path));
    return response;
}

void RegisterRepoCmdHandlers(DevServer& server) {
    // One function serves both routes because it returns its response instead of sending it on the
    // connection.
    server.Register(CMOXRequestAddRepository::kType, true, DevReplyAlone<AddRepositoryReply>);
    server.RegisterBundleMember(CMOXRequestAddRepository::kType, AddRepositoryReply);
}

}  // namespace

DEV_REGISTER_HANDLERS(RegisterRepoCmdHandlers);
