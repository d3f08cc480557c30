/*
 * Runs a get through a transfer engine and gathers its result, the failures noted on the way and,
 * if wanted, a record per file. Each Run ends in RunEngine, which resets the state of the previous
 * run, listens to the engine's events and passes them on to the caller's notify. The CMOXComms
 * forms wrap the channel forms in a connect and a disconnect.
 */
#include "comms/CMOXGetRun.h"

#include <memory>
#include <utility>

#include "comms/CMOXComms.h"
#include "comms/CMOXCommsChannel.h"
#include "records/MOXCmdStatus.h"

CMOXGetRun::CMOXGetRun(CMOXTransferContext context) : m_context(std::move(context)) {}

void CMOXGetRun::Note(const CMOXTransferEvent& event) {
    m_failures.Note(event, event.path);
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
        default:
            break;
    }
}

CMOXResult CMOXGetRun::RunEngine(CMOXTransferChannel& channel,
                                 const std::function<bool(CMOXTransferEngine&)>& get) {
    m_files.clear();
    m_outcomes.clear();
    m_cancelled = m_itemNotFound = false;
    m_failures.Clear();
    CMOXRecordingChannel recording(channel);
    CMOXTransferContext context = m_context;
    // Only the local copy of the context gets this wrapper. Set in m_context, it would replace the
    // caller's notify and end up calling itself.
    context.notify = [this](const CMOXTransferEvent& event) {
        // A file's line, of which nothing is kept, goes straight on.
        if (event.kind != CMOXTransferEvent::kFile || m_keepFiles) Note(event);
        if (m_context.notify) m_context.notify(event);
    };
    CMOXTransferEngine engine(recording, context);
    const bool ok = get(engine);
    // The engine is local, so its flags are copied to members before it goes away.
    m_cancelled = engine.WasCancelled();
    m_itemNotFound = engine.ItemNotFound();
    return m_failures.Result(ok, engine, recording);
}

CMOXResult CMOXGetRun::OverComms(CMOXComms& comms, CMOXProgressTarget* progress,
                                 const std::function<CMOXResult(CMOXTransferChannel&)>& run) {
    const uint8_t status = comms.ServerConnect(false);
    // The engine never ran, so the result is made from the connection's own status and message,
    // and there is nothing to disconnect.
    if (status != kCmdStatusOK) return CMOXResult::Of(status, comms.GetLastErrorMessage());
    CMOXCommsChannel channel(comms, progress, CMOXCommsChannel::kReceiving);
    CMOXResult result = run(channel);
    comms.ServerDisconnect(false);
    return result;
}

CMOXResult CMOXGetRun::Run(CMOXTransferChannel& channel, const std::vector<CZQString>& items,
                           const CMOXGetOptions& options) {
    return RunEngine(channel, [&](CMOXTransferEngine& engine) { return engine.Get(items, options); });
}

CMOXResult CMOXGetRun::Run(CMOXComms& comms, const std::vector<CZQString>& items,
                           const CMOXGetOptions& options, CMOXProgressTarget* progress) {
    return OverComms(comms, progress,
                     [&](CMOXTransferChannel& channel) { return Run(channel, items, options); });
}

CMOXResult CMOXGetRun::Run(CMOXTransferChannel& channel, const std::vector<CMOXListedFile>& files,
                           const CMOXGetOptions& options) {
    return RunEngine(
        channel, [&](CMOXTransferEngine& engine) { return engine.GetListed(files, options, m_outcomes); });
}

CMOXResult CMOXGetRun::Run(CMOXComms& comms, const std::vector<CMOXListedFile>& files,
                           const CMOXGetOptions& options, CMOXProgressTarget* progress) {
    // RunEngine also clears these, but it is not reached when the connection fails. Three outcomes
    // left from an earlier run would then match a new list of three files and be taken for its
    // answers.
    m_outcomes.clear();
    CMOXResult result = OverComms(comms, progress,
                                  [&](CMOXTransferChannel& channel) { return Run(channel, files, options); });
    // Without a connection no file was got.
    EveryFileGets(result, files.size(), m_outcomes);
    return result;
}

void CMOXGetRun::EveryFileGets(const CMOXResult& result, size_t count,
                               std::vector<CMOXListedOutcome>& outcomes) {
    // A full set of outcomes is kept as the engine gave it. Any other size is replaced as a whole:
    // with 2 outcomes for 3 files, all 3 get the run's status and text, so the caller can still
    // match outcomes to files by index.
    if (outcomes.size() == count) return;
    outcomes.assign(count, CMOXListedOutcome());
    for (CMOXListedOutcome& outcome : outcomes) {
        outcome.status = result.status;
        outcome.text = result.text;
    }
}
