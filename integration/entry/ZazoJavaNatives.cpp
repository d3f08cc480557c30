// The native methods of com.corvane.tavrinmox.TMOXNativeInterface. Each is a
// thin frame around one operation of the Java-IDE adapter: it reads the Java
// arguments (strings through UTF-16, whole), makes the call on the adapter's
// thread, builds the result object of the class the host names, adds the
// file statuses when the host names a status class, writes a trace line and
// turns any exception into a failure result: nothing is thrown into the VM.
#include <jni.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/text/CZQString.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/ZazoTrace.h"
#include "integration/jni/CCommandAndControl_jni.h"
#include "integration/jni/CCommandAndControl_jni_macosx.h"
#include "integration/jni/JNIHelpers.h"
#include "integration/jni/JavaResultWriters.h"
#include "integration/jni/ZazoJavaNativeFrame.h"
#include "integration/options/CZazoCheckinOptions.h"
#include "records/CMOXAnnotationLine.h"
#include "records/CMOXEvent.h"
#include "records/CRepositoryFile.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"
#include "records/MOXOptionEnums.h"

// The VM finds a native by its unmangled exported name, built from package, class and method.
// Renaming any of these on one side only makes the Java call fail with UnsatisfiedLinkError.
#define TMOX_JNI_EXPORT extern "C" JNIEXPORT

using namespace tmoxjni;

namespace {
// Dereferences the global without a check, so it may run only once jniZazoInitialize has set it.
CCommandAndControl_jni_macosx& Wrapper() { return *g_pcommandcontroljnimacosx; }
}  // namespace


// ---- natives without an adapter ------------------------------------------------

TMOX_JNI_EXPORT jint JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniSetReadOnly(JNIEnv* env, jclass,
                                                                                           jstring path,
                                                                                           jboolean readOnly) {
    // The return value is 0 on every path, so Java cannot tell from it whether the file mode
    // changed.
    if (!env) return 0;
    try {
        const CZQString file = J(env, path);
        // A null or empty name must not reach the mode functions, so an empty path ends here
        // without effect.
        if (!file.IsEmpty()) {
            if (readOnly)
                zq_chmod_readonly(file);
            else
                zq_chmod_readwrite(file);
        }
    } catch (...) {
        // Without a connection context there is no tracer, and the line on standard output is then
        // the only record of the exception.
        if (CConnectionContext* context = Context())
            WriteTrace_MethodException(context->GetTracer(), "jniSetReadOnly");
        std::printf("An exception has occurred in %s\n\n", "jniSetReadOnly");
    }
    return 0;
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoGetPackageSpecVersion(
    JNIEnv* env, jclass, jstring rc, jstring packageName) {
    if (!env) return nullptr;
    try {
        const CZQString name = J(env, packageName);
        const char* version = PackageSpecVersion(name);
        CZQString message;
        // An unknown package is recognised by its empty version text. It is no failure: the result
        // still says success with status 0, and the message carries the explanation.
        if (!*version) message.SafeFormat("Unkown package - %s", name.GetSafeStringPtr());
        jobject result = jni_AllocateResultObject(env, rc, true, 0, &message, nullptr);
        if (result) {
            jclass cls = env->GetObjectClass(result);
            // The descriptor must match the declared Java type exactly, because JNI looks a field
            // up by name and type together.
            jni_SetObjectField(env, result, cls, "m_strSpecVersion", "Ljava/lang/String;",
                               jni_NewJString(env, CZQString(version)));
            // Local references otherwise last until the native returns to Java; freeing them early
            // keeps the reference table small.
            env->DeleteLocalRef(cls);
        }
        return result;
    } catch (...) {
        CZQString text;
        text.SafeFormat("An exception has occurred in %s\n", "jniZazoGetPackageSpecVersion");
        return jni_AllocateResultObject(env, rc, true, 255, &text, nullptr);
    }
}

// ---- lifecycle, connections, projects --------------------------------------------

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoInitialize(
    JNIEnv* env, jclass, jstring rc, jstring ideName, jboolean flag1, jboolean flag2) {
    ReportMethodCall("jniZazoInitialize\n");
    if (!env) return nullptr;
    // Declared outside the try block because both the handler and the normal return report it.
    bool success = false;
    try {
        const CZQString name = J(env, ideName);
        // The adapter lives on the thread of the hosted application.
        if (!g_pcommandcontroljni)
            g_pcommandcontroljni = CMOXMainThreadBridge::Instance().Perform([] { return new CCommandAndControl_jni; });
        // The wrapper is built from the adapter, so the adapter has to exist first. Both globals
        // are made only while null, so a second initialise reuses the pair and just calls the
        // adapter's own initialise again.
        if (!g_pcommandcontroljnimacosx) g_pcommandcontroljnimacosx = new CCommandAndControl_jni_macosx(*g_pcommandcontroljni);
        success = Wrapper().Call([&](CCommandAndControl_jni& adapter) {
            // Any non-zero jboolean is turned into exactly 1 before it goes to the adapter.
            return adapter.jniZazoInitialize(name.GetSafeStringPtr(), flag1 ? 1 : 0, flag2 ? 1 : 0);
        });
        // Looked up only after the call, since initialising may be what creates the context. It
        // can still be null, hence the null tracer and the empty caller name.
        CConnectionContext* context = Context();
        WriteTrace_MethodResult(context ? context->GetTracer() : nullptr, "jniZazoInitialize",
                                context ? context->GetCallerApp().GetSafeStringPtr() : "", 0, true, 0);
    } catch (...) {
        CConnectionContext* context = Context();
        WriteTrace_MethodException(context ? context->GetTracer() : nullptr, "jniZazoInitialize");
        CZQString text;
        text.SafeFormat("An exception has occurred in %s\n", "jniZazoInitialize");
        // success keeps the value it had when the exception came: false if the adapter call threw,
        // but possibly true if only the tracing after it did. Status 255 marks the exception in
        // both cases.
        return jni_AllocateResultObject(env, rc, success, 255, &text, nullptr);
    }
    const CZQString message = LastErrorMessage();
    return jni_AllocateResultObject(env, rc, success, 0, &message,
                                    g_pcommandcontroljni ? &g_pcommandcontroljni->GetOutputLines() : nullptr);
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoUninitialize(JNIEnv* env,
                                                                                                    jclass,
                                                                                                    jstring rc) {
    ReportMethodCall("jniZazoUninitialize\n");
    if (!env) return nullptr;
    // This check has to come before Wrapper(), which would dereference the null pointer.
    if (!g_pcommandcontroljnimacosx) return NotInitialisedResult(env, rc);
    try {
        // The two globals are not cleared here, so a later jniZazoInitialize finds them set and
        // makes no second adapter.
        const bool done = Wrapper().Call([](CCommandAndControl_jni& adapter) { return adapter.jniZazoUninitialize(); });
        const CZQString message = LastErrorMessage();
        return jni_AllocateResultObject(env, rc, done, 0, &message, &g_pcommandcontroljni->GetOutputLines());
    } catch (...) {
        CConnectionContext* context = Context();
        WriteTrace_MethodException(context ? context->GetTracer() : nullptr, "jniZazoUninitialize");
        CZQString text;
        text.SafeFormat("An exception has occurred in %s\n", "jniZazoUninitialize");
        return jni_AllocateResultObject(env, rc, false, 255, &text, nullptr);
    }
}

// One token serves three purposes: pasted into the exported symbol, used as the adapter method's
// name, and turned into the text in the spec. It therefore fits only methods that have the same
// name on both sides and take no arguments.
#define TMOX_SIMPLE_NATIVE(NAME)                                                                                  \
    TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_##NAME(JNIEnv* env, jclass,    \
                                                                                         jstring rc) {            \
        NativeSpec spec{#NAME};                                                                                   \
        return RunNative(env, rc, nullptr, spec, nullptr, [&] {                                                   \
            return Wrapper().Call([](CCommandAndControl_jni& adapter) { return adapter.NAME(); });                \
        });                                                                                                       \
    }

// This expands to the native jniZazoOpenConnection, which calls adapter.jniZazoOpenConnection() on
// the adapter's thread and takes only the result class name.
TMOX_SIMPLE_NATIVE(jniZazoOpenConnection)
TMOX_SIMPLE_NATIVE(jniZazoCloseConnection)
TMOX_SIMPLE_NATIVE(jniZazoCloseProject)

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoTestConnection(JNIEnv* env,
                                                                                                      jclass,
                                                                                                      jstring rc) {
    // Written out instead of using the macro, because this adapter method takes env.
    NativeSpec spec{"jniZazoTestConnection"};
    return RunNative(env, rc, nullptr, spec, nullptr, [&] {
        return Wrapper().Call([&](CCommandAndControl_jni& adapter) { return adapter.jniZazoTestConnection(env); });
    });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoOpenProject(
    JNIEnv* env, jclass, jstring rc, jstring title, jstring projectName, jstring folder) {
    NativeSpec spec{"jniZazoOpenProject"};
    return RunNative(env, rc, nullptr, spec, nullptr, [&] {
        // The Java strings are copied into CZQStrings before the call crosses to the adapter's
        // thread, as local references belong to the thread that received them. The natives below
        // follow the same order.
        const CZQString windowTitle = J(env, title), project = J(env, projectName), local = J(env, folder);
        return Wrapper().Call([&](CCommandAndControl_jni& adapter) {
            // The order changes here: Java passes title, project, folder, while the adapter takes
            // project, folder, title.
            return adapter.jniZazoOpenProject(project.GetSafeStringPtr(), local.GetSafeStringPtr(), windowTitle);
        });
    });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoStartTavrinMOX(JNIEnv* env,
                                                                                                      jclass,
                                                                                                      jstring rc) {
    NativeSpec spec{"jniZazoStartTavrinMOX"};
    // Set where the body goes to the main thread bridge itself instead of through Wrapper().Call.
    spec.direct = true;
    // The return type is spelled out because a bare return 0 would make the lambda return int. The
    // status is 0 whatever RunClient did, unless it threw.
    return RunNative(env, rc, nullptr, spec, nullptr, [&]() -> uint8_t {
        // The desktop client is started from the document, on its thread.
        CMOXMainThreadBridge::Instance().Perform([] { g_pcommandcontroljni->RunClient(); });
        return 0;
    });
}

// ---- project transfers ----------------------------------------------------------

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoPostProject(
    JNIEnv* env, jclass, jstring rc, jint count, jobjectArray files, jboolean getAfterAdd, jboolean makeWritable,
    jboolean checkoutAfterAdd, jboolean exclusive, jboolean overwrite, jstring comment, jobject listener) {
    NativeSpec spec{"jniZazoPostProject"};
    spec.traceException = false;
    return RunNative(env, rc, nullptr, spec, nullptr, [&] {
        CZQStringList list;
        // Reading the Java array inside the lambda keeps it within the frame that turns exceptions
        // into a failure result.
        Files(env, count, files, list);
        const CZQString text = J(env, comment);
        // The lambda is given its own env and listener reference, e and l. Use those inside it and
        // not the outer ones, because a JNIEnv and its local references are valid on one thread
        // only.
        return Wrapper().CallWithListener(env, listener, [&](CCommandAndControl_jni& adapter, JNIEnv* e, jobject l) {
            // The comment moves ahead of the flags here, and env and listener go last. The flags
            // are all of one type, so the compiler would not notice two of them swapped.
            return adapter.jniZazoPostProject(list, text.GetSafeStringPtr(), getAfterAdd, makeWritable,
                                              checkoutAfterAdd, exclusive, overwrite, e, l);
        });
    });
}

// Overloaded natives need the long JNI name: two underscores and then the argument types, where _2
// stands for a semicolon. ZZII in the middle is boolean, boolean, int, int, matching forceFetch,
// makeWritable, fileDate and writableOperation. A change to the Java signature has to be repeated
// in this name.
TMOX_JNI_EXPORT jobject JNICALL
Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoPullProject__Ljava_lang_String_2Ljava_lang_String_2ZZIILcom_corvane_tavrinmox_ITMOXCallbackListener_2(
    JNIEnv* env, jclass, jstring rc, jstring folder, jboolean forceFetch, jboolean makeWritable, jint fileDate,
    jint writableOperation, jobject listener) {
    NativeSpec spec{"jniZazoPullProject"};
    spec.traceException = false;
    return RunNative(env, rc, nullptr, spec, nullptr, [&] {
        const CZQString local = J(env, folder);
        return Wrapper().CallWithListener(env, listener, [&](CCommandAndControl_jni& adapter, JNIEnv* e, jobject l) {
            // env stands between the option values and the path here, while the shorter overload
            // below takes it first.
            return adapter.jniZazoPullProject(forceFetch, makeWritable, fileDate, writableOperation, e,
                                              local.GetSafeStringPtr(), l);
        });
    });
}

TMOX_JNI_EXPORT jobject JNICALL
Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoPullProject__Ljava_lang_String_2Ljava_lang_String_2Lcom_corvane_tavrinmox_ITMOXCallbackListener_2(
    JNIEnv* env, jclass, jstring rc, jstring folder, jobject listener) {
    NativeSpec spec{"jniZazoPullProject"};
    spec.traceException = false;
    return RunNative(env, rc, nullptr, spec, nullptr, [&] {
        const CZQString local = J(env, folder);
        return Wrapper().CallWithListener(env, listener, [&](CCommandAndControl_jni& adapter, JNIEnv* e, jobject l) {
            // No options are passed, so the choice of fetch mode, date and writable handling is
            // left to this adapter overload.
            return adapter.jniZazoPullProject(e, local.GetSafeStringPtr(), l);
        });
    });
}

// ---- file commands ------------------------------------------------------------------

TMOX_JNI_EXPORT jobject JNICALL
Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoGet__Ljava_lang_String_2I_3Ljava_lang_String_2ZLjava_lang_String_2(
    JNIEnv* env, jclass, jstring rc, jint count, jobjectArray files, jboolean prompt, jstring sc) {
    NativeSpec spec{"jniZazoGet"};
    // RunOnFiles supplies the list made from count and files. The null comment means that the
    // lambda's third argument has nothing to offer, so it stays unnamed.
    return RunOnFiles(env, rc, sc, spec, count, files, nullptr, [&](CCommandAndControl_jni& adapter,
                                                                    const CZQStringList& list, const CZQString&) {
        // The last argument separates files from repositories: false here, true in
        // jniZazoGetRepositories.
        return adapter.jniZazoGet(env, list, prompt, false);
    });
}

TMOX_JNI_EXPORT jobject JNICALL
Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoGet__Ljava_lang_String_2Ljava_lang_String_2Ljava_lang_String_2ZLjava_lang_String_2(
    JNIEnv* env, jclass, jstring rc, jstring path, jstring version, jboolean prompt, jstring sc) {
    NativeSpec spec{"jniZazoGet"};
    // Lives outside the lambda because RunNative holds its address: the body fills it, and the
    // file statuses are then made from it.
    CZQStringList list;
    return RunNative(env, rc, sc, spec, &list, [&] {
        const CZQString file = J(env, path), wanted = J(env, version);
        // Without this entry the status list would stay empty and the result would describe no
        // file.
        list.AddStringToList(file);
        return Wrapper().Call([&](CCommandAndControl_jni& adapter) {
            // A single named version is fetched through a method of its own, which takes a path
            // and a version instead of the list.
            return adapter.jniZazoGetHistoricalFile(env, file.GetSafeStringPtr(), wanted.GetSafeStringPtr(), prompt);
        });
    });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoGetProject(
    JNIEnv* env, jclass, jstring rc, jstring folder, jstring sc) {
    NativeSpec spec{"jniZazoGetProject"};
    spec.direct = true;
    CZQStringList list;
    return RunNative(env, rc, sc, spec, &list, [&] {
        const CZQString local = J(env, folder);
        // The folder serves both as the selection for the get and as the entry the statuses
        // describe.
        list.AddStringToList(local);
        // Calls the adapter through the bridge, not the wrapper, in line with spec.direct. The
        // fixed arguments ask for the prompt and treat the entry as a file selection, not as a
        // repository.
        const uint8_t status = CMOXMainThreadBridge::Instance().Perform(
            [&] { return g_pcommandcontroljni->jniZazoGet(env, list, true, false); });
        // Only a get that answered 0 changes the mode; after any other status, a cancelled one
        // included, the path keeps the mode it had.
        if (status == 0) zq_chmod_readwrite(local);
        return status;
    });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoCheckout(
    JNIEnv* env, jclass, jstring rc, jint count, jobjectArray files, jboolean prompt, jstring sc) {
    NativeSpec spec{"jniZazoCheckout"};
    // Status 52 is an outcome of its own for check-outs; jniZazoCheckinProject below also goes on
    // after it as it does after 0.
    spec.checkout52 = true;
    spec.appendUpdated = true;
    return RunOnFiles(env, rc, sc, spec, count, files, nullptr, [&](CCommandAndControl_jni& adapter,
                                                                    const CZQStringList& list, const CZQString&) {
        // The empty text stands in the comment's place, as this native takes no comment from Java.
        return adapter.jniZazoCheckout(env, list, "", prompt, false, false, true);
    });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoCheckoutLocalVersion(
    JNIEnv* env, jclass, jstring rc, jint count, jobjectArray files, jboolean local, jstring sc) {
    NativeSpec spec{"jniZazoCheckoutLocalVersion"};
    spec.direct = true;
    spec.appendUpdated = true;
    return RunOnFiles(env, rc, sc, spec, count, files, nullptr, [&](CCommandAndControl_jni& adapter,
                                                                    const CZQStringList& list, const CZQString&) {
        // Never prompts: the third argument is fixed to false, and the host's flag goes into the
        // fifth, which jniZazoCheckout fixes to false.
        return adapter.jniZazoCheckout(env, list, "", false, true, local, true);
    });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoUncheckout(
    JNIEnv* env, jclass, jstring rc, jint count, jobjectArray files, jboolean prompt, jstring sc) {
    NativeSpec spec{"jniZazoUncheckout"};
    return RunOnFiles(env, rc, sc, spec, count, files, nullptr, [&](CCommandAndControl_jni& adapter,
                                                                    const CZQStringList& list, const CZQString&) {
        // As with the get, false marks a file selection; jniZazoUncheckoutRepositories passes
        // true.
        return adapter.jniZazoUncheckout(env, list, prompt, false);
    });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoCheckin(
    JNIEnv* env, jclass, jstring rc, jint count, jobjectArray files, jstring comment, jboolean prompt, jstring sc) {
    NativeSpec spec{"jniZazoCheckin"};
    spec.appendUpdated = true;
    // The Java comment is handed over as a jstring and comes back to the lambda as text, so the
    // lambda itself touches no Java string.
    return RunOnFiles(env, rc, sc, spec, count, files, comment, [&](CCommandAndControl_jni& adapter,
                                                                    const CZQStringList& list, const CZQString& text) {
        return adapter.jniZazoCheckin(env, list, text.GetSafeStringPtr(), prompt, false);
    });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoAdd(
    JNIEnv* env, jclass, jstring rc, jint count, jobjectArray files, jstring comment, jboolean prompt, jstring sc) {
    NativeSpec spec{"jniZazoAdd"};
    spec.appendUpdated = true;
    return RunOnFiles(env, rc, sc, spec, count, files, comment, [&](CCommandAndControl_jni& adapter,
                                                                    const CZQStringList& list, const CZQString& text) {
        // Unlike the check-in call, this one has no file or repository flag at the end.
        return adapter.jniZazoAdd(env, list, text.GetSafeStringPtr(), prompt);
    });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoRemoveFiles(
    JNIEnv* env, jclass, jstring rc, jint count, jobjectArray files, jstring comment, jboolean prompt, jstring sc) {
    NativeSpec spec{"jniZazoRemoveFiles"};
    spec.appendUpdated = true;
    return RunOnFiles(env, rc, sc, spec, count, files, comment, [&](CCommandAndControl_jni& adapter,
                                                                    const CZQStringList& list, const CZQString& text) {
        return adapter.jniZazoRemoveFiles(env, list, text.GetSafeStringPtr(), prompt);
    });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoCheckinProject(
    JNIEnv* env, jclass, jstring rc, jstring projectPath, jstring sc) {
    NativeSpec spec{"jniZazoCheckinProject"};
    spec.appendUpdated = true;
    CZQStringList list;
    return RunNative(env, rc, sc, spec, &list, [&] {
        const CZQString path = J(env, projectPath);
        list.AddStringToList(path);
        // The whole sequence runs within one call on the adapter's thread, so its steps are not
        // split over several hand-overs. The explicit return type fixes the status type for all
        // branches.
        return Wrapper().Call([&](CCommandAndControl_jni& adapter) -> uint8_t {
            // A single word is enough because the list holds exactly one path. It starts at 0, so
            // a fetch that writes nothing reads as no bits set.
            int64_t word = 0;
            const uint8_t fetched = adapter.jniZazoFetchFileStatus(env, list, &word);
            uint8_t status;
            // Three outcomes: a word of 0x1001 goes straight to the check-in, 0x0001 checks out
            // first, and 0x1000 or 0 leads to the add. A fetch that did not answer 0 also ends in
            // the add, whatever the word says.
            if (fetched == 0 && (word & 0x0001)) {
                if (word & 0x1000) {
                    status = adapter.jniZazoCheckin(env, list, "", true, false);
                } else {
                    // This check-out runs without a prompt, so the user meets only the dialog of
                    // the check-in that follows.
                    status = adapter.jniZazoCheckout(env, list, "", false, true, false, true);
                    // The check-in follows only after 0 or 52. With any other status the
                    // check-out's own status is what the native reports.
                    if (status == 0 || status == 52) status = adapter.jniZazoCheckin(env, list, "", true, false);
                }
            } else {
                // The add prompts as the check-in does, so each branch can still be cancelled by
                // the user.
                status = adapter.jniZazoAdd(env, list, "", true);
            }
            // Tests the status of the last step that ran, so a good check-out followed by a failed
            // check-in leaves the mode alone.
            if (status == 0) zq_chmod_readwrite(path);
            return status;
        });
    });
}

// ---- repositories ---------------------------------------------------------------------

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoGetRepositories(
    JNIEnv* env, jclass, jstring rc, jint count, jobjectArray repositories, jboolean prompt, jstring sc) {
    NativeSpec spec{"jniZazoGetRepositories"};
    // Set in the four repository natives that go through RunOnFiles, whose entries are
    // repositories and not files.
    spec.dirStatus = true;
    return RunOnFiles(env, rc, sc, spec, count, repositories, nullptr,
                      [&](CCommandAndControl_jni& adapter, const CZQStringList& list, const CZQString&) {
                          // The same adapter method as for files; only the final true makes it
                          // treat the list as repositories.
                          return adapter.jniZazoGet(env, list, prompt, true);
                      });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoCheckoutRepositories(
    JNIEnv* env, jclass, jstring rc, jint count, jobjectArray repositories, jboolean prompt, jstring sc) {
    NativeSpec spec{"jniZazoCheckoutRepositories"};
    spec.dirStatus = true;
    spec.checkout52 = true;
    // The file check-outs set appendUpdated where this native sets mergeUpdated; the two
    // repository commands that change check-outs, this one and the check-in, both use the merge.
    spec.mergeUpdated = true;
    return RunOnFiles(env, rc, sc, spec, count, repositories, nullptr,
                      [&](CCommandAndControl_jni& adapter, const CZQStringList& list, const CZQString&) {
                          // Against the file check-out, only the fourth argument differs: true
                          // here, false there.
                          return adapter.jniZazoCheckout(env, list, "", prompt, true, false, true);
                      });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoUncheckoutRepositories(
    JNIEnv* env, jclass, jstring rc, jint count, jobjectArray repositories, jboolean prompt, jstring sc) {
    NativeSpec spec{"jniZazoUncheckoutRepositories"};
    spec.dirStatus = true;
    return RunOnFiles(env, rc, sc, spec, count, repositories, nullptr,
                      [&](CCommandAndControl_jni& adapter, const CZQStringList& list, const CZQString&) {
                          return adapter.jniZazoUncheckout(env, list, prompt, true);
                      });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoCheckinRepositories(
    JNIEnv* env, jclass, jstring rc, jint count, jobjectArray repositories, jstring comment, jboolean prompt,
    jstring sc) {
    NativeSpec spec{"jniZazoCheckinRepositories"};
    // The trace line uses this shorter name, so a search of the trace for the full method name
    // will not find the call.
    spec.trace = "jniZazoCheckinRepos";
    spec.dirStatus = true;
    spec.mergeUpdated = true;
    return RunOnFiles(env, rc, sc, spec, count, repositories, comment,
                      [&](CCommandAndControl_jni& adapter, const CZQStringList& list, const CZQString& text) {
                          return adapter.jniZazoCheckin(env, list, text.GetSafeStringPtr(), prompt, true);
                      });
}

// ---- options and status ------------------------------------------------------------------

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoGetAddOptions(JNIEnv* env,
                                                                                                     jclass,
                                                                                                     jstring rc) {
    NativeSpec spec{"jniZazoGetAddOptions"};
    spec.direct = true;
    // Shared by the two lambdas: the first fills the array on the main thread, the second copies
    // it into the Java result. All five start as false.
    bool flags[5] = {};
    return RunNative(
        env, rc, nullptr, spec, nullptr,
        [&] {
            return CMOXMainThreadBridge::Instance().Perform([&] {
                // The index order is the contract: these five outputs go to setAddOptions in the
                // same positions.
                return g_pcommandcontroljni->jniZazoGetAddOptions(flags[0], flags[1], flags[2], flags[3], flags[4]);
            });
        },
        [&](jobject result) {
            jclass cls = env->GetObjectClass(result);
            // The signature means five booleans and no return value. A result class without such a
            // method is returned without the options.
            jmethodID set = GetMethodID(env, cls, "setAddOptions", "(ZZZZZ)V");
            if (set) {
                // CallVoidMethod is variadic and converts nothing by itself, so each bool is cast
                // to the Java type by hand.
                env->CallVoidMethod(result, set, jboolean(flags[0]), jboolean(flags[1]), jboolean(flags[2]),
                                    jboolean(flags[3]), jboolean(flags[4]));
                // Java code ran here and may have thrown; a pending exception has to be dealt with
                // before most other JNI calls.
                jni_CheckException(env, "setAddOptions");
            }
            env->DeleteLocalRef(cls);
        });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoGetGetOptions(JNIEnv* env,
                                                                                                     jclass,
                                                                                                     jstring rc) {
    NativeSpec spec{"jniZazoGetGetOptions"};
    spec.direct = true;
    // These variables are the meeting point of the two lambdas: the first receives them by
    // reference from the adapter, the second writes them out. Their starting values are what a
    // call that sets nothing would report.
    bool forceFetch = false, makeWritable = false;
    CZQStringList dateNames, writableNames;
    FileDate date = kFileDateCurrent;
    WritableFileOperation writable = kWritableFilePrompt;
    return RunNative(
        env, rc, nullptr, spec, nullptr,
        [&] {
            return CMOXMainThreadBridge::Instance().Perform([&] {
                return g_pcommandcontroljni->jniZazoGetGetOptions(forceFetch, makeWritable, dateNames, date,
                                                                  writableNames, writable);
            });
        },
        [&](jobject result) {
            // Each selected value travels with its list of names, so the host gets the choices as
            // well as the current one.
            WriteGetOptions(env, result, forceFetch, makeWritable, dateNames, date, writableNames, writable);
        });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoFetchFileStatus(
    JNIEnv* env, jclass, jstring rc, jint count, jobjectArray files, jstring sc) {
    NativeSpec spec{"jniZazoFetchFileStatus"};
    CZQStringList list;
    // A pointer, because the number of words is known only once the Java array has been read.
    std::unique_ptr<StatusWords> words;
    // No status class goes to RunNative although the host may have named one: the words are
    // already at hand, and the second lambda writes them itself without a second fetch.
    return RunNative(
        env, rc, nullptr, spec, nullptr,
        [&] {
            Files(env, count, files, list);
            // Must follow Files, since the list's count gives the size; the adapter gets only the
            // bare pointer and no length.
            words.reset(new StatusWords(list.GetCount()));
            return Wrapper().Call([&](CCommandAndControl_jni& adapter) {
                return adapter.jniZazoFetchFileStatus(env, list, words->data());
            });
        },
        [&](jobject result) {
            // sc is optional: without a class name the fetched words are dropped and only the
            // call's status goes back.
            if (HasText(env, sc)) jniZazoPopulateFileStatusResult(env, sc, result, list, words->data());
        });
}

// ---- commits ---------------------------------------------------------------------------------

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoCommitChanges(
    JNIEnv* env, jclass, jstring rc, jint addCount, jobjectArray filesToAdd, jint checkinCount,
    jobjectArray filesToCheckIn, jstring comment, jstring optionsText, jstring sc) {
    NativeSpec spec{"jniZazoCommitChanges"};
    // The trace shows this call under the plain check-in's name.
    spec.trace = "jniZazoCheckin";
    spec.appendUpdated = true;
    CZQStringList added, checkedIn;
    // The combined list the status result describes: the added files and
    // the updated ones, then the checked-in files.
    CZQStringList combined;
    return RunNative(
        env, rc, sc, spec, &added,
        [&] {
            // The two selections stay apart because the adapter treats them differently in one
            // operation: one list to add, one to check in.
            Files(env, addCount, filesToAdd, added);
            Files(env, checkinCount, filesToCheckIn, checkedIn);
            const CZQString text = J(env, comment);
            // The options come as one text from the host and are parsed here, before the call, so
            // text that cannot be read fails before the adapter is reached.
            CZazoCheckinOptions options(J(env, optionsText), true);
            CAdvDynamicArray unused(4), statuses(4);
            return Wrapper().Call([&](CCommandAndControl_jni& adapter) {
                return adapter.jniZazoCommitChanges(env, options, added, checkedIn, text.GetSafeStringPtr(),
                                                    &unused, &statuses);
            });
        },
        {},
        [&]() -> CZQStringList* {
            // Built only when the statuses are wanted, after the command. By then added holds the
            // updated files too; joining the lists before the call would miss them. combined is
            // declared outside because its address is returned.
            combined.AddStringListToList(added);
            combined.AddStringListToList(checkedIn);
            return &combined;
        });
}

// ---- repositories, renames, viewing ------------------------------------------------------------

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoRemoveRepository(
    JNIEnv* env, jclass, jstring rc, jstring repositoryPath, jstring) {
    // The last Java argument has no name and is not used; RunNative gets a null in the place of
    // the status class, so no statuses are added.
    NativeSpec spec{"jniZazoRemoveRepository"};
    return RunNative(env, rc, nullptr, spec, nullptr, [&] {
        const CZQString repository = J(env, repositoryPath);
        return Wrapper().Call([&](CCommandAndControl_jni& adapter) {
            return adapter.jniZazoRemoveRepository(env, "", repository.GetSafeStringPtr(), "", true);
        });
    });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoRemoveFolder(
    JNIEnv* env, jclass, jstring rc, jstring folderPath, jstring comment, jboolean prompt) {
    NativeSpec spec{"jniZazoRemoveFolder"};
    return RunNative(env, rc, nullptr, spec, nullptr, [&] {
        // Both texts are copied here, ahead of the hand-over, and stay alive until Call has
        // returned.
        const CZQString folder = J(env, folderPath), text = J(env, comment);
        return Wrapper().Call([&](CCommandAndControl_jni& adapter) {
            return adapter.jniZazoRemoveFolder(env, folder.GetSafeStringPtr(), text.GetSafeStringPtr(), prompt);
        });
    });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoRename(
    JNIEnv* env, jclass, jstring rc, jstring oldPath, jstring newName, jstring text, jboolean folder) {
    NativeSpec spec{"jniZazoRename"};
    // Declared outside because the second lambda needs both names again to write the renamed path
    // into the result.
    CZQString old, name;
    return RunNative(
        env, rc, nullptr, spec, nullptr,
        [&] {
            old = J(env, oldPath);
            name = J(env, newName);
            const CZQString comment = J(env, text);
            return Wrapper().Call([&](CCommandAndControl_jni& adapter) {
                // name goes over as a CZQString while the old path and the comment go as character
                // pointers, as the adapter's signature asks.
                return adapter.jniZazoRename(env, old.GetSafeStringPtr(), name, comment.GetSafeStringPtr(), folder,
                                             true);
            });
        },
        [&](jobject result) { WriteRenamedPath(env, result, old, name); });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoHistory(
    JNIEnv* env, jclass, jstring rc, jint count, jobjectArray files, jstring sc) {
    NativeSpec spec{"jniZazoHistory"};
    CZQStringList list;
    // Set by the adapter through a reference, and read by the last lambda once the call is over.
    bool refresh = false;
    return RunNative(
        env, rc, sc, spec, nullptr,
        [&] {
            // The list is filled here but not given to RunNative directly; the last lambda decides
            // whether it is used at all.
            Files(env, count, files, list);
            return Wrapper().Call(
                [&](CCommandAndControl_jni& adapter) { return adapter.jniZazoHistory(env, list, refresh); });
        },
        {},
        // The statuses only when the history changed the files.
        [&]() -> CZQStringList* { return refresh ? &list : nullptr; });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoProperties(
    JNIEnv* env, jclass, jstring rc, jint count, jobjectArray files) {
    NativeSpec spec{"jniZazoProperties"};
    CZQStringList list;
    return RunNative(env, rc, nullptr, spec, nullptr, [&] {
        // Read for the adapter only: with no status class and no list passed on, the result
        // carries no file statuses.
        Files(env, count, files, list);
        return Wrapper().Call([&](CCommandAndControl_jni& adapter) { return adapter.jniZazoProperties(env, list); });
    });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoChangelists(JNIEnv* env, jclass,
                                                                                                   jstring rc,
                                                                                                   jstring path) {
    NativeSpec spec{"jniZazoChangelists"};
    return RunNative(env, rc, nullptr, spec, nullptr, [&] {
        // A single path, not a list, so nothing is handed on that statuses could be made from; the
        // V2 form below adds them.
        const CZQString local = J(env, path);
        return Wrapper().Call(
            [&](CCommandAndControl_jni& adapter) { return adapter.jniZazoChangelists(env, local.GetSafeStringPtr()); });
    });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoChangelistsV2(
    JNIEnv* env, jclass, jstring rc, jstring path, jstring sc) {
    NativeSpec spec{"jniZazoChangelistsV2"};
    spec.trace = "jniZazoChangelists";
    // Holds the files the user's work in the dialog changed. They are not known beforehand, which
    // is why RunNative gets no list at the start and asks the last lambda for it.
    CZQStringList updated;
    return RunNative(
        env, rc, sc, spec, nullptr,
        [&] {
            const CZQString local = J(env, path);
            const uint8_t status = Wrapper().Call([&](CCommandAndControl_jni& adapter) {
                return adapter.jniZazoChangelists(env, local.GetSafeStringPtr());
            });
            // Has to follow the call, because the adapter knows the updated files only when the
            // command has ended. With none updated, the last lambda returns null and no statuses
            // are added.
            g_pcommandcontroljni->GetUpdatedFilesList(updated);
            return status;
        },
        {},
        [&]() -> CZQStringList* { return updated.GetCount() > 0 ? &updated : nullptr; });
}

// In the long JNI name, _3 stands for the opening bracket of an array type, so
// I_3Ljava_lang_String_2Z reads as int, String array, boolean.
TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoDifferences__Ljava_lang_String_2I_3Ljava_lang_String_2Z(
    JNIEnv* env, jclass, jstring rc, jint count, jobjectArray files, jboolean flag) {
    NativeSpec spec{"jniZazoDifferences"};
    CZQStringList list;
    // The two return statements give an int and the adapter's status type; without the stated
    // return type the lambda would not compile.
    return RunNative(env, rc, nullptr, spec, nullptr, [&]() -> uint8_t {
        Files(env, count, files, list);
        // Positions in this list count from 1. Only the first file is compared, and further
        // entries are ignored.
        const CZQString* first = list.GetStringAt(1);
        // An empty selection answers 11 without reaching the adapter.
        if (!first) return 11;
        const CZQString file = *first;
        return Wrapper().Call([&](CCommandAndControl_jni& adapter) {
            return adapter.jniZazoDifferences(env, file.GetSafeStringPtr(), "", "", flag);
        });
    });
}

TMOX_JNI_EXPORT jobject JNICALL
Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoDifferences__Ljava_lang_String_2Ljava_lang_String_2Ljava_lang_String_2Ljava_lang_String_2(
    JNIEnv* env, jclass, jstring rc, jstring file, jstring second, jstring third) {
    NativeSpec spec{"jniZazoDifferences"};
    return RunNative(env, rc, nullptr, spec, nullptr, [&] {
        // The three texts keep their Java order. The final flag, which the array form takes from
        // the host, is fixed to false here.
        const CZQString a = J(env, file), b = J(env, second), c = J(env, third);
        return Wrapper().Call([&](CCommandAndControl_jni& adapter) {
            return adapter.jniZazoDifferences(env, a.GetSafeStringPtr(), b.GetSafeStringPtr(), c.GetSafeStringPtr(),
                                              false);
        });
    });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoFetchProjectContext(
    JNIEnv* env, jclass, jstring rc, jstring localPath) {
    NativeSpec spec{"jniZazoFetchProjectContext"};
    // The position links the two lambdas: the adapter fills texts[0] to texts[4], and the member
    // names below are listed in the same order. Moving a name without its text would put, for
    // example, the port into the user name field.
    CZQString texts[5];
    return RunNative(
        env, rc, nullptr, spec, nullptr,
        [&] {
            const CZQString path = J(env, localPath);
            return Wrapper().Call([&](CCommandAndControl_jni& adapter) {
                return adapter.jniZazoFetchProjectContext(env, path.GetSafeStringPtr(), texts[0], texts[1], texts[2],
                                                          texts[3], texts[4]);
            });
        },
        [&](jobject result) {
            WriteStringMembers(env, result,
                               {"m_strServerAddress", "m_strServerPort", "m_strUsername", "m_strBranch",
                                "m_strRepository"},
                               texts);
        });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoFetchConnectionDetails(
    JNIEnv* env, jclass, jstring rc) {
    NativeSpec spec{"jniZazoFetchConnectionDetails"};
    // The first three entries of the project context, with the same order rule between the outputs
    // and the member names.
    CZQString texts[3];
    return RunNative(
        env, rc, nullptr, spec, nullptr,
        [&] {
            return Wrapper().Call([&](CCommandAndControl_jni& adapter) {
                return adapter.jniZazoFetchConnectionDetails(env, texts[0], texts[1], texts[2]);
            });
        },
        [&](jobject result) {
            WriteStringMembers(env, result, {"m_strServerAddress", "m_strServerPort", "m_strUsername"}, texts);
        });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoGetProjectWorkingDirectory(
    JNIEnv* env, jclass, jstring rc, jstring hostName) {
    NativeSpec spec{"jniZazoGetProjectWorkingDirectory", "jniZazoOpenProject"};
    // The host reads the members of this result even when the command's status is not 0.
    spec.fillWhateverStatus = true;
    CZQString texts[4];
    // Starts at -1, so a call that never sets the state passes on a value different from a real 0.
    long projectFileState = -1;
    return RunNative(
        env, rc, nullptr, spec, nullptr,
        [&] {
            const CZQString host = J(env, hostName);
            return Wrapper().Call([&](CCommandAndControl_jni& adapter) {
                return adapter.jniZazoGetProjectWorkingDirectory(host, texts[0], texts[1], texts[2], texts[3],
                                                                 projectFileState);
            });
        },
        [&](jobject result) {
            WriteStringMembers(env, result, {"workingDirectory", "branch", "mainline", "repository"}, texts);
            jclass cls = env->GetObjectClass(result);
            // The adapter's number is not stored as it is: WorkingDirectoryFileStatus first turns
            // it into the value the Java class uses.
            jni_SetIntField(env, result, cls, "fileStatus",
                            WorkingDirectoryFileStatus(env, static_cast<int>(projectFileState)));
            env->DeleteLocalRef(cls);
        });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoFetchWorkingDirectory(
    JNIEnv* env, jclass, jstring rc, jstring path) {
    NativeSpec spec{"jniZazoFetchWorkingDirectory"};
    // known is kept apart from the text, so the host does not have to judge by the directory text
    // whether one is known.
    CZQString workingDir;
    bool known = false;
    return RunNative(
        env, rc, nullptr, spec, nullptr,
        [&] {
            const CZQString local = J(env, path);
            return Wrapper().Call([&](CCommandAndControl_jni& adapter) {
                return adapter.jniZazoFetchWorkingDirectory(env, local.GetSafeStringPtr(), workingDir, known);
            });
        },
        [&](jobject result) {
            // The writer expects an array of texts, and the address of a single string serves as
            // an array of one. The name list must therefore hold exactly one name.
            WriteStringMembers(env, result, {"m_strWorkingDir"}, &workingDir);
            jclass cls = env->GetObjectClass(result);
            // Boolean fields are set through their own JNI helper, so this member cannot go with
            // the texts above.
            jni_SetBooleanField(env, result, cls, "m_fIsKnown", known ? 1 : 0);
            env->DeleteLocalRef(cls);
        });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoCreateRepository(
    JNIEnv* env, jclass, jstring rc, jstring localFolder, jstring comment, jboolean prompt) {
    NativeSpec spec{"jniZazoCreateRepository"};
    return RunNative(env, rc, nullptr, spec, nullptr, [&] {
        // Folder and comment are copied first, as in the other natives that take plain paths.
        const CZQString folder = J(env, localFolder), text = J(env, comment);
        return Wrapper().Call([&](CCommandAndControl_jni& adapter) {
            return adapter.jniZazoCreateRepository(env, folder.GetSafeStringPtr(), text.GetSafeStringPtr(), prompt);
        });
    });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoFetchFileProperties(
    JNIEnv* env, jclass, jstring rc, jstring localPath) {
    NativeSpec spec{"jniZazoFetchFileProperties"};
    // The adapter hands the object back through this raw pointer. It starts as null, so a call
    // that makes none leaves file empty.
    CRepositoryFile* raw = nullptr;
    CZQString branch, repository;
    // Read before the lambdas because both use it: one to ask for the file, the other to write it
    // into the result.
    const CZQString path = J(env, localPath);
    StateNames states;
    std::unique_ptr<CRepositoryFile> file;
    return RunNative(
        env, rc, nullptr, spec, nullptr,
        [&] {
            return Wrapper().Call([&](CCommandAndControl_jni& adapter) {
                const uint8_t status =
                    adapter.jniZazoFetchFileProperties(env, path.GetSafeStringPtr(), raw, branch, repository);
                // Ownership is taken at once, before anything else can throw, so the object is
                // freed on every way out.
                file.reset(raw);
                // The workflow state names, read where the connection lives.
                if (file) states.Load(adapter.GetContext());
                return status;
            });
        },
        [&](jobject result) {
            // With no object the result keeps only its status and message.
            if (file) WriteFileProperties(env, result, *file, branch, repository, path, states.get());
        });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoFetchFileSource(
    JNIEnv* env, jclass, jstring rc, jstring filePath, jstring version) {
    NativeSpec spec{"jniZazoFetchFileSource"};
    // raw and length belong together: the buffer is binary, with no terminator to rely on, so
    // length is the only measure of it.
    char* raw = nullptr;
    int length = 0;
    // The array form frees with delete[], so the adapter must have allocated the bytes with new[].
    std::unique_ptr<char[]> buffer;
    CZQString path;
    return RunNative(
        env, rc, nullptr, spec, nullptr,
        [&] {
            path = J(env, filePath);
            const CZQString wanted = J(env, version);
            return Wrapper().Call([&](CCommandAndControl_jni& adapter) {
                const uint8_t status =
                    adapter.jniZazoFetchFileSource(env, path.GetSafeStringPtr(), wanted.GetSafeStringPtr(), raw, length);
                // Taken over on the adapter's thread right after the call; from here on the
                // unique_ptr frees the bytes even if a later step throws.
                buffer.reset(raw);
                return status;
            });
        },
        [&](jobject result) {
            // No buffer means there is nothing to copy, and the result stays as the call's status
            // made it.
            if (!buffer) return;
            bool placed = false;
            jclass cls = env->GetObjectClass(result);
            // The method's presence tells whether the host's result class can take bytes at all. A
            // class without it is left alone and is not reported as a failure further down.
            const bool holdsBytes = GetMethodID(env, cls, "initializeResult", "(I)V") != nullptr;
            // The Java object makes its own array of the given length here; the field is read only
            // after this has succeeded, as before it there may be no array.
            if (holdsBytes &&
                jni_CallVoidMethod(env, result, cls, static_cast<std::int32_t>(length), "initializeResult", "(I)V")) {
                // The type [B is a Java byte array.
                jfieldID field = env->GetFieldID(cls, "m_abyteSource", "[B");
                // A missing field leaves a Java exception pending, which must be checked before
                // the next JNI call; the field then counts as absent and no copy is tried.
                if (jni_CheckException(env, "m_abyteSource") || !field) field = nullptr;
                auto array = field ? static_cast<jbyteArray>(env->GetObjectField(result, field)) : nullptr;
                // An array shorter than length would make the copy throw; a longer one is accepted
                // and only its first length bytes are written.
                if (array && env->GetArrayLength(array) >= length) {
                    env->SetByteArrayRegion(array, 0, length, reinterpret_cast<const jbyte*>(buffer.get()));
                    // placed becomes true only here, after a copy without an exception, so every
                    // earlier miss ends in the failure below.
                    placed = !jni_CheckException(env, "SetByteArrayRegion");
                }
                if (array) env->DeleteLocalRef(array);
            }
            env->DeleteLocalRef(cls);
            // Bytes the host could not take (its memory ran out making the
            // array) are a failure, not an empty file.
            if (holdsBytes && !placed) {
                CZQString message;
                message.SafeFormat("The file is too large for the host to read: %s", path.GetSafeStringPtr());
                // The result object was already built from the adapter's good status, so it is
                // filled again as a failure instead of being replaced.
                jni_RefillResultObject(env, result, false, kCmdStatusGeneralError, &message);
            }
        });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoFetchFileRevisionHistory(
    JNIEnv* env, jclass, jstring rc, jstring filePath) {
    NativeSpec spec{"jniZazoFetchFileRevisionHistory"};
    // The same hand-over as for the file source: a raw pointer from the adapter, owned by events
    // as soon as the call returns.
    CMOXEventList* raw = nullptr;
    CZQString localVersion;
    std::unique_ptr<CMOXEventList> events;
    return RunNative(
        env, rc, nullptr, spec, nullptr,
        [&] {
            const CZQString path = J(env, filePath);
            return Wrapper().Call([&](CCommandAndControl_jni& adapter) {
                const uint8_t status =
                    adapter.jniZazoFetchFileRevisionHistory(env, path.GetSafeStringPtr(), raw, localVersion);
                events.reset(raw);
                return status;
            });
        },
        [&](jobject result) {
            // No list, no rows: the result then carries just the status and message.
            if (!events) return;
            CConnectionContext* context = Context();
            // The document is optional for the writer and is passed as null when there is no
            // connection context.
            WriteRevisionHistoryResult(env, result, *events, localVersion,
                                       context ? &context->GetDocument() : nullptr);
        });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoAnnotate(JNIEnv* env, jclass,
                                                                                                jstring rc,
                                                                                                jstring filePath) {
    NativeSpec spec{"jniZazoAnnotate"};
    spec.direct = true;
    // Two separate objects come back, the lines and the data of the events they refer to, and each
    // gets its own owner below.
    CMOXAnnotationLineList* rawLines = nullptr;
    CMOXAnnotationEventDataList* rawEvents = nullptr;
    CZQString localVersion;
    std::unique_ptr<CMOXAnnotationLineList> lines;
    std::unique_ptr<CMOXAnnotationEventDataList> events;
    return RunNative(
        env, rc, nullptr, spec, nullptr,
        [&] {
            const CZQString path = J(env, filePath);
            // The progress dialog needs the thread of the hosted application.
            return CMOXMainThreadBridge::Instance().Perform([&] {
                // The adapter is called directly, because the bridge has already brought this code
                // to the application's thread.
                const uint8_t status = g_pcommandcontroljni->jniZazoAnnotate(env, path.GetSafeStringPtr(), rawLines,
                                                                             rawEvents, localVersion);
                // Both pointers are taken over before the status is returned, so neither list is
                // lost when the status is a failure.
                lines.reset(rawLines);
                events.reset(rawEvents);
                return status;
            });
        },
        [&](jobject result) {
            // The writer needs both lists; with only one of them, nothing is written.
            if (lines && events) WriteAnnotateResult(env, result, *lines, *events);
        });
}

TMOX_JNI_EXPORT jobject JNICALL Java_com_corvane_tavrinmox_TMOXNativeInterface_jniZazoShowAdvancedCheckin(
    JNIEnv* env, jclass, jstring rc, jstring filePath, jboolean useGivenOptions, jstring optionsText) {
    NativeSpec spec{"jniZazoShowAdvancedCheckin"};
    // This native leaves no trace line for its result.
    spec.traceResult = false;
    spec.fillWhateverStatus = true;
    // Without a connection context nothing is asked: a plain answer of
    // status 0 that is no success.
    if (env && g_pcommandcontroljnimacosx && !Context()) {
        // Only a call with a valid env and an existing adapter ends here; a null env or a missing
        // adapter goes on to RunNative.
        const CZQString none;
        return jni_AllocateResultObject(env, rc, false, 0, &none, nullptr);
    }
    // Outlives the first lambda because the dialog's choices are read back from it by the second.
    // It is a pointer since the constructor to use depends on useGivenOptions.
    std::unique_ptr<CZazoCheckinOptions> options;
    return RunNative(
        env, rc, nullptr, spec, nullptr,
        [&]() -> uint8_t {
            const CZQString text = J(env, optionsText), path = J(env, filePath);
            return Wrapper().Call([&](CCommandAndControl_jni& adapter) {
                // The start values are either the host's own text from an earlier round or the
                // defaults saved in the user's options. The defaults are read on the adapter's
                // thread and need a context, which was checked before RunNative.
                if (useGivenOptions)
                    options.reset(new CZazoCheckinOptions(text, true));
                else
                    options.reset(new CZazoCheckinOptions(
                        adapter.GetContext()->GetDocument().GetUserOptions().GetDialogDefaults()));
                CZQStringList files;
                // The dialog takes a list, so the single path is wrapped in one.
                files.AddStringToList(path);
                return adapter.jniZazoShowAdvancedCheckin(env, *options, files);
            });
        },
        [&](jobject result) {
            // options is still null if the first lambda ended before making them, for example by
            // an exception while the strings were read.
            if (options) WriteAdvancedCheckinMembers(env, result, *options);
        });
}
