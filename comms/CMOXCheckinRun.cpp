#include "comms/CMOXCheckinRun.h"

#include <cstdlib>
#include <utility>

#include "comms/CMOXComms.h"
#include "comms/CMOXCommsChannel.h"
#include "comms/MOXPathUtils.h"
#include "protocol/CMOXRequestAttachMOXFileToDefect.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CMOXRequestZQCoreItems.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXWorkingDirList.h"

namespace {

using MOXPathUtils::Std;
using MOXPathUtils::Z;

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void AppendLine(CZQString& text, const CZQString& line) {
    if (!text.IsEmpty()) text += "\n";
    text += line;
}

}  // namespace

CMOXCheckinRun::CMOXCheckinRun(CMOXComms& comms, CMOXTransferContext context)
    : m_comms(&comms), m_context(std::move(context)) {}

CMOXCheckinRun::CMOXCheckinRun(CMOXTransferChannel& channel, CMOXTransferContext context)
    : m_channel(&channel), m_context(std::move(context)) {}

CMOXCheckinRun::~CMOXCheckinRun() = default;

CZQString CMOXCheckinRun::ServerPathOf(const CZQString& localPath) const {
    return Z(m_repository + "/" + NameOf(Std(localPath)));
}

size_t CMOXCheckinRun::IndexOf(const CZQString& serverPath) const {
    const auto it = m_positions.find(Std(serverPath));
    return it == m_positions.end() ? SIZE_MAX : it->second;
}

void CMOXCheckinRun::SetStatus(size_t index, uint8_t status) {
    if (index >= m_files.size()) return;
    if (m_furthest == SIZE_MAX || index > m_furthest) m_furthest = index;
    m_files[index].status = status;
    // A file that went through after all keeps no refusal's text.
    if (status == kCmdStatusOK) m_files[index].text = CZQString();
}

void CMOXCheckinRun::Reached(const CZQString& serverPath) {
    size_t at = IndexOf(serverPath);
    if (at == SIZE_MAX) {
        // A file of a folder item: the deepest folder that holds it.
        const std::string path = Std(serverPath);
        size_t longest = 0;
        for (const auto& folder : m_folderItems) {
            if (folder.first.size() <= longest || path.compare(0, folder.first.size(), folder.first) != 0)
                continue;
            longest = folder.first.size();
            at = folder.second;
        }
    }
    if (at != SIZE_MAX && (m_furthest == SIZE_MAX || at > m_furthest)) m_furthest = at;
}

std::vector<CZQString> CMOXCheckinRun::LeftUndone() const {
    std::vector<CZQString> undone;
    auto add = [&undone](const CZQString& path) {
        for (const CZQString& named : undone)
            if (Std(named) == Std(path)) return;
        undone.push_back(path);
    };
    if (!m_failedRetry.serverPath.IsEmpty()) add(m_failedRetry.serverPath);
    // What the server refused once the run stopped, and the files the walk
    // never came to in the item it stopped inside.
    for (const CZQString& path : m_leftInside) add(path);
    // The walk stopped after the last item it reached; none of the later
    // ones was decided on.
    for (size_t i = m_furthest == SIZE_MAX ? 0 : m_furthest + 1; i < m_files.size() && i < m_itemPaths.size();
         ++i)
        if (m_files[i].status == kCmdStatusFileSkipped) add(Z(m_itemPaths[i]));
    return undone;
}

void CMOXCheckinRun::RetryLater(const CZQString& serverPath, const CZQString& mergedWith) {
    m_retries.push_back({serverPath, mergedWith});
}

uint8_t CMOXCheckinRun::RunEngine(const std::vector<CZQString>& items, const CMOXCheckinOptions& options) {
    std::unique_ptr<CMOXCommsChannel> commsChannel;
    if (m_comms) {
        const uint8_t connected = m_comms->ServerConnect(false);
        if (connected != kCmdStatusOK) {
            AppendLine(m_errorText, m_comms->GetLastErrorMessage());
            return connected;
        }
        commsChannel.reset(new CMOXCommsChannel(*m_comms, nullptr, CMOXCommsChannel::kReceiving));
    }
    CMOXRecordingChannel road(commsChannel ? *commsChannel : *m_channel);
    CMOXTransferContext context = m_context;
    context.notify = [this](const CMOXTransferEvent& event) { Take(event); };
    // A cancel at a question (Cancel) sends nothing more. The front end's
    // cancelled callback is its Stop: the walk ends before its next file and
    // what it queued still goes in, the run keeping the outcome of what it
    // sent; a click during a bundle's exchange takes effect after it. A
    // file merged locally was decided on before the Stop: its retry goes
    // whatever the front end says now.
    context.cancelled = [this] { return m_cancelled; };
    CMOXCheckinOptions sent = options;
    sent.stopped = [this] {
        if (!m_stopped && !m_retrying && m_context.cancelled && m_context.cancelled()) m_stopped = true;
        return m_stopped;
    };
    // The refusals the hooks answer file by file let the run go on.
    if (m_hooks.mergeRefused && !m_retrying) sent.answeredRefusals.push_back(kCmdStatusUnresolvedMergeConflicts);
    if (m_hooks.scriptRefused && !m_retrying) sent.answeredRefusals.push_back(kCmdStatusTriggerScriptFailed);
    if (m_hooks.mergeRefused && !m_retrying)
        sent.mergeFailed = [this](const CMOXLocalMergeQuestion&, CZQString& mergedWith) {
            return MergeFailed(mergedWith);
        };
    CMOXTransferEngine engine(road, context);
    const bool ok = engine.Checkin(items, sent);
    m_attached = m_attached || engine.AttachedToIssues();
    if (!m_retrying) m_itemsListed = engine.ItemsListed();
    if (m_comms) m_comms->ServerDisconnect(false);
    // A member's refusal is one the run has put before the user file by
    // file; the exchange's own failure is not, and when the walk ended at a
    // failed exchange that failure is the run's, whatever member an earlier
    // bundle had refused.
    // A cancel seen only once the exchange had failed takes effect after
    // that bundle: the failure stands.
    const bool exchangeFailed = !ok && engine.ExchangeFailed() && (!engine.WasCancelled() || m_failedBeforeCancel);
    if (!m_retrying) m_endedAtExchange = exchangeFailed && engine.WasCancelled();
    if (!m_retrying) m_walkFailed = exchangeFailed;
    m_memberStatus = ok || (!exchangeFailed && engine.LastMemberRefusal() != kCmdStatusOK);
    if (ok) return engine.LastMemberRefusal();
    if (engine.WasCancelled() && !exchangeFailed) return kCmdStatusCancelled;
    if (!exchangeFailed && engine.LastMemberRefusal() != kCmdStatusOK) return engine.LastMemberRefusal();
    // A server's refusal gives its status; a local failure "Error copying files".
    if (road.LastFailure() != kCmdStatusOK) {
        m_lastEngineText = road.LastFailureText();
        return road.LastFailure();
    }
    return kCmdStatusErrorCopyingFiles;
}

void CMOXCheckinRun::Take(const CMOXTransferEvent& event) {
    switch (event.kind) {
        case CMOXTransferEvent::kRepository:
            m_repository = Std(event.path);
            break;
        case CMOXTransferEvent::kCheckedIn:
        case CMOXTransferEvent::kUncheckedOut: {
            const CZQString serverPath = ServerPathOf(event.path);
            const size_t at = IndexOf(serverPath);
            Reached(serverPath);
            const bool undo = event.kind == CMOXTransferEvent::kUncheckedOut;
            // The result of a file sent again at once comes right after its answer.
            const bool again = m_sendingAgain && !undo && Std(serverPath) == Std(m_mergeRefusal.serverPath);
            if (m_sendingAgain && !undo) m_sendingAgain = false;
            if (event.outcome == CMOXTransferEvent::kSkipped) {
                // Its refusal follows.
                m_pending = CMOXCheckinRefusal();
                m_pending.index = at;
                m_pending.localPath = event.path;
                m_pending.fileType = undo ? 0 : event.fileType;
                m_pending.undo = undo;
                m_pending.retry = again;
                m_pendingMember = true;
                break;
            }
            SetStatus(at, undo ? static_cast<uint8_t>(kCmdStatusOK) : event.status);
            if (at < m_files.size()) m_files[at].released = true;
            if (!undo && at < m_files.size()) m_files[at].version = event.version;
            break;
        }
        case CMOXTransferEvent::kServerError:
            // Not a member's: the exchange itself failed.
            if (!m_pendingMember) m_failedBeforeCancel = !m_cancelled;
            Refused(event);
            break;
        case CMOXTransferEvent::kError:
            if (event.status == kCmdStatusCannotEditHiddenFile)
                m_metadataFailed = true;
            else
                m_otherLocalFailure = true;
            AppendLine(m_errorText, event.text);
            break;
        case CMOXTransferEvent::kFileMissing:
        case CMOXTransferEvent::kLeftOut:
            // Skipped: nothing of it went, nothing failed.
            Reached(event.text);
            SetStatus(IndexOf(event.text), kCmdStatusOK);
            break;
        case CMOXTransferEvent::kNothingCheckedOut:
            m_nothingCheckedOut = true;
            break;
        case CMOXTransferEvent::kNotSent:
            m_leftInside.push_back(event.text);
            break;
        default:
            break;
    }
    if (m_context.notify) m_context.notify(event);
}

void CMOXCheckinRun::Refused(const CMOXTransferEvent& event) {
    const bool member = m_pendingMember;
    m_pendingMember = false;
    CMOXCheckinRefusal refusal = m_pending;
    m_pending = CMOXCheckinRefusal();
    SetStatus(refusal.index, event.status);
    CZQString why = event.text;
    while (!why.IsEmpty() && why.Right(1) == "\n") why = why.Left(static_cast<int>(why.GetLength()) - 1);
    if (!member) {
        // A refusal of the run itself (a listing).
        AppendLine(m_errorText, why);
        return;
    }
    if (refusal.index < m_files.size()) m_files[refusal.index].text = why;
    refusal.serverPath = Z(Std(event.path) + "/" + NameOf(Std(refusal.localPath)));
    if (m_cancelled) {
        // Not asked about: it stays as it was, left undone.
        if (!(refusal.undo && event.status == kCmdStatusNotCheckedOut))
            m_leftInside.push_back(refusal.serverPath);
        return;
    }
    refusal.status = event.status;
    refusal.repository = event.path;
    refusal.branch = event.branch;
    refusal.retry = m_retrying || refusal.retry;
    refusal.text = why;
    // A retry's refusal is a failure like any other. A failed automatic
    // merge is answered when the engine asks (MergeFailed), right after.
    if (event.status == kCmdStatusUnresolvedMergeConflicts && !refusal.retry && m_hooks.mergeRefused) {
        m_mergeRefusal = refusal;
        m_mergePending = true;
        return;
    }
    if (event.status == kCmdStatusTriggerScriptFailed && !refusal.retry && m_hooks.scriptRefused)
        return m_hooks.scriptRefused(*this, refusal);
    // An undo of a file that is not checked out is no failure.
    if (refusal.undo && event.status == kCmdStatusNotCheckedOut) return;
    if (refusal.text.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(event.status, refusal.text);
    AppendLine(m_errorText, refusal.text);
    if (refusal.retry && !m_retrying) {
        // Sent again at once and refused: the run ends where the engine
        // stops, and is told once it has, with the files left undone.
        m_failedRetry = refusal;
        m_retryFailed = true;
        m_reportedFailure = true;
        m_cancelled = true;
        return;
    }
    if (!m_hooks.refused) return;
    m_reportedFailure = true;
    m_hooks.refused(*this, refusal);
}

CMOXTransferAnswer CMOXCheckinRun::MergeFailed(CZQString& mergedWith) {
    // Cancelled before it: not asked about (its refusal stands).
    const bool pending = m_mergePending;
    m_mergePending = false;
    if (!pending || m_cancelled || !m_hooks.mergeRefused) return CMOXTransferAnswer::kNo;
    const CMOXTransferAnswer answer = m_hooks.mergeRefused(*this, m_mergeRefusal, mergedWith);
    if (answer == CMOXTransferAnswer::kCancel) m_cancelled = true;
    if (m_cancelled) return CMOXTransferAnswer::kCancel;
    if (answer != CMOXTransferAnswer::kYes || mergedWith.IsEmpty()) return CMOXTransferAnswer::kNo;
    m_sendingAgain = true;
    return CMOXTransferAnswer::kYes;
}

CMOXResult CMOXCheckinRun::Exchange(CZQRequest& request) {
    std::unique_ptr<CZQRequestResponse> reply;
    CMOXResult result;
    m_channel->Exchange(request, reply, result.status, result.text, false);
    if (result.status == kCmdStatusOK) result.text = CZQString();
    return result;
}

uint8_t CMOXCheckinRun::FollowUps(uint8_t status, const CMOXCheckinRunOptions& options,
                                  CMOXChangelistEventList* events, CZQString& text) {
    // The text of a follow-up's failure, taken as it fails.
    auto judged = [this, &text](uint8_t done) {
        if (done != kCmdStatusOK && m_comms) text = m_comms->GetLastErrorMessage();
        return done;
    };
    CZQString mainline;
    GetMainlineBranchFromFullRepoPath(options.checkin.repository, mainline);
    const CMOXFixDefectActionList* fixes = options.fixActions;
    if (fixes && fixes->GetCount() == 0) fixes = nullptr;
    const bool linkable = status == kCmdStatusOK || status == kCmdStatusUnresolvedMergeConflicts ||
                          status == kCmdStatusFileSkipped || status == kCmdStatusCannotEditHiddenFile;
    if ((linkable || options.commitAttachmentsAlways) && !events && m_attached) {
        // The attachments the check-ins carried take effect, then the fixes;
        // a failure leaves the check-in as it is.
        CMOXResult linking;
        if (m_comms) {
            linking.status = m_comms->CommitAttachDefectAction();
            if (linking.Ok() && fixes) linking.status = m_comms->SaveBrindelEventActions(fixes);
            linking.text = m_comms->GetLastErrorMessage();
        } else {
            CMOXRequestAttachMOXFileToDefect attach;
            linking = Exchange(attach);
            if (linking.Ok() && fixes) {
                CMOXRequestSaveBrindelEventActions save;
                save.m_fixActions.Set(const_cast<CMOXFixDefectActionList*>(fixes));
                linking = Exchange(save);
            }
        }
        if (!linking.Ok() && m_hooks.linkFailed) m_hooks.linkFailed(linking);
    }
    if (linkable && events && fixes) {
        if (m_comms) {
            status = judged(m_comms->SaveBrindelEventActionsToChangelist(fixes, mainline, options.changelistId));
        } else {
            CMOXRequestSaveBrindelEventActions save;
            save.m_fixActions.Set(const_cast<CMOXFixDefectActionList*>(fixes));
            save.m_toChangelist = 1;
            save.m_changelist = options.changelistId;
            save.m_branch = mainline;
            const CMOXResult saved = Exchange(save);
            status = saved.status;
            if (!saved.Ok()) text = saved.text;
        }
    }
    if (events && events->GetCount() && status == kCmdStatusOK) {
        if (m_comms) {
            status = judged(m_comms->AddEventsToChangelist(options.changelistId, events));
        } else {
            CMOXRequestAddEditEventInChangelist add;
            CMOXComms::PrepareAddEventsToChangelist(add, options.changelistId, *events, mainline);
            const CMOXResult added = Exchange(add);
            status = added.status;
            if (!added.Ok()) text = added.text;
        }
    }
    // The external issue attachments, completed with the versions checked
    // in, go to their plug-in once the check-in stands.
    CMOXExternalIssueAttachmentList* external = options.checkin.externalAttachments;
    if (status == kCmdStatusOK && external && external->GetCount() > 0) {
        if (!options.recordIds.empty()) MOXCompleteAttachedFiles(*external, options.recordIds, m_files);
        if (m_hooks.externalAttachments && !m_hooks.externalAttachments(*external))
            status = judged(kCmdStatusGeneralError);
    }
    // The run of check-ins is over.
    if (!events) EndTransactions();
    return status;
}

void MOXCompleteAttachedFiles(CMOXExternalIssueAttachmentList& attachments, const std::vector<uint32_t>& recordIds,
                              const std::vector<CMOXCheckinFileResult>& files) {
    auto itemOf = [&recordIds](uint32_t recordId) {
        for (size_t i = 0; i < recordIds.size(); ++i)
            if (recordIds[i] == recordId && recordId != CMOXExternalIssueFileAttachment::kNoID) return i;
        return SIZE_MAX;
    };
    for (uint32_t a = 1; a <= attachments.GetCount(); ++a) {
        CMOXExternalIssueAttachment* attachment = attachments.FetchIssueAttachmentAtNonConst(a);
        if (!attachment) continue;
        CMOXExternalIssueFileAttachmentList& entries = attachment->m_files;
        for (uint32_t f = entries.GetCount(); f >= 1; --f) {
            CMOXExternalIssueFileAttachment* file = entries.FetchIssueFileAttachmentAtNonConst(f);
            const size_t at = file ? itemOf(file->m_fileRecordID) : SIZE_MAX;
            if (at >= files.size()) continue;
            // A file that did not go in is not attached; one that did is
            // attached at its new version (an unchanged one keeps its own).
            if (files[at].status != kCmdStatusOK) {
                entries.RemoveRowAt(f);
                continue;
            }
            const uint32_t version = static_cast<uint32_t>(std::strtoul(Std(files[at].version).c_str(), nullptr, 10));
            if (version != 0) file->m_version = version;
        }
    }
}

void CMOXCheckinRun::EndTransactions() {
    if (m_comms) {
        m_comms->DoneWithMultipleTransactions();
        return;
    }
    // The answer does not matter.
    CMOXRequestDoneWithMultipleTransactions done;
    Exchange(done);
}

CMOXResult CMOXCheckinRun::Run(const CMOXCheckinRunOptions& options, Hooks hooks) {
    m_hooks = std::move(hooks);
    m_files.assign(options.items.size(), CMOXCheckinFileResult());
    m_positions.clear();
    m_retries.clear();
    m_retrying = m_cancelled = m_stopped = m_reportedFailure = false;
    m_mergePending = m_sendingAgain = m_retryFailed = false;
    m_mergeRefusal = m_failedRetry = CMOXCheckinRefusal();
    m_furthest = SIZE_MAX;
    m_folderItems.clear();
    m_itemPaths.clear();
    m_itemsListed.clear();
    m_leftInside.clear();
    m_metadataFailed = m_otherLocalFailure = m_nothingCheckedOut = m_attached = false;
    m_failedBeforeCancel = m_endedAtExchange = m_walkFailed = false;
    m_errorText = m_lastEngineText = CZQString();
    std::string repository = Std(options.checkin.repository);
    while (!repository.empty() && repository.back() == '/') repository.pop_back();
    for (size_t i = 0; i < options.items.size(); ++i) {
        const std::string item = Std(options.items[i]);
        m_positions.emplace(repository + "/" + item, i);
        std::string folder = item;
        while (!folder.empty() && folder.back() == '/') folder.pop_back();
        const bool isFolder = folder.size() != item.size() || item.empty();
        m_itemPaths.push_back(repository + "/" + folder + (isFolder && !folder.empty() ? "/" : ""));
        if (isFolder) m_folderItems.emplace_back(repository + "/" + (folder.empty() ? "" : folder + "/"), i);
    }

    CMOXCheckinOptions checkin = options.checkin;
    // Attachments that name their files by record id are completed once the
    // run stands (FollowUps), not joined file by file.
    if (!options.recordIds.empty()) checkin.externalAttachments = nullptr;
    std::unique_ptr<CMOXChangelistEventList> events;
    if (options.changelistId != 0xFFFFFFFFu && !checkin.addToChangelist) {
        // Each check-in becomes an event of the pending changelist, added
        // once the run is over.
        events.reset(new CMOXChangelistEventList());
        checkin.addToChangelist = [this, &events](CMOXChangelistCheckInEvent& event) {
            if (CMOXChangelistEvent* copy = event.Clone()) events->AddEvent(copy);
            const size_t at = IndexOf(Z(Std(event.m_repository) + "/" + Std(event.m_name)));
            SetStatus(at, kCmdStatusOK);
            if (at < m_files.size()) m_files[at].released = true;
            return true;
        };
    }
    // The server keeps the attachments the check-ins carry for the session
    // that commits them: the run holds its connection until it is over.
    const bool attaching = m_comms && checkin.attachActions && checkin.attachActions->GetCount() > 0;
    const bool held = attaching && m_comms->ServerConnect(false) == kCmdStatusOK;
    uint8_t status = RunEngine(options.items, checkin);
    const bool memberStatus = m_memberStatus;
    // A file sent again at once that the server refused ended the run: told
    // now, with what the run left undone.
    if (m_retryFailed && m_hooks.refused) {
        m_failedRetry.leftUndone = LeftUndone();
        m_hooks.refused(*this, m_failedRetry);
    }
    // One file checked in at once goes again once the engine is done, after
    // its local merge, without the server's merge (its metadata line, when
    // it has one, names the version merged with); its result replaces the
    // refusal. A retry that fails cancels the run.
    const bool cancelledBefore = m_cancelled;
    m_cancelled = false;
    bool retryFailed = false;
    // After a failed exchange nothing more goes: the run ends with that
    // failure, and a file merged locally keeps its merge for the next
    // check-in.
    for (const Retry& retry : m_retries) {
        if (m_cancelled || m_walkFailed) break;
        const std::string serverPath = Std(retry.serverPath);
        if (serverPath.compare(0, repository.size() + 1, repository + "/") != 0) continue;
        CMOXCheckinOptions again = checkin;
        CZQString mergedWith = retry.mergedWith;
        if (m_hooks.beforeRetry && !m_hooks.beforeRetry(*this, retry.serverPath, mergedWith, again.comment))
            continue;
        // Made again: without the signature and the integration flag, and
        // without asking for a version when nothing changed.
        again.signature = nullptr;
        again.linkedByCaller = false;
        again.updateVersionIfUnchanged = false;
        again.skipServerAutoMerge = true;
        again.mergedAgainst = mergedWith;
        again.fileComment = nullptr;
        again.localMerge = [](const CMOXLocalMergeQuestion&) { return CMOXTransferAnswer::kYes; };
        m_retrying = true;
        if (RunEngine({Z(serverPath.substr(repository.size() + 1))}, again) != kCmdStatusOK) {
            m_reportedFailure = true;
            retryFailed = true;
        }
    }
    if (cancelledBefore || retryFailed) m_cancelled = true;
    if (m_cancelled && !(m_endedAtExchange && !retryFailed && !m_retryFailed)) {
        status = kCmdStatusCancelled;
    } else if (m_reportedFailure) {
        status = kCmdStatusSelectionPartlyFailed;
    } else if (memberStatus && ((status == kCmdStatusUnresolvedMergeConflicts && m_hooks.mergeRefused) ||
                                (status == kCmdStatusTriggerScriptFailed && m_hooks.scriptRefused))) {
        // Files the server refused and the user skipped keep their status;
        // a bundle refused whole with the same status is a failure.
        status = kCmdStatusOK;
    } else if (status == kCmdStatusErrorCopyingFiles && m_metadataFailed && !m_otherLocalFailure) {
        // The files went in; only a metadata file could not be written.
        status = kCmdStatusCannotEditHiddenFile;
    }
    // A folder item the walk came to and listed has done its part, whatever
    // became of its files (each named where it was left undone); one the
    // walk stopped before stays skipped.
    for (const auto& folder : m_folderItems)
        if (folder.second < m_itemsListed.size() && m_itemsListed[folder.second])
            m_files[folder.second].status = kCmdStatusOK;
    CZQString followUpText;
    status = FollowUps(status, options, events.get(), followUpText);
    if (held) m_comms->ServerDisconnect(false);
    CMOXResult result;
    result.status = status;
    result.text = !followUpText.IsEmpty() ? followUpText : !m_errorText.IsEmpty() ? m_errorText : m_lastEngineText;
    if (result.Cancelled() || result.Ok()) result.text = CZQString();
    result.path = options.checkin.repository;
    // Refusals the front end answered file by file need no more words.
    // Only a refusal actually shown counts: a bundle refused whole with
    // such a status was told to nobody.
    result.listed = (status == kCmdStatusSelectionPartlyFailed && m_hooks.refused && m_reportedFailure) ||
                    (memberStatus && status == kCmdStatusUnresolvedMergeConflicts && m_hooks.mergeRefused) ||
                    (memberStatus && status == kCmdStatusTriggerScriptFailed && m_hooks.scriptRefused);
    return result;
}
