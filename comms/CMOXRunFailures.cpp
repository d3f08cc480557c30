#include "comms/CMOXRunFailures.h"

#include "comms/CMOXCommsChannel.h"
#include "records/MOXCmdStatus.h"

void CMOXRunFailures::Note(const CMOXTransferEvent& event, const CZQString& about) {
    if (event.kind != CMOXTransferEvent::kError && event.kind != CMOXTransferEvent::kServerError) return;
    // The text without the line end the command line prints.
    CZQString text = event.text;
    text.TrimRightAscii("\r\n");
    // A refused member of a bundle (the run goes on).
    if (event.kind == CMOXTransferEvent::kServerError && event.outcome == CMOXTransferEvent::kSkipped)
        m_memberRefusal = CMOXResult::Of(event.status, text, about);
    if (m_firstFailure.text.IsEmpty()) m_firstFailure = CMOXResult::Of(kCmdStatusErrorCopyingFiles, text, about);
}

CMOXResult CMOXRunFailures::Result(bool ok, const CMOXTransferEngine& engine,
                                   const CMOXRecordingChannel& recording) const {
    if (ok) return CMOXResult();
    if (engine.WasCancelled()) return CMOXResult::Of(kCmdStatusCancelled);
    if (engine.LastMemberRefusal() != kCmdStatusOK)
        return CMOXResult::Of(engine.LastMemberRefusal(), m_memberRefusal.text, m_memberRefusal.path);
    // A failed exchange gives its status; a local failure or a refused
    // file "Error copying files".
    if (recording.LastFailure() != kCmdStatusOK)
        return CMOXResult::Of(recording.LastFailure(), recording.LastFailureText());
    return CMOXResult::Of(kCmdStatusErrorCopyingFiles, m_firstFailure.text, m_firstFailure.path);
}
