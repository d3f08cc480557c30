/*
 * Turns socket callbacks during an exchange into progress display, re-authentication answers and
 * cancels, working on the state that CMOXActiveProgress put in the thread's pointer. A record
 * enters through MOXServerProgressSocketCallBack, which reduces it to a status message or null.
 * MOXServerProgressCallBack passes that to the listener if there is one, otherwise to the progress
 * targets, and then runs the cancel handlers with the socket and id a CMOXProgressScope stored in
 * the target. Both scope classes save the previous value and restore it, so they must end in
 * reverse order of their start.
 */
#include "comms/MOXServerProgress.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CClientAuthData.h"
#include "protocol/CMOXRequestServerAdmin.h"
#include "protocol/CZQRequestAuthData.h"
#include "protocol/CZQRequestStatusResponse.h"
#include "protocol/CZQSocket.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

const char* const g_cpszLabellingProgressText = "Labeling in progress: %s files labeled so far";

CMOXProgressTarget::~CMOXProgressTarget() = default;
CMOXAdvancedFilterProgress::~CMOXAdvancedFilterProgress() = default;
CMOXServerMessageListener::~CMOXServerMessageListener() = default;
CMOXWaitCursor::~CMOXWaitCursor() = default;

namespace {

thread_local CMOXProgressState* t_activeProgress = nullptr;

// A status message asks for re-authentication with this header flag.
constexpr uint32_t kFlagAuthRequest = 0x10000;
// Texts of server messages are cut to this many bytes for display.
constexpr uint32_t kMaxMessageBytes = 1024;

std::string MessageText(const CZQRequestStatusResponse& message) {
    std::string text = message.GetErrorTextRef().GetSafeStringPtr();
    if (text.size() > kMaxMessageBytes) text.resize(kMaxMessageBytes);
    return text;
}

bool Usable(const CMOXProgressTarget* target) { return target && !target->WasCancelled(); }

void ShowLabelling(CMOXProgressTarget& target, const std::string& text) {
    CZQString label;
    label.SafeFormat(g_cpszLabellingProgressText, text.c_str());
    target.SetLabelText(label);
    int done = 0, total = 0;
    // The skipped word does not count towards the 2 conversions. "12 of 340" gives done 12 and
    // total 340, so the range becomes 0 to 340 + 17 + 1 = 358 and the bar is not full even when
    // all files are done. The last test keeps that sum from overflowing an int. Text that does not
    // parse changes only the label.
    if (std::sscanf(text.c_str(), "%d %*s %d", &done, &total) == 2 && done != 0 && total != 0 && total > 0 &&
        total < 0x7FFFFFFF - total / 20 - 1) {
        target.SetRange(0, total + total / 20 + 1);
        target.SetValue(done);
    }
    target.ProcessEvents();
}

// The label and, when the text carries one, the percentage.
void SplitGenericText(const std::string& text, std::string& label, int& percent) {
    percent = 0;
    label = text;
    const size_t lastPercent = text.rfind('%');
    // A percent sign within the first five characters marks a leading number: "45% Reading" gives
    // 45 and the label " Reading", blank included. The last sign is the one tested, so another one
    // further on keeps the text from being split here.
    if (lastPercent != std::string::npos && lastPercent <= 4) {
        label = text.substr(lastPercent + 1);
        percent = std::atoi(text.c_str());
        return;
    }
    const size_t lastBlank = text.rfind(' ');
    // Here the number follows the last blank: "Staging a.txt 30%" gives 30 and the label "Staging
    // a.txt".
    if (text.compare(0, 8, "Staging ") == 0 && lastPercent != std::string::npos && lastBlank != std::string::npos) {
        percent = std::atoi(text.c_str() + lastBlank + 1);
        label = text.substr(0, lastBlank);
    }
}

void ShowGeneric(CMOXProgressTarget& target, const std::string& text) {
    std::string label;
    int percent = 0;
    SplitGenericText(text, label, percent);
    target.SetLabelText(CZQString::fromUTF8(label.c_str()));
    if (target.Maximum() == 0) return;  // busy indicator
    // The bar has two steps per percent, so 25 percent becomes the value 50.
    if (percent != 0) {
        target.SetRange(0, 200);
        target.SetValue(static_cast<int>(percent / 100.0 * 200.0));
    } else if (target.Value() < target.Maximum() - 2) {
        target.SetValue(target.Value() + 1);
    } else if (target.Maximum() == 10) {
        const int value = target.Value();
        target.SetRange(0, 100);
        target.SetValue(value * 10);
    }
    if (target.m_cancellable && !target.IsVisible()) target.Show();
}

void SendCancel(CZQSocketInd& socket, uint32_t cancelId) {
    CZQRequestCancelCurrentTransaction cancel;
    cancel.SetSessionId(cancelId);
    cancel.SetRequestId(CZQRequest::GenerateRequestId());
    cancel.ValidateRequest();
    socket.SendRequest(&cancel, nullptr);
}

// Nothing is sent: the passed message itself is turned into a failed, cancelled one.
void MarkCancelled(CZQRequestStatusResponse& message) {
    message.SetCommandStatus(kCmdStatusCancelled);
    message.AddRequestFlags(CZQReqBuffer::kFlagFailure);
}

bool IsStreaming(const CZQSocketInd& socket) { return (socket.GetFlags() & CZQSocketInd::kFlagBusy) != 0; }

// Takes the wait cursor off while a cancellable target shows, so that
// Cancel can be clicked (one override cursor for each message shown).
void ReleaseWaitCursor(CMOXWaitCursor* cursor, CMOXProgressTarget& target) {
    if (!cursor || !target.m_cancellable || !cursor->IsOverrideActive()) return;
    cursor->RestoreOverrideCursor();
    // Remembered so that ClearCancelTarget puts a cursor back only if one was taken here.
    target.m_cursorReleased = true;
}

// A cancel was sent or marked: the target is done with, and the wait cursor
// it took away comes back while the operation winds down.
void ClearCancelTarget(CMOXWaitCursor* cursor, CMOXProgressTarget& target) {
    // Without a socket the cancel handlers return at their first test, so later callbacks do not
    // repeat the cancel although WasCancelled may stay true.
    target.m_cancelSocket = nullptr;
    target.m_cancelId = 0xFFFFFFFFu;
    // If the cursor cannot be set, the flag stays on and still records that one was taken.
    if (cursor && target.m_cursorReleased && !cursor->IsOverrideActive() && cursor->SetWaitCursor())
        target.m_cursorReleased = false;
}

void HandleGenericCancel(CMOXWaitCursor* cursor, CMOXProgressTarget* target, CZQRequestStatusResponse* message) {
    if (!target || !target->WasCancelled() || !target->m_cancelSocket) return;
    CZQSocketInd& socket = *target->m_cancelSocket;
    bool done = false;
    // An idle link takes the cancel request at once. While it is streaming, the choice needs a
    // message and depends on the last activity: after a receive the request is sent, after a send
    // the message is marked instead. In the remaining cases done stays false and the target keeps
    // its socket, so the next callback tries again.
    if (!IsStreaming(socket)) {
        SendCancel(socket, target->m_cancelId);
        done = true;
    } else if (message) {
        socketActions last = socketActionNone;
        socket.GetLastActivity(&last);
        if (last == socketActionReceive) {
            SendCancel(socket, target->m_cancelId);
            done = true;
        } else if (last == socketActionSend) {
            MarkCancelled(*message);
            done = true;
        }
    }
    if (done) ClearCancelTarget(cursor, *target);
}

void HandleTransferCancel(CMOXWaitCursor* cursor, CMOXProgressTarget* target, CZQRequestStatusResponse* message) {
    if (!target || !target->WasCancelled() || !target->m_cancelSocket) return;
    CZQSocketInd& socket = *target->m_cancelSocket;
    bool done = false;
    // When sending, a cancel waits for a callback with a message, which is marked during
    // streaming; otherwise a request is sent. When receiving, no message is needed, but the cancel
    // stays pending until the socket is streaming.
    if (target->m_transferDirection == 1 && message) {
        if (IsStreaming(socket))
            MarkCancelled(*message);
        else
            SendCancel(socket, target->m_cancelId);
        done = true;
    } else if (target->m_transferDirection == 2 && IsStreaming(socket)) {
        // Contents redirected to a proxy stream over the proxy link: the
        // cancel goes where they come from.
        CZQSocket* proxy = socket.GetProxyLink();
        if (proxy && proxy->IsConnected() && IsStreaming(*proxy))
            SendCancel(*proxy, target->m_cancelId);
        else
            SendCancel(socket, target->m_cancelId);
        done = true;
    }
    if (done) ClearCancelTarget(cursor, *target);
}

// The caller must have checked that authCallbackSocket is set. With no single-sign-on target, or
// when Initialize fails, the answer is still sent, but without credentials.
void AnswerAuthRequest(CMOXProgressState& state, const CZQRequestStatusResponse& message) {
    CZQRequestAuthData answer;
    answer.SetSessionId(message.GetSessionId());
    answer.SetRequestId(CZQRequest::GenerateRequestId());
    std::unique_ptr<CClientAuthData> credentials;
    if (!state.authCallbackTargetForSSO.IsEmpty()) {
        credentials.reset(new CClientAuthData());
        if (credentials->Initialize(state.authCallbackTargetForSSO))
            answer.SetAuthData(credentials.get());
        else
            credentials.reset();
    }
    answer.ValidateRequest();
    state.authCallbackSocket->SendRequest(&answer, nullptr);
    // credentials is declared after answer and so destroyed before it; detaching the data keeps
    // answer from holding a pointer to a freed object.
    answer.SetAuthData(nullptr);
}

void ShowMessage(CMOXProgressState& state, CZQRequestStatusResponse& message) {
    auto* filter = dynamic_cast<CZQRequestAdvancedFilterStatusResponse*>(&message);
    // A filter message goes on to the text targets below when no advanced filter is registered.
    if (filter && state.advancedFilter) {
        CMOXFileList* files = filter->GetFileList();
        // Results that arrive after a cancel are still handed over, together with their ownership;
        // only the progress text is held back.
        if (files && files->GetCount() > 0) state.advancedFilter->AddToListOfAsyncResults(filter->ReleaseFileList());
        if (!state.advancedFilter->WasCancelled())
            state.advancedFilter->UpdateProgressText(filter->m_filesSearched, message.GetErrorTextRef());
        state.advancedFilter->ProcessEvents();
        return;
    }
    const std::string text = MessageText(message);
    // The first match takes the text: labelling, then file transfer, then generic. A cancelled
    // file transfer target is passed over, so its text can reach the generic one.
    if (state.labelling) {
        ShowLabelling(*state.labelling, text);
    } else if (Usable(state.fileAddOrGet)) {
        ReleaseWaitCursor(state.waitCursor, *state.fileAddOrGet);
        state.fileAddOrGet->SetFileTransferProgress(CZQString::fromUTF8(text.c_str()));
        state.fileAddOrGet->ProcessEvents();
    } else if (Usable(state.generic)) {
        ReleaseWaitCursor(state.waitCursor, *state.generic);
        ShowGeneric(*state.generic, text);
        state.generic->ProcessEvents();
    }
}

// The first target set: a visible one processes its events; one not shown
// yet is kept alive too, so that it can show once its delay has passed (a
// slow reply would else never show it, nor its Stop button).
void KeepAlive(CMOXProgressState& state, bool waiting) {
    // The generic target comes first here, whereas ShowMessage tries it last.
    for (CMOXProgressTarget* target : {state.generic, state.fileAddOrGet, state.labelling}) {
        if (!target) continue;
        if (!waiting && target->IsVisible())
            target->ProcessEvents();
        else
            target->KeepAlive();
        return;
    }
}

}  // namespace

// ---------------------------------------------------------------------------

CMOXProgressScope::CMOXProgressScope(CMOXProgressTarget*& slot, CMOXProgressTarget* target, CZQSocketInd* socket,
                                     uint32_t sessionId)
    : m_slot(slot), m_old(slot) {
    // m_slot refers to the state's own field, so this assignment changes the state; m_old took the
    // previous target before it.
    m_slot = target;
    // A target that is not cancellable gets no socket from here, and without one the cancel
    // handlers do nothing.
    if (target && target->m_cancellable) {
        target->m_cancelSocket = socket;
        target->m_cancelId = sessionId;
    }
}

CMOXProgressScope::~CMOXProgressScope() { m_slot = m_old; }

CMOXActiveProgress::CMOXActiveProgress(CMOXProgressState& state) : m_old(t_activeProgress) {
    // Only the address is kept, so the state must outlive this object, which must also be
    // destroyed on the thread that created it.
    t_activeProgress = &state;
}

CMOXActiveProgress::~CMOXActiveProgress() { t_activeProgress = m_old; }

CMOXProgressState* CMOXActiveProgress::Current() { return t_activeProgress; }

void MOXServerProgressCallBack(CZQRequestStatusResponse* message) {
    CMOXProgressState* state = t_activeProgress;
    if (!state) return;
    // A listener replaces the whole path below: no target is shown or kept alive, and no cancel is
    // handled.
    if (state->listener) {
        if (!message) return;
        if (message->GetRequestFlags() & kFlagAuthRequest) {
            if (state->authCallbackSocket) AnswerAuthRequest(*state, *message);
            return;
        }
        state->listener->ServerMessage(*message);
        return;
    }
    if (message) {
        ShowMessage(*state, *message);
        if ((message->GetRequestFlags() & kFlagAuthRequest) && state->authCallbackSocket)
            AnswerAuthRequest(*state, *message);
    } else {
        KeepAlive(*state, false);
    }
    // Run after the display step because its event processing can register a click on Cancel,
    // which is then acted on in this same callback. A null message reaches the handlers too, so a
    // cancel can go out between server messages.
    HandleGenericCancel(state->waitCursor, state->generic, message);
    HandleTransferCancel(state->waitCursor, state->fileAddOrGet, message);
}

void MOXServerProgressKeepAlive() {
    // No cancel is sent from here; one clicked during the wait is picked up by the next
    // MOXServerProgressCallBack.
    if (CMOXProgressState* state = t_activeProgress) KeepAlive(*state, true);
}

void MOXServerProgressSocketCallBack(void* record) {
    // The void pointer must have been made from a CZQRequest pointer, or the casts that follow are
    // undefined.
    auto* object = static_cast<CZQRequest*>(record);
    if (auto* message = dynamic_cast<CZQRequestStatusResponse*>(object)) return MOXServerProgressCallBack(message);
    // An interim message of a type whose reply class the factory knows
    // arrives as that class: its text, flags and session are what count.
    auto* response = dynamic_cast<CZQRequestResponse*>(object);
    const bool interim = response && (response->GetRequestFlags() & CZQReqBuffer::kFlagIntermediateStatus);
    // A record that is neither a status message nor an interim response only keeps the interface
    // alive and lets a pending cancel proceed.
    if (!interim) return MOXServerProgressCallBack(nullptr);
    // Taken as a status message, it reaches a console's listener and a
    // desktop's progress targets alike.
    CZQRequestStatusResponse message;
    message.SetRequestType(response->GetRequestType());
    message.SetRequestId(response->GetRequestId());
    message.SetRequestFlags(response->GetRequestFlags());
    message.SetSessionId(response->GetSessionId());
    message.SetCommandStatus(response->GetCommandStatus());
    message.SetErrorText(response->GetErrorTextRef());
    MOXServerProgressCallBack(&message);
}
