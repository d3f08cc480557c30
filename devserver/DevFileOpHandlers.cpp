// Handlers for the structure changes of files and repositories: remove (or
// destroy) and restore (1571, 1572), rename (1623), move (1771), share and
// break share (1598, 1603, 1680) and rollback of a file (1615).
#include <string>
#include <vector>

#include "devserver/DevHistory.h"
#include "devserver/DevRefusals.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"
#include "protocol/CMOXRequestShareFile.h"
#include "records/CMOXEvent.h"
#include "records/MOXCmdStatus.h"

// Serves requests that change the layout of the shared DevRepository model and puts the changes
// into the history. A handler casts the request to its concrete class, normalises the repository
// paths, checks the place with CheckPlace, calls the model and ends with one reply. The model call
// yields a status and a text, which steer both the history entry and the answer. Checks come
// before the model call, so a refused request leaves the model untouched, and an event is written
// only after the model reports success.
void RegisterFileOpHandlers(DevServer& server);

namespace {

// Brings a client path to the form the model calls here use, without slashes at either end:
// "/proj/src//" becomes "proj/src". The first loop stops at one character, so "/" is left for the
// second loop, which turns it into an empty path. Slashes inside the path stay as they are.
std::string RepoPath(const CZQString& s) {
    std::string path = DevText(s);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    return path;
}

// The repository must lie in a mainline and the branch (the mainline when
// empty) must be one of its branches; false after an error reply.
bool CheckPlace(DevConnection& c, CZQRequest& request, const std::string& repo, const CZQString& branchText) {
    // A false result means the reply has already been sent, so the caller must return at once and
    // not answer again.
    DevRepository& model = DevRepository::Instance();
    const std::string mainline = model.MainlineOf(repo);
    if (mainline.empty())
        return c.ReplyError(request, kCmdStatusInvalidRepository, "Repository not found: " + repo), false;
    // The default applies only to this check. Callers go on passing the branch text as the client
    // sent it, so an empty branch reaches the model and the history still empty.
    const std::string branch = branchText.IsEmpty() ? mainline : DevText(branchText);
    if (!model.IsBranchOf(branch, mainline))
        return c.ReplyError(request, kCmdStatusInvalidBranch, "Branch not found: " + branch), false;
    return true;
}

// Sends the one final reply of a handler that got as far as the model. The text is used only for
// an error; success sends a plain response and drops it.
void Answer(DevConnection& c, CZQRequest& request, uint8_t status, const std::string& text) {
    if (status != kCmdStatusOK) return (void)c.ReplyError(request, status, text);
    CZQRequestResponse response;
    c.Reply(request, response);
}

// A done change goes into the history with the request's user and comment.
void Record(DevConnection& c, uint8_t status, const std::string& repo, const CZQString& branch,
            const std::string& name, int16_t type, const CZQString& comment, const std::string& other = {},
            const std::string& otherVersion = {}) {
    // Callers pass the model's status straight in without testing it, so this line is what keeps
    // failed changes out of the history.
    if (status != kCmdStatusOK) return;
    DevItemEvent e;
    e.mainline = DevRepository::Instance().MainlineOf(repo);
    e.branch = DevText(branch);
    e.repo = repo;
    // "/" stands for the repository itself and is stored as an empty name, the same form a request
    // without a file name produces.
    e.name = name == "/" ? std::string() : name;
    e.type = type;
    e.user = c.m_user;
    e.comment = DevText(comment);
    e.other = other;
    e.otherVersion = otherVersion;
    DevRecordItemEvent(e);
}

// Copies the list into plain strings. Null entries are skipped, so the result can be shorter than
// the list: three entries with a null second one give two names.
std::vector<std::string> Names(const CZQStringList& list) {
    std::vector<std::string> names;
    // GetStringAt counts from 1, so the loop runs up to and including GetCount().
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        if (const CZQString* s = list.GetStringAt(i)) names.push_back(DevText(*s));
    return names;
}

// One event per named file, or one of the repository when none is named.
void RecordEach(DevConnection& c, uint8_t status, const std::string& repo, const CZQString& branch,
                const std::vector<std::string>& names, int16_t type, const CZQString& comment,
                const std::string& other = {}) {
    // The status covers the whole request: on failure no event is written for any name, on success
    // each name gets its own. Three shared files give three events with the same comment.
    if (names.empty()) return Record(c, status, repo, branch, "/", type, comment, other);
    for (const std::string& name : names) Record(c, status, repo, branch, name, type, comment, other);
}

void HandleRemove(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestDeleteFileOrDirectory*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed remove request.");
    // The reference points into the request, which outlives the handler's use of it.
    const CMOXChangelistRemoveEvent& event = ask->m_event;
    const std::string repo = RepoPath(event.m_repository);
    if (!CheckPlace(c, request, repo, event.m_branch)) return;
    uint8_t refused = 0;
    std::string text;
    // A seeded refusal is looked up by full path, such as "proj/src/a.txt", and must be asked
    // before RemoveItemIn, since it answers in place of the change. Removing a whole repository,
    // with no name given, skips the lookup.
    if (!event.m_name.IsEmpty() &&
        DevSeededRefusal(CMOXRequestDeleteFileOrDirectory::kType, repo + "/" + DevText(event.m_name), refused, text))
        return (void)c.ReplyError(request, refused, text);
    const uint8_t status = DevRepository::Instance().RemoveItemIn(
        DevText(event.m_branch), repo, DevText(event.m_name), event.m_destroy, event.m_forceRecursive, text);
    // Delete and destroy share one request and one model call; the flag picks the event type so
    // that the history tells them apart.
    Record(c, status, repo, event.m_branch, DevText(event.m_name),
           event.m_destroy ? kMOXEventFileDestroyed : kMOXEventDeleted, event.GetComment());
    Answer(c, request, status, text);
}

void HandleRestore(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestUndeleteFileOrDirectory*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed restore request.");
    const std::string repo = RepoPath(ask->m_repository);
    if (!CheckPlace(c, request, repo, ask->m_branch)) return;
    std::string text;
    const uint8_t status = DevRepository::Instance().RestoreItemIn(DevText(ask->m_branch), repo, DevText(ask->m_name),
                                                                   ask->m_recursive != 0, text);
    // The event is handed to the history before the reply goes out; the other handlers that record
    // keep the same order.
    Record(c, status, repo, ask->m_branch, DevText(ask->m_name), kMOXEventUndeleted, ask->m_comment);
    Answer(c, request, status, text);
}

void HandleRename(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestRenameFileOrRepo*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed rename request.");
    const CMOXChangelistRenameEvent& event = ask->m_event;
    const std::string repo = RepoPath(event.m_repository);
    if (!CheckPlace(c, request, repo, event.m_branch)) return;
    std::string text;
    const uint8_t status = DevRepository::Instance().RenameItem(
        repo, DevText(event.m_name), DevText(event.m_text), event.m_firstFlag, text);
    // The event is filed under the new name and carries the old one beside it. Renaming a.txt to
    // b.txt records name b.txt, other a.txt and otherVersion b.txt.
    Record(c, status, repo, event.m_branch, DevText(event.m_text), kMOXEventFileRenamed, event.GetComment(),
           DevText(event.m_name), DevText(event.m_text));
    Answer(c, request, status, text);
}

void HandleMove(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestMoveFileOrRepo*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed move request.");
    const CMOXChangelistMoveEvent& event = ask->m_event;
    const std::string repo = RepoPath(event.m_repository), destination = RepoPath(event.m_text);
    // The short circuit matters: if the source fails, the destination is not checked, so the
    // client gets one error reply and not two.
    if (!CheckPlace(c, request, repo, event.m_branch) || !CheckPlace(c, request, destination, event.m_branch))
        return;
    DevRepository& model = DevRepository::Instance();
    // Both mainlines are known to be non-empty here because CheckPlace passed for both paths, so
    // two unknown repositories cannot compare as equal.
    if (model.MainlineOf(repo) != model.MainlineOf(destination))
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "A move stays within one mainline.");
    std::string text;
    const uint8_t status = model.MoveItem(repo, DevText(event.m_name), destination, text);
    // The event belongs to the destination. Moving a.txt from p/src to p/lib records repo p/lib,
    // other p/src and otherVersion p/lib.
    Record(c, status, destination, event.m_branch, DevText(event.m_name), kMOXEventFileMoved, event.GetComment(),
           repo, destination);
    Answer(c, request, status, text);
}

void HandleShare(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestShareFile*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed share request.");
    const std::string source = RepoPath(ask->m_sourceRepository);
    const std::string destination = RepoPath(ask->m_destinationRepository);
    if (!CheckPlace(c, request, source, ask->m_branch) || !CheckPlace(c, request, destination, ask->m_branch))
        return;
    std::string text;
    const std::vector<std::string> names = Names(ask->m_files);
    const uint8_t status =
        DevRepository::Instance().ShareFiles(source, destination, names, ask->m_recursive != 0, text);
    // Events go to the destination, where the shared files appear, with the source repository as
    // the other side. With no files named, a single event stands for the whole repository.
    RecordEach(c, status, destination, ask->m_branch, names, kMOXEventSharedFile, ask->m_comment, source);
    Answer(c, request, status, text);
}

void HandleBreakShare(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestBreakShareFile*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed break share request.");
    const std::string repo = RepoPath(ask->m_repository);
    if (!CheckPlace(c, request, repo, ask->m_branch)) return;
    std::string text;
    const std::vector<std::string> names = Names(ask->m_files);
    // The branch is checked above and recorded below, but is not part of the model call.
    const uint8_t status = DevRepository::Instance().BreakShares(repo, names, ask->m_recursive != 0, text);
    RecordEach(c, status, repo, ask->m_branch, names, kMOXEventBreakSharedFile, ask->m_comment);
    Answer(c, request, status, text);
}

// The model keeps one copy of the shares for all branches, so breaking them
// in every branch is breaking them once.
void HandleBreakShareEverywhere(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestBreakShareAcrossAllBranches*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed break share request.");
    const std::string repo = RepoPath(ask->m_repository);
    if (!CheckPlace(c, request, repo, ask->m_branch)) return;
    std::string text;
    const std::vector<std::string> names = Names(ask->m_files);
    // Recursion is fixed to false, so this differs from HandleBreakShare, which takes it from the
    // request.
    const uint8_t status = DevRepository::Instance().BreakShares(repo, names, false, text);
    // The request's branch served only for the place check; the event gets a default string
    // instead, as the change is not tied to one branch.
    RecordEach(c, status, repo, CZQString(), names, kMOXEventBreakSharedFile, ask->m_comment);
    Answer(c, request, status, text);
}

void HandleRollback(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestRollbackFile*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed rollback request.");
    const std::string repo = RepoPath(ask->m_repository);
    if (!CheckPlace(c, request, repo, ask->m_branch)) return;
    // Both values are required before the model is asked, because the file name completes the path
    // and the version selects the target.
    if (ask->m_fileName.IsEmpty() || ask->m_version.IsEmpty())
        return (void)c.ReplyError(request, kCmdStatusMissingParameter,
                                  "A rollback needs a file and a version.");
    std::string text, version;
    // Unlike the other handlers, this one does not call Record; the user and the comment go to the
    // model with the call itself.
    const uint8_t status =
        DevRepository::Instance().RollbackFile(repo + "/" + DevText(ask->m_fileName), DevText(ask->m_version),
                                               c.m_user, DevText(ask->m_comment), version, text);
    Answer(c, request, status, text);
}

}  // namespace

// The function is named here ahead of its definition, which is why it is declared at the top.
DEV_REGISTER_HANDLERS(RegisterFileOpHandlers);

// The type registered must belong to the class its handler casts to. With a mismatched pair the
// cast gives null and every such request is answered as malformed.
void RegisterFileOpHandlers(DevServer& server) {
    server.Register(CMOXRequestDeleteFileOrDirectory::kType, true, HandleRemove);
    server.Register(CMOXRequestUndeleteFileOrDirectory::kType, true, HandleRestore);
    server.Register(CMOXRequestRenameFileOrRepo::kType, true, HandleRename);
    server.Register(CMOXRequestMoveFileOrRepo::kType, true, HandleMove);
    server.Register(CMOXRequestShareFile::kType, true, HandleShare);
    server.Register(CMOXRequestBreakShareFile::kType, true, HandleBreakShare);
    server.Register(CMOXRequestBreakShareAcrossAllBranches::kType, true, HandleBreakShareEverywhere);
    server.Register(CMOXRequestRollbackFile::kType, true, HandleRollback);
}
