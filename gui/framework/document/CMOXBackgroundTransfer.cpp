/*
 * Runs a transfer on a worker thread while the interface thread stays in a nested event loop, so
 * that windows repaint and Cancel works. The worker reaches the interface through m_receiver:
 * OnInterface waits for an answer, PostToInterface does not. Target sends progress calls along
 * these two ways, and Wrap does the same for a context's callbacks. Two process-wide atomics, the
 * number of runs and whether the worker is waiting, decide who may use the connection. The object
 * must be constructed on the interface thread, since m_receiver belongs to the thread that creates
 * it.
 */
#include "gui/framework/document/CMOXBackgroundTransfer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

#include <thread>
#include <type_traits>

#include "comms/CMOXComms.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "records/MOXCmdStatus.h"

namespace {

std::atomic<int> g_runs{0};
// The worker waits for the interface thread's answer: the connection is the
// interface thread's for that long.
std::atomic<bool> g_workerWaits{false};

// False as well when there is no application object.
bool OnInterfaceThread() {
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace

// The progress target of the worker's exchanges: every call goes to the
// dialog on the interface thread, with the transfer fields the
// communications layer wrote here; Stop answers at once.
class CMOXBackgroundTransfer::Target : public CMOXProgressTarget {
public:
    // Starts from the dialog's own settings; otherwise the first Post would overwrite them with
    // this object's initial values.
    Target(CMOXBackgroundTransfer& run, CVRProgressDlg& dialog) : m_run(run), m_dialog(dialog) {
        m_cancellable = dialog.m_cancellable;
        m_transferDirection = dialog.m_transferDirection;
        m_showByteCounts = dialog.m_showByteCounts;
        m_byteCountChoiceMade = dialog.m_byteCountChoiceMade;
    }

    void SetLabelText(const CZQString& text) override {
        Post([text](CVRProgressDlg& dialog) { dialog.SetLabelText(text); });
    }
    void SetFileTransferProgress(const CZQString& text) override {
        Post([text](CVRProgressDlg& dialog) { dialog.SetFileTransferProgress(text); });
    }
    int Minimum() const override { return Ask([](CVRProgressDlg& dialog) { return dialog.Minimum(); }); }
    int Maximum() const override { return Ask([](CVRProgressDlg& dialog) { return dialog.Maximum(); }); }
    int Value() const override { return Ask([](CVRProgressDlg& dialog) { return dialog.Value(); }); }
    void SetRange(int low, int high) override {
        Post([low, high](CVRProgressDlg& dialog) { dialog.SetRange(low, high); });
    }
    void SetValue(int value) override {
        Post([value](CVRProgressDlg& dialog) { dialog.SetValue(value); });
    }
    bool WasCancelled() const override {
        // The stop flag is tested first, so a stopped worker need not wait for the interface
        // thread.
        return m_run.WasStopped() || Ask([](CVRProgressDlg& dialog) { return dialog.WasCancelled(); });
    }
    bool IsVisible() const override { return Ask([](CVRProgressDlg& dialog) { return dialog.IsVisible(); }); }
    void Show() override {
        Post([](CVRProgressDlg& dialog) { dialog.Show(); });
    }

private:
    // The fields the dialog's display reads, as the layer set them here.
    struct Fields {
        bool cancellable;
        int16_t direction;
        bool byteCounts, choiceMade;
    };
    Fields Current() const { return {m_cancellable, m_transferDirection, m_showByteCounts, m_byteCountChoiceMade}; }
    static void Apply(const Fields& fields, CVRProgressDlg& dialog) {
        dialog.m_cancellable = fields.cancellable;
        dialog.m_transferDirection = fields.direction;
        dialog.m_showByteCounts = fields.byteCounts;
        dialog.m_byteCountChoiceMade = fields.choiceMade;
    }
    // The fields are copied at the time of the call, so the interface thread never reads them
    // while the worker changes them, and each step shows the values it was sent with. The dialog
    // must outlive the queued calls.
    void Post(std::function<void(CVRProgressDlg&)> call) {
        CVRProgressDlg* dialog = &m_dialog;
        const Fields fields = Current();
        m_run.PostToInterface([dialog, fields, call] {
            Apply(fields, *dialog);
            call(*dialog);
        });
    }
    // The lambda may write to the local answer by reference because OnInterface returns only after
    // the call has run. Steps posted earlier go to the same receiver and are delivered first, so
    // Value sees a SetValue sent before it.
    template <typename Call>
    std::invoke_result_t<Call, CVRProgressDlg&> Ask(Call call) const {
        std::invoke_result_t<Call, CVRProgressDlg&> answer{};
        m_run.OnInterface([&] { answer = call(m_dialog); });
        return answer;
    }

    CMOXBackgroundTransfer& m_run;
    CVRProgressDlg& m_dialog;
};

CMOXBackgroundTransfer::CMOXBackgroundTransfer(CMOXComms& comms, CVRProgressDlg* progress)
    : m_comms(comms), m_progress(progress), m_receiver(new QObject) {
    if (progress) m_target = std::make_unique<Target>(*this, *progress);
}

CMOXBackgroundTransfer::~CMOXBackgroundTransfer() = default;

bool CMOXBackgroundTransfer::Running() { return g_runs > 0; }

// During a run the interface thread is kept off the connection, except while the worker waits in
// OnInterface: a callback being answered there may then use it. Code on other threads, the worker
// included, always gets true.
bool CMOXBackgroundTransfer::MayUseConnection() { return !Running() || !OnInterfaceThread() || g_workerWaits; }

CMOXProgressTarget* CMOXBackgroundTransfer::Progress() { return m_target.get(); }

void CMOXBackgroundTransfer::OnInterface(const std::function<void()>& call) {
    // A blocking queued call to the thread it is made from would wait for itself, so on the
    // interface thread the call is made directly.
    if (OnInterfaceThread()) {
        call();
        return;
    }
    g_workerWaits = true;
    QMetaObject::invokeMethod(m_receiver.get(), call, Qt::BlockingQueuedConnection);
    g_workerWaits = false;
}

void CMOXBackgroundTransfer::PostToInterface(std::function<void()> call) {
    if (OnInterfaceThread()) {
        call();
        return;
    }
    QMetaObject::invokeMethod(m_receiver.get(), std::move(call), Qt::QueuedConnection);
}

namespace {

// A callback of the context answered on the interface thread.
template <typename R, typename... A>
std::function<R(A...)> Across(CMOXBackgroundTransfer& run, const std::function<R(A...)>& call) {
    // An empty callback stays empty, so a test for its presence gives the same answer on the
    // wrapped context.
    if (!call) return call;
    return [&run, call](A... args) -> R {
        // A void callback has no answer to store, so it needs a branch of its own.
        if constexpr (std::is_void_v<R>) {
            run.OnInterface([&] { call(args...); });
        } else {
            R answer{};
            run.OnInterface([&] { answer = call(args...); });
            return answer;
        }
    };
}

}  // namespace

// Members not named here are carried over by the copy. The wrapped callbacks keep a reference to
// this object, which must outlive the returned context.
CMOXTransferContext CMOXBackgroundTransfer::Wrap(const CMOXTransferContext& context) {
    CMOXTransferContext wrapped = context;
    wrapped.notify = Across(*this, context.notify);
    wrapped.ask = Across(*this, context.ask);
    wrapped.askCheckedOut = Across(*this, context.askCheckedOut);
    wrapped.askAbout = Across(*this, context.askAbout);
    wrapped.askLocal = Across(*this, context.askLocal);
    wrapped.askCreateFolder = Across(*this, context.askCreateFolder);
    wrapped.mayGetRepository = Across(*this, context.mayGetRepository);
    const std::function<bool()> cancelled = Across(*this, context.cancelled);
    // Set even when the context has no cancelled callback, so that Stop is still noticed; that
    // callback is asked only while the flag is clear.
    wrapped.cancelled = [this, cancelled] { return m_stopped || (cancelled && cancelled()); };
    return wrapped;
}

void CMOXBackgroundTransfer::Stop() {
    // The flag is set before the interrupt, so a worker whose exchange breaks off already finds
    // it.
    m_stopped = true;
    m_comms.RequestInterrupt();
}

CMOXResult CMOXBackgroundTransfer::Run(const std::function<CMOXResult()>& work) {
    // Off the interface thread, or without an application, the work runs in place: no thread, no
    // loop, and the stop flag keeps its value.
    if (!QCoreApplication::instance() || !OnInterfaceThread()) return work();
    m_stopped = false;
    // An interrupt left over from earlier must not end this run; the clearing after the run
    // likewise keeps a late Stop from hitting the next exchange.
    m_comms.ClearInterrupt();
    QMetaObject::Connection stop;
    if (m_progress) stop = QObject::connect(m_progress, &QProgressDialog::canceled, m_receiver.get(), [this] { Stop(); });
    QEventLoop loop;
    CMOXResult result;
    ++g_runs;
    // The worker writes result and refers to loop, so both are declared before it and it is joined
    // before they go. An exception leaving work would end the process.
    std::thread worker([&] {
        result = work();
        // Queued, not called directly: a quit before exec has begun would be lost, and the loop
        // would then never end.
        QMetaObject::invokeMethod(m_receiver.get(), [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::AllEvents);
    // After the join, result can be read without a lock.
    worker.join();
    // The progress steps the worker sent last.
    QCoreApplication::sendPostedEvents(m_receiver.get(), QEvent::MetaCall);
    // Lowered only after the last steps are delivered, so Running still holds while they update
    // the dialog.
    --g_runs;
    QObject::disconnect(stop);
    m_comms.ClearInterrupt();
    // Work that succeeded in spite of a stop keeps its result; only a failure after a stop is
    // reported as cancelled.
    if (m_stopped && !result.Ok()) result = CMOXResult::Of(kCmdStatusCancelled, CZQString("Operation cancelled."));
    return result;
}
