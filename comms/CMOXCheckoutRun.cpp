#include "comms/CMOXCheckoutRun.h"

#include <utility>

#include "comms/CMOXComms.h"
#include "comms/CMOXCommsChannel.h"
#include "records/MOXCmdStatus.h"

CMOXCheckoutRun::CMOXCheckoutRun(CMOXTransferContext context) : m_context(std::move(context)) {}

void CMOXCheckoutRun::Note(const CMOXTransferEvent& event) {
    switch (event.kind) {
        case CMOXTransferEvent::kCheckedOut:
        case CMOXTransferEvent::kHeldCheckout:
            m_checkedOut.push_back(event);
            break;
        case CMOXTransferEvent::kError:
        case CMOXTransferEvent::kServerError: {
            // The text without the line end the command line prints.
            CZQString text = event.text;
            text.TrimRightAscii("\r\n");
            // A refused check-out names its local file.
            const CZQString& about = event.file.IsEmpty() ? event.path : event.file;
            if (event.kind == CMOXTransferEvent::kServerError && event.outcome == CMOXTransferEvent::kSkipped)
                m_memberRefusal = CMOXResult::Of(event.status, text, about);
            if (m_firstFailure.text.IsEmpty())
                m_firstFailure = CMOXResult::Of(kCmdStatusErrorCopyingFiles, text, about);
            break;
        }
        default:
            break;
    }
}

CMOXResult CMOXCheckoutRun::Run(CMOXTransferChannel& channel, const std::vector<CZQString>& items,
                                const CMOXCheckoutOptions& options) {
    m_checkedOut.clear();
    m_cancelled = false;
    m_started = !options.listingReady;
    m_firstFailure = m_memberRefusal = CMOXResult();
    CMOXRecordingChannel recording(channel);
    CMOXTransferContext context = m_context;
    context.notify = [this](const CMOXTransferEvent& event) {
        Note(event);
        if (m_context.notify) m_context.notify(event);
    };
    CMOXCheckoutOptions run = options;
    if (options.listingReady)
        run.listingReady = [this, &options](const CMOXFileList& listing) {
            m_started = options.listingReady(listing);
            return m_started;
        };
    CMOXTransferEngine engine(recording, context);
    const bool ok = engine.Checkout(items, run);
    m_cancelled = engine.WasCancelled();
    if (ok) return CMOXResult();
    if (m_cancelled) return CMOXResult::Of(kCmdStatusCancelled);
    if (engine.LastMemberRefusal() != kCmdStatusOK)
        return CMOXResult::Of(engine.LastMemberRefusal(), m_memberRefusal.text, m_memberRefusal.path);
    if (recording.LastFailure() != kCmdStatusOK)
        return CMOXResult::Of(recording.LastFailure(), recording.LastFailureText());
    return CMOXResult::Of(kCmdStatusErrorCopyingFiles, m_firstFailure.text, m_firstFailure.path);
}

CMOXResult CMOXCheckoutRun::Run(CMOXComms& comms, const std::vector<CZQString>& items,
                                const CMOXCheckoutOptions& options, CMOXProgressTarget* progress) {
    const uint8_t status = comms.ServerConnect(false);
    if (status != kCmdStatusOK) return comms.ResultOf(status);
    CMOXCommsChannel channel(comms, progress, CMOXCommsChannel::kReceiving);
    CMOXResult result = Run(channel, items, options);
    comms.ServerDisconnect(false);
    return result;
}
