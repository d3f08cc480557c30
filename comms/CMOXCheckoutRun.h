// CMOXCheckoutRun: one check-out, the same for every front end. Per item the
// transfer engine lists the server's files (or takes the caller's list),
// leaves out the cloaked repositories, settles the folders (asking about the
// missing ones when the front end asks), makes their metadata files and
// checks the files out in bundles, once; the front end only collects the
// options, answers the context's questions and shows its reports. The run
// hands back the files checked out and one result whose text was taken
// where the failure happened.
#pragma once

#include <vector>

#include "comms/CMOXResult.h"
#include "comms/CMOXRunFailures.h"
#include "comms/CMOXTransferEngine.h"

class CMOXComms;
class CMOXProgressTarget;

class CMOXCheckoutRun {
public:
    // The context's callbacks are told and asked as the engine goes.
    explicit CMOXCheckoutRun(CMOXTransferContext context);
    CMOXCheckoutRun(const CMOXCheckoutRun&) = delete;
    CMOXCheckoutRun& operator=(const CMOXCheckoutRun&) = delete;

    // Checks every item out (or the options' list) over the caller's
    // session. The status: 0; 76 when cancelled; else the status of the last
    // exchange that failed, with its reason; else 29 (a local failure or a
    // file the server refused) with the first such failure's text (and the
    // file it names, when one).
    CMOXResult Run(CMOXTransferChannel& channel, const std::vector<CZQString>& items,
                   const CMOXCheckoutOptions& options);
    // The same over the communications object's connection, held for the
    // run; with progress the bundles show their transfer, cancellable.
    CMOXResult Run(CMOXComms& comms, const std::vector<CZQString>& items, const CMOXCheckoutOptions& options,
                   CMOXProgressTarget* progress = nullptr);

    // The engine's report of every file checked out (kCheckedOut) and of
    // every one passed over as this user's already (kHeldCheckout), in order.
    const std::vector<CMOXTransferEvent>& CheckedOut() const { return m_checkedOut; }
    bool WasCancelled() const { return m_cancelled; }
    // The listing was ready (the options' listingReady said yes): before
    // that nothing was checked out. Without a listingReady: always.
    bool Started() const { return m_started; }

private:
    void Note(const CMOXTransferEvent& event);

    CMOXTransferContext m_context;
    std::vector<CMOXTransferEvent> m_checkedOut;
    bool m_cancelled = false;
    bool m_started = false;
    CMOXRunFailures m_failures;  // the texts of the failures as they came
};
