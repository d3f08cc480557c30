// The main thread of the Java hosts' calls: the thread that holds the hosted
// Qt application and runs its event loop. Calls that must run there (every
// initialisation, every call of a Swing-based host) are moved to it as
// blocking queued calls: the calling thread waits until the step has run
// and gets that step's own result, so two host threads calling at once never
// receive each other's. A call made on the bridge thread itself runs at once.
//
// When the process already runs a Qt application (a host of our own, the
// tests), its thread is the bridge thread. Otherwise the bridge starts one
// thread of its own, makes the hosted application there (CZazoApplication,
// through a QtInitCapsule that owns it) and runs its loop until Shutdown; a
// Java host's threads then all call into it, and the adapters' own capsules
// borrow that application.
#pragma once

#include <jni.h>

#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>

class QObject;

namespace tmoxjni {

class CMOXMainThreadBridge {
public:
    // The bridge of the process, made at the first call.
    static CMOXMainThreadBridge& Instance();

    CMOXMainThreadBridge(const CMOXMainThreadBridge&) = delete;
    CMOXMainThreadBridge& operator=(const CMOXMainThreadBridge&) = delete;

    bool IsBridgeThread() const;
    // True when the bridge started its own thread and application.
    bool OwnsApplication() const { return m_owned; }

    // Runs step on the bridge thread while the caller waits, and returns its
    // result; at once when called there. An exception of the step reaches the
    // caller. The bridge thread must be running its event loop.
    template <typename Step>
    auto Perform(Step&& step) -> decltype(step()) {
        using Result = decltype(step());
        if (IsBridgeThread()) return step();
        std::exception_ptr failure;
        if constexpr (std::is_void_v<Result>) {
            Post([&] {
                try {
                    step();
                } catch (...) {
                    failure = std::current_exception();
                }
            });
            if (failure) std::rethrow_exception(failure);
        } else {
            Result result{};
            Post([&] {
                try {
                    result = step();
                } catch (...) {
                    failure = std::current_exception();
                }
            });
            if (failure) std::rethrow_exception(failure);
            return result;
        }
    }

    // On the bridge thread: an environment of the virtual machine valid on
    // it (the thread attached as a daemon the first time).
    JNIEnv* JavaEnvironment(JavaVM* vm);

    // Ends the bridge's own thread: its application quits and is deleted
    // there. Nothing for a host's thread. Later calls run on the caller's
    // thread.
    void Shutdown();

private:
    CMOXMainThreadBridge();
    ~CMOXMainThreadBridge();
    void Post(const std::function<void()>& step);
    void RunOwnThread();

    QObject* m_context = nullptr;  // lives on the bridge thread
    bool m_owned = false;
    std::thread m_thread;
    std::mutex m_lock;
    JavaVM* m_attachedVm = nullptr;  // the machine the own thread attached to
};

// The caller's progress listener of a moved call, usable on the bridge
// thread: a global reference for the life of the call (made and deleted on
// the calling thread), and there an environment of the same machine.
class CMOXBridgedListener {
public:
    CMOXBridgedListener(JNIEnv* callerEnv, jobject listener);
    ~CMOXBridgedListener();
    CMOXBridgedListener(const CMOXBridgedListener&) = delete;
    CMOXBridgedListener& operator=(const CMOXBridgedListener&) = delete;

    // The environment valid on the calling thread: the caller's own on its
    // thread, the bridge thread's there.
    JNIEnv* Environment() const;
    jobject Listener() const { return m_listener; }

private:
    JNIEnv* m_callerEnv;
    std::thread::id m_callerThread;
    JavaVM* m_vm = nullptr;
    jobject m_listener = nullptr;
};

}  // namespace tmoxjni
