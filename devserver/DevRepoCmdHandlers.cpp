// Handlers for creating repositories (type 1570).
#include <string>
#include <vector>

#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "protocol/CMOXRequestAddRepository.h"

namespace {

std::string Text(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

bool IsBadName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return true;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':' || c == '"') return true;
    return false;
}

bool HasBadPart(const std::string& path) {
    size_t start = 0;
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

void HandleAddRepository(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestAddRepository*>(&request);
    if (!ask) return (void)c.ReplyError(request, 11, "Malformed create-repository request.");
    DevRepository& model = DevRepository::Instance();
    std::string parent = Text(ask->m_event.m_repository);
    while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
    const std::string name = Text(ask->m_event.m_name);
    if (IsBadName(name)) return (void)c.ReplyError(request, 1, "Invalid repository name.");
    if (HasBadPart(parent)) return (void)c.ReplyError(request, 1, "Invalid repository path.");
    const std::string mainline = model.MainlineOf(parent);
    const std::vector<const DevRepo*> parents = model.Repos(parent, false);
    if (mainline.empty() || parents.empty())
        return (void)c.ReplyError(request, 1, "Repository not found: " + parent);
    const std::string branch = Text(ask->m_event.m_branch);
    if (!branch.empty() && !model.IsBranchOf(branch, mainline))
        return (void)c.ReplyError(request, 45, "Branch not found: " + branch);
    const std::string path = parents.front()->path + "/" + name;
    switch (model.CreateRepo(path)) {
        case 0:
            break;
        case 2:
            return (void)c.ReplyError(request, 2, "Repository already exists: " + path);
        default:
            return (void)c.ReplyError(request, 1, "Cannot create repository: " + path);
    }
    CZQRequestResponse response;
    c.Reply(request, response);
}

void RegisterRepoCmdHandlers(DevServer& server) {
    server.Register(CMOXRequestAddRepository::kType, true, HandleAddRepository);
}

}  // namespace

DEV_REGISTER_HANDLERS(RegisterRepoCmdHandlers);
