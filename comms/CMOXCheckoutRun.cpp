/*
 * Wraps one engine check-out so that each event passes through Note before the caller's own
 * notify; the result is then drawn from the noted failures, the engine and the recording channel.
 * The connection overload only puts a connect and a disconnect around the channel overload.
 */
#include "comms/CMOXCheckoutRun.h"

#include <utility>

#include "comms/CMOXComms.h"
#include "comms/CMOXCommsChannel.h"
#include "records/MOXCmdStatus.h"

CMOXCheckoutRun::CMOXCheckoutRun(CMOXTransferContext context) : m_context(std::move(context)) {}

void CMOXCheckoutRun::Note(const CMOXTransferEvent& event) {
    if (event.kind == CMOXTransferEvent::kCheckedOut || event.kind == CMOXTransferEvent::kHeldCheckout)
        m_checkedOut.push_back(event);
    // A refused check-out names its local file.
    m_failures.Note(event, event.file.IsEmpty() ? event.path : event.file);
}

CMOXResult CMOXCheckoutRun::Run(CMOXTransferChannel& channel, const std::vector<CZQString>& items,
                                const CMOXCheckoutOptions& options) {
    m_checkedOut.clear();
    m_cancelled = false;
    // Without a listingReady the run counts as started at once; with one it stays false until that
    // callback answers yes, so a failure while listing leaves it false.
    m_started = !options.listingReady;
    m_failures.Clear();
    CMOXRecordingChannel recording(channel);
    // A copy, because the wrapper below calls m_context.notify: set on the member itself, it would
    // call itself without end.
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
    return m_failures.Result(ok, engine, recording);
}

CMOXResult CMOXCheckoutRun::Run(CMOXComms& comms, const std::vector<CZQString>& items,
                                const CMOXCheckoutOptions& options, CMOXProgressTarget* progress) {
    const uint8_t status = comms.ServerConnect(false);
    if (status != kCmdStatusOK) return comms.ResultOf(status);
    CMOXCommsChannel channel(comms, progress, CMOXCommsChannel::kReceiving);
    CMOXResult result = Run(channel, items, options);
    // The result is already held by value, so disconnecting cannot change its status or text.
    comms.ServerDisconnect(false);
    return result;
}
