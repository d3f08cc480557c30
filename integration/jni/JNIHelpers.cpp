/*
 * Finds Java classes, members and methods by name and signature and reads, writes or calls them
 * for the natives, turning text between Java strings and CZQString on the way. The field setters
 * go through FieldOf and most overloads of jni_CallVoidMethod through CallWith, so lookup, store
 * or call, and exception check follow the same steps. Making a result object and refilling one
 * both end in FillResultObject, which builds its String array with StringArray. No state is kept
 * between calls. Local references made here are given back before return, apart from the strings,
 * arrays and objects that are returned.
 */
#include "integration/jni/JNIHelpers.h"

#include <cstring>
#include <new>
#include <string>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

namespace tmoxjni {

namespace {

// A local reference given back when the holder goes.
class LocalRef {
public:
    // Takes over ref, which may be null. The environment is kept for the destructor, so a holder
    // must end on the thread that made it, as JNI ties both to one thread.
    LocalRef(JNIEnv* env, jobject ref) : m_env(env), m_ref(ref) {}
    ~LocalRef() {
        // JNI allows DeleteLocalRef while an exception is pending, so the holder can end on any
        // return path.
        if (m_ref) m_env->DeleteLocalRef(m_ref);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    jobject get() const { return m_ref; }

private:
    JNIEnv* m_env;
    jobject m_ref;
};

jfieldID FieldOf(JNIEnv* env, jobject object, jclass cls, const char* field, const char* signature) {
    // One null test here covers the field setters: they pass their arguments on unchecked and go
    // by the returned id.
    if (!env || !object || !cls || !field || !signature) return nullptr;
    jfieldID id = env->GetFieldID(cls, field, signature);
    // A field that is missing, or has another type than the signature says, raises
    // NoSuchFieldError; it must be cleared before the next JNI call, and the caller sees null.
    if (jni_CheckException(env, field) || !id) return nullptr;
    return id;
}

// A String array of the texts (a missing text leaves its slot null).
jobjectArray StringArray(JNIEnv* env, const CZQString* const* texts, std::uint32_t count) {
    jclass stringClass = env->FindClass("java/lang/String");
    if (jni_CheckException(env, "java/lang/String") || !stringClass) return nullptr;
    // The slots start as null, so a text skipped below keeps its place: texts {a, none, c} give a
    // three-element array with null in the middle.
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(count), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (jni_CheckException(env, "NewObjectArray") || !array) return nullptr;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!texts[i]) continue;
        jstring text = jni_NewJString(env, *texts[i]);
        if (!text) continue;
        env->SetObjectArrayElement(array, static_cast<jsize>(i), text);
        jni_CheckException(env, texts[i]->GetSafeStringPtr());
        // Given back inside the loop; otherwise a long list would hold one local reference per
        // line until the native returns.
        env->DeleteLocalRef(text);
    }
    return array;
}

}  // namespace

// ---- Java strings ----

const char* jni_AllocateJString(JNIEnv* env, jstring text) {
    if (!env || !text) return nullptr;
    std::string utf8;
    if (!JavaStringToUTF8(env, text, &utf8)) return nullptr;
    if (utf8.find('\0') != std::string::npos) return nullptr;
    // The extra byte takes the terminator that c_str() supplies: three bytes of text copy as four.
    // When memory runs out the answer is null, not an exception.
    char* copy = new (std::nothrow) char[utf8.size() + 1];
    if (copy) std::memcpy(copy, utf8.c_str(), utf8.size() + 1);
    return copy;
}

// The characters are the array made by jni_AllocateJString, not memory of the VM, so neither the
// environment nor the string is needed, and null is accepted.
void jni_ReleaseJString(JNIEnv*, jstring, const char* chars) { delete[] chars; }

void jni_CopyZQStringFromJString(JNIEnv* env, jstring text, CZQString& result) {
    result = "";
    std::string utf8;
    if (!env || !text || !JavaStringToUTF8(env, text, &utf8)) return;
    // The length is passed on because a U+0000 inside the text would end a plain C string.
    result.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(utf8.data()),
                                 static_cast<unsigned int>(utf8.size()));
}

jstring jni_NewJString(JNIEnv* env, const CZQString& text) {
    return NewJavaStringUTF8(env, text.GetSafeStringPtr(), text.GetLength());
}

bool jni_CopyArrayToZQStringList(JNIEnv* env, jobjectArray array, int count, CZQStringList& list) {
    if (!env || !array || count <= 0) return count <= 0;
    const jsize length = env->GetArrayLength(array);
    if (jni_CheckException(env, "GetArrayLength")) return false;
    // With a count of 5 and an array of 3, last is 3 and whole is false: three elements are taken
    // and the caller learns that the count was too high.
    const bool whole = count <= length;
    const jsize last = whole ? count : length;
    for (jsize i = 0; i < last; ++i) {
        jobject element = env->GetObjectArrayElement(array, i);
        // A skipped element leaves no gap, so positions in the list can fall behind those in the
        // array: {a, null, b} appends just a and b.
        if (jni_CheckException(env, "GetObjectArrayElement") || !element) continue;
        auto* text = new CZQString;
        jni_CopyZQStringFromJString(env, static_cast<jstring>(element), *text);
        env->DeleteLocalRef(element);
        // The list receives the pointer itself; it is not deleted here.
        list.AddStringToList(text);
    }
    return whole;
}

// ---- objects ----

jobject jni_AllocateObject(JNIEnv* env, jstring className) {
    if (!env || !className) return nullptr;
    std::string name;
    if (!JavaStringToUTF8(env, className, &name) || name.find('\0') != std::string::npos) return nullptr;
    return jni_AllocateObject(env, name.c_str());
}

namespace {

// Shared tail of the allocate and refill functions. A null object passes straight through, so they
// can hand in the answer of jni_AllocateObject untested. The object is returned even when its
// class or a member cannot be reached.
jobject FillResultObject(JNIEnv* env, jobject object, bool success, int status, const CZQString* message,
                         const CZQStringList* list) {
    if (!object) return nullptr;
    jclass cls = env->GetObjectClass(object);
    if (jni_CheckException(env, "") || !cls) return object;
    jni_SetBooleanField(env, object, cls, "m_fSuccess", success ? 1 : 0);
    jni_SetIntField(env, object, cls, "m_iCmdStatus", status);
    jobjectArray lines = nullptr;
    // A list with entries wins over the message; an empty list counts as none, and then a
    // non-empty message becomes the single line.
    if (list && list->GetCount() > 0) {
        const std::uint32_t count = list->GetCount();
        const CZQString** texts = new (std::nothrow) const CZQString*[count];
        if (texts) {
            // The list counts from 1, the array from 0. Just the pointer array is freed below, not
            // the strings.
            for (std::uint32_t i = 0; i < count; ++i) texts[i] = list->GetStringAt(i + 1);
            lines = StringArray(env, texts, count);
            delete[] texts;
        }
    } else if (message && !message->IsEmpty()) {
        const CZQString* one[] = {message};
        lines = StringArray(env, one, 1);
    }
    // With no lines the member is not touched: after a refill with an empty message, the object
    // keeps its earlier m_astrResults.
    if (lines) {
        jni_SetObjectField(env, object, cls, "m_astrResults", "[Ljava/lang/String;", lines);
        env->DeleteLocalRef(lines);
    }
    env->DeleteLocalRef(cls);
    return object;
}

}  // namespace

jobject jni_AllocateResultObject(JNIEnv* env, jstring className, bool success, int status,
                                 const CZQString* message, const CZQStringList* list) {
    return FillResultObject(env, jni_AllocateObject(env, className), success, status, message, list);
}

jobject jni_AllocateResultObject(JNIEnv* env, const char* className, bool success, int status,
                                 const CZQString* message, const CZQStringList* list) {
    return FillResultObject(env, jni_AllocateObject(env, className), success, status, message, list);
}

jobject jni_RefillResultObject(JNIEnv* env, jobject object, bool success, int status, const CZQString* message) {
    return FillResultObject(env, object, success, status, message, nullptr);
}

jobject jni_AllocateCheckInOptionsResult(JNIEnv* env, bool accepted, int changelistId,
                                         const CZQString& dbConfigName, const CZQString& defects,
                                         const CZQString& testcases, const CZQString& requirements,
                                         const CZQString& comment) {
    if (!env) return nullptr;
    const char* className = "com/corvane/tavrinmox/cmis/drive/CMOXCheckInOptionsResult";
    jclass cls = env->FindClass(className);
    if (jni_CheckException(env, className) || !cls) return nullptr;
    // AllocObject runs no constructor and no field initialisers, so members start as 0, false or
    // null and get their values from the setters below.
    jobject object = env->AllocObject(cls);
    if (jni_CheckException(env, "AllocObject") || !object) {
        env->DeleteLocalRef(cls);
        return nullptr;
    }
    const struct {
        const char* setter;
        const CZQString& text;
    } texts[] = {{"SetZQDBConfigName", dbConfigName},
                 {"SetDefects", defects},
                 {"SetTestcases", testcases},
                 {"SetRequirements", requirements},
                 {"SetComment", comment}};
    for (const auto& t : texts) jni_CallVoidMethod(env, object, cls, t.text, t.setter, "(Ljava/lang/String;)V");
    // The cast chooses the boolean overload. A plain bool would promote to int and be passed as a
    // 32-bit value to a (Z)V method.
    jni_CallVoidMethod(env, object, cls, static_cast<std::uint8_t>(accepted ? 1 : 0), "SetAccepted", "(Z)V");
    jni_CallVoidMethod(env, object, cls, static_cast<std::int32_t>(changelistId), "SetChangelistId", "(I)V");
    env->DeleteLocalRef(cls);
    return object;
}

// ---- fields ----

bool jni_SetBooleanField(JNIEnv* env, jobject object, jclass cls, const char* field, std::uint8_t value) {
    jfieldID id = FieldOf(env, object, cls, field, "Z");
    if (!id) return false;
    env->SetBooleanField(object, id, value ? JNI_TRUE : JNI_FALSE);
    return !jni_CheckException(env, "SetBooleanField");
}

bool jni_SetIntField(JNIEnv* env, jobject object, jclass cls, const char* field, std::int32_t value) {
    jfieldID id = FieldOf(env, object, cls, field, "I");
    if (!id) return false;
    env->SetIntField(object, id, value);
    return !jni_CheckException(env, "SetIntField");
}

bool jni_SetLongField(JNIEnv* env, jobject object, jclass cls, const char* field, std::int64_t value) {
    jfieldID id = FieldOf(env, object, cls, field, "J");
    if (!id) return false;
    env->SetLongField(object, id, static_cast<jlong>(value));
    return !jni_CheckException(env, "SetLongField");
}

// The signature must be that of the declared field, for example Ljava/lang/String; for a String. A
// null value is stored as null, clearing the field.
bool jni_SetObjectField(JNIEnv* env, jobject object, jclass cls, const char* field, const char* signature,
                        jobject value) {
    jfieldID id = FieldOf(env, object, cls, field, signature);
    if (!id) return false;
    env->SetObjectField(object, id, value);
    return !jni_CheckException(env, "SetObjectField");
}

bool jni_SetObjectArrayElement(JNIEnv* env, jobject object, jclass cls, int index, const char* field,
                               const char* signature, jobject value) {
    jfieldID id = FieldOf(env, object, cls, field, signature);
    if (!id) return false;
    LocalRef array(env, env->GetObjectField(object, id));
    if (jni_CheckException(env, "GetObjectField") || !array.get()) return false;
    // JNI does not check this cast: signature must begin with [ so that the lookup above admits
    // array fields alone.
    const auto elements = static_cast<jobjectArray>(array.get());
    // The host's class sizes the array (a method of its own made it, or
    // failed to): an index outside it is refused here, with the line its
    // exception would have given, rather than left to the VM to raise.
    const jsize length = env->GetArrayLength(elements);
    if (jni_CheckException(env, "GetArrayLength")) return false;
    if (index < 0 || index >= length) {
        jni_SayException("SetObjectArrayElement");
        return false;
    }
    env->SetObjectArrayElement(elements, index, value);
    return !jni_CheckException(env, "SetObjectArrayElement");
}

bool jni_GetIntStaticMember(JNIEnv* env, const char* className, const char* field, int& result) {
    if (!env || !className || !field) return false;
    jclass cls = env->FindClass(className);
    if (jni_CheckException(env, className) || !cls) return false;
    LocalRef holder(env, cls);
    jfieldID id = env->GetStaticFieldID(cls, field, "I");
    if (jni_CheckException(env, field) || !id) return false;
    const jint value = env->GetStaticIntField(cls, id);
    if (jni_CheckException(env, "GetStaticIntField")) return false;
    // Written last, so a failure at any step leaves the caller's value as it was.
    result = value;
    return true;
}

// ---- methods ----

jmethodID GetMethodID(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    if (!env || !cls || !name || !signature) return nullptr;
    jmethodID id = env->GetMethodID(cls, name, signature);
    if (jni_CheckException(env, name)) return nullptr;
    return id;
}

bool jni_CallVoidStaticMethod(JNIEnv* env, const char* className, const char* method, const char* signature,
                              const CZQString& text) {
    if (!env || !className || !method || !signature) return false;
    jclass cls = env->FindClass(className);
    if (jni_CheckException(env, className) || !cls) return false;
    LocalRef holder(env, cls);
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    if (jni_CheckException(env, method) || !id) return false;
    // When the string cannot be made the holder is null and the method is still called, with a
    // null argument.
    LocalRef argument(env, jni_NewJString(env, text));
    env->CallStaticVoidMethod(cls, id, argument.get());
    return !jni_CheckException(env, method);
}

namespace {

// Looks up and calls in one step. The value goes through a variadic call without type checks, so
// Value must be the JNI type that signature names; the overloads cast to it first. label is the
// text printed when the called method throws.
template <typename Value>
bool CallWith(JNIEnv* env, jobject object, jclass cls, const char* method, const char* signature,
              const char* label, Value value) {
    if (!env || !object) return false;
    jmethodID id = GetMethodID(env, cls, method, signature);
    if (!id) return false;
    env->CallVoidMethod(object, id, value);
    return !jni_CheckException(env, label);
}

}  // namespace

bool jni_CallVoidMethod(JNIEnv* env, jobject object, jclass cls, void*, const char* method,
                        const char* signature) {
    if (!env || !object) return false;
    jmethodID id = GetMethodID(env, cls, method, signature);
    if (!id) return false;
    env->CallVoidMethod(object, id);
    return !jni_CheckException(env, "CallVoidMethod");
}

bool jni_CallVoidMethod(JNIEnv* env, jobject object, jclass cls, std::uint8_t value, const char* method,
                        const char* signature) {
    return CallWith(env, object, cls, method, signature, "CallBooleanMethod",
                    static_cast<jboolean>(value ? JNI_TRUE : JNI_FALSE));
}

bool jni_CallVoidMethod(JNIEnv* env, jobject object, jclass cls, std::int16_t value, const char* method,
                        const char* signature) {
    return CallWith(env, object, cls, method, signature, "CallShortMethod", static_cast<jshort>(value));
}

bool jni_CallVoidMethod(JNIEnv* env, jobject object, jclass cls, std::int32_t value, const char* method,
                        const char* signature) {
    return CallWith(env, object, cls, method, signature, "CallIntMethod", static_cast<jint>(value));
}

bool jni_CallVoidMethod(JNIEnv* env, jobject object, jclass cls, std::int64_t value, const char* method,
                        const char* signature) {
    return CallWith(env, object, cls, method, signature, "CallLongMethod", static_cast<jlong>(value));
}

bool jni_CallVoidMethod(JNIEnv* env, jobject object, jclass cls, const CZQString& value, const char* method,
                        const char* signature) {
    if (!env || !object) return false;
    // The string is made before the method is looked up.
    LocalRef argument(env, jni_NewJString(env, value));
    return CallWith(env, object, cls, method, signature, "CallObjectMethod", argument.get());
}

bool jni_CallVoidMethod(JNIEnv* env, jobject object, jclass cls, jobject value, const char* method,
                        const char* signature) {
    return CallWith(env, object, cls, method, signature, "CallObjectMethod", value);
}

bool jni_CallVoidMethod(JNIEnv* env, jobject object, jclass cls, const CZQString& text, bool flag,
                        const char* method, const char* signature) {
    if (!env || !object) return false;
    LocalRef argument(env, jni_NewJString(env, text));
    jmethodID id = GetMethodID(env, cls, method, signature);
    if (!id) return false;
    // The call takes an array of jvalue unions in the order of the signature: slot 0 is read as
    // the object l, slot 1 as the boolean z.
    jvalue values[2];
    values[0].l = argument.get();
    values[1].z = flag ? JNI_TRUE : JNI_FALSE;
    env->CallVoidMethodA(object, id, values);
    return !jni_CheckException(env, "CallObjectMethod");
}

void ReportMethodCall(const char*) {}

}  // namespace tmoxjni
