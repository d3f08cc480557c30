// The Java helpers of the integration library against a real Java VM: the
// strings of a native's arguments and answers, the result object every
// native returns, and the member, method and array helpers, each leaving no
// Java exception pending.
#include <QtTest>

#include <cstdarg>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "integration/jni/CCommandAndControl_jni.h"
#include "integration/jni/JNIHelpers.h"
#include "support/qt/QtTestMain.h"
#include "tests/integration/jni/JvmForTests.h"

// Runs the helpers on real Java objects and reads the outcome back with plain JNI calls, so most
// results are judged independently of the helper that made them. Small converters turn both sides
// into Qt or standard types that compare directly. Failure cases run inside a stdout capture,
// because a failed lookup is reported as a printed line that the tests compare exactly. The tests
// share one VM and its environment, so an exception left pending by one would spoil the JNI calls
// of the next. VoidCallWatch goes further and swaps the environment's function table while it
// lives.
TMOX_JVM_SANITIZER_DEFAULTS

using namespace tmoxjni;
using tmoxjnitest::Units;

namespace {

// Written with slashes, the form JNI class lookup takes, not the dotted form of Java source.
const char kResult[] = "com/corvane/tavrinmox/TMOXCommandResult";

// Takes the length from the string and not from a terminator, so a text holding U+0000 is compared
// to its end.
QByteArray Bytes(const CZQString& s) { return QByteArray(s.GetSafeStringPtr(), static_cast<int>(s.GetLength())); }

// Passes the byte count along for the same reason: "a\0b" goes in as 3 bytes, where a C string
// would end after the first.
CZQString Text(const std::string& utf8) {
    CZQString s;
    s.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<unsigned>(utf8.size()));
    return s;
}

// The name and signature must match a field the object's class has, because the id is used
// unchecked and GetFieldID answers null with an error pending when there is none. The class
// reference can go before the id is used, since the live object keeps its class loaded. The
// returned local reference is the caller's to delete.
jobject Field(JNIEnv* env, jobject object, const char* name, const char* signature) {
    jclass cls = env->GetObjectClass(object);
    jfieldID id = env->GetFieldID(cls, name, signature);
    env->DeleteLocalRef(cls);
    return env->GetObjectField(object, id);
}

bool BoolField(JNIEnv* env, jobject object, const char* name) {
    jclass cls = env->GetObjectClass(object);
    jfieldID id = env->GetFieldID(cls, name, "Z");
    env->DeleteLocalRef(cls);
    return env->GetBooleanField(object, id);
}

int IntField(JNIEnv* env, jobject object, const char* name) {
    jclass cls = env->GetObjectClass(object);
    jfieldID id = env->GetFieldID(cls, name, "I");
    env->DeleteLocalRef(cls);
    return env->GetIntField(object, id);
}

// The texts of a String[] member; {"<null>"} for a null member.
QStringList Lines(JNIEnv* env, jobject object) {
    auto array = static_cast<jobjectArray>(Field(env, object, "m_astrResults", "[Ljava/lang/String;"));
    if (!array) return {"<null>"};
    QStringList out;
    for (jsize i = 0; i < env->GetArrayLength(array); ++i) {
        auto s = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        // A null slot gives the same text as a null array, so {"<null>"} alone does not tell a
        // missing array from an array of one null.
        out << (s ? QString::fromStdU16String(Units(env, s)) : QString("<null>"));
        // Released inside the loop, so the number of live local references does not grow with the
        // length of the array.
        if (s) env->DeleteLocalRef(s);
    }
    env->DeleteLocalRef(array);
    return out;
}

// Watches the instance void calls made through a thread's environment and
// records the boolean each call with an argument array passes second; calls
// with loose arguments are counted, their flag is unknown.
struct VoidCallWatch {
    // Static because the entries of a JNI function table are plain function pointers and carry no
    // object with them. That allows one watch at a time: a second one inside the first would store
    // the first one's table as the real one, and the first one's functions would then call
    // themselves without end.
    static inline const JNINativeInterface_* real = nullptr;
    // Outlives the watch, so a test can end the watch first and read the records afterwards; the
    // next watch clears them.
    static inline std::vector<bool> flags;
    static inline int looseCalls = 0;
    JNIEnv* env;
    JNINativeInterface_ table;
    // Copies the whole table, so the functions that are not replaced below keep working through
    // the copy. The environment then points into this object, which must therefore stay where it
    // was built until its destructor runs.
    explicit VoidCallWatch(JNIEnv* watched) : env(watched), table(*watched->functions) {
        real = watched->functions;
        flags.clear();
        looseCalls = 0;
        table.CallVoidMethodA = [](JNIEnv* e, jobject o, jmethodID m, const jvalue* args) {
            // Reads the second argument without knowing how many there are, so each array call
            // made under the watch must pass at least two. Comparing with JNI_TRUE and not with
            // zero means a raw 3 in the boolean is recorded as false.
            flags.push_back(args[1].z == JNI_TRUE);
            real->CallVoidMethodA(e, o, m, args);
        };
        // The C++ form env->CallVoidMethod packs its arguments and arrives at this entry; the
        // variadic entry below serves callers that go through the table itself.
        table.CallVoidMethodV = [](JNIEnv* e, jobject o, jmethodID m, va_list args) {
            ++looseCalls;
            real->CallVoidMethodV(e, o, m, args);
        };
        table.CallVoidMethod = &Loose;
        env->functions = &table;
    }
    // A variadic call cannot hand its arguments on to another variadic function, so they are
    // packed into a va_list. The call goes to the real table and not back through the watched one,
    // which would count it twice.
    static void JNICALL Loose(JNIEnv* e, jobject o, jmethodID m, ...) {
        ++looseCalls;
        va_list args;
        va_start(args, m);
        real->CallVoidMethodV(e, o, m, args);
        va_end(args);
    }
    ~VoidCallWatch() { env->functions = real; }
};

// A listener method answering a String, as Qt text.
QString ListenerText(JNIEnv* env, jobject listener, const char* method) {
    jclass cls = env->GetObjectClass(listener);
    jmethodID id = env->GetMethodID(cls, method, "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallObjectMethod(listener, id));
    // ExceptionDescribe prints the exception and also clears it, so the JNI calls that follow are
    // allowed again. The method's answer is then null and the text reads "<null>", which fails the
    // caller's comparison visibly.
    if (env->ExceptionCheck()) env->ExceptionDescribe();
    env->DeleteLocalRef(cls);
    const QString out = text ? QString::fromStdU16String(Units(env, text)) : QString("<null>");
    if (text) env->DeleteLocalRef(text);
    return out;
}

}  // namespace

// No native method returns to Java between these tests, so nothing frees local references on its
// own; a test deletes what it makes.
class JNIHelpersTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this first and skips the other tests when it fails, so they can use the
    // environment without checking it.
    void initTestCase() { QVERIFY(tmoxjnitest::Env()); }

    // Java text to CZQString and back, whole: accents, Japanese, a character
    // outside the basic plane and U+0000 (which the JNI's modified UTF-8
    // would mangle or cut).
    void stringsCrossWhole() {
        JNIEnv* env = tmoxjnitest::Env();
        struct Row {
            const char* name;
            std::u16string java;
            std::string utf8;
        };
        // The NUL row gives its length, 3, because a string built from the bare literal would stop
        // at the NUL and hold just "a". In the row outside the basic plane, U+1F4DD is the two
        // units D83D DCDD in Java and the four bytes F0 9F 93 9D in UTF-8.
        const Row rows[] = {
            {"accents", u"R\u00E9sum\u00E9 \u00FC\u00F1\u00EE", "R\xC3\xA9sum\xC3\xA9 \xC3\xBC\xC3\xB1\xC3\xAE"},
            {"Japanese", u"\u8A2D\u8A08\u66F8.txt", "\xE8\xA8\xAD\xE8\xA8\x88\xE6\x9B\xB8.txt"},
            {"outside the basic plane", u"note \U0001F4DD.md", "note \xF0\x9F\x93\x9D.md"},
            {"an embedded NUL", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
            {"empty", u"", ""},
        };
        for (const Row& row : rows) {
            jstring java = tmoxjnitest::NewString(env, row.java);
            // Starts with a text so that the copy is seen to replace it; the empty row would
            // otherwise pass even if nothing were written.
            CZQString copied("stale");
            jni_CopyZQStringFromJString(env, java, copied);
            QCOMPARE(Bytes(copied), QByteArray(row.utf8.data(), static_cast<int>(row.utf8.size())));

            jstring back = jni_NewJString(env, Text(row.utf8));
            QVERIFY2(back, row.name);
            QVERIFY2(Units(env, back) == row.java, row.name);

            // The C form: the whole text, or nothing for a text U+0000 would cut.
            const char* chars = jni_AllocateJString(env, java);
            if (row.utf8.find('\0') == std::string::npos) {
                QVERIFY2(chars && std::string(chars) == row.utf8, row.name);
            } else {
                QVERIFY2(!chars, row.name);
            }
            // For the NUL row chars is null here, so releasing a text that was never handed out is
            // covered as well.
            jni_ReleaseJString(env, java, chars);
            env->DeleteLocalRef(back);
            env->DeleteLocalRef(java);
            QVERIFY(!env->ExceptionCheck());
        }
        // A null string reads as no text.
        CZQString none("stale");
        jni_CopyZQStringFromJString(env, nullptr, none);
        QVERIFY(none.IsEmpty());
        QVERIFY(!jni_AllocateJString(env, nullptr));
        // With no environment either, the helper has to answer before it makes any JNI call.
        QVERIFY(!jni_AllocateJString(nullptr, nullptr));
    }

    // A counted array: null elements skipped, a count past the array copies
    // what is there (and says so), a count of 0 or less copies nothing.
    void arraysBecomeStringLists() {
        JNIEnv* env = tmoxjnitest::Env();
        jclass stringClass = env->FindClass("java/lang/String");
        // The slots start out null and only 0 and 2 are filled below, so slot 1 is the null
        // element that has to be skipped.
        jobjectArray array = env->NewObjectArray(3, stringClass, nullptr);
        jstring first = tmoxjnitest::NewString(env, u"/w/\u00E4.txt");
        jstring third = tmoxjnitest::NewString(env, u"/w/\U00020BB7.txt");
        env->SetObjectArrayElement(array, 0, first);
        env->SetObjectArrayElement(array, 2, third);
        struct Row {
            int count;
            bool whole;
            QStringList texts;
        };
        // With 3 slots and slot 1 null, a count of 3 gives two texts and true. A count of 4 gives
        // the same two texts but false, so the answer tells whether the count fitted and not how
        // many texts were copied.
        const Row rows[] = {
            {3, true, {"/w/\u00E4.txt", QString::fromStdU16String(u"/w/\U00020BB7.txt")}},
            {1, true, {"/w/\u00E4.txt"}},
            {4, false, {"/w/\u00E4.txt", QString::fromStdU16String(u"/w/\U00020BB7.txt")}},
            {0, true, {}},
            {-1, true, {}},
        };
        for (const Row& row : rows) {
            CZQStringList list;
            const std::string out = tmoxjnitest::CapturedStdout(
                [&] { QCOMPARE(jni_CopyArrayToZQStringList(env, array, row.count, list), row.whole); });
            QStringList texts;
            // The list counts from 1, so the last text is at GetCount() itself and an empty list
            // skips the loop.
            for (uint32_t i = 1; i <= list.GetCount(); ++i)
                texts << QString::fromUtf8(list.GetStringAt(i)->GetSafeStringPtr());
            QCOMPARE(texts, row.texts);
            // Even the count past the array prints nothing: the false answer is the only sign of
            // it.
            QCOMPARE(QString::fromStdString(out), QString());
            QVERIFY(!env->ExceptionCheck());
        }
        env->DeleteLocalRef(first);
        env->DeleteLocalRef(third);
        env->DeleteLocalRef(array);
        env->DeleteLocalRef(stringClass);
    }

    // The result object: the list wins over the message, the message alone
    // when there is no list, nothing when both are empty.
    void resultObjectsCarryLinesOrTheMessage() {
        JNIEnv* env = tmoxjnitest::Env();
        CZQStringList three;
        three.AddStringToList(Text("first"));
        three.AddStringToList(Text("zwei \xC3\xA9"));
        three.AddStringToList(Text("\xE4\xB8\x89 \xF0\x9F\x98\x80"));
        CZQStringList empty;
        const CZQString message = Text("Tavrin MOX Zazo library plug-in has not been initialized");
        const CZQString none;
        struct Row {
            const char* name;
            bool success;
            int status;
            const CZQString* message;
            const CZQStringList* list;
            QStringList lines;
        };
        // The rows hold pointers to the lists and messages above, which have to outlive them. An
        // empty message and a null one are separate rows, as are an empty list and a null one,
        // since each pair must end in the same result. The status 255 would come back as -1 if it
        // passed through a signed byte.
        const Row rows[] = {
            {"three lines and a message", true, 0, &message, &three,
             {"first", "zwei \u00E9", QString::fromStdU16String(u"\u4E09 \U0001F600")}},
            {"the message alone", false, 71, &message, &empty, {message.GetSafeStringPtr()}},
            {"a missing list", false, 255, &message, nullptr, {message.GetSafeStringPtr()}},
            {"neither", true, 52, &none, nullptr, {"<null>"}},
            {"no message at all", true, 0, nullptr, &empty, {"<null>"}},
        };
        for (const Row& row : rows) {
            std::string out;
            jobject result = nullptr;
            out = tmoxjnitest::CapturedStdout(
                [&] { result = jni_AllocateResultObject(env, kResult, row.success, row.status, row.message, row.list); });
            QVERIFY2(result, row.name);
            QCOMPARE(BoolField(env, result, "m_fSuccess"), row.success);
            QCOMPARE(IntField(env, result, "m_iCmdStatus"), row.status);
            QCOMPARE(Lines(env, result), row.lines);
            // A result whose members are all found prints no line, even when it reports a failed
            // command.
            QCOMPARE(QString::fromStdString(out), QString());
            env->DeleteLocalRef(result);
        }
        // The class named by a Java string, as the natives receive it.
        jstring name = tmoxjnitest::NewString(env, u"com/corvane/tavrinmox/TMOXFileStatusResult");
        jobject byJavaName = jni_AllocateResultObject(env, name, true, 0, &message, nullptr);
        QVERIFY(byJavaName);
        QCOMPARE(Lines(env, byJavaName), QStringList{message.GetSafeStringPtr()});
        env->DeleteLocalRef(byJavaName);
        env->DeleteLocalRef(name);
    }

    // A class the host got wrong: the members it has are set, one exception
    // line names the member it lacks; an unknown class or one without a
    // constructor gives no object. No exception is left pending.
    void resultObjectsOfWrongClasses() {
        JNIEnv* env = tmoxjnitest::Env();
        const CZQString message = Text("done");
        jobject result = nullptr;
        std::string out = tmoxjnitest::CapturedStdout([&] {
            result = jni_AllocateResultObject(env, "com/corvane/tavrinmox/testing/ResultWithoutStatus", true, 7,
                                              &message, nullptr);
        });
        QVERIFY(result);
        QVERIFY(BoolField(env, result, "m_fSuccess"));
        QCOMPARE(Lines(env, result), QStringList{"done"});
        // The success flag and the lines are set although the status member is missing, so the
        // failed lookup has to be cleared before the next member is tried: JNI allows few calls
        // while an exception is pending.
        QCOMPARE(QString::fromStdString(out), QString("Tavrin JNI Exception - m_iCmdStatus\n"));
        QVERIFY(!env->ExceptionCheck());
        env->DeleteLocalRef(result);

        struct Row {
            const char* className;
            const char* line;
        };
        // The first row fails when the class is looked up and the second, whose class exists, when
        // its constructor is, so each printed line names the step that failed.
        const Row rows[] = {
            {"com/corvane/tavrinmox/NoSuchResult", "Tavrin JNI Exception - com/corvane/tavrinmox/NoSuchResult\n"},
            {"com/corvane/tavrinmox/testing/NoConstructor", "Tavrin JNI Exception - <init> ()V\n"},
        };
        for (const Row& row : rows) {
            out = tmoxjnitest::CapturedStdout(
                [&] { result = jni_AllocateResultObject(env, row.className, true, 0, &message, nullptr); });
            QVERIFY(!result);
            QCOMPARE(QString::fromStdString(out), QString(row.line));
            QVERIFY(!env->ExceptionCheck());
        }
    }

    // Members, static constants, methods and array slots by name.
    void membersAndMethodsByName() {
        JNIEnv* env = tmoxjnitest::Env();
        const char* statusClass = "com/corvane/tavrinmox/TMOXFileStatus";
        int value = -1;
        QVERIFY(jni_GetIntStaticMember(env, statusClass, "SccStatus_Controlled", value));
        QCOMPARE(value, 0x0002);
        std::string out = tmoxjnitest::CapturedStdout(
            [&] { QVERIFY(!jni_GetIntStaticMember(env, statusClass, "SccStatus_Nothing", value)); });
        // A failed lookup leaves the caller's variable alone: it still holds the 2 read before.
        QCOMPARE(value, 0x0002);
        QCOMPARE(QString::fromStdString(out), QString("Tavrin JNI Exception - SccStatus_Nothing\n"));

        jobject status = jni_AllocateObject(env, statusClass);
        QVERIFY(status);
        jclass cls = env->GetObjectClass(status);
        QVERIFY(jni_CallVoidMethod(env, status, cls, Text("C:/w/\xE6\x97\xA5.txt"), "setFilename",
                                   "(Ljava/lang/String;)V"));
        // The cast picks the overload that takes an int, beside the one for a text used just
        // above.
        QVERIFY(jni_CallVoidMethod(env, status, cls, std::int32_t(0x0402), "setStatus", "(I)V"));
        QCOMPARE(IntField(env, status, "m_iStatus"), 0x0402);
        auto name = static_cast<jstring>(Field(env, status, "m_strFilename", "Ljava/lang/String;"));
        QVERIFY(Units(env, name) == u"C:/w/\u65E5.txt");
        env->DeleteLocalRef(name);
        out = tmoxjnitest::CapturedStdout([&] {
            QVERIFY(!jni_CallVoidMethod(env, status, cls, std::int32_t(1), "setNothing", "(I)V"));
            // A null field name: false, and nothing to print.
            QVERIFY(!jni_SetIntField(env, status, cls, nullptr, 1));
        });
        QCOMPARE(QString::fromStdString(out), QString("Tavrin JNI Exception - setNothing\n"));
        env->DeleteLocalRef(cls);

        // An array member the class made: a slot inside it, and one past.
        jobject result = jni_AllocateObject(env, "com/corvane/tavrinmox/TMOXFileStatusResult");
        jclass resultClass = env->GetObjectClass(result);
        const char* type = "[Lcom/corvane/tavrinmox/ITMOXFileStatus;";
        // Slot 0 is refused before initializeResult has run. Run with 2, it makes slots 0 and 1
        // available, so 1 is accepted and 2 and -1 are the nearest indexes outside on either side.
        QVERIFY(!jni_SetObjectArrayElement(env, result, resultClass, 0, "m_afilestatus", type, status));
        QVERIFY(jni_CallVoidMethod(env, result, resultClass, std::int32_t(2), "initializeResult", "(I)V"));
        QVERIFY(jni_SetObjectArrayElement(env, result, resultClass, 1, "m_afilestatus", type, status));
        std::string described;
        out = tmoxjnitest::CapturedStdout([&] {
            // The VM describes an exception on stderr while the helper prints its line on stdout,
            // so the two are captured apart.
            described = tmoxjnitest::CapturedStderr([&] {
                QVERIFY(
                    !jni_SetObjectArrayElement(env, result, resultClass, 2, "m_afilestatus", type, status));
                QVERIFY(
                    !jni_SetObjectArrayElement(env, result, resultClass, -1, "m_afilestatus", type, status));
            });
        });
        QCOMPARE(QString::fromStdString(out), QString("Tavrin JNI Exception - SetObjectArrayElement\n"
                                                      "Tavrin JNI Exception - SetObjectArrayElement\n"));
        // Refused before the VM was asked: it raised nothing to describe.
        QCOMPARE(QString::fromStdString(described), QString());
        QVERIFY(!env->ExceptionCheck());
        env->DeleteLocalRef(resultClass);
        env->DeleteLocalRef(result);
        env->DeleteLocalRef(status);
    }

    // The check-in options answer, made without a constructor and filled
    // through its setters.
    // Each line the adapter writes during a transfer reaches the host's
    // listener as a text and a flag set to true.
    void theListenerGetsEachLineWithItsFlag() {
        JNIEnv* env = tmoxjnitest::Env();
        jobject listener = jni_AllocateObject(env, "com/corvane/tavrinmox/testing/RecordingListener");
        QVERIFY(listener);
        // jni_TextOut is given neither a listener nor an environment, so both are set here before
        // the first line is written. They are reset below before the local reference is deleted,
        // so that no later call can reach a dead one.
        CommandAndControl_jniNS::g_objCallback = listener;
        CommandAndControl_jniNS::g_pjnienv = env;
        {
            // The inner block puts the real function table back before the listener is questioned.
            VoidCallWatch watch(env);
            jni_TextOut("Getting a.txt", 1);
            // Uses 3 where the first call used 1: if the number itself were passed on as the flag,
            // it would not equal JNI_TRUE and the watch would record false.
            jni_TextOut("Getting b.txt", 3);
        }
        CommandAndControl_jniNS::g_objCallback = nullptr;
        CommandAndControl_jniNS::g_pjnienv = nullptr;
        QVERIFY(!env->ExceptionCheck());
        // Both arguments are supplied with each call.
        QCOMPARE(VoidCallWatch::looseCalls, 0);
        QVERIFY(VoidCallWatch::flags == (std::vector<bool>{true, true}));
        QCOMPARE(ListenerText(env, listener, "joined"), QString("Getting a.txt|Getting b.txt"));
        QCOMPARE(ListenerText(env, listener, "joinedFlags"), QString("true|true"));
        env->DeleteLocalRef(listener);
    }

    // The filled texts all differ, so two swapped arguments show up, and two of them carry
    // characters beyond ASCII.
    void checkInOptionsResult() {
        JNIEnv* env = tmoxjnitest::Env();
        jobject options = jni_AllocateCheckInOptionsResult(env, true, 42, Text("Primary"), Text("D-1, D-2"),
                                                           Text(""), Text("R-\xC3\xA9"), Text("fix \xF0\x9F\x90\x9B"));
        QVERIFY(options);
        jclass cls = env->GetObjectClass(options);
        auto text = [&](const char* getter) {
            jmethodID id = env->GetMethodID(cls, getter, "()Ljava/lang/String;");
            auto s = static_cast<jstring>(env->CallObjectMethod(options, id));
            // Built as a u16string because both returns of the lambda must have the same type. The
            // text matches no expected value, so the calling QVERIFY fails and leaves the test
            // before another JNI call is made with the exception pending.
            if (env->ExceptionCheck()) return std::u16string(u"<exception>");
            std::u16string units = Units(env, s);
            env->DeleteLocalRef(s);
            return units;
        };
        QVERIFY(text("GetZQDBConfigName") == u"Primary");
        QVERIFY(text("GetDefects") == u"D-1, D-2");
        QVERIFY(text("GetTestcases") == u"");
        QVERIFY(text("GetRequirements") == u"R-\u00E9");
        QVERIFY(text("GetComment") == u"fix \U0001F41B");
        // The answer means nothing if the getter threw, so it is kept aside until the exception
        // check has passed.
        const bool accepted = env->CallBooleanMethod(options, env->GetMethodID(cls, "GetAccepted", "()Z"));
        QVERIFY(!env->ExceptionCheck());
        const int changelist = env->CallIntMethod(options, env->GetMethodID(cls, "GetChangelistId", "()I"));
        QVERIFY(!env->ExceptionCheck());
        QVERIFY(accepted);
        QCOMPARE(changelist, 42);
        env->DeleteLocalRef(cls);
        env->DeleteLocalRef(options);
    }
};

TMOX_QTEST_CLASS(JNIHelpersTest)
#include "JNIHelpers_test.moc"
