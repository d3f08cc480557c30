#include "integration/jni/CMOXMainThreadBridge.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <atomic>
#include <future>

#include "integration/core/QtInitCapsule.h"
#include "jnicommon/JniCommon.h"

namespace tmoxjni {

namespace {
std::atomic<bool> g_shutdownAsked{false};
}  // namespace

CMOXMainThreadBridge& CMOXMainThreadBridge::Instance() {
    static CMOXMainThreadBridge bridge;
    return bridge;
}

CMOXMainThreadBridge::CMOXMainThreadBridge() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        m_context = new QObject;
        m_context->moveToThread(app->thread());
        return;
    }
    m_owned = true;
    std::promise<QObject*> ready;
    std::future<QObject*> started = ready.get_future();
    m_thread = std::thread([this, &ready] {
        // The hosted application, made and owned here: it lives on this
        // thread until Shutdown, whatever the adapters' own capsules do.
        QtInitCapsule hosted;
        hosted.init(true);
        // The loop runs until Shutdown: closing the last dialog a host call
        // showed must not end it (and every call after it).
        if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            gui->setQuitOnLastWindowClosed(false);
        auto* context = new QObject;
        ready.set_value(context);
        // Only Shutdown ends the loop: a quit from anything a host call ran
        // (a dialog's own exit) starts it again.
        do
            QCoreApplication::exec();
        while (!g_shutdownAsked.load());
        delete context;
        hosted.uninit();
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_attachedVm) m_attachedVm->DetachCurrentThread();
        m_attachedVm = nullptr;
    });
    m_context = started.get();
}

CMOXMainThreadBridge::~CMOXMainThreadBridge() {
    // The process is ending (the bridge is a static): Qt's own globals may
    // be gone already, so the application is not deleted now; the thread
    // ends with the process. A host ends it earlier through Shutdown.
    if (m_owned && m_thread.joinable()) {
        m_thread.detach();
        return;
    }
    if (!m_owned) delete m_context;
}

bool CMOXMainThreadBridge::IsBridgeThread() const {
    return !m_context || QThread::currentThread() == m_context->thread();
}

void CMOXMainThreadBridge::Post(const std::function<void()>& step) {
    QMetaObject::invokeMethod(m_context, step, Qt::BlockingQueuedConnection);
}

JNIEnv* CMOXMainThreadBridge::JavaEnvironment(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    if (m_owned && m_thread.joinable() && std::this_thread::get_id() == m_thread.get_id()) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_attachedVm = vm;
    }
    return env;
}

void CMOXMainThreadBridge::Shutdown() {
    if (!m_owned || !m_thread.joinable()) return;
    if (std::this_thread::get_id() == m_thread.get_id()) return;  // not from its own steps
    g_shutdownAsked = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::quit(); },
                              Qt::QueuedConnection);
    m_thread.join();
    m_context = nullptr;
}

CMOXBridgedListener::CMOXBridgedListener(JNIEnv* callerEnv, jobject listener)
    : m_callerEnv(callerEnv), m_callerThread(std::this_thread::get_id()) {
    if (!callerEnv) return;
    if (callerEnv->GetJavaVM(&m_vm) != JNI_OK) m_vm = nullptr;
    if (listener) {
        m_listener = callerEnv->NewGlobalRef(listener);
        jni_CheckException(callerEnv, "NewGlobalRef");
    }
}

CMOXBridgedListener::~CMOXBridgedListener() {
    if (m_listener) m_callerEnv->DeleteGlobalRef(m_listener);
}

JNIEnv* CMOXBridgedListener::Environment() const {
    if (std::this_thread::get_id() == m_callerThread) return m_callerEnv;
    return CMOXMainThreadBridge::Instance().JavaEnvironment(m_vm);
}

}  // namespace tmoxjni
