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
#include <string>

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
bool StoreNameField(JNIEnv* env, jobject object, jclass cls, const char* field, const char* text,
                    jstring original) {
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
    all = ReadBooleanField(env, object, cls, "bUpdateVersionIfNoChanges",
                           &options->bUpdateVersionIfNoChanges) &&
          all;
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

jobject jni_AllocateTMOXResult(JNIEnv* env, int code,
                               const char* className = "com/corvane/tavrinmox/api/TMOXResult") {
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
    jobject object =
        jni_AllocateTMOXResult(env, code, "com/corvane/tavrinmox/api/TMOXCreateChangelistResult");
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

jobject jni_AllocateDate(JNIEnv* env, int64_t seconds) {
    if (!env) return nullptr;
    jobject date = jni_AllocateObject(env, "java/util/Date");
    if (!date) return nullptr;
    jclass cls = env->GetObjectClass(date);
    if (jni_CheckException(env, "GetObjectClass") || !cls) {
        env->DeleteLocalRef(date);
        return nullptr;
    }
    jmethodID setTime = env->GetMethodID(cls, "setTime", "(J)V");
    env->DeleteLocalRef(cls);
    if (jni_CheckException(env, "GetMethodID") || !setTime) {
        env->DeleteLocalRef(date);
        return nullptr;
    }
    env->CallVoidMethod(date, setTime, static_cast<jlong>(seconds) * 1000);
    jni_CheckException(env, "CallVoidMethod: date.setTime(J)V");
    return date;
}

// Sets the fields of one object by name; ok() turns false for good once a
// lookup or a store failed, and the later fields are still tried.
class FieldWriter {
public:
    FieldWriter(JNIEnv* env, jobject object) : m_env(env), m_object(object) {
        m_class = object ? env->GetObjectClass(object) : nullptr;
        if (jni_CheckException(env, "GetObjectClass") || !m_class) m_ok = false;
    }
    ~FieldWriter() {
        if (m_class) m_env->DeleteLocalRef(m_class);
    }
    FieldWriter(const FieldWriter&) = delete;
    FieldWriter& operator=(const FieldWriter&) = delete;
    bool ok() const { return m_ok; }

    void Int(const char* field, int value) {
        if (jfieldID id = Field(field, "I")) {
            m_env->SetIntField(m_object, id, value);
            Stored("SetIntField");
        }
    }
    void Long(const char* field, int64_t value) {
        if (jfieldID id = Field(field, "J")) {
            m_env->SetLongField(m_object, id, static_cast<jlong>(value));
            Stored("SetLongField");
        }
    }
    // A C flag from its low byte.
    void Bool(const char* field, int value) {
        if (jfieldID id = Field(field, "Z")) {
            m_env->SetBooleanField(m_object, id, (value & 0xFF) != 0 ? JNI_TRUE : JNI_FALSE);
            Stored("SetBooleanField");
        }
    }
    void Double(const char* field, double value) {
        if (jfieldID id = Field(field, "D")) {
            m_env->SetDoubleField(m_object, id, value);
            Stored("SetDoubleField");
        }
    }
    // Stores and gives back the value's local reference; a value that
    // should exist but does not counts as a failure.
    void Object(const char* field, const char* type, jobject value, bool expected = true) {
        if (expected && !value) m_ok = false;
        if (jfieldID id = Field(field, type)) {
            m_env->SetObjectField(m_object, id, value);
            Stored("SetObjectField");
        }
        if (value) m_env->DeleteLocalRef(value);
    }
    void String(const char* field, const char* text) {
        Object(field, "Ljava/lang/String;", NewJavaString(m_env, text), text != nullptr);
    }
    void Date(const char* field, int64_t seconds) {
        Object(field, "Ljava/util/Date;", jni_AllocateDate(m_env, seconds));
    }
    // An enumeration constant; null (not a failure) for a value outside it.
    void Enum(const char* field, const char* className, int value) {
        std::string type = std::string("L") + className + ";";
        Object(field, type.c_str(), jni_AllocateEnum(m_env, className, value), false);
    }

private:
    jfieldID Field(const char* field, const char* type) {
        if (!m_class) return nullptr;
        jfieldID id = m_env->GetFieldID(m_class, field, type);
        if (jni_CheckException(m_env, field) || !id) {
            m_ok = false;
            return nullptr;
        }
        return id;
    }
    void Stored(const char* label) {
        if (jni_CheckException(m_env, label)) m_ok = false;
    }

    JNIEnv* m_env;
    jobject m_object;
    jclass m_class;
    bool m_ok = true;
};

// The object when every field was set, else null.
jobject Finished(JNIEnv* env, jobject object, const FieldWriter& fields) {
    if (fields.ok()) return object;
    env->DeleteLocalRef(object);
    return nullptr;
}

#define TMOX_JAVA_PACKAGE "com/corvane/tavrinmox/api/"

jobject jni_AllocateTMOXBranch(JNIEnv* env, const TMOXBranch& branch) {
    jobject object = jni_AllocateObject(env, TMOX_JAVA_PACKAGE "TMOXBranch");
    if (!object) return nullptr;
    FieldWriter f(env, object);
    f.Bool("bIsMainline", branch.bIsMainline);
    f.Bool("bActive", branch.bActive);
    f.Bool("bCacheOnDemand", branch.bCacheOnDemand);
    f.Bool("bFrozen", branch.bFrozen);
    f.Bool("bHidden", branch.bHidden);
    f.Bool("bIsRemoved", branch.bIsRemoved);
    f.String("name", branch.name);
    f.String("owner", branch.owner);
    f.String("comment", branch.comment);
    f.Enum("branchType", TMOX_JAVA_PACKAGE "TMOXAPI$eTMOXBranchType", branch.branchType);
    return Finished(env, object, f);
}

jobject jni_AllocateTMOXCustomField(JNIEnv* env, const TMOXCustomField& field) {
    jobject object = jni_AllocateObject(env, TMOX_JAVA_PACKAGE "TMOXCustomField");
    if (!object) return nullptr;
    FieldWriter f(env, object);
    f.Int("fieldID", field.fieldID);
    f.String("fieldCode", field.fieldCode);
    f.String("fieldName", field.fieldName);
    f.Enum("fieldType", TMOX_JAVA_PACKAGE "TMOXAPI$eCustomFieldType", field.fieldType);
    switch (field.fieldType) {
        case TMOX_CUSTOMFIELD_TEXT:
        case TMOX_CUSTOMFIELD_LIST:
        case TMOX_CUSTOMFIELD_USER:
            f.String("fieldValue_Text", field.fieldValue_Text);
            break;
        case TMOX_CUSTOMFIELD_INTEGER:
            f.Int("fieldValue_Int", field.fieldValue_Int);
            break;
        case TMOX_CUSTOMFIELD_FLOAT:
            f.Double("fieldValue_Float", field.fieldValue_Float);
            break;
        case TMOX_CUSTOMFIELD_DATETIME:
            if (field.fieldValue_DateTime != 0) f.Date("fieldValue_DateTime", field.fieldValue_DateTime);
            break;
        case TMOX_CUSTOMFIELD_CHECKBOX:
            f.Bool("fieldValue_Boolean", field.fieldValue_Boolean);
            break;
        default:
            break;
    }
    return Finished(env, object, f);
}

jobject jni_AllocateTMOXCheckoutInfo(JNIEnv* env, const CheckoutInfo* info) {
    if (!info) return nullptr;
    jobject object = jni_AllocateObject(env, TMOX_JAVA_PACKAGE "TMOXCheckoutInfo");
    if (!object) return nullptr;
    FieldWriter f(env, object);
    f.Int("version", info->version);
    f.Bool("bExclusive", info->bExclusive);
    f.String("username", info->username);
    f.String("location", info->location);
    f.String("computer", info->computer);
    f.String("comments", info->comments);
    f.Date("checkoutTime", info->checkoutTime);
    return Finished(env, object, f);
}

jobject jni_allocateTMOXRepo(JNIEnv* env, const TMOXRepo& repo) {
    jobject object = jni_AllocateObject(env, TMOX_JAVA_PACKAGE "TMOXRepo");
    if (!object) return nullptr;
    FieldWriter f(env, object);
    f.Int("totalFiles", repo.totalFiles);
    f.Int("removedFiles", repo.removedFiles);
    f.Int("totalSubrepositories", repo.totalSubrepositories);
    f.Int("removedSubrepositories", repo.removedSubrepositories);
    f.String("branch", repo.branch);
    f.String("repository", repo.repository);
    f.String("comment", repo.comment);
    return Finished(env, object, f);
}

// An array of one value object per C record (a record that failed to build
// leaves its slot null; strict: a failed slot store gives null). Each
// element's local reference is given back once it is in the array, so a
// long list holds a bounded number. The list stays the caller's.
template <typename Record, typename Build>
jobjectArray BuildObjectArray(JNIEnv* env, const char* className, Record** list, int count, bool strict,
                              Build build) {
    if (!env || count < 0 || (!list && count > 0)) return nullptr;
    jclass cls = env->FindClass(className);
    if (jni_CheckException(env, "FindClass") || !cls) return nullptr;
    jobjectArray array = env->NewObjectArray(count, cls, nullptr);
    env->DeleteLocalRef(cls);
    if (jni_CheckException(env, "NewObjectArray") || !array) return nullptr;
    for (int i = 0; i < count; ++i) {
        jobject element = list[i] ? build(list[i]) : nullptr;
        env->SetObjectArrayElement(array, i, element);
        bool failed = jni_CheckException(env, "SetObjectArrayElement");
        if (element) env->DeleteLocalRef(element);
        if (failed && strict) {
            env->DeleteLocalRef(array);
            return nullptr;
        }
    }
    return array;
}

// Frees the C list on every path.
jobjectArray jni_AllocateTMOXBranchesArray(JNIEnv* env, TMOXBranch** branches, int count) {
    jobjectArray array = BuildObjectArray(env, TMOX_JAVA_PACKAGE "TMOXBranch", branches, count, false,
                                          [&](TMOXBranch* b) { return jni_AllocateTMOXBranch(env, *b); });
    tmox_free_branchlist(branches, count);
    return array;
}

jobjectArray jni_AllocateTMOXFileCheckoutInfoArray(JNIEnv* env, CheckoutInfo** infos, int count) {
    jobjectArray array =
        BuildObjectArray(env, TMOX_JAVA_PACKAGE "TMOXCheckoutInfo", infos, count, false,
                         [&](CheckoutInfo* c) { return jni_AllocateTMOXCheckoutInfo(env, c); });
    tmox_free_checkoutinfo_list(infos, count);
    return array;
}

// The file's custom fields stay the file record's.
jobject jni_AllocateTMOXFile(JNIEnv* env, const TMOXFile& file) {
    jobject object = jni_AllocateObject(env, TMOX_JAVA_PACKAGE "TMOXFile");
    if (!object) return nullptr;
    FieldWriter f(env, object);
    f.String("branch", file.branch);
    f.String("repository", file.repository);
    f.String("name", file.name);
    f.String("state", file.state);
    f.Int("version", file.version);
    f.Long("size", file.fileSize);
    f.Bool("bIsShared", file.bIsShared);
    f.Date("lastModified", file.lastModified);
    f.Date("lastCheckedIn", file.lastCheckedIn);
    f.Enum("fileType", TMOX_JAVA_PACKAGE "TMOXAPI$eFileType", file.fileType);
    f.Enum("expandKeywords", TMOX_JAVA_PACKAGE "TMOXAPI$eExpandKeywordsType", file.expandKeywords);
    f.Int("numOfCustomFields", file.numOfCustomFields);
    jobjectArray fields =
        BuildObjectArray(env, TMOX_JAVA_PACKAGE "TMOXCustomField", file.customFields, file.numOfCustomFields,
                         true, [&](TMOXCustomField* c) { return jni_AllocateTMOXCustomField(env, *c); });
    if (fields) f.Object("customFields", "[L" TMOX_JAVA_PACKAGE "TMOXCustomField;", fields);
    return Finished(env, object, f);
}

// A String array of the C texts; with release, frees them on every path.
jobjectArray NewStringArray(JNIEnv* env, char** texts, int count, bool release) {
    jobjectArray array = nullptr;
    if (count >= 0 && (texts || count == 0)) {
        jclass cls = env->FindClass("java/lang/String");
        if (!jni_CheckException(env, "FindClass") && cls) {
            array = env->NewObjectArray(count, cls, nullptr);
            if (jni_CheckException(env, "NewObjectArray")) array = nullptr;
            env->DeleteLocalRef(cls);
        }
        for (int i = 0; array && i < count; ++i) {
            jstring text = NewJavaString(env, texts[i]);
            env->SetObjectArrayElement(array, i, text);
            jni_CheckException(env, "SetObjectArrayElement");
            if (text) env->DeleteLocalRef(text);
        }
    }
    if (release) tmox_free_stringlist(texts, count);
    return array;
}

jobject jni_allocateTMOXShareInfo(JNIEnv* env, const ShareInfo& info) {
    jobject object = jni_AllocateObject(env, TMOX_JAVA_PACKAGE "TMOXShareInfo");
    if (!object) return nullptr;
    FieldWriter f(env, object);
    f.Bool("bIsBase", info.bIsBase);
    f.Int("numOfSharedFiles", info.numOfSharedFiles);
    f.String("baseShare", info.baseShare);
    f.Object("sharedFiles", "[Ljava/lang/String;",
             NewStringArray(env, info.sharedFiles, info.numOfSharedFiles, false));
    return Finished(env, object, f);
}

// A result object holding one value object (or an array and its count);
// null when the value was not built or not stored.
jobject ResultWith(JNIEnv* env, int code, const char* className, const char* field, const char* type,
                   jobject value, const char* countField = nullptr, int count = 0) {
    jobject object = jni_AllocateTMOXResult(env, code, className);
    if (!object) {
        if (value) env->DeleteLocalRef(value);
        return nullptr;
    }
    FieldWriter f(env, object);
    f.Object(field, type, value);
    if (countField) f.Int(countField, count);
    return Finished(env, object, f);
}

jobject jni_AllocateTMOXGetBranchesResult(JNIEnv* env, int code, TMOXBranch** branches, int count) {
    jobject object = jni_AllocateTMOXResult(env, code, TMOX_JAVA_PACKAGE "TMOXGetBranchesResult");
    if (!object) {
        tmox_free_branchlist(branches, count);
        return nullptr;
    }
    FieldWriter f(env, object);
    f.Int("numOfBranches", count);
    jobjectArray array = jni_AllocateTMOXBranchesArray(env, branches, count);
    if (array) f.Object("branches", "[L" TMOX_JAVA_PACKAGE "TMOXBranch;", array);
    return Finished(env, object, f);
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
    BorrowedText hostText(env, host), keyText(env, rsaKey), userText(env, username),
        passwordText(env, password);
    {
        JavaContext context(env, contextObject);
        context.get()->size = kContextSize;
        context.get()->cookie = 0;
        code = tmox_connect_rsa(hostText.get(), port, keyText.get(), userText.get(), passwordText.get(),
                                context.get());
    }
    return jni_AllocateTMOXResult(env, code);
}

// fileProperties, fileShareInfo, repoProperties: a cleared record of the
// given size filled by the C call, its object in the result, and the
// record's members freed whether or not the result was made.
template <typename Record, typename Call, typename Build, typename Free>
jobject RecordQuery(JNIEnv* env, jobject self, jobject contextObject, int recordSize, const char* className,
                    const char* field, const char* type, Call call, Build build, Free release) {
    Record record;
    std::memset(&record, 0, sizeof record);
    record.recordSize = recordSize;
    int code = RunWithContext(env, self, contextObject,
                              [&](TMOXContext* context) { return call(context, &record); });
    jobject result = env ? ResultWith(env, code, className, field, type, build(env, record)) : nullptr;
    release(&record);
    return result;
}

// The list queries: the list and count the C call gives, converted into the
// result's array and count; the C list is freed on every path.
jobject FileListResult(JNIEnv* env, int code, TMOXFile** files, int count) {
    jobjectArray array = nullptr;
    if (env)
        array = BuildObjectArray(env, TMOX_JAVA_PACKAGE "TMOXFile", files, count, true,
                                 [&](TMOXFile* file) { return jni_AllocateTMOXFile(env, *file); });
    tmox_free_file_propslist(files, count);
    if (!env) return nullptr;
    return ResultWith(env, code, TMOX_JAVA_PACKAGE "TMOXSearchFileResult", "files",
                      "[L" TMOX_JAVA_PACKAGE "TMOXFile;", array, "numOfFiles", count);
}

template <typename Call>
jobject FileQuery(JNIEnv* env, jobject self, jobject contextObject, jstring argument, Call call) {
    TMOXFile** files = nullptr;
    int count = 0;
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText text(env, argument);
        return call(context, text.get(), &files, &count);
    });
    return FileListResult(env, code, files, count);
}

}  // namespace

extern "C" {

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_connect(JNIEnv* env, jobject self,
                                                                         jstring host, jint port,
                                                                         jstring username, jstring password,
                                                                         jobject context) {
    return ConnectRsa(env, self, host, port, nullptr, username, password, context);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_connectRSA(JNIEnv* env, jobject self,
                                                                            jstring host, jint port,
                                                                            jstring rsaKey, jstring username,
                                                                            jstring password,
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

JNIEXPORT jstring JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getLastError(JNIEnv* env, jobject,
                                                                              jint code) {
    char* text = tmox_get_last_error(code);
    jstring result = env ? NewJavaString(env, text) : nullptr;
    tmox_free_string(text);
    return result;
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getFile(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring fileName,
    jstring localDirectory, jobject timestampType, jint version, jboolean makeWritable) {
    unsigned int got = 0;
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        TMOXTimestampType type = TMOX_TIMESTAMP_CURRENT;
        if (!jni_GetTimestampType(env, timestampType, &type)) return int(TMOX_INVALID_PARAMETER);
        BorrowedText repositoryText(env, repository), nameText(env, fileName),
            folderText(env, localDirectory);
        got = static_cast<unsigned int>(version);
        return tmox_get_file(context, repositoryText.get(), nameText.get(), folderText.get(), type, &got,
                             makeWritable ? 1 : 0);
    });
    return jni_AllocateTMOXGetFileResult(env, code, got);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_listRootRepo(JNIEnv* env, jobject self,
                                                                              jobject contextObject) {
    char* rootRepo = nullptr;
    int code = RunWithContext(env, self, contextObject,
                              [&](TMOXContext* context) { return tmox_list_root_repo(context, &rootRepo); });
    return jni_AllocateTMOXListRootRepoResult(env, code, rootRepo);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getBranches(JNIEnv* env, jobject self,
                                                                             jobject contextObject,
                                                                             jboolean allBranches) {
    TMOXBranch** branches = nullptr;
    int count = 0;
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        return tmox_get_branches(context, allBranches ? 1 : 0, &branches, &count);
    });
    return jni_AllocateTMOXGetBranchesResult(env, code, branches, count);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_addFile(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring localFile, jstring comment,
    jobject optionsObject, jint changelistId) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), fileText(env, localFile), commentText(env, comment);
        AddOptions options;
        if (optionsObject) jni_GetAddOptions(env, optionsObject, &options);
        int result =
            tmox_add_file(context, repositoryText.get(), fileText.get(), commentText.get(),
                          optionsObject ? &options : nullptr, static_cast<unsigned int>(changelistId));
        if (optionsObject) free_AddOptions(&options);
        return result;
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_addDirectory(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring localDirectory,
    jstring comment, jboolean recursive, jint changelistId) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), folderText(env, localDirectory),
            commentText(env, comment);
        return tmox_add_directory(context, repositoryText.get(), folderText.get(), commentText.get(),
                                  recursive ? 1 : 0, static_cast<unsigned int>(changelistId));
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_checkin(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring localFilePath,
    jstring comment, jobject optionsObject, jint changelistId) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), pathText(env, localFilePath), commentText(env, comment);
        CheckinOptions options;
        if (optionsObject) jni_GetCheckinOptions(env, optionsObject, &options);
        int result =
            tmox_checkin(context, repositoryText.get(), pathText.get(), commentText.get(),
                         optionsObject ? &options : nullptr, static_cast<unsigned int>(changelistId));
        if (optionsObject) free_CheckinOptions(&options);
        return result;
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_checkout(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring fileName,
    jstring localDirectory, jstring comment, jobject optionsObject, jint changelistId) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), nameText(env, fileName),
            folderText(env, localDirectory), commentText(env, comment);
        CheckoutOptions options;
        if (optionsObject) jni_GetCheckoutOptions(env, optionsObject, &options);
        return tmox_checkout(context, repositoryText.get(), nameText.get(), folderText.get(),
                             commentText.get(), optionsObject ? &options : nullptr,
                             static_cast<unsigned int>(changelistId));
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_undoCheckout(JNIEnv* env, jobject self,
                                                                              jobject contextObject,
                                                                              jstring repository,
                                                                              jstring fileName,
                                                                              jobject optionsObject) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), nameText(env, fileName);
        UndoCheckoutOptions options;
        if (optionsObject) jni_GetUndoCheckoutOptions(env, optionsObject, &options);
        return tmox_undo_checkout(context, repositoryText.get(), nameText.get(),
                                  optionsObject ? &options : nullptr);
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_setState(JNIEnv* env, jobject self,
                                                                          jobject contextObject,
                                                                          jstring repository,
                                                                          jstring fileName, jstring comment,
                                                                          jstring state) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), nameText(env, fileName), commentText(env, comment),
            stateText(env, state);
        return tmox_set_state(context, repositoryText.get(), nameText.get(), commentText.get(),
                              stateText.get());
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_createBranch(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring newBranchName,
    jstring comment, jobject branchType, jboolean copyCustomFields) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        int type = 0;
        if (!jni_GetTMOXBranchType(env, branchType, &type)) return int(TMOX_INVALID_PARAMETER);
        BorrowedText repositoryText(env, repository), nameText(env, newBranchName), commentText(env, comment);
        return tmox_create_branch(context, repositoryText.get(), nameText.get(), commentText.get(), type,
                                  copyCustomFields ? 1 : 0);
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_createBranchFromTimestamp(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring newBranchName,
    jobject timestamp, jboolean includeRemoved, jstring comment, jobject branchType,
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

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_createBranchFromLabel(
    JNIEnv* env, jobject self, jobject contextObject, jstring repository, jstring newBranchName,
    jstring label, jboolean includeRemoved, jstring comment, jobject branchType, jboolean copyCustomFields) {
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

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_renameBranch(JNIEnv* env, jobject self,
                                                                              jobject contextObject,
                                                                              jstring newBranchName,
                                                                              jstring comment) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText nameText(env, newBranchName), commentText(env, comment);
        return tmox_rename_branch(context, nameText.get(), commentText.get());
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_removeBranch(JNIEnv* env, jobject self,
                                                                              jobject contextObject,
                                                                              jstring comment,
                                                                              jboolean destroy,
                                                                              jstring ownerUserName) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText commentText(env, comment), ownerText(env, ownerUserName);
        return tmox_remove_branch(context, commentText.get(), destroy ? 1 : 0, ownerText.get());
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_restoreBranch(JNIEnv* env, jobject self,
                                                                               jobject contextObject,
                                                                               jstring comment,
                                                                               jstring ownerUserName) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText commentText(env, comment), ownerText(env, ownerUserName);
        return tmox_restore_branch(context, commentText.get(), ownerText.get());
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_createChangelist(JNIEnv* env, jobject self,
                                                                                  jobject contextObject,
                                                                                  jstring changelistName) {
    unsigned int id = 0;
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText nameText(env, changelistName);
        return tmox_create_changelist(context, nameText.get(), &id);
    });
    return jni_AllocateTMOXCreateChangelistResult(env, code, id);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_commitChangelist(JNIEnv* env, jobject self,
                                                                                  jobject contextObject,
                                                                                  jint changelistId) {
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        return tmox_commit_changelist(context, static_cast<unsigned int>(changelistId));
    });
    return jni_AllocateTMOXResult(env, code);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_fileCheckoutInfo(JNIEnv* env, jobject self,
                                                                                  jobject contextObject,
                                                                                  jstring repository,
                                                                                  jstring fileName) {
    CheckoutInfo** infos = nullptr;
    int count = 0;
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository), nameText(env, fileName);
        return tmox_file_checkout_info(context, repositoryText.get(), nameText.get(), &infos, &count);
    });
    if (!env) {
        tmox_free_checkoutinfo_list(infos, count);
        return nullptr;
    }
    jobjectArray array = jni_AllocateTMOXFileCheckoutInfoArray(env, infos, count);
    return ResultWith(env, code, TMOX_JAVA_PACKAGE "TMOXFileCheckoutInfoResult", "checkoutInfo",
                      "[L" TMOX_JAVA_PACKAGE "TMOXCheckoutInfo;", array, "numOfCheckouts", count);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_fileProperties(JNIEnv* env, jobject self,
                                                                                jobject contextObject,
                                                                                jstring repository,
                                                                                jstring fileName) {
    return RecordQuery<TMOXFile>(
        env, self, contextObject, 112, TMOX_JAVA_PACKAGE "TMOXFilePropertiesResult", "Props",
        "L" TMOX_JAVA_PACKAGE "TMOXFile;",
        [&](TMOXContext* context, TMOXFile* file) {
            BorrowedText repositoryText(env, repository), nameText(env, fileName);
            return tmox_file_properties(context, repositoryText.get(), nameText.get(), file);
        },
        jni_AllocateTMOXFile, tmox_free_file_props);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_fileShareInfo(JNIEnv* env, jobject self,
                                                                               jobject contextObject,
                                                                               jstring repository,
                                                                               jstring fileName) {
    return RecordQuery<ShareInfo>(
        env, self, contextObject, 32, TMOX_JAVA_PACKAGE "TMOXFileShareInfoResult", "shareInfo",
        "L" TMOX_JAVA_PACKAGE "TMOXShareInfo;",
        [&](TMOXContext* context, ShareInfo* info) {
            BorrowedText repositoryText(env, repository), nameText(env, fileName);
            return tmox_file_share_info(context, repositoryText.get(), nameText.get(), info);
        },
        jni_allocateTMOXShareInfo, tmox_free_share_info);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_repoProperties(JNIEnv* env, jobject self,
                                                                                jobject contextObject,
                                                                                jstring repository) {
    return RecordQuery<TMOXRepo>(
        env, self, contextObject, 48, TMOX_JAVA_PACKAGE "TMOXRepoPropertiesResult", "props",
        "L" TMOX_JAVA_PACKAGE "TMOXRepo;",
        [&](TMOXContext* context, TMOXRepo* repo) {
            BorrowedText repositoryText(env, repository);
            return tmox_repo_properties(context, repositoryText.get(), repo);
        },
        jni_allocateTMOXRepo, tmox_free_repo_props);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_listFilesInRepo(JNIEnv* env, jobject self,
                                                                                 jobject contextObject,
                                                                                 jstring text) {
    return FileQuery(env, self, contextObject, text, tmox_list_files_in_repo);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_searchFilesByName(JNIEnv* env, jobject self,
                                                                                   jobject contextObject,
                                                                                   jstring text) {
    return FileQuery(env, self, contextObject, text, tmox_search_files_by_name);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_searchFilesByRegex(JNIEnv* env, jobject self,
                                                                                    jobject contextObject,
                                                                                    jstring text) {
    return FileQuery(env, self, contextObject, text, tmox_search_files_by_regex);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_searchFilesByCheckoutUser(
    JNIEnv* env, jobject self, jobject contextObject, jstring text) {
    return FileQuery(env, self, contextObject, text, tmox_search_files_by_checkout_user);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_searchFilesByLabel(JNIEnv* env, jobject self,
                                                                                    jobject contextObject,
                                                                                    jstring text) {
    return FileQuery(env, self, contextObject, text, tmox_search_files_by_label);
}

JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_listSubrepos(JNIEnv* env, jobject self,
                                                                              jobject contextObject,
                                                                              jstring repository) {
    TMOXRepo** repos = nullptr;
    int count = 0;
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        BorrowedText repositoryText(env, repository);
        return tmox_list_subrepos(context, repositoryText.get(), &repos, &count);
    });
    jobjectArray array = nullptr;
    if (env)
        array = BuildObjectArray(env, TMOX_JAVA_PACKAGE "TMOXRepo", repos, count, true,
                                 [&](TMOXRepo* repo) { return jni_allocateTMOXRepo(env, *repo); });
    tmox_free_repo_propslist(repos, count);
    if (!env) return nullptr;
    return ResultWith(env, code, TMOX_JAVA_PACKAGE "TMOXRepoListResult", "repos",
                      "[L" TMOX_JAVA_PACKAGE "TMOXRepo;", array, "numOfRepos", count);
}

// The count first, then the names.
JNIEXPORT jobject JNICALL Java_com_corvane_tavrinmox_api_TMOXAPI_getMainlines(JNIEnv* env, jobject self,
                                                                              jobject contextObject) {
    char** names = nullptr;
    int count = 0;
    int code = RunWithContext(env, self, contextObject, [&](TMOXContext* context) {
        return tmox_get_mainlines(context, &names, &count);
    });
    if (!env) {
        tmox_free_stringlist(names, count);
        return nullptr;
    }
    jobject object = jni_AllocateTMOXResult(env, code, TMOX_JAVA_PACKAGE "TMOXGetMainlinesResult");
    if (!object) {
        tmox_free_stringlist(names, count);
        return nullptr;
    }
    FieldWriter f(env, object);
    f.Int("numOfMainlines", count);
    f.Object("Mainlines", "[Ljava/lang/String;", NewStringArray(env, names, count, true));
    return Finished(env, object, f);
}

}  // extern "C"
