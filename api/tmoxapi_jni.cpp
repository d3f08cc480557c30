// The Java interface of libtmoxapi: the native methods of
// com.corvane.tavrinmox.api.TMOXAPI. Each one reads the Java context and
// arguments into their C forms, calls one tmox_ function, writes the context
// back and answers a result object. No Java exception leaves a native method:
// every step that can raise one is checked, described and cleared.
//
// Strings cross through UTF-16 (GetStringChars/NewString) and are converted
// to and from real UTF-8, so characters outside the basic plane reach the C
// interface as four-byte sequences (the JNI's modified UTF-8 would give
// surrogate halves, and a two-byte U+0000).
#include <jni.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "api/tmoxapi.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/text/CZQString.h"

namespace {

const int kContextSize = 40;
const int kConnectOptionsSize = 56;

bool jni_CheckException(JNIEnv* env, const char* label) {
    if (!env->ExceptionCheck()) return false;
    char line[512];
    std::snprintf(line, sizeof line, "Tavrin JNI Exception - %s\n", label);
    std::fputs(line, stdout);
    std::fflush(stdout);
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

// A heap copy (array new) of the string's UTF-8 text and its terminating
// zero; null for a null string or when its characters cannot be had. Freed
// with free_CharStr. The text ends at a U+0000 or a surrogate without its
// partner.
char* jni_jStringToChar(JNIEnv* env, jstring text) {
    if (!env || !text) return nullptr;
    jsize count = env->GetStringLength(text);
    if (jni_CheckException(env, "GetStringLength")) return nullptr;
    const jchar* units = env->GetStringChars(text, nullptr);
    if (jni_CheckException(env, "GetStringChars") || !units) return nullptr;
    CZQString utf8;
    utf8.SetFromUCS2(reinterpret_cast<const unsigned short*>(units), static_cast<unsigned int>(count), false);
    env->ReleaseStringChars(text, units);
    char* copy = new (std::nothrow) char[utf8.GetLength() + 1];
    if (copy) std::memcpy(copy, utf8.GetSafeStringPtr(), utf8.GetLength() + 1);
    return copy;
}

void free_CharStr(char* text) { delete[] text; }

// A Java string of a C UTF-8 text; null for a null text.
jstring NewJavaString(JNIEnv* env, const char* text) {
    if (!text) return nullptr;
    CZQString utf8;
    utf8.SetFromUTF8(reinterpret_cast<const unsigned char*>(text));
    const unsigned short* units = utf8.GetUCS2Ptr();
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units), static_cast<jsize>(zq_utf16len(units)));
    if (jni_CheckException(env, "NewString")) return nullptr;
    return s;
}

// The texts of a native method's String arguments: owned copies, given back
// when the method returns.
class BorrowedText {
public:
    BorrowedText(JNIEnv* env, jstring text) : m_text(jni_jStringToChar(env, text)) {}
    ~BorrowedText() { free_CharStr(m_text); }
    BorrowedText(const BorrowedText&) = delete;
    BorrowedText& operator=(const BorrowedText&) = delete;
    const char* get() const { return m_text; }

private:
    char* m_text;
};

// The String field of an object: false (out not written) for a null object,
// a missing class or field, or a failed read.
bool jni_GetStringMember(JNIEnv* env, jobject object, const char* field, jstring* out) {
    if (!env || !object) return false;
    jclass cls = env->GetObjectClass(object);
    if (jni_CheckException(env, "GetObjectClass") || !cls) return false;
    jfieldID id = env->GetFieldID(cls, field, "Ljava/lang/String;");
    env->DeleteLocalRef(cls);
    if (jni_CheckException(env, field) || !id) return false;
    jobject value = env->GetObjectField(object, id);
    if (jni_CheckException(env, "GetObjectField")) return false;
    *out = static_cast<jstring>(value);
    return true;
}

char* CopyStringMember(JNIEnv* env, jobject object, const char* field) {
    jstring value = nullptr;
    if (!jni_GetStringMember(env, object, field, &value)) return nullptr;
    char* copy = jni_jStringToChar(env, value);
    if (value) env->DeleteLocalRef(value);
    return copy;
}

bool ReadIntField(JNIEnv* env, jobject object, jclass cls, const char* field, int* out) {
    jfieldID id = env->GetFieldID(cls, field, "I");
    if (jni_CheckException(env, "GetFieldID") || !id) return false;
    jint value = env->GetIntField(object, id);
    if (jni_CheckException(env, "GetIntField")) return false;
    *out = value;
    return true;
}

bool ReadBooleanField(JNIEnv* env, jobject object, jclass cls, const char* field, int* out) {
    jfieldID id = env->GetFieldID(cls, field, "Z");
    if (jni_CheckException(env, "GetFieldID") || !id) return false;
    jboolean value = env->GetBooleanField(object, id);
    if (jni_CheckException(env, "GetBooleanField")) return false;
    *out = value ? 1 : 0;
    return true;
}

void free_TMOXContext(TMOXContext* context) {
    free_CharStr(context->branch);
    free_CharStr(context->mainline);
}

void free_TMOXConnectOptions(TMOXConnectOptions* options) {
    free_CharStr(options->host);
    free_CharStr(options->username);
    free_CharStr(options->password);
    free_CharStr(options->RSAKey);
}

bool jni_GetContextObject(JNIEnv* env, jobject object, TMOXContext* context) {
    jclass cls = env->GetObjectClass(object);
    if (jni_CheckException(env, "GetObjectClass") || !cls) return false;
    jfieldID cookieId = env->GetFieldID(cls, "cookie", "I");
    env->DeleteLocalRef(cls);
    if (jni_CheckException(env, "cookie") || !cookieId) return false;
    jint cookie = env->GetIntField(object, cookieId);
    if (jni_CheckException(env, "GetIntField")) return false;
    std::memset(context, 0, sizeof *context);
    context->size = kContextSize;
    context->cookie = cookie;
    context->mainline = CopyStringMember(env, object, "Mainline");
    context->branch = CopyStringMember(env, object, "Branch");
    return true;
}

bool StoreStringValue(JNIEnv* env, jobject object, jclass cls, const char* field, jstring value) {
    jfieldID id = env->GetFieldID(cls, field, "Ljava/lang/String;");
    if (jni_CheckException(env, field) || !id) return false;
    env->SetObjectField(object, id, value);
    return !jni_CheckException(env, "SetObjectField");
}

bool StoreStringField(JNIEnv* env, jobject object, jclass cls, const char* field, const char* text) {
    jstring value = NewJavaString(env, text);
    if (text && !value) return false;
    bool stored = StoreStringValue(env, object, cls, field, value);
    if (value) env->DeleteLocalRef(value);
    return stored;
}

// A context name: a new string of the caller's own when there is one (and
// the C member was copied from it), else of the C text.
bool StoreNameField(JNIEnv* env, jobject object, jclass cls, const char* field, const char* text, jstring original) {
    if (!original || !text) return StoreStringField(env, object, cls, field, text);
    jsize count = env->GetStringLength(original);
    if (jni_CheckException(env, "GetStringLength")) return false;
    const jchar* units = env->GetStringChars(original, nullptr);
    if (jni_CheckException(env, "GetStringChars") || !units) return false;
    jstring value = env->NewString(units, count);
    env->ReleaseStringChars(original, units);
    if (jni_CheckException(env, "NewString") || !value) return false;
    bool stored = StoreStringValue(env, object, cls, field, value);
    env->DeleteLocalRef(value);
    return stored;
}

// Writes the mainline, branch and cookie back; with release, frees the
// context's two names whether or not the object could be written. The C
// calls never change the names, so the texts stored are the caller's own
// when it gives them (a C text would end at a U+0000 of the name).
bool jni_SetContextObject(JNIEnv* env, jobject object, TMOXContext* context, bool release,
                          jstring mainlineName = nullptr, jstring branchName = nullptr) {
    bool all = false;
    if (env && object) {
        jclass cls = env->GetObjectClass(object);
        if (!jni_CheckException(env, "GetObjectClass") && cls) {
            bool mainline = StoreNameField(env, object, cls, "Mainline", context->mainline, mainlineName);
            bool branch = StoreNameField(env, object, cls, "Branch", context->branch, branchName);
            bool cookie = false;
            jfieldID id = env->GetFieldID(cls, "cookie", "I");
            if (!jni_CheckException(env, "cookie") && id) {
                env->SetIntField(object, id, context->cookie);
                cookie = !jni_CheckException(env, "SetIntField");
            }
            env->DeleteLocalRef(cls);
            all = mainline && branch && cookie;
        }
    }
    if (release) free_TMOXContext(context);
    return all;
}

bool jni_GetConnectOptions(JNIEnv* env, jobject object, TMOXConnectOptions* options) {
    if (!env || !object) return false;
    jclass cls = env->GetObjectClass(object);
    if (jni_CheckException(env, "GetObjectClass") || !cls) return false;
    std::memset(options, 0, sizeof *options);
    options->size = kConnectOptionsSize;
    jstring value = nullptr;
    auto text = [&](const char* field, char** out) {
        value = nullptr;
        if (!jni_GetStringMember(env, object, field, &value)) return false;
        *out = jni_jStringToChar(env, value);
        if (value) env->DeleteLocalRef(value);
        return true;
    };
    bool all = text("host", &options->host);
    all = ReadIntField(env, object, cls, "port", &options->port) && all;
    all = text("RSAKey", &options->RSAKey) && all;
    all = text("username", &options->username) && all;
    all = text("password", &options->password) && all;
    all = ReadBooleanField(env, object, cls, "bUseSSO", &options->bUseSSO) && all;
    all = ReadBooleanField(env, object, cls, "bUseFileCompression", &options->bUseFileCompression) && all;
    env->DeleteLocalRef(cls);
    return all;
}

// The constant's ordinal(), or -1 for a null constant or a missing method.
int jni_GetEnum(JNIEnv* env, jobject constant) {
    if (!env || !constant) return -1;
    jclass cls = env->GetObjectClass(constant);
    if (jni_CheckException(env, "GetObjectClass") || !cls) return -1;
    jmethodID ordinal = env->GetMethodID(cls, "ordinal", "()I");
    env->DeleteLocalRef(cls);
    if (jni_CheckException(env, "GetMethodID") || !ordinal) return -1;
    jint value = env->CallIntMethod(constant, ordinal);
    if (jni_CheckException(env, "CallIntMethod")) return -1;
    return value;
}

bool jni_GetTimestampType(JNIEnv* env, jobject constant, TMOXTimestampType* out) {
    int value = jni_GetEnum(env, constant);
    if (value < 0) return false;
    *out = static_cast<TMOXTimestampType>(value);
    return true;
}

// The typed enumeration readers: a negative ordinal is refused and leaves
// the value as it was.
bool jni_GetTMOXBranchType(JNIEnv* env, jobject constant, int* out) {
    int value = jni_GetEnum(env, constant);
    if (value < 0) return false;
    *out = value;
    return true;
}

// A date's getTime() in whole seconds, the remainder dropped.
bool jni_GetTimestamp(JNIEnv* env, jobject date, int64_t* out) {
    if (!env || !date) return false;
    jclass cls = env->GetObjectClass(date);
    if (jni_CheckException(env, "GetObjectClass") || !cls) return false;
    jmethodID getTime = env->GetMethodID(cls, "getTime", "()J");
    env->DeleteLocalRef(cls);
    if (jni_CheckException(env, "GetMethodID") || !getTime) return false;
    jlong millis = env->CallLongMethod(date, getTime);
    if (jni_CheckException(env, "CallLongMethod")) return false;
    *out = static_cast<int64_t>(millis / 1000);
    return true;
}

// The ordinal of an enumeration field of the given type; false for a
// missing field, a null constant or a negative ordinal.
bool ReadEnumField(JNIEnv* env, jobject object, jclass cls, const char* field, const char* type, int* out) {
    jfieldID id = env->GetFieldID(cls, field, type);
    if (jni_CheckException(env, "GetFieldID") || !id) return false;
    jobject constant = env->GetObjectField(object, id);
    if (jni_CheckException(env, "GetObjectField") || !constant) return false;
    int value = jni_GetEnum(env, constant);
    env->DeleteLocalRef(constant);
    if (value < 0) return false;
    *out = value;
    return true;
}

void free_AddOptions(AddOptions* options) {
    free_CharStr(options->label);
    free_CharStr(options->state);
}

void free_CheckinOptions(CheckinOptions* options) {
    free_CharStr(options->label);
    free_CharStr(options->state);
}

// The option readers clear their record first; what they fail to read
// stays cleared.
bool jni_GetAddOptions(JNIEnv* env, jobject object, AddOptions* options) {
    std::memset(options, 0, sizeof *options);
    options->recordSize = 32;
    if (!env || !object) return false;
    jclass cls = env->GetObjectClass(object);
    if (jni_CheckException(env, "GetObjectClass") || !cls) return false;
    jstring value = nullptr;
    bool label = jni_GetStringMember(env, object, "label", &value);
    if (label) options->label = jni_jStringToChar(env, value);
    if (value) env->DeleteLocalRef(value);
    value = nullptr;
    bool state = jni_GetStringMember(env, object, "state", &value);
    if (state) options->state = jni_jStringToChar(env, value);
    if (value) env->DeleteLocalRef(value);
    bool type = ReadEnumField(env, object, cls, "fileType", "Lcom/corvane/tavrinmox/api/TMOXAPI$eFileType;",
                              &options->fileType);
    env->DeleteLocalRef(cls);
    return type && label && state;
}

bool jni_GetCheckinOptions(JNIEnv* env, jobject object, CheckinOptions* options) {
    std::memset(options, 0, sizeof *options);
    options->recordSize = 32;
    if (!env || !object) return false;
    jclass cls = env->GetObjectClass(object);
    if (jni_CheckException(env, "GetObjectClass") || !cls) return false;
    bool all = ReadBooleanField(env, object, cls, "bForceWithoutMerge", &options->bForceWithoutMerge);
    all = ReadBooleanField(env, object, cls, "bKeepCheckedOut", &options->bKeepCheckedOut) && all;
    all = ReadBooleanField(env, object, cls, "bUpdateVersionIfNoChanges", &options->bUpdateVersionIfNoChanges) && all;
    env->DeleteLocalRef(cls);
    jstring value = nullptr;
    if (jni_GetStringMember(env, object, "label", &value)) {
        options->label = jni_jStringToChar(env, value);
    } else {
        all = false;
    }
    if (value) env->DeleteLocalRef(value);
    value = nullptr;
    if (!jni_GetStringMember(env, object, "state", &value)) return false;
    options->state = jni_jStringToChar(env, value);
    if (value) env->DeleteLocalRef(value);
    return all;
}

bool jni_GetCheckoutOptions(JNIEnv* env, jobject object, CheckoutOptions* options) {
    std::memset(options, 0, sizeof *options);
    options->recordSize = 16;
    if (!env || !object) return false;
    jclass cls = env->GetObjectClass(object);
    if (jni_CheckException(env, "GetObjectClass") || !cls) return false;
    bool all = ReadBooleanField(env, object, cls, "bExclusive", &options->bExclusive);
    all = ReadIntField(env, object, cls, "version", &options->version) && all;
    bool type = ReadEnumField(env, object, cls, "timestampType",
                              "Lcom/corvane/tavrinmox/api/TMOXAPI$eTimestampType;", &options->timestampType);
    env->DeleteLocalRef(cls);
    return type && all;
}

bool jni_GetUndoCheckoutOptions(JNIEnv* env, jobject object, UndoCheckoutOptions* options) {
    std::memset(options, 0, sizeof *options);
    options->recordSize = 8;
    if (!env || !object) return false;
    jclass cls = env->GetObjectClass(object);
    if (jni_CheckException(env, "GetObjectClass") || !cls) return false;
    bool read = ReadBooleanField(env, object, cls, "bRemoveFromChangelistIfNeeded",
                                 &options->bRemoveFromChangelistIfNeeded);
    env->DeleteLocalRef(cls);
    return read;
}

jobject jni_AllocateObject(JNIEnv* env, const char* className) {
    if (!env || !className) return nullptr;
    jclass cls = env->FindClass(className);
    if (jni_CheckException(env, className) || !cls) return nullptr;
    jmethodID init = env->GetMethodID(cls, "<init>", "()V");
    if (jni_CheckException(env, "<init> ()V") || !init) {
        env->DeleteLocalRef(cls);
        return nullptr;
    }
    jobject object = env->NewObject(cls, init);
    env->DeleteLocalRef(cls);
    if (jni_CheckException(env, "NewObject")) return nullptr;
    return object;
}

bool StoreIntField(JNIEnv* env, jobject object, const char* field, int value) {
    jclass cls = env->GetObjectClass(object);
    if (jni_CheckException(env, "GetObjectClass") || !cls) return false;
    jfieldID id = env->GetFieldID(cls, field, "I");
    env->DeleteLocalRef(cls);
    if (jni_CheckException(env, field) || !id) return false;
    env->SetIntField(object, id, value);
    return !jni_CheckException(env, "SetIntField");
}

jobject jni_AllocateTMOXResult(JNIEnv* env, int code, const char* className = "com/corvane/tavrinmox/api/TMOXResult") {
    jobject object = jni_AllocateObject(env, className);
    if (!object) return nullptr;
    if (!StoreIntField(env, object, "result", code)) {
        env->DeleteLocalRef(object);
        return nullptr;
    }
    return object;
}

jobject jni_AllocateTMOXGetFileResult(JNIEnv* env, int code, unsigned int version) {
    jobject object = jni_AllocateTMOXResult(env, code, "com/corvane/tavrinmox/api/TMOXGetFileResult");
    if (object && !StoreIntField(env, object, "version", static_cast<int>(version))) {
        env->DeleteLocalRef(object);
        return nullptr;
    }
    return object;
}

jobject jni_AllocateTMOXCreateChangelistResult(JNIEnv* env, int code, unsigned int changelistId) {
    jobject object = jni_AllocateTMOXResult(env, code, "com/corvane/tavrinmox/api/TMOXCreateChangelistResult");
    if (object && !StoreIntField(env, object, "changeListID", static_cast<int>(changelistId))) {
        env->DeleteLocalRef(object);
        return nullptr;
    }
    return object;
}

// Element value of the enumeration's values(); null for a value outside
// them.
jobject jni_AllocateEnum(JNIEnv* env, const char* className, int value) {
    if (!env || value < 0) return nullptr;
    jclass cls = env->FindClass(className);
    if (jni_CheckException(env, className) || !cls) return nullptr;
    char signature[250];
    std::snprintf(signature, sizeof signature, "()[L%s;", className);
    jmethodID values = env->GetStaticMethodID(cls, "values", signature);
    jobject constant = nullptr;
    if (!jni_CheckException(env, "GetMethodID") && values) {
        auto array = static_cast<jobjectArray>(env->CallStaticObjectMethod(cls, values));
        if (!jni_CheckException(env, "CallStaticObjectMethod") && array) {
            if (value < env->GetArrayLength(array)) {
                constant = env->GetObjectArrayElement(array, value);
                if (jni_CheckException(env, "GetObjectArrayElement")) constant = nullptr;
            }
            env->DeleteLocalRef(array);
        }
    }
    env->DeleteLocalRef(cls);
    return constant;
}

bool StoreBooleanField(JNIEnv* env, jobject object, jclass cls, const char* field, int value) {
    jfieldID id = env->GetFieldID(cls, field, "Z");
    if (jni_CheckException(env, field) || !id) return false;
    env->SetBooleanField(object, id, (value & 0xFF) != 0 ? JNI_TRUE : JNI_FALSE);
    return !jni_CheckException(env, "SetBooleanField");
}

bool StoreObjectField(JNIEnv* env, jobject object, jclass cls, const char* field, const char* type, jobject value) {
    jfieldID id = env->GetFieldID(cls, field, type);
    if (jni_CheckException(env, field) || !id) return false;
    env->SetObjectField(object, id, value);
    return !jni_CheckException(env, "SetObjectField");
}

// Every field is tried; null when any of them failed.
jobject jni_AllocateTMOXBranch(JNIEnv* env, const TMOXBranch& branch) {
    jobject object = jni_AllocateObject(env, "com/corvane/tavrinmox/api/TMOXBranch");
    if (!object) return nullptr;
    jclass cls = env->GetObjectClass(object);
    if (jni_CheckException(env, "GetObjectClass") || !cls) {
        env->DeleteLocalRef(object);
        return nullptr;
    }
    bool all = StoreBooleanField(env, object, cls, "bIsMainline", branch.bIsMainline);
    all = StoreBooleanField(env, object, cls, "bActive", branch.bActive) && all;
    all = StoreBooleanField(env, object, cls, "bCacheOnDemand", branch.bCacheOnDemand) && all;
    all = StoreBooleanField(env, object, cls, "bFrozen", branch.bFrozen) && all;
    all = StoreBooleanField(env, object, cls, "bHidden", branch.bHidden) && all;
    all = StoreBooleanField(env, object, cls, "bIsRemoved", branch.bIsRemoved) && all;
    all = StoreStringField(env, object, cls, "name", branch.name) && all;
    all = StoreStringField(env, object, cls, "owner", branch.owner) && all;
    all = StoreStringField(env, object, cls, "comment", branch.comment) && all;
    jobject type = jni_AllocateEnum(env, "com/corvane/tavrinmox/api/TMOXAPI$eTMOXBranchType", branch.branchType);
    all = StoreObjectField(env, object, cls, "branchType", "Lcom/corvane/tavrinmox/api/TMOXAPI$eTMOXBranchType;",
                           type) && all;
    if (type) env->DeleteLocalRef(type);
    env->DeleteLocalRef(cls);
    if (!all) {
        env->DeleteLocalRef(object);
        return nullptr;
    }
    return object;
}

// The array of the list's branches (a failed element stays null); frees
// the C list on every path. Each element's local reference is given back
// once it is in the array, so a long list holds a bounded number.
jobjectArray jni_AllocateTMOXBranchesArray(JNIEnv* env, TMOXBranch** branches, int count) {
    jobjectArray array = nullptr;
    if (env && count >= 0 && (branches || count == 0)) {
        jclass cls = env->FindClass("com/corvane/tavrinmox/api/TMOXBranch");
        if (!jni_CheckException(env, "FindClass") && cls) {
            array = env->NewObjectArray(count, cls, nullptr);
            if (jni_CheckException(env, "NewObjectArray")) array = nullptr;
            env->DeleteLocalRef(cls);
        }
        for (int i = 0; array && i < count; ++i) {
            jobject element = branches[i] ? jni_AllocateTMOXBranch(env, *branches[i]) : nullptr;
            env->SetObjectArrayElement(array, i, element);
            jni_CheckException(env, "SetObjectArrayElement");
            if (element) env->DeleteLocalRef(element);
        }
    }
    tmox_free_branchlist(branches, count);
    return array;
}

jobject jni_AllocateTMOXGetBranchesResult(JNIEnv* env, int code, TMOXBranch** branches, int count) {
    jobject object = jni_AllocateTMOXResult(env, code, "com/corvane/tavrinmox/api/TMOXGetBranchesResult");
    if (!object) {
        tmox_free_branchlist(branches, count);
        return nullptr;
    }
    bool stored = StoreIntField(env, object, "numOfBranches", count);
    jobjectArray array = jni_AllocateTMOXBranchesArray(env, branches, count);
    if (stored && array) {
        jclass cls = env->GetObjectClass(object);
        stored = !jni_CheckException(env, "GetObjectClass") && cls &&
                 StoreObjectField(env, object, cls, "branches", "[Lcom/corvane/tavrinmox/api/TMOXBranch;", array);
        if (cls) env->DeleteLocalRef(cls);
    }
    if (array) env->DeleteLocalRef(array);
    if (!stored) {
        env->DeleteLocalRef(object);
        return nullptr;
    }
    return object;
}

// Frees the text on every path.
jobject jni_AllocateTMOXListRootRepoResult(JNIEnv* env, int code, char* rootRepo) {
    jobject object = jni_AllocateTMOXResult(env, code, "com/corvane/tavrinmox/api/TMOXListRootRepoResult");
    if (object) {
        jclass cls = env->GetObjectClass(object);
        bool stored = !jni_CheckException(env, "GetObjectClass") && cls &&
                      StoreStringField(env, object, cls, "rootRepo", rootRepo);
        if (cls) env->DeleteLocalRef(cls);
        if (!stored) {
            env->DeleteLocalRef(object);
            object = nullptr;
        }
    }
    tmox_free_string(rootRepo);
    return object;
}

// The context of one native call: read from the Java object, written back
// and released when the call ends.
class JavaContext {
public:
    JavaContext(JNIEnv* env, jobject object) : m_env(env), m_object(object) {
        m_read = jni_GetContextObject(env, object, &m_context);
        if (!m_read) {
            std::memset(&m_context, 0, sizeof m_context);
            return;
        }
        jni_GetStringMember(env, object, "Mainline", &m_mainline);
        jni_GetStringMember(env, object, "Branch", &m_branch);
    }
    ~JavaContext() {
        if (m_read) jni_SetContextObject(m_env, m_object, &m_context, true, m_mainline, m_branch);
        if (m_mainline) m_env->DeleteLocalRef(m_mainline);
        if (m_branch) m_env->DeleteLocalRef(m_branch);
    }
    JavaContext(const JavaContext&) = delete;
    JavaContext& operator=(const JavaContext&) = delete;
    bool read() const { return m_read; }
    TMOXContext* get() { return &m_context; }

private:
    JNIEnv* m_env;
    jobject m_object;
    TMOXContext m_context;
    bool m_read;
    jstring m_mainline = nullptr;
    jstring m_branch = nullptr;
};

// The code of the native layer's own checks: -101 for a null context
// object, -100 for a null environment or class; 0 to go on.
int EntryCheck(JNIEnv* env, jobject self, jobject context) {
    if (!context) return TMOX_CONTEXT_NOT_INITIALIZED;
    if (!env || !self) return TMOX_INVALID_PARAMETER;
    return TMOX_SUCCESS;
}

// The shape of every context method: the native layer's own checks, then
// the context read, one C call, and the context written back (before the
// result is built).
template <typename Call>
int RunWithContext(JNIEnv* env, jobject self, jobject contextObject, Call call) {
    int code = EntryCheck(env, self, contextObject);
    if (code != TMOX_SUCCESS) return code;
    JavaContext context(env, contextObject);
    if (!context.read()) return TMOX_INVALID_PARAMETER;
    return call(context.get());
}

// connect and connectRSA: an unreadable context object connects an empty
// context (nothing to write back); the cookie starts at 0.
jobject ConnectRsa(JNIEnv* env, jobject self, jstring host, jint port, jstring rsaKey, jstring username,
                   jstring password, jobject contextObject) {
    int code = EntryCheck(env, self, contextObject);
    if (code != TMOX_SUCCESS) return env ? jni_AllocateTMOXResult(env, code) : nullptr;
    BorrowedText hostText(env, host), keyText(env, rsaKey), userText(env, username), passwordText(env, password);
    {
        JavaContext context(env, contextObject);
        context.get()->size = kContextSize;
        context.get()->cookie = 0;
        code = tmox_connect_rsa(hostText.get(), port, keyText.get(), userText.get(), passwordText.get(),
                                context.get());
    }
    return jni_AllocateTMOXResult(env, code);
}

}  // namespace

extern "C" {

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_connect(JNIEnv* env, jobject self, jstring host,
                                                                        jint port, jstring username,
                                                                        jstring password, jobject context) {
    return ConnectRsa(env, self, host, port, nullptr, username, password, context);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_connectRSA(JNIEnv* env, jobject self, jstring host,
                                                                           jint port, jstring rsaKey,
                                                                           jstring username, jstring password,
                                                                           jobject context) {
    return ConnectRsa(env, self, host, port, rsaKey, username, password, context);
}

// Options that cannot be read whole are dropped: the empty record is refused
// by the C function as invalid parameters.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_connectExt(JNIEnv* env, jobject self,
                                                                           jobject optionsObject,
                                                                           jobject contextObject) {
    int code = EntryCheck(env, self, contextObject);
    if (code == TMOX_SUCCESS && !optionsObject) code = TMOX_INVALID_PARAMETER;
    if (code != TMOX_SUCCESS) return env ? jni_AllocateTMOXResult(env, code) : nullptr;
    TMOXConnectOptions options;
    if (!jni_GetConnectOptions(env, optionsObject, &options)) {
        free_TMOXConnectOptions(&options);
        std::memset(&options, 0, sizeof options);
        options.size = kConnectOptionsSize;
    }
    {
        JavaContext context(env, contextObject);
        context.get()->size = kContextSize;
        context.get()->cookie = 0;
        code = tmox_connect_ext(&options, context.get());
    }
    free_TMOXConnectOptions(&options);
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT void JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_disconnect(JNIEnv* env, jobject self,
                                                                        jobject contextObject) {
    if (!env || !self || !contextObject) return;
    JavaContext context(env, contextObject);
    if (context.read()) tmox_disconnect(context.get());
}

JNIEXPORT jstring JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getLastError(JNIEnv* env, jobject, jint code) {
    char* text = tmox_get_last_error(code);
    jstring result = env ? NewJavaString(env, text) : nullptr;
    tmox_free_string(text);
    return result;
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getFile(JNIEnv* env, jobject self, jobject contextObject, jstring repository,
                                                         jstring fileName, jstring localDirectory,
                                                         jobject timestampType, jint version, jboolean makeWritable) {
    unsigned int got = 0;
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        TMOXTimestampType type = TMOX_TIMESTAMP_CURRENT;
        if (!jni_GetTimestampType(env, timestampType, &type)) return int(TMOX_INVALID_PARAMETER);
        BorrowedText repositoryText(env, repository), nameText(env, fileName), folderText(env, localDirectory);
        got = static_cast<unsigned int>(version);
        return tmox_get_file(context, repositoryText.get(), nameText.get(), folderText.get(), type, &got,
                             makeWritable ? 1 : 0);
    });
    return jni_AllocateTMOXGetFileResult(env, code, got);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_listRootRepo(JNIEnv* env, jobject self, jobject contextObject) {
    char* rootRepo = nullptr;
    int code = RunWithContext(env, self, contextObject,
                              [&](TMOXContext* context) { return tmox_list_root_repo(context, &rootRepo); });
    return jni_AllocateTMOXListRootRepoResult(env, code, rootRepo);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getBranches(JNIEnv* env, jobject self, jobject contextObject, jboolean allBranches) {
    TMOXBranch** branches = nullptr;
    int count = 0;
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        return tmox_get_branches(context, allBranches ? 1 : 0, &branches, &count);
    });
    return jni_AllocateTMOXGetBranchesResult(env, code, branches, count);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_addFile(JNIEnv* env, jobject self, jobject contextObject, jstring repository,
                                                         jstring localFile, jstring comment, jobject optionsObject,
                                                         jint changelistId) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), fileText(env, localFile), commentText(env, comment);
        AddOptions options;
        if (optionsObject) jni_GetAddOptions(env, optionsObject, &options);
        int result = tmox_add_file(context, repositoryText.get(), fileText.get(), commentText.get(),
                                   optionsObject ? &options : nullptr, static_cast<unsigned int>(changelistId));
        if (optionsObject) free_AddOptions(&options);
        return result;
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_addDirectory(JNIEnv* env, jobject self, jobject contextObject, jstring repository,
                                                              jstring localDirectory, jstring comment,
                                                              jboolean recursive, jint changelistId) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), folderText(env, localDirectory), commentText(env, comment);
        return tmox_add_directory(context, repositoryText.get(), folderText.get(), commentText.get(),
                                  recursive ? 1 : 0, static_cast<unsigned int>(changelistId));
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_checkin(JNIEnv* env, jobject self, jobject contextObject, jstring repository,
                                                         jstring localFilePath, jstring comment,
                                                         jobject optionsObject, jint changelistId) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), pathText(env, localFilePath), commentText(env, comment);
        CheckinOptions options;
        if (optionsObject) jni_GetCheckinOptions(env, optionsObject, &options);
        int result = tmox_checkin(context, repositoryText.get(), pathText.get(), commentText.get(),
                                  optionsObject ? &options : nullptr, static_cast<unsigned int>(changelistId));
        if (optionsObject) free_CheckinOptions(&options);
        return result;
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_checkout(JNIEnv* env, jobject self, jobject contextObject, jstring repository,
                                                          jstring fileName, jstring localDirectory, jstring comment,
                                                          jobject optionsObject, jint changelistId) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), nameText(env, fileName), folderText(env, localDirectory),
            commentText(env, comment);
        CheckoutOptions options;
        if (optionsObject) jni_GetCheckoutOptions(env, optionsObject, &options);
        return tmox_checkout(context, repositoryText.get(), nameText.get(), folderText.get(), commentText.get(),
                             optionsObject ? &options : nullptr, static_cast<unsigned int>(changelistId));
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_undoCheckout(JNIEnv* env, jobject self, jobject contextObject, jstring repository,
                                                              jstring fileName, jobject optionsObject) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), nameText(env, fileName);
        UndoCheckoutOptions options;
        if (optionsObject) jni_GetUndoCheckoutOptions(env, optionsObject, &options);
        return tmox_undo_checkout(context, repositoryText.get(), nameText.get(), optionsObject ? &options : nullptr);
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setState(JNIEnv* env, jobject self, jobject contextObject, jstring repository,
                                                          jstring fileName, jstring comment, jstring state) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), nameText(env, fileName), commentText(env, comment),
            stateText(env, state);
        return tmox_set_state(context, repositoryText.get(), nameText.get(), commentText.get(), stateText.get());
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_createBranch(JNIEnv* env, jobject self, jobject contextObject, jstring repository,
                                                              jstring newBranchName, jstring comment,
                                                              jobject branchType, jboolean copyCustomFields) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        int type = 0;
        if (!jni_GetTMOXBranchType(env, branchType, &type)) return int(TMOX_INVALID_PARAMETER);
        BorrowedText repositoryText(env, repository), nameText(env, newBranchName), commentText(env, comment);
        return tmox_create_branch(context, repositoryText.get(), nameText.get(), commentText.get(), type,
                                  copyCustomFields ? 1 : 0);
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_createBranchFromTimestamp(JNIEnv* env, jobject self, jobject contextObject,
                                                                           jstring repository, jstring newBranchName,
                                                                           jobject timestamp, jboolean includeRemoved,
                                                                           jstring comment, jobject branchType,
                                                                           jboolean copyCustomFields) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        int type = 0;
        int64_t seconds = 0;
        if (!jni_GetTMOXBranchType(env, branchType, &type) || !jni_GetTimestamp(env, timestamp, &seconds))
            return int(TMOX_INVALID_PARAMETER);
        BorrowedText repositoryText(env, repository), nameText(env, newBranchName), commentText(env, comment);
        return tmox_create_branch_from_timestamp(context, repositoryText.get(), nameText.get(), seconds,
                                                 includeRemoved ? 1 : 0, commentText.get(), type,
                                                 copyCustomFields ? 1 : 0);
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_createBranchFromLabel(JNIEnv* env, jobject self, jobject contextObject,
                                                                       jstring repository, jstring newBranchName,
                                                                       jstring label, jboolean includeRemoved,
                                                                       jstring comment, jobject branchType,
                                                                       jboolean copyCustomFields) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        int type = 0;
        if (!jni_GetTMOXBranchType(env, branchType, &type)) return int(TMOX_INVALID_PARAMETER);
        BorrowedText repositoryText(env, repository), nameText(env, newBranchName), labelText(env, label),
            commentText(env, comment);
        return tmox_create_branch_from_label(context, repositoryText.get(), nameText.get(), labelText.get(),
                                             includeRemoved ? 1 : 0, commentText.get(), type,
                                             copyCustomFields ? 1 : 0);
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_renameBranch(JNIEnv* env, jobject self, jobject contextObject, jstring newBranchName,
                                                              jstring comment) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText nameText(env, newBranchName), commentText(env, comment);
        return tmox_rename_branch(context, nameText.get(), commentText.get());
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_removeBranch(JNIEnv* env, jobject self, jobject contextObject, jstring comment,
                                                              jboolean destroy, jstring ownerUserName) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText commentText(env, comment), ownerText(env, ownerUserName);
        return tmox_remove_branch(context, commentText.get(), destroy ? 1 : 0, ownerText.get());
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_restoreBranch(JNIEnv* env, jobject self, jobject contextObject, jstring comment,
                                                               jstring ownerUserName) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText commentText(env, comment), ownerText(env, ownerUserName);
        return tmox_restore_branch(context, commentText.get(), ownerText.get());
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_createChangelist(JNIEnv* env, jobject self, jobject contextObject,
                                                                  jstring changelistName) {
    unsigned int id = 0;
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText nameText(env, changelistName);
        return tmox_create_changelist(context, nameText.get(), &id);
    });
    return jni_AllocateTMOXCreateChangelistResult(env, code, id);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_commitChangelist(JNIEnv* env, jobject self, jobject contextObject,
                                                                  jint changelistId) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        return tmox_commit_changelist(context, static_cast<unsigned int>(changelistId));
    });
    return jni_AllocateTMOXResult(env, code);
}

}  // extern "C"
