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

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getFile(JNIEnv* env, jobject self,
                                                                        jobject contextObject, jstring repository,
                                                                        jstring fileName, jstring localDirectory,
                                                                        jobject timestampType, jint version,
                                                                        jboolean makeWritable) {
    unsigned int got = static_cast<unsigned int>(version);
    int code = EntryCheck(env, self, contextObject);
    if (code != TMOX_SUCCESS) return env ? jni_AllocateTMOXGetFileResult(env, code, 0) : nullptr;
    {
        JavaContext context(env, contextObject);
        TMOXTimestampType type = TMOX_TIMESTAMP_CURRENT;
        if (!context.read() || !jni_GetTimestampType(env, timestampType, &type)) {
            code = TMOX_INVALID_PARAMETER;
            got = 0;
        } else {
            BorrowedText repositoryText(env, repository), nameText(env, fileName), folderText(env, localDirectory);
            code = tmox_get_file(context.get(), repositoryText.get(), nameText.get(), folderText.get(), type, &got,
                                 makeWritable ? 1 : 0);
        }
    }
    return jni_AllocateTMOXGetFileResult(env, code, got);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_listRootRepo(JNIEnv* env, jobject self,
                                                                             jobject contextObject) {
    char* rootRepo = nullptr;
    int code = EntryCheck(env, self, contextObject);
    if (code != TMOX_SUCCESS) return env ? jni_AllocateTMOXListRootRepoResult(env, code, nullptr) : nullptr;
    {
        JavaContext context(env, contextObject);
        code = context.read() ? tmox_list_root_repo(context.get(), &rootRepo) : TMOX_INVALID_PARAMETER;
    }
    return jni_AllocateTMOXListRootRepoResult(env, code, rootRepo);
}

}  // extern "C"
