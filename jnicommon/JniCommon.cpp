#include "jnicommon/JniCommon.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "foundation/files/ZQFileSystem.h"
#include "foundation/text/CZQString.h"

namespace tmoxjni {

void jni_SayException(const char* label) {
    char line[512];
    std::snprintf(line, sizeof line, "Tavrin JNI Exception - %s\n", label ? label : "");
    std::fputs(line, stdout);
    std::fflush(stdout);
}

bool jni_CheckException(JNIEnv* env, const char* label) {
    if (!env->ExceptionCheck()) return false;
    jni_SayException(label);
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

namespace {

void AppendUTF8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

const std::uint32_t kReplacement = 0xFFFD;

}  // namespace

std::string UTF16ToUTF8(const jchar* units, std::size_t count) {
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUTF8(out, c);
    }
    return out;
}

std::u16string UTF8ToUTF16(const char* text, std::size_t length) {
    std::u16string out;
    out.reserve(length);
    std::size_t i = 0;
    while (i < length) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t n = 0;
        std::uint32_t c = 0;
        if (b < 0x80) {
            n = 1;
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            n = 2;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            n = 3;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            n = 4;
            c = b & 0x07;
        }
        bool ok = n != 0 && n <= length - i;
        for (std::size_t k = 1; ok && k < n; ++k) {
            const auto t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (t & 0x3F);
        }
        static const std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (c < kLeast[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
        if (!ok) {
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += n;
    }
    return out;
}

bool JavaStringToUTF8(JNIEnv* env, jstring text, std::string* out) {
    out->clear();
    if (!env || !text) return false;
    const jsize count = env->GetStringLength(text);
    if (jni_CheckException(env, "GetStringLength")) return false;
    const jchar* units = env->GetStringChars(text, nullptr);
    if (jni_CheckException(env, "GetStringChars") || !units) return false;
    try {
        *out = UTF16ToUTF8(units, static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        out->clear();
        env->ReleaseStringChars(text, units);
        return false;
    }
    env->ReleaseStringChars(text, units);
    return true;
}

jstring NewJavaStringUTF8(JNIEnv* env, const char* text, std::size_t length) {
    if (!env || !text) return nullptr;
    std::u16string units;
    try {
        units = UTF8ToUTF16(text, length);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (jni_CheckException(env, "NewString")) return nullptr;
    return s;
}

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

jstring NewJavaString(JNIEnv* env, const char* text) {
    if (!text) return nullptr;
    CZQString utf8;
    utf8.SetFromUTF8(reinterpret_cast<const unsigned char*>(text));
    const unsigned short* units = utf8.GetUCS2Ptr();
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units), static_cast<jsize>(zq_utf16len(units)));
    if (jni_CheckException(env, "NewString")) return nullptr;
    return s;
}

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

}  // namespace tmoxjni
