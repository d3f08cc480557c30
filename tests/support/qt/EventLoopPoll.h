// Steps a test takes from the event loop once a state holds, however long
// a loaded machine takes to reach it: on a popup menu that a call about to
// be made opens and runs its own event loop in, on a window once it is
// idle again. The state is asked every few milliseconds; past the bound
// the step runs without it (and the test's own checks then fail), so no
// test waits for ever. The step's timer belongs to a context object and
// goes with it, so that a step never runs after what it uses is gone.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace tmoxqtest {

constexpr int kStateBoundMs = 20000;

// Runs act(true) from the event loop once ready() holds, or act(false) once
// boundMs passed without it; both while context lives.
inline void WhenFromTheEventLoop(QObject* context, std::function<bool()> ready, std::function<void(bool)> act,
                                 int boundMs = kStateBoundMs) {
    auto* timer = new QTimer(context);
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    timer->setInterval(2);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, ready, act, since, boundMs] {
        const bool now = ready();
        if (!now && since->elapsed() < boundMs) return;
        timer->stop();
        timer->deleteLater();
        act(now);
    });
    timer->start();
}

// Waits until the event loop has run what was left for it before the call
// (the events posted and the zero-time timers started): after it, work that
// a change hands to the next turn of the loop is done. Whether it came
// within the bound.
inline bool AfterQueuedWork(int boundMs = kStateBoundMs) {
    bool reached = false;
    // A timer of zero time, not a posted call: such timers fire in the order
    // they were started, after the events posted before them.
    QTimer marker;
    marker.setSingleShot(true);
    QObject::connect(&marker, &QTimer::timeout, [&reached] { reached = true; });
    marker.start(0);
    return QTest::qWaitFor([&reached] { return reached; }, boundMs);
}

// The popup menu open now, or null.
inline QMenu* OpenPopupMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// Runs act on the popup menu once one is open (the menu a call made next
// shows), or with null past the bound; while context lives.
inline void OnPopupMenu(QObject* context, std::function<void(QMenu*)> act, int boundMs = kStateBoundMs) {
    WhenFromTheEventLoop(
        context, [] { return OpenPopupMenu() != nullptr; }, [act](bool) { act(OpenPopupMenu()); }, boundMs);
}

}  // namespace tmoxqtest
