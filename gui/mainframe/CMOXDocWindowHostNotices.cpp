// The main window's notices as its host connects them for the windows that
// know it only as MOXMainWindowHost: each the window's own signal, ending with
// the receiver.
#include "gui/mainframe/CMOXDocWindow.h"

// Connects a caller's callback to one of the window's signals and hands back the connection. The
// receiver is the context object of the connect, so Qt drops the connection when the receiver is
// destroyed, and for a receiver living in another thread the callback runs in that thread's event
// loop. The returned handle lets a caller disconnect earlier, while the receiver lives on.
QMetaObject::Connection CMOXDocWindow::OnStatusBarLoginText(QObject* receiver,
                                                            std::function<void(const QString&)> slot) {
    return connect(this, &CMOXDocWindow::signalUpdateStatusBarLoginText, receiver, std::move(slot));
}

QMetaObject::Connection CMOXDocWindow::OnStatusBarMessage(QObject* receiver, std::function<void(const QString&)> slot) {
    return connect(this, &CMOXDocWindow::signalShowStatusBarMessage, receiver, std::move(slot));
}

QMetaObject::Connection CMOXDocWindow::OnSourceViewStatusBarsShown(QObject* receiver, std::function<void(bool)> slot) {
    return connect(this, &CMOXDocWindow::signalShowSourceViewStatusBars, receiver, std::move(slot));
}

QMetaObject::Connection CMOXDocWindow::OnUpdatesEnabled(QObject* receiver, std::function<void(bool)> slot) {
    return connect(this, &CMOXDocWindow::signalSetUpdatesEnabled, receiver, std::move(slot));
}

// SetDefaultHistoryColumnSettings hands the new layout to the document before it emits this
// signal, so a slot that reads the shared layout from the document here finds the new one.
QMetaObject::Connection CMOXDocWindow::OnRestoreHistoryColumns(QObject* receiver, std::function<void()> slot) {
    return connect(this, &CMOXDocWindow::signalRestoreHistoryColumns, receiver, std::move(slot));
}

QMetaObject::Connection CMOXDocWindow::OnIssueTrackingInfoChanged(QObject* receiver, std::function<void()> slot) {
    return connect(this, &CMOXDocWindow::signalUpdateIssueTrackingInfo, receiver, std::move(slot));
}

QMetaObject::Connection CMOXDocWindow::OnServerDisconnect(QObject* receiver, std::function<void(CmdStatus)> slot) {
    return connect(this, &CMOXDocWindow::signalServerDisconnect, receiver, std::move(slot));
}

QMetaObject::Connection CMOXDocWindow::OnServerReconnect(QObject* receiver, std::function<void()> slot) {
    return connect(this, &CMOXDocWindow::signalServerReconnect, receiver, std::move(slot));
}
