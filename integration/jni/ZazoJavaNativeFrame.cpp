/*
 * Runs the body of a native call inside one common frame and turns its outcome into a Java result
 * object. RunNative checks the global adapters, runs the operation, allocates the result from its
 * status, lets the caller fill it, optionally adds file statuses, and traces. RunOnFiles builds on
 * it for operations that take a file array and a comment. The remaining functions convert
 * arguments, merge file lists and write string members for such calls.
 */
#include "integration/jni/ZazoJavaNativeFrame.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/ZazoTrace.h"
#include "integration/jni/CCommandAndControl_jni.h"
#include "integration/jni/CCommandAndControl_jni_macosx.h"
#include "integration/jni/CMOXMainThreadBridge.h"
#include "integration/jni/JNIHelpers.h"
#include "integration/jni/JavaResultWriters.h"

namespace tmoxjni {

// RunNative reads messages and output lines through g_pcommandcontroljni on both routes, so this
// one must be set even for specs that are not direct.
CCommandAndControl_jni* g_pcommandcontroljni = nullptr;
CCommandAndControl_jni_macosx* g_pcommandcontroljnimacosx = nullptr;

namespace {

const char kNotInitialised[] = "Tavrin MOX Zazo library plug-in has not been initialized";

// The package spec table, searched in order with an exact comparison.
const struct {
    const char* name;
    const char* version;
} kPackageSpecs[] = {
    {"com.corvane.tavrinmox", "6.0"},
    {"com.corvane.tavrinmox.eclipse", "2.0"},
    {"com.corvane.tavrinmox.opentools", "1.0"},
    {"com.corvane.tavrinmox.idea", "3.0"},
};
}  // namespace

// Gives "3.0" for "com.corvane.tavrinmox.idea"; a name that differs in one character or in case
// gives the empty string.
const char* PackageSpecVersion(const CZQString& packageName) {
    const std::string name(packageName.GetSafeStringPtr(), packageName.GetLength());
    for (const auto& spec : kPackageSpecs)
        if (name == spec.name) return spec.version;
    return "";
}

CZQString J(JNIEnv* env, jstring text) {
    CZQString out;
    jni_CopyZQStringFromJString(env, text, out);
    return out;
}

// A count of 0 leaves the list untouched and accepts a null array. The exceptions are meant to be
// thrown inside RunNative's op, where they become a result with status 255.
void Files(JNIEnv* env, jint count, jobjectArray array, CZQStringList& list) {
    if (count < 0) throw std::invalid_argument("negative file count");
    if (count > 0 && (!array || !jni_CopyArrayToZQStringList(env, array, count, list)))
        throw std::invalid_argument("file count past the array");
}

bool HasText(JNIEnv* env, jstring text) { return text && env->GetStringLength(text) > 0; }

CConnectionContext* Context() { return g_pcommandcontroljni ? g_pcommandcontroljni->GetContext() : nullptr; }

CZQString LastErrorMessage() {
    CConnectionContext* context = Context();
    return context ? context->GetLastErrorMessage() : CZQString();
}

// Passes no output lines, since the adapter that holds them may not exist yet.
jobject NotInitialisedResult(JNIEnv* env, jstring rc) {
    const CZQString message(kNotInitialised);
    return jni_AllocateResultObject(env, rc, false, 71, &message, nullptr);
}

namespace {
bool HaveGlobals(const NativeSpec& spec) {
    return spec.direct ? g_pcommandcontroljni != nullptr : g_pcommandcontroljnimacosx != nullptr;
}
}  // namespace

// A count of 0 still allocates one word, and the trailing () zeroes them all.
StatusWords::StatusWords(uint32_t count) : m_words(new int64_t[count > 0 ? count : 1]()) {}
StatusWords::~StatusWords() = default;

// The caller checks g_pcommandcontroljnimacosx first and sizes words from the same list, as
// RunNative does.
uint8_t FetchStatuses(JNIEnv* env, const CZQStringList& list, bool folders, StatusWords& words) {
    return g_pcommandcontroljnimacosx->Call([&](CCommandAndControl_jni& adapter) {
        return folders ? adapter.jniZazoFetchDirStatus(env, list, words.data())
                       : adapter.jniZazoFetchFileStatus(env, list, words.data());
    });
}

jobject RunNative(JNIEnv* env, jstring rc, jstring sc, const NativeSpec& spec, CZQStringList* files,
                  const std::function<uint8_t()>& op, const std::function<void(jobject)>& fill,
                  const std::function<CZQStringList*()>& statusList) {
    CZQString call(spec.method);
    call += "\n";
    // Reported before the checks, so calls that stop at a null env or a missing adapter are
    // reported too.
    ReportMethodCall(call.GetSafeStringPtr());
    if (!env) return nullptr;
    if (!HaveGlobals(spec)) return NotInitialisedResult(env, rc);
    const char* traceName = spec.trace ? spec.trace : spec.method;
    bool success = false;
    jobject result = nullptr;
    try {
        const uint8_t status = op();
        // With checkout52 set, status 52 counts as success, yet fill below still runs only for
        // status 0 or with fillWhateverStatus.
        success = status == 0 || (spec.checkout52 && status == 52);
        // Must come before the status step, which describes the list as it stands by then.
        if (spec.appendUpdated && files) g_pcommandcontroljni->GetUpdatedFilesList(*files);
        const CZQString message = LastErrorMessage();
        result = jni_AllocateResultObject(env, rc, success, status, &message, &g_pcommandcontroljni->GetOutputLines());
        if (result && fill && (status == 0 || spec.fillWhateverStatus)) fill(result);
        // Only the trace sees the status fetch: if op gives 0 and the fetch gives 5, the trace
        // gets 5 while the result keeps 0.
        uint8_t traceStatus = status;
        // Asked only after op has run, so it can return a list that op filled; null skips the
        // status step.
        CZQStringList* described = statusList ? statusList() : files;
        if (described && HasText(env, sc) && g_pcommandcontroljnimacosx) {
            StatusWords words(described->GetCount());
            traceStatus = FetchStatuses(env, *described, spec.dirStatus, words);
            if (traceStatus == 0 && result)
                jniZazoPopulateFileStatusResult(env, sc, result, *described, words.data());
        }
        if (spec.traceResult) {
            CConnectionContext* context = Context();
            WriteTrace_MethodResult(context ? context->GetTracer() : nullptr, traceName,
                                    context ? context->GetCallerApp().GetSafeStringPtr() : "", traceStatus, success,
                                    0);
        }
    } catch (...) {
        CConnectionContext* context = Context();
        if (spec.traceException)
            WriteTrace_MethodException(context ? context->GetTracer() : nullptr, traceName);
        CZQString text;
        text.SafeFormat("An exception has occurred in %s\n", spec.method);
        // A partly filled result is dropped, and one with status 255 and the exception text takes
        // its place, so no C++ exception reaches Java.
        if (result) env->DeleteLocalRef(result);
        result = jni_AllocateResultObject(env, rc, success, 255, &text, nullptr);
    }
    // Second attempt when the allocation above gave null; if this one fails as well, Java receives
    // null.
    if (!result) {
        const CZQString message = LastErrorMessage();
        result = jni_AllocateResultObject(env, rc, success, 0, &message,
                                          g_pcommandcontroljni ? &g_pcommandcontroljni->GetOutputLines() : nullptr);
    }
    return result;
}

// The Java arguments are copied before Perform because env is valid only on the calling thread; op
// works on the C++ copies alone. The list lives outside the lambda since RunNative uses it again
// for the statuses.
jobject RunOnFiles(JNIEnv* env, jstring rc, jstring sc, const NativeSpec& spec, jint count, jobjectArray files,
                   jstring comment, const FilesStep& op) {
    CZQStringList list;
    return RunNative(env, rc, sc, spec, &list, [&] {
        Files(env, count, files, list);
        const CZQString text = J(env, comment);
        const uint8_t status =
            CMOXMainThreadBridge::Instance().Perform([&] { return op(*g_pcommandcontroljni, list, text); });
        if (spec.mergeUpdated) {
            CZQStringList updated;
            g_pcommandcontroljni->GetUpdatedFilesList(updated);
            MergeRepoListWithFiles(list, updated);
        }
        return status;
    });
}

// Adds the files that lie under none of the entries already listed. The closing slash keeps
// matches to whole folder names: "$/a" becomes "$/a/", which covers "$/a/x.c" but not "$/ab/x.c".
// Prefixes are collected first, so added files never act as prefixes, and an empty list takes
// every file.
void MergeRepoListWithFiles(CZQStringList& repositories, const CZQStringList& files) {
    std::vector<std::string> prefixes;
    for (uint32_t i = 1; i <= repositories.GetCount(); ++i) {
        const CZQString* repository = repositories.GetStringAt(i);
        if (!repository) continue;
        std::string prefix(repository->GetSafeStringPtr(), repository->GetLength());
        if (prefix.empty() || prefix.back() != '/') prefix += '/';
        prefixes.push_back(prefix);
    }
    for (uint32_t i = 1; i <= files.GetCount(); ++i) {
        const CZQString* file = files.GetStringAt(i);
        if (!file) continue;
        const std::string path(file->GetSafeStringPtr(), file->GetLength());
        bool inside = false;
        for (const std::string& prefix : prefixes) inside = inside || path.compare(0, prefix.size(), prefix) == 0;
        if (!inside) repositories.AddStringToList(*file);
    }
}


// texts must hold at least as many strings as names, in the same order; nothing checks this. Each
// local reference is released within the loop so that they don't pile up.
void WriteStringMembers(JNIEnv* env, jobject result, std::initializer_list<const char*> names,
                        const CZQString* texts) {
    jclass cls = env->GetObjectClass(result);
    for (const char* name : names) {
        jstring value = jni_NewJString(env, *texts++);
        jni_SetObjectField(env, result, cls, name, "Ljava/lang/String;", value);
        if (value) env->DeleteLocalRef(value);
    }
    env->DeleteLocalRef(cls);
}

// For "$/a/old.c" and "new.c" the folder, stripped of trailing separators, is "$/a", and the
// member becomes "$/a/new.c". An empty new name writes an empty string.
void WriteRenamedPath(JNIEnv* env, jobject result, const CZQString& oldPath, const CZQString& newName) {
    CZQString full;
    if (!newName.IsEmpty()) {
        CZQString folder;
        GetDirectoryFromFullFilePathname(oldPath, folder, '/');
        std::string trimmed(folder.GetSafeStringPtr(), folder.GetLength());
        while (!trimmed.empty() && (trimmed.back() == '/' || trimmed.back() == '\\')) trimmed.pop_back();
        GetFullFilePathnameFromDirectoryAndFilename(CZQString::fromUTF8(trimmed.c_str()), newName, full, '/');
    }
    WriteStringMembers(env, result, {"m_strNewName"}, &full);
}

StateNames::StateNames() = default;
StateNames::~StateNames() = default;

// Without a context or client cache the states stay as they were, so get() may return null, which
// WriteFileProperties accepts.
void StateNames::Load(CConnectionContext* context) {
    if (context && context->ClientCache()) m_states = context->ClientCache()->GetStateList(nullptr);
}

// The list remains owned by this object, which must outlive any use of the pointer.
const CMOXStateList* StateNames::get() const { return m_states.get(); }

}  // namespace tmoxjni
