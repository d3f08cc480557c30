// CMOXBackgroundTransfer: a transfer over the document's connection run on a
// thread of its own, so that the interface thread never waits on the
// network. The interface thread turns an event loop until the run ends: the
// progress dialog repaints, and its Stop (or Escape) is answered at once: the
// run counts as cancelled and the connection's wait ends (CMOXComms::
// RequestInterrupt), so an exchange stalled on the server ends then and there
// and the next command connects again.
//
//   Wrap(context): each question and report of the caller's context, and the
//   progress target, reach the interface thread (the worker waits for the
//   answer; progress steps go on without waiting)
//   -> Run(work): the worker runs work -> the loop ends with the worker
//   -> the result, "Operation cancelled." (76) once Stop was pressed.
//
// While the worker runs and waits for no answer the interface thread must
// not use the connection: Running() tells the timers, and MayUseConnection()
// the document's connect.
//
// GUI thread only; one run at a time.
#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

#include "comms/CMOXResult.h"
#include "comms/CMOXTransferEngine.h"

class CMOXComms;
class CMOXProgressTarget;
class CVRProgressDlg;

class CMOXBackgroundTransfer {
public:
    // progress: the run's dialog, whose Stop ends it; may be null (nothing
    // then stops the run but the server).
    CMOXBackgroundTransfer(CMOXComms& comms, CVRProgressDlg* progress);
    ~CMOXBackgroundTransfer();
    CMOXBackgroundTransfer(const CMOXBackgroundTransfer&) = delete;
    CMOXBackgroundTransfer& operator=(const CMOXBackgroundTransfer&) = delete;

    // The caller's context with every callback answered on the interface
    // thread; cancelled is also true once Stop was pressed.
    CMOXTransferContext Wrap(const CMOXTransferContext& context);
    // The target the work hands the communications layer (null without a
    // progress dialog).
    CMOXProgressTarget* Progress();
    CMOXResult Run(const std::function<CMOXResult()>& work);
    bool WasStopped() const { return m_stopped; }

    // Runs call on the interface thread and waits for it (at once when
    // already there).
    void OnInterface(const std::function<void()>& call);
    // The same without waiting; the call runs before the run ends.
    void PostToInterface(std::function<void()> call);

    // A run is under way (the timers leave the connection alone).
    static bool Running();
    // False on the interface thread while a worker uses the connection.
    static bool MayUseConnection();

private:
    class Target;
    void Stop();

    CMOXComms& m_comms;
    CVRProgressDlg* m_progress;
    std::unique_ptr<QObject> m_receiver;  // of the calls the worker sends
    std::unique_ptr<Target> m_target;
    std::atomic<bool> m_stopped{false};
};
