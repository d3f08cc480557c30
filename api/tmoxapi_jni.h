// The conversions of the Java interface of libtmoxapi, shared by the files
// of its native methods: Java arguments into their C forms, C results into
// Java objects, and the shape every context method follows.
//
// No Java exception leaves a helper: every JNI step that can raise one is
// followed by jni_CheckException, which describes and clears it. Strings
// cross through UTF-16 (GetStringChars/NewString) and are converted to and
// from real UTF-8, so characters outside the basic plane reach the C
// interface as four-byte sequences (the JNI's modified UTF-8 would give
// surrogate halves, and a two-byte U+0000). Builders that take a C list free
// it on every path; array builders give back each element's local reference
// once it is stored, so a long list holds a bounded number.
#ifndef TMOXAPI_JNI_H
#define TMOXAPI_JNI_H

#include <jni.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "api/tmoxapi.h"
#include "jnicommon/JniCommon.h"

#define TMOX_JAVA_PACKAGE "com/corvane/tavrinmox/api/"

namespace tmoxjni {

const int kContextSize = 40;
const int kConnectOptionsSize = 56;

// ---- arguments ----
// The exception check, the string conversions, jni_GetStringMember and
// jni_AllocateObject are the shared ones of jnicommon/JniCommon.h.
bool jni_GetContextObject(JNIEnv* env, jobject object, TMOXContext* context);
// Writes the mainline, branch and cookie back; with release, frees the
// context's two names whether or not the object could be written. The
// texts stored are the caller's own strings when given.
bool jni_SetContextObject(JNIEnv* env, jobject object, TMOXContext* context, bool release,
                          jstring mainlineName = nullptr, jstring branchName = nullptr);
void free_TMOXContext(TMOXContext* context);
bool jni_GetConnectOptions(JNIEnv* env, jobject object, TMOXConnectOptions* options);
void free_TMOXConnectOptions(TMOXConnectOptions* options);
// The option readers clear their record first; what they fail to read
// stays cleared. typeRefused, when given, tells whether the add options'
// "fileType" held null or a constant whose ordinal is no C file type (the
// type stays cleared then, which would add the file as text).
bool jni_GetAddOptions(JNIEnv* env, jobject object, AddOptions* options, bool* typeRefused = nullptr);
void free_AddOptions(AddOptions* options);
bool jni_GetCheckinOptions(JNIEnv* env, jobject object, CheckinOptions* options);
void free_CheckinOptions(CheckinOptions* options);
bool jni_GetCheckoutOptions(JNIEnv* env, jobject object, CheckoutOptions* options);
bool jni_GetUndoCheckoutOptions(JNIEnv* env, jobject object, UndoCheckoutOptions* options);
// The constant's ordinal(), or -1 for a null constant or a missing method.
int jni_GetEnum(JNIEnv* env, jobject constant);
// The typed enumeration readers: a negative ordinal, or one past the C
// enumeration's last value, is refused and leaves the value as it was
// (false).
bool jni_GetTimestampType(JNIEnv* env, jobject constant, TMOXTimestampType* out);
bool jni_GetTMOXBranchType(JNIEnv* env, jobject constant, int* out);
bool jni_GetEmailType(JNIEnv* env, jobject constant, TMOXEmailType* out);
// Every file type from TMOX_FILETYPE_UNKNOWN to TMOX_FILETYPE_UTF8_TEXT_LF;
// false for a null or unreadable constant too.
bool jni_GetFileType(JNIEnv* env, jobject constant, TMOXFileType* out);
// Every action from TMOX_ACTION_ANY to TMOX_ACTION_SHARE_REMOVED; false for a
// null or unreadable constant too.
bool jni_GetFileActionObject(JNIEnv* env, jobject constant, TMOXFileAction* out);
// A date's getTime() in whole seconds, the remainder dropped.
bool jni_GetTimestamp(JNIEnv* env, jobject date, int64_t* out);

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

// ---- results ----
jobject jni_AllocateTMOXResult(JNIEnv* env, int code, const char* className = TMOX_JAVA_PACKAGE "TMOXResult");
jobject jni_AllocateTMOXGetFileResult(JNIEnv* env, int code, unsigned int version);
jobject jni_AllocateTMOXCreateChangelistResult(JNIEnv* env, int code, unsigned int changelistId);
// Element value of the enumeration's values(); null for a value outside
// them.
jobject jni_AllocateEnum(JNIEnv* env, const char* className, int value);
jobject jni_AllocateDate(JNIEnv* env, int64_t seconds);

// Sets the fields of one object by name; ok() turns false for good once a
// lookup or a store failed, and the later fields are still tried.
class FieldWriter {
public:
    // classLabel: the label an exception of the class lookup is reported under.
    FieldWriter(JNIEnv* env, jobject object, const char* classLabel = "GetObjectClass")
        : m_env(env), m_object(object) {
        m_class = object ? env->GetObjectClass(object) : nullptr;
        if (jni_CheckException(env, classLabel) || !m_class) m_ok = false;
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
    // A string array made for the field: an array that was not made counts
    // as a failure; a field that cannot be looked up or stored does not
    // (the exception is still reported and cleared).
    void StringArray(const char* field, jobject value) {
        if (!value) m_ok = false;
        if (m_class) {
            jfieldID id = m_env->GetFieldID(m_class, field, "[Ljava/lang/String;");
            if (!jni_CheckException(m_env, field) && id) {
                m_env->SetObjectField(m_object, id, value);
                jni_CheckException(m_env, "SetObjectField");
            }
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
jobject Finished(JNIEnv* env, jobject object, const FieldWriter& fields);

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

jobject jni_AllocateTMOXFile(JNIEnv* env, const TMOXFile& file);
jobject jni_AllocateTMOXBranch(JNIEnv* env, const TMOXBranch& branch);
jobject jni_AllocateTMOXCustomField(JNIEnv* env, const TMOXCustomField& field);
jobject jni_allocateTMOXRepo(JNIEnv* env, const TMOXRepo& repo);
jobject jni_allocateTMOXShareInfo(JNIEnv* env, const ShareInfo& info);
jobject jni_AllocateTMOXGetBranchesResult(JNIEnv* env, int code, TMOXBranch** branches, int count);
jobjectArray jni_AllocateTMOXFileCheckoutInfoArray(JNIEnv* env, CheckoutInfo** infos, int count);
// Frees the text on every path.
jobject jni_AllocateTMOXListRootRepoResult(JNIEnv* env, int code, char* rootRepo);
// A String array of the C texts; with release, frees them on every path.
jobjectArray NewStringArray(JNIEnv* env, char** texts, int count, bool release);
// A result object holding one value object (or an array and its count);
// null when the value was not built or not stored. Not strict: the result
// object whatever became of its fields (a value not built leaves its field
// unset).
jobject ResultWith(JNIEnv* env, int code, const char* className, const char* field, const char* type,
                   jobject value, const char* countField = nullptr, int count = 0, bool strict = true);

// ---- the shape of a native method ----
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
int EntryCheck(JNIEnv* env, jobject self, jobject context);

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

inline int Flag(jboolean value) { return value ? 1 : 0; }

// A context method that answers a plain result object.
template <typename Call>
jobject ResultOf(JNIEnv* env, jobject self, jobject contextObject, Call call) {
    return jni_AllocateTMOXResult(env, RunWithContext(env, self, contextObject, call));
}

// Where a list query's result goes: the result class, the element class,
// and the array and count fields, set in that order.
// Not strict: the result object whatever became of its fields.
struct ListShape {
    const char* resultClass;
    const char* elementClass;
    const char* arrayField;
    const char* countField;
    bool strict = true;
};

// A list query's result: one object per C record (strict: a failed slot
// store leaves no array, and so no result object) and the count; the C
// list is freed with release on every path.
template <typename Record, typename Build, typename Free>
jobject ListResult(JNIEnv* env, int code, const ListShape& shape, Record** list, int count, Build build,
                   Free release) {
    jobjectArray array = nullptr;
    if (env)
        array = BuildObjectArray(env, shape.elementClass, list, count, true,
                                 [&](Record* record) { return build(env, *record); });
    release(list, count);
    if (!env) return nullptr;
    std::string type = std::string("[L") + shape.elementClass + ";";
    return ResultWith(env, code, shape.resultClass, shape.arrayField, type.c_str(), array, shape.countField,
                      count, shape.strict);
}

// The list queries: a null list and a count of 0 handed to the C call
// (call(context, &list, &count)), then its result.
template <typename Record, typename Call, typename Build, typename Free>
jobject ListQuery(JNIEnv* env, jobject self, jobject contextObject, const ListShape& shape, Call call, Build build,
                  Free release) {
    Record** list = nullptr;
    int count = 0;
    int code = RunWithContext(env, self, contextObject,
                              [&](TMOXContext* context) { return call(context, &list, &count); });
    return ListResult(env, code, shape, list, count, build, release);
}

// fileProperties, fileShareInfo, repoProperties, branchProperties: a
// cleared record of the given size filled by the C call, its object in the
// result, and the record's members freed whether or not the result was
// made.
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

}  // namespace tmoxjni

#endif  // TMOXAPI_JNI_H
