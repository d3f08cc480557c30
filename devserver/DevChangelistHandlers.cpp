// Handlers for the pending changelists of the check-out command: listing a
// user's changelists, creating one and adding file actions to it.
#include <memory>
#include <string>
#include <vector>

#include "client/CMOXChangelist.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "protocol/CMOXRequestChangelist.h"

void RegisterChangelistHandlers(DevServer& server);

namespace {

std::string Text(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
CZQString Str(const std::string& s) { return CZQString::fromUTF8(s.c_str()); }

bool KnownMainline(const std::string& mainline) {
    DevRepository& model = DevRepository::Instance();
    return !mainline.empty() && !model.MainlineOf(mainline).empty();
}

void HandleGetChangelists(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetChangelists*>(&request);
    if (!ask) return (void)c.ReplyError(request, 11, "Malformed changelist request.");
    const std::string mainline = Text(ask->m_mainline);
    if (!KnownMainline(mainline)) return (void)c.ReplyError(request, 1, "Mainline not found: " + mainline);
    // Only pending changelists are kept; the asking user's when no user is named.
    const std::string user = ask->m_user.IsEmpty() ? c.m_user : Text(ask->m_user);
    std::unique_ptr<CMOXChangelistList> list(new CMOXChangelistList());
    int32_t count = 0;
    if (ask->m_pending) {
        for (const DevChangelist& found :
             DevRepository::Instance().PendingChangelists(mainline, user, Text(ask->m_branch))) {
            if (ask->m_changelistId != 0xFFFFFFFFu && found.id != ask->m_changelistId) continue;
            auto* item = new CMOXChangelist();
            item->SetDBRecordID(found.id);
            item->m_name = Str(found.name);
            item->m_branch = Str(found.branch);
            item->m_user = Str(found.user);
            item->m_computer = Str(found.computer);
            item->m_pending = true;
            list->AddChangelist(item);
            ++count;
        }
    }
    CMOXRequestGetChangelistsResp response;
    response.SetChangelists(list.release());
    response.m_totalCount = count;
    c.Reply(request, response);
}

void HandleNewNameChangelist(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestNewNameChangelist*>(&request);
    if (!ask) return (void)c.ReplyError(request, 11, "Malformed changelist request.");
    const std::string mainline = Text(ask->m_mainline);
    if (!KnownMainline(mainline)) return (void)c.ReplyError(request, 1, "Mainline not found: " + mainline);
    if (ask->m_name.IsEmpty()) return (void)c.ReplyError(request, 11, "A changelist needs a name.");
    if (ask->m_changelistId != 0xFFFFFFFFu)
        return (void)c.ReplyError(request, 15, "Renaming is not handled.");
    CMOXRequestNewNameChangelistResp response;
    response.m_changelistId =
        DevRepository::Instance().NewChangelist(mainline, c.m_user, Text(ask->m_branch), Text(ask->m_name));
    c.Reply(request, response);
}

void HandleAddEvents(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestAddEditEventInChangelist*>(&request);
    if (!ask) return (void)c.ReplyError(request, 11, "Malformed changelist request.");
    const CMOXChangelistEventList* events = ask->GetEvents();
    if (!events || events->GetCount() == 0) return (void)c.ReplyError(request, 2, "No actions to add.");
    std::vector<std::string> paths;
    for (uint32_t i = 1; i <= events->GetCount(); ++i) {
        const CMOXChangelistEvent* event = events->FetchEventAt(i);
        if (!event || event->m_name.IsEmpty())
            return (void)c.ReplyError(request, 11, "An action names no file.");
        paths.push_back(Text(event->m_repository) + "/" + Text(event->m_name));
    }
    if (DevRepository::Instance().AddToChangelist(ask->m_changelistId, Text(ask->m_mainline), c.m_user,
                                                  paths))
        return (void)c.ReplyError(request, 16, "No such pending changelist.");
    CZQRequestResponse response;
    c.Reply(request, response);
}

}  // namespace

DEV_REGISTER_HANDLERS(RegisterChangelistHandlers);

void RegisterChangelistHandlers(DevServer& server) {
    server.Register(CMOXRequestGetChangelists::kType, true, HandleGetChangelists);
    server.Register(CMOXRequestNewNameChangelist::kType, true, HandleNewNameChangelist);
    server.Register(CMOXRequestAddEditEventInChangelist::kType, true, HandleAddEvents);
}
