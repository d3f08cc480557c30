// Window glue on Qt: full-screen mode of a window (enable, leave, query,
// toggle), a window's position, whether a window Qt's widgets do not own has
// the keyboard, a widget over a foreign window handle that can be closed,
// and VRCocoaFullScreenNotifier, which lets a caller wait until a window has
// entered or left full screen.
//
// Full screen is showFullScreen and the state before it. The notifier
// always reports: the awaited change arriving, the window already in the
// awaited state, the window going away, or pending events processed without
// any further change (nothing else will come) each end the wait, so a wait
// on a window that never changes state returns.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace NativeWindowUtils {

// Marks the window as able to enter full screen (the flag replaces any
// earlier value).
void EnableNSWindowFullScreenMode(QWidget* widget);
// A top-level widget (no parent object) in full screen leaves it; any other
// widget, or one not in full screen, is left alone.
void DisableNSWindowFullScreenMode(QWidget* widget);
bool IsNSWindowFullScreen(QWidget* widget);
// Enters full screen, or leaves it to the state before.
void ToggleNSWindowFullScreenMode(QWidget* widget);
// The window's frame position; (0, 0) without a window.
QPoint GetNSWindowPosition(QWidget* widget);
// True when the window with the keyboard is not the active widget window.
bool AreAnyUnknownWindowsOpen();

// A widget made over a foreign window handle.
class NativeWindowProxy : public QWidget {
    Q_OBJECT

public:
    explicit NativeWindowProxy(WId handle);
};
void SendNativeClose(NativeWindowProxy* proxy);

}  // namespace NativeWindowUtils

class VRCocoaFullScreenNotifier {
public:
    VRCocoaFullScreenNotifier();
    virtual ~VRCocoaFullScreenNotifier();

    void RegisterForFullScreenEnter(QWidget* widget);
    void RegisterForFullScreenExit(QWidget* widget);
    // Processes events until the registered change has been reported.
    void WaitUntilNotificationDelivered(QWidget* widget);

private:
    class Watcher;
    std::unique_ptr<Watcher> m_watcher;
};
