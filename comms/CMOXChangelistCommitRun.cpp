/*
 * Runs a pending changelist through the server's commit queue: local checks, journalled intents,
 * then start, uploads and end. Run resets the state of the previous run, calls Checks when asked
 * and Journal, and hands over to Queue, which drives Start, Upload and End in that order. Those
 * three take one of two roads: a communications object when m_comms is set, otherwise m_send over
 * a transfer channel. Along the way m_stage, m_refused and m_failedAt record where a failure
 * happened, and Run reads m_stage again to decide whether the journalled intents are let go or
 * kept.
 */
#include "comms/CMOXChangelistCommitRun.h"

#include <sys/stat.h>

#include <string>
#include <utility>

#include "comms/CMOXComms.h"
#include "comms/CMOXLocalFiles.h"
#include "comms/CMOXTransferChannel.h"
#include "comms/MOXPathUtils.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/files/ZQTempJournal.h"
#include "foundation/records/CEmailTemplate.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestChangelistQueue.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXState.h"

namespace {

// Works on a copy, so the action's own path keeps its backslashes; "src\a.txt" comes back as
// "src/a.txt".
CZQString Slashed(const CZQString& path) {
    std::string bytes(path.GetSafeStringPtr());
    for (char& c : bytes)
        if (c == '\\') c = '/';
    return CZQString::fromUTF8(bytes.c_str());
}

// A local file the commit can send: a readable regular file, or a symbolic
// link (its target text goes). Anything else there counts as missing: a
// FIFO, say, would hold the upload waiting for a writer.
bool IsUploadable(const CZQString& local) {
    struct stat st;
    // lstat describes the link itself; stat would follow it, and the symbolic link case below
    // could not be told apart.
    if (::lstat(local.GetSafeStringPtr(), &st) != 0) return false;
    if (S_ISLNK(st.st_mode)) return zq_access(local, 'r');
    return S_ISREG(st.st_mode) && zq_access(local, 'r');
}

// The type code decides the static_cast, so it must match the object's real class. The pointer
// points into the action and lasts no longer than it; null means the action has no local file to
// send.
const CZQString* LocalPathOf(const CMOXChangelistEvent& action) {
    if (action.GetType() == kEventOptionsAdd)
        return &static_cast<const CMOXChangelistAddEvent&>(action).m_localFilePath;
    if (action.GetType() == kEventOptionsCheckIn)
        return &static_cast<const CMOXChangelistCheckInEvent&>(action).m_localFilePath;
    return nullptr;
}

// 0 stands for no target state, and Checks passes over it when it looks for a signature.
uint32_t StateOf(const CMOXChangelistEvent& action) {
    if (action.GetType() == kEventOptionsAdd) return static_cast<const CMOXChangelistAddEvent&>(action).m_stateID;
    if (action.GetType() == kEventOptionsCheckIn)
        return static_cast<const CMOXChangelistCheckInEvent&>(action).m_stateID;
    return 0;
}

}  // namespace

// m_send stays empty here: a set m_comms is what makes Start, Upload and End take the
// communications road.
CMOXChangelistCommitRun::CMOXChangelistCommitRun(CMOXComms& comms, CMOXProgressTarget* progress)
    : m_comms(&comms), m_progress(progress) {}

// The lambda holds the channel by reference, so the channel must outlive the run. m_comms stays
// null, which sends each step through m_send.
CMOXChangelistCommitRun::CMOXChangelistCommitRun(CMOXTransferChannel& channel)
    : m_send([&channel](CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply) {
          CMOXResult failed;
          if (!channel.Exchange(request, reply, failed.status, failed.text, false)) {
              reply.reset();
              // A failed exchange that left its status at OK would otherwise read as a success to
              // callers testing Ok().
              if (failed.status == kCmdStatusOK) failed.status = kCmdStatusGeneralError;
              return failed;
          }
          // End reads the results and the attachment outcome from this reply, so another type, or
          // no reply at all, fails the step. Replies to the start and the uploads are not
          // inspected.
          if (request.GetRequestType() == CMOXRequestEndChangelistCommitQueue::kType &&
              !dynamic_cast<CMOXRequestEndChangelistCommitQueueResp*>(reply.get())) {
              reply.reset();
              return CMOXResult::WrongReply();
          }
          return CMOXResult();
      }) {}

// Defined here rather than in the header, where the types held by the unique_ptr members are only
// declared and could not be deleted.
CMOXChangelistCommitRun::~CMOXChangelistCommitRun() = default;

CMOXResult CMOXChangelistCommitRun::Refuse(Check check) {
    m_stage = Stage::kChecks;
    m_refused = check;
    // Two refusals are the user's own choice and come back as cancelled; the others are validation
    // errors. The path is filled only for missing files, since a non-empty m_missing stops the
    // checks before any other refusal can follow.
    const bool declined = check == Check::kUnchangedKept || check == Check::kNotSigned;
    return CMOXResult::Of(declined ? kCmdStatusCancelled : kCmdStatusDataValidationError, CZQString(),
                          m_missing.GetCount() > 0 ? *m_missing.GetStringAt(1) : CZQString());
}

// A file counts as unchanged only when its metadata line is found and the comparison confirms it.
// Without a recorded line the answer is false, so the check-in is treated as a change.
bool CMOXChangelistCommitRun::HoldsNoChange(const CMOXChangelistCheckInEvent& checkin,
                                            CMOXChangelistCommitOptions::Unchanged by) {
    const CZQString path = Slashed(checkin.m_localFilePath);
    const std::string bytes(path.GetSafeStringPtr());
    const size_t slash = bytes.rfind('/');
    const CZQString name = CZQString::fromUTF8((slash == std::string::npos ? bytes : bytes.substr(slash + 1)).c_str());
    if (by == CMOXChangelistCommitOptions::Unchanged::kByChecksum) {
        // The folder comes from the last slash: "/work/a/b.txt" has it at 7, giving "/work/a" and
        // "b.txt". A bare "b.txt" looks in ".", and "/b.txt" in "/", where a plain cut would leave
        // an empty folder.
        const CZQString folder = CZQString::fromUTF8(
            slash == std::string::npos ? "." : (slash == 0 ? std::string("/") : bytes.substr(0, slash)).c_str());
        CMOXClientHiddenFile metadata(folder);
        uint64_t crc = 0;
        CVRDateTime recorded;
        // The lookup must come first: crc and recorded are filled by it, and the && keeps the file
        // from being compared when no line was found.
        return metadata.GetMOXFileInfo(name, crc, &recorded) &&
               MOXHoldsRecordedBytes(path, recorded.GetSecondsSince1970GMT(), static_cast<uint32_t>(crc));
    }
    CZQString folder;
    GetDirectoryFromFullFilePathname(path, folder, 0);
    CMOXClientHiddenFile metadata(folder);
    uint64_t crc = 0;
    CVRDateTime recorded;
    struct stat st;
    // Both the recorded line and the file's own status are needed for the comparison; lacking
    // either, the file is not called unchanged.
    if (!metadata.GetMOXFileInfo(name, crc, &recorded) || zq_lstat(path, &st) != 0) return false;
    return MOXCompareWithRecordedLine(path, st, kComparisonByTimeAndCRC, false, recorded.GetSecondsSince1970GMT(),
                                      static_cast<uint32_t>(crc), true) == kLocalCurrent;
}

// Walks the actions once, gathering all missing and unchanged files before refusing, so the front
// end can show complete lists. The hooks that ask the user run only after the walk, when no file
// is missing.
CMOXResult CMOXChangelistCommitRun::Checks(const CMOXChangelistCommitOptions& options, const Hooks& hooks) {
    CMOXChangelist& changelist = *options.changelist;
    if (changelist.GetEventCount() == 0) return Refuse(Check::kNoActions);
    CMOXCommitChangelistResultList* results = hooks.checkResults ? hooks.checkResults() : nullptr;
    if (options.user && changelist.m_user.Compare(*options.user, true) != 0) return Refuse(Check::kOtherUser);
    // Its local paths are those of the computer it was made on: only that
    // one commits it.
    if (options.computer && changelist.m_computer.Compare(*options.computer, true) != 0)
        return Refuse(Check::kOtherComputer);

    // One client-side result per action, where the front end keeps them.
    const uint32_t firstResult = results ? results->GetCount() + 1 : 0;
    bool hasChanges = false, hasCheckIn = false, statesAsked = false;
    const CMOXStateList* states = nullptr;
    uint32_t signingState = 0;
    for (uint32_t i = 1; i <= changelist.GetEventCount(); ++i) {
        const CMOXChangelistEvent* action = changelist.GetEventAt(i);
        // A null entry gets no result. The second walk skips the same entries, which keeps its
        // result positions in step with this one.
        if (!action) continue;
        CMOXCommitChangelistResult* result = nullptr;
        if (results) {
            result = new CMOXCommitChangelistResult();
            result->m_firstText = action->m_repository;
            result->m_item = action->m_name;
            // The result is still marked through this pointer after it joins the list.
            results->AddCommitResult(result);
        }
        const int32_t type = action->GetType();
        if (type == kEventOptionsRemove && options.removalsAreChanges) hasChanges = true;
        if (type == kEventOptionsCheckIn) hasCheckIn = true;
        const CZQString* local = LocalPathOf(*action);
        if (!local) continue;
        // Looked at before the unchanged comparison, which needs a file to read. The walk goes on
        // after a missing one.
        if (!IsUploadable(*local)) {
            if (result) result->m_resultKind = CMOXCommitChangelistResult::kResultLocalFileMissing;
            m_missing.AddStringToList(*local);
        } else if (type == kEventOptionsAdd ||
                   static_cast<const CMOXChangelistCheckInEvent*>(action)->m_updateVersionEvenIfUnchanged) {
            hasChanges = true;
        } else if (HoldsNoChange(*static_cast<const CMOXChangelistCheckInEvent*>(action),
                                 options.unchangedBy)) {
            m_unchanged.AddStringToList(*local);
        } else {
            hasChanges = true;
        }
        // The first target state that asks for a signature.
        const uint32_t state = StateOf(*action);
        // Only the first signing state is kept; once it is found, later actions need no lookup.
        if (state == 0 || signingState != 0) continue;
        // A separate flag, because the hook may return null: testing the pointer would ask for the
        // states again at each action.
        if (!statesAsked) {
            statesAsked = true;
            if (hooks.states) states = hooks.states();
        }
        const CMOXState* found = states ? states->FindStateWithStateID(state) : nullptr;
        if (found && found->GetRequiresElectronicSignature()) signingState = state;
    }
    if (m_missing.GetCount() > 0) return Refuse(Check::kMissing);
    // Applies only when there is a check-in. One unchanged check-in plus a rename is refused,
    // while a rename alone passes; an add beside the unchanged check-in counts as a change and
    // leads to the question below.
    if (hasCheckIn && !hasChanges) return Refuse(Check::kNoChanges);
    // Without a keepGoing hook the run goes on unasked.
    if (hasCheckIn && m_unchanged.GetCount() > 0 && hooks.keepGoing && !hooks.keepGoing(m_unchanged))
        return Refuse(Check::kUnchangedKept);
    if (signingState != 0) {
        // A required signature with no hook to obtain it is a refusal, not a pass.
        if (!hooks.sign || !hooks.sign(signingState, m_signature)) return Refuse(Check::kNotSigned);
    }
    if (!options.recheckBeforeQueue) return CMOXResult();
    // The results of the walk are marked again: never a second set.
    uint32_t position = firstResult;
    for (uint32_t i = 1; i <= changelist.GetEventCount(); ++i) {
        const CMOXChangelistEvent* action = changelist.GetEventAt(i);
        if (!action) continue;
        // The position advances for each non-null action, with or without a local file, because
        // the first walk added a result for each of them.
        CMOXCommitChangelistResult* result = results ? results->FetchCommitResultAtNonConst(position++) : nullptr;
        const CZQString* local = LocalPathOf(*action);
        if (local && !IsUploadable(*local)) {
            if (result) result->m_resultKind = CMOXCommitChangelistResult::kResultLocalFileMissing;
            m_missing.AddStringToList(*local);
        }
    }
    // m_missing was empty when this second walk began, so anything in it now disappeared or became
    // unreadable since the first look.
    return m_missing.GetCount() > 0 ? Refuse(Check::kMissingAtQueue) : CMOXResult();
}

// Reads the changelist without a null test; Run has already turned a null one away.
CMOXResult CMOXChangelistCommitRun::Start(const CMOXChangelistCommitOptions& options) {
    const uint32_t id = options.changelist->GetDBRecordID();
    if (m_comms) {
        const uint8_t status = m_comms->StartChangelistCommit(options.mainline, id);
        // The error text is taken at once, before a later call on the same object can replace it.
        return CMOXResult::Of(status, status == kCmdStatusOK ? CZQString() : m_comms->GetLastErrorMessage());
    }
    CMOXRequestStartChangelistCommitQueue start;
    CMOXComms::PrepareStartChangelistCommit(start, options.mainline, id);
    std::unique_ptr<CZQRequestResponse> reply;
    return m_send(start, reply);
}

// On the channel road each upload returns its own result directly; on the communications road only
// the status is set, and the text is added at the bottom.
CMOXResult CMOXChangelistCommitRun::Upload(CMOXChangelistEvent& action, const CMOXChangelistCommitOptions& options) {
    CMOXResult result;
    // The signature the checks obtained, else the caller's.
    const CElectronicSignature* signature = m_signature ? m_signature.get() : options.signature;
    const int32_t type = action.GetType();
    if (type == kEventOptionsAdd) {
        auto& add = static_cast<CMOXChangelistAddEvent&>(action);
        if (m_comms) {
            result.status = m_comms->SendAddFileForChangelistCommit(&add, signature);
        } else {
            CMOXRequestAddFile upload;
            CMOXComms::PrepareAddForChangelistCommit(upload, add, signature);
            std::unique_ptr<CZQRequestResponse> reply;
            return m_send(upload, reply);
        }
    } else if (type == kEventOptionsCheckIn) {
        auto& checkin = static_cast<CMOXChangelistCheckInEvent&>(action);
        if (m_comms) {
            result.status = m_comms->SendCheckInFileForChangelistCommit(&checkin, signature);
        } else {
            CMOXRequestCheckinFile upload;
            CMOXComms::PrepareCheckInForChangelistCommit(upload, checkin, signature);
            std::unique_ptr<CZQRequestResponse> reply;
            return m_send(upload, reply);
        }
    } else if (type == kEventOptionsRemove || type == kEventOptionsRename || type == kEventOptionsCreateRepository ||
               type == kEventOptionsMove || !options.refuseUnknownActions) {
        // The server carries it out with the queue.
        return result;
    } else {
        return CMOXResult::Of(kCmdStatusInvalidParameter);
    }
    // m_comms is set whenever this line is reached with a failure, as the channel road has already
    // returned.
    if (!result.Ok()) result.text = m_comms->GetLastErrorMessage();
    return result;
}

CMOXResult CMOXChangelistCommitRun::End() {
    if (m_comms) {
        CMOXCommitChangelistResultList* results = nullptr;
        CMOXResult result;
        result.status = m_comms->EndChangelistCommit(results, m_attachStatus, m_attachError, m_progress);
        // Taken over before the status is looked at, so results that came with a failure are kept
        // and freed by the run.
        m_results.reset(results);
        if (!result.Ok()) result.text = m_comms->GetLastErrorMessage();
        return result;
    }
    CMOXRequestEndChangelistCommitQueue end;
    std::unique_ptr<CZQRequestResponse> reply;
    CMOXResult result = m_send(end, reply);
    // A failed exchange leaves the reply null, so the cast fails and the results and attachment
    // fields keep the values Run reset them to.
    if (auto* ended = dynamic_cast<CMOXRequestEndChangelistCommitQueueResp*>(reply.get())) {
        m_results.reset(ended->ReleaseResults());
        m_attachStatus = ended->m_attachStatus;
        m_attachError = ended->m_attachError;
    }
    return result;
}

CMOXResult CMOXChangelistCommitRun::Run(const CMOXChangelistCommitOptions& options, Hooks hooks) {
    // The object can be run again: everything an earlier run reported is cleared first, even when
    // the changelist turns out to be null.
    m_stage = Stage::kNone;
    m_refused = Check::kNone;
    m_missing.EmptyListAndDeleteContents();
    m_unchanged.EmptyListAndDeleteContents();
    m_signature.reset();
    m_failedAt = 0;
    m_results.reset();
    m_attachStatus = 0;
    m_attachError = CZQString();
    // Kept as a plain pointer, not owned: the changelist must stay alive for as long as the run is
    // used with it.
    m_changelist = options.changelist;
    m_intents.clear();
    m_hold.reset();
    if (!options.changelist) return CMOXResult::Of(kCmdStatusInvalidParameter);
    if (options.check) {
        const CMOXResult checked = Checks(options, hooks);
        if (!checked.Ok()) return checked;
    }
    if (hooks.queueing) {
        // Comes before the journal, so a failure here has no intents to let go.
        const CMOXResult ready = hooks.queueing();
        if (!ready.Ok()) {
            m_stage = Stage::kStart;
            return ready;
        }
    }
    // What the check-ins and adds are to make of their files, before the
    // server can commit any of them.
    const CMOXResult journalled = Journal(*options.changelist);
    if (!journalled.Ok()) {
        m_stage = Stage::kStart;
        return journalled;
    }
    // The queue belongs to the session: the connection is held from its
    // start to its end.
    if (m_comms) {
        const uint8_t connected = m_comms->ServerConnect(false);
        if (connected != kCmdStatusOK) {
            m_stage = Stage::kStart;
            // The intents are already written at this point, and with no connection nothing can be
            // committed, so they are let go before the hold is dropped.
            Settle(0);
            m_hold.reset();
            return CMOXResult::Of(connected, m_comms->GetLastErrorMessage());
        }
    }
    const CMOXResult result = Queue(options, hooks);
    // Runs whether the queue succeeded or not; Queue has already copied any error text into the
    // result.
    if (m_comms) m_comms->ServerDisconnect(false);
    // Nothing was committed (a queue left open is dropped with the session),
    // unless the end's answer never came: whether the server committed is not
    // known then, and the intents wait for the next command in their folders.
    const bool unknown = m_stage == Stage::kEnd &&
                         (result.status == kCmdStatusCommunicationError || result.wrongReply);
    if (!result.Ok() && !unknown) Settle(0);
    // After a success the hold stays for UpdateWorkingFolders. After a failure it goes, even when
    // the intents are kept, so that a later command can finish them.
    if (!result.Ok()) m_hold.reset();
    return result;
}

// Sets the stage at each way out that fails or is cancelled; after a success it stays at kNone.
CMOXResult CMOXChangelistCommitRun::Queue(const CMOXChangelistCommitOptions& options, const Hooks& hooks) {
    CMOXResult result = Start(options);
    if (!result.Ok()) {
        m_stage = Stage::kStart;
        return result;
    }
    // Cancel is looked at after each action has gone: the next one is not
    // sent, and after the last no end is asked for.
    const auto cancelled = [&] {
        // Without a hook the run cannot be cancelled.
        if (!hooks.cancelled || !hooks.cancelled()) return false;
        m_stage = Stage::kCancelled;
        return true;
    };
    for (uint32_t i = 1; i <= options.changelist->GetEventCount(); ++i) {
        CMOXChangelistEvent* action = options.changelist->GetEventAtNonConst(i);
        if (!action) continue;
        // Called before the upload is built, so changes the front end makes to the action here are
        // what gets sent.
        if (hooks.sending) hooks.sending(*action, i);
        result = Upload(*action, options);
        if (!result.Ok()) {
            m_stage = Stage::kUpload;
            // The 1-based position in the changelist, counting null entries, so it can be passed
            // back to GetEventAt.
            m_failedAt = i;
            GetFullFilePathnameFromDirectoryAndFilename(action->m_repository, action->m_name, result.path);
            return result;
        }
        // With three actions this is asked up to three times, the last time just before the end,
        // which is what would make the server commit.
        if (cancelled()) return CMOXResult::Of(kCmdStatusCancelled);
    }
    if (hooks.ending) hooks.ending();
    result = End();
    if (!result.Ok()) m_stage = Stage::kEnd;
    return result;
}
