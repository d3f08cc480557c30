// The check-out walk of the transfer engine:
//
//   resolve the item -> list the server's files
//     -> per repository: its working directory (inside the item's first one),
//        created when missing, its metadata file opened or created
//     -> per file: the stays-inside check, a local rename, then a check-out
//        request naming the local version when the copy is current
//     -> send the bundle at each repository and past the flush counts; per
//        member: the server's answer, then the contents placed (or the
//        user's copy kept) and recorded, the file left writable.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "comms/CMOXTransferEngine.h"
#include "comms/MOXPathUtils.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQSafePath.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CZQSocket.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

using MOXPathUtils::Exists;
using MOXPathUtils::Std;
using MOXPathUtils::TrimSlashes;
using MOXPathUtils::Z;

namespace {

CZQString FolderOf(const CZQString& path) {
    const int slash = path.ReverseFind('/');
    return slash < 0 ? CZQString() : path.Left(slash);
}

// The request in flight that a bundle member answers (same type and id, not
// answered before): its index from 1, or 0.
uint32_t MatchMember(const CMOXRequestBundledRequests& bundle, std::vector<bool>& answered,
                     const CZQRequestResponse& member) {
    for (uint32_t k = 1; k <= bundle.GetRequestCount(); ++k) {
        const CZQRequest* sent = const_cast<CMOXRequestBundledRequests&>(bundle).GetRequestAt(k);
        if (sent && !answered[k - 1] && sent->GetRequestId() == member.GetRequestId() &&
            sent->GetRequestType() == member.GetRequestType()) {
            answered[k - 1] = true;
            return k;
        }
    }
    return 0;
}

void MakeWritable(const CZQString& path) {
    if (Exists(path) && !zq_issymlink(path) && CZQFile::IsFileReadOnlyStat(path)) CZQFile::SetFileReadWrite(path);
}

}  // namespace

bool CMOXTransferEngine::PlaceCheckedOutFile(CMOXRequestCheckoutFileResp& reply, const CZQString& localPath,
                                             bool keepLocal, FileDate fileDate, const CZQString& root,
                                             CZQString& errorText) {
    const bool link = reply.m_fileType == kMOXFileTypeSymlink;
    if (reply.m_fileReturned && !keepLocal) {
        // Contents said to be sent that did not come cannot be placed: the
        // working file does not hold the version checked out.
        if (reply.GetLocalFilename().IsEmpty()) {
            errorText = Z("The server's reply holds no file for " + Std(localPath));
            return false;
        }
        int error = 0;
        if (!PlaceFile(reply.GetLocalFilename(), localPath, link, root, errorText, error)) return false;
        // A link was made from the temporary file, which stays with the reply.
        if (!link) reply.ClearLocalFilename();
    }
    if (zq_issymlink(localPath)) return true;
    MakeWritable(localPath);
    if (fileDate == kFileDateCheckIn) zq_stat_setmodifiedtime(localPath, reply.m_checkedIn);
    if (fileDate == kFileDateModified) zq_stat_setmodifiedtime(localPath, reply.m_modified);
    return true;
}

CMOXLocalCopyPolicy CMOXTransferEngine::CheckoutPolicy() const {
    CMOXLocalCopyPolicy policy;
    policy.operation = CMOXLocalCopyPolicy::kCheckout;
    policy.force = m_options.force;
    policy.overwrite = m_options.writable;
    // Where the run keeps the folder's metadata file, a copy it does not
    // record is the user's.
    policy.recordsTellOwnFiles = !m_bundleMetadataDir.IsEmpty();
    policy.sameBytesKeptUnasked = m_checkout.sameBytesKeptUnasked;
    return policy;
}

bool CMOXTransferEngine::Checkout(const std::vector<CZQString>& items, const CMOXCheckoutOptions& options) {
    m_checkout = options;
    m_options = options;
    bool ok = true;
    if (options.listed) {
        std::unique_ptr<CMOXFileList> list(options.listed->Clone());
        // A repository entry after the first without files of its own (a
        // listing that is not recursive names its sub-repositories) gets no folder.
        for (uint32_t i = list->GetCount(); i > 1; --i) {
            const CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
            const CMOXFileListObj* next = list->FetchMOXFileListObjAt(i + 1);
            if (row && row->IsRepository() && (!next || next->IsRepository())) {
                list->RemoveItemsAt(1, i);
                delete row;
            }
        }
        const CMOXFileListObj* first = list->FetchMOXFileListObjAt(1);
        m_options.recursive = true;
        if (m_workingBranch.IsEmpty()) m_workingBranch = m_options.branch;
        if (m_workingBranch.IsEmpty() && first) GetMainlineBranchFromFullRepoPath(first->m_repositoryPath, m_workingBranch);
        ok = !first || CheckoutListing(*list, first->m_repositoryPath, options.listedMainlineId);
    }
    // An item that failed (each failure said) leaves the next ones to be
    // checked out, unless the caller stops at it or the run must stop.
    for (size_t i = 0;
         !options.listed && i < items.size() && !Stopping() && (ok || !options.stopAtFailedItem); ++i)
        if (!CheckoutItem(items[i])) ok = false;
    if (!FlushMetadata()) ok = false;
    if (m_cancelled) ok = false;
    return ok && !m_itemNotFound;
}

bool CMOXTransferEngine::CheckoutItem(const CZQString& item) {
    CZQString serverRepo, fileName;
    if (!ResolveItem(item, serverRepo, fileName)) return false;
    CMOXRequestGetFileList ask;
    FillListRequest(ask, serverRepo, fileName);
    std::unique_ptr<CZQRequestResponse> reply;
    CZQString errorText;
    uint8_t status = kCmdStatusOK;
    const bool sent = m_channel.Exchange(ask, reply, status, errorText, false);
    auto* answer = dynamic_cast<CMOXRequestGetFileListResp*>(reply.get());
    if (!sent || !answer || !answer->GetFileList()) {
        ServerError(sent ? static_cast<uint8_t>(kCmdStatusGeneralError) : status, errorText, serverRepo,
                    m_workingBranch);
        return false;
    }
    CMOXFileList* list = answer->GetFileList();
    // Another item may still be found; the run fails at its end.
    if (ReportNotFound(*list, serverRepo, fileName)) return true;
    return CheckoutListing(*list, serverRepo, answer->m_resultText);
}

bool CMOXTransferEngine::CheckoutListing(CMOXFileList& listing, const CZQString& serverRepo,
                                         const CZQString& resultText) {
    CMOXFileList* list = &listing;
    if (m_options.cloaks)
        CMOXLocalFiles::FilterCloakedItemsOutOfList(*m_options.cloaks, m_options.userName, m_workingBranch,
                                                    serverRepo, list, true);
    if (m_checkout.listingReady) {
        if (m_context.askCreateFolder && !AskCheckoutFolders(*list, serverRepo)) return false;
        if (!m_checkout.listingReady(*list)) {
            m_cancelled = true;
            return false;
        }
    }

    bool failed = false, seenRepository = false, usingRepository = false, haveRoot = false;
    CZQString workDir;
    for (uint32_t i = 1; !failed && i <= list->GetCount() && !Stopping(); ++i) {
        CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
        if (!row) continue;
        if (row->IsRepository()) {
            if (m_bundle && !SendCheckoutBundle()) failed = true;
            usingRepository = m_options.recursive || !seenRepository;
            seenRepository = true;
            if (failed || !usingRepository) continue;
            workDir = row->GetCheckoutWorkDir() ? TrimSlashes(*row->GetCheckoutWorkDir()) : CZQString();
            if (!m_options.localDirectory.IsEmpty() &&
                !MapIntoLocalDirectory(row->m_repositoryPath, serverRepo, workDir)) {
                failed = true;
                continue;
            }
            if (workDir.IsEmpty()) {
                CMOXTransferEvent event;
                event.kind = CMOXTransferEvent::kNoWorkingDirectory;
                event.path = row->m_repositoryPath;
                Notify(event);
                failed = true;
                continue;
            }
            // The item's first folder is its root; the server's folders for
            // its sub-repositories stay inside it. In a caller's listing each
            // repository comes with the working directory it was listed
            // with, in whatever order: each is a root of its own, as a get of
            // the same listing has it.
            if (!haveRoot || m_checkout.listed) m_targetRoot = workDir;
            haveRoot = true;
            if (!IsInsideTargetRoot(workDir)) {
                Error("Refused to write into a folder outside the working directory or through a symbolic link: " +
                      Std(workDir));
                failed = true;
                continue;
            }
            if (!OpenCheckoutFolder(workDir, *row, resultText)) failed = true;
            continue;
        }

        // ---- a file entry ----
        if (!usingRepository || workDir.IsEmpty()) continue;
        CZQString localPath;
        if (!ZQIsSafeRelativeName(row->m_name, false) ||
            !CMOXLocalFiles::JoinInsideWithoutLinks(workDir, row->m_name, localPath, true)) {
            Error("Refused unsafe file name from the server: " + Std(row->m_name));
            failed = true;
            continue;
        }
        if (m_checkout.passOverOwnCheckouts && (row->m_flags & CMOXFileListObj::kFlagCheckedOut) &&
            row->m_checkedOutBy.Compare(m_options.userName, true) == 0) {
            CMOXTransferEvent event;
            event.kind = CMOXTransferEvent::kHeldCheckout;
            event.path = localPath;
            event.text = row->m_repositoryPath;
            event.text += "/";
            event.text += row->m_name;
            event.branch = m_workingBranch;
            event.version = row->m_checkedOutVersion;
            Notify(event);
            continue;
        }
        QueueCheckout(*row, localPath);
        if (m_cancelled) break;
        // A shared file listed again later is checked out once.
        list->CleanListOfDuplicateSharesAfterFound(i + 1, row, true);
        if ((m_bundleBytes > kBundleMaxBytes || m_bundle->GetRequestCount() > m_options.bundleMaxMembers) &&
            !SendCheckoutBundle())
            failed = true;
    }
    // What was queued before a failure still goes out.
    if (m_bundle && !Stopping() && !SendCheckoutBundle()) failed = true;
    m_bundle.reset();
    m_pending.clear();
    return !failed && !Stopping();
}

bool CMOXTransferEngine::AskCheckoutFolders(CMOXFileList& list, const CZQString& serverRepo) {
    // The folders skipped so far: a repository whose folder lies inside one
    // goes with it while nothing was kept since.
    std::vector<std::string> skipped;
    const auto insideSkipped = [&skipped](const std::string& folder) {
        for (const std::string& s : skipped)
            if (!s.empty() && folder.size() > s.size() && folder.compare(0, s.size(), s) == 0 && folder[s.size()] == '/')
                return true;
        return false;
    };
    bool skipping = false, first = true;
    for (uint32_t i = 1; i <= list.GetCount();) {
        CMOXFileListObj* row = list.FetchMOXFileListObjAt(i);
        if (!row) break;
        const bool repository = row->IsRepository();
        CZQString workDir;
        if (repository) {
            workDir = row->GetCheckoutWorkDir() ? TrimSlashes(*row->GetCheckoutWorkDir()) : CZQString();
            if (!m_options.localDirectory.IsEmpty() &&
                !MapFullRepositoryIntoClientFullDirectory(row->m_repositoryPath, serverRepo, m_options.localDirectory,
                                                          workDir))
                workDir = CZQString();
            workDir = TrimSlashes(workDir);
        }
        bool drop = !repository && skipping;
        if (repository && skipping && insideSkipped(Std(workDir))) {
            skipped.push_back(Std(workDir));
            drop = true;
        } else if (repository && (first || m_checkout.recursive) && !workDir.IsEmpty()) {
            CMOXFolderAnswer answer = CMOXFolderAnswer::kCreate;
            if (!zq_isdir(workDir, 'r')) answer = m_context.askCreateFolder(workDir, row->m_repositoryPath);
            if (answer == CMOXFolderAnswer::kCancel) {
                m_cancelled = true;
                return false;
            }
            skipping = answer == CMOXFolderAnswer::kSkip;
            if (skipping) skipped.push_back(Std(workDir));
            drop = skipping;
        }
        if (repository) first = false;
        if (drop) {
            list.RemoveItemsAt(1, i);
            delete row;
        } else {
            ++i;
        }
    }
    return true;
}

bool CMOXTransferEngine::OpenCheckoutFolder(const CZQString& workDir, const CMOXFileListObj& row,
                                            const CZQString& resultText) {
    // A folder that is there but cannot be read, or whose metadata file
    // cannot take the files' lines, is named with its cause before any of
    // its files is checked out: the server would hold check-outs the folder
    // does not record.
    const std::string trouble =
        m_options.metadataFiles ? MOXWorkingFolderTrouble(workDir, true) : std::string();
    if (!trouble.empty()) {
        Error(trouble + ". Its files are not checked out.");
        return false;
    }
    if (!zq_isdir(workDir, 'r') && !zq_mkdir(workDir, true)) {
        Error("Cannot create directory " + Std(workDir) + ".");
        return false;
    }
    if (CZQSocket* socket = m_channel.Socket()) socket->SetTempFilePrefix(workDir);
    if (!m_tempChecked.Has(Std(workDir))) {
        m_tempChecked.Add(Std(workDir));
        CMOXClientHiddenFile::SettleKilledRuns(workDir, -1);
    }
    CMOXClientHiddenFile meta(workDir);
    bool made = true;
    if (!m_options.metadataFiles) {
        m_bundleMetadataDir = CZQString();
        return true;
    }
    if (meta.DoesHiddenFileExist()) {
        CMOXCachedClientHiddenFile* cache = m_local.SwitchCache(workDir);
        const uint8_t switched = SwitchFolder(*cache, workDir, row.m_repositoryPath, resultText, row.m_recordID);
        if (switched == kCmdStatusCancelled) return false;
        made = switched == kCmdStatusOK;
    } else {
        made = meta.CreateHiddenFile(m_workingBranch, row.m_repositoryPath, resultText, row.m_recordID);
        if (made) m_local.SwitchCache(workDir);
    }
    if (!made) {
        if (!m_refusedAnothersFolder) Error("Cannot create hidden file in directory.\n" + Std(workDir) + ".");
        m_refusedAnothersFolder = false;
        return false;
    }
    m_bundleMetadataDir = workDir;
    return true;
}

void CMOXTransferEngine::QueueCheckout(const CMOXFileListObj& row, const CZQString& localPath) {
    if (m_local.Cache()) {
        CZQString serverPath = row.m_repositoryPath;
        serverPath += "/";
        serverPath += row.m_name;
        FollowServerRename(localPath, Exists(localPath), row.m_archiveID, serverPath);
        if (m_cancelled) return;
    }
    const CZQString version = m_options.version.IsEmpty() ? row.m_version : m_options.version;
    bool current = false;
    if (!m_options.force && Exists(localPath)) {
        CZQString localVersion;
        current = m_local.GetFileDifferences(m_options.comparisonMethod, localPath, version, localVersion) ==
                  kLocalCurrent;
    }
    if (!m_bundle) {
        m_bundle.reset(new CMOXRequestBundledRequests());
        // Check-out batches go out with the bundle flag cleared.
        m_bundle->SetBundleFlag(false);
        m_bundle->GetMemberBytes().assign(1, 52);
        m_bundleBytes = 0;
    }
    auto* checkout = new CMOXRequestCheckoutFile();
    checkout->m_filePath = row.m_repositoryPath;
    checkout->m_filePath += "/";
    checkout->m_filePath += row.m_name;
    checkout->m_branch = m_workingBranch;
    checkout->m_version = m_options.version;
    checkout->m_eolFormat = static_cast<uint8_t>(m_options.eolFormat);
    checkout->m_exclusive = m_checkout.exclusive ? 1 : 0;
    checkout->m_comment = m_checkout.comment;
    checkout->m_checkoutType = m_checkout.checkoutType;
    checkout->m_sourceBranch = m_checkout.sourceBranch;
    checkout->m_sourceVersion = m_checkout.sourceVersion;
    if (current) checkout->m_localVersion = version;
    checkout->SetSessionId(m_channel.SessionId());
    checkout->SetRequestId(CZQRequest::GenerateRequestId());
    checkout->ValidateRequest();
    m_bundle->AddRequest(checkout);
    Pending pending;
    pending.localPath = localPath;
    m_pending.push_back(pending);
    m_bundleBytes += row.m_size;
}

bool CMOXTransferEngine::SendCheckoutBundle() {
    std::unique_ptr<CMOXRequestBundledRequests> bundle(std::move(m_bundle));
    std::vector<Pending> pending;
    pending.swap(m_pending);
    if (!bundle) return true;
    std::unique_ptr<CZQRequestResponse> reply;
    CZQString errorText;
    uint8_t status = kCmdStatusOK;
    const bool sent = m_channel.Exchange(*bundle, reply, status, errorText, true);
    auto* answer = dynamic_cast<CMOXRequestBundledRequestsResp*>(reply.get());
    if (!sent || !answer) {
        // The failure names the file the walk had come to: the bundle's last.
        const uint32_t members = bundle->GetRequestCount();
        const auto* last = members ? dynamic_cast<CMOXRequestCheckoutFile*>(bundle->GetRequestAt(members)) : nullptr;
        if (last && !pending.empty())
            ServerError(status, errorText, FolderOf(last->m_filePath), last->m_branch, members,
                        pending.back().localPath);
        else
            ServerError(status, errorText, CZQString(), CZQString());
        m_exchangeFailed = true;
        return false;
    }
    bool ok = true;
    std::vector<bool> answered(bundle->GetRequestCount(), false);
    std::vector<CMOXTransferEvent> checkedOut;  // this bundle's, for cancelledBundle
    m_questionCancelled = false;
    // The server has checked out every member it accepted: after a cancel
    // those are still placed (asking nothing, keeping edited local copies)
    // and recorded, and the refused ones are told as refused after the
    // cancel (nothing asked, nothing done to their local copies).
    for (uint32_t n = 1; !m_cannotWrite && !m_exchangeFailed; ++n) {
        Stopping();
        CZQRequestResponse* member = answer->GetResponseAt(n);
        if (!member) break;
        const uint32_t i = MatchMember(*bundle, answered, *member);
        auto* request = i ? dynamic_cast<CMOXRequestCheckoutFile*>(bundle->GetRequestAt(i)) : nullptr;
        if (!request || i > pending.size()) {
            Error("Refused a reply that answers no request in flight (type " +
                  std::to_string(member->GetRequestType()) + ", id " + std::to_string(member->GetRequestId()) + ").");
            ok = false;
            continue;
        }
        const Pending& p = pending[i - 1];
        const CZQString repository = FolderOf(request->m_filePath);
        const bool refused = member->HasRequestFlags(CZQReqBuffer::kFlagFailure);
        if (refused && m_cancelled) {
            CMOXTransferEvent event;
            event.kind = CMOXTransferEvent::kServerError;
            event.outcome = CMOXTransferEvent::kSkipped;
            event.status = member->GetCommandStatus();
            event.text = member->GetErrorTextRef();
            if (event.text.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(event.status, event.text);
            event.text += "\n";
            event.path = repository;
            event.branch = request->m_branch;
            event.members = bundle->GetRequestCount();
            event.file = p.localPath;
            Notify(std::move(event));
            continue;
        }
        // The files checked out are listed: those the server accepted, and
        // those it says this user holds already (52) or that wait in a
        // pending changelist (214); where asked, every other one too.
        const uint8_t memberStatus = member->GetCommandStatus();
        if (!refused || m_checkout.listRefused || memberStatus == kCmdStatusAlreadyCheckedOut ||
            memberStatus == kCmdStatusAlreadyInPendingChangelist) {
            if (!(repository == m_lastAnnounced)) {
                CMOXTransferEvent event;
                event.kind = CMOXTransferEvent::kRepository;
                event.path = repository;
                Notify(event);
                m_lastAnnounced = repository;
            }
            FileLine(CMOXTransferEvent::kFetched, p.localPath, CZQString());
        }
        if (refused) {
            CZQString text = member->GetErrorTextRef();
            if (!m_checkout.refusalTextAsSent) {
                if (text.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(member->GetCommandStatus(), text);
                text += "\n";
            }
            ServerError(member->GetCommandStatus(), text, repository, request->m_branch, bundle->GetRequestCount(),
                        p.localPath);
            // 52: this user has it checked out already; it stays writable
            // (a symbolic link there is a failure). Where every refusal fails
            // the run, the local file stays as it is.
            const uint8_t status = member->GetCommandStatus();
            if (m_checkout.everyRefusalFails) ok = false;
            else if (status == kCmdStatusAlreadyCheckedOut && zq_issymlink(p.localPath))
                ok = false;
            else if (status == kCmdStatusAlreadyCheckedOut)
                MakeWritable(p.localPath);
            else if (status != kCmdStatusAlreadyInPendingChangelist)
                ok = false;
            continue;
        }
        auto* got = dynamic_cast<CMOXRequestCheckoutFileResp*>(member);
        CMOXTransferEvent event;
        event.kind = CMOXTransferEvent::kCheckedOut;
        event.path = p.localPath;
        event.text = request->m_filePath;
        event.branch = request->m_branch;
        if (got) event.version = got->m_fileText;
        // Whether the reply carries the file's contents.
        event.outcome = got && got->m_fileReturned && !got->GetLocalFilename().IsEmpty() ? CMOXTransferEvent::kFetched
                                                                                          : CMOXTransferEvent::kCurrent;
        Notify(event);
        checkedOut.push_back(event);
        if (!got) {
            Error("The server's reply is not a check out reply.");
            ok = false;
        } else if (!PlaceCheckout(p, request->m_filePath, request->m_branch, *got)) {
            ok = false;
        }
        if (m_questionCancelled && m_checkout.cancelledBundle) {
            CollectCheckedOut(*bundle, *answer, n, answered, pending, checkedOut);
            m_checkout.cancelledBundle(checkedOut);
            break;
        }
    }
    for (size_t k = 0; k < answered.size(); ++k) {
        if (answered[k] || m_cancelled) continue;
        // The files that arrived are placed and recorded; these are not.
        Error("The server's reply is missing a file: " + Std(k < pending.size() ? pending[k].localPath : CZQString()));
        ok = false;
    }
    return ok;
}

void CMOXTransferEngine::CollectCheckedOut(CMOXRequestBundledRequests& bundle,
                                           CMOXRequestBundledRequestsResp& answer, uint32_t n,
                                           std::vector<bool>& answered, const std::vector<Pending>& pending,
                                           std::vector<CMOXTransferEvent>& out) {
    for (uint32_t k = n + 1;; ++k) {
        CZQRequestResponse* member = answer.GetResponseAt(k);
        if (!member) break;
        const uint32_t i = MatchMember(bundle, answered, *member);
        auto* request = i ? dynamic_cast<CMOXRequestCheckoutFile*>(bundle.GetRequestAt(i)) : nullptr;
        if (!request || i > pending.size() || member->HasRequestFlags(CZQReqBuffer::kFlagFailure)) continue;
        CMOXTransferEvent event;
        event.kind = CMOXTransferEvent::kCheckedOut;
        event.path = pending[i - 1].localPath;
        event.text = request->m_filePath;
        event.branch = request->m_branch;
        if (auto* got = dynamic_cast<CMOXRequestCheckoutFileResp*>(member)) event.version = got->m_fileText;
        out.push_back(event);
    }
}

bool CMOXTransferEngine::PlaceCheckout(const Pending& p, const CZQString& serverPath, const CZQString& branch,
                                       CMOXRequestCheckoutFileResp& reply) {
    const CZQString& localPath = p.localPath;
    const bool contents = reply.m_fileReturned && !reply.GetLocalFilename().IsEmpty();
    bool replace = contents;
    if (contents) {
        // The local copy as it stands (no link followed), compared with its
        // line by the CRC-32 method unless a folder or a FIFO stands there.
        struct stat st;
        CMOXLocalCopyState copy = MOXLookAtLocalCopy(localPath, false, &st);
        CZQString localVersion;
        if (copy.Comparable())
            copy.status = m_local.GetFileDifferences(kComparisonByTimeAndCRC, localPath, reply.m_fileText,
                                                     localVersion, nullptr, nullptr, &st);
        copy.recorded = m_local.FindRecordOfPath(localPath) != nullptr;
        copy.receivedIsLink = reply.m_fileType == kMOXFileTypeSymlink;
        CMOXLocalCopyAction action = MOXDecideLocalCopy(copy, CheckoutPolicy());
        // The received bytes are read once, and only where they decide.
        if (action.kind == CMOXLocalCopyAction::kCompareFirst) {
            copy.received = MOXHoldsReceivedBytes(reply.GetLocalFilename(), localPath);
            action = MOXDecideLocalCopy(copy, CheckoutPolicy());
        }
        // A folder or a FIFO where the file goes is no copy of it to keep:
        // the contents cannot be placed (as a get says), and no line is
        // recorded for it.
        if (action.kind == CMOXLocalCopyAction::kRefuse) {
            if (S_ISDIR(st.st_mode))
                Error("Could not place the file " + Std(localPath) + ": " + std::strerror(EISDIR), localPath);
            else
                Error("Could not place the file " + Std(localPath) + ": " + MOXWhatStandsThere(st.st_mode) +
                          " stands there; it is left as it is.",
                      localPath);
            return false;
        }
        replace = action.kind == CMOXLocalCopyAction::kPlace;
        if (action.kind == CMOXLocalCopyAction::kAsk) {
            // A kept copy is recorded below as the checked-out version.
            CMOXTransferQuestion question;
            question.kind = action.question == CMOXCopyQuestion::kModified ? CMOXTransferAsk::kReplaceModified
                                                                            : CMOXTransferAsk::kReplaceWritable;
            question.localPath = localPath;
            question.branch = branch;
            question.serverPath = serverPath;
            question.version = reply.m_fileText;
            question.recordedVersion = localVersion;
            question.received = reply.GetLocalFilename();
            question.metadata = !m_bundleMetadataDir.IsEmpty();
            question.fileType = reply.m_fileType;
            question.firstId = reply.m_firstFileId;
            question.secondId = reply.m_secondFileId;
            const bool before = m_cancelled;
            replace = AskAbout(question);
            Stopping();
            m_questionCancelled = !before && m_cancelled;
            // Its check-out is undone: the copy stays as it was, and so does its line.
            if (m_questionCancelled && m_checkout.cancelledBundle) return true;
        }
    }
    CMOXHiddenFileBatch* meta = Metadata(m_bundleMetadataDir);
    auto record = [&](const CVRDateTime& modified) {
        return QueueLine(localPath, reply.GetFileCRC(), modified, reply.m_fileText, reply.m_firstFileId,
                         reply.m_secondFileId);
    };
    if (contents && !replace) {
        // Checked out, but the user's copy stays as it is; it is recorded with
        // the server's time, so that it shows as modified later. Checked out,
        // it is writable like every checked-out file (its contents untouched).
        MakeWritable(localPath);
        FileLine(CMOXTransferEvent::kKept, localPath, CZQString());
        return record(reply.m_modified);
    }
    // Its old line gives way to one that names no version before the file is
    // replaced, so a crash in between leaves the client's copy that no check
    // takes for any version (fetched again), never a wrong line.
    if (contents && meta && meta->HasLine(localPath)) {
        meta->Unsettle(localPath);
        if (!FlushMetadata()) return false;
    }
    CZQString errorText;
    const FileDate date = contents ? m_options.fileDate : kFileDateCurrent;
    const bool placed = PlaceCheckedOutFile(reply, localPath, false, date, m_targetRoot, errorText);
    if (!placed) {
        std::string text = "Could not place the file " + Std(localPath);
        if (!errorText.IsEmpty()) text += ": " + Std(errorText);
        Error(text, localPath);
    }
    if (!contents) return placed;
    // An unplaced file is recorded with the server's time as well.
    CVRDateTime modified = reply.m_modified;
    if (placed) zq_lstat_getmodifiedtime(localPath, modified);
    return record(modified) && placed;
}
