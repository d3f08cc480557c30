#include "comms/CMOXGetRun.h"

#include <memory>
#include <utility>

#include "comms/CMOXComms.h"
#include "comms/CMOXCommsChannel.h"
#include "records/MOXCmdStatus.h"

CMOXGetRun::CMOXGetRun(CMOXTransferContext context) : m_context(std::move(context)) {}

void CMOXGetRun::Note(const CMOXTransferEvent& event) {
    switch (event.kind) {
        case CMOXTransferEvent::kFile: {
            if (!m_keepFiles) break;
            CMOXGetFileResult file;
            file.path = event.path;
            file.version = event.version;
            file.outcome = event.outcome;
            file.text = event.text;
            file.unlisted = event.unlisted;
            m_files.push_back(std::move(file));
            break;
        }
        case CMOXTransferEvent::kError:
        case CMOXTransferEvent::kServerError: {
            // The text without the line end the command line prints.
            CZQString text = event.text;
            text.TrimRightAscii("\r\n");
            // A check-out's refused member of a bundle (the run goes on).
            if (event.kind == CMOXTransferEvent::kServerError && event.outcome == CMOXTransferEvent::kSkipped)
                m_memberRefusal = CMOXResult::Of(event.status, text, event.path);
            if (m_firstFailure.text.IsEmpty())
                m_firstFailure = CMOXResult::Of(kCmdStatusErrorCopyingFiles, text, event.path);
            break;
        }
        default:
            break;
    }
}

CMOXResult CMOXGetRun::Run(CMOXTransferChannel& channel, const std::vector<CZQString>& items,
                           const CMOXGetOptions& options) {
    m_files.clear();
    m_cancelled = m_itemNotFound = false;
    m_firstFailure = m_memberRefusal = CMOXResult();
    CMOXRecordingChannel recording(channel);
    CMOXTransferContext context = m_context;
    context.notify = [this](const CMOXTransferEvent& event) {
        Note(event);
        if (m_context.notify) m_context.notify(event);
    };
    CMOXTransferEngine engine(recording, context);
    const bool ok = engine.Get(items, options);
    m_cancelled = engine.WasCancelled();
    m_itemNotFound = engine.ItemNotFound();
    if (ok) return CMOXResult();
    if (m_cancelled) return CMOXResult::Of(kCmdStatusCancelled);
    if (engine.LastMemberRefusal() != kCmdStatusOK)
        return CMOXResult::Of(engine.LastMemberRefusal(), m_memberRefusal.text, m_memberRefusal.path);
    // A failed exchange gives its status; a local failure or a refused
    // file "Error copying files".
    if (recording.LastFailure() != kCmdStatusOK)
        return CMOXResult::Of(recording.LastFailure(), recording.LastFailureText());
    return CMOXResult::Of(kCmdStatusErrorCopyingFiles, m_firstFailure.text, m_firstFailure.path);
}

CMOXResult CMOXGetRun::Run(CMOXComms& comms, const std::vector<CZQString>& items, const CMOXGetOptions& options,
                           CMOXProgressTarget* progress) {
    const uint8_t status = comms.ServerConnect(false);
    if (status != kCmdStatusOK) return CMOXResult::Of(status, comms.GetLastErrorMessage());
    CMOXCommsChannel channel(comms, progress, CMOXCommsChannel::kReceiving);
    CMOXResult result = Run(channel, items, options);
    comms.ServerDisconnect(false);
    return result;
}
