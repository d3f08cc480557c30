// The helpers shared by the product's Java interfaces (the natives of
// libtmoxapi and of the integration library).
//
// No Java exception leaves a helper: every JNI step that can raise one is
// followed by jni_CheckException, which describes and clears it. Strings
// cross through UTF-16 (GetStringChars/NewString) and are converted to and
// from real UTF-8, so characters outside the basic plane arrive as
// four-byte sequences (the JNI's modified UTF-8 would give surrogate halves,
// and a two-byte U+0000).
#ifndef TMOX_JNICOMMON_H
#define TMOX_JNICOMMON_H

#include <jni.h>

#include <cstddef>
#include <string>

namespace tmoxjni {

// True when an exception was pending: "Tavrin JNI Exception - LABEL" and a
// line feed (at most 512 bytes) go to standard output, then the exception is
// described and cleared.
bool jni_CheckException(JNIEnv* env, const char* label);
// The line alone, for a step refused before the VM could raise its
// exception.
void jni_SayException(const char* label);

// ---- strings ----
// The whole text of a Java string as UTF-8: every character, U+0000 and
// those outside the basic plane included; a surrogate without its partner
// becomes U+FFFD. False (out emptied) for a null environment or string, or
// when its characters cannot be had.
bool JavaStringToUTF8(JNIEnv* env, jstring text, std::string* out);
// A Java string of length bytes of UTF-8 (NULs kept); a byte that starts no
// well-formed sequence becomes U+FFFD. Null for a null environment or text,
// or when the string cannot be made.
jstring NewJavaStringUTF8(JNIEnv* env, const char* text, std::size_t length);
// The conversions themselves, for tests and callers holding UTF-16.
std::string UTF16ToUTF8(const jchar* units, std::size_t count);
std::u16string UTF8ToUTF16(const char* text, std::size_t length);

// A heap copy (array new) of the string's UTF-8 text and its terminating
// zero; null for a null string or when its characters cannot be had. Freed
// with free_CharStr. The text ends at a U+0000 or a surrogate without its
// partner.
char* jni_jStringToChar(JNIEnv* env, jstring text);
void free_CharStr(char* text);
// A Java string of a C UTF-8 text (up to its NUL); null for a null text.
jstring NewJavaString(JNIEnv* env, const char* text);

// ---- objects and members ----
// The String field of an object: false (out not written) for a null object,
// a missing class or field, or a failed read.
bool jni_GetStringMember(JNIEnv* env, jobject object, const char* field, jstring* out);
// A new object of the class (slash form) through its constructor without
// arguments; null when the class, the constructor or the construction fails
// (labels: the class name, "<init> ()V", "NewObject").
jobject jni_AllocateObject(JNIEnv* env, const char* className);

}  // namespace tmoxjni

#endif
