/*
 * Puts override cursors on Qt's application-wide stack and takes them off again. The guard counts
 * its own pushes and pops that many when destroyed. The wait-cursor singleton keeps no count, so a
 * restore may follow only a set that returned true.
 */
#include "gui/framework/dialogs/CVRChangeCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace {

bool OnApplicationThread() {
    // instance() is null until an application exists; qobject_cast passes the null on, and the &&
    // then stops before app->thread() is reached.
    QCoreApplication* app = QCoreApplication::instance();
    return qobject_cast<QGuiApplication*>(app) && QThread::currentThread() == app->thread();
}

}  // namespace

CVRChangeCursor::CVRChangeCursor(Qt::CursorShape shape) { SetOverrideCursor(shape); }

CVRChangeCursor::~CVRChangeCursor() {
    for (; m_count > 0; --m_count) QGuiApplication::restoreOverrideCursor();
}

void CVRChangeCursor::SetOverrideCursor(Qt::CursorShape shape) {
    QGuiApplication::setOverrideCursor(QCursor(shape));
    ++m_count;
}

void CVRChangeCursor::UnsetOverrideCursor() {
    if (m_count <= 0) return;
    QGuiApplication::restoreOverrideCursor();
    --m_count;
}

CVRApplicationWaitCursor& CVRApplicationWaitCursor::Instance() {
    static CVRApplicationWaitCursor cursor;
    return cursor;
}

bool CVRApplicationWaitCursor::IsOverrideActive() const {
    return OnApplicationThread() && QGuiApplication::overrideCursor() != nullptr;
}

bool CVRApplicationWaitCursor::SetWaitCursor() {
    if (!OnApplicationThread()) return false;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    return true;
}

void CVRApplicationWaitCursor::RestoreOverrideCursor() {
    if (OnApplicationThread()) QGuiApplication::restoreOverrideCursor();
}
