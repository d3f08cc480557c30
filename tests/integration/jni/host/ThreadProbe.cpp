// Part of the dialog closer library the stand-in Java host loads first: it
// tells the host on which threads the integration library did its work.
// Every event Qt delivers to a widget (the parent widget and the dialogs of
// an operation) or to a connection context (made by an initialisation) is
// noted with the native id of the thread it was delivered on. The host
// reads the ids around each call through the natives of TMOXJavaHost.
#include <jni.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <atomic>
#include <mutex>
#include <set>
#include <vector>

namespace {

std::mutex g_lock;
std::set<jlong> g_seen;
std::atomic<jlong> g_applicationThread{0};
std::atomic<QThread*> g_applicationQThread{nullptr};
// The native id of the last context's thread: the application's, -2 for another, 0 before any.
std::atomic<jlong> g_contextThread{0};

jlong ThreadId() { return static_cast<jlong>(::syscall(SYS_gettid)); }

bool Note(void** data) {
    auto* receiver = static_cast<QObject*>(data[0]);
    if (!receiver) return false;
    const bool context = receiver->inherits("CConnectionContext");
    if (context) g_contextThread = receiver->thread() == g_applicationQThread.load() ? g_applicationThread.load() : -2;
    if (context || receiver->isWidgetType()) {
        std::lock_guard<std::mutex> hold(g_lock);
        g_seen.insert(ThreadId());
    }
    return false;  // the event goes on as usual
}

const bool g_registered = QInternal::registerCallback(QInternal::EventNotifyCallback, &Note);

// Runs in the hosted application's constructor, on its thread.
void NoteApplicationThread() {
    g_applicationThread = ThreadId();
    g_applicationQThread = QThread::currentThread();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(NoteApplicationThread)

extern "C" {

JNIEXPORT jlong JNICALL Java_TMOXJavaHost_probeCurrentThread(JNIEnv*, jclass) { return ThreadId(); }

JNIEXPORT jlong JNICALL Java_TMOXJavaHost_probeApplicationThread(JNIEnv*, jclass) {
    return g_registered ? g_applicationThread.load() : -1;
}

JNIEXPORT jlong JNICALL Java_TMOXJavaHost_probeContextThread(JNIEnv*, jclass) { return g_contextThread.load(); }

// The threads seen since the last call, and forgotten.
JNIEXPORT jlongArray JNICALL Java_TMOXJavaHost_probeTakeSeen(JNIEnv* env, jclass) {
    std::vector<jlong> ids;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        ids.assign(g_seen.begin(), g_seen.end());
        g_seen.clear();
    }
    jlongArray array = env->NewLongArray(static_cast<jsize>(ids.size()));
    if (array && !ids.empty()) env->SetLongArrayRegion(array, 0, static_cast<jsize>(ids.size()), ids.data());
    return array;
}

}  // extern "C"
