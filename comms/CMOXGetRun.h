// CMOXGetRun: one get, the same for every front end. Per item the transfer
// engine lists the server's files (by the options' basis), leaves out the
// cloaked repositories, makes the folders and their metadata files and
// places the files, once (files the caller has listed already go without
// a listing, in one bundle); the front end only collects the options, answers
// the context's questions and shows its reports. The run hands back each
// file's outcome and one result whose text was taken where the failure
// happened.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "comms/CMOXResult.h"
#include "comms/CMOXRunFailures.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/text/CZQString.h"

class CMOXComms;
class CMOXProgressTarget;

// What became of one local file in a get (the engine's kFile report).
struct CMOXGetFileResult {
    CZQString path;  // the local file
    CZQString version;
    CMOXTransferEvent::Outcome outcome = CMOXTransferEvent::kFetched;
    CZQString text;         // kUnableToDelete: the file system's reason
    bool unlisted = false;  // a file the metadata file listed that the repository no longer holds
};

class CMOXGetRun {
public:
    // The context's callbacks are told and asked as the engine goes.
    explicit CMOXGetRun(CMOXTransferContext context);
    CMOXGetRun(const CMOXGetRun&) = delete;
    CMOXGetRun& operator=(const CMOXGetRun&) = delete;

    // Gets every item (a file or repository named below the options'
    // repository, "/" for all of it) over the caller's session. The status:
    // 0; 76 when cancelled; else the status of the last exchange that
    // failed, with the server's reason; else 29 (a local failure or a file
    // the server refused) with the first such failure's text (and the file
    // or folder it names, when the engine gave one).
    CMOXResult Run(CMOXTransferChannel& channel, const std::vector<CZQString>& items, const CMOXGetOptions& options);
    // The same over the communications object's connection, held for the
    // run; with progress the bundles show their transfer, cancellable.
    CMOXResult Run(CMOXComms& comms, const std::vector<CZQString>& items, const CMOXGetOptions& options,
                   CMOXProgressTarget* progress = nullptr);
    // Gets files the caller listed already, of any branches and
    // repositories, in one bundle (CMOXTransferEngine::GetListed); Outcomes
    // then tells what became of each. The status as above.
    CMOXResult Run(CMOXTransferChannel& channel, const std::vector<CMOXListedFile>& files,
                   const CMOXGetOptions& options);
    CMOXResult Run(CMOXComms& comms, const std::vector<CMOXListedFile>& files, const CMOXGetOptions& options,
                   CMOXProgressTarget* progress = nullptr);

    // The outcome of each file reported, in order; empty after a run told
    // not to keep them (a front end that shows each report as it comes needs
    // no list growing with the tree).
    const std::vector<CMOXGetFileResult>& Files() const { return m_files; }
    void SetKeepFiles(bool keep) { m_keepFiles = keep; }
    bool WasCancelled() const { return m_cancelled; }
    // An item matched no file (reported as kNotFound; the others were got).
    bool ItemNotFound() const { return m_itemNotFound; }
    // Of a run over listed files: one outcome per file, in their order.
    const std::vector<CMOXListedOutcome>& Outcomes() const { return m_outcomes; }
    // Outcomes of a run over count files that never started (they are not
    // one per file): every file gets the run's result.
    static void EveryFileGets(const CMOXResult& result, size_t count,
                              std::vector<CMOXListedOutcome>& outcomes);

private:
    void Note(const CMOXTransferEvent& event);
    // The run with the engine doing what get says.
    CMOXResult RunEngine(CMOXTransferChannel& channel, const std::function<bool(CMOXTransferEngine&)>& get);
    CMOXResult OverComms(CMOXComms& comms, CMOXProgressTarget* progress,
                         const std::function<CMOXResult(CMOXTransferChannel&)>& run);

    CMOXTransferContext m_context;
    std::vector<CMOXGetFileResult> m_files;
    bool m_keepFiles = true;
    bool m_cancelled = false;
    bool m_itemNotFound = false;
    CMOXRunFailures m_failures;  // the texts of the failures as they came
    std::vector<CMOXListedOutcome> m_outcomes;
};
