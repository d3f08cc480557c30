/*
 * Offers window operations such as full-screen switching, position and focus checks on plain Qt
 * widgets, resolving most widgets to their top-level window first. The notifier lets a caller
 * block until a full-screen change arrives: register for enter or exit before starting the change,
 * then wait. Its Watcher filters the window's events and runs the event loop by hand meanwhile.
 */
#include "gui/commands/NativeWindowUtils.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

namespace {

const char* const kFullScreenEnabledProperty = "vrFullScreenPrimary";

QWidget* WindowOf(QWidget* widget) { return widget ? widget->window() : nullptr; }

}  // namespace

void NativeWindowUtils::EnableNSWindowFullScreenMode(QWidget* widget) {
    if (QWidget* window = WindowOf(widget)) window->setProperty(kFullScreenEnabledProperty, true);
}

void NativeWindowUtils::DisableNSWindowFullScreenMode(QWidget* widget) {
    // A widget with a parent is ignored, so an embedded widget cannot take its surrounding window
    // out of full screen.
    if (!widget || widget->parent()) return;
    if (IsNSWindowFullScreen(widget)) ToggleNSWindowFullScreenMode(widget);
}

bool NativeWindowUtils::IsNSWindowFullScreen(QWidget* widget) {
    QWidget* window = WindowOf(widget);
    return window && window->isFullScreen();
}

void NativeWindowUtils::ToggleNSWindowFullScreenMode(QWidget* widget) {
    QWidget* window = WindowOf(widget);
    if (!window) return;
    // The exclusive or flips only the full-screen bit; a maximized flag survives, so leaving full
    // screen returns to the maximized state.
    window->setWindowState(window->windowState() ^ Qt::WindowFullScreen);
}

QPoint NativeWindowUtils::GetNSWindowPosition(QWidget* widget) {
    QWidget* window = WindowOf(widget);
    // Before the native window exists there is no real position. The (0, 0) returned then looks
    // the same as a window at the origin.
    if (!window || !window->testAttribute(Qt::WA_WState_Created)) return QPoint(0, 0);
    return window->frameGeometry().topLeft();
}

bool NativeWindowUtils::AreAnyUnknownWindowsOpen() {
    QWindow* keyWindow = QGuiApplication::focusWindow();
    QWidget* active = QApplication::activeWindow();
    QWindow* activeHandle = active ? active->windowHandle() : nullptr;
    // True only when the focused window and the active widget's window both exist and differ;
    // either one missing gives false.
    return keyWindow && activeHandle && keyWindow != activeHandle;
}

// The two false arguments make Qt adopt the existing handle without initializing its geometry or
// destroying an old window.
NativeWindowUtils::NativeWindowProxy::NativeWindowProxy(WId handle) : QWidget(nullptr) { create(handle, false, false); }

void NativeWindowUtils::SendNativeClose(NativeWindowProxy* proxy) {
    if (proxy) proxy->close();
}

// Watches one window for the awaited full-screen state.
class VRCocoaFullScreenNotifier::Watcher : public QObject {
public:
    void Register(QWidget* widget, bool enter) {
        // Takes the filter off the previously registered window, so one window at most is watched.
        Unregister();
        m_window = WindowOf(widget);
        m_enter = enter;
        if (m_window) m_window->installEventFilter(this);
    }
    void Unregister() {
        if (m_window) m_window->removeEventFilter(this);
        m_window = nullptr;
    }
    // No window, or one destroyed meanwhile, counts as reached, so Wait cannot hang on it.
    bool Reached() const { return !m_window || m_window->isFullScreen() == m_enter; }
    void Wait() {
        // Each round processes what is pending; a round that brings no state
        // change means none is coming.
        while (m_window && !Reached()) {
            m_changed = false;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QCoreApplication::sendPostedEvents();
            // Wait can thus end without the awaited state. It also ends the registration, so a
            // second Wait returns at once.
            if (!m_changed) break;
        }
        Unregister();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::WindowStateChange) m_changed = true;
        // Only observes; returning false lets the window handle the event itself.
        return false;
    }

private:
    QPointer<QWidget> m_window;
    bool m_enter = true;
    bool m_changed = false;
};

VRCocoaFullScreenNotifier::VRCocoaFullScreenNotifier() : m_watcher(new Watcher) {}

VRCocoaFullScreenNotifier::~VRCocoaFullScreenNotifier() { m_watcher->Unregister(); }

void VRCocoaFullScreenNotifier::RegisterForFullScreenEnter(QWidget* widget) { m_watcher->Register(widget, true); }

void VRCocoaFullScreenNotifier::RegisterForFullScreenExit(QWidget* widget) { m_watcher->Register(widget, false); }

// The argument is ignored: the wait concerns the window given at registration.
void VRCocoaFullScreenNotifier::WaitUntilNotificationDelivered(QWidget*) { m_watcher->Wait(); }
