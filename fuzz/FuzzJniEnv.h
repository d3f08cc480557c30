// A stand-in for the Java VM's JNIEnv, so that natives run inside a fuzz
// target without a VM. The functions natives call (classes, fields, static
// int fields, methods, strings, object arrays, byte array regions, local and
// global references, exceptions) are answered from the fuzz input, one
// answer after another: a lookup or an allocation fails now and then (with
// its exception pending, as a VM throws), a field holds what the input says.
// There is no VM to ask for (GetJavaVM fails). Every other function of the
// table ends the run.
//
// It holds natives to the rules a VM checks only in part, and ends the run
// (a trap, with a line on standard error) when one is broken: no call but
// the exception functions, DeleteLocalRef and ReleaseStringChars while an
// exception is pending; no reference used after it was deleted, or where
// another kind is wanted (a string where a class is wanted); a field read and
// written through its own type, a method called as it was looked up; array
// indexes and regions inside the array; a global reference deleted as one;
// every GetStringChars released, with the
// characters it gave out (which, as a VM's, end with no NUL).
#pragma once

#include <jni.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace fuzzjni {

[[noreturn]] inline void Broken(const char* rule, const char* where) {
    std::fprintf(stderr, "JNI rule broken in %s: %s\n", where, rule);
    __builtin_trap();
}

class Env {
public:
    Env(const uint8_t* data, size_t size) : m_data(data), m_size(size) {
        static JNINativeInterface_ table = MakeTable();
        m_env.functions = &table;
        Current() = this;
    }
    ~Env() {
        Current() = nullptr;
        for (auto& pinned : m_pinned) std::free(const_cast<jchar*>(pinned.first));
    }
    Env(const Env&) = delete;
    Env& operator=(const Env&) = delete;

    JNIEnv* env() { return &m_env; }

    // ---- the input's answers ----
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0xFF; }
    uint32_t Word() {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i) w |= static_cast<uint32_t>(Byte()) << (8 * i);
        return w;
    }
    uint64_t Long() { return Word() | (static_cast<uint64_t>(Word()) << 32); }
    // One call in 32 fails (never once the input is used up).
    bool Fails() { return Byte() < 8; }

    // ---- a native's arguments ----
    // Null one time in eight; else up to 47 UTF-16 units, lone surrogates
    // and U+0000 among them as the input gives.
    jstring String() {
        const uint8_t b = Byte();
        if (b < 32) return nullptr;
        std::u16string text(b % 48, u'\0');
        for (auto& unit : text) unit = static_cast<char16_t>(Byte() | (Byte() << 8));
        if (TextFilter()) TextFilter()(text);
        return static_cast<jstring>(Make(Ref::kString, "java/lang/String", text));
    }
    // Null one time in eight; else an array of up to seven strings (each
    // null or not, as String gives them).
    jobjectArray Strings() {
        if (Byte() < 32) return nullptr;
        jobject array = Make(Ref::kArray, "java/lang/String", u"");
        const int count = Byte() % 8;
        for (int i = 0; i < count; ++i) {
            jobject text = String();
            reinterpret_cast<Ref*>(array)->elements.push_back(text);
        }
        return static_cast<jobjectArray>(array);
    }
    // The interfaces of the natives' classes: the stand-in knows no class
    // hierarchy, so an object of any class may be stored where one of these
    // is wanted (the target names them).
    static std::set<std::string>& Interfaces() {
        static std::set<std::string> interfaces;
        return interfaces;
    }
    // What the target makes of every string the input gives (arguments and
    // field values) before a native sees it: a target whose natives touch
    // files keeps their paths inside its own folder here.
    static std::function<void(std::u16string&)>& TextFilter() {
        static std::function<void(std::u16string&)> filter;
        return filter;
    }
    // Null one time in eight; else an object of a class the native learns
    // only through GetObjectClass.
    jobject Object() { return Byte() < 32 ? nullptr : Make(Ref::kObject, "", u""); }
    jclass Class(const char* name) { return static_cast<jclass>(Make(Ref::kClass, name, u"")); }

    // A native's result: null, or a reference still alive.
    void CheckResult(jobject result, const char* native) {
        if (result) Use(result, native);
    }
    // Checks what a native must leave when it returns: no exception pending
    // (no native throws into the VM) and no string's characters held.
    void CheckReturned(const char* native) const {
        if (m_pending) Broken("an exception was left pending", native);
        if (!m_pinned.empty()) Broken("GetStringChars without ReleaseStringChars", native);
    }

private:
    struct Ref {
        enum Kind { kObject, kString, kClass, kArray } kind;
        std::string className;  // of the object, the class named, or an array's elements
        std::u16string text;
        std::vector<jobject> elements;
        bool deleted = false;
        bool global = false;
    };
    struct Member {
        std::string name, signature;
        bool isStatic;
    };

    static Env*& Current() {
        static Env* current = nullptr;
        return current;
    }
    static Env& Self(const char* where) {
        if (!Current()) Broken("a JNIEnv used outside its native call", where);
        return *Current();
    }

    jobject Make(Ref::Kind kind, const std::string& className, const std::u16string& text) {
        m_refs.push_back(std::make_unique<Ref>());
        Ref& ref = *m_refs.back();
        ref.kind = kind;
        ref.className = className;
        ref.text = text;
        m_known.insert(&ref);
        return reinterpret_cast<jobject>(&ref);
    }
    Ref& Use(jobject handle, const char* where) {
        Ref* ref = reinterpret_cast<Ref*>(handle);
        if (!handle) Broken("a null reference", where);
        if (!m_known.count(ref)) Broken("not a reference of this call", where);
        if (ref->deleted) Broken("a reference used after DeleteLocalRef", where);
        return *ref;
    }
    Ref& Use(jobject handle, Ref::Kind kind, const char* where) {
        Ref& ref = Use(handle, where);
        if (ref.kind != kind && !(kind == Ref::kObject && ref.kind != Ref::kClass))
            Broken("a reference of another kind", where);
        return ref;
    }
    void NotPending(const char* where) const {
        if (m_pending) Broken("called with an exception pending", where);
    }
    // A failure the VM reports by an exception.
    bool Thrown() {
        if (!Fails()) return false;
        m_pending = true;
        return true;
    }
    const Member& Intern(const char* name, const char* signature, bool isStatic, const char* where) {
        if (!name || !signature) Broken("a null name or signature", where);
        for (auto& member : m_members)
            if (member->name == name && member->signature == signature && member->isStatic == isStatic)
                return *member;
        m_members.push_back(std::make_unique<Member>(Member{name, signature, isStatic}));
        return *m_members.back();
    }
    static const Member& FieldOf(jfieldID id, const char* type, const char* where) {
        if (!id) Broken("a null field", where);
        const Member& field = *reinterpret_cast<const Member*>(id);
        if (type ? field.signature != type : (field.signature[0] != 'L' && field.signature[0] != '['))
            Broken("a field used as another type", where);
        return field;
    }
    static const Member& MethodOf(jmethodID id, bool isStatic, char returns, const char* where) {
        if (!id) Broken("a null method", where);
        const Member& method = *reinterpret_cast<const Member*>(id);
        const size_t close = method.signature.find(')');
        const char result = close == std::string::npos ? '\0' : method.signature[close + 1];
        // 'L' stands for any object, an array among them.
        if (method.isStatic != isStatic || (result != returns && !(returns == 'L' && result == '[')))
            Broken("a method called as another kind", where);
        return method;
    }
    // A value of the type (a field's or a method's result): null one time in
    // eight; a string, an object or an array of up to seven objects.
    jobject ValueOf(const std::string& type) {
        if (Byte() < 32) return nullptr;
        if (type == "Ljava/lang/String;") {
            std::u16string text(Byte() % 48, u'\0');
            for (auto& unit : text) unit = static_cast<char16_t>(Byte() | (Byte() << 8));
            if (TextFilter()) TextFilter()(text);
            return Make(Ref::kString, "java/lang/String", text);
        }
        if (type[0] == '[') {
            const std::string element = type.size() > 2 && type[1] == 'L' ? type.substr(2, type.size() - 3) : "";
            jobject array = Make(Ref::kArray, element, u"");
            const int count = Byte() % 8;
            const Ref::Kind kind = element == "java/lang/String" ? Ref::kString : Ref::kObject;
            for (int i = 0; i < count; ++i)
                reinterpret_cast<Ref*>(array)->elements.push_back(Make(kind, element, u""));
            return array;
        }
        return Make(Ref::kObject, type.size() > 2 ? type.substr(1, type.size() - 2) : "", u"");
    }
    // A value stored where the type is wanted.
    void CheckStored(jobject value, const std::string& type, const char* where) {
        if (!value) return;
        const Ref& ref = Use(value, where);
        const bool fits = type == "Ljava/lang/String;" ? ref.kind == Ref::kString
                          : type[0] == '['             ? ref.kind == Ref::kArray
                                                       : ref.kind == Ref::kObject;
        const std::string wanted = type[0] == 'L' ? type.substr(1, type.size() - 2) : ref.className;
        if (!fits || (!ref.className.empty() && ref.kind == Ref::kObject && ref.className != wanted &&
                      !Interfaces().count(wanted)))
            Broken("a value of another class stored", where);
    }

    // ---- the functions ----
    static jclass GetObjectClass(JNIEnv*, jobject object) {
        Env& e = Self("GetObjectClass");
        e.NotPending("GetObjectClass");
        const Ref& ref = e.Use(object, Ref::kObject, "GetObjectClass");
        return e.Class(ref.className.c_str());
    }
    static jclass FindClass(JNIEnv*, const char* name) {
        Env& e = Self("FindClass");
        e.NotPending("FindClass");
        if (!name) Broken("a null class name", "FindClass");
        return e.Thrown() ? nullptr : e.Class(name);
    }
    static jfieldID GetFieldID(JNIEnv*, jclass cls, const char* name, const char* signature) {
        Env& e = Self("GetFieldID");
        e.NotPending("GetFieldID");
        e.Use(cls, Ref::kClass, "GetFieldID");
        if (e.Thrown()) return nullptr;
        return reinterpret_cast<jfieldID>(const_cast<Member*>(&e.Intern(name, signature, false, "GetFieldID")));
    }
    static jmethodID MethodID(jclass cls, const char* name, const char* signature, bool isStatic,
                              const char* where) {
        Env& e = Self(where);
        e.NotPending(where);
        e.Use(cls, Ref::kClass, where);
        if (e.Thrown()) return nullptr;
        return reinterpret_cast<jmethodID>(const_cast<Member*>(&e.Intern(name, signature, isStatic, where)));
    }
    static jmethodID GetMethodID(JNIEnv*, jclass cls, const char* name, const char* signature) {
        return MethodID(cls, name, signature, false, "GetMethodID");
    }
    static jmethodID GetStaticMethodID(JNIEnv*, jclass cls, const char* name, const char* signature) {
        return MethodID(cls, name, signature, true, "GetStaticMethodID");
    }
    static Env& ForField(jobject object, jfieldID id, const char* type, const char* where) {
        Env& e = Self(where);
        e.NotPending(where);
        e.Use(object, Ref::kObject, where);
        FieldOf(id, type, where);
        return e;
    }
    static jint GetIntField(JNIEnv*, jobject object, jfieldID id) {
        return static_cast<jint>(ForField(object, id, "I", "GetIntField").Word());
    }
    static jboolean GetBooleanField(JNIEnv*, jobject object, jfieldID id) {
        return (ForField(object, id, "Z", "GetBooleanField").Byte() & 1) ? JNI_TRUE : JNI_FALSE;
    }
    static jobject GetObjectField(JNIEnv*, jobject object, jfieldID id) {
        Env& e = ForField(object, id, nullptr, "GetObjectField");
        return e.ValueOf(FieldOf(id, nullptr, "GetObjectField").signature);
    }
    static void SetIntField(JNIEnv*, jobject object, jfieldID id, jint) { ForField(object, id, "I", "SetIntField"); }
    static void SetLongField(JNIEnv*, jobject object, jfieldID id, jlong) {
        ForField(object, id, "J", "SetLongField");
    }
    static void SetDoubleField(JNIEnv*, jobject object, jfieldID id, jdouble) {
        ForField(object, id, "D", "SetDoubleField");
    }
    static void SetBooleanField(JNIEnv*, jobject object, jfieldID id, jboolean) {
        ForField(object, id, "Z", "SetBooleanField");
    }
    static void SetObjectField(JNIEnv*, jobject object, jfieldID id, jobject value) {
        Env& e = ForField(object, id, nullptr, "SetObjectField");
        e.CheckStored(value, FieldOf(id, nullptr, "SetObjectField").signature, "SetObjectField");
    }
    static jobject NewObjectV(JNIEnv*, jclass cls, jmethodID id, va_list) {
        Env& e = Self("NewObject");
        e.NotPending("NewObject");
        const Ref& c = e.Use(cls, Ref::kClass, "NewObject");
        if (MethodOf(id, false, 'V', "NewObject").name != "<init>") Broken("not a constructor", "NewObject");
        return e.Thrown() ? nullptr : e.Make(Ref::kObject, c.className, u"");
    }
    static Env& ForCall(jobject object, jmethodID id, char returns, const char* where) {
        Env& e = Self(where);
        e.NotPending(where);
        e.Use(object, Ref::kObject, where);
        MethodOf(id, false, returns, where);
        return e;
    }
    static jint CallIntMethodV(JNIEnv*, jobject object, jmethodID id, va_list) {
        Env& e = ForCall(object, id, 'I', "CallIntMethod");
        return e.Thrown() ? 0 : static_cast<jint>(e.Word());
    }
    static jlong CallLongMethodV(JNIEnv*, jobject object, jmethodID id, va_list) {
        Env& e = ForCall(object, id, 'J', "CallLongMethod");
        return e.Thrown() ? 0 : static_cast<jlong>(e.Long());
    }
    static void CallVoidMethodV(JNIEnv*, jobject object, jmethodID id, va_list) {
        ForCall(object, id, 'V', "CallVoidMethod").Thrown();
    }
    static jobject CallStaticObjectMethodV(JNIEnv*, jclass cls, jmethodID id, va_list) {
        Env& e = Self("CallStaticObjectMethod");
        e.NotPending("CallStaticObjectMethod");
        e.Use(cls, Ref::kClass, "CallStaticObjectMethod");
        const Member& method = MethodOf(id, true, 'L', "CallStaticObjectMethod");
        if (e.Thrown()) return nullptr;
        return e.ValueOf(method.signature.substr(method.signature.find(')') + 1));
    }
    static jsize GetStringLength(JNIEnv*, jstring text) {
        Env& e = Self("GetStringLength");
        e.NotPending("GetStringLength");
        return static_cast<jsize>(e.Use(text, Ref::kString, "GetStringLength").text.size());
    }
    static const jchar* GetStringChars(JNIEnv*, jstring text, jboolean* isCopy) {
        Env& e = Self("GetStringChars");
        e.NotPending("GetStringChars");
        const Ref& ref = e.Use(text, Ref::kString, "GetStringChars");
        if (e.Thrown()) return nullptr;
        // Exactly the string's units, with no NUL after them.
        auto* units = static_cast<jchar*>(std::malloc(ref.text.size() * sizeof(jchar) + 1));
        if (!ref.text.empty()) std::memcpy(units, ref.text.data(), ref.text.size() * sizeof(jchar));
        e.m_pinned[units] = text;
        if (isCopy) *isCopy = JNI_TRUE;
        return units;
    }
    static void ReleaseStringChars(JNIEnv*, jstring text, const jchar* units) {
        Env& e = Self("ReleaseStringChars");
        e.Use(text, Ref::kString, "ReleaseStringChars");
        auto at = e.m_pinned.find(units);
        if (at == e.m_pinned.end() || at->second != text)
            Broken("characters this string did not give out", "ReleaseStringChars");
        e.m_pinned.erase(at);
        std::free(const_cast<jchar*>(units));
    }
    static jstring NewString(JNIEnv*, const jchar* units, jsize length) {
        Env& e = Self("NewString");
        e.NotPending("NewString");
        if (length < 0 || (length > 0 && !units)) Broken("a negative length or null characters", "NewString");
        std::u16string text(static_cast<size_t>(length), u'\0');
        if (length > 0) std::memcpy(&text[0], units, static_cast<size_t>(length) * sizeof(jchar));
        return e.Thrown() ? nullptr : static_cast<jstring>(e.Make(Ref::kString, "java/lang/String", text));
    }
    static jobjectArray NewObjectArray(JNIEnv*, jsize length, jclass cls, jobject initial) {
        Env& e = Self("NewObjectArray");
        e.NotPending("NewObjectArray");
        if (length < 0) Broken("a negative length", "NewObjectArray");
        const Ref& c = e.Use(cls, Ref::kClass, "NewObjectArray");
        if (initial) e.CheckStored(initial, "L" + c.className + ";", "NewObjectArray");
        if (length > (1 << 20)) {  // what a VM would not have memory for
            e.m_pending = true;
            return nullptr;
        }
        if (e.Thrown()) return nullptr;
        jobject array = e.Make(Ref::kArray, c.className, u"");
        reinterpret_cast<Ref*>(array)->elements.assign(static_cast<size_t>(length), initial);
        return static_cast<jobjectArray>(array);
    }
    static Ref& ArrayAt(jobjectArray array, jsize index, const char* where) {
        Env& e = Self(where);
        e.NotPending(where);
        Ref& ref = e.Use(array, Ref::kArray, where);
        if (index < 0 || static_cast<size_t>(index) >= ref.elements.size()) Broken("an index outside the array", where);
        return ref;
    }
    static void SetObjectArrayElement(JNIEnv*, jobjectArray array, jsize index, jobject value) {
        Ref& ref = ArrayAt(array, index, "SetObjectArrayElement");
        Env& e = Self("SetObjectArrayElement");
        const std::string type = ref.className == "java/lang/String" ? "Ljava/lang/String;" : "L" + ref.className + ";";
        e.CheckStored(value, type, "SetObjectArrayElement");
        ref.elements[static_cast<size_t>(index)] = value;
    }
    static jobject GetObjectArrayElement(JNIEnv*, jobjectArray array, jsize index) {
        Ref& ref = ArrayAt(array, index, "GetObjectArrayElement");
        Env& e = Self("GetObjectArrayElement");
        jobject element = ref.elements[static_cast<size_t>(index)];
        if (!element) return nullptr;
        // A new local reference to the same value.
        const Ref& value = e.Use(element, "GetObjectArrayElement");
        jobject copy = e.Make(value.kind, value.className, value.text);
        reinterpret_cast<Ref*>(copy)->elements = value.elements;
        return copy;
    }
    static jsize GetArrayLength(JNIEnv*, jarray array) {
        Env& e = Self("GetArrayLength");
        e.NotPending("GetArrayLength");
        return static_cast<jsize>(e.Use(array, Ref::kArray, "GetArrayLength").elements.size());
    }
    static void DeleteLocalRef(JNIEnv*, jobject object) {
        if (!object) return;
        Self("DeleteLocalRef").Use(object, "DeleteLocalRef").deleted = true;
    }
    static jobject AllocObject(JNIEnv*, jclass cls) {
        Env& e = Self("AllocObject");
        e.NotPending("AllocObject");
        const Ref& c = e.Use(cls, Ref::kClass, "AllocObject");
        return e.Thrown() ? nullptr : e.Make(Ref::kObject, c.className, u"");
    }
    static jfieldID GetStaticFieldID(JNIEnv*, jclass cls, const char* name, const char* signature) {
        Env& e = Self("GetStaticFieldID");
        e.NotPending("GetStaticFieldID");
        e.Use(cls, Ref::kClass, "GetStaticFieldID");
        if (e.Thrown()) return nullptr;
        return reinterpret_cast<jfieldID>(const_cast<Member*>(&e.Intern(name, signature, true, "GetStaticFieldID")));
    }
    static jint GetStaticIntField(JNIEnv*, jclass cls, jfieldID id) {
        Env& e = Self("GetStaticIntField");
        e.NotPending("GetStaticIntField");
        e.Use(cls, Ref::kClass, "GetStaticIntField");
        if (!FieldOf(id, "I", "GetStaticIntField").isStatic) Broken("an instance field read as static", "GetStaticIntField");
        return static_cast<jint>(e.Word());
    }
    static void CallVoidMethodA(JNIEnv*, jobject object, jmethodID id, const jvalue*) {
        ForCall(object, id, 'V', "CallVoidMethodA").Thrown();
    }
    static void CallStaticVoidMethodV(JNIEnv*, jclass cls, jmethodID id, va_list) {
        Env& e = Self("CallStaticVoidMethod");
        e.NotPending("CallStaticVoidMethod");
        e.Use(cls, Ref::kClass, "CallStaticVoidMethod");
        MethodOf(id, true, 'V', "CallStaticVoidMethod");
        e.Thrown();
    }
    // No virtual machine stands behind the environment: a native that asks
    // for one gets the VM's failure.
    static jint GetJavaVM(JNIEnv*, JavaVM** vm) {
        Self("GetJavaVM");
        if (vm) *vm = nullptr;
        return JNI_ERR;
    }
    // A global reference is one more reference to the same value, alive
    // until DeleteGlobalRef.
    static jobject NewGlobalRef(JNIEnv*, jobject object) {
        Env& e = Self("NewGlobalRef");
        e.NotPending("NewGlobalRef");
        if (!object) return nullptr;
        const Ref& value = e.Use(object, "NewGlobalRef");
        jobject copy = e.Make(value.kind, value.className, value.text);
        reinterpret_cast<Ref*>(copy)->elements = value.elements;
        reinterpret_cast<Ref*>(copy)->global = true;
        return copy;
    }
    static void DeleteGlobalRef(JNIEnv*, jobject object) {
        if (!object) return;
        Ref& ref = Self("DeleteGlobalRef").Use(object, "DeleteGlobalRef");
        if (!ref.global) Broken("a local reference deleted as a global one", "DeleteGlobalRef");
        ref.deleted = true;
    }
    // A primitive array stands as its length (its elements are not kept):
    // the region must lie inside it, and every byte given is read.
    static void SetByteArrayRegion(JNIEnv*, jbyteArray array, jsize start, jsize length, const jbyte* bytes) {
        Env& e = Self("SetByteArrayRegion");
        e.NotPending("SetByteArrayRegion");
        const Ref& ref = e.Use(array, Ref::kArray, "SetByteArrayRegion");
        if (start < 0 || length < 0 || static_cast<size_t>(start) + static_cast<size_t>(length) > ref.elements.size())
            Broken("a region outside the array", "SetByteArrayRegion");
        if (length > 0 && !bytes) Broken("null bytes", "SetByteArrayRegion");
        volatile jbyte sum = 0;
        for (jsize i = 0; i < length; ++i) sum = static_cast<jbyte>(sum + bytes[i]);
    }
    static jboolean ExceptionCheck(JNIEnv*) { return Self("ExceptionCheck").m_pending ? JNI_TRUE : JNI_FALSE; }
    static jthrowable ExceptionOccurred(JNIEnv*) {
        Env& e = Self("ExceptionOccurred");
        return e.m_pending ? static_cast<jthrowable>(e.Make(Ref::kObject, "java/lang/Throwable", u"")) : nullptr;
    }
    // As a VM's: describing clears the exception.
    static void ExceptionDescribe(JNIEnv*) { Self("ExceptionDescribe").m_pending = false; }
    static void ExceptionClear(JNIEnv*) { Self("ExceptionClear").m_pending = false; }

    static void Unanswered() { Broken("a function the stand-in does not answer", "the JNIEnv table"); }

    static JNINativeInterface_ MakeTable() {
        JNINativeInterface_ t;
        // Every slot first ends the run; the answered ones are set after.
        void (*unanswered)() = Unanswered;
        void** entries = reinterpret_cast<void**>(&t);
        for (size_t i = 0; i < sizeof t / sizeof(void*); ++i) std::memcpy(&entries[i], &unanswered, sizeof(void*));
        t.GetObjectClass = GetObjectClass;
        t.FindClass = FindClass;
        t.GetFieldID = GetFieldID;
        t.GetMethodID = GetMethodID;
        t.GetStaticMethodID = GetStaticMethodID;
        t.GetIntField = GetIntField;
        t.GetBooleanField = GetBooleanField;
        t.GetObjectField = GetObjectField;
        t.SetIntField = SetIntField;
        t.SetLongField = SetLongField;
        t.SetDoubleField = SetDoubleField;
        t.SetBooleanField = SetBooleanField;
        t.SetObjectField = SetObjectField;
        t.NewObjectV = NewObjectV;
        t.CallIntMethodV = CallIntMethodV;
        t.CallLongMethodV = CallLongMethodV;
        t.CallVoidMethodV = CallVoidMethodV;
        t.CallStaticObjectMethodV = CallStaticObjectMethodV;
        t.GetStringLength = GetStringLength;
        t.GetStringChars = GetStringChars;
        t.ReleaseStringChars = ReleaseStringChars;
        t.NewString = NewString;
        t.NewObjectArray = NewObjectArray;
        t.SetObjectArrayElement = SetObjectArrayElement;
        t.GetObjectArrayElement = GetObjectArrayElement;
        t.GetArrayLength = GetArrayLength;
        t.DeleteLocalRef = DeleteLocalRef;
        t.ExceptionCheck = ExceptionCheck;
        t.ExceptionOccurred = ExceptionOccurred;
        t.ExceptionDescribe = ExceptionDescribe;
        t.ExceptionClear = ExceptionClear;
        t.AllocObject = AllocObject;
        t.GetStaticFieldID = GetStaticFieldID;
        t.GetStaticIntField = GetStaticIntField;
        t.CallVoidMethodA = CallVoidMethodA;
        t.CallStaticVoidMethodV = CallStaticVoidMethodV;
        t.GetJavaVM = GetJavaVM;
        t.NewGlobalRef = NewGlobalRef;
        t.DeleteGlobalRef = DeleteGlobalRef;
        t.SetByteArrayRegion = SetByteArrayRegion;
        return t;
    }

    JNIEnv m_env{};
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
    bool m_pending = false;
    std::vector<std::unique_ptr<Ref>> m_refs;
    std::set<const Ref*> m_known;
    std::vector<std::unique_ptr<Member>> m_members;
    std::map<const jchar*, jstring> m_pinned;
};

// ---- calling natives with the input's arguments ----

template <class T>
T Arg(Env& e);
template <>
inline jstring Arg<jstring>(Env& e) {
    return e.String();
}
template <>
inline jobject Arg<jobject>(Env& e) {
    return e.Object();
}
template <>
inline jobjectArray Arg<jobjectArray>(Env& e) {
    return e.Strings();
}
template <>
inline jint Arg<jint>(Env& e) {
    return static_cast<jint>(e.Word());
}
template <>
inline jboolean Arg<jboolean>(Env& e) {
    return e.Byte() & 1 ? JNI_TRUE : JNI_FALSE;
}
template <>
inline jdouble Arg<jdouble>(Env& e) {
    const uint64_t bits = e.Long();
    jdouble value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The receiver of an instance native is an object of the input; a static
// native's is its class.
template <class S>
S Receiver(Env& e, const char* className);
template <>
inline jobject Receiver<jobject>(Env& e, const char*) {
    return e.Object();
}
template <>
inline jclass Receiver<jclass>(Env& e, const char* className) {
    return e.Class(className);
}

struct Native {
    const char* name;
    std::function<void(Env&, JNIEnv*, const char*)> call;
};

// The call of a native with its receiver and arguments read from the input
// in their order; with an environment, its result and what it leaves are
// checked.
template <class R, class S, class... A>
std::function<void(Env&, JNIEnv*, const char*)> Caller(R (*native)(JNIEnv*, S, A...), const char* className) {
    return [native, className](Env& e, JNIEnv* env, const char* name) {
        S self = Receiver<S>(e, className);
        std::tuple<A...> args{Arg<A>(e)...};
        if constexpr (std::is_void_v<R>) {
            std::apply([&](A... a) { native(env, self, a...); }, args);
        } else {
            const R result = std::apply([&](A... a) { return native(env, self, a...); }, args);
            if constexpr (std::is_convertible_v<R, jobject>)
                if (env) e.CheckResult(result, name);
        }
        if (env) e.CheckReturned(name);
    };
}

}  // namespace fuzzjni
