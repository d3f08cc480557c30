#include "comms/CMOXCheckinRun.h"

#include <utility>

#include "comms/CMOXComms.h"
#include "comms/CMOXCommsChannel.h"
#include "comms/MOXPathUtils.h"
#include "protocol/CMOXRequestAttachMOXFileToDefect.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CMOXRequestZQCoreItems.h"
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
    m_files[index].status = status;
    // A file that went through after all keeps no refusal's text.
    if (status == kCmdStatusOK) m_files[index].text = CZQString();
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
    // A file merged locally was decided on before anything cancelled after
    // it: its retry goes whatever the front end's cancel says now.
    context.cancelled = [this] {
        if (!m_cancelled && !m_retrying && m_context.cancelled && m_context.cancelled()) m_cancelled = true;
        return m_cancelled;
    };
    CMOXCheckinOptions sent = options;
    // The refusals the hooks answer file by file let the run go on.
    if (m_hooks.mergeRefused && !m_retrying) sent.answeredRefusals.push_back(kCmdStatusUnresolvedMergeConflicts);
    if (m_hooks.scriptRefused && !m_retrying) sent.answeredRefusals.push_back(kCmdStatusTriggerScriptFailed);
    CMOXTransferEngine engine(road, context);
    const bool ok = engine.Checkin(items, sent);
    m_attached = m_attached || engine.AttachedToIssues();
    if (m_comms) m_comms->ServerDisconnect(false);
    if (ok) return engine.LastMemberRefusal();
    if (engine.WasCancelled()) return kCmdStatusCancelled;
    if (engine.LastMemberRefusal() != kCmdStatusOK) return engine.LastMemberRefusal();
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
            const size_t at = IndexOf(ServerPathOf(event.path));
            const bool undo = event.kind == CMOXTransferEvent::kUncheckedOut;
            if (event.outcome == CMOXTransferEvent::kSkipped) {
                // Its refusal follows.
                m_pending = CMOXCheckinRefusal();
                m_pending.index = at;
                m_pending.localPath = event.path;
                m_pending.fileType = undo ? 0 : event.fileType;
                m_pending.undo = undo;
                m_pendingMember = true;
                break;
            }
            SetStatus(at, undo ? static_cast<uint8_t>(kCmdStatusOK) : event.status);
            if (!undo && at < m_files.size()) m_files[at].version = event.version;
            break;
        }
        case CMOXTransferEvent::kServerError:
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
            // Skipped: nothing of it went, nothing failed.
            SetStatus(IndexOf(event.text), kCmdStatusOK);
            break;
        case CMOXTransferEvent::kNothingCheckedOut:
            m_nothingCheckedOut = true;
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
    if (m_cancelled) return;
    refusal.status = event.status;
    refusal.repository = event.path;
    refusal.branch = event.branch;
    refusal.serverPath = Z(Std(event.path) + "/" + NameOf(Std(refusal.localPath)));
    refusal.retry = m_retrying;
    refusal.text = why;
    // A retry's refusal is a failure like any other.
    if (event.status == kCmdStatusUnresolvedMergeConflicts && !m_retrying && m_hooks.mergeRefused)
        return m_hooks.mergeRefused(*this, refusal);
    if (event.status == kCmdStatusTriggerScriptFailed && !m_retrying && m_hooks.scriptRefused)
        return m_hooks.scriptRefused(*this, refusal);
    // An undo of a file that is not checked out is no failure.
    if (refusal.undo && event.status == kCmdStatusNotCheckedOut) return;
    if (refusal.text.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(event.status, refusal.text);
    AppendLine(m_errorText, refusal.text);
    if (!m_hooks.refused) return;
    m_reportedFailure = true;
    m_hooks.refused(*this, refusal);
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
    // The external issue attachments, completed by the engine with the
    // versions checked in, go to their plug-in once the check-in stands.
    CMOXExternalIssueAttachmentList* external = options.checkin.externalAttachments;
    if (status == kCmdStatusOK && external && external->GetCount() > 0 && m_hooks.externalAttachments &&
        !m_hooks.externalAttachments(*external))
        status = judged(kCmdStatusGeneralError);
    // The run of check-ins is over.
    if (!events) EndTransactions();
    return status;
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
    m_retrying = m_cancelled = m_reportedFailure = false;
    m_metadataFailed = m_otherLocalFailure = m_nothingCheckedOut = m_attached = false;
    m_errorText = m_lastEngineText = CZQString();
    std::string repository = Std(options.checkin.repository);
    while (!repository.empty() && repository.back() == '/') repository.pop_back();
    for (size_t i = 0; i < options.items.size(); ++i)
        m_positions.emplace(repository + "/" + Std(options.items[i]), i);

    CMOXCheckinOptions checkin = options.checkin;
    std::unique_ptr<CMOXChangelistEventList> events;
    if (options.changelistId != 0xFFFFFFFFu && !checkin.addToChangelist) {
        // Each check-in becomes an event of the pending changelist, added
        // once the run is over.
        events.reset(new CMOXChangelistEventList());
        checkin.addToChangelist = [this, &events](CMOXChangelistCheckInEvent& event) {
            if (CMOXChangelistEvent* copy = event.Clone()) events->AddEvent(copy);
            SetStatus(IndexOf(Z(Std(event.m_repository) + "/" + Std(event.m_name))), kCmdStatusOK);
            return true;
        };
    }
    uint8_t status = RunEngine(options.items, checkin);
    // Each file merged locally goes again on its own, without the server's
    // merge (its metadata line, when it has one, names the version merged
    // with); its result replaces the refusal. The user said it was resolved
    // before any later refusal or cancel of the remaining files, so those
    // do not keep it back; a retry that fails cancels the run.
    const bool cancelledBefore = m_cancelled;
    m_cancelled = false;
    bool retryFailed = false;
    for (const Retry& retry : m_retries) {
        if (m_cancelled) break;
        const std::string serverPath = Std(retry.serverPath);
        if (serverPath.compare(0, repository.size() + 1, repository + "/") != 0) continue;
        CMOXCheckinOptions again = checkin;
        if (m_hooks.beforeRetry && !m_hooks.beforeRetry(*this, retry.serverPath, again.comment)) {
            SetStatus(IndexOf(retry.serverPath), kCmdStatusFileSkipped);
            continue;
        }
        again.skipServerAutoMerge = true;
        again.mergedAgainst = retry.mergedWith;
        again.fileComment = nullptr;
        again.localMerge = [](const CMOXLocalMergeQuestion&) { return CMOXTransferAnswer::kYes; };
        m_retrying = true;
        if (RunEngine({Z(serverPath.substr(repository.size() + 1))}, again) != kCmdStatusOK) {
            m_reportedFailure = true;
            retryFailed = true;
        }
    }
    if (cancelledBefore || retryFailed) m_cancelled = true;
    if (m_cancelled) {
        status = kCmdStatusCancelled;
    } else if (m_reportedFailure) {
        status = kCmdStatusSelectionPartlyFailed;
    } else if ((status == kCmdStatusUnresolvedMergeConflicts && m_hooks.mergeRefused) ||
               (status == kCmdStatusTriggerScriptFailed && m_hooks.scriptRefused)) {
        // Files the server refused and the user skipped keep their status.
        status = kCmdStatusOK;
    } else if (status == kCmdStatusErrorCopyingFiles && m_metadataFailed && !m_otherLocalFailure) {
        // The files went in; only a metadata file could not be written.
        status = kCmdStatusCannotEditHiddenFile;
    }
    CZQString followUpText;
    status = FollowUps(status, options, events.get(), followUpText);
    CMOXResult result;
    result.status = status;
    result.text = !followUpText.IsEmpty() ? followUpText : !m_errorText.IsEmpty() ? m_errorText : m_lastEngineText;
    if (result.Cancelled() || result.Ok()) result.text = CZQString();
    result.path = options.checkin.repository;
    // Refusals the front end answered file by file need no more words.
    result.listed = (status == kCmdStatusSelectionPartlyFailed && m_hooks.refused) ||
                    (status == kCmdStatusUnresolvedMergeConflicts && m_hooks.mergeRefused) ||
                    (status == kCmdStatusTriggerScriptFailed && m_hooks.scriptRefused);
    return result;
}
