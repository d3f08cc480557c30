// The integration library's side of the Java Native Interface: the free
// functions through which its natives and the Java-IDE adapter talk to the
// Java VM (classes, members and methods by name and JNI signature, the
// result objects every native returns, strings to and from CZQString).
//
// Every lookup and every call that can raise a Java exception is followed by
// jni_CheckException (jnicommon/), which prints "Tavrin JNI Exception - "
// and the step's label, describes and clears it: no function here leaves an
// exception pending or throws a native exception to its caller. Strings
// cross through UTF-16, never the JNI's modified UTF-8, so characters
// outside the basic plane and U+0000 arrive whole.
#pragma once

#include <jni.h>

#include <cstdint>

#include "jnicommon/JniCommon.h"

class CZQString;
class CZQStringList;

namespace tmoxjni {

// ---- Java strings ----
// The string's whole text as UTF-8 (a copy); null for a null environment or
// string, when its characters cannot be had, or when it holds U+0000 (a C
// text would end there and name something else). Given back with
// jni_ReleaseJString.
const char* jni_AllocateJString(JNIEnv* env, jstring text);
void jni_ReleaseJString(JNIEnv* env, jstring text, const char* chars);
// result becomes the string's whole text (U+0000 kept), or empty for a null
// environment or string.
void jni_CopyZQStringFromJString(JNIEnv* env, jstring text, CZQString& result);
// A Java string of the whole text; null when it cannot be made.
jstring jni_NewJString(JNIEnv* env, const CZQString& text);
// Appends one new string per element 0 to count - 1 of the array, in order;
// null elements are skipped, an element whose characters cannot be had is
// appended empty. A count past the array's length copies the elements there
// are and gives false; a count of 0 or less appends nothing.
bool jni_CopyArrayToZQStringList(JNIEnv* env, jobjectArray array, int count, CZQStringList& list);

// ---- objects ----
// An object of the class the Java string names (slash form), through its
// constructor without arguments; null when it cannot be made.
jobject jni_AllocateObject(JNIEnv* env, jstring className);
// The result object of a native: m_fSuccess, m_iCmdStatus, and
// m_astrResults holding the list's strings, or the message alone when the
// list is missing or empty (left as the constructor made it when both are
// empty). Null only when the object cannot be made; a missing member is
// skipped.
jobject jni_AllocateResultObject(JNIEnv* env, jstring className, bool success, int status,
                                 const CZQString* message, const CZQStringList* list);
jobject jni_AllocateResultObject(JNIEnv* env, const char* className, bool success, int status,
                                 const CZQString* message, const CZQStringList* list);
// The same members written again into a result already made (m_astrResults
// replaced by the message when one is given); the object.
jobject jni_RefillResultObject(JNIEnv* env, jobject object, bool success, int status, const CZQString* message);
// The check-in options answer (com/corvane/tavrinmox/cmis/drive/
// CMOXCheckInOptionsResult), made without a constructor and filled through
// its setters; a setter the class lacks is skipped.
jobject jni_AllocateCheckInOptionsResult(JNIEnv* env, bool accepted, int changelistId,
                                         const CZQString& dbConfigName, const CZQString& defects,
                                         const CZQString& testcases, const CZQString& requirements,
                                         const CZQString& comment);

// ---- fields ----
// False for a null environment, object, class or field name, a missing
// field, or an exception after the store.
bool jni_SetBooleanField(JNIEnv* env, jobject object, jclass cls, const char* field, std::uint8_t value);
bool jni_SetIntField(JNIEnv* env, jobject object, jclass cls, const char* field, std::int32_t value);
bool jni_SetLongField(JNIEnv* env, jobject object, jclass cls, const char* field, std::int64_t value);
bool jni_SetObjectField(JNIEnv* env, jobject object, jclass cls, const char* field, const char* signature,
                        jobject value);
// Stores value at index of the array the object's field holds; false also
// when the field holds null or the index is outside the array.
bool jni_SetObjectArrayElement(JNIEnv* env, jobject object, jclass cls, int index, const char* field,
                               const char* signature, jobject value);
// A static int of a class; false (result unchanged) when it cannot be read.
bool jni_GetIntStaticMember(JNIEnv* env, const char* className, const char* field, int& result);

// ---- methods ----
// The instance method of the class, or null (the exception printed and cleared).
jmethodID GetMethodID(JNIEnv* env, jclass cls, const char* name, const char* signature);
// A static void method of one String argument, called with the text.
bool jni_CallVoidStaticMethod(JNIEnv* env, const char* className, const char* method, const char* signature,
                              const CZQString& text);
// An instance void method of one argument of the value's type (none for the
// untyped pointer, whose value is ignored); false when the method is missing
// or an exception followed the call.
bool jni_CallVoidMethod(JNIEnv* env, jobject object, jclass cls, void* ignored, const char* method,
                        const char* signature);
bool jni_CallVoidMethod(JNIEnv* env, jobject object, jclass cls, std::uint8_t value, const char* method,
                        const char* signature);
bool jni_CallVoidMethod(JNIEnv* env, jobject object, jclass cls, std::int16_t value, const char* method,
                        const char* signature);
bool jni_CallVoidMethod(JNIEnv* env, jobject object, jclass cls, std::int32_t value, const char* method,
                        const char* signature);
bool jni_CallVoidMethod(JNIEnv* env, jobject object, jclass cls, std::int64_t value, const char* method,
                        const char* signature);
bool jni_CallVoidMethod(JNIEnv* env, jobject object, jclass cls, const CZQString& value, const char* method,
                        const char* signature);
bool jni_CallVoidMethod(JNIEnv* env, jobject object, jclass cls, jobject value, const char* method,
                        const char* signature);
// An instance void method of a String and a boolean, "(Ljava/lang/String;Z)V".
bool jni_CallVoidMethod(JNIEnv* env, jobject object, jclass cls, const CZQString& text, bool flag,
                        const char* method, const char* signature);

// Every native calls it first with its name and a line feed; it does nothing.
void ReportMethodCall(const char* name);

}  // namespace tmoxjni
