/*
 * Copies the files of one shelf back to disk and, when asked, takes the placed ones out of the
 * shelf. Unshelve fetches the shelf, picks the files, and sends one request per file in bundles;
 * SendBundle pairs each reply member with its request by position, and PlaceOne finds the target,
 * settles what happens to a local copy and places the contents. Removals are sent after the files
 * of a bundle are placed, so a break in between leaves a file in both places and not in neither.
 * Failures are reported through the context's notify as they occur and gathered in flags, from
 * which Unshelve forms its one result.
 */
#include "comms/CMOXShelfTransfer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "comms/MOXChannelExchange.h"
#include "comms/MOXPathUtils.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQSafePath.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CMOXRequestShelf.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXShelf.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

using MOXPathUtils::Exists;
using MOXPathUtils::Printable;
using MOXPathUtils::Std;
using MOXPathUtils::TrimSlashes;

// Both read and search permission are asked for, since a local copy in the folder has to be looked
// up and read before it can be judged.
bool IsReadableDirectory(const CZQString& path) {
    struct stat st;
    const std::string p = Std(path);
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(p.c_str(), R_OK | X_OK) == 0;
}

// The caller owns the bundle: Unshelve gives its own up to SendBundle, which holds it in a
// unique_ptr, as it does the bundle of removals it makes itself.
CMOXRequestBundledRequests* NewBundle() {
    auto* bundle = new CMOXRequestBundledRequests();
    bundle->SetBundleFlag(false);
    return bundle;
}

// A reason as the end of a sentence: without its own full stop and blanks.
std::string Reason(const CZQString& text) {
    std::string reason = Std(text);
    // The sentences built here add their own full stop. "File is locked.\n" loses the line end,
    // then the stop, and gives "File is locked"; a text of nothing but these characters becomes
    // empty.
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ' || reason.back() == '\n'))
        reason.pop_back();
    return reason;
}

// Why a member reply failed: the server's text, the status's own text, or
// the contents that could not be written here.
std::string FailureOf(const CZQRequestResponse& member) {
    const auto* transfer = dynamic_cast<const CZQRequestFileTransferResponse*>(&member);
    // A local write error comes first: it is about this machine, and the member's own text and
    // status would not name it.
    if (transfer && transfer->GetLocalWriteError())
        return std::string("its contents could not be written here (") +
               std::strerror(transfer->GetLocalWriteError()) + ")";
    CZQString text = member.GetErrorTextRef();
    if (text.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(MOXFailureStatus(member.GetCommandStatus()), text);
    return Reason(text);
}

// Either sign is enough: a member whose status is OK still counts as failed when its failure flag
// is set.
bool Failed(const CZQRequestResponse& member) {
    return member.GetCommandStatus() != kCmdStatusOK || member.HasRequestFlags(CZQReqBuffer::kFlagFailure);
}

}  // namespace

CMOXShelfTransfer::CMOXShelfTransfer(CMOXTransferChannel& channel, CMOXTransferContext context)
    : m_channel(channel), m_context(std::move(context)) {}

// The cache is made and kept through the reference PlaceOne passes to PlaceUnshelved, is shared by
// the files placed one after another, and is owned here.
CMOXShelfTransfer::~CMOXShelfTransfer() { delete m_returnedCache; }

// The reason comes without a closing full stop, because the sentence goes on after it. Setting
// m_notDone makes the whole run return false, though the files after this one are still tried.
void CMOXShelfTransfer::NotUnshelved(const CMOXShelfFile& file, const std::string& reason) {
    Error(Printable(Std(file.GetFullFilePath())) + " was not unshelved: " + reason + ". It stays in the shelf.");
    m_notDone = true;
}

// Needs a chosen directory, which is why it can ask TargetFolder with neither a mapping nor a
// reply's folder. Each clash is reported before the result is given, so the user sees them all at
// once.
bool CMOXShelfTransfer::NoTwoFilesOfOneName(const std::vector<const CMOXShelfFile*>& files) const {
    // Every file goes into the one folder under its own name: files of one
    // name from different repositories would overwrite each other.
    std::map<std::string, std::vector<const CMOXShelfFile*>> byName;
    // The map sorts by name; this list keeps the order in which the names first came, so the
    // messages follow the shelf.
    std::vector<std::string> order;
    for (const CMOXShelfFile* file : files) {
        auto& same = byName[Std(file->m_fileName)];
        if (same.empty()) order.push_back(Std(file->m_fileName));
        same.push_back(file);
    }
    bool clash = false;
    const std::string folder = Std(TargetFolder(m_options.directory, nullptr, CZQString()));
    for (const std::string& name : order) {
        const auto& same = byName[name];
        if (same.size() < 2) continue;
        std::string text;
        for (size_t k = 0; k < same.size(); ++k) {
            // For three files the separators are ", " at k = 1 and " and " at k = 2 (k + 1 equals
            // the size), giving "a, b and c"; for two files it is " and " at once.
            if (k) text += k + 1 == same.size() ? " and " : ", ";
            text += Printable(Std(same[k]->GetFullFilePath()));
        }
        text += same.size() == 2 ? " would both be written to " : " would all be written to ";
        Error(text + Printable(folder + "/" + name) + ".");
        clash = true;
    }
    if (clash)
        Error("Nothing was unshelved: unshelve such files one at a time into different folders, or into their "
              "working directories.");
    return !clash;
}

// Without a notify callback the text is dropped, so callers must also set a flag or return false
// for the failure to count.
void CMOXShelfTransfer::Error(const char* text) const {
    if (!m_context.notify) return;
    CMOXTransferEvent event;
    event.kind = CMOXTransferEvent::kError;
    event.text = text;
    m_context.notify(event);
}

// Returns true when no exchange of a bundle failed, no working directory was refused and no file
// was reported as not done. A file the user chose not to replace does not make it false. The flags
// are reset first, so one object can run again.
bool CMOXShelfTransfer::Unshelve(const CMOXUnshelveOptions& options) {
    m_options = options;
    m_exchangeFailed = false;
    m_placeRefused = false;
    m_notDone = false;
    // One flag for each item, in the same order; an item still false after the files are picked
    // named no file of the shelf, which ItemMatched then tells.
    m_itemMatched.assign(m_options.items.size(), false);
    if (m_options.mainline.IsEmpty()) {
        Error("You must specify a mainline or shelf file path.");
        return false;
    }
    // 1. The shelf.
    CMOXRequestGetShelfList ask;
    CMOXComms::PrepareGetShelfList(ask, m_options.mainline, CZQString(), false, m_options.shelfName.IsEmpty());
    ask.m_shelfName = m_options.shelfName;
    ask.m_ownerName = m_options.owner;
    MOXStampForSession(ask, m_channel.SessionId());
    // The shelf and the file pointers picked from it point into this reply, so it has to live
    // until the last request is built; the closing exchange therefore gets a reply pointer of its
    // own.
    std::unique_ptr<CZQRequestResponse> reply;
    uint8_t status = kCmdStatusOK;
    CZQString errorText;
    const bool sent = m_channel.Exchange(ask, reply, status, errorText, false);
    auto* answer = dynamic_cast<CMOXRequestGetShelfListResp*>(reply.get());
    const CMOXShelfList* shelves = answer ? answer->m_shelves.Get() : nullptr;
    if (!sent || !shelves) {
        if (!sent && m_context.notify) {
            CMOXTransferEvent event;
            event.kind = CMOXTransferEvent::kServerError;
            event.status = status;  // the text stays the command's own
            // but for a lost connection, which no later exchange tells.
            if (status == kCmdStatusCommunicationError) event.text = errorText;
            m_context.notify(event);
        }
        Error("Unable to retrieve shelf.");
        return false;
    }
    const CMOXShelf* shelf = nullptr;
    if (!m_options.shelfName.IsEmpty()) {
        shelf = shelves->FetchMOXShelfByName(m_options.shelfName);
        if (!shelf) {
            Error("Unable to retrieve shelf.");
            return false;
        }
    } else if (shelves->GetCount() == 1) {
        shelf = shelves->FetchMOXShelfAt(1);
    }
    if (!shelf) {
        Error("You must specify a shelf name to unshelve files.");
        return false;
    }
    m_shelfId = shelf->GetDBRecordID();
    // 2. The shelved files (or the files the items name); into one folder,
    // no two of one name.
    std::vector<const CMOXShelfFile*> files;
    for (uint32_t i = 1; i <= shelf->m_files.GetCount(); ++i) {
        const CMOXShelfFile* file = shelf->m_files.FetchMOXShelfFileAt(i);
        if (!file) continue;
        // The loop does not stop at the first match, so an item given twice is marked in both
        // places and neither looks unmatched. With no items every file of the shelf is wanted.
        if (!m_options.items.empty()) {
            const CZQString full = file->GetFullFilePath();
            bool wanted = false;
            for (size_t k = 0; k < m_options.items.size(); ++k) {
                if (m_options.items[k].Compare(full, true) != 0) continue;
                wanted = true;
                m_itemMatched[k] = true;
            }
            if (!wanted) continue;
        }
        files.push_back(file);
    }
    // Checked before any file is requested: a clash leaves both the disk and the shelf as they
    // were.
    if (!m_options.directory.IsEmpty() && !NoTwoFilesOfOneName(files)) return false;
    // 3. One request per file.
    CMOXRequestBundledRequests* bundle = nullptr;
    for (const CMOXShelfFile* file : files) {
        auto* request = new CMOXRequestUnshelveFile();
        request->m_mainline = m_options.branch;
        request->m_shelfId = m_shelfId;
        request->m_eolFormat = m_options.eolFormat;
        // The request gets a copy of its own, because it is kept in the bundle apart from the
        // shelf list.
        request->m_shelfFile.Adopt(file->Clone());
        MOXStampForSession(*request, m_channel.SessionId());
        if (!bundle) bundle = NewBundle();
        bundle->AddRequest(request);
        // SendBundle sets bundle to null, so the next file starts a new one. If the limit were 2,
        // five files would go as 2, 2 and 1, the last by the call after the loop. The return value
        // is not needed here: a failed exchange is kept in m_exchangeFailed.
        if (bundle->GetRequestCount() >= kBundleMaxMembers) SendBundle(bundle);
    }
    if (bundle) SendBundle(bundle);
    // 4. The end of the run.
    CMOXRequestDoneWithMultipleTransactions done;
    // Sent after failed bundles too, and even when no file was picked. Its own outcome does not
    // enter the result.
    MOXStampForSession(done, m_channel.SessionId());
    std::unique_ptr<CZQRequestResponse> ignored;
    m_channel.Exchange(done, ignored, status, errorText, false);
    return !m_exchangeFailed && !m_placeRefused && !m_notDone;
}

// Meaningful after Unshelve has picked the files. The item is compared the same way as there, and
// the second bound keeps the index inside the flags whatever their number.
bool CMOXShelfTransfer::ItemMatched(const CZQString& item) const {
    for (size_t k = 0; k < m_options.items.size() && k < m_itemMatched.size(); ++k)
        if (m_itemMatched[k] && m_options.items[k].Compare(item, true) == 0) return true;
    return false;
}

// Takes the bundle over and nulls the caller's pointer before anything can return, so it is never
// sent or freed twice. False means the exchange itself failed; files refused one by one still give
// true.
bool CMOXShelfTransfer::SendBundle(CMOXRequestBundledRequests*& bundleRef) {
    std::unique_ptr<CMOXRequestBundledRequests> bundle(bundleRef);
    bundleRef = nullptr;
    if (!bundle || bundle->GetRequestCount() == 0) return true;
    // Positions start at 1, as in the reply. The pointer belongs to the request, so it holds as
    // long as the bundle does.
    auto fileAt = [&](uint32_t i) -> const CMOXShelfFile* {
        auto* request = dynamic_cast<CMOXRequestUnshelveFile*>(bundle->GetRequestAt(i));
        return request ? request->m_shelfFile.Get() : nullptr;
    };
    std::unique_ptr<CZQRequestResponse> reply;
    uint8_t status = kCmdStatusOK;
    CZQString errorText;
    if (!m_channel.Exchange(*bundle, reply, status, errorText, true)) {
        if (m_context.notify) {
            CMOXTransferEvent event;
            event.kind = CMOXTransferEvent::kServerError;
            event.status = status;
            event.text = errorText;
            m_context.notify(event);
        }
        m_exchangeFailed = true;
        // Nothing of the bundle came: each of its files stays in the shelf.
        for (uint32_t i = 1; i <= bundle->GetRequestCount(); ++i)
            if (const CMOXShelfFile* file = fileAt(i)) NotUnshelved(*file, "no answer came for it");
        return false;
    }
    // A reply of another type gives null here, and each file is then reported as unanswered
    // instead of being matched with something it is not.
    auto* answer = dynamic_cast<CMOXRequestBundledRequestsResp*>(reply.get());
    std::unique_ptr<CMOXRequestBundledRequests> deletions;
    std::vector<CZQString> removing;  // the shelved path of each removal
    CMOXRequestDeleteShelvedFile* lastDeletion = nullptr;
    for (uint32_t i = 1; i <= bundle->GetRequestCount(); ++i) {
        auto* request = dynamic_cast<CMOXRequestUnshelveFile*>(bundle->GetRequestAt(i));
        const CMOXShelfFile* file = fileAt(i);
        if (!request || !file) continue;
        CZQRequestResponse* member = answer ? answer->GetResponseAt(i) : nullptr;
        auto* got = dynamic_cast<CMOXRequestUnshelveFileResp*>(member);
        if (!got) {
            NotUnshelved(*file, member ? "the server's answer for it is not an unshelve reply" : "no answer came for it");
            continue;
        }
        if (Failed(*got)) {
            NotUnshelved(*file, FailureOf(*got));
            continue;
        }
        // A file that was not placed gets no removal request, whatever the reason, so the shelf
        // keeps its copy.
        if (!PlaceOne(*request, *got) || !m_options.removeFromShelf) continue;
        auto* removal = new CMOXRequestDeleteShelvedFile();
        removal->m_shelfId = m_shelfId;
        removal->m_shelfFile.Adopt(file->Clone());
        MOXStampForSession(*removal, m_channel.SessionId());
        if (!deletions) deletions.reset(NewBundle());
        deletions->AddRequest(removal);
        // Added in step with the request above: RemovePlaced takes paths[i - 1] as the path of
        // removal i.
        removing.push_back(file->GetFullFilePath());
        lastDeletion = removal;
    }
    if (deletions) {
        // Of three removals just the third carries the flag. It has to be set before RemovePlaced
        // sends the bundle, and lastDeletion points into that bundle.
        if (m_options.deleteEmptyShelf && lastDeletion) lastDeletion->m_deleteEmptyShelf = 1;
        RemovePlaced(*deletions, removing);
    }
    return true;
}

// The files are already on disk here, so a failure is worded as unshelved but still in the shelf,
// and m_notDone makes the run return false. A lost exchange leaves answer null, which reports each
// path as uncertain.
void CMOXShelfTransfer::RemovePlaced(CMOXRequestBundledRequests& removals, const std::vector<CZQString>& paths) {
    std::unique_ptr<CZQRequestResponse> reply;
    uint8_t status = kCmdStatusOK;
    CZQString errorText;
    const bool sent = m_channel.Exchange(removals, reply, status, errorText, true);
    auto* answer = dynamic_cast<CMOXRequestBundledRequestsResp*>(reply.get());
    if (!sent && errorText.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(MOXFailureStatus(status), errorText);
    // A file whose removal was not answered as done is still in the shelf.
    for (uint32_t i = 1; i <= removals.GetRequestCount() && i <= paths.size(); ++i) {
        const CZQRequestResponse* member = answer ? answer->GetResponseAt(i) : nullptr;
        if (member && !Failed(*member)) continue;
        const std::string path = Printable(Std(paths[i - 1]));
        if (member)
            Error(path + " was unshelved, but it is still in the shelf: " + FailureOf(*member) + ".");
        else
            Error(path + " was unshelved, but no answer came for its removal from the shelf (" +
                  (sent ? std::string("the server's answer left it out") : Reason(errorText)) +
                  "): it may still be there.");
        m_notDone = true;
    }
}

// A chosen folder wins: "out\new" becomes "out/new". With no mapping offered (null) the reply's
// folder is taken. With one, the reply must name the same folder: mapped "/w/a" against "/w/b"
// gives an empty result, as does an empty mapping, and PlaceOne refuses the file.
CZQString CMOXShelfTransfer::TargetFolder(const CZQString& chosen, const CZQString* mapped,
                                          const CZQString& replyFolder) {
    auto plain = [](CZQString folder) {
        folder.ReplaceChar('\\', '/');
        return TrimSlashes(folder);
    };
    if (!chosen.IsEmpty()) return plain(chosen);
    if (!mapped) return plain(replyFolder);
    const CZQString folder = plain(*mapped);
    return folder.IsEmpty() || folder.Compare(plain(replyFolder), true) != 0 ? CZQString() : folder;
}

// The name is checked before it is joined, and target is to be used only when this returns true.
bool CMOXShelfTransfer::TargetPath(const CZQString& folder, const CMOXShelfFile& file, CZQString& target) {
    return !folder.IsEmpty() && ZQIsSafeRelativeName(file.m_fileName, false) &&
           CMOXLocalFiles::JoinInsideWithoutLinks(folder, file.m_fileName, target, true);
}

// Returns kCmdStatusOK or the error status with the reason in got.text. got.placed tells the
// caller that the received file is no longer the reply's to remove.
uint8_t CMOXShelfTransfer::PlaceUnshelved(const CMOXShelfFile& file, CMOXUnshelveReply& got,
                                          const CZQString& folder, const CZQString& target, bool record,
                                          CMOXCachedClientHiddenFile*& cache) {
    CMOXReturnedFile placed;
    placed.temp = got.received;
    placed.localPath = target;
    placed.fileType = file.m_fileType;
    placed.record = false;
    // placed keeps a pointer to this value, so it must stay alive until PlaceReturnedFile has
    // returned.
    CVRDateTime recorded;
    recorded.UnsetDateTime();
    if (record) {
        CMOXClientHiddenFile metadata(folder);
        // Metadata is updated only where the folder already has some. The CRC and time recorded
        // before are read and handed on, so the record goes on describing the base version and not
        // the shelved contents.
        placed.record = metadata.DoesHiddenFileExist();
        if (placed.record) metadata.GetMOXFileInfo(file.m_fileName, placed.crc, &recorded);
        placed.recordedTime = &recorded;
        placed.version = file.m_version;
        placed.firstId = got.firstFileId;
        placed.secondId = got.secondFileId;
    }
    if (placed.temp.IsEmpty()) {
        got.text = "The server's reply holds no contents for the file.";
        return kCmdStatusErrorCopyingFiles;
    }
    CZQString placeError;
    if (CMOXTransferEngine::PlaceReturnedFile(placed, cache, placeError) != 0) {
        got.text = placeError;
        return kCmdStatusErrorCopyingFiles;
    }
    // A link is made from the received file's text: that file stays the
    // reply's, which removes it.
    got.placed = placed.fileType != kMOXFileTypeSymlink;
    return kCmdStatusOK;
}

CMOXLocalCopyPolicy CMOXShelfTransfer::UnshelvePolicy(bool asksAboutOtherBranch) {
    CMOXLocalCopyPolicy policy;
    policy.operation = CMOXLocalCopyPolicy::kUnshelve;
    policy.asksAboutOtherBranch = asksAboutOtherBranch;
    return policy;
}

// Decides without asking or changing the local copy; state is handed back so that the caller can
// name what stands at the target.
CMOXLocalCopyAction CMOXShelfTransfer::DecideLocalCopy(CMOXLocalFiles& files, const CZQString& folder,
                                                       const CZQString& target, const CMOXShelfFile& file,
                                                       const CZQString& received, int32_t method, bool otherBranch,
                                                       const CMOXLocalCopyPolicy& policy, CMOXLocalCopyState& state) {
    // The metadata is loaded again only when the folder changes, so files that follow each other
    // in one folder share it.
    if (!files.Cache() || !files.Cache()->IsForWorkingDir(folder)) files.SwitchCache(folder);
    struct stat seen;
    state = MOXLookAtLocalCopy(target, files.FindRecordOfPath(target) != nullptr, &seen);
    // Compared with its line alone (no version of the server's).
    if (state.Comparable()) {
        CZQString localVersion;
        // The stat taken above is passed on, so the comparison and the decision rest on the same
        // look at the file.
        state.status = files.GetFileDifferences(method, target, CZQString(), localVersion, nullptr, nullptr, &seen);
    }
    state.receivedIsLink = file.m_fileType == kMOXFileTypeSymlink;
    state.otherBranch = otherBranch;
    CMOXLocalCopyAction action = MOXDecideLocalCopy(state, policy);
    // The bytes are compared only when the first decision depends on them, which spares reading
    // both files otherwise; the second decision is made with the answer in state.
    if (action.kind == CMOXLocalCopyAction::kCompareFirst) {
        state.received = MOXHoldsReceivedBytes(received, target);
        action = MOXDecideLocalCopy(state, policy);
    }
    return action;
}

bool CMOXShelfTransfer::PlaceOne(CMOXRequestUnshelveFile& request, CMOXRequestUnshelveFileResp& got) {
    const CMOXShelfFile* file = request.m_shelfFile.Get();
    // 1. Where the file goes: only a plain name inside that folder.
    CZQString mapped;
    const bool hasMapping = m_options.mappedFolder && m_options.mappedFolder(*file, mapped);
    // The address of mapped is passed whenever the callback exists, even if it found nothing: the
    // empty folder then leads to a refusal, where null would accept the folder the server named.
    const CZQString directory =
        TargetFolder(m_options.directory, m_options.mappedFolder ? &mapped : nullptr, got.m_localDirectory);
    if (m_options.mappedFolder && m_options.directory.IsEmpty() && directory.IsEmpty()) {
        if (!hasMapping) Error("You must have a working directory set for the file's repository.");
        else Error("Refused a working directory outside the working directory of the file's repository.");
        m_placeRefused = true;
        return false;
    }
    CZQString target;
    if (!TargetPath(directory, *file, target)) {
        NotUnshelved(*file, "its name does not stay inside " + Printable(Std(directory)) +
                                " as a file of its own (or a symbolic link lies on the way)");
        return false;
    }
    // 2. The local copy's rule: a modified or writable local copy, or one
    // the folder's metadata does not record (the user's own, whatever its
    // mode, unless it holds the shelved bytes already), is replaced only
    // when the answer is yes; a folder or a FIFO there is left and named.
    if (IsReadableDirectory(directory)) {
        CMOXLocalCopyState copy;
        const CMOXLocalCopyAction action =
            DecideLocalCopy(m_localFiles, directory, target, *file, got.GetLocalFilename(),
                            m_options.comparisonMethod, false, UnshelvePolicy(false), copy);
        if (action.kind == CMOXLocalCopyAction::kRefuse) {
            NotUnshelved(*file, std::string(MOXWhatStandsThere(copy.mode)) + " stands at " + Printable(Std(target)) +
                                    ", where it goes, and is left as it is");
            return false;
        }
        const CMOXTransferAsk question = action.question == CMOXCopyQuestion::kModified
                                             ? CMOXTransferAsk::kReplaceModified
                                             : CMOXTransferAsk::kReplaceWritable;
        // Without an ask callback a question counts as answered no, so the local copy is kept.
        const bool replace = action.kind == CMOXLocalCopyAction::kPlace ||
                             (action.kind == CMOXLocalCopyAction::kAsk && m_context.ask &&
                              m_context.ask(question, target));
        if (!replace) {
            // The local file stays and so does the shelved one.
            if (m_context.notify) {
                CMOXTransferEvent event;
                event.kind = CMOXTransferEvent::kFile;
                event.outcome = CMOXTransferEvent::kSkipped;
                event.path = target;
                m_context.notify(event);
            }
            // m_notDone is left alone: keeping the local file is the user's choice, reported as
            // skipped and not as a failure.
            return false;
        }
    } else if (!zq_mkdir(directory, true)) {
        // errno is taken at once, since building the message could change it; if it is 0, the text
        // for EACCES is shown.
        const int error = errno;
        NotUnshelved(*file, "could not create the folder " + Printable(Std(directory)) + " (" +
                                std::strerror(error ? error : EACCES) + ")");
        return false;
    }
    // 3. Placed through the transfer engine. Into a working directory the
    // metadata keeps the recorded state, so the file shows as modified
    // against its base version.
    const bool plain =
        file->m_baseFileID == 0xFFFFFFFFu || file->m_version.IsEmpty() || !m_options.directory.IsEmpty();
    CMOXUnshelveReply values = MOXUnshelveReplyOf(got);
    const uint8_t placed =
        PlaceUnshelved(*file, values, directory, target, !plain && !m_options.branchGiven, m_returnedCache);
    // Once the received file has been placed, its name is cleared in the reply, which would
    // otherwise still take it for its own to remove. This comes before the check for failure, so
    // it holds on either way out.
    if (values.placed) got.ClearLocalFilename();
    if (placed != 0) {
        NotUnshelved(*file, values.text.IsEmpty() ? "it could not be placed at " + Printable(Std(target))
                                                  : Reason(values.text));
        return false;
    }
    // Placing may have changed the folder's metadata through m_returnedCache, a different cache.
    // Dropping this one makes DecideLocalCopy load the folder again for the next file instead of
    // judging by old records.
    if (!plain && !m_options.branchGiven && m_localFiles.Cache() && m_localFiles.Cache()->IsForWorkingDir(directory))
        m_localFiles.DropCache();
    return true;
}
