// A Java VM inside a test program, on the integration jar and the test
// classes (TMOX_JNI_TEST_CLASSPATH), with the JNI checks on. One per
// process, started by the first call on that thread; other threads attach.
// A program that includes this once defines the sanitizer defaults the VM
// needs (TMOX_JVM_SANITIZER_DEFAULTS).
#pragma once

#include <jni.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tmoxjnitest {

inline JavaVM* Vm() {
    static JavaVM* vm = [] {
        static std::string classPath = std::string("-Djava.class.path=") + TMOX_JNI_TEST_CLASSPATH;
        JavaVMOption options[3];
        options[0].optionString = const_cast<char*>(classPath.c_str());
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        options[2].optionString = const_cast<char*>("-Xrs");  // the VM leaves SIGINT and the like alone
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* made = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            std::fputs("the Java VM did not start\n", stderr);
            std::abort();
        }
        return made;
    }();
    return vm;
}

// The environment of the calling thread (attached on first use).
inline JNIEnv* Env() {
    JavaVM* vm = Vm();
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) == JNI_OK) return env;
    vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
    return env;
}

inline void Detach() { Vm()->DetachCurrentThread(); }

// What fn writes to descriptor fd (standard output: the exception lines of
// jni_CheckException; standard error: the VM's descriptions of exceptions).
template <typename Fn>
std::string CapturedOutput(int fd, Fn fn) {
    std::fflush(nullptr);
    std::FILE* sink = std::tmpfile();
    const int saved = ::dup(fd);
    ::dup2(::fileno(sink), fd);
    fn();
    std::fflush(nullptr);
    ::dup2(saved, fd);
    ::close(saved);
    std::string text;
    std::rewind(sink);
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, sink)) > 0;) text.append(chunk, got);
    std::fclose(sink);
    return text;
}

template <typename Fn>
std::string CapturedStdout(Fn fn) {
    return CapturedOutput(1, fn);
}
template <typename Fn>
std::string CapturedStderr(Fn fn) {
    return CapturedOutput(2, fn);
}

// The Java text of a string object, through UTF-16, as a std::u16string.
inline std::u16string Units(JNIEnv* env, jstring s) {
    if (!s) return u"<null>";
    const jsize n = env->GetStringLength(s);
    std::u16string out(static_cast<size_t>(n), u'\0');
    env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(out.data()));
    return out;
}

inline jstring NewString(JNIEnv* env, const std::u16string& text) {
    return env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
}

}  // namespace tmoxjnitest

// The Java VM uses SIGSEGV for its own checks, and it and the JDK's own
// libraries keep their allocations to the end of the process.
#define TMOX_JVM_SANITIZER_DEFAULTS                                                         \
    extern "C" const char* __asan_default_options() {                                       \
        return "handle_segv=0:allow_user_segv_handler=1";                                   \
    }                                                                                       \
    extern "C" const char* __lsan_default_suppressions() {                                  \
        return "leak:libjvm.so\nleak:libjava.so\nleak:libzip.so\nleak:libnio.so\n"         \
               "leak:libnet.so\nleak:libjimage.so\nleak:libverify.so\n";                    \
    }
