// CMOXRunFailures: what a get or a check-out run keeps of the engine's error
// reports, and the one result the run hands back from them: the status of
// the exchange that failed with the server's reason, or "Error copying
// files" with the first local failure's text and the file it names.
#pragma once

#include <cstdint>

#include "comms/CMOXResult.h"
#include "comms/CMOXTransferEngine.h"

class CMOXRecordingChannel;

class CMOXRunFailures {
public:
    void Clear() { m_firstFailure = m_memberRefusal = CMOXResult(); }
    // Keeps an error report's text (other reports are passed over); about:
    // the local file or folder the report names.
    void Note(const CMOXTransferEvent& event, const CZQString& about);
    // The run's result once the engine returned ok: 0; 76 when cancelled;
    // else the last refused member's status as a whole run's failure; else
    // the status of the last exchange that failed, with its reason; else 29
    // with the first failure's text.
    CMOXResult Result(bool ok, const CMOXTransferEngine& engine, const CMOXRecordingChannel& recording) const;

private:
    CMOXResult m_firstFailure;   // the first failure reported, local or a refused file
    CMOXResult m_memberRefusal;  // the last refused member of a bundle
};
