// The check-in and undo check-out walks of the transfer engine:
//
//   resolve the item -> list the files checked out to the user
//     -> per repository: its working directory (it must exist for a
//        check-in), the metadata cache switched to it
//     -> per file: the stays-inside check, the other-folder question, then
//        a check-in request (or, for an unchanged file, an undo check-out;
//        for an undo run always that)
//     -> send the bundle past the flush counts and at the item's end; per
//        member: the server's answer, then the local step: a check-in's file
//        put back (PlaceCheckedInFile) and its metadata line queued, an undo
//        run's working file made read-only or fetched again; a check-in
//        whose automatic merge failed, once the user merged it locally, sent
//        again alone there and then (SendMergedAgain)
//
// The local step after a check-in: the version the server sent back (or the
// working file itself) becomes the working file, with the reply's time and
// the read-only state the check-in asks for.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "comms/CMOXTransferEngine.h"
#include "comms/MOXPathUtils.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQSafePath.h"
#include "foundation/files/ZQTempJournal.h"
#include "foundation/text/StringUtils.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CZQSocket.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

using MOXPathUtils::Exists;
using MOXPathUtils::FolderOf;
using MOXPathUtils::LocalFileCRC;
using MOXPathUtils::Printable;
using MOXPathUtils::Std;
using MOXPathUtils::TrimSlashes;
using MOXPathUtils::Z;

namespace {

// Whether the file at path opens for reading (errno tells why not).
bool CanBeRead(const CZQString& path) {
    const int fd = ::open(path.GetSafeStringPtr(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

CZQString RepositoryOf(const CZQString& serverPath) {
    const int slash = serverPath.ReverseFind('/');
    return slash < 0 ? CZQString() : serverPath.Left(slash);
}

CZQString NameOf(const CZQString& serverPath) {
    const int slash = serverPath.ReverseFind('/');
    return serverPath.Mid(slash + 1, static_cast<int>(serverPath.GetLength()) - slash - 1);
}

// A member's refusal text: the server's, or the status's own.
CZQString RefusalText(const CZQRequestResponse& member) {
    CZQString text = member.GetErrorTextRef();
    if (text.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(member.GetCommandStatus(), text);
    return text;
}

// Whether a file listed under the repository at position `at` (before the
// next repository) names a folder it is checked out to.
bool AnyFileCheckedOutToAFolder(const CMOXFileList& list, uint32_t at) {
    for (uint32_t i = at + 1; i <= list.GetCount(); ++i) {
        const CMOXFileListObj* row = list.FetchMOXFileListObjAt(i);
        if (!row) continue;
        if (row->IsRepository()) break;
        if (row->GetCheckoutWorkDir() && !row->GetCheckoutWorkDir()->IsEmpty()) return true;
    }
    return false;
}

}  // namespace

uint8_t CMOXTransferEngine::PlaceCheckedInFile(const CMOXRequestCheckinFile& request,
                                               CMOXRequestCheckinFileResp* reply, uint8_t status,
                                               CZQString& errorText) {
    errorText = CZQString();
    if (status != kCmdStatusOK && status != kStatusCheckedInWithMessage) return status;
    const CZQString localPath = request.GetLocalFilename();
    const CMOXChangelistCheckInEvent& event = request.m_event;
    // A link's mode and time are its target's: they are never touched.
    const bool link = zq_issymlink(localPath);
    if (!event.m_doNotGet) {
        const bool returned = reply && reply->m_fileReturned;
        const CZQString source = returned ? reply->GetLocalFilename() : localPath;
        CVRDateTime time;
        if (returned) time = reply->m_modified;
        if (!link && Exists(localPath)) CZQFile::SetFileReadWrite(localPath);
        if (!(source == localPath)) {
            int error = 0;
            if (source.IsEmpty()) {
                errorText = Z("The server's reply holds no file for " + Std(localPath));
                return kStatusNotPlaced;
            }
            // The returned version comes in writable, as the working file now is.
            const int mode = link ? -1 : CZQFile::PlacedFileMode(localPath) | 0200;
            if (!PlaceFile(source, localPath, link, FolderOf(localPath), errorText, error, mode))
                return kStatusNotPlaced;
            // The working file is the reply's file now; a link was made
            // from it, and it stays with the reply.
            if (!link) reply->ClearLocalFilename();
            if (status == kCmdStatusOK && !link) {
                zq_stat_setmodifiedtime(localPath, time);
                CZQFile::SetFileReadWrite(localPath);
            }
        } else if (status == kCmdStatusOK && !link) {
            CZQFile::SetFileReadWrite(localPath);
        }
    }
    if (status == kCmdStatusOK && !event.m_keepCheckedOut && !link && Exists(localPath))
        CZQFile::SetFileReadOnly(localPath);
    return status;
}

// ---------------------------------------------------------------- the walks

bool CMOXTransferEngine::ExchangeBundle(CMOXRequestBundledRequests& bundle, std::unique_ptr<CZQRequestResponse>& reply,
                                        CMOXRequestBundledRequestsResp*& answer, bool* refused) {
    CZQString errorText;
    uint8_t status = kCmdStatusOK;
    const bool sent = m_channel.Exchange(bundle, reply, status, errorText, true);
    answer = dynamic_cast<CMOXRequestBundledRequestsResp*>(reply.get());
    if (refused)
        *refused = !sent && status != kCmdStatusOK && status != kCmdStatusCancelled &&
                   status != kCmdStatusCommunicationError;
    if (sent && answer) return true;
    // Refused as a whole, or what the server did with the members is not
    // known: nothing local changes.
    ServerError(sent ? static_cast<uint8_t>(kCmdStatusGeneralError) : status, errorText, CZQString(),
                CZQString());
    m_exchangeFailed = true;
    return false;
}

void CMOXTransferEngine::AnnounceRepository(const CZQString& repository) {
    // While a bundle travels a heading waits with the walk's reports: whether
    // it is due is judged when they go out.
    if (Holding()) {
        // One heading per folder of the bundle is enough while nothing goes
        // out: the files held after it come under it.
        const bool headed = m_heldHeadingFolder == m_folderStarts.size() && m_heldHeading == repository;
        const HeldEvent* last = m_heldCount ? &m_held[m_heldCount - 1] : nullptr;
        if (!headed &&
            (!last || !last->announce || !(last->event.path == repository) || last->folder != m_folderStarts.size())) {
            HeldEvent& heading = HoldNext();
            heading.event.kind = CMOXTransferEvent::kRepository;
            heading.event.path = repository;
            heading.announce = true;
            m_heldHeading = repository;
            m_heldHeadingFolder = m_folderStarts.size();
        }
        return;
    }
    if (repository == m_lastAnnounced) return;
    CMOXTransferEvent event;
    event.kind = CMOXTransferEvent::kRepository;
    event.path = repository;
    Notify(event);
    m_lastAnnounced = repository;
}

void CMOXTransferEngine::MemberRefused(uint8_t status, const CZQString& text, const CZQString& path,
                                       const CZQString& branch) {
    m_lastRefusal = status;
    CMOXTransferEvent event;
    event.kind = CMOXTransferEvent::kServerError;
    event.outcome = CMOXTransferEvent::kSkipped;
    event.status = status;
    event.text = text;
    event.path = path;
    event.branch = branch;
    Notify(event);
}

bool CMOXTransferEngine::Checkin(const std::vector<CZQString>& items, const CMOXCheckinOptions& options) {
    m_checkin = options;
    m_options = options;
    m_undoRun = false;
    m_attachedToIssues = false;
    m_walkStopped = false;
    const bool ok = WalkCheckedOutItems(items);
    if (options.attachedToIssues) *options.attachedToIssues = m_attachedToIssues;
    return ok;
}

bool CMOXTransferEngine::Uncheckout(const std::vector<CZQString>& items, const CMOXUncheckoutOptions& options) {
    m_uncheckout = options;
    m_options = options;
    m_undoRun = true;
    if (options.nextFile) return UndoNamedFiles();
    return WalkCheckedOutItems(items);
}

bool CMOXTransferEngine::UndoNamedFiles() {
    bool ok = true;
    while (ok && !Stopping()) {
        CMOXUndoFile file;
        if (!m_uncheckout.nextFile(file)) break;
        file.workDir = TrimSlashes(file.workDir);
        m_workingBranch = file.branch;
        m_undoFiles.push_back(file);
        ok = QueueUndo(file.serverPath, file.workDir, file.version);
    }
    // A run that ended early sends nothing of what it queued.
    if (ok && m_bundle && !Stopping() && !SendUndoBundle()) ok = false;
    m_bundle.reset();
    m_memberDirs.clear();
    m_memberVersions.clear();
    m_memberSent.clear();
    m_undoFiles.clear();
    if (!FlushMetadata()) ok = false;
    return ok && !Stopping();
}

void CMOXTransferEngine::RewriteLine(const CZQString& folder, const CZQString& name) {
    if (!m_options.metadataFiles || !CMOXClientHiddenFile(folder).DoesHiddenFileExist()) return;
    CMOXCachedClientHiddenFile* cache =
        m_local.Cache() && m_local.Cache()->IsForWorkingDir(folder) ? m_local.Cache() : m_local.SwitchCache(folder);
    uint64_t crc = 0;
    CVRDateTime modified;
    CZQString version, merged;
    uint32_t firstId = 0xFFFFFFFFu, secondId = 0xFFFFFFFFu;
    if (!cache->GetMOXFileInfo(name, crc, &modified, &version, &merged, &firstId, &secondId)) return;
    if (!cache->UpdateServerFileInfo(name, crc, modified, &version, merged.IsEmpty() ? nullptr : &merged, &firstId,
                                     &secondId))
        MetadataNotWritten();
}

bool CMOXTransferEngine::WalkCheckedOutItems(const std::vector<CZQString>& items) {
    bool ok = true;
    const bool shared = !m_undoRun && m_checkin.itemsShareBundles;
    m_checkinBundleFailed = false;
    // An item that failed (each failure said) leaves the next ones to be
    // walked, unless the caller stops at it or the run must stop; in one
    // selection, a bundle the server did not take whole ends the walk too.
    m_itemsListed.assign(items.size(), false);
    size_t i = 0;
    for (; i < items.size() && !Stopping() && !WalkStopped() && (ok || !m_options.stopAtFailedItem) &&
           !(shared && m_checkinBundleFailed);) {
        CZQString serverRepo, fileName;
        m_listingGot = false;
        if (!shared || !NamedFileItem(items[i], serverRepo, fileName)) {
            if (!CheckinItem(items[i])) ok = false;
            m_itemsListed[i] = m_listingGot;
            ++i;
            continue;
        }
        // The named files of one repository that follow each other: one listing.
        std::vector<CZQString> names{fileName};
        size_t next = i + 1;
        for (CZQString repository, name; next < items.size() && NamedFileItem(items[next], repository, name) &&
                                         Std(repository) == Std(serverRepo);
             ++next)
            names.push_back(name);
        CZQString resolvedRepo, resolvedName;
        if (!ResolveItem(items[i], resolvedRepo, resolvedName) || !CheckinListing(serverRepo, CZQString(), &names))
            ok = false;
        for (; i < next; ++i) m_itemsListed[i] = m_listingGot;
    }
    if (shared) {
        // The selection's last bundle; a run cancelled or failed sends
        // nothing more (a stopped walk's still goes).
        if (m_bundle && !Stopping() && !m_checkinBundleFailed && !SendCheckinBundle()) ok = false;
        DropCheckinBundle();
    }
    // A check-in that stops at a failed item names the items it never came to.
    if (!m_undoRun && m_options.stopAtFailedItem) NameItemsNotReached(items, i);
    if (!FlushMetadata()) ok = false;
    return ok && !m_cancelled;
}

void CMOXTransferEngine::NameItemsNotReached(const std::vector<CZQString>& items, size_t from) {
    for (size_t i = from; i < items.size(); ++i) {
        // None was listed: each is named as given, in its server form.
        CZQString serverRepo, fileName;
        CMOXTransferEvent event;
        event.kind = CMOXTransferEvent::kNotSent;
        event.text = items[i];
        if (DistributeServerFileAndRepoNames(m_options.repository, items[i], serverRepo, fileName) &&
            !serverRepo.IsEmpty()) {
            event.text = TrimSlashes(serverRepo);
            if (!fileName.IsEmpty()) {
                event.text += "/";
                event.text += fileName;
            }
        }
        Notify(event);
    }
}

bool CMOXTransferEngine::NamedFileItem(const CZQString& item, CZQString& serverRepo, CZQString& fileName) const {
    if (!DistributeServerFileAndRepoNames(m_options.repository, item, serverRepo, fileName) || serverRepo.IsEmpty() ||
        fileName.IsEmpty())
        return false;
    serverRepo = TrimSlashes(serverRepo);
    // A pattern lists what it matches, as its own item.
    return Std(fileName).find_first_of("*?[\\/") == std::string::npos;
}

void CMOXTransferEngine::PickNamedFiles(CMOXFileList& listing, const CZQString& serverRepo,
                                        const std::vector<CZQString>& names, CMOXFileList& picked) {
    std::vector<CMOXFileListObj*> rows;
    uint32_t first = 0;  // the first repository row
    for (uint32_t i = 1; i <= listing.GetCount() && !first; ++i)
        if (const CMOXFileListObj* row = listing.FetchMOXFileListObjAt(i); row && row->IsRepository()) first = i;
    if (first) rows.push_back(listing.FetchMOXFileListObjAt(first));
    std::set<const CMOXFileListObj*> taken;
    for (const CZQString& name : names) {
        CMOXFileListObj* found = nullptr;
        for (uint32_t i = first + 1; first && i <= listing.GetCount() && !found; ++i) {
            CMOXFileListObj* row = listing.FetchMOXFileListObjAt(i);
            if (!row || row->IsRepository()) break;
            if (Std(row->m_name) == Std(name) && !taken.count(row)) found = row;
        }
        if (!found) {
            // As the listing of that file alone would have it.
            CMOXTransferEvent event;
            event.kind = CMOXTransferEvent::kNothingCheckedOut;
            event.path = serverRepo;
            event.text = name;
            Notify(event);
            continue;
        }
        taken.insert(found);
        rows.push_back(found);
    }
    for (CMOXFileListObj* row : rows) {
        for (uint32_t i = 1; i <= listing.GetCount(); ++i)
            if (listing.FetchMOXFileListObjAt(i) == row) {
                listing.RemoveItemsAt(1, i);
                break;
            }
        picked.AddMOXFileListObjToList(row, false, false);
    }
}

void CMOXTransferEngine::DropCheckinBundle() {
    if (m_bundle) NameBundleNotSent(*m_bundle);
    m_bundle.reset();
    m_bundleBytes = 0;
    m_memberDirs.clear();
    m_memberVersions.clear();
    m_memberSent.clear();
}

void CMOXTransferEngine::NameBundleNotSent(const CMOXRequestBundledRequests& bundle) {
    for (uint32_t i = 1; i <= bundle.GetRequestCount(); ++i) {
        const CZQRequest* request = bundle.GetRequestAt(i);
        CMOXTransferEvent event;
        event.kind = CMOXTransferEvent::kNotSent;
        if (auto* checkin = dynamic_cast<const CMOXRequestCheckinFile*>(request)) {
            event.text = checkin->m_event.m_repository;
            event.text += "/";
            event.text += checkin->GetFileName();
        } else if (auto* undo = dynamic_cast<const CMOXRequestUncheckoutFile*>(request)) {
            event.text = undo->m_filePath;
        } else {
            continue;
        }
        Notify(event);
    }
}

CMOXTransferAnswer CMOXTransferEngine::DecideCheckoutPlace(
    const CMOXFileListObj& row, const CZQString& serverPath, const CZQString* checkoutDir, const CZQString& workDir,
    CMOXCheckoutPlaceAnswers& answers, const std::function<CMOXTransferAnswer(const CMOXOtherFolderQuestion&)>& ask) {
    const bool otherFolder = checkoutDir != nullptr;
    // Only the user's own check-out has a computer that counts.
    const bool otherComputer = !m_undoRun && row.m_checkedOutBy.Compare(m_options.userName, true) == 0 &&
                               !row.m_checkoutComputer.IsEmpty() &&
                               row.m_checkoutComputer.Compare(m_checkin.computer, true) != 0;
    const bool askComputer = answers.askComputer && otherComputer;
    const bool askFolder = answers.askFolder && otherFolder;
    if (askComputer || askFolder) {
        CMOXOtherFolderQuestion question;
        question.serverPath = serverPath;
        question.checkoutDir = otherFolder ? *checkoutDir : workDir;
        question.workDir = workDir;
        question.otherFolder = askFolder;
        if (askComputer) {
            question.checkoutComputer = row.m_checkoutComputer;
            question.thisComputer = m_checkin.computer;
        }
        const CMOXTransferAnswer answer = ask ? ask(question) : CMOXTransferAnswer::kNoToAll;
        if (answer == CMOXTransferAnswer::kCancel) return answer;
        const bool yes = answer == CMOXTransferAnswer::kYes || answer == CMOXTransferAnswer::kYesToAll;
        const bool all = answer == CMOXTransferAnswer::kYesToAll || answer == CMOXTransferAnswer::kNoToAll;
        if (askFolder) {
            answers.fromThisFolder = yes;
            if (all) answers.askFolder = false;
        }
        if (askComputer) {
            answers.fromThisComputer = yes;
            if (all) answers.askComputer = false;
        }
    }
    if ((otherFolder && !answers.fromThisFolder) || (otherComputer && !answers.fromThisComputer))
        return CMOXTransferAnswer::kNo;
    return otherFolder && !answers.askFolder ? CMOXTransferAnswer::kYesToAll : CMOXTransferAnswer::kYes;
}

bool CMOXTransferEngine::OpenReturnFolder(const CZQString& workDir, const CMOXFileListObj& row,
                                          const CZQString& resultText, bool mustExist) {
    if (workDir.IsEmpty()) {
        CMOXTransferEvent event;
        event.kind = CMOXTransferEvent::kNoWorkingDirectory;
        event.path = row.m_repositoryPath;
        Notify(event);
        return false;
    }
    // A missing folder, or one that cannot be read where an unreadable copy
    // counts as missing, is told as missing; nothing of it is sent.
    if (mustExist && !zq_isdir(workDir, 'r') && (m_checkin.unreadableIsMissing || !zq_isdir(workDir, 'f'))) {
        CMOXTransferEvent event;
        event.kind = CMOXTransferEvent::kFolderMissing;
        event.path = workDir;
        Notify(event);
        return false;
    }
    // A folder that is there but cannot be read, or whose metadata file
    // cannot take the files' lines, is named with its cause before anything
    // of it is sent: the server would hold what the folder does not record.
    // A run without metadata files reads none for a check-in.
    const std::string trouble = m_options.metadataFiles || m_undoRun
                                    ? MOXWorkingFolderTrouble(workDir, m_options.metadataFiles)
                                    : std::string();
    if (!trouble.empty()) {
        Error(trouble + (m_undoRun ? ". Its files are left checked out." : ". Its files are not checked in."));
        return false;
    }
    if (CZQSocket* socket = m_channel.Socket()) socket->SetTempFilePrefix(workDir);
    if (!m_undoRun) m_checkinHeaders[Std(workDir)] = {row.m_repositoryPath, resultText, row.m_recordID};
    if (!m_options.metadataFiles) {
        // An undo still reads which version was checked out.
        if (m_undoRun && CMOXClientHiddenFile(workDir).DoesHiddenFileExist()) m_local.SwitchCache(workDir);
        return true;
    }
    if (CMOXClientHiddenFile(workDir).DoesHiddenFileExist()) {
        CMOXCachedClientHiddenFile* cache = m_local.SwitchCache(workDir);
        if (!cache->IsForBranchAndRepoUpdateIfNeeded(m_workingBranch, row.m_repositoryPath, resultText,
                                                     row.m_recordID))
            cache->SetWorkingDirectorySwitch(m_workingBranch, row.m_repositoryPath, resultText, row.m_recordID);
    } else if (m_undoRun && zq_access(workDir, 'r')) {
        CMOXClientHiddenFile(workDir).CreateHiddenFile(m_workingBranch, row.m_repositoryPath, resultText,
                                                       row.m_recordID);
    }
    return true;
}

bool CMOXTransferEngine::HeldByUser(const CMOXFileListObj& row) const {
    return (row.m_flags & CMOXFileListObj::kFlagCheckedOut) && !row.m_checkedOutBy.IsEmpty() &&
           row.m_checkedOutBy.Compare(m_options.userName, true) == 0;
}

bool CMOXTransferEngine::CheckinItem(const CZQString& item) {
    CZQString serverRepo, fileName;
    if (!ResolveItem(item, serverRepo, fileName)) return false;
    return CheckinListing(serverRepo, fileName, nullptr);
}

bool CMOXTransferEngine::CheckinListing(const CZQString& serverRepo, const CZQString& fileName,
                                        const std::vector<CZQString>* names) {
    const bool withoutCheckout = !m_undoRun && m_checkin.withoutCheckout;
    CMOXRequestGetFileList ask;
    FillListRequest(ask, serverRepo, fileName);
    // Named files are of that one repository.
    if (names) ask.m_recursive = 0;
    if (!withoutCheckout) ask.m_checkedOutOnly = 1;
    if (!withoutCheckout && !m_undoRun) ask.m_checkoutUser = m_options.userName;
    std::unique_ptr<CZQRequestResponse> reply;
    CZQString errorText;
    uint8_t status = kCmdStatusOK;
    const bool sent = m_channel.Exchange(ask, reply, status, errorText, false);
    auto* answer = dynamic_cast<CMOXRequestGetFileListResp*>(reply.get());
    if (!sent || !answer || !answer->GetFileList()) {
        const uint8_t failed = sent ? static_cast<uint8_t>(kCmdStatusGeneralError) : status;
        if (m_undoRun || status != kCmdStatusNotCheckedOut) {
            ServerError(failed, errorText, serverRepo, m_workingBranch);
            return false;
        }
        // Said of each file named.
        const std::vector<CZQString> one{fileName};
        for (const CZQString& name : names ? *names : one)
            ServerError(failed, Z("File <" + Std(name) + "> is not checked out!"), serverRepo, m_workingBranch);
        return false;
    }
    CMOXFileList* list = answer->GetFileList();
    m_listingGot = true;
    list->CleanListOfDuplicateShares(true);
    if (m_options.cloaks)
        CMOXLocalFiles::FilterCloakedItemsOutOfList(*m_options.cloaks, m_options.userName, m_workingBranch,
                                                    serverRepo, list, true);
    CMOXFileList picked;
    if (names) {
        PickNamedFiles(*list, serverRepo, *names, picked);
        list = &picked;
    }
    // The rows picked are this walk's own.
    struct Emptied {
        CMOXFileList& list;
        ~Emptied() { list.EmptyListAndDeleteContents(); }
    } emptied{picked};
    // A check-in cut off in a listed working folder is finished first: its
    // files may no longer be checked out (nor listed here).
    if (!m_undoRun) {
        bool first = true;
        for (uint32_t i = 1; i <= list->GetCount(); ++i) {
            const CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
            if (!row || !row->IsRepository()) continue;
            if (!first && !m_options.recursive) break;
            first = false;
            CZQString workDir = row->GetCheckoutWorkDir() ? TrimSlashes(*row->GetCheckoutWorkDir()) : CZQString();
            if (!m_options.localDirectory.IsEmpty() &&
                !MapFullRepositoryIntoClientFullDirectory(row->m_repositoryPath, serverRepo, m_options.localDirectory,
                                                          workDir))
                continue;
            if (!workDir.IsEmpty() && zq_isdir(workDir, 'r'))
                FinishKilledCheckins(workDir, m_options, nullptr, m_workingBranch, row->m_repositoryPath);
        }
    }
    {
        // An undo in a repository without a working directory says so
        // below instead.
        bool anyFile = false, noFolder = false;
        for (uint32_t i = 1; i <= list->GetCount() && !anyFile; ++i) {
            const CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
            anyFile = row && row->IsFile();
            if (i == 1 && row && row->IsRepository())
                noFolder = !row->GetCheckoutWorkDir() || row->GetCheckoutWorkDir()->IsEmpty();
        }
        if (!anyFile && !(m_undoRun && noFolder)) {
            // Each named file not listed was said already.
            if (names) return true;
            CMOXTransferEvent event;
            event.kind = CMOXTransferEvent::kNothingCheckedOut;
            event.path = serverRepo;
            event.text = fileName;
            Notify(event);
            return true;
        }
    }
    CMOXCheckoutPlaceAnswers itemAnswers;
    if (m_undoRun && m_uncheckout.skipPrompts) {
        itemAnswers.askFolder = false;
        itemAnswers.fromThisFolder = true;
    }
    CMOXCheckoutPlaceAnswers& answers = !m_undoRun && m_checkin.placeAnswers ? *m_checkin.placeAnswers : itemAnswers;
    const auto& otherFolder = m_undoRun ? m_uncheckout.otherFolder : m_checkin.otherFolder;

    bool ok = true, seenRepository = false, usingRepository = false;
    // The walk ended at a bundle the server did not take whole, or at a
    // cancel: what it had not sent yet stays checked out.
    bool cutShort = false;
    bool unreadable = false;  // a copy there that could not be read: the run fails, the others go
    // The walk ended at a repository's folder: that repository's files were
    // refused with it; those of the repositories after it were never reached.
    bool folderFailed = false;
    CZQString workDir;
    // A repository without a working directory whose files go from the
    // folders they were checked out to, when the user agrees.
    const CMOXFileListObj* unsetRepository = nullptr;
    uint32_t i = 1;
    for (; ok && i <= list->GetCount() && !Stopping() && !WalkStopped(); ++i) {
        CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
        if (!row) continue;
        if (row->IsRepository()) {
            // An undo takes every listed repository; a check-in the first
            // unless it is recursive.
            usingRepository = m_undoRun || m_options.recursive || !seenRepository;
            seenRepository = true;
            unsetRepository = nullptr;
            if (!usingRepository) continue;
            workDir = row->GetCheckoutWorkDir() ? TrimSlashes(*row->GetCheckoutWorkDir()) : CZQString();
            if (!m_options.localDirectory.IsEmpty() &&
                !MapIntoLocalDirectory(row->m_repositoryPath, serverRepo, workDir)) {
                ok = false;
                folderFailed = cutShort = true;
                continue;
            }
            if (workDir.IsEmpty() && !m_undoRun && m_checkin.fromCheckoutFolders &&
                AnyFileCheckedOutToAFolder(*list, i)) {
                unsetRepository = row;
                continue;
            }
            if (!OpenReturnFolder(workDir, *row, answer->m_resultText, !m_undoRun)) ok = false;
            if (ok && !m_undoRun && m_checkin.repositoryCheck &&
                !m_checkin.repositoryCheck(row->m_repositoryPath, m_workingBranch))
                ok = false;
            if (!ok) folderFailed = cutShort = true;
            continue;
        }

        // ---- a file entry ----
        const CZQString* checkoutDir = row->GetCheckoutWorkDir();
        const bool fromCheckoutFolder = unsetRepository && checkoutDir && !checkoutDir->IsEmpty();
        if (!usingRepository || (workDir.IsEmpty() && !fromCheckoutFolder)) continue;
        // Without a working directory the file goes, if the user agrees,
        // from where it was checked out.
        const CZQString fileDir = fromCheckoutFolder ? TrimSlashes(*checkoutDir) : workDir;
        CZQString serverPath = row->m_repositoryPath;
        serverPath += "/";
        serverPath += row->m_name;
        CZQString localPath;
        const bool safe = ZQIsSafeRelativeName(row->m_name, false) &&
                          CMOXLocalFiles::JoinInsideWithoutLinks(fileDir, row->m_name, localPath, true);
        if (!safe && !m_undoRun) {
            Error("Refused unsafe file name from the server: " + Std(row->m_name));
            continue;
        }
        const bool walked = !m_undoRun && m_checkin.walked;
        if (walked) m_checkin.walked(serverPath, false);
        const CMOXTransferAnswer choice = DecideCheckoutPlace(*row, serverPath, checkoutDir, workDir, answers, otherFolder);
        if (choice == CMOXTransferAnswer::kCancel) {
            ok = false;
            cutShort = true;
            break;
        }
        if (choice == CMOXTransferAnswer::kNo) {
            if (!m_undoRun) {
                CMOXTransferEvent event;
                event.kind = CMOXTransferEvent::kLeftOut;
                event.text = serverPath;
                Notify(event);
            }
            continue;
        }
        // That folder's metadata file records the file.
        if (fromCheckoutFolder && !OpenReturnFolder(fileDir, *unsetRepository, answer->m_resultText, true)) continue;
        if (checkoutDir) {
            // The file goes (a yes, once or to all): the later rows that are
            // other shares of it are the same file, neither asked about nor
            // sent again.
            if (row->m_flags & CMOXFileListObj::kFlagShared)
                list->CleanListOfDuplicateSharesAfterFound(i + 1, row, true);
            if (m_undoRun) row->SetCheckoutWorkDir(workDir);
        }
        if (m_undoRun) {
            ok = QueueUndo(serverPath, workDir, row->m_version);
            continue;
        }
        // Missing is not there (or no file); a copy that is there but cannot
        // be read is either told as missing or named with the system's
        // reason. Nothing of it is sent either way and it stays checked out.
        const bool there = zq_isfile(localPath, 'f');
        const bool readable = there && CanBeRead(localPath);
        const int readError = errno;
        if (!there || (!readable && m_checkin.unreadableIsMissing)) {
            CMOXTransferEvent event;
            event.kind = CMOXTransferEvent::kFileMissing;
            event.text = serverPath;
            Notify(event);
            continue;
        }
        if (!readable) {
            Error(CZQFileTransferInfo::kUnreadableLocalFile + Std(localPath) + ": " + std::strerror(readError), localPath);
            unreadable = true;
            continue;
        }
        bool merged = false, unchanged = false;
        CZQString storedVersion, mergeText;
        if (!IsCheckinNeeded(fileDir, *row, merged, unchanged, storedVersion, mergeText)) {
            // Skipped at a question about its local merge.
            if (walked && !Stopping()) m_checkin.walked(serverPath, true);
            continue;
        }
        if (unchanged && !m_checkin.addToChangelist && !m_checkin.updateVersionIfUnchanged) {
            // Where files go in without a check-out, one the user does not
            // hold checked out (another user may) has nothing to undo; one
            // the user holds in this folder still has its check-out ended.
            const bool leftAlone =
                m_checkin.keepCheckedOut || (withoutCheckout && !checkoutDir && !HeldByUser(*row));
            if (!leftAlone) ok = QueueUndo(serverPath, fileDir, row->m_version);
            if (!ok) cutShort = true;
            if (ok && walked) m_checkin.walked(serverPath, true);
            continue;
        }
        ok = QueueCheckin(*row, fileDir, localPath, merged, storedVersion, mergeText);
        // A changelist's event is not a check-in: its refusal was said.
        if (!ok && !m_checkin.addToChangelist) cutShort = true;
        if (ok && walked) m_checkin.walked(serverPath, true);
    }
    if (!m_undoRun && (Stopping() || cutShort || m_walkStopped)) {
        // The walk stopped inside the item: the files queued but not sent
        // and those it never came to are left checked out, and the run can
        // name them. In one selection the open bundle is the selection's;
        // a walk stopped (not cancelled) still sends what it queued.
        if (!m_checkin.itemsShareBundles && (Stopping() || cutShort)) DropCheckinBundle();
        bool inFailedFolder = folderFailed;
        for (; i <= list->GetCount(); ++i) {
            const CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
            if (!row) continue;
            if (row->IsRepository()) {
                usingRepository = m_options.recursive || !seenRepository;
                seenRepository = true;
                inFailedFolder = false;
                continue;
            }
            if (!usingRepository || inFailedFolder) continue;
            CMOXTransferEvent event;
            event.kind = CMOXTransferEvent::kNotSent;
            event.text = row->m_repositoryPath;
            event.text += "/";
            event.text += row->m_name;
            Notify(event);
        }
    }
    // In one selection the open bundle waits for the next items' files.
    if (!m_undoRun && m_checkin.itemsShareBundles) return ok && !unreadable && !Stopping();
    // A check-in cancelled by its question sends nothing more; an undo sends
    // what it queued.
    if (m_bundle && (m_undoRun || ok) && !Stopping() && !(m_undoRun ? SendUndoBundle() : SendCheckinBundle()))
        ok = false;
    m_bundle.reset();
    m_memberDirs.clear();
    m_memberVersions.clear();
    m_memberSent.clear();
    return ok && !unreadable && !Stopping();
}

bool CMOXTransferEngine::IsCheckinNeeded(const CZQString& workDir, const CMOXFileListObj& row, bool& merged,
                                         bool& unchanged, CZQString& storedVersion, CZQString& mergeText) {
    const CZQString& fileName = row.m_name;
    const CZQString& serverVersion = row.m_version;
    merged = m_options.force;
    unchanged = false;
    storedVersion.Empty(0);
    mergeText.Empty(0);
    if (!m_options.metadataFiles) return true;
    CMOXCachedClientHiddenFile* cache = m_local.Cache();
    CMOXClientHiddenFile own(workDir);
    CMOXClientHiddenFile* meta =
        cache && cache->GetWorkingDir() == workDir ? static_cast<CMOXClientHiddenFile*>(cache) : &own;
    uint64_t storedCrc = 0;
    CVRDateTime storedTime;
    if (!meta->GetMOXFileInfo(fileName, storedCrc, &storedTime, &storedVersion, &mergeText)) return true;
    if (!mergeText.IsEmpty() && !m_options.force) {
        if (m_checkin.localMerge) {
            CMOXLocalMergeQuestion question;
            question.serverPath = row.m_repositoryPath;
            question.serverPath += "/";
            question.serverPath += fileName;
            question.workDir = workDir;
            question.localPath = workDir;
            question.localPath += "/";
            question.localPath += fileName;
            question.branch = m_workingBranch;
            question.baseVersion = storedVersion;
            question.mergedAgainst = mergeText;
            question.serverVersion = serverVersion;
            question.fileType = row.m_fileType;
            if (m_checkin.localMerge(question) != CMOXTransferAnswer::kYes) return false;
        } else if (!(mergeText == serverVersion) &&
                   !(m_context.ask && m_context.ask(CMOXTransferAsk::kOverwriteSinceMerge, fileName))) {
            return false;
        }
        merged = true;
    }
    if (!m_checkin.updateVersionIfUnchanged) {
        CZQString localPath = workDir;
        localPath += "/";
        localPath += fileName;
        // By content alone: the recorded time has whole seconds, so an edit
        // saved in the second of the check-out keeps it.
        unchanged = MOXHoldsRecordedBytes(localPath, storedTime.GetSecondsSince1970GMT(),
                                          static_cast<uint32_t>(storedCrc));
    }
    return true;
}

bool CMOXTransferEngine::QueueUndo(const CZQString& serverPath, const CZQString& workDir,
                                   const CZQString& version) {
    if (!m_bundle) {
        m_bundle.reset(new CMOXRequestBundledRequests());
        m_bundleBytes = 0;
    }
    auto* undo = new CMOXRequestUncheckoutFile();
    undo->m_removeFromChangelist = m_undoRun && m_uncheckout.removeFromChangelist ? 1 : 0;
    undo->m_filePath = serverPath;
    undo->m_branch = m_workingBranch;
    undo->SetSessionId(m_channel.SessionId());
    undo->SetRequestId(CZQRequest::GenerateRequestId());
    undo->ValidateRequest();
    m_bundle->AddRequest(undo);
    m_memberDirs.push_back(workDir);
    m_memberVersions.push_back(version);
    m_memberSent.emplace_back();
    const uint32_t limit = m_undoRun ? m_uncheckout.undoBundleMembers : kCheckinBundleMaxMembers;
    if (m_bundle->GetRequestCount() < limit && m_bundleBytes <= kBundleMaxBytes) return true;
    return m_undoRun ? SendUndoBundle() : SendCheckinBundle();
}

bool CMOXTransferEngine::QueueCheckin(const CMOXFileListObj& row, const CZQString& workDir,
                                      const CZQString& localPath, bool merged, const CZQString& storedVersion,
                                      const CZQString& mergeText) {
    const bool link = zq_issymlink(localPath) || row.m_fileType == kMOXFileTypeSymlink;
    const bool inChangelist = static_cast<bool>(m_checkin.addToChangelist);
    std::unique_ptr<CMOXRequestCheckinFile> checkin(new CMOXRequestCheckinFile());
    checkin->SetLocalFilename(localPath);
    checkin->SetFileName(row.m_name);
    // A Mac Binary file travels with its resource fork.
    if (row.m_fileType == kMOXFileTypeMacBinary) checkin->SetResourceForkFile(true);
    checkin->AttachSignature(m_checkin.signature);
    CMOXChangelistCheckInEvent& event = checkin->m_event;
    event.m_branch = m_workingBranch;
    event.m_repository = row.m_repositoryPath;
    event.m_name = row.m_name;
    event.m_computer = m_checkin.computer;
    event.m_localFilePath = localPath;
    CZQString comment = m_checkin.comment;
    bool alone = false;
    if (m_checkin.fileComment) {
        CZQString serverPath = row.m_repositoryPath;
        serverPath += "/";
        serverPath += row.m_name;
        if (!m_checkin.fileComment(serverPath, comment, alone)) return false;
    }
    event.SetComment(comment);
    event.m_label = m_checkin.checkinLabel;
    event.m_keepCheckedOut = m_checkin.keepCheckedOut;
    event.m_doNotGet = m_checkin.removeLocalCopy || !m_checkin.getAfterCheckin;
    event.m_eolFormat = m_options.eolFormat;
    event.m_skipServerAutoMerge = merged || m_checkin.skipServerAutoMerge;
    if (!inChangelist && merged && !m_options.force) event.m_unnamedText1 = mergeText;
    if (!inChangelist && !m_checkin.mergedAgainst.IsEmpty()) event.m_unnamedText1 = m_checkin.mergedAgainst;
    event.m_unnamedText2 = storedVersion;
    CMOXFileListObj::GetModifiedTimestampForLocalFile(localPath, event.m_dateTime,
                                                      link ? kMOXFileTypeSymlink : kMOXFileTypeText);
    event.m_updateVersionEvenIfUnchanged = m_checkin.updateVersionIfUnchanged;
    event.m_updateLabelWithVersion = m_checkin.overwriteLabel;
    event.m_makeWritable = m_checkin.makeWritable;
    event.m_removeLocalCopy = m_checkin.removeLocalCopy;
    event.m_stateID = m_checkin.stateId;
    event.m_codeReviewID = m_checkin.codeReviewId;
    const bool attached = m_checkin.attachActions &&
                          CopyAttachActions(*m_checkin.attachActions, event.m_branch, event.m_repository,
                                            event.m_name, event.m_attachActions);
    if (attached) {
        checkin->m_attachToIssues = 1;
        checkin->m_issueTrackerCookie = m_checkin.issueTrackerCookie;
    }
    checkin->m_linkedByCaller = m_checkin.linkedByCaller ? 1 : 0;

    if (inChangelist) return m_checkin.addToChangelist(event);
    m_attachedToIssues = m_attachedToIssues || attached;
    checkin->SetSessionId(m_channel.SessionId());
    checkin->SetRequestId(CZQRequest::GenerateRequestId());
    checkin->ValidateRequest();
    if (!m_bundle) {
        m_bundle.reset(new CMOXRequestBundledRequests());
        m_bundleBytes = 0;
    }
    m_bundle->AddRequest(checkin.release());
    m_memberDirs.push_back(workDir);
    m_memberVersions.push_back(row.m_version);
    m_memberSent.push_back(NoteSentFile(localPath, row.m_fileType));
    struct stat st;
    if (::lstat(Std(localPath).c_str(), &st) == 0) m_bundleBytes += st.st_size;
    if (!alone && m_bundle->GetRequestCount() < kCheckinBundleMaxMembers && m_bundleBytes <= kBundleMaxBytes)
        return true;
    return SendCheckinBundle();
}

CMOXTransferEngine::SentFile CMOXTransferEngine::NoteSentFile(const CZQString& localPath,
                                                              int32_t fileType) const {
    SentFile sent;
    sent.fileType = fileType;
    // The sent bytes' CRC-32 goes into the check-in's intent too.
    if (m_options.metadataFiles || m_checkin.getAfterCheckin || m_checkin.removeLocalCopy) {
        sent.noted = true;
        sent.crc = LocalFileCRC(localPath);
        zq_lstat_getmodifiedtime(localPath, sent.modified);
    }
    return sent;
}

std::string CMOXTransferEngine::RunCheckinIntent(const CZQString& name, const SentFile& sent,
                                                 const CZQString& listedVersion) const {
    const char mode = m_checkin.keepCheckedOut ? 'k' : m_checkin.makeWritable ? 'w' : 'r';
    const char localCopy = m_checkin.removeLocalCopy
                               ? (m_checkin.getAfterCheckin ? kRemoveRecordedLocalCopy : kRemoveLocalCopy)
                           : !m_checkin.getAfterCheckin ? kLeaveLocalCopy
                                                        : 0;
    return CheckinIntent(name, sent.crc, listedVersion, mode, localCopy);
}

void CMOXTransferEngine::EndCheckinLocalFile(const CZQString& localPath, bool link) const {
    if (!Exists(localPath) || link) {
        if (m_checkin.removeLocalCopy && link) std::remove(Std(localPath).c_str());
        return;
    }
    if (m_checkin.removeLocalCopy) {
        CZQFile::SetFileReadWrite(localPath);
        std::remove(Std(localPath).c_str());
        return;
    }
    if (!m_checkin.keepCheckedOut && !m_checkin.makeWritable) CZQFile::SetFileReadOnly(localPath);
    else CZQFile::SetFileReadWrite(localPath);
}

bool CMOXTransferEngine::SendCheckinBundle() {
    std::unique_ptr<CMOXRequestBundledRequests> bundle(std::move(m_bundle));
    std::vector<CZQString> dirs;
    dirs.swap(m_memberDirs);
    std::vector<SentFile> sent;
    sent.swap(m_memberSent);
    std::vector<CZQString> listedVersions;
    listedVersions.swap(m_memberVersions);
    m_bundleBytes = 0;
    if (!bundle || bundle->GetRequestCount() == 0) return true;
    // What the check-ins are to make of their files goes into the folders'
    // journals first, whatever they do with the local copy: a run cut off
    // once the server took them, before their files were put back (or
    // removed) and recorded, leaves it for the next check-in or listing there
    // (FinishKilledCheckins). A folder whose journal cannot take it has
    // nothing sent: the server would hold versions no record of the folder
    // could ever settle.
    std::map<std::string, std::vector<std::string>> intended;
    std::vector<std::string> memberIntents(bundle->GetRequestCount() + 1);  // by member, 1-based; empty: none
    if (m_options.metadataFiles) {
        std::map<std::string, std::vector<std::string>> intents;
        for (uint32_t i = 1; i <= bundle->GetRequestCount() && i <= dirs.size() && i <= sent.size(); ++i) {
            auto* checkin = dynamic_cast<CMOXRequestCheckinFile*>(bundle->GetRequestAt(i));
            if (!checkin || i > listedVersions.size()) continue;
            memberIntents[i] = RunCheckinIntent(checkin->GetFileName(), sent[i - 1], listedVersions[i - 1]);
            intents[Std(dirs[i - 1])].push_back(memberIntents[i]);
        }
        for (auto& folder : intents) {
            if (ZQTempJournal::Intend(folder.first, '>', folder.second)) {
                intended[folder.first] = std::move(folder.second);
                continue;
            }
            const int error = errno;
            for (const auto& written : intended) ZQTempJournal::Settle(written.first, '>', written.second);
            Error("Cannot record the check-ins in " + Printable(folder.first) + " (" + CauseOf(error) +
                  "). Its files are not checked in.");
            m_cannotWrite = true;
            return false;
        }
    }
    // A refused trigger script and a failed automatic merge stop only their
    // own member: the server goes on with the rest of the bundle.
    if (bundle->GetMemberBytes().empty())
        bundle->GetMemberBytes() = {kCmdStatusTriggerScriptFailed, kCmdStatusUnresolvedMergeConflicts};
    std::unique_ptr<CZQRequestResponse> reply;
    CMOXRequestBundledRequestsResp* answer = nullptr;
    bool refused = false;
    if (!ExchangeBundle(*bundle, reply, answer, &refused)) {
        // Refused as a whole, none of its files was checked in: each is
        // named with the others the run left undone.
        if (refused) NameBundleNotSent(*bundle);
        return false;
    }
    bool ok = true;
    // The intents of the members whose work is done: answered, and refused
    // or put back and recorded. The others' stay for the next command there.
    std::map<std::string, std::vector<std::string>> done;
    // The refused members whose refusal waits for a killed run's check-in.
    std::vector<uint32_t> later;
    for (uint32_t i = 1; i <= bundle->GetRequestCount() && i <= dirs.size(); ++i) {
        CZQRequestResponse* member = answer->GetResponseAt(i);
        CZQRequest* request = bundle->GetRequestAt(i);
        if (!request) continue;
        if (!member || member->GetRequestId() != request->GetRequestId()) {
            // Whether the server took it is not known: nothing local changes.
            auto* checkin = dynamic_cast<CMOXRequestCheckinFile*>(request);
            auto* undo = dynamic_cast<CMOXRequestUncheckoutFile*>(request);
            const CZQString name = checkin ? checkin->GetFileName() : undo ? NameOf(undo->m_filePath) : CZQString();
            Error("The server's reply is missing a file: " + Std(dirs[i - 1]) + "/" + Std(name));
            ok = false;
            continue;
        }
        const CZQString& workDir = dirs[i - 1];
        auto* got = dynamic_cast<CMOXRequestCheckinFileResp*>(member);
        // The server checked it in, but its contents could not be written
        // here: not the server's refusal.
        const bool unwritten = got && got->GetLocalWriteError() != 0;
        const bool failed = member->HasRequestFlags(CZQReqBuffer::kFlagFailure) &&
                            member->GetCommandStatus() != kStatusCheckedInWithMessage && !unwritten;
        if (auto* checkin = dynamic_cast<CMOXRequestCheckinFile*>(request)) {
            const CZQString& repository = checkin->m_event.m_repository;
            AnnounceRepository(repository);
            CMOXTransferEvent event;
            event.kind = CMOXTransferEvent::kCheckedIn;
            event.path = workDir;
            event.path += "/";
            event.path += checkin->GetFileName();
            event.fileType = sent[i - 1].fileType;
            const bool settles = !memberIntents[i].empty();
            if (failed || !got) {
                const CZQString listed = i <= listedVersions.size() ? listedVersions[i - 1] : CZQString();
                const std::string intent = settles ? memberIntents[i] : std::string();
                // A file a killed run's check-in may have reached the server
                // with, which the server refused now: whether that check-in
                // was carried out since is asked once this bundle is done,
                // before the refusal is told.
                const auto waits = m_killedWaiting.find(Std(workDir));
                if (failed && !member->WasCutOff() && waits != m_killedWaiting.end() &&
                    waits->second.count(Std(checkin->GetFileName()))) {
                    later.push_back(i);
                    continue;
                }
                if (!CheckinMemberRefused(*checkin, *member, failed, workDir, listed, sent[i - 1], intent, done))
                    ok = false;
                continue;
            }
            event.version = got->m_fileText;
            if (!got->m_fileReturned) event.outcome = CMOXTransferEvent::kCurrent;
            event.status = unwritten ? static_cast<uint8_t>(kCmdStatusOK) : member->GetCommandStatus();
            event.text = unwritten ? CZQString() : member->GetErrorTextRef();
            Notify(event);
            JoinExternalAttachments(*checkin, got->m_fileText);
            if (!EndCheckin(*checkin, *got, workDir, sent[i - 1])) {
                ok = false;
                continue;
            }
            if (settles) done[Std(workDir)].push_back(memberIntents[i]);
            Supersede(workDir, checkin->GetFileName());
            continue;
        }
        auto* undo = dynamic_cast<CMOXRequestUncheckoutFile*>(request);
        if (!undo) continue;
        const CZQString repository = RepositoryOf(undo->m_filePath);
        AnnounceRepository(repository);
        CMOXTransferEvent event;
        event.kind = CMOXTransferEvent::kUncheckedOut;
        event.path = workDir;
        event.path += "/";
        event.path += NameOf(undo->m_filePath);
        if (failed) event.outcome = CMOXTransferEvent::kSkipped;
        Notify(event);
        if (failed) {
            const uint8_t refusal = member->GetCommandStatus();
            const uint8_t lastRefusal = m_lastRefusal;
            MemberRefused(refusal, RefusalText(*member), repository, undo->m_branch);
            // Nothing to undo: not the run's refusal.
            if (!m_undoRun && refusal == kCmdStatusNotCheckedOut && m_checkin.undoOfFileNotCheckedOutPasses)
                m_lastRefusal = lastRefusal;
            else
                ok = false;
            continue;
        }
        const bool link = zq_issymlink(event.path);
        if (m_checkin.removeLocalCopy) EndCheckinLocalFile(event.path, link);
        else if (!m_checkin.makeWritable && !link && Exists(event.path)) CZQFile::SetFileReadOnly(event.path);
        Supersede(workDir, NameOf(undo->m_filePath));
    }
    if (!FlushMetadata()) ok = false;
    // Recorded: their intents go. A metadata file that could not be written
    // keeps every one of them.
    if (!m_cannotWrite)
        for (const auto& folder : done) ZQTempJournal::Settle(folder.first, '>', folder.second);
    WithdrawSuperseded();
    // The metadata file was rewritten: cached and batched lines are read again.
    m_metadata.reset();
    m_local.DropCache();
    if (!later.empty() && !EndRefusedAfterKilled(*bundle, *answer, later, dirs, sent, listedVersions, memberIntents))
        ok = false;
    if (!ok) m_checkinBundleFailed = true;
    return ok;
}

bool CMOXTransferEngine::EndRefusedAfterKilled(CMOXRequestBundledRequests& bundle,
                                               CMOXRequestBundledRequestsResp& answer,
                                               const std::vector<uint32_t>& later, const std::vector<CZQString>& dirs,
                                               const std::vector<SentFile>& sent,
                                               const std::vector<CZQString>& listedVersions,
                                               const std::vector<std::string>& memberIntents) {
    // What the killed runs' check-ins in those folders left is finished
    // against what the server holds now.
    std::map<std::string, CZQString> finished;  // local path -> the version it was checked in as
    std::set<std::string> folders;
    for (const uint32_t i : later) folders.insert(Std(dirs[i - 1]));
    for (const std::string& folder : folders) {
        FinishKilledCheckins(Z(folder), m_options);
        finished.insert(m_killedDone.begin(), m_killedDone.end());
    }
    bool ok = true;
    std::map<std::string, std::vector<std::string>> done;
    for (const uint32_t i : later) {
        auto& checkin = static_cast<CMOXRequestCheckinFile&>(*bundle.GetRequestAt(i));
        const CZQString& workDir = dirs[i - 1];
        const std::string intent = memberIntents[i];
        AnnounceRepository(checkin.m_event.m_repository);
        const auto it = finished.find(Std(workDir) + "/" + Std(checkin.GetFileName()));
        if (it == finished.end()) {
            // Not the killed run's doing (or not with these bytes): refused
            // as the server said.
            const CZQString listed = i <= listedVersions.size() ? listedVersions[i - 1] : CZQString();
            if (!CheckinMemberRefused(checkin, *answer.GetResponseAt(i), true, workDir, listed, sent[i - 1], intent,
                                      done))
                ok = false;
            continue;
        }
        // The server holds these very bytes as the version the killed run
        // checked in, and the file is finished as that check-in asked: it is
        // checked in.
        CMOXTransferEvent event;
        event.kind = CMOXTransferEvent::kCheckedIn;
        event.path = workDir;
        event.path += "/";
        event.path += checkin.GetFileName();
        event.fileType = sent[i - 1].fileType;
        event.version = it->second;
        event.outcome = CMOXTransferEvent::kCurrent;
        event.status = kCmdStatusOK;
        Notify(event);
        JoinExternalAttachments(checkin, it->second);
        if (!intent.empty()) done[Std(workDir)].push_back(intent);
    }
    if (!FlushMetadata()) ok = false;
    if (!m_cannotWrite)
        for (const auto& folder : done) ZQTempJournal::Settle(folder.first, '>', folder.second);
    WithdrawSuperseded();
    m_metadata.reset();
    m_local.DropCache();
    return ok;
}

void CMOXTransferEngine::Supersede(const CZQString& folder, const CZQString& name) {
    const auto waits = m_killedWaiting.find(Std(folder));
    if (waits == m_killedWaiting.end() || waits->second.erase(Std(name)) == 0) return;
    m_superseded[Std(folder)].insert(Std(name));
}

void CMOXTransferEngine::WithdrawSuperseded() {
    // Only what this run recorded or ended counts: a killed run's check-in
    // of one of these files is over (the server has this run's answer), so
    // no later command takes this run's version for that one's.
    if (!m_cannotWrite)
        for (const auto& folder : m_superseded)
            ZQTempJournal::Withdraw(folder.first, -1, '>', [&](const std::string& text) {
                std::string_view name;
                return MOXCheckinIntentName(text, name) && folder.second.count(std::string(name)) != 0;
            });
    m_superseded.clear();
}

bool CMOXTransferEngine::CheckinMemberRefused(CMOXRequestCheckinFile& checkin, CZQRequestResponse& member,
                                              bool failed, const CZQString& workDir, const CZQString& listed,
                                              const SentFile& sent, const std::string& intent,
                                              std::map<std::string, std::vector<std::string>>& done) {
    const CZQString& repository = checkin.m_event.m_repository;
    CMOXTransferEvent event;
    event.kind = CMOXTransferEvent::kCheckedIn;
    event.path = workDir;
    event.path += "/";
    event.path += checkin.GetFileName();
    event.fileType = sent.fileType;
    event.outcome = CMOXTransferEvent::kSkipped;
    Notify(event);
    const uint8_t refusal = failed ? member.GetCommandStatus() : static_cast<uint8_t>(kCmdStatusGeneralError);
    MemberRefused(refusal, RefusalText(member), repository, checkin.m_event.m_branch);
    // Refused: nothing of it changed. A reply the connection cut
    // off mid-way refused nothing: the server may hold the new
    // version, and the intent waits for the next command there.
    const bool refused = failed && !member.WasCutOff();
    // A failed automatic merge the user merged locally goes
    // again now, before anything else is done here.
    CMOXTransferAnswer merge = CMOXTransferAnswer::kNo;
    CZQString mergedWith;
    if (refused && refusal == kCmdStatusUnresolvedMergeConflicts && m_checkin.mergeFailed) {
        CMOXLocalMergeQuestion question;
        question.serverPath = repository;
        question.serverPath += "/";
        question.serverPath += checkin.GetFileName();
        question.localPath = checkin.GetLocalFilename();
        question.workDir = workDir;
        question.branch = checkin.m_event.m_branch;
        question.baseVersion = checkin.m_event.m_unnamedText2;
        question.serverVersion = listed;
        question.fileType = sent.fileType;
        merge = m_checkin.mergeFailed(question, mergedWith);
    }
    if (merge == CMOXTransferAnswer::kYes && !mergedWith.IsEmpty()) {
        // The refused check-in's intent goes before the retry's.
        if (!intent.empty()) ZQTempJournal::Settle(Std(workDir), '>', {intent});
        return SendMergedAgain(checkin, workDir, listed, sent.fileType, mergedWith, done);
    }
    if (merge == CMOXTransferAnswer::kCancel) m_cancelled = true;
    if (refused && !intent.empty()) done[Std(workDir)].push_back(intent);
    const std::vector<uint8_t>& answered = m_checkin.answeredRefusals;
    return failed && std::find(answered.begin(), answered.end(), refusal) != answered.end();
}

bool CMOXTransferEngine::SendMergedAgain(const CMOXRequestCheckinFile& refused, const CZQString& workDir,
                                         const CZQString& listedVersion, int32_t fileType,
                                         const CZQString& mergedWith,
                                         std::map<std::string, std::vector<std::string>>& done) {
    // A fresh request for what the file holds now: the server is not to
    // merge it, and it names the version it was merged with. Like any
    // request made again it goes without the signature, the Mac-binary
    // flag (only text files are merged) and the integration flag, and
    // without asking for a version when nothing changed.
    const CZQString localPath = refused.GetLocalFilename();
    const bool link = zq_issymlink(localPath) || fileType == kMOXFileTypeSymlink;
    CMOXRequestCheckinFile again;
    again.SetLocalFilename(localPath);
    again.SetFileName(refused.GetFileName());
    again.m_event.CopyFrom(refused.m_event);
    again.m_event.m_updateVersionEvenIfUnchanged = false;
    again.m_event.m_localFilePath = localPath;
    again.m_event.m_skipServerAutoMerge = true;
    again.m_event.m_unnamedText1 = mergedWith;
    CMOXFileListObj::GetModifiedTimestampForLocalFile(localPath, again.m_event.m_dateTime,
                                                      link ? kMOXFileTypeSymlink : kMOXFileTypeText);
    again.m_attachToIssues = refused.m_attachToIssues;
    again.m_issueTrackerCookie = refused.m_issueTrackerCookie;
    again.SetSessionId(m_channel.SessionId());
    again.SetRequestId(CZQRequest::GenerateRequestId());
    again.ValidateRequest();
    const SentFile sent = NoteSentFile(localPath, fileType);
    std::string intent;
    if (m_options.metadataFiles) {
        intent = RunCheckinIntent(again.GetFileName(), sent, listedVersion);
        if (!ZQTempJournal::Intend(Std(workDir), '>', {intent})) {
            const int error = errno;
            Error("Cannot record the check-ins in " + Printable(Std(workDir)) + " (" + CauseOf(error) +
                  "). Its files are not checked in.");
            m_cannotWrite = true;
            return false;
        }
    }
    if (CZQSocket* socket = m_channel.Socket()) socket->SetTempFilePrefix(workDir);
    std::unique_ptr<CZQRequestResponse> reply;
    uint8_t status = kCmdStatusOK;
    CZQString errorText;
    const bool exchanged = m_channel.Exchange(again, reply, status, errorText, false);
    auto* got = dynamic_cast<CMOXRequestCheckinFileResp*>(reply.get());
    const bool answered = got && !got->WasCutOff() && got->GetRequestId() == again.GetRequestId();
    const bool unwritten = answered && got->GetLocalWriteError() != 0;
    const uint8_t answer = answered ? got->GetCommandStatus() : status;
    const bool accepted = answered && (unwritten || (exchanged && answer == kCmdStatusOK) ||
                                       answer == kStatusCheckedInWithMessage);
    const CZQString& repository = again.m_event.m_repository;
    AnnounceRepository(repository);
    CMOXTransferEvent event;
    event.kind = CMOXTransferEvent::kCheckedIn;
    event.path = workDir;
    event.path += "/";
    event.path += again.GetFileName();
    event.fileType = fileType;
    if (!accepted) {
        event.outcome = CMOXTransferEvent::kSkipped;
        Notify(event);
        CZQString text = answered ? RefusalText(*got) : errorText;
        uint8_t refusal = answer;
        if (refusal == kCmdStatusOK) refusal = kCmdStatusGeneralError;
        if (text.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(refusal, text);
        MemberRefused(refusal, text, repository, again.m_event.m_branch);
        // Refused, nothing of it changed; without an answer the server may
        // hold it, and the intent waits for the next command there.
        if (answered && !intent.empty()) done[Std(workDir)].push_back(intent);
        return false;
    }
    event.version = got->m_fileText;
    if (!got->m_fileReturned) event.outcome = CMOXTransferEvent::kCurrent;
    event.status = unwritten ? static_cast<uint8_t>(kCmdStatusOK) : answer;
    event.text = unwritten ? CZQString() : got->GetErrorTextRef();
    Notify(event);
    JoinExternalAttachments(again, got->m_fileText);
    if (!EndCheckin(again, *got, workDir, sent)) return false;
    if (!intent.empty()) done[Std(workDir)].push_back(intent);
    Supersede(workDir, again.GetFileName());
    return true;
}

std::string CMOXTransferEngine::CheckinIntent(const CZQString& name, uint64_t crc, const CZQString& listedVersion,
                                              char mode, char localCopy) {
    // A metadata line's form: the name, the sent bytes' CRC-32, the version
    // the server listed before, and the mode (then what becomes of the local
    // copy, when it is not the new version) in the local-merge field.
    std::string text = Std(name);
    text += ';';
    text += std::to_string(crc);
    text += ';';
    text += Std(listedVersion);
    text += ";0;";
    text += mode;
    if (localCopy) text += localCopy;
    text += "|0|0";
    return text;
}

namespace {

// A check-in's intent read back: false for a text of another form.
struct KilledCheckin {
    std::string text;  // as the journal holds it
    std::string name;
    uint64_t crc = 0;
    std::string listedVersion;
    char mode = 'r';
    char localCopy = 0;  // CheckinIntent's: 0, kRemoveLocalCopy, kRemoveRecordedLocalCopy or kLeaveLocalCopy
};

bool ParseCheckinIntent(const std::string& text, KilledCheckin& out) {
    // The name ends at the fourth ";" from the end (a name may hold ";":
    // MOXCheckinIntentName).
    size_t ends[4];
    size_t at = text.size();
    for (int k = 0; k < 4; ++k) {
        const size_t semi = at == 0 ? std::string::npos : text.rfind(';', at - 1);
        if (semi == std::string::npos) return false;
        ends[k] = semi;
        at = semi;
    }
    out.name = text.substr(0, ends[3]);
    const std::string crc = text.substr(ends[3] + 1, ends[2] - ends[3] - 1);
    if (crc.empty() || crc.size() > 19 || crc.find_first_not_of("0123456789") != std::string::npos) return false;
    out.crc = std::stoull(crc);
    out.listedVersion = text.substr(ends[2] + 1, ends[1] - ends[2] - 1);
    const std::string rest = text.substr(ends[0] + 1);
    out.mode = rest.empty() ? 'r' : rest[0];
    out.localCopy = rest.size() > 1 && rest[1] != '|' ? rest[1] : 0;
    return !out.name.empty() && (out.mode == 'r' || out.mode == 'w' || out.mode == 'k') &&
           (out.localCopy == 0 || out.localCopy == CMOXTransferEngine::kRemoveLocalCopy ||
            out.localCopy == CMOXTransferEngine::kRemoveRecordedLocalCopy ||
            out.localCopy == CMOXTransferEngine::kLeaveLocalCopy);
}

}  // namespace

bool CMOXTransferEngine::RecordRemovedCopy(const CZQString& folder, const CZQString& localPath,
                                           char localCopy, const CMOXRequestGetFileResp& got,
                                           const CVRDateTime& modified) {
    CMOXHiddenFileBatch* meta = Metadata(folder);
    if (!meta) return true;
    // A line without a time would be no line of a file got: it goes.
    if (localCopy != kRemoveRecordedLocalCopy || !modified.IsDateTimeSet()) {
        meta->Drop(localPath);
        return true;
    }
    return meta->Queue(localPath, got.GetFileCRC(), modified, got.m_fileText, got.m_firstFileId,
                       got.m_secondFileId) ||
           MetadataNotWritten();
}

bool CMOXTransferEngine::FinishKilledCheckins(const CZQString& folder, const CMOXGetOptions& options,
                                              std::vector<CZQString>* recorded, const CZQString& branchGiven,
                                              const CZQString& repositoryGiven) {
    if (&options != &m_options) m_options = options;
    m_killedDone.clear();
    if (!m_options.metadataFiles || folder.IsEmpty()) return true;
    const std::string dir = Std(folder);
    m_killedWaiting.erase(dir);
    std::vector<ZQTempJournal::Intent> intents;
    const ZQTempJournal::JournalState state = ZQTempJournal::KilledRunsOf(dir, -1, intents);
    if (state != ZQTempJournal::JournalState::kCheckins && state != ZQTempJournal::JournalState::kKilled)
        return true;
    std::vector<KilledCheckin> checkins;
    for (const ZQTempJournal::Intent& intent : intents) {
        KilledCheckin one;
        if (intent.kind == '>' && ParseCheckinIntent(intent.text, one) &&
            ZQIsSafeRelativeName(one.name.data(), one.name.size(), false)) {
            one.text = intent.text;
            checkins.push_back(std::move(one));
        }
    }
    // The check-ins finished here (or found to have left nothing to do):
    // their intents go once what they recorded is written, whatever becomes
    // of the others.
    std::vector<const KilledCheckin*> finished;
    // The check-ins the server may still carry out: they stay in the journal.
    std::set<std::string>& waiting = m_killedWaiting[dir];
    waiting.clear();
    // What else the killed runs left goes first.
    CMOXClientHiddenFile::SettleKilledRuns(folder, -1);
    CZQString branch, repository;
    CMOXClientHiddenFile header(folder);
    bool known = !checkins.empty() && header.GetMOXBranchAndRepository(branch, repository);
    // No metadata file yet: the folder is of the branch and repository the
    // caller names (or named at the last look), and its first line makes one.
    bool unrecorded = false;
    if (!checkins.empty() && !known &&
        CMOXClientHiddenFile::Examine(folder, -1).kind == CMOXClientHiddenFile::Examined::kNone) {
        if (!repositoryGiven.IsEmpty()) m_killedPlaces[dir] = {branchGiven, repositoryGiven};
        const auto place = m_killedPlaces.find(dir);
        if (place != m_killedPlaces.end() && !place->second.second.IsEmpty()) {
            branch = place->second.first;
            repository = place->second.second;
            if (branch.IsEmpty()) GetMainlineBranchFromFullRepoPath(repository, branch);
            known = unrecorded = true;
        }
    }
    // What a metadata file made here names: the mainline and the repository's record.
    CZQString mainlineId;
    uint32_t repositoryId = 0xFFFFFFFFu;
    // Where a finished file's line goes: the folder's metadata file (made
    // first, for a line kept, in a folder that has none yet), or nowhere
    // (a line that goes, in a folder without one).
    enum class LinePlace { kFile, kNone, kFailed };
    auto placeLine = [&](bool keepsLine) {
        if (!unrecorded || CMOXClientHiddenFile(folder).DoesHiddenFileExist()) return LinePlace::kFile;
        if (!keepsLine) return LinePlace::kNone;
        return CMOXClientHiddenFile(folder).CreateHiddenFile(branch, repository, mainlineId, repositoryId)
                   ? LinePlace::kFile
                   : LinePlace::kFailed;
    };
    // A metadata file that cannot be read now: the check-ins wait for a run
    // that can record them.
    if (!checkins.empty() && !known &&
        CMOXClientHiddenFile::Examine(folder, -1).kind == CMOXClientHiddenFile::Examined::kTrouble)
        return false;
    // Asked of the server: each file's version and check-out now, and the
    // bytes of those a newer version holds.
    std::unique_ptr<CMOXRequestBundledRequests> gets(new CMOXRequestBundledRequests());
    std::vector<std::pair<const KilledCheckin*, bool>> asked;  // and checked out to this user here
    if (known) {
        CMOXRequestGetFileList ask;
        ask.m_recursive = 0;
        ask.m_secondFlag = 1;
        ask.m_thirdFlag = 0;
        ask.m_repository = repository;
        ask.m_branch = branch;
        std::unique_ptr<CZQRequestResponse> reply;
        CZQString errorText;
        uint8_t status = kCmdStatusOK;
        const bool sent = m_channel.Exchange(ask, reply, status, errorText, false);
        auto* answer = dynamic_cast<CMOXRequestGetFileListResp*>(reply.get());
        // Not known now: the check-ins wait for a later run, which is said.
        if (!sent || !answer || !answer->GetFileList()) {
            ServerError(sent ? static_cast<uint8_t>(kCmdStatusGeneralError) : status, errorText, repository, branch);
            return false;
        }
        const CMOXFileList* list = answer->GetFileList();
        mainlineId = answer->m_resultText;
        for (uint32_t i = 1; i <= list->GetCount(); ++i)
            if (const CMOXFileListObj* r = list->FetchMOXFileListObjAt(i); r && r->IsRepository()) {
                repositoryId = r->m_recordID;
                break;
            }
        for (const KilledCheckin& one : checkins) {
            const CMOXFileListObj* row = nullptr;
            for (uint32_t i = 1; i <= list->GetCount() && !row; ++i) {
                const CMOXFileListObj* r = list->FetchMOXFileListObjAt(i);
                if (r && r->IsFile() && Std(r->m_name) == one.name) row = r;
            }
            // Gone from the server: nothing is left to finish. An add (no
            // version listed before) the server does not list yet, though,
            // may still be carried out once the server has read it: it
            // waits, as a check-in the server still shows as it listed the
            // file, and is finished when the file shows (or let go when this
            // folder records it).
            if (!row) {
                if (one.listedVersion.empty()) waiting.insert(one.name);
                else finished.push_back(&one);
                continue;
            }
            const CZQString* into = row->GetCheckoutWorkDir();
            const bool checkedOutHere = !row->m_checkedOutBy.IsEmpty() &&
                                        row->m_checkedOutBy.Compare(m_options.userName, true) == 0 &&
                                        (!into || into->IsEmpty() || TrimSlashes(*into) == folder);
            // No newer version: nothing was checked in yet (an add listed
            // none before: the server has it, or not). A request the killed
            // run sent may still be carried out, though, once the server
            // has read it: while the file stays checked out here at that
            // version the check-in waits, and is finished when a newer
            // version shows (or let go when this folder records one).
            if (Std(row->m_version) == one.listedVersion) {
                if (!one.listedVersion.empty() && checkedOutHere) waiting.insert(one.name);
                else finished.push_back(&one);
                continue;
            }
            auto* get = new CMOXRequestGetFile();
            get->m_eolFormat = static_cast<uint8_t>(m_options.eolFormat);
            get->m_branch = branch;
            get->m_filePath = repository;
            get->m_filePath += "/";
            get->m_filePath += row->m_name;
            get->SetSessionId(m_channel.SessionId());
            get->SetRequestId(CZQRequest::GenerateRequestId());
            get->ValidateRequest();
            gets->AddRequest(get);
            asked.emplace_back(&one, checkedOutHere);
        }
    }
    bool ok = true;
    bool told = false;
    if (!asked.empty()) {
        if (CZQSocket* socket = m_channel.Socket()) socket->SetTempFilePrefix(folder);
        std::unique_ptr<CZQRequestResponse> reply;
        CMOXRequestBundledRequestsResp* files = nullptr;
        if (!ExchangeBundle(*gets, reply, files)) return false;
        for (uint32_t i = 1; i <= gets->GetRequestCount() && i <= asked.size(); ++i) {
            const KilledCheckin& one = *asked[i - 1].first;
            CZQRequestResponse* member = files->GetResponseAt(i);
            auto* got = dynamic_cast<CMOXRequestGetFileResp*>(member);
            // Only the version and its CRC-32 are compared with the local
            // file: contents that could not be written here (a full disk)
            // serve while their CRC-32 is known.
            const bool unwritten = got && got->GetLocalWriteError() != 0 && got->GetFileCRC() != 0;
            if (!got || got->GetRequestId() != gets->GetRequestAt(i)->GetRequestId() ||
                (got->HasRequestFlags(CZQReqBuffer::kFlagFailure) && !unwritten)) {
                // The server could not be asked for it (the connection was
                // lost, or the server refused): said once, and the check-in
                // waits for a later run.
                if (!told) {
                    const bool answered = member && member->GetRequestId() == gets->GetRequestAt(i)->GetRequestId();
                    CZQString text = answered ? member->GetErrorTextRef() : CZQString();
                    if (text.IsEmpty()) text = "The server's reply is missing a file.";
                    ServerError(answered ? member->GetCommandStatus() : static_cast<uint8_t>(kCmdStatusGeneralError),
                                text, repository, branch);
                    told = true;
                }
                ok = false;
                continue;
            }
            CZQString localPath = folder;
            localPath += "/";
            localPath += Z(one.name);
            struct stat st;
            const bool there = ::lstat(Std(localPath).c_str(), &st) == 0;
            const bool removed =
                one.localCopy == kRemoveLocalCopy || one.localCopy == kRemoveRecordedLocalCopy;
            // Removed already, as the check-in asked: its line goes too, or
            // records the new version with the time the copy got back had
            // (the version's, as the check-in's own reply set it).
            if (!there && errno == ENOENT && removed) {
                const LinePlace place = placeLine(one.localCopy == kRemoveRecordedLocalCopy);
                if (place == LinePlace::kFailed) {
                    ok = MetadataNotWritten(" in " + Printable(dir));
                    continue;
                }
                if (place == LinePlace::kFile &&
                    !RecordRemovedCopy(folder, localPath, one.localCopy, *got, got->m_modified)) {
                    ok = false;
                    continue;
                }
                finished.push_back(&one);
                continue;
            }
            if (!there || !S_ISREG(st.st_mode)) {
                finished.push_back(&one);
                continue;
            }
            CMOXTransferEvent note;
            note.kind = CMOXTransferEvent::kText;
            note.path = localPath;
            const std::string shown = Printable(Std(localPath)) +
                                      (one.listedVersion.empty() ? " was added as version " : " was checked in as version ") +
                                      Printable(Std(got->m_fileText)) + " by a run that was cut off";
            // The user's bytes are never replaced: only the version they
            // are gets recorded (or, as the check-in asked, the copy goes:
            // the server holds those very bytes).
            if (LocalFileCRC(localPath) != static_cast<uint32_t>(got->GetFileCRC())) {
                note.text = Z(shown + ", but the local file differs from that version: it is left as it is.\n");
                Notify(note);
                finished.push_back(&one);
                continue;
            }
            // Got again since the cut and recorded so (its line names the new
            // version; a run killed after writing it had no time to let the
            // check-in go): the user's copy now, neither removed nor
            // unrecorded.
            uint64_t lineCRC = 0;
            CZQString lineVersion;
            if (one.localCopy != 0 && header.GetMOXFileInfo(Z(one.name), lineCRC, nullptr, &lineVersion) &&
                lineVersion == got->m_fileText && Std(lineVersion) != one.listedVersion &&
                static_cast<uint32_t>(lineCRC) == static_cast<uint32_t>(got->GetFileCRC())) {
                finished.push_back(&one);
                continue;
            }
            // Checked out here again since (not kept so by the check-in): the
            // user's copy now, recorded as the version it holds.
            const bool checkedOutAgain = asked[i - 1].second && one.mode != 'k';
            // A folder without a metadata file gets one for the file's line.
            const bool keepsLine =
                checkedOutAgain || (one.localCopy != kRemoveLocalCopy && one.localCopy != kLeaveLocalCopy);
            const LinePlace place = placeLine(keepsLine);
            if (place == LinePlace::kFailed) {
                ok = MetadataNotWritten(" in " + Printable(dir));
                continue;
            }
            CMOXHiddenFileBatch* meta = place == LinePlace::kFile ? Metadata(folder) : nullptr;
            // What it records is read in the metadata file's place while it
            // cannot be written, as a killed run's lines are.
            if (meta) meta->KeepUnwrittenForReaders(true);
            if (removed && !checkedOutAgain) {
                CZQFile::SetFileReadWrite(localPath);
                if (std::remove(Std(localPath).c_str()) != 0) {
                    Error("Could not remove the local file " + Std(localPath) + ": " + std::strerror(errno));
                    ok = false;
                    continue;
                }
                CVRDateTime modified;
                modified.SetDateTimeFromSeconds(static_cast<long>(st.st_mtime));
                if (meta && !RecordRemovedCopy(folder, localPath, one.localCopy, *got, modified)) {
                    ok = false;
                    continue;
                }
                note.text = Z(shown + ": its local copy is removed, as the check-in asked.\n");
                Notify(note);
                finished.push_back(&one);
                m_killedDone[Std(localPath)] = got->m_fileText;
                continue;
            }
            // The mode the check-in gave it: read-only unless it stays checked
            // out here or was to be left writable.
            const bool readOnly = !asked[i - 1].second && one.mode == 'r';
            if (one.localCopy == kLeaveLocalCopy && !checkedOutAgain) {
                // Not got back: the check-in leaves the copy without a line.
                if (meta) meta->Drop(localPath);
                if (readOnly) CZQFile::SetFileReadOnly(localPath);
                note.text = Z(shown + ": the local copy is left as it was sent.\n");
                Notify(note);
                finished.push_back(&one);
                m_killedDone[Std(localPath)] = got->m_fileText;
                continue;
            }
            CVRDateTime modified;
            modified.SetDateTimeFromSeconds(static_cast<long>(st.st_mtime));
            if (meta && !meta->Queue(localPath, got->GetFileCRC(), modified, got->m_fileText, got->m_firstFileId,
                                     got->m_secondFileId)) {
                ok = MetadataNotWritten();
                continue;
            }
            if (readOnly) CZQFile::SetFileReadOnly(localPath);
            note.text = Z(shown + ": it is recorded so.\n");
            Notify(note);
            finished.push_back(&one);
            m_killedDone[Std(localPath)] = got->m_fileText;
            if (recorded) recorded->push_back(localPath);
        }
        const bool flushed = FlushMetadata();
        m_metadata.reset();
        m_local.DropCache();
        if (!flushed) return false;
    }
    if (!ok || !waiting.empty()) {
        // Those finished go; the others wait, and are said again, only once
        // the server can be asked about them (or has carried them out).
        if (!finished.empty()) {
            std::unordered_set<std::string> texts;
            for (const KilledCheckin* one : finished) texts.insert(one->text);
            ZQTempJournal::Withdraw(dir, -1, '>', [&](const std::string& text) { return texts.count(text) != 0; });
        }
        if (!ok) return false;
    }
    // Done with: the journal lets them go (the files the folder's metadata
    // records are never taken for temporaries), but those that wait. The
    // lines the settling above kept (a metadata file it could not read or
    // write) wait for the next.
    CMOXCachedClientHiddenFile lines(folder, false, 0);
    ZQTempJournal::Recover(dir, -1, [&](const std::string& name) { return lines.DoesFileExist(Z(name)); },
                           waiting.empty() ? "=<" : "=<>");
    return true;
}

bool CMOXTransferEngine::CopyAttachActions(const CMOXAttachActionList& templates, const CZQString& branch,
                                           const CZQString& repository, const CZQString& name,
                                           CMOXAttachActionList& out) {
    CZQString qualified;
    ConstructTavrinToVIZor5QualifiedFilename(branch, repository, name, qualified);
    bool any = false;
    for (uint32_t a = 1; a <= templates.GetCount(); ++a) {
        const CMOXAttachAction* action = templates.GetAttachAction(a);
        if (!action || (!action->m_qualifiedFileName.IsEmpty() && !(action->m_qualifiedFileName == qualified)))
            continue;
        CMOXAttachAction* copy = action->Clone();
        copy->m_qualifiedFileName = qualified;
        out.AddAttachActionToList(copy);
        any = true;
    }
    return any;
}

void CMOXTransferEngine::JoinExternalAttachments(const CMOXRequestCheckinFile& request, const CZQString& version) {
    CMOXExternalIssueAttachmentList* attachments = m_checkin.externalAttachments;
    for (uint32_t i = 1; attachments && i <= attachments->GetCount(); ++i) {
        auto* file = new CMOXExternalIssueFileAttachment();
        file->m_branch = request.m_event.m_branch;
        file->m_repository = request.m_event.m_repository;
        file->m_fileName = request.m_event.m_name;
        file->m_version = version.IsEmpty() ? 0 : static_cast<uint32_t>(version.AtoI());
        attachments->FetchIssueAttachmentAtNonConst(i)->m_files.AddFileAttachmentToList(file);
    }
}

bool CMOXTransferEngine::EndCheckin(CMOXRequestCheckinFile& request, CZQRequestResponse& member,
                                    const CZQString& workDir, const SentFile& sent) {
    auto& got = static_cast<CMOXRequestCheckinFileResp&>(member);
    const CZQString localPath = request.GetLocalFilename();
    const bool link = zq_issymlink(localPath);
    // A local copy to be removed that the user changed while its check-in
    // travelled stays: the server holds what was sent, not the newer edit.
    // Its line records the version as sent, so that it reads as modified.
    if (m_checkin.removeLocalCopy && !link && sent.noted && Exists(localPath) && LocalFileCRC(localPath) != sent.crc) {
        CMOXTransferEvent kept;
        kept.kind = CMOXTransferEvent::kText;
        kept.path = localPath;
        kept.text = Z(Std(localPath) + " changed while it was checked in: the local file is kept as it is.\n");
        Notify(std::move(kept));
        CMOXHiddenFileBatch* meta = CheckinMetadata(workDir, !got.m_fileText.IsEmpty());
        if (meta && !got.m_fileText.IsEmpty() &&
            !meta->Queue(localPath, sent.crc, sent.modified, got.m_fileText, got.m_firstFileId, got.m_secondFileId))
            return MetadataNotWritten();
        if (got.m_fileText.IsEmpty() && !RecordUnversionedCheckin(workDir, localPath, sent))
            return MetadataNotWritten();
        return true;
    }
    // Checked in and sent back, but its contents could not be written here
    // (a full disk): the local copy stays as it was sent and is recorded so,
    // and the check-in's intent waits for the next command there to give it
    // the check-in's mode.
    if (const int unwritten = got.GetLocalWriteError()) {
        Error("Could not place the file " + Std(localPath) + ": " + CauseOf(unwritten));
        CMOXHiddenFileBatch* meta = CheckinMetadata(workDir, !got.m_fileText.IsEmpty());
        if (meta && !got.m_fileText.IsEmpty() && m_checkin.getAfterCheckin && !m_checkin.removeLocalCopy &&
            !meta->Queue(localPath, sent.crc, sent.modified, got.m_fileText, got.m_firstFileId, got.m_secondFileId))
            return MetadataNotWritten();
        return false;
    }
    // The server kept the same version: nothing comes back, and the line
    // records what was sent where the run records every check-in.
    if (got.m_fileText.IsEmpty()) {
        const bool recorded = RecordUnversionedCheckin(workDir, localPath, sent);
        EndCheckinLocalFile(localPath, link);
        return recorded || MetadataNotWritten();
    }
    const bool returned = got.m_fileReturned && !got.GetLocalFilename().IsEmpty();
    const bool existed = CMOXClientHiddenFile(workDir).DoesHiddenFileExist();
    CMOXHiddenFileBatch* meta = CheckinMetadata(workDir, true);
    // With get-after-check-in the line records the new version, also where
    // the local copy is then removed (-d).
    const bool recorded = m_checkin.getAfterCheckin;
    // Not got back, the local copy keeps a line that was there where the
    // run records every check-in and the reply says to keep it.
    const bool keepsLine = !recorded && existed && m_checkin.recordEveryCheckin && got.m_value != 0;
    // The user changed the file while its check-in travelled: the version the
    // server sends back holds what was sent, so it must not replace the newer
    // edit. The file stays as it is and is recorded as sent, so it reads as
    // modified.
    if (returned && !link && recorded && Exists(localPath) && LocalFileCRC(localPath) != sent.crc) {
        CMOXTransferEvent kept;
        kept.kind = CMOXTransferEvent::kText;
        kept.path = localPath;
        kept.text = Z(Std(localPath) + " changed while it was checked in: the local file is kept as it is.\n");
        Notify(std::move(kept));
        if (meta && !meta->Queue(localPath, sent.crc, sent.modified, got.m_fileText, got.m_firstFileId,
                                 got.m_secondFileId))
            return MetadataNotWritten();
        return true;
    }
    CZQString errorText;
    const uint8_t result = PlaceCheckedInFile(request, &got, member.GetCommandStatus(), errorText);
    bool ok = true;
    if (result == kStatusNotPlaced) {
        Error("Could not place the file " + Std(localPath) + ": " + Std(errorText));
        ok = false;
    }
    // A folder without a metadata file has no lines to keep.
    if (meta && recorded) {
        const bool placed = returned && result != kStatusNotPlaced;
        const uint64_t crc = placed ? got.GetFileCRC() : sent.crc;
        CVRDateTime modified = sent.modified;
        if (placed) zq_lstat_getmodifiedtime(localPath, modified);
        if (!meta->Queue(localPath, crc, modified, got.m_fileText, got.m_firstFileId, got.m_secondFileId))
            ok = MetadataNotWritten();
    } else if (meta && keepsLine) {
        // The new version with the bytes and time sent: an edit made while
        // it travelled still reads as one.
        CVRDateTime modified = sent.modified;
        if (!sent.noted) zq_lstat_getmodifiedtime(localPath, modified);
        const uint64_t crc = sent.noted ? sent.crc : LocalFileCRC(localPath);
        if (!meta->Queue(localPath, crc, modified, got.m_fileText, got.m_firstFileId, got.m_secondFileId))
            ok = MetadataNotWritten();
    } else if (meta) {
        meta->Drop(localPath);
    }
    // A check-in with a message (90) keeps the file's mode; only its removal
    // is still done.
    if (member.GetCommandStatus() == kStatusCheckedInWithMessage) {
        if (m_checkin.removeLocalCopy) EndCheckinLocalFile(localPath, link);
    } else if (result != kStatusNotPlaced) {
        EndCheckinLocalFile(localPath, link);
    }
    return ok;
}

CMOXHiddenFileBatch* CMOXTransferEngine::CheckinMetadata(const CZQString& workDir, bool versionMade) {
    if (CMOXClientHiddenFile(workDir).DoesHiddenFileExist()) return Metadata(workDir);
    if (!versionMade || !m_checkin.recordEveryCheckin || !m_options.metadataFiles) return nullptr;
    const auto header = m_checkinHeaders.find(Std(workDir));
    if (header == m_checkinHeaders.end()) return nullptr;
    // The folder holds a version of its repository from now on.
    const FolderHeader& made = header->second;
    if (!CMOXClientHiddenFile(workDir).CreateHiddenFile(m_workingBranch, made.repository, made.mainlineId,
                                                        made.branchRepoId)) {
        MetadataNotWritten(" in " + Printable(Std(workDir)));
        return nullptr;
    }
    return Metadata(workDir);
}

bool CMOXTransferEngine::RecordUnversionedCheckin(const CZQString& workDir, const CZQString& localPath,
                                                  const SentFile& sent) {
    if (!m_checkin.recordEveryCheckin || !sent.noted || !m_options.metadataFiles) return true;
    CMOXClientHiddenFile held(workDir);
    if (!held.DoesHiddenFileExist()) return true;
    uint64_t crc = 0;
    CVRDateTime time;
    CZQString version, against;
    uint32_t firstId = 0xFFFFFFFFu, secondId = 0xFFFFFFFFu;
    if (!held.GetMOXFileInfo(NameOf(localPath), crc, &time, &version, &against, &firstId, &secondId)) return true;
    // The server holds the bytes sent: no merge waits, and the file reads
    // as unchanged (an edit made while it travelled still reads as one).
    CMOXHiddenFileBatch* meta = Metadata(workDir);
    return meta && meta->Queue(localPath, sent.crc, sent.modified, version, firstId, secondId);
}

bool CMOXTransferEngine::SendUndoBundle() {
    std::unique_ptr<CMOXRequestBundledRequests> undo(std::move(m_bundle));
    std::vector<CZQString> dirs, versions;
    dirs.swap(m_memberDirs);
    versions.swap(m_memberVersions);
    std::vector<CMOXUndoFile> named;
    named.swap(m_undoFiles);
    m_memberSent.clear();
    m_bundleBytes = 0;
    if (!undo || undo->GetRequestCount() == 0) return true;
    std::unique_ptr<CZQRequestResponse> reply;
    CMOXRequestBundledRequestsResp* answer = nullptr;
    if (!ExchangeBundle(*undo, reply, answer)) return false;
    const bool original = m_uncheckout.localFiles == kFileOverwriteOriginal;
    const bool byName = static_cast<bool>(m_uncheckout.nextFile);
    bool ok = true;
    auto gets = std::unique_ptr<CMOXRequestBundledRequests>(new CMOXRequestBundledRequests());
    std::vector<CZQString> getDirs;
    // A named run's answers go to the front end before any local work.
    std::vector<CMOXUndoAnswer> answers;
    if (byName) {
        for (uint32_t i = 1; i <= undo->GetRequestCount() && i <= named.size(); ++i) {
            const CZQRequest* request = undo->GetRequestAt(i);
            CZQRequestResponse* member = answer->GetResponseAt(i);
            const bool answered = request && member && member->GetRequestId() == request->GetRequestId();
            CMOXUndoAnswer one;
            one.file = named[i - 1];
            if (!answered || member->HasRequestFlags(CZQReqBuffer::kFlagFailure)) {
                one.status = answered ? member->GetCommandStatus() : static_cast<uint8_t>(kCmdStatusGeneralError);
                if (one.status == kCmdStatusOK) one.status = kCmdStatusGeneralError;
                one.errorText =
                    answered ? member->GetErrorTextRef() : CZQString("The server's reply is missing a file.");
                m_lastRefusal = one.status;
            }
            answers.push_back(one);
        }
        if (m_uncheckout.bundleAnswered) m_uncheckout.bundleAnswered(answers);
    }
    for (uint32_t i = 1; i <= undo->GetRequestCount() && i <= dirs.size(); ++i) {
        auto* request = dynamic_cast<CMOXRequestUncheckoutFile*>(undo->GetRequestAt(i));
        CZQRequestResponse* member = answer->GetResponseAt(i);
        if (!request) continue;
        const CZQString& dir = dirs[i - 1];
        const CZQString repository = RepositoryOf(request->m_filePath);
        const CZQString name = NameOf(request->m_filePath);
        AnnounceRepository(repository);
        if (byName && i <= answers.size() && answers[i - 1].status != kCmdStatusOK) {
            ok = false;
            continue;
        }
        if (!member || member->GetRequestId() != request->GetRequestId() ||
            member->HasRequestFlags(CZQReqBuffer::kFlagFailure)) {
            const bool answered = member && member->GetRequestId() == request->GetRequestId();
            const uint8_t memberStatus =
                answered ? member->GetCommandStatus() : static_cast<uint8_t>(kCmdStatusGeneralError);
            CZQString text;
            if (memberStatus == kCmdStatusAlreadyInPendingChangelist) {
                text = "The ";
                text += request->m_filePath;
                text += " file is already in a pending changelist. ";
                text += m_uncheckout.inChangelistHint;
            } else {
                text = answered ? member->GetErrorTextRef() : CZQString("The server's reply is missing a file.");
            }
            MemberRefused(memberStatus, text, repository, request->m_branch);
            ok = false;
            continue;
        }
        CZQString localPath;
        if (!ZQIsSafeRelativeName(name, false) || !CMOXLocalFiles::JoinInsideWithoutLinks(dir, name, localPath, true)) {
            Error("Refused unsafe file name from the server: " + Std(name));
            ok = false;
            continue;
        }
        CMOXTransferEvent event;
        event.kind = CMOXTransferEvent::kUncheckedOut;
        event.path = localPath;
        Notify(event);
        const bool keptByUser = byName && i <= named.size() && named[i - 1].leaveLocal;
        if (m_uncheckout.localFiles == kFileOverwriteLeave || keptByUser) {
            if (byName) RewriteLine(dir, name);
            continue;
        }
        // A FIFO (a socket, a device) where the file belongs is never read
        // nor replaced: the check-out is undone, the file is not got back.
        struct stat seen;
        if (::lstat(Std(localPath).c_str(), &seen) == 0 && MOXCopyKindOf(seen.st_mode) == CMOXCopyKind::kOther) {
            Error("The check-out of " + Printable(Std(request->m_filePath)) + " is undone, but " +
                      Printable(Std(localPath)) + " is " + MOXWhatStandsThere(seen.st_mode) +
                      ", not a file: it is left as it is.",
                  localPath);
            ok = false;
            continue;
        }
        CMOXCachedClientHiddenFile* cache = m_local.Cache() && m_local.Cache()->IsForWorkingDir(dir)
                                                ? m_local.Cache()
                                                : m_local.SwitchCache(dir);
        // A named run gets a file back into a folder of another branch or
        // repository only once the front end switched it; No stops the run.
        if (byName && m_options.metadataFiles && CMOXClientHiddenFile(dir).DoesHiddenFileExist() &&
            SwitchFolder(*cache, dir, request->m_branch, repository, m_uncheckout.mainlineId, 0xFFFFFFFFu) !=
                kCmdStatusOK) {
            ok = false;
            break;
        }
        if (Exists(localPath) && !zq_issymlink(localPath)) {
            if (m_uncheckout.makeWritable) CZQFile::SetFileReadWrite(localPath);
            else CZQFile::SetFileReadOnly(localPath);
        }
        uint64_t storedCRC = 0;
        CVRDateTime storedTime;
        CZQString storedVersion;
        const bool hasLine = cache->GetMOXFileInfo(name, storedCRC, &storedTime, &storedVersion);
        // A named file's latest version is always got: the version its
        // caller knows may be old.
        const bool sameVersion = original || (!byName && storedVersion == versions[i - 1]);
        if (hasLine && sameVersion &&
            MOXHoldsRecordedBytes(localPath, storedTime.GetSecondsSince1970GMT(), static_cast<uint32_t>(storedCRC)))
            continue;
        if (original && !hasLine && !byName) {
            CMOXTransferEvent note;
            note.kind = CMOXTransferEvent::kNoOriginalVersion;
            note.path = localPath;
            note.text = name;
            Notify(note);
            continue;
        }
        auto* get = new CMOXRequestGetFile();
        get->m_eolFormat = static_cast<uint8_t>(m_options.eolFormat);
        get->m_filePath = request->m_filePath;
        get->m_branch = request->m_branch;
        get->m_version = byName ? versions[i - 1] : original ? storedVersion : versions[i - 1];
        if (byName) {
            CZQSocket* socket = m_channel.Socket();
            const bool proxyFailed = socket && !socket->GetProxyErrorText().IsEmpty();
            get->m_proxyAllowed = (m_options.useProxy && !proxyFailed) ? 1 : 0;
            get->m_proxyServerName = get->m_proxyAllowed ? m_options.proxyName : CZQString();
        }
        get->SetSessionId(m_channel.SessionId());
        get->SetRequestId(CZQRequest::GenerateRequestId());
        get->ValidateRequest();
        gets->AddRequest(get);
        getDirs.push_back(dir);
    }
    reply.reset();
    undo.reset();
    // A named run stopped before its gets (a folder left as it was) sends none.
    if (gets->GetRequestCount() == 0 || (byName && Stopping())) return ok;

    CMOXRequestBundledRequestsResp* files = nullptr;
    if (!ExchangeBundle(*gets, reply, files)) return false;
    for (uint32_t i = 1; i <= gets->GetRequestCount(); ++i) {
        // A named run cancelled at a file that could not be placed places no more.
        if (byName && Stopping()) break;
        auto* request = dynamic_cast<CMOXRequestGetFile*>(gets->GetRequestAt(i));
        CZQRequestResponse* member = files->GetResponseAt(i);
        if (!request) continue;
        const CZQString& dir = getDirs[i - 1];
        const CZQString repository = RepositoryOf(request->m_filePath);
        const CZQString name = NameOf(request->m_filePath);
        auto* file = dynamic_cast<CMOXRequestGetFileResp*>(member);
        if (!member || member->GetRequestId() != request->GetRequestId() ||
            member->HasRequestFlags(CZQReqBuffer::kFlagFailure) || !file || file->GetLocalFilename().IsEmpty()) {
            const bool answered = member && member->GetRequestId() == request->GetRequestId();
            MemberRefused(
                answered ? member->GetCommandStatus() : static_cast<uint8_t>(kCmdStatusGeneralError),
                answered ? member->GetErrorTextRef() : CZQString("No reply for the file."), repository,
                request->m_branch);
            ok = false;
            continue;
        }
        // The file is the one asked for: a name in the reply does not move it.
        CZQString localPath;
        if (!ZQIsSafeRelativeName(name, false) || !CMOXLocalFiles::JoinInsideWithoutLinks(dir, name, localPath, true)) {
            Error("Refused unsafe file name from the server: " + Std(name));
            ok = false;
            continue;
        }
        if (!m_local.Cache() || !m_local.Cache()->IsForWorkingDir(dir)) m_local.SwitchCache(dir);
        // A run that writes no metadata files (the interface's) leaves the
        // folder's other copies as they are: the line of a copy it renamed
        // or removed would stay behind, naming a file no longer there.
        if (m_options.metadataFiles)
            FollowServerRename(localPath, Exists(localPath), file->m_firstFileId, request->m_filePath);
        const bool link = file->m_fileType == kMOXFileTypeSymlink;
        if (!zq_access(dir, 'f')) zq_mkdir(dir, true);
        // Placed by rename: writable when asked, else read-only.
        const int mode = link ? -1 : (CZQFile::PlacedFileMode(localPath) | (m_uncheckout.makeWritable ? 0200 : 0));
        int error = 0;
        CZQString placeError;
        if (!PlaceFile(file->GetLocalFilename(), localPath, link, dir, placeError, error, mode)) {
            // A named file's failure names it, with the file system's reason.
            if (byName) Error(Std(placeError), localPath);
            else Error("Could not replace the local file " + Std(localPath));
            ok = false;
            continue;
        }
        if (!link) file->ClearLocalFilename();
        if (byName) FileLine(CMOXTransferEvent::kFetched, localPath, request->m_version);
        CMOXClientHiddenFile own(dir);
        if (m_options.metadataFiles && !own.DoesHiddenFileExist())
            own.CreateHiddenFile(m_workingBranch, repository, CZQString(), 0xFFFFFFFFu);
        CMOXHiddenFileBatch* meta = Metadata(dir);
        CVRDateTime modified;
        CMOXFileListObj::GetModifiedTimestampForLocalFile(localPath, modified,
                                                          static_cast<enumMOXFileType>(file->m_fileType));
        if (meta && !meta->Queue(localPath, file->GetFileCRC(), modified, request->m_version, file->m_firstFileId,
                                 file->m_secondFileId))
            ok = MetadataNotWritten();
    }
    if (!FlushMetadata()) ok = false;
    m_metadata.reset();
    m_local.DropCache();
    return ok;
}
