// A host without a Qt application of its own, as a Java development
// environment is: the bridge starts its thread and application, the host's
// threads call into it, a listener of a Java thread is called there, and
// after Shutdown calls run on the caller's thread. Prints what it found,
// one line per check; exits 1 when one fails.
#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "foundation/text/CZQString.h"
#include "integration/core/CZazoApplication.h"
#include "integration/jni/CMOXMainThreadBridge.h"
#include "integration/jni/JNIHelpers.h"
#include "tests/integration/jni/JvmForTests.h"

TMOX_JVM_SANITIZER_DEFAULTS

using tmoxjni::CMOXMainThreadBridge;

namespace {

bool g_allPassed = true;

void Report(const char* what, bool ok) {
    std::printf("%s: %s\n", what, ok ? "yes" : "no");
    g_allPassed = g_allPassed && ok;
}

}  // namespace

int main() {
    CMOXMainThreadBridge& bridge = CMOXMainThreadBridge::Instance();
    Report("own application", bridge.OwnsApplication() &&
                                  qobject_cast<CZazoApplication*>(QCoreApplication::instance()) != nullptr);

    QThread* appThread = nullptr;
    const bool moved = bridge.Perform([&] {
        appThread = QCoreApplication::instance()->thread();
        return QThread::currentThread() == appThread;
    });
    Report("moved call ran on the application's thread", moved && !bridge.IsBridgeThread());

    int steps = 0;
    const int nested = bridge.Perform([&] { return bridge.Perform([&] { return ++steps; }) + 10; });
    Report("nested call ran at once", nested == 11);

    std::atomic<int> wrong{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 3; ++t) {
        callers.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                const int mine = t * 1000 + i;
                if (bridge.Perform([mine] { return mine; }) != mine) ++wrong;
            }
        });
    }
    for (auto& c : callers) c.join();
    Report("results kept apart", wrong == 0);

    // The listener of this (Java) thread, called from the bridge's thread,
    // which attaches to the machine for it.
    JNIEnv* env = tmoxjnitest::Env();
    jobject listener = tmoxjni::jni_AllocateObject(env, "com/corvane/tavrinmox/testing/RecordingListener");
    {
        tmoxjni::CMOXBridgedListener carried(env, listener);
        bridge.Perform([&] {
            JNIEnv* here = carried.Environment();
            if (!here || here == env) return false;
            jclass cls = here->GetObjectClass(carried.Listener());
            jmethodID id = here->GetMethodID(cls, "zazoCallback", "(Ljava/lang/String;Z)V");
            CZQString text;
            const char utf8[] = "Getting \xE6\x97\xA5.txt";
            text.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(utf8), sizeof utf8 - 1);
            jstring line = tmoxjni::jni_NewJString(here, text);
            here->CallVoidMethod(carried.Listener(), id, line, JNI_TRUE);
            tmoxjni::jni_CheckException(here, "zazoCallback");
            here->DeleteLocalRef(line);
            here->DeleteLocalRef(cls);
            return true;
        });
    }
    jclass cls = env->GetObjectClass(listener);
    auto joined = static_cast<jstring>(
        env->CallObjectMethod(listener, env->GetMethodID(cls, "joined", "()Ljava/lang/String;")));
    if (env->ExceptionCheck()) env->ExceptionDescribe();
    std::string texts;
    tmoxjni::JavaStringToUTF8(env, joined, &texts);
    std::printf("listener called there: %s\n", texts.c_str());
    g_allPassed = g_allPassed && texts == "Getting \xE6\x97\xA5.txt";
    env->DeleteLocalRef(joined);
    env->DeleteLocalRef(cls);
    env->DeleteLocalRef(listener);

    bridge.Shutdown();
    std::thread::id ranOn;
    bridge.Perform([&] {
        ranOn = std::this_thread::get_id();
        return 0;
    });
    Report("after shutdown the caller's thread", ranOn == std::this_thread::get_id());
    std::fflush(stdout);
    return g_allPassed ? 0 : 1;
}
