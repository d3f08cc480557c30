// The thread of each Java-IDE adapter call. The hosted Qt application, the
// connection context and every dialog live on one thread (the main-thread
// bridge's); the calls of a host reach them from whichever Java thread the
// host calls on. Initialisation, and every call of a Swing-based host, run
// there while the caller waits; so does every other call that needs Qt
// when the application is not on the caller's thread (a Java host's
// threads never hold it). A call already on that thread runs at once.
#pragma once

#include <jni.h>

#include <utility>

#include "integration/jni/CCommandAndControl_jni.h"
#include "integration/jni/CMOXMainThreadBridge.h"

class CCommandAndControl_jni_macosx {
public:
    explicit CCommandAndControl_jni_macosx(CCommandAndControl_jni& adapter) : m_adapter(adapter) {}

    CCommandAndControl_jni& Adapter() const { return m_adapter; }

    // Runs step(adapter) on the adapter's thread and returns its result; an
    // exception of the step reaches the caller.
    template <typename Step>
    auto Call(Step&& step) -> decltype(step(std::declval<CCommandAndControl_jni&>())) {
        CCommandAndControl_jni& adapter = m_adapter;
        return tmoxjni::CMOXMainThreadBridge::Instance().Perform([&] { return step(adapter); });
    }

    // The same for a project transfer: the step receives an environment and
    // a listener reference valid on the thread it runs on.
    template <typename Step>
    auto CallWithListener(JNIEnv* env, jobject listener, Step&& step)
        -> decltype(step(std::declval<CCommandAndControl_jni&>(), env, listener)) {
        tmoxjni::CMOXBridgedListener carried(env, listener);
        CCommandAndControl_jni& adapter = m_adapter;
        return tmoxjni::CMOXMainThreadBridge::Instance().Perform(
            [&] { return step(adapter, carried.Environment(), carried.Listener()); });
    }

private:
    CCommandAndControl_jni& m_adapter;
};
